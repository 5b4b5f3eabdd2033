// A box label as the printer would print it: the ZPL is rendered offline
// and its barcode scanned back, so a label whose barcode does not carry the
// box number (or does not scan at all) fails here and not at the next
// station on the line.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "support/Etiqueta.h"

using namespace kavro::test;

namespace {

// A beef box label on 4 x 3 inch stock at 203 dpi: cut, weights, dates and
// the box number as Code 128 with its interpretation line under it.
const QByteArray kCaixa = QByteArrayLiteral(
    "^XA\n"
    "^CI28\n"
    "^PW812^LL609\n"
    "^FO30,25^A0N,42,42^FDCONTRAFILÉ BOVINO^FS\n"
    "^FO30,75^A0N,26,26^FDOrdem 1207  Linha 2  Desossa^FS\n"
    "^FO30,115^A0N,30,30^FDPeso líquido: 18,450 kg^FS\n"
    "^FO30,150^A0N,26,26^FDTara: 0,650 kg   Bruto: 19,100 kg^FS\n"
    "^FO30,185^A0N,24,24^FDProdução: 15/12/2026   Validade: 13/02/2027^FS\n"
    "^FO30,215^GB752,3,3^FS\n"
    "^FO80,240^BY3^BCN,100,Y,N,N^FD000042007^FS\n"
    "^FO30,400^A0N,24,24^FDCaixa 000042007^FS\n"
    "^XZ\n");

QString pastaScreenshots() {
  QString dir = qEnvironmentVariable("KAVRO_BUILD_DIR");
  if (dir.isEmpty()) dir = QDir::tempPath();
  return dir + QStringLiteral("/screenshots");
}

#define KAVRO_REQUIRE_LABEL_TOOLS()                                                          \
  do {                                                                                       \
    if (QString m_ = semRenderizador(); !m_.isEmpty()) GTEST_SKIP() << m_.toStdString();     \
    if (QString m_ = semLeitorDeCodigos(); !m_.isEmpty()) GTEST_SKIP() << m_.toStdString();  \
  } while (0)

TEST(ZplRender, CaixaRenderizaECodigoDeBarrasTrazONumeroDaCaixa) {
  KAVRO_REQUIRE_LABEL_TOOLS();
  const QString png = pastaScreenshots() + QStringLiteral("/etiqueta_teste.png");
  const QString erro = renderizaZpl(kCaixa, png);
  ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();

  // The stock size reaches the renderer: 4 x 3 inches at 8 dots/mm.
  const QImage imagem(png);
  ASSERT_FALSE(imagem.isNull()) << "not an image: " << png.toStdString();
  EXPECT_NEAR(imagem.width(), 813, 1);
  EXPECT_NEAR(imagem.height(), 610, 1);

  QString erroLeitura;
  EXPECT_EQ(decodificaCodigos(png, &erroLeitura), QStringList{QStringLiteral("000042007")})
      << erroLeitura.toStdString();
}

// One print job per weighing may carry a label per piece: each one is its
// own image and scans to its own box, in the order of the job.
TEST(ZplRender, TrabalhoComVariasEtiquetasDaUmaImagemPorEtiqueta) {
  KAVRO_REQUIRE_LABEL_TOOLS();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QByteArray trabalho;
  for (const char* caixa : {"000042007", "000042008"})
    trabalho += QByteArrayLiteral("^XA^FO30,30^A0N,30,30^FDDianteiro^FS^FO60,90^BY3^BCN,100,Y,N,N^FD") + caixa +
                QByteArrayLiteral("^FS^XZ\n");
  const QString png = dir.filePath(QStringLiteral("trabalho.png"));
  const QString erro = renderizaZpl(trabalho, png, {QStringLiteral("--width"), QStringLiteral("4"),
                                                     QStringLiteral("--height"), QStringLiteral("2")});
  ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
  EXPECT_EQ(decodificaCodigos(png), QStringList{QStringLiteral("000042007")});
  EXPECT_EQ(decodificaCodigos(dir.filePath(QStringLiteral("trabalho-2.png"))), QStringList{QStringLiteral("000042008")});
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("trabalho-3.png"))));
}

// A label without a barcode scans to nothing, rather than to a failure or
// to some code read off the text.
TEST(ZplRender, EtiquetaSemCodigoDeBarrasNaoTrazCodigo) {
  KAVRO_REQUIRE_LABEL_TOOLS();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString png = dir.filePath(QStringLiteral("sem_codigo.png"));
  ASSERT_TRUE(renderizaZpl(QByteArrayLiteral("^XA^FO30,30^A0N,40,40^FDCaixa 000042007^FS^XZ"), png).isEmpty());
  QString erro;
  EXPECT_EQ(decodificaCodigos(png, &erro), QStringList{});
  EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
}

// Station labels are 8-bit text in the printer's code page: the accented
// cut name must come out as the printer reads those bytes, the same image
// as the UTF-8 label.
TEST(ZplRender, TextoDeOitoBitsSegueACodePageDaEtiqueta) {
  KAVRO_REQUIRE_LABEL_TOOLS();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto rotulo = [](const QByteArray& ci, const QByteArray& corte) {
    return QByteArrayLiteral("^XA") + ci + QByteArrayLiteral("^FO30,30^A0N,50,50^FD") + corte +
           QByteArrayLiteral("^FS^XZ");
  };
  const QString referencia = dir.filePath(QStringLiteral("utf8.png"));
  ASSERT_TRUE(renderizaZpl(rotulo("^CI28", "CONTRAFILÉ AÇÃO"), referencia).isEmpty());
  const QImage esperada(referencia);
  ASSERT_FALSE(esperada.isNull());

  const struct {
    const char* caso;
    QByteArray zpl;
  } casos[] = {
      {"Windows-1252 under ^CI27", rotulo("^CI27", "CONTRAFIL\xC9 A\xC7\xC3O")},
      {"Code Page 850, the default", rotulo("", "CONTRAFIL\x90 A\x80\xC7O")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const QString png = dir.filePath(QStringLiteral("oito_bits.png"));
    const QString erro = renderizaZpl(c.zpl, png);
    ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    EXPECT_TRUE(QImage(png) == esperada) << "the accented text differs from the UTF-8 label";
  }
}

// A job the printer would not print is a failure that names the cause, and
// it leaves no image behind, not even one from an earlier run.
TEST(ZplRender, ZplQuebradoFalhaComMotivoESemImagem) {
  KAVRO_REQUIRE_LABEL_TOOLS();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const struct {
    const char* caso;
    QByteArray zpl;
    const char* motivo;
  } casos[] = {
      {"empty job", QByteArray(), "^XA"},
      {"not ZPL", QByteArrayLiteral("PESO 18,450 KG CAIXA 000042007\n"), "^XA"},
      {"truncated before the end of format", kCaixa.left(kCaixa.indexOf("^XZ")), "^XZ"},
      {"end of format without a start", QByteArrayLiteral("^FO30,30^FDCaixa^FS^XZ"), "^XA"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const QString png = dir.filePath(QStringLiteral("quebrada.png"));
    {
      QFile antiga(png);
      ASSERT_TRUE(antiga.open(QIODevice::WriteOnly));
      antiga.write("earlier run");
    }
    const QString erro = renderizaZpl(c.zpl, png);
    EXPECT_TRUE(erro.contains(QLatin1String(c.motivo))) << "error text: " << erro.toStdString();
    EXPECT_FALSE(QFileInfo::exists(png));
  }
}

}  // namespace
