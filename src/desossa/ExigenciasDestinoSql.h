#pragma once
// The statements of the destination-market requirements check.
//
// Values travel only as bound :parameters; ids go through
// kavro.numero_para_id so that the primary-key indexes stay usable and a
// fractional or null value simply finds nothing.
#include <QStringList>

namespace kavro::sql::destino {

// The entry-lot box of a label: live (not cancelled, not shipped, not in a
// lot order) boxes with that number in a warehouse of the company, the
// newest first. Binds :NUMERO_CAIXA and :codigo_empresa.
QStringList loteEntrada();

// Slaughter register of the carcass weighing (:id_carcaca_pesagem) and
// the register of the box's quartering (:id_lote_entrada, null without a
// box), with the origin that applies to the side (:banda), the slaughter
// lot's number and sequence, Lote_Etiqueta, dia and the age class in
// months (idade_minima, idade_maxima).
QStringList registroAbate();

// Slaughter register and carcass weighing of the quartering that made the
// box :numero_caixa; the newest box first.
QStringList carcacaDaCaixa();

// DESCLASSIFICA_LOTE: the markets of the order :ID_ORDEM_PRODUCAO for which
// the slaughter lot :ID_LOTE_ABATE is disqualified, empty when none.
QStringList desclassificacaoLote();

// The order's markets (:id_ordem_producao) that list the carcass's origin
// (:id_destino_procedencia), with the abbreviations and descriptions of
// both, permitir and exige_classificacao_chile.
QStringList procedenciasPermitidas();

// A row when :CLASSIFICACAO is one of the Chile classes the market
// :ID_DESTINO_ABATE allows from the origin :ID_DESTINO_PROCEDENCIA.
QStringList classificacaoChile();

// pH and chill-room history of the register :id_registro_abate: the chill
// rooms it went through, the most recent opening first, then what a traced
// reception declared for boxes quartered from it.
QStringList verificaPH();

// Disqualifying anomalies of the register :ID_REGISTRO_ABATE on the side
// :banda (or on both sides) for the markets of :ID_ORDEM_PRODUCAO and for
// every internal market.
QStringList verificaDesclassificacao();

}  // namespace kavro::sql::destino
