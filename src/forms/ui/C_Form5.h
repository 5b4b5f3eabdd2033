#pragma once
// The template screens: a white toolbar band over the screen's own
// controls, Enter moving on, Esc closing.
#include <QDialog>
#include <functional>

class QToolButton;
class QVBoxLayout;
class QMenu;
class QKeyEvent;

namespace kavro {
class TQuery;
}

namespace kavro::ui {

class BarraFerramentas;
class KeyPreview;

class TF_Global_Form5 : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Global_Form5(QWidget* parent = nullptr);
  BarraFerramentas* barra() const { return barra_; }
  QVBoxLayout* corpo() const { return corpo_; }

 private:
  BarraFerramentas* barra_;
  QVBoxLayout* corpo_;
};

class TF_Single_Form5 : public TF_Global_Form5 {
  Q_OBJECT
 public:
  explicit TF_Single_Form5(QWidget* parent = nullptr);
  QToolButton* B_Sair = nullptr;

 protected:
  virtual void FormKeyPress(QKeyEvent* event, bool* handled);
  KeyPreview* preview_ = nullptr;
};

class TF_Consult_Form5 : public TF_Single_Form5 {
  Q_OBJECT
 public:
  explicit TF_Consult_Form5(QWidget* parent = nullptr);
  QToolButton* B_Localiza = nullptr;
  QToolButton* B_Detalhes = nullptr;
  QToolButton* B_Imprime = nullptr;
  QToolButton* B_Grafico = nullptr;

  // Base part of "&Localizar": no control keeps the focus, so pending
  // edits and their exit handlers complete before the search.
  virtual void B_LocalizaClick();
  // Orders a statement-backed grid by the clicked column and reopens it.
  void CliqueTitulo(TQuery& query, const QString& campo);
};

}  // namespace kavro::ui
