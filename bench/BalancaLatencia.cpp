// Time from a scale frame's arrival on a serial port to the net weight
// reaching the screen interface, through the real serial stack: a socat
// pseudo-terminal pair, the port, the start/stop framer and the reading
// routine. Scales send 5 to 10 frames a second; the cost per frame must be
// a vanishing fraction of that.
//
//   kavro_bench_latencia [frames]      (needs socat)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "devices/LeituraBalanca.h"
#include "devices/portas/Portas.h"

using namespace kavro;
using namespace kavro::devices;

namespace {

// Only mostraPeso acts: it runs aoMostrar, which records one latency sample.
struct Tela : ReceptorPeso {
  std::function<void()> aoMostrar;
  void mostraPeso(const PesoLido&) override {
    if (aoMostrar) aoMostrar();
  }
  void habilitaConfirma(bool) override {}
  void ofertaPeso(double) override {}
  void confirmaAutomatico() override {}
  void marcaF12Manual(bool) override {}
  void confirmaRespostaBalanca() override {}
  void erroLeitura(const QString&) override {}
  double pesoLinhaAtualGrade() override { return 0; }
};

// CPU time of this process, all its threads; socat runs in its own process and is not counted.
double cpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // At least 10 frames; a non-numeric argument makes atoi return 0, which becomes 10.
  const int frames = argc > 1 ? std::max(10, atoi(argv[1])) : 500;
  QTemporaryDir dir;
  const QString a = dir.filePath("balanca"), b = dir.filePath("estacao");
  QProcess socat;
  socat.start("socat", {"pty,raw,echo=0,link=" + a, "pty,raw,echo=0,link=" + b});
  if (!socat.waitForStarted(5000)) {
    std::fprintf(stderr, "socat is needed (apt-get install socat)\n");
    return 2;
  }
  // Waits up to 100 × 20 ms = 2 s for socat to create both links.
  for (int i = 0; i < 100 && !(QFileInfo::exists(a) && QFileInfo::exists(b)); ++i) QThread::msleep(20);

  Tela tela;
  LeituraBalanca leitura(tela);
  ParametrosBalanca estacao;
  estacao.balancaEstacao = estacao.balanca = "TOLEDO";
  estacao.caracterInicio = 2;
  // Frames end in CR (13), the same stop string the packet framer uses below.
  estacao.caracterFim = 13;
  estacao.caracterEstabColuna = " ";
  estacao.caracterEstab = " ";
  leitura.defineEstacaoPadrao(estacao, 3);
  leitura.estado().Pesando = true;
  leitura.estado().Nova_Pesagem = true;

  TComPort porta("ComPortBalanca");
  // canonicalFilePath follows socat's symlink to the pseudo-terminal device itself.
  porta.Port = QFileInfo(b).canonicalFilePath();
  if (!porta.Open()) {
    std::fprintf(stderr, "could not open %s\n", qPrintable(porta.Port));
    return 2;
  }
  TComDataPacket pacote;
  pacote.StartString = QStringLiteral("\x02");
  pacote.StopString = QStringLiteral("\r");
  pacote.setComPort(&porta);
  // Each packet from STX to CR is parsed on this thread, inside the same event loop as the sender
  // timer.
  QObject::connect(&pacote, &TComDataPacket::packet, [&](const QString& msg) { leitura.LeituraFixa(msg); });

  // The instrument end, opened for writing without O_NONBLOCK.
  const int fd = ::open(QFile::encodeName(QFileInfo(a).canonicalFilePath()).constData(), O_WRONLY | O_NOCTTY);
  if (fd < 0) return 2;

  std::vector<double> latencias;
  QElapsedTimer relogio;
  relogio.start();
  qint64 enviado = 0;
  int enviados = 0;
  // Microseconds from the latest write to the screen call. enviado is overwritten on every send,
  // so a frame shown after the next write is measured from that later write.
  tela.aoMostrar = [&] { latencias.push_back((relogio.nsecsElapsed() - enviado) / 1e3); };
  const double cpu0 = cpuSeconds();
  QTimer envio;
  QObject::connect(&envio, &QTimer::timeout, [&] {
    if (enviados == frames) {
      envio.stop();
      QTimer::singleShot(200, &app, &QCoreApplication::quit);
      return;
    }
    // The frames alternate between two readings, so each differs from the one before.
    const QByteArray frame = QByteArray("\x02") + (enviados % 2 ? "A C025000000000\r" : "A C024990000000\r");
    enviado = relogio.nsecsElapsed();
    if (::write(fd, frame.constData(), size_t(frame.size())) < 0) std::perror("write");
    ++enviados;
  });
  // One frame every 5 ms: 500 frames take about 2.5 s. After the last one, 200 ms more let late
  // frames arrive before quitting.
  envio.start(5);
  app.exec();
  const double cpu = cpuSeconds() - cpu0;
  ::close(fd);
  porta.Close();
  socat.terminate();
  socat.waitForFinished(2000);

  if (latencias.empty()) {
    std::fprintf(stderr, "no frame reached the screen\n");
    return 1;
  }
  std::sort(latencias.begin(), latencias.end());
  // Index p × n, clamped to the last sample. With 500 samples, p95 picks index 475.
  auto pct = [&](double p) { return latencias[std::min(latencias.size() - 1, size_t(p * latencias.size()))]; };
  std::printf("frames sent %d, shown %zu\n", frames, latencias.size());
  std::printf("port to screen latency: median %.0f us, p95 %.0f us, max %.0f us\n", pct(0.5), pct(0.95), latencias.back());
  // Divided by frames sent, not shown, so lost frames still share the cost.
  std::printf("process CPU per frame (port, framer, parser, screen call): %.1f us\n", cpu / frames * 1e6);
  // Per-frame CPU × 10 frames/s × 100 gives percent of one core. For example, 20 µs per frame
  // gives 0.0200 %.
  std::printf("at 10 frames a second that is %.4f %% of one core\n", cpu / frames * 10 * 100);
  return 0;
}
