/*
 * Tests `NumEditLogic` and the `TNumEdit` box built on it. The logic checks cover reading text to
 * a number, writing it back with or without thousands marks, the min/max rule, and key filtering
 * on a state of text, caret and selection. The `at` and `picture` helpers translate that state to
 * and from a string written like the box, so each case reads as before and after. The widget tests
 * place two boxes and a plain line edit in an active form and count beeps through a hook. They
 * then check typing, the plain-versus-grouped display, keeping the focus while out of range, and
 * that drawing matches a plain `QLineEdit`.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>

#include "forms/NumEditLogic.h"
#include "forms/ui/NumEdit.h"
#include "support/TestDatabase.h"

using kavro::NumEditLogic;
using kavro::ui::TNumEdit;
using Result = NumEditLogic::KeyResult;

namespace {

// The special keys the filter handles are named as `QChar` values, so cases can put them in the
// same key field as digits.
constexpr QChar kBs(NumEditLogic::kBackspace);
constexpr QChar kCopy(NumEditLogic::kCopy);
constexpr QChar kPaste(NumEditLogic::kPaste);
constexpr QChar kCut(NumEditLogic::kCut);

// A box state written the way one reads it: '|' is the caret, [..] the
// selection. "12,3|4" has the caret before the last digit; "[12,34]" has
// everything selected.
NumEditLogic::State at(const QString& picture) {
  NumEditLogic::State s;
  int selectionOpen = -1;
  for (QChar c : picture) {
    if (c == u'|') {
      s.selStart = s.text.size();
    } else if (c == u'[') {
      selectionOpen = s.text.size();
    } else if (c == u']') {
      s.selStart = selectionOpen;
      s.selLength = s.text.size() - selectionOpen;
    } else {
      s.text += c;
    }
  }
  return s;
}

// The closing bracket is inserted first, so `selStart` still points at the right place for the
// opening one. For example, text "12" with a 2-character selection from 0 becomes "[12]".
QString picture(const NumEditLogic::State& s) {
  QString p = s.text;
  if (s.selLength > 0) {
    p.insert(s.selStart + s.selLength, u']');
    p.insert(s.selStart, u'[');
  } else {
    p.insert(s.selStart, u'|');
  }
  return p;
}

// Results are compared as names so a failure prints "Refused" rather than a number. The final
// return covers values outside the enumerators.
const char* name(Result r) {
  switch (r) {
    case Result::Accepted: return "Accepted";
    case Result::Consumed: return "Consumed";
    case Result::Refused: return "Refused";
  }
  return "?";
}

}  // namespace

// ---------------------------------------------------------------- reading

TEST(NumEditLogic, ReadsDigitsAndTheFirstSeparatorOnly) {
  struct Case {
    QString text;
    double value;
  } cases[] = {
      {"", 0},
      {"0", 0},
      {"12,34", 12.34},
      {"-1.234,5", -1234.5},      // thousands separators are skipped
      {"1.234.567,89", 1234567.89},
      {"12,3,4", 12.34},          // a second separator is ignored, its digits are not
      {",5", 0.5},
      {"5,", 5},
      {"1 2 3", 123},
      {"+5", 5},
      {"5-", 5},                  // a minus counts only at the start
      {" -5", 5},
      {"--5", -5},
      {"abc", 0},                 // pasted letters
      {"kg 7,5", 7.5},
      {QString::fromUtf8("\u0661\u0662"), 0},  // only the digits 0-9 count
  };
  // The default logic reads ',' as the decimal mark and '.' as the thousands mark, as these cases
  // show.
  const NumEditLogic logic;
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(logic.parse(c.text), c.value) << c.text.toStdString();
}

// "-0,00" must read as +0, not -0. Equality cannot tell the two apart, so `signbit` is checked as
// well.
TEST(NumEditLogic, AMinusWithoutDigitsIsNotANegativeValue) {
  const NumEditLogic logic;
  for (const QString& text : {QStringLiteral("-"), QStringLiteral("-abc"), QStringLiteral("-0,00")}) {
    EXPECT_EQ(logic.parse(text), 0) << text.toStdString();
    EXPECT_FALSE(logic.parse(text) < 0) << text.toStdString();
  }
  EXPECT_FALSE(std::signbit(logic.parse(QStringLiteral("-abc"))));
}

// With the marks swapped, the second '.' in "1.2.3" is ignored but its digit is kept, giving 1.23.
// A ',' only groups, so "1,5" is 15.
TEST(NumEditLogic, ReadsWithOtherSeparators) {
  const NumEditLogic logic(u'.', u',');
  EXPECT_DOUBLE_EQ(logic.parse(QStringLiteral("-1,234.5")), -1234.5);
  EXPECT_DOUBLE_EQ(logic.parse(QStringLiteral("1.2.3")), 1.23);
  EXPECT_DOUBLE_EQ(logic.parse(QStringLiteral("1,5")), 15);  // a comma is a thousands mark here
}

// 400 nines would exceed the range of a double; the test requires 0 instead.
TEST(NumEditLogic, AnEndlessPasteReadsZeroRatherThanInfinity) {
  const NumEditLogic logic;
  EXPECT_EQ(logic.parse(QString(400, u'9')), 0);
}

// ---------------------------------------------------------------- writing

TEST(NumEditLogic, FixedAndDisplayedForms) {
  struct Case {
    double value;
    int decimals;
    QString fixed;
    QString shown;  // with thousands separators
  } cases[] = {
      {0, 2, "0,00", "0,00"},
      {1234.5, 2, "1234,50", "1.234,50"},
      {-1234567.891, 2, "-1234567,89", "-1.234.567,89"},
      {999, 2, "999,00", "999,00"},
      {1000, 0, "1000", "1.000"},
      {-100, 0, "-100", "-100"},  // no separator between the minus and the digits
      {-100000, 0, "-100000", "-100.000"},
      {1.006, 2, "1,01", "1,01"},
      {-0.001, 2, "0,00", "0,00"},  // rounded to zero: no stray minus
      {1e6, 3, "1000000,000", "1.000.000,000"},
  };
  const NumEditLogic logic;
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.value) + " with " + std::to_string(c.decimals);
    EXPECT_EQ(logic.fixed(c.value, c.decimals), c.fixed) << what;
    EXPECT_EQ(logic.display(c.value, c.decimals, true), c.shown) << what;
    EXPECT_EQ(logic.display(c.value, c.decimals, false), c.fixed) << what;
    EXPECT_DOUBLE_EQ(logic.parse(c.shown), logic.parse(c.fixed)) << what;
  }
}

TEST(NumEditLogic, DisplaysWithOtherSeparators) {
  const NumEditLogic logic(u'.', u',');
  EXPECT_EQ(logic.fixed(1234.5, 2), "1234.50");
  EXPECT_EQ(logic.display(1234.5, 2, true), "1,234.50");
}

// Both bounds at 0 means no limit. Otherwise both ends count as inside, and a 0 paired with a
// non-zero bound is a real limit, so -1 fails for 0..10.
TEST(NumEditLogic, RangeIsOpenWhenBothBoundsAreZero) {
  struct Case {
    double value, min, max;
    bool passes;
  } cases[] = {
      {12, 0, 0, true}, {-5, 0, 0, true}, {12, 1, 10, false}, {0, 1, 10, false},
      {1, 1, 10, true}, {10, 1, 10, true}, {5, 1, 10, true},   {-1, 0, 10, false},
      {0, 0, 10, true}, {-3, -5, 0, true}, {1, -5, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NumEditLogic::withinRange(c.value, c.min, c.max), c.passes)
        << c.value << " in " << c.min << ".." << c.max;
}

// ---------------------------------------------------------------- keys

TEST(NumEditLogic, KeyFilter) {
  struct Case {
    const char* before;
    QChar key;
    int decimals;
    Result result;
    const char* after;  // the state the key is typed into (or left in)
    QChar typed;        // for Accepted: what is typed
  } cases[] = {
      // what may be typed at all
      {"12|", u'5', 2, Result::Accepted, "12|", u'5'},
      {"12|", u'a', 2, Result::Refused, "12|", {}},
      {"12|", u' ', 2, Result::Refused, "12|", {}},
      {"12|", u'+', 2, Result::Refused, "12|", {}},
      {"12|", QChar(0x01), 2, Result::Refused, "12|", {}},  // Ctrl+A
      {"12|", QChar(0x1A), 2, Result::Refused, "12|", {}},  // Ctrl+Z
      {"12|", kCopy, 2, Result::Accepted, "12|", kCopy},
      {"[12]", kCut, 2, Result::Accepted, "[12]", kCut},
      {"|", kPaste, 2, Result::Accepted, "|", kPaste},
      {"12|", kBs, 2, Result::Accepted, "12|", kBs},
      // both marks are the decimal separator; none with no decimals
      {"12|", u'.', 2, Result::Accepted, "12|", u','},
      {"12|", u',', 2, Result::Accepted, "12|", u','},
      {"12|", u',', 0, Result::Refused, "12|", {}},
      {"12|", u'.', 0, Result::Refused, "12|", {}},
      {"[12]", u'.', 0, Result::Refused, "[12]", {}},
      // nothing in front of the minus
      {"|-5", u'1', 2, Result::Refused, "|-5", {}},
      {"|-5", kBs, 2, Result::Refused, "|-5", {}},
      {"|-5", kCopy, 2, Result::Refused, "|-5", {}},
      {"|-5", u',', 2, Result::Refused, "|-5", {}},
      {"-|5", u'1', 2, Result::Accepted, "-|5", u'1'},
      {"[-5]", u'1', 2, Result::Accepted, "[-5]", u'1'},
      {"[-]5", u'1', 2, Result::Accepted, "[-]5", u'1'},
      {"|-0", u'1', 2, Result::Accepted, "|-0", u'1'},  // "-0" is not negative
      // the minus switches the sign
      {"5|", u'-', 2, Result::Consumed, "-5|", {}},
      {"1|2,34", u'-', 2, Result::Consumed, "-1|2,34", {}},
      {"|12,34", u'-', 2, Result::Consumed, "-|12,34", {}},
      {"-1|2,34", u'-', 2, Result::Consumed, "1|2,34", {}},
      {"|-5", u'-', 2, Result::Consumed, "|5", {}},
      {"-1.234,5|", u'-', 2, Result::Consumed, "1.234,5|", {}},
      {"1[2,3]4", u'-', 2, Result::Consumed, "-1|2,34", {}},
      {"0,0|0", u'-', 2, Result::Consumed, "0,0|0", {}},
      {"[0,00]", u'-', 2, Result::Accepted, "[0,00]", u'-'},  // all selected: typed over
      {"[12,34]", u'-', 2, Result::Accepted, "[12,34]", u'-'},
      {"|", u'-', 2, Result::Accepted, "|", u'-'},  // an empty text counts as all selected
      // the separator when there is one already
      {"12|,34", u',', 2, Result::Consumed, "12,|34", {}},
      {"1|2,34", u'.', 2, Result::Consumed, "12,|34", {}},
      {"12,34|", u',', 2, Result::Consumed, "12,|34", {}},
      {"1[2],34", u',', 2, Result::Consumed, "12,|34", {}},
      {"[12,34]", u',', 2, Result::Accepted, "[12,34]", u','},
      // the separator typed early keeps only what fits after it
      {"1|2345", u',', 2, Result::Accepted, "1|23", u','},
      {"1|2345", u',', 3, Result::Accepted, "1|234", u','},
      {"1|23", u',', 2, Result::Accepted, "1|23", u','},
      {"12|3", u',', 2, Result::Accepted, "12|3", u','},
      {"1[23]45", u',', 2, Result::Accepted, "1|23", u','},
      {"[12345]", u',', 2, Result::Accepted, "[12345]", u','},
      // full decimals: a digit among them pushes the last one out ...
      {"12,3|4", u'5', 2, Result::Accepted, "12,3|", u'5'},
      {"12,|34", u'5', 2, Result::Accepted, "12,|3", u'5'},
      {"12,3|4", kBs, 2, Result::Accepted, "12,3|", kBs},
      {"12,3|4", kCopy, 2, Result::Accepted, "12,3|", kCopy},
      {"12,|5", u'7', 0, Result::Accepted, "12,|", u'7'},  // a pasted decimal with none allowed
      // ... and at the end there is no room, except for Backspace
      {"12,34|", u'5', 2, Result::Refused, "12,34|", {}},
      {"12,34|", kPaste, 2, Result::Refused, "12,34|", {}},
      {"12,34|", kBs, 2, Result::Accepted, "12,34|", kBs},
      {"12,5|", u'7', 1, Result::Refused, "12,5|", {}},
      // not full, before the separator, or a selection: typed as it is
      {"12,3|", u'5', 2, Result::Accepted, "12,3|", u'5'},
      {"12|,34", u'5', 2, Result::Accepted, "12|,34", u'5'},
      {"12,3[4]", u'5', 2, Result::Accepted, "12,3[4]", u'5'},
  };
  const NumEditLogic logic;
  for (const Case& c : cases) {
    NumEditLogic::State s = at(c.before);
    // `s` is checked after the filter and before the accepted key is typed, so `after` shows the
    // state the key would land in.
    const auto outcome = logic.filterKey(s, c.key, c.decimals);
    const std::string what = std::string(c.before) + " key " + std::to_string(c.key.unicode()) + " decimals " +
                             std::to_string(c.decimals);
    EXPECT_STREQ(name(outcome.result), name(c.result)) << what;
    EXPECT_EQ(picture(s), c.after) << what;
    if (c.result == Result::Accepted) {
      EXPECT_EQ(outcome.key, c.typed) << what;
    }
  }
}

// With '.' as the decimal mark, either mark typed becomes '.', and a ',' already in the text does
// not count as the separator.
TEST(NumEditLogic, KeyFilterWithOtherSeparators) {
  const NumEditLogic logic(u'.', u',');
  struct Case {
    const char* before;
    QChar key;
    Result result;
    const char* after;
    QChar typed;
  } cases[] = {
      {"12|", u',', Result::Accepted, "12|", u'.'},
      {"12|", u'.', Result::Accepted, "12|", u'.'},
      {"1|2.34", u',', Result::Consumed, "12.|34", {}},
      {"12.3|4", u'5', Result::Accepted, "12.3|", u'5'},
      {"1,2|34", u'5', Result::Accepted, "1,2|34", u'5'},  // a comma here is only a thousands mark
  };
  for (const Case& c : cases) {
    NumEditLogic::State s = at(c.before);
    const auto outcome = logic.filterKey(s, c.key, 2);
    EXPECT_STREQ(name(outcome.result), name(c.result)) << c.before;
    EXPECT_EQ(picture(s), c.after) << c.before;
    if (c.result == Result::Accepted) {
      EXPECT_EQ(outcome.key, c.typed) << c.before;
    }
  }
}

// `press` runs the filter and types any accepted key, so a case plays a whole key sequence. Trace
// "1,2,3" from "[0,00]": '1' replaces the selection, giving "1|". ',' gives "1,|" and '2' gives
// "1,2|". The second ',' moves the caret behind the first, giving "1,|2", and '3' is inserted
// there, giving "1,3|2".
TEST(NumEditLogic, TypingSequences) {
  struct Case {
    const char* start;
    QString keys;
    int decimals;
    const char* end;
    int refused;
  } cases[] = {
      {"[0,00]", "12,345", 2, "12,34|", 1},
      {"[0,00]", "12.34", 2, "12,34|", 0},
      {"[0,00]", "1,2,3", 2, "1,3|2", 0},   // the second separator takes the caret back behind the first
      {"[0]", "12,3", 0, "123|", 1},
      {"[0,00]", "5-", 2, "-5|", 0},
      {"[0,00]", "5--", 2, "5|", 0},
      {"[0,00]", "-5", 2, "-5|", 0},        // typed over the selection, then a digit
      {"12,3|4", "9", 2, "12,39|", 0},
      {"1|2,34", ",9", 2, "12,9|3", 0},
      {"123|45", ",", 2, "123,|45", 0},
      {"1|2345", ",", 2, "1,|23", 0},
      {"12,34|", "\b\b5", 2, "12,5|", 0},
      {"12,3|4", "\b", 2, "12,|", 0},       // the push-out applies to Backspace too
      {"|-5", "1", 2, "|-5", 1},
  };
  const NumEditLogic logic;
  for (const Case& c : cases) {
    NumEditLogic::State s = at(c.start);
    int refused = 0;
    for (QChar k : c.keys)
      if (logic.press(s, k, c.decimals).result == Result::Refused) ++refused;
    EXPECT_EQ(picture(s), c.end) << c.start << " + " << c.keys.toStdString();
    EXPECT_EQ(refused, c.refused) << c.start << " + " << c.keys.toStdString();
  }
}

// ---------------------------------------------------------------- the widget

class NumEditWidget : public ::testing::Test {
 protected:
  // The form is shown and made active so focus changes really happen. The focus starts on `other`,
  // so each `enter` produces a real focus-in on a box.
  void SetUp() override {
    TNumEdit::setBeepHook([this] { ++beeps; });
    auto* layout = new QVBoxLayout(&form);
    box = new TNumEdit(&form);
    second = new TNumEdit(&form);
    other = new QLineEdit(&form);
    layout->addWidget(box);
    layout->addWidget(second);
    layout->addWidget(other);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    other->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(other->hasFocus());
  }
  void TearDown() override {
    // the handlers see the test's locals: none may run while the form goes
    for (TNumEdit* e : {box, second}) {
      e->OnOutOfRange = nullptr;
      e->setMinValue(0);
      // Min and max back at 0 remove the range, so no out-of-range check can fire as the boxes
      // lose focus.
      e->setMaxValue(0);
    }
    TNumEdit::setBeepHook(nullptr);
  }

  // Enters the box the way Tab does: plain number, all selected.
  void enter(QWidget* w) {
    w->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(w->hasFocus());
  }

  QWidget form;
  TNumEdit* box = nullptr;
  TNumEdit* second = nullptr;
  QLineEdit* other = nullptr;
  int beeps = 0;
};

// A box created without settings has 2 decimals, right alignment, grouping on, no range, value 0
// shown as "0,00", and no handler.
TEST_F(NumEditWidget, Defaults) {
  TNumEdit fresh;
  EXPECT_EQ(fresh.Decimals(), 2);
  EXPECT_EQ(fresh.Alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_TRUE(fresh.ShowSeparator());
  EXPECT_EQ(fresh.MinValue(), 0);
  EXPECT_EQ(fresh.MaxValue(), 0);
  EXPECT_EQ(fresh.Value(), 0);
  EXPECT_EQ(fresh.text(), "0,00");
  EXPECT_FALSE(fresh.OnOutOfRange);
}

// Five keys fit: "12,34". The sixth, '5', finds the decimals full at the end and is refused with
// one beep.
TEST_F(NumEditWidget, TypingFillsTheDecimalsAndBeepsWhenTheyAreFull) {
  enter(box);
  EXPECT_EQ(box->selectedText(), box->text());
  QTest::keyClicks(box, "12,345");
  EXPECT_EQ(box->text(), "12,34");
  EXPECT_EQ(beeps, 1);
  EXPECT_DOUBLE_EQ(box->Value(), 12.34);
}

// Caret 4 in "12,34" sits before the last digit. The 9 pushes the 4 out, giving "12,39" with the
// caret after the 9, and without a beep.
TEST_F(NumEditWidget, ADigitAmongFullDecimalsPushesTheLastOneOut) {
  box->setValue(12.34);
  enter(box);
  box->setCursorPosition(4);
  QTest::keyClick(box, Qt::Key_9);
  EXPECT_EQ(box->text(), "12,39");
  EXPECT_EQ(box->cursorPosition(), 5);
  EXPECT_EQ(beeps, 0);
}

TEST_F(NumEditWidget, AFullStopIsTheDecimalComma) {
  enter(box);
  QTest::keyClicks(box, "7.5");
  EXPECT_EQ(box->text(), "7,5");
  EXPECT_DOUBLE_EQ(box->Value(), 7.5);
  // the keypad's point too
  box->selectAll();
  QTest::keyClick(box, Qt::Key_3, Qt::KeypadModifier);
  QTest::keyClick(box, Qt::Key_Period, Qt::KeypadModifier);
  QTest::keyClick(box, Qt::Key_2, Qt::KeypadModifier);
  EXPECT_EQ(box->text(), "3,2");
  EXPECT_EQ(beeps, 0);
}

// With no decimals, both ',' and '.' are refused, which makes two beeps, and the digits join to
// "1234".
TEST_F(NumEditWidget, NoSeparatorWithoutDecimals) {
  box->setDecimals(0);
  enter(box);
  QTest::keyClicks(box, "12,3.4");
  EXPECT_EQ(box->text(), "1234");
  EXPECT_EQ(beeps, 2);
}

// 'a', ' ' and 'x' each beep, for 3 beeps. Ctrl+A and Ctrl+Z add two more, and Ctrl+A must not
// select. Resetting the count to 3 lets the later checks show that Alt, Home and Delete add none.
// Delete at the start removes the 1, leaving "2,00".
TEST_F(NumEditWidget, LettersAndSpacesAreRefusedArrowsAndDeleteAreNot) {
  box->setValue(12);
  enter(box);
  box->setCursorPosition(2);  // "12|,00"
  QTest::keyClicks(box, "a x");
  EXPECT_EQ(beeps, 3);
  EXPECT_EQ(box->text(), "12,00");
  // Ctrl with any letter but the clipboard ones is refused too
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(beeps, 5);
  EXPECT_FALSE(box->hasSelectedText());
  beeps = 3;
  // Alt with a key belongs to menus: nothing typed, no beep
  QTest::keyClick(box, Qt::Key_5, Qt::AltModifier);
  EXPECT_EQ(box->text(), "12,00");
  EXPECT_EQ(beeps, 3);
  QTest::keyClick(box, Qt::Key_Home);
  QTest::keyClick(box, Qt::Key_Delete);
  EXPECT_EQ(box->text(), "2,00");
  EXPECT_EQ(beeps, 3);
}

// The caret is placed just before the separator. The minus flips the sign, and the caret stays
// after the same digit. "0,00" stays unsigned, because zero is never negative.
TEST_F(NumEditWidget, MinusSwitchesTheSign) {
  struct Case {
    double value;
    QString after;
  } cases[] = {{0, "0,00"}, {5, "-5,00"}, {-5, "5,00"}};
  for (const Case& c : cases) {
    other->setFocus();
    box->setValue(c.value);
    enter(box);
    box->setCursorPosition(box->text().size() - 3);  // just before the separator
    const QChar digitBefore = box->text().at(box->cursorPosition() - 1);
    QTest::keyClick(box, Qt::Key_Minus);
    EXPECT_EQ(box->text(), c.after) << c.value;
    // the caret stays on the same digit
    EXPECT_EQ(box->text().at(box->cursorPosition() - 1), digitBefore) << c.value;
    EXPECT_EQ(beeps, 0);
  }
  // with everything selected the minus is typed over it
  box->setValue(5);
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Minus);
  EXPECT_EQ(box->text(), "-");
  EXPECT_EQ(box->Value(), 0);
}

// At caret 0 in "-5,00", both '1' and Backspace are refused, one beep each, and the text is
// unchanged.
TEST_F(NumEditWidget, NothingIsTypedInFrontOfTheMinus) {
  box->setValue(-5);
  enter(box);
  box->setCursorPosition(0);
  QTest::keyClick(box, Qt::Key_1);
  QTest::keyClick(box, Qt::Key_Backspace);
  EXPECT_EQ(box->text(), "-5,00");
  EXPECT_EQ(beeps, 2);
}

// Ctrl+V puts the clipboard text in as it is, letters included. `Value` reads it by the parsing
// rules, and leaving the box does not change that value.
TEST_F(NumEditWidget, PastedLettersReadZeroAndAPastedNumberIsRead) {
  struct Case {
    QString clipboard;
    double value;
  } cases[] = {{"abc", 0}, {"-1.234,5", -1234.5}, {"peso 7,25 kg", 7.25}};
  for (const Case& c : cases) {
    QGuiApplication::clipboard()->setText(c.clipboard);
    box->setValue(1);
    enter(box);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), c.clipboard);
    EXPECT_DOUBLE_EQ(box->Value(), c.value) << c.clipboard.toStdString();
    other->setFocus();
    EXPECT_DOUBLE_EQ(box->Value(), c.value) << c.clipboard.toStdString();
  }
  EXPECT_EQ(beeps, 0);
}

// Unfocused, the box shows the grouped form unless grouping is off. Entering shows the plain
// number, all selected. Leaving formats what was typed, so "9,5" is shown as "9,50".
TEST_F(NumEditWidget, UnfocusedItShowsThousandsFocusedThePlainNumber) {
  box->setValue(1234.5);
  EXPECT_EQ(box->displayText(), "1.234,50");
  box->setShowSeparator(false);
  EXPECT_EQ(box->displayText(), "1234,50");
  box->setShowSeparator(true);
  EXPECT_DOUBLE_EQ(box->Value(), 1234.5);

  enter(box);
  EXPECT_EQ(box->text(), "1234,50");
  EXPECT_EQ(box->selectedText(), "1234,50");
  EXPECT_DOUBLE_EQ(box->Value(), 1234.5);

  // what was typed is shown in full form once the operator moves on, and
  // is the plain number again on the way back
  QTest::keyClicks(box, "9,5");
  other->setFocus();
  EXPECT_EQ(box->displayText(), "9,50");
  EXPECT_DOUBLE_EQ(box->Value(), 9.5);
  enter(box);
  EXPECT_EQ(box->text(), "9,50");
  EXPECT_EQ(box->selectedText(), "9,50");
}

// Each change of decimals rewrites the text from the rounded value. After 12.345 is cut to one
// decimal, going back to three gives "12,300", not "12,345".
TEST_F(NumEditWidget, DecimalsRewriteTheValue) {
  box->setDecimals(3);
  box->setValue(12.345);
  EXPECT_EQ(box->text(), "12,345");
  box->setDecimals(1);
  EXPECT_EQ(box->text(), "12,3");
  box->setDecimals(3);
  EXPECT_EQ(box->text(), "12,300");
  enter(box);
  box->setDecimals(2);
  EXPECT_EQ(box->selectedText(), "12,30");  // focused: all selected again
}

// Setting the value or the alignment while focused selects the whole text again, even after the
// caret was moved.
TEST_F(NumEditWidget, SettingValueOrAlignmentWhileFocusedSelectsAll) {
  enter(box);
  box->setCursorPosition(1);
  box->setValue(3.5);
  EXPECT_EQ(box->selectedText(), "3,50");
  box->setCursorPosition(1);
  box->setAlignment(Qt::AlignLeft);
  EXPECT_EQ(box->Alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  EXPECT_EQ(box->selectedText(), "3,50");
}

// The first click enters the box and selects everything. A second click inside only places the
// caret.
TEST_F(NumEditWidget, AClickIntoTheBoxSelectsAllAndTheNextClickPlacesTheCaret) {
  box->setValue(1234.5);
  QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
  ASSERT_TRUE(box->hasFocus());
  EXPECT_EQ(box->selectedText(), "1234,50");
  QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
  EXPECT_FALSE(box->hasSelectedText());
}

namespace {
// The three ways the operator can try to leave a box.
enum class Leave { Tab, SetFocus, Click };
const char* name(Leave l) { return l == Leave::Tab ? "Tab" : l == Leave::SetFocus ? "setFocus" : "click"; }

// Counts focus-in and focus-out events on the watched widget. It returns false, so the widget
// still receives them.
struct FocusEvents : QObject {
  explicit FocusEvents(QWidget* w) { w->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) ++count;
    return false;
  }
  int count = 0;
};

void leave(TNumEdit* box, QWidget* target, Leave how) {
  switch (how) {
    case Leave::Tab: QTest::keyClick(box, Qt::Key_Tab); break;
    case Leave::SetFocus: target->setFocus(Qt::TabFocusReason); break;
    case Leave::Click: QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center()); break;
  }
}
}  // namespace

// Out of range, each way of leaving keeps the focus and calls the handler and the `outOfRange`
// signal once each. It also reselects the whole text, makes no beep, and sends no
// `editingFinished`. Because all is selected, typing "7" replaces the 12, and the in-range box
// then lets the operator go.
TEST_F(NumEditWidget, OutOfRangeKeepsTheFocusAndCallsTheHandler) {
  for (Leave how : {Leave::Tab, Leave::SetFocus, Leave::Click}) {
    other->setFocus();
    box->setMinValue(1);
    box->setMaxValue(10);
    box->setValue(12);
    int calls = 0;
    TNumEdit* calledWith = nullptr;
    box->OnOutOfRange = [&](TNumEdit* e) {
      ++calls;
      calledWith = e;
    };
    QSignalSpy signal(box, &TNumEdit::outOfRange);
    QSignalSpy finished(box, &QLineEdit::editingFinished);
    enter(box);
    // Moving the caret clears the selection, so the later check shows that the refusal itself
    // selects everything again.
    box->setCursorPosition(1);
    FocusEvents seen(second);
    leave(box, second, how);
    // Tab is refused before anything moves: the next box is not even touched
    if (how == Leave::Tab) {
      EXPECT_EQ(seen.count, 0);
    }
    EXPECT_TRUE(box->hasFocus()) << name(how);
    EXPECT_FALSE(second->hasFocus()) << name(how);
    EXPECT_EQ(calls, 1) << name(how);
    EXPECT_EQ(calledWith, box) << name(how);
    EXPECT_EQ(signal.count(), 1) << name(how);
    EXPECT_EQ(box->selectedText(), box->text()) << name(how);
    EXPECT_EQ(beeps, 0) << name(how);
    EXPECT_EQ(finished.count(), 0) << name(how);  // the operator never left

    // corrected, it lets the operator go
    QTest::keyClicks(box, "7");
    leave(box, second, how);
    EXPECT_TRUE(second->hasFocus()) << name(how);
    EXPECT_EQ(calls, 1) << name(how);
    EXPECT_EQ(finished.count(), 1) << name(how);
  }
}

// With no handler set, the refusal beeps once instead and still reselects the whole text.
TEST_F(NumEditWidget, OutOfRangeWithoutAHandlerBeeps) {
  for (Leave how : {Leave::Tab, Leave::SetFocus, Leave::Click}) {
    other->setFocus();
    beeps = 0;
    box->setMinValue(1);
    box->setMaxValue(10);
    box->setValue(12);
    enter(box);
    leave(box, second, how);
    EXPECT_TRUE(box->hasFocus()) << name(how);
    EXPECT_EQ(beeps, 1) << name(how);
    EXPECT_EQ(box->selectedText(), "12,00") << name(how);
  }
}

// With no range, or a value inside one (10 included), leaving never calls the handler or beeps.
TEST_F(NumEditWidget, LeavesFreelyWithoutRangeOrInsideIt) {
  struct Case {
    double min, max, value;
  } cases[] = {{0, 0, 12}, {0, 0, -12}, {1, 10, 5}, {1, 10, 10}};
  for (const Case& c : cases) {
    other->setFocus();
    box->setMinValue(c.min);
    box->setMaxValue(c.max);
    box->setValue(c.value);
    int calls = 0;
    box->OnOutOfRange = [&](TNumEdit*) { ++calls; };
    enter(box);
    second->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(second->hasFocus()) << c.value;
    EXPECT_EQ(calls, 0) << c.value;
  }
  EXPECT_EQ(beeps, 0);
}

// The second box is also out of range (0 against 1..10), but since it never receives the focus it
// never checks. Only the first box's handler runs.
TEST_F(NumEditWidget, TwoBoxesOutOfRangeDoNotFightOverTheFocus) {
  for (TNumEdit* e : {box, second}) {
    e->setMinValue(1);
    e->setMaxValue(10);
  }
  box->setValue(12);
  int firstCalls = 0, secondCalls = 0;
  box->OnOutOfRange = [&](TNumEdit*) { ++firstCalls; };
  second->OnOutOfRange = [&](TNumEdit*) { ++secondCalls; };
  enter(box);
  second->setFocus(Qt::TabFocusReason);
  QCoreApplication::processEvents();
  EXPECT_TRUE(box->hasFocus());
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(secondCalls, 0);  // it was never entered
}

// The handler opens a modal message box. The zero-time timer fires inside `exec`'s own event loop
// and accepts it, so `exec` returns and the box keeps the window's focus.
TEST_F(NumEditWidget, AHandlerShowingAMessageReturnsTheOperatorToTheBox) {
  for (Leave how : {Leave::Tab, Leave::SetFocus, Leave::Click}) {
    other->setFocus();
    box->setMinValue(1);
    box->setMaxValue(10);
    box->setValue(12);
    int shown = 0;
    box->OnOutOfRange = [&](TNumEdit*) {
      // a modal message, as the screens show one, answered as soon as it is up
      QMessageBox message(QMessageBox::Warning, "Peso", "Fora da faixa", QMessageBox::Ok, &form);
      QTimer::singleShot(0, &message, [&] {
        ++shown;
        message.accept();
      });
      message.exec();
    };
    enter(box);
    leave(box, other, how);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, 1) << name(how);
    // the window's focus stays with the box; without a window manager the
    // form has to be made active again by hand once the message is gone
    EXPECT_EQ(form.focusWidget(), box) << name(how);
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_TRUE(box->hasFocus()) << name(how);
    EXPECT_FALSE(other->hasFocus()) << name(how);
    EXPECT_EQ(box->selectedText(), "12,00") << name(how);
    // An in-range value lets the next round's `other->setFocus` leave the box.
    box->setValue(5);
  }
}

// Unfocused, the box must draw pixel for pixel like a plain `QLineEdit` of the same geometry,
// alignment, enabled state and display text.
TEST_F(NumEditWidget, UnfocusedItIsDrawnAsALineEditHoldingTheDisplayText) {
  struct Case {
    Qt::Alignment alignment;
    bool separators;
    bool enabled;
    QString shown;
  } cases[] = {
      {Qt::AlignRight | Qt::AlignVCenter, true, true, "1.234,50"},
      {Qt::AlignRight | Qt::AlignVCenter, false, true, "1234,50"},
      {Qt::AlignLeft | Qt::AlignVCenter, true, true, "1.234,50"},
      {Qt::AlignHCenter | Qt::AlignVCenter, true, true, "1.234,50"},
      {Qt::AlignRight | Qt::AlignVCenter, true, false, "1.234,50"},
  };
  box->setValue(1234.5);
  QLineEdit plain(&form);
  plain.setGeometry(box->geometry());
  plain.show();
  for (const Case& c : cases) {
    box->setAlignment(c.alignment);
    box->setShowSeparator(c.separators);
    box->setEnabled(c.enabled);
    plain.setAlignment(c.alignment);
    plain.setEnabled(c.enabled);
    plain.setText(c.shown);
    EXPECT_EQ(box->grab().toImage(), plain.grab().toImage())
        << c.shown.toStdString() << " alignment " << int(c.alignment) << (c.enabled ? "" : " disabled");
  }
}

// Compares the darkest grey level inside a 3-pixel margin. Disabled text must be lighter, and
// disabling must not change the value.
TEST_F(NumEditWidget, DisabledItIsDrawnGrey) {
  box->setValue(8888.88);
  auto darkest = [](const QImage& image) {
    int best = 255;
    for (int y = 3; y < image.height() - 3; ++y)
      for (int x = 3; x < image.width() - 3; ++x) best = qMin(best, qGray(image.pixel(x, y)));
    return best;
  };
  const int enabled = darkest(box->grab().toImage());
  box->setEnabled(false);
  const int disabled = darkest(box->grab().toImage());
  EXPECT_LT(enabled, disabled);
  EXPECT_DOUBLE_EQ(box->Value(), 8888.88);
}

// Shows one box focused for editing, next to boxes with different decimals, no grouping, a
// negative value, disabled, and left alignment, and saves a screenshot of them. The beep hook is
// set to do nothing during the test and is cleared afterwards.
TEST(NumEditScreenshot, AFormOfBoxes) {
  TNumEdit::setBeepHook([] {});
  QWidget form;
  auto* layout = new QVBoxLayout(&form);
  auto add = [&](const QString& caption, double value, int decimals) {
    layout->addWidget(new QLabel(caption, &form));
    auto* e = new TNumEdit(&form);
    e->setDecimals(decimals);
    e->setValue(value);
    layout->addWidget(e);
    return e;
  };
  auto* peso = add(QStringLiteral("Peso (kg), em edição"), 1234.5, 3);
  add(QStringLiteral("Tara (kg)"), 1234.5, 2);
  add(QStringLiteral("Tara sem separador"), 1234.5, 2)->setShowSeparator(false);
  add(QStringLiteral("Caixas"), -1250, 0);
  add(QStringLiteral("Desabilitado"), 98765.43, 2)->setEnabled(false);
  add(QStringLiteral("À esquerda"), 42, 1)->setAlignment(Qt::AlignLeft);
  form.resize(320, form.sizeHint().height());
  form.show();
  QApplication::setActiveWindow(&form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  peso->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(peso->hasFocus());
  kavro::test::saveScreenshot(&form, QStringLiteral("numedit"));
  TNumEdit::setBeepHook(nullptr);
}
