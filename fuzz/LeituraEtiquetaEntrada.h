#pragma once
// One read code through the label-reading rules, with the properties that
// must hold whatever a reader sends: the classification, the refusals
// before any reading, the routes, the box cut under a few layouts and the
// box validation of a code that found no lot. Shared by the libFuzzer
// target and by the test that runs it on generated codes, so the suite
// exercises it without clang.
//
// A refused code writing nothing is the session's business: it holds no
// write of its own until the confirmation, which a refusal never reaches.
#include <QList>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "desossa/leitura/ClassificacaoEtiqueta.h"
#include "desossa/leitura/CorteCaixa.h"
#include "desossa/leitura/ValidacaoCaixa.h"

namespace kavro::leitura::fuzz {

#define KAVRO_EXIGE(cond)                                                \
  do {                                                                   \
    if (!(cond)) {                                                       \
      std::fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #cond);    \
      std::abort();                                                      \
    }                                                                    \
  } while (0)

inline const QList<QList<CampoLayout>>& layouts() {
  static const QList<QList<CampoLayout>> l{
      {},
      {{"NUMERO_CAIXA", 1, 9}},
      {{"NUMERO_CAIXA", 5, 9}, {"CODIGO_FABRICA", 14, 3}, {"PESO", 17, 4}},
      {{"CODIGO_FABRICA", 10, 3}, {"NUMERO_CAIXA", 1, 9}},
      {{"NUMERO_CAIXA", 40, 9}, {"CODIGO_FABRICA", 49, 3}},
      {{"NUMERO_CAIXA", 0, 2147483647}, {"CODIGO_FABRICA", -3, 2147483647}},
  };
  return l;
}

inline bool bordaLimpa(const QString& s) {
  return s.isEmpty() || (s.front().unicode() > 0x20 && s.back().unicode() > 0x20);
}

inline void exercitaCodigo(const QString& bruto) {
  const EtiquetaClassificada e = classificaEtiqueta(bruto);
  KAVRO_EXIGE(e.codigo == aparaCodigo(bruto));
  KAVRO_EXIGE(bordaLimpa(e.codigo));
  KAVRO_EXIGE((e.tipo == TipoEtiqueta::Vazia) == e.codigo.isEmpty());
  switch (e.tipo) {
    case TipoEtiqueta::Gancheira:
      KAVRO_EXIGE(e.codigo.startsWith(u'G') && e.idGancheira.size() <= 15 && bordaLimpa(e.idGancheira));
      break;
    case TipoEtiqueta::Pallet:
      KAVRO_EXIGE(e.codigo.startsWith(u'P'));
      break;
    case TipoEtiqueta::PalletAgrupado:
      KAVRO_EXIGE(e.codigo.startsWith(QLatin1String("OP")) || e.codigo.startsWith(QLatin1String("RP")));
      KAVRO_EXIGE(!e.agrupado || (e.codigo.size() == 19 && e.agrupado->codigoProduto.size() == 8));
      break;
    case TipoEtiqueta::Rastreabilidade:
      KAVRO_EXIGE(e.codigo.startsWith(u'R') && !e.codigo.startsWith(QLatin1String("RP")));
      KAVRO_EXIGE(!e.rastreio || (e.codigo.size() == 16 && (e.rastreio->banda == 1 || e.rastreio->banda == 2) &&
                                  e.rastreio->tipoPeca >= 1 && e.rastreio->tipoPeca <= 3));
      break;
    default:
      break;
  }
  if (e.tipo != TipoEtiqueta::Rastreabilidade) KAVRO_EXIGE(!e.rastreio);
  if (e.tipo != TipoEtiqueta::PalletAgrupado) KAVRO_EXIGE(!e.agrupado);

  for (int m = 0; m < 4; ++m) {
    const auto modo = static_cast<ModoEntrada>(m);
    const auto r = recusaAntesDaLeitura(e, modo);
    if (r) KAVRO_EXIGE(!r->texto.isEmpty() && r->fonte > 0 && !r->marcaGancheira);
    if (e.tipo == TipoEtiqueta::Gancheira && modo != ModoEntrada::Leitor) KAVRO_EXIGE(r);
    if (e.tipo == TipoEtiqueta::PalletAgrupado && modo != ModoEntrada::LeitorBalanca) KAVRO_EXIGE(r);
    if (e.tipo == TipoEtiqueta::Caixa || e.tipo == TipoEtiqueta::Rastreabilidade || e.tipo == TipoEtiqueta::Vazia)
      KAVRO_EXIGE(!r);
    (void)rotaOutrasVersoes(e, modo, m == 0);
  }
  (void)rotaVersao1(e);
  (void)preChecagem(e);

  for (const auto& layout : layouts()) {
    const CaixaCortada d = corteDespachante(bruto, layout);
    const CaixaCortada v0 = corteValidacao(bruto, layout, 0);
    const CaixaCortada v1 = corteValidacao(bruto, layout, 1);
    KAVRO_EXIGE(d == v0);
    for (const CaixaCortada* c : {&d, &v1}) {
      KAVRO_EXIGE(c->tamanhoEsperado >= 0 && c->numeroCaixa.size() <= c->tamanhoEsperado);
      KAVRO_EXIGE(e.codigo.contains(c->numeroCaixa));
    }
    KAVRO_EXIGE(v1.numeroCaixa.startsWith(d.numeroCaixa) && v1.tamanhoEsperado >= d.tamanhoEsperado);
    if (layout.isEmpty()) KAVRO_EXIGE(d.numeroCaixa.isEmpty() && d.tamanhoEsperado == 0);

    // a code whose box finds no lot is refused, whatever else is true
    FatosCaixa f;
    f.corte = v1;
    f.modo = ModoEntrada::Leitor;
    f.lendoGancheira = true;
    const auto r = validaEtiquetaCaixa(f);
    KAVRO_EXIGE(r && !r->texto.isEmpty() && r->marcaGancheira);
  }
}

#undef KAVRO_EXIGE

}  // namespace kavro::leitura::fuzz
