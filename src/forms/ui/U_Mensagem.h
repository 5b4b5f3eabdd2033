#pragma once
// The weighing screens' message: a borderless panel that stays on top of
// the station and always sounds the error sound. Either a caption alone on
// the panel, or a title with the weighing's details, or, on its own line
// layout, a plain text.
#include <QDialog>
#include <QList>

#include "forms/Dialogs.h"

class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;

namespace kavro::ui {

class KeyPreview;

class TF_Mensagem : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Mensagem(QWidget* parent = nullptr);

  // ---- panel layout
  QFrame* Panel1 = nullptr;
  QLabel* lblTitulo = nullptr;  // centred; hidden until a title is set
  QLabel* lblProduto = nullptr;
  QLabel* lblProdutoValor = nullptr;
  QLabel* lblNumeroCaixa = nullptr;
  QLabel* lblNumeroCaixaValor = nullptr;
  QLabel* lblPesoBruto = nullptr;
  QLabel* lblPesoBrutoValor = nullptr;
  QLabel* lblTara = nullptr;
  QLabel* lblTaraValor = nullptr;
  QLabel* lblPesoLiquido = nullptr;
  QLabel* lblPesoLiquidoValor = nullptr;
  QPushButton* btnSim = nullptr;  // "&Sim": result OK
  QPushButton* btnOk = nullptr;   // "&Ok <F5>": result OK
  QPushButton* btnNao = nullptr;  // "&Não": result Cancel

  // ---- line layout
  QFrame* pnlMsgLinhas = nullptr;
  QLabel* lblPnlMsg = nullptr;        // centred, word-wrapped
  QPushButton* btnOkLinhas = nullptr; // "&Ok <F5>": result OK

  bool montagem_pallet = false;

  // The panel's caption: when it is set the caption alone is the message.
  void setCaptionPainel(const QString& caption);
  QString captionPainel() const;
  void setTitulo(const QString& titulo);  // shows the title when not empty
  // Fills the detail line of `rotulo` ("Produto:", "Tara:", ...) and shows
  // it; a label the panel does not have gets a line of its own.
  void defineDetalhe(const QString& rotulo, const QString& valor);
  // Every label of the detail lines, captions and values.
  QList<QLabel*> rotulosDetalhe() const;
  void setTamanhoFonte(int pontos);  // 0: kFonteMensagem
  // The line layout with `texto`: the panel layout emptied and hidden.
  void usaLayoutLinhas(const QString& texto, int pontos);

  void setVisible(bool visible) override;

  // The button that closed the dialog (BtnYes, BtnOk, BtnNo; 0: none).
  int botaoPressionado() const { return pressionado_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct Linha {
    QLabel* rotulo;
    QLabel* valor;
  };
  Linha novaLinha(const QString& rotulo);
  bool teclaF5();
  bool teclaEnter();
  void fecha(int botao, int resultado);

  QLabel* caption_ = nullptr;
  QGridLayout* detalhes_ = nullptr;
  QList<Linha> linhas_;
  KeyPreview* preview_ = nullptr;
  int pressionado_ = 0;
};

// Shows a request of style Painel and returns the button pressed. With a
// panel caption, a title or details the panel layout is used (Sim and Não
// when asked for, else Ok); a plain text goes on the line layout. The
// dialog is released afterwards, also when showing it fails.
int ExibeMensagemPainel(const MessageRequest& request);

}  // namespace kavro::ui
