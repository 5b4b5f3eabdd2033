#pragma once
// Stations of the demo plant: many at once, each on its own thread,
// connection, database and session; and the traced-quarters line 12
// (DESOSSA QUARTOS RASTREADOS, "Leitor e Balança") with its orders of the
// traced hindquarter, a generic scale and the operator on the line.
#include <gtest/gtest.h>

#include <QThread>
#include <map>
#include <mutex>
#include <vector>

#include "SessaoPesagemFixture.h"

namespace kavro::test {

class EstacoesDemo : public SessaoPesagem {
 protected:
  // Each station's dialogs go to the read in course on that station's thread.
  class DialogosPorEstacao : public DialogService {
   public:
    static inline thread_local QStringList* destino = nullptr;
    int message(const MessageRequest& r) override {
      if (destino) {
        destino->append(r.text);
      } else {
        std::lock_guard l(m_);
        foraDeLeitura << r.text;
      }
      return r.defaultButton;
    }
    std::mutex m_;
    QStringList foraDeLeitura;
  };

  // Texts of the server or the driver that no operator should be shown raw.
  static bool erroCru(const QString& t) {
    static const char* marcas[] = {"ERROR", "ERRO:", "SQLSTATE", "duplicate key", "violates", "deadlock",
                                   "could not serialize", "lock timeout", "canceling statement", "CONTEXT:", "PL/pgSQL"};
    for (const char* m : marcas)
      if (t.contains(QLatin1String(m), Qt::CaseInsensitive)) return true;
    return false;
  }

  void operadorNaLinha(int linha) {
    su->exec("INSERT INTO kavro_pcp.usuario_linha_producao (id_linha_producao, usuario) VALUES (:l, 'operador')"
             " ON CONFLICT DO NOTHING",
             {{"l", linha}});
  }

  // Weighing id -> the query's second column, for a query whose first
  // column is the weighing id.
  std::map<qint64, QString> porPesagem(const QString& sql, const db::Params& params) {
    const db::Result r = su->exec(sql, params);
    std::map<qint64, QString> m;
    for (int i = 0; i < r.rowCount(); ++i) m[r.value(i, 0).toLongLong()] = r.value(i, 1).toString();
    return m;
  }

  // The session of one station on an order of a demo line, on its own
  // database, in the entry mode the line gives it.
  static std::unique_ptr<PesagemDesossaDetalhe> abreEstacaoEm(TDatabase& base, PesagemDesossaLista& l,
                                                              PortasSessao& p, int linha, int ordem, int modo,
                                                              const char* foraDoModo) {
    try {
      l.FormShow();
    } catch (const Abort&) {
    }
    if (!l.Q_Linha.locate("ID_LINHA_PRODUCAO", linha)) throw std::runtime_error("line not offered");
    l.escolheLinha(l.Q_Linha.recNo());
    if (!l.Q_PesagemDesossa.locate("ID_ORDEM_PRODUCAO", ordem)) throw std::runtime_error("order not listed");
    auto s = std::make_unique<PesagemDesossaDetalhe>(base, l, &p);
    s->FormCreate();
    s->FormShow();
    if (s->modo() != modo) throw std::runtime_error(foraDoModo);
    return s;
  }

  // `n` stations at once, each on its own thread, connection, database,
  // list and ports, doing `estacao(e, base, lista, portas)`. A station that
  // throws stops there and `aoFalhar(e)` lets the others go on; afterwards
  // every station must have ended cleanly, and no dialog may have come
  // outside a station's read.
  template <class Estacao, class AoFalhar>
  void emEstacoes(int n, Estacao estacao, AoFalhar aoFalhar) {
    DialogosPorEstacao dialogos;
    setDialogService(&dialogos);
    std::vector<QString> erros(n);
    std::vector<QThread*> threads;
    for (int e = 0; e < n; ++e) {
      threads.push_back(QThread::create([&, e] {
        try {
          auto conexao = tdb.user("operador");
          TDatabase base(QString("Estacao%1").arg(e));
          base.attachHandle(conexao->handle());
          PesagemDesossaLista l(base);
          PortasGravadas p;
          estacao(e, base, l, p);
        } catch (const std::exception& x) {
          erros[e] = QString::fromUtf8(x.what());
          aoFalhar(e);
        }
      }));
    }
    for (QThread* t : threads) t->start();
    for (QThread* t : threads) {
      t->wait();
      delete t;
    }
    setDialogService(&scripted);
    for (const QString& x : erros) EXPECT_TRUE(x.isEmpty()) << x.toStdString();
    EXPECT_TRUE(dialogos.foraDeLeitura.isEmpty()) << dialogos.foraDeLeitura.join(" | ").toStdString();
  }
};

// Line 12 with its traced hindquarter order 12011 and forequarter order
// 12012, the operator on it, and a generic scale: status at 1 ('E'
// stable), seven digits, three decimals.
class RastreabilidadeDemo : public EstacoesDemo {
 protected:
  static constexpr int kLinhaRastreio = 12, kTraseiro = 12011, kDianteiro = 12012, kOutraOrdem = 12019;

  void SetUp() override {
    SessaoPesagem::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    permissoes(Permissoes{1, 1, 1});
    operadorNaLinha(kLinhaRastreio);
    su->exec("UPDATE kavro_pcp.parametro_balanca_item SET rotina = 'G', posicoes_peso = 2, tamanho_string = 7,"
             " numero_decimais = 3, posicoes_estab = 1, caracter_estab = 'E', utiliza_estabilizacao_balanca = 1"
             " WHERE id_parametro_balanca = 9101");
  }

  // A second order (kOutraOrdem) of the hindquarter's table and product, on
  // the same slaughter lot.
  void criaOutraOrdem() {
    su->exec("INSERT INTO kavro_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, codigo_empresa, id_procedencia,"
             " sequencial_produto, id_parametro_lote, id_lote_abate, data, data_abate, quantidade,"
             " codigo_unidade_medida, situacao)"
             " SELECT :o, id_tabela_pcp, codigo_empresa, id_procedencia, sequencial_produto, id_parametro_lote,"
             " id_lote_abate, data, data_abate, quantidade, codigo_unidade_medida, situacao"
             " FROM kavro_pcp.ordem_producao WHERE id_ordem_producao = :t",
             {{"o", kOutraOrdem}, {"t", kTraseiro}});
  }

  // The session on an order of the line, its weighing panel's texts kept in
  // `recusas`, the dialogs so far forgotten.
  PesagemDesossaDetalhe& abre(int ordem, TDatabase& base, std::unique_ptr<PesagemDesossaLista>& l,
                              std::unique_ptr<PesagemDesossaDetalhe>& s) {
    abreEm(base, kLinhaRastreio, ordem, l, s);
    s->mostraMensagemPesagem = [this](const QString& t, int) { recusas << t; };
    scripted.clear();
    return *s;
  }
  PesagemDesossaDetalhe& abre(int ordem) { return abre(ordem, db, lista, sessao); }

  // The scale: empty, then the unit's gross weight, stable.
  static void pesa(PesagemDesossaDetalhe& s, double bruto) {
    s.chegadaBalanca("I0000000", devices::LeituraBalanca::Origem::Serial);
    s.chegadaBalanca(QString("E%1").arg(qRound64(bruto * 1000), 7, 10, QChar('0')),
                     devices::LeituraBalanca::Origem::Serial);
  }

  // Everything the operator was told: dialogs, then the weighing panel.
  QString ditas() const { return (mensagens() + recusas).join(" | "); }
  QStringList recusas;
};

}  // namespace kavro::test
