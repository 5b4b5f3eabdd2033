#pragma once
// The station's printing layer: what each port name opens on this machine.
//
//   "GENERIC" (any case)  a raw job to the first CUPS queue whose name holds
//                         "GENERIC" (any case), else the current queue; a
//                         refusal is reported like any other port's
//   "TSPRN", "PRN"        the current CUPS queue as a text device: one job
//                         with the lines as text
//   "cups:QUEUE"          a raw job to that queue
//   "tcp://host:port"     raw bytes to a network label printer (9100)
//   "LPTn"                /dev/usb/lp(n-1), else /dev/lp(n-1)
//   "COMn"                the n-th serial device of the station
//   anything else         a device or file, opened for writing, truncated
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "labels/Impressora.h"

namespace kavro::etiquetas {

class ImpressoraEstacao : public Impressora {
 public:
  std::unique_ptr<CanalImpressao> abreTexto(const QString& porta) override;
  void enviaDados(const QString& dados, const QString& porta) override;

  // How long a network printer may take to accept the connection, and then
  // each piece of a label, before the print fails (milliseconds). A label
  // printer answers at once or is off. The waits happen on the thread that
  // calls (the output queue's port worker, FilaImpressao), never on the
  // screen's; they only bound how long a dead printer holds its own port.
  static int tempoConexaoMs;
  static int tempoEscritaMs;
};

// Sends `dados` (UTF-8, nothing added) raw to the first CUPS queue whose
// name holds `nomeImpressora` (any case), which then stays the current
// queue of the station's text prints; the current queue when none
// matches. Reports nothing (the printer layer's own "GENERIC" prints use
// the same job and do report a refusal).
void EnviaSpoolerRaw(const QString& nomeImpressora, const QString& dados);

// The CUPS queues this station sees, in the server's order.
QStringList filasImpressao();
// The queue the text prints go to: the one a raw print chose, else the
// server's (or the user's) default; empty when there is none.
QString filaAtual();

// The device a "LPTn" name opens; empty when the name is not one.
QString dispositivoParalelo(const QString& porta);

}  // namespace kavro::etiquetas
