#include "database/Connection.h"

#include <libpq-fe.h>

#include <QDate>
#include <QTimeZone>
#include <cmath>

#include "database/NamedParameters.h"

namespace kavro::db {

namespace {

// Type OIDs of the built-in types we decode (pg_type.dat).
enum : Oid {
  BOOLOID = 16, BYTEAOID = 17, CHAROID = 18, NAMEOID = 19, INT8OID = 20, INT2OID = 21,
  INT4OID = 23, TEXTOID = 25, OIDOID = 26, JSONOID = 114, XMLOID = 142, FLOAT4OID = 700,
  FLOAT8OID = 701, BPCHAROID = 1042, VARCHAROID = 1043, DATEOID = 1082, TIMEOID = 1083,
  TIMESTAMPOID = 1114, TIMESTAMPTZOID = 1184, NUMERICOID = 1700, JSONBOID = 3802,
};

QString field(const PGresult* res, int code) {
  const char* v = PQresultErrorField(res, code);
  return v ? QString::fromUtf8(v) : QString();
}

[[noreturn]] void throwFromResult(const PGresult* res, PGconn* conn) {
  QString primary = field(res, PG_DIAG_MESSAGE_PRIMARY);
  QString state = field(res, PG_DIAG_SQLSTATE);
  if (primary.isEmpty()) primary = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
  if (primary.isEmpty()) primary = QStringLiteral("Falha de comunicação com o banco de dados.");
  const QString detail = field(res, PG_DIAG_MESSAGE_DETAIL);
  QString message = primary;
  if (!detail.isEmpty()) message += QStringLiteral("\n") + detail;
  throwDbError(message, state, detail, field(res, PG_DIAG_MESSAGE_HINT));
}

QDateTime parseTimestamp(const QString& text, bool withZone) {
  // ISO output ("2026-12-15 08:30:00[.fff][+hh[:mm]]"); a host session may use
  // another DateStyle, so the SQL/DMY form ("15/12/2026 08:30:00") is read too.
  QString s = text;
  QTimeZone zone;
  if (withZone) {
    const qsizetype sign = qMax(s.lastIndexOf(u'+'), s.lastIndexOf(u'-'));
    if (sign > 10) {
      QString off = s.mid(sign + 1);
      int secs = 0;
      const QStringList parts = off.split(u':');
      if (!parts.isEmpty()) secs += parts[0].toInt() * 3600;
      if (parts.size() > 1) secs += parts[1].toInt() * 60;
      if (parts.size() > 2) secs += parts[2].toInt();
      if (s[sign] == u'-') secs = -secs;
      zone = QTimeZone(secs);
      s.truncate(sign);
    }
  }
  QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
  if (!dt.isValid()) dt = QDateTime::fromString(s, QStringLiteral("dd/MM/yyyy HH:mm:ss.zzz"));
  if (!dt.isValid()) dt = QDateTime::fromString(s, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  if (!dt.isValid() && s.contains(u'.')) {
    // more than milliseconds of fraction: Qt reads at most three digits
    const qsizetype dot = s.indexOf(u'.');
    dt = QDateTime::fromString(s.left(dot + 4), Qt::ISODateWithMs);
  }
  if (withZone && zone.isValid() && dt.isValid()) {
    dt = QDateTime(dt.date(), dt.time(), zone).toLocalTime();
  }
  return dt;
}

QVariant decode(const char* raw, int length, Oid type) {
  const QString text = QString::fromUtf8(raw, length);
  switch (type) {
    case BOOLOID: return QVariant(raw[0] == 't');
    case INT2OID:
    case INT4OID: return QVariant(text.toInt());
    case INT8OID:
    case OIDOID: return QVariant(text.toLongLong());
    case FLOAT4OID:
    case FLOAT8OID:
    case NUMERICOID: return QVariant(text.toDouble());
    case DATEOID: {
      QDate d = QDate::fromString(text, Qt::ISODate);
      if (!d.isValid()) d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
      return QVariant(d);
    }
    case TIMEOID: return QVariant(QTime::fromString(text.left(12), Qt::ISODateWithMs));
    case TIMESTAMPOID: return QVariant(parseTimestamp(text, false));
    case TIMESTAMPTZOID: return QVariant(parseTimestamp(text, true));
    case BYTEAOID: {
      size_t n = 0;
      unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(raw), &n);
      QByteArray out(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(n));
      PQfreemem(bytes);
      return QVariant(out);
    }
    default: return QVariant(text);
  }
}

}  // namespace

ColumnKind columnKindOf(unsigned int oid) {
  switch (oid) {
    case INT2OID: case INT4OID: case INT8OID: case OIDOID: case FLOAT4OID: case FLOAT8OID:
    case NUMERICOID: return ColumnKind::Number;
    case DATEOID: case TIMEOID: case TIMESTAMPOID: case TIMESTAMPTZOID: return ColumnKind::DateTime;
    case TEXTOID: case VARCHAROID: case BPCHAROID: case NAMEOID: case CHAROID: return ColumnKind::String;
    case JSONOID: case JSONBOID: case XMLOID: return ColumnKind::LongText;
    default: return ColumnKind::Other;
  }
}

// ---------------------------------------------------------------- Params

Params::Params(std::initializer_list<std::pair<QString, QVariant>> values) {
  for (const auto& [name, value] : values) set(name, value);
}

Params& Params::set(const QString& name, const QVariant& value) {
  for (auto& [n, v] : values_)
    if (n.compare(name, Qt::CaseInsensitive) == 0) { v = value; return *this; }
  values_.emplace_back(name, value);
  return *this;
}

const QVariant* Params::find(const QString& name) const {
  for (const auto& [n, v] : values_)
    if (n.compare(name, Qt::CaseInsensitive) == 0) return &v;
  return nullptr;
}

QString valueToText(const QVariant& value) {
  if (value.isNull() || !value.isValid()) return QString();
  switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float: {
      const double d = value.toDouble();
      // Ids travel as doubles: send integral values as integers so that a
      // bigint column takes them.
      if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
        return QString::number(static_cast<qint64>(d));
      return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::QDate: return value.toDate().toString(Qt::ISODate);
    case QMetaType::QTime: return value.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    case QMetaType::QDateTime: {
      const QDateTime dt = value.toDateTime();
      return dt.toString(dt.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                          : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    default: return value.toString();
  }
}

// ---------------------------------------------------------------- Result

Result::Result(PGresult* res) : res_(res, PQclear) {}

int Result::rowCount() const { return res_ ? PQntuples(res_.get()) : 0; }
int Result::columnCount() const { return res_ ? PQnfields(res_.get()) : 0; }
QString Result::columnName(int c) const { return QString::fromUtf8(PQfname(res_.get(), c)); }
unsigned int Result::columnType(int c) const { return PQftype(res_.get(), c); }

int Result::columnIndex(const QString& name) const {
  for (int c = 0; c < columnCount(); ++c)
    if (columnName(c).compare(name, Qt::CaseInsensitive) == 0) return c;
  return -1;
}

bool Result::isNull(int row, int c) const { return PQgetisnull(res_.get(), row, c) != 0; }

QVariant Result::value(int row, int c) const {
  if (row < 0 || row >= rowCount() || c < 0 || c >= columnCount())
    throw Error(QStringLiteral("Posição inexistente no resultado (linha %1, coluna %2).").arg(row).arg(c));
  if (isNull(row, c)) return QVariant();
  return decode(PQgetvalue(res_.get(), row, c), PQgetlength(res_.get(), row, c), PQftype(res_.get(), c));
}

QVariant Result::value(int row, const QString& column) const {
  const int c = columnIndex(column);
  if (c < 0) throw Error(QStringLiteral("Campo %1 não encontrado.").arg(column));
  return value(row, c);
}

qint64 Result::affectedRows() const {
  if (!res_) return 0;
  return QByteArray(PQcmdTuples(res_.get())).toLongLong();
}

// ---------------------------------------------------------------- Connection

std::unique_ptr<Connection> Connection::open(const ConnectOptions& options) {
  const QByteArray conninfo = options.conninfo.toUtf8();
  const QByteArray user = options.user.toUtf8();
  QByteArray password = options.password.toUtf8();
  const QByteArray app = options.applicationName.toUtf8();
  std::vector<const char*> keys{"dbname", "fallback_application_name"};
  std::vector<const char*> values{conninfo.constData(), app.constData()};
  if (!user.isEmpty()) { keys.push_back("user"); values.push_back(user.constData()); }
  if (!password.isEmpty()) { keys.push_back("password"); values.push_back(password.constData()); }
  keys.push_back(nullptr);
  values.push_back(nullptr);
  PGconn* conn = PQconnectdbParams(keys.data(), values.data(), 1);
  password.fill('\0');
  if (!conn) throw ConnectionFailure(QStringLiteral("Sem memória para conectar ao banco de dados."), QString());
  if (PQstatus(conn) != CONNECTION_OK) {
    const QString message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    PQfinish(conn);
    // 28P01/28000 cannot be told apart here; an authentication failure is
    // reported with the server's words, which never carry the password.
    throw ConnectionFailure(message, QStringLiteral("08001"));
  }
  PQsetClientEncoding(conn, "UTF8");
  return std::unique_ptr<Connection>(new Connection(conn, true));
}

std::unique_ptr<Connection> Connection::adopt(PGconn* handle) {
  if (!handle) throw ConnectionFailure(QStringLiteral("Conexão do banco de dados não informada."), QString());
  return std::unique_ptr<Connection>(new Connection(handle, false));
}

Connection::~Connection() {
  if (owned_ && conn_) PQfinish(conn_);
}

PGconn* Connection::release() {
  std::lock_guard lock(mutex_);
  PGconn* h = conn_;
  conn_ = nullptr;
  owned_ = false;
  return h;
}

bool Connection::isOpen() const { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

PGconn* Connection::checkedHandle() const {
  if (!conn_) throw ConnectionFailure(QStringLiteral("Conexão com o banco de dados fechada."), QString());
  if (PQstatus(conn_) != CONNECTION_OK)
    throw ConnectionFailure(QStringLiteral("Conexão com o banco de dados perdida."), QStringLiteral("08006"));
  return conn_;
}

void Connection::simple(const char* sql) {
  ++roundTrips_;
  PGresult* res = PQexec(checkedHandle(), sql);
  Result holder(res);
  const auto st = PQresultStatus(res);
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) throwFromResult(res, conn_);
}

Result Connection::execRaw(const QString& sql, const Params& params) {
  ++roundTrips_;
  const ParsedStatement parsed = parseNamedParameters(sql);
  const int n = static_cast<int>(parsed.names.size());
  std::vector<QByteArray> storage(n);
  std::vector<const char*> values(n, nullptr);
  std::vector<int> lengths(n, 0), formats(n, 0);
  std::vector<Oid> types(n, 0);
  for (int i = 0; i < n; ++i) {
    const QVariant* v = params.find(parsed.names[i]);
    if (!v) throw Error(QStringLiteral("Parâmetro :%1 sem valor.").arg(parsed.names[i]));
    if (v->isNull() || !v->isValid()) continue;
    if (v->typeId() == QMetaType::QByteArray) {
      storage[i] = v->toByteArray();
      formats[i] = 1;
      types[i] = BYTEAOID;
    } else {
      storage[i] = valueToText(*v).toUtf8();
    }
    values[i] = storage[i].constData();
    lengths[i] = static_cast<int>(storage[i].size());
  }
  const QByteArray text = parsed.text.toUtf8();
  PGresult* res = PQexecParams(checkedHandle(), text.constData(), n, types.data(), values.data(),
                               lengths.data(), formats.data(), 0);
  Result result(res);
  const auto st = PQresultStatus(res);
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) throwFromResult(res, conn_);
  return result;
}

template <typename F>
auto Connection::atomically(F&& work) {
  std::lock_guard lock(mutex_);
  if (!statementAtomicity_ || !inTransaction()) return work();
  simple("SAVEPOINT kavro_statement");
  try {
    auto r = work();
    simple("RELEASE SAVEPOINT kavro_statement");
    return r;
  } catch (const ConnectionFailure&) {
    throw;
  } catch (...) {
    if (conn_ && PQtransactionStatus(conn_) == PQTRANS_INERROR)
      simple("ROLLBACK TO SAVEPOINT kavro_statement; RELEASE SAVEPOINT kavro_statement");
    throw;
  }
}

Result Connection::exec(const QString& sql, const Params& params) {
  return atomically([&] { return execRaw(sql, params); });
}

std::vector<ColumnInfo> Connection::describe(const QString& sql) {
  return atomically([&] {
    const ParsedStatement parsed = parseNamedParameters(sql);
    const QByteArray text = parsed.text.toUtf8();
    PGconn* c = checkedHandle();
    PGresult* p = PQprepare(c, "", text.constData(), static_cast<int>(parsed.names.size()), nullptr);
    Result prepared(p);
    if (PQresultStatus(p) != PGRES_COMMAND_OK) throwFromResult(p, conn_);
    PGresult* d = PQdescribePrepared(c, "");
    Result described(d);
    if (PQresultStatus(d) != PGRES_COMMAND_OK) throwFromResult(d, conn_);
    std::vector<ColumnInfo> out;
    for (int i = 0; i < PQnfields(d); ++i) {
      ColumnInfo info;
      info.name = QString::fromUtf8(PQfname(d, i));
      info.typeOid = PQftype(d, i);
      info.kind = columnKindOf(info.typeOid);
      out.push_back(info);
    }
    return out;
  });
}

void Connection::startTransaction() {
  std::lock_guard lock(mutex_);
  if (inTransaction()) throw Error(QStringLiteral("Já existe uma transação aberta."));
  simple("BEGIN");
}

void Connection::commit() {
  std::lock_guard lock(mutex_);
  simple("COMMIT");
}

void Connection::rollback() {
  std::lock_guard lock(mutex_);
  if (conn_ && PQstatus(conn_) == CONNECTION_OK) simple("ROLLBACK");
}

bool Connection::inTransaction() const {
  if (!conn_) return false;
  const auto st = PQtransactionStatus(conn_);
  return st == PQTRANS_INTRANS || st == PQTRANS_INERROR || st == PQTRANS_ACTIVE;
}

}  // namespace kavro::db
