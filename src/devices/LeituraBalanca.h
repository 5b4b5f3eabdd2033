#pragma once
// From a scale message to what the weighing screen shows and does: the
// gross and net weights with the net's colour, the F5 state, the offer of
// a stable weight and the automatic confirmation. Two routines, chosen by
// the selected scale item: the generic one (routine "G") parses with
// TBalanca, the fixed one knows the TOLEDO, LIDER and DIGITRON layouts.
//
// Waits. The generic routine waits the item's sleep before it parses each
// message (some scales send a message before the reading has settled).
// This class never blocks: chegada() and executaPendente() return the
// milliseconds the caller waits before calling executaPendente(), or
// nothing when no message is waiting. Messages are handled strictly in the
// order they arrived, each after its own wait counted from the end of the
// previous one, as a blocking wait on the screen's thread would; a message
// that arrives while another is waiting or being handled (a confirmation
// can open a dialog that lets the port deliver) joins the queue and
// returns nothing: the running timer or handler takes care of it.
//
// Damaged frames. Only a whole frame of the layout is read: the generic
// routine takes what TBalanca::processarString took, the fixed routine
// checks each model's frame (length, weight field, TOLEDO's checksum). A
// frame that is not whole reaches nothing below: no display, no offer, no
// arming, no count towards stability.
//
// Observable order for one message:
//   generic: [wait] parse; mostraPeso; then ofertaPeso, habilitaConfirma,
//            confirmaAutomatico or marcaF12Manual when a weight is offered,
//            otherwise habilitaConfirma; then confirmaRespostaBalanca for a
//            request-reply scale's serial answer.
//   fixed:   mostraPeso when the weight text is a number; then
//            habilitaConfirma and the offer as above; then
//            confirmaRespostaBalanca for a request-reply scale.
#include <QString>
#include <deque>
#include <optional>

#include "devices/U_RotinaBalanca.h"

namespace kavro::devices {

enum class CorPeso { Verde, Amarelo, Vermelho };

struct PesoLido {
  double bruto = 0;
  double liquido = 0;
  bool estavel = false;
  CorPeso cor = CorPeso::Vermelho;
};

// The weighing screen as the reading routines see it.
class ReceptorPeso {
 public:
  virtual ~ReceptorPeso() = default;
  // Gross and net displays ("###0.000", formataPesoBalanca) and the net's
  // colour; the screen repaints.
  virtual void mostraPeso(const PesoLido& peso) = 0;
  // F5 - Confirma enabled or disabled.
  virtual void habilitaConfirma(bool habilitado) = 0;
  // A stable weight is offered: the weight field takes it.
  virtual void ofertaPeso(double pesoGravar) = 0;
  // "&Pesagem Automática" is checked: run the confirmation now, as F5 does.
  // It is expected to disarm the screen (estado().Nova_Pesagem = false).
  virtual void confirmaAutomatico() = 0;
  // Check or uncheck "F12 - Manual " and run its click routine.
  virtual void marcaF12Manual(bool marcado) = 0;
  // A request-reply scale answered: run the confirmation with the scale as
  // the sender.
  virtual void confirmaRespostaBalanca() = 0;
  // Error box of the generic routine, with its whole text.
  virtual void erroLeitura(const QString& mensagem) = 0;
  // Net weight of the grid's current row (the last weighing), for the
  // check that a weight read after a label is not the one just recorded.
  virtual double pesoLinhaAtualGrade() = 0;
};

// The screen state the routines read and change. The weighing screen keeps
// these here and changes the ones it owns (Pesando, arming after a mode
// change or a confirmation, tares, options) before the next message.
struct EstadoPesagem {
  bool Pesando = false;       // weighing open: messages are taken
  bool Nova_Pesagem = false;  // armed: the item on the scale was not yet offered
  double Peso_Gravar = 0;     // net weight a confirmation records
  QString Linha;              // raw message while the fixed routine runs
  // the fixed routine's two stable readings in a row and their counter
  double nPeso1 = -1, nPeso2 = -2, nPeso3 = -3;  // no reading can match them
  int contador = 0;
  double PesoMinimoBalanca = 0;
  bool v_validar_nova_pesagem = false;  // set after a label read
  bool leitor_usb = false;              // keyboard-wedge reader pending

  // Tares (kg). The tare display shows "-" + its total; the stable net of
  // the generic routine subtracts that display, the other nets the sum of
  // the four tares.
  double valorTaraDisplay = 0;
  double taraCarretilha = 0;
  double taraGancheira = 0;
  double taraRecipiente = 0;
  double taraBalancim = 0;

  // Options of the screen.
  int modo = 0;  // 0 scale, 1 manual, 2 reader, 3 reader and scale
  int versaoControleEstoque = 1;
  bool barraMensagemVisivel = false;
  QString vFormaMovimentacao;
  bool pesagemAutomatica = false;  // "&Pesagem Automática" checked
  bool pesagemManual = false;      // "Pesagem Manual" checked
  bool f12Manual = false;          // "F12 - Manual " checked
  QString tipoLeitor;              // "S" serial, "L" keyboard wedge
};

// "###0.000" with "." as decimal separator.
QString formataPesoBalanca(double peso);

// The text between the last start/end character pair of a message.
QString extraiEntreDelimitadores(const QString& texto, QChar inicio, QChar fim);

// The checksum a TOLEDO scale may send after its CR, checked against the
// frame from STX to CR.
bool checksumToledo(const QString& quadro, QChar checksum);

class LeituraBalanca {
 public:
  enum class Origem { Serial, Tcp };

  explicit LeituraBalanca(ReceptorPeso& receptor) : receptor_(receptor) {}

  // The scale item chosen in the selector: its routine, wait and protocol;
  // the generic parser is configured from it when its routine is "G".
  void selecionaBalanca(const ParametrosBalanca& item);
  // The station's default scale row of the production entry list and the
  // list's decimal count (2 when the station has no row or no value): the
  // fixed routine reads these, whatever item is selected.
  void defineEstacaoPadrao(const ParametrosBalanca& linhaLista, int numeroDecimaisLista);

  // A message arrived. A serial packet is dropped unless the weighing is
  // open; a TCP text is always taken. Returns the wait before
  // executaPendente() must be called, or nothing.
  std::optional<int> chegada(const QString& mensagem, Origem origem);
  // The wait announced has passed: handle the waiting message and every
  // following one that needs no wait.
  std::optional<int> executaPendente();
  bool temPendente() const { return !fila_.empty(); }
  // Messages not yet handled are forgotten (scale switched or screen
  // closing).
  void descartaPendentes() { fila_.clear(); }

  // The two routines, without any wait.
  void LeituraGenerica(const QString& mensagem);
  void LeituraFixa(const QString& mensagem);

  EstadoPesagem& estado() { return estado_; }
  const EstadoPesagem& estado() const { return estado_; }
  TBalanca& balanca() { return balanca_; }
  const ParametrosBalanca& item() const { return item_; }

 private:
  struct Entrada {
    QString mensagem;
    Origem origem;
    bool generica;
    int esperaMs;
  };
  std::optional<int> drena(bool cabecaEsperou);
  void trata(const Entrada& entrada);
  void ofereceOuNao(bool ofertado);
  void oferta();
  bool confirmaSoManual() const;
  double somaTaras() const;
  void reiniciaComparacao();

  ReceptorPeso& receptor_;
  TBalanca balanca_;
  ParametrosBalanca item_;
  ParametrosBalanca estacao_;
  int numeroDecimaisLista_ = 2;
  // The shape of the fixed routine's frames: LIDER and DIGITRON by length
  // and weight field, TOLEDO (whose length is fixed) by its checksum.
  FormaQuadros formaFixa_;
  EstadoPesagem estado_;
  std::deque<Entrada> fila_;
  bool tratando_ = false;
};

}  // namespace kavro::devices
