#pragma once
// The blocking message of the weighing session: a large text the session
// fills, "&Continuar" (release by a supervisor) and "Cancela&r". It works on
// the session's flag `Cancelou`, which is true whenever the dialog closed.
#include <functional>

#include "forms/ui/C_Form5.h"

class QLabel;
class QPushButton;

namespace kavro::ui {

class TF_MensagensPesagemDesossa : public TF_Single_Form5 {
  Q_OBJECT
 public:
  // `cancelou` is the session's flag; `gravaLog` writes the session's log entry.
  TF_MensagensPesagemDesossa(bool& cancelou, std::function<void()> gravaLog, QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;
  QPushButton* B_Continuar = nullptr;
  QPushButton* B_Cancelar = nullptr;

  void setTexto(const QString& texto, int pontos);
  void B_CancelarClick();
  void B_ContinuarClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool& Cancelou;
  std::function<void()> GravaLog;
};

}  // namespace kavro::ui
