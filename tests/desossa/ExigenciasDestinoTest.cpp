// The destination-market requirements check on a real database: a line, an
// order sold to a market of the test's own and one quartered carcass box,
// the session opened from the list as the window does, dialogs scripted.
// Each case switches one demand of the market on and shapes the carcass so
// that it meets it or fails it.
#include <gtest/gtest.h>

#include "database/U_Datamodule_Library.h"
#include "desossa/ExigenciasDestino.h"
#include "desossa/PesagemDesossaDetalhe.h"
#include "desossa/PesagemDesossaLista.h"
#include "forms/Dialogs.h"
#include "support/TestDatabase.h"

using namespace kavro;
using kavro::test::TestDatabase;

namespace {

// Peripheral ports handed to the session: the scale-list and connect calls are appended to
// chamadas, the reader's open state is kept in leitorAberto, and every other call returns without
// touching any device.
class PortasGravadas : public PortasSessao {
 public:
  // Gets "lista" for each criaListaDeBalancas call and "conecta" for each conectaBalanca call, in
  // the order the session makes them.
  QStringList chamadas;
  // Set by abreLeitor and cleared by fechaLeitor; leitorConectado reports it, so the session sees
  // a connected reader exactly between those two calls.
  bool leitorAberto = false;
  void criaListaDeBalancas(double, const QString&) override { chamadas << "lista"; }
  void conectaBalanca(TParametrizacaoPeriferico&, int, const QVariant&) override { chamadas << "conecta"; }
  void desanexaFramer() override {}
  void defineDelimitadoresFramer(int, int) override {}
  void fechaBalanca() override {}
  // Returns the assignment, so opening the reader always succeeds and at the same time marks it
  // connected.
  bool abreLeitor(const TParametrizacaoPeriferico&) override { return leitorAberto = true; }
  void fechaLeitor() override { leitorAberto = false; }
  bool leitorConectado() const override { return leitorAberto; }
  void descartaNulosLeitor(bool) override {}
  void limpaBufferLeitor() override {}
  void configuraLeitor(const TParametrizacaoPeriferico&) override {}
  void enviaComandoBalanca(const QByteArray&) override {}
  void liberaTudo() override {}
};

// 21-character box labels of the test's layout: two characters, the six box
// digits, the three factory digits (company 1 prints them inside the box
// number), ten more.
const QString kEtiqueta = QStringLiteral("XX912345001ABCDEFGHIJ");
// The box number the label's layout yields: six digits from position 3 of kEtiqueta ("912345")
// followed by three factory digits from position 9 ("001"). It equals lote_entrada.numero_caixa of
// box 9801, which is how a read label finds the test's box.
const QString kCaixa = QStringLiteral("912345001");
// The slaughter register 9501 and its carcass weighing 9601, both written in SetUp and linked to
// box 9801 through the quarteio row of side 'A'.
constexpr qint64 kRegistro = 9501, kCarcaca = 9601;

// Fixture that seeds one line, table, order, sale order, market, carcass and box as the superuser,
// then runs the forms as the operator user. Each case opens a session through abre() and calls the
// recording check through grava().
class ExigenciaDestino : public ::testing::Test {
 protected:
  // Ids of the production line, PCP table and production order inserted in SetUp; abre() looks the
  // list rows up by these values.
  static constexpr int kLinha = 9201, kTabela = 920101, kOrdem = 9201011;

  // By default the carcass passes every check: the order's slaughter date equals the carcass's,
  // side A's Chile class "V" is in the allowed "V; X", its origin 9201 is permitted, and no pH,
  // maturation, anomaly or chronology demand is switched on.
  void SetUp() override {
    KAVRO_REQUIRE_DB();
    su = tdb.superuser();
    // Each statement refers only to ids inserted by an earlier one, so the order of this list
    // matters. The DELETE on funcionario removes any existing row whose username matches
    // 'operador' in any case, leaving the inserted 9201 as the only employee for that login, with
    // manual, automatic and reader weighing allowed.
    for (const char* s : {
             "INSERT INTO kavro_pcp.procedencia (id_procedencia, descricao) VALUES (9201, 'FAZENDA TESTE')",
             "INSERT INTO kavro_ven.produto (sequencial_produto, codigo_produto, descricao, peso_bruto)"
             " VALUES (9201, '89201', 'DIANTEIRO TESTE', 40)",
             "INSERT INTO kavro_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo)"
             " VALUES (9201, 1, 'AAA LINHA DESTINO', 'D')",
             "INSERT INTO kavro_pcp.usuario_linha_producao (id_linha_producao, usuario) VALUES (9201, 'operador')",
             "INSERT INTO kavro_pcp.tabela_pcp (id_tabela_pcp, id_linha_producao, descricao, data_programacao,"
             " prioridade) VALUES (920101, 9201, 'TABELA DESTINO', current_date, 1)",
             "INSERT INTO kavro_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, codigo_empresa, id_procedencia,"
             " sequencial_produto, data, data_abate, quantidade, codigo_unidade_medida) VALUES (9201011, 920101, 1,"
             " 9201, 9201, current_date, TIMESTAMP '2026-12-10 00:00:00', 100, 'KG')",
             "CALL kavro_pcp.pkg_historico_horas_tabela_pcp__inicia(920101)",
             // the market the order is sold to, the carcass's origin, an internal market
             "INSERT INTO kavro_pec.destino_abate (id_destino_abate, descricao, sigla, tipo_destino, mercado_interno)"
             " VALUES (9301, 'MERCADO TESTE', 'MT', 'D', 0), (9201, 'ORIGEM TESTE', 'OT', 'P', 0),"
             " (9302, 'INTERNO TESTE', 'IT', 'D', 1)",
             "INSERT INTO kavro_ven.ordem_venda (id_ordem_venda, codigo_empresa, id_destino_abate)"
             " VALUES (9301, 1, 9301)",
             "INSERT INTO kavro_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto,"
             " quantidade, id_ordem_venda) VALUES (9301, 920101, 9201, 10, 9301)",
             "INSERT INTO kavro_pec.destino_abate_procedencia (id_destino_abate_procedencia, id_destino_abate,"
             " id_destino_procedencia, permitir, exige_classificacao_chile, classificacoes_permitidas)"
             " VALUES (9301, 9301, 9201, 1, 0, 'V; X')",
             // the carcass, its slaughter lot and the box quartered from its left side
             "INSERT INTO kavro_pec.idade (id_idade, descricao, meses_inicio, meses_fim) VALUES (9201, '2 DENTES', 12, 24)",
             "INSERT INTO kavro_pec.lote_abate (id_lote_abate, codigo_empresa, numero_lote, sequencia, data_abate,"
             " id_destino_abate) VALUES (9401, 1, 77, 3, TIMESTAMP '2026-12-10 00:00:00', 9201)",
             "INSERT INTO kavro_pec.registro_abate (id_registro_abate, codigo_empresa, id_carcaca_pesagem,"
             " id_lote_abate, data_abate, sequencia_abate, numero_brinco, id_idade, procedencia_final,"
             " procedencia_final_b, classificacao_chile_a, classificacao_chile_b, resultado_classificacao)"
             " VALUES (9501, 1, 9601, 9401, TIMESTAMP '2026-12-10 00:00:00', 12, 'BR123', 9201, 9201, 9201,"
             " 'V', 'U', 'EX')",
             "INSERT INTO kavro_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome) VALUES (9201, 1, 'CAMARA')",
             "INSERT INTO kavro_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso,"
             " codigo_almoxarifado, data_abate) VALUES (9801, '912345001', 9201, 20, 9201,"
             " TIMESTAMP '2026-12-10 00:00:00')",
             "INSERT INTO kavro_pcp.quarteio (id_quarteio, id_lote_entrada, id_registro_abate, id_carcaca_pesagem,"
             " banda, tipo_peca) VALUES (9802, 9801, 9501, 9601, 'A', 1)",
             "INSERT INTO kavro_pcp.parametro_codigo_barras (id_parametro_codigo_barras, campo_chave, descricao)"
             " VALUES (9201, 21, 'CAIXA 21')",
             "INSERT INTO kavro_pcp.item_parametro_codigo_barras (id_item_parametro_codigo_barras,"
             " id_parametro_codigo_barras, coluna_relacionada, posicao, qtd_digitos)"
             " VALUES (92011, 9201, 'NUMERO_CAIXA', 3, 6), (92012, 9201, 'CODIGO_FABRICA', 9, 3)",
             "INSERT INTO kavro_mat.camara (id_camara, codigo_empresa, numero_camara, descricao)"
             " VALUES (9201, 1, 'C1', 'CAMARA UM')",
             "DELETE FROM kavro_rh.funcionario WHERE upper(btrim(username)) = 'OPERADOR'",
             "INSERT INTO kavro_rh.funcionario (id_funcionario, nome, username, permite_pesagem_desossa_manual,"
             " pesagem_desossa_manual, permitir_pesagem_desossa_aut, pesagem_desossa_leitor)"
             " VALUES (9201, 'OPERADOR TESTE', 'operador', 1, 1, 1, 1)",
         })
      su->exec(s);
    host = tdb.user("operador");
    db.attachHandle(host->handle());
    // Messages and sounds go to scripted instead of the screen, so tests read what was said;
    // TearDown sets the service back to nullptr.
    setDialogService(&scripted);
    // Scale parameters are matched on the upper-cased station name, so the existing rows for this
    // machine are deleted first and the inserted row is the only one found: reader on COM8 of type
    // 'S', default scale on COM7.
    const QString estacao = NomeEstacao().toUpper();
    su->exec("DELETE FROM kavro_pcp.parametro_balanca WHERE upper(estacao) = :e", {{"e", estacao}});
    su->exec("INSERT INTO kavro_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, porta_leitor,"
             " tipo_leitor) VALUES (9201, 1, :e, 'COM8', 'S')",
             {{"e", estacao}});
    su->exec("INSERT INTO kavro_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca,"
             " descricao_balanca, padrao, comunicacao, porta, protocolo_captura_peso) VALUES (92011, 9201, 'B', 1,"
             " 'S', 'COM7', 0)");
  }
  // Clears the dialog service so a later test cannot reach the scripted instance that this fixture
  // owns and destroys.
  void TearDown() override { setDialogService(nullptr); }

  PesagemDesossaDetalhe& abre() {
    sessao.reset();  // the session reads the list until it goes
    // A new list on every call, so rows changed since the last opening are read again.
    lista = std::make_unique<PesagemDesossaLista>(db);
    // An Abort thrown by FormShow is swallowed; the locate checks below then tell whether the list
    // still holds the test's line and order.
    try {
      lista->FormShow();
    } catch (const Abort&) {
    }
    EXPECT_TRUE(lista->Q_Linha.locate("ID_LINHA_PRODUCAO", kLinha));
    // Choosing the line by its current record number loads that line's orders, which the next
    // locate searches.
    lista->escolheLinha(lista->Q_Linha.recNo());
    EXPECT_TRUE(lista->Q_PesagemDesossa.locate("ID_ORDEM_PRODUCAO", kOrdem));
    // Built over the same database, the list and the recorded ports; FormCreate runs before
    // FormShow, the order the window uses.
    sessao = std::make_unique<PesagemDesossaDetalhe>(db, *lista, &portas);
    sessao->FormCreate();
    sessao->FormShow();
    // Confirms the session picked up the list's current order, which every demand below is read
    // for.
    EXPECT_EQ(sessao->ordemSelecionada("ID_ORDEM_PRODUCAO").toLongLong(), kOrdem);
    // Drops whatever opening the session said, so mensagens() and sons() count only the messages
    // and sounds of the check under test.
    scripted.clear();
    return *sessao;
  }
  // The recording form for the row of the test's box and carcass.
  bool grava(const QString& lado = "1", const QString& etiqueta = kEtiqueta) {
    // A new checker over the current session on each call; its result is whether the row is
    // accepted. Messages pile up in scripted across calls until something clears them.
    ExigenciasDestino e(db, *sessao);
    return e.ValidaExigenciasDestinoGravacao(etiqueta, kRegistro, lado, kCarcaca);
  }
  QStringList mensagens() const { return scripted.texts(); }
  // Counts every sound played, of any kind.
  int sons() const { return static_cast<int>(scripted.sounds().size()); }

  // Members are destroyed in reverse order, so sessao goes before lista and the session never
  // outlives the list it reads.
  TestDatabase tdb;
  std::unique_ptr<db::Connection> su, host;
  // The named database handle the forms use; SetUp attaches it to the operator's connection.
  TDatabase db{"Data_Base"};
  ScriptedDialogs scripted;
  PortasGravadas portas;
  std::unique_ptr<PesagemDesossaLista> lista;
  std::unique_ptr<PesagemDesossaDetalhe> sessao;
};

// ---------------------------------------------------------------- every requirement

struct CasoExigencia {
  // Also the test's name suffix, so it must be a valid identifier and unique among the cases.
  const char* nome;
  std::vector<const char*> sql;  // run before the session opens
  bool ue = false;               // company enabled for the European Union
  const char* lado = "1";
  // Written to the session's minimum and maximum chronology months after it opens, as if read from
  // the label.
  double mesesMinimo = 12, mesesMaximo = 24;  // age class of the label read
  const char* mensagem = nullptr;             // nullptr: the carcass passes
  // Panel font size expected for the refusal; checked only when mensagem is set.
  int fonte = 0;
  bool somAntes = false;  // the error sound before the message
};

// Runs the fixture once for each CasoExigencia value given to INSTANTIATE_TEST_SUITE_P.
class Exigencia : public ExigenciaDestino, public ::testing::WithParamInterface<CasoExigencia> {};

TEST_P(Exigencia, PassesOrRefusesWithItsMessage) {
  // The case's SQL runs before abre(), so the session opens on the changed rows.
  const CasoExigencia& caso = GetParam();
  for (const char* s : caso.sql) su->exec(s);
  PesagemDesossaDetalhe& s = abre();
  // The company flag and age class are set after opening, so they override whatever the session
  // loaded for them.
  s.habilitadoUE = caso.ue;
  s.minimoMesesCronologia = caso.mesesMinimo;
  s.maximoMesesCronologia = caso.mesesMaximo;

  const bool aceito = grava(caso.lado);

  // A passing case must accept the row, say nothing and leave v_erro false; the joined messages
  // are printed if it still refuses.
  if (!caso.mensagem) {
    EXPECT_TRUE(aceito) << mensagens().join("|").toStdString();
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_FALSE(s.v_erro);
    return;
  }
  EXPECT_FALSE(aceito);
  // Exactly one message, the case's text; any extra message fails the case.
  ASSERT_EQ(mensagens(), QStringList{QString::fromUtf8(caso.mensagem)});
  // The first dialog shown carries the refusal; it must be a panel with the case's font size.
  const MessageRequest& pedido = scripted.shown().front().request;
  EXPECT_EQ(pedido.style, MessageStyle::Painel);
  EXPECT_EQ(pedido.fontSize, caso.fonte);
  // the panel always sounds; some refusals sound once more before it
  EXPECT_EQ(sons(), caso.somAntes ? 2 : 1);
  EXPECT_TRUE(s.v_erro);
  // The reader configured in SetUp is of type 'S', so a refusal never flags the wedge reader here.
  EXPECT_FALSE(s.erroUSB);
}

// Switches the pH demand on for market 9301: plain range 5.5 to 5.8 and matured range 5.6 to 6.2,
// both bounds included.
const char* kPh = "UPDATE kavro_pec.destino_abate SET ph = 1, minimo_ph = 5.5, limite_ph = 5.8,"
                  " minimo_ph_maturado = 5.6, limite_ph_maturado = 6.2 WHERE id_destino_abate = 9301";
// Switches the maturation demand on for market 9301, with 24 hours required between the room's
// closing and opening.
const char* kMaturacao = "UPDATE kavro_pec.destino_abate SET tempo_maturacao = 1, quantidade_tempo = 24"
                         " WHERE id_destino_abate = 9301";
// No WHERE clause: it changes every origin row, which in SetUp is only row 9301.
const char* kChile = "UPDATE kavro_pec.destino_abate_procedencia SET exige_classificacao_chile = 1";
// Origin 9201 is no longer permitted for market 9301; only a company enabled for the EU is refused
// for it.
const char* kNaoPermite = "UPDATE kavro_pec.destino_abate_procedencia SET permitir = 0";
// Leaves market 9301 with no origin rows at all.
const char* kSemProcedencias = "DELETE FROM kavro_pec.destino_abate_procedencia";
// Market 9301 demands that the order's and the carcass's slaughter dates be equal.
const char* kDataAbate = "UPDATE kavro_pec.destino_abate SET data_abate = 1 WHERE id_destino_abate = 9301";
// Moves every register's slaughter date one day before the order's, so the date demand fails.
const char* kOutraData = "UPDATE kavro_pec.registro_abate SET data_abate = TIMESTAMP '2026-12-09 00:00:00'";
// an item without a sale order brings the internal markets in
const char* kItemInterno = "UPDATE kavro_pcp.item_tabela_pcp SET id_ordem_venda = NULL WHERE id_item_tabela_pcp = 9301";
// The internal market 9302 demands equal dates; it takes effect once kItemInterno leaves the item
// without a sale order.
const char* kInternoDataAbate = "UPDATE kavro_pec.destino_abate SET data_abate = 1 WHERE id_destino_abate = 9302";
// Market ages 6 to 30 months. A carcass class of 12 to 24 or 6 to 30 lies inside; 24 to 36 fails
// because 36 exceeds 30.
const char* kCronologia = "UPDATE kavro_pec.destino_abate SET exigencia_cronologia = 1, mes_minino_cronologia = 6,"
                          " mes_maximo_cronologia = 30 WHERE id_destino_abate = 9301";
// Switches the anomaly check on for market 9301.
const char* kAnomalias = "UPDATE kavro_pec.destino_abate SET classificado_abate = 1 WHERE id_destino_abate = 9301";
// Market 9301 disqualifies for CONTUSAO and ABSCESSO but not for HEMATOMA; the internal market
// 9302 disqualifies for LESAO.
const char* kMotivos =
    "INSERT INTO kavro_pec.destino_abate_motivo (id_destino_abate_motivo, id_destino_abate, motivo_desclassificacao,"
    " desclassifica) VALUES (1, 9301, 'CONTUSAO', 1), (2, 9301, 'ABSCESSO', 1), (3, 9301, 'HEMATOMA', 0),"
    " (4, 9302, 'LESAO', 1)";
// Anomalies by side: 'AB' applies to both sides, 'A' to the left, 'B' to the right. For side 1
// this gives CONTUSAO and ABSCESSO (HEMATOMA is not disqualifying for MT); for side 2 it gives
// CONTUSAO and LESAO.
const char* kHistoricoAnomalias =
    "INSERT INTO kavro_pec.historico_anomalia (id_historico_anomalia, id_registro_abate, banda,"
    " motivo_desclassificacao) VALUES (1, 9501, 'AB', 'CONTUSAO'), (2, 9501, 'A', 'ABSCESSO'),"
    " (3, 9501, 'A', 'HEMATOMA'), (4, 9501, 'B', 'LESAO')";
// Takes slaughter lot 9401 off market 9301.
const char* kLoteDesclassificado =
    "INSERT INTO kavro_pec.lote_abate_desclassificacao (id_lote_abate_desclassificacao, id_lote_abate,"
    " id_destino_abate, motivo) VALUES (1, 9401, 9301, 'RESIDUO')";
// Setting the release time on the disqualification lets the lot pass again, as LotReleased shows.
const char* kLoteLiberado = "UPDATE kavro_pec.lote_abate_desclassificacao SET data_liberacao = localtimestamp(0)";
// Removes the box's quartering, so the box no longer leads to the carcass.
const char* kSemQuarteio = "DELETE FROM kavro_pcp.quarteio";

// A chill room closed at 2026-12-01 08:00 and opened at `abre`, with the
// carcass's pH reading.
#define HIST(id, valor, abre, mat, res)                                                                     \
  "INSERT INTO kavro_pec.historico_abertura_camara (id_historico_abertura_camara, id_camara,"             \
  " data_fechamento_camara, data_abertura_camara, maturacao) VALUES (" #id ", 9201,"                     \
  " TIMESTAMP '2026-12-01 08:00:00', TIMESTAMP " abre ", " #mat ")",                                      \
      "INSERT INTO kavro_pec.historico_abertura_camara_item (id_historico_abertura_camara_item,"            \
      " id_historico_abertura_camara, id_registro_abate, valor_ph, resultado_classificacao) VALUES (" #id \
      ", " #id ", 9501, " valor ", " res ")"

// 5.81 lies 0.01 above the plain maximum of 5.8; the message shows the carcass's value and the
// plain range.
const char* kRecusaPh =
    "Esta carcaça não está classificada por PH!\nPH Carcaça = 5.81\nPH Mercado Destino = 5.5 a 5.8";

// Fields are given by position: name, SQL, EU flag, side, minimum and maximum months, message,
// font size, sound before. Omitted trailing fields keep their defaults: the carcass passes, with
// side "1" and ages 12 to 24. For MaturedOneMinuteShort the room opens 23 h 59 min after closing,
// which counts as 23 whole hours and is below the 24 required. MaturedRoomUsesMaturedRange passes
// at 6.2, which is the matured maximum and above the plain one.
INSTANTIATE_TEST_SUITE_P(
    Casos, Exigencia,
    ::testing::Values(
        CasoExigencia{"NoDemand", {}},
        // origins
        CasoExigencia{"OriginRefusedWithUE",
                      {kNaoPermite},
                      true,
                      "1",
                      12,
                      24,
                      "O Mercado Destino \"MT\" - MERCADO TESTE da O.V. não permite carcaças habilitada para \"OT\" - "
                      "ORIGEM TESTE",
                      18},
        CasoExigencia{"OriginRefusedWithoutUEGoesOn", {kNaoPermite}, false},
        CasoExigencia{"NoOriginRowsWithUE",
                      {kSemProcedencias},
                      true,
                      "1",
                      12,
                      24,
                      "Não está parametrizado as procedências do Mercado Destino Informado nos Itens desta Ordem de "
                      "Produção.\nAcesse o cadastro de \"Destino Abate\" e informe as procedências permitidas!!!",
                      18},
        CasoExigencia{"NoOriginRowsWithoutUEGoesOn", {kSemProcedencias}, false},
        // Chile classification: side A reads class A ("V", allowed), any other side class B ("U")
        CasoExigencia{"ChileSideA", {kChile}, false, "1"},
        CasoExigencia{"ChileSideLetterA", {kChile}, false, "A"},
        CasoExigencia{"ChileSideB",
                      {kChile},
                      false,
                      "2",
                      12,
                      24,
                      "O Mercado Destino \"MERCADO TESTE\" da O.V. não permite a Classificação Chile \"U\"",
                      18},
        CasoExigencia{"ChileSideZeroReadsB",
                      {kChile},
                      false,
                      "0",
                      12,
                      24,
                      "O Mercado Destino \"MERCADO TESTE\" da O.V. não permite a Classificação Chile \"U\"",
                      18},
        // slaughter date
        CasoExigencia{"SlaughterDateEqual", {kDataAbate}},
        CasoExigencia{"SlaughterDateOfExportOrder",
                      {kDataAbate, kOutraData},
                      false,
                      "1",
                      12,
                      24,
                      "A data de abate da ordem de produção (10/12/2026) não é a mesma do abate da carcaça "
                      "(09/12/2026). \nE o destino informado na Ordem de Venda exige que essas datas sejam iguais!",
                      20,
                      true},
        CasoExigencia{"SlaughterDateOfInternalMarket",
                      {kItemInterno, kInternoDataAbate, kOutraData},
                      false,
                      "1",
                      12,
                      24,
                      "A data de abate da ordem de produção (10/12/2026) não é a mesma do abate da carcaça "
                      "(09/12/2026). \nE o destino M.I. exige que essas datas sejam iguais!",
                      20,
                      true},
        CasoExigencia{"OrderWithoutSlaughterDate",
                      {kDataAbate, "UPDATE kavro_pcp.ordem_producao SET data_abate = NULL WHERE id_ordem_producao = 9201011"},
                      false,
                      "1",
                      12,
                      24,
                      "Operação não Pemitida! É necessário informar a Data de Abate para a Ordem de Produção na Aba "
                      "\"Lote Matéria-Prima\".",
                      20,
                      true},
        // pH: bounds included, every history row counts, the matured range for a matured room
        CasoExigencia{"PhNotRead",
                      {kPh},
                      true,
                      "1",
                      12,
                      24,
                      "PH não informado para esta Carcaça!\nData Abate: 10/12/2026\nSequência: 12",
                      22,
                      true},
        CasoExigencia{"PhAtMinimum", {kPh, HIST(1, "5.5", "'2026-12-03 08:00:00'", 0, "'EX'")}, true},
        CasoExigencia{"PhAtMaximum", {kPh, HIST(1, "5.8", "'2026-12-03 08:00:00'", 0, "'EX'")}, true},
        CasoExigencia{"PhAboveMaximum",
                      {kPh, HIST(1, "5.81", "'2026-12-03 08:00:00'", 0, "'EX'")},
                      true,
                      "1",
                      12,
                      24,
                      kRecusaPh,
                      22,
                      true},
        CasoExigencia{"OneHistoryRowOutOfRange",
                      {kPh, HIST(1, "5.6", "'2026-12-03 08:00:00'", 0, "'EX'"),
                       HIST(2, "5.81", "'2026-12-02 08:00:00'", 0, "'EX'")},
                      true,
                      "1",
                      12,
                      24,
                      kRecusaPh,
                      22,
                      true},
        CasoExigencia{"MaturedRoomUsesMaturedRange", {kPh, HIST(1, "6.2", "'2026-12-03 08:00:00'", 1, "'EX'")}, true},
        CasoExigencia{"PhWithoutUETracedModelWantsEX",
                      {kPh, "UPDATE kavro_pec.destino_abate SET modelo_rastreabilidade = 'S' WHERE id_destino_abate = 9301",
                       HIST(1, "5.0", "'2026-12-03 08:00:00'", 0, "'NR'")},
                      false,
                      "1",
                      12,
                      24,
                      "Esta carcaça não está classificada como \"EX\" - Exportável na Digitação de PH. \nE o destino "
                      "informado na Ordem de Venda exige que o PH seja verificado.!!",
                      20,
                      true},
        CasoExigencia{"PhWithoutUEModelNRefusesNE",
                      {kPh, "UPDATE kavro_pec.destino_abate SET modelo_rastreabilidade = 'N' WHERE id_destino_abate = 9301",
                       HIST(1, "5.0", "'2026-12-03 08:00:00'", 0, "'NE'")},
                      false,
                      "1",
                      12,
                      24,
                      "Esta carcaça não está classificada como \"EX\" ou \"NR\" - Exportável ou Não Exportável na "
                      "Digitação de PH. \nE o destino informado na Ordem de Venda exige que o PH seja verificado.!!",
                      20,
                      true},
        CasoExigencia{"PhWithoutUEModelNTakesNR",
                      {kPh, "UPDATE kavro_pec.destino_abate SET modelo_rastreabilidade = 'N' WHERE id_destino_abate = 9301",
                       HIST(1, "5.0", "'2026-12-03 08:00:00'", 0, "'NR'")},
                      false},
        // maturation: whole hours, never rounded up
        CasoExigencia{"MaturedLongEnough", {kMaturacao, HIST(1, "5.7", "'2026-12-02 08:00:00'", 1, "'EX'")}},
        CasoExigencia{"MaturedOneMinuteShort",
                      {kMaturacao, HIST(1, "5.7", "'2026-12-02 07:59:00'", 1, "'EX'")},
                      false,
                      "1",
                      12,
                      24,
                      "A quantidade de tempo de maturação - 24 hora(s) -  é maior que o intervalo entre o fechamento e "
                      "a abertura da câmara (C1 - CAMARA UM) - 23 hora(s) -. \nE o destino informado na Ordem de Venda "
                      "exige que seja maior ou igual.!!",
                      20,
                      true},
        CasoExigencia{"RoomNotMatured",
                      {kMaturacao, HIST(1, "5.7", "'2026-12-05 08:00:00'", 0, "'EX'")},
                      false,
                      "1",
                      12,
                      24,
                      "A Carcaça pertence a uma Câmara que NÃO está marcada como Maturada na Digitação de PH!!",
                      22,
                      true},
        // anomalies: the side's and both sides' motives, joined, under the last row's market
        CasoExigencia{"AnomaliesOfLeftSide",
                      {kAnomalias, kMotivos, kHistoricoAnomalias},
                      false,
                      "1",
                      12,
                      24,
                      "Operação não Permitida! Carcaça foi Desclassificada para o Mercado de Destino MT\nMotivo(s) "
                      ":CONTUSAO , ABSCESSO",
                      18},
        CasoExigencia{"AnomaliesOfRightSideReachTheInternalMarket",
                      {kAnomalias, kMotivos, kHistoricoAnomalias},
                      false,
                      "2",
                      12,
                      24,
                      "Operação não Permitida! Carcaça foi Desclassificada para o Mercado de Destino IT\nMotivo(s) "
                      ":CONTUSAO , LESAO",
                      18},
        CasoExigencia{"AnomaliesNotDemanded", {kMotivos, kHistoricoAnomalias}, false},
        // slaughter lot taken off the market
        CasoExigencia{"LotDisqualified",
                      {kLoteDesclassificado},
                      false,
                      "1",
                      12,
                      24,
                      "Operação não permitida!\nEsta carcaça pertence a um lote desclassificado para o Mercado de "
                      "Destino MT!",
                      18},
        CasoExigencia{"LotReleased", {kLoteDesclassificado, kLoteLiberado}},
        // chronology: the carcass's age class must lie inside the market's
        CasoExigencia{"ChronologyInside", {kCronologia}, false, "1", 6, 30},
        CasoExigencia{"ChronologyOutside",
                      {kCronologia},
                      false,
                      "1",
                      24,
                      36,
                      "Esta carcaça possui uma cronologia(24 - 36) não válida para o Destino da Ordem de Venda que "
                      "prevê Cronologia de \"6 à 30\". \nO destino informado na Ordem de Venda exige que a Cronologia "
                      "seja válida!!",
                      18,
                      true}),
    [](const ::testing::TestParamInfo<CasoExigencia>& i) { return std::string(i.param.nome); });

// ---------------------------------------------------------------- before any requirement

TEST_F(ExigenciaDestino, ReprocessingOrMovementSSkipsEveryRequirement) {
  // everything the market can demand, and a carcass that fails all of it
  su->exec(kLoteDesclassificado);
  // Every demand at once: the lot is disqualified, pH is demanded with no reading, the chronology
  // is demanded and the market has no origin rows.
  su->exec(kPh);
  su->exec(kCronologia);
  su->exec(kSemProcedencias);
  // Operation "R" and movement form "S" are expected to pass without a message; operation "N" with
  // no form goes through the checks and is refused.
  struct {
    const char* operacao;
    const char* forma;
    bool passa;
  } casos[] = {{"R", "", true}, {"N", "S", true}, {"N", "", false}};
  // The operation is written before each abre(), so every session reads its own table state.
  for (const auto& c : casos) {
    su->exec("UPDATE kavro_pcp.tabela_pcp SET operacao = :o WHERE id_tabela_pcp = 920101", {{"o", c.operacao}});
    PesagemDesossaDetalhe& s = abre();
    s.habilitadoUE = true;
    s.vFormaMovimentacao = c.forma;
    // The operation and the form are streamed so a failing iteration can be told apart.
    EXPECT_EQ(grava(), c.passa) << c.operacao << c.forma;
    // abre() clears scripted, so each iteration counts only its own messages.
    EXPECT_EQ(mensagens().isEmpty(), c.passa) << c.operacao << c.forma;
  }
}

TEST_F(ExigenciaDestino, BoxOfATableItemWithoutQuarteringPasses) {
  su->exec(kLoteDesclassificado);
  su->exec(kCronologia);
  // Ties the quartered box to the table item 9301 as well.
  su->exec("UPDATE kavro_pcp.lote_entrada SET id_item_tabela_pcp = 9301 WHERE id_lote_entrada = 9801");
  // a label starting with "R" is its own box number
  su->exec("INSERT INTO kavro_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso,"
           " codigo_almoxarifado, id_item_recepcao_produto) VALUES (9803, 'R0000000095011A1', 9201, 20, 9201, 1)");
  // This session stays open while rows change below; each grava() builds a new checker over it.
  PesagemDesossaDetalhe& s = abre();
  {
    SCOPED_TRACE("quartered box");
    // The box still has its quartering, so the disqualified lot refuses it.
    EXPECT_FALSE(grava());
  }
  // Without quartering, the box of a table item is accepted below without any demand being
  // checked.
  su->exec(kSemQuarteio);
  // Drops the refusal above so the next block sees an empty message list.
  scripted.clear();
  {
    SCOPED_TRACE("box of a table item, no quartering");
    EXPECT_TRUE(grava());
    EXPECT_TRUE(mensagens().isEmpty());
  }
  {
    SCOPED_TRACE("received traceability box");
    // The whole "R..." label is taken as the box number, and the box found is 9803, as the next
    // line checks.
    EXPECT_FALSE(grava("1", "R0000000095011A1"));
    EXPECT_EQ(s.Q_LoteEntrada.fieldValue("ID_LOTE_ENTRADA").toLongLong(), 9803);
  }
}

// ---------------------------------------------------------------- what it leaves behind

TEST_F(ExigenciaDestino, RecordingFormLeavesTheBoxAndTheRegisterOpen) {
  // The box carries no origin of its own.
  su->exec("UPDATE kavro_pcp.lote_entrada SET procedencia = NULL");
  // The right side gets its own final origin, 9302, and the day id is cleared.
  su->exec("UPDATE kavro_pec.registro_abate SET procedencia_final_b = 9302, id_dia = NULL");
  su->exec(kCronologia);
  PesagemDesossaDetalhe& s = abre();
  s.minimoMesesCronologia = 12;
  s.maximoMesesCronologia = 24;
  // Side "1", with the chronology demanded and ages 12 to 24 inside 6 to 30, is accepted.
  ASSERT_TRUE(grava("1"));
  // The box query is left on the box read.
  EXPECT_EQ(s.Q_LoteEntrada.fieldValue("NUMERO_CAIXA").toString(), kCaixa);
  EXPECT_EQ(s.id_registro_abate, kRegistro);
  EXPECT_EQ(s.id_carcaca_pesagem, kCarcaca);
  // the carcass weighing's register and the box's quartering register
  ASSERT_EQ(s.Q_RegistroAbate.recordCount(), 2);
  // Side "1" takes the left side's final origin, 9201.
  EXPECT_EQ(s.Q_RegistroAbate.fieldValue("ID_DESTINO_PROCEDENCIA").toLongLong(), 9201);
  EXPECT_EQ(s.Q_RegistroAbate.fieldValue("LOTE_ETIQUETA").toString(), "0012");
  // With id_dia cleared, DIA holds the ear tag number.
  EXPECT_EQ(s.Q_RegistroAbate.fieldValue("DIA").toString(), "BR123");
  // The age bounds come from the register's age class 9201, 12 to 24 months.
  EXPECT_EQ(s.Q_RegistroAbate.fieldValue("IDADE_MINIMA").toInt(), 12);
  EXPECT_EQ(s.Q_RegistroAbate.fieldValue("IDADE_MAXIMA").toInt(), 24);
  EXPECT_EQ(s.Q_RegistroAbate.fieldValue("NUMERO_LOTE").toInt(), 77);
  // only "B" picks the right side's final origin
  ASSERT_TRUE(grava("2"));
  // Side "2" takes procedencia_final_b.
  EXPECT_EQ(s.Q_RegistroAbate.fieldValue("ID_DESTINO_PROCEDENCIA").toLongLong(), 9302);
}

TEST_F(ExigenciaDestino, OrderWithoutDestinationsIsOneRowOfZeros) {
  // With no items the order has no destinations.
  su->exec("DELETE FROM kavro_pcp.item_tabela_pcp WHERE id_tabela_pcp = 920101");
  su->exec(kMotivos);
  su->exec(kHistoricoAnomalias);
  PesagemDesossaDetalhe& s = abre();
  // Side 2 has anomalies, but no market demands the anomaly check, so the row is accepted.
  ASSERT_TRUE(grava("2"));
  // A single row in which every demand and every limit reads zero.
  ASSERT_EQ(s.Q_VerificaDestino.recordCount(), 1);
  for (const char* c : {"DATA_ABATE", "PH", "TEMPO_MATURACAO", "CLASSIFICADO_ABATE", "EXIGENCIA_CRONOLOGIA",
                        "ORDEM_EXPORTACAO", "MES_MAXIMO_CRONOLOGIA", "MAXIMO_PH"})
    EXPECT_EQ(s.Q_VerificaDestino.fieldValue(c).toDouble(), 0) << c;
  // without a register row the origins are not looked at; an enabled
  // company still has the register's anomalies checked, against every
  // internal market
  su->exec(kSemQuarteio);
  // Set on the open session, so it takes effect without reopening.
  s.habilitadoUE = true;
  ExigenciasDestino e(db, s);
  // Register and carcass are passed, but with no quartering the register query is left empty.
  EXPECT_FALSE(e.ValidaExigenciasDestinoGravacao(kEtiqueta, kRegistro, "2", 0));
  EXPECT_EQ(s.Q_RegistroAbate.recordCount(), 0);
  // Only LESAO: CONTUSAO disqualifies for MT alone, and here the motives are checked against the
  // internal market 9302.
  EXPECT_EQ(s.v_mensagens_motivos, "LESAO");
  EXPECT_EQ(mensagens().value(0),
            "Operação não Permitida! Carcaça foi Desclassificada para o Mercado de Destino IT\nMotivo(s) :LESAO");
}

TEST_F(ExigenciaDestino, RecordingFormChecksTheRowNotTheScreenState) {
  su->exec(kAnomalias);
  su->exec(kMotivos);
  su->exec(kHistoricoAnomalias);
  // A second register, 9502 with carcass 9602, with no anomalies recorded.
  su->exec("INSERT INTO kavro_pec.registro_abate (id_registro_abate, codigo_empresa, id_carcaca_pesagem, id_lote_abate,"
           " data_abate, procedencia_final) VALUES (9502, 1, 9602, 9401, TIMESTAMP '2026-12-10 00:00:00', 9201)");
  PesagemDesossaDetalhe& s = abre();
  // the screen still holds a clean carcass read before
  s.id_registro_abate = 9502;
  s.id_carcaca_pesagem = 9602;
  // grava() passes kRegistro and side 1, so the anomalies of 9501 are what get checked.
  EXPECT_FALSE(grava("1"));
  // Side 1's motives in the order the message lists them, joined by " , ".
  EXPECT_EQ(s.v_mensagens_motivos, "CONTUSAO , ABSCESSO");
  // The register query follows the row that was passed, not the screen's ids.
  EXPECT_EQ(s.Q_RegistroAbate.fieldValue("ID_REGISTRO_ABATE").toLongLong(), kRegistro);
  // nothing asked for the carcass to be identified: the screen state stays
  EXPECT_EQ(s.id_registro_abate, 9502);
  EXPECT_EQ(s.id_carcaca_pesagem, 9602);
}

TEST_F(ExigenciaDestino, TracedReceptionGivesTheMaturationAndTheOrigin) {
  // Maturation of 24 hours is demanded.
  su->exec(kMaturacao);
  // With the lot's destination and the final origin cleared, the origin can come only from the
  // reception.
  su->exec("UPDATE kavro_pec.lote_abate SET id_destino_abate = NULL");
  su->exec("UPDATE kavro_pec.registro_abate SET procedencia_final = NULL");
  su->exec("INSERT INTO kavro_ven.recepcao_produto (id_recepcao_produto, id_destino_abate) VALUES (9201, 9302)");
  // A traced reception item with 30 hours of sanitary maturation, which meets the 24 hours
  // required.
  su->exec("INSERT INTO kavro_pcp.recepcao_item_rastreado (id_recepcao_item_rastreado, id_recepcao_produto, data_abate,"
           " valor_ph, maturacao_sanitaria) VALUES (9201, 9201, TIMESTAMP '2026-12-10 00:00:00', 5.7, 30)");
  su->exec("INSERT INTO kavro_ven.item_recepcao_produto (id_item_recepcao_produto, id_recepcao_produto,"
           " sequencial_produto, id_recepcao_item_rastreado) VALUES (9201, 9201, 9201, 9201)");
  // Links box 9801 to the reception item, so the reception supplies its maturation and origin.
  su->exec("UPDATE kavro_pcp.lote_entrada SET id_item_recepcao_produto = 9201 WHERE id_lote_entrada = 9801");
  PesagemDesossaDetalhe& s = abre();
  // Accepted: 30 hours is at least 24.
  EXPECT_TRUE(grava());
  // the box's quartering register takes its origin from the reception
  ASSERT_EQ(s.Q_RegistroAbate.recordCount(), 2);
  // Moves the register query to the box's quartering row.
  s.Q_RegistroAbate.setRecNo(1);
  EXPECT_EQ(s.Q_RegistroAbate.fieldValue("ID_DESTINO_PROCEDENCIA").toLongLong(), 9302);

  // At 20 hours the maturation falls short; the message shows 20 hours and an empty room name,
  // since no chill room is involved.
  su->exec("UPDATE kavro_pcp.recepcao_item_rastreado SET maturacao_sanitaria = 20");
  EXPECT_FALSE(grava());
  EXPECT_EQ(mensagens(),
            QStringList{"A quantidade de tempo de maturação - 24 hora(s) -  é maior que o intervalo entre o fechamento "
                        "e a abertura da câmara () - 20 hora(s) -. \nE o destino informado na Ordem de Venda exige que "
                        "seja maior ou igual.!!"});
  // With no sanitary maturation, the box counts as coming from a room that is not matured.
  su->exec("UPDATE kavro_pcp.recepcao_item_rastreado SET maturacao_sanitaria = NULL");
  // Drops the previous refusal so mensagens() holds only the next one.
  scripted.clear();
  EXPECT_FALSE(grava());
  EXPECT_EQ(mensagens(),
            QStringList{"A Carcaça pertence a uma Câmara que NÃO está marcada como Maturada na Digitação de PH!!"});
}

// ---------------------------------------------------------------- a row without a carcass

TEST_F(ExigenciaDestino, RowWithoutCarcassIsLookedUpThroughTheBoxQuartering) {
  // The chronology is demanded, so the register found has to be read for its ages.
  su->exec(kCronologia);
  PesagemDesossaDetalhe& s = abre();
  // Ages 12 to 24 lie inside 6 to 30, so the row passes once the carcass is found.
  s.minimoMesesCronologia = 12;
  s.maximoMesesCronologia = 24;
  ExigenciasDestino e(db, s);
  // With register and carcass both 0, the checker finds them through the box's quartering and
  // writes them into the session.
  EXPECT_TRUE(e.ValidaExigenciasDestinoGravacao(kEtiqueta, 0, "1", 0));
  EXPECT_EQ(s.id_registro_abate, kRegistro);
  EXPECT_EQ(s.id_carcaca_pesagem, kCarcaca);

  // Without quartering there is nothing to find the carcass through.
  su->exec(kSemQuarteio);
  // The same checker is reused; it reads the rows again on each call.
  EXPECT_FALSE(e.ValidaExigenciasDestinoGravacao(kEtiqueta, 0, "1", 0));
  EXPECT_EQ(mensagens(),
            QStringList{"A etiqueta lida não foi gerada pela pesagem de Quarteio!\nNão é possível obter dados "
                        "necessários para validação de exigências do destino informado nos Itens da Ordem de Venda "
                        "desta O.P. !\nEsta etiqueta não pode ser lida nesta O.P.!"});
  // This refusal uses font 16 and sounds twice, once before the panel and once with it.
  EXPECT_EQ(scripted.shown().front().request.fontSize, 16);
  EXPECT_EQ(sons(), 2);
}

TEST_F(ExigenciaDestino, RowWithoutLabelHasTheZeroSlaughterDate) {
  // The slaughter-date demand is on.
  su->exec(kDataAbate);
  PesagemDesossaDetalhe& s = abre();
  // No register on the screen either, so no carcass date can be read.
  s.id_registro_abate = 0;
  ExigenciasDestino e(db, s);
  // An empty label, register 0 and side "0": the carcass date in the message is the zero date as
  // the form prints it.
  EXPECT_FALSE(e.ValidaExigenciasDestinoGravacao("", 0, "0", 0));
  EXPECT_EQ(mensagens(),
            QStringList{"A data de abate da ordem de produção (10/12/2026) não é a mesma do abate da carcaça "
                        "(30/12/1899). \nE o destino informado na Ordem de Venda exige que essas datas sejam iguais!"});
}

// ---------------------------------------------------------------- the screen-state form

TEST_F(ExigenciaDestino, ScreenFormFindsTheCarcassOfTheBoxAndFlagsTheWedgeReader) {
  su->exec(kCronologia);
  PesagemDesossaDetalhe& s = abre();
  // Mode 3 is checked to have taken effect before the screen check runs.
  s.escolheModo(3);
  ASSERT_EQ(s.modo(), 3);
  s.c("CheckBox2").marcado = true;
  // Reader type "L": a refusal is expected to set erroUSB.
  s.parametroPeriferico.TipoLeitor = "L";
  // The box query is emptied and then given its parameters directly; the screen form reads the box
  // from these parameters, not from any argument.
  s.Q_LoteEntrada.SQL.clear();
  ExigenciasDestino e(db, s);
  s.Q_LoteEntrada.setParam("NUMERO_CAIXA", kCaixa);
  s.Q_LoteEntrada.setParam("codigo_empresa", 1);
  // Both ids cleared, so the carcass has to be found through the box's quartering.
  s.id_registro_abate = 0;
  s.id_carcaca_pesagem = 0;
  // Ages 24 to 36 fall outside the market's 6 to 30, so the chronology refuses the carcass.
  s.minimoMesesCronologia = 24;
  s.maximoMesesCronologia = 36;

  // Only the side is passed; every other input comes from the session's state.
  EXPECT_FALSE(e.ValidaExigenciasDestino("1"));
  // the carcass came from the box's quartering
  EXPECT_EQ(s.id_registro_abate, kRegistro);
  EXPECT_EQ(s.id_carcaca_pesagem, kCarcaca);
  EXPECT_TRUE(s.v_erro);
  // Set because the reader type is "L".
  EXPECT_TRUE(s.erroUSB);

  // the serial reader does not keep the operator typing
  s.v_erro = s.erroUSB = false;
  // Reader type "S": the same refusal leaves erroUSB false.
  s.parametroPeriferico.TipoLeitor = "S";
  EXPECT_FALSE(e.ValidaExigenciasDestino("1"));
  EXPECT_TRUE(s.v_erro);
  EXPECT_FALSE(s.erroUSB);
}

TEST_F(ExigenciaDestino, HookRailLabelWithoutOriginsFlagsTheRail) {
  // With no origin rows and the EU flag set, the origin check refuses.
  su->exec(kSemProcedencias);
  PesagemDesossaDetalhe& s = abre();
  s.habilitadoUE = true;
  // A hook rail label is being read, so the refusal also sets erroEtqGancheira.
  s.lendo_gancheira = true;
  EXPECT_FALSE(grava());
  EXPECT_TRUE(s.erroEtqGancheira);
}

}  // namespace

// ---------------------------------------------------------------- at the recording

// A piece the destination refuses when its weighing is being recorded: the
// refusal is shown, nothing is recorded, "Peso Confirmado!" does not show,
// the success sound does not play and no label prints (before, the previous
// box's labels printed again and the weighing was confirmed).
TEST_F(ExigenciaDestino, PieceRefusedAtTheRecordingIsNeitherConfirmedNorLabelled) {
  // The lot is taken off MT, so any piece of this carcass is refused when it is recorded.
  su->exec(kLoteDesclassificado);
  PesagemDesossaDetalhe& s = abre();
  int etiquetas = 0;
  // Both label printers are counted together, so any printing at all shows up.
  s.imprimeEtiquetaDestino = [&] { ++etiquetas; };
  s.imprimeEtiquetaLinha = [&] { ++etiquetas; };
  // Switches to manual weighing; the checkbox is asserted marked before the weight is typed.
  s.ChkPesagemManualClick(true);
  ASSERT_TRUE(s.c("ChkPesagemManual").marcado);
  // The product code of product 9201 inserted in SetUp.
  s.digita("Edit3", "89201");
  s.saiu("Edit3");
  // the box read for this weighing, as the label reading leaves it
  s.digita("Edit6", kEtiqueta);
  // The label, box, register, carcass and side as reading the label would leave them, without
  // calling the reading itself.
  s.CodBarra = kEtiqueta;
  s.id_lote_entrada = 9801;
  s.id_registro_abate = kRegistro;
  s.id_carcaca_pesagem = kCarcaca;
  s.banda = QChar(u'1');
  // Only what the weight entry produces is counted.
  scripted.clear();
  // Typing the weight and leaving the field triggers the recording, which runs the destination
  // check.
  s.digita("Edit2", "20");
  s.saiu("Edit2");
  // Joined into one string so a missing refusal prints everything that was said.
  const QString ditas = mensagens().join(" | ");
  EXPECT_TRUE(ditas.contains("lote desclassificado")) << ditas.toStdString();
  // No weighing row exists for the order.
  EXPECT_EQ(su->exec("SELECT count(*) FROM kavro_pec.pesagem_desossa WHERE id_ordem_producao = :o", {{"o", kOrdem}})
                .value(0, 0)
                .toInt(),
            0);
  EXPECT_EQ(etiquetas, 0);
  // Label28 shows "Peso Confirmado!" when a weighing is confirmed; it must stay hidden.
  EXPECT_FALSE(s.c("Label28").visivel) << "Peso Confirmado!";
  EXPECT_TRUE(s.v_erro);
  ASSERT_FALSE(scripted.sounds().empty());
  // Some sound is played, but none of them is the success sound.
  EXPECT_EQ(std::count(scripted.sounds().begin(), scripted.sounds().end(), Sound::Success), 0);
}
