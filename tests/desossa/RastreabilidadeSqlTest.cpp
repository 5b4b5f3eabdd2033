// The server side of reading slaughter traceability labels, on the real
// database: the demo labels as the reading finds them, the statements of
// the read (register, the order's earlier weighing, the quartering boxes,
// the pieces already read), and one label weighed at two stations at once.
#include <gtest/gtest.h>

#include <QDate>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "database/Connection.h"
#include "database/Errors.h"
#include "desossa/leitura/RastreabilidadeSql.h"
#include "support/TestDatabase.h"

using namespace kavro;
using kavro::test::TestDatabase;
namespace r = kavro::sql::rastreabilidade;

namespace {

QString texto(const QStringList& linhas) { return linhas.join(u'\n'); }

// One piece recorded as the confirmation passes a traceability label:
// without a box read, the label's register and side.
const char* const kGrava =
    "SELECT * FROM kavro_pec.pkg_pesagem_desossa__grava("
    "  id_ordem_producao => CAST(:ordem AS numeric), peso => 60.5, sequencial_produto => 20,"
    "  id_lote_entrada => CAST(:caixa AS numeric), forma_entrada => 'A',"
    "  etiqueta_rastreabilidade => CAST(:etiqueta AS text), id_registro_abate => CAST(:registro AS numeric),"
    "  banda => CAST(:banda AS text), numero => 1)";

class RastreabilidadeSql : public ::testing::Test {
 protected:
  void SetUp() override {
    KAVRO_REQUIRE_DB();
    su = tdb.superuser();
    op = tdb.user("operador");
  }

  qlonglong um(db::Connection& c, const QString& sql, const db::Params& p = {}) { return c.exec(sql, p).value(0, 0).toLongLong(); }

  // The station's statement, as the operator's session runs it.
  db::Result roda(const QStringList& sql, const db::Params& p) { return op->exec(texto(sql), p); }

  // Records a weighing of the label into the order, as the confirmation
  // does: a traceability label with its register and side (the digit).
  void grava(db::Connection& c, int ordem, const QString& etiqueta, const QVariant& caixa = {}) {
    QVariant registro, banda;
    if (etiqueta.startsWith(u'R') && etiqueta.size() == 16) {
      registro = etiqueta.mid(1, 13);
      banda = etiqueta.mid(14, 1) == "A" ? "1" : etiqueta.mid(14, 1) == "B" ? "2" : etiqueta.mid(14, 1);
    }
    c.exec(kGrava, {{"ordem", ordem}, {"caixa", caixa}, {"etiqueta", etiqueta}, {"registro", registro}, {"banda", banda}});
  }

  QList<qlonglong> caixas(const QVariant& registro, const QVariant& banda, const QVariant& peca, const QString& codigo) {
    const db::Result res =
        roda(r::caixasQuarteio(), {{"ID_REGISTRO_ABATE", registro}, {"BANDA", banda}, {"TIPO_PECA", peca}, {"CODIGO", codigo}});
    QList<qlonglong> ids;
    for (int i = 0; i < res.rowCount(); ++i) {
      ids << res.value(i, "id_lote_entrada").toLongLong();
      EXPECT_EQ(res.value(i, "codbar").toString(),
                su->exec("SELECT numero_caixa FROM kavro_pcp.lote_entrada WHERE id_lote_entrada = :i", {{"i", ids.last()}})
                    .value(0, 0)
                    .toString());
    }
    return ids;
  }

  bool lida(const QVariant& registro, const QString& campo) {
    return roda(r::pecaJaLida(), {{"ID_REGISTRO_ABATE", registro}, {"CAMPO", campo}}).rowCount() > 0;
  }

  QVariant jaPesada(const QString& etiqueta, const QVariant& ordem) {
    const db::Result res = roda(r::jaPesadaNaOrdem(), {{"ETIQUETA", etiqueta}, {"ID_ORDEM_PRODUCAO", ordem}});
    return res.rowCount() == 0 ? QVariant() : res.value(0, "id_pesagem_desossa");
  }


  TestDatabase tdb;
  std::unique_ptr<db::Connection> su, op;
};

// ------------------------------------------------------- the demo labels

// What each demo code of the README finds on the server, at order 12011
// (the traced hindquarter, lot 503 killed yesterday).
TEST_F(RastreabilidadeSql, DemoLabelsFindWhatTheReadmeSays) {
  struct Caso {
    const char* codigo;
    bool registro;       // the register exists
    bool pesada;         // it has a carcass weighing
    int diasAbate;       // its slaughter, days before today
    const char* anomalia;  // disqualifying anomaly of its side, or ""
    const char* produto;   // product of the box the code numbers, or "" when none is in stock
  };
  const Caso casos[] = {
      {"R000000000060111", true, true, 1, "", "9101"},    {"R000000000060121", true, true, 1, "", "9101"},
      {"R000000000060113", true, true, 1, "", "9103"},    {"R000000000060123", true, true, 1, "", "9103"},
      {"R000000000060211", true, true, 1, "", "9101"},    {"R000000000060221", true, true, 1, "", "9101"},
      {"R000000000060311", true, true, 1, "", "9101"},    {"R000000000060411", true, true, 1, "", "9101"},
      {"R000000000060511", true, true, 1, "", "9101"},    {"R000000000060611", true, false, 1, "", "9101"},
      {"R000000000060711", true, true, 1, "CISTICERCOSE", "9101"},
      {"R000000000060721", true, true, 1, "", "9101"},    {"R000000000040311", true, true, 2, "", "9101"},
      {"R000000000040313", true, true, 2, "", "9103"},    {"R000000000069911", false, false, 0, "", "9101"},
      {"R000000000060213", true, true, 1, "", ""},
  };
  const QDate hoje = QDate::currentDate();
  for (const Caso& k : casos) {
    const QString codigo = QString::fromLatin1(k.codigo);
    SCOPED_TRACE(k.codigo);
    const db::Result reg = roda(r::registroAbate(), {{"ID_REGISTRO_ABATE", codigo.mid(1, 13)}});
    ASSERT_EQ(reg.rowCount(), k.registro ? 1 : 0);
    if (k.registro) {
      EXPECT_EQ(reg.value(0, "id_carcaca_pesagem").toLongLong() != 0, k.pesada);
      EXPECT_EQ(reg.value(0, "data_abate").toDate(), hoje.addDays(-k.diasAbate));
      EXPECT_EQ(reg.value(0, "id_especie").toInt(), 1);
    }
    const db::Result anomalias = su->exec(
        "SELECT string_agg(H.motivo_desclassificacao, ',') FROM kavro_pec.historico_anomalia H"
        " WHERE H.id_registro_abate = CAST(:r AS bigint) AND H.banda IN ('AB', :b)",
        {{"r", codigo.mid(1, 13).toLongLong()}, {"b", codigo.mid(14, 1) == "1" ? "A" : "B"}});
    EXPECT_EQ(anomalias.value(0, 0).toString(), QString::fromLatin1(k.anomalia));
    // the box the code numbers, in stock, with the quartering the code names
    const db::Result caixa = su->exec(
        "SELECT P.codigo_produto FROM kavro_pcp.lote_entrada L JOIN kavro_ven.produto P USING (sequencial_produto)"
        " JOIN kavro_mat.almoxarifado A ON A.codigo_almoxarifado = L.codigo_almoxarifado AND A.codigo_empresa = 1"
        " WHERE L.numero_caixa = :c AND L.cancelado = 0 AND L.expedido = 0",
        {{"c", codigo}});
    EXPECT_EQ(caixa.rowCount() == 0 ? QString() : caixa.value(0, 0).toString(), QString::fromLatin1(k.produto));
    if (*k.produto)
      EXPECT_EQ(caixas(codigo.mid(1, 13), codigo.mid(14, 1), codigo.mid(15, 1), codigo).size(), 1);
    EXPECT_FALSE(jaPesada(codigo, 12011).isValid());
  }

  // both orders of the line were killed yesterday; only the hindquarter's
  // has a slaughter lot, and its market refuses cysticercosis
  const db::Result ordens = su->exec(
      "SELECT O.id_ordem_producao, O.data_abate, LA.numero_lote, P.codigo_produto, T.id_linha_producao,"
      "       L.forma_entrada_padrao"
      "  FROM kavro_pcp.ordem_producao O JOIN kavro_pcp.tabela_pcp T USING (id_tabela_pcp)"
      "  JOIN kavro_pcp.linha_producao L USING (id_linha_producao)"
      "  JOIN kavro_ven.produto P ON P.sequencial_produto = O.sequencial_produto"
      "  LEFT JOIN kavro_pec.lote_abate LA ON LA.id_lote_abate = O.id_lote_abate"
      " WHERE O.id_tabela_pcp = 1201 ORDER BY 1");
  ASSERT_EQ(ordens.rowCount(), 2);
  EXPECT_EQ(ordens.value(0, "data_abate").toDate(), hoje.addDays(-1));
  EXPECT_EQ(ordens.value(1, "data_abate").toDate(), hoje.addDays(-1));
  EXPECT_EQ(ordens.value(0, "numero_lote").toInt(), 503);
  EXPECT_TRUE(ordens.value(1, "numero_lote").isNull());
  EXPECT_EQ(ordens.value(0, "codigo_produto").toString(), "9101");
  EXPECT_EQ(ordens.value(1, "codigo_produto").toString(), "9103");
  EXPECT_EQ(ordens.value(0, "forma_entrada_padrao").toString(), "A");
  EXPECT_EQ(um(*su,
               "SELECT count(*) FROM kavro_pcp.item_tabela_pcp I JOIN kavro_ven.ordem_venda OV USING (id_ordem_venda)"
               " JOIN kavro_pec.destino_abate_motivo M ON M.id_destino_abate = OV.id_destino_abate"
               " WHERE I.id_tabela_pcp = 1201 AND M.motivo_desclassificacao = 'CISTICERCOSE' AND M.desclassifica = 1"),
            1);
  // the box number of a 16-character code is the whole code
  const db::Result layout = su->exec(
      "SELECT I.posicao, I.qtd_digitos FROM kavro_pcp.parametro_codigo_barras P"
      " JOIN kavro_pcp.item_parametro_codigo_barras I USING (id_parametro_codigo_barras)"
      " WHERE P.campo_chave = 16 AND I.coluna_relacionada = 'NUMERO_CAIXA'");
  ASSERT_EQ(layout.rowCount(), 1);
  EXPECT_EQ(layout.value(0, "posicao").toInt(), 1);
  EXPECT_EQ(layout.value(0, "qtd_digitos").toInt(), 16);
}

// ------------------------------------------------------- the statements

TEST_F(RastreabilidadeSql, TheRegisterOfALabel) {
  struct Caso {
    const char* nome;
    QVariant registro;
    int linhas;
    qlonglong carcaca;
    const char* classificacao;
    int idadeMinima, idadeMaxima;
  };
  const Caso casos[] = {
      {"as cut from the label", "0000000000601", 1, 60601, "EX", 12, 24},
      {"as a number", 601.0, 1, 60601, "EX", 12, 24},
      {"without carcass weighing", "0000000000606", 1, 0, "EX", 12, 24},
      {"pork: not typed, no age class", "0000000000501", 1, 60501, "AA", 0, 0},
      {"never slaughtered here", "0000000000699", 0, 0, "", 0, 0},
      {"not a number", "00000000006X1", 0, 0, "", 0, 0},
      {"a fraction", 601.5, 0, 0, "", 0, 0},
      {"nothing", QVariant(), 0, 0, "", 0, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    const db::Result res = roda(r::registroAbate(), {{"ID_REGISTRO_ABATE", k.registro}});
    ASSERT_EQ(res.rowCount(), k.linhas);
    if (!k.linhas) continue;
    EXPECT_EQ(res.value(0, "id_carcaca_pesagem").toLongLong(), k.carcaca);
    EXPECT_EQ(res.value(0, "resultado_classificacao").toString(), QString::fromLatin1(k.classificacao));
    EXPECT_EQ(res.value(0, "idade_minima").toInt(), k.idadeMinima);
    EXPECT_EQ(res.value(0, "idade_maxima").toInt(), k.idadeMaxima);
    for (const char* coluna : {"id_endereco_almoxarifado", "data_abate", "id_especie", "id_tipificacao", "id_qualidade"})
      EXPECT_GE(res.columnIndex(QString::fromLatin1(coluna)), 0) << coluna;
  }
}

TEST_F(RastreabilidadeSql, AnEarlierWeighingOfTheLabelInTheOrderWhicheverWayItsSideIsSpelled) {
  EXPECT_FALSE(jaPesada("R000000000060111", 12011).isValid());
  grava(*op, 12011, "R0000000000601A1", 9601);
  const qlonglong id = um(*su, "SELECT max(id_pesagem_desossa) FROM kavro_pec.pesagem_desossa WHERE id_ordem_producao = 12011");
  struct Caso {
    const char* etiqueta;
    QVariant ordem;
    bool acha;
  };
  const Caso casos[] = {
      {"R000000000060111", 12011, true},   {"R0000000000601A1", 12011, true}, {" R000000000060111 ", 12011.0, true},
      {"R000000000060111", 12012, false},  // another order
      {"R000000000060121", 12011, false},  // the other side
      {"R000000000060113", 12011, false},  // another piece of the side
      {"R0000000000601C1", 12011, false},  // no traceability code
      {"R000000000060111", QVariant(), false},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.etiqueta);
    const QVariant achou = jaPesada(QString::fromLatin1(k.etiqueta), k.ordem);
    EXPECT_EQ(achou.isValid(), k.acha);
    if (k.acha) EXPECT_EQ(achou.toLongLong(), id);
  }
  // a reversal deletes the weighing: the label may be read again
  su->exec("DELETE FROM kavro_pec.pesagem_desossa WHERE id_pesagem_desossa = :i", {{"i", id}});
  EXPECT_FALSE(jaPesada("R000000000060111", 12011).isValid());
}

TEST_F(RastreabilidadeSql, QuarteringBoxesOfALabelStillInStock) {
  // the side as the label prints it, as its digit, the fields as numbers
  EXPECT_EQ(caixas("0000000000601", "1", "1", "R000000000060111"), QList<qlonglong>({9601}));
  EXPECT_EQ(caixas("0000000000601", "A", "1", "R0000000000601A1"), QList<qlonglong>({9601}));
  EXPECT_EQ(caixas(601.0, "B", 3, "R0000000000601B3"), QList<qlonglong>({9604}));
  EXPECT_EQ(caixas("0000000000601", "2", "2", "R000000000060122"), QList<qlonglong>());  // no pistola boxed
  EXPECT_EQ(caixas("0000000000699", "2", "1", "R000000000069921"), QList<qlonglong>());
  EXPECT_EQ(caixas("00000000006X1", "1", "1", "R00000000006X111"), QList<qlonglong>());
  EXPECT_EQ(caixas("0000000000601", "3", "1", "R000000000060131"), QList<qlonglong>());

  // every box of the quartering box's number still in stock, newest first:
  // the box rebuilt on a pallet under the same number is the quarter too
  su->exec("INSERT INTO kavro_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, codigo_almoxarifado)"
           " VALUES (9690, 'R000000000060211', 20, 58.4, 1)");
  EXPECT_EQ(caixas("0000000000602", "1", "1", "R000000000060211"), QList<qlonglong>({9690, 9605}));
  // a box consumed by a weighing, shipped or cancelled is not
  grava(*op, 12011, "R000000000060211", 9605);
  EXPECT_EQ(caixas("0000000000602", "1", "1", "R000000000060211"), QList<qlonglong>({9690}));
  su->exec("UPDATE kavro_pcp.lote_entrada SET expedido = 1 WHERE id_lote_entrada = 9690");
  EXPECT_EQ(caixas("0000000000602", "1", "1", "R000000000060211"), QList<qlonglong>());
  su->exec("UPDATE kavro_pcp.lote_entrada SET cancelado = 1 WHERE id_lote_entrada = 9606");
  EXPECT_EQ(caixas("0000000000602", "2", "1", "R000000000060221"), QList<qlonglong>());
  // a reversed quartering stands for no box, whichever stamp it carries
  su->exec("UPDATE kavro_pcp.quarteio SET data_estorno = localtimestamp(0) WHERE id_quarteio = 9602");
  EXPECT_EQ(caixas("0000000000601", "2", "1", "R000000000060121"), QList<qlonglong>());
  su->exec("UPDATE kavro_pcp.quarteio SET usuario_estorno = 'supervisor' WHERE id_quarteio = 9603");
  EXPECT_EQ(caixas("0000000000601", "1", "3", "R000000000060113"), QList<qlonglong>());

  // a quartering without piece type is found by the box numbered with the
  // code itself, after the register's own boxes (box 9691 of a quartering
  // of 605's side B, numbered otherwise; box 9692 numbered by the label)
  su->exec("INSERT INTO kavro_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, codigo_almoxarifado)"
           " VALUES (9691, '000605201', 20, 60.1, 1), (9692, 'R000000000060521', 20, 59.6, 1)");
  su->exec("INSERT INTO kavro_pcp.quarteio (id_quarteio, id_registro_abate, banda, tipo_peca, id_lote_entrada)"
           " VALUES (9691, 605, '2', 1, 9691), (9692, 605, '2', NULL, 9692)");
  EXPECT_EQ(caixas("0000000000605", "2", "1", "R000000000060521"), QList<qlonglong>({9691, 9692}));
  EXPECT_EQ(caixas("0000000000605", "B", "1", " R0000000000605B1 "), QList<qlonglong>({9691}));
  EXPECT_EQ(caixas("0000000000605", "2", "3", " R000000000060521 "), QList<qlonglong>({9692}));
}

// The register's flags follow the weighings of its pieces, in any order:
// set by the first, cleared when the last is reversed.
TEST_F(RastreabilidadeSql, PiecesReadFollowTheWeighings) {
  auto flags = [&](int registro) {
    const db::Result res = su->exec("SELECT a1, a2, a3, b1, b2, b3 FROM kavro_pec.registro_abate WHERE id_registro_abate = :r",
                                    {{"r", registro}});
    QString s;
    for (int i = 0; i < 6; ++i) s += res.value(0, i).toString();
    return s;
  };
  EXPECT_EQ(flags(601), "000000");
  EXPECT_FALSE(lida("0000000000601", "A1"));

  grava(*op, 12011, "R0000000000601A1");
  grava(*op, 12012, "R000000000060123");
  EXPECT_EQ(flags(601), "100001");
  for (const char* campo : {"A1", "a1 ", "B3"}) EXPECT_TRUE(lida("0000000000601", campo)) << campo;
  for (const char* campo : {"A2", "A3", "B1", "B2", "C1", ""}) EXPECT_FALSE(lida("0000000000601", campo)) << campo;
  EXPECT_TRUE(lida(601.0, "A1"));
  EXPECT_FALSE(lida("0000000000602", "A1"));

  // the same piece in a second order, then both reversed one by one
  grava(*op, 12012, "R000000000060111");
  const QString apaga = "DELETE FROM kavro_pec.pesagem_desossa WHERE id_ordem_producao = :o AND etiqueta_rastreabilidade = :e";
  op->exec(apaga, {{"o", 12011}, {"e", "R0000000000601A1"}});
  EXPECT_EQ(flags(601), "100001");
  op->exec(apaga, {{"o", 12012}, {"e", "R000000000060111"}});
  EXPECT_EQ(flags(601), "000001");

  // a box label, and a label of a register never slaughtered here, touch
  // no register
  grava(*op, 12011, "950001001");
  grava(*op, 12011, "R000000000069911");
  EXPECT_EQ(um(*su, "SELECT count(*) FROM kavro_pec.registro_abate WHERE a1 + a2 + a3 + b1 + b2 + b3 > 0"), 1);
}

// ------------------------------------------------------- two stations

// Two stations weigh a label at once. The first holds its transaction open
// while the second records; whatever the second must wait for (the order,
// the label, the carcass), it sees the first's outcome.
TEST_F(RastreabilidadeSql, OneLabelWeighedAtTwoStationsAtOnce) {
  struct Caso {
    const char* nome;
    const char* etiquetaPrimeira;
    const char* etiquetaSegunda;
    int ordemSegunda;
    bool primeiraConfirma;
    bool gatilho;        // the server's trigger in place (off: the index alone)
    bool segundaEspera;  // the second waits for the first's transaction
    bool segundaGrava;
    int pesagens;  // weighings of the second label made by both
  };
  const Caso casos[] = {
      {"same order, same label", "R000000000060111", "R000000000060111", 12011, true, true, true, false, 1},
      {"same order, the label spelled with its letter", "R000000000060121", "R0000000000601B1", 12011, true, true, true,
       false, 1},
      {"same order, the index alone", "R000000000060211", "R0000000000602A1", 12011, true, false, true, false, 1},
      {"same order, the first rolls back", "R000000000060221", "R000000000060221", 12011, false, true, true, true, 1},
      {"same order, another label", "R000000000060311", "R000000000060411", 12011, true, true, true, true, 1},
      {"another order, same label", "R000000000060511", "R000000000060511", 12012, true, true, true, true, 2},
  };
  auto outra = tdb.user("supervisor");
  const int pidOutra = int(um(*outra, "SELECT pg_backend_pid()"));
  auto pesagens = [&](const char* etiqueta) {
    return um(*su,
              "SELECT count(*) FROM kavro_pec.pesagem_desossa"
              " WHERE kavro_pec.etiqueta_rastreabilidade_normalizada(etiqueta_rastreabilidade)"
              "     = kavro_pec.etiqueta_rastreabilidade_normalizada(:e)",
              {{"e", QString::fromLatin1(etiqueta)}});
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    if (!k.gatilho) su->exec("ALTER TABLE kavro_pec.pesagem_desossa DISABLE TRIGGER pesagem_desossa_etiqueta_unica");
    const qlonglong antes = pesagens(k.etiquetaSegunda);

    op->startTransaction();
    grava(*op, 12011, k.etiquetaPrimeira);

    bool gravou = false;
    std::optional<db::IntegrityViolation> recusa;
    std::string erro;
    std::thread segunda([&] {
      try {
        outra->startTransaction();
        try {
          grava(*outra, k.ordemSegunda, k.etiquetaSegunda);
          gravou = true;
        } catch (const db::IntegrityViolation& e) {
          recusa = e;
        }
        if (gravou)
          outra->commit();
        else
          outra->rollback();
      } catch (const std::exception& e) {
        erro = e.what();
      }
    });
    EXPECT_EQ(kavro::test::esperaTrava(*su, pidOutra), k.segundaEspera);
    if (k.primeiraConfirma)
      op->commit();
    else
      op->rollback();
    segunda.join();
    if (!k.gatilho) su->exec("ALTER TABLE kavro_pec.pesagem_desossa ENABLE TRIGGER pesagem_desossa_etiqueta_unica");
    ASSERT_TRUE(erro.empty()) << erro;

    EXPECT_EQ(gravou, k.segundaGrava);
    EXPECT_EQ(recusa.has_value(), !k.segundaGrava);
    if (recusa) {
      EXPECT_TRUE(r::etiquetaJaPesadaNaOrdem(*recusa)) << recusa->message().toStdString();
      QString digitos = QString::fromLatin1(k.etiquetaSegunda);
      digitos[14] = digitos[14] == u'A' ? u'1' : digitos[14] == u'B' ? u'2' : digitos[14];
      if (k.gatilho)
        EXPECT_TRUE(recusa->message().startsWith(QString::fromUtf8("Etiqueta já Lida!\nA etiqueta ") + digitos +
                                                 QString::fromUtf8(" já foi pesada nesta ordem de produção")))
            << recusa->message().toStdString();
    }
    // the second label's weighings now: never two in one order
    EXPECT_EQ(pesagens(k.etiquetaSegunda) - antes, k.pesagens);
  }
  // the other error of the same SQLSTATE is not taken for this one
  const db::IntegrityViolation outraChave("duplicate key value violates unique constraint \"pesagem_desossa_pkey\"",
                                          "23505");
  EXPECT_FALSE(r::etiquetaJaPesadaNaOrdem(outraChave));
}

}  // namespace
