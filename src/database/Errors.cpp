#include "database/Errors.h"

namespace kavro::db {

void throwDbError(const QString& message, const QString& sqlState, const QString& detail,
                  const QString& hint) {
  const QString cls = sqlState.left(2);
  if (sqlState.isEmpty() || cls == "08" || sqlState == "57P01" || sqlState == "57P02" || sqlState == "57P03")
    throw ConnectionFailure(message, sqlState, detail, hint);
  if (cls == "23") throw IntegrityViolation(message, sqlState, detail, hint);
  if (cls == "40") throw TransactionRollback(message, sqlState, detail, hint);
  if (cls == "42" || cls == "28") throw AccessOrSyntaxError(message, sqlState, detail, hint);
  if (sqlState == "P0001") throw RaisedException(message, sqlState, detail, hint);
  throw DbError(message, sqlState, detail, hint);
}

}  // namespace kavro::db
