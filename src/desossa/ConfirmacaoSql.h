#pragma once
// The statements of the weighing confirmation: the checks made before a
// weighing is recorded, the recording itself (one call per piece) and the
// log row of a refused weight.
//
// Every value travels as a bound :parameter, cast where it is used: ids
// through kavro.numero_para_id, typed product codes through
// kavro.texto_para_numero (a code that is not a number finds nothing).
#include <QString>
#include <QStringList>

namespace kavro::sql::confirmacao {

// Key of the clause list that carries the receptions of a production table.
inline constexpr int kChaveRecepcoes = 3;

// Receptions the orders of a production table were fed from
// (:id_tabela_pcp): column id_recepcao_produto, ascending.
QStringList recepcoesTabela();
// Whether the product (:codigo_produto) was received in one of the
// receptions listed under clause-list key 3, by its material or by itself:
// one row (existe = 1) when it was. The statement carries the
// "/* ClausulaIN */" marker inside the list's sub-select.
QStringList validaProdutoRecepcao();

// Whether the product (:codigo_produto) is a raw material of the family
// (:id_familia): one row when it is.
QStringList validaProdutoFamilia();
// situacao of the production table (:id_tabela_pcp).
QStringList situacaoTabela();
// sobra (0 when null) of the order of the table (:id_tabela_pcp) for the
// product (:codigo_produto); no row when the table has no such order.
QStringList ordemSobra();

// Q_Lote: lots of the company (:codigo_empresa) allowed to the user
// (:usuario) and to the species (:id_especie_gado), only :id_parametro_lote
// unless it is 0, and, with the configuration's yield control, linked to the
// family (:id_familia).
QStringList lote();

// Q_RegistroQuarteio: live boxes (neither shipped nor cancelled, quartering
// not reversed) of the carcass side (:id_registro_abate, :banda) and piece
// type (:tipo_peca), then those of the box number (:numero_caixa) whose
// quartering has no piece type. Columns id_lote_entrada, numero_caixa,
// id_quarteio, id_registro_abate, banda, tipo_peca.
QStringList registroQuarteio();

// Q_VerificaQuarteioAutomatico: produto_quarteio_automatico (1/0) of the
// product (:sequencial_produto); no row unless the configuration's
// gerar_estoque_abate is 'X'.
QStringList verificaQuarteioAutomatico();

// Q_Tara: embalagem_individual, embalagem_coletiva, peso_embalagem and
// tara_total of the product (:sequencial_produto) for :quantidade_pecas
// pieces in :quantidade_caixas boxes.
QStringList tara();

// Q_ParametroRendimento: one row when the product (:codigo_produto) is a raw
// material of a family whose referencia_rastreabilidade is the piece type
// (:tipo_peca, 9 read as 2).
QStringList parametroRendimento();

// Q_Familia: the family (:id_familia) with desc_familia, one row when the
// product (:codigo_produto) is among its raw materials.
QStringList familia();

// Already shipped: one row when a live quartering of the carcass side
// (:id_registro_abate, :banda) and piece type (:tipo_peca) has its box
// shipped and not cancelled in a warehouse of the company
// (:codigo_empresa); only that very box when :id_lote_entrada is not 0.
QStringList jaExpedido();

// sequencial_produto of the product code (:codigo_produto); always one
// row, 0 when there is no such product.
QStringList sequencialProduto();

// GravaLog: the log row of a weighing (:id_pesagem_desossa, 0 when none),
// with :data, :username, :descricao and :id_ordem_producao; liberacao 1.
QStringList gravaLog();

// Q_PrincipalGrava: records one piece (rows of the composite label, the
// quartering box, the weighing, the consumed box and the by-product) in one
// call. Binds every parameter of kavro_pec.pkg_pesagem_desossa__grava by its
// own name; returns id_pesagem_desossa, numero, id_lote_entrada (the box the
// weighing took), id_quarteio, id_lote_entrada_novo and numero_caixa_novo
// (both null unless a quartering box was made). A box consumed by someone
// else fails the call with "Etiqueta já lida na Desossa!".
QStringList principalGrava();
// Every parameter principalGrava binds, in its order.
const QStringList& parametrosPrincipalGrava();

// Q_PesagemCapote: the by-product row of a weighing (:p_id_pesagem_desossa).
// principalGrava already writes it; this serves a piece that was not
// recorded.
QStringList pesagemCapote();

}  // namespace kavro::sql::confirmacao
