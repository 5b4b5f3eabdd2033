#include <gtest/gtest.h>

#include <QSet>
#include <random>

#include "../../fuzz/LeituraEtiquetaEntrada.h"

namespace {

// Codes a reader sends, a person types or a damaged label gives: every
// prefix the rules look at, the lengths the layouts key on, control
// characters, NULs and text that is not ASCII.
TEST(LeituraEtiquetaFuzz, GeneratedCodesKeepTheRulesProperties) {
  const QStringList bordas{
      "", " ", "\r\n", QString(QChar(0)), "G", "P", "O", "R", "OP", "RP", "G ", "P-1", "G999999999999999999",
      "OP00000010100001001", "RP00000010100001001", "OP0000001010000100", "R000000000123411", "R0000000001234A3",
      "R0000000001234B0", "R00000000012341", "R0000000001234111", "9999000103001123", "000103001",
      QStringLiteral("Rçççççççççççççç1"), QStringLiteral("G١٢٣"), QString(4096, u'9'),
  };
  for (const QString& c : bordas) {
    SCOPED_TRACE(c.left(40).toStdString());
    kavro::leitura::fuzz::exercitaCodigo(c);
  }

  std::mt19937 gerador(20261215);
  const QString alfabeto = QStringLiteral("GPORABgpr0123456789012345678901234567 \t\r\n-_.çé");
  std::uniform_int_distribution<int> tamanho(0, 40), letra(0, int(alfabeto.size()) - 1), byte(0, 0xFFFF),
      sorte(0, 9);
  for (int i = 0; i < 5000; ++i) {
    QString c;
    const int n = tamanho(gerador);
    for (int k = 0; k < n; ++k)
      c += sorte(gerador) == 0 ? QChar(char16_t(byte(gerador))) : alfabeto.at(letra(gerador));
    SCOPED_TRACE(c.toStdString());
    kavro::leitura::fuzz::exercitaCodigo(c);
  }
}

// Traceability codes as slaughter floors print them and as they arrive
// damaged: registers of every length with letters and stray characters in
// them, sides and piece types valid and not, lower-case letters, blanks
// and reader control characters around. Each goes through the whole entry
// (the traceability rules included); a run that never reached both an
// accepted label and each kind of refusal would prove nothing.
TEST(LeituraEtiquetaFuzz, GeneratedTraceabilityCodesAreCheckedOrRefusedWithAReason) {
  const QStringList bordas{
      "R000000000060111", "R0000000000601A1", "R0000000000601B3", " R000000000060123\r\n", "R9999999999999B2",
      "R000000000060101", "R000000000060104", "R000000000060131", "R0000000000601a1", "R0000000000601C2",
      "r000000000060111", "R00000000006O111", "R-00000000060111", "R00000000006011 ", "R 000000000060111",
      QStringLiteral("R\u0660\u0660000000060111"), QStringLiteral("R000000000060111\u00A0"), "R0000000000601A",
      "R0000000000601AB", "RA000000001234B1", "RP00000000060111", "R", "R1", QString("R") + QString(15, QChar(0)),
  };
  for (const QString& c : bordas) {
    SCOPED_TRACE(c.toStdString());
    kavro::leitura::fuzz::exercitaCodigo(c);
  }

  std::mt19937 gerador(20261216);
  const QString digitos = QStringLiteral("0123456789");
  const QString lados = QStringLiteral("12AB12AB03abC ");
  const QString pecas = QStringLiteral("1231230459a ");
  const QString estranhos = QStringLiteral("OIl -_./\u00BD\u0661");
  const QStringList margens{"", "", "", " ", "\r\n", "\r", "\t", QString(QChar(0)), QString(3, QChar(0)), "  "};
  std::uniform_int_distribution<int> tamanho(9, 16), sorte(0, 19);
  auto um = [&](const QString& de) { return de.at(std::uniform_int_distribution<int>(0, int(de.size()) - 1)(gerador)); };
  auto margem = [&] { return margens.at(std::uniform_int_distribution<int>(0, int(margens.size()) - 1)(gerador)); };
  int aceitas = 0;
  QSet<QString> recusas;
  for (int i = 0; i < 5000; ++i) {
    // most registers have the 13 digits of the layout
    const int n = sorte(gerador) < 14 ? 13 : tamanho(gerador);
    QString registro;
    for (int k = 0; k < n; ++k) registro += sorte(gerador) == 0 ? um(estranhos) : um(digitos);
    QString corpo = registro + um(lados) + um(pecas);
    if (sorte(gerador) == 0) corpo += um(pecas);  // one character too many
    const QString c = margem() + (sorte(gerador) == 0 ? QStringLiteral("r") : QStringLiteral("R")) + corpo + margem();
    SCOPED_TRACE(c.toStdString());
    kavro::leitura::fuzz::exercitaCodigo(c);
    const auto conf = kavro::leitura::confereCodigoRastreabilidade(c);
    if (conf.etiqueta)
      ++aceitas;
    else
      recusas << conf.recusa->texto.section(u'(', 0, 0);
  }
  EXPECT_GT(aceitas, 250);
  // the length, the piece type, the side and the register, each refused
  EXPECT_TRUE(recusas.contains(QStringLiteral("Código de Barras Inválido!\nCodBar deve ter 16 posições!")));
  EXPECT_TRUE(recusas.contains(QStringLiteral("Código de Barras com Origem ")));
  EXPECT_TRUE(recusas.contains(QStringLiteral("Código de Barras com Banda ")));
  EXPECT_TRUE(recusas.contains(QStringLiteral("Registro Abate")));
}

}  // namespace
