#pragma once
// The statements of the weighing report of one production order.
#include <QStringList>

namespace kavro::sql::relatorio {

// What the analytic and the synthetic reports share: the order's weighings
// with product, origin, species and quality; the order must be of the
// company and of the list's date.
inline QStringList deOrdem() {
  return {
      "  FROM kavro_pec.pesagem_desossa PESD",
      "  JOIN kavro_ven.produto PR ON PR.sequencial_produto = PESD.sequencial_produto",
      "  JOIN kavro_pcp.ordem_producao OP ON OP.id_ordem_producao = PESD.id_ordem_producao",
      "  JOIN kavro_pcp.procedencia PROC ON PROC.id_procedencia = OP.id_procedencia",
      "  LEFT JOIN kavro_pec.qualidade_carcaca QC ON QC.id_qualidade_carcaca = PESD.id_qualidade_carcaca",
      "  LEFT JOIN kavro_pec.especie_gado EG ON EG.id_especie_gado = PESD.id_especie_gado",
      " WHERE PESD.id_ordem_producao = :ORDEM_PRODUCAO",
      "   AND OP.codigo_empresa = :CODIGO_EMPRESA",
      "   AND OP.data = CAST(:DATA_DESOSSA AS timestamp)",
  };
}

inline QStringList colunasOrdem() {
  return {
      "       OP.id_ordem_producao, OP.id_procedencia, OP.codigo_empresa, OP.quantidade, OP.placa,",
      "       OP.numero_certificado, PR.codigo_produto, PR.descricao AS descricao_produto,",
      "       PROC.descricao AS descricao_procedencia, EG.descricao AS descricao_especie_gado,",
      "       CASE WHEN CAST(:QUEBRA_QUALIDADE AS integer) = 1 THEN PESD.id_qualidade_carcaca ELSE 0 END",
      "           AS id_qualidade_carcaca,",
      "       CASE WHEN CAST(:QUEBRA_QUALIDADE AS integer) = 1 THEN QC.descricao ELSE '' END",
      "           AS descricao_qualidade_carcaca,",
      "       PESD.id_especie_gado, PESD.sequencial_produto, CAST(:DATA_DESOSSA AS date) AS data",
  };
}

// Q_Relatorio: one row per species, product, quality (with the break) and
// pair of hook and pulley tares.
inline QStringList analitico() {
  QStringList s{"SELECT DISTINCT"};
  s << colunasOrdem();
  s.last() += QStringLiteral(",");
  s << "       PESD.tara_gancheira, PESD.tara_carretilha";
  s << deOrdem();
  s << " ORDER BY PESD.id_especie_gado, PR.codigo_produto, id_qualidade_carcaca, PESD.tara_gancheira,"
       " PESD.tara_carretilha";
  return s;
}

// Q_RelatorioSintetico: pieces and weight per species, product, order,
// quality (with the break) and certificate.
inline QStringList sintetico() {
  QStringList s{"SELECT"};
  s << colunasOrdem();
  s.last() += QStringLiteral(",");
  s << "       count(PESD.peso) AS total_pecas, COALESCE(sum(PESD.peso), 0) AS total_peso";
  s << deOrdem();
  s << " GROUP BY OP.id_ordem_producao, OP.id_procedencia, OP.codigo_empresa, OP.quantidade, OP.placa,"
       " OP.numero_certificado, PR.codigo_produto, PR.descricao, PROC.descricao, EG.descricao,"
       " 11, 12, PESD.id_especie_gado, PESD.sequencial_produto";
  s << " ORDER BY PESD.id_especie_gado, PR.codigo_produto, 11";
  return s;
}

// Q_Peso: the weights of one detail row, in the order they were weighed.
// A weighing without a quality belongs to the row without one, and a row
// lists only the weighings of its own tares: each weight is printed once.
inline QStringList pesos() {
  return {
      "SELECT PESD.peso",
      "  FROM kavro_pec.pesagem_desossa PESD",
      " WHERE PESD.id_ordem_producao = :ORDEM_PRODUCAO",
      "   AND PESD.id_especie_gado IS NOT DISTINCT FROM CAST(:ESPECIE AS bigint)",
      "   AND PESD.sequencial_produto = :PRODUTO",
      "   AND (CAST(:QUEBRA_QUALIDADE AS integer) = 0",
      "        OR PESD.id_qualidade_carcaca IS NOT DISTINCT FROM CAST(:QUALIDADE AS bigint))",
      "   AND PESD.tara_gancheira = :TARA_GANCHEIRA",
      "   AND PESD.tara_carretilha = :TARA_CARRETILHA",
      " ORDER BY PESD.numero, PESD.id_pesagem_desossa",
  };
}

// Q_SomaProduto: every weighing of the product in the order.
inline QStringList somaProduto() {
  return {
      "SELECT COALESCE(sum(PESD.peso), 0) AS peso, count(PESD.peso) AS quantidade,",
      "       round(sum(COALESCE(PESD.tara_gancheira, 0) + COALESCE(PESD.tara_carretilha, 0)",
      "                 + COALESCE(PESD.tara_balancim, 0)) / NULLIF(count(PESD.peso), 0), 3) AS tara_media",
      "  FROM kavro_pec.pesagem_desossa PESD",
      " WHERE PESD.id_ordem_producao = :ORDEM_PRODUCAO",
      "   AND PESD.id_especie_gado IS NOT DISTINCT FROM CAST(:ESPECIE AS bigint)",
      "   AND PESD.sequencial_produto = :PRODUTO",
  };
}

inline QStringList somaEspecie() {
  return {
      "SELECT COALESCE(sum(PESD.peso), 0) AS peso, count(PESD.peso) AS quantidade",
      "  FROM kavro_pec.pesagem_desossa PESD",
      " WHERE PESD.id_ordem_producao = :ORDEM_PRODUCAO",
      "   AND PESD.id_especie_gado IS NOT DISTINCT FROM CAST(:ESPECIE AS bigint)",
  };
}

inline QStringList somaTotal() {
  return {
      "SELECT COALESCE(sum(PESD.peso), 0) AS peso, count(PESD.peso) AS quantidade",
      "  FROM kavro_pec.pesagem_desossa PESD",
      " WHERE PESD.id_ordem_producao = :ORDEM_PRODUCAO",
  };
}

}  // namespace kavro::sql::relatorio
