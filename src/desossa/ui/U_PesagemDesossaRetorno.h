#pragma once
// "Pesagem Retorno de Matéria-Prima" and its reversal dialog "Estorno
// Pesagem": windows over PesagemDesossaRetorno; they render its state and
// forward keys, the scale's and the reader's packets.
#include <QDialog>
#include <memory>

#include "desossa/retorno/PesagemDesossaRetorno.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace kavro {
class PesagemDesossaDetalhe;
class PortasSessaoEstacao;
}

namespace kavro::ui {

class TF_PesagemDesossaRetorno : public QDialog {
  Q_OBJECT
 public:
  TF_PesagemDesossaRetorno(PesagemDesossaRetorno& retorno, QWidget* parent = nullptr);
  ~TF_PesagemDesossaRetorno() override;

  PesagemDesossaRetorno& retorno;
  QLabel *lblStatus, *lblBruto, *lblTara, *lblLiquido, *lblMensagem, *lblDescricaoProduto, *lblAguardando;
  QLineEdit *edtProduto, *edtEtiqueta, *edtTara;
  QSpinBox* edtPecas;
  QCheckBox *chkManual, *chkAutomatica;
  QPushButton *btnAbrir, *btnConfirma, *btn2Via, *btnEstorno;
  QTableWidget* grade;

  void render();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void comando(const std::function<void()>& f);
  void pesquisaProduto();
  void pesquisaEtiqueta();
  bool renderizando_ = false;
  bool mostrada_ = false;
};

class TF_PesagemDesossaRetornoEstorno : public QDialog {
  Q_OBJECT
 public:
  TF_PesagemDesossaRetornoEstorno(PesagemDesossaRetorno& retorno, QWidget* parent = nullptr);
  PesagemDesossaRetornoEstorno estado;
  QRadioButton *rbLeitor, *rbManual, *rbUltima, *rbEtiqueta;
  QLineEdit* edtEtiqueta;
  QLabel *lblProduto, *lblProducao, *lblValidade, *lblPecas, *lblPeso;
  QPushButton *btnOK, *btnCancelar;
  void render();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void confirma();
};

// The session's "&Retornar Matéria-Prima": the return screen opened
// modally over the session's window, with the session's tare, peripheral
// parameters, scale item and printer port; while it is open the scale and
// reader packets of `portas` (when given) are the return screen's.
void ligaRetornoMateriaPrima(QWidget* janela, PesagemDesossaDetalhe* sessao, PortasSessaoEstacao* portas);

}  // namespace kavro::ui
