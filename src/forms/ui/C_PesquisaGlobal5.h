#pragma once
// The module's search dialogs (singletons from library load to exit).
#include <QDialog>

#include "forms/PesquisaGlobal.h"
#include "forms/ui/ResultTableModel.h"

class QAction;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTableView;
class QToolButton;

class QLabel;

namespace kavro::ui {

class TF_PesquisaGlobal : public QDialog {
  Q_OBJECT
 public:
  explicit TF_PesquisaGlobal(QWidget* parent = nullptr);
  ~TF_PesquisaGlobal() override;

 protected:
  void changeEvent(QEvent* event) override;
};

class TF_PesquisaGlobal2 : public QDialog {
  Q_OBJECT
 public:
  explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);
  ~TF_PesquisaGlobal2() override;

 protected:
  void changeEvent(QEvent* event) override;
};

// Shows a statement's result, lets the operator narrow it down with a word
// search on any column and order it by any column, and hands back one
// column of the chosen row. One instance serves every search of the module.
class TF_PesquisaGlobal5 : public QDialog {
  Q_OBJECT
 public:
  explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);
  ~TF_PesquisaGlobal5() override;

  // Runs the statement and shows it modally. ResultField is the 1-based
  // position of the column handed back, DefaultOperator and DefaultField
  // the 1-based operator and column preselected for the word search.
  // True, with `result` set to the chosen row's value, when the operator
  // ends with OK on a row; false and a null `result` otherwise. Throws when
  // the statement fails to open. `Params` are the statement's own bound
  // values, kept through every search and ordering of this opening.
  bool Open(const QString& statement, int ResultField, QVariant& result, const QString& OrderField = QString(),
            pgStyle Style = pgSingle, int DefaultOperator = 1, int DefaultField = 1,
            const db::Params& Params = db::Params());

  // The commands (they throw; the controls run them guarded).
  void Localizar();
  void OrdenaPorColuna(int gridColumn);
  bool localizarHabilitado() const;

  const PesquisaGlobal& pesquisa() const { return pesquisa_; }
  ResultTableModel* modelo() const { return model_; }

  QToolButton* SpeedButtonOK = nullptr;         // "&OK"
  QToolButton* SpeedButtonCancela = nullptr;    // "&Cancela"
  QToolButton* SpeedButtonLocalizar = nullptr;  // "&Localizar"
  QToolButton* SpeedButtonTabela = nullptr;     // "&Tabela", never shown
  QAction* ActionLocalizar = nullptr;           // F3
  QWidget* PanelPesquisa = nullptr;
  QLineEdit* Word_Search = nullptr;
  QComboBox* ComboBox1 = nullptr;  // columns
  QComboBox* ComboBox2 = nullptr;  // operators
  QRadioButton* RadioMaiusculas = nullptr;
  QRadioButton* RadioMinusculas = nullptr;
  QRadioButton* RadioIdentico = nullptr;
  QTableView* DBGrid1 = nullptr;
  QLabel* rotuloPalavra = nullptr;
  QLabel* rotuloColuna = nullptr;
  QLabel* rotuloOperador = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // The one instance outlives a change of language (it is made when the
  // library loads, before the language is set): its captions follow it.
  void changeEvent(QEvent* event) override;

 private:
  void traduz();
  void mostraResultado();
  void mostraOrdem();
  void atualizaLocalizar();
  OperadorPesquisa operador() const;
  CaixaPesquisa caixa() const;

  PesquisaGlobal pesquisa_;
  ResultTableModel* model_ = nullptr;
  pgStyle estilo_ = pgSingle;
  QString colunaOrdem_;
};

class TF_PesquisaGlobal5Report : public QDialog {
  Q_OBJECT
 public:
  explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);
  ~TF_PesquisaGlobal5Report() override;

 protected:
  void changeEvent(QEvent* event) override;
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;
extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;

}  // namespace kavro::ui
