// Slaughter traceability labels read at the weighing session on the demo
// plant's traced quarters (DESOSSA QUARTOS RASTREADOS, "Leitor e Balança"):
// a label becomes a weighing carrying its register and side once the scale
// weighs it; a hook of several quarters collects every label in the reading
// summary before the weighing opens and records one weighing per label,
// the weight split to the gram; a refused label says why and writes nothing.
#include <gtest/gtest.h>

#include "RastreabilidadeDemoFixture.h"
#include "desossa/ResumoLeituraEtiquetas.h"
#include "desossa/leitura/LeituraSessao.h"

using namespace kavro;
using namespace kavro::test;

namespace {

class RastreabilidadeSessao : public RastreabilidadeDemo {
 protected:
  // A hook of `pecas` quarters on the scale.
  static void gancheira(PesagemDesossaDetalhe& s, int pecas) {
    s.cbGancheiraClick(true);
    s.defineValor("SpinGancheira", pecas);
  }

  // The weighings of the order: label, register, side, weight in grams.
  QStringList pesagens(int ordem) {
    const db::Result r = su->exec(
        "SELECT etiqueta_rastreabilidade, id_registro_abate, banda, round(peso * 1000) FROM kavro_pec.pesagem_desossa"
        " WHERE id_ordem_producao = :o ORDER BY id_pesagem_desossa",
        {{"o", ordem}});
    QStringList l;
    for (int i = 0; i < r.rowCount(); ++i)
      l << QString("%1 %2 %3 %4").arg(r.value(i, 0).toString(), r.value(i, 1).toString(), r.value(i, 2).toString(),
                                      QString::number(r.value(i, 3).toLongLong()));
    return l;
  }
  int todasPesagens() { return su->exec("SELECT count(*) FROM kavro_pec.pesagem_desossa").value(0, 0).toInt(); }
};

}  // namespace

// A quarter's label in "Leitor e Balança": the read opens the weighing and
// fills the carcass's species, typing and quality from its register; the
// scale's weight records it with the label, register and side. A label
// printed with the side's letter is the same quarter, stored as the digit.
TEST_F(RastreabilidadeSessao, ALabelBecomesAWeighingOfItsRegisterAndSide) {
  double bruto = 70;
  for (const char* codigo : {"R000000000060111", "R0000000000602B1"}) {
    SCOPED_TRACE(codigo);
    PesagemDesossaDetalhe& s = abre(kTraseiro);
    ASSERT_EQ(s.modo(), 3);
    const int antes = pesagens(kTraseiro).size();
    s.chegadaLeitor(codigo);
    EXPECT_FALSE(s.v_erro) << ditas().toStdString();
    ASSERT_TRUE(s.Pesando()) << ditas().toStdString();
    EXPECT_FALSE(s.c("DBLookupComboBox1").habilitado) << "the register says the species";
    EXPECT_EQ(pesagens(kTraseiro).size(), antes) << "nothing before the scale";
    pesa(s, bruto += 2);
    const QStringList l = pesagens(kTraseiro);
    ASSERT_EQ(l.size(), antes + 1) << ditas().toStdString();
    const QString esperada = QString(codigo) == "R000000000060111" ? "R000000000060111 601 1 " : "R000000000060221 602 2 ";
    EXPECT_TRUE(l.last().startsWith(esperada)) << l.last().toStdString();
    EXPECT_EQ(scripted.sounds().back(), Sound::Success);
  }
}

// Refused labels: each says why, in the station's words, and nothing is
// written to the weighings or the stock.
TEST_F(RastreabilidadeSessao, ARefusedLabelSaysWhyAndWritesNothing) {
  struct Caso {
    int ordem;
    const char* codigo;
    const char* mensagem;
  } casos[] = {
      {kTraseiro, "R000000000069911", "Registro Abate (699) não encontrado!"},
      {kTraseiro, "R000000000060611", "Não foi encontrada a pesagem da carcaça para esta etiqueta lida!"},
      {kTraseiro, "R000000000060711", "Desclassificada para o Mercado de Destino EUA"},
      {kTraseiro, "R000000000040311", "diferente da Matéria-Prima Informada na OP!"},
      {kDianteiro, "R000000000040313", "Esta etiqueta pertence ao abate de "},
      {kTraseiro, "R00000000006011", "Etiqueta"},    // 15 characters
      {kTraseiro, "R000000000060114", "Etiqueta"},   // no piece type 4
      {kTraseiro, "R000000000060131", "Etiqueta"},   // no side 3
      {kDianteiro, "R000000000060111", "Etiqueta não pertence ao produto selecionado!"},
  };
  const QString estoque = su->exec("SELECT string_agg(id_lote_entrada || ':' || cancelado, ',' ORDER BY id_lote_entrada)"
                                   " FROM kavro_pcp.lote_entrada")
                              .value(0, 0)
                              .toString();
  const int antes = todasPesagens();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    recusas.clear();
    PesagemDesossaDetalhe& s = abre(c.ordem);
    s.chegadaLeitor(c.codigo);
    EXPECT_TRUE(s.v_erro) << ditas().toStdString();
    EXPECT_TRUE(ditas().contains(QString::fromUtf8(c.mensagem))) << ditas().toStdString();
    EXPECT_FALSE(s.Pesando()) << "no weighing opens";
    // a weight on the scale now records nothing either
    pesa(s, 70);
    EXPECT_EQ(todasPesagens(), antes) << ditas().toStdString();
  }
  EXPECT_EQ(su->exec("SELECT string_agg(id_lote_entrada || ':' || cancelado, ',' ORDER BY id_lote_entrada)"
                     " FROM kavro_pcp.lote_entrada")
                .value(0, 0)
                .toString(),
            estoque);
}

// A hook of three quarters: the first two labels only fill the summary; the
// same label twice is refused; the third opens the weighing; a fourth is
// refused; the scale's weight becomes three weighings, one per register,
// whose grams add up to the weight.
TEST_F(RastreabilidadeSessao, AHookOfThreeQuartersCollectsThreeLabelsAndRecordsThreeWeighings) {
  PesagemDesossaDetalhe& s = abre(kTraseiro);
  int mostradas = 0;
  s.mostraResumoLeitura = [&](ResumoLeituraEtiquetas&) { ++mostradas; };
  gancheira(s, 3);
  s.chegadaLeitor("R000000000060311");
  ASSERT_NE(s.resumoLeitura(), nullptr) << ditas().toStdString();
  EXPECT_EQ(mostradas, 1);
  EXPECT_EQ(s.resumoLeitura()->lidas(), 1);
  EXPECT_EQ(s.c("SpeedButton10").texto, PesagemDesossaDetalhe::captionAbrir()) << "the hook is weighed once every label is read";
  s.chegadaLeitor("R000000000060311");
  EXPECT_TRUE(ditas().contains("Etiqueta já Lida!")) << ditas().toStdString();
  EXPECT_EQ(s.resumoLeitura()->lidas(), 1);
  s.chegadaLeitor("R000000000060411");
  EXPECT_EQ(s.c("SpeedButton10").texto, PesagemDesossaDetalhe::captionAbrir());
  // the scale before the last label records nothing, and is no refusal
  EXPECT_FALSE(s.Pesando());
  pesa(s, 150);
  EXPECT_TRUE(pesagens(kTraseiro).filter("R0000000000603").isEmpty()) << ditas().toStdString();
  EXPECT_FALSE(ditas().contains("Foram lidas")) << ditas().toStdString();
  scripted.clear();
  recusas.clear();
  s.chegadaLeitor("R000000000060511");
  EXPECT_FALSE(s.v_erro) << ditas().toStdString();
  ASSERT_TRUE(s.Pesando()) << ditas().toStdString();
  EXPECT_EQ(s.c("SpeedButton10").texto, PesagemDesossaDetalhe::captionEncerrar()) << "the weighing opened";
  EXPECT_EQ(s.resumoLeitura()->lidas(), 3);
  EXPECT_FALSE(s.resumoLeitura()->visivel()) << "the summary steps aside for the weighing";
  s.chegadaLeitor("R000000000060211");
  EXPECT_TRUE(ditas().contains("Já foram lidas todas as 3 etiquetas informadas na Gancheira!")) << ditas().toStdString();
  EXPECT_EQ(mostradas, 1) << "one summary for the hook";
  EXPECT_TRUE(s.Pesando()) << "a stray label does not close the hook's weighing";

  const int antes = pesagens(kTraseiro).size();
  scripted.clear();
  pesa(s, 201);
  const QStringList l = pesagens(kTraseiro).mid(antes);
  ASSERT_EQ(l.size(), 3) << ditas().toStdString();
  EXPECT_TRUE(l[0].startsWith("R000000000060311 603 1 ")) << l[0].toStdString();
  EXPECT_TRUE(l[1].startsWith("R000000000060411 604 1 ")) << l[1].toStdString();
  EXPECT_TRUE(l[2].startsWith("R000000000060511 605 1 ")) << l[2].toStdString();
  qint64 soma = 0, menor = std::numeric_limits<qint64>::max(), maior = 0;
  for (const QString& p : l) {
    const qint64 g = p.section(' ', 3).toLongLong();
    soma += g;
    menor = std::min(menor, g);
    maior = std::max(maior, g);
  }
  const double recorded = su->exec("SELECT sum(peso) FROM kavro_pec.pesagem_desossa WHERE id_ordem_producao = :o"
                                   " AND etiqueta_rastreabilidade IN ('R000000000060311','R000000000060411','R000000000060511')",
                                   {{"o", kTraseiro}})
                              .value(0, 0)
                              .toDouble();
  EXPECT_EQ(soma, qRound64(recorded * 1000));
  EXPECT_LE(maior - menor, 2) << "the pieces share the weight to the gram";
  EXPECT_EQ(s.resumoLeitura(), nullptr) << "the weighed hook's summary is freed";
  // each quarter left stock under its own code
  EXPECT_EQ(su->exec("SELECT count(*) FROM kavro_pcp.lote_entrada WHERE cancelado = 1 AND numero_caixa IN"
                     " ('R000000000060311','R000000000060411','R000000000060511')")
                .value(0, 0)
                .toInt(),
            3);
}

// Cancelling the summary records nothing, not even when the operator then
// confirms by hand; the next label starts a new hook.
TEST_F(RastreabilidadeSessao, ACancelledSummaryRecordsNothing) {
  PesagemDesossaDetalhe& s = abre(kTraseiro);
  gancheira(s, 3);
  s.chegadaLeitor("R000000000060311");
  s.chegadaLeitor("R000000000060411");
  ASSERT_NE(s.resumoLeitura(), nullptr);
  ResumoLeituraEtiquetas* primeiro = s.resumoLeitura();
  s.resumoLeitura()->SpeedButton1Click();
  const int antes = todasPesagens();
  s.c("B_Confirma").habilitado = true;
  s.B_ConfirmaClick();
  pesa(s, 150);
  EXPECT_EQ(todasPesagens(), antes) << ditas().toStdString();
  s.chegadaLeitor("R000000000060311");
  ASSERT_NE(s.resumoLeitura(), nullptr) << ditas().toStdString();
  EXPECT_NE(s.resumoLeitura(), primeiro) << "a new hook, a new summary";
  EXPECT_EQ(s.resumoLeitura()->lidas(), 1);
}

// Two stations read the same quarter's label before either weighs it: the
// first to weigh records it; the second is told clearly and writes nothing.
TEST_F(RastreabilidadeSessao, TwoStationsReadingOneLabelRecordItOnce) {
  auto outra = tdb.user("operador");
  TDatabase db2(QString("Estacao2"));
  db2.attachHandle(outra->handle());
  std::unique_ptr<PesagemDesossaLista> lista2;
  std::unique_ptr<PesagemDesossaDetalhe> sessao2;
  PesagemDesossaDetalhe& b = abre(kTraseiro, db2, lista2, sessao2);
  PesagemDesossaDetalhe& a = abre(kTraseiro);
  a.chegadaLeitor("R000000000060121");
  b.chegadaLeitor("R000000000060121");
  ASSERT_TRUE(a.Pesando()) << ditas().toStdString();
  ASSERT_TRUE(b.Pesando()) << ditas().toStdString();
  const int antes = todasPesagens();
  pesa(a, 70);
  EXPECT_EQ(todasPesagens(), antes + 1) << ditas().toStdString();
  scripted.clear();
  recusas.clear();
  pesa(b, 71);
  EXPECT_EQ(todasPesagens(), antes + 1) << ditas().toStdString();
  EXPECT_TRUE(ditas().contains("Etiqueta")) << ditas().toStdString();
  EXPECT_TRUE(ditas().contains("não foi gravada") || ditas().contains("Processo cancelado"))
      << "the operator is told nothing was recorded: " << ditas().toStdString();
  EXPECT_EQ(pesagens(kTraseiro).filter("R000000000060121").size(), 1);
}
