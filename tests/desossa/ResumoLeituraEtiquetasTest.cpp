// The reading summary of a multi-piece hook without its window: the
// counters, the typed label handed to the weighing screen, the manual box
// held for a keyboard-wedge reader, and how it may end.
#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>

#include "desossa/ResumoLeituraEtiquetas.h"
#include "forms/Dialogs.h"

using namespace kavro;
using leitura::ModoEntrada;
using Resultado = ResumoLeituraEtiquetas::Resultado;

namespace {

// Drives the label-reading summary of a multi-piece hook with no window, checking its zero-padded
// counters, the OK and Cancel endings with their panel messages, and the manual edit that hands a
// typed code to the weighing screen. The fixture installs a scripted dialog service, which records
// each message, and feeds the reader's state through the `estadoLeitor` callback.
// `LerCodigoBarraAcumulado` stands in for the weighing screen: it logs each code it is handed and
// adds back only the accepted ones. This helper builds a read label whose side and piece type come
// from the code's 15th and 16th characters, so "R000000000567822" gives side 2, piece 2.
EtiquetaLidaGancheira etiqueta(const QString& codigo, double registro = 1234) {
  EtiquetaLidaGancheira l;
  l.codbarEtiqueta = codigo;
  l.idRegistroAbate = registro;
  l.banda = codigo.mid(14, 1).toInt();
  l.tipoPeca = codigo.mid(15, 1).toInt();
  return l;
}

class ResumoLeitura : public ::testing::Test {
 protected:
  void SetUp() override {
    // Messages go to `roteiro` rather than to the screen, so a test can read their text, style and
    // font size. TearDown clears the service again so no later test reaches this fixture's object
    // once it is destroyed.
    setDialogService(&roteiro);
    // The summary asks for the reader's state through this callback, so changing `leitor` before
    // `mostra` changes what the summary sees.
    resumo.estadoLeitor = [this] { return leitor; };
    // the weighing screen takes the labels of `aceitas` and refuses the rest
    resumo.LerCodigoBarraAcumulado = [this](const QString& codigo) {
      lidos << codigo;
      if (aceitas.contains(codigo)) resumo.acrescenta(etiqueta(codigo));
    };
  }
  void TearDown() override { setDialogService(nullptr); }

  // Typed into the edit and left.
  void digita(const QString& texto) {
    resumo.edtCodBarManualChange(texto);
    resumo.edtCodBarManualExit();
  }
  QStringList contadores() const { return {resumo.lblGancheira, resumo.lblLidas, resumo.lblRestantes}; }

  ScriptedDialogs roteiro;
  ResumoLeituraEtiquetas resumo;
  // Typing, weighing-scale reader mode and a keyboard-wedge reader: a later test shows that this
  // combination keeps the manual box ticked and locked.
  ResumoLeituraEtiquetas::EstadoLeitor leitor{true, ModoEntrada::LeitorBalanca, false};
  QStringList aceitas, lidos;
};

TEST_F(ResumoLeitura, CountersRowsInReadingOrderAndTheirLabels) {
  EXPECT_EQ(contadores(), (QStringList{"000", "000", "000"}));
  EXPECT_EQ(resumo.resultado(), Resultado::Nenhum);
  EXPECT_FALSE(resumo.visivel());
  resumo.qtd_registros = 3;
  resumo.AtualizaResumoEtiquetas();
  // Remaining is pieces minus labels read: 3 - 0 = 3.
  EXPECT_EQ(contadores(), (QStringList{"003", "000", "003"}));
  QSignalSpy mudou(&resumo, &ResumoLeituraEtiquetas::mudou);
  EXPECT_EQ(resumo.acrescenta(etiqueta("R000000000123411")).idEtiqueta, 1);
  EXPECT_EQ(contadores(), (QStringList{"003", "001", "002"}));
  EXPECT_GE(mudou.count(), 1);
  // the number is the summary's, whatever the caller put there
  EtiquetaLidaGancheira outra = etiqueta("R000000000567822", 5678);
  outra.idEtiqueta = 40;
  // Numbers are handed out in reading order, so the caller's 40 is replaced by 2.
  EXPECT_EQ(resumo.acrescenta(outra).idEtiqueta, 2);
  ASSERT_EQ(resumo.linhas().size(), 2u);
  EXPECT_EQ(resumo.linhas()[0].codbarEtiqueta, "R000000000123411");
  EXPECT_EQ(resumo.linhas()[1].idRegistroAbate, 5678);
  EXPECT_EQ(resumo.linhas()[1].banda, 2);
  EXPECT_TRUE(resumo.contem("R000000000567822"));
  // The whole code is compared, so side 1 of register 5678 is not its side 2.
  EXPECT_FALSE(resumo.contem("R000000000567812"));
  EXPECT_FALSE(resumo.completa());
  resumo.acrescenta(etiqueta("R000000000567812"));
  // Complete once the labels read reach the pieces on the hook, here 3 of 3.
  EXPECT_TRUE(resumo.completa());
  // a hook of more than 999 pieces is no hook; the counters keep every digit
  resumo.qtd_registros = 1200;
  resumo.AtualizaResumoEtiquetas();
  // 1200 - 3 = 1197. The padding only widens to three digits and never cuts a longer count.
  EXPECT_EQ(contadores(), (QStringList{"1200", "003", "1197"}));
}

TEST_F(ResumoLeitura, OkWithLabelsMissingSaysSoAndStays) {
  resumo.qtd_registros = 3;
  resumo.mostra();
  resumo.acrescenta(etiqueta("R000000000123411"));
  resumo.acrescenta(etiqueta("R000000000123421"));
  QSignalSpy fechou(&resumo, &ResumoLeituraEtiquetas::fechou);
  // OK with 2 of 3 labels read shows one panel message, then leaves the summary open with no
  // result.
  resumo.SpeedButton2Click();
  ASSERT_EQ(roteiro.shown().size(), 1u);
  const MessageRequest& m = roteiro.shown()[0].request;
  EXPECT_EQ(m.text,
            "Foram lidas 2 etiquetas. Porém foi informado 3 peças na gancheira!\n"
            "Cancele a operação ou complete a leitura!");
  EXPECT_EQ(m.style, MessageStyle::Painel);
  EXPECT_EQ(m.fontSize, 20);
  EXPECT_TRUE(resumo.visivel());
  EXPECT_EQ(resumo.resultado(), Resultado::Nenhum);
  EXPECT_EQ(fechou.count(), 0);

  resumo.acrescenta(etiqueta("R000000000123412"));
  resumo.SpeedButton2Click();
  // The third label completes the hook, so this OK adds no message and closes once with OK.
  EXPECT_EQ(roteiro.shown().size(), 1u);
  EXPECT_FALSE(resumo.visivel());
  EXPECT_EQ(resumo.resultado(), Resultado::OK);
  ASSERT_EQ(fechou.count(), 1);
  EXPECT_EQ(fechou[0][0].value<Resultado>(), Resultado::OK);
}

TEST_F(ResumoLeitura, ClosingOnlyThroughOkOrCancel) {
  resumo.qtd_registros = 2;
  resumo.mostra();
  // While the summary is shown with no result, closing is refused and a panel message says why.
  EXPECT_FALSE(resumo.FormCloseQuery());
  ASSERT_EQ(roteiro.shown().size(), 1u);
  EXPECT_EQ(roteiro.shown()[0].request.text,
            "Você deve confirmar no botão \"OK\" ou cancelar o processo no botão \"Cancela\" para sair desse tela!");
  EXPECT_EQ(roteiro.shown()[0].request.fontSize, 20);
  EXPECT_EQ(roteiro.shown()[0].request.style, MessageStyle::Painel);
  EXPECT_TRUE(resumo.visivel());

  QSignalSpy fechou(&resumo, &ResumoLeituraEtiquetas::fechou);
  resumo.acrescenta(etiqueta("R000000000123411"));
  resumo.SpeedButton1Click();  // cancelled with labels missing: nothing to say
  EXPECT_EQ(roteiro.shown().size(), 1u);
  EXPECT_EQ(resumo.resultado(), Resultado::Cancelado);
  EXPECT_FALSE(resumo.visivel());
  ASSERT_EQ(fechou.count(), 1);
  EXPECT_EQ(fechou[0][0].value<Resultado>(), Resultado::Cancelado);
  // Once a result is set, closing is allowed without any message.
  EXPECT_TRUE(resumo.FormCloseQuery());
  EXPECT_EQ(roteiro.shown().size(), 1u);
  // the labels stay for the session to see until it frees the summary
  EXPECT_EQ(resumo.lidas(), 1);

  // shown again, it must end again
  resumo.mostra();
  // Showing the summary again resets its result, so it needs a new OK or Cancel.
  EXPECT_EQ(resumo.resultado(), Resultado::Nenhum);
  EXPECT_FALSE(resumo.FormCloseQuery());
}

TEST_F(ResumoLeitura, ARefusedTypedLabelStaysForCorrection) {
  resumo.qtd_registros = 3;
  resumo.mostra();
  // Ticking the box enables the edit for typed labels.
  resumo.cbCodBarManualClick(true);
  resumo.acrescenta(etiqueta("R000000000123411"));
  const QStringList antes = contadores();
  digita("R000000000999911 ");
  // The screen gets the code without its trailing space. The edit keeps the text as typed so the
  // operator can correct it.
  EXPECT_EQ(lidos, (QStringList{"R000000000999911"}));
  EXPECT_EQ(resumo.edtCodBarManual.texto, "R000000000999911 ");
  EXPECT_EQ(contadores(), antes);
  EXPECT_EQ(resumo.lidas(), 1);
  // blank: nothing to read
  digita("  \r\n");
  EXPECT_EQ(lidos.size(), 1);
}

TEST_F(ResumoLeitura, ATakenTypedLabelClearsTheEditAndTheFocusFollowsTheReader) {
  struct {
    ModoEntrada modo;
    bool leitorTeclado;
    bool voltaFoco;  // the edit takes the focus again for the next label
  } casos[] = {
      {ModoEntrada::LeitorBalanca, true, true},
      {ModoEntrada::Leitor, true, true},
      {ModoEntrada::LeitorBalanca, false, false},
      {ModoEntrada::Balanca, true, false},
  };
  for (const auto& c : casos) {
    // The trace key combines mode and reader kind so a failing case can be told apart.
    SCOPED_TRACE(static_cast<int>(c.modo) * 10 + c.leitorTeclado);
    ResumoLeituraEtiquetas r;
    // Not typing, so the box stays free and only the mode and reader kind decide where the focus
    // goes.
    leitor = {false, c.modo, c.leitorTeclado};
    r.estadoLeitor = [this] { return leitor; };
    r.LerCodigoBarraAcumulado = [&](const QString& codigo) { r.acrescenta(etiqueta(codigo)); };
    r.qtd_registros = 2;
    r.mostra();
    r.cbCodBarManualClick(true);
    // `pedidoFoco` changes on each focus request, so a difference after the read means the edit
    // asked for the focus again.
    const int pedido = r.pedidoFoco;
    r.edtCodBarManualChange("R0000000001234A1");
    r.edtCodBarManualExit();
    EXPECT_EQ(r.lidas(), 1);
    EXPECT_EQ(r.lblLidas, "001");
    EXPECT_EQ(r.lblRestantes, "001");
    EXPECT_EQ(r.edtCodBarManual.texto, "");
    // Only a keyboard-wedge reader in a reader mode pulls the focus back to the edit.
    EXPECT_EQ(r.pedidoFoco != pedido, c.voltaFoco);
    if (c.voltaFoco) EXPECT_EQ(r.foco, "edtCodBarManual");
  }
}

TEST_F(ResumoLeitura, AKeyboardWedgeReaderInTypingModeKeepsTheManualBoxTicked) {
  struct {
    bool digitando;
    ModoEntrada modo;
    bool leitorTeclado;
    bool preso;
  } casos[] = {
      {true, ModoEntrada::LeitorBalanca, true, true},
      {true, ModoEntrada::Leitor, true, true},
      {false, ModoEntrada::LeitorBalanca, true, false},
      {true, ModoEntrada::LeitorBalanca, false, false},
      {true, ModoEntrada::Balanca, true, false},
      {true, ModoEntrada::Manual, true, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(static_cast<int>(c.modo) * 100 + c.digitando * 10 + c.leitorTeclado);
    ResumoLeituraEtiquetas r;
    leitor = {c.digitando, c.modo, c.leitorTeclado};
    r.estadoLeitor = [this] { return leitor; };
    r.mostra();
    // The box is locked only when typing, with a keyboard-wedge reader, in `LeitorBalanca` or
    // `Leitor` mode.
    EXPECT_EQ(r.cbCodBarManual.marcado, c.preso);
    EXPECT_EQ(r.cbCodBarManual.habilitado, !c.preso);
    EXPECT_EQ(r.edtCodBarManual.habilitado, c.preso);
    if (c.preso) {
      EXPECT_EQ(r.foco, "edtCodBarManual");
      // While locked, neither F12 nor an untick changes the box or the edit.
      r.FormKeyDownF12();
      r.cbCodBarManualClick(false);
      EXPECT_TRUE(r.cbCodBarManual.marcado);
      EXPECT_TRUE(r.edtCodBarManual.habilitado);
      continue;
    }
    // free: F12 and the box tick and untick; unticking clears the edit
    r.FormKeyDownF12();
    EXPECT_TRUE(r.cbCodBarManual.marcado);
    EXPECT_TRUE(r.edtCodBarManual.habilitado);
    EXPECT_EQ(r.foco, "edtCodBarManual");
    r.edtCodBarManualChange("R0000");
    // A second F12 unticks the box, which disables the edit and throws away the partial "R0000".
    r.FormKeyDownF12();
    EXPECT_FALSE(r.cbCodBarManual.marcado);
    EXPECT_FALSE(r.edtCodBarManual.habilitado);
    EXPECT_EQ(r.edtCodBarManual.texto, "");
    r.cbCodBarManualClick(true);
    EXPECT_TRUE(r.edtCodBarManual.habilitado);
  }
}

TEST_F(ResumoLeitura, TheReadingsOwnMessagesAreNoSecondLabel) {
  resumo.qtd_registros = 2;
  resumo.mostra();
  resumo.cbCodBarManualClick(true);
  // the refusal's message takes the focus from the edit while the label
  // is still being read
  resumo.LerCodigoBarraAcumulado = [this](const QString& codigo) {
    lidos << codigo;
    resumo.edtCodBarManualExit();
  };
  digita("R000000000123411");
  EXPECT_EQ(lidos.size(), 1);
  // and the next leaving reads it again, as typed
  resumo.edtCodBarManualExit();
  EXPECT_EQ(lidos.size(), 2);
}

TEST_F(ResumoLeitura, TheLabelThatEndsTheHookMayFreeTheSummary) {
  // The summary is created on the heap so the callback can delete it, and the QPointer records
  // that it was destroyed.
  auto* r = new ResumoLeituraEtiquetas;
  QPointer<ResumoLeituraEtiquetas> vivo(r);
  r->qtd_registros = 1;
  r->mostra();
  r->cbCodBarManualClick(true);
  // the weighing that follows the last label frees the summary
  r->LerCodigoBarraAcumulado = [r](const QString& codigo) {
    r->acrescenta(etiqueta(codigo));
    // After the callback returns, the leave handler must not touch the summary again, because the
    // summary is already deleted.
    delete r;
  };
  r->edtCodBarManualChange("R000000000123411");
  r->edtCodBarManualExit();
  EXPECT_TRUE(vivo.isNull());
}

}  // namespace
