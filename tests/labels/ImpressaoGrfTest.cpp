// Printer graphics upload on a real database: which packages the layouts in
// use mark, and what the sender delivers, logs and leaves to retry.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "database/U_Datamodule_Library.h"
#include "forms/Dialogs.h"
#include "labels/FilaImpressao.h"
#include "labels/ImpressaoEtiquetaInternaGRF.h"
#include "labels/Impressora.h"
#include "labels/PortaImpressao.h"
#include "labels/U_EtiquetaZPL.h"
#include "support/ImpressoraPresa.h"
#include "support/TestDatabase.h"

using namespace kavro;
using namespace kavro::etiquetas;
using kavro::test::TestDatabase;

namespace {

// A printer whose port refuses the files holding "RECUSA".
class ImpressoraGrf : public Impressora {
 public:
  // One entry per accepted send, written as "port|data", in arrival order.
  QStringList recebidos;
  // Opening a text channel always fails, so any file that reaches the printer went through
  // enviaDados.
  std::unique_ptr<CanalImpressao> abreTexto(const QString& porta) override { throw Error(MsgAbrirPorta(porta)); }
  void enviaDados(const QString& dados, const QString& porta) override {
    // Only SIF.GRF carries "RECUSA" in its content, so it is the one file refused. It shows up in
    // the log as "FALHA: Acesso Negado".
    if (dados.contains(QLatin1String("RECUSA"))) throw Error(MsgAbrirPorta(porta));
    recebidos << porta + u'|' + dados;
  }
};

class ImpressaoGrf : public ::testing::Test {
 protected:
  void SetUp() override {
    KAVRO_REQUIRE_DB();
    su = tdb.superuser();
    host = tdb.user("operador");
    db.attachHandle(host->handle());
    setImpressora(&impressora);
    setDialogService(&roteiro);
    // Rows are deleted children first, then parents. In the seed, package 71 (LOGOS) is used by
    // layouts 801 and 802, 73 (SELOS) by 803, and 74 (OUTRO) only by 804, which is not in use. 72
    // (FONTES) has no layout. LOGOS holds one file and SELOS holds two.
    for (const char* sql : {
             // the demo plant's packages make way for a small set of our own
             "DELETE FROM kavro_pcp.arquivos_grf_impressao", "DELETE FROM kavro_ven.layout_exp_grf",
             "DELETE FROM kavro_pcp.arquivos_grf", "DELETE FROM kavro_pcp.pacote_grf",
             "INSERT INTO kavro_ven.layout_exp (id_layout_exp, descricao) VALUES "
             "(801, 'CAIXA MI'), (802, 'CAIXA ME'), (803, 'LINHA 2'), (804, 'SEM USO')",
             "INSERT INTO kavro_pcp.pacote_grf (id_pacote_grf, descricao) VALUES "
             "(71, 'LOGOS'), (72, 'FONTES'), (73, 'SELOS'), (74, 'OUTRO')",
             "INSERT INTO kavro_ven.layout_exp_grf (id_layout_exp, id_pacote_grf) VALUES "
             "(801, 71), (802, 71), (803, 73), (804, 74)",
             "INSERT INTO kavro_pcp.arquivos_grf (id_arquivos_grf, id_pacote_grf, nome_arquivo, arquivo) VALUES "
             "(1, 71, 'LOGO.GRF', '~DGR:LOGO.GRF,4,1,FF'), (2, 73, 'SIF.GRF', '~DGR:SIF.GRF,RECUSA'), "
             "(3, 73, 'HALAL.GRF', '~DGR:HALAL.GRF,4,1,00')"})
      su->exec(QString::fromLatin1(sql));
    // Clause key 99 lists the layouts in use. With 801 to 803 listed, LOGOS and SELOS get marked
    // and OUTRO does not.
    LimpaClausulaIn(99, db);
    for (double id : {801.0, 802.0, 803.0}) InsereClausulaIn(99, id, db);
  }
  void TearDown() override {
    setImpressora(nullptr);
    setDialogService(nullptr);
  }
  // Lists the descriptions of the marked packages in the screen's package order.
  QStringList marcados(const ImpressaoEtiquetaInternaGRF& f) {
    QStringList out;
    for (const auto& p : f.pacotes)
      if (p.marcado) out << p.descricao;
    return out;
  }
  // Counts the recorded uploads. In these tests only files the printer accepted add a row.
  int registros() {
    return host->exec(QStringLiteral("SELECT count(*) FROM kavro_pcp.arquivos_grf_impressao")).value(0, 0).toInt();
  }
  TestDatabase tdb;
  std::unique_ptr<db::Connection> su, host;
  TDatabase db{"Data_Base"};
  ImpressoraGrf impressora;
  ScriptedDialogs roteiro;
  // dir is declared before ini, so it already exists when arquivoPortIni builds each test's own
  // port file from its path.
  QTemporaryDir dir;
  QString ini = arquivoPortIni(dir.path());
};

TEST_F(ImpressaoGrf, LayoutsInUseMarkTheirPackagesAndAFailedFileStaysForTheNextRound) {
  ImpressaoEtiquetaInternaGRF f(db, ini);
  f.FormShow();
  EXPECT_EQ(marcados(f), QStringList({"LOGOS", "SELOS"}));
  EXPECT_EQ(f.layouts.size(), 3u);
  EXPECT_TRUE(f.arquivosHabilitado());

  // Until a port is written to the ini, Arquivos returns nothing and tells the operator.
  EXPECT_FALSE(f.Arquivos().has_value());  // no port chosen yet
  EXPECT_EQ(roteiro.texts(), QStringList({"A porta de impressão não foi selecionada!"}));
  gravaPortaImpressao(ini, QStringLiteral("tcp://10.0.0.9:9100"));

  auto envio = f.Arquivos();
  ASSERT_TRUE(envio.has_value());
  EXPECT_EQ(envio->sPorta, "tcp://10.0.0.9:9100");
  // Three files: LOGO.GRF from LOGOS, plus SIF.GRF and HALAL.GRF from SELOS.
  ASSERT_EQ(envio->arquivos.size(), 3u);
  envio->Enviar();
  // the files go out on the port's worker; their outcomes arrive in order
  FilaImpressao::esperaOciosa();
  EXPECT_FALSE(envio->enviando());
  EXPECT_EQ(envio->log, QStringList({"SUCESSO: Arquivo LOGO.GRF OK!", "FALHA: Acesso Negado. Arquivo SIF.GRF",
                                     "SUCESSO: Arquivo HALAL.GRF OK!"}));
  // A delivered file is unmarked and a refused one stays marked. The marks are what the next
  // Enviar sends.
  EXPECT_FALSE(envio->arquivos[0].marcado);
  EXPECT_TRUE(envio->arquivos[1].marcado);
  EXPECT_EQ(envio->arquivos[1].status, "Falhou");
  EXPECT_EQ(envio->arquivos[2].status, "Enviado com sucesso!");
  EXPECT_EQ(roteiro.texts().last(), "Procedimento de Envio concluído com falhas, verifique e tente novamente!");
  // Two rows for the two accepted files, each carrying its package, the operator and the port.
  EXPECT_EQ(registros(), 2);
  const db::Result r = host->exec(QStringLiteral(
      "SELECT nome_arquivo, descricao_pacote, usuario_impressao, porta_impressao FROM kavro_pcp.arquivos_grf_impressao "
      "ORDER BY id_arquivos_grf_impressao"));
  EXPECT_EQ(r.value(0, 0).toString(), "LOGO.GRF");
  EXPECT_EQ(r.value(0, 1).toString(), "LOGOS");
  EXPECT_EQ(r.value(0, 2).toString(), "operador");
  EXPECT_EQ(r.value(0, 3).toString(), "tcp://10.0.0.9:9100");

  // the second round retries exactly the failed file
  impressora.recebidos.clear();
  // Only SIF.GRF is still marked, and it is refused again. Nothing reaches the printer, and the
  // log restarts with this round's single outcome.
  envio->Enviar();
  FilaImpressao::esperaOciosa();
  EXPECT_TRUE(impressora.recebidos.isEmpty());
  EXPECT_EQ(envio->log, QStringList({"FALHA: Acesso Negado. Arquivo SIF.GRF"}));
}

TEST_F(ImpressaoGrf, TheGenericPortSendsNothing) {
  gravaPortaImpressao(ini, QStringLiteral("GENERIC"));
  ImpressaoEtiquetaInternaGRF f(db, ini);
  f.FormShow();
  // All packages are marked, but only LOGOS and SELOS hold files, so three files are listed.
  f.SelecionarTodos();
  auto envio = f.Arquivos();
  ASSERT_TRUE(envio.has_value());
  envio->Enviar();
  EXPECT_TRUE(impressora.recebidos.isEmpty());
  for (const auto& a : envio->arquivos) {
    EXPECT_EQ(a.status, "Falhou");
    EXPECT_TRUE(a.marcado);
  }
  // One invalid-port message per file. Nothing is sent and nothing is recorded.
  EXPECT_EQ(roteiro.texts().count("Porta inválida! (GENERIC)"), 3);
  EXPECT_EQ(registros(), 0);
  // Inverting a full selection leaves none marked, so Arquivos refuses to build a round.
  f.InverterSelecao();
  EXPECT_TRUE(marcados(f).isEmpty());
  EXPECT_FALSE(f.Arquivos().has_value());
  EXPECT_EQ(roteiro.texts().last(), "É Necessário selecionar ao menos um pacote com arquivo!");
}

// A printer slow to take the files does not hold the screen: the round is
// under way when Enviar returns, a second press adds nothing, and each
// outcome is logged and recorded as it comes.
TEST_F(ImpressaoGrf, TheScreenDoesNotWaitForThePrinter) {
  const QString porta = QStringLiteral("tcp://10.0.0.9:9100");
  gravaPortaImpressao(ini, porta);
  // The held printer keeps the port busy until solta, which keeps the round under way while the
  // test looks at it.
  kavro::test::ImpressoraPresa presa({porta});
  setImpressora(&presa);
  ImpressaoEtiquetaInternaGRF f(db, ini);
  f.FormShow();
  auto envio = f.Arquivos();
  ASSERT_TRUE(envio.has_value());
  int mudancas = 0;
  envio->aoMudar = [&] { ++mudancas; };
  envio->Enviar();
  EXPECT_TRUE(envio->enviando());
  // Pressed while the round runs, this adds nothing. That is why only three openings, three
  // changes and three log lines are counted after release.
  envio->Enviar();
  EXPECT_TRUE(envio->log.isEmpty());
  EXPECT_TRUE(roteiro.texts().isEmpty());
  EXPECT_EQ(registros(), 0);
  presa.solta(porta);
  FilaImpressao::esperaOciosa();
  EXPECT_FALSE(envio->enviando());
  EXPECT_EQ(envio->log, QStringList({"SUCESSO: Arquivo LOGO.GRF OK!", "SUCESSO: Arquivo SIF.GRF OK!",
                                     "SUCESSO: Arquivo HALAL.GRF OK!"}));
  EXPECT_EQ(mudancas, 3);
  EXPECT_EQ(roteiro.texts(), QStringList{"Procedimento de Envio concluído!"});
  // This printer refuses nothing, so SIF.GRF is delivered too and all three files are recorded.
  EXPECT_EQ(registros(), 3);
  EXPECT_EQ(presa.passos().count("abre " + porta), 3);
}

}  // namespace
