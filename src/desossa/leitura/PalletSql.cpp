/*
 * Builds the SQL text of pallet feeding, each statement as a fresh QStringList of lines for the
 * caller to join, with no shared state between calls. Every id value goes through the local id()
 * helper, so the bound parameter is cast to numeric and then passed to kavro.numero_para_id on the
 * server. The two order lookups add the station filter from daEstacao. grupo() appends one of two
 * ORDER BY clauses to the shared group body built by grupoBase().
 */
#include "desossa/leitura/PalletSql.h"

#include "desossa/leitura/LeituraEtiquetaSql.h"

namespace kavro::sql::pallet {

using leitura::daEstacao;

namespace {

// For example, id("ID_PALLET") yields "kavro.numero_para_id(CAST(:ID_PALLET AS numeric))", so the
// server function always receives a numeric argument.
QString id(const char* parametro) {
  return QStringLiteral("kavro.numero_para_id(CAST(:%1 AS numeric))").arg(QLatin1String(parametro));
}

// The group's boxes, every column the lists and the weighing read.
QStringList grupoBase() {
  // Both branches test :TIPO, so only one can return rows, and a type other than "OP" or "RP"
  // returns none. A null or 0 :ID_RASTREIO_ORIGEM accepts any origin. The window sums run after
  // the WHERE, so they total only the boxes not yet weighed. In the "OP" branch, boxes with no
  // pallet all fall into pallet 0's partition. Leading zeros of :CODIGO_PRODUTO are stripped, so
  // "00012345" matches code "12345". There is no ORDER BY here; grupo() adds it.
  return {
      "SELECT X.tipo, X.numero_caixa, X.data_producao, X.id_pallet, X.id_lote_entrada, X.codigo_produto, X.peso,",
      "       sum(X.peso) OVER (PARTITION BY X.id_pallet) AS peso_total_pallet,",
      "       sum(X.peso) OVER () AS peso_total",
      "  FROM (SELECT 'OP' AS tipo, L.numero_caixa, L.data_producao, COALESCE(L.id_pallet, 0) AS id_pallet,",
      "               L.id_lote_entrada, P.codigo_produto, L.peso",
      "          FROM kavro_pcp.lote_entrada L",
      "          JOIN kavro_ven.produto P ON P.sequencial_produto = L.sequencial_produto",
      "         WHERE CAST(:TIPO AS text) = 'OP'",
      "           AND L.id_tabela_pcp = " + id("ID_CHAVE"),
      "           AND (COALESCE(CAST(:ID_RASTREIO_ORIGEM AS numeric), 0) = 0",
      "                OR COALESCE(L.id_rastreio_origem, 0) = CAST(:ID_RASTREIO_ORIGEM AS numeric))",
      "           AND L.expedido = 0 AND L.cancelado = 0",
      "        UNION ALL",
      "        SELECT 'RP', L.numero_caixa, L.data_producao, I.id_recepcao_produto, L.id_lote_entrada,",
      "               P.codigo_produto, L.peso",
      "          FROM kavro_pcp.lote_entrada L",
      "          JOIN kavro_ven.item_recepcao_produto I ON I.id_item_recepcao_produto = L.id_item_recepcao_produto",
      "          JOIN kavro_ven.produto P ON P.sequencial_produto = L.sequencial_produto",
      "         WHERE CAST(:TIPO AS text) = 'RP'",
      "           AND I.id_recepcao_produto = " + id("ID_CHAVE"),
      "           AND (COALESCE(CAST(:ID_RASTREIO_ORIGEM AS numeric), 0) = 0",
      "                OR COALESCE(L.id_rastreio_origem, 0) = CAST(:ID_RASTREIO_ORIGEM AS numeric))",
      "           AND L.expedido = 0 AND L.cancelado = 0) X",
      "  JOIN kavro_ven.produto P ON P.codigo_produto = X.codigo_produto",
      " WHERE P.codigo_produto = ltrim(CAST(:CODIGO_PRODUTO AS text), '0')",
      "   AND NOT EXISTS (SELECT 1 FROM kavro_pec.pesagem_desossa PD WHERE PD.id_lote_entrada = X.id_lote_entrada)",
  };
}

}  // namespace

// bloqueado is the maximum over all rows, so one blocked box marks every row as blocked.
// existe_produto_rendimento is 1 when the configuration's utiliza_rendimento is 0 or missing, or
// when the material belongs to family :ID_FAMILIA; otherwise it is NULL. The lateral join takes
// the quartering with the lowest id among lots that share the box number, and leaves its columns
// null when there is none. Rows are sorted with the product code read as a number, then by lot.
QStringList conteudoPallet() {
  return {
      "SELECT X.numero_caixa, X.id_pallet, X.id_lote_entrada,",
      "       max(COALESCE(X.bloqueado, 0)) OVER () AS bloqueado, X.codigo_produto,",
      "       CASE WHEN COALESCE((SELECT C.utiliza_rendimento FROM kavro.config_kavro C LIMIT 1), 0) = 0",
      "              OR EXISTS (SELECT 1 FROM kavro_pcp.familia_materia_prima FM",
      "                          WHERE FM.id_familia = " + id("ID_FAMILIA"),
      "                            AND FM.codigo_material = X.codigo_material)",
      "            THEN 1 END AS existe_produto_rendimento,",
      "       sum(X.peso) OVER () AS peso_total, X.peso, X.id_registro_abate, X.id_carcaca_pesagem, X.banda",
      "  FROM (SELECT L.numero_caixa, L.id_pallet, L.id_lote_entrada, L.bloqueado, P.codigo_produto,",
      "               P.codigo_material, L.peso, Q.id_registro_abate, Q.id_carcaca_pesagem, Q.banda",
      "          FROM kavro_pcp.lote_entrada L",
      "          JOIN kavro_ven.produto P ON P.sequencial_produto = L.sequencial_produto",
      "          LEFT JOIN LATERAL (SELECT Q.id_registro_abate, Q.id_carcaca_pesagem, Q.banda",
      "                               FROM kavro_pcp.quarteio Q",
      "                               JOIN kavro_pcp.lote_entrada L2 ON L2.id_lote_entrada = Q.id_lote_entrada",
      "                              WHERE L2.numero_caixa = L.numero_caixa",
      "                              ORDER BY Q.id_quarteio LIMIT 1) Q ON true",
      "         WHERE L.id_pallet = " + id("ID_PALLET"),
      "           AND NOT EXISTS (SELECT 1 FROM kavro_pec.pesagem_desossa PD",
      "                            WHERE PD.id_lote_entrada = L.id_lote_entrada)) X",
      " ORDER BY X.codigo_produto::numeric, X.id_lote_entrada",
  };
}

// Always one row: the count of unweighed boxes on the pallet whose product line has origin 'T',
// which is 0 when there are none.
QStringList caixasTendal() {
  return {
      "SELECT count(1) AS qtde",
      "  FROM kavro_pcp.pallet P",
      "  JOIN kavro_pcp.lote_entrada LE ON LE.id_pallet = P.id_pallet",
      "  JOIN kavro_ven.produto PR ON PR.sequencial_produto = LE.sequencial_produto",
      "  JOIN kavro_ven.linha LI ON LI.sequencial_linha = PR.sequencial_linha",
      " WHERE LI.origem = 'T'",
      "   AND P.id_pallet = " + id("id_pallet"),
      "   AND NOT EXISTS (SELECT 1 FROM kavro_pec.pesagem_desossa PD WHERE PD.id_lote_entrada = LE.id_lote_entrada)",
  };
}

// The register row only filters: when no register has that id, no order is returned. Orders are
// matched on calendar day alone, and the lowest order id comes first.
QStringList ordemRegistroProduto() {
  return {
      "SELECT ORDP.id_ordem_producao",
      "  FROM kavro_pcp.ordem_producao ORDP, kavro_pec.registro_abate RA",
      " WHERE RA.id_registro_abate = kavro.numero_para_id(kavro.texto_para_numero(CAST(:id_registro_abate AS text)))",
      "   AND ORDP.sequencial_produto = " + id("sequencial_produto"),
      "   AND date_trunc('day', ORDP.data) = date_trunc('day', CAST(:data_desossa AS timestamp))",
      "   AND " + daEstacao("ORDP.id_ordem_producao"),
      " ORDER BY ORDP.id_ordem_producao",
  };
}

// The same day and station rules as ordemRegistroProduto, keyed by production table instead of
// slaughter register.
QStringList ordemTabelaProduto() {
  return {
      "SELECT ORDP.id_ordem_producao",
      "  FROM kavro_pcp.ordem_producao ORDP",
      " WHERE ORDP.id_tabela_pcp = " + id("id_tabela_pcp"),
      "   AND ORDP.sequencial_produto = " + id("sequencial_produto"),
      "   AND date_trunc('day', ORDP.data) = date_trunc('day', CAST(:data_desossa AS timestamp))",
      "   AND " + daEstacao("ORDP.id_ordem_producao"),
      " ORDER BY ORDP.id_ordem_producao",
  };
}

// With porDistancia, the box closest to :pesagem comes first. For a weighing of 25.0 and boxes of
// 24.0, 27.5 and 25.3, the order is 25.3 (0.3 off), then 24.0 (1.0), then 27.5 (2.5). Ties fall
// back to date, pallet and lot. The leading space keeps the clause apart from the last line of
// grupoBase().
QStringList grupo(bool porDistancia) {
  QStringList s = grupoBase();
  s << (porDistancia ? QStringLiteral(" ORDER BY abs(X.peso - CAST(:pesagem AS numeric)), X.data_producao, X.id_pallet,"
                                      " X.id_lote_entrada")
                     : QStringLiteral(" ORDER BY X.data_producao, X.id_pallet, X.id_lote_entrada"));
  return s;
}

// A single call to the server routine, which reports its result in the column gravadas.
QStringList incluirRegistrosPallet() {
  return {
      "SELECT kavro_pec.pkg_pesagem_desossa__incluir_registros_pallet(CAST(:p_id_pallet AS numeric),",
      "       CAST(:p_id_tabela_pcp AS numeric), CAST(:p_id_tipificacao_gado AS numeric),",
      "       CAST(:p_id_especie_gado AS numeric), CAST(:p_id_qualidade_carcaca AS numeric),",
      "       CAST(:p_id_endereco AS numeric), CAST(:p_nome_terminal AS text), CAST(:p_tara AS numeric)) AS gravadas",
  };
}

// Any type other than "RP" selects the entry-lot routine. :IDS is cast to bigint[], so it is
// passed as an array literal such as "{101,102}".
QStringList reagrupa(const QString& tipo) {
  const QString rotina = tipo == QLatin1String("RP") ? QStringLiteral("kavro_ven.pkg_item_recepcao_produto__reagrupa_itens")
                                                     : QStringLiteral("kavro_pcp.pkg_lote_entrada__reagrupa_lotes");
  return {
      "SELECT " + rotina + "(CAST(:ID_ORDEM_PRODUCAO AS numeric), CAST(:IDS AS bigint[]),",
      "       CAST(:ID_NOVO AS numeric), CAST(:NOVO_PESO AS numeric)) AS novos",
  };
}

// :tipo picks the branch: for "OP", :id_novo is matched as a lot id; for "RP", it is matched
// against the lot's reception item.
QStringList novaCaixa() {
  return {
      "SELECT numero_caixa, id_lote_entrada FROM kavro_pcp.lote_entrada",
      " WHERE id_lote_entrada = " + id("id_novo") + " AND CAST(:tipo AS text) = 'OP'",
      "UNION ALL",
      "SELECT numero_caixa, id_lote_entrada FROM kavro_pcp.lote_entrada",
      " WHERE id_item_recepcao_produto = " + id("id_novo") + " AND CAST(:tipo AS text) = 'RP'",
  };
}

// The Etiqueta column rebuilds a group label from the type, the key padded to 9 digits and the
// product padded to 8. For example, "OP", 1234 and "567" give "OP00000123400000567". Only the "OP"
// branch requires a table, no order-item link and product movement form 'L'. Groups are split by
// production day, so one key can appear on several rows.
QStringList pesquisaGrupos() {
  return {
      "SELECT G.chave AS \"OP/RP\", G.data_producao AS \"Data Produção\",",
      "       to_char(G.peso, 'FM999G999D000') AS \"Peso\",",
      "       G.tipo || lpad(G.chave::text, 9, '0') || lpad(G.codigo_produto, 8, '0') AS \"Etiqueta\"",
      "  FROM (SELECT 'OP' AS tipo, L.id_tabela_pcp AS chave, date_trunc('day', L.data_producao) AS data_producao,",
      "               P.codigo_produto, sum(L.peso) AS peso",
      "          FROM kavro_pcp.lote_entrada L",
      "          JOIN kavro_ven.produto P ON P.sequencial_produto = L.sequencial_produto",
      "         WHERE P.codigo_produto = ltrim(CAST(:CODIGO_PRODUTO AS text), '0')",
      "           AND L.id_item_pedido_lote IS NULL AND L.cancelado = 0 AND L.expedido = 0",
      "           AND L.id_tabela_pcp IS NOT NULL AND P.forma_movimentacao = 'L'",
      "           AND NOT EXISTS (SELECT 1 FROM kavro_pec.pesagem_desossa PD WHERE PD.id_lote_entrada = L.id_lote_entrada)",
      "         GROUP BY L.id_tabela_pcp, date_trunc('day', L.data_producao), P.codigo_produto",
      "        UNION ALL",
      "        SELECT 'RP', I.id_recepcao_produto, date_trunc('day', L.data_producao), P.codigo_produto, sum(L.peso)",
      "          FROM kavro_pcp.lote_entrada L",
      "          JOIN kavro_ven.item_recepcao_produto I ON I.id_item_recepcao_produto = L.id_item_recepcao_produto",
      "          JOIN kavro_ven.produto P ON P.sequencial_produto = L.sequencial_produto",
      "         WHERE P.codigo_produto = ltrim(CAST(:CODIGO_PRODUTO AS text), '0')",
      "           AND L.cancelado = 0 AND L.expedido = 0",
      "           AND NOT EXISTS (SELECT 1 FROM kavro_pec.pesagem_desossa PD WHERE PD.id_lote_entrada = L.id_lote_entrada)",
      "         GROUP BY I.id_recepcao_produto, date_trunc('day', L.data_producao), P.codigo_produto) G",
      " ORDER BY G.tipo, G.chave, G.data_producao",
  };
}

}  // namespace kavro::sql::pallet
