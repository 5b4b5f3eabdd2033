#pragma once
// The production entry list "Entrada Produção": renders the list's state
// and forwards the operator's commands to it.
#include <QPointer>

#include "desossa/PesagemDesossaLista.h"
#include "forms/ui/C_Form5.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace kavro::ui {
class BandasCabecalho;
class TF_ControleParadaProducao;
}

namespace kavro::ui {

class TF_PesagemDesossa : public TF_Consult_Form5 {
  Q_OBJECT
 public:
  explicit TF_PesagemDesossa(QWidget* parent = nullptr, ControleParada* parada = nullptr);
  ~TF_PesagemDesossa() override;

  PesagemDesossaLista lista;

  // Filter area
  QComboBox* cbLinha = nullptr;        // "Linha"
  QComboBox* cbProcesso = nullptr;     // "Processo"
  QDateEdit* AdrockDateTimeEdit1 = nullptr;  // "Data"
  QLabel* lblTerminal = nullptr;
  QLabel* lblNomeTerminal = nullptr;
  QGroupBox* gbSituacao = nullptr;
  QCheckBox* cbProgramada = nullptr;
  QCheckBox* cbAtiva = nullptr;
  QCheckBox* cbDesativada = nullptr;
  // List
  QTreeWidget* Grid = nullptr;
  BandasCabecalho* bandas = nullptr;
  QLabel* lblTotais = nullptr;
  QPlainTextEdit* Observacao = nullptr;
  // Toolbar
  QToolButton* b_detalhe = nullptr;   // "I&niciar"
  QToolButton* btnParar = nullptr;    // "&Parar"
  QToolButton* B_Encerra = nullptr;   // "Encerrar Ordem"
  QToolButton* B_EncerrarOP = nullptr;  // "Finalizar"
  // The production stop screen, created with the list (none when the
  // caller brought a stop control of its own).
  TF_ControleParadaProducao* F_ControleParadaProducao = nullptr;

  // Grid columns
  // cGrupo carries the group headings (and the tree's indentation) of
  // grouped lists; it is shown only then.
  enum Coluna { cGrupo, cOP, cProcedencia, cDescricaoOP, cProduto, cDescricao, cProgramada, cRealizada, cUnidade,
                cDataAbate, cPlaca, cSituacaoTabela, cSituacaoOP, cColunas };

  void render();
  // The list row shown by a grid item (-1 for a group heading).
  int linhaDoItem(QTreeWidgetItem* item) const;
  QTreeWidgetItem* itemDaLinha(int row) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void B_LocalizaClick() override;

 private:
  void renderGrid();
  void mostraOrdemAtual();
  bool iniciado_ = false;
  bool rendering_ = false;
  // What the grid's rows were built from: rebuilt only when one changes.
  int versaoGrade_ = -1;
  bool agrupadaGrade_ = false;
  QVariant rendimentoGrade_;
};

extern TF_PesagemDesossa* F_PesagemDesossa;

}  // namespace kavro::ui
