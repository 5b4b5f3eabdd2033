// A session lost, a row held by another station, a server that does not
// answer: what the shared connection says, and how it gets a working
// session back without a restart.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sys/socket.h>

#include <QFile>
#include <QTemporaryDir>

#include "database/U_Datamodule_Library.h"
#include "support/TestDatabase.h"

using namespace kavro;
using kavro::test::TestDatabase;

namespace {

// Each test gets a TestDatabase and a superuser connection su, used to prepare and inspect data
// from outside the session under test. It also gets the table kavro.marca_reconexao, whose row
// count shows what the station's statements really wrote.
class Reconexao : public ::testing::Test {
 protected:
  void SetUp() override {
    KAVRO_REQUIRE_DB();
    su = tdb.superuser();
    // a table of the station whose rows tell what reached the server
    su->exec("CREATE TABLE kavro.marca_reconexao (id int PRIMARY KEY)");
    // kavro_user is the role the checks below expect as current_user of station sessions.
    su->exec("GRANT SELECT, INSERT ON kavro.marca_reconexao TO kavro_user");
  }

  // The shared connection either on a session of its own or on the host's
  // handle (opened, as the host does, with the role and company 1).
  void prepara(TDatabase& db, bool adotada, const InstallationSettings& settings) {
    db.setSettings(settings);
    // Database1AfterConnect is the step whose effects are checked again after reconnecting: the
    // role, the company and the lock and statement timeouts.
    db.setAfterConnect(&TDataModule_Library::Database1AfterConnect);
    if (adotada) {
      // host stands for the host program's connection, logged in as operador. It is kept as a
      // fixture member so the handle outlives db and can still be queried afterwards.
      host = tdb.user("operador");
      db.attachHandle(host->handle());
    } else {
      db.setParams(parametrosPadraoConexao(settings));
    }
  }

  void mata(TDatabase& db) {
    // The backend is ended from the superuser side. The 10000 passed to pg_terminate_backend is a
    // wait in milliseconds, and true means the backend exited within it.
    const int pid = PQbackendPID(db.handle());
    ASSERT_GT(pid, 0);
    // waits until the backend is gone
    ASSERT_TRUE(su->exec("SELECT pg_terminate_backend(:pid, 10000)", {{"pid", pid}}).value(0, 0).toBool());
  }

  int marcas() { return su->exec("SELECT count(*) FROM kavro.marca_reconexao").value(0, 0).toInt(); }

  TestDatabase tdb;
  std::unique_ptr<db::Connection> su;
  std::unique_ptr<db::Connection> host;
};

struct Sessao {
  bool adotada;
  const char* nome;
};
// The first tests run once for each kind of session: a connection that db opens itself, and the
// host's handle adopted by db.
const Sessao kSessoes[] = {{false, "own connection"}, {true, "host's handle"}};

}  // namespace

// The company is switched to 2 after connecting, so the new session must come back with 2, not
// with company 1 from the settings. The failed insert throws ConnectionFailure with the station's
// text, SQLSTATE 57P01 and the server's detail, and marcas() stays 0, so it was not sent again.
TEST_F(Reconexao, LostSessionFailsUntilReconnectedWithRoleCompanyAndTimeouts) {
  for (const Sessao& s : kSessoes) {
    SCOPED_TRACE(s.nome);
    TDatabase db("Data_Base");
    prepara(db, s.adotada, tdb.settings("operador"));
    // the company the station switched to, not the one the session began with
    db.exec("CALL kavro.pkg_kavro__set_empresa(2)");
    db.setEmpresaSessao(2);
    PGconn* const handle = db.handle();
    const int pidAntes = PQbackendPID(handle);
    TQuery aberta(db);
    aberta.SQL << "SELECT codigo_empresa FROM kavro_fis.empresa";
    aberta.open();

    mata(db);
    try {
      db.exec("INSERT INTO kavro.marca_reconexao VALUES (1)");
      ADD_FAILURE() << "a statement ran on a terminated session";
    } catch (const db::ConnectionFailure& e) {
      EXPECT_EQ(e.message(), "Conexão com o banco de dados perdida.");
      EXPECT_EQ(e.sqlState(), "57P01");  // the server's own reason
      EXPECT_TRUE(e.detail().contains("terminating connection")) << e.detail().toStdString();
    }
    EXPECT_TRUE(db.conexaoPerdida());

    ASSERT_TRUE(db.reconecta()) << db.erroReconexao().toStdString();
    EXPECT_FALSE(db.conexaoPerdida());
    EXPECT_EQ(db.reconexoes(), 1u);
    // An adopted handle stays adopted and keeps its pointer, and host still sees it as OK. Only
    // the backend PID changes.
    EXPECT_EQ(db.adopted(), s.adotada);
    if (s.adotada) {
      EXPECT_EQ(db.handle(), handle);  // the host keeps its pointer
      EXPECT_EQ(host->handle(), handle);
      EXPECT_EQ(PQstatus(host->handle()), CONNECTION_OK);
    }
    EXPECT_NE(PQbackendPID(db.handle()), pidAntes);
    const db::Result r = db.exec(
        "SELECT current_user::text AS papel, session_user::text AS login, kavro.pkg_kavro__get_empresa() AS empresa,"
        " current_setting('lock_timeout') AS espera, current_setting('statement_timeout') AS limite");
    EXPECT_EQ(r.value(0, "papel").toString(), "kavro_user");
    EXPECT_EQ(r.value(0, "login").toString(), "operador");
    EXPECT_EQ(r.value(0, "empresa").toInt(), 2);
    // 5s and 30s match the defaults of 5000 and 30000 ms that are read when the settings file has
    // no lines for them.
    EXPECT_EQ(r.value(0, "espera").toString(), "5s");
    EXPECT_EQ(r.value(0, "limite").toString(), "30s");
    // what the datasets held belonged to the lost session: read again on the new one
    EXPECT_TRUE(aberta.active());
    EXPECT_GT(aberta.recordCount(), 0);
    // the statement that failed was not sent again on the new session
    EXPECT_EQ(marcas(), 0);
  }
}

// reconecta() is never called here. The failed insert is not retried, and the next, different
// statement reconnects by itself. It runs as kavro_user with company 1, since no switch was made,
// and reconexoes() counts one.
TEST_F(Reconexao, NextStatementReconnectsByItselfAndNeverResendsTheFailedOne) {
  for (const Sessao& s : kSessoes) {
    SCOPED_TRACE(s.nome);
    TDatabase db("Data_Base");
    prepara(db, s.adotada, tdb.settings("operador"));
    db.exec("SELECT 1");
    mata(db);
    EXPECT_THROW(db.exec("INSERT INTO kavro.marca_reconexao VALUES (1)"), db::ConnectionFailure);
    // the next statement, a different one, gets a new session
    EXPECT_EQ(db.exec("SELECT current_user::text").value(0, 0).toString(), "kavro_user");
    EXPECT_EQ(EmpresaAtual(db), 1);
    EXPECT_EQ(db.reconexoes(), 1u);
    EXPECT_EQ(marcas(), 0);
    su->exec("DELETE FROM kavro.marca_reconexao");
  }
}

// What the screens had open on the lost session is read again on the new
// one, on the row it was on; what they closed or destroyed meanwhile is not.
TEST_F(Reconexao, OpenQueriesAreReadAgainOnTheNewSessionOnTheirRow) {
  // aberta has moved from id 1 to id 2 by next(). While the session is down fechada is closed,
  // destruida is destroyed and row 4 is inserted. After reconecta(), aberta holds all 4 rows of
  // the new session and is still on id 2, while fechada stays closed.
  for (const Sessao& s : kSessoes) {
    SCOPED_TRACE(s.nome);
    su->exec("INSERT INTO kavro.marca_reconexao SELECT generate_series(1, 3)");
    TDatabase db("Data_Base");
    prepara(db, s.adotada, tdb.settings("operador"));
    TQuery aberta(db), fechada(db);
    aberta.SQL << "SELECT id FROM kavro.marca_reconexao ORDER BY id";
    aberta.open();
    aberta.next();
    fechada.SQL << "SELECT id FROM kavro.marca_reconexao ORDER BY id";
    fechada.open();
    auto destruida = std::make_unique<TQuery>(db);
    destruida->SQL << "SELECT 1";
    destruida->open();
    mata(db);
    EXPECT_THROW(db.exec("SELECT 1"), db::ConnectionFailure);
    // the rows the new session reads, not the old ones
    su->exec("INSERT INTO kavro.marca_reconexao VALUES (4)");
    fechada.close();
    destruida.reset();
    ASSERT_TRUE(db.reconecta()) << db.erroReconexao().toStdString();
    ASSERT_TRUE(aberta.active());
    EXPECT_EQ(aberta.recordCount(), 4);
    EXPECT_EQ(aberta.fieldValue("id").toInt(), 2);
    EXPECT_FALSE(fechada.active());
    su->exec("DELETE FROM kavro.marca_reconexao");
  }
}

// A sequence draw on a lost adopted session fails with the same message as a statement. The next
// draw reconnects and returns a value.
TEST_F(Reconexao, SequenceDrawnOnALostSessionSaysTheSessionWasLost) {
  TDatabase db("Data_Base");
  prepara(db, true, tdb.settings("operador"));
  mata(db);
  try {
    ProximoSequencial("kavro_pec.sq_pesagem_desossa", db);
    FAIL() << "drawn on a terminated session";
  } catch (const db::ConnectionFailure& e) {
    EXPECT_EQ(e.message(), "Conexão com o banco de dados perdida.");
  }
  EXPECT_GT(ProximoSequencial("kavro_pec.sq_pesagem_desossa", db), 0);
}

// The session dies while the transaction is open. Statements keep failing and no reconnection
// happens (reconexoes stays 0) while con still reports the transaction. rollback() then ends it
// without error, after which the next statement reconnects and finds neither insert.
TEST_F(Reconexao, SessionLostInsideATransactionStaysLostUntilItsScreenEndsIt) {
  TDatabase db("Data_Base");
  prepara(db, true, tdb.settings("operador"));
  db::Connection& con = db.connection();
  con.startTransaction();
  db.exec("INSERT INTO kavro.marca_reconexao VALUES (1)");
  mata(db);
  EXPECT_THROW(db.exec("INSERT INTO kavro.marca_reconexao VALUES (2)"), db::ConnectionFailure);
  // The screen still believes in its transaction: a further statement of
  // it must not run by itself (and commit) on a new session.
  EXPECT_TRUE(con.inTransaction());
  EXPECT_THROW(db.exec("INSERT INTO kavro.marca_reconexao VALUES (3)"), db::ConnectionFailure);
  EXPECT_EQ(db.reconexoes(), 0u);
  EXPECT_NO_THROW(con.rollback());  // ends it on this side; the server already has
  EXPECT_FALSE(con.inTransaction());
  EXPECT_EQ(db.exec("SELECT count(*) FROM kavro.marca_reconexao").value(0, 0).toInt(), 0);
  EXPECT_EQ(db.reconexoes(), 1u);
  EXPECT_EQ(&db.connection(), &con);  // references to the connection stay valid
}

// There are two ways to lose the COMMIT's answer. Shutting down the socket's read side lets the
// COMMIT reach the server while its reply cannot be read, so the row is recorded. Killing the
// backend first means the COMMIT never runs. Either way commit() throws CommitOutcomeUnknown with
// the transaction id, and after reconnecting both desfecho calls must agree with the row count su
// sees.
TEST_F(Reconexao, CommitWithoutAnswerIsFoundRecordedOrNotOnceReconnected) {
  struct Caso {
    bool adotada;
    bool commitChega;  // the server receives the COMMIT and only its answer is lost
    TDatabase::Desfecho esperado;
  };
  const Caso casos[] = {
      {false, true, TDatabase::Desfecho::Gravada},
      {true, true, TDatabase::Desfecho::Gravada},
      {false, false, TDatabase::Desfecho::NaoGravada},
      {true, false, TDatabase::Desfecho::NaoGravada},
  };
  // id grows over the four cases so that each case looks only for its own row.
  int id = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.adotada ? "host's handle" : "own connection") + (c.commitChega ? ", answer lost" : ", killed"));
    TDatabase db("Data_Base");
    prepara(db, c.adotada, tdb.settings("operador"));
    db::Connection& con = db.connection();
    con.startTransaction();
    db.exec("INSERT INTO kavro.marca_reconexao VALUES (:id)", {{"id", ++id}});
    if (c.commitChega)
      ::shutdown(PQsocket(db.handle()), SHUT_RD);  // the answer can no longer be read
    else
      mata(db);
    qint64 transacao = 0;
    try {
      con.commit();
      ADD_FAILURE() << "commit answered";
    } catch (const db::CommitOutcomeUnknown& e) {
      EXPECT_EQ(e.message(), "Conexão com o banco de dados perdida.");
      transacao = e.transactionId();
    }
    EXPECT_GT(transacao, 0);
    // commit() leaves the transaction ended on this side even when no answer came.
    EXPECT_FALSE(con.inTransaction());
    ASSERT_TRUE(db.reconecta()) << db.erroReconexao().toStdString();
    EXPECT_EQ(db.desfechoTransacao(transacao), c.esperado);
    EXPECT_EQ(db.desfechoUltimaTransacao(), c.esperado);
    EXPECT_EQ(su->exec("SELECT count(*) FROM kavro.marca_reconexao WHERE id = :id", {{"id", id}}).value(0, 0).toInt(),
              c.esperado == TDatabase::Desfecho::Gravada ? 1 : 0);
  }
}

// With no role password in the settings, an adopted handle cannot get the application role back.
// reconecta() fails and erroReconexao() gives the reason. Later statements throw ConnectionFailure
// with the lost-session text followed by that reason, and db keeps the host's handle.
TEST_F(Reconexao, HostHandleWithoutRolePasswordIsNotReconnectedAndSaysWhy) {
  TDatabase db("Data_Base");
  InstallationSettings semSenha = tdb.settings("operador");
  semSenha.rolePassword.clear();
  prepara(db, true, semSenha);
  mata(db);
  EXPECT_THROW(db.exec("SELECT 1"), db::ConnectionFailure);
  EXPECT_FALSE(db.reconecta());
  EXPECT_EQ(db.erroReconexao(),
            "Não foi possível reconectar ao banco de dados: A senha do papel KAVRO_USER não está configurada nesta "
            "instalação.");
  // the reset session has no application role: nothing runs on it
  try {
    db.exec("SELECT current_user");
    ADD_FAILURE() << "a statement ran without the application role";
  } catch (const db::ConnectionFailure& e) {
    EXPECT_TRUE(e.message().startsWith("Conexão com o banco de dados perdida. Não foi possível reconectar"))
        << e.message().toStdString();
  }
  EXPECT_TRUE(db.conexaoPerdida());
  EXPECT_EQ(db.handle(), host->handle());
}

TEST_F(Reconexao, SilentServerIsGivenUpAfterTheResponseDeadline) {
  auto c = tdb.user("operador");
  // The connection waits at most 300 ms for an answer. pg_sleep(30) fails with ConnectionFailure
  // whose message shows 0,3 s with a decimal comma, and the connection is then marked lost, so
  // even SELECT 1 fails.
  c->setResponseDeadline(300);  // a backend that never answers in time
  try {
    c->exec("SELECT pg_sleep(30)");
    FAIL() << "answered";
  } catch (const db::ConnectionFailure& e) {
    EXPECT_EQ(e.message(), "Conexão com o banco de dados perdida: o banco de dados não respondeu em 0,3 s.");
  }
  EXPECT_TRUE(c->lost());
  EXPECT_THROW(c->exec("SELECT 1"), db::ConnectionFailure);
}

// ---- timeouts

class TempoLimite : public Reconexao {
 protected:
  // Takes the first production order and the first input lot of the test data, and gives the
  // adopted session a 300 ms lock timeout and a 1500 ms statement timeout. The supervisor session
  // then locks both rows FOR UPDATE and keeps its transaction open.
  void SetUp() override {
    Reconexao::SetUp();
    ordem = su->exec("SELECT min(id_ordem_producao) FROM kavro_pcp.ordem_producao").value(0, 0).toLongLong();
    caixa = su->exec("SELECT min(id_lote_entrada) FROM kavro_pcp.lote_entrada").value(0, 0).toLongLong();
    ASSERT_GT(ordem, 0);
    ASSERT_GT(caixa, 0);
    InstallationSettings s = tdb.settings("operador");
    s.lockTimeoutMs = 300;
    s.statementTimeoutMs = 1500;
    prepara(db, true, s);
    // another station in the middle of its recording
    outra = tdb.user("supervisor");
    outra->startTransaction();
    outra->exec("SELECT 1 FROM kavro_pcp.ordem_producao WHERE id_ordem_producao = :o FOR UPDATE", {{"o", ordem}});
    outra->exec("SELECT 1 FROM kavro_pcp.lote_entrada WHERE id_lote_entrada = :c FOR UPDATE", {{"c", caixa}});
  }
  void TearDown() override {
    // Ends the supervisor's transaction, freeing the two locked rows.
    if (outra) outra->rollback();
  }
  qint64 ordem = 0, caixa = 0;
  TDatabase db{"Data_Base"};
  std::unique_ptr<db::Connection> outra;
};

// Each statement needs a row that outra holds: a plain UPDATE, a FOR UPDATE inside a DO block, an
// UPDATE of the lot, and FOR UPDATE NOWAIT. Each throws LockTimeout (55P03) carrying the time
// waited (300 ms, or 0 for NOWAIT), the relation, and a message that names the order or the box.
// Once the locks are freed, neither situacao 'A' nor cancelado 1 is found, and an update of the
// order affects one row.
TEST_F(TempoLimite, RowHeldByAnotherStationIsToldAndNothingIsWritten) {
  struct Caso {
    QString sql;
    QString relacao;
    int esperou;
    QString mensagem;
  };
  const QString ordemMsg =
      "Outra estação está gravando nesta ordem de produção: a operação esperou 0,3 s e foi cancelada; nada foi "
      "gravado. Tente novamente.";
  const std::vector<Caso> casos = {
      {"UPDATE kavro_pcp.ordem_producao SET situacao = 'A' WHERE id_ordem_producao = :id", "ordem_producao", 300,
       ordemMsg},
      // the recording routine takes the order's row from inside PL/pgSQL
      {"DO $$BEGIN PERFORM 1 FROM kavro_pcp.ordem_producao WHERE id_ordem_producao = " + QString::number(ordem) +
           " FOR UPDATE; END$$",
       "ordem_producao", 300, ordemMsg},
      {"UPDATE kavro_pcp.lote_entrada SET cancelado = 1 WHERE id_lote_entrada = :caixa", "lote_entrada", 300,
       "Outra estação está gravando nesta caixa: a operação esperou 0,3 s e foi cancelada; nada foi gravado. "
       "Tente novamente."},
      {"SELECT 1 FROM kavro_pcp.ordem_producao WHERE id_ordem_producao = :id FOR UPDATE NOWAIT", "ordem_producao", 0,
       "Outra estação está gravando nesta ordem de produção: a operação foi cancelada sem esperar; nada foi "
       "gravado. Tente novamente."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sql.toStdString());
    try {
      db::Params p;
      // Only the parameters a statement names are bound. The DO block gets the order's id spliced
      // into its text, because a DO body takes no bound parameters.
      if (c.sql.contains(":id")) p.set("id", ordem);
      if (c.sql.contains(":caixa")) p.set("caixa", caixa);
      db.exec(c.sql, p);
      ADD_FAILURE() << "did not wait for the row";
    } catch (const db::LockTimeout& e) {
      EXPECT_EQ(e.sqlState(), "55P03");
      EXPECT_EQ(e.waitedMs(), c.esperou);
      EXPECT_EQ(e.relation(), c.relacao);
      EXPECT_EQ(e.message(), c.mensagem);
    }
  }
  EXPECT_FALSE(db.conexaoPerdida());
  outra->rollback();
  const db::Result r = su->exec(
      "SELECT (SELECT situacao FROM kavro_pcp.ordem_producao WHERE id_ordem_producao = :o),"
      " (SELECT cancelado FROM kavro_pcp.lote_entrada WHERE id_lote_entrada = :c)",
      {{"o", ordem}, {"c", caixa}});
  EXPECT_NE(r.value(0, 0).toString(), "A");
  EXPECT_EQ(r.value(0, 1).toInt(), 0);
  // with the row free the same statement goes through
  EXPECT_EQ(db.exec("UPDATE kavro_pcp.ordem_producao SET situacao = situacao WHERE id_ordem_producao = :id",
                    {{"id", ordem}})
                .affectedRows(),
            1);
}

// With atomicity off, a lock timeout after an insert leaves the transaction to be rolled back.
// After the rollback the insert is gone.
TEST_F(TempoLimite, WaitInsideATransactionLeavesItToBeRolledBack) {
  db::Connection& con = db.connection();
  con.setStatementAtomicity(false);  // as the confirmation runs its transaction
  con.startTransaction();
  db.exec("INSERT INTO kavro.marca_reconexao VALUES (1)");
  EXPECT_THROW(db.exec("UPDATE kavro_pcp.ordem_producao SET situacao = situacao WHERE id_ordem_producao = :id",
                       {{"id", ordem}}),
               db::LockTimeout);
  con.rollback();
  con.setStatementAtomicity(true);
  EXPECT_EQ(marcas(), 0);
}

// pg_sleep(20) runs past the 1500 ms limit and throws StatementTimeout with 57014 and the limit,
// worded as 1,5 s. The session is not lost and runs the next statement.
TEST_F(TempoLimite, StatementThatRunsPastTheLimitIsCancelledAndTheSessionGoesOn) {
  try {
    db.exec("SELECT pg_sleep(20)");
    FAIL() << "not cancelled";
  } catch (const db::StatementTimeout& e) {
    EXPECT_EQ(e.sqlState(), "57014");
    EXPECT_EQ(e.timeoutMs(), 1500);
    EXPECT_EQ(e.message(), "O banco de dados não respondeu em 1,5 s: a operação foi cancelada; nada foi gravado.");
  }
  EXPECT_FALSE(db.conexaoPerdida());
  EXPECT_EQ(db.exec("SELECT 1").value(0, 0).toInt(), 1);
}

// While attached, the host's session carries the station's 300 ms and 1500 ms. detach() brings
// back what it had before (0 0), and attaching again applies the station's values once more.
// close() restores the host's values as they were at attach time, including the 7s set in between.
TEST_F(TempoLimite, HostHandleGetsTheStationTimeoutsAndItsOwnBackAtDetach) {
  auto mostra = [this] {
    const db::Result r = host->exec("SELECT current_setting('lock_timeout'), current_setting('statement_timeout')");
    return r.value(0, 0).toString() + " " + r.value(0, 1).toString();
  };
  EXPECT_EQ(mostra(), "300ms 1500ms");
  db.detach();
  EXPECT_EQ(mostra(), "0 0");
  host->exec("SET lock_timeout = '7s'");
  db.attachHandle(host->handle());
  EXPECT_EQ(mostra(), "300ms 1500ms");
  db.close();
  EXPECT_EQ(mostra(), "7s 0");
}

TEST_F(TempoLimite, ServerWordingKeepsTheStationsWordsAndWordsRawTextsAlike) {
  outra->rollback();
  // Runs the server's wording routine on a raw text. The station's own messages must come back
  // unchanged, and raw lock and statement timeout texts are reworded the same way. Relation
  // ordem_producao is named as the order, and an unknown relation becomes "os mesmos registros".
  // Other texts, such as a user cancellation, only lose their ERROR prefix.
  auto wording = [this](const QString& raw) {
    return db.exec("SELECT kavro.pkg_erro__mensagem_erro(:m)", {{"m", raw}}).value(0, 0).toString();
  };
  const QStringList daEstacao = {
      db::mensagemBloqueio("ordem_producao", 5000), db::mensagemBloqueio("", 0), db::mensagemTempoEsgotado(30000),
      db::mensagemConexaoPerdida(), "Conexão com o banco de dados perdida: o banco de dados não respondeu em 35 s."};
  for (const QString& m : daEstacao) EXPECT_EQ(wording(m), m);
  EXPECT_EQ(wording("ERROR:  55P03: canceling statement due to lock timeout\nCONTEXT:  while updating tuple (0,1) in "
                    "relation \"ordem_producao\""),
            "Outra estação está gravando nesta ordem de produção: a operação foi cancelada; nada foi gravado. "
            "Tente novamente.");
  EXPECT_EQ(wording("could not obtain lock on row in relation \"tentativa\""),
            "Outra estação está gravando nos mesmos registros: a operação foi cancelada; nada foi gravado. "
            "Tente novamente.");
  EXPECT_EQ(wording("ERROR:  canceling statement due to statement timeout"),
            "O banco de dados não respondeu a tempo: a operação foi cancelada; nada foi gravado.");
  EXPECT_EQ(wording("ERROR:  canceling statement due to user request"), "canceling statement due to user request");
}

// Reads the [database] section of an installation file. Missing keys give 5000 and 30000 ms, 0 is
// kept as 0, and values such as "5s" or -1 come back as those same defaults.
TEST(TemposLimiteConfigurados, ReadFromTheInstallationSettings) {
  QTemporaryDir dir;
  struct Caso {
    QString linhas;
    int espera;
    int limite;
  };
  const std::vector<Caso> casos = {
      {"", 5000, 30000},
      {"lock_timeout_ms=2000\nstatement_timeout_ms=60000\n", 2000, 60000},
      {"lock_timeout_ms=0\nstatement_timeout_ms=0\n", 0, 0},
      {"lock_timeout_ms=5s\nstatement_timeout_ms=-1\n", 5000, 30000},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.linhas.toStdString());
    const QString path = dir.filePath("desossa.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(("[database]\nuser=operador\n" + c.linhas).toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const InstallationSettings s = InstallationSettings::load(path);
    EXPECT_EQ(s.lockTimeoutMs, c.espera);
    EXPECT_EQ(s.statementTimeoutMs, c.limite);
  }
}
