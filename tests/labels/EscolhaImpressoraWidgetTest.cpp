// The printer choices on screen (offscreen): what the operator picks or
// types is the port the station keeps, in PORT.INI of its work folder.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include "forms/Dialogs.h"
#include "labels/PortaImpressao.h"
#include "labels/ui/U_PesagemQuarteioImpressora.h"
#include "support/NoDialogo.h"
#include "support/TestDatabase.h"

using namespace kavro;
using namespace kavro::ui;

namespace {

// A file that cannot be opened yields an empty array, so a missing INI compares as empty content.
QByteArray conteudo(const QString& caminho) {
  QFile f(caminho);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(EscolhaImpressoraTela, StartsOnPrnOffersQueuesAndKeepsATypedNetworkPrinter) {
  QTemporaryDir dir;
  const QString ini = etiquetas::arquivoPortIni(dir.path());
  {
    TF_PesagemQuarteioImpressora f(ini, [] { return QStringList{"Zebra_Expedicao"}; });
    // With no INI yet, the port starts at PRN.
    EXPECT_EQ(f.porta(), "PRN");
    kavro::test::noDialogo<TF_PesagemQuarteioImpressora>(
        [](TF_PesagemQuarteioImpressora* d) {
          QStringList oferecidas;
          for (int i = 0; i < d->cbPorta()->count(); ++i) oferecidas << d->cbPorta()->itemText(i);
          EXPECT_EQ(oferecidas, QStringList({"PRN", "TSPRN", "LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3",
                                             "cups:Zebra_Expedicao", "tcp://"}));
          EXPECT_EQ(d->cbPorta()->currentText(), "PRN");
          // The spaces around the typed address do not reach the kept port, as the check after OK
          // shows.
          d->cbPorta()->setEditText(QStringLiteral(" tcp://10.1.2.30:9100 "));
          kavro::test::saveScreenshot(d, QStringLiteral("escolha_impressora"));
          d->findChild<QPushButton*>(QStringLiteral("B_OK"))->click();
        },
        [&] { f.exec(); });
    EXPECT_EQ(f.porta(), "tcp://10.1.2.30:9100");
  }
  // the next session starts where this one left
  TF_PesagemQuarteioImpressora outra(ini, {});
  EXPECT_EQ(outra.porta(), "tcp://10.1.2.30:9100");
}

TEST(PortaImpressaoTela, TheChosenPortIsOneLineReadBackAndNoChoiceIsRefused) {
  QTemporaryDir dir;
  const QString ini = etiquetas::arquivoPortIni(dir.path());
  {
    etiquetas::EscolhaImpressora e(ini);  // an INI entry the port line will drop
    e.porta = QStringLiteral("TSPRN");
    e.grava();
  }
  ScriptedDialogs roteiro;
  setDialogService(&roteiro);
  TF_PortaImpressao f(ini);
  kavro::test::noDialogo<TF_PortaImpressao>(
      [&](TF_PortaImpressao* d) {
        // An empty choice with OK raises one warning through the seam and leaves the dialog open.
        d->cbPorta()->setEditText(QString());
        d->findChild<QPushButton*>(QStringLiteral("B_OK"))->click();
        ASSERT_TRUE(d->isVisible());  // stays for a choice
        d->cbPorta()->setCurrentText(QStringLiteral("LPT2"));
        kavro::test::saveScreenshot(d, QStringLiteral("porta_impressao"));
        d->findChild<QPushButton*>(QStringLiteral("B_OK"))->click();
      },
      [&] { f.exec(); });
  setDialogService(nullptr);
  // Exactly one warning was raised, for the empty choice.
  EXPECT_EQ(roteiro.texts(), QStringList({"A porta de impressão não foi selecionada!"}));
  // The file holds only the chosen port as a single line; the TSPRN entry written before is gone.
  EXPECT_EQ(conteudo(ini), QByteArray("[PORTA] LPT2"));
  EXPECT_EQ(etiquetas::lePortaImpressao(ini), QStringLiteral("LPT2"));
  // A path with no file gives nullopt rather than an empty port.
  EXPECT_EQ(etiquetas::lePortaImpressao(dir.filePath(QStringLiteral("outro.ini"))), std::nullopt);
}

}  // namespace
