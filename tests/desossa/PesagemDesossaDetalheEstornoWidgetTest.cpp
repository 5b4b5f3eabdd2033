// The reversal dialog's window over the demo's reading line: a label typed
// into the real edit and left with Enter shows what it was weighed as, F5
// confirms it for the screen, Esc cancels; a refusal keeps OK off.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "LeituraDemoFixture.h"
#include "desossa/PesagemDesossaDetalheEstorno.h"
#include "desossa/ui/U_PesagemDesossaDetalheEstorno.h"

using namespace kavro;
using namespace kavro::test;

namespace {

// Fixture for the reversal dialog: it opens a station session over a fresh PesagemDesossaLista,
// reads label 950001001 through that session before any dialog exists, then sets scale parameter
// 9101 to reader type 'L'. Both tests later type that same label into the dialog.
class JanelaEstorno : public LeituraDemo {
 protected:
  void SetUp() override {
    LeituraDemo::SetUp();
    // Returns when the base fixture was skipped or has already failed, so nothing below runs
    // against a fixture that did not come up.
    if (IsSkipped() || HasFatalFailure()) return;
    lista = std::make_unique<PesagemDesossaLista>(db);
    sessao = abreEstacao(db, *lista, portas);
    sessao->chegadaLeitor("950001001");
    // An ASSERT in SetUp ends SetUp here, and gtest then skips the test body, so no test runs
    // after a failed first read.
    ASSERT_FALSE(sessao->v_erro);
    // a keyboard-wedge reader: the label is typed
    su->exec("UPDATE kavro_pcp.parametro_balanca SET tipo_leitor = 'L' WHERE id_parametro_balanca = 9101");
    // Cleared so that output from SetUp does not show up in the tests' later mensagens() checks.
    scripted.clear();
  }
  void TearDown() override {
    // The session is released first, while the base fixture's members it was built from are still
    // alive.
    sessao.reset();
    LeituraDemo::TearDown();
  }
  // Ports object handed only to the dialog's criaEstornoEtiquetas, kept apart from the fixture's
  // own portas.
  PortasGravadas leitorDialogo;
};

}  // namespace

TEST_F(JanelaEstorno, ALabelTypedShowsItsWeighingAndF5ConfirmsIt) {
  auto estorno = sessao->criaEstornoEtiquetas(&leitorDialogo);
  ui::TF_PesagemDesossaDetalheEstorno janela(estorno.get());
  janela.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
  EXPECT_EQ(janela.windowTitle(), QString::fromUtf8("Informe o Número da Etiqueta...."));
  EXPECT_EQ(janela.SpeedButton2->text(), "<F5> &OK");
  EXPECT_EQ(janela.SpeedButton1->text(), "<F4> &Cancel");
  EXPECT_FALSE(janela.SpeedButton3->isVisible()) << "no serial reader, nothing to set up";
  EXPECT_FALSE(janela.chkLeitor->isEnabled());
  EXPECT_TRUE(janela.chkManual->isChecked());
  EXPECT_FALSE(janela.edtEtiqueta->isReadOnly());
  EXPECT_FALSE(janela.SpeedButton2->isEnabled());
  // Focus starts in the label edit, so keyClicks below land there without clicking it first.
  EXPECT_EQ(QApplication::focusWidget(), janela.edtEtiqueta);

  // a label nobody weighed: refused, OK stays off
  QTest::keyClicks(janela.edtEtiqueta, "999999001");
  QTest::keyClick(janela.edtEtiqueta, Qt::Key_Return);
  EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8("Etiqueta não Encontrada !")});
  EXPECT_FALSE(janela.SpeedButton2->isEnabled());

  // Drops the refusal message so that the second attempt can be checked for no messages at all.
  scripted.clear();
  janela.edtEtiqueta->setFocus();
  // Selecting the refused number makes the next keyClicks replace it instead of appending to it.
  janela.edtEtiqueta->selectAll();
  QTest::keyClicks(janela.edtEtiqueta, "950001001");
  QTest::keyClick(janela.edtEtiqueta, Qt::Key_Return);
  EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
  EXPECT_TRUE(janela.SpeedButton2->isEnabled());
  EXPECT_EQ(janela.detalhe("lblNumeroSerie")->text(), "950001001");
  EXPECT_EQ(janela.detalhe("lblPesoLiquido")->text(), "61.300");
  EXPECT_EQ(janela.detalhe("lblQuantidade")->text(), "0001");
  saveScreenshot(&janela, "estorno_etiqueta");

  // the operator's key goes to whatever has the focus
  QWidget* focado = QApplication::focusWidget();
  // Falls back to the window itself when no widget holds the focus.
  QTest::keyClick(focado ? focado : &janela, Qt::Key_F5);
  EXPECT_FALSE(janela.isVisible());
  EXPECT_EQ(janela.result(), QDialog::Accepted);
  EXPECT_TRUE(sessao->Etiqueta.ConfimadoEstorno);
  EXPECT_EQ(sessao->Etiqueta.idLoteEntrada, 9501);
}

// Cancels from the enabled-OK state: the ASSERT on SpeedButton2 makes sure a valid label was taken
// first, so Esc is what leaves the result Cancelado and the session flag false.
TEST_F(JanelaEstorno, EscCancels) {
  auto estorno = sessao->criaEstornoEtiquetas(&leitorDialogo);
  ui::TF_PesagemDesossaDetalheEstorno janela(estorno.get());
  janela.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
  QTest::keyClicks(janela.edtEtiqueta, "950001001");
  QTest::keyClick(janela.edtEtiqueta, Qt::Key_Return);
  ASSERT_TRUE(janela.SpeedButton2->isEnabled());
  QTest::keyClick(&janela, Qt::Key_Escape);
  EXPECT_FALSE(janela.isVisible());
  EXPECT_EQ(estorno->resultado(), PesagemDesossaDetalheEstorno::Resultado::Cancelado);
  EXPECT_FALSE(sessao->Etiqueta.ConfimadoEstorno);
}
