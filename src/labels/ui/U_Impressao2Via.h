#pragma once
// "Impressão Segunda Via ": the box's details and the reason ("Motivo")
// of a second copy, over Impressao2Via. exec() reads the box first and
// closes at once (rejected) when it cannot be reprinted here.
#include <QDialog>
#include <QList>

#include "labels/Impressao2Via.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kavro::ui {

class TF_Impressao2Via : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Impressao2Via(TDatabase& db, QWidget* parent = nullptr);

  etiquetas::Impressao2Via estado;
  QVariant& idLoteEntrada = estado.idLoteEntrada;

  int exec() override;
  void done(int r) override;

  QLineEdit* edtMotivo = nullptr;
  QLabel* lblDescricaoMotivo = nullptr;
  QToolButton* btnPesquisaMotivo = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancelar = nullptr;
  QList<QLabel*> valores;

  // F3 or the search button: the reasons in the search dialog.
  void pesquisaMotivo();
  void confereMotivo();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void render();
  bool fechandoComOk_ = false;
};

}  // namespace kavro::ui
