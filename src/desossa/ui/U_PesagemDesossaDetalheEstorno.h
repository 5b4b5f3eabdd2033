#pragma once
// "Informe o Número da Etiqueta....": the label reversal dialog over the
// weighing screen. It renders PesagemDesossaDetalheEstorno (entry mode,
// label, the details of what the label was weighed as, the reader's LED)
// and forwards the operator's input; the rules are the dialog's.
//
// The weighing window shows it modally from the session's
// mostraEstornoEtiquetas, with a reader port of its own.
#include "desossa/PesagemDesossaDetalheEstorno.h"
#include "forms/ui/C_Filter5.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace kavro::ui {

class TF_PesagemDesossaDetalheEstorno : public TFilter5 {
  Q_OBJECT
 public:
  explicit TF_PesagemDesossaDetalheEstorno(PesagemDesossaDetalheEstorno* estorno, QWidget* parent = nullptr);
  ~TF_PesagemDesossaDetalheEstorno() override;

  QRadioButton* chkLeitor = nullptr;
  QRadioButton* chkManual = nullptr;
  QLabel* ComLed3 = nullptr;
  QLineEdit* edtEtiqueta = nullptr;
  QToolButton* SpeedButton3 = nullptr;  // "<F8> Configurar"
  // The details' value labels by the dialog's names (lblProduto, ...).
  QLabel* detalhe(const QString& nome) const;

  PesagemDesossaDetalheEstorno& estorno() const { return *estorno_; }

  void SpeedButton2Click() override;  // <F5> OK
  void SpeedButton1Click() override;  // <F4> Cancel

 protected:
  void FormKeyPress(QKeyEvent* event, bool* handled) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void renderiza();
  void aplicaFoco();

  PesagemDesossaDetalheEstorno* estorno_;
  int focoAplicado_ = 0;
  bool mostrado_ = false;
  bool renderizando_ = false;
};

}  // namespace kavro::ui
