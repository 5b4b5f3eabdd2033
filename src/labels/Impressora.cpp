#include "labels/Impressora.h"

#include "database/Errors.h"
#include <QCoreApplication>
#include <QThread>

#include "labels/FilaImpressao.h"
#include "labels/GeraEtiquetaProducao.h"

namespace kavro::etiquetas {

namespace {
// the context of these texts in the translation files
struct Tr {
  Q_DECLARE_TR_FUNCTIONS(kavro::Etiquetas)
};
}  // namespace

namespace {

// A core without the printing layer (a test of something else, a tool)
// must fail loudly at the first label instead of losing it silently.
class ImpressoraRecusa : public Impressora {
 public:
  std::unique_ptr<CanalImpressao> abreTexto(const QString& porta) override {
    throw Error(Tr::tr("Problemas ao abrir conexão com a porta %1 da impressora !").arg(porta));
  }
  void enviaDados(const QString& dados, const QString& porta) override {
    if (dados.trimmed().isEmpty()) return;
    throw Error(Tr::tr("Problemas ao abrir conexão com a porta %1 da impressora !").arg(porta));
  }
};

ImpressoraRecusa g_recusa;
Impressora* g_atual = &g_recusa;

}  // namespace

Impressora& impressora() { return *g_atual; }

void setImpressora(Impressora* nova) {
  // a queued label goes out through the layer it was queued for, never
  // through one already taken away; a background label still composing
  // is let finish first (its messages shown meanwhile)
  if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
    ThreadEtiqueta::esperaTodas();
  FilaImpressao::esperaTrabalhos();
  g_atual = nova ? nova : &g_recusa;
}

}  // namespace kavro::etiquetas
