#pragma once
// The weighing report of one production order ("Impressão Pesagens
// Desossa"): every piece weighed, grouped by species and product, broken
// down by carcass quality when asked, with pieces, weights and the average
// tare. This builds the report's contents (rows, groups, sums and their
// texts); the window paints them on pages.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace kavro {

class TDatabase;

enum class TipoRelatorio { Analitico, Sintetico };

struct ParametrosRelatorio {
  double codigoEmpresa = 0;
  double idOrdemProducao = 0;
  QDate dataDesossa;
  bool quebraQualidade = true;
  TipoRelatorio tipo = TipoRelatorio::Analitico;
};

// One detail line of the analytic layout: the weights of a row, in order.
struct LinhaPesos {
  QList<double> pesos;
  double taraGancheira = 0, taraCarretilha = 0;
  double pecas() const { return double(pesos.size()); }
  double peso() const;
  QString texto() const;  // " 21,370 - 22,290 -" ...
};

struct GrupoQualidade {
  QString descricao;
  bool semQualidade = false;
  std::vector<LinhaPesos> linhas;  // analytic
  double pecas = 0, peso = 0;      // analytic: its lines; synthetic: its row
};

struct GrupoProduto {
  QVariant id;  // sequencial_produto
  QString codigo, descricao;
  std::vector<GrupoQualidade> qualidades;
  double pecas = 0, peso = 0, taraMedia = 0;
};

struct GrupoEspecie {
  QVariant id;  // null: weighings without a species
  QString descricao;
  std::vector<GrupoProduto> produtos;
  double pecas = 0, peso = 0;
};

struct DadosRelatorio {
  TipoRelatorio tipo = TipoRelatorio::Analitico;
  bool quebraQualidade = true;
  QString titulo;
  // header fields, as printed
  QString ordemProducao, procedencia, data, placa, totalEstimado, certificado;
  std::vector<GrupoEspecie> especies;
  double totalPecas = 0, totalPeso = 0;
};

class PesagemDesossaImpressao {
 public:
  explicit PesagemDesossaImpressao(TDatabase& db);

  // The report's contents; nothing (after "Não há nada a ser impresso!!!")
  // when the order has no weighing or is not of the list's date.
  std::optional<DadosRelatorio> monta(const ParametrosRelatorio& p);

  // The plant's number settings: "." between thousands, "," before the
  // decimals ("#,##0.000" of 1234.5 is "1.234,500").
  static QString numero(double valor, int decimais);

 private:
  DadosRelatorio analitico(const ParametrosRelatorio& p);
  DadosRelatorio sintetico(const ParametrosRelatorio& p);
  TDatabase& db_;
};

}  // namespace kavro
