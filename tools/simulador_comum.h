#pragma once
// What both simulators share: escapes in command-line texts and opening a
// serial device the way a real instrument's port is set up.
#include <QByteArray>
#include <QCoreApplication>
#include <QSerialPort>
#include <QString>
#include <QTimer>
#include <csignal>
#include <cstdio>

namespace sim {

// "\x02", "\r", "\n", "\t", "\\" and plain characters.
inline QByteArray desescapa(const QString& texto) {
  QByteArray r;
  const QByteArray s = texto.toLatin1();
  for (int i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 >= s.size()) {
      r += s[i];
      continue;
    }
    const char c = s[++i];
    if (c == 'r') r += '\r';
    else if (c == 'n') r += '\n';
    else if (c == 't') r += '\t';
    else if (c == '0') r += '\0';
    else if (c == 'x' && i + 2 < s.size() + 1) {
      bool ok = false;
      const int v = s.mid(i + 1, 2).toInt(&ok, 16);
      if (ok) {
        r += static_cast<char>(v);
        i += 2;
      }
    } else r += c;
  }
  return r;
}

// Pseudo-terminals take any speed and refuse modem lines: only the
// opening itself counts.
inline bool abreSerial(QSerialPort& porta, const QString& dispositivo, qint32 baud) {
  porta.setPortName(dispositivo);
  porta.setBaudRate(baud);
  if (!porta.open(QIODevice::ReadWrite)) {
    std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(dispositivo), qPrintable(porta.errorString()));
    return false;
  }
  return true;
}

inline volatile std::sig_atomic_t terminar = 0;

// SIGTERM and SIGINT end the event loop, so the serial port is closed and
// its lock file removed.
inline void terminaComSinais(QCoreApplication& app) {
  std::signal(SIGTERM, [](int) { terminar = 1; });
  std::signal(SIGINT, [](int) { terminar = 1; });
  auto* vigia = new QTimer(&app);
  QObject::connect(vigia, &QTimer::timeout, &app, [] {
    if (terminar) QCoreApplication::quit();
  });
  vigia->start(50);
}

}  // namespace sim
