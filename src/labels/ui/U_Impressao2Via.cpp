/*
 * Shows one box's details and asks for the reason for a second copy, keeping all data and checks
 * in `estado`. Each action copies the typed reason into estado.edtMotivo and calls one of estado's
 * steps (mostra, confereMotivo or confirma). render() then repaints the labels and the reason from
 * estado. exec() runs mostra first and never shows the dialog when it fails. An accepted close
 * runs confirma and keeps the dialog open when confirma fails.
 */
#include "labels/ui/U_Impressao2Via.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "database/U_Datamodule_Library.h"
#include "forms/ErrorRouter.h"
#include "forms/ui/C_PesquisaGlobal5.h"
#include "forms/ui/StationStyle.h"

namespace kavro::ui {

namespace {
// the object names (lblPesoBruto, …) come from the Portuguese titles
const char* const kTitulos[] = {
    QT_TRANSLATE_NOOP("kavro::ui::TF_Impressao2Via", "Produto"),
    QT_TRANSLATE_NOOP("kavro::ui::TF_Impressao2Via", "Lote"),
    QT_TRANSLATE_NOOP("kavro::ui::TF_Impressao2Via", "Quantidade"),
    QT_TRANSLATE_NOOP("kavro::ui::TF_Impressao2Via", "Peso Bruto"),
    QT_TRANSLATE_NOOP("kavro::ui::TF_Impressao2Via", "Tara"),
    QT_TRANSLATE_NOOP("kavro::ui::TF_Impressao2Via", "Peso Líquido"),
    QT_TRANSLATE_NOOP("kavro::ui::TF_Impressao2Via", "Usuário"),
    QT_TRANSLATE_NOOP("kavro::ui::TF_Impressao2Via", "Data de Produção"),
    QT_TRANSLATE_NOOP("kavro::ui::TF_Impressao2Via", "Número de Série"),
};
}

TF_Impressao2Via::TF_Impressao2Via(TDatabase& db, QWidget* parent) : QDialog(parent), estado(db) {
  setObjectName(QStringLiteral("F_Impressao2Via"));
  setWindowTitle(tr("Impressão Segunda Via "));
  auto* corpo = new QVBoxLayout(this);
  auto* grade = new QGridLayout;
  int linha = 0;
  // The rows follow kTitulos' order, and render pairs valores with estado.detalhes by index, so
  // the two orders must agree.
  for (const char* t : kTitulos) {
    auto* titulo = new QLabel(tr(t) + u':', this);
    auto* valor = new QLabel(this);
    // The untranslated title is used, so the object names are the same in every language.
    valor->setObjectName(QStringLiteral("lbl") + QString::fromUtf8(t).remove(u' '));
    aplicaFonteEstacao(titulo, 12);
    aplicaFonteEstacao(valor, 12);
    grade->addWidget(titulo, linha, 0);
    grade->addWidget(valor, linha, 1, 1, 2);
    valores << valor;
    ++linha;
  }
  auto* lblMotivo = new QLabel(tr("Motivo"), this);
  edtMotivo = new QLineEdit(this);
  edtMotivo->setObjectName(QStringLiteral("edtMotivo"));
  edtMotivo->setMaxLength(10);
  btnPesquisaMotivo = new QToolButton(this);
  btnPesquisaMotivo->setText(QStringLiteral("..."));
  lblDescricaoMotivo = new QLabel(this);
  aplicaFonteEstacao(lblMotivo, 14);
  aplicaFonteEstacao(edtMotivo, 14);
  aplicaFonteEstacao(lblDescricaoMotivo, 14);
  auto* motivo = new QHBoxLayout;
  motivo->addWidget(edtMotivo);
  motivo->addWidget(btnPesquisaMotivo);
  motivo->addWidget(lblDescricaoMotivo, 1);
  grade->addWidget(lblMotivo, linha, 0);
  grade->addLayout(motivo, linha, 1, 1, 2);
  corpo->addLayout(grade);
  auto* botoes = new QHBoxLayout;
  btnOK = new QPushButton(tr("&OK"), this);
  btnCancelar = new QPushButton(tr("&Cancelar"), this);
  // Neither button is auto-default, so Enter in the reason field is left to the event filter.
  btnOK->setAutoDefault(false);
  btnCancelar->setAutoDefault(false);
  botoes->addStretch();
  botoes->addWidget(btnOK);
  botoes->addWidget(btnCancelar);
  corpo->addLayout(botoes);
  edtMotivo->installEventFilter(this);
  connect(btnOK, &QPushButton::clicked, this, [this] { guarded([this] { accept(); }); });
  connect(btnCancelar, &QPushButton::clicked, this, [this] { reject(); });
  connect(btnPesquisaMotivo, &QToolButton::clicked, this, [this] { guarded([this] { pesquisaMotivo(); }); });
  // Skipped while done() is inside confirma, so the same reason is not checked a second time
  // during it.
  connect(edtMotivo, &QLineEdit::editingFinished, this, [this] {
    if (!fechandoComOk_) guarded([this] { confereMotivo(); });
  });
}

void TF_Impressao2Via::render() {
  for (int i = 0; i < valores.size(); ++i)
    valores[i]->setText(i < estado.detalhes.size() ? estado.detalhes[i].valor : QString());
  lblDescricaoMotivo->setText(estado.descricaoMotivo);
  // Set only when the text differs, so a repaint after a check does not reset the text the
  // operator is editing.
  if (edtMotivo->text() != estado.edtMotivo) edtMotivo->setText(estado.edtMotivo);
}

int TF_Impressao2Via::exec() {
  bool pode = false;
  // An exception inside mostra leaves pode false, so the dialog is rejected without being shown.
  guarded([&] { pode = estado.mostra(); });
  if (!pode) {
    // setResult makes result() agree with the returned code.
    setResult(QDialog::Rejected);
    return QDialog::Rejected;
  }
  render();
  edtMotivo->setFocus();
  return QDialog::exec();
}

void TF_Impressao2Via::done(int r) {
  if (r == QDialog::Accepted) {
    estado.edtMotivo = edtMotivo->text();
    fechandoComOk_ = true;
    const bool ok = estado.confirma();
    fechandoComOk_ = false;
    // Repainted whether or not confirma passed, so whatever it changed in estado shows.
    render();
    // A failed confirmation keeps the dialog open with focus back on the reason. Rejection closes
    // without any check.
    if (!ok) {
      edtMotivo->setFocus();
      return;
    }
  }
  QDialog::done(r);
}

void TF_Impressao2Via::confereMotivo() {
  estado.edtMotivo = edtMotivo->text();
  const bool ok = estado.confereMotivo();
  render();
  if (!ok) edtMotivo->setFocus();
}

void TF_Impressao2Via::pesquisaMotivo() {
  // Without the global search dialog the action does nothing.
  if (!F_PesquisaGlobal5) return;
  QVariant escolhido;
  if (!F_PesquisaGlobal5->Open(etiquetas::Impressao2Via::sqlPesquisaMotivos(), 1, escolhido, QStringLiteral("Código"),
                               pgWordSearch, 1, 2))
    return;
  // The chosen code is checked at once, the same as if it had been typed and confirmed.
  edtMotivo->setText(escolhido.toString());
  confereMotivo();
}

bool TF_Impressao2Via::eventFilter(QObject* o, QEvent* e) {
  if (o == edtMotivo && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_F3) {
      guarded([this] { pesquisaMotivo(); });
      // Consumed, so the dialog never sees the key.
      return true;
    }
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      guarded([this] { confereMotivo(); });
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

}  // namespace kavro::ui
