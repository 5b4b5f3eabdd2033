/*
 * Runs each prepared statement from kavro::sql::leitura against the test database as the
 * "operador" user would, then rolls it back. casos() pairs each statement with sample parameters.
 * Statements that read objects brought by the label-reading migration also name the object they
 * need. The first test runs every statement with no such need; the second runs the rest only where
 * existe() finds their object, then skips and lists what is missing. The last two tests check
 * results: which stock lot a traceability label finds, and whether a lot counts as weighed.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include "database/Connection.h"
#include "desossa/leitura/LeituraEtiquetaSql.h"
#include "support/TestDatabase.h"

using namespace kavro;
using kavro::test::TestDatabase;
namespace l = kavro::sql::leitura;

namespace {

// Statements are kept as lists of lines. Joining them with newlines gives the text that is
// executed, and the same text is printed when a case fails.
QString texto(const QStringList& linhas) { return linhas.join(u'\n'); }

class LeituraSql : public ::testing::Test {
 protected:
  // Opens two connections: the superuser one checks the catalog and seeds rows, and the operator
  // one runs the statements so the operator's permissions apply.
  void SetUp() override {
    KAVRO_REQUIRE_DB();
    su = tdb.superuser();
    op = tdb.user("operador");
  }

  // Whether the database has the object a statement reads: "schema.table",
  // "schema.table.column" or "routine:schema.name".
  bool existe(const QString& objeto) {
    // "routine:" is 8 characters, so mid(8) leaves "schema.name". For example,
    // "routine:kavro_pcp.pkg_pallet__desmontar_pallet" looks for pkg_pallet__desmontar_pallet in
    // schema kavro_pcp; any overload with that name counts.
    if (objeto.startsWith(QLatin1String("routine:"))) {
      const QStringList p = objeto.mid(8).split(u'.');
      return su->exec("SELECT 1 FROM pg_proc F JOIN pg_namespace N ON N.oid = F.pronamespace"
                      " WHERE N.nspname = :s AND F.proname = :n",
                      {{"s", p[0]}, {"n", p[1]}})
                 .rowCount() > 0;
    }
    const QStringList p = objeto.split(u'.');
    // Three parts name a column, which is looked up in information_schema.columns.
    if (p.size() == 3)
      return su->exec("SELECT 1 FROM information_schema.columns"
                      " WHERE table_schema = :s AND table_name = :t AND column_name = :c",
                      {{"s", p[0]}, {"t", p[1]}, {"c", p[2]}})
                 .rowCount() > 0;
    // Any other name goes whole to to_regclass, which gives null when no such relation exists, so
    // views such as kavro_pcp.v_hist_bloqueio_lote_entrada count too.
    return !su->exec("SELECT to_regclass(:n) AS r", {{"n", objeto}}).value(0, "r").isNull();
  }

  // Runs the statement as the station does, then undoes whatever it did.
  db::Result roda(const QStringList& sql, const db::Params& p) {
    // The transaction lets the rollback undo anything the statement writes, as the pallet routine
    // may, so each case starts from the same data.
    op->startTransaction();
    try {
      db::Result r = op->exec(texto(sql), p);
      op->rollback();
      return r;
    } catch (...) {
      op->rollback();
      throw;
    }
  }

  TestDatabase tdb;
  std::unique_ptr<db::Connection> su, op;
};

struct Caso {
  const char* nome;
  QStringList sql;
  db::Params params;
  // casos() marks these objects as names for existe() to check: a table, a column, a view or a
  // "routine:" name.
  const char* precisa;  // an object still to be migrated, or nullptr
};

// The list is built again on each call. The "not a number", "null" and "nulls" cases feed
// malformed or null parameters, and the statements must still run without error.
QList<Caso> casos() {
  const QVariant nulo;
  const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
  // Shared by ordemLoteAbate, which copies it through db::Params(terminal) and adds its own keys
  // with set().
  const db::Params terminal{{"CONTROLA_PRODUCAO_TERMINAL", 1}, {"TERMINAL", "DEMO"}};
  return {
      {"loteEntrada", l::loteEntrada(), {{"NUMERO_CAIXA", "000101001"}, {"codigo_empresa", 1.0}}, nullptr},
      {"layoutCodigoBarras", l::layoutCodigoBarras(), {{"campo_chave", 16}, {"coluna_relacionada", "NUMERO_CAIXA"}},
       nullptr},
      {"numeroEtiqueta", l::numeroEtiqueta(), {{"codigo_empresa", 1.0}}, nullptr},
      {"gancheiraDaCaixa", l::gancheiraDaCaixa(), {{"NUMERO_CAIXA", "000103001"}}, nullptr},
      {"caixasGancheira", l::caixasGancheira(), {{"ID_GANCHEIRA", 1.0}}, nullptr},
      {"almoxarifadoDevolucao", l::almoxarifadoDevolucao(), {{"codigo_empresa", 1.0}}, nullptr},
      {"formaEntradaOP", l::formaEntradaOP(), {{"ID_TABELA_PCP", 101.0}, {"CODIGO_PRODUTO", "1001"}}, nullptr},
      {"opExigeSobra", l::opExigeSobra(), {{"id_tabela_pcp", 101.0}, {"codigo_produto", "1001"}}, nullptr},
      {"registroAbate", l::registroAbate(), {{"id_carcaca_pesagem", 60101.0}, {"id_lote_entrada", nulo}, {"banda", "A"}},
       nullptr},
      {"jaPesada", l::jaPesada(), {{"id_lote_entrada", 1.0}}, nullptr},
      {"jaPesada null", l::jaPesada(), {{"id_lote_entrada", nulo}}, nullptr},
      {"sifOrdem", l::sifOrdem(), {{"id_ordem_producao", 1011.0}, {"id_tabela_pcp", 101.0}}, nullptr},
      {"tipoRecepcao", l::tipoRecepcao(), {{"p_id_lote_entrada", 5.0}}, nullptr},
      {"quarteioAutomaticoProduto", l::quarteioAutomaticoProduto(), {{"codigo_produto", "1001"}}, nullptr},
      {"quarteioAutomaticoProduto not a number", l::quarteioAutomaticoProduto(), {{"codigo_produto", "1O01"}}, nullptr},
      {"caixaRastreabilidade", l::caixaRastreabilidade(),
       {{"codigo_empresa", 1.0}, {"banda", "1"}, {"id_registro_abate", "0000000000101"}, {"tipo_peca", 1},
        {"numero_caixa", "R000000000010111"}},
       nullptr},
      {"caixaRastreabilidade nulls", l::caixaRastreabilidade(),
       {{"codigo_empresa", nulo}, {"banda", nulo}, {"id_registro_abate", nulo}, {"tipo_peca", nulo},
        {"numero_caixa", nulo}},
       nullptr},
      {"loteAbateRegistro", l::loteAbateRegistro(), {{"id_registro_abate", 101.0}}, nullptr},
      {"siglaDestino", l::siglaDestino(), {{"ID_DESTINO_ABATE", 4.0}}, nullptr},
      {"materiaPrimaOP", l::materiaPrimaOP(),
       {{"ID_LINHA_PRODUCAO", 1.0}, {"DATA_DESOSSA", hoje}, {"SEQUENCIAL_PRODUTO", 18.0}, {"ID_PROCESSO", 0},
        {"CONTROLA_PRODUCAO_TERMINAL", 1}, {"TERMINAL", "DEMO"}},
       nullptr},
      {"opTendalAtiva", l::opTendalAtiva(), {{"codigo_empresa", 1.0}}, nullptr},
      {"produtoMateriaPrimaOPAtiva", l::produtoMateriaPrimaOPAtiva(),
       {{"ID_LINHA_PRODUCAO", 1.0}, {"DATA_DESOSSA", hoje}, {"CODIGO_PRODUTO", "1001"}}, nullptr},
      {"destinoInternoDataAbate", l::destinoInternoDataAbate(), {}, nullptr},
      {"dataAbateRegistro", l::dataAbateRegistro(), {{"id_registro_abate", 101.0}}, nullptr},
      // objects the label-reading migration brings
      {"gancheira", l::gancheira(), {{"ID_GANCHEIRA", "1"}}, "kavro_pcp.gancheira"},
      {"gancheira not a number", l::gancheira(), {{"ID_GANCHEIRA", "1X"}}, "kavro_pcp.gancheira"},
      {"quarteioCaixa", l::quarteioCaixa(), {{"numero_caixa", "000101001"}, {"id_lote_entrada", 1.0}},
       "kavro_pcp.parametro_lote.sobra_producao"},
      {"historicoBloqueio", l::historicoBloqueio(), {{"ID_LOTE_ENTRADA", 1.0}}, "kavro_pcp.v_hist_bloqueio_lote_entrada"},
      // a pallet of the test's own (the routine refuses an unknown one)
      {"desmontaPallet", l::desmontaPallet(), {{"ID_PALLET", 990001.0}}, "routine:kavro_pcp.pkg_pallet__desmontar_pallet"},
      {"ordemLoteAbate", l::ordemLoteAbate(),
       db::Params(terminal)
           .set("id_registro_abate", 101.0)
           .set("sequencial_produto", 18.0)
           .set("data_desossa", hoje),
       "kavro_pcp.ordem_producao_lote"},
      {"validacaoProcedenciaLinha", l::validacaoProcedenciaLinha(), {{"ID_LINHA_PRODUCAO", 1.0}},
       "kavro_pcp.linha_producao.ativar_validacao_procedencia"},
      {"procedenciaPermitida", l::procedenciaPermitida(), {{"ID_DESTINO_ABATE", 4.0}, {"ID_ORDEM_PRODUCAO", 1011.0}},
       "kavro_pcp.ordem_producao_procedencia"},
      {"procedenciasOrdem", l::procedenciasOrdem(), {{"ID_ORDEM_PRODUCAO", 1011.0}},
       "kavro_pcp.ordem_producao_procedencia"},
  };
}

TEST_F(LeituraSql, EveryStatementRunsOnTheMigratedDatabase) {
  for (const Caso& c : casos()) {
    // Cases that need a migrated object belong to the next test.
    if (c.precisa) continue;
    SCOPED_TRACE(c.nome);
    EXPECT_NO_THROW(roda(c.sql, c.params)) << texto(c.sql).toStdString();
  }
}

// These read what the label-reading migration adds (hook rails, the block
// history view, pallet dismantling, order origins and slaughter lots): each
// runs as soon as its object exists.
TEST_F(LeituraSql, StatementsOnTheLabelReadingObjects) {
  // Each missing object is listed once, even when several cases need it;
  // kavro_pcp.ordem_producao_procedencia backs two cases.
  QStringList faltam;
  // Seeded by the superuser outside roda(), so pallet 990001 stays for the whole test, and only
  // when the routine exists to dismantle it.
  if (existe("routine:kavro_pcp.pkg_pallet__desmontar_pallet"))
    su->exec("INSERT INTO kavro_pcp.pallet (id_pallet, desmontar_automatico) VALUES (990001, 1)");
  for (const Caso& c : casos()) {
    if (!c.precisa) continue;
    SCOPED_TRACE(c.nome);
    if (!existe(QString::fromLatin1(c.precisa))) {
      if (!faltam.contains(c.precisa)) faltam << c.precisa;
      continue;
    }
    EXPECT_NO_THROW(roda(c.sql, c.params)) << texto(c.sql).toStdString();
  }
  // The skip comes after the loop, so the cases whose objects exist still run and can fail before
  // the test is marked skipped.
  if (!faltam.isEmpty()) GTEST_SKIP() << "not migrated yet: " << faltam.join(", ").toStdString();
}

TEST_F(LeituraSql, TraceabilityLabelFindsItsLiveQuarteringBox) {
  auto lote = [&](const QVariant& empresa, const QString& banda, const QVariant& registro, int peca,
                  const QString& caixa) {
    const db::Result r = roda(l::caixaRastreabilidade(), {{"codigo_empresa", empresa}, {"banda", banda},
                                                          {"id_registro_abate", registro}, {"tipo_peca", peca},
                                                          {"numero_caixa", caixa}});
    // A label that finds no box yields 0, so the checks below can expect 0 for no box.
    return r.rowCount() == 0 ? qlonglong(0) : r.value(0, "ID_LOTE_ENTRADA").toLongLong();
  };
  const QString codigo = "R000000000010111";
  EXPECT_EQ(lote(1.0, "1", "0000000000101", 1, codigo), 1);
  // Same label code and register: side "1" finds lot 1 and side "2" finds lot 2, so the side picks
  // the lot.
  EXPECT_EQ(lote(1.0, "2", "0000000000101", 1, codigo), 2);
  // the register as cut from the label, or as a number
  EXPECT_EQ(lote(1.0, "2", 101.0, 1, codigo), 2);
  // another piece type, another company, a register that is no number
  EXPECT_EQ(lote(1.0, "1", "0000000000101", 3, codigo), 0);
  EXPECT_EQ(lote(2.0, "1", "0000000000101", 1, codigo), 0);
  // "00000000001X1" is not a number, so the register matches nothing and the lookup finds no box.
  EXPECT_EQ(lote(1.0, "1", "00000000001X1", 1, codigo), 0);
  // a box numbered like the label, without quartering
  EXPECT_EQ(lote(1.0, "1", "0000000000999", 1, "000105001"), 5);
  // a cancelled box is not there
  EXPECT_EQ(lote(1.0, "1", "0000000000999", 1, "000107001"), 0);
  // a reversed quartering no longer stands for its box
  su->exec("UPDATE kavro_pcp.quarteio SET data_estorno = localtimestamp(0) WHERE id_quarteio = 1");
  // The reversal was written by the superuser outside roda(), so it persists. Quartering 1 no
  // longer maps the code to lot 1.
  EXPECT_EQ(lote(1.0, "1", "0000000000101", 1, codigo), 0);
}

TEST_F(LeituraSql, AWeighedBoxIsToldAndANewOneIsNot) {
  EXPECT_EQ(roda(l::jaPesada(), {{"id_lote_entrada", 2.0}}).rowCount(), 0);
  // Weighs lot 2 on order 1011; the insert persists, so the next lookups see it.
  su->exec("INSERT INTO kavro_pec.pesagem_desossa (id_ordem_producao, numero, peso, forma_entrada, id_lote_entrada)"
           " VALUES (1011, 900, 58.9, 'L', 2)");
  EXPECT_EQ(roda(l::jaPesada(), {{"id_lote_entrada", 2.0}}).rowCount(), 1);
  // 2.5 finds no row, so the lot is not rounded to 2.
  EXPECT_EQ(roda(l::jaPesada(), {{"id_lote_entrada", 2.5}}).rowCount(), 0);
}

}  // namespace
