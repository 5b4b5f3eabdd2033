// The confirmation of a weighing on a real database: the scale's stable
// weight reaches it through the session, as on the line.
#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <sys/socket.h>

#include <QTest>
#include <chrono>
#include <functional>
#include <thread>

#include "SessaoPesagemFixture.h"

using namespace kavro;
using namespace kavro::test;

namespace {

class Confirmacao : public SessaoPesagem {
 protected:
  void SetUp() override {
    SessaoPesagem::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // status at 1 ('E' stable), seven digits from 2, three decimals
    su->exec("UPDATE kavro_pcp.parametro_balanca_item SET rotina = 'G', posicoes_peso = 2, tamanho_string = 7,"
             " numero_decimais = 3, posicoes_estab = 1, caracter_estab = 'E', utiliza_estabilizacao_balanca = 1");
  }
  // The session in "Balança" on product 89101 with the weighing open.
  PesagemDesossaDetalhe& abreNaBalanca() {
    PesagemDesossaDetalhe& s = abre();
    EXPECT_EQ(s.modo(), 0);
    sai("Edit3", "89101");
    EXPECT_TRUE(s.Pesando());
    return s;
  }
  // The session on a hook rail of `pecas` pieces without hook tare, the
  // weighing open.
  PesagemDesossaDetalhe& abreGancheira(int pecas) {
    PesagemDesossaDetalhe& s = abreNaBalanca();
    s.teclaPressionada(Qt::Key_F8, Qt::NoModifier);
    EXPECT_TRUE(s.c("cbGancheira").marcado);
    s.defineValor("SpinGancheira", pecas);
    s.defineValor("edtTaraGancheira", 0);
    s.saiu("edtTaraGancheira");
    s.teclaPressionada(Qt::Key_F1, Qt::NoModifier);
    EXPECT_TRUE(s.Pesando());
    return s;
  }
  // A stable gross weight from the scale (kg).
  void balanca(double bruto) {
    sessao->chegadaBalanca(QString("E%1").arg(qRound64(bruto * 1000), 7, 10, QChar('0')),
                           devices::LeituraBalanca::Origem::Serial);
  }
  // The scale emptied (an unstable zero): the next stable weight is a new unit.
  void vazia() { sessao->chegadaBalanca("I0000000", devices::LeituraBalanca::Origem::Serial); }
  struct Linha {
    int numero;
    double peso;
    QString forma;
    QVariant lote;
  };
  std::vector<Linha> pesagens() {
    std::vector<Linha> l;
    const db::Result r = su->exec("SELECT numero, peso, forma_entrada, id_lote_entrada FROM kavro_pec.pesagem_desossa"
                                  " WHERE id_ordem_producao = :o ORDER BY numero",
                                  {{"o", kOrdem}});
    for (int i = 0; i < r.rowCount(); ++i)
      l.push_back({r.value(i, "numero").toInt(), r.value(i, "peso").toDouble(), r.value(i, "forma_entrada").toString(),
                   r.value(i, "id_lote_entrada")});
    return l;
  }
  int logs() {
    return su->exec("SELECT count(*) AS n FROM kavro_pec.pesagem_desossa_log WHERE id_ordem_producao = :o", {{"o", kOrdem}})
        .value(0, "n")
        .toInt();
  }
};

}  // namespace

TEST_F(Confirmacao, StableWeightIsRecordedWithAutomaticWeighing) {
  PesagemDesossaDetalhe& s = abreNaBalanca();
  ASSERT_TRUE(s.c("CheckBox1").marcado);
  balanca(8.3);  // net 5.000 with the 3.3 kg trolley
  const auto l = pesagens();
  ASSERT_EQ(l.size(), 1u) << mensagens().join(" | ").toStdString();
  EXPECT_EQ(l[0].numero, 1);
  EXPECT_DOUBLE_EQ(l[0].peso, 5.0);
  EXPECT_EQ(l[0].forma, "B");
  EXPECT_TRUE(l[0].lote.isNull()) << "no box is consumed in Balança";
  EXPECT_TRUE(s.c("Label28").visivel);
  EXPECT_EQ(s.c("Edit1").texto, "2");
  EXPECT_EQ(scripted.sounds().back(), Sound::Success);
  EXPECT_FALSE(s.Nova_Pesagem());
  // the same unit still on the scale is not recorded again
  balanca(8.3);
  EXPECT_EQ(pesagens().size(), 1u);
  // removed and another one put on: recorded
  vazia();
  balanca(9.3);
  ASSERT_EQ(pesagens().size(), 2u);
  EXPECT_DOUBLE_EQ(pesagens()[1].peso, 6.0);
}

TEST_F(Confirmacao, HookRailOfThreePiecesSplitsTheWeightToTheGramAndSkipsTheLimits) {
  su->exec("UPDATE kavro_ven.produto SET peso_bruto = NULL WHERE sequencial_produto = 9101");
  PesagemDesossaDetalhe& s = abreGancheira(3);
  ASSERT_TRUE(s.Pesando());
  vazia();
  balanca(13.3);  // net 10.000
  const auto l = pesagens();
  ASSERT_EQ(l.size(), 3u) << mensagens().join(" | ").toStdString();
  EXPECT_DOUBLE_EQ(l[0].peso, 3.333);
  EXPECT_DOUBLE_EQ(l[1].peso, 3.333);
  EXPECT_DOUBLE_EQ(l[2].peso, 3.334);
  EXPECT_EQ(l[2].numero, 3);
}

TEST_F(Confirmacao, WeightsAreExactToTheGram) {
  abreGancheira(2);
  vazia();
  balanca(7.9);  // net 4.600: 2.300 twice, not 2.299 + 2.301
  const auto l = pesagens();
  ASSERT_EQ(l.size(), 2u) << mensagens().join(" | ").toStdString();
  EXPECT_DOUBLE_EQ(l[0].peso, 2.3);
  EXPECT_DOUBLE_EQ(l[1].peso, 2.3);
}

TEST_F(Confirmacao, ProductWithoutReferenceWeightIsRefusedAndLogged) {
  su->exec("UPDATE kavro_ven.produto SET peso_bruto = NULL WHERE sequencial_produto = 9101");
  PesagemDesossaDetalhe& s = abreNaBalanca();
  QStringList mostradas;
  s.mostraMensagemPesagem = [&](const QString& t, int fonte) {
    mostradas << t;
    EXPECT_EQ(fonte, 16);
    s.Cancelou = true;  // closing the dialog: the release button is hidden
    s.GravaLog();
  };
  balanca(8.3);
  EXPECT_TRUE(pesagens().empty());
  EXPECT_EQ(mostradas, QStringList{"Peso Inválido !!! 5.00 acima do peso máximo 0.00"});
  EXPECT_EQ(logs(), 1);
  const QString log = su->exec("SELECT descricao FROM kavro_pec.pesagem_desossa_log WHERE id_ordem_producao = :o",
                               {{"o", kOrdem}})
                          .value(0, "descricao")
                          .toString();
  EXPECT_TRUE(log.startsWith("PESO INVÁLIDO - ID_PESAGEM: ")) << log.toStdString();
  EXPECT_TRUE(log.contains(" NÚMERO: 1 PESO: 5 ")) << log.toStdString();
}

TEST_F(Confirmacao, DatabaseErrorInTheMiddleRollsBackTheWholeWeighing) {
  su->exec("CREATE FUNCTION pg_temp_falha() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
           " IF NEW.peso = 3.334 THEN RAISE EXCEPTION 'falha simulada'; END IF; RETURN NEW; END $$");
  su->exec("CREATE TRIGGER falha_simulada BEFORE INSERT ON kavro_pec.pesagem_desossa FOR EACH ROW"
           " EXECUTE FUNCTION pg_temp_falha()");
  PesagemDesossaDetalhe& s = abreNaBalanca();
  s.teclaPressionada(Qt::Key_F8, Qt::NoModifier);
  s.defineValor("SpinGancheira", 3);
  s.defineValor("edtTaraGancheira", 0);
  s.saiu("edtTaraGancheira");
  s.teclaPressionada(Qt::Key_F1, Qt::NoModifier);
  vazia();
  balanca(13.3);
  EXPECT_TRUE(pesagens().empty()) << "the first two pieces were written before the failure";
  ASSERT_FALSE(scripted.shown().empty());
  const MessageRequest& erro = scripted.shown().back().request;
  EXPECT_EQ(erro.caption, ".:: Erro ::.");
  EXPECT_TRUE(erro.text.contains("falha simulada")) << erro.text.toStdString();
  EXPECT_TRUE(erro.text.endsWith("\nProblemas ao confirmar processo. Processo cancelado!")) << erro.text.toStdString();
  EXPECT_FALSE(db.connection().inTransaction());
  // the station goes on: the next weighing records
  su->exec("DROP TRIGGER falha_simulada ON kavro_pec.pesagem_desossa");
  if (!s.Pesando()) s.teclaPressionada(Qt::Key_F1, Qt::NoModifier);
  vazia();
  balanca(13.3);
  EXPECT_EQ(pesagens().size(), 3u) << mensagens().join(" | ").toStdString();
}

struct CasoRecusa {
  const char* nome;
  const char* preparo;  // SQL run as superuser before the session opens
  const char* produto;  // typed product ("" leaves it blank)
  const char* mensagem;
};

class Recusa : public Confirmacao, public ::testing::WithParamInterface<CasoRecusa> {};

TEST_P(Recusa, LeavesTheDatabaseUntouched) {
  const CasoRecusa caso = GetParam();
  if (*caso.preparo) su->exec(QString::fromUtf8(caso.preparo).arg(kTabela));
  PesagemDesossaDetalhe& s = abre();
  sai("Edit3", caso.produto);
  s.c("SpeedButton10").habilitado = true;
  if (!s.Pesando()) s.teclaPressionada(Qt::Key_F1, Qt::NoModifier);
  ASSERT_TRUE(s.Pesando());
  scripted.clear();
  balanca(8.3);
  EXPECT_TRUE(pesagens().empty());
  EXPECT_EQ(logs(), 0);
  EXPECT_TRUE(mensagens().contains(QString::fromUtf8(caso.mensagem))) << mensagens().join(" | ").toStdString();
  EXPECT_TRUE(s.v_erro);
  EXPECT_FALSE(db.connection().inTransaction());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Recusa,
    ::testing::Values(
        CasoRecusa{"ProdutoEmBranco", "", "", "É necessário informar o produto!"},
        CasoRecusa{"TabelaConcluida", "UPDATE kavro_pcp.tabela_pcp SET situacao = 'C' WHERE id_tabela_pcp = %1", "89101",
                   "Operação não Permitida! Ordem de Produção já conclúida! "}),
    [](const ::testing::TestParamInfo<CasoRecusa>& i) { return std::string(i.param.nome); });

struct CasoDia {
  const char* agora;
  const char* inicio;
  const char* dia;
};

class DiaDeProducao : public ::testing::TestWithParam<CasoDia> {};

TEST_P(DiaDeProducao, BeforeTheDaysStartTheWeighingBelongsToThePreviousDay) {
  const CasoDia caso = GetParam();
  const QDateTime agora = QDateTime::fromString(caso.agora, "dd/MM/yyyy HH:mm:ss");
  EXPECT_EQ(PesagemDesossaDetalhe::dataMovimento(agora, caso.inicio).date().toString("dd/MM/yyyy"), caso.dia);
}

INSTANTIATE_TEST_SUITE_P(Casos, DiaDeProducao,
                         ::testing::Values(CasoDia{"15/12/2026 05:59:59", "06:00", "14/12/2026"},
                                           CasoDia{"15/12/2026 06:00:00", "06:00", "15/12/2026"},
                                           CasoDia{"01/01/2027 00:10:00", "05:00", "31/12/2026"},
                                           CasoDia{"15/12/2026 05:59:59", "", "15/12/2026"}),
                         [](const ::testing::TestParamInfo<CasoDia>& i) { return "Caso" + std::to_string(i.index); });

// The tare box holds what the operator left in it, even when its exit
// routine never ran (a refused value corrected and left with Tab): the
// display, the net the scale gives and the tare stored are that value.
TEST_F(Confirmacao, TheTareRecordedIsTheTareSubtractedAndShown) {
  PesagemDesossaDetalhe& s = abreNaBalanca();
  s.defineValor("NumEdit1", -1);
  s.saiu("NumEdit1");  // refused
  s.defineValor("NumEdit1", 2.5);  // corrected, never left
  vazia();
  EXPECT_EQ(s.c("Label19").texto, "-2.500");
  balanca(5.1);
  const db::Result r = su->exec("SELECT peso, tara_carretilha FROM kavro_pec.pesagem_desossa WHERE id_ordem_producao = :o",
                                {{"o", kOrdem}});
  ASSERT_EQ(r.rowCount(), 1) << mensagens().join(" | ").toStdString();
  EXPECT_DOUBLE_EQ(r.value(0, "peso").toDouble(), 2.6);
  EXPECT_DOUBLE_EQ(r.value(0, "tara_carretilha").toDouble(), 2.5);
  EXPECT_EQ(s.c("Label19").texto, "-2.500");
}

namespace {
class ConfirmacaoRequisicao : public Confirmacao {
 protected:
  void SetUp() override {
    Confirmacao::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    su->exec("UPDATE kavro_pcp.parametro_balanca_item SET protocolo_captura_peso = 1");
  }
};
}  // namespace

// A request-reply scale: F5 asks, the answer is recorded. An answer with no
// weight in it (empty scale, garbled) records nothing, and above all not
// the previous unit's weight again.
TEST_F(ConfirmacaoRequisicao, OnlyTheAnswerToThisRequestIsRecorded) {
  PesagemDesossaDetalhe& s = abreNaBalanca();
  struct Caso {
    const char* resposta;
    int linhas;
  } casos[] = {{"E0008300", 1}, {"I0000000", 1}, {"E00X8300", 1}, {"E0009300", 2}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.resposta);
    scripted.clear();
    s.B_ConfirmaClick(PesagemDesossaDetalhe::OrigemConfirmacao::Tecla);
    ASSERT_TRUE(s.Pesando());
    sessao->chegadaBalanca(c.resposta, devices::LeituraBalanca::Origem::Serial);
    EXPECT_EQ(pesagens().size(), static_cast<size_t>(c.linhas)) << mensagens().join(" | ").toStdString();
    if (c.linhas == 1 && QByteArray(c.resposta) != "E0008300")
      EXPECT_TRUE(mensagens().join(" | ").contains("Pesagem não gravada")) << mensagens().join(" | ").toStdString();
    // an answer nobody asked for confirms nothing
    sessao->chegadaBalanca("E0009300", devices::LeituraBalanca::Origem::Serial);
    EXPECT_EQ(pesagens().size(), static_cast<size_t>(c.linhas));
  }
  EXPECT_DOUBLE_EQ(pesagens()[0].peso, 5.0);
  EXPECT_DOUBLE_EQ(pesagens()[1].peso, 6.0);
}

// After a refusal the request-reply weighing reopens by itself 3 s later,
// unless the operator closed it meanwhile.
TEST_F(ConfirmacaoRequisicao, AWeighingTheOperatorClosedIsNotReopened) {
  PesagemDesossaDetalhe& s = abreNaBalanca();
  su->exec("UPDATE kavro_pcp.tabela_pcp SET situacao = 'C' WHERE id_tabela_pcp = :t", {{"t", kTabela}});
  s.B_ConfirmaClick(PesagemDesossaDetalhe::OrigemConfirmacao::Tecla);
  sessao->chegadaBalanca("E0008300", devices::LeituraBalanca::Origem::Serial);
  EXPECT_TRUE(mensagens().join(" | ").contains("conclúida")) << mensagens().join(" | ").toStdString();
  s.teclaPressionada(Qt::Key_F1, Qt::NoModifier);
  ASSERT_FALSE(s.Pesando());
  QTest::qWait(3300);
  EXPECT_FALSE(s.Pesando());
  EXPECT_TRUE(pesagens().empty());
}

namespace {
// The station's server session dies at a chosen point of the next weighing:
// `quando` is AFTER for the recording itself, DEFERRED for the COMMIT; SLOW
// holds the COMMIT 1.5 s without killing anything.
void matarSessaoNaProxima(db::Connection& su, const char* quando) {
  su.exec("CREATE SEQUENCE IF NOT EXISTS public.simulacro_seq");
  su.exec("SELECT setval('public.simulacro_seq', 1, false)");
  su.exec("CREATE OR REPLACE FUNCTION public.simulacro_mata() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER AS $$"
          " BEGIN IF nextval('public.simulacro_seq') = 1 THEN PERFORM pg_terminate_backend(pg_backend_pid()); END IF;"
          " RETURN NULL; END $$");
  su.exec("DROP TRIGGER IF EXISTS simulacro ON kavro_pec.pesagem_desossa");
  if (QByteArray(quando) == "SLOW")
    su.exec("CREATE OR REPLACE FUNCTION public.simulacro_mata() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER AS $$"
            " BEGIN IF nextval('public.simulacro_seq') = 1 THEN PERFORM pg_sleep(1.5); END IF;"
            " RETURN NULL; END $$");
  if (QByteArray(quando) != "AFTER")
    su.exec("CREATE CONSTRAINT TRIGGER simulacro AFTER INSERT ON kavro_pec.pesagem_desossa DEFERRABLE INITIALLY DEFERRED"
            " FOR EACH ROW EXECUTE FUNCTION public.simulacro_mata()");
  else
    su.exec("CREATE TRIGGER simulacro AFTER INSERT ON kavro_pec.pesagem_desossa FOR EACH ROW"
            " EXECUTE FUNCTION public.simulacro_mata()");
}
}  // namespace

// A drill: the station's server session is killed while it waits, in the
// middle of a recording and at its COMMIT, and a COMMIT the server carries
// out loses its answer. Each time the operator is told whether the weighing
// was recorded and that the connection is back, the next weighing is
// recorded without a restart, and the database holds exactly
// the weighings the station confirmed, numbered once each.
TEST_F(Confirmacao, AStationComesBackFromALostSessionAndRecordsOnlyWhatItConfirmed) {
  // the installation's settings: a new session needs the role password
  db.setSettings(tdb.settings());
  PesagemDesossaDetalhe& s = abreNaBalanca();
  ASSERT_TRUE(s.c("CheckBox1").marcado);
  QStringList recusas;
  s.mostraMensagemPesagem = [&](const QString& t, int) { recusas << t; };
  int confirmadas = 0;
  auto pesa = [&](double bruto) {
    vazia();
    balanca(bruto);
    if (!s.ultimasGravadas.empty()) ++confirmadas;
  };
  pesa(8.3);
  ASSERT_EQ(confirmadas, 1) << mensagens().join(" | ").toStdString();

  std::thread cortaResposta;
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    bool gravada;
  } casos[] = {
      {"idle", [&] {
         const int pid = host->exec("SELECT pg_backend_pid()").value(0, 0).toInt();
         su->exec("SELECT pg_terminate_backend(CAST(:p AS integer), 10000)", {{"p", pid}});
       },
       false},
      {"recording", [&] { matarSessaoNaProxima(*su, "AFTER"); }, false},
      {"commit", [&] { matarSessaoNaProxima(*su, "DEFERRED"); }, false},
      {"commit's answer lost",
       [&] {
         matarSessaoNaProxima(*su, "SLOW");
         // while the server holds the COMMIT, the station stops hearing it:
         // the server records, the answer never arrives
         const int socket = PQsocket(db.handle());
         cortaResposta = std::thread([socket] {
           std::this_thread::sleep_for(std::chrono::milliseconds(700));
           ::shutdown(socket, SHUT_RD);
         });
       },
       true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    c.prepara();
    scripted.clear();
    const int antes = confirmadas;
    pesa(c.gravada ? 9.5 : 9.3);  // net 6.200 / 6.000
    if (cortaResposta.joinable()) cortaResposta.join();
    const QString ditas = mensagens().join(" | ");
    if (c.gravada) {
      EXPECT_TRUE(ditas.contains("FOI gravada")) << ditas.toStdString();
      EXPECT_EQ(confirmadas, antes + 1);
      EXPECT_EQ(scripted.sounds().back(), Sound::Success);
    } else {
      EXPECT_TRUE(ditas.contains("não foi gravada") || ditas.contains("NÃO foi gravada")) << ditas.toStdString();
      EXPECT_EQ(confirmadas, antes);
    }
    EXPECT_TRUE(ditas.contains("Conexão restabelecida")) << ditas.toStdString();
    EXPECT_FALSE(ditas.contains("Rotina de Pesagem")) << ditas.toStdString();
    su->exec("DROP TRIGGER IF EXISTS simulacro ON kavro_pec.pesagem_desossa");
    // the next unit is weighed as usual
    scripted.clear();
    pesa(9.8);  // net 6.500
    EXPECT_EQ(scripted.sounds().back(), Sound::Success)
        << (mensagens() + recusas).join(" | ").toStdString();
  }
  const auto l = pesagens();
  EXPECT_EQ(static_cast<int>(l.size()), confirmadas);
  EXPECT_EQ(confirmadas, 6);
  for (size_t i = 0; i < l.size(); ++i) EXPECT_EQ(l[i].numero, static_cast<int>(i) + 1);
  EXPECT_EQ(su->exec("SELECT count(*) FROM kavro_pec.pesagem_desossa WHERE id_ordem_producao = :o AND peso = 6",
                     {{"o", kOrdem}})
                .value(0, 0)
                .toInt(),
            0);
}

// Another station holds the order while this one confirms: after the lock
// timeout the operator reads what it waited for and that nothing was
// recorded, and once the other station lets go the unit is weighed as usual.
TEST_F(Confirmacao, AnOrderHeldByAnotherStationIsToldAfterTheLockTimeout) {
  InstallationSettings ajustes = tdb.settings();
  ajustes.lockTimeoutMs = 300;
  db.setSettings(ajustes);
  db.connection().applyTimeouts(ajustes.lockTimeoutMs, ajustes.statementTimeoutMs);
  PesagemDesossaDetalhe& s = abreNaBalanca();
  QStringList recusas;
  s.mostraMensagemPesagem = [&](const QString& t, int) { recusas << t; };
  auto outra = tdb.superuser();
  outra->startTransaction();
  outra->exec("SELECT 1 FROM kavro_pcp.ordem_producao WHERE id_ordem_producao = :o FOR UPDATE", {{"o", kOrdem}});
  scripted.clear();
  vazia();
  balanca(8.3);
  const QString ditas = (mensagens() + recusas).join(" | ");
  EXPECT_TRUE(ditas.contains("Outra estação está gravando")) << ditas.toStdString();
  EXPECT_TRUE(ditas.contains("esperou 0,3 s") || ditas.contains("esperou 0.3 s")) << ditas.toStdString();
  EXPECT_TRUE(s.ultimasGravadas.empty());
  EXPECT_EQ(scripted.sounds().back(), Sound::Error);
  outra->rollback();
  EXPECT_TRUE(pesagens().empty());
  scripted.clear();
  vazia();
  balanca(8.3);
  EXPECT_EQ(pesagens().size(), 1u) << (mensagens() + recusas).join(" | ").toStdString();
  EXPECT_EQ(scripted.sounds().back(), Sound::Success);
}

// The boxes automatic quartering makes hold one piece each: each takes the
// tare of one piece's packaging and its box, not that of the whole hook.
TEST_F(Confirmacao, QuarteringBoxesTakeTheTareOfOnePiece) {
  su->exec("UPDATE kavro_ven.produto SET peso_bruto = NULL, forma_movimentacao = 'L' WHERE sequencial_produto = 9101");
  su->exec("INSERT INTO kavro_ven.embalagem (id_embalagem, descricao, peso_embalagem) VALUES (9101, 'SACO', 0.2),"
           " (9102, 'CAIXA', 1.0)");
  su->exec("UPDATE kavro_ven.produto SET id_embalagem_individual = 9101, id_embalagem_coletiva = 9102"
           " WHERE sequencial_produto = 9101");
  su->exec("UPDATE kavro.config_kavro SET gerar_estoque_abate = 'X'");
  su->exec("INSERT INTO kavro_pcp.regra_quarteio_automatico (id_regra_quarteio_automatico, sequencial_produto, ativo)"
           " VALUES (9101, 9101, 1)");
  PesagemDesossaDetalhe& s = abreGancheira(3);
  ASSERT_TRUE(s.Pesando());
  vazia();
  balanca(13.3);
  ASSERT_EQ(s.ultimasGravadas.size(), 3u) << mensagens().join(" | ").toStdString();
  const db::Result r = su->exec(
      "SELECT LE.tara_total FROM kavro_pec.pesagem_desossa PD"
      " JOIN kavro_pcp.quarteio Q ON Q.id_quarteio = PD.id_quarteio"
      " JOIN kavro_pcp.lote_entrada LE ON LE.id_lote_entrada = Q.id_lote_entrada"
      " WHERE PD.id_ordem_producao = :o ORDER BY PD.numero",
      {{"o", kOrdem}});
  ASSERT_EQ(r.rowCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(r.value(i, 0).toDouble(), 1.2) << i;
}
