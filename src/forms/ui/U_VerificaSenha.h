#pragma once
// The user check before an action that needs a person's word (a second copy
// of a label, closing an item): the person types their name and password,
// which the database confirms. It stays open until the pair is accepted or
// the operator cancels.
#include <QValidator>

#include "forms/ui/C_Filter5.h"

class QLabel;
class QLineEdit;

namespace kavro {
class TDatabase;
}

namespace kavro::ui {

class TF_VerificaSenha : public TFilter5 {
  Q_OBJECT
 public:
  explicit TF_VerificaSenha(TDatabase& db, QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;     // "Digite o nome do usuário e a senha"
  QLineEdit* Usuario = nullptr; // every letter in upper case
  QLineEdit* Senha = nullptr;   // every letter in lower case, shown as "*"

  bool Conectou = false;
  bool encerra_item = false;

  void SpeedButton2Click() override;  // OK: checks the pair
  void SpeedButton1Click() override;  // Cancel

 protected:
  void FormKeyPress(QKeyEvent* event, bool* handled) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TDatabase& db_;
};

// ---- the fields of the password dialogs

// Turns every letter typed (or pasted, or set) into one case.
class ConverteCaixa : public QValidator {
 public:
  ConverteCaixa(bool maiusculas, QObject* parent) : QValidator(parent), maiusculas_(maiusculas) {}
  State validate(QString& input, int& pos) const override;

 private:
  bool maiusculas_;
};

// Large type and touch-sized fields for the password dialogs.
void preparaCampoLogin(QLineEdit* edit, bool senha);
QLabel* rotuloLogin(const QString& text, QWidget* parent);
// Takes the typed password out of its field: the field keeps neither the
// text nor an undo history of it.
QString retiraSenha(QLineEdit* edit);
// Overwrites and empties a password the caller holds.
void apagaSenha(QString& senha);

}  // namespace kavro::ui
