#pragma once
// The report-parameter template and the report preview.
#include <QDialog>
#include <QPrinter>
#include <functional>

#include "forms/FormTemplates.h"

class QToolButton;
class QVBoxLayout;
class QKeyEvent;
class QComboBox;
class QLabel;
class QPrintPreviewWidget;
class QGraphicsView;

namespace kavro::ui {

class BarraFerramentas;
class KeyPreview;
class Relatorio;
class TNumEdit;

class TF_Print_Form5 : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Print_Form5(QWidget* parent = nullptr);

  QToolButton* B_Visualiza = nullptr;
  QToolButton* B_Imprime = nullptr;
  QToolButton* B_Exportar = nullptr;
  QToolButton* B_Envia = nullptr;
  QToolButton* B_Sair = nullptr;
  // The derived screen's own handlers of "&Visualiza" and "&Imprime".
  std::function<void()> EventoVisualizaFilho;
  std::function<void()> EventoImprimeFilho;
  BotaoUnico botao;  // BotaoClicado: one of them is running

  QVBoxLayout* corpo() const { return corpo_; }
  // Shows the report in the preview window and releases it.
  void Preview(Relatorio& relatorio);

  void clicaVisualiza();
  void clicaImprime();

 protected:
  virtual void FormKeyPress(QKeyEvent* event, bool* handled);

 private:
  BarraFerramentas* barra_;
  QVBoxLayout* corpo_;
  KeyPreview* preview_;
};

class TF_Preview : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Preview(QWidget* parent = nullptr);

  bool Executed = false;  // all pages have been produced
  QPrinter impressora{QPrinter::HighResolution};  // where "&Imprime" prints

  // Attaches the report and shows the window modally.
  void Execute(Relatorio& relatorio);
  void attach(Relatorio& relatorio);  // without showing (tests)

  int paginaAtual() const;
  int totalPaginas() const;
  void irParaPagina(int pagina);
  void imprime();

  QPrintPreviewWidget* viewer = nullptr;
  TNumEdit* Paginacao = nullptr;
  QComboBox* Zoom = nullptr;
  QLabel* Status = nullptr;
  QToolButton* B_Sair = nullptr;
  QToolButton* B_Imprime = nullptr;
  QToolButton* B_Primeira = nullptr;
  QToolButton* B_Anterior = nullptr;
  QToolButton* B_Proxima = nullptr;
  QToolButton* B_Ultima = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void aplicaZoom(int item);
  void produzTodas();
  void atualizaStatus();
  void rola(int passos);
  QGraphicsView* vista() const;
  Relatorio* relatorio_ = nullptr;
};

}  // namespace kavro::ui
