/*
 * Checks validaEtiquetaCaixa and the separate refusal builders of the box-label reading.
 * validaEtiquetaCaixa takes a FatosCaixa and returns an optional Recusa. An empty result means the
 * box is accepted; otherwise the first failing check fills texto, forma, fonte, desfecho and
 * marcaGancheira. The main table starts every case from aceito() and changes only what one check
 * looks at. The number that opens a case name is that check's place in the order, and cases such
 * as "1 before 2" pin the order by breaking two checks at once. The other tests call each recusa
 * function directly and compare results through confere.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "desossa/leitura/ValidacaoCaixa.h"

using namespace kavro::leitura;

namespace {

using F = FormaMensagem;
using D = Desfecho;
using M = ModoEntrada;

// Fixed reading day, also given to the lot as its validity. A box that expires today passes, and
// one expiring a day earlier is refused, shown as 14/12/2026 in the expected text.
const QDate kHoje(2026, 12, 15);

// A stock box every check accepts.
FatosCaixa aceito() {
  FatosCaixa f;
  // In Leitor mode check 5 refuses a quartering box; switching to LeitorBalanca, or setting
  // versaoControleEstoque to 2, accepts it.
  f.modo = M::Leitor;
  // A twelve-digit number with 12 passes check 2. Dropping one digit, or an empty number with 9,
  // gives "Código de Barras Inválido!". An empty number with 0 passes this check and falls to the
  // missing-lot refusal instead.
  f.corte = {"000103001123", 12};
  LoteLido l;
  l.idLoteEntrada = 31;
  // PRD with liberado 1: check 3 refuses only a DEV lot that is not released (liberado 0), so a
  // released DEV lot still passes.
  l.especieMovimento = "PRD";
  l.liberado = 1;
  // Same SIF as f.ordem.sif below. Check 6 refuses a differing lot SIF, but not when the lot's SIF
  // is empty or the order's is blank.
  l.codigoSif = "1234";
  l.dataValidade = kHoje;
  l.codigoProduto = "1001";
  l.descricaoProduto = "ALCATRA";
  // lote is optional; resetting it makes check 7 answer "Etiqueta Inexistente!" with
  // marcaGancheira set.
  f.lote = l;
  f.ordem.sif = "1234";
  // These two ids reappear in the SIF refusal as raw-material lot 1011 of production order 101.
  f.entradaIdOrdemProducao = 1011;
  f.entradaIdTabelaPcp = 101;
  f.hoje = kHoje;
  // Turns on check 9; with 0 even a validity in 2020 is accepted.
  f.bloqueiaMateriaPrimaVencida = 1;
  return f;
}

// One row of the check table: muda edits the accepted facts. When texto is empty, only the absence
// of a refusal is checked and the remaining fields are ignored.
struct Caso {
  const char* nome;
  std::function<void(FatosCaixa&)> muda;
  QString texto;  // empty: accepted
  F forma;
  int fonte;
  D desfecho;
  // Expected marcaGancheira, which the table sets true only for the cut, missing-lot,
  // already-weighed, quartering and reception refusals.
  bool marca;
};

// Shared by check 3 here and by the reader pre-check in a later test, both expecting MultiLinha,
// 20 and ReinicioLeitor.
const QString kDevolucao =
    "Operação não permitida! Esta etiqueta é de origem \"Devolução\" e a mesma encontra-se em aberto! "
    "É necessário concluir a Devolução para efetuar a saida desta etiqueta!";

TEST(LeituraValidacaoCaixa, CheckTableInItsOrder) {
  const Caso casos[] = {
      {"accepted", [](FatosCaixa&) {}, "", F::Painel, 0, D::Falha, false},
      {"1 box of a hook rail", [](FatosCaixa& f) { f.gancheiraDaCaixa = 77; },
       "Operação não permitida.\n A Etiqueta lida pertence à Gancheira 77 !", F::Painel, 24, D::Falha, false},
      {"1 inside its own rail's loop", [](FatosCaixa& f) { f.gancheiraDaCaixa = 77; f.lendoGancheira = true; },
       "", F::Painel, 0, D::Falha, false},
      // the hook rail is told before the cut's fault
      {"1 before 2", [](FatosCaixa& f) { f.gancheiraDaCaixa = 5; f.corte = {"0001", 12}; },
       "Operação não permitida.\n A Etiqueta lida pertence à Gancheira 5 !", F::Painel, 24, D::Falha, false},
      {"2 short number", [](FatosCaixa& f) { f.corte = {"00010300112", 12}; }, "Código de Barras Inválido!",
       F::Painel, 24, D::Falha, true},
      {"2 start past the end", [](FatosCaixa& f) { f.corte = {"", 9}; f.lote.reset(); }, "Código de Barras Inválido!",
       F::Painel, 24, D::Falha, true},
      // a length without layout finds no lot
      {"2 no layout", [](FatosCaixa& f) { f.corte = {"", 0}; f.lote.reset(); }, "Etiqueta Inexistente!", F::Painel,
       24, D::Falha, true},
      {"3 open return", [](FatosCaixa& f) { f.lote->especieMovimento = "DEV"; f.lote->liberado = 0; }, kDevolucao,
       F::MultiLinha, 20, D::ReinicioLeitor, false},
      {"3 released return", [](FatosCaixa& f) { f.lote->especieMovimento = "DEV"; }, "", F::Painel, 0, D::Falha,
       false},
      {"4 traceability differs",
       [](FatosCaixa& f) { f.ordem.idRecepcaoItemRastreado = 9; f.lote->idRastreioOrigem = 8; },
       "Operação não permitida! Rastreio da Ordem de Produção esta divergente do rastreio da etiqueta Lida ( 8 ) !",
       F::MultiLinha, 20, D::ReinicioLeitor, false},
      {"4 lot without origin", [](FatosCaixa& f) { f.ordem.idRecepcaoItemRastreado = 9; },
       "Operação não permitida! Rastreio da Ordem de Produção esta divergente do rastreio da etiqueta Lida ( 0 ) !",
       F::MultiLinha, 20, D::ReinicioLeitor, false},
      {"4 same origin", [](FatosCaixa& f) { f.ordem.idRecepcaoItemRastreado = 9; f.lote->idRastreioOrigem = 9; }, "",
       F::Painel, 0, D::Falha, false},
      {"4 order list closed", [](FatosCaixa& f) { f.ordem.idRecepcaoItemRastreado = 9; f.ordem.listaAberta = false; },
       "", F::Painel, 0, D::Falha, false},
      {"5 quartering box in Leitor",
       [](FatosCaixa& f) { f.quebraFrioDesossa = 1; f.lote->temQuarteio = true; },
       "Essa etiqueta de quarteio só pode ser lida na opção Leitor/Balança!", F::Painel, 18, D::Falha, true},
      {"5 in Leitor e Balança",
       [](FatosCaixa& f) { f.quebraFrioDesossa = 1; f.lote->temQuarteio = true; f.modo = M::LeitorBalanca; }, "",
       F::Painel, 0, D::Falha, false},
      {"5 version 2",
       [](FatosCaixa& f) { f.quebraFrioDesossa = 1; f.lote->temQuarteio = true; f.versaoControleEstoque = 2; }, "",
       F::Painel, 0, D::Falha, false},
      {"6 another SIF", [](FatosCaixa& f) { f.lote->codigoSif = "999"; },
       "Não é permitido gravar o SIF 999!\nO lote de Matéria-Prima 1011, da Ordem de Produção 101 pertence ao SIF 1234!",
       F::MultiLinha, 25, D::SomErroUsb, false},
      {"6 lot without SIF", [](FatosCaixa& f) { f.lote->codigoSif = ""; }, "", F::Painel, 0, D::Falha, false},
      {"6 order without SIF", [](FatosCaixa& f) { f.ordem.sif = " "; f.lote->codigoSif = "999"; }, "", F::Painel, 0,
       D::Falha, false},
      {"7 no lot", [](FatosCaixa& f) { f.lote.reset(); f.ordem.idRecepcaoItemRastreado = 3; },
       "Etiqueta Inexistente!", F::Painel, 24, D::Falha, true},
      {"8 weighed already", [](FatosCaixa& f) { f.jaPesada = true; }, "Etiqueta já lida na Desossa!", F::Painel, 24,
       D::Falha, true},
      {"9 expired", [](FatosCaixa& f) { f.lote->dataValidade = kHoje.addDays(-1); },
       "Operação não permitida! Produto com data validade vencida (14/12/2026)! Verifique!", F::MultiLinha, 20,
       D::Falha, false},
      {"9 expired in a pallet",
       [](FatosCaixa& f) { f.lote->dataValidade = QDate(2026, 1, 2); f.lendoPallet = true; },
       "Operação não permitida! Produto com data validade vencida (02/01/2026) dentro deste Pallet! Verifique!",
       F::MultiLinha, 20, D::Falha, false},
      {"9 line does not block", [](FatosCaixa& f) { f.lote->dataValidade = QDate(2020, 1, 1); f.bloqueiaMateriaPrimaVencida = 0; },
       "", F::Painel, 0, D::Falha, false},
      {"9 no validity", [](FatosCaixa& f) { f.lote->dataValidade.reset(); }, "", F::Painel, 0, D::Falha, false},
      {"10 blocked",
       [](FatosCaixa& f) {
         f.lote->bloqueado = 1;
         // HistoricoBloqueio holds the sector code and name, then the reason code and text,
         // printed as 3-QUALIDADE and 12-PH FORA. Without a history the text names the Bloqueio
         // Produção process instead.
         f.historicoBloqueio = HistoricoBloqueio{"3", "QUALIDADE", "12", "PH FORA"};
       },
       "Operação não permitida! Esse produto foi bloqueado pelo Setor: 3-QUALIDADE! Pelo motivo: 12-PH FORA! Verifique!",
       F::MultiLinha, 20, D::Falha, false},
      {"10 blocked in a pallet",
       [](FatosCaixa& f) {
         f.lote->bloqueado = 1;
         // Inside a pallet the blocked text switches to "Existem etiquetas bloqueadas" and adds
         // "dentro deste Pallet".
         f.lendoPallet = true;
         f.historicoBloqueio = HistoricoBloqueio{"3", "QUALIDADE", "12", "PH FORA"};
       },
       "Operação não permitida! Existem etiquetas bloqueadas pelo Setor: 3-QUALIDADE! Pelo motivo: 12-PH FORA dentro "
       "deste Pallet! Verifique!",
       F::MultiLinha, 20, D::Falha, false},
      {"10 blocked without history", [](FatosCaixa& f) { f.lote->bloqueado = 1; },
       "Operação não permitida! Esse produto foi bloqueado pelo processo de Bloqueio Produção! Verifique!",
       F::MultiLinha, 20, D::Falha, false},
      {"10 pallet blocked without history", [](FatosCaixa& f) { f.lote->bloqueado = 1; f.lendoPallet = true; },
       "Operação não permitida! Esse produto foi bloqueado pelo processo de Bloqueio Produção dentro deste Pallet! "
       "Verifique!",
       F::MultiLinha, 20, D::Falha, false},
      {"11 lot of another reception", [](FatosCaixa& f) { f.ordem.idRecepcaoProduto = 55; f.lote->idRecepcaoProduto = 54; },
       "Esta etiqueta possui entrada de Recepção Física (54) e a matéria-prima Informada está com à ( 55) ",
       F::Painel, 12, D::Falha, true},
      {"11 lot without reception", [](FatosCaixa& f) { f.ordem.idRecepcaoProduto = 55; },
       "Esta etiqueta não possui entrada de Recepção Física e a matéria-prima está com a Recepção ( 55) ", F::Painel,
       12, D::Falha, true},
      {"11 same reception", [](FatosCaixa& f) { f.ordem.idRecepcaoProduto = 55; f.lote->idRecepcaoProduto = 55; }, "",
       F::Painel, 0, D::Falha, false},
      {"11 order without reception", [](FatosCaixa& f) { f.lote->idRecepcaoProduto = 54; }, "", F::Painel, 0, D::Falha,
       false},
      // the first failing check wins
      {"8 before 9 and 10",
       [](FatosCaixa& f) {
         // Checks 8, 9 and 10 all fail here; only the already-weighed refusal may come back.
         f.jaPesada = true;
         f.lote->bloqueado = 1;
         f.lote->dataValidade = QDate(2020, 1, 1);
       },
       "Etiqueta já lida na Desossa!", F::Painel, 24, D::Falha, true},
      {"3 before 6", [](FatosCaixa& f) { f.lote->especieMovimento = "DEV"; f.lote->liberado = 0; f.lote->codigoSif = "9"; },
       kDevolucao, F::MultiLinha, 20, D::ReinicioLeitor, false},
      {"9 before 10", [](FatosCaixa& f) { f.lote->bloqueado = 1; f.lote->dataValidade = QDate(2026, 12, 1); },
       "Operação não permitida! Produto com data validade vencida (01/12/2026)! Verifique!", F::MultiLinha, 20,
       D::Falha, false},
  };
  // Each row gets its own fresh copy of aceito(), so one row's mutations never leak into the next.
  for (const Caso& c : casos) {
    // Labels any failure below with the row's name.
    SCOPED_TRACE(c.nome);
    FatosCaixa f = aceito();
    c.muda(f);
    const auto r = validaEtiquetaCaixa(f);
    if (c.texto.isEmpty()) {
      // gtest evaluates the streamed message only when the expectation fails, that is, when r
      // holds a refusal, so the dereference is reached only then.
      EXPECT_FALSE(r) << r->texto.toStdString();
      continue;
    }
    // ASSERT_TRUE returns from the whole test, so a missing refusal also skips the later rows; the
    // field comparisons below need r to hold a value.
    ASSERT_TRUE(r);
    EXPECT_EQ(r->texto, c.texto);
    EXPECT_EQ(r->forma, c.forma);
    EXPECT_EQ(r->fonte, c.fonte);
    EXPECT_EQ(r->desfecho, c.desfecho);
    EXPECT_EQ(r->marcaGancheira, c.marca);
    // No refusal from validaEtiquetaCaixa in this table may set focoProduto; the direct builders
    // below compare it per case.
    EXPECT_FALSE(r->focoProduto);
  }
}

// aceitacaoCurta accepts when the first code is "R", when the second is "S", or when both flags
// are true. "N" with "L" and only one flag, or two empty codes, is refused.
TEST(LeituraValidacaoCaixa, ShortAcceptance) {
  EXPECT_TRUE(aceitacaoCurta("R", "L", false, false));
  EXPECT_TRUE(aceitacaoCurta("N", "S", false, false));
  EXPECT_TRUE(aceitacaoCurta("N", "L", true, true));
  EXPECT_FALSE(aceitacaoCurta("N", "L", true, false));
  EXPECT_FALSE(aceitacaoCurta("N", "L", false, true));
  EXPECT_FALSE(aceitacaoCurta("", "", false, false));
}

// Row for the direct refusal builders. obtida is computed when the array is built, and focoProduto
// is compared too, unlike in Caso.
struct CasoRecusa {
  const char* nome;
  std::optional<Recusa> obtida;
  QString texto;
  F forma;
  int fonte;
  D desfecho;
  bool marca;
  bool focoProduto;
};

// Same comparison as the main loop, but here ASSERT_TRUE only leaves confere, so the next row
// still runs.
void confere(const CasoRecusa& c) {
  SCOPED_TRACE(c.nome);
  if (c.texto.isEmpty()) {
    // As in the main loop, obtida is dereferenced only when it unexpectedly holds a refusal.
    EXPECT_FALSE(c.obtida) << c.obtida->texto.toStdString();
    return;
  }
  ASSERT_TRUE(c.obtida);
  EXPECT_EQ(c.obtida->texto, c.texto);
  EXPECT_EQ(c.obtida->forma, c.forma);
  EXPECT_EQ(c.obtida->fonte, c.fonte);
  EXPECT_EQ(c.obtida->desfecho, c.desfecho);
  EXPECT_EQ(c.obtida->marcaGancheira, c.marca);
  EXPECT_EQ(c.obtida->focoProduto, c.focoProduto);
}

// ativa says the product is a raw material of an active order, exige that the order wants leftover
// stock, and sobra whether the label is leftover (1) or normal (0). Order 101 and product 1001
// ALCATRA fill the texts, where code and description are joined with no space.
FatosVersao2 v2(bool ativa, bool exige, int sobra) {
  FatosVersao2 f;
  f.produtoMateriaPrimaOPAtiva = ativa;
  f.opExigeSobra = exige;
  f.sobraProducao = sobra;
  f.entradaIdTabelaPcp = 101;
  f.produto = "1001";
  f.descricao = "ALCATRA";
  return f;
}

TEST(LeituraValidacaoCaixa, LaterRefusalsOfTheFullAcceptance) {
  // recusaPesoLote refuses zero, negative and NaN weights alike; 0.001 already passes.
  const QString peso = "Atenção, peso do produto não pode ser menor ou igual a zero! Verifique!";
  // recusaPecasMaxima takes the pieces, then the maximum: 4 against 3 is refused and 3 against 3
  // passes. A maximum of 0 allows exactly one piece.
  const QString pecas = "Operação não Permitida! A Quantidade de Peças da Etiqueta é maior que a Quantidade Máxima "
                        "Configurada nos Parâmetros da Produção.";
  // The date in this text comes from the second argument of recusaDataAbate(d11, d10, true).
  const QString data = "Data de Abate lido(10/12/2026) diferente da Matéria-Prima Informada na OP!";
  // d10 and d11 are the two slaughter days. nenhuma is empty and makes recusaDataAbate accept
  // whichever side lacks a date.
  const std::optional<QDate> d10 = QDate(2026, 12, 10), d11 = QDate(2026, 12, 11), nenhuma;
  const CasoRecusa casos[] = {
      // a weight of 0 is refused without the typing-mode reset
      {"weight 0", recusaPesoLote(0), peso, F::MultiLinha, 20, D::SoErro, false, false},
      {"weight negative", recusaPesoLote(-1.5), peso, F::MultiLinha, 20, D::SoErro, false, false},
      {"weight NaN", recusaPesoLote(std::nan("")), peso, F::MultiLinha, 20, D::SoErro, false, false},
      {"weight", recusaPesoLote(0.001), "", F::Painel, 0, D::Falha, false, false},
      {"not a raw material", recusaVersao2(v2(false, true, 0)),
       "Este Produto não está cadastrado como Matéria-Prima em nenhuma das OP Ativas! Verifique!", F::MultiLinha, 20,
       D::Falha, true, true},
      {"leftover demanded", recusaVersao2(v2(true, true, 0)),
       "Operação não permitida! Na OP 101 foi indicado que a Materia-Prima 1001ALCATRA precisa ser do tipo sobra de "
       "produção!",
       F::MultiLinha, 20, D::Falha, true, false},
      {"leftover refused", recusaVersao2(v2(true, false, 1)),
       "Operação não permitida! A etiqueta lida é de sobra de produção e na OP 101 foi indicado que a Materia-Prima "
       "1001ALCATRA deve ser de produção normal!",
       F::MultiLinha, 20, D::Falha, true, false},
      {"leftover as demanded", recusaVersao2(v2(true, true, 1)), "", F::Painel, 0, D::Falha, false, false},
      {"normal as demanded", recusaVersao2(v2(true, false, 0)), "", F::Painel, 0, D::Falha, false, false},
      {"pieces above", recusaPecasMaxima(4, 3), pecas, F::MultiLinha, 20, D::Falha, true, false},
      {"pieces at", recusaPecasMaxima(3, 3), "", F::Painel, 0, D::Falha, false, false},
      // without a maximum a rail takes one piece, as the pieces box does
      {"no maximum, one piece", recusaPecasMaxima(1, 0), "", F::Painel, 0, D::Falha, false, false},
      {"no maximum, two pieces", recusaPecasMaxima(2, 0), pecas, F::MultiLinha, 20, D::Falha, true, false},
      {"no product", recusaProdutoVazio("  "), "É necessário informar o produto!", F::Informacao, 0, D::SoErro, false,
       true},
      {"product", recusaProdutoVazio("1001"), "", F::Painel, 0, D::Falha, false, false},
      {"slaughter date differs", recusaDataAbate(d11, d10, true), data, F::Painel, 15, D::Falha, true, false},
      {"not demanded", recusaDataAbate(d11, d10, false), "", F::Painel, 0, D::Falha, false, false},
      {"same day", recusaDataAbate(d10, d10, true), "", F::Painel, 0, D::Falha, false, false},
      {"entry without date", recusaDataAbate(nenhuma, d10, true), "", F::Painel, 0, D::Falha, false, false},
      {"register without date", recusaDataAbate(d10, nenhuma, true), "", F::Painel, 0, D::Falha, false, false},
  };
  // Every row was already evaluated when the array was built; confere only compares.
  for (const auto& c : casos) confere(c);
}

// Refusals of the reader-entry pre-checks, the stock checks, and the product, traceability and
// rail dispatch.
TEST(LeituraValidacaoCaixa, ReaderEntryAndDispatcherRefusals) {
  LoteLido lote;
  lote.idLoteEntrada = 31;
  lote.codigoProduto = "1001";
  lote.descricaoProduto = "ALCATRA";
  // Warehouse 9 equals the almoxarifadoDevolucao set in estoque(), so with devolucao = 1 the lot
  // sits in the returns warehouse. Changing either number, or setting both to 0, removes the
  // refusal.
  lote.codigoAlmoxarifado = 9;
  // Copies the base lot and edits only the copy, so every case starts from the same lot.
  auto com = [&](std::function<void(LoteLido&)> muda) {
    LoteLido l = lote;
    muda(l);
    return l;
  };
  OrdemSelecionada ordem;
  OrdemSelecionada rastreada;
  // Traceability 7 against a lot whose idRastreioOrigem is left unset, which the refusal prints as
  // ( 0 ).
  rastreada.idRecepcaoItemRastreado = 7;
  const QString movimentacao =
      "Operação não permitida! Produto não configurado para utilizar movimentação da produção com Etiqueta!";
  // Form S with production movement M is the combination refused for not using labels; S alone
  // passes.
  const LoteLido semEtiqueta = com([](LoteLido& l) { l.formaMovimentacao = "S"; l.movimentacaoProducao = "M"; });
  const LoteLido devolucao = com([](LoteLido& l) { l.especieMovimento = "DEV"; l.liberado = 0; });
  const QString naoLocalizada = "Etiqueta não localizada no estoque!";

  // Runs recusaEstoque on facts pointing at l, so l must outlive the call. Blocking of expired
  // stock is on, and the returns warehouse is 9, named DEVOLUÇÃO in the text.
  auto estoque = [&](const LoteLido& l, std::function<void(FatosEstoque&)> muda) {
    FatosEstoque f;
    f.lote = &l;
    f.hoje = kHoje;
    f.bloqueiaMateriaPrimaVencida = 1;
    f.almoxarifadoDevolucao = 9;
    f.nomeAlmoxarifadoDevolucao = "DEVOLUÇÃO";
    muda(f);
    return recusaEstoque(f);
  };
  // Expired yesterday and also blocked: recusaEstoque reports the validity first.
  const LoteLido vencido = com([](LoteLido& l) { l.dataValidade = QDate(2026, 12, 14); l.bloqueado = 1; });
  const LoteLido bloqueado = com([](LoteLido& l) { l.bloqueado = 1; });

  const CasoRecusa casos[] = {
      {"movement without label", recusaPreChecagemLote(semEtiqueta, ordem), movimentacao, F::MultiLinha, 20,
       D::ReinicioLeitor, false, false},
      {"movement first", recusaPreChecagemLote(com([](LoteLido& l) {
                                                 // A movement fault together with an open return and
                                                 // a traceability mismatch: only the movement refusal
                                                 // comes back.
                                                 l.formaMovimentacao = "S";
                                                 l.movimentacaoProducao = "M";
                                                 l.especieMovimento = "DEV";
                                                 l.liberado = 0;
                                               }),
                                               rastreada),
       movimentacao, F::MultiLinha, 20, D::ReinicioLeitor, false, false},
      {"movement S alone", recusaPreChecagemLote(com([](LoteLido& l) { l.formaMovimentacao = "S"; }), ordem), "",
       F::Painel, 0, D::Falha, false, false},
      {"open return", recusaPreChecagemLote(devolucao, ordem), kDevolucao, F::MultiLinha, 20, D::ReinicioLeitor, false,
       false},
      {"traceability", recusaPreChecagemLote(lote, rastreada),
       "Operação não permitida! Rastreio da Ordem de Produção esta divergente do rastreio da etiqueta Lida ( 0 ) !",
       F::MultiLinha, 20, D::ReinicioLeitor, false, false},
      {"plain code: movement only", recusaMovimentacao(devolucao), "", F::Painel, 0, D::Falha, false, false},
      {"plain code: movement", recusaMovimentacao(semEtiqueta), movimentacao, F::MultiLinha, 20, D::ReinicioLeitor,
       false, false},
      // the traceability pre-check refuses a missing lot in every mode
      // but a reader mode reading for automatic quartering
      {"pre: Leitor", recusaPreChecagemSemLote(false, M::Leitor, false), naoLocalizada, F::MultiLinha, 20,
       D::ReinicioLeitor, false, false},
      {"pre: Balança", recusaPreChecagemSemLote(false, M::Balanca, true), naoLocalizada, F::MultiLinha, 20,
       D::ReinicioLeitor, false, false},
      {"pre: quartering", recusaPreChecagemSemLote(false, M::LeitorBalanca, true), "", F::Painel, 0, D::Falha, false,
       false},
      {"pre: found", recusaPreChecagemSemLote(true, M::Leitor, false), "", F::Painel, 0, D::Falha, false, false},
      // the box-label path leaves a missing lot to the later checks
      // outside the reader modes
      {"box: Leitor", recusaSemLoteNoEstoque(false, M::Leitor, false), naoLocalizada, F::MultiLinha, 27,
       D::ReinicioEtiqueta, false, false},
      {"box: Leitor e Balança", recusaSemLoteNoEstoque(false, M::LeitorBalanca, false), naoLocalizada, F::MultiLinha,
       27, D::ReinicioEtiqueta, false, false},
      {"box: Balança", recusaSemLoteNoEstoque(false, M::Balanca, false), "", F::Painel, 0, D::Falha, false, false},
      {"box: Manual", recusaSemLoteNoEstoque(false, M::Manual, false), "", F::Painel, 0, D::Falha, false, false},
      {"box: quartering", recusaSemLoteNoEstoque(false, M::Leitor, true), "", F::Painel, 0, D::Falha, false, false},
      {"reading off", recusaLeituraDesativada(1, 101),
       "Leitura de Etiqueta desativada na Ordem de Produção (101) para esta Matéria-Prima!", F::Painel, 14, D::SoErro,
       false, false},
      {"reading on", recusaLeituraDesativada(0, 101), "", F::Painel, 0, D::Falha, false, false},
      {"expired before blocked", estoque(vencido, [](FatosEstoque&) {}),
       "Operação não permitida! Produto com data validade vencida (14/12/2026)! Verifique!", F::MultiLinha, 20,
       D::Falha, false, false},
      {"blocked", estoque(bloqueado, [](FatosEstoque& f) { f.historicoBloqueio = HistoricoBloqueio{"1", "A", "2", "B"}; }),
       "Operação não permitida! Esse produto foi bloqueado pelo Setor: 1-A! Pelo motivo: 2-B! Verifique!",
       F::MultiLinha, 20, D::Falha, false, false},
      {"returns warehouse", estoque(lote, [](FatosEstoque& f) { f.devolucao = 1; }),
       "Operação não Permitida! Etiqueta se Encontra no Almoxarifado Devolução: \"DEVOLUÇÃO\".\n É Necessário "
       "Finalizar o Controle de Qualidade para Transferir esta Etiqueta para o Almoxarifado de Produção!",
       F::MultiLinha, 18, D::Falha, false, false},
      {"returns warehouse that is not one", estoque(lote, [](FatosEstoque&) {}), "", F::Painel, 0, D::Falha, false,
       false},
      {"another warehouse", estoque(lote, [](FatosEstoque& f) { f.devolucao = 1; f.almoxarifadoDevolucao = 8; }), "",
       F::Painel, 0, D::Falha, false, false},
      {"no returns warehouse",
       estoque(com([](LoteLido& l) { l.codigoAlmoxarifado = 0; }),
               [](FatosEstoque& f) { f.devolucao = 1; f.almoxarifadoDevolucao = 0; }),
       "", F::Painel, 0, D::Falha, false, false},
      {"other product", recusaProdutoDiferente(lote, "1002", 0),
       "Etiqueta não pertence ao produto selecionado! Etiqueta do produto 1001 - ALCATRA", F::MultiLinha, 18,
       D::ReinicioEtiqueta, false, false},
      {"same product typed with zeros", recusaProdutoDiferente(lote, "001001", 0), "", F::Painel, 0, D::Falha, false,
       false},
      {"reclassification", recusaProdutoDiferente(lote, "1002", 1), "", F::Painel, 0, D::Falha, false, false},
      {"invalid traceability", recusaEtiquetaInvalida(), "Etiqueta Inválida!", F::MultiLinha, 16, D::ReinicioEtiqueta,
       false, false},
      {"rail not found", recusaGancheira(false, std::nullopt, ""),
       "A Etiqueta de Gancheira não Encontrada no Sistema! ", F::MultiLinha, 20, D::Falha, false, false},
      {"rail dismantled", recusaGancheira(true, QDate(2026, 12, 3), "encarregado"),
       "Etiqueta da Gancheira já foi desmontada em 03/12/2026 pelo usuário encarregado! ", F::MultiLinha, 18, D::Falha,
       false, false},
      {"rail", recusaGancheira(true, std::nullopt, ""), "", F::Painel, 0, D::Falha, false, false},
  };
  for (const auto& c : casos) confere(c);
}

}  // namespace

namespace {

// Refusals of the order lookups, plus the building of the text for a disallowed origin.
TEST(LeituraValidacaoCaixa, AuxiliaryChecksRefusals) {
  const CasoRecusa casos[] = {
      {"no hook-rail table", recusaSemOPTendal(2),
       "Não é possível iniciar/estornar a pesagem! \nNão existe Ordem de Produção Tendal ativa  para a empresa 2 !",
       F::MultiLinha, 27, D::SoErro, false, false},
      {"several orders", recusaVariasOPsMateriaPrima({"O.P: 101 - A, Matéria-Prima: X", "O.P: 102 - B, Matéria-Prima: X"}),
       "Operação não Permitida! Existem mais de uma OP Ativa para a Matéria-Prima O.P: 101 - A, Matéria-Prima: X,\n"
       "O.P: 102 - B, Matéria-Prima: X",
       F::MultiLinha, 20, D::ReinicioLeitor, false, false},
      {"slaughter lot without order", recusaLoteAbateSemOP("502", "3", 101),
       "O Lote (502) Sequência ( 3 ) deste Produto não está cadastrado na Matéria-Prima da OP 101! Verifique!",
       F::MultiLinha, 20, D::ReinicioLeitor, false, false},
  };
  for (const auto& c : casos) confere(c);

  // Common start of the origin refusal; the origin appears trimmed, so " SP " reads as SP.
  const QString inicio = "Não é possível fazer a Entrada dessa MP, a procedência da mesma é \"SP\" e não está permitida "
                         "para esta Ordem de Produção! Procedências permitidas: (";
  // Allowed origins are joined by commas with no space. One holding a space or a comma is quoted;
  // a plain one is not.
  EXPECT_EQ(textoProcedenciaNaoPermitida(" SP ", {"MS", "RIO GRANDE", "A,B"}),
            inicio + "MS,\"RIO GRANDE\",\"A,B\")!");
  // An empty allowed list puts a fixed sentence inside the parentheses.
  EXPECT_EQ(textoProcedenciaNaoPermitida("SP", {}),
            inicio + "Nenhuma Procêdencia permitida para essa Ordem de Produção! Por favor, verifique.)!");
}

}  // namespace
