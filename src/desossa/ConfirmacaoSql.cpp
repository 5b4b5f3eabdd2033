/*
 * Builds the SQL text for the desossa confirmation, each statement as a list of lines that uses
 * named parameters (":name") for the caller to bind. Two helpers supply repeated fragments: a
 * product-code comparison and a number-to-id conversion, both done by server functions. The
 * recording statement is generated from a table of parameter names and types.
 * parametrosPrincipalGrava hands the same names, in the same order, to whoever binds them. Two
 * product checks read the rows under key 3 of kavro.clausula_in, so those rows must be in place
 * before either runs.
 */
#include "desossa/ConfirmacaoSql.h"

#include <iterator>

namespace kavro::sql::confirmacao {

namespace {

// A product code as bound (number or text) compared with the product's.
QString produtoIgual(const QString& alias) {
  // Casts the bound value to text and converts it with kavro.texto_para_numero, so a code bound as
  // the number 123 or as the text "123" matches a product whose numeric codigo_produto is 123. For
  // example, produtoIgual("P") begins "CAST(P.codigo_produto AS numeric) = ...".
  return QStringLiteral("CAST(%1.codigo_produto AS numeric) = kavro.texto_para_numero(CAST(:codigo_produto AS text))")
      .arg(alias);
}

// For example, id("id_tabela_pcp") gives "kavro.numero_para_id(CAST(:id_tabela_pcp AS numeric))".
// The same parameter may appear more than once in a statement; lote and jaExpedido both do this.
QString id(const char* parametro) {
  return QStringLiteral("kavro.numero_para_id(CAST(:%1 AS numeric))").arg(QLatin1String(parametro));
}

// The recording routine's parameters with the type each is bound as.
struct Parametro {
  // nome serves twice: as the routine's argument name and as the bind parameter's name. tipo is
  // the SQL type named in the CAST.
  const char* nome;
  const char* tipo;
};

// The row order fixes both the order of the named arguments in principalGrava and the order of
// parametrosPrincipalGrava's list. One new row here adds to both.
constexpr Parametro kParametrosGrava[] = {
    {"produto_composto", "numeric"},
    {"id_lote_entrada_composto", "numeric"},
    {"especie_movimento_composicao", "text"},
    {"peso_composicao", "numeric"},
    {"tipo_movimento_composicao", "numeric"},
    {"numero_caixa_composicao", "text"},
    {"id_parametro_lote_composicao", "numeric"},
    {"quantidade_composicao", "numeric"},
    {"id_linha_producao_composicao", "numeric"},
    {"codigo_almoxarifado_composicao", "numeric"},
    {"insere_quarteio", "numeric"},
    {"atualiza_tara_gancheira", "numeric"},
    {"id_quarteio", "numeric"},
    {"id_lote_entrada_quarteio", "numeric"},
    {"numero_caixa", "text"},
    {"codigo_almoxarifado", "numeric"},
    {"id_endereco_almoxarifado_abate", "numeric"},
    {"id_carcaca_pesagem", "numeric"},
    {"tara", "numeric"},
    {"id_linha_producao", "numeric"},
    {"forma_pesagem", "text"},
    {"tipo_peca", "numeric"},
    {"id_tabela_pcp_tendal", "numeric"},
    {"tipo_movimento", "numeric"},
    {"especie_movimento", "text"},
    {"data_validade", "timestamp"},
    {"quantidade", "numeric"},
    {"tipo_embalagem", "numeric"},
    {"tara_total", "numeric"},
    {"tara_embalagem", "numeric"},
    {"tara_caixa", "numeric"},
    {"codigo_sif", "text"},
    {"numero", "numeric"},
    {"peso", "numeric"},
    {"id_pesagem_desossa", "numeric"},
    {"id_ordem_producao", "numeric"},
    {"id_qualidade_carcaca", "numeric"},
    {"id_tipificacao_gado", "numeric"},
    {"id_especie_gado", "numeric"},
    {"usuario", "text"},
    {"sequencial_produto", "numeric"},
    {"id_parametro_lote", "numeric"},
    {"data_movimento", "timestamp"},
    {"id_local_producao", "numeric"},
    {"forma_entrada", "text"},
    {"id_lote_entrada", "numeric"},
    {"id_endereco_almoxarifado", "numeric"},
    {"id_registro_abate", "numeric"},
    {"etiqueta_rastreabilidade", "text"},
    {"banda", "text"},
    {"tara_gancheira", "numeric"},
    {"tara_carretilha", "numeric"},
    {"tara_gancheira_produto", "numeric"},
    {"tara_carretilha_produto", "numeric"},
    {"nome_terminal", "text"},
    {"id_recipiente_industrial", "numeric"},
    {"peso_recipiente", "numeric"},
    {"qtde_vara", "numeric"},
    {"tara_total_vara", "numeric"},
    {"tara_balancim", "numeric"},
};

}  // namespace

// Gives the distinct reception ids of the production orders of one table, leaving out nulls, in
// ascending order.
QStringList recepcoesTabela() {
  return {
      "SELECT DISTINCT O.id_recepcao_produto",
      "  FROM kavro_pcp.ordem_producao O",
      " WHERE O.id_tabela_pcp = " + id("id_tabela_pcp"),
      "   AND O.id_recepcao_produto IS NOT NULL",
      " ORDER BY O.id_recepcao_produto",
  };
}

// Yields one row when the product, or its material, appears in an item of any reception listed
// under key 3. It yields no row otherwise. LIMIT 1 stops at the first match.
QStringList validaProdutoRecepcao() {
  return {
      "SELECT 1 AS existe",
      "  FROM kavro_ven.produto P",
      " WHERE " + produtoIgual("P"),
      "   AND (EXISTS (SELECT 1 FROM kavro_ven.item_recepcao_material M",
      "                 WHERE M.codigo_material = P.codigo_material",
      "                   AND M.id_recepcao_produto IN (SELECT C.numero FROM kavro.clausula_in C WHERE C.chave = 3",
      "                                                 /* ClausulaIN */ ))",
      "        OR EXISTS (SELECT 1 FROM kavro_ven.item_recepcao_produto I",
      "                    WHERE I.sequencial_produto = P.sequencial_produto",
      "                      AND I.id_recepcao_produto IN (SELECT C.numero FROM kavro.clausula_in C WHERE C.chave = 3",
      "                                                    /* ClausulaIN */ )))",
      " LIMIT 1",
  };
}

// Yields one row when the product's material belongs to the given family.
QStringList validaProdutoFamilia() {
  return {
      "SELECT 1 AS existe",
      "  FROM kavro_ven.produto P",
      "  JOIN kavro_pcp.familia_materia_prima F ON F.codigo_material = P.codigo_material",
      " WHERE " + produtoIgual("P"),
      "   AND F.id_familia = " + id("id_familia"),
      " LIMIT 1",
  };
}

// Yields the table's situacao, or no row when the id matches no table.
QStringList situacaoTabela() {
  return {
      "SELECT T.situacao FROM kavro_pcp.tabela_pcp T WHERE T.id_tabela_pcp = " + id("id_tabela_pcp"),
  };
}

// Takes the order with the lowest id among the table's orders for the product, and reads a null
// sobra as 0. It yields no row when no order matches.
QStringList ordemSobra() {
  return {
      "SELECT COALESCE(O.sobra, 0) AS sobra",
      "  FROM kavro_pcp.ordem_producao O",
      "  JOIN kavro_ven.produto P ON P.sequencial_produto = O.sequencial_produto",
      " WHERE O.id_tabela_pcp = " + id("id_tabela_pcp"),
      "   AND " + produtoIgual("P"),
      " ORDER BY O.id_ordem_producao",
      " LIMIT 1",
  };
}

// Login names are compared whole and without case: a pattern match would
// let a name with "_" or "%" reach another user's lots.
QStringList lote() {
  // A null or 0 id_parametro_lote admits every lot; any other value admits only that lot. Only the
  // bound user name is trimmed and lowercased; the stored name is compared exactly as it is. When
  // any config row has utiliza_rendimento = 1, the lot must also be linked to the family.
  return {
      "SELECT L.id_parametro_lote, L.numero_lote, L.descricao, L.origem, L.operacao",
      "  FROM kavro_pcp.parametro_lote L",
      " WHERE L.codigo_empresa = " + id("codigo_empresa"),
      "   AND (COALESCE(CAST(:id_parametro_lote AS numeric), 0) = 0",
      "        OR L.id_parametro_lote = " + id("id_parametro_lote") + ")",
      "   AND EXISTS (SELECT 1 FROM kavro_pcp.parametro_lote_usuario U",
      "                WHERE U.id_parametro_lote = L.id_parametro_lote",
      "                  AND U.usuario = lower(btrim(CAST(:usuario AS text))))",
      "   AND EXISTS (SELECT 1 FROM kavro_pcp.parametro_lote_especie E",
      "                WHERE E.id_parametro_lote = L.id_parametro_lote",
      "                  AND E.id_especie_gado = " + id("id_especie_gado") + ")",
      "   AND (NOT EXISTS (SELECT 1 FROM kavro.config_kavro K WHERE K.utiliza_rendimento = 1)",
      "        OR EXISTS (SELECT 1 FROM kavro_pcp.familia_lote F",
      "                    WHERE F.id_parametro_lote = L.id_parametro_lote",
      "                      AND F.id_familia = " + id("id_familia") + "))",
      " ORDER BY L.numero_lote",
  };
}

// Unites two sets. The first is the quarterings of the slaughter record for that band and piece
// type. The second is quarterings without a piece type in the given box. Both leave out reversed
// quarterings and shipped or cancelled lots. UNION drops rows found by both branches, and ORDER BY
// 1 sorts by id_lote_entrada.
QStringList registroQuarteio() {
  return {
      "SELECT L.id_lote_entrada, L.numero_caixa, Q.id_quarteio, Q.id_registro_abate, Q.banda, Q.tipo_peca",
      "  FROM kavro_pcp.quarteio Q",
      "  JOIN kavro_pcp.lote_entrada L ON L.id_lote_entrada = Q.id_lote_entrada",
      " WHERE Q.id_registro_abate = " + id("id_registro_abate"),
      "   AND Q.banda = CAST(:banda AS text)",
      "   AND Q.tipo_peca = CAST(:tipo_peca AS numeric)",
      "   AND Q.data_estorno IS NULL AND Q.usuario_estorno IS NULL",
      "   AND L.expedido = 0 AND L.cancelado = 0",
      "UNION",
      "SELECT L.id_lote_entrada, L.numero_caixa, Q.id_quarteio, Q.id_registro_abate, Q.banda, Q.tipo_peca",
      "  FROM kavro_pcp.quarteio Q",
      "  JOIN kavro_pcp.lote_entrada L ON L.id_lote_entrada = Q.id_lote_entrada",
      " WHERE L.numero_caixa = CAST(:numero_caixa AS text)",
      "   AND Q.tipo_peca IS NULL",
      "   AND Q.data_estorno IS NULL AND Q.usuario_estorno IS NULL",
      "   AND L.expedido = 0 AND L.cancelado = 0",
      " ORDER BY 1",
  };
}

// Calls the server function only when a config row has gerar_estoque_abate = 'X'; otherwise it
// returns no row at all.
QStringList verificaQuarteioAutomatico() {
  return {
      "SELECT kavro_pcp.pkg_regra_quarteio_automatico__produto_quarteio_automatico(",
      "           CAST(:sequencial_produto AS numeric)) AS produto_quarteio_automatico",
      "  FROM kavro.config_kavro K",
      " WHERE K.gerar_estoque_abate = 'X'",
      " LIMIT 1",
  };
}

// The LEFT JOINs with COALESCE give 0 for a product without individual or collective packaging.
// peso_embalagem repeats the collective weight. tara_total comes from
// kavro_ven.peso_bruto_produto, using the piece and box counts.
QStringList tara() {
  return {
      "SELECT COALESCE(EI.peso_embalagem, 0) AS embalagem_individual,",
      "       COALESCE(EC.peso_embalagem, 0) AS embalagem_coletiva,",
      "       COALESCE(EC.peso_embalagem, 0) AS peso_embalagem,",
      "       kavro_ven.peso_bruto_produto(P.sequencial_produto, 0, CAST(:quantidade_pecas AS numeric),",
      "                                    CAST(:quantidade_caixas AS numeric)) AS tara_total",
      "  FROM kavro_ven.produto P",
      "  LEFT JOIN kavro_ven.embalagem EI ON EI.id_embalagem = P.id_embalagem_individual",
      "  LEFT JOIN kavro_ven.embalagem EC ON EC.id_embalagem = P.id_embalagem_coletiva",
      " WHERE P.sequencial_produto = " + id("sequencial_produto"),
  };
}

// Matches the family's referencia_rastreabilidade against the piece type, with one exception: type
// 9 looks up reference 2. So tipo_peca 9 finds families with reference 2, and tipo_peca 1 finds
// those with reference 1. The lowest family id wins.
QStringList parametroRendimento() {
  return {
      "SELECT F.id_familia, F.descricao AS desc_familia",
      "  FROM kavro_pcp.familia F",
      "  JOIN kavro_pcp.familia_materia_prima FM ON FM.id_familia = F.id_familia",
      "  JOIN kavro_ven.produto P ON P.codigo_material = FM.codigo_material",
      " WHERE F.referencia_rastreabilidade = CASE WHEN CAST(:tipo_peca AS numeric) = 9 THEN 2",
      "                                           ELSE CAST(:tipo_peca AS numeric) END",
      "   AND " + produtoIgual("P"),
      " ORDER BY F.id_familia",
      " LIMIT 1",
  };
}

// Yields the family's description only when the product's material is linked to that family.
QStringList familia() {
  return {
      "SELECT F.id_familia, F.descricao AS desc_familia",
      "  FROM kavro_pcp.familia F",
      "  JOIN kavro_pcp.familia_materia_prima FM ON FM.id_familia = F.id_familia",
      "  JOIN kavro_ven.produto P ON P.codigo_material = FM.codigo_material",
      " WHERE F.id_familia = " + id("id_familia"),
      "   AND " + produtoIgual("P"),
      " LIMIT 1",
  };
}

// Finds a lot of this carcass piece already shipped (expedido = 1) from a warehouse of the
// company. A null or 0 id_lote_entrada searches every lot; any other value searches only that lot.
QStringList jaExpedido() {
  return {
      "SELECT L.id_lote_entrada, L.numero_caixa",
      "  FROM kavro_pcp.quarteio Q",
      "  JOIN kavro_pcp.lote_entrada L ON L.id_lote_entrada = Q.id_lote_entrada",
      "  JOIN kavro_mat.almoxarifado A ON A.codigo_almoxarifado = L.codigo_almoxarifado",
      " WHERE Q.id_registro_abate = " + id("id_registro_abate"),
      "   AND Q.banda = CAST(:banda AS text)",
      "   AND Q.tipo_peca = CAST(:tipo_peca AS numeric)",
      "   AND Q.data_estorno IS NULL AND Q.usuario_estorno IS NULL",
      "   AND L.expedido = 1 AND L.cancelado = 0",
      "   AND A.codigo_empresa = " + id("codigo_empresa"),
      "   AND (COALESCE(CAST(:id_lote_entrada AS numeric), 0) = 0",
      "        OR L.id_lote_entrada = " + id("id_lote_entrada") + ")",
      " LIMIT 1",
  };
}

// The scalar subquery inside COALESCE makes this return one row every time, with 0 when no product
// matches the code.
QStringList sequencialProduto() {
  return {
      "SELECT COALESCE((SELECT P.sequencial_produto FROM kavro_ven.produto P WHERE " + produtoIgual("P") +
          "), 0) AS sequencial_produto",
  };
}

// The log id comes from the sequence. A null weighing id is stored as 0, liberacao is fixed at 1,
// and id_ordem_producao is stored as bound.
QStringList gravaLog() {
  return {
      "INSERT INTO kavro_pec.pesagem_desossa_log",
      "       (id_pesagem_desossa_log, id_pesagem_desossa, data, username, descricao, liberacao, id_ordem_producao)",
      "VALUES (nextval('kavro_pec.sq_pesagem_desossa_log'),",
      "        COALESCE(" + id("id_pesagem_desossa") + ", 0),",
      "        CAST(:data AS timestamp), CAST(:username AS text), CAST(:descricao AS text), 1,",
      "        " + id("id_ordem_producao") + ")",
  };
}

const QStringList& parametrosPrincipalGrava() {
  // The list is built once, on the first call, through a function-local static, and the returned
  // reference stays valid until exit. The names follow kParametrosGrava's order.
  static const QStringList nomes = [] {
    QStringList l;
    for (const Parametro& p : kParametrosGrava) l << QLatin1String(p.nome);
    return l;
  }();
  return nomes;
}

// Selects from the recording routine and renames its output columns to the names the callers read
// (id_pesagem_desossa, numero, id_lote_entrada, id_quarteio).
QStringList principalGrava() {
  QStringList s{
      "SELECT G.id_pesagem_gravada AS id_pesagem_desossa, G.numero_gravado AS numero,",
      "       G.id_lote_entrada_gravado AS id_lote_entrada, G.id_quarteio_gravado AS id_quarteio,",
      "       G.id_lote_entrada_novo, G.numero_caixa_novo",
      "  FROM kavro_pec.pkg_pesagem_desossa__grava(",
  };
  const int n = int(std::size(kParametrosGrava));
  for (int i = 0; i < n; ++i) {
    const Parametro& p = kParametrosGrava[i];
    // Each argument line reads "nome => CAST(:nome AS tipo)" and every one except the last ends
    // with a comma. The first is "produto_composto => CAST(:produto_composto AS numeric)," and the
    // last is "tara_balancim => CAST(:tara_balancim AS numeric)".
    s << QStringLiteral("       %1 => CAST(:%1 AS %2)%3")
             .arg(QLatin1String(p.nome), QLatin1String(p.tipo), i + 1 < n ? QStringLiteral(",") : QString());
  }
  // Closes the call and names its result G, which the select list above refers to.
  s << "  ) G";
  return s;
}

// Unlike the other statements, this one binds its weighing id under the p_ prefix.
QStringList pesagemCapote() {
  return {
      "CALL kavro_pec.pkg_pesagem_desossa__inserir_registro_capote(CAST(:p_id_pesagem_desossa AS numeric))",
  };
}

}  // namespace kavro::sql::confirmacao
