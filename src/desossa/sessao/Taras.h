#pragma once
// The tares of a weighing: trolley, hook rail, balance beam and industrial
// recipient, fixed by the company's parameters or by the product; the tare
// panel a product shows; the displays of the empty scale. The tares a
// weighing subtracts are the tare boxes as they hold (see taraTotal); this
// unit keeps what the boxes alone cannot tell: whether the parameters fix
// them, the product's trolley and beam tares, the recipient's and its rods'.
//
// It sees the screen only through TelaTaras, which the session answers.
#include <QString>
#include <QVariant>

namespace kavro {

struct Controle;
class TDatabase;
class TQuery;

// What the tares read and drive of the screen.
class TelaTaras {
 public:
  virtual Controle& c(const QString& nome) = 0;
  virtual const Controle& c(const QString& nome) const = 0;
  virtual double empresa() const = 0;
  virtual QVariant linha(const QString& campo) const = 0;
  virtual int modo() const = 0;
  // The focus goes to the control when it can take it.
  virtual void foca(const QString& nome) = 0;
  // F8 and F9 close the F1 indicator like every other function key.
  virtual void fechaIndicadorF1() = 0;
  // The label-reading summary of a rail is open: the hook rail stays.
  virtual bool resumoLeituraAberto() const = 0;
  virtual double parametroProducao(const QString& coluna) = 0;
  // A tare typed was refused: the session's error flag.
  virtual void valorRecusado() = 0;

 protected:
  ~TelaTaras() = default;
};

class Taras {
 public:
  // `recipientes` is the session's list of industrial recipients (the
  // window shows its rows in cmbRecipienteIndustrial).
  Taras(TelaTaras& tela, TDatabase& db, TQuery& recipientes);

  // ---- what a weighing subtracts and records
  double taraTotal() const;
  double taraCarretilha() const;
  double taraGancheira() const;
  double taraBalancim() const;
  // The parameters fix the trolley and hook-rail tares.
  bool fixa() const { return fixa_; }
  // The boxes' tares when the product was last settled (recorded with the
  // weighing as the product's).
  double carretilhaProduto() const { return carretilhaProduto_; }
  double gancheiraProduto() const { return gancheiraProduto_; }
  double totalRecipiente() const { return totalRecipiente_; }
  double totalVara() const { return totalVara_; }

  // ---- the tare boxes keep only their decimals (trolley and hook rail 0.1 kg)
  void defineTaraCarretilha(double v);
  void defineTaraGancheira(double v);

  // ---- the product
  // The tares the boxes hold now are the product's.
  void guardaTarasProduto();
  // A product found: its registered trolley, beam and hook-rail tares (0:
  // none; the parameters' when they fix the tares).
  void aplicaTarasProduto(double carretilha, double balancim, double gancheira);
  // The screen shown again or another product typed: the product's trolley
  // (the hook-rail's when the rail is checked) and beam tares are forgotten.
  void esqueceTaraCarretilhaProduto() { carretilha_ = 0; }
  void esqueceTaraBalancimProduto() { balancim_ = 0; }
  void CarregaTaraFixa();
  void habilitaPaineisTara(const QString& codigoProduto);
  void SugereRecipiente();
  void setTaraRecipiente();

  // ---- displays
  void atualizaDisplaysTaraVazia();
  void atualizaLiquido(bool tara, bool formato4, bool campoPeso);

  // ---- the operator
  void cbGancheiraClick(bool marcado);
  void SpeedButton4Click(bool doBotao);  // F8
  void SpeedButton2Click();              // F9
  void NumEdit1Exit();
  void edtTaraGancheiraExit();
  void chkBalancimClick(bool marcado);

 private:
  Controle& c(const QString& nome) { return tela_.c(nome); }
  const Controle& c(const QString& nome) const { return tela_.c(nome); }

  TelaTaras& tela_;
  TDatabase& db_;
  TQuery& recipientes_;
  bool fixa_ = false;
  double carretilhaProduto_ = 0, gancheiraProduto_ = 0;
  double carretilha_ = 0, balancim_ = 0;  // the product's, kept for the hook rail and the beam check box
  double totalRecipiente_ = 0, totalVara_ = 0, taraVara_ = 0;
  bool alterandoGancheira_ = false;
};

}  // namespace kavro
