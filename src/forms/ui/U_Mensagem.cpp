/*
 * Builds the message dialog that ExibeMensagemPainel runs. TF_Mensagem holds two alternative
 * frames. Panel1 has a title, a caption, a grid of label/value detail rows and Sim/Ok/Não buttons;
 * pnlMsgLinhas has a single text and one Ok. ExibeMensagemPainel picks the panel when the request
 * has a caption, a title or details, and the lines frame otherwise. It chooses which buttons show
 * and which is the default, runs the dialog modally and maps the button recorded by fecha back
 * onto the request's buttons. A KeyPreview lets F5 and Enter answer from any focused control, and
 * every show the dialog itself triggers plays the error sound.
 */
#include "forms/ui/U_Mensagem.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "forms/Mensagens.h"
#include "forms/ui/FormKeys.h"
#include "forms/ui/Sons.h"
#include "forms/ui/StationStyle.h"

namespace kavro::ui {

namespace {

QPushButton* botaoPainel(const QString& caption, QWidget* parent) {
  QPushButton* b = kavro::ui::botaoGrande(caption, parent, 170);
  // With autoDefault off, a focused button does not turn into the default; Enter is handled only
  // by the key preview below.
  b->setAutoDefault(false);
  return b;
}

void fonte(QWidget* w, int pontos, bool negrito) {
  QFont f = w->font();
  f.setPointSize(pontos);
  f.setBold(negrito);
  w->setFont(f);
}

// Trims, drops every colon and case-folds, so "Produto:" and " produto" name the same row.
QString normalizaRotulo(const QString& rotulo) { return rotulo.trimmed().remove(u':').toCaseFolded(); }

}  // namespace

TF_Mensagem::TF_Mensagem(QWidget* parent) : QDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setMinimumWidth(720);
  setMaximumWidth(1300);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  // Without a border the panel draws its own edge, so it stands out over
  // the weighing screen.
  const QColor menu = QApplication::palette("QMenu").color(QPalette::Window);
  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setStyleSheet(QStringLiteral("#Panel1 { background: %1; border: 3px solid #3c3c3c; }").arg(menu.name()));
  auto* panel = new QVBoxLayout(Panel1);
  panel->setContentsMargins(28, 24, 28, 20);
  panel->setSpacing(14);

  lblTitulo = new QLabel(Panel1);
  lblTitulo->setAlignment(Qt::AlignCenter);
  lblTitulo->setWordWrap(true);
  lblTitulo->setTextFormat(Qt::PlainText);
  lblTitulo->hide();
  panel->addWidget(lblTitulo);

  caption_ = new QLabel(Panel1);
  caption_->setObjectName(QStringLiteral("Panel1Caption"));
  caption_->setAlignment(Qt::AlignCenter);
  caption_->setWordWrap(true);
  caption_->setTextFormat(Qt::PlainText);
  caption_->setMinimumHeight(140);
  caption_->hide();
  panel->addWidget(caption_, 1);

  detalhes_ = new QGridLayout;
  detalhes_->setHorizontalSpacing(18);
  detalhes_->setVerticalSpacing(8);
  detalhes_->setColumnStretch(1, 1);
  panel->addLayout(detalhes_);
  // The five standard rows exist from the start, hidden, and defineDetalhe shows each one when a
  // request names it.
  Linha l = novaLinha(tr("Produto:"));
  lblProduto = l.rotulo, lblProdutoValor = l.valor;
  l = novaLinha(tr("Número Caixa:"));
  lblNumeroCaixa = l.rotulo, lblNumeroCaixaValor = l.valor;
  l = novaLinha(tr("Peso Bruto:"));
  lblPesoBruto = l.rotulo, lblPesoBrutoValor = l.valor;
  l = novaLinha(tr("Tara:"));
  lblTara = l.rotulo, lblTaraValor = l.valor;
  l = novaLinha(tr("Peso Líquido:"));
  lblPesoLiquido = l.rotulo, lblPesoLiquidoValor = l.valor;

  auto* botoes = new QHBoxLayout;
  botoes->setSpacing(16);
  botoes->addStretch();
  btnSim = botaoPainel(tr("&Sim"), Panel1);
  btnOk = botaoPainel(tr("&Ok <F5>"), Panel1);
  btnNao = botaoPainel(tr("&Não"), Panel1);
  botoes->addWidget(btnSim);
  botoes->addWidget(btnOk);
  botoes->addWidget(btnNao);
  botoes->addStretch();
  panel->addLayout(botoes);
  outer->addWidget(Panel1);

  pnlMsgLinhas = new QFrame(this);
  pnlMsgLinhas->setObjectName(QStringLiteral("pnlMsgLinhas"));
  pnlMsgLinhas->setStyleSheet(
      QStringLiteral("#pnlMsgLinhas { background: %1; border: 3px solid #3c3c3c; }").arg(menu.name()));
  auto* linhas = new QVBoxLayout(pnlMsgLinhas);
  linhas->setContentsMargins(28, 24, 28, 20);
  linhas->setSpacing(18);
  lblPnlMsg = new QLabel(pnlMsgLinhas);
  lblPnlMsg->setAlignment(Qt::AlignCenter);
  lblPnlMsg->setWordWrap(true);
  lblPnlMsg->setTextFormat(Qt::PlainText);
  lblPnlMsg->setMinimumHeight(140);
  linhas->addWidget(lblPnlMsg, 1);
  auto* linhaBotao = new QHBoxLayout;
  linhaBotao->addStretch();
  btnOkLinhas = botaoPainel(tr("&Ok <F5>"), pnlMsgLinhas);
  linhaBotao->addWidget(btnOkLinhas);
  linhaBotao->addStretch();
  linhas->addLayout(linhaBotao);
  pnlMsgLinhas->hide();
  outer->addWidget(pnlMsgLinhas);

  // 0 selects kFonteMensagem for the caption, the title and the lines text.
  setTamanhoFonte(0);

  connect(btnOk, &QPushButton::clicked, this, [this] { fecha(BtnOk, Accepted); });
  connect(btnOkLinhas, &QPushButton::clicked, this, [this] { fecha(BtnOk, Accepted); });
  // the operator's answer is final: no control keeps the focus, so no
  // exit handler runs after the dialog is gone
  connect(btnSim, &QPushButton::clicked, this, [this] {
    if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f)) f->clearFocus();
    fecha(BtnYes, Accepted);
  });
  connect(btnNao, &QPushButton::clicked, this, [this] {
    if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f)) f->clearFocus();
    // Não closes with Rejected, while Sim and both Ok buttons close with Accepted.
    fecha(BtnNo, Rejected);
  });

  // F5 answers from whichever control has the focus, and so does Enter: the
  // operator acknowledges with the key at hand. A held Enter (the key that
  // brought the message up, repeating) never answers a message unread.
  preview_ = new KeyPreview(this);
  connect(preview_, &KeyPreview::keyPressed, this, [this](QKeyEvent* e, bool* handled) {
    // handled is set only when a button was actually clicked, so an F5 with no usable Ok passes
    // on. An auto-repeated Enter is marked handled without clicking anything, which swallows it.
    if (e->key() == Qt::Key_F5) *handled = teclaF5();
    else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) *handled = e->isAutoRepeat() || teclaEnter();
  });
}

TF_Mensagem::Linha TF_Mensagem::novaLinha(const QString& rotulo) {
  // rowCount before adding, so the new row goes below every existing one.
  const int row = detalhes_->rowCount();
  auto* r = new QLabel(rotulo, Panel1);
  r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  fonte(r, 16, false);
  auto* v = new QLabel(Panel1);
  v->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  v->setTextFormat(Qt::PlainText);
  fonte(v, 20, true);
  r->hide();
  v->hide();
  detalhes_->addWidget(r, row, 0);
  detalhes_->addWidget(v, row, 1);
  // The stored row is the one defineDetalhe searches; the caller receives a copy of the same two
  // label pointers.
  linhas_.append(Linha{r, v});
  return linhas_.last();
}

void TF_Mensagem::setCaptionPainel(const QString& caption) {
  caption_->setText(caption);
  // A caption made only of blanks keeps the label hidden.
  caption_->setVisible(!caption.trimmed().isEmpty());
}

QString TF_Mensagem::captionPainel() const { return caption_->text(); }

void TF_Mensagem::setTitulo(const QString& titulo) {
  lblTitulo->setText(titulo);
  lblTitulo->setVisible(!titulo.trimmed().isEmpty());
}

void TF_Mensagem::defineDetalhe(const QString& rotulo, const QString& valor) {
  const QString chave = normalizaRotulo(rotulo);
  Linha* alvo = nullptr;
  for (Linha& l : linhas_)
    if (normalizaRotulo(l.rotulo->text()) == chave) alvo = &l;
  Linha nova{};
  if (!alvo) {
    nova = novaLinha(rotulo);
    // The copy's pointers name the same labels as the row just stored in linhas_, so setting them
    // through it updates that row.
    alvo = &nova;
  }
  alvo->valor->setText(valor);
  alvo->rotulo->show();
  alvo->valor->show();
}

QList<QLabel*> TF_Mensagem::rotulosDetalhe() const {
  QList<QLabel*> out;
  for (const Linha& l : linhas_) out << l.rotulo << l.valor;
  return out;
}

void TF_Mensagem::setTamanhoFonte(int pontos) {
  // 0 or a negative size falls back to kFonteMensagem.
  const int p = pontos > 0 ? pontos : kFonteMensagem;
  fonte(caption_, p, true);
  fonte(lblPnlMsg, p, true);
  fonte(lblTitulo, p, true);
}

// Clears every trace of the panel: the empty caption and title hide their labels, and each detail
// row is hidden and emptied.
void TF_Mensagem::usaLayoutLinhas(const QString& texto, int pontos) {
  setCaptionPainel(QString());
  setTitulo(QString());
  for (const Linha& l : linhas_) {
    l.rotulo->hide();
    l.valor->hide();
    l.valor->clear();
  }
  Panel1->hide();
  lblPnlMsg->setText(texto);
  setTamanhoFonte(pontos);
  pnlMsgLinhas->show();
}

void TF_Mensagem::setVisible(bool visible) {
  // before QDialog centres the window: what is hidden here changes its size
  if (visible && !isVisible() && !caption_->text().trimmed().isEmpty()) {
    pnlMsgLinhas->hide();
    lblTitulo->hide();
    for (QLabel* l : rotulosDetalhe()) l->hide();
    adjustSize();
  }
  QDialog::setVisible(visible);
}

void TF_Mensagem::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The error sound plays on the dialog's own show, not on a window-system re-show.
  if (!event->spontaneous()) SomErro();
}

bool TF_Mensagem::teclaF5() {
  // The lines frame's Ok is tried before the panel's, and only a button that is visible and
  // enabled is clicked.
  for (QPushButton* b : {btnOkLinhas, btnOk}) {
    if (b->isVisible() && b->isEnabled()) {
      b->click();
      return true;
    }
  }
  return false;
}

bool TF_Mensagem::teclaEnter() {
  if (teclaF5()) return true;
  // a question: Enter gives the answer its caller made the default
  for (QPushButton* b : {btnSim, btnNao}) {
    // Only a button the caller made the default answers Enter, so a question with no default
    // ignores it.
    if (b->isVisible() && b->isEnabled() && b->isDefault()) {
      b->click();
      return true;
    }
  }
  return false;
}

void TF_Mensagem::fecha(int botao, int resultado) {
  // The button is recorded before done(), so botaoPressionado can read it after exec returns.
  pressionado_ = botao;
  done(resultado);
}

int ExibeMensagemPainel(const MessageRequest& request) {
  auto dialog = std::make_unique<TF_Mensagem>();
  const bool painel = !request.panelCaption.trimmed().isEmpty() || !request.panelTitle.trimmed().isEmpty() ||
                      !request.details.isEmpty();
  // True when either No or Cancel is among the requested buttons; both show as the Não button.
  const bool naoPedido = request.buttons & (BtnNo | BtnCancel);
  if (painel) {
    dialog->setTamanhoFonte(request.fontSize);
    dialog->setCaptionPainel(request.panelCaption);
    // the text is the title of a panel that shows details and none of its own
    dialog->setTitulo(request.panelTitle.trimmed().isEmpty() && request.panelCaption.trimmed().isEmpty()
                          ? request.text
                          : request.panelTitle);
    for (const MessageDetail& d : request.details) dialog->defineDetalhe(d.label, d.value);
    const bool simPedido = request.buttons & BtnYes;
    dialog->btnSim->setVisible(simPedido);
    dialog->btnNao->setVisible(naoPedido);
    // Ok shows when asked for, or when neither Sim nor Não is. For example, buttons of BtnYes
    // alone show only Sim.
    dialog->btnOk->setVisible((request.buttons & BtnOk) || (!simPedido && !naoPedido));
    dialog->btnSim->setDefault(simPedido && request.defaultButton == BtnYes);
    // Não is the default when the default asked for is either No or Cancel.
    dialog->btnNao->setDefault(naoPedido && (request.defaultButton & (BtnNo | BtnCancel)));
  } else {
    // The lines layout always has just its single Ok, whatever buttons the request named.
    dialog->usaLayoutLinhas(request.text, request.fontSize);
  }
  dialog->adjustSize();
  dialog->exec();
  switch (dialog->botaoPressionado()) {
    case BtnYes: return BtnYes;
    case BtnOk: return BtnOk;
    // The Não button answers BtnNo when No was asked for, and otherwise it stood for Cancel.
    case BtnNo: return (request.buttons & BtnNo) ? BtnNo : BtnCancel;
    default: break;
  }
  // closed without a button (Esc)
  if (naoPedido) return (request.buttons & BtnNo) ? BtnNo : BtnCancel;
  return request.defaultButton;
}

}  // namespace kavro::ui
