#include "stops/Processos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <unistd.h>

namespace kavro {

namespace {

// The real user of a process (first field of "Uid:"); -1 when it is gone.
qint64 usuarioReal(const QString& pid) {
  QFile status(QStringLiteral("/proc/") + pid + QStringLiteral("/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  // the kernel reports no size for it: read it whole, never by its size
  for (const QByteArray& linha : status.readAll().split('\n')) {
    if (linha.startsWith("Uid:")) {
      const QList<QByteArray> campos = linha.mid(4).simplified().split(' ');
      bool ok = false;
      const qint64 uid = campos.isEmpty() ? -1 : campos.first().toLongLong(&ok);
      return ok ? uid : -1;
    }
  }
  return -1;
}

// The link itself, not where it leads: the kernel's name of the program.
QString leLink(const QString& caminho) {
  char buffer[4096];
  const ssize_t n = ::readlink(QFile::encodeName(caminho).constData(), buffer, sizeof buffer - 1);
  return n > 0 ? QFile::decodeName(QByteArray(buffer, int(n))) : QString();
}

QString programaDe(const QString& pid) {
  QString exe = leLink(QStringLiteral("/proc/") + pid + QStringLiteral("/exe"));
  // a program replaced on disk while it runs is still the same program
  if (exe.endsWith(QStringLiteral(" (deleted)"))) exe.chop(10);
  return exe;
}

bool mesmoPrograma(const QString& exe, const QString& programa) {
  if (exe.isEmpty()) return false;
  return exe.toUpper() == programa.toUpper() ||
         QFileInfo(exe).fileName().toUpper() == QFileInfo(programa).fileName().toUpper();
}

}  // namespace

QList<qint64> instanciasDoPrograma(const QString& programa, uint uid) {
  QList<qint64> pids;
  const QStringList entradas = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& e : entradas) {
    bool numero = false;
    const qint64 pid = e.toLongLong(&numero);
    if (!numero) continue;
    // the user first: another user's program is never even read
    if (usuarioReal(e) != qint64(uid)) continue;
    if (mesmoPrograma(programaDe(e), programa)) pids << pid;
  }
  return pids;
}

int encerraInstancias(const QString& programa, uint uid, qint64 exceto) {
  int pedidos = 0;
  for (qint64 pid : instanciasDoPrograma(programa, uid)) {
    if (pid == exceto) continue;
    if (::kill(pid_t(pid), SIGTERM) == 0) ++pedidos;
  }
  return pedidos;
}

void encerraAplicacaoDoUsuario() {
  const QString programa = leLink(QStringLiteral("/proc/self/exe"));
  encerraInstancias(programa, ::getuid(), ::getpid());
  ::kill(::getpid(), SIGTERM);
}

}  // namespace kavro
