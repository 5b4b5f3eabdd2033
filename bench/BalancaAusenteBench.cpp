// How long the screen's thread stalls while the scale goes away and comes
// back: the session's real ports (a socat pseudo-terminal pair for a serial
// scale, a loopback listener for a TCP scale), frames flowing ten times a
// second, then the scale gone for --ausente seconds (the ports try again
// every second), then back. A 5 ms timer on the thread measures every gap;
// the longest gap past its 5 ms is the stall, per phase.
//
//   kavro_bench_balanca_ausente [--ausente S]      (needs socat)
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "database/U_Datamodule_Library.h"
#include "devices/Rotinas.h"
#include "devices/portas/PortasSessao.h"
#include "forms/Dialogs.h"

using namespace kavro;

namespace {

// Warnings would be a modal box on the station: here they are counted.
class Avisos : public DialogService {
 public:
  int message(const MessageRequest& r) override {
    ++n;
    std::fprintf(stderr, "warning: %s\n", qPrintable(r.text));
    return r.defaultButton;
  }
  int n = 0;
};

// The screen thread's longest gap between two 5 ms ticks, per phase.
class Sonda {
 public:
  Sonda() {
    relogio_.start();
    QObject::connect(&tique_, &QTimer::timeout, [this] {
      const qint64 agora = relogio_.nsecsElapsed();
      const double gap = (agora - ultimo_) / 1e6 - 5.0;
      if (ultimo_ != 0) pior_ = std::max(pior_, gap);
      ultimo_ = agora;
    });
    tique_.setTimerType(Qt::PreciseTimer);
    tique_.start(5);
  }
  // The longest stall since the last call (ms), and a new phase begins.
  double fase() {
    const double p = pior_;
    pior_ = 0;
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

struct Resultado {
  double fluindo = 0, ausente = 0, volta = 0;
  int mensagensAntes = 0, mensagensDepois = 0;
  QList<bool> conexao;
};

void mostra(const char* nome, const Resultado& r, int ausente) {
  std::printf("%s\n", nome);
  std::printf("  frames flowing (3 s):           longest stall %.2f ms, %d frames received\n", r.fluindo, r.mensagensAntes);
  std::printf("  scale gone (%d s, retried each s): longest stall %.2f ms\n", ausente, r.ausente);
  std::printf("  scale back (5 s):                longest stall %.2f ms, %d frames received\n", r.volta, r.mensagensDepois);
  QStringList c;
  for (bool b : r.conexao) c << (b ? QStringLiteral("back") : QStringLiteral("gone"));
  std::printf("  told: %s\n", qPrintable(c.join(QStringLiteral(", "))));
}

Resultado serial(int ausente) {
  Resultado r;
  QTemporaryDir dir;
  const QString instrumento = dir.filePath(QStringLiteral("balanca")), estacao = dir.filePath(QStringLiteral("estacao"));
  auto socat = std::make_unique<QProcess>();
  auto liga = [&] {
    socat->start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + instrumento,
                                           QStringLiteral("pty,raw,echo=0,link=") + estacao});
    if (!socat->waitForStarted(5000)) return false;
    for (int i = 0; i < 100 && !(QFileInfo::exists(instrumento) && QFileInfo::exists(estacao)); ++i) QThread::msleep(20);
    return QFileInfo::exists(estacao);
  };
  if (!liga()) {
    std::fprintf(stderr, "socat is needed (apt-get install socat)\n");
    std::exit(2);
  }
  TDatabase db(QStringLiteral("BenchBalancaAusente"));  // never connected: the ports here need no database
  PortasSessaoEstacao portas(db);
  int recebidas = 0;
  portas.aoMensagemBalanca = [&](const QString&, devices::LeituraBalanca::Origem) { ++recebidas; };
  portas.aoConexaoBalanca = [&](bool c) { r.conexao << c; };
  TParametrizacaoPeriferico p;
  p.Parametrizado = true;
  p.balancaComunicacao = QStringLiteral("S");
  p.PortaDispositivo = estacao;
  p.PortaComunicacao = estacao.toUpper();
  p.CaracterInicio = 2;
  p.CaracterFim = 3;
  p.BitsSegundos = 9600;
  p.BitsDados = 8;
  p.BitsParada = 1;
  portas.conectaBalanca(p, 0, QVariant());

  int fd = -1;
  QTimer envio;
  QObject::connect(&envio, &QTimer::timeout, [&] {
    if (fd < 0) return;
    const QByteArray quadro("\x02S011111\x03");
    if (::write(fd, quadro.constData(), size_t(quadro.size())) < 0) {
    }
  });
  auto abreInstrumento = [&] {
    fd = ::open(QFile::encodeName(QFileInfo(instrumento).canonicalFilePath()).constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
  };
  abreInstrumento();
  envio.start(100);
  Sonda sonda;
  roda(3000);
  r.fluindo = sonda.fase();
  r.mensagensAntes = recebidas;
  // unplugged: the pair goes with the device names
  ::close(fd);
  fd = -1;
  socat->terminate();
  socat->waitForFinished(2000);
  roda(ausente * 1000);
  r.ausente = sonda.fase();
  recebidas = 0;
  if (!liga()) std::exit(2);
  abreInstrumento();
  roda(5000);
  r.volta = sonda.fase();
  r.mensagensDepois = recebidas;
  envio.stop();
  ::close(fd);
  portas.liberaTudo();
  socat->terminate();
  socat->waitForFinished(2000);
  return r;
}

Resultado tcp(int ausente) {
  Resultado r;
  QTcpServer rede;
  if (!rede.listen(QHostAddress::LocalHost)) std::exit(2);
  const quint16 porta = rede.serverPort();
  std::unique_ptr<QTcpSocket> lado;
  QObject::connect(&rede, &QTcpServer::newConnection, [&] { lado.reset(rede.nextPendingConnection()); });
  TDatabase db(QStringLiteral("BenchBalancaAusenteTcp"));
  PortasSessaoEstacao portas(db);
  int recebidas = 0;
  portas.aoMensagemBalanca = [&](const QString&, devices::LeituraBalanca::Origem) { ++recebidas; };
  portas.aoConexaoBalanca = [&](bool c) { r.conexao << c; };
  TParametrizacaoPeriferico p;
  p.Parametrizado = true;
  p.balancaComunicacao = QStringLiteral("I");
  p.balancaIP = QStringLiteral("127.0.0.1");
  p.balancaIpPorta = porta;
  portas.conectaBalanca(p, 0, QVariant());
  QTimer envio;
  QObject::connect(&envio, &QTimer::timeout, [&] {
    if (lado && lado->state() == QAbstractSocket::ConnectedState) lado->write("[11.111]\r\n");
  });
  envio.start(100);
  Sonda sonda;
  roda(3000);
  r.fluindo = sonda.fase();
  r.mensagensAntes = recebidas;
  // the scale closes the connection and takes no other
  rede.close();
  if (lado) lado->disconnectFromHost();
  roda(ausente * 1000);
  r.ausente = sonda.fase();
  recebidas = 0;
  if (!rede.listen(QHostAddress::LocalHost, porta)) std::exit(2);
  roda(5000);
  r.volta = sonda.fase();
  r.mensagensDepois = recebidas;
  envio.stop();
  portas.liberaTudo();
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int ausente = 10;
  const QStringList args = app.arguments().mid(1);
  for (int i = 0; i < args.size(); ++i)
    if (args[i] == QLatin1String("--ausente") && i + 1 < args.size()) ausente = std::max(1, args[++i].toInt());
  Avisos avisos;
  setDialogService(&avisos);
  mostra("serial scale (pseudo-terminal) unplugged and plugged back", serial(ausente), ausente);
  mostra("TCP scale that closes its connection and listens again", tcp(ausente), ausente);
  std::printf("warnings shown: %d\n", avisos.n);
  setDialogService(nullptr);
  return 0;
}
