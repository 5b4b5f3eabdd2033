/*
 * Exercises the message dialogs and the error sound. The messages are checked first as requests
 * recorded by `ScriptedDialogs`, then as the real `TF_MensagemPadrao` and `TF_Mensagem` windows
 * built by `WidgetDialogs`. The rest checks sound files: how they are found, played without
 * blocking, replaced by a beep when they cannot play, and where the sound folder comes from in the
 * settings. The fixture points the sound folder at an empty temporary directory and counts beeps
 * through a hook. Its `TearDown` undoes every global it or a test sets, so no test sees another's
 * folder, hook or dialog service. Each `noDialogo` call pairs the checks to run on a dialog with
 * the call that shows it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "database/U_Datamodule_Library.h"
#include "forms/Dialogs.h"
#include "forms/Mensagens.h"
#include "forms/ui/Sons.h"
#include "forms/ui/U_Mensagem.h"
#include "forms/ui/U_MensagemPadrao.h"
#include "forms/ui/WidgetDialogs.h"
#include "support/NoDialogo.h"
#include "support/TestDatabase.h"

using namespace kavro;
using kavro::test::noDialogo;
using namespace kavro::ui;

namespace {


// Sends a key where the operator's key would go: the focused control, or
// the window itself when nothing has the focus.
void tecla(QWidget* janela, Qt::Key key) {
  // The focused widget may belong to another window, or there may be none. It is only used when it
  // lies inside `janela`, so a stray focus elsewhere never receives the key.
  QWidget* alvo = QApplication::focusWidget();
  QTest::keyClick(alvo && janela->isAncestorOf(alvo) ? alvo : janela, key);
}

// A PCM WAV file of silence.
QByteArray wavSilencio(int segundos) {
  // The file is 8-bit mono, so one byte per sample. At 8000 samples per second, `data` is 8000 ×
  // `segundos`; for example, 30 seconds gives 240000 bytes.
  const quint32 rate = 8000;
  const quint32 data = rate * static_cast<quint32>(segundos);
  QByteArray out;
  // Both writers put the lowest byte first, as WAV headers require. For example, 16 becomes the
  // bytes 0x10, 0, 0, 0.
  auto u32 = [&out](quint32 v) { for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xff)); };
  auto u16 = [&out](quint16 v) { out.append(char(v & 0xff)); out.append(char(v >> 8)); };
  out.append("RIFF");
  // The RIFF size counts everything after this field: "WAVEfmt " (8), the fmt length (4), its
  // 16-byte body, "data" (4) and the data length (4). That is 36 bytes plus the samples.
  u32(36 + data);
  out.append("WAVEfmt ");
  u32(16);
  u16(1);     // PCM
  u16(1);     // mono
  u32(rate);
  // The byte rate is rate × channels × bytes per sample, which is 8000 × 1 × 1 here.
  u32(rate);  // bytes per second
  u16(1);     // block align
  u16(8);     // bits
  out.append("data");
  u32(data);
  // In unsigned 8-bit PCM, 0x80 is the zero level, so every sample is silent.
  out.append(QByteArray(static_cast<qsizetype>(data), char(0x80)));
  return out;
}

// A failed open is a fatal gtest failure, but `ASSERT_TRUE` only returns from this helper; the
// calling test carries on.
void escreve(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Waits (processing events) until `cond` holds or a generous bound passes.
bool esperaAte(const std::function<bool()>& cond) {
  // The bound is 500 waits of 20 ms, about ten seconds. The last `cond()` call decides the result,
  // so a condition that becomes true on the final wait still passes.
  for (int i = 0; i < 500 && !cond(); ++i) QTest::qWait(20);
  return cond();
}

// Every test starts with an empty sound folder and counts beeps itself:
// QApplication::beep makes no sound without a display.
class Mensagens : public ::testing::Test {
 protected:
  // The sound folder starts empty, so any message that sounds falls back to the hooked beep until
  // a test writes a file.
  void SetUp() override {
    ASSERT_TRUE(pasta.isValid());
    definePastaSons(pasta.path());
    defineGanchoBipe([this] { ++bipes; });
  }
  // `paraSons` runs first so no player is left on a file in `pasta` when the fixture deletes that
  // folder. Every other call restores a global that some test changes.
  void TearDown() override {
    paraSons();
    defineTocaSemDispositivo(false);
    defineGanchoBipe(nullptr);
    definePastaSons(QString());
    setDialogService(nullptr);
  }
  // The directory is deleted together with the fixture, after `TearDown`.
  QTemporaryDir pasta;
  int bipes = 0;
  // `scripted` records requests and sounds without opening any window. `widgets` shows the real
  // dialogs, and tests select one of the two through `setDialogService`.
  ScriptedDialogs scripted;
  WidgetDialogs widgets;
};

}  // namespace

// `MostraMensagemPadrao` must trim the text, pass the size through unchanged (0 included), offer
// only Ok and sound only when asked. `MostraMensagem` instead uses the panel style, keeps its
// spaces and always sounds.
TEST_F(Mensagens, MostraMensagemPadraoGoesThroughTheSeamTrimmed) {
  struct Caso {
    QString texto;
    int tamanho;
    bool som;
    QString esperado;
  };
  // The cases cover a trailing CR LF, a tab and double newline, and an inner newline that must
  // survive the trim.
  const Caso casos[] = {
      {"  Caixa sem etiqueta\r\n", 26, true, "Caixa sem etiqueta"},
      {"\tPeso abaixo do mínimo \n\n", 0, false, "Peso abaixo do mínimo"},
      {"Linha 1\nLinha 2", 12, true, "Linha 1\nLinha 2"},
  };
  setDialogService(&scripted);
  for (const Caso& c : casos) {
    // Clearing before each case makes `shown()[0]` this case's request, not a leftover from the
    // one before.
    scripted.clear();
    MostraMensagemPadrao(c.texto, c.tamanho, c.som);
    ASSERT_EQ(scripted.shown().size(), 1u) << c.texto.toStdString();
    const MessageRequest& r = scripted.shown()[0].request;
    EXPECT_EQ(r.style, MessageStyle::Padrao);
    EXPECT_EQ(r.text, c.esperado);
    EXPECT_EQ(r.fontSize, c.tamanho);
    EXPECT_EQ(r.errorSound, c.som);
    EXPECT_EQ(r.buttons, int(BtnOk));
    EXPECT_EQ(scripted.sounds().size(), c.som ? 1u : 0u);
  }

  scripted.clear();
  MostraMensagem(" Balança instável ", 28);
  ASSERT_EQ(scripted.shown().size(), 1u);
  EXPECT_EQ(scripted.shown()[0].request.style, MessageStyle::Painel);
  EXPECT_EQ(scripted.shown()[0].request.text, " Balança instável ");
  EXPECT_EQ(scripted.shown()[0].request.fontSize, 28);
  EXPECT_EQ(scripted.sounds(), std::vector<Sound>{Sound::Error});
}

// With the widget service in place, the real standard dialog must show Ok only, in the requested
// size, word-wrapped and centred. It must also keep the error-sound flag.
TEST_F(Mensagens, StandardDialogShowsOnlyOkInLargeType) {
  setDialogService(&widgets);
  noDialogo<TF_MensagemPadrao>(
      [](TF_MensagemPadrao* d) {
        EXPECT_EQ(d->windowTitle(), "Mensagem");
        EXPECT_TRUE(d->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_FALSE(d->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(d->lblMsg->text(), "Caixa sem etiqueta");
        EXPECT_EQ(d->lblMsg->font().pointSize(), 26);
        EXPECT_TRUE(d->lblMsg->wordWrap());
        EXPECT_TRUE(d->lblMsg->alignment() & Qt::AlignHCenter);
        EXPECT_TRUE(d->btnOk->isVisible());
        EXPECT_TRUE(d->btnOk->isDefault());
        EXPECT_FALSE(d->btnSim->isVisible());
        EXPECT_FALSE(d->btnNao->isVisible());
        EXPECT_TRUE(d->DisparaSomErro);
        kavro::test::saveScreenshot(d, "TF_MensagemPadrao");
        // Clicking Ok closes the dialog, which lets `MostraMensagemPadrao` return so `noDialogo`
        // can finish.
        d->btnOk->click();
      },
      [] { MostraMensagemPadrao("  Caixa sem etiqueta\n", 26, true); });

  // the default size when the caller leaves it to the dialog
  noDialogo<TF_MensagemPadrao>(
      [](TF_MensagemPadrao* d) {
        // A size of 0 in the request becomes `kFonteMensagem` in the dialog itself.
        EXPECT_EQ(d->lblMsg->font().pointSize(), kFonteMensagem);
        d->btnOk->click();
      },
      [] { MostraMensagemPadrao("Sem peso", 0, false); });
}

// With an empty sound folder, each message that should sound must beep exactly once. The silent
// standard message must not beep, and neither must a message that sounds twice.
TEST_F(Mensagens, WithoutASoundFileEveryMessageThatSoundsBeepsOnce) {
  MessageRequest padrao;
  padrao.style = MessageStyle::Padrao;
  padrao.text = "Etiqueta sem leitura";
  MessageRequest padraoComSom = padrao;
  padraoComSom.errorSound = true;
  MessageRequest linhas;
  linhas.style = MessageStyle::Painel;
  linhas.text = "Peso fora da faixa";
  MessageRequest caption = linhas;
  caption.panelCaption = "Caixa já pesada";
  MessageRequest pesagem = linhas;
  pesagem.panelTitle = "Conferência";
  pesagem.details = {{"Produto:", "Picanha"}, {"Peso Líquido:", "12,340"}};
  struct Caso {
    const char* nome;
    MessageRequest request;
    int bipes;
  };
  const Caso casos[] = {
      {"standard, with sound", padraoComSom, 1},
      {"standard, silent", padrao, 0},
      {"panel, line layout", linhas, 1},
      {"panel with a caption", caption, 1},
      {"panel with weighing details", pesagem, 1},
  };
  for (const Caso& c : casos) {
    bipes = 0;
    // Accepting as a plain `QDialog` works for either dialog class, so one closing step covers
    // every case.
    noDialogo<QDialog>([](QDialog* d) { d->accept(); }, [&] { widgets.message(c.request); });
    EXPECT_EQ(bipes, c.bipes) << c.nome;
  }
}

// A caption wins over everything else the panel holds. The title, the line layout and all detail
// labels must be hidden, even though details were filled and `pnlMsgLinhas` was shown first.
TEST_F(Mensagens, PanelCaptionAloneIsTheMessageEvenWithDetailsFilled) {
  TF_Mensagem m;
  EXPECT_FALSE(m.montagem_pallet);
  m.setTitulo("Conferência da caixa");
  m.defineDetalhe("Produto:", "Picanha");
  m.defineDetalhe("Número Caixa:", "000123");
  m.defineDetalhe("Peso Bruto:", "12,840");
  m.defineDetalhe("Tara:", "0,500");
  m.defineDetalhe("Peso Líquido:", "12,340");
  m.pnlMsgLinhas->show();
  m.setCaptionPainel("  Caixa já pesada  ");
  m.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
  EXPECT_TRUE(m.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(m.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(m.Panel1->isVisible());
  EXPECT_FALSE(m.pnlMsgLinhas->isVisible());
  EXPECT_FALSE(m.lblTitulo->isVisible());
  // Asserting the count first keeps the loop below from passing vacuously on an empty list.
  ASSERT_EQ(m.rotulosDetalhe().size(), 10);
  for (QLabel* l : m.rotulosDetalhe()) EXPECT_FALSE(l->isVisible()) << l->text().toStdString();
  EXPECT_EQ(bipes, 1);  // the panel always sounds
  kavro::test::saveScreenshot(&m, "TF_Mensagem_painel");

  // F5 answers the panel as Ok: the dialog closes, accepted, with `BtnOk` recorded.
  tecla(&m, Qt::Key_F5);
  EXPECT_FALSE(m.isVisible());
  EXPECT_EQ(m.result(), QDialog::Accepted);
  EXPECT_EQ(m.botaoPressionado(), int(BtnOk));
}

// Each panel layout is shown through `widgets.message`, and its return value must be the button
// the operator chose.
TEST_F(Mensagens, PanelLayoutsAnswerThroughTheSeam) {
  MessageRequest linhas;
  linhas.style = MessageStyle::Painel;
  linhas.text = "Peso fora da faixa do produto";
  linhas.fontSize = 28;
  MessageRequest pesagem;
  pesagem.style = MessageStyle::Painel;
  pesagem.panelTitle = "Caixa pesada";
  pesagem.details = {{"Produto:", "Contrafilé"}, {"Número Caixa:", "004512"}, {"Peso Bruto:", "18,420"},
                     {"Tara:", "0,620"}, {"Peso Líquido:", "17,800"}};
  MessageRequest pergunta;
  pergunta.style = MessageStyle::Painel;
  pergunta.panelCaption = "Fechar o pallet?";
  pergunta.buttons = BtnYes | BtnNo;
  pergunta.defaultButton = BtnYes;

  struct Caso {
    const char* nome;
    MessageRequest request;
    std::function<void(TF_Mensagem*)> acao;
    int resposta;
  };
  const Caso casos[] = {
      {"line layout, F5", linhas,
       [](TF_Mensagem* d) {
         EXPECT_FALSE(d->Panel1->isVisible());
         EXPECT_TRUE(d->pnlMsgLinhas->isVisible());
         EXPECT_EQ(d->lblPnlMsg->text(), "Peso fora da faixa do produto");
         EXPECT_EQ(d->lblPnlMsg->font().pointSize(), 28);
         EXPECT_TRUE(d->lblPnlMsg->wordWrap());
         EXPECT_TRUE(d->btnOkLinhas->isVisible());
         kavro::test::saveScreenshot(d, "TF_Mensagem_linhas");
         tecla(d, Qt::Key_F5);
       },
       BtnOk},
      {"weighing details, F5", pesagem,
       [](TF_Mensagem* d) {
         EXPECT_TRUE(d->Panel1->isVisible());
         EXPECT_FALSE(d->pnlMsgLinhas->isVisible());
         EXPECT_TRUE(d->lblTitulo->isVisible());
         EXPECT_EQ(d->lblTitulo->text(), "Caixa pesada");
         EXPECT_TRUE(d->lblPesoLiquidoValor->isVisible());
         EXPECT_EQ(d->lblPesoLiquidoValor->text(), "17,800");
         EXPECT_EQ(d->lblNumeroCaixaValor->text(), "004512");
         EXPECT_TRUE(d->btnOk->isVisible());
         EXPECT_FALSE(d->btnSim->isVisible());
         kavro::test::saveScreenshot(d, "TF_Mensagem_pesagem");
         tecla(d, Qt::Key_F5);
       },
       BtnOk},
      {"question, Não", pergunta,
       [](TF_Mensagem* d) {
         EXPECT_TRUE(d->btnSim->isVisible());
         EXPECT_TRUE(d->btnNao->isVisible());
         EXPECT_FALSE(d->btnOk->isVisible());
         // The window must be active before `setFocus` can take effect, and the following asserts
         // confirm that it did.
         d->activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(d));
         d->btnNao->setFocus();
         ASSERT_EQ(QApplication::focusWidget(), d->btnNao);
         d->btnNao->click();
         EXPECT_EQ(d->result(), QDialog::Rejected);
         // Once Não closes the dialog, no widget keeps the focus.
         EXPECT_EQ(QApplication::focusWidget(), nullptr);
       },
       BtnNo},
      {"question, Sim", pergunta,
       [](TF_Mensagem* d) {
         d->btnSim->click();
         EXPECT_EQ(d->result(), QDialog::Accepted);
       },
       BtnYes},
  };
  for (const Caso& c : casos) {
    // Starting at -1 makes a message that never returns a button fail the comparison.
    int resposta = -1;
    noDialogo<TF_Mensagem>(c.acao, [&] { resposta = widgets.message(c.request); });
    EXPECT_EQ(resposta, c.resposta) << c.nome;
  }
}

// `localizaArquivoSom` matches names regardless of case, prefers the exact spelling when two files
// differ only in case, and skips directories. It returns an empty string when nothing matches.
TEST_F(Mensagens, SoundFilesAreFoundWhateverTheCaseOfTheirNames) {
  struct Caso {
    const char* nome;
    QStringList arquivos;
    QStringList pastas;
    QString procurado;
    QString esperado;  // empty: none
  };
  const Caso casos[] = {
      {"upper case", {"ERRO.WAV"}, {}, "Erro.wav", "ERRO.WAV"},
      {"mixed case", {"Ok.Wav"}, {}, "ok.wav", "Ok.Wav"},
      {"the exact name first", {"erro.wav", "Erro.wav"}, {}, "Erro.wav", "Erro.wav"},
      {"a folder is no sound", {}, {"erro.wav"}, "Erro.wav", ""},
      {"nothing there", {"outro.wav"}, {}, "Erro.wav", ""},
  };
  for (const Caso& c : casos) {
    // Each case gets a fresh directory, so files from one case never satisfy another.
    QTemporaryDir dir;
    for (const QString& a : c.arquivos) escreve(dir.filePath(a), wavSilencio(1));
    for (const QString& p : c.pastas) QDir(dir.path()).mkdir(p);
    const QString achado = localizaArquivoSom(dir.path(), c.procurado);
    // The lookup returns a path, so only the file name is compared; an empty result stays empty.
    EXPECT_EQ(achado.isEmpty() ? QString() : QFileInfo(achado).fileName(), c.esperado) << c.nome;
  }
}

// `TocaSomErro` must return while a 30-second sound is still playing. At that point one sound
// counts as playing and no beep has been made.
TEST_F(Mensagens, APlayingSoundNeverHoldsTheScreen) {
  // played even without an audio device (into nothing), so the player path
  // runs on any machine
  defineTocaSemDispositivo(true);
  escreve(pasta.filePath("erro.WAV"), wavSilencio(30));
  TocaSomErro();
  // back while the half-minute sound is still under way
  EXPECT_EQ(sonsTocando(), 1);
  EXPECT_EQ(bipes, 0);
  paraSons();
  EXPECT_EQ(sonsTocando(), 0);
}

// Each way a sound can fail (no file, bytes that are not audio, a FIFO) must end in exactly one
// beep with nothing left playing. `esperaAte` is needed because the outcome is awaited rather than
// immediate.
TEST_F(Mensagens, ASoundThatCannotPlayBeepsInstead) {
  struct Caso {
    const char* nome;
    std::function<void(const QString&)> prepara;
  };
  const Caso casos[] = {
      {"no file", [](const QString&) {}},
      {"not a sound", [](const QString& p) { escreve(p, QByteArray(4000, 'x')); }},
      // opening a FIFO waits for a writer: it must never be opened
      {"a FIFO", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); }},
  };
  defineTocaSemDispositivo(true);
  for (const Caso& c : casos) {
    QTemporaryDir dir;
    // Each case gets its own folder, so the file prepared by one case is not found by the next.
    definePastaSons(dir.path());
    c.prepara(dir.filePath("Erro.wav"));
    bipes = 0;
    SomErro();
    EXPECT_TRUE(esperaAte([&] { return bipes > 0 && sonsTocando() == 0; })) << c.nome;
    EXPECT_EQ(bipes, 1) << c.nome;
  }
}

// `KAVRO_CONFIG` names the settings file. One readable only by its owner supplies `work_dir`. One
// that group or others may read is refused, and the default `InstallationSettings` folder is used
// instead.
TEST_F(Mensagens, SoundFolderComesFromTheSettingsAndABadFileBreaksNothing) {
  // The previous value is saved so the environment can be restored at the end, including whether
  // the variable existed at all.
  const QByteArray antes = qgetenv("KAVRO_CONFIG");
  QTemporaryDir dir;
  const QString boa = dir.filePath("boa.ini");
  escreve(boa, QStringLiteral("[station]\nwork_dir=%1\n").arg(pasta.path()).toUtf8());
  QFile::setPermissions(boa, QFile::ReadOwner | QFile::WriteOwner);
  const QString aberta = dir.filePath("aberta.ini");  // others may read it: refused
  escreve(aberta, QStringLiteral("[station]\nwork_dir=%1\n").arg(pasta.path()).toUtf8());
  QFile::setPermissions(aberta, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup);
  struct Caso {
    QString arquivo;
    QString pasta;
  };
  const Caso casos[] = {{boa, pasta.path()}, {aberta, InstallationSettings{}.workDir}};
  // Clearing the folder first means that what `pastaSons` reports below can only come from loading
  // the module.
  definePastaSons(QString());
  for (const Caso& c : casos) {
    qputenv("KAVRO_CONFIG", c.arquivo.toUtf8());
    // the settings are read once, when the module loads; a bad file does not
    // stop the load
    TDataModule_Library* carregado = nullptr;
    ASSERT_NO_THROW(carregado = new TDataModule_Library) << c.arquivo.toStdString();
    // The global is set while the module lives and cleared before `delete`, so nothing reaches a
    // freed object.
    DataModule_Library = carregado;
    EXPECT_EQ(pastaSons(), c.pasta) << c.arquivo.toStdString();
    // a sound never reads the file again
    escreve(boa, QStringLiteral("[station]\nwork_dir=/mudou/depois\n").toUtf8());
    EXPECT_EQ(pastaSons(), c.pasta) << c.arquivo.toStdString();
    // The original content is restored so the next case loads the good folder again.
    escreve(boa, QStringLiteral("[station]\nwork_dir=%1\n").arg(pasta.path()).toUtf8());
    EXPECT_NO_THROW(TocaSomErro());
    DataModule_Library = nullptr;
    delete carregado;
  }
  // the bad file still lets the standard message be shown and answered
  setDialogService(&widgets);
  noDialogo<TF_MensagemPadrao>([](TF_MensagemPadrao* d) { d->btnOk->click(); },
                               [] { MostraMensagemPadrao("Sem etiqueta", 0, true); });
  // `isNull` tells an unset variable from one set to an empty value, so each is restored as it
  // was.
  if (antes.isNull()) qunsetenv("KAVRO_CONFIG");
  else qputenv("KAVRO_CONFIG", antes);
}
