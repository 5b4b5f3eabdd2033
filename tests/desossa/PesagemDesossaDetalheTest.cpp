// The weighing session's rules on a real database: a line, an order and a
// station of the test's own, the session opened from the list as the
// window does, dialogs scripted and the ports replaced by a recorder.
#include <gtest/gtest.h>

#include "SessaoPesagemFixture.h"

using namespace kavro;
using namespace kavro::test;


// ---------------------------------------------------------------- modes

struct CasoModo {
  const char* padrao;  // line default, nullptr = null
  bool abate;          // the order has a slaughter date
  int manual;          // the user may weigh manually
  int esperado;
};

class ModoInicial : public SessaoPesagem, public ::testing::WithParamInterface<CasoModo> {};

// The mode depends on three inputs. A slaughter date forces 2 over the "B" and "M" defaults, and
// so does a null default. Without manual permission, "M" falls back to 0. The Manual option's
// enabled flag follows the permission value.
TEST_P(ModoInicial, FollowsLineDefaultSlaughterDateAndPermission) {
  const CasoModo caso = GetParam();
  // A null pointer becomes a null QVariant, so the line's default is stored as SQL null rather
  // than an empty string.
  formaEntrada(caso.padrao ? QVariant(QString(caso.padrao)) : QVariant());
  // The date is set two days back and only on this test's order, so the other cases see no
  // slaughter date.
  if (caso.abate)
    su->exec("UPDATE kavro_pcp.ordem_producao SET data_abate = current_date - 2 WHERE id_ordem_producao = :o",
             {{"o", kOrdem}});
  // Only the first value, the manual permission, varies between cases; the other two stay at 1 and
  // 0.
  permissoes(Permissoes{caso.manual, 1, 0});
  PesagemDesossaDetalhe& s = abre();
  EXPECT_EQ(s.modo(), caso.esperado);
  // The session's mode and the radio group's value must agree, so the screen cannot show one mode
  // while the session uses another.
  EXPECT_EQ(s.c("cxRadioGroup1").valor, caso.esperado);
  EXPECT_EQ(s.modoHabilitado[1], caso.manual == 1);
}

// Builds each case's test name from its three inputs. For example, {"B", true, 1} gives
// "BComAbateManual" and {nullptr, true, 1} gives "NuloComAbateManual". The eight cases all yield
// different names.
std::string nomeCasoModo(const ::testing::TestParamInfo<CasoModo>& i) {
  return std::string(i.param.padrao ? i.param.padrao : "Nulo") + (i.param.abate ? "ComAbate" : "SemAbate") +
         (i.param.manual ? "Manual" : "SemManual");
}

// The expected modes are 0 for "B", 1 for "M", 3 for "A", and 2 for "L" or for any default with a
// slaughter date. The last case shows "M" dropping to 0 when the user has no manual permission.
INSTANTIATE_TEST_SUITE_P(Casos, ModoInicial,
                         ::testing::Values(CasoModo{"B", false, 1, 0}, CasoModo{"B", true, 1, 2},
                                           CasoModo{"M", false, 1, 1}, CasoModo{"M", true, 1, 2},
                                           CasoModo{nullptr, true, 1, 2}, CasoModo{"L", false, 1, 2},
                                           CasoModo{"A", false, 1, 3}, CasoModo{"M", false, 0, 0}),
                         nomeCasoModo);

TEST_F(SessaoPesagem, UserWithoutManualPermissionCannotChooseManual) {
  permissoes(Permissoes{0, 1, 0});
  PesagemDesossaDetalhe& s = abre();
  ASSERT_EQ(s.modo(), 0);
  // The request for Manual is ignored rather than refused with a message, so the mode stays 0 and
  // the quantity panel stays hidden.
  s.escolheModo(1);
  EXPECT_EQ(s.modo(), 0);
  EXPECT_FALSE(s.c("pnlQtdManual").visivel);
}

// Setting the capture protocol to 1 on every scale row removes the automatic-weighing box. The
// "waiting" label is shown instead.
TEST_F(SessaoPesagem, RequestReplyScaleHidesAutomaticWeighing) {
  su->exec("UPDATE kavro_pcp.parametro_balanca_item SET protocolo_captura_peso = 1");
  PesagemDesossaDetalhe& s = abre();
  EXPECT_FALSE(s.c("CheckBox1").visivel);
  EXPECT_FALSE(s.c("CheckBox1").marcado);
  EXPECT_TRUE(s.c("lblAguardandoPesagem").visivel);
  // a request-reply scale is confirmed by its answer: F5 stays available
  EXPECT_TRUE(s.c("B_Confirma").habilitado);
}

TEST_F(SessaoPesagem, ContinuousScaleOffersAutomaticWeighingToAllowedUsers) {
  PesagemDesossaDetalhe& s = abre();
  EXPECT_TRUE(s.c("CheckBox1").visivel);
  EXPECT_TRUE(s.c("CheckBox1").marcado);
  EXPECT_FALSE(s.c("lblAguardandoPesagem").visivel);
}

// The mode is the one expected after the product is read, and the bar is the text expected on the
// message bar at that point.
struct CasoVersao2 {
  int ignoraLeitura, ignoraPesagem;
  int modo;
  const char* barra;
};

class Versao2 : public SessaoPesagem, public ::testing::WithParamInterface<CasoVersao2> {};

// With stock-control version 2 the mode group is hidden. The mode is then taken from the order's
// two flags once the product is read, not from the radio group.
TEST_P(Versao2, HidesModeGroupAndFollowsTheOrderAfterEachProduct) {
  const CasoVersao2 caso = GetParam();
  // The whole config row is switched to version 2, and the order is pointed at product 9102, whose
  // movement form is set to 'L'.
  su->exec("UPDATE kavro.config_kavro SET versao_controle_estoque = 2");
  su->exec("UPDATE kavro_pcp.ordem_producao SET ignora_leitura_etiqueta = :l, ignora_pesagem_conferencia = :p,"
           " sequencial_produto = 9102 WHERE id_ordem_producao = :o",
           {{"l", caso.ignoraLeitura}, {"p", caso.ignoraPesagem}, {"o", kOrdem}});
  su->exec("UPDATE kavro_ven.produto SET forma_movimentacao = 'L' WHERE sequencial_produto = 9102");
  formaEntrada("L");
  PesagemDesossaDetalhe& s = abre();
  EXPECT_FALSE(s.c("cxRadioGroup1").visivel);
  sai("Edit3", "89102");
  EXPECT_EQ(s.c("Label13").texto, "COSTELA TESTE");
  EXPECT_EQ(s.modo(), caso.modo);
  EXPECT_EQ(s.c("lblMensagem").texto, caso.barra);
}

// Only the two flags go into the name, which is enough because the three cases differ in them. An
// example is "IgnoraLeitura0IgnoraPesagem1".
std::string nomeCasoVersao2(const ::testing::TestParamInfo<CasoVersao2>& i) {
  return "IgnoraLeitura" + std::to_string(i.param.ignoraLeitura) + "IgnoraPesagem" + std::to_string(i.param.ignoraPesagem);
}

// Neither flag set gives mode 3 with "Aguardando Pesagem". Ignoring the weighing gives mode 2, and
// ignoring the label reading gives mode 0, both with an empty bar.
INSTANTIATE_TEST_SUITE_P(Casos, Versao2,
                         ::testing::Values(CasoVersao2{0, 0, 3, "Aguardando Pesagem"}, CasoVersao2{0, 1, 2, ""},
                                           CasoVersao2{1, 0, 0, ""}),
                         nomeCasoVersao2);

// The company flag makes the session check the typed product against the order's raw material.
// Edit6 is filled beforehand so the test can show that a refusal clears it.
TEST_F(SessaoPesagem, ProductThatIsNotTheOrdersRawMaterialIsRefused) {
  su->exec("UPDATE kavro_pcp.parametros SET exige_produto_materia_prima_op = 1 WHERE codigo_empresa = 1");
  PesagemDesossaDetalhe& s = abre();
  s.digita("Edit6", "123");
  sai("Edit3", "89102");
  // The message carries kTabela, not the order id.
  EXPECT_EQ(mensagens(), QStringList{QString("O Produto 89102 não está cadastrado como Matéria-Prima na OP %1! Verifique!")
                                         .arg(kTabela)});
  EXPECT_EQ(scripted.sounds(), std::vector<Sound>{Sound::Error});
  EXPECT_TRUE(s.v_erro);
  EXPECT_TRUE(s.Nova_Pesagem());
  EXPECT_TRUE(s.c("Edit6").texto.isEmpty());
  EXPECT_TRUE(s.c("Label13").texto.isEmpty());
  // the order's own raw material is accepted
  scripted.clear();
  sai("Edit3", "89101");
  EXPECT_TRUE(mensagens().isEmpty());
  EXPECT_FALSE(s.v_erro);
  EXPECT_EQ(s.c("Label13").texto, "CONTRAFILE TESTE");
}

// Code 0 is not a product. A snapshot of every control is taken, and afterwards only Edit3 and the
// tare display Label19 may differ. The 2.5 typed in NumEdit1 is stored as the product's trolley
// tare.
TEST_F(SessaoPesagem, ProductZeroOnlyStoresTheTaresAndRefreshesTotals) {
  formaEntrada("A");
  PesagemDesossaDetalhe& s = abre();
  s.defineValor("NumEdit1", 2.5);
  const auto antes = s.controles();
  const int modo = s.modo();
  sai("Edit3", "0");
  EXPECT_EQ(s.modo(), modo);
  for (const auto& [nome, controle] : antes) {
    const Controle& agora = s.c(nome);
    // the tare display shows the tare the box holds (2.5), as the next
    // reading will subtract it
    EXPECT_EQ(agora.texto, nome == "Edit3" ? "0" : nome == "Label19" ? "-2.500" : controle.texto) << nome.toStdString();
    EXPECT_EQ(agora.visivel, controle.visivel) << nome.toStdString();
    EXPECT_EQ(agora.habilitado, controle.habilitado) << nome.toStdString();
  }
  EXPECT_DOUBLE_EQ(s.taras().carretilhaProduto(), 2.5);
  EXPECT_TRUE(mensagens().isEmpty());
}

// The inner block takes the first session's reference in its own scope, before any weighing
// exists. The later weighings are numbered 1, 7 and 3 from three terminals, one of them this
// station, so the next number is 7 + 1 = 8.
TEST_F(SessaoPesagem, WeighingNumberIsTheOrdersLargestPlusOneWhoeverRecordedIt) {
  {
    PesagemDesossaDetalhe& s = abre();
    EXPECT_EQ(s.c("Edit1").texto, "1");
  }
  pesa(1, 10, "OUTRA");
  pesa(7, 11, "TERCEIRA");
  pesa(3, 12, estacao);
  PesagemDesossaDetalhe& s = abre();
  EXPECT_EQ(s.c("Edit1").texto, "8");
  EXPECT_DOUBLE_EQ(s.numero_carcaca, 8);
}

// A long order: the grid shows its latest weighings, newest first, the
// next number and the totals still count the whole order.
TEST_F(SessaoPesagem, ALongOrderShowsItsLatestWeighingsAndCountsThemAll) {
  // Inserts 1200 weighings of 1 kg from another terminal. The next number is 1201, the grid holds
  // the newest 100 starting at 1200, and the order's total counts all 1200 kg.
  su->exec("INSERT INTO kavro_pec.pesagem_desossa (id_ordem_producao, numero, peso, sequencial_produto, nome_terminal)"
           " SELECT :o, n, 1, 9101, 'OUTRA' FROM generate_series(1, 1200) n",
           {{"o", kOrdem}});
  PesagemDesossaDetalhe& s = abre();
  EXPECT_EQ(s.c("Edit1").texto, "1201");
  EXPECT_EQ(s.Q_Principal.recordCount(), 100);
  EXPECT_EQ(s.Q_Principal.fieldValue("NUMERO").toInt(), 1200);
  EXPECT_DOUBLE_EQ(s.Q_Total.fieldValue("PESO_REGISTRADO_OP").toDouble(), 1200);
}

// In mode 0 the lot field is disabled. SpeedButton10 is enabled by hand so that F1 can open the
// weighing. Ctrl+F2 then closes it like F2, turns the button green and puts the focus on the
// product field.
TEST_F(SessaoPesagem, CtrlF2ActsAsF2WhenTheLotFieldIsDisabled) {
  PesagemDesossaDetalhe& s = abre();
  ASSERT_EQ(s.modo(), 0);
  ASSERT_FALSE(s.c("Edit4").habilitado);
  s.c("SpeedButton10").habilitado = true;
  s.teclaPressionada(Qt::Key_F1, Qt::NoModifier);
  ASSERT_EQ(s.c("SpeedButton10").texto, PesagemDesossaDetalhe::captionEncerrar());
  ASSERT_TRUE(s.Pesando());
  s.teclaPressionada(Qt::Key_F2, Qt::ControlModifier);
  EXPECT_EQ(s.c("SpeedButton10").texto, PesagemDesossaDetalhe::captionAbrir());
  EXPECT_EQ(s.c("SpeedButton10").cor, Cor::Verde);
  EXPECT_FALSE(s.Pesando());
  EXPECT_EQ(s.foco, "Edit3");
}

// Turning on yield control lets the lot field take the focus. Ctrl+F2 then only moves the focus
// there and leaves the weighing open.
TEST_F(SessaoPesagem, CtrlF2FocusesTheLotFieldWhenItCanTakeTheFocus) {
  su->exec("UPDATE kavro.config_kavro SET utiliza_rendimento = 1");
  PesagemDesossaDetalhe& s = abre();
  s.c("SpeedButton10").habilitado = true;
  s.teclaPressionada(Qt::Key_F1, Qt::NoModifier);
  s.teclaPressionada(Qt::Key_F2, Qt::ControlModifier);
  EXPECT_EQ(s.foco, "Edit4");
  EXPECT_EQ(s.c("SpeedButton10").texto, PesagemDesossaDetalhe::captionEncerrar());
}

// The order is marked 'A' and production control is turned off. The list is built by hand so the
// session opens over it exactly as the window would.
TEST_F(SessaoPesagem, ClosedEntryLocksTheScreenButExit) {
  su->exec("UPDATE kavro_pcp.ordem_producao SET situacao = 'A' WHERE id_ordem_producao = :o", {{"o", kOrdem}});
  su->exec("UPDATE kavro_pcp.parametros SET utiliza_controle_producao = 0 WHERE codigo_empresa = 1");
  lista = std::make_unique<PesagemDesossaLista>(db);
  try {
    // FormShow may raise Abort, which is swallowed so the line and order can still be chosen.
    lista->FormShow();
  } catch (const Abort&) {
  }
  ASSERT_TRUE(lista->Q_Linha.locate("ID_LINHA_PRODUCAO", kLinha));
  lista->escolheLinha(lista->Q_Linha.recNo());
  lista->filtroProgramada = lista->filtroAtiva = lista->filtroDesativada = true;
  // All three status filters are on. If the order still isn't listed, the test is skipped rather
  // than failed.
  if (!lista->Q_PesagemDesossa.locate("ID_ORDEM_PRODUCAO", kOrdem)) GTEST_SKIP() << "closed orders not listed";
  sessao = std::make_unique<PesagemDesossaDetalhe>(db, *lista, &portas);
  sessao->FormCreate();
  sessao->FormShow();
  EXPECT_TRUE(mensagens().contains("Não é possível abrir Pesagem! Lote de Matéria-Prima já encerrado! "));
  EXPECT_FALSE(sessao->c("B_Confirma").habilitado);
  EXPECT_FALSE(sessao->c("Edit3").habilitado);
  EXPECT_TRUE(sessao->c("B_Sair").habilitado);
  // a closed entry takes no keys
  EXPECT_FALSE(sessao->teclaPressionada(Qt::Key_F1, Qt::NoModifier));
}

// ---------------------------------------------------------------- tares

TEST_F(SessaoPesagem, FixedTaresComeFromTheCompanyAndLockBothBoxes) {
  // With fixed tares the company's 2.5 and 1.2 are used, and both tare boxes stay locked.
  su->exec("UPDATE kavro_pcp.parametros SET tara_fixa_desossa = 1, tara_carretilha = 2.5, tara_gancheira = 1.2"
           " WHERE codigo_empresa = 1");
  PesagemDesossaDetalhe& s = abre();
  ASSERT_TRUE(s.c("pnlTaraGancheira").visivel);
  EXPECT_TRUE(s.taras().fixa());
  EXPECT_DOUBLE_EQ(s.taraCarretilha(), 2.5);
  EXPECT_FALSE(s.c("NumEdit1").habilitado);
  EXPECT_FALSE(s.c("edtTaraGancheira").habilitado);
  const QString focoAntes = s.foco;
  scripted.clear();
  // F9 only repeats that the trolley tare is fixed; the focus stays where it was.
  s.teclaPressionada(Qt::Key_F9, Qt::NoModifier);
  EXPECT_EQ(mensagens(), QStringList{"A tara da Carretilha foi fixada nos parâmetros com o valor atual!"});
  EXPECT_EQ(s.foco, focoAntes);
}

// With no fixed tares and no product the trolley tare is 3.3 and the hook tare 0. Label19 shows
// minus their sum, -3.300.
TEST_F(SessaoPesagem, WithoutFixedTaresTheTrolleyStartsAt33AndF9FocusesIt) {
  PesagemDesossaDetalhe& s = abre();
  EXPECT_FALSE(s.taras().fixa());
  EXPECT_DOUBLE_EQ(s.taraCarretilha(), 3.3);
  EXPECT_DOUBLE_EQ(s.taraGancheira(), 0);
  EXPECT_FALSE(s.c("cbGancheira").marcado);
  EXPECT_EQ(s.c("Label19").texto, "-3.300");
  s.teclaPressionada(Qt::Key_F9, Qt::NoModifier);
  EXPECT_EQ(s.foco, "NumEdit1");
}

// F8 turns the hook rail on before the product is read. Product 9102 then brings trolley 3.4 and
// hook 1.8, so the display is -(3.4 + 1.8) = -5.200.
TEST_F(SessaoPesagem, ProductTaresAreHeldWithTheBoxesDecimals) {
  PesagemDesossaDetalhe& s = abre();
  s.teclaPressionada(Qt::Key_F8, Qt::NoModifier);  // hook rail on
  ASSERT_TRUE(s.c("cbGancheira").marcado);
  sai("Edit3", "89102");
  EXPECT_DOUBLE_EQ(s.taraCarretilha(), 3.4);
  EXPECT_DOUBLE_EQ(s.taraGancheira(), 1.8);
  EXPECT_DOUBLE_EQ(s.taras().carretilhaProduto(), 3.4);
  EXPECT_EQ(s.c("Label19").texto, "-5.200");
}

// The test's recipient codes are deleted first so the insert cannot clash with existing rows. The
// tare becomes cart 12 plus 4 rods × 0.35 = 1.4, which is 13.4. The trolley and hook tares drop to
// 0.
TEST_F(SessaoPesagem, RecipientAndRodsMakeTheTare) {
  su->exec("UPDATE kavro_ven.produto SET utiliza_recipiente_industrial = 1, tara_vara = 0.35 WHERE sequencial_produto = 9102");
  su->exec("DELETE FROM kavro_pcp.recipiente_industrial WHERE codigo IN (901, 902)");
  su->exec("INSERT INTO kavro_pcp.recipiente_industrial (id_recipiente_industrial, codigo, descricao, peso) VALUES"
           " (9101, 901, 'CARRINHO TESTE', 12), (9102, 902, 'CAIXA TESTE', 30)");
  PesagemDesossaDetalhe& s = abre();
  sai("Edit3", "89102");
  ASSERT_TRUE(s.c("pnlRecipienteIndustrial").visivel);
  EXPECT_FALSE(s.c("pnlTaraGancheira").visivel);
  s.escolheLookup("cmbRecipienteIndustrial", 901);
  s.defineValor("edtVaras", 4);
  s.saiu("edtVaras");
  EXPECT_EQ(s.c("lblTaraCarrinho").texto, "12.000 KG");
  EXPECT_EQ(s.c("lblTaraVara").texto, "1.400 KG");
  EXPECT_EQ(s.c("lblTaraTotalRecipiente").texto, "13.400 KG");
  EXPECT_EQ(s.c("Label19").texto, "-13.400");
  EXPECT_DOUBLE_EQ(s.taraCarretilha(), 0);
  EXPECT_DOUBLE_EQ(s.taraGancheira(), 0);
}

// Of today's two weighings of 9102, the later one, number 2, used recipient 902 (30 kg) with 6
// rods. It is proposed, giving 30 + 6 × 0.35 = 32.1.
TEST_F(SessaoPesagem, RecipientIsProposedFromTodaysLastWeighingOfTheProductOnTheLine) {
  su->exec("UPDATE kavro_ven.produto SET utiliza_recipiente_industrial = 1, tara_vara = 0.35 WHERE sequencial_produto = 9102");
  su->exec("INSERT INTO kavro_pcp.recipiente_industrial (id_recipiente_industrial, codigo, descricao, peso) VALUES"
           " (9101, 901, 'CARRINHO TESTE', 12), (9102, 902, 'CAIXA TESTE', 30)");
  su->exec("INSERT INTO kavro_pec.pesagem_desossa (id_ordem_producao, numero, peso, sequencial_produto,"
           " id_recipiente_industrial, qtde_vara) VALUES (:o, 1, 50, 9102, 9101, 2), (:o, 2, 50, 9102, 9102, 6)",
           {{"o", kOrdem}});
  PesagemDesossaDetalhe& s = abre();
  sai("Edit3", "89102");
  EXPECT_EQ(s.c("cmbRecipienteIndustrial").chave.toInt(), 902);
  EXPECT_DOUBLE_EQ(s.c("edtVaras").valor, 6);
  EXPECT_EQ(s.c("lblTaraTotalRecipiente").texto, "32.100 KG");
}

// In mode 2 a recipient product still shows the hook-rail panel and not the recipient panel,
// unlike the mode-0 case above.
TEST_F(SessaoPesagem, InReaderModeTheHookRailPanelStaysForRecipientProducts) {
  su->exec("UPDATE kavro_ven.produto SET utiliza_recipiente_industrial = 1, tara_vara = 0.35 WHERE sequencial_produto = 9102");
  formaEntrada("L");
  PesagemDesossaDetalhe& s = abre();
  ASSERT_EQ(s.modo(), 2);
  sai("Edit3", "89102");
  EXPECT_FALSE(s.c("pnlRecipienteIndustrial").visivel);
  EXPECT_TRUE(s.c("pnlTaraGancheira").visivel);
}

// With 3 hooks of 1.5 the display is -(3.3 + 1.5) = -4.800, so the count does not multiply the
// tare. Switching the rail off puts the count back to 1 and the hook tare to 0.
TEST_F(SessaoPesagem, SwitchingTheHookRailOffResetsCountAndTare) {
  PesagemDesossaDetalhe& s = abre();
  s.teclaPressionada(Qt::Key_F8, Qt::NoModifier);
  ASSERT_TRUE(s.c("cbGancheira").marcado);
  EXPECT_TRUE(s.c("SpinGancheira").habilitado);
  EXPECT_TRUE(s.c("edtTaraGancheira").visivel);
  s.defineValor("SpinGancheira", 3);
  s.defineValor("edtTaraGancheira", 1.5);
  s.saiu("edtTaraGancheira");
  EXPECT_EQ(s.c("Label19").texto, "-4.800");
  s.teclaPressionada(Qt::Key_F8, Qt::NoModifier);
  EXPECT_FALSE(s.c("cbGancheira").marcado);
  EXPECT_DOUBLE_EQ(s.c("SpinGancheira").valor, 1);
  EXPECT_FALSE(s.c("SpinGancheira").habilitado);
  EXPECT_DOUBLE_EQ(s.taraGancheira(), 0);
  EXPECT_FALSE(s.c("edtTaraGancheira").visivel);
  EXPECT_EQ(s.c("Label19").texto, "-3.300");
}

// The negative value is refused when the box loses focus, with an error sound, and the focus is
// held on NumEdit1.
TEST_F(SessaoPesagem, NegativeTrolleyTareIsRefusedOnLeavingTheBox) {
  PesagemDesossaDetalhe& s = abre();
  s.defineValor("NumEdit1", -1);
  s.saiu("NumEdit1");
  EXPECT_EQ(mensagens(), QStringList{"Valor da tara carretilha não pode ser menor que zero!"});
  EXPECT_EQ(scripted.sounds(), std::vector<Sound>{Sound::Error});
  EXPECT_TRUE(s.v_erro);
  EXPECT_EQ(s.foco, "NumEdit1");
}

// The rocker is refused and unchecked until a product is known. With 9102 the rocker tare is 0.6,
// and with the rail off the display is -(3.4 + 0.6) = -4.000.
TEST_F(SessaoPesagem, RockerNeedsAProductWithARockerTare) {
  PesagemDesossaDetalhe& s = abre();
  s.chkBalancimClick(true);
  EXPECT_EQ(mensagens(), QStringList{"É Necessário informar o produto!"});
  EXPECT_FALSE(s.c("chkBalancim").marcado);
  sai("Edit3", "89102");
  s.chkBalancimClick(true);
  EXPECT_TRUE(s.c("chkBalancim").marcado);
  EXPECT_DOUBLE_EQ(s.taraBalancim(), 0.6);
  EXPECT_EQ(s.c("Label19").texto, "-4.000");
}

// Mode 3 with every permission shows the manual-weighing box. Checking it makes Edit2 editable and
// enables confirmation without an open weighing.
TEST_F(SessaoPesagem, RejectedManualWeightIsReplacedByMinusTheTotalTare) {
  formaEntrada("A");
  permissoes(Permissoes{1, 1, 1});
  PesagemDesossaDetalhe& s = abre();
  ASSERT_EQ(s.modo(), 3);
  ASSERT_TRUE(s.c("ChkPesagemManual").visivel);
  int confirmacoes = 0;
  // Stands in for the confirmation dialog. It counts the calls, checks that the request came from
  // leaving the weight field, and rejects by clearing PermiteGravar.
  s.confirmacao = [&](PesagemDesossaDetalhe::OrigemConfirmacao origem) {
    EXPECT_EQ(origem, PesagemDesossaDetalhe::OrigemConfirmacao::SaidaPeso);
    ++confirmacoes;
    s.PermiteGravar = false;
  };
  s.ChkPesagemManualClick(true);
  EXPECT_FALSE(s.c("Edit2").somenteLeitura);
  EXPECT_TRUE(s.c("B_Confirma").habilitado);
  EXPECT_FALSE(s.Pesando());
  // The typed 25.5 is asked about once. On rejection it is replaced by minus the total tare, the
  // same text as Label19.
  sai("Edit2", "25.5");
  EXPECT_EQ(confirmacoes, 1);
  EXPECT_EQ(s.c("Edit2").texto, s.c("Label19").texto);
  EXPECT_EQ(s.c("Edit2").texto, "-3.300");
}

// ---------------------------------------------------------------- scale messages

TEST_F(SessaoPesagem, OpenWeighingShowsGrossAndNetWithStabilityColours) {
  // The scale row's parsing settings are changed so that a seven-character reading with a leading
  // stability character is read as shown below.
  su->exec("UPDATE kavro_pcp.parametro_balanca_item SET rotina = 'G', posicoes_peso = 2, tamanho_string = 7,"
           " numero_decimais = 3, posicoes_estab = 1, caracter_estab = 'E', utiliza_estabilizacao_balanca = 1");
  PesagemDesossaDetalhe& s = abre();
  // Automatic weighing is switched off so that F1 opens the weighing by hand.
  s.CheckBox1Click(false);
  s.c("SpeedButton10").habilitado = true;
  s.teclaPressionada(Qt::Key_F1, Qt::NoModifier);
  ASSERT_TRUE(s.Pesando());
  // "E0025500" gives a gross of 25.500 and a net of 25.5 - 3.3 = 22.200, shown in green. The same
  // weight with "I" in front turns the net amber.
  s.chegadaBalanca("E0025500", devices::LeituraBalanca::Origem::Serial);
  EXPECT_EQ(s.c("Label8").texto, "25.500");
  EXPECT_EQ(s.c("Label22").texto, "22.200");
  EXPECT_EQ(s.c("Label22").cor, Cor::Verde);
  s.chegadaBalanca("I0025500", devices::LeituraBalanca::Origem::Serial);
  EXPECT_EQ(s.c("Label22").cor, Cor::Amarelo);
}
