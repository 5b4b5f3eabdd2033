#pragma once
// What the weighing session asks of the station's scale and reader ports.
// The session (a screen) drives the ports through this interface only, so
// the devices layer never needs to know the screen: the port objects
// implement it, and what they receive goes back through the callbacks the
// session or its window install.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>

#include "devices/Rotinas.h"

namespace kavro {

// The scale and reader ports of the station as the session drives them.
// The devices layer implements it with serial ports and TCP clients; the
// packets it receives come back through the session's chegada* methods.
class PortasSessao {
 public:
  virtual ~PortasSessao() = default;
  // One port object per distinct scale port of the station (done once);
  // warns when the station has no scale items.
  virtual void criaListaDeBalancas(double codigoEmpresa, const QString& estacao) = 0;
  // The selected item's port becomes the scale port and is opened: serial
  // items use the list entry at `indice` with the framer set to the
  // parameters' start and stop characters; TCP items open their client
  // when it is not active. `idItem` is the selected row's item id.
  virtual void conectaBalanca(TParametrizacaoPeriferico& parametros, int indice, const QVariant& idItem) = 0;
  // The scale packet framer: detach from any port / start and stop strings.
  virtual void desanexaFramer() = 0;
  virtual void defineDelimitadoresFramer(int caracterInicio, int caracterFim) = 0;
  // Closes the scale port (serial or TCP) in use.
  virtual void fechaBalanca() = 0;
  // The serial barcode reader.
  virtual bool abreLeitor(const TParametrizacaoPeriferico& parametros) = 0;
  virtual void fechaLeitor() = 0;
  virtual bool leitorConectado() const = 0;
  virtual void descartaNulosLeitor(bool descarta) = 0;
  virtual void limpaBufferLeitor() = 0;
  // "&Leitor": the reader port set-up dialog, then the port reopened.
  virtual void configuraLeitor(const TParametrizacaoPeriferico& parametros) = 0;
  // A request-reply scale is asked for a reading.
  virtual void enviaComandoBalanca(const QByteArray& comando) = 0;
  // Every port closed and released (the screen is going away).
  virtual void liberaTudo() = 0;
  // The scale in use went away (false: its device is gone, its connection
  // closed) or is back and reading again (true); the ports keep trying to
  // reopen it meanwhile. The session installs it.
  std::function<void(bool conectada)> aoConexaoBalanca;
};

}  // namespace kavro
