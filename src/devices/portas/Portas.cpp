/*
 * Wraps the serial ports and TCP connections of scales and barcode readers, with helpers that
 * configure, open, close and probe them. A TComPort passes each chunk it reads through
 * dadosRecebidos to an attached TComDataPacket. The packet object keeps the open packet in a
 * buffer and emits whole packets, and ClearBuffer resets that buffer through entradaLimpa. "COMn"
 * names map to the n-th device of portasSeriaisDoSistema wherever a port is opened or checked.
 * Waits never block: LerPortaSerial, DetectarPortaBalanca and VerificaConexaoBalancaIP chain
 * timers and hand results to callbacks, kept alive by shared pointers the timers capture.
 */
#include "devices/portas/Portas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <QSettings>
#include <algorithm>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

#include "forms/Dialogs.h"

namespace kavro {

namespace {
// the context of these texts in the translation files
struct Tr {
  Q_DECLARE_TR_FUNCTIONS(kavro::Dispositivos)
};
}  // namespace

namespace {

// Shows texto in a warning box through the shared dialogs service, under the translated caption
// every warning here uses.
void aviso(const QString& texto) {
  MessageRequest r;
  r.caption = Tr::tr(".:: Advertência ::.");
  r.text = texto;
  r.kind = MsgKind::Warning;
  dialogs().message(r);
}

void dispositivoDesconhecido() {
  // two texts around the carriage return, which a translation file would
  // otherwise carry as an escaped byte
  aviso(Tr::tr("Dispositivo desconhecido.") + QStringLiteral("\r") + Tr::tr("Entre em contato com o suporte técnico!"));
}

// Function-local static, built on first use and shared by portasSeriaisDoSistema and
// definirListagemPortasSistema; an empty function means the system's own listing is used.
std::function<QStringList()>& listagemSistema() {
  static std::function<QStringList()> f;
  return f;
}

// Text stored for a parity in the INI file. LoadSettings matches stored text against these same
// strings, so both sides stay equal. Any unlisted value is written as "None".
QString textoParidade(QSerialPort::Parity p) {
  switch (p) {
    case QSerialPort::EvenParity: return QStringLiteral("Even");
    case QSerialPort::OddParity: return QStringLiteral("Odd");
    case QSerialPort::MarkParity: return QStringLiteral("Mark");
    case QSerialPort::SpaceParity: return QStringLiteral("Space");
    default: return QStringLiteral("None");
  }
}

// Same role for flow control; any value other than the two listed is written as "None".
QString textoFluxo(QSerialPort::FlowControl f) {
  switch (f) {
    case QSerialPort::HardwareControl: return QStringLiteral("Hardware");
    case QSerialPort::SoftwareControl: return QStringLiteral("Software");
    default: return QStringLiteral("None");
  }
}

// Every value other than one and one-and-a-half is written as "2", and LoadSettings reads any
// unknown text back as two stop bits.
QString textoParada(QSerialPort::StopBits s) {
  switch (s) {
    case QSerialPort::OneStop: return QStringLiteral("1");
    case QSerialPort::OneAndHalfStop: return QStringLiteral("1.5");
    default: return QStringLiteral("2");
  }
}

}  // namespace

// ------------------------------------------------------------------ TComPort

TComPort::TComPort(const QString& nomeComponente, QObject* parent) : QObject(parent) {
  setObjectName(nomeComponente);
  connect(&serial_, &QSerialPort::readyRead, this, &TComPort::aoLer);
  // Only a resource or read error on an open port counts as the device going away. The port is
  // closed before the signal, so the error is not raised again. Other errors, such as a failed
  // open, are left alone.
  connect(&serial_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError erro) {
    if (!serial_.isOpen() || (erro != QSerialPort::ResourceError && erro != QSerialPort::ReadError)) return;
    serial_.close();
    emit dispositivoPerdido();
  });
}

TComPort::~TComPort() { serial_.close(); }

QString TComPort::dispositivo() const { return dispositivoDaPorta(Port); }

bool TComPort::Open() {
  // Closing first lets the settings below, including a change of device, take effect on a port
  // that was already open.
  if (serial_.isOpen()) serial_.close();
  serial_.setPortName(dispositivo());
  serial_.setBaudRate(BaudRate);
  serial_.setDataBits(DataBits);
  serial_.setStopBits(StopBits);
  serial_.setParity(Parity);
  serial_.setFlowControl(FlowControl);
  if (!serial_.open(QIODevice::ReadWrite)) return false;
  // Modem lines are never touched: pseudo-terminals (simulators) refuse
  // them, and a port that opened is usable without them.
  serial_.clearError();
  return true;
}

void TComPort::Close() {
  if (serial_.isOpen()) serial_.close();
}

void TComPort::ClearBuffer(bool entrada, bool saida) {
  if (serial_.isOpen()) {
    QSerialPort::Directions d;
    if (entrada) d |= QSerialPort::Input;
    if (saida) d |= QSerialPort::Output;
    if (entrada) serial_.readAll();  // what Qt has already taken from the driver
    serial_.clear(d);
  }
  // Raised even when the port is closed, so an attached framer drops its partial packet in either
  // case.
  if (entrada) emit entradaLimpa();
}

qint64 TComPort::WriteStr(const QByteArray& dados) {
  if (!serial_.isOpen()) return -1;
  return serial_.write(dados);
}

void TComPort::aoLer() {
  // During a direct read the bytes stay in the QSerialPort buffer for lerDisponivel, so the framer
  // never sees them.
  if (leituraDireta_) return;
  const QByteArray dados = serial_.readAll();
  if (!dados.isEmpty()) emit dadosRecebidos(dados);
}

void TComPort::StoreSettings(const QString& arquivoIni) const {
  QSettings ini(arquivoIni, QSettings::IniFormat);
  // The component's name selects the INI section, with "ComPort" for an unnamed port. LoadSettings
  // uses the same rule, so a port reads back what it stored.
  ini.beginGroup(objectName().isEmpty() ? QStringLiteral("ComPort") : objectName());
  ini.setValue(QStringLiteral("Port"), Port);
  ini.setValue(QStringLiteral("BaudRate"), BaudRate);
  ini.setValue(QStringLiteral("DataBits"), static_cast<int>(DataBits));
  ini.setValue(QStringLiteral("StopBits"), textoParada(StopBits));
  ini.setValue(QStringLiteral("Parity"), textoParidade(Parity));
  ini.setValue(QStringLiteral("FlowControl"), textoFluxo(FlowControl));
  ini.endGroup();
  ini.sync();
}

void TComPort::LoadSettings(const QString& arquivoIni) {
  QSettings ini(arquivoIni, QSettings::IniFormat);
  ini.beginGroup(objectName().isEmpty() ? QStringLiteral("ComPort") : objectName());
  // Each key defaults to the current value, so a missing key leaves its field as it was.
  Port = ini.value(QStringLiteral("Port"), Port).toString();
  BaudRate = ini.value(QStringLiteral("BaudRate"), BaudRate).toInt();
  const int dados = ini.value(QStringLiteral("DataBits"), static_cast<int>(DataBits)).toInt();
  // A stored size outside 5 to 8 is ignored and the current DataBits kept.
  if (dados >= 5 && dados <= 8) DataBits = static_cast<QSerialPort::DataBits>(dados);
  const QString parada = ini.value(QStringLiteral("StopBits"), textoParada(StopBits)).toString();
  // Any text other than "1" or "1.5" gives two stop bits, for example "2" or "1,5".
  StopBits = parada == QLatin1String("1")     ? QSerialPort::OneStop
             : parada == QLatin1String("1.5") ? QSerialPort::OneAndHalfStop
                                              : QSerialPort::TwoStop;
  const QString par = ini.value(QStringLiteral("Parity"), textoParidade(Parity)).toString();
  // An unknown parity or flow-control text matches no entry of its loop and leaves the current
  // value.
  for (auto p : {QSerialPort::NoParity, QSerialPort::EvenParity, QSerialPort::OddParity, QSerialPort::MarkParity,
                 QSerialPort::SpaceParity})
    if (par == textoParidade(p)) Parity = p;
  const QString fluxo = ini.value(QStringLiteral("FlowControl"), textoFluxo(FlowControl)).toString();
  for (auto f : {QSerialPort::NoFlowControl, QSerialPort::HardwareControl, QSerialPort::SoftwareControl})
    if (fluxo == textoFluxo(f)) FlowControl = f;
  ini.endGroup();
}

// ------------------------------------------------------------ TComDataPacket

void TComDataPacket::setComPort(TComPort* porta) {
  // Unlinks the previous port before attaching the new one, so chunks of two ports never share a
  // buffer; ResetBuffer also discards the old port's partial packet.
  disconnect(dados_);
  disconnect(limpa_);
  porta_ = porta;
  ResetBuffer();
  if (porta) {
    dados_ = connect(porta, &TComPort::dadosRecebidos, this, &TComDataPacket::alimentar);
    limpa_ = connect(porta, &TComPort::entradaLimpa, this, &TComDataPacket::ResetBuffer);
  }
}

void TComDataPacket::ResetBuffer() {
  buffer_.clear();
  procurado_ = 0;
  descartando_ = false;
  // The changed generation tells an alimentar call still emitting packets that the buffer was
  // reset under it.
  ++geracao_;
}

void TComDataPacket::alimentar(const QByteArray& dados) {
  // Scales and readers speak the plant's single-byte code page.
  QString chegou = QString::fromLatin1(dados);
  if (DiscardNull) chegou.remove(QChar(0));
  if (chegou.isEmpty()) return;
  buffer_ += chegou;

  // With neither string each non-empty chunk is one packet. The buffer is reset before the emit,
  // so a handler already sees an empty framer.
  if (StartString.isEmpty() && StopString.isEmpty()) {
    const QString p = buffer_;
    ResetBuffer();
    emit packet(p);
    return;
  }
  QStringList pacotes;
  corta(pacotes);
  // All packets are cut before any is emitted. If a handler resets the framer (ClearBuffer on the
  // port, say), the generation changes and the remaining packets of this chunk are dropped.
  const quint64 geracao = geracao_;
  for (const QString& p : pacotes) {
    emit packet(p);
    if (geracao_ != geracao) return;
  }
}

// procurado_ counts from pos, the start of the open packet, so a later chunk resumes the stop
// search where the last one ended. Example with start "<" and stop ">": buffer "<abc" leaves
// procurado_ at 4. When "d>" arrives, the search starts at index 4, finds ">" at 5, and cuts
// "<abcd>".
void TComDataPacket::corta(QStringList& pacotes) {
  const qsizetype inicioTam = StartString.size();
  const qsizetype fimTam = StopString.size();
  qsizetype pos = 0;  // what lies before pos is cut or dropped
  if (descartando_) {
    // Only without a start string: the dropped text ends at its stop.
    const qsizetype f = buffer_.indexOf(StopString);
    if (f < 0) {
      // Keeps only the last fimTam-1 characters, which may begin a stop split across chunks.
      // Dropping mode is set only without a start string, so fimTam is at least 1 here.
      buffer_ = buffer_.right(fimTam - 1);
      return;
    }
    descartando_ = false;
    procurado_ = 0;
    // Framing resumes just past the stop that closes the dropped text.
    pos = f + fimTam;
  }
  for (;;) {
    if (inicioTam > 0) {
      const qsizetype i = buffer_.indexOf(StartString, pos);
      if (i < 0) {
        // keep what could still be the beginning of a start string
        pos = std::max(pos, buffer_.size() - (inicioTam - 1));
        procurado_ = 0;
        break;
      }
      // A start found past pos opens a new packet, so its stop search begins anew; a start at pos
      // keeps the earlier progress.
      if (i != pos) procurado_ = 0;
      pos = i;
    }
    const qsizetype conteudo = pos + inicioTam;
    // Skips characters already searched: with pos 0, start "<" and procurado_ 4, conteudo is 1 and
    // the search begins at 4.
    const qsizetype desde = std::max(conteudo, pos + procurado_);
    qsizetype fimConteudo = -1;
    qsizetype fimPacote = -1;
    if (fimTam > 0) {
      fimConteudo = buffer_.indexOf(StopString, desde);
      if (fimConteudo >= 0) fimPacote = fimConteudo + fimTam;
    } else {
      // With only a start string a packet ends where the next start begins; that start belongs to
      // the next packet, not to this one.
      fimConteudo = fimPacote = buffer_.indexOf(StartString, desde);
    }
    if (fimPacote < 0) {
      // The open packet: the last characters may begin the string looked for.
      const qsizetype procura = fimTam > 0 ? fimTam : inicioTam;
      procurado_ = std::max(conteudo, buffer_.size() - (procura - 1)) - pos;
      break;
    }
    if (inicioTam > 0 && fimTam > 0) {
      // A start string inside the packet: what came before it lost its
      // stop string and is no packet; the packet begins there.
      const qsizetype outro = buffer_.lastIndexOf(StartString, fimConteudo - inicioTam);
      // The search from fimConteudo - inicioTam finds the last start that ends before the stop.
      // For "<ab<cd>" it gives 3, so the loop restarts at 3, cuts "<cd>" and drops "<ab".
      if (outro >= conteudo) {
        pos = outro;
        procurado_ = 0;
        continue;
      }
    }
    // Completed by the chunk that also made it too long: dropped all the same.
    if (fimPacote - pos <= TamanhoMaximoPacote)
      pacotes << (IncludeStrings ? buffer_.mid(pos, fimPacote - pos) : buffer_.mid(conteudo, fimConteudo - conteudo));
    // pos passes the packet even when it was too long, so that text is removed with everything
    // before pos.
    pos = fimPacote;
    procurado_ = 0;
    if (pos >= buffer_.size()) break;
  }
  // What remains is the open packet, or a tail that may begin a start string.
  buffer_.remove(0, pos);

  if (buffer_.size() <= TamanhoMaximoPacote) return;
  // The open packet is too long to be one.
  procurado_ = 0;
  if (inicioTam > 0) {
    // A start string far enough from the end may begin a packet of
    // acceptable length (no stop follows it: none followed the first).
    const qsizetype i = buffer_.indexOf(StartString, std::max<qsizetype>(1, buffer_.size() - TamanhoMaximoPacote));
    if (i >= 0) {
      const qsizetype procura = fimTam > 0 ? fimTam : inicioTam;
      // The tail was searched already, so the search resumes there. Example: size 1500, limit
      // 1024, start at 1000, one-character stop: procurado_ = max(inicioTam, 500) = 500 from the
      // new start.
      procurado_ = std::max(inicioTam, buffer_.size() - i - (procura - 1));
      buffer_.remove(0, i);
    } else {
      // No start far enough back: only what could begin a start string survives.
      buffer_ = buffer_.right(inicioTam - 1);
    }
  } else {
    // Without a start string the overlong text is dropped up to the stop that ends it, handled at
    // the top of the next call.
    descartando_ = true;
    buffer_ = buffer_.right(fimTam - 1);
  }
}

// ------------------------------------------------------------- TClientSocket

TClientSocket::TClientSocket(QObject* parent) : QObject(parent) {
  // pendente_ is the pause of abrirApos; being single-shot, it opens once.
  pendente_.setSingleShot(true);
  connect(&pendente_, &QTimer::timeout, this, &TClientSocket::Open);
  // Reports only name-resolution and unsupported-operation failures of an attempt started by Open.
  // abrindo_ is cleared first, so a later error of the same attempt is not reported again.
  connect(&socket_, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError erro) {
    const bool abrindo = abrindo_;
    abrindo_ = false;
    if (abrindo && aoFalharAbertura &&
        (erro == QAbstractSocket::HostNotFoundError || erro == QAbstractSocket::UnsupportedSocketOperationError))
      aoFalharAbertura(socket_.errorString());
  });
  // Raises conexaoPerdida once per connection. Whichever of this handler or disconnected runs
  // first clears conectado_, and the other then returns.
  connect(&socket_, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
    if (!conectado_ || socket_.state() == QAbstractSocket::ConnectedState) return;
    conectado_ = false;
    emit conexaoPerdida();
  });
  connect(&socket_, &QAbstractSocket::disconnected, this, [this] {
    if (!conectado_) return;
    conectado_ = false;
    emit conexaoPerdida();
  });
  connect(&socket_, &QAbstractSocket::connected, this, [this] {
    abrindo_ = false;
    conectado_ = true;
    emit conectado();
  });
  connect(&socket_, &QTcpSocket::readyRead, this, [this] {
    const QByteArray dados = socket_.readAll();
    // Each read is one message, decoded as Latin-1 like the serial framer and not split into
    // packets.
    if (!dados.isEmpty()) emit textoRecebido(QString::fromLatin1(dados));
  });
}

void TClientSocket::Open() {
  // Stops a pending abrirApos so it cannot open twice. The old connection is aborted with
  // conectado_ already false, so its disconnected signal raises no conexaoPerdida.
  pendente_.stop();
  conectado_ = false;
  socket_.abort();
  // Marks this attempt as an opening whose failure aoFalharAbertura hears;
  // VerificaConexaoBalancaIP waits for the aberturaIniciada that follows.
  abrindo_ = true;
  socket_.connectToHost(Host, Port);
  emit aberturaIniciada();
}

void TClientSocket::Close() {
  pendente_.stop();
  abrindo_ = false;
  conectado_ = false;
  socket_.abort();
}

void TClientSocket::reconecta() {
  pendente_.stop();
  conectado_ = false;
  socket_.abort();
  // Unlike Open, abrindo_ stays false so a failure goes unreported, and no aberturaIniciada is
  // emitted.
  abrindo_ = false;
  socket_.connectToHost(Host, Port);
}

// Restarting the single-shot timer replaces an earlier pending pause; Open or Close stop it.
void TClientSocket::abrirApos(int ms) { pendente_.start(ms); }

// ---------------------------------------------------------- devices by name

QStringList portasSeriaisDoSistema() {
  QStringList portas;
  // A listing set by definirListagemPortasSistema is used exactly as returned, unsorted.
  if (listagemSistema()) {
    portas = listagemSistema()();
  } else {
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) portas << info.systemLocation();
    // Sorting gives the stable order the COMn numbering relies on.
    std::sort(portas.begin(), portas.end());
  }
  const QString extra = qEnvironmentVariable("KAVRO_PORTAS_SERIAIS");
  // Extra paths not already listed are appended in the given order, so their COM numbers follow
  // the system's devices.
  for (const QString& p : extra.split(QLatin1Char(':'), Qt::SkipEmptyParts))
    if (!portas.contains(p)) portas << p;
  return portas;
}

void definirListagemPortasSistema(std::function<QStringList()> listagem) { listagemSistema() = std::move(listagem); }

QString dispositivoDaPorta(const QString& nome) {
  static const QRegularExpression com(QStringLiteral("^COM([0-9]+)$"), QRegularExpression::CaseInsensitiveOption);
  const auto m = com.match(nome.trimmed());
  if (m.hasMatch()) {
    const int n = m.captured(1).toInt();
    const QStringList portas = portasSeriaisDoSistema();
    // Example: with "/dev/ttyS0" and "/dev/ttyUSB0" listed, "com2" gives "/dev/ttyUSB0", while
    // "COM0" or "COM3" is returned unchanged.
    if (n >= 1 && n <= portas.size()) return portas.at(n - 1);
  }
  return nome;
}

bool PortaSerialExiste(const QString& nome) {
  if (nome.trimmed().isEmpty()) return false;
  const QByteArray caminho = QFile::encodeName(dispositivoDaPorta(nome));
  // A device exists when it opens read-write now. O_NONBLOCK keeps the open from waiting on modem
  // lines, and O_NOCTTY keeps it from becoming the controlling terminal.
  const int fd = ::open(caminho.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// ------------------------------------------------------------------ settings

void aplicaConfiguracaoSerial(TComPort& porta, int bitsSegundos, int bitsDados, double bitsParada,
                              TParidadePeriferico paridade, TControleFluxo fluxo, bool leitor) {
  // A reader accepts only the shorter list below. A rate outside the relevant list keeps the
  // current BaudRate: 4800 passes for both, 115200 only for a scale.
  static const int balanca[] = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400,
                                56000, 57600, 115200, 128000, 256000};
  static const int leitores[] = {2400, 4800, 9600, 14400, 19200, 38400};
  const bool aceita = leitor ? std::find(std::begin(leitores), std::end(leitores), bitsSegundos) != std::end(leitores)
                             : std::find(std::begin(balanca), std::end(balanca), bitsSegundos) != std::end(balanca);
  if (aceita) porta.BaudRate = bitsSegundos;
  if (bitsDados >= 5 && bitsDados <= 8) porta.DataBits = static_cast<QSerialPort::DataBits>(bitsDados);
  // Exact comparison: only 1.0 and 1.5 pick those settings, and every other value, 2.0 included,
  // gives two stop bits.
  porta.StopBits = bitsParada == 1.0   ? QSerialPort::OneStop
                   : bitsParada == 1.5 ? QSerialPort::OneAndHalfStop
                                       : QSerialPort::TwoStop;
  // An enum value outside these cases leaves the current parity, and likewise flow control below.
  switch (paridade) {
    case ppNenhum: porta.Parity = QSerialPort::NoParity; break;
    case ppPar: porta.Parity = QSerialPort::EvenParity; break;
    case ppImpar: porta.Parity = QSerialPort::OddParity; break;
    case ppMarca: porta.Parity = QSerialPort::MarkParity; break;
    case ppEspaco: porta.Parity = QSerialPort::SpaceParity; break;
  }
  switch (fluxo) {
    case cfNenhum: porta.FlowControl = QSerialPort::NoFlowControl; break;
    case cfHardware: porta.FlowControl = QSerialPort::HardwareControl; break;
    case cfSoftware: porta.FlowControl = QSerialPort::SoftwareControl; break;
  }
}

QString caminhoPortIni(const QString& pasta, const QString& arquivo) {
  // A blank folder falls back to PastaTemporaria().
  const QString p = pasta.trimmed().isEmpty() ? PastaTemporaria() : pasta;
  return QDir(p).filePath(arquivo);
}

void GravarConfiguracaoPorta(TComPort& porta, const QString& pasta, const QString& arquivo) {
  try {
    porta.StoreSettings(caminhoPortIni(pasta, arquivo));
  } catch (...) {
  }
}

// -------------------------------------------------------- opening, closing

void FecharPorta(QObject* objeto) {
  if (auto* porta = qobject_cast<TComPort*>(objeto)) {
    // A closed serial port is left alone and its settings are not written. An open one stores its
    // current settings in the default PORT.INI before it is emptied and closed.
    if (!porta->Connected()) return;
    try {
      GravarConfiguracaoPorta(*porta);
    } catch (...) {
    }
    // Also resets an attached framer through entradaLimpa.
    porta->ClearBuffer(true, true);
    porta->Close();
  } else if (auto* cliente = qobject_cast<TClientSocket*>(objeto)) {
    try {
      cliente->Close();
    } catch (...) {
    }
  }
}

bool AbrirPortaBalanca(QObject* objeto, const TParametrizacaoPeriferico& parametros) {
  // FecharPorta stores the old settings at this same path, and LoadSettings below reads them back
  // when no parameters are set.
  const QString ini = caminhoPortIni();
  FecharPorta(objeto);
  if (auto* porta = qobject_cast<TComPort*>(objeto)) {
    if (parametros.Parametrizado) {
      porta->Port = parametros.PortaDispositivo;
      aplicaConfiguracaoSerial(*porta, parametros.BitsSegundos, parametros.BitsDados, parametros.BitsParada,
                               parametros.Paridade, parametros.ControleFluxo, false);
    } else {
      porta->LoadSettings(ini);
    }
    // An empty PortaComunicacao gives false with no warning, whichever source filled the settings.
    if (parametros.PortaComunicacao.isEmpty()) return false;
    if (!PortaSerialExiste(porta->Port)) {
      aviso(Tr::tr("Porta de Comunicação parametrizada \"%1\" não existe ou está indisponível.")
                .arg(parametros.PortaComunicacao));
      return false;
    }
    // A failed open returns false silently. On success both directions are emptied and an attached
    // framer reset.
    if (!porta->Open()) return false;
    porta->ClearBuffer(true, true);
    return true;
  }
  if (auto* cliente = qobject_cast<TClientSocket*>(objeto)) {
    // Cancels a pending opening and any earlier connection before the new address is set.
    cliente->Close();
    cliente->Host = parametros.balancaIP;
    cliente->Port = parametros.balancaIpPorta;
    if (cliente->Host.trimmed().isEmpty() || cliente->Port == 0) {
      aviso(Tr::tr("Não foi possível abrir a porta de comunicação \"%1:%2")
                .arg(parametros.balancaIP, QString::number(parametros.balancaIpPorta)) +
            QStringLiteral("\n") + Tr::tr("Endereço ou porta não informados."));
      return false;
    }
    // The scale needs a moment after a close before it takes a new
    // connection; the pause runs on a timer, the connection completes in
    // the background.
    cliente->abrirApos(250);
    // A name that does not resolve is an opening error and is told as
    // one; a scale that does not answer is left to the connection check.
    const QString endereco = parametros.balancaIP + QStringLiteral(":") + QString::number(parametros.balancaIpPorta);
    // Replaced on each opening; later attempts through reconecta never call it.
    cliente->aoFalharAbertura = [endereco](const QString& erro) {
      aviso(Tr::tr("Não foi possível abrir a porta de comunicação \"%1").arg(endereco) + QStringLiteral("\n") + erro);
    };
    // True only means an opening is scheduled; whether it connects is checked later by
    // VerificaConexaoBalancaIP.
    return true;
  }
  dispositivoDesconhecido();
  return false;
}

bool AbrirPortaLeitor(QObject* objeto, TComDataPacket* pacote, const TParametrizacaoPeriferico& parametros) {
  const QString ini = caminhoPortIni();
  FecharPorta(objeto);
  // Readers are serial only, so a TClientSocket or any other object gets the unknown-device
  // warning.
  auto* porta = qobject_cast<TComPort*>(objeto);
  if (!porta) {
    dispositivoDesconhecido();
    return false;
  }
  QString nome = parametros.PortaDispositivoLeitor;
  QString exibido = parametros.PortaComunicacaoLeitor;
  // Without parameters, the device and the name shown in a warning both come from the INI: "com4"
  // is shown as "COM4".
  if (!parametros.Parametrizado) {
    porta->LoadSettings(ini);
    nome = porta->Port;
    exibido = nome.toUpper();
  }
  if (!PortaSerialExiste(nome)) {
    aviso(Tr::tr("Leitor Serial parametrizado \"%1\" não existe ou está indisponível.").arg(exibido));
    return false;
  }
  // Settings are applied only after the existence check, so a missing reader leaves the port's
  // previous settings.
  if (parametros.Parametrizado) {
    porta->Port = nome;
    aplicaConfiguracaoSerial(*porta, parametros.BitsSegundosLeitor, parametros.BitsDadosLeitor,
                             parametros.BitsParadaLeitor, parametros.ParidadeLeitor, parametros.ControleFluxoLeitor,
                             true);
  }
  // The framing strings are set and the framer attached before the port opens, so no chunk arrives
  // unframed; setComPort also empties it.
  if (pacote) {
    pacote->StartString = parametros.StringInicioLeitor;
    pacote->StopString = parametros.StringFimLeitor;
    pacote->setComPort(porta);
  }
  if (!porta->Open()) return false;
  porta->ClearBuffer(true, true);
  return true;
}

// ------------------------------------------------------------ reading, search

void LerPortaSerial(TComPort& porta, const QString& nome, std::function<void(const QString&)> pronto) {
  // The port stays open on this device after the read ends.
  porta.Close();
  porta.Port = nome;
  QPointer<TComPort> alvo(&porta);
  if (!porta.Open()) {
    // Queued rather than called here, so pronto runs on a later turn of the event loop even on
    // failure.
    QTimer::singleShot(0, &porta, [pronto] {
      if (pronto) pronto(QString());
    });
    return;
  }
  porta.setLeituraDireta(true);
  // A child of the port, deleted with it; alvo then turns null and a pending tick does nothing.
  auto* relogio = new QTimer(&porta);
  auto leituras = std::make_shared<int>(0);
  relogio->setInterval(4);
  QObject::connect(relogio, &QTimer::timeout, &porta, [alvo, relogio, leituras, pronto] {
    if (!alvo) return;
    QString lido = QString::fromLatin1(alvo->lerDisponivel(1024));
    ++*leituras;
    // Empty reads on ticks 1 to 30 wait for the next tick; the 31st ends the read, so a silent
    // port reports empty text after about 31 × 4 = 124 ms.
    if (lido.isEmpty() && *leituras < 31) return;
    relogio->stop();
    // deleteLater, since this timer's own timeout is still running.
    relogio->deleteLater();
    alvo->setLeituraDireta(false);
    if (pronto) pronto(lido);
  });
  relogio->start();
}

namespace {

// One pass over the candidate ports, each read in turn; the object lives
// until the pass ends.
struct Deteccao : std::enable_shared_from_this<Deteccao> {
  TParametrizacaoPeriferico parametros;
  QPointer<TComPort> porta;
  QString configurada;  // the port's name when the search began
  QStringList candidatos;
  int proximo = 0;
  std::function<void(const ResultadoDeteccao&)> fim;

  // Each read callback holds a shared pointer to this object, keeping it alive. If the port is
  // destroyed, the pass stops without calling fim.
  void tenta() {
    if (!porta) return;
    if (proximo >= candidatos.size()) return naoEncontrada();
    const QString nome = candidatos.at(proximo++);
    auto eu = shared_from_this();
    LerPortaSerial(*porta, nome, [eu, nome](const QString& lido) {
      if (lido.isEmpty())
        eu->tenta();
      else
        eu->encontrada(nome);
    });
  }

  void encontrada(const QString& nome) {
    ResultadoDeteccao r;
    r.executada = true;
    r.porta = nome;
    // The new port is stored through SetarPortaSerialBalanca only when both mesmaPorta checks
    // fail, on the names and on the devices they map to.
    const bool outra = !mesmaPorta(nome, parametros.PortaComunicacao) &&
                       !mesmaPorta(dispositivoDaPorta(nome), dispositivoDaPorta(parametros.PortaDispositivo));
    if (outra) {
      try {
        SetarPortaSerialBalanca(parametros, nome);
      } catch (...) {
        // An exception from storing is kept in the result rather than leaving the timer callback;
        // fim still runs.
        r.erro = std::current_exception();
      }
    }
    if (fim) fim(r);
  }

  void naoEncontrada() {
    MessageRequest m;
    m.caption = Tr::tr("Aviso");
    m.text = Tr::tr(
        "Atenção! Balança não localizada! Verifique se a Balança está ligada e conectada na Estação de Trabalho!!");
    m.kind = MsgKind::Warning;
    dialogs().message(m);
    // the configured port stays selected
    if (porta) {
      porta->Close();
      porta->Port = configurada;
      // Reopened only if its device exists; otherwise it stays closed with its name restored.
      if (PortaSerialExiste(configurada) && porta->Open()) porta->ClearBuffer(true, true);
    }
    // executada with an empty porta marks a search that found nothing.
    ResultadoDeteccao r;
    r.executada = true;
    if (fim) fim(r);
  }
};

}  // namespace

void DetectarPortaBalanca(const TParametrizacaoPeriferico& parametros, TComPort& porta,
                          std::function<void(const ResultadoDeteccao&)> fim) {
  // Without detection asked for, fim still runs on a later turn, with executada false.
  if (parametros.detectar_porta_serial != 1) {
    if (fim) QTimer::singleShot(0, &porta, [fim] { fim(ResultadoDeteccao{}); });
    return;
  }
  auto d = std::make_shared<Deteccao>();
  d->parametros = parametros;
  d->porta = &porta;
  d->configurada = porta.Port;
  d->fim = std::move(fim);
  // The stored name is tried first. The system devices follow in list order, skipping the one that
  // name maps to so it is not read twice.
  d->candidatos << porta.Port;
  const QString atual = dispositivoDaPorta(porta.Port);
  // The machine's own devices stand for COM1 to COM20.
  const QStringList sistema = portasSeriaisDoSistema();
  for (int i = 0; i < sistema.size() && i < 20; ++i)
    if (sistema.at(i) != atual) d->candidatos << sistema.at(i);
  d->tenta();
}

namespace {

// The three pauses of the connection check, each on a timer.
struct VerificacaoIP : std::enable_shared_from_this<VerificacaoIP> {
  QPointer<TClientSocket> cliente;
  std::function<void(bool)> pronto;

  // With restantes above zero, the next call is scheduled in 300 ms with the client as context, so
  // the chain stops if the client is destroyed. pausa(3) checks the state after 900 ms.
  void pausa(int restantes) {
    if (!cliente) return;
    if (restantes > 0) {
      auto eu = shared_from_this();
      QTimer::singleShot(300, cliente.data(), [eu, restantes] { eu->pausa(restantes - 1); });
      return;
    }
    const bool ativo = cliente->Active();
    if (!ativo)
      aviso(Tr::tr("Porta de Comunicação parametrizada \"%1\" não existe ou está indisponível.")
                .arg(cliente->Host + QStringLiteral(":") + QString::number(cliente->Port)));
    if (pronto) pronto(ativo);
  }
};

}  // namespace

void VerificaConexaoBalancaIP(TClientSocket& cliente, std::function<void(bool)> pronto) {
  auto v = std::make_shared<VerificacaoIP>();
  v->cliente = &cliente;
  v->pronto = std::move(pronto);
  // While an abrirApos pause is pending, counting starts only when Open emits aberturaIniciada.
  // The shared connection lets the handler disconnect itself after one emission. If the pending
  // opening is cancelled, no pause starts and pronto is not called.
  if (cliente.aberturaPendente()) {
    auto conexao = std::make_shared<QMetaObject::Connection>();
    *conexao = QObject::connect(&cliente, &TClientSocket::aberturaIniciada, &cliente, [conexao, v] {
      QObject::disconnect(*conexao);
      v->pausa(3);
    });
  } else {
    // Otherwise the 900 ms count starts now.
    v->pausa(3);
  }
}

}  // namespace kavro
