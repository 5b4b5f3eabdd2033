#pragma once
// The application-wide error dialog: shows the server's wording of an
// exception and keeps the raw text as technical information. Errors of an
// accounting posting (CTB_ONLINE) are not errors to the operator: their
// inconsistencies are listed in a screen of their own and cleared.
#include <QDialog>
#include <QPrinter>
#include <exception>
#include <functional>

#include "database/U_Datamodule_Library.h"
#include "forms/ui/C_Form5.h"

class QPlainTextEdit;
class QTableWidget;
class QToolButton;

class QAction;

namespace kavro::ui {

// The clipboard report of an error: five lines when both texts are one line.
QString relatorioErro(const QString& mostrada, const QString& tecnica);

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
  Q_OBJECT
 public:
  explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);

  TQuery Q_Inconsistencia;
  QTableWidget* Grid = nullptr;
  QToolButton* B_Imprime = nullptr;
  QString sEmpresaContabil;
  QString sPeriodoContabil;
  QPrinter impressora{QPrinter::HighResolution};

  // Reads the session's inconsistencies into the grid; returns how many.
  int reabre();
  void B_ImprimeClick();
};

class TF_Erro : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Erro(QWidget* parent = nullptr);
  ~TF_Erro() override;

  // The handler of every exception that escapes a screen's event handler.
  void Translate(QObject* sender, const std::exception& error);
  void Copiarinformaestcnicas1Click();

  QString sMensagemTecnica;
  QPlainTextEdit* Memo1 = nullptr;
  QToolButton* SpeedButton1 = nullptr;  // "&OK"
  // How the inconsistency screen is shown (tests close it themselves).
  std::function<void(TF_ProcessarContabilizacaoInconsistencia&)> mostraInconsistencias;

 protected:
  void paintEvent(QPaintEvent* event) override;
  // Made when the library loads, before the language is set: its captions
  // follow a change of language.
  void changeEvent(QEvent* event) override;

 private:
  void traduz();
  QAction* copiar_ = nullptr;
  QAction* fechar_ = nullptr;
};

extern TF_Erro* F_Erro;

}  // namespace kavro::ui
