/*
 * Builds the blocking message dialog: a word-wrapped label that the session fills through
 * setTexto, and two large buttons whose clicks run inside guarded. It writes the session's
 * Cancelou flag through a reference: showing clears it and every close sets it. Cancelar closes
 * and then writes the log. Continuar asks for a release login and, only when the login connects,
 * writes the log and closes.
 */
#include "desossa/ui/U_MensagensPesagemDesossa.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "database/U_Datamodule_Library.h"
#include "forms/Dialogs.h"
#include "forms/ErrorRouter.h"
#include "forms/ui/StationStyle.h"

namespace kavro::ui {

TF_MensagensPesagemDesossa::TF_MensagensPesagemDesossa(bool& cancelou, std::function<void()> gravaLog, QWidget* parent)
    : TF_Single_Form5(parent), Cancelou(cancelou), GravaLog(std::move(gravaLog)) {
  setWindowTitle(tr("Mensagem"));
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  barra()->hide();
  Label1 = new QLabel(this);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setWordWrap(true);
  Label1->setMinimumSize(560, 200);
  corpo()->addWidget(Label1, 1);
  auto* row = new QHBoxLayout;
  row->addStretch();
  B_Continuar = new QPushButton(tr("&Continuar"), this);
  B_Continuar->setToolTip(tr("Liberação para Aceitar o Peso"));
  B_Cancelar = new QPushButton(tr("Cancela&r"), this);
  B_Cancelar->setToolTip(tr("Fecha a Janela"));
  for (QPushButton* b : {B_Continuar, B_Cancelar}) {
    b->setMinimumSize(160, 56);
    aplicaFonteEstacao(b, 14);
    row->addWidget(b);
  }
  row->addStretch();
  corpo()->addLayout(row);
  connect(B_Cancelar, &QPushButton::clicked, this, [this] { guarded([this] { B_CancelarClick(); }); });
  connect(B_Continuar, &QPushButton::clicked, this, [this] { guarded([this] { B_ContinuarClick(); }); });
  // The label starts empty at 20 points until the session sets its text.
  setTexto(QString(), 20);
}

void TF_MensagensPesagemDesossa::setTexto(const QString& texto, int pontos) {
  Label1->setText(texto);
  aplicaFonteEstacao(Label1, pontos);
}

void TF_MensagensPesagemDesossa::showEvent(QShowEvent* event) {
  TF_Single_Form5::showEvent(event);
  // Cleared after the base show, so each showing starts not cancelled.
  Cancelou = false;
}

void TF_MensagensPesagemDesossa::B_CancelarClick() {
  Cancelou = true;
  close();
  if (GravaLog) GravaLog();
}

void TF_MensagensPesagemDesossa::B_ContinuarClick() {
  const ReleaseLogin login = dialogs().loginLiberacao(dataBase());
  // A failed login leaves the dialog open with the flag cleared.
  Cancelou = false;
  if (login.conected) {
    if (GravaLog) GravaLog();
    close();  // closing comes last: the flag is true once the dialog has closed
  }
}

void TF_MensagensPesagemDesossa::closeEvent(QCloseEvent* event) {
  // however it closes, the weighing it stopped is not recorded
  Cancelou = true;
  TF_Single_Form5::closeEvent(event);
}

}  // namespace kavro::ui
