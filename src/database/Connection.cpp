#include "database/Connection.h"

#include <QCoreApplication>
#include <libpq-fe.h>

#include <poll.h>
#include <sys/socket.h>

#include <QDate>
#include <QRegularExpression>
#include <QTimeZone>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>

#include "database/NamedParameters.h"

namespace kavro::db {

namespace {
// the context of these texts in the translation files
struct Tr {
  Q_DECLARE_TR_FUNCTIONS(kavro::BancoDados)
};
}  // namespace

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
  if (primary.isEmpty()) primary = Tr::tr("Falha de comunicação com o banco de dados.");
  const QString detail = field(res, PG_DIAG_MESSAGE_DETAIL);
  QString message = primary;
  if (!detail.isEmpty()) message += QStringLiteral("\n") + detail;
  throwDbError(message, state, detail, field(res, PG_DIAG_MESSAGE_HINT));
}

using Clock = std::chrono::steady_clock;

qint64 msSince(Clock::time_point t0) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
}

bool succeeded(const PGresult* res) {
  const auto st = PQresultStatus(res);
  return res && (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK || st == PGRES_EMPTY_QUERY);
}

bool transactionOpen(const PGconn* conn) {
  const auto st = PQtransactionStatus(conn);
  return st == PQTRANS_INTRANS || st == PQTRANS_INERROR || st == PQTRANS_ACTIVE;
}

// The table a lock wait was for, from the server's context line ("while
// locking tuple (0,1) in relation "ordem_producao"", or its Portuguese) or
// message ("could not obtain lock on row in relation ...").
QString relationOfLockWait(const QString& context) {
  static const QRegularExpression re(QStringLiteral("(?:in relation|na relação) \"([^\"]+)\""));
  const auto m = re.match(context);
  return m.hasMatch() ? m.captured(1) : QString();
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

// Names of another length never compare equal without case (the folding
// is one UTF-16 unit for one): they are passed over before the comparison,
// which a recording of sixty parameters would otherwise make 3600 times.
Params& Params::set(const QString& name, const QVariant& value) {
  for (auto& [n, v] : values_)
    if (n.size() == name.size() && n.compare(name, Qt::CaseInsensitive) == 0) { v = value; return *this; }
  values_.emplace_back(name, value);
  return *this;
}

const QVariant* Params::find(const QString& name) const {
  for (const auto& [n, v] : values_)
    if (n.size() == name.size() && n.compare(name, Qt::CaseInsensitive) == 0) return &v;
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
  // An ASCII name is compared with the server's bytes as they are; a
  // QString is made only for a column whose name goes beyond ASCII.
  const bool ascii = std::all_of(name.cbegin(), name.cend(), [](QChar ch) { return ch.unicode() > 0 && ch.unicode() < 0x80; });
  const QByteArray bytes = ascii ? name.toLatin1() : QByteArray();
  for (int c = 0; c < columnCount(); ++c) {
    const char* f = PQfname(res_.get(), c);
    if (ascii && std::all_of(f, f + std::strlen(f), [](char ch) { return static_cast<uchar>(ch) < 0x80; })) {
      if (qstricmp(f, bytes.constData()) == 0) return c;
    } else if (columnName(c).compare(name, Qt::CaseInsensitive) == 0) {
      return c;
    }
  }
  return -1;
}

bool Result::isNull(int row, int c) const { return PQgetisnull(res_.get(), row, c) != 0; }

QVariant Result::value(int row, int c) const {
  if (row < 0 || row >= rowCount() || c < 0 || c >= columnCount())
    throw Error(Tr::tr("Posição inexistente no resultado (linha %1, coluna %2).").arg(row).arg(c));
  if (isNull(row, c)) return QVariant();
  return decode(PQgetvalue(res_.get(), row, c), PQgetlength(res_.get(), row, c), PQftype(res_.get(), c));
}

QVariant Result::value(int row, const QString& column) const {
  const int c = columnIndex(column);
  if (c < 0) throw Error(Tr::tr("Campo %1 não encontrado.").arg(column));
  return value(row, c);
}

qint64 Result::affectedRows() const {
  if (!res_) return 0;
  return QByteArray(PQcmdTuples(res_.get())).toLongLong();
}

// ---------------------------------------------------------------- Connection

PGconn* Connection::connectHandle(const ConnectOptions& options) {
  const QByteArray timeout = QByteArray::number(options.connectTimeoutSeconds);
  const QByteArray conninfo = options.conninfo.toUtf8();
  const QByteArray user = options.user.toUtf8();
  QByteArray password = options.password.toUtf8();
  const QByteArray app = options.applicationName.toUtf8();
  // Keys before dbname are defaults its connection string may override.
  std::vector<const char*> keys, values;
  if (options.connectTimeoutSeconds > 0) {
    keys.push_back("connect_timeout");
    values.push_back(timeout.constData());
  }
  keys.insert(keys.end(), {"dbname", "fallback_application_name"});
  values.insert(values.end(), {conninfo.constData(), app.constData()});
  if (!user.isEmpty()) { keys.push_back("user"); values.push_back(user.constData()); }
  if (!password.isEmpty()) { keys.push_back("password"); values.push_back(password.constData()); }
  keys.push_back(nullptr);
  values.push_back(nullptr);
  PGconn* conn = PQconnectdbParams(keys.data(), values.data(), 1);
  password.fill('\0');
  if (!conn) throw ConnectionFailure(Tr::tr("Sem memória para conectar ao banco de dados."), QString());
  if (PQstatus(conn) != CONNECTION_OK) {
    const QString message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    PQfinish(conn);
    // 28P01/28000 cannot be told apart here; an authentication failure is
    // reported with the server's words, which never carry the password.
    throw ConnectionFailure(message, QStringLiteral("08001"));
  }
  PQsetClientEncoding(conn, "UTF8");
  return conn;
}

std::unique_ptr<Connection> Connection::open(const ConnectOptions& options) {
  return std::unique_ptr<Connection>(new Connection(connectHandle(options), true));
}

std::unique_ptr<Connection> Connection::adopt(PGconn* handle) {
  if (!handle) throw ConnectionFailure(Tr::tr("Conexão do banco de dados não informada."), QString());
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

bool Connection::isOpen() const { return conn_ && !lost_ && PQstatus(conn_) == CONNECTION_OK; }

PGconn* Connection::checkedHandle() {
  if (!conn_) throw ConnectionFailure(Tr::tr("Conexão com o banco de dados fechada."), QString());
  if (!lost_ && PQstatus(conn_) != CONNECTION_OK) lost_ = true;
  if (lost_)
    throw ConnectionFailure(lostWhy_.isEmpty() ? mensagemConexaoPerdida() : lostWhy_, QStringLiteral("08006"));
  return conn_;
}

void Connection::markLost(const QString& why) {
  std::lock_guard lock(mutex_);
  lost_ = true;
  lostWhy_ = why;
}

void Connection::abandon() {
  abandoned_ = true;
  const int fd = PQsocket(conn_);
  if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

PGresult* Connection::collect() {
  const auto t0 = Clock::now();
  PGresult* kept = nullptr;
  for (;;) {
    while (PQisBusy(conn_) && PQstatus(conn_) != CONNECTION_BAD) {
      int wait = -1;
      if (responseDeadlineMs_ > 0) {
        const qint64 left = responseDeadlineMs_ - msSince(t0);
        if (left <= 0) {
          abandon();
          break;
        }
        wait = static_cast<int>(left);
      }
      pollfd p{PQsocket(conn_), POLLIN, 0};
      const int r = ::poll(&p, 1, wait);
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) {
        abandon();
        break;
      }
      if (r > 0 && !PQconsumeInput(conn_)) break;
    }
    // After a shut socket this reads the end of the stream at once.
    PGresult* res = PQgetResult(conn_);
    if (!res) break;
    if (kept && !succeeded(kept)) {
      PQclear(res);  // the first error is the one to tell
      continue;
    }
    PQclear(kept);
    kept = res;
  }
  return kept;
}

void Connection::fail(const PGresult* res, qint64 elapsedMs, bool wasInTransaction, bool isCommit) {
  const QString state = res ? field(res, PG_DIAG_SQLSTATE) : QString();
  const bool gone = PQstatus(conn_) == CONNECTION_BAD || isConnectionLossState(state) || abandoned_;
  if (gone) {
    lost_ = true;
    QString said = res ? field(res, PG_DIAG_MESSAGE_PRIMARY) : QString();
    if (said.isEmpty()) said = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
    const QString code = state.isEmpty() ? QStringLiteral("08006") : state;
    const QString message =
        abandoned_ ? Tr::tr("Conexão com o banco de dados perdida: o banco de dados não respondeu em %1 s.")
                         .arg(segundosTexto(responseDeadlineMs_))
                   : mensagemConexaoPerdida();
    if (isCommit && wasInTransaction) {
      // The transaction has ended one way or the other; its owner is told
      // that it does not know which.
      lostInTransaction_ = false;
      throw CommitOutcomeUnknown(message, code, said, transactionId_);
    }
    lostInTransaction_ = wasInTransaction && !isCommit;
    throw ConnectionFailure(message, code, said);
  }
  if (state == QLatin1String("55P03")) {
    // NOWAIT refuses at once; lock_timeout waited the whole time.
    int waited = 0;
    if (lockTimeoutMs_ > 0 && elapsedMs >= lockTimeoutMs_) waited = lockTimeoutMs_;
    else if (elapsedMs >= 1000) waited = static_cast<int>((elapsedMs + 500) / 1000 * 1000);
    // a wait names the table in its context, NOWAIT in its message
    QString relation = relationOfLockWait(field(res, PG_DIAG_CONTEXT));
    if (relation.isEmpty()) relation = relationOfLockWait(field(res, PG_DIAG_MESSAGE_PRIMARY));
    throw LockTimeout(mensagemBloqueio(relation, waited), state, field(res, PG_DIAG_MESSAGE_PRIMARY), waited, relation);
  }
  if (state == QLatin1String("57014") && statementTimeoutMs_ > 0 && elapsedMs >= statementTimeoutMs_)
    throw StatementTimeout(mensagemTempoEsgotado(statementTimeoutMs_), state, field(res, PG_DIAG_MESSAGE_PRIMARY),
                           statementTimeoutMs_);
  if (!res) throw Error(QString::fromUtf8(PQerrorMessage(conn_)).trimmed());
  throwFromResult(res, conn_);
}

void Connection::failSend(bool wasInTransaction, bool isCommit) {
  // Nothing was sent: a COMMIT that never left cannot have committed.
  if (PQstatus(conn_) == CONNECTION_BAD) {
    lost_ = true;
    lostInTransaction_ = wasInTransaction && !isCommit;
    throw ConnectionFailure(mensagemConexaoPerdida(), QStringLiteral("08006"),
                            QString::fromUtf8(PQerrorMessage(conn_)).trimmed());
  }
  throw Error(QString::fromUtf8(PQerrorMessage(conn_)).trimmed());
}

Result Connection::simple(const char* sql, bool isCommit) {
  ++roundTrips_;
  PGconn* c = checkedHandle();
  const bool inTransaction = transactionOpen(c);
  abandoned_ = false;
  const auto t0 = Clock::now();
  if (!PQsendQuery(c, sql)) failSend(inTransaction, isCommit);
  PGresult* res = collect();
  Result holder(res);
  if (!succeeded(res)) fail(res, msSince(t0), inTransaction, isCommit);
  return holder;
}

// Statements are planned by the server each time they are sent with their
// text; the station runs the same few dozen again and again (a weighing
// alone sends about twenty), so from its second run on a statement is sent
// as a prepared statement of the session, whose plan the server keeps.
// Statements run once (set-up, the user's searches) are not prepared, and
// a session holds at most kMaxPreparadas of them.
struct Connection::Preparada {
  ParsedStatement parsed;
  QByteArray texto;  // parsed.text, as sent
  int execucoes = 0;
  QByteArray nome;          // empty until prepared on this session
  std::vector<Oid> tipos;   // the parameter types it was prepared with
};

namespace {
constexpr int kMaxPreparadas = 300;
// Names are unique in the process: two connections may share a host's
// handle, and so its session, and the host and the module each hold their
// own copy of this code (and of this counter, whose address tells them
// apart).
std::atomic<quint64> proximaPreparada{0};
QByteArray nomePreparada() {
  return "kavro_" + QByteArray::number(reinterpret_cast<quintptr>(&proximaPreparada), 36) + '_' +
         QByteArray::number(++proximaPreparada);
}
}  // namespace

Connection::Preparada* Connection::preparada(const QString& sql) {
  const auto it = preparadas_.constFind(sql);
  if (it != preparadas_.constEnd()) return it.value().get();
  if (preparadas_.size() >= kMaxPreparadas) {
    // statements that ran once make room (texts built with their values)
    preparadas_.removeIf([](const auto& e) { return e.value()->nome.isEmpty(); });
    if (preparadas_.size() >= kMaxPreparadas) return nullptr;
  }
  auto p = std::make_shared<Preparada>();
  p->parsed = parseNamedParameters(sql);
  p->texto = p->parsed.text.toUtf8();
  preparadas_.insert(sql, p);
  return p.get();
}

void Connection::esquecePreparadas() { preparadas_.clear(); }

Result Connection::execRaw(const QString& sql, const Params& params) {
  ++roundTrips_;
  Preparada* prep = preparada(sql);
  ParsedStatement avulsa;
  if (!prep) avulsa = parseNamedParameters(sql);
  const ParsedStatement& parsed = prep ? prep->parsed : avulsa;
  const int n = static_cast<int>(parsed.names.size());
  std::vector<QByteArray> storage(n);
  std::vector<const char*> values(n, nullptr);
  std::vector<int> lengths(n, 0), formats(n, 0);
  std::vector<Oid> types(n, 0);
  for (int i = 0; i < n; ++i) {
    const QVariant* v = params.find(parsed.names[i]);
    if (!v) throw Error(Tr::tr("Parâmetro :%1 sem valor.").arg(parsed.names[i]));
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
  const QByteArray text = prep ? prep->texto : parsed.text.toUtf8();
  PGconn* c = checkedHandle();
  const bool inTransaction = transactionOpen(c);
  abandoned_ = false;
  auto t0 = Clock::now();
  if (prep && ++prep->execucoes >= 2 && prep->nome.isEmpty()) {
    // its second run: prepared now, one more round trip this once
    const QByteArray nome = nomePreparada();
    ++roundTrips_;
    if (!PQsendPrepare(c, nome.constData(), text.constData(), n, types.data())) failSend(inTransaction, false);
    PGresult* pr = collect();
    Result preparou(pr);
    if (PQresultStatus(pr) != PGRES_COMMAND_OK) fail(pr, msSince(t0), inTransaction, false);
    prep->nome = nome;
    prep->tipos = types;
    t0 = Clock::now();
  }
  // a null where it was prepared with a bytea (or the reverse) goes as text
  const bool usaPreparada = prep && !prep->nome.isEmpty() && prep->tipos == types;
  const bool enviou =
      usaPreparada
          ? PQsendQueryPrepared(c, prep->nome.constData(), n, values.data(), lengths.data(), formats.data(), 0)
          : PQsendQueryParams(c, text.constData(), n, types.data(), values.data(), lengths.data(), formats.data(), 0);
  if (!enviou) failSend(inTransaction, false);
  PGresult* res = collect();
  Result result(res);
  const auto st = PQresultStatus(res);
  if (!res || (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)) {
    const QString estado = res ? field(res, PG_DIAG_SQLSTATE) : QString();
    // Someone deallocated the session's statements (26000), or a table a
    // statement reads changed its columns under its plan (0A000): they are
    // prepared again. Outside a transaction nothing was done, so the
    // statement is sent again as it stands; inside one the failure is the
    // transaction's, as any other.
    if (usaPreparada && (estado == QLatin1String("26000") || estado == QLatin1String("0A000"))) {
      esquecePreparadas();
      if (!inTransaction && PQstatus(c) == CONNECTION_OK && !transactionOpen(c)) return execRaw(sql, params);
    }
    fail(res, msSince(t0), inTransaction, false);
  }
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
    if (conn_ && !lost_ && PQtransactionStatus(conn_) == PQTRANS_INERROR)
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
    const bool inTransaction = transactionOpen(c);
    abandoned_ = false;
    auto t0 = Clock::now();
    if (!PQsendPrepare(c, "", text.constData(), static_cast<int>(parsed.names.size()), nullptr))
      failSend(inTransaction, false);
    PGresult* p = collect();
    Result prepared(p);
    if (PQresultStatus(p) != PGRES_COMMAND_OK) fail(p, msSince(t0), inTransaction, false);
    t0 = Clock::now();
    if (!PQsendDescribePrepared(c, "")) failSend(inTransaction, false);
    PGresult* d = collect();
    Result described(d);
    if (PQresultStatus(d) != PGRES_COMMAND_OK) fail(d, msSince(t0), inTransaction, false);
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
  checkedHandle();  // a lost session says so rather than "already open"
  if (inTransaction()) throw Error(Tr::tr("Já existe uma transação aberta."));
  // The id is taken with the BEGIN, in the same round trip: should the
  // session be lost at the COMMIT, it is what the server is asked about.
  // So is the transaction's time, which its statements would otherwise
  // ask for on a round trip of their own.
  const Result r = simple("BEGIN; SELECT pg_current_xact_id()::text, LOCALTIMESTAMP(0)");
  transactionId_ = r.value(0, 0).toString().toLongLong();
  transactionStart_ = r.value(0, 1).toDateTime();
}

void Connection::commit() {
  std::lock_guard lock(mutex_);
  if (lost_) {
    // The session went with the transaction in it: nothing of it was
    // committed, and its owner now knows.
    lostInTransaction_ = false;
    checkedHandle();
  }
  simple("COMMIT", true);
}

void Connection::rollback() {
  std::lock_guard lock(mutex_);
  if (lost_) {
    lostInTransaction_ = false;  // the server rolled it back when the session ended
    return;
  }
  if (!conn_ || PQstatus(conn_) != CONNECTION_OK) return;
  try {
    simple("ROLLBACK");
  } catch (const ConnectionFailure&) {
    lostInTransaction_ = false;
  }
}

bool Connection::inTransaction() const {
  if (lostInTransaction_) return true;
  if (!conn_ || lost_) return false;
  return transactionOpen(conn_);
}

bool Connection::ping() {
  std::lock_guard lock(mutex_);
  if (!conn_ || lost_) return false;
  try {
    simple("");
  } catch (const ConnectionFailure&) {
    return false;
  } catch (const std::exception&) {
  }
  return true;
}

std::pair<QString, QString> Connection::applyTimeouts(int lockTimeoutMs, int statementTimeoutMs) {
  std::lock_guard lock(mutex_);
  const int lockMs = qMax(0, lockTimeoutMs), statementMs = qMax(0, statementTimeoutMs);
  // one round trip: the values the session had, then the new ones
  const Result r = exec(QStringLiteral(
      "SELECT a.l, a.s, set_config('lock_timeout', :l, false), set_config('statement_timeout', :s, false)"
      " FROM (SELECT current_setting('lock_timeout') AS l, current_setting('statement_timeout') AS s OFFSET 0) a"),
      {{QStringLiteral("l"), QString::number(lockMs)}, {QStringLiteral("s"), QString::number(statementMs)}});
  lockTimeoutMs_ = lockMs;
  statementTimeoutMs_ = statementMs;
  return {r.value(0, 0).toString(), r.value(0, 1).toString()};
}

void Connection::restoreTimeouts(const QString& lockTimeout, const QString& statementTimeout) {
  std::lock_guard lock(mutex_);
  exec(QStringLiteral("SELECT set_config('lock_timeout', :l, false), set_config('statement_timeout', :s, false)"),
       {{QStringLiteral("l"), lockTimeout}, {QStringLiteral("s"), statementTimeout}});
  lockTimeoutMs_ = 0;
  statementTimeoutMs_ = 0;
}

void Connection::reconnect(const ConnectOptions& options, int timeoutMs) {
  std::lock_guard lock(mutex_);
  if (owned_) {
    PGconn* fresh = connectHandle(options);
    if (conn_) PQfinish(conn_);
    conn_ = fresh;
  } else {
    if (!conn_) throw ConnectionFailure(Tr::tr("Conexão do banco de dados não informada."), QString());
    // The host's handle: the same pointer gets a new server session, with
    // the parameters (and the password) the host opened it with.
    if (!PQresetStart(conn_))
      throw ConnectionFailure(QString::fromUtf8(PQerrorMessage(conn_)).trimmed(), QStringLiteral("08001"));
    const auto t0 = Clock::now();
    PostgresPollingStatusType st = PGRES_POLLING_WRITING;
    while (st != PGRES_POLLING_OK) {
      if (st == PGRES_POLLING_FAILED)
        throw ConnectionFailure(QString::fromUtf8(PQerrorMessage(conn_)).trimmed(), QStringLiteral("08001"));
      int wait = -1;
      if (timeoutMs > 0) {
        const qint64 left = timeoutMs - msSince(t0);
        if (left <= 0)
          throw ConnectionFailure(
              Tr::tr("O banco de dados não respondeu em %1 s.").arg(segundosTexto(timeoutMs)),
              QStringLiteral("08001"));
        wait = static_cast<int>(left);
      }
      pollfd p{PQsocket(conn_), static_cast<short>(st == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
      const int r = ::poll(&p, 1, wait);
      if (r < 0 && errno != EINTR)
        throw ConnectionFailure(QString::fromUtf8(std::strerror(errno)), QStringLiteral("08001"));
      if (r > 0) st = PQresetPoll(conn_);
    }
    PQsetClientEncoding(conn_, "UTF8");
  }
  lost_ = false;
  lostInTransaction_ = false;
  lostWhy_.clear();
  esquecePreparadas();  // a new session has none
  // a new session has the server's defaults until its owner sets them
  lockTimeoutMs_ = 0;
  statementTimeoutMs_ = 0;
}

}  // namespace kavro::db
