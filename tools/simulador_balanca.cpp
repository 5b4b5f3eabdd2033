// A scale for the bench: sends weights in the layout of one of the models
// the station reads, over a serial device (one end of a socat pty pair) or
// as a TCP server on loopback, either continuously or once per command
// character (request-reply scales).
//
//   kavro-simulador-balanca (--serial DEVICE | --tcp PORT)
//       [--layout configuravel|toledo|lider|digitron|colchetes]
//       [--sequencia "0,5.2?,12.345*3,~,!,0"] [--intervalo MS] [--uma-vez]
//       [--comando CODE] [--decimais N] [--estavel C] [--instavel C]
//
// Sequence steps, sent in order and then from the start again (unless
// --uma-vez): "12.345" a stable weight, "12.345?" the same unstable
// (settling), "0" the item removed, "~" line noise without framing, "!" a
// malformed frame (letters in the weight field); "*N" repeats a step.
// A frame damaged on the line: "-N" after a step loses its byte N
// (0-based), "+N" gets a '7' before its byte N ("26.624?-2").
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSerialPort>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "simulador_comum.h"

namespace {

struct Passo {
  enum Tipo { Peso, Ruido, Malformado } tipo = Peso;
  double peso = 0;
  bool estavel = true;
  int perde = -1;      // byte lost on the line
  int acrescenta = -1; // a byte added before this one
};

QList<Passo> leSequencia(const QString& texto) {
  QList<Passo> passos;
  for (QString t : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    t = t.trimmed();
    int vezes = 1;
    const int estrela = t.indexOf(QLatin1Char('*'));
    if (estrela > 0) {
      vezes = qMax(1, t.mid(estrela + 1).toInt());
      t = t.left(estrela);
    }
    Passo p;
    const int dano = static_cast<int>(std::max(t.lastIndexOf(QLatin1Char('-')), t.lastIndexOf(QLatin1Char('+'))));
    if (dano > 0) {
      (t.at(dano) == QLatin1Char('-') ? p.perde : p.acrescenta) = t.mid(dano + 1).toInt();
      t = t.left(dano);
    }
    if (t == QLatin1String("~")) p.tipo = Passo::Ruido;
    else if (t == QLatin1String("!")) p.tipo = Passo::Malformado;
    else {
      p.estavel = !t.endsWith(QLatin1Char('?'));
      if (!p.estavel) t.chop(1);
      p.peso = t.toDouble();
    }
    for (int i = 0; i < vezes; ++i) passos << p;
  }
  return passos;
}

struct Formato {
  QString layout;
  int decimais = 3;
  char estavel = 'S';
  char instavel = 'M';

  QByteArray digitos(double peso) const {
    const qint64 v = std::llround(std::fabs(peso) * std::pow(10.0, decimais));
    return QByteArray::number(v).rightJustified(6, '0').right(6);
  }

  QByteArray quadro(const Passo& p) const {
    QByteArray q = quadroInteiro(p);
    if (p.perde >= 0 && p.perde < q.size()) q.remove(p.perde, 1);
    if (p.acrescenta >= 0 && p.acrescenta <= q.size()) q.insert(p.acrescenta, '7');
    return q;
  }

  QByteArray quadroInteiro(const Passo& p) const {
    if (p.tipo == Passo::Ruido) return QByteArray("\x7f#\x11 ~~", 6);
    const char estab = p.estavel ? estavel : instavel;
    const QByteArray peso = p.tipo == Passo::Malformado ? QByteArray("1A3B5C") : digitos(p.peso);
    if (layout == QLatin1String("toledo"))  // STX, status A, stability, status C, weight, tare, CR
      return QByteArray("\x02") + '0' + estab + '0' + peso + "000000" + '\r';
    if (layout == QLatin1String("lider"))  // STX, weight, stability, ETX
      return QByteArray("\x02") + peso + estab + '\x03';
    if (layout == QLatin1String("digitron"))  // no start character: stability, space, weight, CR LF
      return QByteArray(1, estab) + ' ' + peso + "\r\n";
    if (layout == QLatin1String("colchetes")) {  // [12.500] stable, [U 12.500] settling
      QByteArray w = p.tipo == Passo::Malformado ? QByteArray("1A.5B") : QByteArray::number(p.peso, 'f', decimais);
      return QByteArray("[") + (p.estavel ? "" : "U ") + w + "]\r\n";
    }
    // configurable layout of the demo plant: STX, stability, six digits, ETX
    return QByteArray("\x02") + estab + peso + '\x03';
  }
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser cl;
  cl.setApplicationDescription(QStringLiteral("Scale simulator"));
  cl.addHelpOption();
  cl.addOptions({{QStringLiteral("serial"), QStringLiteral("serial device to write to"), QStringLiteral("device")},
                 {QStringLiteral("tcp"), QStringLiteral("TCP port to listen on (127.0.0.1)"), QStringLiteral("port")},
                 {QStringLiteral("layout"), QStringLiteral("configuravel, toledo, lider, digitron, colchetes"),
                  QStringLiteral("layout"), QStringLiteral("configuravel")},
                 {QStringLiteral("sequencia"), QStringLiteral("weights to send"), QStringLiteral("steps"),
                  QStringLiteral("0,5.2?,12.345?,12.345*5,0*3")},
                 {QStringLiteral("intervalo"), QStringLiteral("ms between messages"), QStringLiteral("ms"),
                  QStringLiteral("200")},
                 {QStringLiteral("uma-vez"), QStringLiteral("stop after the sequence")},
                 {QStringLiteral("comando"), QStringLiteral("answer only this character code (request-reply)"),
                  QStringLiteral("code")},
                 {QStringLiteral("decimais"), QStringLiteral("implied decimals"), QStringLiteral("n"),
                  QStringLiteral("3")},
                 {QStringLiteral("estavel"), QStringLiteral("stability character"), QStringLiteral("c"),
                  QStringLiteral("S")},
                 {QStringLiteral("instavel"), QStringLiteral("settling character"), QStringLiteral("c"),
                  QStringLiteral("M")}});
  cl.process(app);
  sim::terminaComSinais(app);

  Formato f;
  f.layout = cl.value(QStringLiteral("layout")).toLower();
  f.decimais = cl.value(QStringLiteral("decimais")).toInt();
  f.estavel = cl.value(QStringLiteral("estavel")).toLatin1().append('S').at(0);
  f.instavel = cl.value(QStringLiteral("instavel")).toLatin1().append('M').at(0);
  const QList<Passo> passos = leSequencia(cl.value(QStringLiteral("sequencia")));
  if (passos.isEmpty()) {
    std::fprintf(stderr, "empty sequence\n");
    return 2;
  }
  const bool umaVez = cl.isSet(QStringLiteral("uma-vez"));
  const bool pedido = cl.isSet(QStringLiteral("comando"));
  const char comando = static_cast<char>(cl.value(QStringLiteral("comando")).toInt());
  int proximo = 0;

  QSerialPort serial;
  QTcpServer servidor;
  QList<QTcpSocket*> clientes;

  auto envia = [&](const QByteArray& dados) {
    if (serial.isOpen()) serial.write(dados);
    for (QTcpSocket* c : clientes) c->write(dados);
  };
  auto enviaProximo = [&]() -> bool {
    if (proximo >= passos.size()) {
      if (umaVez) return false;
      proximo = 0;
    }
    envia(f.quadro(passos.at(proximo++)));
    return true;
  };
  auto recebido = [&](const QByteArray& dados) {
    if (pedido && dados.contains(comando)) enviaProximo();
  };

  if (cl.isSet(QStringLiteral("serial"))) {
    if (!sim::abreSerial(serial, cl.value(QStringLiteral("serial")), 9600)) return 1;
    QObject::connect(&serial, &QSerialPort::readyRead, [&] { recebido(serial.readAll()); });
  } else if (cl.isSet(QStringLiteral("tcp"))) {
    if (!servidor.listen(QHostAddress::LocalHost, static_cast<quint16>(cl.value(QStringLiteral("tcp")).toUInt()))) {
      std::fprintf(stderr, "cannot listen: %s\n", qPrintable(servidor.errorString()));
      return 1;
    }
    QObject::connect(&servidor, &QTcpServer::newConnection, [&] {
      while (QTcpSocket* c = servidor.nextPendingConnection()) {
        clientes << c;
        QObject::connect(c, &QTcpSocket::readyRead, [&, c] { recebido(c->readAll()); });
        QObject::connect(c, &QTcpSocket::disconnected, [&, c] {
          clientes.removeAll(c);
          c->deleteLater();
        });
      }
    });
    std::printf("listening on 127.0.0.1:%u\n", servidor.serverPort());
    std::fflush(stdout);
  } else {
    std::fprintf(stderr, "give --serial DEVICE or --tcp PORT\n");
    return 2;
  }

  QTimer relogio;
  if (!pedido) {
    relogio.setInterval(cl.value(QStringLiteral("intervalo")).toInt());
    QObject::connect(&relogio, &QTimer::timeout, [&] {
      if (!enviaProximo()) {
        relogio.stop();
        // leave the last bytes time to drain before the device goes away
        QTimer::singleShot(200, &app, &QCoreApplication::quit);
      }
    });
    relogio.start();
  }
  return app.exec();
}
