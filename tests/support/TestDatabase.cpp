/*
 * Gives each test its own PostgreSQL database, copied from kavro_template on the test cluster
 * whose folder comes from KAVRO_TEST_CLUSTER or, failing that, KAVRO_BUILD_DIR/test-cluster. The
 * constructor reads the cluster's kavro.ini and demo logins, then creates the copy; the destructor
 * drops it. conninfo, settings, superuser and user all point at that copy, with passwords looked
 * up from the logins file. Two helpers sit alongside: saving a widget's screenshot and polling
 * until a backend waits on a lock.
 */
#include "support/TestDatabase.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "database/U_Datamodule_Library.h"

namespace kavro::test {

namespace {

QString clusterDir() {
  const QString explicitDir = qEnvironmentVariable("KAVRO_TEST_CLUSTER");
  if (!explicitDir.isEmpty()) return explicitDir;
  const QString build = qEnvironmentVariable("KAVRO_BUILD_DIR");
  return build.isEmpty() ? QString() : build + QStringLiteral("/test-cluster");
}

InstallationSettings clusterSettings() {
  return InstallationSettings::load(clusterDir() + QStringLiteral("/kavro.ini"));
}

// The demo plant's logins: the tests' own file, never the station's settings.
QHash<QString, QString> clusterLogins() {
  QHash<QString, QString> logins;
  QSettings ini(clusterDir() + QStringLiteral("/logins-demo.ini"), QSettings::IniFormat);
  ini.beginGroup(QStringLiteral("users"));
  for (const QString& key : ini.childKeys()) logins.insert(key, ini.value(key).toString());
  return logins;
}

// Doubles embedded quotes so a name is a valid identifier in CREATE and DROP, e.g. a"b becomes
// "a""b".
QString quoted(const QString& id) { return QStringLiteral("\"") + QString(id).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

}  // namespace

QString TestDatabase::clusterDirectory() { return clusterDir(); }

bool TestDatabase::available(QString* why) {
  if (clusterDir().isEmpty()) {
    if (why) *why = QStringLiteral("KAVRO_BUILD_DIR is not set (run through ctest)");
    return false;
  }
  if (!QFileInfo::exists(clusterDir() + QStringLiteral("/kavro.ini"))) {
    if (why) *why = QStringLiteral("no kavro.ini in ") + clusterDir();
    return false;
  }
  return true;
}

TestDatabase::TestDatabase() {
  cluster_ = clusterSettings();
  logins_ = clusterLogins();
  // host='...' dbname=kavro_template
  const QString info = cluster_.conninfo;
  const qsizetype h = info.indexOf(QStringLiteral("host='"));
  // Takes the text between host=' and the next quote, so conninfo must hold host='...'; e.g.
  // "host='/tmp/pg' dbname=kavro_template" gives h = 0 and host_ = /tmp/pg.
  host_ = info.mid(h + 6, info.indexOf(u'\'', h + 6) - h - 6);
  static QAtomicInt counter;
  // The pid keeps parallel test processes apart, and the process-wide counter keeps instances
  // within one process apart, e.g. t_4210_0, then t_4210_1.
  name_ = QStringLiteral("t_%1_%2").arg(::getpid()).arg(counter.fetchAndAddRelaxed(1));
  auto su = db::Connection::open({QStringLiteral("host='%1' dbname=postgres user=postgres").arg(host_)});
  // Connects to the postgres database, since PostgreSQL refuses to copy a template that has other
  // sessions open.
  su->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE kavro_template").arg(quoted(name_)));
}

TestDatabase::~TestDatabase() {
  try {
    auto su = db::Connection::open({QStringLiteral("host='%1' dbname=postgres user=postgres").arg(host_)});
    // FORCE ends sessions a test left connected; every exception is swallowed because a destructor
    // must not throw.
    su->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoted(name_)));
  } catch (...) {
  }
}

QString TestDatabase::conninfo() const { return QStringLiteral("host='%1' dbname=%2").arg(host_, name_); }

// A user missing from logins-demo.ini gets an empty password.
QString TestDatabase::passwordOf(const QString& user) const { return logins_.value(user); }

InstallationSettings TestDatabase::settings(const QString& user) const {
  InstallationSettings s = cluster_;
  s.conninfo = conninfo();
  s.user = user;
  s.password = passwordOf(user);
  s.defaultCompany = QStringLiteral("1");
  return s;
}

std::unique_ptr<db::Connection> TestDatabase::superuser() const {
  return db::Connection::open({conninfo() + QStringLiteral(" user=postgres")});
}

std::unique_ptr<db::Connection> TestDatabase::user(const QString& user, bool enableRole) const {
  db::ConnectOptions o;
  o.conninfo = conninfo();
  o.user = user;
  o.password = passwordOf(user);
  auto conn = db::Connection::open(o);
  // Runs the post-connection steps with the cluster's role password, the same steps a station runs
  // after logging in.
  if (enableRole) executaPassosAposConectar(*conn, cluster_.rolePassword, 1);
  return conn;
}

}  // namespace kavro::test

#include <QDir>
#include <QWidget>

namespace kavro::test {
void saveScreenshot(QWidget* widget, const QString& name) {
  QString dir = qEnvironmentVariable("KAVRO_BUILD_DIR");
  // Without a build folder the screenshots go under the system temp folder.
  if (dir.isEmpty()) dir = QDir::tempPath();
  dir += QStringLiteral("/screenshots");
  QDir().mkpath(dir);
  widget->grab().save(dir + u'/' + name + QStringLiteral(".png"));
}
bool esperaTrava(db::Connection& observador, int pid) {
  // Polls 500 times at 20 ms, giving about 10 s before reporting that the backend never blocked on
  // a lock.
  for (int i = 0; i < 500; ++i) {
    if (observador.exec("SELECT count(*) FROM pg_stat_activity WHERE pid = :p AND wait_event_type = 'Lock'", {{"p", pid}})
            .value(0, 0)
            .toLongLong() == 1)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace kavro::test
