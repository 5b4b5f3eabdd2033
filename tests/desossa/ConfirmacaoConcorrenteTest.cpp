// Eight stations confirming weighings on one order at the same time, each
// on its own connection and thread, reading boxes from one shared pool:
// what the plant sees when several deboning tables work the same order.
#include <gtest/gtest.h>

#include <QThread>
#include <atomic>
#include <mutex>
#include <random>
#include <set>

#include "SessaoPesagemFixture.h"

using namespace kavro;
using namespace kavro::test;

namespace {

// Dialogs of many stations at once: answered with their default button and
// remembered.
class DialogosConcorrentes : public DialogService {
 public:
  // Called at once from every station thread, so the text is appended under the lock; returning
  // the default button answers each dialog without blocking the station.
  int message(const MessageRequest& r) override {
    std::lock_guard l(m_);
    textos << r.text;
    return r.defaultButton;
  }
  std::mutex m_;
  QStringList textos;
};

// Eight stations times fifty weighings is 400 label reads against a pool of 150 boxes, so at least
// 250 reads must hit a box already consumed and be refused.
constexpr int kEstacoes = 8;
constexpr int kPesagens = 50;
constexpr int kCaixas = 150;

}  // namespace

class ConfirmacaoConcorrente : public SessaoPesagem {};

TEST_F(ConfirmacaoConcorrente, EightStationsNeverShareANumberOrABox) {
  formaEntrada("L");  // "Leitor": each unit identified by its box
  // Both the entry form and the scale's reader type are set to 'L' so the detail session opens in
  // reader mode, which each station checks before weighing.
  su->exec("UPDATE kavro_pcp.parametro_balanca SET tipo_leitor = 'L'");
  // Box i gets id 9100000 + i and label CX plus four zero-padded digits: i = 7 gives id 9100007
  // and "CX0007".
  for (int i = 1; i <= kCaixas; ++i)
    su->exec("INSERT INTO kavro_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso,"
             " codigo_almoxarifado, origem, producao) VALUES (:i, :n, 9101, 5, 1, 'R', 1)",
             {{"i", 9100000 + i}, {"n", QString("CX%1").arg(i, 4, 10, QChar('0'))}});
  DialogosConcorrentes dialogos;
  setDialogService(&dialogos);

  // Each thread writes only its own element, so results need no lock; the vector is sized before
  // any thread starts so references to elements stay valid.
  struct Resultado {
    std::vector<qint64> gravadas;  // weighing ids reported as recorded
    std::set<qint64> lidas;        // boxes whose label was read
    int recusadas = 0;
    QString erro;
  };
  std::vector<Resultado> resultados(kEstacoes);
  // Start barrier: a station counts itself ready after setup and spins until all eight are, so
  // their confirmations overlap.
  std::atomic<int> prontas{0};
  std::vector<QThread*> threads;
  for (int e = 0; e < kEstacoes; ++e) {
    threads.push_back(QThread::create([&, e] {
      Resultado& res = resultados[e];
      try {
        // Every station has its own server connection and a separately named database object, so
        // their transactions really run side by side.
        auto conexao = tdb.user("operador");
        TDatabase base(QString("Estacao%1").arg(e));
        base.attachHandle(conexao->handle());
        PesagemDesossaLista l(base);
        // An Abort from showing the list is ignored; the line and order lookups that follow decide
        // whether setup succeeded.
        try {
          l.FormShow();
        } catch (const Abort&) {
        }
        if (!l.Q_Linha.locate("ID_LINHA_PRODUCAO", kLinha)) throw std::runtime_error("line not offered");
        l.escolheLinha(l.Q_Linha.recNo());
        if (!l.Q_PesagemDesossa.locate("ID_ORDEM_PRODUCAO", kOrdem)) throw std::runtime_error("order not listed");
        PortasGravadas p;
        PesagemDesossaDetalhe s(base, l, &p);
        s.FormCreate();
        s.FormShow();
        if (s.modo() != 2) throw std::runtime_error("not in reader mode");
        s.digita("Edit3", "89101");
        s.saiu("Edit3");
        // Seeding with 1000 + e makes each station's sequence of boxes differ from the others yet
        // repeat from run to run.
        std::mt19937 sorteio(1000 + e);
        ++prontas;
        while (prontas.load() < kEstacoes) QThread::yieldCurrentThread();
        for (int n = 0; n < kPesagens; ++n) {
          // the label read: a box of the pool, its weight
          const int caixa = 1 + static_cast<int>(sorteio() % kCaixas);
          s.id_lote_entrada = 9100000 + caixa;
          res.lidas.insert(9100000 + caixa);
          s.digita("Edit6", QString("CX%1").arg(caixa, 4, 10, QChar('0')));
          s.CodBarra = s.c("Edit6").texto;
          s.digita("Edit2", "5.000");
          s.c("B_Confirma").habilitado = true;
          s.B_ConfirmaClick(PesagemDesossaDetalhe::OrigemConfirmacao::Tecla);
          // A confirmation counts as recorded only with no error flag and at least one weighing
          // reported; anything else is a refusal.
          if (!s.v_erro && !s.ultimasGravadas.empty()) {
            for (const auto& g : s.ultimasGravadas) res.gravadas.push_back(g.idPesagemDesossa);
          } else {
            ++res.recusadas;
          }
        }
        s.FormDestroy();
      } catch (const std::exception& x) {
        res.erro = QString::fromUtf8(x.what());
        // Counting a failed station as ready keeps the other threads from waiting forever at the
        // barrier.
        ++prontas;
      }
    }));
  }
  for (QThread* t : threads) t->start();
  for (QThread* t : threads) {
    t->wait();
    delete t;
  }
  // Restored only after every thread has been joined, so no station still holds the shared dialog
  // service.
  setDialogService(&scripted);

  std::set<qint64> sucesso, lidas;
  int recusadas = 0;
  for (const Resultado& r : resultados) {
    ASSERT_TRUE(r.erro.isEmpty()) << r.erro.toStdString();
    sucesso.insert(r.gravadas.begin(), r.gravadas.end());
    recusadas += r.recusadas;
    lidas.insert(r.lidas.begin(), r.lidas.end());
  }
  // Every one of the 400 attempts must end either as a distinct recorded id or as a refusal.
  EXPECT_EQ(static_cast<int>(sucesso.size()) + recusadas, kEstacoes * kPesagens);
  EXPECT_GT(recusadas, 0) << "the pool is smaller than the weighings: boxes must have been read twice";

  const db::Result linhas =
      su->exec("SELECT id_pesagem_desossa, numero, id_lote_entrada FROM kavro_pec.pesagem_desossa WHERE id_ordem_producao = :o",
               {{"o", kOrdem}});
  std::set<qint64> ids;
  std::set<int> numeros;
  std::set<qint64> caixas;
  for (int i = 0; i < linhas.rowCount(); ++i) {
    ids.insert(linhas.value(i, "id_pesagem_desossa").toLongLong());
    EXPECT_TRUE(numeros.insert(linhas.value(i, "numero").toInt()).second) << "number repeated";
    EXPECT_TRUE(caixas.insert(linhas.value(i, "id_lote_entrada").toLongLong()).second) << "box consumed twice";
  }
  EXPECT_EQ(ids, sucesso) << "exactly the weighings reported as recorded are in the database";
  EXPECT_EQ(caixas, lidas) << "every box read is consumed, by exactly one weighing";
  // With the numbers already distinct, a maximum equal to their count means they run from 1 to n:
  // {1,2,4} has maximum 4 but count 3.
  EXPECT_EQ(*numeros.rbegin(), static_cast<int>(numeros.size())) << "numbers run 1..n without gaps";
  const db::Result consumidas =
      su->exec("SELECT count(*) AS n FROM kavro_pcp.lote_entrada WHERE id_lote_entrada > 9100000 AND cancelado = 1");
  // Consumed boxes are those marked cancelado = 1; their count must match the distinct boxes the
  // weighings reference.
  EXPECT_EQ(consumidas.value(0, "n").toInt(), static_cast<int>(caixas.size()));
  for (const QString& t : dialogos.textos)
    if (t.contains("Problemas ao confirmar")) {
      EXPECT_TRUE(t.contains("Etiqueta já lida na Desossa!")) << t.toStdString();
    }
}
