// The weighing session with the station's real ports: the scale simulator
// talks on a pseudo-terminal, the session shows what it sends.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "database/U_Datamodule_Library.h"
#include "desossa/PesagemDesossaDetalhe.h"
#include "desossa/PesagemDesossaLista.h"
#include "devices/portas/Portas.h"
#include "devices/portas/PortasSessao.h"
#include "forms/Dialogs.h"
#include "desossa/retorno/PesagemDesossaRetorno.h"
#include "desossa/sessao/Dispositivos.h"
#include "labels/FilaImpressao.h"
#include "labels/Impressora.h"
#include "labels/saida/ImpressoraEstacao.h"
#include "support/ImpressoraLoopback.h"
#include "support/ImpressoraGravada.h"
#include "support/Etiqueta.h"
#include "support/EstacaoSimulada.h"
#include "support/ParPty.h"
#include "support/TestDatabase.h"
#include "TabelasEstoque.h"

using namespace kavro;
using namespace kavro::test;

namespace {

class SessaoComSimulador : public ::testing::Test {
 protected:
  void SetUp() override {
    KAVRO_REQUIRE_DB();
    // When socat is missing the fixture skips rather than fails, so machines without it still pass
    // the suite.
    if (!socatInstalado()) GTEST_SKIP() << "socat is not installed";
    ASSERT_TRUE(pasta.isValid());
    // TMPDIR is saved and then pointed at the test's own temporary directory, so files placed in
    // the temp directory during the test are removed with it. TearDown gives the saved value back.
    tmpAnterior = qgetenv("TMPDIR");
    qputenv("TMPDIR", pasta.path().toLocal8Bit());
    su = tdb.superuser();
    // The order inserted below refers to this procedencia, so it has to exist first.
    su->exec("INSERT INTO kavro_pcp.procedencia (id_procedencia, descricao) VALUES (9201, 'FAZENDA TESTE')");
    // reference weight 10 kg, limits 50 %: below 5 kg the reading is red,
    // nets from 5 to 15 kg are recorded
    su->exec("INSERT INTO kavro_ven.produto (sequencial_produto, codigo_produto, descricao, peso_bruto, forma_movimentacao)"
             " VALUES (9201, '89201', 'ACEM TESTE', 10, 'S')");
    // Both limits are set for company 1, which is the company of the line and the order inserted
    // below.
    su->exec("UPDATE kavro_pcp.parametros SET limite_peso_minimo = 50, limite_peso_maximo = 50 WHERE codigo_empresa = 1");
    su->exec("INSERT INTO kavro_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo,"
             " forma_entrada_padrao) VALUES (9201, 1, 'AAA LINHA SIMULADOR', 'D', 'B')");
    su->exec("INSERT INTO kavro_pcp.usuario_linha_producao (id_linha_producao, usuario) VALUES (9201, 'operador')");
    su->exec("INSERT INTO kavro_pcp.tabela_pcp (id_tabela_pcp, id_linha_producao, descricao, data_programacao, prioridade)"
             " VALUES (920101, 9201, 'TABELA SIMULADOR', current_date, 1)");
    su->exec("INSERT INTO kavro_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, codigo_empresa, id_procedencia,"
             " sequencial_produto, data, quantidade, codigo_unidade_medida) VALUES (9201011, 920101, 1, 9201, 9201,"
             " current_date, 100, 'KG')");
    // The plan's hours history is started through the database's own procedure after the plan and
    // its order exist.
    su->exec("CALL kavro_pcp.pkg_historico_horas_tabela_pcp__inicia(920101)");
    // Any earlier row for this username is deleted first, so the insert that follows cannot
    // collide with a previous run.
    su->exec("DELETE FROM kavro_rh.funcionario WHERE upper(btrim(username)) = 'OPERADOR'");
    su->exec("INSERT INTO kavro_rh.funcionario (id_funcionario, nome, username, permite_pesagem_desossa_manual,"
             " pesagem_desossa_manual, permitir_pesagem_desossa_aut, pesagem_desossa_leitor)"
             " VALUES (9201, 'OPERADOR TESTE', 'operador', 1, 1, 1, 0)");
    // The forms run on the operator's handle. The settings let the label work that runs in the
    // background open a separate connection as the same user.
    host = tdb.user("operador");
    db.setSettings(tdb.settings("operador"));  // the background labels' own connection
    db.attachHandle(host->handle());
    // Dialogs are answered by the script from here on. TearDown detaches it, so no later test sees
    // it.
    setDialogService(&scripted);
  }
  // If TMPDIR was unset or empty before the test, it is removed rather than set to an empty value.
  void TearDown() override {
    setDialogService(nullptr);
    if (tmpAnterior.isEmpty())
      qunsetenv("TMPDIR");
    else
      qputenv("TMPDIR", tmpAnterior);
  }

  // Registers this station's scale as item 92011 on the given port. Later tests update and connect
  // that same item id.
  void estacao(const QString& porta) { estacaoComBalancaSimulada(*su, 9201, 92011, porta); }

  // Opens the list and the session in the same order the window uses. FormShow may raise Abort,
  // which is swallowed so the line and order can still be located. The real station ports are
  // created before the session, which keeps a pointer to them.
  PesagemDesossaDetalhe& abre() {
    lista = std::make_unique<PesagemDesossaLista>(db);
    try {
      lista->FormShow();
    } catch (const Abort&) {
    }
    EXPECT_TRUE(lista->Q_Linha.locate("ID_LINHA_PRODUCAO", 9201));
    lista->escolheLinha(lista->Q_Linha.recNo());
    EXPECT_TRUE(lista->Q_PesagemDesossa.locate("ID_ORDEM_PRODUCAO", 9201011));
    portas = std::make_unique<PortasSessaoEstacao>(db);
    sessao = std::make_unique<PesagemDesossaDetalhe>(db, *lista, portas.get());
    // The bridge is installed before FormCreate so that readings from the first moment reach the
    // session. It reads the sessao member at call time, not at capture time.
    portas->aoMensagemBalanca = [this](const QString& m, devices::LeituraBalanca::Origem o) { sessao->chegadaBalanca(m, o); };
    sessao->FormCreate();
    sessao->FormShow();
    return *sessao;
  }
  // Close query, close and destroy run in the window's order. The call does nothing if no session
  // was opened.
  void fecha() {
    if (!sessao) return;
    sessao->FormCloseQuery();
    sessao->FormClose();
    sessao->FormDestroy();
  }

  QTemporaryDir pasta;
  QByteArray tmpAnterior;
  TestDatabase tdb;
  std::unique_ptr<db::Connection> su, host;
  TDatabase db{"Data_Base"};
  ScriptedDialogs scripted;
  // Members are destroyed in reverse declaration order, so the session goes before its ports and
  // its list, both of which it points to.
  std::unique_ptr<PesagemDesossaLista> lista;
  std::unique_ptr<PortasSessaoEstacao> portas;
  std::unique_ptr<PesagemDesossaDetalhe> sessao;
};

// One snapshot of the display on each change: the gross text, the net text and the net's colour.
struct Leitura {
  QString bruto, liquido;
  Cor cor;
};

}  // namespace

// There is no --uma-vez here, so the simulator repeats its sequence and the scale keeps emptying
// and loading again. That repetition is what allows a second confirmation to be expected.
TEST_F(SessaoComSimulador, OpenWeighingShowsTheScaleLiveAndAutomaticWeighingReachesTheConfirmation) {
  ParPty pty(pasta.path(), QStringLiteral("ttyBalanca"));
  ASSERT_TRUE(pty.pronto);
  estacao(pty.estacao);
  QProcess sim;
  sim.start(simulador("kavro-simulador-balanca"), {"--serial", pty.instrumento, "--layout", "configuravel",
                                                   "--sequencia", "3.1?*2,12.345?*2,12.345*3,0*2", "--intervalo", "40"});
  ASSERT_TRUE(sim.waitForStarted(5000));

  PesagemDesossaDetalhe& s = abre();
  // Mode 0 is the mode that the comment below says the product opens the weighing in.
  ASSERT_EQ(s.modo(), 0);
  ASSERT_TRUE(s.c("CheckBox1").marcado) << "automatic weighing";
  std::vector<Leitura> vistas;
  // The hook records a Leitura each time the session reports that its display changed.
  s.mudou = [&] { vistas.push_back({s.c("Label8").texto, s.c("Label22").texto, s.c("Label22").cor}); };
  QStringList confirmacoes;
  // Only automatic confirmations are counted. Clearing Nova_Pesagem each time is what lets the
  // next unit be offered later in the test.
  s.confirmacao = [&](PesagemDesossaDetalhe::OrigemConfirmacao origem) {
    if (origem == PesagemDesossaDetalhe::OrigemConfirmacao::Automatica) confirmacoes << s.c("Edit2").texto;
    s.estado().Nova_Pesagem = false;
  };
  // the product opens the weighing in mode 0
  s.digita("Edit3", "89201");
  s.saiu("Edit3");
  // Once the weighing is open, the button's caption turns to the close caption.
  ASSERT_EQ(s.c("SpeedButton10").texto, PesagemDesossaDetalhe::captionEncerrar());
  ASSERT_TRUE(s.Pesando());

  auto viu = [&](const char* bruto, Cor cor) {
    for (const Leitura& l : vistas)
      if (l.bruto == bruto && l.cor == cor) return true;
    return false;
  };
  // The wait ends when three things have been seen: 3.100 in red, since it is below the 5 kg
  // floor; 12.345 in yellow, since it is moving; and one confirmation. On failure, the simulator's
  // stderr is printed.
  EXPECT_TRUE(espera([&] { return viu("3.100", Cor::Vermelho) && viu("12.345", Cor::Amarelo) && !confirmacoes.isEmpty(); }))
      << sim.readAllStandardError().toStdString();
  EXPECT_TRUE(viu("12.345", Cor::Verde));
  // Every stable 12.345 must show a net of 9.045, which means 3.3 kg is taken off the gross.
  for (const Leitura& l : vistas)
    if (l.bruto == "12.345" && l.cor == Cor::Verde) EXPECT_EQ(l.liquido, "9.045");
  ASSERT_FALSE(confirmacoes.isEmpty());
  // offered once per unit on the scale: the stable weight, net of the trolley
  EXPECT_EQ(confirmacoes.first(), "9.045");
  // The count is taken here so that only a confirmation for a later unit, after the scale went
  // back to 0, satisfies the wait.
  const int antes = confirmacoes.size();
  EXPECT_TRUE(espera([&] { return confirmacoes.size() > antes; })) << "the next unit after the scale emptied";

  // closing the weighing stops the readings
  s.teclaPressionada(Qt::Key_F2, Qt::NoModifier);
  // The first 200 ms let in-flight readings land. In the 400 ms after that, no reading may turn
  // green.
  QTest::qWait(200);
  const size_t depois = vistas.size();
  QTest::qWait(400);
  for (size_t i = depois; i < vistas.size(); ++i) EXPECT_NE(vistas[i].cor, Cor::Verde);
  // The hook is removed before closing, so closing the session adds nothing to vistas.
  s.mudou = nullptr;
  fecha();
  para(sim);
}

// The weighing is opened before the simulator starts. With --uma-vez the simulator exits after one
// pass, and the test waits up to 30 s for that exit.
TEST_F(SessaoComSimulador, StableWeightsBecomeWeighingRowsAndNothingElseDoes) {
  ParPty pty(pasta.path(), QStringLiteral("ttyBalanca"));
  ASSERT_TRUE(pty.pronto);
  estacao(pty.estacao);
  PesagemDesossaDetalhe& s = abre();
  ASSERT_TRUE(s.c("CheckBox1").marcado) << "automatic weighing";
  s.digita("Edit3", "89201");
  s.saiu("Edit3");
  ASSERT_TRUE(s.Pesando());
  // three units, each settling first and taken off after (the scale moves
  // on its way back to zero); noise and a bad frame in between
  QProcess sim;
  sim.start(simulador("kavro-simulador-balanca"),
            {"--serial", pty.instrumento, "--layout", "configuravel", "--uma-vez", "--intervalo", "30", "--sequencia",
             "0*2,12.345?*2,12.345*3,0?,0*2,~,8.5?*2,8.5*3,0?,0*2,!,10.2?,10.2*3,0?,0*3"});
  ASSERT_TRUE(sim.waitForStarted(5000));
  auto linhas = [&] {
    return su->exec("SELECT peso FROM kavro_pec.pesagem_desossa WHERE id_ordem_producao = 9201011 ORDER BY numero");
  };
  // The extra 300 ms let the last stable weight be written after the simulator has exited.
  EXPECT_TRUE(espera([&] { return sim.state() == QProcess::NotRunning; }, 30000));
  QTest::qWait(300);
  const db::Result r = linhas();
  // On a row-count mismatch, every scripted dialog text is printed to explain what was refused.
  ASSERT_EQ(r.rowCount(), 3) << scripted.texts().join(" | ").toStdString();
  // The nets are 12.345 − 3.3 = 9.045, 8.5 − 3.3 = 5.2 (just above the 5 kg floor) and 10.2 − 3.3
  // = 6.9. The noise and the bad frame add no rows.
  EXPECT_DOUBLE_EQ(r.value(0, "peso").toDouble(), 9.045);
  EXPECT_DOUBLE_EQ(r.value(1, "peso").toDouble(), 5.2);
  EXPECT_DOUBLE_EQ(r.value(2, "peso").toDouble(), 6.9);
  // the grid and the totals follow
  EXPECT_EQ(s.Q_Principal.recordCount(), 3);
  // The order's registered total is 9.045 + 5.2 + 6.9 = 21.145.
  EXPECT_DOUBLE_EQ(s.Q_Total.fieldValue("PESO_REGISTRADO_OP").toDouble(), 21.145);
  // After three rows have been recorded, Edit1 reads 4.
  EXPECT_EQ(s.c("Edit1").texto, "4");
  fecha();
}


// The recording printer stands in as the global printer. Restaura resets it when the test's scope
// ends, which also covers an ASSERT returning early.
TEST_F(SessaoComSimulador, AWeighingFromTheScalePrintsTheDestinationLabelThenTheLineLabel) {
  ParPty pty(pasta.path(), QStringLiteral("ttyBalanca"));
  ASSERT_TRUE(pty.pronto);
  estacao(pty.estacao);
  // the line prints its layout (1); the order goes to the internal market,
  // whose layout (2) prints first; the product is quartered into a new box
  su->exec("UPDATE kavro_pcp.linha_producao SET id_layout_etq_entrada_desossa = 1, localiza_op_said_prod_codbarra = 1"
           " WHERE id_linha_producao = 9201");
  su->exec("INSERT INTO kavro_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, quantidade)"
           " VALUES (9201, 920101, 9201, 100)");
  su->exec("UPDATE kavro.config_kavro SET gerar_estoque_abate = 'X'");
  su->exec("UPDATE kavro_ven.produto SET forma_movimentacao = 'L' WHERE sequencial_produto = 9201");
  su->exec("INSERT INTO kavro_pcp.regra_quarteio_automatico (id_regra_quarteio_automatico, sequencial_produto, ativo)"
           " VALUES (9201, 9201, 1)");
  ImpressoraGravada impressora;
  etiquetas::setImpressora(&impressora);
  struct Restaura {
    ~Restaura() { etiquetas::setImpressora(nullptr); }
  } restaura;

  PesagemDesossaDetalhe& s = abre();
  s.digita("Edit3", "89201");
  s.saiu("Edit3");
  ASSERT_TRUE(s.Pesando());
  QProcess sim;
  sim.start(simulador("kavro-simulador-balanca"), {"--serial", pty.instrumento, "--layout", "configuravel", "--uma-vez",
                                                   "--intervalo", "30", "--sequencia", "0*2,12.345?*2,12.345*3,0?,0*2"});
  ASSERT_TRUE(sim.waitForStarted(5000));
  EXPECT_TRUE(espera([&] { return sim.state() == QProcess::NotRunning; }, 30000));
  QTest::qWait(200);
  // Exactly one weighing must have been saved, and the labels are checked against its box number.
  ASSERT_EQ(s.ultimasGravadas.size(), 1u) << scripted.texts().join(" | ").toStdString();
  const QString caixa = s.ultimasGravadas[0].numeroCaixa;
  ASSERT_FALSE(caixa.isEmpty());
  // The test waits until the print queue is idle before inspecting the recorded labels.
  etiquetas::FilaImpressao::esperaOciosa();  // the labels go out on the port's worker
  ASSERT_EQ(impressora.etiquetas.size(), 2u) << scripted.texts().join(" | ").toStdString();
  const QString destino = impressora.etiquetas[0].linhas.join("\n"), linha = impressora.etiquetas[1].linhas.join("\n");
  // In ZPL, ^BC is a Code 128 barcode and ^FD carries its data. Both labels must encode the saved
  // box number.
  EXPECT_TRUE(destino.contains("^BC") && destino.contains("^FD" + caixa)) << destino.toStdString();
  EXPECT_TRUE(linha.contains("^BC") && linha.contains("^FD" + caixa)) << linha.toStdString();
  // The line's layout prints the plan id 920101 after LOTE:.
  EXPECT_TRUE(linha.contains("LOTE: 920101")) << "the line's layout: " << linha.toStdString();
  // The session is closed before the optional rendering step, so a skip below still leaves it
  // closed.
  fecha();

  // Rendering and decoding need external tools. Without them the test skips, but only after all
  // the assertions above have run.
  if (auto m = semRenderizador(); !m.isEmpty()) GTEST_SKIP() << m.toStdString();
  if (auto m = semLeitorDeCodigos(); !m.isEmpty()) GTEST_SKIP() << m.toStdString();
  const QString png = qEnvironmentVariable("KAVRO_BUILD_DIR") + "/screenshots/etiqueta_pesagem_simulador.png";
  QDir().mkpath(QFileInfo(png).path());
  const QString erro = renderizaZpl(destino.toUtf8(), png);
  ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
  // Decoding the rendered destination label must give exactly one code, and it must be the box
  // number.
  EXPECT_EQ(decodificaCodigos(png), QStringList{caixa});
}

// The scale's device goes away while the weighing is open: the operator is
// told in the message bar with the error sound, the weight displays go
// blank, and when the device is back the station opens it by itself and
// the readings flow again; the bar then gives back what it showed.
TEST_F(SessaoComSimulador, AScaleThatGoesAwayIsToldBlankedAndReadAgainWhenItIsBack) {
  // The pair is held by pointer so it can be destroyed to make the device vanish, then built
  // again.
  auto pty = std::make_unique<ParPty>(pasta.path(), QStringLiteral("ttyBalanca"));
  ASSERT_TRUE(pty->pronto);
  const QString instrumento = pty->instrumento;
  estacao(pty->estacao);
  PesagemDesossaDetalhe& s = abre();
  // A short reconnection interval keeps the reconnection wait short.
  portas->intervaloReconexaoMs = 150;
  s.digita("Edit3", "89201");
  s.saiu("Edit3");
  ASSERT_TRUE(s.Pesando());
  // a unit settling on the scale: shown, never confirmed
  auto balanca = [&](QProcess& sim) {
    sim.start(simulador("kavro-simulador-balanca"), {"--serial", instrumento, "--layout", "configuravel",
                                                     "--sequencia", "12.345?", "--intervalo", "40"});
    return sim.waitForStarted(5000);
  };
  QProcess sim1;
  ASSERT_TRUE(balanca(sim1));
  // The simulator only sends moving frames, so 12.345 is shown but never confirmed.
  ASSERT_TRUE(espera([&] { return s.c("Label8").texto == "12.345"; })) << sim1.readAllStandardError().toStdString();
  EXPECT_EQ(s.c("Label22").texto, "9.045");
  // The message bar's state is saved so the test can check that it comes back after reconnection.
  const bool barraAntes = s.c("pnlMensagem").visivel;
  const QString textoAntes = s.c("lblMensagem").texto;
  // Clearing the script means only the sounds and dialogs from after the loss are counted.
  scripted.clear();

  pty.reset();  // the device goes away
  ASSERT_TRUE(espera([&] { return s.c("lblMensagem").texto == "Balança desconectada. Aguardando reconexão..."; }));
  // The first simulator is stopped only after the loss is seen, since its device is already gone.
  para(sim1);
  EXPECT_TRUE(s.c("pnlMensagem").visivel);
  EXPECT_EQ(s.c("Label8").texto, "");
  EXPECT_EQ(s.c("Label22").texto, "");
  // Exactly one error sound is played, and no dialog is shown, since the message goes to the bar.
  EXPECT_EQ(scripted.sounds(), std::vector<Sound>{Sound::Error});
  EXPECT_TRUE(s.Pesando()) << "the weighing stays open";
  // Half a second later the gross display is still blank, so stale readings have not come back.
  QTest::qWait(500);
  EXPECT_EQ(s.c("Label8").texto, "");
  EXPECT_TRUE(scripted.shown().empty()) << scripted.texts().join(" | ").toStdString();

  // The new pair uses the same directory and name, so the port the station was given is the same
  // path again.
  pty = std::make_unique<ParPty>(pasta.path(), QStringLiteral("ttyBalanca"));
  ASSERT_TRUE(pty->pronto);
  QProcess sim2;
  ASSERT_TRUE(balanca(sim2));
  ASSERT_TRUE(espera([&] { return s.c("lblMensagem").texto == "Balança reconectada."; }));
  ASSERT_TRUE(espera([&] { return s.c("Label8").texto == "12.345"; })) << sim2.readAllStandardError().toStdString();
  EXPECT_EQ(s.c("Label22").texto, "9.045");
  EXPECT_TRUE(scripted.shown().empty()) << scripted.texts().join(" | ").toStdString();
  // The bar returns to its earlier text within 5 s.
  ASSERT_TRUE(espera([&] { return s.c("lblMensagem").texto == textoAntes; }, 5000));
  EXPECT_EQ(s.c("pnlMensagem").visivel, barraAntes);
  fecha();
  para(sim2);
}

// One byte lost on the line, the motion flag of a status-byte layout, used
// to turn a moving 26.6 kg into a stable 266.240 kg that the automatic
// weighing took: a damaged frame is no reading at all.
TEST_F(SessaoComSimulador, AFrameThatLostAByteIsNeverAWeight) {
  ParPty pty(pasta.path(), QStringLiteral("ttyBalanca"));
  ASSERT_TRUE(pty.pronto);
  estacao(pty.estacao);
  // STX, status A, motion ('M' moving, '0' still), status C, weight, tare, CR
  su->exec("UPDATE kavro_pcp.parametro_balanca_item SET fim_string = 13, posicoes_estab = 3, caracter_estab = '0',"
           " posicoes_peso = 5 WHERE id_parametro_balanca_item = 92011");
  PesagemDesossaDetalhe& s = abre();
  ASSERT_TRUE(s.c("CheckBox1").marcado) << "automatic weighing";
  std::vector<Leitura> vistas;
  s.mudou = [&] { vistas.push_back({s.c("Label8").texto, s.c("Label22").texto, s.c("Label22").cor}); };
  QStringList confirmacoes;
  s.confirmacao = [&](PesagemDesossaDetalhe::OrigemConfirmacao) {
    confirmacoes << s.c("Edit2").texto;
    s.estado().Nova_Pesagem = false;
  };
  s.digita("Edit3", "89201");
  s.saiu("Edit3");
  ASSERT_TRUE(s.Pesando());
  QProcess sim;
  sim.start(simulador("kavro-simulador-balanca"),
            {"--serial", pty.instrumento, "--layout", "toledo", "--estavel", "0", "--uma-vez", "--intervalo", "30",
             "--sequencia", "26.624?*3,26.624?-2,26.624?*3,26.624?-2,26.624?*2"});
  ASSERT_TRUE(sim.waitForStarted(5000));
  EXPECT_TRUE(espera([&] { return sim.state() == QProcess::NotRunning; }, 30000));
  QTest::qWait(200);
  // The hook is removed before walking vistas, so no new reading is appended during the loop.
  s.mudou = nullptr;
  bool movendo = false;
  // No reading may show the shifted 266.240, and none may turn green. At least one whole frame
  // must have been read as a moving 26.624.
  for (const Leitura& l : vistas) {
    EXPECT_NE(l.bruto, "266.240");
    EXPECT_NE(l.cor, Cor::Verde) << l.bruto.toStdString();
    movendo = movendo || (l.bruto == "26.624" && l.cor == Cor::Amarelo);
  }
  EXPECT_TRUE(movendo) << "the whole frames were read";
  // No weight is offered at all, whether automatic or otherwise.
  EXPECT_TRUE(confirmacoes.isEmpty()) << confirmacoes.join(" | ").toStdString();
  EXPECT_TRUE(scripted.shown().empty()) << scripted.texts().join(" | ").toStdString();
  fecha();
}

// End to end with the scale simulator: a weighing quartered into a box is
// recorded on the order; the box is read on the return screen, weighed from
// the simulator through the station's scale port, becomes a new box linked
// to it, and the new box's label reaches a network printer on loopback.
TEST_F(SessaoComSimulador, ABoxWeighedIntoTheOrderIsReturnedFromTheScaleAndItsLabelPrints) {
  ParPty pty(pasta.path(), QStringLiteral("ttyBalanca"));
  ASSERT_TRUE(pty.pronto);
  estacao(pty.estacao);
  su->exec("INSERT INTO kavro_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, quantidade)"
           " VALUES (9201, 920101, 9201, 100)");
  su->exec("UPDATE kavro.config_kavro SET gerar_estoque_abate = 'X'");
  su->exec("UPDATE kavro_ven.produto SET forma_movimentacao = 'L' WHERE sequencial_produto = 9201");
  su->exec("INSERT INTO kavro_pcp.regra_quarteio_automatico (id_regra_quarteio_automatico, sequencial_produto, ativo)"
           " VALUES (9201, 9201, 1)");
  // The export layout's SQL returns the box number as caixa. Its fields join into a constant, then
  // that value, then a constant, which is the label checked at the end.
  su->exec("INSERT INTO kavro_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql) VALUES"
           " (9205, 'RETORNO', 'S', 0, 'SELECT CAST(:NUMERO_CAIXA AS text) AS caixa')");
  su->exec("INSERT INTO kavro_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo)"
           " VALUES (92051, 9205, 1, 0)");
  su->exec("INSERT INTO kavro_ven.layout_exp_campo (id_layout_exp_registro, ordem, tipo, conteudo) VALUES"
           " (92051, 1, 'C', '^XA^FD'), (92051, 2, 'V', 'caixa'), (92051, 3, 'C', '^FS^XZ')");
  // The material links product 9201 to layout 9205, so the return's new box prints with that
  // layout.
  su->exec("INSERT INTO kavro_mat.material (codigo_material, descricao, id_layout_exp) VALUES ('MAT9201', 'M', 9205)");
  su->exec("UPDATE kavro_ven.produto SET codigo_material = 'MAT9201' WHERE sequencial_produto = 9201");
  // The loopback printer accepts the network jobs. The station's printer is installed as the
  // global printer and reset by Restaura at scope end.
  ImpressoraLoopback loopback;
  etiquetas::ImpressoraEstacao saida;
  etiquetas::setImpressora(&saida);
  struct Restaura {
    ~Restaura() { etiquetas::setImpressora(nullptr); }
  } restaura;

  // the weighing that feeds the box into the order
  PesagemDesossaDetalhe& s = abre();
  s.digita("Edit3", "89201");
  s.saiu("Edit3");
  ASSERT_TRUE(s.Pesando());
  {
    // The process lives in this block, so it has already exited and been destroyed before the
    // return screen opens.
    QProcess sim;
    sim.start(simulador("kavro-simulador-balanca"), {"--serial", pty.instrumento, "--layout", "configuravel", "--uma-vez",
                                                     "--intervalo", "30", "--sequencia", "0*2,12.345?*2,12.345*3,0?,0*2"});
    ASSERT_TRUE(sim.waitForStarted(5000));
    EXPECT_TRUE(espera([&] { return sim.state() == QProcess::NotRunning; }, 30000));
  }
  QTest::qWait(200);
  ASSERT_EQ(s.ultimasGravadas.size(), 1u) << scripted.texts().join(" | ").toStdString();
  const QString lida = s.ultimasGravadas[0].numeroCaixa;
  ASSERT_FALSE(lida.isEmpty());
  // The return input takes the session's peripheral parameters and the scale reading built from
  // them, and sends its labels to the loopback port.
  EntradaRetorno entrada;
  entrada.periferico = s.parametroPeriferico;
  entrada.balanca = paraLeitura(s.parametroPeriferico);
  entrada.portaImpressora = loopback.porta();
  // The session is closed, and then it and its ports are dropped before the return screen opens
  // its own port on the same device.
  fecha();
  sessao.reset();
  portas.reset();

  // the return screen with the station's scale port of its own
  PortasSessaoEstacao portasRetorno(db);
  PesagemDesossaRetorno r(db, *lista, entrada);
  // The return screen receives scale messages without their origin.
  portasRetorno.aoMensagemBalanca = [&](const QString& m, devices::LeituraBalanca::Origem) { r.chegadaBalanca(m); };
  // A scale list is built for company 1 and this station. Item 92011 is connected at index 0, the
  // id that estacao registered.
  portasRetorno.criaListaDeBalancas(1, NomeEstacao().toUpper());
  portasRetorno.conectaBalanca(entrada.periferico, 0, 92011);
  r.FormShow();
  r.abreFechaPesagem();
  if (r.manual) r.alternaManual();  // the box number as the reader sends it
  r.automatica = true;
  // A snapshot of the three tables the return writes to, compared after the reversal.
  const QStringList tabelasRetorno{"kavro_pcp.lote_entrada", "kavro_ven.conta_corrente_produto",
                                   "kavro_pec.entrada_desossa_retorno"};
  const QString antesDoRetorno = test::tabelasEstoque(*su, tabelasRetorno);
  // Reading the saved box number opens the return weighing. The simulator then sends 4.321 kg.
  r.leituraLeitor(lida);
  ASSERT_TRUE(r.Pesando) << scripted.texts().join(" | ").toStdString();
  {
    QProcess sim;
    sim.start(simulador("kavro-simulador-balanca"), {"--serial", pty.instrumento, "--layout", "configuravel", "--uma-vez",
                                                     "--intervalo", "30", "--sequencia", "0*2,4.321?*2,4.321*3,0?,0*2"});
    ASSERT_TRUE(sim.waitForStarted(5000));
    EXPECT_TRUE(espera([&] { return sim.state() == QProcess::NotRunning; }, 30000));
  }
  QTest::qWait(200);
  // All ports are released before the database checks.
  portasRetorno.liberaTudo();
  ASSERT_EQ(r.Q_PesagemRetorno.recordCount(), 1) << scripted.texts().join(" | ").toStdString();
  // The query joins the return row to both boxes: the one that was read and the one the return
  // created.
  const db::Result ret = su->exec(
      "SELECT LL.numero_caixa AS lida, R.peso_retorno, LN.numero_caixa AS nova, LN.peso"
      " FROM kavro_pec.entrada_desossa_retorno R JOIN kavro_pcp.lote_entrada LL ON LL.id_lote_entrada ="
      " R.id_lote_entrada_lido JOIN kavro_pcp.lote_entrada LN ON LN.id_lote_entrada = R.id_lote_entrada_retorno");
  ASSERT_EQ(ret.rowCount(), 1);
  EXPECT_EQ(ret.value(0, "lida").toString(), lida);
  EXPECT_DOUBLE_EQ(ret.value(0, "peso_retorno").toDouble(), 4.321);
  const QString nova = ret.value(0, "nova").toString();
  EXPECT_NE(nova, lida);
  etiquetas::FilaImpressao::esperaOciosa();
  ASSERT_TRUE(loopback.espera(1)) << scripted.texts().join(" | ").toStdString();
  // The printer receives the layout's fields filled with the new box number, followed by CR LF.
  EXPECT_EQ(QString::fromLatin1(loopback.trabalhos()[0].bytes), "^XA^FD" + nova + "^FS^XZ\r\n");

  // reversing the return gives back every row it wrote
  PesagemDesossaRetornoEstorno estorno(r);
  EXPECT_EQ(estorno.edtEtiqueta, nova) << "the newest return is offered";
  ASSERT_TRUE(estorno.ok()) << scripted.texts().join(" | ").toStdString();
  EXPECT_EQ(test::tabelasEstoque(*su, tabelasRetorno), antesDoRetorno);
  EXPECT_EQ(r.Q_PesagemRetorno.recordCount(), 0);
}
