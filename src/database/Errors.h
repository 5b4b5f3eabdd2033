#pragma once
// Failures are exceptions. kavro::Error carries a message meant for the
// operator; kavro::Abort stops an operation that has already told the user
// why; DbError and its kin carry the server's message and SQLSTATE.
#include <QString>
#include <QtGlobal>
#include <stdexcept>
#include <string>

namespace kavro {

class Error : public std::runtime_error {
 public:
  explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
  QString message() const { return QString::fromUtf8(what()); }
};

// A silent stop: never shown by the error dialog.
class Abort : public std::exception {
 public:
  const char* what() const noexcept override { return "Operation aborted"; }
};

namespace db {

class DbError : public Error {
 public:
  DbError(const QString& message, QString sqlState, QString detail = {}, QString hint = {})
      : Error(message), sqlState_(std::move(sqlState)), detail_(std::move(detail)), hint_(std::move(hint)) {}
  const QString& sqlState() const { return sqlState_; }
  const QString& detail() const { return detail_; }
  const QString& hint() const { return hint_; }

 private:
  QString sqlState_, detail_, hint_;
};

// The connection could not be made or was lost (SQLSTATE class 08, 57P01 to
// 57P03, or none). A statement that fails with it is never sent again by
// this layer: it may have been carried out.
class ConnectionFailure : public DbError { using DbError::DbError; };
// The COMMIT was sent and the connection was lost before its answer came:
// the transaction may or may not have been committed (most often it was).
// TDatabase::desfechoUltimaTransacao() finds out once connected again.
class CommitOutcomeUnknown : public ConnectionFailure {
 public:
  CommitOutcomeUnknown(const QString& message, QString sqlState, QString detail, qint64 transactionId)
      : ConnectionFailure(message, std::move(sqlState), std::move(detail)), transactionId_(transactionId) {}
  qint64 transactionId() const { return transactionId_; }

 private:
  qint64 transactionId_;
};
// 55P03: a row or table held by another session. The statement waited
// waitedMs (the session's lock_timeout; 0 for NOWAIT) and was cancelled:
// what it would have written was not.
class LockTimeout : public DbError {
 public:
  LockTimeout(const QString& message, QString sqlState, QString detail, int waitedMs, QString relation)
      : DbError(message, std::move(sqlState), std::move(detail)), waitedMs_(waitedMs), relation_(std::move(relation)) {}
  int waitedMs() const { return waitedMs_; }
  // the table whose row it waited for, when the server said so
  const QString& relation() const { return relation_; }

 private:
  int waitedMs_;
  QString relation_;
};
// 57014 by the session's statement_timeout: the server cancelled the
// statement after timeoutMs; what it would have written was not.
class StatementTimeout : public DbError {
 public:
  StatementTimeout(const QString& message, QString sqlState, QString detail, int timeoutMs)
      : DbError(message, std::move(sqlState), std::move(detail)), timeoutMs_(timeoutMs) {}
  int timeoutMs() const { return timeoutMs_; }

 private:
  int timeoutMs_;
};
// Class 23: unique, foreign key, not null, check.
class IntegrityViolation : public DbError { using DbError::DbError; };
// Class 40: serialization failure, deadlock. The work may be retried.
class TransactionRollback : public DbError { using DbError::DbError; };
// Class 42 and 28: syntax, missing object, privileges, authentication.
class AccessOrSyntaxError : public DbError { using DbError::DbError; };
// An exception raised by a server routine (P0001): a business message.
class RaisedException : public DbError { using DbError::DbError; };

[[noreturn]] void throwDbError(const QString& message, const QString& sqlState,
                               const QString& detail = {}, const QString& hint = {});

// Whether an SQLSTATE means the session is gone: class 08, or the server
// shutting down or terminating it (57P01, 57P02, 57P03).
bool isConnectionLossState(const QString& sqlState);

// What the operator reads. Seconds are written as the plant writes them
// ("5", "0,3").
QString segundosTexto(int ms);
// "Outra estação está gravando nesta ordem de produção: a operação esperou
// 5 s e foi cancelada; nada foi gravado. Tente novamente." The place comes
// from the table the server named (ordem_producao: "nesta ordem de produção").
QString mensagemBloqueio(const QString& relation, int waitedMs);
// "O banco de dados não respondeu em 30 s: a operação foi cancelada; nada foi gravado."
QString mensagemTempoEsgotado(int timeoutMs);
// "Conexão com o banco de dados perdida."
QString mensagemConexaoPerdida();

}  // namespace db
}  // namespace kavro
