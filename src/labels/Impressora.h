#pragma once
// Where label text goes. The layout engine and the template labels speak
// to a printer by its port name ("GENERIC", "TSPRN", "PRN", a device or
// file path, "tcp://host:port", "LPTn", "COMn"); what a name opens is the
// printing layer's business (files, devices, CUPS queues, network
// printers). The station installs the real one; tests install their own.
// The layer is called on the output queue's workers (FilaImpressao), one
// job at a time per port name, so it must not keep per-thread state of the
// screen's thread.
#include <QByteArray>
#include <QString>
#include <memory>

namespace kavro::etiquetas {

// One open destination: lines of a label as the station's text device takes
// them (Windows-1252, each ended by CR LF), then closed.
class CanalImpressao {
 public:
  virtual ~CanalImpressao() = default;
  // Throws kavro::Error with the printer message on failure.
  virtual void escreveLinha(const QString& linha) = 0;
  virtual void fecha() = 0;
};

class Impressora {
 public:
  virtual ~Impressora() = default;
  // The session print of a layout: the port opened for writing, truncated
  // ("TSPRN": the current printer as a text device; any other name as a
  // file or device, "tcp://" and "GENERIC" as raw jobs).
  virtual std::unique_ptr<CanalImpressao> abreTexto(const QString& porta) = 0;
  // One text to a port (UTF-8, followed by CR LF unless sent raw to the
  // spooler); nothing for a blank text. Throws with the port messages.
  virtual void enviaDados(const QString& dados, const QString& porta) = 0;
};

// The printer layer in use (never null: until one is installed, a layer
// that refuses every port with the opening message).
Impressora& impressora();
// nullptr: back to the refusing one. Waits for the jobs already queued.
void setImpressora(Impressora* impressora);

}  // namespace kavro::etiquetas
