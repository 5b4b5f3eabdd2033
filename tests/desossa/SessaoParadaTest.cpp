#include <gtest/gtest.h>

#include "desossa/PesagemDesossaDetalhe.h"
#include "desossa/SessaoPesagemFixture.h"

namespace kavro::test {
namespace {

// What the session tells the list's stop control.
class ParadaContada : public ControleParada {
 public:
  int atividades = 0, paradas = 0;
  double tabela = 0;
  void atividade() override { ++atividades; }
  void setIdTabelaPCP(double t) override { tabela = t; }
  void ativaParadaProducao() override { ++paradas; }
};

// A label read and a weighing are the operator at work even without a key
// (a keyboard-less reader line); "Alt+F12-Parar" hands the order's plan to the
// stop control and opens the stop, closing an open weighing first.
TEST_F(SessaoPesagem, TheSessionReportsActivityAndStopsToTheListsStopControl) {
  ParadaContada contada;
  lista = std::make_unique<PesagemDesossaLista>(db, &contada);
  try {
    lista->FormShow();
  } catch (const Abort&) {
  }
  ASSERT_TRUE(lista->Q_Linha.locate("ID_LINHA_PRODUCAO", kLinha));
  lista->escolheLinha(lista->Q_Linha.recNo());
  ASSERT_TRUE(lista->Q_PesagemDesossa.locate("ID_ORDEM_PRODUCAO", kOrdem));
  sessao = std::make_unique<PesagemDesossaDetalhe>(db, *lista, &portas);
  sessao->FormCreate();
  sessao->FormShow();

  int antes = contada.atividades;
  sessao->chegadaLeitor("999999001");
  EXPECT_EQ(contada.atividades, antes + 1) << "a label read";
  antes = contada.atividades;
  sessao->B_ConfirmaClick(PesagemDesossaDetalhe::OrigemConfirmacao::Automatica);
  EXPECT_EQ(contada.atividades, antes + 1) << "a weighing from the scale";

  sessao->teclaPressionada(Qt::Key_F1, Qt::NoModifier);
  ASSERT_TRUE(sessao->Pesando());
  sessao->b_pararClick();
  EXPECT_FALSE(sessao->Pesando()) << "the weighing is closed before the stop";
  EXPECT_EQ(contada.paradas, 1);
  EXPECT_EQ(contada.tabela, kTabela);
}

}  // namespace
}  // namespace kavro::test
