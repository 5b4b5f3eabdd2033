#include "labels/FilaImpressao.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "database/Errors.h"
#include "forms/ErrorRouter.h"
#include "forms/Mensagens.h"
#include "labels/GeraEtiquetaProducao.h"
#include "labels/Impressora.h"
#include "labels/U_EtiquetaZPL.h"

namespace kavro::etiquetas {

namespace {
// the context of these texts in the translation files
struct Tr {
  Q_DECLARE_TR_FUNCTIONS(kavro::Etiquetas)
};
}  // namespace

namespace {

// ---------------------------------------------------------------- answers

// Lives in the thread that queued a job; the answer is posted to it, so it
// runs in that thread's event loop.
class Receptor : public QObject {};

struct Receptores {
  std::mutex m;
  // answers posted to each receiver and not yet run
  std::map<const Receptor*, int> aEntregar;
};

// Never destroyed: a worker may still answer while the process ends.
Receptores& receptores() {
  static auto* r = new Receptores;
  return *r;
}

struct ReceptorDaThread {
  Receptor* r = nullptr;
  ~ReceptorDaThread() {
    if (!r) return;
    {
      std::lock_guard l(receptores().m);
      receptores().aEntregar.erase(r);
    }
    delete r;  // answers still posted to it go with it
  }
};
thread_local ReceptorDaThread t_receptor;

Receptor* receptorDaThread() {
  if (!t_receptor.r) {
    t_receptor.r = new Receptor;
    std::lock_guard l(receptores().m);
    receptores().aEntregar[t_receptor.r] = 0;
  }
  return t_receptor.r;
}

int aEntregar(const Receptor* r) {
  std::lock_guard l(receptores().m);
  const auto it = receptores().aEntregar.find(r);
  return it == receptores().aEntregar.end() ? 0 : it->second;
}

void responde(const Receptor* receptor, ResultadoImpressao r, FilaImpressao::Resposta resposta) {
  std::lock_guard l(receptores().m);
  const auto it = receptores().aEntregar.find(receptor);
  if (it == receptores().aEntregar.end()) {
    // The thread that asked has ended: its callback may hold what ended
    // with it, but a failure is still the operator's to know.
    if (!r.ok() && QCoreApplication::instance())
      QMetaObject::invokeMethod(
          QCoreApplication::instance(), [r] { guarded([&] { mostraFalhaImpressao(r); }); }, Qt::QueuedConnection);
    return;
  }
  ++it->second;
  auto* destino = const_cast<Receptor*>(receptor);
  QMetaObject::invokeMethod(
      destino,
      [destino, r = std::move(r), resposta = std::move(resposta)] {
        {
          // counted as delivered before it runs: an answer may itself wait
          // for the queue (a test, a tool)
          std::lock_guard l(receptores().m);
          const auto it = receptores().aEntregar.find(destino);
          if (it != receptores().aEntregar.end()) --it->second;
        }
        guarded([&] {
          if (resposta) resposta(r);
          else if (!r.ok()) mostraFalhaImpressao(r);
        });
      },
      Qt::QueuedConnection);
}

// ---------------------------------------------------------------- jobs

struct Espera {
  bool feita = false;
  std::exception_ptr erro;
};

struct Job {
  quint64 id = 0;
  QString porta, etiqueta;
  FilaImpressao::Trabalho trabalho;
  Impressora* impressora = nullptr;
  FilaImpressao::Resposta resposta;
  const Receptor* receptor = nullptr;
  std::shared_ptr<Espera> espera;  // a caller waiting for the outcome
};

struct FilaPorta {
  std::deque<Job> jobs;
  bool trabalhando = false;
};

struct Estado {
  std::mutex m;
  std::condition_variable cv;
  std::map<QString, FilaPorta> portas;
  std::set<quint64> abertos;  // queued or running
  quint64 ultimo = 0;
};

// Never destroyed, as the answers.
Estado& estado() {
  static auto* e = new Estado;
  return *e;
}

QString mensagemDe(const std::exception& x) {
  const QString m = QString::fromUtf8(x.what()).trimmed();
  // a failure without words must still read as one
  return m.isEmpty() ? MsgEnviarDados() : m;
}

// One port's worker: runs the port's jobs in order until none is left,
// then ends; the next job starts a new one.
void trabalha(const QString chave) {
  Estado& e = estado();
  std::unique_lock l(e.m);
  for (;;) {
    FilaPorta& fila = e.portas[chave];
    if (fila.jobs.empty()) {
      e.portas.erase(chave);
      e.cv.notify_all();
      return;
    }
    Job job = std::move(fila.jobs.front());
    fila.jobs.pop_front();
    l.unlock();
    QString erro;
    std::exception_ptr falha;
    try {
      job.trabalho(*job.impressora);
    } catch (const std::exception& x) {
      falha = std::current_exception();
      erro = mensagemDe(x);
    } catch (...) {
      falha = std::current_exception();
      erro = MsgEnviarDados();
    }
    // the answer is on its way before the job stops counting as open, so
    // whoever waits for the queue to be idle finds it posted
    if (!job.espera) responde(job.receptor, {job.id, job.porta, job.etiqueta, erro}, std::move(job.resposta));
    job.trabalho = nullptr;  // what the job held goes here, off the caller's thread
    l.lock();
    if (job.espera) {
      job.espera->feita = true;
      job.espera->erro = falha;
    }
    e.abertos.erase(job.id);
    e.cv.notify_all();
  }
}

quint64 coloca(Job job) {
  Estado& e = estado();
  const QString chave = FilaImpressao::chavePorta(job.porta);
  quint64 id = 0;
  bool inicia = false;
  {
    std::lock_guard l(e.m);
    id = job.id = ++e.ultimo;
    e.abertos.insert(id);
    FilaPorta& fila = e.portas[chave];
    fila.jobs.push_back(std::move(job));
    if (!fila.trabalhando) inicia = fila.trabalhando = true;
  }
  if (!inicia) return id;
  try {
    std::thread(trabalha, chave).detach();
  } catch (const std::exception& x) {
    std::lock_guard l(e.m);
    e.abertos.erase(id);
    auto it = e.portas.find(chave);
    if (it != e.portas.end()) {
      for (const Job& j : it->second.jobs) e.abertos.erase(j.id);
      e.portas.erase(it);
    }
    e.cv.notify_all();
    throw Error(MsgAbrirConexao(chave) + QStringLiteral("\n") + QString::fromUtf8(x.what()));
  }
  return id;
}

}  // namespace

QString FilaImpressao::chavePorta(const QString& porta) {
  const QString nome = porta.trimmed();
  if (nome.compare(QLatin1String("GENERIC"), Qt::CaseInsensitive) == 0) return QStringLiteral("GENERIC");
  return nome;
}

quint64 FilaImpressao::enfileira(const QString& porta, const QString& etiqueta, Trabalho trabalho, Resposta resposta) {
  Job job;
  job.porta = porta;
  job.etiqueta = etiqueta;
  job.trabalho = std::move(trabalho);
  job.impressora = &impressora();
  job.resposta = std::move(resposta);
  job.receptor = receptorDaThread();
  return coloca(std::move(job));
}

quint64 FilaImpressao::enfileiraLinhas(const QString& porta, const QString& etiqueta, const QStringList& linhas,
                                       Resposta resposta) {
  return enfileira(porta, etiqueta, trabalhoLinhas(porta, linhas), std::move(resposta));
}

FilaImpressao::Trabalho FilaImpressao::trabalhoLinhas(const QString& porta, const QStringList& linhas) {
  return [porta, linhas](Impressora& imp) {
    std::unique_ptr<CanalImpressao> canal = imp.abreTexto(porta);
    try {
      for (const QString& l : linhas) canal->escreveLinha(l);
    } catch (...) {
      try {
        canal->fecha();
      } catch (...) {
        // the failed write is the one the operator must see
      }
      throw;
    }
    canal->fecha();
  };
}

void FilaImpressao::executa(const QString& porta, const Trabalho& trabalho) {
  auto espera = std::make_shared<Espera>();
  Job job;
  job.porta = porta;
  job.trabalho = trabalho;
  job.impressora = &impressora();
  job.espera = espera;
  coloca(std::move(job));
  Estado& e = estado();
  std::unique_lock l(e.m);
  e.cv.wait(l, [&] { return espera->feita; });
  if (espera->erro) std::rethrow_exception(espera->erro);
}

bool FilaImpressao::pendente(quint64 id) {
  std::lock_guard l(estado().m);
  return estado().abertos.count(id) > 0;
}

int FilaImpressao::pendentes() {
  std::lock_guard l(estado().m);
  return static_cast<int>(estado().abertos.size());
}

void FilaImpressao::esperaTrabalhos() {
  Estado& e = estado();
  std::unique_lock l(e.m);
  e.cv.wait(l, [&] { return e.abertos.empty(); });
}

void FilaImpressao::esperaOciosa() {
  Receptor* r = receptorDaThread();
  for (;;) {
    // the background label threads first: their messages are shown here
    // and their port jobs queued before the queue is looked at
    ThreadEtiqueta::esperaTodas();
    esperaTrabalhos();
    QCoreApplication::sendPostedEvents(r, QEvent::MetaCall);
    // an answer may have queued another job
    if (pendentes() == 0 && aEntregar(r) == 0 && ThreadEtiqueta::ativas() == 0) return;
  }
}

QString textoFalhaImpressao(const ResultadoImpressao& r) {
  QString quem = r.etiqueta.isEmpty() ? QString() : r.etiqueta + QStringLiteral(", ");
  return Tr::tr("Etiqueta não impressa (%1porta %2): %3").arg(quem, r.porta, r.erro);
}

void mostraFalhaImpressao(const ResultadoImpressao& r) { MostraMensagemPadrao(textoFalhaImpressao(r), 15, true); }

}  // namespace kavro::etiquetas
