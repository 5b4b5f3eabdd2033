#include "forms/LoginCheck.h"

#include <libpq-fe.h>

#include <QStringList>

#include "database/U_Datamodule_Library.h"

namespace kavro {

namespace {

QString quoteValue(const QString& value) {
  QString escaped = value;
  escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
  return QStringLiteral("'") + escaped + QStringLiteral("'");
}

// The options of a connection string without whatever says who connects
// or with what password: those are the typed ones, and nothing else.
QStringList opcoesSemCredenciais(const QString& conninfo) {
  QStringList parts;
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(conninfo.toUtf8().constData(), &error);
  if (error) PQfreemem(error);  // may quote the string: never shown
  if (!options) return parts;
  for (PQconninfoOption* o = options; o->keyword; ++o) {
    if (!o->val || !*o->val) continue;
    const QByteArray key(o->keyword);
    if (key == "user" || key == "password" || key == "passfile" || key == "service") continue;
    parts << QString::fromUtf8(o->keyword) + u'=' + quoteValue(QString::fromUtf8(o->val));
  }
  PQconninfoFree(options);
  return parts;
}

// A release must be proved with a password. A server that let the login in
// without asking one (a peer-mapped account on this machine: the station
// running as root or postgres) proved nothing; and the maintenance
// superuser is nobody's to release weighings with, whatever it typed.
bool provaSenha(db::Connection& conn) {
  if (!PQconnectionUsedPassword(conn.handle())) return false;
  try {
    const db::Result r = conn.exec(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = SESSION_USER"));
    return !r.empty() && !r.value(0, 0).toBool();
  } catch (...) {
    return false;
  }
}

QString nomeNoBanco(const QString& usuario) {
  // PostgreSQL folds unquoted role names to lower case; the plant typed
  // its user names in upper case
  return usuario.trimmed().toLower();
}

}  // namespace

QString conninfoVerificacao(TDatabase& main) {
  QStringList parts;
  if (PGconn* handle = main.handle()) {
    // where the session really is, whatever the parameters say
    const char* host = PQhost(handle);
    const char* port = PQport(handle);
    const char* dbname = PQdb(handle);
    if (host && *host) parts << QStringLiteral("host=") + quoteValue(QString::fromUtf8(host));
    if (port && *port) parts << QStringLiteral("port=") + quoteValue(QString::fromUtf8(port));
    if (dbname && *dbname) parts << QStringLiteral("dbname=") + quoteValue(QString::fromUtf8(dbname));
  } else {
    QString server = main.param(QStringLiteral("SERVER NAME"));
    if (server.trimmed().isEmpty()) server = main.settings().conninfo;
    parts = opcoesSemCredenciais(server);
  }
  if (parts.isEmpty()) return QString();
  // Without a password libpq would offer one from a password file or from
  // PGPASSWORD; the file is shut here, and an empty password never gets
  // as far as libpq.
  parts << QStringLiteral("passfile='/dev/null'");
  bool timeout = false;
  for (const QString& p : parts) timeout = timeout || p.startsWith(QStringLiteral("connect_timeout="));
  // a server that stops answering must not freeze the station for minutes
  if (!timeout) parts << QStringLiteral("connect_timeout=15");
  return parts.join(u' ');
}

std::unique_ptr<db::Connection> abreConexaoVerificacao(TDatabase& main, const QString& usuario, const QString& senha) {
  try {
    const QString nome = nomeNoBanco(usuario);
    // an empty name would become the system user, an empty password one
    // from the environment: neither is what the person typed
    if (nome.isEmpty() || senha.isEmpty()) return nullptr;
    db::ConnectOptions options;
    options.conninfo = conninfoVerificacao(main);
    if (options.conninfo.isEmpty()) return nullptr;
    options.user = nome;
    options.password = senha;
    options.applicationName = QStringLiteral("kavro-desossa-verificacao");
    std::unique_ptr<db::Connection> conn;
    try {
      conn = db::Connection::open(options);
    } catch (...) {
      options.password.fill(u'\0');
      return nullptr;
    }
    options.password.fill(u'\0');
    return provaSenha(*conn) ? std::move(conn) : nullptr;
  } catch (...) {
    return nullptr;
  }
}

ReleaseLogin confereLoginLiberacao(TDatabase& main, const QString& usuario, const QString& senha,
                                   std::unique_ptr<db::Connection>& conexao) {
  ReleaseLogin result;
  auto conn = abreConexaoVerificacao(main, usuario, senha);
  if (!conn) return result;
  // the release is recorded with the person's number in the database
  const db::Result r = main.exec(QStringLiteral("SELECT oid FROM pg_roles WHERE rolname = :usuario"),
                                 {{QStringLiteral("usuario"), nomeNoBanco(usuario)}});
  result.userCode = r.empty() ? 0 : r.value(0, 0).toLongLong();
  result.conected = true;
  result.username = usuario;
  conexao = std::move(conn);
  return result;
}

ReleaseLogin confereLoginLiberacao(TDatabase& main, const QString& usuario, const QString& senha) {
  std::unique_ptr<db::Connection> conexao;
  return confereLoginLiberacao(main, usuario, senha, conexao);
}

UserCheck confereVerificaSenha(TDatabase& main, const QString& usuario, const QString& senha) {
  // the main connection opens here when it is not open yet, so a failure
  // of its own is not taken for a refused password
  try {
    main.exec(QStringLiteral("SELECT 1"));
  } catch (...) {
  }
  UserCheck result;
  if (!abreConexaoVerificacao(main, usuario, senha)) return result;
  result.conectou = true;
  result.usuario = usuario;
  return result;
}

}  // namespace kavro
