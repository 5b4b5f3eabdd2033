// What one weighing costs the line: from the stable weight the scale sends
// to the committed transaction, measured on the local server, with the
// number of round trips the confirmation pays and its time as a multiple of
// one "SELECT 1" round trip on the same connection (a plant network pays
// every round trip again). Then many stations confirming on one order at
// once: weighings per second and the slowest confirmations. Then the labels
// of a weighing, and how long the screen's thread stalls while weighings
// are confirmed with a label printer that never answers (--impressora-muda
// weighings, default 8: each of its labels takes the printer's 3 s to fail).
//
//   kavro_bench_confirmacao [DIR] [--pesagens N] [--estacoes N] [--impressora-muda N] [--historico N]
//                           [--so-estacao] [--perfil] [--manter]
//
// --so-estacao runs the one station alone (the figure a change to the
// confirmation is judged by, in a minute instead of several). --perfil has
// the server write every statement of the stations with its time, and the
// plans of the statements inside the routines (auto_explain, nested), to
// DIR/postgres.log, and count the routines' calls and time
// (pg_stat_user_functions), printed at the end of the one station's part;
// the figures it gives are slower than without it.
//
// DIR (default /tmp/kavro-bench-confirmacao) receives a private cluster made
// with scripts/db; it is stopped and removed at the end unless --manter is
// given. Stations connect as the demo user operador with the application
// role enabled, as the station does.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QProcess>
#include <QSettings>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <vector>

#include "BenchComum.h"
#include "database/Connection.h"
#include "database/Errors.h"
#include "database/U_Datamodule_Library.h"
#include "desossa/PesagemDesossaDetalhe.h"
#include "desossa/PesagemDesossaLista.h"
#include "forms/Dialogs.h"
#include "labels/FilaImpressao.h"
#include "labels/Impressora.h"
#include "labels/saida/ImpressoraEstacao.h"

using namespace kavro;
using namespace kavro::bench;

namespace {

constexpr int kLinha = 9301;
constexpr int kOrdem = 930101;
constexpr int kOrdemLonga = 930102;  // --historico weighings before the first one measured
constexpr int kOrdemNova = 930103;
const QString kBanco = QStringLiteral("kavro_bench_confirmacao");




// Messages are answered with their default button and counted.
class DialogosMudos : public DialogService {
 public:
  int message(const MessageRequest& r) override {
    std::lock_guard l(m_);
    ++mensagens;
    ultima = r.text;
    if (r.text.contains(QStringLiteral("não impressa"))) ++falhasEtiqueta;
    return r.defaultButton;
  }
  std::mutex m_;
  int mensagens = 0;
  int falhasEtiqueta = 0;
  QString ultima;
};

// The scale arrives through chegadaBalanca; no port is opened.
class SemPortas : public PortasSessao {
 public:
  void criaListaDeBalancas(double, const QString&) override {}
  void conectaBalanca(TParametrizacaoPeriferico&, int, const QVariant&) override {}
  void desanexaFramer() override {}
  void defineDelimitadoresFramer(int, int) override {}
  void fechaBalanca() override {}
  bool abreLeitor(const TParametrizacaoPeriferico&) override { return false; }
  void fechaLeitor() override {}
  bool leitorConectado() const override { return false; }
  void descartaNulosLeitor(bool) override {}
  void limpaBufferLeitor() override {}
  void configuraLeitor(const TParametrizacaoPeriferico&) override {}
  void enviaComandoBalanca(const QByteArray&) override {}
  void liberaTudo() override {}
};

// A network label printer that is off: it listens on loopback, its queue is
// full and it never accepts, so a connection is never completed.
class ImpressoraMuda {
 public:
  ImpressoraMuda() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 0) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) != 0)
      return;
    porta_ = ntohs(a.sin_port);
    for (int i = 0; i < 2; ++i) {
      const int c = ::socket(AF_INET, SOCK_STREAM, 0);
      ::fcntl(c, F_SETFL, O_NONBLOCK);
      ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
      enchimento_.push_back(c);
    }
    QThread::msleep(100);
  }
  ~ImpressoraMuda() {
    for (int c : enchimento_) ::close(c);
    if (fd_ >= 0) ::close(fd_);
  }
  bool pronta() const { return porta_ != 0; }
  QString url() const { return QStringLiteral("tcp://127.0.0.1:%1").arg(porta_); }

 private:
  int fd_ = -1;
  quint16 porta_ = 0;
  std::vector<int> enchimento_;
};

struct Cluster {
  QString host;
  InstallationSettings settings;
  std::unique_ptr<db::Connection> superusuario() const {
    db::ConnectOptions o;
    o.conninfo = QStringLiteral("host='%1' dbname=%2 user=postgres").arg(host, kBanco);
    o.applicationName = QStringLiteral("kavro-bench-confirmacao");
    return db::Connection::open(o);
  }
  std::unique_ptr<db::Connection> operador() const {
    db::ConnectOptions o;
    o.conninfo = QStringLiteral("host='%1' dbname=%2").arg(host, kBanco);
    o.user = QStringLiteral("operador");
    o.password = settings.password;
    o.applicationName = QStringLiteral("kavro-bench-confirmacao");
    auto conn = db::Connection::open(o);
    executaPassosAposConectar(*conn, settings.rolePassword, 1);
    return conn;
  }
};


// A line weighing by scale with automatic confirmation, one running order,
// and this machine as its station with a configurable scale layout.
void carrega(db::Connection& su) {
  su.exec("INSERT INTO kavro_pcp.procedencia (id_procedencia, descricao) VALUES (9301, 'FAZENDA BENCH')");
  su.exec("INSERT INTO kavro_ven.produto (sequencial_produto, codigo_produto, descricao, peso_bruto, forma_movimentacao)"
          " VALUES (9301, '89301', 'CONTRAFILE BENCH', 5, 'S')");
  su.exec("UPDATE kavro_pcp.parametros SET limite_peso_minimo = 50, limite_peso_maximo = 50 WHERE codigo_empresa = 1");
  su.exec("INSERT INTO kavro_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo,"
          " forma_entrada_padrao) VALUES (:l, 1, 'AAA LINHA BENCH', 'D', 'B')",
          {{"l", kLinha}});
  su.exec("INSERT INTO kavro_pcp.usuario_linha_producao (id_linha_producao, usuario) VALUES (:l, 'operador')", {{"l", kLinha}});
  su.exec("INSERT INTO kavro_pcp.tabela_pcp (id_tabela_pcp, id_linha_producao, descricao, data_programacao, prioridade)"
          " VALUES (93010, :l, 'TABELA BENCH', current_date, 1)",
          {{"l", kLinha}});
  su.exec("INSERT INTO kavro_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, codigo_empresa, id_procedencia,"
          " sequencial_produto, data, quantidade, codigo_unidade_medida) VALUES (:o, 93010, 1, 9301, 9301, current_date,"
          " 100000, 'KG')",
          {{"o", kOrdem}});
  // two more orders of the same table: one that will carry a long history,
  // one that starts empty
  for (int o : {kOrdemLonga, kOrdemNova})
    su.exec("INSERT INTO kavro_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, codigo_empresa, id_procedencia,"
            " sequencial_produto, data, quantidade, codigo_unidade_medida) VALUES (:o, 93010, 1, 9301, 9301, current_date,"
            " 100000, 'KG')",
            {{"o", o}});
  su.exec("CALL kavro_pcp.pkg_historico_horas_tabela_pcp__inicia(93010)");
  su.exec("DELETE FROM kavro_rh.funcionario WHERE upper(btrim(username)) = 'OPERADOR'");
  su.exec("INSERT INTO kavro_rh.funcionario (id_funcionario, nome, username, permite_pesagem_desossa_manual,"
          " pesagem_desossa_manual, permitir_pesagem_desossa_aut, pesagem_desossa_leitor)"
          " VALUES (9301, 'OPERADOR BENCH', 'operador', 1, 1, 1, 0)");
  const QString estacao = NomeEstacao().toUpper();
  su.exec("DELETE FROM kavro_pcp.parametro_balanca WHERE upper(estacao) = :e", {{"e", estacao}});
  su.exec("INSERT INTO kavro_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, tipo_leitor,"
          " terminal_sem_porta_serial) VALUES (9301, 1, :e, 'L', 0)",
          {{"e", estacao}});
  su.exec("INSERT INTO kavro_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca,"
          " descricao_balanca, rotina, padrao, comunicacao, porta, posicoes_peso, tamanho_string, posicoes_estab,"
          " caracter_estab, numero_decimais, utiliza_estabilizacao_balanca)"
          " VALUES (93011, 9301, 'BALANCA BENCH', 'G', 1, 'S', 'COM9', 2, 7, 1, 'E', 3, 1)");
}

// One station: its own connection, list and session, weighing by scale.
class Estacao {
 public:
  Estacao(const Cluster& c, const QString& nome, int ordem = kOrdem) : conexao_(c.operador()), base_(nome) {
    base_.setSettings(c.settings);  // the labels' own connection
    base_.attachHandle(conexao_->handle());
    lista_ = std::make_unique<PesagemDesossaLista>(base_);
    try {
      lista_->FormShow();
    } catch (const Abort&) {
    }
    if (!lista_->Q_Linha.locate(QStringLiteral("ID_LINHA_PRODUCAO"), kLinha)) throw Error(QStringLiteral("linha"));
    lista_->escolheLinha(lista_->Q_Linha.recNo());
    if (!lista_->Q_PesagemDesossa.locate(QStringLiteral("ID_ORDEM_PRODUCAO"), ordem)) throw Error(QStringLiteral("ordem"));
    sessao_ = std::make_unique<PesagemDesossaDetalhe>(base_, *lista_, &portas_);
    sessao_->FormCreate();
    sessao_->FormShow();
    sessao_->digita(QStringLiteral("Edit3"), QStringLiteral("89301"));
    sessao_->saiu(QStringLiteral("Edit3"));
    if (!sessao_->Pesando()) throw Error(QStringLiteral("a pesagem não abriu"));
  }
  ~Estacao() { sessao_->FormDestroy(); }
  // One unit: put on the scale (stable), confirmed and committed, taken off.
  // Returns the milliseconds of the stable message and the round trips it
  // cost; false when nothing was recorded.
  bool pesa(double liquido, double& ms, quint64& idas) {
    const quint64 antes = base_.connection().roundTrips();
    const auto t0 = Relogio::now();
    const double bruto = liquido + 3.3;
    sessao_->chegadaBalanca(QStringLiteral("E%1").arg(qRound64(bruto * 1000), 7, 10, QChar(u'0')),
                            devices::LeituraBalanca::Origem::Serial);
    ms = msDesde(t0);
    idas = base_.connection().roundTrips() - antes;
    const bool gravou = !sessao_->ultimasGravadas.empty() && !sessao_->v_erro;
    sessao_->ultimasGravadas.clear();
    sessao_->chegadaBalanca(QStringLiteral("I0000000"), devices::LeituraBalanca::Origem::Serial);
    return gravou;
  }
  // The same unit as two scale events, as the scale sends them: the stable
  // weight (confirmed and recorded), later the empty scale.
  bool poe(double liquido, double& ms) {
    const auto t0 = Relogio::now();
    sessao_->chegadaBalanca(QStringLiteral("E%1").arg(qRound64((liquido + 3.3) * 1000), 7, 10, QChar(u'0')),
                            devices::LeituraBalanca::Origem::Serial);
    ms = msDesde(t0);
    const bool gravou = !sessao_->ultimasGravadas.empty() && !sessao_->v_erro;
    sessao_->ultimasGravadas.clear();
    return gravou;
  }
  void tira() { sessao_->chegadaBalanca(QStringLiteral("I0000000"), devices::LeituraBalanca::Origem::Serial); }
  PesagemDesossaDetalhe& sessao() { return *sessao_; }
  db::Connection& conexao() { return *conexao_; }
  double select1() {
    const auto t0 = Relogio::now();
    conexao_->exec(QStringLiteral("SELECT 1"));
    return msDesde(t0);
  }

 private:
  std::unique_ptr<db::Connection> conexao_;
  TDatabase base_;
  SemPortas portas_;
  std::unique_ptr<PesagemDesossaLista> lista_;
  std::unique_ptr<PesagemDesossaDetalhe> sessao_;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  QString dir = QStringLiteral("/tmp/kavro-bench-confirmacao");
  int pesagens = 300, estacoes = 16, mortas = 8, historico = 10000;
  bool manter = false, soEstacao = false, perfil = false;
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--pesagens") && i + 1 < args.size())
      pesagens = args[++i].toInt();
    else if (args[i] == QLatin1String("--estacoes") && i + 1 < args.size())
      estacoes = args[++i].toInt();
    else if (args[i] == QLatin1String("--impressora-muda") && i + 1 < args.size())
      mortas = std::max(1, args[++i].toInt());
    else if (args[i] == QLatin1String("--historico") && i + 1 < args.size())
      historico = std::max(0, args[++i].toInt());
    else if (args[i] == QLatin1String("--manter"))
      manter = true;
    else if (args[i] == QLatin1String("--so-estacao"))
      soEstacao = true;
    else if (args[i] == QLatin1String("--perfil"))
      perfil = true;
    else
      dir = args[i];
  }
  if (dir.contains(QLatin1String("/.cluster")) || dir.endsWith(QLatin1String("test-cluster"))) {
    diz(QStringLiteral("refusing to use %1").arg(dir));
    return 2;
  }
  DialogosMudos dialogos;
  setDialogService(&dialogos);
  diz(QStringLiteral("cluster in %1 ...").arg(dir));
  if (scriptDb(dir, kBanco, {QStringLiteral("reset")}) != 0) return 1;
  Cluster c;
  c.settings = InstallationSettings::load(dir + QStringLiteral("/kavro.ini"));
  c.host = QSettings(dir + QStringLiteral("/kavro.ini"), QSettings::IniFormat).value(QStringLiteral("database/host")).toString();
  int rc = 0;
  try {
    {
      auto su = c.superusuario();
      carrega(*su);
      if (perfil) {
        // read by the sessions the stations open from now on
        for (const char* ajuste :
             {"log_min_duration_statement = 0", "track_functions = 'pl'", "session_preload_libraries = 'auto_explain'",
              "auto_explain.log_min_duration = 0", "auto_explain.log_nested_statements = on",
              "auto_explain.log_analyze = on", "auto_explain.log_timing = on"})
          su->exec(QStringLiteral("ALTER DATABASE %1 SET %2").arg(kBanco, QLatin1String(ajuste)));
        su->exec("SELECT pg_stat_reset()");
      }
    }
    // ---- one station
    {
      Estacao e(c, QStringLiteral("Data_Base"));
      std::vector<double> tempos, selects;
      std::vector<quint64> idas;
      for (int i = 0; i < 20; ++i) {  // warm-up
        double ms;
        quint64 n;
        e.pesa(5.0 + (i % 7) * 0.1, ms, n);
        e.select1();
      }
      for (int i = 0; i < pesagens; ++i) {
        double ms;
        quint64 n;
        if (!e.pesa(5.0 + (i % 7) * 0.1, ms, n)) throw Error(QStringLiteral("nada gravado: ") + dialogos.ultima);
        tempos.push_back(ms);
        idas.push_back(n);
        selects.push_back(e.select1());
      }
      const double mediana = percentil(tempos, 0.5), umaIda = percentil(selects, 0.5);
      std::sort(idas.begin(), idas.end());
      std::printf("one station, %d weighings (stable weight to committed transaction)\n", pesagens);
      std::printf("  confirmation: median %.2f ms, p95 %.2f ms, p99 %.2f ms\n", mediana, percentil(tempos, 0.95),
                  percentil(tempos, 0.99));
      std::printf("  round trips per weighing: %llu (min %llu, max %llu)\n",
                  static_cast<unsigned long long>(idas[idas.size() / 2]), static_cast<unsigned long long>(idas.front()),
                  static_cast<unsigned long long>(idas.back()));
      std::printf("  SELECT 1 round trip: median %.3f ms; a confirmation = %.1f round trips of SELECT 1\n", umaIda,
                  mediana / umaIda);
      if (perfil) {
        // the session's prepared statements: how often each was planned
        const db::Result p = e.conexao().exec(
            "SELECT generic_plans, custom_plans, regexp_replace(left(statement, 70), '\\s+', ' ', 'g')"
            "  FROM pg_prepared_statements ORDER BY custom_plans DESC, generic_plans DESC");
        std::printf("  prepared statements of the station's session: generic plans, custom plans, statement\n");
        for (int i = 0; i < p.rowCount(); ++i)
          std::printf("    %6s %6s  %s\n", qPrintable(p.value(i, 0).toString()), qPrintable(p.value(i, 1).toString()),
                      qPrintable(p.value(i, 2).toString()));
      }
    }
    if (perfil) {
      // the station's session has ended and reported its routines' figures
      {
        auto su = c.superusuario();
        QThread::msleep(300);
        const db::Result f = su->exec(
            "SELECT schemaname || '.' || funcname, calls, round(total_time::numeric, 1), round(self_time::numeric, 1)"
            "  FROM pg_stat_user_functions ORDER BY total_time DESC LIMIT 25");
        std::printf("  routines (pg_stat_user_functions, every weighing incl. warm-up): name, calls, total ms, self ms\n");
        for (int i = 0; i < f.rowCount(); ++i)
          std::printf("    %-70s %8s %10s %10s\n", qPrintable(f.value(i, 0).toString()), qPrintable(f.value(i, 1).toString()),
                      qPrintable(f.value(i, 2).toString()), qPrintable(f.value(i, 3).toString()));
      }
    }
    if (!soEstacao) {
      // ---- an order's history: the same station's weighing on an order that
      // already has --historico weighings and on a new one, alternately, so
      // that the machine's load falls on both alike
      {
        {
          auto su = c.superusuario();
          su->exec("INSERT INTO kavro_pec.pesagem_desossa (id_ordem_producao, numero, peso, sequencial_produto, forma_entrada,"
                   " data_movimento, nome_terminal, usuario, tara_carretilha)"
                   " SELECT :o, n, 5 + (n % 7) * 0.1, 9301, 'B', localtimestamp(0) - (:h - n) * interval '20 second',"
                   " 'BENCH', 'operador', 3.3 FROM generate_series(1, :h) n",
                   {{"o", kOrdemLonga}, {"h", historico}});
          su->exec("ANALYZE kavro_pec.pesagem_desossa");
        }
        Estacao longa(c, QStringLiteral("Longa"), kOrdemLonga);
        Estacao nova(c, QStringLiteral("Nova"), kOrdemNova);
        std::vector<double> tLonga, tNova;
        for (int i = 0; i < pesagens + 20; ++i) {
          double ms;
          quint64 n;
          for (Estacao* e : {&longa, &nova}) {
            if (!e->pesa(5.0 + (i % 7) * 0.1, ms, n)) throw Error(QStringLiteral("nada gravado: ") + dialogos.ultima);
            if (i >= 20) (e == &longa ? tLonga : tNova).push_back(ms);
          }
        }
        const double mLonga = percentil(tLonga, 0.5), mNova = percentil(tNova, 0.5);
        std::printf("an order's history, %d weighings on each order, alternately\n", pesagens);
        std::printf("  order with %d weighings before: median %.2f ms, p95 %.2f ms\n", historico, mLonga,
                    percentil(tLonga, 0.95));
        std::printf("  new order:                        median %.2f ms, p95 %.2f ms\n", mNova, percentil(tNova, 0.95));
        std::printf("  ratio of medians: %.2fx\n", mLonga / mNova);
      }
      // ---- many stations on the same order
      {
        const int porEstacao = std::max(10, pesagens / 4);
        std::vector<std::vector<double>> tempos(estacoes);
        std::vector<QString> erros(estacoes);
        std::atomic<int> prontas{0};
        std::atomic<bool> larga{false};
        std::vector<QThread*> threads;
        for (int k = 0; k < estacoes; ++k)
          threads.push_back(QThread::create([&, k] {
            try {
              Estacao e(c, QStringLiteral("Estacao%1").arg(k));
              ++prontas;
              while (!larga.load()) QThread::yieldCurrentThread();
              for (int i = 0; i < porEstacao; ++i) {
                double ms;
                quint64 n;
                if (e.pesa(5.0 + ((i + k) % 7) * 0.1, ms, n)) tempos[k].push_back(ms);
              }
            } catch (const std::exception& x) {
              erros[k] = QString::fromUtf8(x.what());
              ++prontas;
            }
          }));
        for (QThread* t : threads) t->start();
        while (prontas.load() < estacoes) QThread::msleep(5);
        const auto t0 = Relogio::now();
        larga = true;
        for (QThread* t : threads) {
          t->wait();
          delete t;
        }
        const double total = msDesde(t0) / 1000.0;
        std::vector<double> todos;
        for (int k = 0; k < estacoes; ++k) {
          if (!erros[k].isEmpty()) throw Error(QStringLiteral("estação %1: %2").arg(k).arg(erros[k]));
          todos.insert(todos.end(), tempos[k].begin(), tempos[k].end());
        }
        std::printf("%d stations on one order, %d weighings each\n", estacoes, porEstacao);
        std::printf("  %zu recorded in %.2f s: %.1f weighings per second\n", todos.size(), total, todos.size() / total);
        std::printf("  confirmation: median %.2f ms, p99 %.2f ms, max %.2f ms\n", percentil(todos, 0.5),
                    percentil(todos, 0.99), percentil(todos, 1.0));
      }
      // ---- the labels of a weighing: from the committed recording to the last
      // byte of the line's label written to the printer port (a file here)
      {
        auto su = c.superusuario();
        su->exec("UPDATE kavro_pcp.linha_producao SET id_layout_etq_entrada_desossa = 1, localiza_op_said_prod_codbarra = 1"
                 " WHERE id_linha_producao = :l",
                 {{"l", kLinha}});
        su->exec("INSERT INTO kavro_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, quantidade)"
                 " VALUES (930101, 93010, 9301, 100000)");
        etiquetas::ImpressoraEstacao impressora;
        etiquetas::setImpressora(&impressora);
        Estacao e(c, QStringLiteral("Data_Base"));
        PesagemDesossaDetalhe& s = e.sessao();
        s.portaImpressora = dir + QStringLiteral("/etiqueta.zpl");
        Relogio::time_point t0, t1;
        int etiquetasImpressas = 0;
        auto destino = s.imprimeEtiquetaDestino;
        auto linha = s.imprimeEtiquetaLinha;
        s.imprimeEtiquetaDestino = [&] {
          t0 = Relogio::now();  // the recording is committed before the labels
          destino();
          ++etiquetasImpressas;
        };
        s.imprimeEtiquetaLinha = [&] {
          linha();
          t1 = Relogio::now();
          ++etiquetasImpressas;
        };
        std::vector<double> tempos, naTela;
        const int n = std::max(20, pesagens / 2);
        const int mensagensAntes = dialogos.mensagens;
        for (int i = 0; i < n + 10; ++i) {
          double ms;
          quint64 idas;
          etiquetasImpressas = 0;
          if (!e.pesa(5.0 + (i % 7) * 0.1, ms, idas) || etiquetasImpressas != 2)
            throw Error(QStringLiteral("etiquetas não impressas: ") + dialogos.ultima);
          // composed on the screen's thread, written by the port's worker
          etiquetas::FilaImpressao::esperaOciosa();
          const auto escrita = Relogio::now();
          if (dialogos.mensagens != mensagensAntes) throw Error(QStringLiteral("etiqueta: ") + dialogos.ultima);
          if (i >= 10) {
            naTela.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            tempos.push_back(std::chrono::duration<double, std::milli>(escrita - t0).count());
          }
        }
        etiquetas::setImpressora(nullptr);
        std::printf("labels of one weighing (destination and line layouts, composed and written to a file port), %d weighings\n", n);
        std::printf("  on the screen's thread (composed and queued): median %.2f ms, p95 %.2f ms, max %.2f ms\n",
                    percentil(naTela, 0.5), percentil(naTela, 0.95), percentil(naTela, 1.0));
        std::printf("  committed recording to last byte written: median %.2f ms, p95 %.2f ms, max %.2f ms\n",
                    percentil(tempos, 0.5), percentil(tempos, 0.95), percentil(tempos, 1.0));
      }
      // ---- a printer that never answers: the longest the screen's thread
      // goes without running its event loop while weighings are confirmed and
      // their labels go to it, and until every label's failure has been told
      {
        ImpressoraMuda muda;
        if (!muda.pronta()) throw Error(QStringLiteral("impressora muda"));
        etiquetas::ImpressoraEstacao impressora;
        etiquetas::setImpressora(&impressora);
        Estacao e(c, QStringLiteral("Data_Base"));
        PesagemDesossaDetalhe& s = e.sessao();
        s.portaImpressora = muda.url();
        const int n = mortas;
        const int falhasAntes = dialogos.falhasEtiqueta;
        std::vector<double> etiquetasMs;
        auto destino = s.imprimeEtiquetaDestino;
        auto linha = s.imprimeEtiquetaLinha;
        Relogio::time_point t0;
        s.imprimeEtiquetaDestino = [&] {
          t0 = Relogio::now();
          destino();
        };
        s.imprimeEtiquetaLinha = [&] {
          linha();
          etiquetasMs.push_back(msDesde(t0));
        };
        // the event loop's heartbeat: the longest gap between two 5 ms ticks
        // the gaps that hold a scale event are the weighing's own work; the
        // others are what the printer and its failures cost the screen
        double maiorPausa = 0, maiorPausaSemPesagem = 0;
        bool pesou = false;
        auto ultimoTique = Relogio::now();
        QTimer batida;
        batida.setInterval(5);
        QObject::connect(&batida, &QTimer::timeout, [&] {
          const double pausa = msDesde(ultimoTique);
          maiorPausa = std::max(maiorPausa, pausa);
          if (!pesou) maiorPausaSemPesagem = std::max(maiorPausaSemPesagem, pausa);
          pesou = false;
          ultimoTique = Relogio::now();
        });
        QEventLoop laco;
        int feitas = 0;
        QString falha;
        const auto inicio = Relogio::now();
        std::vector<double> pesagensMs;
        std::function<void()> proxima = [&] {
          double ms;
          if (!e.poe(5.0 + (feitas % 7) * 0.1, ms)) falha = QStringLiteral("nada gravado: ") + dialogos.ultima;
          pesou = true;
          pesagensMs.push_back(ms);
          QTimer::singleShot(50, [&] {
            e.tira();
            pesou = true;
            if (++feitas < n && falha.isEmpty()) QTimer::singleShot(50, proxima);
          });
        };
        QTimer espera;
        espera.setInterval(20);
        QObject::connect(&espera, &QTimer::timeout, [&] {
          if (!falha.isEmpty() || (feitas == n && dialogos.falhasEtiqueta - falhasAntes >= 2 * n &&
                                   etiquetas::FilaImpressao::pendentes() == 0))
            laco.quit();
        });
        batida.start();
        espera.start();
        QTimer::singleShot(0, proxima);
        laco.exec();
        const double total = msDesde(inicio) / 1000.0;
        batida.stop();
        etiquetas::FilaImpressao::esperaOciosa();
        etiquetas::setImpressora(nullptr);
        if (!falha.isEmpty()) throw Error(falha);
        std::printf("labels to a network printer that never answers (connection never completed, %d ms to give up), "
                    "%d weighings\n",
                    etiquetas::ImpressoraEstacao::tempoConexaoMs, n);
        std::printf("  longest stall of the screen's thread (5 ms heartbeat, until every failure was told): %.1f ms;"
                    " without a scale event in it: %.1f ms\n",
                    maiorPausa, maiorPausaSemPesagem);
        std::printf("  the stable weight's event (confirmation, recording, labels composed and queued): median %.2f ms, "
                    "max %.2f ms\n",
                    percentil(pesagensMs, 0.5), percentil(pesagensMs, 1.0));
        std::printf("  labels' part of it: median %.2f ms, max %.2f ms\n", percentil(etiquetasMs, 0.5),
                    percentil(etiquetasMs, 1.0));
        std::printf("  failures told: %d of %d labels, the last %.1f s after the first weighing\n",
                    dialogos.falhasEtiqueta - falhasAntes, 2 * n, total);
      }
    }
  } catch (const std::exception& x) {
    diz(QStringLiteral("error: %1").arg(QString::fromUtf8(x.what())));
    rc = 1;
  }
  setDialogService(nullptr);
  if (!manter) {
    scriptDb(dir, kBanco, {QStringLiteral("stop")});
    QDir(dir).removeRecursively();
  }
  return rc;
}
