#pragma once
// The shared connection "Data_Base" and the module's utility routines.
#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "database/Connection.h"
#include "database/DataSet.h"
#include "database/InstallationSettings.h"
#include "database/Localization.h"

namespace kavro {

// A named database connection, like the suite's: statements address it by
// name (compared without case). It either adopts a handle somebody else
// opened, or opens one of its own on first use from its parameter list and
// the installation's settings, running the after-connect steps then.
class TDatabase {
 public:
  explicit TDatabase(QString databaseName = QStringLiteral("Data_Base"));
  ~TDatabase();
  TDatabase(const TDatabase&) = delete;
  TDatabase& operator=(const TDatabase&) = delete;

  const QString& databaseName() const { return name_; }

  // "NAME=value" lines.
  const QStringList& params() const { return params_; }
  void setParams(const QStringList& params) { params_ = params; }
  QString param(const QString& name) const;

  void setSettings(const InstallationSettings& settings) { settings_ = settings; }
  // Why the installation's settings could not be read: raised when a
  // connection of its own is needed.
  void setSettingsError(const QString& error) { settingsError_ = error; }
  const InstallationSettings& settings() const { return settings_; }
  void setAfterConnect(std::function<void(TDatabase&)> hook) { afterConnect_ = std::move(hook); }

  // Adopts: no after-connect steps (the host has run them), but the
  // station's lock and statement timeouts are set on the session; the
  // host's own values come back at detach.
  void attachHandle(PGconn* handle);
  void detach();                      // forgets an adopted handle, closes an own one
  void close();                       // closes the datasets, then detaches
  bool connected() const { return conn_ != nullptr; }
  bool adopted() const { return conn_ && !conn_->ownsHandle(); }
  PGconn* handle() const { return conn_ ? conn_->handle() : nullptr; }

  // Opens one of its own when none is attached (after-connect steps, then
  // the timeouts of the settings). After a lost session it reconnects by
  // itself first (see reconecta), unless the session was lost inside an
  // explicit transaction its screen has not ended yet; a failed attempt is
  // not repeated for a few seconds. It never re-sends what failed.
  db::Connection& connection();
  db::Result exec(const QString& sql, const db::Params& params = {}) { return connection().exec(sql, params); }

  // ---- a lost connection
  // Whether the last statement failed because the session was lost (the
  // server closed or terminated it, or stopped answering), and it has not
  // been re-established since.
  bool conexaoPerdida() const { return conn_ && conn_->lost(); }
  // Re-establishes a lost session; a sound one is left as it is. An own
  // connection is opened again from the parameters and the installation's
  // settings; the host's handle is reset in place (PQreset: the host keeps
  // its pointer). Either way the new session gets the after-connect steps
  // (application role from the installation's role password, session
  // conventions, the company the session had) and the timeouts, and the
  // registered datasets are read again on it: what they held belonged to
  // the session that was lost. Never throws: false, with erroReconexao(), when it
  // could not; statements then keep failing with ConnectionFailure saying
  // why.
  bool reconecta() noexcept;
  // Why the last reconnection failed ("Não foi possível reconectar ao banco
  // de dados: ..."); empty after a success.
  const QString& erroReconexao() const { return erroReconexao_; }
  // Sessions re-established so far (explicitly or at a statement).
  quint64 reconexoes() const { return reconexoes_; }

  // What became of a transaction whose COMMIT lost its answer
  // (db::CommitOutcomeUnknown): asked of the server once connected again.
  // A transaction still running on the server is waited for up to the lock
  // timeout. Never throws: Desconhecido when it cannot be told.
  enum class Desfecho { Gravada, NaoGravada, Desconhecido };
  Desfecho desfechoTransacao(qint64 transactionId) noexcept;
  Desfecho desfechoUltimaTransacao() noexcept;

  // The company the session was switched to after connecting: a new
  // session gets it back.
  void setEmpresaSessao(double empresa) { empresaSessao_ = empresa; }

  void registerDataSet(DataSetLink* ds) { dataSets_.insert(ds); }
  void unregisterDataSet(DataSetLink* ds) { dataSets_.erase(ds); }
  void closeDataSets();
  // Reopens, on the new session, the datasets a lost session closed, each on
  // the row it was on; one that fails stays closed. reconecta() does it as
  // soon as the new session is ready.
  void reabreDataSets();
  // A dataset closed by a lost session that its owner closed or destroyed
  // itself: nothing to reopen.
  void esqueceFechado(DataSetLink* ds) { fechadosPelaPerda_.erase(ds); }

  static TDatabase* find(const QString& name);

  // A connection of its own for another thread (the background labels):
  // the same parameters, installation settings and after-connect steps,
  // and the company this session works in. Call it on this connection's
  // thread; the copy connects at its first statement and belongs to the
  // thread that uses it from then on. Nothing of it is ever shown or
  // logged (it holds the installation's password, as this one does).
  std::unique_ptr<TDatabase> copiaParaOutraThread(const QString& nome);

 private:
  db::ConnectOptions opcoesConexaoPropria() const;
  // After-connect steps of a new session (own: the hook; the host's handle
  // reset: the steps themselves), then the timeouts.
  void preparaSessao();
  std::pair<QString, QString> aplicaTemposLimite();
  void reconectaAutomaticamente();
  void fechaPelaPerda();

  QString name_;
  QStringList params_;
  InstallationSettings settings_;
  QString settingsError_;
  std::function<void(TDatabase&)> afterConnect_;
  std::unique_ptr<db::Connection> conn_;
  std::set<DataSetLink*> fechadosPelaPerda_;
  std::set<DataSetLink*> dataSets_;
  std::optional<std::pair<QString, QString>> temposHost_;  // the host session's own timeouts
  std::optional<double> empresaSessao_;
  QString erroReconexao_;
  quint64 reconexoes_ = 0;
  qint64 falhaAutomaticaEm_ = 0;  // when an attempt at a statement last failed (steady clock ms; 0 none)
};

// The connection registered as "Data_Base"; throws when there is none.
TDatabase& dataBase();

// A statement object on a named connection, created per use.
class TQuery : public DataSetLink {
 public:
  explicit TQuery(TDatabase& db = dataBase());
  explicit TQuery(const QString& databaseName);
  ~TQuery() override;

  QStringList SQL;
  db::Params& params() { return params_; }
  TQuery& setParam(const QString& name, const QVariant& value) { params_.set(name, value); return *this; }

  void open();
  void close();
  void closeDataSet() override { close(); }
  // Closed because its session was lost: reabreDataSet() runs it again on
  // the new session and puts it back on the row it was on.
  void perdeSessao() override;
  void reabreDataSet() override;
  bool fechadaPelaPerda() const { return fechadaPelaPerda_; }
  bool active() const { return active_; }
  qint64 execSQL();  // rows affected

  bool eof() const { return !active_ || row_ >= result_.rowCount(); }
  void first() { row_ = 0; }
  void next() { ++row_; }
  void setRecNo(int row) { row_ = row; }
  // Makes the row whose column equals the value current; false when none.
  bool locate(const QString& column, const QVariant& value);
  int recordCount() const { return active_ ? result_.rowCount() : 0; }
  int recNo() const { return row_; }
  QVariant fieldValue(const QString& name) const;
  bool isNull(const QString& name) const { return fieldValue(name).isNull(); }
  const db::Result& result() const { return result_; }
  TDatabase& database() const { return *db_; }

 private:
  TDatabase* db_;
  db::Params params_;
  db::Result result_;
  int row_ = 0;
  bool active_ = false;
  bool fechadaPelaPerda_ = false;
  int linhaAoFechar_ = 0;
};

// The after-connect steps of a connection of the module's own: enable the
// application role, the session's conventions, the default company.
void executaPassosAposConectar(db::Connection& conn, const QString& rolePassword, double company);

// The "DEFAULT COMPANY" value of a parameter list: 1 when missing or not a number.
double empresaPadraoDosParametros(const QStringList& params);

// Driver defaults of a connection before the host hands its parameters over.
QStringList parametrosPadraoConexao(const InstallationSettings& settings);

class TDataModule_Library {
 public:
  TDataModule_Library();
  ~TDataModule_Library();

  TDatabase Database1;
  LangDispatcher siLangDispatcher_Main;

  void SetEmpresa(double empresa);
  static void Database1AfterConnect(TDatabase& db);
};

// The data module singleton, from library load to exit.
extern TDataModule_Library* DataModule_Library;

// ---- utility routines: each runs its own statement on "Data_Base"
QDateTime DataHoraServidor(TDatabase& db = dataBase());
QString UsuarioBanco(TDatabase& db = dataBase());
int EmpresaAtual(TDatabase& db = dataBase());
QString NomeEmpresa(double empresa, TDatabase& db = dataBase());
// The company's logo as stored (image file bytes); nothing when absent or on any failure.
std::optional<QByteArray> LogotipoEmpresaBytes(TDatabase& db = dataBase());
QVariant ValorConfiguracao(const QString& coluna, TDatabase& db = dataBase());
QVariant BuscaValor(const QString& tabela, const QString& coluna, const QString& colunaChave,
                    const QVariant& valorChave, const QString& coluna2 = {}, const QVariant& valor2 = {},
                    TDatabase& db = dataBase());
qint64 ProximoSequencial(const QString& sequencia, TDatabase& db = dataBase());
QString LeParametrosSessao(TDatabase& db = dataBase());
QString NomeEstacao();
QString NomeEstacao(const std::optional<QString>& clientName, const QString& computerName);
void LimpaClausulaIn(int chave, TDatabase& db = dataBase());
void InsereClausulaIn(int chave, const QVariant& valor, TDatabase& db = dataBase());
void SetarDataUtilizacaoLayout(const QString& databaseName, double idLayoutExp);
bool RegistroAlterado(const RecordSource* dataSet);
QString SubstituiTexto(const QString& texto, const QString& padrao, const QString& novo);
void SubstituiTextoLinhas(QStringList& linhas, const QString& padrao, const QString& novo);
QString HexParaTexto(const QString& hex);

// Table and column names are the program's, never an operator's; this
// refuses anything else before it can reach a statement.
QString identificadorSeguro(const QString& name, bool qualified);

}  // namespace kavro
