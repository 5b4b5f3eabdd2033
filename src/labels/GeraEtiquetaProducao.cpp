/*
 * Runs label requests on detached threads and prints box labels from a database layout.
 * ThreadEtiqueta::inicia gives each request its own copy of the caller's connection. Unless the
 * request opts out, it also draws a TFixCriticalSection ticket on the caller's thread, so labels
 * print in the order they were asked for. The request counts as running in a shared registry until
 * it ends. Messages from these threads reach the user through a receiver object on the application
 * thread. TGeraEtiquetaTesteira::CriarEtq starts Execute on such a thread, and Execute loops over
 * the copies, numbering boxes, marking second copies and calling ImprimeLayout.
 */
#include "labels/GeraEtiquetaProducao.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QThread>
#include <chrono>
#include <thread>

#include "database/NamedParameters.h"
#include "database/U_Datamodule_Library.h"
#include "forms/ErrorRouter.h"
#include "forms/Mensagens.h"
#include "labels/MotorLayout.h"
#include "labels/U_EtiquetaZPL.h"

namespace kavro::etiquetas {

namespace {
// the context of these texts in the translation files
struct Tr {
  // Gives the texts below the translation context named in the macro, so Tr::tr looks them up
  // there.
  Q_DECLARE_TR_FUNCTIONS(kavro::Etiquetas)
};
}  // namespace

// Pause in milliseconds after each copy in Execute, including the last one: with the default 800,
// three printed copies add 2.4 s.
int pausaEntreEtiquetasMs = 800;

// ---------------------------------------------------------------- the lock

quint64 TFixCriticalSection::tiraSenha() {
  // Tickets come out consecutively under the mutex, so no two requests ever share one.
  std::lock_guard l(m_);
  return proxima_++;
}

// Blocks until the turn counter reaches this ticket. A ticket that is drawn but never entered and
// left stalls every later ticket for ever.
void TFixCriticalSection::Enter(quint64 senha) {
  std::unique_lock l(m_);
  cv_.wait(l, [&] { return vez_ == senha; });
}

// Wakes every waiter rather than one: only the waiter whose ticket equals the new turn proceeds,
// the rest wait again.
void TFixCriticalSection::Leave() {
  std::lock_guard l(m_);
  ++vez_;
  cv_.notify_all();
}

int TFixCriticalSection::ocupada() {
  std::lock_guard l(m_);
  // Tickets drawn and not yet left, counting the one that holds the turn: next ticket 7 and turn 5
  // give 2, one printing and one waiting.
  return static_cast<int>(proxima_ - vez_);
}

TFixCriticalSection& travaImpressora() {
  // never destroyed: a thread may still leave it while the process ends
  static auto* t = new TFixCriticalSection;
  return *t;
}

// ---------------------------------------------------------------- threads

namespace {

// Process-wide state of the label threads. ativas and ultima are guarded by m, and each thread's
// end is signalled on cv. encerrando is atomic so naInterface and terminar can read it without the
// mutex.
struct Registro {
  std::mutex m;
  std::condition_variable cv;
  int ativas = 0;
  quint64 ultima = 0;
  std::atomic<bool> encerrando{false};
};

Registro& registro() {
  // Never destroyed, like the lock, so a detached thread that ends while the process exits still
  // finds it.
  static auto* r = new Registro;
  return *r;
}

// Lives in the user interface's thread: the threads' messages are posted
// to it.
QObject* receptorInterface() {
  static QObject* r = nullptr;
  static std::once_flag uma;
  // Created once. If the first caller is not on the application thread, the object is moved there
  // so queued calls run on it. Without an application object it stays on the creating thread.
  std::call_once(uma, [] {
    r = new QObject;
    if (QCoreApplication::instance() && r->thread() != QCoreApplication::instance()->thread())
      r->moveToThread(QCoreApplication::instance()->thread());
  });
  return r;
}

bool naThreadDaInterface() {
  // False when no application object exists, so early and tool callers take the posting path in
  // naInterface, which then gives up at once.
  return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// What a label thread's job sees: a connection it owns, and a way to reach the user interface.
class Contexto : public ContextoEtiqueta {
 public:
  explicit Contexto(std::unique_ptr<TDatabase> db) : db_(std::move(db)) {}
  TDatabase& db() override { return *db_; }
  void mostraMensagem(const QString& texto, int fonte, bool somErro) override {
    const QString t = texto.trimmed();
    // The result of naInterface is not checked: during shutdown, or without an application, the
    // message is dropped.
    naInterface([t, fonte, somErro] { MostraMensagemPadrao(t, fonte, somErro); });
  }
  // On the application thread f runs at once. Elsewhere it is posted to the receiver and this
  // thread blocks until it ran. False means f was not run, or its end was not waited for because
  // shutdown began.
  bool naInterface(const std::function<void()>& f) override {
    if (naThreadDaInterface()) {
      guarded(f);
      return true;
    }
    if (!QCoreApplication::instance() || registro().encerrando) return false;
    struct Espera {
      std::mutex m;
      std::condition_variable cv;
      bool feita = false;
    };
    // Shared with the posted call, so that call can still flag completion after this thread
    // returned early on shutdown.
    auto espera = std::make_shared<Espera>();
    QMetaObject::invokeMethod(
        receptorInterface(),
        [espera, f] {
          guarded(f);
          std::lock_guard l(espera->m);
          espera->feita = true;
          espera->cv.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock l(espera->m);
    while (!espera->feita) {
      if (registro().encerrando) return false;
      // Bounded wait, so encerra's flag is noticed even when the application thread never
      // processes the call.
      espera->cv.wait_for(l, std::chrono::milliseconds(100));
    }
    return true;
  }
  bool terminar() const override { return registro().encerrando; }
  std::unique_ptr<TDatabase> db_;
};

QString textoDe(const std::exception& e) {
  const QString t = QString::fromUtf8(e.what()).trimmed();
  // An exception with an empty or blank message still gives the operator a text.
  return t.isEmpty() ? Tr::tr("Erro ao Imprimir Etiqueta.") : t;
}

}  // namespace

// Runs this receiver's queued calls now, instead of waiting for the event loop. The wait loops use
// it so threads blocked in naInterface are released.
void entregaMensagensEtiquetas() { QCoreApplication::sendPostedEvents(receptorInterface(), QEvent::MetaCall); }

quint64 ThreadEtiqueta::inicia(TDatabase& conexao, Trabalho trabalho, bool semTrava) {
  Registro& reg = registro();
  receptorInterface();
  quint64 id = 0;
  {
    std::lock_guard l(reg.m);
    // Ids start at 1 and name the connection copy, e.g. the third request uses "Etiqueta_3".
    id = ++reg.ultima;
  }
  // If copying the connection throws, no ticket is drawn and the running count is untouched.
  std::unique_ptr<TDatabase> propria = conexao.copiaParaOutraThread(QStringLiteral("Etiqueta_%1").arg(id));
  // drawn here, on the caller's thread: the order of the requests is the
  // order of the labels
  const bool trava = !semTrava;
  const quint64 senha = trava ? travaImpressora().tiraSenha() : 0;
  {
    std::lock_guard l(reg.m);
    // Counted before the thread exists, so esperaTodas and encerra already wait for it.
    ++reg.ativas;
  }
  auto corpo = [trava, senha, trabalho = std::move(trabalho),
                ctx = std::make_shared<Contexto>(std::move(propria))]() mutable {
    // With semTrava no ticket was drawn, and the job runs without waiting for earlier labels.
    if (trava) travaImpressora().Enter(senha);
    // Abort ends the job silently; other exceptions become an error message of size 9. A failure
    // while showing it is swallowed, so Leave and the count decrement are always reached.
    try {
      trabalho(*ctx);
    } catch (const Abort&) {
    } catch (const std::exception& e) {
      try {
        ctx->mostraMensagem(textoDe(e), 9, true);
      } catch (...) {
      }
    } catch (...) {
    }
    // Drops the job, and what it captured such as the request object, on this thread before the
    // next label gets the lock.
    trabalho = nullptr;
    // the connection is closed on the thread that used it, before the lock
    // goes to the next label
    ctx.reset();
    if (trava) travaImpressora().Leave();
    Registro& r = registro();
    std::lock_guard l(r.m);
    --r.ativas;
    r.cv.notify_all();
  };
  try {
    // Detached: the thread is never joined, and its end is known only through the registry.
    std::thread(std::move(corpo)).detach();
  } catch (...) {
    // the ticket must still be used, or every later label waits for ever
    if (trava) {
      // Enter waits until every earlier label has left, then the turn passes at once.
      travaImpressora().Enter(senha);
      travaImpressora().Leave();
    }
    std::lock_guard l(reg.m);
    --reg.ativas;
    reg.cv.notify_all();
    throw;
  }
  return id;
}

int ThreadEtiqueta::ativas() {
  std::lock_guard l(registro().m);
  return registro().ativas;
}

// On the application thread each round delivers queued messages. A thread waiting in naInterface
// could otherwise never finish, and this loop would never end. The last delivery catches messages
// posted just before the final thread ended.
void ThreadEtiqueta::esperaTodas() {
  Registro& reg = registro();
  for (;;) {
    if (naThreadDaInterface()) entregaMensagensEtiquetas();
    std::unique_lock l(reg.m);
    if (reg.ativas == 0) break;
    reg.cv.wait_for(l, std::chrono::milliseconds(5));
  }
  if (naThreadDaInterface()) entregaMensagensEtiquetas();
}

void ThreadEtiqueta::encerra() {
  // While set, naInterface gives up and terminar reports true, so running jobs stop between
  // copies.
  registro().encerrando = true;
  {
    std::unique_lock l(registro().m);
    // Waits at most 10 s. Threads still running after that carry on once the flag is cleared.
    registro().cv.wait_for(l, std::chrono::seconds(10), [] { return registro().ativas == 0; });
  }
  // Cleared so labels requested later work normally.
  registro().encerrando = false;
}

// ---------------------------------------------------------------- requests

std::shared_ptr<TGeraEtiquetaTesteira> TGeraEtiquetaTesteira::CriarEtq(const TEtiqueta& etq, bool /*etqInterna*/) {
  std::shared_ptr<TGeraEtiquetaTesteira> t(new TGeraEtiquetaTesteira(etq));
  // A blank connection name falls back to "data_base".
  t->dataBaseNameThread = etq.dataBaseName.trimmed().isEmpty() ? QStringLiteral("data_base") : etq.dataBaseName.trimmed();
  TDatabase* origem = TDatabase::find(t->dataBaseNameThread);
  // An unknown connection throws before any thread is started or ticket drawn.
  if (!origem) throw Error(Tr::tr("A conexão %1 não existe.").arg(t->dataBaseNameThread));
  // The job holds t, so the request lives until its thread drops the job. usaSpoolImpressora is
  // passed as semTrava: spool labels skip the ordering lock.
  t->id_ = ThreadEtiqueta::inicia(
      *origem, [t](ContextoEtiqueta& ctx) { t->Execute(ctx); }, etq.usaSpoolImpressora);
  return t;
}

void TGeraEtiquetaTesteira::Execute(ContextoEtiqueta& ctx) {
  struct Fim {
    std::atomic<bool>& f;
    // Sets FprocessoTerminado on every exit, by return or exception.
    ~Fim() { f = true; }
  } fim{FprocessoTerminado};
  FprocessoTerminado = false;
  // A quantity of zero or less prints one copy.
  const int qtd = etiqueta_.qtdEtiquetas > 0 ? etiqueta_.qtdEtiquetas : 1;
  for (int iteracao = 1; iteracao <= qtd && !ctx.terminar(); ++iteracao) {
    // Unless the number is "ISENTO" in any case, a box gets a new number when none was given, and
    // every copy after the first gets one. With three copies and a number given, copies 2 and 3
    // get fresh numbers. A failed numbering yields an empty number.
    if (etiqueta_.numeroCaixa.toUpper() != QLatin1String("ISENTO") &&
        (etiqueta_.numeroCaixa.isEmpty() || iteracao > 1))
      etiqueta_.numeroCaixa = GeraNumeroCaixa(ctx.db(), etiqueta_.idLinhaProducao, &etiqueta_.codigoFabricaCodBar);
    bool impressa = false;
    if (etiqueta_.imprimeTesteira) {
      const db::Params caixa{{QStringLiteral("numero_caixa"), etiqueta_.numeroCaixa}};
      // The box is marked as a second copy and a record is written before printing. desmarca only
      // resets the mark.
      if (etiqueta_.seta2ViaImpressa) {
        ctx.db().exec(QStringLiteral("UPDATE kavro_pcp.lote_entrada SET segunda_via = 1 WHERE numero_caixa = :numero_caixa"),
                      caixa);
        ctx.db().exec(QStringLiteral("INSERT INTO kavro_pcp.segunda_via (id_lote_entrada, id_motivo_segunda_via, estacao)"
                                     " VALUES (kavro.numero_para_id(CAST(:ID_LOTE_ENTRADA AS numeric)),"
                                     " kavro.numero_para_id(CAST(:ID_MOTIVO_SEGUNDA_VIA AS numeric)), :ESTACAO)"),
                      {{QStringLiteral("ID_LOTE_ENTRADA"), etiqueta_.idLoteEntrada.isNull() ? QVariant() : QVariant(etiqueta_.idLoteEntrada.toDouble())},
                       {QStringLiteral("ID_MOTIVO_SEGUNDA_VIA"),
                        etiqueta_.idMotivoSegundaVia.isNull() ? QVariant() : QVariant(etiqueta_.idMotivoSegundaVia.toDouble())},
                       {QStringLiteral("ESTACAO"), etiqueta_.nomeTerminal}});
      }
      auto desmarca = [&] {
        if (etiqueta_.seta2ViaImpressa)
          ctx.db().exec(QStringLiteral("UPDATE kavro_pcp.lote_entrada SET segunda_via = 0 WHERE numero_caixa = :numero_caixa"),
                        caixa);
      };
      try {
        impressa = ImprimeLayout(ctx);
      } catch (...) {
        // The reset is tried, its own failure ignored, and the print failure rethrown to the
        // thread body, which shows it.
        try {
          desmarca();
        } catch (...) {
        }
        throw;
      }
      // A label that did not come out is no second copy, whatever stopped
      // it (the printer, the layout): the box is not marked as reprinted.
      if (!impressa) desmarca();
      // Missing or inactive layout, or no free file name: the remaining copies are not tried.
      if (abandonada_) return;
    }
    // A failed print goes on to the next copy without the pause.
    if (impressa || !etiqueta_.imprimeTesteira)
      std::this_thread::sleep_for(std::chrono::milliseconds(pausaEntreEtiquetasMs));
  }
}


// ---------------------------------------------------------------- box numbers

QString TGeraEtiquetaTesteira::GeraNumeroCaixa(TDatabase& db, double idLinhaProducao, QString* codigoFabrica) {
  // Reads the production line's factory and company and the company's numbering parameters, draws
  // the next sequence value, and formats it in the database. Any failure yields an empty number,
  // and codigoFabrica may already have been set.
  try {
    const db::Params linha{{QStringLiteral("id_linha_producao"), idLinhaProducao}};
    const db::Result l = db.exec(QStringLiteral("SELECT codigo_fabrica, codigo_empresa FROM kavro_pcp.linha_producao"
                                                " WHERE id_linha_producao = kavro.numero_para_id(CAST(:id_linha_producao AS numeric))"),
                                 linha);
    // An unknown line gives an empty factory code and a null company.
    const QString fabrica = l.empty() ? QString() : l.value(0, 0).toString();
    if (codigoFabrica) *codigoFabrica = fabrica;
    const QVariant empresa = l.empty() ? QVariant() : l.value(0, 1);
    const db::Result p = db.exec(
        QStringLiteral("SELECT p.*, e.sif, p.imprime_empresa AS imprime_empresa_param FROM kavro_pcp.parametro_numero_etiqueta p"
                       " JOIN kavro_fis.empresa e ON e.codigo_empresa = p.codigo_empresa"
                       " WHERE p.codigo_empresa = kavro.numero_para_id(CAST(:codigo_empresa AS numeric))"),
        {{QStringLiteral("codigo_empresa"), empresa.isNull() ? QVariant() : QVariant(empresa.toDouble())}});
    const qint64 n = ProximoSequencial(QStringLiteral("kavro_pcp.sq_numero_caixa"), db);
    const QVariant formato = p.empty() ? QVariant() : p.value(0, QStringLiteral("formato_numero_caixa"));
    // Without a parameter row the company flag is 0 and the format is null.
    const QVariant imprime = p.empty() ? QVariant(0) : p.value(0, QStringLiteral("imprime_empresa_param"));
    // the factory code read as a number: what does not read as one is 0
    bool ok = false;
    // "12" reads as 12, while "A1" or an empty code gives 0.
    const double codigo = fabrica.trimmed().toDouble(&ok);
    const db::Result r = db.exec(QStringLiteral("SELECT kavro_pcp.formata_numero_caixa(CAST(:n AS numeric), :formato,"
                                                " CAST(:imprime AS numeric), CAST(:fabrica AS numeric))"),
                                 {{QStringLiteral("n"), n},
                                  {QStringLiteral("formato"), formato.isNull() ? QVariant() : QVariant(formato.toString())},
                                  {QStringLiteral("imprime"), imprime.isNull() ? QVariant(0) : QVariant(imprime.toDouble())},
                                  {QStringLiteral("fabrica"), ok ? codigo : 0.0}});
    return r.empty() || r.isNull(0, 0) ? QString() : r.value(0, 0).toString();
  } catch (const std::exception&) {
    return QString();
  }
}

// ---------------------------------------------------------------- parameters

namespace {

struct ValorParametro {
  QVariant valor;
  int tipo = tdString;
};

QVariant comoNumero(const QVariant& v) {
  // Non-numeric text becomes null: "12.5" gives 12.5, "abc" gives null.
  if (v.isNull() || !v.isValid()) return {};
  bool ok = false;
  const double d = v.toDouble(&ok);
  return ok ? QVariant(d) : QVariant();
}

QVariant comoDataHora(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return {};
  // A date becomes that day at midnight. Other values go through toDateTime, which may give an
  // invalid value.
  if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
  return v.toDateTime();
}

// The value of one parameter of the table, by its name (upper case);
// nothing for a name the table does not know.
std::optional<ValorParametro> valorDe(const TEtiqueta& e, const QString& nome, TDatabase& db, bool modelo,
                                      bool porLinha) {
  // modelo adds the names only the model path knows. porLinha changes DATA_VALIDADE to a date
  // without time and lets EMPRESA fall back to the label's company.
  auto f = [](const QVariant& v) { return ValorParametro{comoNumero(v), tdFloat}; };
  auto s = [](const QString& v) { return ValorParametro{v, tdString}; };
  auto d = [](const QVariant& v) { return ValorParametro{comoDataHora(v), tdDateTime}; };
  if (nome == QLatin1String("ID_LOTE_ENTRADA")) return f(e.idLoteEntrada);
  if (nome == QLatin1String("NUMERO_CAIXA")) return s(e.numeroCaixa);
  if (nome == QLatin1String("ID_IDIOMA")) return f(e.idIdioma);
  if (nome == QLatin1String("MAQUINA")) {
    // Looks up the station name case-insensitively and takes one row. No row gives an empty text.
    const db::Result r = db.exec(QStringLiteral("SELECT id_parametro_balanca FROM kavro_pcp.parametro_balanca"
                                                " WHERE upper(estacao) = :estacao LIMIT 1"),
                                 {{QStringLiteral("estacao"), NomeEstacao().toUpper()}});
    return s(r.empty() || r.isNull(0, 0) ? QString() : r.value(0, 0).toString());
  }
  if (nome == QLatin1String("DATA_IMPRESSA")) return d(e.dataImpressa);
  if (nome == QLatin1String("DATA_PRODUCAO")) return d(e.dataProducao);
  if (nome == QLatin1String("DATA") && modelo) return d(e.dataProducao);
  if (nome == QLatin1String("PESO") || nome == QLatin1String("PESO_LIQUIDO")) return f(e.pesoLiquido);
  if (nome == QLatin1String("NUMERO_LOTE")) return f(e.numeroLote);
  if (nome == QLatin1String("DATA_VALIDADE")) {
    if (porLinha) {
      const QVariant v = comoDataHora(e.dataValidade);
      return ValorParametro{v.isNull() ? QVariant() : QVariant(v.toDateTime().date()), tdDateTime};
    }
    return d(e.dataValidade);
  }
  if (nome == QLatin1String("QUANTIDADE")) return f(e.qtdPC);
  if (nome == QLatin1String("CODIGO_PRODUTO")) return s(e.codigoProduto);
  if (nome == QLatin1String("TARA_CAIXA")) return f(e.taraCaixa);
  if (nome == QLatin1String("TARA_EMBALAGEM")) return f(e.taraEmbalagem);
  if (nome == QLatin1String("PESO_BRUTO")) return f(e.pesoBruto);
  if (nome == QLatin1String("SEQUENCIAL_PRODUTO")) return f(e.sequencialProduto);
  if (nome == QLatin1String("CODIGO_EMPRESA") || nome == QLatin1String("EMPRESA")) {
    QVariant empresa;
    // A nonzero line reads the company from the line. Only the query path falls back to the
    // label's company when that is empty, while the model path passes null.
    if (e.idLinhaProducao != 0) {
      empresa = BuscaValor(QStringLiteral("kavro_pcp.linha_producao"), QStringLiteral("codigo_empresa"),
                           QStringLiteral("id_linha_producao"), e.idLinhaProducao, {}, {}, db);
      if (porLinha && (empresa.isNull() || !empresa.isValid())) empresa = e.codigoEmpresa;
    } else {
      empresa = e.codigoEmpresa;
    }
    return f(empresa);
  }
  if (nome == QLatin1String("CLIENTE")) return f(e.codigoCliente);
  if (nome == QLatin1String("CODIGO_FABRICA")) return s(e.codigoFabricaCodBar);
  if (nome == QLatin1String("PRODUTO_SIMILAR")) return s(e.codigoProdutoSimilar);
  if (nome == QLatin1String("SEQUENCIAL_PRODUTO_SIMILAR")) return f(e.sequencialProdutoSimilar);
  if (nome == QLatin1String("ID_CARCACA_PESAGEM")) return f(e.idCarcacaPesagem);
  if (nome == QLatin1String("CRACHA")) return s(e.cracha);
  if (nome == QLatin1String("DATA_ABATE")) return d(e.dataAbate);
  if (nome == QLatin1String("EMPRESA_CONECTADA")) return ValorParametro{double(EmpresaAtual(db)), tdFloat};
  if (nome == QLatin1String("ID_PALLET")) return f(e.idPallet);
  if (nome == QLatin1String("ID_GANCHEIRA")) return f(e.idGancheira);
  if (nome == QLatin1String("BANDA")) return ValorParametro{e.banda, tdInteger};
  if (modelo) {
    if (nome == QLatin1String("RASTREABILIDADE")) return s(e.rastreabilidade);
    if (nome == QLatin1String("ID_TABELA_PCP")) return f(e.idTabelaPcp);
    if (nome == QLatin1String("ID_ITEM_TABELA_PCP")) return f(e.idItemTabelaPcp);
  }
  return std::nullopt;
}

}  // namespace

db::Params TGeraEtiquetaTesteira::parametrosDaConsulta(const TEtiqueta& e, const QString& sql, TDatabase& db,
                                                       bool porLinha) {
  db::Params p;
  for (const QString& nome : db::parseNamedParameters(sql).names) {
    // Each parameter is filled once, under its first spelling. Names valorDe does not know are
    // left out of the set.
    if (p.find(nome)) continue;
    if (const auto v = valorDe(e, nome.toUpper(), db, false, porLinha)) p.set(nome, v->valor);
  }
  return p;
}

void TGeraEtiquetaTesteira::parametrosModelo(const TEtiqueta& e, const QString& sql, TDatabase& db,
                                             TParametrosEtiquetaList& lista) {
  for (const QString& nome : db::parseNamedParameters(sql).names) {
    // Names already in the list keep their value.
    if (lista.GetParam(nome)) continue;
    if (const auto v = valorDe(e, nome.toUpper(), db, true, false)) lista.Add(TParametrosEtiqueta{nome, v->valor, v->tipo});
  }
}

// ---------------------------------------------------------------- printing

// A printer's or a layout's failure names the box whose label did not come
// out: the operator prints it again from its screen (second copy).
QString TGeraEtiquetaTesteira::caixaNaoImpressa() const {
  // Starts with a newline so it appends as a line of its own under the failure text.
  return QStringLiteral("\n") + Tr::tr("Etiqueta da caixa %1 não impressa.").arg(etiqueta_.numeroCaixa);
}

// Returns whether the label went out, mirrored in etiquetaImpressa_. abandonada_ is set when a
// missing or inactive layout, or no free file name, makes further copies pointless.
bool TGeraEtiquetaTesteira::ImprimeLayout(ContextoEtiqueta& ctx) {
  etiquetaImpressa_ = false;
  TDatabase& db = ctx.db();
  const double id = etiqueta_.idLayoutImpressao;
  // e.g. 42 gives "42".
  const QString idTexto = QString::number(id, 'f', 0);
  // 1
  const db::Result cab = db.exec(
      QStringLiteral("SELECT id_layout_exp, descricao, prefixo, extensao, tipo, id_idioma, sql, ativo,"
                     " coalesce(novo_layout, 0) AS novo_layout FROM kavro_ven.layout_exp"
                     " WHERE id_layout_exp = kavro.numero_para_id(CAST(:ID_LAYOUT AS numeric))"),
      {{QStringLiteral("ID_LAYOUT"), id}});
  if (cab.empty()) {
    ctx.mostraMensagem(Tr::tr("Verifique a existência do Layout Informado(%1)!").arg(idTexto), 20, true);
    abandonada_ = true;
    return false;
  }
  const QString descricao = cab.value(0, QStringLiteral("descricao")).toString();
  const QString sqlLayout = cab.value(0, QStringLiteral("sql")).toString();
  // A blank fixed query falls back to the layout's own query.
  const QString sqlDados = etiqueta_.sqlFixaImpressao.trimmed().isEmpty() ? sqlLayout : etiqueta_.sqlFixaImpressao;
  // 2
  if (cab.value(0, QStringLiteral("novo_layout")).toInt() == 1) {
    bool impressa = false;
    try {
      TParametrosEtiquetaList lista;
      parametrosModelo(etiqueta_, sqlDados, db, lista);
      impressa = ImprimirEtiquetaZPL(lista, etiqueta_.portaImpressora, etiqueta_.sqlFixaImpressao, QString(), id, db);
    } catch (const std::exception& e) {
      ctx.mostraMensagem(textoDe(e) + caixaNaoImpressa(), 20, true);
      impressa = false;
    }
    etiquetaImpressa_ = impressa;
    return impressa;
  }
  // 4 (before any file is made: an inactive layout prints nothing)
  if (!layoutAtivo(cab.value(0, QStringLiteral("ativo")))) {
    ctx.mostraMensagem(Tr::tr("O Layout Informado(%1) encontra-se inativo! Por favor, verifique!").arg(idTexto),
                       20, true);
    abandonada_ = true;
    return false;
  }
  // 3
  QString pasta = QDir::tempPath();
  if (pasta.isEmpty()) pasta = QStringLiteral("/tmp");
  pasta = QDir(pasta).filePath(QStringLiteral("KAVRO"));
  QDir().mkpath(pasta);
  // a box number is the program's, but a file name must never leave the folder
  QString nomeCaixa = etiqueta_.numeroCaixa;
  nomeCaixa.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
  QString arquivo = QDir(pasta).filePath(QStringLiteral("etiqueta_") + nomeCaixa);
  // An existing file name gets the current time added, then suffixes _1 to _10. After 11 names are
  // taken the label is abandoned.
  for (int tentativa = 0; QFileInfo::exists(arquivo); ++tentativa) {
    if (tentativa >= 11) {
      abandonada_ = true;
      return false;
    }
    arquivo = QDir(pasta).filePath(QStringLiteral("etiqueta_") + nomeCaixa +
                                   QDateTime::currentDateTime().toString(QStringLiteral("ddMMyy_HH_mm_ss")) +
                                   (tentativa > 0 ? QStringLiteral("_%1").arg(tentativa) : QString()));
  }
  // Removes the print file on every return, after sending or failing. It is armed only once the
  // file is opened.
  struct Apaga {
    QString a;
    ~Apaga() {
      if (!a.isEmpty() && QFileInfo::exists(a)) QFile::remove(a);
    }
  } apaga{QString()};
  bool impressa = false;
  bool completo = false;
  QString textoUnicodeEtiqueta;
  try {
    // 5
    const db::Params params = parametrosDaConsulta(etiqueta_, sqlDados, db, true);
    const TiposColunas colunas = db.connection().describe(sqlDados);
    const db::Result campos = db.exec(sqlCamposLayout(true), {{QStringLiteral("id_layout_exp"), id}});
    QString selecao;
    // MontaCampoLayoutTesteira may set the flag, which chooses the direct send path instead of the
    // file.
    Impressaodll = false;
    for (int i = 0; i < campos.rowCount(); ++i)
      MontaCampoLayoutTesteira(selecao, CampoLayout::deLinha(campos, i), colunas, Impressaodll);
    const db::Result resultado = db.exec(consultaEtiqueta(selecao, sqlDados), params);
    // 6
    if (resultado.empty()) {
      QString lista;
      for (const auto& [nome, valor] : params.values())
        lista += nome + QStringLiteral(" = ") + (valor.isNull() ? QString() : valor.toString()) + QLatin1Char('\n');
      ctx.mostraMensagem(Tr::tr("Etiqueta não impressa, faça a pesagem novamente.Layout (%1) ! Parametros: %2Total "
                                "parametros: %3")
                             .arg(idTexto, lista, QString::number(params.values().size())),
                         20, true);
      return false;
    }
    // 7
    if (Impressaodll) {
      textoUnicodeEtiqueta = textoUnicode(resultado);
      impressa = true;
    } else {
      QFile f(arquivo);
      if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(Tr::tr("Não foi possível criar o arquivo de impressão %1").arg(arquivo));
      apaga.a = arquivo;
      // Each line is written in Windows-1252 and ends in CRLF.
      for (const QString& linha : linhasEtiqueta(resultado)) f.write(TextoWindows1252(linha) + "\r\n");
      f.close();
      // The check after close also catches failed writes. Only then is the file counted as
      // complete.
      if (f.error() != QFileDevice::NoError)
        throw Error(Tr::tr("Não foi possível gravar o arquivo de impressão %1").arg(arquivo));
      completo = true;
      impressa = true;
    }
  } catch (const std::exception& e) {
    // 8
    ctx.mostraMensagem(Tr::tr("Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\n%1 - %2!\n\n")
                               .arg(idTexto, descricao) +
                           textoDe(e) + caixaNaoImpressa(),
                       9, true);
    return false;
  }
  if (Impressaodll) {
    try {
      // A failed direct send is silent here and only marks the label as not printed.
      EnviaDadosImpressora(textoUnicodeEtiqueta, etiqueta_.portaImpressora);
    } catch (const std::exception&) {
      impressa = false;
    }
  }
  // 9
  if (id != 0) {
    try {
      SetarDataUtilizacaoLayout(db.databaseName(), id);
    } catch (const std::exception&) {
    }
  }
  // 10: an incomplete file is never sent
  if (!Impressaodll && completo) {
    // EnviaArquivoPorta returns true on failure, and its messages get the box line appended.
    const bool erro = EnviaArquivoPorta(arquivo, etiqueta_.portaImpressora,
                                        [&](const QString& m) { ctx.mostraMensagem(m + caixaNaoImpressa(), 20, true); });
    impressa = !erro;
  }
  etiquetaImpressa_ = impressa;
  return impressa;
}

}  // namespace kavro::etiquetas
