/*
 * Tests the boning-weighing report for demo order 1014 at several levels. It checks the data that
 * PesagemDesossaImpressao::monta builds against the database's own grouped sums, the number
 * format, PDF and PNG rendering, the report screen's preview and print buttons, and the list
 * window's "&Imprime" button. The fixture keeps a superuser connection for the checking queries
 * and attaches the operator's handle to db, which the code under test uses. Dialogs go to a
 * scripted service whose texts the tests compare. Every test builds its request with parametros(),
 * which fixes company 1, order 1014 and the order's own date read in SetUp.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>

#include "database/U_Datamodule_Library.h"
#include "desossa/relatorio/PesagemDesossaImpressao.h"
#include "desossa/ui/U_PesagemDesossa.h"
#include "desossa/ui/U_PesagemDesossaImpressao.h"
#include "forms/Dialogs.h"
#include "forms/ui/C_Print_Form5.h"
#include "support/TestDatabase.h"

using namespace kavro;
using kavro::test::TestDatabase;

namespace {

// Serves both as the report's order id and as the key the list test locates.
constexpr double kOrdem = 1014;  // the demo's closed order with 180 weighings

// The demo's report order, as the list hands it over.
class RelatorioPesagem : public ::testing::Test {
 protected:
  void SetUp() override {
    KAVRO_REQUIRE_DB();
    su = tdb.superuser();
    host = tdb.user("operador");
    // The report code reads through db on the operator's connection, while su stays for the
    // expected values.
    db.attachHandle(host->handle());
    setDialogService(&scripted);
    // The order's timestamp cast to a date becomes the report date; a different day makes monta
    // return nothing, as the third test shows.
    dia = su->exec("SELECT data::date FROM kavro_pcp.ordem_producao WHERE id_ordem_producao = 1014").value(0, 0).toDate();
  }
  // The scripted service dies with the fixture, so the global pointer is cleared before that.
  void TearDown() override { setDialogService(nullptr); }

  // Only layout and quality break vary between tests; everything else is pinned to the demo order.
  ParametrosRelatorio parametros(TipoRelatorio tipo, bool quebra) const {
    ParametrosRelatorio p;
    p.codigoEmpresa = 1;
    p.idOrdemProducao = kOrdem;
    p.dataDesossa = dia;
    p.tipo = tipo;
    p.quebraQualidade = quebra;
    return p;
  }
  // The database's own sums, keyed "species|product" ("species|" for a
  // species, "|" for the order).
  std::map<QString, std::pair<int, double>> somas() {
    std::map<QString, std::pair<int, double>> s;
    // One query yields three levels: each species/product pair, each species, and the grand total.
    // Grouped-away columns come back NULL and COALESCE turns them into empty strings, so the total
    // row gets the key "|" and a species row "BOVINO|". The sum is cast to float8 so it compares
    // with the report's doubles within 1e-6.
    const db::Result r = su->exec(
        "SELECT COALESCE(E.descricao, '') AS e, COALESCE(P.codigo_produto, '') AS p, count(*), sum(D.peso)::float8"
        "  FROM kavro_pec.pesagem_desossa D"
        "  JOIN kavro_ven.produto P ON P.sequencial_produto = D.sequencial_produto"
        "  LEFT JOIN kavro_pec.especie_gado E ON E.id_especie_gado = D.id_especie_gado"
        " WHERE D.id_ordem_producao = 1014"
        " GROUP BY GROUPING SETS ((E.descricao, P.codigo_produto), (E.descricao), ())");
    for (int i = 0; i < r.rowCount(); ++i)
      s[r.value(i, 0).toString() + "|" + r.value(i, 1).toString()] = {r.value(i, 2).toInt(), r.value(i, 3).toDouble()};
    return s;
  }

  TestDatabase tdb;
  std::unique_ptr<db::Connection> su, host;
  TDatabase db{"Data_Base"};
  ScriptedDialogs scripted;
  QDate dia;
};

// Both layouts, with and without the break by quality: the totals are the
// database's, every weight of the order is listed once in the analytic
// lines (the weighings without a quality and those on other tares too), and
// the quality lines add up to their product.
TEST_F(RelatorioPesagem, TheSumsAreTheDatabasesInBothLayoutsAndBothBreaks) {
  const auto banco = somas();
  // The totals are only meaningful if the demo still holds its 180 weighings.
  ASSERT_EQ(banco.at("|").first, 180);
  const int semQualidade = su->exec("SELECT count(*) FROM kavro_pec.pesagem_desossa"
                                    " WHERE id_ordem_producao = 1014 AND id_qualidade_carcaca IS NULL").value(0, 0).toInt();
  // Weighings without a quality must exist, or the check that they are listed would pass
  // vacuously.
  ASSERT_GT(semQualidade, 0) << "the demo order should have weighings without a quality";
  PesagemDesossaImpressao impressao(db);
  for (TipoRelatorio tipo : {TipoRelatorio::Analitico, TipoRelatorio::Sintetico}) {
    for (bool quebra : {true, false}) {
      SCOPED_TRACE(QString("%1 break %2").arg(tipo == TipoRelatorio::Analitico ? "analytic" : "synthetic").arg(quebra).toStdString());
      const std::optional<DadosRelatorio> d = impressao.monta(parametros(tipo, quebra));
      ASSERT_TRUE(d);
      EXPECT_EQ(d->ordemProducao, "1014");
      EXPECT_EQ(d->placa, "RLT5F67");
      EXPECT_EQ(d->certificado, "CERT-2026-0147");
      EXPECT_EQ(d->totalEstimado, "4.500,000");
      EXPECT_EQ(d->totalPecas, banco.at("|").first);
      EXPECT_NEAR(d->totalPeso, banco.at("|").second, 1e-6);
      ASSERT_EQ(d->especies.size(), 2u);
      int listados = 0;
      for (const GrupoEspecie& e : d->especies) {
        EXPECT_EQ(e.pecas, banco.at(e.descricao + "|").first) << e.descricao.toStdString();
        EXPECT_NEAR(e.peso, banco.at(e.descricao + "|").second, 1e-6);
        for (const GrupoProduto& p : e.produtos) {
          const auto& esperado = banco.at(e.descricao + "|" + p.codigo);
          EXPECT_EQ(p.pecas, esperado.first) << p.codigo.toStdString();
          EXPECT_NEAR(p.peso, esperado.second, 1e-6);
          // With the break every product must split into more than one quality group; without it
          // each product has a single group.
          EXPECT_EQ(p.qualidades.size() > 1, quebra) << "quality groups only with the break";
          double pecas = 0, peso = 0;
          for (const GrupoQualidade& q : p.qualidades) {
            pecas += q.pecas;
            peso += q.peso;
            // Counts every listed weight across all groups and lines; the count is checked only
            // for the analytic layout.
            for (const LinhaPesos& l : q.linhas) listados += l.pesos.size();
          }
          // The quality groups must add back exactly to their product, in pieces and weight.
          EXPECT_EQ(pecas, p.pecas) << p.codigo.toStdString();
          EXPECT_NEAR(peso, p.peso, 1e-6);
        }
      }
      if (tipo == TipoRelatorio::Analitico) EXPECT_EQ(listados, 180) << "each weight once in the detail lines";
    }
  }
}

// Two pairs of tares on one product give two lines, each with its own
// weights; the average tare counts hook, pulley and balance tares.
TEST_F(RelatorioPesagem, EachPairOfTaresIsALineOfItsOwnWeights) {
  PesagemDesossaImpressao impressao(db);
  const auto d = impressao.monta(parametros(TipoRelatorio::Analitico, false));
  ASSERT_TRUE(d);
  // The first product of the first species is expected to be 1001.
  const GrupoProduto& contrafile = d->especies[0].produtos[0];
  ASSERT_EQ(contrafile.codigo, "1001");
  ASSERT_EQ(contrafile.qualidades.size(), 1u);
  ASSERT_EQ(contrafile.qualidades[0].linhas.size(), 2u);
  // ROLLUP gives a row per hook tare in ascending order, and NULLS LAST puts the rollup's total
  // row after them. Row 0 is tare 0, row 1 is tare 1.2, and row 2 holds the product's average
  // total tare rounded to three places, with a missing balance tare counted as 0.
  const db::Result r = su->exec(
      "SELECT tara_gancheira::float8, count(*), round(avg(tara_gancheira + tara_carretilha + COALESCE(tara_balancim, 0)), 3)::float8"
      "  FROM kavro_pec.pesagem_desossa WHERE id_ordem_producao = 1014 AND sequencial_produto = 1 AND id_especie_gado = 1"
      " GROUP BY ROLLUP (tara_gancheira) ORDER BY 1 NULLS LAST");
  EXPECT_EQ(contrafile.qualidades[0].linhas[0].taraGancheira, 0);
  EXPECT_EQ(contrafile.qualidades[0].linhas[0].pesos.size(), r.value(0, 1).toInt());
  EXPECT_EQ(contrafile.qualidades[0].linhas[1].taraGancheira, 1.2);
  EXPECT_EQ(contrafile.qualidades[0].linhas[1].pesos.size(), r.value(1, 1).toInt());
  EXPECT_NEAR(contrafile.taraMedia, r.value(2, 2).toDouble(), 1e-9);
  // Each weight is written as a space, the number in the plant's format, then " -", for example "
  // 12,500 - 1.234,000 -".
  const QString linha = contrafile.qualidades[0].linhas[0].texto();
  EXPECT_TRUE(linha.startsWith(" ")) << linha.toStdString();
  EXPECT_TRUE(linha.endsWith(" -")) << linha.toStdString();
  EXPECT_TRUE(linha.contains(QRegularExpression("^( \\d{1,3}(\\.\\d{3})*,\\d{3} -)+$"))) << linha.toStdString();
}

// Three refusals, each showing the same message once: the day before, order 1021 that has no
// weighings, and company 2.
TEST_F(RelatorioPesagem, AnOrderOfAnotherDayOrWithoutWeighingsPrintsNothing) {
  PesagemDesossaImpressao impressao(db);
  ParametrosRelatorio p = parametros(TipoRelatorio::Analitico, true);
  p.dataDesossa = dia.addDays(-1);
  EXPECT_FALSE(impressao.monta(p));
  p = parametros(TipoRelatorio::Sintetico, true);
  p.idOrdemProducao = 1021;  // programmed, never weighed
  EXPECT_FALSE(impressao.monta(p));
  p = parametros(TipoRelatorio::Sintetico, true);
  p.codigoEmpresa = 2;
  EXPECT_FALSE(impressao.monta(p));
  EXPECT_EQ(scripted.texts(), QStringList(3, "Não há nada a ser impresso!!!"));
}

TEST(RelatorioPesagemNumeros, ThePlantsNumberSettings) {
  // Dots group thousands, a comma separates decimals, and the value is padded to the requested
  // places, so 0.12 with 3 places gives "0,120".
  EXPECT_EQ(PesagemDesossaImpressao::numero(1234.5, 3), "1.234,500");
  EXPECT_EQ(PesagemDesossaImpressao::numero(1234.5, 2), "1.234,50");
  EXPECT_EQ(PesagemDesossaImpressao::numero(0.12, 3), "0,120");
  EXPECT_EQ(PesagemDesossaImpressao::numero(1234567.891, 3), "1.234.567,891");
}

// The report of the demo order as the plant sees it: PDF pages, rendered to
// PNG under build/screenshots for a person to look at.
TEST_F(RelatorioPesagem, RendersToPdfAndPngPages) {
  const QString saida = qEnvironmentVariable("KAVRO_BUILD_DIR") + "/screenshots";
  QDir().mkpath(saida);
  PesagemDesossaImpressao impressao(db);
  struct Caso {
    const char* nome;
    TipoRelatorio tipo;
    bool quebra;
    // The analytic layout with the break must run to at least three pages.
    int minimoPaginas;
  } casos[] = {
      {"relatorio_pesagem_analitico", TipoRelatorio::Analitico, true, 3},
      {"relatorio_pesagem_analitico_sem_quebra", TipoRelatorio::Analitico, false, 1},
      {"relatorio_pesagem_sintetico", TipoRelatorio::Sintetico, true, 1},
      {"relatorio_pesagem_sintetico_sem_quebra", TipoRelatorio::Sintetico, false, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto d = impressao.monta(parametros(c.tipo, c.quebra));
    ASSERT_TRUE(d);
    ui::RelatorioPesagemDesossa rel(*d, QImage());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = saida + "/" + c.nome + ".pdf";
    // The old file is removed so the size check reflects this run only.
    QFile::remove(pdf);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // The page count is taken before printing and later compared with the number of PNG files.
    const int paginas = rel.paginas(&printer);
    EXPECT_GE(paginas, c.minimoPaginas);
    rel.imprime(&printer);
    ASSERT_GT(QFileInfo(pdf).size(), 1000);
    // the band texts carry the groups and sums
    QStringList textos;
    // Each band's text and values are joined into one string so the group headers and sums can be
    // searched.
    for (const auto& b : rel.bandas()) textos << b.texto + " " + b.valores.join(" ");
    const QString tudo = textos.join("\n");
    EXPECT_TRUE(tudo.contains("Espécie: BOVINO"));
    EXPECT_TRUE(tudo.contains("Produto: 1001 - CONTRAFILE"));
    EXPECT_EQ(tudo.contains("Qualidade: PREMIUM"), c.quebra);
    // The two layouts word the grand total differently; the analytic one shows pieces with two
    // decimals.
    EXPECT_TRUE(tudo.contains(c.tipo == TipoRelatorio::Analitico ? "Total Geral Peças: 180,00" : "Total Geral: Peças: 180"));
    QProcess pdftoppm;
    // pdftoppm writes one PNG per page, named after the case with a page suffix, at 60 dpi.
    pdftoppm.start("pdftoppm", {"-png", "-r", "60", pdf, saida + "/" + c.nome});
    // If the tool is missing, this case fails and the loop moves on to the next case.
    if (!pdftoppm.waitForStarted()) {
      ADD_FAILURE() << "pdftoppm (poppler-utils) is missing";
      continue;
    }
    ASSERT_TRUE(pdftoppm.waitForFinished(60000));
    EXPECT_EQ(pdftoppm.exitCode(), 0);
    const QStringList pngs = QDir(saida).entryList({QString(c.nome) + "-*.png"});
    EXPECT_EQ(pngs.size(), paginas);
  }
}

// The screen: the layout and break chosen reach the report, "&Visualiza"
// shows it in the preview, "&Imprime" prints where the printer dialog says.
TEST_F(RelatorioPesagem, TheScreenPreviewsAndPrints) {
  ParametrosRelatorio base = parametros(TipoRelatorio::Analitico, true);
  // The screen opens with the parameters it was given, reflected in the radio buttons and the
  // checkbox.
  ui::TF_PesagemDesossaImpressao tela(nullptr, base);
  EXPECT_EQ(tela.windowTitle(), "Impressão Pesagens Desossa");
  EXPECT_TRUE(tela.rbAnalitico->isChecked());
  EXPECT_TRUE(tela.cbQuebraQualidade->isChecked());
  tela.show();
  kavro::test::saveScreenshot(&tela, "impressao_pesagens_desossa");

  int paginas = 0;
  // The click opens a modal preview and only returns once the preview closes. A timer polling
  // every 100 ms finds the preview, reads its page count and closes it.
  QTimer fecha;
  QObject::connect(&fecha, &QTimer::timeout, [&] {
    if (auto* p = qobject_cast<ui::TF_Preview*>(QApplication::activeModalWidget())) {
      paginas = p->totalPaginas();
      kavro::test::saveScreenshot(p, "impressao_pesagens_desossa_visualizacao");
      p->close();
    }
  });
  fecha.start(100);
  tela.B_Visualiza->click();
  EXPECT_GE(paginas, 3);

  const QString pdf = qEnvironmentVariable("KAVRO_BUILD_DIR") + "/screenshots/relatorio_pesagem_impresso.pdf";
  QFile::remove(pdf);
  // Replaces the printer dialog: output goes to a PDF file and the callback returns true.
  tela.escolheImpressora = [&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
  };
  tela.rbSintetico->setChecked(true);
  tela.cbQuebraQualidade->setChecked(false);
  // parametros() reads the widgets' current state, not the values passed to the constructor.
  EXPECT_EQ(tela.parametros().tipo, TipoRelatorio::Sintetico);
  EXPECT_FALSE(tela.parametros().quebraQualidade);
  tela.B_Imprime->click();
  EXPECT_GT(QFileInfo(pdf).size(), 1000);
  fecha.stop();
  // Neither preview nor print may have raised a message.
  EXPECT_TRUE(scripted.texts().isEmpty());
}

}  // namespace

namespace {

// From the list: "&Imprime" is offered for the closed order and opens the
// report screen on it with the list's date.
TEST_F(RelatorioPesagem, TheListsImprimeOpensTheReportOfTheCurrentOrder) {
  ui::TF_PesagemDesossa form;
  // The list reaches the window through this global, which is cleared before the asserts below can
  // return early.
  ui::F_PesagemDesossa = &form;
  form.show();
  QApplication::processEvents();
  ASSERT_TRUE(form.lista.Q_Linha.locate("ID_LINHA_PRODUCAO", 1));
  if (form.lista.Q_Linha.recNo() != form.lista.linhaNaCaixa) form.lista.escolheLinha(form.lista.Q_Linha.recNo());
  ASSERT_TRUE(form.lista.Q_PesagemDesossa.locate("ID_ORDEM_PRODUCAO", 1011));
  form.lista.escolheOrdem(form.lista.Q_PesagemDesossa.recNo());
  QApplication::processEvents();
  // Order 1011 is still open, so printing is not offered.
  EXPECT_FALSE(form.B_Imprime->isEnabled()) << "an open order";
  ASSERT_TRUE(form.lista.Q_PesagemDesossa.locate("ID_ORDEM_PRODUCAO", kOrdem));
  form.lista.escolheOrdem(form.lista.Q_PesagemDesossa.recNo());
  QApplication::processEvents();
  ASSERT_TRUE(form.B_Imprime->isEnabled());
  std::optional<ParametrosRelatorio> visto;
  QTimer fecha;
  // The report screen is modal; the timer reads its parameters and closes it so the click returns.
  QObject::connect(&fecha, &QTimer::timeout, [&] {
    if (auto* t = qobject_cast<ui::TF_PesagemDesossaImpressao*>(QApplication::activeModalWidget())) {
      visto = t->parametros();
      t->close();
    }
  });
  fecha.start(50);
  form.B_Imprime->click();
  fecha.stop();
  ui::F_PesagemDesossa = nullptr;
  ASSERT_TRUE(visto);
  EXPECT_EQ(visto->idOrdemProducao, kOrdem);
  EXPECT_EQ(visto->codigoEmpresa, 1);
  EXPECT_EQ(visto->dataDesossa, dia);
  // With no choice made, the screen defaults to the analytic layout with the quality break.
  EXPECT_EQ(visto->tipo, TipoRelatorio::Analitico);
  EXPECT_TRUE(visto->quebraQualidade);
}

}  // namespace
