// Carcass quarters read by their slaughter traceability labels through the
// module as the plant reads them: the host's connection handed over, the
// production entry list opened by the export, the demo plant's traced
// quarters chosen (DESOSSA QUARTOS RASTREADOS, "Leitor e Balança"), the
// weighing window opened from the list, the barcode reader simulator on one
// pseudo-terminal and the scale simulator on another. A hook of several
// quarters collects its labels in the real "Etiquetas Lidas" window, which
// stays over the weighing window without blocking it; an operator closes
// every modal box after reading it and leaves that window alone.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "database/U_Datamodule_Library.h"
#include "desossa/PesagemDesossaDetalhe.h"
#include "desossa/ui/U_MensagensPesagemDesossa.h"
#include "desossa/ui/U_PesagemDesossa.h"
#include "desossa/ui/U_PesagemDesossaDetalhe.h"
#include "desossa/ui/U_PesagemDesossaLeituraEtiqueta.h"
#include "forms/Dialogs.h"
#include "forms/ui/WidgetDialogs.h"
#include "module/Lifecycle.h"
#include "module/ui/Module.h"
#include "labels/Impressora.h"
#include "support/EstacaoSimulada.h"
#include "support/ImpressoraGravada.h"
#include "support/ParPty.h"
#include "support/TestDatabase.h"

using namespace kavro;
using namespace kavro::ui;
using namespace kavro::test;

namespace {

// DESOSSA QUARTOS RASTREADOS reads in "Leitor e Balança"; 12011 debones the
// traced hindquarters of slaughter lot 503.
constexpr int kLinha = 12, kTraseiro = 12011;
const QStringList kGancheira{"R000000000060311", "R000000000060411", "R000000000060511"};

// The station's real dialogs, with a record of what they showed.
class DialogosGravados : public WidgetDialogs {
 public:
  int message(const MessageRequest& request) override {
    textos << request.text;
    return WidgetDialogs::message(request);
  }
  QStringList textos;
};

class RastreabilidadePontaAPonta : public ::testing::Test {
 protected:
  void SetUp() override {
    KAVRO_REQUIRE_DB();
    if (!socatInstalado()) GTEST_SKIP() << "socat is not installed";
    ASSERT_TRUE(pasta.isValid());
    tmpAnterior = qgetenv("TMPDIR");
    qputenv("TMPDIR", pasta.path().toLocal8Bit());
    setDialogService(&dialogos);
    carregaBiblioteca();
    // the table's market prints a label for every weighing: kept here, in
    // place of the module's printer
    etiquetas::setImpressora(&impressora);
    su = tdb.superuser();
    su->exec("INSERT INTO kavro_pcp.usuario_linha_producao (id_linha_producao, usuario) VALUES (:l, 'operador')"
             " ON CONFLICT DO NOTHING",
             {{"l", kLinha}});
    su->exec("DELETE FROM kavro_rh.funcionario WHERE upper(btrim(username)) = 'OPERADOR'");
    su->exec("INSERT INTO kavro_rh.funcionario (id_funcionario, nome, username, permite_pesagem_desossa_manual,"
             " pesagem_desossa_manual, permitir_pesagem_desossa_aut, pesagem_desossa_leitor)"
             " VALUES (9461, 'OPERADOR RASTREIO', 'operador', 1, 1, 1, 1)");
    host = tdb.user("operador");
    balanca = std::make_unique<ParPty>(pasta.path(), QStringLiteral("ttyBalanca"));
    leitor = std::make_unique<ParPty>(pasta.path(), QStringLiteral("ttyLeitor"));
    ASSERT_TRUE(balanca->pronto && leitor->pronto);
    // This machine's station: the scale on one pair, a serial reader framing
    // its codes with STX and CR on the other.
    estacaoComBalancaSimulada(*su, 9461, 94611, balanca->estacao);
    su->exec("UPDATE kavro_pcp.parametro_balanca SET porta_leitor = :p, tipo_leitor = 'S',"
             " string_inicio_leitor = chr(2), string_fim_leitor = chr(13), bits_segundos_leitor = 9600,"
             " bits_dados_leitor = 8, bits_parada_leitor = 1, paridade_leitor = 'NENHUM',"
             " controle_fluxo_leitor = 'NENHUM' WHERE id_parametro_balanca = 9461",
             {{"p", leitor->estacao}});
    // The operator reads each box a moment, then closes it.
    QObject::connect(&operador, &QTimer::timeout, [this] { fechaCaixas(); });
    operador.start(20);
  }
  void TearDown() override {
    operador.stop();
    libExit();
    etiquetas::setImpressora(nullptr);
    setDialogService(nullptr);
    if (tmpAnterior.isEmpty())
      qunsetenv("TMPDIR");
    else
      qputenv("TMPDIR", tmpAnterior);
  }

  // Only modal boxes are closed: the summary is a window of its own that
  // never blocks the weighing window, and closing it would be the operator
  // asking to leave the hook's reading.
  void fechaCaixas() {
    QWidget* m = QApplication::activeModalWidget();
    if (!m || m == F_PesagemDesossaDetalhe || (F_PesagemDesossa && m == F_PesagemDesossa) ||
        qobject_cast<TF_PesagemDesossaLeituraEtiqueta*>(m)) {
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
  void naSessao(int linha, int ordem, const std::function<void(TF_PesagemDesossaDetalhe&)>& corpo) {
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
    // The window's opening may put up its own boxes (this order's product
    // fixes the hook rail's tare): the body runs once the opening ended and
    // the weighing window is the one the operator faces.
    bool vista = false;
    QTimer abertura;
    QElapsedTimer desde;
    desde.start();
    QObject::connect(&abertura, &QTimer::timeout, [&] {
      TF_PesagemDesossaDetalhe* janela = F_PesagemDesossaDetalhe;
      const bool pronta = janela && janela->isVisible() && QApplication::activeModalWidget() == janela;
      if (!pronta && desde.elapsed() < 10000) return;
      abertura.stop();
      if (!pronta) {
        ADD_FAILURE() << "the session window did not open";
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
        return;
      }
      vista = true;
      QTest::qWait(200);  // what the opening left queued
      dialogos.textos.clear();
      caixasPesagem.clear();
      corpo(*janela);
      janela->close();
    });
    abertura.start(20);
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
  // The scale simulator: empty, the gross weight swinging, then stable, and
  // the hook lifted off.
  void pesa(double bruto) {
    const QString p = QString::number(bruto, 'f', 3);
    QProcess sim;
    sim.start(simulador("kavro-simulador-balanca"),
              {"--serial", balanca->instrumento, "--layout", "configuravel", "--uma-vez", "--intervalo", "30",
               "--sequencia", QString("0*3,%1?*2,%1*4,0?,0*3").arg(p)});
    ASSERT_TRUE(sim.waitForStarted(5000));
    EXPECT_TRUE(espera([&] { return sim.state() == QProcess::NotRunning; }, 30000));
  }

  // The weighings of the order after `desde`: label, register, side, grams.
  QStringList pesagens(int ordem, int desde) {
    const db::Result r = su->exec(
        "SELECT etiqueta_rastreabilidade, id_registro_abate, banda, round(peso * 1000) FROM kavro_pec.pesagem_desossa"
        " WHERE id_ordem_producao = :o AND id_pesagem_desossa > :d ORDER BY id_pesagem_desossa",
        {{"o", ordem}, {"d", desde}});
    QStringList l;
    for (int i = 0; i < r.rowCount(); ++i)
      l << QString("%1 %2 %3 %4").arg(r.value(i, 0).toString(), r.value(i, 1).toString(), r.value(i, 2).toString(),
                                      QString::number(r.value(i, 3).toLongLong()));
    return l;
  }
  int ultimaPesagem() {
    return su->exec("SELECT coalesce(max(id_pesagem_desossa), 0) FROM kavro_pec.pesagem_desossa").value(0, 0).toInt();
  }
  int todasPesagens() { return su->exec("SELECT count(*) FROM kavro_pec.pesagem_desossa").value(0, 0).toInt(); }
  // The quarters' boxes in stock: code and cancelled.
  QString caixas(const QStringList& codigos) {
    return su->exec("SELECT string_agg(numero_caixa || ':' || cancelado, ',' ORDER BY numero_caixa)"
                    " FROM kavro_pcp.lote_entrada WHERE numero_caixa = ANY(string_to_array(:c, ','))",
                    {{"c", codigos.join(',')}})
        .value(0, 0)
        .toString();
  }
  QString ditas() const { return (dialogos.textos + caixasPesagem).join(" | "); }

  // The hook rail ticked with `pecas` quarters, through the window's own
  // check box and piece count.
  static void marcaGancheira(TF_PesagemDesossaDetalhe& janela, int pecas) {
    auto* cb = janela.findChild<QCheckBox*>(QStringLiteral("cbGancheira"));
    auto* spin = janela.findChild<QSpinBox*>(QStringLiteral("SpinGancheira"));
    ASSERT_TRUE(cb && spin);
    ASSERT_TRUE(cb->isVisible() && cb->isEnabled());
    ASSERT_FALSE(cb->isChecked()) << "the order opens with the rail unticked";
    cb->click();
    ASSERT_TRUE(spin->isEnabled());
    spin->setValue(pecas);
    QApplication::processEvents();
    ASSERT_TRUE(janela.sessao().c("cbGancheira").marcado);
    ASSERT_EQ(janela.sessao().c("SpinGancheira").valor, pecas);
  }
  // The weighing window's F1: "F1-&Abrir" while no weighing is open.
  static QString botaoF1(TF_PesagemDesossaDetalhe& janela) {
    auto* b = janela.findChild<QAbstractButton*>(QStringLiteral("SpeedButton10"));
    return b ? b->text() : QString();
  }
  static TF_PesagemDesossaLeituraEtiqueta* resumoVisivel(TF_PesagemDesossaDetalhe& janela) {
    auto* r = janela.findChild<TF_PesagemDesossaLeituraEtiqueta*>();
    return r && r->isVisible() ? r : nullptr;
  }
  static QStringList codigosDaGrade(const TF_PesagemDesossaLeituraEtiqueta& r) {
    QStringList l;
    for (int i = 0; i < r.cxGridEtiquetas->rowCount(); ++i)
      l << (r.cxGridEtiquetas->item(i, 1) ? r.cxGridEtiquetas->item(i, 1)->text() : QString());
    return l;
  }
  static QString contadores(const TF_PesagemDesossaLeituraEtiqueta& r) {
    return r.lblGancheira->text() + ' ' + r.lblLidas->text() + ' ' + r.lblRestantes->text();
  }

  QTemporaryDir pasta;
  QByteArray tmpAnterior;
  TestDatabase tdb;
  std::unique_ptr<db::Connection> su, host;
  std::unique_ptr<ParPty> balanca, leitor;
  DialogosGravados dialogos;
  ImpressoraGravada impressora;
  QTimer operador;
  qint64 vistaDesde = 0;
  QStringList caixasPesagem;  // the weighing message window's texts
};

}  // namespace

// One quarter: the label read opens the weighing and nothing is written
// until the scale's stable weight, which records the quarter with its
// label, register and side (the net weight: gross less the tare shown) and
// takes its box out of stock.
TEST_F(RastreabilidadePontaAPonta, ALabelFromTheReaderBecomesAWeighingOfItsRegisterOnceTheScaleWeighs) {
  const QString codigo = QStringLiteral("R000000000060111");
  const int desde = ultimaPesagem();
  bool abriu = false;
  int antesDaBalanca = -1;
  double tara = -1;
  naSessao(kLinha, kTraseiro, [&](TF_PesagemDesossaDetalhe& janela) {
    PesagemDesossaDetalhe& s = janela.sessao();
    EXPECT_EQ(s.modo(), 3) << "Leitor e Balança";
    le(codigo);
    abriu = espera([&] { return s.Pesando() && botaoF1(janela) == PesagemDesossaDetalhe::captionEncerrar(); }, 5000);
    QTest::qWait(300);
    antesDaBalanca = pesagens(kTraseiro, desde).size();
    tara = s.taraTotal();
    pesa(72.4);
    EXPECT_TRUE(espera([&] { return pesagens(kTraseiro, desde).size() == 1; }, 5000)) << ditas().toStdString();
    EXPECT_EQ(resumoVisivel(janela), nullptr) << "one quarter needs no summary";
  });
  EXPECT_TRUE(abriu) << ditas().toStdString();
  EXPECT_EQ(antesDaBalanca, 0) << "nothing recorded before the scale weighed";
  ASSERT_GE(tara, 0);
  EXPECT_EQ(pesagens(kTraseiro, desde), QStringList{QString("R000000000060111 601 1 %1").arg(qRound64((72.4 - tara) * 1000))})
      << ditas().toStdString();
  EXPECT_EQ(caixas({codigo}), codigo + ":1") << "the quarter left stock";
  EXPECT_TRUE(ditas().isEmpty()) << ditas().toStdString();
}

// A hook of three quarters: the first label brings up "Etiquetas Lidas"
// with the hook's count and the label; the weighing opens only with the
// third; the scale's weight becomes three weighings, one per register,
// whose grams add up to the net weight; the summary goes after it.
TEST_F(RastreabilidadePontaAPonta, AHookOfThreeQuartersCollectsItsLabelsInTheSummaryAndSplitsTheWeight) {
  const int desde = ultimaPesagem();
  QStringList vistos;  // what the summary showed after each label
  QStringList botaoAntesDaTerceira;  // F1 after the first two labels
  bool abriu = false, resumoFoi = false;
  double tara = -1;
  int antesDaBalanca = -1;
  naSessao(kLinha, kTraseiro, [&](TF_PesagemDesossaDetalhe& janela) {
    PesagemDesossaDetalhe& s = janela.sessao();
    marcaGancheira(janela, 3);
    if (::testing::Test::HasFatalFailure()) return;
    for (int i = 0; i < 3; ++i) {
      le(kGancheira[i]);
      if (i < 2) {
        EXPECT_TRUE(espera([&] { return s.resumoLeitura() && s.resumoLeitura()->lidas() == i + 1; }, 5000))
            << ditas().toStdString();
        TF_PesagemDesossaLeituraEtiqueta* r = nullptr;
        EXPECT_TRUE(espera([&] { return (r = resumoVisivel(janela)) != nullptr; }, 2000)) << "the summary is up";
        if (!r) return;
        EXPECT_EQ(r->parentWidget(), &janela);
        EXPECT_FALSE(r->isModal()) << "the weighing window is not blocked";
        vistos << contadores(*r) + " " + codigosDaGrade(*r).join(',');
        botaoAntesDaTerceira << botaoF1(janela);
      }
    }
    abriu = espera([&] { return botaoF1(janela) == PesagemDesossaDetalhe::captionEncerrar(); }, 5000);
    QTest::qWait(300);
    antesDaBalanca = pesagens(kTraseiro, desde).size();
    tara = s.taraTotal();
    pesa(201.0);
    EXPECT_TRUE(espera([&] { return pesagens(kTraseiro, desde).size() == 3; }, 8000)) << ditas().toStdString();
    resumoFoi = espera([&] { return !janela.findChild<TF_PesagemDesossaLeituraEtiqueta*>(); }, 2000);
  });
  EXPECT_EQ(vistos, (QStringList{"003 001 002 R000000000060311", "003 002 001 R000000000060311,R000000000060411"}))
      << ditas().toStdString();
  EXPECT_EQ(botaoAntesDaTerceira, QStringList(2, PesagemDesossaDetalhe::captionAbrir()))
      << "the weighing stays closed until every label was read";
  EXPECT_TRUE(abriu) << ditas().toStdString();
  EXPECT_EQ(antesDaBalanca, 0) << "nothing recorded before the scale weighed";
  EXPECT_TRUE(resumoFoi) << "the summary window went with the weighing";

  const QStringList l = pesagens(kTraseiro, desde);
  ASSERT_EQ(l.size(), 3) << ditas().toStdString();
  ASSERT_GE(tara, 0);
  const qint64 liquido = qRound64((201.0 - tara) * 1000);
  qint64 soma = 0;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(l[i].section(' ', 0, 2), QString("%1 %2 1").arg(kGancheira[i]).arg(603 + i)) << l[i].toStdString();
    const qint64 g = l[i].section(' ', 3).toLongLong();
    soma += g;
    EXPECT_LE(std::abs(3 * g - liquido), 6) << "a third of " << liquido << " g: " << l[i].toStdString();
  }
  EXPECT_EQ(soma, liquido) << "the weight is split to the gram";
  EXPECT_EQ(caixas(kGancheira), kGancheira.join(":1,") + ":1") << "each quarter left stock";
  EXPECT_TRUE(ditas().isEmpty()) << ditas().toStdString();
}

// The operator cancels the summary after two of three labels: the summary
// goes and the scale's weight then records nothing, nor takes any quarter
// out of stock.
TEST_F(RastreabilidadePontaAPonta, CancellingTheSummaryRecordsNothing) {
  const int antes = todasPesagens();
  const QString estoqueAntes = caixas(kGancheira);
  bool cancelou = false, pesandoDepois = true;
  naSessao(kLinha, kTraseiro, [&](TF_PesagemDesossaDetalhe& janela) {
    PesagemDesossaDetalhe& s = janela.sessao();
    marcaGancheira(janela, 3);
    if (::testing::Test::HasFatalFailure()) return;
    le(kGancheira.mid(0, 2).join(','));
    TF_PesagemDesossaLeituraEtiqueta* r = nullptr;
    EXPECT_TRUE(espera([&] { return (r = resumoVisivel(janela)) && r->cxGridEtiquetas->rowCount() == 2; }, 5000))
        << ditas().toStdString();
    if (!r) return;
    EXPECT_EQ(r->SpeedButton1->text(), QStringLiteral("&Cancela"));
    r->SpeedButton1->click();
    cancelou = espera([&] { return !resumoVisivel(janela); }, 2000);
    pesandoDepois = s.Pesando();
    pesa(140.0);
    QTest::qWait(500);
  });
  EXPECT_TRUE(cancelou) << "the summary went when cancelled";
  EXPECT_FALSE(pesandoDepois) << "no weighing is open for the cancelled hook";
  EXPECT_EQ(todasPesagens(), antes) << ditas().toStdString();
  EXPECT_EQ(caixas(kGancheira), estoqueAntes);
  EXPECT_EQ(estoqueAntes, kGancheira.join(":0,") + ":0");
}
