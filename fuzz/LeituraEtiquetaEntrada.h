#pragma once
// One read code through the label-reading rules, with the properties that
// must hold whatever a reader sends: the classification, the refusals
// before any reading, the routes, the box cut under a few layouts and the
// box validation of a code that found no lot, and the slaughter
// traceability label's own rules ("R" codes: the side letters rewritten,
// the reader-mode length, the code checks). Shared by the libFuzzer
// target and by the test that runs it on generated codes, so the suite
// exercises it without clang.
//
// A refused code writing nothing is the session's business: it holds no
// write of its own until the confirmation, which a refusal never reaches.
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "desossa/leitura/ClassificacaoEtiqueta.h"
#include "desossa/leitura/CorteCaixa.h"
#include "desossa/leitura/EtiquetaRastreabilidade.h"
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

inline bool recusaDita(const Recusa& r) { return !r.texto.trimmed().isEmpty() && r.fonte > 0; }

// A code as a traceability label: what the session does with it before
// the database is asked.
inline void exercitaRastreabilidade(const QString& bruto) {
  const QString aparado = aparaCodigo(bruto);
  const QString c = normalizaCodigoRastreabilidade(bruto);
  // only the side's letter changes, and a second pass changes nothing
  KAVRO_EXIGE(c.size() == aparado.size());
  for (qsizetype i = 0; i < c.size(); ++i)
    if (c.at(i) != aparado.at(i))
      KAVRO_EXIGE(i == 14 && ((aparado.at(i) == u'A' && c.at(i) == u'1') || (aparado.at(i) == u'B' && c.at(i) == u'2')));
  KAVRO_EXIGE(normalizaCodigoRastreabilidade(c) == c);
  KAVRO_EXIGE(classificaEtiqueta(c).tipo == classificaEtiqueta(bruto).tipo);

  for (int m = 0; m < 4; ++m) {
    const auto modo = static_cast<ModoEntrada>(m);
    const auto r = recusaTamanhoRastreabilidade(c, modo);
    KAVRO_EXIGE(bool(r) == (modoLeitor(modo) && c.size() != 16));
    if (r) KAVRO_EXIGE(recusaDita(*r));
  }

  const ConferenciaRastreabilidade conf = confereCodigoRastreabilidade(bruto);
  KAVRO_EXIGE(bool(conf.etiqueta) != bool(conf.recusa));
  // what the server takes for one label (kavro_pec.etiqueta_rastreabilidade_normalizada)
  static const QRegularExpression servidor(QStringLiteral("^R[0-9]{13}[12AB][1-3]$"));
  KAVRO_EXIGE(bool(conf.etiqueta) == servidor.match(aparado).hasMatch());
  const EtiquetaClassificada e = classificaEtiqueta(bruto);
  KAVRO_EXIGE(bool(conf.etiqueta) == bool(e.rastreio));
  if (conf.recusa) {
    KAVRO_EXIGE(recusaDita(*conf.recusa));
    return;
  }
  const EtiquetaRastreabilidade& etq = *conf.etiqueta;
  KAVRO_EXIGE(etq.codigo == c && c.size() == 16 && c.startsWith(u'R'));
  KAVRO_EXIGE(etq.banda == u"1" || etq.banda == u"2");
  KAVRO_EXIGE(etq.tipoPeca >= 1 && etq.tipoPeca <= 3);
  KAVRO_EXIGE(etq.idRegistroAbate >= 0 && etq.idRegistroAbate <= Q_INT64_C(9999999999999));
  KAVRO_EXIGE(QStringLiteral("R%1%2%3").arg(etq.idRegistroAbate, 13, 10, QChar(u'0')).arg(etq.banda).arg(etq.tipoPeca) == c);
  KAVRO_EXIGE(e.rastreio->idRegistroAbate == etq.idRegistroAbate && e.rastreio->tipoPeca == etq.tipoPeca &&
              QString::number(e.rastreio->banda) == etq.banda);
  KAVRO_EXIGE(campoPecaLida(etq.banda, etq.tipoPeca) ==
              QString(QChar(etq.banda == u"1" ? u'A' : u'B')) + QString::number(etq.tipoPeca));
  KAVRO_EXIGE(!recusaTamanhoRastreabilidade(c, ModoEntrada::LeitorBalanca));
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
  // the session hands only "R" codes to these rules, but they must hold
  // for any text
  exercitaRastreabilidade(bruto);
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
