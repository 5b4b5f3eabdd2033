#pragma once
// Start-up and tear-down of the module: what the three exports do.
#include <functional>

typedef struct pg_conn PGconn;

namespace kavro::ui {

// Library load: creates the singletons (needs a QApplication).
void carregaBiblioteca();
bool bibliotecaCarregada();

void dbSync(PGconn* handle);
void exFPesagemDesossa(bool modal);
void libExit();

// Runs an export's work; whatever it throws is shown to the operator by the
// error dialog and never reaches the host.
void exportaSemExcecao(const std::function<void()>& trabalho) noexcept;

}  // namespace kavro::ui
