#pragma once
// The arithmetic of pallet feeding, in whole grams so that no share drifts
// from the scale's thousandths: the scale weight of a hook-rail pallet
// shared among its boxes, and what one weighing of a group of boxes takes
// from the group. Nothing here reads the database.
#include <QString>
#include <QVector>
#include <optional>
#include <vector>

namespace kavro::leitura {

// Kilograms as whole grams (2.3 kg is 2300 g, not 2299).
qint64 paraGramas(double kg);
double paraKg(qint64 gramas);

// The share of each box of a hook-rail pallet weighed at `totalGramas`:
// weight × label / pallet total, to the gram with ties to even, the last box
// taking what the others leave, so the shares add up exactly to the weight.
// `etiquetasGramas` are the boxes' label weights in the pallet's order; the
// pallet total is their sum. A pallet whose labels sum to zero shares
// nothing but to its last box.
std::vector<qint64> rateiaPallet(qint64 totalGramas, const std::vector<qint64>& etiquetasGramas);

// One box of a group (a production table's or a reception's open boxes of
// one product), as the group's list holds it.
struct CaixaGrupo {
  qint64 idLoteEntrada = 0;
  QString numeroCaixa;
  qint64 pesoGramas = 0;
  qint64 idPallet = 0;            // the box's pallet (for "RP": its reception); 0 none
  qint64 pesoPalletGramas = 0;    // what the box's pallet (reception) holds of the group
};

// What one weighing takes from a group.
struct PlanoGrupo {
  enum class Tipo {
    PesoInvalido,   // zero or less: "O Peso deve ser maior que zero!"
    AcimaDoGrupo,   // more than the group holds (never for "CCO")
    CaixaInteira,   // one box of exactly the weight, weighed unchanged
    Reagrupa,       // the listed boxes merged into the weight and a remainder
    MaisProxima,    // "CCO": the box nearest to the weight, weighed as it is
  };
  Tipo tipo = Tipo::PesoInvalido;
  int caixa = -1;                   // CaixaInteira / MaisProxima: its index
  std::vector<int> caixas;          // Reagrupa: the boxes merged, in the group's order
  std::vector<qint64> palletsUsados;  // Reagrupa: pallets whose every box of the group is merged
  qint64 restoGramas = 0;           // Reagrupa: what the second new box holds
};

// The group's total is the sum of its boxes. A "CCO" product (classification
// type) is weighed box by box, never split: the box nearest to the weight
// (the first of equals in the group's order).
PlanoGrupo planejaGrupo(qint64 pesoGramas, const std::vector<CaixaGrupo>& grupo, bool cco);

}  // namespace kavro::leitura
