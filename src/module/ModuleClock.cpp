#include "module/ModuleClock.h"

#include <cstdlib>

namespace kavro {

namespace {
std::function<QDateTime()>& clock() {
  static std::function<QDateTime()> c;
  return c;
}
}  // namespace

QDateTime relogioLocal() { return clock() ? clock()() : QDateTime::currentDateTime(); }
void setRelogioLocal(std::function<QDateTime()> c) { clock() = std::move(c); }

bool relogiosConferem(const QDateTime& local, const QDateTime& servidor) {
  // Compared as wall-clock readings, as both machines show them.
  const QDateTime l(local.date(), local.time(), Qt::UTC);
  const QDateTime s(servidor.date(), servidor.time(), Qt::UTC);
  const qint64 ms = std::llabs(l.msecsTo(s));
  return ms <= 3LL * 3600 * 1000;
}

}  // namespace kavro
