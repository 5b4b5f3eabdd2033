/*
 * Integration tests of the SQL that records one deboning weighing, and of the smaller lookup
 * statements beside it, run against a PostgreSQL test database. Each test runs statements from the
 * confirmacao namespace through several connections: su is the superuser that seeds and inspects
 * tables, op logs in as "operador", and "supervisor" connections stand for other stations. The
 * recording statement is always run with every one of its named parameters bound, null unless a
 * case gives a value. Most tests take a snapshot of six table counts before and after a call, to
 * prove that the call wrote its rows or left none. Some tests drive stations from threads, each
 * with its own transaction, to check that a box is consumed once and that weighing numbers stay
 * sequential per order.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <ostream>
#include <random>
#include <thread>

#include "database/Connection.h"
#include "desossa/ConfirmacaoSql.h"
#include "support/TestDatabase.h"

using namespace kavro;
using kavro::test::TestDatabase;
namespace c = kavro::sql::confirmacao;

namespace {

// Statements are held as lists of lines; joining them with newlines gives the text that is sent to
// the server.
QString texto(const QStringList& linhas) { return linhas.join(u'\n'); }

// The message expected when a weighing reads a box that is already consumed. Tests compare the
// RaisedException message to it exactly, so any change of wording must be made here too.
const QString kJaLida = QString::fromUtf8("Etiqueta já lida na Desossa!");

// What a piece leaves behind, to compare before and after a call.
struct Retrato {
  // Row counts of weighings, quarterings, boxes, cancelled boxes, ledger movements and
  // by-products, each taken over the whole table through the superuser connection.
  qlonglong pesagens, quarteios, caixas, canceladas, razao, capotes;
  // The defaulted equality compares all six counts, so one EXPECT_EQ on two snapshots proves that
  // nothing was added in any of the tables.
  bool operator==(const Retrato&) const = default;
};

// googletest finds this overload by name and uses it to print a Retrato when a comparison fails,
// so the message shows the six counts.
void PrintTo(const Retrato& r, std::ostream* os) {
  *os << "{pesagens " << r.pesagens << ", quarteios " << r.quarteios << ", caixas " << r.caixas << ", canceladas "
      << r.canceladas << ", razao " << r.razao << ", capotes " << r.capotes << "}";
}

// Fixture shared by every test. It holds a TestDatabase, a superuser connection for setup and
// inspection, and a connection for "operador", which is the name the tests expect in user and
// cancellation columns written through op.
class GravacaoSql : public ::testing::Test {
 protected:
  void SetUp() override {
    KAVRO_REQUIRE_DB();
    su = tdb.superuser();
    op = tdb.user("operador");
  }

  // Reads the first column of the first row as an integer; used for count, max and id queries. p
  // defaults to no parameters.
  qlonglong um(db::Connection& conn, const QString& sql, const db::Params& p = {}) {
    return conn.exec(sql, p).value(0, 0).toLongLong();
  }

  // Every parameter of the recording bound null, then the case's values.
  static db::Params parametros(const std::map<QString, QVariant>& valores) {
    // Every name the recording statement declares is bound to a null QVariant first. A case then
    // lists only what it sets, and the statement still receives every parameter it names.
    db::Params p;
    for (const QString& nome : c::parametrosPrincipalGrava()) p.set(nome, QVariant());
    for (const auto& [nome, valor] : valores) {
      // A key the statement does not declare is reported as a test failure but is still bound, so
      // a misspelt key shows up instead of silently staying null.
      EXPECT_TRUE(c::parametrosPrincipalGrava().contains(nome)) << nome.toStdString();
      p.set(nome, valor);
    }
    return p;
  }

  // Starts no transaction itself. Tests that need to roll back, or to hold locks, open one on conn
  // before calling.
  db::Result grava(db::Connection& conn, const std::map<QString, QVariant>& valores) {
    return conn.exec(texto(c::principalGrava()), parametros(valores));
  }

  // All counts go through su, a separate session. They therefore show what other sessions
  // committed, and nothing from a transaction still open on op or another connection.
  Retrato retrato() {
    return {um(*su, "SELECT count(*) FROM kavro_pec.pesagem_desossa"),
            um(*su, "SELECT count(*) FROM kavro_pcp.quarteio"),
            um(*su, "SELECT count(*) FROM kavro_pcp.lote_entrada"),
            um(*su, "SELECT count(*) FROM kavro_pcp.lote_entrada WHERE cancelado = 1"),
            um(*su, "SELECT count(*) FROM kavro_ven.conta_corrente_produto"),
            um(*su, "SELECT count(*) FROM kavro_pec.pesagem_desossa_capote")};
  }

  // A box of CONTRAFILE in stock.
  void caixa(int id, const QString& numero) {
    // Box weight 20, product 1 and warehouse 1 are fixed. Id and number come from the caller, so
    // each test can use ids of its own: 8101, 8201 and up, 8301 and up, 80000 and up.
    su->exec("INSERT INTO kavro_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso,"
             " codigo_almoxarifado, origem, producao) VALUES (:i, :n, 1, 20, 1, 'R', 1)",
             {{"i", id}, {"n", numero}});
  }

  // An order of its own on table 101, without weighings.
  void ordem(int id) {
    // The new order belongs to table 101 and starts with no weighings, so its numbering begins at
    // 1, as the numbering test shows.
    su->exec("INSERT INTO kavro_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, codigo_empresa, id_procedencia,"
             " sequencial_produto, data, quantidade, codigo_unidade_medida)"
             " VALUES (:o, 101, 1, 1, 1, localtimestamp(0), 1000, 'KG')",
             {{"o", id}});
  }

  // A piece that writes every row: a composite label (box 6), a quartering
  // box made on line 7, the weighing of read box 5 and its by-product.
  std::map<QString, QVariant> pecaCompleta() {
    // Two addresses are passed, 10 and 13, and the first test expects 13 on the quartering row.
    // The validity date carries a time of 13:45 and is read back at midnight. The proposed number
    // 1 is replaced by the order's largest number plus one.
    return {{"produto_composto", 1},
            {"id_lote_entrada_composto", 6},
            {"especie_movimento_composicao", "E"},
            {"peso_composicao", 1.1},
            {"numero_caixa_composicao", "000106001"},
            {"quantidade_composicao", 1},
            {"id_linha_producao_composicao", 1},
            {"codigo_almoxarifado_composicao", 1},
            {"insere_quarteio", 1},
            {"codigo_almoxarifado", 1},
            {"id_endereco_almoxarifado", 10},
            {"id_endereco_almoxarifado_abate", 13},
            {"tara", -1.2},
            {"id_linha_producao", 7},
            {"forma_pesagem", "Q"},
            {"tipo_peca", 1},
            {"tipo_movimento", 102},
            {"especie_movimento", "E"},
            {"data_validade", QDateTime(QDate::currentDate().addDays(90), QTime(13, 45))},
            {"quantidade", 1},
            {"tipo_embalagem", 1},
            {"tara_total", 0.86},
            {"tara_embalagem", 0.82},
            {"tara_caixa", 0.8},
            {"codigo_sif", "1234"},
            {"numero", 1},
            {"peso", 4.5},
            {"id_ordem_producao", 1011},
            {"usuario", "OPERADOR"},
            {"sequencial_produto", 1},
            {"id_parametro_lote", 1},
            {"forma_entrada", "A"},
            {"id_lote_entrada", 5},
            {"id_registro_abate", 4242},
            {"banda", "1"},
            {"etiqueta_rastreabilidade", "R000000042421"},
            {"tara_carretilha", 3.5},
            {"nome_terminal", "ESTACAO-1"}};
  }

  // What the station passes for a composite-product label of another company
  // read in "Leitor e Balança" on a product of automatic quartering: the box
  // read is at once the composite box and the box of the weighing.
  static std::map<QString, QVariant> pecaComposta(int caixaLida, int idOrdem) {
    // The same caixaLida fills both id_lote_entrada_composto and id_lote_entrada. The composite
    // box number is "C" plus the id, matching the boxes caixa() creates. Unlike pecaCompleta it
    // passes no abate address, usuario, traceability label or slaughter register, so those are
    // bound null.
    return {{"produto_composto", 1},
            {"id_lote_entrada_composto", caixaLida},
            {"especie_movimento_composicao", "E"},
            {"peso_composicao", 20},
            {"numero_caixa_composicao", QStringLiteral("C%1").arg(caixaLida)},
            {"quantidade_composicao", 1},
            {"id_linha_producao_composicao", 1},
            {"codigo_almoxarifado_composicao", 1},
            {"insere_quarteio", 1},
            {"codigo_almoxarifado", 1},
            {"id_endereco_almoxarifado", 10},
            {"tara", -1.2},
            {"id_linha_producao", 7},
            {"forma_pesagem", "Q"},
            {"tipo_peca", 1},
            {"tipo_movimento", 102},
            {"especie_movimento", "E"},
            {"quantidade", 1},
            {"tipo_embalagem", 1},
            {"numero", 1},
            {"peso", 4.5},
            {"id_ordem_producao", idOrdem},
            {"sequencial_produto", 1},
            {"forma_entrada", "A"},
            {"id_lote_entrada", caixaLida},
            {"nome_terminal", "ESTACAO-1"}};
  }

  static std::map<QString, QVariant> pecaSimples(int caixaLida, int idOrdem) {
    // The smallest plain read: an order, a weight of 1.3, product 1 and the read box. Every
    // composite and quartering field is left null.
    return {{"id_ordem_producao", idOrdem}, {"peso", 1.3}, {"sequencial_produto", 1}, {"id_lote_entrada", caixaLida}};
  }

  // The stock movements booked for a box.
  qlonglong movimentos(int idCaixa) {
    // A plain read is expected to leave no ledger row for its box, and a composite read one exit.
    return um(*su, "SELECT count(*) FROM kavro_ven.conta_corrente_produto WHERE id_lote_entrada = :c", {{"c", idCaixa}});
  }

  QString consumidaPor(int idCaixa) {
    // Tells which station's weighing consumed the box when two stations competed for it.
    return su->exec("SELECT usuario_cancelamento FROM kavro_pcp.lote_entrada WHERE id_lote_entrada = :c", {{"c", idCaixa}})
        .value(0, 0)
        .toString();
  }

  // tdb is declared before su and op, so both connections are destroyed before the database object
  // they came from.
  TestDatabase tdb;
  std::unique_ptr<db::Connection> su, op;
};

// One call of the recording statement is expected to write everything at once: the composite exit,
// the quartering and its box, the weighing, the read box's consumption and the by-product. The
// numbered comments below follow that order.
TEST_F(GravacaoSql, OnePieceWritesEveryRowInOneCall) {
  // The upsert makes product 6 the by-product of product 1 at 8 percent, whatever the seed data
  // held; the last assertion expects 8 % of 4.5, that is 0.36.
  su->exec("INSERT INTO kavro_pec.produto_capote (sequencial_produto, sequencial_produto_capote, percentual)"
           " VALUES (1, 6, 8) ON CONFLICT (sequencial_produto) DO UPDATE SET sequencial_produto_capote = 6,"
           " percentual = 8");
  su->exec("SELECT setval('kavro_pcp.sq_numero_caixa', 41)");
  // The order's current largest number. The call must return maior + 1, even though pecaCompleta
  // proposes 1.
  const qlonglong maior = um(*su, "SELECT coalesce(max(numero), 0) FROM kavro_pec.pesagem_desossa"
                                  " WHERE id_ordem_producao = 1011");

  // Runs through op with no transaction opened by the test. It returns one row with the new ids
  // and numbers, and the rows it wrote are then read back through su.
  const db::Result r = grava(*op, pecaCompleta());
  ASSERT_EQ(r.rowCount(), 1);
  const qlonglong idPesagem = r.value(0, "id_pesagem_desossa").toLongLong();
  const qlonglong idNovo = r.value(0, "id_lote_entrada_novo").toLongLong();
  const qlonglong idQuarteio = r.value(0, "id_quarteio").toLongLong();
  EXPECT_EQ(r.value(0, "numero").toLongLong(), maior + 1);
  EXPECT_EQ(r.value(0, "numero_caixa_novo").toString(), "000042007");
  // The returned id_lote_entrada is the read box 5. The quartering box comes back separately as
  // id_lote_entrada_novo.
  EXPECT_EQ(r.value(0, "id_lote_entrada").toLongLong(), 5);

  // 1. composite box out of stock, booked as an exit of the session's company
  EXPECT_EQ(um(*su, "SELECT cancelado FROM kavro_pcp.lote_entrada WHERE id_lote_entrada = 6"), 1);
  const db::Result razao = su->exec("SELECT entrada_saida, codigo_empresa, peso, sequencial_produto, numero_caixa,"
                                    " usuario FROM kavro_ven.conta_corrente_produto WHERE id_lote_entrada = 6");
  ASSERT_EQ(razao.rowCount(), 1);
  EXPECT_EQ(razao.value(0, "entrada_saida").toString(), "S");
  EXPECT_EQ(razao.value(0, "codigo_empresa").toLongLong(), 1);
  // The exit weight is peso_composicao, 1.1, not the piece weight of 4.5.
  EXPECT_DOUBLE_EQ(razao.value(0, "peso").toDouble(), 1.1);
  EXPECT_EQ(razao.value(0, "sequencial_produto").toLongLong(), 1);
  EXPECT_EQ(razao.value(0, "numero_caixa").toString(), "000106001");
  // User columns filled from the session hold the login name "operador", while the weighing's
  // usuario column below keeps the "OPERADOR" passed in.
  EXPECT_EQ(razao.value(0, "usuario").toString(), "operador");

  // 2. quartering row linked to its new box, abate address first
  const db::Result q = su->exec("SELECT * FROM kavro_pcp.quarteio WHERE id_quarteio = :q", {{"q", idQuarteio}});
  ASSERT_EQ(q.rowCount(), 1);
  EXPECT_EQ(q.value(0, "id_lote_entrada").toLongLong(), idNovo);
  // 13 is id_endereco_almoxarifado_abate; the plain address 10, also passed, is not the one
  // stored.
  EXPECT_EQ(q.value(0, "id_endereco_almoxarifado").toLongLong(), 13);
  EXPECT_EQ(q.value(0, "origem").toString(), "D");
  EXPECT_EQ(q.value(0, "usuario_criacao").toString(), "operador");
  EXPECT_DOUBLE_EQ(q.value(0, "tara").toDouble(), -1.2);
  EXPECT_EQ(q.value(0, "id_registro_abate").toLongLong(), 4242);
  const db::Result novo = su->exec("SELECT * FROM kavro_pcp.lote_entrada WHERE id_lote_entrada = :l", {{"l", idNovo}});
  ASSERT_EQ(novo.rowCount(), 1);
  EXPECT_EQ(novo.value(0, "numero_caixa").toString(), "000042007");
  // A quartering box is created with origin QA, not released, and flagged as both quartering and
  // deboning.
  EXPECT_EQ(novo.value(0, "origem").toString(), "QA");
  EXPECT_EQ(novo.value(0, "liberado").toInt(), 0);
  EXPECT_EQ(novo.value(0, "quarteio").toInt(), 1);
  EXPECT_EQ(novo.value(0, "desossa").toInt(), 1);
  // The validity was passed at 13:45; the stored value keeps the day and drops the time. The
  // production date is stored at midnight the same way.
  EXPECT_EQ(novo.value(0, "data_validade").toDateTime(), QDateTime(QDate::currentDate().addDays(90), QTime(0, 0)));
  EXPECT_EQ(novo.value(0, "data_producao").toDateTime().time(), QTime(0, 0));
  EXPECT_DOUBLE_EQ(novo.value(0, "tara_total").toDouble(), 0.86);
  // the read box was consumed, not the new one
  EXPECT_EQ(novo.value(0, "cancelado").toInt(), 0);

  // 3. the weighing
  const db::Result p = su->exec("SELECT * FROM kavro_pec.pesagem_desossa WHERE id_pesagem_desossa = :p",
                                {{"p", idPesagem}});
  ASSERT_EQ(p.rowCount(), 1);
  EXPECT_EQ(p.value(0, "numero").toLongLong(), maior + 1);
  EXPECT_DOUBLE_EQ(p.value(0, "peso").toDouble(), 4.5);
  EXPECT_EQ(p.value(0, "forma_entrada").toString(), "A");
  EXPECT_EQ(p.value(0, "id_lote_entrada").toLongLong(), 5);
  EXPECT_EQ(p.value(0, "id_quarteio").toLongLong(), idQuarteio);
  EXPECT_DOUBLE_EQ(p.value(0, "tara_carretilha").toDouble(), 3.5);
  // tara_gancheira was not passed, so it was bound null and is stored as 0.
  EXPECT_DOUBLE_EQ(p.value(0, "tara_gancheira").toDouble(), 0);
  EXPECT_EQ(p.value(0, "usuario").toString(), "OPERADOR");
  EXPECT_EQ(p.value(0, "etiqueta_rastreabilidade").toString(), "R000000042421");

  // 4. the read box consumed by this user today; the session flags are back off
  const db::Result b = su->exec("SELECT cancelado, usuario_cancelamento, data_cancelamento"
                                "  FROM kavro_pcp.lote_entrada WHERE id_lote_entrada = 5");
  EXPECT_EQ(b.value(0, "cancelado").toInt(), 1);
  EXPECT_EQ(b.value(0, "usuario_cancelamento").toString(), "operador");
  // The cancellation date is today at midnight, not the moment of the call.
  EXPECT_EQ(b.value(0, "data_cancelamento").toDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
  // Read through op because both values belong to the session; su would not see what op's session
  // set, as the ledger test shows.
  const db::Result f = op->exec("SELECT kavro.pkg_rpl__replication_mode() AS rpl,"
                                " kavro_pcp.pkg_lote_entrada__get_v_setando_expedido_cancelado() AS flag");
  EXPECT_FALSE(f.value(0, "rpl").toBool());
  EXPECT_EQ(f.value(0, "flag").toInt(), 0);

  // by-product: 8 % of the piece
  EXPECT_DOUBLE_EQ(su->exec("SELECT peso FROM kavro_pec.pesagem_desossa_capote WHERE id_pesagem_desossa = :p",
                            {{"p", idPesagem}}).value(0, 0).toDouble(), 0.36);
}

// Checks the mask routine over a table of cases, then the generator that combines the sequence
// with the line's company.
TEST_F(GravacaoSql, BoxNumbersFollowTheCompanyMask) {
  struct Caso {
    double valor;
    QVariant formato;
    int imprimeEmpresa;
    int linha;
    const char* esperado;
  };
  const Caso casos[] = {
      {42, "000000", 1, 7, "000042007"},
      {42, QVariant(), 0, 7, "00000042"},
      {42, "", 1, 7, "00000042007"},
      {1234567, "000000", 0, 7, "1234567"},
      {5, "##0", 0, 7, "5"},
      {5, "#000", 0, 7, "005"},
      {42, "000000", 1, 1234, "0000421234"},
  };
  for (const Caso& k : casos) {
    const QString s = op->exec("SELECT kavro_pcp.formata_numero_caixa(:v, :f, :i, :l)",
                               {{"v", k.valor}, {"f", k.formato}, {"i", k.imprimeEmpresa}, {"l", k.linha}})
                          .value(0, 0)
                          .toString();
    // The failure message carries the value and the mask, so the failing row of the table can be
    // found.
    EXPECT_EQ(s, QString::fromLatin1(k.esperado)) << k.valor << " " << k.formato.toString().toStdString();
  }

  // from the sequence and the line's company: company 1 on line 7, company 2
  // (no mask, no line) on line 11
  su->exec("SELECT setval('kavro_pcp.sq_numero_caixa', 41)");
  EXPECT_EQ(op->exec("SELECT kavro_pcp.pkg_lote_entrada__gera_numero_caixa(7)").value(0, 0).toString(), "000042007");
  EXPECT_EQ(op->exec("SELECT kavro_pcp.pkg_lote_entrada__gera_numero_caixa(11)").value(0, 0).toString(), "00000043");
  // A line that does not exist raises a database error instead of producing a number.
  EXPECT_THROW(op->exec("SELECT kavro_pcp.pkg_lote_entrada__gera_numero_caixa(999)"), db::DbError);
}

TEST_F(GravacaoSql, NullBoxConsumesNothing) {
  // Of the six counts, only the weighing count is allowed to move.
  const Retrato antes = retrato();
  const db::Result r = grava(*op, {{"id_ordem_producao", 1011}, {"peso", 3.2}, {"sequencial_produto", 2}});
  // With no box read, the returned box id is null, and no box is cancelled or booked.
  EXPECT_TRUE(r.value(0, "id_lote_entrada").isNull());
  const Retrato depois = retrato();
  EXPECT_EQ(depois.pesagens, antes.pesagens + 1);
  EXPECT_EQ(depois.canceladas, antes.canceladas);
  EXPECT_EQ(depois.caixas, antes.caixas);
  EXPECT_EQ(depois.razao, antes.razao);
  // A null forma_entrada is stored as 'B', and a null usuario as the session user.
  EXPECT_EQ(um(*su, "SELECT count(*) FROM kavro_pec.pesagem_desossa WHERE id_pesagem_desossa = :p"
                    " AND id_lote_entrada IS NULL AND forma_entrada = 'B' AND usuario = 'operador'",
                {{"p", r.value(0, "id_pesagem_desossa")}}),
            1);
}

TEST_F(GravacaoSql, BoxReadTwiceIsRefusedAndLeavesNothing) {
  // op reads box 5 first, with no explicit transaction, so box 5 is already consumed when the
  // second station tries.
  grava(*op, {{"id_ordem_producao", 1011}, {"peso", 1.3}, {"sequencial_produto", 2}, {"id_lote_entrada", 5}});

  // a second station reads the same box inside its own transaction
  auto outra = tdb.user("supervisor");
  // The snapshot is taken after the first read, so only the second attempt is measured.
  const Retrato antes = retrato();
  // The second station works inside a transaction and commits even after the refusal. The snapshot
  // must still be unchanged, so the refusal cannot leave any part of the piece written.
  outra->startTransaction();
  try {
    grava(*outra, pecaCompleta());
    ADD_FAILURE() << "a consumed box was consumed again";
  } catch (const db::RaisedException& e) {
    EXPECT_EQ(e.message(), kJaLida);
  }
  outra->commit();
  EXPECT_EQ(retrato(), antes);
  // pecaCompleta also consumes composite box 6, which is handled before the read box. Box 6 still
  // being in stock shows that this step was undone as well.
  EXPECT_EQ(um(*su, "SELECT cancelado FROM kavro_pcp.lote_entrada WHERE id_lote_entrada = 6"), 0);

  // a box cancelled earlier (demo box 7) is refused the same way, also as a composite label
  EXPECT_THROW(grava(*op, {{"id_ordem_producao", 1011}, {"peso", 1}, {"id_lote_entrada", 7}}), db::RaisedException);
  // Here the cancelled box is named only as the composite box, with no read box.
  EXPECT_THROW(grava(*op, {{"id_ordem_producao", 1011}, {"peso", 1}, {"produto_composto", 1},
                           {"id_lote_entrada_composto", 7}, {"peso_composicao", 1}}),
               db::RaisedException);
  EXPECT_EQ(retrato(), antes);
}

// ------------------------------------------------------ composite labels

TEST_F(GravacaoSql, CompositeLabelOnAutomaticQuarteringIsRecordedAndItsBoxConsumedOnce) {
  // The box is created before the snapshot, so its own row does not count as a change.
  caixa(8101, "C8101");
  const Retrato antes = retrato();
  const db::Result r = grava(*op, pecaComposta(8101, 1011));
  ASSERT_EQ(r.rowCount(), 1);
  const Retrato depois = retrato();
  EXPECT_EQ(depois.pesagens, antes.pesagens + 1);
  EXPECT_EQ(depois.quarteios, antes.quarteios + 1);
  // Only one box row is added, the quartering box, since the read box already existed.
  EXPECT_EQ(depois.caixas, antes.caixas + 1);
  // only the box read leaves stock: the quartering box is new stock
  EXPECT_EQ(depois.canceladas, antes.canceladas + 1);
  EXPECT_EQ(depois.razao, antes.razao + 1);

  const qlonglong idPesagem = r.value(0, "id_pesagem_desossa").toLongLong();
  const qlonglong idNovo = r.value(0, "id_lote_entrada_novo").toLongLong();
  // The same id is both the composite box and the read box; it is returned and stored as the read
  // box.
  EXPECT_EQ(r.value(0, "id_lote_entrada").toLongLong(), 8101);
  const db::Result p = su->exec("SELECT id_lote_entrada, id_quarteio FROM kavro_pec.pesagem_desossa"
                                " WHERE id_pesagem_desossa = :p", {{"p", idPesagem}});
  ASSERT_EQ(p.rowCount(), 1);
  EXPECT_EQ(p.value(0, "id_lote_entrada").toLongLong(), 8101);
  EXPECT_EQ(p.value(0, "id_quarteio").toLongLong(), r.value(0, "id_quarteio").toLongLong());
  EXPECT_EQ(um(*su, "SELECT id_lote_entrada FROM kavro_pcp.quarteio WHERE id_quarteio = :q",
               {{"q", r.value(0, "id_quarteio")}}),
            idNovo);
  const db::Result novo = su->exec("SELECT origem, cancelado FROM kavro_pcp.lote_entrada WHERE id_lote_entrada = :l",
                                   {{"l", idNovo}});
  EXPECT_EQ(novo.value(0, "origem").toString(), "QA");
  EXPECT_EQ(novo.value(0, "cancelado").toInt(), 0);

  // the box read: out of stock once, by this user today, with one exit booked
  const db::Result b = su->exec("SELECT cancelado, usuario_cancelamento, data_cancelamento"
                                "  FROM kavro_pcp.lote_entrada WHERE id_lote_entrada = 8101");
  EXPECT_EQ(b.value(0, "cancelado").toInt(), 1);
  EXPECT_EQ(b.value(0, "usuario_cancelamento").toString(), "operador");
  EXPECT_EQ(b.value(0, "data_cancelamento").toDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
  // The box is named twice in the parameters, as composite and as read box, yet only one exit is
  // booked for it.
  EXPECT_EQ(movimentos(8101), 1);
  EXPECT_EQ(su->exec("SELECT entrada_saida FROM kavro_ven.conta_corrente_produto WHERE id_lote_entrada = 8101")
                .value(0, 0)
                .toString(),
            "S");
  const db::Result f = op->exec("SELECT kavro.pkg_rpl__replication_mode() AS rpl,"
                                " kavro_pcp.pkg_lote_entrada__get_v_setando_expedido_cancelado() AS flag");
  EXPECT_FALSE(f.value(0, "rpl").toBool());
  EXPECT_EQ(f.value(0, "flag").toInt(), 0);
}

// The four cases cover every order of plain and composite reads of one box. Each case uses a fresh
// box, 8201 to 8204.
TEST_F(GravacaoSql, ABoxReadOnceIsRefusedTheSecondTimeWhicheverLabelReadIt) {
  struct Caso {
    const char* nome;
    bool primeiraComposta, segundaComposta;
  };
  const Caso casos[] = {{"caixa, depois caixa", false, false},
                        {"caixa, depois etiqueta composta", false, true},
                        {"etiqueta composta, depois caixa", true, false},
                        {"etiqueta composta, depois etiqueta composta", true, true}};
  auto outra = tdb.user("supervisor");
  int idCaixa = 8200;
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    ++idCaixa;
    caixa(idCaixa, QStringLiteral("C%1").arg(idCaixa));
    // op makes the first read on order 1011 and commits it, since the test opens no transaction on
    // op.
    grava(*op, k.primeiraComposta ? pecaComposta(idCaixa, 1011) : pecaSimples(idCaixa, 1011));

    // another station reads the same label later, inside its own transaction
    const Retrato antes = retrato();
    outra->startTransaction();
    try {
      // The second read uses order 1012, so the two stations differ in order and meet only at the
      // box.
      grava(*outra, k.segundaComposta ? pecaComposta(idCaixa, 1012) : pecaSimples(idCaixa, 1012));
      ADD_FAILURE() << "a consumed box was consumed again";
    } catch (const db::RaisedException& e) {
      EXPECT_EQ(e.message(), kJaLida);
    }
    outra->commit();
    EXPECT_EQ(retrato(), antes);
    // After the refused attempt, the box still names the first reader as the one that consumed it.
    EXPECT_EQ(consumidaPor(idCaixa), "operador");
    // A composite first read books one exit and a plain first read books none; the refused second
    // read adds nothing in either case.
    EXPECT_EQ(movimentos(idCaixa), k.primeiraComposta ? 1 : 0);
  }
}

TEST_F(GravacaoSql, TwoStationsReadingOneCompositeLabelAtOnce) {
  // Different orders, so the stations meet at the box and not at the order.
  ordem(90003);
  struct Caso {
    const char* nome;
    bool primeiraConfirma;
  };
  const Caso casos[] = {{"the first commits: the second is refused", true},
                        {"the first rolls back: the second records", false}};
  auto outra = tdb.user("supervisor");
  // The backend pid of the second connection, used to find it in pg_stat_activity while it blocks.
  const int pidOutra = int(um(*outra, "SELECT pg_backend_pid()"));
  const Retrato inicio = retrato();
  int idCaixa = 8300;
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    ++idCaixa;
    caixa(idCaixa, QStringLiteral("C%1").arg(idCaixa));
    const qlonglong pesagensAntes =
        um(*su, "SELECT count(*) FROM kavro_pec.pesagem_desossa WHERE id_ordem_producao = 90003");

    // op keeps its transaction open after recording, so it holds the box until it commits or rolls
    // back.
    op->startTransaction();
    grava(*op, pecaComposta(idCaixa, 1011));

    QString recusa;
    bool gravou = false;
    std::string erro;
    // The second station runs on its own thread because its call is expected to block on the lock
    // op holds. It writes recusa, gravou and erro, which the main thread reads only after join.
    // Any other exception, including one from startTransaction or commit, ends up in erro.
    std::thread segunda([&] {
      try {
        outra->startTransaction();
        try {
          grava(*outra, pecaComposta(idCaixa, 90003));
          gravou = true;
        } catch (const db::RaisedException& e) {
          recusa = e.message();
        }
        outra->commit();
      } catch (const std::exception& e) {
        erro = e.what();
      }
    });
    // the second station waits for the first to end before it decides
    bool esperando = false;
    // Polls up to 500 times at 20 ms intervals, about ten seconds, until the second connection
    // reports a wait of type Lock. Deciding op's outcome before that would not test the waiting at
    // all.
    for (int i = 0; i < 500 && !esperando; ++i) {
      esperando = um(*su, "SELECT count(*) FROM pg_stat_activity WHERE pid = :p AND wait_event_type = 'Lock'",
                     {{"p", pidOutra}}) == 1;
      if (!esperando) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(esperando) << "the second station did not wait for the box";
    // A commit makes the second station's attempt a refusal; a rollback frees the box and lets
    // that station record.
    if (k.primeiraConfirma)
      op->commit();
    else
      op->rollback();
    segunda.join();
    // ASSERT, so that a failure inside the thread stops the case before its counts are checked.
    ASSERT_TRUE(erro.empty()) << erro;

    const qlonglong pesagensSegunda =
        um(*su, "SELECT count(*) FROM kavro_pec.pesagem_desossa WHERE id_ordem_producao = 90003") - pesagensAntes;
    // In both cases the box ends with exactly one exit and one weighing: op's if it committed, the
    // second station's if op rolled back.
    EXPECT_EQ(movimentos(idCaixa), 1);
    EXPECT_EQ(um(*su, "SELECT count(*) FROM kavro_pec.pesagem_desossa WHERE id_lote_entrada = :c", {{"c", idCaixa}}), 1);
    if (k.primeiraConfirma) {
      EXPECT_FALSE(gravou);
      EXPECT_EQ(recusa, kJaLida);
      EXPECT_EQ(pesagensSegunda, 0);
      EXPECT_EQ(consumidaPor(idCaixa), "operador");
    } else {
      EXPECT_TRUE(gravou) << recusa.toStdString();
      EXPECT_EQ(pesagensSegunda, 1);
      EXPECT_EQ(consumidaPor(idCaixa), "supervisor");
    }
  }
  // one recorded weighing per box, and nothing else of the refused or rolled-back ones:
  // per box its weighing, its quartering and quartering box, its exit
  const Retrato depois = retrato();
  // Two boxes, each with one recorded weighing.
  EXPECT_EQ(depois.pesagens, inicio.pesagens + 2);
  EXPECT_EQ(depois.quarteios, inicio.quarteios + 2);
  // Four box rows: the two boxes made by caixa() and the two quartering boxes.
  EXPECT_EQ(depois.caixas, inicio.caixas + 2 + 2);
  EXPECT_EQ(depois.canceladas, inicio.canceladas + 2);
  EXPECT_EQ(depois.razao, inicio.razao + 2);
}

// Each case changes one thing in pecaCompleta, or prepares the database, so that the call fails at
// a different point. The call runs inside a transaction that is then committed, and no row of the
// piece may remain.
TEST_F(GravacaoSql, AFailureAnywhereLeavesNothingOfThePiece) {
  struct Caso {
    const char* nome;
    QStringList preparo;
    std::map<QString, QVariant> troca;
  };
  const Caso casos[] = {
      // the read box does not exist: fails after rows 1 to 3
      {"caixa inexistente", {}, {{"id_lote_entrada", 999999}}},
      // a product that does not exist: fails at its first row
      {"produto inexistente", {}, {{"sequencial_produto", 999999}}},
      // an order that does not exist
      {"ordem inexistente", {}, {{"id_ordem_producao", 999999}}},
      // the by-product routine fails after every other row was written
      {"capote falha",
       {"CREATE FUNCTION public.falha_capote() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RAISE EXCEPTION 'capote'; END$$",
        "INSERT INTO kavro_pec.produto_capote VALUES (1, 6, 8) ON CONFLICT DO NOTHING",
        "CREATE TRIGGER falha BEFORE INSERT ON kavro_pec.pesagem_desossa_capote"
        " FOR EACH ROW EXECUTE FUNCTION public.falha_capote()"},
       {}},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    // Preparation runs as superuser. Only the last case has any, and the trigger it creates is in
    // place for that case's call.
    for (const QString& sql : k.preparo) su->exec(sql);
    std::map<QString, QVariant> v = pecaCompleta();
    for (const auto& [nome, valor] : k.troca) v[nome] = valor;
    const Retrato antes = retrato();
    op->startTransaction();
    // Any database error counts here; the test checks what is left behind, not the message.
    EXPECT_THROW(grava(*op, v), db::DbError);
    // Commit after the failure: if any row of the piece had survived the error, it would now be
    // kept and the snapshot would differ.
    op->commit();
    EXPECT_EQ(retrato(), antes);
    // Both boxes of pecaCompleta, read box 5 and composite box 6, are back in stock.
    EXPECT_EQ(um(*su, "SELECT cancelado FROM kavro_pcp.lote_entrada WHERE id_lote_entrada = 5"), 0);
    EXPECT_EQ(um(*su, "SELECT cancelado FROM kavro_pcp.lote_entrada WHERE id_lote_entrada = 6"), 0);
    // The two session values are off again even when the call failed half way, so a failed piece
    // does not leave the session in another mode.
    const db::Result f = op->exec("SELECT kavro.pkg_rpl__replication_mode() AS rpl,"
                                  " kavro_pcp.pkg_lote_entrada__get_v_setando_expedido_cancelado() AS flag");
    EXPECT_FALSE(f.value(0, "rpl").toBool());
    EXPECT_EQ(f.value(0, "flag").toInt(), 0);
  }
}

TEST_F(GravacaoSql, NumberIsTheOrdersLargestPlusOneWhateverTheStationProposes) {
  // A fresh order with no weighings, so numbering starts at 1.
  ordem(90001);
  auto outra = tdb.user("supervisor");
  QList<qlonglong> numeros;
  for (int i = 0; i < 6; ++i) {
    // Odd iterations use the supervisor connection, so numbers are taken alternately by two
    // sessions.
    db::Connection& conn = i % 2 ? *outra : *op;
    // every station proposes a stale number
    numeros << grava(conn, {{"id_ordem_producao", 90001}, {"peso", 2}, {"numero", 1},
                            {"nome_terminal", i % 2 ? "ESTACAO-2" : "ESTACAO-1"}})
                   .value(0, "numero")
                   .toLongLong();
  }
  // Every call proposed 1, yet the numbers run from 1 to 6.
  EXPECT_EQ(numeros, (QList<qlonglong>{1, 2, 3, 4, 5, 6}));
  // a gap left by a removed weighing is not refilled: the largest counts
  su->exec("DELETE FROM kavro_pec.pesagem_desossa WHERE id_ordem_producao = 90001 AND numero = 3");
  // After number 3 is deleted the largest is still 6, so the next number is 7 and the gap stays.
  EXPECT_EQ(grava(*op, {{"id_ordem_producao", 90001}, {"peso", 2}}).value(0, "numero").toLongLong(), 7);
  // Six distinct numbers remain: 1, 2, 4, 5, 6 and 7.
  EXPECT_EQ(um(*su, "SELECT count(DISTINCT numero) FROM kavro_pec.pesagem_desossa WHERE id_ordem_producao = 90001"),
            6);
}

// Eight stations make 50 attempts each, 400 in all, on one order, drawing from only 120 boxes.
// About nine attempts in ten read a box, so repeated reads of the same box are bound to happen.
// Each attempt commits on its own.
TEST_F(GravacaoSql, ManyStationsOnOneOrderAndOneBoxPool) {
  constexpr int kEstacoes = 8;
  constexpr int kPesagens = 50;
  constexpr int kCaixas = 120;
  ordem(90002);
  // Box ids 80000 to 80119, numbered POOL0000 to POOL0119.
  for (int i = 0; i < kCaixas; ++i) caixa(80000 + i, QStringLiteral("POOL%04d").arg(i));
  // Gives product 1 its by-product, so every recorded weighing is expected to write one.
  su->exec("INSERT INTO kavro_pec.produto_capote VALUES (1, 6, 8) ON CONFLICT DO NOTHING");

  std::vector<std::unique_ptr<db::Connection>> conexoes;
  // Even stations log in as operador and odd ones as supervisor.
  for (int e = 0; e < kEstacoes; ++e) conexoes.push_back(tdb.user(e % 2 ? "supervisor" : "operador"));

  struct Sucesso {
    qlonglong id, numero, caixa;
    QString caixaNova;
  };
  // trava guards sucessos and falhas, which every station thread appends to; recusas is atomic and
  // needs no lock.
  std::mutex trava;
  std::vector<Sucesso> sucessos;
  std::vector<std::string> falhas;
  std::atomic<int> recusas{0};

  auto estacao = [&](int e) {
    // A fixed seed per station makes its draws repeat from run to run, though the interleaving
    // between threads still varies.
    std::mt19937 rnd(1000 + e);
    db::Connection& conn = *conexoes[e];
    for (int i = 0; i < kPesagens; ++i) {
      std::map<QString, QVariant> v{{"id_ordem_producao", 90002}, {"peso", 1.0 + i}, {"sequencial_produto", 1},
                                    {"numero", 1}, {"nome_terminal", QStringLiteral("EST-%1").arg(e)}};
      const int sorteio = int(rnd() % 10);
      QVariant caixaLida;
      if (sorteio > 0) caixaLida = 80000 + int(rnd() % kCaixas);  // one in ten reads no box
      v["id_lote_entrada"] = caixaLida;
      if (sorteio % 3 == 0) {  // a quartering box drawn on the server
        v["insere_quarteio"] = 1;
        v["id_linha_producao"] = 7;
        v["codigo_almoxarifado"] = 1;
      }
      try {
        conn.startTransaction();
        const db::Result r = conn.exec(texto(c::principalGrava()), parametros(v));
        // The result is kept only after the commit succeeds, so sucessos lists only weighings that
        // should be in the database.
        conn.commit();
        std::lock_guard g(trava);
        sucessos.push_back({r.value(0, "id_pesagem_desossa").toLongLong(), r.value(0, "numero").toLongLong(),
                            r.value(0, "id_lote_entrada").toLongLong(), r.value(0, "numero_caixa_novo").toString()});
      } catch (const db::RaisedException& ex) {
        // A failed attempt is rolled back if its transaction is still open, so the connection can
        // start the next attempt.
        if (conn.inTransaction()) conn.rollback();
        // Only the "already read" refusal of an attempt that did read a box is an expected
        // outcome; any other raised message lands in falhas.
        if (ex.message() == kJaLida && caixaLida.isValid()) {
          ++recusas;
        } else {
          std::lock_guard g(trava);
          falhas.push_back(ex.message().toStdString());
        }
      } catch (const std::exception& ex) {
        if (conn.inTransaction()) conn.rollback();
        std::lock_guard g(trava);
        falhas.push_back(ex.what());
      }
    }
  };
  std::vector<std::thread> threads;
  for (int e = 0; e < kEstacoes; ++e) threads.emplace_back(estacao, e);
  for (auto& t : threads) t.join();

  // googletest evaluates the streamed message only when the assertion fails, so front() is never
  // called on an empty vector.
  ASSERT_TRUE(falhas.empty()) << falhas.front();
  EXPECT_GT(recusas.load(), 0) << "the pool was meant to make stations collide";
  // Every attempt ended either recorded or refused; none went missing.
  EXPECT_EQ(int(sucessos.size()) + recusas.load(), kEstacoes * kPesagens);

  // every reported weighing is there and nothing else
  QSet<qlonglong> informadas;
  QSet<qlonglong> numeros;
  QSet<qlonglong> caixasLidas;
  QSet<QString> caixasNovas;
  for (const Sucesso& s : sucessos) {
    informadas << s.id;
    numeros << s.numero;
    // A weighing without a read box returns a null id, read as 0, which falls outside the pool
    // range and is skipped.
    if (s.caixa >= 80000 && s.caixa < 80000 + kCaixas) {
      EXPECT_FALSE(caixasLidas.contains(s.caixa)) << "box " << s.caixa << " consumed twice";
      caixasLidas << s.caixa;
    }
    if (!s.caixaNova.isEmpty()) {
      EXPECT_FALSE(caixasNovas.contains(s.caixaNova)) << s.caixaNova.toStdString();
      caixasNovas << s.caixaNova;
    }
  }
  const db::Result gravadas =
      su->exec("SELECT id_pesagem_desossa, numero FROM kavro_pec.pesagem_desossa WHERE id_ordem_producao = 90002");
  QSet<qlonglong> noBanco;
  QSet<qlonglong> numerosNoBanco;
  for (int i = 0; i < gravadas.rowCount(); ++i) {
    noBanco << gravadas.value(i, 0).toLongLong();
    numerosNoBanco << gravadas.value(i, 1).toLongLong();
  }
  // The database holds exactly the weighings the stations reported, no more and no fewer.
  EXPECT_EQ(noBanco, informadas);
  EXPECT_EQ(gravadas.rowCount(), int(sucessos.size()));
  // numbers 1..N, none repeated
  EXPECT_EQ(numerosNoBanco.size(), gravadas.rowCount());
  EXPECT_EQ(um(*su, "SELECT max(numero) FROM kavro_pec.pesagem_desossa WHERE id_ordem_producao = 90002"),
            gravadas.rowCount());

  // each pool box is consumed by at most one weighing, and cancelled exactly when consumed
  EXPECT_EQ(um(*su, "SELECT count(*) FROM (SELECT id_lote_entrada FROM kavro_pec.pesagem_desossa"
                    " WHERE id_lote_entrada BETWEEN 80000 AND 80119 GROUP BY id_lote_entrada HAVING count(*) > 1) X"),
            0);
  // Every pool box consumed by a recorded weighing is cancelled, and no other pool box is.
  EXPECT_EQ(um(*su, "SELECT count(*) FROM kavro_pcp.lote_entrada WHERE id_lote_entrada BETWEEN 80000 AND 80119"
                    " AND cancelado = 1"),
            caixasLidas.size());
  // box numbers made by the quartering never repeat
  EXPECT_EQ(um(*su, "SELECT count(*) - count(DISTINCT numero_caixa) FROM kavro_pcp.lote_entrada WHERE origem = 'QA'"),
            0);
  // Each quartering box made by these stations matches one distinct box number reported by a
  // success.
  EXPECT_EQ(um(*su, "SELECT count(*) FROM kavro_pcp.lote_entrada L JOIN kavro_pcp.quarteio Q"
                    " ON Q.id_lote_entrada = L.id_lote_entrada WHERE Q.nome_terminal LIKE 'EST-%'"),
            caixasNovas.size());
  // every recorded piece of CONTRAFILE has its by-product
  EXPECT_EQ(um(*su, "SELECT count(*) FROM kavro_pec.pesagem_desossa_capote C JOIN kavro_pec.pesagem_desossa P"
                    " USING (id_pesagem_desossa) WHERE P.id_ordem_producao = 90002"),
            gravadas.rowCount());
}


// ------------------------------------------------------------ the checks

QList<qlonglong> inteiros(const db::Result& r) {
  // Collects the first column of every row as an integer, keeping the row order the query returns.
  QList<qlonglong> v;
  for (int i = 0; i < r.rowCount(); ++i) v << r.value(i, 0).toLongLong();
  return v;
}

// Receptions 500 and 501 are tied to orders 1011 and 1012 of table 101; 502 is tied to no order.
TEST_F(GravacaoSql, ProductMustBeInTheReceptionsOfTheTable) {
  su->exec("INSERT INTO kavro_ven.recepcao_produto (id_recepcao_produto, codigo_empresa) VALUES (500, 1), (501, 1), (502, 1)");
  su->exec("INSERT INTO kavro_ven.item_recepcao_produto (id_item_recepcao_produto, id_recepcao_produto, sequencial_produto)"
           " VALUES (9500, 500, 2), (9502, 502, 5)");
  su->exec("INSERT INTO kavro_ven.item_recepcao_material (id_item_recepcao_material, id_recepcao_produto, codigo_material)"
           " VALUES (9501, 501, 'M1003')");
  su->exec("UPDATE kavro_pcp.ordem_producao SET id_recepcao_produto = 500 WHERE id_ordem_producao = 1011");
  su->exec("UPDATE kavro_pcp.ordem_producao SET id_recepcao_produto = 501 WHERE id_ordem_producao = 1012");

  // Table 101 lists receptions 500 and 501 through its two orders, and table 201 lists none.
  EXPECT_EQ(inteiros(op->exec(texto(c::recepcoesTabela()), {{"id_tabela_pcp", 101.0}})), (QList<qlonglong>{500, 501}));
  EXPECT_TRUE(op->exec(texto(c::recepcoesTabela()), {{"id_tabela_pcp", 201.0}}).empty());

  // Key 3 lists receptions 500 and 501, and key 4 lists 502.
  op->exec("INSERT INTO kavro.clausula_in (chave, numero) VALUES (3, 500), (3, 501), (4, 502)");
  struct Caso {
    const char* codigo;
    bool recebido;
  };
  // by product (1002), by material (1003), not received (1004), received
  // only in a reception listed under another key (1005), not a number
  const Caso casos[] = {{"1002", true}, {"1003", true}, {"1004", false}, {"1005", false}, {"abc", false}};
  // 1002 is product 2, as the sequencialProduto checks below show, and is received in 500. 1003
  // matches material M1003 of 501.
  for (const Caso& k : casos)
    EXPECT_EQ(!op->exec(texto(c::validaProdutoRecepcao()), {{"codigo_produto", k.codigo}}).empty(), k.recebido)
        << k.codigo;
  EXPECT_EQ(texto(c::validaProdutoRecepcao()).count("/* ClausulaIN */"), 2);
}

// Three families are given traceability references. Each case then checks the same code and family
// against three statements: the family validation, the family lookup (which must also return a
// description) and the yield parameter by piece type.
TEST_F(GravacaoSql, FamilyYieldAndOrderChecks) {
  su->exec("UPDATE kavro_pcp.familia SET referencia_rastreabilidade = 1 WHERE id_familia = 1");
  su->exec("UPDATE kavro_pcp.familia SET referencia_rastreabilidade = 2 WHERE id_familia = 3");
  su->exec("UPDATE kavro_pcp.familia SET referencia_rastreabilidade = 3 WHERE id_familia = 2");
  struct Caso {
    const char* codigo;
    double familia;
    int tipoPeca;
    bool naFamilia;
    bool naReferencia;
  };
  // Code 01001 is still found in family 1, so a leading zero does not stop the match. Code abc is
  // not found by any check, and raises no error.
  const Caso casos[] = {
      {"1001", 1, 1, true, true},   {"01001", 1, 3, true, false}, {"1009", 1, 3, false, true},
      {"1009", 2, 1, true, false},  {"3001", 3, 9, true, true},   {"3001", 3, 2, true, true},
      {"3001", 3, 1, true, false},  {"abc", 1, 1, false, false},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.codigo) + " " + std::to_string(k.tipoPeca));
    const db::Params fam{{"codigo_produto", k.codigo}, {"id_familia", k.familia}};
    // The validation query finds the product exactly when the family lookup returns a row.
    EXPECT_EQ(!op->exec(texto(c::validaProdutoFamilia()), fam).empty(), k.naFamilia);
    const db::Result f = op->exec(texto(c::familia()), fam);
    EXPECT_EQ(!f.empty(), k.naFamilia);
    if (!f.empty()) {
      EXPECT_FALSE(f.value(0, "desc_familia").toString().isEmpty());
    }
    EXPECT_EQ(!op->exec(texto(c::parametroRendimento()), {{"codigo_produto", k.codigo}, {"tipo_peca", k.tipoPeca}})
                   .empty(),
              k.naReferencia);
  }

  // Order 1011 is marked as leftover; for product 1001 on table 101 one row with sobra 1 is
  // expected.
  su->exec("UPDATE kavro_pcp.ordem_producao SET sobra = 1 WHERE id_ordem_producao = 1011");
  const db::Result sobra = op->exec(texto(c::ordemSobra()), {{"id_tabela_pcp", 101.0}, {"codigo_produto", "1001"}});
  ASSERT_EQ(sobra.rowCount(), 1);
  EXPECT_EQ(sobra.value(0, "sobra").toInt(), 1);
  const qlonglong outro = um(*su, "SELECT P.codigo_produto::bigint FROM kavro_pcp.ordem_producao O JOIN kavro_ven.produto P"
                                  " USING (sequencial_produto) WHERE O.id_tabela_pcp = 101 AND O.id_ordem_producao <> 1011"
                                  " AND O.sequencial_produto <> 1 LIMIT 1");
  // outro is 0 when table 101 has no other order with another product; the check is then skipped.
  if (outro) {
    EXPECT_EQ(op->exec(texto(c::ordemSobra()), {{"id_tabela_pcp", 101.0}, {"codigo_produto", outro}}).value(0, "sobra")
                  .toInt(),
              0);
  }
  // A product with no order on the table gives no row at all, rather than a row with 0.
  EXPECT_TRUE(op->exec(texto(c::ordemSobra()), {{"id_tabela_pcp", 101.0}, {"codigo_produto", "4002"}}).empty());

  su->exec("UPDATE kavro_pcp.tabela_pcp SET situacao = 'C' WHERE id_tabela_pcp = 101");
  // The status is read back as it was set, so a closed table shows as C.
  EXPECT_EQ(op->exec(texto(c::situacaoTabela()), {{"id_tabela_pcp", 101.0}}).value(0, "situacao").toString(), "C");

  // The code may be passed as text or as a number. An unknown code and a non-numeric one both
  // return 0, not an empty result.
  EXPECT_EQ(op->exec(texto(c::sequencialProduto()), {{"codigo_produto", "1002"}}).value(0, 0).toLongLong(), 2);
  EXPECT_EQ(op->exec(texto(c::sequencialProduto()), {{"codigo_produto", 1002.0}}).value(0, 0).toLongLong(), 2);
  EXPECT_EQ(op->exec(texto(c::sequencialProduto()), {{"codigo_produto", "9999"}}).value(0, 0).toLongLong(), 0);
  EXPECT_EQ(op->exec(texto(c::sequencialProduto()), {{"codigo_produto", "x"}}).value(0, 0).toLongLong(), 0);
}

TEST_F(GravacaoSql, LotsOfTheUserSpeciesAndFamily) {
  // Company and species are always 1; only the user, the lot parameter and the family vary.
  auto lotes = [&](const QVariant& usuario, double lote, double familia) {
    return inteiros(op->exec(texto(c::lote()), {{"codigo_empresa", 1.0}, {"id_especie_gado", 1.0},
                                                {"id_parametro_lote", lote}, {"usuario", usuario},
                                                {"id_familia", familia}}));
  };
  // operador with no lot parameter sees lots 1, 2 and 5. The same name, padded and in capitals,
  // still matches, and lot parameter 1 narrows the result to lot 1. encarregado sees only lot 1.
  EXPECT_EQ(lotes("operador", 0, 2), (QList<qlonglong>{1, 2, 5}));
  EXPECT_EQ(lotes(" OPERADOR ", 1, 2), (QList<qlonglong>{1}));
  EXPECT_EQ(lotes("encarregado", 0, 2), (QList<qlonglong>{1}));
  // a pattern is a name like any other
  EXPECT_TRUE(lotes("oper%", 0, 2).isEmpty());
  // Turning on utiliza_rendimento in every configuration row limits what operador sees to lot 2.
  su->exec("UPDATE kavro.config_kavro SET utiliza_rendimento = 1");
  EXPECT_EQ(lotes("operador", 0, 2), (QList<qlonglong>{2}));
}

TEST_F(GravacaoSql, QuarteringOfACarcassSide) {
  // side 1 of register 77: a live hindquarter box, a shipped one, a reversed
  // quartering; a box quartered without piece type
  su->exec("INSERT INTO kavro_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, codigo_almoxarifado,"
           " expedido, cancelado) VALUES (7001, 'Q1', 18, 1, 0, 0), (7002, 'Q2', 18, 1, 1, 0), (7003, 'Q3', 18, 1, 0, 0),"
           " (7004, 'Q4', 19, 1, 0, 0), (7005, 'Q5', 18, 5, 1, 0)");
  // Quarterings 7101 to 7103 are on register 77, side 1, type 1, over boxes 7001 to 7003, and 7103
  // is reversed. 7104 is on register 78 with no piece type, over box Q4. 7105 is on register 79
  // over box 7005, which is shipped from warehouse 5.
  su->exec("INSERT INTO kavro_pcp.quarteio (id_quarteio, id_registro_abate, banda, tipo_peca, id_lote_entrada,"
           " data_estorno, usuario_estorno) VALUES (7101, 77, '1', 1, 7001, NULL, NULL), (7102, 77, '1', 1, 7002, NULL, NULL),"
           " (7103, 77, '1', 1, 7003, localtimestamp(0), 'operador'), (7104, 78, '2', NULL, 7004, NULL, NULL),"
           " (7105, 79, '1', 1, 7005, NULL, NULL)");

  const db::Params lado{{"id_registro_abate", 77.0}, {"banda", "1"}, {"tipo_peca", 1}, {"numero_caixa", "Q4"}};
  // 7001 is found as a live quartering of the side. 7002 is left out because it is shipped, and
  // 7003 because it is reversed. 7004 comes in through its box number Q4, despite its other
  // register and null piece type.
  EXPECT_EQ(inteiros(op->exec(texto(c::registroQuarteio()), lado)), (QList<qlonglong>{7001, 7004}));

  // Register, company and box vary; side 1 and piece type 1 stay fixed.
  auto expedido = [&](double registro, double empresa, double caixa) {
    return inteiros(op->exec(texto(c::jaExpedido()), {{"id_registro_abate", registro}, {"banda", "1"}, {"tipo_peca", 1},
                                                      {"codigo_empresa", empresa}, {"id_lote_entrada", caixa}}));
  };
  // With box 0, any shipped box of the side is returned. Naming box 7002 returns it, and naming
  // the unshipped 7001 returns nothing.
  EXPECT_EQ(expedido(77, 1, 0), (QList<qlonglong>{7002}));
  EXPECT_EQ(expedido(77, 1, 7002), (QList<qlonglong>{7002}));
  EXPECT_TRUE(expedido(77, 1, 7001).isEmpty());
  // shipped from a warehouse of another company
  EXPECT_TRUE(expedido(79, 1, 0).isEmpty());
  EXPECT_EQ(expedido(79, 2, 0), (QList<qlonglong>{7005}));

  su->exec("UPDATE kavro.config_kavro SET gerar_estoque_abate = NULL");
  // With gerar_estoque_abate null, the check returns no row at all.
  EXPECT_TRUE(op->exec(texto(c::verificaQuarteioAutomatico()), {{"sequencial_produto", 18.0}}).empty());
  su->exec("UPDATE kavro.config_kavro SET gerar_estoque_abate = 'X'");
  // The upsert on the product keeps one rule per product: 18 active, 19 inactive.
  su->exec("INSERT INTO kavro_pcp.regra_quarteio_automatico VALUES (901, 18, 1), (902, 19, 0)"
           " ON CONFLICT (sequencial_produto) DO UPDATE SET ativo = EXCLUDED.ativo");
  // An active rule gives 1, an inactive rule gives 0, and product 1, which has no rule, also gives
  // 0.
  for (auto [produto, esperado] : {std::pair{18.0, 1}, {19.0, 0}, {1.0, 0}})
    EXPECT_EQ(op->exec(texto(c::verificaQuarteioAutomatico()), {{"sequencial_produto", produto}}).value(0, 0).toInt(),
              esperado)
        << produto;
}

TEST_F(GravacaoSql, ASideIsBoxedOnceUntilItsQuarteringIsReversed) {
  std::map<QString, QVariant> v{{"id_ordem_producao", 1011}, {"peso", 60}, {"sequencial_produto", 18},
                                {"insere_quarteio", 1}, {"id_linha_producao", 1}, {"codigo_almoxarifado", 1},
                                {"id_registro_abate", 555}, {"banda", "2"}, {"tipo_peca", 1}};
  // The first boxing of this side, made by op.
  grava(*op, v);
  auto outra = tdb.user("supervisor");
  const Retrato antes = retrato();
  try {
    grava(*outra, v);
    ADD_FAILURE() << "the same side was boxed twice";
  } catch (const db::RaisedException& e) {
    // The test fixes only the start of the message.
    EXPECT_TRUE(e.message().startsWith(QString::fromUtf8("Quarteio já gerado"))) << e.message().toStdString();
  }
  // The refused attempt leaves all six counts unchanged.
  EXPECT_EQ(retrato(), antes);
  // the other side and another piece type are other quarters
  v["banda"] = "1";
  EXPECT_NO_THROW(grava(*outra, v));
  v["banda"] = "2";
  v["tipo_peca"] = 3;
  EXPECT_NO_THROW(grava(*outra, v));

  v["tipo_peca"] = 1;
  // Reversing by register and side covers every quartering of side 2, both the type 1 and the type
  // 3 one, hence the count of 2.
  op->exec("CALL kavro_pcp.pkg_quarteio__estornar_quarteio_automatico(555, '2')");
  EXPECT_EQ(um(*su, "SELECT count(*) FROM kavro_pcp.quarteio WHERE id_registro_abate = 555 AND banda = '2'"
                    " AND data_estorno IS NOT NULL AND usuario_estorno = 'operador'"),
            2);
  // Once reversed, the same side and piece type can be boxed again.
  EXPECT_NO_THROW(grava(*outra, v));
}

TEST_F(GravacaoSql, TareOfTheProductPackaging) {
  // Packaging 91 weighs 0.02 and 92 weighs 0.8. 93 has a negative weight of -2, which is returned
  // as stored.
  su->exec("INSERT INTO kavro_ven.embalagem (id_embalagem, descricao, peso_embalagem)"
           " VALUES (91, 'SACO', 0.02), (92, 'CAIXA', 0.8), (93, 'ERRADA', -2)");
  su->exec("UPDATE kavro_ven.produto SET id_embalagem_individual = 91, id_embalagem_coletiva = 92"
           " WHERE sequencial_produto = 3");
  su->exec("UPDATE kavro_ven.produto SET id_embalagem_individual = NULL, id_embalagem_coletiva = 93"
           " WHERE sequencial_produto = 4");
  su->exec("UPDATE kavro_ven.produto SET id_embalagem_individual = NULL, id_embalagem_coletiva = NULL"
           " WHERE sequencial_produto = 5");
  struct Caso {
    double produto;
    int pecas;
    double individual, coletiva, total;
  };
  // For product 3 the total is one box plus one wrap per piece: 0.8 + 0.02 = 0.82 for one piece
  // and 0.8 + 3 × 0.02 = 0.86 for three. Product 4 has only the box of -2. Product 5 has no
  // packaging, so its total is 0.
  const Caso casos[] = {{3, 1, 0.02, 0.8, 0.82}, {3, 3, 0.02, 0.8, 0.86}, {4, 1, 0, -2, -2}, {5, 1, 0, 0, 0}};
  for (const Caso& k : casos) {
    const db::Result r = op->exec(texto(c::tara()), {{"sequencial_produto", k.produto},
                                                     {"quantidade_pecas", k.pecas}, {"quantidade_caixas", 1}});
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_DOUBLE_EQ(r.value(0, "embalagem_individual").toDouble(), k.individual);
    EXPECT_DOUBLE_EQ(r.value(0, "embalagem_coletiva").toDouble(), k.coletiva);
    // peso_embalagem always equals the box packaging weight.
    EXPECT_DOUBLE_EQ(r.value(0, "peso_embalagem").toDouble(), k.coletiva);
    EXPECT_DOUBLE_EQ(r.value(0, "tara_total").toDouble(), k.total) << k.produto << " " << k.pecas;
  }
  // the gross weight of a net weight, and of an unknown product
  EXPECT_DOUBLE_EQ(op->exec("SELECT kavro_ven.peso_bruto_produto(3, 10, 2, 1)").value(0, 0).toDouble(), 10.84);
  // For product 3 the result above, 10.84, is 10 plus 2 × 0.02 + 0.8. An unknown product adds
  // nothing to the 10.
  EXPECT_DOUBLE_EQ(op->exec("SELECT kavro_ven.peso_bruto_produto(999, 10, 2, 1)").value(0, 0).toDouble(), 10);
}

TEST_F(GravacaoSql, LogLedgerAndByProductRoutines) {
  // A fixed time of 10:30 today, so the stored date can be compared exactly.
  const QDateTime agora(QDate::currentDate(), QTime(10, 30));
  // The log call gets a null weighing id. The checks below expect it stored as 0, with liberacao
  // set to 1.
  op->exec(texto(c::gravaLog()), {{"id_pesagem_desossa", QVariant()}, {"data", agora}, {"username", "operador"},
                                  {"descricao", "PESO INVÁLIDO"}, {"id_ordem_producao", 1011.0}});
  const db::Result log = su->exec("SELECT * FROM kavro_pec.pesagem_desossa_log WHERE descricao = 'PESO INVÁLIDO'");
  ASSERT_EQ(log.rowCount(), 1);
  EXPECT_EQ(log.value(0, "id_pesagem_desossa").toLongLong(), 0);
  EXPECT_EQ(log.value(0, "liberacao").toInt(), 1);
  EXPECT_EQ(log.value(0, "data").toDateTime(), agora);
  EXPECT_EQ(log.value(0, "id_ordem_producao").toLongLong(), 1011);

  // the ledger: the session's company when none is given, zeros as "none",
  // only 'E' and 'S', never a movement of nothing
  op->exec("CALL kavro_pcp.pkg_lote_entrada__incluir_conta_corrente(localtimestamp(0)::timestamp, 'E', 5, 1.4, 2, 0,"
           " '000105001', 0, 0, 0, 0, 1, 1, 0, 1, 0, 0, 'e', NULL)");
  const db::Result cc = su->exec("SELECT * FROM kavro_ven.conta_corrente_produto WHERE id_lote_entrada = 5");
  ASSERT_EQ(cc.rowCount(), 1);
  EXPECT_EQ(cc.value(0, "codigo_empresa").toLongLong(), 1);
  EXPECT_EQ(cc.value(0, "entrada_saida").toString(), "E");
  EXPECT_TRUE(cc.value(0, "tipo_movimento").isNull());
  EXPECT_TRUE(cc.value(0, "id_linha_producao").isNull());
  EXPECT_THROW(op->exec("CALL kavro_pcp.pkg_lote_entrada__incluir_conta_corrente(NULL, 'E', 5, 1, 2, 0, 'x', 0, 0, 0,"
                        " 1, 1, 1, 0, 1, 0, 0, 'X', NULL)"),
               db::DbError);
  EXPECT_THROW(op->exec("CALL kavro_pcp.pkg_lote_entrada__incluir_conta_corrente(NULL, 'E', 5, 0, 2, 0, 'x', 0, 0, 0,"
                        " 1, 1, 0, 0, 1, 0, 0, 'S', NULL)"),
               db::DbError);

  // The flag is set in op's session only: op reads 1 back, while su, in its own session, still
  // reads 0.
  op->exec("CALL kavro_pcp.pkg_lote_entrada__set_v_setando_expedido_cancelado(1)");
  EXPECT_EQ(op->exec("SELECT kavro_pcp.pkg_lote_entrada__get_v_setando_expedido_cancelado()").value(0, 0).toInt(), 1);
  EXPECT_EQ(su->exec("SELECT kavro_pcp.pkg_lote_entrada__get_v_setando_expedido_cancelado()").value(0, 0).toInt(), 0);

  // the by-product: once per recorded weighing, nothing for an id never recorded
  su->exec("INSERT INTO kavro_pec.produto_capote VALUES (1, 6, 8) ON CONFLICT DO NOTHING");
  // With product 1 given its by-product, recording this weighing already writes one by-product
  // row.
  const qlonglong id = grava(*op, {{"id_ordem_producao", 1011}, {"peso", 5}, {"sequencial_produto", 1}})
                           .value(0, "id_pesagem_desossa")
                           .toLongLong();
  // Calling the by-product routine again for the same weighing keeps the count at 1, and an id
  // that was never recorded writes nothing.
  op->exec(texto(c::pesagemCapote()), {{"p_id_pesagem_desossa", double(id)}});
  op->exec(texto(c::pesagemCapote()), {{"p_id_pesagem_desossa", 987654.0}});
  EXPECT_EQ(um(*su, "SELECT count(*) FROM kavro_pec.pesagem_desossa_capote WHERE id_pesagem_desossa = :i", {{"i", id}}),
            1);
  EXPECT_EQ(um(*su, "SELECT count(*) FROM kavro_pec.pesagem_desossa_capote WHERE id_pesagem_desossa = 987654"), 0);

  // the hook-rail tare goes to the read box when no quartering box is made
  grava(*op, {{"id_ordem_producao", 1011}, {"peso", 5}, {"atualiza_tara_gancheira", 1}, {"tara_gancheira", 0.4},
              {"id_lote_entrada", 6}});
  // Box 6's tara_total takes the passed tara_gancheira of 0.4, because no quartering box was asked
  // for.
  EXPECT_DOUBLE_EQ(su->exec("SELECT tara_total FROM kavro_pcp.lote_entrada WHERE id_lote_entrada = 6").value(0, 0)
                       .toDouble(),
                   0.4);
}

}  // namespace
