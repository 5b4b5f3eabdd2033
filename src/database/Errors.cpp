/*
 * Sorts server failures into the header's exception types by SQLSTATE, and builds the operator's
 * texts in the kavro::BancoDados translation context. throwDbError is the single point where a
 * server error becomes an exception. The lock and timeout messages both write their durations
 * through segundosTexto.
 */
#include "database/Errors.h"

#include <QCoreApplication>

namespace kavro::db {

namespace {
// the context of these texts in the translation files
struct Tr {
  Q_DECLARE_TR_FUNCTIONS(kavro::BancoDados)
};
}  // namespace

bool isConnectionLossState(const QString& sqlState) {
  return sqlState.startsWith(QLatin1String("08")) || sqlState == QLatin1String("57P01") ||
         sqlState == QLatin1String("57P02") || sqlState == QLatin1String("57P03");
}

void throwDbError(const QString& message, const QString& sqlState, const QString& detail,
                  const QString& hint) {
  // Most types are picked by the class alone, the first two characters; 57P01 to 57P03 and P0001
  // need the full state.
  const QString cls = sqlState.left(2);
  // Tested before the class checks: an empty state has no class and is taken as a lost connection.
  if (sqlState.isEmpty() || isConnectionLossState(sqlState))
    throw ConnectionFailure(message, sqlState, detail, hint);
  if (cls == "23") throw IntegrityViolation(message, sqlState, detail, hint);
  if (cls == "40") throw TransactionRollback(message, sqlState, detail, hint);
  if (cls == "42" || cls == "28") throw AccessOrSyntaxError(message, sqlState, detail, hint);
  if (sqlState == "P0001") throw RaisedException(message, sqlState, detail, hint);
  // Any other state, 55P03 and 57014 included, becomes a plain DbError here.
  throw DbError(message, sqlState, detail, hint);
}

QString segundosTexto(int ms) {
  // Whole seconds get no decimals, so 5000 gives "5". Otherwise it uses the fewest decimals that
  // keep the value: 300 gives "0,3", 1250 gives "1,25" and 1234 gives "1,234".
  if (ms % 1000 == 0) return QString::number(ms / 1000);
  return QString::number(ms / 1000.0, 'f', ms % 100 == 0 ? 1 : ms % 10 == 0 ? 2 : 3).replace(u'.', u',');
}

namespace {

// Where the station was writing, as the operator knows it: the tables the
// weighing screens lock.
QString lugarDoBloqueio(const QString& relation) {
  if (relation == QLatin1String("ordem_producao")) return Tr::tr("nesta ordem de produção");
  if (relation == QLatin1String("tabela_pcp")) return Tr::tr("nesta tabela de produção");
  if (relation == QLatin1String("lote_entrada")) return Tr::tr("nesta caixa");
  return Tr::tr("nos mesmos registros");
}

}  // namespace

QString mensagemBloqueio(const QString& relation, int waitedMs) {
  const QString lugar = lugarDoBloqueio(relation);
  // Zero or less is the NOWAIT case: the text says it did not wait, rather than showing "0 s".
  if (waitedMs <= 0)
    return Tr::tr("Outra estação está gravando %1: a operação foi cancelada sem esperar; nada foi gravado. "
                          "Tente novamente.")
        .arg(lugar);
  return Tr::tr("Outra estação está gravando %1: a operação esperou %2 s e foi cancelada; nada foi gravado. "
                        "Tente novamente.")
      .arg(lugar, segundosTexto(waitedMs));
}

QString mensagemTempoEsgotado(int timeoutMs) {
  return Tr::tr("O banco de dados não respondeu em %1 s: a operação foi cancelada; nada foi gravado.")
      .arg(segundosTexto(timeoutMs));
}

QString mensagemConexaoPerdida() { return Tr::tr("Conexão com o banco de dados perdida."); }

}  // namespace kavro::db
