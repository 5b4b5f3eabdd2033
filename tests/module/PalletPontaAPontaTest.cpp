// Pallets and groups read through the module as the plant reads them: the
// barcode reader simulator sends the label over a pseudo-terminal to the
// station's serial reader port and the scale simulator weighs on another
// one, in the station's real weighing window opened from the list.
#include <QProgressBar>

#include "EstacaoLeitorPontaAPonta.h"
#include "desossa/leitura/PalletSessao.h"

using namespace kavro;
using namespace kavro::ui;
using namespace kavro::test;

namespace {

// TENDAL REPROCESSO 1 reads in "Leitor", DESOSSA SUÍNOS in "Leitor e Balança".
constexpr int kLinhaLeitor = 4, kOrdemLeitor = 4011;
constexpr int kLinhaLeitorBalanca = 3, kOrdemLeitorBalanca = 3011;

class PalletPontaAPonta : public EstacaoLeitorPontaAPonta {
 protected:
  PalletPontaAPonta()
      : EstacaoLeitorPontaAPonta({kLinhaLeitor, kLinhaLeitorBalanca}, 9461, "OPERADOR PALLET", Abertura::Imediata) {}

  // The weighings of an order from `desde` on: box number, weight, entry form.
  QStringList pesagens(int ordem, int desde) {
    const db::Result r = su->exec(
        "SELECT L.numero_caixa, PD.peso, PD.forma_entrada FROM kavro_pec.pesagem_desossa PD"
        " LEFT JOIN kavro_pcp.lote_entrada L ON L.id_lote_entrada = PD.id_lote_entrada"
        " WHERE PD.id_ordem_producao = :o AND PD.id_pesagem_desossa > :d ORDER BY PD.id_pesagem_desossa",
        {{"o", ordem}, {"d", desde}});
    QStringList l;
    for (int i = 0; i < r.rowCount(); ++i)
      l << QString("%1 %2 %3").arg(r.value(i, 0).toString()).arg(r.value(i, 1).toDouble(), 0, 'f', 3).arg(r.value(i, 2).toString());
    return l;
  }
};

}  // namespace

// A hook-rail pallet's label from the reader loads its three boxes; the
// scale's one stable weight (13.3 kg gross, 10 kg net of the 3.3 kg
// trolley) is shared among them to the gram.
TEST_F(PalletPontaAPonta, AHookRailPalletFromTheReaderIsWeighedOnceOnTheScale) {
  const int desde = ultimaPesagem();
  bool carregou = false;
  int antesDaBalanca = -1;
  naSessao(kLinhaLeitorBalanca, kOrdemLeitorBalanca, [&](PesagemDesossaDetalhe& s) {
    EXPECT_EQ(s.modo(), 3);
    le("P9702");
    carregou = espera([&] { return s.vLendoPalletTendal && s.Pesando(); }, 5000);
    EXPECT_EQ(s.pallet().cdsPalletTendal.size(), 3u);
    antesDaBalanca = pesagens(kOrdemLeitorBalanca, desde).size();
    pesa(13.3);
    EXPECT_TRUE(espera([&] { return pesagens(kOrdemLeitorBalanca, desde).size() == 3; }, 8000)) << ditas().toStdString();
    QTest::qWait(200);
    EXPECT_FALSE(s.vLendoPalletTendal);
  });
  EXPECT_TRUE(carregou) << ditas().toStdString();
  EXPECT_EQ(antesDaBalanca, 0) << "nothing recorded before the scale weighed";
  EXPECT_EQ(pesagens(kOrdemLeitorBalanca, desde),
            (QStringList{"940011001 3.333 A", "940012001 3.333 A", "940013001 3.334 A"}))
      << ditas().toStdString();
  EXPECT_TRUE(ditas().isEmpty()) << ditas().toStdString();
}

// A group's label from the reader, then the scale: exactly the weighed 4 kg
// is taken from the table's loin boxes, as a new box.
TEST_F(PalletPontaAPonta, AGroupFromTheReaderTakesTheScalesWeight) {
  const int desde = ultimaPesagem();
  naSessao(kLinhaLeitorBalanca, kOrdemLeitorBalanca, [&](PesagemDesossaDetalhe& s) {
    le("OP00000030100002001");
    EXPECT_TRUE(espera([&] { return s.vLendoPalletAgrupadoPorLote && s.Pesando(); }, 5000)) << ditas().toStdString();
    pesa(4.0);  // the group is weighed without the trolley
    EXPECT_TRUE(espera([&] { return pesagens(kOrdemLeitorBalanca, desde).size() == 1; }, 8000)) << ditas().toStdString();
  });
  const QStringList l = pesagens(kOrdemLeitorBalanca, desde);
  ASSERT_EQ(l.size(), 1) << ditas().toStdString();
  EXPECT_TRUE(l[0].endsWith(" 4.000 A")) << l[0].toStdString();
  EXPECT_EQ(su->exec("SELECT sum(peso) FROM kavro_pcp.lote_entrada WHERE id_tabela_pcp = 301 AND sequencial_produto = 11"
                     " AND cancelado = 0")
                .value(0, 0)
                .toDouble(),
            5.0)
      << "the 2 kg left and the untouched 3 kg box";
}

// A plain pallet in "Leitor": both boxes recorded with their label weights,
// the window's progress bar gone at the end.
TEST_F(PalletPontaAPonta, APlainPalletFromTheReaderRecordsEveryBox) {
  const int desde = ultimaPesagem();
  bool barra = false;
  naSessao(kLinhaLeitor, kOrdemLeitor, [&](ui::TF_PesagemDesossaDetalhe& janela) {
    le("P1");
    EXPECT_TRUE(espera([&] { return pesagens(kOrdemLeitor, desde).size() == 2; }, 8000)) << ditas().toStdString();
    QTest::qWait(100);
    auto* p = janela.findChild<QProgressBar*>("pnlProgresso");
    barra = p != nullptr;
    if (p) EXPECT_FALSE(p->isVisible());
  });
  EXPECT_TRUE(barra) << "the window renders the progress bar";
  EXPECT_EQ(pesagens(kOrdemLeitor, desde), (QStringList{"950021001 60.400 L", "950022001 61.900 L"})) << ditas().toStdString();
  EXPECT_TRUE(ditas().isEmpty()) << ditas().toStdString();
}
