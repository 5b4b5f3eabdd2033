#pragma once
// The release login: a supervisor releases what the weighing blocked by
// typing their name and password, which the database confirms. The
// confirming connection stays open while the dialog lives.
#include <memory>

#include "forms/ui/C_Filter5.h"

class QLabel;
class QLineEdit;

namespace kavro {
class TDatabase;
namespace db {
class Connection;
}
}  // namespace kavro

namespace kavro::ui {

class TF_LoginLiberacaoPesagemDesossa : public TFilter5 {
  Q_OBJECT
 public:
  explicit TF_LoginLiberacaoPesagemDesossa(TDatabase& db, QWidget* parent = nullptr);
  ~TF_LoginLiberacaoPesagemDesossa() override;  // closes the confirming connection

  QLabel* Image1 = nullptr;
  QLabel* Label1 = nullptr;  // "Digite o nome e a Senha do Usuário"
  QLineEdit* Edit1 = nullptr;  // "Usuário"
  QLineEdit* Edit2 = nullptr;  // "Senha": every letter in lower case, shown as "*"

  bool Conected = false;
  QString Username;
  qint64 UserCode = 0;

  void SpeedButton2Click() override;  // OK: checks the pair and closes
  void SpeedButton1Click() override;  // Cancel

  // Whether the confirming connection is open (it is after a success).
  bool conexaoAberta() const { return conexao_ != nullptr; }

 protected:
  void FormKeyPress(QKeyEvent* event, bool* handled) override;
  void showEvent(QShowEvent* event) override;

 private:
  TDatabase& db_;
  std::unique_ptr<db::Connection> conexao_;
};

}  // namespace kavro::ui
