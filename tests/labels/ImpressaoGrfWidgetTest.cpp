// The graphics upload screens on the demo database (offscreen): the marks
// the layouts in use set are shown, and the message form answers with the
// button pressed after sounding the error sound.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "database/U_Datamodule_Library.h"
#include "forms/Dialogs.h"
#include "labels/PortaImpressao.h"
#include "labels/ui/U_ImpressaoEtiquetaInternaGRF.h"
#include "support/NoDialogo.h"
#include "support/TestDatabase.h"

using namespace kavro;
using namespace kavro::ui;
using kavro::test::TestDatabase;

namespace {

// Layout 811 uses FONTES and layout 812 uses LOGOS. Only 811 is listed as in use, so FONTES, in
// row 1, is the checked package and LOGOS, in row 0, is not. Column 0 carries the check and column
// 2 the description.
TEST(ImpressaoGrfTela, PackagesOfTheLayoutsInUseShowMarked) {
  KAVRO_REQUIRE_DB();
  TestDatabase tdb;
  auto su = tdb.superuser();
  auto host = tdb.user("operador");
  TDatabase db{"Data_Base"};
  db.attachHandle(host->handle());
  for (const char* sql :
       {"DELETE FROM kavro_pcp.arquivos_grf_impressao", "DELETE FROM kavro_ven.layout_exp_grf",
        "DELETE FROM kavro_pcp.arquivos_grf", "DELETE FROM kavro_pcp.pacote_grf",
        "INSERT INTO kavro_ven.layout_exp (id_layout_exp, descricao) VALUES (811, 'CAIXA'), (812, 'OUTRA')",
        "INSERT INTO kavro_pcp.pacote_grf (id_pacote_grf, descricao) VALUES (81, 'LOGOS'), (82, 'FONTES')",
        "INSERT INTO kavro_ven.layout_exp_grf VALUES (811, 82), (812, 81)"})
    su->exec(QString::fromLatin1(sql));
  LimpaClausulaIn(99, db);
  InsereClausulaIn(99, 811.0, db);
  QTemporaryDir dir;
  TF_ImpressaoEtiquetaInternaGRF f(db, etiquetas::arquivoPortIni(dir.path()));
  // The first lambda acts on the dialog while the second runs it. Clicking BSair ends exec so the
  // test can continue.
  kavro::test::noDialogo<TF_ImpressaoEtiquetaInternaGRF>(
      [](TF_ImpressaoEtiquetaInternaGRF* d) {
        QTableWidget* t = d->pacotes();
        ASSERT_EQ(t->rowCount(), 2);
        EXPECT_EQ(t->item(0, 2)->text(), "LOGOS");
        EXPECT_EQ(t->item(0, 0)->checkState(), Qt::Unchecked);
        EXPECT_EQ(t->item(1, 0)->checkState(), Qt::Checked);
        EXPECT_TRUE(d->findChild<QPushButton*>(QStringLiteral("BArquivos"))->isEnabled());
        kavro::test::saveScreenshot(d, QStringLiteral("pacotes_grf"));
        d->findChild<QPushButton*>(QStringLiteral("BSair"))->click();
      },
      [&] { f.exec(); });
  // leaving empties the list of layouts in use
  EXPECT_EQ(host->exec(QStringLiteral("SELECT count(*) FROM kavro.clausula_in WHERE chave = 99")).value(0, 0).toInt(), 0);
}

TEST(ImpressaoEtiquetasMensagemTela, EachButtonGivesItsResult) {
  ScriptedDialogs roteiro;
  setDialogService(&roteiro);
  struct Caso {
    const char* botao;
    int resultado;
  } casos[] = {{"btnSim", 6}, {"btnNao", 7}, {"btnOK", 1}};
  for (const auto& c : casos) {
    TF_ImpressaoEtiquetasMensagem m;
    m.setTexto(QStringLiteral("Etiqueta já impressa. Imprimir novamente?"));
    m.mostraBotoes(true, true, false);
    kavro::test::noDialogo<TF_ImpressaoEtiquetasMensagem>(
        [&](TF_ImpressaoEtiquetasMensagem* d) {
          auto* b = d->findChild<QPushButton*>(QString::fromLatin1(c.botao));
          b->click();
        },
        [&] { m.exec(); });
    EXPECT_EQ(m.resultado, c.resultado) << c.botao;
  }
  // One sound per showing, three showings.
  EXPECT_EQ(roteiro.sounds().size(), 3u);
  setDialogService(nullptr);
}

}  // namespace
