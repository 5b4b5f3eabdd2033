// The production entry list as an operator meets it on a display (offscreen):
// the mouse on the grid, the keyboard in the date box, real message boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

#include "database/U_Datamodule_Library.h"
#include "desossa/ui/U_PesagemDesossa.h"
#include "forms/Dialogs.h"
#include "forms/ui/WidgetDialogs.h"
#include "support/TestDatabase.h"

using namespace kavro;
using namespace kavro::ui;
using kavro::test::TestDatabase;

namespace {

// Processes events until `feito` holds or a generous bound passes.
bool espera(const std::function<bool()>& feito) {
  for (int i = 0; i < 100 && !feito(); ++i) QTest::qWait(20);
  return feito();
}

// The station's real dialogs, counting what they were asked to show.
class MensagensContadas : public WidgetDialogs {
 public:
  int message(const MessageRequest& request) override {
    textos << request.text;
    return WidgetDialogs::message(request);
  }
  QStringList textos;
};

// A line of its own with two started orders for today, the window open on it.
class JanelaEntradaProducao : public ::testing::Test {
 protected:
  void SetUp() override {
    KAVRO_REQUIRE_DB();
    su = tdb.superuser();
    su->exec("INSERT INTO kavro_pcp.procedencia (id_procedencia, descricao) VALUES (9001, 'FAZENDA TESTE')");
    su->exec("INSERT INTO kavro_ven.produto (sequencial_produto, codigo_produto, descricao) VALUES"
             " (9001, '89001', 'CONTRAFILE TESTE'), (9002, '89002', 'PICANHA TESTE')");
    linha(9001, 'D', "AAA LINHA TESTE D");
    ordem(9001, 9001, 9001, 9001, "primeira ordem");
    ordem(9002, 9002, 9001, 9002, "segunda ordem");
    host = tdb.user("operador");
    db.attachHandle(host->handle());
    setDialogService(&scripted);
  }
  void TearDown() override {
    F_PesagemDesossa = nullptr;
    setDialogService(nullptr);
  }
  void linha(int id, char tipo, const QString& descricao) {
    su->exec("INSERT INTO kavro_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo,"
             " exibir_qntd_prog_ent_prod) VALUES (:id, 1, :d, :t, 1)",
             {{"id", id}, {"d", descricao}, {"t", QString(QChar(tipo))}});
    su->exec("INSERT INTO kavro_pcp.usuario_linha_producao (id_linha_producao, usuario) VALUES (:id, 'operador')",
             {{"id", id}});
  }
  void ordem(int tabela, int ordemId, int linhaId, int produto, const QString& observacao) {
    const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
    su->exec("INSERT INTO kavro_pcp.tabela_pcp (id_tabela_pcp, id_linha_producao, descricao, data_programacao, prioridade)"
             " VALUES (:t, :l, :d, :dia, 1) ON CONFLICT DO NOTHING",
             {{"t", tabela}, {"l", linhaId}, {"d", QString("TABELA %1").arg(tabela)}, {"dia", hoje}});
    su->exec("INSERT INTO kavro_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, codigo_empresa, id_procedencia,"
             " sequencial_produto, data, quantidade, codigo_unidade_medida, observacao_ordem_producao)"
             " VALUES (:o, :t, 1, 9001, :p, :dia, 100, 'KG', :obs)",
             {{"o", ordemId}, {"t", tabela}, {"p", produto}, {"dia", hoje}, {"obs", observacao}});
    su->exec("CALL kavro_pcp.pkg_historico_horas_tabela_pcp__inicia(:t) ", {{"t", tabela}});
  }
  // Shows the window as the host does and picks the line in "Linha".
  void abre(TF_PesagemDesossa& form, int linhaId) {
    F_PesagemDesossa = &form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const db::Result& linhas = form.lista.Q_Linha.result();
    int indice = -1;
    for (int i = 0; i < linhas.rowCount(); ++i)
      if (linhas.value(i, "ID_LINHA_PRODUCAO").toInt() == linhaId) indice = i;
    ASSERT_GE(indice, 0) << "line " << linhaId << " not offered";
    form.cbLinha->setCurrentIndex(indice);
    emit form.cbLinha->activated(indice);
    QApplication::processEvents();
    ASSERT_EQ(form.Grid->topLevelItemCount(), 2);
  }
  QPoint centro(TF_PesagemDesossa& form, int row) {
    QTreeWidgetItem* item = form.itemDaLinha(row);
    return item ? form.Grid->visualItemRect(item).center() : QPoint();
  }

  TestDatabase tdb;
  std::unique_ptr<db::Connection> su, host;
  TDatabase db{"Data_Base"};
  ScriptedDialogs scripted;
};

}  // namespace

TEST_F(JanelaEntradaProducao, DoubleClickingAnOrderOpensItsSessionAndAClickOnlySelects) {
  TF_PesagemDesossa form;
  abre(form, 9001);
  QVariant sessaoDe;
  int sessoes = 0;
  form.lista.mostraSessao = [&] {
    ++sessoes;
    sessaoDe = form.lista.ordem("ID_ORDEM_PRODUCAO");
  };
  ASSERT_EQ(form.lista.Q_PesagemDesossa.recNo(), 0);

  // a double-click on the order that is not the current one, as the window
  // system delivers it: press, release, double-click, release
  QWidget* vp = form.Grid->viewport();
  const QPoint segunda = centro(form, 1);
  QTest::mousePress(vp, Qt::LeftButton, {}, segunda);
  QTest::mouseRelease(vp, Qt::LeftButton, {}, segunda);
  QTest::mouseDClick(vp, Qt::LeftButton, {}, segunda);
  QTest::mouseRelease(vp, Qt::LeftButton, {}, segunda);
  ASSERT_TRUE(espera([&] { return sessoes >= 1; })) << "the double-click opened no session";
  EXPECT_EQ(sessaoDe.toInt(), 9002);
  QApplication::processEvents();
  EXPECT_EQ(sessoes, 1);
  ASSERT_EQ(form.Grid->topLevelItemCount(), 2);  // searched again after the session

  // a single click selects the order in the rows already shown
  const int marca = Qt::UserRole + 77;
  for (int row : {0, 1}) form.itemDaLinha(row)->setData(0, marca, row + 100);
  QTest::mouseClick(vp, Qt::LeftButton, {}, centro(form, 0));
  QApplication::processEvents();
  QTreeWidgetItem* primeira = form.itemDaLinha(0);
  ASSERT_NE(primeira, nullptr);
  EXPECT_EQ(primeira->data(0, marca).toInt(), 100) << "the grid was rebuilt under the click";
  EXPECT_EQ(form.Grid->currentItem(), primeira);
  EXPECT_EQ(form.lista.Q_PesagemDesossa.recNo(), 0);
  EXPECT_EQ(form.Observacao->toPlainText(), "primeira ordem");
  EXPECT_EQ(sessoes, 1);
  kavro::test::saveScreenshot(&form, "entrada_producao_clique");

  // and a double-click on the current order opens it too
  const QPoint primeiraPos = centro(form, 0);
  QTest::mousePress(vp, Qt::LeftButton, {}, primeiraPos);
  QTest::mouseRelease(vp, Qt::LeftButton, {}, primeiraPos);
  QTest::mouseDClick(vp, Qt::LeftButton, {}, primeiraPos);
  QTest::mouseRelease(vp, Qt::LeftButton, {}, primeiraPos);
  ASSERT_TRUE(espera([&] { return sessoes >= 2; })) << "the double-click opened no session";
  EXPECT_EQ(sessaoDe.toInt(), 9001);
}

// A date after the server's is refused with one message, whichever way the
// operator puts it in the box, and leaving the box afterwards adds none. The
// box shows the date of the list again, which is the date the session reads.
TEST_F(JanelaEntradaProducao, AFutureDateIsRefusedOnce) {
  MensagensContadas mensagens;
  setDialogService(&mensagens);
  QTimer fecha;
  int caixas = 0;
  QObject::connect(&fecha, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
      ++caixas;
      kavro::test::saveScreenshot(box, "entrada_producao_data_futura");
      box->done(QMessageBox::Ok);
    }
  });
  fecha.start(20);

  struct Caso {
    const char* nome;
    std::function<void(QDateEdit*)> digita;
  };
  const QString anoQueVem = QString::number(QDate::currentDate().year() + 1);
  const Caso casos[] = {
      {"the year stepped up with the arrow key",
       [](QDateEdit* e) {
         e->setCurrentSection(QDateTimeEdit::YearSection);
         QTest::keyClick(e, Qt::Key_Up);
       }},
      {"the year typed and Enter",
       [&](QDateEdit* e) {
         e->setSelectedSection(QDateTimeEdit::YearSection);
         QTest::keyClicks(e, anoQueVem);
         QTest::keyClick(e, Qt::Key_Return);
       }},
  };
  TF_PesagemDesossa form;
  abre(form, 9001);
  QDateEdit* data = form.AdrockDateTimeEdit1;
  for (const Caso& c : casos) {
    mensagens.textos.clear();
    caixas = 0;
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form)) << c.nome;
    data->setFocus();
    ASSERT_TRUE(data->hasFocus()) << c.nome;
    c.digita(data);
    QTest::qWait(100);
    // the message gone, the window is active again (offscreen, nobody else
    // gives it back) with the focus in the date, and the operator leaves it
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form)) << c.nome;
    EXPECT_EQ(QApplication::focusWidget(), data) << c.nome;
    QTest::keyClick(data, Qt::Key_Tab);
    QTest::qWait(100);
    EXPECT_EQ(mensagens.textos, QStringList({"Data ordem não pode ser maior que a atual !"})) << c.nome;
    EXPECT_EQ(caixas, 1) << c.nome;
    EXPECT_EQ(data->date(), QDate::currentDate()) << c.nome;
    EXPECT_EQ(form.lista.data, QDate::currentDate()) << c.nome;
    EXPECT_EQ(form.Grid->topLevelItemCount(), 2) << c.nome;  // the list stays
  }
  fecha.stop();
  setDialogService(&scripted);
}

// "Situação" (the production table's situation) is a column of every line
// that is not industrial from the moment the window shows, whatever the
// plant's yield setting; the operator does not have to search first.
TEST_F(JanelaEntradaProducao, TheSituationColumnIsThereFromTheFirstShow) {
  linha(9003, 'I', "AAC INDUSTRIALIZADOS");
  for (int rendimento : {0, 1}) {
    su->exec("UPDATE kavro.config_kavro SET utiliza_rendimento = :r", {{"r", rendimento}});
    TF_PesagemDesossa form;
    F_PesagemDesossa = &form;
    form.show();
    QApplication::processEvents();
    ASSERT_EQ(form.lista.linha("TIPO_PROCESSO").toString(), "D");
    EXPECT_EQ(form.Grid->headerItem()->text(TF_PesagemDesossa::cSituacaoTabela), "Situação");
    EXPECT_FALSE(form.Grid->isColumnHidden(TF_PesagemDesossa::cSituacaoTabela)) << "yield " << rendimento;
    EXPECT_TRUE(form.Grid->isColumnHidden(TF_PesagemDesossa::cSituacaoOP)) << "yield " << rendimento;
    if (rendimento == 0) kavro::test::saveScreenshot(&form, "entrada_producao_inicio");

    form.B_Localiza->click();
    QApplication::processEvents();
    EXPECT_FALSE(form.Grid->isColumnHidden(TF_PesagemDesossa::cSituacaoTabela)) << "yield " << rendimento;

    // an industrial line shows the order's own situation instead
    const db::Result& linhas = form.lista.Q_Linha.result();
    for (int i = 0; i < linhas.rowCount(); ++i)
      if (linhas.value(i, "ID_LINHA_PRODUCAO").toInt() == 9003) emit form.cbLinha->activated(i);
    QApplication::processEvents();
    ASSERT_EQ(form.lista.linha("TIPO_PROCESSO").toString(), "I");
    EXPECT_TRUE(form.Grid->isColumnHidden(TF_PesagemDesossa::cSituacaoTabela)) << "yield " << rendimento;
    EXPECT_FALSE(form.Grid->isColumnHidden(TF_PesagemDesossa::cSituacaoOP)) << "yield " << rendimento;
    F_PesagemDesossa = nullptr;
  }
}
