#pragma once
// Which kind of label a read code is, from its first characters, and the
// refusals that need nothing from the database: a kind the entry mode does
// not read, a code of a kind whose fields cannot name anything.
#include <QString>
#include <optional>

#include "desossa/leitura/RecusaLeitura.h"

namespace kavro::leitura {

enum class TipoEtiqueta {
  Vazia,            // nothing to process
  Gancheira,        // "G": a hook rail
  Pallet,           // "P": a pallet
  PalletAgrupado,   // "OP"/"RP": the open boxes of one product of a table or reception
  Rastreabilidade,  // "R": a slaughter traceability label or a box numbered so
  Caixa,            // anything else: an entry-lot box label
};

// The fields of a traceability label: "R", the slaughter register (13
// digits), the side ("1"/"A" left, "2"/"B" right) and the piece type (1 to 3).
struct CodigoRastreabilidade {
  QString registro;  // the 13 digits as read
  qint64 idRegistroAbate = 0;
  int banda = 0;     // 1 or 2
  QChar ladoLido;    // the side character as printed
  int tipoPeca = 0;  // 1 to 3
};

// A grouped-by-lot label: "OP" (production table) or "RP" (reception), the
// key in 9 digits, the product code in 8.
struct CodigoAgrupado {
  QString tipo;  // "OP" or "RP"
  qint64 idChave = 0;
  QString codigoProduto;  // the 8 digits as read
};

struct EtiquetaClassificada {
  TipoEtiqueta tipo = TipoEtiqueta::Vazia;
  QString codigo;       // the trimmed code
  QString idGancheira;  // "G": characters 2 to 16, trimmed
  QString idPallet;     // "P": characters 2 to the end, trimmed
  std::optional<CodigoAgrupado> agrupado;         // "OP"/"RP" of the right shape
  std::optional<CodigoRastreabilidade> rastreio;  // "R" of the traceability layout
};

// The code as the reader meant it: blanks and control characters (CR, LF,
// NUL padding) gone from both ends.
QString aparaCodigo(const QString& codigo);

// `classificaEtiqueta`: the code is trimmed, then "G", "P", "OP"/"RP", "R"
// (not "RP") and anything else, in that order; letters are compared as
// printed (a lower-case "g" is a box label).
EtiquetaClassificada classificaEtiqueta(const QString& codigo);

// The traceability fields of a code, when it has exactly that layout.
std::optional<CodigoRastreabilidade> lerRastreabilidade(const QString& codigo);

// The refusals decided by the kind and the mode alone, before anything is
// read: a hook rail outside "Leitor", a grouped pallet outside "Leitor e
// Balança", and then the codes whose own fields can name nothing (a hook
// rail or pallet without a numeric id, a grouped label not of 9 + 8
// digits). The session shows them and writes nothing.
std::optional<Recusa> recusaAntesDaLeitura(const EtiquetaClassificada& e, ModoEntrada modo);

// Which check of the reader entry runs before the dispatcher: the
// traceability one ("R" but not "RP"), the plain one (any code but
// "OP"/"RP", only when the product can take the focus) or none.
enum class PreChecagem { Nenhuma, Rastreabilidade, Outra };
PreChecagem preChecagem(const EtiquetaClassificada& e);

// Where the dispatcher's box-label path sends a code once its lot was
// looked up.
enum class RotaCaixa { ValidaEtiquetaCaixa, Rastreabilidade };
// Stock-control version 1: a traceability label of a known side goes to
// the traceability reading, every other code to the box validation.
RotaCaixa rotaVersao1(const EtiquetaClassificada& e);
// Other versions: in "Leitor" or a reprocessing entry the box validation;
// in "Leitor e Balança" the box validation unless the code is a
// traceability label of a side other than "0"; in the other modes the
// traceability reading (which refuses there).
RotaCaixa rotaOutrasVersoes(const EtiquetaClassificada& e, ModoEntrada modo, bool operacaoReprocesso);

}  // namespace kavro::leitura
