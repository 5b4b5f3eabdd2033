#pragma once
// This machine as a station whose one scale item talks on `porta` in the
// layout the scale simulator's "configuravel" messages use: framed by
// STX/ETX, status at 2 ('S' stable), six weight digits from 3, three
// decimals; keyboard-wedge reader, serial ports in use.
#include <QString>

#include "database/Connection.h"
#include "database/U_Datamodule_Library.h"

namespace kavro::test {

inline void estacaoComBalancaSimulada(db::Connection& su, int idEstacao, int idItem, const QString& porta) {
  const QString nome = NomeEstacao().toUpper();
  su.exec("DELETE FROM kavro_pcp.parametro_balanca WHERE upper(estacao) = :e", {{"e", nome}});
  su.exec("INSERT INTO kavro_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, tipo_leitor,"
          " terminal_sem_porta_serial) VALUES (:id, 1, :e, 'L', 0)",
          {{"id", idEstacao}, {"e", nome}});
  su.exec("INSERT INTO kavro_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca,"
          " descricao_balanca, rotina, padrao, comunicacao, porta, inicio_string, fim_string, posicoes_peso,"
          " tamanho_string, posicoes_estab, caracter_estab, numero_decimais, utiliza_estabilizacao_balanca,"
          " bits_segundos, bits_dados, bits_parada, paridade, controle_fluxo, sleep)"
          " VALUES (:item, :id, 'BALANCA SIMULADA', 'G', 1, 'S', :p, 2, 3, 3, 6, 2, 'S', 3, 1, 9600, 8, 1,"
          " 'NENHUM', 'NENHUM', 0)",
          {{"item", idItem}, {"id", idEstacao}, {"p", porta}});
}

}  // namespace kavro::test
