#pragma once
// A small RAII layer on libpq: one object per connection and thread.
#include <QDateTime>
#include <QHash>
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
  // How long a connection may take before it is given up, unless the
  // string says otherwise: an unreachable server must not hold the screen.
  int connectTimeoutSeconds = 10;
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

  // ---- a lost session
  // A statement failed because the session is gone (the server closed it,
  // terminated it, or stopped answering). Every later statement fails with
  // ConnectionFailure until reconnect(); none is ever sent again by itself.
  bool lost() const { return lost_; }
  // The session was lost inside an explicit transaction that its owner has
  // not ended yet: inTransaction() stays true until rollback() or commit()
  // (which then throws), so that no later statement of that screen runs
  // by itself on a new session while the screen still thinks it is in its
  // transaction.
  bool lostInsideTransaction() const { return lostInTransaction_; }
  // Replaces a lost session in place, so that references to this object
  // stay valid: an own handle is closed and a new connection made from
  // `options`; an adopted one is reset (PQreset: the same handle, a new
  // server session), since only its owner may close it. Only the session
  // is new: roles, company and settings are the caller's to set again.
  // Throws ConnectionFailure when it cannot connect within timeoutMs.
  void reconnect(const ConnectOptions& options, int timeoutMs);
  // Marks the session unusable (statements fail with ConnectionFailure
  // carrying `why`), e.g. a new session whose role could not be enabled.
  void markLost(const QString& why);
  // Whether the session still answers: one empty round trip. A session
  // found dead is marked lost.
  bool ping();

  // ---- timeouts
  // Sets lock_timeout and statement_timeout of the session (0: none) and
  // remembers them, so that a statement they cancel is reported as what it
  // was: LockTimeout (55P03) or StatementTimeout (57014). Returns the
  // values the session had (the server's text), for restoreTimeouts.
  std::pair<QString, QString> applyTimeouts(int lockTimeoutMs, int statementTimeoutMs);
  void restoreTimeouts(const QString& lockTimeout, const QString& statementTimeout);
  int lockTimeoutMs() const { return lockTimeoutMs_; }
  int statementTimeoutMs() const { return statementTimeoutMs_; }
  // How long to wait for any answer (0: forever). A server that stays
  // silent past it (a frozen backend cannot even enforce its own
  // statement_timeout) costs the session: it is shut and marked lost.
  void setResponseDeadline(int ms) { responseDeadlineMs_ = ms; }
  int responseDeadline() const { return responseDeadlineMs_; }

  Result exec(const QString& sql, const Params& params = {});
  std::vector<ColumnInfo> describe(const QString& sql);

  // Explicit transactions. Outside one every statement commits by itself.
  // commit() throws CommitOutcomeUnknown when the session is lost after
  // the COMMIT was sent. rollback() on a lost session only ends the
  // transaction on this side (the server has rolled it back) and never
  // throws for the loss.
  void startTransaction();
  void commit();
  void rollback();
  bool inTransaction() const;
  // The server's id of the last explicit transaction (taken at its BEGIN;
  // kept across a reconnect): what a lost COMMIT is asked about.
  qint64 lastTransactionId() const { return transactionId_; }
  // The server's LOCALTIMESTAMP(0) in the last explicit transaction (its
  // start, to the second, in the session's time zone), taken at its BEGIN.
  QDateTime transactionStartTime() const { return transactionStart_; }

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
  static PGconn* connectHandle(const ConnectOptions& options);
  Result execRaw(const QString& sql, const Params& params);
  // A statement this session has run: its parsed text and, from its
  // second run on, its name as a prepared statement of the session.
  struct Preparada;
  Preparada* preparada(const QString& sql);
  // The session's prepared statements are gone (a new session, or someone
  // deallocated them): each statement is prepared again when it runs.
  void esquecePreparadas();
  template <typename F>
  auto atomically(F&& work);
  Result simple(const char* sql, bool isCommit = false);
  PGconn* checkedHandle();
  // Waits for every result of what was just sent, within the response
  // deadline; the first error result, else the last one.
  PGresult* collect();
  // Turns a failed result into the right exception; marks the session
  // lost when it is gone.
  [[noreturn]] void fail(const PGresult* res, qint64 elapsedMs, bool wasInTransaction, bool isCommit);
  [[noreturn]] void failSend(bool wasInTransaction, bool isCommit);
  // The session stopped answering: shut its socket so that nothing of it
  // is read any more.
  void abandon();

  PGconn* conn_ = nullptr;
  bool owned_ = false;
  bool statementAtomicity_ = true;
  quint64 roundTrips_ = 0;
  bool lost_ = false;
  bool lostInTransaction_ = false;
  bool abandoned_ = false;  // the last wait ran out of time
  QString lostWhy_;
  qint64 transactionId_ = 0;
  QDateTime transactionStart_;
  int lockTimeoutMs_ = 0;
  int statementTimeoutMs_ = 0;
  int responseDeadlineMs_ = 0;
  std::recursive_mutex mutex_;
  QHash<QString, std::shared_ptr<Preparada>> preparadas_;
};

}  // namespace kavro::db
