#pragma once
// Serial stations without serial hardware: socat pseudo-terminal pairs and
// the simulators of tools/, driven from tests.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <functional>

namespace kavro::test {

inline bool socatInstalado() { return !QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty(); }

// Runs the event loop until the condition holds; false when it never did
// within a generous limit (a hung port, not a slow one).
inline bool espera(const std::function<bool()>& condicao, int limiteMs = 15000) {
  QElapsedTimer t;
  t.start();
  while (!condicao()) {
    if (t.elapsed() > limiteMs) return false;
    QTest::qWait(5);
  }
  return true;
}

// Simulators close their ports on SIGTERM (and drop their lock files).
inline void para(QProcess& p) {
  p.terminate();
  if (!p.waitForFinished(3000)) p.kill();
  p.waitForFinished(1000);
}

inline QString simulador(const char* nome) {
  return qEnvironmentVariable("KAVRO_BUILD_DIR") + QStringLiteral("/tools/") + QString::fromLatin1(nome);
}

// One socat pseudo-terminal pair: the station opens `estacao`, the
// instrument (test or simulator) the other end.
class ParPty {
 public:
  ParPty(const QString& pasta, const QString& nome) {
    estacao = QDir(pasta).filePath(nome);
    instrumento = QDir(pasta).filePath(nome + QStringLiteral("-instrumento"));
    socat_.start(QStringLiteral("socat"),
                 {QStringLiteral("pty,raw,echo=0,link=") + estacao, QStringLiteral("pty,raw,echo=0,link=") + instrumento});
    pronto = socat_.waitForStarted(5000) &&
             espera([&] { return QFileInfo::exists(estacao) && QFileInfo::exists(instrumento); }, 5000);
  }
  ~ParPty() { para(socat_); }
  QString estacao, instrumento;
  bool pronto = false;

 private:
  QProcess socat_;
};

}  // namespace kavro::test
