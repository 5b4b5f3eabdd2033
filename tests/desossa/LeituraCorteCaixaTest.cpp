#include <gtest/gtest.h>

#include "desossa/leitura/CorteCaixa.h"

using namespace kavro::leitura;

namespace {

// A 20-character layout: box digits at 5..13, factory code at 14..16.
const QList<CampoLayout> kLayout{
    {"NUMERO_CAIXA", 5, 9}, {"CODIGO_FABRICA", 14, 3}, {"PESO", 17, 4}};

TEST(LeituraCorteCaixa, BothCutsWithAndWithoutTheFactoryCode) {
  const QString codigo = "9999000103001123" "0450";
  struct {
    const char* nome;
    QList<CampoLayout> layout;
    int imprimeEmpresa;
    CaixaCortada despachante, validacao;
  } casos[] = {
      {"prints company", kLayout, 1, {"000103001", 9}, {"000103001123", 12}},
      {"no company", kLayout, 0, {"000103001", 9}, {"000103001", 9}},
      // any other value is not "prints"
      {"imprime 2", kLayout, 2, {"000103001", 9}, {"000103001", 9}},
      // a layout without factory code cuts the box digits in both
      {"no factory field", {{"NUMERO_CAIXA", 5, 9}}, 1, {"000103001", 9}, {"000103001", 9}},
      // field names as the tables spell them, any case and padding
      {"lower-case names", {{"numero_caixa ", 5, 9}, {"Codigo_Fabrica", 14, 3}}, 1, {"000103001", 9},
       {"000103001123", 12}},
      // rows come in any order
      {"factory first", {{"CODIGO_FABRICA", 14, 3}, {"NUMERO_CAIXA", 5, 9}}, 1, {"000103001", 9},
       {"000103001123", 12}},
      // a length without layout: no number, expected length 0
      {"no layout", {}, 1, {"", 0}, {"", 0}},
      {"no box field", {{"CODIGO_FABRICA", 14, 3}}, 1, {"", 0}, {"", 0}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(corteDespachante(codigo, c.layout), c.despachante);
    EXPECT_EQ(corteValidacao(codigo, c.layout, c.imprimeEmpresa), c.validacao);
  }
}

TEST(LeituraCorteCaixa, ShortCodesAndPositionsPastTheEnd) {
  struct {
    const char* codigo;
    QList<CampoLayout> layout;
    bool comFabrica;
    CaixaCortada esperado;
  } casos[] = {
      // the code ends inside the factory code: a short number, told by its length
      {"9999000103001 1", kLayout, true, {"000103001 1", 12}},
      {"99990001", kLayout, false, {"0001", 9}},
      // the box digits start past the end of the code
      {"9999", kLayout, false, {"", 9}},
      {"123", {{"NUMERO_CAIXA", 40, 9}}, false, {"", 9}},
      // blanks and the reader's CR/LF around the code do not shift the cut
      {"  9999000103001123\r\n", kLayout, true, {"000103001123", 12}},
      // the whole code
      {"000103001", {{"NUMERO_CAIXA", 1, 9}}, false, {"000103001", 9}},
      // rows the tables never hold do not wrap into another cut
      {"000103001", {{"NUMERO_CAIXA", 0, 3}}, false, {"000", 3}},
      {"000103001", {{"NUMERO_CAIXA", -5, 3}}, false, {"000", 3}},
      {"000103001", {{"NUMERO_CAIXA", 2, -4}}, false, {"", 0}},
      {"000103001", {{"NUMERO_CAIXA", 2147483647, 2147483647}, {"CODIGO_FABRICA", 1, 2147483647}}, true,
       {"", 1 << 20}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo);
    EXPECT_EQ(cortaCaixa(c.codigo, c.layout, c.comFabrica), c.esperado);
  }
}

TEST(LeituraCorteCaixa, LayoutKeyIsTheTrimmedLength) {
  EXPECT_EQ(chaveLayout(" 9999000103001123\r\n"), 16);
  EXPECT_EQ(chaveLayout(""), 0);
}

}  // namespace
