/*
 * Turns a port name into an output and pushes label bytes or text lines through it. abreSaida
 * picks one of three Saida kinds from the name: a CUPS job, a TCP socket, or a device or file.
 * enviaDados, or the CanalEstacao that abreTexto returns, then writes and closes it, and each step
 * throws the printer message of that step. The queue that a name-matched raw print finds is kept
 * in g_filaEscolhida, and filaAtual returns it ahead of the server default. So a "GENERIC" or
 * EnviaSpoolerRaw print changes where later "TSPRN" and "PRN" prints go.
 */
#include "labels/saida/ImpressoraEstacao.h"

#include <cups/cups.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrl>
#include <mutex>

#include "database/Errors.h"
#include "devices/portas/Portas.h"
#include "labels/U_EtiquetaZPL.h"

namespace kavro::etiquetas {

// These are read at each connection and each wait, so a change only affects later prints. The
// write timeout bounds each wait on its own, not a whole label.
int ImpressoraEstacao::tempoConexaoMs = 3000;
int ImpressoraEstacao::tempoEscritaMs = 5000;

namespace {

// Added after each text line and after each enviaDados payload, but never to the jobs sent by
// spoolerRaw.
const QByteArray kFimLinha("\r\n");

// The queue a raw print chose stays the station's printer for text prints.
std::mutex g_filaMutex;
// Empty until filaComNome finds a match; from then on it stays set for the life of the process.
// Every read and write holds g_filaMutex.
QString g_filaEscolhida;

// Holds the server's destination list for one scope and frees it on destruction, so each lookup
// sees the list as it is at that moment.
struct Destinos {
  cups_dest_t* dests = nullptr;
  int n = 0;
  Destinos() { n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests); }
  ~Destinos() { cupsFreeDests(n, dests); }
};

QString filaPadrao() {
  Destinos d;
  for (int i = 0; i < d.n; ++i)
    if (d.dests[i].is_default) return QString::fromUtf8(d.dests[i].name);
  return {};
}

// First queue whose name holds the fragment; the current one when none does.
QString filaComNome(const QString& fragmento) {
  // Both sides are upper-cased, so "Generic" finds a queue named "LABEL_GENERIC".
  const QString procurado = fragmento.toUpper();
  {
    Destinos d;
    for (int i = 0; i < d.n; ++i) {
      // Instances of a queue are skipped, so only base queue names are picked and remembered.
      if (d.dests[i].instance) continue;
      const QString nome = QString::fromUtf8(d.dests[i].name);
      if (nome.toUpper().contains(procurado)) {
        std::lock_guard lock(g_filaMutex);
        g_filaEscolhida = nome;
        return nome;
      }
    }
  }
  // When nothing matches, the remembered queue is left as it was. The list is freed before this
  // call, and filaAtual takes the lock itself.
  return filaAtual();
}

bool ehGeneric(const QString& porta) { return porta.compare(QLatin1String("GENERIC"), Qt::CaseInsensitive) == 0; }
bool ehTexto(const QString& porta) { return porta == QLatin1String("TSPRN") || porta == QLatin1String("PRN"); }
bool ehTcp(const QString& porta) { return porta.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive); }
bool ehFilaNomeada(const QString& porta) { return porta.startsWith(QLatin1String("cups:"), Qt::CaseInsensitive); }

// What a label travels through. Each step throws the printer message of
// that step; closing after a failed write still runs and reports its own.
class Saida {
 public:
  virtual ~Saida() = default;
  virtual void escreve(const QByteArray& bytes) = 0;
  virtual void fecha() = 0;
};

class SaidaArquivo : public Saida {
 public:
  SaidaArquivo(const QString& caminho, const QString& porta) : f_(caminho) {
    // unbuffered: a device that refuses the bytes says so at the write
    if (!f_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
      throw Error(MsgAbrirPorta(porta));
  }
  void escreve(const QByteArray& bytes) override {
    if (f_.write(bytes) != bytes.size()) throw Error(MsgEnviarDados());
  }
  // The flush result and the error state after close both count, so an error the device reports
  // only on close is still thrown.
  void fecha() override {
    if (!f_.isOpen()) return;
    const bool ok = f_.flush();
    f_.close();
    if (!ok || f_.error() != QFileDevice::NoError) throw Error(MsgFecharConexao());
  }

 private:
  QFile f_;
};

class SaidaRede : public Saida {
 public:
  SaidaRede(const QString& porta) {
    const QUrl url(porta.trimmed());
    const int numero = url.port(9100);
    if (!url.isValid() || url.host().isEmpty() || numero <= 0) throw Error(MsgAbrirConexao(porta));
    s_.connectToHost(url.host(), static_cast<quint16>(numero));
    if (!s_.waitForConnected(ImpressoraEstacao::tempoConexaoMs)) {
      s_.abort();
      throw Error(MsgAbrirConexao(porta));
    }
  }
  // Drops the connection at once when fecha was never reached.
  ~SaidaRede() override { s_.abort(); }
  void escreve(const QByteArray& bytes) override {
    if (s_.state() != QAbstractSocket::ConnectedState || s_.write(bytes) != bytes.size()) throw Error(MsgEnviarDados());
    // write() only buffers the bytes, so a printer that stops reading fails here with the send
    // message rather than at close.
    esvazia(MsgEnviarDados());
  }
  void fecha() override {
    // A socket the printer has already dropped fails the close instead of passing.
    if (s_.state() == QAbstractSocket::UnconnectedState) throw Error(MsgFecharConexao());
    esvazia(MsgFecharConexao());
    s_.disconnectFromHost();
    if (s_.state() != QAbstractSocket::UnconnectedState && !s_.waitForDisconnected(ImpressoraEstacao::tempoEscritaMs)) {
      s_.abort();
      throw Error(MsgFecharConexao());
    }
  }

 private:
  void esvazia(const QString& mensagem) {
    // Each wait may use the full tempoEscritaMs, so a large label can take several timeouts in
    // all, as long as bytes keep moving.
    while (s_.bytesToWrite() > 0)
      if (!s_.waitForBytesWritten(ImpressoraEstacao::tempoEscritaMs)) throw Error(mensagem);
  }
  QTcpSocket s_;
};

// One job on a CUPS queue, streamed as it is written.
class SaidaCups : public Saida {
 public:
  SaidaCups(const QString& fila, const QString& porta, const char* formato) : fila_(fila.toUtf8()) {
    if (fila.isEmpty()) throw Error(MsgAbrirConexao(porta));
    job_ = cupsCreateJob(CUPS_HTTP_DEFAULT, fila_.constData(), "Spooler Document Name", 0, nullptr);
    // cupsCreateJob returns 0 when no job could be created.
    if (job_ <= 0) throw Error(MsgAbrirConexao(porta));
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, fila_.constData(), job_, "Spooler Document Name", formato, 1) !=
        HTTP_STATUS_CONTINUE) {
      cancela();
      throw Error(MsgAbrirPorta(porta));
    }
    documento_ = true;
  }
  // Still true only when fecha never ran, for example after a failed write in spoolerRaw.
  ~SaidaCups() override {
    if (documento_) cancela();
  }
  void escreve(const QByteArray& bytes) override {
    if (!documento_ || cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), static_cast<size_t>(bytes.size())) !=
                           HTTP_STATUS_CONTINUE)
      throw Error(MsgEnviarDados());
  }
  void fecha() override {
    if (!documento_) throw Error(MsgFecharConexao());
    // Cleared first, so the destructor never cancels a job that fecha has handed over.
    documento_ = false;
    // Statuses up to IPP_STATUS_OK_EVENTS_COMPLETE are the successful ones; a higher status
    // cancels the job and fails the close.
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, fila_.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
      cupsCancelJob2(CUPS_HTTP_DEFAULT, fila_.constData(), job_, 0);
      throw Error(MsgFecharConexao());
    }
  }

 private:
  void cancela() {
    // a job left half-written would hold the queue
    documento_ = false;
    cupsFinishDocument(CUPS_HTTP_DEFAULT, fila_.constData());
    cupsCancelJob2(CUPS_HTTP_DEFAULT, fila_.constData(), job_, 0);
  }
  QByteArray fila_;
  int job_ = 0;
  bool documento_ = false;
};

// The tests run in this order, so the file fallback only takes names that nothing above matched.
// `texto` matters only for "TSPRN" and "PRN", which then become a text job instead of a raw one.
std::unique_ptr<Saida> abreSaida(const QString& porta, bool texto) {
  if (ehGeneric(porta)) return std::make_unique<SaidaCups>(filaComNome(QStringLiteral("GENERIC")), porta, CUPS_FORMAT_RAW);
  if (ehTexto(porta)) return std::make_unique<SaidaCups>(filaAtual(), porta, texto ? CUPS_FORMAT_TEXT : CUPS_FORMAT_RAW);
  // Everything after "cups:" is the queue name: "cups: Etiquetas" gives "Etiquetas". An empty rest
  // fails in SaidaCups.
  if (ehFilaNomeada(porta)) return std::make_unique<SaidaCups>(porta.mid(5).trimmed(), porta, CUPS_FORMAT_RAW);
  if (ehTcp(porta)) return std::make_unique<SaidaRede>(porta);
  static const QRegularExpression lpt(QStringLiteral("^LPT[0-9]+$"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression com(QStringLiteral("^COM[0-9]+$"), QRegularExpression::CaseInsensitiveOption);
  if (lpt.match(porta).hasMatch()) {
    // "LPT2" tries /dev/usb/lp1 and then /dev/lp1. When neither exists the port fails to open, and
    // no file is created.
    const QString dispositivo = dispositivoParalelo(porta);
    if (dispositivo.isEmpty()) throw Error(MsgAbrirConexao(porta));
    return std::make_unique<SaidaArquivo>(dispositivo, porta);
  }
  if (com.match(porta).hasMatch()) {
    const QString dispositivo = dispositivoDaPorta(porta);
    // a serial port the station does not have is no file to create
    if (dispositivo == porta) throw Error(MsgAbrirConexao(porta));
    return std::make_unique<SaidaArquivo>(dispositivo, porta);
  }
  // Any other non-empty name is opened as a path.
  if (porta.isEmpty()) throw Error(MsgAbrirConexao(porta));
  return std::make_unique<SaidaArquivo>(porta, porta);
}

class CanalEstacao : public CanalImpressao {
 public:
  explicit CanalEstacao(std::unique_ptr<Saida> saida) : saida_(std::move(saida)) {}
  // Each line goes out in code page 1252 with CRLF as soon as it is given.
  void escreveLinha(const QString& linha) override { saida_->escreve(TextoWindows1252(linha) + kFimLinha); }
  void fecha() override { saida_->fecha(); }

 private:
  std::unique_ptr<Saida> saida_;
};

}  // namespace

QStringList filasImpressao() {
  QStringList out;
  Destinos d;
  for (int i = 0; i < d.n; ++i)
    if (!d.dests[i].instance) out << QString::fromUtf8(d.dests[i].name);
  return out;
}

// The lock is released before filaPadrao queries the server.
QString filaAtual() {
  {
    std::lock_guard lock(g_filaMutex);
    if (!g_filaEscolhida.isEmpty()) return g_filaEscolhida;
  }
  return filaPadrao();
}

QString dispositivoParalelo(const QString& porta) {
  static const QRegularExpression lpt(QStringLiteral("^LPT([0-9]+)$"), QRegularExpression::CaseInsensitiveOption);
  const auto m = lpt.match(porta.trimmed());
  if (!m.hasMatch()) return {};
  // "LPT0", or a number that toInt cannot read, gives 0 and so no device.
  const int n = m.captured(1).toInt();
  if (n < 1) return {};
  for (const QString& base : {QStringLiteral("/dev/usb/lp"), QStringLiteral("/dev/lp")}) {
    const QString caminho = base + QString::number(n - 1);
    if (QFileInfo::exists(caminho)) return caminho;
  }
  return {};
}

namespace {

// One raw job; throws with the step's printer message, the job cancelled as
// far as it got.
void spoolerRaw(const QString& nomeImpressora, const QString& dados) {
  // The caller's fragment doubles as the port name in the messages.
  SaidaCups job(filaComNome(nomeImpressora), nomeImpressora, CUPS_FORMAT_RAW);
  job.escreve(dados.toUtf8());
  job.fecha();
}

}  // namespace

void EnviaSpoolerRaw(const QString& nomeImpressora, const QString& dados) {
  try {
    spoolerRaw(nomeImpressora, dados);
  } catch (const Error&) {
    // the spooler path reports nothing; the job was cancelled as far as it got
  }
}

std::unique_ptr<CanalImpressao> ImpressoraEstacao::abreTexto(const QString& porta) {
  return std::make_unique<CanalEstacao>(abreSaida(porta, true));
}

void ImpressoraEstacao::enviaDados(const QString& dados, const QString& porta) {
  // Text that is only whitespace opens no port at all.
  if (dados.trimmed().isEmpty()) return;
  if (ehGeneric(porta)) {
    // the same raw job, but a label the spooler refused is told, not lost
    spoolerRaw(QStringLiteral("Generic"), dados);
    return;
  }
  std::unique_ptr<Saida> saida = abreSaida(porta, true);
  // Holds the first failure, so the write's message wins over the close's.
  QString falha;
  try {
    saida->escreve(dados.toUtf8() + kFimLinha);
  } catch (const Error& e) {
    falha = e.message();
  }
  // The close runs even after a failed write, so the socket, file or job is still ended before the
  // single message is thrown.
  try {
    saida->fecha();
  } catch (const Error& e) {
    if (falha.isEmpty()) falha = e.message();
  }
  if (!falha.isEmpty()) throw Error(falha);
}

}  // namespace kavro::etiquetas
