/*
 * Builds the SQL text of a label reversal as lists of lines: the lookup of the weighing a label or
 * box was recorded as, the lookup of a hook rail with its live boxes, and the call to the reversal
 * routine. The routine's call and its list of parameter names both come from a single table of
 * name and cast type. The statement text and that name list therefore always agree, so callers can
 * bind every name the list gives before running the call.
 */
#include "desossa/EstornoEtiquetasSql.h"

#include <iterator>

namespace kavro::sql::estorno {

namespace {

// One argument of the reversal routine: nome is both the routine's named argument and the bound
// :parameter, and tipo is the SQL type the bound value is cast to.
struct Parametro {
  const char* nome;
  const char* tipo;
};

// The routine's arguments in its order; parametrosEstornarEtiqueta and estornarEtiqueta both read
// this table, so an entry added here reaches both the name list and the call.
constexpr Parametro kParametrosEstorno[] = {
    {"tipo_estorno", "text"},
    {"codigo_barras", "text"},
    {"produto_composto", "numeric"},
    {"id_lote_entrada", "numeric"},
    {"especie_movimento", "text"},
    {"numero_caixa", "text"},
    {"tipo_movimento", "numeric"},
    {"peso", "numeric"},
    {"id_parametro_lote", "numeric"},
    {"quantidade", "numeric"},
    {"id_linha_producao", "numeric"},
    {"codigo_almoxarifado", "numeric"},
    {"sequencial_produto", "numeric"},
    {"desossa", "numeric"},
    {"id_quarteio", "numeric"},
    {"id_pesagem_desossa", "numeric"},
};

}  // namespace

// AND binds tighter than OR in the WHERE clause, so a weighing without a lot passes only for type
// 'P', and any other needs a lot that is unshipped and has no order item. Any other :tipo_etiqueta
// falls to ELSE false and finds nothing. Several quarterings of one lot give several rows, with
// the newest quartering first.
QStringList etiqueta() {
  return {
      "SELECT PD.id_pesagem_desossa, PD.etiqueta_rastreabilidade, PD.id_quarteio AS id_quarteio_pesagem,",
      "       L.id_lote_entrada, L.especie_movimento, L.numero_caixa, L.tipo_movimento, L.peso,",
      "       L.id_parametro_lote, L.quantidade, L.id_linha_producao, L.codigo_almoxarifado,",
      "       L.sequencial_produto, L.desossa, L.data_producao, L.data_validade, L.id_gancheira,",
      "       COALESCE(PD.id_quarteio, Q.id_quarteio) AS id_quarteio,",
      "       P.codigo_produto, P.descricao AS descricao_produto, PL.numero_lote,",
      "       COALESCE(L.peso, 0) + COALESCE(L.tara_total, 0) AS peso_bruto, COALESCE(L.tara_total, 0) AS tara_total,",
      "       CASE WHEN IRP.sequencial_produto_origem IS NOT NULL THEN 1 ELSE 0 END AS produto_composto",
      "  FROM kavro_pec.pesagem_desossa PD",
      "  LEFT JOIN kavro_pcp.lote_entrada L ON L.id_lote_entrada = PD.id_lote_entrada",
      "  LEFT JOIN kavro_ven.produto P ON P.sequencial_produto = L.sequencial_produto",
      "  LEFT JOIN kavro_pcp.parametro_lote PL ON PL.id_parametro_lote = L.id_parametro_lote",
      "  LEFT JOIN kavro_pcp.quarteio Q ON Q.id_lote_entrada = L.id_lote_entrada",
      "  LEFT JOIN kavro_ven.item_recepcao_produto IRP ON IRP.id_item_recepcao_produto = L.id_item_recepcao_produto",
      " WHERE PD.id_ordem_producao = kavro.numero_para_id(CAST(:id_ordem_producao AS numeric))",
      // the last weighing may have read no box at all
      "   AND (L.id_lote_entrada IS NULL AND CAST(:tipo_etiqueta AS text) = 'P'",
      "        OR L.expedido = 0 AND L.id_item_pedido_lote IS NULL)",
      "   AND CASE CAST(:tipo_etiqueta AS text)",
      // a side printed as a letter is the label with its digit
      "         WHEN 'R' THEN kavro_pec.etiqueta_rastreabilidade_normalizada(PD.etiqueta_rastreabilidade)",
      "                       = kavro_pec.etiqueta_rastreabilidade_normalizada(CAST(:etiqueta AS text))",
      "         WHEN 'C' THEN L.numero_caixa = btrim(CAST(:etiqueta AS text))",
      "         WHEN 'P' THEN PD.id_pesagem_desossa = kavro.texto_para_numero(CAST(:etiqueta AS text))",
      "         ELSE false END",
      " ORDER BY PD.id_pesagem_desossa DESC, Q.id_quarteio DESC",
  };
}

// The lot filter sits in the ON clause, not in WHERE, so a rail whose boxes are all shipped still
// gives its row, with sums read as 0. min() picks a single product code and description when the
// boxes differ.
QStringList gancheira() {
  return {
      "SELECT G.id_gancheira, min(P.codigo_produto) AS codigo_produto, min(P.descricao) AS descricao,",
      "       G.data_montagem AS data_criacao, COALESCE(sum(L.quantidade), 0) AS quantidade,",
      "       to_char(G.id_gancheira / 100000000, 'FM00') || '.' || to_char(mod(G.id_gancheira / 100000, 1000), 'FM000')",
      "         || '.' || to_char(mod(G.id_gancheira / 100, 1000), 'FM000') || '-' || to_char(mod(G.id_gancheira, 100), 'FM00')",
      "         AS numero_gancheira,",
      "       COALESCE(sum(L.peso), 0) + COALESCE(sum(L.tara_total), 0) AS peso_bruto,",
      "       COALESCE(sum(L.tara_total), 0) AS tara, COALESCE(sum(L.peso), 0) AS peso_liquido,",
      "       G.usuario_montagem AS usuario_criacao, min(L.id_idioma) AS id_idioma",
      "  FROM kavro_pcp.gancheira G",
      "  LEFT JOIN kavro_pcp.lote_entrada L ON L.id_gancheira = G.id_gancheira",
      "   AND L.expedido = 0 AND L.id_item_pedido_lote IS NULL",
      "  LEFT JOIN kavro_ven.produto P ON P.sequencial_produto = L.sequencial_produto",
      " WHERE G.id_gancheira = kavro.texto_para_numero(CAST(:etiqueta_gancheira AS text))",
      " GROUP BY G.id_gancheira, G.data_montagem, G.usuario_montagem",
  };
}

// Built once, on first use, from the table; static local initialisation is thread-safe, and each
// caller gets the same list.
const QStringList& parametrosEstornarEtiqueta() {
  static const QStringList nomes = [] {
    QStringList l;
    for (const Parametro& p : kParametrosEstorno) l << QLatin1String(p.nome);
    return l;
  }();
  return nomes;
}

// Named notation makes argument order irrelevant to the routine. The first line built is
// "tipo_estorno => CAST(:tipo_estorno AS text),"; the last argument gets no comma, because the
// closing line follows it.
QStringList estornarEtiqueta() {
  QStringList s{"SELECT kavro_pec.pkg_pesagem_desossa__estornar_etiqueta("};
  const int n = int(std::size(kParametrosEstorno));
  for (int i = 0; i < n; ++i) {
    const Parametro& p = kParametrosEstorno[i];
    s << QStringLiteral("       %1 => CAST(:%1 AS %2)%3")
             .arg(QLatin1String(p.nome), QLatin1String(p.tipo), i + 1 < n ? QStringLiteral(",") : QString());
  }
  s << QStringLiteral("       ) AS pesagens");
  return s;
}

}  // namespace kavro::sql::estorno
