#pragma once
// The database is the password authority: a person is confirmed exactly
// when the server accepts a second connection with the typed user name and
// password. No password is kept after the check, nor ever logged.
#include <QString>
#include <memory>

#include "database/Connection.h"
#include "forms/Dialogs.h"

namespace kavro {

class TDatabase;

// The connection string of the verifying connection: the server and the
// database of `main` (its live handle, else its "SERVER NAME" parameter or
// its settings), never a user or a password, and a password file that is
// always empty, so that only the typed password can ever be offered.
// Empty when `main` says nothing about where it connects.
QString conninfoVerificacao(TDatabase& main);

// Opens the verifying connection to the same server and database as `main`
// as the typed user (lower-cased: PostgreSQL folds unquoted role names, the
// plant typed them in upper case); nullptr when the server refuses, when
// the name or the password is empty, or on any other error (all swallowed).
std::unique_ptr<db::Connection> abreConexaoVerificacao(TDatabase& main, const QString& usuario, const QString& senha);

// The check of the release login and of the user check, without their
// windows (the dialogs and the scripted seam use them). The release login's
// UserCode is the role's oid, read on `main` (0 when there is no such role;
// an error reading it propagates, the login then unconfirmed).
ReleaseLogin confereLoginLiberacao(TDatabase& main, const QString& usuario, const QString& senha);
// The same, handing the verifying connection over to `conexao` on success
// (the release login keeps it open while its dialog lives).
ReleaseLogin confereLoginLiberacao(TDatabase& main, const QString& usuario, const QString& senha,
                                   std::unique_ptr<db::Connection>& conexao);
UserCheck confereVerificaSenha(TDatabase& main, const QString& usuario, const QString& senha);

}  // namespace kavro
