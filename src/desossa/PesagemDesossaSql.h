#pragma once
// The statements of the production entry list.
#include <QStringList>

namespace kavro::sql {

// VERSAO_CONTROLE_ESTOQUE 1 lets every line through and 2 drops lines whose forma_entrada_padrao
// is 'M' (a null one counts as 'X' and stays). Any other value lists no line. The left joins keep
// lines with no return movement type or no label layout, with null columns there.
inline QStringList linha() {
  return {
      "SELECT L.id_linha_producao, L.codigo_empresa, L.descricao, L.codigo_almoxarifado_producao,",
      "       L.id_endereco_almoxarifado, L.forma_entrada_padrao, L.codigo_fabrica, L.utiliza_retorno_materia_prima,",
      "       L.tp_mov_entrada_retorno_des, TM.especie_relacionada, L.possui_etapas_producao,",
      "       L.localiza_op_said_prod_codbarra, L.id_layout_etq_entrada_desossa,",
      "       LE.descricao AS descricao_etiqueta, LE.ativo AS etiqueta_ativa, L.gera_materia_prima_produto,",
      "       L.exibir_qntd_prog_ent_prod, L.permitir_subst_mp_ent_prod, L.tipo_processo, L.bloqueia_materia_prima_vencida",
      "  FROM kavro_pcp.linha_producao L",
      "  JOIN kavro_fis.empresa E ON E.codigo_empresa = L.codigo_empresa AND kavro.permissao_empresa(E.codigo_empresa) = 1",
      "  JOIN kavro_pcp.usuario_linha_producao U ON U.id_linha_producao = L.id_linha_producao AND U.usuario = btrim(SESSION_USER)",
      "  LEFT JOIN kavro_mat.tipo_movimentacao TM ON TM.codigo_tipo_movimentacao = L.tp_mov_entrada_retorno_des",
      "  LEFT JOIN kavro_ven.layout_exp LE ON LE.id_layout_exp = L.id_layout_etq_entrada_desossa",
      " WHERE L.tipo_processo IN ('D', 'T', 'I', 'M')",
      "   AND L.ativa = 1",
      "   AND (CAST(:VERSAO_CONTROLE_ESTOQUE AS numeric) = 1",
      "        OR (CAST(:VERSAO_CONTROLE_ESTOQUE AS numeric) = 2 AND COALESCE(L.forma_entrada_padrao, 'X') <> 'M'))",
      " ORDER BY L.descricao",
  };
}

// Lines of process type 'D' for one company, with no ativa filter and no ORDER BY, so with several
// such lines their order is whatever the server returns.
inline QStringList linhaPadrao() {
  return {
      "SELECT id_linha_producao FROM kavro_pcp.linha_producao",
      " WHERE kavro.permissao_empresa(codigo_empresa) = 1",
      "   AND codigo_empresa = :codigo_empresa",
      "   AND tipo_processo = 'D'",
  };
}

// At most one row for the company; none when it has no parameters row.
inline QStringList parametros() {
  return {
      "SELECT controla_producao_terminal, reclas_produtos_entr_desossa, localiza_materia_prima_desossa,",
      "       utiliza_controle_paradas",
      "  FROM kavro_pcp.parametros WHERE codigo_empresa = :codigo_empresa",
  };
}

// The line's stages in sequencia order; the descricao_ columns give 'Automática' for 'A' and
// 'Manual' for any other value, null included.
inline QStringList processo() {
  return {
      "SELECT LP.id_linha_producao_processo, LP.id_linha_producao, LP.id_processo, P.descricao AS descricao_processo,",
      "       LP.sequencia, LP.pesagem_entrada,",
      "       CASE WHEN LP.pesagem_entrada = 'A' THEN 'Automática' ELSE 'Manual' END AS descricao_entrada,",
      "       CASE WHEN LP.pesagem_saida = 'A' THEN 'Automática' ELSE 'Manual' END AS descricao_saida,",
      "       LP.pesagem_saida, LP.agrupar, LP.imprimir_etiqueta",
      "  FROM kavro_pcp.processo P",
      "  JOIN kavro_pcp.linha_producao_processo LP ON LP.id_processo = P.id_processo",
      " WHERE LP.id_linha_producao = :ID_LINHA_PRODUCAO",
      " ORDER BY LP.sequencia",
  };
}

// The station's weighing parameters for the company. The left joins keep them when no default item
// exists, and then rotina reads 'F' and the item id 0. Items with padrao null or 1 both count as
// default, so two such items give two rows.
inline QStringList parametroBalanca() {
  return {
      "SELECT P.*, B.nome_modelo_balanca, COALESCE(PBI.rotina, 'F') AS rotina,",
      "       COALESCE(PBI.id_parametro_balanca_item, 0) AS id_parametro_balanca_item",
      "  FROM kavro_pcp.parametro_balanca P",
      "  LEFT JOIN kavro_pcp.parametro_balanca_item PBI",
      "         ON PBI.id_parametro_balanca = P.id_parametro_balanca AND (PBI.padrao IS NULL OR PBI.padrao = 1)",
      "  LEFT JOIN kavro_pcp.balanca B ON B.id_balanca = PBI.id_balanca",
      " WHERE P.codigo_empresa = :CODIGO_EMPRESA",
      "   AND P.estacao = :ESTACAO",
  };
}

// One row per order of the line's production tables programmed for the
// date, with what was weighed of it (outside other production places) and
// the situations the list shows and filters on.
inline QStringList pesagemDesossa() {
  // pesadas sums weights for orders in KG and otherwise counts weighings (a null unit counts as
  // 'UN'): weighings of 10.5 and 12 give 22.5 in KG, 2 in UN. Weighings at another place fail the
  // local filter, so an order weighed only elsewhere drops out. ID_PROCESSO 0 skips the stage
  // filter. CONTROLA_PRODUCAO_TERMINAL 1 keeps only orders linked to TERMINAL's station.
  // situacao_op is 'Ativa' for history A or E, 'Desativada' for another code, the table's own
  // situation with none. FILTRA_SITUACAO 0 lists every order, else only those whose situacao_op
  // equals a passed text.
  return {
      "SELECT * FROM (",
      " SELECT X.*,",
      "        CASE WHEN X.d_situacao_tabela_pcp = 'Iniciada' AND X.situacao_historico IS NOT NULL",
      "                  AND X.situacao_historico NOT IN ('A', 'E') THEN 'Programada'",
      "             ELSE X.d_situacao_tabela_pcp END AS situacao_tabela_pcp,",
      "        CASE WHEN X.d_situacao_tabela_pcp = 'Programada' AND X.situacao_historico IS NOT NULL",
      "                  AND X.situacao_historico NOT IN ('A', 'E', 'S') THEN 'Programada'",
      "             WHEN X.situacao_historico IN ('A', 'E') THEN 'Ativa'",
      "             WHEN X.situacao_historico IS NOT NULL THEN 'Desativada'",
      "             ELSE X.d_situacao_tabela_pcp END AS situacao_op",
      "   FROM (",
      "  SELECT CASE WHEN COALESCE(ORDP.codigo_unidade_medida, 'UN') = 'KG' THEN SUM(COALESCE(PESD.peso, 0))",
      "              ELSE COUNT(PESD.id_pesagem_desossa) END AS pesadas,",
      "         CAST(:ID_LOCAL_PRODUCAO AS numeric) AS id_local_producao,",
      "         CASE WHEN PAR.producao_por_local = 1 THEN",
      "                (SELECT LOC.id_local_producao || ' - ' || LOC.descricao FROM kavro_pcp.local_producao LOC",
      "                  WHERE LOC.id_local_producao = CAST(:ID_LOCAL_PRODUCAO AS numeric))",
      "              ELSE PROC.descricao END AS descricao_local,",
      "         ORDP.id_ordem_producao, ORDP.id_procedencia, ORDP.codigo_empresa, ORDP.data, ORDP.data_abate,",
      "         ORDP.quantidade, ORDP.situacao, ORDP.placa, ORDP.codigo_unidade_medida, ORDP.observacao_ordem_producao,",
      "         ORDP.id_tabela_pcp, PROC.descricao AS descricao_procedencia,",
      "         substr(kavro_pcp.pkg_historico_horas_tabela_pcp__situacao_tabela_pcp(ORDP.id_tabela_pcp), 1, 30)",
      "           AS d_situacao_tabela_pcp,",
      "         substr(kavro_pcp.pkg_historico_horas_tabela_pcp__situacao_historico(ORDP.id_tabela_pcp), 1, 1)",
      "           AS situacao_historico,",
      "         T.id_familia, F.descricao AS desc_familia, T.descricao AS descricao_tabela_pcp, TP.operacao,",
      "         (SELECT count(*) FROM kavro_pcp.item_tabela_pcp ITP",
      "           WHERE ITP.id_tabela_pcp = ORDP.id_tabela_pcp AND ITP.id_ordem_venda IS NOT NULL)",
      "           * count(*) AS op_exportacao,",
      "         PR.codigo_produto, PR.descricao AS descricao_produto, PL.numero_lote, PL.descricao AS descricao_lote,",
      "         ORDP.id_parametro_lote, T.origem, CAST(NULL AS numeric) AS lote_abate, PR.forma_movimentacao,",
      "         LA.numero_lote AS lote_abate_etiqueta,",
      "         ORDP.id_tabela_pcp || ' - ' || T.descricao AS desc_quebra, T.prioridade",
      "    FROM kavro_pcp.ordem_producao ORDP",
      "    JOIN kavro_pcp.procedencia PROC ON PROC.id_procedencia = ORDP.id_procedencia",
      // the line and day on the bigint columns themselves, so the planner can
      // use the (line, day) index and estimate the few tables of the day
      "    JOIN kavro_pcp.tabela_pcp TP ON TP.id_tabela_pcp = ORDP.id_tabela_pcp",
      "                                AND TP.id_linha_producao = kavro.numero_para_id(CAST(:ID_LINHA_PRODUCAO AS numeric))",
      "                                AND TP.data_programacao = CAST(:DATA_DESOSSA AS timestamp)",
      "    JOIN kavro_pcp.linha_producao L ON L.id_linha_producao = TP.id_linha_producao",
      "    LEFT JOIN kavro_pec.pesagem_desossa PESD ON PESD.id_ordem_producao = ORDP.id_ordem_producao",
      "    LEFT JOIN kavro_pcp.tabela_pcp T ON T.id_tabela_pcp = ORDP.id_tabela_pcp",
      "    LEFT JOIN kavro_pcp.familia F ON F.id_familia = T.id_familia",
      "    LEFT JOIN kavro_pcp.parametros PAR ON PAR.codigo_empresa = ORDP.codigo_empresa",
      "    LEFT JOIN kavro_ven.produto PR ON PR.sequencial_produto = ORDP.sequencial_produto",
      "    LEFT JOIN kavro_pcp.parametro_lote PL ON PL.id_parametro_lote = ORDP.id_parametro_lote",
      "    LEFT JOIN kavro_pec.lote_abate LA ON LA.id_lote_abate = ORDP.id_lote_abate",
      "   WHERE T.data_programacao = CAST(:DATA_DESOSSA AS timestamp)",
      "     AND (L.tipo_processo <> 'T' OR TP.operacao = 'R')",
      "     AND COALESCE(PESD.id_local_producao, CAST(:ID_LOCAL_PRODUCAO AS numeric)) = CAST(:ID_LOCAL_PRODUCAO AS numeric)",
      "     AND (CAST(:ID_PROCESSO AS numeric) = 0 OR COALESCE(ORDP.id_processo, 0) = CAST(:ID_PROCESSO AS numeric))",
      "     AND COALESCE(kavro_pcp.pkg_linha_producao__visualizaopturno(TP.id_tabela_pcp, TP.id_linha_producao, 'M'), 1) = 1",
      "     AND (CAST(:CONTROLA_PRODUCAO_TERMINAL AS numeric) = 0",
      "          OR (CAST(:CONTROLA_PRODUCAO_TERMINAL AS numeric) = 1",
      "              AND EXISTS (SELECT 1 FROM kavro_pcp.ordem_producao_terminal OPT",
      "                            JOIN kavro_pcp.parametro_balanca PB ON PB.id_parametro_balanca = OPT.id_parametro_balanca",
      "                           WHERE OPT.id_ordem_producao = ORDP.id_ordem_producao",
      "                             AND PB.estacao = CAST(:TERMINAL AS text))))",
      "   GROUP BY ORDP.id_ordem_producao, ORDP.id_procedencia, ORDP.codigo_empresa, ORDP.data, ORDP.data_abate,",
      "            ORDP.quantidade, ORDP.situacao, ORDP.placa, ORDP.codigo_unidade_medida, ORDP.observacao_ordem_producao,",
      "            ORDP.id_tabela_pcp, ORDP.id_parametro_lote, PROC.descricao, PAR.producao_por_local, T.id_familia,",
      "            F.descricao, T.descricao, TP.operacao, PR.codigo_produto, PR.descricao, PL.numero_lote, PL.descricao,",
      "            T.origem, PR.forma_movimentacao, LA.numero_lote, T.prioridade",
      "   ORDER BY T.prioridade, ORDP.id_tabela_pcp, CAST(PR.codigo_produto AS numeric)",
      "   ) X",
      " ) Y",
      " WHERE CAST(:FILTRA_SITUACAO AS numeric) = 0",
      "    OR Y.situacao_op IN (CAST(:PROGRAMADA AS text), CAST(:ATIVA AS text), CAST(:DESATIVADA AS text))",
  };
}

// COALESCE turns a null producao_por_local into 0; no row at all when the company has no
// parameters row.
inline QString producaoPorLocal() {
  return "SELECT COALESCE(producao_por_local, 0) FROM kavro_pcp.parametros WHERE codigo_empresa = :codigo_empresa";
}

// Matches the user case-insensitively; one row per place assigned, none when the user has no
// place.
inline QString localProducaoUsuario() {
  return "SELECT t.id_local_producao FROM kavro_pcp.parametros p"
         "  JOIN kavro_pcp.local_producao_usuario t ON t.id_parametros = p.id_parametros"
         " WHERE p.codigo_empresa = :codigo_empresa AND upper(t.usuario) = upper(SESSION_USER)";
}

// id_pesagem_desossa and liberacao are written as 0; the log id comes in as a parameter, the
// statement generates none.
inline QString gravaLogEncerramento() {
  return "INSERT INTO kavro_pec.pesagem_desossa_log"
         " (id_pesagem_desossa_log, id_pesagem_desossa, data, username, descricao, liberacao, id_ordem_producao)"
         " VALUES (:ID_PESAGEM_DESOSSA_LOG, 0, :DATA, :USERNAME, :DESCRICAO, 0, :ID_ORDEM_PRODUCAO)";
}

// Only the situation column of one order changes, to the value given.
inline QString encerramento() {
  return "UPDATE kavro_pcp.ordem_producao SET situacao = :SITUACAO WHERE id_ordem_producao = :ID_ORDEM_PRODUCAO";
}

// The same derivation as the list's SITUACAO_TABELA_PCP, for one table, now.
inline QString confereSituacao() {
  // Repeats only situacao_tabela_pcp, not situacao_op, so comparing it with the listed column
  // shows whether the table's situation moved since the list was read. :ID_TABELA_PCP is used
  // twice.
  return "SELECT CASE WHEN s.d = 'Iniciada' AND s.h IS NOT NULL AND s.h NOT IN ('A', 'E') THEN 'Programada'"
         "            ELSE s.d END AS situacao_tabela_pcp"
         "  FROM (SELECT substr(kavro_pcp.pkg_historico_horas_tabela_pcp__situacao_tabela_pcp(:ID_TABELA_PCP), 1, 30) AS d,"
         "               substr(kavro_pcp.pkg_historico_horas_tabela_pcp__situacao_historico(:ID_TABELA_PCP), 1, 1) AS h) s";
}

// Passes the table and the stop reason with the fixed third argument 'E'; the statement returns no
// rows.
inline QString desativaEntrada() {
  return "CALL kavro_pcp.pkg_historico_horas_tabela_pcp__ativa_desativa(:p_id_tabela_pcp, :p_motivo_parada, 'E')";
}

}  // namespace kavro::sql
