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

namespace {
// The server's reading comes rounded to the second (SYSDATE has no finer
// grain); the local one is rounded the same way, so that two clocks exactly
// 3 h apart read exactly 3 h apart whatever fraction of a second they were at.
QDateTime emSegundos(const QDateTime& t) {
  const QDateTime wall(t.date(), t.time(), Qt::UTC);
  const qint64 ms = wall.toMSecsSinceEpoch();
  return QDateTime::fromMSecsSinceEpoch((ms + 500) / 1000 * 1000, Qt::UTC);
}
}  // namespace

bool relogiosConferem(const QDateTime& local, const QDateTime& servidor) {
  // Compared as wall-clock readings, as both machines show them.
  const qint64 ms = std::llabs(emSegundos(local).msecsTo(emSegundos(servidor)));
  return ms <= 3LL * 3600 * 1000;
}

}  // namespace kavro
