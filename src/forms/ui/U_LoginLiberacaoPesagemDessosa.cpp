/*
 * Builds and drives the release login dialog. When shown, it fills the user field with the
 * database's user name and moves the focus to the password field. OK, or Enter, reads the password
 * out of Edit2, resets the outcome fields and has confereLoginLiberacao check the pair, which can
 * hand back an open connection. The dialog keeps that connection and accepts only on success, and
 * rejects otherwise. Escape or Cancel empties the password and leaves Conected false.
 */
#include "forms/ui/U_LoginLiberacaoPesagemDessosa.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

#include "database/U_Datamodule_Library.h"
#include "forms/ErrorRouter.h"
#include "forms/LoginCheck.h"
#include "forms/ui/U_VerificaSenha.h"

namespace kavro::ui {

TF_LoginLiberacaoPesagemDesossa::TF_LoginLiberacaoPesagemDesossa(TDatabase& db, QWidget* parent)
    : TFilter5(parent), db_(db) {
  setWindowTitle(tr("Login para Liberação"));
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  setMinimumWidth(640);

  auto* topo = new QHBoxLayout;
  topo->setSpacing(18);
  Image1 = new QLabel(this);
  // Uses the theme's password icon when there is one, else the style's information icon.
  const QIcon icone = QIcon::fromTheme(QStringLiteral("dialog-password"),
                                       style()->standardIcon(QStyle::SP_MessageBoxInformation));
  Image1->setPixmap(icone.pixmap(72, 72));
  Image1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  Image1->setMinimumWidth(84);
  topo->addWidget(Image1);

  auto* campos = new QVBoxLayout;
  campos->setSpacing(10);
  Label1 = new QLabel(tr("Digite o nome e a Senha do Usuário"), this);
  QFont titulo = Label1->font();
  titulo.setPointSize(16);
  titulo.setBold(true);
  Label1->setFont(titulo);
  Label1->setWordWrap(true);
  campos->addWidget(Label1);
  campos->addSpacing(4);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(14);
  grid->setVerticalSpacing(12);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  preparaCampoLogin(Edit1, false);
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  preparaCampoLogin(Edit2, true);
  Edit2->setValidator(new ConverteCaixa(false, Edit2));
  QLabel* lUsuario = rotuloLogin(tr("Usuário"), this);
  QLabel* lSenha = rotuloLogin(tr("Senha"), this);
  // The buddies let each label's mnemonic move the focus to its field.
  lUsuario->setBuddy(Edit1);
  lSenha->setBuddy(Edit2);
  grid->addWidget(lUsuario, 0, 0);
  grid->addWidget(Edit1, 0, 1);
  grid->addWidget(lSenha, 1, 0);
  grid->addWidget(Edit2, 1, 1);
  grid->setColumnStretch(1, 1);
  campos->addLayout(grid);
  topo->addLayout(campos, 1);

  corpo()->addLayout(topo);
  corpo()->addStretch();
  setTabOrder(Edit1, Edit2);
}

TF_LoginLiberacaoPesagemDesossa::~TF_LoginLiberacaoPesagemDesossa() = default;

void TF_LoginLiberacaoPesagemDesossa::showEvent(QShowEvent* event) {
  TFilter5::showEvent(event);
  // Spontaneous show events come from the window system, for instance when a minimised window is
  // restored. Only the dialog's own show refills the user name and moves the focus, so a restore
  // never overwrites what was typed.
  if (event->spontaneous()) return;
  guarded([this] { Edit1->setText(UsuarioBanco(db_)); });
  Edit2->setFocus(Qt::OtherFocusReason);
}

void TF_LoginLiberacaoPesagemDesossa::FormKeyPress(QKeyEvent* event, bool* handled) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      *handled = true;
      SpeedButton2Click();
      break;
    case Qt::Key_Escape:
      *handled = true;
      SpeedButton1Click();
      break;
    default:
      break;
  }
}

void TF_LoginLiberacaoPesagemDesossa::SpeedButton2Click() {
  tiraFoco();
  // The password is held in a local that apagaSenha wipes on every exit path, the throwing one
  // included.
  QString senha = retiraSenha(Edit2);
  // The outcome is reset before the check, so a refused or failing check never leaves an earlier
  // success's user, code or connection behind.
  Conected = false;
  Username.clear();
  UserCode = 0;
  conexao_.reset();
  ReleaseLogin login;
  std::unique_ptr<db::Connection> conexao;
  try {
    login = confereLoginLiberacao(db_, Edit1->text(), senha, conexao);
  } catch (...) {
    // On an exception the password is wiped and the dialog rejected, and then the error goes on to
    // the caller.
    apagaSenha(senha);
    reject();
    throw;
  }
  apagaSenha(senha);
  // a refused pair says nothing: the dialog just closes unconfirmed
  if (login.conected) {
    // The connection confereLoginLiberacao opened is kept only on success; otherwise the local
    // pointer releases it on return.
    conexao_ = std::move(conexao);
    Conected = true;
    Username = login.username;
    UserCode = login.userCode;
    accept();
  } else {
    reject();
  }
}

void TF_LoginLiberacaoPesagemDesossa::SpeedButton1Click() {
  Conected = false;
  // Empties the password so it does not stay in the field after a cancel.
  Edit2->setText(QString());
  TFilter5::SpeedButton1Click();
}

}  // namespace kavro::ui
