#pragma once
// Settings of an installation: where the database is, who connects and the
// application role's password. They live in an INI file readable only by
// its owner; values are never written to a log or an error text.
#include <QString>

namespace kavro {

struct InstallationSettings {
  QString path;            // the file they came from (empty: none found)
  QString conninfo;        // libpq connection string, never with a password
  QString user;
  QString password;        // secret
  QString rolePassword;    // secret
  QString defaultCompany;  // text, as the host's parameter
  // [database] lock_timeout_ms, statement_timeout_ms: how long a statement
  // of the station may wait for a row another station holds, and how long
  // any statement may run, before the server cancels it (0: no limit).
  // A confirmation holds its order's row for milliseconds (sixteen stations
  // on one order wait 0.5 s at worst), so five seconds of waiting means a
  // station that is stuck, not a busy line; the slowest statement of the
  // screens (the list search on two years of weighings) takes a few tens of
  // milliseconds, so thirty seconds is a server in trouble. Both are what
  // the operator may stare at a frozen screen before being told.
  int lockTimeoutMs = 5000;
  int statementTimeoutMs = 30000;
  // [station] work_dir: the station's work folder (sound files and the
  // like); the plant's Windows stations used C:\Work.
  QString workDir = QStringLiteral("/var/lib/kavro/work");

  // $KAVRO_CONFIG, else $XDG_CONFIG_HOME/kavro/desossa.ini (~/.config when unset).
  static QString defaultPath();
  // Reads the file; a missing file gives empty settings. A file that others
  // may read is refused, so a secret never sits in a world-readable place.
  static InstallationSettings load(const QString& path);
  static InstallationSettings loadDefault() { return load(defaultPath()); }
};

}  // namespace kavro
