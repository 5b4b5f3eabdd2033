#pragma once
#include <QString>
#include <QStringList>

namespace kavro::db {

// A statement with its `:name` parameters replaced by `$1..$n`. `names[i]`
// is the parameter bound to `$i+1`, spelled as first written; names are
// compared without case, so `:Chave` and `:CHAVE` are one parameter.
struct ParsedStatement {
  QString text;
  QStringList names;
};

// Lexes the statement like the server does: quoted strings (also E'' with
// backslash escapes), quoted identifiers, line and nested block comments,
// dollar-quoted bodies, `::` casts, `:=` assignments and array slices
// (`a[1:2]`) are left alone.
ParsedStatement parseNamedParameters(const QString& sql);

}  // namespace kavro::db
