#pragma once
// The numeric box operators type weights, tares and counts in. Everything it
// decides (how its text reads as a number, how it shows a value, which keys
// it takes and what they do to the text) lives here, away from the widget,
// so it can be checked key by key without a screen.
//
// The box keeps its value as text. Reading it is forgiving on purpose: an
// operator's paste or a stray letter reads as a number rather than failing.
#include <QChar>
#include <QString>

namespace kavro {

class NumEditLogic {
 public:
  // The control characters the box sees for the editing keys it allows
  // besides digits, the separator and the minus.
  static constexpr char16_t kBackspace = 0x08;
  static constexpr char16_t kCopy = 0x03;   // Ctrl+C
  static constexpr char16_t kPaste = 0x16;  // Ctrl+V
  static constexpr char16_t kCut = 0x18;    // Ctrl+X

  // What the box holds while a key is decided. selStart is where the
  // selection begins, or the caret when nothing is selected.
  struct State {
    QString text;
    int selStart = 0;
    int selLength = 0;
  };

  enum class KeyResult {
    Accepted,  // type `key` (which may differ from the key pressed) into the new state
    Consumed,  // the key did its work on the state; type nothing
    Refused,   // beep and drop the key; the state is untouched
  };

  struct KeyOutcome {
    KeyResult result = KeyResult::Refused;
    QChar key;
  };

  // The plant writes 1.234,5: comma for decimals, point for thousands.
  explicit NumEditLogic(QChar decimalSeparator = u',', QChar thousandsSeparator = u'.');

  QChar decimalSeparator() const { return decimal_; }
  QChar thousandsSeparator() const { return thousands_; }

  // The number a text reads as: its digits and its first decimal separator,
  // negative when it begins with a minus; anything else is ignored, so an
  // empty or unreadable text reads 0.
  double parse(const QString& text) const;

  // The value as the box edits it: fixed places, no thousands separators.
  QString fixed(double value, int decimals) const;

  // The value as the box shows it when the operator is elsewhere.
  QString display(double value, int decimals, bool showSeparator) const;

  // Decides what a typed character does. On Accepted or Consumed `state` is
  // what the box must hold before the key is typed; on Refused it is left
  // as it was.
  KeyOutcome filterKey(State& state, QChar key, int decimals) const;

  // filterKey, then types an accepted key the way a line edit would:
  // replaces the selection, or for Backspace removes it or the character
  // before the caret. The clipboard keys change nothing here.
  KeyOutcome press(State& state, QChar key, int decimals) const;

  // Leaving the box is allowed inside the bounds, or anywhere when both
  // bounds are 0 (no range set).
  static bool withinRange(double value, double minValue, double maxValue);

 private:
  QChar decimal_;
  QChar thousands_;
};

}  // namespace kavro
