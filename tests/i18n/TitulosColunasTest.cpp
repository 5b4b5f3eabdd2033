// The grids that list a statement's rows title their columns with the
// statement's column names, which stay Portuguese for the code that looks
// them up: in Spanish and English the titles a person reads are translated,
// names nobody translated stay as they are, and the search still finds its
// columns by name.
#include <gtest/gtest.h>

#include "database/Localization.h"
#include "forms/ui/ResultTableModel.h"
#include "support/TestDatabase.h"

using namespace kavro;

namespace {

class TitulosColunas : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::TestDatabase::available()) GTEST_SKIP() << "no test cluster";
    base = std::make_unique<test::TestDatabase>();
    su = base->superuser();
  }
  void TearDown() override { idioma.setActiveLanguage(1); }

  QStringList titulos(ui::ResultTableModel& m) {
    QStringList t;
    for (int c = 0; c < m.columnCount(); ++c) t << m.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return t;
  }

  LangDispatcher idioma;
  std::unique_ptr<test::TestDatabase> base;
  std::unique_ptr<db::Connection> su;
};

TEST_F(TitulosColunas, AGridsColumnTitlesFollowTheLanguageAndItsNamesDoNot) {
  ui::ResultTableModel m;
  m.setResult(su->exec(R"(SELECT 1 AS "Código", 'x' AS "Descrição", 2.5 AS "Peso", 3 AS "Coluna Sem Tradução")"));
  struct Caso {
    int idioma;
    QStringList titulos;
  } casos[] = {
      {1, {"Código", "Descrição", "Peso", "Coluna Sem Tradução"}},
      {2, {"Código", "Descripción", "Peso", "Coluna Sem Tradução"}},
      {3, {"Code", "Description", "Weight", "Coluna Sem Tradução"}},
      {1, {"Código", "Descrição", "Peso", "Coluna Sem Tradução"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.idioma);
    idioma.setActiveLanguage(c.idioma);
    EXPECT_EQ(titulos(m), c.titulos);
    EXPECT_EQ(m.columnName(1), "Descrição") << "the name the code looks up stays";
    EXPECT_EQ(m.modelColumn(QStringLiteral("Descrição")), 1);
  }
}

}  // namespace
