#pragma once
// The weighing session "Detalhes Entrada Produção" on the line's 1366×768
// touch monitor: big gross / tare / net displays, big F-key buttons, the
// three totals and the weighings of the order. The window only renders the
// session's controls (PesagemDesossaDetalhe) and forwards what the operator
// does to it; every decision is the session's.
#include <QDialog>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <memory>

#include "desossa/PesagemDesossaDetalhe.h"

class QButtonGroup;
class QComboBox;
class QKeyEvent;
class QVBoxLayout;
class QLabel;
class QTableView;

namespace kavro {
class PortasSessaoEstacao;
class TComPort;
}  // namespace kavro

namespace kavro::ui {

class BarraFerramentas;
class GradePesagens;
class KeyPreview;
class PainelTotal;

class TF_PesagemDesossaDetalhe : public QDialog {
  Q_OBJECT
 public:
  // The session of the entry selected in the list (F_PesagemDesossa), on the
  // shared database, with the station's scale and reader ports.
  explicit TF_PesagemDesossaDetalhe(QWidget* parent = nullptr);
  // A session made by somebody else (tests): the window owns neither it nor
  // its ports, but still runs its creation, show, close and destruction.
  explicit TF_PesagemDesossaDetalhe(PesagemDesossaDetalhe* sessao, QWidget* parent = nullptr);
  ~TF_PesagemDesossaDetalhe() override;

  PesagemDesossaDetalhe& sessao() const { return *sessao_; }

  // The widget that shows a control of the session (nullptr when none).
  QWidget* widget(const QString& nome) const { return widgets_.value(nome); }
  template <class T>
  T* widget(const QString& nome) const {
    return qobject_cast<T*>(widgets_.value(nome));
  }
  // The control a widget (or the nearest of its parents) shows; empty when none.
  QString nomeDe(const QWidget* w) const;
  // The session's controls that have no place of their own on the screen:
  // they are shown in a plain row at the bottom.
  QStringList avulsos() const { return avulsos_.keys(); }

  // The totals panels: the text shown for one item ("titulo",
  // "qtdeRegistrada", "pesoRegistrado", "qtdeRestante", "pesoRestante",
  // "unidade"); empty for an item not shown.
  QString textoTotal(const QString& painel, const QString& item) const;
  // The grid as the operator reads it.
  QTableView* grade() const { return grade_; }
  QString textoGrade(int linha, const QString& coluna) const;
  QString tituloGrade(const QString& coluna) const;

  // Renders the session's state again (the session's `mudou`).
  void render();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void done(int resultado) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void inicia();
  void fecha();
  void monta();
  void montaCabecalho(QWidget* pai, QVBoxLayout* coluna);
  void montaDados(QWidget* pai, QVBoxLayout* coluna);
  void montaTaras(QWidget* pai, QVBoxLayout* coluna);
  void montaDisplays(QWidget* pai, QVBoxLayout* coluna);
  void montaTeclas(QWidget* pai, QVBoxLayout* corpo);
  void ligaListas();
  void ligaSessao();
  void ligaMensagens();
  void registra(const QString& nome, QWidget* w);
  QWidget* criaAvulso(const QString& nome);
  void renderControle(const QString& nome, const Controle& c, QWidget* w);
  void renderListas();
  void renderGrade();
  void renderTotais();
  void renderModos();
  void pedeFoco();
  void aplicaFoco();
  void teclaPressionada(QKeyEvent* event, bool* handled);
  void foco(QWidget* w, bool entrou, Qt::FocusReason razao);
  // Runs an operator's action on the session when it is not one of the
  // window's own changes while rendering.
  template <class F>
  void encaminha(F&& acao);

  std::unique_ptr<PortasSessaoEstacao> portas_;
  std::unique_ptr<PesagemDesossaDetalhe> propria_;
  PesagemDesossaDetalhe* sessao_ = nullptr;

  BarraFerramentas* barra_ = nullptr;
  KeyPreview* preview_ = nullptr;
  QHash<QString, QWidget*> widgets_;
  QHash<const QWidget*, QString> nomes_;
  QMap<QString, QWidget*> avulsos_;
  QWidget* linhaAvulsos_ = nullptr;
  QButtonGroup* modos_ = nullptr;
  QTableView* grade_ = nullptr;
  GradePesagens* modeloGrade_ = nullptr;
  QHash<QString, PainelTotal*> totais_;

  bool criada_ = false;
  bool mostrada_ = false;
  bool fechada_ = false;
  bool instalouMensagens_ = false;
  bool instalouEstorno_ = false;
  bool rendering_ = false;
  bool renderPendente_ = false;
  int pedidoFocoVisto_ = 0;
  bool focoPendente_ = false;
  bool emFoco_ = false;  // the session is being told of a focus change
  QString entrado_;  // the control whose exit routine runs when the focus leaves it
};

extern TF_PesagemDesossaDetalhe* F_PesagemDesossaDetalhe;

// The serial settings of the reader port ("&Leitor"): port, speed, data
// bits, parity, stop bits and flow control. True when accepted, with the
// port's settings changed.
bool configuraPortaSerial(TComPort& porta, QWidget* parent = nullptr);

}  // namespace kavro::ui
