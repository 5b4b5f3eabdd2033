#pragma once
// Column titles of the grids that list a statement's rows come from the
// statement's column names (`AS "Código"`), which stay in Portuguese: the
// statements and the code that looks columns up by name share them. Only
// the title a person reads is translated, here.
#include <QString>

namespace kavro::ui {

// The title shown for a column: its name in the station's language when a
// translation is installed for it, else the name as it is.
QString tituloColuna(const QString& nomeColuna);

}  // namespace kavro::ui
