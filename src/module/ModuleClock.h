#pragma once
#include <QDateTime>
#include <functional>

namespace kavro {

// The local clock the module compares with the server's (tests inject one).
QDateTime relogioLocal();
void setRelogioLocal(std::function<QDateTime()> clock);  // empty: the system clock

// The local and server clocks agree when they are at most 0.125 day (3 h)
// apart, in either direction; exactly 3 h still agrees.
bool relogiosConferem(const QDateTime& local, const QDateTime& servidor);

// Dates are shown and read as day/month/four-digit year.
inline const QString& formatoDataCurta() {
  static const QString f = QStringLiteral("dd/MM/yyyy");
  return f;
}

}  // namespace kavro
