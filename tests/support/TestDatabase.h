#pragma once
// A fresh database per test, copied from the migrated template of the
// run's private cluster, and connections to it as the maintenance
// superuser or as one of the demo users (with their real passwords).
#include <QHash>
#include <QString>
class QWidget;
#include <memory>

#include "database/Connection.h"
#include "database/InstallationSettings.h"

namespace kavro::test {

class TestDatabase {
 public:
  TestDatabase();
  ~TestDatabase();

  const QString& name() const { return name_; }
  QString socketDir() const { return host_; }
  // conninfo of this database, no user, no password
  QString conninfo() const;
  // Settings as an installation of this database would have them.
  InstallationSettings settings(const QString& user = QStringLiteral("operador")) const;
  QString passwordOf(const QString& user) const;

  std::unique_ptr<db::Connection> superuser() const;
  // A demo user's connection with the application role enabled and
  // company 1 selected, as the host leaves it.
  std::unique_ptr<db::Connection> user(const QString& user = QStringLiteral("operador"), bool enableRole = true) const;

  static bool available(QString* why = nullptr);
  static QString clusterDirectory();

 private:
  QString host_;
  QString name_;
  InstallationSettings cluster_;
  QHash<QString, QString> logins_;
};

}  // namespace kavro::test

#define KAVRO_REQUIRE_DB()                                              \
  do {                                                                  \
    QString why_;                                                       \
    if (!kavro::test::TestDatabase::available(&why_))                   \
      GTEST_FAIL() << "test cluster unavailable: " << why_.toStdString(); \
  } while (0)

namespace kavro::test {
// Saves what a widget shows as build/screenshots/<name>.png, so a person
// can look at every dialog the tests drive.
void saveScreenshot(QWidget* widget, const QString& name);
// Waits, asking through `observador`, until the backend `pid` waits for a
// lock (another station holds what it needs); false after ten seconds.
bool esperaTrava(db::Connection& observador, int pid);
}  // namespace kavro::test
