#pragma once
// The station's label output. A label is composed where it is asked for
// (the composition reads the database); opening, connecting and writing to
// the port happen on a worker of that port, so a printer that is off or
// never answers costs the screen nothing. One worker per port name: the
// jobs of a port go out in the order they were queued and never interleave
// (a destination label still leaves before its line label), and a port that
// hangs holds up only its own labels.
//
// What became of a queued label is told on the thread that queued it,
// through its event loop, as a ResultadoImpressao naming the port, the label
// and the printer message.
#include <QString>
#include <QStringList>
#include <functional>

namespace kavro::etiquetas {

class Impressora;

struct ResultadoImpressao {
  quint64 id = 0;     // what enfileira returned
  QString porta;
  QString etiqueta;   // the caller's name for it ("caixa 0000012345 (destino)")
  QString erro;       // the printer message; empty when the label went out
  bool ok() const { return erro.isEmpty(); }
};

class FilaImpressao {
 public:
  // Runs on the port's worker with the printer layer that was current when
  // the job was queued; throws with the printer message.
  using Trabalho = std::function<void(Impressora&)>;
  // Runs on the queuing thread once the job is over, sent or not.
  using Resposta = std::function<void(const ResultadoImpressao&)>;

  // Queues a job and returns at once with its id. Without a `resposta` a
  // failure is shown to the operator (textoFalhaImpressao) and success is
  // silent. When the queuing thread has ended before the answer, a failure
  // is shown on the application's main thread instead: never lost.
  static quint64 enfileira(const QString& porta, const QString& etiqueta, Trabalho trabalho, Resposta resposta = {});
  // The lines of one label to the port as the text device takes them: the
  // port opened, every line written, the port closed (also after a failed
  // write; the first failure is the one told).
  static quint64 enfileiraLinhas(const QString& porta, const QString& etiqueta, const QStringList& linhas,
                                 Resposta resposta = {});

  // The same job for a caller that needs the outcome before it goes on (the
  // background label requests, which run off the screen's thread): it waits
  // its turn on the port's worker, then rethrows the job's failure. Never
  // from the screen's thread: it waits on the printer.
  static void executa(const QString& porta, const Trabalho& trabalho);
  static Trabalho trabalhoLinhas(const QString& porta, const QStringList& linhas);

  // Whether a job is still queued or running.
  static bool pendente(quint64 id);
  // Jobs queued or running, on every port.
  static int pendentes();
  // Waits until no job is queued or running (answers are left queued).
  // Used before the printer layer is replaced.
  static void esperaTrabalhos();
  // Waits until no job is queued or running, no background label thread
  // (GeraEtiquetaProducao.h) is left, and every answer due to this thread
  // and every message of those threads has run. For tests, tools and benchmarks: it waits on printers.
  static void esperaOciosa();

  // The worker a port name uses: the trimmed name, "GENERIC" in any case
  // as one.
  static QString chavePorta(const QString& porta);
};

// "Etiqueta não impressa (<etiqueta>, porta <porta>): <erro>".
QString textoFalhaImpressao(const ResultadoImpressao& r);
// Shows it in the standard message (size 15, error sound).
void mostraFalhaImpressao(const ResultadoImpressao& r);

}  // namespace kavro::etiquetas
