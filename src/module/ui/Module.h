#pragma once
// Start-up and tear-down of the module: what the three exports do.
typedef struct pg_conn PGconn;

namespace kavro::ui {

// Library load: creates the singletons (needs a QApplication).
void carregaBiblioteca();
bool bibliotecaCarregada();

void dbSync(PGconn* handle);
void exFPesagemDesossa(bool modal);
void libExit();

}  // namespace kavro::ui
