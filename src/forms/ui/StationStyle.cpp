/*
 * Builds the station's touch-sized buttons, sets its base type and assembles the frame of a
 * template screen: a white toolbar band over a body layout. BarraFerramentas keeps one horizontal
 * layout whose last item is a stretch. Each add method inserts just before that stretch, which
 * keeps the controls packed to the left. ordena rebuilds the row from a list and puts the stretch
 * back at the end.
 */
#include "forms/ui/StationStyle.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kavro::ui {

void aplicaBotaoToque(QAbstractButton* b, int largura) {
  QFont f = b->font();
  f.setPointSize(kFonteBotaoToque);
  f.setBold(true);
  b->setFont(f);
  // The width never drops below kLarguraBotaoToque: asking for 100 still gives 120, while 150
  // gives 150. The height is always kAlturaBotaoToque.
  b->setMinimumSize(qMax(largura, kLarguraBotaoToque), kAlturaBotaoToque);
}

QPushButton* botaoGrande(const QString& caption, QWidget* parent, int largura) {
  auto* b = new QPushButton(caption, parent);
  aplicaBotaoToque(b, largura);
  return b;
}

Moldura montaMoldura(QWidget* janela, bool compacta, const QMargins& margensCorpo) {
  aplicaFonteEstacao(janela);
  auto* outer = new QVBoxLayout(janela);
  // With zero margins and spacing the band reaches the window's edges, and margensCorpo (12, 10,
  // 12, 12 by default) is the only inset.
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* barra = new BarraFerramentas(janela, compacta);
  outer->addWidget(barra);
  auto* body = new QWidget(janela);
  auto* corpo = new QVBoxLayout(body);
  corpo->setContentsMargins(margensCorpo);
  corpo->setSpacing(8);
  // Stretch factor 1 gives the body all the spare height, so the band keeps its natural height.
  outer->addWidget(body, 1);
  return {barra, corpo};
}

void aplicaFonteEstacao(QWidget* w, int pontos) {
  QFont f = w->font();
  f.setPointSize(pontos);
  w->setFont(f);
}

BarraFerramentas::BarraFerramentas(QWidget* parent, bool compacta) : QFrame(parent), compacta_(compacta) {
  setObjectName(QStringLiteral("BarraFerramentas"));
  setAutoFillBackground(true);
  // Every selector is scoped by the object name set above, so these looks reach only this frame
  // and the tool buttons inside it.
  setStyleSheet(QStringLiteral("#BarraFerramentas { background: white; border-bottom: 1px solid #9a9a9a; }"
                               "#BarraFerramentas QToolButton { border: none; padding: 2px 6px; }"
                               "#BarraFerramentas QToolButton:hover { background: #e6eef8; }"
                               "#BarraFerramentas QToolButton:pressed { background: #c9d9ee; }"
                               "#BarraFerramentas QToolButton:disabled { color: #9a9a9a; }"));
  layout_ = new QHBoxLayout(this);
  layout_->setContentsMargins(4, 2, 4, 3);
  layout_->setSpacing(2);
  // The trailing stretch is what every add relies on: inserting at count() - 1 places each new
  // control before it.
  layout_->addStretch();
}

QToolButton* BarraFerramentas::adicionaBotao(const QString& caption, const QString& hint, QStyle::StandardPixmap glyph) {
  auto* b = new QToolButton(this);
  b->setText(caption);
  b->setToolTip(hint);
  b->setIcon(style()->standardIcon(glyph));
  // Compact bars get 24-pixel glyphs on 80x54 buttons; the others get 28-pixel glyphs on 88x58
  // buttons.
  b->setIconSize(compacta_ ? QSize(24, 24) : QSize(28, 28));
  b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  b->setAutoRaise(true);
  b->setFocusPolicy(Qt::NoFocus);  // the toolbar never takes the focus from the data
  b->setMinimumSize(compacta_ ? QSize(80, 54) : QSize(88, 58));
  layout_->insertWidget(layout_->count() - 1, b);
  return b;
}

void BarraFerramentas::adicionaDivisor() {
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  layout_->insertWidget(layout_->count() - 1, line);
}

void BarraFerramentas::ordena(const QList<QWidget*>& ordem) {
  // the old dividers go; the buttons are taken out and put back in order
  while (QLayoutItem* item = layout_->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      // A plain QFrame that is not a tool button and is not asked for again is taken for an old
      // divider and deleted. Any other widget left out of ordem is only hidden and remains a child
      // of the bar.
      if (qobject_cast<QFrame*>(w) && !qobject_cast<QToolButton*>(w) && !ordem.contains(w)) w->deleteLater();
      else if (!ordem.contains(w)) w->hide();
    }
    // Deleting the item frees only the layout item, not its widget; the old stretch, which has no
    // widget, ends here.
    delete item;
  }
  // A nullptr entry becomes a fresh sunken divider, and every other entry is appended in turn.
  for (QWidget* w : ordem) {
    if (w) {
      layout_->addWidget(w);
      continue;
    }
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    layout_->addWidget(line);
  }
  // Puts back the stretch that the add methods insert in front of.
  layout_->addStretch();
}

void BarraFerramentas::adicionaWidget(QWidget* widget) {
  // Reparenting makes the bar own the widget, which goes before the stretch and is centred
  // vertically in the row.
  widget->setParent(this);
  layout_->insertWidget(layout_->count() - 1, widget, 0, Qt::AlignVCenter);
}

// A 12-pixel gap, also placed before the stretch.
void BarraFerramentas::adicionaEspaco() { layout_->insertSpacing(layout_->count() - 1, 12); }

}  // namespace kavro::ui
