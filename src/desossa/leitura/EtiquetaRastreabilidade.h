#pragma once
// The slaughter traceability label: "R", the slaughter register (13
// digits), the side ("1"/"2", printed "A"/"B" by some slaughter floors) and
// the piece type (1 to 3, called "Origem" in the messages). This unit holds
// what the reading decides from the code alone and every refusal text of
// the reading, each with its dialog and type size, so the session only
// gathers the facts from the database and chooses. Nothing here reads the
// database or touches a control.
#include <QDate>
#include <QString>
#include <optional>

#include "desossa/leitura/RecusaLeitura.h"

namespace kavro::leitura {

// A label that passed the code checks.
struct EtiquetaRastreabilidade {
  QString codigo;             // normalised (the side as its digit): what is stored and compared
  qint64 idRegistroAbate = 0;
  QString banda;              // "1" or "2"
  int tipoPeca = 0;           // 1 to 3

  bool operator==(const EtiquetaRastreabilidade&) const = default;
};

// The code trimmed (blanks and the reader's control characters) and its
// side letter rewritten as the digit: "A" is side 1, "B" side 2. The same
// label printed either way is then one label for every comparison.
QString normalizaCodigoRastreabilidade(const QString& codigo);

// What the reading does with a traceability code, before any check.
enum class EtapaRastreabilidade {
  Quarteio,    // the plant prints no quartering labels: the code names its quartering box
  RecusaModo,  // outside "Leitor e Balança": refused (recusaModoRastreabilidade)
  Confere,     // the code checks, then the register's
};
// `processoEtiqueta`: the plant prints quartering labels.
EtapaRastreabilidade etapaRastreabilidade(ModoEntrada modo, bool processoEtiqueta);

// In a reader mode a code of another length than 16 is no traceability
// label at all (the session hides its message panel as well).
std::optional<Recusa> recusaTamanhoRastreabilidade(const QString& codigoNormalizado, ModoEntrada modo);

// The code checks in their order: 16 characters beginning with "R", the
// piece type, the side, a numeric register. The first that fails refuses
// the label; otherwise the label's fields.
struct ConferenciaRastreabilidade {
  std::optional<EtiquetaRastreabilidade> etiqueta;
  std::optional<Recusa> recusa;
};
// The code is normalised first (normalizaCodigoRastreabilidade).
ConferenciaRastreabilidade confereCodigoRastreabilidade(const QString& codigo);

// ---- the refusals the session chooses, in the reading's order

// A traceability label read outside "Leitor e Balança".
Recusa recusaModoRastreabilidade();
// A weighing of this order already carries the label.
Recusa recusaJaPesadaNaOrdem();
// The hook's summary already holds the label.
Recusa recusaJaLidaNaGancheira();
// No slaughter register of that id.
Recusa recusaRegistroNaoEncontrado(qint64 idRegistroAbate);

// The carcass weighing the label is weighed against: a register without
// one is accepted (as 1) when its lot came through a traced ("R"),
// external ("E") or other ("C") reception.
double idCarcacaPesagemAceita(double idCarcacaPesagem, const QString& tipoRecepcao);
// No carcass weighing for the label (idCarcacaPesagemAceita gave 0).
Recusa recusaSemPesagemCarcaca();

// A date as the station shows it.
QString textoData(const QDate& data);
// The register's slaughter day is not the production entry's: both dates
// as shown (textoData).
Recusa recusaDataAbateDiferente(const QString& dataRegistro, const QString& dataEntrada);

// (A label without product in Edit3 is refused by recusaProdutoVazio of
// ValidacaoCaixa.h.)

// Every label the hook holds was read already.
Recusa recusaGancheiraCompleta(int lidas);

// The quartering mapping found no quartering box for the label.
Recusa recusaSemQuarteio();

// The register's flags of pieces already read: "A" for side 1 and "B" for
// side 2, then the piece type ("A1" to "B3"); empty for any other side or
// piece type.
QString campoPecaLida(const QString& banda, int tipoPeca);
// The register's flag says the piece was read already.
Recusa recusaPecaJaLida();

}  // namespace kavro::leitura
