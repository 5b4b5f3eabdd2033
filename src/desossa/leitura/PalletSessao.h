#pragma once
// Pallet feeding at the weighing session. A pallet label ("P" + id) feeds
// every box of the pallet: a plain pallet is validated box by box and
// recorded by the server in one transaction while it is read; a hook-rail
// pallet (every box from the hook-rail line) read in "Leitor e Balança"
// waits for one scale weighing, shared among its boxes by their label
// weights. A group label ("OP"/"RP" + table or reception + product) loads
// the open boxes of one product; each scale weighing then takes exactly
// the weighed quantity from the group, merging boxes on the server when no
// single box weighs that much.
//
// The arithmetic is PalletRegras.h; the statements PalletSql.h. Each box's
// weighing goes through the confirmation's own steps (weight limits with
// their rejection dialog, the recording routine), never a copy of them.
#include <QString>
#include <QVariant>
#include <vector>

#include "database/Connection.h"
#include "desossa/leitura/ClassificacaoEtiqueta.h"

namespace kavro {

class TDatabase;
class PesagemDesossaDetalhe;
class PesagemDesossaLista;
class LeituraEtiquetaSessao;

class PalletSessao {
 public:
  PalletSessao(TDatabase& db, PesagemDesossaDetalhe& sessao, PesagemDesossaLista& lista, LeituraEtiquetaSessao& leitura);

  // One box of a loaded pallet or group, as its list holds it.
  struct LinhaPallet {
    QString CODIGO_PRODUTO;
    QString CODBAR_ETIQUETA;   // the box number
    double PESO_LOTE_ENTRADA = 0;  // label weight
    double PESO_TOTAL = 0;     // the pallet's (group's) total
    double PESO_TOTAL_PALLET = 0;  // group: what the box's pallet (reception) holds
    double ID_ETIQUETA = 0;    // the lot
    double ID_PALLET = 0;      // the pallet (for "RP": the reception)
  };
  // The loaded hook-rail pallet and group (emptied by their weighing).
  std::vector<LinhaPallet> cdsPalletTendal, cdsPalletAgrupadoPorLote;
  QString vTipoEtqAgrupadaPorLote;

  // The dispatcher's "P": a hook-rail pallet is loaded, or the plain pallet
  // is fed now.
  void leituraPallet(const leitura::EtiquetaClassificada& e);
  // True when a hook-rail pallet was loaded (only in "Leitor e Balança").
  bool alimentarPalletTendal(const leitura::EtiquetaClassificada& e);
  // True when a group was loaded (only in "Leitor e Balança").
  bool alimentarPalletAgrupadoPorLote(const leitura::EtiquetaClassificada& e);
  // The confirmation's weighing of a loaded hook-rail pallet or group.
  void PesaPalletTendal(const QString& etiqueta, double peso);
  void PesaPalletAgrupadoPorLote(const QString& etiqueta, double peso);
  // F3 in the label edit or the "O.P." button: the groups of the product.
  void btnOpClick();
  // After every box of a pallet loop. The plant's terminals trimmed the
  // process's working set and pumped the window's messages here; this
  // station's memory is the allocator's, and the window repaints when the
  // session tells it (never by pumping events inside a read), so there is
  // nothing to do.
  void LiberaMemoria() {}

 private:
  void caminhoSimples(const leitura::EtiquetaClassificada& e, const QVariant& ordemAntes);
  // Row `i` of a pallet's contents becomes the box being read (its number in
  // the label field, its lot), and a traceability-numbered box ("R...")
  // passes the destination checks: false refused (the check told why).
  bool poeCaixaDoPallet(const db::Result& linhas, int i);
  void recusa(const QString& texto, int fonte);
  void progresso(int posicao, int maximo);
  void fimProgresso();
  void erroProcesso(const std::exception& x, const QString& titulo);
  void encerraPesagem(db::Connection& con, bool propria, bool falhou, const QString& naoGravada);
  void fimPesagemTendal();
  void fimPesagemAgrupado();

  TDatabase& db_;
  PesagemDesossaDetalhe& s_;
  PesagemDesossaLista& lista_;
  LeituraEtiquetaSessao& leitura_;
  double chaveGrupo_ = 0;  // the loaded group's table or reception
  QString produtoGrupo_;   // and its product code, as read
  // A hook of several pieces is weighed piece by piece from the group: a
  // piece after the first reads the group again (the first changed it);
  // after a piece that failed, the hook's other pieces are not weighed.
  bool pecaFalhou_ = false;
  bool carregaGrupo(const QString& tipo, double chave, const QString& produto, db::Result& linhas);
};

}  // namespace kavro
