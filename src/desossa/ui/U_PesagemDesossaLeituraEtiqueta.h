#pragma once
// "Etiquetas Lidas": the window of the reading summary of a multi-piece
// hook (ResumoLeituraEtiquetas). It stays over the weighing screen without
// blocking it while the quarters' labels are read, shows the labels read
// and the counters, and takes a label typed when the reader fails. It
// renders the summary and forwards input; it shows and hides as the
// summary does, and goes when the summary is freed.
//
// The weighing window makes one for each summary the session starts:
//   new TF_PesagemDesossaLeituraEtiqueta(resumo, weighingWindow);
#include <QPointer>

#include "desossa/ResumoLeituraEtiquetas.h"
#include "forms/ui/C_Filter5.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace kavro::ui {

class TF_PesagemDesossaLeituraEtiqueta : public TFilter5 {
  Q_OBJECT
 public:
  explicit TF_PesagemDesossaLeituraEtiqueta(ResumoLeituraEtiquetas* resumo, QWidget* parent = nullptr);

  QTableWidget* cxGridEtiquetas = nullptr;  // "Ordem", "Código de Barras"
  QLabel* lblGancheira = nullptr;
  QLabel* lblLidas = nullptr;
  QLabel* lblRestantes = nullptr;
  QLineEdit* edtCodBarManual = nullptr;  // "Etiqueta Manual"
  QCheckBox* cbCodBarManual = nullptr;   // "F12 - Manual "

  ResumoLeituraEtiquetas* resumo() const { return resumo_; }

  void SpeedButton2Click() override;  // OK
  void SpeedButton1Click() override;  // Cancel

 protected:
  void FormKeyPress(QKeyEvent* event, bool* handled) override;
  void showEvent(QShowEvent* event) override;
  // The close box (and Esc) ask the summary, which refuses until it ended.
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void renderiza();
  void aplicaFoco();

  QPointer<ResumoLeituraEtiquetas> resumo_;
  int focoAplicado_ = 0;
};

}  // namespace kavro::ui
