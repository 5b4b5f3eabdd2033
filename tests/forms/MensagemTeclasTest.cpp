// The keys that answer the station's big messages (offscreen): the operator
// acknowledges with Enter as well as with F5, and a question takes Enter as
// the answer its caller chose as the default.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "forms/Dialogs.h"
#include "forms/ui/Sons.h"
#include "forms/ui/U_Mensagem.h"
#include "forms/ui/U_MensagemPadrao.h"
#include "forms/ui/WidgetDialogs.h"
#include "support/NoDialogo.h"
#include "support/TestDatabase.h"

using namespace kavro;
using namespace kavro::ui;
using kavro::test::noDialogo;

namespace {

// A key where the operator's key goes: the focused control, or the window.
void tecla(QWidget* janela, Qt::Key key) {
  QWidget* alvo = QApplication::focusWidget();
  QTest::keyClick(alvo && janela->isAncestorOf(alvo) ? alvo : janela, key);
}

class TeclasMensagem : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pasta.isValid());
    definePastaSons(pasta.path());  // no sound file: a counted beep
    defineGanchoBipe([] {});
    setDialogService(&widgets);
  }
  void TearDown() override {
    paraSons();
    defineGanchoBipe(nullptr);
    definePastaSons(QString());
    setDialogService(nullptr);
  }
  QTemporaryDir pasta;
  WidgetDialogs widgets;
};

MessageRequest painel(const QString& texto) {
  MessageRequest r;
  r.style = MessageStyle::Painel;
  r.text = texto;
  r.fontSize = 20;
  return r;
}

}  // namespace

TEST_F(TeclasMensagem, EnterAnswersTheBigMessagesAsTheirDefault) {
  MessageRequest linhas = painel("É Necessário informar o produto!");
  MessageRequest caption = painel("Caixa já pesada");
  caption.panelCaption = caption.text;
  MessageRequest pesagem = painel(QString());
  pesagem.panelTitle = "Caixa pesada";
  pesagem.details = {{"Produto:", "Contrafilé"}, {"Peso Líquido:", "17,800"}};
  MessageRequest perguntaSim = painel("Fechar o pallet?");
  perguntaSim.panelCaption = perguntaSim.text;
  perguntaSim.buttons = BtnYes | BtnNo;
  perguntaSim.defaultButton = BtnYes;
  MessageRequest perguntaNao = perguntaSim;
  perguntaNao.defaultButton = BtnNo;
  MessageRequest padrao;
  padrao.style = MessageStyle::Padrao;
  padrao.text = "Peso fora da faixa";
  padrao.errorSound = true;

  struct Caso {
    const char* nome;
    MessageRequest request;
    Qt::Key key;
    int resposta;
  };
  const Caso casos[] = {
      {"line layout, Enter", linhas, Qt::Key_Return, BtnOk},
      {"line layout, keypad Enter", linhas, Qt::Key_Enter, BtnOk},
      {"line layout, F5", linhas, Qt::Key_F5, BtnOk},
      {"panel caption, Enter", caption, Qt::Key_Return, BtnOk},
      {"weighing details, Enter", pesagem, Qt::Key_Return, BtnOk},
      {"question defaulting to Sim, Enter", perguntaSim, Qt::Key_Return, BtnYes},
      {"question defaulting to Não, Enter", perguntaNao, Qt::Key_Return, BtnNo},
      {"question, Esc", perguntaSim, Qt::Key_Escape, BtnNo},
      {"standard message, Enter", padrao, Qt::Key_Return, BtnOk},
  };
  for (const Caso& c : casos) {
    int resposta = -1;
    noDialogo<QDialog>(
        [&](QDialog* d) {
          d->activateWindow();
          ASSERT_TRUE(QTest::qWaitForWindowActive(d)) << c.nome;
          tecla(d, c.key);
          EXPECT_FALSE(d->isVisible()) << c.nome;
        },
        [&] { resposta = widgets.message(c.request); });
    EXPECT_EQ(resposta, c.resposta) << c.nome;
  }
}

// Enter held down (the key that brought the message up, repeating) does not
// answer a message nobody has read yet; the next press does.
TEST_F(TeclasMensagem, AHeldEnterDoesNotAnswerUnread) {
  int resposta = -1;
  noDialogo<TF_Mensagem>(
      [](TF_Mensagem* d) {
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        QWidget* alvo = QApplication::focusWidget() ? QApplication::focusWidget() : d;
        QKeyEvent repetida(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        QApplication::sendEvent(alvo, &repetida);
        EXPECT_TRUE(d->isVisible());
        kavro::test::saveScreenshot(d, "TF_Mensagem_enter");
        tecla(d, Qt::Key_Return);
      },
      [&] { resposta = widgets.message(painel("Produto não possui tara balancim cadastrada!")); });
  EXPECT_EQ(resposta, int(BtnOk));
}
