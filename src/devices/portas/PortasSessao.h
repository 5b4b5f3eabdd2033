#pragma once
// The weighing session's ports on a real station: one port object per
// distinct scale port of the station (a serial port or a TCP client), the
// scale packet framer, and the serial barcode reader with its framer.
// Everything runs on the thread that owns the object and nothing waits in
// place: port detection and the TCP check finish on timers.
//
// A scale that goes away while in use (its serial device gone, the TCP
// connection closed by the scale or the network) is told through
// aoConexaoBalanca(false) and tried again on a timer, every
// intervaloReconexaoMs, without warnings: the serial device is opened when
// it exists again, the TCP scale is connected to again. When it answers,
// aoConexaoBalanca(true) and its packets flow as before. Closing the scale
// (fechaBalanca) stops the attempts; selecting a scale again resumes them
// while it has not come back.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "database/U_Datamodule_Library.h"
#include "devices/InterfacePortasSessao.h"
#include "devices/LeituraBalanca.h"
#include "devices/Rotinas.h"
#include "devices/portas/Portas.h"

namespace kavro {

class PortasSessaoEstacao : public QObject, public PortasSessao {
  Q_OBJECT
 public:
  explicit PortasSessaoEstacao(TDatabase& db, QObject* parent = nullptr);
  ~PortasSessaoEstacao() override;

  // A framed serial packet (Serial) or any text of the TCP scale (Tcp).
  std::function<void(const QString&, devices::LeituraBalanca::Origem)> aoMensagemBalanca;
  // A framed packet of the serial reader.
  std::function<void(const QString&)> aoCodigoLeitor;
  // The serial component's set-up dialog on the reader port ("&Leitor");
  // true when the operator accepted it. Without one the port keeps its
  // settings.
  std::function<bool(TComPort&)> dialogoConfiguracao;

  // ---- PortasSessao
  // liberaTudo deletes the port objects at once: it is for the screen's
  // destruction, never to be called from inside aoMensagemBalanca or
  // aoCodigoLeitor.
  void criaListaDeBalancas(double codigoEmpresa, const QString& estacao) override;
  void conectaBalanca(TParametrizacaoPeriferico& parametros, int indice, const QVariant& idItem) override;
  void desanexaFramer() override;
  void defineDelimitadoresFramer(int caracterInicio, int caracterFim) override;
  void fechaBalanca() override;
  bool abreLeitor(const TParametrizacaoPeriferico& parametros) override;
  void fechaLeitor() override;
  bool leitorConectado() const override;
  void descartaNulosLeitor(bool descarta) override;
  void limpaBufferLeitor() override;
  void configuraLeitor(const TParametrizacaoPeriferico& parametros) override;
  void enviaComandoBalanca(const QByteArray& comando) override;
  void liberaTudo() override;

  // ---- what the session and the tests may look at
  struct EntradaBalanca {
    int INDICE = 0;
    QString PORTA;  // the port key: serial port name, or "IP:port"
    QVariant ID_PARAMETRO_BALANCA_ITEM;  // the port's smallest item id
    QString comunicacao;                 // "S" or "I"
    QObject* porta = nullptr;            // TComPort or TClientSocket, owned here
    QList<QVariant> itens;               // every item id on this port
  };
  const std::vector<EntradaBalanca>& FListaDeBalanca() const { return lista_; }
  bool listaCriada() const { return listaCriada_; }
  // The list entry at that index (nullptr when there is none).
  QObject* PortaDaLista(int indice) const;
  // The scale port in use: a list entry once an item was selected.
  TComPort* ComPortBalanca() const { return portaBalanca_; }
  TClientSocket* ssClientBalanca() const { return cliente_; }
  TComDataPacket& ComDataPacketBalanca() { return pacoteBalanca_; }
  TComPort& ComPortLeitor() { return leitor_; }
  TComDataPacket& DataPacketLeitor() { return pacoteLeitor_; }
  // A port search is still running on that port (nullptr: the scale port).
  bool detectandoPorta(const TComPort* porta = nullptr) const;

  // The statement of the station's distinct scale ports.
  static QStringList sqlListaDeBalancas();

  // The scale in use went away and has not come back yet.
  bool balancaPerdida() const { return perdida_; }
  bool tentandoReconectar() const { return reconexao_.isActive(); }
  int intervaloReconexaoMs = 1000;

 private:
  void conectaSerial(TComPort* porta, const TParametrizacaoPeriferico& parametros);
  void conectaTcp(TClientSocket* cliente, const TParametrizacaoPeriferico& parametros);
  void fimDeteccao(TComPort* porta);
  const EntradaBalanca* entradaDoItem(const QVariant& idItem, int indice) const;
  void ligaCliente(TClientSocket* cliente);
  void ligaPorta(TComPort* porta);
  void perdeu();
  void voltou();
  void tentaReabrir();
  void avisaConexao(bool conectada);
  void retomaReconexao();

  TDatabase& db_;
  std::vector<EntradaBalanca> lista_;
  bool listaCriada_ = false;
  // The screen's own ports, used until an item is selected.
  TComPort portaPadrao_;
  TClientSocket clientePadrao_;
  QPointer<TComPort> portaBalanca_;
  QPointer<TClientSocket> cliente_;
  bool balancaTcp_ = false;  // the scale in use is the TCP client
  TComDataPacket pacoteBalanca_;
  TComPort leitor_;
  TComDataPacket pacoteLeitor_;
  // Ports a search is running on, those closed meanwhile (closed again when
  // it ends), and the selection that arrived while it ran (applied when it
  // ends).
  std::set<const TComPort*> emDeteccao_;
  std::set<const TComPort*> fecharAoFim_;
  struct Pedido {
    TComPort* porta = nullptr;
    TParametrizacaoPeriferico parametros;
  };
  std::optional<Pedido> pendente_;
  bool perdida_ = false;
  QTimer reconexao_;
  int tentativasConectando_ = 0;  // attempts a TCP connection has been pending
};

}  // namespace kavro
