/*
 * Builds the template screens as a chain of classes. The global form lays out the toolbar band and
 * the body through montaMoldura. The single form adds the Sair button, an Esc action and a key
 * preview that sends each key to FormKeyPress. The consult form adds the search, details and print
 * buttons and a hidden chart button. Derived screens override FormKeyPress and B_LocalizaClick,
 * and CliqueTitulo reorders a query under a wait cursor.
 */
#include "forms/ui/C_Form5.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "database/U_Datamodule_Library.h"
#include "forms/ErrorRouter.h"
#include "forms/FormTemplates.h"
#include "forms/ui/FormKeys.h"
#include "forms/ui/StationStyle.h"

namespace kavro::ui {

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("<Inserir um Título>"));
  const Moldura m = montaMoldura(this);
  barra_ = m.barra;
  corpo_ = m.corpo;
}

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent) {
  B_Sair = barra()->adicionaBotao(tr("&Sair"), tr("Fechar a tela"), QStyle::SP_DialogCloseButton);
  connect(B_Sair, &QToolButton::clicked, this, &QDialog::close);
  setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* sair = new QAction(tr("&Sair"), this);
  sair->setShortcut(QKeySequence(Qt::Key_Escape));
  connect(sair, &QAction::triggered, this, &QDialog::close);
  addAction(sair);
  preview_ = new KeyPreview(this);
  // FormKeyPress runs inside guarded, so an exception thrown by a derived override is handled
  // there and does not leave the key handler.
  connect(preview_, &KeyPreview::keyPressed, this, [this](QKeyEvent* e, bool* handled) {
    guarded([&] { FormKeyPress(e, handled); });
  });
  // the screen paints before the derived screen's creation work
  QCoreApplication::processEvents();
}

void TF_Single_Form5::FormKeyPress(QKeyEvent* event, bool* handled) {
  if (event->key() == Qt::Key_Escape) {
    close();
    *handled = true;
    return;
  }
  *handled = enterAvanca(this, event, EnterRules{true, true});
}

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent) : TF_Single_Form5(parent) {
  B_Sair->setToolTip(tr("Fechar a janela"));
  barra()->adicionaDivisor();
  B_Localiza = barra()->adicionaBotao(tr("&Localizar"), tr("Localiza um registro"),
                                      QStyle::SP_FileDialogContentsView);
  B_Detalhes = barra()->adicionaBotao(tr("&Detalhes"), tr("Exibir detalhes do item selecionado"),
                                      QStyle::SP_FileDialogDetailedView);
  B_Imprime = barra()->adicionaBotao(tr("&Imprime"), tr("Imprimir os dados da consulta"),
                                     QStyle::SP_DialogSaveButton);
  B_Grafico = barra()->adicionaBotao(tr("&Gráfico"), QString(), QStyle::SP_ComputerIcon);
  B_Grafico->hide();
  connect(B_Localiza, &QToolButton::clicked, this, [this] { guarded([this] { B_LocalizaClick(); }); });
}

void TF_Consult_Form5::B_LocalizaClick() {
  if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f)) f->clearFocus();
}

void TF_Consult_Form5::CliqueTitulo(TQuery& query, const QString& campo) {
  // Restore's destructor restores the cursor, so the cursor also comes back when
  // aplicaOrdemCliqueTitulo or open throws.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  struct Restore {
    ~Restore() { QApplication::restoreOverrideCursor(); }
  } restore;
  // The statement text is changed in place, and the new order takes effect only when open runs.
  aplicaOrdemCliqueTitulo(query.SQL, campo);
  query.open();
}

}  // namespace kavro::ui
