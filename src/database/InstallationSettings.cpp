/*
 * Finds and reads the station's INI file into InstallationSettings. A file that group or others
 * can access is refused before any value is read. Keys missing from [database] and [station] keep
 * the struct's defaults, and a conninfo is built from separate keys when none is given whole.
 */
#include "database/InstallationSettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <sys/stat.h>

#include "database/Errors.h"

namespace kavro {

namespace {
// the context of these texts in the translation files
struct Tr {
  Q_DECLARE_TR_FUNCTIONS(kavro::BancoDados)
};
}  // namespace

QString InstallationSettings::defaultPath() {
  const QByteArray env = qgetenv("KAVRO_CONFIG");
  if (!env.isEmpty()) return QString::fromLocal8Bit(env);
  QString base = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
  // When XDG_CONFIG_HOME is unset or empty, $HOME/.config is the base.
  if (base.isEmpty()) base = QString::fromLocal8Bit(qgetenv("HOME")) + QStringLiteral("/.config");
  return base + QStringLiteral("/kavro/desossa.ini");
}

static QString quoteConnValue(const QString& v) {
  QString escaped = v;
  // Backslashes are doubled first and quotes get a backslash afterwards, so the backslashes added
  // for quotes are not doubled again: a'b becomes 'a\'b'.
  escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
  return QStringLiteral("'") + escaped + QStringLiteral("'");
}

InstallationSettings InstallationSettings::load(const QString& path) {
  InstallationSettings s;
  // A missing file is not an error: it gives default settings with an empty path.
  if (path.isEmpty() || !QFileInfo::exists(path)) return s;
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0)
    throw Error(Tr::tr("Não foi possível ler o arquivo de configuração %1.").arg(path));
  // Any permission bit for group or others refuses the file: 0640 is refused, while 0600 and 0400
  // pass.
  if (st.st_mode & (S_IRWXG | S_IRWXO))
    throw Error(Tr::tr("O arquivo de configuração %1 pode ser lido por outros usuários; "
                               "deixe-o legível só pelo dono (chmod 600).").arg(path));
  QSettings ini(path, QSettings::IniFormat);
  if (ini.status() != QSettings::NoError)
    throw Error(Tr::tr("Não foi possível ler o arquivo de configuração %1.").arg(path));
  s.path = path;
  ini.beginGroup(QStringLiteral("database"));
  s.conninfo = ini.value(QStringLiteral("conninfo")).toString();
  // Only non-empty keys are used: host db1 and port 5432 give "host='db1' port='5432'", and no
  // keys at all give an empty conninfo.
  if (s.conninfo.isEmpty()) {
    QStringList parts;
    for (const char* key : {"host", "port", "dbname"}) {
      const QString v = ini.value(QLatin1String(key)).toString();
      if (!v.isEmpty()) parts << QLatin1String(key) + QStringLiteral("=") + quoteConnValue(v);
    }
    s.conninfo = parts.join(u' ');
  }
  s.user = ini.value(QStringLiteral("user")).toString();
  s.password = ini.value(QStringLiteral("password")).toString();
  s.rolePassword = ini.value(QStringLiteral("role_password")).toString();
  s.defaultCompany = ini.value(QStringLiteral("default_company")).toString();
  // A value that is not a whole number of milliseconds keeps the default:
  // a typing slip must not leave the station waiting forever.
  const auto millis = [&ini](const QString& key, int fallback) {
    bool ok = false;
    const int v = ini.value(key).toString().trimmed().toInt(&ok);
    // " 7000 " gives 7000. "5s", "-1" or a missing key keep the fallback. "0" is accepted and
    // means no limit.
    return ok && v >= 0 ? v : fallback;
  };
  s.lockTimeoutMs = millis(QStringLiteral("lock_timeout_ms"), s.lockTimeoutMs);
  s.statementTimeoutMs = millis(QStringLiteral("statement_timeout_ms"), s.statementTimeoutMs);
  ini.endGroup();
  ini.beginGroup(QStringLiteral("station"));
  // The current value is passed as the default, so an absent key keeps /var/lib/kavro/work.
  s.workDir = ini.value(QStringLiteral("work_dir"), s.workDir).toString();
  ini.endGroup();
  return s;
}

}  // namespace kavro
