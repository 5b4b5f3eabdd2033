// The suite's host, reduced to what the deboning station needs: open the
// database connection, leave the module its parameters in the session
// table, load the module and call its three procedures.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <sys/prctl.h>
#include <sys/resource.h>

#include "database/Connection.h"
#include "database/InstallationSettings.h"
#include "database/U_Datamodule_Library.h"
#include "module/exports/PesagemDesossa.h"
#include <libpq-fe.h>

namespace {

enum Exit { Ok = 0, Usage = 64, NoDatabase = 69, NoLibrary = 70, ModuleFailed = 71 };

// Overwrites a secret where it lies before letting it go.
void wipe(QString& secret) {
  secret.fill(QChar(0));
  secret.clear();
}

void say(const QString& text) { std::fprintf(stderr, "kavro-host: %s\n", text.toLocal8Bit().constData()); }

bool conninfoHasPassword(const QString& conninfo) {
  char* err = nullptr;
  PQconninfoOption* opts = PQconninfoParse(conninfo.toUtf8().constData(), &err);
  if (!opts) {
    if (err) PQfreemem(err);
    return false;
  }
  bool has = false;
  for (PQconninfoOption* o = opts; o->keyword; ++o)
    if (QByteArray(o->keyword) == "password" && o->val && *o->val) has = true;
  PQconninfoFree(opts);
  return has;
}

// The module beside the host (a build folder), else where the package puts
// it: <prefix>/lib/kavro beside <prefix>/bin.
QString defaultModulePath() {
  const QDir bin(QCoreApplication::applicationDirPath());
  const QString beside = bin.filePath(QStringLiteral("libpesagemdesossa.so"));
  if (QFileInfo::exists(beside)) return beside;
  return QDir::cleanPath(bin.filePath(QStringLiteral("../lib/kavro/libpesagemdesossa.so")));
}

// Closes whatever window the module shows once it has been up for a while:
// the headless smoke run drives the whole road this way.
void closeWindowsAfter(int ms) {
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, [ms, started = QDateTime::currentMSecsSinceEpoch(), seen = qint64(0)]() mutable {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible()) { w = top; break; }
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (!w) { seen = 0; return; }
    if (seen == 0) seen = now;
    if (now - seen >= ms) { w->close(); seen = 0; }
    (void)started;
  });
  timer->start(50);
}

}  // namespace

int main(int argc, char** argv) {
  // The settings hold the station's passwords: no core file may carry them.
  struct rlimit noCore {};
  ::setrlimit(RLIMIT_CORE, &noCore);
  ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("kavro-host"));
  QCommandLineParser cli;
  cli.setApplicationDescription(QStringLiteral("Opens the deboning production entry station."));
  cli.addHelpOption();
  QCommandLineOption config({QStringLiteral("c"), QStringLiteral("config")},
                            QStringLiteral("Installation settings (INI, readable only by its owner)."),
                            QStringLiteral("file"), kavro::InstallationSettings::defaultPath());
  QCommandLineOption conninfo(QStringLiteral("conninfo"),
                              QStringLiteral("libpq connection string (no password: it comes from the settings)."),
                              QStringLiteral("string"));
  QCommandLineOption library(QStringLiteral("library"), QStringLiteral("Path of the module."), QStringLiteral("path"),
                             defaultModulePath());
  QCommandLineOption language(QStringLiteral("language"), QStringLiteral("LANGUAGE: 1 Portuguese, 2 Spanish, 3 English."),
                              QStringLiteral("n"), QStringLiteral("1"));
  QCommandLineOption company(QStringLiteral("company"), QStringLiteral("DEFAULT COMPANY."), QStringLiteral("code"));
  QCommandLineOption param(QStringLiteral("param"), QStringLiteral("A further NAME=VALUE for the module."),
                           QStringLiteral("NAME=VALUE"));
  QCommandLineOption modeless(QStringLiteral("modeless"), QStringLiteral("Open the list without waiting for it."));
  QCommandLineOption closeAfter(QStringLiteral("close-after"),
                                QStringLiteral("Close each window the module shows after this many ms (smoke runs)."),
                                QStringLiteral("ms"));
  cli.addOptions({config, conninfo, library, language, company, param, modeless, closeAfter});
  cli.process(app);

  kavro::InstallationSettings settings;
  try {
    settings = kavro::InstallationSettings::load(cli.value(config));
  } catch (const std::exception& e) {
    say(QString::fromUtf8(e.what()));
    return NoDatabase;
  }
  const QString info = cli.isSet(conninfo) ? cli.value(conninfo) : settings.conninfo;
  if (cli.isSet(conninfo) && conninfoHasPassword(info)) {
    say(QStringLiteral("a password on the command line would show in the process list; put it in the settings file"));
    return Usage;
  }
  if (info.isEmpty() && settings.path.isEmpty()) {
    say(QStringLiteral("no settings file at %1 and no --conninfo").arg(cli.value(config)));
    return Usage;
  }
  const QString defaultCompany = cli.isSet(company) ? cli.value(company)
                                 : settings.defaultCompany.isEmpty() ? QStringLiteral("1") : settings.defaultCompany;

  std::unique_ptr<kavro::db::Connection> conn;
  try {
    kavro::db::ConnectOptions options;
    options.conninfo = info;
    options.user = settings.user;
    options.password = settings.password;
    options.applicationName = QStringLiteral("kavro-host");
    conn = kavro::db::Connection::open(options);
    wipe(options.password);  // its own copy first: then the settings hold the only one, wiped in place
    wipe(settings.password);
    // As the suite's host does: the application role, the session's
    // conventions and the company, before the module adopts the session.
    bool companyOk = false;
    const double companyCode = defaultCompany.toDouble(&companyOk);
    kavro::executaPassosAposConectar(*conn, settings.rolePassword, companyOk ? companyCode : 1.0);
    wipe(settings.rolePassword);
    // rows a crashed station left in the session tables go at the next start
    conn->exec(QStringLiteral("SELECT kavro.limpa_sessoes_encerradas()"));
    QStringList params{QStringLiteral("LANGUAGE=") + cli.value(language),
                       QStringLiteral("DEFAULT COMPANY=") + defaultCompany,
                       QStringLiteral("SERVER NAME=") + info,
                       QStringLiteral("USER NAME=") + conn->exec(QStringLiteral("SELECT SESSION_USER")).value(0, 0).toString()};
    params << cli.values(param);
    int order = 0;
    for (const QString& p : params) {
      const qsizetype eq = p.indexOf(u'=');
      if (eq <= 0) continue;
      conn->exec(QStringLiteral("INSERT INTO kavro.kavro_session (name, c_value, n_value) VALUES (:name, :valor, :ordem)"),
                 {{QStringLiteral("name"), QStringLiteral("*BDE*") + p.left(eq)},
                  {QStringLiteral("valor"), p.mid(eq + 1)},
                  {QStringLiteral("ordem"), ++order}});
    }
  } catch (const std::exception& e) {
    say(QStringLiteral("database not reachable: %1").arg(QString::fromUtf8(e.what())));
    return NoDatabase;
  }

  QLibrary module(cli.value(library));
  if (!module.load()) {
    say(QStringLiteral("module not loaded: %1").arg(module.errorString()));
    return NoLibrary;
  }
  auto dbSync = reinterpret_cast<DBSyncFn>(module.resolve("DBSync"));
  auto exF = reinterpret_cast<ExFPesagemDesossaFn>(module.resolve("Ex_F_PesagemDesossa"));
  auto libExit = reinterpret_cast<LibExitFn>(module.resolve("LibExit"));
  if (!dbSync || !exF || !libExit) {
    say(QStringLiteral("%1 does not export DBSync, Ex_F_PesagemDesossa and LibExit").arg(module.fileName()));
    return NoLibrary;
  }

  if (cli.isSet(closeAfter)) closeWindowsAfter(cli.value(closeAfter).toInt());
  int rc = Ok;
  try {
    dbSync(nullptr, conn->handle(), nullptr);
    exF(nullptr, cli.isSet(modeless) ? 0 : 1);
    if (cli.isSet(modeless)) {
      QApplication::setQuitOnLastWindowClosed(true);
      app.exec();
    }
  } catch (const std::exception& e) {
    say(QString::fromUtf8(e.what()));
    rc = ModuleFailed;
  }
  libExit();
  // The module never closes our connection: we do.
  conn.reset();
  return rc;
}
