// One box's weighing by the confirmation's own steps, for the weighings
// that record several boxes at once (a hook-rail pallet shared among its
// boxes, a box taken from a group): the lot the yield control asks for,
// the product's weight limits with their rejection dialog, and the
// recording of one piece.
#include "database/U_Datamodule_Library.h"
#include "desossa/ConfirmacaoSql.h"
#include "desossa/PesagemDesossaDetalhe.h"
#include "desossa/sessao/Auxiliares.h"
#include "desossa/sessao/RecusaConfirmacao.h"

namespace kavro {

bool PesagemDesossaDetalhe::gravaPesagemCaixa(const QString& codigoProduto, qint64 gramas) {
  ConfirmacaoEmCurso k;
  k.manual = c(QStringLiteral("ChkPesagemManual")).marcado;
  k.requisicao = parametroPeriferico.protocoloBalancaPrix == 1;
  k.codigo = codigoProduto;
  k.QtdePecas = 1;
  k.totalGramas = k.pecaGramas = gramas;
  k.PesoPeca = static_cast<double>(gramas) / 1000.0;
  try {
    confirmaLoteELimites(k);
    if (!PermiteGravar || gramas <= 0) {
      marcaErro();
      return false;
    }
    db::Params q;
    q.set(QStringLiteral("CODIGO_PRODUTO"), codigoProduto);
    const db::Result r = db_.exec(sql::confirmacao::sequencialProduto().join(u'\n'), q);
    k.sequencial = r.rowCount() > 0 && !r.isNull(0, 0) ? r.value(0, 0).toDouble() : 0;
    db::Params base;
    base.set(QStringLiteral("SEQUENCIAL_PRODUTO"), k.sequencial);
    k.horaServidor = DataHoraServidor(db_);
    k.quarteioAutomatico = -1;
    k.acumulado = 0;
    k.porResumo = false;
    const db::Params p = parametrosPeca(k, 1, base);
    PesagemGravada gravada;
    if (!GravaPesagem(p, gravada)) {
      marcaErro();
      return false;
    }
    gravada.peso = static_cast<double>(gramas) / 1000.0;
    ultimasGravadas.push_back(gravada);
    numero_carcaca = gravada.numero + 1;
    return true;
  } catch (const sessao::RecusaConfirmacao&) {
    return false;
  }
}

}  // namespace kavro
