/*
 * Reads label records for reversal and sends one reversal to the server, with LimparEtiqueta
 * resetting a record to its defaults between uses. consultaEtiqueta runs the label query for a
 * label type, trimmed label text and production order, and fills a TEtiqueta from the first row
 * through preencheEtiqueta. estornaEtiqueta binds every field of a confirmed record, turning empty
 * ids and blank texts into nulls, runs the reversal query, and returns the integer in its first
 * cell.
 */
#include "desossa/sessao/EstornoEtiquetas.h"

#include "database/U_Datamodule_Library.h"
#include "desossa/EstornoEtiquetasSql.h"
#include "desossa/sessao/Auxiliares.h"

namespace kavro {

using sessao::numero;
using sessao::texto;

void LimparEtiqueta(TEtiqueta& etiqueta) { etiqueta = TEtiqueta{}; }

namespace estorno {

namespace {
// A column the result lacks reads as null, the same as a null value; linha is not checked against
// the row count, so callers pass an existing row.
QVariant campo(const db::Result& r, int linha, const char* coluna) {
  const int k = r.columnIndex(QLatin1String(coluna));
  return k < 0 || r.isNull(linha, k) ? QVariant() : r.value(linha, k);
}
// Ids and codes are bound as they were read; 0 stands for none.
QVariant id(double v) { return v == 0 ? QVariant() : QVariant(v); }
// Whitespace-only text binds as null, but non-blank text is bound as given, untrimmed.
QVariant textoOuNulo(const QString& v) { return v.trimmed().isEmpty() ? QVariant() : QVariant(v); }
}  // namespace

void preencheEtiqueta(TEtiqueta& e, const db::Result& r, int i) {
  auto n = [&](const char* c) { return numero(campo(r, i, c)); };
  auto t = [&](const char* c) { return texto(campo(r, i, c)); };
  e.CodigoBarras = t("etiqueta_rastreabilidade");
  e.flagProdutoComposto = static_cast<int>(n("produto_composto"));
  e.idLoteEntrada = n("id_lote_entrada");
  e.especieMovimento = t("especie_movimento");
  e.numeroCaixa = t("numero_caixa");
  e.tipoMovimento = t("tipo_movimento");
  e.peso = n("peso");
  e.idParametroLote = n("id_parametro_lote");
  e.quantidade = n("quantidade");
  e.idLinhaProducao = n("id_linha_producao");
  e.codigoAlmoxarifado = n("codigo_almoxarifado");
  e.sequencialProduto = n("sequencial_produto");
  e.flagDesossa = static_cast<int>(n("desossa"));
  e.idQuarteio = n("id_quarteio");
  e.idPesagemDesossa = n("id_pesagem_desossa");
  e.codigoProduto = t("codigo_produto");
  e.descricaoProduto = t("descricao_produto");
  e.numeroLote = t("numero_lote");
  // A null or missing date gives an invalid QDate rather than a default day.
  e.dataProducao = campo(r, i, "data_producao").toDate();
  e.pesoBruto = n("peso_bruto");
  e.taraTotal = n("tara_total");
}

std::optional<TEtiqueta> consultaEtiqueta(TDatabase& db, const QString& tipo, const QString& etiqueta,
                                          double idOrdemProducao) {
  db::Params p;
  p.set(QStringLiteral("tipo_etiqueta"), tipo);
  p.set(QStringLiteral("etiqueta"), etiqueta.trimmed());
  p.set(QStringLiteral("id_ordem_producao"), idOrdemProducao);
  const db::Result r = db.exec(sql::estorno::etiqueta().join(u'\n'), p);
  // Only the first row is used; any further matching rows are ignored.
  if (r.rowCount() == 0) return std::nullopt;
  TEtiqueta e;
  preencheEtiqueta(e, r, 0);
  return e;
}

int estornaEtiqueta(TDatabase& db, const TEtiqueta& e) {
  // An unconfirmed record sends nothing and returns 0, which is also what an empty answer returns.
  if (!e.ConfimadoEstorno) return 0;
  db::Params p;
  // Every type other than ETIQUETA is sent as ULTIMA_PESAGEM.
  p.set(QStringLiteral("tipo_estorno"), e.tipoEstorno.Estono == EstornoTipo::ETIQUETA ? QStringLiteral("ETIQUETA")
                                                                                        : QStringLiteral("ULTIMA_PESAGEM"));
  p.set(QStringLiteral("codigo_barras"), textoOuNulo(e.CodigoBarras));
  p.set(QStringLiteral("produto_composto"), e.flagProdutoComposto);
  p.set(QStringLiteral("id_lote_entrada"), id(e.idLoteEntrada));
  p.set(QStringLiteral("especie_movimento"), textoOuNulo(e.especieMovimento));
  p.set(QStringLiteral("numero_caixa"), textoOuNulo(e.numeroCaixa));
  // The movement type is kept as text but bound as a number, with blank bound as null.
  p.set(QStringLiteral("tipo_movimento"), e.tipoMovimento.trimmed().isEmpty() ? QVariant() : QVariant(numero(e.tipoMovimento)));
  // Weight and quantity are bound even when 0, unlike the ids, which turn 0 into null.
  p.set(QStringLiteral("peso"), e.peso);
  p.set(QStringLiteral("id_parametro_lote"), id(e.idParametroLote));
  p.set(QStringLiteral("quantidade"), e.quantidade);
  p.set(QStringLiteral("id_linha_producao"), id(e.idLinhaProducao));
  p.set(QStringLiteral("codigo_almoxarifado"), id(e.codigoAlmoxarifado));
  p.set(QStringLiteral("sequencial_produto"), id(e.sequencialProduto));
  p.set(QStringLiteral("desossa"), e.flagDesossa);
  p.set(QStringLiteral("id_quarteio"), id(e.idQuarteio));
  p.set(QStringLiteral("id_pesagem_desossa"), id(e.idPesagemDesossa));
  const db::Result r = db.exec(sql::estorno::estornarEtiqueta().join(u'\n'), p);
  // The first cell is truncated to int, so 2.9 gives 2.
  return r.rowCount() > 0 ? static_cast<int>(numero(r.value(0, 0))) : 0;
}

}  // namespace estorno
}  // namespace kavro
