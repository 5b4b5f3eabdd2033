// The weighing session window on the demo plant: the list opened on a
// line with a started order, the session window over it, the operator's
// keys, clicks and typing sent into the real widgets, and what the
// widgets show afterwards. The session gets no ports (nothing to open on a
// test machine); dialogs are scripted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "database/Errors.h"
#include "database/U_Datamodule_Library.h"
#include "desossa/PesagemDesossaDetalhe.h"
#include "desossa/PesagemDesossaLista.h"
#include "desossa/ui/U_PesagemDesossaDetalhe.h"
#include "devices/portas/Portas.h"
#include "forms/Dialogs.h"
#include "forms/PesquisaGlobal.h"
#include "forms/ui/C_PesquisaGlobal5.h"
#include "forms/ui/NumEdit.h"
#include "support/NoDialogo.h"
#include "support/TestDatabase.h"

using namespace kavro;
using namespace kavro::ui;
using kavro::test::TestDatabase;

namespace {

// Demo plant: line 8 ("MIÚDOS BOVINOS 1", entry mode "B") has table 801
// started today; order 8011 (FÍGADO BOVINO, weighed in recipients) has
// three weighings, order 8012 (CORAÇÃO BOVINO) none.
constexpr int kLinhaMiudos = 8;
constexpr int kOrdemFigado = 8011;
constexpr int kOrdemCoracao = 8012;

class JanelaSessao : public ::testing::Test {
 protected:
  void SetUp() override {
    KAVRO_REQUIRE_DB();
    su = tdb.superuser();
    // The demo station's scales for this machine; its reader is a serial
    // one, so the label panel shows the "F12 - Manual " box.
    const QString estacao = NomeEstacao().toUpper();
    su->exec("CALL kavro_pcp.demo_registra_estacao(:e)", {{"e", estacao}});
    su->exec("UPDATE kavro_pcp.parametro_balanca SET tipo_leitor = 'S', porta_leitor = 'COM8' WHERE estacao = :e",
             {{"e", estacao}});
    host = tdb.user("operador");
    db.attachHandle(host->handle());
    setDialogService(&scripted);
  }
  void TearDown() override {
    janela.reset();
    sessao.reset();
    lista.reset();
    setDialogService(nullptr);
  }

  TF_PesagemDesossaDetalhe& abre(int linha, int ordem) {
    lista = std::make_unique<PesagemDesossaLista>(db);
    try {
      lista->FormShow();
    } catch (const Abort&) {
    }
    EXPECT_TRUE(lista->Q_Linha.locate("ID_LINHA_PRODUCAO", linha)) << "line " << linha;
    lista->escolheLinha(lista->Q_Linha.recNo());
    EXPECT_TRUE(lista->Q_PesagemDesossa.locate("ID_ORDEM_PRODUCAO", ordem)) << "order " << ordem;
    EXPECT_EQ(lista->ordem("SITUACAO_TABELA_PCP").toString(), "Iniciada");
    sessao = std::make_unique<PesagemDesossaDetalhe>(db, *lista);
    janela = std::make_unique<TF_PesagemDesossaDetalhe>(sessao.get());
    janela->show();
    janela->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    QApplication::processEvents();
    return *janela;
  }

  template <class T>
  T* w(const char* nome) const {
    T* x = janela->widget<T>(QString::fromLatin1(nome));
    EXPECT_NE(x, nullptr) << nome;
    return x;
  }
  QString texto(const char* nome) const {
    if (auto* b = janela->widget<QAbstractButton>(QString::fromLatin1(nome))) return b->text();
    if (auto* l = janela->widget<QLabel>(QString::fromLatin1(nome))) return l->text();
    if (auto* e = janela->widget<QLineEdit>(QString::fromLatin1(nome))) return e->text();
    ADD_FAILURE() << "no text widget " << nome;
    return {};
  }
  bool mostrado(const char* nome) const { return w<QWidget>(nome)->isVisibleTo(janela.get()); }
  // A key as the operator presses it: into whatever has the focus.
  void tecla(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* alvo = QApplication::focusWidget() ? QApplication::focusWidget() : janela.get();
    QTest::keyClick(alvo, Qt::Key(key), mods);
    QApplication::processEvents();
  }
  void modo(int i) {
    auto* grupo = w<QGroupBox>("cxRadioGroup1");
    QList<QRadioButton*> radios = grupo->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 4);
    QTest::mouseClick(radios[i], Qt::LeftButton);
    QApplication::processEvents();
  }
  QString radioMarcado() const {
    for (QRadioButton* r : janela->widget(QStringLiteral("cxRadioGroup1"))->findChildren<QRadioButton*>())
      if (r->isChecked()) return r->text();
    return {};
  }

  // Every control of the session is on the screen the way the session has
  // it: shown or hidden, enabled, caption, check mark, value, selection.
  void confereTela() const {
    EXPECT_TRUE(janela->avulsos().isEmpty()) << "controls without a place: "
                                             << janela->avulsos().join(", ").toStdString();
    for (const auto& [nome, c] : sessao->controles()) {
      SCOPED_TRACE(nome.toStdString());
      QWidget* x = janela->widget(nome);
      ASSERT_NE(x, nullptr);
      EXPECT_EQ(!x->isHidden(), c.visivel);
      if (x != janela->grade()) EXPECT_EQ(x->isEnabled(), c.habilitado);
      if (auto* cb = qobject_cast<QCheckBox*>(x)) {
        EXPECT_EQ(cb->isChecked(), c.marcado);
        EXPECT_EQ(cb->text(), c.texto);
      } else if (auto* b = qobject_cast<QAbstractButton*>(x)) {
        if (!c.texto.isEmpty()) EXPECT_EQ(b->text(), c.texto);
      } else if (auto* n = qobject_cast<TNumEdit*>(x)) {
        EXPECT_NEAR(n->Value(), c.valor, 0.5 / std::pow(10, n->Decimals()));
      } else if (auto* e = qobject_cast<QLineEdit*>(x)) {
        EXPECT_EQ(e->text(), c.texto);
      } else if (auto* combo = qobject_cast<QComboBox*>(x)) {
        bool naLista = false;
        for (int i = 0; i < combo->count(); ++i)
          naLista = naLista || (!c.chave.isNull() && combo->itemData(i).toDouble() == c.chave.toDouble());
        if (naLista) EXPECT_EQ(combo->currentData().toDouble(), c.chave.toDouble());
        else EXPECT_EQ(combo->currentIndex(), -1);
      } else if (auto* l = qobject_cast<QLabel*>(x); l && nome != u"b_Liga") {
        EXPECT_EQ(l->text(), c.texto);
      }
    }
    EXPECT_EQ(radioMarcado(), QStringList({"Balança", "Manual", "Leitor", "Leitor e Balança"}).value(sessao->modo()));
  }

  TestDatabase tdb;
  std::unique_ptr<db::Connection> su, host;
  TDatabase db{"Data_Base"};
  ScriptedDialogs scripted;
  std::unique_ptr<PesagemDesossaLista> lista;
  std::unique_ptr<PesagemDesossaDetalhe> sessao;
  std::unique_ptr<TF_PesagemDesossaDetalhe> janela;
};

}  // namespace

// A product typed and left with Tab, then F1, F8 and F12 pressed into the
// focused widgets: the window shows each effect.
TEST_F(JanelaSessao, TypedProductAndFunctionKeysReachTheSession) {
  abre(kLinhaMiudos, kOrdemCoracao);
  EXPECT_EQ(janela->windowTitle(), "Detalhes Entrada Produção");
  confereTela();
  EXPECT_EQ(radioMarcado(), "Balança");
  EXPECT_EQ(texto("Edit1"), "1");  // no weighing of the order yet
  EXPECT_EQ(texto("SpeedButton10"), "F1-&Abrir");

  auto* produto = w<QLineEdit>("Edit3");
  produto->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  QTest::keyClick(produto, Qt::Key_A, Qt::ControlModifier);  // over what the set-up put there
  QTest::keyClicks(produto, "3002");
  QTest::keyClick(produto, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(sessao->c("Edit3").texto, "3002");
  EXPECT_EQ(texto("Label13"), "CORAÇÃO BOVINO");
  // a product with the entry's lot in mode "Balança" opens the weighing
  EXPECT_EQ(texto("SpeedButton10"), "F1-E&ncerrar");
  EXPECT_EQ(w<QWidget>("SpeedButton10")->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
  EXPECT_EQ(QApplication::focusWidget(), w<QWidget>("Edit2"));
  confereTela();

  tecla(Qt::Key_F1);
  EXPECT_EQ(texto("SpeedButton10"), "F1-&Abrir");
  EXPECT_EQ(w<QWidget>("SpeedButton10")->palette().color(QPalette::ButtonText), QColor(0, 128, 0));
  EXPECT_FALSE(sessao->Pesando());
  tecla(Qt::Key_F1);
  EXPECT_EQ(texto("SpeedButton10"), "F1-E&ncerrar");
  EXPECT_TRUE(sessao->Pesando());

  // F8 switches the hook rail; its tare box comes and goes with it
  const bool antes = w<QCheckBox>("cbGancheira")->isChecked();
  tecla(Qt::Key_F8);
  EXPECT_NE(w<QCheckBox>("cbGancheira")->isChecked(), antes);
  EXPECT_EQ(mostrado("edtTaraGancheira"), !antes);
  EXPECT_EQ(texto("SpeedButton10"), "F1-&Abrir");  // F8 closes the weighing first
  confereTela();

  // entering the product field closes the weighing as well
  tecla(Qt::Key_F1);
  ASSERT_EQ(texto("SpeedButton10"), "F1-E&ncerrar");
  QTest::mouseClick(w<QLineEdit>("Edit3"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), w<QWidget>("Edit3"));
  EXPECT_EQ(texto("SpeedButton10"), "F1-&Abrir");

  // F12 in "Leitor e Balança": typed labels on, then off again
  modo(3);
  ASSERT_EQ(sessao->modo(), 3);
  ASSERT_TRUE(mostrado("CheckBox2"));
  EXPECT_FALSE(w<QLineEdit>("Edit6")->isEnabled());
  tecla(Qt::Key_F12);
  EXPECT_TRUE(w<QCheckBox>("CheckBox2")->isChecked());
  EXPECT_TRUE(w<QLineEdit>("Edit6")->isEnabled());
  EXPECT_EQ(QApplication::focusWidget(), w<QWidget>("Edit6"));
  tecla(Qt::Key_F12);
  EXPECT_FALSE(w<QCheckBox>("CheckBox2")->isChecked());
  EXPECT_FALSE(w<QLineEdit>("Edit6")->isEnabled());
  confereTela();
}

// Each entry mode chosen on the radio group reaches the session, and the
// screen shows the parts that mode uses.
TEST_F(JanelaSessao, EachEntryModeShowsItsPartsOfTheScreen) {
  abre(kLinhaMiudos, kOrdemCoracao);
  struct Caso {
    int modo;
    const char* nome;
    bool balanca, displays, etiqueta, quantidade;
  };
  const Caso casos[] = {
      {1, "manual", false, false, false, true},
      {2, "leitor", false, false, true, false},
      {3, "leitor_e_balanca", true, true, true, false},
      {0, "balanca", true, true, false, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    modo(c.modo);
    EXPECT_EQ(sessao->modo(), c.modo);
    EXPECT_EQ(mostrado("cmbBalanca"), c.balanca);
    EXPECT_EQ(mostrado("Panel9"), c.displays);
    EXPECT_EQ(mostrado("Panel_Etiqueta"), c.etiqueta);
    EXPECT_EQ(mostrado("pnlQtdManual"), c.quantidade);
    confereTela();
    // the whole screen fits the line's monitor, title bar included
    EXPECT_LE(janela->minimumSizeHint().width(), 1366);
    EXPECT_LE(janela->minimumSizeHint().height(), 738);
    kavro::test::saveScreenshot(janela.get(), QStringLiteral("sessao_pesagem_modo_%1_%2").arg(c.modo).arg(c.nome));
  }
}

// The grid and the totals of an order with weighings; the product chosen
// in the search dialog (whose statement binds the order) brings the
// recipient the line used today.
TEST_F(JanelaSessao, SearchGridTotalsAndRecipientShowTheSessionsData) {
  su->exec("UPDATE kavro_pcp.parametros SET exige_produto_materia_prima_op = 1 WHERE codigo_empresa = 1");
  abre(kLinhaMiudos, kOrdemFigado);

  QTableView* grade = janela->grade();
  ASSERT_EQ(grade->model()->rowCount(), 3);
  EXPECT_EQ(janela->textoGrade(0, "NUMERO"), "0003");
  EXPECT_EQ(janela->textoGrade(0, "PESO"), "12.050");
  EXPECT_EQ(janela->textoGrade(2, "NUMERO"), "0001");
  EXPECT_EQ(janela->tituloGrade("ETIQUETA_RASTREABILIDADE"), "Etiqueta Rastreabilidade");
  EXPECT_EQ(janela->textoTotal("pnlTotalProduto", "qtdeRegistrada"), "0003");
  EXPECT_EQ(janela->textoTotal("pnlTotalProduto", "pesoRegistrado"), "36.25");
  EXPECT_EQ(janela->textoTotal("pnlTotalProduto", "unidade"), "KG");
  EXPECT_EQ(janela->textoTotal("pnlTotalOP", "titulo"), "O.P.");

  QString titulo;
  kavro::test::noDialogo<TF_PesquisaGlobal5>(
      [&](TF_PesquisaGlobal5* d) {
        titulo = d->windowTitle();
        ASSERT_TRUE(d->PanelPesquisa->isVisible());
        d->Word_Search->setText("gado");
        d->ComboBox1->setCurrentIndex(d->ComboBox1->findText("Descrição"));
        d->ComboBox2->setCurrentIndex(static_cast<int>(OperadorPesquisa::Contendo));
        d->Localizar();  // the only match is taken
      },
      [&] { QTest::mouseClick(w<QPushButton>("SpeedButton1"), Qt::LeftButton); });
  EXPECT_EQ(titulo, "Produtos");
  EXPECT_EQ(texto("Edit3"), "3001");
  EXPECT_EQ(texto("Label13"), "FÍGADO BOVINO");
  // today's last weighing of the product: a plastic box with three rods of 0.350
  ASSERT_TRUE(mostrado("pnlRecipienteIndustrial"));
  EXPECT_FALSE(mostrado("pnlTaraGancheira"));
  EXPECT_EQ(w<QComboBox>("cmbRecipienteIndustrial")->currentText(), "CAIXA PLÁSTICA 20 KG");
  EXPECT_EQ(w<TNumEdit>("edtVaras")->Value(), 3);
  EXPECT_EQ(texto("lblTaraTotalRecipiente"), "2.850 KG");
  EXPECT_EQ(texto("Label19"), "-2.850");
  confereTela();
  kavro::test::saveScreenshot(janela.get(), "sessao_pesagem_recipiente");
}

// The search statement's own bound values travel with every word search
// and ordering; the word's parameter name is the dialog's own.
TEST_F(JanelaSessao, SearchKeepsTheCallersBoundValues) {
  PesquisaGlobal p;
  p.abre("SELECT codigo_produto AS codigo, descricao FROM kavro_ven.produto WHERE sequencial_produto <= :ate", "codigo",
         {{"ate", 3}});
  EXPECT_EQ(p.resultado().rowCount(), 3);
  EXPECT_EQ(p.localiza(1, OperadorPesquisa::Contendo, CaixaPesquisa::Maiusculas, "pic"), 1);
  p.ordena("descricao");
  ASSERT_EQ(p.resultado().rowCount(), 1);
  EXPECT_EQ(p.resultado().value(0, "descricao").toString(), "PICANHA");
  EXPECT_EQ(p.localiza(1, OperadorPesquisa::Contendo, CaixaPesquisa::Maiusculas, "a"), 3);  // not the whole table
  EXPECT_THROW(p.abre("SELECT 1 WHERE 1 = :Palavra", QString(), {{"Palavra", 1}}), Error);
}

// "&Leitor": the reader port's settings change only when the operator
// accepts them.
TEST(ConfiguracaoPortaLeitor, AcceptedSettingsReachThePortCancelledOnesDoNot) {
  TComPort porta(QStringLiteral("ComPortLeitor"));
  porta.Port = QStringLiteral("COM8");
  auto escolhe = [](QDialog* d, int indice, const QString& texto) {
    QList<QComboBox*> caixas = d->findChildren<QComboBox*>();
    ASSERT_GT(caixas.size(), indice);
    if (caixas[indice]->isEditable()) caixas[indice]->setCurrentText(texto);
    else caixas[indice]->setCurrentIndex(caixas[indice]->findText(texto));
    ASSERT_EQ(caixas[indice]->currentText(), texto);
  };
  kavro::test::noDialogo<QDialog>(
      [&](QDialog* d) {
        escolhe(d, 0, "/dev/ttyS4");
        escolhe(d, 1, "19200");
        escolhe(d, 2, "7");
        escolhe(d, 3, "Par");
        escolhe(d, 4, "2");
        d->reject();
      },
      [&] { EXPECT_FALSE(configuraPortaSerial(porta)); });
  EXPECT_EQ(porta.Port, "COM8");
  EXPECT_EQ(porta.BaudRate, 9600);
  kavro::test::noDialogo<QDialog>(
      [&](QDialog* d) {
        escolhe(d, 0, "/dev/ttyS4");
        escolhe(d, 1, "19200");
        escolhe(d, 2, "7");
        escolhe(d, 3, "Par");
        escolhe(d, 4, "2");
        escolhe(d, 5, "Hardware (RTS/CTS)");
        d->accept();
      },
      [&] { EXPECT_TRUE(configuraPortaSerial(porta)); });
  EXPECT_EQ(porta.Port, "/dev/ttyS4");
  EXPECT_EQ(porta.BaudRate, 19200);
  EXPECT_EQ(porta.DataBits, QSerialPort::Data7);
  EXPECT_EQ(porta.Parity, QSerialPort::EvenParity);
  EXPECT_EQ(porta.StopBits, QSerialPort::TwoStop);
  EXPECT_EQ(porta.FlowControl, QSerialPort::HardwareControl);
}

// In "Leitor" the product typed shows its description at once, and leaving
// "Leitor" gives "&Pesagem Automática" back to the operator.
TEST_F(JanelaSessao, ReaderModeShowsTheTypedProductAndGivesAutomaticWeighingBack) {
  abre(kLinhaMiudos, kOrdemCoracao);
  ASSERT_TRUE(w<QCheckBox>("CheckBox1")->isEnabled());
  modo(2);
  ASSERT_EQ(sessao->modo(), 2);
  EXPECT_FALSE(w<QCheckBox>("CheckBox1")->isEnabled());
  auto* produto = w<QLineEdit>("Edit3");
  produto->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  QTest::keyClick(produto, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(produto, "3002");
  QTest::keyClick(produto, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(sessao->c("Edit3").texto, "3002");
  EXPECT_EQ(texto("Label13"), "CORAÇÃO BOVINO");
  // typed again and confirmed with Enter, as at the line
  produto->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  QTest::keyClick(produto, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(produto, "3001");
  QTest::keyClick(produto, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(texto("Label13"), "FÍGADO BOVINO");
  modo(0);
  ASSERT_EQ(sessao->modo(), 0);
  EXPECT_TRUE(w<QCheckBox>("CheckBox1")->isEnabled());
}

// An order with a slaughter date opens in "Leitor": a product typed there
// shows its description at once too.
TEST_F(JanelaSessao, ASessionThatStartsInReaderModeShowsTheTypedProduct) {
  su->exec("UPDATE kavro_pcp.ordem_producao SET data_abate = current_date - 1 WHERE id_ordem_producao = :o",
           {{"o", kOrdemCoracao}});
  abre(kLinhaMiudos, kOrdemCoracao);
  ASSERT_EQ(sessao->modo(), 2);
  auto* produto = w<QLineEdit>("Edit3");
  produto->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  QTest::keyClick(produto, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(produto, "3002");
  QTest::keyClick(produto, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(sessao->c("Label13").texto, "CORAÇÃO BOVINO") << scripted.texts().join(" | ").toStdString();
  EXPECT_EQ(texto("Label13"), "CORAÇÃO BOVINO");
}
