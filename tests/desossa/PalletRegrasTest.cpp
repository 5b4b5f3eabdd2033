// The arithmetic of pallet feeding, to the gram: a hook-rail pallet's scale
// weight shared among its boxes, and what one weighing takes from a group.
#include <gtest/gtest.h>

#include <numeric>

#include "desossa/leitura/PalletRegras.h"

using namespace kavro::leitura;

namespace {

// Turns kilogram weights into grams through paraGramas, so each case can state its labels and
// expected shares in kilograms and still compare whole grams.
std::vector<qint64> g(std::initializer_list<double> kg) {
  std::vector<qint64> v;
  for (double x : kg) v.push_back(paraGramas(x));
  return v;
}

}  // namespace

TEST(PalletRegras, TheSharesOfAHookRailPalletAddUpToTheWeightToTheGram) {
  struct Caso {
    const char* nome;
    double peso;
    std::vector<qint64> etiquetas, partes;
  } casos[] = {
      {"the last box takes what the others leave", 59.999, g({10, 20, 30}), g({10.000, 20.000, 29.999})},
      {"three equal boxes: thirds", 10.000, g({3, 3, 3}), g({3.333, 3.333, 3.334})},
      {"thirds of a kilogram", 1.000, g({1, 1, 1}), g({0.333, 0.333, 0.334})},
      {"a half gram goes to the even gram (down)", 0.005, g({1, 1}), {2, 3}},
      {"a half gram goes to the even gram (up)", 0.007, g({1, 1}), {4, 3}},
      // 61300 × 20100 / 60000 is 20535.5 g: the even gram
      {"heavier than the labels", 61.300, g({20.1, 19.9, 20.0}), g({20.536, 20.331, 20.433})},
      {"one box takes it all", 59.999, g({30}), g({59.999})},
      {"labels of no weight: the last box", 12.5, g({0, 0}), g({0, 12.5})},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::vector<qint64> partes = rateiaPallet(paraGramas(c.peso), c.etiquetas);
    EXPECT_EQ(partes, c.partes);
    // This check holds for every case, because the last share is taken as a remainder rather than
    // rounded on its own.
    EXPECT_EQ(std::accumulate(partes.begin(), partes.end(), qint64(0)), paraGramas(c.peso));
  }
  // With no labels there are no boxes to share among, so the result is empty whatever the weight.
  EXPECT_TRUE(rateiaPallet(1000, {}).empty());
}

TEST(PalletRegras, AWeighingTakesFromAGroupExactlyTheWeighedQuantity) {
  using T = PlanoGrupo::Tipo;
  // Each box is given as id, label, weight in grams, pallet and the pallet's grams in the group. A
  // pallet of 0 means a loose box.
  const std::vector<CaixaGrupo> dez = {{1, "A", 10000, 0, 0}, {2, "B", 10000, 0, 0}, {3, "C", 10000, 0, 0}};
  // two boxes on pallet 7 (20 kg of it in the group), one loose
  const std::vector<CaixaGrupo> comPallet = {{1, "A", 10000, 7, 20000}, {2, "B", 10000, 7, 20000}, {3, "C", 10000, 0, 0}};
  // Boxes of 10, 9 and 12 kg. With CCO, 9.4 kg lands on the 9 kg box at index 1 as the nearest,
  // and 12 kg lands on the 12 kg box exactly.
  const std::vector<CaixaGrupo> variadas = {{1, "A", 10000, 0, 0}, {2, "B", 9000, 0, 0}, {3, "C", 12000, 0, 0}};
  struct Caso {
    const char* nome;
    double peso;
    const std::vector<CaixaGrupo>* grupo;
    bool cco;
    T tipo;
    // This is the index of the chosen box, or -1 when the plan merges boxes or refuses.
    int caixa;
    std::vector<int> caixas;
    std::vector<qint64> pallets;
    qint64 resto;
  } casos[] = {
      {"25 kg over 10/10/10: a new 25 kg box and 5 kg left", 25, &dez, false, T::Reagrupa, -1, {0, 1, 2}, {}, 5000},
      {"exactly one box's weight: that box, unchanged", 10, &dez, false, T::CaixaInteira, 0, {}, {}, 0},
      {"two boxes exactly: nothing left", 20, &dez, false, T::Reagrupa, -1, {0, 1}, {}, 0},
      {"a gram less than a box: the box, split", 9.999, &dez, false, T::Reagrupa, -1, {0}, {}, 1},
      {"more than the group holds", 30.001, &dez, false, T::AcimaDoGrupo, -1, {}, {}, 0},
      {"more than the group holds, CCO: the nearest box", 31, &dez, true, T::MaisProxima, 0, {}, {}, 0},
      {"CCO is never split: the nearest box", 9.4, &variadas, true, T::MaisProxima, 1, {}, {}, 0},
      {"CCO, exactly a box", 12, &variadas, true, T::MaisProxima, 2, {}, {}, 0},
      {"zero", 0, &dez, false, T::PesoInvalido, -1, {}, {}, 0},
      {"negative", -1, &dez, true, T::PesoInvalido, -1, {}, {}, 0},
      {"a pallet used up on the way", 25, &comPallet, false, T::Reagrupa, -1, {0, 1, 2}, {7}, 5000},
      {"a pallet used up at the last box", 15, &comPallet, false, T::Reagrupa, -1, {0, 1}, {7}, 5000},
      {"a pallet only begun stays", 5, &comPallet, false, T::Reagrupa, -1, {0}, {}, 5000},
  };
  // For example, 25 kg over 10/10/10 takes boxes 0, 1 and 2 (30 kg) and leaves 5000 g. With
  // comPallet, boxes 0 and 1 take all 20 kg that pallet 7 has in the group, so 7 is listed as used
  // up. 5 kg touches only box 0, so the pallet stays.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const PlanoGrupo p = planejaGrupo(paraGramas(c.peso), *c.grupo, c.cco);
    EXPECT_EQ(p.tipo, c.tipo);
    EXPECT_EQ(p.caixa, c.caixa);
    EXPECT_EQ(p.caixas, c.caixas);
    EXPECT_EQ(p.palletsUsados, c.pallets);
    EXPECT_EQ(p.restoGramas, c.resto);
    if (p.tipo == T::Reagrupa) {
      // the new box and the remainder hold exactly what the merged boxes held
      qint64 juntas = 0;
      for (int k : p.caixas) juntas += (*c.grupo)[k].pesoGramas;
      EXPECT_EQ(paraGramas(c.peso) + p.restoGramas, juntas);
    }
  }
  // An empty group holds 0 g, so any positive weight is above it.
  EXPECT_EQ(planejaGrupo(1000, {}, false).tipo, T::AcimaDoGrupo);
}
