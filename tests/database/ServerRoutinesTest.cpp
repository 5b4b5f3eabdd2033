/*
 * Tests the server-side routines of the kavro schemas through client connections to a test
 * database. It covers how server error text is reworded, the company a session works under,
 * company permissions, hour differences, sequences, and enabling the application role behind a
 * password. SetUp gives every test a fresh TestDatabase and the operador connection op. Some tests
 * also open a superuser or a second login to see what one session's actions do to another. The
 * tests that read postgres.log depend on the server having logged the failing statements into the
 * cluster directory TestDatabase reports.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <unistd.h>

#include "database/Connection.h"
#include "database/U_Datamodule_Library.h"
#include "support/TestDatabase.h"

using namespace kavro;
using kavro::test::TestDatabase;

namespace {

// Fixture shared by the server-routine tests; op is opened with the one-argument tdb.user, which
// the role test below shows can read application tables.
class ServerRoutines : public ::testing::Test {
 protected:
  void SetUp() override {
    KAVRO_REQUIRE_DB();
    op = tdb.user("operador");
  }
  // Sends raw to pkg_erro__mensagem_erro as a bound parameter and returns the first column of the
  // first row, so the message text is never spliced into the SQL.
  QString wording(const QString& raw) {
    return op->exec("SELECT kavro.pkg_erro__mensagem_erro(:m)", {{"m", raw}}).value(0, 0).toString();
  }
  // The message a client exception carries for a statement that fails.
  QString errorOf(db::Connection& c, const QString& sql) {
    // Returns e.what() decoded as UTF-8; a statement that succeeds records a non-fatal failure and
    // yields an empty string, so the caller's comparison also fails but the loop goes on.
    try {
      c.exec(sql);
    } catch (const std::exception& e) {
      return QString::fromUtf8(e.what());
    }
    ADD_FAILURE() << "did not fail: " << sql.toStdString();
    return {};
  }
  TestDatabase tdb;
  std::unique_ptr<db::Connection> op;
};

}  // namespace

TEST_F(ServerRoutines, ErrorWordingForRealServerErrors) {
  auto su = tdb.superuser();
  // Constraints are named so the expected messages can quote pk_pai and ck_peso, and nome is
  // varchar(3) so 'abcd' overflows it.
  su->exec("CREATE TABLE kavro.pai (id int CONSTRAINT pk_pai PRIMARY KEY, nome varchar(3) NOT NULL,"
           " peso numeric CONSTRAINT ck_peso CHECK (peso > 0))");
  su->exec("CREATE TABLE kavro.filho (id int, id_pai int CONSTRAINT fk_filho_pai REFERENCES kavro.pai)");
  // One parent with id 1 and a child pointing at it, so re-inserting id 1 and deleting every
  // parent both fail.
  su->exec("INSERT INTO kavro.pai VALUES (1, 'a', 1)");
  su->exec("INSERT INTO kavro.filho VALUES (1, 1)");

  struct Case {
    QString sql;
    QString expected;
  };
  // Each statement breaks one rule: key, foreign key and check messages name the constraint, NOT
  // NULL names the column, the length message names nothing, and a RAISE EXCEPTION text comes back
  // unchanged.
  const std::vector<Case> cases = {
      {"INSERT INTO kavro.pai VALUES (1, 'b', 1)", "Registro duplicado: já existe um registro com esta chave (pk_pai)."},
      {"DELETE FROM kavro.pai", "Registro não pode ser excluído: existem registros dependentes (fk_filho_pai)."},
      {"INSERT INTO kavro.filho VALUES (2, 9)", "Registro relacionado não encontrado (fk_filho_pai)."},
      {"INSERT INTO kavro.pai VALUES (2, NULL, 1)", "Campo obrigatório não informado (nome)."},
      {"INSERT INTO kavro.pai VALUES (3, 'c', -1)", "Valor inválido (ck_peso)."},
      {"INSERT INTO kavro.pai VALUES (4, 'abcd', 1)", "Valor maior que o tamanho permitido."},
      {"DO $$BEGIN RAISE EXCEPTION 'Ordem de produção encerrada.'; END$$", "Ordem de produção encerrada."},
  };
  for (const Case& c : cases) EXPECT_EQ(wording(errorOf(*su, c.sql)), c.expected) << c.sql.toStdString();

  // Runs through op, not su, because only op lacks the privilege on senha_papel.
  EXPECT_EQ(wording(errorOf(*op, "SELECT * FROM kavro.senha_papel")), "Usuário sem permissão para esta operação.");
  // Raw text in PostgreSQL's own format with a SQLSTATE prefix; the constraint name is taken from
  // inside the quotes.
  EXPECT_EQ(wording("ERROR:  23505: duplicate key value violates unique constraint \"pk_x\"\nDETAIL:  Key (id)=(1) already exists."),
            "Registro duplicado: já existe um registro com esta chave (pk_x).");
  EXPECT_EQ(wording("ORA-20001: Lote bloqueado.\nORA-06512: at line 1"), "Lote bloqueado.");
  EXPECT_EQ(wording("server closed the connection unexpectedly"), "Conexão com o banco de dados perdida.");
  // A NULL message gives NULL, not an empty string.
  EXPECT_TRUE(op->exec("SELECT kavro.pkg_erro__mensagem_erro(NULL) IS NULL").value(0, 0).toBool());
}

TEST_F(ServerRoutines, CompanyIsPerSession) {
  // The false argument opens a login without the application role, and its company starts unset
  // (NULL).
  auto other = tdb.user("supervisor", false);
  EXPECT_EQ(op->exec("SELECT kavro.pkg_kavro__get_empresa()").value(0, 0).toInt(), 1);
  EXPECT_TRUE(other->exec("SELECT kavro.pkg_kavro__get_empresa()").isNull(0, 0));
  // Setting company 2 in one session leaves op on company 1, so the value lives per session.
  other->exec("CALL kavro.pkg_kavro__set_empresa(:e)", {{"e", 2}});
  EXPECT_EQ(other->exec("SELECT kavro.pkg_kavro__get_empresa()").value(0, 0).toInt(), 2);
  EXPECT_EQ(op->exec("SELECT kavro.pkg_kavro__get_empresa()").value(0, 0).toInt(), 1);
}

TEST_F(ServerRoutines, PermissaoEmpresaFollowsTheLogin) {
  auto sup = tdb.user("supervisor");
  // Returns the function's 1 or 0: operador may use company 1 but not 2, while supervisor may use
  // 2.
  auto allowed = [](db::Connection& c, int company) {
    return c.exec("SELECT kavro.permissao_empresa(:e)", {{"e", company}}).value(0, 0).toInt();
  };
  EXPECT_EQ(allowed(*op, 1), 1);
  EXPECT_EQ(allowed(*op, 2), 0);
  EXPECT_EQ(allowed(*sup, 2), 1);
}

TEST_F(ServerRoutines, DiferencaDataHoraInHours) {
  // From a = 14 Dec 22:00 to b = 15 Dec 01:30 is 3.5 hours; swapping the arguments gives -3.5, so
  // the result is the second argument minus the first.
  const db::Result r = op->exec(
      "SELECT kavro.diferenca_data_hora(:a, :b), kavro.diferenca_data_hora(:b, :a)",
      {{"a", QDateTime(QDate(2026, 12, 14), QTime(22, 0))}, {"b", QDateTime(QDate(2026, 12, 15), QTime(1, 30))}});
  EXPECT_DOUBLE_EQ(r.value(0, 0).toDouble(), 3.5);
  EXPECT_DOUBLE_EQ(r.value(0, 1).toDouble(), -3.5);
}

TEST_F(ServerRoutines, RolePrivilegesNeedTheRoleEnabled) {
  // Without the role, the table read and a call with a wrong role password both throw
  // AccessOrSyntaxError, while op sees both companies.
  auto plain = tdb.user("operador", false);
  EXPECT_THROW(plain->exec("SELECT * FROM kavro_fis.empresa"), db::AccessOrSyntaxError);
  EXPECT_THROW(plain->exec("CALL kavro.habilita_papel_kavro_user(:s)", {{"s", "WRONG"}}), db::AccessOrSyntaxError);
  EXPECT_EQ(op->exec("SELECT count(*) FROM kavro_fis.empresa").value(0, 0).toInt(), 2);
}

TEST_F(ServerRoutines, EverySequenceExists) {
  // Each name is cast to regclass from a bound string, so a missing sequence or a refused nextval
  // throws and fails the test.
  for (const char* seq :
       {"kavro_pec.sq_pesagem_desossa", "kavro_pec.sq_pesagem_desossa_log", "kavro_pec.sq_entrada_desossa_retorno",
        "kavro_pec.sq_pesagem_desossa_saida_auto", "kavro_pcp.sq_numero_caixa", "kavro_pcp.sq_quarteio",
        "kavro_pcp.sq_lote_entrada", "kavro_pcp.sq_arquivos_grf_impressao", "kavro_ven.sq_item_recepcao_produto",
        "kavro_ven.sq_conta_corrente_produto"})
    EXPECT_GT(op->exec("SELECT nextval(:s::regclass)", {{"s", seq}}).value(0, 0).toLongLong(), 0) << seq;
}

// A row numbered by hand above where its table's sequence stands is a
// duplicate key waiting for the day the sequence gets there: on the demo
// plant every sequence that numbers a table is past the table's rows.
TEST_F(ServerRoutines, EverySequenceIsPastTheRowsItNumbers) {
  auto su = tdb.superuser();
  // Lists every nextval-defaulted column in the kavro* schemas, with table and column passed
  // through quote_ident so they can be spliced below. The regex takes the sequence from the
  // default, e.g. nextval('kavro_pcp.sq_x'::regclass) gives kavro_pcp.sq_x.
  const db::Result colunas = su->exec(
      "SELECT quote_ident(table_schema) || '.' || quote_ident(table_name), quote_ident(column_name),"
      "       substring(column_default from 'nextval\\(''([^'']+)''')"
      "  FROM information_schema.columns"
      " WHERE table_schema LIKE 'kavro%' AND column_default LIKE 'nextval(%'");
  // Guards against the query matching nothing and the loop passing vacuously.
  ASSERT_GT(colunas.rowCount(), 5);
  for (int i = 0; i < colunas.rowCount(); ++i) {
    const QString tabela = colunas.value(i, 0).toString(), coluna = colunas.value(i, 1).toString(),
                  sequencia = colunas.value(i, 2).toString();
    SCOPED_TRACE((tabela + "." + coluna + " <- " + sequencia).toStdString());
    // coalesce makes an empty table count as 0.
    const qint64 maior =
        su->exec(QString("SELECT coalesce(max(%1), 0) FROM %2").arg(coluna, tabela)).value(0, 0).toLongLong();
    const db::Result seq = su->exec(QString("SELECT last_value, is_called FROM %1").arg(sequencia));
    // The next value is last_value + 1 once the sequence has been called, otherwise last_value
    // itself. A fresh sequence (1, false) gives 1; after handing out 10 it reads (10, true), so 11
    // must exceed the table's largest id.
    const qint64 proximo = seq.value(0, 0).toLongLong() + (seq.value(0, 1).toBool() ? 1 : 0);
    EXPECT_GT(proximo, maior);
  }
}

TEST_F(ServerRoutines, RolePasswordNeverReachesTheServerLog) {
  // A login that is no member of the application role: the correct
  // password passes the check and SET ROLE then fails, so the server logs
  // the failing statement.
  const QString role = QString("intruso_%1").arg(::getpid());
  const QString rolePassword = tdb.settings().rolePassword;
  auto su = tdb.superuser();
  su->exec(QString("CREATE ROLE %1 LOGIN PASSWORD 'Intruso-%2'").arg(role).arg(::getpid()));
  {
    db::ConnectOptions o;
    o.conninfo = tdb.conninfo();
    o.user = role;
    o.password = QString("Intruso-%1").arg(::getpid());
    auto intruder = db::Connection::open(o);
    // The correct role password and a wrong guess must both fail for a login outside the role.
    EXPECT_THROW(executaPassosAposConectar(*intruder, rolePassword, 1), db::DbError);
    EXPECT_THROW(executaPassosAposConectar(*intruder, "SOMEOTHERGUESS", 1), db::DbError);
  }
  su->exec(QString("DROP ROLE %1").arg(role));

  QFile log(TestDatabase::clusterDirectory() + "/postgres.log");
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QByteArray text = log.readAll();
  // Proves the failures reached the log, so the two absence checks below cannot pass just because
  // nothing was logged.
  EXPECT_TRUE(text.contains("habilita_papel_kavro_user")) << "the failures were not logged at all";
  EXPECT_FALSE(text.contains(rolePassword.toUtf8()));
  EXPECT_FALSE(text.contains("SOMEOTHERGUESS"));
}

namespace {
// Returns the SQLSTATE of a DbError, or "ok" when the statement succeeds; any other exception type
// propagates to the test.
QString sqlStateOf(db::Connection& c, const QString& sql, const db::Params& params = {}) {
  try {
    c.exec(sql, params);
  } catch (const db::DbError& e) {
    return e.sqlState();
  }
  return QStringLiteral("ok");
}
}  // namespace

// A plant login used outside the station (psql, say) has only its own
// grants: membership of the application role is nowhere to be found, so
// SET ROLE is refused and no application table can be read or changed.
TEST_F(ServerRoutines, APlantLoginWithoutTheRolePasswordReachesNoApplicationData) {
  auto plain = tdb.user("operador", false);
  // SQLSTATE 42501 is PostgreSQL's insufficient_privilege.
  const QString denied = QStringLiteral("42501");
  // Each statement the plain login tries, paired with the SQLSTATE it must end in.
  struct Caso {
    const char* sql;
    QString estado;
  } casos[] = {
      {"SET ROLE kavro_user", denied},
      {"SELECT count(*) FROM kavro_pcp.ordem_producao", denied},
      {"UPDATE kavro_pcp.ordem_producao SET situacao = 'A'", denied},
      {"DELETE FROM kavro_pec.pesagem_desossa_log", denied},
      {"INSERT INTO kavro.usuario_empresa (usuario, codigo_empresa) VALUES ('operador', 2)", denied},
      {"SELECT * FROM kavro.senha_papel", denied},
      {"SELECT kavro.confere_senha_papel('x')", denied},
      // without an accepted password the grant is refused as a wrong one
      {"SELECT kavro.concede_papel_sessao()", "28P01"},
  };
  for (const Caso& c : casos) EXPECT_EQ(sqlStateOf(*plain, c.sql), c.estado) << c.sql;

  // the station's way in still works, and leaves no membership behind
  auto su = tdb.superuser();
  // Counts members of kavro_user other than kavro_porteiro; zero both before and after enabling
  // shows the station's way in grants no lasting membership.
  const char* membros =
      "SELECT count(*) FROM pg_auth_members m JOIN pg_roles r ON r.oid = m.roleid "
      "JOIN pg_roles u ON u.oid = m.member WHERE r.rolname = 'kavro_user' AND u.rolname <> 'kavro_porteiro'";
  EXPECT_EQ(su->exec(membros).value(0, 0).toInt(), 0);
  executaPassosAposConectar(*plain, tdb.settings().rolePassword, 1);
  EXPECT_EQ(plain->exec("SELECT current_user::text").value(0, 0).toString(), "kavro_user");
  EXPECT_EQ(plain->exec("SELECT count(*) FROM kavro_fis.empresa").value(0, 0).toInt(), 2);
  EXPECT_EQ(su->exec(membros).value(0, 0).toInt(), 0);
  // having been kavro_user once opens no door for later
  plain->exec("RESET ROLE");
  // After RESET ROLE the earlier switch gives no standing right, and SET ROLE is refused again.
  EXPECT_EQ(sqlStateOf(*plain, "SET ROLE kavro_user"), denied);
}

// The check answers only after the attempt is on record: inside a
// transaction block (which could roll the record back) it does not run.
TEST_F(ServerRoutines, RolePasswordAttemptsAreRecordedAndSlowedAfterAFewInARow) {
  auto su = tdb.superuser();
  auto plain = tdb.user("encarregado", false);
  const QString rolePassword = tdb.settings().rolePassword;
  auto falhas = [&] {
    return su->exec("SELECT coalesce(max(falhas_seguidas), 0) FROM kavro.tentativa_papel WHERE usuario = 'encarregado'")
        .value(0, 0)
        .toInt();
  };
  plain->startTransaction();
  // Inside a transaction block the call is refused with 2D000, and after the rollback the session
  // is still the login itself.
  EXPECT_EQ(sqlStateOf(*plain, "CALL kavro.habilita_papel_kavro_user(:s)", {{"s", rolePassword}}), "2D000");
  plain->rollback();
  EXPECT_EQ(plain->exec("SELECT current_user::text").value(0, 0).toString(), "encarregado");

  for (int i = 1; i <= 3; ++i) {
    // Each wrong guess fails with 28P01 and raises falhas_seguidas to 1, 2 and then 3, with one
    // log row per attempt.
    EXPECT_EQ(sqlStateOf(*plain, "CALL kavro.habilita_papel_kavro_user(:s)", {{"s", QString("GUESS%1").arg(i)}}), "28P01");
    EXPECT_EQ(falhas(), i);
  }
  EXPECT_EQ(su->exec("SELECT count(*) FROM kavro.tentativa_papel_log WHERE usuario = 'encarregado'").value(0, 0).toInt(), 3);
  // the fourth in a row waits before it is answered, even when right
  QElapsedTimer relogio;
  relogio.start();
  // The fourth attempt in a row is right, yet it still takes at least 900 ms; its success resets
  // the count to 0 and switches current_user.
  executaPassosAposConectar(*plain, rolePassword, 1);
  EXPECT_GE(relogio.elapsed(), 900);
  EXPECT_EQ(falhas(), 0);
  EXPECT_EQ(plain->exec("SELECT current_user::text").value(0, 0).toString(), "kavro_user");

  QFile log(TestDatabase::clusterDirectory() + "/postgres.log");
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QByteArray text = log.readAll();
  // The server log names the refused login but never the guessed text or the role password.
  EXPECT_TRUE(text.contains("recusada para o login encarregado"));
  EXPECT_FALSE(text.contains("GUESS1"));
  EXPECT_FALSE(text.contains(rolePassword.toUtf8()));
}
