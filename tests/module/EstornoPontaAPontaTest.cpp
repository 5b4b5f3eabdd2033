// A label reversed through the module as the plant does it: a box read by
// the reader simulator and weighed at TENDAL REPROCESSO 1 ("Leitor"), then
// Alt+F10 on the weighing window, the same label read again by the reader
// into the reversal dialog's own port, F5: the weighing is gone and the box
// is back in stock; read again, it is weighed again.
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "EstacaoLeitorPontaAPonta.h"
#include "desossa/ui/U_PesagemDesossaDetalheEstorno.h"

using namespace kavro;
using namespace kavro::ui;
using namespace kavro::test;

namespace {

constexpr int kLinhaLeitor = 4, kOrdemLeitor = 4011;

class EstornoPontaAPonta : public EstacaoLeitorPontaAPonta {
 protected:
  EstornoPontaAPonta() : EstacaoLeitorPontaAPonta({kLinhaLeitor}, 9461, "OPERADOR ESTORNO", Abertura::Imediata) {}

  // The reversal dialog is the operator's to answer.
  bool deixaAberta(QWidget* w) const override { return qobject_cast<TF_PesagemDesossaDetalheEstorno*>(w) != nullptr; }

  int pesagensDaCaixa(int idLote) {
    return su->exec("SELECT count(*) FROM kavro_pec.pesagem_desossa WHERE id_lote_entrada = :l", {{"l", idLote}})
        .value(0, 0)
        .toInt();
  }
  int cancelada(int idLote) {
    return su->exec("SELECT cancelado FROM kavro_pcp.lote_entrada WHERE id_lote_entrada = :l", {{"l", idLote}})
        .value(0, 0)
        .toInt();
  }
  // The reader sends codes framed as the reversal dialog reads them (ended
  // by carriage return and line feed).
  void leNoEstorno(const QString& codigos) {
    QProcess sim;
    sim.start(simulador("kavro-simulador-leitor"),
              {"--serial", leitor->instrumento, "--codigos", codigos, "--fim", "\\r\\n", "--intervalo", "80"});
    ASSERT_TRUE(sim.waitForStarted(5000));
    EXPECT_TRUE(espera([&] { return sim.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(sim.exitCode(), 0) << sim.readAllStandardError().toStdString();
  }
};

}  // namespace

TEST_F(EstornoPontaAPonta, ABoxWeighedIsReversedFromTheDialogWithTheReaderAndWeighedAgain) {
  bool dialogoVisto = false;
  QString detalhes;
  naSessao(kLinhaLeitor, kOrdemLeitor, [&](TF_PesagemDesossaDetalhe& janela) {
    le("950001001");
    ASSERT_TRUE(espera([&] { return pesagensDaCaixa(9501) == 1; }, 5000)) << ditas().toStdString();
    EXPECT_EQ(cancelada(9501), 1);
    QTimer::singleShot(0, [&] {
      TF_PesagemDesossaDetalheEstorno* d = nullptr;
      espera([&] { return (d = qobject_cast<TF_PesagemDesossaDetalheEstorno*>(QApplication::activeModalWidget())); },
             5000);
      if (!d) {
        ADD_FAILURE() << "the reversal dialog did not open";
        return;
      }
      dialogoVisto = true;
      EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Informe o Número da Etiqueta...."));
      EXPECT_TRUE(d->chkLeitor->isChecked());
      leNoEstorno("950001001");
      if (!espera([&] { return d->SpeedButton2->isEnabled(); }, 5000)) {
        ADD_FAILURE() << "the label read gave no weighing: " << ditas().toStdString();
        d->SpeedButton1->click();
        return;
      }
      detalhes = d->detalhe("lblNumeroSerie")->text() + " " + d->detalhe("lblPesoLiquido")->text();
      QWidget* focado = QApplication::focusWidget();
      QTest::keyClick(focado ? focado : d, Qt::Key_F5);
    });
    QWidget* focado = QApplication::focusWidget();
    QTest::keyClick(focado ? focado : &janela, Qt::Key_F10, Qt::AltModifier);
    EXPECT_TRUE(espera([&] { return !qobject_cast<TF_PesagemDesossaDetalheEstorno*>(QApplication::activeModalWidget()); },
                       10000));
    EXPECT_TRUE(espera([&] { return pesagensDaCaixa(9501) == 0; }, 5000)) << ditas().toStdString();
    EXPECT_EQ(cancelada(9501), 0) << "the box is back in stock";
    // the session's reader reads again: the box is weighed anew
    le("950001001");
    EXPECT_TRUE(espera([&] { return pesagensDaCaixa(9501) == 1; }, 5000)) << ditas().toStdString();
  });
  EXPECT_TRUE(dialogoVisto);
  EXPECT_EQ(detalhes, "950001001 61.300");
  EXPECT_EQ(pesagensDaCaixa(9501), 1);
  EXPECT_EQ(cancelada(9501), 1);
}
