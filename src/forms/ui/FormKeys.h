#pragma once
// Enter moves on: operators type a value and press Enter, never reach for
// the mouse. Screens preview keys before their controls see them.
#include <QObject>

class QKeyEvent;
class QWidget;

namespace kavro::ui {

struct EnterRules {
  bool memoKeepsEnter = true;         // a memo takes Enter as a line break
  bool gridEditorKeepsEnter = true;   // an editor open in a grid cell commits it
};

// Handles Enter for a screen: in a grid, the next column (from the last back
// to the first); elsewhere the next control in tab order. Returns whether
// the key was used.
bool enterAvanca(QWidget* form, QKeyEvent* event, const EnterRules& rules);

// Lets a screen see every key pressed in any of its controls first.
class KeyPreview : public QObject {
  Q_OBJECT
 public:
  explicit KeyPreview(QWidget* form);
  ~KeyPreview() override;

 signals:
  // Set *handled to swallow the key.
  void keyPressed(QKeyEvent* event, bool* handled);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* form_;
};

}  // namespace kavro::ui
