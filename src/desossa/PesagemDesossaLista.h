#pragma once
// The production entry list "Entrada Produção": for one line and one
// programming date, the production orders weighed at this station. This is
// the screen's state and rules; the window renders it and forwards commands.
// The weighing session reads the current rows and fields below while it is
// open, so their names are a contract.
#include <QDate>
#include <QVariant>
#include <functional>

#include "database/U_Datamodule_Library.h"
#include "stops/ControleParada.h"

namespace kavro {

// How a row of the list is drawn.
enum class CorLinha { Selecionada, Cinza, Preta, Verde, Padrao };

class PesagemDesossaLista {
 public:
  explicit PesagemDesossaLista(TDatabase& db, ControleParada* parada = nullptr);

  // ---- the contract with the weighing session
  QString NomeTerminal;
  QString AliasTerminal;
  bool UsandoLocalProducao = false;
  int LocalProducao = 0;
  bool parametro_balanca = false;
  double numero_decimais = 2;
  QVariant v_utiliza_rendimento;
  bool OpIniciada = false;

  TQuery Q_Linha;
  TQuery Q_LinhaPadrao;
  TQuery Q_Parametros;
  TQuery Q_Processo;
  TQuery Q_Parametro_Balanca;
  TQuery Q_PesagemDesossa;

  // ---- the filter area
  QDate data;                  // "Data"; always the date the list shown was searched for
  int linhaNaCaixa = -1;       // row of Q_Linha shown in "Linha"; -1: none shown
  bool filtroProgramada = false, filtroAtiva = true, filtroDesativada = true;

  // ---- what the window shows and enables
  struct Visao {
    bool processo = false;          // "Processo" box (lines with production stages)
    int linhasFiltro = 2;           // rows of the filter area
    bool situacao = false;          // the situation check boxes (lines of type 'I')
    bool terminal = false;          // "Terminal" caption and name
    bool colUnidade = false, colProgramada = true, colDataAbate = true, colPlaca = true;
    bool colOP = true, colDescricaoOP = true, colSituacaoTabela = true, colSituacaoOP = false;
    bool agrupar = false;           // rows grouped by DESC_QUEBRA
    bool encerrarOrdem = true, finalizar = false, parar = false;
    bool iniciar = false, imprime = false;
    QString legenda = QStringLiteral("Pendente");
  } visao;

  // Grows each time the list of orders is closed or opened again, so the
  // window rebuilds its grid only when the rows changed (a click on a row
  // only moves the current order).
  int versaoLista = 0;

  // The window is told to render again / to put the focus in the date.
  std::function<void()> mudou;
  std::function<void()> focoNaData;
  // Shows the weighing session modally (the window creates it).
  std::function<void()> mostraSessao;
  // Shows the weighing report.
  std::function<void()> mostraRelatorio;

  // ---- commands
  void FormShow();                       // start-up
  void escolheLinha(int row);            // "Linha" changed
  void escolheProcesso(int row);         // "Processo" changed
  void escolheData(const QDate& d);      // "Data" changed
  void escolheSituacao(bool programada, bool ativa, bool desativada);
  void escolheOrdem(int row);            // another order becomes current
  void B_LocalizaClick();
  void AdrockDateTimeEdit1Exit();        // leaving the date: the check alone
  void b_detalheClick();
  void B_EncerraClick();
  void B_EncerrarOPClick();
  void btnPararClick();
  void b_imprimeClick();

  void AjustaFiltrosLinha();
  bool UsaProducaoPorLocal();
  int LocalProducaoUsuario();
  // True when the listed situation is still the server's.
  bool ConfereSituacaoOP();
  void DesativaEntradaProducao();

  CorLinha corDaLinha(int row, bool selecionada) const;
  QVariant linha(const QString& campo) const;   // current row of Q_Linha
  QVariant ordem(const QString& campo) const;   // current row of Q_PesagemDesossa
  bool temLinha() const { return Q_Linha.active() && !Q_Linha.eof(); }
  bool temOrdem() const { return Q_PesagemDesossa.active() && !Q_PesagemDesossa.eof(); }

  static QString formataQuantidade(double valor);  // "##,###,##0"

  // The production stop control the list reports to; the weighing session
  // reports to the same one.
  ControleParada& parada() { return *parada_; }
  // The window gives the list its stop screen's control after creating it.
  void defineParada(ControleParada* parada) { parada_ = parada ? parada : &semParada_; }

 private:
  void confereDataOuPara();
  void conferLocalOuPara();
  void depoisDeAbrirLista();
  void depoisDeMudarLinha();
  void avisa();
  TDatabase& db_;
  QDate dataDaLista_;  // the date of the last search the date check let through
  ControleParada* parada_;
  ControleParada semParada_;
};

}  // namespace kavro
