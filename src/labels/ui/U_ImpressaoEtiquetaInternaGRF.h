#pragma once
// Printer graphics upload screens and the label screens' message form.
#include <QDialog>
#include <memory>

#include "labels/ImpressaoEtiquetaInternaGRF.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace kavro::ui {

// "Selecionar Arquivos": the files with their marks and statuses.
class TF_ImpressaoEtiquetaInternaGRF_Enviar : public QDialog {
  Q_OBJECT
 public:
  TF_ImpressaoEtiquetaInternaGRF_Enviar(etiquetas::EnvioArquivosGrf envio, QWidget* parent = nullptr);
  etiquetas::EnvioArquivosGrf& envio() { return envio_; }
  QTableWidget* grade() const { return grade_; }
  void BEnviarClick();

 private:
  void render();
  void leMarcas();
  etiquetas::EnvioArquivosGrf envio_;
  QTableWidget* grade_;
  QPlainTextEdit* memo_;
  QPushButton* enviar_;
};

// "Selecionar Pacotes GRF".
class TF_ImpressaoEtiquetaInternaGRF : public QDialog {
  Q_OBJECT
 public:
  TF_ImpressaoEtiquetaInternaGRF(TDatabase& db, const QString& arquivoPortIni, QWidget* parent = nullptr);
  etiquetas::ImpressaoEtiquetaInternaGRF& estado() { return estado_; }
  QTableWidget* pacotes() const { return pacotes_; }
  void done(int r) override;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void render();
  void leMarcas();
  etiquetas::ImpressaoEtiquetaInternaGRF estado_;
  QString arquivoIni_;
  QTableWidget* pacotes_;
  QTableWidget* layouts_;
  QPushButton* arquivos_;
};

// A text panel and "&Sim" (6), "&Não" (7), "&OK" (1); showing it sounds
// the error sound.
class TF_ImpressaoEtiquetasMensagem : public QDialog {
  Q_OBJECT
 public:
  explicit TF_ImpressaoEtiquetasMensagem(QWidget* parent = nullptr);
  void setTexto(const QString& texto);
  void mostraBotoes(bool sim, bool nao, bool ok);
  int resultado = 0;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  QLabel* texto_;
  QPushButton *sim_, *nao_, *ok_;
};

}  // namespace kavro::ui
