// Qt's own buttons and the station's Yes/No boxes speak the host's language
// (offscreen): "&Sim"/"&Não" in Portuguese, "&Sí"/"&No" in Spanish, Qt's
// English in English, and Qt's English again once the module has exited.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>

#include "database/Localization.h"
#include "database/U_Datamodule_Library.h"
#include "forms/Dialogs.h"
#include "forms/ui/StationStyle.h"
#include "forms/ui/WidgetDialogs.h"
#include "module/ui/Module.h"
#include "support/NoDialogo.h"
#include "support/TestDatabase.h"

using namespace kavro;
using namespace kavro::ui;
using kavro::test::TestDatabase;

namespace {

struct Idioma {
  int idioma;
  QString sim, nao;
};
const Idioma kIdiomas[] = {{1, "&Sim", "&Não"}, {2, "&Sí", "&No"}, {3, "&Yes", "&No"}};

// What Qt itself writes on its standard Yes and No buttons now.
std::pair<QString, QString> simNaoDoQt() {
  QDialogButtonBox caixa(QDialogButtonBox::Yes | QDialogButtonBox::No);
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(box.button(QMessageBox::Yes)->text(), caixa.button(QDialogButtonBox::Yes)->text());
  return {caixa.button(QDialogButtonBox::Yes)->text(), caixa.button(QDialogButtonBox::No)->text()};
}

class TraducaoQt : public ::testing::Test {
 protected:
  void TearDown() override {
    removeTraducaoQt();
    setIdiomaAtivo(1);
    setDialogService(nullptr);
  }
};

}  // namespace

TEST_F(TraducaoQt, QtsStandardButtonsFollowTheLanguageSet) {
  LangDispatcher dispatcher;
  for (const Idioma& i : kIdiomas) {
    dispatcher.setActiveLanguage(i.idioma);
    const auto [sim, nao] = simNaoDoQt();
    EXPECT_EQ(sim, i.sim) << "language " << i.idioma;
    EXPECT_EQ(nao, i.nao) << "language " << i.idioma;
  }
  // Portuguese again after English: the translator comes back
  dispatcher.setActiveLanguage(1);
  EXPECT_EQ(simNaoDoQt().first, "&Sim");
  removeTraducaoQt();
  EXPECT_EQ(simNaoDoQt().first, "&Yes");
}

// The station's own question box: the answers in the language, big enough
// for the touch monitor, and the answer pressed comes back.
TEST_F(TraducaoQt, TheStationsQuestionAnswersInTheLanguageWithTouchSizedButtons) {
  WidgetDialogs widgets;
  setDialogService(&widgets);
  for (const Idioma& i : kIdiomas) {
    setIdiomaAtivo(i.idioma);
    removeTraducaoQt();  // the box must not depend on Qt's translations being installed
    MessageRequest pergunta;
    pergunta.caption = "Confirmação";
    pergunta.text = "Deseja desativar a Entrada da Produção da O.P. 9001 ? ";
    pergunta.kind = MsgKind::Confirmation;
    pergunta.buttons = BtnYes | BtnNo;
    pergunta.defaultButton = BtnNo;
    int resposta = 0;
    kavro::test::noDialogo<QMessageBox>(
        [&](QMessageBox* box) {
          QAbstractButton* sim = box->button(QMessageBox::Yes);
          QAbstractButton* nao = box->button(QMessageBox::No);
          ASSERT_TRUE(sim && nao);
          EXPECT_EQ(sim->text(), i.sim) << "language " << i.idioma;
          EXPECT_EQ(nao->text(), i.nao) << "language " << i.idioma;
          for (QAbstractButton* b : {sim, nao}) {
            EXPECT_GE(b->height(), kAlturaBotaoToque);
            EXPECT_GE(b->width(), kLarguraBotaoToque);
            EXPECT_GE(b->font().pointSize(), kFonteEstacao);
          }
          EXPECT_GE(box->font().pointSize(), kFonteEstacao);
          if (i.idioma == 1) kavro::test::saveScreenshot(box, "pergunta_sim_nao");
          sim->click();
        },
        [&] { resposta = dialogs().message(pergunta); });
    EXPECT_EQ(resposta, int(BtnYes)) << "language " << i.idioma;
  }
}

// The road the host takes: DBSync sets the language from its parameters,
// LibExit takes Qt's translations out again.
TEST_F(TraducaoQt, DBSyncInstallsAndLibExitRemoves) {
  KAVRO_REQUIRE_DB();
  TestDatabase tdb;
  ScriptedDialogs scripted;
  setDialogService(&scripted);
  carregaBiblioteca();
  auto host = tdb.user("operador");
  for (const Idioma& i : kIdiomas) {
    host->exec("INSERT INTO kavro.kavro_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', :v, 1)",
               {{"v", QString::number(i.idioma)}});
    dbSync(host->handle());
    EXPECT_EQ(simNaoDoQt(), std::make_pair(i.sim, i.nao)) << "language " << i.idioma;
  }
  host->exec("INSERT INTO kavro.kavro_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '1', 1)");
  dbSync(host->handle());
  ASSERT_EQ(simNaoDoQt().first, "&Sim");
  libExit();
  EXPECT_EQ(simNaoDoQt(), std::make_pair(QString("&Yes"), QString("&No")));
}
