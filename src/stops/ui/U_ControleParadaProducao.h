#pragma once
// The production stop screen "Controle Parada Produção": shows the open
// stop and its running time, takes the category and the reason, and feeds
// every key press and mouse click of the application to the stop control
// as activity.
#include <QDialog>

#include "forms/ui/C_Form5.h"
#include "stops/ControleParadaProducao.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QTimer;

namespace kavro::ui {

// Application-wide: input anywhere (any window of the process) is the
// operator at work.
class FiltroAtividade : public QObject {
  Q_OBJECT
 public:
  explicit FiltroAtividade(ControleParada& controle, QObject* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ControleParada& controle_;
};

class TF_ControleParadaProducao : public TF_Single_Form5 {
  Q_OBJECT
 public:
  // Without a clock the station's own.
  explicit TF_ControleParadaProducao(QWidget* parent = nullptr, RelogioParada* relogio = nullptr);
  ~TF_ControleParadaProducao() override;

  ControleParadaProducao controle;

  QToolButton* B_Voltar = nullptr;   // "&Voltar"
  QToolButton* B_Logoff = nullptr;   // "&Logoff"
  QLabel* lblOperador = nullptr;
  QLabel* lblEstacao = nullptr;
  QLabel* lblLinha = nullptr;
  QLabel* lblParadoDesde = nullptr;
  QLabel* lblCronometro = nullptr;
  QListWidget* Categorias = nullptr;
  QListWidget* Motivos = nullptr;
  QTimer* timerOcioso = nullptr;     // the one-second idle check
  QTimer* timerCronometro = nullptr;

  void render();

 public slots:
  void done(int r) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void pisca(QListWidget* lista, QListWidgetItem* item);
  void marca(QListWidget* lista, int escolhido);
  FiltroAtividade* filtro_;
};

}  // namespace kavro::ui
