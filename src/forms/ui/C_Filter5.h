#pragma once
// The dialog base: a compact toolbar with "&OK" and "&Cancela" over the
// dialog's own controls. Enter moves to the next control (in a grid, the
// next column); OK and Cancel first take the focus away so pending input
// is completed.
#include <QDialog>

class QToolButton;
class QVBoxLayout;

namespace kavro::ui {

class BarraFerramentas;
class KeyPreview;

class TFilter5 : public QDialog {
  Q_OBJECT
 public:
  explicit TFilter5(QWidget* parent = nullptr);

  QToolButton* SpeedButton2 = nullptr;  // "&OK"
  QToolButton* SpeedButton1 = nullptr;  // "&Cancela"
  BarraFerramentas* barra() const { return barra_; }
  // Where a derived dialog puts its controls.
  QVBoxLayout* corpo() const { return corpo_; }

  // Derived dialogs replace what OK and Cancel do.
  virtual void SpeedButton2Click();
  virtual void SpeedButton1Click();

 protected:
  virtual void FormKeyPress(QKeyEvent* event, bool* handled);
  // No control keeps the focus: exit handlers run before the dialog acts.
  void tiraFoco();

 private:
  BarraFerramentas* barra_;
  QVBoxLayout* corpo_;
  KeyPreview* preview_;
};

}  // namespace kavro::ui
