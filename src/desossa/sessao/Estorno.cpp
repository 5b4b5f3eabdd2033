// F10: the last weighing of the order taken back. The boxes it made (every
// box of its hook rail, when it hung on one) go to the reversal the window
// installs.

#include "desossa/PesagemDesossaDetalhe.h"
#include "desossa/PesagemDesossaDetalheSql.h"
#include "desossa/sessao/Auxiliares.h"

namespace kavro {

using namespace sessao;

void PesagemDesossaDetalhe::SpeedButton11Click() {
  c(QStringLiteral("SpeedButton10")).texto = kEncerrar;
  SpeedButton10Click();
  if (!pergunta(QStringLiteral("Deseja estornar a ultima pesagem?"))) return;
  db::Params p;
  p.set(QStringLiteral("ID_ORDEM_PRODUCAO"), numero(entrada(QStringLiteral("ID_ORDEM_PRODUCAO"))));
  p.set(QStringLiteral("ID_LOCAL_PRODUCAO"), lista_.LocalProducao);
  const db::Result ultimo = db_.exec(sql::detalhe::ultimoPeso().join(u'\n'), p);
  if (ultimo.rowCount() == 0) return;
  auto campo = [&](const db::Result& r, const char* coluna, int i = 0) -> QVariant {
    const int k = r.columnIndex(QLatin1String(coluna));
    return k < 0 || r.isNull(i, k) ? QVariant() : r.value(i, k);
  };
  QVariant gancheira;
  {
    db::Params g;
    g.set(QStringLiteral("NUMERO_CAIXA"), campo(ultimo, "numero_caixa"));
    const db::Result r = db_.exec(sql::detalhe::verificaEtqGancheira().join(u'\n'), g);
    if (r.rowCount() > 0) gancheira = campo(r, "id_gancheira");
  }
  if (!gancheira.isNull() && numero(gancheira) != 0) {
    if (pergunta(QStringLiteral("Esta etiqueta está na gancheira ") + texto(gancheira) +
                 QStringLiteral(". Serão estornadas todas as etiquetas desta gancheira.") + QStringLiteral("\n") +
                 QStringLiteral("Deseja continuar?"))) {
      db::Params g;
      g.set(QStringLiteral("ID_GANCHEIRA"), gancheira);
      const db::Result caixas = db_.exec(sql::detalhe::etiquetasGancheira().join(u'\n'), g);
      for (int i = 0; i < caixas.rowCount(); ++i) estornaCaixa(campo(caixas, "id_lote_entrada", i), ultimo);
    }
  } else {
    estornaCaixa(campo(ultimo, "id_lote_entrada"), ultimo);
  }
  AtualizaNumeroCarcaca();
  c(QStringLiteral("Edit1")).texto = QString::number(numero_carcaca, 'f', 0);
}

void PesagemDesossaDetalhe::estornaCaixa(const QVariant& idLoteEntrada, const db::Result& ultimo) {
  auto campo = [&](const db::Result& r, const char* coluna) -> QVariant {
    const int k = r.columnIndex(QLatin1String(coluna));
    return r.rowCount() == 0 || k < 0 || r.isNull(0, k) ? QVariant() : r.value(0, k);
  };
  EtiquetaEstorno e;
  if (!idLoteEntrada.isNull()) {
    db::Params p;
    p.set(QStringLiteral("ID_LOTE_ENTRADA"), idLoteEntrada);
    const db::Result lote = db_.exec(sql::detalhe::loteEntrada().join(u'\n'), p);
    e.idLoteEntrada = campo(lote, "id_lote_entrada");
    e.numeroCaixa = campo(lote, "numero_caixa");
  }
  e.etiquetaRastreabilidade = texto(campo(ultimo, "etiqueta_rastreabilidade"));
  e.idQuarteio = campo(ultimo, "id_quarteio");
  e.idPesagemDesossa = campo(ultimo, "id_pesagem_desossa");
  if (estornarEtiquetas) estornarEtiquetas(e);
}

}  // namespace kavro
