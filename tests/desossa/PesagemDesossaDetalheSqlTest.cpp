/*
 * Checks the SQL statements of kavro::sql::detalhe against a test database. Each statement arrives
 * as a QStringList of lines, is joined with newlines and runs through the "operador" connection
 * with named parameters. A superuser connection seeds extra production lines, tables, orders and
 * weighings under ids in their own ranges (9101, 9201 … 9601) and updates demo rows when a case
 * needs it. The first test runs every statement once on the demo plant; the rest check the
 * filtering, ordering and arithmetic of single statements. TotalSql adds a helper that binds all
 * parameters of the totals statement and expects exactly one row.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <algorithm>
#include <QDateTime>
#include <stdexcept>

#include "database/Connection.h"
#include "desossa/PesagemDesossaDetalheSql.h"
#include "support/TestDatabase.h"

using namespace kavro;
using kavro::test::TestDatabase;
namespace d = kavro::sql::detalhe;

namespace {

// Statements are lists of lines; they are joined with newlines into one text before running, and
// that text is also what the tests search (the ClausulaIN marker).
QString texto(const QStringList& linhas) { return linhas.join(u'\n'); }

// Today at midnight as a QDateTime; it is the default table date and the date of every seeded
// order.
QDateTime hoje() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }

class SessaoSql : public ::testing::Test {
 protected:
  void SetUp() override {
    KAVRO_REQUIRE_DB();
    // su seeds and updates rows; op is the "operador" connection every statement under test goes
    // through (via roda), so statements run with that user's rights.
    su = tdb.superuser();
    op = tdb.user("operador");
  }

  db::Result roda(const QStringList& sql, const db::Params& p = {}) { return op->exec(texto(sql), p); }

  // Collects one column of every row in result order, so comparing against a list also checks the
  // order of rows.
  QList<qlonglong> coluna(const db::Result& r, const QString& nome) {
    QList<qlonglong> v;
    for (int i = 0; i < r.rowCount(); ++i) v << r.value(i, nome).toLongLong();
    return v;
  }

  // A line of company 1 of its own, with one table of today.
  void linha(int id, int permiteSubstituicao = 0) {
    // Always company 1 and process type 'D'; permiteSubstituicao goes into
    // permitir_subst_mp_ent_prod, and the substitution totals test passes 1.
    su->exec("INSERT INTO kavro_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo,"
             " permitir_subst_mp_ent_prod) VALUES (:id, 1, 'LINHA TESTE', 'D', :s)",
             {{"id", id}, {"s", permiteSubstituicao}});
  }
  // origem is the table's kind as the tests use it ('P' programmed, 'T', 'I'); dia defaults to
  // today at midnight, and an earlier date leaves the table out of the day block.
  void tabela(int id, int linhaId, const QString& origem, QDateTime dia = hoje()) {
    su->exec("INSERT INTO kavro_pcp.tabela_pcp (id_tabela_pcp, id_linha_producao, descricao, data_programacao, origem)"
             " VALUES (:t, :l, 'TABELA TESTE', :d, :o)",
             {{"t", id}, {"l", linhaId}, {"d", dia}, {"o", origem}});
  }
  void ordem(int id, int tabelaId, int produto, double quantidade, const QString& unidade) {
    // Company 1 and procedencia 1 are fixed; produto is the product's sequential number, and the
    // order is dated today.
    su->exec("INSERT INTO kavro_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, codigo_empresa, id_procedencia,"
             " sequencial_produto, data, quantidade, codigo_unidade_medida) VALUES (:o, :t, 1, 1, :p, :d, :q, :u)",
             {{"o", id}, {"t", tabelaId}, {"p", produto}, {"d", hoje()}, {"q", quantidade}, {"u", unidade}});
  }
  // forma defaults to "B" and local to null; tests pass other entry forms and places to check how
  // the grid shows them.
  void pesa(int ordemId, int numero, double peso, const QString& forma = "B", QVariant local = QVariant()) {
    su->exec("INSERT INTO kavro_pec.pesagem_desossa (id_ordem_producao, numero, peso, forma_entrada, id_local_producao)"
             " VALUES (:o, :n, :p, :f, :l)",
             {{"o", ordemId}, {"n", numero}, {"p", peso}, {"f", forma}, {"l", local}});
  }

  // Owns the test database the two connections are opened on.
  TestDatabase tdb;
  std::unique_ptr<db::Connection> su, op;
};

// ------------------------------------------------------------------ smoke

struct Caso {
  // Shown through SCOPED_TRACE so a failure names its case.
  const char* nome;
  QStringList sql;
  db::Params params;
  // Whether at least one row is required; false for the update and for statements that may return
  // nothing on the demo plant.
  bool temLinhas;
};

// Builds three option sets for buscaProduto (stock version 2 reclassifying, yield with family,
// order's raw material only) and runs every statement once with ids present in the demo plant. A
// case passes when nothing throws and, where temLinhas is set, some row comes back.
TEST_F(SessaoSql, EveryStatementRunsOnTheDemoPlant) {
  d::OpcoesBuscaProduto v2;
  v2.versaoControleEstoque = 2;
  v2.reclassifica = 1;
  d::OpcoesBuscaProduto familia;
  familia.utilizaRendimento = 1;
  familia.temFamilia = true;
  familia.exigeMateriaPrimaOP = 1;
  familia.permiteSubstituicao = 1;
  d::OpcoesBuscaProduto soOrdem;
  soOrdem.exigeMateriaPrimaOP = 1;
  soOrdem.permiteSubstituicao = 1;
  soOrdem.reclassifica = 1;
  // Shared by the three buscaProduto cases, which differ only in their options.
  const db::Params busca{{"ID_TABELA_PCP", 101.0}, {"SEQUENCIAL_PRODUTO", 1.0}, {"ID_FAMILIA", 1.0}};

  const Caso casos[] = {
      {"ordemProducao", d::ordemProducao(),
       {{"ID_LINHA_PRODUCAO", 1.0}, {"DATA_DESOSSA", QDate::currentDate()}, {"TERMINAL", "DEMO"},
        {"CONTROLA_PRODUCAO_TERMINAL", 0}, {"ID_PROCESSO", 0}}, true},
      {"balancasEstacao", d::balancasEstacao(), {{"NOME_ESTACAO", "DEMO"}, {"CODIGO_EMPRESA", 1.0}}, true},
      {"portasBalancaEstacao", d::portasBalancaEstacao(), {{"NOME_ESTACAO", "DEMO"}, {"CODIGO_EMPRESA", 1.0}}, true},
      {"parametrosProducao", d::parametrosProducao(), {{"codigo_empresa", 1.0}}, true},
      {"funcionario", d::funcionario(), {{"USUARIO", "operador"}}, true},
      {"parametroNumeroEtiqueta", d::parametroNumeroEtiqueta(), {{"codigo_empresa", 1.0}}, true},
      {"parametrosVendas", d::parametrosVendas(), {{"codigo_empresa", 1.0}}, true},
      {"enderecamento", d::enderecamento(), {{"CODIGO_ALMOXARIFADO", 1.0}}, true},
      {"especie", d::especie(),
       {{"CODIGO_EMPRESA", 1.0}, {"USUARIO", "operador"}, {"FAMILIA", 1.0}, {"ORIGEM", "P"}}, true},
      {"tipificacao", d::tipificacao(), {}, true},
      {"qualidade", d::qualidade(), {}, true},
      {"principal", d::principal(), {{"ID_ORDEM_PRODUCAO", 1011.0}, {"ID_LOCAL_PRODUCAO", 0}}, true},
      {"total", d::total(),
       {{"ID_TABELA_PCP", 101.0}, {"CODIGO_PRODUTO", "1001"}, {"CODIGO_PRODUTO_PRINCIPAL", "1001"},
        {"TIPO_LINHA", "P"}, {"DATA_PRODUCAO", QDate::currentDate()}, {"PESO_BRUTO", 4.5}}, true},
      {"pesoMedioOrdem", d::pesoMedioOrdem(), {{"ID_ORDEM_PRODUCAO", 1011.0}}, true},
      {"numeroPesagem", d::numeroPesagem(), {{"ID_ORDEM_PRODUCAO", 1011.0}}, true},
      {"atualizaOrdemProducao", d::atualizaOrdemProducao(), {{"ID_ORDEM_PRODUCAO", 1011.0}}, false},
      {"pesoBruto", d::pesoBruto(), {{"CODIGO_PRODUTO", 1001.0}}, true},
      {"descricaoProduto", d::descricaoProduto(), {{"CODIGO_PRODUTO", "1001"}}, true},
      {"habilitadoUe", d::habilitadoUe(), {{"codigo_empresa", 2.0}}, true},
      {"parametroCodigoBarras", d::parametroCodigoBarras(), {{"campo_chave", 30}, {"coluna_relacionada", ""}}, true},
      {"parametroProducao", d::parametroProducao("TARA_CARRETILHA"), {{"CODIGO_EMPRESA", 1.0}}, true},
      {"loteFamilia", d::loteFamilia(), {{"codigo_empresa", 1.0}, {"numero_lote", "1001"}, {"id_familia", 1.0}}, true},
      {"lotePorNumero", d::lotePorNumero(), {{"NUMERO_LOTE", "1002"}, {"codigo_empresa", 1.0}}, true},
      {"pesquisaLote", d::pesquisaLote(true),
       {{"codigo_empresa", 1.0}, {"USUARIO", "operador"}, {"ID_ESPECIE", 1.0}, {"ID_FAMILIA", 1.0}}, true},
      {"buscaProduto v2", d::buscaProduto(v2, false), busca, true},
      {"buscaProduto familia", d::buscaProduto(familia, true), busca, true},
      {"buscaProduto ordem", d::buscaProduto(soOrdem, false), busca, true},
      {"formaEntradaOP", d::formaEntradaOP(), {{"ID_TABELA_PCP", 101.0}, {"CODIGO_PRODUTO", 1001.0}}, true},
      {"ultimoPeso", d::ultimoPeso(), {{"ID_ORDEM_PRODUCAO", 1011.0}, {"ID_LOCAL_PRODUCAO", 0}}, true},
      {"verificaEtqGancheira", d::verificaEtqGancheira(), {{"NUMERO_CAIXA", "000103001"}}, true},
      {"etiquetasGancheira", d::etiquetasGancheira(), {{"ID_GANCHEIRA", 1.0}}, true},
      {"loteEntrada", d::loteEntrada(), {{"ID_LOTE_ENTRADA", 1.0}}, true},
      {"verificaDestino", d::verificaDestino(), {{"id_ordem_producao", 1011.0}}, true},
      {"etiquetasMaterial", d::etiquetasMaterial(), {{"id_ordem_producao", 1011.0}}, true},
      {"grf", d::grf(), {}, false},
      {"taraFixa", d::taraFixa(), {{"CODIGO_EMPRESA", 1.0}}, true},
      {"taraGancheiraProduto", d::taraGancheiraProduto(), {{"codigo_produto", "1001"}}, true},
      {"recipienteProduto", d::recipienteProduto(), {{"codigo_produto", "3001"}}, true},
      {"recipienteIndustrial", d::recipienteIndustrial(), {}, true},
      {"ultimoRecipienteDia", d::ultimoRecipienteDia(), {{"id_linha_producao", 8.0}, {"codigo_produto", "3001"}}, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    db::Result r;
    // ASSERT ends the loop at the first statement that throws and prints its full text.
    ASSERT_NO_THROW(r = roda(c.sql, c.params)) << texto(c.sql).toStdString();
    if (c.temLinhas) EXPECT_GT(r.rowCount(), 0);
  }
}

TEST_F(SessaoSql, ADemoSessionOpensWithAScaleAndItsLists) {
  const db::Result b = roda(d::balancasEstacao(), {{"NOME_ESTACAO", "DEMO"}, {"CODIGO_EMPRESA", 1.0}});
  ASSERT_GT(b.rowCount(), 0);
  // The station's default scale comes back as the first row.
  EXPECT_EQ(b.value(0, "PADRAO").toInt(), 1);
  // Upper case and a trailing blank still find exactly one employee, so the user lookup ignores
  // case and surrounding blanks.
  const db::Result f = roda(d::funcionario(), {{"USUARIO", "OPERADOR "}});
  ASSERT_EQ(f.rowCount(), 1);
  EXPECT_EQ(f.value(0, "PERMITE_PESAGEM_DESOSSA_MANUAL").toInt(), 1);
  const db::Result e = roda(d::funcionario(), {{"USUARIO", "encarregado"}});
  ASSERT_EQ(e.rowCount(), 1);
  EXPECT_EQ(e.value(0, "PESAGEM_DESOSSA_MANUAL").toInt(), 0);
  // a name that would match others as a pattern names nobody
  EXPECT_EQ(roda(d::funcionario(), {{"USUARIO", "%"}}).rowCount(), 0);
  // "_" is matched literally too, like "%" above.
  EXPECT_EQ(roda(d::funcionario(), {{"USUARIO", "operado_"}}).rowCount(), 0);

  const db::Result r = roda(d::recipienteIndustrial());
  // The demo plant has three industrial recipients; the first is code 1, a 12 kg stainless
  // trolley.
  ASSERT_EQ(r.rowCount(), 3);
  EXPECT_EQ(r.value(0, "CODIGO").toInt(), 1);
  EXPECT_EQ(r.value(0, "DESCRICAO").toString(), "CARRINHO INOX");
  EXPECT_DOUBLE_EQ(r.value(0, "PESO").toDouble(), 12.0);
  const db::Result n = roda(d::parametroNumeroEtiqueta(), {{"codigo_empresa", 1.0}});
  ASSERT_EQ(n.rowCount(), 1);
  // Label numbering parameters of company 1: a six-digit box number format, company printed, and
  // its SIF.
  EXPECT_EQ(n.value(0, "FORMATO_NUMERO_CAIXA").toString(), "000000");
  EXPECT_EQ(n.value(0, "IMPRIME_EMPRESA").toInt(), 1);
  EXPECT_EQ(n.value(0, "SIF").toString(), "1234");
  const db::Result end = roda(d::enderecamento(), {{"CODIGO_ALMOXARIFADO", 1.0}});
  ASSERT_GT(end.rowCount(), 1);
  // More than one addressing row for storeroom 1; the first one's BUSCA is "A00".
  EXPECT_EQ(end.value(0, "BUSCA").toString(), "A00");
}

// ------------------------------------------------------------------ orders

TEST_F(SessaoSql, OrdersAreOnlyThoseOfStartedTablesWithAnActiveHistory) {
  // Each case is a line and the order ids expected in exactly that order.
  struct {
    double linha;
    QList<qlonglong> esperadas;
  } casos[] = {
      {6, {6011, 6012}},  // 601 active; 602 programmed, 603 deactivated, 604 finished
      {7, {7011}},        // 701 entry only open ('E'); 702 deactivated ('D')
      {4, {4011}},        // hanging rail: only the reprocessing table
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.linha);
    // DATA_DESOSSA goes in as a QDateTime at midnight here and as a QDate elsewhere; both are
    // accepted.
    const db::Result r = roda(d::ordemProducao(), {{"ID_LINHA_PRODUCAO", c.linha}, {"DATA_DESOSSA", hoje()},
                                                   {"TERMINAL", "DEMO"}, {"CONTROLA_PRODUCAO_TERMINAL", 0},
                                                   {"ID_PROCESSO", 0}});
    EXPECT_EQ(coluna(r, "ID_ORDEM_PRODUCAO"), c.esperadas);
  }
}

TEST_F(SessaoSql, TerminalControlKeepsTheStationsOwnOrders) {
  auto ids = [&](int controla, const QString& terminal) {
    return coluna(roda(d::ordemProducao(), {{"ID_LINHA_PRODUCAO", 11.0}, {"DATA_DESOSSA", QDate::currentDate()},
                                            {"TERMINAL", terminal}, {"CONTROLA_PRODUCAO_TERMINAL", controla},
                                            {"ID_PROCESSO", 0}}),
                  "ID_ORDEM_PRODUCAO");
  };
  // With control off every order of the line comes back, whatever the terminal.
  EXPECT_EQ(ids(0, "DEMO"), (QList<qlonglong>{11011, 11012, 11013, 11014}));
  // With control on each terminal sees a subset: "demo" (lower case) loses 11012, another terminal
  // gets only 11012 and 11014, and 11014 shows for both.
  EXPECT_EQ(ids(1, "demo"), (QList<qlonglong>{11011, 11013, 11014}));
  EXPECT_EQ(ids(1, "BALANCA-FILIAL-2"), (QList<qlonglong>{11012, 11014}));
}

TEST_F(SessaoSql, OrderDescriptionNamesTableAndProductAndProcessFilters) {
  const db::Result r = roda(d::ordemProducao(), {{"ID_LINHA_PRODUCAO", 2.0}, {"DATA_DESOSSA", hoje()},
                                                 {"TERMINAL", "DEMO"}, {"CONTROLA_PRODUCAO_TERMINAL", 0},
                                                 {"ID_PROCESSO", 2.0}});
  ASSERT_EQ(r.rowCount(), 1);
  EXPECT_EQ(r.value(0, "ID_ORDEM_PRODUCAO").toLongLong(), 2012);
  // DESCRICAO_OP is built as "OP: <number> - <table description> Produto: <code> - <product
  // description>".
  EXPECT_EQ(r.value(0, "DESCRICAO_OP").toString(), "OP: 201 - DESOSSA POR ETAPAS Produto: 1002 - PICANHA");
  EXPECT_EQ(r.value(0, "CODIGO_PRODUTO").toString(), "1002");
}

// ------------------------------------------------------------------ scales

TEST_F(SessaoSql, ScaleItemsAndPortsAgreeOnThePortPosition) {
  // another item on the default's serial port and one without any port
  su->exec("INSERT INTO kavro_pcp.parametro_balanca_item (id_parametro_balanca, id_balanca, descricao_balanca, padrao,"
           " comunicacao, porta) VALUES (1, 1, 'BALANÇA 3', 0, 'S', '/dev/ttyUSB0'), (1, 2, 'BALANÇA 4', 0, 'S', NULL)");
  // Lower-case station name; items and ports get the same parameters, so their INDICE values can
  // be matched up.
  const db::Params p{{"NOME_ESTACAO", "demo"}, {"CODIGO_EMPRESA", 1.0}};
  const db::Result itens = roda(d::balancasEstacao(), p);
  const db::Result portas = roda(d::portasBalancaEstacao(), p);
  // Two demo items plus the two inserted give four items, but only three ports: the new serial
  // item shares /dev/ttyUSB0 and the portless item adds the null port.
  ASSERT_EQ(itens.rowCount(), 4);
  EXPECT_EQ(itens.value(0, "ID_PARAMETRO_BALANCA_ITEM").toLongLong(), 1);  // the default first
  ASSERT_EQ(portas.rowCount(), 3);
  // A port's INDICE is its 0-based row position.
  for (int i = 0; i < portas.rowCount(); ++i) EXPECT_EQ(portas.value(i, "INDICE").toInt(), i);
  // Every item's INDICE points at the port row holding the same PORTA, the null one included.
  for (int i = 0; i < itens.rowCount(); ++i) {
    const QVariant porta = itens.value(i, "PORTA");
    const int indice = itens.value(i, "INDICE").toInt();
    ASSERT_LT(indice, portas.rowCount());
    EXPECT_EQ(portas.value(indice, "PORTA"), porta) << "item " << itens.value(i, "ID_PARAMETRO_BALANCA_ITEM").toInt();
  }
  // the TCP item is named by address and port; a shared port stands for its smallest item
  QStringList nomes;
  for (int i = 0; i < portas.rowCount(); ++i) nomes << portas.value(i, "PORTA").toString();
  EXPECT_TRUE(nomes.contains("127.0.0.1:4001"));
  const int serial = nomes.indexOf("/dev/ttyUSB0");
  ASSERT_GE(serial, 0);
  // The shared serial port row carries item id 1, the smaller of the two items on it.
  EXPECT_EQ(portas.value(serial, "ID_PARAMETRO_BALANCA_ITEM").toLongLong(), 1);
  EXPECT_TRUE(portas.value(portas.rowCount() - 1, "PORTA").isNull());  // "no port" sorts last
}

// ------------------------------------------------------------------ grid

TEST_F(SessaoSql, GridShowsEntryModesAsTextAndKeepsTheProductionPlace) {
  // One order with four weighings, one per entry form code "B", "M", "L", "A", at places 1, 2,
  // none and 1.
  linha(9101);
  tabela(91011, 9101, "P");
  ordem(910111, 91011, 1, 100, "KG");
  pesa(910111, 1, 10, "B", 1);
  pesa(910111, 2, 11, "M", 2);
  pesa(910111, 3, 12, "L");
  pesa(910111, 4, 13, "A", 1);

  const db::Result todos = roda(d::principal(), {{"ID_ORDEM_PRODUCAO", 910111.0}, {"ID_LOCAL_PRODUCAO", 0}});
  ASSERT_EQ(todos.rowCount(), 4);
  QStringList formas;
  for (int i = 0; i < 4; ++i) formas << todos.value(i, "FORMA_ENTRADA").toString();
  EXPECT_EQ(formas, (QStringList{"Leitor/Bal", "Leitor", "Manual", "Balança"}));  // newest number first

  // Place 1 keeps weighings 4 and 1 only, still newest number first.
  EXPECT_EQ(coluna(roda(d::principal(), {{"ID_ORDEM_PRODUCAO", 910111.0}, {"ID_LOCAL_PRODUCAO", 1}}), "NUMERO"),
            (QList<qlonglong>{4, 1}));
  // At place 2 the last weighing is number 2, although number 4 is newer on the order.
  const db::Result ultimo = roda(d::ultimoPeso(), {{"ID_ORDEM_PRODUCAO", 910111.0}, {"ID_LOCAL_PRODUCAO", 2}});
  ASSERT_EQ(ultimo.rowCount(), 1);
  EXPECT_EQ(ultimo.value(0, "NUMERO").toInt(), 2);
  // numeroPesagem gives the highest weighing number of the order, 4 here.
  EXPECT_EQ(roda(d::numeroPesagem(), {{"ID_ORDEM_PRODUCAO", 910111.0}}).value(0, "NUMERO").toInt(), 4);
  // For an order without weighings NUMERO reads null.
  EXPECT_TRUE(roda(d::numeroPesagem(), {{"ID_ORDEM_PRODUCAO", 999999.0}}).value(0, "NUMERO").isNull());
}

// ------------------------------------------------------------------ totals

class TotalSql : public SessaoSql {
 protected:
  // Binds every parameter of d::total and requires exactly one row; pesoBruto is the piece weight
  // used to turn weights into quantities.
  db::Result total(int tabela, const QString& produto, const QString& principal, const QString& tipo, double pesoBruto) {
    const db::Result r = roda(d::total(), {{"ID_TABELA_PCP", tabela}, {"CODIGO_PRODUTO", produto},
                                           {"CODIGO_PRODUTO_PRINCIPAL", principal}, {"TIPO_LINHA", tipo},
                                           {"DATA_PRODUCAO", QDate::currentDate()}, {"PESO_BRUTO", pesoBruto}});
    EXPECT_EQ(r.rowCount(), 1);
    return r;
  }
  // Reads column c of the first row as a double.
  double v(const db::Result& r, const char* c) { return r.value(0, c).toDouble(); }
};

TEST_F(TotalSql, KilogramAndUnitOrdersOfOneTable) {
  linha(9201);
  tabela(92011, 9201, "P");
  ordem(920111, 92011, 1, 100, "KG");  // product 1001
  ordem(920112, 92011, 2, 10, "un");   // product 1002, unit in lower case
  pesa(920111, 1, 10.5);
  pesa(920111, 2, 12.25);
  pesa(920112, 1, 2.0);

  // Piece weight 3 kg for product 1001.
  const db::Result kg = total(92011, "1001", "1001", "P", 3);
  // Two weighings: 10.5 + 12.25 = 22.75.
  EXPECT_DOUBLE_EQ(v(kg, "QTDE_REGISTRADA_PRODUTO"), 2);
  EXPECT_DOUBLE_EQ(v(kg, "PESO_REGISTRADO_PRODUTO"), 22.75);
  EXPECT_DOUBLE_EQ(v(kg, "PESO_A_PRODUZIR_PRODUTO"), 100);
  EXPECT_DOUBLE_EQ(v(kg, "QTDE_A_PRODUZIR_PRODUTO"), 33.333);  // 100 / 3, three decimals
  // 33.333 − 2 pieces already weighed = 31.333.
  EXPECT_DOUBLE_EQ(v(kg, "QTDE_RESTANTE_PRODUTO"), 31.333);
  // 100 − 22.75 = 77.25, and RESTANTES matches it for a kilogram order.
  EXPECT_DOUBLE_EQ(v(kg, "PESO_RESTANTE_PRODUTO"), 77.25);
  EXPECT_DOUBLE_EQ(v(kg, "RESTANTES"), 77.25);
  EXPECT_EQ(kg.value(0, "UNIDADE_REGISTRADA_PRODUTO").toString(), "KG");

  const db::Result un = total(92011, "1002", "1002", "P", 3);
  EXPECT_DOUBLE_EQ(v(un, "PESO_A_PRODUZIR_PRODUTO"), 30);  // 10 pieces of 3 kg
  EXPECT_DOUBLE_EQ(v(un, "QTDE_A_PRODUZIR_PRODUTO"), 10);
  // The unit stored as "un" comes back in upper case.
  EXPECT_EQ(un.value(0, "UNIDADE_REGISTRADA_PRODUTO").toString(), "UN");

  // the order block adds both orders
  EXPECT_DOUBLE_EQ(v(un, "QTDE_REGISTRADA_OP"), 3);
  // 22.75 + 2.0 = 24.75 over both orders.
  EXPECT_DOUBLE_EQ(v(un, "PESO_REGISTRADO_OP"), 24.75);
  // 100 kg plus 10 pieces × 3 kg = 130.
  EXPECT_DOUBLE_EQ(v(un, "PESO_A_PRODUZIR_OP"), 130);
  // 130 / 3 = 43.333, three decimals as for the product.
  EXPECT_DOUBLE_EQ(v(un, "QTDE_A_PRODUZIR_OP"), 43.333);
  // The order and day blocks show their unit as "PC" even though one order is in kilograms.
  EXPECT_EQ(un.value(0, "UNIDADE_REGISTRADA_OP").toString(), "PC");
  EXPECT_EQ(un.value(0, "UNIDADE_REGISTRADA_DIA").toString(), "PC");

  // the day rounds its pieces up: 43.333 + .499 rounds to 44, not 43
  EXPECT_DOUBLE_EQ(v(un, "QTDE_A_PRODUZIR_DIA"), 44);
  // 44 − 3 pieces weighed = 41.
  EXPECT_DOUBLE_EQ(v(un, "QTDE_RESTANTE_DIA"), 41);
  EXPECT_DOUBLE_EQ(v(un, "PESO_A_PRODUZIR_DIA"), 130);
}

TEST_F(TotalSql, DayBlockTakesTheLinesProgrammedTablesOfTheDayOnly) {
  linha(9301);
  linha(9302);
  tabela(93011, 9301, "P");
  tabela(93012, 9301, "P");                               // another table of the day
  tabela(93013, 9301, "P", hoje().addDays(-1));           // yesterday
  tabela(93014, 9301, "T");                               // not programmed deboning
  tabela(93021, 9302, "P");                               // another line
  ordem(930111, 93011, 1, 10, "KG");
  ordem(930121, 93012, 1, 20, "KG");
  ordem(930131, 93013, 1, 40, "KG");
  ordem(930141, 93014, 1, 80, "KG");
  ordem(930211, 93021, 1, 160, "KG");
  const db::Result r = total(93011, "1001", "1001", "P", 1);
  EXPECT_DOUBLE_EQ(v(r, "PESO_A_PRODUZIR_DIA"), 30);
  // The order block keeps to the asked table, 93011, so only its 10.
  EXPECT_DOUBLE_EQ(v(r, "PESO_A_PRODUZIR_OP"), 10);
  // an industrialised entry shows no day
  EXPECT_DOUBLE_EQ(v(total(93011, "1001", "1001", "I", 1), "PESO_A_PRODUZIR_DIA"), 0);
}

// An 'I' table with a 50-unit order and one weighing of 0.12.
TEST_F(TotalSql, IndustrialisedTableCountsItsProductQuantityAsWeight) {
  linha(9401);
  tabela(94011, 9401, "I");
  ordem(940111, 94011, 16, 50, "UN");
  pesa(940111, 1, 0.12);
  const db::Result r = total(94011, "4001", "4001", "I", 0.12);
  // The order's 50 units come out as weight to produce; the quantity is 0.
  EXPECT_DOUBLE_EQ(v(r, "PESO_A_PRODUZIR_PRODUTO"), 50);
  EXPECT_DOUBLE_EQ(v(r, "QTDE_A_PRODUZIR_PRODUTO"), 0);
  // 50 − 0.12 weighed = 49.88.
  EXPECT_DOUBLE_EQ(v(r, "RESTANTES"), 49.88);
  // left out of the order block
  EXPECT_DOUBLE_EQ(v(r, "PESO_A_PRODUZIR_OP"), 0);
  EXPECT_DOUBLE_EQ(v(r, "QTDE_REGISTRADA_OP"), 0);
}

// Line created with substitution allowed; the order is product 3, 200 kg, and the totals are asked
// for code 1004 with 1003 as main product.
TEST_F(TotalSql, SubstitutionLinesCountTheOrdersProduct) {
  linha(9501, 1);
  tabela(95011, 9501, "P");
  ordem(950111, 95011, 3, 200, "KG");  // ALCATRA, weighed as FRALDINHA
  pesa(950111, 1, 20);
  const db::Result r = total(95011, "1004", "1003", "P", 4);
  // The order's 200 kg and its 20 kg weighing are counted for the product asked.
  EXPECT_DOUBLE_EQ(v(r, "PESO_A_PRODUZIR_PRODUTO"), 200);
  EXPECT_DOUBLE_EQ(v(r, "PESO_REGISTRADO_PRODUTO"), 20);
  // 200 kg / 4 kg piece weight = 50.
  EXPECT_DOUBLE_EQ(v(r, "QTDE_A_PRODUZIR_PRODUTO"), 50);
}

TEST_F(TotalSql, OneRowOfZerosWithoutOrdersAndAZeroPieceWeightCountsAsOne) {
  // A table with no orders and empty codes still yields the one row the helper requires, filled
  // with zeros.
  const db::Result r = total(999999, "", "", "", 0);
  for (const char* c : {"QTDE_REGISTRADA_OP", "PESO_A_PRODUZIR_PRODUTO", "QTDE_A_PRODUZIR_DIA", "RESTANTES"})
    EXPECT_DOUBLE_EQ(v(r, c), 0) << c;
  linha(9601);
  tabela(96011, 9601, "P");
  ordem(960111, 96011, 1, 7, "KG");
  // Piece weight 0 acts as 1: a 7 kg order gives 7 pieces instead of a division by zero.
  EXPECT_DOUBLE_EQ(v(total(96011, "1001", "1001", "P", 0), "QTDE_A_PRODUZIR_PRODUTO"), 7);
}

// ------------------------------------------------------------------ piece weight

TEST_F(SessaoSql, PieceWeightOfTracedBoxesElseTheProductsReferenceWeight) {
  // Returns the first row's PESO, or the text "sem linha" when there is no row, so "no row" stays
  // apart from a null weight.
  auto primeiro = [&](double ordemId) {
    const db::Result r = roda(d::pesoMedioOrdem(), {{"ID_ORDEM_PRODUCAO", ordemId}});
    return r.rowCount() ? r.value(0, "PESO") : QVariant(QStringLiteral("sem linha"));
  };
  EXPECT_DOUBLE_EQ(primeiro(1012).toDouble(), 1.25);  // boxes 1.4 and 1.1 of traced item 900
  EXPECT_DOUBLE_EQ(primeiro(1011).toDouble(), 4.5);   // untraced: CONTRAFILE's reference weight
  // traced to an item without boxes: nothing the caller could take for a weight
  su->exec("UPDATE kavro_pcp.ordem_producao SET id_recepcao_item_rastreado = 901 WHERE id_ordem_producao = 1031");
  EXPECT_EQ(primeiro(1031).toString(), "sem linha");
}

// ------------------------------------------------------------------ products

TEST_F(SessaoSql, PermittedProductsFollowStockVersionYieldAndRawMaterialRules) {
  // The six option values follow the struct's order, which the named cases show as stock version,
  // reclassify, yield, family, order's raw material, substitution.
  struct {
    const char* nome;
    d::OpcoesBuscaProduto o;
    double sequencial;
    QList<qlonglong> esperados;  // empty: no restriction (no statement)
  } casos[] = {
      {"v2: raw materials of the table", {2, 0, 0, false, 0, 0}, 1, {1, 2, 3}},
      {"v2 reclassifying: and the product composed of one of them", {2, 1, 0, false, 0, 0}, 1, {1, 2, 3, 6}},
      {"yield with family", {1, 0, 1, true, 0, 0}, 1, {1, 2, 3, 18}},
      {"yield with family, raw material of the order", {1, 0, 1, true, 1, 0}, 1, {1}},
      {"yield with family, raw material of the order, substitute", {1, 0, 1, true, 1, 1}, 3, {3, 4}},
      {"raw material of the order", {1, 0, 0, false, 1, 0}, 3, {3}},
      {"raw material of the order, substitute outside the family", {1, 0, 0, false, 1, 1}, 3, {3}},
      {"raw material of the order, reclassifying", {1, 1, 0, false, 1, 0}, 3, {3, 6}},
      {"no rule", {1, 1, 0, false, 0, 1}, 1, {}},
      {"yield without family", {1, 0, 1, false, 0, 0}, 1, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // false asks for the plain form; the search form (true) is checked at the end.
    const QStringList sql = d::buscaProduto(c.o, false);
    // An empty expectation means the options impose no restriction, so the builder must return no
    // statement at all.
    if (c.esperados.isEmpty()) {
      EXPECT_TRUE(sql.isEmpty());
      continue;
    }
    ASSERT_FALSE(sql.isEmpty());
    // A restricting statement wraps an inner query: it opens with SELECT DISTINCT and closes with
    // ") TMP".
    EXPECT_TRUE(sql.first().startsWith("SELECT DISTINCT"));
    EXPECT_EQ(sql.last(), ") TMP");
    db::Result r = roda(sql, {{"ID_TABELA_PCP", 101.0}, {"SEQUENCIAL_PRODUTO", c.sequencial}, {"ID_FAMILIA", 1.0}});
    QList<qlonglong> ids = coluna(r, "SEQUENCIAL_PRODUTO");
    // Sorted so that only the set of products is compared, not their order.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, c.esperados);
  }
  // the substitute joins when the family holds it
  su->exec("INSERT INTO kavro_pcp.familia_materia_prima (id_familia, codigo_material) VALUES (1, 'M1004')");
  // With M1004 now in family 1, the substitute product 4 joins order product 3, where the same
  // options gave only {3} above.
  db::Result r = roda(d::buscaProduto({1, 0, 0, false, 1, 1}, false),
                      {{"ID_TABELA_PCP", 101.0}, {"SEQUENCIAL_PRODUTO", 3.0}, {"ID_FAMILIA", 1.0}});
  QList<qlonglong> ids = coluna(r, "SEQUENCIAL_PRODUTO");
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (QList<qlonglong>{3, 4}));

  const db::Result pesquisa = roda(d::buscaProduto({2, 0, 0, false, 0, 0}, true),
                                   {{"ID_TABELA_PCP", 101.0}, {"SEQUENCIAL_PRODUTO", 1.0}, {"ID_FAMILIA", 1.0}});
  // The search form shows exactly two columns, "Código" and "Descrição", over the same three
  // products.
  ASSERT_EQ(pesquisa.columnCount(), 2);
  EXPECT_EQ(pesquisa.columnName(0), "Código");
  EXPECT_EQ(pesquisa.columnName(1), "Descrição");
  EXPECT_EQ(pesquisa.rowCount(), 3);
}

TEST_F(SessaoSql, ProductCodesBoundAsNumberOrTextAndNonsenseFindsNothing) {
  // The code as a double, as text, or with a leading zero and blanks all find product 1001,
  // CONTRAFILE.
  for (const QVariant& codigo : {QVariant(1001.0), QVariant("1001"), QVariant(" 01001 ")}) {
    const db::Result r = roda(d::descricaoProduto(), {{"CODIGO_PRODUTO", codigo}});
    ASSERT_EQ(r.rowCount(), 1) << codigo.toString().toStdString();
    EXPECT_EQ(r.value(0, "DESCRICAO").toString(), "CONTRAFILE");
  }
  // Empty, non-digit, semicolon-suffixed and null codes return zero rows instead of throwing.
  for (const QVariant& codigo : {QVariant(""), QVariant("10a1"), QVariant("1001;"), QVariant()})
    EXPECT_EQ(roda(d::pesoBruto(), {{"CODIGO_PRODUTO", codigo}}).rowCount(), 0) << codigo.toString().toStdString();
}

TEST_F(SessaoSql, ProductionParameterTakesOnlyTheTareColumns) {
  // Tare column names pass in any case and with outer blanks, and give a positive value for
  // company 1.
  for (const char* bom : {"TARA_CARRETILHA", "tara_gancheira", " Tara_Carretilha "}) {
    SCOPED_TRACE(bom);
    const db::Result r = roda(d::parametroProducao(bom), {{"CODIGO_EMPRESA", 1.0}});
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_GT(r.value(0, 0).toDouble(), 0);
  }
  // Anything else, even empty, another column, a list, trailing SQL or a quoted name, makes the
  // builder throw std::invalid_argument before any statement runs.
  for (const char* ruim : {"", "codigo_empresa", "tara_fixa_desossa", "tara_carretilha, senha",
                           "TARA_CARRETILHA FROM kavro.senha_papel --", "\"tara_carretilha\""})
    EXPECT_THROW(d::parametroProducao(ruim), std::invalid_argument) << ruim;
}

// ------------------------------------------------------------------ lots and species

TEST_F(SessaoSql, SpeciesAndLotSearchFollowTheUsersLots) {
  // Species ids offered for a user, family and origin in company 1.
  auto especies = [&](const QString& usuario, QVariant familia, const QString& origem) {
    return coluna(roda(d::especie(), {{"CODIGO_EMPRESA", 1.0}, {"USUARIO", usuario}, {"FAMILIA", familia},
                                      {"ORIGEM", origem}}),
                  "ID_ESPECIE_GADO");
  };
  // Family 0 with empty origin imposes nothing: species 1, 2 and 3.
  EXPECT_EQ(especies("operador", 0, ""), (QList<qlonglong>{1, 2, 3}));
  EXPECT_EQ(especies("operador", 5.0, "P"), (QList<qlonglong>{2}));      // pork family: the pork lot
  EXPECT_EQ(especies("OPERADOR", 2.0, "P"), (QList<qlonglong>{1, 3}));   // lot 1002
  // Origin 'T' with family 1 narrows to species 1 through the reprocessing lot.
  EXPECT_EQ(especies("operador", 1.0, "T"), (QList<qlonglong>{1}));      // the reprocessing lot only
  EXPECT_EQ(especies("encarregado", QVariant(), ""), (QList<qlonglong>{1}));
  EXPECT_EQ(especies("encarregado", "", QString()), (QList<qlonglong>{1}));  // an entry without family, as text

  // Wraps the lot search in an outer SELECT ordered by its first column, so the rows come back in
  // a fixed order; that first column must be kChavePesquisaLote.
  auto lotes = [&](bool porFamilia, const QString& usuario, double especie, double familia) {
    const QStringList sql = d::pesquisaLote(porFamilia);
    const db::Result r = roda({"SELECT * FROM (" + texto(sql) + ") X ORDER BY 1"},
                              {{"codigo_empresa", 1.0}, {"USUARIO", usuario}, {"ID_ESPECIE", especie},
                               {"ID_FAMILIA", familia}});
    EXPECT_EQ(r.columnName(0), d::kChavePesquisaLote);
    return coluna(r, d::kChavePesquisaLote);
  };
  // Without family, operador sees lots 1001, 1002 and 4001 of species 1.
  EXPECT_EQ(lotes(false, "operador", 1, 0), (QList<qlonglong>{1001, 1002, 4001}));
  // With family 2 only lot 1002 is left.
  EXPECT_EQ(lotes(true, "operador", 1, 2), (QList<qlonglong>{1002}));
  // encarregado sees only lot 1001.
  EXPECT_EQ(lotes(false, "encarregado", 1, 0), (QList<qlonglong>{1001}));

  // Lot 1001 is not in family 2, 1002 is.
  EXPECT_EQ(roda(d::loteFamilia(), {{"codigo_empresa", 1.0}, {"numero_lote", "1001"}, {"id_familia", 2.0}}).rowCount(), 0);
  EXPECT_EQ(roda(d::loteFamilia(), {{"codigo_empresa", 1.0}, {"numero_lote", "1002"}, {"id_familia", 2.0}}).rowCount(), 1);
  // A non-numeric lot number finds nothing.
  EXPECT_EQ(roda(d::lotePorNumero(), {{"NUMERO_LOTE", "abc"}, {"codigo_empresa", 1.0}}).rowCount(), 0);
  // The same number in company 2 is another lot, with its own description.
  EXPECT_EQ(roda(d::lotePorNumero(), {{"NUMERO_LOTE", "1001"}, {"codigo_empresa", 2.0}})
                .value(0, "DESCRICAO").toString(), "LOTE FILIAL SUL");
}

// ------------------------------------------------------------------ barcode layouts

TEST_F(SessaoSql, BarcodeLayoutByCodeLengthAndField) {
  // Layout 30's box number field starts at position 1 and has 6 digits.
  const db::Result caixa = roda(d::parametroCodigoBarras(), {{"campo_chave", 30}, {"coluna_relacionada", "numero_caixa"}});
  ASSERT_EQ(caixa.rowCount(), 1);
  EXPECT_EQ(caixa.value(0, "POSICAO").toInt(), 1);
  EXPECT_EQ(caixa.value(0, "QTD_DIGITOS").toInt(), 6);
  // A null related column returns all 5 fields of layout 30; the smoke test gets rows from an
  // empty one too.
  EXPECT_EQ(roda(d::parametroCodigoBarras(), {{"campo_chave", 30}, {"coluna_relacionada", QVariant()}}).rowCount(), 5);
  // Layout 31 has no fields.
  EXPECT_EQ(roda(d::parametroCodigoBarras(), {{"campo_chave", 31}, {"coluna_relacionada", ""}}).rowCount(), 0);
}

// ------------------------------------------------------------------ tares

TEST_F(SessaoSql, TodaysLastRecipientOfTheLineAndProduct) {
  auto ultimo = [&]() {
    const db::Result r = roda(d::ultimoRecipienteDia(), {{"id_linha_producao", 8.0}, {"codigo_produto", "3001"}});
    return r.rowCount() ? r.value(0, "ID_RECIPIENTE_INDUSTRIAL").toLongLong() : -1;
  };
  // the demo's plastic box, moved to now so the test does not depend on when the template was made
  su->exec("UPDATE kavro_pec.pesagem_desossa SET data_movimento = localtimestamp(0)"
           " WHERE id_ordem_producao = 8011 AND id_recipiente_industrial = 2");
  EXPECT_EQ(ultimo(), 2);
  // yesterday's weighing comes later in the sequence but is not today's
  su->exec("INSERT INTO kavro_pec.pesagem_desossa (id_ordem_producao, numero, peso, sequencial_produto, data_movimento,"
           " id_recipiente_industrial, qtde_vara) VALUES (8011, 10, 5, 13, localtimestamp(0) - interval '1 day', 3, 1)");
  // another line's weighing of the same product today
  su->exec("INSERT INTO kavro_pec.pesagem_desossa (id_ordem_producao, numero, peso, sequencial_produto,"
           " id_recipiente_industrial, qtde_vara) VALUES (1011, 10, 5, 13, 3, 1)");
  EXPECT_EQ(ultimo(), 2);
  su->exec("INSERT INTO kavro_pec.pesagem_desossa (id_ordem_producao, numero, peso, sequencial_produto, data_movimento,"
           " id_recipiente_industrial, qtde_vara) VALUES (8011, 11, 5, 13, date_trunc('day', localtimestamp(0)), 1, 4)");
  EXPECT_EQ(ultimo(), 1);  // the newest weighing wins even when an older one is later in the day

  // Product code bound as a number here and as text in the smoke test.
  const db::Result uso = roda(d::recipienteProduto(), {{"codigo_produto", 3001.0}});
  ASSERT_EQ(uso.rowCount(), 1);
  EXPECT_EQ(uso.value(0, "UTILIZA_RECIPIENTE_INDUSTRIAL").toInt(), 1);
  EXPECT_DOUBLE_EQ(uso.value(0, "TARA_VARA").toDouble(), 0.35);
  const db::Result fixa = roda(d::taraFixa(), {{"CODIGO_EMPRESA", 1.0}});
  // The fixed carriage tare of company 1 is 3.3.
  EXPECT_DOUBLE_EQ(fixa.value(0, "TARA_CARRETILHA").toDouble(), 3.3);
}

// ------------------------------------------------------------------ destinations

TEST_F(SessaoSql, DestinationSummaryKeepsTheStrictestDemand) {
  // Destination summary of an order's table; one row is expected even when the table has no items.
  auto resumo = [&](double ordemId) {
    const db::Result r = roda(d::verificaDestino(), {{"id_ordem_producao", ordemId}});
    EXPECT_EQ(r.rowCount(), 1);
    return r;
  };
  // table 101: one item sold to the European Union, two for the internal market
  const db::Result exp = resumo(1011);
  // One export item is enough to mark the order as export and to demand slaughter date, pH and
  // chronology.
  EXPECT_EQ(exp.value(0, "ORDEM_EXPORTACAO").toInt(), 1);
  EXPECT_EQ(exp.value(0, "DATA_ABATE").toInt(), 1);
  EXPECT_EQ(exp.value(0, "PH").toInt(), 1);
  EXPECT_EQ(exp.value(0, "EXIGENCIA_CRONOLOGIA").toInt(), 1);
  EXPECT_EQ(exp.value(0, "MODELO_RASTREABILIDADE").toInt(), 3);
  EXPECT_EQ(exp.value(0, "MES_MININO_CRONOLOGIA").toInt(), 0);
  EXPECT_EQ(exp.value(0, "MES_MAXIMO_CRONOLOGIA").toInt(), 30);  // the internal market's 99 does not widen it
  // The pH range is the export item's 5.5 to 5.8.
  EXPECT_DOUBLE_EQ(exp.value(0, "MINIMO_PH").toDouble(), 5.5);
  EXPECT_DOUBLE_EQ(exp.value(0, "MAXIMO_PH").toDouble(), 5.8);
  EXPECT_DOUBLE_EQ(exp.value(0, "MAXIMO_PH_MATURADO").toDouble(), 6.0);
  EXPECT_DOUBLE_EQ(exp.value(0, "QTDE_TEMPO_MATURACAO").toDouble(), 24);
  EXPECT_EQ(exp.value(0, "LAYOUT").toInt(), 2);
  // Slaughter date of the order: yesterday.
  EXPECT_EQ(exp.value(0, "DATA_ABATE_OP").toDate(), QDate::currentDate().addDays(-1));

  // table 801: internal market only
  const db::Result mi = resumo(8011);
  EXPECT_EQ(mi.value(0, "ORDEM_EXPORTACAO").toInt(), 0);
  EXPECT_EQ(mi.value(0, "IMPRIME_ETIQUETA").toInt(), 1);
  EXPECT_EQ(mi.value(0, "DATA_ABATE").toInt(), 0);
  // 99 appears as the internal market's open chronology and pH limits.
  EXPECT_EQ(mi.value(0, "MES_MAXIMO_CRONOLOGIA").toInt(), 99);
  EXPECT_DOUBLE_EQ(mi.value(0, "MAXIMO_PH").toDouble(), 99);
  // Without any demand the slaughter date reads 1900-01-01.
  EXPECT_EQ(mi.value(0, "DATA_ABATE_OP").toDate(), QDate(1900, 1, 1));

  // table 301 has no items: a row of zeros, no layout
  const db::Result nada = resumo(3011);
  for (const char* c : {"DATA_ABATE", "PH", "TEMPO_MATURACAO", "CLASSIFICADO_ABATE", "IMPRIME_ETIQUETA",
                        "QTDE_TEMPO_MATURACAO", "MODELO_RASTREABILIDADE", "EXIGENCIA_CRONOLOGIA",
                        "MES_MININO_CRONOLOGIA", "MES_MAXIMO_CRONOLOGIA", "MINIMO_PH", "MAXIMO_PH",
                        "MINIMO_PH_MATURADO", "MAXIMO_PH_MATURADO", "ATIVO", "ORDEM_EXPORTACAO"})
    EXPECT_DOUBLE_EQ(nada.value(0, c).toDouble(), 0) << c;
  EXPECT_TRUE(nada.value(0, "LAYOUT").isNull());
}

// ------------------------------------------------------------------ labels and graphics

TEST_F(SessaoSql, MaterialLayoutsAndTheirGraphicsPackages) {
  // Order 1011 has layouts 1 and 2; order 3011 has none.
  EXPECT_EQ(coluna(roda(d::etiquetasMaterial(), {{"id_ordem_producao", 1011.0}}), "ID_LAYOUT_EXP"),
            (QList<qlonglong>{1, 2}));
  EXPECT_TRUE(roda(d::etiquetasMaterial(), {{"id_ordem_producao", 3011.0}}).empty());

  // Fills kavro.clausula_in key 33 with the given layouts and runs grf on it; the rows of key 33
  // are deleted first, so each call sees only its own list.
  auto pacotes = [&](std::initializer_list<int> layouts) {
    op->exec("DELETE FROM kavro.clausula_in WHERE chave = 33");
    for (int l : layouts)
      op->exec("INSERT INTO kavro.clausula_in (chave, numero) VALUES (33, :n)", {{"n", l}});
    const db::Result r = roda(d::grf());
    QList<qlonglong> ids;
    for (int i = 0; i < r.rowCount(); ++i) ids << r.value(i, "ID_ARQUIVOS_GRF").toLongLong();
    return ids;
  };
  // The statement text carries the marker the IN list is bound to.
  EXPECT_TRUE(texto(d::grf()).contains("/* ClausulaIN */"));
  EXPECT_EQ(pacotes({1}), (QList<qlonglong>{1}));
  // Layouts 1 and 2 give packages 1, 2 and 3, the package they share listed once.
  EXPECT_EQ(pacotes({1, 2}), (QList<qlonglong>{1, 2, 3}));  // the shared package once
  // An empty list gives no packages.
  EXPECT_TRUE(pacotes({}).isEmpty());
}

TEST_F(SessaoSql, LastWeighingAndItsHookRail) {
  // Box 000104001 is on hook rail 1; 000101001 is on none.
  EXPECT_EQ(roda(d::verificaEtqGancheira(), {{"NUMERO_CAIXA", "000104001"}}).value(0, "ID_GANCHEIRA").toInt(), 1);
  EXPECT_TRUE(roda(d::verificaEtqGancheira(), {{"NUMERO_CAIXA", "000101001"}}).empty());
  QStringList caixas;
  const db::Result g = roda(d::etiquetasGancheira(), {{"ID_GANCHEIRA", 1.0}});
  for (int i = 0; i < g.rowCount(); ++i) caixas << g.value(i, "NUMERO_CAIXA").toString();
  // Hook rail 1 holds two boxes, listed by number.
  EXPECT_EQ(caixas, (QStringList{"000103001", "000104001"}));
  // Lot entry 3 is product 9002 on hook rail 1.
  const db::Result l = roda(d::loteEntrada(), {{"ID_LOTE_ENTRADA", 3.0}});
  ASSERT_EQ(l.rowCount(), 1);
  EXPECT_EQ(l.value(0, "CODIGO_PRODUTO").toString(), "9002");
  EXPECT_EQ(l.value(0, "ID_GANCHEIRA").toInt(), 1);

  // a weighing that consumed box 3 reads back with that box's number
  su->exec("INSERT INTO kavro_pec.pesagem_desossa (id_ordem_producao, numero, peso, id_lote_entrada)"
           " VALUES (1011, 50, 20, 3)");
  // Weighing 50 is now the last of order 1011 at any place, and NUMERO_CAIXA comes from lot entry
  // 3.
  const db::Result u = roda(d::ultimoPeso(), {{"ID_ORDEM_PRODUCAO", 1011.0}, {"ID_LOCAL_PRODUCAO", 0}});
  ASSERT_EQ(u.rowCount(), 1);
  EXPECT_EQ(u.value(0, "NUMERO").toInt(), 50);
  EXPECT_EQ(u.value(0, "NUMERO_CAIXA").toString(), "000103001");

  // The update runs as operador and returns no rows.
  EXPECT_EQ(op->exec(texto(d::atualizaOrdemProducao()), {{"ID_ORDEM_PRODUCAO", 1013.0}}).rowCount(), 0);
  // Read back through su: after the update order 1013 has situacao "P".
  EXPECT_EQ(su->exec("SELECT situacao FROM kavro_pcp.ordem_producao WHERE id_ordem_producao = 1013").value(0, 0).toString(),
            "P");
}

}  // namespace
