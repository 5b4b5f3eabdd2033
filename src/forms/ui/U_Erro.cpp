#include "forms/ui/U_Erro.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "database/U_Datamodule_Library.h"
#include "forms/Dialogs.h"
#include "module/Lifecycle.h"

namespace kavro::ui {

TF_Erro* F_Erro = nullptr;

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Mensagem"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setReadOnly(true);
  Memo1->setFrameShape(QFrame::NoFrame);
  QFont f = Memo1->font();
  f.setPointSize(14);
  Memo1->setFont(f);
  layout->addWidget(Memo1);
  auto* row = new QHBoxLayout;
  row->addStretch();
  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  row->addWidget(ok);
  layout->addLayout(row);
  resize(520, 260);
}

TF_Erro::~TF_Erro() { notaDestruicao(QStringLiteral("F_Erro"), F_Erro != this); }

void TF_Erro::Translate(QObject*, const std::exception& error) {
  const QString message = QString::fromUtf8(error.what());
  sMensagemTecnica = message;
  const db::Result r = dataBase().exec(QStringLiteral("SELECT kavro.pkg_erro__mensagem_erro(:1) AS mensagem"),
                                       {{QStringLiteral("1"), message}});
  Memo1->setPlainText(r.empty() ? QString() : r.value(0, 0).toString());
  MessageRequest request;
  request.caption = windowTitle();
  request.text = Memo1->toPlainText();
  request.kind = MsgKind::Error;
  request.technical = message;
  dialogs().message(request);
}

}  // namespace kavro::ui
