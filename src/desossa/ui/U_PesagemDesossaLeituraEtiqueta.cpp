/*
 * Builds the non-modal labels window over a ResumoLeituraEtiquetas and keeps it in step with that
 * summary. Operator input goes to the summary: typing, the manual checkbox, F12, the two buttons,
 * the edit losing focus and close requests. The summary's `mudou` signal calls renderiza, which
 * copies the counters, the rows, the state of the manual controls, the visibility and the focus
 * request back onto the widgets. `fechou` sets the dialog result, and destroying the summary
 * deletes the window, so resumo_ is a QPointer that is checked before each use.
 */
#include "desossa/ui/U_PesagemDesossaLeituraEtiqueta.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "desossa/ResumoLeituraEtiquetas.h"
#include "forms/ErrorRouter.h"
#include "forms/ui/StationStyle.h"

namespace kavro::ui {

namespace {

// One counter of the summary panel: its caption and the number, large
// enough to read from the hook.
QLabel* contador(const QString& titulo, const char* nome, QWidget* pai, QHBoxLayout* linha) {
  // The group box is parented to `pai` and holds its own layout. The label gets an object name so
  // findChild can find it by name, as aplicaFoco does with the summary's `foco`.
  auto* caixa = new QGroupBox(titulo, pai);
  aplicaFonteEstacao(caixa, 14);
  auto* v = new QVBoxLayout(caixa);
  auto* l = new QLabel(caixa);
  l->setObjectName(QString::fromLatin1(nome));
  l->setAlignment(Qt::AlignCenter);
  QFont f = l->font();
  f.setPointSize(32);
  f.setBold(true);
  l->setFont(f);
  l->setMinimumWidth(130);
  v->addWidget(l);
  linha->addWidget(caixa);
  return l;
}

}  // namespace

TF_PesagemDesossaLeituraEtiqueta::TF_PesagemDesossaLeituraEtiqueta(ResumoLeituraEtiquetas* resumo, QWidget* parent)
    : TFilter5(parent), resumo_(resumo) {
  setObjectName(QStringLiteral("F_PesagemDesossaLeituraEtiqueta"));
  setWindowTitle(tr("Etiquetas Lidas"));
  setModal(false);
  setMinimumSize(620, 560);
  // Both OK and Cancel get the touch-sized style.
  for (QToolButton* b : {SpeedButton2, SpeedButton1}) aplicaBotaoToque(b);

  // Starts with no rows; renderiza rebuilds every row from the summary on each change.
  cxGridEtiquetas = new QTableWidget(0, 2, this);
  cxGridEtiquetas->setObjectName(QStringLiteral("cxGridEtiquetas"));
  cxGridEtiquetas->setHorizontalHeaderLabels({tr("Ordem"), tr("Código de Barras")});
  cxGridEtiquetas->setEditTriggers(QAbstractItemView::NoEditTriggers);
  cxGridEtiquetas->setSelectionBehavior(QAbstractItemView::SelectRows);
  cxGridEtiquetas->verticalHeader()->hide();
  cxGridEtiquetas->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  cxGridEtiquetas->horizontalHeader()->setStretchLastSection(true);
  aplicaFonteEstacao(cxGridEtiquetas, 14);
  corpo()->addWidget(cxGridEtiquetas, 1);

  auto* painel = new QHBoxLayout;
  lblGancheira = contador(tr("Gancheira"), "lblGancheira", this, painel);
  lblLidas = contador(tr("Lidas"), "lblLidas", this, painel);
  lblRestantes = contador(tr("Restantes"), "lblRestantes", this, painel);
  corpo()->addLayout(painel);

  auto* manual = new QGridLayout;
  auto* rotulo = new QLabel(tr("Etiqueta Manual"), this);
  aplicaFonteEstacao(rotulo, 14);
  edtCodBarManual = new QLineEdit(this);
  edtCodBarManual->setObjectName(QStringLiteral("edtCodBarManual"));
  edtCodBarManual->setMaxLength(40);
  edtCodBarManual->setMinimumHeight(52);
  aplicaFonteEstacao(edtCodBarManual, 20);
  rotulo->setBuddy(edtCodBarManual);
  cbCodBarManual = new QCheckBox(tr("F12 - Manual "), this);
  cbCodBarManual->setObjectName(QStringLiteral("cbCodBarManual"));
  aplicaFonteEstacao(cbCodBarManual, 14);
  cbCodBarManual->setMinimumHeight(44);
  // ticked with a gloved finger
  cbCodBarManual->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 28px; height: 28px; }"));
  manual->addWidget(rotulo, 0, 0);
  manual->addWidget(edtCodBarManual, 1, 0);
  manual->addWidget(cbCodBarManual, 1, 1);
  manual->setColumnStretch(0, 1);
  corpo()->addLayout(manual);
  // Tab goes from the edit to the checkbox and then to the grid.
  setTabOrder(edtCodBarManual, cbCodBarManual);
  setTabOrder(cbCodBarManual, cxGridEtiquetas);

  // The filter only watches for the edit losing focus; see eventFilter.
  edtCodBarManual->installEventFilter(this);
  // textEdited fires only when the operator types, not when renderiza calls setText, so copying
  // the summary's text back into the edit does not echo into the summary.
  connect(edtCodBarManual, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (resumo_) resumo_->edtCodBarManualChange(t);
  });
  // clicked is emitted only by the operator, not by setChecked in renderiza.
  connect(cbCodBarManual, &QCheckBox::clicked, this, [this](bool marcado) {
    guarded([&] {
      if (resumo_) resumo_->cbCodBarManualClick(marcado);
    });
  });

  if (resumo_) {
    connect(resumo_, &ResumoLeituraEtiquetas::mudou, this, [this] { guarded([this] { renderiza(); }); });
    connect(resumo_, &ResumoLeituraEtiquetas::fechou, this, [this](ResumoLeituraEtiquetas::Resultado r) {
      // Only Resultado::OK becomes Accepted and any other result becomes Rejected; setResult by
      // itself does not close the window.
      setResult(r == ResumoLeituraEtiquetas::Resultado::OK ? QDialog::Accepted : QDialog::Rejected);
    });
    // the summary's window lives as long as the summary
    connect(resumo_, &QObject::destroyed, this, &QObject::deleteLater);
  }
  // The first render shows the summary's state at construction. With a null summary it returns at
  // once and the widgets stay empty.
  renderiza();
}

void TF_PesagemDesossaLeituraEtiqueta::renderiza() {
  if (!resumo_) return;
  const ResumoLeituraEtiquetas& r = *resumo_;
  lblGancheira->setText(r.lblGancheira);
  lblLidas->setText(r.lblLidas);
  lblRestantes->setText(r.lblRestantes);

  const auto& linhas = r.linhas();
  // The whole grid is rebuilt: the row count follows the list and every cell gets a new item, so
  // rows removed from the summary disappear as well.
  cxGridEtiquetas->setRowCount(static_cast<int>(linhas.size()));
  for (int i = 0; i < static_cast<int>(linhas.size()); ++i) {
    const EtiquetaLidaGancheira& l = linhas[static_cast<size_t>(i)];
    auto* ordem = new QTableWidgetItem(QString::number(l.idEtiqueta));
    ordem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cxGridEtiquetas->setItem(i, 0, ordem);
    cxGridEtiquetas->setItem(i, 1, new QTableWidgetItem(l.codbarEtiqueta));
  }
  // Keeps the most recently read label in view.
  if (!linhas.empty()) cxGridEtiquetas->scrollToBottom();

  {
    // The blocker mutes the checkbox's signals only while it mirrors the summary's flag.
    const QSignalBlocker b(cbCodBarManual);
    cbCodBarManual->setChecked(r.cbCodBarManual.marcado);
  }
  cbCodBarManual->setEnabled(r.cbCodBarManual.habilitado);
  // The text is set only when it differs, because setText moves the cursor and would disturb the
  // operator while typing.
  if (edtCodBarManual->text() != r.edtCodBarManual.texto) edtCodBarManual->setText(r.edtCodBarManual.texto);
  edtCodBarManual->setEnabled(r.edtCodBarManual.habilitado);

  // The window is shown, raised and activated only when it changes from hidden to visible, so
  // re-renders while it is open do not steal activation.
  if (r.visivel() && !isVisible()) {
    show();
    raise();
    activateWindow();
  } else if (!r.visivel() && isVisible()) {
    hide();
  }
  // Focus comes after the visibility change because aplicaFoco does nothing while the window is
  // hidden.
  aplicaFoco();
}

void TF_PesagemDesossaLeituraEtiqueta::aplicaFoco() {
  // pedidoFoco works as a request number: focus moves once for each new number. For example, after
  // request 3 has been applied, renders that still see 3 leave focus alone, and a 4 moves it
  // again. An unknown or disabled widget still counts as applied.
  if (!resumo_ || !isVisible() || resumo_->pedidoFoco == focoAplicado_) return;
  focoAplicado_ = resumo_->pedidoFoco;
  if (auto* w = findChild<QWidget*>(resumo_->foco); w && w->isEnabled()) w->setFocus(Qt::OtherFocusReason);
}

void TF_PesagemDesossaLeituraEtiqueta::showEvent(QShowEvent* event) {
  TFilter5::showEvent(event);
  // A focus request that arrived while the window was hidden is applied when it appears.
  aplicaFoco();
}

bool TF_PesagemDesossaLeituraEtiqueta::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtCodBarManual && event->type() == QEvent::FocusOut) {
    const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
    // another window coming up (the reading's own messages) or the
    // summary hiding is no leaving of the edit
    if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason && resumo_ && resumo_->visivel()) {
      QPointer<ResumoLeituraEtiquetas> r = resumo_;
      guarded([&] { r->edtCodBarManualExit(); });
    }
  }
  // The filter only observes: the event always goes on to the base class.
  return TFilter5::eventFilter(watched, event);
}

void TF_PesagemDesossaLeituraEtiqueta::FormKeyPress(QKeyEvent* event, bool* handled) {
  // Only a bare F12 is taken. It is marked handled even when there is no summary.
  if (event->key() == Qt::Key_F12 && event->modifiers() == Qt::NoModifier) {
    *handled = true;
    if (resumo_) resumo_->FormKeyDownF12();
    return;
  }
  TFilter5::FormKeyPress(event, handled);
}

void TF_PesagemDesossaLeituraEtiqueta::SpeedButton2Click() {
  // tiraFoco can run the edit's focus-out handling, which may show messages. The QPointer shows
  // whether this window still exists before the summary is called.
  QPointer<TF_PesagemDesossaLeituraEtiqueta> vivo(this);
  tiraFoco();  // a label still in the edit is read before the count is judged
  if (vivo && resumo_) resumo_->SpeedButton2Click();
}

void TF_PesagemDesossaLeituraEtiqueta::SpeedButton1Click() {
  QPointer<TF_PesagemDesossaLeituraEtiqueta> vivo(this);
  tiraFoco();
  if (vivo && resumo_) resumo_->SpeedButton1Click();
}

void TF_PesagemDesossaLeituraEtiqueta::closeEvent(QCloseEvent* event) {
  bool pode = true;
  guarded([&] { pode = !resumo_ || resumo_->FormCloseQuery(); });
  if (pode) event->accept();
  else event->ignore();
}

// Esc goes through close(), so closeEvent lets the summary refuse it.
void TF_PesagemDesossaLeituraEtiqueta::reject() {
  // Esc is a close request like the close box; only "&Cancela" cancels
  close();
}

}  // namespace kavro::ui
