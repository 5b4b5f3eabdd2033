#pragma once
// The weighing report screen "Impressão Pesagens Desossa": the layout and
// the quality break chosen, the report built by the core and painted here
// band by band on the preview or the printer.
#include <QImage>
#include <functional>
#include <vector>

#include "desossa/relatorio/PesagemDesossaImpressao.h"
#include "forms/ui/C_Print_Form5.h"
#include "forms/ui/Relatorio.h"

class QCheckBox;
class QPrinter;
class QRadioButton;

namespace kavro::ui {

// The report's pages: header with the logo and the order's fields on every
// page, the species / product / quality groups, the summary, and the foot
// with the print time and the page number.
class RelatorioPesagemDesossa : public Relatorio {
 public:
  RelatorioPesagemDesossa(DadosRelatorio dados, QImage logo, QDateTime impressoEm = QDateTime::currentDateTime());
  QString titulo() const override { return dados_.titulo; }
  void imprime(QPrinter* printer) override;
  int paginas(QPrinter* printer);
  const DadosRelatorio& dados() const { return dados_; }

  enum class Tipo { Especie, Produto, Qualidade, Detalhe, Subtotal, TotalProduto, TotalEspecie, Resumo, QualidadeSintetico };
  struct Banda {
    Tipo tipo;
    QString texto;
    QStringList valores;  // up to three right-aligned columns: pieces, weight, average tare
    int nivel = 0;        // indentation
  };
  const std::vector<Banda>& bandas() const { return bandas_; }

 private:
  void montaBandas();
  DadosRelatorio dados_;
  QImage logo_;
  QDateTime impressoEm_;
  std::vector<Banda> bandas_;
};

class TF_PesagemDesossaImpressao : public TF_Print_Form5 {
  Q_OBJECT
 public:
  // `base`: the company, order and date of the list's current order.
  TF_PesagemDesossaImpressao(QWidget* parent, const ParametrosRelatorio& base);

  QRadioButton* rbAnalitico = nullptr;       // "&Analítico"
  QRadioButton* rbSintetico = nullptr;       // "&Sintético (Resumo)"
  QCheckBox* cbQuebraQualidade = nullptr;    // "Fazer Quebra Pela Qualidade da Carcaça"
  // Where "&Imprime" prints: the print dialog (printing to a file allowed);
  // false when the operator cancelled. Tests give a PDF file instead.
  std::function<bool(QPrinter&)> escolheImpressora;

  ParametrosRelatorio parametros() const;
  // "&Visualiza" and "&Imprime".
  void B_VisualizaClick(bool imprimir);

 private:
  const QImage& logo();
  PesagemDesossaImpressao impressao_;
  ParametrosRelatorio base_;
  QImage logo_;
  bool logoLido_ = false;
};

}  // namespace kavro::ui
