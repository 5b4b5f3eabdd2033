/*
 * Tests the deboning weighing list against a real database. Each test seeds lines, production
 * tables, orders and weighings through the superuser connection `su`, then drives a
 * `PesagemDesossaLista` built on `db`, which is attached to the operator's connection. Results are
 * checked through the rows of `Q_PesagemDesossa`, the `visao` flags and the texts captured by
 * `ScriptedDialogs`. SetUp must run before any helper: `linha` and `ordem` write through `su`, and
 * the list only sees what the operator's grants and line links allow.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "database/Errors.h"
#include "database/U_Datamodule_Library.h"
#include "desossa/PesagemDesossaLista.h"
#include "desossa/ui/U_PesagemDesossa.h"
#include "forms/Dialogs.h"
#include "forms/ErrorRouter.h"
#include "support/TestDatabase.h"

using namespace kavro;
using kavro::test::TestDatabase;

namespace {

// A line of its own per test, with orders programmed for today, so that
// the demo plant's data never decides a result.
class ListaPesagem : public ::testing::Test {
 protected:
  void SetUp() override {
    KAVRO_REQUIRE_DB();
    su = tdb.superuser();
    // Procedence 9001 and product 9001 are the defaults that `ordem` writes into every order, so
    // they must exist before any order is inserted.
    su->exec("INSERT INTO kavro_pcp.procedencia (id_procedencia, descricao) VALUES (9001, 'FAZENDA TESTE')");
    su->exec("INSERT INTO kavro_ven.produto (sequencial_produto, codigo_produto, descricao) VALUES"
             " (9001, '89001', 'CONTRAFILE TESTE'), (9002, '89002', 'PICANHA TESTE')");
    // The "AAA" prefix puts this line first in description order, which the test without a
    // deboning line relies on.
    linha(9001, 'D', "AAA LINHA TESTE D");
    host = tdb.user("operador");
    // The list runs on the operator's handle, so its searches see only what the operator is linked
    // to, while `su` keeps writing the fixture data.
    db.attachHandle(host->handle());
    // Every message and question goes to `scripted`, which records the texts and replies with
    // queued answers and credentials instead of showing a dialog.
    setDialogService(&scripted);
  }
  void TearDown() override { setDialogService(nullptr); }

  void linha(int id, char tipo, const QString& descricao, const QString& usuario = "operador") {
    // The type is sent as a one-character string, e.g. 'D' for deboning or 'I' for industrial; the
    // tests check that it changes which columns and filters `visao` turns on.
    su->exec("INSERT INTO kavro_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo,"
             " exibir_qntd_prog_ent_prod) VALUES (:id, 1, :d, :t, 1)",
             {{"id", id}, {"d", descricao}, {"t", QString(QChar(tipo))}});
    // Without this link the line is not offered to the user, so `abre` would fail to locate it in
    // `Q_Linha`.
    su->exec("INSERT INTO kavro_pcp.usuario_linha_producao (id_linha_producao, usuario) VALUES (:id, :u)",
             {{"id", id}, {"u", usuario}});
  }
  // A production table of the line for the day, with one order.
  void ordem(int tabela, int ordemId, int linhaId, const QString& unidade, bool iniciada, QDate dia = QDate::currentDate(),
             int produto = 9001) {
    // `ON CONFLICT DO NOTHING` lets a second order reuse an existing table id without failing.
    // Both table and order are dated at midnight of `dia`.
    su->exec("INSERT INTO kavro_pcp.tabela_pcp (id_tabela_pcp, id_linha_producao, descricao, data_programacao, prioridade)"
             " VALUES (:t, :l, :d, :dia, 1) ON CONFLICT DO NOTHING",
             {{"t", tabela}, {"l", linhaId}, {"d", QString("TABELA %1").arg(tabela)}, {"dia", QDateTime(dia, QTime(0, 0))}});
    su->exec("INSERT INTO kavro_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, codigo_empresa, id_procedencia,"
             " sequencial_produto, data, quantidade, codigo_unidade_medida) VALUES (:o, :t, 1, 9001, :p, :dia, 100, :u)",
             {{"o", ordemId}, {"t", tabela}, {"p", produto}, {"dia", QDateTime(dia, QTime(0, 0))}, {"u", unidade}});
    // Calling `inicia` on the table is what makes its orders count as started, e.g. "Iniciada" and
    // "Ativa" in the list, and lets a session open on them.
    if (iniciada) su->exec("CALL kavro_pcp.pkg_historico_horas_tabela_pcp__inicia(:t)", {{"t", tabela}});
  }
  void pesa(int ordemId, double peso, int numero) {
    su->exec("INSERT INTO kavro_pec.pesagem_desossa (id_ordem_producao, numero, peso) VALUES (:o, :n, :p)",
             {{"o", ordemId}, {"n", numero}, {"p", peso}});
  }
  // Starts the list and moves it to a line of the test.
  void abre(PesagemDesossaLista& l, int linhaId) {
    try {
      // An `Abort` from start-up is swallowed so the test can still move to its own line. If that
      // line is not in `Q_Linha`, the assertion below stops the test.
      l.FormShow();
    } catch (const Abort&) {
    }
    ASSERT_TRUE(l.Q_Linha.locate("ID_LINHA_PRODUCAO", linhaId)) << "line " << linhaId << " not offered";
    // `locate` leaves the cursor on the found record, so `recNo()` is the index of the line to
    // choose.
    l.escolheLinha(l.Q_Linha.recNo());
  }
  QStringList ordens(PesagemDesossaLista& l) {
    QStringList ids;
    // The ids come in the query's own order, so the expected lists in the tests also pin that
    // ordering.
    const db::Result& r = l.Q_PesagemDesossa.result();
    for (int i = 0; i < r.rowCount(); ++i) ids << r.value(i, "ID_ORDEM_PRODUCAO").toString();
    return ids;
  }

  TestDatabase tdb;
  std::unique_ptr<db::Connection> su, host;
  TDatabase db{"Data_Base"};
  ScriptedDialogs scripted;
};

}  // namespace

// For the KG order, PESADAS is 10.5 + 12 = 22.5. For the UN order it is the count of weighings, 2.
TEST_F(ListaPesagem, RealisedIsTheWeightSumForKgAndTheCountOtherwise) {
  ordem(9001, 9001, 9001, "KG", true);
  ordem(9002, 9002, 9001, "UN", true, QDate::currentDate(), 9002);
  for (int o : {9001, 9002}) {
    pesa(o, 10.5, 1);
    pesa(o, 12, 2);
  }
  PesagemDesossaLista l(db);
  abre(l, 9001);
  ASSERT_EQ(ordens(l), QStringList({"9001", "9002"}));
  const db::Result& r = l.Q_PesagemDesossa.result();
  EXPECT_DOUBLE_EQ(r.value(0, "PESADAS").toDouble(), 22.5);
  EXPECT_DOUBLE_EQ(r.value(1, "PESADAS").toDouble(), 2);
  // 22.5 is shown rounded to a whole "23", and large numbers get dots as thousands separators.
  EXPECT_EQ(PesagemDesossaLista::formataQuantidade(22.5), "23");
  EXPECT_EQ(PesagemDesossaLista::formataQuantidade(1234567), "1.234.567");
  EXPECT_EQ(r.value(0, "SITUACAO_TABELA_PCP").toString(), "Iniciada");
  EXPECT_EQ(r.value(0, "DESCRICAO_PRODUTO").toString(), "CONTRAFILE TESTE");
  EXPECT_EQ(r.value(0, "DESC_QUEBRA").toString(), "9001 - TABELA 9001");
  EXPECT_TRUE(l.visao.iniciar);
  EXPECT_TRUE(l.visao.colDataAbate);  // a line of type 'D'
  // The terminal name is the station name in upper case, the same form the terminal-control test
  // stores in `parametro_balanca.estacao`.
  EXPECT_EQ(l.NomeTerminal, NomeEstacao().toUpper());
}

TEST_F(ListaPesagem, ADateAfterTheServersIsRefusedAndTheListStays) {
  ordem(9001, 9001, 9001, "KG", true);
  PesagemDesossaLista l(db);
  bool focused = false;
  l.focoNaData = [&] { focused = true; };
  abre(l, 9001);
  ASSERT_EQ(ordens(l), QStringList({"9001"}));
  scripted.clear();
  // A date after today is refused by throwing `Abort` after the message is shown and the date
  // field gets the focus.
  EXPECT_THROW(l.escolheData(QDate::currentDate().addDays(1)), Abort);
  ASSERT_EQ(scripted.texts(), QStringList({"Data ordem não pode ser maior que a atual !"}));
  EXPECT_TRUE(focused);
  EXPECT_EQ(ordens(l), QStringList({"9001"}));  // checked before the list is closed
}

TEST_F(ListaPesagem, OtherDaysAndOtherLinesAreNotListed) {
  ordem(9001, 9001, 9001, "KG", true, QDate::currentDate().addDays(-1));
  linha(9002, 'D', "AAB OUTRA LINHA");
  ordem(9002, 9002, 9002, "KG", true);
  PesagemDesossaLista l(db);
  abre(l, 9001);
  EXPECT_TRUE(ordens(l).isEmpty());
  EXPECT_FALSE(l.visao.iniciar);
  l.escolheData(QDate::currentDate().addDays(-1));
  EXPECT_EQ(ordens(l), QStringList({"9001"}));
}

// On an industrial line the three flags of `escolheSituacao` select programmed, active and
// deactivated orders. For example, (false, true, true) lists 9003 (active) and 9005 (deactivated).
TEST_F(ListaPesagem, SituationFilterOfIndustrialLines) {
  linha(9003, 'I', "AAC INDUSTRIALIZADOS");
  ordem(9003, 9003, 9003, "KG", true);   // active
  ordem(9004, 9004, 9003, "KG", false);  // programmed
  ordem(9005, 9005, 9003, "KG", true);
  su->exec("CALL kavro_pcp.pkg_historico_horas_tabela_pcp__ativa_desativa(9005, 'teste', 'E')");  // deactivated
  PesagemDesossaLista l(db);
  abre(l, 9003);
  EXPECT_TRUE(l.visao.situacao);
  EXPECT_TRUE(l.visao.agrupar);
  EXPECT_TRUE(l.visao.finalizar);
  EXPECT_FALSE(l.visao.colOP);
  EXPECT_TRUE(l.visao.colSituacaoOP);
  struct Case {
    bool p, a, d;
    QStringList expected;
  };
  for (const Case& c : {Case{false, true, true, {"9003", "9005"}}, Case{true, false, false, {"9004"}},
                        Case{true, true, true, {"9003", "9004", "9005"}}, Case{false, false, false, {}}}) {
    l.escolheSituacao(c.p, c.a, c.d);
    EXPECT_EQ(ordens(l), c.expected) << c.p << c.a << c.d;
  }
  const db::Result& r = l.Q_PesagemDesossa.result();
  // The last case selected no situation at all, so the result left behind has no rows.
  ASSERT_EQ(r.rowCount(), 0);
  l.escolheSituacao(true, true, true);
  const db::Result& all = l.Q_PesagemDesossa.result();
  // Rows come in order id order: 9003 started, 9004 never started, 9005 deactivated.
  EXPECT_EQ(all.value(0, "SITUACAO_OP").toString(), "Ativa");
  EXPECT_EQ(all.value(1, "SITUACAO_OP").toString(), "Programada");
  EXPECT_EQ(all.value(2, "SITUACAO_OP").toString(), "Desativada");
}

TEST_F(ListaPesagem, TerminalControlListsOnlyOrdersOfThisStation) {
  // With terminal control on, only orders linked to this station's scale through
  // `ordem_producao_terminal` are listed.
  su->exec("UPDATE kavro_pcp.parametros SET controla_producao_terminal = 1 WHERE codigo_empresa = 1");
  ordem(9001, 9001, 9001, "KG", true);
  ordem(9002, 9002, 9001, "KG", true);
  su->exec("INSERT INTO kavro_pcp.parametro_balanca (codigo_empresa, estacao, nome_alias, numero_decimais)"
           " VALUES (1, 'OUTRA-ESTACAO', 'OUTRA', 3), (1, :aqui, 'BALANÇA TESTE', NULL)",
           {{"aqui", NomeEstacao().toUpper()}});
  // 9001 is linked to this station's scale and 9002 to the other station's, so only 9001 may
  // appear.
  su->exec("INSERT INTO kavro_pcp.ordem_producao_terminal (id_ordem_producao, id_parametro_balanca)"
           " SELECT 9001, id_parametro_balanca FROM kavro_pcp.parametro_balanca WHERE estacao = :aqui"
           " UNION ALL SELECT 9002, id_parametro_balanca FROM kavro_pcp.parametro_balanca WHERE estacao = 'OUTRA-ESTACAO'",
           {{"aqui", NomeEstacao().toUpper()}});
  PesagemDesossaLista l(db);
  abre(l, 9001);
  EXPECT_EQ(ordens(l), QStringList({"9001"}));
  EXPECT_TRUE(l.visao.terminal);
  EXPECT_TRUE(l.parametro_balanca);
  EXPECT_EQ(l.AliasTerminal, "BALANÇA TESTE");
  EXPECT_EQ(l.numero_decimais, 2);  // null reads as 2
}

TEST_F(ListaPesagem, ProductionPerPlaceWithoutAPlaceStopsEverySearch) {
  // Production per place with no place linked to the operator makes `FormShow` throw `Abort` at
  // the search and leaves `LocalProducao` at -1.
  su->exec("UPDATE kavro_pcp.parametros SET producao_por_local = 1 WHERE codigo_empresa = 1");
  su->exec("DELETE FROM kavro_pcp.local_producao_usuario WHERE usuario = 'operador'");
  ordem(9001, 9001, 9001, "KG", true);
  PesagemDesossaLista l(db);
  EXPECT_THROW(l.FormShow(), Abort);  // the start-up ends at the search
  EXPECT_TRUE(l.UsandoLocalProducao);
  EXPECT_EQ(l.LocalProducao, -1);
  const QString expected = "Nenhum \"Local de Produção\" cadastrado para o usuário operador.\n"
                           " Informe o Local de Produção nos Parâmetros para continuar !";
  ASSERT_FALSE(scripted.texts().isEmpty());
  EXPECT_EQ(scripted.texts().last(), expected);
  EXPECT_FALSE(l.temOrdem());
  EXPECT_FALSE(l.visao.parar);  // later start-up steps did not run
}

TEST_F(ListaPesagem, AUserWithoutLinesSeesNothing) {
  // The role name carries the process id so that concurrent runs do not create the same role.
  const QString role = QString("sem_linha_%1").arg(::getpid());
  su->exec(QString("CREATE ROLE %1 LOGIN IN ROLE kavro_estacao PASSWORD 'semlinha1'").arg(role));
  su->exec(QString("INSERT INTO kavro.usuario_empresa (usuario, codigo_empresa) VALUES ('%1', 1)").arg(role));
  {
    db::ConnectOptions o{tdb.conninfo(), role, "semlinha1"};
    auto conn = db::Connection::open(o);
    // The new role's connection goes through the same after-connect steps for company 1 before the
    // list uses it.
    executaPassosAposConectar(*conn, tdb.settings().rolePassword, 1);
    TDatabase own("Data_Base");
    own.attachHandle(conn->handle());
    PesagemDesossaLista l(own);
    l.FormShow();
    EXPECT_EQ(l.Q_Linha.recordCount(), 0);
    EXPECT_EQ(l.linhaNaCaixa, -1);
    EXPECT_FALSE(l.temOrdem());
    // The handle is released from `own` before the block ends and `conn` goes away.
    own.detach();
  }
  // Cleanup runs after the block, once the role's connection has been destroyed.
  su->exec(QString("DELETE FROM kavro.usuario_empresa WHERE usuario = '%1'").arg(role));
  su->exec(QString("DROP ROLE %1").arg(role));
}

TEST_F(ListaPesagem, TheSessionOpensOnlyOnStartedOrdersAndTheListIsSearchedAgain) {
  ordem(9001, 9001, 9001, "KG", false);
  ordem(9002, 9002, 9001, "KG", true);
  PesagemDesossaLista l(db);
  int sessions = 0;
  l.mostraSessao = [&] {
    ++sessions;
    pesa(9002, 7.25, 1);  // weighed while the session was open
  };
  abre(l, 9001);
  l.escolheOrdem(0);
  scripted.clear();
  l.b_detalheClick();
  EXPECT_EQ(sessions, 0);
  EXPECT_EQ(scripted.texts(), QStringList({"Operação não permitida! Esta Ordem de Produção não foi iniciada pelo "
                                           "Controle da Produção. "}));
  l.escolheOrdem(1);
  l.b_detalheClick();
  EXPECT_EQ(sessions, 1);
  EXPECT_DOUBLE_EQ(l.Q_PesagemDesossa.result().value(1, "PESADAS").toDouble(), 7.25);
}

TEST_F(ListaPesagem, ManualCloseNeedsARealReleaseLogin) {
  ordem(9001, 9001, 9001, "KG", true);
  PesagemDesossaLista l(db);
  abre(l, 9001);
  // The counts are read on the operator's connection, the same one the list writes on.
  auto logs = [&] { return host->exec("SELECT count(*) FROM kavro_pec.pesagem_desossa_log WHERE id_ordem_producao = 9001").value(0, 0).toInt(); };
  auto situacao = [&] { return host->exec("SELECT situacao FROM kavro_pcp.ordem_producao WHERE id_ordem_producao = 9001").value(0, 0).toString(); };

  // A wrong password must leave no log row and keep the order in situation "P". An empty
  // credential below stands for Cancel.
  scripted.queueCredentials(std::make_pair(QString("supervisor"), QString("senha-errada")));
  l.B_EncerraClick();
  EXPECT_EQ(logs(), 0);
  EXPECT_EQ(situacao(), "P");
  scripted.queueCredentials(std::nullopt);  // Cancel
  l.B_EncerraClick();
  EXPECT_EQ(logs(), 0);

  scripted.queueCredentials(std::make_pair(QString("supervisor"), tdb.passwordOf("supervisor")));
  l.B_EncerraClick();
  EXPECT_EQ(logs(), 1);
  EXPECT_EQ(situacao(), "A");
  const db::Result log = host->exec("SELECT username, descricao, liberacao, id_pesagem_desossa FROM kavro_pec.pesagem_desossa_log"
                                    " WHERE id_ordem_producao = 9001");
  EXPECT_EQ(log.value(0, "username").toString(), "operador");
  // The log records the situation the order had before the manual close.
  EXPECT_EQ(log.value(0, "descricao").toString(), "ENCERRAMENTO MANUAL - SITUACAO ANTERIOR: P ");

  // After a fresh search, the closed order can be printed and is painted grey. A second close is
  // refused with a message and writes no new log row.
  l.B_LocalizaClick();
  EXPECT_TRUE(l.visao.imprime);  // a closed order can be printed
  EXPECT_EQ(l.corDaLinha(0, false), CorLinha::Cinza);
  scripted.clear();
  scripted.queueCredentials(std::make_pair(QString("supervisor"), tdb.passwordOf("supervisor")));
  l.B_EncerraClick();
  EXPECT_EQ(scripted.texts(), QStringList({"Ordem Já Encerrada ou Finalizada Automaticamente!"}));
  EXPECT_EQ(logs(), 1);
}

TEST_F(ListaPesagem, DeactivationChecksTheSituationFirst) {
  linha(9003, 'I', "AAC INDUSTRIALIZADOS");
  ordem(9003, 9003, 9003, "KG", true);
  ordem(9004, 9004, 9003, "KG", false);
  PesagemDesossaLista l(db);
  abre(l, 9003);
  l.escolheSituacao(true, true, true);
  ASSERT_EQ(ordens(l), QStringList({"9003", "9004"}));

  // another program deactivated it meanwhile: warned, searched again, nothing written
  su->exec("CALL kavro_pcp.pkg_historico_horas_tabela_pcp__ativa_desativa(9003, 'outro programa', 'E')");
  l.escolheOrdem(0);
  scripted.clear();
  scripted.queueAnswer(BtnYes);
  l.B_EncerrarOPClick();
  // The queued Yes answers the confirmation. The second text is the warning that the situation
  // changed, after which the list is searched again and shows the order deactivated.
  ASSERT_EQ(scripted.texts().size(), 2);
  EXPECT_EQ(scripted.texts()[1], "Atenção!A OP 9003 pode ter sido alterada por outro programa e não está com a "
                                 "situação correta! Para prosseguir é necessário atualizar a tela.");
  EXPECT_EQ(l.Q_PesagemDesossa.result().value(0, "SITUACAO_OP").toString(), "Desativada");

  // a programmed order cannot be deactivated
  l.escolheOrdem(1);
  scripted.clear();
  scripted.queueAnswer(BtnYes);
  l.B_EncerrarOPClick();
  EXPECT_EQ(scripted.texts().last(), "Atenção! A O. P. 9004 não esta iniciada. Por favor, verifique!");

  // a started one is, after Yes
  su->exec("CALL kavro_pcp.pkg_historico_horas_tabela_pcp__inicia(9004)");
  l.B_LocalizaClick();
  l.escolheOrdem(1);
  // No leaves the order active. Only the Yes that follows deactivates it.
  scripted.queueAnswer(BtnNo);
  l.B_EncerrarOPClick();
  EXPECT_EQ(l.Q_PesagemDesossa.result().value(1, "SITUACAO_OP").toString(), "Ativa");
  scripted.queueAnswer(BtnYes);
  l.B_EncerrarOPClick();
  EXPECT_EQ(l.Q_PesagemDesossa.result().value(1, "SITUACAO_OP").toString(), "Desativada");
}


TEST_F(ListaPesagem, WithoutADeboningLineTheFirstLineServesTheSearches) {
  // With every deboning line retyped as 'T', the box shows no line, yet `Q_Linha` stays on its
  // first record and the order search is still opened on it.
  su->exec("UPDATE kavro_pcp.linha_producao SET tipo_processo = 'T' WHERE tipo_processo = 'D'");
  PesagemDesossaLista l(db);
  l.FormShow();
  EXPECT_EQ(l.linhaNaCaixa, -1);  // the box shows no line
  ASSERT_TRUE(l.temLinha());
  EXPECT_EQ(l.Q_Linha.recNo(), 0);
  EXPECT_EQ(l.linha("DESCRICAO").toString(), "AAA LINHA TESTE D");  // first in description order
  EXPECT_TRUE(l.Q_PesagemDesossa.active());
}

// The window opened on a connection the server has dropped: the start-up's
// failure reaches the installed error handler, once, and show() comes back
// to the host with the window open.
TEST_F(ListaPesagem, TheWindowShownOnALostConnectionReportsTheFailureAndOpens) {
  QStringList erros;
  int conexaoPerdida = 0;
  // Resets the error handler on every way out of the test, including an assertion that returns
  // early.
  struct SemHandler {
    ~SemHandler() { setErrorHandler(nullptr); }
  } semHandler;
  setErrorHandler([&](const std::exception& e) {
    erros << QString::fromUtf8(e.what());
    if (dynamic_cast<const db::ConnectionFailure*>(&e)) ++conexaoPerdida;
  });
  ui::TF_PesagemDesossa form;
  const int pid = host->exec("SELECT pg_backend_pid()").value(0, 0).toInt();
  // waits until the station's backend is gone
  ASSERT_TRUE(su->exec("SELECT pg_terminate_backend(CAST(:pid AS integer), 10000)", {{"pid", pid}}).value(0, 0).toBool());

  try {
    // Start-up runs on the dropped connection. Any exception reaching this point means the failure
    // escaped the installed handler.
    form.show();
    QApplication::processEvents();
  } catch (const std::exception& e) {
    ADD_FAILURE() << "escaped show(): " << e.what();
  } catch (...) {
    ADD_FAILURE() << "an unknown exception escaped show()";
  }
  // Exactly one failure must reach the handler, and it must be a `db::ConnectionFailure`.
  ASSERT_EQ(erros.size(), 1) << erros.join(" | ").toStdString();
  EXPECT_EQ(conexaoPerdida, 1) << erros.first().toStdString();
  EXPECT_TRUE(form.isVisible());
}
