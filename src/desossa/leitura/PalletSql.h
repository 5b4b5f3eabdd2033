#pragma once
// The statements of pallet feeding: what a pallet or a group holds, the
// order a hook-rail pallet or a group belongs to, the server routines that
// record a plain pallet and rebuild a group's boxes, and the search of the
// groups still open. Every value is a bound :parameter; the boxes a group
// weighing merges go to the server as one bigint[] parameter.
#include <QStringList>

namespace kavro::sql::pallet {

// The boxes of a pallet without deboning weighing: :ID_PALLET, :ID_FAMILIA.
// Columns NUMERO_CAIXA, ID_PALLET, ID_LOTE_ENTRADA, BLOQUEADO,
// CODIGO_PRODUTO, EXISTE_PRODUTO_RENDIMENTO, PESO_TOTAL, PESO,
// ID_REGISTRO_ABATE, ID_CARCACA_PESAGEM, BANDA; by product code.
QStringList conteudoPallet();
// How many of the pallet's boxes are of the hook-rail line: :id_pallet.
QStringList caixasTendal();
// The order planned for a slaughter register and product on the list's
// day: :id_registro_abate, :sequencial_produto, :data_desossa,
// :CONTROLA_PRODUCAO_TERMINAL, :TERMINAL.
QStringList ordemRegistroProduto();
// The order of a production table and product on the list's day:
// :id_tabela_pcp, :sequencial_produto, :data_desossa, the terminal pair.
QStringList ordemTabelaProduto();
// The open boxes of a group: :TIPO ("OP"/"RP"), :ID_CHAVE,
// :CODIGO_PRODUTO, :ID_RASTREIO_ORIGEM (0 any); by production date, pallet,
// lot. With `porDistancia` (classification type "CCO") by the distance of
// each box to :pesagem first.
QStringList grupo(bool porDistancia = false);
// The plain pallet's boxes recorded by the server.
QStringList incluirRegistrosPallet();
// The group's listed boxes merged: :ID_ORDEM_PRODUCAO, :IDS (the lot ids as
// a bigint[] literal), :ID_NOVO, :NOVO_PESO. "OP" rebuilds entry lots,
// "RP" reception items.
QStringList reagrupa(const QString& tipo);
// The new box of a rebuild: :id_novo, :tipo.
QStringList novaCaixa();
// The groups still open for a product, for the search dialog:
// :CODIGO_PRODUTO. Columns "OP/RP", "Data Produção", "Peso", "Etiqueta".
QStringList pesquisaGrupos();

}  // namespace kavro::sql::pallet
