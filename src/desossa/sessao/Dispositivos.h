#pragma once
// The device feed of a weighing station: the scale item chosen and its port
// opened, the reader's port, the scale's readings handed to the reading
// state (and dropped while a dialog is up), a request-reply scale asked and
// answered, the scale that goes away and comes back, and what the reading
// state asks of the screen (it is the reading's ReceptorPeso).
//
// It sees the screen only through TelaDispositivos, which the session
// answers, and the ports only through PortasSessao.
#include <QString>
#include <QTimer>
#include <QVariant>
#include <optional>
#include <utility>

#include "devices/LeituraBalanca.h"

namespace kavro {

struct Controle;
class TDatabase;
class PortasSessao;
struct TParametrizacaoPeriferico;

// What the device feed reads and drives of the screen.
class TelaDispositivos {
 public:
  virtual Controle& c(const QString& nome) = 0;
  virtual double empresa() const = 0;
  // The screen's tares and options go into the reading state before every
  // reading.
  virtual void sincronizaEstado() = 0;
  // A dialog is up over the screen: a reading then belongs to no weighing.
  virtual bool dialogoAberto() const = 0;
  // A code the reader sent, for the label reading.
  virtual void codigoLido(const QString& codigo) = 0;
  // The automatic weighing confirms the unit on the scale; true when it was
  // recorded.
  virtual bool confirmaAutomatica() = 0;
  // The answer to a read request confirms the weighing.
  virtual void confirmaResposta() = 0;
  // The reading ticks or unticks the typing mode (F12).
  virtual void marcaF12Manual(bool marcado) = 0;
  virtual void tocaSom(int tipo) = 0;
  virtual void mostraMensagemBarra(const QString& texto) = 0;
  // The weight of the grid's current row (the reading compares with it).
  virtual double pesoLinhaAtualGrade() = 0;
  // The employee may use the automatic weighing.
  virtual bool permitePesagemAutomatica() = 0;
  // The port index of a scale item of this station (0 when unknown).
  virtual int indiceBalanca(const QVariant& item) = 0;
  virtual void exibeSeletorBalanca() = 0;
  // The window renders now (a weight shown) / after a command.
  virtual void mudou() = 0;
  virtual void avisa() = 0;

 protected:
  ~TelaDispositivos() = default;
};

class Dispositivos final : public devices::ReceptorPeso {
 public:
  // `leitura` is the session's reading state, whose receptor this unit is;
  // `periferico` the scale item's parameters the session keeps (read by the
  // label reading and the confirmation too).
  Dispositivos(TelaDispositivos& tela, TDatabase& db, PortasSessao* portas, devices::LeituraBalanca& leitura,
               TParametrizacaoPeriferico& periferico);

  // ---- the scale item and the ports
  void escolheBalanca(const QVariant& idItem);
  void cmbBalancaClick();
  void ConectaBalanca();
  void AbrirLeitorSerial();
  void DescartaNulosLeitor();
  void LimpaBufferLeitor();

  // ---- what the ports deliver
  void chegadaBalanca(const QString& mensagem, devices::LeituraBalanca::Origem origem);
  void chegadaLeitor(const QString& codigo);
  void conexaoBalanca(bool conectada);

  // A read request went to a request-reply scale (true) or the operator
  // closed the weighing (false): only the answer to an awaited request may
  // be recorded.
  void aguardaResposta(bool aguarda) { aguardandoResposta_ = aguarda; }
  // The screen closes: no reading waits its turn any more.
  void cancelaLeituras();

  // ---- ReceptorPeso
  void mostraPeso(const devices::PesoLido& peso) override;
  void habilitaConfirma(bool habilitado) override;
  void ofertaPeso(double pesoGravar) override;
  void confirmaAutomatico() override;
  void marcaF12Manual(bool marcado) override;
  void confirmaRespostaBalanca() override;
  void erroLeitura(const QString& mensagem) override;
  double pesoLinhaAtualGrade() override;

 private:
  void programaLeitura(std::optional<int> espera);
  bool leituraDuranteDialogo();
  bool leitorSerial() const;

  TelaDispositivos& tela_;
  TDatabase& db_;
  PortasSessao* portas_;
  devices::LeituraBalanca& leitura_;
  TParametrizacaoPeriferico& periferico_;
  QTimer esperaLeitura_;
  // The unit on the scale was refused by an automatic confirmation: it is
  // not confirmed again, reading after reading, until it leaves the scale.
  bool unidadeRecusada_ = false;
  // A read request went to a request-reply scale and its answer has not
  // come yet: only the weight of that answer may be recorded.
  bool aguardandoResposta_ = false;
  // The message bar (visible, text) before the scale went away, given back
  // a while after it is back.
  std::optional<std::pair<bool, QString>> barraAntesDaQueda_;
  int avisosConexao_ = 0;
  QTimer devolveBarra_;
};

// The scale item's parameters as the message routines take them.
devices::ParametrosBalanca paraLeitura(const TParametrizacaoPeriferico& p);

}  // namespace kavro
