// Label requests printed in the background, through the station's real
// printing layer to a network printer on loopback: one after the other
// under the printer lock with the pause between them, box numbers, second
// copies and the messages the operator closes on the UI thread.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include "database/U_Datamodule_Library.h"
#include "forms/Dialogs.h"
#include "labels/FilaImpressao.h"
#include "labels/GeraEtiquetaProducao.h"
#include "labels/Impressora.h"
#include "labels/saida/ImpressoraEstacao.h"
#include "support/ImpressoraLoopback.h"
#include "support/TestDatabase.h"

namespace kavro::test {
namespace {

using etiquetas::TEtiqueta;
using etiquetas::TGeraEtiquetaTesteira;

// Scripted dialogs that also note what the printer had received, and on
// which thread, when each message came up.
class DialogosVistos : public ScriptedDialogs {
 public:
  std::function<int()> trabalhosAgora;
  std::vector<int> trabalhosAoMostrar;
  std::vector<bool> naInterface;
  int message(const MessageRequest& r) override {
    naInterface.push_back(QThread::currentThread() == QCoreApplication::instance()->thread());
    trabalhosAoMostrar.push_back(trabalhosAgora ? trabalhosAgora() : 0);
    return ScriptedDialogs::message(r);
  }
};

constexpr int kLinha = 9301, kLayout = 9301, kLayoutSemLinhas = 9302, kLayoutInativo = 9303, kModelo = 9304;

class GeraEtiqueta : public ::testing::Test {
 protected:
  void SetUp() override {
    KAVRO_REQUIRE_DB();
    su = tdb.superuser();
    host = tdb.user("operador");
    db.setSettings(tdb.settings("operador"));
    db.attachHandle(host->handle());
    setDialogService(&dialogos);
    dialogos.trabalhosAgora = [this] { return int(impressora.trabalhos().size()); };
    etiquetas::setImpressora(&saida);
    su->exec("INSERT INTO kavro_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo,"
             " codigo_fabrica) VALUES (:l, 1, 'LINHA ETIQUETAS', 'D', '7')",
             {{"l", kLinha}});
    su->exec("UPDATE kavro_pcp.parametro_numero_etiqueta SET formato_numero_caixa = NULL, imprime_empresa = 1"
             " WHERE codigo_empresa = 1");
    const QString sql = "SELECT CAST(:NUMERO_CAIXA AS text) AS caixa, CAST(:PESO AS numeric(12,3)) AS peso";
    layout(kLayout, sql, "S");
    layout(kLayoutSemLinhas, sql + " WHERE false", "S");
    layout(kLayoutInativo, sql, "N");
    su->exec("INSERT INTO kavro_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql, layout_etiqueta)"
             " VALUES (:i, 'MODELO', 'S', 1, 'SELECT CAST(:NUMERO_CAIXA AS text) AS numero_caixa',"
             " '^XA^FD<<NUMERO_CAIXA>>^FS^XZ')",
             {{"i", kModelo}});
    su->exec("INSERT INTO kavro_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso)"
             " SELECT 930101, 'CX930101', sequencial_produto, 10 FROM kavro_ven.produto LIMIT 1");
    su->exec("INSERT INTO kavro_pcp.motivo_segunda_via (id_motivo_segunda_via, descricao) VALUES (93, 'TESTE')");
  }
  void TearDown() override {
    etiquetas::setImpressora(nullptr);
    setDialogService(nullptr);
  }
  void layout(int id, const QString& sql, const QString& ativo) {
    su->exec("INSERT INTO kavro_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql)"
             " VALUES (:i, :d, :a, 0, :s)",
             {{"i", id}, {"d", QString("LAYOUT %1").arg(id)}, {"a", ativo}, {"s", sql}});
    int ordem = 0;
    for (const auto& [registro, tipo, conteudo] :
         std::vector<std::tuple<int, QString, QString>>{{1, "C", "^XA^FD"}, {1, "V", "caixa"}, {1, "C", "^FS^XZ"}}) {
      su->exec("INSERT INTO kavro_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo)"
               " VALUES (:r, :i, :o, 0) ON CONFLICT DO NOTHING",
               {{"r", id * 10 + registro}, {"i", id}, {"o", registro}});
      su->exec("INSERT INTO kavro_ven.layout_exp_campo (id_layout_exp_registro, ordem, tipo, conteudo)"
               " VALUES (:r, :o, :t, :c)",
               {{"r", id * 10 + registro}, {"o", ++ordem}, {"t", tipo}, {"c", conteudo}});
    }
  }
  TEtiqueta pedido(const QString& caixa, int layout = kLayout) {
    TEtiqueta e;
    e.numeroCaixa = caixa;
    e.idLayoutImpressao = layout;
    e.portaImpressora = impressora.porta();
    e.nomeTerminal = "ESTACAO TESTE";
    e.idLinhaProducao = kLinha;
    e.pesoLiquido = 12.5;
    return e;
  }
  QStringList caixasImpressas() {
    QStringList r;
    for (const auto& t : impressora.trabalhos()) r << QString::fromLatin1(t.bytes);
    return r;
  }
  int conta(const QString& sql) { return su->exec(sql).value(0, 0).toInt(); }

  TestDatabase tdb;
  std::unique_ptr<db::Connection> su, host;
  TDatabase db{"Data_Base"};
  DialogosVistos dialogos;
  ImpressoraLoopback impressora;
  etiquetas::ImpressoraEstacao saida;
};

// Two requests made one right after the other reach the printer one after
// the other: the second connection is accepted only after the first label
// was complete and the pause under the lock was over.
TEST_F(GeraEtiqueta, TwoRequestsPrintOneAfterTheOtherWithThePauseBetween) {
  auto a = TGeraEtiquetaTesteira::CriarEtq(pedido("PRIMEIRA"));
  auto b = TGeraEtiquetaTesteira::CriarEtq(pedido("SEGUNDA"));
  etiquetas::ThreadEtiqueta::esperaTodas();
  EXPECT_TRUE(a->processoTerminado() && b->processoTerminado());
  EXPECT_TRUE(a->etiquetaImpressa() && b->etiquetaImpressa());
  const auto t = impressora.trabalhos();
  ASSERT_EQ(t.size(), 2u) << dialogos.texts().join(" | ").toStdString();
  EXPECT_EQ(t[0].bytes, "^XA^FDPRIMEIRA^FS^XZ\r\n");
  EXPECT_EQ(t[1].bytes, "^XA^FDSEGUNDA^FS^XZ\r\n");
  EXPECT_GE(t[1].aceito, t[0].fim) << "the two labels overlapped on the printer";
  // the pause is a lower bound the printer sees (less a little for the
  // moment the printer noticed the first connection end)
  EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(t[1].aceito - t[0].fim).count(),
            etiquetas::pausaEntreEtiquetasMs - 100);
  EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join(" | ").toStdString();
}

// Box numbers: "ISENTO" in any case is kept; an empty one is drawn from the
// sequence and formatted by the line company's parameters (eight digits,
// then the factory code in three).
TEST_F(GeraEtiqueta, BoxNumbersAreKeptOrDrawnForTheLine) {
  su->exec("SELECT setval('kavro_pcp.sq_numero_caixa', 122)");
  struct Caso {
    QString pedida, impressa;
  };
  const Caso casos[] = {{"isento", "isento"}, {"", "00000123007"}, {"ISENTO", "ISENTO"}};
  for (const Caso& c : casos) TGeraEtiquetaTesteira::CriarEtq(pedido(c.pedida));
  etiquetas::ThreadEtiqueta::esperaTodas();
  ASSERT_TRUE(impressora.espera(3));
  QStringList esperadas;
  for (const Caso& c : casos) esperadas << "^XA^FD" + c.impressa + "^FS^XZ\r\n";
  EXPECT_EQ(caixasImpressas(), esperadas);
}

// A second copy is recorded before it prints; one that the printer refuses
// leaves the box unmarked, and the record that was written stays the only
// one. The operator is told why.
TEST_F(GeraEtiqueta, ASecondCopyIsMarkedOnlyWhenItPrinted) {
  struct Caso {
    const char* nome;
    bool recusa;
    int marca;
  };
  const Caso casos[] = {{"printed", false, 1}, {"refused", true, 0}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    su->exec("UPDATE kavro_pcp.lote_entrada SET segunda_via = 0 WHERE id_lote_entrada = 930101");
    su->exec("DELETE FROM kavro_pcp.segunda_via");
    dialogos.clear();
    TEtiqueta e = pedido("CX930101");
    e.seta2ViaImpressa = true;
    e.idMotivoSegundaVia = 93;
    e.idLoteEntrada = 930101.0;
    // nothing listens on a port just let go: the printer refuses
    if (c.recusa) e.portaImpressora = QStringLiteral("tcp://127.0.0.1:%1").arg([] {
        ImpressoraLoopback fechada;
        return fechada.porta().section(':', -1).toInt();
      }());
    auto t = TGeraEtiquetaTesteira::CriarEtq(e);
    etiquetas::ThreadEtiqueta::esperaTodas();
    EXPECT_EQ(t->etiquetaImpressa(), !c.recusa);
    EXPECT_EQ(conta("SELECT segunda_via FROM kavro_pcp.lote_entrada WHERE id_lote_entrada = 930101"), c.marca);
    EXPECT_EQ(conta("SELECT count(*) FROM kavro_pcp.segunda_via WHERE id_lote_entrada = 930101"
                    " AND id_motivo_segunda_via = 93 AND estacao = 'ESTACAO TESTE'"),
              1);
    EXPECT_EQ(conta("SELECT count(*) FROM kavro_pcp.segunda_via"), 1);
    EXPECT_EQ(dialogos.texts().size(), c.recusa ? 1 : 0) << dialogos.texts().join(" | ").toStdString();
    if (c.recusa)
      EXPECT_TRUE(dialogos.texts()[0].endsWith("\nEtiqueta da caixa CX930101 não impressa."))
          << dialogos.texts()[0].toStdString();
  }
}

// A request that does not print records nothing, prints nothing, and still
// holds the lock for the pause; the next one prints.
TEST_F(GeraEtiqueta, ARequestThatDoesNotPrintRecordsNothing) {
  TEtiqueta e = pedido("CX930101");
  e.imprimeTesteira = false;
  e.seta2ViaImpressa = true;
  e.idMotivoSegundaVia = 93;
  e.idLoteEntrada = 930101.0;
  TGeraEtiquetaTesteira::CriarEtq(e);
  TGeraEtiquetaTesteira::CriarEtq(pedido("DEPOIS"));
  etiquetas::ThreadEtiqueta::esperaTodas();
  ASSERT_TRUE(impressora.espera(1));
  EXPECT_EQ(caixasImpressas(), QStringList{"^XA^FDDEPOIS^FS^XZ\r\n"});
  EXPECT_EQ(conta("SELECT count(*) FROM kavro_pcp.segunda_via"), 0);
  EXPECT_EQ(conta("SELECT segunda_via FROM kavro_pcp.lote_entrada WHERE id_lote_entrada = 930101"), 0);
}

// The layout's refusals, each shown on the UI thread while the thread holds
// the printer: the next request prints only after the operator closed it.
TEST_F(GeraEtiqueta, LayoutRefusalsAreToldOnTheUiThreadBeforeTheNextLabel) {
  struct Caso {
    int layout;
    QString texto;
    int fonte;
  };
  const Caso casos[] = {
      {9999, "Verifique a existência do Layout Informado(9999)!", 20},
      {kLayoutInativo, "O Layout Informado(9303) encontra-se inativo! Por favor, verifique!", 20},
      {kLayoutSemLinhas,
       "Etiqueta não impressa, faça a pesagem novamente.Layout (9302) ! Parametros: NUMERO_CAIXA = CX\nPESO = 12.5\n"
       "Total parametros: 2",
       20},
  };
  for (const Caso& c : casos) TGeraEtiquetaTesteira::CriarEtq(pedido("CX", c.layout));
  TGeraEtiquetaTesteira::CriarEtq(pedido("ULTIMA"));
  etiquetas::ThreadEtiqueta::esperaTodas();
  ASSERT_TRUE(impressora.espera(1));
  EXPECT_EQ(caixasImpressas(), QStringList{"^XA^FDULTIMA^FS^XZ\r\n"});
  ASSERT_EQ(dialogos.shown().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(dialogos.shown()[i].request.text, casos[i].texto);
    EXPECT_EQ(dialogos.shown()[i].request.fontSize, casos[i].fonte);
    EXPECT_TRUE(dialogos.shown()[i].request.errorSound);
    EXPECT_TRUE(dialogos.naInterface[i]);
    EXPECT_EQ(dialogos.trabalhosAoMostrar[i], 0);
  }
}

// A template layout prints through the template print with the request's
// parameters.
TEST_F(GeraEtiqueta, ATemplateLayoutPrintsItsTemplate) {
  auto t = TGeraEtiquetaTesteira::CriarEtq(pedido("MOD1", kModelo));
  etiquetas::ThreadEtiqueta::esperaTodas();
  ASSERT_TRUE(impressora.espera(1)) << dialogos.texts().join(" | ").toStdString();
  EXPECT_TRUE(t->etiquetaImpressa());
  EXPECT_EQ(caixasImpressas(), QStringList{"^XA^FDMOD1^FS^XZ\r\n"});
}

// The thread's statements never run on the screens' connection: a
// transaction left open there neither sees nor holds a label's writes.
TEST_F(GeraEtiqueta, TheThreadUsesAConnectionOfItsOwn) {
  db.connection().startTransaction();
  db.exec("UPDATE kavro_pcp.lote_entrada SET peso = 11 WHERE id_lote_entrada = 930101");
  TEtiqueta e = pedido("OUTRA");
  e.seta2ViaImpressa = true;
  e.idMotivoSegundaVia = 93;
  e.idLoteEntrada = 930101.0;
  TGeraEtiquetaTesteira::CriarEtq(e);
  etiquetas::ThreadEtiqueta::esperaTodas();
  db.connection().rollback();
  // the second copy's record was committed by the thread, not undone with
  // the screen's transaction
  EXPECT_EQ(conta("SELECT count(*) FROM kavro_pcp.segunda_via"), 1);
  EXPECT_EQ(conta("SELECT peso FROM kavro_pcp.lote_entrada WHERE id_lote_entrada = 930101"), 10);
}

}  // namespace
}  // namespace kavro::test
