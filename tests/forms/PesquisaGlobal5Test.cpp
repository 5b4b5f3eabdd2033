/*
 * Tests the global search in three layers. First come the pure helpers that build the statement
 * lines, the WHERE condition and typed numbers. Then PesquisaGlobal and the grid's
 * ResultTableModel run against a seeded table. Last, the modal TF_PesquisaGlobal5 dialog is driven
 * by simulated keys and clicks. The statement is kept as a list of lines that wraps the caller's
 * SELECT as a subquery with two marker comments, and a condition or ordering replaces whatever
 * follows its marker. Database tests share a fixture that seeds the table as superuser and queries
 * over a user connection. Dialog tests reuse one dialog for the whole suite and collect routed
 * errors in a list.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "database/U_Datamodule_Library.h"
#include "forms/ErrorRouter.h"
#include "forms/PesquisaGlobal.h"
#include "forms/ui/C_PesquisaGlobal5.h"
#include "forms/ui/ResultTableModel.h"
#include "support/TestDatabase.h"

using namespace kavro;
using kavro::test::TestDatabase;
using kavro::ui::F_PesquisaGlobal5;
using kavro::ui::ResultTableModel;
using kavro::ui::TF_PesquisaGlobal5;
using Op = kavro::OperadorPesquisa;
using Caixa = kavro::CaixaPesquisa;

// QString values readable in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Base statement for every database and dialog test. Counting from 1 as Open does, rowid is field
// 1, codigo 2, nome 3, peso 4 and abate 5. localiza counts from 0 instead, so codigo is 1 and nome
// is 2.
const QString kCortes = QStringLiteral("SELECT rowid, codigo, nome, peso, abate FROM kavro.pesquisa_corte");

// Cuts of a deboning line, with names in every case, a quote and an accent.
void criaCortes(db::Connection& su) {
  su.exec(QStringLiteral(
      "CREATE TABLE kavro.pesquisa_corte (rowid bigint PRIMARY KEY, codigo integer NOT NULL, "
      "nome varchar(60) NOT NULL, peso numeric(10,3), abate date)"));
  // The rows are chosen for the cases below. Four names start with alcatra in different cases. Two
  // hold a quote, doubled inside the SQL literal. Acém carries an accent, row 6 has a NULL date,
  // and 1234.5 needs a thousands separator on screen.
  su.exec(QStringLiteral(
      "INSERT INTO kavro.pesquisa_corte VALUES "
      "(1, 101, 'Alcatra', 12.5, '2025-01-05'), (2, 102, 'alcatra completa', 1234.5, '2025-01-06'), "
      "(3, 103, 'ALCATRA MIOLO', 3.25, '2025-01-07'), (4, 104, 'Alcatra Grossa', 20, '2025-02-01'), "
      "(5, 105, 'Corte O''Brien', 7.75, '2025-02-02'), (6, 106, 'Fraldinha O''Brien', 1.5, NULL), "
      "(7, 107, 'Acém', 30, '2025-02-03'), (8, 108, 'Costela', 9, '2025-02-04'), "
      "(9, 109, 'Costela Janela', 15, '2025-02-05')"));
  su.exec(QStringLiteral("GRANT SELECT ON kavro.pesquisa_corte TO kavro_user"));
}

// Keeps the lines that start with the prefix, in order. Tests use it to check that exactly one
// WHERE or ORDER BY line survives repeated searches.
QStringList linhasCom(const QStringList& linhas, const QString& inicio) {
  QStringList out;
  for (const QString& l : linhas)
    if (l.startsWith(inicio)) out << l;
  return out;
}

}  // namespace

// ---------------------------------------------------------------- the statement lines

TEST(PesquisaGlobalLinhas, AberturaComOuSemOrdem) {
  // The statement carries its own WHERE; wrapping it as a subquery lets a second WHERE follow
  // without clashing.
  const QString stmt = QStringLiteral("SELECT codigo, nome FROM t\nWHERE ativo = 'S'");
  const QStringList base{"SELECT * FROM (", stmt, ") pesquisa", "/* Clausula WHERE */", "/* Clausula ORDER BY */"};
  struct Caso {
    QString campoOrdem;
    QStringList esperado;
  } casos[] = {
      {"", base},
      {"   ", base},
      {"  nome ", base + QStringList{"ORDER BY \"nome\""}},
      {"peso \"bruto\"", base + QStringList{"ORDER BY \"peso \"\"bruto\"\"\""}},
  };
  // A blank or whitespace-only field adds no ORDER BY. Otherwise the field is trimmed and
  // double-quoted with inner quotes doubled, so peso "bruto" becomes "peso ""bruto""".
  for (const auto& c : casos) EXPECT_EQ(pesquisa::linhasIniciais(stmt, c.campoOrdem), c.esperado) << c.campoOrdem.toStdString();
}

TEST(PesquisaGlobalLinhas, UmaCondicaoEUmaOrdemDeCadaVez) {
  const QString stmt = QStringLiteral("SELECT nome FROM t\nWHERE ativo = 'S'\nORDER BY nome");
  QStringList l = pesquisa::linhasIniciais(stmt, QString());
  const QStringList cabeca{"SELECT * FROM (", stmt, ") pesquisa", "/* Clausula WHERE */"};

  // Each condition replaces the line after the WHERE marker, so the second call leaves only "WHERE
  // b".
  pesquisa::trocaCondicao(l, "WHERE a");
  pesquisa::trocaCondicao(l, "WHERE b");
  EXPECT_EQ(l, cabeca + QStringList({"WHERE b", "/* Clausula ORDER BY */"}));

  // Only the last ordering is kept, and its quote is doubled.
  pesquisa::trocaOrdem(l, "x");
  pesquisa::trocaOrdem(l, "y\"z");
  EXPECT_EQ(l, cabeca + QStringList({"WHERE b", "/* Clausula ORDER BY */", "ORDER BY \"y\"\"z\""}));

  // a later condition keeps the ordering
  pesquisa::trocaCondicao(l, "WHERE c");
  EXPECT_EQ(l, cabeca + QStringList({"WHERE c", "/* Clausula ORDER BY */", "ORDER BY \"y\"\"z\""}));

  // A list without the markers is rejected with Error by both helpers.
  QStringList semMarca{"SELECT 1"};
  EXPECT_THROW(pesquisa::trocaCondicao(semMarca, "WHERE a"), Error);
  EXPECT_THROW(pesquisa::trocaOrdem(semMarca, "a"), Error);
}

TEST(PesquisaGlobalCondicao, ColunaOperadorECaixa) {
  // The operator order matters to the dialog, which takes a 1-based operator index: 3 is Contendo
  // and 4 is "=".
  EXPECT_EQ(pesquisa::textosOperadores(),
            (QStringList{"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"}));
  // Column type codes as montaCondicao receives them.
  enum : unsigned int { BOOL = 16, INT4 = 23, TEXT = 25, FLOAT8 = 701, BPCHAR = 1042, VARCHAR = 1043, DATE = 1082,
                        NUMERIC = 1700 };
  struct Caso {
    QString coluna;
    unsigned int tipo;
    Op op;
    Caixa caixa;
    QString palavra;
    QString linha;
    QString valor;
  } casos[] = {
      {"nome", VARCHAR, Op::Iniciado, Caixa::Maiusculas, " costela ", R"(WHERE Upper("nome") LIKE Upper(:palavra) ESCAPE '\')", "COSTELA%"},
      {"nome", TEXT, Op::Finalizado, Caixa::Minusculas, "BOVINA", R"(WHERE Lower("nome") LIKE Lower(:palavra) ESCAPE '\')", "%bovina"},
      {"nome", BPCHAR, Op::Contendo, Caixa::Identico, "Miolo", R"(WHERE "nome" LIKE :palavra ESCAPE '\')", "%Miolo%"},
      {"nome", VARCHAR, Op::Igual, Caixa::Maiusculas, "o'brien", R"(WHERE Upper("nome") = Upper(:palavra))", "O'BRIEN"},
      {"nome", VARCHAR, Op::Diferente, Caixa::Identico, "Picanha", R"(WHERE "nome" <> :palavra)", "Picanha"},
      {"nome", VARCHAR, Op::MaiorIgual, Caixa::Minusculas, "Cupim", R"(WHERE Lower("nome") >= Lower(:palavra))", "cupim"},
      {"codigo", INT4, Op::Contendo, Caixa::Maiusculas, "12", R"(WHERE Upper("codigo"::text) LIKE Upper(:palavra) ESCAPE '\')", "%12%"},
      {"codigo", INT4, Op::MenorIgual, Caixa::Identico, "1.234", R"(WHERE "codigo" <= CAST(:palavra AS numeric))", "1234"},
      {"peso", NUMERIC, Op::Maior, Caixa::Maiusculas, "12,5", R"(WHERE "peso" > CAST(:palavra AS numeric))", "12.5"},
      {"peso", FLOAT8, Op::Menor, Caixa::Minusculas, "2.5", R"(WHERE "peso" < CAST(:palavra AS double precision))", "2.5"},
      {"abate", DATE, Op::MaiorIgual, Caixa::Maiusculas, "05/01/2025", R"(WHERE "abate" >= CAST(:palavra AS date))", "05/01/2025"},
      {"abate", DATE, Op::Iniciado, Caixa::Identico, "2025", R"(WHERE "abate"::text LIKE :palavra ESCAPE '\')", "2025%"},
      {"ativo", BOOL, Op::Igual, Caixa::Maiusculas, "true", R"(WHERE Upper("ativo"::text) = Upper(:palavra))", "TRUE"},
      {"peso \"liq\"", VARCHAR, Op::Igual, Caixa::Identico, "x", R"(WHERE "peso ""liq""" = :palavra)", "x"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.linha.toStdString());
    // The cases show the rules. Text columns under Iniciado, Finalizado or Contendo use LIKE with
    // a backslash ESCAPE and % added around the word. Maiusculas and Minusculas wrap both sides in
    // Upper or Lower and also convert the bound value; Identico leaves both bare. Numeric
    // comparisons cast :palavra to numeric or double precision and ignore the case choice. Dates
    // compare as date, but use ::text under LIKE. The word is trimmed (" costela " gives
    // "COSTELA%"), and a quote in it stays in the bound value and never reaches the line.
    const auto cond = pesquisa::montaCondicao(c.coluna, c.tipo, c.op, c.caixa, c.palavra);
    EXPECT_EQ(cond.linha, c.linha);
    EXPECT_EQ(cond.valor, c.valor);
  }
}

TEST(PesquisaGlobalCondicao, NumerosComoAGradeMostra) {
  const std::pair<QString, QString> casos[] = {
      {"1.234,5", "1234.5"}, {"12,5", "12.5"},   {"2.5", "2.5"},     {"1.234", "1234"},
      {"-1.234.567,89", "-1234567.89"},           {" 7 ", "7"},       {",5", ".5"},
      {"12.34", "12.34"},    {"1,2,3", "1,2,3"}, {"abc", "abc"},     {"1.23,4", "1.23,4"},
  };
  // A comma marks decimals and turns every dot into a thousands separator, so "1.234,5" gives
  // "1234.5". Without a comma, a single dot followed by exactly three digits is a thousands
  // separator ("1.234" gives "1234"), while "12.34" and "2.5" stay. Malformed text such as
  // "1,2,3", "1.23,4" or "abc" passes through unchanged, and whitespace is trimmed.
  for (const auto& [digitado, servidor] : casos) EXPECT_EQ(pesquisa::numeroDigitado(digitado), servidor) << digitado.toStdString();
}

// ---------------------------------------------------------------- on the database

namespace {

// SetUp seeds the table, then opens the operador connection. db adopts that connection's handle,
// so both work in one session.
class ComCortes : public ::testing::Test {
 protected:
  void SetUp() override {
    KAVRO_REQUIRE_DB();
    criaCortes(*tdb.superuser());
    host = tdb.user("operador");
    db.attachHandle(host->handle());
  }
  TestDatabase tdb;
  std::unique_ptr<db::Connection> host;
  // Declared after host, so it is destroyed first and never holds a handle whose connection has
  // already closed.
  TDatabase db{"Data_Base"};
};

// Reads codigo by name in each row, so the checks do not depend on column positions.
QList<int> codigos(const db::Result& r) {
  QList<int> out;
  for (int i = 0; i < r.rowCount(); ++i) out << r.value(i, "codigo").toInt();
  return out;
}

}  // namespace

TEST_F(ComCortes, PalavraVinculadaContraCadaTipoDeColuna) {
  PesquisaGlobal p;
  p.abre(kCortes, "codigo");
  // These indexes count from 0 over kCortes, with rowid at 0.
  const int nome = 2, peso = 3, abate = 4, codigo = 1;
  struct Caso {
    int coluna;
    Op op;
    Caixa caixa;
    QString palavra;
    QList<int> esperado;
  } casos[] = {
      {nome, Op::Iniciado, Caixa::Maiusculas, "acé", {107}},
      {nome, Op::Contendo, Caixa::Minusculas, "O'BRIEN", {105, 106}},
      {nome, Op::Finalizado, Caixa::Identico, "Brien", {105, 106}},
      {nome, Op::Igual, Caixa::Identico, "x' OR '1'='1", {}},
      {peso, Op::Menor, Caixa::Maiusculas, "7,75", {103, 106}},
      {peso, Op::Igual, Caixa::Maiusculas, "1.234,5", {102}},
      {abate, Op::MaiorIgual, Caixa::Maiusculas, "03/02/2025", {107, 108, 109}},
      {codigo, Op::Finalizado, Caixa::Identico, "5", {105}},
      {codigo, Op::Diferente, Caixa::Identico, "101", {102, 103, 104, 105, 106, 107, 108, 109}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.palavra.toStdString());
    EXPECT_EQ(p.localiza(c.coluna, c.op, c.caixa, c.palavra), c.esperado.size());
    EXPECT_EQ(codigos(p.resultado()), c.esperado);
    // The word is bound as a parameter, so it never appears in the SQL text; every search leaves
    // one WHERE line.
    EXPECT_FALSE(p.sql().contains(c.palavra.trimmed(), Qt::CaseInsensitive)) << p.sql().toStdString();
    EXPECT_EQ(linhasCom(p.linhas(), "WHERE").size(), 1);
  }
}

// A backslash, "%" or "_" typed in the word is that character: the server
// would otherwise read the first as an escape and the others as wildcards.
TEST_F(ComCortes, PalavraCasadaComoFoiDigitada) {
  // Each literal has a near miss that a wildcard would also match: 'Peito A\B' and 'Peito AB',
  // '50%' and '500', 'Ponta_Agulha' and 'PontaXAgulha'.
  tdb.superuser()->exec(QStringLiteral(
      "INSERT INTO kavro.pesquisa_corte VALUES (10, 110, 'Peito A\\B', 1, NULL), (11, 111, 'Peito AB', 1, NULL), "
      "(12, 112, 'Cupim 50% gordura', 1, NULL), (13, 113, 'Cupim 500 gordura', 1, NULL), "
      "(14, 114, 'Ponta_Agulha', 1, NULL), (15, 115, 'PontaXAgulha', 1, NULL)"));
  PesquisaGlobal p;
  p.abre(kCortes, "codigo");
  const int nome = 2;
  struct Caso {
    Op op;
    Caixa caixa;
    QString palavra;
    QList<int> esperado;
  } casos[] = {
      {Op::Contendo, Caixa::Identico, "A\\B", {110}},
      {Op::Finalizado, Caixa::Maiusculas, "a\\b", {110}},
      {Op::Iniciado, Caixa::Identico, "Peito A\\", {110}},
      {Op::Contendo, Caixa::Minusculas, "50%", {112}},
      {Op::Iniciado, Caixa::Maiusculas, "ponta_", {114}},
      {Op::Contendo, Caixa::Identico, "\\", {110}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.palavra.toStdString());
    EXPECT_EQ(p.localiza(nome, c.op, c.caixa, c.palavra), c.esperado.size());
    EXPECT_EQ(codigos(p.resultado()), c.esperado);
  }
}

TEST_F(ComCortes, FalhaDeixaOQueHaviaAntes) {
  PesquisaGlobal p;
  p.abre(kCortes, "codigo");
  ASSERT_EQ(p.localiza(2, Op::Contendo, Caixa::Maiusculas, "alcatra"), 4);
  const QStringList antes = p.linhas();

  // 'abc' cannot be cast to numeric for codigo, so the server raises. The lines, the bound
  // "%ALCATRA%" and the result rows all stay as before.
  EXPECT_THROW(p.localiza(1, Op::Igual, Caixa::Maiusculas, "abc"), db::DbError);
  EXPECT_EQ(p.linhas(), antes);
  EXPECT_EQ(p.palavraVinculada().toString(), "%ALCATRA%");
  EXPECT_EQ(codigos(p.resultado()), (QList<int>{101, 102, 103, 104}));

  // A failed ordering also leaves the lines untouched.
  EXPECT_THROW(p.ordena("nao_existe"), db::DbError);
  EXPECT_EQ(p.linhas(), antes);

  // the kept condition is the one that runs next
  p.ordena("peso");
  // The kept alcatra rows ordered by peso: 3.25 (103), 12.5 (101), 20 (104), 1234.5 (102).
  EXPECT_EQ(codigos(p.resultado()), (QList<int>{103, 101, 104, 102}));
  EXPECT_THROW(p.abre("SELECT * FROM kavro.nao_existe", QString()), db::DbError);
}

TEST_F(ComCortes, ModeloDaGrade) {
  const db::Result r = host->exec(
      "SELECT 1234567 AS inteiro, 1234.5::numeric AS dec, -0.25::float8 AS neg, DATE '2025-01-05' AS dia, "
      "TIMESTAMP '2025-01-05 08:30:00' AS momento, NULL::numeric AS nulo, 'x' AS texto, true AS ativo, 7 AS \"RowId\"");
  ResultTableModel m;
  // Hidden before any result arrives. The name match ignores case, so "ROWID" hides the RowId
  // column and 9 result columns show as 8.
  m.setColumnHidden("ROWID");
  m.setResult(r);
  ASSERT_EQ(m.columnCount(), 8);
  EXPECT_EQ(m.modelColumn("rowid"), -1);
  // Display text uses dots for thousands and a comma for decimals, dates as dd/MM/yyyy, an empty
  // cell for NULL and "Sim" for true.
  const QStringList textos{"1.234.567", "1.234,5", "-0,25", "05/01/2025", "05/01/2025 08:30:00", "", "x", "Sim"};
  for (int c = 0; c < m.columnCount(); ++c) {
    EXPECT_EQ(m.data(m.index(0, c)).toString(), textos[c]) << c;
    EXPECT_EQ(m.headerData(c, Qt::Horizontal).toString(), r.columnName(c));
  }
  // Numbers align right and text aligns left; EditRole gives the raw number instead of the
  // formatted text.
  EXPECT_EQ(m.data(m.index(0, 0), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
  EXPECT_EQ(m.data(m.index(0, 6), Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
  EXPECT_EQ(m.data(m.index(0, 1), Qt::EditRole).toDouble(), 1234.5);
  EXPECT_FALSE(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);

  // hidden for the next result too, wherever the column falls
  m.setResult(host->exec("SELECT 1 AS rowid, 'a' AS nome"));
  EXPECT_EQ(m.columnCount(), 1);
  EXPECT_EQ(m.columnName(0), "nome");
  EXPECT_EQ(m.resultColumn(0), 1);
  EXPECT_EQ(m.value(0, 0).toString(), "a");
  // Unhiding puts rowid back at its place in the result.
  m.setColumnHidden("rowid", false);
  EXPECT_EQ(m.columnCount(), 2);
  EXPECT_EQ(m.columnName(0), "rowid");
}

// ---------------------------------------------------------------- the dialog

namespace {

class Dialogo : public ComCortes {
 protected:
  // One dialog for the whole suite, as the module keeps it.
  static void SetUpTestSuite() {
    // The dialog lives in the global F_PesquisaGlobal5 and is built only if nothing has built it
    // yet.
    if (!F_PesquisaGlobal5) F_PesquisaGlobal5 = new TF_PesquisaGlobal5;
  }
  static void TearDownTestSuite() {
    // The global is cleared before the delete, so it no longer points at the dialog while its
    // destructor runs.
    TF_PesquisaGlobal5* d = F_PesquisaGlobal5;
    F_PesquisaGlobal5 = nullptr;
    delete d;
  }
  void SetUp() override {
    ComCortes::SetUp();
    // If the base setup failed fatally, the dialog is left untouched.
    if (HasFatalFailure()) return;
    dlg = F_PesquisaGlobal5;
    // Errors go into erros instead of the default handler, so tests can count them. TearDown
    // removes the handler so this capturing lambda does not outlive the fixture.
    setErrorHandler([this](const std::exception& e) { erros << QString::fromUtf8(e.what()); });
  }
  void TearDown() override { setErrorHandler(nullptr); }

  // Open() is modal: the script runs once the dialog is up. Whatever the
  // script leaves open is cancelled and counted as a failure.
  bool abre(std::function<void()> roteiro, QVariant& resultado, int campoResultado = 2,
            const QString& ordem = "codigo", pgStyle estilo = pgWordSearch, int operador = 3, int coluna = 3,
            const QString& stmt = kCortes) {
    // A zero-delay single-shot timer started before Open fires inside Open's event loop, once the
    // dialog is shown. The local timer stays alive because Open does not return until the dialog
    // closes.
    QTimer roteiroTimer;
    roteiroTimer.setSingleShot(true);
    roteiroTimer.callOnTimeout([&] {
      if (!dlg->isVisible()) {
        ADD_FAILURE() << "the dialog is not up";
        return;
      }
      roteiro();
      if (dlg->isVisible()) {
        ADD_FAILURE() << "the dialog was left open";
        // Rejecting makes Open return, so a script that leaves the dialog open does not hang the
        // suite.
        dlg->reject();
      }
    });
    roteiroTimer.start(0);
    // Defaults: result field 2 (codigo), ordered by codigo, word search, operator 3 (Contendo) and
    // column field 3 (nome).
    return dlg->Open(stmt, campoResultado, resultado, ordem, estilo, operador, coluna);
  }

  QStringList coluna(const QString& nome) const {
    QStringList out;
    // Looked up by name through modelColumn, so a hidden column does not shift the index.
    const int c = dlg->modelo()->modelColumn(nome);
    for (int row = 0; row < dlg->modelo()->rowCount(); ++row) out << dlg->modelo()->index(row, c).data().toString();
    return out;
  }

  void procura(const QString& palavra, const QString& colunaNome = "nome", const QString& operador = "Contendo") {
    // Column and operator are chosen by their visible text, and Return in the word field runs the
    // search.
    dlg->ComboBox1->setCurrentIndex(dlg->ComboBox1->findText(colunaNome));
    dlg->ComboBox2->setCurrentIndex(dlg->ComboBox2->findText(operador));
    dlg->Word_Search->clear();
    QTest::keyClicks(dlg->Word_Search, palavra);
    QTest::keyClick(dlg->Word_Search, Qt::Key_Return);
  }

  void clicaTitulo(const QString& nome) {
    QHeaderView* h = dlg->DBGrid1->horizontalHeader();
    const int s = dlg->modelo()->modelColumn(nome);
    // This ASSERT leaves only the helper, not the test.
    ASSERT_GE(s, 0) << nome.toStdString();
    const QPoint p(h->sectionViewportPosition(s) + h->sectionSize(s) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
  }

  QPoint centroDaLinha(int row) const { return dlg->DBGrid1->visualRect(dlg->modelo()->index(row, 1)).center(); }

  TF_PesquisaGlobal5* dlg = nullptr;
  QStringList erros;
};

}  // namespace

TEST_F(Dialogo, CaixaDaPalavra) {
  struct Caso {
    // A member pointer, so one loop can click each case option on the shared dialog.
    QRadioButton* TF_PesquisaGlobal5::*opcao;
    QString palavra;
    QStringList esperado;
  } casos[] = {
      {&TF_PesquisaGlobal5::RadioMaiusculas, "alcatra", {"Alcatra", "alcatra completa", "ALCATRA MIOLO", "Alcatra Grossa"}},
      {&TF_PesquisaGlobal5::RadioMinusculas, "ALCATRA", {"Alcatra", "alcatra completa", "ALCATRA MIOLO", "Alcatra Grossa"}},
      {&TF_PesquisaGlobal5::RadioIdentico, "Alcatra", {"Alcatra", "Alcatra Grossa"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.palavra.toStdString());
    QVariant r;
    const bool ok = abre([&] {
      QTest::mouseClick(dlg->*c.opcao, Qt::LeftButton);
      procura(c.palavra, "nome", "Iniciado");
      EXPECT_EQ(coluna("nome"), c.esperado);
      // After a search the first row is current and focus moves to the grid. Esc then cancels, so
      // Open returns false and the result stays null.
      EXPECT_EQ(dlg->DBGrid1->currentIndex().row(), 0);
      EXPECT_EQ(dlg->focusWidget(), dlg->DBGrid1);
      QTest::keyClick(dlg->DBGrid1, Qt::Key_Escape);
    }, r);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(r.isNull());
  }
  EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
  // The dialog keeps the case option across openings, so it is put back for the following tests.
  dlg->RadioMaiusculas->setChecked(true);
}

TEST_F(Dialogo, PalavraComAspaEDuploCliqueNaLinha) {
  QVariant r;
  const bool ok = abre([&] {
    procura("o'brien");
    ASSERT_EQ(coluna("nome"), (QStringList{"Corte O'Brien", "Fraldinha O'Brien"}));
    // The quote travels inside the bound value.
    EXPECT_EQ(dlg->pesquisa().palavraVinculada().toString(), "%O'BRIEN%");
    // a real double click: the first press and release, then the double click
    QTest::mouseClick(dlg->DBGrid1->viewport(), Qt::LeftButton, {}, centroDaLinha(1));
    QTest::mouseDClick(dlg->DBGrid1->viewport(), Qt::LeftButton, {}, centroDaLinha(1));
  }, r);
  EXPECT_TRUE(ok);
  // The second row in codigo order is Fraldinha O'Brien, codigo 106.
  EXPECT_EQ(r.toInt(), 106);
}

TEST_F(Dialogo, SegundaPesquisaSubstituiAPrimeira) {
  QVariant r;
  abre([&] {
    procura("alcatra");
    EXPECT_EQ(coluna("nome").size(), 4);
    // this time with F3, the word typed over the selected one
    dlg->Word_Search->setFocus();
    dlg->Word_Search->selectAll();
    QTest::keyClicks(dlg->Word_Search, "COSTELA");
    // Waits until the dialog is the active window before sending F3 to it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
    QTest::keyClick(dlg, Qt::Key_F3);
    EXPECT_EQ(coluna("nome"), (QStringList{"Costela", "Costela Janela"}));
    // The F3 search replaced the first condition instead of adding a second.
    EXPECT_EQ(linhasCom(dlg->pesquisa().linhas(), "WHERE"), QStringList{R"(WHERE Upper("nome") LIKE Upper(:palavra) ESCAPE '\')"});
    kavro::test::saveScreenshot(dlg, "pesquisa_global5");
    QTest::mouseClick(dlg->SpeedButtonCancela, Qt::LeftButton);
  }, r);
  EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

TEST_F(Dialogo, OrdemPeloTituloSobreviveAPesquisa) {
  QVariant r;
  abre([&] {
    clicaTitulo("nome");
    clicaTitulo("peso");
    // The last title click wins, so rows are ordered by peso: 1.5, 3.25, 7.75, 9, 12.5, 15, 20,
    // 30, 1234.5.
    EXPECT_EQ(coluna("codigo"), (QStringList{"106", "103", "105", "108", "101", "109", "104", "107", "102"}));
    procura("alcatra");
    EXPECT_EQ(coluna("nome"), (QStringList{"ALCATRA MIOLO", "Alcatra", "Alcatra Grossa", "alcatra completa"}));
    EXPECT_EQ(coluna("peso"), (QStringList{"3,25", "12,5", "20", "1.234,5"}));
    // The search keeps the title's ordering as the last line, and the sort indicator stays on
    // peso.
    EXPECT_EQ(linhasCom(dlg->pesquisa().linhas(), "ORDER BY"), QStringList{"ORDER BY \"peso\""});
    EXPECT_EQ(dlg->pesquisa().linhas().last(), "ORDER BY \"peso\"");
    EXPECT_EQ(dlg->DBGrid1->horizontalHeader()->sortIndicatorSection(), dlg->modelo()->modelColumn("peso"));
    QTest::keyClick(dlg->DBGrid1, Qt::Key_Escape);
  }, r);
  EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

TEST_F(Dialogo, UnicaOcorrenciaTerminaComOK) {
  QVariant r;
  const bool ok = abre([&] {
    QTest::mouseClick(dlg->RadioIdentico, Qt::LeftButton);
    // Identico with Iniciado "alcatra" matches only 'alcatra completa'. A single match closes the
    // dialog with OK by itself, so the script leaves nothing open and the result is codigo 102.
    procura("alcatra", "nome", "Iniciado");
  }, r);
  dlg->RadioMaiusculas->setChecked(true);
  EXPECT_TRUE(ok);
  EXPECT_EQ(r.toInt(), 102);
}

TEST_F(Dialogo, ComoODialogoTermina) {
  struct Caso {
    const char* como;
    std::function<void(TF_PesquisaGlobal5*)> acao;
    bool ok;
  } casos[] = {
      {"Enter na grade", [](TF_PesquisaGlobal5* d) { QTest::keyClick(d->DBGrid1, Qt::Key_Return); }, true},
      {"Enter na lista de colunas", [](TF_PesquisaGlobal5* d) { QTest::keyClick(d->ComboBox1, Qt::Key_Enter); }, true},
      {"botão OK", [](TF_PesquisaGlobal5* d) { QTest::mouseClick(d->SpeedButtonOK, Qt::LeftButton); }, true},
      {"Esc", [](TF_PesquisaGlobal5* d) { QTest::keyClick(d->DBGrid1, Qt::Key_Escape); }, false},
      {"botão Cancela", [](TF_PesquisaGlobal5* d) { QTest::mouseClick(d->SpeedButtonCancela, Qt::LeftButton); }, false},
      {"fechando a janela", [](TF_PesquisaGlobal5* d) { d->close(); }, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.como);
    // Starts at 999 to show that a cancelled dialog clears the result to null instead of leaving
    // it alone.
    QVariant r = 999;
    const bool ok = abre([&] {
      // the second row, by click
      QTest::mouseClick(dlg->DBGrid1->viewport(), Qt::LeftButton, {}, centroDaLinha(1));
      ASSERT_EQ(dlg->DBGrid1->currentIndex().row(), 1);
      c.acao(dlg);
    }, r);
    EXPECT_EQ(ok, c.ok);
    // The second row in codigo order is 102; every accepting end returns it.
    EXPECT_EQ(r, c.ok ? QVariant(102) : QVariant());
  }
}

TEST_F(Dialogo, RowidNemNaGradeNemNaListaDeColunas) {
  // the key column comes first in the statement: DefaultField counts it
  struct Caso {
    int campoPadrao;
    QString colunaEscolhida;
  } casos[] = {{1, "codigo"}, {3, "nome"}, {5, "abate"}, {42, "codigo"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.campoPadrao);
    QVariant r;
    const bool ok = abre([&] {
      const QStringList grade{"codigo", "nome", "peso", "abate"};
      QStringList itens;
      for (int i = 0; i < dlg->ComboBox1->count(); ++i) itens << dlg->ComboBox1->itemText(i);
      EXPECT_EQ(itens, grade);
      EXPECT_EQ(dlg->ComboBox1->currentText(), c.colunaEscolhida);
      procura("o'brien");
      QStringList titulos;
      for (int s = 0; s < dlg->modelo()->columnCount(); ++s)
        if (!dlg->DBGrid1->isColumnHidden(s)) titulos << dlg->modelo()->headerData(s, Qt::Horizontal).toString();
      EXPECT_EQ(titulos, grade);
      QTest::keyClick(dlg->DBGrid1, Qt::Key_Return);
    }, r, /*campoResultado=*/1, "codigo", pgWordSearch, 3, c.campoPadrao);
    EXPECT_TRUE(ok);
    // With result field 1 the answer is rowid 5, the first O'Brien row, even though the grid hides
    // that column.
    EXPECT_EQ(r.toInt(), 5);  // the hidden column still answers
  }
}

TEST_F(Dialogo, ComparacaoInvalidaMantemOResultado) {
  QVariant r;
  abre([&] {
    procura("alcatra");
    const QStringList antes = coluna("nome");
    ASSERT_EQ(antes.size(), 4);
    // 'abc' against codigo fails on the server. It must report exactly one error through the
    // handler and keep the previous grid and WHERE line.
    procura("abc", "codigo", "=");
    EXPECT_EQ(erros.size(), 1);
    EXPECT_EQ(coluna("nome"), antes);
    EXPECT_EQ(linhasCom(dlg->pesquisa().linhas(), "WHERE"), QStringList{R"(WHERE Upper("nome") LIKE Upper(:palavra) ESCAPE '\')"});
    // what stayed is still what a title click orders
    clicaTitulo("peso");
    // The kept alcatra rows reordered by peso, as in the PesquisaGlobal test.
    EXPECT_EQ(coluna("nome"), (QStringList{"ALCATRA MIOLO", "Alcatra", "Alcatra Grossa", "alcatra completa"}));
    QTest::keyClick(dlg->DBGrid1, Qt::Key_Escape);
  }, r);
  EXPECT_EQ(erros.size(), 1);
}

TEST_F(Dialogo, SemPesquisaPorPalavra) {
  QVariant r;
  const bool ok = abre([&] {
    EXPECT_FALSE(dlg->PanelPesquisa->isVisible());
    EXPECT_FALSE(dlg->SpeedButtonLocalizar->isEnabled());
    EXPECT_FALSE(dlg->ActionLocalizar->isEnabled());
    EXPECT_FALSE(dlg->SpeedButtonTabela->isVisible());
    EXPECT_EQ(dlg->focusWidget(), dlg->DBGrid1);
    EXPECT_EQ(dlg->modelo()->rowCount(), 9);
    QTest::keyClick(dlg->DBGrid1, Qt::Key_Down);
    QTest::keyClick(dlg->DBGrid1, Qt::Key_Return);
  }, r, 3, "codigo", pgSingle);
  EXPECT_TRUE(ok);
  EXPECT_EQ(r.toString(), "alcatra completa");
}

TEST_F(Dialogo, LocalizarSoComPalavra) {
  QVariant r;
  abre([&] {
    EXPECT_TRUE(dlg->PanelPesquisa->isVisible());
    EXPECT_TRUE(dlg->SpeedButtonLocalizar->isVisible());
    EXPECT_EQ(dlg->SpeedButtonLocalizar->text(), "&Localizar");
    EXPECT_EQ(dlg->SpeedButtonLocalizar->toolTip(), "Localiza um registro");
    dlg->Word_Search->clear();
    // An empty word disables both the button and the action.
    EXPECT_FALSE(dlg->SpeedButtonLocalizar->isEnabled());
    EXPECT_FALSE(dlg->ActionLocalizar->isEnabled());
    // Return with an empty word adds no condition.
    QTest::keyClick(dlg->Word_Search, Qt::Key_Return);  // nothing to search: no condition
    EXPECT_TRUE(linhasCom(dlg->pesquisa().linhas(), "WHERE").isEmpty());
    QTest::keyClicks(dlg->Word_Search, "a");
    EXPECT_TRUE(dlg->SpeedButtonLocalizar->isEnabled());
    EXPECT_TRUE(dlg->ActionLocalizar->isEnabled());
    QTest::mouseClick(dlg->SpeedButtonLocalizar, Qt::LeftButton);
    EXPECT_EQ(linhasCom(dlg->pesquisa().linhas(), "WHERE").size(), 1);
    QTest::keyClick(dlg->DBGrid1, Qt::Key_Escape);
  }, r);
}

TEST_F(Dialogo, CadaAberturaComecaDoZero) {
  QVariant r;
  abre([&] {
    QTest::mouseClick(dlg->RadioMinusculas, Qt::LeftButton);
    procura("alcatra", "nome", "Contendo");
    clicaTitulo("nome");
    QTest::mouseClick(dlg->DBGrid1->viewport(), Qt::LeftButton, {}, centroDaLinha(1));
    // Index 8 of the operator list is "<>"; the next opening must replace it.
    dlg->ComboBox2->setCurrentIndex(8);
    QTest::keyClick(dlg->DBGrid1, Qt::Key_Escape);
  }, r);

  abre([&] {
    // The second opening resets the lines, rows, current row and sort to the initial state. The
    // operator comes from the parameter (4 is "="), while the case option and the last word carry
    // over.
    EXPECT_EQ(dlg->pesquisa().linhas(), pesquisa::linhasIniciais(kCortes, "codigo"));
    EXPECT_EQ(dlg->modelo()->rowCount(), 9);
    EXPECT_EQ(dlg->DBGrid1->currentIndex().row(), 0);
    EXPECT_EQ(dlg->DBGrid1->horizontalHeader()->sortIndicatorSection(), dlg->modelo()->modelColumn("codigo"));
    EXPECT_EQ(dlg->ComboBox2->currentText(), "=");
    EXPECT_EQ(dlg->ComboBox1->currentText(), "nome");
    EXPECT_TRUE(dlg->RadioMinusculas->isChecked());
    // the last word is kept, selected, to be typed over
    EXPECT_EQ(dlg->focusWidget(), dlg->Word_Search);
    EXPECT_EQ(dlg->Word_Search->selectedText(), "alcatra");
    QTest::keyClick(dlg->DBGrid1, Qt::Key_Escape);
  }, r, 2, "codigo", pgWordSearch, /*operador=*/4, /*coluna=*/3);
  dlg->RadioMaiusculas->setChecked(true);
  EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

TEST_F(Dialogo, AberturaQueFalhaLevantaErro) {
  QVariant r = 1;
  // A failed opening throws without showing the dialog and still clears the result.
  EXPECT_THROW(dlg->Open("SELECT * FROM kavro.nao_existe", 1, r), db::DbError);
  EXPECT_TRUE(r.isNull());
  // Result field 6 exceeds the five columns of kCortes, and 0 is below the 1-based range; both
  // throw Error.
  EXPECT_THROW(dlg->Open(kCortes, 6, r), Error);
  EXPECT_THROW(dlg->Open(kCortes, 0, r), Error);
  EXPECT_FALSE(dlg->isVisible());
}
