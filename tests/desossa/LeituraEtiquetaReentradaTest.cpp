// Codes that reach the session while a read still shows a modal message:
// the window's modal loop lets the reader's packets through, so a second
// code arrives inside the first read. It must wait for that read to end and
// then be read once, in arrival order, a repeat of a waiting code once,
// and a refusal of a waiting code shown like any other.
#include <gtest/gtest.h>

#include <QSet>

#include "LeituraDemoFixture.h"
#include "desossa/leitura/LeituraSessao.h"

using namespace kavro;
using namespace kavro::test;

namespace {

// Scripted dialogs that, while a message containing a trigger is shown,
// deliver codes to the session the way the reader's port would.
class DialogosComLeitor : public ScriptedDialogs {
 public:
  struct Entrega {
    QString gatilho;
    QStringList codigos;
    bool feita = false;
    int pesagensDurante = -1;  // the order's weighings right after the delivery
    int emEspera = -1;
  };
  int message(const MessageRequest& r) override {
    const int resposta = ScriptedDialogs::message(r);
    for (Entrega& e : entregas)
      if (!e.feita && r.text.contains(e.gatilho)) {
        e.feita = true;
        for (const QString& c : e.codigos) sessao->chegadaLeitor(c);
        e.pesagensDurante = contaPesagens();
        e.emEspera = sessao->leituraEtiquetas().lidasEmEspera();
      }
    return resposta;
  }
  PesagemDesossaDetalhe* sessao = nullptr;
  std::function<int()> contaPesagens;
  std::vector<Entrega> entregas;
};

}  // namespace

class LeituraEtiquetaReentrada : public LeituraDemo {
 protected:
  void SetUp() override {
    LeituraDemo::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    setDialogService(&dialogos);
    lista = std::make_unique<PesagemDesossaLista>(db);
    sessao = abreEstacao(db, *lista, portas);
    sessao->mostraMensagemPesagem = [this](const QString& t, int) { painel << t; };
    dialogos.sessao = sessao.get();
    dialogos.contaPesagens = [this] { return static_cast<int>(caixasPesadas().size()); };
  }
  // Box numbers of the reading order's weighings, in the order recorded.
  QStringList caixasPesadas() {
    const db::Result r = su->exec(
        "SELECT L.numero_caixa FROM kavro_pec.pesagem_desossa PD"
        " JOIN kavro_pcp.lote_entrada L ON L.id_lote_entrada = PD.id_lote_entrada"
        " WHERE PD.id_ordem_producao = :o ORDER BY PD.numero",
        {{"o", kOrdemLeitor}});
    QStringList l;
    for (int i = 0; i < r.rowCount(); ++i) l << r.value(i, 0).toString();
    return l;
  }
  DialogosComLeitor dialogos;
  QStringList painel;
};

TEST_F(LeituraEtiquetaReentrada, ACodeArrivingDuringARefusalIsReadOnceAfterIt) {
  // G2's third box was weighed on another order: the rail is refused at it,
  // inside the rail's transaction, while its message shows
  su->exec("INSERT INTO kavro_pec.pesagem_desossa (id_ordem_producao, numero, peso, sequencial_produto, id_lote_entrada)"
           " SELECT 3011, 900, 1, L.sequencial_produto, L.id_lote_entrada FROM kavro_pcp.lote_entrada L"
           " WHERE L.numero_caixa = '950013001'");
  // hindquarters of the order's family, in stock
  const QStringList novas = criaCaixas(96500, 8, 2);
  const QString caixaNova = novas[0];
  struct Caso {
    const char* nome;
    QString primeiro;
    std::vector<DialogosComLeitor::Entrega> entregas;
    QStringList pesadas;    // boxes weighed, in order
    QStringList mensagens;  // what the operator was shown, in order (parts of each text)
  } casos[] = {
      {"one code during a box not in stock",
       "999999001",
       {{"Etiqueta não localizada no estoque!", {"950001001"}}},
       {"950001001"},
       {"Etiqueta não localizada no estoque!"}},
      {"the label being read, scanned again while its refusal shows",
       "950004001",
       {{"bloqueado pelo Setor", {"950004001", " 950004001\r"}}},
       {},
       {"bloqueado pelo Setor"}},
      {"the same code three times while it waits",
       "950004001",
       {{"bloqueado pelo Setor", {"950002001", "950002001\r", " 950002001"}}},
       {"950002001"},
       {"bloqueado pelo Setor"}},
      {"several codes, one refused, in arrival order",
       "950006001",
       {{"data validade vencida", {novas[1], "999999001", novas[1], "950021001"}}},
       {novas[1], "950021001"},
       {"data validade vencida", "Etiqueta não localizada no estoque!"}},
      {"a waiting code's own refusal lets in one more",
       "999999001",
       {{"Etiqueta não localizada no estoque!", {"950005001"}}, {"Bloqueio Produção", {"950022001"}}},
       {"950022001"},
       {"Etiqueta não localizada no estoque!", "Bloqueio Produção"}},
      {"a code during a hook rail refused inside its transaction",
       "G2",
       {{"Etiqueta já lida na Desossa!", {caixaNova}}},
       {caixaNova},
       {"Etiqueta já lida na Desossa!"}},
  };
  for (Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    dialogos.clear();
    painel.clear();
    dialogos.entregas = c.entregas;
    const QStringList antes = caixasPesadas();
    EXPECT_NO_THROW(sessao->chegadaLeitor(c.primeiro));
    for (const auto& e : dialogos.entregas) {
      SCOPED_TRACE(e.gatilho.toStdString());
      ASSERT_TRUE(e.feita) << "the message never showed: " << dialogos.texts().join(" | ").toStdString();
      EXPECT_EQ(e.pesagensDurante, antes.size()) << "a code was read inside the read that was showing its message";
      QSet<QString> distintos;
      for (const QString& codigo : e.codigos) distintos.insert(codigo.trimmed());
      distintos.remove(c.primeiro.trimmed());  // the label being read is that read
      EXPECT_EQ(e.emEspera, distintos.size()) << "each code delivered waits, a repeat once";
    }
    EXPECT_EQ(sessao->leituraEtiquetas().lidasEmEspera(), 0) << "a code left waiting after the reads ended";
    EXPECT_EQ(caixasPesadas().mid(antes.size()), c.pesadas);
    const QStringList vistas = dialogos.texts() + painel;
    ASSERT_EQ(vistas.size(), c.mensagens.size()) << vistas.join(" | ").toStdString();
    for (int i = 0; i < vistas.size(); ++i) EXPECT_TRUE(vistas[i].contains(c.mensagens[i])) << vistas[i].toStdString();
  }
  // the rail gave back its first two boxes, and the code read after it was
  // not swept into its transaction
  EXPECT_EQ(su->exec("SELECT count(*) FROM kavro_pcp.lote_entrada WHERE numero_caixa IN ('950011001', '950012001')"
                     " AND cancelado = 0")
                .value(0, 0)
                .toInt(),
            2);
}
