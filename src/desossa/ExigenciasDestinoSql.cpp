/*
 * Each function returns the text of one statement of the destination check as a list of lines with
 * named parameters, and nothing here runs a query. procedenciasPermitidas and
 * verificaDesclassificacao end in an open "IN (" that is filled from destinosDaOrdem and then
 * closed. The first adds the internal markets only when an item of the order lacks a sale order;
 * the second always adds them. Parameter spelling differs between statements (:id_ordem_producao
 * against :ID_ORDEM_PRODUCAO), so each caller binds the spelling its statement uses.
 */
#include "desossa/ExigenciasDestinoSql.h"

namespace kavro::sql::destino {

namespace {

// The markets an order's meat goes to: the destination of each sale order
// behind an item of its table, and every internal market when some item
// has no sale order (the meat then goes to stock for the home market).
// `ordem` is the parameter that names the order.
QStringList destinosDaOrdem(const QString& ordem, bool mercadoInternoSempre) {
  // The parameter name goes into the text, not a value. For example, "ID_ORDEM_PRODUCAO" gives
  // kavro.numero_para_id(CAST(:ID_ORDEM_PRODUCAO AS numeric)), and that one parameter then appears
  // twice in the statement.
  const QString id = QStringLiteral("kavro.numero_para_id(CAST(:%1 AS numeric))").arg(ordem);
  // UNION ALL can list a market twice (an order's market that is also internal), which changes
  // nothing inside the IN list the callers put it in.
  QStringList s{
      "SELECT OV.id_destino_abate",
      "  FROM kavro_pcp.ordem_producao O",
      "  JOIN kavro_pcp.item_tabela_pcp I ON I.id_tabela_pcp = O.id_tabela_pcp",
      "  JOIN kavro_ven.ordem_venda OV ON OV.id_ordem_venda = I.id_ordem_venda",
      " WHERE O.id_ordem_producao = " + id,
      "UNION ALL",
      "SELECT DI.id_destino_abate",
      "  FROM kavro_pec.destino_abate DI",
      " WHERE DI.tipo_destino = 'D' AND DI.mercado_interno = 1",
  };
  // This EXISTS continues the WHERE of the second SELECT, so internal markets join the list only
  // when some item of the order's table has no sale order.
  if (!mercadoInternoSempre)
    s << "   AND EXISTS (SELECT 1 FROM kavro_pcp.ordem_producao O"
         "                 JOIN kavro_pcp.item_tabela_pcp I ON I.id_tabela_pcp = O.id_tabela_pcp"
         "                WHERE O.id_ordem_producao = " + id +
         "                  AND I.id_ordem_venda IS NULL)";
  // No closing parenthesis is added here; both callers append ")" after the list.
  return s;
}

}  // namespace

// The almoxarifado join limits boxes to the company in :codigo_empresa. quantidade is the lot's
// quantity only for products that count shipped quantity, otherwise 1. Ordering by lot and then
// quartering, both descending, makes the first row the newest box and its latest quartering.
QStringList loteEntrada() {
  return {
      "SELECT L.id_lote_entrada, L.numero_caixa, L.sequencial_produto, L.peso,",
      "       CASE WHEN P.apuracao_quantidade_expedida = 1 THEN L.quantidade ELSE 1 END AS quantidade,",
      "       P.apuracao_quantidade_expedida, L.especie_movimento, L.liberado, L.data_validade,",
      "       COALESCE(L.bloqueado, 0) AS bloqueado, L.codigo_almoxarifado, L.id_endereco_almoxarifado,",
      "       L.id_item_tabela_pcp, L.id_item_recepcao_produto, L.codigo_sif, L.id_rastreio_origem,",
      "       P.tipo_classificacao, P.codigo_produto, P.descricao AS desc_produto,",
      "       CASE WHEN IRP.sequencial_produto_origem IS NOT NULL THEN 1 ELSE 0 END AS produto_composto,",
      "       Q.id_quarteio, COALESCE(PA.desmontar_automatico, 0) AS desmontar_automatico, L.id_pallet,",
      "       IRP.id_recepcao_produto, P.forma_movimentacao, P.movimentacao_producao, L.data_abate,",
      "       L.expedido, L.procedencia",
      "  FROM kavro_pcp.lote_entrada L",
      "  JOIN kavro_ven.produto P ON P.sequencial_produto = L.sequencial_produto",
      "  JOIN kavro_mat.almoxarifado A ON A.codigo_almoxarifado = L.codigo_almoxarifado",
      "   AND A.codigo_empresa = kavro.numero_para_id(CAST(:codigo_empresa AS numeric))",
      "  LEFT JOIN kavro_ven.item_recepcao_produto IRP ON IRP.id_item_recepcao_produto = L.id_item_recepcao_produto",
      "  LEFT JOIN kavro_pcp.quarteio Q ON Q.id_lote_entrada = L.id_lote_entrada",
      "  LEFT JOIN kavro_pcp.pallet PA ON PA.id_pallet = L.id_pallet",
      " WHERE L.numero_caixa = CAST(:NUMERO_CAIXA AS text)",
      "   AND L.cancelado = 0",
      "   AND L.expedido = 0",
      "   AND L.id_item_pedido_lote IS NULL",
      " ORDER BY L.expedido, L.id_lote_entrada DESC, Q.id_quarteio DESC",
  };
}

// Each branch picks id_destino_procedencia with COALESCE in order: first the box's own
// procedencia, then side B's final origin when :banda is 'B' (a null banda counts as 'A'), then
// the slaughter lot's destination. The quartering branch adds a fourth fallback, the traced
// reception's destination. For example, with banda 'B', no box origin and procedencia_final_b 7,
// the result is 7. lote_etiqueta pads sequencia_abate to four digits, so 12 becomes "0012".
QStringList registroAbate() {
  return {
      "SELECT X.*, to_char(X.sequencia_abate, 'FM0000') AS lote_etiqueta,",
      "       CASE WHEN X.id_dia IS NULL THEN X.numero_brinco ELSE DI.numero_dia END AS dia,",
      "       COALESCE(ID.meses_inicio, 0) AS idade_minima, COALESCE(ID.meses_fim, 0) AS idade_maxima",
      "  FROM (",
      // the carcass weighing's registers
      " SELECT R.*, LA.numero_lote, LA.sequencia,",
      "        COALESCE((SELECT B.procedencia FROM kavro_pcp.lote_entrada B",
      "                   WHERE B.id_lote_entrada = kavro.numero_para_id(CAST(:id_lote_entrada AS numeric))),",
      "                 CASE WHEN COALESCE(CAST(:banda AS text), 'A') = 'B' THEN R.procedencia_final_b",
      "                      ELSE R.procedencia_final END,",
      "                 LA.id_destino_abate) AS id_destino_procedencia",
      "   FROM kavro_pec.registro_abate R",
      "   LEFT JOIN kavro_pec.lote_abate LA ON LA.id_lote_abate = R.id_lote_abate",
      "  WHERE R.id_carcaca_pesagem = kavro.numero_para_id(CAST(:id_carcaca_pesagem AS numeric))",
      " UNION ALL",
      // the register the box was quartered from
      " SELECT R.*, LA.numero_lote, LA.sequencia,",
      "        COALESCE(LE.procedencia,",
      "                 CASE WHEN COALESCE(CAST(:banda AS text), 'A') = 'B' THEN R.procedencia_final_b",
      "                      ELSE R.procedencia_final END,",
      "                 LA.id_destino_abate,",
      "                 (SELECT RP.id_destino_abate",
      "                    FROM kavro_ven.item_recepcao_produto IRP",
      "                    JOIN kavro_pcp.recepcao_item_rastreado RIR",
      "                      ON RIR.id_recepcao_item_rastreado = IRP.id_recepcao_item_rastreado",
      "                    JOIN kavro_ven.recepcao_produto RP ON RP.id_recepcao_produto = IRP.id_recepcao_produto",
      "                   WHERE IRP.id_item_recepcao_produto = LE.id_item_recepcao_produto",
      "                     AND RP.id_destino_abate IS NOT NULL",
      "                   LIMIT 1)) AS id_destino_procedencia",
      "   FROM kavro_pcp.quarteio Q",
      "   JOIN kavro_pec.registro_abate R ON R.id_registro_abate = Q.id_registro_abate",
      "   LEFT JOIN kavro_pcp.lote_entrada LE ON LE.id_lote_entrada = Q.id_lote_entrada",
      "   LEFT JOIN kavro_pec.lote_abate LA ON LA.id_lote_abate = R.id_lote_abate",
      "  WHERE Q.id_lote_entrada = kavro.numero_para_id(CAST(:id_lote_entrada AS numeric))",
      " ) X",
      "  LEFT JOIN kavro_pec.dia DI ON DI.id_dia = X.id_dia",
      "  LEFT JOIN kavro_pec.idade ID ON ID.id_idade = X.id_idade",
  };
}

// Unlike loteEntrada, boxes are not filtered by cancelled or shipped here. The ordering plus LIMIT
// 1 returns only the most recent lot's latest quartering.
QStringList carcacaDaCaixa() {
  return {
      "SELECT Q.id_registro_abate, R.id_carcaca_pesagem",
      "  FROM kavro_pcp.lote_entrada L",
      "  JOIN kavro_pcp.quarteio Q ON Q.id_lote_entrada = L.id_lote_entrada",
      "  JOIN kavro_pec.registro_abate R ON R.id_registro_abate = Q.id_registro_abate",
      " WHERE L.numero_caixa = CAST(:numero_caixa AS text)",
      " ORDER BY L.id_lote_entrada DESC, Q.id_quarteio DESC",
      " LIMIT 1",
  };
}

// The whole disqualification decision lives in the database function. Both ids are cast straight
// to numeric, not passed through numero_para_id.
QStringList desclassificacaoLote() {
  return {
      "SELECT kavro_pec.desclassifica_destino_abate(CAST(:ID_LOTE_ABATE AS numeric),",
      "                                             CAST(:ID_ORDEM_PRODUCAO AS numeric)) AS desclassifica_lote",
  };
}

// A market of the order without a row for this origin returns no row here. Rows that do exist
// carry permitir, and the caller judges it.
QStringList procedenciasPermitidas() {
  QStringList s{
      "SELECT D_P.sigla AS sigla_procedencia, D_D.sigla AS sigla_destino, DP.permitir,",
      "       D_D.descricao AS descricao_destino, D_P.descricao AS descricao_procedencia,",
      "       DP.exige_classificacao_chile, DP.id_destino_procedencia, DP.id_destino_abate",
      "  FROM kavro_pec.destino_abate_procedencia DP",
      "  JOIN kavro_pec.destino_abate D_P ON D_P.id_destino_abate = DP.id_destino_procedencia",
      "  JOIN kavro_pec.destino_abate D_D ON D_D.id_destino_abate = DP.id_destino_abate",
      " WHERE DP.id_destino_procedencia = kavro.numero_para_id(CAST(:id_destino_procedencia AS numeric))",
      "   AND DP.id_destino_abate IN (",
  };
  // false means internal markets count only when some item of the order has no sale order; the
  // trailing ")" closes the IN.
  s << destinosDaOrdem(QStringLiteral("id_ordem_producao"), false) << ")";
  return s;
}

// classificacoes_permitidas is a ';'-separated list split and trimmed, so "V; A ;C" yields V, A
// and C, and :CLASSIFICACAO 'A' finds a row. The match is exact text, and a null list gives no
// row.
QStringList classificacaoChile() {
  return {
      "SELECT DISTINCT C.classificacao",
      "  FROM kavro_pec.destino_abate_procedencia DP",
      "  CROSS JOIN LATERAL (SELECT btrim(E) AS classificacao",
      "                        FROM unnest(string_to_array(DP.classificacoes_permitidas, ';')) AS E) C",
      " WHERE DP.id_destino_procedencia = kavro.numero_para_id(CAST(:ID_DESTINO_PROCEDENCIA AS numeric))",
      "   AND DP.id_destino_abate = kavro.numero_para_id(CAST(:ID_DESTINO_ABATE AS numeric))",
      "   AND DP.classificacoes_permitidas IS NOT NULL",
      "   AND C.classificacao = CAST(:CLASSIFICACAO AS text)",
  };
}

// Chill-room rows (origem 1) come first, newest opening first with null openings last, then
// reception rows (origem 2). In the reception branch, horas carries the declared sanitary
// maturation, and maturacao is 1 when one was declared, else 0.
QStringList verificaPH() {
  return {
      "SELECT X.data_fechamento_camara, X.data_abertura_camara, X.camara, X.data_abate,",
      "       X.resultado_classificacao, X.horas, X.maturacao, X.valor_ph",
      "  FROM (",
      " SELECT 1 AS origem, H.data_fechamento_camara, H.data_abertura_camara,",
      "        C.numero_camara || ' - ' || C.descricao AS camara, R.data_abate, I.resultado_classificacao,",
      "        kavro.horas(kavro.diferenca_data_hora(H.data_fechamento_camara, H.data_abertura_camara)) AS horas,",
      "        H.maturacao, I.valor_ph, I.id_historico_abertura_camara_item AS id",
      "   FROM kavro_pec.historico_abertura_camara H",
      "   JOIN kavro_pec.historico_abertura_camara_item I",
      "     ON I.id_historico_abertura_camara = H.id_historico_abertura_camara",
      "   JOIN kavro_mat.camara C ON C.id_camara = H.id_camara",
      "   LEFT JOIN kavro_pec.registro_abate R ON R.id_registro_abate = I.id_registro_abate",
      "  WHERE I.id_registro_abate = kavro.numero_para_id(CAST(:id_registro_abate AS numeric))",
      " UNION ALL",
      " SELECT 2, NULL, NULL, NULL, RIR.data_abate, RA.resultado_classificacao,",
      "        RIR.maturacao_sanitaria,",
      "        CASE WHEN RIR.maturacao_sanitaria IS NULL THEN 0 ELSE 1 END,",
      "        RIR.valor_ph, Q.id_quarteio",
      "   FROM kavro_pcp.quarteio Q",
      "   JOIN kavro_pec.registro_abate RA ON RA.id_registro_abate = Q.id_registro_abate",
      "   JOIN kavro_pcp.lote_entrada LE ON LE.id_lote_entrada = Q.id_lote_entrada",
      "   JOIN kavro_ven.item_recepcao_produto IRP ON IRP.id_item_recepcao_produto = LE.id_item_recepcao_produto",
      "   JOIN kavro_pcp.recepcao_item_rastreado RIR",
      "     ON RIR.id_recepcao_item_rastreado = IRP.id_recepcao_item_rastreado",
      "  WHERE Q.id_registro_abate = kavro.numero_para_id(CAST(:id_registro_abate AS numeric))",
      " ) X",
      " ORDER BY X.origem, X.data_abertura_camara DESC NULLS LAST, X.id DESC",
  };
}

// An anomaly counts when recorded on side 'AB' or on the side bound to :banda.
QStringList verificaDesclassificacao() {
  QStringList s{
      "SELECT D.motivo_desclassificacao, DA.sigla AS sigla_mercado",
      "  FROM kavro_pec.destino_abate_motivo D",
      "  JOIN kavro_pec.destino_abate DA ON DA.id_destino_abate = D.id_destino_abate",
      " WHERE D.desclassifica = 1",
      "   AND D.motivo_desclassificacao IN (",
      "        SELECT H.motivo_desclassificacao FROM kavro_pec.historico_anomalia H",
      "         WHERE H.id_registro_abate = kavro.numero_para_id(CAST(:ID_REGISTRO_ABATE AS numeric))",
      "           AND H.banda IN ('AB', CAST(:banda AS text)))",
      "   AND D.id_destino_abate IN (",
  };
  // true adds every internal market whether or not the order has items without a sale order.
  s << destinosDaOrdem(QStringLiteral("ID_ORDEM_PRODUCAO"), true) << ")";
  // The ORDER BY follows the closed IN list, grouping the rows by market and then by motive row.
  s << " ORDER BY DA.id_destino_abate, D.id_destino_abate_motivo";
  return s;
}

}  // namespace kavro::sql::destino
