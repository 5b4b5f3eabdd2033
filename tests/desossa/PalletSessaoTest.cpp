// Pallet feeding at the weighing session on the demo plant's pallets and
// groups (db/demo/0010): a plain pallet read in "Leitor" records one
// weighing per box and is taken down; a hook-rail pallet read in "Leitor e
// Balança" is weighed once and the weight shared among its boxes; a group's
// weighing takes exactly the weighed quantity; refusals say why and write
// nothing, and a pallet is recorded whole or not at all.
#include <gtest/gtest.h>

#include "PalletDemoFixture.h"

using namespace kavro;
using namespace kavro::test;

TEST_F(PalletDemo, APlainPalletInLeitorRecordsEachBoxAndTakesThePalletDown) {
  PesagemDesossaDetalhe& s = abreDemo(kLinhaLeitor, kOrdemLeitor);
  const qlonglong antes = ultima();
  s.chegadaLeitor("P1");
  EXPECT_FALSE(s.v_erro) << ditas().toStdString();
  EXPECT_EQ(pesagens(kOrdemLeitor, antes), (QStringList{"950021001 60.400 L", "950022001 61.900 L"})) << ditas().toStdString();
  EXPECT_EQ(su->exec("SELECT count(*) FROM kavro_pcp.lote_entrada WHERE id_lote_entrada IN (9521, 9522) AND cancelado = 1"
                     " AND id_pallet IS NULL")
                .value(0, 0)
                .toInt(),
            2);
  EXPECT_FALSE(su->exec("SELECT data_desmontagem FROM kavro_pcp.pallet WHERE id_pallet = 1").value(0, 0).isNull());
  // the bar went through both boxes and is gone
  EXPECT_TRUE(barra.contains("2/2")) << barra.join(",").toStdString();
  EXPECT_FALSE(s.c("pnlProgresso").visivel);
  EXPECT_FALSE(s.lendo_pallet);
  EXPECT_FALSE(s.ValidandoPallet);
  // the grid shows them
  EXPECT_EQ(s.Q_Principal.recordCount(), pesagens(kOrdemLeitor).size());

  // read again: nothing of it is left
  scripted.clear();
  s.chegadaLeitor("P1");
  EXPECT_TRUE(s.v_erro);
  EXPECT_TRUE(ditas().contains(QString::fromUtf8("Não foi encontrado o Pallet 1, verifique se o mesmo foi desmontado!")))
      << ditas().toStdString();
  EXPECT_EQ(pesagens(kOrdemLeitor, antes).size(), 2);
}

TEST_F(PalletDemo, AFailingBoxRollsTheWholePalletBack) {
  // pallet 9801: two good hindquarters and, between them, one blocked box
  su->exec("INSERT INTO kavro_pcp.pallet (id_pallet, codigo_empresa) VALUES (9801, 1)");
  su->exec("INSERT INTO kavro_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, quantidade,"
           " data_producao, data_validade, data_abate, codigo_almoxarifado, id_endereco_almoxarifado, id_pallet,"
           " id_parametro_lote, especie_movimento, codigo_sif, origem, producao, liberado, bloqueado)"
           " SELECT 98000 + g, '98' || lpad(g::text, 4, '0') || '001', L.sequencial_produto, 60 + g, 1, L.data_producao,"
           " L.data_validade, L.data_abate, L.codigo_almoxarifado, L.id_endereco_almoxarifado, 9801,"
           " L.id_parametro_lote, L.especie_movimento, L.codigo_sif, L.origem, 1, 1, CASE WHEN g = 2 THEN 1 ELSE 0 END"
           " FROM kavro_pcp.lote_entrada L, generate_series(1, 3) g WHERE L.id_lote_entrada = 9501");
  PesagemDesossaDetalhe& s = abreDemo(kLinhaLeitor, kOrdemLeitor);
  const QString antes = estoque();
  const qlonglong ultimaAntes = ultima();
  s.chegadaLeitor("P9801");
  EXPECT_TRUE(s.v_erro);
  EXPECT_TRUE(ditas().contains(QString::fromUtf8("bloqueado pelo processo de Bloqueio Produção"))) << ditas().toStdString();
  EXPECT_TRUE(ditas().contains(QString::fromUtf8("Pallet 9801 não foi gravado. Nenhuma pesagem foi gravada.")))
      << ditas().toStdString();
  EXPECT_EQ(ultima(), ultimaAntes);
  EXPECT_EQ(estoque(), antes);
  EXPECT_FALSE(s.c("pnlProgresso").visivel);
  EXPECT_FALSE(s.lendo_pallet);

  // the server refuses the pallet (a box of a product the table does not
  // debone): its words, the whole pallet undone
  su->exec("UPDATE kavro_pcp.lote_entrada SET bloqueado = 0, sequencial_produto = 11 WHERE id_lote_entrada = 98002");
  const QString antes2 = estoque();
  scripted.clear();
  s.chegadaLeitor("P9801");
  EXPECT_TRUE(s.v_erro);
  EXPECT_TRUE(ditas().contains(QString::fromUtf8("Problemas ao confirmar processo. Processo cancelado!"))) << ditas().toStdString();
  EXPECT_TRUE(ditas().contains(QString::fromUtf8("não tem Ordem de Produção aberta"))) << ditas().toStdString();
  EXPECT_EQ(ultima(), ultimaAntes);
  EXPECT_EQ(estoque(), antes2);
}

TEST_F(PalletDemo, RefusedPalletAndGroupLabelsSayWhyAndWriteNothing) {
  struct Caso {
    int linha, ordem;
    const char* codigo;
    const char* mensagem;
    int versaoControleEstoque = 1;
  } casos[] = {
      {kLinhaLeitor, kOrdemLeitor, "P99", "Não foi encontrado o Pallet 99, verifique se o mesmo foi desmontado!"},
      {kLinhaLeitor, kOrdemLeitor, "OP00000030100002001",
       "É Necessário informar a Forma de Entrada Leitor e Balança para a leitura de Produtos Agrupados por Lote! "},
      {kLinhaLeitorBalanca, kOrdemLeitorBalanca, "P99", "Pallet não Encontrado!"},
      // a loin and a leg: not a hook-rail pallet, and the plain path reads in "Leitor" only
      {kLinhaLeitorBalanca, kOrdemLeitorBalanca, "P9703",
       "É Necessário informar a Forma de Entrada Leitor para a leitura de Pallet! "},
      {kLinhaLeitorBalanca, kOrdemLeitorBalanca, "OP00000030100009999", "Pallet não Encontrado!"},
      {kLinhaLeitorBalanca, kOrdemLeitorBalanca, "RP00000424200002001", "Pallet não Encontrado!"},
      // stock control 2 reads plain pallets outside "Leitor" only when the order ignores the weighing
      {kLinhaLeitorBalanca, kOrdemLeitorBalanca, "P9703",
       "É Necessário Informar Ignorar Pesagem na Matéria-Prima da O.P, para a leitura de Pallet! ", 2},
  };
  const QString antes = estoque();
  const qlonglong ultimaAntes = ultima();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    PesagemDesossaDetalhe& s = abreDemo(c.linha, c.ordem);
    s.versaoControleEstoque = c.versaoControleEstoque;
    recusas.clear();
    s.chegadaLeitor(c.codigo);
    EXPECT_TRUE(s.v_erro);
    EXPECT_TRUE(ditas().contains(QString::fromUtf8(c.mensagem))) << ditas().toStdString();
    EXPECT_FALSE(s.vLendoPalletTendal);
    EXPECT_FALSE(s.vLendoPalletAgrupadoPorLote);
    EXPECT_TRUE(s.pallet().cdsPalletTendal.empty());
  }
  EXPECT_EQ(ultima(), ultimaAntes);
  EXPECT_EQ(estoque(), antes);
}

TEST_F(PalletDemo, AHookRailPalletIsWeighedOnceAndTheWeightSharedAmongItsBoxes) {
  PesagemDesossaDetalhe& s = abreDemo(kLinhaLeitorBalanca, kOrdemLeitorBalanca);
  ASSERT_EQ(s.modo(), 3);
  const qlonglong antes = ultima();
  s.chegadaLeitor("P9702");
  ASSERT_FALSE(s.v_erro) << ditas().toStdString();
  EXPECT_TRUE(s.vLendoPalletTendal);
  EXPECT_EQ(s.pallet().cdsPalletTendal.size(), 3u);
  EXPECT_TRUE(s.Pesando());
  EXPECT_TRUE(s.c("pnlMensagem").visivel);
  EXPECT_TRUE(pesagens(kOrdemLeitorBalanca, antes).isEmpty()) << "nothing recorded before the scale";
  // 10 kg net over three boxes of 3 kg: thirds, the last taking the gram left
  pesa(s, 10.0);
  EXPECT_EQ(pesagens(kOrdemLeitorBalanca, antes),
            (QStringList{"940011001 3.333 A", "940012001 3.333 A", "940013001 3.334 A"}))
      << ditas().toStdString();
  EXPECT_FALSE(s.vLendoPalletTendal);
  EXPECT_TRUE(s.pallet().cdsPalletTendal.empty());
  EXPECT_EQ(su->exec("SELECT count(*) FROM kavro_pcp.lote_entrada WHERE id_pallet = 9702 AND cancelado = 1").value(0, 0).toInt(),
            3);
}

TEST_F(PalletDemo, AGroupWeighingTakesExactlyTheWeighedQuantity) {
  PesagemDesossaDetalhe& s = abreDemo(kLinhaLeitorBalanca, kOrdemLeitorBalanca);
  const double loinAntes = lombo();
  const qlonglong antes = ultima();
  // 4 kg of the table's loin boxes (3, 3 on pallet 9704, and 3): the two of
  // the pallet become a 4 kg box, weighed, and a 2 kg box; the pallet is
  // used up and taken down
  s.chegadaLeitor("OP00000030100002001");
  ASSERT_FALSE(s.v_erro) << ditas().toStdString();
  EXPECT_TRUE(s.vLendoPalletAgrupadoPorLote);
  EXPECT_EQ(s.pallet().cdsPalletAgrupadoPorLote.size(), 3u);
  pesaGrupo(s, 4.0);
  QStringList l = pesagens(kOrdemLeitorBalanca, antes);
  ASSERT_EQ(l.size(), 1) << ditas().toStdString();
  EXPECT_TRUE(l[0].endsWith(" 4.000 A")) << l[0].toStdString();
  EXPECT_FALSE(l[0].startsWith("9400")) << "a new box is weighed";
  EXPECT_FALSE(s.vLendoPalletAgrupadoPorLote);
  EXPECT_TRUE(s.pallet().cdsPalletAgrupadoPorLote.empty());
  EXPECT_DOUBLE_EQ(s.taraCarretilha(), 0);
  EXPECT_EQ(su->exec("SELECT count(*) FROM kavro_pcp.lote_entrada WHERE id_lote_entrada IN (9731, 9732) AND cancelado = 1")
                .value(0, 0)
                .toInt(),
            2);
  EXPECT_FALSE(su->exec("SELECT data_desmontagem FROM kavro_pcp.pallet WHERE id_pallet = 9704").value(0, 0).isNull());
  // what is in stock and what was weighed hold what the boxes held
  EXPECT_NEAR(lombo() + 4.0, loinAntes, 1e-9);

  // exactly a box's weight: that box, unchanged (no new box)
  const qlonglong caixas = su->exec("SELECT count(*) FROM kavro_pcp.lote_entrada")
                               .value(0, 0)
                               .toLongLong();
  s.chegadaLeitor("OP00000030100002001");
  ASSERT_FALSE(s.v_erro) << ditas().toStdString();
  EXPECT_EQ(s.pallet().cdsPalletAgrupadoPorLote.size(), 2u);  // the 2 kg box and 9733
  pesaGrupo(s, 3.0);
  l = pesagens(kOrdemLeitorBalanca, antes);
  ASSERT_EQ(l.size(), 2) << ditas().toStdString();
  EXPECT_EQ(l[1], "940033001 3.000 A");
  EXPECT_EQ(su->exec("SELECT count(*) FROM kavro_pcp.lote_entrada").value(0, 0).toLongLong(),
            caixas);

  // more than the group holds (2 kg left): refused, nothing written
  const QString estoqueAntes = estoque();
  scripted.clear();
  s.chegadaLeitor("OP00000030100002001");
  ASSERT_FALSE(s.v_erro) << ditas().toStdString();
  pesaGrupo(s, 2.5);
  EXPECT_TRUE(ditas().contains(QString::fromUtf8("O Peso da Etiqueta informada é menor do que o peso informadado na pesagem!")))
      << ditas().toStdString();
  EXPECT_EQ(pesagens(kOrdemLeitorBalanca, antes).size(), 2);
  EXPECT_EQ(estoque(), estoqueAntes);
  EXPECT_FALSE(s.vLendoPalletAgrupadoPorLote);
}

TEST_F(PalletDemo, AReceptionGroupWeighingReplacesItsItems) {
  PesagemDesossaDetalhe& s = abreDemo(kLinhaLeitorBalanca, kOrdemLeitorBalanca);
  const qlonglong antes = ultima();
  s.chegadaLeitor("RP00000970100002001");
  ASSERT_FALSE(s.v_erro) << ditas().toStdString();
  pesaGrupo(s, 3.0);
  const QStringList l = pesagens(kOrdemLeitorBalanca, antes);
  ASSERT_EQ(l.size(), 1) << ditas().toStdString();
  EXPECT_TRUE(l[0].endsWith(" 3.000 A")) << l[0].toStdString();
  // the reception still holds its 6 kg: the 3 kg weighed, 1 kg left, 2 kg untouched
  const db::Result r = su->exec(
      "SELECT string_agg(I.peso::text || ':' || L.cancelado, ',' ORDER BY I.peso DESC)"
      " FROM kavro_ven.item_recepcao_produto I JOIN kavro_pcp.lote_entrada L"
      " ON L.id_item_recepcao_produto = I.id_item_recepcao_produto WHERE I.id_recepcao_produto = 9701");
  EXPECT_EQ(r.value(0, 0).toString(), "3.000:1,2.000:0,1.000:0");
}

TEST_F(PalletDemo, TheGroupSearchNeedsAProductAndReadsTheChosenGroup) {
  PesagemDesossaDetalhe& s = abreDemo(kLinhaLeitorBalanca, kOrdemLeitorBalanca);
  s.c("btnOp").visivel = true;
  s.c("Edit3").texto.clear();
  std::vector<PedidoPesquisa> pedidos;
  s.pesquisa = [&](const PedidoPesquisa& p) -> std::optional<QVariant> {
    pedidos.push_back(p);
    const db::Result r = db.exec(p.sql.join('\n'), p.params);
    for (int i = 0; i < r.rowCount(); ++i)
      if (r.value(i, 3).toString().startsWith("OP")) return r.value(i, p.campoRetorno - 1);
    return std::nullopt;
  };
  s.teclaPressionada(Qt::Key_F3, Qt::NoModifier, "Edit6");
  EXPECT_TRUE(pedidos.empty());
  EXPECT_TRUE(ditas().contains(QString::fromUtf8("Atenção! É necessário informar o produto. "))) << ditas().toStdString();

  s.c("Edit3").texto = "2001";
  s.btnOpClick();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(s.c("Edit6").texto, "OP00000030100002001");
  EXPECT_TRUE(s.vLendoPalletAgrupadoPorLote) << ditas().toStdString();
  const db::Result r = db.exec(pedidos[0].sql.join('\n'), pedidos[0].params);
  QStringList etiquetas;
  for (int i = 0; i < r.rowCount(); ++i) etiquetas << r.value(i, 3).toString() + " " + r.value(i, 2).toString();
  EXPECT_TRUE(etiquetas.contains("OP00000030100002001 6.000")) << etiquetas.join(",").toStdString();
  EXPECT_TRUE(etiquetas.contains("RP00000970100002001 6.000")) << etiquetas.join(",").toStdString();
}

// A share outside the product's weight limits (the loin weighs 1.5 to 4.5
// kg) goes through the rejection dialog: nothing of the pallet is written,
// and the pallet is unloaded all the same.
TEST_F(PalletDemo, AHookRailShareOutsideTheLimitsLeavesThePalletUnrecorded) {
  PesagemDesossaDetalhe& s = abreDemo(kLinhaLeitorBalanca, kOrdemLeitorBalanca);
  const QString antes = estoque();
  const qlonglong ultimaAntes = ultima();
  s.chegadaLeitor("P9702");
  ASSERT_TRUE(s.vLendoPalletTendal) << ditas().toStdString();
  pesa(s, 18.0);
  EXPECT_TRUE(recusas.contains(QString::fromUtf8("Peso Inválido !!! 6.00 acima do peso máximo 4.50"))) << ditas().toStdString();
  EXPECT_TRUE(ditas().contains(QString::fromUtf8("A pesagem do Pallet não foi gravada. Nenhuma pesagem foi gravada.")))
      << ditas().toStdString();
  EXPECT_EQ(ultima(), ultimaAntes);
  EXPECT_EQ(estoque(), antes);
  EXPECT_FALSE(s.vLendoPalletTendal);
  EXPECT_TRUE(s.pallet().cdsPalletTendal.empty());
}

// A hook of two pieces weighed against a group: each piece takes its share
// from the group as the piece before left it.
TEST_F(PalletDemo, AHookOfSeveralPiecesTakesEachPieceFromTheGroup) {
  PesagemDesossaDetalhe& s = abreDemo(kLinhaLeitorBalanca, kOrdemLeitorBalanca);
  const qlonglong antes = ultima();
  s.chegadaLeitor("OP00000030100002001");
  ASSERT_TRUE(s.vLendoPalletAgrupadoPorLote) << ditas().toStdString();
  s.cbGancheiraClick(true);
  s.defineValor("SpinGancheira", 2);
  ASSERT_TRUE(s.c("cbGancheira").marcado);
  ASSERT_EQ(s.c("SpinGancheira").valor, 2);
  // the hook's tares count again once it is ticked: 6 kg net
  pesa(s, 6.0, s.taraTotal());
  EXPECT_EQ(pesagens(kOrdemLeitorBalanca, antes), (QStringList{"940031001 3.000 A", "940032001 3.000 A"}))
      << ditas().toStdString();
  EXPECT_FALSE(s.vLendoPalletAgrupadoPorLote);
  EXPECT_TRUE(s.pallet().cdsPalletAgrupadoPorLote.empty());
}

// A box blocked by quality control, or past its validity on a line that
// refuses expired raw material, is never weighed because it came on a
// pallet: the whole hook-rail pallet stays unrecorded and the operator reads
// why.
TEST_F(PalletDemo, ABlockedOrExpiredBoxKeepsAHookRailPalletUnrecorded) {
  struct Caso {
    const char* estrago;
    const char* texto;
  };
  const Caso casos[] = {
      {"UPDATE kavro_pcp.lote_entrada SET bloqueado = 1 WHERE id_lote_entrada = "
       "(SELECT max(id_lote_entrada) FROM kavro_pcp.lote_entrada WHERE id_pallet = 9702)",
       "bloqueado pelo processo de Bloqueio Produção"},
      {"UPDATE kavro_pcp.lote_entrada SET data_validade = current_date - 2 WHERE id_lote_entrada = "
       "(SELECT max(id_lote_entrada) FROM kavro_pcp.lote_entrada WHERE id_pallet = 9702)",
       "Produto com data validade vencida"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.texto);
    su->exec("UPDATE kavro_pcp.lote_entrada SET bloqueado = 0, data_validade = current_date + 20 WHERE id_pallet = 9702");
    su->exec(caso.estrago);
    PesagemDesossaDetalhe& s = abreDemo(kLinhaLeitorBalanca, kOrdemLeitorBalanca);
    const QString antes = estoque();
    const qlonglong ultimaAntes = ultima();
    s.chegadaLeitor("P9702");
    ASSERT_TRUE(s.vLendoPalletTendal) << ditas().toStdString();
    pesa(s, 9.0);
    EXPECT_TRUE(ditas().contains(QString::fromUtf8(caso.texto))) << ditas().toStdString();
    EXPECT_EQ(ultima(), ultimaAntes);
    EXPECT_EQ(estoque(), antes);
    EXPECT_FALSE(s.vLendoPalletTendal);
  }
}
