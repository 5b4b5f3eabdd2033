/*
 * Builds the deboning weighing screen's SQL statements as lists of lines that callers join.
 * Parameters are named and cast on the server: ids go through kavro.numero_para_id and numbers
 * given as text through kavro.texto_para_numero. itensBalancaEstacao supplies a shared CTE prefix
 * that balancasEstacao and portasBalancaEstacao each finish with their own SELECT. produtoIgual
 * and the kId/kSeq constants are spliced into several statements. buscaProduto assembles a UNION
 * from its options, and parametroProducao accepts only two known column names.
 */
#include "desossa/PesagemDesossaDetalheSql.h"

#include <stdexcept>

namespace kavro::sql::detalhe {

namespace {

// The station's scale items with the text that names their port: the
// serial port, or address and TCP port; blank ports are one "no port".
// Both scale statements take their INDICE from here, so a port has the
// same position in both.
QStringList itensBalancaEstacao() {
  // For 'I' communication the port text is the trimmed ip, a colon and the TCP port, and only when
  // ip is non-blank; a null TCP port leaves just the colon. Other items use the trimmed serial
  // port, with blank treated as null. DENSE_RANK minus one numbers distinct ports from 0, and
  // items on the same port share an indice. Ports A, A, B and null give 0, 0, 1, 2, and every null
  // port shares the last number. The list ends inside the WITH, so a SELECT from portas must
  // follow.
  return {
      "WITH itens AS (",
      " SELECT I.id_parametro_balanca_item, I.id_parametro_balanca, I.id_balanca, I.padrao, I.comunicacao,",
      "        COALESCE(I.descricao_balanca, B.nome_modelo_balanca) AS descricao_balanca,",
      "        CASE WHEN I.comunicacao = 'I' THEN",
      "                  CASE WHEN NULLIF(btrim(I.ip), '') IS NOT NULL",
      "                       THEN btrim(I.ip) || ':' || COALESCE(CAST(I.ip_porta AS text), '') END",
      "             ELSE NULLIF(btrim(I.porta), '') END AS porta",
      "   FROM kavro_pcp.parametro_balanca PB",
      "   JOIN kavro_pcp.parametro_balanca_item I ON I.id_parametro_balanca = PB.id_parametro_balanca",
      "   LEFT JOIN kavro_pcp.balanca B ON B.id_balanca = I.id_balanca",
      "  WHERE upper(PB.estacao) = upper(btrim(CAST(:NOME_ESTACAO AS text)))",
      "    AND PB.codigo_empresa = kavro.numero_para_id(CAST(:CODIGO_EMPRESA AS numeric))",
      "), portas AS (",
      // byte order, so that the position never depends on the server's locale
      " SELECT X.*, DENSE_RANK() OVER (ORDER BY X.porta COLLATE \"C\" NULLS LAST) - 1 AS indice FROM itens X",
      ")",
  };
}

// A product code as bound (number or text) compared with the product's.
QString produtoIgual(const QString& alias, const QString& parametro) {
  // The comparison is numeric, so a product code bound as "00123" matches 123; both arguments are
  // program text spliced into the statement.
  return QStringLiteral("CAST(%1.codigo_produto AS numeric) = kavro.texto_para_numero(CAST(:%2 AS text))")
      .arg(alias, parametro);
}

// These fragments are spliced into buscaProduto, so one bound parameter can appear in several
// places.
const char* const kIdTabela = "kavro.numero_para_id(CAST(:ID_TABELA_PCP AS numeric))";
const char* const kSeqProduto = "kavro.numero_para_id(CAST(:SEQUENCIAL_PRODUTO AS numeric))";
const char* const kIdFamilia = "kavro.numero_para_id(CAST(:ID_FAMILIA AS numeric))";

}  // namespace

// Lists the orders of a line's tables programmed for the given day. The product part of
// descricao_op appears only when the order has a product, and the whole text is cut to 200
// characters. ID_PROCESSO null or 0 keeps every process. CONTROLA_PRODUCAO_TERMINAL equal to 1
// keeps only orders assigned to the TERMINAL station, compared without case. The two situation
// functions are computed in the subquery so the outer WHERE can filter on their results.
QStringList ordemProducao() {
  return {
      "SELECT X.descricao_op, X.id_tabela_pcp, X.sequencial_produto, X.id_ordem_producao, X.codigo_produto,",
      "       X.id_recepcao_produto, X.codigo_unidade_medida, X.forma_movimentacao, X.ignora_leitura_etiqueta,",
      "       X.id_recepcao_item_rastreado, X.ignora_pesagem_conferencia",
      "  FROM (",
      " SELECT substr('OP: ' || O.id_tabela_pcp || ' - ' || T.descricao ||",
      "               CASE WHEN P.sequencial_produto IS NOT NULL",
      "                    THEN ' Produto: ' || P.codigo_produto || ' - ' || P.descricao ELSE '' END, 1, 200) AS descricao_op,",
      "        O.id_tabela_pcp, O.sequencial_produto, O.id_ordem_producao, P.codigo_produto, O.id_recepcao_produto,",
      "        O.codigo_unidade_medida, P.forma_movimentacao, O.ignora_leitura_etiqueta, O.id_recepcao_item_rastreado,",
      "        O.ignora_pesagem_conferencia,",
      "        kavro_pcp.pkg_historico_horas_tabela_pcp__situacao_tabela_pcp(O.id_tabela_pcp) AS situacao_tabela,",
      "        kavro_pcp.pkg_historico_horas_tabela_pcp__situacao_historico(O.id_tabela_pcp) AS situacao_historico",
      "   FROM kavro_pcp.tabela_pcp T",
      "   JOIN kavro_pcp.linha_producao L ON L.id_linha_producao = T.id_linha_producao",
      "   JOIN kavro_pcp.ordem_producao O ON O.id_tabela_pcp = T.id_tabela_pcp",
      "   LEFT JOIN kavro_ven.produto P ON P.sequencial_produto = O.sequencial_produto",
      "  WHERE T.id_linha_producao = kavro.numero_para_id(CAST(:ID_LINHA_PRODUCAO AS numeric))",
      "    AND T.data_programacao = date_trunc('day', CAST(:DATA_DESOSSA AS timestamp))",
      "    AND (L.tipo_processo <> 'T' OR T.operacao = 'R')",
      "    AND (COALESCE(CAST(:ID_PROCESSO AS numeric), 0) = 0",
      "         OR O.id_processo = kavro.numero_para_id(CAST(:ID_PROCESSO AS numeric)))",
      "    AND (COALESCE(CAST(:CONTROLA_PRODUCAO_TERMINAL AS numeric), 0) <> 1",
      "         OR EXISTS (SELECT 1 FROM kavro_pcp.ordem_producao_terminal OPT",
      "                      JOIN kavro_pcp.parametro_balanca PB ON PB.id_parametro_balanca = OPT.id_parametro_balanca",
      "                     WHERE OPT.id_ordem_producao = O.id_ordem_producao",
      "                       AND upper(PB.estacao) = upper(btrim(CAST(:TERMINAL AS text)))))",
      " ) X",
      // "Iniciada" with a history other than active counts as "Programada"
      " WHERE X.situacao_tabela = 'Iniciada'",
      "   AND X.situacao_historico IN ('A', 'E')",
      " ORDER BY X.id_ordem_producao",
  };
}

// The default items come first, then the rest in item id order.
QStringList balancasEstacao() {
  QStringList s = itensBalancaEstacao();
  s << "SELECT descricao_balanca, id_balanca, id_parametro_balanca_item, porta, id_parametro_balanca,"
    << "       padrao, indice, comunicacao"
    << "  FROM portas"
    // 1 or null is the default item
    << " ORDER BY CASE WHEN COALESCE(padrao, 1) = 1 THEN 0 ELSE 1 END, id_parametro_balanca_item";
  return s;
}

// One row per port: the lowest item id, and the communication of that same lowest item. Items 5
// ('S') and 9 ('I') on one port give 5 and 'S'.
QStringList portasBalancaEstacao() {
  QStringList s = itensBalancaEstacao();
  s << "SELECT indice, porta, MIN(id_parametro_balanca_item) AS id_parametro_balanca_item,"
    << "       (array_agg(comunicacao ORDER BY id_parametro_balanca_item))[1] AS comunicacao"
    << "  FROM portas"
    << " GROUP BY indice, porta"
    << " ORDER BY indice";
  return s;
}

// hora_atual comes from the database server's clock as HH24:MI. The LEFT JOIN keeps the row when
// there is no quartering movement type.
QStringList parametrosProducao() {
  return {
      "SELECT P.hora_inicio_dia, to_char(LOCALTIMESTAMP(0), 'HH24:MI') AS hora_atual,",
      "       P.limite_peso_minimo, P.limite_peso_maximo, P.pecas_maxima_gancheira,",
      "       P.tipo_mov_quarteio_entrada, TM.especie_relacionada AS especie_relacionada_quarteio,",
      "       P.utiliza_quebra_frio_desossa, P.data_abate_mercado_destino, P.exige_produto_materia_prima_op,",
      "       P.utiliza_controle_producao",
      "  FROM kavro_pcp.parametros P",
      "  LEFT JOIN kavro_mat.tipo_movimentacao TM ON TM.codigo_tipo_movimentacao = P.tipo_mov_quarteio_entrada",
      " WHERE P.codigo_empresa = kavro.numero_para_id(CAST(:codigo_empresa AS numeric))",
  };
}

// Login names are compared whole and without case: a pattern match would
// let a name with "_" or "%" read another employee's permissions.
QStringList funcionario() {
  // btrim and upper on both sides make " Ana " and "ana" the same login.
  return {
      "SELECT F.permite_pesagem_desossa_manual, F.permitir_pesagem_desossa_aut, F.pesagem_desossa_manual,",
      "       F.pesagem_desossa_leitor, F.nome, F.username",
      "  FROM kavro_rh.funcionario F",
      " WHERE upper(btrim(F.username)) = upper(btrim(CAST(:USUARIO AS text)))",
  };
}

// The inner join returns no row when the company itself is missing.
QStringList parametroNumeroEtiqueta() {
  return {
      "SELECT P.id_parametro_numero_etiqueta, P.codigo_empresa, P.formato_numero_caixa, P.imprime_empresa, E.sif",
      "  FROM kavro_pcp.parametro_numero_etiqueta P",
      "  JOIN kavro_fis.empresa E ON E.codigo_empresa = P.codigo_empresa",
      " WHERE P.codigo_empresa = kavro.numero_para_id(CAST(:codigo_empresa AS numeric))",
  };
}

// The LEFT JOIN keeps the parameters row even without a return warehouse.
QStringList parametrosVendas() {
  return {
      "SELECT T.almoxarifado_devolucao, AL.nome AS descricao, AL.devolucao",
      "  FROM kavro_ven.parametros T",
      "  LEFT JOIN kavro_mat.almoxarifado AL ON AL.codigo_almoxarifado = T.almoxarifado_devolucao",
      " WHERE T.codigo_empresa = kavro.numero_para_id(CAST(:codigo_empresa AS numeric))",
  };
}

// The addresses of one warehouse, ordered by their search text.
QStringList enderecamento() {
  return {
      "SELECT E.id_endereco_almoxarifado, E.busca, E.descricao",
      "  FROM kavro_mat.endereco_almoxarifado E",
      " WHERE E.codigo_almoxarifado = kavro.numero_para_id(CAST(:CODIGO_ALMOXARIFADO AS numeric))",
      " ORDER BY E.busca, E.id_endereco_almoxarifado",
  };
}

// Species of the lots the user works with, of the company (species of no
// company serve every company). A family (non-zero) keeps the lots of that
// family; an origin (non-blank) keeps the lots of that origin and those
// that name none.
QStringList especie() {
  // Both optional filters read the same parameter twice: FAMILIA is converted from text, and
  // ORIGEM is trimmed before it is compared.
  return {
      "SELECT E.id_especie_gado, E.descricao",
      "  FROM kavro_pec.especie_gado E",
      " WHERE (E.codigo_empresa IS NULL OR E.codigo_empresa = kavro.numero_para_id(CAST(:CODIGO_EMPRESA AS numeric)))",
      "   AND EXISTS (SELECT 1",
      "                 FROM kavro_pcp.parametro_lote_especie LE",
      "                 JOIN kavro_pcp.parametro_lote L ON L.id_parametro_lote = LE.id_parametro_lote",
      "                 JOIN kavro_pcp.parametro_lote_usuario U ON U.id_parametro_lote = L.id_parametro_lote",
      "                WHERE LE.id_especie_gado = E.id_especie_gado",
      "                  AND L.codigo_empresa = kavro.numero_para_id(CAST(:CODIGO_EMPRESA AS numeric))",
      "                  AND U.usuario = lower(btrim(CAST(:USUARIO AS text)))",
      "                  AND (COALESCE(kavro.texto_para_numero(CAST(:FAMILIA AS text)), 0) = 0",
      "                       OR EXISTS (SELECT 1 FROM kavro_pcp.familia_lote FL",
      "                                   WHERE FL.id_parametro_lote = L.id_parametro_lote",
      "                                     AND FL.id_familia = kavro.numero_para_id(",
      "                                           kavro.texto_para_numero(CAST(:FAMILIA AS text)))))",
      "                  AND (COALESCE(btrim(CAST(:ORIGEM AS text)), '') = ''",
      "                       OR L.origem IS NULL OR L.origem = btrim(CAST(:ORIGEM AS text))))",
      " ORDER BY E.id_especie_gado",
  };
}

// Every typing, in id order.
QStringList tipificacao() {
  return {
      "SELECT id_tipificacao_gado, descricao FROM kavro_pec.tipificacao_gado ORDER BY id_tipificacao_gado",
  };
}

// Every carcass quality, in id order.
QStringList qualidade() {
  return {
      "SELECT id_qualidade_carcaca, descricao FROM kavro_pec.qualidade_carcaca ORDER BY id_qualidade_carcaca",
  };
}

// A null forma_entrada reads as 'Balança', and a letter outside the four gives null. With a
// non-zero ID_LOCAL_PRODUCAO, weighings that have no production place never match.
QStringList principal() {
  return {
      "SELECT PD.id_pesagem_desossa, PD.numero, PD.peso, PD.data_movimento,",
      "       E.descricao AS especie, TG.descricao AS tipificacao, Q.descricao AS qualidade,",
      "       P.codigo_produto, P.descricao AS descricao_produto, PL.numero_lote, PL.descricao AS descricao_lote,",
      "       CASE COALESCE(PD.forma_entrada, 'B') WHEN 'B' THEN 'Balança' WHEN 'M' THEN 'Manual'",
      "                                            WHEN 'L' THEN 'Leitor' WHEN 'A' THEN 'Leitor/Bal' END AS forma_entrada,",
      "       PD.etiqueta_rastreabilidade, PD.peso_recipiente, PD.qtde_vara, PD.tara_total_vara, PD.id_ordem_producao,",
      "       PD.id_especie_gado, PD.id_tipificacao_gado, PD.id_qualidade_carcaca, PD.sequencial_produto,",
      "       PD.id_parametro_lote, PD.id_lote_entrada, PD.id_quarteio, PD.usuario, PD.nome_terminal,",
      "       PD.id_local_producao, PD.tara_gancheira, PD.tara_carretilha, PD.tara_balancim, PD.id_recipiente_industrial",
      "  FROM kavro_pec.pesagem_desossa PD",
      "  LEFT JOIN kavro_pec.especie_gado E ON E.id_especie_gado = PD.id_especie_gado",
      "  LEFT JOIN kavro_pec.tipificacao_gado TG ON TG.id_tipificacao_gado = PD.id_tipificacao_gado",
      "  LEFT JOIN kavro_pec.qualidade_carcaca Q ON Q.id_qualidade_carcaca = PD.id_qualidade_carcaca",
      "  LEFT JOIN kavro_ven.produto P ON P.sequencial_produto = PD.sequencial_produto",
      "  LEFT JOIN kavro_pcp.parametro_lote PL ON PL.id_parametro_lote = PD.id_parametro_lote",
      " WHERE PD.id_ordem_producao = kavro.numero_para_id(CAST(:ID_ORDEM_PRODUCAO AS numeric))",
      "   AND (COALESCE(CAST(:ID_LOCAL_PRODUCAO AS numeric), 0) = 0",
      "        OR COALESCE(PD.id_local_producao, 0) = CAST(:ID_LOCAL_PRODUCAO AS numeric))",
      " ORDER BY PD.numero DESC",
      // The grid is reread after every weighing: it shows the latest ones,
      // so that a weighing costs the same on a long order as on a new one
      // (the totals panel and the report cover the whole order).
      " LIMIT 100",
  };
}

// Three blocks of one row each, so the result is one row also without
// orders or weighings. Pieces of a kilogram order are its weight over the
// reference piece weight, the weight of a unit order its pieces times it;
// the day's pieces are rounded up (.499 added before rounding); tables of
// origin 'I' count the product's quantity as weight and no pieces.
QStringList total() {
  // prm replaces a zero or null PESO_BRUTO with 1 so the divisions cannot fail. A KG order of 500
  // with reference 25 gives 20 pieces and 500 kg; a unit order of 20 gives 20 pieces and 500 kg.
  // ordens takes the given table plus the same line's origin 'P' tables of that day, and counts
  // and sums every weighing of each order. The product block uses the main product when the line
  // allows raw-material substitution. For the day's pieces, 20.2 becomes 21 and 20.0 stays 20.
  // restantes repeats the product's remaining weight.
  return {
      "WITH prm AS (",
      " SELECT kavro.numero_para_id(CAST(:ID_TABELA_PCP AS numeric)) AS id_tabela,",
      "        kavro.texto_para_numero(CAST(:CODIGO_PRODUTO AS text)) AS produto,",
      "        kavro.texto_para_numero(CAST(:CODIGO_PRODUTO_PRINCIPAL AS text)) AS principal,",
      "        COALESCE(btrim(CAST(:TIPO_LINHA AS text)), '') AS tipo_linha,",
      "        date_trunc('day', CAST(:DATA_PRODUCAO AS timestamp)) AS dia,",
      "        COALESCE(NULLIF(CAST(:PESO_BRUTO AS numeric), 0), 1) AS peso_bruto",
      "), ordens AS (",
      " SELECT O.id_ordem_producao, O.id_tabela_pcp, T.id_linha_producao, T.origem, T.data_programacao,",
      "        CAST(P.codigo_produto AS numeric) AS codigo_produto, upper(O.codigo_unidade_medida) AS unidade,",
      "        CASE WHEN upper(O.codigo_unidade_medida) = 'KG' THEN O.quantidade",
      "             ELSE O.quantidade * prm.peso_bruto END AS peso_produzir,",
      "        CASE WHEN upper(O.codigo_unidade_medida) = 'KG' THEN O.quantidade / prm.peso_bruto",
      "             ELSE O.quantidade END AS qtde_produzir,",
      "        O.quantidade,",
      "        (SELECT count(*) FROM kavro_pec.pesagem_desossa PD",
      "          WHERE PD.id_ordem_producao = O.id_ordem_producao) AS qtde_registrada,",
      "        (SELECT COALESCE(sum(PD.peso), 0) FROM kavro_pec.pesagem_desossa PD",
      "          WHERE PD.id_ordem_producao = O.id_ordem_producao) AS peso_registrado",
      "   FROM prm",
      "   JOIN kavro_pcp.tabela_pcp T0 ON T0.id_tabela_pcp = prm.id_tabela",
      "   JOIN kavro_pcp.tabela_pcp T ON T.id_tabela_pcp = T0.id_tabela_pcp",
      "                              OR (T.id_linha_producao = T0.id_linha_producao",
      "                                  AND T.data_programacao = prm.dia AND T.origem = 'P')",
      "   JOIN kavro_pcp.ordem_producao O ON O.id_tabela_pcp = T.id_tabela_pcp",
      "   LEFT JOIN kavro_ven.produto P ON P.sequencial_produto = O.sequencial_produto",
      "), op AS (",
      " SELECT COALESCE(sum(qtde_registrada), 0) AS qr, COALESCE(sum(peso_registrado), 0) AS pr,",
      "        COALESCE(sum(qtde_produzir), 0) AS qp, COALESCE(sum(peso_produzir), 0) AS pp",
      "   FROM ordens, prm WHERE ordens.id_tabela_pcp = prm.id_tabela AND ordens.origem <> 'I'",
      "), produto AS (",
      " SELECT COALESCE(sum(qtde_registrada), 0) AS qr, COALESCE(sum(peso_registrado), 0) AS pr,",
      "        COALESCE(sum(CASE WHEN ordens.origem = 'I' THEN 0 ELSE qtde_produzir END), 0) AS qp,",
      "        COALESCE(sum(CASE WHEN ordens.origem = 'I' THEN ordens.quantidade ELSE peso_produzir END), 0) AS pp,",
      "        max(ordens.unidade) AS unidade",
      "   FROM ordens, prm",
      "   JOIN kavro_pcp.tabela_pcp T0 ON T0.id_tabela_pcp = prm.id_tabela",
      "   JOIN kavro_pcp.linha_producao L ON L.id_linha_producao = T0.id_linha_producao",
      "  WHERE ordens.id_tabela_pcp = prm.id_tabela",
      "    AND ordens.codigo_produto = CASE WHEN L.permitir_subst_mp_ent_prod = 1 THEN prm.principal ELSE prm.produto END",
      "), dia AS (",
      " SELECT COALESCE(sum(qtde_registrada), 0) AS qr, COALESCE(sum(peso_registrado), 0) AS pr,",
      "        round(COALESCE(sum(qtde_produzir), 0) + 0.499) AS qp, COALESCE(sum(peso_produzir), 0) AS pp",
      "   FROM ordens, prm",
      "  WHERE ordens.origem = 'P' AND ordens.data_programacao = prm.dia AND prm.tipo_linha <> 'I'",
      "), r AS (",
      " SELECT round(op.qr, 3) AS qr_op, round(op.pr, 3) AS pr_op, round(op.qp, 3) AS qp_op, round(op.pp, 3) AS pp_op,",
      "        round(produto.qr, 3) AS qr_pro, round(produto.pr, 3) AS pr_pro, round(produto.qp, 3) AS qp_pro,",
      "        round(produto.pp, 3) AS pp_pro, produto.unidade,",
      "        round(dia.qr, 3) AS qr_dia, round(dia.pr, 3) AS pr_dia, round(dia.qp, 3) AS qp_dia, round(dia.pp, 3) AS pp_dia",
      "   FROM op, produto, dia",
      ")",
      "SELECT qr_op AS qtde_registrada_op, pr_op AS peso_registrado_op, qp_op AS qtde_a_produzir_op,",
      "       pp_op AS peso_a_produzir_op, qp_op - qr_op AS qtde_restante_op, pp_op - pr_op AS peso_restante_op,",
      "       'PC' AS unidade_registrada_op,",
      "       qr_pro AS qtde_registrada_produto, pr_pro AS peso_registrado_produto, qp_pro AS qtde_a_produzir_produto,",
      "       pp_pro AS peso_a_produzir_produto, qp_pro - qr_pro AS qtde_restante_produto,",
      "       pp_pro - pr_pro AS peso_restante_produto, COALESCE(unidade, '') AS unidade_registrada_produto,",
      "       qr_dia AS qtde_registrada_dia, pr_dia AS peso_registrado_dia, qp_dia AS qtde_a_produzir_dia,",
      "       pp_dia AS peso_a_produzir_dia, qp_dia - qr_dia AS qtde_restante_dia, pp_dia - pr_dia AS peso_restante_dia,",
      "       'PC' AS unidade_registrada_dia,",
      "       pp_pro - pr_pro AS restantes",
      "  FROM r",
  };
}

// The average weight of the boxes traced to the order's received item, or
// the product's reference weight when the order has no traced item. The
// first branch yields no row for an untraced order (an aggregate without
// GROUP BY would give a null row and hide the reference weight).
QStringList pesoMedioOrdem() {
  // ORDER BY puts a traced average ahead of the reference weight. A traced order whose item has no
  // boxes matches neither branch and yields no row.
  return {
      "SELECT X.peso FROM (",
      " SELECT 1 AS ordem, avg(LE.peso) AS peso",
      "   FROM kavro_pcp.ordem_producao O",
      "   JOIN kavro_pcp.lote_entrada LE ON LE.sequencial_produto = O.sequencial_produto",
      "                                 AND LE.id_rastreio_origem = O.id_recepcao_item_rastreado",
      "  WHERE O.id_ordem_producao = kavro.numero_para_id(CAST(:ID_ORDEM_PRODUCAO AS numeric))",
      "  GROUP BY O.id_ordem_producao",
      " UNION ALL",
      " SELECT 2 AS ordem, P.peso_bruto",
      "   FROM kavro_pcp.ordem_producao O",
      "   JOIN kavro_ven.produto P ON P.sequencial_produto = O.sequencial_produto",
      "  WHERE O.id_ordem_producao = kavro.numero_para_id(CAST(:ID_ORDEM_PRODUCAO AS numeric))",
      "    AND O.id_recepcao_item_rastreado IS NULL",
      ") X",
      " ORDER BY X.ordem",
  };
}

// max gives a single NULL row when the order has no weighings.
QStringList numeroPesagem() {
  return {
      "SELECT max(PD.numero) AS numero FROM kavro_pec.pesagem_desossa PD",
      " WHERE PD.id_ordem_producao = kavro.numero_para_id(CAST(:ID_ORDEM_PRODUCAO AS numeric))",
  };
}

// Marks the order 'P' whatever its current situation.
QStringList atualizaOrdemProducao() {
  return {
      "UPDATE kavro_pcp.ordem_producao SET situacao = 'P'",
      " WHERE id_ordem_producao = kavro.numero_para_id(CAST(:ID_ORDEM_PRODUCAO AS numeric))",
  };
}

// The reference gross weight of the product with the bound code.
QStringList pesoBruto() {
  return {
      "SELECT P.peso_bruto FROM kavro_ven.produto P WHERE " + produtoIgual("P", "CODIGO_PRODUTO"),
  };
}

// The description of the product with the bound code.
QStringList descricaoProduto() {
  return {
      "SELECT P.descricao FROM kavro_ven.produto P WHERE " + produtoIgual("P", "CODIGO_PRODUTO"),
  };
}

// COALESCE covers only a null value; a company with no parameters row gives no row.
QStringList habilitadoUe() {
  return {
      "SELECT COALESCE(habilitado_ue, 0) AS habilitado_ue FROM kavro_pec.parametros",
      " WHERE codigo_empresa = kavro.numero_para_id(CAST(:codigo_empresa AS numeric))",
  };
}

// A blank or null coluna_relacionada returns every item of the layout; otherwise it returns only
// that column, compared without case, in position order.
QStringList parametroCodigoBarras() {
  return {
      "SELECT I.coluna_relacionada, I.posicao, I.qtd_digitos, I.id_item_parametro_codigo_barras,",
      "       P.id_parametro_codigo_barras, P.campo_chave",
      "  FROM kavro_pcp.parametro_codigo_barras P",
      "  JOIN kavro_pcp.item_parametro_codigo_barras I ON I.id_parametro_codigo_barras = P.id_parametro_codigo_barras",
      " WHERE P.campo_chave = CAST(:campo_chave AS numeric)",
      "   AND (COALESCE(btrim(CAST(:coluna_relacionada AS text)), '') = ''",
      "        OR upper(I.coluna_relacionada) = upper(btrim(CAST(:coluna_relacionada AS text))))",
      " ORDER BY I.posicao, I.id_item_parametro_codigo_barras",
  };
}

// Only these two names reach the SQL text; " tara_gancheira " is accepted, and any other name
// throws invalid_argument before a statement is built.
QStringList parametroProducao(const QString& coluna) {
  // the statement takes the program's spelling, never the caller's text
  const QString nome = coluna.trimmed().toUpper();
  QString fixa;
  if (nome == QLatin1String("TARA_CARRETILHA"))
    fixa = QStringLiteral("tara_carretilha");
  else if (nome == QLatin1String("TARA_GANCHEIRA"))
    fixa = QStringLiteral("tara_gancheira");
  else
    throw std::invalid_argument("column not allowed for the production parameters: " + coluna.toStdString());
  return {
      QStringLiteral("SELECT %1 FROM kavro_pcp.parametros").arg(fixa),
      " WHERE codigo_empresa = kavro.numero_para_id(CAST(:CODIGO_EMPRESA AS numeric))",
  };
}

// A lot matches only if it is linked to the family as well as to the company and number.
QStringList loteFamilia() {
  return {
      "SELECT L.id_parametro_lote, L.descricao",
      "  FROM kavro_pcp.parametro_lote L",
      "  JOIN kavro_pcp.familia_lote F ON F.id_parametro_lote = L.id_parametro_lote",
      " WHERE L.codigo_empresa = kavro.numero_para_id(CAST(:codigo_empresa AS numeric))",
      "   AND L.numero_lote = kavro.numero_para_id(kavro.texto_para_numero(CAST(:numero_lote AS text)))",
      "   AND F.id_familia = kavro.numero_para_id(CAST(:id_familia AS numeric))",
  };
}

// The lot number arrives as text and goes through texto_para_numero and then numero_para_id.
QStringList lotePorNumero() {
  return {
      "SELECT L.id_parametro_lote, L.descricao",
      "  FROM kavro_pcp.parametro_lote L",
      " WHERE L.numero_lote = kavro.numero_para_id(kavro.texto_para_numero(CAST(:NUMERO_LOTE AS text)))",
      "   AND L.codigo_empresa = kavro.numero_para_id(CAST(:codigo_empresa AS numeric))",
  };
}

// The quoted aliases are the captions of the search grid. With porFamilia a third EXISTS is
// appended, and ID_FAMILIA must then be bound.
QStringList pesquisaLote(bool porFamilia) {
  QStringList s{
      "SELECT L.numero_lote AS \"Número Lote\", L.descricao AS \"Descrição\", L.codigo_empresa AS \"Empresa\",",
      "       L.origem AS \"Origem\", L.operacao AS \"Operação\"",
      "  FROM kavro_pcp.parametro_lote L",
      " WHERE L.codigo_empresa = kavro.numero_para_id(CAST(:codigo_empresa AS numeric))",
      "   AND EXISTS (SELECT 1 FROM kavro_pcp.parametro_lote_usuario U",
      "                WHERE U.id_parametro_lote = L.id_parametro_lote",
      "                  AND U.usuario = lower(btrim(CAST(:USUARIO AS text))))",
      "   AND EXISTS (SELECT 1 FROM kavro_pcp.parametro_lote_especie E",
      "                WHERE E.id_parametro_lote = L.id_parametro_lote",
      "                  AND E.id_especie_gado = kavro.numero_para_id(CAST(:ID_ESPECIE AS numeric)))",
  };
  if (porFamilia)
    s << "   AND EXISTS (SELECT 1 FROM kavro_pcp.familia_lote F"
      << "                WHERE F.id_parametro_lote = L.id_parametro_lote"
      << "                  AND F.id_familia = kavro.numero_para_id(CAST(:ID_FAMILIA AS numeric)))";
  return s;
}

// filtroPesquisa picks two caption columns instead of the full product columns, and the outer
// SELECT DISTINCT names the same set. Stock control version 2 lists the products ordered on the
// table. Otherwise, yield with a family lists family products, narrowed to the order's product
// when raw material is required. Without that, required raw material alone lists the order's
// product. The composed and substitute parts are added as the options allow.
QStringList buscaProduto(const OpcoesBuscaProduto& o, bool filtroPesquisa) {
  const QString colunas = filtroPesquisa
      ? QStringLiteral("P.codigo_produto AS \"Código\", P.descricao AS \"Descrição\"")
      : QStringLiteral("P.forma_movimentacao, P.sequencial_produto, P.descricao, P.codigo_produto, P.tara_carretilha,"
                       " P.tara_gancheira, P.apuracao_quantidade_expedida, P.tara_balancim, P.tipo_classificacao");
  const QString de = QStringLiteral("SELECT ") + colunas + QStringLiteral(" FROM kavro_ven.produto P WHERE ");

  // the order's table has an order of this product as raw material
  const QString materiaPrimaTabela =
      QStringLiteral("EXISTS (SELECT 1 FROM kavro_pcp.ordem_producao OP WHERE OP.id_tabela_pcp = %1"
                     " AND OP.sequencial_produto = P.sequencial_produto)")
          .arg(kIdTabela);
  // The bound product itself, and only if it is also ordered on the table.
  const QString produtoDaOrdem = QStringLiteral("P.sequencial_produto = %1 AND ").arg(kSeqProduto) + materiaPrimaTabela;
  const QString daFamilia =
      QStringLiteral("P.codigo_material IN (SELECT FMP.codigo_material FROM kavro_pcp.familia_materia_prima FMP"
                     " WHERE FMP.id_familia = %1)")
          .arg(kIdFamilia);
  // Products with exactly one component at romaneio_composicao 0, where that component is ordered
  // on the table; with one row per group, min() is that component.
  const QString composto =
      QStringLiteral("P.sequencial_produto IN (SELECT C.sequencial_produto FROM kavro_ven.composicao C"
                     " WHERE C.romaneio_composicao = 0 GROUP BY C.sequencial_produto"
                     " HAVING count(*) = 1 AND EXISTS (SELECT 1 FROM kavro_pcp.ordem_producao OP"
                     " WHERE OP.id_tabela_pcp = %1 AND OP.sequencial_produto = min(C.sequencial_produto_componente)))")
          .arg(kIdTabela);
  // Substitute materials of recipe items marked alteracao_producao = 1, for products on the table,
  // whose raw material is the bound product, and only while that product is ordered on the table.
  const QString substituto =
      QStringLiteral("P.codigo_material IN (SELECT S.codigo_material"
                     " FROM kavro_pcp.ficha_tecnica_item_sub S"
                     " JOIN kavro_pcp.ficha_tecnica_item FI ON FI.id_ficha_tecnica_item = S.id_ficha_tecnica_item"
                     " JOIN kavro_pcp.ficha_tecnica FT ON FT.id_ficha_tecnica = FI.id_ficha_tecnica"
                     " JOIN kavro_pcp.item_tabela_pcp ITP ON ITP.sequencial_produto = FT.sequencial_produto"
                     " JOIN kavro_ven.produto MP ON MP.codigo_material = FI.codigo_material"
                     " WHERE FI.alteracao_producao = 1 AND ITP.id_tabela_pcp = %1 AND MP.sequencial_produto = %2"
                     " AND EXISTS (SELECT 1 FROM kavro_pcp.ordem_producao OP WHERE OP.id_tabela_pcp = %1"
                     " AND OP.sequencial_produto = MP.sequencial_produto))")
          .arg(kIdTabela, kSeqProduto);

  QStringList partes;
  // The order's product is required only under stock control version 1 with the raw-material
  // demand on.
  const bool exige = o.versaoControleEstoque == 1 && o.exigeMateriaPrimaOP == 1;
  if (o.versaoControleEstoque == 2) {
    partes << de + materiaPrimaTabela;
    if (o.reclassifica == 1) partes << de + composto;
  } else if (o.utilizaRendimento == 1 && o.temFamilia) {
    partes << de + daFamilia + (exige ? QStringLiteral(" AND ") + produtoDaOrdem : QString());
    if (o.reclassifica == 1) partes << de + composto;
    if (exige && o.permiteSubstituicao == 1) partes << de + substituto;
  } else if (exige) {
    partes << de + produtoDaOrdem;
    if (o.reclassifica == 1) partes << de + composto;
    // Here the substitutes are also restricted to the family, so ID_FAMILIA is part of this
    // statement.
    if (o.permiteSubstituicao == 1) partes << de + substituto + QStringLiteral(" AND ") + daFamilia;
  } else {
    // No case applies, so the caller gets an empty list and no statement.
    return {};
  }

  QStringList s;
  s << QStringLiteral("SELECT DISTINCT %1 FROM (")
           .arg(filtroPesquisa ? QStringLiteral("\"Código\", \"Descrição\"")
                               : QStringLiteral("forma_movimentacao, sequencial_produto, descricao, codigo_produto,"
                                                " tara_carretilha, tara_gancheira, apuracao_quantidade_expedida,"
                                                " tara_balancim, tipo_classificacao"));
  // The parts are separated by UNION lines inside the TMP subquery, e.g. two parts give the
  // opening line, part one, " UNION", part two and ") TMP".
  for (int i = 0; i < partes.size(); ++i) {
    if (i > 0) s << QStringLiteral(" UNION");
    s << QStringLiteral(" ") + partes[i];
  }
  s << QStringLiteral(") TMP");
  return s;
}

// The table's orders for the bound product, in order id sequence.
QStringList formaEntradaOP() {
  return {
      "SELECT OP.ignora_pesagem_conferencia, OP.ignora_leitura_etiqueta",
      "  FROM kavro_pcp.ordem_producao OP",
      "  JOIN kavro_ven.produto P ON P.sequencial_produto = OP.sequencial_produto",
      " WHERE OP.id_tabela_pcp = kavro.numero_para_id(CAST(:ID_TABELA_PCP AS numeric))",
      "   AND " + produtoIgual("P", "CODIGO_PRODUTO"),
      " ORDER BY OP.id_ordem_producao",
  };
}

// The last weighing of the order for the production place. Its box is the
// quartering box it created, else the raw-material box it consumed.
QStringList ultimoPeso() {
  // Ties on numero fall back to the newest weighing id. The place filter behaves as in principal.
  return {
      "SELECT PD.id_pesagem_desossa, PD.numero, PD.id_quarteio,",
      "       COALESCE(LQ.numero_caixa, LE.numero_caixa) AS numero_caixa,",
      "       PD.etiqueta_rastreabilidade, PD.id_lote_entrada, Q.id_lote_entrada AS id_lote_entrada_quarteio",
      "  FROM kavro_pec.pesagem_desossa PD",
      "  LEFT JOIN kavro_pcp.lote_entrada LE ON LE.id_lote_entrada = PD.id_lote_entrada",
      "  LEFT JOIN kavro_pcp.quarteio Q ON Q.id_quarteio = PD.id_quarteio",
      "  LEFT JOIN kavro_pcp.lote_entrada LQ ON LQ.id_lote_entrada = Q.id_lote_entrada",
      " WHERE PD.id_ordem_producao = kavro.numero_para_id(CAST(:ID_ORDEM_PRODUCAO AS numeric))",
      "   AND (COALESCE(CAST(:ID_LOCAL_PRODUCAO AS numeric), 0) = 0",
      "        OR COALESCE(PD.id_local_producao, 0) = CAST(:ID_LOCAL_PRODUCAO AS numeric))",
      " ORDER BY PD.numero DESC, PD.id_pesagem_desossa DESC",
      " LIMIT 1",
  };
}

// Only the parameter is trimmed, not the stored box number; the newest box comes first.
QStringList verificaEtqGancheira() {
  return {
      "SELECT L.id_gancheira FROM kavro_pcp.lote_entrada L",
      " WHERE L.numero_caixa = btrim(CAST(:NUMERO_CAIXA AS text)) AND L.id_gancheira IS NOT NULL",
      " ORDER BY L.id_lote_entrada DESC",
  };
}

// The boxes hung on one rail, oldest first.
QStringList etiquetasGancheira() {
  return {
      "SELECT L.numero_caixa, L.id_lote_entrada FROM kavro_pcp.lote_entrada L",
      " WHERE L.id_gancheira = kavro.numero_para_id(CAST(:ID_GANCHEIRA AS numeric))",
      " ORDER BY L.id_lote_entrada",
  };
}

// The inner join drops a box whose product no longer exists.
QStringList loteEntrada() {
  return {
      "SELECT L.*, P.codigo_produto, P.descricao AS desc_produto",
      "  FROM kavro_pcp.lote_entrada L",
      "  JOIN kavro_ven.produto P ON P.sequencial_produto = L.sequencial_produto",
      " WHERE L.id_lote_entrada = kavro.numero_para_id(CAST(:ID_LOTE_ENTRADA AS numeric))",
  };
}

// The strictest demand of the order's destinations: those of the sale
// orders of its table's items, and every internal-market destination when
// an item has no sale order. An aggregate without GROUP BY, so an order
// without destinations still gives its row (of zeros).
QStringList verificaDestino() {
  // The rastreabilidade letters are ranked so that max keeps the strictest; any other letter is
  // ignored. Destinations without the month or pH demand give 0 to the maxima and 99 to the
  // minima, so they never narrow the range. One destination needing months 6 to 30 plus one
  // without the demand give 6 and 30. Rows with no demand at all give 0 and 99. A null slaughter
  // date becomes the 1900 timestamp, and ordem_exportacao is 1 when any destination comes through
  // a sale order.
  return {
      "SELECT COALESCE(max(D.data_abate), 0) AS data_abate,",
      "       COALESCE(max(D.ph), 0) AS ph,",
      "       COALESCE(max(D.tempo_maturacao), 0) AS tempo_maturacao,",
      "       COALESCE(max(D.classificado_abate), 0) AS classificado_abate,",
      "       COALESCE(max(D.imprime_etiqueta), 0) AS imprime_etiqueta,",
      "       max(COALESCE(D.data_abate_op, TIMESTAMP '1900-01-01 00:00:00')) AS data_abate_op,",
      "       max(D.layout_etiqueta) AS layout,",
      "       COALESCE(max(D.quantidade_tempo), 0) AS qtde_tempo_maturacao,",
      "       COALESCE(max(CASE D.modelo_rastreabilidade WHEN 'S' THEN 3 WHEN 'B' THEN 2 WHEN 'N' THEN 1 END), 0)",
      "         AS modelo_rastreabilidade,",
      "       COALESCE(max(D.exigencia_cronologia), 0) AS exigencia_cronologia,",
      "       COALESCE(max(CASE WHEN COALESCE(D.exigencia_cronologia, 0) <> 1 THEN 0 ELSE D.mes_minino_cronologia END), 0)",
      "         AS mes_minino_cronologia,",
      "       COALESCE(min(CASE WHEN COALESCE(D.exigencia_cronologia, 0) <> 1 THEN 99 ELSE D.mes_maximo_cronologia END), 0)",
      "         AS mes_maximo_cronologia,",
      "       COALESCE(max(CASE WHEN COALESCE(D.ph, 0) <> 1 THEN 0 ELSE D.minimo_ph_maturado END), 0) AS minimo_ph_maturado,",
      "       COALESCE(min(CASE WHEN COALESCE(D.ph, 0) <> 1 THEN 99 ELSE D.limite_ph_maturado END), 0) AS maximo_ph_maturado,",
      "       COALESCE(max(CASE WHEN COALESCE(D.ph, 0) <> 1 THEN 0 ELSE D.minimo_ph END), 0) AS minimo_ph,",
      "       COALESCE(min(CASE WHEN COALESCE(D.ph, 0) <> 1 THEN 99 ELSE D.limite_ph END), 0) AS maximo_ph,",
      "       COALESCE(max(CASE WHEN D.ativo = 'S' THEN 1 ELSE 0 END), 0) AS ativo,",
      "       COALESCE(max(D.ordem_exportacao), 0) AS ordem_exportacao",
      "  FROM (",
      " SELECT DA.*, O.data_abate AS data_abate_op, LE.ativo, 1 AS ordem_exportacao",
      "   FROM kavro_pcp.ordem_producao O",
      "   JOIN kavro_pcp.item_tabela_pcp I ON I.id_tabela_pcp = O.id_tabela_pcp",
      "   JOIN kavro_ven.ordem_venda OV ON OV.id_ordem_venda = I.id_ordem_venda",
      "   JOIN kavro_pec.destino_abate DA ON DA.id_destino_abate = OV.id_destino_abate",
      "   LEFT JOIN kavro_ven.layout_exp LE ON LE.id_layout_exp = DA.layout_etiqueta",
      "  WHERE O.id_ordem_producao = kavro.numero_para_id(CAST(:id_ordem_producao AS numeric))",
      " UNION ALL",
      " SELECT DA.*, O.data_abate AS data_abate_op, LE.ativo, 0 AS ordem_exportacao",
      "   FROM kavro_pcp.ordem_producao O",
      "   JOIN kavro_pcp.item_tabela_pcp I ON I.id_tabela_pcp = O.id_tabela_pcp AND I.id_ordem_venda IS NULL",
      "   JOIN kavro_pec.destino_abate DA ON DA.tipo_destino = 'D' AND DA.mercado_interno = 1",
      "   LEFT JOIN kavro_ven.layout_exp LE ON LE.id_layout_exp = DA.layout_etiqueta",
      "  WHERE O.id_ordem_producao = kavro.numero_para_id(CAST(:id_ordem_producao AS numeric))",
      " ) D",
  };
}

// Label layouts of the materials the order touches: its own product, the
// products of its table's items and the products weighed into it.
QStringList etiquetasMaterial() {
  // UNION removes products counted twice, and DISTINCT leaves one row per layout.
  return {
      "SELECT DISTINCT M.id_layout_exp",
      "  FROM kavro_mat.material M",
      "  JOIN kavro_ven.produto P ON P.codigo_material = M.codigo_material",
      " WHERE M.id_layout_exp IS NOT NULL",
      "   AND P.sequencial_produto IN (",
      "        SELECT O.sequencial_produto FROM kavro_pcp.ordem_producao O",
      "         WHERE O.id_ordem_producao = kavro.numero_para_id(CAST(:id_ordem_producao AS numeric))",
      "        UNION",
      "        SELECT I.sequencial_produto FROM kavro_pcp.ordem_producao O",
      "          JOIN kavro_pcp.item_tabela_pcp I ON I.id_tabela_pcp = O.id_tabela_pcp",
      "         WHERE O.id_ordem_producao = kavro.numero_para_id(CAST(:id_ordem_producao AS numeric))",
      "        UNION",
      "        SELECT PD.sequencial_produto FROM kavro_pec.pesagem_desossa PD",
      "         WHERE PD.id_ordem_producao = kavro.numero_para_id(CAST(:id_ordem_producao AS numeric)))",
      " ORDER BY M.id_layout_exp",
  };
}

// The packages (and their files) the layouts listed under key 33 need.
QStringList grf() {
  // DISTINCT gives one row per package and file pair, with the file content itself in arquivo.
  return {
      "SELECT DISTINCT G.id_pacote_grf, G.descricao AS descricao_pacote, A.id_arquivos_grf, A.nome_arquivo, A.arquivo",
      "  FROM kavro_pcp.pacote_grf G",
      "  JOIN kavro_ven.layout_exp_grf LG ON LG.id_pacote_grf = G.id_pacote_grf",
      "  JOIN kavro_pcp.arquivos_grf A ON A.id_pacote_grf = G.id_pacote_grf",
      " WHERE LG.id_layout_exp IN (SELECT C.numero FROM kavro.clausula_in C WHERE C.chave = 33",
      "                            /* ClausulaIN */ )",
      " ORDER BY G.id_pacote_grf, A.id_arquivos_grf",
  };
}

// The three tare settings of the company, in one row.
QStringList taraFixa() {
  return {
      "SELECT tara_fixa_desossa, tara_carretilha, tara_gancheira FROM kavro_pcp.parametros",
      " WHERE codigo_empresa = kavro.numero_para_id(CAST(:CODIGO_EMPRESA AS numeric))",
  };
}

// The product's rail and beam tares, matched through produtoIgual on the lower-case codigo_produto
// parameter.
QStringList taraGancheiraProduto() {
  return {
      "SELECT P.tara_gancheira, P.tara_balancim FROM kavro_ven.produto P WHERE " + produtoIgual("P", "codigo_produto"),
  };
}

// Whether the product uses an industrial container, and its rod tare.
QStringList recipienteProduto() {
  return {
      "SELECT P.utiliza_recipiente_industrial, P.tara_vara FROM kavro_ven.produto P WHERE " +
          produtoIgual("P", "codigo_produto"),
  };
}

// Every industrial container, ordered by its code.
QStringList recipienteIndustrial() {
  return {
      "SELECT codigo, descricao, peso, id_recipiente_industrial FROM kavro_pcp.recipiente_industrial ORDER BY codigo",
  };
}

// The line's weighings of the product since midnight by the database server's clock, newest first,
// giving the container and rod count last used.
QStringList ultimoRecipienteDia() {
  return {
      "SELECT PD.id_recipiente_industrial, PD.qtde_vara",
      "  FROM kavro_pec.pesagem_desossa PD",
      "  JOIN kavro_pcp.ordem_producao O ON O.id_ordem_producao = PD.id_ordem_producao",
      "  JOIN kavro_pcp.tabela_pcp T ON T.id_tabela_pcp = O.id_tabela_pcp",
      "  JOIN kavro_ven.produto P ON P.sequencial_produto = PD.sequencial_produto",
      " WHERE T.id_linha_producao = kavro.numero_para_id(CAST(:id_linha_producao AS numeric))",
      "   AND " + produtoIgual("P", "codigo_produto"),
      "   AND PD.data_movimento >= date_trunc('day', LOCALTIMESTAMP(0))",
      " ORDER BY PD.id_pesagem_desossa DESC",
  };
}

}  // namespace kavro::sql::detalhe
