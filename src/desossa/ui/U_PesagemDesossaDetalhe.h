#pragma once
// The weighing session "Detalhes Entrada Produção". It reads its whole
// context through the list (F_PesagemDesossa) while it is open.
#include <QDialog>

namespace kavro::ui {

class TF_PesagemDesossaDetalhe : public QDialog {
  Q_OBJECT
 public:
  explicit TF_PesagemDesossaDetalhe(QWidget* parent = nullptr);
  ~TF_PesagemDesossaDetalhe() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

extern TF_PesagemDesossaDetalhe* F_PesagemDesossaDetalhe;

}  // namespace kavro::ui
