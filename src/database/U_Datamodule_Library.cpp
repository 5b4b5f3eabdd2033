#include "database/U_Datamodule_Library.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSysInfo>
#include <chrono>
#include <mutex>
#include <vector>

#include "module/Lifecycle.h"

namespace kavro {

namespace {
// the context of these texts in the translation files
struct Tr {
  Q_DECLARE_TR_FUNCTIONS(kavro::BancoDados)
};
}  // namespace

namespace {

std::mutex g_registryMutex;
std::vector<TDatabase*>& registry() {
  static std::vector<TDatabase*> r;
  return r;
}

}  // namespace

// ---------------------------------------------------------------- TDatabase

TDatabase::TDatabase(QString databaseName) : name_(std::move(databaseName)) {
  std::lock_guard lock(g_registryMutex);
  registry().push_back(this);
}

TDatabase::~TDatabase() {
  {
    std::lock_guard lock(g_registryMutex);
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
  }
  close();
}

TDatabase* TDatabase::find(const QString& name) {
  std::lock_guard lock(g_registryMutex);
  const auto& r = registry();
  for (auto it = r.rbegin(); it != r.rend(); ++it)
    if ((*it)->name_.compare(name, Qt::CaseInsensitive) == 0) return *it;
  return nullptr;
}

TDatabase& dataBase() {
  TDatabase* db = TDatabase::find(QStringLiteral("Data_Base"));
  if (!db) throw Error(Tr::tr("A conexão Data_Base não existe."));
  return *db;
}

QString TDatabase::param(const QString& name) const {
  for (const QString& line : params_) {
    const qsizetype eq = line.indexOf(u'=');
    if (eq >= 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0) return line.mid(eq + 1);
  }
  return QString();
}

namespace {

// Beyond statement_timeout, how long a silent server is given before the
// station stops waiting for it: the server cancels the statement itself at
// statement_timeout, and a server that cannot (a frozen backend) will not
// answer a cancel request either.
constexpr int kFolgaRespostaMs = 5000;
// The role gate's longest deliberate wait (after repeated failures): the
// after-connect steps run before the timeouts and may take that long.
constexpr int kEsperaPorteiroMs = 30000;
// A new session must be made within this, or the attempt is given up.
constexpr int kTempoReconexaoMs = 10000;
// After an attempt at a statement failed, statements fail at once for this
// long instead of each waiting for another attempt.
constexpr qint64 kIntervaloReconexaoMs = 3000;

qint64 agoraMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

QString primeiraLinha(const char* what) { return QString::fromUtf8(what).section(u'\n', 0, 0).trimmed(); }

}  // namespace

void TDatabase::attachHandle(PGconn* handle) {
  detach();
  conn_ = db::Connection::adopt(handle);
  empresaSessao_.reset();
  try {
    temposHost_ = aplicaTemposLimite();
  } catch (const std::exception&) {
    // A handle that cannot take them now fails its first statement, which
    // tells why; a new session gets them when it is made.
  }
}

void TDatabase::detach() {
  if (!conn_) return;
  if (!conn_->ownsHandle()) {
    if (temposHost_ && conn_->isOpen()) {
      try {
        conn_->restoreTimeouts(temposHost_->first, temposHost_->second);
      } catch (const std::exception&) {
      }
    }
    conn_->release();
  }
  temposHost_.reset();
  conn_.reset();
}

void TDatabase::close() {
  closeDataSets();
  detach();
}

void TDatabase::closeDataSets() {
  // closing may unregister: work on a copy
  const auto open = dataSets_;
  for (DataSetLink* ds : open) ds->closeDataSet();
  // nor is anything a lost session closed reopened any more
  const auto fechados = fechadosPelaPerda_;
  for (DataSetLink* ds : fechados) ds->closeDataSet();
  fechadosPelaPerda_.clear();
}

void TDatabase::fechaPelaPerda() {
  // what an earlier loss closed stays on the list until it is reopened
  const auto open = dataSets_;
  for (DataSetLink* ds : open) {
    ds->perdeSessao();
    fechadosPelaPerda_.insert(ds);
  }
}

void TDatabase::reabreDataSets() {
  const auto fechados = fechadosPelaPerda_;
  fechadosPelaPerda_.clear();
  for (DataSetLink* ds : fechados) ds->reabreDataSet();
}

std::unique_ptr<TDatabase> TDatabase::copiaParaOutraThread(const QString& nome) {
  auto copia = std::make_unique<TDatabase>(nome);
  copia->params_ = params_;
  copia->settings_ = settings_;
  copia->settingsError_ = settingsError_;
  copia->afterConnect_ = afterConnect_ ? afterConnect_ : [](TDatabase& d) {
    executaPassosAposConectar(d.connection(), d.settings().rolePassword, empresaPadraoDosParametros(d.params()));
  };
  if (empresaSessao_) {
    copia->empresaSessao_ = empresaSessao_;
  } else if (conn_ && !conn_->lost()) {
    // the host's session was switched to its company before the module
    // got it: the copy works in the same one
    try {
      copia->empresaSessao_ = EmpresaAtual(*this);
    } catch (const std::exception&) {
    }
  }
  return copia;
}

db::ConnectOptions TDatabase::opcoesConexaoPropria() const {
  if (!settingsError_.isEmpty()) throw Error(settingsError_);
  db::ConnectOptions options;
  options.conninfo = param(QStringLiteral("SERVER NAME"));
  if (options.conninfo.isEmpty()) options.conninfo = settings_.conninfo;
  options.user = param(QStringLiteral("USER NAME"));
  if (options.user.isEmpty()) options.user = settings_.user;
  // The password is never part of the parameter list: it comes from the
  // installation's settings, and only for the station's own login.
  if (options.user == settings_.user) options.password = settings_.password;
  return options;
}

std::pair<QString, QString> TDatabase::aplicaTemposLimite() {
  const auto anteriores = conn_->applyTimeouts(settings_.lockTimeoutMs, settings_.statementTimeoutMs);
  conn_->setResponseDeadline(settings_.statementTimeoutMs > 0 ? settings_.statementTimeoutMs + kFolgaRespostaMs : 0);
  return anteriores;
}

void TDatabase::preparaSessao() {
  db::Connection& c = *conn_;
  // No timeouts yet: only a server that does not answer at all is cut.
  c.setResponseDeadline(settings_.statementTimeoutMs > 0
                            ? settings_.statementTimeoutMs + kEsperaPorteiroMs + kFolgaRespostaMs
                            : 0);
  if (c.ownsHandle()) {
    if (afterConnect_) afterConnect_(*this);
    if (empresaSessao_)
      c.exec(QStringLiteral("CALL kavro.pkg_kavro__set_empresa(:empresa)"), {{QStringLiteral("empresa"), *empresaSessao_}});
  } else {
    // The host's session, made again: as the host made it, with the role
    // password this installation holds.
    if (settings_.rolePassword.isEmpty() && !settingsError_.isEmpty()) throw Error(settingsError_);
    executaPassosAposConectar(c, settings_.rolePassword, empresaSessao_.value_or(empresaPadraoDosParametros(params_)));
  }
  aplicaTemposLimite();
}

db::Connection& TDatabase::connection() {
  if (conn_) {
    if (conn_->lost() && !conn_->lostInsideTransaction()) reconectaAutomaticamente();
    return *conn_;
  }
  conn_ = db::Connection::open(opcoesConexaoPropria());
  try {
    preparaSessao();
  } catch (...) {
    conn_.reset();
    throw;
  }
  return *conn_;
}

void TDatabase::reconectaAutomaticamente() {
  if (falhaAutomaticaEm_ != 0 && agoraMs() - falhaAutomaticaEm_ < kIntervaloReconexaoMs) return;
  reconecta();
}

bool TDatabase::reconecta() noexcept {
  try {
    if (!conn_) {
      connection();
      erroReconexao_.clear();
      return true;
    }
    auto turn = conn_->turn();
    // A sound session (and any transaction in it) is left alone.
    if (!conn_->lost() && conn_->ping()) {
      erroReconexao_.clear();
      return true;
    }
    fechaPelaPerda();
    try {
      conn_->reconnect(conn_->ownsHandle() ? opcoesConexaoPropria() : db::ConnectOptions{}, kTempoReconexaoMs);
      preparaSessao();
    } catch (const std::exception& e) {
      erroReconexao_ = Tr::tr("Não foi possível reconectar ao banco de dados: %1").arg(primeiraLinha(e.what()));
      // A session without its role must not run the station's statements.
      conn_->markLost(db::mensagemConexaoPerdida() + u' ' + erroReconexao_);
      falhaAutomaticaEm_ = agoraMs();
      return false;
    }
    ++reconexoes_;
    falhaAutomaticaEm_ = 0;
    erroReconexao_.clear();
    // Whoever reads them next reads the new session as if nothing happened
    // (the order, the parameters, the grid), never a closed dataset.
    reabreDataSets();
    return true;
  } catch (const std::exception& e) {
    erroReconexao_ = Tr::tr("Não foi possível reconectar ao banco de dados: %1").arg(primeiraLinha(e.what()));
  } catch (...) {
    erroReconexao_ = Tr::tr("Não foi possível reconectar ao banco de dados.");
  }
  falhaAutomaticaEm_ = agoraMs();
  return false;
}

TDatabase::Desfecho TDatabase::desfechoTransacao(qint64 transactionId) noexcept {
  if (transactionId <= 0) return Desfecho::Desconhecido;
  try {
    db::Connection& c = connection();
    if (c.lost()) return Desfecho::Desconhecido;
    // A COMMIT still being carried out finishes in milliseconds; one still
    // "in progress" after the wait belongs to a session the server has not
    // noticed is gone, and ends rolled back when it does.
    int espera = settings_.lockTimeoutMs > 0 ? settings_.lockTimeoutMs : 5000;
    if (settings_.statementTimeoutMs > 0) espera = qMin(espera, settings_.statementTimeoutMs / 2);
    const db::Result r = c.exec(QStringLiteral("SELECT kavro.desfecho_transacao(CAST(:transacao AS text)::xid8, :espera)"),
                                {{QStringLiteral("transacao"), QString::number(transactionId)},
                                 {QStringLiteral("espera"), espera}});
    const QString s = r.value(0, 0).toString();
    if (s == QLatin1String("committed")) return Desfecho::Gravada;
    if (s == QLatin1String("aborted")) return Desfecho::NaoGravada;
  } catch (...) {
  }
  return Desfecho::Desconhecido;
}

TDatabase::Desfecho TDatabase::desfechoUltimaTransacao() noexcept {
  return conn_ ? desfechoTransacao(conn_->lastTransactionId()) : Desfecho::Desconhecido;
}

// ---------------------------------------------------------------- TQuery

TQuery::TQuery(TDatabase& db) : db_(&db) {}

TQuery::TQuery(const QString& databaseName) : db_(TDatabase::find(databaseName)) {
  if (!db_) throw Error(Tr::tr("A conexão %1 não existe.").arg(databaseName));
}

TQuery::~TQuery() { close(); }

void TQuery::open() {
  close();
  result_ = db_->exec(SQL.join(u'\n'), params_);
  row_ = 0;
  active_ = true;
  db_->registerDataSet(this);
}

void TQuery::close() {
  if (fechadaPelaPerda_) {
    fechadaPelaPerda_ = false;
    db_->esqueceFechado(this);
  }
  if (!active_) return;
  active_ = false;
  result_ = db::Result();
  row_ = 0;
  db_->unregisterDataSet(this);
}

void TQuery::perdeSessao() {
  const bool estava = active_;
  const int linha = row_;
  close();
  fechadaPelaPerda_ = estava;
  linhaAoFechar_ = linha;
}

void TQuery::reabreDataSet() {
  if (!fechadaPelaPerda_) return;
  const int linha = linhaAoFechar_;
  try {
    open();
  } catch (const std::exception&) {
    // left closed: what reads it next fails as after any closed query
    return;
  }
  if (linha < result_.rowCount()) row_ = linha;
}

qint64 TQuery::execSQL() {
  close();
  return db_->exec(SQL.join(u'\n'), params_).affectedRows();
}

bool TQuery::locate(const QString& column, const QVariant& value) {
  if (!active_) return false;
  const int c = result_.columnIndex(column);
  if (c < 0) throw Error(Tr::tr("Campo %1 não encontrado.").arg(column));
  for (int i = 0; i < result_.rowCount(); ++i) {
    const QVariant v = result_.value(i, c);
    if (!v.isNull() && !value.isNull() && db::valueToText(v) == db::valueToText(value)) {
      row_ = i;
      return true;
    }
  }
  return false;
}

QVariant TQuery::fieldValue(const QString& name) const {
  if (!active_) throw Error(Tr::tr("Consulta fechada: campo %1 indisponível.").arg(name));
  if (eof()) return QVariant();
  return result_.value(row_, name);
}

// ---------------------------------------------------------------- after connect

void executaPassosAposConectar(db::Connection& conn, const QString& rolePassword, double company) {
  if (rolePassword.isEmpty())
    throw Error(Tr::tr("A senha do papel KAVRO_USER não está configurada nesta instalação."));
  conn.exec(QStringLiteral("CALL kavro.habilita_papel_kavro_user(:senha)"), {{QStringLiteral("senha"), rolePassword}});
  conn.exec(QStringLiteral("CALL kavro.set_nls_parameters()"));
  conn.exec(QStringLiteral("CALL kavro.pkg_kavro__set_empresa(:empresa)"), {{QStringLiteral("empresa"), company}});
}

double empresaPadraoDosParametros(const QStringList& params) {
  for (const QString& line : params) {
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0 || line.left(eq).compare(QStringLiteral("DEFAULT COMPANY"), Qt::CaseInsensitive) != 0) continue;
    bool ok = false;
    const double v = line.mid(eq + 1).trimmed().toDouble(&ok);
    return ok ? v : 1.0;
  }
  return 1.0;
}

QStringList parametrosPadraoConexao(const InstallationSettings& s) {
  QStringList p;
  p << QStringLiteral("SERVER NAME=") + s.conninfo << QStringLiteral("USER NAME=") + s.user
    << QStringLiteral("NET PROTOCOL=TNS") << QStringLiteral("OPEN MODE=READ/WRITE")
    << QStringLiteral("SQLQRYMODE=SERVER") << QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT")
    << QStringLiteral("MAX ROWS=-1") << QStringLiteral("BATCH COUNT=200") << QStringLiteral("ROWSET SIZE=20")
    << QStringLiteral("BLOBS TO CACHE=6144") << QStringLiteral("BLOB SIZE=8192")
    << QStringLiteral("ENABLE BCD=FALSE") << QStringLiteral("ENABLE INTEGERS=FALSE")
    << QStringLiteral("LIST SYNONYMS=NONE") << QStringLiteral("ENABLE SCHEMA CACHE=FALSE")
    << QStringLiteral("LANGDRIVER=BLLT1PT0")
    << QStringLiteral("DEFAULT COMPANY=") + (s.defaultCompany.isEmpty() ? QStringLiteral("1") : s.defaultCompany);
  return p;
}

// ---------------------------------------------------------------- data module

TDataModule_Library::TDataModule_Library() {
  // Created at library load, inside the host: a settings file that cannot
  // be used must not throw there. The error waits for the first statement
  // that needs a connection of the module's own (a host that hands over its
  // handle never does), and is shown then like any other.
  InstallationSettings settings;
  try {
    settings = InstallationSettings::loadDefault();
  } catch (const std::exception& e) {
    Database1.setSettingsError(QString::fromUtf8(e.what()));
  }
  Database1.setSettings(settings);
  Database1.setParams(parametrosPadraoConexao(settings));
  Database1.setAfterConnect(&TDataModule_Library::Database1AfterConnect);
}

TDataModule_Library* DataModule_Library = nullptr;

TDataModule_Library::~TDataModule_Library() {
  notaDestruicao(QStringLiteral("DataModule_Library"), DataModule_Library != this);
  // Detaching never closes the host's connection.
  Database1.close();
}

void TDataModule_Library::Database1AfterConnect(TDatabase& db) {
  executaPassosAposConectar(db.connection(), db.settings().rolePassword, empresaPadraoDosParametros(db.params()));
}

void TDataModule_Library::SetEmpresa(double empresa) {
  Database1.exec(QStringLiteral("CALL kavro.pkg_kavro__set_empresa(:empresa)"), {{QStringLiteral("empresa"), empresa}});
  Database1.setEmpresaSessao(empresa);
}

// ---------------------------------------------------------------- utility routines

QDateTime DataHoraServidor(TDatabase& db) {
  // the server's wall clock as its session sees it (Oracle's SYSDATE)
  return db.exec(QStringLiteral("SELECT LOCALTIMESTAMP(0) AS \"Data\"")).value(0, 0).toDateTime();
}

QString UsuarioBanco(TDatabase& db) {
  // the login, not the role enabled after connecting
  return db.exec(QStringLiteral("SELECT SESSION_USER AS \"USER\"")).value(0, 0).toString();
}

int EmpresaAtual(TDatabase& db) {
  return db.exec(QStringLiteral("SELECT kavro.pkg_kavro__get_empresa() AS \"EMPRESA\"")).value(0, 0).toInt();
}

QString NomeEmpresa(double empresa, TDatabase& db) {
  if (empresa <= 0) return QStringLiteral("<Todas>");
  const db::Result r = db.exec(
      QStringLiteral("SELECT razao_social AS \"NOME\" FROM kavro_fis.empresa WHERE codigo_empresa = :empresa"),
      {{QStringLiteral("empresa"), empresa}});
  return r.empty() ? QString() : r.value(0, 0).toString().toUpper();
}

std::optional<QByteArray> LogotipoEmpresaBytes(TDatabase& db) {
  try {
    const db::Result r = db.exec(QStringLiteral(
        "SELECT logotipo FROM kavro_fis.empresa WHERE codigo_empresa = kavro.pkg_kavro__get_empresa()"));
    if (r.empty() || r.isNull(0, 0)) return std::nullopt;
    return r.value(0, 0).toByteArray();
  } catch (...) {
    return std::nullopt;
  }
}

QString identificadorSeguro(const QString& name, bool qualified) {
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
  static const QRegularExpression dotted(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*(\\.[A-Za-z_][A-Za-z0-9_$]*)?$"));
  const QString n = name.trimmed();
  if (!(qualified ? dotted : plain).match(n).hasMatch())
    throw Error(Tr::tr("Nome inválido em instrução: %1").arg(name));
  return n;
}

QVariant ValorConfiguracao(const QString& coluna, TDatabase& db) {
  const db::Result r = db.exec(QStringLiteral("SELECT %1 FROM kavro.config_kavro").arg(identificadorSeguro(coluna, false)));
  return r.empty() ? QVariant() : r.value(0, 0);
}

QVariant BuscaValor(const QString& tabela, const QString& coluna, const QString& colunaChave,
                    const QVariant& valorChave, const QString& coluna2, const QVariant& valor2, TDatabase& db) {
  QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :1")
                    .arg(identificadorSeguro(coluna, false), identificadorSeguro(tabela, true),
                         identificadorSeguro(colunaChave, false));
  db::Params params{{QStringLiteral("1"), valorChave.isNull() ? QVariant() : QVariant(db::valueToText(valorChave))}};
  if (!coluna2.isEmpty()) {
    sql += QStringLiteral("\nAND (%1 = :2)").arg(identificadorSeguro(coluna2, false));
    params.set(QStringLiteral("2"), valor2);
  }
  const db::Result r = db.exec(sql, params);
  return r.empty() ? QVariant() : r.value(0, 0);
}

qint64 ProximoSequencial(const QString& sequencia, TDatabase& db) {
  const QString nome = sequencia.trimmed();
  try {
    // the name is bound, never spliced: the server resolves it as a sequence
    const db::Result r = db.exec(QStringLiteral("SELECT nextval(CAST(:sequencia AS text)::regclass) AS \"SEQUENCIAL\""),
                                 {{QStringLiteral("sequencia"), nome}});
    return r.value(0, 0).toLongLong();
  } catch (const db::ConnectionFailure&) {
    // a lost session is not a missing sequence: the operator must know
    // which of the two stopped the weighing
    throw;
  } catch (const std::exception&) {
    throw Error(Tr::tr("Sequence %1 não existe!").arg(nome));
  }
}

QString LeParametrosSessao(TDatabase& db) {
  const db::Result r = db.exec(QStringLiteral(
      "SELECT * FROM kavro.kavro_session WHERE name LIKE '*BDE*%' ORDER BY n_value"));
  QStringList lines;
  for (int i = 0; i < r.rowCount(); ++i) {
    QString name = r.value(i, QStringLiteral("name")).toString();
    name.remove(QStringLiteral("*BDE*"));
    lines << name + QStringLiteral("=") + r.value(i, QStringLiteral("c_value")).toString();
  }
  db.exec(QStringLiteral("DELETE FROM kavro.kavro_session WHERE name LIKE '*BDE*%'"));
  return lines.join(u'\n');
}

QString NomeEstacao(const std::optional<QString>& clientName, const QString& computerName) {
  if (clientName) {
    const QString& raw = *clientName;
    const QString t = raw.trimmed();
    const bool unusable = t.isEmpty() || t == QStringLiteral("Console") || t == QStringLiteral("MS Sans Serif") ||
                          t.size() < 4 || raw.contains(u'?') || raw.contains(QChar(0x00FF));
    if (!unusable) return raw.toUpper();
  }
  return computerName.left(15).toUpper();
}

QString NomeEstacao() {
  std::optional<QString> client;
  if (qEnvironmentVariableIsSet("ClientName")) client = qEnvironmentVariable("ClientName");
  // the short name, as the plant's parameters were keyed on Windows
  const QString host = QSysInfo::machineHostName().section(u'.', 0, 0);
  return NomeEstacao(client, host);
}

void LimpaClausulaIn(int chave, TDatabase& db) {
  db.exec(QStringLiteral("DELETE FROM kavro.clausula_in WHERE chave = :Chave"), {{QStringLiteral("Chave"), chave}});
}

void InsereClausulaIn(int chave, const QVariant& valor, TDatabase& db) {
  QString coluna;
  QString dados;
  switch (valor.typeId()) {
    case QMetaType::Short: case QMetaType::Int: case QMetaType::Float: case QMetaType::Double:
    case QMetaType::UChar: case QMetaType::SChar:
      coluna = QStringLiteral("numero");
      dados = db::valueToText(valor);
      break;
    case QMetaType::QDate: case QMetaType::QDateTime:
      coluna = QStringLiteral("data");
      dados = db::valueToText(valor);
      break;
    case QMetaType::QString:
      coluna = QStringLiteral("caracter");
      dados = valor.toString();
      break;
    case QMetaType::QByteArray:  // text in the plant's code page
      coluna = QStringLiteral("caracter");
      dados = QString::fromLatin1(valor.toByteArray());
      break;
    default:
      throw Error(Tr::tr("Tipo de dado inválido!"));
  }
  db.exec(QStringLiteral("INSERT INTO kavro.clausula_in ( chave , %1 ) VALUES ( :CHAVE , :DADOS )").arg(coluna),
          {{QStringLiteral("CHAVE"), chave}, {QStringLiteral("DADOS"), dados}});
}

void SetarDataUtilizacaoLayout(const QString& databaseName, double idLayoutExp) {
  TDatabase* db = TDatabase::find(databaseName.isEmpty() ? QStringLiteral("Data_Base") : databaseName);
  if (!db) throw Error(Tr::tr("A conexão %1 não existe.").arg(databaseName));
  db->exec(QStringLiteral("CALL kavro_ven.pkg_layout_exp__setar_data_utilizacao(:id_layout_exp)"),
           {{QStringLiteral("id_layout_exp"), idLayoutExp}});
}

bool RegistroAlterado(const RecordSource* ds) {
  if (!ds || !ds->active() || !ds->hasCurrentRecord()) return false;
  const DataSetState state = ds->state();
  for (int i = 0; i < ds->fieldCount(); ++i) {
    const FieldChange f = ds->field(i);
    if (f.isBlob) {
      if (f.blobModified) return true;
      continue;
    }
    if (state == DataSetState::Edit && f.newText != f.oldText) return true;
    if (state == DataSetState::Insert && !f.isNull) return true;
  }
  return false;
}

QString SubstituiTexto(const QString& texto, const QString& padrao, const QString& novo) {
  if (padrao.isEmpty()) return texto;
  QString out = texto;
  return out.replace(padrao, novo, Qt::CaseSensitive);
}

void SubstituiTextoLinhas(QStringList& linhas, const QString& padrao, const QString& novo) {
  for (QString& l : linhas) l = SubstituiTexto(l, padrao, novo);
}

QString HexParaTexto(const QString& hex) {
  QByteArray bytes;
  bytes.reserve(hex.size() / 2);
  for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
    bool ok = false;
    const int b = hex.mid(i, 2).toInt(&ok, 16);
    if (!ok) break;  // stops at the first pair that is not hexadecimal
    bytes.append(static_cast<char>(b));
  }
  const qsizetype chars = bytes.size() / 2;  // a trailing odd byte is ignored
  QString out(chars, Qt::Uninitialized);
  for (qsizetype i = 0; i < chars; ++i)
    out[i] = QChar(static_cast<ushort>(static_cast<uchar>(bytes[2 * i]) | (static_cast<uchar>(bytes[2 * i + 1]) << 8)));
  return out;
}

}  // namespace kavro
