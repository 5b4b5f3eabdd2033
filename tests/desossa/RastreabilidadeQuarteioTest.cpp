// A traced quarter whose product is boxed by automatic quartering (the
// slaughter books its stock by quartering), weighed from its traceability
// label and then read again. The dispatcher lets a label without stock
// through for such a product, since the recording boxes the piece itself;
// the server's quartering routine refuses a second live quartering of the
// carcass side. The read and the recording must agree: the operator hears
// that the label was weighed already, and nothing of the second weighing
// stays written.
#include <gtest/gtest.h>

#include "RastreabilidadeDemoFixture.h"
#include "desossa/ResumoLeituraEtiquetas.h"

using namespace kavro;
using namespace kavro::test;

namespace {

class RastreabilidadeQuarteio : public RastreabilidadeDemo {
 protected:
  void SetUp() override {
    RastreabilidadeDemo::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // the slaughter books its stock by quartering, and the traced
    // hindquarter (9101) is boxed by automatic quartering
    su->exec("UPDATE kavro.config_kavro SET gerar_estoque_abate = 'X'");
    su->exec("INSERT INTO kavro_pcp.regra_quarteio_automatico (id_regra_quarteio_automatico, sequencial_produto, ativo)"
             " VALUES (9120, 20, 1)");
    // a second order of the same table and product, the same slaughter lot
    criaOutraOrdem();
  }

  // The session on an order, the previous one closed first.
  PesagemDesossaDetalhe& abreOrdem(int ordem) {
    if (sessao) sessao->FormDestroy();
    sessao.reset();
    PesagemDesossaDetalhe& s = abre(ordem);
    recusas.clear();
    return s;
  }

  // The weighings of a label: order and the box each consumed.
  QString pesagensDe(const QString& etiqueta) {
    return su->exec("SELECT coalesce(string_agg(id_ordem_producao || '/' || coalesce(id_lote_entrada::text, '-'), ','"
                    " ORDER BY id_pesagem_desossa), '') FROM kavro_pec.pesagem_desossa"
                    " WHERE etiqueta_rastreabilidade = :e",
                    {{"e", etiqueta}})
        .value(0, 0)
        .toString();
  }
  // The quarter's box (under its label's code) and whether it is in stock.
  QString caixaDe(const QString& etiqueta) {
    return su->exec("SELECT id_lote_entrada || (CASE cancelado WHEN 0 THEN ' em estoque' ELSE ' consumida' END)"
                    " FROM kavro_pcp.lote_entrada WHERE numero_caixa = :e",
                    {{"e", etiqueta}})
        .value(0, 0)
        .toString();
  }
  // Everything a weighing may write: weighings, quartering rows, boxes and
  // which are out of stock, the registers' flags of pieces read.
  QString tudo() {
    return su->exec("SELECT (SELECT count(*) FROM kavro_pec.pesagem_desossa) || ' pesagens, '"
                    " || (SELECT count(*) FROM kavro_pcp.quarteio) || ' quarteios, '"
                    " || (SELECT count(*) || ' caixas, ' || sum(cancelado) || ' fora do estoque'"
                    "     FROM kavro_pcp.lote_entrada) || ', marcas '"
                    " || (SELECT string_agg(id_registro_abate || ':' || concat_ws('', a1, a2, a3, b1, b2, b3), ' '"
                    "     ORDER BY id_registro_abate) FROM kavro_pec.registro_abate)")
        .value(0, 0)
        .toString();
  }
};

}  // namespace

// A quarter weighed once is weighed out of its own box (the quartering the
// slaughter floor made), not boxed again; read a second time, in its order
// or in another of the same product, spelled with its side's digit or
// letter, or for a hook of several quarters, it is refused at the read with
// "Etiqueta já Lida!": no weighing opens, the scale records nothing, and
// nothing at all is written.
TEST_F(RastreabilidadeQuarteio, ASecondWeighingOfALabelIsRefusedAtTheReadWhateverTheOrder) {
  struct Caso {
    const char* nome;
    int ordem;
    const char* etiqueta;
    int outraOrdem;
    const char* outraLeitura;
    int pecasGancheira;  // the second read is one label of a hook of so many
  } casos[] = {
      {"the same order", kTraseiro, "R000000000060111", kTraseiro, "R000000000060111", 0},
      {"another order, the side as its letter", kTraseiro, "R000000000060121", kOutraOrdem, "R0000000000601B1", 0},
      {"the first order after the other", kOutraOrdem, "R000000000060211", kTraseiro, "R000000000060211", 0},
      {"a hook in another order", kTraseiro, "R000000000060221", kOutraOrdem, "R000000000060221", 2},
  };
  // every quarter weighs its own: a weight equal to the order's last
  // weighing is taken for that unit still on the scale
  double bruto = 70;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const QString etiqueta = QString::fromLatin1(c.etiqueta);
    const QString caixa = caixaDe(etiqueta).section(' ', 0, 0);
    const int quarteios = su->exec("SELECT count(*) FROM kavro_pcp.quarteio").value(0, 0).toInt();
    PesagemDesossaDetalhe& s = abreOrdem(c.ordem);
    s.chegadaLeitor(etiqueta);
    ASSERT_TRUE(s.Pesando()) << ditas().toStdString();
    pesa(s, bruto += 1.5);
    EXPECT_EQ(pesagensDe(etiqueta), QString("%1/%2").arg(c.ordem).arg(caixa)) << ditas().toStdString();
    EXPECT_EQ(caixaDe(etiqueta), caixa + " consumida") << "the weighing consumed the quarter's box";
    EXPECT_EQ(su->exec("SELECT count(*) FROM kavro_pcp.quarteio").value(0, 0).toInt(), quarteios)
        << "the quarter was boxed by the slaughter floor already";

    const QString antes = tudo();
    PesagemDesossaDetalhe& o = abreOrdem(c.outraOrdem);
    if (c.pecasGancheira > 0) {
      o.cbGancheiraClick(true);
      o.defineValor("SpinGancheira", c.pecasGancheira);
    }
    o.chegadaLeitor(QString::fromLatin1(c.outraLeitura));
    EXPECT_TRUE(o.v_erro);
    EXPECT_TRUE(ditas().contains("Etiqueta já Lida!")) << ditas().toStdString();
    EXPECT_FALSE(o.Pesando()) << "no weighing opens";
    EXPECT_EQ(o.c("SpeedButton10").texto, PesagemDesossaDetalhe::captionAbrir());
    ASSERT_FALSE(scripted.sounds().empty());
    EXPECT_EQ(scripted.sounds().back(), Sound::Error);
    if (o.resumoLeitura()) EXPECT_EQ(o.resumoLeitura()->lidas(), 0) << "the hook did not collect it";
    pesa(o, bruto += 1.5);
    EXPECT_EQ(tudo(), antes) << ditas().toStdString();
  }
}

// A quarter whose box left the stock without a weighing (nothing says it
// was weighed) passes the read, and the recording would box it again: the
// server refuses the second quartering of the side, and the operator is
// told the label was read already and the weighing not recorded; the
// quartering row and box the recording had begun are rolled back with it.
TEST_F(RastreabilidadeQuarteio, AQuarterAlreadyQuarteredIsRefusedAtTheRecordingAndNothingIsWritten) {
  su->exec("UPDATE kavro_pcp.lote_entrada SET cancelado = 1 WHERE numero_caixa = 'R000000000060411'");
  const QString antes = tudo();
  PesagemDesossaDetalhe& s = abreOrdem(kTraseiro);
  s.chegadaLeitor("R000000000060411");
  ASSERT_TRUE(s.Pesando()) << ditas().toStdString();
  pesa(s, 72);
  EXPECT_TRUE(ditas().contains("Etiqueta já Lida!")) << ditas().toStdString();
  EXPECT_TRUE(ditas().contains("Quarteio já gerado para o registro de abate 604")) << ditas().toStdString();
  EXPECT_TRUE(ditas().contains("A pesagem não foi gravada.")) << ditas().toStdString();
  EXPECT_TRUE(s.v_erro);
  EXPECT_TRUE(s.ultimasGravadas.empty());
  EXPECT_EQ(tudo(), antes);
}
