/*
 * Tests db::Connection against the database that TestDatabase provides. They cover adopting a
 * libpq handle without taking ownership, and binding typed values by name and reading them back.
 * They check that server errors map to typed exceptions and that a failed statement inside a
 * transaction undoes only itself. They also cover autocommit as seen from a second session,
 * repeated statements turning into prepared ones that survive DEALLOCATE ALL and table changes,
 * column kinds from describe(), and a refused password. Each test gets a fresh TestDatabase
 * member, and SetUp runs KAVRO_REQUIRE_DB first.
 */
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include "database/Connection.h"
#include "support/TestDatabase.h"

using namespace kavro;
using kavro::db::Connection;
using kavro::test::TestDatabase;

class ConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override { KAVRO_REQUIRE_DB(); }
  TestDatabase tdb;
};

// The adopted Connection wraps the raw PGconn without owning it. After the wrapper is destroyed
// the handle still answers a plain PQexec, and release() hands back the same pointer. Only the
// test's own PQfinish closes the handle.
TEST_F(ConnectionTest, AdoptedHandleIsNeverClosed) {
  const QByteArray info = (tdb.conninfo() + " user=postgres").toUtf8();
  PGconn* raw = PQconnectdb(info.constData());
  ASSERT_EQ(PQstatus(raw), CONNECTION_OK);
  {
    auto adopted = Connection::adopt(raw);
    EXPECT_FALSE(adopted->ownsHandle());
    // The alias is lower case on the server, yet it is asked for as "ONE". This expects value() to
    // find column names without regard to case.
    EXPECT_EQ(adopted->exec("SELECT 1 AS one").value(0, "ONE").toInt(), 1);
  }
  EXPECT_EQ(PQstatus(raw), CONNECTION_OK);
  PGresult* r = PQexec(raw, "SELECT 2");
  EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK);
  PQclear(r);
  auto again = Connection::adopt(raw);
  EXPECT_EQ(again->release(), raw);  // detaching only forgets
  EXPECT_EQ(PQstatus(raw), CONNECTION_OK);
  PQfinish(raw);
}

// Each value is bound by name and cast on the server, then read back unchanged. The text holds a
// quote and a comment marker and comes back as written, the bytea holds a zero byte, a quote and a
// backslash, a null QVariant reads as SQL NULL, and the double 123456.0 bound to a bigint reads
// back as the integer 123456.
TEST_F(ConnectionTest, TypedValuesRoundTrip) {
  auto c = tdb.superuser();
  const QDateTime when(QDate(2026, 12, 15), QTime(8, 30, 15));
  const QByteArray bytes("\x00\x01\xff'\\", 5);
  const db::Result r = c->exec(
      "SELECT :i::int AS i, :big::bigint AS big, :d::numeric(15,3) AS d, :t::text AS t, :dt::timestamp(0) AS dt,"
      " :day::date AS day, :b::bytea AS b, :flag::boolean AS flag, :nothing::text AS nothing, :id::bigint AS id",
      {{"i", 42}, {"big", qlonglong(9007199254740000LL)}, {"d", 12.345}, {"t", QString("O'Brien; --")},
       {"dt", when}, {"day", QDate(2024, 2, 29)}, {"b", bytes}, {"flag", true}, {"nothing", QVariant()},
       {"id", 123456.0}});
  EXPECT_EQ(r.value(0, "i").toInt(), 42);
  EXPECT_EQ(r.value(0, "big").toLongLong(), 9007199254740000LL);
  EXPECT_DOUBLE_EQ(r.value(0, "d").toDouble(), 12.345);
  EXPECT_EQ(r.value(0, "t").toString(), "O'Brien; --");
  EXPECT_EQ(r.value(0, "dt").toDateTime(), when);
  EXPECT_EQ(r.value(0, "day").toDate(), QDate(2024, 2, 29));
  EXPECT_EQ(r.value(0, "b").toByteArray(), bytes);
  EXPECT_TRUE(r.value(0, "flag").toBool());
  EXPECT_TRUE(r.isNull(0, r.columnIndex("nothing")));
  EXPECT_EQ(r.value(0, "id").toLongLong(), 123456);
}

// A duplicate key raises IntegrityViolation carrying SQLSTATE 23505 and the server's text. A
// misspelled keyword raises AccessOrSyntaxError, and RAISE EXCEPTION in a DO block raises
// RaisedException. A parameter named in the SQL but absent from the values raises an Error whose
// message names it (:b).
TEST_F(ConnectionTest, ErrorsCarrySqlStateAndServerMessage) {
  auto c = tdb.superuser();
  c->exec("CREATE TABLE t (id int PRIMARY KEY)");
  c->exec("INSERT INTO t VALUES (1)");
  try {
    c->exec("INSERT INTO t VALUES (:id)", {{"id", 1}});
    FAIL() << "duplicate accepted";
  } catch (const db::IntegrityViolation& e) {
    EXPECT_EQ(e.sqlState(), "23505");
    EXPECT_TRUE(e.message().contains("duplicate key")) << e.message().toStdString();
  }
  EXPECT_THROW(c->exec("SELEC 1"), db::AccessOrSyntaxError);
  EXPECT_THROW(c->exec("DO $$BEGIN RAISE EXCEPTION 'Produto não encontrado.'; END$$"), db::RaisedException);
  try {
    c->exec("SELECT :a, :b", {{"a", 1}});
    FAIL() << "missing parameter sent";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains(":b"));
  }
}

// The duplicate fails inside the transaction, yet the insert of 2 still runs and the commit keeps
// two rows. An insert of 3 that is rolled back leaves the count at 2. Starting a transaction
// inside another throws Error, and the final rollback ends the first one.
TEST_F(ConnectionTest, FailedStatementInsideTransactionUndoesOnlyItself) {
  auto c = tdb.superuser();
  c->exec("CREATE TABLE t (id int PRIMARY KEY)");
  c->startTransaction();
  EXPECT_TRUE(c->inTransaction());
  c->exec("INSERT INTO t VALUES (1)");
  EXPECT_THROW(c->exec("INSERT INTO t VALUES (1)"), db::IntegrityViolation);
  c->exec("INSERT INTO t VALUES (2)");  // the transaction is still usable
  c->commit();
  EXPECT_FALSE(c->inTransaction());
  EXPECT_EQ(c->exec("SELECT count(*) FROM t").value(0, 0).toInt(), 2);

  c->startTransaction();
  c->exec("INSERT INTO t VALUES (3)");
  c->rollback();
  EXPECT_EQ(c->exec("SELECT count(*) FROM t").value(0, 0).toInt(), 2);
  EXPECT_THROW(({ c->startTransaction(); c->startTransaction(); }), Error);
  c->rollback();
}

// b is a separate session. It sees a's insert at once outside a transaction, does not see the one
// inside a's open transaction, and sees it after the commit.
TEST_F(ConnectionTest, AutoCommitOutsideTransactions) {
  auto a = tdb.superuser();
  auto b = tdb.superuser();
  a->exec("CREATE TABLE t (id int)");
  a->exec("INSERT INTO t VALUES (1)");
  EXPECT_EQ(b->exec("SELECT count(*) FROM t").value(0, 0).toInt(), 1);
  a->startTransaction();
  a->exec("INSERT INTO t VALUES (2)");
  EXPECT_EQ(b->exec("SELECT count(*) FROM t").value(0, 0).toInt(), 1);
  a->commit();
  EXPECT_EQ(b->exec("SELECT count(*) FROM t").value(0, 0).toInt(), 2);
}

// A statement run again is sent as a prepared statement of the session (its
// plan kept by the server); what undoes those plans must not cost a wrong
// answer or a failure that the plain statement would not have had.
TEST_F(ConnectionTest, RepeatedStatementsArePreparedAndSurviveWhatUndoesTheirPlans) {
  auto c = tdb.superuser();
  c->exec("CREATE TABLE t (id int PRIMARY KEY, v text)");
  c->exec("INSERT INTO t VALUES (1, 'um'), (2, 'dois'), (3, 'três')");
  const QString porId = QStringLiteral("SELECT * FROM t WHERE id = :id");
  auto preparadas = [&] {
    return c->exec("SELECT count(*) FROM pg_prepared_statements WHERE statement LIKE 'SELECT * FROM t WHERE%'")
        .value(0, 0)
        .toInt();
  };
  // le runs the very same SQL text each time, so repeated calls count as the same statement.
  auto le = [&](int id) { return c->exec(porId, {{"id", id}}).value(0, "v").toString(); };
  EXPECT_EQ(le(1), "um");
  EXPECT_EQ(preparadas(), 0);  // run once: not prepared
  quint64 antes = c->roundTrips();
  EXPECT_EQ(le(2), "dois");
  EXPECT_EQ(c->roundTrips() - antes, 2u);  // prepared now, this once
  antes = c->roundTrips();
  EXPECT_EQ(le(3), "três");
  EXPECT_EQ(c->roundTrips() - antes, 1u);
  EXPECT_EQ(preparadas(), 1);
  // the same statement with a null, then a bytea, where text was bound
  const QString comparaBytes = QStringLiteral("SELECT CAST(:b AS bytea) IS NULL AS nulo, length(CAST(:b AS bytea)) AS n");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(c->exec(comparaBytes, {{"b", QString("abc")}}).value(0, "n").toInt(), 3);
  EXPECT_TRUE(c->exec(comparaBytes, {{"b", QVariant()}}).value(0, "nulo").toBool());
  EXPECT_EQ(c->exec(comparaBytes, {{"b", QByteArray("\x00\x01", 2)}}).value(0, "n").toInt(), 2);

  // someone deallocates the session's statements (a host's DISCARD ALL)
  PGresult* r = PQexec(c->handle(), "DEALLOCATE ALL");
  PQclear(r);
  // The connection still holds porId as prepared although the server has forgotten it, and each
  // read must still return its own row.
  EXPECT_EQ(le(1), "um");
  EXPECT_EQ(le(2), "dois");
  EXPECT_EQ(le(3), "três");
  // the table changes its columns under the kept plan
  c->exec("ALTER TABLE t ADD COLUMN w int DEFAULT 7");
  // The kept plan was made for `*` before w existed. The answer must include w with its default,
  // 7.
  const db::Result depois = c->exec(porId, {{"id", 2}});
  EXPECT_EQ(depois.value(0, "v").toString(), "dois");
  EXPECT_EQ(depois.value(0, "w").toInt(), 7);
  // inside a transaction a lost plan fails the statement as any failure
  // does (nothing of it is redone by itself); the next transaction is sound
  EXPECT_EQ(le(1), "um");
  EXPECT_EQ(le(2), "dois");  // prepared again
  r = PQexec(c->handle(), "DEALLOCATE ALL");
  PQclear(r);
  c->startTransaction();
  // With atomicity turned off, the lost plan makes le(3) throw DbError and the transaction is
  // rolled back. The next transaction, with atomicity restored, reads rows 1 and 3.
  c->setStatementAtomicity(false);
  EXPECT_THROW(le(3), db::DbError);
  c->rollback();
  c->setStatementAtomicity(true);
  c->startTransaction();
  EXPECT_EQ(le(1), "um");
  EXPECT_EQ(le(3), "três");
  c->commit();
  // another connection on the same handle (the host's, adopted twice)
  // prepares its own statements on the same session
  auto outra = Connection::adopt(c->handle());
  // Ids 1, 2, 3 and 1 again, so both connections run porId often enough to prepare it on the one
  // shared session. Each must go on answering with the right row.
  for (int id : {1, 2, 3, 1}) {
    EXPECT_EQ(outra->exec(porId, {{"id", id}}).value(0, "id").toInt(), id);
    EXPECT_EQ(le(id), c->exec(porId, {{"id", id}}).value(0, "v").toString());
  }
  outra->release();
}

// The kinds expected: numeric and bigint are Number, timestamp is DateTime, varchar and the text
// from rpad are String, and jsonb is LongText. The parameter's column keeps its alias p.
TEST_F(ConnectionTest, DescribeGivesColumnKinds) {
  auto c = tdb.superuser();
  const auto cols = c->describe(
      "SELECT 1::numeric AS n, 2::bigint AS i, now()::timestamp(0) AS d, 'x'::varchar(10) AS s,"
      " rpad('a', 5) AS r, '{}'::jsonb AS j, :p::int AS p");
  ASSERT_EQ(cols.size(), 7u);
  EXPECT_EQ(cols[0].kind, db::ColumnKind::Number);
  EXPECT_EQ(cols[1].kind, db::ColumnKind::Number);
  EXPECT_EQ(cols[2].kind, db::ColumnKind::DateTime);
  EXPECT_EQ(cols[3].kind, db::ColumnKind::String);
  EXPECT_EQ(cols[4].kind, db::ColumnKind::String);
  EXPECT_EQ(cols[5].kind, db::ColumnKind::LongText);
  EXPECT_EQ(cols[6].name, "p");
  // describing inside a transaction leaves it usable even when it fails
  c->startTransaction();
  // The failed describe must not leave the transaction aborted: SELECT 1 still runs inside it.
  EXPECT_THROW(c->describe("SELECT no_such_column FROM pg_class"), db::AccessOrSyntaxError);
  EXPECT_EQ(c->exec("SELECT 1").value(0, 0).toInt(), 1);
  c->rollback();
}

// The failure message carries the server's reason but never the password that was tried. With the
// password from passwordOf, the same options then open a connection.
TEST_F(ConnectionTest, WrongPasswordIsRefusedWithoutEchoingIt) {
  db::ConnectOptions o;
  o.conninfo = tdb.conninfo();
  o.user = "operador";
  o.password = "Wr0ngSecretValue";
  try {
    Connection::open(o);
    FAIL() << "wrong password accepted";
  } catch (const db::ConnectionFailure& e) {
    EXPECT_TRUE(e.message().contains("password authentication failed")) << e.message().toStdString();
    EXPECT_FALSE(e.message().contains("Wr0ngSecretValue"));
  }
  o.password = tdb.passwordOf("operador");
  EXPECT_NO_THROW(Connection::open(o));
}
