// The module's whole contract with its host: three procedures with C linkage.
#include <QApplication>

#include "module/exports/PesagemDesossa.h"
#include "module/ui/Module.h"

#define KAVRO_EXPORT extern "C" __attribute__((visibility("default")))

KAVRO_EXPORT void DBSync(void* /*reservado*/, void* handle, void* /*reservado2*/) {
  kavro::ui::exportaSemExcecao([handle] { kavro::ui::dbSync(static_cast<PGconn*>(handle)); });
}

KAVRO_EXPORT void Ex_F_PesagemDesossa(void* /*reservado*/, unsigned char modal) {
  kavro::ui::exportaSemExcecao([modal] { kavro::ui::exFPesagemDesossa(modal != 0); });
}

KAVRO_EXPORT void LibExit(void) {
  kavro::ui::exportaSemExcecao([] { kavro::ui::libExit(); });
}

// Library load. A host that has no Qt application yet gets the singletons
// at its first call instead.
__attribute__((constructor)) static void aoCarregarBiblioteca() {
  // an exception here would abort the host before it could say anything
  if (qobject_cast<QApplication*>(QCoreApplication::instance()))
    kavro::ui::exportaSemExcecao([] { kavro::ui::carregaBiblioteca(); });
}
