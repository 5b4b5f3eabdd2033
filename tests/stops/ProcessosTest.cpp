#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "stops/Processos.h"

using namespace kavro;

namespace {

// A throwaway "host program" (a copy of sleep under a name of its own, in a
// folder every user may enter), run as this user and as another one: the
// logoff ends this user's instance and leaves the other operator's alone.
// The other user is a bare uid set with setpriv (no account is created);
// that needs root, otherwise only this user's side is checked.
class LogoffProcessos : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pasta.isValid());
    QFile::setPermissions(pasta.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                            QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // a name of this test process's own: tests running at the same time
    // must not end each other's instances
    programa = pasta.filePath(QString("kavro-host-logoff-%1").arg(::getpid()));
    ASSERT_TRUE(QFile::copy("/bin/sleep", programa));
    QFile::setPermissions(programa, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                        QFile::ReadOther | QFile::ExeOther);
  }
  void TearDown() override {
    for (pid_t p : iniciados) {
      ::kill(p, SIGKILL);
      ::waitpid(p, nullptr, 0);
    }
  }
  // Starts the program directly (no shell in between), as `uid` when given.
  pid_t inicia(std::optional<uint> uid = std::nullopt) {
    const pid_t p = ::fork();
    if (p == 0) {
      const QByteArray prog = programa.toLocal8Bit();
      if (uid) {
        const QByteArray u = QByteArray::number(*uid);
        ::execl("/usr/bin/setpriv", "setpriv", ("--reuid=" + u).constData(), ("--regid=" + u).constData(),
                "--clear-groups", prog.constData(), "300", static_cast<char*>(nullptr));
      } else {
        ::execl(prog.constData(), prog.constData(), "300", static_cast<char*>(nullptr));
      }
      ::_exit(127);
    }
    iniciados.push_back(p);
    return p;
  }
  // Whether the child ended within a few seconds (reaped here).
  bool terminou(pid_t p) {
    for (int i = 0; i < 100; ++i) {
      int status = 0;
      if (::waitpid(p, &status, WNOHANG) == p) {
        iniciados.erase(std::remove(iniciados.begin(), iniciados.end(), p), iniciados.end());
        return true;
      }
      QThread::msleep(30);
    }
    return false;
  }
  // Waits until the child runs the program (after setpriv's exec).
  bool executando(pid_t p, uint uid) {
    for (int i = 0; i < 100; ++i) {
      if (instanciasDoPrograma(programa, uid).contains(p)) return true;
      QThread::msleep(20);
    }
    return false;
  }

  QTemporaryDir pasta{QDir::tempPath() + "/kavro-logoff-XXXXXX"};
  QString programa;
  std::vector<pid_t> iniciados;
};

TEST_F(LogoffProcessos, EndsOnlyThisUsersInstancesOfTheHostProgram) {
  const uint eu = ::getuid();
  const pid_t meu = inicia();
  ASSERT_TRUE(executando(meu, eu));
  pid_t outro = 0;
  constexpr uint kOutroUsuario = 54321;
  if (eu == 0) {
    outro = inicia(kOutroUsuario);
    ASSERT_TRUE(executando(outro, kOutroUsuario));
    EXPECT_FALSE(instanciasDoPrograma(programa, eu).contains(outro)) << "another user's instance counted as mine";
  }
  // by name as well as by full path, in any case
  EXPECT_TRUE(instanciasDoPrograma("/outro/caminho/" + QFileInfo(programa).fileName().toUpper(), eu).contains(meu));

  EXPECT_EQ(encerraInstancias(programa, eu, ::getpid()), 1);
  EXPECT_TRUE(terminou(meu));
  if (outro) {
    EXPECT_FALSE(terminou(outro)) << "the logoff ended another operator's session";
    EXPECT_TRUE(executando(outro, kOutroUsuario));
  } else {
    GTEST_SKIP() << "not root: the other user's side needs setpriv as root";
  }
}

TEST_F(LogoffProcessos, TheCallingProcessIsLeftForLast) {
  const uint eu = ::getuid();
  const pid_t meu = inicia();
  ASSERT_TRUE(executando(meu, eu));
  // this instance itself is excepted: it ends after the others
  EXPECT_EQ(encerraInstancias(programa, eu, meu), 0);
  EXPECT_FALSE(terminou(meu));
}

}  // namespace
