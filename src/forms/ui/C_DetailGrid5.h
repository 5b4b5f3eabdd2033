#pragma once
// The record-editing template: "&Novo", "&Grava" and "&Sair" over the
// screen's fields, the insert / change / save / delete protocol of
// DetailGridLogic, a read-only mode when the user may not change, and the
// save question when closing with unsaved changes.
#include <QDialog>
#include <QPointer>
#include <functional>
#include <vector>

#include "forms/FormTemplates.h"

class QAction;
class QMenu;
class QToolButton;
class QVBoxLayout;
class QKeyEvent;

namespace kavro {
class CachedDataSet;
}

namespace kavro::ui {

class BarraFerramentas;
class KeyPreview;

struct TSavedObject {
  QPointer<QObject> SavedObject;
  QString SavedClass;
  bool Enabled = true;
  bool ReadOnly = false;
};

class TF_DetailGrid5 : public QDialog {
  Q_OBJECT
 public:
  explicit TF_DetailGrid5(QWidget* parent = nullptr);

  DetailGridLogic logic;
  QToolButton* B_Novo = nullptr;
  QToolButton* B_Grava = nullptr;
  QToolButton* B_Sair = nullptr;
  QAction* MI_Novo = nullptr;
  QAction* MI_Grava = nullptr;
  QAction* MI_Sair = nullptr;
  QMenu* GridMenu = nullptr;  // "&Adiciona", "&Modifica", "&Exclui": the screens give them work
  QPointer<QWidget> FirstTabField;
  // The screen's own show handler: it re-initialises the screen for a record.
  std::function<void()> OnShow;
  std::vector<TSavedObject> SavedObjects;
  std::function<void()> SavedOnShow;

  BarraFerramentas* barra() const { return barra_; }
  QVBoxLayout* corpo() const { return corpo_; }

  void NovoRegistro(CachedDataSet* table);
  void AlteraRegistro(CachedDataSet* table);
  int ExcluiRegistro(CachedDataSet* table, bool pergunta, int retorno);
  void ConsultaRegistro(CachedDataSet* table);

  void B_NovoClick();
  void B_GravaClick();
  void ExecutaOnExit();
  // Call when the derived screen has built its controls: the focused one
  // is where every record starts.
  void FormCreate();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  virtual void FormKeyPress(QKeyEvent* event, bool* handled);

 private:
  void FormActivate();
  void restauraObjetos();
  BarraFerramentas* barra_;
  QVBoxLayout* corpo_;
  KeyPreview* preview_;
};

}  // namespace kavro::ui
