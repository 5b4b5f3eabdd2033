/*
 * Drives the module's entry points in-process. dbSync adopts a host libpq handle and consumes the
 * session parameters written to kavro.kavro_session. exFPesagemDesossa opens the production entry
 * list either modally or modeless, and libExit tears the module's globals down. Each fixture test
 * installs scripted dialogs so every message shown can be inspected, clears the destruction log
 * and loads the library; TearDown undoes this in reverse order. The ClockCheck tests call
 * relogiosConferem directly to pin its three-hour tolerance and its handling of the server's
 * rounded seconds.
 */
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <QApplication>
#include <QTimer>
#include <QTimeZone>

#include "database/U_Datamodule_Library.h"
#include "desossa/ui/U_PesagemDesossa.h"
#include "forms/Dialogs.h"
#include "forms/ErrorRouter.h"
#include "forms/ui/C_PesquisaGlobal5.h"
#include "forms/ui/U_Erro.h"
#include "module/Lifecycle.h"
#include "module/ModuleClock.h"
#include "module/ui/Module.h"
#include "support/TestDatabase.h"

using namespace kavro;
using namespace kavro::ui;
using kavro::test::TestDatabase;

namespace {

// The message the modal list shows when the clocks disagree; the tests compare it word for word.
const QString kClockWarning = "Data/hora do servidor é muito diferente do computador local.";

class ModuleLifecycle : public ::testing::Test {
 protected:
  // The scripted dialog service is installed before the library loads. The destruction log is
  // cleared so that LibExitClearsEveryReferenceBeforeDestroying sees only this test's entries.
  void SetUp() override {
    KAVRO_REQUIRE_DB();
    setDialogService(&dialogs_);
    registroDestruicoes().clear();
    carregaBiblioteca();
    host = tdb.user("operador");
  }
  void TearDown() override {
    // libExit runs first so the module is gone before the injected clock and the dialog service it
    // may use are removed.
    libExit();
    setRelogioLocal({});
    setDialogService(nullptr);
  }
  // Each "NAME=value" becomes a row named "*BDE*NAME" holding the text after the first '=', with
  // n_value set to its 1-based position. For example, {"LANGUAGE=3", "USER NAME=operador"} gives
  // rows 1 and 2 in that order, which DBSyncAdopts expects back in the same order.
  void writeParams(db::Connection& c, const QStringList& params) {
    int n = 0;
    for (const QString& p : params) {
      const qsizetype eq = p.indexOf('=');
      c.exec("INSERT INTO kavro.kavro_session (name, c_value, n_value) VALUES (:n, :v, :o)",
             {{"n", "*BDE*" + p.left(eq)}, {"v", p.mid(eq + 1)}, {"o", ++n}});
    }
  }
  // Opens the list modally and reports whether it was shown; it is closed
  // as soon as it is up.
  bool openModalList() {
    // exFPesagemDesossa(true) blocks in the list's modal loop, and this 20 ms timer ticks inside
    // it, closing whatever modal widget is up. If the clock check refuses the list, the call
    // returns without showing it and shown stays false.
    bool shown = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        shown = shown || w == F_PesagemDesossa;
        w->close();
      }
    });
    closer.start(20);
    exFPesagemDesossa(true);
    return shown;
  }
  TestDatabase tdb;
  std::unique_ptr<db::Connection> host;
  ScriptedDialogs dialogs_;
};

}  // namespace

TEST_F(ModuleLifecycle, DBSyncAdoptsHandleParametersAndLanguage) {
  writeParams(*host, {"LANGUAGE=3", "DEFAULT COMPANY=1", "USER NAME=operador"});
  // dbSync adopts the handle, reads the parameters and deletes the rows, as the count of zero
  // further down confirms.
  dbSync(host->handle());
  TDatabase& db = DataModule_Library->Database1;
  EXPECT_TRUE(db.adopted());
  EXPECT_EQ(db.handle(), host->handle());
  EXPECT_EQ(db.params(), QStringList({"LANGUAGE=3", "DEFAULT COMPANY=1", "USER NAME=operador"}));
  EXPECT_EQ(DataModule_Library->siLangDispatcher_Main.activeLanguage(), 3);
  EXPECT_EQ(host->exec("SELECT count(*) FROM kavro.kavro_session").value(0, 0).toInt(), 0);
  EXPECT_TRUE(errorHandlerInstalled());
  // the adopted session is used as the host left it: no role or company change
  EXPECT_EQ(&dataBase(), &db);
  EXPECT_EQ(UsuarioBanco(), "operador");

  // English texts follow
  exFPesagemDesossa(false);
  ASSERT_NE(F_PesagemDesossa, nullptr);
  EXPECT_EQ(F_PesagemDesossa->windowTitle(), "Production Entry");
  F_PesagemDesossa->close();
  QApplication::processEvents();
}

TEST_F(ModuleLifecycle, LanguageFallsBackToPortuguese) {
  struct Case {
    QStringList params;
    int expected;
  };
  // An empty list, an empty value, a non-number, a fraction and the unknown 9 all fall back to 1.
  // Spaces around the value and a lower-case key are accepted. Each dbSync consumes its rows, so
  // every case starts from an empty table.
  const std::vector<Case> cases = {
      {{}, 1}, {{"LANGUAGE="}, 1}, {{"LANGUAGE=abc"}, 1}, {{"LANGUAGE=2.5"}, 1},
      {{"LANGUAGE=2"}, 2}, {{"LANGUAGE= 3 "}, 3}, {{"language=3"}, 3}, {{"LANGUAGE=9"}, 1},
  };
  for (const Case& c : cases) {
    writeParams(*host, c.params);
    dbSync(host->handle());
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main.activeLanguage(), c.expected) << c.params.join(",").toStdString();
    EXPECT_EQ(idiomaAtivo(), c.expected);
  }
}

TEST_F(ModuleLifecycle, SecondDBSyncClosesDatasetsAndLeavesPreviousConnectionOpen) {
  writeParams(*host, {"LANGUAGE=2"});
  dbSync(host->handle());
  TQuery q;
  q.SQL << "SELECT 1 AS x";
  q.open();
  ASSERT_TRUE(q.active());

  // The second session has no parameter rows, so the parameter list comes back empty and the
  // language falls back to 1. The first handle belongs to the host and is not closed.
  auto second = tdb.user("supervisor");
  dbSync(second->handle());
  EXPECT_FALSE(q.active());
  EXPECT_EQ(DataModule_Library->Database1.handle(), second->handle());
  // no rows written for the new session: empty list, language 1
  EXPECT_TRUE(DataModule_Library->Database1.params().isEmpty());
  EXPECT_EQ(DataModule_Library->siLangDispatcher_Main.activeLanguage(), 1);
  EXPECT_EQ(UsuarioBanco(), "supervisor");
  // the host's first connection is still open and usable
  EXPECT_EQ(PQstatus(host->handle()), CONNECTION_OK);
  EXPECT_EQ(host->exec("SELECT 7").value(0, 0).toInt(), 7);
}

TEST(ClockCheck, ThreeHoursEitherWayIsTheLimit) {
  const QDateTime server(QDate(2026, 12, 15), QTime(12, 0));
  struct Case {
    qint64 offsetSecs;
    bool agrees;
  };
  // The limit is inclusive. At 3 h exactly the clocks agree, at 3 h 1 s they do not, and 2 h 59
  // min agrees.
  for (const Case& c : {Case{0, true}, Case{3 * 3600, true}, Case{-3 * 3600, true}, Case{3 * 3600 + 1, false},
                        Case{-3 * 3600 - 1, false}, Case{2 * 3600 + 59 * 60, true}, Case{-(3 * 3600 + 60), false},
                        Case{-24 * 3600, false}})
    EXPECT_EQ(relogiosConferem(server.addSecs(c.offsetSecs), server), c.agrees) << c.offsetSecs;
}

// The server reads its clock to the whole second, rounded; a local clock
// exactly 3 h away from the server's true time agrees whatever the fraction.
TEST(ClockCheck, ExactlyThreeHoursAgreesWhateverTheServerRounded) {
  for (int fracao : {0, 1, 400, 499, 500, 501, 600, 999}) {
    const QDateTime verdadeira = QDateTime(QDate(2026, 12, 15), QTime(12, 0)).addMSecs(fracao);
    // A fraction of 500 ms or more is read one second later. At 600 ms the true time is
    // 12:00:00.600 and the reading is 12:00:01, so a local 15:00:00.600 must agree while
    // 15:00:01.600 must not. At 400 ms the reading is 12:00:00, so 15:00:00.400 must still agree.
    const QDateTime lida = QDateTime(QDate(2026, 12, 15), QTime(12, 0)).addSecs(fracao >= 500 ? 1 : 0);
    SCOPED_TRACE(fracao);
    EXPECT_TRUE(relogiosConferem(verdadeira.addSecs(3 * 3600), lida));
    EXPECT_TRUE(relogiosConferem(verdadeira.addSecs(-3 * 3600), lida));
    EXPECT_FALSE(relogiosConferem(verdadeira.addSecs(3 * 3600 + 1), lida));
    EXPECT_FALSE(relogiosConferem(verdadeira.addSecs(-3 * 3600 - 1), lida));
  }
}

TEST_F(ModuleLifecycle, ModalListOpensWithinThreeHoursOfTheServer) {
  dbSync(host->handle());
  const QDateTime server = DataHoraServidor();
  // The local clock is placed 2 h 59 min ahead of the server time just read, which falls inside
  // the limit.
  setRelogioLocal([server] { return server.addSecs(2 * 3600 + 59 * 60); });
  EXPECT_TRUE(openModalList());
  EXPECT_TRUE(dialogs_.shown().empty());
  EXPECT_EQ(F_PesagemDesossa, nullptr);  // destroyed on return
}

TEST_F(ModuleLifecycle, ModalListRefusedWhenLocalClockIsOffByMoreThanThreeHours) {
  dbSync(host->handle());
  const QDateTime server = DataHoraServidor();
  // The local clock is 3 h 1 min behind, so exactly one OK-only warning appears and the list is
  // never shown.
  setRelogioLocal([server] { return server.addSecs(-(3 * 3600 + 60)); });
  EXPECT_FALSE(openModalList());
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].request.text, kClockWarning);
  EXPECT_EQ(dialogs_.shown()[0].request.buttons, BtnOk);
  EXPECT_EQ(F_PesagemDesossa, nullptr);
}

TEST_F(ModuleLifecycle, ServerClockShiftedBySessionTimeZoneIsRefused) {
  // No injected clock: the server's session is moved 3 h 01 min ahead of
  // this machine's wall clock.
  const int localOffsetMin = QDateTime::currentDateTime().offsetFromUtc() / 60 + 3 * 60 + 1;
  const QString zone = QString("%1%2:%3").arg(localOffsetMin < 0 ? "-" : "+")
                           .arg(qAbs(localOffsetMin) / 60, 2, 10, QChar('0')).arg(qAbs(localOffsetMin) % 60, 2, 10, QChar('0'));
  host->exec(QString("SET TIME ZONE INTERVAL '%1' HOUR TO MINUTE").arg(zone));
  dbSync(host->handle());
  EXPECT_FALSE(openModalList());
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].request.text, kClockWarning);
}

TEST_F(ModuleLifecycle, ModelessListIsNeverClockChecked) {
  dbSync(host->handle());
  // A local clock two days off would fail the modal check, yet the modeless path shows the list
  // without any dialog.
  setRelogioLocal([] { return QDateTime::currentDateTime().addDays(-2); });
  exFPesagemDesossa(false);
  ASSERT_NE(F_PesagemDesossa, nullptr);
  EXPECT_TRUE(F_PesagemDesossa->isVisible());
  EXPECT_TRUE(dialogs_.shown().empty());
  F_PesagemDesossa->close();
  QApplication::processEvents();
}

TEST_F(ModuleLifecycle, LibExitClearsEveryReferenceBeforeDestroying) {
  dbSync(host->handle());
  libExit();
  // Each global is cleared in this order, with the data module last. Afterwards the "Data_Base"
  // lookup also finds nothing, and the host's adopted handle stays open.
  EXPECT_EQ(registroDestruicoes(),
            QStringList({"F_PesquisaGlobal:limpa", "F_PesquisaGlobal2:limpa", "F_PesquisaGlobal5:limpa",
                         "F_PesquisaGlobal5Report:limpa", "F_Erro:limpa", "DataModule_Library:limpa"}));
  EXPECT_EQ(F_PesquisaGlobal, nullptr);
  EXPECT_EQ(F_PesquisaGlobal2, nullptr);
  EXPECT_EQ(F_PesquisaGlobal5, nullptr);
  EXPECT_EQ(F_PesquisaGlobal5Report, nullptr);
  EXPECT_EQ(F_Erro, nullptr);
  EXPECT_EQ(DataModule_Library, nullptr);
  EXPECT_EQ(TDatabase::find("Data_Base"), nullptr);
  EXPECT_FALSE(errorHandlerInstalled());
  // the host's connection survives the module
  EXPECT_EQ(PQstatus(host->handle()), CONNECTION_OK);
}

TEST_F(ModuleLifecycle, EscapingErrorsReachTheErrorDialogInServerWording) {
  dbSync(host->handle());
  // The duplicate key is reported in Portuguese with the constraint's name, while the server's raw
  // wording is kept in F_Erro's technical text. An Abort is swallowed without any dialog.
  guarded([] { dataBase().exec("INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'X')"); });
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].request.text,
            "Registro duplicado: já existe um registro com esta chave (empresa_pkey).");
  EXPECT_TRUE(F_Erro->sMensagemTecnica.contains("duplicate key"));
  guarded([] { throw Abort(); });
  EXPECT_EQ(dialogs_.shown().size(), 1u);  // a silent abort shows nothing
}

// The host may call Ex_F_PesagemDesossa before DBSync: the module's dialogs
// and its error dialog are there from the load on.
TEST_F(ModuleLifecycle, DialogsAndTheErrorDialogWorkWhicheverExportComesFirst) {
  // The library is reloaded with the dialog service and error handler removed, so both must be
  // installed by the load itself. It is then reloaded with the scripted dialogs so TearDown's
  // libExit finds a loaded module.
  libExit();
  setDialogService(nullptr);
  setErrorHandler({});
  carregaBiblioteca();
  EXPECT_TRUE(dialogServiceInstalled());
  EXPECT_TRUE(errorHandlerInstalled());
  libExit();
  setDialogService(&dialogs_);
  carregaBiblioteca();
}

// Whatever an export meets (here: the installation's settings could not be
// read and there is no host handle) is shown, never thrown into the host.
TEST_F(ModuleLifecycle, AnExportNeverThrowsIntoTheHost) {
  // With the settings error set, the modal export shows the chmod hint and creates no list. An
  // arbitrary std::runtime_error is also caught and becomes a second dialog.
  DataModule_Library->Database1.setSettingsError("O arquivo de configuração x.ini pode ser lido por outros usuários; "
                                                 "deixe-o legível só pelo dono (chmod 600).");
  EXPECT_NO_THROW(exportaSemExcecao([] { exFPesagemDesossa(true); }));
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_TRUE(dialogs_.shown()[0].request.text.contains("chmod 600")) << dialogs_.shown()[0].request.text.toStdString();
  EXPECT_EQ(F_PesagemDesossa, nullptr);
  EXPECT_NO_THROW(exportaSemExcecao([] { throw std::runtime_error("qualquer"); }));
  EXPECT_EQ(dialogs_.shown().size(), 2u);
}
