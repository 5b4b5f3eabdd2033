/*
 * Makes Enter move the operator forward on a screen and lets a screen see keys before its controls
 * do. enterAvanca takes only a plain Return or Enter (keypad flag allowed) whose focus widget lies
 * inside the form. In an item view it moves the current cell one visible column on, in the same
 * row. Otherwise it moves the focus to the next enabled, visible control in tab order that takes
 * Tab focus. KeyPreview filters application-wide events, passes key presses of the form's focused
 * widget to keyPressed, and swallows those a handler marks handled.
 */
#include "forms/ui/FormKeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

namespace kavro::ui {

namespace {

// Walks up from w to the first item view. inEditor is true when w is a widget inside the view
// other than the view and its viewport, such as a line edit opened as a cell editor.
QAbstractItemView* gridOf(QWidget* w, bool* inEditor) {
  *inEditor = false;
  for (QWidget* p = w; p; p = p->parentWidget()) {
    if (auto* view = qobject_cast<QAbstractItemView*>(p)) {
      *inEditor = p != w && w != view->viewport();
      return view;
    }
  }
  return nullptr;
}

}  // namespace

bool enterAvanca(QWidget* form, QKeyEvent* event, const EnterRules& rules) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
  // Shift+Enter, Ctrl+Enter and other combinations stay with the control.
  if (event->modifiers() & ~(Qt::KeypadModifier)) return false;
  QWidget* focus = QApplication::focusWidget();
  if (!focus || !form->isAncestorOf(focus)) return false;
  bool inEditor = false;
  QAbstractItemView* grid = gridOf(focus, &inEditor);
  if (grid && inEditor && rules.gridEditorKeepsEnter) return false;
  if (grid && !inEditor) {
    QAbstractItemModel* model = grid->model();
    // A grid with no model or no columns still uses the key, but nothing moves.
    if (!model || model->columnCount() == 0) return true;
    QModelIndex cur = grid->currentIndex();
    // With no current cell, row 0 and column -1 are used, so the first step lands on column 0.
    const int row = cur.isValid() ? cur.row() : 0;
    const int columns = model->columnCount();
    int col = cur.isValid() ? cur.column() : -1;
    // the next visible column, wrapping from the last to the first
    for (int tries = 0; tries < columns; ++tries) {
      // Example: 4 columns, current column 3 and column 0 hidden: 3 becomes 0, which is skipped,
      // then 1.
      col = (col + 1) % columns;
      // Item views other than table views have no hidden columns, so their first step is kept.
      auto* table = qobject_cast<QTableView*>(grid);
      if (!table || !table->isColumnHidden(col)) break;
    }
    grid->setCurrentIndex(model->index(row, col));
    return true;
  }
  if (rules.memoKeepsEnter && (qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QTextEdit*>(focus))) return false;
  // the next control in tab order that can take the focus, as Tab would
  for (QWidget* next = focus->nextInFocusChain(); next && next != focus; next = next->nextInFocusChain()) {
    if (!form->isAncestorOf(next) || !next->isEnabled() || !next->isVisible()) continue;
    // Widgets that refuse Tab focus or hand their focus to a proxy are passed over, as Tab passes
    // them over.
    if (!(next->focusPolicy() & Qt::TabFocus) || next->focusProxy()) continue;
    next->setFocus(Qt::TabFocusReason);
    break;
  }
  // The key counts as used even when no later control could take the focus.
  return true;
}

// Watching the whole application catches key events before any control of the form receives them;
// the form as QObject parent deletes the preview, and so removes the filter, with the form.
KeyPreview::KeyPreview(QWidget* form) : QObject(form), form_(form) { qApp->installEventFilter(this); }
KeyPreview::~KeyPreview() { qApp->removeEventFilter(this); }

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  auto* w = qobject_cast<QWidget*>(watched);
  // Keys for other windows, or for this form while it is hidden, pass untouched.
  if (!w || (w != form_ && !form_->isAncestorOf(w)) || !form_->isVisible()) return false;
  // Only the widget that would receive the key, not every parent it is
  // propagated to.
  if (w != QApplication::focusWidget() && !(w == form_ && !QApplication::focusWidget())) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  bool handled = false;
  if (event->type() == QEvent::ShortcutOverride) {
    // Enter and Esc reach the screen as key presses, never as shortcuts
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape) event->accept();
    // Returning false lets the event go on to its widget.
    return false;
  }
  emit keyPressed(key, &handled);
  // True stops the key here, so the focused control never sees it.
  return handled;
}

}  // namespace kavro::ui
