/*
 * Paints a tabular listing on a QPrinter: a bold title, the header lines, bold column titles with
 * a rule under them, a slice of rows and a page footer, for as many pages as the rows need.
 * linhasPorPagina sizes the slice from the font's line height and the page height; paginas and
 * imprime both divide the rows by it, rounding up, and never report fewer than one page. Column
 * widths are shares of the page width taken from each column's largura.
 */
#include "forms/ui/Relatorio.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

namespace kavro::ui {

namespace {
constexpr int kCabecalhoLinhas = 3;  // title plus a blank line plus column titles
}

int RelatorioTabela::linhasPorPagina(QPainter& p, const QRectF& page) const {
  const double h = QFontMetricsF(p.font()).height() * 1.2;
  const int usable = static_cast<int>(page.height() / h) - kCabecalhoLinhas - int(cabecalho.size()) - 2;
  return qMax(1, usable);
}

int RelatorioTabela::paginas(QPrinter* printer) const {
  QPainter p(printer);
  const int per = linhasPorPagina(p, printer->pageRect(QPrinter::DevicePixel));
  // Rounded-up division, with the painter's own font: 120 rows at 53 per page give 3 pages; no
  // rows still give 1 page.
  return qMax(1, int((linhas.size() + per - 1) / per));
}

void RelatorioTabela::imprime(QPrinter* printer) {
  QPainter p(printer);
  QFont base(QStringLiteral("DejaVu Sans"), 9);
  p.setFont(base);
  // Moved to the origin, since the painter's coordinates start at the printable area's top-left.
  const QRectF page = printer->pageRect(QPrinter::DevicePixel).translated(-printer->pageRect(QPrinter::DevicePixel).topLeft());
  const double lh = QFontMetricsF(p.font()).height() * 1.2;
  const int per = linhasPorPagina(p, page);
  const int total = qMax(1, int((linhas.size() + per - 1) / per));
  double sum = 0;
  // The divisor for the width shares.
  for (const auto& c : colunas) sum += c.largura;
  for (int pg = 0; pg < total; ++pg) {
    // Every page after the first opens a new sheet first.
    if (pg > 0) printer->newPage();
    double y = page.top();
    QFont bold = base;
    bold.setBold(true);
    bold.setPointSize(12);
    p.setFont(bold);
    p.drawText(QRectF(page.left(), y, page.width(), lh * 1.4), Qt::AlignHCenter | Qt::AlignVCenter, tituloRelatorio);
    y += lh * 1.6;
    p.setFont(base);
    for (const QString& h : cabecalho) {
      p.drawText(QRectF(page.left(), y, page.width(), lh), Qt::AlignLeft | Qt::AlignVCenter, h);
      y += lh;
    }
    auto drawRow = [&](const QStringList& cells, bool header) {
      double x = page.left();
      QFont f = base;
      f.setBold(header);
      p.setFont(f);
      for (size_t c = 0; c < colunas.size(); ++c) {
        // Example: widths 1, 2 and 1 on a 2000 px page give 500, 1000 and 500 px; a zero sum
        // divides by 1.
        const double w = page.width() * colunas[c].largura / (sum > 0 ? sum : 1);
        // Missing cells print blank; cells beyond the last column are not printed.
        const QString text = c < size_t(cells.size()) ? cells[int(c)] : QString();
        // room between columns, so a right-aligned number never runs into the next text
        const double margem = QFontMetricsF(f, p.device()).averageCharWidth();
        p.drawText(QRectF(x + margem, y, w - 2 * margem, lh), colunas[c].alinhamento | Qt::AlignVCenter,
                   QFontMetricsF(f, p.device()).elidedText(text, Qt::ElideRight, w - 2 * margem));
        x += w;
      }
      y += lh;
    };
    QStringList titles;
    for (const auto& c : colunas) titles << c.titulo;
    drawRow(titles, true);
    p.drawLine(QPointF(page.left(), y), QPointF(page.right(), y));
    // Rows pg*per up to (pg+1)*per, cut short at the end of the list.
    for (int i = pg * per; i < qMin(int(linhas.size()), (pg + 1) * per); ++i) drawRow(linhas[size_t(i)], false);
    p.setFont(base);
    // The footer sits on the page's last line, however many rows were printed.
    p.drawText(QRectF(page.left(), page.bottom() - lh, page.width(), lh), Qt::AlignRight | Qt::AlignVCenter,
               QCoreApplication::translate("Relatorio", "Página %1 de %2").arg(pg + 1).arg(total));
  }
}

}  // namespace kavro::ui
