#pragma once
// The statements of the production stop control.
#include <QStringList>

namespace kavro::sql::parada {

// The company's idle time in minutes (null when the company has none).
inline QStringList tempoOcioso() {
  return {
      "SELECT tempo_ocioso_ctrl_paradas",
      "  FROM kavro_pcp.parametros",
      " WHERE codigo_empresa = :CODIGO_EMPRESA",
  };
}

// The open stops of the station, oldest first, with the line's and the
// station's descriptions.
inline QStringList paradasAbertas() {
  return {
      "SELECT CPP.id_controle_parada_producao, CPP.id_linha_producao, CPP.id_tabela_pcp, CPP.estacao_trabalho,",
      "       CPP.data_hora_inicio, CPP.operador, CPP.origem_parada, CPP.data_hora_final,",
      "       CPP.id_categoria_parada_motivo, LP.descricao AS descricao_linha_producao,",
      "       (SELECT max(PB.nome_alias)",
      "          FROM kavro_pcp.parametro_balanca PB",
      "         WHERE PB.estacao = CPP.estacao_trabalho",
      "           AND PB.codigo_empresa = LP.codigo_empresa) AS descricao_estacao_trabalho",
      "  FROM kavro_pcp.controle_parada_producao CPP",
      "  JOIN kavro_pcp.linha_producao LP ON LP.id_linha_producao = CPP.id_linha_producao",
      " WHERE CPP.estacao_trabalho = :ESTACAO_TRABALHO",
      "   AND CPP.data_hora_final IS NULL",
      " ORDER BY CPP.data_hora_inicio, CPP.id_controle_parada_producao",
  };
}

// The active production order of the station: its newest weighing on the
// line for a plan still open; with no plan given, only today's weighings.
inline QStringList ordemAtiva() {
  return {
      "SELECT OP.id_ordem_producao, TP.id_tabela_pcp, TP.id_linha_producao, LP.descricao AS descricao_linha_producao",
      "  FROM kavro_pec.pesagem_desossa PESD",
      "  JOIN kavro_pcp.ordem_producao OP ON OP.id_ordem_producao = PESD.id_ordem_producao",
      "  JOIN kavro_pcp.tabela_pcp TP ON TP.id_tabela_pcp = OP.id_tabela_pcp",
      "  JOIN kavro_pcp.linha_producao LP ON LP.id_linha_producao = TP.id_linha_producao",
      " WHERE PESD.nome_terminal = :NOME_TERMINAL",
      "   AND TP.data_encerramento IS NULL",
      "   AND TP.id_linha_producao = :ID_LINHA_PRODUCAO",
      "   AND ((CAST(:ID_TABELA_PCP AS numeric) = 0 AND date_trunc('day', PESD.data_movimento) = current_date)",
      "        OR (CAST(:ID_TABELA_PCP AS numeric) > 0 AND TP.id_tabela_pcp = :ID_TABELA_PCP))",
      " ORDER BY PESD.data_movimento DESC, PESD.id_pesagem_desossa DESC",
      " LIMIT 1",
  };
}

inline QStringList insereParada() {
  return {
      "INSERT INTO kavro_pcp.controle_parada_producao",
      "       (id_controle_parada_producao, id_linha_producao, id_tabela_pcp, estacao_trabalho,",
      "        data_hora_inicio, operador, origem_parada)",
      "VALUES (:ID_CONTROLE_PARADA_PRODUCAO, :ID_LINHA_PRODUCAO, :ID_TABELA_PCP, :ESTACAO_TRABALHO,",
      "        :DATA_HORA_INICIO, :OPERADOR, :ORIGEM_PARADA)",
  };
}

inline QStringList assumeParada() {
  return {
      "UPDATE kavro_pcp.controle_parada_producao",
      "   SET operador = :OPERADOR",
      " WHERE id_controle_parada_producao = :ID_CONTROLE_PARADA_PRODUCAO",
  };
}

// Closing: only a stop still open (another start of the station may have
// closed it meanwhile).
inline QStringList fechaParada() {
  return {
      "UPDATE kavro_pcp.controle_parada_producao",
      "   SET data_hora_final = :DATA_HORA_FINAL,",
      "       id_categoria_parada_motivo = :ID_CATEGORIA_PARADA_MOTIVO",
      " WHERE id_controle_parada_producao = :ID_CONTROLE_PARADA_PRODUCAO",
      "   AND data_hora_final IS NULL",
  };
}

inline QStringList categorias() {
  return {
      "SELECT id_categoria_parada, descricao",
      "  FROM kavro_pcp.categoria_parada",
      " ORDER BY descricao",
  };
}

inline QStringList motivos() {
  return {
      "SELECT id_categoria_parada_motivo, id_categoria_parada, descricao",
      "  FROM kavro_pcp.categoria_parada_motivo",
      " WHERE id_categoria_parada = :ID_CATEGORIA_PARADA",
      " ORDER BY descricao",
  };
}

}  // namespace kavro::sql::parada
