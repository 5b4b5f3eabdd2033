// Many stations on one server: N station processes, each the weighing
// session with the station's real ports and its own scale simulator
// (tools/simulador_balanca.cpp), its own connection and station name,
// logged in as the demo plant's operator, all weighing the same order (or
// one order each) on a private cluster. Each unit is what the scale sends
// when a piece is put on it and taken off: settling, stable, empty (settling). The
// simulator answers one frame per request character, and the station asks
// for the next frame when it is ready for it (the operator's hand).
//
//   kavro_carga [DIR] [--estacoes 1,4,16] [--modo ritmo|saturacao|ambos]
//               [--ritmo-ms 3000] [--variacao 0.3] [--duracao-ritmo S] [--duracao-saturacao S]
//               [--ordem-por-estacao | --ordens-ambas] [--balanca serial|tcp] [--manter]
//
// ritmo: each station starts a unit every --ritmo-ms, give or take
// --variacao of it, for --duracao-ritmo seconds (default 60).
// saturacao: each station starts its next unit as soon as the previous one
// is recorded and the scale is empty again, for --duracao-saturacao seconds
// (default 30).
// --ordem-por-estacao gives each station an order of its own (same line and
// production table); --ordens-ambas runs each saturation of more than one
// station twice, on one order and on one order each, to tell what the
// order's row costs from what the machine costs.
//
// Per run it prints, per station and overall, weighings per second and the
// confirmation (the stable frame handed to the session by its port until
// the session returns with the weighing committed and ready for the next
// unit; no labels: the line prints none), and, from sampling the server's
// sessions every 20 ms, the time the stations' backends spent waiting on a
// lock (the order's row serialises the numbering). At the end it checks the
// database and exits non-zero when a check fails.
//
// DIR (default /tmp/kavro-carga) receives a private cluster made with
// scripts/db --fast reset; it is stopped and removed at the end unless
// --manter is given. Needs socat for the serial scales, and the scale
// simulator built (build/tools/kavro-simulador-balanca, or KAVRO_TOOLS_DIR).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "BenchComum.h"
#include "database/Connection.h"
#include "database/Errors.h"
#include "database/InstallationSettings.h"
#include "database/U_Datamodule_Library.h"
#include "desossa/PesagemDesossaDetalhe.h"
#include "desossa/PesagemDesossaLista.h"
#include "devices/portas/PortasSessao.h"
#include "forms/Dialogs.h"

using namespace kavro;
using namespace kavro::bench;

namespace {

constexpr int kLinha = 9501;
constexpr int kTabela = 95010;
constexpr int kProduto = 9501;
constexpr int kCapote = 9502;
constexpr double kPercentualCapote = 8;
const QString kCodigoProduto = QStringLiteral("89501");
const QString kBanco = QStringLiteral("kavro_carga");
const QString kAplicacao = QStringLiteral("kavro-carga");
constexpr char kPedido = 5;  // ENQ: the simulator sends its next frame

QString nomeEstacao(int k) { return QStringLiteral("CARGA%1").arg(k + 1, 2, 10, QChar(u'0')); }

// The gross weight station k's scale shows: a net of about 5 kg once the
// line's 3.3 kg trolley tare is taken off, a little different per station.
double brutoDaEstacao(int k) { return 8.3 + 0.013 * (k % 40); }

double loadAverage() {
  QFile f(QStringLiteral("/proc/loadavg"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  return f.readAll().split(' ').value(0).toDouble();
}

// ============================================================ the station

// Every message the station would show is written to the parent as an
// error line and answered with its default button.
class DialogosParaOPai : public DialogService {
 public:
  int message(const MessageRequest& r) override {
    ++mensagens;
    std::printf("E %s\n", qPrintable((r.panelCaption.isEmpty() ? r.text : r.panelCaption).simplified()));
    std::fflush(stdout);
    return r.defaultButton;
  }
  int mensagens = 0;
};

struct ArgsEstacao {
  QString ini, host;
  int ordem = 0;
  bool saturacao = false;
  int ritmoMs = 3000;
  double variacao = 0.3;
  int duracaoMs = 60000;
};

// One station: its own process, connection, list, session and ports. It
// prints PRONTA when its session is open with the scale answering, starts
// on LARGA from the parent and prints one P line per weighing recorded.
int estacao(const ArgsEstacao& a) {
  DialogosParaOPai dialogos;
  setDialogService(&dialogos);
  const InstallationSettings s = InstallationSettings::load(a.ini);
  db::ConnectOptions o;
  o.conninfo = QStringLiteral("host='%1' dbname=%2").arg(a.host, kBanco);
  o.user = QStringLiteral("operador");
  o.password = s.password;
  o.applicationName = kAplicacao;
  auto conexao = db::Connection::open(o);
  executaPassosAposConectar(*conexao, s.rolePassword, 1);
  TDatabase base(QStringLiteral("Data_Base"));
  base.setSettings(s);
  base.attachHandle(conexao->handle());

  PesagemDesossaLista lista(base);
  try {
    lista.FormShow();
  } catch (const Abort&) {
  }
  if (!lista.Q_Linha.locate(QStringLiteral("ID_LINHA_PRODUCAO"), kLinha)) throw Error(QStringLiteral("linha não oferecida"));
  lista.escolheLinha(lista.Q_Linha.recNo());
  if (!lista.Q_PesagemDesossa.locate(QStringLiteral("ID_ORDEM_PRODUCAO"), a.ordem))
    throw Error(QStringLiteral("ordem %1 não listada").arg(a.ordem));

  PortasSessaoEstacao portas(base);
  PesagemDesossaDetalhe sessao(base, lista, &portas);

  // The unit in course: which frame was asked for, when.
  enum class Passo { Sincroniza, Assentando, Estavel, Vazia, Parada };
  Passo passo = Passo::Sincroniza;
  Relogio::time_point pedido{}, inicioUnidade{}, largada{}, fim{};
  bool correndo = false;
  int unidades = 0, naoGravadas = 0, reenvios = 0;
  QEventLoop laco;
  QTimer vigia;  // a frame that never came: asked again
  vigia.setSingleShot(true);
  vigia.setInterval(3000);
  auto pede = [&] {
    pedido = Relogio::now();
    portas.enviaComandoBalanca(QByteArray(1, kPedido));
    vigia.start();
  };
  QObject::connect(&vigia, &QTimer::timeout, [&] {
    ++reenvios;
    pede();
  });
  std::function<void()> iniciaUnidade = [&] {
    inicioUnidade = Relogio::now();
    passo = Passo::Assentando;
    pede();
  };
  auto proxima = [&] {
    const auto agora = Relogio::now();
    if (agora >= fim) {
      passo = Passo::Parada;
      laco.quit();
      return;
    }
    if (a.saturacao) {
      iniciaUnidade();
      return;
    }
    const double fator = 1.0 + a.variacao * (2.0 * QRandomGenerator::global()->generateDouble() - 1.0);
    const auto alvo = inicioUnidade + std::chrono::milliseconds(qRound(a.ritmoMs * fator));
    const qint64 espera = std::chrono::duration_cast<std::chrono::milliseconds>(alvo - agora).count();
    QTimer::singleShot(static_cast<int>(std::max<qint64>(0, espera)), iniciaUnidade);
  };

  portas.aoMensagemBalanca = [&](const QString& m, devices::LeituraBalanca::Origem origem) {
    const auto chegada = Relogio::now();
    vigia.stop();
    sessao.ultimasGravadas.clear();
    sessao.chegadaBalanca(m, origem);
    const auto pronta = Relogio::now();
    const bool vazia = m.contains(QLatin1String("000000"));
    switch (passo) {
      case Passo::Sincroniza:
        // until the simulator has sent its empty scale: the next frame of
        // its cycle is a unit settling
        if (vazia)
          laco.quit();
        else
          pede();
        return;
      case Passo::Assentando:
        passo = Passo::Estavel;
        pede();
        return;
      case Passo::Estavel: {
        ++unidades;
        const bool gravou = !sessao.ultimasGravadas.empty() && !sessao.v_erro;
        if (!gravou) ++naoGravadas;
        for (const auto& g : sessao.ultimasGravadas)
          std::printf("P %lld %d %d %.3f %.3f %.1f\n", static_cast<long long>(g.idPesagemDesossa), g.numero, a.ordem,
                      std::chrono::duration<double, std::milli>(pronta - chegada).count(),
                      std::chrono::duration<double, std::milli>(pronta - pedido).count(),
                      std::chrono::duration<double, std::milli>(chegada - largada).count());
        std::fflush(stdout);
        passo = Passo::Vazia;
        pede();
        return;
      }
      case Passo::Vazia:
        if (!correndo) return;
        proxima();
        return;
      case Passo::Parada:
        return;
    }
  };

  sessao.FormCreate();
  sessao.FormShow();
  // the scale first, with the weighing closed (its frames are not read),
  // then the product opens the weighing
  QTimer::singleShot(200, pede);
  QTimer limite;
  limite.setSingleShot(true);
  bool expirou = false;
  QObject::connect(&limite, &QTimer::timeout, [&] {
    expirou = true;
    laco.quit();
  });
  limite.start(30000);
  laco.exec();
  limite.stop();
  vigia.stop();
  if (expirou) throw Error(QStringLiteral("a balança não respondeu"));
  sessao.digita(QStringLiteral("Edit3"), kCodigoProduto);
  sessao.saiu(QStringLiteral("Edit3"));
  if (!sessao.Pesando()) throw Error(QStringLiteral("a pesagem não abriu"));

  std::printf("PRONTA\n");
  std::fflush(stdout);
  char linha[64];
  if (!std::fgets(linha, sizeof linha, stdin) || QByteArray(linha).trimmed() != "LARGA") return 3;
  largada = Relogio::now();
  fim = largada + std::chrono::milliseconds(a.duracaoMs);
  correndo = true;
  // the stations do not start in step: a realistic line's first units are
  // spread over one period
  QTimer::singleShot(a.saturacao ? 0 : QRandomGenerator::global()->bounded(std::max(1, a.ritmoMs)), iniciaUnidade);
  laco.exec();
  std::printf("FIM %d %d %d %d\n", unidades, naoGravadas, reenvios, dialogos.mensagens);
  std::fflush(stdout);
  sessao.FormCloseQuery();
  sessao.FormClose();
  sessao.FormDestroy();
  setDialogService(nullptr);
  return 0;
}

// ============================================================ the parent

struct Cluster {
  QString dir, ini, host;
  InstallationSettings settings;
  std::unique_ptr<db::Connection> superusuario() const {
    db::ConnectOptions o;
    o.conninfo = QStringLiteral("host='%1' dbname=%2 user=postgres").arg(host, kBanco);
    o.applicationName = QStringLiteral("kavro-carga-amostra");
    return db::Connection::open(o);
  }
};

// A line weighing by scale with automatic confirmation; a product that is
// quartered into a box of its own at each weighing and leaves a by-product,
// so that one recording writes the weighing, its quartering, its box
// (consumed at once) and its by-product row; the operator; and the stations
// CARGA01.. with one scale item each, in the simulator's layout.
void carrega(db::Connection& su, int estacoes) {
  su.exec("INSERT INTO kavro_pcp.procedencia (id_procedencia, descricao) VALUES (9501, 'FAZENDA CARGA')");
  su.exec("INSERT INTO kavro_ven.produto (sequencial_produto, codigo_produto, descricao, peso_bruto, forma_movimentacao)"
          " VALUES (:p, :c, 'CONTRAFILE CARGA', 5, 'L'), (:k, '89502', 'APARA CARGA', NULL, 'S')",
          {{"p", kProduto}, {"c", kCodigoProduto}, {"k", kCapote}});
  su.exec("UPDATE kavro_pcp.parametros SET limite_peso_minimo = 50, limite_peso_maximo = 50 WHERE codigo_empresa = 1");
  su.exec("UPDATE kavro.config_kavro SET gerar_estoque_abate = 'X'");
  su.exec("INSERT INTO kavro_pcp.regra_quarteio_automatico (id_regra_quarteio_automatico, sequencial_produto, ativo)"
          " VALUES (9501, :p, 1)",
          {{"p", kProduto}});
  su.exec("INSERT INTO kavro_pec.produto_capote (sequencial_produto, sequencial_produto_capote, percentual)"
          " VALUES (:p, :k, :pc)",
          {{"p", kProduto}, {"k", kCapote}, {"pc", kPercentualCapote}});
  su.exec("INSERT INTO kavro_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo,"
          " forma_entrada_padrao) VALUES (:l, 1, 'AAA LINHA CARGA', 'D', 'B')",
          {{"l", kLinha}});
  su.exec("INSERT INTO kavro_pcp.usuario_linha_producao (id_linha_producao, usuario) VALUES (:l, 'operador')", {{"l", kLinha}});
  su.exec("INSERT INTO kavro_pcp.tabela_pcp (id_tabela_pcp, id_linha_producao, descricao, data_programacao, prioridade)"
          " VALUES (:t, :l, 'TABELA CARGA', current_date, 1)",
          {{"t", kTabela}, {"l", kLinha}});
  su.exec("CALL kavro_pcp.pkg_historico_horas_tabela_pcp__inicia(:t)", {{"t", kTabela}});
  su.exec("DELETE FROM kavro_rh.funcionario WHERE upper(btrim(username)) = 'OPERADOR'");
  su.exec("INSERT INTO kavro_rh.funcionario (id_funcionario, nome, username, permite_pesagem_desossa_manual,"
          " pesagem_desossa_manual, permitir_pesagem_desossa_aut, pesagem_desossa_leitor)"
          " VALUES (9501, 'OPERADOR CARGA', 'operador', 1, 1, 1, 0)");
  // The demo plant writes some boxes and quarterings with ids of its own
  // after it last moved their sequences: a recording that draws such an id
  // fails ("duplicate key"), and the operator is told. Told here and the
  // sequences moved past them, so that the load is measured on recordings
  // that can succeed.
  const char* const sequencias[][3] = {{"kavro_pcp.sq_lote_entrada", "kavro_pcp.lote_entrada", "id_lote_entrada"},
                                       {"kavro_pcp.sq_quarteio", "kavro_pcp.quarteio", "id_quarteio"},
                                       {"kavro_pec.sq_pesagem_desossa", "kavro_pec.pesagem_desossa", "id_pesagem_desossa"}};
  for (const auto& q : sequencias) {
    const db::Result r = su.exec(QStringLiteral("SELECT S.last_value, (SELECT max(%3) FROM %2) AS maior FROM %1 S")
                                     .arg(QLatin1String(q[0]), QLatin1String(q[1]), QLatin1String(q[2])));
    const qint64 ultimo = r.value(0, "last_value").toLongLong(), maior = r.value(0, "maior").toLongLong();
    if (maior > ultimo) {
      std::printf("note: the demo data left %s at %lld, below the largest %s.%s (%lld): moved past it\n", q[0],
                  static_cast<long long>(ultimo), q[1], q[2], static_cast<long long>(maior));
      su.exec(QStringLiteral("SELECT setval('%1', %2)").arg(QLatin1String(q[0])).arg(maior));
    }
  }
  for (int k = 0; k < estacoes; ++k) {
    su.exec("INSERT INTO kavro_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, tipo_leitor,"
            " terminal_sem_porta_serial) VALUES (:id, 1, :e, 'L', 0)",
            {{"id", 95000 + k}, {"e", nomeEstacao(k)}});
    // STX, 'S' stable or 'M' settling, six digits with three decimals, ETX
    su.exec("INSERT INTO kavro_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca,"
            " descricao_balanca, rotina, padrao, comunicacao, porta, inicio_string, fim_string, posicoes_peso,"
            " tamanho_string, posicoes_estab, caracter_estab, numero_decimais, utiliza_estabilizacao_balanca,"
            " bits_segundos, bits_dados, bits_parada, paridade, controle_fluxo, sleep)"
            " VALUES (:item, :id, 'BALANCA CARGA', 'G', 1, 'S', '', 2, 3, 3, 6, 2, 'S', 3, 1, 9600, 8, 1,"
            " 'NENHUM', 'NENHUM', 0)",
            {{"item", 950000 + k}, {"id", 95000 + k}});
  }
}

int g_proximaOrdem = 950001;

int novaOrdem(db::Connection& su) {
  const int o = g_proximaOrdem++;
  su.exec("INSERT INTO kavro_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, codigo_empresa, id_procedencia,"
          " sequencial_produto, data, quantidade, codigo_unidade_medida) VALUES (:o, :t, 1, 9501, :p, current_date,"
          " 1000000, 'KG')",
          {{"o", o}, {"t", kTabela}, {"p", kProduto}});
  return o;
}

// A child process the run owns; terminated (not killed by name) at the end.
struct Filho {
  std::unique_ptr<QProcess> p;
  QByteArray saida;
  Filho() = default;
  Filho(Filho&&) = default;
  ~Filho() { para(); }
  void para() {
    if (!p || p->state() == QProcess::NotRunning) return;
    p->terminate();
    if (!p->waitForFinished(3000)) p->kill();
    p->waitForFinished(1000);
  }
};

struct Confirmada {
  qint64 id = 0;
  int numero = 0, ordem = 0, estacao = 0;
};

struct Rodada {
  QString modo;
  int estacoes = 0;
  bool ordemPorEstacao = false;
  double segundos = 0, porSegundo = 0, mediana = 0, p99 = 0, maximo = 0, medianaCiclo = 0, p99Ciclo = 0;
  double esperaLockMs = 0, seguraLockMs = 0;  // per weighing
  double cargaAntes = 0, cargaDepois = 0;
  int pesagens = 0, falhas = 0;
};

struct Opcoes {
  QString dir = QStringLiteral("/tmp/kavro-carga");
  QList<int> estacoes{1, 4, 16};
  bool ritmo = true, saturacao = true, serial = true, manter = false;
  // one order for all the stations, one order each, or both in turn at
  // saturation (the same stations without the order's row to share)
  enum class Ordens { Uma, Cada, Ambas } ordens = Ordens::Uma;
  int ritmoMs = 3000, duracaoRitmo = 60, duracaoSaturacao = 30;
  double variacao = 0.3;
};

QString ferramenta(const char* nome) {
  const QString dir = qEnvironmentVariableIsSet("KAVRO_TOOLS_DIR")
                          ? qEnvironmentVariable("KAVRO_TOOLS_DIR")
                          : QCoreApplication::applicationDirPath() + QStringLiteral("/../tools");
  return QDir(dir).absoluteFilePath(QString::fromLatin1(nome));
}

// Runs the event loop until the condition holds or the time is up.
bool espera(const std::function<bool()>& condicao, int limiteMs) {
  QElapsedTimer t;
  t.start();
  while (!condicao()) {
    if (t.elapsed() > limiteMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return true;
}

Rodada roda(const Cluster& c, const Opcoes& op, bool saturacao, int n, bool ordemPorEstacao,
            std::vector<Confirmada>& confirmadas, QStringList& erros) {
  Rodada r;
  r.modo = saturacao ? QStringLiteral("saturation") : QStringLiteral("realistic");
  r.estacoes = n;
  r.ordemPorEstacao = ordemPorEstacao;
  auto su = c.superusuario();
  std::vector<int> ordens;
  for (int k = 0; k < n; ++k) ordens.push_back(ordemPorEstacao || k == 0 ? novaOrdem(*su) : ordens.front());

  // the scales: one simulator each, on a pseudo-terminal pair or on loopback
  std::vector<Filho> pares(n), balancas(n), estacoes(n);
  // a folder of pseudo-terminal names per run: a name is never reused
  const QString pasta = c.dir + QStringLiteral("/balancas-%1-%2-%3")
                            .arg(saturacao ? QStringLiteral("s") : QStringLiteral("r"))
                            .arg(n)
                            .arg(ordemPorEstacao ? QStringLiteral("cada") : QStringLiteral("uma"));
  QDir().mkpath(pasta);
  for (int k = 0; k < n; ++k) {
    const double bruto = brutoDaEstacao(k);
    // settling, stable, then taken off (a settling empty scale: what arms
    // the session for the next unit)
    const QString seq = QStringLiteral("%1?,%1,0?").arg(bruto, 0, 'f', 3);
    QStringList args{QStringLiteral("--layout"), QStringLiteral("configuravel"), QStringLiteral("--comando"),
                     QString::number(int(kPedido)), QStringLiteral("--sequencia"), seq};
    balancas[k].p = std::make_unique<QProcess>();
    if (op.serial) {
      const QString lado = QStringLiteral("%1/%2").arg(pasta, nomeEstacao(k));
      const QString instrumento = lado + QStringLiteral("-instrumento");
      pares[k].p = std::make_unique<QProcess>();
      pares[k].p->start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + lado,
                                                  QStringLiteral("pty,raw,echo=0,link=") + instrumento});
      if (!pares[k].p->waitForStarted(5000) ||
          !espera([&] { return QFileInfo::exists(lado) && QFileInfo::exists(instrumento); }, 5000))
        throw Error(QStringLiteral("socat não criou %1").arg(lado));
      balancas[k].p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
      balancas[k].p->start(ferramenta("kavro-simulador-balanca"), QStringList{QStringLiteral("--serial"), instrumento} + args);
      if (!balancas[k].p->waitForStarted(5000)) throw Error(QStringLiteral("simulador: %1").arg(balancas[k].p->errorString()));
      su->exec("UPDATE kavro_pcp.parametro_balanca_item SET comunicacao = 'S', porta = :p, ip = NULL, ip_porta = NULL"
               " WHERE id_parametro_balanca_item = :i",
               {{"p", lado}, {"i", 950000 + k}});
    } else {
      balancas[k].p->start(ferramenta("kavro-simulador-balanca"), QStringList{QStringLiteral("--tcp"), QStringLiteral("0")} + args);
      if (!balancas[k].p->waitForStarted(5000) || !balancas[k].p->waitForReadyRead(5000))
        throw Error(QStringLiteral("simulador: %1").arg(balancas[k].p->errorString()));
      const QByteArray l = balancas[k].p->readLine().trimmed();  // listening on 127.0.0.1:PORT
      const int porta = l.mid(l.lastIndexOf(':') + 1).toInt();
      if (porta <= 0) throw Error(QStringLiteral("simulador: %1").arg(QString::fromLatin1(l)));
      su->exec("UPDATE kavro_pcp.parametro_balanca_item SET comunicacao = 'I', porta = NULL, ip = '127.0.0.1',"
               " ip_porta = :p WHERE id_parametro_balanca_item = :i",
               {{"p", porta}, {"i", 950000 + k}});
    }
  }

  // the stations
  const int duracaoMs = 1000 * (saturacao ? op.duracaoSaturacao : op.duracaoRitmo);
  for (int k = 0; k < n; ++k) {
    auto& e = estacoes[k];
    e.p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ClientName"), nomeEstacao(k));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    e.p->setProcessEnvironment(env);
    e.p->setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(e.p.get(), &QProcess::readyReadStandardOutput, [&e] { e.saida += e.p->readAllStandardOutput(); });
    e.p->start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--filha"), c.ini, c.host, QString::number(ordens[k]),
                saturacao ? QStringLiteral("saturacao") : QStringLiteral("ritmo"), QString::number(op.ritmoMs),
                QString::number(op.variacao), QString::number(duracaoMs)});
  }
  const bool prontas = espera(
      [&] {
        for (auto& e : estacoes)
          if (!e.saida.contains("PRONTA\n") && e.p->state() != QProcess::NotRunning) return false;
        return true;
      },
      60000 + 5000 * n);
  for (int k = 0; k < n; ++k)
    if (!prontas || !estacoes[k].saida.contains("PRONTA\n"))
      throw Error(QStringLiteral("a estação %1 não ficou pronta (%2, saída %3): %4")
                      .arg(nomeEstacao(k))
                      .arg(estacoes[k].p->state() == QProcess::NotRunning ? QStringLiteral("terminou") : QStringLiteral("rodando"))
                      .arg(estacoes[k].p->exitCode())
                      .arg(QString::fromUtf8(estacoes[k].saida + estacoes[k].p->readAll())));

  // the server's sessions of the stations, sampled while they weigh: how
  // many wait on a lock, and what the sessions they wait for are doing
  // (working on the server, or idle in their open transaction, waiting for
  // their station's next statement or COMMIT)
  struct Amostras {
    double lockMs = 0, idleTxMs = 0, comEspera = 0, donoOcioso = 0, donoAtivo = 0;
    int n = 0;
  } amostras;
  Relogio::time_point ultimaAmostra = Relogio::now();
  QTimer amostra;
  amostra.setInterval(20);
  QObject::connect(&amostra, &QTimer::timeout, [&] {
    const db::Result q = su->exec(QStringLiteral(
        "WITH s AS (SELECT pid, state, wait_event_type FROM pg_stat_activity WHERE application_name = :a),"
        "     d AS (SELECT DISTINCT unnest(pg_blocking_pids(pid)) AS pid FROM s WHERE wait_event_type = 'Lock')"
        " SELECT (SELECT count(*) FROM s WHERE wait_event_type = 'Lock') AS lock,"
        "        (SELECT count(*) FROM s WHERE state = 'idle in transaction') AS idle_tx,"
        "        (SELECT count(*) FROM d JOIN s USING (pid) WHERE s.state = 'idle in transaction') AS dono_ocioso,"
        "        (SELECT count(*) FROM d JOIN s USING (pid) WHERE s.state = 'active') AS dono_ativo"),
        {{"a", kAplicacao}});
    const auto agora = Relogio::now();
    const double dt = std::chrono::duration<double, std::milli>(agora - ultimaAmostra).count();
    ultimaAmostra = agora;
    const double lock = q.value(0, "lock").toDouble();
    amostras.lockMs += dt * lock;
    amostras.idleTxMs += dt * q.value(0, "idle_tx").toDouble();
    if (lock > 0) {
      ++amostras.comEspera;
      amostras.donoOcioso += q.value(0, "dono_ocioso").toDouble() > 0 ? 1 : 0;
      amostras.donoAtivo += q.value(0, "dono_ativo").toDouble() > 0 ? 1 : 0;
    }
    ++amostras.n;
  });

  r.cargaAntes = loadAverage();
  const auto t0 = Relogio::now();
  for (auto& e : estacoes) e.p->write("LARGA\n");
  ultimaAmostra = Relogio::now();
  amostra.start();
  const bool acabaram = espera(
      [&] {
        for (auto& e : estacoes)
          if (e.p->state() != QProcess::NotRunning) return false;
        return true;
      },
      duracaoMs + 120000);
  amostra.stop();
  r.segundos = msDesde(t0) / 1000.0;
  r.cargaDepois = loadAverage();
  if (!acabaram) erros << QStringLiteral("%1 %2 stations: a station did not end").arg(r.modo).arg(n);

  std::printf("\n%s pace, %d station%s, %s, %.0f s (load average %.2f before, %.2f after)\n", qPrintable(r.modo), n,
              n == 1 ? "" : "s", ordemPorEstacao ? "one order each" : "one order", r.segundos, r.cargaAntes,
              r.cargaDepois);
  std::printf("  station   weighings  per s    median ms    p99 ms    max ms  not recorded  re-asked  messages\n");
  std::vector<double> todos, ciclos;
  for (int k = 0; k < n; ++k) {
    auto& e = estacoes[k];
    e.saida += e.p->readAllStandardOutput();
    std::vector<double> tempos;
    int unidades = 0, naoGravadas = 0, reenvios = 0, mensagens = 0;
    bool fim = false;
    for (const QByteArray& l : e.saida.split('\n')) {
      const QList<QByteArray> c = l.split(' ');
      if (c.value(0) == "P" && c.size() >= 7) {
        confirmadas.push_back({c[1].toLongLong(), c[2].toInt(), c[3].toInt(), k});
        tempos.push_back(c[4].toDouble());
        ciclos.push_back(c[5].toDouble());
      } else if (c.value(0) == "FIM" && c.size() >= 5) {
        fim = true;
        unidades = c[1].toInt();
        naoGravadas = c[2].toInt();
        reenvios = c[3].toInt();
        mensagens = c[4].toInt();
      } else if (c.value(0) == "E") {
        erros << QStringLiteral("%1: %2").arg(nomeEstacao(k), QString::fromUtf8(l.mid(2)));
      }
    }
    if (!fim || e.p->exitCode() != 0)
      erros << QStringLiteral("%1 %2 stations: %3 ended without its summary (exit %4)")
                   .arg(r.modo)
                   .arg(n)
                   .arg(nomeEstacao(k))
                   .arg(e.p->exitCode());
    r.falhas += naoGravadas;
    std::printf("  %s   %9zu  %5.2f  %11.2f  %8.2f  %8.2f  %12d  %8d  %8d\n", qPrintable(nomeEstacao(k)), tempos.size(),
                tempos.size() / r.segundos, percentil(tempos, 0.5), percentil(tempos, 0.99), percentil(tempos, 1.0),
                naoGravadas, reenvios, mensagens);
    (void)unidades;
    todos.insert(todos.end(), tempos.begin(), tempos.end());
  }
  r.pesagens = static_cast<int>(todos.size());
  r.porSegundo = todos.size() / r.segundos;
  r.mediana = percentil(todos, 0.5);
  r.p99 = percentil(todos, 0.99);
  r.maximo = percentil(todos, 1.0);
  r.medianaCiclo = percentil(ciclos, 0.5);
  r.p99Ciclo = percentil(ciclos, 0.99);
  r.esperaLockMs = r.pesagens ? amostras.lockMs / r.pesagens : 0;
  r.seguraLockMs = r.pesagens ? amostras.idleTxMs / r.pesagens : 0;
  std::printf("  all       %9d  %5.2f  %11.2f  %8.2f  %8.2f\n", r.pesagens, r.porSegundo, r.mediana, r.p99, r.maximo);
  std::printf("  from asking the scale for the stable frame to ready: median %.2f ms, p99 %.2f ms\n", r.medianaCiclo,
              r.p99Ciclo);
  std::printf("  backends waiting on a lock: %.1f ms per weighing (%.1f%% of the stations' time); idle in an open"
              " transaction: %.1f ms per weighing (%d samples)\n",
              r.esperaLockMs, 100.0 * amostras.lockMs / (1000.0 * r.segundos * n), r.seguraLockMs, amostras.n);
  if (amostras.comEspera > 0)
    std::printf("  in the %.0f samples with a station waiting, a session it waited for was idle in its transaction"
                " (waiting for its station) in %.0f%%, working on the server in %.0f%%\n",
                amostras.comEspera, 100.0 * amostras.donoOcioso / amostras.comEspera,
                100.0 * amostras.donoAtivo / amostras.comEspera);
  std::fflush(stdout);

  for (auto& e : estacoes) e.para();
  for (auto& b : balancas) b.para();
  for (auto& p : pares) p.para();
  return r;
}

// What the stations left in the database, checked against what they said
// they recorded. Prints each check; false when one fails.
bool confere(db::Connection& su, const std::vector<Confirmada>& confirmadas) {
  bool ok = true;
  auto verifica = [&](const char* nome, const QString& sql, const QString& detalhe = {}) {
    const db::Result r = sql.contains(QLatin1String(":t")) ? su.exec(sql, {{"t", kTabela}}) : su.exec(sql);
    const qint64 n = r.value(0, 0).toLongLong();
    std::printf("  %-78s %s%s\n", nome, n == 0 ? "ok" : qPrintable(QStringLiteral("FAILED (%1)").arg(n)),
                qPrintable(detalhe));
    if (n != 0) ok = false;
  };
  // the weighings of this run's table
  const QString pd = QStringLiteral(
      "(SELECT PD.* FROM kavro_pec.pesagem_desossa PD JOIN kavro_pcp.ordem_producao O"
      "  ON O.id_ordem_producao = PD.id_ordem_producao WHERE O.id_tabela_pcp = :t)");
  std::printf("\ndatabase checks\n");
  const qint64 total = su.exec(QStringLiteral("SELECT count(*) FROM %1 PD").arg(pd), {{"t", kTabela}}).value(0, 0).toLongLong();
  std::printf("  weighings on the table's orders: %lld; confirmed by the stations: %zu\n", static_cast<long long>(total),
              confirmadas.size());
  verifica("weighing numbers used twice within an order",
           QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 PD GROUP BY id_ordem_producao, numero"
                          " HAVING count(*) > 1) D").arg(pd));
  verifica("orders whose numbers are not 1..n (a gap or a repeat)",
           QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 PD GROUP BY id_ordem_producao"
                          " HAVING max(numero) <> count(*) OR min(numero) <> 1) D").arg(pd));
  verifica("box numbers given to two boxes",
           QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM kavro_pcp.lote_entrada WHERE sequencial_produto = %1"
                          " GROUP BY numero_caixa HAVING count(*) > 1) D").arg(kProduto));
  verifica("boxes consumed by two weighings",
           QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM kavro_pec.pesagem_desossa WHERE id_lote_entrada IS NOT NULL"
                          " GROUP BY id_lote_entrada HAVING count(*) > 1) D"));
  // what one recording writes for this product: the quartering row and its
  // box, the box consumed by the weighing (cancelled by the deboning), the
  // by-product row; no stock ledger row (only a composite label books one)
  verifica("weighings without their quartering row pointing at their box",
           QStringLiteral("SELECT count(*) FROM %1 PD LEFT JOIN kavro_pcp.quarteio Q ON Q.id_quarteio = PD.id_quarteio"
                          " WHERE Q.id_quarteio IS NULL OR Q.id_lote_entrada IS DISTINCT FROM PD.id_lote_entrada").arg(pd));
  verifica("weighings whose box is missing, not consumed or of another product/weight",
           QStringLiteral("SELECT count(*) FROM %1 PD LEFT JOIN kavro_pcp.lote_entrada L ON L.id_lote_entrada = PD.id_lote_entrada"
                          " WHERE L.id_lote_entrada IS NULL OR L.cancelado <> 1 OR L.usuario_cancelamento IS NULL"
                          " OR L.sequencial_produto <> PD.sequencial_produto OR L.peso <> PD.peso"
                          " OR L.nome_terminal IS DISTINCT FROM PD.nome_terminal").arg(pd));
  verifica("weighings without their by-product row (or with a wrong weight)",
           QStringLiteral("SELECT count(*) FROM %1 PD LEFT JOIN kavro_pec.pesagem_desossa_capote C"
                          " ON C.id_pesagem_desossa = PD.id_pesagem_desossa"
                          " WHERE C.id_pesagem_desossa IS NULL OR C.sequencial_produto <> %2"
                          " OR C.peso <> round(PD.peso * %3 / 100, 3)").arg(pd).arg(kCapote).arg(kPercentualCapote));
  verifica("quartering rows or boxes of the line no weighing took (half a recording)",
           QStringLiteral("SELECT (SELECT count(*) FROM kavro_pcp.quarteio Q WHERE Q.id_linha_producao = %1"
                          "   AND NOT EXISTS (SELECT 1 FROM kavro_pec.pesagem_desossa PD WHERE PD.id_quarteio = Q.id_quarteio))"
                          " + (SELECT count(*) FROM kavro_pcp.lote_entrada L WHERE L.sequencial_produto = %2"
                          "   AND NOT EXISTS (SELECT 1 FROM kavro_pec.pesagem_desossa PD WHERE PD.id_lote_entrada = L.id_lote_entrada))")
               .arg(kLinha)
               .arg(kProduto));
  verifica("stock ledger rows on the weighings' boxes (a plain recording books none)",
           QStringLiteral("SELECT count(*) FROM kavro_ven.conta_corrente_produto CC JOIN %1 PD"
                          " ON PD.id_lote_entrada = CC.id_lote_entrada").arg(pd));
  // what the stations said they recorded, against what is there
  su.exec("CREATE TEMP TABLE IF NOT EXISTS confirmada (id bigint, numero integer, ordem bigint, estacao text)");
  su.exec("TRUNCATE confirmada");
  for (size_t i = 0; i < confirmadas.size(); i += 500) {
    QStringList v;
    for (size_t j = i; j < std::min(confirmadas.size(), i + 500); ++j) {
      const Confirmada& x = confirmadas[j];
      v << QStringLiteral("(%1,%2,%3,'%4')").arg(x.id).arg(x.numero).arg(x.ordem).arg(nomeEstacao(x.estacao));
    }
    su.exec(QStringLiteral("INSERT INTO confirmada VALUES ") + v.join(u','));
  }
  verifica("weighings confirmed twice (same id)",
           QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM confirmada GROUP BY id HAVING count(*) > 1) D"));
  verifica("confirmed weighings missing, or with another number, order or station",
           QStringLiteral("SELECT count(*) FROM confirmada C LEFT JOIN kavro_pec.pesagem_desossa PD"
                          " ON PD.id_pesagem_desossa = C.id WHERE PD.id_pesagem_desossa IS NULL OR PD.numero <> C.numero"
                          " OR PD.id_ordem_producao <> C.ordem OR upper(PD.nome_terminal) IS DISTINCT FROM C.estacao"));
  verifica("weighings recorded that no station saw confirmed",
           QStringLiteral("SELECT count(*) FROM %1 PD WHERE NOT EXISTS (SELECT 1 FROM confirmada C"
                          " WHERE C.id = PD.id_pesagem_desossa)").arg(pd));
  return ok;
}

int pai(Opcoes op) {
  if (op.dir.contains(QLatin1String("/.cluster")) || op.dir.endsWith(QLatin1String("test-cluster"))) {
    diz(QStringLiteral("refusing to use %1").arg(op.dir));
    return 2;
  }
  if (!QFileInfo(ferramenta("kavro-simulador-balanca")).isExecutable()) {
    diz(QStringLiteral("%1 not built").arg(ferramenta("kavro-simulador-balanca")));
    return 2;
  }
  diz(QStringLiteral("cluster in %1 ...").arg(op.dir));
  if (scriptDb(op.dir, kBanco, {QStringLiteral("reset")}) != 0) return 1;
  Cluster c;
  c.dir = QDir(op.dir).absolutePath();
  c.ini = c.dir + QStringLiteral("/kavro.ini");
  c.settings = InstallationSettings::load(c.ini);
  c.host = QSettings(c.ini, QSettings::IniFormat).value(QStringLiteral("database/host")).toString();
  int rc = 0;
  std::vector<Rodada> rodadas;
  QStringList erros;
  std::vector<Confirmada> confirmadas;
  try {
    auto su = c.superusuario();
    carrega(*su, *std::max_element(op.estacoes.begin(), op.estacoes.end()));
    std::printf("nproc %d, %s scales, build %s, realistic pace %d ms +/- %.0f%%\n", QThread::idealThreadCount(),
                op.serial ? "serial (socat pseudo-terminal)" : "TCP (loopback)", KAVRO_BUILD_TYPE, op.ritmoMs,
                100 * op.variacao);
    for (bool saturacao : {false, true}) {
      if ((saturacao && !op.saturacao) || (!saturacao && !op.ritmo)) continue;
      for (int n : op.estacoes) {
        if (op.ordens != Opcoes::Ordens::Cada)
          rodadas.push_back(roda(c, op, saturacao, n, false, confirmadas, erros));
        if (op.ordens == Opcoes::Ordens::Cada || (op.ordens == Opcoes::Ordens::Ambas && saturacao && n > 1))
          rodadas.push_back(roda(c, op, saturacao, n, true, confirmadas, erros));
      }
    }
    std::printf("\nsummary (confirmation: stable frame at the station's port to the weighing committed and the"
                " station ready)\n");
    std::printf("  mode        orders  stations  weighings  per s  x first  per s/station  median ms  p99 ms  lock wait ms/weighing"
                "  load avg\n");
    for (const Rodada& r : rodadas) {
      const Rodada* primeira = &r;
      for (const Rodada& o : rodadas)
        if (o.modo == r.modo && o.estacoes < primeira->estacoes) primeira = &o;
      std::printf("  %-10s  %-6s  %8d  %9d  %5.1f  %7.2f  %13.2f  %9.2f  %6.2f  %21.1f  %4.2f-%4.2f\n", qPrintable(r.modo),
                  r.ordemPorEstacao ? "each" : "one", r.estacoes, r.pesagens, r.porSegundo, r.porSegundo / std::max(0.001, primeira->porSegundo),
                  r.porSegundo / r.estacoes, r.mediana, r.p99, r.esperaLockMs, r.cargaAntes, r.cargaDepois);
    }
    for (const QString& modo : {QStringLiteral("realistic"), QStringLiteral("saturation")}) {
      const Rodada *um = nullptr, *mais = nullptr;
      for (const Rodada& r : rodadas)
        if (r.modo == modo && r.ordemPorEstacao == (op.ordens == Opcoes::Ordens::Cada)) {
          if (!um || r.estacoes < um->estacoes) um = &r;
          if (!mais || r.estacoes > mais->estacoes) mais = &r;
        }
      if (um && mais && um != mais)
        std::printf("  %s: p99 with %d stations / p99 with %d = %.2fx; throughput %.2fx for %.0fx the stations\n",
                    qPrintable(modo), mais->estacoes, um->estacoes, mais->p99 / std::max(0.001, um->p99),
                    mais->porSegundo / std::max(0.001, um->porSegundo), double(mais->estacoes) / um->estacoes);
    }
    if (!confere(*su, confirmadas)) rc = 1;
  } catch (const std::exception& x) {
    diz(QStringLiteral("error: %1").arg(QString::fromUtf8(x.what())));
    rc = 1;
  }
  for (const Rodada& r : rodadas)
    if (r.falhas) {
      erros << QStringLiteral("%1 %2 stations: %3 stable weights not recorded").arg(r.modo).arg(r.estacoes).arg(r.falhas);
    }
  if (!erros.isEmpty()) {
    std::printf("\nproblems (%lld)\n", static_cast<long long>(erros.size()));
    for (int i = 0; i < std::min<qsizetype>(erros.size(), 30); ++i) std::printf("  %s\n", qPrintable(erros[i]));
    rc = 1;
  }
  std::fflush(stdout);
  if (!op.manter) {
    scriptDb(op.dir, kBanco, {QStringLiteral("stop")});
    QDir(op.dir).removeRecursively();
  }
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.value(0) == QLatin1String("--filha")) {
    ArgsEstacao a;
    a.ini = args.value(1);
    a.host = args.value(2);
    a.ordem = args.value(3).toInt();
    a.saturacao = args.value(4) == QLatin1String("saturacao");
    a.ritmoMs = args.value(5).toInt();
    a.variacao = args.value(6).toDouble();
    a.duracaoMs = args.value(7).toInt();
    try {
      return estacao(a);
    } catch (const std::exception& x) {
      std::printf("E %s\n", x.what());
      std::fflush(stdout);
      return 1;
    }
  }
  Opcoes op;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    const QString v = args.value(i + 1);
    if (a == QLatin1String("--estacoes")) {
      op.estacoes.clear();
      for (const QString& n : v.split(u',', Qt::SkipEmptyParts)) op.estacoes << std::max(1, n.toInt());
      ++i;
    } else if (a == QLatin1String("--modo")) {
      op.ritmo = v != QLatin1String("saturacao");
      op.saturacao = v != QLatin1String("ritmo");
      ++i;
    } else if (a == QLatin1String("--ritmo-ms")) {
      op.ritmoMs = std::max(1, v.toInt());
      ++i;
    } else if (a == QLatin1String("--variacao")) {
      op.variacao = std::clamp(v.toDouble(), 0.0, 0.95);
      ++i;
    } else if (a == QLatin1String("--duracao-ritmo")) {
      op.duracaoRitmo = std::max(1, v.toInt());
      ++i;
    } else if (a == QLatin1String("--duracao-saturacao")) {
      op.duracaoSaturacao = std::max(1, v.toInt());
      ++i;
    } else if (a == QLatin1String("--ordem-por-estacao")) {
      op.ordens = Opcoes::Ordens::Cada;
    } else if (a == QLatin1String("--ordens-ambas")) {
      op.ordens = Opcoes::Ordens::Ambas;
    } else if (a == QLatin1String("--balanca")) {
      op.serial = v != QLatin1String("tcp");
      ++i;
    } else if (a == QLatin1String("--manter")) {
      op.manter = true;
    } else if (a.startsWith(QLatin1String("--"))) {
      diz(QStringLiteral("unknown option %1").arg(a));
      return 2;
    } else {
      op.dir = a;
    }
  }
  if (op.estacoes.isEmpty()) return 2;
  return pai(op);
}
