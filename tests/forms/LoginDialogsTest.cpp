/*
 * Exercises the two password dialogs and the functions behind them. The release login confirms a
 * supervisor and keeps that connection while the dialog lives; the user check keeps asking until a
 * pair is accepted or cancelled. Each test shares an operator session with the module's TDatabase,
 * looks up role oids and counts server sessions through a superuser connection, and records every
 * message through a scripted service. Widget tests drive real dialogs with keystrokes, scripted
 * tests feed queued credentials to the same checks, and the rest call the connection helpers
 * against password files, superusers and handle-less parameters.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <optional>
#include <unistd.h>

#include "database/U_Datamodule_Library.h"
#include "forms/Dialogs.h"
#include "forms/LoginCheck.h"
#include "forms/ui/U_LoginLiberacaoPesagemDessosa.h"
#include "forms/ui/U_VerificaSenha.h"
#include "forms/ui/WidgetDialogs.h"
#include "support/NoDialogo.h"
#include "support/TestDatabase.h"

using namespace kavro;
using kavro::test::noDialogo;
using namespace kavro::ui;
using kavro::test::TestDatabase;

namespace {


// Keys reach a dialog's key preview through the focused control: the
// window must be the active one, as it is on the station.
bool ativa(QWidget* w) {
  w->activateWindow();
  // qWaitForWindowActive returns false if the window does not become active within its timeout,
  // and callers assert on it so keys are never sent to an inactive dialog.
  return QTest::qWaitForWindowActive(w);
}

// The refusal every check shows when the name and password do not open a session.
const QString kRecusa = QStringLiteral("Senha e usuário não combinam !");

// The module's shared connection as the host leaves it: an operator's
// session. The supervisor confirms with the real password.
class LoginDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    KAVRO_REQUIRE_DB();
    host = tdb.user("operador");
    db.attachHandle(host->handle());
    su = tdb.superuser();
    senha = tdb.passwordOf("supervisor");
    ASSERT_FALSE(senha.isEmpty());
    // The role's oid is what a confirmed release reports as userCode.
    oidSupervisor = su->exec("SELECT oid FROM pg_roles WHERE rolname = 'supervisor'").value(0, 0).toLongLong();
    ASSERT_GT(oidSupervisor, 0);
    setDialogService(&scripted);
  }
  void TearDown() override { setDialogService(nullptr); }

  // Counts server sessions of that user in this test database, read through the superuser
  // connection.
  int backends(const QString& usuario) {
    return su->exec("SELECT count(*) FROM pg_stat_activity WHERE datname = :db AND usename = :u",
                    {{"db", tdb.name()}, {"u", usuario}})
        .value(0, 0)
        .toInt();
  }
  // A closed client's backend leaves a moment later: wait (boundedly) for it.
  int backendsQuandoEstaveis(const QString& usuario, int esperado) {
    int n = backends(usuario);
    // At most 400 polls 25 ms apart, about ten seconds. The last count is returned even if it
    // never matched, so the caller's assertion reports the stray session.
    for (int i = 0; i < 400 && n != esperado; ++i) {
      QThread::msleep(25);
      n = backends(usuario);
    }
    return n;
  }

  TestDatabase tdb;
  std::unique_ptr<db::Connection> host;
  std::unique_ptr<db::Connection> su;
  TDatabase db{"Data_Base"};
  QString senha;
  qint64 oidSupervisor = 0;
  ScriptedDialogs scripted;  // catches any message the dialogs show
  WidgetDialogs widgets;
};

}  // namespace

TEST_F(LoginDialogs, ReleaseLoginConfirmsOnlyTheRightPairAndSaysNothing) {
  struct Caso {
    const char* nome;
    QString usuario;
    QString digitada;
    Qt::Key tecla;
    bool confirma;
  };
  const Caso casos[] = {
      {"upper-case name, password typed in upper case", "SUPERVISOR", senha.toUpper(), Qt::Key_Return, true},
      {"wrong password", "supervisor", "errada123", Qt::Key_Return, false},
      {"empty password", "supervisor", "", Qt::Key_Return, false},
      {"another user's name", "operador", senha, Qt::Key_Return, false},
      {"Esc gives up even with the right pair", "SUPERVISOR", senha, Qt::Key_Escape, false},
  };
  for (const Caso& c : casos) {
    scripted.clear();
    // A fresh result per case, so one case's confirmation cannot leak into the next.
    ReleaseLogin login;
    // noDialogo runs the first lambda against the dialog once it is shown, while the second lambda
    // opens it and waits for its answer.
    noDialogo<TF_LoginLiberacaoPesagemDesossa>(
        [&](TF_LoginLiberacaoPesagemDesossa* d) {
          ASSERT_TRUE(ativa(d));
          EXPECT_EQ(d->windowTitle(), "Login para Liberação");
          EXPECT_EQ(d->Edit1->text(), "operador");  // the session's user
          EXPECT_EQ(QApplication::focusWidget(), d->Edit2);
          EXPECT_EQ(d->Edit2->echoMode(), QLineEdit::Password);
          d->Edit1->setText(c.usuario);
          QTest::keyClicks(d->Edit2, c.digitada);
          EXPECT_EQ(d->Edit2->text(), c.digitada.toLower());
          QTest::keyClick(d->Edit2, c.tecla);
          // Either key empties the password field, on success and on refusal alike.
          EXPECT_TRUE(d->Edit2->text().isEmpty());
        },
        [&] { login = widgets.loginLiberacao(db); });
    EXPECT_EQ(login.conected, c.confirma) << c.nome;
    // A refusal leaves username empty and userCode 0; a confirmation reports the name exactly as
    // it was typed.
    EXPECT_EQ(login.username, c.confirma ? c.usuario : QString()) << c.nome;
    EXPECT_EQ(login.userCode, c.confirma ? oidSupervisor : 0) << c.nome;
    EXPECT_TRUE(scripted.shown().empty()) << c.nome;
    // the dialog is gone, and its confirming connection with it
    EXPECT_EQ(backendsQuandoEstaveis("supervisor", 0), 0) << c.nome;
  }
}

TEST_F(LoginDialogs, ReleaseConnectionStaysOpenUntilTheDialogIsReleased) {
  // Built and run by hand, so the dialog outlives exec() and the test can inspect it before
  // deleting it.
  auto* d = new TF_LoginLiberacaoPesagemDesossa(db);
  noDialogo<TF_LoginLiberacaoPesagemDesossa>(
      [&](TF_LoginLiberacaoPesagemDesossa* shown) {
        ASSERT_TRUE(ativa(shown));
        shown->Edit1->setText("Supervisor");
        QTest::keyClicks(shown->Edit2, senha);
        kavro::test::saveScreenshot(shown, "TF_LoginLiberacaoPesagemDesossa");
        shown->SpeedButton2->click();
      },
      [&] { d->exec(); });
  EXPECT_TRUE(d->Conected);
  EXPECT_EQ(d->Username, "Supervisor");
  EXPECT_EQ(d->UserCode, oidSupervisor);
  EXPECT_TRUE(d->conexaoAberta());
  // The confirming connection belongs to the dialog: one supervisor session exists until the
  // delete, then none.
  EXPECT_EQ(backends("supervisor"), 1);
  delete d;
  EXPECT_EQ(backendsQuandoEstaveis("supervisor", 0), 0);
}

TEST_F(LoginDialogs, UserCheckStaysOpenUntilThePairIsAccepted) {
  UserCheck check;
  noDialogo<TF_VerificaSenha>(
      [&](TF_VerificaSenha* d) {
        ASSERT_TRUE(ativa(d));
        EXPECT_EQ(d->windowTitle(), "Login");
        EXPECT_EQ(d->Usuario->text(), "OPERADOR");  // the session's user, upper-cased
        EXPECT_FALSE(d->Conectou);
        EXPECT_FALSE(d->encerra_item);
        EXPECT_EQ(QApplication::focusWidget(), d->Senha);

        d->Usuario->setFocus();
        d->Usuario->selectAll();
        QTest::keyClicks(d->Usuario, "supervisor");
        // The name field upper-cases its input, while the password field lower-cases it.
        EXPECT_EQ(d->Usuario->text(), "SUPERVISOR");
        QTest::keyClick(d->Usuario, Qt::Key_Return);
        // Enter in the name only moves focus to the password; nothing is checked, so no message
        // appears.
        EXPECT_EQ(QApplication::focusWidget(), d->Senha);
        EXPECT_TRUE(scripted.shown().empty());

        // Esc in the password attempts the check, like Enter
        QTest::keyClicks(d->Senha, "errada123");
        QTest::keyClick(d->Senha, Qt::Key_Escape);
        ASSERT_EQ(scripted.texts(), QStringList{kRecusa});
        EXPECT_EQ(scripted.shown()[0].request.kind, MsgKind::Error);
        // A refusal keeps the dialog open, empties the password and puts focus back in it for
        // another try.
        EXPECT_TRUE(d->isVisible());
        EXPECT_FALSE(d->Conectou);
        EXPECT_EQ(QApplication::focusWidget(), d->Senha);
        EXPECT_TRUE(d->Senha->text().isEmpty());
        kavro::test::saveScreenshot(d, "TF_VerificaSenha");

        QTest::keyClicks(d->Senha, senha.toUpper());
        EXPECT_EQ(d->Senha->text(), senha);  // arrives in lower case
        QTest::keyClick(d->Senha, Qt::Key_Return);
      },
      [&] { check = widgets.verificaSenha(db); });
  EXPECT_TRUE(check.conectou);
  EXPECT_EQ(check.usuario, "SUPERVISOR");
  // Only the earlier refusal was shown; the acceptance adds no message.
  EXPECT_EQ(scripted.shown().size(), 1u);
  EXPECT_EQ(backendsQuandoEstaveis("supervisor", 0), 0);  // the check keeps no connection
}

TEST_F(LoginDialogs, UserCheckKeys) {
  enum class Campo { Usuario, Senha, Nenhum };
  struct Caso {
    const char* nome;
    Campo campo;
    Qt::Key tecla;
    bool confere;      // the check ran (refused: a message)
    bool fechou;
  };
  // Every case types a wrong password, so no key can close the dialog; the cases differ only in
  // whether a check runs.
  const Caso casos[] = {
      {"Enter in the name moves on", Campo::Usuario, Qt::Key_Return, false, false},
      {"Esc in the name checks", Campo::Usuario, Qt::Key_Escape, true, false},
      {"Enter in the password checks", Campo::Senha, Qt::Key_Return, true, false},
      {"Esc in the password checks", Campo::Senha, Qt::Key_Escape, true, false},
  };
  for (const Caso& c : casos) {
    scripted.clear();
    TF_VerificaSenha d(db);
    d.show();
    ASSERT_TRUE(ativa(&d)) << c.nome;
    d.Usuario->setText("supervisor");
    QTest::keyClicks(d.Senha, "errada");
    QLineEdit* campo = c.campo == Campo::Usuario ? d.Usuario : d.Senha;
    campo->setFocus();
    QTest::keyClick(campo, c.tecla);
    EXPECT_EQ(scripted.texts(), c.confere ? QStringList{kRecusa} : QStringList{}) << c.nome;
    EXPECT_EQ(d.isVisible(), !c.fechou) << c.nome;
    // Focus ends in the password field whichever key was pressed.
    EXPECT_EQ(QApplication::focusWidget(), d.Senha) << c.nome;
    EXPECT_FALSE(d.Conectou) << c.nome;
  }

  // "&Cancela" gives up, even with the right password typed
  scripted.clear();
  TF_VerificaSenha d(db);
  d.show();
  ASSERT_TRUE(ativa(&d));
  d.Usuario->setText("supervisor");
  QTest::keyClicks(d.Senha, senha);
  // SpeedButton1 hides the dialog without checking: no message, no confirmation, and the typed
  // password is wiped.
  d.SpeedButton1->click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_FALSE(d.Conectou);
  EXPECT_TRUE(d.Senha->text().isEmpty());
  EXPECT_TRUE(scripted.shown().empty());
}

TEST_F(LoginDialogs, ScriptedSeamGivesTheSameAnswers) {
  struct Caso {
    const char* nome;
    std::optional<std::pair<QString, QString>> digitado;
    bool confirma;
  };
  const Caso casos[] = {
      {"right pair, upper-case name", std::pair<QString, QString>{"SUPERVISOR", senha}, true},
      {"wrong password", std::pair<QString, QString>{"supervisor", "errada"}, false},
      {"empty password", std::pair<QString, QString>{"supervisor", ""}, false},
      {"cancelled", std::nullopt, false},
  };
  for (const Caso& c : casos) {
    scripted.clear();
    // A queued pair stands for what the operator types; nullopt stands for cancelling.
    scripted.queueCredentials(c.digitado);
    const ReleaseLogin login = dialogs().loginLiberacao(db);
    EXPECT_EQ(login.conected, c.confirma) << c.nome;
    EXPECT_EQ(login.userCode, c.confirma ? oidSupervisor : 0) << c.nome;
    // The ternary dereferences digitado only when the case confirms, so the cancelled case never
    // touches the empty optional.
    EXPECT_EQ(login.username, c.confirma ? c.digitado->first : QString()) << c.nome;
    EXPECT_TRUE(scripted.shown().empty()) << c.nome;
  }
  EXPECT_EQ(backendsQuandoEstaveis("supervisor", 0), 0);

  scripted.clear();
  // verificaSenha takes queued pairs until one is accepted: the wrong pair yields a single
  // refusal, and the next one confirms.
  scripted.queueCredentials(std::pair<QString, QString>{"SUPERVISOR", "errada"});
  scripted.queueCredentials(std::pair<QString, QString>{"SUPERVISOR", senha});
  UserCheck check = dialogs().verificaSenha(db);
  EXPECT_TRUE(check.conectou);
  EXPECT_EQ(check.usuario, "SUPERVISOR");
  EXPECT_EQ(scripted.texts(), QStringList{kRecusa});

  scripted.clear();
  scripted.queueCredentials(std::pair<QString, QString>{"supervisor", "errada"});
  // A cancel after a refusal ends the check unconfirmed, with the refusal already shown.
  scripted.queueCredentials(std::nullopt);
  check = dialogs().verificaSenha(db);
  EXPECT_FALSE(check.conectou);
  EXPECT_EQ(scripted.texts(), QStringList{kRecusa});
}

TEST_F(LoginDialogs, AnEmptyPasswordIsRefusedWhateverTheEnvironmentOffers) {
  // Both would hand libpq the right password if the typed one were empty.
  QTemporaryDir dir;
  const QString passfile = dir.filePath("pgpass");
  {
    QFile f(passfile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("*:*:*:supervisor:%1\n").arg(senha).toUtf8());
  }
  // libpq ignores a password file that group or others can read, so the file is restricted to its
  // owner to make it count.
  QFile::setPermissions(passfile, QFile::ReadOwner | QFile::WriteOwner);
  struct Caso {
    const char* variavel;
    QString valor;
  };
  const Caso casos[] = {{"PGPASSWORD", senha}, {"PGPASSFILE", passfile}};
  for (const Caso& c : casos) {
    const QByteArray antes = qgetenv(c.variavel);
    qputenv(c.variavel, c.valor.toUtf8());
    // An empty typed password fails even though the environment would supply the right one; wrong
    // and right passwords still behave normally.
    EXPECT_EQ(abreConexaoVerificacao(db, "supervisor", ""), nullptr) << c.variavel;
    EXPECT_FALSE(confereVerificaSenha(db, "supervisor", "").conectou) << c.variavel;
    EXPECT_EQ(abreConexaoVerificacao(db, "supervisor", "errada"), nullptr) << c.variavel;
    EXPECT_NE(abreConexaoVerificacao(db, "supervisor", senha), nullptr) << c.variavel;
    // Each variable is set alone and then restored, or unset if it was absent before, so later
    // tests see the environment as it was.
    if (antes.isNull()) qunsetenv(c.variavel);
    else qputenv(c.variavel, antes);
  }
  EXPECT_EQ(abreConexaoVerificacao(db, "", senha), nullptr);  // never the system user
  // The conninfo points passfile at /dev/null, so no password file is ever consulted.
  EXPECT_TRUE(conninfoVerificacao(db).contains("passfile='/dev/null'"));
}

// The tests run as root, which the cluster maps to its maintenance
// superuser without a password: that login proves nothing. Nor does the
// password of a superuser, who is nobody's to release weighings with.
TEST_F(LoginDialogs, AReleaseIsProvedWithAPasswordAndNeverByASuperuser) {
  // The process id makes the role name unique to this run.
  const QString chefe = QStringLiteral("chefe_%1").arg(::getpid());
  su->exec(QStringLiteral("CREATE ROLE %1 LOGIN SUPERUSER PASSWORD 'chefe123'").arg(chefe));
  struct Caso {
    QString usuario;
    QString digitada;
  };
  // The cases are the maintenance superuser with any password, the same name upper-cased with a
  // real user's password, and a fresh superuser with its own correct password. Every check must
  // refuse all three.
  const Caso casos[] = {{"postgres", "qualquer"}, {"POSTGRES", senha}, {chefe, "chefe123"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.usuario.toStdString());
    EXPECT_EQ(abreConexaoVerificacao(db, c.usuario, c.digitada), nullptr);
    EXPECT_FALSE(confereLoginLiberacao(db, c.usuario, c.digitada).conected);
    EXPECT_FALSE(confereVerificaSenha(db, c.usuario, c.digitada).conectou);
  }
  // the same checks still confirm a person with the right password
  EXPECT_TRUE(confereLoginLiberacao(db, "supervisor", senha).conected);
  EXPECT_TRUE(confereVerificaSenha(db, "supervisor", senha).conectou);
  // The loop asserts only with EXPECT, which does not return early, so the role is always dropped.
  su->exec(QStringLiteral("DROP ROLE %1").arg(chefe));
}

TEST_F(LoginDialogs, WithoutAHandleTheParametersSayWhereToConnect) {
  TDatabase semConexao("Verificacao");
  // whoever the parameters name, only the typed user and password count
  semConexao.setParams({"SERVER NAME=" + tdb.conninfo() + " user=operador password=xyz passfile=/tmp/x"});
  const QString info = conninfoVerificacao(semConexao);
  EXPECT_FALSE(info.contains("user=")) << info.toStdString();
  EXPECT_FALSE(info.contains("password=")) << info.toStdString();
  EXPECT_FALSE(info.contains("xyz")) << info.toStdString();
  // The upper-case typed name reaches the server as supervisor, on the database the parameters
  // named.
  auto conn = abreConexaoVerificacao(semConexao, "SUPERVISOR", senha);
  ASSERT_NE(conn, nullptr);
  const db::Result r = conn->exec("SELECT current_database(), session_user::text");
  EXPECT_EQ(r.value(0, 0).toString(), tdb.name());
  EXPECT_EQ(r.value(0, 1).toString(), "supervisor");
  // Verifying opened a separate connection; the TDatabase itself stays unconnected.
  EXPECT_FALSE(semConexao.connected());

  TDatabase nada("Nada");  // says nothing about a server: nothing is tried
  EXPECT_TRUE(conninfoVerificacao(nada).isEmpty());
  EXPECT_EQ(abreConexaoVerificacao(nada, "supervisor", senha), nullptr);
}
