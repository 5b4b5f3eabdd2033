/*
 * Builds the label reversal dialog from the session's controls and keeps the two in step. The
 * constructor lays out the entry-mode radios, the reader LED, the label field and a grid of detail
 * labels, then hooks the session's `mudou` to renderiza and its `fechar` to QDialog::done.
 * renderiza copies every control's state onto its widget with renderizando_ set, so the clicks and
 * focus changes it causes are not sent back. Operator clicks, typing, focus changes and the
 * F4/F5/F8 keys go to the session, mostly through guarded. Focus moves only when the session asks
 * for it again and the dialog is visible.
 */
#include "desossa/ui/U_PesagemDesossaDetalheEstorno.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>

#include "forms/ErrorRouter.h"
#include "forms/ui/StationStyle.h"

namespace kavro::ui {

namespace {
// The detail value labels, by object name, with their translatable captions. renderiza finds each
// label by this name and fills it from the session control of the same name, so each name must
// also be a control of the session.
const struct {
  const char* nome;
  const char* titulo;
} kDetalhes[] = {
    {"lblProduto", QT_TRANSLATE_NOOP("kavro::ui::TF_PesagemDesossaDetalheEstorno", "Produto")},       {"lblDataProducao", QT_TRANSLATE_NOOP("kavro::ui::TF_PesagemDesossaDetalheEstorno", "Data de Produção")},
    {"lblQuantidade", QT_TRANSLATE_NOOP("kavro::ui::TF_PesagemDesossaDetalheEstorno", "Quantidade")}, {"lblNumeroSerie", QT_TRANSLATE_NOOP("kavro::ui::TF_PesagemDesossaDetalheEstorno", "Número de Série")},
    {"lblPesoBruto", QT_TRANSLATE_NOOP("kavro::ui::TF_PesagemDesossaDetalheEstorno", "Peso Bruto")},  {"lblTara", QT_TRANSLATE_NOOP("kavro::ui::TF_PesagemDesossaDetalheEstorno", "Tara")},
    {"lblPesoLiquido", QT_TRANSLATE_NOOP("kavro::ui::TF_PesagemDesossaDetalheEstorno", "Peso Líquido")}, {"lblLote", QT_TRANSLATE_NOOP("kavro::ui::TF_PesagemDesossaDetalheEstorno", "Lote")},
    {"lblUsuario", QT_TRANSLATE_NOOP("kavro::ui::TF_PesagemDesossaDetalheEstorno", "Usuário")},       {"lblEtiqueta", QT_TRANSLATE_NOOP("kavro::ui::TF_PesagemDesossaDetalheEstorno", "Etiqueta")},
};
}  // namespace

TF_PesagemDesossaDetalheEstorno::TF_PesagemDesossaDetalheEstorno(PesagemDesossaDetalheEstorno* estorno, QWidget* parent)
    : TFilter5(parent), estorno_(estorno) {
  setObjectName(QStringLiteral("F_PesagemDesossaDetalheEstorno"));
  setWindowTitle(PesagemDesossaDetalheEstorno::titulo());
  setModal(true);
  setMinimumSize(760, 560);
  // OK and Cancel come from TFilter5 and only take their captions from the session; the
  // configuration button is added to the bar here.
  SpeedButton2->setText(estorno_->c(QStringLiteral("SpeedButton2")).texto);
  SpeedButton1->setText(estorno_->c(QStringLiteral("SpeedButton1")).texto);
  SpeedButton3 = barra()->adicionaBotao(estorno_->c(QStringLiteral("SpeedButton3")).texto, QString(),
                                        QStyle::SP_FileDialogDetailedView);
  // The object names matter: aplicaFoco finds the widget to focus by the session's `foco`, and
  // eventFilter reports focus changes to the session by objectName.
  SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
  SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  for (QToolButton* b : {SpeedButton2, SpeedButton1, SpeedButton3}) aplicaBotaoToque(b);
  // Mouse path to the configuration; the F8 key reaches the session through teclaPressionada
  // instead.
  connect(SpeedButton3, &QToolButton::clicked, this, [this] { guarded([this] { estorno_->SpeedButton3Click(); }); });

  auto* entrada = new QGroupBox(estorno_->c(QStringLiteral("grpFormaEntrada")).texto, this);
  aplicaFonteEstacao(entrada, 14);
  auto* linha = new QHBoxLayout(entrada);
  chkLeitor = new QRadioButton(estorno_->c(QStringLiteral("chkLeitor")).texto, entrada);
  chkLeitor->setObjectName(QStringLiteral("chkLeitor"));
  chkManual = new QRadioButton(estorno_->c(QStringLiteral("chkManual")).texto, entrada);
  chkManual->setObjectName(QStringLiteral("chkManual"));
  for (QRadioButton* r : {chkLeitor, chkManual}) {
    aplicaFonteEstacao(r, 16);
    r->setMinimumHeight(44);
    r->setStyleSheet(QStringLiteral("QRadioButton::indicator { width: 26px; height: 26px; }"));
    // The filter reports each radio's focus in and out to the session (see eventFilter).
    r->installEventFilter(this);
    linha->addWidget(r);
  }
  ComLed3 = new QLabel(entrada);
  ComLed3->setObjectName(QStringLiteral("ComLed3"));
  ComLed3->setFixedSize(22, 22);
  linha->addStretch(1);
  linha->addWidget(ComLed3);
  corpo()->addWidget(entrada);

  auto* rotulo = new QLabel(tr("Etiqueta"), this);
  aplicaFonteEstacao(rotulo, 14);
  edtEtiqueta = new QLineEdit(this);
  edtEtiqueta->setObjectName(QStringLiteral("edtEtiqueta"));
  edtEtiqueta->setMaxLength(60);
  edtEtiqueta->setMinimumHeight(52);
  aplicaFonteEstacao(edtEtiqueta, 20);
  rotulo->setBuddy(edtEtiqueta);
  // Focus on the label field is reported the same way; leaving it is how a typed label gets looked
  // up.
  edtEtiqueta->installEventFilter(this);
  corpo()->addWidget(rotulo);
  corpo()->addWidget(edtEtiqueta);

  auto* detalhes = new QGroupBox(estorno_->c(QStringLiteral("grpDetalhes")).texto, this);
  aplicaFonteEstacao(detalhes, 14);
  auto* grade = new QGridLayout(detalhes);
  int i = 0;
  for (const auto& d : kDetalhes) {
    auto* t = new QLabel(tr(d.titulo) + QStringLiteral(":"), detalhes);
    auto* v = new QLabel(detalhes);
    v->setObjectName(QLatin1String(d.nome));
    QFont f = v->font();
    f.setBold(true);
    v->setFont(f);
    // the product ("code - description") is the longest value: it takes a
    // row of its own so the description is not cut
    if (i == 0) {
      grade->addWidget(t, 0, 0);
      grade->addWidget(v, 0, 1, 1, 3);
      i = 2;
      continue;
    }
    // After the product row, i starts at 2 and the nine other pairs go two per row. For example,
    // i=2 (date) goes to row 1, columns 0/1, i=3 (quantity) to row 1, columns 2/3, and the last,
    // i=10 (label), to row 5, columns 0/1.
    grade->addWidget(t, i / 2, (i % 2) * 2);
    grade->addWidget(v, i / 2, (i % 2) * 2 + 1);
    ++i;
  }
  // Only the two value columns stretch; the captions keep their natural width.
  grade->setColumnStretch(1, 1);
  grade->setColumnStretch(3, 1);
  corpo()->addWidget(detalhes, 1);

  // A click is forwarded only when it is not made while renderiza runs.
  connect(chkLeitor, &QRadioButton::clicked, this, [this] {
    if (!renderizando_) guarded([this] { estorno_->chkLeitorClick(); });
  });
  connect(chkManual, &QRadioButton::clicked, this, [this] {
    if (!renderizando_) guarded([this] { estorno_->chkManualClick(); });
  });
  // textEdited fires for the operator's typing and not for renderiza's setText, so the session's
  // own text is not echoed back to it; this call is not wrapped in guarded.
  connect(edtEtiqueta, &QLineEdit::textEdited, this, [this](const QString& t) { estorno_->digita(t); });

  // From here the session drives the dialog: each change it announces re-renders, and its close
  // request ends the dialog as accepted or rejected. The first renderiza fills the widgets before
  // the dialog is shown.
  estorno_->mudou = [this] { renderiza(); };
  estorno_->fechar = [this](bool ok) { QDialog::done(ok ? QDialog::Accepted : QDialog::Rejected); };
  renderiza();
}

TF_PesagemDesossaDetalheEstorno::~TF_PesagemDesossaDetalheEstorno() {
  // The callbacks are cleared before FormClose runs, so nothing it does can render or close a
  // dialog that is being destroyed.
  estorno_->mudou = nullptr;
  estorno_->fechar = nullptr;
  guarded([this] { estorno_->FormClose(); });
}

// findChild searches all descendants and returns nullptr when no label has that name.
QLabel* TF_PesagemDesossaDetalheEstorno::detalhe(const QString& nome) const { return findChild<QLabel*>(nome); }

void TF_PesagemDesossaDetalheEstorno::renderiza() {
  // The flag spans every widget change below, so eventFilter and the radio handlers ignore what
  // those changes trigger. Focus is applied after it is cleared, so the focus move is reported to
  // the session.
  renderizando_ = true;
  const PesagemDesossaDetalheEstorno& e = *estorno_;
  auto estilo = [](QWidget* w, Cor cor) {
    w->setStyleSheet(cor == Cor::Vermelho ? QStringLiteral("color: red;") : QString());
  };
  {
    // Blocked so that setting one radio, and the exclusive group unchecking the other, emit
    // nothing.
    const QSignalBlocker a(chkLeitor), b(chkManual);
    chkLeitor->setChecked(e.c(QStringLiteral("chkLeitor")).marcado);
    chkManual->setChecked(e.c(QStringLiteral("chkManual")).marcado);
  }
  chkLeitor->setEnabled(e.c(QStringLiteral("chkLeitor")).habilitado);
  chkManual->setEnabled(e.c(QStringLiteral("chkManual")).habilitado);
  estilo(chkLeitor, e.c(QStringLiteral("chkLeitor")).cor);
  estilo(chkManual, e.c(QStringLiteral("chkManual")).cor);
  const Controle& etq = e.c(QStringLiteral("edtEtiqueta"));
  // The text is set only when it differs, so a field that already matches what the operator typed
  // keeps its cursor.
  if (edtEtiqueta->text() != etq.texto) edtEtiqueta->setText(etq.texto);
  edtEtiqueta->setReadOnly(etq.somenteLeitura);
  // FaceBotao gives a button-coloured field; any other colour gives white.
  edtEtiqueta->setStyleSheet(etq.cor == Cor::FaceBotao ? QStringLiteral("background-color: palette(button);")
                                                       : QStringLiteral("background-color: white;"));
  ComLed3->setStyleSheet(e.c(QStringLiteral("ComLed3")).marcado
                             ? QStringLiteral("background-color: #2ecc40; border-radius: 11px;")
                             : QStringLiteral("background-color: #555; border-radius: 11px;"));
  // A detail with no label of that name is skipped.
  for (const auto& d : kDetalhes)
    if (QLabel* l = detalhe(QLatin1String(d.nome))) l->setText(e.c(QLatin1String(d.nome)).texto);
  SpeedButton2->setEnabled(e.c(QStringLiteral("SpeedButton2")).habilitado);
  SpeedButton3->setVisible(e.c(QStringLiteral("SpeedButton3")).visivel);
  renderizando_ = false;
  aplicaFoco();
}

void TF_PesagemDesossaDetalheEstorno::aplicaFoco() {
  // A focus request is applied once, when pedidoFoco holds a new value, and only while visible; a
  // request made before the first show is applied by showEvent. Example: pedidoFoco 3 with
  // focoAplicado_ 2 moves focus and records 3, and later renders with 3 do nothing.
  if (!isVisible() || estorno_->pedidoFoco == focoAplicado_) return;
  focoAplicado_ = estorno_->pedidoFoco;
  // A missing or disabled widget leaves focus where it is, but the request still counts as
  // applied.
  if (auto* w = findChild<QWidget*>(estorno_->foco); w && w->isEnabled()) w->setFocus(Qt::OtherFocusReason);
}

void TF_PesagemDesossaDetalheEstorno::showEvent(QShowEvent* event) {
  TFilter5::showEvent(event);
  // FormShow runs on the first show only; later shows only apply a pending focus request.
  if (!mostrado_) {
    mostrado_ = true;
    guarded([this] { estorno_->FormShow(); });
  }
  aplicaFoco();
}

bool TF_PesagemDesossaDetalheEstorno::eventFilter(QObject* watched, QEvent* event) {
  auto* w = qobject_cast<QWidget*>(watched);
  if (w && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
    // a message coming up over the dialog is no leaving of the control
    const bool janela = motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason;
    // Focus changes made by renderiza are not the operator's and are not reported.
    if (!janela && !renderizando_) {
      const QString nome = w->objectName();
      if (event->type() == QEvent::FocusIn) guarded([&] { estorno_->entrou(nome); });
      else guarded([&] { estorno_->saiu(nome); });
    }
  }
  // Always passed on to TFilter5: the event is never swallowed here.
  return TFilter5::eventFilter(watched, event);
}

void TF_PesagemDesossaDetalheEstorno::FormKeyPress(QKeyEvent* event, bool* handled) {
  // Only unmodified F5, F4 and F8 are taken here; any other key, Shift+F5 included, goes to
  // TFilter5.
  if (event->modifiers() == Qt::NoModifier &&
      (event->key() == Qt::Key_F5 || event->key() == Qt::Key_F4 || event->key() == Qt::Key_F8)) {
    *handled = true;
    if (event->key() == Qt::Key_F5) {
      SpeedButton2Click();
    } else if (event->key() == Qt::Key_F4) {
      SpeedButton1Click();
    } else {
      // F8 has no click method on the dialog and reaches the session as a key.
      estorno_->teclaPressionada(Qt::Key_F8);
    }
    return;
  }
  TFilter5::FormKeyPress(event, handled);
}

void TF_PesagemDesossaDetalheEstorno::SpeedButton2Click() {
  // Moving the focus away can run session code that closes or destroys the dialog, so estorno_ is
  // used only if the dialog still exists.
  QPointer<TF_PesagemDesossaDetalheEstorno> vivo(this);
  tiraFoco();  // a label still being typed is looked up first
  if (vivo) estorno_->teclaPressionada(Qt::Key_F5);
}

void TF_PesagemDesossaDetalheEstorno::SpeedButton1Click() {
  QPointer<TF_PesagemDesossaDetalheEstorno> vivo(this);
  if (vivo) estorno_->SpeedButton1Click();
}

void TF_PesagemDesossaDetalheEstorno::closeEvent(QCloseEvent* event) {
  // The session is told of every close, and the close is always accepted.
  guarded([this] { estorno_->FormClose(); });
  event->accept();
}

void TF_PesagemDesossaDetalheEstorno::reject() {
  // Esc and the close box cancel
  if (estorno_->resultado() == PesagemDesossaDetalheEstorno::Resultado::Aberto)
    guarded([this] { estorno_->SpeedButton1Click(); });
  // The session's cancel may already have closed the dialog through fechar; reject is called only
  // if it is still visible.
  if (isVisible()) QDialog::reject();
}

}  // namespace kavro::ui
