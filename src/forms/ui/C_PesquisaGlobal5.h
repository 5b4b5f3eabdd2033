#pragma once
// The module's search dialogs (singletons from library load to exit).
#include <QDialog>

namespace kavro::ui {

class TF_PesquisaGlobal : public QDialog {
  Q_OBJECT
 public:
  explicit TF_PesquisaGlobal(QWidget* parent = nullptr);
  ~TF_PesquisaGlobal() override;
};

class TF_PesquisaGlobal2 : public QDialog {
  Q_OBJECT
 public:
  explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);
  ~TF_PesquisaGlobal2() override;
};

class TF_PesquisaGlobal5 : public QDialog {
  Q_OBJECT
 public:
  explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);
  ~TF_PesquisaGlobal5() override;
};

class TF_PesquisaGlobal5Report : public QDialog {
  Q_OBJECT
 public:
  explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);
  ~TF_PesquisaGlobal5Report() override;
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;
extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;

}  // namespace kavro::ui
