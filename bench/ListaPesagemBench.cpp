// How long the production entry list takes to search today's orders of one
// line, on a young database and on one holding two years of a plant's
// weighings. The station searches again after every weighing session and on
// every filter change, so the search must not grow with the history.
//
//   kavro_bench_lista [DIR] [--buscas N] [--dias N] [--manter]
//
// DIR (default /tmp/kavro-bench-lista) receives a private cluster made with
// scripts/db; it is stopped and removed at the end unless --manter is given.
// The data is loaded as the maintenance superuser; the searches run as the
// demo user operador with the application role enabled, exactly as the
// station connects, so privileges and row filters are the station's.
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QThread>
#include <QTextStream>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "BenchComum.h"
#include "database/Connection.h"
#include "database/Errors.h"
#include "database/U_Datamodule_Library.h"
#include "desossa/PesagemDesossaLista.h"
#include "desossa/PesagemDesossaSql.h"

using namespace kavro;
using namespace kavro::bench;

namespace {

// The line whose list is measured. carregaComum gives it today's three tables, and
// carregaHistorico skips it on day 0, so today's rows of this line are the same in both databases.
constexpr int kLinhaMedida = 101;
// The small database is the one scripts/db reset creates. The large one is copied from it as a
// template after carregaComum and before any history is loaded.
const QString kBancoPequeno = QStringLiteral("kavro_lista_pequena");
const QString kBancoGrande = QStringLiteral("kavro_lista_grande");


// Measures on the steady clock, so a wall-clock change during the run cannot distort a timing.
// Callers multiply by 1000 to get milliseconds.
double segundosDesde(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct Cluster {
  QString dir;
  QString host;  // socket directory
  InstallationSettings settings;

  // Connects as postgres with no password option. It is used for loading, for the row counts, for
  // CREATE DATABASE and for SHOW server_version.
  std::unique_ptr<db::Connection> superusuario(const QString& banco) const {
    db::ConnectOptions o;
    o.conninfo = QStringLiteral("host='%1' dbname=%2 user=postgres").arg(host, banco);
    o.applicationName = QStringLiteral("kavro-bench-lista");
    return db::Connection::open(o);
  }
  // Connects as operador with the installation password, then runs the after-connect steps with
  // the role password, so the searches see what the station would see.
  std::unique_ptr<db::Connection> operador(const QString& banco) const {
    db::ConnectOptions o;
    o.conninfo = QStringLiteral("host='%1' dbname=%2").arg(host, banco);
    o.user = QStringLiteral("operador");
    o.password = settings.password;
    o.applicationName = QStringLiteral("kavro-bench-lista");
    auto conn = db::Connection::open(o);
    executaPassosAposConectar(*conn, settings.rolePassword, 1);
    return conn;
  }
};


// Lines, places and today's production of the measured line: the same rows
// in both databases, so both searches must give the same answer.
void carregaComum(db::Connection& su) {
  su.exec(R"(
    INSERT INTO kavro_pcp.linha_producao
           (id_linha_producao, codigo_empresa, descricao, tipo_processo, ativa, forma_entrada_padrao,
            exibir_qntd_prog_ent_prod)
    SELECT l, 1,
           CASE WHEN l = 101 THEN 'AAA DESOSSA MEDIDA' ELSE 'LINHA CARGA ' || l END,
           (ARRAY['D', 'D', 'D', 'D', 'T', 'I', 'I', 'M', 'M', 'D'])[l - 100], 1, 'B', 1
      FROM generate_series(101, 110) l)");
  su.exec(R"(
    INSERT INTO kavro_pcp.usuario_linha_producao (id_linha_producao, usuario)
    SELECT l, 'operador' FROM generate_series(101, 110) l)");
  // These are the two production places referenced by the weighings with a non-null
  // id_local_producao, both here and in carregaHistorico.
  su.exec(R"(
    INSERT INTO kavro_pcp.local_producao (id_local_producao, id_parametros, descricao)
    VALUES (101, 1, 'SALA DE CORTES A'), (102, 1, 'SALA DE CORTES B'))");

  // Three tables for today: one running, one programmed, one whose entry
  // was deactivated; five orders, one of them counted in units.
  su.exec(R"(
    INSERT INTO kavro_pcp.tabela_pcp
           (id_tabela_pcp, id_linha_producao, descricao, data_programacao, operacao, origem, id_familia, prioridade)
    SELECT 900000 + k, 101, 'DESOSSA HOJE ' || k, current_date, 'N', 'P', 1 + k % 2, k
      FROM generate_series(1, 3) k)");
  // Creates orders 9000001 to 9000005. Integer division (o + 1) / 2 puts orders 1 and 2 in table
  // 900001, 3 and 4 in 900002, and 5 in 900003. Only order 4 is in 'UN'.
  su.exec(R"(
    INSERT INTO kavro_pcp.ordem_producao
           (id_ordem_producao, id_tabela_pcp, codigo_empresa, id_procedencia, sequencial_produto, id_parametro_lote,
            data, data_abate, quantidade, codigo_unidade_medida, situacao, placa)
    SELECT 9000000 + o, 900000 + (o + 1) / 2, 1, 1 + o % 3, o, 1, current_date, current_date - 1, 500,
           CASE WHEN o = 4 THEN 'UN' ELSE 'KG' END, 'P', 'ABC' || (1000 + o)
      FROM generate_series(1, 5) o)");
  // Adds one item per order, with the same id as the order. Only even ids (9000002 and 9000004)
  // get a sales order.
  su.exec(R"(
    INSERT INTO kavro_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, quantidade, id_ordem_venda)
    SELECT id_ordem_producao, id_tabela_pcp, sequencial_produto, quantidade,
           CASE WHEN id_ordem_producao % 2 = 0 THEN id_ordem_producao END
      FROM kavro_pcp.ordem_producao WHERE id_tabela_pcp BETWEEN 900001 AND 900003)");
  // Table 900001 is open from 06:00 with no end. Table 900003 is open from 06:00 to 07:00 and 'S'
  // from 07:00. Table 900002 gets no history row.
  su.exec(R"(
    INSERT INTO kavro_pcp.historico_horas_tabela_pcp (id_tabela_pcp, situacao, data_inicio, data_fim, motivo, usuario)
    VALUES (900001, 'A', current_date + time '06:00', NULL, NULL, 'supervisor'),
           (900003, 'A', current_date + time '06:00', current_date + time '07:00', NULL, 'supervisor'),
           (900003, 'S', current_date + time '07:00', NULL, 'fim da desossa', 'supervisor'))");
  // Weights are fixed (not random) so that the answer can be compared; every
  // tenth weighing belongs to a production place and is left out of the list.
  su.exec(R"(
    INSERT INTO kavro_pec.pesagem_desossa
           (id_pesagem_desossa, id_ordem_producao, numero, peso, sequencial_produto, id_parametro_lote,
            id_local_producao, data_movimento, nome_terminal, usuario)
    SELECT 90000000000 + v.o * 1000 + g, 9000000 + v.o, g,
           5 + ((v.o * 7919 + g * 104729) % 35001) / 1000.0, v.o, 1,
           CASE WHEN g % 10 = 0 THEN 101 END, current_date + time '06:00' + g * interval '1 minute',
           'BALANCA-01', 'operador'
      FROM (VALUES (1, 120), (2, 90), (5, 100)) v(o, n), generate_series(1, v.n) g)");
}

// The plant's history: every line, two tables a day, three or four orders a
// table, wmin..wmin+wspan-1 weighings an order of 5 to 40 kg, some of them
// at production places. Today's tables of the measured line are not touched.
void carregaHistorico(db::Connection& su, int dias, int wmin, int wspan) {
  // Each progress message below reports seconds since this point, so the figures are cumulative.
  const auto t0 = std::chrono::steady_clock::now();
  // Rows are generated consistent; the foreign key checks of five million
  // rows would only slow the load, and the secondary indexes are faster
  // built once at the end than kept up row by row.
  su.exec(QStringLiteral("SET session_replication_role = replica"));
  // Gives more memory to maintenance operations, which include the index builds replayed at the
  // end.
  su.exec(QStringLiteral("SET maintenance_work_mem = '256MB'"));
  // Lists every index of pesagem_desossa except the primary key, together with its CREATE
  // statement. The primary key stays in place during the load.
  const db::Result idx = su.exec(QStringLiteral(
      "SELECT indexrelid::regclass::text, pg_get_indexdef(indexrelid) FROM pg_index"
      " WHERE indrelid = 'kavro_pec.pesagem_desossa'::regclass AND NOT indisprimary"));
  QStringList recria;
  // Each index is dropped now, and its definition is kept in recria so it can be replayed after
  // the weighings are inserted.
  for (int i = 0; i < idx.rowCount(); ++i) {
    su.exec(QStringLiteral("DROP INDEX ") + idx.value(i, 0).toString());
    recria << idx.value(i, 1).toString();
  }
  // Named parameters shared by the table and weighing inserts, bound through :dias, :wmin and
  // :wspan.
  const db::Params p{{QStringLiteral("dias"), dias}, {QStringLiteral("wmin"), wmin}, {QStringLiteral("wspan"), wspan}};
  // Table ids are 1000000 + (d*10 + l-101)*2 + k, which is unique for every day, line and k. For
  // example, d=3, l=104, k=2 gives 1000068. Past tables are 'C' and today's are 'A'.
  su.exec(R"(
    INSERT INTO kavro_pcp.tabela_pcp
           (id_tabela_pcp, id_linha_producao, descricao, data_programacao, operacao, origem, id_familia, prioridade,
            situacao)
    SELECT 1000000 + (d * 10 + (l - 101)) * 2 + k, l, 'TABELA ' || l || '/' || d || '/' || k, current_date - d,
           CASE WHEN l = 105 THEN 'R' ELSE 'N' END, 'P', 1 + (d + k) % 5, k, CASE WHEN d > 0 THEN 'C' ELSE 'A' END
      FROM generate_series(0, CAST(:dias AS int) - 1) d, generate_series(101, 110) l, generate_series(1, 2) k
     WHERE NOT (l = 101 AND d = 0))", p);
  // Every history table opens at 06:00. Past ones also close at 14:00 and get an 'F' row from
  // 14:00, while today's ones stay open.
  su.exec(R"(
    INSERT INTO kavro_pcp.historico_horas_tabela_pcp (id_tabela_pcp, situacao, data_inicio, data_fim, usuario)
    SELECT t.id_tabela_pcp, 'A', t.data_programacao + interval '6 hours',
           CASE WHEN t.data_programacao < current_date THEN t.data_programacao + interval '14 hours' END, 'supervisor'
      FROM kavro_pcp.tabela_pcp t WHERE t.id_tabela_pcp >= 1000000
    UNION ALL
    SELECT t.id_tabela_pcp, 'F', t.data_programacao + interval '14 hours', NULL, 'supervisor'
      FROM kavro_pcp.tabela_pcp t WHERE t.id_tabela_pcp >= 1000000 AND t.data_programacao < current_date)");
  // Each table gets 3 orders, plus a fourth when its id is odd. Order ids are table*10 + j, so
  // table 1000068 gets 10000681 to 10000683. Past orders are 'A' and today's are 'P'.
  su.exec(R"(
    INSERT INTO kavro_pcp.ordem_producao
           (id_ordem_producao, id_tabela_pcp, codigo_empresa, id_procedencia, sequencial_produto, id_parametro_lote,
            data, data_abate, quantidade, codigo_unidade_medida, situacao, placa)
    SELECT t.id_tabela_pcp * 10 + j, t.id_tabela_pcp, 1, 1 + (t.id_tabela_pcp + j) % 3,
           1 + (t.id_tabela_pcp * 10 + j) % 17, 1 + j % 2, t.data_programacao, t.data_programacao - interval '1 day',
           400 + 50 * j, CASE WHEN j = 4 THEN 'UN' ELSE 'KG' END,
           CASE WHEN t.data_programacao < current_date THEN 'A' ELSE 'P' END, 'ABC' || (1000 + j)
      FROM kavro_pcp.tabela_pcp t, generate_series(1, 3 + CAST(t.id_tabela_pcp % 2 AS int)) j
     WHERE t.id_tabela_pcp >= 1000000)");
  // Adds one item per history order. Only order ids divisible by 5 carry a sales order.
  su.exec(R"(
    INSERT INTO kavro_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, quantidade, id_ordem_venda)
    SELECT id_ordem_producao, id_tabela_pcp, sequencial_produto, quantidade,
           CASE WHEN id_ordem_producao % 5 = 0 THEN id_ordem_producao END
      FROM kavro_pcp.ordem_producao WHERE id_tabela_pcp >= 1000000)");
  diz(QStringLiteral("  tables and orders loaded (%1 s)").arg(segundosDesde(t0), 0, 'f', 1));
  // Each order gets wmin + (id*7919) % wspan weighings, which is 20 to 40 in the small database
  // and 60 to 139 in the large one. Because g stays below 1000, the ids order*1000+g never
  // collide. Every tenth weighing alternates between place 102 (g=10) and place 101 (g=20).
  su.exec(R"(
    INSERT INTO kavro_pec.pesagem_desossa
           (id_pesagem_desossa, id_ordem_producao, numero, peso, sequencial_produto, id_parametro_lote,
            id_local_producao, forma_entrada, data_movimento, nome_terminal, usuario)
    SELECT o.id_ordem_producao * 1000 + g, o.id_ordem_producao, g, round(CAST(5 + random() * 35 AS numeric), 3),
           o.sequencial_produto, o.id_parametro_lote, CASE WHEN g % 10 = 0 THEN 101 + (g / 10) % 2 END, 'B',
           o.data + interval '6 hours' + g * interval '20 seconds', 'BALANCA-0' || (1 + o.id_ordem_producao % 4),
           'operador'
      FROM kavro_pcp.ordem_producao o,
           generate_series(1, CAST(:wmin AS int) + CAST((o.id_ordem_producao * 7919) % CAST(:wspan AS int) AS int)) g
     WHERE o.id_tabela_pcp >= 1000000)", p);
  diz(QStringLiteral("  weighings loaded (%1 s)").arg(segundosDesde(t0), 0, 'f', 1));
  // Replays the saved CREATE INDEX statements, so the indexes are built once over the full table.
  for (const QString& def : recria) su.exec(def);
  // Restores the normal replication role for the rest of this session.
  su.exec(QStringLiteral("RESET session_replication_role"));
  diz(QStringLiteral("  indexes rebuilt (%1 s)").arg(segundosDesde(t0), 0, 'f', 1));
  // An old database has been vacuumed and analysed by autovacuum long ago.
  su.exec(QStringLiteral("VACUUM (ANALYZE) kavro_pec.pesagem_desossa, kavro_pcp.ordem_producao, kavro_pcp.tabela_pcp,"
                         " kavro_pcp.item_tabela_pcp, kavro_pcp.historico_horas_tabela_pcp"));
  // A database-wide ANALYZE, so the tables not vacuumed above also have planner statistics.
  su.exec(QStringLiteral("ANALYZE"));
  diz(QStringLiteral("  vacuumed and analysed (%1 s)").arg(segundosDesde(t0), 0, 'f', 1));
}

// Holds the results for one database. The counts describe its size, the vectors hold one entry per
// recorded search, and resposta is what main compares between the two databases.
struct Medida {
  QString banco;
  qint64 pesagens = 0, ordens = 0, tabelas = 0;
  std::vector<double> busca, instrucao;  // ms
  QStringList resposta;                  // order id and realised quantity, per row
  QStringList explain;
};

// Works on a sorted copy. With an even count it averages the two middle values, so {4,1,3,2} gives
// 2.5. An empty vector gives 0.
double mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Nearest-rank percentile: the index is ceil(0.95·n)-1, so 200 searches give index 189. std::min
// keeps the index inside the vector.
double p95(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  if (v.empty()) return 0;
  const size_t i = static_cast<size_t>(std::ceil(0.95 * static_cast<double>(v.size()))) - 1;
  return v[std::min(i, v.size() - 1)];
}

// One station connected to one of the databases, its list on the measured line.
struct Estacao {
  // Filled by busca, concluiResposta and explica, then copied out by mede.
  Medida m;
  std::unique_ptr<db::Connection> conn;
  // Wraps conn's handle rather than opening its own connection, so the list runs on the operador
  // session.
  std::unique_ptr<TDatabase> db;
  std::unique_ptr<PesagemDesossaLista> l;
  std::unique_ptr<TQuery> q;

  // Counts rows as the superuser in an inner scope, so that connection is closed before the
  // station connects.
  Estacao(const Cluster& c, const QString& banco) {
    m.banco = banco;
    {
      auto su = c.superusuario(banco);
      m.pesagens = su->exec(QStringLiteral("SELECT count(*) FROM kavro_pec.pesagem_desossa")).value(0, 0).toLongLong();
      m.ordens = su->exec(QStringLiteral("SELECT count(*) FROM kavro_pcp.ordem_producao")).value(0, 0).toLongLong();
      m.tabelas = su->exec(QStringLiteral("SELECT count(*) FROM kavro_pcp.tabela_pcp")).value(0, 0).toLongLong();
    }
    conn = c.operador(banco);
    db = std::make_unique<TDatabase>(QStringLiteral("Data_Base"));
    db->attachHandle(conn->handle());
    l = std::make_unique<PesagemDesossaLista>(*db);
    // Abort from FormShow is swallowed. The lookup of the measured line below then decides whether
    // the station is usable.
    try {
      l->FormShow();
    } catch (const Abort&) {
    }
    if (!l->Q_Linha.locate(QStringLiteral("ID_LINHA_PRODUCAO"), kLinhaMedida))
      throw Error(QStringLiteral("the measured line is not offered to operador in ") + banco);
    l->escolheLinha(l->Q_Linha.recNo());
    q = std::make_unique<TQuery>(*db);
    // Runs the list's SQL on its own query object, with the parameters left on Q_PesagemDesossa
    // after escolheLinha, so the "stmt" timing runs the same statement with the same values.
    q->SQL = sql::pesagemDesossa();
    q->params() = l->Q_PesagemDesossa.params();
  }
  // q and l were built on *db, so they are released before the detach. conn is destroyed after db,
  // so the handle still exists when detach runs.
  ~Estacao() {
    q.reset();
    l.reset();
    if (db) db->detach();
  }

  // Times the whole search and the bare statement one after the other. With registra false
  // (warm-up) nothing is stored.
  void busca(bool registra) {
    using clock = std::chrono::steady_clock;
    auto t0 = clock::now();
    l->B_LocalizaClick();
    const double busca = segundosDesde(t0) * 1000;
    t0 = clock::now();
    q->open();
    const double instrucao = segundosDesde(t0) * 1000;
    if (registra) {
      m.busca.push_back(busca);
      m.instrucao.push_back(instrucao);
    }
  }

  // Reads the list's result as left by the last search. Each row becomes "order=realised with 3
  // decimals table-situation/order-situation".
  void concluiResposta() {
    const db::Result& r = l->Q_PesagemDesossa.result();
    for (int i = 0; i < r.rowCount(); ++i)
      m.resposta << QStringLiteral("%1=%2 %3/%4")
                        .arg(r.value(i, QStringLiteral("ID_ORDEM_PRODUCAO")).toString())
                        .arg(r.value(i, QStringLiteral("PESADAS")).toDouble(), 0, 'f', 3)
                        .arg(r.value(i, QStringLiteral("SITUACAO_TABELA_PCP")).toString(),
                             r.value(i, QStringLiteral("SITUACAO_OP")).toString());
  }

  // EXPLAIN ANALYZE executes the statement once more, with the list's parameters. Each row of the
  // result is one line of the plan.
  void explica() {
    const db::Result e = db->exec(QStringLiteral("EXPLAIN (ANALYZE, BUFFERS) ") + sql::pesagemDesossa().join(u'\n'),
                                  l->Q_PesagemDesossa.params());
    for (int i = 0; i < e.rowCount(); ++i) m.explain << e.value(i, 0).toString();
  }
};

// The two databases are searched in turn, so that whatever else the machine
// is doing weighs on both alike and the ratio stays meaningful.
std::pair<Medida, Medida> mede(const Cluster& c, int aquecimento, int buscas) {
  // Both stations are set up before any timing. Warm-up searches run on both, alternating, just
  // like the recorded ones.
  Estacao pequena(c, kBancoPequeno), grande(c, kBancoGrande);
  for (int i = 0; i < aquecimento; ++i) {
    pequena.busca(false);
    grande.busca(false);
  }
  for (int i = 0; i < buscas; ++i) {
    pequena.busca(true);
    grande.busca(true);
  }
  pequena.concluiResposta();
  grande.concluiResposta();
  // Only the large database is explained, and its plan is printed at the end of the report.
  grande.explica();
  return {pequena.m, grande.m};
}

// Stops the server through scripts/db before deleting its files.
void removeCluster(const QString& dir) {
  scriptDb(dir, kBancoPequeno, {QStringLiteral("stop")});
  const QFileInfo data(dir + QStringLiteral("/data"));
  // When data is a symlink, the target's parent directory is deleted only if its name starts with
  // kavro-pg-. The link itself is then removed.
  if (data.isSymLink()) {
    // scripts/db put data and socket under /tmp/kavro-pg-<hash> (long path)
    const QString alvo = QFileInfo(data.symLinkTarget()).absolutePath();
    if (QFileInfo(alvo).fileName().startsWith(QStringLiteral("kavro-pg-"))) QDir(alvo).removeRecursively();
    QFile::remove(data.filePath());
  } else {
    QDir(data.filePath()).removeRecursively();
  }
  QDir(dir + QStringLiteral("/run")).removeRecursively();
  QFile::remove(dir + QStringLiteral("/kavro.ini"));
  QFile::remove(dir + QStringLiteral("/postgres.log"));
  // rmdir only succeeds on an empty directory, so any file not named above keeps DIR in place.
  QDir().rmdir(dir);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QString dir = QStringLiteral("/tmp/kavro-bench-lista");
  // Defaults: 200 recorded searches per database and 730 days of history.
  int buscas = 200, dias = 730;
  bool manter = false;
  const QStringList args = app.arguments().mid(1);
  for (int i = 0; i < args.size(); ++i) {
    // A non-numeric value gives 0 through toInt. An option given last without its value falls
    // through to the usage message. Each bare argument replaces DIR.
    if (args[i] == QStringLiteral("--buscas") && i + 1 < args.size()) buscas = args[++i].toInt();
    else if (args[i] == QStringLiteral("--dias") && i + 1 < args.size()) dias = args[++i].toInt();
    else if (args[i] == QStringLiteral("--manter")) manter = true;
    else if (!args[i].startsWith(u'-')) dir = args[i];
    else {
      diz(QStringLiteral("usage: kavro_bench_lista [DIR] [--buscas N] [--dias N] [--manter]"));
      return 2;
    }
  }
  // Made absolute so that the prefix and suffix checks below compare full paths.
  dir = QFileInfo(dir).absoluteFilePath();
  // The demo station's and the tests' clusters are never ours to reset.
  const QString repo = QFileInfo(QStringLiteral(KAVRO_SOURCE_DIR)).absoluteFilePath();
  // Refuses DIR under the source tree's .cluster or ending in /test-cluster, before anything is
  // reset.
  if (dir.startsWith(repo + QStringLiteral("/.cluster")) || dir.endsWith(QStringLiteral("/test-cluster"))) {
    diz(QStringLiteral("refusing to reset ") + dir + QStringLiteral(": choose a folder of the benchmark's own"));
    return 2;
  }

  int rc = 0;
  try {
    const auto t0 = std::chrono::steady_clock::now();
    diz(QStringLiteral("creating the cluster in ") + dir);
    // reset is run with the small database's name, so that database exists for carregaComum.
    if (scriptDb(dir, kBancoPequeno, {QStringLiteral("reset")}) != 0) throw Error(QStringLiteral("scripts/db reset failed"));
    Cluster c;
    c.dir = dir;
    c.settings = InstallationSettings::load(dir + QStringLiteral("/kavro.ini"));
    // The host is read straight from the ini key database/host.
    c.host = QSettings(dir + QStringLiteral("/kavro.ini"), QSettings::IniFormat).value(QStringLiteral("database/host")).toString();
    {
      auto su = c.superusuario(kBancoPequeno);
      carregaComum(*su);
    }
    {
      auto su = c.superusuario(QStringLiteral("postgres"));
      // The template database must have no other sessions, so this connects to postgres, after the
      // small database's connection has closed at the end of the scope above.
      su->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(kBancoGrande, kBancoPequeno));
    }
    diz(QStringLiteral("loading the small database"));
    // The small database gets 2 days with 20 to 40 weighings per order. The large one gets dias
    // days with 60 to 139.
    carregaHistorico(*c.superusuario(kBancoPequeno), 2, 20, 21);
    diz(QStringLiteral("loading the large database (%1 days)").arg(dias));
    carregaHistorico(*c.superusuario(kBancoGrande), dias, 60, 80);
    // Setup time covers the reset, both loads, indexing and VACUUM. It is printed in the header.
    const double carga = segundosDesde(t0);

    diz(QStringLiteral("measuring"));
    // 20 warm-up searches, matching the "after 20 warm-up" text in the header below.
    const auto [pequena, grande] = mede(c, 20, buscas);
    QString versao;
    {
      auto su = c.superusuario(kBancoGrande);
      versao = su->exec(QStringLiteral("SHOW server_version")).value(0, 0).toString();
    }

    QTextStream out(stdout);
    out << "production entry list search, line " << kLinhaMedida << ", " << QDate::currentDate().toString(Qt::ISODate)
        << "; " << buscas << " searches of each database, taken in turn after 20 warm-up; PostgreSQL " << versao << "; nproc "
        << QThread::idealThreadCount() << "; load and setup " << QString::number(carga, 'f', 0) << " s\n\n";
    // A negative field width left-aligns the text. The widths match the row lambda below.
    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9\n")
               .arg(QStringLiteral("database"), -10)
               .arg(QStringLiteral("weighings"), 10)
               .arg(QStringLiteral("orders"), 8)
               .arg(QStringLiteral("tables"), 7)
               .arg(QStringLiteral("rows"), 5)
               .arg(QStringLiteral("search med"), 11)
               .arg(QStringLiteral("search p95"), 11)
               .arg(QStringLiteral("stmt med"), 9)
               .arg(QStringLiteral("stmt p95"), 9);
    auto linha = [&](const QString& nome, const Medida& m) {
      out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9\n")
                 .arg(nome, -10)
                 .arg(m.pesagens, 10)
                 .arg(m.ordens, 8)
                 .arg(m.tabelas, 7)
                 .arg(m.resposta.size(), 5)
                 .arg(QString::number(mediana(m.busca), 'f', 2) + QStringLiteral(" ms"), 11)
                 .arg(QString::number(p95(m.busca), 'f', 2) + QStringLiteral(" ms"), 11)
                 .arg(QString::number(mediana(m.instrucao), 'f', 2) + QStringLiteral(" ms"), 9)
                 .arg(QString::number(p95(m.instrucao), 'f', 2) + QStringLiteral(" ms"), 9);
    };
    linha(QStringLiteral("small"), pequena);
    linha(QStringLiteral("large"), grande);
    // A zero denominator prints 0.00 instead of dividing.
    auto razao = [](double a, double b) { return QString::number(b > 0 ? a / b : 0, 'f', 2); };
    out << QStringLiteral("%1 %2 %3 %4 %5\n")
               .arg(QStringLiteral("large/small"), -44)
               .arg(razao(mediana(grande.busca), mediana(pequena.busca)), 11)
               .arg(razao(p95(grande.busca), p95(pequena.busca)), 11)
               .arg(razao(mediana(grande.instrucao), mediana(pequena.instrucao)), 9)
               .arg(razao(p95(grande.instrucao), p95(pequena.instrucao)), 9);
    out << "\nsearch = PesagemDesossaLista::B_LocalizaClick (server date check, company parameters, the list,"
           " the station's scale);\nstmt = the list statement alone through TQuery with the same parameters.\n";
    // The answers are compared row by row as text. A difference turns the exit code into 1, and
    // the small database's answer is printed too.
    const bool igual = pequena.resposta == grande.resposta;
    out << "\nanswer " << (igual ? "identical" : "DIFFERENT") << " in both databases: " << grande.resposta.join(QStringLiteral(", "))
        << "\n";
    if (!igual) {
      out << "small: " << pequena.resposta.join(QStringLiteral(", ")) << "\n";
      rc = 1;
    }
    out << "\nEXPLAIN (ANALYZE, BUFFERS) of the list statement on the large database:\n";
    for (const QString& s : grande.explain) out << "  " << s << "\n";
    out.flush();
  } catch (const std::exception& e) {
    diz(QStringLiteral("error: ") + QString::fromUtf8(e.what()));
    rc = 1;
  }
  // With --manter the cluster is left running, and the command that stops it is printed.
  if (manter) {
    diz(QStringLiteral("cluster kept in ") + dir + QStringLiteral(" (scripts/db --dir ") + dir + QStringLiteral(" stop)"));
  } else {
    removeCluster(dir);
  }
  return rc;
}
