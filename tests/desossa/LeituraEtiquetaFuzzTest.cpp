#include <gtest/gtest.h>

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

}  // namespace
