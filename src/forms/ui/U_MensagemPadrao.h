#pragma once
// The standard message dialog in large type: the operator reads it from a
// distance and answers it with a gloved finger.
#include <QDialog>

#include "forms/Dialogs.h"

class QFrame;
class QLabel;
class QPushButton;

namespace kavro::ui {

class TF_MensagemPadrao : public QDialog {
  Q_OBJECT
 public:
  explicit TF_MensagemPadrao(QWidget* parent = nullptr);

  QFrame* Panel1 = nullptr;
  QLabel* lblMsg = nullptr;       // centred, word-wrapped
  QPushButton* btnOk = nullptr;   // "Ok": the default, result BtnOk (QDialog::Accepted)
  QPushButton* btnSim = nullptr;  // "&Sim": result BtnYes
  QPushButton* btnNao = nullptr;  // "&Não": result BtnNo
  bool DisparaSomErro = false;    // sounds the error sound when shown

  void setTamanhoFonte(int pontos);  // 0: kFonteMensagem

 protected:
  void showEvent(QShowEvent* event) override;
};

// Shows a request of style Padrao and returns the button pressed: the
// dialog shows only the request's buttons among Ok, Sim and Não, and is
// released afterwards (also when showing it fails).
int ExibeMensagemPadrao(const MessageRequest& request);

}  // namespace kavro::ui
