/*
 * Builds the stop screen on top of TF_Single_Form5 and hands every action to its
 * ControleParadaProducao member `controle`. Clicks on the two lists choose a category or a reason.
 * A one-second timer shows the running time only while the screen is visible. A second one-second
 * timer, started in the constructor, asks the control to check for idleness whether the screen is
 * shown or not, and the control opens the screen itself through mostraTela. render() copies the
 * control's open stop and lists into the widgets, and done() lets the dialog close only when the
 * control's fecha() returns true.
 */
#include "stops/ui/U_ControleParadaProducao.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>

#include "database/U_Datamodule_Library.h"
#include "forms/ErrorRouter.h"
#include "forms/ui/StationStyle.h"

namespace kavro::ui {

namespace {
// light pink (13553407 as the plant's colour value, blue-green-red)
const QColor kCorBase(0xFF, 0xCE, 0xCE);
const QColor kCorEscolhida(Qt::yellow);
}  // namespace

FiltroAtividade::FiltroAtividade(ControleParada& controle, QObject* parent) : QObject(parent), controle_(controle) {}

// Key presses, shortcut overrides, context menus and left or right mouse presses count as
// activity. Other mouse buttons and every other event do not. The base class's result is returned,
// so the filter never swallows an event: it only watches what passes.
bool FiltroAtividade::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    // A key that may become a shortcut arrives first as ShortcutOverride, so counting it makes
    // shortcut keys count as activity too.
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
      controle_.atividade();
      break;
    case QEvent::MouseButtonPress: {
      const auto b = static_cast<QMouseEvent*>(event)->button();
      if (b == Qt::LeftButton || b == Qt::RightButton) controle_.atividade();
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

TF_ControleParadaProducao::TF_ControleParadaProducao(QWidget* parent, RelogioParada* relogio)
    : TF_Single_Form5(parent), controle(dataBase(), relogio) {
  setWindowTitle(tr("Controle Parada Produção"));
  resize(900, 600);
  // The inherited exit button is hidden. The ways out left are Voltar, which closes and so passes
  // through done(), and Logoff.
  B_Sair->hide();
  B_Voltar = barra()->adicionaBotao(tr("&Voltar"), tr("Gravar o motivo e voltar"),
                                    QStyle::SP_ArrowBack);
  B_Logoff = barra()->adicionaBotao(tr("&Logoff"), tr("Sair da aplicação"),
                                    QStyle::SP_DialogCloseButton);
  barra()->ordena({B_Voltar, nullptr, B_Logoff});

  auto* dados = new QWidget(this);
  auto* grid = new QGridLayout(dados);
  // Puts a caption in column 0 and an empty bold value label in column 1 of the given row, and
  // returns the value label for render() to fill.
  auto rotulo = [&](const QString& t, int row) {
    auto* l = new QLabel(t, dados);
    aplicaFonteEstacao(l, 12);
    grid->addWidget(l, row, 0);
    auto* v = new QLabel(dados);
    aplicaFonteEstacao(v, 12);
    v->setStyleSheet(QStringLiteral("font-weight: bold;"));
    grid->addWidget(v, row, 1);
    return v;
  };
  lblOperador = rotulo(tr("Operador"), 0);
  lblEstacao = rotulo(tr("Estação de Trabalho"), 1);
  lblLinha = rotulo(tr("Linha de Produção"), 2);
  lblParadoDesde = rotulo(tr("Parado desde"), 3);
  lblCronometro = new QLabel(QStringLiteral("00:00:00"), dados);
  lblCronometro->setAccessibleName(tr("Cronômetro"));
  aplicaFonteEstacao(lblCronometro, 36);
  lblCronometro->setStyleSheet(QStringLiteral("color: #b01c1c; font-weight: bold;"));
  lblCronometro->setAlignment(Qt::AlignCenter);
  // The clock spans the four rows of column 2, and the stretch on that column gives it the spare
  // width.
  grid->addWidget(lblCronometro, 0, 2, 4, 1);
  grid->setColumnStretch(2, 1);
  corpo()->addWidget(dados);

  auto* listas = new QHBoxLayout;
  auto lista = [&](const QString& titulo) {
    auto* g = new QGroupBox(titulo, this);
    auto* l = new QVBoxLayout(g);
    auto* w = new QListWidget(g);
    aplicaFonteEstacao(w, 14);
    // Qt's selection is turned off. The chosen entry is shown only by marca()'s yellow background.
    w->setSelectionMode(QAbstractItemView::NoSelection);
    w->setStyleSheet(QStringLiteral("QListWidget::item { padding: 8px; margin: 2px; }"));
    l->addWidget(w);
    listas->addWidget(g);
    return w;
  };
  Categorias = lista(tr("Categorias"));
  Motivos = lista(tr("Motivos"));
  corpo()->addLayout(listas, 1);

  connect(B_Voltar, &QToolButton::clicked, this, &QDialog::close);
  connect(B_Logoff, &QToolButton::clicked, this, [this] { guarded([this] { controle.Logoff(); }); });
  connect(Categorias, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    guarded([&] {
      controle.escolheCategoria(Categorias->row(item));  // its item stays: the categories do not change
      render();
      // The flash uses the row the control now reports as current, not the clicked row.
      pisca(Categorias, Categorias->item(controle.categoriaAtual()));
    });
  });
  connect(Motivos, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    guarded([&] {
      const int row = Motivos->row(item);  // render() makes the reasons' items anew
      controle.escolheMotivo(row);
      render();
      // The item is looked up again by its row, because the clicked one was deleted when render()
      // cleared Motivos.
      pisca(Motivos, Motivos->item(row));
    });
  });

  // Started in showEvent and stopped in hideEvent, so the clock only ticks while the screen is
  // visible.
  timerCronometro = new QTimer(this);
  timerCronometro->setInterval(1000);
  connect(timerCronometro, &QTimer::timeout, this, [this] {
    guarded([this] { lblCronometro->setText(controle.cronometro()); });
  });
  timerOcioso = new QTimer(this);
  timerOcioso->setInterval(1000);
  connect(timerOcioso, &QTimer::timeout, this, [this] { guarded([this] { controle.verificaOciosidade(); }); });
  // Runs from construction on, including while the screen is hidden.
  timerOcioso->start();

  // exec() shows the screen modally and returns only once done() lets it close.
  controle.mostraTela = [this] { exec(); };
  filtro_ = new FiltroAtividade(controle, this);
  // Installed on the application object so that it sees input to every window of the process. The
  // destructor removes it.
  qApp->installEventFilter(filtro_);
}

TF_ControleParadaProducao::~TF_ControleParadaProducao() {
  // When the application object is already gone there is nothing to remove the filter from.
  if (qApp) qApp->removeEventFilter(filtro_);
}

// Paints every item: the one at `escolhido` yellow, all others pink. With -1 no item is yellow.
void TF_ControleParadaProducao::marca(QListWidget* lista, int escolhido) {
  for (int i = 0; i < lista->count(); ++i)
    lista->item(i)->setBackground(i == escolhido ? kCorEscolhida : kCorBase);
}

// Does nothing for a null item. Otherwise it saves the item's background, paints it in the
// palette's Dark colour and puts the saved one back 150 ms later. The list is held by a QPointer
// and the item is found again by row when the timer fires, so nothing is restored if the list is
// gone or has become shorter.
void TF_ControleParadaProducao::pisca(QListWidget* lista, QListWidgetItem* item) {
  if (!item) return;
  // a short flash in the workspace colour before it settles yellow
  const QBrush antes = item->background();
  item->setBackground(palette().color(QPalette::Dark));
  QPointer<QListWidget> l(lista);
  const int row = lista->row(item);
  QTimer::singleShot(150, this, [this, l, row, antes] {
    if (l && row < l->count()) l->item(row)->setBackground(antes);
    Q_UNUSED(this);
  });
}

// Categories are refilled only when their count differs from the control's, so their items survive
// between clicks. Reasons are cleared and refilled on every call. Yellow marks come from matching
// the last chosen ids against the lists: if several entries share that id the last one wins, and
// with no match the list has no yellow item.
void TF_ControleParadaProducao::render() {
  const ParadaAberta& p = controle.parada();
  lblOperador->setText(p.operador);
  // Falls back to the raw station name when the station has no description.
  lblEstacao->setText(p.descricaoEstacaoTrabalho.isEmpty() ? p.estacaoTrabalho : p.descricaoEstacaoTrabalho);
  lblLinha->setText(p.descricaoLinhaProducao);
  lblParadoDesde->setText(p.dataHoraInicio.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
  if (Categorias->count() != int(controle.categorias().size())) {
    Categorias->clear();
    for (const ItemParada& c : controle.categorias()) Categorias->addItem(c.descricao);
  }
  Motivos->clear();
  for (const ItemParada& m : controle.motivos()) Motivos->addItem(m.descricao);
  int cat = -1, mot = -1;
  for (int i = 0; i < int(controle.categorias().size()); ++i)
    if (controle.categorias()[size_t(i)].id == controle.vUltimaCategoriaParadaSelecionada) cat = i;
  for (int i = 0; i < int(controle.motivos().size()); ++i)
    if (controle.motivos()[size_t(i)].id == controle.vUltimoMotivoParadaSelecioado) mot = i;
  marca(Categorias, cat);
  marca(Motivos, mot);
  // A categoriaAtual() outside the list, such as -1, leaves the current row as it was.
  if (controle.categoriaAtual() >= 0 && controle.categoriaAtual() < Categorias->count())
    Categorias->setCurrentRow(controle.categoriaAtual());
}

void TF_ControleParadaProducao::showEvent(QShowEvent* event) {
  TF_Single_Form5::showEvent(event);
  // Emptying the list makes render()'s count check refill the categories from the control, unless
  // the control has none. The clock then restarts from zero on every showing.
  Categorias->clear();
  render();
  lblCronometro->setText(QStringLiteral("00:00:00"));
  timerCronometro->start();
}

void TF_ControleParadaProducao::hideEvent(QHideEvent* event) {
  timerCronometro->stop();
  TF_Single_Form5::hideEvent(event);
}

void TF_ControleParadaProducao::done(int r) {
  // every way out (Voltar, Esc, the window's close box) asks for the reason
  bool pode = false;
  // pode starts false, so the dialog stays open, and exec() keeps waiting, unless fecha() runs and
  // returns true.
  guarded([&] { pode = controle.fecha(); });
  if (!pode) return;
  TF_Single_Form5::done(r);
}

}  // namespace kavro::ui
