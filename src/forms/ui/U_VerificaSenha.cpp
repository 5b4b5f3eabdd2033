/*
 * Builds the password check dialog on TFilter5's body, and the helpers shared by the password
 * dialogs: large fields, a validator forcing one letter case, and routines that take a password
 * out of its field and wipe it. Showing the dialog resets Conectou and proposes the database's
 * user name. Enter moves from the name to the password and confirms there. Confirming sends both
 * to confereVerificaSenha and accepts only when the pair is confirmed, otherwise the dialog stays
 * open after an error message.
 */
#include "forms/ui/U_VerificaSenha.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "database/U_Datamodule_Library.h"
#include "forms/Dialogs.h"
#include "forms/ErrorRouter.h"
#include "forms/LoginCheck.h"

namespace kavro::ui {

// ---------------------------------------------------------------- fields

QValidator::State ConverteCaixa::validate(QString& input, int&) const {
  // The whole text is rewritten on every edit and always accepted, so nothing typed is refused,
  // only recased.
  input = maiusculas_ ? input.toUpper() : input.toLower();
  return Acceptable;
}

void preparaCampoLogin(QLineEdit* edit, bool senha) {
  QFont f = edit->font();
  f.setPointSize(20);
  edit->setFont(f);
  edit->setMinimumHeight(52);
  edit->setMinimumWidth(320);
  edit->setMaxLength(63);  // the longest role name PostgreSQL keeps
  if (senha) {
    // Overrides the name limit set just above: a password may be up to 128 characters.
    edit->setMaxLength(128);
    edit->setEchoMode(QLineEdit::Password);
    // "*" as the plant's screens showed it, not the style's dot
    edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
  }
}

QLabel* rotuloLogin(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  QFont f = l->font();
  f.setPointSize(16);
  l->setFont(f);
  return l;
}

QString retiraSenha(QLineEdit* edit) {
  QString senha = edit->text();
  // setText, not clear(): clear() keeps the removed letters for undo
  edit->setText(QString());
  return senha;
}

void apagaSenha(QString& senha) {
  // the field no longer shares this text, so this overwrites the only copy
  senha.fill(QChar(u'\0'));
  senha.clear();
}

// ---------------------------------------------------------------- dialog

TF_VerificaSenha::TF_VerificaSenha(TDatabase& db, QWidget* parent) : TFilter5(parent), db_(db) {
  setWindowTitle(tr("Login"));
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  setMinimumWidth(560);

  Label1 = new QLabel(tr("Digite o nome do usuário e a senha"), this);
  QFont titulo = Label1->font();
  titulo.setPointSize(16);
  titulo.setBold(true);
  Label1->setFont(titulo);
  Label1->setWordWrap(true);
  corpo()->addWidget(Label1);
  corpo()->addSpacing(6);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(14);
  grid->setVerticalSpacing(12);
  Usuario = new QLineEdit(this);
  Usuario->setObjectName(QStringLiteral("Usuario"));
  preparaCampoLogin(Usuario, false);
  Usuario->setValidator(new ConverteCaixa(true, Usuario));
  Senha = new QLineEdit(this);
  Senha->setObjectName(tr("Senha"));
  preparaCampoLogin(Senha, true);
  Senha->setValidator(new ConverteCaixa(false, Senha));
  QLabel* lUsuario = rotuloLogin(tr("Usuário"), this);
  QLabel* lSenha = rotuloLogin(tr("Senha"), this);
  lUsuario->setBuddy(Usuario);
  lSenha->setBuddy(Senha);
  grid->addWidget(lUsuario, 0, 0);
  grid->addWidget(Usuario, 0, 1);
  grid->addWidget(lSenha, 1, 0);
  grid->addWidget(Senha, 1, 1);
  grid->setColumnStretch(1, 1);
  corpo()->addLayout(grid);
  corpo()->addStretch();
  setTabOrder(Usuario, Senha);

  Usuario->installEventFilter(this);
}

void TF_VerificaSenha::showEvent(QShowEvent* event) {
  TFilter5::showEvent(event);
  // A spontaneous show comes from the window system, such as a restore, so only a show by the
  // program resets the state and refills the name.
  if (event->spontaneous()) return;
  Conectou = false;
  // setText skips the validator, so the name read from the database keeps its case until the field
  // loses focus.
  guarded([this] { Usuario->setText(UsuarioBanco(db_)); });
  Senha->setFocus(Qt::OtherFocusReason);
}

bool TF_VerificaSenha::eventFilter(QObject* watched, QEvent* event) {
  // Upper-cases text that did not pass through ConverteCaixa, such as the name set from the
  // database.
  if (watched == Usuario && event->type() == QEvent::FocusOut) Usuario->setText(Usuario->text().toUpper());
  return TFilter5::eventFilter(watched, event);
}

void TF_VerificaSenha::FormKeyPress(QKeyEvent* event, bool* handled) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const bool esc = event->key() == Qt::Key_Escape;
  if (!enter && !esc) return;
  QWidget* focus = QApplication::focusWidget();
  if (focus == Usuario) {
    *handled = true;
    if (enter) Senha->setFocus(Qt::TabFocusReason);
    else SpeedButton2Click();  // Esc confirms as well; only "&Cancela" gives up
  } else if (focus == Senha) {
    *handled = true;
    SpeedButton2Click();
  } else {
    TFilter5::FormKeyPress(event, handled);
  }
}

void TF_VerificaSenha::SpeedButton2Click() {
  tiraFoco();  // the name is upper-cased on leaving its field
  QString senha = retiraSenha(Senha);
  UserCheck check;
  try {
    // The password is wiped on both paths, and a failure of the check still reaches the caller.
    check = confereVerificaSenha(db_, Usuario->text(), senha);
  } catch (...) {
    apagaSenha(senha);
    throw;
  }
  apagaSenha(senha);
  Conectou = check.conectou;
  // Only a confirmed pair closes the dialog; otherwise it stays open with the password field
  // already emptied by retiraSenha.
  if (Conectou) {
    accept();
    return;
  }
  MessageRequest refused;
  refused.caption = tr("Login");
  refused.text = tr("Senha e usuário não combinam !");
  refused.kind = MsgKind::Error;
  dialogs().message(refused);
  Senha->setFocus(Qt::OtherFocusReason);
}

void TF_VerificaSenha::SpeedButton1Click() {
  // Clears the result and the typed password before the base class handles the cancel.
  Conectou = false;
  Senha->setText(QString());
  TFilter5::SpeedButton1Click();
}

}  // namespace kavro::ui
