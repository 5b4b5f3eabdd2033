#include "forms/LoginCheck.h"

#include "database/U_Datamodule_Library.h"

namespace kavro {

// Placeholder until the password dialogs land: refuses every pair.
std::unique_ptr<db::Connection> abreConexaoVerificacao(TDatabase&, const QString&, const QString&) { return nullptr; }
ReleaseLogin confereLoginLiberacao(TDatabase&, const QString&, const QString&) { return {}; }
UserCheck confereVerificaSenha(TDatabase&, const QString&, const QString&) { return {}; }

}  // namespace kavro
