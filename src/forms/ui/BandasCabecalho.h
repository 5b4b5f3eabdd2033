#pragma once
// Band titles over groups of a grid's columns: they follow the columns as
// they are resized, hidden or scrolled.
#include <QWidget>
#include <vector>

class QHeaderView;

namespace kavro::ui {

class BandasCabecalho : public QWidget {
  Q_OBJECT
 public:
  struct Banda {
    QString titulo;
    int primeira;  // first column
    int ultima;    // last column
  };
  BandasCabecalho(QHeaderView* header, std::vector<Banda> bandas, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  // Where a band stands now, in this widget's coordinates (empty when all its columns are hidden).
  QRect retanguloDaBanda(int banda) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QHeaderView* header_;
  std::vector<Banda> bandas_;
};

}  // namespace kavro::ui
