// The server side of pallet feeding, on the real database as the station's
// role: a plain pallet's boxes recorded in one call, the boxes of a group
// merged into the weighed quantity and the remainder, and two stations
// taking from one pallet or one group at once.
#include <gtest/gtest.h>

#include <thread>

#include "database/Connection.h"
#include "database/Errors.h"
#include "support/TestDatabase.h"

using namespace kavro;
using kavro::test::TestDatabase;

namespace {

// The server raises this text when a box has already been consumed. The checks match it as a
// prefix of the message.
const QString kJaLida = QString::fromUtf8("Etiqueta já lida na Desossa!");

// This records every box of a pallet for a table. The fixed 13, 'ESTACAO1' and 3.3 come back as
// the address, terminal and hook tare checked below.
const char* const kIncluir =
    "SELECT kavro_pec.pkg_pesagem_desossa__incluir_registros_pallet(CAST(:pallet AS numeric),"
    " CAST(:tabela AS numeric), 1, 1, 1, 13, 'ESTACAO1', 3.3)";

// This merges the listed boxes for an order into a new box of the weighed weight, with its id
// drawn from the sequence, and a remainder box. It returns the new ids as an array literal.
const char* const kReagrupaOP =
    "SELECT kavro_pcp.pkg_lote_entrada__reagrupa_lotes(CAST(:ordem AS numeric), CAST(:ids AS bigint[]),"
    " nextval('kavro_pcp.sq_lote_entrada'), CAST(:peso AS numeric))";

// su sets up the rows and reads the results. op makes the calls under test with the station's
// role, so those calls run with that role's rights.
class PalletServidor : public ::testing::Test {
 protected:
  void SetUp() override {
    KAVRO_REQUIRE_DB();
    su = tdb.superuser();
    op = tdb.user("operador");
  }
  // Reads the first column of the first row as an integer. Used for counts and single values.
  qlonglong um(db::Connection& c, const QString& sql, const db::Params& p = {}) {
    return c.exec(sql, p).value(0, 0).toLongLong();
  }
  QString texto(db::Connection& c, const QString& sql, const db::Params& p = {}) {
    return c.exec(sql, p).value(0, 0).toString();
  }
  // Loin boxes of table 301 (the group OP 301 / 2001) with a stock entry
  // each: ids from `base`, the weights given, on `pallet` when not 0.
  void criaGrupo(int base, const std::vector<double>& pesos, int pallet = 0) {
    // A pallet row is created only when a nonzero id is given. NULLIF then stores 0 as no pallet
    // on the boxes.
    if (pallet) su->exec("INSERT INTO kavro_pcp.pallet (id_pallet, codigo_empresa) VALUES (:p, 1)", {{"p", pallet}});
    for (size_t i = 0; i < pesos.size(); ++i) {
      const int id = base + int(i);
      su->exec("INSERT INTO kavro_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, quantidade,"
               " data_producao, data_validade, codigo_almoxarifado, id_endereco_almoxarifado, id_pallet, id_tabela_pcp,"
               " id_parametro_lote, especie_movimento, codigo_sif, origem, producao)"
               " VALUES (CAST(:id AS bigint), '9' || CAST(:id AS bigint) || '001', 11, :peso, 1, current_date - 1,"
               " current_date + 20, 1, 12, NULLIF(CAST(:pallet AS bigint), 0), 301, 3, 'E', '1234', 'R', 1)",
               {{"id", id}, {"peso", pesos[i]}, {"pallet", pallet}});
      // Each box gets a matching 'E' ledger entry of its weight, so saldo starts from what the
      // boxes hold.
      su->exec("INSERT INTO kavro_ven.conta_corrente_produto (data_movimento, especie_movimento, id_lote_entrada, peso,"
               " sequencial_produto, numero_caixa, codigo_empresa, quantidade, entrada_saida)"
               " SELECT current_date - 1, 'E', id_lote_entrada, peso, 11, numero_caixa, 1, 1, 'E'"
               " FROM kavro_pcp.lote_entrada WHERE id_lote_entrada = :id",
               {{"id", id}});
    }
  }
  // Live weight of the loin of table 301 and its stock balance in the ledger.
  double pesoVivo() {
    // Merging cancels the old boxes and creates new ones of the same total, so this sum should not
    // move.
    return su->exec("SELECT coalesce(sum(peso), 0) FROM kavro_pcp.lote_entrada WHERE id_tabela_pcp = 301"
                    " AND sequencial_produto = 11 AND cancelado = 0")
        .value(0, 0)
        .toDouble();
  }
  double saldo() {
    // Entries count as positive and every other movement as negative, giving the loin's ledger
    // balance for table 301.
    return su->exec("SELECT coalesce(sum(CASE C.entrada_saida WHEN 'E' THEN C.peso ELSE -C.peso END), 0)"
                    " FROM kavro_ven.conta_corrente_produto C JOIN kavro_pcp.lote_entrada L USING (id_lote_entrada)"
                    " WHERE L.id_tabela_pcp = 301 AND L.sequencial_produto = 11")
        .value(0, 0)
        .toDouble();
  }

  TestDatabase tdb;
  std::unique_ptr<db::Connection> su, op;
};

}  // namespace

TEST_F(PalletServidor, APlainPalletGetsOneWeighingPerBoxInTheCallersTransaction) {
  op->startTransaction();
  // Pallet 1 holds two boxes, so the call reports 2 inside op's open transaction.
  EXPECT_EQ(um(*op, kIncluir, {{"pallet", 1}, {"tabela", 401}}), 2);
  // nothing is seen outside before the caller commits
  EXPECT_EQ(um(*su, "SELECT count(*) FROM kavro_pec.pesagem_desossa WHERE id_lote_entrada IN (9521, 9522)"), 0);
  op->commit();
  const db::Result r = su->exec(
      "SELECT PD.id_lote_entrada, PD.peso, PD.forma_entrada, PD.id_ordem_producao, PD.tara_carretilha, PD.nome_terminal,"
      " PD.id_especie_gado, PD.id_endereco_almoxarifado, L.cancelado"
      " FROM kavro_pec.pesagem_desossa PD JOIN kavro_pcp.lote_entrada L USING (id_lote_entrada)"
      " WHERE PD.id_lote_entrada IN (9521, 9522) ORDER BY 1");
  ASSERT_EQ(r.rowCount(), 2);
  // These are the expected weights in id order, matching ORDER BY 1 in the query above.
  const double pesos[] = {60.4, 61.9};
  for (int i = 0; i < 2; ++i) {
    EXPECT_DOUBLE_EQ(r.value(i, "peso").toDouble(), pesos[i]);
    EXPECT_EQ(r.value(i, "forma_entrada").toString(), "L");
    EXPECT_EQ(r.value(i, "id_ordem_producao").toInt(), 4011);
    EXPECT_DOUBLE_EQ(r.value(i, "tara_carretilha").toDouble(), 3.3);
    EXPECT_EQ(r.value(i, "nome_terminal").toString(), "ESTACAO1");
    EXPECT_EQ(r.value(i, "id_especie_gado").toInt(), 1);
    EXPECT_EQ(r.value(i, "id_endereco_almoxarifado").toInt(), 13);
    EXPECT_EQ(r.value(i, "cancelado").toInt(), 1) << "the box was consumed";
  }
  // read again: nothing left to weigh
  try {
    // The first call already cancelled both boxes, so a second call must raise. Reaching
    // ADD_FAILURE means it recorded again.
    um(*op, kIncluir, {{"pallet", 1}, {"tabela", 401}});
    ADD_FAILURE() << "a pallet weighed twice";
  } catch (const db::DbError& e) {
    EXPECT_TRUE(e.message().startsWith(kJaLida)) << e.message().toStdString();
  }
}

TEST_F(PalletServidor, APalletWithABoxNoOrderOfTheTableTakesIsRefusedWhole) {
  // pallet 9703: a loin and a leg; table 301 debones the loin and the leg,
  // table 401 neither
  const int antes = int(um(*su, "SELECT count(*) FROM kavro_pec.pesagem_desossa"));
  // Even with order 3012 set to situacao 'A', both tables are expected to refuse pallet 9703.
  su->exec("UPDATE kavro_pcp.ordem_producao SET situacao = 'A' WHERE id_ordem_producao = 3012");
  for (int tabela : {401, 301}) {
    SCOPED_TRACE(tabela);
    op->startTransaction();
    try {
      um(*op, kIncluir, {{"pallet", 9703}, {"tabela", tabela}});
      ADD_FAILURE() << "recorded";
    } catch (const db::DbError& e) {
      EXPECT_TRUE(e.message().contains(QString::fromUtf8("não tem Ordem de Produção aberta"))) << e.message().toStdString();
      EXPECT_TRUE(e.message().contains(QString::fromUtf8("Nenhuma caixa do pallet foi gravada."))) << e.message().toStdString();
    }
    // The failed call leaves op's transaction unusable, so it is rolled back before the next table
    // runs.
    op->rollback();
  }
  EXPECT_EQ(um(*su, "SELECT count(*) FROM kavro_pec.pesagem_desossa"), antes);
  // Both boxes of pallet 9703 stay uncancelled, so no box was recorded for either table.
  EXPECT_EQ(um(*su, "SELECT count(*) FROM kavro_pcp.lote_entrada WHERE id_pallet = 9703 AND cancelado = 0"), 2);
}

TEST_F(PalletServidor, MergingBoxesKeepsTheGroupsWeightAndItsStock) {
  criaGrupo(93001, {10, 10, 10});
  const double vivoAntes = pesoVivo(), saldoAntes = saldo();
  // Box 93002 gets an automatic exit row. The check below expects each new box to carry one such
  // row after the merge.
  su->exec("INSERT INTO kavro_pec.pesagem_desossa_saida_auto (id_pesagem_desossa, id_lote_entrada) VALUES (424242, 93002)");
  const QString novos =
      texto(*op, kReagrupaOP, {{"ordem", 3011}, {"ids", "{93001,93002,93003}"}, {"peso", 25.0}});
  const db::Result n = su->exec(
      "SELECT L.id_lote_entrada, L.peso, L.quantidade, L.cancelado, L.id_tabela_pcp, L.sequencial_produto, L.numero_caixa,"
      " (SELECT count(*) FROM kavro_pec.pesagem_desossa_saida_auto S WHERE S.id_lote_entrada = L.id_lote_entrada) AS saidas"
      " FROM kavro_pcp.lote_entrada L WHERE L.id_lote_entrada = ANY (CAST(:n AS bigint[])) ORDER BY L.peso DESC",
      {{"n", novos}});
  // 30 kg merged into a 25 kg weighing gives two new boxes: 25 kg and the 5 kg remainder.
  ASSERT_EQ(n.rowCount(), 2) << novos.toStdString();
  EXPECT_DOUBLE_EQ(n.value(0, "peso").toDouble(), 25.0);
  EXPECT_DOUBLE_EQ(n.value(1, "peso").toDouble(), 5.0);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(n.value(i, "cancelado").toInt(), 0);
    EXPECT_EQ(n.value(i, "id_tabela_pcp").toInt(), 301);
    EXPECT_EQ(n.value(i, "sequencial_produto").toInt(), 11);
    EXPECT_DOUBLE_EQ(n.value(i, "quantidade").toDouble(), 1);
    EXPECT_EQ(n.value(i, "numero_caixa").toString().size(), 9) << "a box number of the line";
    EXPECT_EQ(n.value(i, "saidas").toInt(), 1) << "the automatic exit follows the new box";
  }
  EXPECT_EQ(um(*su, "SELECT count(*) FROM kavro_pcp.lote_entrada WHERE id_lote_entrada BETWEEN 93001 AND 93003"
                    " AND cancelado = 1"),
            3);
  EXPECT_DOUBLE_EQ(pesoVivo(), vivoAntes);
  EXPECT_DOUBLE_EQ(saldo(), saldoAntes);

  // a weight above the boxes, a box already merged: refused, nothing changes
  criaGrupo(93011, {2.5});
  struct Caso {
    const char* ids;
    double peso;
    QString mensagem;
  } recusas[] = {
      {"{93011}", 2.501, QString::fromUtf8("O Peso da Etiqueta informada é menor do que o peso informadado na pesagem!")},
      {"{93011,93001}", 3.0, kJaLida},
      {"{93011}", 0, QString::fromUtf8("O Peso deve ser maior que zero!")},
  };
  for (const Caso& c : recusas) {
    SCOPED_TRACE(c.ids);
    try {
      op->exec(kReagrupaOP, {{"ordem", 3011}, {"ids", c.ids}, {"peso", c.peso}});
      ADD_FAILURE() << "merged";
    } catch (const db::DbError& e) {
      EXPECT_TRUE(e.message().startsWith(c.mensagem)) << e.message().toStdString();
    }
  }
  EXPECT_DOUBLE_EQ(pesoVivo(), vivoAntes + 2.5);
}

TEST_F(PalletServidor, AReceptionsItemsAreReplacedAndAnExportReservationReleased) {
  // reception 9701 as an export reception: box 9741 is reserved for a sale
  // order item
  su->exec("UPDATE kavro_ven.recepcao_produto SET tipo_recepcao = 'X' WHERE id_recepcao_produto = 9701");
  su->exec("INSERT INTO kavro_ven.item_pedido (id_item_pedido, sequencial_produto, peso_reservado, quantidade_reservada)"
           " VALUES (77, 11, 2.0, 1)");
  su->exec("INSERT INTO kavro_ven.item_pedido_lote (id_item_pedido, id_lote_entrada, peso, quantidade) VALUES (77, 9741, 2.0, 1)");
  // Total weight received by reception 9701, which must be the same after the items are replaced.
  const double recebido = su->exec("SELECT sum(peso) FROM kavro_ven.item_recepcao_produto WHERE id_recepcao_produto = 9701")
                              .value(0, 0)
                              .toDouble();
  // The new item's id is drawn on op and handed to the function, so the 3 kg item can be found by
  // it afterwards.
  const qlonglong item = um(*op, "SELECT nextval('kavro_ven.sq_item_recepcao_produto')");
  op->exec("SELECT kavro_ven.pkg_item_recepcao_produto__reagrupa_itens(3011, CAST(:ids AS bigint[]), :item, 3.0)",
           {{"ids", "{9741,9742}"}, {"item", item}});
  const db::Result r = su->exec(
      "SELECT I.id_item_recepcao_produto, I.peso, L.peso AS peso_lote, L.numero_caixa = I.numero_caixa AS mesma_caixa,"
      " L.cancelado FROM kavro_ven.item_recepcao_produto I"
      " JOIN kavro_pcp.lote_entrada L ON L.id_item_recepcao_produto = I.id_item_recepcao_produto"
      " WHERE I.id_recepcao_produto = 9701 ORDER BY I.peso DESC, I.id_item_recepcao_produto");
  // 9741 and 9742 held 4 kg together. Merged into 3 kg, they leave a 1 kg item, and 9743's 2 kg
  // stays.
  ASSERT_EQ(r.rowCount(), 3);  // 9743 untouched, the new 3 kg and 1 kg items
  EXPECT_EQ(r.value(0, "id_item_recepcao_produto").toLongLong(), item);
  EXPECT_DOUBLE_EQ(r.value(0, "peso").toDouble(), 3.0);
  EXPECT_DOUBLE_EQ(r.value(1, "peso").toDouble(), 2.0);
  EXPECT_DOUBLE_EQ(r.value(2, "peso").toDouble(), 1.0);
  for (int i = 0; i < 3; ++i) {
    // Each item must match its box in weight and box number, and no box is cancelled.
    EXPECT_DOUBLE_EQ(r.value(i, "peso").toDouble(), r.value(i, "peso_lote").toDouble());
    EXPECT_TRUE(r.value(i, "mesma_caixa").toBool());
    EXPECT_EQ(r.value(i, "cancelado").toInt(), 0);
  }
  EXPECT_DOUBLE_EQ(su->exec("SELECT sum(peso) FROM kavro_ven.item_recepcao_produto WHERE id_recepcao_produto = 9701")
                       .value(0, 0)
                       .toDouble(),
                   recebido);
  // Replacing box 9741 removes its reservation link and brings the order item's reserved weight
  // down to zero.
  EXPECT_EQ(um(*su, "SELECT count(*) FROM kavro_ven.item_pedido_lote WHERE id_item_pedido = 77"), 0);
  EXPECT_DOUBLE_EQ(su->exec("SELECT peso_reservado FROM kavro_ven.item_pedido WHERE id_item_pedido = 77").value(0, 0).toDouble(), 0);
}

// Two stations at once, each on its own connection and thread: the second
// waits for the first and then finds the boxes gone; no box is consumed
// twice and the weight is kept.
TEST_F(PalletServidor, TwoStationsTakingFromOnePalletOrOneGroupNeverConsumeABoxTwice) {
  // Three 10 kg loin boxes for the group cases. The pallet case uses pallet 1 from the demo rows.
  criaGrupo(93101, {10, 10, 10});
  const double vivoAntes = pesoVivo();
  struct Caso {
    const char* nome;
    QString primeira, segunda;
    db::Params pPrimeira, pSegunda;
  } casos[] = {
      {"one pallet", kIncluir, kIncluir, {{"pallet", 1}, {"tabela", 401}}, {{"pallet", 1}, {"tabela", 401}}},
      {"one group, one order", kReagrupaOP, kReagrupaOP,
       {{"ordem", 3011}, {"ids", "{93101,93102}"}, {"peso", 15.0}},
       {{"ordem", 3011}, {"ids", "{93102,93103}"}, {"peso", 12.0}}},
      {"one group, two orders (the boxes decide)", kReagrupaOP, kReagrupaOP,
       {{"ordem", 3012}, {"ids", "{93103}"}, {"peso", 4.0}},
       {{"ordem", 3011}, {"ids", "{93103}"}, {"peso", 6.0}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // A fresh connection per case, under another role, plays the second station. Its backend pid
    // lets su watch it wait.
    auto outra = tdb.user("supervisor");
    const int pidOutra = int(um(*outra, "SELECT pg_backend_pid()"));
    // The first station does its work and keeps the transaction open, so the boxes it took stay
    // locked.
    op->startTransaction();
    op->exec(c.primeira, c.pPrimeira);
    QString erro;
    // The second station runs on its own thread because its call blocks. Errors are caught into
    // erro instead of failing on that thread, and an open transaction is rolled back.
    std::thread segunda([&] {
      try {
        outra->startTransaction();
        outra->exec(c.segunda, c.pSegunda);
        outra->commit();
      } catch (const db::DbError& e) {
        erro = e.message();
        if (outra->inTransaction()) outra->rollback();
      } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what());
      }
    });
    // This expects su to see the second backend blocked before the first commits. Committing first
    // would not test the wait.
    EXPECT_TRUE(kavro::test::esperaTrava(*su, pidOutra)) << "the second station did not wait for the first";
    // Commit releases the locks. The second call then finds its boxes cancelled and must fail with
    // the already-read message.
    op->commit();
    segunda.join();
    EXPECT_TRUE(erro.startsWith(kJaLida)) << erro.toStdString();
  }
  // every box once: the pallet's two weighings, and the group's weight whole
  EXPECT_EQ(um(*su, "SELECT count(*) FROM kavro_pec.pesagem_desossa WHERE id_lote_entrada IN (9521, 9522)"), 2);
  // No box id may appear in more than one weighing across all three cases.
  EXPECT_EQ(um(*su, "SELECT count(*) FROM (SELECT id_lote_entrada FROM kavro_pec.pesagem_desossa"
                    " WHERE id_lote_entrada IS NOT NULL GROUP BY id_lote_entrada HAVING count(*) > 1) X"),
            0);
  // Each group case merges boxes into new boxes of the same total: 15 + 5 from 93101 and 93102,
  // and 4 + 6 from 93103.
  EXPECT_DOUBLE_EQ(pesoVivo(), vivoAntes);
  // the first of each group: 15 + 5 of two boxes, then 4 + 6 of the third
  EXPECT_EQ(um(*su, "SELECT count(*) FROM kavro_pcp.lote_entrada WHERE id_tabela_pcp = 301 AND cancelado = 0"
                    " AND sequencial_produto = 11 AND peso IN (15, 5, 4, 6)"),
            4);
}
