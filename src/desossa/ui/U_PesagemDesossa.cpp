/*
 * Builds the production-entry window over lista, which holds the orders, the filters and the view
 * flags; the window draws what lista exposes and forwards each operator action to it. lista asks
 * for a redraw through mudou and opens the weighing session or the printout through mostraSessao
 * and mostraRelatorio, both as modal dialogs. render refills the filters, the toolbar and the
 * column visibility every time. It rebuilds the grid rows only when the list version, the grouping
 * or the yield flag changed since the last build. While rendering_ is set, the signals those
 * programmatic changes raise are not passed back to lista.
 */
#include "desossa/ui/U_PesagemDesossa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDebug>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "desossa/ui/U_PesagemDesossaDetalhe.h"
#include "desossa/ui/U_PesagemDesossaImpressao.h"
#include "forms/ErrorRouter.h"
#include "forms/ui/BandasCabecalho.h"
#include "forms/ui/StationStyle.h"
#include "stops/ui/U_ControleParadaProducao.h"

namespace kavro::ui {

// The destructor clears this pointer only when it still points to that window.
TF_PesagemDesossa* F_PesagemDesossa = nullptr;

namespace {

// A null value gives an empty text. A date-time and a date both show as dd/MM/yyyy.
QString textoData(const QVariant& v) {
  if (v.isNull()) return QString();
  return v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("dd/MM/yyyy"))
                                            : v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// An order's and a table's situation come from the server in Portuguese,
// as the list compares them; the operator reads them in the station's
// language.
[[maybe_unused]] const char* const kSituacoes[] = {
    QT_TRANSLATE_NOOP("kavro::Situacoes", "Programada"), QT_TRANSLATE_NOOP("kavro::Situacoes", "Iniciada"),
    QT_TRANSLATE_NOOP("kavro::Situacoes", "Finalizada"), QT_TRANSLATE_NOOP("kavro::Situacoes", "Ativa"),
    QT_TRANSLATE_NOOP("kavro::Situacoes", "Desativada"),
};

// The status is looked up by its exact server text in the kavro::Situacoes context. A status
// without a translation is shown as it came.
QString textoSituacao(const QVariant& v) {
  const QByteArray situacao = v.toString().toUtf8();
  return QCoreApplication::translate("kavro::Situacoes", situacao.constData());
}

}  // namespace

TF_PesagemDesossa::TF_PesagemDesossa(QWidget* parent, ControleParada* parada)
    : TF_Consult_Form5(parent), lista(dataBase(), parada) {
  setWindowTitle(tr("Entrada Produção"));
  // The stop screen lives as long as the list; the list and the weighing
  // session report to its control (unless a caller brought its own).
  if (!parada) {
    // Without a stop control from the caller, the window creates the stop screen as its own child,
    // which is deleted with the window, and lista reports to that screen's control.
    F_ControleParadaProducao = new TF_ControleParadaProducao(this);
    lista.defineParada(&F_ControleParadaProducao->controle);
  }
  resize(1366, 740);

  b_detalhe = barra()->adicionaBotao(tr("I&niciar"), tr("Abrir a pesagem da ordem"), QStyle::SP_MediaPlay);
  b_detalhe->setStyleSheet(QStringLiteral("QToolButton { color: #1e7b1e; font-weight: bold; }"));
  btnParar = barra()->adicionaBotao(tr("&Parar"), tr("Parada de produção"), QStyle::SP_MediaStop);
  btnParar->setStyleSheet(QStringLiteral("QToolButton { color: #b01c1c; font-weight: bold; }"));
  B_Encerra = barra()->adicionaBotao(tr("Encerrar Ordem"), tr("Encerrar a ordem com liberação"),
                                     QStyle::SP_DialogNoButton);
  B_EncerrarOP = barra()->adicionaBotao(tr("Finalizar"), tr("Desativar a entrada da produção"),
                                        QStyle::SP_BrowserStop);
  // The inherited details button is hidden, and the toolbar is laid out in the order given.
  B_Detalhes->hide();
  barra()->ordena({b_detalhe, btnParar, nullptr, B_Sair, nullptr, B_Localiza, B_Imprime, B_Encerra, B_EncerrarOP});

  // ---- filter area
  auto* filtros = new QWidget(this);
  auto* grid = new QGridLayout(filtros);
  grid->setContentsMargins(0, 0, 0, 4);
  cbLinha = new QComboBox(filtros);
  cbLinha->setMinimumWidth(380);
  cbProcesso = new QComboBox(filtros);
  AdrockDateTimeEdit1 = new QDateEdit(filtros);
  AdrockDateTimeEdit1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  AdrockDateTimeEdit1->setCalendarPopup(true);
  // A typed date counts when the operator finishes it (Enter, leaving the
  // box), not at every digit: half-typed dates never search.
  AdrockDateTimeEdit1->setKeyboardTracking(false);
  lblTerminal = new QLabel(tr("Terminal"), filtros);
  lblNomeTerminal = new QLabel(filtros);
  lblNomeTerminal->setObjectName(QStringLiteral("lblNomeTerminal"));
  aplicaFonteEstacao(lblNomeTerminal, 14);
  gbSituacao = new QGroupBox(tr("Situação"), filtros);
  auto* sit = new QHBoxLayout(gbSituacao);
  cbProgramada = new QCheckBox(tr("Programada"), gbSituacao);
  cbAtiva = new QCheckBox(tr("Ativa"), gbSituacao);
  cbDesativada = new QCheckBox(tr("Desativada"), gbSituacao);
  // These defaults are soon overwritten, because render sets the three boxes from lista's filters.
  cbAtiva->setChecked(true);
  cbDesativada->setChecked(true);
  sit->addWidget(cbProgramada);
  sit->addWidget(cbAtiva);
  sit->addWidget(cbDesativada);
  grid->addWidget(new QLabel(tr("Linha"), filtros), 0, 0);
  grid->addWidget(cbLinha, 0, 1);
  grid->addWidget(lblTerminal, 0, 2);
  grid->addWidget(lblNomeTerminal, 0, 3);
  grid->addWidget(new QLabel(tr("Processo"), filtros), 1, 0);
  grid->addWidget(cbProcesso, 1, 1);
  grid->addWidget(new QLabel(tr("Data"), filtros), 2, 0);
  grid->addWidget(AdrockDateTimeEdit1, 2, 1, Qt::AlignLeft);
  // The status group spans rows 1 and 2 of columns 2 and 3. The stretch on column 4 keeps the
  // filters packed to the left.
  grid->addWidget(gbSituacao, 1, 2, 2, 2);
  grid->setColumnStretch(4, 1);
  corpo()->addWidget(filtros);

  // ---- the list
  Grid = new QTreeWidget(this);
  Grid->setColumnCount(cColunas);
  // The labels are in column order. widths below has one entry for each of the cColunas columns.
  Grid->setHeaderLabels({QString(), tr("O. P."), tr("Procedência"), tr("Descrição OP"),
                         tr("Produto"), tr("Descrição"), tr("Programada"),
                         tr("Realizada"), tr("Und."), tr("Data Abate"), tr("Placa"),
                         tr("Situação"), tr("Situação")});
  Grid->setRootIsDecorated(false);
  Grid->setUniformRowHeights(true);
  Grid->setAlternatingRowColors(false);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->setStyleSheet(QStringLiteral("QTreeWidget::item { padding: 4px; }"
                                     "QTreeWidget::item:selected { background: rgb(10, 36, 106); color: white; }"));
  Grid->header()->setSectionResizeMode(QHeaderView::Interactive);
  Grid->header()->setStretchLastSection(false);
  const int widths[cColunas] = {28, 80, 170, 200, 90, 260, 100, 100, 60, 110, 90, 120, 120};
  for (int c = 0; c < cColunas; ++c) Grid->setColumnWidth(c, widths[c]);
  // Header bands span column ranges: "Ordem de Produção" from cOP to cDescricao, "Quantidade" from
  // cProgramada to cUnidade, and an unnamed band from cDataAbate to cSituacaoOP. They are
  // repainted at the end of render.
  bandas = new BandasCabecalho(Grid->header(),
                               {{tr("Ordem de Produção"), cOP, cDescricao},
                                {tr("Quantidade"), cProgramada, cUnidade},
                                {QString(), cDataAbate, cSituacaoOP}},
                               this);
  corpo()->addWidget(bandas);
  corpo()->addWidget(Grid, 1);
  lblTotais = new QLabel(this);
  lblTotais->setAlignment(Qt::AlignRight);
  aplicaFonteEstacao(lblTotais, 13);
  corpo()->addWidget(lblTotais);
  Observacao = new QPlainTextEdit(this);
  Observacao->setReadOnly(true);
  Observacao->setMaximumHeight(70);
  Observacao->setPlaceholderText(tr("Observação da ordem"));
  corpo()->addWidget(Observacao);

  // ---- commands
  lista.mudou = [this] { render(); };
  lista.focoNaData = [this] { AdrockDateTimeEdit1->setFocus(); };
  // The session lives only for its modal run. Release clears the global pointer before deleting
  // the dialog, even when exec throws, so nothing reaches a dialog being deleted through
  // F_PesagemDesossaDetalhe.
  lista.mostraSessao = [] {
    F_PesagemDesossaDetalhe = new TF_PesagemDesossaDetalhe;
    struct Release {
      ~Release() {
        auto* s = F_PesagemDesossaDetalhe;
        F_PesagemDesossaDetalhe = nullptr;
        delete s;
      }
    } release;
    F_PesagemDesossaDetalhe->exec();
  };
  // The printout dialog is built on the stack and is destroyed when its modal run ends.
  lista.mostraRelatorio = [this] {
    // the list's current order and its "Data" at the moment of printing
    ParametrosRelatorio p;
    p.codigoEmpresa = lista.ordem(QStringLiteral("CODIGO_EMPRESA")).toDouble();
    p.idOrdemProducao = lista.ordem(QStringLiteral("ID_ORDEM_PRODUCAO")).toDouble();
    p.dataDesossa = lista.data;
    TF_PesagemDesossaImpressao tela(this, p);
    tela.exec();
  };
  // activated fires only on the operator's choice, not on render's clear and addItem calls, so
  // these two need no rendering_ check.
  connect(cbLinha, &QComboBox::activated, this, [this](int i) { guarded([&] { lista.escolheLinha(i); }); });
  connect(cbProcesso, &QComboBox::activated, this, [this](int i) { guarded([&] { lista.escolheProcesso(i); }); });
  // dateChanged also fires for render's setDate. The rendering_ check keeps that from reaching
  // lista again.
  connect(AdrockDateTimeEdit1, &QDateEdit::dateChanged, this, [this](const QDate& d) {
    if (!rendering_) guarded([&] { lista.escolheData(d); });
  });
  connect(AdrockDateTimeEdit1, &QDateEdit::editingFinished, this, [this] {
    if (!rendering_) guarded([&] { lista.AdrockDateTimeEdit1Exit(); });
  });
  // Each toggle sends all three boxes' states together. The toggles render causes through
  // setChecked are ignored.
  for (QCheckBox* c : {cbProgramada, cbAtiva, cbDesativada})
    connect(c, &QCheckBox::toggled, this, [this] {
      if (!rendering_)
        guarded([&] { lista.escolheSituacao(cbProgramada->isChecked(), cbAtiva->isChecked(), cbDesativada->isChecked()); });
    });
  // Group headings carry no row, so linhaDoItem gives -1 and selecting a heading chooses no order.
  connect(Grid, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (rendering_) return;
    const int row = linhaDoItem(item);
    if (row >= 0) guarded([&] { lista.escolheOrdem(row); });
  });
  connect(Grid, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    const int row = linhaDoItem(item);
    if (row < 0) return;
    // The session opens once the double-click has been handled: the search
    // after it rebuilds the grid, and the item clicked must outlive its event.
    const int versao = lista.versaoLista;
    QMetaObject::invokeMethod(
        this,
        [this, row, versao] {
          if (versao != lista.versaoLista) return;  // another list meanwhile
          guarded([&] {
            // If the current order moved while the event was queued, the clicked row is chosen
            // again before the session opens.
            if (lista.Q_PesagemDesossa.recNo() != row) lista.escolheOrdem(row);
            lista.b_detalheClick();
          });
        },
        Qt::QueuedConnection);
  });
  // Each toolbar button runs its lista handler inside guarded.
  connect(b_detalhe, &QToolButton::clicked, this, [this] { guarded([&] { lista.b_detalheClick(); }); });
  connect(btnParar, &QToolButton::clicked, this, [this] { guarded([&] { lista.btnPararClick(); }); });
  connect(B_Imprime, &QToolButton::clicked, this, [this] { guarded([&] { lista.b_imprimeClick(); }); });
  connect(B_Encerra, &QToolButton::clicked, this, [this] { guarded([&] { lista.B_EncerraClick(); }); });
  connect(B_EncerrarOP, &QToolButton::clicked, this, [this] { guarded([&] { lista.B_EncerrarOPClick(); }); });
  // The first render happens before FormShow has loaded anything, so only the empty state is
  // drawn.
  render();
}

TF_PesagemDesossa::~TF_PesagemDesossa() {
  if (F_PesagemDesossa == this) F_PesagemDesossa = nullptr;
}

// The base form's search runs first, then lista's.
void TF_PesagemDesossa::B_LocalizaClick() {
  TF_Consult_Form5::B_LocalizaClick();
  lista.B_LocalizaClick();
}

void TF_PesagemDesossa::showEvent(QShowEvent* event) {
  TF_Consult_Form5::showEvent(event);
  // The start-up and its log line both ask the server (company, user):
  // with the connection gone either one fails, and nothing may leave the
  // show event for the host that called show().
  guarded([this] {
    if (iniciado_) return;
    // Set before FormShow, so a start-up that throws is not repeated on a later show.
    iniciado_ = true;
    lista.FormShow();
    qInfo().noquote() << QStringLiteral("kavro: %1 aberta: idioma=%2 empresa=%3 (%4) estacao=%5 usuario=%6 linhas=%7 ordens=%8")
                             .arg(windowTitle())
                             .arg(idiomaAtivo())
                             .arg(EmpresaAtual())
                             .arg(NomeEmpresa(EmpresaAtual()), lista.NomeTerminal, UsuarioBanco())
                             .arg(lista.Q_Linha.recordCount())
                             .arg(lista.Q_PesagemDesossa.recordCount());
    // One log line per order, written only when the orders query is open.
    if (lista.Q_PesagemDesossa.active()) {
      const db::Result& r = lista.Q_PesagemDesossa.result();
      for (int i = 0; i < r.rowCount(); ++i)
        qInfo().noquote() << QStringLiteral("kavro:   O.P. %1 ordem %2 %3 %4 programada %5 realizada %6 %7 %8")
                                 .arg(r.value(i, QStringLiteral("ID_TABELA_PCP")).toString(),
                                      r.value(i, QStringLiteral("ID_ORDEM_PRODUCAO")).toString(),
                                      r.value(i, QStringLiteral("CODIGO_PRODUTO")).toString(),
                                      r.value(i, QStringLiteral("DESCRICAO_PRODUTO")).toString(),
                                      PesagemDesossaLista::formataQuantidade(r.value(i, QStringLiteral("QUANTIDADE")).toDouble()),
                                      PesagemDesossaLista::formataQuantidade(r.value(i, QStringLiteral("PESADAS")).toDouble()),
                                      r.value(i, QStringLiteral("CODIGO_UNIDADE_MEDIDA")).toString(),
                                      r.value(i, QStringLiteral("SITUACAO_TABELA_PCP")).toString());
    }
  });
}

// The row is the result index stored in column 0's UserRole by renderGrid. A null item, or a
// heading without that data, gives -1.
int TF_PesagemDesossa::linhaDoItem(QTreeWidgetItem* item) const {
  if (!item) return -1;
  const QVariant v = item->data(0, Qt::UserRole);
  return v.isValid() ? v.toInt() : -1;
}

// Walks every item, including the rows under group headings, and gives null when no item holds
// that row.
QTreeWidgetItem* TF_PesagemDesossa::itemDaLinha(int row) const {
  for (QTreeWidgetItemIterator it(Grid); *it; ++it)
    if (linhaDoItem(*it) == row) return *it;
  return nullptr;
}

void TF_PesagemDesossa::render() {
  rendering_ = true;
  // Done clears rendering_ when render returns or throws, so the signal handlers never stay muted.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{rendering_};
  const auto& v = lista.visao;

  // lines
  cbLinha->clear();
  if (lista.Q_Linha.active()) {
    const db::Result& r = lista.Q_Linha.result();
    for (int i = 0; i < r.rowCount(); ++i) cbLinha->addItem(r.value(i, QStringLiteral("DESCRICAO")).toString());
  }
  // The line is selected only after the combo is refilled, since clear() drops the selection.
  cbLinha->setCurrentIndex(lista.linhaNaCaixa);
  cbProcesso->clear();
  if (lista.Q_Processo.active()) {
    const db::Result& r = lista.Q_Processo.result();
    for (int i = 0; i < r.rowCount(); ++i) cbProcesso->addItem(r.value(i, QStringLiteral("DESCRICAO_PROCESSO")).toString());
    cbProcesso->setCurrentIndex(lista.Q_Processo.recNo());
  }
  cbProcesso->setVisible(v.processo);
  // The "Processo" label is the widget at row 1, column 0 of the filter grid. It is hidden or
  // shown together with its combo.
  if (auto* label = qobject_cast<QGridLayout*>(cbProcesso->parentWidget()->layout())) {
    if (QLayoutItem* item = label->itemAtPosition(1, 0)) item->widget()->setVisible(v.processo);
  }
  // setDate runs only for a valid date that differs from the one shown, so an unchanged date
  // raises no dateChanged.
  if (lista.data.isValid() && AdrockDateTimeEdit1->date() != lista.data) AdrockDateTimeEdit1->setDate(lista.data);
  lblTerminal->setVisible(v.terminal);
  lblNomeTerminal->setVisible(v.terminal);
  lblNomeTerminal->setText(lista.AliasTerminal);
  gbSituacao->setVisible(v.situacao);
  cbProgramada->setChecked(lista.filtroProgramada);
  cbAtiva->setChecked(lista.filtroAtiva);
  cbDesativada->setChecked(lista.filtroDesativada);

  // toolbar
  b_detalhe->setEnabled(v.iniciar);
  btnParar->setVisible(v.parar);
  B_Imprime->setEnabled(v.imprime);
  B_Encerra->setVisible(v.encerrarOrdem);
  B_EncerrarOP->setVisible(v.finalizar);

  // columns
  Grid->setColumnHidden(cOP, !v.colOP);
  // The grouping column shows only while the list is grouped.
  Grid->setColumnHidden(cGrupo, !v.agrupar);
  Grid->setColumnHidden(cDescricaoOP, !v.colDescricaoOP);
  Grid->setColumnHidden(cProgramada, !v.colProgramada);
  Grid->setColumnHidden(cUnidade, !v.colUnidade);
  Grid->setColumnHidden(cDataAbate, !v.colDataAbate);
  Grid->setColumnHidden(cPlaca, !v.colPlaca);
  Grid->setColumnHidden(cSituacaoTabela, !v.colSituacaoTabela);
  Grid->setColumnHidden(cSituacaoOP, !v.colSituacaoOP);
  // Rebuilding the rows under a click would take away the row being
  // clicked, and with it the double-click that opens the session.
  if (lista.versaoLista != versaoGrade_ || v.agrupar != agrupadaGrade_ || lista.v_utiliza_rendimento != rendimentoGrade_)
    renderGrid();
  else
    mostraOrdemAtual();
  bandas->update();
}

void TF_PesagemDesossa::mostraOrdemAtual() {
  // With no current order, the selection and the observation are left as they are.
  if (!lista.temOrdem()) return;
  QTreeWidgetItem* atual = itemDaLinha(lista.Q_PesagemDesossa.recNo());
  if (atual && Grid->currentItem() != atual) Grid->setCurrentItem(atual);
  Observacao->setPlainText(lista.ordem(QStringLiteral("OBSERVACAO_ORDEM_PRODUCAO")).toString());
}

// The three values the rows are built from are recorded first, so the next render can tell whether
// a rebuild is needed. An inactive query leaves the grid, the totals and the observation empty.
void TF_PesagemDesossa::renderGrid() {
  versaoGrade_ = lista.versaoLista;
  agrupadaGrade_ = lista.visao.agrupar;
  rendimentoGrade_ = lista.v_utiliza_rendimento;
  Grid->clear();
  double programada = 0, realizada = 0;
  if (!lista.Q_PesagemDesossa.active()) {
    lblTotais->clear();
    Observacao->clear();
    return;
  }
  const db::Result& r = lista.Q_PesagemDesossa.result();
  // Headings are keyed by the DESC_QUEBRA text. Rows with the same text join one heading even when
  // they are not adjacent, and headings appear in the order their texts first occur.
  QHash<QString, QTreeWidgetItem*> grupos;
  Grid->setRootIsDecorated(lista.visao.agrupar);
  const int atual = lista.Q_PesagemDesossa.recNo();
  QTreeWidgetItem* atualItem = nullptr;
  for (int i = 0; i < r.rowCount(); ++i) {
    auto val = [&](const char* c) { return r.value(i, QString::fromLatin1(c)); };
    // Starts with cColunas empty texts, so any column not set below stays blank.
    QStringList cells(cColunas);
    cells[cOP] = val("ID_TABELA_PCP").toString();
    cells[cProcedencia] = val("DESCRICAO_LOCAL").toString();
    cells[cDescricaoOP] = val("DESCRICAO_TABELA_PCP").toString();
    cells[cProduto] = val("CODIGO_PRODUTO").toString();
    cells[cDescricao] = val("DESCRICAO_PRODUTO").toString();
    cells[cProgramada] = PesagemDesossaLista::formataQuantidade(val("QUANTIDADE").toDouble());
    cells[cRealizada] = PesagemDesossaLista::formataQuantidade(val("PESADAS").toDouble());
    cells[cUnidade] = val("CODIGO_UNIDADE_MEDIDA").toString();
    cells[cDataAbate] = textoData(val("DATA_ABATE"));
    cells[cPlaca] = val("PLACA").toString();
    cells[cSituacaoTabela] = textoSituacao(val("SITUACAO_TABELA_PCP"));
    cells[cSituacaoOP] = textoSituacao(val("SITUACAO_OP"));
    // Totals add every row whatever the grouping. For example, programmed quantities of 100 and 50
    // show as "Programada: 150" after formataQuantidade.
    programada += val("QUANTIDADE").toDouble();
    realizada += val("PESADAS").toDouble();
    QTreeWidgetItem* parent = nullptr;
    if (lista.visao.agrupar) {
      const QString quebra = val("DESC_QUEBRA").toString();
      parent = grupos.value(quebra);
      if (!parent) {
        // a heading spans the whole row, whichever columns are shown
        parent = new QTreeWidgetItem(Grid);
        parent->setText(0, quebra);
        parent->setFirstColumnSpanned(true);
        QFont f = parent->font(0);
        f.setBold(true);
        parent->setFont(0, f);
        grupos.insert(quebra, parent);
      }
    }
    auto* item = parent ? new QTreeWidgetItem(parent, cells) : new QTreeWidgetItem(Grid, cells);
    item->setData(0, Qt::UserRole, i);  // column 0 exists in every row
    for (int c : {cProgramada, cRealizada}) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    QColor cor;
    // Any other colour value leaves the row's default text colour.
    switch (lista.corDaLinha(i, false)) {
      case CorLinha::Cinza: cor = Qt::gray; break;
      case CorLinha::Preta: cor = Qt::black; break;
      case CorLinha::Verde: cor = QColor(0, 128, 0); break;
      default: break;
    }
    if (cor.isValid())
      for (int c = 0; c < cColunas; ++c) item->setForeground(c, cor);
    // The item for lista's current record is remembered, so it can be selected once all the rows
    // exist.
    if (i == atual) atualItem = item;
  }
  // All headings are expanded so every order row is visible, including the selected one.
  Grid->expandAll();
  if (atualItem) Grid->setCurrentItem(atualItem);
  lblTotais->setText(tr("Programada: %1     Realizada: %2")
                         .arg(PesagemDesossaLista::formataQuantidade(programada), PesagemDesossaLista::formataQuantidade(realizada)));
  // The observation follows lista's current order after the rebuild.
  Observacao->setPlainText(lista.ordem(QStringLiteral("OBSERVACAO_ORDEM_PRODUCAO")).toString());
}

}  // namespace kavro::ui
