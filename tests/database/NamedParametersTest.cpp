/*
 * Table-driven checks of parseNamedParameters. Each case gives the SQL, the text expected with
 * each :name replaced by $n, and the distinct names in order of first use. The cases cover places
 * where a colon is not a parameter: casts, string literals with doubled or backslash-escaped
 * quotes, quoted identifiers, line and nested block comments, dollar-quoted bodies with or without
 * a tag, array slices, := and lone colons. They also cover names compared without regard to case,
 * numeric names and accented names.
 */
#include <gtest/gtest.h>

#include "database/NamedParameters.h"

using kavro::db::parseNamedParameters;

namespace {

struct LexCase {
  const char* label;
  const char* sql;
  const char* expected;
  std::vector<const char*> names;
};

// gtest prints a failing case by its label instead of dumping the struct's bytes.
void PrintTo(const LexCase& c, std::ostream* os) { *os << c.label; }

class NamedParametersLexing : public ::testing::TestWithParam<LexCase> {};

TEST_P(NamedParametersLexing, ReplacesOnlyRealParameters) {
  const LexCase& c = GetParam();
  const auto parsed = parseNamedParameters(QString::fromUtf8(c.sql));
  EXPECT_EQ(parsed.text.toStdString(), c.expected);
  QStringList expectedNames;
  for (const char* n : c.names) expectedNames << QString::fromUtf8(n);
  EXPECT_EQ(parsed.names, expectedNames);
}

// In "same name any case" the second spelling reuses $1 and only the first spelling, Chave, is
// listed. An unterminated string comes back unchanged, with no names.
INSTANTIATE_TEST_SUITE_P(
    NastyStatements, NamedParametersLexing,
    ::testing::Values(
        LexCase{"plain", "select * from t where a = :a and b = :B_2", "select * from t where a = $1 and b = $2", {"a", "B_2"}},
        LexCase{"same name any case", "where x = :Chave or y = :CHAVE", "where x = $1 or y = $1", {"Chave"}},
        LexCase{"numeric names", "where k = :1 and (c = :2)", "where k = $1 and (c = $2)", {"1", "2"}},
        LexCase{"cast is not a parameter", "select :v::numeric, x::text", "select $1::numeric, x::text", {"v"}},
        LexCase{"string with colon and quote", "select 'a :b '' :c', :d", "select 'a :b '' :c', $1", {"d"}},
        LexCase{"escape string with backslash quote", "select E'it\\'s :x', :y", "select E'it\\'s :x', $1", {"y"}},
        LexCase{"quoted identifier", "select \"weird :col\"\"x\" from t where a=:a", "select \"weird :col\"\"x\" from t where a=$1", {"a"}},
        LexCase{"line comment", "select 1 -- :nope\n, :yes", "select 1 -- :nope\n, $1", {"yes"}},
        LexCase{"nested block comment", "select /* a /* :b */ :c */ :d", "select /* a /* :b */ :c */ $1", {"d"}},
        LexCase{"marker comments survive", "where a = :a /* Clausula WHERE */", "where a = $1 /* Clausula WHERE */", {"a"}},
        LexCase{"dollar body", "do $$ begin x := :y; end $$; select :z", "do $$ begin x := :y; end $$; select $1", {"z"}},
        LexCase{"tagged dollar body", "select $fn$ :a $$ :b $fn$, :c", "select $fn$ :a $$ :b $fn$, $1", {"c"}},
        LexCase{"array slice", "select arr[1:2], arr[lo:hi] from t", "select arr[1:2], arr[lo:hi] from t", {}},
        LexCase{"assignment", "x := :v", "x := $1", {"v"}},
        LexCase{"accented name", "where n = :número", "where n = $1", {"número"}},
        LexCase{"unterminated string", "select 'abc :x", "select 'abc :x", {}},
        LexCase{"identifier with dollar", "select a$b, :p", "select a$b, $1", {"p"}},
        LexCase{"lone colon", "select ': ' || :p || ' :'", "select ': ' || $1 || ' :'", {"p"}}),
    [](const ::testing::TestParamInfo<LexCase>& info) {
      // Test names may hold only letters, digits and underscores, so each other character of the
      // label becomes '_'. For example, "same name any case" becomes same_name_any_case.
      std::string s = info.param.label;
      for (char& ch : s)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return s;
    });

}  // namespace
