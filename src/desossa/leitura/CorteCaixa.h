#pragma once
// The box number inside a box label. The plant's label layouts are keyed
// by the length of the code; each names where its fields sit. Only the box
// digits and the factory code are ever cut: product, weight and dates come
// from the box's row, never from the label.
#include <QList>
#include <QString>

namespace kavro::leitura {

// One row of a layout (kavro_pcp.item_parametro_codigo_barras).
struct CampoLayout {
  QString coluna;  // coluna_relacionada: "NUMERO_CAIXA", "CODIGO_FABRICA", ...
  int posicao = 1;  // 1-based start
  int qtdDigitos = 0;
};

struct CaixaCortada {
  QString numeroCaixa;
  // the length a well-read label gives; a number of another length was
  // cut from a code that does not fit its layout
  int tamanhoEsperado = 0;
  bool operator==(const CaixaCortada&) const = default;
};

// The layout key of a code: the length of the trimmed code.
int chaveLayout(const QString& codigo);

// The box number of a code by the layout rows of its length. With
// `comFabrica` the factory-code digits that follow the box digits belong to
// the number. No NUMERO_CAIXA row (a length without layout): an empty
// number of expected length 0. A start past the end of the code gives an
// empty number; a code that ends early gives a short one.
CaixaCortada cortaCaixa(const QString& codigo, const QList<CampoLayout>& layout, bool comFabrica);

// The dispatcher's lookup cuts the box digits alone.
inline CaixaCortada corteDespachante(const QString& codigo, const QList<CampoLayout>& layout) {
  return cortaCaixa(codigo, layout, false);
}
// The box-label validation adds the factory code when the company prints
// it (parametro_numero_etiqueta.imprime_empresa = 1).
inline CaixaCortada corteValidacao(const QString& codigo, const QList<CampoLayout>& layout, int imprimeEmpresa) {
  return cortaCaixa(codigo, layout, imprimeEmpresa == 1);
}

}  // namespace kavro::leitura
