// The core's messages in the station's language: refusals of the label
// reading, the session's F1 caption, the scale port's warning and the
// printer's failure, produced by the code that shows them, read Spanish or
// English once the language is set (and stay Portuguese in language 1).
#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>
#include <functional>

#include "database/Localization.h"
#include "desossa/PesagemDesossaDetalhe.h"
#include "desossa/leitura/EtiquetaRastreabilidade.h"
#include "desossa/leitura/ValidacaoCaixa.h"
#include "devices/portas/Portas.h"
#include "forms/Dialogs.h"
#include "labels/FilaImpressao.h"
#include "labels/U_EtiquetaZPL.h"

using namespace kavro;

namespace {

// The language as the module sets it from the installation's parameters,
// back to Portuguese after the test.
class Idioma : public ::testing::Test {
 protected:
  // Setting language 1 back after each test means the next test starts in Portuguese, whichever
  // language the last case left active.
  void TearDown() override { idioma.setActiveLanguage(1); }
  // Each test sets the active language through this object, and TearDown uses the same object to
  // restore Portuguese.
  LangDispatcher idioma;
};

// An absent refusal becomes a marker text instead of an empty optional being dereferenced, so a
// case where the code refuses nothing fails with a readable difference.
std::string texto(const std::optional<leitura::Recusa>& r) { return r ? r->texto.toStdString() : "(no refusal)"; }

}  // namespace

// The cases run once per language, 1, 2 and 3, with the language as the outer loop, so every
// producer runs after setActiveLanguage has taken effect.
TEST_F(Idioma, CoreMessagesFollowTheLanguage) {
  // Each case is a producer plus the text expected in each language. produz is a function so the
  // text is built after the language is set, not once when the table is made.
  struct Caso {
    const char* oque;
    std::function<QString()> produz;
    const char* pt;
    const char* es;
    const char* en;
  };
  // The table covers refusals with and without values, a message that picks one of two patterns,
  // the F1 caption and two printer messages. The F1 caption is expected to stay "F1-&Abrir" in
  // Spanish, so the same string appears in two columns.
  const Caso casos[] = {
      {"refusal with values in their places",
       [] {
         // The user name is passed with surrounding spaces and comes out trimmed as "ana" in all
         // three texts. The date 2024-03-05 reads 05/03/2024, day first, in every language.
         return QString::fromStdString(
             texto(leitura::recusaGancheira(true, QDate(2024, 3, 5), QStringLiteral("  ana "))));
       },
       "Etiqueta da Gancheira já foi desmontada em 05/03/2024 pelo usuário ana! ",
       "¡La Etiqueta del Gancho ya fue desarmada el 05/03/2024 por el usuario ana! ",
       "The Hook Rail Label was already dismantled on 05/03/2024 by user ana! "},
      {"refusal without values", [] { return QString::fromStdString(texto(leitura::recusaProdutoVazio(QString()))); },
       "É necessário informar o produto!", "¡Es necesario indicar el producto!", "The product must be given!"},
      {"one of two patterns chosen by the case",
       [] { return leitura::textoValidadeVencida(QDate(2023, 12, 31), true); },
       "Operação não permitida! Produto com data validade vencida (31/12/2023) dentro deste Pallet! Verifique!",
       "¡Operación no permitida! ¡Producto con fecha de vencimiento expirada (31/12/2023) dentro de este Pallet! "
       "¡Verifique!",
       "Operation not allowed! Product past its expiry date (31/12/2023) inside this Pallet! Check!"},
      {"traceability code with a bad origin",
       [] {
         // The check returns a result whose recusa member is the optional refusal that texto turns
         // into text.
         return QString::fromStdString(texto(leitura::confereCodigoRastreabilidade(QStringLiteral("R000000000012315")).recusa));
       },
       "Código de Barras com Origem (5) Inválida!", "¡Código de Barras con Origen (5) Inválido!",
       "Barcode with Invalid Origin (5)!"},
      {"the F1 caption the session compares", [] { return PesagemDesossaDetalhe::captionAbrir(); }, "F1-&Abrir",
       "F1-&Abrir", "F1-&Open"},
      {"printer that does not open", [] { return etiquetas::MsgAbrirConexao(QStringLiteral("LPT9")); },
       "Problemas ao abrir conexão com a porta LPT9 da impressora !",
       "¡Problemas al abrir la conexión con el puerto LPT9 de la impresora !",
       "Problems opening the connection to printer port LPT9 !"},
      {"label that did not come out",
       [] {
         // The expected texts show that the label description and the error "sem papel" pass
         // through unchanged in every language; only the frame around them is translated.
         etiquetas::ResultadoImpressao r;
         r.porta = QStringLiteral("LPT9");
         r.etiqueta = QStringLiteral("caixa 0000012345 (destino)");
         r.erro = QStringLiteral("sem papel");
         return etiquetas::textoFalhaImpressao(r);
       },
       "Etiqueta não impressa (caixa 0000012345 (destino), porta LPT9): sem papel",
       "Etiqueta no impresa (caixa 0000012345 (destino), puerto LPT9): sem papel",
       "Label not printed (caixa 0000012345 (destino), port LPT9): sem papel"},
  };
  for (int lingua : {1, 2, 3}) {
    idioma.setActiveLanguage(lingua);
    for (const Caso& c : casos) {
      // Language 1 takes the Portuguese column, 2 the Spanish one, and any other value the English
      // one.
      const char* esperado = lingua == 1 ? c.pt : lingua == 2 ? c.es : c.en;
      // Every case shares this one expectation, so the streamed case name and language are what
      // identify the failing entry.
      EXPECT_EQ(c.produz().toStdString(), esperado) << c.oque << ", language " << lingua;
    }
  }
}

// The scale port's warning goes through the dialog seam with its caption,
// both in the language.
TEST_F(Idioma, ScalePortWarningAndCaptionFollowTheLanguage) {
  // A path inside a fresh temporary folder cannot exist, so opening the scale port fails the same
  // way on any machine.
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  const QString inexistente = pasta.filePath(QStringLiteral("ttyNaoExiste0"));
  TParametrizacaoPeriferico p;
  p.Parametrizado = true;
  p.PortaDispositivo = inexistente;
  // The communication port is the uppercased path. The expected warning quotes
  // inexistente.toUpper(), which shows that the message names this field and not PortaDispositivo.
  p.PortaComunicacao = inexistente.toUpper();
  // The scripted service records each dialog instead of showing it. The code's dialogs go to it
  // until setDialogService(nullptr) at the end.
  ScriptedDialogs dialogos;
  setDialogService(&dialogos);
  struct Caso {
    int lingua;
    const char* titulo;
    const char* padrao;
  } const casos[] = {
      {1, ".:: Advertência ::.", "Porta de Comunicação parametrizada \"%1\" não existe ou está indisponível."},
      {2, ".:: Advertencia ::.", "El Puerto de Comunicación configurado \"%1\" no existe o no está disponible."},
      {3, ".:: Warning ::.", "The configured Communication Port \"%1\" does not exist or is unavailable."},
  };
  for (const Caso& c : casos) {
    idioma.setActiveLanguage(c.lingua);
    // Clearing before each language leaves shown() holding only this attempt's dialogs, so the
    // count of 1 below holds per language.
    dialogos.clear();
    TComPort porta(QStringLiteral("ComPortBalanca"));
    // The missing port makes AbrirPortaBalanca return false after it raises its warning.
    EXPECT_FALSE(AbrirPortaBalanca(&porta, p));
    // ASSERT stops the loop before at(0) is read from an empty list.
    ASSERT_EQ(dialogos.shown().size(), 1u) << "language " << c.lingua;
    EXPECT_EQ(dialogos.shown().at(0).request.caption.toStdString(), c.titulo);
    EXPECT_EQ(dialogos.shown().at(0).request.text.toStdString(),
              QString::fromUtf8(c.padrao).arg(inexistente.toUpper()).toStdString());
  }
  // The seam is reset before dialogos goes out of scope, so the service is not left pointing at a
  // destroyed object.
  setDialogService(nullptr);
}
