#pragma once
// What the database benchmarks share: their report on stderr, the clock,
// percentiles, and the private cluster scripts/db makes for them.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace kavro::bench {

inline void diz(const QString& text) {
  std::fprintf(stderr, "%s\n", qPrintable(text));
  std::fflush(stderr);
}

using Relogio = std::chrono::steady_clock;
inline double msDesde(Relogio::time_point t0) {
  return std::chrono::duration<double, std::milli>(Relogio::now() - t0).count();
}

// The value below which a fraction p of the samples lie (nearest rank).
inline double percentil(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5));
  return v[i];
}

// scripts/db on the benchmark's own folder and database (--fast); its exit
// code, -1 when it did not end normally.
inline int scriptDb(const QString& dir, const QString& banco, const QStringList& comando) {
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedChannels);
  p.start(QStringLiteral(KAVRO_SOURCE_DIR "/scripts/db"),
          QStringList{QStringLiteral("--dir"), dir, QStringLiteral("--db"), banco, QStringLiteral("--fast")} + comando);
  if (!p.waitForFinished(-1)) return -1;
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

}  // namespace kavro::bench
