#pragma once
// The label reversal dialog "Informe o Número da Etiqueta....": the
// operator reads (serial reader) or types the label of a weighing of the
// order, sees what it was weighed as and confirms. A box or traceability
// label hands the filled record back to the weighing screen, which
// reverses it when the dialog closes; a hook-rail label reverses every box
// of the rail at once, through the screen, before the dialog closes.
//
// The dialog's own reader port is driven through PortasSessao (the
// reader's part): the screen closes its own reader while the dialog is up.
// Controls are kept by name as the weighing screen keeps its own; the
// window renders them and forwards the operator's input.
#include <QCoreApplication>
#include <QString>
#include <functional>
#include <map>

#include "desossa/sessao/Controle.h"
#include "desossa/sessao/EstornoEtiquetas.h"
#include "devices/Rotinas.h"

namespace kavro {

class TDatabase;
class PortasSessao;

class PesagemDesossaDetalheEstorno {
 public:
  // What the dialog needs of the weighing screen.
  struct Contexto {
    double codigoEmpresa = 0;
    double idOrdemProducao = 0;
    QString estacao;   // the station whose reader parameters apply
    QString usuario;   // the database user shown in the details
    // Reverses every box of the hook rail in one transaction; false when
    // nothing was reversed (the screen told the operator why).
    std::function<bool(double idGancheira)> estornaGancheira;
  };
  PesagemDesossaDetalheEstorno(TDatabase& db, TEtiqueta& etiqueta, Contexto contexto, PortasSessao* leitor);
  ~PesagemDesossaDetalheEstorno();
  PesagemDesossaDetalheEstorno(const PesagemDesossaDetalheEstorno&) = delete;
  PesagemDesossaDetalheEstorno& operator=(const PesagemDesossaDetalheEstorno&) = delete;

  static QString titulo() {
    return QCoreApplication::translate("kavro::PesagemDesossaDetalheEstorno", "Informe o Número da Etiqueta....");
  }

  // ---- what the window renders
  Controle& c(const QString& nome);
  const Controle& c(const QString& nome) const;
  const std::map<QString, Controle>& controles() const { return controles_; }
  QString foco;
  int pedidoFoco = 0;
  std::function<void()> mudou;
  // The dialog closes itself: true with OK, false cancelled.
  std::function<void(bool ok)> fechar;
  enum class Resultado { Aberto, Ok, Cancelado };
  Resultado resultado() const { return resultado_; }

  // ---- state
  QString DadosEntrada;          // the last code taken
  double etiqueta_gancheira = 0; // the hook rail of a rail label being reversed
  TParametrizacaoPeriferico parametroPeriferico;
  bool leitorSerial() const;
  const TEtiqueta& etiqueta() const { return etiqueta_; }

  // ---- handlers
  void FormShow();
  void ComDataPacket1Packet(const QString& codigo);  // a reader packet
  void digita(const QString& texto);                 // edtEtiqueta's text
  void edtEtiquetaExit();
  void chkLeitorClick();
  void chkManualClick();
  void entrou(const QString& nome);
  void saiu(const QString& nome);
  void SpeedButton2Click();  // <F5> OK
  void SpeedButton1Click();  // <F4> Cancel
  void SpeedButton3Click();  // <F8> the reader port set-up
  // F5, F4, F8 and Esc; true when the dialog acted on the key.
  bool teclaPressionada(int key);
  void FormClose();

 private:
  void processa(const QString& codigo);
  void processaGancheira();
  void processaEtiqueta(const QString& tipo, const QString& codigo);
  void recusa(const QString& texto);
  void limpaDetalhes();
  void modoEntrada(bool leitor);
  void fechaPorta();
  bool temLayout(int tamanho);
  void focaEm(const QString& nome);
  void avisa();

  TDatabase& db_;
  TEtiqueta& etiqueta_;
  Contexto contexto_;
  PortasSessao* leitor_;
  std::map<QString, Controle> controles_;
  Resultado resultado_ = Resultado::Aberto;
  bool portaAberta_ = false;
  bool processando_ = false;
};

}  // namespace kavro
