#pragma once
// The weighing session "Detalhes Entrada Produção": one station of a
// deboning line weighs boxes or pieces against a production order. This is
// the screen's state and rules; the window renders the controls below and
// forwards keys, clicks, typed text and focus changes. The session reads its
// whole context (line, entry, company parameters, station) from the list
// while it is open, never from a copy.
//
// Controls are kept by the names the plant's screens always used, so a
// test reads `c("SpeedButton10").texto` the way an operator reads the F1
// button; an unknown name throws, which keeps tests and window honest.
//
// Where the rules live. This class keeps the screen's state and coordinates
// (PesagemDesossaDetalhe.cpp: the controls, focus and refresh, control
// events routed to the unit that owns them, closing); each concern has its
// own file under sessao/:
//   Preparacao.cpp            set-up when shown, the four modes
//   Dispositivos.h/.cpp       scale item and ports, readings, request-reply,
//                             the scale that goes away: class Dispositivos,
//                             the reading's ReceptorPeso, which sees the
//                             screen as TelaDispositivos
//   Comandos.cpp              F1 indicator, function keys, key table, buttons
//   ProdutoLote.cpp           product and lot typed or searched
//   Taras.h/.cpp              trolley, hook-rail, beam and recipient tares:
//                             class Taras, which sees the screen as TelaTaras
//   PesagemManual.cpp         weight typed by an allowed employee
//   OrdemTotais.cpp           order chosen, grid, totals, piece numbering,
//                             production parameters
//   Confirmacao.cpp           confirmation, in steps (ConfirmacaoEmCurso):
//                             refusals, pieces and weights, lot and limits,
//                             each piece's recording, labels, next unit
//   ValidacoesConfirmacao.cpp the checks the confirmation makes
//   ConfirmacaoCaixa.cpp      one box's weighing by the confirmation's
//                             steps, for the pallet weighings
//   Etiquetas.cpp             what the labels read (etiquetas::SessaoEtiquetas)
//   Estorno.cpp               label reversal at the screen: F10 (the last
//                             weighing), Alt+F10 (the reversal dialog), the
//                             hook rail reversed whole; the record and the
//                             server's reversal are EstornoEtiquetas.h
//   Auxiliares.h/.cpp         formats and message boxes the units share
// The ports are driven through PortasSessao (devices/InterfacePortasSessao.h)
// and the labels see the session as etiquetas::SessaoEtiquetas: neither
// layer knows this screen.
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "database/U_Datamodule_Library.h"
#include "desossa/PesagemDesossaLista.h"
#include "desossa/ResumoLeituraEtiquetas.h"
#include "desossa/sessao/Controle.h"
#include "desossa/sessao/Dispositivos.h"
#include "desossa/sessao/EstornoEtiquetas.h"
#include "desossa/sessao/Taras.h"
#include "devices/InterfacePortasSessao.h"
#include "devices/LeituraBalanca.h"
#include "devices/Rotinas.h"
#include "labels/SessaoEtiquetas.h"
#include "stops/ControleParada.h"

namespace kavro::sql::detalhe {
struct OpcoesBuscaProduto;
}
namespace kavro {
class ExigenciasDestino;
class LeituraEtiquetaSessao;
class PalletSessao;
class PesagemDesossaDetalheEstorno;
namespace etiquetas {
class EtiquetasSessao;
}
}

namespace kavro {

// A search dialog request: the statement, its bound values, the 1-based
// column handed back.
struct PedidoPesquisa {
  QString titulo;
  QStringList sql;
  db::Params params;
  int campoRetorno = 1;
  QString campoOrdem;
};

class PesagemDesossaDetalhe : public QObject, public etiquetas::SessaoEtiquetas {
  Q_OBJECT
 public:
  PesagemDesossaDetalhe(TDatabase& db, PesagemDesossaLista& lista, PortasSessao* portas = nullptr,
                        ControleParada* parada = nullptr, QObject* parent = nullptr);
  ~PesagemDesossaDetalhe() override;

  // ---- what the window renders
  Controle& c(const QString& nome);
  const Controle& c(const QString& nome) const;
  const std::map<QString, Controle>& controles() const { return controles_; }
  // Mode radio items that can be chosen (index 0..3).
  bool modoHabilitado[4] = {true, true, true, true};
  // The control that must take the focus; the window applies it whenever
  // pedidoFoco changes.
  QString foco;
  int pedidoFoco = 0;
  // The window renders again (after every command).
  std::function<void()> mudou;
  // The window closes itself ("&Sair").
  std::function<void()> fechar;
  // Search dialog: the chosen value, nothing when cancelled.
  std::function<std::optional<QVariant>(const PedidoPesquisa&)> pesquisa;
  // Modal forms of later features: return weighing, printer choice, GRF
  // upload, label reversal dialog. The window installs them.
  std::function<void()> mostraRetornoMateriaPrima;
  std::function<void()> mostraImpressora;
  std::function<void()> mostraCarregarGrf;
  std::function<void()> mostraEstornoEtiquetas;
  // Label reversal: the record the reversal dialog (Alt+F10) or the last
  // weighing (F10) fills, and the reversal of it, which the session
  // installs (estornaEtiqueta): it undoes the weighing when the record is
  // confirmed, then clears it; true when a weighing was undone. Inside a
  // transaction somebody else opened (a hook rail) it leaves the commit to
  // that caller.
  TEtiqueta Etiqueta;
  std::function<bool(TEtiqueta&)> estornarEtiquetas;
  // The reversal dialog of this session, its reader on `leitor` (the
  // window's second reader port; nullptr: none). The window shows it from
  // mostraEstornoEtiquetas.
  std::unique_ptr<PesagemDesossaDetalheEstorno> criaEstornoEtiquetas(PortasSessao* leitor);
  // Every box of the hook rail reversed in one transaction, or none: a box
  // without its weighing in this order refuses the whole rail. True when
  // the rail was reversed.
  bool estornaGancheira(double idGancheira);
  // The confirmation (filled by the recording feature); `origem` says who
  // asked: the F5 key/button, the automatic weighing, the scale's answer,
  // the weight field's exit.
  enum class OrigemConfirmacao { Tecla, Automatica, RespostaBalanca, SaidaPeso, SaidaQuantidade };
  std::function<void(OrigemConfirmacao)> confirmacao;
  // Label printing after a recording: the destination's layout, then the
  // production line's (the session installs its own; tests may replace them).
  std::function<void()> imprimeEtiquetaDestino;
  std::function<void()> imprimeEtiquetaLinha;
  // The weighing message dialog with its release button hidden: it shows
  // the text and its closing sets Cancelou and writes the log row
  // (GravaLog). Unset: it counts as closed at once.
  std::function<void(const QString& texto, int fonte)> mostraMensagemPesagem;
  // Pallet feeding takes over these weighings (the session installs
  // desossa/leitura/PalletSessao.h; tests may replace them).
  std::function<void(const QString& etiqueta, double peso)> pesagemPalletTendal;
  std::function<void(const QString& etiqueta, double peso)> pesagemPalletAgrupado;
  // A read request to a request-reply scale is answered by the scale.
  // Rows the last confirmation wrote.
  struct PesagemGravada {
    qint64 idPesagemDesossa = 0;
    int numero = 0;
    double peso = 0;
    QVariant idLoteEntrada;   // the box created for an automatic quartering
    QString numeroCaixa;
  };
  std::vector<PesagemGravada> ultimasGravadas;
  // A label read (reader packet, typed label, Ctrl+Shift+E).
  std::function<void(const QString&)> leituraEtiqueta;
  // The reading summary of a hook of several carcass quarters ("Etiquetas
  // Lidas", sessao/ResumoLeitura.cpp): one at a time, made on the hook's
  // first traceability label, freed after the weighing or, cancelled, at the
  // next label read. The window shows it when it is made.
  ResumoLeituraEtiquetas* resumoLeitura() const { return resumo_; }
  ResumoLeituraEtiquetas& abreResumoLeitura();
  void liberaResumoLeitura();
  // The hook's labels are the weighing's pieces: the summary exists and was
  // not cancelled, in "Leitor e Balança", more than one piece on the hook.
  bool pesagemPorResumo() const;
  std::function<void(ResumoLeituraEtiquetas&)> mostraResumoLeitura;
  // A dialog is up over the session (the window knows). A scale reading
  // that arrives then belongs to no weighing: it is dropped, and so are the
  // readings still waiting their turn, so that nothing read while the
  // operator was answering a box is recorded after it closes.
  std::function<bool()> dialogoAberto;

  // ---- queries (the window shows their rows)
  TQuery Q_OrdemProducao, qryBalanca, Q_Parametros, Q_ParametrosVendas, Q_ParametroNumeroEtiqueta,
      Q_Enderecamento, Q_Funcionario, Q_Especie, Q_Tipificacao, Q_Qualidade, Q_Principal, Q_Total,
      Q_RecipienteIndustrial, Q_VerificaDestino, Q_EtiquetasMaterial, Q_Grf, Q_ParametoCodigoBarras;
  // The entry-lot box of the last label read and the slaughter register of
  // the carcass (label reading, destination checks, confirmation, labels).
  TQuery Q_LoteEntrada, Q_RegistroAbate;

  // ---- state shared with the confirmation and label reading
  double numero_carcaca = 1;
  double PesoMedioProduto = 0, PesoMinimo = 0;
  double codigoProdutoOld = 0;
  double id_parametro_lote = 0;
  double id_lote_entrada = 0, id_registro_abate = 0, id_carcaca_pesagem = 0, id_endereco_almoxarifado = 0;
  QString banda;
  int tipo_peca = 0;
  double minimoMesesCronologia = 0, maximoMesesCronologia = 0;
  QString v_mensagens_motivos;
  bool PermiteGravar = false;
  bool v_erro = false, erroUSB = false, erroEtqGancheira = false;
  bool LeuEtiquetaRastreabilidade = false, LeuProdutoCompostoBalanca = false;
  bool lendo_gancheira = false, lendo_pallet = false, vLendoPallet = false, vLendoPalletTendal = false,
       vLendoPalletAgrupadoPorLote = false, ValidandoPallet = false;
  bool verifica_forma_entrada = true;
  bool utiliza_rfid = false;
  int utiliza_rendimento = 0;
  int versaoControleEstoque = 1;
  int exigeMateriaPrimaOP = 0;
  QVariant utiliza_controle_producao = 0;
  bool ProcessoEtiqueta = true;
  bool habilitadoUE = false;
  double v_apuracao_quantidade_expedida = 0;
  QString arquivo_balanca;
  QString nomeTerminal;
  QString Usuario_conectado;
  QString CodBarra;
  QString vFormaMovimentacao, vTipoClassificacao;
  QString v_tipo_classificacao = QStringLiteral("CSO");
  QString vEtiquetaLoteInformada, vUltimoCodigoBarraConfirmado;
  QString Mensagem;
  bool Cancelou = false;
  bool AtualizouOrdem = false;
  double FpLayout = 0;
  double id_tabela_pcp_tendal = 0;
  TParametrizacaoPeriferico parametroPeriferico;
  QString PastaTemp;
  // Label printer port chosen at this station (".\\PORTIMPRESSORA.INI").
  QString portaImpressora;
  // Title of the grid's label column; unit and quantities of the product
  // totals panel.
  QString tituloColunaEtiqueta = tr("Etiqueta Rastreabilidade");
  QString unidadeProduto = QStringLiteral("KG");
  bool quantidadesProduto = true;
  // Scale messages, Pesando, Nova_Pesagem, Peso_Gravar and the tares the
  // reading subtracts.
  devices::LeituraBalanca leitura;
  devices::EstadoPesagem& estado() { return leitura.estado(); }
  bool Pesando() const { return leitura.estado().Pesando; }
  bool Nova_Pesagem() const { return leitura.estado().Nova_Pesagem; }
  double Peso_Gravar() const { return leitura.estado().Peso_Gravar; }
  bool leitor_usb() const { return leitura.estado().leitor_usb; }
  int modo() const { return modo_; }
  bool pesagemManualPermitida() const;  // the user may weigh manually

  // ---- the context read from the list
  QVariant linha(const QString& campo) const { return lista_.linha(campo); }
  QVariant entrada(const QString& campo) const { return lista_.ordem(campo); }
  double empresa() const { return linha(QStringLiteral("CODIGO_EMPRESA")).toDouble(); }
  QVariant ordemSelecionada(const QString& campo) const;  // current row of Q_OrdemProducao

  // ---- lifecycle
  void FormCreate();
  void FormShow();
  void FormCloseQuery();
  void FormClose();
  void FormDestroy();

  // ---- keys and commands
  // A key the window saw first; true when the session acted on it.
  bool teclaPressionada(int key, Qt::KeyboardModifiers modificadores, const QString& focado = {});
  void SpeedButton10Click();  // F1 open/close
  void F1PeloOperador();      // F1 pressed or clicked by the operator
  void F2();
  void F3();
  void F4();
  void B_ConfirmaClick(OrigemConfirmacao origem = OrigemConfirmacao::Tecla);
  void F6();
  void F7();
  void SpeedButton4Click(bool doBotao = true) { taras_.SpeedButton4Click(doBotao); }  // F8
  void SpeedButton2Click() { taras_.SpeedButton2Click(); }                           // F9
  void SpeedButton11Click();                    // F10
  void btnEstornarEtiquetasClick();             // Alt+F10
  void F11();
  void b_pararClick();                          // Alt+F12
  void CheckBox2Click(bool marcado);            // F12
  void B_ConfLeitorClick();
  void b_ImpressoraClick();
  void btnRetornarMateriaPrimaClick();
  void B_CarregarGRFClick();
  void B_SairClick();
  void SpeedButton1Click();   // product search
  void SpeedButton12Click();  // lot search
  void btnOpClick();          // groups of the product (F3 in the label edit)

  // ---- controls changed by the operator
  void escolheModo(int modo);                       // cxRadioGroup1
  void escolheOrdem(const QVariant& idOrdemProducao);  // cmbOrdemProducao
  void escolheBalanca(const QVariant& idItem) { dispositivos_.escolheBalanca(idItem); }  // cmbBalanca
  void escolheLookup(const QString& nome, const QVariant& chave);  // species, quality, ... address, recipient
  void digita(const QString& nome, const QString& texto);  // text of an edit box
  void defineValor(const QString& nome, double valor);     // numeric box or piece count
  void entrou(const QString& nome);                         // focus entered a control
  void saiu(const QString& nome);                           // focus left a control (exit routines)
  void cbGancheiraClick(bool marcado) { taras_.cbGancheiraClick(marcado); }
  void chkBalancimClick(bool marcado) { taras_.chkBalancimClick(marcado); }
  void CheckBox1Click(bool marcado);
  void ChkPesagemManualClick(bool marcado);
  void NumEdit1Exit() { taras_.NumEdit1Exit(); }
  void edtTaraGancheiraExit() { taras_.edtTaraGancheiraExit(); }
  void Edit2Exit();
  void nEdtQtdManualExit();

  // ---- ports (sessao/Dispositivos.h)
  void chegadaBalanca(const QString& mensagem, devices::LeituraBalanca::Origem origem) {
    dispositivos_.chegadaBalanca(mensagem, origem);
  }
  void chegadaLeitor(const QString& codigo) { dispositivos_.chegadaLeitor(codigo); }
  // The scale went away or came back (PortasSessao::aoConexaoBalanca): the
  // message bar tells it, the weight displays are blank while it is away.
  void conexaoBalanca(bool conectada) { dispositivos_.conexaoBalanca(conectada); }

  // ---- the confirmation
  void GravaLog();
  // The production day a weighing belongs to: before the day's start time
  // ("HH:MM", compared as text) it is still the previous day.
  static QDateTime dataMovimento(const QDateTime& servidor, const QString& horaInicioDia);
  bool ValidaProdutoRecepcao(const QString& codigoProduto, double idOrdemProducao, double idTabelaPcp);
  bool ValidaProdutoFamilia(const QString& codigoProduto);
  bool ValidaDataAbate();
  bool ValidaExigenciasDestino(const QString& lado);
  bool ValidaExigenciasDestinoGravacao(const QString& etiqueta, qint64 idRegistroAbate, const QString& lado,
                                       qint64 idCarcacaPesagem);

  // ---- operations other features call
  void AtualizaGrids();
  void LimpaDados();
  void TestaNumeracaoPecas();
  void AtualizaNumeroCarcaca();
  void TocarSom(int tipo);
  bool verifica_habilitado_ue();
  void LocalizaParametros(const QString& coluna_relacionada, double campo_chave);
  double ParametroProducao(const QString& coluna);
  double PesoMedioOrdem(const QVariant& idOrdemProducao);
  void ExibeEnderecamento();
  void AbrirLeitorSerial() { dispositivos_.AbrirLeitorSerial(); }
  void DescartaNulosLeitor() { dispositivos_.DescartaNulosLeitor(); }
  void LimpaBufferLeitor() { dispositivos_.LimpaBufferLeitor(); }
  void Edit3Exit();
  // The statement of the products this entry may weigh (the search dialog's
  // two columns with FiltroPesquisa, the product's columns without); empty:
  // no restriction. Its parameters are the selected order's table and
  // product and the entry's family.
  QStringList sqlBuscaProduto(bool FiltroPesquisa) const;
  void Edit4Exit();
  void CarregaTaraFixa() { taras_.CarregaTaraFixa(); }
  void habilitaPaineisTara(const QString& codigoProduto) { taras_.habilitaPaineisTara(codigoProduto); }
  void SugereRecipiente() { taras_.SugereRecipiente(); }
  void setTaraRecipiente() { taras_.setTaraRecipiente(); }
  void ExibeSeletorBalanca();
  void cmbBalancaClick() { dispositivos_.cmbBalancaClick(); }
  void ConectaBalanca() { dispositivos_.ConectaBalanca(); }
  void ligaIndicador(bool ligado);  // b_Liga and its side effects
  // The tares (sessao/Taras.h).
  Taras& taras() { return taras_; }
  const Taras& taras() const { return taras_; }
  double taraTotal() const { return taras_.taraTotal(); }
  // The tare boxes keep only their decimals (trolley and hook rail 0.1 kg).
  void defineTaraCarretilha(double v) { taras_.defineTaraCarretilha(v); }
  void defineTaraGancheira(double v) { taras_.defineTaraGancheira(v); }
  double taraCarretilha() const { return taras_.taraCarretilha(); }
  double taraGancheira() const { return taras_.taraGancheira(); }
  double taraBalancim() const { return taras_.taraBalancim(); }
  // The number a display shows ("-1.400" reads -1.4).
  double numeroDoDisplay(const QString& nome) const;
  // Message bar.
  void mostraMensagemBarra(const QString& texto);
  // The F1 caption as the key table names it.
  // The session compares the caption with these, so both come from here in
  // the station's language.
  static QString captionAbrir() { return tr("F1-&Abrir"); }
  static QString captionEncerrar() { return tr("F1-E&ncerrar"); }
  // Refusal: error sound, large message with only OK, v_erro.
  void erro(const QString& texto, int tamanhoFonte = 20);

  // The weight of the grid's current row.
  double pesoLinhaAtualGrade();

  // The label reading (desossa/leitura/LeituraSessao.h).
  LeituraEtiquetaSessao& leituraEtiquetas() { return *leituraSessao_; }
  // Pallet feeding (desossa/leitura/PalletSessao.h).
  PalletSessao& pallet() { return *pallet_; }

  // ---- SessaoEtiquetas (sessao/Etiquetas.cpp): what the labels read
  std::optional<PesagemEtiquetada> ultimaPesagemGravada() const override;
  QVariant campoDestino(const QString& campo) const override;
  QVariant campoRegistroAbate(const QString& campo) const override;
  QVariant campoEntrada(const QString& campo) const override { return entrada(campo); }
  QVariant campoLinha(const QString& campo) const override { return linha(campo); }
  QString portaImpressoraEtiquetas() const override { return portaImpressora; }
  void etiquetaRecusada() override;
  void instalaImpressaoEtiquetas(std::function<void()> destino, std::function<void()> linha) override;

  // Timer1 (3000 ms after a recording).
  QTimer Timer1;
  void Timer1Timer();

 private:
  // The label reading drives the session as the operator would (focus,
  // the order's entry mode), through the same private steps.
  friend class LeituraEtiquetaSessao;
  friend class PalletSessao;
  std::shared_ptr<LeituraEtiquetaSessao> leituraSessao_;
  std::shared_ptr<PalletSessao> pallet_;
  // One weighing of `gramas` of the box read (id_lote_entrada, CodBarra,
  // Edit6) by the confirmation's own steps: the lot, the weight limits with
  // their rejection dialog, the recording (sessao/ConfirmacaoCaixa.cpp). In
  // the caller's transaction; false: refused (told) or not let through.
  bool gravaPesagemCaixa(const QString& codigoProduto, qint64 gramas);
  QPointer<ResumoLeituraEtiquetas> resumo_;
  void defineModo(int modo);  // changes cxRadioGroup1 and runs the mode routine when it changed
  void rotinaModo();
  void fechaIndicadorF1();    // F2...F11: indicator off, caption back
  void sincronizaEstado();    // tares and options into the reading state
  void avisa();
  void focaSePuder(const QString& nome);
  bool podeFocar(const QString& nome) const;
  void atualizaDisplaysTaraVazia() { taras_.atualizaDisplaysTaraVazia(); }
  void atualizaLiquido(bool tara, bool formato4, bool campoPeso) { taras_.atualizaLiquido(tara, formato4, campoPeso); }
  void executaProduto();
  void produtoEncontrado(const db::Result& r, int linha);
  void limpaProdutoComErro(const QString& texto);
  void definirFormaEntradaOP();
  void lotePorFamilia(const QString& numero);
  bool estornaEtiqueta(TEtiqueta& etiqueta);
  void aposEstorno(const QString& codigoProduto);
  void criaControles();
  void limpaDados(bool reabreGrade);
  // One confirmation (sessao/Confirmacao.cpp), in its steps: what the steps
  // hand on to each other.
  struct ConfirmacaoEmCurso {
    OrigemConfirmacao origem = OrigemConfirmacao::Tecla;
    bool requisicao = false;  // request-reply scale
    bool manual = false;      // "Pesagem Manual"
    QString codigo;           // the product
    int QtdePecas = 1;
    qint64 totalGramas = 0, pecaGramas = 0, pecaAtual = 0, acumulado = 0;
    double PesoPeca = 0;
    double idPesagem = 0;
    // From the weight limits on, the weighing has an id: drawn from the
    // sequence when a log message names it, else by the recording itself
    // (one statement fewer for a weighing that goes straight through).
    bool idPesagemPendente = false;
    double sequencial = 0;
    double quarteioAutomatico = -1;
    QDateTime horaServidor;
    // A hook of several quarters whose labels the reading summary holds:
    // piece i is the summary's label i.
    bool porResumo = false;
    int indice = 0;  // the piece's label, from 0
    std::vector<EtiquetaLidaGancheira> etiquetas;
  };
  void confirma(OrigemConfirmacao origem);
  bool confirmaAntesDoPeso(ConfirmacaoEmCurso& k);
  bool confirmaPecas(ConfirmacaoEmCurso& k);
  void confirmaLoteELimites(ConfirmacaoEmCurso& k);
  void confirmaGrava(ConfirmacaoEmCurso& k);
  bool parametrosQuarteio(ConfirmacaoEmCurso& k, db::Params& p);
  db::Params parametrosPeca(ConfirmacaoEmCurso& k, int i, db::Params p);
  // Piece i of a hook read through the summary is its label's quarter: the
  // carcass, side, piece type and address the recording reads.
  void pecaDoResumo(ConfirmacaoEmCurso& k, int i);
  void parametrosEtiquetaResumo(ConfirmacaoEmCurso& k, int i, db::Params& p);
  // A refusal on the way: the message (large, or the panel with OK), the
  // error flags, and the confirmation ends.
  [[noreturn]] void recusaConfirmacao(const QString& texto, int tamanho);
  [[noreturn]] void recusaConfirmacaoOk(const QString& texto, int tamanho);
  void mensagemPesagemConfirmacao(const QString& texto, int fonte);
  void mensagemLogConfirmacao(ConfirmacaoEmCurso& k, const QString& prefixo);
  // The answer to a weighing's COMMIT was lost: looked up once connected
  // again, the operator told; true when it was recorded.
  bool gravadaAposQueda(qint64 idTransacao);
  void imprimeEtiquetasGravadas();
  // After the session was re-established: the screen shows the new
  // session's view of the order.
  void reabreAposReconexao();
  quint64 reconexoesVistas_ = 0;
  void marcaErro();
  void finalConfirmacao();
  void finalComum(bool requisicao, bool manual);
  void proximaPesagem(bool gravou);
  bool GravaPesagem(const db::Params& params, PesagemGravada& gravada);
  ExigenciasDestino& exigencias();
  std::shared_ptr<ExigenciasDestino> exigencias_;
  std::shared_ptr<etiquetas::EtiquetasSessao> etiquetas_;
  QTimer esperaRequisicao_;
  void aplicaPesagemManual();
  sql::detalhe::OpcoesBuscaProduto opcoesBusca() const;
  db::Params parametrosBusca() const;
  void leIniImpressora();

  TDatabase& db_;
  PesagemDesossaLista& lista_;
  PortasSessao* portas_;
  ControleParada* parada_;
  ControleParada semParada_;
  std::map<QString, Controle> controles_;
  int modo_ = 0;
  bool mostrado_ = false;
  bool listaBalancasCriada_ = false;
  int quantidadeBalancas_ = 0;
  // The tares see the screen through this answer of the session.
  class TelaTarasSessao final : public TelaTaras {
   public:
    explicit TelaTarasSessao(PesagemDesossaDetalhe& s) : s_(s) {}
    Controle& c(const QString& nome) override { return s_.c(nome); }
    const Controle& c(const QString& nome) const override { return s_.c(nome); }
    double empresa() const override { return s_.empresa(); }
    QVariant linha(const QString& campo) const override { return s_.linha(campo); }
    int modo() const override { return s_.modo_; }
    void foca(const QString& nome) override { s_.focaSePuder(nome); }
    void fechaIndicadorF1() override { s_.fechaIndicadorF1(); }
    bool resumoLeituraAberto() const override { return s_.resumo_ != nullptr; }
    double parametroProducao(const QString& coluna) override { return s_.ParametroProducao(coluna); }
    void valorRecusado() override { s_.v_erro = true; }

   private:
    PesagemDesossaDetalhe& s_;
  };
  TelaTarasSessao telaTaras_{*this};
  Taras taras_;
  // The device feed sees the screen through this answer of the session.
  class TelaDispositivosSessao final : public TelaDispositivos {
   public:
    explicit TelaDispositivosSessao(PesagemDesossaDetalhe& s) : s_(s) {}
    Controle& c(const QString& nome) override { return s_.c(nome); }
    double empresa() const override { return s_.empresa(); }
    void sincronizaEstado() override { s_.sincronizaEstado(); }
    bool dialogoAberto() const override { return s_.dialogoAberto && s_.dialogoAberto(); }
    void codigoLido(const QString& codigo) override {
      s_.parada_->atividade();  // a label read is the operator at work
      if (s_.leituraEtiqueta) s_.leituraEtiqueta(codigo);
    }
    bool confirmaAutomatica() override;
    void confirmaResposta() override { s_.B_ConfirmaClick(OrigemConfirmacao::RespostaBalanca); }
    void marcaF12Manual(bool marcado) override { s_.CheckBox2Click(marcado); }
    void tocaSom(int tipo) override { s_.TocarSom(tipo); }
    void mostraMensagemBarra(const QString& texto) override { s_.mostraMensagemBarra(texto); }
    double pesoLinhaAtualGrade() override { return s_.pesoLinhaAtualGrade(); }
    bool permitePesagemAutomatica() override;
    int indiceBalanca(const QVariant& item) override;
    void exibeSeletorBalanca() override { s_.ExibeSeletorBalanca(); }
    void mudou() override {
      if (s_.mudou) s_.mudou();
    }
    void avisa() override { s_.avisa(); }

   private:
    PesagemDesossaDetalhe& s_;
  };
  TelaDispositivosSessao telaDispositivos_{*this};
  Dispositivos dispositivos_;
};

}  // namespace kavro
