#pragma once
// Reading a label's facts out of a statement's first row.
#include <QDate>
#include <QDateTime>
#include <QVariant>
#include <optional>

#include "database/Connection.h"

namespace kavro::leitura {

// A column of the first row; null without rows.
inline QVariant campo(const db::Result& r, const char* nome) {
  return r.rowCount() > 0 ? r.value(0, QString::fromLatin1(nome)) : QVariant();
}

// The day of a date or timestamp column; none for null.
inline std::optional<QDate> data(const QVariant& v) {
  if (v.isNull()) return std::nullopt;
  if (v.toDateTime().isValid()) return v.toDateTime().date();
  const QDate d = v.toDate();
  return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

}  // namespace kavro::leitura
