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

// Opens the verifying connection to the same server and database as `main`;
// nullptr when the server refuses (every error swallowed).
std::unique_ptr<db::Connection> abreConexaoVerificacao(TDatabase& main, const QString& usuario, const QString& senha);

// The check of the release login and of the user check, without their
// windows (the dialogs and the scripted seam use them).
ReleaseLogin confereLoginLiberacao(TDatabase& main, const QString& usuario, const QString& senha);
UserCheck confereVerificaSenha(TDatabase& main, const QString& usuario, const QString& senha);

}  // namespace kavro
