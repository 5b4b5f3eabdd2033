#pragma once
// The station's look: large type for operators who stand away from the
// screen and wear gloves, a white toolbar band with a thin line under it,
// flat buttons with the glyph above the caption, big enough to touch.
#include <QFrame>
#include <QStyle>

class QAbstractButton;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class QToolButton;

namespace kavro::ui {

constexpr int kFonteEstacao = 12;  // points, every screen's base type

void aplicaFonteEstacao(QWidget* widget, int pontos = kFonteEstacao);

class BarraFerramentas : public QFrame {
  Q_OBJECT
 public:
  explicit BarraFerramentas(QWidget* parent = nullptr, bool compacta = false);
  QToolButton* adicionaBotao(const QString& caption, const QString& hint, QStyle::StandardPixmap glyph);
  void adicionaDivisor();
  void adicionaEspaco();
  // Any other control (a page box, a zoom list) in the toolbar's row.
  void adicionaWidget(QWidget* widget);
  // Lays the toolbar out again in this order; nullptr stands for a divider.
  void ordena(const QList<QWidget*>& ordem);

 private:
  QHBoxLayout* layout_;
  bool compacta_;
};

// A dialog button big enough to hit with a gloved finger on the line's touch
// monitor: at least this size, with its caption in this type (points, bold).
constexpr int kAlturaBotaoToque = 60;
constexpr int kLarguraBotaoToque = 120;
constexpr int kFonteBotaoToque = 16;

// Gives a button (one of ours or one a Qt dialog made) the touch size.
void aplicaBotaoToque(QAbstractButton* botao, int largura = kLarguraBotaoToque);

// A message button big enough to hit with a gloved finger on the touch monitor.
QPushButton* botaoGrande(const QString& caption, QWidget* parent, int largura = 150);

// The frame every template screen has: the toolbar band on top and a body
// for the screen's own controls below it.
struct Moldura {
  BarraFerramentas* barra;
  QVBoxLayout* corpo;
};
Moldura montaMoldura(QWidget* janela, bool compacta = false, const QMargins& margensCorpo = QMargins(12, 10, 12, 12));

}  // namespace kavro::ui
