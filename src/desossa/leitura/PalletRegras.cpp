/*
 * Splits a scale weight among a pallet's boxes and plans what one weighing takes from a group of
 * boxes, all in whole grams. paraGramas and paraKg convert at the edges. rateiaPallet gives each
 * box but the last a share rounded by divideAoPar and leaves the difference to the last box.
 * planejaGrupo only reads the group's weights and pallets and returns a PlanoGrupo for the caller
 * to carry out.
 */
#include "desossa/leitura/PalletRegras.h"

#include <cmath>
#include <cstdlib>
#include <map>

namespace kavro::leitura {

// llround rounds half away from zero, so 2.3 * 1000.0, held as 2299.999…, still gives 2300.
qint64 paraGramas(double kg) { return std::llround(kg * 1000.0); }
double paraKg(qint64 gramas) { return static_cast<double>(gramas) / 1000.0; }

namespace {

// numerador / denominador to the nearest integer, ties to even (both >= 0,
// denominador > 0).
qint64 divideAoPar(__int128 numerador, __int128 denominador) {
  // Example: 5/2 gives q 2, r 1; 2r equals 2 and q is even, so 2 stays. 7/2 gives q 3, r 1, and
  // odd q becomes 4.
  __int128 q = numerador / denominador;
  const __int128 r = numerador % denominador;
  if (2 * r > denominador || (2 * r == denominador && (q % 2) != 0)) ++q;
  return static_cast<qint64>(q);
}

}  // namespace

std::vector<qint64> rateiaPallet(qint64 totalGramas, const std::vector<qint64>& etiquetasGramas) {
  std::vector<qint64> partes(etiquetasGramas.size(), 0);
  if (partes.empty()) return partes;
  qint64 soma = 0;
  for (qint64 e : etiquetasGramas) soma += e;
  qint64 dadas = 0;
  for (size_t i = 0; i + 1 < partes.size(); ++i) {
    if (soma > 0) {
      const bool negativo = totalGramas < 0;
      // The 128-bit product keeps total × label from overflowing. The division uses the absolute
      // total and negates after, so a negative weight rounds like its positive.
      const qint64 parte = divideAoPar(static_cast<__int128>(std::llabs(totalGramas)) * etiquetasGramas[i], soma);
      partes[i] = negativo ? -parte : parte;
    }
    dadas += partes[i];
  }
  // Example: 1000 g over labels 1, 1, 1 gives shares 333 and 333, and the last box 334.
  partes.back() = totalGramas - dadas;
  return partes;
}

PlanoGrupo planejaGrupo(qint64 pesoGramas, const std::vector<CaixaGrupo>& grupo, bool cco) {
  PlanoGrupo p;
  if (pesoGramas <= 0) return p;
  qint64 total = 0;
  for (const CaixaGrupo& c : grupo) total += c.pesoGramas;
  if (cco) {
    if (grupo.empty()) {
      p.tipo = PlanoGrupo::Tipo::AcimaDoGrupo;
      return p;
    }
    int melhor = 0;
    // Strict < keeps the first of equally near boxes.
    for (int i = 1; i < static_cast<int>(grupo.size()); ++i)
      if (std::llabs(grupo[i].pesoGramas - pesoGramas) < std::llabs(grupo[melhor].pesoGramas - pesoGramas)) melhor = i;
    p.tipo = PlanoGrupo::Tipo::MaisProxima;
    p.caixa = melhor;
    return p;
  }
  // An empty group totals 0, so any positive weight ends here.
  if (pesoGramas > total) {
    p.tipo = PlanoGrupo::Tipo::AcimaDoGrupo;
    return p;
  }
  for (int i = 0; i < static_cast<int>(grupo.size()); ++i)
    if (grupo[i].pesoGramas == pesoGramas) {
      p.tipo = PlanoGrupo::Tipo::CaixaInteira;
      p.caixa = i;
      return p;
    }
  p.tipo = PlanoGrupo::Tipo::Reagrupa;
  qint64 acumulado = 0;
  std::map<qint64, qint64> porPallet;
  // Boxes are taken in the group's order until the weight is reached. Example: 5000 g over boxes
  // 3000 and 4000 merges both and leaves 2000.
  for (int i = 0; i < static_cast<int>(grupo.size()); ++i) {
    const CaixaGrupo& c = grupo[i];
    acumulado += c.pesoGramas;
    p.caixas.push_back(i);
    if (c.idPallet > 0) {
      qint64& doPallet = porPallet[c.idPallet];
      doPallet += c.pesoGramas;
      // A pallet counts as used once its merged boxes reach what it holds of the group. Its sum
      // then restarts at zero.
      if (doPallet >= c.pesoPalletGramas) {
        p.palletsUsados.push_back(c.idPallet);
        doPallet = 0;
      }
    }
    if (acumulado >= pesoGramas) break;
  }
  p.restoGramas = acumulado - pesoGramas;
  return p;
}

}  // namespace kavro::leitura
