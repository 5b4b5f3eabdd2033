/*
 * Holds the SQL text of the label reading, each statement returned as a list of lines with named
 * ":name" parameters whose case differs between statements and must be bound as written. Helpers
 * build the repeated fragments: id and idDoCodigo wrap a parameter in kavro.numero_para_id, the
 * second through kavro.texto_para_numero. produtoIgual compares product codes as numbers, dia cuts
 * a timestamp to its day, and daEstacao keeps only the orders the station may use.
 */
#include "desossa/leitura/LeituraEtiquetaSql.h"

namespace kavro::sql::leitura {

namespace {

// Example: id("id_lote_entrada") gives kavro.numero_para_id(CAST(:id_lote_entrada AS numeric)).
QString id(const char* parametro) {
  return QStringLiteral("kavro.numero_para_id(CAST(:%1 AS numeric))").arg(QLatin1String(parametro));
}

// An id cut from a label: text that may not be a number.
QString idDoCodigo(const char* parametro) {
  // Unlike id, the bound value is cast to text and handed to kavro.texto_para_numero instead of
  // being cast to numeric; the hook rail and traceability lookups use it for ids taken from the
  // code.
  return QStringLiteral("kavro.numero_para_id(kavro.texto_para_numero(CAST(:%1 AS text)))").arg(QLatin1String(parametro));
}

// The column is cast to numeric as well, so stored codes differing only by leading zeros all
// match; quarteioAutomaticoProduto keeps the lowest sequencial_produto of them.
QString produtoIgual(const QString& alias, const char* parametro) {
  return QStringLiteral("CAST(%1.codigo_produto AS numeric) = kavro.texto_para_numero(CAST(:%2 AS text))")
      .arg(alias, QLatin1String(parametro));
}

// Any time of day falls to midnight, so the result equals another day-truncated value of the same
// calendar day.
QString dia(const char* parametro) {
  return QStringLiteral("date_trunc('day', CAST(:%1 AS timestamp))").arg(QLatin1String(parametro));
}


}  // namespace

// Holds for every order when CONTROLA_PRODUCAO_TERMINAL is null or not 1. Otherwise the order
// needs a scale parameter whose station equals TERMINAL, compared upper-case with TERMINAL
// trimmed. The argument is pasted in as SQL, so it must be a column of the enclosing query.
QString daEstacao(const QString& ordem) {
  return QStringLiteral(
             "(COALESCE(CAST(:CONTROLA_PRODUCAO_TERMINAL AS numeric), 0) <> 1"
             " OR EXISTS (SELECT 1 FROM kavro_pcp.ordem_producao_terminal OPT"
             " JOIN kavro_pcp.parametro_balanca PB ON PB.id_parametro_balanca = OPT.id_parametro_balanca"
             " WHERE OPT.id_ordem_producao = %1"
             " AND upper(PB.estacao) = upper(btrim(CAST(:TERMINAL AS text)))))")
      .arg(ordem);
}

QStringList gancheira() {
  return {
      "SELECT G.data_desmontagem, G.usuario_desmontagem",
      "  FROM kavro_pcp.gancheira G",
      " WHERE G.id_gancheira = " + idDoCodigo("ID_GANCHEIRA"),
  };
}

// LIMIT 1 makes this a presence test: one row if any weighing carries the lot, none otherwise.
QStringList jaPesada() {
  return {
      "SELECT 1 AS pesada FROM kavro_pec.pesagem_desossa P",
      " WHERE P.id_lote_entrada = " + id("id_lote_entrada"),
      " LIMIT 1",
  };
}

// Both ids must agree: an order of another table gives no row.
QStringList sifOrdem() {
  return {
      "SELECT LMP.sif AS codigo_sif",
      "  FROM kavro_pcp.ordem_producao LMP",
      "  JOIN kavro_pcp.tabela_pcp OP ON OP.id_tabela_pcp = LMP.id_tabela_pcp",
      " WHERE LMP.id_ordem_producao = " + id("id_ordem_producao"),
      "   AND OP.id_tabela_pcp = " + id("id_tabela_pcp"),
  };
}

// All joins are inner, so a lot without a traced reception item gives no row; the parameter is
// p_id_lote_entrada.
QStringList tipoRecepcao() {
  return {
      "SELECT RE.tipo_recepcao",
      "  FROM kavro_pcp.recepcao_item_rastreado R",
      "  JOIN kavro_ven.item_recepcao_produto I ON I.id_recepcao_item_rastreado = R.id_recepcao_item_rastreado",
      "  JOIN kavro_ven.recepcao_produto RE ON RE.id_recepcao_produto = I.id_recepcao_produto",
      "  JOIN kavro_pcp.lote_entrada E ON E.id_item_recepcao_produto = I.id_item_recepcao_produto",
      " WHERE E.id_lote_entrada = " + id("p_id_lote_entrada"),
  };
}

// Keyed by the lot the entry-lot query chose as well as by its number: a
// box number can stand for several rows (pallet rebuilds, returns), and the
// carcass must be the one of the box being weighed.
QStringList quarteioCaixa() {
  // Each quartering row of the lot gives a row. The second branch answers only for a lot with
  // none, giving carcass 0 and a null band, so a lot matching both number and id always yields a
  // row. sobra_producao reads 0 without a parameter row.
  return {
      "SELECT L.id_lote_entrada, COALESCE(Q.id_carcaca_pesagem, 0) AS id_carcaca_pesagem, Q.banda,",
      "       COALESCE(P.sobra_producao, 0) AS sobra_producao",
      "  FROM kavro_pcp.lote_entrada L",
      "  JOIN kavro_pcp.quarteio Q ON Q.id_lote_entrada = L.id_lote_entrada",
      "  LEFT JOIN kavro_pcp.parametro_lote P ON P.id_parametro_lote = L.id_parametro_lote",
      " WHERE L.numero_caixa = CAST(:numero_caixa AS text)",
      "   AND L.id_lote_entrada = " + id("id_lote_entrada"),
      "UNION ALL",
      "SELECT L.id_lote_entrada, 0, NULL, COALESCE(P.sobra_producao, 0)",
      "  FROM kavro_pcp.lote_entrada L",
      "  LEFT JOIN kavro_pcp.parametro_lote P ON P.id_parametro_lote = L.id_parametro_lote",
      " WHERE L.numero_caixa = CAST(:numero_caixa AS text)",
      "   AND L.id_lote_entrada = " + id("id_lote_entrada"),
      "   AND NOT EXISTS (SELECT 1 FROM kavro_pcp.quarteio Q WHERE Q.id_lote_entrada = L.id_lote_entrada)",
  };
}

QStringList historicoBloqueio() {
  return {
      "SELECT H.codigo_setor, H.descricao_setor_industria, H.codigo_motivo_bloqueio, H.descricao_motivo_bloqueio",
      "  FROM kavro_pcp.v_hist_bloqueio_lote_entrada H",
      " WHERE H.id_lote_entrada = " + id("ID_LOTE_ENTRADA"),
  };
}

// A call, not a query: the pallet id is cast straight to numeric without numero_para_id, and the
// second argument is always 1.
QStringList desmontaPallet() {
  return {
      "CALL kavro_pcp.pkg_pallet__desmontar_pallet(CAST(:ID_PALLET AS numeric), 1)",
  };
}

// Gives a row only while config_kavro has gerar_estoque_abate = 'X'; otherwise nothing, whatever
// the product.
QStringList quarteioAutomaticoProduto() {
  return {
      "SELECT kavro_pcp.pkg_regra_quarteio_automatico__produto_quarteio_automatico(PR.sequencial_produto)",
      "         AS quarteio_automatico,",
      "       PR.sequencial_produto, PR.codigo_produto",
      "  FROM kavro_ven.produto PR",
      " WHERE " + produtoIgual("PR", "codigo_produto"),
      "   AND EXISTS (SELECT 1 FROM kavro.config_kavro C WHERE C.gerar_estoque_abate = 'X')",
      " ORDER BY PR.sequencial_produto",
      " LIMIT 1",
  };
}

// Branch 1 finds unreversed quartering rows of the register, band and piece type. Branch 2 finds
// lots whose box number is the code and that have no quartering. Both keep only company lots
// neither cancelled nor shipped. Quartering matches come first, newest lot id first within each
// branch.
QStringList caixaRastreabilidade() {
  return {
      "SELECT X.codigo_produto, X.id_lote_entrada FROM (",
      " SELECT 1 AS ordem, PR.codigo_produto, Q.id_lote_entrada",
      "   FROM kavro_pcp.quarteio Q",
      "   JOIN kavro_pcp.lote_entrada L ON L.id_lote_entrada = Q.id_lote_entrada",
      "   JOIN kavro_mat.almoxarifado A ON A.codigo_almoxarifado = L.codigo_almoxarifado",
      "   JOIN kavro_ven.produto PR ON PR.sequencial_produto = Q.sequencial_produto",
      "  WHERE Q.data_estorno IS NULL",
      "    AND A.codigo_empresa = " + id("codigo_empresa"),
      "    AND Q.banda = CAST(:banda AS text)",
      "    AND Q.id_registro_abate = " + idDoCodigo("id_registro_abate"),
      "    AND Q.tipo_peca = CAST(:tipo_peca AS numeric)",
      "    AND L.cancelado = 0 AND L.expedido = 0",
      " UNION ALL",
      " SELECT 2, PR.codigo_produto, L.id_lote_entrada",
      "   FROM kavro_pcp.lote_entrada L",
      "   JOIN kavro_mat.almoxarifado A ON A.codigo_almoxarifado = L.codigo_almoxarifado",
      "   JOIN kavro_ven.produto PR ON PR.sequencial_produto = L.sequencial_produto",
      "  WHERE L.numero_caixa = CAST(:numero_caixa AS text)",
      "    AND A.codigo_empresa = " + id("codigo_empresa"),
      "    AND L.cancelado = 0 AND L.expedido = 0",
      "    AND NOT EXISTS (SELECT 1 FROM kavro_pcp.quarteio Q WHERE Q.id_lote_entrada = L.id_lote_entrada)",
      ") X",
      " ORDER BY X.ordem, X.id_lote_entrada DESC",
  };
}

QStringList loteAbateRegistro() {
  return {
      "SELECT CAST(LA.numero_lote AS text) AS numero_lote, CAST(LA.sequencia AS text) AS sequencia",
      "  FROM kavro_pec.registro_abate RA",
      "  JOIN kavro_pec.lote_abate LA ON LA.id_lote_abate = RA.id_lote_abate",
      " WHERE RA.id_registro_abate = " + id("id_registro_abate"),
  };
}

// Orders of the register's slaughter lot for the same product and day, limited to the station,
// oldest id first; several rows are possible.
QStringList ordemLoteAbate() {
  return {
      "SELECT ORDP.id_ordem_producao",
      "  FROM kavro_pcp.ordem_producao_lote OPL",
      "  JOIN kavro_pcp.ordem_producao ORDP ON ORDP.id_ordem_producao = OPL.id_ordem_producao",
      "  JOIN kavro_pec.registro_abate RA ON RA.id_lote_abate = OPL.id_lote_abate",
      " WHERE RA.id_registro_abate = " + id("id_registro_abate"),
      "   AND ORDP.sequencial_produto = " + id("sequencial_produto"),
      "   AND date_trunc('day', ORDP.data) = " + dia("data_desossa"),
      "   AND " + daEstacao("ORDP.id_ordem_producao"),
      " ORDER BY ORDP.id_ordem_producao",
  };
}

QStringList validacaoProcedenciaLinha() {
  return {
      "SELECT L.ativar_validacao_procedencia FROM kavro_pcp.linha_producao L",
      " WHERE L.id_linha_producao = " + id("ID_LINHA_PRODUCAO"),
  };
}

// A row only when the destination is among the order's allowed origins.
QStringList procedenciaPermitida() {
  return {
      "SELECT 1 AS permitida FROM kavro_pcp.ordem_producao_procedencia PP",
      " WHERE PP.id_destino_abate = " + id("ID_DESTINO_ABATE"),
      "   AND PP.id_ordem_producao = " + id("ID_ORDEM_PRODUCAO"),
      " LIMIT 1",
  };
}

QStringList siglaDestino() {
  return {
      "SELECT btrim(D.sigla) AS sigla FROM kavro_pec.destino_abate D",
      " WHERE D.id_destino_abate = " + id("ID_DESTINO_ABATE"),
  };
}

// Every allowed destination of the order with its trimmed sigla, in id order.
QStringList procedenciasOrdem() {
  return {
      "SELECT PP.id_destino_abate, btrim(DA.sigla) AS sigla",
      "  FROM kavro_pcp.ordem_producao_procedencia PP",
      "  JOIN kavro_pec.destino_abate DA ON DA.id_destino_abate = PP.id_destino_abate",
      " WHERE PP.id_ordem_producao = " + id("ID_ORDEM_PRODUCAO"),
      " ORDER BY PP.id_destino_abate",
  };
}

// The situations are computed inside so the outer WHERE can filter on them. Lines of process type
// 'T' count only for tables of operation 'R', and ID_PROCESSO null or 0 turns the process filter
// off. COALESCE keeps a missing product from nulling the whole description.
QStringList materiaPrimaOP() {
  return {
      "SELECT X.descricao_op, X.id_tabela_pcp, X.sequencial_produto, X.id_ordem_producao, X.codigo_produto",
      "  FROM (",
      " SELECT 'O.P: ' || O.id_tabela_pcp || ' - ' || T.descricao || ', Matéria-Prima: ' || COALESCE(P.descricao, '')",
      "          AS descricao_op,",
      "        O.id_tabela_pcp, O.sequencial_produto, O.id_ordem_producao, P.codigo_produto,",
      "        kavro_pcp.pkg_historico_horas_tabela_pcp__situacao_tabela_pcp(O.id_tabela_pcp) AS situacao_tabela,",
      "        kavro_pcp.pkg_historico_horas_tabela_pcp__situacao_historico(O.id_tabela_pcp) AS situacao_historico",
      "   FROM kavro_pcp.tabela_pcp T",
      "   JOIN kavro_pcp.linha_producao L ON L.id_linha_producao = T.id_linha_producao",
      "   JOIN kavro_pcp.ordem_producao O ON O.id_tabela_pcp = T.id_tabela_pcp",
      "   LEFT JOIN kavro_ven.produto P ON P.sequencial_produto = O.sequencial_produto",
      "  WHERE T.id_linha_producao = " + id("ID_LINHA_PRODUCAO"),
      "    AND T.data_programacao = " + dia("DATA_DESOSSA"),
      "    AND O.sequencial_produto = " + id("SEQUENCIAL_PRODUTO"),
      "    AND (L.tipo_processo <> 'T' OR T.operacao = 'R')",
      "    AND (COALESCE(CAST(:ID_PROCESSO AS numeric), 0) = 0 OR O.id_processo = " + id("ID_PROCESSO") + ")",
      "    AND " + daEstacao("O.id_ordem_producao"),
      " ) X",
      " WHERE X.situacao_tabela = 'Iniciada'",
      "   AND X.situacao_historico IN ('A', 'E')",
      " ORDER BY X.id_ordem_producao",
  };
}

// At most one row: the highest id_tabela_pcp of origin 'T' for the company with a history entry in
// situation 'A' and no end.
QStringList opTendalAtiva() {
  return {
      "SELECT DISTINCT H.id_tabela_pcp",
      "  FROM kavro_pcp.historico_horas_tabela_pcp H",
      "  JOIN kavro_pcp.tabela_pcp T ON T.id_tabela_pcp = H.id_tabela_pcp",
      "  JOIN kavro_pcp.linha_producao L ON L.id_linha_producao = T.id_linha_producao",
      " WHERE T.origem = 'T'",
      "   AND H.situacao = 'A'",
      "   AND H.data_fim IS NULL",
      "   AND L.codigo_empresa = " + id("codigo_empresa"),
      " ORDER BY H.id_tabela_pcp DESC",
      " LIMIT 1",
  };
}

// With utiliza_controle_producao 0, or no parametros row, any line table in situation 'A' holding
// an order of the product that day passes. Otherwise the table must also be Iniciada with history
// 'A' or 'E'.
QStringList produtoMateriaPrimaOPAtiva() {
  return {
      "SELECT 1 AS ativa",
      "  FROM kavro_pcp.ordem_producao O",
      "  JOIN kavro_pcp.tabela_pcp T ON T.id_tabela_pcp = O.id_tabela_pcp",
      "  JOIN kavro_pcp.linha_producao L ON L.id_linha_producao = T.id_linha_producao",
      "  JOIN kavro_ven.produto P ON P.sequencial_produto = O.sequencial_produto",
      "  LEFT JOIN kavro_pcp.parametros PR ON PR.codigo_empresa = L.codigo_empresa",
      " WHERE T.id_linha_producao = " + id("ID_LINHA_PRODUCAO"),
      "   AND date_trunc('day', O.data) = " + dia("DATA_DESOSSA"),
      "   AND T.situacao = 'A'",
      "   AND " + produtoIgual("P", "CODIGO_PRODUTO"),
      "   AND (COALESCE(PR.utiliza_controle_producao, 0) = 0",
      "        OR (kavro_pcp.pkg_historico_horas_tabela_pcp__situacao_tabela_pcp(T.id_tabela_pcp) = 'Iniciada'",
      "            AND kavro_pcp.pkg_historico_horas_tabela_pcp__situacao_historico(T.id_tabela_pcp) IN ('A', 'E')))",
      " LIMIT 1",
  };
}

// No parameters: the date of the lowest-id destination with mercado_interno 1 and type 'D'.
QStringList destinoInternoDataAbate() {
  return {
      "SELECT D.data_abate FROM kavro_pec.destino_abate D",
      " WHERE D.mercado_interno = 1 AND D.tipo_destino = 'D'",
      " ORDER BY D.id_destino_abate",
      " LIMIT 1",
  };
}

// No row for an unknown register id.
QStringList dataAbateRegistro() {
  return {
      "SELECT R.data_abate FROM kavro_pec.registro_abate R",
      " WHERE R.id_registro_abate = " + id("id_registro_abate"),
  };
}

}  // namespace kavro::sql::leitura
