#include "labels/Impressora.h"

#include "database/Errors.h"
#include <QCoreApplication>
#include <QThread>

#include "labels/FilaImpressao.h"
#include "labels/GeraEtiquetaProducao.h"

namespace kavro::etiquetas {

namespace {

// A core without the printing layer (a test of something else, a tool)
// must fail loudly at the first label instead of losing it silently.
class ImpressoraRecusa : public Impressora {
 public:
  std::unique_ptr<CanalImpressao> abreTexto(const QString& porta) override {
    throw Error(QStringLiteral("Problemas ao abrir conexão com a porta ") + porta + QStringLiteral(" da impressora !"));
  }
  void enviaDados(const QString& dados, const QString& porta) override {
    if (dados.trimmed().isEmpty()) return;
    throw Error(QStringLiteral("Problemas ao abrir conexão com a porta ") + porta + QStringLiteral(" da impressora !"));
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
