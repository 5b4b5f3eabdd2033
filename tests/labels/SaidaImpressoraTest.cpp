// What the station's printing layer puts on real destinations: a file, a
// network label printer (a socat listener standing in for port 9100) and
// CUPS queues of a private cupsd whose devices are such listeners.
#include <gtest/gtest.h>

#include <cups/cups.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include "database/Errors.h"
#include "labels/U_EtiquetaZPL.h"
#include "labels/saida/ImpressoraEstacao.h"

using namespace kavro;
using namespace kavro::etiquetas;

namespace {

// Returns the file's bytes, or the marker "<ausente>" when it cannot be opened, so a missing file
// fails a byte comparison visibly instead of matching an empty expectation.
QByteArray conteudo(const QString& caminho) {
  QFile f(caminho);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// Listening on port 0 makes the OS pick an unused loopback port, which is read back. The server
// closes when `s` leaves scope, so the port is only likely to be free when the caller binds it.
// The failure cases below also use such a port as one that nobody listens on.
quint16 portaLivre() {
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  return s.serverPort();
}

// Waits (without asserting on time) until the file holds `n` bytes; the
// caller compares what arrived.
QByteArray esperaBytes(const QString& caminho, qsizetype n) {
  // Polls every 50 ms for at most 30 s. On timeout it returns whatever arrived, and the caller's
  // byte comparison reports the shortfall.
  QElapsedTimer t;
  t.start();
  while (QFileInfo(caminho).size() < n && t.elapsed() < 30000) QThread::msleep(50);
  QThread::msleep(100);  // anything beyond the label would show too
  return conteudo(caminho);
}

// A raw printer on a loopback port: every connection appends to `arquivo`.
class ImpressoraRede {
 public:
  // Starts socat one-way, forking per connection and appending each connection's bytes to the
  // file. It then probes the port up to 100 times, each a 200 ms connect attempt plus a 50 ms
  // pause. A successful probe returns with pronta_ still true. The probe connection itself makes
  // socat create the file, which is why the tests remove it afterwards.
  ImpressoraRede(const QString& arquivo) : arquivo_(arquivo), porta_(portaLivre()) {
    proc_.setProgram(QStringLiteral("socat"));
    proc_.setArguments({QStringLiteral("-u"),
                        QStringLiteral("TCP-LISTEN:%1,bind=127.0.0.1,reuseaddr,fork").arg(porta_),
                        QStringLiteral("OPEN:%1,creat,append").arg(arquivo)});
    proc_.start();
    pronta_ = proc_.waitForStarted(5000);
    for (int i = 0; pronta_ && i < 100; ++i) {
      QTcpSocket s;
      s.connectToHost(QHostAddress::LocalHost, porta_);
      if (s.waitForConnected(200)) return;
      QThread::msleep(50);
    }
    // Reached only when socat did not start or no probe connected within the loop.
    pronta_ = false;
  }
  // Kills socat and waits up to 3 s, so the listener is gone before the test's temporary
  // directory, declared earlier, is destroyed.
  ~ImpressoraRede() {
    proc_.kill();
    proc_.waitForFinished(3000);
  }
  bool pronta() const { return pronta_; }
  quint16 porta() const { return porta_; }
  QString url() const { return QStringLiteral("tcp://127.0.0.1:%1").arg(porta_); }

 private:
  QString arquivo_;
  quint16 porta_;
  QProcess proc_;
  bool pronta_ = false;
};

// The 'ã' lets the tests tell byte forms apart: enviaDados delivers it as its two UTF-8 bytes.
const QString kEtiqueta = QString::fromUtf8("^XA^FO50,50^A0N,40^FDCoxão mole 12,5 kg^FS^XZ");

TEST(SaidaArquivo, LinesInTheCodePageTextsInUtf8AndTheFileTruncated) {
  QTemporaryDir dir;
  ImpressoraEstacao imp;
  const QString f = dir.filePath(QStringLiteral("etiqueta.prn"));
  {
    QFile velho(f);
    velho.open(QIODevice::WriteOnly);
    velho.write("UMA ETIQUETA ANTIGA BEM MAIS LONGA QUE A NOVA\r\n");
  }
  auto canal = imp.abreTexto(f);
  canal->escreveLinha(QStringLiteral("^XA"));
  canal->escreveLinha(QString::fromUtf8("^FDCoxão^FS"));
  canal->fecha();
  // Lines through the text channel end in CRLF, and 'ã' becomes the single byte 0xE3. The
  // enviaDados call below instead writes the string's UTF-8 bytes plus CRLF.
  EXPECT_EQ(conteudo(f), QByteArray("^XA\r\n^FDCox\xe3o^FS\r\n"));

  imp.enviaDados(kEtiqueta, f);
  EXPECT_EQ(conteudo(f), kEtiqueta.toUtf8() + "\r\n");

  const QString nunca = dir.filePath(QStringLiteral("nunca.prn"));
  // Whitespace-only data must not even create the file.
  imp.enviaDados(QStringLiteral(" \r\n\t "), nunca);
  EXPECT_FALSE(QFileInfo::exists(nunca));
}

TEST(SaidaArquivo, NamesThatAreNoPrinterOfTheStationFailWithThePortMessages) {
  QTemporaryDir dir;
  // The relative name "tsprn" resolves against the working directory, so the test moves into the
  // temp dir and restores the old directory at the end.
  const QString antes = QDir::currentPath();
  QDir::setCurrent(dir.path());
  ImpressoraEstacao imp;
  // TSPRN is the station's printer only in its own spelling
  imp.enviaDados(QStringLiteral("^XA^XZ"), QStringLiteral("tsprn"));
  EXPECT_EQ(conteudo(dir.filePath(QStringLiteral("tsprn"))), QByteArray("^XA^XZ\r\n"));
  // Each case pairs a port that cannot be opened with the prefix its Error message must start
  // with. The message must also contain the port itself, which covers the tcp case whose port
  // number is left off the prefix.
  struct Caso {
    QString porta, mensagem;
  } casos[] = {
      {dir.filePath(QStringLiteral("sem/pasta.prn")),
       "Problemas ao abrir a porta " + dir.filePath(QStringLiteral("sem/pasta.prn")) + " da impressora !"},
      {"LPT9", "Problemas ao abrir conexão com a porta LPT9 da impressora !"},
      {"COM99", "Problemas ao abrir conexão com a porta COM99 da impressora !"},
      {"tcp://127.0.0.1:" + QString::number(portaLivre()),
       "Problemas ao abrir conexão com a porta tcp://127.0.0.1:" /* port follows */},
  };
  for (const auto& c : casos) {
    try {
      imp.enviaDados(QStringLiteral("^XA^XZ"), c.porta);
      // Reached only if enviaDados returned without throwing.
      ADD_FAILURE() << c.porta.toStdString();
    } catch (const Error& e) {
      EXPECT_TRUE(e.message().startsWith(c.mensagem)) << e.message().toStdString();
      EXPECT_TRUE(e.message().contains(c.porta)) << e.message().toStdString();
    }
  }
  // Only the file written for "tsprn" exists, so none of the failed ports left a file behind.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"tsprn"}));
  QDir::setCurrent(antes);
}

TEST(SaidaRede, ANetworkLabelPrinterGetsExactlyTheLabel) {
  QTemporaryDir dir;
  const QString recebido = dir.filePath(QStringLiteral("recebido.bin"));
  ImpressoraRede zebra(recebido);
  ASSERT_TRUE(zebra.pronta()) << "socat could not listen on a loopback port";
  // Without this removal, the empty file from the probe would already exist.
  QFile::remove(recebido);  // the readiness probe left an empty file
  ImpressoraEstacao imp;
  imp.enviaDados(kEtiqueta, zebra.url());
  const QByteArray esperado = kEtiqueta.toUtf8() + "\r\n";
  // Exactly the label in UTF-8 plus CRLF, with nothing before or after it.
  EXPECT_EQ(esperaBytes(recebido, esperado.size()), esperado);

  auto canal = imp.abreTexto(zebra.url());
  canal->escreveLinha(QString::fromUtf8("^XA^FDAçúcar^FS"));
  canal->escreveLinha(QStringLiteral("^XZ"));
  canal->fecha();
  // The second connection appends the text channel's 8-bit lines: ç is 0xE7 and ú is 0xFA. The
  // literal is split so that "car" is not read as more hex digits of \xfa.
  const QByteArray linhas = esperado + QByteArray("^XA^FDA\xe7\xfa" "car^FS\r\n^XZ\r\n");
  EXPECT_EQ(esperaBytes(recebido, linhas.size()), linhas);
}

// ---------------------------------------------------------------- CUPS

// A cupsd of the test's own: its own configuration, a private socket, two
// raw queues whose devices are loopback listeners.
class CupsPrivado : public ::testing::Test {
 protected:
  // Skips, rather than fails, when cupsd is absent or cannot start. Otherwise it writes a minimal
  // configuration into the temp dir and runs cupsd in the foreground. It waits up to 10 s (200 ×
  // 50 ms) for the socket, then points both the environment and the CUPS client library at that
  // socket.
  void SetUp() override {
    if (QStandardPathsLike::semCupsd()) GTEST_SKIP() << "cupsd is not installed (package cups)";
    ASSERT_TRUE(dir.isValid());
    // Sets the directory to mode 0755: the owner has full access, while group and others may read
    // and traverse.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                          QFileDevice::ExeOther);
    for (const char* d : {"spool", "tmp", "cache", "state"}) QDir(dir.path()).mkpath(QString::fromLatin1(d));
    socket = dir.filePath(QStringLiteral("cups.sock"));
    escreve(QStringLiteral("cupsd.conf"),
            QStringLiteral("Listen %1\nLogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                           "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                .arg(socket));
    escreve(QStringLiteral("cups-files.conf"),
            QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\n"
                           "StateDir %1/state\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                           "ErrorLog %1/error_log\nAccessLog %1/access_log\nPageLog %1/page_log\n"
                           "Sandboxing Relaxed\n")
                .arg(dir.path()));
    cupsd.setProgram(QStringLiteral("/usr/sbin/cupsd"));
    cupsd.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), dir.filePath(QStringLiteral("cupsd.conf")),
                        QStringLiteral("-s"), dir.filePath(QStringLiteral("cups-files.conf"))});
    cupsd.setProcessChannelMode(QProcess::MergedChannels);
    cupsd.start();
    if (!cupsd.waitForStarted(5000)) GTEST_SKIP() << "cupsd cannot start as this user";
    // The wait stops early if cupsd exits. Its merged output and error_log then go into the skip
    // message.
    for (int i = 0; i < 200 && !QFileInfo::exists(socket); ++i) {
      if (cupsd.state() != QProcess::Running) break;
      QThread::msleep(50);
    }
    if (!QFileInfo::exists(socket))
      GTEST_SKIP() << "cupsd cannot start as this user: " << cupsd.readAll().toStdString()
                   << conteudo(dir.filePath(QStringLiteral("error_log"))).toStdString();
    // LPDEST and PRINTER are cleared so that a destination set in the user's environment does not
    // stand in for the default the private server reports.
    qputenv("CUPS_SERVER", socket.toUtf8());
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    cupsSetServer(socket.toUtf8().constData());
  }
  // Undoes SetUp's server selection and stops cupsd, asking it to terminate first and killing it
  // after 5 s.
  void TearDown() override {
    cupsSetServer(nullptr);
    qunsetenv("CUPS_SERVER");
    if (cupsd.state() != QProcess::NotRunning) {
      cupsd.terminate();
      if (!cupsd.waitForFinished(5000)) cupsd.kill();
    }
  }
  void escreve(const QString& nome, const QString& texto) {
    QFile f(dir.filePath(nome));
    f.open(QIODevice::WriteOnly);
    f.write(texto.toUtf8());
  }
  // A fatal assertion here returns only from this helper. The calling test carries on, and the
  // failure is still recorded.
  void lpadmin(const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("lpadmin"), QStringList{QStringLiteral("-h"), socket} + args);
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
  }
  // A raw queue (no driver: CUPS hands the job to the device untouched).
  void fila(const QString& nome, const ImpressoraRede& destino) {
    lpadmin({QStringLiteral("-p"), nome, QStringLiteral("-E"), QStringLiteral("-v"),
             QStringLiteral("socket://127.0.0.1:%1").arg(destino.porta())});
  }

  struct QStandardPathsLike {
    // Checks only the fixed path that SetUp starts.
    static bool semCupsd() { return !QFileInfo::exists(QStringLiteral("/usr/sbin/cupsd")); }
  };
  QTemporaryDir dir;
  QString socket;
  QProcess cupsd;
};

TEST_F(CupsPrivado, GenericGoesRawToTheGenericQueueWhichThenServesTheTextPrints) {
  const QString padraoBin = dir.filePath(QStringLiteral("padrao.bin"));
  const QString genericBin = dir.filePath(QStringLiteral("generic.bin"));
  ImpressoraRede padrao(padraoBin), generic(genericBin);
  ASSERT_TRUE(padrao.pronta() && generic.pronta());
  QFile::remove(padraoBin);
  QFile::remove(genericBin);
  // Queues are created first, then AAA_Escritorio is made the default with lpadmin -d, which the
  // test checks as the current queue.
  fila(QStringLiteral("AAA_Escritorio"), padrao);
  fila(QStringLiteral("Zebra_Generic_Text"), generic);
  lpadmin({QStringLiteral("-d"), QStringLiteral("AAA_Escritorio")});
  EXPECT_EQ(filasImpressao(), QStringList({"AAA_Escritorio", "Zebra_Generic_Text"}));
  ASSERT_EQ(filaAtual(), "AAA_Escritorio");

  ImpressoraEstacao imp;
  // TSPRN: the current queue, one job with the lines
  auto canal = imp.abreTexto(QStringLiteral("TSPRN"));
  canal->escreveLinha(QStringLiteral("^XA^FDPRIMEIRA^FS"));
  canal->escreveLinha(QString::fromUtf8("^FDAçém^FS^XZ"));
  canal->fecha();
  const QByteArray texto("^XA^FDPRIMEIRA^FS\r\n^FDA\xe7\xe9m^FS^XZ\r\n");
  // TSPRN sends the text lines to the current queue, in code-page bytes with CRLF, as a single
  // job.
  EXPECT_EQ(esperaBytes(padraoBin, texto.size()), texto);

  // GENERIC in any spelling: raw, exactly the label, no line end added
  imp.enviaDados(kEtiqueta, QStringLiteral("generic"));
  // The raw job carries the label's UTF-8 bytes with no CRLF added.
  EXPECT_EQ(esperaBytes(genericBin, kEtiqueta.toUtf8().size()), kEtiqueta.toUtf8());

  // the raw print made that queue the station's printer
  EXPECT_EQ(filaAtual(), "Zebra_Generic_Text");
  // TSPRN now follows the generic queue: the bytes are appended after the raw label there, while
  // padraoBin keeps only its first job.
  imp.enviaDados(QStringLiteral("^XA^FDDEPOIS^FS^XZ"), QStringLiteral("TSPRN"));
  const QByteArray depois = kEtiqueta.toUtf8() + "^XA^FDDEPOIS^FS^XZ\r\n";
  EXPECT_EQ(esperaBytes(genericBin, depois.size()), depois);
  EXPECT_EQ(conteudo(padraoBin), texto);  // nothing more went to the first
}

TEST_F(CupsPrivado, ATemplateLabelFileReachesANamedQueueAsOneLine) {
  const QString bin = dir.filePath(QStringLiteral("fila.bin"));
  ImpressoraRede destino(bin);
  ASSERT_TRUE(destino.pronta());
  QFile::remove(bin);
  fila(QStringLiteral("Linha_2"), destino);
  ImpressoraEstacao imp;
  // Registers imp for EnviaArquivoPorta and clears it right after the call, before the remaining
  // checks.
  setImpressora(&imp);
  const QString arquivo = dir.filePath(QStringLiteral("etiqueta.txt"));
  {
    QFile f(arquivo);
    f.open(QIODevice::WriteOnly);
    // Three CRLF-terminated lines in the template file.
    f.write("^XA\r\n^FD0012^FS\r\n^XZ\r\n");
  }
  QStringList mensagens;
  // The test expects false from EnviaArquivoPorta and no messages through the callback.
  EXPECT_FALSE(EnviaArquivoPorta(arquivo, QStringLiteral("cups:Linha_2"), [&](const QString& m) { mensagens << m; }));
  setImpressora(nullptr);
  EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
  // The template's lines arrive joined into one line with a single trailing CRLF.
  const QByteArray esperado("^XA^FD0012^FS^XZ\r\n");
  EXPECT_EQ(esperaBytes(bin, esperado.size()), esperado);
}

}  // namespace
