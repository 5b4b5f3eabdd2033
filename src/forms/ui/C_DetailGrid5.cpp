/*
 * A record-editing dialog template. Buttons, menu actions and the key preview all run their work
 * inside guarded. NovoRegistro and AlteraRegistro point logic at the table, read its permissions,
 * open the dialog modally and cancel any insert or edit still pending once it closes. On show,
 * FormActivate may lock the screen read-only, saving each control's state in SavedObjects and
 * parking OnShow in SavedOnShow; restauraObjetos puts them back. Closing goes through
 * logic.podeFechar, which can keep the dialog open.
 */
#include "forms/ui/C_DetailGrid5.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "database/U_Datamodule_Library.h"
#include "forms/CachedDataSet.h"
#include "forms/ErrorRouter.h"
#include "forms/ui/FormKeys.h"
#include "forms/ui/StationStyle.h"

namespace kavro::ui {

TF_DetailGrid5::TF_DetailGrid5(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("<Inserir um Título>"));
  const Moldura m = montaMoldura(this);
  barra_ = m.barra;
  corpo_ = m.corpo;
  B_Novo = barra_->adicionaBotao(tr("&Novo"), tr("Gravar e inserir um registro"), QStyle::SP_FileIcon);
  B_Grava = barra_->adicionaBotao(tr("&Grava"), tr("Gravar e fechar a tela"), QStyle::SP_DialogSaveButton);
  B_Sair = barra_->adicionaBotao(tr("&Sair"), tr("Fechar a janela"), QStyle::SP_DialogCloseButton);

  setContextMenuPolicy(Qt::ActionsContextMenu);
  MI_Novo = new QAction(tr("&Novo"), this);
  MI_Novo->setShortcut(QKeySequence(Qt::Key_Insert));
  MI_Grava = new QAction(tr("&Grava"), this);
  MI_Grava->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  MI_Sair = new QAction(tr("&Sair"), this);
  MI_Sair->setShortcut(QKeySequence(Qt::Key_Escape));
  addActions({MI_Novo, MI_Grava, MI_Sair});
  GridMenu = new QMenu(this);
  GridMenu->addAction(tr("&Adiciona"))->setShortcut(QKeySequence(Qt::Key_Insert));
  GridMenu->addAction(tr("&Modifica"))->setShortcut(QKeySequence(Qt::Key_Return));
  GridMenu->addAction(tr("&Exclui"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));

  // Button and shortcut share one handler, so both paths behave the same inside guarded.
  auto novo = [this] { guarded([this] { B_NovoClick(); }); };
  auto grava = [this] { guarded([this] { B_GravaClick(); }); };
  connect(B_Novo, &QToolButton::clicked, this, novo);
  connect(MI_Novo, &QAction::triggered, this, novo);
  connect(B_Grava, &QToolButton::clicked, this, grava);
  connect(MI_Grava, &QAction::triggered, this, grava);
  connect(B_Sair, &QToolButton::clicked, this, &QDialog::close);
  connect(MI_Sair, &QAction::triggered, this, &QDialog::close);

  preview_ = new KeyPreview(this);
  connect(preview_, &KeyPreview::keyPressed, this, [this](QKeyEvent* e, bool* handled) {
    guarded([&] { FormKeyPress(e, handled); });
  });
}

void TF_DetailGrid5::FormCreate() {
  // No-op defaults for the logic's commit and cancel callbacks.
  logic.OnCommit = [](bool) {};
  logic.OnCancel = [] {};
  // The derived screen calls this after building its controls. Whatever has focus then becomes the
  // starting field; otherwise it is the next widget in the focus chain.
  FirstTabField = QApplication::focusWidget();
  if (!FirstTabField || !isAncestorOf(FirstTabField)) FirstTabField = nextInFocusChain();
}

void TF_DetailGrid5::FormKeyPress(QKeyEvent* event, bool* handled) {
  // Escape closes the dialog, which goes through closeEvent and its save question. Every other key
  // is handed to enterAvanca.
  if (event->key() == Qt::Key_Escape) {
    close();
    *handled = true;
    return;
  }
  *handled = enterAvanca(this, event, EnterRules{true, false});
}

void TF_DetailGrid5::ExecutaOnExit() {
  QWidget* focus = QApplication::focusWidget();
  if (!focus || !isAncestorOf(focus)) return;
  // Leaving and then re-entering the focused field forces its exit handler to run before a save.
  // Focus only comes back if the field is still enabled and visible.
  focus->clearFocus();  // its exit handler validates and completes the input
  if (focus->isEnabled() && focus->isVisible()) focus->setFocus();
}

void TF_DetailGrid5::B_NovoClick() {
  ExecutaOnExit();
  logic.Grava();  // a failed save stops here: no new record
  logic.Novo();
  // The screen re-initialises its fields for the fresh record.
  if (OnShow) OnShow();
}

void TF_DetailGrid5::B_GravaClick() {
  ExecutaOnExit();
  logic.Grava();
  // close() runs closeEvent, which asks logic.podeFechar before the dialog really closes.
  close();
}

void TF_DetailGrid5::restauraObjetos() {
  for (const TSavedObject& s : SavedObjects) {
    // A QPointer that has gone null means the object was destroyed since it was saved; it is
    // skipped.
    if (!s.SavedObject) continue;
    if (auto* view = qobject_cast<QAbstractItemView*>(s.SavedObject.data())) {
      // Views go back to AllEditTriggers, or to NoEditTriggers if they were read-only when saved.
      view->setEditTriggers(s.ReadOnly ? QAbstractItemView::NoEditTriggers : QAbstractItemView::AllEditTriggers);
    } else if (auto* w = qobject_cast<QWidget*>(s.SavedObject.data())) {
      w->setEnabled(s.Enabled);
    } else if (auto* a = qobject_cast<QAction*>(s.SavedObject.data())) {
      a->setEnabled(s.Enabled);
    }
  }
  // Brings back the show handler that FormActivate cleared.
  if (SavedOnShow) OnShow = SavedOnShow;
  SavedObjects.clear();
}

void TF_DetailGrid5::NovoRegistro(CachedDataSet* table) {
  logic.MainTable = table;
  logic.lePermissoes(table->database());
  // Undoes any lock left by an earlier read-only opening. Clearing SaveObjectsNow keeps showEvent
  // from locking a new record.
  restauraObjetos();
  logic.SaveObjectsNow = false;
  logic.Novo();
  exec();
  // Whatever the way out, an unsaved insert or edit is cancelled once the modal loop ends.
  if (table->state() == DataSetState::Insert || table->state() == DataSetState::Edit) table->cancel();
}

void TF_DetailGrid5::AlteraRegistro(CachedDataSet* table) {
  logic.MainTable = table;
  logic.lePermissoes(table->database());
  // OnShow may have been cleared by a previous read-only opening.
  if (!OnShow && SavedOnShow) OnShow = SavedOnShow;
  // The screen opens read-only when the logic's NO_Update is set.
  logic.SaveObjectsNow = logic.NO_Update;
  logic.Altera();
  exec();
  if (table->state() == DataSetState::Insert || table->state() == DataSetState::Edit) table->cancel();
}

int TF_DetailGrid5::ExcluiRegistro(CachedDataSet* table, bool pergunta, int retorno) {
  return logic.ExcluiRegistro(table, pergunta, retorno);
}

void TF_DetailGrid5::ConsultaRegistro(CachedDataSet* table) {
  logic.MainTable = table;
  // The four enable states are saved so that viewing only disables saving and inserting for this
  // one exec.
  const bool novo = B_Novo->isEnabled(), grava = B_Grava->isEnabled();
  const bool miNovo = MI_Novo->isEnabled(), miGrava = MI_Grava->isEnabled();
  B_Novo->setEnabled(false);
  B_Grava->setEnabled(false);
  MI_Novo->setEnabled(false);
  MI_Grava->setEnabled(false);
  exec();
  B_Novo->setEnabled(novo);
  B_Grava->setEnabled(grava);
  MI_Novo->setEnabled(miNovo);
  MI_Grava->setEnabled(miGrava);
}

void TF_DetailGrid5::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  guarded([this] {
    // Order matters: FormActivate may clear OnShow before it would run, and focus is set before
    // the screen's handler.
    FormActivate();
    if (FirstTabField && FirstTabField->isEnabled() && FirstTabField->isVisible()) FirstTabField->setFocus();
    if (OnShow) OnShow();
  });
}

void TF_DetailGrid5::FormActivate() {
  // Runs at most once per opening, because SaveObjectsNow is reset at the end.
  if (!logic.SaveObjectsNow) return;
  // the user may look but not change: everything but "&Sair" goes quiet
  SavedOnShow = OnShow;
  OnShow = nullptr;
  for (QToolButton* b : findChildren<QToolButton*>()) {
    if (b == B_Sair) continue;
    SavedObjects.push_back({b, QString::fromLatin1(b->metaObject()->className()), b->isEnabled(), false});
    b->setEnabled(false);
  }
  for (QAction* a : findChildren<QAction*>()) {
    if (a == MI_Sair) continue;
    SavedObjects.push_back({a, QStringLiteral("QAction"), a->isEnabled(), false});
    a->setEnabled(false);
  }
  for (QAbstractItemView* v : findChildren<QAbstractItemView*>()) {
    // For views, Enabled is always true; ReadOnly records whether the view was already without
    // edit triggers.
    SavedObjects.push_back({v, QString::fromLatin1(v->metaObject()->className()), true,
                            v->editTriggers() == QAbstractItemView::NoEditTriggers});
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
  }
  logic.SaveObjectsNow = false;
}

void TF_DetailGrid5::closeEvent(QCloseEvent* event) {
  // a save that fails on the way out keeps the screen open
  bool close = false;
  // If podeFechar throws, guarded catches it and close stays false, so the dialog remains open.
  guarded([&] { close = logic.podeFechar([this] { ExecutaOnExit(); }); });
  if (close) {
    QDialog::closeEvent(event);
  } else {
    event->ignore();
  }
}

}  // namespace kavro::ui
