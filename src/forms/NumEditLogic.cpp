#include "forms/NumEditLogic.h"

#include <cmath>

namespace kavro {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool hasNonZeroDigit(const QString& s) {
  for (QChar c : s)
    if (c >= u'1' && c <= u'9') return true;
  return false;
}

}  // namespace

NumEditLogic::NumEditLogic(QChar decimalSeparator, QChar thousandsSeparator)
    : decimal_(decimalSeparator), thousands_(thousandsSeparator) {}

double NumEditLogic::parse(const QString& text) const {
  // Start from "0" so that a text of only a separator, or of nothing
  // readable at all, still converts.
  QString digits = QStringLiteral("0");
  bool separatorSeen = false;
  for (QChar c : text) {
    if (isDigit(c)) {
      digits += c;
    } else if (c == decimal_ && !separatorSeen) {
      digits += u'.';
      separatorSeen = true;
    }
  }
  if (digits.endsWith(u'.')) digits += u'0';
  double value = digits.toDouble();
  if (!std::isfinite(value)) value = 0;  // a paste of hundreds of digits
  if (digits != QStringLiteral("0") && text.startsWith(u'-')) value = -value;
  return value;
}

QString NumEditLogic::fixed(double value, int decimals) const {
  if (!std::isfinite(value)) value = 0;
  if (decimals < 0) decimals = 0;
  QString s = QString::number(value, 'f', decimals);
  // A tiny negative rounds to zero places: "-0,00" would read as a sign the
  // operator never typed.
  if (s.startsWith(u'-') && !hasNonZeroDigit(s)) s.remove(0, 1);
  s.replace(u'.', decimal_);
  return s;
}

QString NumEditLogic::display(double value, int decimals, bool showSeparator) const {
  QString s = fixed(value, decimals);
  if (!showSeparator) return s;
  const int sign = s.startsWith(u'-') ? 1 : 0;
  int end = s.indexOf(decimal_);
  if (end < 0) end = s.size();
  for (int i = end - 3; i > sign; i -= 3) s.insert(i, thousands_);
  return s;
}

NumEditLogic::KeyOutcome NumEditLogic::filterKey(State& s, QChar key, int decimals) const {
  if (decimals < 0) decimals = 0;
  // Keypads and habits differ: either mark means "decimals start here".
  if (key == u',' || key == u'.') key = decimal_;

  const double value = parse(s.text);
  const bool allowed = isDigit(key) || key == decimal_ || key == u'-' || key == QChar(kBackspace) ||
                       key == QChar(kCopy) || key == QChar(kPaste) || key == QChar(kCut);
  // Nothing may be typed in front of the minus.
  const bool beforeMinus = value < 0 && s.selStart == 0 && s.selLength == 0 && key != u'-';
  if (!allowed || beforeMinus || (key == decimal_ && decimals == 0)) return {KeyResult::Refused, key};

  const bool allSelected = s.selLength == s.text.size();

  if (key == u'-' && !allSelected) {
    // The minus is a sign switch, wherever the caret is; the caret stays
    // on the same digit.
    if (value > 0) {
      s.text.prepend(u'-');
      s.selStart += 1;
      s.selLength = 0;
    } else if (value < 0) {
      s.text.remove(0, 1);
      s.selStart = qMax(0, s.selStart - 1);
      s.selLength = 0;
    }
    return {KeyResult::Consumed, key};
  }

  if (key == decimal_ && !allSelected) {
    const int separator = s.text.indexOf(decimal_);
    if (separator >= 0) {
      // A second separator is never typed: the key takes the caret to the
      // decimals instead.
      s.selStart = separator + 1;
      s.selLength = 0;
      return {KeyResult::Consumed, key};
    }
    if (s.text.size() - s.selStart > decimals) {
      // Typing the separator early makes the digits after the caret the
      // decimals; only as many as fit are kept.
      s.text.truncate(s.selStart + decimals);
      s.selLength = 0;
    }
  }

  const int separator = s.text.indexOf(decimal_);
  if (separator >= 0 && s.selStart > separator && s.selLength == 0 && s.text.size() - separator - 1 >= decimals) {
    // The decimals are full: a digit typed among them pushes the last one
    // out; at the end there is no room left.
    if (s.selStart < s.text.size())
      s.text.chop(1);
    else if (key != QChar(kBackspace))
      return {KeyResult::Refused, key};
  }
  return {KeyResult::Accepted, key};
}

NumEditLogic::KeyOutcome NumEditLogic::press(State& s, QChar key, int decimals) const {
  State next = s;
  const KeyOutcome outcome = filterKey(next, key, decimals);
  if (outcome.result == KeyResult::Refused) return outcome;
  if (outcome.result == KeyResult::Accepted) {
    const QChar k = outcome.key;
    if (k == QChar(kBackspace)) {
      if (next.selLength > 0) {
        next.text.remove(next.selStart, next.selLength);
      } else if (next.selStart > 0) {
        next.text.remove(next.selStart - 1, 1);
        next.selStart -= 1;
      }
      next.selLength = 0;
    } else if (k == QChar(kCut)) {
      next.text.remove(next.selStart, next.selLength);
      next.selLength = 0;
    } else if (k != QChar(kCopy) && k != QChar(kPaste)) {
      next.text.replace(next.selStart, next.selLength, QString(k));
      next.selStart += 1;
      next.selLength = 0;
    }
  }
  s = next;
  return outcome;
}

bool NumEditLogic::withinRange(double value, double minValue, double maxValue) {
  if (minValue == 0 && maxValue == 0) return true;
  return minValue <= value && value <= maxValue;
}

}  // namespace kavro
