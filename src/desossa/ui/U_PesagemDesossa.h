#pragma once
// The production entry list "Entrada Produção".
#include <QDialog>

class QLabel;

namespace kavro::ui {

class TF_PesagemDesossa : public QDialog {
  Q_OBJECT
 public:
  explicit TF_PesagemDesossa(QWidget* parent = nullptr);
  ~TF_PesagemDesossa() override;

  // What the station adopted from the host, as the list shows it.
  int idioma = 1;
  int empresa = 0;
  QString nomeEmpresa;
  QString estacao;
  QString usuario;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

extern TF_PesagemDesossa* F_PesagemDesossa;

}  // namespace kavro::ui
