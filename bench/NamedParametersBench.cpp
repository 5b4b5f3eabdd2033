// Every statement is lexed for its :name parameters before it is sent.
#include <benchmark/benchmark.h>

#include "database/NamedParameters.h"

// Times parseNamedParameters on one fixed statement.
static void BM_ParseTypicalStatement(benchmark::State& state) {
  const QString sql = QStringLiteral(
      "SELECT p.id_pesagem_desossa, p.numero, p.peso, to_char(p.data_hora, 'dd/mm/yyyy hh24:mi') AS hora\n"
      "  FROM kavro_pec.pesagem_desossa p -- weighings of the order\n"
      " WHERE p.id_ordem_producao = :id_ordem_producao\n"
      "   AND p.data_movimento BETWEEN :inicio AND :fim /* Clausula WHERE */\n"
      "   AND p.terminal = :terminal AND p.peso::numeric > 0\n"
      " ORDER BY p.numero /* Clausula ORDER BY */");
  // DoNotOptimize keeps each parse result alive, so the call is not dropped. The text mixes four
  // :name parameters with a '::' cast, a quoted 'hh24:mi' and comments.
  for (auto _ : state) benchmark::DoNotOptimize(kavro::db::parseNamedParameters(sql));
}
BENCHMARK(BM_ParseTypicalStatement);
