/*
 * Builds the weighing report's contents for one production order from the report statements. The
 * header comes from the first row, and the species, product and quality groups come from rows that
 * arrive already in that order. The analytic layout fetches each detail row's weights with a
 * further query and takes its group and report totals from separate sum queries over the whole
 * order. The synthetic layout adds its rows' sums upward instead. monta chooses the layout and
 * turns a report with no species into a message and no result.
 */
#include "desossa/relatorio/PesagemDesossaImpressao.h"

#include <QCoreApplication>
#include <QLocale>

#include "database/U_Datamodule_Library.h"
#include "desossa/relatorio/PesagemDesossaImpressaoSql.h"
#include "forms/Dialogs.h"

namespace kavro {

namespace {
// the context of these texts in the translation files
struct Tr {
  Q_DECLARE_TR_FUNCTIONS(kavro::PesagemDesossaImpressao)
};
}  // namespace

namespace {

namespace q = sql::relatorio;

QString sqlDe(const QStringList& s) { return s.join(u'\n'); }

// These are the parameters both layouts share; the quality break goes as 1 or 0 because the
// statements cast it to integer.
db::Params parametrosOrdem(const ParametrosRelatorio& p) {
  return {{QStringLiteral("CODIGO_EMPRESA"), p.codigoEmpresa},
          {QStringLiteral("ORDEM_PRODUCAO"), p.idOrdemProducao},
          {QStringLiteral("DATA_DESOSSA"), p.dataDesossa},
          {QStringLiteral("QUEBRA_QUALIDADE"), p.quebraQualidade ? 1 : 0}};
}

// Only the first row is read, since these columns are the order's and repeat on every row. The
// estimated total has three decimals, so 1234.5 becomes "1.234,500".
void cabecalho(DadosRelatorio& d, const db::Result& r) {
  d.ordemProducao = r.value(0, QStringLiteral("ID_ORDEM_PRODUCAO")).toString();
  d.procedencia = r.value(0, QStringLiteral("ID_PROCEDENCIA")).toString() + QStringLiteral(" - ") +
                  r.value(0, QStringLiteral("DESCRICAO_PROCEDENCIA")).toString();
  d.data = r.value(0, QStringLiteral("DATA")).toDate().toString(QStringLiteral("dd/MM/yyyy"));
  d.placa = r.value(0, QStringLiteral("PLACA")).toString();
  d.totalEstimado = PesagemDesossaImpressao::numero(r.value(0, QStringLiteral("QUANTIDADE")).toDouble(), 3);
  d.certificado = r.value(0, QStringLiteral("NUMERO_CERTIFICADO")).toString();
}

// Walks rows already ordered by species, product and quality into groups.
template <typename Linha>
void agrupa(DadosRelatorio& d, const db::Result& r, Linha&& linha) {
  QVariant especie, produto, qualidade;
  bool primeira = true;
  for (int i = 0; i < r.rowCount(); ++i) {
    const QVariant e = r.value(i, QStringLiteral("ID_ESPECIE_GADO"));
    const QVariant pr = r.value(i, QStringLiteral("SEQUENCIAL_PRODUTO"));
    const QVariant qu = r.value(i, QStringLiteral("ID_QUALIDADE_CARCACA"));
    // The breaks cascade: a new species also starts a new product and a new quality, and a new
    // product a new quality. For example, rows (1,A,x), (1,A,y), (2,A,x) give species 1 with
    // product A holding x and y, then species 2 with its own A holding x.
    const bool novaEspecie = primeira || e != especie;
    const bool novoProduto = novaEspecie || pr != produto;
    const bool novaQualidade = novoProduto || qu != qualidade;
    primeira = false;
    especie = e;
    produto = pr;
    qualidade = qu;
    if (novaEspecie) d.especies.push_back({e, r.value(i, QStringLiteral("DESCRICAO_ESPECIE_GADO")).toString(), {}, 0, 0});
    GrupoEspecie& ge = d.especies.back();
    if (novoProduto)
      ge.produtos.push_back({pr, r.value(i, QStringLiteral("CODIGO_PRODUTO")).toString(),
                             r.value(i, QStringLiteral("DESCRICAO_PRODUTO")).toString(), {}, 0, 0, 0});
    GrupoProduto& gp = ge.produtos.back();
    if (novaQualidade) {
      GrupoQualidade gq;
      gq.descricao = r.value(i, QStringLiteral("DESCRICAO_QUALIDADE_CARCACA")).toString();
      // With the break off the statement gives quality 0, not null, so only a weighing without a
      // quality under the break is marked.
      gq.semQualidade = qu.isNull();
      gp.qualidades.push_back(gq);
    }
    linha(i, gp.qualidades.back());
  }
}

}  // namespace

// An empty line weighs 0.
double LinhaPesos::peso() const {
  double s = 0;
  for (double p : pesos) s += p;
  return s;
}

QString LinhaPesos::texto() const {
  QString t;
  // For example, 21.37 and 22.29 give " 21,370 - 22,290 -": each weight between a leading blank
  // and a trailing " -".
  for (double p : pesos) t += QStringLiteral(" ") + PesagemDesossaImpressao::numero(p, 3) + QStringLiteral(" -");
  return t;
}

PesagemDesossaImpressao::PesagemDesossaImpressao(TDatabase& db) : db_(db) {}

QString PesagemDesossaImpressao::numero(double valor, int decimais) {
  // Built once, on the first call; the 'f' format keeps the given decimals, and the locale adds
  // the group separators.
  static const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
  return brasil.toString(valor, 'f', decimais);
}

std::optional<DadosRelatorio> PesagemDesossaImpressao::monta(const ParametrosRelatorio& p) {
  DadosRelatorio d = p.tipo == TipoRelatorio::Analitico ? analitico(p) : sintetico(p);
  // Both layouts leave the species empty when the order statement returns no rows, so this is the
  // test for nothing to print.
  if (d.especies.empty()) {
    MessageRequest m;
    m.caption = Tr::tr("Informação");
    m.text = Tr::tr("Não há nada a ser impresso!!!");
    dialogs().message(m);
    return std::nullopt;
  }
  return d;
}

DadosRelatorio PesagemDesossaImpressao::analitico(const ParametrosRelatorio& p) {
  DadosRelatorio d;
  d.tipo = TipoRelatorio::Analitico;
  d.quebraQualidade = p.quebraQualidade;
  d.titulo = Tr::tr("Resumo de Pesagem para Desossa - Analítico");
  const db::Result r = db_.exec(sqlDe(q::analitico()), parametrosOrdem(p));
  // With no rows the report has no header either; monta turns that into the message.
  if (r.empty()) return d;
  cabecalho(d, r);
  agrupa(d, r, [&](int i, GrupoQualidade& gq) {
    LinhaPesos l;
    l.taraGancheira = r.value(i, QStringLiteral("TARA_GANCHEIRA")).toDouble();
    l.taraCarretilha = r.value(i, QStringLiteral("TARA_CARRETILHA")).toDouble();
    // One weights query per detail row, filtered by the row's species, product, quality and pair
    // of tares, so each line lists only its own weights.
    const db::Result pesos = db_.exec(
        sqlDe(q::pesos()), {{QStringLiteral("ORDEM_PRODUCAO"), p.idOrdemProducao},
                            {QStringLiteral("ESPECIE"), r.value(i, QStringLiteral("ID_ESPECIE_GADO"))},
                            {QStringLiteral("PRODUTO"), r.value(i, QStringLiteral("SEQUENCIAL_PRODUTO"))},
                            {QStringLiteral("QUEBRA_QUALIDADE"), p.quebraQualidade ? 1 : 0},
                            {QStringLiteral("QUALIDADE"), r.value(i, QStringLiteral("ID_QUALIDADE_CARCACA"))},
                            {QStringLiteral("TARA_GANCHEIRA"), l.taraGancheira},
                            {QStringLiteral("TARA_CARRETILHA"), l.taraCarretilha}});
    for (int k = 0; k < pesos.rowCount(); ++k) l.pesos << pesos.value(k, 0).toDouble();
    // the quality's subtotal is all of its lines (one per pair of tares)
    gq.pecas += l.pecas();
    gq.peso += l.peso();
    gq.linhas.push_back(l);
  });
  // The totals count every weighing of the order, species and product,
  // whatever its quality and tares.
  for (GrupoEspecie& ge : d.especies) {
    const db::Result se = db_.exec(sqlDe(q::somaEspecie()), {{QStringLiteral("ORDEM_PRODUCAO"), p.idOrdemProducao},
                                                             {QStringLiteral("ESPECIE"), ge.id}});
    // These overwrite nothing summed from the lines; the species, product and average tare come
    // only from the sum queries.
    ge.peso = se.value(0, QStringLiteral("PESO")).toDouble();
    ge.pecas = se.value(0, QStringLiteral("QUANTIDADE")).toDouble();
    for (GrupoProduto& gp : ge.produtos) {
      const db::Result sp = db_.exec(sqlDe(q::somaProduto()), {{QStringLiteral("ORDEM_PRODUCAO"), p.idOrdemProducao},
                                                               {QStringLiteral("ESPECIE"), ge.id},
                                                               {QStringLiteral("PRODUTO"), gp.id}});
      gp.peso = sp.value(0, QStringLiteral("PESO")).toDouble();
      gp.pecas = sp.value(0, QStringLiteral("QUANTIDADE")).toDouble();
      gp.taraMedia = sp.value(0, QStringLiteral("TARA_MEDIA")).toDouble();
    }
  }
  // The report's totals are taken over the whole order rather than added up from the groups.
  const db::Result st = db_.exec(sqlDe(q::somaTotal()), {{QStringLiteral("ORDEM_PRODUCAO"), p.idOrdemProducao}});
  d.totalPeso = st.value(0, QStringLiteral("PESO")).toDouble();
  d.totalPecas = st.value(0, QStringLiteral("QUANTIDADE")).toDouble();
  return d;
}

DadosRelatorio PesagemDesossaImpressao::sintetico(const ParametrosRelatorio& p) {
  DadosRelatorio d;
  d.tipo = TipoRelatorio::Sintetico;
  d.quebraQualidade = p.quebraQualidade;
  d.titulo = Tr::tr("Resumo de Pesagem para Desossa - Sintético");
  const db::Result r = db_.exec(sqlDe(q::sintetico()), parametrosOrdem(p));
  if (r.empty()) return d;
  cabecalho(d, r);
  agrupa(d, r, [&](int i, GrupoQualidade& gq) {
    gq.pecas += r.value(i, QStringLiteral("TOTAL_PECAS")).toDouble();
    gq.peso += r.value(i, QStringLiteral("TOTAL_PESO")).toDouble();
  });
  // the footers are the sums of the rows above them
  for (GrupoEspecie& ge : d.especies) {
    for (GrupoProduto& gp : ge.produtos) {
      for (const GrupoQualidade& gq : gp.qualidades) {
        gp.pecas += gq.pecas;
        gp.peso += gq.peso;
      }
      ge.pecas += gp.pecas;
      ge.peso += gp.peso;
    }
    // Report totals here are the sums of the species footers, unlike the analytic layout.
    d.totalPecas += ge.pecas;
    d.totalPeso += ge.peso;
  }
  return d;
}

}  // namespace kavro
