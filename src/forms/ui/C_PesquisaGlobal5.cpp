/*
 * Defines the module's search dialogs and the global pointers to their single instances. The three
 * plain dialogs only keep a translated title and report their destruction. TF_PesquisaGlobal5
 * wraps a PesquisaGlobal: Open runs the statement, fills the model and the column and operator
 * boxes, and runs the dialog modally. When the dialog ends, Open reads the chosen value from the
 * current row and closes the search. While the dialog is open, Localizar narrows the rows by word
 * and OrdenaPorColuna reorders them, and each refreshes the grid and the sort indicator through
 * mostraResultado.
 */
#include "forms/ui/C_PesquisaGlobal5.h"
#include "forms/ui/TitulosColunas.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "database/Errors.h"
#include "forms/ErrorRouter.h"
#include "forms/ui/StationStyle.h"
#include "module/Lifecycle.h"

namespace kavro::ui {

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;
TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;
TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;
TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* p) : QDialog(p) { setWindowTitle(tr("Pesquisa")); }
void TF_PesquisaGlobal::changeEvent(QEvent* e) {
  if (e->type() == QEvent::LanguageChange) setWindowTitle(tr("Pesquisa"));
  QDialog::changeEvent(e);
}
// The second argument is true when the global no longer points at this instance.
TF_PesquisaGlobal::~TF_PesquisaGlobal() { notaDestruicao(QStringLiteral("F_PesquisaGlobal"), F_PesquisaGlobal != this); }
TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* p) : QDialog(p) { setWindowTitle(tr("Pesquisa")); }
void TF_PesquisaGlobal2::changeEvent(QEvent* e) {
  if (e->type() == QEvent::LanguageChange) setWindowTitle(tr("Pesquisa"));
  QDialog::changeEvent(e);
}
TF_PesquisaGlobal2::~TF_PesquisaGlobal2() { notaDestruicao(QStringLiteral("F_PesquisaGlobal2"), F_PesquisaGlobal2 != this); }
TF_PesquisaGlobal5::~TF_PesquisaGlobal5() { notaDestruicao(QStringLiteral("F_PesquisaGlobal5"), F_PesquisaGlobal5 != this); }
TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* p) : QDialog(p) { setWindowTitle(tr("Pesquisa")); }
void TF_PesquisaGlobal5Report::changeEvent(QEvent* e) {
  if (e->type() == QEvent::LanguageChange) setWindowTitle(tr("Pesquisa"));
  QDialog::changeEvent(e);
}
TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() {
  notaDestruicao(QStringLiteral("F_PesquisaGlobal5Report"), F_PesquisaGlobal5Report != this);
}

}  // namespace kavro::ui

// ---------------------------------------------------------------- TF_PesquisaGlobal5

namespace kavro::ui {

namespace {

// The hourglass while the server works.
struct Ampulheta {
  // The cursor is set around server calls, and the destructor restores it even when the call
  // throws. Copying is deleted so that a copy cannot restore the cursor a second time.
  Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Ampulheta() { QApplication::restoreOverrideCursor(); }
  Ampulheta(const Ampulheta&) = delete;
  Ampulheta& operator=(const Ampulheta&) = delete;
};

// The grid's hidden key column: shown nowhere, never searched.
const QString kRowId = QStringLiteral("ROWID");

bool ehEnter(const QKeyEvent* e) {
  // Only a plain Return or a keypad Enter counts. The keypad modifier is masked out, so Ctrl+Enter
  // or Shift+Enter gives false.
  return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(e->modifiers() & ~Qt::KeypadModifier);
}

}  // namespace

namespace {
// The operators' words as the core names them (and the search compares);
// the box shows them in the language.
[[maybe_unused]] const char* const kOperadores[] = {QT_TRANSLATE_NOOP("kavro::ui::TF_PesquisaGlobal5", "Iniciado"),
                                                    QT_TRANSLATE_NOOP("kavro::ui::TF_PesquisaGlobal5", "Finalizado"),
                                                    QT_TRANSLATE_NOOP("kavro::ui::TF_PesquisaGlobal5", "Contendo")};
}  // namespace

// Resets every caption from the translation, both from the constructor and on each language
// change. The operator box is emptied and refilled, so its index is saved and put back, which
// keeps the operator's choice under operador()'s index-to-enum cast.
void TF_PesquisaGlobal5::traduz() {
  setWindowTitle(tr("Pesquisa "));
  SpeedButtonOK->setText(tr("&OK"));
  SpeedButtonCancela->setText(tr("&Cancela"));
  SpeedButtonLocalizar->setText(tr("&Localizar"));
  SpeedButtonLocalizar->setToolTip(tr("Localiza um registro"));
  SpeedButtonTabela->setText(tr("&Tabela"));
  rotuloPalavra->setText(tr("&Palavra"));
  rotuloColuna->setText(tr("Col&una"));
  rotuloOperador->setText(tr("Ope&rador"));
  RadioMaiusculas->setText(tr("&Maiúsculas"));
  RadioMinusculas->setText(tr("Mi&núsculas"));
  RadioIdentico->setText(tr("&Idêntico"));
  ActionLocalizar->setText(tr("&Localizar"));
  const int operador = ComboBox2->currentIndex();
  ComboBox2->clear();
  // Each text is looked up under this class's translation context, the same context the
  // kOperadores markers use.
  for (const QString& t : pesquisa::textosOperadores()) ComboBox2->addItem(tr(t.toUtf8().constData()));
  // The index is -1 when the box was empty, as on the constructor's call, and then the refilled
  // box stays on its first item.
  if (operador >= 0) ComboBox2->setCurrentIndex(operador);
}

void TF_PesquisaGlobal5::changeEvent(QEvent* event) {
  // traduz uses every control, so a language change that arrives before ComboBox2 exists is only
  // passed on.
  if (event->type() == QEvent::LanguageChange && ComboBox2) traduz();
  QDialog::changeEvent(event);
}

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* p) : QDialog(p) {
  setObjectName(QStringLiteral("F_PesquisaGlobal5"));
  aplicaFonteEstacao(this);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  auto* barra = new BarraFerramentas(this);
  // The buttons are created without text because traduz, at the end of the constructor, sets their
  // captions.
  SpeedButtonOK = barra->adicionaBotao(QString(), QString(), QStyle::SP_DialogApplyButton);
  SpeedButtonCancela = barra->adicionaBotao(QString(), QString(), QStyle::SP_DialogCancelButton);
  barra->adicionaDivisor();
  SpeedButtonLocalizar = barra->adicionaBotao(QString(), QString(),
                                              QStyle::SP_FileDialogContentsView);
  SpeedButtonTabela = barra->adicionaBotao(QString(), QString(), QStyle::SP_FileDialogDetailedView);
  SpeedButtonTabela->setVisible(false);
  outer->addWidget(barra);

  auto* corpo = new QWidget(this);
  auto* corpoLayout = new QVBoxLayout(corpo);
  corpoLayout->setContentsMargins(12, 10, 12, 12);
  corpoLayout->setSpacing(10);
  outer->addWidget(corpo, 1);

  // the word search: word, column, operator and case options
  PanelPesquisa = new QWidget(corpo);
  PanelPesquisa->setObjectName(QStringLiteral("PanelPesquisa"));
  auto* grade = new QGridLayout(PanelPesquisa);
  grade->setContentsMargins(0, 0, 0, 0);
  grade->setHorizontalSpacing(10);
  grade->setVerticalSpacing(4);
  Word_Search = new QLineEdit(PanelPesquisa);
  Word_Search->setObjectName(QStringLiteral("Word_Search"));
  ComboBox1 = new QComboBox(PanelPesquisa);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setEditable(false);
  ComboBox1->setMinimumContentsLength(14);
  ComboBox2 = new QComboBox(PanelPesquisa);
  ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
  ComboBox2->setEditable(false);
  for (QWidget* w : {static_cast<QWidget*>(Word_Search), static_cast<QWidget*>(ComboBox1),
                     static_cast<QWidget*>(ComboBox2)})
    w->setMinimumHeight(42);
  rotuloPalavra = new QLabel(PanelPesquisa);
  rotuloPalavra->setBuddy(Word_Search);
  rotuloColuna = new QLabel(PanelPesquisa);
  rotuloColuna->setBuddy(ComboBox1);
  rotuloOperador = new QLabel(PanelPesquisa);
  rotuloOperador->setBuddy(ComboBox2);
  grade->addWidget(rotuloPalavra, 0, 0);
  grade->addWidget(rotuloColuna, 0, 1);
  grade->addWidget(rotuloOperador, 0, 2);
  grade->addWidget(Word_Search, 1, 0);
  grade->addWidget(ComboBox1, 1, 1);
  grade->addWidget(ComboBox2, 1, 2);
  grade->setColumnStretch(0, 3);
  grade->setColumnStretch(1, 2);
  grade->setColumnStretch(2, 1);

  auto* caixas = new QHBoxLayout;
  caixas->setSpacing(24);
  RadioMaiusculas = new QRadioButton(PanelPesquisa);
  RadioMinusculas = new QRadioButton(PanelPesquisa);
  RadioIdentico = new QRadioButton(PanelPesquisa);
  auto* grupo = new QButtonGroup(this);
  for (QRadioButton* r : {RadioMaiusculas, RadioMinusculas, RadioIdentico}) {
    r->setMinimumHeight(36);
    r->setStyleSheet(QStringLiteral("QRadioButton::indicator { width: 20px; height: 20px; }"));
    grupo->addButton(r);
    caixas->addWidget(r);
  }
  caixas->addStretch();
  // Upper case is the default, and caixa() also falls back to it when neither of the other two
  // buttons is checked.
  RadioMaiusculas->setChecked(true);
  grade->addLayout(caixas, 2, 0, 1, 3);
  corpoLayout->addWidget(PanelPesquisa);

  model_ = new ResultTableModel(this);
  // The key column stays in the result but is hidden from the grid.
  model_->setColumnHidden(kRowId);
  DBGrid1 = new QTableView(corpo);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setModel(model_);
  aplicaFonteEstacao(DBGrid1, 13);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->setAlternatingRowColors(true);
  DBGrid1->setWordWrap(false);
  DBGrid1->verticalHeader()->setVisible(false);
  DBGrid1->verticalHeader()->setDefaultSectionSize(38);
  DBGrid1->horizontalHeader()->setMinimumHeight(40);
  DBGrid1->horizontalHeader()->setSectionsClickable(true);
  DBGrid1->horizontalHeader()->setSortIndicatorShown(true);
  // A section of -1 shows no indicator at first; mostraOrdem sets it after each result.
  DBGrid1->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  DBGrid1->horizontalHeader()->setHighlightSections(false);
  DBGrid1->horizontalHeader()->setStretchLastSection(true);
  DBGrid1->setStyleSheet(QStringLiteral("QTableView { selection-background-color: #2f6db5; }"
                                        "QTableView::item { padding: 0px 8px; }"));
  corpoLayout->addWidget(DBGrid1, 1);

  ActionLocalizar = new QAction(this);
  ActionLocalizar->setShortcut(QKeySequence(Qt::Key_F3));
  ActionLocalizar->setShortcutContext(Qt::WindowShortcut);
  addAction(ActionLocalizar);
  // traduz must run after every captioned widget and ComboBox2 exist. After it runs, the operator
  // box holds its items with index 0 selected.
  traduz();

  connect(SpeedButtonOK, &QToolButton::clicked, this, [this] { guarded([this] { accept(); }); });
  connect(SpeedButtonCancela, &QToolButton::clicked, this, [this] { guarded([this] { reject(); }); });
  connect(SpeedButtonLocalizar, &QToolButton::clicked, this, [this] { guarded([this] { Localizar(); }); });
  connect(ActionLocalizar, &QAction::triggered, this, [this] { guarded([this] { Localizar(); }); });
  connect(Word_Search, &QLineEdit::textChanged, this, [this] { atualizaLocalizar(); });
  connect(DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    // A double-click on a row accepts. Open then takes the value from the grid's current index.
    if (index.isValid()) guarded([this] { accept(); });
  });
  connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    // The header moves its indicator to the clicked section by itself. mostraOrdem runs outside
    // guarded and resets the indicator from colunaOrdem_.
    guarded([&] { OrdenaPorColuna(section); });
    mostraOrdem();  // also puts the indicator back when the ordering failed
  });
  // The filter lets eventFilter take Enter in the word box before the line edit or the dialog's
  // keyPressEvent sees it.
  Word_Search->installEventFilter(this);

  // The search starts disabled here, because estilo_ is pgSingle and the word box is empty.
  atualizaLocalizar();
  resize(1000, 640);
}

bool TF_PesquisaGlobal5::localizarHabilitado() const {
  // A search is allowed only in a word-search opening with a word typed. The button, the F3 action
  // and Localizar itself all check this.
  return estilo_ == pgWordSearch && !Word_Search->text().isEmpty();
}

void TF_PesquisaGlobal5::atualizaLocalizar() {
  const bool habilitado = localizarHabilitado();
  SpeedButtonLocalizar->setEnabled(habilitado);
  ActionLocalizar->setEnabled(habilitado);
}

OperadorPesquisa TF_PesquisaGlobal5::operador() const {
  const int i = ComboBox2->currentIndex();
  // The index is -1 only when the box is empty. Otherwise it is cast to OperadorPesquisa, so the
  // order of the box items must match the enum.
  if (i < 0) throw Error(tr("Escolha o operador da pesquisa."));
  return static_cast<OperadorPesquisa>(i);
}

CaixaPesquisa TF_PesquisaGlobal5::caixa() const {
  if (RadioMinusculas->isChecked()) return CaixaPesquisa::Minusculas;
  if (RadioIdentico->isChecked()) return CaixaPesquisa::Identico;
  return CaixaPesquisa::Maiusculas;
}

void TF_PesquisaGlobal5::mostraResultado() {
  model_->setResult(pesquisa_.resultado());
  // Selecting row 0 gives Open a row to return if OK is pressed at once. An empty result leaves no
  // current index, so Open returns false.
  if (model_->rowCount() > 0 && model_->columnCount() > 0) DBGrid1->setCurrentIndex(model_->index(0, 0));
  mostraOrdem();
}

void TF_PesquisaGlobal5::mostraOrdem() {
  const int coluna = colunaOrdem_.isEmpty() ? -1 : model_->modelColumn(colunaOrdem_);
  DBGrid1->horizontalHeader()->setSortIndicator(coluna, Qt::AscendingOrder);
}

bool TF_PesquisaGlobal5::Open(const QString& statement, int ResultField, QVariant& result, const QString& OrderField,
                              pgStyle Style, int DefaultOperator, int DefaultField, const db::Params& Params) {
  // The result is cleared and the previous search closed first, so a failed open leaves no old
  // value or rows behind.
  result = QVariant();
  pesquisa_.fecha();
  model_->clear();
  // mostraOrdem looks up the trimmed name, while abre receives OrderField as given.
  colunaOrdem_ = OrderField.trimmed();
  estilo_ = Style;
  {
    Ampulheta ampulheta;
    pesquisa_.abre(statement, OrderField, Params);
  }
  const db::Result& r = pesquisa_.resultado();
  // ResultField is 1-based. With three columns, values 1 to 3 pass, and 3 reads column index 2 on
  // exit. A value of 0 or 4 closes the search and throws before the dialog is shown.
  if (ResultField < 1 || ResultField > r.columnCount()) {
    pesquisa_.fecha();
    throw Error(tr("A pesquisa não tem a coluna %1 para devolver.").arg(ResultField));
  }
  mostraResultado();
  DBGrid1->resizeColumnsToContents();

  if (Style == pgWordSearch) {
    PanelPesquisa->show();
    SpeedButtonLocalizar->show();
    ComboBox1->clear();
    for (int c = 0; c < r.columnCount(); ++c) ComboBox1->addItem(tituloColuna(r.columnName(c)), c);
    // A DefaultField out of range selects the first column; for example, 2 selects index 1.
    ComboBox1->setCurrentIndex(DefaultField >= 1 && DefaultField <= ComboBox1->count() ? DefaultField - 1 : 0);
    // the key column is never searched; when it was the default, the first column is
    for (int i = ComboBox1->count() - 1; i >= 0; --i) {
      if (r.columnName(ComboBox1->itemData(i).toInt()).compare(kRowId, Qt::CaseInsensitive) != 0) continue;
      const bool eraAtual = ComboBox1->currentIndex() == i;
      ComboBox1->removeItem(i);
      if (eraAtual && ComboBox1->count() > 0) ComboBox1->setCurrentIndex(0);
    }
    // The operator follows the same 1-based rule, and values outside the box select the first
    // operator.
    ComboBox2->setCurrentIndex(DefaultOperator >= 1 && DefaultOperator <= ComboBox2->count() ? DefaultOperator - 1 : 0);
  } else {
    PanelPesquisa->hide();
  }
  atualizaLocalizar();

  // Searches and orderings all happen inside exec, through the connected controls.
  const int fim = exec();
  bool escolheu = false;
  const QModelIndex atual = DBGrid1->currentIndex();
  // The value comes from the current row of the final result, which is the narrowed one after a
  // search. So the value returned belongs to the row the operator sees.
  if (fim == QDialog::Accepted && atual.isValid() && atual.row() < pesquisa_.resultado().rowCount()) {
    result = pesquisa_.resultado().value(atual.row(), ResultField - 1);
    escolheu = true;
  }
  // After the dialog ends, the search and the model are emptied, so the single instance holds no
  // rows between openings.
  pesquisa_.fecha();
  model_->clear();
  return escolheu;
}

void TF_PesquisaGlobal5::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // In word-search mode the focus goes to the word box with its text selected, so typing replaces
  // the last word; otherwise the focus goes straight to the grid.
  if (estilo_ == pgWordSearch) {
    Word_Search->setFocus(Qt::OtherFocusReason);
    Word_Search->selectAll();
  } else {
    DBGrid1->setFocus(Qt::OtherFocusReason);
  }
}

void TF_PesquisaGlobal5::Localizar() {
  // Returns quietly when searching is disabled, so F3 or Enter with an empty word does nothing.
  if (!localizarHabilitado()) return;
  if (ComboBox1->currentIndex() < 0) throw Error(tr("Escolha a coluna da pesquisa."));
  // currentData holds the result column stored by Open, which differs from the box index once the
  // key column has been removed.
  const int coluna = ComboBox1->currentData().toInt();
  int linhas = 0;
  {
    Ampulheta ampulheta;
    // The operator is read as an argument, so an unselected operator throws before localiza
    // changes any rows.
    linhas = pesquisa_.localiza(coluna, operador(), caixa(), Word_Search->text());
    mostraResultado();
  }
  // a single match is the operator's choice
  if (linhas == 1) accept();
}

void TF_PesquisaGlobal5::OrdenaPorColuna(int gridColumn) {
  const QString nome = model_->columnName(gridColumn);
  // after a failed search the query is closed, but what it showed is still there to order
  if (nome.isEmpty() || pesquisa_.linhas().isEmpty()) return;
  // The hourglass lasts until the method returns, so it covers both the reordering and the grid
  // refresh.
  Ampulheta ampulheta;
  pesquisa_.ordena(nome);
  // The name is recorded only after ordena returns, so a failed ordering leaves mostraOrdem the
  // previous column.
  colunaOrdem_ = nome;
  mostraResultado();
}

bool TF_PesquisaGlobal5::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Word_Search && event->type() == QEvent::KeyPress && ehEnter(static_cast<QKeyEvent*>(event))) {
    // Enter in the word box searches instead of ending the dialog
    guarded([this] { Localizar(); });
    // The focus moves to the grid even if the search threw, unless a single match has already
    // accepted and hidden the dialog.
    if (isVisible()) DBGrid1->setFocus(Qt::OtherFocusReason);
    // Returning true stops the key here, so keyPressEvent never accepts the dialog on Enter in the
    // word box.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TF_PesquisaGlobal5::keyPressEvent(QKeyEvent* event) {
  // Enter anywhere else, such as in the grid, ends the dialog with OK. Other keys, Esc among them,
  // keep QDialog's handling.
  if (ehEnter(event)) {
    event->accept();
    guarded([this] { accept(); });
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace kavro::ui
