// The reversal of a weighing on the server: the tables it touches are, row
// for row, as before the weighing (a plain box, a hook rail, automatic
// quartering with and without a box read, a lot weighed twice by the
// reader); a failure anywhere leaves everything as it was, a hook rail is
// reversed whole or not at all; two stations reversing one label, or one
// reversing while another weighs from the box, never leave a box both in
// stock and consumed nor a weighing without its box.
#include <gtest/gtest.h>

#include <QThread>
#include <atomic>
#include <thread>

#include "LeituraDemoFixture.h"
#include "TabelasEstoque.h"
#include "desossa/EstornoEtiquetasSql.h"
#include "desossa/sessao/EstornoEtiquetas.h"

using namespace kavro;
using namespace kavro::test;

namespace {

class EstornoSql : public LeituraDemo {
 protected:
  QString tabelas() { return tabelasEstoque(*su); }
  qint64 um(const QString& sql, const db::Params& p = {}) { return su->exec(sql, p).value(0, 0).toLongLong(); }
  qint64 ultimaPesagem() { return um("SELECT coalesce(max(id_pesagem_desossa), 0) FROM kavro_pec.pesagem_desossa"); }

  // The record of a label of the order, confirmed.
  static TEtiqueta registro(TDatabase& base, const QString& tipo, const QString& etiqueta, int ordem = kOrdemLeitor) {
    std::optional<TEtiqueta> e = estorno::consultaEtiqueta(base, tipo, etiqueta, ordem);
    if (!e) throw std::runtime_error("no weighing of " + etiqueta.toStdString());
    e->ConfimadoEstorno = true;
    return *e;
  }
  // Reversed in a transaction of its own on `base`; the weighings undone.
  static int estorna(TDatabase& base, const TEtiqueta& e) {
    db::Connection& con = base.connection();
    con.startTransaction();
    try {
      const int n = estorno::estornaEtiqueta(base, e);
      con.commit();
      return n;
    } catch (...) {
      if (con.inTransaction()) con.rollback();
      throw;
    }
  }
  // A piece recorded by the recording routine on the station's connection.
  qint64 grava(db::Connection& con, const db::Params& p, const QString& extra = {}) {
    return con
        .exec("SELECT id_pesagem_gravada FROM kavro_pec.pkg_pesagem_desossa__grava(id_ordem_producao => CAST(:o AS numeric),"
              " peso => CAST(:peso AS numeric), sequencial_produto => 18, id_lote_entrada => CAST(:caixa AS numeric),"
              " forma_entrada => CAST(:forma AS text)" +
                  extra + ")",
              p)
        .value(0, 0)
        .toLongLong();
  }
  qint64 quarteia(const QVariant& caixa, double peso) {
    return grava(host ? *host : *su, {{"o", kOrdemLeitor}, {"peso", peso}, {"caixa", caixa}, {"forma", "L"}},
                 ", insere_quarteio => 1, codigo_almoxarifado => 1, id_linha_producao => 4, forma_pesagem => 'Q',"
                 " tipo_peca => 1, quantidade => 1, especie_movimento => 'E'");
  }
  // A box is consumed exactly when a weighing is out of it, and no weighing
  // names a box that is not there.
  void invariantes(const QString& numeroCaixa) {
    const db::Result r = su->exec(
        "SELECT L.cancelado, (SELECT count(*) FROM kavro_pec.pesagem_desossa PD WHERE PD.id_lote_entrada = L.id_lote_entrada)"
        " FROM kavro_pcp.lote_entrada L WHERE L.numero_caixa = :n",
        {{"n", numeroCaixa}});
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.value(0, 0).toInt() == 1, r.value(0, 1).toInt() > 0) << numeroCaixa.toStdString();
    EXPECT_LE(r.value(0, 1).toInt(), 1) << numeroCaixa.toStdString();
    EXPECT_EQ(um("SELECT count(*) FROM kavro_pec.pesagem_desossa PD WHERE PD.id_lote_entrada IS NOT NULL"
                 " AND NOT EXISTS (SELECT 1 FROM kavro_pcp.lote_entrada L WHERE L.id_lote_entrada = PD.id_lote_entrada)"),
              0);
  }
  int backendPid(db::Connection& c) { return c.exec("SELECT pg_backend_pid()").value(0, 0).toInt(); }
};

}  // namespace

TEST_F(EstornoSql, EveryKindOfWeighingReversedLeavesTheTablesAsBeforeIt) {
  lista = std::make_unique<PesagemDesossaLista>(db);
  std::unique_ptr<PesagemDesossaDetalhe> estacao = abreEstacao(db, *lista, portas);
  PesagemDesossaDetalhe& s = *estacao;
  struct Caso {
    const char* nome;
    std::function<void()> pesa;
    std::function<void()> estorna;
  } casos[] = {
      {"a plain box read",
       [&] { s.chegadaLeitor("950001001"); },
       [&] { EXPECT_EQ(estorna(db, registro(db, "C", "950001001")), 1); }},
      {"a hook rail (G2)",
       [&] { s.chegadaLeitor("G2"); },
       [&] { EXPECT_TRUE(s.estornaGancheira(2)) << mensagens().join(" | ").toStdString(); }},
      {"automatic quartering of a box read",
       [&] { quarteia(9502, 12.5); },
       [&] { EXPECT_EQ(estorna(db, registro(db, "C", "950002001")), 1); }},
      {"automatic quartering without a box read",
       [&] { quarteia(QVariant(), 7.25); },
       [&] { EXPECT_EQ(estorna(db, registro(db, "P", QString::number(ultimaPesagem()))), 1); }},
      {"a lot weighed twice by the reader",
       [&] {
         s.chegadaLeitor("950001001");
         su->exec("INSERT INTO kavro_pec.pesagem_desossa (id_ordem_producao, numero, peso, sequencial_produto,"
                  " id_lote_entrada, forma_entrada) VALUES (4011, 901, 3.2, 18, 9501, 'L')");
       },
       // the second weighing's own label finds the lot: both go
       [&] { EXPECT_EQ(estorna(db, registro(db, "P", QString::number(ultimaPesagem()))), 2); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const QString antes = tabelas();
    const qint64 pesagens = um("SELECT count(*) FROM kavro_pec.pesagem_desossa");
    scripted.clear();
    c.pesa();
    ASSERT_GT(um("SELECT count(*) FROM kavro_pec.pesagem_desossa"), pesagens) << mensagens().join(" | ").toStdString();
    ASSERT_NE(tabelas(), antes);
    c.estorna();
    EXPECT_EQ(tabelas(), antes);
  }
}

TEST_F(EstornoSql, AWeighingAlreadyReversedIsRefusedAndNothingChanges) {
  lista = std::make_unique<PesagemDesossaLista>(db);
  auto s = abreEstacao(db, *lista, portas);
  s->chegadaLeitor("950001001");
  const TEtiqueta e = registro(db, "C", "950001001");
  EXPECT_EQ(estorna(db, e), 1);
  const QString depois = tabelas();
  try {
    estorna(db, e);
    ADD_FAILURE() << "reversed twice";
  } catch (const std::exception& x) {
    EXPECT_TRUE(QString::fromUtf8(x.what()).contains("já foi estornada")) << x.what();
  }
  EXPECT_EQ(tabelas(), depois);
}

TEST_F(EstornoSql, ANewQuarteringBoxUsedSinceStopsTheReversal) {
  const qint64 antesDoQuarteio = um("SELECT last_value FROM kavro_pcp.sq_lote_entrada");
  quarteia(9502, 12.5);
  const qint64 nova = um("SELECT max(id_lote_entrada) FROM kavro_pcp.lote_entrada WHERE origem = 'QA' AND quarteio = 1"
                         " AND id_lote_entrada > :antes",
                         {{"antes", antesDoQuarteio}});
  ASSERT_GT(nova, antesDoQuarteio) << "the quartering made no new box";
  // the new box was weighed from in another order
  su->exec("UPDATE kavro_pcp.lote_entrada SET cancelado = 1 WHERE id_lote_entrada = :n", {{"n", nova}});
  su->exec("INSERT INTO kavro_pec.pesagem_desossa (id_ordem_producao, numero, peso, sequencial_produto, id_lote_entrada)"
           " VALUES (3011, 902, 1, 18, :n)",
           {{"n", nova}});
  const QString antes = tabelas();
  try {
    estorna(db, registro(db, "C", "950002001"));
    ADD_FAILURE() << "reversed";
  } catch (const std::exception& x) {
    EXPECT_TRUE(QString::fromUtf8(x.what()).contains("gerada pelo quarteio desta pesagem já foi utilizada")) << x.what();
  }
  EXPECT_EQ(tabelas(), antes);
}

TEST_F(EstornoSql, OnlyTheApplicationRoleMayRunTheReversal) {
  const QString f = "kavro_pec.pkg_pesagem_desossa__estornar_etiqueta(text, text, numeric, numeric, text, text, numeric,"
                    " numeric, numeric, numeric, numeric, numeric, numeric, numeric, numeric, numeric)";
  EXPECT_TRUE(su->exec("SELECT has_function_privilege('kavro_user', :f, 'EXECUTE')", {{"f", f}}).value(0, 0).toBool());
  EXPECT_FALSE(su->exec("SELECT has_function_privilege('kavro_estacao', :f, 'EXECUTE')", {{"f", f}}).value(0, 0).toBool());
  EXPECT_FALSE(su->exec("SELECT has_function_privilege('public', :f, 'EXECUTE')", {{"f", f}}).value(0, 0).toBool());
}

// A failure at the last step (the box back in stock) rolls back every step
// before it; a hook rail whose third box fails keeps all three weighings.
TEST_F(EstornoSql, AFailureMidwayLeavesEverythingAsItWasAndTellsTheServersWords) {
  lista = std::make_unique<PesagemDesossaLista>(db);
  auto s = abreEstacao(db, *lista, portas);
  su->exec("CREATE FUNCTION public.estorno_falha() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
           " IF OLD.cancelado = 1 AND NEW.cancelado = 0 AND NEW.numero_caixa IN ('950001001', '950013001') THEN"
           " RAISE EXCEPTION 'Falha injetada ao devolver a caixa %', NEW.numero_caixa; END IF; RETURN NEW; END $$");
  su->exec("CREATE TRIGGER estorno_falha BEFORE UPDATE ON kavro_pcp.lote_entrada FOR EACH ROW"
           " EXECUTE FUNCTION public.estorno_falha()");
  s->chegadaLeitor("950001001");
  s->chegadaLeitor("G2");
  ASSERT_EQ(um("SELECT count(*) FROM kavro_pec.pesagem_desossa WHERE id_lote_entrada IN (9501, 9511, 9512, 9513)"), 4)
      << mensagens().join(" | ").toStdString();
  const QString antes = tabelas();
  scripted.clear();
  TEtiqueta e = registro(db, "C", "950001001");
  EXPECT_FALSE(s->estornarEtiquetas(e));
  EXPECT_FALSE(e.ConfimadoEstorno) << "the record is cleared";
  EXPECT_EQ(e.idPesagemDesossa, 0);
  EXPECT_TRUE(mensagens().join(" | ").contains("Falha injetada ao devolver a caixa 950001001")) << mensagens().join(" | ").toStdString();
  EXPECT_TRUE(mensagens().join(" | ").contains("O estorno não foi realizado.")) << mensagens().join(" | ").toStdString();
  EXPECT_FALSE(db.connection().inTransaction());
  EXPECT_EQ(tabelas(), antes);
  scripted.clear();
  EXPECT_FALSE(s->estornaGancheira(2));
  EXPECT_TRUE(mensagens().join(" | ").contains("Falha injetada ao devolver a caixa 950013001")) << mensagens().join(" | ").toStdString();
  EXPECT_EQ(tabelas(), antes) << "the rail's first two boxes stay weighed";
  EXPECT_FALSE(db.connection().inTransaction());
}

TEST_F(EstornoSql, TwoStationsReversingOneLabelUndoItOnce) {
  lista = std::make_unique<PesagemDesossaLista>(db);
  auto s = abreEstacao(db, *lista, portas);
  s->chegadaLeitor("950001001");
  const TEtiqueta e = registro(db, "C", "950001001");
  // station A has reversed and not yet committed; station B tries the same
  db::Connection& a = db.connection();
  a.startTransaction();
  ASSERT_EQ(estorno::estornaEtiqueta(db, e), 1);
  std::atomic<int> pidB{0};
  QString erroB;
  int feitasB = -1;
  std::thread b([&] {
    auto conexao = tdb.user("operador");
    TDatabase base("EstacaoB");
    base.attachHandle(conexao->handle());
    pidB = backendPid(base.connection());
    try {
      feitasB = estorna(base, e);
    } catch (const std::exception& x) {
      erroB = QString::fromUtf8(x.what());
    }
  });
  while (pidB == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(esperaTrava(*su, pidB)) << "B waits for A";
  a.commit();
  b.join();
  EXPECT_EQ(feitasB, -1);
  EXPECT_TRUE(erroB.contains("já foi estornada")) << erroB.toStdString();
  invariantes("950001001");
  EXPECT_EQ(um("SELECT cancelado FROM kavro_pcp.lote_entrada WHERE id_lote_entrada = 9501"), 0);
}

TEST_F(EstornoSql, AReversalAndAWeighingOfTheSameBoxNeverBothHaveIt) {
  lista = std::make_unique<PesagemDesossaLista>(db);
  auto s = abreEstacao(db, *lista, portas);
  // A reverses the box and holds its transaction; B weighs the box on
  // another order meanwhile: the box is still consumed for B, which is
  // refused and records nothing (or, had it waited, finds it in stock)
  s->chegadaLeitor("950001001");
  db::Connection& a = db.connection();
  a.startTransaction();
  ASSERT_EQ(estorno::estornaEtiqueta(db, registro(db, "C", "950001001")), 1);
  QString erroB;
  std::thread b([&] {
    auto conexao = tdb.user("operador");
    try {
      grava(*conexao, {{"o", 3011}, {"peso", 61.3}, {"caixa", 9501}, {"forma", "L"}});
    } catch (const std::exception& x) {
      erroB = QString::fromUtf8(x.what());
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  a.commit();
  b.join();
  const qint64 deB = um("SELECT count(*) FROM kavro_pec.pesagem_desossa WHERE id_lote_entrada = 9501 AND id_ordem_producao = 3011");
  if (erroB.isEmpty()) EXPECT_EQ(deB, 1);
  else {
    EXPECT_EQ(erroB, QString::fromUtf8("Etiqueta já lida na Desossa!"));
    EXPECT_EQ(deB, 0);
  }
  invariantes("950001001");
  if (deB == 0) grava(*host, {{"o", 3011}, {"peso", 61.3}, {"caixa", 9501}, {"forma", "L"}});

  // rounds at their own pace: B reverses the box's weighing of 3011 while
  // a station weighs it on 4011 again, each on its own thread
  for (int rodada = 0; rodada < 12; ++rodada) {
    SCOPED_TRACE(rodada);
    const int ordem = rodada % 2 == 0 ? 3011 : 4011, outra = rodada % 2 == 0 ? 4011 : 3011;
    std::thread estornador([&] {
      auto conexao = tdb.user("operador");
      TDatabase base(QString("Estornador%1").arg(rodada));
      base.attachHandle(conexao->handle());
      try {
        estorna(base, registro(base, "C", "950001001", ordem));
      } catch (const std::exception&) {
      }
    });
    std::thread pesador([&] {
      auto conexao = tdb.user("operador");
      try {
        grava(*conexao, {{"o", outra}, {"peso", 61.3}, {"caixa", 9501}, {"forma", "L"}});
      } catch (const std::exception&) {
      }
    });
    estornador.join();
    pesador.join();
    invariantes("950001001");
    // the weighing lost (the box was still consumed): the box is in stock
    // with no weighing; it is weighed on the other order to go on
    if (um("SELECT count(*) FROM kavro_pec.pesagem_desossa WHERE id_lote_entrada = 9501 AND id_ordem_producao = :o",
           {{"o", outra}}) == 0) {
      EXPECT_EQ(um("SELECT cancelado FROM kavro_pcp.lote_entrada WHERE id_lote_entrada = 9501"), 0);
      grava(*host, {{"o", outra}, {"peso", 61.3}, {"caixa", 9501}, {"forma", "L"}});
    }
  }
}

// A box of a composed reception: the weighing booked its exit, the
// reversal books it back in; a box whose weighing booked no exit gets no
// entry, whatever its reception says.
TEST_F(EstornoSql, AComposedBoxsExitIsBookedBackOnlyWhenTheWeighingBookedIt) {
  const auto razao = [&] {
    return su->exec("SELECT coalesce(string_agg(entrada_saida || ' ' || peso, ',' ORDER BY id_conta_corrente_produto), '')"
                    " FROM kavro_ven.conta_corrente_produto WHERE id_lote_entrada = 9502")
        .value(0, 0)
        .toString();
  };
  const QString antes = razao();
  grava(*host, {{"o", kOrdemLeitor}, {"peso", 12.5}, {"caixa", 9502}, {"forma", "L"}},
        ", produto_composto => 1, id_lote_entrada_composto => 9502, especie_movimento_composicao => 'E',"
        " peso_composicao => 59.45, numero_caixa_composicao => '950002001', quantidade_composicao => 1,"
        " id_linha_producao_composicao => 4, codigo_almoxarifado_composicao => 1, insere_quarteio => 1,"
        " codigo_almoxarifado => 1, id_linha_producao => 4, forma_pesagem => 'Q', tipo_peca => 1, quantidade => 1");
  ASSERT_EQ(razao(), antes + (antes.isEmpty() ? "" : ",") + "S 59.450");
  TEtiqueta e = registro(db, "C", "950002001");
  e.flagProdutoComposto = 1;
  EXPECT_EQ(estorna(db, e), 1);
  EXPECT_EQ(razao(), antes + (antes.isEmpty() ? "" : ",") + "S 59.450,E 59.450");
  EXPECT_EQ(um("SELECT cancelado FROM kavro_pcp.lote_entrada WHERE id_lote_entrada = 9502"), 0);

  auto s = abreEstacao(db, *(lista = std::make_unique<PesagemDesossaLista>(db)), portas);
  const QString semSaida = tabelas();
  s->chegadaLeitor("950001001");
  TEtiqueta plana = registro(db, "C", "950001001");
  plana.flagProdutoComposto = 1;
  EXPECT_EQ(estorna(db, plana), 1);
  EXPECT_EQ(tabelas(), semSaida);
}
