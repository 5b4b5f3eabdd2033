/*
 * Checks that HabilitaControles walks a form's whole widget tree, nested group boxes included.
 * With false, widgets whose class is exactly QLineEdit turn read-only and stay enabled, while
 * other controls, subclassed edits among them, are disabled. Labels and group boxes are left as
 * they are, and with true it undoes both changes.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "forms/ui/FormUtils.h"

using kavro::ui::HabilitaControles;

namespace {
// A line edit of our own kind (like the numeric box): not a plain one.
class NumericEdit : public QLineEdit {
  Q_OBJECT
 public:
  using QLineEdit::QLineEdit;
};
}  // namespace

TEST(HabilitaControles, PlainEditsTurnReadOnlyEverythingElseDisabled) {
  QWidget form;
  auto* layout = new QVBoxLayout(&form);
  auto* plain = new QLineEdit(&form);
  // NumericEdit declares Q_OBJECT, so its meta-object names a class other than QLineEdit and it is
  // handled like any other control; the moc include at the end builds that meta-object.
  auto* numeric = new NumericEdit(&form);
  auto* button = new QPushButton("OK", &form);
  auto* label = new QLabel("Peso", &form);
  auto* group = new QGroupBox(&form);
  auto* inner = new QVBoxLayout(group);
  auto* nestedPlain = new QLineEdit(group);
  auto* check = new QCheckBox(group);
  auto* date = new QDateEdit(group);
  auto* combo = new QComboBox(group);
  auto* grid = new QTableWidget(2, 2, group);
  inner->addWidget(nestedPlain);
  inner->addWidget(check);
  inner->addWidget(date);
  inner->addWidget(combo);
  inner->addWidget(grid);
  for (QWidget* w : {static_cast<QWidget*>(plain), static_cast<QWidget*>(numeric), static_cast<QWidget*>(button),
                     static_cast<QWidget*>(label), static_cast<QWidget*>(group)})
    layout->addWidget(w);

  HabilitaControles(&form, false);
  EXPECT_TRUE(plain->isEnabled());
  EXPECT_TRUE(plain->isReadOnly());
  EXPECT_TRUE(nestedPlain->isReadOnly());
  EXPECT_TRUE(nestedPlain->isEnabled());
  EXPECT_FALSE(numeric->isEnabled());
  EXPECT_FALSE(numeric->isReadOnly());
  EXPECT_FALSE(button->isEnabled());
  EXPECT_FALSE(check->isEnabled());
  EXPECT_FALSE(date->isEnabled());
  EXPECT_FALSE(combo->isEnabled());
  EXPECT_FALSE(grid->isEnabled());
  EXPECT_TRUE(label->isEnabled());
  EXPECT_TRUE(group->isEnabled());  // a container, not a control

  // Turning back on clears read-only and re-enables the controls; the group box was never
  // disabled, so its children count as enabled again.
  HabilitaControles(&form, true);
  EXPECT_FALSE(plain->isReadOnly());
  EXPECT_FALSE(nestedPlain->isReadOnly());
  EXPECT_TRUE(numeric->isEnabled());
  EXPECT_TRUE(button->isEnabled());
  EXPECT_TRUE(check->isEnabled());
  EXPECT_TRUE(grid->isEnabled());
  EXPECT_TRUE(group->isEnabled());
}

#include "FormUtilsTest.moc"
