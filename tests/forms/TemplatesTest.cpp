/*
 * Tests for the screen templates: the ORDER BY rewrite on a column-title click, what Enter and Esc
 * do on each form, the print form's guard against running a report twice, the preview's zoom and
 * paging, and the record-editing protocol against a real table. Each GUI test builds a form and
 * adds widgets to the layout returned by corpo(). It then shows and focuses the form and drives it
 * with QTest key clicks. The RecordEditing fixture creates and seeds a table as superuser and
 * attaches an "operador" connection to a TDatabase. It routes dialogs to ScriptedDialogs, which
 * answers from queued replies and records each question in shown().
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "database/U_Datamodule_Library.h"
#include "forms/CachedDataSet.h"
#include "forms/Dialogs.h"
#include "forms/FormTemplates.h"
#include "forms/ui/C_DetailGrid5.h"
#include "forms/ui/C_Filter5.h"
#include "forms/ui/C_Form5.h"
#include "forms/ui/C_Print_Form5.h"
#include "forms/ui/NumEdit.h"
#include "forms/ui/Relatorio.h"
#include "support/TestDatabase.h"

using namespace kavro;
using namespace kavro::ui;
using kavro::test::TestDatabase;

namespace {

// Makes the form the active window before setting focus, because keyboard focus only takes effect
// in the active window. The final processEvents lets showing and focusing settle before the caller
// sends keys or checks hasFocus().
void showAndFocus(QWidget* form, QWidget* first) {
  form->show();
  QApplication::setActiveWindow(form);
  first->setFocus();
  QApplication::processEvents();
}

// Each cell holds its row then its column as text; for example, cell (1,2) holds "12". The table
// and its items are owned by parent.
QTableWidget* grid3x3(QWidget* parent) {
  auto* g = new QTableWidget(3, 3, parent);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) g->setItem(r, c, new QTableWidgetItem(QString("%1%2").arg(r).arg(c)));
  return g;
}

}  // namespace

TEST(StatementMarkers, TitleClickReplacesTheLastOrdering) {
  struct Case {
    QStringList before;
    QString field;
    QStringList after;
  };
  // The first case has no markers, so both marker comments are appended, followed by the ordering.
  // The second replaces the ORDER BY line that follows its marker. The third shows a quote in the
  // field name doubled inside the quoted identifier: a"b becomes "a""b".
  const std::vector<Case> cases = {
      {{"SELECT * FROM t"}, "NOME", {"SELECT * FROM t", "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"NOME\""}},
      {{"SELECT * FROM t", "/* Clausula WHERE */", "WHERE a = :a", "/* Clausula ORDER BY */", "ORDER BY \"X\""},
       "Y",
       {"SELECT * FROM t", "/* Clausula WHERE */", "WHERE a = :a", "/* Clausula ORDER BY */", "ORDER BY \"Y\""}},
      {{"SELECT 1 AS \"a\"\"b\""}, "a\"b", {"SELECT 1 AS \"a\"\"b\"", "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"a\"\"b\""}},
      // a marker on the first line does not count: the ordering is appended
      {{"/* Clausula ORDER BY */ SELECT 1"}, "A",
       {"/* Clausula ORDER BY */ SELECT 1", "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"A\""}},
  };
  for (const Case& c : cases) {
    QStringList sql = c.before;
    // Rewrites sql in place, so each case starts from its own copy of before.
    aplicaOrdemCliqueTitulo(sql, c.field);
    EXPECT_EQ(sql, c.after) << c.before.join(" | ").toStdString();
  }
}

// Return in a line edit moves focus to the next widget. Inside the plain-text memo, Return inserts
// a line break and focus stays there. Esc from any field hides the form.
TEST(SingleForm, EnterMovesOnButMemoTakesALineBreakAndEscCloses) {
  TF_Single_Form5 form;
  auto* a = new QLineEdit(&form);
  auto* memo = new QPlainTextEdit(&form);
  auto* b = new QLineEdit(&form);
  form.corpo()->addWidget(a);
  form.corpo()->addWidget(memo);
  form.corpo()->addWidget(b);
  showAndFocus(&form, a);
  QTest::keyClick(a, Qt::Key_Return);
  EXPECT_TRUE(memo->hasFocus());
  QTest::keyClicks(memo, "um");
  QTest::keyClick(memo, Qt::Key_Return);
  QTest::keyClicks(memo, "dois");
  EXPECT_EQ(memo->toPlainText(), "um\ndois");
  EXPECT_TRUE(memo->hasFocus());
  b->setFocus();
  QTest::keyClick(b, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
}

TEST(SingleForm, EnterOnTheLastGridColumnWrapsToTheFirst) {
  // Runs once with TF_Single_Form5 and once with TFilter5; both are held through
  // unique_ptr<QDialog>, so each template is a QDialog.
  for (int kind = 0; kind < 2; ++kind) {
    std::unique_ptr<QDialog> form;
    QTableWidget* grid;
    if (kind == 0) {
      auto* f = new TF_Single_Form5;
      grid = grid3x3(f);
      f->corpo()->addWidget(grid);
      form.reset(f);
    } else {
      auto* f = new TFilter5;
      grid = grid3x3(f);
      f->corpo()->addWidget(grid);
      form.reset(f);
    }
    showAndFocus(form.get(), grid);
    // Starting at (1,1), the first Return moves to column 2. The second wraps to column 0 on the
    // same row 1 and does not close or accept the form.
    grid->setCurrentCell(1, 1);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentColumn(), 2);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentColumn(), 0) << (kind == 0 ? "single form" : "dialog");
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_TRUE(form->isVisible());
  }
}

TEST(FilterDialog, EnterMovesOnOkAndCancelEndTheDialog) {
  TFilter5 dlg;
  auto* a = new QLineEdit(&dlg);
  auto* b = new QLineEdit(&dlg);
  dlg.corpo()->addWidget(a);
  dlg.corpo()->addWidget(b);
  showAndFocus(&dlg, a);
  QTest::keyClick(a, Qt::Key_Return);
  EXPECT_TRUE(b->hasFocus());
  EXPECT_TRUE(dlg.isVisible());
  // SpeedButton2 accepts the dialog and SpeedButton1 rejects it. The dialog is shown again in
  // between because accepting hides it.
  dlg.SpeedButton2->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  showAndFocus(&dlg, a);
  dlg.SpeedButton1->click();
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  kavro::test::saveScreenshot(&dlg, "tfilter5");
}

TEST(PrintForm, AReportButtonNeverRunsTwiceAtOnce) {
  TF_Print_Form5 form;
  int runs = 0;
  // While the view handler runs, it clicks both report buttons again. runs staying 1 and prints
  // staying 0 show both clicks are ignored, and BotaoClicado is cleared once the handler returns.
  form.EventoVisualizaFilho = [&] {
    ++runs;
    form.B_Visualiza->click();  // the impatient second click, while the report runs
    form.B_Imprime->click();
  };
  int prints = 0;
  form.EventoImprimeFilho = [&] { ++prints; };
  form.B_Visualiza->click();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(prints, 0);
  EXPECT_FALSE(form.botao.BotaoClicado);
  // released even when the handler fails
  form.EventoImprimeFilho = [&] { ++prints; throw Error("impressora desligada"); };
  // Routes any message raised for the thrown Error to the scripted service, so no real box waits
  // for input.
  ScriptedDialogs scripted;
  setDialogService(&scripted);
  form.B_Imprime->click();
  // The second click still runs (prints reaches 2), which shows the flag was released after the
  // first handler threw.
  form.B_Imprime->click();
  setDialogService(nullptr);
  EXPECT_EQ(prints, 2);
  EXPECT_FALSE(form.botao.BotaoClicado);
}

TEST(Preview, PagesZoomAndPageBox) {
  RelatorioTabela rel;
  rel.tituloRelatorio = "Pesagens";
  rel.cabecalho << "Empresa: FRIGORIFICO MODELO LTDA";
  rel.colunas = {{"Número", 1, Qt::AlignRight}, {"Produto", 4}, {"Peso", 1.5, Qt::AlignRight}};
  // 400 rows give more than three pages, which the ASSERT_GT below needs. The weight column cycles
  // through 20..26; for example, i = 10 gives "23,000".
  for (int i = 1; i <= 400; ++i)
    rel.linhas.push_back({QString::number(i), QString("Contra filé %1").arg(i), QString("%1,000").arg(20 + i % 7)});
  TF_Preview preview;
  preview.attach(rel);
  preview.show();
  QApplication::setActiveWindow(&preview);
  QApplication::processEvents();
  EXPECT_EQ(preview.Zoom->currentText(), "Largura da Página");
  QStringList items;
  for (int i = 0; i < preview.Zoom->count(); ++i) items << preview.Zoom->itemText(i);
  EXPECT_EQ(items, QStringList({"Largura da Página", "Página Inteira", "Tamanho Normal", "10%", "25%", "50%", "75%",
                                "100%", "150%"}));
  ASSERT_GT(preview.totalPaginas(), 3);
  preview.Paginacao->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(preview.Executed);  // entering the box makes the page count final
  // Selecting first makes the typed "3" replace the current page number instead of being appended
  // to it.
  preview.Paginacao->selectAll();
  QTest::keyClicks(preview.Paginacao, "3");
  QTest::keyClick(preview.Paginacao, Qt::Key_Return);
  EXPECT_EQ(preview.paginaAtual(), 3);
  // Ctrl+End jumps to the last page and Ctrl+Home to the first; the page box's Value() and the
  // status text follow.
  QTest::keyClick(preview.Paginacao, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(preview.paginaAtual(), preview.totalPaginas());
  QTest::keyClick(preview.Paginacao, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(preview.paginaAtual(), 1);
  EXPECT_EQ(preview.Paginacao->Value(), 1);
  EXPECT_TRUE(preview.Status->text().startsWith("Página 1 de "));
  kavro::test::saveScreenshot(&preview, "preview");
}

// ---- the record-editing protocol on a real table

namespace {

class RecordEditing : public ::testing::Test {
 protected:
  void SetUp() override {
    KAVRO_REQUIRE_DB();
    auto su = tdb.superuser();
    // The table is created and seeded with two rows as superuser, so every test starts with rows()
    // == 2.
    su->exec("CREATE TABLE kavro_pcp.motivo_teste (id bigint PRIMARY KEY, descricao varchar(40) NOT NULL)");
    su->exec("INSERT INTO kavro_pcp.motivo_teste VALUES (1, 'Quebra de máquina'), (2, 'Falta de matéria-prima')");
    // The TDatabase runs on the operator connection's handle, so host->inTransaction() and
    // host->exec() see the same session the editing logic uses.
    host = tdb.user("operador");
    db.attachHandle(host->handle());
    setDialogService(&scripted);
  }
  void TearDown() override { setDialogService(nullptr); }
  int rows() { return host->exec("SELECT count(*) FROM kavro_pcp.motivo_teste").value(0, 0).toInt(); }

  // Members are destroyed in reverse order, so the dialog service, TDatabase and operator
  // connection go before the test database.
  TestDatabase tdb;
  std::unique_ptr<db::Connection> host;
  TDatabase db{"Data_Base"};
  ScriptedDialogs scripted;
};

}  // namespace

TEST_F(RecordEditing, SaveRunsOnCommitInsideTheTransaction) {
  CachedDataSet table(db, "kavro_pcp.motivo_teste", {"id"});
  table.open();
  DetailGridLogic logic;
  logic.MainTable = &table;
  bool hookInTransaction = false;
  // The hook must see an open transaction on the shared connection, and a save must never be
  // flagged as a delete.
  logic.OnCommit = [&](bool deleting) {
    EXPECT_FALSE(deleting);
    hookInTransaction = host->inTransaction();
  };
  logic.Novo();
  table.setValue("id", 3);
  table.setValue("descricao", "Limpeza");
  // After Grava the transaction is closed, the new row is on the server and the cached dataset has
  // no pending updates; a following Altera/Grava then updates the same row.
  logic.Grava();
  EXPECT_TRUE(hookInTransaction);
  EXPECT_FALSE(host->inTransaction());
  EXPECT_EQ(rows(), 3);
  EXPECT_FALSE(table.updatesPending());
  logic.Altera();
  table.setValue("descricao", "Limpeza geral");
  logic.Grava();
  EXPECT_EQ(host->exec("SELECT descricao FROM kavro_pcp.motivo_teste WHERE id = 3").value(0, 0).toString(), "Limpeza geral");
}

TEST_F(RecordEditing, NovoDoesNotInsertAfterAFailedSave) {
  CachedDataSet table(db, "kavro_pcp.motivo_teste", {"id"});
  table.open();
  TF_DetailGrid5 form;
  form.logic.MainTable = &table;
  int shows = 0;
  form.OnShow = [&] { ++shows; };
  form.logic.Novo();
  table.setValue("id", 9);  // descricao missing: the server refuses
  // &Novo first saves the pending record. The NOT NULL violation propagates, the record stays in
  // Edit, OnShow is not called, the transaction is closed and the table still holds two rows.
  EXPECT_THROW(form.B_NovoClick(), db::IntegrityViolation);
  EXPECT_EQ(table.recordCount(), 3);  // the two read plus the one that failed; no new one
  EXPECT_EQ(table.state(), DataSetState::Edit);
  EXPECT_EQ(shows, 0);
  EXPECT_FALSE(host->inTransaction());
  EXPECT_EQ(rows(), 2);
  // corrected, "&Novo" saves it and starts the next record
  table.setValue("descricao", "Troca de turno");
  // With the field filled in, the same button saves (three rows) and starts a new insert, which
  // adds a fourth cached record and calls OnShow once.
  form.B_NovoClick();
  EXPECT_EQ(rows(), 3);
  EXPECT_EQ(table.state(), DataSetState::Insert);
  EXPECT_EQ(table.recordCount(), 4);
  EXPECT_EQ(shows, 1);
}

TEST_F(RecordEditing, SaveQuestionOnlyWhenSomethingChanged) {
  CachedDataSet table(db, "kavro_pcp.motivo_teste", {"id"});
  table.open();
  DetailGridLogic logic;
  logic.MainTable = &table;

  logic.Novo();  // inserted, every field still empty
  // A freshly inserted record with no field set counts as unchanged, so closing is allowed without
  // a question.
  EXPECT_TRUE(logic.podeFechar({}));
  EXPECT_TRUE(scripted.shown().empty());

  table.setValue("descricao", "Outro");
  scripted.queueAnswer(BtnCancel);
  EXPECT_FALSE(logic.podeFechar({}));  // Cancel keeps the screen open
  ASSERT_EQ(scripted.shown().size(), 1u);
  EXPECT_EQ(scripted.shown()[0].request.text, "Dados alterados. Deseja gravar o registro?");
  EXPECT_EQ(scripted.shown()[0].request.buttons, BtnYes | BtnNo | BtnCancel);

  // No discards the inserted record: the cache is back to the two rows read and nothing reached
  // the server.
  scripted.queueAnswer(BtnNo);
  EXPECT_TRUE(logic.podeFechar({}));  // No discards
  EXPECT_EQ(table.recordCount(), 2);
  EXPECT_EQ(rows(), 2);

  table.goTo(0);
  logic.Altera();
  table.setValue("descricao", "Quebra de máquina");  // the same text: not a change
  EXPECT_TRUE(logic.podeFechar({}));
  // The count is still 2, so setting a field to its current value asked nothing.
  EXPECT_EQ(scripted.shown().size(), 2u);
  table.setValue("descricao", "Quebra de esteira");
  scripted.queueAnswer(BtnYes);
  EXPECT_TRUE(logic.podeFechar({}));  // Yes saves
  EXPECT_EQ(host->exec("SELECT descricao FROM kavro_pcp.motivo_teste WHERE id = 1").value(0, 0).toString(), "Quebra de esteira");
}

TEST_F(RecordEditing, ClosingTheScreenAsksAndCancelKeepsItOpen) {
  CachedDataSet table(db, "kavro_pcp.motivo_teste", {"id"});
  table.open();
  TF_DetailGrid5 form;
  auto* edit = new QLineEdit(&form);
  form.corpo()->addWidget(edit);
  form.logic.MainTable = &table;
  form.show();
  form.logic.Altera();
  table.setValue("descricao", "Alterado");
  // The close event asks the save question: Cancel keeps the form visible, and No lets it close.
  // That makes two questions in all.
  scripted.queueAnswer(BtnCancel);
  form.close();
  EXPECT_TRUE(form.isVisible());
  scripted.queueAnswer(BtnNo);
  form.close();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(scripted.shown().size(), 2u);
  kavro::test::saveScreenshot(&form, "tf_detailgrid5");
}

TEST_F(RecordEditing, DeleteAsksAndRollsBackOnError) {
  CachedDataSet table(db, "kavro_pcp.motivo_teste", {"id"});
  table.open();
  DetailGridLogic logic;
  // ExcluiRegistro returns the answer given. With No, nothing is deleted and the confirmation text
  // is the one asserted.
  scripted.queueAnswer(BtnNo);
  EXPECT_EQ(logic.ExcluiRegistro(&table, true, BtnNo), BtnNo);
  EXPECT_EQ(scripted.shown().back().request.text, "Deseja excluir registro?");
  EXPECT_EQ(rows(), 2);
  bool deletingSeen = false;
  logic.OnCommit = [&](bool deleting) { deletingSeen = deleting; };
  scripted.queueAnswer(BtnYes);
  EXPECT_EQ(logic.ExcluiRegistro(&table, true, BtnNo), BtnYes);
  EXPECT_TRUE(deletingSeen);
  EXPECT_EQ(rows(), 1);

  // a referenced row cannot go: everything is rolled back and restored
  auto su = tdb.superuser();
  // Every remaining row becomes referenced, so the delete below fails on the foreign key.
  su->exec("CREATE TABLE kavro_pcp.uso_motivo (id_motivo bigint REFERENCES kavro_pcp.motivo_teste)");
  su->exec("INSERT INTO kavro_pcp.uso_motivo SELECT id FROM kavro_pcp.motivo_teste");
  // With the question turned off, the delete goes straight to the server. The violation
  // propagates, the row and the cached record are restored, and no transaction is left open.
  EXPECT_THROW(logic.ExcluiRegistro(&table, false, BtnYes), db::IntegrityViolation);
  EXPECT_EQ(rows(), 1);
  EXPECT_EQ(table.recordCount(), 1);
  EXPECT_FALSE(host->inTransaction());
}

TEST(EveryTemplate, EnterMovesToTheNextFieldAndEscCloses) {
  struct Screen {
    const char* name;
    std::function<std::pair<QDialog*, QVBoxLayout*>()> make;
  };
  const std::vector<Screen> screens = {
      {"TF_Single_Form5", [] { auto* f = new TF_Single_Form5; return std::make_pair<QDialog*, QVBoxLayout*>(f, f->corpo()); }},
      {"TF_Consult_Form5", [] { auto* f = new TF_Consult_Form5; return std::make_pair<QDialog*, QVBoxLayout*>(f, f->corpo()); }},
      {"TF_DetailGrid5", [] { auto* f = new TF_DetailGrid5; return std::make_pair<QDialog*, QVBoxLayout*>(f, f->corpo()); }},
      {"TF_Print_Form5", [] { auto* f = new TF_Print_Form5; return std::make_pair<QDialog*, QVBoxLayout*>(f, f->corpo()); }},
  };
  for (const Screen& s : screens) {
    // make returns the new dialog and its body layout; owner deletes the dialog at the end of each
    // iteration.
    auto [form, body] = s.make();
    std::unique_ptr<QDialog> owner(form);
    auto* a = new TNumEdit(form);
    auto* b = new QLineEdit(form);
    body->addWidget(a);
    body->addWidget(b);
    showAndFocus(form, a);
    // A TNumEdit must keep the typed 12 as its numeric Value() while Return moves focus to the
    // next field on every template.
    QTest::keyClicks(a, "12");
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_TRUE(b->hasFocus()) << s.name;
    EXPECT_DOUBLE_EQ(a->Value(), 12) << s.name;
    QTest::keyClick(b, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible()) << s.name;
  }
}
