#pragma once
// The demo plant's pallet lines at the test's station (db/demo/0010): TENDAL
// REPROCESSO 1 (line 4, order 4011) reads plain pallets in "Leitor"; DESOSSA
// SUÍNOS (line 3, order 3011) reads hook-rail pallets and groups in "Leitor e
// Balança", with a generic scale the test drives.
#include <gtest/gtest.h>

#include "SessaoPesagemFixture.h"
#include "desossa/leitura/PalletSessao.h"

namespace kavro::test {

class PalletDemo : public SessaoPesagem {
 protected:
  static constexpr int kLinhaLeitor = 4, kOrdemLeitor = 4011;
  static constexpr int kLinhaLeitorBalanca = 3, kOrdemLeitorBalanca = 3011;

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
    // the progress bar as the window sees it
    sessao->mudou = [this] {
      const Controle& p = sessao->c("pnlProgresso");
      if (p.visivel) barra << QString("%1/%2").arg(p.valor).arg(p.maximo);
    };
    scripted.clear();
    return *sessao;
  }
  // The scale: empty, then the unit's gross weight, stable (the line's
  // trolley tare is 3.3 kg).
  static void pesa(PesagemDesossaDetalhe& s, double liquido, double tara = 3.3) {
    s.chegadaBalanca("I0000000", devices::LeituraBalanca::Origem::Serial);
    s.chegadaBalanca(QString("E%1").arg(qRound64((liquido + tara) * 1000), 7, 10, QChar('0')),
                     devices::LeituraBalanca::Origem::Serial);
  }
  // A group is weighed without the trolley: reading it sets the tares to 0.
  static void pesaGrupo(PesagemDesossaDetalhe& s, double liquido) { pesa(s, liquido, 0); }
  // The weighings of an order after `desde`: box number, weight, entry form.
  QStringList pesagens(int ordem, qlonglong desde = 0) {
    const db::Result r = su->exec(
        "SELECT L.numero_caixa, PD.peso, PD.forma_entrada FROM kavro_pec.pesagem_desossa PD"
        " LEFT JOIN kavro_pcp.lote_entrada L ON L.id_lote_entrada = PD.id_lote_entrada"
        " WHERE PD.id_ordem_producao = :o AND PD.id_pesagem_desossa > :d ORDER BY PD.numero",
        {{"o", ordem}, {"d", desde}});
    QStringList l;
    for (int i = 0; i < r.rowCount(); ++i)
      l << QString("%1 %2 %3").arg(r.value(i, 0).toString()).arg(r.value(i, 1).toDouble(), 0, 'f', 3).arg(r.value(i, 2).toString());
    return l;
  }
  qlonglong ultima() {
    return su->exec("SELECT coalesce(max(id_pesagem_desossa), 0) FROM kavro_pec.pesagem_desossa").value(0, 0).toLongLong();
  }
  // Every box and pallet as text: what a refusal must leave as it was.
  QString estoque() {
    return su->exec("SELECT string_agg(id_lote_entrada || ':' || cancelado || ':' || coalesce(id_pallet, 0) || ':' || peso,"
                    " ',' ORDER BY id_lote_entrada) || '|' || (SELECT string_agg(id_pallet || ':' ||"
                    " coalesce(data_desmontagem::text, '-'), ',' ORDER BY id_pallet) FROM kavro_pcp.pallet)"
                    " FROM kavro_pcp.lote_entrada")
        .value(0, 0)
        .toString();
  }
  // Live weight of the loin (product 11) boxes in stock.
  double lombo() {
    return su->exec("SELECT coalesce(sum(peso), 0) FROM kavro_pcp.lote_entrada WHERE sequencial_produto = 11"
                    " AND cancelado = 0")
        .value(0, 0)
        .toDouble();
  }
  QString ditas() const { return (mensagens() + recusas).join(" | "); }
  QStringList recusas;  // the weighing message dialog's texts
  QStringList barra;
};

}  // namespace kavro::test
