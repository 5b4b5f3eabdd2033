#pragma once
// The numeric box of every screen: weights, tares and counts. While the
// operator is in it, it edits a plain number ("1234,50"); elsewhere it shows
// the value with thousands separators ("1.234,50"). Keys that make no sense
// in a number are refused with a beep, and a value outside the box's range
// keeps the operator in the box.
#include <QLineEdit>
#include <functional>

#include "forms/NumEditLogic.h"

namespace kavro::ui {

class TNumEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TNumEdit(QWidget* parent = nullptr);

  double Value() const;
  void setValue(double value);

  int Decimals() const { return decimals_; }
  void setDecimals(int decimals);

  Qt::Alignment Alignment() const { return QLineEdit::alignment(); }
  void setAlignment(Qt::Alignment alignment);

  bool ShowSeparator() const { return showSeparator_; }
  void setShowSeparator(bool show);

  // The weighing screens write "12.345" like their scale displays; the rest
  // of the suite "12,345". The value stays what it was.
  void setSeparadores(QChar decimal, QChar milhar);

  // Both 0: no range.
  double MinValue() const { return minValue_; }
  void setMinValue(double value) { minValue_ = value; }
  double MaxValue() const { return maxValue_; }
  void setMaxValue(double value) { maxValue_ = value; }

  // Runs, instead of the beep, when the operator leaves the box with a
  // value outside the range; the box keeps the focus either way.
  std::function<void(TNumEdit*)> OnOutOfRange;

  // What the box shows while the focus is elsewhere ("1.234,50"). It hides
  // the line edit's own displayText(), which is the text being edited.
  QString displayText() const;

  // Every refused key and every unhandled range failure beeps through
  // this. Without a hook: the dialog service's beep when one is installed
  // (tests count them there), else the system beep. nullptr: back to that.
  static void setBeepHook(std::function<void()> hook);

 signals:
  void outOfRange();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  static void beep();
  NumEditLogic::State state() const;
  void applyState(const NumEditLogic::State& state);
  // False after dealing with a value out of range: the handler or a beep,
  // the whole text selected.
  bool rangeAllowsLeaving();

  NumEditLogic logic_;
  int decimals_ = 2;
  bool showSeparator_ = true;
  double minValue_ = 0;
  double maxValue_ = 0;
  bool entered_ = false;          // had a real focus-in, not just a focus handed back
  bool selectAfterClick_ = false; // the focus came with a click still being processed
};

}  // namespace kavro::ui
