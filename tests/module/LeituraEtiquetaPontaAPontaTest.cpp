// Box labels read through the module as the plant reads them: the host's
// connection handed over, the production entry list opened by the export,
// the demo plant's line and order chosen, the weighing window opened from
// the list, and the barcode reader simulator sending framed codes over a
// pseudo-terminal to the station's serial reader port (the scale simulator
// on another one). The station's real dialogs show every refusal; an
// operator closes each one after reading it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "database/U_Datamodule_Library.h"
#include "desossa/PesagemDesossaDetalhe.h"
#include "desossa/ui/U_MensagensPesagemDesossa.h"
#include "desossa/ui/U_PesagemDesossa.h"
#include "desossa/ui/U_PesagemDesossaDetalhe.h"
#include "forms/Dialogs.h"
#include "forms/ui/WidgetDialogs.h"
#include "module/Lifecycle.h"
#include "module/ui/Module.h"
#include "support/EstacaoSimulada.h"
#include "support/ParPty.h"
#include "support/TestDatabase.h"

using namespace kavro;
using namespace kavro::ui;
using namespace kavro::test;

namespace {

// TENDAL REPROCESSO 1 reads in "Leitor", DESOSSA SUÍNOS in "Leitor e Balança".
constexpr int kLinhaLeitor = 4, kOrdemLeitor = 4011;
constexpr int kLinhaLeitorBalanca = 3, kOrdemLeitorBalanca = 3011;

// The station's real dialogs, with a record of what they showed.
class DialogosGravados : public WidgetDialogs {
 public:
  int message(const MessageRequest& request) override {
    textos << request.text;
    return WidgetDialogs::message(request);
  }
  QStringList textos;
};

class LeituraPontaAPonta : public ::testing::Test {
 protected:
  void SetUp() override {
    KAVRO_REQUIRE_DB();
    if (!socatInstalado()) GTEST_SKIP() << "socat is not installed";
    ASSERT_TRUE(pasta.isValid());
    tmpAnterior = qgetenv("TMPDIR");
    qputenv("TMPDIR", pasta.path().toLocal8Bit());
    setDialogService(&dialogos);
    carregaBiblioteca();
    su = tdb.superuser();
    for (int l : {kLinhaLeitor, kLinhaLeitorBalanca})
      su->exec("INSERT INTO kavro_pcp.usuario_linha_producao (id_linha_producao, usuario) VALUES (:l, 'operador')"
               " ON CONFLICT DO NOTHING",
               {{"l", l}});
    su->exec("DELETE FROM kavro_rh.funcionario WHERE upper(btrim(username)) = 'OPERADOR'");
    su->exec("INSERT INTO kavro_rh.funcionario (id_funcionario, nome, username, permite_pesagem_desossa_manual,"
             " pesagem_desossa_manual, permitir_pesagem_desossa_aut, pesagem_desossa_leitor)"
             " VALUES (9451, 'OPERADOR LEITOR', 'operador', 1, 1, 1, 1)");
    host = tdb.user("operador");
    balanca = std::make_unique<ParPty>(pasta.path(), QStringLiteral("ttyBalanca"));
    leitor = std::make_unique<ParPty>(pasta.path(), QStringLiteral("ttyLeitor"));
    ASSERT_TRUE(balanca->pronto && leitor->pronto);
    // This machine's station: the scale on one pair, a serial reader framing
    // its codes with STX and CR on the other.
    estacaoComBalancaSimulada(*su, 9451, 94511, balanca->estacao);
    su->exec("UPDATE kavro_pcp.parametro_balanca SET porta_leitor = :p, tipo_leitor = 'S',"
             " string_inicio_leitor = chr(2), string_fim_leitor = chr(13), bits_segundos_leitor = 9600,"
             " bits_dados_leitor = 8, bits_parada_leitor = 1, paridade_leitor = 'NENHUM',"
             " controle_fluxo_leitor = 'NENHUM' WHERE id_parametro_balanca = 9451",
             {{"p", leitor->estacao}});
    // The operator reads each box a moment, then closes it.
    QObject::connect(&operador, &QTimer::timeout, [this] { fechaCaixas(); });
    operador.start(20);
  }
  void TearDown() override {
    operador.stop();
    libExit();
    setDialogService(nullptr);
    if (tmpAnterior.isEmpty())
      qunsetenv("TMPDIR");
    else
      qputenv("TMPDIR", tmpAnterior);
  }

  void fechaCaixas() {
    QWidget* m = QApplication::activeModalWidget();
    if (!m || m == F_PesagemDesossaDetalhe || (F_PesagemDesossa && m == F_PesagemDesossa)) {
      vistaDesde = 0;
      return;
    }
    const qint64 agora = QDateTime::currentMSecsSinceEpoch();
    if (vistaDesde == 0) vistaDesde = agora;
    if (agora - vistaDesde < 100) return;
    vistaDesde = 0;
    if (auto* msg = qobject_cast<TF_MensagensPesagemDesossa*>(m)) {
      caixasPesagem << msg->Label1->text();
      msg->B_Cancelar->click();
    } else {
      m->close();
    }
  }

  // The module opened by the host on the line, the order chosen, and its
  // weighing window opened from the list; `corpo` runs inside the window.
  void naSessao(int linha, int ordem, const std::function<void(PesagemDesossaDetalhe&)>& corpo) {
    int n = 0;
    for (const char* p : {"LANGUAGE=1", "DEFAULT COMPANY=1", "USER NAME=operador"}) {
      const QString t = QString::fromLatin1(p);
      host->exec("INSERT INTO kavro.kavro_session (name, c_value, n_value) VALUES (:n, :v, :o)",
                 {{"n", "*BDE*" + t.section('=', 0, 0)}, {"v", t.section('=', 1)}, {"o", ++n}});
    }
    dbSync(host->handle());
    exFPesagemDesossa(false);
    ASSERT_NE(F_PesagemDesossa, nullptr);
    PesagemDesossaLista& lista = F_PesagemDesossa->lista;
    ASSERT_TRUE(lista.Q_Linha.locate("ID_LINHA_PRODUCAO", linha));
    lista.escolheLinha(lista.Q_Linha.recNo());
    ASSERT_TRUE(lista.Q_PesagemDesossa.locate("ID_ORDEM_PRODUCAO", ordem));
    lista.escolheOrdem(lista.Q_PesagemDesossa.recNo());
    bool vista = false;
    QTimer::singleShot(50, [&] {
      TF_PesagemDesossaDetalhe* janela = F_PesagemDesossaDetalhe;
      if (!janela || !janela->isVisible()) {
        ADD_FAILURE() << "the session window did not open";
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
        return;
      }
      vista = true;
      corpo(janela->sessao());
      janela->close();
    });
    lista.b_detalheClick();
    EXPECT_TRUE(vista);
    F_PesagemDesossa->close();
    QApplication::processEvents();
  }

  // The reader simulator sends the codes, one every `intervalo` ms, and ends.
  void le(const QString& codigos, int intervalo = 80) {
    QProcess sim;
    sim.start(simulador("kavro-simulador-leitor"),
              {"--serial", leitor->instrumento, "--codigos", codigos, "--intervalo", QString::number(intervalo)});
    ASSERT_TRUE(sim.waitForStarted(5000));
    EXPECT_TRUE(espera([&] { return sim.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(sim.exitCode(), 0) << sim.readAllStandardError().toStdString();
  }
  void pesa(const QString& sequencia) {
    QProcess sim;
    sim.start(simulador("kavro-simulador-balanca"), {"--serial", balanca->instrumento, "--layout", "configuravel",
                                                     "--uma-vez", "--intervalo", "30", "--sequencia", sequencia});
    ASSERT_TRUE(sim.waitForStarted(5000));
    EXPECT_TRUE(espera([&] { return sim.state() == QProcess::NotRunning; }, 30000));
  }

  // The weighings of an order from `desde` on: box, weight, entry form.
  QStringList pesagens(int ordem, int desde = 0) {
    const db::Result r = su->exec(
        "SELECT PD.id_lote_entrada, PD.peso, PD.forma_entrada FROM kavro_pec.pesagem_desossa PD"
        " WHERE PD.id_ordem_producao = :o AND PD.id_pesagem_desossa > :d ORDER BY PD.id_pesagem_desossa",
        {{"o", ordem}, {"d", desde}});
    QStringList l;
    for (int i = 0; i < r.rowCount(); ++i)
      l << QString("%1 %2 %3").arg(r.value(i, 0).toString()).arg(r.value(i, 1).toDouble(), 0, 'f', 3).arg(r.value(i, 2).toString());
    return l;
  }
  int ultimaPesagem() {
    return su->exec("SELECT coalesce(max(id_pesagem_desossa), 0) FROM kavro_pec.pesagem_desossa").value(0, 0).toInt();
  }
  // Every box's stock state: id, cancelled, pallet.
  QString estoque() {
    return su->exec("SELECT string_agg(id_lote_entrada || ':' || cancelado || ':' || coalesce(id_pallet, 0), ','"
                    " ORDER BY id_lote_entrada) FROM kavro_pcp.lote_entrada")
        .value(0, 0)
        .toString();
  }
  int cancelada(int idLoteEntrada) {
    return su->exec("SELECT cancelado FROM kavro_pcp.lote_entrada WHERE id_lote_entrada = :l", {{"l", idLoteEntrada}})
        .value(0, 0)
        .toInt();
  }
  QString ditas() const { return (dialogos.textos + caixasPesagem).join(" | "); }

  QTemporaryDir pasta;
  QByteArray tmpAnterior;
  TestDatabase tdb;
  std::unique_ptr<db::Connection> su, host;
  std::unique_ptr<ParPty> balanca, leitor;
  DialogosGravados dialogos;
  QTimer operador;
  qint64 vistaDesde = 0;
  QStringList caixasPesagem;  // the weighing message window's texts
};

}  // namespace

// "Leitor": the label is the weighing. The box read from the reader is
// recorded at once with the label's weight and leaves stock; read again it
// is not found in stock and nothing more is written.
TEST_F(LeituraPontaAPonta, InLeitorAStockBoxFromTheReaderBecomesAWeighingAtOnce) {
  const int desde = ultimaPesagem();
  QStringList antesDeRepetir;
  naSessao(kLinhaLeitor, kOrdemLeitor, [&](PesagemDesossaDetalhe& s) {
    EXPECT_EQ(s.modo(), 2);
    le("950001001");
    EXPECT_TRUE(espera([&] { return pesagens(kOrdemLeitor, desde).size() == 1; }, 5000)) << ditas().toStdString();
    antesDeRepetir = dialogos.textos + caixasPesagem;
    le("950001001");
    EXPECT_TRUE(espera([&] { return ditas().contains("Etiqueta não localizada no estoque!"); }, 5000))
        << ditas().toStdString();
  });
  EXPECT_TRUE(antesDeRepetir.isEmpty()) << antesDeRepetir.join(" | ").toStdString();
  EXPECT_EQ(pesagens(kOrdemLeitor, desde), QStringList{"9501 61.300 L"}) << ditas().toStdString();
  EXPECT_EQ(cancelada(9501), 1) << "the box left stock";
}

// "Leitor e Balança": the label picks the raw material and opens the
// weighing; only the scale's stable weight records it (gross 6.3 kg less the
// line's 3.3 kg trolley).
TEST_F(LeituraPontaAPonta, InLeitorEBalancaTheReadWaitsForTheScalesStableWeight) {
  const int desde = ultimaPesagem();
  bool abriu = false;
  int antesDaBalanca = -1;
  naSessao(kLinhaLeitorBalanca, kOrdemLeitorBalanca, [&](PesagemDesossaDetalhe& s) {
    EXPECT_EQ(s.modo(), 3);
    EXPECT_TRUE(s.c("CheckBox1").marcado) << "automatic weighing";
    le("950031001");
    abriu = espera([&] { return s.Pesando(); }, 5000);
    QTest::qWait(300);
    antesDaBalanca = pesagens(kOrdemLeitorBalanca, desde).size();
    pesa("0*3,6.3?*2,6.3*4,0?,0*3");
    EXPECT_TRUE(espera([&] { return pesagens(kOrdemLeitorBalanca, desde).size() == 1; }, 5000)) << ditas().toStdString();
  });
  EXPECT_TRUE(abriu) << ditas().toStdString();
  EXPECT_EQ(antesDaBalanca, 0) << "nothing recorded before the scale weighed";
  const QStringList l = pesagens(kOrdemLeitorBalanca, desde);
  ASSERT_EQ(l.size(), 1) << ditas().toStdString();
  EXPECT_TRUE(l[0].startsWith("9531 3.000 ")) << l[0].toStdString();
  EXPECT_EQ(cancelada(9531), 1);
  EXPECT_TRUE(ditas().isEmpty()) << ditas().toStdString();
}

// A blocked box is refused in the station's own window with its sector and
// reason and writes nothing; the label the reader sends while the refusal is
// still up is read once it is closed, and weighed once.
TEST_F(LeituraPontaAPonta, ARefusedLabelShowsItsMessageAndWritesNothing) {
  const int desde = ultimaPesagem();
  const int todasAntes = su->exec("SELECT count(*) FROM kavro_pec.pesagem_desossa").value(0, 0).toInt();
  QString estoqueAntes = estoque();
  naSessao(kLinhaLeitor, kOrdemLeitor, [&](PesagemDesossaDetalhe&) {
    le("950004001,950002001", 40);
    EXPECT_TRUE(espera([&] { return pesagens(kOrdemLeitor, desde).size() == 1; }, 8000)) << ditas().toStdString();
    QTest::qWait(300);
  });
  EXPECT_TRUE(ditas().contains("bloqueado pelo Setor: 2-CONTROLE DE QUALIDADE! Pelo motivo: 1-TEMPERATURA ACIMA DO LIMITE!"))
      << ditas().toStdString();
  EXPECT_EQ(pesagens(kOrdemLeitor, desde), QStringList{"9502 59.450 L"}) << ditas().toStdString();
  EXPECT_EQ(su->exec("SELECT count(*) FROM kavro_pec.pesagem_desossa").value(0, 0).toInt(), todasAntes + 1);
  // the blocked box is as it was; only the hindquarter read after it left stock
  estoqueAntes.replace(",9502:0:", ",9502:1:");
  EXPECT_EQ(estoque(), estoqueAntes);
}

// A hook-rail label in "Leitor" weighs every box on the rail.
TEST_F(LeituraPontaAPonta, AHookRailLabelInLeitorRecordsEveryBoxOfTheRail) {
  const int desde = ultimaPesagem();
  naSessao(kLinhaLeitor, kOrdemLeitor, [&](PesagemDesossaDetalhe&) {
    le("G2");
    EXPECT_TRUE(espera([&] { return pesagens(kOrdemLeitor, desde).size() == 3; }, 8000)) << ditas().toStdString();
  });
  EXPECT_EQ(pesagens(kOrdemLeitor, desde), (QStringList{"9511 61.200 L", "9512 59.800 L", "9513 63.100 L"}))
      << ditas().toStdString();
  for (int caixa : {9511, 9512, 9513}) EXPECT_EQ(cancelada(caixa), 1) << caixa;
  EXPECT_TRUE(ditas().isEmpty()) << ditas().toStdString();
}
