// A recorded weighing prints its labels: the destination's layout first,
// then the production line's, and the box label renders with a barcode
// that reads back as the box number.
#include <gtest/gtest.h>

#include "SessaoPesagemFixture.h"
#include "labels/FilaImpressao.h"
#include "labels/GeraEtiquetaProducao.h"
#include "labels/U_EtiquetaZPL.h"
#include "support/ImpressoraGravada.h"
#include "support/ImpressoraPresa.h"
#include "support/ImpressoraLoopback.h"
#include "labels/saida/ImpressoraEstacao.h"
#include "database/Errors.h"
#include "support/Etiqueta.h"

using namespace kavro;
using namespace kavro::test;

namespace {

class EtiquetasPesagem : public SessaoPesagem {
 protected:
  void SetUp() override {
    SessaoPesagem::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    etiquetas::setImpressora(&impressora);
    su->exec("UPDATE kavro_pcp.parametro_balanca_item SET rotina = 'G', posicoes_peso = 2, tamanho_string = 7,"
             " numero_decimais = 3, posicoes_estab = 1, caracter_estab = 'E', utiliza_estabilizacao_balanca = 1");
    // The line prints its layout (1) and the order, without sales orders,
    // goes to the internal market, whose layout (2) prints too.
    su->exec("UPDATE kavro_pcp.linha_producao SET id_layout_etq_entrada_desossa = 1, localiza_op_said_prod_codbarra = 1"
             " WHERE id_linha_producao = :l",
             {{"l", kLinha}});
    su->exec("INSERT INTO kavro_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, quantidade)"
             " VALUES (9101, :t, 9101, 100)",
             {{"t", kTabela}});
    // The product is quartered automatically: the weighing makes a box.
    su->exec("UPDATE kavro.config_kavro SET gerar_estoque_abate = 'X'");
    su->exec("UPDATE kavro_ven.produto SET forma_movimentacao = 'L' WHERE sequencial_produto = 9101");
    su->exec("INSERT INTO kavro_pcp.regra_quarteio_automatico (id_regra_quarteio_automatico, sequencial_produto, ativo)"
             " VALUES (9101, 9101, 1)");
  }
  void TearDown() override {
    etiquetas::setImpressora(nullptr);
    SessaoPesagem::TearDown();
  }
  ImpressoraGravada impressora;
};

}  // namespace

TEST_F(EtiquetasPesagem, RecordedWeighingPrintsTheDestinationLabelThenTheLineLabel) {
  PesagemDesossaDetalhe& s = abre();
  s.portaImpressora = QStringLiteral("tcp://127.0.0.1:9100");
  sai("Edit3", "89101");
  ASSERT_TRUE(s.Pesando());
  s.chegadaBalanca("E0008300", devices::LeituraBalanca::Origem::Serial);  // net 5.000
  ASSERT_EQ(s.ultimasGravadas.size(), 1u) << mensagens().join(" | ").toStdString();
  const QString caixa = s.ultimasGravadas[0].numeroCaixa;
  ASSERT_FALSE(caixa.isEmpty()) << "the automatic quartering made a box";

  etiquetas::FilaImpressao::esperaOciosa();  // the labels go out on the port's worker
  ASSERT_EQ(impressora.etiquetas.size(), 2u) << mensagens().join(" | ").toStdString();
  const auto& destino = impressora.etiquetas[0];
  const auto& linha = impressora.etiquetas[1];
  EXPECT_EQ(destino.porta, "tcp://127.0.0.1:9100");
  EXPECT_TRUE(destino.fechada && linha.fechada);
  const QString zplDestino = destino.linhas.join("\n");
  EXPECT_TRUE(zplDestino.startsWith("^XA")) << zplDestino.toStdString();
  EXPECT_TRUE(zplDestino.contains("mercado interno", Qt::CaseInsensitive) || zplDestino.contains(caixa))
      << zplDestino.toStdString();
  EXPECT_TRUE(zplDestino.contains("^FD" + caixa)) << zplDestino.toStdString();
  EXPECT_TRUE(linha.linhas.join("\n").contains("^FD" + caixa));
  // the recording was committed before the labels: another connection sees it
  EXPECT_EQ(su->exec("SELECT count(*) AS n FROM kavro_pcp.lote_entrada WHERE numero_caixa = :c", {{"c", caixa}})
                .value(0, "n")
                .toInt(),
            1);

  if (auto m = semRenderizador(); !m.isEmpty()) GTEST_SKIP() << m.toStdString();
  if (auto m = semLeitorDeCodigos(); !m.isEmpty()) GTEST_SKIP() << m.toStdString();
  const QString png = qEnvironmentVariable("KAVRO_BUILD_DIR") + "/screenshots/etiqueta_pesagem_destino.png";
  QDir().mkpath(QFileInfo(png).path());
  const QString erro = renderizaZpl(zplDestino.toUtf8(), png);
  ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
  EXPECT_EQ(decodificaCodigos(png), QStringList{caixa});
}

// A printer that never answers: the confirmation is over, the weighing
// committed and the station ready for the next unit while both labels still
// wait on the port; when the port gives up, the operator is told which box.
TEST_F(EtiquetasPesagem, APrinterThatDoesNotAnswerHoldsNeitherTheWeighingNorTheStation) {
  const QString porta = QStringLiteral("tcp://127.0.0.1:9100");
  ImpressoraPresa presa({porta}, etiquetas::MsgAbrirConexao(porta));
  etiquetas::setImpressora(&presa);
  PesagemDesossaDetalhe& s = abre();
  s.portaImpressora = porta;
  sai("Edit3", "89101");
  ASSERT_TRUE(s.Pesando());
  s.chegadaBalanca("E0008300", devices::LeituraBalanca::Origem::Serial);  // net 5.000
  ASSERT_EQ(s.ultimasGravadas.size(), 1u) << mensagens().join(" | ").toStdString();
  const QString caixa = s.ultimasGravadas[0].numeroCaixa;
  ASSERT_FALSE(caixa.isEmpty());
  EXPECT_EQ(etiquetas::ThreadEtiqueta::ativas(), 2) << "both labels still the printer's";
  EXPECT_FALSE(s.v_erro);
  EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
  EXPECT_EQ(su->exec("SELECT count(*) AS n FROM kavro_pcp.lote_entrada WHERE numero_caixa = :c", {{"c", caixa}})
                .value(0, "n")
                .toInt(),
            1);
  // the next unit is weighed while the printer still holds the labels
  s.chegadaBalanca("I0000000", devices::LeituraBalanca::Origem::Serial);
  s.chegadaBalanca("E0008400", devices::LeituraBalanca::Origem::Serial);  // net 5.100
  ASSERT_EQ(s.ultimasGravadas.size(), 1u) << mensagens().join(" | ").toStdString();
  const QString segunda = s.ultimasGravadas[0].numeroCaixa;
  EXPECT_NE(segunda, caixa);
  EXPECT_EQ(etiquetas::ThreadEtiqueta::ativas(), 4);

  presa.solta(porta);
  etiquetas::FilaImpressao::esperaOciosa();
  const QString erro = etiquetas::MsgAbrirConexao(porta) + "\nA pesagem está gravada.\nImprimir novamente?";
  EXPECT_EQ(mensagens(), (QStringList{"Etiqueta da caixa " + caixa + " (destino) não impressa: " + erro,
                                      "Etiqueta da caixa " + caixa + " (linha) não impressa: " + erro,
                                      "Etiqueta da caixa " + segunda + " (destino) não impressa: " + erro,
                                      "Etiqueta da caixa " + segunda + " (linha) não impressa: " + erro}));
}

// Through the station's real printing layer: a printer that refuses the
// connection, and one that cannot be reached, fail every label of two
// weighings in a row. The second unit is weighed while the first one's
// labels are still on their way, and each failed label is told with its
// box, in the order the labels were asked for.
TEST_F(EtiquetasPesagem, EachFailedLabelIsToldWithItsBoxWhicheverWayThePrinterFails) {
  struct Caso {
    const char* nome;
    QString porta;
  };
  const quint16 livre = [] {
    ImpressoraLoopback fechada;  // a port nothing listens on once it is gone
    return quint16(fechada.porta().section(':', -1).toInt());
  }();
  const Caso casos[] = {{"refused", QStringLiteral("tcp://127.0.0.1:%1").arg(livre)},
                        {"unreachable", QStringLiteral("tcp://192.0.2.1:9100")}};
  etiquetas::ImpressoraEstacao real;
  etiquetas::setImpressora(&real);
  const int tempoAntes = etiquetas::ImpressoraEstacao::tempoConexaoMs;
  etiquetas::ImpressoraEstacao::tempoConexaoMs = 500;
  PesagemDesossaDetalhe& s = abre();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    scripted.clear();
    s.portaImpressora = c.porta;
    sai("Edit3", "89101");
    ASSERT_TRUE(s.Pesando());
    s.chegadaBalanca("I0000000", devices::LeituraBalanca::Origem::Serial);
    s.chegadaBalanca("E0008300", devices::LeituraBalanca::Origem::Serial);  // net 5.000
    ASSERT_EQ(s.ultimasGravadas.size(), 1u) << mensagens().join(" | ").toStdString();
    const QString primeira = s.ultimasGravadas[0].numeroCaixa;
    s.chegadaBalanca("I0000000", devices::LeituraBalanca::Origem::Serial);
    s.chegadaBalanca("E0008400", devices::LeituraBalanca::Origem::Serial);  // net 5.100
    ASSERT_EQ(s.ultimasGravadas.size(), 1u) << mensagens().join(" | ").toStdString();
    const QString segunda = s.ultimasGravadas[0].numeroCaixa;
    ASSERT_NE(primeira, segunda);
    etiquetas::FilaImpressao::esperaOciosa();
    const QStringList m = mensagens();
    ASSERT_EQ(m.size(), 4) << m.join(" | ").toStdString();
    const QStringList quem = {primeira + " (destino)", primeira + " (linha)", segunda + " (destino)",
                              segunda + " (linha)"};
    for (int i = 0; i < 4; ++i) {
      EXPECT_TRUE(m[i].startsWith("Etiqueta da caixa " + quem[i] + " não impressa: ")) << m[i].toStdString();
      EXPECT_TRUE(m[i].endsWith("A pesagem está gravada.\nImprimir novamente?")) << m[i].toStdString();
    }
  }
  etiquetas::ImpressoraEstacao::tempoConexaoMs = tempoAntes;
}

// The operator answers "Sim": the label is composed and sent again, before
// the next label asked for.
TEST_F(EtiquetasPesagem, AFailedLabelIsPrintedAgainWhenTheOperatorAsks) {
  struct FalhaUmaVez : ImpressoraGravada {
    int falhas = 1;
    std::unique_ptr<etiquetas::CanalImpressao> abreTexto(const QString& porta) override {
      if (falhas-- > 0) throw Error(etiquetas::MsgAbrirConexao(porta));
      return ImpressoraGravada::abreTexto(porta);
    }
  } falha;
  etiquetas::setImpressora(&falha);
  PesagemDesossaDetalhe& s = abre();
  s.portaImpressora = QStringLiteral("tcp://127.0.0.1:9100");
  sai("Edit3", "89101");
  scripted.queueAnswer(BtnYes);
  s.chegadaBalanca("E0008300", devices::LeituraBalanca::Origem::Serial);  // net 5.000
  ASSERT_EQ(s.ultimasGravadas.size(), 1u) << mensagens().join(" | ").toStdString();
  const QString caixa = s.ultimasGravadas[0].numeroCaixa;
  etiquetas::FilaImpressao::esperaOciosa();
  ASSERT_EQ(mensagens().size(), 1) << mensagens().join(" | ").toStdString();
  EXPECT_TRUE(mensagens()[0].startsWith("Etiqueta da caixa " + caixa + " (destino) não impressa: "));
  ASSERT_EQ(falha.etiquetas.size(), 2u);
  EXPECT_TRUE(falha.etiquetas[0].linhas.join("\n").contains("^FD" + caixa));
  EXPECT_TRUE(falha.etiquetas[1].linhas.join("\n").contains("^FD" + caixa));
  EXPECT_TRUE(falha.etiquetas[0].fechada && falha.etiquetas[1].fechada);
  etiquetas::setImpressora(&impressora);
}
