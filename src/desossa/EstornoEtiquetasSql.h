#pragma once
// The statements of a label reversal: what a label was weighed as in the
// order (the reversal dialog and the last weighing read it), the hook rail
// a reversal names, and the reversal routine itself.
#include <QStringList>

namespace kavro::sql::estorno {

// The weighing of an entry lot in the order :id_ordem_producao, with the
// lot's columns the reversal record takes: by :tipo_etiqueta "R" the
// traceability label :etiqueta (a side letter read as its digit), "C" the
// box number :etiqueta, "P" the weighing id :etiqueta (the last weighing,
// which may have read no box). Only lots not shipped and without order
// item; the newest weighing first.
QStringList etiqueta();

// The hook rail :etiqueta_gancheira (the id cut from its label) with its
// boxes not shipped and without order item, as one row: id_gancheira,
// codigo_produto, descricao, data_criacao, quantidade, numero_gancheira
// (formatted), peso_bruto, tara, peso_liquido, usuario_criacao, id_idioma.
// No row: no such rail.
QStringList gancheira();

// The reversal of one weighing (kavro_pec.pkg_pesagem_desossa__estornar_etiqueta);
// one row, `pesagens`: how many weighings it undid. Commits nothing.
QStringList estornarEtiqueta();
// Its parameters, in the routine's order.
const QStringList& parametrosEstornarEtiqueta();

}  // namespace kavro::sql::estorno
