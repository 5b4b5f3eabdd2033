/*
 * Builds the report screen and its preview dialog. TF_Print_Form5 shows the Visualiza, Imprime and
 * Sair buttons. The first two take the focus away and then call the callbacks that a derived
 * screen sets, through botao.executa. Preview creates a TF_Preview, runs it modally on a Relatorio
 * and deletes it afterward. TF_Preview has the report paint into its own printer through
 * QPrintPreviewWidget's paintRequested, and keeps the page box, the status line and the zoom box
 * in step with the widget's current page.
 */
#include "forms/ui/C_Print_Form5.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "forms/ErrorRouter.h"
#include "forms/ui/FormKeys.h"
#include "forms/ui/NumEdit.h"
#include "forms/ui/Relatorio.h"
#include "forms/ui/StationStyle.h"

namespace kavro::ui {

// ---------------------------------------------------------------- TF_Print_Form5

TF_Print_Form5::TF_Print_Form5(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Relatorio"));
  const Moldura m = montaMoldura(this);
  barra_ = m.barra;
  corpo_ = m.corpo;
  B_Visualiza = barra_->adicionaBotao(tr("&Visualiza"), tr("Exibir o relatório em vídeo"),
                                      QStyle::SP_FileDialogContentsView);
  B_Imprime = barra_->adicionaBotao(tr("&Imprime"), tr("Imprimir o relatório"), QStyle::SP_DialogSaveButton);
  B_Exportar = barra_->adicionaBotao(tr("E&xportar"), QString(), QStyle::SP_DriveFDIcon);
  B_Envia = barra_->adicionaBotao(tr("&Envia"), QString(), QStyle::SP_DriveNetIcon);
  B_Exportar->hide();
  B_Envia->hide();
  B_Sair = barra_->adicionaBotao(tr("&Sair"), tr("Fechar a janela"), QStyle::SP_DialogCloseButton);
  connect(B_Visualiza, &QToolButton::clicked, this, &TF_Print_Form5::clicaVisualiza);
  connect(B_Imprime, &QToolButton::clicked, this, &TF_Print_Form5::clicaImprime);
  connect(B_Sair, &QToolButton::clicked, this, &QDialog::close);
  preview_ = new KeyPreview(this);
  connect(preview_, &KeyPreview::keyPressed, this, [this](QKeyEvent* e, bool* handled) {
    guarded([&] { FormKeyPress(e, handled); });
  });
}

void TF_Print_Form5::clicaVisualiza() {
  // Clearing the focus first lets the focused control finish its exit handling before the report
  // runs.
  if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f)) f->clearFocus();
  // When the callback is not set it is skipped, so the button does nothing.
  guarded([this] { botao.executa([this] { if (EventoVisualizaFilho) EventoVisualizaFilho(); }); });
}

void TF_Print_Form5::clicaImprime() {
  if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f)) f->clearFocus();
  guarded([this] { botao.executa([this] { if (EventoImprimeFilho) EventoImprimeFilho(); }); });
}

void TF_Print_Form5::FormKeyPress(QKeyEvent* event, bool* handled) {
  if (event->key() == Qt::Key_Escape) {
    close();
    *handled = true;
    return;
  }
  *handled = enterAvanca(this, event, EnterRules{true, false});
}

void TF_Print_Form5::Preview(Relatorio& relatorio) {
  auto* preview = new TF_Preview(this);
  // Release deletes the preview when the function returns, also when Execute throws. With only its
  // parent, the preview would live until this screen is destroyed.
  struct Release {
    TF_Preview* p;
    ~Release() { delete p; }
  } release{preview};
  preview->Execute(relatorio);
}

// ---------------------------------------------------------------- TF_Preview

TF_Preview::TF_Preview(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Visualização"));
  aplicaFonteEstacao(this);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* barra = new BarraFerramentas(this, true);
  B_Sair = barra->adicionaBotao(tr("&Sair"), tr("Fechar"), QStyle::SP_DialogCloseButton);
  B_Imprime = barra->adicionaBotao(tr("&Imprime"), tr("Imprimir"), QStyle::SP_DialogSaveButton);
  barra->adicionaDivisor();
  B_Primeira = barra->adicionaBotao(tr("Primeira"), tr("Primeira página"), QStyle::SP_MediaSkipBackward);
  B_Anterior = barra->adicionaBotao(tr("Anterior"), tr("Página anterior"), QStyle::SP_MediaSeekBackward);
  Paginacao = new TNumEdit(barra);
  // Page numbers are whole numbers only.
  Paginacao->setDecimals(0);
  Paginacao->setToolTip(tr("Ir para a página ..."));
  Paginacao->setAccessibleName(tr("Paginação"));
  Paginacao->setFixedWidth(80);
  barra->adicionaWidget(Paginacao);
  B_Proxima = barra->adicionaBotao(tr("Próxima"), tr("Próxima página"), QStyle::SP_MediaSeekForward);
  B_Ultima = barra->adicionaBotao(tr("Última"), tr("Última página"), QStyle::SP_MediaSkipForward);
  barra->adicionaDivisor();
  Zoom = new QComboBox(barra);
  Zoom->setAccessibleName(QStringLiteral("Zoom"));
  // aplicaZoom handles the first three entries by index. The rest must stay percentages that end
  // in '%', because aplicaZoom strips that sign to get the factor.
  Zoom->addItems({tr("Largura da Página"), tr("Página Inteira"), tr("Tamanho Normal"),
                  QStringLiteral("10%"), QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"),
                  QStringLiteral("100%"), QStringLiteral("150%")});
  barra->adicionaWidget(Zoom);
  outer->addWidget(barra);

  // The widget previews into impressora, the same printer that imprime prints to.
  viewer = new QPrintPreviewWidget(&impressora, this);
  viewer->setViewMode(QPrintPreviewWidget::SinglePageView);
  outer->addWidget(viewer, 1);
  Status = new QLabel(this);
  Status->setContentsMargins(8, 2, 8, 2);
  outer->addWidget(Status);
  resize(1000, 720);

  // Each call makes a window action with a shortcut. QWidget::addAction is named in full because
  // the lambda's own name hides it.
  auto addAction = [this](const QString& text, const QKeySequence& keys, auto slot) {
    auto* a = new QAction(text, this);
    a->setShortcut(keys);
    connect(a, &QAction::triggered, this, slot);
    QWidget::addAction(a);
  };
  addAction(tr("&Sair"), QKeySequence(Qt::Key_Escape), [this] { close(); });
  addAction(tr("&Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] { guarded([this] { imprime(); }); });
  addAction(tr("Ir para página ..."), QKeySequence(Qt::CTRL | Qt::Key_G), [this] { Paginacao->setFocus(); });
  addAction(QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { Zoom->setFocus(); });

  connect(B_Sair, &QToolButton::clicked, this, &QDialog::close);
  connect(B_Imprime, &QToolButton::clicked, this, [this] { guarded([this] { imprime(); }); });
  connect(B_Primeira, &QToolButton::clicked, this, [this] { irParaPagina(1); });
  // irParaPagina clamps targets that fall out of range, such as page 0 before the first page.
  connect(B_Anterior, &QToolButton::clicked, this, [this] { irParaPagina(paginaAtual() - 1); });
  connect(B_Proxima, &QToolButton::clicked, this, [this] { irParaPagina(paginaAtual() + 1); });
  // All pages are produced first, so the count used for the last page is final.
  connect(B_Ultima, &QToolButton::clicked, this, [this] { produzTodas(); irParaPagina(totalPaginas()); });
  connect(Zoom, &QComboBox::activated, this, [this](int item) {
    aplicaZoom(item);
    Paginacao->setFocus();
  });
  connect(viewer, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) {
    // Nothing is painted until attach has set a report.
    if (relatorio_) guarded([&] { relatorio_->imprime(p); });
  });
  connect(viewer, &QPrintPreviewWidget::previewChanged, this, [this] {
    // while the operator types a page number the box is left alone
    if (!Paginacao->hasFocus()) atualizaStatus();
  });
  Paginacao->installEventFilter(this);
}

QGraphicsView* TF_Preview::vista() const { return viewer->findChild<QGraphicsView*>(); }

// Points the preview at a report and repaints it. Executed is reset, so the next page move
// repaints once more before the count is trusted, and the zoom goes back to page width.
void TF_Preview::attach(Relatorio& relatorio) {
  relatorio_ = &relatorio;
  Executed = false;
  viewer->updatePreview();
  Zoom->setCurrentIndex(0);
  aplicaZoom(0);
  atualizaStatus();
}

void TF_Preview::Execute(Relatorio& relatorio) {
  attach(relatorio);
  exec();
}

int TF_Preview::paginaAtual() const { return viewer->currentPage(); }
int TF_Preview::totalPaginas() const { return viewer->pageCount(); }

void TF_Preview::produzTodas() {
  // the preview lays out every page when it paints; the count is final then
  if (!Executed) {
    viewer->updatePreview();
    Executed = true;
  }
}

void TF_Preview::irParaPagina(int pagina) {
  produzTodas();
  // The target is clamped to the range 1 to the page count, with an upper limit of at least 1.
  // With 5 pages, 7 becomes 5 and 0 becomes 1; with no pages, any target becomes 1.
  viewer->setCurrentPage(qBound(1, pagina, qMax(1, totalPaginas())));
  atualizaStatus();
}

void TF_Preview::atualizaStatus() {
  // The box and the status both read the widget's page, so after a clamped move they show the page
  // actually reached.
  Paginacao->setValue(paginaAtual());
  Status->setText(tr("Página %1 de %2").arg(paginaAtual()).arg(totalPaginas()));
}

void TF_Preview::aplicaZoom(int item) {
  switch (item) {
    case 0: viewer->fitToWidth(); break;
    case 1: viewer->fitInView(); break;
    case 2: viewer->setZoomMode(QPrintPreviewWidget::CustomZoom); viewer->setZoomFactor(1.0); break;
    default: {
      // For example, '150%' loses its last character, parses as 150 and gives a factor of 1.5.
      const double pct = Zoom->itemText(item).chopped(1).toDouble();
      viewer->setZoomMode(QPrintPreviewWidget::CustomZoom);
      viewer->setZoomFactor(pct / 100.0);
    }
  }
}

void TF_Preview::imprime() {
  if (relatorio_) relatorio_->imprime(&impressora);
}

void TF_Preview::rola(int passos) {
  if (QGraphicsView* v = vista()) {
    QScrollBar* bar = v->verticalScrollBar();
    // A step is the scroll bar's single step, so rola(10) moves ten of them.
    bar->setValue(bar->value() + passos * bar->singleStep());
  }
}

bool TF_Preview::eventFilter(QObject* watched, QEvent* event) {
  if (watched != Paginacao) return QDialog::eventFilter(watched, event);
  // Entering the box makes the page count final before a number is typed, and leaving it goes to
  // the typed page.
  if (event->type() == QEvent::FocusIn) {
    produzTodas();
  } else if (event->type() == QEvent::FocusOut) {
    irParaPagina(static_cast<int>(Paginacao->Value()));
  } else if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    QGraphicsView* v = vista();
    QScrollBar* bar = v ? v->verticalScrollBar() : nullptr;
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        irParaPagina(static_cast<int>(Paginacao->Value()));
        Paginacao->selectAll();
        return true;
      case Qt::Key_PageUp:
        // Page Up scrolls within the page while it can. At the top it goes to the previous page
        // and shows its bottom, so paging reads as one continuous document.
        if (bar && bar->value() > bar->minimum()) {
          rola(-10);
        } else if (paginaAtual() > 1) {
          irParaPagina(paginaAtual() - 1);
          if (bar) bar->setValue(bar->maximum());
        }
        return true;
      case Qt::Key_PageDown:
        // Page Down works the other way: at the bottom of a page it goes to the next page and
        // shows its top.
        if (bar && bar->value() < bar->maximum()) {
          rola(10);
        } else if (paginaAtual() < totalPaginas()) {
          irParaPagina(paginaAtual() + 1);
          if (bar) bar->setValue(bar->minimum());
        }
        return true;
      case Qt::Key_Home:
        // With Ctrl, Home and End change page; without Ctrl they only scroll to the top or bottom
        // of the current page.
        if (ctrl) irParaPagina(1);
        else if (bar) bar->setValue(bar->minimum());
        return true;
      case Qt::Key_End:
        if (ctrl) irParaPagina(totalPaginas());
        else if (bar) bar->setValue(bar->maximum());
        return true;
      // The arrow keys scroll one step and are consumed. Other keys fall through to the page box
      // for typing.
      case Qt::Key_Up: rola(-1); return true;
      case Qt::Key_Down: rola(1); return true;
      default: break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace kavro::ui
