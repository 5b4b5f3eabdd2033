#pragma once
// The label printer choices: the weighing session's "Impressora" and the
// graphics upload's "Porta Impressão". Both offer names in a list that also
// takes typed text (a "tcp://host:9100" address, a device path).
#include <QDialog>
#include <functional>

#include "labels/PortaImpressao.h"

class QComboBox;

namespace kavro::ui {

class TF_PesagemQuarteioImpressora : public QDialog {
  Q_OBJECT
 public:
  // `filas`: the CUPS queues to offer, asked each time the form shows.
  TF_PesagemQuarteioImpressora(const QString& arquivoIni, std::function<QStringList()> filas, QWidget* parent = nullptr);
  QString porta() const { return escolha_.porta; }
  void setPorta(const QString& porta);
  QComboBox* cbPorta() const { return cb_; }
  void done(int r) override;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  etiquetas::EscolhaImpressora escolha_;
  std::function<QStringList()> filas_;
  QComboBox* cb_;
};

class TF_PortaImpressao : public QDialog {
  Q_OBJECT
 public:
  explicit TF_PortaImpressao(const QString& arquivoIni, QWidget* parent = nullptr);
  QComboBox* cbPorta() const { return cb_; }
  void B_OKClick();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  QString arquivo_;
  QComboBox* cb_;
};

}  // namespace kavro::ui
