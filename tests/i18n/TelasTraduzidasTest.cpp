// Every screen of the station in Spanish and in English: each one is built
// in Portuguese and again in the language, its widgets walked in the same
// order, and a caption that reads the same in both is a text left
// untranslated, unless it says the same in every language (numbers, key
// names, units, codes) or the word is the same in that language (a short
// list per language). The list and the session leave screenshots in both
// languages under $KAVRO_BUILD_DIR/capturas/.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "database/Errors.h"
#include "database/Localization.h"
#include "database/U_Datamodule_Library.h"
#include "desossa/PesagemDesossaDetalhe.h"
#include "desossa/PesagemDesossaDetalheEstorno.h"
#include "desossa/PesagemDesossaLista.h"
#include "desossa/ResumoLeituraEtiquetas.h"
#include "desossa/SessaoPesagemFixture.h"
#include "desossa/retorno/PesagemDesossaRetorno.h"
#include "desossa/ui/U_MensagensPesagemDesossa.h"
#include "desossa/ui/U_PesagemDesossa.h"
#include "desossa/ui/U_PesagemDesossaDetalhe.h"
#include "desossa/ui/U_PesagemDesossaDetalheEstorno.h"
#include "desossa/ui/U_PesagemDesossaImpressao.h"
#include "desossa/ui/U_PesagemDesossaLeituraEtiqueta.h"
#include "desossa/ui/U_PesagemDesossaRetorno.h"
#include "forms/Dialogs.h"
#include "forms/ui/C_PesquisaGlobal5.h"
#include "forms/ui/C_Print_Form5.h"
#include "forms/ui/U_Erro.h"
#include "forms/ui/U_LoginLiberacaoPesagemDessosa.h"
#include "forms/ui/U_Mensagem.h"
#include "forms/ui/U_MensagemPadrao.h"
#include "forms/ui/U_VerificaSenha.h"
#include "labels/ImpressaoEtiquetaInternaGRF.h"
#include "labels/PortaImpressao.h"
#include "labels/ui/U_Impressao2Via.h"
#include "labels/ui/U_ImpressaoEtiquetaInternaGRF.h"
#include "labels/ui/U_PesagemQuarteioImpressora.h"
#include "support/TestDatabase.h"

using namespace kavro;
using namespace kavro::ui;
using kavro::test::TestDatabase;

namespace {

// Demo plant: line 8 ("MIÚDOS BOVINOS 1") has table 801 started today,
// order 8011 with weighings.
constexpr int kLinhaMiudos = 8;
constexpr int kOrdemFigado = 8011;

// One text read off a screen. onde names the widget by class, object name and a kind suffix such
// as " title" or " column"; texto is what is displayed.
struct Texto {
  QString onde, texto;
  // Only labels fill this, since kDados is matched only against label names.
  QString dado;  // the widget's object name
};

// The result looks like "QLabel#lblNomeTerminal", or just the class name when the object has no
// name. It appears only in failure messages.
QString nomeDe(const QObject* o) {
  return QString::fromLatin1(o->metaObject()->className()) +
         (o->objectName().isEmpty() ? QString() : u'#' + o->objectName());
}

// A tree widget's titles come from its header item, and any other view's from its model's
// horizontal header. A view without a model adds nothing. Each column adds one entry even when its
// title is empty, so the entry count follows the column count.
void cabecalhos(QList<Texto>& out, const QString& onde, const QAbstractItemView* v) {
  if (auto* t = qobject_cast<const QTreeWidget*>(v)) {
    for (int c = 0; c < t->columnCount(); ++c) out.push_back({onde + QStringLiteral(" column"), t->headerItem()->text(c)});
    return;
  }
  if (!v->model()) return;
  for (int c = 0; c < v->model()->columnCount(); ++c)
    out.push_back({onde + QStringLiteral(" column"), v->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()});
}

// What a person reads on a screen, visible now or shown later, in the
// order the widgets were made.
QList<Texto> textos(QWidget* raiz) {
  // The root goes first so its window title is compared too. The test pairs Portuguese and
  // translated entries by index, so both builds must yield the same list in the same order.
  QList<QWidget*> ws{raiz};
  ws += raiz->findChildren<QWidget*>();
  QList<Texto> out;
  for (QWidget* w : ws) {
    const QString onde = nomeDe(w);
    // Only top-level windows contribute a title; a child's windowTitle is not read.
    if (w->isWindow()) out.push_back({onde + QStringLiteral(" title"), w->windowTitle()});
    // The first matching cast supplies the widget's one main text. Line edits and plain text edits
    // contribute their placeholder even when it is empty, which keeps entry counts equal between
    // builds.
    if (auto* l = qobject_cast<QLabel*>(w)) out.push_back({onde, l->text(), l->objectName()});
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) out.push_back({onde, b->text()});
    else if (auto* g = qobject_cast<QGroupBox*>(w)) out.push_back({onde, g->title()});
    else if (auto* e = qobject_cast<QLineEdit*>(w)) out.push_back({onde + QStringLiteral(" placeholder"), e->placeholderText()});
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) out.push_back({onde + QStringLiteral(" placeholder"), p->placeholderText()});
    else if (auto* t = qobject_cast<QTabWidget*>(w)) {
      // Each tab's caption becomes its own entry, in tab order.
      for (int i = 0; i < t->count(); ++i) out.push_back({onde + QStringLiteral(" tab"), t->tabText(i)});
    } else if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
      cabecalhos(out, onde, v);
    }
    // Actions are read for every widget, whatever its class, after its main text.
    for (QAction* a : w->actions()) out.push_back({onde + QStringLiteral(" action"), a->text()});
  }
  return out;
}

// The same in every language: numbers, key names, units, codes, marks.
bool neutro(const QString& texto) {
  // The mnemonic marker is dropped first. For example, "&12" becomes "12", which has no letters
  // and so counts as neutral.
  QString t = texto;
  t.remove(u'&');
  // The pattern removes key modifiers, function keys, any <...> chunk, and the unit and code
  // words. For example, "Alt+F10" loses "Alt+" and then "F10" and ends up empty, and "<F5> - &OK"
  // ends up as " - OK", which still has letters.
  static const QRegularExpression marcas(QStringLiteral(R"(\b(?:Alt|Ctrl|Shift)\+|\bF\d{1,2}\b|<[^>]*>|\bKG\b|\bkg\b|\bGRF\b|\bID\b)"));
  t.remove(marcas);
  // \p{L} matches any Unicode letter, so accented letters count. An empty text matches, so empty
  // captions are always neutral.
  static const QRegularExpression semLetras(QStringLiteral(R"(^[^\p{L}]*$)"));
  return semLetras.match(t).hasMatch();
}

// Words a language writes as Portuguese does.
const QSet<QString> kIguais[] = {
    {},
    {QStringLiteral("Terminal"), QStringLiteral("Manual"), QStringLiteral("Lote"), QStringLiteral("Tara"),
     QStringLiteral("Etiqueta"), QStringLiteral("Motivo"), QStringLiteral("Operador"), QStringLiteral("Peso"),
     QStringLiteral("Entrada"), QStringLiteral("Varas"), QStringLiteral("Vara"), QStringLiteral("Recipiente"),
     QStringLiteral("Subtotal"), QStringLiteral("Documento"), QStringLiteral("Empresa"), QStringLiteral("Parado desde"),
     QStringLiteral("Programada"), QStringLiteral("Realizada"), QStringLiteral("Finalizar"), QStringLiteral("I&niciar"),
     QStringLiteral("&Parar"), QStringLiteral("F12 - Manual "), QStringLiteral("O.P."), QStringLiteral("O. P."),
     QStringLiteral("BRUTO"), QStringLiteral("TARA"), QStringLiteral("&Continuar"), QStringLiteral("Cancela&r"),
     QStringLiteral("&Cancelar"), QStringLiteral("&Cancela"), QStringLiteral("&Imprime"), QStringLiteral("&Enviar"),
     QStringLiteral("E&xportar"), QStringLiteral("&Visualiza"), QStringLiteral("Anterior"), QStringLiteral("Última"),
     QStringLiteral("Imprimir"), QStringLiteral("Motivos"), QStringLiteral("Restantes"), QStringLiteral("Restante"),
     QStringLiteral("Registrado"), QStringLiteral("Código"), QStringLiteral("Par"), QStringLiteral("Marca"),
     QStringLiteral("Bits de parada"), QStringLiteral("Ope&rador"), QStringLiteral("Mi&núsculas"),
     QStringLiteral("Tara:"), QStringLiteral("Tara <F8>:"), QStringLiteral("Produto"), QStringLiteral("Alt+F12-Parar"),
     QStringLiteral("F5 - &Confirma"), QStringLiteral("<F5> - &Confirma"), QStringLiteral("<F4> &Cancelar"),
     QStringLiteral("<F3> Etiqueta"), QStringLiteral("<F6>Etiqueta:"), QStringLiteral("F7-Pe&so"),
     QStringLiteral("F4-&Tipif."), QStringLiteral("Alt+F10-Et&iq."), QStringLiteral("Página %1 de %2"),
     QStringLiteral("&Analítico"), QStringLiteral("Página anterior"), QStringLiteral("Última página"),
     QStringLiteral("Peso (kg)"), QStringLiteral("Terminal:"),
     QStringLiteral("Número"), QStringLiteral("F9-&Tara"), QStringLiteral("F11-&Lote"), QStringLiteral("Lote:"),
     QStringLiteral("Etiqueta:"), QStringLiteral("<F8> Configurar"), QStringLiteral("Zoom"), QStringLiteral("<F5> &OK"),
     QStringLiteral("&Gráfico"), QStringLiteral("F1-&Abrir"), QStringLiteral("Forma de Entrada")},
    {QStringLiteral("Terminal"), QStringLiteral("Manual"), QStringLiteral("Subtotal"), QStringLiteral("F12 - Manual "),
     QStringLiteral("&OK"), QStringLiteral("Status"), QStringLiteral("Kg: %1"), QStringLiteral("Login"),
     QStringLiteral("Terminal:"), QStringLiteral("F6-&Qual."), QStringLiteral("Zoom"), QStringLiteral("<F5> &OK"),
     QStringLiteral("<F4> &Cancel")},
};

// Widgets that show the plant's data (a station's, a product's, a lot's
// name), the same in every language.
const QSet<QString> kDados{QStringLiteral("txtTerminal"), QStringLiteral("Label13"), QStringLiteral("Label16"),
                           QStringLiteral("lblNomeTerminal")};

// abre builds the screen afresh on each call. Its shared_ptr deleter also releases whatever the
// screen depends on. captura marks screens whose translated builds are saved as images.
struct Tela {
  const char* nome;
  std::function<std::shared_ptr<QWidget>()> abre;
  bool captura = false;
};

class TelasTraduzidas : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetUp runs before any screen is built, so the station row and its parameters are in place
    // when the screens read them.
    KAVRO_REQUIRE_DB();
    su = tdb.superuser();
    // The uppercased station name is the key both the demo procedure and the parameter update use.
    const QString estacao = NomeEstacao().toUpper();
    su->exec("CALL kavro_pcp.demo_registra_estacao(:e)", {{"e", estacao}});
    // This update runs as superuser and touches only this station's row, which the procedure call
    // above registers first.
    su->exec("UPDATE kavro_pcp.parametro_balanca SET tipo_leitor = 'S', porta_leitor = 'COM8' WHERE estacao = :e",
             {{"e", estacao}});
    // The screens run on the operator's connection, because db attaches that connection's handle.
    // The superuser connection only prepares data.
    host = tdb.user("operador");
    db.attachHandle(host->handle());
    // Dialogs any screen raises while it is built are recorded instead of blocking the offscreen
    // run.
    setDialogService(&scripted);
  }
  void TearDown() override {
    // Removing the Qt translator and returning to language 1 lets the next test start from plain
    // Portuguese, with no seam pointing at this fixture's scripted member.
    removeTraducaoQt();
    setIdiomaAtivo(1);
    setDialogService(nullptr);
  }

  // Each change goes through a new dispatcher, and pending events are processed before the caller
  // reads any caption.
  void idioma(int i) {
    LangDispatcher d;
    d.setActiveLanguage(i);
    QApplication::processEvents();  // Qt posts the change of language to the windows
  }

  // The list on the demo's offal line with its order chosen, and the
  // session on that order.
  std::shared_ptr<PesagemDesossaLista> listaNaOrdem() {
    auto lista = std::make_shared<PesagemDesossaLista>(db);
    try {
      // An Abort from FormShow is swallowed. The locates below then check that the list still
      // reached the line and the order.
      lista->FormShow();
    } catch (const Abort&) {
    }
    EXPECT_TRUE(lista->Q_Linha.locate("ID_LINHA_PRODUCAO", kLinhaMiudos));
    // The line is chosen at the record locate left current, before the order is searched.
    lista->escolheLinha(lista->Q_Linha.recNo());
    EXPECT_TRUE(lista->Q_PesagemDesossa.locate("ID_ORDEM_PRODUCAO", kOrdemFigado));
    return lista;
  }

  // Each screen's function runs once per language, so every object a screen needs is created
  // inside it and is never shared between builds.
  std::vector<Tela> telas() {
    std::vector<Tela> t;
    t.push_back({"lista", [this] {
                   auto form = std::make_shared<TF_PesagemDesossa>();
                   // F_PesagemDesossa is pointed at this form, so code that reaches the list
                   // through that variable finds the one under test.
                   F_PesagemDesossa = form.get();
                   form->show();
                   QApplication::processEvents();
                   return std::static_pointer_cast<QWidget>(form);
                 },
                 true});
    t.push_back({"sessao", [this] {
                   auto lista = listaNaOrdem();
                   auto sessao = std::make_shared<PesagemDesossaDetalhe>(db, *lista);
                   // The window gets a raw pointer to the session. The deleter therefore deletes
                   // the window first and only then drops the session and the list it captured,
                   // keeping both alive for the window's whole life.
                   auto* janela = new TF_PesagemDesossaDetalhe(sessao.get());
                   janela->show();
                   QApplication::processEvents();
                   return std::shared_ptr<QWidget>(janela, [lista, sessao](QWidget* w) mutable {
                     delete w;
                     sessao.reset();
                     lista.reset();
                   });
                 },
                 true});
    t.push_back({"estorno_etiquetas", [this] {
                   auto lista = listaNaOrdem();
                   auto sessao = std::make_shared<PesagemDesossaDetalhe>(db, *lista);
                   auto portas = std::make_shared<kavro::test::PortasGravadas>();
                   // The reversal object uses the recorded ports, and portas is captured by the
                   // deleter so those ports last as long as the window.
                   std::shared_ptr<PesagemDesossaDetalheEstorno> estorno = sessao->criaEstornoEtiquetas(portas.get());
                   auto* janela = new TF_PesagemDesossaDetalheEstorno(estorno.get());
                   return std::shared_ptr<QWidget>(janela, [lista, sessao, portas, estorno](QWidget* w) mutable {
                     delete w;
                     estorno.reset();
                     sessao.reset();
                     lista.reset();
                   });
                 }});
    for (bool estornoRetorno : {false, true})
      t.push_back({estornoRetorno ? "estorno_retorno" : "retorno", [this, estornoRetorno] {
                     auto lista = listaNaOrdem();
                     auto retorno = std::make_shared<PesagemDesossaRetorno>(db, *lista, EntradaRetorno{});
                     // The cast gives both branches of the conditional the common type QWidget*.
                     // The flag picks the window class over the same retorno.
                     QWidget* janela = estornoRetorno ? static_cast<QWidget*>(new TF_PesagemDesossaRetornoEstorno(*retorno))
                                                      : new TF_PesagemDesossaRetorno(*retorno);
                     return std::shared_ptr<QWidget>(janela, [lista, retorno](QWidget* w) mutable {
                       delete w;
                       retorno.reset();
                       lista.reset();
                     });
                   }});
    t.push_back({"etiquetas_lidas", [] {
                   auto resumo = std::make_shared<ResumoLeituraEtiquetas>();
                   // The window receives a raw pointer to resumo, which the deleter's capture
                   // keeps alive until the window is deleted.
                   return std::shared_ptr<QWidget>(new TF_PesagemDesossaLeituraEtiqueta(resumo.get()),
                                                   [resumo](QWidget* w) { delete w; });
                 }});
    t.push_back({"liberacao_peso", [] {
                   // The flag lives on the heap and is captured by the deleter, so it outlives the
                   // window it is passed to.
                   auto cancelou = std::make_shared<bool>(false);
                   return std::shared_ptr<QWidget>(new TF_MensagensPesagemDesossa(*cancelou, [] {}),
                                                   [cancelou](QWidget* w) { delete w; });
                 }});
    t.push_back({"relatorio", [] { return std::make_shared<TF_PesagemDesossaImpressao>(nullptr, ParametrosRelatorio{}); }});
    t.push_back({"visualizacao", [] { return std::make_shared<TF_Preview>(); }});
    t.push_back({"segunda_via", [this] { return std::make_shared<TF_Impressao2Via>(db); }});
    // The deleter holds the temporary folder, so the folder the INI path points into exists until
    // the window is deleted.
    t.push_back({"pacotes_grf", [this] {
                   auto dir = std::make_shared<QTemporaryDir>();
                   return std::shared_ptr<QWidget>(
                       new TF_ImpressaoEtiquetaInternaGRF(db, etiquetas::arquivoPortIni(dir->path())),
                       [dir](QWidget* w) { delete w; });
                 }});
    t.push_back({"arquivos_grf", [this] {
                   // The send data is moved into the window, which then owns it.
                   etiquetas::EnvioArquivosGrf envio(db, QStringLiteral("LPT1"));
                   return std::make_shared<TF_ImpressaoEtiquetaInternaGRF_Enviar>(std::move(envio));
                 }});
    t.push_back({"mensagem_etiquetas", [] { return std::make_shared<TF_ImpressaoEtiquetasMensagem>(); }});
    t.push_back({"impressora_quarteio", [] {
                   auto dir = std::make_shared<QTemporaryDir>();
                   return std::shared_ptr<QWidget>(
                       new TF_PesagemQuarteioImpressora(dir->filePath("Port.ini"), [] { return QStringList{"Zebra"}; }),
                       [dir](QWidget* w) { delete w; });
                 }});
    t.push_back({"porta_impressao", [] {
                   auto dir = std::make_shared<QTemporaryDir>();
                   return std::shared_ptr<QWidget>(new TF_PortaImpressao(dir->filePath("Port.ini")),
                                                   [dir](QWidget* w) { delete w; });
                 }});
    t.push_back({"login_liberacao", [this] { return std::make_shared<TF_LoginLiberacaoPesagemDesossa>(db); }});
    t.push_back({"verifica_senha", [this] { return std::make_shared<TF_VerificaSenha>(db); }});
    t.push_back({"mensagem_painel", [] { return std::make_shared<TF_Mensagem>(); }});
    t.push_back({"mensagem_padrao", [] { return std::make_shared<TF_MensagemPadrao>(); }});
    t.push_back({"erro", [] { return std::make_shared<TF_Erro>(); }});
    t.push_back({"inconsistencias", [] { return std::make_shared<TF_ProcessarContabilizacaoInconsistencia>(); }});
    t.push_back({"pesquisa", [] { return std::make_shared<TF_PesquisaGlobal5>(); }});
    return t;
  }

  // Members are destroyed in reverse order, so db goes before host, whose handle it uses, and the
  // connections go before tdb.
  TestDatabase tdb;
  std::unique_ptr<db::Connection> su, host;
  TDatabase db{"Data_Base"};
  ScriptedDialogs scripted;
};

// Images go to $KAVRO_BUILD_DIR/capturas, or to the system temp folder when that variable is
// empty. grab renders the widget offscreen, and a failed save becomes a failure naming the file.
void captura(QWidget* w, const QString& nome) {
  QString dir = qEnvironmentVariable("KAVRO_BUILD_DIR");
  if (dir.isEmpty()) dir = QDir::tempPath();
  dir += QStringLiteral("/capturas");
  QDir().mkpath(dir);
  EXPECT_TRUE(w->grab().save(dir + u'/' + nome + QStringLiteral(".png"))) << nome.toStdString();
}

}  // namespace

// Each screen is built in Portuguese and its texts collected, then built again in Spanish and in
// English. The translated entries are compared with the Portuguese ones index by index.
TEST_F(TelasTraduzidas, EveryScreenReadsInSpanishAndInEnglish) {
  for (const Tela& tela : telas()) {
    SCOPED_TRACE(tela.nome);
    idioma(1);
    QList<Texto> portugues;
    {
      // The Portuguese screen is destroyed at the end of this block, so it never exists alongside
      // the translated build.
      std::shared_ptr<QWidget> w = tela.abre();
      ASSERT_TRUE(w);
      portugues = textos(w.get());
    }
    for (int i : {2, 3}) {
      const char* sufixo = i == 2 ? "es" : "en";
      SCOPED_TRACE(sufixo);
      // The language is set before the build, so the screen is built in it rather than
      // retranslated afterwards.
      idioma(i);
      std::shared_ptr<QWidget> w = tela.abre();
      const QList<Texto> traduzido = textos(w.get());
      // The capture comes before the size check, so an image exists even when the two builds
      // differ.
      if (tela.captura) captura(w.get(), QStringLiteral("%1_%2").arg(QLatin1String(tela.nome), QLatin1String(sufixo)));
      // Pairing by index below only means something if both lists have the same length.
      ASSERT_EQ(traduzido.size(), portugues.size()) << "the screen is not built the same in both languages";
      QStringList faltam;
      for (qsizetype k = 0; k < portugues.size(); ++k) {
        const QString& pt = portugues[k].texto;
        // An entry is reported only when it reads the same as Portuguese and no exception applies:
        // neutral text (empty included), a word in kIguais[i - 1] (index 1 Spanish, 2 English), or
        // a label named in kDados. For example, "<F5> &OK" is not neutral, but it is in the
        // Spanish list, so it is skipped.
        if (traduzido[k].texto != pt || neutro(pt) || kIguais[i - 1].contains(pt) || kDados.contains(portugues[k].dado))
          continue;
        const QString f = QStringLiteral("%1 \"%2\"").arg(portugues[k].onde, pt);
        // The same widget name and text are reported only once, even when several widgets produce
        // them.
        if (!faltam.contains(f)) faltam << f;
      }
      // One failure lists every untranslated text for this screen and language together.
      EXPECT_TRUE(faltam.isEmpty()) << "untranslated:\n" << faltam.join(u'\n').toStdString();
    }
  }
}

// The error dialog and the search are made when the library loads, before
// the host's language is known: their captions follow the language set.
TEST_F(TelasTraduzidas, TheDialogsMadeAtLoadFollowTheLanguageSetLater) {
  // Both dialogs are built while the language is Portuguese, and the assertions confirm that
  // starting state.
  idioma(1);
  TF_Erro erro;
  TF_PesquisaGlobal5 pesquisa;
  ASSERT_EQ(erro.windowTitle(), "Mensagem");
  ASSERT_EQ(pesquisa.RadioIdentico->text(), "&Idêntico");
  // The operator count is kept to check that retranslation renames the items instead of adding a
  // second set.
  const int operadores = pesquisa.ComboBox2->count();
  // Choosing index 2 lets the check show that the selection survives each language change and that
  // its text follows the language.
  pesquisa.ComboBox2->setCurrentIndex(2);
  // Nothing is rebuilt from here on, so the captions must change in place on the same objects.
  idioma(3);
  EXPECT_EQ(erro.windowTitle(), "Message");
  EXPECT_EQ(pesquisa.RadioIdentico->text(), "&Exact");
  EXPECT_EQ(pesquisa.ComboBox2->currentText(), "Contains");
  EXPECT_EQ(pesquisa.ComboBox2->count(), operadores);
  idioma(2);
  EXPECT_EQ(erro.windowTitle(), "Mensaje");
  EXPECT_EQ(pesquisa.ComboBox2->currentText(), "Contiene");
  idioma(1);
  EXPECT_EQ(erro.windowTitle(), "Mensagem");
  EXPECT_EQ(pesquisa.ComboBox2->currentText(), "Contendo");
}

// The orders' and tables' situations come from the server in Portuguese,
// which the list compares; the grid shows them in the station's language.
TEST_F(TelasTraduzidas, TheListShowsTheOrdersSituationsInTheLanguage) {
  // Spanish is not checked; only Portuguese and English forms are compared.
  const QSet<QString> portugues{"Programada", "Iniciada", "Finalizada", "Ativa", "Desativada"};
  const QSet<QString> ingles{"Scheduled", "Started", "Finished", "Active", "Inactive"};
  // Every item's text is collected, children included through the iterator, for every column of
  // every tree widget on the screen.
  auto celulas = [](QWidget* w) {
    QSet<QString> t;
    for (QTreeWidget* g : w->findChildren<QTreeWidget*>())
      for (QTreeWidgetItemIterator it(g); *it; ++it)
        for (int c = 0; c < g->columnCount(); ++c) t << (*it)->text(c);
    return t;
  };
  for (int i : {1, 3}) {
    SCOPED_TRACE(i);
    idioma(i);
    // The first screen in telas() is the list.
    std::shared_ptr<QWidget> w = telas().front().abre();
    const QSet<QString> t = celulas(w.get());
    // In Portuguese some Portuguese situation must show and no English one, and in English the
    // reverse.
    EXPECT_EQ(t.intersects(portugues), i == 1);
    EXPECT_EQ(t.intersects(ingles), i == 3);
  }
}
