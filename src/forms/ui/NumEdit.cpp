#include "forms/ui/NumEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

#include "forms/Dialogs.h"

namespace kavro::ui {

namespace {

std::function<void()>& beepHook() {
  static std::function<void()> hook;
  return hook;
}

using Logic = NumEditLogic;

// The character a key press stands for in the box's filter, or a null
// character for keys the filter does not see (caret movement, Delete,
// Enter, Esc, Tab, function keys), which keep their line-edit meaning.
QChar filteredChar(const QKeyEvent* e) {
  const Qt::KeyboardModifiers mods = e->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
  const int key = e->key();
  if (key == Qt::Key_Backspace) return (mods & Qt::ControlModifier) ? QChar(0x7F) : QChar(Logic::kBackspace);
  // Ctrl with a letter arrives as its control character, so only the
  // clipboard ones get through the filter.
  if (mods == Qt::ControlModifier && key >= Qt::Key_A && key <= Qt::Key_Z) return QChar(char16_t(key - Qt::Key_A + 1));
  if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return {};
  const QString text = e->text();
  if (text.isEmpty() || !text.at(0).isPrint()) return {};
  return text.at(0);
}

}  // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent) {
  QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setValue(0);
}

void TNumEdit::setBeepHook(std::function<void()> hook) { beepHook() = std::move(hook); }

void TNumEdit::beep() {
  if (beepHook())
    beepHook()();
  else if (dialogServiceInstalled())
    dialogs().beep();
  else
    QApplication::beep();
}

double TNumEdit::Value() const { return logic_.parse(text()); }

void TNumEdit::setValue(double value) {
  setText(logic_.fixed(value, decimals_));
  if (hasFocus()) selectAll();
  update();
}

void TNumEdit::setDecimals(int decimals) {
  const double value = Value();
  decimals_ = qMax(0, decimals);
  setValue(value);
}

void TNumEdit::setAlignment(Qt::Alignment alignment) {
  QLineEdit::setAlignment(alignment);
  if (hasFocus()) selectAll();
  update();
}

void TNumEdit::setShowSeparator(bool show) {
  showSeparator_ = show;
  update();
}

void TNumEdit::setSeparadores(QChar decimal, QChar milhar) {
  const double v = Value();
  logic_ = NumEditLogic(decimal, milhar);
  setValue(v);
}

QString TNumEdit::displayText() const { return logic_.display(Value(), decimals_, showSeparator_); }

NumEditLogic::State TNumEdit::state() const {
  NumEditLogic::State s;
  s.text = text();
  s.selStart = hasSelectedText() ? selectionStart() : cursorPosition();
  s.selLength = hasSelectedText() ? selectionLength() : 0;
  return s;
}

void TNumEdit::applyState(const NumEditLogic::State& s) {
  const NumEditLogic::State now = state();
  if (s.text == now.text && s.selStart == now.selStart && s.selLength == now.selLength) return;
  if (s.text != now.text) setText(s.text);
  if (s.selLength > 0)
    setSelection(s.selStart, s.selLength);
  else
    setCursorPosition(s.selStart);
}

void TNumEdit::keyPressEvent(QKeyEvent* event) {
  // Alt or Meta with a character is a menu or window key, never typing.
  const QString text = event->text();
  if ((event->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) && !text.isEmpty() && text.at(0).isPrint()) {
    event->ignore();
    return;
  }
  const QChar pressed = filteredChar(event);
  if (pressed.isNull() || isReadOnly()) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  NumEditLogic::State s = state();
  const NumEditLogic::KeyOutcome outcome = logic_.filterKey(s, pressed, decimals_);
  event->accept();
  if (outcome.result == NumEditLogic::KeyResult::Refused) {
    beep();
    return;
  }
  applyState(s);
  if (outcome.result == NumEditLogic::KeyResult::Consumed) return;
  const QChar key = outcome.key;
  if (key == QChar(Logic::kBackspace) || key == QChar(Logic::kCopy) || key == QChar(Logic::kPaste) ||
      key == QChar(Logic::kCut)) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  // Typed as the line edit types text, with the full stop already turned
  // into the plant's separator.
  QKeyEvent typed(QEvent::KeyPress, event->key(), event->modifiers(), QString(key), event->isAutoRepeat());
  QLineEdit::keyPressEvent(&typed);
}

void TNumEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (!entered_) {
    entered_ = true;
    // The operator edits the plain number: no thousands separators, all of
    // it selected so the first key replaces it.
    const QString plain = logic_.fixed(Value(), decimals_);
    if (plain != text()) setText(plain);
    selectAll();
    selectAfterClick_ = event->reason() == Qt::MouseFocusReason;
  }
  update();
}

void TNumEdit::focusOutEvent(QFocusEvent* event) {
  // Another window or a popup taking the focus is not leaving the box; nor
  // is a focus-out without a focus-in, which a box gets when another box
  // hands the focus back to itself.
  const Qt::FocusReason reason = event->reason();
  const bool leaving = entered_ && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
  // A box being disabled or hidden cannot keep the focus.
  const bool keep = leaving && isEnabled() && isVisible() && !NumEditLogic::withinRange(Value(), minValue_, maxValue_);
  {
    // Kept in the box, the operator never left it: no editingFinished for
    // a value out of range.
    const QSignalBlocker quiet(keep ? this : nullptr);
    QLineEdit::focusOutEvent(event);
  }
  selectAfterClick_ = false;
  update();
  if (leaving) entered_ = false;
  if (!keep) return;
  // Take the focus back before anyone is told, so a message shown by the
  // handler returns the operator here and the control that was about to
  // get the focus never does.
  setFocus(Qt::OtherFocusReason);
  rangeAllowsLeaving();
}

bool TNumEdit::focusNextPrevChild(bool next) {
  // Tab and Backtab: refuse to move at all rather than move and come back.
  if (hasFocus() && !rangeAllowsLeaving()) return true;
  return QLineEdit::focusNextPrevChild(next);
}

bool TNumEdit::rangeAllowsLeaving() {
  if (NumEditLogic::withinRange(Value(), minValue_, maxValue_)) return true;
  const bool handled = bool(OnOutOfRange) || isSignalConnected(QMetaMethod::fromSignal(&TNumEdit::outOfRange));
  QPointer<TNumEdit> self(this);
  if (OnOutOfRange) OnOutOfRange(this);
  if (!self) return false;
  emit outOfRange();
  if (!self) return false;
  if (!handled) beep();
  selectAll();
  return false;
}

void TNumEdit::mousePressEvent(QMouseEvent* event) {
  QLineEdit::mousePressEvent(event);
  if (selectAfterClick_) selectAll();
}

void TNumEdit::mouseReleaseEvent(QMouseEvent* event) {
  QLineEdit::mouseReleaseEvent(event);
  if (selectAfterClick_) selectAll();
  selectAfterClick_ = false;
}

void TNumEdit::paintEvent(QPaintEvent* event) {
  if (hasFocus()) {
    QLineEdit::paintEvent(event);
    return;
  }
  // Unfocused the box shows the formatted value, not the text it edits,
  // placed where the line edit itself would put that text, so nothing
  // shifts when the operator comes back.
  QPainter painter(this);
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
  QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
  r = r.marginsRemoved(textMargins());
  painter.setClipRect(r);

  // The line edit's own inner margins and its rule for placing a line that
  // fits, with room kept for the caret.
  constexpr int kHorizontalMargin = 2;
  constexpr int kVerticalMargin = 1;
  const QFontMetrics fm = fontMetrics();
  const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), Alignment());
  int top = r.y() + (r.height() - fm.height() + 1) / 2;
  if (align & Qt::AlignTop) top = r.y() + kVerticalMargin;
  if (align & Qt::AlignBottom) top = r.y() + r.height() - fm.height() - kVerticalMargin;
  const QRect line(r.x() + kHorizontalMargin, top, r.width() - 2 * kHorizontalMargin, fm.height());

  QTextLayout layout(displayText(), font());
  QTextOption option = layout.textOption();
  option.setTextDirection(layoutDirection());
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout.setTextOption(option);
  layout.beginLayout();
  const QTextLine textLine = layout.createLine();
  layout.endLayout();
  const int used = qRound(textLine.naturalTextWidth()) + 1;
  // A number too wide for the box overflows on the side away from its
  // alignment: right aligned, the decimals stay in sight.
  int scroll = 0;
  if (align & Qt::AlignRight)
    scroll = used - line.width() + 1;
  else if (align & Qt::AlignHCenter)
    scroll = (used - line.width()) / 2;

  painter.setPen(isEnabled() ? palette().color(QPalette::Text) : palette().color(QPalette::Disabled, QPalette::Text));
  layout.draw(&painter, QPoint(line.x() - scroll, line.y() - (qRound(textLine.ascent()) - fm.ascent())));
}

}  // namespace kavro::ui
