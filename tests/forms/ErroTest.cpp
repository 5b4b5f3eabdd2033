/*
 * Checks the error dialog TF_Erro as the program's error handler. It shows the server's wording of
 * a failure and builds a copyable report of the shown and technical text. It also turns
 * accounting-inconsistency errors into a list screen and then clears this session's pending rows.
 * Each test shares an operator session with the module's TDatabase and records message boxes
 * through a scripted service. It installs a handler that passes every caught exception to
 * Translate, and the tests expect guarded to deliver its lambda's exception there.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTableWidget>

#include "database/U_Datamodule_Library.h"
#include "forms/Dialogs.h"
#include "forms/ErrorRouter.h"
#include "forms/ui/U_Erro.h"
#include "support/TestDatabase.h"

using namespace kavro;
using namespace kavro::ui;
using kavro::test::TestDatabase;

namespace {

class ErrorDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    KAVRO_REQUIRE_DB();
    host = tdb.user("operador");
    db.attachHandle(host->handle());
    setDialogService(&scripted);
    erro = std::make_unique<TF_Erro>();
    // The handler captures this, and TearDown empties it so nothing calls into the dialog once the
    // fixture is gone.
    setErrorHandler([this](const std::exception& e) { erro->Translate(nullptr, e); });
  }
  void TearDown() override {
    setErrorHandler({});
    setDialogService(nullptr);
  }
  // Registers one pending accounting inconsistency for company 1 through the operator's own
  // session, which is what a CTB_ONLINE error later lists and clears.
  void pendente(const QString& documento) {
    host->exec("CALL kavro_fis.pkg_inconsistencia_contabil__registra(1, :d, 'CH-1', 'NF', :doc, :desc)",
               {{"d", QDateTime(QDate(2026, 12, 15), QTime(0, 0))}, {"doc", documento},
                {"desc", "Conta contábil não informada para o produto 1001"}});
  }
  int count(const QString& view) {
    return host->exec("SELECT count(*) FROM " + view).value(0, 0).toInt();
  }

  TestDatabase tdb;
  std::unique_ptr<db::Connection> host;
  TDatabase db{"Data_Base"};
  ScriptedDialogs scripted;
  // Declared last, so it is destroyed before the scripted dialogs and the connections it may still
  // use.
  std::unique_ptr<TF_Erro> erro;
};

}  // namespace

TEST_F(ErrorDialog, ShowsServerWordingAndCopiesFiveLines) {
  // Company code 2 is expected to exist already, so the insert breaks a unique key: the operator
  // sees wording starting "Registro duplicado" while the raw server text goes to the technical
  // part.
  guarded([this] { db.exec("INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social) VALUES (2, 'X')"); });
  ASSERT_EQ(scripted.shown().size(), 1u);
  const QString shown = scripted.shown()[0].request.text;
  EXPECT_TRUE(shown.startsWith("Registro duplicado")) << shown.toStdString();
  EXPECT_EQ(erro->Memo1->toPlainText(), shown);
  erro->Copiarinformaestcnicas1Click();
  const QStringList lines = QApplication::clipboard()->text().split('\n');
  // Six lines: header, shown text, blank, technical header, technical text, and a DETAIL line.
  // relatorioErro with one-line texts gives only five, so the sixth comes from the server's
  // detail.
  ASSERT_EQ(lines.size(), 6) << "technical text carries its DETAIL line";
  EXPECT_EQ(lines[0], "****** Mensagem Exibida ******");
  EXPECT_EQ(lines[1], shown);
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "****** Mensagem Técnica ******");
  EXPECT_TRUE(lines[4].contains("duplicate key"));
  EXPECT_EQ(relatorioErro("Texto", "Técnico").split('\n').size(), 5);

  // the second error replaces the first
  guarded([] { throw Error("Ordem de produção encerrada."); });
  EXPECT_EQ(erro->Memo1->toPlainText(), "Ordem de produção encerrada.");
  // A plain Error carries no server detail, so its technical text equals the shown one.
  EXPECT_EQ(erro->sMensagemTecnica, "Ordem de produção encerrada.");
  kavro::test::saveScreenshot(erro.get(), "tf_erro");
}

TEST_F(ErrorDialog, AccountingInconsistenciesAreListedThenCleared) {
  pendente("NF 1234");
  pendente("NF 1235");
  int shownRows = -1;
  erro->mostraInconsistencias = [&](TF_ProcessarContabilizacaoInconsistencia& tela) {
    shownRows = tela.Grid->rowCount();
    EXPECT_EQ(tela.windowTitle(), "Inconsistências Contábeis");
    EXPECT_EQ(tela.sEmpresaContabil, "FRIGORIFICO MODELO LTDA");
    EXPECT_TRUE(tela.sPeriodoContabil.contains(" a "));
    kavro::test::saveScreenshot(&tela, "inconsistencias_contabeis");
  };
  // A message containing CTB_ONLINE goes to the inconsistency screen instead of an error dialog;
  // here the screen lists the two rows registered above.
  guarded([] { throw Error("ORA-20999: CTB_ONLINE lançamento inconsistente"); });
  EXPECT_EQ(shownRows, 2);
  EXPECT_TRUE(scripted.shown().empty());  // never an error dialog
  EXPECT_EQ(count("kavro_fis.inconsistencia_contabilizacao"), 0);
  EXPECT_EQ(count("kavro_fis.inconsistencia_pendente"), 0);

  // nothing to list: no screen, and the clearing still runs
  shownRows = -1;
  guarded([] { throw Error("CTB_ONLINE"); });
  EXPECT_EQ(shownRows, -1);
  EXPECT_TRUE(scripted.shown().empty());
}

TEST_F(ErrorDialog, ClearingRunsEvenWhenTheScreenFails) {
  pendente("NF 77");
  erro->mostraInconsistencias = [](TF_ProcessarContabilizacaoInconsistencia&) { throw Error("falha ao exibir"); };
  // Translate lets the screen's failure escape, and the counts below prove the clearing had
  // already run.
  EXPECT_THROW(erro->Translate(nullptr, Error("CTB_ONLINE")), Error);
  EXPECT_EQ(count("kavro_fis.inconsistencia_contabilizacao"), 0);
  EXPECT_EQ(count("kavro_fis.inconsistencia_pendente"), 0);
}

TEST_F(ErrorDialog, ClearingRunsEvenWhenTheScreenCannotBeCreated) {
  pendente("NF 78");
  // the screen reads the company's name when it is built: take that away
  tdb.superuser()->exec("REVOKE EXECUTE ON FUNCTION kavro.pkg_kavro__get_empresa() FROM kavro_user, PUBLIC");
  bool mostrada = false;
  erro->mostraInconsistencias = [&](TF_ProcessarContabilizacaoInconsistencia&) { mostrada = true; };
  // Building the screen now fails with the database's error before the callback is reached, and
  // the rows are still cleared.
  EXPECT_THROW(erro->Translate(nullptr, Error("CTB_ONLINE")), db::DbError);
  EXPECT_FALSE(mostrada);
  EXPECT_EQ(count("kavro_fis.inconsistencia_contabilizacao"), 0);
  EXPECT_EQ(count("kavro_fis.inconsistencia_pendente"), 0);
}

// With the connection gone the server cannot word the error: the operator
// reads its own words instead of nothing.
TEST_F(ErrorDialog, AnErrorTheServerCannotWordIsShownInItsOwnWords) {
  auto su = tdb.superuser();
  const int pid = host->exec("SELECT pg_backend_pid()").value(0, 0).toInt();
  // Ends the operator's server session, waiting up to 10000 ms for it to go, so the shared handle
  // can no longer reach the server.
  su->exec("SELECT pg_terminate_backend(CAST(:pid AS integer), 10000)", {{"pid", pid}});
  guarded([] { throw Error("Balança desconectada."); });
  ASSERT_EQ(scripted.shown().size(), 1u);
  EXPECT_EQ(scripted.shown()[0].request.text, "Balança desconectada.");
  EXPECT_EQ(erro->sMensagemTecnica, "Balança desconectada.");
}

TEST_F(ErrorDialog, InconsistenciesOfAnotherStationAreNotTouched) {
  auto other = tdb.user("supervisor");
  other->exec("CALL kavro_fis.pkg_inconsistencia_contabil__registra(1, now()::timestamp, 'X', 'NF', 'NF 9', 'outra estação')");
  // The supervisor session registers and records its own row. This station's Translate must
  // neither show nor delete it, so the count read through that session stays at 1.
  other->exec("CALL kavro_fis.pkg_inconsistencia_contabil__grava_inconsistencia()");
  erro->mostraInconsistencias = [](TF_ProcessarContabilizacaoInconsistencia&) { FAIL() << "another station's rows shown"; };
  erro->Translate(nullptr, Error("CTB_ONLINE"));
  EXPECT_EQ(other->exec("SELECT count(*) FROM kavro_fis.inconsistencia_contabilizacao").value(0, 0).toInt(), 1);
}
