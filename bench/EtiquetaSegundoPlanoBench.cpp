// The screen thread's longest stall while labels are printed in the
// background to a printer that answers, refuses, cannot be reached or
// hangs; and, for contrast, how long one label printed on the screen's own
// thread holds it (the way the session printed before its labels moved to
// the background). A plain program on a private cluster, not a test.
//
//   kavro_bench_etiquetas [DIR] [--pedidos N] [--manter]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSettings>
#include <QTimer>
#include <atomic>
#include <thread>

#include "BenchComum.h"
#include "database/U_Datamodule_Library.h"
#include "forms/Dialogs.h"
#include "labels/FilaImpressao.h"
#include "labels/GeraEtiquetaProducao.h"
#include "labels/Impressora.h"
#include "labels/MotorLayout.h"
#include "labels/saida/ImpressoraEstacao.h"

using namespace kavro;
using namespace kavro::bench;

namespace {

const QString kBanco = QStringLiteral("kavro_bench_etiquetas");

class DialogosMudos : public DialogService {
 public:
  int message(const MessageRequest& r) override {
    ++n;
    return r.defaultButton;
  }
  int n = 0;
};

// The screen thread's longest gap between two 2 ms ticks.
class Sonda {
 public:
  Sonda() {
    relogio_.start();
    QObject::connect(&tique_, &QTimer::timeout, [this] {
      const qint64 agora = relogio_.nsecsElapsed();
      if (ultimo_ != 0) pior_ = std::max(pior_, (agora - ultimo_) / 1e6 - 2.0);
      ultimo_ = agora;
    });
    tique_.setTimerType(Qt::PreciseTimer);
    tique_.start(2);
  }
  double fase() {
    const double p = pior_;
    pior_ = 0;
    ultimo_ = 0;
    return p;
  }

 private:
  QElapsedTimer relogio_;
  QTimer tique_;
  qint64 ultimo_ = 0;
  double pior_ = 0;
};

void roda(int ms) {
  QEventLoop l;
  QTimer::singleShot(ms, &l, &QEventLoop::quit);
  l.exec();
}

// Loopback ports: one that accepts every connection and never reads (a
// printer that hangs), one that nobody listens on (refuses).
struct Portas {
  int pendura = -1;
  quint16 portaPendura = 0, portaFechada = 0;
  std::atomic<bool> fim{false};
  std::thread aceita;
  std::vector<int> presas;
  static int escuta(quint16& porta) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, 64);
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    porta = ntohs(a.sin_port);
    return fd;
  }
  Portas() {
    pendura = escuta(portaPendura);
    const int f = escuta(portaFechada);
    ::close(f);
    aceita = std::thread([this] {
      while (!fim) {
        const int c = ::accept(pendura, nullptr, nullptr);
        if (c >= 0) presas.push_back(c);
      }
    });
  }
  ~Portas() {
    fim = true;
    ::shutdown(pendura, SHUT_RDWR);
    ::close(pendura);
    aceita.join();
    for (int c : presas) ::close(c);
  }
};

// A port that never answers at all (a device stuck): every opening waits
// `ms` and then fails.
class ImpressoraParada : public etiquetas::Impressora {
 public:
  explicit ImpressoraParada(int ms) : ms_(ms) {}
  std::unique_ptr<etiquetas::CanalImpressao> abreTexto(const QString& porta) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms_));
    throw Error(QStringLiteral("Problemas ao abrir conexão com a porta ") + porta + QStringLiteral(" da impressora !"));
  }
  void enviaDados(const QString&, const QString& porta) override { abreTexto(porta); }

 private:
  int ms_;
};

// A listener whose queue is full and never accepted: a connection to it
// is never answered, as with a printer that is gone from the network.
struct FilaCheia {
  int fd = -1;
  quint16 porta = 0;
  std::vector<int> clientes;
  FilaCheia() {
    fd = Portas::escuta(porta);
    ::listen(fd, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(porta);
    for (int i = 0; i < 4; ++i) {
      const int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
      clientes.push_back(c);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ~FilaCheia() {
    for (int c : clientes) ::close(c);
    ::close(fd);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QString dir = QStringLiteral("/tmp/kavro-bench-etiquetas");
  int pedidos = 5;
  bool manter = false;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--pedidos") && i + 1 < args.size()) pedidos = std::max(1, args[++i].toInt());
    else if (args[i] == QLatin1String("--manter")) manter = true;
    else dir = args[i];
  }
  if (dir.contains(QLatin1String("/.cluster")) || dir.endsWith(QLatin1String("test-cluster"))) {
    diz(QStringLiteral("refusing to use %1").arg(dir));
    return 2;
  }
  DialogosMudos dialogos;
  setDialogService(&dialogos);
  etiquetas::ImpressoraEstacao impressora;
  etiquetas::setImpressora(&impressora);
  diz(QStringLiteral("cluster in %1 ...").arg(dir));
  if (scriptDb(dir, kBanco, {QStringLiteral("reset")}) != 0) return 1;
  int rc = 0;
  try {
    const InstallationSettings s = InstallationSettings::load(dir + QStringLiteral("/kavro.ini"));
    const QString host =
        QSettings(dir + QStringLiteral("/kavro.ini"), QSettings::IniFormat).value(QStringLiteral("database/host")).toString();
    {
      db::ConnectOptions o;
      o.conninfo = QStringLiteral("host='%1' dbname=%2 user=postgres").arg(host, kBanco);
      auto su = db::Connection::open(o);
      su->exec("INSERT INTO kavro_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql) VALUES (9501,"
               " 'BENCH', 'S', 0, 'SELECT CAST(:NUMERO_CAIXA AS text) AS caixa, CAST(:PESO AS numeric) AS peso')");
      su->exec("INSERT INTO kavro_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo)"
               " VALUES (95011, 9501, 1, 0)");
      su->exec("INSERT INTO kavro_ven.layout_exp_campo (id_layout_exp_registro, ordem, tipo, conteudo) VALUES"
               " (95011, 1, 'C', '^XA^FD'), (95011, 2, 'V', 'caixa'), (95011, 3, 'C', '^FS^XZ')");
    }
    db::ConnectOptions o;
    o.conninfo = QStringLiteral("host='%1' dbname=%2").arg(host, kBanco);
    o.user = s.user;
    o.password = s.password;
    auto conexao = db::Connection::open(o);
    executaPassosAposConectar(*conexao, s.rolePassword, 1);
    TDatabase base(QStringLiteral("Data_Base"));
    base.setSettings(s);
    base.attachHandle(conexao->handle());

    Portas portas;
    // a printer that answers: every job read and dropped
    quint16 portaBoa = 0;
    const int boa = Portas::escuta(portaBoa);
    std::atomic<bool> fimBoa{false};
    std::thread leBoa([&] {
      while (!fimBoa) {
        const int c = ::accept(boa, nullptr, nullptr);
        if (c < 0) continue;
        char b[4096];
        while (::read(c, b, sizeof b) > 0) {
        }
        ::close(c);
      }
    });
    FilaCheia cheia;
    ImpressoraParada parada(5000);
    struct Caso {
      const char* nome;
      QString porta;
      etiquetas::Impressora* camada;
    };
    const Caso casos[] = {
        {"answers", QStringLiteral("tcp://127.0.0.1:%1").arg(portaBoa), &impressora},
        {"refuses", QStringLiteral("tcp://127.0.0.1:%1").arg(portas.portaFechada), &impressora},
        {"no-route", QStringLiteral("tcp://192.0.2.1:9100"), &impressora},
        {"no-answer", QStringLiteral("tcp://127.0.0.1:%1").arg(cheia.porta), &impressora},
        {"accepts-only", QStringLiteral("tcp://127.0.0.1:%1").arg(portas.portaPendura), &impressora},
        {"port-stuck", QStringLiteral("PRN"), &parada},
    };
    Sonda sonda;
    diz(QStringLiteral("connect timeout %1 ms, write timeout %2 ms, pause under the lock %3 ms, %4 requests each")
            .arg(etiquetas::ImpressoraEstacao::tempoConexaoMs)
            .arg(etiquetas::ImpressoraEstacao::tempoEscritaMs)
            .arg(etiquetas::pausaEntreEtiquetasMs)
            .arg(pedidos));
    diz(QStringLiteral("%1 %2 %3 %4 %5").arg(QStringLiteral("printer"), -12)
            .arg(QStringLiteral("bg stall max"), 14)
            .arg(QStringLiteral("bg all done"), 13)
            .arg(QStringLiteral("messages"), 9)
            .arg(QStringLiteral("on-thread stall"), 16));
    for (const Caso& c : casos) {
      etiquetas::setImpressora(c.camada);
      // background: one request every 50 ms, the screen's loop running
      dialogos.n = 0;
      roda(50);
      sonda.fase();
      const auto t0 = Relogio::now();
      for (int i = 0; i < pedidos; ++i) {
        etiquetas::TEtiqueta e;
        e.numeroCaixa = QStringLiteral("BENCH%1").arg(i);
        e.idLayoutImpressao = 9501;
        e.portaImpressora = c.porta;
        e.pesoLiquido = 10.0;
        e.idLinhaProducao = 1;
        etiquetas::TGeraEtiquetaTesteira::CriarEtq(e);
        roda(50);
      }
      while (etiquetas::ThreadEtiqueta::ativas() > 0) roda(20);
      const double todas = msDesde(t0);
      const double stall = sonda.fase();
      const int mensagens = dialogos.n;
      // the same label composed and written on the screen's thread
      const auto t1 = Relogio::now();
      try {
        etiquetas::imprimeLayout(base, 9501,
                                 QStringLiteral("SELECT CAST(:NUMERO_CAIXA AS text) AS caixa, CAST(:PESO AS numeric) AS peso"),
                                 {{QStringLiteral("NUMERO_CAIXA"), QStringLiteral("SINCRONA")}, {QStringLiteral("PESO"), 1.0}},
                                 c.porta);
      } catch (const std::exception&) {
      }
      const double naThread = msDesde(t1);
      diz(QStringLiteral("%1 %2 %3 %4 %5")
              .arg(QString::fromLatin1(c.nome), -12)
              .arg(QStringLiteral("%1 ms").arg(stall, 0, 'f', 1), 14)
              .arg(QStringLiteral("%1 ms").arg(todas, 0, 'f', 0), 13)
              .arg(mensagens, 9)
              .arg(QStringLiteral("%1 ms").arg(naThread, 0, 'f', 1), 16));
    }
    etiquetas::FilaImpressao::esperaOciosa();
    fimBoa = true;
    ::shutdown(boa, SHUT_RDWR);
    ::close(boa);
    leBoa.join();
  } catch (const std::exception& e) {
    diz(QStringLiteral("failed: %1").arg(QString::fromUtf8(e.what())));
    rc = 1;
  }
  etiquetas::setImpressora(nullptr);
  if (!manter) {
    scriptDb(dir, kBanco, {QStringLiteral("stop")});
    QDir(dir).removeRecursively();
  }
  return rc;
}
