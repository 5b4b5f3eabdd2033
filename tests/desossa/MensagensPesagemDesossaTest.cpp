/*
 * Drives the weighing-message dialog against a test database with scripted credentials. It checks
 * that the flag passed by reference is cleared when the dialog shows and set whenever it closes.
 * The log callback must run once per close.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "database/U_Datamodule_Library.h"
#include "desossa/ui/U_MensagensPesagemDesossa.h"
#include "forms/Dialogs.h"
#include "support/TestDatabase.h"

using namespace kavro;
using namespace kavro::ui;
using kavro::test::TestDatabase;

TEST(MensagensPesagemDesossa, TheFlagIsSetWheneverTheDialogCloses) {
  KAVRO_REQUIRE_DB();
  TestDatabase tdb;
  auto host = tdb.user("operador");
  TDatabase db("Data_Base");
  db.attachHandle(host->handle());
  ScriptedDialogs scripted;
  setDialogService(&scripted);

  // Starts true, so the check after show proves the dialog clears it.
  bool cancelou = true;
  int logs = 0;
  // The dialog holds the flag by reference; the callback counts log writes.
  TF_MensagensPesagemDesossa dlg(cancelou, [&] { ++logs; });
  dlg.setTexto("Peso acima do limite máximo da ordem!", 20);
  dlg.show();
  QApplication::processEvents();
  EXPECT_FALSE(cancelou);  // shown: not cancelled yet
  EXPECT_EQ(dlg.Label1->font().pointSize(), 20);
  kavro::test::saveScreenshot(&dlg, "mensagens_pesagem_desossa");

  // a refused release keeps the dialog open and writes nothing
  scripted.queueCredentials(std::make_pair(QString("supervisor"), QString("errada")));
  dlg.B_Continuar->click();
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(logs, 0);
  EXPECT_FALSE(cancelou);

  // a real release writes the log and closes
  scripted.queueCredentials(std::make_pair(QString("supervisor"), tdb.passwordOf("supervisor")));
  dlg.B_Continuar->click();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(logs, 1);
  EXPECT_TRUE(cancelou);

  dlg.show();
  QApplication::processEvents();
  EXPECT_FALSE(cancelou);
  // Cancelar closes without asking for credentials, yet still runs the log callback and sets the
  // flag.
  dlg.B_Cancelar->click();
  EXPECT_TRUE(cancelou);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(logs, 2);
  // Clears the scripted service so later tests do not reuse it.
  setDialogService(nullptr);
}
