#pragma once
// Failures are exceptions. kavro::Error carries a message meant for the
// operator; kavro::Abort stops an operation that has already told the user
// why; DbError and its kin carry the server's message and SQLSTATE.
#include <QString>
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

// The connection could not be made or was lost (SQLSTATE class 08, or none).
class ConnectionFailure : public DbError { using DbError::DbError; };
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

}  // namespace db
}  // namespace kavro
