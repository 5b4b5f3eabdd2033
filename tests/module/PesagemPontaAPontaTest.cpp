// The whole road of a weighing through the module as the host drives it:
// the host's connection handed over with DBSync, the production entry list
// opened by the export, the weighing session opened from the list, the
// product typed into its window, and the scale simulator on a
// pseudo-terminal sending units: what is stable becomes weighing rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include "database/U_Datamodule_Library.h"
#include "desossa/PesagemDesossaDetalhe.h"
#include "desossa/ui/U_PesagemDesossa.h"
#include "desossa/ui/U_PesagemDesossaDetalhe.h"
#include "forms/Dialogs.h"
#include "module/Lifecycle.h"
#include "module/ui/Module.h"
#include "support/EstacaoSimulada.h"
#include "support/ParPty.h"
#include "support/TestDatabase.h"

using namespace kavro;
using namespace kavro::ui;
using namespace kavro::test;

namespace {

// Fixture for one weighing end to end. SetUp seeds a line with one order for the operador. The
// test's lambda runs inside the modal session and leaves its results in variables the test checks
// after the session closes.
class PesagemPontaAPonta : public ::testing::Test {
 protected:
  // The test is skipped when the database or socat is missing. Every row this fixture inserts uses
  // ids in the 9401 range.
  void SetUp() override {
    KAVRO_REQUIRE_DB();
    if (!socatInstalado()) GTEST_SKIP() << "socat is not installed";
    ASSERT_TRUE(pasta.isValid());
    // The old TMPDIR is kept for TearDown. The new one points into `pasta`, so temporary files of
    // the run go into a folder removed with the fixture.
    tmpAnterior = qgetenv("TMPDIR");
    qputenv("TMPDIR", pasta.path().toLocal8Bit());
    // Dialogs are scripted so boxes do not block the run; their texts are printed when the row
    // count fails.
    setDialogService(&dialogos);
    carregaBiblioteca();
    su = tdb.superuser();
    su->exec("INSERT INTO kavro_pcp.procedencia (id_procedencia, descricao) VALUES (9401, 'FAZENDA PONTA')");
    su->exec("INSERT INTO kavro_ven.produto (sequencial_produto, codigo_produto, descricao, peso_bruto, forma_movimentacao)"
             " VALUES (9401, '89401', 'PALETA PONTA', 10, 'S')");
    su->exec("UPDATE kavro_pcp.parametros SET limite_peso_minimo = 50, limite_peso_maximo = 50 WHERE codigo_empresa = 1");
    su->exec("INSERT INTO kavro_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo,"
             " forma_entrada_padrao) VALUES (9401, 1, 'AAA LINHA PONTA A PONTA', 'D', 'B')");
    su->exec("INSERT INTO kavro_pcp.usuario_linha_producao (id_linha_producao, usuario) VALUES (9401, 'operador')");
    su->exec("INSERT INTO kavro_pcp.tabela_pcp (id_tabela_pcp, id_linha_producao, descricao, data_programacao, prioridade)"
             " VALUES (940101, 9401, 'TABELA PONTA', current_date, 1)");
    su->exec("INSERT INTO kavro_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, codigo_empresa, id_procedencia,"
             " sequencial_produto, data, quantidade, codigo_unidade_medida) VALUES (9401011, 940101, 1, 9401, 9401,"
             " current_date, 100, 'KG')");
    su->exec("CALL kavro_pcp.pkg_historico_horas_tabela_pcp__inicia(940101)");
    // Any employee with the username operador is removed first, matching trimmed and
    // case-insensitive, so the inserted 9401 is the only one.
    su->exec("DELETE FROM kavro_rh.funcionario WHERE upper(btrim(username)) = 'OPERADOR'");
    su->exec("INSERT INTO kavro_rh.funcionario (id_funcionario, nome, username, permite_pesagem_desossa_manual,"
             " pesagem_desossa_manual, permitir_pesagem_desossa_aut, pesagem_desossa_leitor)"
             " VALUES (9401, 'OPERADOR PONTA', 'operador', 1, 1, 1, 0)");
    host = tdb.user("operador");
  }
  // `libExit` runs before the dialog service is reset, while dialogs are still scripted.
  void TearDown() override {
    libExit();
    setDialogService(nullptr);
    // An empty saved value means TMPDIR is unset rather than set to empty.
    if (tmpAnterior.isEmpty())
      qunsetenv("TMPDIR");
    else
      qputenv("TMPDIR", tmpAnterior);
  }
  void estacao(const QString& porta) { estacaoComBalancaSimulada(*su, 9401, 94011, porta); }
  // Each "NAME=value" becomes a `kavro_session` row with name "*BDE*NAME", the value, and a
  // running order from 1. For example "DEFAULT COMPANY=1" gives "*BDE*DEFAULT COMPANY", "1", 2.
  // The rows are written on the host connection before `dbSync` hands it over.
  void escreveParametros() {
    int n = 0;
    for (const char* p : {"LANGUAGE=1", "DEFAULT COMPANY=1", "USER NAME=operador"}) {
      const QString t = QString::fromLatin1(p);
      host->exec("INSERT INTO kavro.kavro_session (name, c_value, n_value) VALUES (:n, :v, :o)",
                 {{"n", "*BDE*" + t.section('=', 0, 0)}, {"v", t.section('=', 1)}, {"o", ++n}});
    }
  }

  QTemporaryDir pasta;
  QByteArray tmpAnterior;
  TestDatabase tdb;
  std::unique_ptr<db::Connection> su, host;
  ScriptedDialogs dialogos;
};

}  // namespace

TEST_F(PesagemPontaAPonta, StableUnitsFromTheScaleBecomeWeighingRowsThroughTheModule) {
  // The station side of the pseudo-terminal pair goes to the station's scale; the simulator writes
  // to the instrument side.
  ParPty pty(pasta.path(), QStringLiteral("ttyBalancaModulo"));
  ASSERT_TRUE(pty.pronto);
  estacao(pty.estacao);

  escreveParametros();
  // The host connection, already holding the session parameters, is handed to the module.
  dbSync(host->handle());
  exFPesagemDesossa(false);
  ASSERT_NE(F_PesagemDesossa, nullptr);
  PesagemDesossaLista& lista = F_PesagemDesossa->lista;
  // The line is picked before the order, since the orders are located after `escolheLinha`.
  ASSERT_TRUE(lista.Q_Linha.locate("ID_LINHA_PRODUCAO", 9401));
  lista.escolheLinha(lista.Q_Linha.recNo());
  ASSERT_TRUE(lista.Q_PesagemDesossa.locate("ID_ORDEM_PRODUCAO", 9401011));
  lista.escolheOrdem(lista.Q_PesagemDesossa.recNo());

  // Filled inside the lambda and checked only after `b_detalheClick` returns; -1 and an empty
  // string mean the lambda never got that far.
  QProcess sim;
  int linhas = -1, grade = -1;
  QString totalOp, numeroSeguinte;
  bool sessaoVista = false;
  // Inside the modal session: type the product, let the scale send three
  // units (each settling, stable, then removed), then close the window.
  QTimer::singleShot(50, [&] {
    TF_PesagemDesossaDetalhe* janela = F_PesagemDesossaDetalhe;
    if (!janela || !janela->isVisible()) {
      ADD_FAILURE() << "the session window did not open";
      // Any open modal box is closed so `b_detalheClick` returns instead of blocking the test.
      if (QWidget* w = QApplication::activeModalWidget()) w->close();
      return;
    }
    sessaoVista = true;
    janela->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
    PesagemDesossaDetalhe& s = janela->sessao();
    EXPECT_EQ(s.modo(), 0);
    EXPECT_TRUE(s.c("CheckBox1").marcado) << "automatic weighing";
    // the product as the field's exit routine takes it (typing into the
    // window's widgets is the window tests' business)
    s.digita(QStringLiteral("Edit3"), QStringLiteral("89401"));
    s.saiu(QStringLiteral("Edit3"));
    QApplication::processEvents();
    EXPECT_TRUE(s.Pesando()) << "the product opens the weighing";
    EXPECT_EQ(s.c("Label13").texto, "PALETA PONTA");
    // Each stored weight is 3.3 below the stable reading it comes from: 12.345 gives 9.045, 8.5
    // gives 5.2, and 10.2 gives 6.9.
    sim.start(simulador("kavro-simulador-balanca"),
              {"--serial", pty.instrumento, "--layout", "configuravel", "--uma-vez", "--intervalo", "30", "--sequencia",
               "0*2,12.345?*2,12.345*3,0?,0*2,8.5?*2,8.5*3,0?,0*2,10.2?,10.2*3,0?,0*3"});
    EXPECT_TRUE(sim.waitForStarted(5000));
    // Waits up to 30 s for the simulator to finish its sequence, then 300 ms more so the last
    // readings are handled.
    EXPECT_TRUE(espera([&] { return sim.state() == QProcess::NotRunning; }, 30000));
    QTest::qWait(300);
    linhas = su->exec("SELECT count(*) AS n FROM kavro_pec.pesagem_desossa WHERE id_ordem_producao = 9401011")
                 .value(0, "n")
                 .toInt();
    // The grid, the total and the next number are read while the window is still open.
    grade = s.Q_Principal.recordCount();
    totalOp = s.Q_Total.fieldValue("PESO_REGISTRADO_OP").toString();
    numeroSeguinte = s.c("Edit1").texto;
    janela->close();
  });
  // Blocks until the lambda closes the session window.
  lista.b_detalheClick();
  // Stops the simulator if it is still running, for example after a failure inside the lambda.
  para(sim);
  EXPECT_TRUE(sessaoVista);
  EXPECT_EQ(linhas, 3) << dialogos.texts().join(" | ").toStdString();
  EXPECT_EQ(grade, 3);
  // 9.045 + 5.2 + 6.9 = 21.145.
  EXPECT_DOUBLE_EQ(totalOp.toDouble(), 21.145);
  // Three rows numbered 1 to 3 leave 4 as the next number.
  EXPECT_EQ(numeroSeguinte, "4");
  const db::Result r = su->exec("SELECT numero, peso, forma_entrada, usuario FROM kavro_pec.pesagem_desossa"
                                " WHERE id_ordem_producao = 9401011 ORDER BY numero");
  ASSERT_EQ(r.rowCount(), 3);
  const double pesos[] = {9.045, 5.2, 6.9};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r.value(i, "numero").toInt(), i + 1);
    EXPECT_DOUBLE_EQ(r.value(i, "peso").toDouble(), pesos[i]);
    EXPECT_EQ(r.value(i, "forma_entrada").toString(), "B");
    EXPECT_EQ(r.value(i, "usuario").toString(), "operador");
  }
  F_PesagemDesossa->close();
  QApplication::processEvents();
}
