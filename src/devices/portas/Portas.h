#pragma once
// Scale and reader ports of the station: serial ports with a start/stop
// packet framer, TCP connections to network scales, the "PORT.INI"
// fallback of serial settings and the search for the port a scale talks
// on. Everything runs on the thread that owns the objects (the screen's);
// nothing here sleeps: each wait is a timer and its result arrives through
// a callback, in the order the waits would have given.
#include <QObject>
#include <QPointer>
#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <QTcpSocket>
#include <QTimer>
#include <exception>
#include <functional>

#include "devices/Rotinas.h"

namespace kavro {

// A serial port with the settings the parameters give. Port is the name as
// stored ("COM3", "/dev/ttyUSB0"); the device opened is dispositivoDaPorta(Port).
class TComPort : public QObject {
  Q_OBJECT
 public:
  // The name is the component's: it names the port's section in "PORT.INI".
  explicit TComPort(const QString& nomeComponente, QObject* parent = nullptr);
  ~TComPort() override;

  QString Port = QStringLiteral("COM1");
  qint32 BaudRate = 9600;
  QSerialPort::DataBits DataBits = QSerialPort::Data8;
  QSerialPort::StopBits StopBits = QSerialPort::OneStop;
  QSerialPort::Parity Parity = QSerialPort::NoParity;
  QSerialPort::FlowControl FlowControl = QSerialPort::NoFlowControl;

  bool Open();  // false when the device could not be opened
  void Close();
  bool Connected() const { return serial_.isOpen(); }
  // Empties what the driver holds (and a framer's partial packet).
  void ClearBuffer(bool entrada, bool saida);
  qint64 WriteStr(const QByteArray& dados);
  QString dispositivo() const;

  void StoreSettings(const QString& arquivoIni) const;
  void LoadSettings(const QString& arquivoIni);

  // While the port is read directly (port detection) the bytes go to the
  // reader, not to the framer.
  void setLeituraDireta(bool direta) { leituraDireta_ = direta; }
  QByteArray lerDisponivel(qint64 maximo) { return serial_.read(maximo); }

 signals:
  void dadosRecebidos(const QByteArray& dados);
  void entradaLimpa();
  // The device went away under the open port (unplugged, its driver or the
  // program behind a virtual port gone): the port is closed already. A
  // read that fails counts as that too; left open, such a port would
  // report the failure again on every turn of the event loop.
  void dispositivoPerdido();

 private:
  void aoLer();
  QSerialPort serial_;
  bool leituraDireta_ = false;
};

// Cuts the byte stream of a port into packets from StartString to
// StopString, both included when IncludeStrings. With only a start string a
// packet runs up to the next start; with neither, every chunk is a packet.
// A start string inside a packet means the text before it lost its stop
// string: that text is dropped and the packet begins at the later start.
//
// What it keeps is bounded: a packet still open after TamanhoMaximoPacote
// characters is no scale message or barcode but a line without its stop
// string (a wrong setting, a device talking another protocol); it is
// dropped, and the framer waits for the next start string (or, without
// one, for the stop string that ends the dropped text). Each character is
// searched once, however the stream is chunked.
class TComDataPacket : public QObject {
  Q_OBJECT
 public:
  explicit TComDataPacket(QObject* parent = nullptr) : QObject(parent) {}
  QString StartString;
  QString StopString;
  bool IncludeStrings = true;
  bool DiscardNull = false;
  static constexpr int kTamanhoMaximoPacote = 1024;
  int TamanhoMaximoPacote = kTamanhoMaximoPacote;

  void setComPort(TComPort* porta);  // nullptr detaches
  TComPort* comPort() const { return porta_; }
  void ResetBuffer();
  void alimentar(const QByteArray& dados);
  // Characters kept for the packet still open.
  qsizetype tamanhoBuffer() const { return buffer_.size(); }

 signals:
  void packet(const QString& texto);

 private:
  void corta(QStringList& pacotes);
  QPointer<TComPort> porta_;
  QMetaObject::Connection dados_, limpa_;
  QString buffer_;
  // How far into the open packet the stop (or next start) string has been
  // looked for already.
  qsizetype procurado_ = 0;
  // An overlong text without a start string is being dropped up to its stop.
  bool descartando_ = false;
  // Changes with every reset: a packet handler that empties the buffer
  // also drops the packets cut from the same chunk after its own.
  quint64 geracao_ = 0;
};

// The connection to a network scale: every text received is one message;
// socket errors raise nothing.
class TClientSocket : public QObject {
  Q_OBJECT
 public:
  explicit TClientSocket(QObject* parent = nullptr);
  QString Host;
  quint16 Port = 0;

  bool Active() const { return socket_.state() == QAbstractSocket::ConnectedState; }
  void Open();
  void Close();
  // Another attempt to connect to the same scale after the connection was
  // lost: a failure is no opening error to tell (aoFalharAbertura).
  void reconecta();
  // Opens after the given pause unless closed meanwhile.
  void abrirApos(int ms);
  bool aberturaPendente() const { return pendente_.isActive(); }
  qint64 enviar(const QByteArray& dados) { return socket_.write(dados); }
  QTcpSocket& socket() { return socket_; }
  // Told when the opening itself fails (the name does not resolve); other
  // socket errors raise nothing.
  std::function<void(const QString&)> aoFalharAbertura;

 signals:
  void textoRecebido(const QString& texto);
  void aberturaIniciada();
  void conectado();
  // The scale closed the connection or the network dropped it; our own
  // Close() says nothing.
  void conexaoPerdida();

 private:
  QTcpSocket socket_;
  QTimer pendente_;
  bool abrindo_ = false;
  bool conectado_ = false;
};

// ---- serial devices of this machine
// The serial devices the system lists, in a stable order (sorted by path),
// then the paths of the environment variable KAVRO_PORTAS_SERIAIS
// (separated by ':') in the order given, so virtual ports of simulators
// take part. A listing may replace the system part (tests).
QStringList portasSeriaisDoSistema();
void definirListagemPortasSistema(std::function<QStringList()> listagem);  // empty: the system's
// "COMn" (any case) is the n-th device of the list above; any other name
// is the device itself, as written.
QString dispositivoDaPorta(const QString& nome);

// ---- settings
void aplicaConfiguracaoSerial(TComPort& porta, int bitsSegundos, int bitsDados, double bitsParada,
                              TParidadePeriferico paridade, TControleFluxo fluxo, bool leitor);
QString caminhoPortIni(const QString& pasta = {}, const QString& arquivo = QStringLiteral("PORT.INI"));
// Errors ignored.
void GravarConfiguracaoPorta(TComPort& porta, const QString& pasta = {},
                             const QString& arquivo = QStringLiteral("PORT.INI"));

// ---- opening and closing
bool AbrirPortaBalanca(QObject* porta, const TParametrizacaoPeriferico& parametros);
bool AbrirPortaLeitor(QObject* porta, TComDataPacket* pacote, const TParametrizacaoPeriferico& parametros);
void FecharPorta(QObject* porta);
bool PortaSerialExiste(const QString& nome);

// Switches the port to that name, opens it and reads every 4 ms until
// something arrives, 31 reads at most; the text (empty for none or for a
// port that did not open) goes to `pronto`, on a later turn of the event loop.
void LerPortaSerial(TComPort& porta, const QString& nome, std::function<void(const QString&)> pronto);

struct ResultadoDeteccao {
  bool executada = false;  // detection asked for by the item
  QString porta;           // where the scale answered; empty: nowhere
  std::exception_ptr erro; // storing the new port failed
};
// With detectar_porta_serial = 1: the port's own name first, then the
// system's serial devices (20 at most), until one delivers data. A scale
// found elsewhere than the item says has its port stored; found nowhere, a
// warning and the configured port stays selected. `fim` runs when done.
void DetectarPortaBalanca(const TParametrizacaoPeriferico& parametros, TComPort& porta,
                          std::function<void(const ResultadoDeteccao&)> fim = {});

// Three pauses of 300 ms (counted from the moment a pending opening starts),
// then true when connected, else the warning.
void VerificaConexaoBalancaIP(TClientSocket& cliente, std::function<void(bool)> pronto = {});

}  // namespace kavro
