/*
 * A filter dialog with OK and Cancel buttons. Both buttons first take the focus away from the
 * field that has it, so that field's exit handling runs. OK then accepts the dialog and Cancel
 * rejects it. Only Return and Enter are handled from the keyboard: they move the focus on through
 * enterAvanca.
 */
#include "forms/ui/C_Filter5.h"

#include <QApplication>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "forms/ErrorRouter.h"
#include "forms/ui/FormKeys.h"
#include "forms/ui/StationStyle.h"

namespace kavro::ui {

TFilter5::TFilter5(QWidget* parent) : QDialog(parent) {
  const Moldura m = montaMoldura(this, true, QMargins(16, 12, 16, 16));
  barra_ = m.barra;
  corpo_ = m.corpo;
  SpeedButton2 = barra_->adicionaBotao(tr("&OK"), QString(), QStyle::SP_DialogApplyButton);
  SpeedButton1 = barra_->adicionaBotao(tr("&Cancela"), QString(), QStyle::SP_DialogCancelButton);
  connect(SpeedButton2, &QToolButton::clicked, this, [this] { guarded([this] { SpeedButton2Click(); }); });
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { guarded([this] { SpeedButton1Click(); }); });
  preview_ = new KeyPreview(this);
  connect(preview_, &KeyPreview::keyPressed, this, [this](QKeyEvent* e, bool* handled) {
    guarded([&] { FormKeyPress(e, handled); });
  });
}

void TFilter5::tiraFoco() {
  // clearFocus triggers the focused field's focus-out handling before the dialog closes.
  if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f)) f->clearFocus();
}

void TFilter5::SpeedButton2Click() {
  tiraFoco();
  accept();
}

void TFilter5::SpeedButton1Click() {
  tiraFoco();
  reject();
}

void TFilter5::FormKeyPress(QKeyEvent* event, bool* handled) {
  // Every other key leaves handled untouched, so it reaches the focused control.
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return;
  // a failure while moving the focus is of no interest to the operator
  try {
    *handled = enterAvanca(this, event, EnterRules{false, false});
  } catch (...) {
    *handled = true;
  }
}

}  // namespace kavro::ui
