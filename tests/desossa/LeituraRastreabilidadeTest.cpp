// The traceability label's code checks and refusal texts: what the
// session shows for each code, in which dialog and type size.
#include <gtest/gtest.h>

#include "desossa/leitura/EtiquetaRastreabilidade.h"

using namespace kavro::leitura;

namespace {

using F = FormaMensagem;

// Checks the refusals in this order: length and leading "R", then the piece type at character 16,
// then the side at 15, then the register in characters 2–14. For example, "R00000000012340X" has
// both side 0 and piece X but is refused for the piece. Blanks are trimmed from the ends only, so
// "R000000 00123412" has 16 characters and reaches the register check.
TEST(LeituraRastreabilidade, CodeChecksInTheirOrder) {
  // Refusals for length or kind all share this text, in the multi-line dialog at size 27.
  const QString invalido = "Código de Barras Inválido!\nCodBar deve ter 16 posições!";
  struct {
    const char* codigo;
    // accepted: the label's fields; refused: the text, its dialog and size
    const char* normalizado;
    qint64 registro;
    const char* banda;
    int peca;
    QString texto;
    F forma;
    int fonte;
  } casos[] = {
      // sides as digits and as the letters some slaughter floors print
      {"R000000000123411", "R000000000123411", 1234, "1", 1, {}, F::MultiLinha, 0},
      {"R000000000123422", "R000000000123422", 1234, "2", 2, {}, F::MultiLinha, 0},
      {"R0000000001234A3", "R000000000123413", 1234, "1", 3, {}, F::MultiLinha, 0},
      {"R0000000001234B1", "R000000000123421", 1234, "2", 1, {}, F::MultiLinha, 0},
      {"R9999999999999B2", "R999999999999922", 9999999999999LL, "2", 2, {}, F::MultiLinha, 0},
      // the reader's blanks, CR/LF and padding are not part of the code
      {"  R0000000001234A2\r\n", "R000000000123412", 1234, "1", 2, {}, F::MultiLinha, 0},
      {"\tR000000000123421 ", "R000000000123421", 1234, "2", 1, {}, F::MultiLinha, 0},
      // 1: length and kind
      {"R00000000012341", nullptr, 0, nullptr, 0, invalido, F::MultiLinha, 27},
      {"R0000000001234111", nullptr, 0, nullptr, 0, invalido, F::MultiLinha, 27},
      {"X000000000123411", nullptr, 0, nullptr, 0, invalido, F::MultiLinha, 27},
      {"r000000000123411", nullptr, 0, nullptr, 0, invalido, F::MultiLinha, 27},
      {"R 000000000123411", nullptr, 0, nullptr, 0, invalido, F::MultiLinha, 27},
      // 2: the piece type ("Origem") before the side
      {"R000000000123410", nullptr, 0, nullptr, 0, "Código de Barras com Origem (0) Inválida!", F::Painel, 23},
      {"R000000000123414", nullptr, 0, nullptr, 0, "Código de Barras com Origem (4) Inválida!", F::Painel, 23},
      {"R00000000012341X", nullptr, 0, nullptr, 0, "Código de Barras com Origem (X) Inválida!", F::Painel, 23},
      {"R00000000012340X", nullptr, 0, nullptr, 0, "Código de Barras com Origem (X) Inválida!", F::Painel, 23},
      // 3: the side
      {"R000000000123401", nullptr, 0, nullptr, 0, "Código de Barras com Banda (0) Inválida!", F::Painel, 23},
      {"R000000000123431", nullptr, 0, nullptr, 0, "Código de Barras com Banda (3) Inválida!", F::Painel, 23},
      {"R0000000001234C1", nullptr, 0, nullptr, 0, "Código de Barras com Banda (C) Inválida!", F::Painel, 23},
      {"R0000000001234a1", nullptr, 0, nullptr, 0, "Código de Barras com Banda (a) Inválida!", F::Painel, 23},
      // 4: the register, as read, after the side
      {"R00000000012X411", nullptr, 0, nullptr, 0, "Registro Abate(00000000012X4) Inválido!", F::Painel, 20},
      {"R-000000001234A1", nullptr, 0, nullptr, 0, "Registro Abate(-000000001234) Inválido!", F::Painel, 20},
      {"R000000 0012341", nullptr, 0, nullptr, 0, invalido, F::MultiLinha, 27},
      {"R000000 00123412", nullptr, 0, nullptr, 0, "Registro Abate(000000 001234) Inválido!", F::Painel, 20},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo);
    // Each result carries either a parsed label or a refusal, never both, as the two branches
    // below check.
    const ConferenciaRastreabilidade r = confereCodigoRastreabilidade(QString::fromUtf8(c.codigo));
    if (c.normalizado) {
      ASSERT_FALSE(r.recusa) << r.recusa->texto.toStdString();
      ASSERT_TRUE(r.etiqueta);
      // Side letters become digits in the stored code: "R0000000001234A3" is kept as
      // "R000000000123413" with side "1". The register is the number read from characters 2–14,
      // and the largest tested is 9999999999999.
      EXPECT_EQ(*r.etiqueta, (EtiquetaRastreabilidade{c.normalizado, c.registro, c.banda, c.peca}));
      continue;
    }
    EXPECT_FALSE(r.etiqueta);
    ASSERT_TRUE(r.recusa);
    EXPECT_EQ(r.recusa->texto, c.texto);
    EXPECT_EQ(r.recusa->forma, c.forma);
    EXPECT_EQ(r.recusa->fonte, c.fonte);
    EXPECT_EQ(r.recusa->desfecho, Desfecho::Falha);
  }
}

// Normalising trims the ends and turns an A or B at character 15 into 1 or 2; it checks nothing
// else. "R0000000001234AB" becomes "R00000000012341B", and codes too short to have character 15
// stay as they are.
TEST(LeituraRastreabilidade, LetterAndDigitSidesAreOneLabel) {
  EXPECT_EQ(normalizaCodigoRastreabilidade("R0000000001234A2"), "R000000000123412");
  EXPECT_EQ(normalizaCodigoRastreabilidade(" R0000000001234B3\r\n"), "R000000000123423");
  // only character 15 is the side: letters elsewhere stay as printed
  EXPECT_EQ(normalizaCodigoRastreabilidade("RA000000001234B1"), "RA00000000123421");
  EXPECT_EQ(normalizaCodigoRastreabilidade("R0000000001234AB"), "R00000000012341B");
  EXPECT_EQ(normalizaCodigoRastreabilidade("R00000000012A"), "R00000000012A");
  EXPECT_EQ(normalizaCodigoRastreabilidade(""), "");
}

TEST(LeituraRastreabilidade, ReaderModeLengthAndWhatTheModeDoes) {
  using M = ModoEntrada;
  // In both reader modes a 15-character, a 17-character and an empty code are all refused as
  // "Etiqueta inválida!"; exactly 16 characters passes.
  for (M m : {M::Leitor, M::LeitorBalanca}) {
    for (const char* curto : {"R00000000012341", "R0000000001234111", ""}) {
      SCOPED_TRACE(curto);
      const auto r = recusaTamanhoRastreabilidade(curto, m);
      ASSERT_TRUE(r);
      EXPECT_EQ(r->texto, "Etiqueta inválida!");
      EXPECT_EQ(r->forma, F::MultiLinha);
      EXPECT_EQ(r->fonte, 27);
    }
    EXPECT_FALSE(recusaTamanhoRastreabilidade("R000000000123411", m));
  }
  // outside the reader modes the mode's own refusal speaks
  EXPECT_FALSE(recusaTamanhoRastreabilidade("R1", M::Balanca));
  EXPECT_FALSE(recusaTamanhoRastreabilidade("R1", M::Manual));

  using E = EtapaRastreabilidade;
  // The step depends on the mode and the label-process flag. Without that flag both reader modes
  // go to quartering. With it, only Leitor e Balança goes on to checking, and plain Leitor is
  // refused. Balança and Manual are refused either way.
  struct {
    M modo;
    bool processoEtiqueta;
    E etapa;
  } casos[] = {
      {M::Leitor, false, E::Quarteio},      {M::LeitorBalanca, false, E::Quarteio},
      {M::Leitor, true, E::RecusaModo},     {M::LeitorBalanca, true, E::Confere},
      {M::Balanca, false, E::RecusaModo},   {M::Balanca, true, E::RecusaModo},
      {M::Manual, false, E::RecusaModo},    {M::Manual, true, E::RecusaModo},
  };
  for (const auto& c : casos) {
    // The trace joins the mode's integer value, times ten, with the flag.
    SCOPED_TRACE(static_cast<int>(c.modo) * 10 + c.processoEtiqueta);
    EXPECT_EQ(etapaRastreabilidade(c.modo, c.processoEtiqueta), c.etapa);
  }
}

// The same "Etiqueta já Lida!" text appears in two dialogs: the panel when the label was already
// weighed on the order, and the multi-line dialog when it was already read on the hook.
TEST(LeituraRastreabilidade, RefusalTextsDialogsAndSizes) {
  struct {
    Recusa r;
    QString texto;
    F forma;
    int fonte;
  } casos[] = {
      {recusaModoRastreabilidade(),
       "Operação não permitida!\nPara ler etiqueta da Rastreabilidade é necessário informar a forma entrada "
       "\"Leitor e Balança\"!",
       F::MultiLinha, 20},
      // weighed in this order already: the standard dialog; read on this
      // hook already: the weighing screens' panel
      {recusaJaPesadaNaOrdem(), "Etiqueta já Lida!", F::Painel, 30},
      {recusaJaLidaNaGancheira(), "Etiqueta já Lida!", F::MultiLinha, 30},
      {recusaRegistroNaoEncontrado(1234), "Registro Abate (1234) não encontrado!", F::Painel, 20},
      {recusaRegistroNaoEncontrado(9999999999999LL), "Registro Abate (9999999999999) não encontrado!", F::Painel, 20},
      {recusaSemPesagemCarcaca(), "Não foi encontrada a pesagem da carcaça para esta etiqueta lida!", F::MultiLinha,
       20},
      {recusaDataAbateDiferente(textoData(QDate(2024, 3, 7)), textoData(QDate(2024, 12, 25))),
       "Operação não permitida!\nEsta etiqueta pertence ao abate de \"07/03/2024\", diferente da data de abate "
       "informada no lote \"25/12/2024\"!",
       F::MultiLinha, 20},
      {recusaGancheiraCompleta(3),
       "Já foram lidas todas as 3 etiquetas informadas na Gancheira!\nPese o Produto ou aumente a quantidade de Peças "
       "da Gancheira.",
       F::MultiLinha, 20},
      {recusaSemQuarteio(), "Operação não permitida!\nNão foi gerado Quarteio para esta Etiqueta!", F::MultiLinha, 20},
      {recusaPecaJaLida(), "A Etiqueta já foi lida!", F::Painel, 23},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto.toStdString());
    EXPECT_EQ(c.r.texto, c.texto);
    EXPECT_EQ(c.r.forma, c.forma);
    EXPECT_EQ(c.r.fonte, c.fonte);
    EXPECT_EQ(c.r.desfecho, Desfecho::Falha);
    // None of these refusals sets marcaGancheira.
    EXPECT_FALSE(c.r.marcaGancheira);
  }
}

// A zero id is accepted as 1 only for reception types R, E or C, with surrounding blanks allowed.
// Lowercase, empty, "X" and other types give 0. A nonzero id is returned unchanged, whatever the
// type.
TEST(LeituraRastreabilidade, CarcassWeighingOfReceivedCarcasses) {
  struct {
    double id;
    const char* tipo;
    double aceito;
  } casos[] = {
      {0, "R", 1}, {0, "E", 1}, {0, "C", 1}, {0, " R ", 1},
      // no reception row ("X") and other receptions need the carcass weighing
      {0, "X", 0}, {0, "", 0}, {0, "r", 0}, {0, "P", 0},
      {77, "X", 77}, {77, "R", 77},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tipo);
    EXPECT_EQ(idCarcacaPesagemAceita(c.id, c.tipo), c.aceito);
  }
}

// The flag is the side as a letter (1 or A gives A, 2 or B gives B) followed by the piece 1–3.
// Side 0, or piece 0 or 4, gives an empty flag.
TEST(LeituraRastreabilidade, PieceFlagOfTheRegister) {
  EXPECT_EQ(campoPecaLida("1", 1), "A1");
  EXPECT_EQ(campoPecaLida("1", 3), "A3");
  EXPECT_EQ(campoPecaLida("2", 2), "B2");
  EXPECT_EQ(campoPecaLida("B", 3), "B3");
  EXPECT_EQ(campoPecaLida("A", 2), "A2");
  EXPECT_EQ(campoPecaLida("0", 1), "");
  EXPECT_EQ(campoPecaLida("1", 0), "");
  EXPECT_EQ(campoPecaLida("2", 4), "");
}

}  // namespace
