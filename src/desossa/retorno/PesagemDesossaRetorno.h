#pragma once
// "Pesagem Retorno de Matéria-Prima": what comes back of a box that was
// fed into deboning is weighed again. Each return makes a new box (entry
// lot) linked to the box read, prints its label in the background, and can
// be reprinted (second copy, with a login, the right and a reason) or
// reversed. This holds the screen's state and rules; its window renders
// them and forwards keys, scale and reader packets.
#include <QCoreApplication>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "database/U_Datamodule_Library.h"
#include "devices/Rotinas.h"
#include "devices/U_RotinaBalanca.h"
#include "labels/GeraEtiquetaProducao.h"

namespace kavro {

class PesagemDesossaLista;

// What the weighing session hands the return screen.
struct EntradaRetorno {
  double tara = 0;
  TParametrizacaoPeriferico periferico;
  devices::ParametrosBalanca balanca;  // the session's scale item
  QString portaImpressora;             // the session's printer choice
};

class PesagemDesossaRetorno {
 public:
  PesagemDesossaRetorno(TDatabase& db, PesagemDesossaLista& lista, EntradaRetorno entrada);
  ~PesagemDesossaRetorno();

  // ---- state
  bool Pesando = false;
  bool Nova_Pesagem = false;
  bool erro = false;
  bool erro_codigo_barras = false;
  bool Estorno = false;
  QString CodBarra;
  bool pesagemAberta = false;       // F1
  bool confirmaHabilitado = false;  // "<F5> - &Confirma" and its lamp
  bool aguardandoPesagem = false;   // "Aguardando Pesagem..." (request-reply scales)
  bool manual = false;              // "<F6>Etiqueta:"
  bool automatica = false;          // "Pesagem Automática"
  bool automaticaHabilitada = false;
  bool taraHabilitada = false;
  double tara = 0;
  int pecas = 1;
  double pesoBruto = 0, pesoLiquido = 0;
  QString edtEtiqueta, edtProduto, descricaoProduto;
  QString mensagem;  // the message line
  QString captionF1() const {
    return pesagemAberta ? QCoreApplication::translate("kavro::PesagemDesossaRetorno", "F1-E&ncerrar Pesagem")
                         : QCoreApplication::translate("kavro::PesagemDesossaRetorno", "F1-&Abrir Pesagem");
  }
  QString nomeTerminal;

  TQuery Q_DadosEtiqueta;
  TQuery Q_PesagemRetorno;
  // the grid's current row (Q_PesagemRetorno); -1: none
  int linhaGrade = -1;
  // the label request, reused from one request to the next
  etiquetas::TEtiqueta etiqueta;
  quint64 ultimaEtiqueta = 0;  // id of the last label thread started

  // ---- what the window installs
  std::function<void()> mudou;
  // The login of the second copy: the user, when one connected; nothing
  // when cancelled or refused. Unset: the release login of the dialog seam.
  std::function<std::optional<QString>()> login;
  // The second-copy dialog for a box: the reason, nothing when cancelled.
  std::function<std::optional<double>(double idLoteEntrada)> mostraSegundaVia;
  // The reversal dialog.
  std::function<void()> mostraEstorno;
  // The serial reader opened (true) or closed; a request-reply scale asked.
  std::function<void(bool)> leitorSerial;
  std::function<void(const QByteArray&)> enviaComandoBalanca;

  // ---- commands
  void FormShow();
  void abreFechaPesagem();           // F1
  void saiProduto();                 // leaving the product field
  void alternaManual();              // F6
  void leituraLeitor(const QString& pacote);  // a reader packet
  void saiEtiqueta();                // leaving the label field
  void chegadaBalanca(const QString& mensagem);
  void confirma(bool peloUsuario = true);  // F5 or automatic
  void segundaVia();                 // F10
  void estorno();                    // Ctrl+F2
  void ReiniciaPesagem();
  void atualizaGrade();

  // The typed label as the plant's labels are read: shorter than 16
  // characters and not a "PA", with manual entry, it is padded to 16 unless
  // the bar-code parameters know a code of that length with that many
  // digits.
  static QString normaliza(const QString& texto, bool manual, const std::optional<int>& digitosParametro);
  std::optional<int> digitosNumeroCaixa(int tamanho);

  bool prix() const { return entrada_.balanca.protocoloBalancaPrix == 1; }
  TDatabase& db() { return db_; }
  PesagemDesossaLista& lista() { return lista_; }
  const EntradaRetorno& entrada() const { return entrada_; }

 private:
  bool ValidaEtiquetaLida();
  void aplicaManual();
  void LeituraGenerica(const QString& msg);
  void gravaRetorno();
  void imprime(const etiquetas::TEtiqueta& e);
  QVariant ordemDaLista() const;
  void notifica();

  TDatabase& db_;
  PesagemDesossaLista& lista_;
  EntradaRetorno entrada_;
  devices::TBalanca balanca_;
};

// The reversal dialog "Estorno Pesagem" of a return.
class PesagemDesossaRetornoEstorno {
 public:
  explicit PesagemDesossaRetornoEstorno(PesagemDesossaRetorno& retorno);
  ~PesagemDesossaRetornoEstorno();

  bool leitor = false;           // "Forma de Entrada": "Leitor" / "Manual"
  bool leitorOferecido = true;   // not with a keyboard-wedge reader
  bool ultimaPesagem = true;     // "<F2> Última Pesagem" / "<F3> Etiqueta"
  bool campoEditavel = false;
  bool okHabilitado = false;
  QString edtEtiqueta;
  QString produto, dataProducao, dataValidade, pecas, peso;

  void formaEntrada(bool leitor);
  void F2();
  void F3();
  void leituraLeitor(const QString& pacote);
  void saiEtiqueta();
  // OK or F5: true when the return was reversed.
  bool ok();

 private:
  void limpaDetalhes();
  void confere(bool digitada);
  bool localiza(db::Result& r);
  PesagemDesossaRetorno& retorno_;
};

}  // namespace kavro
