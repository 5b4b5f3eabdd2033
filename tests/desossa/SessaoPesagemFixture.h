#pragma once
// A weighing session opened the way the window opens it, on a line, an
// order and a station of the test's own: dialogs scripted, ports replaced
// by a recorder.
#include <gtest/gtest.h>

#include "database/U_Datamodule_Library.h"
#include "desossa/PesagemDesossaDetalhe.h"
#include "desossa/PesagemDesossaLista.h"
#include "forms/Dialogs.h"
#include "support/TestDatabase.h"

namespace kavro::test {

// Only the scale list, connect, close scale, reader open and close, and release calls are
// recorded. The remaining overrides do nothing. leitorConectado reflects the last reader open or
// close.
class PortasGravadas : public PortasSessao {
 public:
  QStringList chamadas;
  bool leitorAberto = false;
  void criaListaDeBalancas(double, const QString&) override { chamadas << "lista"; }
  void conectaBalanca(TParametrizacaoPeriferico& p, int indice, const QVariant&) override {
    // Records the parameter's port and the index it was connected at, for example "conecta COM7
    // 0".
    chamadas << QString("conecta %1 %2").arg(p.PortaComunicacao).arg(indice);
  }
  void desanexaFramer() override {}
  void defineDelimitadoresFramer(int, int) override {}
  void fechaBalanca() override { chamadas << "fechaBalanca"; }
  bool abreLeitor(const TParametrizacaoPeriferico&) override {
    leitorAberto = true;
    chamadas << "abreLeitor";
    return true;
  }
  void fechaLeitor() override {
    leitorAberto = false;
    chamadas << "fechaLeitor";
  }
  bool leitorConectado() const override { return leitorAberto; }
  void descartaNulosLeitor(bool) override {}
  void limpaBufferLeitor() override {}
  void configuraLeitor(const TParametrizacaoPeriferico&) override {}
  void enviaComandoBalanca(const QByteArray&) override {}
  void liberaTudo() override { chamadas << "libera"; }
};

// The defaults allow manual and automatic weighing and keep the reader off.
struct Permissoes {
  int manual = 1;       // permite_pesagem_desossa_manual and pesagem_desossa_manual
  int automatica = 1;   // permitir_pesagem_desossa_aut
  int leitor = 0;       // pesagem_desossa_leitor
};

class SessaoPesagem : public ::testing::Test {
 protected:
  static constexpr int kLinha = 9101, kTabela = 910101, kOrdem = 9101011;

  void SetUp() override {
    KAVRO_REQUIRE_DB();
    su = tdb.superuser();
    su->exec("INSERT INTO kavro_pcp.procedencia (id_procedencia, descricao) VALUES (9101, 'FAZENDA TESTE')");
    // Product 9102 carries the nonzero tares that product 9101 lacks.
    su->exec("INSERT INTO kavro_ven.produto (sequencial_produto, codigo_produto, descricao, peso_bruto,"
             " forma_movimentacao, tara_carretilha, tara_gancheira, tara_balancim) VALUES"
             " (9101, '89101', 'CONTRAFILE TESTE', 4.5, 'S', 0, 0, 0),"
             " (9102, '89102', 'COSTELA TESTE', 8, 'S', 3.37, 1.8, 0.6)");
    // forma_entrada_padrao is left out here. formaEntrada sets it per test.
    su->exec("INSERT INTO kavro_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo)"
             " VALUES (:l, 1, 'AAA LINHA SESSAO', 'D')",
             {{"l", kLinha}});
    su->exec("INSERT INTO kavro_pcp.usuario_linha_producao (id_linha_producao, usuario) VALUES (:l, 'operador')",
             {{"l", kLinha}});
    su->exec("INSERT INTO kavro_pcp.tabela_pcp (id_tabela_pcp, id_linha_producao, descricao, data_programacao,"
             " prioridade) VALUES (:t, :l, 'TABELA SESSAO', current_date, 1)",
             {{"t", kTabela}, {"l", kLinha}});
    su->exec("INSERT INTO kavro_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, codigo_empresa, id_procedencia,"
             " sequencial_produto, data, quantidade, codigo_unidade_medida) VALUES (:o, :t, 1, 9101, 9101,"
             " current_date, 100, 'KG')",
             {{"o", kOrdem}, {"t", kTabela}});
    su->exec("CALL kavro_pcp.pkg_historico_horas_tabela_pcp__inicia(:t)", {{"t", kTabela}});
    host = tdb.user("operador");
    // what the background labels open their own connection from
    db.setSettings(tdb.settings("operador"));
    db.attachHandle(host->handle());
    setDialogService(&scripted);
    // The station's name in upper case keys the scale parameters. Any earlier rows for it are
    // deleted so the insert cannot clash.
    estacao = NomeEstacao().toUpper();
    su->exec("DELETE FROM kavro_pcp.parametro_balanca WHERE upper(estacao) = :e", {{"e", estacao}});
    su->exec("INSERT INTO kavro_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, porta_leitor,"
             " tipo_leitor) VALUES (9101, 1, :e, 'COM8', 'S')",
             {{"e", estacao}});
    // The default scale item is on COM7 with padrao 1. Tests add more items with item.
    item(91011, "COM7", 1);
    permissoes(Permissoes{});
  }
  void TearDown() override { setDialogService(nullptr); }

  // Adds a scale item under parameter 9101, described as "BALANCA <id>". The protocol defaults to
  // 0.
  void item(int id, const QString& porta, int padrao, int protocolo = 0) {
    su->exec("INSERT INTO kavro_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca,"
             " descricao_balanca, padrao, comunicacao, porta, protocolo_captura_peso) VALUES (:i, 9101, :d, :p, 'S',"
             " :porta, :proto)",
             {{"i", id}, {"d", QString("BALANCA %1").arg(id)}, {"p", padrao}, {"porta", porta}, {"proto", protocolo}});
  }
  // The row is deleted and inserted again, so the call can be repeated in a test. p.manual fills
  // both manual columns.
  void permissoes(const Permissoes& p) {
    su->exec("DELETE FROM kavro_rh.funcionario WHERE upper(btrim(username)) = 'OPERADOR'");
    su->exec("INSERT INTO kavro_rh.funcionario (id_funcionario, nome, username, permite_pesagem_desossa_manual,"
             " pesagem_desossa_manual, permitir_pesagem_desossa_aut, pesagem_desossa_leitor)"
             " VALUES (9101, 'OPERADOR TESTE', 'operador', :m, :m, :a, :l)",
             {{"m", p.manual}, {"a", p.automatica}, {"l", p.leitor}});
  }
  void formaEntrada(const QVariant& f) {
    su->exec("UPDATE kavro_pcp.linha_producao SET forma_entrada_padrao = :f WHERE id_linha_producao = :l",
             {{"f", f}, {"l", kLinha}});
  }
  // Writes a weighing row straight to the database. By default it is from another terminal named
  // "OUTRA", not from the session.
  void pesa(int numero, double peso, const QString& terminal = "OUTRA") {
    su->exec("INSERT INTO kavro_pec.pesagem_desossa (id_ordem_producao, numero, peso, sequencial_produto,"
             " nome_terminal) VALUES (:o, :n, :p, 9101, :t)",
             {{"o", kOrdem}, {"n", numero}, {"p", peso}, {"t", terminal}});
  }

  // Opens the list on the test's line and the session on its order.
  PesagemDesossaDetalhe& abre() { return abreEm(db, kLinha, kOrdem, lista, sessao); }
  // The list on a line (of the demo plant, say) and the session on one of
  // its orders, at a station of its own database connection.
  PesagemDesossaDetalhe& abreEm(TDatabase& base, int linha, int ordem, std::unique_ptr<PesagemDesossaLista>& l,
                                std::unique_ptr<PesagemDesossaDetalhe>& s) {
    // a session reads its list while it lives: it goes first
    s.reset();
    // Abort from FormShow is swallowed so the line can still be located.
    l = std::make_unique<PesagemDesossaLista>(base);
    try {
      l->FormShow();
    } catch (const Abort&) {
    }
    EXPECT_TRUE(l->Q_Linha.locate("ID_LINHA_PRODUCAO", linha));
    l->escolheLinha(l->Q_Linha.recNo());
    EXPECT_TRUE(l->Q_PesagemDesossa.locate("ID_ORDEM_PRODUCAO", ordem));
    // The session points to portas, the fixture member, so that member must outlive it.
    s = std::make_unique<PesagemDesossaDetalhe>(base, *l, &portas);
    s->FormCreate();
    s->FormShow();
    return *s;
  }
  void sai(const QString& campo, const QString& texto) {
    sessao->digita(campo, texto);
    sessao->saiu(campo);
  }
  QStringList mensagens() const { return scripted.texts(); }

  TestDatabase tdb;
  std::unique_ptr<db::Connection> su, host;
  TDatabase db{"Data_Base"};
  ScriptedDialogs scripted;
  // Declared before sessao, so it is destroyed after the session that points to it.
  PortasGravadas portas;
  QString estacao;
  std::unique_ptr<PesagemDesossaLista> lista;
  std::unique_ptr<PesagemDesossaDetalhe> sessao;
};


}  // namespace kavro::test
