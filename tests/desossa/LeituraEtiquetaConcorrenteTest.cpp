// Eight stations reading box labels on one order at the same time, each on
// its own connection, thread and session, from one pool of boxes: what the
// plant sees when several tables read the same stock. A box is weighed
// once; every station's success is a row and every refusal says why.
#include <gtest/gtest.h>

#include <QThread>
#include <algorithm>
#include <atomic>
#include <map>
#include <random>
#include <set>

#include "LeituraDemoFixture.h"

using namespace kavro;
using namespace kavro::test;

namespace {

constexpr int kEstacoes = 8;

// One label read at a station: what it recorded and what it was told.
struct Leitura {
  QString codigo;
  bool gravou = false;
  std::vector<qint64> pesagens;  // weighing ids the session reported recorded
  QStringList mensagens;         // dialogs and the weighing panel, in order
};

// What a station may be told when another station took the box first: by
// the time it looks the box is out of stock, or it left the stock between
// the look-up and the validation, or the other station recorded it while
// this one was recording.
bool recusaClara(const QString& t) {
  return t.contains(QStringLiteral("Etiqueta não localizada no estoque!")) ||
         t.contains(QStringLiteral("Etiqueta Inexistente!")) || t.contains(QStringLiteral("Etiqueta já lida na Desossa!"));
}

}  // namespace

class LeituraEtiquetaConcorrente : public LeituraDemo {
 protected:
  // Every station reads its own list of codes, all starting together.
  std::vector<std::vector<Leitura>> leEmEstacoes(const std::vector<QStringList>& codigos) {
    std::vector<std::vector<Leitura>> lidas(codigos.size());
    std::atomic<int> prontas{0};
    const int n = static_cast<int>(codigos.size());
    emEstacoes(
        n,
        [&](int e, TDatabase& base, PesagemDesossaLista& l, PortasSessao& p) {
          auto s = abreEstacao(base, l, p);
          Leitura* atual = nullptr;
          s->mostraMensagemPesagem = [&atual](const QString& t, int) {
            if (atual) atual->mensagens << t;
          };
          ++prontas;
          while (prontas.load() < n) QThread::yieldCurrentThread();
          for (const QString& codigo : codigos[e]) {
            Leitura& r = lidas[e].emplace_back();
            r.codigo = codigo;
            atual = &r;
            DialogosPorEstacao::destino = &r.mensagens;
            s->ultimasGravadas.clear();
            s->chegadaLeitor(codigo);
            DialogosPorEstacao::destino = nullptr;
            atual = nullptr;
            r.gravou = !s->v_erro && !s->ultimasGravadas.empty();
            for (const auto& g : s->ultimasGravadas) r.pesagens.push_back(g.idPesagemDesossa);
          }
          s->FormDestroy();
        },
        [&](int) { ++prontas; });
    return lidas;
  }

  // Box number of each weighing of the reading order, by weighing id.
  std::map<qint64, QString> pesagensDaOrdem() {
    return porPesagem(
        "SELECT PD.id_pesagem_desossa, L.numero_caixa FROM kavro_pec.pesagem_desossa PD"
        " LEFT JOIN kavro_pcp.lote_entrada L ON L.id_lote_entrada = PD.id_lote_entrada"
        " WHERE PD.id_ordem_producao = :o",
        {{"o", kOrdemLeitor}});
  }
  void numerosUnicos() {
    const db::Result r = su->exec(
        "SELECT numero, count(*) FROM kavro_pec.pesagem_desossa WHERE id_ordem_producao = :o"
        " GROUP BY numero HAVING count(*) > 1",
        {{"o", kOrdemLeitor}});
    EXPECT_EQ(r.rowCount(), 0) << "a number of the order given to two weighings";
  }
  // Weighings per box of the given numbers, and boxes still in stock.
  std::map<QString, int> vezesPesada(const QStringList& caixas) {
    std::map<QString, int> m;
    for (const QString& c : caixas) m[c] = 0;
    const db::Result r = su->exec(
        "SELECT L.numero_caixa, count(*) FROM kavro_pec.pesagem_desossa PD"
        " JOIN kavro_pcp.lote_entrada L ON L.id_lote_entrada = PD.id_lote_entrada"
        " WHERE L.numero_caixa = ANY(string_to_array(:c, ',')) GROUP BY L.numero_caixa",
        {{"c", caixas.join(',')}});
    for (int i = 0; i < r.rowCount(); ++i) m[r.value(i, 0).toString()] = r.value(i, 1).toInt();
    return m;
  }
  int emEstoque(const QStringList& caixas) {
    return su->exec("SELECT count(*) FROM kavro_pcp.lote_entrada WHERE cancelado = 0"
                    " AND numero_caixa = ANY(string_to_array(:c, ','))",
                    {{"c", caixas.join(',')}})
        .value(0, 0)
        .toInt();
  }
};

TEST_F(LeituraEtiquetaConcorrente, EightStationsReadingOnePoolWeighEachBoxOnceAndSayWhyTheyWereRefused) {
  const QStringList pool = criaCaixas(96000, 6, 40);
  const std::map<qint64, QString> antes = pesagensDaOrdem();
  std::vector<QStringList> ordens;
  for (int e = 0; e < kEstacoes; ++e) {
    QStringList l = pool;
    std::shuffle(l.begin(), l.end(), std::mt19937(7000 + e));
    ordens.push_back(l);
  }
  const auto lidas = leEmEstacoes(ordens);

  std::map<qint64, QString> sucessos;  // weighing id -> the code that reported it
  int recusas = 0;
  for (const auto& estacao : lidas)
    for (const Leitura& r : estacao) {
      SCOPED_TRACE(r.codigo.toStdString());
      if (r.gravou) {
        EXPECT_EQ(r.pesagens.size(), 1u);
        for (qint64 id : r.pesagens) EXPECT_TRUE(sucessos.emplace(id, r.codigo).second) << "one weighing reported twice";
        continue;
      }
      ++recusas;
      // a read that recorded nothing told the operator, clearly
      ASSERT_FALSE(r.mensagens.isEmpty()) << "refused without a word";
      EXPECT_TRUE(std::any_of(r.mensagens.begin(), r.mensagens.end(), recusaClara)) << r.mensagens.join(" | ").toStdString();
      for (const QString& t : r.mensagens) {
        EXPECT_FALSE(t.trimmed().isEmpty());
        EXPECT_FALSE(erroCru(t)) << t.toStdString();
      }
    }
  EXPECT_EQ(static_cast<int>(sucessos.size()), pool.size()) << "every box of the pool read and weighed by someone";
  EXPECT_EQ(recusas, kEstacoes * pool.size() - pool.size());

  std::map<qint64, QString> novas;
  for (const auto& [id, caixa] : pesagensDaOrdem())
    if (!antes.count(id)) novas[id] = caixa;
  EXPECT_EQ(novas, sucessos) << "the weighings recorded are exactly the ones the stations reported, each of its box";
  for (const auto& [caixa, vezes] : vezesPesada(pool)) EXPECT_EQ(vezes, 1) << caixa.toStdString();
  EXPECT_EQ(emEstoque(pool), 0) << "every box weighed left the stock";
  numerosUnicos();
}

TEST_F(LeituraEtiquetaConcorrente, AHookRailReadAtEveryStationAtOnceIsWeighedWholeByExactlyOne) {
  // four rails of three boxes; every station reads every rail
  std::map<QString, QStringList> trilhos;
  QStringList todas;
  for (int g = 0; g < 4; ++g) {
    const qint64 id = 9701 + g;
    criaGancheira(id);
    const QStringList caixas = criaCaixas(97000 + 3 * g, 7, 3, id, 1 + 3 * g);
    trilhos[QString("G%1").arg(id)] = caixas;
    todas << caixas;
  }
  const std::map<qint64, QString> antes = pesagensDaOrdem();
  std::vector<QStringList> ordens;
  for (int e = 0; e < kEstacoes; ++e) {
    QStringList l;
    for (const auto& par : trilhos) l << par.first;
    std::shuffle(l.begin(), l.end(), std::mt19937(8000 + e));
    ordens.push_back(l);
  }
  const auto lidas = leEmEstacoes(ordens);

  std::map<QString, int> quemGravou;
  for (const auto& estacao : lidas)
    for (const Leitura& r : estacao) {
      SCOPED_TRACE(r.codigo.toStdString());
      if (r.gravou) {
        ++quemGravou[r.codigo];
        continue;
      }
      ASSERT_FALSE(r.mensagens.isEmpty()) << "refused without a word";
      EXPECT_TRUE(std::any_of(r.mensagens.begin(), r.mensagens.end(), recusaClara)) << r.mensagens.join(" | ").toStdString();
      for (const QString& t : r.mensagens) EXPECT_FALSE(erroCru(t)) << t.toStdString();
    }
  for (const auto& [codigo, caixas] : trilhos) {
    SCOPED_TRACE(codigo.toStdString());
    EXPECT_EQ(quemGravou[codigo], 1) << "exactly one station records the rail";
    for (const auto& [caixa, vezes] : vezesPesada(caixas)) EXPECT_EQ(vezes, 1) << caixa.toStdString();
  }
  int novas = 0;
  for (const auto& [id, caixa] : pesagensDaOrdem())
    if (!antes.count(id)) {
      ++novas;
      EXPECT_TRUE(todas.contains(caixa)) << caixa.toStdString();
    }
  EXPECT_EQ(novas, todas.size()) << "the refused stations left nothing of their rail";
  EXPECT_EQ(emEstoque(todas), 0);
  numerosUnicos();
}
