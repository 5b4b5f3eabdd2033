/*
 * Tests the production stop controller: it opens an idle stop, takes over a stop left open, opens
 * a manual stop only with an active order, handles logoff, reports server refusals, and it also
 * tests the real screen and the list window that owns it. Most tests put a `mostraTela` hook in
 * place of the screen, so the operator's choices run inside the controller's own call. Each test
 * checks the messages the scripted dialogs recorded and the rows in `controle_parada_producao`.
 * The fixture seeds a line, a started table, an order and a two-minute idle parameter. A weighing
 * from this station is what gives the station an active order.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QToolButton>

#include "database/U_Datamodule_Library.h"
#include "desossa/ui/U_PesagemDesossa.h"
#include "forms/Dialogs.h"
#include "stops/ControleParadaProducao.h"
#include "stops/ui/U_ControleParadaProducao.h"
#include "support/TestDatabase.h"

using namespace kavro;
using kavro::test::TestDatabase;

namespace {

// A clock the test moves: the steady time and the server's move together.
class RelogioTeste : public RelogioParada {
 public:
  // The server time is `base` plus the elapsed milliseconds, so one call to `avanca` moves both
  // clocks by the same step and a stop's start can be predicted from `base`.
  QDateTime base{QDate::currentDate(), QTime(10, 0, 0)};
  qint64 ms = 0;
  qint64 msDecorridos() override { return ms; }
  QDateTime dataHoraServidor() override { return base.addMSecs(ms); }
  void avanca(qint64 passo) { ms += passo; }
};

// The line, the table and the order seeded in SetUp; the table's id is the one `setIdTabelaPCP` is
// given below.
constexpr int kLinha = 9401, kTabela = 94011, kOrdem = 940111;

// A line of the test with a started table, and the station's weighing on it
// today, so that the station has an active production order.
class ParadaProducao : public ::testing::Test {
 protected:
  void SetUp() override {
    KAVRO_REQUIRE_DB();
    su = tdb.superuser();
    // The station is found by this name both in `parametro_balanca` and in `nome_terminal` of the
    // weighings, so both rows use the same trimmed value.
    estacao = NomeEstacao().trimmed();
    su->exec("INSERT INTO kavro_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo)"
             " VALUES (:l, 1, 'LINHA PARADAS TESTE', 'D')", {{"l", kLinha}});
    su->exec("INSERT INTO kavro_pcp.usuario_linha_producao (id_linha_producao, usuario) VALUES (:l, 'operador')",
             {{"l", kLinha}});
    su->exec("INSERT INTO kavro_pcp.tabela_pcp (id_tabela_pcp, id_linha_producao, descricao, data_programacao)"
             " VALUES (:t, :l, 'TABELA PARADAS', current_date)", {{"t", kTabela}, {"l", kLinha}});
    su->exec("INSERT INTO kavro_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, codigo_empresa, id_procedencia,"
             " sequencial_produto, data, quantidade) VALUES (:o, :t, 1, 1, 1, current_date, 100)",
             {{"o", kOrdem}, {"t", kTabela}});
    // A value of 2 here is read as 120000 ms by `intervaloMs`, which the first test checks.
    su->exec("UPDATE kavro_pcp.parametros SET tempo_ocioso_ctrl_paradas = 2 WHERE codigo_empresa = 1");
    // This alias is the station description the stop carries (`descricaoEstacaoTrabalho`).
    su->exec("INSERT INTO kavro_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, nome_alias)"
             " VALUES (9401, 1, :e, 'BALANÇA DA ESTAÇÃO DE TESTE')", {{"e", estacao}});
    host = tdb.user("operador");
    // The controller works on the operador connection, which is why stops record "operador"; `su`
    // only seeds data and reads it back.
    db.attachHandle(host->handle());
    setDialogService(&scripted);
  }
  void TearDown() override { setDialogService(nullptr); }

  // The weighing that makes this station's order active; it gives no `data_movimento`, unlike the
  // two-days-old weighing of the manual-stop test.
  void pesaHoje() {
    su->exec("INSERT INTO kavro_pec.pesagem_desossa (id_ordem_producao, numero, peso, nome_terminal)"
             " VALUES (:o, 1, 10, :e)", {{"o", kOrdem}, {"e", estacao}});
  }
  db::Result paradas() {
    return su->exec("SELECT id_linha_producao, id_tabela_pcp, estacao_trabalho, data_hora_inicio, operador,"
                    " origem_parada, data_hora_final, id_categoria_parada_motivo"
                    "  FROM kavro_pcp.controle_parada_producao ORDER BY id_controle_parada_producao");
  }
  // The operator picks the first category and its first reason and closes.
  static void escolheEFecha(ControleParadaProducao& c) {
    c.escolheCategoria(0);
    c.escolheMotivo(0);
    EXPECT_TRUE(c.fecha());
  }

  TestDatabase tdb;
  std::unique_ptr<db::Connection> su, host;
  TDatabase db{"Data_Base"};
  ScriptedDialogs scripted;
  QString estacao;
};

// Second by second as the window's timer runs: two quiet minutes open a
// stop that began two minutes before; input restarts the count.
TEST_F(ParadaProducao, QuietForTheIdleTimeOpensAStopThatStartedThatLongBefore) {
  // `entradaEm` and `abreEm` are seconds from the start of the loop. Input at 119 restarts the
  // count, so the stop opens at 119 + 120 = 239. At 121 the stop has already opened at 120 and
  // ended the loop, so the input never happens.
  struct Caso {
    const char* nome;
    bool pesou;
    int entradaEm;   // second of the operator's input (0 none)
    int abreEm;      // second the stop opens (0 never within five minutes)
  } casos[] = {
      {"two quiet minutes", true, 0, 120},
      {"input at 1:59 puts it off", true, 119, 239},
      {"input at 2:00 comes too late", true, 121, 120},
      {"no weighing today: no active order", false, 0, 0},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // Each case starts with no stops and with its own weighing, so earlier cases leave no rows
    // behind.
    su->exec("DELETE FROM kavro_pcp.controle_parada_producao");
    su->exec("DELETE FROM kavro_pec.pesagem_desossa WHERE id_ordem_producao = :o", {{"o", kOrdem}});
    if (caso.pesou) pesaHoje();
    RelogioTeste relogio;
    ControleParadaProducao c(db, &relogio);
    int abriuEm = 0;
    QDateTime inicio;
    // This stands in for the screen. It records the second and the start the controller had when
    // it showed the stop, then closes the stop with the first category and reason, all within the
    // tick that opened it.
    c.mostraTela = [&] {
      abriuEm = int(relogio.ms / 1000);
      inicio = c.dataInicial;
      EXPECT_EQ(c.parada().descricaoLinhaProducao, "LINHA PARADAS TESTE");
      EXPECT_EQ(c.parada().descricaoEstacaoTrabalho, "BALANÇA DA ESTAÇÃO DE TESTE");
      EXPECT_EQ(c.parada().operador, "operador");
      escolheEFecha(c);
    };
    // `gerenciarParada` reads the idle parameter; the loop below checks the interval it set.
    c.gerenciarParada(TPrograma::EntradaProducao, kLinha);
    EXPECT_EQ(c.intervaloMs(), 120000);
    // Each tick first moves the clock one second, then gives the case's input, then checks. The
    // loop ends as soon as a stop opens, or after 300 ticks.
    for (int s = 1; s <= 300 && !abriuEm; ++s) {
      relogio.avanca(1000);
      if (s == caso.entradaEm) c.atividade();
      c.verificaOciosidade();
    }
    EXPECT_EQ(abriuEm, caso.abreEm);
    const db::Result r = paradas();
    if (!caso.abreEm) {
      EXPECT_EQ(r.rowCount(), 0);
      EXPECT_TRUE(scripted.texts().isEmpty()) << "an idle stop without an order is skipped silently";
      continue;
    }
    ASSERT_EQ(r.rowCount(), 1);
    // The start is back-dated by the idle time. In the second case it is 239 − 120 = 119 s after
    // `base`, at 10:01:59.
    const QDateTime esperado = relogio.base.addSecs(caso.abreEm - 120);
    EXPECT_EQ(inicio, esperado);
    EXPECT_EQ(r.value(0, "data_hora_inicio").toDateTime(), esperado);
    // The clock does not move inside `mostraTela`, so the stop closes at the second it opened.
    EXPECT_EQ(r.value(0, "data_hora_final").toDateTime(), relogio.base.addSecs(caso.abreEm));
    EXPECT_EQ(r.value(0, "id_linha_producao").toInt(), kLinha);
    EXPECT_EQ(r.value(0, "id_tabela_pcp").toInt(), kTabela);
    EXPECT_EQ(r.value(0, "estacao_trabalho").toString(), estacao);
    EXPECT_EQ(r.value(0, "operador").toString(), "operador");
    // Origin 0 is what a stop opened by idleness stores.
    EXPECT_EQ(r.value(0, "origem_parada").toInt(), 0);
    EXPECT_FALSE(r.value(0, "id_categoria_parada_motivo").isNull());
  }
}

TEST_F(ParadaProducao, WithoutTheParameterTheIdleTimeIsThirtySeconds) {
  // Both NULL and a negative value fall back to 30000 ms. The same controller is reused, which
  // shows that `gerenciarParada` reads the parameter again on each call.
  su->exec("UPDATE kavro_pcp.parametros SET tempo_ocioso_ctrl_paradas = NULL WHERE codigo_empresa = 1");
  ControleParadaProducao c(db);
  c.gerenciarParada(TPrograma::EntradaProducao, kLinha);
  EXPECT_EQ(c.intervaloMs(), 30000);
  su->exec("UPDATE kavro_pcp.parametros SET tempo_ocioso_ctrl_paradas = -1 WHERE codigo_empresa = 1");
  c.gerenciarParada(TPrograma::EntradaProducao, kLinha);
  EXPECT_EQ(c.intervaloMs(), 30000);
}

// A stop left open (the program ended) comes back at the next start, with
// the new operator and its own start; it closes only with a reason.
TEST_F(ParadaProducao, AStopLeftOpenIsTakenOverAndClosesOnlyWithAReason) {
  // An open stop from another operator, started an hour ago by the server's clock, with no final
  // time.
  su->exec("INSERT INTO kavro_pcp.controle_parada_producao (id_controle_parada_producao, id_linha_producao,"
           " id_tabela_pcp, estacao_trabalho, data_hora_inicio, operador, origem_parada)"
           " VALUES (nextval('kavro_pcp.sq_controle_parada_producao'), :l, :t, :e,"
           "         localtimestamp(0) - interval '1 hour', 'supervisor', 0)",
           {{"l", kLinha}, {"t", kTabela}, {"e", estacao}});
  // The start is read back rather than computed, since the server filled it in.
  const QDateTime inicio = paradas().value(0, "data_hora_inicio").toDateTime();
  ControleParadaProducao c(db);
  int vezes = 0;
  const QString obrigatorio = "ATENÇÃO! É obrigatório informar o motivo da parada!";
  c.mostraTela = [&] {
    ++vezes;
    EXPECT_EQ(c.parada().operador, "operador");
    EXPECT_EQ(c.dataInicial, inicio);
    EXPECT_EQ(paradas().value(0, "operador").toString(), "operador") << "the new operator is stored at once";
    // The timer is compared as text; "hh:mm:ss" of fixed width orders the same way as the times.
    EXPECT_GE(c.cronometro(), QString("01:00:00"));
    ASSERT_GE(c.categorias().size(), 2u);
    // Each refused `fecha` shows the same message, which gives the three texts checked below.
    EXPECT_FALSE(c.fecha()) << "nothing chosen";
    c.escolheCategoria(0);
    EXPECT_FALSE(c.fecha()) << "a category but no reason";
    ASSERT_FALSE(c.motivos().empty());
    c.escolheMotivo(0);
    // A new category drops the reason chosen under the old one, so a reason has to be chosen
    // again.
    c.escolheCategoria(1);
    EXPECT_FALSE(c.fecha()) << "the reason chosen belonged to the category before";
    EXPECT_EQ(scripted.texts(), QStringList({obrigatorio, obrigatorio, obrigatorio}));
    EXPECT_TRUE(paradas().value(0, "data_hora_final").isNull());
    c.escolheMotivo(0);
    EXPECT_TRUE(c.fecha());
  };
  c.gerenciarParada(TPrograma::EntradaProducao, kLinha);
  EXPECT_EQ(vezes, 1);
  const db::Result r = paradas();
  ASSERT_EQ(r.rowCount(), 1);
  EXPECT_FALSE(r.value(0, "data_hora_final").isNull());
  EXPECT_EQ(r.value(0, "data_hora_inicio").toDateTime(), inicio);
  const db::Result motivo = su->exec("SELECT m.id_categoria_parada FROM kavro_pcp.categoria_parada_motivo m"
                                     " WHERE m.id_categoria_parada_motivo = :m",
                                     {{"m", r.value(0, "id_categoria_parada_motivo")}});
  // The stored reason belongs to `categorias()[1]`, the category chosen last, not to the first
  // one.
  EXPECT_EQ(motivo.value(0, 0).toDouble(), c.categorias()[1].id) << "a reason of the category chosen last";

  // the next start finds nothing open
  ControleParadaProducao outra(db);
  outra.mostraTela = [&] { ADD_FAILURE() << "a closed stop shown again"; };
  outra.gerenciarParada(TPrograma::EntradaProducao, kLinha);
}

TEST_F(ParadaProducao, AManualStopNeedsAnActiveOrder) {
  ControleParadaProducao c(db);
  c.mostraTela = [&] { escolheEFecha(c); };
  c.gerenciarParada(TPrograma::EntradaProducao, kLinha);
  // This station has no weighing yet, so there is no order to stop.
  c.ativaParadaProducao();
  EXPECT_EQ(scripted.texts(), QStringList({"ATENÇÃO! Não existe Ordem de Produção Ativa."}));
  EXPECT_EQ(paradas().rowCount(), 0);

  // with the plan named, its weighings of any day count
  su->exec("INSERT INTO kavro_pec.pesagem_desossa (id_ordem_producao, numero, peso, nome_terminal, data_movimento)"
           " VALUES (:o, 1, 10, :e, localtimestamp(0) - interval '2 days')", {{"o", kOrdem}, {"e", estacao}});
  // While no plan is set (plan 0), only today's weighings count, so the two-day-old one does not.
  c.ativaParadaProducao();
  EXPECT_EQ(paradas().rowCount(), 0) << "plan 0: only today's weighings";
  // Once the plan is named, weighings of any day count.
  c.setIdTabelaPCP(kTabela);
  // Server time read just before the manual stop, as the lower bound for its start.
  const QDateTime antes = su->exec("SELECT localtimestamp(0)").value(0, 0).toDateTime();
  c.ativaParadaProducao();
  const db::Result r = paradas();
  ASSERT_EQ(r.rowCount(), 1);
  EXPECT_GE(r.value(0, "data_hora_inicio").toDateTime(), antes) << "a manual stop starts now";
  // a closed plan has no active order
  su->exec("UPDATE kavro_pcp.tabela_pcp SET data_encerramento = localtimestamp(0) WHERE id_tabela_pcp = :t",
           {{"t", kTabela}});
  // Cleared so that only the message from the next call is compared.
  scripted.clear();
  c.ativaParadaProducao();
  EXPECT_EQ(scripted.texts(), QStringList({"ATENÇÃO! Não existe Ordem de Produção Ativa."}));
}

TEST_F(ParadaProducao, LogoffAsksFirstAndLeavesTheStopOpen) {
  pesaHoje();
  ControleParadaProducao c(db);
  int encerrou = 0;
  c.encerraAplicacao = [&] { ++encerrou; };
  // The screen answers No and then Yes to the logoff question. Only the Yes calls
  // `encerraAplicacao`. Neither path closes the stop, so its row keeps a NULL final time.
  c.mostraTela = [&] {
    scripted.queueAnswer(BtnNo);
    c.Logoff();
    EXPECT_EQ(encerrou, 0);
    scripted.queueAnswer(BtnYes);
    c.Logoff();
    EXPECT_EQ(encerrou, 1);
  };
  c.gerenciarParada(TPrograma::EntradaProducao, kLinha);
  c.ativaParadaProducao();
  EXPECT_EQ(scripted.texts(), QStringList({"Confirma o Logoff da Aplicação?", "Confirma o Logoff da Aplicação?"}));
  ASSERT_EQ(paradas().rowCount(), 1);
  EXPECT_TRUE(paradas().value(0, "data_hora_final").isNull()) << "presented again at the next start";
}

// The server refusing the stop: nothing is shown when it cannot be opened;
// when its reason cannot be stored the screen closes all the same and the
// stop stays open for the next start.
TEST_F(ParadaProducao, AStopTheServerRefusesIsToldAndAnUnstoredReasonLeavesItOpen) {
  pesaHoje();
  ControleParadaProducao c(db);
  bool mostrada = false;
  c.mostraTela = [&] {
    mostrada = true;
    // Revoked only once the screen is up, so the stop row was already inserted and only the update
    // that stores the reason fails.
    su->exec("REVOKE UPDATE ON kavro_pcp.controle_parada_producao FROM kavro_user");
    c.escolheCategoria(0);
    c.escolheMotivo(0);
    // `fecha` still returns true after the failed update; the single error box is the only sign of
    // the failure.
    EXPECT_TRUE(c.fecha()) << "the screen closes anyway";
  };
  c.gerenciarParada(TPrograma::EntradaProducao, kLinha);
  c.ativaParadaProducao();
  EXPECT_TRUE(mostrada);
  EXPECT_EQ(scripted.texts(), QStringList({"Erro ao gravar o motivo da parada!"}));
  ASSERT_EQ(scripted.shown().size(), 1u);
  EXPECT_EQ(scripted.shown()[0].request.kind, MsgKind::Error);
  ASSERT_EQ(paradas().rowCount(), 1);
  EXPECT_TRUE(paradas().value(0, "data_hora_final").isNull());

  // The stop is removed and insertion is revoked, so opening a stop now fails before any screen is
  // shown.
  su->exec("DELETE FROM kavro_pcp.controle_parada_producao");
  su->exec("REVOKE INSERT ON kavro_pcp.controle_parada_producao FROM kavro_user");
  scripted.clear();
  mostrada = false;
  c.ativaParadaProducao();
  EXPECT_FALSE(mostrada);
  EXPECT_EQ(scripted.texts(), QStringList({"Erro na inserção da Parada!"}));
  EXPECT_EQ(paradas().rowCount(), 0);
}

// The real screen: the application's input restarts the idle count, and
// "&Voltar" refuses until a category and a reason were clicked.
TEST_F(ParadaProducao, TheScreenTakesTheReasonAndTheApplicationsInputIsActivity) {
  pesaHoje();
  RelogioTeste relogio;
  ui::TF_ControleParadaProducao tela(nullptr, &relogio);
  // With the window's timer stopped, checks run only when the test calls `verificaOciosidade`.
  tela.timerOcioso->stop();  // the test is the timer
  tela.controle.gerenciarParada(TPrograma::EntradaProducao, kLinha);

  // A key pressed in a separate window at 119 s. At 121 s only two quiet seconds have passed, so
  // no stop opens.
  QWidget outra;
  outra.show();
  relogio.avanca(119000);
  QKeyEvent tecla(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(&outra, &tecla);
  relogio.avanca(2000);
  tela.controle.verificaOciosidade();
  EXPECT_EQ(paradas().rowCount(), 0) << "a key in another window is the operator at work";

  bool mostrada = false;
  // The modal screen runs its own event loop inside `verificaOciosidade`. This timer keeps firing
  // inside that loop and plays the operator one step per tick.
  QTimer operador;
  int passo = 0;
  QObject::connect(&operador, &QTimer::timeout, [&] {
    // Ticks act only while the stop screen is the active modal widget.
    if (QApplication::activeModalWidget() != &tela) return;
    mostrada = true;
    switch (passo++) {
      case 0:
        EXPECT_EQ(tela.windowTitle(), "Controle Parada Produção");
        EXPECT_EQ(tela.lblLinha->text(), "LINHA PARADAS TESTE");
        EXPECT_EQ(tela.lblOperador->text(), "operador");
        EXPECT_GT(tela.Categorias->count(), 1);
        // The first "&Voltar" has no reason yet. It produces the one warning checked at the end
        // and leaves the screen open for the next step.
        tela.B_Voltar->click();
        break;
      case 1: {
        EXPECT_TRUE(tela.isVisible()) << "closed without a reason";
        emit tela.Categorias->itemClicked(tela.Categorias->item(0));
        break;
      }
      case 2:
        ASSERT_GT(tela.Motivos->count(), 0);
        emit tela.Motivos->itemClicked(tela.Motivos->item(0));
        break;
      case 3:
        // A chosen reason is shown with a yellow background.
        EXPECT_EQ(tela.Motivos->item(0)->background().color(), QColor(Qt::yellow));
        kavro::test::saveScreenshot(&tela, "controle_parada_producao");
        tela.B_Voltar->click();
        break;
      default:
        break;
    }
  });
  operador.start(200);
  // The clock reaches 241 s. That is 122 s after the key and past the idle time, so this check
  // opens the stop.
  relogio.avanca(120000);
  tela.controle.verificaOciosidade();
  operador.stop();
  EXPECT_TRUE(mostrada);
  EXPECT_EQ(scripted.texts(), QStringList({"ATENÇÃO! É obrigatório informar o motivo da parada!"}));
  const db::Result r = paradas();
  ASSERT_EQ(r.rowCount(), 1);
  EXPECT_FALSE(r.value(0, "data_hora_final").isNull());
  // 241 s minus the 120 s idle time gives a start 121 s after `base`.
  EXPECT_EQ(r.value(0, "data_hora_inicio").toDateTime(), relogio.base.addSecs(121)) << "two minutes after the key";
}

// The list window builds the stop screen as its child, and the list's `parada()` is that screen's
// controller.
TEST_F(ParadaProducao, TheListWindowCreatesItsStopScreenAndHandsItToTheSession) {
  ui::TF_PesagemDesossa form;
  ASSERT_NE(form.F_ControleParadaProducao, nullptr);
  EXPECT_EQ(&form.lista.parada(), static_cast<ControleParada*>(&form.F_ControleParadaProducao->controle));
  EXPECT_EQ(form.F_ControleParadaProducao->parent(), &form);
}

}  // namespace
