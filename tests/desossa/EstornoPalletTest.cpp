// Pallets weighed and reversed at the weighing session, on the demo plant's
// pallets (db/demo/0010): every box of a plain pallet or of a hook-rail
// pallet reversed from the reversal dialog (Alt+F10, the box label typed,
// OK) leaves the stock, the ledger, the weighings and the quartering as
// before the pallet was read, but for the pallet's dismantling, which a
// reversal does not undo; a group weighing of a whole box reversed leaves
// everything as before, and one that merged boxes gives the merged box back
// to stock without unmerging it; a reversal that fails midway changes
// nothing and tells the operator.
#include <gtest/gtest.h>

#include "PalletDemoFixture.h"
#include "TabelasEstoque.h"
#include "desossa/PesagemDesossaDetalheEstorno.h"

using namespace kavro;
using namespace kavro::test;

namespace {

class EstornoPallet : public PalletDemo {
 protected:
  void TearDown() override {
    sessao.reset();
    PalletDemo::TearDown();
  }
  // The stock tables plus the pallets and the automatic-exit links a pallet
  // or a group weighing writes.
  static QStringList tabelasPallet() {
    return tabelasEstoquePadrao() + QStringList{"kavro_pcp.pallet", "kavro_pec.pesagem_desossa_saida_auto"};
  }
  QString tabelas(const QStringList& mascaradas = {}) { return tabelasEstoque(*su, tabelasPallet(), mascaradas); }
  qint64 um(const QString& sql, const db::Params& p = {}) { return su->exec(sql, p).value(0, 0).toLongLong(); }
  // The box labels the pallet's weighings read, in weighing order.
  QStringList caixasPesadas(qlonglong desde) {
    const db::Result r = su->exec(
        "SELECT L.numero_caixa FROM kavro_pec.pesagem_desossa PD JOIN kavro_pcp.lote_entrada L"
        " ON L.id_lote_entrada = PD.id_lote_entrada WHERE PD.id_pesagem_desossa > :d ORDER BY PD.id_pesagem_desossa",
        {{"d", desde}});
    QStringList l;
    for (int i = 0; i < r.rowCount(); ++i) l << r.value(i, 0).toString();
    return l;
  }
  // Alt+F10 at the session: the dialog opens, the label is typed, OK (F5)
  // when the dialog found it. False when the dialog refused the label.
  bool estornaPeloDialogo(const QString& caixa) {
    bool encontrada = false;
    sessao->mostraEstornoEtiquetas = [&] {
      auto d = sessao->criaEstornoEtiquetas(&leitorDialogo);
      d->FormShow();
      d->chkManualClick();
      d->digita(caixa);
      d->saiu("edtEtiqueta");
      encontrada = d->c("SpeedButton2").habilitado;
      d->teclaPressionada(encontrada ? Qt::Key_F5 : Qt::Key_F4);
    };
    sessao->teclaPressionada(Qt::Key_F10, Qt::AltModifier);
    sessao->mostraEstornoEtiquetas = nullptr;
    return encontrada;
  }
  bool desmontado(int pallet) {
    return !su->exec("SELECT data_desmontagem FROM kavro_pcp.pallet WHERE id_pallet = :p", {{"p", pallet}})
                .value(0, 0)
                .isNull();
  }
  // Per product: boxes in stock, their weight and the ledger's balance.
  QString estoquePorProduto() {
    return su->exec(
                "SELECT string_agg(P.sequencial_produto || ':' || coalesce(L.caixas, 0) || ':' || coalesce(L.peso, 0)"
                " || ':' || coalesce(C.saldo, 0), ',' ORDER BY P.sequencial_produto)"
                " FROM kavro_ven.produto P"
                " LEFT JOIN (SELECT sequencial_produto, count(*) AS caixas, sum(peso) AS peso FROM kavro_pcp.lote_entrada"
                "             WHERE cancelado = 0 AND expedido = 0 GROUP BY 1) L USING (sequencial_produto)"
                " LEFT JOIN (SELECT sequencial_produto, sum(CASE entrada_saida WHEN 'E' THEN peso ELSE -peso END) AS saldo"
                "             FROM kavro_ven.conta_corrente_produto GROUP BY 1) C USING (sequencial_produto)")
        .value(0, 0)
        .toString();
  }
  PortasGravadas leitorDialogo;
};

}  // namespace

// The pallet's dismantling stays: a plain pallet read in "Leitor" is taken
// down (its boxes' id_pallet cleared, the pallet stamped), and its boxes come
// back to stock loose; so the boxes' id_pallet and the pallet's stamp are
// masked where the pallet was taken down, and checked on their own.
TEST_F(EstornoPallet, EveryBoxOfAPalletReversedLeavesTheTablesAsBeforeTheReading) {
  struct Caso {
    const char* codigo;
    int linha, ordem, pallet;
    double balanca;  // net weight on the scale; 0: recorded at the reading
    int caixas;
    bool desmonta;
  } casos[] = {
      {"P1", kLinhaLeitor, kOrdemLeitor, 1, 0, 2, true},
      {"P9702", kLinhaLeitorBalanca, kOrdemLeitorBalanca, 9702, 9.6, 3, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    PesagemDesossaDetalhe& s = abreDemo(c.linha, c.ordem);
    const QStringList mascara = c.desmonta ? QStringList{"kavro_pcp.lote_entrada.id_pallet", "kavro_pcp.pallet.data_desmontagem",
                                                         "kavro_pcp.pallet.usuario_desmontagem",
                                                         "kavro_pcp.pallet.desmontagem_automatica"}
                                           : QStringList{};
    const QString antes = tabelas(mascara);
    const QString estoqueAntes = estoquePorProduto();
    const qlonglong ultimaAntes = ultima();
    const int linhasGrade = s.Q_Principal.recordCount();
    s.chegadaLeitor(c.codigo);
    ASSERT_FALSE(s.v_erro) << ditas().toStdString();
    if (c.balanca > 0) pesa(s, c.balanca);
    const QStringList caixas = caixasPesadas(ultimaAntes);
    ASSERT_EQ(caixas.size(), c.caixas) << ditas().toStdString();
    ASSERT_NE(tabelas(mascara), antes);
    EXPECT_EQ(desmontado(c.pallet), c.desmonta);

    for (const QString& caixa : caixas) {
      SCOPED_TRACE(caixa.toStdString());
      scripted.clear();
      EXPECT_TRUE(estornaPeloDialogo(caixa)) << ditas().toStdString();
      EXPECT_EQ(s.c("lblMensagem").texto, QString::fromUtf8("Estorno realizado com sucesso!")) << ditas().toStdString();
    }
    EXPECT_EQ(tabelas(mascara), antes);
    EXPECT_EQ(estoquePorProduto(), estoqueAntes);
    EXPECT_EQ(s.Q_Principal.recordCount(), linhasGrade) << "the grid shows no weighing of the pallet";
    // a dismantled pallet stays dismantled: its boxes are back loose
    EXPECT_EQ(desmontado(c.pallet), c.desmonta);
    EXPECT_EQ(um("SELECT count(*) FROM kavro_pcp.lote_entrada WHERE id_pallet = :p AND cancelado = 0", {{"p", c.pallet}}),
              c.desmonta ? 0 : c.caixas);
    // and each box is read again as a box of its own
    for (const QString& caixa : caixas)
      EXPECT_EQ(um("SELECT count(*) FROM kavro_pcp.lote_entrada WHERE numero_caixa = :n AND cancelado = 0"
                   " AND data_cancelamento IS NULL AND usuario_cancelamento IS NULL",
                   {{"n", caixa}}),
                1)
          << caixa.toStdString();
    // ready again: a dismantled pallet's box is read alone, a pallet still
    // standing is read whole
    scripted.clear();
    if (c.desmonta) {
      const qlonglong ultimaDepois = ultima();
      s.chegadaLeitor(caixas[0]);
      EXPECT_FALSE(s.v_erro) << ditas().toStdString();
      EXPECT_EQ(caixasPesadas(ultimaDepois), QStringList{caixas[0]}) << ditas().toStdString();
    } else {
      s.chegadaLeitor(c.codigo);
      EXPECT_TRUE(s.vLendoPalletTendal) << ditas().toStdString();
      EXPECT_EQ(static_cast<int>(s.pallet().cdsPalletTendal.size()), c.caixas);
    }
  }
}

TEST_F(EstornoPallet, AGroupWeighingOfAWholeBoxReversedLeavesTheTablesAsBefore) {
  PesagemDesossaDetalhe& s = abreDemo(kLinhaLeitorBalanca, kOrdemLeitorBalanca);
  const QString antes = tabelas();
  const qlonglong ultimaAntes = ultima();
  s.chegadaLeitor("OP00000030100002001");
  ASSERT_TRUE(s.vLendoPalletAgrupadoPorLote) << ditas().toStdString();
  pesaGrupo(s, 3.0);
  const QStringList caixas = caixasPesadas(ultimaAntes);
  ASSERT_EQ(caixas.size(), 1) << ditas().toStdString();
  EXPECT_TRUE(caixas[0].startsWith("9400")) << "a box of the group, as it is: " << caixas[0].toStdString();
  ASSERT_NE(tabelas(), antes);
  scripted.clear();
  EXPECT_TRUE(estornaPeloDialogo(caixas[0])) << ditas().toStdString();
  EXPECT_EQ(tabelas(), antes);
}

// A weighing that merged boxes is reversed as the weighing of the merged
// box: its weighing, its ledger rows and the box's consumption go; the merge
// is not undone (the new box is back in stock beside the remainder, the
// originals stay cancelled with their ledger exits, the used-up pallet stays
// taken down), so the product's stock holds as many boxes and as much
// weight as before and nothing else changed.
TEST_F(EstornoPallet, AMergingGroupWeighingReversedGivesTheMergedBoxBackUnmerged) {
  PesagemDesossaDetalhe& s = abreDemo(kLinhaLeitorBalanca, kOrdemLeitorBalanca);
  // the boxes and ledger rows there were before the weighing (new ids come
  // from sequences, below the demo's own)
  const QString caixasAntes = su->exec("SELECT array_agg(id_lote_entrada)::text FROM kavro_pcp.lote_entrada").value(0, 0).toString();
  const QString contasAntes =
      su->exec("SELECT array_agg(id_conta_corrente_produto)::text FROM kavro_ven.conta_corrente_produto").value(0, 0).toString();
  const db::Params antigas{{"l", caixasAntes}, {"c", contasAntes}};
  // what the merge itself does not touch: every box and ledger row but the
  // two merged boxes' and the new ones'
  auto intocado = [&] {
    return su->exec("SELECT string_agg(T::text, E'\\n' ORDER BY T::text) FROM kavro_pcp.lote_entrada T"
                    " WHERE T.id_lote_entrada NOT IN (9731, 9732) AND T.id_lote_entrada = ANY (CAST(:l AS bigint[]))",
                    antigas)
               .value(0, 0)
               .toString() +
           su->exec("SELECT string_agg(T::text, E'\\n' ORDER BY T::text) FROM kavro_ven.conta_corrente_produto T"
                    " WHERE T.id_lote_entrada NOT IN (9731, 9732)"
                    " AND T.id_conta_corrente_produto = ANY (CAST(:c AS bigint[]))",
                    antigas)
               .value(0, 0)
               .toString() +
           tabelasEstoque(*su, {"kavro_pec.pesagem_desossa", "kavro_pcp.quarteio", "kavro_pec.pesagem_desossa_capote",
                                "kavro_pec.pesagem_desossa_saida_auto"});
  };
  const QString antes = intocado();
  const QString estoqueAntes = estoquePorProduto();
  const qlonglong ultimaAntes = ultima();
  s.chegadaLeitor("OP00000030100002001");
  ASSERT_TRUE(s.vLendoPalletAgrupadoPorLote) << ditas().toStdString();
  pesaGrupo(s, 4.0);
  const QStringList caixas = caixasPesadas(ultimaAntes);
  ASSERT_EQ(caixas.size(), 1) << ditas().toStdString();
  const QString nova = caixas[0];
  ASSERT_FALSE(nova.startsWith("9400")) << "a new box is weighed";
  ASSERT_TRUE(desmontado(9704));
  ASSERT_NE(intocado(), antes);
  ASSERT_NE(estoquePorProduto(), estoqueAntes);

  scripted.clear();
  EXPECT_TRUE(estornaPeloDialogo(nova)) << ditas().toStdString();
  EXPECT_EQ(intocado(), antes);
  EXPECT_EQ(estoquePorProduto(), estoqueAntes);
  // the merge stays: the originals out with their exits, the new box of 4 kg
  // and the remainder of 2 kg in stock with their entries
  EXPECT_EQ(su->exec("SELECT string_agg(T.id_lote_entrada || ':' || T.cancelado || ':' || T.peso || ':' ||"
                     " (SELECT string_agg(C.entrada_saida || C.peso, '/' ORDER BY C.id_conta_corrente_produto)"
                     "    FROM kavro_ven.conta_corrente_produto C WHERE C.id_lote_entrada = T.id_lote_entrada),"
                     " ',' ORDER BY T.id_lote_entrada) FROM kavro_pcp.lote_entrada T"
                     " WHERE T.id_lote_entrada IN (9731, 9732)")
                .value(0, 0)
                .toString(),
            "9731:1:3.000:E3.000/S3.000,9732:1:3.000:E3.000/S3.000");
  const db::Result novas = su->exec(
      "SELECT T.numero_caixa, T.cancelado, T.peso, T.data_cancelamento IS NULL AND T.usuario_cancelamento IS NULL,"
      " (SELECT string_agg(C.entrada_saida || C.peso, '/' ORDER BY C.id_conta_corrente_produto)"
      "    FROM kavro_ven.conta_corrente_produto C WHERE C.id_lote_entrada = T.id_lote_entrada)"
      " FROM kavro_pcp.lote_entrada T WHERE NOT (T.id_lote_entrada = ANY (CAST(:l AS bigint[]))) ORDER BY T.peso DESC",
      antigas);
  ASSERT_EQ(novas.rowCount(), 2);
  EXPECT_EQ(novas.value(0, 0).toString(), nova);
  for (int i = 0; i < 2; ++i) {
    const QString peso = i == 0 ? "4.000" : "2.000";
    EXPECT_EQ(novas.value(i, 1).toInt(), 0) << peso.toStdString();
    EXPECT_DOUBLE_EQ(novas.value(i, 2).toDouble(), peso.toDouble());
    EXPECT_TRUE(novas.value(i, 3).toBool()) << peso.toStdString();
    EXPECT_EQ(novas.value(i, 4).toString(), "E" + peso) << "its entry only";
  }
  EXPECT_TRUE(desmontado(9704));
  // the group now holds the new box, the remainder and the loose box
  s.chegadaLeitor("OP00000030100002001");
  ASSERT_TRUE(s.vLendoPalletAgrupadoPorLote) << ditas().toStdString();
  EXPECT_EQ(s.pallet().cdsPalletAgrupadoPorLote.size(), 3u);
}

// The box back in stock is the reversal's last step: a failure there rolls
// back the weighing's and the ledger's rows undone before it. The operator
// reads the server's words and that nothing was reversed; once the fault is
// gone the same label is reversed.
TEST_F(EstornoPallet, AReversalOfAPalletBoxFailingMidwayChangesNothingAndSaysSo) {
  struct Caso {
    const char* codigo;
    int linha, ordem;
    double balanca;
  } casos[] = {
      {"P1", kLinhaLeitor, kOrdemLeitor, 0},
      {"P9702", kLinhaLeitorBalanca, kOrdemLeitorBalanca, 9.6},
  };
  su->exec("CREATE FUNCTION public.estorno_falha() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
           " IF OLD.cancelado = 1 AND NEW.cancelado = 0 AND NEW.numero_caixa IN ('950022001', '940012001') THEN"
           " RAISE EXCEPTION 'Falha injetada ao devolver a caixa %', NEW.numero_caixa; END IF; RETURN NEW; END $$");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    PesagemDesossaDetalhe& s = abreDemo(c.linha, c.ordem);
    const qlonglong ultimaAntes = ultima();
    s.chegadaLeitor(c.codigo);
    ASSERT_FALSE(s.v_erro) << ditas().toStdString();
    if (c.balanca > 0) pesa(s, c.balanca);
    const QStringList caixas = caixasPesadas(ultimaAntes);
    ASSERT_GE(caixas.size(), 2) << ditas().toStdString();
    const QString caixa = caixas[1];
    su->exec("CREATE TRIGGER estorno_falha BEFORE UPDATE ON kavro_pcp.lote_entrada FOR EACH ROW"
             " EXECUTE FUNCTION public.estorno_falha()");
    const QString antes = tabelas();
    const int linhasGrade = s.Q_Principal.recordCount();
    scripted.clear();
    EXPECT_TRUE(estornaPeloDialogo(caixa)) << ditas().toStdString();
    const QString ditasFalha = ditas();
    EXPECT_TRUE(ditasFalha.contains("Falha injetada ao devolver a caixa " + caixa)) << ditasFalha.toStdString();
    EXPECT_TRUE(ditasFalha.contains(QString::fromUtf8("O estorno não foi realizado."))) << ditasFalha.toStdString();
    EXPECT_NE(s.c("lblMensagem").texto, QString::fromUtf8("Estorno realizado com sucesso!"));
    EXPECT_FALSE(db.connection().inTransaction());
    EXPECT_EQ(tabelas(), antes);
    EXPECT_EQ(s.Q_Principal.recordCount(), linhasGrade) << "the grid still shows the weighing";

    su->exec("DROP TRIGGER estorno_falha ON kavro_pcp.lote_entrada");
    scripted.clear();
    EXPECT_TRUE(estornaPeloDialogo(caixa)) << ditas().toStdString();
    EXPECT_EQ(um("SELECT count(*) FROM kavro_pcp.lote_entrada WHERE numero_caixa = :n AND cancelado = 0", {{"n", caixa}}), 1)
        << ditas().toStdString();
  }
}
