// The label output queue: the caller gets back at once, each port's jobs go
// out whole and in order on a worker of their own, a port that hangs holds
// up only itself, and what a printer could not take comes back on the
// caller's thread naming the port and the label. The network printers are
// loopback sockets: one that takes jobs, one that never answers (its
// listening queue full, as a printer that is off) and one that accepts but
// never reads.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "forms/Dialogs.h"
#include "labels/FilaImpressao.h"
#include "labels/U_EtiquetaZPL.h"
#include "labels/saida/ImpressoraEstacao.h"
#include "support/ImpressoraPresa.h"

using namespace kavro;
using namespace kavro::etiquetas;
using kavro::test::ImpressoraPresa;

namespace {

int ouvinte(int fila, quint16& porta) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, fila) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) != 0) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  porta = ntohs(a.sin_port);
  return fd;
}

QString url(quint16 porta) { return QStringLiteral("tcp://127.0.0.1:%1").arg(porta); }

// Takes one connection at a time and keeps what each brought: one job.
class ImpressoraTcp {
 public:
  ImpressoraTcp() {
    fd_ = ouvinte(16, porta_);
    if (fd_ >= 0) thread_ = std::thread([this] { atende(); });
  }
  ~ImpressoraTcp() {
    if (fd_ < 0) return;
    ::shutdown(fd_, SHUT_RDWR);  // ends the accept
    thread_.join();
    ::close(fd_);
  }
  bool pronta() const { return fd_ >= 0; }
  QString url() const { return ::url(porta_); }
  // Waits (without asserting on time) until `n` jobs arrived.
  QList<QByteArray> espera(int n) {
    std::unique_lock l(m_);
    cv_.wait_for(l, std::chrono::seconds(30), [&] { return jobs_.size() >= static_cast<qsizetype>(n); });
    return jobs_;
  }

 private:
  void atende() {
    for (;;) {
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      QByteArray job;
      char buf[8192];
      ssize_t n;
      while ((n = ::read(c, buf, sizeof buf)) > 0) job.append(buf, n);
      ::close(c);
      std::lock_guard l(m_);
      jobs_ << job;
      cv_.notify_all();
    }
  }
  int fd_ = -1;
  quint16 porta_ = 0;
  std::thread thread_;
  std::mutex m_;
  std::condition_variable cv_;
  QList<QByteArray> jobs_;
};

// Listens and never accepts. `cheia`: its queue is filled first, so a new
// connection is never completed; otherwise connections complete in the
// kernel and whatever is written stays unread.
class ImpressoraMuda {
 public:
  explicit ImpressoraMuda(bool cheia) {
    fd_ = ouvinte(cheia ? 0 : 8, porta_);
    if (fd_ < 0 || !cheia) return;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(porta_);
    for (int i = 0; i < 2; ++i) {
      const int c = ::socket(AF_INET, SOCK_STREAM, 0);
      ::fcntl(c, F_SETFL, O_NONBLOCK);
      ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
      enchimento_.push_back(c);
    }
    QThread::msleep(100);  // the first one is established and waits in the queue
  }
  ~ImpressoraMuda() {
    for (int c : enchimento_) ::close(c);
    if (fd_ >= 0) ::close(fd_);
  }
  bool pronta() const { return fd_ >= 0; }
  QString url() const { return ::url(porta_); }

 private:
  int fd_ = -1;
  quint16 porta_ = 0;
  std::vector<int> enchimento_;
};

QStringList etiqueta(const QString& caixa) {
  return {QStringLiteral("^XA"), QStringLiteral("^FO40,40^A0N,40,40^FDCAIXA ") + caixa + QStringLiteral("^FS"),
          QStringLiteral("^XZ")};
}
QByteArray bytes(const QStringList& linhas) { return (linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1(); }

// The answers, with the thread each ran on (kept apart from the test's
// stack: a test that stops early leaves answers that still arrive).
struct Respostas {
  struct Dados {
    std::vector<ResultadoImpressao> recebidas;
    std::vector<QThread*> threads;
  };
  std::shared_ptr<Dados> d = std::make_shared<Dados>();
  std::vector<ResultadoImpressao>& recebidas = d->recebidas;
  std::vector<QThread*>& threads = d->threads;
  FilaImpressao::Resposta coleta() {
    return [d = d](const ResultadoImpressao& r) {
      d->recebidas.push_back(r);
      d->threads.push_back(QThread::currentThread());
    };
  }
  const ResultadoImpressao* de(quint64 id) const {
    for (const auto& r : recebidas)
      if (r.id == id) return &r;
    return nullptr;
  }
};

// Runs this thread's events until `feito` (30 s at most, not a measure).
template <typename F>
bool ate(F feito) {
  QElapsedTimer t;
  t.start();
  while (!feito() && t.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return feito();
}

class FilaRede : public ::testing::Test {
 protected:
  void SetUp() override { setImpressora(&impressora); }
  void TearDown() override {
    FilaImpressao::esperaOciosa();
    setImpressora(nullptr);
    ImpressoraEstacao::tempoConexaoMs = conexao;
    ImpressoraEstacao::tempoEscritaMs = escrita;
  }
  ImpressoraEstacao impressora;
  const int conexao = ImpressoraEstacao::tempoConexaoMs, escrita = ImpressoraEstacao::tempoEscritaMs;
};

TEST_F(FilaRede, APrinterThatDoesNotTakeTheLabelIsToldLaterNamingPortAndLabel) {
  ImpressoraEstacao::tempoEscritaMs = 1500;
  struct Caso {
    const char* nome;
    bool cheia;
    QStringList linhas;
    QString (*erro)(const QString& porta);
  };
  // more than the loopback buffers hold: the writes stall
  const QStringList grande{QString(24 * 1024 * 1024, QLatin1Char('A'))};
  const Caso casos[] = {
      {"never answers", true, etiqueta("0000000123"), [](const QString& p) { return MsgAbrirConexao(p); }},
      {"accepts, never reads", false, grande, [](const QString&) { return MsgEnviarDados(); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ImpressoraMuda muda(c.cheia);
    ASSERT_TRUE(muda.pronta());
    Respostas r;
    const quint64 id = FilaImpressao::enfileiraLinhas(muda.url(), "caixa 0000000123 (destino)", c.linhas, r.coleta());
    // back before the printer's time ran out: the job is still the port's
    EXPECT_TRUE(FilaImpressao::pendente(id));
    EXPECT_TRUE(r.recebidas.empty());
    FilaImpressao::esperaOciosa();
    EXPECT_FALSE(FilaImpressao::pendente(id));
    ASSERT_EQ(r.recebidas.size(), 1u);
    EXPECT_EQ(r.threads[0], QThread::currentThread()) << "answered on the thread that queued it";
    EXPECT_EQ(r.recebidas[0].id, id);
    EXPECT_EQ(r.recebidas[0].porta, muda.url());
    EXPECT_EQ(r.recebidas[0].etiqueta, "caixa 0000000123 (destino)");
    EXPECT_EQ(r.recebidas[0].erro, c.erro(muda.url()));
    EXPECT_FALSE(r.recebidas[0].ok());
  }
}

TEST_F(FilaRede, APortThatHangsHoldsUpOnlyItself) {
  ImpressoraMuda muda(true);
  ImpressoraTcp boa;
  ASSERT_TRUE(muda.pronta() && boa.pronta());
  Respostas r;
  const quint64 presa = FilaImpressao::enfileiraLinhas(muda.url(), "caixa 1", etiqueta("1"), r.coleta());
  const quint64 livre = FilaImpressao::enfileiraLinhas(boa.url(), "caixa 2", etiqueta("2"), r.coleta());
  ASSERT_TRUE(ate([&] { return r.de(livre) != nullptr; }));
  EXPECT_TRUE(r.de(livre)->ok()) << r.de(livre)->erro.toStdString();
  EXPECT_EQ(boa.espera(1), QList<QByteArray>{bytes(etiqueta("2"))});
  EXPECT_TRUE(FilaImpressao::pendente(presa)) << "the other port went out while this one still waited";
  FilaImpressao::esperaOciosa();
  ASSERT_NE(r.de(presa), nullptr);
  EXPECT_EQ(r.de(presa)->erro, MsgAbrirConexao(muda.url()));
}

// Each job is its own connection: the printer sees every label whole, in
// the order queued, a caller that waits for its outcome taking its turn.
TEST_F(FilaRede, LabelsToOnePortArriveWholeAndInOrder) {
  ImpressoraTcp boa;
  ASSERT_TRUE(boa.pronta());
  Respostas r;
  QList<QByteArray> esperado;
  for (int i = 1; i <= 12; ++i) {
    const QString caixa = QString::number(i).rightJustified(10, u'0');
    if (i == 7) {
      EnviaDadosImpressora(QStringLiteral("^XA^FDESPERA^FS^XZ"), boa.url());
      esperado << "^XA^FDESPERA^FS^XZ\r\n";
    }
    FilaImpressao::enfileiraLinhas(boa.url(), "caixa " + caixa, etiqueta(caixa), r.coleta());
    esperado << bytes(etiqueta(caixa));
  }
  FilaImpressao::esperaOciosa();
  ASSERT_EQ(r.recebidas.size(), 12u);
  for (const auto& x : r.recebidas) EXPECT_TRUE(x.ok()) << x.erro.toStdString();
  EXPECT_EQ(boa.espera(esperado.size()), esperado);
}

// With a port held, its second job does not start and the other port's
// job is done and answered; let go, the port's jobs run one after the other.
TEST(FilaImpressao, AJobWaitsForTheOneBeforeItOnItsPortOnly) {
  ImpressoraPresa impressora({"A"});
  setImpressora(&impressora);
  Respostas r;
  const quint64 a1 = FilaImpressao::enfileiraLinhas("A", "a1", {"1", "2"}, r.coleta());
  const quint64 a2 = FilaImpressao::enfileiraLinhas("A", "a2", {"3", "4"}, r.coleta());
  const quint64 b1 = FilaImpressao::enfileiraLinhas("B", "b1", {"5"}, r.coleta());
  ASSERT_TRUE(impressora.esperaAbertura("A"));
  ASSERT_TRUE(ate([&] { return r.de(b1) != nullptr; }));
  EXPECT_TRUE(r.de(b1)->ok());
  EXPECT_TRUE(FilaImpressao::pendente(a1) && FilaImpressao::pendente(a2));
  EXPECT_EQ(impressora.passos().count("abre A"), 1);
  impressora.solta("A");
  FilaImpressao::esperaOciosa();
  QStringList doA;
  for (const QString& p : impressora.passos())
    if (p.contains(u'A')) doA << p;
  EXPECT_EQ(doA, (QStringList{"abre A", "A: 1", "A: 2", "fecha A", "abre A", "A: 3", "A: 4", "fecha A"}));
  ASSERT_EQ(r.recebidas.size(), 3u);
  EXPECT_EQ(r.recebidas[1].id, a1);
  EXPECT_EQ(r.recebidas[2].id, a2);
  EXPECT_EQ(FilaImpressao::pendentes(), 0);
  setImpressora(nullptr);
}

// A failure queued without an answer of the caller's is still the
// operator's to know.
TEST(FilaImpressao, WithoutAnAnswerAFailureIsShown) {
  ScriptedDialogs roteiro;
  setDialogService(&roteiro);
  ImpressoraPresa impressora({"LPT9"}, MsgAbrirConexao("LPT9"));
  setImpressora(&impressora);
  FilaImpressao::enfileiraLinhas("LPT9", "caixa 0000000042 (linha)", {"^XA^XZ"});
  FilaImpressao::enfileiraLinhas("LPT8", "caixa 0000000043 (linha)", {"^XA^XZ"});
  impressora.solta("LPT9");
  FilaImpressao::esperaOciosa();
  EXPECT_EQ(roteiro.texts(),
            QStringList{"Etiqueta não impressa (caixa 0000000042 (linha), porta LPT9): " + MsgAbrirConexao("LPT9")});
  setImpressora(nullptr);
  setDialogService(nullptr);
}

}  // namespace
