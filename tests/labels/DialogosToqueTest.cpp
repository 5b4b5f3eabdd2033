// The label screens on the line's touch monitor (offscreen): the printer
// choices, the graphics upload and the label message form read in the
// station's type and every button is big enough for a gloved finger.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "database/U_Datamodule_Library.h"
#include "forms/Dialogs.h"
#include "forms/ui/StationStyle.h"
#include "labels/PortaImpressao.h"
#include "labels/ui/U_ImpressaoEtiquetaInternaGRF.h"
#include "labels/ui/U_PesagemQuarteioImpressora.h"
#include "support/NoDialogo.h"
#include "support/TestDatabase.h"

using namespace kavro;
using namespace kavro::ui;
using kavro::test::TestDatabase;

namespace {

// Every button the operator can see in the dialog shown, and its type.
void confereToque(QDialog* d, const QString& nome) {
  // The dialog's own font must be at least the station size, in addition to each button, combo box
  // and table checked below.
  EXPECT_GE(d->font().pointSize(), kFonteEstacao) << nome.toStdString();
  int botoes = 0;
  for (QPushButton* b : d->findChildren<QPushButton*>()) {
    // Hidden buttons are neither checked nor counted.
    if (!b->isVisible()) continue;
    ++botoes;
    const std::string quem = nome.toStdString() + " " + b->text().toStdString();
    EXPECT_GE(b->height(), kAlturaBotaoToque) << quem;
    EXPECT_GE(b->width(), kLarguraBotaoToque) << quem;
    // A width below the size hint means the caption does not fit.
    EXPECT_GE(b->width(), b->sizeHint().width()) << quem << ": the caption is cut";
    EXPECT_GE(b->font().pointSize(), kFonteEstacao) << quem;
  }
  // At least one visible button is required, so a dialog that skipped every check still fails.
  EXPECT_GT(botoes, 0) << nome.toStdString();
  for (QComboBox* c : d->findChildren<QComboBox*>()) EXPECT_GE(c->font().pointSize(), kFonteEstacao) << nome.toStdString();
  for (QTableWidget* t : d->findChildren<QTableWidget*>()) EXPECT_GE(t->font().pointSize(), kFonteEstacao) << nome.toStdString();
  kavro::test::saveScreenshot(d, nome);
}

// noDialogo runs the first function on the dialog while exec is running. reject then ends exec, so
// the test continues after the modal loop.
template <class T>
void mostraEConfere(T& dialogo, const QString& nome) {
  kavro::test::noDialogo<T>(
      [&](T* d) {
        confereToque(d, nome);
        d->reject();
      },
      [&] { dialogo.exec(); });
}

}  // namespace

TEST(DialogosToque, PrinterChoicesAndTheLabelMessage) {
  ScriptedDialogs roteiro;
  setDialogService(&roteiro);
  QTemporaryDir dir;
  const QString ini = etiquetas::arquivoPortIni(dir.path());
  {
    TF_PesagemQuarteioImpressora f(ini, [] { return QStringList{"Zebra_Linha"}; });
    mostraEConfere(f, "toque_impressora");
  }
  {
    TF_PortaImpressao f(ini);
    mostraEConfere(f, "toque_porta_impressao");
  }
  {
    TF_ImpressaoEtiquetasMensagem m;
    // The text and all three buttons are set before exec, so every button is visible when the size
    // checks run.
    m.setTexto(QStringLiteral("Etiqueta já impressa. Imprimir novamente?"));
    m.mostraBotoes(true, true, true);
    kavro::test::noDialogo<TF_ImpressaoEtiquetasMensagem>(
        [](TF_ImpressaoEtiquetasMensagem* d) {
          confereToque(d, "toque_mensagem_etiquetas");
          for (QLabel* l : d->findChildren<QLabel*>())
            if (!l->text().isEmpty()) EXPECT_GE(l->font().pointSize(), kFonteEstacao + 4);  // a message, read from afar
          d->reject();
        },
        [&] { m.exec(); });
  }
  setDialogService(nullptr);
}

TEST(DialogosToque, GraphicsUpload) {
  KAVRO_REQUIRE_DB();
  TestDatabase tdb;
  auto su = tdb.superuser();
  auto host = tdb.user("operador");
  TDatabase db{"Data_Base"};
  db.attachHandle(host->handle());
  ScriptedDialogs roteiro;
  setDialogService(&roteiro);
  // Package 91 makes sure the list has at least one row to measure.
  su->exec("INSERT INTO kavro_pcp.pacote_grf (id_pacote_grf, descricao) VALUES (91, 'LOGOS TOQUE')");
  QTemporaryDir dir;
  {
    TF_ImpressaoEtiquetaInternaGRF f(db, etiquetas::arquivoPortIni(dir.path()));
    kavro::test::noDialogo<TF_ImpressaoEtiquetaInternaGRF>(
        [](TF_ImpressaoEtiquetaInternaGRF* d) {
          // ASSERT keeps rowHeight(0) from being read when the list has no rows.
          ASSERT_GT(d->pacotes()->rowCount(), 0);
          EXPECT_GE(d->pacotes()->rowHeight(0), 40);  // a mark a finger can tick
          confereToque(d, "toque_pacotes_grf");
          // The dialog is closed through its exit button instead of reject.
          d->findChild<QPushButton*>(QStringLiteral("BSair"))->click();
        },
        [&] { f.exec(); });
  }
  {
    etiquetas::EnvioArquivosGrf envio(db, QStringLiteral("LPT1"));
    // One file entry gives the send dialog a row to show.
    envio.arquivos.push_back({1, QStringLiteral("LOGO.GRF"), QStringLiteral("LOGOS TOQUE"), true, QString()});
    TF_ImpressaoEtiquetaInternaGRF_Enviar f(std::move(envio));
    mostraEConfere(f, "toque_arquivos_grf");
  }
  setDialogService(nullptr);
}
