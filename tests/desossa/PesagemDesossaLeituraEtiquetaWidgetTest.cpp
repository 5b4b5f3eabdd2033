// The "Etiquetas Lidas" window over a summary whose weighing screen is a
// stand-in: labels typed into the real edit, F12, the toolbar's OK and
// Cancel clicked, the close box and Esc, and what the window shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "desossa/ResumoLeituraEtiquetas.h"
#include "desossa/leitura/EtiquetaRastreabilidade.h"
#include "desossa/ui/U_PesagemDesossaLeituraEtiqueta.h"
#include "forms/Dialogs.h"
#include "forms/Mensagens.h"
#include "forms/ui/StationStyle.h"
#include "support/TestDatabase.h"

using namespace kavro;
using namespace kavro::ui;
using leitura::ModoEntrada;
using Resultado = ResumoLeituraEtiquetas::Resultado;

namespace {

class JanelaResumoLeitura : public ::testing::Test {
 protected:
  void SetUp() override {
    setDialogService(&roteiro);
    resumo = new ResumoLeituraEtiquetas;
    resumo->estadoLeitor = [this] { return leitor; };
    // the weighing screen: a label of a known register is taken (its
    // side as the digit), any other is refused with its message
    resumo->LerCodigoBarraAcumulado = [this](const QString& codigo) {
      lidos << codigo;
      const auto c = leitura::confereCodigoRastreabilidade(codigo);
      if (!c.etiqueta || c.etiqueta->idRegistroAbate != 1234) {
        MostraMensagem(leitura::recusaRegistroNaoEncontrado(c.etiqueta ? c.etiqueta->idRegistroAbate : 0).texto, 20);
        return;
      }
      EtiquetaLidaGancheira l;
      l.codbarEtiqueta = c.etiqueta->codigo;
      l.idRegistroAbate = 1234;
      resumo->acrescenta(l);
    };
  }
  void TearDown() override {
    delete janela.data();
    delete resumo.data();
    setDialogService(nullptr);
  }

  // The session's first label of the hook: summary made, window made, shown.
  void abre(int pecas) {
    janela = new TF_PesagemDesossaLeituraEtiqueta(resumo);
    resumo->qtd_registros = pecas;
    resumo->AtualizaResumoEtiquetas();
    resumo->mostra();
    ASSERT_TRUE(janela->isVisible());
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
    QApplication::processEvents();
  }
  void tecla(int key) {
    QWidget* alvo = QApplication::focusWidget() ? QApplication::focusWidget() : janela.data();
    QTest::keyClick(alvo, Qt::Key(key));
    QApplication::processEvents();
  }
  QStringList contadores() const {
    return {janela->lblGancheira->text(), janela->lblLidas->text(), janela->lblRestantes->text()};
  }
  QStringList grade() const {
    QStringList linhas;
    for (int i = 0; i < janela->cxGridEtiquetas->rowCount(); ++i)
      linhas << janela->cxGridEtiquetas->item(i, 0)->text() + u' ' + janela->cxGridEtiquetas->item(i, 1)->text();
    return linhas;
  }

  ScriptedDialogs roteiro;
  QPointer<ResumoLeituraEtiquetas> resumo;
  QPointer<TF_PesagemDesossaLeituraEtiqueta> janela;
  ResumoLeituraEtiquetas::EstadoLeitor leitor{false, ModoEntrada::LeitorBalanca, false};
  QStringList lidos;
};

TEST_F(JanelaResumoLeitura, TypedLabelsF12OkWithLabelsMissingAndTheCloseBox) {
  abre(3);
  EXPECT_EQ(janela->windowTitle(), "Etiquetas Lidas");
  EXPECT_FALSE(janela->isModal());
  EXPECT_EQ(janela->SpeedButton2->text(), "&OK");
  EXPECT_EQ(janela->SpeedButton1->text(), "&Cancela");
  EXPECT_EQ(janela->cxGridEtiquetas->horizontalHeaderItem(0)->text(), "Ordem");
  EXPECT_EQ(janela->cxGridEtiquetas->horizontalHeaderItem(1)->text(), "Código de Barras");
  EXPECT_EQ(janela->cbCodBarManual->text(), "F12 - Manual ");
  EXPECT_EQ(contadores(), (QStringList{"003", "000", "003"}));
  EXPECT_FALSE(janela->cbCodBarManual->isChecked());
  EXPECT_FALSE(janela->edtCodBarManual->isEnabled());

  // F12: the manual entry opens and takes the focus
  tecla(Qt::Key_F12);
  EXPECT_TRUE(janela->cbCodBarManual->isChecked());
  ASSERT_TRUE(janela->edtCodBarManual->isEnabled());
  EXPECT_TRUE(janela->edtCodBarManual->hasFocus());

  // a label typed and Enter: read, listed with its side as the digit
  QTest::keyClicks(janela->edtCodBarManual, "R0000000001234A1");
  tecla(Qt::Key_Return);
  EXPECT_EQ(lidos, (QStringList{"R0000000001234A1"}));
  EXPECT_EQ(grade(), (QStringList{"1 R000000000123411"}));
  EXPECT_EQ(contadores(), (QStringList{"003", "001", "002"}));
  EXPECT_EQ(janela->edtCodBarManual->text(), "");

  // a refused one stays in the edit, the counters as they were
  janela->edtCodBarManual->setFocus();
  QTest::keyClicks(janela->edtCodBarManual, "R000000000999921");
  tecla(Qt::Key_Return);
  ASSERT_EQ(roteiro.shown().size(), 1u);
  EXPECT_EQ(roteiro.texts().last(), "Registro Abate (9999) não encontrado!");
  EXPECT_EQ(janela->edtCodBarManual->text(), "R000000000999921");
  EXPECT_EQ(contadores(), (QStringList{"003", "001", "002"}));

  // corrected, and OK clicked before leaving the edit: the label is read
  // first, then the count is judged
  janela->edtCodBarManual->setFocus();
  janela->edtCodBarManual->selectAll();
  QTest::keyClicks(janela->edtCodBarManual, "R0000000001234B2");
  QTest::mouseClick(janela->SpeedButton2, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(grade(), (QStringList{"1 R000000000123411", "2 R000000000123422"}));
  EXPECT_EQ(contadores(), (QStringList{"003", "002", "001"}));
  ASSERT_EQ(roteiro.shown().size(), 2u);
  EXPECT_EQ(roteiro.shown().back().request.text,
            "Foram lidas 2 etiquetas. Porém foi informado 3 peças na gancheira!\n"
            "Cancele a operação ou complete a leitura!");
  EXPECT_EQ(roteiro.shown().back().request.fontSize, 20);
  EXPECT_TRUE(janela->isVisible());
  EXPECT_EQ(resumo->resultado(), Resultado::Nenhum);
  kavro::test::saveScreenshot(janela, "etiquetas_lidas");

  // the close box and Esc are refused, and say how to leave
  const QString comoSair =
      "Você deve confirmar no botão \"OK\" ou cancelar o processo no botão \"Cancela\" para sair desse tela!";
  EXPECT_FALSE(janela->close());
  EXPECT_TRUE(janela->isVisible());
  ASSERT_EQ(roteiro.shown().size(), 3u);
  EXPECT_EQ(roteiro.texts().last(), comoSair);
  tecla(Qt::Key_Escape);
  EXPECT_TRUE(janela->isVisible());
  ASSERT_EQ(roteiro.shown().size(), 4u);
  EXPECT_EQ(roteiro.texts().last(), comoSair);
  EXPECT_EQ(lidos.size(), 3);  // neither read the edit again

  // "&Cancela" ends it: hidden, cancelled, the labels kept for the session
  QTest::mouseClick(janela->SpeedButton1, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_FALSE(janela->isVisible());
  EXPECT_EQ(resumo->resultado(), Resultado::Cancelado);
  EXPECT_EQ(janela->result(), QDialog::Rejected);
  EXPECT_EQ(resumo->lidas(), 2);
  EXPECT_EQ(roteiro.shown().size(), 4u);

  // the session frees the summary: its window goes with it
  resumo->deleteLater();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(resumo.isNull());
  EXPECT_TRUE(janela.isNull());
}

TEST_F(JanelaResumoLeitura, TheLastLabelAndOk) {
  abre(2);
  resumo->cbCodBarManualClick(true);
  for (const char* c : {"R000000000123411", "R000000000123412"}) {
    janela->edtCodBarManual->setFocus();
    QTest::keyClicks(janela->edtCodBarManual, c);
    tecla(Qt::Key_Return);
  }
  EXPECT_EQ(contadores(), (QStringList{"002", "002", "000"}));
  QTest::mouseClick(janela->SpeedButton2, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(roteiro.shown().empty());
  EXPECT_FALSE(janela->isVisible());
  EXPECT_EQ(resumo->resultado(), Resultado::OK);
  EXPECT_EQ(janela->result(), QDialog::Accepted);
  // the session shows it again for another label: it must end again
  resumo->mostra();
  EXPECT_TRUE(janela->isVisible());
  EXPECT_FALSE(janela->close());
}

TEST_F(JanelaResumoLeitura, AKeyboardWedgeReaderInTypingModeCannotUntickTheManualBox) {
  leitor = {true, ModoEntrada::LeitorBalanca, true};
  abre(2);
  EXPECT_TRUE(janela->cbCodBarManual->isChecked());
  EXPECT_FALSE(janela->cbCodBarManual->isEnabled());
  EXPECT_TRUE(janela->edtCodBarManual->isEnabled());
  EXPECT_TRUE(janela->edtCodBarManual->hasFocus());
  tecla(Qt::Key_F12);
  QTest::mouseClick(janela->cbCodBarManual, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(janela->cbCodBarManual->isChecked());
  EXPECT_TRUE(janela->edtCodBarManual->isEnabled());

  // the reader types the label and Enter; the edit is ready for the next one
  QTest::keyClicks(janela->edtCodBarManual, "R000000000123421");
  tecla(Qt::Key_Return);
  EXPECT_EQ(contadores(), (QStringList{"002", "001", "001"}));
  EXPECT_EQ(janela->edtCodBarManual->text(), "");
  EXPECT_TRUE(janela->edtCodBarManual->hasFocus());
}

TEST_F(JanelaResumoLeitura, TouchSized) {
  abre(4);
  for (QToolButton* b : {janela->SpeedButton2, janela->SpeedButton1}) {
    EXPECT_GE(b->height(), kAlturaBotaoToque) << b->text().toStdString();
    EXPECT_GE(b->width(), kLarguraBotaoToque) << b->text().toStdString();
  }
  EXPECT_GE(janela->edtCodBarManual->font().pointSize(), kFonteEstacao);
  EXPECT_GE(janela->cxGridEtiquetas->font().pointSize(), kFonteEstacao);
  EXPECT_GE(janela->lblRestantes->font().pointSize(), 2 * kFonteEstacao);
}

}  // namespace
