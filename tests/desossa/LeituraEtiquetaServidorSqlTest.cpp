// The server side of reading raw-material labels, on the real database: the
// demo box labels as the station finds them (cut by the layout of their
// length, then the entry-lot query), the block history a blocked box is
// refused with, the dismantling of a pallet whose box is read, and one box
// read at two stations at once.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <chrono>
#include <string>
#include <thread>

#include "database/Connection.h"
#include "support/TestDatabase.h"

using namespace kavro;
using kavro::test::TestDatabase;

namespace {

// The refusal text a second station gets when another station has already committed the same box;
// it is compared with the RaisedException message caught in the two-station case below.
const QString kJaLida = QString::fromUtf8("Etiqueta já lida na Desossa!");

// The entry-lot query of the weighing form: the box of a box number in the
// line's company, still in stock, newest first.
const char* const kLoteEntrada =
    "SELECT L.id_lote_entrada, L.numero_caixa, L.sequencial_produto, L.peso,"
    "       CASE WHEN P.apuracao_quantidade_expedida = 1 THEN L.quantidade ELSE 1 END AS quantidade,"
    "       P.apuracao_quantidade_expedida, L.especie_movimento, L.liberado, L.data_validade,"
    "       COALESCE(L.bloqueado, 0) AS bloqueado, L.codigo_almoxarifado, L.id_endereco_almoxarifado,"
    "       L.id_item_tabela_pcp, L.id_item_recepcao_produto, L.codigo_sif, L.id_rastreio_origem,"
    "       P.tipo_classificacao, P.codigo_produto, P.descricao AS desc_produto,"
    "       CASE WHEN IRP.sequencial_produto_origem IS NOT NULL THEN 1 ELSE 0 END AS produto_composto,"
    "       Q.id_quarteio, COALESCE(PA.desmontar_automatico, 0) AS desmontar_automatico, L.id_pallet,"
    "       IRP.id_recepcao_produto, P.forma_movimentacao, P.movimentacao_producao, L.data_abate"
    "  FROM kavro_pcp.lote_entrada L"
    "  JOIN kavro_ven.produto P ON P.sequencial_produto = L.sequencial_produto"
    "  JOIN kavro_mat.almoxarifado A ON A.codigo_almoxarifado = L.codigo_almoxarifado"
    "   AND A.codigo_empresa = :codigo_empresa"
    "  LEFT JOIN kavro_ven.item_recepcao_produto IRP ON IRP.id_item_recepcao_produto = L.id_item_recepcao_produto"
    "  LEFT JOIN kavro_pcp.quarteio Q ON Q.id_lote_entrada = L.id_lote_entrada"
    "  LEFT JOIN kavro_pcp.pallet PA ON PA.id_pallet = L.id_pallet"
    " WHERE L.numero_caixa = CAST(:numero_caixa AS text)"
    "   AND L.cancelado = 0 AND L.expedido = 0 AND L.id_item_pedido_lote IS NULL"
    " ORDER BY L.expedido, L.id_lote_entrada DESC";

// One piece recorded from a box read, as the confirmation passes it.
const char* const kGrava =
    "SELECT * FROM kavro_pec.pkg_pesagem_desossa__grava("
    "  id_ordem_producao => CAST(:ordem AS numeric), peso => CAST(:peso AS numeric),"
    "  sequencial_produto => CAST(:produto AS numeric), id_lote_entrada => CAST(:caixa AS numeric),"
    "  forma_entrada => 'L', etiqueta_rastreabilidade => CAST(:codigo AS text), numero => 1)";

// The fixture holds two connections to the test database: a superuser for setup and for checks
// that must not depend on grants, and the "operador" role, which the station's own reads and calls
// run through so that its grants are exercised. The helpers below reproduce, in SQL, the station's
// box-number cut, the entry-lot query and the recording call.
class LeituraEtiquetaServidor : public ::testing::Test {
 protected:
  void SetUp() override {
    // The connections are only opened after this check, because every case below needs the
    // database.
    KAVRO_REQUIRE_DB();
    su = tdb.superuser();
    op = tdb.user("operador");
  }

  // Returns the first column of the first row as an integer, for count(*) and single-value
  // queries. The params default to none.
  qlonglong um(db::Connection& conn, const QString& sql, const db::Params& p = {}) {
    return conn.exec(sql, p).value(0, 0).toLongLong();
  }

  // The box number of a box label as the box validation cuts it: the
  // NUMERO_CAIXA field of the layout of the code's length, followed by the
  // factory code when the company prints it.  Empty without a layout.
  QString numeroCaixa(db::Connection& conn, const QString& codigo, int empresa = 1) {
    // Trimming comes first because the layout is chosen by length. " 950003001 " has 11 characters
    // but is looked up as 9.
    const QString aparado = codigo.trimmed();
    // Looks up one field of the layout whose campo_chave equals the trimmed length, returning its
    // 1-based position and its digit count.
    auto campo = [&](const char* nome) {
      return conn.exec("SELECT I.posicao, I.qtd_digitos"
                       "  FROM kavro_pcp.parametro_codigo_barras P"
                       "  JOIN kavro_pcp.item_parametro_codigo_barras I"
                       "    ON I.id_parametro_codigo_barras = P.id_parametro_codigo_barras"
                       " WHERE P.campo_chave = :tamanho AND I.coluna_relacionada = :campo",
                       {{"tamanho", int(aparado.size())}, {"campo", QString::fromLatin1(nome)}});
    };
    const db::Result numero = campo("NUMERO_CAIXA");
    // No layout exists for this length, so nothing is cut. The 8-character code in the demo case
    // shows this.
    if (numero.rowCount() == 0) return {};
    int tamanho = numero.value(0, "qtd_digitos").toInt();
    const db::Result imprime = conn.exec(
        "SELECT imprime_empresa FROM kavro_pcp.parametro_numero_etiqueta WHERE codigo_empresa = :e", {{"e", empresa}});
    // The factory code widens the cut only when the company's label parameter has imprime_empresa
    // = 1. The cut still starts at NUMERO_CAIXA's position, so the factory code is read as the
    // characters that follow it.
    if (imprime.rowCount() > 0 && imprime.value(0, 0).toInt() == 1) {
      const db::Result fabrica = campo("CODIGO_FABRICA");
      if (fabrica.rowCount() > 0) tamanho += fabrica.value(0, "qtd_digitos").toInt();
    }
    // QString::mid takes a 0-based index, hence the - 1 on the stored position. The demo cases
    // expect nine characters back for every label, including the 30-character one.
    return aparado.mid(numero.value(0, "posicao").toInt() - 1, tamanho);
  }

  // Runs the entry-lot query for a box number. The company filter works through the warehouse
  // join. Cancelled, shipped or order-linked lots drop out, so a box already consumed by a
  // weighing returns zero rows.
  db::Result lote(db::Connection& conn, const QString& numero, int empresa = 1) {
    return conn.exec(kLoteEntrada, {{"codigo_empresa", empresa}, {"numero_caixa", numero}});
  }

  // Records one piece through the database's recording function, with entry form 'L' and number 1
  // fixed. Product 18 and 60.0 kg are the defaults; the callers pass their own box, label and
  // order.
  db::Result grava(db::Connection& conn, int ordem, int caixa, const QString& codigo, int produto = 18,
                   double peso = 60.0) {
    return conn.exec(kGrava, {{"ordem", ordem}, {"peso", peso}, {"produto", produto}, {"caixa", caixa}, {"codigo", codigo}});
  }


  // Declared before su and op, so the connections are destroyed before the database object they
  // came from.
  TestDatabase tdb;
  std::unique_ptr<db::Connection> su, op;
};

// ------------------------------------------------------- the demo labels

TEST_F(LeituraEtiquetaServidor, DemoBoxLabelsAreFoundAsTheStationReadsThem) {
  // One demo label with the row the entry-lot query must return for it. "especie", "liberado" and
  // "almoxarifado" are the fields the returns checks read.
  struct Caso {
    QString codigo;
    int id;
    const char* produto;
    int bloqueado;
    const char* especie;
    int liberado;
    int almoxarifado;
    int pallet;  // 0: none
    // Whether data_validade falls before today.
    bool vencida;
  };
  // Five pieces of 9, 6, 6, 6 and 3 characters, with today's date as ddMMyy. The length is
  // therefore 30 on any day, and the assert below guards that sum.
  const QString longo = QStringLiteral("950002001") + "009001" + "059450" + QDate::currentDate().toString("ddMMyy") + "000";
  ASSERT_EQ(longo.size(), 30);
  const Caso casos[] = {
      {"950001001", 9501, "9001", 0, "E", 1, 1, 0, false},
      {longo, 9502, "9001", 0, "E", 1, 1, 0, false},
      {" 950003001 ", 9503, "9002", 0, "E", 1, 1, 0, false},
      {"950004001", 9504, "9001", 1, "E", 1, 1, 0, false},
      {"950005001", 9505, "9001", 1, "E", 1, 1, 0, false},
      {"950006001", 9506, "9001", 0, "E", 1, 1, 0, true},
      {"950007001", 9507, "9001", 0, "DEV", 1, 9, 0, false},
      {"950008001", 9508, "9001", 0, "DEV", 0, 1, 0, false},
      {"950011001", 9511, "9001", 0, "E", 1, 1, 0, false},
      {"950021001", 9521, "9001", 0, "E", 1, 1, 1, false},
      {"950022001", 9522, "9001", 0, "E", 1, 1, 1, false},
      {"950031001", 9531, "2001", 0, "E", 1, 1, 0, false},
      {"950032001", 9532, "2002", 0, "E", 1, 1, 0, false},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.codigo.toStdString());
    const QString numero = numeroCaixa(*op, k.codigo);
    EXPECT_EQ(numero.size(), 9);
    const db::Result r = lote(*op, numero);
    // Exactly one stock lot per box number. With two lots, the query's newest-first order would
    // pick one, and the expected ids would be ambiguous.
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.value(0, "id_lote_entrada").toInt(), k.id);
    EXPECT_EQ(r.value(0, "codigo_produto").toString(), QString::fromLatin1(k.produto));
    EXPECT_EQ(r.value(0, "bloqueado").toInt(), k.bloqueado);
    EXPECT_EQ(r.value(0, "especie_movimento").toString(), QString::fromLatin1(k.especie));
    EXPECT_EQ(r.value(0, "liberado").toInt(), k.liberado);
    EXPECT_EQ(r.value(0, "codigo_almoxarifado").toInt(), k.almoxarifado);
    // A box without a pallet has a NULL id_pallet, which is compared here as 0.
    EXPECT_EQ(r.value(0, "id_pallet").isNull() ? 0 : r.value(0, "id_pallet").toInt(), k.pallet);
    // desmontar_automatico comes from the pallet's LEFT JOIN and is coalesced to 0. Only the
    // pallet boxes, 9521 and 9522, must carry 1.
    EXPECT_EQ(r.value(0, "desmontar_automatico").toInt(), k.pallet ? 1 : 0);
    EXPECT_EQ(r.value(0, "data_validade").toDate() < QDate::currentDate(), k.vencida);
    EXPECT_GT(r.value(0, "peso").toDouble(), 0);
    // The CASE in the query gives 1 unless the product counts shipped quantity, in which case it
    // gives the lot's own quantity. Either way, each demo box must come out as one unit.
    EXPECT_EQ(r.value(0, "quantidade").toInt(), 1);
  }

  // the same box is not in the branch's stock
  EXPECT_EQ(lote(*op, "950001001", 2).rowCount(), 0);
  // a code of a length without layout cuts no box number
  EXPECT_TRUE(numeroCaixa(*op, "95000100").isEmpty());

  // the lines where the demo reads them refuse expired raw material
  EXPECT_EQ(um(*op, "SELECT count(*) FROM kavro_pcp.linha_producao"
                    " WHERE id_linha_producao IN (3, 4) AND bloqueia_materia_prima_vencida = 1"),
            2);
  // box 9507 is in the company's returns warehouse, as the station asks it
  const db::Result devolucao = op->exec(
      "SELECT t.almoxarifado_devolucao, al.nome AS descricao, al.devolucao"
      "  FROM kavro_ven.parametros t LEFT JOIN kavro_mat.almoxarifado al ON al.codigo_almoxarifado = t.almoxarifado_devolucao"
      " WHERE t.codigo_empresa = 1");
  // Exactly one parameter row for company 1. Its returns warehouse must be 9 and flagged as a
  // returns warehouse, which matches box 9507's warehouse above.
  ASSERT_EQ(devolucao.rowCount(), 1);
  EXPECT_EQ(devolucao.value(0, "almoxarifado_devolucao").toInt(), 9);
  EXPECT_EQ(devolucao.value(0, "devolucao").toInt(), 1);
}

// Rails 1 and 2 are still assembled, with their boxes in stock. Rail 3 was dismantled yesterday by
// "supervisor" and has no boxes. Rail 99 does not exist.
TEST_F(LeituraEtiquetaServidor, DemoHookRails) {
  struct Caso {
    int gancheira;
    QStringList caixas;
    bool desmontada;
  };
  const Caso casos[] = {{1, {"000103001", "000104001"}, false},
                        {2, {"950011001", "950012001", "950013001"}, false},
                        {3, {}, true}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.gancheira);
    const db::Result g = op->exec(
        "SELECT G.DATA_DESMONTAGEM, G.USUARIO_DESMONTAGEM FROM KAVRO_PCP.GANCHEIRA G WHERE G.ID_GANCHEIRA = :ID_GANCHEIRA",
        {{"ID_GANCHEIRA", k.gancheira}});
    ASSERT_EQ(g.rowCount(), 1);
    // A NULL dismantling date means the rail is still assembled.
    EXPECT_EQ(!g.value(0, "data_desmontagem").isNull(), k.desmontada);
    if (k.desmontada) {
      EXPECT_EQ(g.value(0, "data_desmontagem").toDateTime().date(), QDate::currentDate().addDays(-1));
      EXPECT_EQ(g.value(0, "usuario_desmontagem").toString(), "supervisor");
    }
    const db::Result c = op->exec(
        "SELECT L.NUMERO_CAIXA FROM KAVRO_PCP.LOTE_ENTRADA L WHERE L.ID_GANCHEIRA = :ID_GANCHEIRA ORDER BY 1",
        {{"ID_GANCHEIRA", k.gancheira}});
    QStringList caixas;
    // ORDER BY 1 sorts the box numbers, so the list comparison does not depend on row order.
    for (int i = 0; i < c.rowCount(); ++i) caixas << c.value(i, 0).toString();
    EXPECT_EQ(caixas, k.caixas);
    // Every box on an assembled rail must still be found by the entry-lot query.
    for (const QString& caixa : k.caixas) EXPECT_EQ(lote(*op, caixa).rowCount(), 1) << caixa.toStdString();
  }
  EXPECT_EQ(op->exec("SELECT 1 FROM kavro_pcp.gancheira WHERE id_gancheira = 99").rowCount(), 0);
}

// ------------------------------------------------------ the block history

TEST_F(LeituraEtiquetaServidor, BlockHistoryShowsTheLatestOpenBlockOfABox) {
  // Sector 7 and reason 8 are added here. The pairs 2/3 and 2/1 already exist in the demo data;
  // box 9504's open 2/1 block is not inserted by this case.
  su->exec("INSERT INTO kavro_pcp.setor_industria VALUES (7, 'SIF')");
  su->exec("INSERT INTO kavro_pcp.motivo_bloqueio VALUES (8, 'RESÍDUO')");
  // lifted blocks never show; of two open blocks, the later one shows
  // whatever order they were written in
  su->exec("INSERT INTO kavro_pcp.historico_bloqueio_lote_entrada"
           " (id_lote_entrada, codigo_setor, codigo_motivo_bloqueio, data_bloqueio, data_desbloqueio)"
           " VALUES (9501, 7, 8, localtimestamp(0) - interval '1 hour', NULL),"
           "        (9501, 2, 3, localtimestamp(0) - interval '2 hours', NULL),"
           "        (9502, 7, 8, localtimestamp(0) - interval '2 hours', localtimestamp(0) - interval '1 hour'),"
           "        (9503, 2, 3, localtimestamp(0) - interval '1 hour', NULL),"
           "        (9503, 7, 8, localtimestamp(0) - interval '2 hours', NULL)");
  struct Caso {
    int caixa;
    const char* setor;  // nullptr: no row
    const char* motivo;
  };
  // Box 9501's later block (7/8, one hour ago) was inserted first, and box 9503's later block
  // (2/3) was also inserted first, so the ordering is by block date. Box 9502 has only a lifted
  // block. Box 9505 is blocked but has no history row, so both show nothing.
  const Caso casos[] = {{9501, "7-SIF", "8-RESÍDUO"},
                        {9503, "2-CONTROLE DE QUALIDADE", "3-ANÁLISE LABORATORIAL PENDENTE"},
                        {9504, "2-CONTROLE DE QUALIDADE", "1-TEMPERATURA ACIMA DO LIMITE"},
                        {9502, nullptr, nullptr},
                        {9505, nullptr, nullptr}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.caixa);
    const db::Result r = op->exec(
        "SELECT CODIGO_SETOR, DESCRICAO_SETOR_INDUSTRIA, CODIGO_MOTIVO_BLOQUEIO, DESCRICAO_MOTIVO_BLOQUEIO,"
        "       MENSAGEM_ERRO, MENSAGEM_ERRO_PALLET"
        "  FROM KAVRO_PCP.V_HIST_BLOQUEIO_LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA",
        {{"ID_LOTE_ENTRADA", k.caixa}});
    if (!k.setor) {
      EXPECT_EQ(r.rowCount(), 0);
      continue;
    }
    ASSERT_EQ(r.rowCount(), 1);
    const QString setor = QString::fromUtf8(k.setor), motivo = QString::fromUtf8(k.motivo);
    // The view's code and description are joined with "-", which is the same form the messages
    // embed.
    EXPECT_EQ(r.value(0, "codigo_setor").toString() + "-" + r.value(0, "descricao_setor_industria").toString(), setor);
    EXPECT_EQ(r.value(0, "codigo_motivo_bloqueio").toString() + "-" + r.value(0, "descricao_motivo_bloqueio").toString(),
              motivo);
    // Both refusal texts embed the same sector and reason strings: one for a single box, one for a
    // pallet containing blocked labels.
    EXPECT_EQ(r.value(0, "mensagem_erro").toString(),
              QString::fromUtf8("Operação não permitida! Esse produto foi bloqueado pelo Setor: ") + setor +
                  "! Pelo motivo: " + motivo + "! Verifique!");
    EXPECT_EQ(r.value(0, "mensagem_erro_pallet").toString(),
              QString::fromUtf8("Operação não permitida! Existem etiquetas bloqueadas pelo Setor: ") + setor +
                  "! Pelo motivo: " + motivo + " dentro deste Pallet! Verifique!");
  }
}

// 42501 is PostgreSQL's insufficient_privilege SQLSTATE. Reads must succeed for the station role,
// and writes must fail with exactly that state rather than any other error.
TEST_F(LeituraEtiquetaServidor, TheStationReadsWhatItNeedsAndAPlantLoginNothing) {
  // the application role reads the history, the rails and the origins, and keeps none of them
  for (const char* leitura : {"SELECT count(*) FROM kavro_pcp.v_hist_bloqueio_lote_entrada",
                              "SELECT count(*) FROM kavro_pcp.historico_bloqueio_lote_entrada",
                              "SELECT count(*) FROM kavro_pcp.gancheira",
                              "SELECT count(*) FROM kavro_pcp.ordem_producao_procedencia",
                              "SELECT count(*) FROM kavro_pcp.ordem_producao_lote",
                              "SELECT ativar_validacao_procedencia FROM kavro_pcp.linha_producao WHERE id_linha_producao = 4",
                              "SELECT sobra_producao FROM kavro_pcp.parametro_lote WHERE id_parametro_lote = 1"}) {
    SCOPED_TRACE(leitura);
    EXPECT_NO_THROW(op->exec(leitura));
  }
  for (const char* escrita : {"UPDATE kavro_pcp.gancheira SET data_desmontagem = localtimestamp(0)",
                              "DELETE FROM kavro_pcp.historico_bloqueio_lote_entrada",
                              "INSERT INTO kavro_pcp.ordem_producao_procedencia VALUES (4011, 4)"}) {
    SCOPED_TRACE(escrita);
    try {
      op->exec(escrita);
      // Reached only if the write went through, which fails the case.
      ADD_FAILURE() << "written";
    } catch (const db::AccessOrSyntaxError& e) {
      EXPECT_EQ(e.sqlState(), "42501");
    }
  }
  // a plant login outside the station reaches none of it
  auto login = tdb.user("operador", false);
  for (const char* tentativa : {"SELECT count(*) FROM kavro_pcp.v_hist_bloqueio_lote_entrada",
                                "SELECT count(*) FROM kavro_pcp.gancheira",
                                "CALL kavro_pcp.pkg_pallet__desmontar_pallet(1, 1)"}) {
    SCOPED_TRACE(tentativa);
    try {
      login->exec(tentativa);
      ADD_FAILURE() << "reached";
    } catch (const db::AccessOrSyntaxError& e) {
      EXPECT_EQ(e.sqlState(), "42501");
    }
  }
  // Pallet 1 still holds its two boxes after all the refused writes and calls, so none of them
  // changed anything.
  EXPECT_EQ(um(*su, "SELECT count(*) FROM kavro_pcp.lote_entrada WHERE id_pallet = 1"), 2);
}

// ------------------------------------------------------------- the pallet

TEST_F(LeituraEtiquetaServidor, DismantlingAPalletTakesEveryBoxOffItAndStampsItOnce) {
  // Moves box 9501 onto a new pallet 2 and counts the ledger first. This way the dismantling of
  // pallet 1 can be shown to leave other pallets and the ledger untouched.
  su->exec("INSERT INTO kavro_pcp.pallet (id_pallet, codigo_empresa) VALUES (2, 1)");
  su->exec("UPDATE kavro_pcp.lote_entrada SET id_pallet = 2 WHERE id_lote_entrada = 9501");
  const qlonglong razao = um(*su, "SELECT count(*) FROM kavro_ven.conta_corrente_produto");

  // The pallet id is passed as a double for a numeric parameter. The second argument 1 turns up
  // below as desmontagem_automatica = 1.
  op->exec("CALL kavro_pcp.pkg_pallet__desmontar_pallet(:ID_PALLET, 1)", {{"ID_PALLET", 1.0}});

  EXPECT_EQ(um(*su, "SELECT count(*) FROM kavro_pcp.lote_entrada WHERE id_pallet = 1"), 0);
  // its boxes stay in stock, where they were; another pallet keeps its box
  EXPECT_EQ(um(*su, "SELECT count(*) FROM kavro_pcp.lote_entrada WHERE id_lote_entrada IN (9521, 9522)"
                    " AND cancelado = 0 AND codigo_almoxarifado = 1 AND id_endereco_almoxarifado = 14"),
            2);
  EXPECT_EQ(um(*su, "SELECT count(*) FROM kavro_ven.conta_corrente_produto"), razao);
  EXPECT_EQ(um(*su, "SELECT id_pallet FROM kavro_pcp.lote_entrada WHERE id_lote_entrada = 9501"), 2);
  const QString carimbo = "SELECT usuario_desmontagem, desmontagem_automatica, data_desmontagem"
                          "  FROM kavro_pcp.pallet WHERE id_pallet = 1";
  db::Result p = su->exec(carimbo);
  EXPECT_EQ(p.value(0, "usuario_desmontagem").toString(), "operador");
  EXPECT_EQ(p.value(0, "desmontagem_automatica").toInt(), 1);
  const QDateTime quando = p.value(0, "data_desmontagem").toDateTime();
  // The stamp must be within two minutes of the client clock, which allows for clock skew between
  // client and server.
  EXPECT_LE(qAbs(quando.secsTo(QDateTime::currentDateTime())), 120);

  // asked again (a box of it read elsewhere, a box put back on it): no
  // error, the box leaves, the first dismantling keeps its stamp
  su->exec("UPDATE kavro_pcp.lote_entrada SET id_pallet = 1 WHERE id_lote_entrada = 9522");
  // A second call by another user with flag 0 still empties the pallet. The stamp must keep the
  // first user, the flag 1 and the exact same time.
  tdb.user("supervisor")->exec("CALL kavro_pcp.pkg_pallet__desmontar_pallet(1, 0)");
  EXPECT_EQ(um(*su, "SELECT count(*) FROM kavro_pcp.lote_entrada WHERE id_pallet = 1"), 0);
  p = su->exec(carimbo);
  EXPECT_EQ(p.value(0, "usuario_desmontagem").toString(), "operador");
  EXPECT_EQ(p.value(0, "desmontagem_automatica").toInt(), 1);
  EXPECT_EQ(p.value(0, "data_desmontagem").toDateTime(), quando);

  try {
    op->exec("CALL kavro_pcp.pkg_pallet__desmontar_pallet(424242, 1)");
    ADD_FAILURE() << "an unknown pallet was dismantled";
  } catch (const db::DbError& e) {
    // An unknown pallet raises P0002 (no_data_found) with its id in the message, rather than doing
    // nothing.
    EXPECT_EQ(e.sqlState(), "P0002");
    EXPECT_EQ(e.message(), QString::fromUtf8("Pallet 424242 não encontrado."));
  }
}

TEST_F(LeituraEtiquetaServidor, TwoStationsReadingBoxesOfOnePalletAtOnce) {
  // each station dismantles the pallet before it weighs its box, in one
  // transaction; the second waits for the first and finds it dismantled
  auto outra = tdb.user("supervisor");
  // The backend pid identifies the second session, so the superuser connection can see it waiting
  // on a lock.
  const int pidOutra = int(um(*outra, "SELECT pg_backend_pid()"));

  op->startTransaction();
  op->exec("CALL kavro_pcp.pkg_pallet__desmontar_pallet(1, 1)");
  // The first station holds its transaction open after dismantling and weighing box 9521. The
  // second station's dismantling call must block on it.
  grava(*op, 4011, 9521, "950021001", 18, 60.4);

  // Failures inside the thread are collected as text and asserted only after join, so no gtest
  // assertion runs on the second thread.
  std::string erro;
  std::thread segunda([&] {
    try {
      outra->startTransaction();
      outra->exec("CALL kavro_pcp.pkg_pallet__desmontar_pallet(1, 1)");
      grava(*outra, 4011, 9522, "950022001", 18, 61.9);
      outra->commit();
    } catch (const std::exception& e) {
      erro = e.what();
      // The rollback is issued only if the failure left the transaction open.
      if (outra->inTransaction()) outra->rollback();
    }
  });
  // This must come before the commit; once the first station commits, there is no wait left to
  // observe.
  EXPECT_TRUE(kavro::test::esperaTrava(*su, pidOutra)) << "the second station did not wait for the pallet";
  op->commit();
  segunda.join();
  ASSERT_TRUE(erro.empty()) << erro;

  // Both boxes were weighed, and both end cancelled and off the pallet. The stamp still names the
  // first station's user, so the second station's dismantling call left it as it was.
  EXPECT_EQ(um(*su, "SELECT count(*) FROM kavro_pec.pesagem_desossa WHERE id_lote_entrada IN (9521, 9522)"), 2);
  EXPECT_EQ(um(*su, "SELECT count(*) FROM kavro_pcp.lote_entrada WHERE id_lote_entrada IN (9521, 9522)"
                    " AND cancelado = 1 AND id_pallet IS NULL"),
            2);
  EXPECT_EQ(su->exec("SELECT usuario_desmontagem FROM kavro_pcp.pallet WHERE id_pallet = 1").value(0, 0).toString(),
            "operador");
}

// ------------------------------------------------- one box, two stations

TEST_F(LeituraEtiquetaServidor, OneBoxReadAtTwoStationsAtOnceIsWeighedOnce) {
  struct Caso {
    const char* nome;
    int caixa;
    QString codigo;
    int ordemSegunda;
    bool primeiraConfirma;
  };
  // the same order makes the stations meet at the order first, another
  // order only at the box
  const Caso casos[] = {{"same order, the first commits", 9501, "950001001", 4011, true},
                        {"another order, the first commits", 9502, "950002001", 3011, true},
                        {"another order, the first rolls back", 9503, "950003001", 3011, false}};
  // The second station's session is opened once and reused across cases. Its pid is taken for the
  // lock-wait checks.
  auto outra = tdb.user("supervisor");
  const int pidOutra = int(um(*outra, "SELECT pg_backend_pid()"));
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    // The second station reads the box as it would at the station, cutting the number and querying
    // stock. This gives the product and weight both stations record.
    const db::Result lido = lote(*outra, numeroCaixa(*outra, k.codigo));
    ASSERT_EQ(lido.rowCount(), 1);
    ASSERT_EQ(lido.value(0, "id_lote_entrada").toInt(), k.caixa);
    const int produto = lido.value(0, "sequencial_produto").toInt();
    const double peso = lido.value(0, "peso").toDouble();
    // Counters read through the superuser before the race. The weighing count is per the second
    // station's order.
    auto pesagensSegunda = [&] {
      return um(*su, "SELECT count(*) FROM kavro_pec.pesagem_desossa WHERE id_ordem_producao = :o", {{"o", k.ordemSegunda}});
    };
    auto razao = [&] { return um(*su, "SELECT count(*) FROM kavro_ven.conta_corrente_produto"); };
    auto quarteios = [&] { return um(*su, "SELECT count(*) FROM kavro_pcp.quarteio"); };
    const qlonglong pesagensAntes = pesagensSegunda(), razaoAntes = razao(), quarteiosAntes = quarteios();

    op->startTransaction();
    // The first station records the box and keeps its transaction open, so the second station's
    // recording must wait for it.
    grava(*op, 4011, k.caixa, k.codigo, produto, peso);

    bool gravou = false;
    QString recusa;
    std::string erro;
    std::thread segunda([&] {
      try {
        outra->startTransaction();
        try {
          grava(*outra, k.ordemSegunda, k.caixa, k.codigo, produto, peso);
          gravou = true;
        } catch (const db::RaisedException& e) {
          recusa = e.message();
        }
        // The commit happens only when the piece was accepted. After a refusal the transaction is
        // rolled back so that nothing of it stays.
        if (gravou)
          outra->commit();
        else
          outra->rollback();
      } catch (const std::exception& e) {
        erro = e.what();
      }
    });
    EXPECT_TRUE(kavro::test::esperaTrava(*su, pidOutra)) << "the second station did not wait for the first";
    // Committing hands the box to the first station. Rolling back frees the box, so the waiting
    // station records it.
    if (k.primeiraConfirma)
      op->commit();
    else
      op->rollback();
    segunda.join();
    ASSERT_TRUE(erro.empty()) << erro;

    // In every case the box ends with exactly one weighing and is marked cancelled.
    // usuario_cancelamento tells which station won.
    EXPECT_EQ(um(*su, "SELECT count(*) FROM kavro_pec.pesagem_desossa WHERE id_lote_entrada = :c", {{"c", k.caixa}}), 1);
    EXPECT_EQ(um(*su, "SELECT cancelado FROM kavro_pcp.lote_entrada WHERE id_lote_entrada = :c", {{"c", k.caixa}}), 1);
    const QString dono = su->exec("SELECT usuario_cancelamento FROM kavro_pcp.lote_entrada WHERE id_lote_entrada = :c",
                                  {{"c", k.caixa}})
                             .value(0, 0)
                             .toString();
    const qlonglong novasSegunda = pesagensSegunda() - pesagensAntes;
    if (k.primeiraConfirma) {
      EXPECT_FALSE(gravou);
      EXPECT_EQ(recusa, kJaLida);
      EXPECT_EQ(dono, "operador");
      // nothing of the refused piece: no weighing on its order (the same
      // order counts the first station's one), no ledger row, no quartering
      EXPECT_EQ(novasSegunda, k.ordemSegunda == 4011 ? 1 : 0);
      EXPECT_EQ(razao(), razaoAntes);
      EXPECT_EQ(quarteios(), quarteiosAntes);
    } else {
      // The first station rolled back, so the second records the box, owns its cancellation, and
      // adds one weighing to order 3011.
      EXPECT_TRUE(gravou) << recusa.toStdString();
      EXPECT_EQ(dono, "supervisor");
      EXPECT_EQ(novasSegunda, 1);
    }
    // read again later, anywhere: gone from stock, refused if recorded
    EXPECT_EQ(lote(*op, k.codigo).rowCount(), 0);
    // Recording the same box again, outside any transaction, is refused by the database as well.
    EXPECT_THROW(grava(*op, 4011, k.caixa, k.codigo, produto, peso), db::RaisedException);
  }
}

}  // namespace
