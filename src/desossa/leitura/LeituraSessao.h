#pragma once
// The label read at the weighing session: every source of a code (the
// serial reader's packets, the typed label edit, Ctrl+Shift+E, the reading
// summary) ends in DataPacketLeitorPacket, which checks the code, routes it
// by its kind and, for a box label, validates it against the stock and the
// order and fills the weighing inputs. In "Leitor" an accepted box is
// confirmed at once; in "Leitor e Balança" the weighing opens and waits for
// the scale.
//
// The rules are the decisions of ValidacaoCaixa.h and ClassificacaoEtiqueta.h;
// this unit reads the facts, asks them, shows their refusals and drives the
// session (product exit validation, F1, the confirmation). It writes nothing
// but what the confirmation records, and the dismantling of a pallet whose
// box was accepted.
#include <QDate>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>

#include "desossa/leitura/ClassificacaoEtiqueta.h"
#include "desossa/leitura/ValidacaoCaixa.h"

namespace kavro {

class TDatabase;
class PesagemDesossaDetalhe;
class PesagemDesossaLista;

class LeituraEtiquetaSessao {
 public:
  LeituraEtiquetaSessao(TDatabase& db, PesagemDesossaDetalhe& sessao, PesagemDesossaLista& lista);

  // A code from any source. A code that arrives while another read is
  // still running (its messages are modal and let the window's events
  // through) waits for that read to end and is read after it, once: a
  // repeat of the code being read or of a code already waiting is dropped.
  void DataPacketLeitorPacket(const QString& codigo);
  // The reading summary's typed codes.
  void LerCodigoBarraAcumulado(const QString& codigo) { DataPacketLeitorPacket(codigo); }
  // Leaving the label edit after typing.
  void Edit6Exit();

  // Paths other features build. Unset: the code is refused and says why.
  std::function<void(const leitura::EtiquetaClassificada&)> leituraPallet;
  std::function<bool(const leitura::EtiquetaClassificada&)> leituraPalletAgrupado;

  // ---- the auxiliary checks (also used by the pallet and traceability paths)
  bool ValidaLoteAbateEtiqueta(double sequencialProduto, double idRegistroAbate);
  bool ValidaProcedenciaEtiqueta();  // true: refused
  void LocalizaMateriaPrimaOP();
  bool LocalizaOPTendalAtiva();
  bool OPExigeSobra();
  bool ProdutoMateriaPrimaOPAtiva();
  bool ExigeDataAbateDestino();
  QDate DataAbateRegistro(double idRegistroAbate);
  void DesmontaPallet(double idPallet);
  void ValidaEtiquetaCaixa();
  // The box validation of a box a pallet weighing records itself: only the
  // checks of the box's own label (length, open return, cold loss,
  // inspection number, not found, already weighed), then the acceptance
  // without the piece count, the F1 step and the confirmation.
  void validarEtiqueta();
  // A slaughter traceability label (its code in CodBarra): checked against
  // its slaughter register and the order, the weighing inputs filled from
  // the register; a hook of several quarters collects its labels in the
  // reading summary first (RastreabilidadeSessao.cpp).
  void ValidaEtiquetaRastreabilidade();
  // The step after an accepted traceability label: the weighing opens for
  // the scale, or the hook-rail loop confirms.
  void ProximaEtapaLeitura();

  // Codes read so far that waited for another read (tests).
  int lidasEmEspera() const { return static_cast<int>(espera_.size()); }

 private:
  // Pallet feeding drives the reading's own steps (PalletSessao.h).
  friend class PalletSessao;
  bool semConfirmacao_ = false;  // validarEtiqueta is running
  // A read refused: its message and what follows it.
  void mostra(const leitura::Recusa& r);
  void reinicioLeitor();
  void reinicioEtiqueta();
  // One read, from the code to the end of its dispatch.
  void le(const QString& codigo);
  // false: the read ends here (the pre-checks refused).
  bool preChecagens(const leitura::EtiquetaClassificada& e);
  void ProcessaEtiquetaLida();
  void lacoGancheira(const leitura::EtiquetaClassificada& e);
  void caminhoCaixa(const leitura::EtiquetaClassificada& e);
  // The plant prints no quartering labels: the code names its quartering
  // box, validated as a box label.
  void quarteioRastreabilidade();
  // A refusal whose message was shown by the check itself: the failure's
  // tail without a message.
  void falhaSemMensagem();

  // The lot of a box number in Q_LoteEntrada; the lot's facts.
  std::optional<leitura::LoteLido> leLote(const QString& numeroCaixa);
  // The lot Q_LoteEntrada holds now (none when it holds none).
  std::optional<leitura::LoteLido> loteCorrente();
  QList<leitura::CampoLayout> layout(const QString& codigo);
  leitura::OrdemSelecionada ordem();
  std::optional<leitura::HistoricoBloqueio> historicoBloqueio(double idLoteEntrada);
  // automatic quartering of the selected order's product: 1, else 0
  int quarteioAutomatico();
  // The selected order becomes this one (unless a pallet is validated);
  // its product goes into Edit3 (same reclassification rule).
  void selecionaOrdem(const QVariant& idOrdemProducao);
  void produtoNoEdit3(const QString& codigoProduto, const QString& descricao = {});
  bool reclassifica() const;
  QVariant parametroLista(const char* coluna) const;
  QVariant parametroSessao(const char* coluna) const;
  leitura::ModoEntrada modo() const;
  bool digitando() const;  // typing mode (F12) on
  bool leitorTeclado() const;  // a keyboard-wedge reader ("L")

  TDatabase& db_;
  PesagemDesossaDetalhe& s_;
  PesagemDesossaLista& lista_;
  bool lendo_ = false;
  QString emCurso_;  // the code being read
  std::deque<QString> espera_;
  // the pallet a box accepted must leave before it is weighed
  double palletADesmontar_ = 0;
  bool loteEncontrado_ = false;
};

}  // namespace kavro
