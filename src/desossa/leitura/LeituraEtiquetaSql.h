#pragma once
// The statements of a label read: the dispatcher, the hook-rail loop, the
// box-label validation and their auxiliary checks.
//
// Every value travels as a bound :parameter, cast where it is used: ids
// through kavro.numero_para_id (a fractional or null id finds nothing), ids
// and product codes cut from a label through kavro.texto_para_numero (a
// code that is not a number finds nothing instead of failing the
// statement). Statements the session already has are named here, not
// copied, so both read the same text.
#include <QStringList>

#include "desossa/ConfirmacaoSql.h"
#include "desossa/ExigenciasDestinoSql.h"
#include "desossa/PesagemDesossaDetalheSql.h"

namespace kavro::sql::leitura {

// Orders weighed only at the stations they are assigned to, when the
// company controls production per terminal: a condition on the order id
// column `ordem`, with :CONTROLA_PRODUCAO_TERMINAL and :TERMINAL.
QString daEstacao(const QString& ordem);

// ---- shared with the session

// The entry lot of a box number: :NUMERO_CAIXA, :codigo_empresa; the newest
// live box first.
inline QStringList loteEntrada() { return destino::loteEntrada(); }
// The layout rows of a code length: :campo_chave, :coluna_relacionada
// (empty: every field).
inline QStringList layoutCodigoBarras() { return detalhe::parametroCodigoBarras(); }
// imprime_empresa of the company: :codigo_empresa.
inline QStringList numeroEtiqueta() { return detalhe::parametroNumeroEtiqueta(); }
// The hook rail a box number hangs on: :NUMERO_CAIXA.
inline QStringList gancheiraDaCaixa() { return detalhe::verificaEtqGancheira(); }
// The boxes hung on a hook rail: :ID_GANCHEIRA.
inline QStringList caixasGancheira() { return detalhe::etiquetasGancheira(); }
// The company's returns warehouse: :codigo_empresa.
inline QStringList almoxarifadoDevolucao() { return detalhe::parametrosVendas(); }
// DefineFormaEntradaOP: :ID_TABELA_PCP, :CODIGO_PRODUTO.
inline QStringList formaEntradaOP() { return detalhe::formaEntradaOP(); }
// OPExigeSobra: sobra of the table's order for the product: :id_tabela_pcp,
// :codigo_produto.
inline QStringList opExigeSobra() { return confirmacao::ordemSobra(); }
// The slaughter register of a carcass weighing (and of a box's quartering):
// :id_carcaca_pesagem, :id_lote_entrada, :banda.
inline QStringList registroAbate() { return destino::registroAbate(); }

// ---- the hook rail

// data_desmontagem, usuario_desmontagem of the rail: :ID_GANCHEIRA (the
// id as cut from the label).
QStringList gancheira();

// ---- the box-label validation

// One row when a weighing consumed the lot: :id_lote_entrada.
QStringList jaPesada();
// codigo_sif of the order :id_ordem_producao of the table :id_tabela_pcp.
QStringList sifOrdem();
// tipo_recepcao of the traced reception the lot came from: :p_id_lote_entrada.
QStringList tipoRecepcao();
// The lot's carcass weighing, side and leftover flag: id_lote_entrada,
// id_carcaca_pesagem (0 without quartering), banda, sobra_producao;
// :numero_caixa, :id_lote_entrada (the lot the entry-lot query found).
QStringList quarteioCaixa();
// The lot's block history: codigo_setor, descricao_setor_industria,
// codigo_motivo_bloqueio, descricao_motivo_bloqueio; :ID_LOTE_ENTRADA.
QStringList historicoBloqueio();

// ---- the dispatcher's box-label path

// Dismantles the pallet :ID_PALLET before one of its boxes is weighed.
QStringList desmontaPallet();
// quarteio_automatico (1/0), sequencial_produto, codigo_produto of the
// product :codigo_produto; no row unless the slaughter feeds the stock by
// quartering (config_kavro.gerar_estoque_abate 'X').
QStringList quarteioAutomaticoProduto();
// The box a traceability label stands for: codigo_produto, id_lote_entrada
// of the live quartering of :id_registro_abate, :banda ('1'/'2') and
// :tipo_peca in a warehouse of :codigo_empresa, then the live boxes
// numbered :numero_caixa without quartering.
QStringList caixaRastreabilidade();

// ---- auxiliary checks

// ValidaLoteAbateEtiqueta: numero_lote, sequencia (text) of the register's
// slaughter lot: :id_registro_abate.
QStringList loteAbateRegistro();
// ValidaLoteAbateEtiqueta: the orders planned for the register's slaughter
// lot, of the product and day: :id_registro_abate, :sequencial_produto,
// :data_desossa; with :CONTROLA_PRODUCAO_TERMINAL = 1 only those of the
// station :TERMINAL.
QStringList ordemLoteAbate();
// ValidaProcedenciaEtiqueta: ativar_validacao_procedencia of the line
// :ID_LINHA_PRODUCAO.
QStringList validacaoProcedenciaLinha();
// One row when the order :ID_ORDEM_PRODUCAO takes the origin :ID_DESTINO_ABATE.
QStringList procedenciaPermitida();
// The trimmed sigla of the origin :ID_DESTINO_ABATE.
QStringList siglaDestino();
// The origins the order :ID_ORDEM_PRODUCAO takes: id_destino_abate, sigla.
QStringList procedenciasOrdem();
// LocalizaMateriaPrimaOP: the orders of the line :ID_LINHA_PRODUCAO and
// day :DATA_DESOSSA whose raw material is :SEQUENCIAL_PRODUTO and that the
// order list shows (same table state, process and station filters:
// :ID_PROCESSO, :CONTROLA_PRODUCAO_TERMINAL, :TERMINAL); descricao_op
// "O.P: <table> - <description>, Matéria-Prima: <product>".
QStringList materiaPrimaOP();
// LocalizaOPTendalAtiva: the newest active hook-rail table of :codigo_empresa.
QStringList opTendalAtiva();
// ProdutoMateriaPrimaOPAtiva: one row when the line :ID_LINHA_PRODUCAO has,
// on :DATA_DESOSSA, an order of an open table for :CODIGO_PRODUTO that is
// running (when the company controls production).
QStringList produtoMateriaPrimaOPAtiva();
// ExigeDataAbateDestino: data_abate of the internal market.
QStringList destinoInternoDataAbate();
// DataAbateRegistro: data_abate of :id_registro_abate.
QStringList dataAbateRegistro();

}  // namespace kavro::sql::leitura
