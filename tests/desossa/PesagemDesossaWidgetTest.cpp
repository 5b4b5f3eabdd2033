/*
 * Drives the entry-production list window against a test database as the "operador" user, with
 * dialogs routed to a scripted service. It checks the default line's grid, then picks a started
 * order and opens its detail window through the button. It then switches to a line of process type
 * "I" and checks that the grid groups orders. The global form pointer and the dialog service are
 * set first and reset at the end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "database/U_Datamodule_Library.h"
#include "desossa/ui/U_PesagemDesossa.h"
#include "desossa/ui/U_PesagemDesossaDetalhe.h"
#include "forms/Dialogs.h"
#include "support/TestDatabase.h"

using namespace kavro;
using namespace kavro::ui;
using kavro::test::TestDatabase;

// The list window on the demo plant: what an operator sees at start.
TEST(EntradaProducaoWindow, ShowsTheDefaultLineAndOpensTheSession) {
  KAVRO_REQUIRE_DB();
  TestDatabase tdb;
  auto host = tdb.user("operador");
  TDatabase db("Data_Base");
  db.attachHandle(host->handle());
  ScriptedDialogs scripted;
  setDialogService(&scripted);

  TF_PesagemDesossa form;
  F_PesagemDesossa = &form;
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.windowTitle(), "Entrada Produção");
  EXPECT_FALSE(form.cbLinha->currentText().isEmpty()) << "no default line of type D shown";
  EXPECT_EQ(form.lista.linha("TIPO_PROCESSO").toString(), "D");
  ASSERT_GT(form.Grid->topLevelItemCount(), 0);
  EXPECT_TRUE(form.b_detalhe->isEnabled());
  EXPECT_FALSE(form.Grid->isColumnHidden(TF_PesagemDesossa::cDataAbate));
  EXPECT_TRUE(form.Grid->isColumnHidden(TF_PesagemDesossa::cSituacaoOP));
  kavro::test::saveScreenshot(&form, "entrada_producao");

  // the first started order opens the session; afterwards the list is searched again
  QTreeWidgetItem* started = nullptr;
  for (int i = 0; i < form.Grid->topLevelItemCount(); ++i) {
    QTreeWidgetItem* it = form.Grid->topLevelItem(i);
    // An order counts as started if either the item's situation column or its query row, found
    // through linhaDoItem, reads "Iniciada".
    if (it->text(TF_PesagemDesossa::cSituacaoTabela) == "Iniciada" || form.lista.Q_PesagemDesossa.result()
            .value(form.linhaDoItem(it), "SITUACAO_TABELA_PCP").toString() == "Iniciada") {
      started = it;
      break;
    }
  }
  ASSERT_NE(started, nullptr);
  form.Grid->setCurrentItem(started);
  bool sessionShown = false;
  QTimer closer;
  // click() runs the detail window modally and returns only after it closes, so this timer checks
  // every 20 ms and closes it once it is the active modal widget.
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (QWidget* w = QApplication::activeModalWidget(); w && w == F_PesagemDesossaDetalhe) {
      sessionShown = w->windowTitle() == "Detalhes Entrada Produção";
      kavro::test::saveScreenshot(w, "detalhes_entrada_producao");
      w->close();
    }
  });
  closer.start(20);
  form.b_detalhe->click();
  EXPECT_TRUE(sessionShown);
  // Closing the detail window is expected to reset its global pointer to null.
  EXPECT_EQ(F_PesagemDesossaDetalhe, nullptr);

  // an industrial line groups its orders by production table
  int industrial = -1;
  const db::Result& lines = form.lista.Q_Linha.result();
  for (int i = 0; i < lines.rowCount(); ++i)
    if (lines.value(i, "TIPO_PROCESSO").toString() == "I") { industrial = i; break; }
  ASSERT_GE(industrial, 0);
  form.cbLinha->setCurrentIndex(industrial);
  // QComboBox emits activated only on user interaction, so setCurrentIndex alone would not run the
  // line-change handler.
  emit form.cbLinha->activated(industrial);
  QApplication::processEvents();
  EXPECT_TRUE(form.gbSituacao->isVisible());
  EXPECT_TRUE(form.B_EncerrarOP->isVisible());
  ASSERT_GT(form.Grid->topLevelItemCount(), 0);
  // On an industrial line each top-level item is a production table with its orders as children.
  EXPECT_GT(form.Grid->topLevelItem(0)->childCount(), 0);
  kavro::test::saveScreenshot(&form, "entrada_producao_industrial");
  F_PesagemDesossa = nullptr;
  setDialogService(nullptr);
}
