// Box labels read at the weighing session on the demo plant's boxes: in
// "Leitor" an accepted box becomes a weighing at once with the box
// consumed, a hook rail weighs its boxes in one transaction, and a refused
// label shows its message and writes nothing; in "Leitor e Balança" the read
// opens the weighing and the scale gives the weight.
#include <gtest/gtest.h>

#include "SessaoPesagemFixture.h"
#include "desossa/leitura/LeituraSessao.h"

using namespace kavro;
using namespace kavro::test;

namespace {

// TENDAL REPROCESSO 1 reads in "Leitor", DESOSSA SUÍNOS in "Leitor e Balança".
constexpr int kLinhaLeitor = 4, kOrdemLeitor = 4011;
constexpr int kLinhaLeitorBalanca = 3, kOrdemLeitorBalanca = 3011;

class LeituraEtiqueta : public SessaoPesagem {
 protected:
  void SetUp() override {
    SessaoPesagem::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    permissoes(Permissoes{1, 1, 1});
    for (int l : {kLinhaLeitor, kLinhaLeitorBalanca})
      su->exec("INSERT INTO kavro_pcp.usuario_linha_producao (id_linha_producao, usuario) VALUES (:l, 'operador')"
               " ON CONFLICT DO NOTHING",
               {{"l", l}});
    // a generic scale: status at 1 ('E' stable), seven digits, three decimals
    su->exec("UPDATE kavro_pcp.parametro_balanca_item SET rotina = 'G', posicoes_peso = 2, tamanho_string = 7,"
             " numero_decimais = 3, posicoes_estab = 1, caracter_estab = 'E', utiliza_estabilizacao_balanca = 1"
             " WHERE id_parametro_balanca = 9101");
  }

  PesagemDesossaDetalhe& abreDemo(int linha, int ordem) {
    lista = std::make_unique<PesagemDesossaLista>(db);
    try {
      lista->FormShow();
    } catch (const Abort&) {
    }
    EXPECT_TRUE(lista->Q_Linha.locate("ID_LINHA_PRODUCAO", linha));
    lista->escolheLinha(lista->Q_Linha.recNo());
    EXPECT_TRUE(lista->Q_PesagemDesossa.locate("ID_ORDEM_PRODUCAO", ordem));
    sessao = std::make_unique<PesagemDesossaDetalhe>(db, *lista, &portas);
    sessao->FormCreate();
    sessao->FormShow();
    sessao->mostraMensagemPesagem = [this](const QString& t, int) { recusas << t; };
    scripted.clear();
    return *sessao;
  }
  // The weighings of an order: box number of the consumed box and weight.
  QStringList pesagens(int ordem) {
    const db::Result r = su->exec(
        "SELECT L.numero_caixa, PD.peso, PD.forma_entrada FROM kavro_pec.pesagem_desossa PD"
        " LEFT JOIN kavro_pcp.lote_entrada L ON L.id_lote_entrada = PD.id_lote_entrada"
        " WHERE PD.id_ordem_producao = :o ORDER BY PD.numero",
        {{"o", ordem}});
    QStringList l;
    for (int i = 0; i < r.rowCount(); ++i)
      l << QString("%1 %2 %3").arg(r.value(i, 0).toString()).arg(r.value(i, 1).toDouble(), 0, 'f', 3).arg(r.value(i, 2).toString());
    return l;
  }
  int pesagensDaOrdem(int ordem) {
    return su->exec("SELECT count(*) FROM kavro_pec.pesagem_desossa WHERE id_ordem_producao = :o", {{"o", ordem}})
        .value(0, 0)
        .toInt();
  }
  QString ditas() const { return (mensagens() + recusas).join(" | "); }
  QStringList recusas;  // the weighing message dialog's texts
};

}  // namespace

TEST_F(LeituraEtiqueta, InLeitorAStockBoxBecomesAWeighingAtOnceWithTheBoxConsumed) {
  PesagemDesossaDetalhe& s = abreDemo(kLinhaLeitor, kOrdemLeitor);
  ASSERT_EQ(s.modo(), 2);
  const int antes = pesagensDaOrdem(kOrdemLeitor);
  s.chegadaLeitor("950001001\r");
  EXPECT_FALSE(s.v_erro) << ditas().toStdString();
  ASSERT_EQ(pesagensDaOrdem(kOrdemLeitor), antes + 1) << ditas().toStdString();
  EXPECT_EQ(pesagens(kOrdemLeitor).last(), "950001001 61.300 L");
  EXPECT_EQ(scripted.sounds().back(), Sound::Success);
  // the same label again: the box is no longer in stock
  scripted.clear();
  s.chegadaLeitor("950001001");
  EXPECT_TRUE(s.v_erro);
  EXPECT_EQ(pesagensDaOrdem(kOrdemLeitor), antes + 1);
  EXPECT_TRUE(ditas().contains("Etiqueta não localizada no estoque!")) << ditas().toStdString();
}

TEST_F(LeituraEtiqueta, ARefusedLabelShowsItsMessageAndWritesNothing) {
  struct Caso {
    const char* codigo;
    const char* mensagem;
  } casos[] = {
      {"950004001", "bloqueado pelo Setor: 2-CONTROLE DE QUALIDADE! Pelo motivo: 1-TEMPERATURA ACIMA DO LIMITE!"},
      {"950005001", "bloqueado pelo processo de Bloqueio Produção"},
      {"950006001", "Produto com data validade vencida"},
      {"950007001", "Etiqueta se Encontra no Almoxarifado Devolução: \"ALMOXARIFADO DEVOLUÇÃO\""},
      {"950008001", "Esta etiqueta é de origem \"Devolução\" e a mesma encontra-se em aberto!"},
      {"950011001", "A Etiqueta lida pertence à Gancheira 2 !"},
      {"G3", "Etiqueta da Gancheira já foi desmontada em"},
      {"G99", "A Etiqueta de Gancheira não Encontrada no Sistema!"},
      // quartering boxes in "Leitor" where the cold loss is controlled: the rail stops at its first box
      {"G1", "Essa etiqueta de quarteio só pode ser lida na opção Leitor/Balança!"},
      {"950003001", "O Produto 9002 não pertence à Família CORTES TRASEIRO BOVINO"},
      {"P99", "Não foi encontrado o Pallet 99, verifique se o mesmo foi desmontado!"},
      {"OP000000401000090001", "Leitor e Balança"},
      {"999999001", "Etiqueta não localizada no estoque!"},
  };
  PesagemDesossaDetalhe& s = abreDemo(kLinhaLeitor, kOrdemLeitor);
  const QString antes = su->exec("SELECT string_agg(id_lote_entrada || ':' || cancelado || ':' || coalesce(id_pallet, 0),"
                                 " ',' ORDER BY id_lote_entrada) FROM kavro_pcp.lote_entrada")
                            .value(0, 0)
                            .toString();
  const int pesagensAntes = su->exec("SELECT count(*) FROM kavro_pec.pesagem_desossa").value(0, 0).toInt();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    scripted.clear();
    s.chegadaLeitor(c.codigo);
    EXPECT_TRUE(s.v_erro);
    EXPECT_TRUE(ditas().contains(QString::fromUtf8(c.mensagem))) << ditas().toStdString();
    EXPECT_TRUE(s.CodBarra.isEmpty());
  }
  EXPECT_EQ(su->exec("SELECT count(*) FROM kavro_pec.pesagem_desossa").value(0, 0).toInt(), pesagensAntes);
  EXPECT_EQ(su->exec("SELECT string_agg(id_lote_entrada || ':' || cancelado || ':' || coalesce(id_pallet, 0),"
                     " ',' ORDER BY id_lote_entrada) FROM kavro_pcp.lote_entrada")
                .value(0, 0)
                .toString(),
            antes);
}

TEST_F(LeituraEtiqueta, AHookRailIsWeighedWholeInOneTransactionOrNotAtAll) {
  PesagemDesossaDetalhe& s = abreDemo(kLinhaLeitor, kOrdemLeitor);
  // the rail's third box was weighed elsewhere already: the rail stops there
  // and the first two are given back
  su->exec("INSERT INTO kavro_pec.pesagem_desossa (id_ordem_producao, numero, peso, sequencial_produto, id_lote_entrada)"
           " SELECT 3011, 900, 1, L.sequencial_produto, L.id_lote_entrada FROM kavro_pcp.lote_entrada L"
           " WHERE L.numero_caixa = '950013001'");
  const int antes = pesagensDaOrdem(kOrdemLeitor);
  s.chegadaLeitor("G2");
  EXPECT_TRUE(s.v_erro);
  EXPECT_TRUE(ditas().contains("Etiqueta já lida na Desossa!")) << ditas().toStdString();
  EXPECT_EQ(pesagensDaOrdem(kOrdemLeitor), antes);
  EXPECT_EQ(su->exec("SELECT count(*) FROM kavro_pcp.lote_entrada WHERE numero_caixa IN ('950011001', '950012001')"
                     " AND cancelado = 0")
                .value(0, 0)
                .toInt(),
            2);
  // once that weighing is undone the whole rail is weighed, box by box
  su->exec("DELETE FROM kavro_pec.pesagem_desossa WHERE id_ordem_producao = 3011 AND numero = 900");
  scripted.clear();
  s.chegadaLeitor("G2");
  EXPECT_FALSE(s.v_erro) << ditas().toStdString();
  const QStringList l = pesagens(kOrdemLeitor);
  ASSERT_EQ(l.size(), antes + 3) << ditas().toStdString();
  EXPECT_TRUE(l[antes].startsWith("950011001 "));
  EXPECT_TRUE(l[antes + 1].startsWith("950012001 "));
  EXPECT_TRUE(l[antes + 2].startsWith("950013001 "));
}

TEST_F(LeituraEtiqueta, InLeitorEBalancaTheReadWaitsForTheScale) {
  PesagemDesossaDetalhe& s = abreDemo(kLinhaLeitorBalanca, kOrdemLeitorBalanca);
  ASSERT_EQ(s.modo(), 3);
  const int antes = pesagensDaOrdem(kOrdemLeitorBalanca);
  s.chegadaLeitor("950031001");
  EXPECT_FALSE(s.v_erro) << ditas().toStdString();
  EXPECT_TRUE(s.Pesando()) << ditas().toStdString();
  EXPECT_EQ(pesagensDaOrdem(kOrdemLeitorBalanca), antes) << "nothing recorded before the scale";
  EXPECT_FALSE(s.c("Edit3").texto.isEmpty());
  s.chegadaBalanca("I0000000", devices::LeituraBalanca::Origem::Serial);
  s.chegadaBalanca("E0006300", devices::LeituraBalanca::Origem::Serial);  // net 3.000 with the 3.3 kg trolley
  const QStringList l = pesagens(kOrdemLeitorBalanca);
  ASSERT_EQ(l.size(), antes + 1) << ditas().toStdString() << " pesando=" << s.Pesando() << " nova=" << s.Nova_Pesagem()
                                 << " peso=" << s.Peso_Gravar() << " tara=" << s.c("Label19").texto.toStdString();
  EXPECT_TRUE(l.last().startsWith("950031001 ")) << l.last().toStdString();
  EXPECT_TRUE(l.last().endsWith(" A")) << l.last().toStdString();
}

// The other ways a code comes in: typed in the label edit (F12) and left,
// and Ctrl+Shift+E's input box. A keyboard-wedge reader ("L") types into
// the label edit: after a refusal the typing mode stays on, so the next
// label can be read at once.
TEST_F(LeituraEtiqueta, TypedLabelsAndTheInputBoxAreReadAsTheReadersAre) {
  PesagemDesossaDetalhe& s = abreDemo(kLinhaLeitor, kOrdemLeitor);
  const int antes = pesagensDaOrdem(kOrdemLeitor);
  s.teclaPressionada(Qt::Key_F12, Qt::NoModifier);
  ASSERT_TRUE(s.c("CheckBox2").marcado);
  ASSERT_TRUE(s.c("Edit6").habilitado);
  s.digita("Edit6", " 950002001 ");
  s.saiu("Edit6");
  EXPECT_FALSE(s.v_erro) << ditas().toStdString();
  ASSERT_EQ(pesagensDaOrdem(kOrdemLeitor), antes + 1) << ditas().toStdString();
  EXPECT_EQ(pesagens(kOrdemLeitor).last(), "950002001 59.450 L");

  scripted.clear();
  // a box of a pallet the line takes down by itself: the pallet goes with it
  scripted.queueText(QString("950021001"));
  s.teclaPressionada(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(pesagensDaOrdem(kOrdemLeitor), antes + 2) << ditas().toStdString();
  EXPECT_TRUE(pesagens(kOrdemLeitor).last().startsWith("950021001 ")) << pesagens(kOrdemLeitor).last().toStdString();
  EXPECT_EQ(su->exec("SELECT count(*) FROM kavro_pcp.lote_entrada WHERE id_pallet = 1").value(0, 0).toInt(), 0);
  EXPECT_FALSE(su->exec("SELECT data_desmontagem FROM kavro_pcp.pallet WHERE id_pallet = 1").value(0, 0).isNull());

  // a keyboard-wedge reader: a refused label leaves the typing mode on
  s.parametroPeriferico.TipoLeitor = "L";
  if (!s.c("CheckBox2").marcado) s.teclaPressionada(Qt::Key_F12, Qt::NoModifier);
  scripted.clear();
  s.digita("Edit6", "950004001");
  s.saiu("Edit6");
  EXPECT_TRUE(s.v_erro);
  EXPECT_TRUE(s.erroUSB);
  EXPECT_TRUE(ditas().contains("bloqueado")) << ditas().toStdString();
  EXPECT_TRUE(s.c("CheckBox2").marcado);
  EXPECT_TRUE(s.c("Edit6").habilitado);
  EXPECT_TRUE(s.c("Edit6").texto.isEmpty());
  EXPECT_EQ(pesagensDaOrdem(kOrdemLeitor), antes + 2);
}
