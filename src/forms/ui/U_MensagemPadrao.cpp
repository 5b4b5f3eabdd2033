/*
 * Builds the standard message dialog, a white framed panel with one centred bold label above Ok,
 * Sim and Não buttons. ExibeMensagemPadrao fills a fresh dialog's text, font and sound flag, shows
 * only the request's buttons, picks the default, runs it modally and turns the outcome into a
 * button code. Each button closes it through done() with its own code, so exec() returns that code
 * directly, and showEvent sounds the error sound when DisparaSomErro was set before showing.
 */
#include "forms/ui/U_MensagemPadrao.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "forms/Mensagens.h"
#include "forms/ui/Sons.h"
#include "forms/ui/StationStyle.h"

namespace kavro::ui {

TF_MensagemPadrao::TF_MensagemPadrao(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Mensagem"));
  // Replaces the flags rather than adding to them: a plain dialog frame that stays above the
  // station's other windows.
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
  setMinimumWidth(640);
  setMaximumWidth(1200);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(12, 12, 12, 12);
  outer->setSpacing(12);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameShape(QFrame::StyledPanel);
  Panel1->setStyleSheet(QStringLiteral("#Panel1 { background: white; border: 1px solid #9a9a9a; }"));
  auto* panelLayout = new QVBoxLayout(Panel1);
  panelLayout->setContentsMargins(24, 24, 24, 24);
  lblMsg = new QLabel(Panel1);
  lblMsg->setObjectName(QStringLiteral("lblMsg"));
  lblMsg->setAlignment(Qt::AlignCenter);
  lblMsg->setWordWrap(true);
  lblMsg->setTextFormat(Qt::PlainText);
  lblMsg->setMinimumHeight(120);
  panelLayout->addWidget(lblMsg);
  outer->addWidget(Panel1, 1);

  auto* row = new QHBoxLayout;
  row->setSpacing(16);
  row->addStretch();
  btnOk = botaoGrande(tr("Ok"), this);
  btnSim = botaoGrande(tr("&Sim"), this);
  btnNao = botaoGrande(tr("&Não"), this);
  row->addWidget(btnOk);
  row->addWidget(btnSim);
  row->addWidget(btnNao);
  row->addStretch();
  outer->addLayout(row);

  btnOk->setDefault(true);
  btnOk->setAutoDefault(true);
  // done() with the button code makes exec() return BtnOk, BtnYes or BtnNo, which
  // ExibeMensagemPadrao tells apart from a close by Esc.
  connect(btnOk, &QPushButton::clicked, this, [this] { done(BtnOk); });
  connect(btnSim, &QPushButton::clicked, this, [this] { done(BtnYes); });
  connect(btnNao, &QPushButton::clicked, this, [this] { done(BtnNo); });

  // 0 picks kFonteMensagem, so a dialog built without a request still has the large bold type.
  setTamanhoFonte(0);
}

void TF_MensagemPadrao::setTamanhoFonte(int pontos) {
  QFont f = lblMsg->font();
  f.setPointSize(pontos > 0 ? pontos : kFonteMensagem);
  f.setBold(true);
  lblMsg->setFont(f);
}

void TF_MensagemPadrao::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (DisparaSomErro) TocaSomErro();
}

int ExibeMensagemPadrao(const MessageRequest& request) {
  // released however exec ends
  auto dialog = std::make_unique<TF_MensagemPadrao>();
  if (!request.caption.isEmpty()) dialog->setWindowTitle(request.caption);
  dialog->lblMsg->setText(request.text);
  dialog->setTamanhoFonte(request.fontSize);
  dialog->DisparaSomErro = request.errorSound;
  // the dialog has Ok, Sim and Não; anything else is answered with Ok
  int buttons = request.buttons & (BtnOk | BtnYes | BtnNo);
  // A request for, say, only Cancel keeps no bit after the mask and so gets the Ok button.
  if (!buttons) buttons = BtnOk;
  dialog->btnOk->setVisible(buttons & BtnOk);
  dialog->btnSim->setVisible(buttons & BtnYes);
  dialog->btnNao->setVisible(buttons & BtnNo);
  QPushButton* preferred = request.defaultButton == BtnYes ? dialog->btnSim
                           : request.defaultButton == BtnNo ? dialog->btnNao
                                                            : dialog->btnOk;
  // A default that is not among the shown buttons, such as Não on an Ok-only dialog, falls back to
  // Ok.
  if (!preferred->isVisibleTo(dialog.get())) preferred = dialog->btnOk;
  // Only one button is left as default, so Enter answers with the preferred one.
  for (QPushButton* b : {dialog->btnOk, dialog->btnSim, dialog->btnNao}) b->setDefault(b == preferred);
  preferred->setFocus();
  dialog->adjustSize();
  const int result = dialog->exec();
  if (result == BtnOk || result == BtnYes || result == BtnNo) return result;
  // closed without a button (Esc): No when offered, else the default
  if (buttons & BtnNo) return BtnNo;
  return request.defaultButton;
}

}  // namespace kavro::ui
