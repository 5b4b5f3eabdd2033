// What the station costs the operator when the database misbehaves:
//
// - a lock held by another station: one session holds the order's row in an
//   open transaction (a station stuck in its recording); the station's
//   confirmation-like UPDATE of that row, in its own transaction, waits
//   until the lock timeout cancels it. Time until the error, and the
//   message the operator reads.
// - a lost session: the backend is terminated; the time until the next
//   statement fails, and the time reconecta() takes to give the station a
//   working session again (connection, application role, conventions,
//   company, timeouts), on a connection of its own and on the host's handle.
// - a lost COMMIT: the answer of the COMMIT is cut; the time to find out,
//   once connected again, whether the weighing was recorded.
//
//   kavro_bench_reconexao [DIR] [--vezes N] [--espera-ms N] [--manter]
//
// DIR (default /tmp/kavro-bench-reconexao) receives a private cluster made
// with scripts/db; it is stopped and removed at the end unless --manter is
// given. --espera-ms is the lock timeout under test (default: the station's
// default, 5000).
#include <libpq-fe.h>
#include <sys/socket.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSettings>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "BenchComum.h"
#include "database/Connection.h"
#include "database/Errors.h"
#include "database/U_Datamodule_Library.h"

using namespace kavro;
using namespace kavro::bench;

namespace {

const QString kBanco = QStringLiteral("kavro_bench_reconexao");





struct Cluster {
  QString host;
  InstallationSettings settings;
  QString conninfo() const { return QStringLiteral("host='%1' dbname=%2").arg(host, kBanco); }
  std::unique_ptr<db::Connection> superusuario() const {
    db::ConnectOptions o;
    o.conninfo = conninfo() + QStringLiteral(" user=postgres");
    o.applicationName = QStringLiteral("kavro-bench-reconexao");
    return db::Connection::open(o);
  }
  // the host's session, as the host leaves it
  std::unique_ptr<db::Connection> operador() const {
    db::ConnectOptions o;
    o.conninfo = conninfo();
    o.user = settings.user;
    o.password = settings.password;
    o.applicationName = QStringLiteral("kavro-bench-reconexao");
    auto conn = db::Connection::open(o);
    executaPassosAposConectar(*conn, settings.rolePassword, 1);
    return conn;
  }
  InstallationSettings estacao(int esperaMs) const {
    InstallationSettings s = settings;
    s.conninfo = conninfo();
    if (esperaMs >= 0) s.lockTimeoutMs = esperaMs;
    return s;
  }
};

void mata(db::Connection& su, PGconn* h) {
  su.exec(QStringLiteral("SELECT pg_terminate_backend(:pid, 10000)"), {{QStringLiteral("pid"), PQbackendPID(h)}});
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  QString dir = QStringLiteral("/tmp/kavro-bench-reconexao");
  int vezes = 20, esperaMs = -1;
  bool manter = false;
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--vezes") && i + 1 < args.size())
      vezes = std::max(1, args[++i].toInt());
    else if (args[i] == QLatin1String("--espera-ms") && i + 1 < args.size())
      esperaMs = args[++i].toInt();
    else if (args[i] == QLatin1String("--manter"))
      manter = true;
    else
      dir = args[i];
  }
  if (dir.contains(QLatin1String("/.cluster")) || dir.endsWith(QLatin1String("test-cluster"))) {
    diz(QStringLiteral("refusing to use %1").arg(dir));
    return 2;
  }
  diz(QStringLiteral("cluster in %1 ...").arg(dir));
  if (scriptDb(dir, kBanco, {QStringLiteral("reset")}) != 0) return 1;
  Cluster c;
  c.settings = InstallationSettings::load(dir + QStringLiteral("/kavro.ini"));
  c.host = QSettings(dir + QStringLiteral("/kavro.ini"), QSettings::IniFormat).value(QStringLiteral("database/host")).toString();
  int rc = 0;
  try {
    auto su = c.superusuario();
    const qint64 ordem = su->exec("SELECT min(id_ordem_producao) FROM kavro_pcp.ordem_producao").value(0, 0).toLongLong();
    su->exec("CREATE TABLE kavro.bench_reconexao (id bigserial PRIMARY KEY, em timestamptz DEFAULT now())");

    // ---- a lock held by another station
    {
      auto host = c.operador();
      TDatabase db(QStringLiteral("Data_Base"));
      db.setSettings(c.estacao(esperaMs));
      db.attachHandle(host->handle());
      db::Connection& con = db.connection();
      const int lockMs = con.lockTimeoutMs();
      auto outra = c.superusuario();
      outra->startTransaction();
      outra->exec("SELECT 1 FROM kavro_pcp.ordem_producao WHERE id_ordem_producao = :o FOR UPDATE", {{"o", ordem}});
      const int n = std::max(1, std::min(vezes, lockMs >= 2000 ? 3 : vezes));
      std::vector<double> tempos;
      QString mensagem;
      for (int i = 0; i < n; ++i) {
        con.setStatementAtomicity(false);  // as the confirmation runs its transaction
        con.startTransaction();
        db.exec("INSERT INTO kavro.bench_reconexao DEFAULT VALUES");
        const auto t0 = Relogio::now();
        try {
          db.exec("UPDATE kavro_pcp.ordem_producao SET situacao = situacao WHERE id_ordem_producao = :o", {{"o", ordem}});
          throw Error(QStringLiteral("the UPDATE did not wait"));
        } catch (const db::LockTimeout& e) {
          tempos.push_back(msDesde(t0));
          mensagem = e.message();
        }
        con.rollback();
        con.setStatementAtomicity(true);
      }
      outra->rollback();
      std::printf("lock held by another station (lock_timeout %d ms, statement_timeout %d ms), %d waits\n", lockMs,
                  con.statementTimeoutMs(), n);
      std::printf("  UPDATE to error: median %.1f ms, max %.1f ms (%.1f ms past the timeout at most)\n",
                  percentil(tempos, 0.5), percentil(tempos, 1.0), percentil(tempos, 1.0) - lockMs);
      std::printf("  operator reads: %s\n", qPrintable(mensagem));
    }

    // ---- a lost session, on a connection of its own and on the host's handle
    for (bool adotada : {false, true}) {
      std::unique_ptr<db::Connection> host;
      TDatabase db(QStringLiteral("Data_Base"));
      db.setSettings(c.estacao(-1));
      db.setAfterConnect(&TDataModule_Library::Database1AfterConnect);
      if (adotada) {
        host = c.operador();
        db.attachHandle(host->handle());
      } else {
        db.setParams(parametrosPadraoConexao(db.settings()));
      }
      db.exec("SELECT 1");
      std::vector<double> falha, reconexao, automatica;
      for (int i = 0; i < vezes; ++i) {
        mata(*su, db.handle());
        auto t0 = Relogio::now();
        try {
          db.exec("INSERT INTO kavro.bench_reconexao DEFAULT VALUES");
          throw Error(QStringLiteral("a statement ran on a terminated session"));
        } catch (const db::ConnectionFailure&) {
          falha.push_back(msDesde(t0));
        }
        t0 = Relogio::now();
        if (!db.reconecta()) throw Error(db.erroReconexao());
        reconexao.push_back(msDesde(t0));
        // and by itself, at the next statement
        mata(*su, db.handle());
        try {
          db.exec("SELECT 1");
        } catch (const db::ConnectionFailure&) {
        }
        t0 = Relogio::now();
        if (db.exec("SELECT current_user::text").value(0, 0).toString() != QLatin1String("kavro_user"))
          throw Error(QStringLiteral("reconnected without the application role"));
        automatica.push_back(msDesde(t0));
      }
      std::printf("lost session, %s, %d kills each\n", adotada ? "host's handle (PQreset)" : "connection of its own",
                  vezes);
      std::printf("  next statement fails: median %.2f ms, p95 %.2f ms\n", percentil(falha, 0.5), percentil(falha, 0.95));
      std::printf("  reconecta(): median %.2f ms, p95 %.2f ms\n", percentil(reconexao, 0.5),
                  percentil(reconexao, 0.95));
      std::printf("  first statement after a loss, reconnecting by itself: median %.2f ms, p95 %.2f ms\n",
                  percentil(automatica, 0.5), percentil(automatica, 0.95));
    }

    // ---- a COMMIT whose answer is lost: found recorded once connected again
    {
      auto host = c.operador();
      TDatabase db(QStringLiteral("Data_Base"));
      db.setSettings(c.estacao(-1));
      db.attachHandle(host->handle());
      std::vector<double> apuracao;
      int gravadas = 0;
      for (int i = 0; i < vezes; ++i) {
        db::Connection& con = db.connection();
        con.startTransaction();
        db.exec("INSERT INTO kavro.bench_reconexao DEFAULT VALUES");
        ::shutdown(PQsocket(db.handle()), SHUT_RD);
        try {
          con.commit();
        } catch (const db::CommitOutcomeUnknown&) {
        }
        const auto t0 = Relogio::now();
        if (!db.reconecta()) throw Error(db.erroReconexao());
        if (db.desfechoUltimaTransacao() == TDatabase::Desfecho::Gravada) ++gravadas;
        apuracao.push_back(msDesde(t0));
      }
      std::printf("COMMIT whose answer is lost, %d times\n", vezes);
      std::printf("  reconnect and ask: median %.2f ms, p95 %.2f ms; found recorded %d of %d\n",
                  percentil(apuracao, 0.5), percentil(apuracao, 0.95), gravadas, vezes);
    }
  } catch (const std::exception& x) {
    diz(QStringLiteral("error: %1").arg(QString::fromUtf8(x.what())));
    rc = 1;
  }
  if (!manter) {
    scriptDb(dir, kBanco, {QStringLiteral("stop")});
    QDir(dir).removeRecursively();
  }
  return rc;
}
