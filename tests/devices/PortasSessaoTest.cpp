// The weighing session's ports on a station of the test database: the list
// of scale ports built from the station's items, switching the scale port
// with the selected item, packets reaching the session, the serial reader,
// warnings, and releasing every device. Real socat pseudo-terminals, real
// loopback TCP, the scale and reader simulators.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "database/U_Datamodule_Library.h"
#include "devices/Rotinas.h"
#include "devices/portas/Portas.h"
#include "devices/portas/PortasSessao.h"
#include "forms/Dialogs.h"
#include "support/ParPty.h"
#include "support/TestDatabase.h"

using namespace kavro;
using kavro::test::TestDatabase;
using namespace kavro::test;
using Origem = devices::LeituraBalanca::Origem;

namespace {

// Another program taking the station's device: it succeeds only when
// nobody holds it.
bool dispositivoLivre(const QString& caminho) {
  // Tries to open the path with a throwaway TComPort and closes it at once, so the probe never
  // keeps the device itself; true means no one else held it. The tests use it after a scale is
  // selected (expect false) and after liberaTudo or a search (expect true).
  TComPort sonda(QStringLiteral("Sonda"));
  sonda.Port = caminho;
  const bool abriu = sonda.Open();
  sonda.Close();
  return abriu;
}

// Each test runs with its own temporary folder as TMPDIR and a ScriptedDialogs that records
// warnings instead of showing them. Setup rows are inserted through the superuser connection,
// while the TDatabase the session uses runs on the operator's connection.
class PortasDaSessao : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pasta.isValid());
    // Saved so TearDown can put back the caller's TMPDIR; an empty value is treated as unset when
    // restoring.
    tmpAnterior = qgetenv("TMPDIR");
    qputenv("TMPDIR", pasta.path().toLocal8Bit());  // PORT.INI of this test
    // Registered before any database work, so that any warning raised from here on is recorded in
    // dialogos.
    setDialogService(&dialogos);
    KAVRO_REQUIRE_DB();
    su = tdb.superuser();
    host = tdb.user("operador");
    // The session's queries run as "operador", not as the superuser that created the rows.
    db.attachHandle(host->handle());
  }
  void TearDown() override {
    // Also clears any system-port listing set with definirListagemPortasSistema, so a fake listing
    // from one test does not reach the next.
    setDialogService(nullptr);
    definirListagemPortasSistema({});
    if (tmpAnterior.isEmpty())
      qunsetenv("TMPDIR");
    else
      qputenv("TMPDIR", tmpAnterior);
  }
  // Texts of every dialog recorded so far, in the order shown; the tests compare them against an
  // empty list to mean no warning was raised.
  QStringList avisos() const {
    QStringList t;
    for (const auto& s : dialogos.shown()) t << s.request.text;
    return t;
  }
  // A station row; items are (id, communication, serial port, tcp port),
  // each framed by STX/ETX.
  struct Item {
    int id;
    // Used in these tests as "S" for a serial item and "I" for a TCP item.
    const char* comunicacao;
    QString porta;
    // Zero means no TCP endpoint: both ip and ip_porta are stored as NULL; any other value also
    // fixes ip to 127.0.0.1.
    int ipPorta;
    int detectar = 0;  // detectar_porta_serial
  };
  // Always writes the header row with id 9301 for company 1, no reader port and reader type 'S'.
  // Each item gets start 2 and end 3 (STX and ETX) and 9600 baud, 8 data bits, 1 stop bit, no
  // parity and no flow control.
  void estacao(const QString& nome, const QList<Item>& itens) {
    su->exec("INSERT INTO kavro_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, porta_leitor,"
             " tipo_leitor) VALUES (9301, 1, '" + nome + "', NULL, 'S')");
    // Only the first item passed is stored with padrao = 1; the rest get 0.
    bool primeiro = true;
    for (const Item& i : itens) {
      // An empty porta becomes SQL NULL rather than an empty string, so TCP items carry no serial
      // port at all.
      su->exec(QStringLiteral("INSERT INTO kavro_pcp.parametro_balanca_item (id_parametro_balanca_item,"
                              " id_parametro_balanca, padrao, comunicacao, porta, ip, ip_porta, inicio_string,"
                              " fim_string, bits_segundos, bits_dados, bits_parada, paridade, controle_fluxo,"
                              " detectar_porta_serial)"
                              " VALUES (%1, 9301, %2, '%3', %4, %5, %6, 2, 3, 9600, 8, 1, 'NENHUM', 'NENHUM', %7)")
                   .arg(i.id)
                   .arg(primeiro ? 1 : 0)
                   .arg(QLatin1String(i.comunicacao))
                   .arg(i.porta.isEmpty() ? QStringLiteral("NULL") : "'" + i.porta + "'")
                   .arg(i.ipPorta ? QStringLiteral("'127.0.0.1'") : QStringLiteral("NULL"))
                   .arg(i.ipPorta ? QString::number(i.ipPorta) : QStringLiteral("NULL"))
                   .arg(i.detectar));
      primeiro = false;
    }
  }
  // What the session does when an item is selected in the scale selector.
  TParametrizacaoPeriferico seleciona(PortasSessaoEstacao& portas, const QString& nome, int item, int indice) {
    // Loads the item's parametrization for company 1 through the operator connection. It then
    // detaches the framer before connecting to the given list index, in that order, with the item
    // id wrapped as a qlonglong QVariant. The parametrization is returned so callers can check
    // which item was loaded.
    TParametrizacaoPeriferico p = BuscaParametrizacaoPeriferico(db, 1, nome, item);
    portas.desanexaFramer();
    portas.conectaBalanca(p, indice, QVariant(qlonglong(item)));
    return p;
  }

  QTemporaryDir pasta;
  QByteArray tmpAnterior;
  ScriptedDialogs dialogos;
  TestDatabase tdb;
  std::unique_ptr<db::Connection> su, host;
  TDatabase db{"Data_Base"};
};

// Single-character strings matching inicio_string 2 and fim_string 3 written by estacao, used to
// build the frames the tests expect.
const QString STX(QChar(2)), ETX(QChar(3));

TEST_F(PortasDaSessao, UmaEntradaPorPortaEAPortaDaBalancaSegueOItemSelecionado) {
  // ParPty needs socat; without it the serial parts cannot run, so the test is skipped rather than
  // failed.
  if (!socatInstalado()) GTEST_SKIP() << "socat is not installed";
  // The session opens each pair's estacao end, and the simulator writes to the instrumento end.
  ParPty a(pasta.path(), QStringLiteral("ttyBalancaA"));
  ParPty b(pasta.path(), QStringLiteral("ttyBalancaB"));
  ASSERT_TRUE(a.pronto && b.pronto);
  QTcpServer rede;
  ASSERT_TRUE(rede.listen(QHostAddress::LocalHost));
  // Keys sort byte-wise ("/..." before "127..."): A is 0, B is 1, TCP is 2.
  estacao("ESTACAO-PORTAS", {{9301, "S", a.estacao, 0},
                             {9302, "S", a.estacao, 0},
                             {9303, "S", b.estacao, 0},
                             {9304, "I", {}, rede.serverPort()}});

  // A continuous scale on A, a request-reply scale on B.
  QProcess simA, simB;
  // A sends its frame every 30 ms with no request; B is started with --comando 5 and is checked
  // below to stay silent until byte 5 arrives.
  simA.start(simulador("kavro-simulador-balanca"), {"--serial", a.instrumento, "--layout", "configuravel",
                                                     "--sequencia", "11.111", "--intervalo", "30"});
  simB.start(simulador("kavro-simulador-balanca"), {"--serial", b.instrumento, "--layout", "configuravel",
                                                     "--sequencia", "22.222", "--intervalo", "30", "--comando", "5"});
  ASSERT_TRUE(simA.waitForStarted(5000) && simB.waitForStarted(5000));
  const QString quadroA = STX + "S011111" + ETX, quadroB = STX + "S022222" + ETX;

  PortasSessaoEstacao portas(db);
  QList<std::pair<QString, Origem>> recebidas;
  // Every message is recorded with its origin, so textos can split serial traffic from TCP
  // traffic.
  portas.aoMensagemBalanca = [&](const QString& m, Origem o) { recebidas << std::pair{m, o}; };
  auto textos = [&](Origem o) {
    QStringList t;
    for (const auto& [m, origem] : recebidas)
      if (origem == o) t << m;
    return t;
  };
  // the station's name is compared without case
  portas.criaListaDeBalancas(1, QStringLiteral("estacao-portas"));
  EXPECT_TRUE(avisos().isEmpty()) << avisos().join("|").toStdString();

  // One expected list entry: its index, its port key, the item ids grouped under it, and whether
  // its port is serial.
  struct Esperada {
    int indice;
    QString porta;
    QList<qlonglong> itens;
    bool serial;
  };
  const QList<Esperada> esperadas = {{0, a.estacao, {9301, 9302}, true},
                                     {1, b.estacao, {9303}, true},
                                     {2, QStringLiteral("127.0.0.1:%1").arg(rede.serverPort()), {9304}, false}};
  // Four items give three entries, because 9301 and 9302 share A's device and collapse into index
  // 0.
  ASSERT_EQ(portas.FListaDeBalanca().size(), size_t(esperadas.size()));
  for (int i = 0; i < esperadas.size(); ++i) {
    const auto& e = portas.FListaDeBalanca().at(i);
    SCOPED_TRACE(e.PORTA.toStdString());
    EXPECT_EQ(e.INDICE, esperadas[i].indice);
    EXPECT_EQ(e.PORTA, esperadas[i].porta);
    // The entry's own item id is the first of its grouped items, so 9301 for A.
    EXPECT_EQ(e.ID_PARAMETRO_BALANCA_ITEM.toLongLong(), esperadas[i].itens.first());
    QList<qlonglong> itens;
    for (const QVariant& v : e.itens) itens << v.toLongLong();
    EXPECT_EQ(itens, esperadas[i].itens);
    // Exactly one of the two casts must succeed: TComPort for a serial entry, TClientSocket for
    // the TCP one.
    EXPECT_EQ(qobject_cast<TComPort*>(e.porta) != nullptr, esperadas[i].serial);
    EXPECT_EQ(qobject_cast<TClientSocket*>(e.porta) != nullptr, !esperadas[i].serial);
  }
  // built once per screen
  portas.criaListaDeBalancas(1, QStringLiteral("ESTACAO-PORTAS"));
  // Still three: the second call, with the name in upper case, does not append a second set of
  // entries.
  EXPECT_EQ(portas.FListaDeBalanca().size(), 3u);

  // B: the request-reply scale answers the command on its own port.
  seleciona(portas, "ESTACAO-PORTAS", 9303, 1);
  // Selecting 9303 at index 1 makes entry 1's port the scale port and opens it.
  ASSERT_EQ(portas.ComPortBalanca(), portas.PortaDaLista(1));
  ASSERT_TRUE(portas.ComPortBalanca()->Connected());
  // 100 ms is three of A's 30 ms intervals; A is not open yet and B must not speak, so nothing may
  // arrive.
  QTest::qWait(100);
  EXPECT_TRUE(recebidas.isEmpty()) << "B speaks only when asked";
  // Byte 5 matches B's --comando 5, so B answers with one frame.
  portas.enviaComandoBalanca(QByteArray(1, char(5)));
  ASSERT_TRUE(espera([&] { return !recebidas.isEmpty(); })) << simB.readAllStandardError().toStdString();
  EXPECT_EQ(textos(Origem::Serial).first(), quadroB);

  // A through its second item: the entry the two items share.
  const TParametrizacaoPeriferico p = seleciona(portas, "ESTACAO-PORTAS", 9302, 0);
  EXPECT_EQ(p.id_parametro_balanca_item.toLongLong(), 9302);
  ASSERT_EQ(portas.ComPortBalanca(), portas.PortaDaLista(0));
  EXPECT_TRUE(portas.ComPortBalanca()->Connected());
  // Switching entries closes the port of the scale that was in use before.
  EXPECT_FALSE(qobject_cast<TComPort*>(portas.PortaDaLista(1))->Connected()) << "the scale left behind is closed";
  recebidas.clear();
  // Waits for three messages, then requires every one of them to contain A's frame, so no B
  // traffic leaks in after the switch.
  ASSERT_TRUE(espera([&] { return recebidas.size() >= 3; })) << simA.readAllStandardError().toStdString();
  EXPECT_EQ(textos(Origem::Serial).filter(quadroA).size(), recebidas.size()) << textos(Origem::Serial).join("|").toStdString();
  // Selecting the other item of the same device keeps entry 0 as the scale port.
  seleciona(portas, "ESTACAO-PORTAS", 9301, 0);
  EXPECT_EQ(portas.ComPortBalanca(), portas.PortaDaLista(0));

  // The TCP item: its client connects, every text is a message, the
  // serial scale goes quiet.
  seleciona(portas, "ESTACAO-PORTAS", 9304, 2);
  ASSERT_EQ(portas.ssClientBalanca(), portas.PortaDaLista(2));
  ASSERT_TRUE(espera([&] { return rede.hasPendingConnections(); }));
  std::unique_ptr<QTcpSocket> conexao(rede.nextPendingConnection());
  // Moving to TCP closes A's serial port.
  EXPECT_FALSE(portas.ComPortBalanca()->Connected());
  // The client must report Active before the server writes, so the message is sent on a live
  // connection.
  ASSERT_TRUE(espera([&] { return portas.ssClientBalanca()->Active(); }));
  recebidas.clear();
  conexao->write("[12.500]\r\n");
  ASSERT_TRUE(espera([&] { return !recebidas.isEmpty(); }));
  // The extra 100 ms lets any duplicate message or stray serial frame arrive before the exact
  // checks.
  QTest::qWait(100);
  // The text arrives exactly as written, CRLF included, tagged as TCP.
  EXPECT_EQ(textos(Origem::Tcp), QStringList{"[12.500]\r\n"});
  EXPECT_TRUE(textos(Origem::Serial).isEmpty()) << textos(Origem::Serial).join("|").toStdString();
  // With the TCP item selected, the scale command goes out on the socket instead of a serial port.
  portas.enviaComandoBalanca(QByteArray(1, char(5)));
  ASSERT_TRUE(espera([&] { return conexao->bytesAvailable() > 0; }));
  EXPECT_EQ(conexao->readAll(), QByteArray(1, char(5)));

  // Back to serial: the TCP client is closed.
  seleciona(portas, "ESTACAO-PORTAS", 9301, 0);
  // Returning to a serial item closes the TCP client, and the server side then sees the
  // disconnect.
  EXPECT_FALSE(portas.ssClientBalanca()->Active());
  ASSERT_TRUE(espera([&] { return conexao->state() == QAbstractSocket::UnconnectedState; }));
  // A is open again, so the probe cannot take its device.
  EXPECT_FALSE(dispositivoLivre(a.estacao)) << "the scale in use holds its device";

  // The screen goes away: every device free, the list gone.
  portas.liberaTudo();
  // liberaTudo empties the list and frees both serial devices; the whole sequence must have raised
  // no warning.
  EXPECT_TRUE(portas.FListaDeBalanca().empty());
  EXPECT_TRUE(dispositivoLivre(a.estacao));
  EXPECT_TRUE(dispositivoLivre(b.estacao));
  EXPECT_TRUE(avisos().isEmpty()) << avisos().join("|").toStdString();
  para(simA);
  para(simB);
}

// Two TCP items on separate local servers; no socat is needed.
TEST_F(PortasDaSessao, TcpDeixadoPorOutroTcpFechaENaoFalaMais) {
  QTcpServer r1, r2;
  ASSERT_TRUE(r1.listen(QHostAddress::LocalHost) && r2.listen(QHostAddress::LocalHost));
  estacao("ESTACAO-REDE", {{9311, "I", {}, r1.serverPort()}, {9312, "I", {}, r2.serverPort()}});
  PortasSessaoEstacao portas(db);
  QStringList recebidas;
  portas.aoMensagemBalanca = [&](const QString& m, Origem) { recebidas << m; };
  portas.criaListaDeBalancas(1, QStringLiteral("ESTACAO-REDE"));
  ASSERT_EQ(portas.FListaDeBalanca().size(), 2u);
  seleciona(portas, "ESTACAO-REDE", 9311, 0);
  ASSERT_TRUE(espera([&] { return r1.hasPendingConnections(); }));
  std::unique_ptr<QTcpSocket> c1(r1.nextPendingConnection());
  // Selecting the second item must close the first connection, checked from the server side
  // through c1.
  seleciona(portas, "ESTACAO-REDE", 9312, 1);
  ASSERT_TRUE(espera([&] { return r2.hasPendingConnections(); }));
  std::unique_ptr<QTcpSocket> c2(r2.nextPendingConnection());
  ASSERT_TRUE(espera([&] { return c1->state() == QAbstractSocket::UnconnectedState; }))
      << "the first scale's connection stays open";
  ASSERT_TRUE(espera([&] { return portas.ssClientBalanca()->Active(); }));
  c2->write("[2.000]\r\n");
  ASSERT_TRUE(espera([&] { return !recebidas.isEmpty(); }));
  // Only the second scale's text arrives, and only once.
  EXPECT_EQ(recebidas, QStringList{"[2.000]\r\n"});
  portas.liberaTudo();
  // liberaTudo also closes the connection that is still active.
  ASSERT_TRUE(espera([&] { return c2->state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_TRUE(avisos().isEmpty()) << avisos().join("|").toStdString();
}

// The port search runs on timers; what the session does meanwhile wins:
// an item chosen on another port takes the scale, a closed scale stays
// closed, and the port the search found is given back either way.
TEST_F(PortasDaSessao, OQueASessaoFazDuranteABuscaDePortaPrevalece) {
  if (!socatInstalado()) GTEST_SKIP() << "socat is not installed";
  ParPty configurada(pasta.path(), QStringLiteral("ttyConfigurada"));
  ParPty falante(pasta.path(), QStringLiteral("ttyFalante"));
  ParPty outra(pasta.path(), QStringLiteral("ttyOutra"));
  ASSERT_TRUE(configurada.pronto && falante.pronto && outra.pronto);
  // The search may look only at these two devices; outra is left out of the listing.
  definirListagemPortasSistema([&] { return QStringList{configurada.estacao, falante.estacao}; });
  // 9331 asks for a port search and points at configurada, where nothing speaks; the simulator
  // talks on falante.
  estacao("ESTACAO-BUSCA", {{9331, "S", configurada.estacao, 0, 1}, {9332, "S", outra.estacao, 0}});
  QProcess sim;
  sim.start(simulador("kavro-simulador-balanca"),
            {"--serial", falante.instrumento, "--layout", "configuravel", "--sequencia", "5", "--intervalo", "20"});
  ASSERT_TRUE(sim.waitForStarted(5000));
  // Reads back the port stored for 9331, to see what the search wrote.
  auto portaDoItem = [&] {
    return su->exec("SELECT porta FROM kavro_pcp.parametro_balanca_item WHERE id_parametro_balanca_item = 9331")
        .value(0, "porta").toString();
  };

  struct Caso {
    const char* nome;
    bool outroItem;  // else the scale is closed (return weighing, closing the screen)
  };
  // Both cases share the same setup and differ only in what the session does while the search
  // runs.
  for (const Caso& c : {Caso{"another item chosen", true}, Caso{"scale closed", false}}) {
    SCOPED_TRACE(c.nome);
    // Reset on every pass, because the first case's search stores falante in the item.
    su->exec("UPDATE kavro_pcp.parametro_balanca_item SET porta = '" + configurada.estacao +
             "' WHERE id_parametro_balanca_item = 9331");
    // A fresh session for each case, destroyed at the end of the pass.
    PortasSessaoEstacao portas(db);
    QStringList recebidas;
    portas.aoMensagemBalanca = [&](const QString& m, Origem) { recebidas << m; };
    portas.criaListaDeBalancas(1, QStringLiteral("ESTACAO-BUSCA"));
    ASSERT_EQ(portas.FListaDeBalanca().size(), 2u);
    // Entry 0's port, taken before selecting, so it can still be checked after the scale moves to
    // entry 1.
    auto* buscada = qobject_cast<TComPort*>(portas.PortaDaLista(0));
    seleciona(portas, "ESTACAO-BUSCA", 9331, 0);
    EXPECT_TRUE(portas.detectandoPorta(buscada)) << "the search returns at once and goes on in the background";
    if (c.outroItem)
      seleciona(portas, "ESTACAO-BUSCA", 9332, 1);
    else
      portas.fechaBalanca();
    // Waits for the background search to end on its own timers.
    ASSERT_TRUE(espera([&] { return !portas.detectandoPorta(buscada); }));
    EXPECT_EQ(portaDoItem(), falante.estacao) << "the search found the scale and stored its port";
    // The port the search found is given back: closed in the session and free for other programs.
    EXPECT_FALSE(buscada->Connected());
    EXPECT_TRUE(dispositivoLivre(falante.estacao));
    if (c.outroItem) {
      // In the other-item case, entry 1 stays the scale port and stays open after the search ends.
      EXPECT_EQ(portas.ComPortBalanca(), portas.PortaDaLista(1));
      EXPECT_TRUE(portas.ComPortBalanca()->Connected());
    }
    QTest::qWait(100);
    // Frames the search read from falante never reach the session's message callback.
    EXPECT_TRUE(recebidas.isEmpty()) << recebidas.join("|").toStdString();
  }
  EXPECT_TRUE(avisos().isEmpty()) << avisos().join("|").toStdString();
  para(sim);
}

// A scale whose device goes away while the station listens is told once,
// tried again on a timer without a warning each time, and read again by
// itself when the device is back; a scale closed on purpose is left alone
// until it is selected again.
TEST_F(PortasDaSessao, BalancaSerialQueSomeEAvisadaEReabertaQuandoVolta) {
  if (!socatInstalado()) GTEST_SKIP() << "socat is not installed";
  // Held in a unique_ptr so some() can destroy the pair mid-test, and it can be created again
  // later.
  auto par = std::make_unique<ParPty>(pasta.path(), QStringLiteral("ttyBalancaSome"));
  ASSERT_TRUE(par->pronto);
  // Paths copied now, because par is destroyed and rebuilt later; the item keeps pointing at
  // dispositivo.
  const QString dispositivo = par->estacao, instrumento = par->instrumento;
  estacao("ESTACAO-SOME", {{9341, "S", dispositivo, 0}});
  PortasSessaoEstacao portas(db);
  // With retries every 150 ms, the 600 ms wait below covers about 600 / 150 = 4 attempts.
  portas.intervaloReconexaoMs = 150;
  QStringList recebidas;
  QList<bool> conexao;
  portas.aoMensagemBalanca = [&](const QString& m, Origem) { recebidas << m; };
  // Records every connection notice in order; a loss adds false and a reopen adds true.
  portas.aoConexaoBalanca = [&](bool c) { conexao << c; };
  portas.criaListaDeBalancas(1, QStringLiteral("ESTACAO-SOME"));
  seleciona(portas, "ESTACAO-SOME", 9341, 0);
  // The port opens as soon as the pair exists, before any simulator is running.
  ASSERT_TRUE(portas.ComPortBalanca()->Connected());
  const QString quadro = STX + "S011111" + ETX;
  auto balanca = [&](QProcess& sim) {
    sim.start(simulador("kavro-simulador-balanca"),
              {"--serial", instrumento, "--layout", "configuravel", "--sequencia", "11.111", "--intervalo", "30"});
    return sim.waitForStarted(5000);
  };
  auto some = [&](QProcess& sim) {
    par.reset();  // the pseudo-terminal pair goes, as an unplugged adapter does
    para(sim);
  };

  QProcess sim1;
  ASSERT_TRUE(balanca(sim1));
  ASSERT_TRUE(espera([&] { return recebidas.size() >= 2; })) << sim1.readAllStandardError().toStdString();
  some(sim1);
  ASSERT_TRUE(espera([&] { return !conexao.isEmpty(); }));
  // A single notice, and it is false, for the lost device.
  EXPECT_EQ(conexao, QList<bool>{false});
  EXPECT_FALSE(portas.ComPortBalanca()->Connected());
  EXPECT_TRUE(portas.balancaPerdida());
  QTest::qWait(600);  // attempts on a device that is not there
  EXPECT_EQ(conexao, QList<bool>{false}) << "told once";
  EXPECT_TRUE(portas.tentandoReconectar());

  recebidas.clear();
  // Same name as before, so the device appears again at the path the item stores.
  par = std::make_unique<ParPty>(pasta.path(), QStringLiteral("ttyBalancaSome"));
  ASSERT_TRUE(par->pronto);
  QProcess sim2;
  ASSERT_TRUE(balanca(sim2));
  // Needs both the true notice and two frames, showing the reopened port is read without being
  // selected again.
  ASSERT_TRUE(espera([&] { return conexao.size() == 2 && recebidas.size() >= 2; }))
      << recebidas.join("|").toStdString();
  EXPECT_EQ(conexao, (QList<bool>{false, true}));
  EXPECT_FALSE(portas.balancaPerdida());
  EXPECT_FALSE(portas.tentandoReconectar());
  // Every frame after the reopen arrives whole.
  EXPECT_EQ(recebidas.filter(quadro).size(), recebidas.size()) << recebidas.join("|").toStdString();
  EXPECT_TRUE(avisos().isEmpty()) << "no warning for each attempt: " << avisos().join("|").toStdString();

  // Gone again and closed by the session (return weighing, closing): it
  // stays closed when the device comes back, until selected again.
  some(sim2);
  // The second loss adds a third notice, false.
  ASSERT_TRUE(espera([&] { return conexao.size() == 3; }));
  // Closing on purpose also stops the retry timer.
  portas.fechaBalanca();
  EXPECT_FALSE(portas.tentandoReconectar());
  par = std::make_unique<ParPty>(pasta.path(), QStringLiteral("ttyBalancaSome"));
  ASSERT_TRUE(par->pronto);
  // 500 ms is more than three 150 ms intervals with the device back, yet the port stays closed and
  // the device free.
  QTest::qWait(500);
  EXPECT_FALSE(portas.ComPortBalanca()->Connected());
  EXPECT_TRUE(dispositivoLivre(dispositivo));
  // Only selecting again reopens it, adding the fourth notice, true.
  seleciona(portas, "ESTACAO-SOME", 9341, 0);
  EXPECT_TRUE(portas.ComPortBalanca()->Connected());
  EXPECT_EQ(conexao, (QList<bool>{false, true, false, true}));

  portas.liberaTudo();
  EXPECT_EQ(conexao.size(), 4) << "releasing the ports tells nothing";
  EXPECT_TRUE(avisos().isEmpty()) << avisos().join("|").toStdString();
}

TEST_F(PortasDaSessao, BalancaTcpQueFechaAConexaoEAvisadaEReconectadaQuandoAceitaDeNovo) {
  QTcpServer rede;
  ASSERT_TRUE(rede.listen(QHostAddress::LocalHost));
  // Kept so the server can listen again on the same port later.
  const quint16 portaRede = rede.serverPort();
  estacao("ESTACAO-REDE-SOME", {{9351, "I", {}, portaRede}});
  PortasSessaoEstacao portas(db);
  portas.intervaloReconexaoMs = 150;
  QStringList recebidas;
  QList<bool> conexao;
  portas.aoMensagemBalanca = [&](const QString& m, Origem) { recebidas << m; };
  portas.aoConexaoBalanca = [&](bool c) { conexao << c; };
  portas.criaListaDeBalancas(1, QStringLiteral("ESTACAO-REDE-SOME"));
  seleciona(portas, "ESTACAO-REDE-SOME", 9351, 0);
  ASSERT_TRUE(espera([&] { return rede.hasPendingConnections(); }));
  std::unique_ptr<QTcpSocket> lado(rede.nextPendingConnection());
  ASSERT_TRUE(espera([&] { return portas.ssClientBalanca()->Active(); }));
  lado->write("[1.000]\r\n");
  ASSERT_TRUE(espera([&] { return !recebidas.isEmpty(); }));

  // The scale closes the connection and takes none for a while.
  rede.close();
  lado->disconnectFromHost();
  ASSERT_TRUE(espera([&] { return !conexao.isEmpty(); }));
  EXPECT_EQ(conexao, QList<bool>{false});
  QTest::qWait(600);  // refused attempts
  EXPECT_EQ(conexao, QList<bool>{false}) << "told once";
  EXPECT_FALSE(portas.ssClientBalanca()->Active());

  // It listens again on the same port: the station connects by itself.
  ASSERT_TRUE(rede.listen(QHostAddress::LocalHost, portaRede)) << rede.errorString().toStdString();
  ASSERT_TRUE(espera([&] { return rede.hasPendingConnections(); }));
  lado.reset(rede.nextPendingConnection());
  // The reconnection is announced once, with true.
  ASSERT_TRUE(espera([&] { return conexao.size() == 2; }));
  EXPECT_EQ(conexao, (QList<bool>{false, true}));
  recebidas.clear();
  lado->write("[2.000]\r\n");
  ASSERT_TRUE(espera([&] { return !recebidas.isEmpty(); }));
  EXPECT_EQ(recebidas, QStringList{"[2.000]\r\n"});
  EXPECT_TRUE(avisos().isEmpty()) << avisos().join("|").toStdString();

  // Our own closing is no loss.
  portas.fechaBalanca();
  QTest::qWait(300);
  EXPECT_EQ(conexao.size(), 2);
  portas.liberaTudo();
}

TEST_F(PortasDaSessao, SemItensAvisaEPortaInexistenteAvisaEFicaFechada) {
  // A path inside the temporary folder that is never created.
  const QString inexistente = pasta.filePath("ttyNaoExiste0");
  estacao("ESTACAO-FALTA", {{9321, "S", inexistente, 0}});
  {
    PortasSessaoEstacao portas(db);
    // Company 2 has no items for this station, so the list stays empty and the fixed warning below
    // is shown.
    portas.criaListaDeBalancas(2, QStringLiteral("ESTACAO-FALTA"));  // another company: no items
    EXPECT_TRUE(portas.FListaDeBalanca().empty());
    ASSERT_EQ(avisos(), QStringList{"ATENÇÃO! Não existem balanças parametrizadas. Por favor verifique."});
  }
  // Cleared so the second part checks only its own warnings.
  dialogos.clear();
  PortasSessaoEstacao portas(db);
  portas.criaListaDeBalancas(1, QStringLiteral("ESTACAO-FALTA"));
  ASSERT_EQ(portas.FListaDeBalanca().size(), 1u);
  seleciona(portas, "ESTACAO-FALTA", 9321, 0);
  ASSERT_EQ(portas.ComPortBalanca(), portas.PortaDaLista(0));
  EXPECT_FALSE(portas.ComPortBalanca()->Connected());
  // The warning shows the configured path in upper case.
  EXPECT_EQ(avisos(), QStringList{"Porta de Comunicação parametrizada \"" + inexistente.toUpper() +
                                  "\" não existe ou está indisponível."});
  portas.enviaComandoBalanca("x");  // a closed port takes nothing and raises nothing
}

TEST_F(PortasDaSessao, LeitorEntregaOsCodigosLimpaDescartaNulosEReconfigura) {
  if (!socatInstalado()) GTEST_SKIP() << "socat is not installed";
  ParPty par(pasta.path(), QStringLiteral("ttyLeitor"));
  ASSERT_TRUE(par.pronto);
  // Built by hand, with no database row; the codes are framed by STX and CR.
  TParametrizacaoPeriferico p;
  p.Parametrizado = true;
  p.TipoLeitor = "S";
  p.PortaDispositivoLeitor = par.estacao;
  p.PortaComunicacaoLeitor = par.estacao.toUpper();
  p.StringInicioLeitor = STX;
  p.StringFimLeitor = "\r";
  p.BitsSegundosLeitor = 9600;
  p.BitsDadosLeitor = 8;
  p.BitsParadaLeitor = 1;

  PortasSessaoEstacao portas(db);
  QStringList codigos;
  portas.aoCodigoLeitor = [&](const QString& c) { codigos << c; };
  // closed: the null handling is not touched
  portas.descartaNulosLeitor(true);
  EXPECT_FALSE(portas.DataPacketLeitor().DiscardNull);

  ASSERT_TRUE(portas.abreLeitor(p));
  ASSERT_TRUE(portas.leitorConectado());
  QProcess leitor;
  leitor.start(simulador("kavro-simulador-leitor"),
               {"--serial", par.instrumento, "--codigos", "G123,P000456", "--intervalo", "60", "--dividir"});
  ASSERT_TRUE(espera([&] { return codigos.size() >= 2; })) << leitor.readAllStandardError().toStdString();
  // Each code is delivered with its start and end markers included.
  EXPECT_EQ(codigos, (QStringList{STX + "G123\r", STX + "P000456\r"}));
  // The simulator has exited before the test opens the instrument end itself, so only one program
  // writes to it.
  leitor.waitForFinished(5000);

  // The other end of the pair, used to write raw bytes to the reader.
  TComPort instrumento(QStringLiteral("Instrumento"));
  instrumento.Port = par.instrumento;
  ASSERT_TRUE(instrumento.Open());
  // After each write it waits 50 ms so the bytes reach the session before the next step.
  auto escreve = [&](const QByteArray& d) {
    instrumento.WriteStr(d);
    QTest::qWait(50);
  };
  struct Caso {
    const char* nome;
    std::function<void()> antes;
    QList<QByteArray> escritas;
    QStringList esperados;
  };
  // The literals are split so "\x02" does not absorb the letters that follow it into one hex
  // escape, and the explicit length keeps the embedded null. Example: 6 bytes STX A 1 NUL 2 CR
  // give "A12" once nulls are discarded.
  const QList<Caso> casos = {
      {"nulls discarded", [&] { portas.descartaNulosLeitor(true); },
       {QByteArray("\x02" "A1\0" "2\r", 6)}, {STX + "A12\r"}},
      {"clearing drops the partial code and keeps nulls again", [&] {
         // A partial code with no CR; limpaBufferLeitor drops it, so "VELHO" does not prefix the
         // next code, and nulls are kept again: STX B NUL 1 CR arrives whole.
         escreve("\x02VELHO");
         portas.limpaBufferLeitor();
       },
       {QByteArray("\x02" "B\0" "1\r", 5)}, {STX + "B" + QChar(0) + "1\r"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    codigos.clear();
    c.antes();
    for (const QByteArray& e : c.escritas) escreve(e);
    ASSERT_TRUE(espera([&] { return codigos.size() >= c.esperados.size(); }));
    // 50 ms more so any extra code would be caught by the exact comparison.
    QTest::qWait(50);
    EXPECT_EQ(codigos, c.esperados);
  }

  // "&Leitor": a keyboard-wedge reader has no set-up; a serial one closes,
  // takes the dialog's settings, stores them and opens again.
  int aberturas = 0;
  // Replaces the settings dialog; it counts its calls, checks the port is closed, and sets 19200
  // baud.
  portas.dialogoConfiguracao = [&](TComPort& porta) {
    ++aberturas;
    EXPECT_FALSE(porta.Connected()) << "the dialog works on a closed port";
    porta.BaudRate = 19200;
    return true;
  };
  TParametrizacaoPeriferico cunha = p;
  cunha.TipoLeitor = "L";
  // Reader type "L" never reaches the dialog.
  portas.configuraLeitor(cunha);
  EXPECT_EQ(aberturas, 0);
  // A serial reader closes, runs the dialog, stores the settings and opens again.
  portas.configuraLeitor(p);
  EXPECT_EQ(aberturas, 1);
  EXPECT_TRUE(portas.leitorConectado());
  // Read from the same temporary folder the session writes to, which SetUp pointed TMPDIR at.
  QSettings ini(PastaTemporaria() + "PORT.INI", QSettings::IniFormat);
  EXPECT_EQ(ini.value("ComPortLeitor/BaudRate").toInt(), 19200);
  EXPECT_EQ(ini.value("ComPortLeitor/Port").toString(), par.estacao);
  codigos.clear();
  // The reader still delivers codes after being reopened with the new baud rate.
  escreve("\x02" "C9\r");
  ASSERT_TRUE(espera([&] { return !codigos.isEmpty(); }));
  EXPECT_EQ(codigos, QStringList{STX + "C9\r"});

  // While open, the reader holds its device; after liberaTudo the device is free and the reader
  // reports disconnected.
  EXPECT_FALSE(dispositivoLivre(par.estacao));
  portas.liberaTudo();
  EXPECT_FALSE(portas.leitorConectado());
  EXPECT_TRUE(dispositivoLivre(par.estacao));
  EXPECT_TRUE(avisos().isEmpty()) << avisos().join("|").toStdString();
}

}  // namespace
