// A serial barcode reader for the bench: sends codes framed by start and
// stop strings over a serial device (one end of a socat pty pair).
//
//   kavro-simulador-leitor --serial DEVICE [--inicio "\x02"] [--fim "\r"]
//       [--codigos "G123,P456"] [--intervalo MS] [--repetir] [--dividir]
//       [--stdin]
//
// --dividir writes each framed code in two pieces, as a slow line would;
// --stdin sends every line typed (hand use) after the listed codes.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

#include "simulador_comum.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser cl;
  cl.setApplicationDescription(QStringLiteral("Barcode reader simulator"));
  cl.addHelpOption();
  cl.addOptions({{QStringLiteral("serial"), QStringLiteral("serial device to write to"), QStringLiteral("device")},
                 {QStringLiteral("inicio"), QStringLiteral("start string"), QStringLiteral("text"),
                  QStringLiteral("\\x02")},
                 {QStringLiteral("fim"), QStringLiteral("stop string"), QStringLiteral("text"),
                  QStringLiteral("\\r")},
                 {QStringLiteral("codigos"), QStringLiteral("codes, comma separated"), QStringLiteral("codes")},
                 {QStringLiteral("intervalo"), QStringLiteral("ms between codes"), QStringLiteral("ms"),
                  QStringLiteral("1000")},
                 {QStringLiteral("repetir"), QStringLiteral("send the codes again and again")},
                 {QStringLiteral("dividir"), QStringLiteral("write each code in two pieces")},
                 {QStringLiteral("stdin"), QStringLiteral("send the lines typed on standard input")}});
  cl.process(app);
  sim::terminaComSinais(app);

  QSerialPort serial;
  if (!cl.isSet(QStringLiteral("serial"))) {
    std::fprintf(stderr, "give --serial DEVICE\n");
    return 2;
  }
  if (!sim::abreSerial(serial, cl.value(QStringLiteral("serial")), 9600)) return 1;
  const QByteArray inicio = sim::desescapa(cl.value(QStringLiteral("inicio")));
  const QByteArray fim = sim::desescapa(cl.value(QStringLiteral("fim")));
  const QStringList codigos = cl.value(QStringLiteral("codigos")).split(QLatin1Char(','), Qt::SkipEmptyParts);
  const bool repetir = cl.isSet(QStringLiteral("repetir"));
  const bool dividir = cl.isSet(QStringLiteral("dividir"));
  const bool entrada = cl.isSet(QStringLiteral("stdin"));

  QTimer relogio;
  relogio.setInterval(cl.value(QStringLiteral("intervalo")).toInt());
  auto envia = [&](const QString& codigo) {
    const QByteArray quadro = inicio + codigo.toLatin1() + fim;
    if (dividir && quadro.size() > 1) {
      const int meio = quadro.size() / 2;
      serial.write(quadro.left(meio));
      serial.flush();
      // the rest well before the next code, so pieces of two codes never mix
      QTimer::singleShot(qMax(1, relogio.interval() / 3), &serial,
                         [&serial, resto = quadro.mid(meio)] { serial.write(resto); });
    } else {
      serial.write(quadro);
    }
  };

  int proximo = 0;
  QObject::connect(&relogio, &QTimer::timeout, [&] {
    if (proximo >= codigos.size()) {
      if (repetir && !codigos.isEmpty()) {
        proximo = 0;
      } else {
        relogio.stop();
        if (!entrada) QTimer::singleShot(200, &app, &QCoreApplication::quit);
        return;
      }
    }
    envia(codigos.at(proximo++));
  });
  relogio.start();

  QSocketNotifier teclado(STDIN_FILENO, QSocketNotifier::Read);
  teclado.setEnabled(entrada);
  QObject::connect(&teclado, &QSocketNotifier::activated, [&] {
    char linha[512];
    const ssize_t n = ::read(STDIN_FILENO, linha, sizeof linha);
    if (n <= 0) {
      teclado.setEnabled(false);
      return;
    }
    for (const QByteArray& c : QByteArray(linha, static_cast<int>(n)).split('\n'))
      if (!c.trimmed().isEmpty()) envia(QString::fromLatin1(c.trimmed()));
  });
  return app.exec();
}
