// Eight stations of the traced-quarters line (DESOSSA QUARTOS RASTREADOS,
// "Leitor e Balança") reading the same traceability labels at the same
// time, each on its own connection, thread and session, half on the
// hindquarter order and half on a second order of the same product: each
// reads a label, then its scale weighs the quarter. A quarter is one piece:
// each label is weighed once, out of its own box; every other station is
// told so in the station's words, at the read or at the recording, and
// leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <map>
#include <random>

#include "RastreabilidadeDemoFixture.h"
#include "desossa/leitura/EtiquetaRastreabilidade.h"

using namespace kavro;
using namespace kavro::test;

namespace {

constexpr int kEstacoes = 8;

// The demo's hindquarters in stock, each under its label's code (side as
// the digit), and the same label as some floors print it.
const QStringList kEtiquetas{"R000000000060111", "R000000000060121", "R000000000060211", "R000000000060221",
                             "R000000000060311", "R000000000060411"};
QString comLetra(const QString& etiqueta) {
  QString c = etiqueta;
  c[14] = c.at(14) == u'1' ? u'A' : u'B';
  return c;
}

// One label read and weighed at a station.
struct Tentativa {
  QString lida;          // as the reader sent it
  bool abriu = false;    // the read opened the weighing
  bool gravou = false;
  std::vector<qint64> pesagens;
  QStringList mensagens;
  QString depois;  // the station after the scale weighed, for a failure's trace
};

// The read's refusals of a label another station weighed: this order has
// its weighing, or its box left the stock.
bool recusaNaLeitura(const QString& t) {
  return t.contains(QStringLiteral("Etiqueta já Lida!")) ||
         t.contains(QStringLiteral("Etiqueta não localizada no estoque!"));
}
// The recording's: the label (or its box) was taken by another station
// meanwhile, and this weighing was not recorded.
bool recusaNaGravacao(const QString& t) {
  return t.contains(QStringLiteral("Etiqueta")) &&
         (t.contains(QStringLiteral("não foi gravada")) || t.contains(QStringLiteral("Processo cancelado")));
}
}  // namespace

class RastreabilidadeConcorrente : public RastreabilidadeDemo {
 protected:
  void SetUp() override {
    RastreabilidadeDemo::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // the labels printed are not this test's business
    su->exec("UPDATE kavro_pec.destino_abate SET imprime_etiqueta = 0");
    criaOutraOrdem();
  }

  static int ordemDaEstacao(int e) { return e % 2 == 0 ? kTraseiro : kOutraOrdem; }

  // Every station reads every label, some printed with the side's letter;
  // all start together. In rounds, every station reads the round's label
  // before any scale weighs it, so that each opens its weighing and the
  // recordings meet; otherwise each goes at its own pace, in an order of
  // its own.
  std::vector<std::vector<Tentativa>> corrida(bool emRodadas) {
    std::vector<QStringList> leituras;
    for (int e = 0; e < kEstacoes; ++e) {
      QStringList l;
      for (const QString& etq : kEtiquetas) l << (e % 4 == 3 ? comLetra(etq) : etq);
      if (!emRodadas) std::shuffle(l.begin(), l.end(), std::mt19937(1215 + e));
      leituras.push_back(l);
    }
    std::vector<std::vector<Tentativa>> feitas(kEstacoes);
    std::barrier juntas(kEstacoes);
    emEstacoes(
        kEstacoes,
        [&](int e, TDatabase& base, PesagemDesossaLista& l, PortasSessao& p) {
          // what the opening says (the fixed hook tare) is no read's
          QStringList abertura;
          DialogosPorEstacao::destino = &abertura;
          auto s = abreEstacaoEm(base, l, p, kLinhaRastreio, ordemDaEstacao(e), 3, "not in Leitor e Balança");
          DialogosPorEstacao::destino = nullptr;
          Tentativa* atual = nullptr;
          s->mostraMensagemPesagem = [&atual](const QString& t, int) {
            if (atual) atual->mensagens << t;
          };
          juntas.arrive_and_wait();
          // every quarter weighs its own: a weight equal to the order's last
          // weighing is taken for that unit still on the scale
          int pesadas = 0;
          for (const QString& codigo : leituras[e]) {
            Tentativa& t = feitas[e].emplace_back();
            t.lida = codigo;
            atual = &t;
            DialogosPorEstacao::destino = &t.mensagens;
            s->ultimasGravadas.clear();
            s->chegadaLeitor(codigo);
            t.abriu = !s->v_erro && s->Pesando();
            if (emRodadas) juntas.arrive_and_wait();
            if (t.abriu) {
              // the quarter on the scale
              pesa(*s, 68 + 0.1 * ++pesadas + 0.01 * e);
              t.gravou = !s->ultimasGravadas.empty();
              t.depois = QString("v_erro %1, pesando %2, F1 %3, barra \"%4\"")
                             .arg(s->v_erro)
                             .arg(s->Pesando())
                             .arg(s->c("SpeedButton10").texto, s->c("lblMensagem").texto);
              for (const auto& g : s->ultimasGravadas) t.pesagens.push_back(g.idPesagemDesossa);
            }
            DialogosPorEstacao::destino = nullptr;
            atual = nullptr;
            // "Peso Confirmado!" goes after its 3 s before the next quarter
            s->Timer1Timer();
            if (emRodadas) juntas.arrive_and_wait();
          }
          s->FormDestroy();
        },
        // the others go on without this station
        [&](int) { juntas.arrive_and_drop(); });
    return feitas;
  }

  // weighing id -> "label order box" of every weighing of the two orders
  std::map<qint64, QString> pesagens() {
    return porPesagem(
        "SELECT id_pesagem_desossa, etiqueta_rastreabilidade || ' ' || id_ordem_producao || ' '"
        " || coalesce(id_lote_entrada::text, '-')"
        " FROM kavro_pec.pesagem_desossa WHERE id_ordem_producao IN (:a, :b)",
        {{"a", kTraseiro}, {"b", kOutraOrdem}});
  }
  // How many boxes and quartering rows the plant has.
  QString caixasEQuarteios() {
    return su->exec("SELECT (SELECT count(*) FROM kavro_pcp.lote_entrada) || ' caixas, '"
                    " || (SELECT count(*) FROM kavro_pcp.quarteio) || ' quarteios'")
        .value(0, 0)
        .toString();
  }
  // The boxes out of stock, by number.
  QStringList foraDoEstoque() {
    const db::Result r = su->exec("SELECT numero_caixa FROM kavro_pcp.lote_entrada WHERE cancelado = 1");
    QStringList l;
    for (int i = 0; i < r.rowCount(); ++i) l << r.value(i, 0).toString();
    l.sort();
    return l;
  }
  QString caixa(const QString& etiqueta) {
    return su->exec("SELECT id_lote_entrada FROM kavro_pcp.lote_entrada WHERE numero_caixa = :e", {{"e", etiqueta}})
        .value(0, 0)
        .toString();
  }

  void confere(bool emRodadas) {
    const QString antes = caixasEQuarteios();
    QStringList fora = foraDoEstoque() + kEtiquetas;
    fora.sort();
    ASSERT_TRUE(pesagens().empty());
    const auto feitas = corrida(emRodadas);

    std::map<qint64, QString> relatadas;  // weighing id -> the label the station read
    int recusadas = 0;
    for (const auto& estacao : feitas)
      for (const Tentativa& t : estacao) {
        SCOPED_TRACE(t.lida.toStdString());
        for (const QString& m : t.mensagens) {
          EXPECT_FALSE(m.trimmed().isEmpty());
          EXPECT_FALSE(erroCru(m)) << m.toStdString();
        }
        if (t.gravou) {
          EXPECT_EQ(t.pesagens.size(), 1u);
          for (qint64 id : t.pesagens) EXPECT_TRUE(relatadas.emplace(id, t.lida).second) << "one weighing reported twice";
          continue;
        }
        ++recusadas;
        // in rounds nobody had weighed the label when it was read
        if (emRodadas) EXPECT_TRUE(t.abriu) << t.mensagens.join(" | ").toStdString();
        const QString ditas = t.mensagens.join(" | ") + " [" + t.depois + "]";
        if (t.abriu)
          EXPECT_TRUE(std::any_of(t.mensagens.begin(), t.mensagens.end(), recusaNaGravacao)) << ditas.toStdString();
        else
          EXPECT_TRUE(std::any_of(t.mensagens.begin(), t.mensagens.end(), recusaNaLeitura)) << ditas.toStdString();
      }
    EXPECT_EQ(static_cast<int>(relatadas.size()), kEtiquetas.size()) << "every label weighed by someone";
    EXPECT_EQ(recusadas, kEstacoes * kEtiquetas.size() - kEtiquetas.size());

    // the rows are the weighings the stations reported, one per label, each
    // out of the label's own box
    const std::map<qint64, QString> gravadas = pesagens();
    ASSERT_EQ(gravadas.size(), relatadas.size());
    QStringList semDono = kEtiquetas;
    for (const auto& [id, linha] : gravadas) {
      SCOPED_TRACE(linha.toStdString());
      ASSERT_TRUE(relatadas.count(id)) << "a weighing no station reported";
      const QString etiqueta = linha.section(' ', 0, 0);
      EXPECT_EQ(etiqueta, leitura::normalizaCodigoRastreabilidade(relatadas[id])) << "stored with its side as the digit";
      EXPECT_TRUE(semDono.removeOne(etiqueta)) << "a label weighed twice";
      EXPECT_EQ(linha.section(' ', 2, 2), caixa(etiqueta)) << "weighed out of its own box";
    }
    // exactly the weighed quarters left the stock, and nothing was boxed
    EXPECT_EQ(foraDoEstoque(), fora);
    EXPECT_EQ(caixasEQuarteios(), antes);
    const db::Result numeros = su->exec(
        "SELECT id_ordem_producao, numero FROM kavro_pec.pesagem_desossa WHERE id_ordem_producao IN (:a, :b)"
        " GROUP BY 1, 2 HAVING count(*) > 1",
        {{"a", kTraseiro}, {"b", kOutraOrdem}});
    EXPECT_EQ(numeros.rowCount(), 0) << "a number of an order given to two weighings";
  }
};

// Every station reads the label before any weighs it: the first recording
// takes the quarter, the others are refused by the server (the label's
// weighing in the same order, the quarter's box in the other) and roll back.
TEST_F(RastreabilidadeConcorrente, EightStationsReadingALabelBeforeAnyWeighsRecordItOnce) { confere(true); }

// Each station at its own pace: the later ones are refused at the read, the
// ones that meet at the recording as above.
TEST_F(RastreabilidadeConcorrente, EightStationsAtTheirOwnPaceWeighEachLabelOnce) { confere(false); }

// With the traced hindquarter boxed by automatic quartering the recordings
// that meet would box the quarter again: the server's quartering routine
// refuses them; still one weighing per label, out of the quarter's own box,
// and no quartering box made.
TEST_F(RastreabilidadeConcorrente, WithAutomaticQuarteringEachLabelIsStillWeighedOnceOutOfItsOwnBox) {
  su->exec("UPDATE kavro.config_kavro SET gerar_estoque_abate = 'X'");
  su->exec("INSERT INTO kavro_pcp.regra_quarteio_automatico (id_regra_quarteio_automatico, sequencial_produto, ativo)"
           " VALUES (9120, 20, 1)");
  confere(true);
}
