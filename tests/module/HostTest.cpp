/*
 * Runs the built host binary as a child process against the module library and checks its exit
 * codes and output for a good settings file, a wrong password, a password on the command line, a
 * settings file others can read, and a missing library. HostRoad::writeConfig writes a settings
 * file into a temporary directory using the test database's conninfo and role password.
 * HostRoad::run then starts the host offscreen with stdout and stderr merged and returns the exit
 * code with the text. ModuleExports loads the library directly with dlopen instead, and calls
 * LibExit before unloading it.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "support/TestDatabase.h"

using kavro::test::TestDatabase;

namespace {

// Both paths are built from KAVRO_BUILD_DIR; if it is unset they become "/kavro-host" and
// "/libpesagemdesossa.so".
QString hostBinary() { return qEnvironmentVariable("KAVRO_BUILD_DIR") + "/kavro-host"; }
QString moduleLibrary() { return qEnvironmentVariable("KAVRO_BUILD_DIR") + "/libpesagemdesossa.so"; }

class HostRoad : public ::testing::Test {
 protected:
  void SetUp() override { KAVRO_REQUIRE_DB(); ASSERT_TRUE(dir.isValid()); }

  // The user and password are written as given, but role_password always comes from the test
  // database's settings for that user. Permissions are applied only after the file is closed, so
  // even a read-only mode still gets its content written. Every call reuses the path desossa.ini
  // and truncates it.
  QString writeConfig(const QString& user, const QString& password, QFile::Permissions perms) {
    const auto s = tdb.settings(user);
    const QString path = dir.filePath("desossa.ini");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QString("[database]\nconninfo=\"%1\"\nuser=%2\npassword=%3\nrole_password=%4\ndefault_company=1\n")
                .arg(tdb.conninfo(), user, password, s.rolePassword).toUtf8());
    f.close();
    f.setPermissions(perms);
    return path;
  }

  struct Run {
    int exitCode;
    QString out;
  };
  // Each extraEnv entry is split at its first '=' only, so "A=b=c" sets A to "b=c". After a
  // timeout the failure is recorded, but the exit code and output are still read.
  Run run(const QStringList& args, const QStringList& extraEnv = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    for (const QString& e : extraEnv) env.insert(e.section('=', 0, 0), e.section('=', 1));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(hostBinary(), QStringList{"--library", moduleLibrary()} + args);
    EXPECT_TRUE(p.waitForFinished(60000)) << "host hung";
    return {p.exitCode(), QString::fromUtf8(p.readAll())};
  }

  TestDatabase tdb;
  QTemporaryDir dir;
  const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
};

}  // namespace

TEST(ModuleExports, OnlyTheThreeProceduresAreExported) {
  void* lib = dlopen(moduleLibrary().toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  EXPECT_NE(dlsym(lib, "DBSync"), nullptr);
  EXPECT_NE(dlsym(lib, "Ex_F_PesagemDesossa"), nullptr);
  EXPECT_NE(dlsym(lib, "LibExit"), nullptr);
  // The mangled C++ symbol must not resolve; only the plain procedure names are reachable.
  EXPECT_EQ(dlsym(lib, "_ZN5kavro2ui6dbSyncEP7pg_conn"), nullptr);
  auto libExit = reinterpret_cast<void (*)()>(dlsym(lib, "LibExit"));
  // Called before dlclose so that the objects built at load are gone while their code is still
  // mapped.
  libExit();  // the singletons made at load
  dlclose(lib);
}

// Language 3 with company 2 gives the English title. With no language or company options, the
// output shows 1 and 1 and the Portuguese title.
TEST_F(HostRoad, WholeRoadModalAndModeless) {
  const QString cfg = writeConfig("operador", tdb.passwordOf("operador"), ownerOnly);
  Run r = run({"--config", cfg, "--language", "3", "--company", "2", "--close-after", "100"});
  EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("Production Entry aberta: idioma=3 empresa=2")) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("usuario=operador")) << r.out.toStdString();

  r = run({"--config", cfg, "--modeless", "--close-after", "100"});
  EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("Entrada Produção aberta: idioma=1 empresa=1")) << r.out.toStdString();
}

// A wrong password must surface the server's own error without echoing the password. A password
// smuggled into --conninfo is refused with a different exit code, and it is not echoed either.
TEST_F(HostRoad, SecretsStayOutOfCommandLineAndMessages) {
  const QString secret = "NotTheRightPassword123";
  const QString cfg = writeConfig("operador", secret, ownerOnly);
  Run r = run({"--config", cfg, "--close-after", "100"});
  EXPECT_EQ(r.exitCode, 69) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("password authentication failed")) << r.out.toStdString();
  EXPECT_FALSE(r.out.contains(secret));

  r = run({"--config", cfg, "--conninfo", tdb.conninfo() + " password=" + secret});
  EXPECT_EQ(r.exitCode, 64) << r.out.toStdString();
  EXPECT_FALSE(r.out.contains(secret));
}

TEST_F(HostRoad, SettingsReadableByOthersAreRefused) {
  // Group and other read bits are added on top of owner-only, so refusal must come from those bits
  // alone.
  const QString cfg = writeConfig("operador", tdb.passwordOf("operador"), ownerOnly | QFile::ReadGroup | QFile::ReadOther);
  Run r = run({"--config", cfg, "--close-after", "100"});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_TRUE(r.out.contains("chmod 600")) << r.out.toStdString();
  EXPECT_FALSE(r.out.contains(tdb.passwordOf("operador")));
}

TEST_F(HostRoad, MissingLibraryIsReported) {
  const QString cfg = writeConfig("operador", tdb.passwordOf("operador"), ownerOnly);
  // Uses its own QProcess without the offscreen variable, because the host must fail before it
  // opens any window.
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(hostBinary(), {"--config", cfg, "--library", dir.filePath("nao-existe.so")});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 70);
  EXPECT_TRUE(QString::fromUtf8(p.readAll()).contains("module not loaded"));
}

// The module reads the installation's settings when it is loaded; a file it
// must refuse may not take the host down with it (the host has its own
// connection and never needs the module's).
TEST_F(HostRoad, ASettingsFileTheModuleRefusesDoesNotKillTheHost) {
  const QString cfg = writeConfig("operador", tdb.passwordOf("operador"), ownerOnly);
  const QString loose = dir.filePath("aberto.ini");
  // The host reads the owner-only file through --config, while the module is pointed at the
  // loosened copy through KAVRO_CONFIG. The two readers therefore meet different files.
  QFile::copy(cfg, loose);
  QFile::setPermissions(loose, ownerOnly | QFile::ReadGroup | QFile::ReadOther);
  Run r = run({"--config", cfg, "--close-after", "100"}, {"KAVRO_CONFIG=" + loose});
  EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("Entrada Produção aberta")) << r.out.toStdString();
  EXPECT_FALSE(r.out.contains("terminate called")) << r.out.toStdString();
  EXPECT_FALSE(r.out.contains(tdb.passwordOf("operador")));
}
