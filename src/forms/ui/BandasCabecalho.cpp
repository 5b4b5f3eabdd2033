/*
 * Draws a titled box over each band of a grid's columns. The box spans from the leftmost to the
 * rightmost visible column of the band, as the header lays them out now. The constructor connects
 * the header's resize, move, geometry and section-count signals to a repaint. Each paint then
 * works out every band's rectangle again, so no positions are stored between paints.
 */
#include "forms/ui/BandasCabecalho.h"

#include <QHeaderView>
#include <QPainter>

namespace kavro::ui {

BandasCabecalho::BandasCabecalho(QHeaderView* header, std::vector<Banda> bandas, QWidget* parent)
    : QWidget(parent), header_(header), bandas_(std::move(bandas)) {
  auto repaint = [this] { update(); };
  connect(header_, &QHeaderView::sectionResized, this, repaint);
  connect(header_, &QHeaderView::sectionMoved, this, repaint);
  connect(header_, &QHeaderView::geometriesChanged, this, repaint);
  connect(header_, &QHeaderView::sectionCountChanged, this, repaint);
  QFont f = font();
  f.setBold(true);
  setFont(f);
}

QSize BandasCabecalho::sizeHint() const { return {200, fontMetrics().height() + 10}; }

QRect BandasCabecalho::retanguloDaBanda(int i) const {
  const Banda& b = bandas_[size_t(i)];
  // Sentinels: if every column of the band is hidden, left stays INT_MAX and the band gets an
  // empty rectangle. Example: columns 2..4 with column 3 hidden, column 2 at x=0 width 50 and
  // column 4 at x=50 width 60, give left 0 and right 110.
  int left = INT_MAX, right = INT_MIN;
  for (int c = b.primeira; c <= b.ultima; ++c) {
    if (header_->isSectionHidden(c)) continue;
    const int x = header_->sectionViewportPosition(c);
    left = qMin(left, x);
    right = qMax(right, x + header_->sectionSize(c));
  }
  if (left == INT_MAX) return {};
  // the header sits inside the view's frame: line the bands up with it
  const int offset = header_->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
  return QRect(left + offset, 0, right - left, height());
}

void BandasCabecalho::paintEvent(QPaintEvent*) {
  QPainter p(this);
  for (int i = 0; i < int(bandas_.size()); ++i) {
    // One pixel comes off the right and bottom so that drawRect's outline stays inside the band,
    // and an empty band is skipped.
    const QRect r = retanguloDaBanda(i).adjusted(0, 0, -1, -1);
    if (r.isEmpty()) continue;
    p.fillRect(r, QColor(0xdf, 0xe6, 0xef));
    p.setPen(QColor(0xb8, 0xc2, 0xcf));
    p.drawRect(r);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(r, Qt::AlignCenter, bandas_[size_t(i)].titulo);
  }
}

}  // namespace kavro::ui
