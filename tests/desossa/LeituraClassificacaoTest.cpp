/*
 * Tests the routines that sort a scanned label before any lookup. classificaEtiqueta trims the raw
 * code, picks a kind from its leading characters and fills the hook-rail, pallet, grouped-pallet
 * or traceability fields that the code carries. recusaAntesDaLeitura takes a classified label and
 * an entry mode and returns a refusal, or nothing. preChecagem, rotaVersao1 and rotaOutrasVersoes
 * choose the path a box-like code takes. Each test runs literal codes through these routines from
 * a table, so the tables spell out the rules.
 */
#include <gtest/gtest.h>

#include "desossa/leitura/ClassificacaoEtiqueta.h"

using namespace kavro::leitura;

namespace {

using T = TipoEtiqueta;

// Matching is case-sensitive. "RP" counts as a grouped pallet rather than traceability, and "O"
// without "P" counts as a box, as the RPX and O12345 rows show.
TEST(LeituraClassificacao, KindsByTheirFirstCharacters) {
  struct {
    const char* codigo;
    T tipo;
    const char* aparado;
  } casos[] = {
      {"", T::Vazia, ""},
      {" \r\n", T::Vazia, ""},
      {"G123", T::Gancheira, "G123"},
      {"P77", T::Pallet, "P77"},
      {"OP000000101" "00001001", T::PalletAgrupado, "OP00000010100001001"},
      {"RP000000007" "00001001", T::PalletAgrupado, "RP00000000700001001"},
      // "RP" is a grouped pallet, never a traceability label
      {"RPX", T::PalletAgrupado, "RPX"},
      {"R000000000123411", T::Rastreabilidade, "R000000000123411"},
      {"R1", T::Rastreabilidade, "R1"},
      // "O" without "P" and lower-case letters are box labels
      {"O12345", T::Caixa, "O12345"},
      {"g123", T::Caixa, "g123"},
      {"p12", T::Caixa, "p12"},
      {"000103001", T::Caixa, "000103001"},
      // the reader's frame and NUL padding are not part of the code
      {"\x02  000103001\r\n", T::Caixa, "000103001"},
  };
  // SCOPED_TRACE tags each failure with its code, because every case shares one loop.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo);
    const EtiquetaClassificada e = classificaEtiqueta(QString::fromLatin1(c.codigo));
    EXPECT_EQ(e.tipo, c.tipo);
    EXPECT_EQ(e.codigo, QString::fromLatin1(c.aparado));
  }
  // A NUL would end the C-string literal, so the case with trailing NUL padding is built as a
  // QString here.
  const QString comNul = QStringLiteral("000103001") + QChar(0) + QChar(0);
  EXPECT_EQ(classificaEtiqueta(comNul).codigo, "000103001");
}

// The id comes from characters 2 to 16 and is then trimmed. "G  42 " gives "42", and a
// 19-character code keeps only the 15 characters after the G.
TEST(LeituraClassificacao, HookRailIdIsCharactersTwoToSixteen) {
  EXPECT_EQ(classificaEtiqueta("G  42 ").idGancheira, "42");
  // characters past the sixteenth are not part of the id
  EXPECT_EQ(classificaEtiqueta("G123456789012345678").idGancheira, "123456789012345");
  EXPECT_EQ(classificaEtiqueta("G").idGancheira, "");
  EXPECT_EQ(classificaEtiqueta("P 000123").idPallet, "000123");
}

// A grouped-pallet code has 19 characters: two letters, a 9-digit key and an 8-digit product code.
// For example, "OP" + "000000101" + "00001001" gives key 101 and product "00001001".
TEST(LeituraClassificacao, GroupedPalletFields) {
  const auto op = classificaEtiqueta("OP00000010100001001");
  ASSERT_TRUE(op.agrupado);
  EXPECT_EQ(op.agrupado->tipo, "OP");
  EXPECT_EQ(op.agrupado->idChave, 101);
  EXPECT_EQ(op.agrupado->codigoProduto, "00001001");
  const auto rp = classificaEtiqueta("RP12345678987654321");
  ASSERT_TRUE(rp.agrupado);
  EXPECT_EQ(rp.agrupado->tipo, "RP");
  EXPECT_EQ(rp.agrupado->idChave, 123456789);
  EXPECT_EQ(rp.agrupado->codigoProduto, "87654321");
  // Each of these is either 18 or 20 characters long or has a letter in a numeric field. It still
  // classifies as PalletAgrupado, but agrupado stays empty.
  for (const char* mal : {"OP0000001010000100", "OP000000101000010011", "OP0000001X100001001", "OP00000010100001O01"}) {
    SCOPED_TRACE(mal);
    EXPECT_EQ(classificaEtiqueta(mal).tipo, T::PalletAgrupado);
    EXPECT_FALSE(classificaEtiqueta(mal).agrupado);
  }
}

// A valid code has 16 characters: R, a 13-digit register, a side (1, 2, A or B, with A read as 1
// and B as 2) and a piece type from 1 to 3. "R000000000123423" gives register 1234, side 2 and
// piece 3. A malformed code keeps the traceability kind, but rastreio stays empty.
TEST(LeituraClassificacao, TraceabilityFieldsAndSideLetters) {
  struct {
    const char* codigo;
    bool valido;
    qint64 registro;
    int banda;
    int peca;
  } casos[] = {
      {"R000000000123411", true, 1234, 1, 1},
      {"R000000000123423", true, 1234, 2, 3},
      {"R0000000001234A2", true, 1234, 1, 2},
      {"R0000000001234B1", true, 1234, 2, 1},
      {"R9999999999999B3", true, 9999999999999LL, 2, 3},
      {"R000000000123401", false, 0, 0, 0},   // side 0
      {"R0000000001234C1", false, 0, 0, 0},   // no such side
      {"R0000000001234a1", false, 0, 0, 0},   // sides are printed upper-case
      {"R000000000123414", false, 0, 0, 0},   // piece types are 1 to 3
      {"R000000000123410", false, 0, 0, 0},
      {"R00000000012X411", false, 0, 0, 0},   // register of digits only
      {"R00000000012341", false, 0, 0, 0},    // 15 characters
      {"R0000000001234111", false, 0, 0, 0},  // 17 characters
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo);
    const auto e = classificaEtiqueta(c.codigo);
    EXPECT_EQ(e.tipo, T::Rastreabilidade);
    // ASSERT_EQ ends the test on a mismatch, so rastreio is never dereferenced while it is empty.
    ASSERT_EQ(e.rastreio.has_value(), c.valido);
    if (!c.valido) continue;
    EXPECT_EQ(e.rastreio->idRegistroAbate, c.registro);
    // registro keeps the 13 digits as text with their leading zeros, while idRegistroAbate holds
    // their numeric value.
    EXPECT_EQ(e.rastreio->registro, QString::fromLatin1(c.codigo).mid(1, 13));
    EXPECT_EQ(e.rastreio->banda, c.banda);
    EXPECT_EQ(e.rastreio->tipoPeca, c.peca);
  }
}

using M = ModoEntrada;
using D = Desfecho;

TEST(LeituraClassificacao, RefusalsBeforeAnythingIsRead) {
  const QString gModo =
      "É Necessário informar a Forma de Entrada Leitor para a leitura de Etiqueta de Gancheira! ";
  const QString agModo =
      "É Necessário informar a Forma de Entrada Leitor e Balança para a leitura de Produtos Agrupados por Lote! ";
  const QString gNada = "A Etiqueta de Gancheira não Encontrada no Sistema! ";
  const QString pNada = "Pallet não Encontrado!";
  const char* const agrupado = "OP00000010100001001";
  // An empty texto means no refusal is expected for that code and mode. Among refusals, only
  // "pallet not found" carries SomErroUsb; the rest carry Falha.
  struct {
    const char* codigo;
    M modo;
    QString texto;  // empty: not refused here
    D desfecho;
  } casos[] = {
      // a hook rail is read only in "Leitor"
      {"G1", M::Leitor, "", D::Falha},
      {"G1", M::LeitorBalanca, gModo, D::Falha},
      {"G1", M::Balanca, gModo, D::Falha},
      {"G1", M::Manual, gModo, D::Falha},
      // the mode is told before the code's own fault
      {"GXYZ", M::LeitorBalanca, gModo, D::Falha},
      {"G", M::Leitor, gNada, D::Falha},
      {"G12A", M::Leitor, gNada, D::Falha},
      {"G 12 ", M::Leitor, "", D::Falha},
      // grouped pallets only in "Leitor e Balança"
      {agrupado, M::LeitorBalanca, "", D::Falha},
      {agrupado, M::Leitor, agModo, D::Falha},
      {agrupado, M::Balanca, agModo, D::Falha},
      {agrupado, M::Manual, agModo, D::Falha},
      {"RP1", M::Leitor, agModo, D::Falha},
      {"RP1", M::LeitorBalanca, pNada, D::SomErroUsb},
      // a pallet id that is no number names no pallet, in any mode
      {"P", M::Leitor, pNada, D::SomErroUsb},
      {"PABC", M::Balanca, pNada, D::SomErroUsb},
      {"P99999999999999999999", M::Leitor, pNada, D::SomErroUsb},
      {"P123", M::Leitor, "", D::Falha},
      {"P123", M::LeitorBalanca, "", D::Falha},
      // box and traceability labels always need the database
      {"000103001", M::Balanca, "", D::Falha},
      {"R0000000001234X9", M::Manual, "", D::Falha},
      {"", M::Leitor, "", D::Falha},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.codigo) + " modo " + std::to_string(int(c.modo)));
    const auto r = recusaAntesDaLeitura(classificaEtiqueta(c.codigo), c.modo);
    if (c.texto.isEmpty()) {
      // The streamed text is evaluated only when the check fails, which is when r holds a value.
      EXPECT_FALSE(r) << r->texto.toStdString();
      continue;
    }
    ASSERT_TRUE(r);
    EXPECT_EQ(r->texto, c.texto);
    // Every refusal here uses the multi-line form at font size 20 and never marks the hook rail.
    EXPECT_EQ(r->forma, FormaMensagem::MultiLinha);
    EXPECT_EQ(r->fonte, 20);
    EXPECT_EQ(r->desfecho, c.desfecho);
    EXPECT_FALSE(r->marcaGancheira);
  }
}

// Anything classified as traceability, even "RXX", gets the Rastreabilidade pre-check. Grouped
// pallets and blank codes get Nenhuma, and boxes and hook rails get Outra.
TEST(LeituraClassificacao, PreCheckAndRoutes) {
  EXPECT_EQ(preChecagem(classificaEtiqueta("R000000000123411")), PreChecagem::Rastreabilidade);
  EXPECT_EQ(preChecagem(classificaEtiqueta("RXX")), PreChecagem::Rastreabilidade);
  EXPECT_EQ(preChecagem(classificaEtiqueta("RP00000010100001001")), PreChecagem::Nenhuma);
  EXPECT_EQ(preChecagem(classificaEtiqueta("OP00000010100001001")), PreChecagem::Nenhuma);
  EXPECT_EQ(preChecagem(classificaEtiqueta("000103001")), PreChecagem::Outra);
  EXPECT_EQ(preChecagem(classificaEtiqueta("G1")), PreChecagem::Outra);
  EXPECT_EQ(preChecagem(classificaEtiqueta("  ")), PreChecagem::Nenhuma);

  using R = RotaCaixa;
  // The columns hold the version-1 route, then the route from rotaOutrasVersoes for Leitor,
  // LeitorBalanca and Balanca, and finally LeitorBalanca with the flag set to true.
  struct {
    const char* codigo;
    R v1;
    R leitor, leitorBalanca, balanca, reprocessoBalanca;
  } casos[] = {
      {"000103001", R::ValidaEtiquetaCaixa, R::ValidaEtiquetaCaixa, R::ValidaEtiquetaCaixa, R::Rastreabilidade,
       R::ValidaEtiquetaCaixa},
      {"R000000000123411", R::Rastreabilidade, R::ValidaEtiquetaCaixa, R::Rastreabilidade, R::Rastreabilidade,
       R::ValidaEtiquetaCaixa},
      // a side printed as a letter is the same side
      {"R0000000001234B2", R::Rastreabilidade, R::ValidaEtiquetaCaixa, R::Rastreabilidade, R::Rastreabilidade,
       R::ValidaEtiquetaCaixa},
      // side "0": a box numbered like a traceability label
      {"R000000000123401", R::ValidaEtiquetaCaixa, R::ValidaEtiquetaCaixa, R::ValidaEtiquetaCaixa, R::Rastreabilidade,
       R::ValidaEtiquetaCaixa},
      {"R12", R::ValidaEtiquetaCaixa, R::ValidaEtiquetaCaixa, R::Rastreabilidade, R::Rastreabilidade,
       R::ValidaEtiquetaCaixa},
  };
  // Across the rows, Leitor and the flagged LeitorBalanca always route to box validation, and
  // Balanca always routes to traceability. Only version 1 and the plain LeitorBalanca route depend
  // on the code; for example, "R12" is a box under version 1 but traceability under LeitorBalanca.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo);
    const auto e = classificaEtiqueta(c.codigo);
    EXPECT_EQ(rotaVersao1(e), c.v1);
    EXPECT_EQ(rotaOutrasVersoes(e, M::Leitor, false), c.leitor);
    EXPECT_EQ(rotaOutrasVersoes(e, M::LeitorBalanca, false), c.leitorBalanca);
    EXPECT_EQ(rotaOutrasVersoes(e, M::Balanca, false), c.balanca);
    // Manual is expected to route exactly like Balanca, so it reuses the same column.
    EXPECT_EQ(rotaOutrasVersoes(e, M::Manual, false), c.balanca);
    EXPECT_EQ(rotaOutrasVersoes(e, M::LeitorBalanca, true), c.reprocessoBalanca);
  }
}

}  // namespace
