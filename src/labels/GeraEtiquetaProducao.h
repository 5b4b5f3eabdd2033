#pragma once
// Labels printed in the background. A screen fills a label request, hands a
// copy to a thread of its own and goes on at once; the thread takes the
// process-wide printer lock, prints, shows its messages on the user
// interface's thread (and waits until the operator closes them) and frees
// itself.
//
// The threads never use the screens' connection: a statement of a label
// would run inside whatever transaction a screen has open at that moment,
// and the connection is not safe across threads. Each opens a connection
// of its own from the parameters of the screens' connection (copied when
// the request is made, on the screen's thread) and closes it when it ends.
// So a label only sees what is committed: requests are made after the
// screen's transaction has committed.
//
// The printer lock is taken in the order the requests were made (a ticket
// drawn when the thread is created), so two requests made one after the
// other print one after the other, whatever order their threads start in.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "database/Connection.h"

namespace kavro {
class TDatabase;
}

namespace kavro::etiquetas {

class TParametrosEtiquetaList;

// The label request.
struct TEtiqueta {
  int qtdEtiquetas = 1;           // 0 or less counts as 1
  QString numeroCaixa;            // generated when empty, unless "ISENTO" (any case)
  bool imprimeTesteira = true;    // print at all
  bool seta2ViaImpressa = false;  // a second copy: recorded
  QVariant idMotivoSegundaVia;
  QVariant idLoteEntrada;
  QString nomeTerminal;
  QString portaImpressora;
  double idLayoutImpressao = 0;
  bool usaSpoolImpressora = false;  // false: the thread takes the printer lock
  double idLinhaProducao = 0;       // 0: none
  QVariant codigoEmpresa;
  QVariant idIdioma;
  QString sqlFixaImpressao;  // replaces the layout's data query when not blank
  QString dataBaseName;      // the connection whose parameters the thread copies; empty: "data_base"
  QString codigoFabricaCodBar;

  // values bound as the layout's query parameters
  QVariant dataImpressa, dataProducao, dataValidade, dataAbate;
  QVariant pesoLiquido, pesoBruto, numeroLote, qtdPC, taraCaixa, taraEmbalagem;
  QString codigoProduto, codigoProdutoSimilar, cracha, rastreabilidade;
  QVariant sequencialProduto, sequencialProdutoSimilar, codigoCliente, idCarcacaPesagem;
  QVariant idPallet, idGancheira, idTabelaPcp, idItemTabelaPcp;
  int banda = 0;
};

// The printer lock: one per process, taken in the order tickets were drawn.
class TFixCriticalSection {
 public:
  quint64 tiraSenha();
  void Enter(quint64 senha);
  void Leave();
  // Tickets drawn and not yet done (waiting or holding the lock).
  int ocupada();

 private:
  std::mutex m_;
  std::condition_variable cv_;
  quint64 proxima_ = 0, vez_ = 0;
  int Dummy = 0;  // padding, as the platform's section was padded
};
TFixCriticalSection& travaImpressora();

// What a background label thread offers the work it runs.
class ContextoEtiqueta {
 public:
  virtual ~ContextoEtiqueta() = default;
  // The thread's own connection (opened at the first use).
  virtual TDatabase& db() = 0;
  // The standard message (only Ok, the text trimmed) shown on the user
  // interface's thread; returns when the operator closed it.
  virtual void mostraMensagem(const QString& texto, int fonte, bool somErro) = 0;
  // Anything else that must run on the user interface's thread; returns
  // when it ran (false: there is no such thread any more, it did not run).
  virtual bool naInterface(const std::function<void()>& f) = 0;
  virtual bool terminar() const = 0;
};

// A background label thread: ticket drawn at creation, printer lock taken
// (unless `semTrava`), the work run with its own connection, the lock left
// and the thread gone, whatever happened. A failure that escapes the work
// is shown like any other message of the thread.
class ThreadEtiqueta {
 public:
  using Trabalho = std::function<void(ContextoEtiqueta&)>;
  // `conexao`: the connection whose parameters are copied (on this thread).
  static quint64 inicia(TDatabase& conexao, Trabalho trabalho, bool semTrava = false);
  // Threads not yet ended.
  static int ativas();
  // Waits until every label thread has ended, showing their messages
  // meanwhile. On the user interface's thread: for tests, tools, the
  // module's end.
  static void esperaTodas();
  // Ends every wait of a thread for the user interface (the module is
  // going): messages not shown yet are dropped.
  static void encerra();
};

// Runs queued messages of the label threads (the user interface's thread).
void entregaMensagensEtiquetas();

class TGeraEtiquetaTesteira {
 public:
  // Copies the request and starts the thread at once; the returned object
  // belongs to the thread and must not be used after it ended
  // (processoTerminado()).
  static std::shared_ptr<TGeraEtiquetaTesteira> CriarEtq(const TEtiqueta& etq, bool etqInterna = false);

  bool processoTerminado() const { return FprocessoTerminado; }
  bool etiquetaImpressa() const { return etiquetaImpressa_; }
  const TEtiqueta& etiqueta() const { return etiqueta_; }
  quint64 id() const { return id_; }

  // The box number of a line (empty when anything fails).
  static QString GeraNumeroCaixa(TDatabase& db, double idLinhaProducao, QString* codigoFabrica = nullptr);
  // The parameters of the request that a data query declares.
  static db::Params parametrosDaConsulta(const TEtiqueta& e, const QString& sql, TDatabase& db,
                                         bool porLinha);
  static void parametrosModelo(const TEtiqueta& e, const QString& sql, TDatabase& db,
                               TParametrosEtiquetaList& lista);

 private:
  explicit TGeraEtiquetaTesteira(const TEtiqueta& etq) : etiqueta_(etq) {}
  void Execute(ContextoEtiqueta& ctx);
  bool ImprimeLayout(ContextoEtiqueta& ctx);
  QString caixaNaoImpressa() const;

  TEtiqueta etiqueta_;
  std::atomic<bool> FprocessoTerminado{false};
  std::atomic<bool> etiquetaImpressa_{false};
  bool Impressaodll = false;
  bool abandonada_ = false;  // a label given up: the thread ends
  QString dataBaseNameThread;
  quint64 id_ = 0;
};

// The pause after each label, printer lock held (milliseconds).
extern int pausaEntreEtiquetasMs;

}  // namespace kavro::etiquetas
