// The weighing window as the operator has it: the real window over the
// session, the station's real serial port with the scale simulator on the
// other end, and real dialogs that stay open while the scale keeps sending.
// What is recorded is what the scale weighs while the operator can see it,
// never what arrived while a box was being read.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "database/U_Datamodule_Library.h"
#include "desossa/PesagemDesossaDetalhe.h"
#include "desossa/PesagemDesossaLista.h"
#include "desossa/ui/U_MensagensPesagemDesossa.h"
#include "desossa/ui/U_PesagemDesossaDetalhe.h"
#include "devices/portas/Portas.h"
#include "devices/portas/PortasSessao.h"
#include "forms/Dialogs.h"
#include "forms/ErrorRouter.h"
#include "forms/ui/WidgetDialogs.h"
#include "support/EstacaoSimulada.h"
#include "support/ParPty.h"
#include "support/TestDatabase.h"

using namespace kavro;
using namespace kavro::test;
using namespace kavro::ui;

namespace {

// The station's real dialogs, with a record of what they showed and played.
class DialogosGravados : public WidgetDialogs {
 public:
  int message(const MessageRequest& request) override {
    textos << request.text;
    return WidgetDialogs::message(request);
  }
  void playSound(Sound s) override { sons.push_back(s); }
  int quantos(const QString& trecho) const {
    int n = 0;
    for (const QString& t : textos) n += t.contains(trecho) ? 1 : 0;
    return n;
  }
  QStringList textos;
  std::vector<Sound> sons;
};

class JanelaComSimulador : public ::testing::Test {
 protected:
  void SetUp() override {
    KAVRO_REQUIRE_DB();
    if (!socatInstalado()) GTEST_SKIP() << "socat is not installed";
    ASSERT_TRUE(pasta.isValid());
    tmpAnterior = qgetenv("TMPDIR");
    qputenv("TMPDIR", pasta.path().toLocal8Bit());
    su = tdb.superuser();
    // reference weight 10 kg, limits 50 %: nets from 5 to 15 kg are recorded
    su->exec("INSERT INTO kavro_pcp.procedencia (id_procedencia, descricao) VALUES (9301, 'FAZENDA JANELA')");
    su->exec("INSERT INTO kavro_ven.produto (sequencial_produto, codigo_produto, descricao, peso_bruto, forma_movimentacao)"
             " VALUES (9301, '89301', 'PALETA TESTE', 10, 'S')");
    su->exec("UPDATE kavro_pcp.parametros SET limite_peso_minimo = 50, limite_peso_maximo = 50 WHERE codigo_empresa = 1");
    su->exec("INSERT INTO kavro_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo,"
             " forma_entrada_padrao) VALUES (9301, 1, 'AAA LINHA JANELA', 'D', 'B')");
    su->exec("INSERT INTO kavro_pcp.usuario_linha_producao (id_linha_producao, usuario) VALUES (9301, 'operador')");
    su->exec("INSERT INTO kavro_pcp.tabela_pcp (id_tabela_pcp, id_linha_producao, descricao, data_programacao, prioridade)"
             " VALUES (930101, 9301, 'TABELA JANELA', current_date, 1)");
    su->exec("INSERT INTO kavro_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, codigo_empresa, id_procedencia,"
             " sequencial_produto, data, quantidade, codigo_unidade_medida) VALUES (9301011, 930101, 1, 9301, 9301,"
             " current_date, 100, 'KG')");
    su->exec("CALL kavro_pcp.pkg_historico_horas_tabela_pcp__inicia(930101)");
    su->exec("DELETE FROM kavro_rh.funcionario WHERE upper(btrim(username)) = 'OPERADOR'");
    su->exec("INSERT INTO kavro_rh.funcionario (id_funcionario, nome, username, permite_pesagem_desossa_manual,"
             " pesagem_desossa_manual, permitir_pesagem_desossa_aut, pesagem_desossa_leitor)"
             " VALUES (9301, 'OPERADOR TESTE', 'operador', 1, 1, 1, 0)");
    host = tdb.user("operador");
    db.attachHandle(host->handle());
    setDialogService(&dialogos);
  }
  void TearDown() override {
    fecha();
    setDialogService(nullptr);
    if (tmpAnterior.isEmpty())
      qunsetenv("TMPDIR");
    else
      qputenv("TMPDIR", tmpAnterior);
  }

  // The list on the test line, the session with the station's real ports,
  // its window shown over it, the product typed: the weighing is open.
  PesagemDesossaDetalhe& abre(const QString& porta) {
    estacaoComBalancaSimulada(*su, 9301, 93011, porta);
    lista = std::make_unique<PesagemDesossaLista>(db);
    try {
      lista->FormShow();
    } catch (const Abort&) {
    }
    EXPECT_TRUE(lista->Q_Linha.locate("ID_LINHA_PRODUCAO", 9301));
    lista->escolheLinha(lista->Q_Linha.recNo());
    EXPECT_TRUE(lista->Q_PesagemDesossa.locate("ID_ORDEM_PRODUCAO", 9301011));
    portas = std::make_unique<PortasSessaoEstacao>(db);
    sessao = std::make_unique<PesagemDesossaDetalhe>(db, *lista, portas.get());
    portas->aoMensagemBalanca = [this](const QString& m, devices::LeituraBalanca::Origem o) {
      guarded([&] { sessao->chegadaBalanca(m, o); });
    };
    janela = std::make_unique<TF_PesagemDesossaDetalhe>(sessao.get());
    janela->show();
    QApplication::processEvents();
    sessao->digita("Edit3", "89301");
    sessao->saiu("Edit3");
    EXPECT_TRUE(sessao->Pesando());
    EXPECT_TRUE(sessao->c("CheckBox1").marcado) << "automatic weighing";
    return *sessao;
  }
  void fecha() {
    if (!sessao) return;
    guarded([this] {
      sessao->FormCloseQuery();
      sessao->FormClose();
    });
    janela.reset();
    sessao.reset();
    portas.reset();
    lista.reset();
  }
  int gravadas() {
    return su->exec("SELECT count(*) FROM kavro_pec.pesagem_desossa WHERE id_ordem_producao = 9301011").value(0, 0).toInt();
  }
  // The operator reads each box for a while, then closes it.
  void operadorFechaCaixasApos(int ms) {
    fechador.disconnect();
    QObject::connect(&fechador, &QTimer::timeout, [this, ms] {
      QWidget* m = QApplication::activeModalWidget();
      if (!m || m == janela.get()) {
        vistaDesde = 0;
        return;
      }
      const qint64 agora = QDateTime::currentMSecsSinceEpoch();
      if (vistaDesde == 0) vistaDesde = agora;
      if (agora - vistaDesde < ms) return;
      vistaDesde = 0;
      if (auto* msg = qobject_cast<TF_MensagensPesagemDesossa*>(m)) {
        caixaPesagem = msg->Label1->text();
        continuarVisivel = msg->B_Continuar->isVisible();
        msg->B_Cancelar->click();
      } else {
        m->close();
      }
    });
    fechador.start(20);
  }

  QTemporaryDir pasta;
  QByteArray tmpAnterior;
  TestDatabase tdb;
  std::unique_ptr<db::Connection> su, host;
  TDatabase db{"Data_Base"};
  DialogosGravados dialogos;
  std::unique_ptr<PesagemDesossaLista> lista;
  std::unique_ptr<PortasSessaoEstacao> portas;
  std::unique_ptr<PesagemDesossaDetalhe> sessao;
  std::unique_ptr<TF_PesagemDesossaDetalhe> janela;
  QTimer fechador;
  qint64 vistaDesde = 0;
  QString caixaPesagem;
  bool continuarVisivel = true;
};

}  // namespace

// A printer-error box is up while the scale keeps sending a stable unit;
// the scale stops before the box is closed. Nothing read meanwhile is
// recorded afterwards, and the next unit is weighed as usual.
TEST_F(JanelaComSimulador, ReadingsThatArriveWhileABoxIsOpenNeverBecomeAWeighing) {
  ParPty pty(pasta.path(), QStringLiteral("ttyBalanca"));
  ASSERT_TRUE(pty.pronto);
  abre(pty.estacao);
  QProcess sim;
  bool caixaFechada = false;
  QTimer::singleShot(0, [&] {
    sim.start(simulador("kavro-simulador-balanca"), {"--serial", pty.instrumento, "--layout", "configuravel", "--uma-vez",
                                                     "--intervalo", "30", "--sequencia", "0*2,12.345?*2,12.345*30"});
    QTimer fecharQuandoParar;
    QObject::connect(&fecharQuandoParar, &QTimer::timeout, [&] {
      if (sim.state() != QProcess::NotRunning) return;
      if (QWidget* m = QApplication::activeModalWidget(); m && m != janela.get()) m->close();
    });
    fecharQuandoParar.start(50);
    MessageRequest r;
    r.caption = QStringLiteral("Erro");
    r.text = QStringLiteral("Não foi possível imprimir a etiqueta.");
    r.kind = MsgKind::Error;
    dialogs().message(r);
    caixaFechada = true;
  });
  ASSERT_TRUE(espera([&] { return caixaFechada; }, 30000));
  QTest::qWait(600);
  EXPECT_EQ(gravadas(), 0) << dialogos.textos.join(" | ").toStdString();

  // the station still weighs the next unit
  sim.start(simulador("kavro-simulador-balanca"), {"--serial", pty.instrumento, "--layout", "configuravel", "--uma-vez",
                                                   "--intervalo", "30", "--sequencia", "0*3,10.2?*2,10.2*4,0?,0*3"});
  ASSERT_TRUE(espera([&] { return sim.state() == QProcess::NotRunning; }, 30000));
  EXPECT_TRUE(espera([&] { return gravadas() == 1; }, 3000)) << dialogos.textos.join(" | ").toStdString();
  EXPECT_DOUBLE_EQ(su->exec("SELECT peso FROM kavro_pec.pesagem_desossa WHERE id_ordem_producao = 9301011")
                       .value(0, 0)
                       .toDouble(),
                   6.9);
}

// The order was concluded meanwhile: every unit is refused. The operator
// sees the refusal once per unit on the scale, however long it stays there
// and however many readings it sends, and hears no success after it.
TEST_F(JanelaComSimulador, ARefusalIsShownOncePerUnitOnTheScale) {
  ParPty pty(pasta.path(), QStringLiteral("ttyBalanca"));
  ASSERT_TRUE(pty.pronto);
  abre(pty.estacao);
  su->exec("UPDATE kavro_pcp.tabela_pcp SET situacao = 'C' WHERE id_tabela_pcp = 930101");
  operadorFechaCaixasApos(150);
  QProcess sim;
  sim.start(simulador("kavro-simulador-balanca"),
            {"--serial", pty.instrumento, "--layout", "configuravel", "--uma-vez", "--intervalo", "30", "--sequencia",
             "0*2,12.345?*2,12.345*40,0?*2,0*4,10.2?*2,10.2*40"});
  ASSERT_TRUE(espera([&] { return sim.state() == QProcess::NotRunning; }, 30000));
  QTest::qWait(500);
  EXPECT_EQ(dialogos.quantos(QStringLiteral("Ordem de Produção já conclúida")), 2) << dialogos.textos.join(" | ").toStdString();
  EXPECT_EQ(gravadas(), 0);
  EXPECT_EQ(std::count(dialogos.sons.begin(), dialogos.sons.end(), Sound::Success), 0);
}

// A weight outside the product's limits: the weighing's own message window
// shows it in large type, with only its acknowledgement (no release), the
// refusal is logged, nothing is recorded and only the error sound plays.
TEST_F(JanelaComSimulador, AWeightOutsideTheLimitsIsShownInTheWeighingMessageWindow) {
  ParPty pty(pasta.path(), QStringLiteral("ttyBalanca"));
  ASSERT_TRUE(pty.pronto);
  abre(pty.estacao);
  const auto logs = [&] {
    return su->exec("SELECT count(*) FROM kavro_pec.pesagem_desossa_log WHERE id_ordem_producao = 9301011").value(0, 0).toInt();
  };
  operadorFechaCaixasApos(100);
  QProcess sim;
  sim.start(simulador("kavro-simulador-balanca"), {"--serial", pty.instrumento, "--layout", "configuravel", "--uma-vez",
                                                   "--intervalo", "30", "--sequencia", "0*2,25?*2,25*6"});
  ASSERT_TRUE(espera([&] { return sim.state() == QProcess::NotRunning; }, 30000));
  ASSERT_TRUE(espera([&] { return !caixaPesagem.isEmpty(); }, 3000)) << dialogos.textos.join(" | ").toStdString();
  EXPECT_TRUE(caixaPesagem.startsWith("Peso Inválido !!! ")) << caixaPesagem.toStdString();
  EXPECT_TRUE(caixaPesagem.contains("acima do peso máximo")) << caixaPesagem.toStdString();
  EXPECT_FALSE(continuarVisivel);
  EXPECT_EQ(logs(), 1);
  EXPECT_EQ(gravadas(), 0);
  EXPECT_NE(std::find(dialogos.sons.begin(), dialogos.sons.end(), Sound::Error), dialogos.sons.end());
  EXPECT_EQ(std::count(dialogos.sons.begin(), dialogos.sons.end(), Sound::Success), 0);
}
