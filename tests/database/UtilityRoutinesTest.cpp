/*
 * Tests the helpers in U_Datamodule_Library that run through a TDatabase. These cover session
 * facts, configuration and key lookups, sequences, consuming session parameters, the IN-clause
 * table, stamping a layout, reading the logo and query objects. The UtilityRoutines fixture
 * attaches the handle of an operador connection to a TDatabase named Data_Base. Every helper call
 * then runs in the same session the test inspects through host. The OwnConnection tests let
 * TDatabase connect by itself from settings, parameters and the after-connect hook. The tests at
 * the end need no database at all.
 */
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include "database/U_Datamodule_Library.h"
#include "support/TestDatabase.h"

using namespace kavro;
using kavro::test::TestDatabase;

namespace {

// The shared connection as the module holds it after the host handed over
// an operator's session.
class UtilityRoutines : public ::testing::Test {
 protected:
  void SetUp() override {
    KAVRO_REQUIRE_DB();
    // host owns the connection and db only attaches its handle, so both see the same session and
    // its session-only tables.
    host = tdb.user("operador");
    db.attachHandle(host->handle());
  }
  TestDatabase tdb;
  std::unique_ptr<db::Connection> host;
  // Declared last, so C++ destroys it first, before host closes the handle it borrows.
  TDatabase db{"Data_Base"};
};

// Reads the first column of the first row as an int.
int count(db::Connection& c, const QString& sql) { return c.exec(sql).value(0, 0).toInt(); }

}  // namespace

TEST_F(UtilityRoutines, SessionFacts) {
  // Reports the login operador, with the company starting as 1.
  EXPECT_EQ(UsuarioBanco(db), "operador");
  EXPECT_EQ(EmpresaAtual(db), 1);
  // The server clock must be within 60 seconds of the local clock.
  EXPECT_LT(qAbs(DataHoraServidor(db).secsTo(QDateTime::currentDateTime())), 60);
  EXPECT_EQ(NomeEmpresa(1, db), "FRIGORIFICO MODELO LTDA");
  // An unknown company code gives an empty string, not an error.
  EXPECT_EQ(NomeEmpresa(99, db), "");
}

TEST(UtilityRoutinesOffline, NomeEmpresaOfAllCompaniesNeedsNoDatabase) {
  TDatabase unreachable("Offline");  // no handle, no settings: any statement would fail
  // Zero and negative codes return "<Todas>" without any statement, and connected() stays false
  // afterwards.
  EXPECT_EQ(NomeEmpresa(0, unreachable), "<Todas>");
  EXPECT_EQ(NomeEmpresa(-3, unreachable), "<Todas>");
  EXPECT_FALSE(unreachable.connected());
}

TEST_F(UtilityRoutines, ValorConfiguracao) {
  auto su = tdb.superuser();
  su->exec("UPDATE kavro.config_kavro SET utiliza_rendimento = 1");
  // The argument names a column of config_kavro; with no row the value is null, and text that is
  // not a plain column name raises Error instead of running.
  EXPECT_EQ(ValorConfiguracao("utiliza_rendimento", db).toInt(), 1);
  su->exec("DELETE FROM kavro.config_kavro");
  EXPECT_TRUE(ValorConfiguracao("utiliza_rendimento", db).isNull());
  EXPECT_THROW(ValorConfiguracao("1; DROP TABLE kavro.config_kavro", db), Error);
}

TEST_F(UtilityRoutines, BuscaValor) {
  // The key 2.0 as a double still finds company 2; the optional trailing column and value pair
  // adds a second filter, which here matches with 1 and finds nothing with 2.
  EXPECT_EQ(BuscaValor("kavro_fis.empresa", "razao_social", "codigo_empresa", 2.0, {}, {}, db).toString(),
            "FRIGORIFICO MODELO FILIAL SUL LTDA");
  EXPECT_TRUE(BuscaValor("kavro_fis.empresa", "razao_social", "codigo_empresa", 77, {}, {}, db).isNull());
  EXPECT_EQ(BuscaValor("kavro_fis.empresa", "codigo_empresa", "razao_social", QString("FRIGORIFICO MODELO LTDA"),
                       "codigo_empresa", 1, db).toInt(), 1);
  EXPECT_TRUE(BuscaValor("kavro_fis.empresa", "codigo_empresa", "razao_social", QString("FRIGORIFICO MODELO LTDA"),
                         "codigo_empresa", 2, db).isNull());
  // a value that looks like SQL is only ever a value
  EXPECT_TRUE(BuscaValor("kavro_fis.empresa", "razao_social", "razao_social", QString("x' OR '1'='1"), {}, {}, db).isNull());
  // A table argument carrying a comma and a second relation is refused with Error.
  EXPECT_THROW(BuscaValor("kavro_fis.empresa e,pg_authid", "razao_social", "codigo_empresa", 1, {}, {}, db), Error);
}

TEST_F(UtilityRoutines, ProximoSequencial) {
  // The name is trimmed and matched regardless of case, so both calls draw from one sequence and
  // the second gives first + 1.
  const qint64 first = ProximoSequencial(" kavro_pec.sq_pesagem_desossa ", db);
  EXPECT_EQ(ProximoSequencial("KAVRO_PEC.SQ_PESAGEM_DESOSSA", db), first + 1);
  try {
    ProximoSequencial("  kavro_pec.sq_nao_existe ", db);
    FAIL();
  } catch (const Error& e) {
    // The error quotes the trimmed name, and text that looks like SQL is reported verbatim as a
    // sequence that does not exist.
    EXPECT_EQ(e.message(), "Sequence kavro_pec.sq_nao_existe não existe!");
  }
  try {
    ProximoSequencial("x'); DROP TABLE t; --", db);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "Sequence x'); DROP TABLE t; -- não existe!");
  }
  // inside an explicit transaction the failure does not spoil the rest
  host->startTransaction();
  EXPECT_THROW(ProximoSequencial("nada", db), Error);
  EXPECT_GT(ProximoSequencial("kavro_pcp.sq_numero_caixa", db), 0);
  host->commit();
}

TEST_F(UtilityRoutines, LeParametrosSessaoReadsInOrderAndConsumes) {
  EXPECT_EQ(LeParametrosSessao(db), "");
  host->exec("INSERT INTO kavro.kavro_session (name, c_value, n_value) VALUES"
             " ('*BDE*LANGUAGE', '3', 2), ('*BDE*DEFAULT COMPANY', '2', 1), ('*BDE*EMPTY', NULL, 3),"
             " ('OTHER', 'x', 0)");
  // Only *BDE* rows are read, with the prefix stripped and ordered by n_value (1, 2, 3). A NULL
  // c_value leaves nothing after '=', and the lines are joined by newlines with no trailing one.
  EXPECT_EQ(LeParametrosSessao(db), "DEFAULT COMPANY=2\nLANGUAGE=3\nEMPTY=");
  // Reading deletes the *BDE* rows but leaves the OTHER row in place.
  EXPECT_EQ(count(*host, "SELECT count(*) FROM kavro.kavro_session WHERE name LIKE '*BDE*%'"), 0);
  EXPECT_EQ(count(*host, "SELECT count(*) FROM kavro.kavro_session"), 1);
}

TEST(NomeEstacao, ChoosesClientOrComputerName) {
  struct Case {
    std::optional<QString> client;
    QString expected;
  };
  const QString computer = "estacao-desossa-01-longo";
  // Client names of three characters or fewer after trimming, the exact strings Console and MS
  // Sans Serif, and names containing ? or ÿ fall back to the computer name. That name is cut to 15
  // characters and uppercased: estacao-desossa. Accepted names are uppercased but keep their
  // spaces, and console in lowercase is accepted.
  const std::vector<Case> cases = {
      {std::nullopt, "ESTACAO-DESOSSA"},
      {QString(""), "ESTACAO-DESOSSA"},
      {QString("abc"), "ESTACAO-DESOSSA"},
      {QString("  abc  "), "ESTACAO-DESOSSA"},
      {QString("Console"), "ESTACAO-DESOSSA"},
      {QString("MS Sans Serif"), "ESTACAO-DESOSSA"},
      {QString("linha?01"), "ESTACAO-DESOSSA"},
      {QString("linhaÿ01"), "ESTACAO-DESOSSA"},
      {QString("abcd"), "ABCD"},
      {QString(" linha01 "), " LINHA01 "},
      {QString("console"), "CONSOLE"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NomeEstacao(c.client, computer), c.expected) << (c.client ? c.client->toStdString() : "<unset>");
}

TEST_F(UtilityRoutines, ClausulaInColumnsFollowTheValueType) {
  LimpaClausulaIn(33, db);
  InsereClausulaIn(33, 7, db);
  InsereClausulaIn(33, 2.5, db);
  InsereClausulaIn(33, QDate(2026, 12, 15), db);
  InsereClausulaIn(33, QDateTime(QDate(2026, 12, 15), QTime(6, 0)), db);
  InsereClausulaIn(33, QString("O'Brien"), db);
  // Ints and doubles land in numero, QDate and QDateTime in data (a date becomes midnight), and
  // strings in caracter with the quote kept. Sorting numbers first and then dates puts the string
  // row last.
  const db::Result r = host->exec(
      "SELECT numero, data, caracter FROM kavro.clausula_in WHERE chave = 33 ORDER BY numero NULLS LAST, data NULLS LAST");
  ASSERT_EQ(r.rowCount(), 5);
  EXPECT_DOUBLE_EQ(r.value(0, "numero").toDouble(), 2.5);
  EXPECT_DOUBLE_EQ(r.value(1, "numero").toDouble(), 7);
  EXPECT_EQ(r.value(2, "data").toDateTime(), QDateTime(QDate(2026, 12, 15), QTime(0, 0)));
  EXPECT_EQ(r.value(3, "data").toDateTime(), QDateTime(QDate(2026, 12, 15), QTime(6, 0)));
  EXPECT_EQ(r.value(4, "caracter").toString(), "O'Brien");

  // bool, qlonglong, ushort, uint and an invalid QVariant are each refused with the same message
  // and insert nothing, so the count stays 5.
  const std::vector<QVariant> refused = {QVariant(true), QVariant(qlonglong(5)), QVariant::fromValue(ushort(5)), QVariant(),
                                         QVariant(uint(5))};
  for (const QVariant& v : refused) {
    try {
      InsereClausulaIn(33, v, db);
      ADD_FAILURE() << "accepted " << v.typeName();
    } catch (const Error& e) {
      EXPECT_EQ(e.message(), "Tipo de dado inválido!");
    }
  }
  EXPECT_EQ(count(*host, "SELECT count(*) FROM kavro.clausula_in WHERE chave = 33"), 5);

  InsereClausulaIn(1, 10, db);
  // Clearing key 33 leaves the row under key 1 untouched.
  LimpaClausulaIn(33, db);
  EXPECT_EQ(count(*host, "SELECT count(*) FROM kavro.clausula_in WHERE chave = 33"), 0);
  EXPECT_EQ(count(*host, "SELECT count(*) FROM kavro.clausula_in WHERE chave = 1"), 1);
}

TEST_F(UtilityRoutines, SessionTablesAreInvisibleToOtherSessions) {
  auto other = tdb.user("supervisor");
  InsereClausulaIn(99, 5, db);
  host->exec("INSERT INTO kavro.kavro_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '2', 1)");
  // The other session sees none of host's rows, and its own inserts and deletes never reach them.
  EXPECT_EQ(count(*other, "SELECT count(*) FROM kavro.clausula_in"), 0);
  EXPECT_EQ(count(*other, "SELECT count(*) FROM kavro.kavro_session"), 0);
  other->exec("INSERT INTO kavro.clausula_in (chave, numero) VALUES (99, 6)");
  other->exec("DELETE FROM kavro.clausula_in WHERE chave = 99");
  other->exec("DELETE FROM kavro.kavro_session");
  EXPECT_EQ(count(*host, "SELECT count(*) FROM kavro.clausula_in WHERE chave = 99 AND numero = 5"), 1);
  EXPECT_EQ(count(*host, "SELECT count(*) FROM kavro.kavro_session"), 1);
  // and the rows behind them are out of any user's reach
  EXPECT_THROW(other->exec("SELECT * FROM kavro.clausula_in_dados"), db::AccessOrSyntaxError);
}

TEST_F(UtilityRoutines, SetarDataUtilizacaoLayoutStampsTheLayout) {
  // The lowercase name still reaches the TDatabase named Data_Base, so the name is matched
  // regardless of case; an unknown name raises Error.
  SetarDataUtilizacaoLayout("data_base", 1);
  EXPECT_EQ(count(*host, "SELECT count(*) FROM kavro_ven.layout_exp WHERE id_layout_exp = 1 AND data_utilizacao IS NOT NULL"), 1);
  EXPECT_THROW(SetarDataUtilizacaoLayout("Outra_Base", 1), Error);
}

TEST_F(UtilityRoutines, LogotipoEmpresaNeverRaises) {
  // With no logo stored the result is empty; the stored bytes come back unchanged; and a TDatabase
  // without a connection also gives empty rather than raising.
  EXPECT_FALSE(LogotipoEmpresaBytes(db).has_value());
  auto su = tdb.superuser();
  su->exec("UPDATE kavro_fis.empresa SET logotipo = :img WHERE codigo_empresa = 1", {{"img", QByteArray("\x89PNG", 4)}});
  EXPECT_EQ(LogotipoEmpresaBytes(db).value(), QByteArray("\x89PNG", 4));
  TDatabase broken("Broken");
  EXPECT_FALSE(LogotipoEmpresaBytes(broken).has_value());
}

TEST_F(UtilityRoutines, QueryObjectsAreClosedWithTheConnection) {
  TQuery q(db);
  // Each streamed string is one line of the query text.
  q.SQL << "SELECT codigo_empresa FROM kavro_fis.empresa" << "ORDER BY codigo_empresa";
  q.open();
  ASSERT_TRUE(q.active());
  EXPECT_EQ(q.recordCount(), 2);
  // Field names are matched regardless of case.
  EXPECT_EQ(q.fieldValue("CODIGO_EMPRESA").toInt(), 1);
  q.next();
  EXPECT_EQ(q.fieldValue("codigo_empresa").toInt(), 2);
  // Closing db deactivates its queries but leaves host's borrowed connection open.
  db.close();
  EXPECT_FALSE(q.active());
  EXPECT_EQ(PQstatus(host->handle()), CONNECTION_OK);
}

// ---- a connection the module opens on its own

class OwnConnection : public ::testing::Test {
 protected:
  void SetUp() override { KAVRO_REQUIRE_DB(); }
  TestDatabase tdb;
};

TEST_F(OwnConnection, AfterConnectEnablesRoleAndSelectsDefaultCompany) {
  struct Case {
    QString company;
    int expected;
  };
  // DEFAULT COMPANY=2 selects company 2, while a non-numeric value or no line at all leaves
  // company 1.
  for (const Case& c : {Case{"2", 2}, Case{"abc", 1}, Case{"", 1}}) {
    TDatabase db("Data_Base");
    db.setSettings(tdb.settings("supervisor"));
    db.setAfterConnect(&TDataModule_Library::Database1AfterConnect);
    QStringList params = parametrosPadraoConexao(db.settings());
    // Drops the default company line so that only the case's value, if any, reaches the
    // connection.
    params.removeIf([](const QString& l) { return l.startsWith("DEFAULT COMPANY="); });
    if (!c.company.isEmpty()) params << "DEFAULT COMPANY=" + c.company;
    db.setParams(params);
    // EmpresaAtual is the first call, and the connection opens through it with the hook run.
    EXPECT_EQ(EmpresaAtual(db), c.expected) << c.company.toStdString();
    // The role is switched to kavro_user while UsuarioBanco still reports the login, and adopted()
    // is false because db opened the connection itself.
    EXPECT_EQ(db.exec("SELECT current_user::text, session_user::text").value(0, 0).toString(), "kavro_user");
    EXPECT_EQ(UsuarioBanco(db), "supervisor");
    EXPECT_TRUE(db.connected());
    EXPECT_FALSE(db.adopted());
  }
}

TEST_F(OwnConnection, WrongRolePasswordFailsAndKeepsNoConnection) {
  TDatabase db("Data_Base");
  InstallationSettings s = tdb.settings();
  s.rolePassword = "NOTTHEROLEPASSWORD";
  db.setSettings(s);
  db.setParams(parametrosPadraoConexao(s));
  db.setAfterConnect(&TDataModule_Library::Database1AfterConnect);
  try {
    // The first call triggers the connect, which fails with 28P01 (invalid password). The message
    // does not echo the password, and db keeps no connection.
    DataHoraServidor(db);
    FAIL() << "role enabled with a wrong password";
  } catch (const db::DbError& e) {
    EXPECT_EQ(e.sqlState(), "28P01");
    EXPECT_FALSE(e.message().contains("NOTTHEROLEPASSWORD"));
  }
  EXPECT_FALSE(db.connected());
}

// ---- routines without a database

TEST(RegistroAlterado, CountsChangesByState) {
  // Each field the test sets decides the answer of one RecordSource method, so each case below
  // drives one branch.
  struct Fake : RecordSource {
    bool act = true, current = true;
    DataSetState st = DataSetState::Edit;
    std::vector<FieldChange> fields;
    bool active() const override { return act; }
    bool hasCurrentRecord() const override { return current; }
    DataSetState state() const override { return st; }
    int fieldCount() const override { return int(fields.size()); }
    FieldChange field(int i) const override { return fields[size_t(i)]; }
  };
  FieldChange same{false, false, false, "1", "1"};
  FieldChange changed{false, false, false, "1", "2"};
  FieldChange nullField{false, false, true, "", ""};
  FieldChange blobTouched{true, true, false, "", ""};
  FieldChange blobNotTouched{true, false, false, "a", "b"};

  Fake f;
  // A null source, an unchanged record, a blob field whose second flag is false, Browse state, no
  // current record and an inactive source all count as unchanged.
  EXPECT_FALSE(RegistroAlterado(nullptr));
  f.fields = {same, same};
  EXPECT_FALSE(RegistroAlterado(&f));
  f.fields = {same, changed};
  EXPECT_TRUE(RegistroAlterado(&f));
  f.fields = {blobNotTouched};
  EXPECT_FALSE(RegistroAlterado(&f));
  f.fields = {blobTouched};
  EXPECT_TRUE(RegistroAlterado(&f));
  // In Insert, fields built like nullField do not count, but one carrying a value does.
  f.st = DataSetState::Insert;
  f.fields = {nullField, nullField};
  EXPECT_FALSE(RegistroAlterado(&f));
  f.fields = {nullField, same};
  EXPECT_TRUE(RegistroAlterado(&f));
  f.st = DataSetState::Browse;
  f.fields = {changed};
  EXPECT_FALSE(RegistroAlterado(&f));
  f.st = DataSetState::Edit;
  f.current = false;
  EXPECT_FALSE(RegistroAlterado(&f));
  f.current = true;
  f.act = false;
  EXPECT_FALSE(RegistroAlterado(&f));
}

TEST(TextRoutines, SubstituiTextoDoesNotRescan) {
  // Inserted text is not scanned again: "aaa" gives six a's, "abab" gives "bb", an empty pattern
  // returns the input unchanged, and matching is case-sensitive.
  EXPECT_EQ(SubstituiTexto("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(SubstituiTexto("abab", "ab", "b"), "bb");
  EXPECT_EQ(SubstituiTexto("x", "", "y"), "x");
  EXPECT_EQ(SubstituiTexto("Peso PESO", "Peso", "P"), "P PESO");
  QStringList lines{"^FD<LOTE>^FS", "^FD<LOTE><LOTE>^FS", "none"};
  // Each line is replaced in place, including repeated tokens on one line.
  SubstituiTextoLinhas(lines, "<LOTE>", "123");
  EXPECT_EQ(lines, QStringList({"^FD123^FS", "^FD123123^FS", "none"}));
}

TEST(TextRoutines, HexParaTextoReadsUtf16LittleEndian) {
  // Every four hex digits form one little-endian UTF-16 code unit, so 4100 is U+0041 'A' and e700
  // is U+00E7.
  EXPECT_EQ(HexParaTexto("41004200"), "AB");
  EXPECT_EQ(HexParaTexto("e700e300"), QString::fromUtf8("çã"));
  EXPECT_EQ(HexParaTexto("410042"), "A");    // trailing odd byte ignored
  EXPECT_EQ(HexParaTexto("4100420"), "A");   // trailing odd digit too
  EXPECT_EQ(HexParaTexto(""), "");
  EXPECT_EQ(HexParaTexto("4100zz00"), "A");  // stops at the first pair that is not hexadecimal
}
