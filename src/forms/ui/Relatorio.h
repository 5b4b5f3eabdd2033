#pragma once
// A report the station prints or previews: it paints its pages on a printer.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class QPrinter;
class QPainter;

namespace kavro::ui {

class Relatorio {
 public:
  virtual ~Relatorio() = default;
  virtual QString titulo() const = 0;
  // Paints every page on the printer (or the preview's printer).
  virtual void imprime(QPrinter* printer) = 0;
};

// A plain listing: title, header lines and a table of columns, page after
// page with the column titles repeated and "Página n de m" at the foot.
class RelatorioTabela : public Relatorio {
 public:
  struct Coluna {
    QString titulo;
    double largura;  // share of the page width
    Qt::Alignment alinhamento = Qt::AlignLeft;
  };
  QString tituloRelatorio;
  QStringList cabecalho;  // "Empresa: ...", "Período: ..."
  std::vector<Coluna> colunas;
  std::vector<QStringList> linhas;

  QString titulo() const override { return tituloRelatorio; }
  void imprime(QPrinter* printer) override;
  int paginas(QPrinter* printer) const;

 private:
  int linhasPorPagina(QPainter& painter, const QRectF& page) const;
};

}  // namespace kavro::ui
