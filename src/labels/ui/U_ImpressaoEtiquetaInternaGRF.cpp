/*
 * Three dialogs for internal GRF labels. The package dialog shows estado_'s packages and the
 * layouts they use. Its Arquivos button turns the current ticks into an EnvioArquivosGrf, which it
 * moves into the sender dialog. The sender lists those files with their status and a log, and
 * starts Enviar. Both table dialogs follow the same order: leMarcas copies the table's ticks into
 * the state by row index, the state acts, and render rebuilds every row from the state. The
 * message dialog shows bold text with a chosen set of Sim, Não and OK buttons and records in
 * resultado which one closed it.
 */
#include "labels/ui/U_ImpressaoEtiquetaInternaGRF.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "forms/Dialogs.h"
#include "forms/ErrorRouter.h"
#include "forms/Mensagens.h"
#include "forms/ui/StationStyle.h"
#include "labels/ui/U_PesagemQuarteioImpressora.h"

namespace kavro::ui {

namespace {

// Starts with no rows, since each render sets the count; clicks select whole rows.
QTableWidget* tabela(QWidget* pai, const QStringList& titulos) {
  auto* t = new QTableWidget(0, titulos.size(), pai);
  t->setHorizontalHeaderLabels(titulos);
  t->verticalHeader()->hide();
  t->horizontalHeader()->setStretchLastSection(true);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->verticalHeader()->setDefaultSectionSize(40);  // a mark a finger can tick
  return t;
}

// Checkable and enabled but neither selectable nor editable, so a tap only toggles the mark.
QTableWidgetItem* marca(bool marcado) {
  auto* i = new QTableWidgetItem;
  i->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
  i->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
  return i;
}

// A read-only cell that can still be selected.
QTableWidgetItem* celula(const QString& texto) {
  auto* i = new QTableWidgetItem(texto);
  i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return i;
}

QPushButton* botao(QWidget* pai, const QString& texto, const QString& nome) {
  auto* b = new QPushButton(texto, pai);
  b->setObjectName(nome);
  b->setAutoDefault(false);
  aplicaBotaoToque(b);
  return b;
}

}  // namespace

// ---------------------------------------------------------------- sender

TF_ImpressaoEtiquetaInternaGRF_Enviar::TF_ImpressaoEtiquetaInternaGRF_Enviar(etiquetas::EnvioArquivosGrf envio,
                                                                             QWidget* parent)
    : QDialog(parent), envio_(std::move(envio)) {
  setObjectName(QStringLiteral("F_ImpressaoEtiquetaInternaGRF_Enviar"));
  setWindowTitle(tr("Selecionar Arquivos"));
  aplicaFonteEstacao(this);
  auto* v = new QVBoxLayout(this);
  // Column 0 holds the mark that leMarcas reads back; the other columns only show the file's
  // fields.
  grade_ = tabela(this, {QString(), tr("Arquivo GRF"), QStringLiteral("ID"), tr("Pacote"),
                         tr("Status")});
  v->addWidget(grade_, 3);
  memo_ = new QPlainTextEdit(this);
  memo_->setReadOnly(true);
  v->addWidget(memo_, 1);
  auto* h = new QHBoxLayout;
  enviar_ = botao(this, tr("&Enviar"), QStringLiteral("BEnviar"));
  auto* enviar = enviar_;
  enviar->setToolTip(tr("Envia .GRF para a Impressora"));
  auto* sair = botao(this, tr("&Sair"), QStringLiteral("BSair"));
  h->addStretch();
  h->addWidget(enviar);
  h->addWidget(sair);
  v->addLayout(h);
  // wide enough for every touch-size button with its whole caption
  resize(qMax(900, sizeHint().width()), 560);
  connect(enviar, &QPushButton::clicked, this, [this] { guarded([this] { BEnviarClick(); }); });
  connect(sair, &QPushButton::clicked, this, &QDialog::accept);
  // each file's outcome arrives from the printer's worker while the screen
  // stays live
  envio_.aoMudar = [this] { render(); };
  render();
}

void TF_ImpressaoEtiquetaInternaGRF_Enviar::leMarcas() {
  // Rows and files are matched by index, and the loop stops at the shorter of the two.
  for (int r = 0; r < grade_->rowCount() && r < static_cast<int>(envio_.arquivos.size()); ++r)
    envio_.arquivos[r].marcado = grade_->item(r, 0)->checkState() == Qt::Checked;
}

// The marks are read first because render rebuilds every item from envio_, which would undo ticks
// that were not yet copied.
void TF_ImpressaoEtiquetaInternaGRF_Enviar::BEnviarClick() {
  leMarcas();
  envio_.Enviar();
  render();
}

void TF_ImpressaoEtiquetaInternaGRF_Enviar::render() {
  grade_->setRowCount(static_cast<int>(envio_.arquivos.size()));
  for (int r = 0; r < grade_->rowCount(); ++r) {
    const auto& a = envio_.arquivos[r];
    grade_->setItem(r, 0, marca(a.marcado));
    grade_->setItem(r, 1, celula(a.nome));
    // The id is a number shown with no decimals: 42.0 shows as "42".
    grade_->setItem(r, 2, celula(QString::number(a.id, 'f', 0)));
    grade_->setItem(r, 3, celula(a.pacote));
    grade_->setItem(r, 4, celula(a.status));
  }
  memo_->setPlainText(envio_.log.join(u'\n'));
  // Disabled while envio_ reports a send in progress, so a second send cannot start from here.
  enviar_->setEnabled(!envio_.enviando());
}

// ---------------------------------------------------------------- packages

TF_ImpressaoEtiquetaInternaGRF::TF_ImpressaoEtiquetaInternaGRF(TDatabase& db, const QString& arquivoPortIni,
                                                               QWidget* parent)
    : QDialog(parent), estado_(db, arquivoPortIni), arquivoIni_(arquivoPortIni) {
  setObjectName(QStringLiteral("F_ImpressaoEtiquetaInternaGRF"));
  setWindowTitle(tr("Selecionar Pacotes GRF"));
  aplicaFonteEstacao(this);
  auto* v = new QVBoxLayout(this);
  auto* abas = new QTabWidget(this);
  pacotes_ = tabela(this, {QString(), tr("Código Pacote"), tr("Descrição Pacote")});
  // The layouts tab has no mark column; it only shows what estado_ lists.
  layouts_ = tabela(this, {tr("Código"), tr("Descrição")});
  abas->addTab(pacotes_, tr("Pacotes"));
  abas->addTab(layouts_, tr("Layouts Utilizados"));
  abas->setCurrentIndex(0);
  v->addWidget(abas);
  auto* h = new QHBoxLayout;
  auto* todos = botao(this, tr("Selecionar Todos"), QStringLiteral("BSelecionarTodos"));
  auto* nenhum = botao(this, tr("Desmarcar Todos"), QStringLiteral("BDesmarcarTodos"));
  auto* inverte = botao(this, tr("Inverter Seleção"), QStringLiteral("BInverterSelecao"));
  auto* porta = botao(this, tr("&Porta"), QStringLiteral("BPorta"));
  arquivos_ = botao(this, tr("&Arquivos"), QStringLiteral("BArquivos"));
  auto* sair = botao(this, tr("&Sair"), QStringLiteral("BSair"));
  for (QPushButton* b : {todos, nenhum, inverte, porta, arquivos_, sair}) h->addWidget(b);
  v->addLayout(h);
  // wide enough for every touch-size button with its whole caption
  resize(qMax(1000, sizeHint().width()), 560);
  // Select all and clear all do not read the marks first; only Inverter and Arquivos do.
  connect(todos, &QPushButton::clicked, this, [this] {
    estado_.SelecionarTodos();
    render();
  });
  connect(nenhum, &QPushButton::clicked, this, [this] {
    estado_.DesmarcarTodos();
    render();
  });
  connect(inverte, &QPushButton::clicked, this, [this] {
    // Inverting needs the ticks as they are on screen, so they are copied into estado_ before it
    // flips them.
    leMarcas();
    estado_.InverterSelecao();
    render();
  });
  connect(porta, &QPushButton::clicked, this, [this] {
    // Port settings are edited against the same INI file; the dialog's result is not used here.
    TF_PortaImpressao p(arquivoIni_, this);
    p.exec();
  });
  connect(arquivos_, &QPushButton::clicked, this, [this] {
    guarded([this] {
      leMarcas();
      // The marks are read first so Arquivos sees the current ticks. An empty result opens no
      // sender.
      auto envio = estado_.Arquivos();
      if (!envio) return;
      // The send list is moved into the sender dialog, which owns it while it runs modally.
      TF_ImpressaoEtiquetaInternaGRF_Enviar enviar(std::move(*envio), this);
      enviar.exec();
    });
  });
  connect(sair, &QPushButton::clicked, this, &QDialog::accept);
}

void TF_ImpressaoEtiquetaInternaGRF::showEvent(QShowEvent* e) {
  // Reloaded on every show and then painted. When FormShow fails, the dialog still shows whatever
  // estado_ holds.
  guarded([this] { estado_.FormShow(); });
  render();
  QDialog::showEvent(e);
}

void TF_ImpressaoEtiquetaInternaGRF::done(int r) {
  // Runs on every way of closing, including Sair, Esc and the window's close button, since all of
  // them go through done.
  guarded([this] { estado_.Sair(); });
  QDialog::done(r);
}

void TF_ImpressaoEtiquetaInternaGRF::leMarcas() {
  // Ticks are matched to packages by row index, as in the sender dialog.
  for (int r = 0; r < pacotes_->rowCount() && r < static_cast<int>(estado_.pacotes.size()); ++r)
    estado_.pacotes[r].marcado = pacotes_->item(r, 0)->checkState() == Qt::Checked;
}

void TF_ImpressaoEtiquetaInternaGRF::render() {
  pacotes_->setRowCount(static_cast<int>(estado_.pacotes.size()));
  for (int r = 0; r < pacotes_->rowCount(); ++r) {
    const auto& p = estado_.pacotes[r];
    pacotes_->setItem(r, 0, marca(p.marcado));
    pacotes_->setItem(r, 1, celula(QString::number(p.id, 'f', 0)));
    pacotes_->setItem(r, 2, celula(p.descricao));
  }
  layouts_->setRowCount(static_cast<int>(estado_.layouts.size()));
  for (int r = 0; r < layouts_->rowCount(); ++r) {
    layouts_->setItem(r, 0, celula(QString::number(estado_.layouts[r].id, 'f', 0)));
    layouts_->setItem(r, 1, celula(estado_.layouts[r].descricao));
  }
  // Recomputed from estado_ on every paint.
  arquivos_->setEnabled(estado_.arquivosHabilitado());
}

// ---------------------------------------------------------------- message form

TF_ImpressaoEtiquetasMensagem::TF_ImpressaoEtiquetasMensagem(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("F_ImpressaoEtiquetasMensagem"));
  aplicaFonteEstacao(this);
  auto* v = new QVBoxLayout(this);
  texto_ = new QLabel(this);
  texto_->setWordWrap(true);
  texto_->setMinimumWidth(560);
  QFont f = texto_->font();
  f.setPointSize(kFonteMensagem);
  f.setBold(true);
  texto_->setFont(f);
  v->addWidget(texto_);
  auto* h = new QHBoxLayout;
  sim_ = botao(this, tr("&Sim"), QStringLiteral("btnSim"));
  nao_ = botao(this, tr("&Não"), QStringLiteral("btnNao"));
  ok_ = botao(this, tr("&OK"), QStringLiteral("btnOK"));
  h->addStretch();
  for (QPushButton* b : {sim_, nao_, ok_}) h->addWidget(b);
  v->addLayout(h);
  // Callers read resultado after exec: Sim stores 6 and accepts, Não stores 7 and rejects, OK
  // stores 1 and accepts.
  connect(sim_, &QPushButton::clicked, this, [this] {
    resultado = 6;
    accept();
  });
  auto naoClick = [this] {
    resultado = 7;
    reject();
  };
  connect(nao_, &QPushButton::clicked, this, naoClick);
  connect(ok_, &QPushButton::clicked, this, [this] {
    resultado = 1;
    accept();
  });
  // A right-click offers only Não, with the same effect as its button.
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this, [this, naoClick](const QPoint& p) {
    QMenu m(this);
    m.addAction(tr("&Não"), this, naoClick);
    m.exec(mapToGlobal(p));
  });
}

void TF_ImpressaoEtiquetasMensagem::setTexto(const QString& texto) { texto_->setText(texto); }

// Any combination may be shown; the caller picks the answers the message allows.
void TF_ImpressaoEtiquetasMensagem::mostraBotoes(bool sim, bool nao, bool ok) {
  sim_->setVisible(sim);
  nao_->setVisible(nao);
  ok_->setVisible(ok);
}

void TF_ImpressaoEtiquetasMensagem::showEvent(QShowEvent* e) {
  // The error sound plays every time the dialog is shown, whatever the message is.
  dialogs().playSound(Sound::Error);
  QDialog::showEvent(e);
}

}  // namespace kavro::ui
