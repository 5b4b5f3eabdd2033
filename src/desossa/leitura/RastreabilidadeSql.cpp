#include "desossa/leitura/RastreabilidadeSql.h"

#include "database/Errors.h"

namespace kavro::sql::rastreabilidade {

namespace {

// An id bound as a number or as the digits cut from the label.
QString idDoCodigo(const char* parametro) {
  return QStringLiteral("kavro.numero_para_id(kavro.texto_para_numero(CAST(:%1 AS text)))").arg(QLatin1String(parametro));
}

// A piece type bound as a number or as the label's character.
QString tipoPeca(const char* parametro) {
  return QStringLiteral("kavro.texto_para_numero(CAST(:%1 AS text))").arg(QLatin1String(parametro));
}

// The side as the quartering rows keep it: the digit.
QString bandaDigito(const char* parametro) {
  return QStringLiteral("translate(btrim(CAST(:%1 AS text)), 'AB', '12')").arg(QLatin1String(parametro));
}

// A label as one spelling (its side as the digit), as the unique index
// keeps it.
QString etiqueta(const QString& expressao) {
  return QStringLiteral("kavro_pec.etiqueta_rastreabilidade_normalizada(%1)").arg(expressao);
}

// The live quartering rows' boxes, and every box of the same number still
// in stock.
QStringList caixasDoQuarteio(int ordem, const QString& condicao) {
  return {
      QStringLiteral(" SELECT %1 AS ordem, S.numero_caixa AS codbar, S.id_lote_entrada").arg(ordem),
      "   FROM kavro_pcp.quarteio Q",
      "   JOIN kavro_pcp.lote_entrada L ON L.id_lote_entrada = Q.id_lote_entrada",
      "   JOIN kavro_pcp.lote_entrada S ON S.numero_caixa = L.numero_caixa",
      "  WHERE " + condicao,
      "    AND Q.data_estorno IS NULL AND Q.usuario_estorno IS NULL",
      "    AND COALESCE(S.expedido, 0) = 0 AND COALESCE(S.cancelado, 0) = 0",
  };
}

}  // namespace

QStringList registroAbate() {
  return {
      "SELECT R.id_registro_abate, COALESCE(R.id_carcaca_pesagem, 0) AS id_carcaca_pesagem,",
      "       R.id_endereco_almoxarifado, R.data_abate, R.id_especie, R.id_tipificacao, R.id_qualidade,",
      "       COALESCE(R.resultado_classificacao, 'AA') AS resultado_classificacao,",
      "       COALESCE(I.meses_inicio, 0) AS idade_minima, COALESCE(I.meses_fim, 0) AS idade_maxima",
      "  FROM kavro_pec.registro_abate R",
      "  LEFT JOIN kavro_pec.idade I ON I.id_idade = R.id_idade",
      " WHERE R.id_registro_abate = " + idDoCodigo("ID_REGISTRO_ABATE"),
  };
}

QStringList jaPesadaNaOrdem() {
  return {
      "SELECT P.id_pesagem_desossa",
      "  FROM kavro_pec.pesagem_desossa P",
      " WHERE " + etiqueta("P.etiqueta_rastreabilidade") + " = " + etiqueta("CAST(:ETIQUETA AS text)"),
      "   AND P.id_ordem_producao = kavro.numero_para_id(CAST(:ID_ORDEM_PRODUCAO AS numeric))",
      " LIMIT 1",
  };
}

QStringList caixasQuarteio() {
  QStringList s{"SELECT X.codbar, X.id_lote_entrada FROM ("};
  s << caixasDoQuarteio(1, "Q.id_registro_abate = " + idDoCodigo("ID_REGISTRO_ABATE") +
                        "\n    AND Q.tipo_peca = " + tipoPeca("TIPO_PECA") +
                        "\n    AND Q.banda = " + bandaDigito("BANDA"));
  s << " UNION ALL";
  s << caixasDoQuarteio(2, QStringLiteral("Q.tipo_peca IS NULL AND L.numero_caixa = btrim(CAST(:CODIGO AS text))"));
  // a box both ways is one box, in the first place it was found
  s << ") X"
    << " GROUP BY X.codbar, X.id_lote_entrada"
    << " ORDER BY min(X.ordem), X.id_lote_entrada DESC";
  return s;
}

QStringList pecaJaLida() {
  return {
      "SELECT 1 AS lida",
      "  FROM kavro_pec.registro_abate R",
      " WHERE R.id_registro_abate = " + idDoCodigo("ID_REGISTRO_ABATE"),
      "   AND CASE upper(btrim(CAST(:CAMPO AS text)))",
      "           WHEN 'A1' THEN R.a1 WHEN 'A2' THEN R.a2 WHEN 'A3' THEN R.a3",
      "           WHEN 'B1' THEN R.b1 WHEN 'B2' THEN R.b2 WHEN 'B3' THEN R.b3",
      "       END = 1",
  };
}

bool etiquetaJaPesadaNaOrdem(const db::DbError& erro) {
  const QLatin1String indice(kIndiceEtiquetaNaOrdem);
  return erro.sqlState() == QLatin1String("23505") &&
         (erro.hint() == indice || erro.message().contains(indice));
}

}  // namespace kavro::sql::rastreabilidade
