#pragma once
// The reading summary of a hook of several carcass quarters ("Etiquetas
// Lidas", the screen TF_PesagemDesossaLeituraEtiqueta): every quarter's
// traceability label is read before the hook is weighed, and the quarters'
// weighings are recorded one per label read here. This is the dialog's
// state and rules; the window (desossa/ui/U_PesagemDesossaLeituraEtiqueta)
// renders it and forwards the operator's input.
//
// How the weighing session uses it: it owns one summary at a time, made
// on the first label of a multi-piece hook (`new ResumoLeituraEtiquetas`,
// LerCodigoBarraAcumulado and estadoLeitor installed, the window made for
// it, `mostra()`); each label read asks `contem(codigo)`, sets
// `qtd_registros`, compares `lidas()` with it, `acrescenta()`s the label's
// row; the confirmation records one weighing per row of `linhas()`. The
// session frees it after the weighing, or at the next read when it ended
// cancelled (`resultado()`); its window goes with it. Free it with
// deleteLater(): a typed label is read from inside one of its handlers.
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

#include "desossa/leitura/RecusaLeitura.h"

namespace kavro {

// One label read for the hook (a row of the list qEtq): the carcass and
// the piece it names and what its weighing records.
struct EtiquetaLidaGancheira {
  int idEtiqueta = 0;            // ID_ETIQUETA: order of reading, from 1
  double idRegistroAbate = 0;    // ID_REGISTRO_ABATE
  QVariant idEspecie;            // ID_ESPECIE, ID_TIPIFICACAO, ID_QUALIDADE: the register's
  QVariant idTipificacao;        // (null when it has none)
  QVariant idQualidade;
  QString codbarEtiqueta;        // CODBAR_ETIQUETA: the label, its side as the digit
  int banda = 0;                 // BANDA: 1 or 2
  int tipoPeca = 0;              // TIPO_PECA: 1 to 3
  double idCarcacaPesagem = 0;   // ID_CARCACA_PESAGEM
  double idEnderecoAlmoxarifado = 0;  // ID_ENDERECO_ALMOXARIFADO
  double sequencialProduto = 0;  // SEQUENCIAL_PRODUTO, ID_ORDEM_PRODUCAO: the order selected
  double idOrdemProducao = 0;

  bool operator==(const EtiquetaLidaGancheira&) const = default;
};

// The summary's texts.
QString textoLeituraIncompleta(int lidas, int esperadas);
QString textoFechamentoRecusado();

class ResumoLeituraEtiquetas : public QObject {
  Q_OBJECT
 public:
  // How the dialog ended: still open, confirmed, cancelled.
  enum class Resultado { Nenhum, OK, Cancelado };
  Q_ENUM(Resultado)

  // What the weighing screen says about its reader when the summary shows
  // and after a typed label was taken.
  struct EstadoLeitor {
    bool digitando = false;  // typing mode (F12 of the weighing screen) on
    leitura::ModoEntrada modo = leitura::ModoEntrada::Balanca;
    bool leitorTeclado = false;  // a keyboard-wedge reader (type "L"), which types into the focused edit
  };

  explicit ResumoLeituraEtiquetas(QObject* parent = nullptr);

  // ---- the hook's labels
  // Pieces the hook holds (the weighing screen's piece count); 0 at first.
  int qtd_registros = 0;
  const std::vector<EtiquetaLidaGancheira>& linhas() const { return linhas_; }
  int lidas() const { return static_cast<int>(linhas_.size()); }
  int restantes() const { return qtd_registros - lidas(); }
  bool completa() const { return lidas() >= qtd_registros; }
  // The label (normalised, its side as the digit) is on the list.
  bool contem(const QString& codigo) const;
  // The label's row goes to the end of the list, numbered after the last
  // (its idEtiqueta is set here); the counters are refreshed.
  const EtiquetaLidaGancheira& acrescenta(EtiquetaLidaGancheira linha);
  // The counters as shown (format "000"), refreshed from qtd_registros and
  // the list; the window repaints.
  void AtualizaResumoEtiquetas();
  QString lblGancheira, lblLidas, lblRestantes;

  // ---- shown or not (the window follows)
  bool visivel() const { return visivel_; }
  // Shown without blocking; when it was hidden, FormShow runs.
  void mostra();
  void esconde();

  // ---- the manual entry: "F12 - Manual " and "Etiqueta Manual"
  struct CaixaManual {
    bool marcado = false;
    bool habilitado = true;
  } cbCodBarManual;
  struct EntradaManual {
    bool habilitado = false;
    QString texto;
  } edtCodBarManual;
  // The control that must take the focus; the window gives it whenever
  // pedidoFoco changes.
  QString foco;
  int pedidoFoco = 0;

  // A keyboard-wedge reader in typing mode can only type here: the manual
  // box is ticked and cannot be unticked. Otherwise the box is free.
  void FormShow();
  // F12: the manual box toggles (not while it is held ticked).
  void FormKeyDownF12();
  // The operator ticks or unticks the box: ticked, the edit is enabled and
  // takes the focus; unticked, it is disabled and cleared.
  void cbCodBarManualClick(bool marcado);
  void edtCodBarManualChange(const QString& texto);
  // Leaving the edit with a label typed: the weighing screen reads it. A
  // label taken (the list grew) clears the edit and, for a keyboard-wedge
  // reader, gives it the focus back for the next label; a refused one
  // stays there to be corrected.
  void edtCodBarManualExit();

  // ---- ending
  // "&OK": with fewer labels than pieces the operator is told and the
  // summary stays; otherwise it ends confirmed.
  void SpeedButton2Click();
  // "&Cancela": it ends cancelled.
  void SpeedButton1Click();
  // Any other way of closing (the close box, Esc): refused, and said so,
  // until it ended through OK or Cancel. true: it may close.
  bool FormCloseQuery();
  Resultado resultado() const { return resultado_; }

  // ---- installed by the weighing session
  // The weighing screen's reading of a code typed here (the whole label
  // reading, which appends the label's row when it takes it).
  std::function<void(const QString&)> LerCodigoBarraAcumulado;
  std::function<EstadoLeitor()> estadoLeitor;

 signals:
  // The window renders again.
  void mudou();
  // The summary ended (OK or Cancel) and hid itself.
  void fechou(ResumoLeituraEtiquetas::Resultado resultado);

 private:
  EstadoLeitor estado() const;
  void marcaManual(bool marcado);
  void pedeFoco(const QString& nome);
  void encerra(Resultado r);

  std::vector<EtiquetaLidaGancheira> linhas_;
  Resultado resultado_ = Resultado::Nenhum;
  bool visivel_ = false;
  bool lendo_ = false;  // a typed label is being read
};

}  // namespace kavro
