// Box labels read through the module as the plant reads them: the host's
// connection handed over, the production entry list opened by the export,
// the demo plant's line and order chosen, the weighing window opened from
// the list, and the barcode reader simulator sending framed codes over a
// pseudo-terminal to the station's serial reader port (the scale simulator
// on another one). The station's real dialogs show every refusal; an
// operator closes each one after reading it.
#include "EstacaoLeitorPontaAPonta.h"

using namespace kavro;
using namespace kavro::ui;
using namespace kavro::test;

namespace {

// TENDAL REPROCESSO 1 reads in "Leitor", DESOSSA SUÍNOS in "Leitor e Balança".
constexpr int kLinhaLeitor = 4, kOrdemLeitor = 4011;
constexpr int kLinhaLeitorBalanca = 3, kOrdemLeitorBalanca = 3011;

class LeituraPontaAPonta : public EstacaoLeitorPontaAPonta {
 protected:
  LeituraPontaAPonta()
      : EstacaoLeitorPontaAPonta({kLinhaLeitor, kLinhaLeitorBalanca}, 9451, "OPERADOR LEITOR", Abertura::Imediata) {}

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
