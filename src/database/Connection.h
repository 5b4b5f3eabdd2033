#pragma once
// A small RAII layer on libpq: one object per connection and thread.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "database/Errors.h"

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace kavro::db {

// Named parameter values; names compare without case. A null or invalid
// QVariant binds SQL NULL.
class Params {
 public:
  Params() = default;
  Params(std::initializer_list<std::pair<QString, QVariant>> values);
  Params& set(const QString& name, const QVariant& value);
  const QVariant* find(const QString& name) const;
  bool empty() const { return values_.empty(); }
  const std::vector<std::pair<QString, QVariant>>& values() const { return values_; }

 private:
  std::vector<std::pair<QString, QVariant>> values_;
};

// The kinds of column the label engine distinguishes.
enum class ColumnKind { Number, DateTime, String, LongText, Other };

struct ColumnInfo {
  QString name;
  unsigned int typeOid = 0;
  ColumnKind kind = ColumnKind::Other;
};

ColumnKind columnKindOf(unsigned int typeOid);

// A complete result, held in memory. Values are decoded by column type:
// integers as int/qlonglong, numeric and floats as double, date as QDate,
// timestamps as QDateTime, bytea as QByteArray, boolean as bool, the rest
// as QString. Column names compare without case.
class Result {
 public:
  Result() = default;
  explicit Result(PGresult* res);

  int rowCount() const;
  int columnCount() const;
  QString columnName(int column) const;
  int columnIndex(const QString& name) const;  // -1 when absent
  unsigned int columnType(int column) const;
  bool isNull(int row, int column) const;
  QVariant value(int row, int column) const;
  QVariant value(int row, const QString& column) const;  // throws when absent
  qint64 affectedRows() const;
  bool empty() const { return rowCount() == 0; }

 private:
  std::shared_ptr<PGresult> res_;
};

struct ConnectOptions {
  QString conninfo;  // libpq connection string without a password
  QString user;      // optional, overrides the string's user
  QString password;  // kept only until the connection is made
  QString applicationName = QStringLiteral("kavro-desossa");
};

// Text a value is bound as (what the server converts to the column's type).
QString valueToText(const QVariant& value);

class Connection {
 public:
  // Opens a connection of our own; closed by the destructor.
  static std::unique_ptr<Connection> open(const ConnectOptions& options);
  // Adopts a handle somebody else opened: never closed here.
  static std::unique_ptr<Connection> adopt(PGconn* handle);

  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  PGconn* handle() const { return conn_; }
  bool ownsHandle() const { return owned_; }
  // Forgets the handle without closing it (an adopted one stays the host's).
  PGconn* release();
  bool isOpen() const;

  Result exec(const QString& sql, const Params& params = {});
  std::vector<ColumnInfo> describe(const QString& sql);

  // Explicit transactions. Outside one every statement commits by itself.
  void startTransaction();
  void commit();
  void rollback();
  bool inTransaction() const;

  // Inside an explicit transaction a failed statement undoes only its own
  // work and leaves the transaction usable (each statement runs under a
  // savepoint), so a screen can report an error and still decide to commit
  // or roll back, as the suite's screens were written to.
  void setStatementAtomicity(bool on) { statementAtomicity_ = on; }

  // Round trips to the server so far (statements, savepoints, transaction
  // commands): what a plant network pays for.
  quint64 roundTrips() const { return roundTrips_; }

  // A guarded turn for a background thread that shares this connection.
  std::unique_lock<std::recursive_mutex> turn() { return std::unique_lock(mutex_); }

 private:
  Connection(PGconn* conn, bool owned) : conn_(conn), owned_(owned) {}
  Result execRaw(const QString& sql, const Params& params);
  template <typename F>
  auto atomically(F&& work);
  void simple(const char* sql);
  PGconn* checkedHandle() const;

  PGconn* conn_ = nullptr;
  bool owned_ = false;
  bool statementAtomicity_ = true;
  quint64 roundTrips_ = 0;
  std::recursive_mutex mutex_;
};

}  // namespace kavro::db
