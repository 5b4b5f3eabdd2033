// The label reversal at the weighing session: the reversal dialog's
// lookups and refusals, OK and Cancel, the hook rail reversed whole from
// the dialog, and the last weighing's reversal (F10), on the demo's
// reading line (TENDAL REPROCESSO 1, "Leitor").
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sys/socket.h>

#include <thread>

#include "LeituraDemoFixture.h"
#include "desossa/PesagemDesossaDetalheEstorno.h"

using namespace kavro;
using namespace kavro::test;

namespace {

// Each test starts with the demo's reading line already open as a station session. The session is
// built over its own weighing list and records its port calls in `portas`.
class EstornoSessao : public LeituraDemo {
 protected:
  void SetUp() override {
    LeituraDemo::SetUp();
    // If the base fixture skipped or failed, `lista` and `sessao` stay null. Each test body then
    // runs against nothing, so the early return only stops further setup.
    if (IsSkipped() || HasFatalFailure()) return;
    lista = std::make_unique<PesagemDesossaLista>(db);
    // `abreEstacao` takes the list by reference, so `lista` must be created first and must outlive
    // `sessao`.
    sessao = abreEstacao(db, *lista, portas);
  }
  void TearDown() override {
    // The session goes before the base teardown, because the database and ports it uses may be
    // released there.
    sessao.reset();
    LeituraDemo::TearDown();
  }
  // Returns the first column of the first row as an integer; all callers here use it for
  // `count(*)`.
  qint64 um(const QString& sql, const db::Params& p = {}) { return su->exec(sql, p).value(0, 0).toLongLong(); }
  qint64 pesagensDaCaixa(const QString& caixa) {
    // Only weighings of order 4011 are counted. A weighing moved to order 3011 drops out of this
    // count, as in the hook-rail test.
    return um("SELECT count(*) FROM kavro_pec.pesagem_desossa PD JOIN kavro_pcp.lote_entrada L"
              " ON L.id_lote_entrada = PD.id_lote_entrada WHERE L.numero_caixa = :c AND PD.id_ordem_producao = 4011",
              {{"c", caixa}});
  }
  qint64 emEstoque(const QString& caixa) {
    // Gives 1 while the box row is uncancelled with no cancellation date or user, and 0 once a
    // weighing has consumed it.
    return um("SELECT count(*) FROM kavro_pcp.lote_entrada WHERE numero_caixa = :c AND cancelado = 0"
              " AND data_cancelamento IS NULL AND usuario_cancelamento IS NULL",
              {{"c", caixa}});
  }
  // Weighs the codes at the station ("Leitor": each one at once).
  void pesa(std::initializer_list<const char*> codigos) {
    for (const char* c : codigos) sessao->chegadaLeitor(QString::fromLatin1(c));
    ASSERT_FALSE(sessao->v_erro) << mensagens().join(" | ").toStdString();
    // Clearing the scripted messages and sounds here lets each later check see only what the
    // action under test produced.
    scripted.clear();
  }
  // The dialog as Alt+F10 opens it, over the session, shown.
  std::unique_ptr<PesagemDesossaDetalheEstorno> dialogo() {
    // The dialog gets its own recorder, so its reader calls are kept apart from the session's
    // `portas`.
    auto d = sessao->criaEstornoEtiquetas(&leitorDialogo);
    d->FormShow();
    return d;
  }
  PortasGravadas leitorDialogo;
};

}  // namespace

TEST_F(EstornoSessao, TheDialogLooksUpWhatALabelWasWeighedAsAndRefusesWhatItCannotReverse) {
  pesa({"950001001", "G2"});
  struct Caso {
    const char* codigo;
    const char* mensagem;  // nullptr: found, OK enabled; "": ignored without a word
    const char* numeroSerie;
  } casos[] = {
      {"950001001", nullptr, "950001001"},
      {" 950001001 ", nullptr, "950001001"},
      {"G2", nullptr, "00.000.000-02"},
      {"999999001", "Etiqueta não Encontrada !", ""},
      {"950002001", "Etiqueta não Encontrada !", ""},  // in stock, never weighed
      {"950011001", "A Etiqueta lida pertence à Gancheira 2.\nPara estornar informe a etiqueta da Gancheira!", ""},
      {"G99", "Etiqueta não Encontrada !", ""},
      {"R999999999999911", "Etiqueta não Encontrada !", ""},
      {"12345", "", ""},  // no layout for five characters
      {"", "", ""},
  };
  auto d = dialogo();
  // In reader mode, showing the dialog opens its reader exactly once, and the label field is
  // read-only until a label arrives.
  EXPECT_EQ(leitorDialogo.chamadas, QStringList{"abreLeitor"});
  EXPECT_TRUE(d->c("SpeedButton3").visivel);
  EXPECT_TRUE(d->c("chkLeitor").marcado);
  EXPECT_TRUE(d->c("edtEtiqueta").somenteLeitura);
  EXPECT_FALSE(d->c("SpeedButton2").habilitado);
  EXPECT_EQ(d->c("lblPesoLiquido").texto, "0.0");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    scripted.clear();
    // Each code comes in as a reader packet. A found code is trimmed, so " 950001001 " is stored
    // as "950001001".
    d->ComDataPacket1Packet(QString::fromUtf8(c.codigo));
    EXPECT_EQ(d->c("lblNumeroSerie").texto, QString::fromUtf8(c.numeroSerie));
    if (!c.mensagem) {
      EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
      EXPECT_TRUE(d->c("SpeedButton2").habilitado);
      EXPECT_EQ(d->DadosEntrada, QString::fromUtf8(c.codigo).trimmed());
    } else {
      EXPECT_FALSE(d->c("SpeedButton2").habilitado);
      // A refusal with a message must clear `DadosEntrada`. A silently ignored code ("" message)
      // may leave it as it was.
      EXPECT_TRUE(d->DadosEntrada.isEmpty() || !*c.mensagem);
      if (*c.mensagem) EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8(c.mensagem)});
      else EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    }
  }
  // what a box was weighed as
  d->ComDataPacket1Packet("950001001");
  // The product label ends in " - " plus product 18's description, read from the server rather
  // than hard-coded.
  EXPECT_TRUE(d->c("lblProduto").texto.endsWith(" - " + su->exec("SELECT descricao FROM kavro_ven.produto WHERE sequencial_produto = 18").value(0, 0).toString()));
  EXPECT_EQ(d->c("lblPesoLiquido").texto, "61.300");
  EXPECT_EQ(d->c("lblQuantidade").texto, "0001");
  EXPECT_EQ(d->c("lblUsuario").texto, "operador");
  EXPECT_EQ(d->etiqueta().numeroCaixa, "950001001");
  EXPECT_EQ(d->etiqueta().idLoteEntrada, 9501);
  EXPECT_FALSE(d->etiqueta().ConfimadoEstorno);
  // the rail's totals
  d->ComDataPacket1Packet("G2");
  // "G2" sums the three rail boxes weighed earlier: the quantity shows 0003 and the weight shows
  // their total, 184.100.
  EXPECT_EQ(d->c("lblQuantidade").texto, "0003");
  EXPECT_EQ(d->c("lblPesoLiquido").texto, "184.100");
  EXPECT_EQ(d->etiqueta_gancheira, 2);
}

TEST_F(EstornoSessao, CancelLeavesTheWeighingAndOkGivesTheBoxBackToStock) {
  pesa({"950001001"});
  // Cancel runs first, so the box is still weighed when the confirming pass reaches it.
  for (bool confirma : {false, true}) {
    SCOPED_TRACE(confirma);
    portas.chamadas.clear();
    leitorDialogo.chamadas.clear();
    bool mostrado = false;
    // This hook replaces showing the dialog. The dialog is driven inside it while Alt+F10 is still
    // being handled.
    sessao->mostraEstornoEtiquetas = [&] {
      mostrado = true;
      // the session's reader is closed while the dialog reads
      EXPECT_FALSE(portas.leitorAberto);
      auto d = dialogo();
      d->ComDataPacket1Packet("950001001");
      ASSERT_TRUE(d->c("SpeedButton2").habilitado);
      // F4 cancels and F5 confirms. Either way the dialog's reader must be closed by the time it
      // returns.
      EXPECT_TRUE(d->teclaPressionada(confirma ? Qt::Key_F5 : Qt::Key_F4));
      EXPECT_EQ(d->resultado(), confirma ? PesagemDesossaDetalheEstorno::Resultado::Ok
                                         : PesagemDesossaDetalheEstorno::Resultado::Cancelado);
      EXPECT_EQ(sessao->Etiqueta.ConfimadoEstorno, confirma);
      EXPECT_TRUE(leitorDialogo.chamadas.contains("fechaLeitor"));
    };
    scripted.clear();
    sessao->teclaPressionada(Qt::Key_F10, Qt::AltModifier);
    ASSERT_TRUE(mostrado);
    EXPECT_EQ(pesagensDaCaixa("950001001"), confirma ? 0 : 1);
    EXPECT_EQ(emEstoque("950001001"), confirma ? 1 : 0);
    // After cancel or OK alike, the session's record is emptied and unconfirmed.
    EXPECT_EQ(sessao->Etiqueta.idPesagemDesossa, 0) << "the record is cleared";
    EXPECT_FALSE(sessao->Etiqueta.ConfimadoEstorno);
    EXPECT_TRUE(portas.chamadas.contains("fechaLeitor"));
    // The session reopens its own reader as the very last port call.
    EXPECT_EQ(portas.chamadas.last(), "abreLeitor") << portas.chamadas.join(",").toStdString();
    if (confirma) {
      ASSERT_FALSE(scripted.sounds().empty());
      EXPECT_EQ(scripted.sounds().back(), Sound::Success);
      EXPECT_EQ(sessao->c("lblMensagem").texto, QString::fromUtf8("Estorno realizado com sucesso!"));
    }
  }
  // reversed, the box is weighed again
  pesa({"950001001"});
  // A new weighing of the same box succeeds, which shows the reversal put it back in stock.
  EXPECT_EQ(pesagensDaCaixa("950001001"), 1);
}

TEST_F(EstornoSessao, AHookRailLabelReversesTheWholeRailOrNone) {
  pesa({"G2"});
  // a box of the rail weighed in another order: the rail is refused whole
  // and the dialog stays open for another label
  su->exec("UPDATE kavro_pec.pesagem_desossa SET id_ordem_producao = 3011 WHERE id_lote_entrada = 9513");
  auto d = dialogo();
  d->ComDataPacket1Packet("G2");
  ASSERT_TRUE(d->c("SpeedButton2").habilitado);
  scripted.clear();
  d->SpeedButton2Click();
  EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8("Etiqueta de Gancheira não encontrada nessa Pesagem !")});
  EXPECT_EQ(d->resultado(), PesagemDesossaDetalheEstorno::Resultado::Aberto);
  EXPECT_EQ(pesagensDaCaixa("950011001") + pesagensDaCaixa("950012001"), 2) << "nothing of the rail reversed";
  // The refusal leaves no transaction open on the station's connection.
  EXPECT_FALSE(db.connection().inTransaction());
  // back in this order, the rail goes whole and the dialog closes
  su->exec("UPDATE kavro_pec.pesagem_desossa SET id_ordem_producao = 4011 WHERE id_lote_entrada = 9513");
  bool fechou = false;
  // `fechar` is replaced so the test can see the dialog close with OK.
  d->fechar = [&](bool ok) { fechou = ok; };
  scripted.clear();
  d->SpeedButton2Click();
  EXPECT_TRUE(fechou) << mensagens().join(" | ").toStdString();
  // The dialog reverses the rail itself, so it hands back an unconfirmed record and the session
  // has nothing left to do.
  EXPECT_FALSE(d->etiqueta().ConfimadoEstorno) << "nothing left for the screen to reverse";
  for (const char* c : {"950011001", "950012001", "950013001"}) {
    EXPECT_EQ(pesagensDaCaixa(c), 0) << c;
    EXPECT_EQ(emEstoque(c), 1) << c;
  }
}

TEST_F(EstornoSessao, TypedLabelsInManualMode) {
  pesa({"950002001"});
  // The reader type is read when the dialog opens, so the parameter is changed before `dialogo()`
  // is called.
  su->exec("UPDATE kavro_pcp.parametro_balanca SET tipo_leitor = 'L' WHERE id_parametro_balanca = 9101");
  auto d = dialogo();
  // without a serial reader: no port, no F8, typing only
  EXPECT_TRUE(leitorDialogo.chamadas.isEmpty());
  EXPECT_FALSE(d->c("SpeedButton3").visivel);
  EXPECT_FALSE(d->c("chkLeitor").habilitado);
  EXPECT_TRUE(d->c("chkManual").marcado);
  EXPECT_EQ(d->foco, "edtEtiqueta");
  d->digita("950002001");
  // Leaving the typed field triggers the lookup; 59.450 is box 950002001's weight.
  d->saiu("edtEtiqueta");
  EXPECT_TRUE(d->c("SpeedButton2").habilitado) << mensagens().join(" | ").toStdString();
  EXPECT_EQ(d->c("lblPesoLiquido").texto, "59.450");
}

TEST_F(EstornoSessao, F10ReversesTheLastWeighingAndAHookRailWhole) {
  pesa({"950001001"});
  // The queued Yes answers the "last weighing" question.
  scripted.queueAnswer(BtnYes);
  sessao->teclaPressionada(Qt::Key_F10, Qt::NoModifier);
  EXPECT_TRUE(mensagens().contains("Deseja estornar a ultima pesagem?")) << mensagens().join(" | ").toStdString();
  EXPECT_EQ(pesagensDaCaixa("950001001"), 0);
  EXPECT_EQ(emEstoque("950001001"), 1);

  pesa({"G2"});
  scripted.queueAnswer(BtnYes);
  // A rail adds a second question warning that the whole rail goes, so two Yes answers are queued.
  scripted.queueAnswer(BtnYes);
  sessao->teclaPressionada(Qt::Key_F10, Qt::NoModifier);
  EXPECT_TRUE(mensagens().join(" | ").contains(QString::fromUtf8(
      "Esta etiqueta está na gancheira 2. Serão estornadas todas as etiquetas desta gancheira.\nDeseja continuar?")))
      << mensagens().join(" | ").toStdString();
  for (const char* c : {"950011001", "950012001", "950013001"}) {
    EXPECT_EQ(pesagensDaCaixa(c), 0) << c;
    EXPECT_EQ(emEstoque(c), 1) << c;
  }
  // answered No: nothing reversed
  pesa({"950002001"});
  // With No, the box stays weighed once in order 4011.
  scripted.queueAnswer(BtnNo);
  sessao->teclaPressionada(Qt::Key_F10, Qt::NoModifier);
  EXPECT_EQ(pesagensDaCaixa("950002001"), 1);
}

// The station's session is lost at the reversal's COMMIT, or the COMMIT
// the server carries out loses its answer: the operator is told whether
// the reversal went through, and the tables say the same.
TEST_F(EstornoSessao, ALostCommitIsToldAsItEnded) {
  // The station's database gets the test database's settings; the checks below expect the
  // connection to be restored after it is lost.
  db.setSettings(tdb.settings());
  su->exec("CREATE SEQUENCE public.estorno_queda_seq");
  struct Caso {
    const char* nome;
    const char* acao;  // what the trigger does at the COMMIT
    bool cortaResposta;
    bool estornado;
    const char* dito;
  } casos[] = {
      {"the session killed at the commit", "PERFORM pg_terminate_backend(pg_backend_pid())", false, false,
       "o estorno NÃO foi realizado."},
      {"the commit's answer lost", "PERFORM pg_sleep(1.5)", true, true, "o estorno FOI realizado."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    pesa({"950001001"});
    // Because `is_called` is false, the next `nextval` returns 1. The trigger therefore acts once
    // per case, and later commits, such as the retry, pass through.
    su->exec("SELECT setval('public.estorno_queda_seq', 1, false)");
    su->exec(QString("CREATE OR REPLACE FUNCTION public.estorno_queda() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER"
                     " AS $$ BEGIN IF nextval('public.estorno_queda_seq') = 1 THEN %1; END IF; RETURN NULL; END $$")
                 .arg(QLatin1String(c.acao)));
    // A deferred constraint trigger fires at COMMIT instead of at the DELETE, so the injected
    // action strikes the commit itself.
    su->exec("CREATE CONSTRAINT TRIGGER estorno_queda AFTER DELETE ON kavro_pec.pesagem_desossa"
             " DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION public.estorno_queda()");
    std::thread corta;
    if (c.cortaResposta) {
      const int socket = PQsocket(db.handle());
      // While the server sleeps 1.5 s inside the commit, the read side is shut after 700 ms. The
      // server finishes the commit, but the client never reads its answer.
      corta = std::thread([socket] {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        ::shutdown(socket, SHUT_RD);
      });
    }
    // The record is looked up and confirmed directly, bypassing the dialog, and handed straight to
    // the session's reversal.
    TEtiqueta e = *estorno::consultaEtiqueta(db, "C", "950001001", kOrdemLeitor);
    e.ConfimadoEstorno = true;
    scripted.clear();
    EXPECT_EQ(sessao->estornarEtiquetas(e), c.estornado) << mensagens().join(" | ").toStdString();
    // The cutting thread is joined before the trigger is dropped, so the drop runs after the cut.
    if (corta.joinable()) corta.join();
    su->exec("DROP TRIGGER estorno_queda ON kavro_pec.pesagem_desossa");
    const QString ditas = mensagens().join(" | ");
    EXPECT_TRUE(ditas.contains(QString::fromUtf8(c.dito))) << ditas.toStdString();
    EXPECT_TRUE(ditas.contains("Conexão restabelecida")) << ditas.toStdString();
    EXPECT_EQ(pesagensDaCaixa("950001001"), c.estornado ? 0 : 1);
    EXPECT_EQ(emEstoque("950001001"), c.estornado ? 1 : 0);
    // the station goes on: whatever is left is reversed now
    if (!c.estornado) {
      // Once the killed commit is rolled back and the connection is restored, a fresh lookup finds
      // the weighing still there and reverses it.
      TEtiqueta de_novo = *estorno::consultaEtiqueta(db, "C", "950001001", kOrdemLeitor);
      de_novo.ConfimadoEstorno = true;
      EXPECT_TRUE(sessao->estornarEtiquetas(de_novo)) << mensagens().join(" | ").toStdString();
    }
    EXPECT_EQ(emEstoque("950001001"), 1);
  }
}

// Reversed, a product the plant quarters automatically is put back in the
// product field, ready to be weighed again.
TEST_F(EstornoSessao, AnAutomaticallyQuarteredProductIsReadyAgainAfterItsReversal) {
  pesa({"950001001"});
  // Stock generation is set to 'X' and quartering is activated for product 18. `Edit3` is then
  // emptied, so the check sees the reversal refill it.
  su->exec("UPDATE kavro.config_kavro SET gerar_estoque_abate = 'X'");
  su->exec("INSERT INTO kavro_pcp.regra_quarteio_automatico (id_regra_quarteio_automatico, sequencial_produto, ativo)"
           " VALUES (9918, 18, 1) ON CONFLICT (sequencial_produto) DO UPDATE SET ativo = 1");
  sessao->c("Edit3").texto.clear();
  TEtiqueta e = *estorno::consultaEtiqueta(db, "C", "950001001", kOrdemLeitor);
  e.ConfimadoEstorno = true;
  ASSERT_TRUE(sessao->estornarEtiquetas(e)) << mensagens().join(" | ").toStdString();
  // The product field is refilled with product 18's code, read from the server.
  EXPECT_EQ(sessao->c("Edit3").texto,
            su->exec("SELECT codigo_produto FROM kavro_ven.produto WHERE sequencial_produto = 18").value(0, 0).toString());
}
