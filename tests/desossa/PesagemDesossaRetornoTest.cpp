// Returns of raw material: a box weighed into an order is read on the
// return screen, weighed on the scale, becomes a new box linked to the box
// read and gets its label from the background; its second copy needs the
// right; its reversal gives everything back.
#include <gtest/gtest.h>

#include "SessaoPesagemFixture.h"
#include "desossa/retorno/PesagemDesossaRetorno.h"
#include "desossa/sessao/Dispositivos.h"
#include "labels/FilaImpressao.h"
#include "labels/GeraEtiquetaProducao.h"
#include "labels/Impressora.h"
#include "labels/saida/ImpressoraEstacao.h"
#include "support/ImpressoraLoopback.h"

using namespace kavro;
using namespace kavro::test;

namespace {

class Retorno : public SessaoPesagem {
 protected:
  void SetUp() override {
    SessaoPesagem::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    etiquetas::setImpressora(&saida);
    su->exec("UPDATE kavro_pcp.parametro_balanca_item SET rotina = 'G', posicoes_peso = 2, tamanho_string = 7,"
             " numero_decimais = 3, posicoes_estab = 1, caracter_estab = 'E', utiliza_estabilizacao_balanca = 1");
    // the box's label: a line-based layout printing the new box number
    su->exec("INSERT INTO kavro_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql) VALUES"
             " (9105, 'RETORNO', 'S', 0, 'SELECT CAST(:NUMERO_CAIXA AS text) AS caixa, CAST(:PESO AS numeric) AS peso')");
    su->exec("INSERT INTO kavro_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo)"
             " VALUES (91051, 9105, 1, 0)");
    su->exec("INSERT INTO kavro_ven.layout_exp_campo (id_layout_exp_registro, ordem, tipo, conteudo) VALUES"
             " (91051, 1, 'C', '^XA^FD'), (91051, 2, 'V', 'caixa'), (91051, 3, 'C', '^FS^XZ')");
    su->exec("INSERT INTO kavro_mat.material (codigo_material, descricao, id_layout_exp) VALUES ('MAT9101', 'M', 9105)");
    su->exec("UPDATE kavro_ven.produto SET codigo_material = 'MAT9101' WHERE sequencial_produto = 9101");
    // the box read: fed into deboning on the order, 10 kg
    su->exec("INSERT INTO kavro_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, quantidade,"
             " data_producao, data_validade, origem, expedido) VALUES (910199, '000910199', 9101, 10, 1,"
             " '2026-12-01', '2027-01-15 13:45', 'QA', 1)");
    su->exec("INSERT INTO kavro_pec.pesagem_desossa (id_ordem_producao, numero, peso, sequencial_produto, nome_terminal,"
             " id_lote_entrada) VALUES (:o, 1, 10, 9101, 'OUTRA', 910199)",
             {{"o", kOrdem}});
  }
  void TearDown() override {
    etiquetas::setImpressora(nullptr);
    SessaoPesagem::TearDown();
  }
  PesagemDesossaRetorno& abreRetorno() {
    auto& s = abre();
    EntradaRetorno e;
    e.tara = 0;
    e.periferico = s.parametroPeriferico;
    e.balanca = paraLeitura(s.parametroPeriferico);
    e.portaImpressora = "  " + impressora.porta() + " ";
    retorno = std::make_unique<PesagemDesossaRetorno>(db, *lista, e);
    retorno->FormShow();
    retorno->abreFechaPesagem();
    return *retorno;
  }
  // reads the box and weighs `gramas` once the scale has shown zero
  void pesa(PesagemDesossaRetorno& r, int gramas, const QString& caixa = "000910199") {
    r.edtEtiqueta = caixa;
    r.saiEtiqueta();
    ASSERT_TRUE(r.Pesando) << mensagens().join(" | ").toStdString();
    r.chegadaBalanca("E0000000");
    r.chegadaBalanca(QString("E%1").arg(gramas, 7, 10, QChar('0')));
    ASSERT_TRUE(r.confirmaHabilitado);
    r.confirma();
  }
  QString tabela(const QString& sql) {
    const db::Result res = su->exec(sql);
    QStringList linhas;
    for (int i = 0; i < res.rowCount(); ++i) {
      QStringList c;
      for (int j = 0; j < res.columnCount(); ++j) c << res.value(i, j).toString();
      linhas << c.join(',');
    }
    return linhas.join('\n');
  }
  QString estado() {
    return tabela("SELECT * FROM kavro_pcp.lote_entrada ORDER BY id_lote_entrada") + "\n--\n" +
           tabela("SELECT * FROM kavro_pec.entrada_desossa_retorno ORDER BY 1");
  }

  ImpressoraLoopback impressora;
  etiquetas::ImpressoraEstacao saida;
  std::unique_ptr<PesagemDesossaRetorno> retorno;
};

TEST(RetornoEtiqueta, TypedLabelsArePaddedToSixteenCharacters) {
  struct Caso {
    QString texto;
    bool manual;
    std::optional<int> digitos;
    QString esperado;
  };
  const Caso casos[] = {
      {"1234", true, std::nullopt, "R000000000001234"},  // no parameter for the length
      {"A77", true, 5, "A000000000000077"},              // a parameter with other digits
      {"R12", true, std::nullopt, "R000000000000012"},
      {"1234", true, 4, "1234"},                         // the parameter knows the code
      {"1234", false, std::nullopt, "1234"},             // read by the reader
      {"PA", true, std::nullopt, "PA"},
      {"0000000000000001", true, std::nullopt, "0000000000000001"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(PesagemDesossaRetorno::normaliza(c.texto, c.manual, c.digitos), c.esperado) << c.texto.toStdString();
    EXPECT_EQ(c.esperado.size() == 16 || c.esperado == c.texto, true);
  }
}

// The whole road: the box read, weighed from the scale, becomes a new box
// linked to it; its label reaches the printer while the screen is ready for
// the next unit; reversing the return gives everything back.
TEST_F(Retorno, AReturnBecomesANewBoxLinkedToTheBoxReadAndIsReversed) {
  auto& r = abreRetorno();
  const QString antes = estado();
  pesa(r, 3250);
  ASSERT_FALSE(r.erro) << mensagens().join(" | ").toStdString();
  const db::Result novo = su->exec(
      "SELECT R.id_lote_entrada_lido, R.peso_retorno, R.qtde_pecas_retorno, R.id_ordem_producao, LE.numero_caixa,"
      " LE.peso, LE.sequencial_produto, LE.producao, LE.quarteio, LE.desossa, LE.data_validade, LE.origem"
      " FROM kavro_pec.entrada_desossa_retorno R JOIN kavro_pcp.lote_entrada LE"
      " ON LE.id_lote_entrada = R.id_lote_entrada_retorno");
  ASSERT_EQ(novo.rowCount(), 1);
  EXPECT_EQ(novo.value(0, 0).toLongLong(), 910199);
  EXPECT_DOUBLE_EQ(novo.value(0, 1).toDouble(), 3.25);
  EXPECT_EQ(novo.value(0, 3).toLongLong(), kOrdem);
  const QString caixa = novo.value(0, 4).toString();
  EXPECT_DOUBLE_EQ(novo.value(0, 5).toDouble(), 3.25);
  EXPECT_EQ(novo.value(0, 6).toInt(), 9101);
  EXPECT_EQ(novo.value(0, 7).toInt() + novo.value(0, 8).toInt() + novo.value(0, 9).toInt(), 3);
  EXPECT_EQ(novo.value(0, 10).toDateTime(), QDateTime(QDate(2027, 1, 15), QTime(0, 0))) << "truncated to the day";
  EXPECT_EQ(novo.value(0, 11).toString(), "QA");
  EXPECT_EQ(r.mensagem, "Etiqueta : " + caixa + ". Peso Liquido: 3.25, Gravada com Sucesso");
  EXPECT_EQ(r.Q_PesagemRetorno.recordCount(), 1);
  // the label, from the background, with the new box number
  etiquetas::FilaImpressao::esperaOciosa();
  ASSERT_TRUE(impressora.espera(1)) << mensagens().join(" | ").toStdString();
  EXPECT_EQ(QString::fromLatin1(impressora.trabalhos()[0].bytes), "^XA^FD" + caixa + "^FS^XZ\r\n");

  PesagemDesossaRetornoEstorno estorno(r);
  EXPECT_EQ(estorno.edtEtiqueta, caixa) << "the newest return is offered";
  EXPECT_TRUE(estorno.okHabilitado);
  EXPECT_EQ(estorno.peso, "3.250");
  EXPECT_TRUE(estorno.ok());
  EXPECT_EQ(mensagens().last(), "Estorno realizado com sucesso!");
  EXPECT_EQ(estado(), antes);
  EXPECT_EQ(r.Q_PesagemRetorno.recordCount(), 0);
}

// 10 kg weighed into deboning, 7 kg back already: 3.5 kg more is refused,
// 3 kg is accepted; and the next weight waits for the scale to show zero.
TEST_F(Retorno, TheReturnsOfABoxNeverWeighMoreThanItsDeboningWeighing) {
  auto& r = abreRetorno();
  pesa(r, 7000);
  ASSERT_FALSE(r.erro);
  pesa(r, 3500);
  EXPECT_EQ(su->exec("SELECT count(*) FROM kavro_pec.entrada_desossa_retorno").value(0, 0).toInt(), 1);
  EXPECT_EQ(mensagens().last(), "Atenção! O Peso da Etiqueta Lida: 10.000 é Menor que o Peso de Retorno: 10.500 !");
  pesa(r, 3000);
  EXPECT_FALSE(r.erro) << mensagens().join(" | ").toStdString();
  EXPECT_EQ(su->exec("SELECT count(*), sum(peso_retorno) FROM kavro_pec.entrada_desossa_retorno").value(0, 1).toDouble(),
            10.0);
  // no zero in between: the weight is not taken
  r.edtEtiqueta = "000910199";
  r.saiEtiqueta();
  r.chegadaBalanca("E0001000");
  EXPECT_FALSE(r.confirmaHabilitado);
  r.chegadaBalanca("E0000000");
  r.chegadaBalanca("E0001000");
  EXPECT_TRUE(r.confirmaHabilitado);
}

TEST_F(Retorno, ALabelNotFedIntoTheOrderIsRefused) {
  auto& r = abreRetorno();
  r.edtEtiqueta = "999999999";
  r.saiEtiqueta();
  EXPECT_FALSE(r.Pesando);
  EXPECT_EQ(mensagens(), (QStringList{"Etiqueta inválida, ou não Efetuada a Entrada na Desossa!",
                                      "Não foi encontrada a Ordem de Produção para a Etiqueta Lida!"}));
}

// F10: the release login, proved by the server with the person's password,
// and the person's right, then the reason; without either nothing is
// printed or recorded.
TEST_F(Retorno, ASecondCopyNeedsAProvedLoginWithTheEmployeesRight) {
  auto& r = abreRetorno();
  pesa(r, 2000);
  etiquetas::FilaImpressao::esperaOciosa();
  ASSERT_TRUE(impressora.espera(1));
  struct Caso {
    const char* nome;
    QString senha;
    int direito;
    int impressas, registros;
  };
  int motivosPedidos = 0;
  r.mostraSegundaVia = [&](double) {
    ++motivosPedidos;
    return std::optional<double>(1);
  };
  const QString senha = tdb.passwordOf("supervisor");
  ASSERT_FALSE(senha.isEmpty());
  const Caso casos[] = {{"wrong password", senha + "x", 1, 1, 0},
                        {"no right", senha, 0, 1, 0},
                        {"allowed", senha, 1, 2, 1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    su->exec("UPDATE kavro_rh.funcionario SET permite_impressao_2_via = :d WHERE username = 'supervisor'",
             {{"d", c.direito}});
    scripted.queueCredentials(std::make_pair(QString("SUPERVISOR"), c.senha));
    r.atualizaGrade();
    r.segundaVia();
    etiquetas::FilaImpressao::esperaOciosa();
    if (c.impressas == 2) ASSERT_TRUE(impressora.espera(2));
    EXPECT_EQ(int(impressora.trabalhos().size()), c.impressas);
    EXPECT_EQ(su->exec("SELECT count(*) FROM kavro_pcp.segunda_via").value(0, 0).toInt(), c.registros);
  }
  EXPECT_EQ(motivosPedidos, 1);
  EXPECT_TRUE(mensagens().contains("Usuário sem permissão para emitir segunda via de etiqueta! Verifique as permissões "
                                   "no cadastro de funcionário!"));
  EXPECT_EQ(su->exec("SELECT segunda_via FROM kavro_pcp.lote_entrada L JOIN kavro_pec.entrada_desossa_retorno R"
                     " ON R.id_lote_entrada_retorno = L.id_lote_entrada")
                .value(0, 0)
                .toInt(),
            1);
}

// A return whose box left stock cannot be reversed.
TEST_F(Retorno, AReturnWhoseBoxLeftStockIsNotReversed) {
  auto& r = abreRetorno();
  pesa(r, 1000);
  su->exec("UPDATE kavro_pcp.lote_entrada SET expedido = 1 WHERE id_lote_entrada IN"
           " (SELECT id_lote_entrada_retorno FROM kavro_pec.entrada_desossa_retorno)");
  const QString antes = estado();
  PesagemDesossaRetornoEstorno estorno(r);
  EXPECT_FALSE(estorno.ok());
  EXPECT_EQ(mensagens().last(), "Operação não permitida! Esta Etiqueta já foi baixada no estoque!");
  EXPECT_EQ(estado(), antes);
  estorno.F3();
  estorno.edtEtiqueta = "777";
  estorno.saiEtiqueta();
  EXPECT_FALSE(estorno.okHabilitado);
  EXPECT_EQ(mensagens().last(), "Número de Etiqueta inexistente ou não foi lida na Conferência de Abate !");
}

}  // namespace

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "desossa/ui/U_PesagemDesossaRetorno.h"
#include "labels/U_EtiquetaZPL.h"
#include "support/ImpressoraPresa.h"

namespace {

// The window over the screen: the operator opens the weighing (F1), types
// the box (F6 manual), the scale weighs, F5 confirms; with the printer
// hanging the label waits on its thread while the next unit is weighed on
// the same screen; once the printer gives up, each label's failure is told.
TEST_F(Retorno, TheWindowWeighsTheNextUnitWhileThePrinterHangs) {
  const QString porta = impressora.porta();
  ImpressoraPresa presa({porta}, etiquetas::MsgAbrirConexao(porta));
  etiquetas::setImpressora(&presa);
  // typed box numbers of nine digits are this plant's whole box number
  su->exec("UPDATE kavro_pcp.item_parametro_codigo_barras SET qtd_digitos = 9 WHERE id_parametro_codigo_barras ="
           " (SELECT id_parametro_codigo_barras FROM kavro_pcp.parametro_codigo_barras WHERE campo_chave = 9)"
           " AND coluna_relacionada = 'NUMERO_CAIXA'");
  auto& r = abreRetorno();
  r.abreFechaPesagem();  // the window opens it again with F1
  ui::TF_PesagemDesossaRetorno tela(r);
  tela.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));
  QTest::keyClick(&tela, Qt::Key_F1);
  ASSERT_TRUE(r.pesagemAberta) << mensagens().join(" | ").toStdString();
  QStringList caixas;
  for (int gramas : {1500, 2500}) {
    if (!r.manual) QTest::keyClick(&tela, Qt::Key_F6);
    tela.edtEtiqueta->setFocus();
    QTest::keyClicks(tela.edtEtiqueta, "000910199");
    QTest::keyClick(tela.edtEtiqueta, Qt::Key_Return);
    ASSERT_TRUE(r.Pesando) << mensagens().join(" | ").toStdString();
    r.chegadaBalanca("E0000000");
    r.chegadaBalanca(QString("E%1").arg(gramas, 7, 10, QChar('0')));
    QTest::keyClick(&tela, Qt::Key_F5);
    QApplication::processEvents();
    ASSERT_EQ(tela.grade->rowCount(), int(caixas.size()) + 1) << mensagens().join(" | ").toStdString();
    caixas.prepend(tela.grade->item(0, 0)->text());
  }
  EXPECT_EQ(etiquetas::ThreadEtiqueta::ativas(), 2) << "both labels still wait for the printer";
  EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
  saveScreenshot(&tela, "retorno_materia_prima");
  presa.solta(porta);
  etiquetas::FilaImpressao::esperaOciosa();
  EXPECT_EQ(mensagens().size(), 2) << mensagens().join(" | ").toStdString();
}

}  // namespace
