/*
 * Builds two choosers for the label printer port. TF_PesagemQuarteioImpressora refills its
 * editable list from the queue callback each time it shows, puts the remembered port back as the
 * edit text, and saves the trimmed text through EscolhaImpressora whenever it closes.
 * TF_PortaImpressao lists the fixed GRF ports, shows the port read from its file when it appears,
 * and writes that file only when OK is clicked with a non-empty entry.
 */
#include "labels/ui/U_PesagemQuarteioImpressora.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "forms/Dialogs.h"
#include "forms/ErrorRouter.h"
#include "forms/ui/StationStyle.h"

namespace kavro::ui {

namespace {
// Editable with NoInsert: a typed address stays in the edit text and is read back through
// currentText(), but it is never added to the list.
QComboBox* comboPortas(QWidget* pai) {
  auto* cb = new QComboBox(pai);
  cb->setObjectName(QStringLiteral("cbPorta"));
  cb->setEditable(true);
  cb->setInsertPolicy(QComboBox::NoInsert);
  cb->setMinimumWidth(320);
  cb->setMinimumHeight(44);  // opened with a finger on the line's touch monitor
  QFont f = cb->font();
  f.setPointSize(14);
  cb->setFont(f);
  return cb;
}
}  // namespace

TF_PesagemQuarteioImpressora::TF_PesagemQuarteioImpressora(const QString& arquivoIni, std::function<QStringList()> filas,
                                                           QWidget* parent)
    : QDialog(parent), escolha_(arquivoIni), filas_(std::move(filas)) {
  setObjectName(QStringLiteral("F_PesagemQuarteioImpressora"));
  setWindowTitle(tr("Impressora"));
  aplicaFonteEstacao(this);
  auto* v = new QVBoxLayout(this);
  v->addWidget(new QLabel(tr("Porta da impressora de etiquetas:"), this));
  cb_ = comboPortas(this);
  v->addWidget(cb_);
  auto* ok = new QPushButton(tr("&OK"), this);
  ok->setObjectName(QStringLiteral("B_OK"));
  aplicaBotaoToque(ok);
  ok->setDefault(true);
  auto* h = new QHBoxLayout;
  h->addStretch();
  h->addWidget(ok);
  v->addLayout(h);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TF_PesagemQuarteioImpressora::setPorta(const QString& porta) {
  escolha_.porta = porta;
  cb_->setEditText(porta);
}

void TF_PesagemQuarteioImpressora::showEvent(QShowEvent* e) {
  QStringList filas;
  // Without a callback, the list holds only what portasOferecidas gives for an empty queue list.
  if (filas_) filas = filas_();
  // Cleared first so that repeated shows do not stack duplicate entries; clearing also empties the
  // edit text, which is why the port is set again after the items.
  cb_->clear();
  cb_->addItems(etiquetas::EscolhaImpressora::portasOferecidas(filas));
  cb_->setEditText(escolha_.porta);
  QDialog::showEvent(e);
}

void TF_PesagemQuarteioImpressora::done(int r) {
  // whatever way it closes, the text shown is the station's port
  escolha_.porta = cb_->currentText().trimmed();
  // grava runs on accept and reject alike, so closing with Escape also stores what was typed.
  escolha_.grava();
  QDialog::done(r);
}

TF_PortaImpressao::TF_PortaImpressao(const QString& arquivoIni, QWidget* parent) : QDialog(parent), arquivo_(arquivoIni) {
  setObjectName(QStringLiteral("F_PortaImpressao"));
  setWindowTitle(tr("Porta Impressão"));
  aplicaFonteEstacao(this);
  auto* v = new QVBoxLayout(this);
  cb_ = comboPortas(this);
  cb_->addItems(etiquetas::portasImpressaoGrf());
  // Index -1 leaves the edit text empty until showEvent fills in a saved port, so a station with
  // no saved port starts with nothing chosen and OK refuses it.
  cb_->setCurrentIndex(-1);
  v->addWidget(cb_);
  auto* ok = new QPushButton(tr("&OK"), this);
  ok->setObjectName(QStringLiteral("B_OK"));
  aplicaBotaoToque(ok);
  v->addWidget(ok);
  // writing the port file can fail (a read-only work folder): the error dialog says so
  connect(ok, &QPushButton::clicked, this, [this] { guarded([this] { B_OKClick(); }); });
}

void TF_PortaImpressao::showEvent(QShowEvent* e) {
  // When lePortaImpressao yields nothing, the combo keeps the text it already had.
  if (const auto porta = etiquetas::lePortaImpressao(arquivo_)) cb_->setEditText(*porta);
  QDialog::showEvent(e);
}

void TF_PortaImpressao::B_OKClick() {
  const QString porta = cb_->currentText().trimmed();
  // A blank or spaces-only entry shows the error and keeps the dialog open; nothing is written.
  if (porta.isEmpty()) {
    MessageRequest r;
    r.text = tr("A porta de impressão não foi selecionada!");
    r.kind = MsgKind::Error;
    dialogs().message(r);
    return;
  }
  // If this write throws, accept is skipped and the dialog stays open with the typed port.
  etiquetas::gravaPortaImpressao(arquivo_, porta);
  accept();
}

}  // namespace kavro::ui
