// Scale and reader ports over the real serial stack (socat pseudo-terminal
// pairs) and real TCP on loopback: framing, warnings, detection of the port
// a scale talks on, the PORT.INI fallback and the station's parameters.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "database/U_Datamodule_Library.h"
#include "devices/Rotinas.h"
#include "devices/portas/Portas.h"
#include "forms/Dialogs.h"
#include "support/ParPty.h"
#include "support/TestDatabase.h"

using namespace kavro;
using kavro::test::TestDatabase;

namespace {

using kavro::test::espera;
using kavro::test::ParPty;
using kavro::test::para;
using kavro::test::socatInstalado;

// Skips the current test when socat is missing. GTEST_SKIP returns from the test body, so the
// macro must be the first statement, before any pseudo-terminal pair is made.
#define REQUIRE_SOCAT() \
  if (!socatInstalado()) GTEST_SKIP() << "socat is not installed"

// The instrument's end, written raw.
class Instrumento {
 public:
  // Opens the instrument end of a pseudo-terminal pair. A constructor cannot use ASSERT, so the
  // outcome goes into aberta and each test asserts on it.
  explicit Instrumento(const QString& caminho) : porta_(QStringLiteral("Instrumento")) {
    porta_.Port = caminho;
    aberta = porta_.Open();
  }
  // Pumping the event loop for 20 ms after each write keeps the pieces apart at the station end.
  // That forces the framer to rebuild packets that span several reads.
  void escreve(const QByteArray& dados) {
    porta_.WriteStr(dados);
    QTest::qWait(20);  // let each piece reach the station as a read of its own
  }
  bool aberta = false;

 private:
  TComPort porta_;
};

// Each test gets a fresh temporary folder. It holds the pseudo-terminal links and also becomes
// TMPDIR, so PORT.INI files never leak between tests. Dialogs go to ScriptedDialogs, which records
// each warning instead of showing it, so tests can compare the exact texts.
class Portas : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pasta.isValid());
    // PORT.INI goes to the module's folder under the system temp folder:
    // give each test a temp folder of its own.
    tmpAnterior = qgetenv("TMPDIR");
    // TMPDIR must point at the test's folder before any port opens. The PORT.INI test checks that
    // the file lands under pasta.path().
    qputenv("TMPDIR", pasta.path().toLocal8Bit());
    setDialogService(&dialogos);
  }
  // Detaches the dialog service before dialogos is destroyed. It also drops any port listing a
  // test installed, so later tests see the real system list again.
  void TearDown() override {
    setDialogService(nullptr);
    definirListagemPortasSistema({});
    // An unset TMPDIR and an empty one both read back as empty, so both cases end unset.
    if (tmpAnterior.isEmpty())
      qunsetenv("TMPDIR");
    else
      qputenv("TMPDIR", tmpAnterior);
  }
  // Texts of the dialogs shown so far, in the order they appeared. Index 0 is the first warning
  // raised.
  QStringList avisos() const {
    QStringList t;
    for (const auto& s : dialogos.shown()) t << s.request.text;
    return t;
  }
  // Builds a parametrized 9600 8N1 serial scale with no flow control. PortaComunicacao holds the
  // upper-cased name and PortaDispositivo the name as written, so a path such as ".../balanca"
  // yields two different strings.
  static TParametrizacaoPeriferico balancaSerial(const QString& porta) {
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.PortaDispositivo = porta;
    p.PortaComunicacao = porta.toUpper();
    p.BitsSegundos = 9600;
    p.BitsDados = 8;
    p.BitsParada = 1;
    p.Paridade = ppNenhum;
    p.ControleFluxo = cfNenhum;
    return p;
  }

  QTemporaryDir pasta;
  QByteArray tmpAnterior;
  ScriptedDialogs dialogos;
};

// ------------------------------------------------------------------ framing

TEST_F(Portas, PacotesChegamInteirosComInicioEFimMesmoPartidosEmVariasEscritas) {
  // Every case needs real pseudo-terminals, so the whole test is skipped without socat.
  REQUIRE_SOCAT();
  // Each case sets the framer's start and stop strings and whether null bytes are dropped. It
  // lists the separate writes the instrument makes and the packets expected, in order.
  struct Caso {
    const char* nome;
    QString inicio, fim;
    bool descartaNulos;
    QList<QByteArray> escritas;
    QStringList esperados;
  };
  // STX and ETX, the ASCII control characters 2 and 3, as one-character strings.
  const QString stx(QChar(2)), etx(QChar(3));
  // The null cases build QByteArray with an explicit length so the embedded zeros survive.
  // "\x02G1\0\0" "23" is 7 bytes: STX, G, 1, two nulls, 2 and 3. With DiscardNull the nulls vanish
  // and "G123" remains.
  const QList<Caso> casos = {
      {"stx-etx split in three", stx, etx, false,
       {QByteArray("\x02S01"), QByteArray("23"), QByteArray("45\x03")}, {stx + "S012345" + etx}},
      {"noise before the start is dropped, two packets in one write", stx, etx, false,
       {QByteArray("##\x02S000100\x03\x02M000200\x03")}, {stx + "S000100" + etx, stx + "M000200" + etx}},
      {"multi-character strings", "<<", "\r\n", false,
       {QByteArray("<<G12"), QByteArray("3\r"), QByteArray("\n<<P9\r\n")}, {"<<G123\r\n", "<<P9\r\n"}},
      {"nulls discarded when asked", stx, "\r", true,
       {QByteArray("\x02G1\0\0" "23", 7), QByteArray("\0\r", 2)}, {stx + "G123\r"}},
      {"nulls kept otherwise", stx, "\r", false,
       {QByteArray("\x02G1\0" "2\r", 6)}, {stx + "G1" + QChar(0) + "2\r"}},
  };
  // A new pair, port and framer per case, so bytes left over from one case cannot reach the next.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ParPty par(pasta.path(), QStringLiteral("leitor"));
    ASSERT_TRUE(par.pronto);
    TComPort porta(QStringLiteral("ComPortLeitor"));
    porta.Port = par.estacao;
    TComDataPacket pacote;
    pacote.StartString = c.inicio;
    pacote.StopString = c.fim;
    pacote.DiscardNull = c.descartaNulos;
    // Ties the framer to the port, so whatever the port reads is fed to the framer.
    pacote.setComPort(&porta);
    QStringList recebidos;
    QObject::connect(&pacote, &TComDataPacket::packet, [&](const QString& p) { recebidos << p; });
    // The station end is open before the instrument writes anything, so no byte is written before
    // the port can read it.
    ASSERT_TRUE(porta.Open());
    Instrumento inst(par.instrumento);
    ASSERT_TRUE(inst.aberta);
    for (const QByteArray& e : c.escritas) inst.escreve(e);
    // Waits until at least the expected count has arrived. The extra 50 ms then catches any
    // surplus packet, which would make the joined strings differ.
    EXPECT_TRUE(espera([&] { return recebidos.size() >= c.esperados.size(); }));
    QTest::qWait(50);  // nothing more may follow
    // Joining with "|" checks count and order together. In the noise case, "##" before the first
    // STX is dropped and the result must read "\x02S000100\x03|\x02M000200\x03".
    EXPECT_EQ(recebidos.join("|").toStdString(), c.esperados.join("|").toStdString());
  }
}

// Checks that ClearBuffer drops a packet whose start has already been read. Only "<CERTO>" may
// come out: "NOVO>" has no start of its own once "<VELHO" is gone.
TEST_F(Portas, LimparOBufferDescartaOPacoteIncompleto) {
  REQUIRE_SOCAT();
  ParPty par(pasta.path(), QStringLiteral("leitor"));
  ASSERT_TRUE(par.pronto);
  TComPort porta(QStringLiteral("ComPortLeitor"));
  porta.Port = par.estacao;
  TComDataPacket pacote;
  pacote.StartString = QStringLiteral("<");
  pacote.StopString = QStringLiteral(">");
  pacote.setComPort(&porta);
  QStringList recebidos;
  QObject::connect(&pacote, &TComDataPacket::packet, [&](const QString& p) { recebidos << p; });
  ASSERT_TRUE(porta.Open());
  Instrumento inst(par.instrumento);
  inst.escreve("<VELHO");
  // Lets "<VELHO" reach the framer before the clear, so the clear really has a half-built packet
  // to discard.
  QTest::qWait(50);
  porta.ClearBuffer(true, true);
  inst.escreve("NOVO><CERTO>");
  ASSERT_TRUE(espera([&] { return !recebidos.isEmpty(); }));
  QTest::qWait(50);
  EXPECT_EQ(recebidos.join("|").toStdString(), "<CERTO>");
}

// The framer on its own, fed as a port feeds it.
struct Framer {
  TComDataPacket pacote;
  QStringList recebidos;
  Framer(const QString& inicio, const QString& fim) {
    pacote.StartString = inicio;
    pacote.StopString = fim;
    QObject::connect(&pacote, &TComDataPacket::packet, [this](const QString& p) { recebidos << p; });
  }
  // Feeds the data in slices of pedaco bytes, with a shorter last slice. For example, 10 bytes
  // with pedaco 4 arrive as 4, 4 and 2.
  void alimenta(const QByteArray& dados, int pedaco) {
    for (int i = 0; i < dados.size(); i += pedaco) pacote.alimentar(dados.mid(i, pedaco));
  }
};

// Every stream is fed at each slice size from 1 up to its full length. Size 1 cuts between every
// pair of bytes, and the full length delivers the stream in one call. The packets must be
// identical every time.
TEST(FramerDePacotes, OsMesmosPacotesQualquerQueSejaOCorteDoFluxo) {
  struct Caso {
    const char* nome;
    QString inicio, fim;
    QByteArray fluxo;
    QStringList esperados;
  };
  const QString stx(QChar(2)), etx(QChar(3));
  // From the noise case come "ab" before the first STX, the stray "zz\x03" between packets, and
  // the trailing "\x02S0" that never closes; none of them is delivered. In the overlap case the
  // packet begins at the first "<<", so the third '<' is content. The following "x" and extra ">>"
  // are noise, and "<<d>" stays pending.
  const QList<Caso> casos = {
      {"stx-etx with noise", stx, etx, "ab\x02S012345\x03zz\x03\x02M000100\x03\x02S0",
       {stx + "S012345" + etx, stx + "M000100" + etx}},
      {"a packet that lost its stop gives way to the next", stx, etx, "\x02S0123\x02M000200\x03\x02S1\x03",
       {stx + "M000200" + etx, stx + "S1" + etx}},
      {"multi-character strings that overlap their own start", "<<", ">>", "<<<a>b>>x<<c>>>><<d>",
       {"<<<a>b>>", "<<c>>"}},
      {"stop only", "", "\r\n", "G1\r\nP22\r\r\n\nX",
       {"G1\r\n", "P22\r\r\n"}},
      {"start only: a packet runs to the next start", "[", "", "x[12][U 3[4", {"[12]", "[U 3"}},
  };
  // The trace names the case and slice size, so a failure points at the exact cut that broke it.
  for (const Caso& c : casos) {
    for (int pedaco = 1; pedaco <= c.fluxo.size(); ++pedaco) {
      SCOPED_TRACE(std::string(c.nome) + ", chunks of " + std::to_string(pedaco));
      Framer f(c.inicio, c.fim);
      f.alimenta(c.fluxo, pedaco);
      EXPECT_EQ(f.recebidos.join("|").toStdString(), c.esperados.join("|").toStdString());
    }
  }
}

// A line that never sends the stop string (a wrong setting, another
// protocol) must not make the framer keep everything it ever read, and the
// first whole packet after it is still delivered.
TEST(FramerDePacotes, UmFluxoSemFimGuardaNoMaximoUmPacote) {
  // Each case feeds six megabytes with no usable stop. It then feeds a closing text and one whole
  // packet, and expects exactly that packet back.
  struct Caso {
    const char* nome;
    QString inicio, fim;
    QByteArray volta;     // what ends the overlong text, if anything
    QByteArray pacote;    // a whole packet after it
    QByteArray seguinte;  // what closes that packet when no stop string does
  };
  const QList<Caso> casos = {
      {"start and stop, a start now and then", QString(QChar(2)), QString(QChar(3)), "", "\x02S012345\x03", ""},
      {"stop only", "", "\r\n", "\r\n", "G123\r\n", ""},
      {"start only", "[", "", "", "[12.500]", "["},
  };
  // 256 slices of 4096 bytes make one megabyte, so the loop feeds 1536 slices.
  const int megabytes = 6;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Framer f(c.inicio, c.fim);
    // digits, and for the first case a start string every 3000 bytes
    QByteArray pedaco(4096, '7');
    // Only the start-and-stop case gets an STX inside each slice. That keeps its framer restarting
    // a packet instead of only growing one.
    if (!c.inicio.isEmpty() && !c.fim.isEmpty()) pedaco[1000] = '\x02';
    // Feeds the start string first so the framer is inside a packet. For the stop-only case the
    // start is empty and nothing is fed.
    f.pacote.alimentar(c.inicio.toLatin1());
    qsizetype maior = 0;
    for (int i = 0; i < megabytes * 256; ++i) {
      f.pacote.alimentar(pedaco);
      // Records the largest buffer after any slice. The buffer must never exceed
      // TamanhoMaximoPacote, however long the unterminated text runs.
      maior = std::max(maior, f.pacote.tamanhoBuffer());
    }
    EXPECT_LE(maior, f.pacote.TamanhoMaximoPacote);
    EXPECT_TRUE(f.recebidos.isEmpty()) << f.recebidos.first().size();
    // volta ends the overlong run and seguinte closes a start-only packet. In the start-only case,
    // "[12.500][" yields "[12.500]" and leaves the last "[" pending.
    f.pacote.alimentar(c.volta + c.pacote + c.seguinte);
    EXPECT_EQ(f.recebidos, QStringList{QString::fromLatin1(c.pacote)});
    // After delivery the buffer is again within the limit, so the discarded text left nothing
    // oversized behind.
    EXPECT_LE(f.pacote.tamanhoBuffer(), f.pacote.TamanhoMaximoPacote);
  }
}

TEST(FramerDePacotes, UmPacoteLongoDemaisEDescartadoEOSeguinteChega) {
  Framer f(QString(QChar(2)), QString(QChar(3)));
  // STX, kTamanhoMaximoPacote+10 bytes and ETX exceed the limit by 12 bytes. That packet is
  // dropped, and the short packet after it still arrives even though both come in 100-byte slices.
  const QByteArray longo = "\x02" + QByteArray(TComDataPacket::kTamanhoMaximoPacote + 10, 'x') + "\x03";
  f.alimenta(longo + "\x02S1\x03", 100);
  EXPECT_EQ(f.recebidos, QStringList{QString(QChar(2)) + "S1" + QChar(3)});
  // up to the limit a packet still is one
  Framer g(QString(QChar(2)), QString(QChar(3)));
  // One STX, kTamanhoMaximoPacote-2 bytes and one ETX make exactly kTamanhoMaximoPacote bytes. A
  // packet of the limit's size is delivered, so the limit is inclusive.
  const QByteArray justo = "\x02" + QByteArray(TComDataPacket::kTamanhoMaximoPacote - 2, 'y') + "\x03";
  g.alimenta(justo, 100);
  EXPECT_EQ(g.recebidos, QStringList{QString::fromLatin1(justo)});
}

TEST_F(Portas, LeitorAbertoPelosParametrosEntregaOsCodigosDoSimulador) {
  REQUIRE_SOCAT();
  ParPty par(pasta.path(), QStringLiteral("leitor"));
  ASSERT_TRUE(par.pronto);
  TParametrizacaoPeriferico p;
  p.Parametrizado = true;
  p.PortaDispositivoLeitor = par.estacao;
  p.PortaComunicacaoLeitor = par.estacao.toUpper();
  p.StringInicioLeitor = QString(QChar(2));
  p.StringFimLeitor = QStringLiteral("\r");
  p.BitsSegundosLeitor = 9600;
  p.BitsDadosLeitor = 8;
  p.BitsParadaLeitor = 1;
  TComPort porta(QStringLiteral("ComPortLeitor"));
  TComDataPacket pacote;
  QStringList recebidos;
  QObject::connect(&pacote, &TComDataPacket::packet, [&](const QString& c) { recebidos << c; });
  // The framer was given no start or stop here, yet STX…CR packets are expected. AbrirPortaLeitor
  // therefore configures both the port and the framer from the reader fields of p.
  ASSERT_TRUE(AbrirPortaLeitor(&porta, &pacote, p));
  EXPECT_TRUE(avisos().isEmpty()) << avisos().join("|").toStdString();

  QProcess leitor;
  // Simulator path comes from KAVRO_BUILD_DIR. It sends two codes 90 ms apart, each split into
  // pieces by --dividir.
  leitor.start(qEnvironmentVariable("KAVRO_BUILD_DIR") + "/tools/kavro-simulador-leitor",
               {"--serial", par.instrumento, "--codigos", "G123,P000456", "--intervalo", "90", "--dividir"});
  // On failure, prints what arrived, the simulator's stderr, its exit code and its process state.
  ASSERT_TRUE(espera([&] { return recebidos.size() >= 2; }))
      << recebidos.join("|").toStdString() << " / " << leitor.readAllStandardError().toStdString() << " exit "
      << leitor.exitCode() << " state " << leitor.state();
  const QString stx(QChar(2));
  EXPECT_EQ(recebidos.join("|").toStdString(), (QStringList{stx + "G123\r", stx + "P000456\r"}).join("|").toStdString());
  // Gives the simulator up to five seconds to finish before the station's port closes.
  leitor.waitForFinished(5000);
  FecharPorta(&porta);
}

// The simulator speaks each layout the station reads, continuously or on
// the request-reply command.
TEST_F(Portas, SimuladorDeBalancaFalaCadaLayout) {
  // Each layout runs twice: once streaming continuously, and once answering only after command
  // byte 5 is sent.
  REQUIRE_SOCAT();
  struct Caso {
    const char* layout;
    QString inicio, fim;
    QString quadro;  // the frame of a stable 12.345 kg
  };
  const QString stx(QChar(2)), etx(QChar(3));
  // The expected frame for each layout carrying a stable 12.345 kg. The framer's start and stop
  // come from the same case.
  const QList<Caso> casos = {
      {"configuravel", stx, etx, stx + "S012345" + etx},
      {"toledo", stx, "\r", stx + "0S0012345000000\r"},
      {"lider", stx, etx, stx + "012345S" + etx},
      {"digitron", "", "\n", "S 012345\r\n"},
      {"colchetes", "[", "\n", "[12.345]\r\n"},
  };
  for (const Caso& c : casos) {
    for (bool pedido : {false, true}) {
      SCOPED_TRACE(std::string(c.layout) + (pedido ? " request-reply" : " continuous"));
      ParPty par(pasta.path(), QStringLiteral("balanca"));
      ASSERT_TRUE(par.pronto);
      TComPort porta(QStringLiteral("ComPortBalanca"));
      porta.Port = par.estacao;
      TComDataPacket pacote;
      pacote.StartString = c.inicio;
      pacote.StopString = c.fim;
      pacote.setComPort(&porta);
      QStringList recebidos;
      QObject::connect(&pacote, &TComDataPacket::packet, [&](const QString& q) { recebidos << q; });
      ASSERT_TRUE(porta.Open());
      QStringList args{"--serial", par.instrumento, "--layout", c.layout, "--sequencia", "12.345", "--intervalo", "30"};
      // --comando 5 makes the simulator wait for byte 5 before it answers.
      if (pedido) args << "--comando" << "5";
      QProcess simulador;
      simulador.start(qEnvironmentVariable("KAVRO_BUILD_DIR") + "/tools/kavro-simulador-balanca", args);
      ASSERT_TRUE(simulador.waitForStarted(5000));
      // 150 ms of silence shows the scale does not send unasked. Only then does the station write
      // byte 5.
      if (pedido) {
        QTest::qWait(150);
        EXPECT_TRUE(recebidos.isEmpty()) << "a request-reply scale speaks only when asked";
        porta.WriteStr(QByteArray(1, char(5)));
      }
      EXPECT_TRUE(espera([&] { return !recebidos.isEmpty(); })) << simulador.readAllStandardError().toStdString();
      // Only the first frame is compared, since a continuous scale may already have sent several.
      if (!recebidos.isEmpty()) EXPECT_EQ(recebidos.first().toStdString(), c.quadro.toStdString());
      para(simulador);
    }
  }
}

// ----------------------------------------------------------------- warnings

TEST_F(Portas, PortaInexistenteDaSeuAvisoEFicaFechada) {
  // A path inside the empty temporary folder, so opening it always fails.
  const QString inexistente = pasta.filePath("ttyNaoExiste0");
  {
    TComPort porta(QStringLiteral("ComPortBalanca"));
    // The scale's warning quotes the upper-cased communication name, not the device path.
    EXPECT_FALSE(AbrirPortaBalanca(&porta, balancaSerial(inexistente)));
    EXPECT_FALSE(porta.Connected());
  }
  {
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.PortaDispositivoLeitor = inexistente;
    p.PortaComunicacaoLeitor = inexistente.toUpper();
    TComPort porta(QStringLiteral("ComPortLeitor"));
    TComDataPacket pacote;
    EXPECT_FALSE(AbrirPortaLeitor(&porta, &pacote, p));
    EXPECT_FALSE(porta.Connected());
  }
  {
    // A QObject that is neither a serial port nor a client socket gets the unknown-device warning.
    QObject outro;
    EXPECT_FALSE(AbrirPortaBalanca(&outro, balancaSerial(inexistente)));
  }
  // Exactly three warnings, one per failed open, in the order of the three blocks above.
  ASSERT_EQ(dialogos.shown().size(), 3u);
  EXPECT_EQ(avisos().at(0).toStdString(), ("Porta de Comunicação parametrizada \"" + inexistente.toUpper() +
                                           "\" não existe ou está indisponível.").toStdString());
  EXPECT_EQ(dialogos.shown().at(0).request.caption.toStdString(), ".:: Advertência ::.");
  EXPECT_EQ(avisos().at(1).toStdString(),
            ("Leitor Serial parametrizado \"" + inexistente.toUpper() + "\" não existe ou está indisponível.").toStdString());
  // The warning breaks its line with "\r".
  EXPECT_EQ(avisos().at(2).toStdString(), "Dispositivo desconhecido.\rEntre em contato com o suporte técnico!");
}

TEST_F(Portas, NomeDePortaGuardadoComoEscritoAbreODispositivoMesmoComMaiusculasNaComparacao) {
  REQUIRE_SOCAT();
  // The pair's path has mixed case, so upper-casing it produces a name that is not a real file.
  ParPty par(pasta.path(), QStringLiteral("ttyBalancaUsb0"));
  ASSERT_TRUE(par.pronto);
  TComPort porta(QStringLiteral("ComPortBalanca"));
  const TParametrizacaoPeriferico p = balancaSerial(par.estacao);
  // Guarantees the case difference exists. Otherwise the test could pass without showing that the
  // device path, not the compared name, is what gets opened.
  ASSERT_NE(p.PortaComunicacao, p.PortaDispositivo);
  EXPECT_TRUE(AbrirPortaBalanca(&porta, p));
  EXPECT_TRUE(porta.Connected());
  EXPECT_TRUE(avisos().isEmpty()) << avisos().join("|").toStdString();
  FecharPorta(&porta);
  EXPECT_FALSE(porta.Connected());
}

TEST_F(Portas, NomeComNDoWindowsEOEnesimoDispositivoDoSistema) {
  // Replaces the system port listing. COMn maps, case-insensitively, to the n-th entry counted
  // from 1. COM4 lies past the three entries and stays as written, and so do names that are not
  // COMn, such as "COMX" or a /dev path.
  definirListagemPortasSistema([] { return QStringList{"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyUSB1"}; });
  struct Caso {
    const char* nome;
    const char* dispositivo;
  } casos[] = {{"COM1", "/dev/ttyS0"}, {"com2", "/dev/ttyUSB0"}, {"COM3", "/dev/ttyUSB1"},
               {"COM4", "COM4"},       {"/dev/ttyACM0", "/dev/ttyACM0"}, {"COMX", "COMX"}};
  for (const Caso& c : casos) EXPECT_EQ(dispositivoDaPorta(c.nome).toStdString(), c.dispositivo) << c.nome;
  // Port names compare without regard to case.
  EXPECT_TRUE(mesmaPorta("/DEV/TTYUSB0", "/dev/ttyUSB0"));
}

// ---------------------------------------------------------------------- TCP

TEST_F(Portas, BalancaTcpQueNaoAceitaDaOAvisoDepoisDasTresPausas) {
  // Listens on a free loopback port and closes the server at the end of the block. Afterwards
  // nothing accepts on that port.
  quint16 livre = 0;
  {
    QTcpServer s;
    ASSERT_TRUE(s.listen(QHostAddress::LocalHost));
    livre = s.serverPort();
  }
  TParametrizacaoPeriferico p;
  p.Parametrizado = true;
  p.balancaComunicacao = "I";
  p.balancaIP = "127.0.0.1";
  p.balancaIpPorta = livre;
  TClientSocket cliente;
  // Opening the TCP client succeeds even though nothing accepts. The failure only shows through
  // VerificaConexaoBalancaIP.
  ASSERT_TRUE(AbrirPortaBalanca(&cliente, p));
  std::optional<bool> resultado;
  VerificaConexaoBalancaIP(cliente, [&](bool ok) { resultado = ok; });
  // The callback runs only after the check's own timed waits, never inside the call.
  EXPECT_FALSE(resultado.has_value()) << "the check answers only after its pauses";
  ASSERT_TRUE(espera([&] { return resultado.has_value(); }));
  EXPECT_FALSE(*resultado);
  ASSERT_EQ(avisos().size(), 1);
  EXPECT_EQ(avisos().at(0).toStdString(), QStringLiteral("Porta de Comunicação parametrizada \"127.0.0.1:%1\" não "
                                                         "existe ou está indisponível.").arg(livre).toStdString());
}

TEST_F(Portas, BalancaTcpComNomeQueNaoResolveDaOAvisoDeAbertura) {
  TParametrizacaoPeriferico p;
  p.Parametrizado = true;
  // The .invalid top-level domain is reserved and never resolves.
  p.balancaIP = "balanca.invalid";  // a name no resolver ever answers
  p.balancaIpPorta = 4001;
  TClientSocket cliente;
  ASSERT_TRUE(AbrirPortaBalanca(&cliente, p));
  std::optional<bool> resultado;
  VerificaConexaoBalancaIP(cliente, [&](bool ok) { resultado = ok; });
  // Allows up to 30 seconds, since a failed name lookup can take a while. Both the opening warning
  // and the verification warning must appear.
  ASSERT_TRUE(espera([&] { return resultado.has_value() && avisos().size() >= 2; }, 30000)) << avisos().join("|").toStdString();
  EXPECT_FALSE(*resultado);
  // The opening warning starts with this text up to the newline. filter() matches substrings, so
  // whatever follows the newline does not matter.
  const QString abertura = "Não foi possível abrir a porta de comunicação \"balanca.invalid:4001\n";
  const QString verificacao = "Porta de Comunicação parametrizada \"balanca.invalid:4001\" não existe ou está indisponível.";
  EXPECT_EQ(avisos().filter(abertura).size(), 1) << avisos().join("|").toStdString();
  EXPECT_TRUE(avisos().contains(verificacao)) << avisos().join("|").toStdString();
}

TEST_F(Portas, BalancaTcpQueAceitaEntregaCadaTextoRecebidoComoUmaMensagem) {
  QProcess simulador;
  simulador.start(qEnvironmentVariable("KAVRO_BUILD_DIR") + "/tools/kavro-simulador-balanca",
                  {"--tcp", "0", "--layout", "colchetes", "--sequencia", "12.5?,12.5", "--intervalo", "30"});
  ASSERT_TRUE(simulador.waitForStarted(5000));
  ASSERT_TRUE(espera([&] { return simulador.canReadLine(); })) << simulador.readAllStandardError().toStdString();
  const QString linha = QString::fromLatin1(simulador.readLine()).trimmed();  // listening on 127.0.0.1:PORT
  TParametrizacaoPeriferico p;
  p.Parametrizado = true;
  p.balancaIP = "127.0.0.1";
  // The port is the text after the last ':'. A line that fails to parse gives 0, which the next
  // assertion catches.
  p.balancaIpPorta = static_cast<quint16>(linha.section(':', -1).toUInt());
  ASSERT_NE(p.balancaIpPorta, 0) << linha.toStdString();
  TClientSocket cliente;
  QStringList mensagens;
  // Each text the socket receives becomes one message, with no framing applied.
  QObject::connect(&cliente, &TClientSocket::textoRecebido, [&](const QString& t) { mensagens << t; });
  ASSERT_TRUE(AbrirPortaBalanca(&cliente, p));
  std::optional<bool> resultado;
  VerificaConexaoBalancaIP(cliente, [&](bool ok) { resultado = ok; });
  ASSERT_TRUE(espera([&] { return resultado.has_value() && mensagens.size() >= 2; }));
  EXPECT_TRUE(*resultado);
  EXPECT_TRUE(avisos().isEmpty()) << avisos().join("|").toStdString();
  EXPECT_TRUE(mensagens.contains("[U 12.500]\r\n")) << mensagens.join("|").toStdString();
  EXPECT_TRUE(mensagens.contains("[12.500]\r\n")) << mensagens.join("|").toStdString();
  FecharPorta(&cliente);
  // FecharPorta leaves the socket inactive.
  EXPECT_FALSE(cliente.Active());
  para(simulador);
}

// ----------------------------------------------------------------- PORT.INI

TEST_F(Portas, PortIniGuardaAsUltimasConfiguracoesQueFuncionaram) {
  REQUIRE_SOCAT();
  ParPty par(pasta.path(), QStringLiteral("balanca"));
  ASSERT_TRUE(par.pronto);
  // 19200 7E2 with software flow differs from the defaults in every field, so the values read back
  // can only have come from PORT.INI.
  TParametrizacaoPeriferico p = balancaSerial(par.estacao);
  p.BitsSegundos = 19200;
  p.BitsDados = 7;
  p.BitsParada = 2;
  p.Paridade = ppPar;
  p.ControleFluxo = cfSoftware;
  {
    TComPort porta(QStringLiteral("ComPortBalanca"));
    // A successful open writes these settings into PORT.INI under the port's name.
    ASSERT_TRUE(AbrirPortaBalanca(&porta, p));
    FecharPorta(&porta);
  }
  const QString ini = PastaTemporaria() + "PORT.INI";
  // Proves the file landed in this test's own TMPDIR.
  ASSERT_TRUE(ini.startsWith(pasta.path())) << ini.toStdString();
  ASSERT_TRUE(QFileInfo::exists(ini));
  {
    // A station without parameters loads them, and opens nothing.
    TComPort porta(QStringLiteral("ComPortBalanca"));
    // Without parameters the scale opens nothing but still loads the port name and each setting
    // from PORT.INI.
    EXPECT_FALSE(AbrirPortaBalanca(&porta, TParametrizacaoPeriferico{}));
    EXPECT_FALSE(porta.Connected());
    EXPECT_EQ(porta.Port.toStdString(), par.estacao.toStdString());
    EXPECT_EQ(porta.BaudRate, 19200);
    EXPECT_EQ(porta.DataBits, QSerialPort::Data7);
    EXPECT_EQ(porta.StopBits, QSerialPort::TwoStop);
    EXPECT_EQ(porta.Parity, QSerialPort::EvenParity);
    EXPECT_EQ(porta.FlowControl, QSerialPort::SoftwareControl);
  }
  // A port that failed to open does not overwrite what worked.
  {
    TComPort porta(QStringLiteral("ComPortBalanca"));
    TParametrizacaoPeriferico ruim = balancaSerial(pasta.filePath("naoExiste"));
    ruim.BitsSegundos = 2400;
    // This open fails, and afterwards BaudRate in the file is still 19200, not 2400.
    EXPECT_FALSE(AbrirPortaBalanca(&porta, ruim));
    FecharPorta(&porta);
  }
  QSettings s(ini, QSettings::IniFormat);
  EXPECT_EQ(s.value("ComPortBalanca/BaudRate").toInt(), 19200);
  // a reader without parameters takes its port from the file too
  {
    // Writing in its own block makes QSettings flush to the file when it is destroyed, before the
    // reader reads it.
    QSettings w(ini, QSettings::IniFormat);
    w.setValue("ComPortLeitor/Port", par.estacao);
  }
  TComPort leitor(QStringLiteral("ComPortLeitor"));
  TComDataPacket pacote;
  // Unlike the scale, an unparametrized reader both takes its port from the file and opens it.
  EXPECT_TRUE(AbrirPortaLeitor(&leitor, &pacote, TParametrizacaoPeriferico{}));
  EXPECT_TRUE(leitor.Connected());
  FecharPorta(&leitor);
}

TEST_F(Portas, ConfiguracaoSerialDosParametros) {
  struct Caso {
    const char* nome;
    bool leitor;
    int baud, dados;
    double parada;
    TParidadePeriferico paridade;
    TControleFluxo fluxo;
    qint32 baudEsperado;
    QSerialPort::DataBits dadosEsperados;
    QSerialPort::StopBits paradaEsperada;
    QSerialPort::Parity paridadeEsperada;
    QSerialPort::FlowControl fluxoEsperado;
  } casos[] = {
      {"56000 on a scale", false, 56000, 7, 1, ppPar, cfHardware, 56000, QSerialPort::Data7, QSerialPort::OneStop,
       QSerialPort::EvenParity, QSerialPort::HardwareControl},
      {"56000 on a reader is left", true, 56000, 8, 1.5, ppImpar, cfSoftware, 1234, QSerialPort::Data8,
       QSerialPort::OneAndHalfStop, QSerialPort::OddParity, QSerialPort::SoftwareControl},
      {"reader 38400", true, 38400, 5, 2, ppMarca, cfNenhum, 38400, QSerialPort::Data5, QSerialPort::TwoStop,
       QSerialPort::MarkParity, QSerialPort::NoFlowControl},
      {"unknown baud and bits are left; stop 0 is two", false, 12345, 9, 0, ppEspaco, cfNenhum, 1234,
       QSerialPort::Data6, QSerialPort::TwoStop, QSerialPort::SpaceParity, QSerialPort::NoFlowControl},
      {"256000 on a scale", false, 256000, 8, 1, ppNenhum, cfNenhum, 256000, QSerialPort::Data8,
       QSerialPort::OneStop, QSerialPort::NoParity, QSerialPort::NoFlowControl},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TComPort porta(QStringLiteral("P"));
    // Preset to 1234 baud and Data6, so a case that leaves a value alone shows those same values.
    porta.BaudRate = 1234;
    porta.DataBits = QSerialPort::Data6;
    // Across the cases, 56000 and 256000 baud are accepted for a scale and 56000 is refused for a
    // reader. 12345 baud and 9 data bits are not applied. Stop 0 becomes TwoStop and 1.5 becomes
    // OneAndHalfStop.
    aplicaConfiguracaoSerial(porta, c.baud, c.dados, c.parada, c.paridade, c.fluxo, c.leitor);
    EXPECT_EQ(porta.BaudRate, c.baudEsperado);
    EXPECT_EQ(porta.DataBits, c.dadosEsperados);
    EXPECT_EQ(porta.StopBits, c.paradaEsperada);
    EXPECT_EQ(porta.Parity, c.paridadeEsperada);
    EXPECT_EQ(porta.FlowControl, c.fluxoEsperado);
  }
}

TEST(TextosDosParametros, ParidadeEFluxo) {
  struct {
    const char* texto;
    TParidadePeriferico p;
  } paridades[] = {{"NENHUM", ppNenhum}, {"nenhum", ppNenhum}, {"Par", ppPar},       {"Ímpar", ppImpar},
                   {"ímpar", ppImpar},   {"IMPAR", ppEspaco}, {"marca", ppMarca},   {"", ppEspaco},
                   {"ESPAÇO", ppEspaco}};
  // Matching ignores case, including the accented "Ímpar". "IMPAR" without the accent and the
  // empty text both fall to ppEspaco.
  for (const auto& c : paridades) EXPECT_EQ(paridadeDoTexto(QString::fromUtf8(c.texto)), c.p) << c.texto;
  struct {
    const char* texto;
    TControleFluxo f;
  } fluxos[] = {{"NENHUM", cfNenhum}, {"hardware", cfHardware}, {"Software", cfSoftware}, {"XON", cfNenhum}, {"", cfNenhum}};
  // Any flow-control text not recognised, such as "XON" or an empty string, gives cfNenhum.
  for (const auto& c : fluxos) EXPECT_EQ(controleFluxoDoTexto(QString::fromUtf8(c.texto)), c.f) << c.texto;
  // SomenteNumeros keeps digits only, and SubstituiCaracter replaces every occurrence, not just
  // the first.
  EXPECT_EQ(SomenteNumeros("a1-2.3b4").toStdString(), "1234");
  EXPECT_EQ(SubstituiCaracter("1,234,5", ',', '.').toStdString(), "1.234.5");
}

// ------------------------------------------------- parameters and detection

class PortasBanco : public Portas {
 protected:
  // su seeds and reads rows. The code under test runs on TDatabase "Data_Base", which uses the
  // "operador" connection's handle.
  void SetUp() override {
    Portas::SetUp();
    KAVRO_REQUIRE_DB();
    su = tdb.superuser();
    host = tdb.user("operador");
    db.attachHandle(host->handle());
  }
  // A station of its own with one scale model and the rows the test gives.
  void estacao(const QString& sqlEstacao, const QString& sqlItens = {}) {
    // Scale model 9101 "lider" with routine 'f', weight format 1, and a weighing field starting at
    // position 4 with length 5.
    su->exec("INSERT INTO kavro_pcp.balanca (id_balanca, nome_modelo_balanca, rotina, forma_envio_peso,"
             " posicao_inicio_seq_pesagem, tamanho_seq_pesagem) VALUES (9101, 'lider', 'f', 1, 4, 5)");
    su->exec(sqlEstacao);
    if (!sqlItens.isEmpty()) su->exec(sqlItens);
  }

  TestDatabase tdb;
  std::unique_ptr<db::Connection> su, host;
  TDatabase db{"Data_Base"};
};

TEST_F(PortasBanco, ItemSobreEstacaoEItemSobreModelo) {
  // The station has two items: 9101 is the default serial item with no model, and 9102 is a TCP
  // item tied to model 9101.
  estacao(
      "INSERT INTO kavro_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, balanca, porta,"
      " bits_segundos, bits_dados, bits_parada, paridade, controle_fluxo, caracter_estab, sleep, numero_decimais,"
      " utiliza_estabilizacao_balanca, porta_leitor, tipo_leitor, string_inicio_leitor, bits_segundos_leitor,"
      " paridade_leitor, porta_leitor_2, utiliza_leitor_ph, terminal_sem_porta_serial)"
      " VALUES (9101, 1, 'ESTACAO-TESTE', 'toledo', '/dev/ttyS0', 9600, 8, 1, 'nenhum', 'nenhum', 'SX', 40, 3, 1,"
      " '/dev/ttyACM0', 'S', 'G', 4800, 'ímpar', 'com7', 1, 0)",
      "INSERT INTO kavro_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, id_balanca,"
      " rotina, padrao, comunicacao, porta, bits_segundos, paridade, caracter_estab, forma_envio_peso,"
      " detectar_porta_serial, protocolo_captura_peso, comando_leitura_balanca, ip, ip_porta, tamanho_buffer)"
      " VALUES (9101, 9101, NULL, 'G', 1, 'S', '/dev/ttyUSB0', 19200, 'Par', NULL, NULL, 1, 1, 5, NULL, NULL, 25),"
      "        (9102, 9101, 9101, 'G', 0, 'I', NULL, NULL, NULL, 'E', 2, 0, 0, 0, '10.0.0.9', 4001, NULL)");

  // Without an item id the default item is used.
  const TParametrizacaoPeriferico padrao = BuscaParametrizacaoPeriferico(1, "ESTACAO-TESTE");
  ASSERT_TRUE(padrao.Parametrizado);
  EXPECT_EQ(padrao.id_parametro_balanca_item.toLongLong(), 9101);
  EXPECT_EQ(padrao.id_parametro_balanca.toLongLong(), 9101);
  EXPECT_EQ(padrao.Balanca.toStdString(), "TOLEDO") << "no model on the item: the station's name, upper case";
  EXPECT_EQ(padrao.TipoRotinaBalanca.toStdString(), "G");
  // The item's port overrides the station's /dev/ttyS0. The communication name is the upper-cased
  // copy.
  EXPECT_EQ(padrao.PortaComunicacao.toStdString(), "/DEV/TTYUSB0");
  EXPECT_EQ(padrao.PortaDispositivo.toStdString(), "/dev/ttyUSB0");
  EXPECT_EQ(padrao.BitsSegundos, 19200);
  EXPECT_EQ(padrao.BitsDados, 8) << "item null: the station's";
  EXPECT_EQ(padrao.Paridade, ppPar);
  // The item's value is null, so the station's 'SX' is used, and only its first character "S" is
  // kept.
  EXPECT_EQ(padrao.CaracterEstab.toStdString(), "S");
  EXPECT_EQ(padrao.TempoEspera, 40);
  EXPECT_EQ(padrao.detectar_porta_serial, 1);
  EXPECT_EQ(padrao.protocoloBalancaPrix, 1);
  EXPECT_EQ(padrao.ComandoLeituraPrix, 5);
  EXPECT_EQ(padrao.TamanhoBuffer, 25);
  // Format 0, since the item's column is null and the item has no model to fall back on.
  EXPECT_EQ(padrao.FormaEnvioPeso, 0);
  EXPECT_EQ(padrao.PortaComunicacaoLeitor.toStdString(), "/DEV/TTYACM0");
  EXPECT_EQ(padrao.PortaDispositivoLeitor.toStdString(), "/dev/ttyACM0");
  EXPECT_EQ(padrao.ParidadeLeitor, ppImpar);
  EXPECT_EQ(padrao.BitsSegundosLeitor, 4800);
  // The station's second reader port 'com7' comes back upper-cased.
  EXPECT_EQ(padrao.PortaComunicacaoLeitor2.toStdString(), "COM7");
  EXPECT_EQ(padrao.TerminalPossuiLeitorPH, 1);

  const TParametrizacaoPeriferico tcp = BuscaParametrizacaoPeriferico(1, "ESTACAO-TESTE", 9102);
  ASSERT_TRUE(tcp.Parametrizado);
  EXPECT_EQ(tcp.Balanca.toStdString(), "LIDER") << "the model's name over the station's";
  // The model's routine 'f', upper-cased.
  EXPECT_EQ(tcp.TipoRotinaBalanca.toStdString(), "F") << "the model's routine";
  EXPECT_EQ(tcp.PortaDispositivo.toStdString(), "/dev/ttyS0") << "item without a port: the station's";
  EXPECT_EQ(tcp.BitsSegundos, 9600);
  EXPECT_EQ(tcp.Paridade, ppNenhum);
  EXPECT_EQ(tcp.CaracterEstab.toStdString(), "E");
  EXPECT_EQ(tcp.FormaEnvioPeso, 2) << "the item's over the model's";
  EXPECT_EQ(tcp.PosicaoInicioIndicadorPesagem, 4) << "item null: the model's";
  EXPECT_EQ(tcp.TamanhoIndicadorPesagem, 5);
  EXPECT_EQ(tcp.balancaComunicacao.toStdString(), "I");
  EXPECT_EQ(tcp.balancaIP.toStdString(), "10.0.0.9");
  EXPECT_EQ(tcp.balancaIpPorta, 4001);
  // A null buffer size reads as 0.
  EXPECT_EQ(tcp.TamanhoBuffer, 0);

  // A different company, a different station, and a missing item id each match nothing. The result
  // is unparametrized, with both stabilization flags at 1 and an empty port.
  for (auto [empresa, nome, item] : {std::tuple{2.0, "ESTACAO-TESTE", 0.0}, std::tuple{1.0, "OUTRA", 0.0},
                                     std::tuple{1.0, "ESTACAO-TESTE", 9999.0}}) {
    const TParametrizacaoPeriferico nada = BuscaParametrizacaoPeriferico(empresa, nome, item);
    EXPECT_FALSE(nada.Parametrizado) << nome;
    EXPECT_EQ(nada.UtilizaEstabilizacaoBalanca, 1);
    EXPECT_EQ(nada.UtilizaEstabilizacaoBalancao, 1);
    EXPECT_TRUE(nada.PortaComunicacao.isEmpty());
  }
}

TEST_F(PortasBanco, EstacaoSemItemUsaAsColunasDaEstacao) {
  estacao(
      "INSERT INTO kavro_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, balanca, porta,"
      " bits_segundos, caracter_estab) VALUES (9101, 1, 'SEM-ITEM', 'digitron', 'COM3', 4800, 'M')");
  // Only the station row exists. Its columns fill the result, and the routine defaults to "G".
  const TParametrizacaoPeriferico p = BuscaParametrizacaoPeriferico(1, "SEM-ITEM");
  ASSERT_TRUE(p.Parametrizado);
  EXPECT_EQ(p.Balanca.toStdString(), "DIGITRON");
  EXPECT_EQ(p.TipoRotinaBalanca.toStdString(), "G");
  EXPECT_EQ(p.PortaComunicacao.toStdString(), "COM3");
  EXPECT_EQ(p.BitsSegundos, 4800);
  EXPECT_TRUE(p.id_parametro_balanca_item.isNull());
}

TEST_F(PortasBanco, DeteccaoAchaOSimuladorEmOutraPortaEGuardaNoItem) {
  REQUIRE_SOCAT();
  ParPty configurada(pasta.path(), QStringLiteral("ttyConfigurada"));
  ParPty falante(pasta.path(), QStringLiteral("ttyFalante"));
  ASSERT_TRUE(configurada.pronto && falante.pronto);
  // The port listing holds only the two station ends. The configured pair stays silent while the
  // other pair's simulator speaks the toledo layout.
  definirListagemPortasSistema([&] { return QStringList{configurada.estacao, falante.estacao}; });
  estacao("INSERT INTO kavro_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, porta)"
          " VALUES (9101, 1, 'DETECCAO', NULL)",
          "INSERT INTO kavro_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, padrao,"
          " comunicacao, porta, bits_segundos, bits_dados, bits_parada, paridade, detectar_porta_serial)"
          " VALUES (9101, 9101, 1, 'S', '" + configurada.estacao + "', 9600, 8, 1, 'NENHUM', 1)");
  QProcess simulador;
  simulador.start(qEnvironmentVariable("KAVRO_BUILD_DIR") + "/tools/kavro-simulador-balanca",
                  {"--serial", falante.instrumento, "--layout", "toledo", "--intervalo", "20"});
  ASSERT_TRUE(simulador.waitForStarted(5000));

  const TParametrizacaoPeriferico p = BuscaParametrizacaoPeriferico(1, "DETECCAO");
  ASSERT_EQ(p.detectar_porta_serial, 1);
  TComPort porta(QStringLiteral("ComPortBalanca"));
  // The port first opens on the configured, silent pair.
  ASSERT_TRUE(AbrirPortaBalanca(&porta, p));
  std::optional<ResultadoDeteccao> r;
  // The search reports through the callback once timers have tried the listed ports.
  DetectarPortaBalanca(p, porta, [&](const ResultadoDeteccao& x) { r = x; });
  EXPECT_FALSE(r.has_value()) << "the search runs on timers, not inside the call";
  ASSERT_TRUE(espera([&] { return r.has_value(); }));
  EXPECT_FALSE(r->erro);
  // The found port replaces the configured one on the open port and in the item's row.
  EXPECT_EQ(r->porta.toStdString(), falante.estacao.toStdString());
  EXPECT_TRUE(porta.Connected());
  EXPECT_EQ(porta.Port.toStdString(), falante.estacao.toStdString());
  EXPECT_TRUE(avisos().isEmpty()) << avisos().join("|").toStdString();
  const db::Result item = su->exec("SELECT porta FROM kavro_pcp.parametro_balanca_item WHERE id_parametro_balanca_item = 9101");
  EXPECT_EQ(item.value(0, "porta").toString().toStdString(), falante.estacao.toStdString());
  FecharPorta(&porta);
  para(simulador);
}

TEST_F(PortasBanco, DeteccaoSemBalancaAvisaEDeixaAPortaConfigurada) {
  REQUIRE_SOCAT();
  ParPty configurada(pasta.path(), QStringLiteral("ttyConfigurada"));
  ParPty muda(pasta.path(), QStringLiteral("ttyMuda"));
  ASSERT_TRUE(configurada.pronto && muda.pronto);
  // Neither listed pair has a scale, so the search ends with an empty port and a single warning.
  definirListagemPortasSistema([&] { return QStringList{muda.estacao, configurada.estacao}; });
  estacao("INSERT INTO kavro_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, porta)"
          " VALUES (9101, 1, 'DETECCAO', NULL)",
          "INSERT INTO kavro_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, padrao,"
          " comunicacao, porta, detectar_porta_serial) VALUES (9101, 9101, 1, 'S', '" + configurada.estacao + "', 1)");
  const TParametrizacaoPeriferico p = BuscaParametrizacaoPeriferico(1, "DETECCAO");
  TComPort porta(QStringLiteral("ComPortBalanca"));
  ASSERT_TRUE(AbrirPortaBalanca(&porta, p));
  std::optional<ResultadoDeteccao> r;
  DetectarPortaBalanca(p, porta, [&](const ResultadoDeteccao& x) { r = x; });
  ASSERT_TRUE(espera([&] { return r.has_value(); }));
  EXPECT_TRUE(r->porta.isEmpty());
  ASSERT_EQ(avisos().size(), 1);
  EXPECT_EQ(avisos().at(0).toStdString(),
            "Atenção! Balança não localizada! Verifique se a Balança está ligada e conectada na Estação de Trabalho!!");
  // After the search the port is back on the configured pair and open, and the row is unchanged.
  EXPECT_EQ(porta.Port.toStdString(), configurada.estacao.toStdString());
  EXPECT_TRUE(porta.Connected());
  const db::Result item = su->exec("SELECT porta FROM kavro_pcp.parametro_balanca_item WHERE id_parametro_balanca_item = 9101");
  EXPECT_EQ(item.value(0, "porta").toString().toStdString(), configurada.estacao.toStdString());
  FecharPorta(&porta);
}

TEST_F(PortasBanco, SetarPortaGuardaNoItemENadaComNomeEmBranco) {
  estacao("INSERT INTO kavro_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao) VALUES (9101, 1, 'X')",
          "INSERT INTO kavro_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, padrao, porta)"
          " VALUES (9101, 9101, 1, 'COM3')");
  const TParametrizacaoPeriferico p = BuscaParametrizacaoPeriferico(1, "X");
  // A name that is only spaces changes nothing. A real name is stored in the default item's row.
  SetarPortaSerialBalanca(p, "  ");
  auto porta = [&] {
    return su->exec("SELECT porta FROM kavro_pcp.parametro_balanca_item WHERE id_parametro_balanca_item = 9101")
        .value(0, "porta").toString().toStdString();
  };
  EXPECT_EQ(porta(), "COM3");
  SetarPortaSerialBalanca(p, "COM5");
  EXPECT_EQ(porta(), "COM5");
}

}  // namespace
