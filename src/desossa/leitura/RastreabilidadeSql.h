#pragma once
// The statements of a slaughter traceability label's read: the slaughter
// register it names, whether the order weighed it already, the quartering
// boxes it stands for where the plant prints no quartering labels, and the
// register's flags of pieces already read.
//
// The label's fields may be bound as they are cut from the code (text) or
// as numbers: a register that is no number finds nothing instead of failing
// the statement. The side is bound as its digit ("1", "2") or as its letter
// ("A", "B"); the database keeps the digit. Statements the box validation
// already has are named here, not copied.
#include <QStringList>

#include "desossa/leitura/LeituraEtiquetaSql.h"

namespace kavro::db {
class DbError;
}

namespace kavro::sql::rastreabilidade {

// ---- shared with the box validation

// tipo_recepcao of the traced reception the read box came from:
// :p_id_lote_entrada ("X" when there is no row).
inline QStringList tipoRecepcao() { return leitura::tipoRecepcao(); }
// codigo_sif of the order :id_ordem_producao of the table :id_tabela_pcp.
inline QStringList sifOrdem() { return leitura::sifOrdem(); }

// ---- the traceability read

// The slaughter register of the label, :ID_REGISTRO_ABATE: id_registro_abate,
// id_carcaca_pesagem (0 without a carcass weighing), id_endereco_almoxarifado,
// data_abate, id_especie, id_tipificacao, id_qualidade,
// resultado_classificacao ("AA" when not typed), idade_minima and
// idade_maxima (months of the register's age class, 0 without one). No row
// for a register that does not exist.
QStringList registroAbate();

// id_pesagem_desossa of the weighing of the order :ID_ORDEM_PRODUCAO that
// carries the label :ETIQUETA, whichever way its side is spelled. No row
// when there is none, or when :ETIQUETA is no traceability code.
QStringList jaPesadaNaOrdem();

// The boxes the label stands for when the plant prints no quartering
// labels: codbar (the box number) and id_lote_entrada of every box, neither
// shipped nor cancelled, numbered like the box of a live quartering of the
// register :ID_REGISTRO_ABATE, side :BANDA and piece type :TIPO_PECA; then
// those of the live quarterings without piece type whose box is numbered
// :CODIGO (the code itself). The register's boxes first, each part newest
// box first.
QStringList caixasQuarteio();

// One row when the register :ID_REGISTRO_ABATE has its flag :CAMPO set
// ("A1" to "B3": side 1 is A, side 2 is B, then the piece type). The
// flags follow the weighings: set while a weighing of the piece's label
// exists in any order (db/migrations/0015).
QStringList pecaJaLida();

// ---- what the server refuses

// The unique index that keeps a second weighing of a traceability label
// out of an order.
inline constexpr const char* kIndiceEtiquetaNaOrdem = "pesagem_desossa_etiqueta_rastreabilidade_uk";

// Whether the error is that refusal: SQLSTATE 23505 naming the index. The
// server's trigger answers "Etiqueta já Lida!" with the index's name as its
// hint; the index itself, reached only when the trigger could not see the
// other weighing, names itself in its message.
bool etiquetaJaPesadaNaOrdem(const db::DbError& erro);

}  // namespace kavro::sql::rastreabilidade
