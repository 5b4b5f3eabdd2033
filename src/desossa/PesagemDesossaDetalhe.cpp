// The session's state and what coordinates it: the controls the window
// renders, focus and refresh, the routing of control events to the units
// that own them, the timer after a recording and the screen's closing. Each
// concern lives in its own file under sessao/ (see the header).
#include <stdexcept>

#include "desossa/PesagemDesossaDetalhe.h"
#include "desossa/PesagemDesossaDetalheSql.h"
#include "desossa/leitura/LeituraSessao.h"
#include "desossa/leitura/PalletSessao.h"
#include "desossa/sessao/Auxiliares.h"
#include "forms/Mensagens.h"
#include "labels/MotorLayout.h"

namespace kavro {

using namespace sessao;

// ================================================================ set-up

PesagemDesossaDetalhe::PesagemDesossaDetalhe(TDatabase& db, PesagemDesossaLista& lista, PortasSessao* portas,
                                             ControleParada* parada, QObject* parent)
    : QObject(parent),
      Q_OrdemProducao(db), qryBalanca(db), Q_Parametros(db), Q_ParametrosVendas(db), Q_ParametroNumeroEtiqueta(db),
      Q_Enderecamento(db), Q_Funcionario(db), Q_Especie(db), Q_Tipificacao(db), Q_Qualidade(db), Q_Principal(db),
      Q_Total(db), Q_RecipienteIndustrial(db), Q_VerificaDestino(db), Q_EtiquetasMaterial(db), Q_Grf(db),
      Q_ParametoCodigoBarras(db), Q_LoteEntrada(db), Q_RegistroAbate(db), leitura(dispositivos_), db_(db), lista_(lista), portas_(portas),
      // without a control of its own the session reports to the list's, as the window does
      parada_(parada ? parada : &lista.parada()), taras_(telaTaras_, db, Q_RecipienteIndustrial),
      dispositivos_(telaDispositivos_, db, portas, leitura, parametroPeriferico) {
  // Q_LoteEntrada and Q_RegistroAbate get no statement here; ExigenciasDestino's constructor sets
  // them when they have none.
  Q_OrdemProducao.SQL = sql::detalhe::ordemProducao();
  qryBalanca.SQL = sql::detalhe::balancasEstacao();
  Q_Parametros.SQL = sql::detalhe::parametrosProducao();
  Q_ParametrosVendas.SQL = sql::detalhe::parametrosVendas();
  Q_ParametroNumeroEtiqueta.SQL = sql::detalhe::parametroNumeroEtiqueta();
  Q_Enderecamento.SQL = sql::detalhe::enderecamento();
  Q_Funcionario.SQL = sql::detalhe::funcionario();
  Q_Especie.SQL = sql::detalhe::especie();
  Q_Tipificacao.SQL = sql::detalhe::tipificacao();
  Q_Qualidade.SQL = sql::detalhe::qualidade();
  Q_Principal.SQL = sql::detalhe::principal();
  Q_Total.SQL = sql::detalhe::total();
  Q_RecipienteIndustrial.SQL = sql::detalhe::recipienteIndustrial();
  Q_VerificaDestino.SQL = sql::detalhe::verificaDestino();
  Q_EtiquetasMaterial.SQL = sql::detalhe::etiquetasMaterial();
  Q_Grf.SQL = sql::detalhe::grf();
  Q_ParametoCodigoBarras.SQL = sql::detalhe::parametroCodigoBarras();
  // Must run before any call to c(), which throws for names not yet in controles_.
  criaControles();
  // The lambda reads lista_.data at each call, so the labels see the list's current data rather
  // than a copy taken now.
  etiquetas_ = std::make_shared<etiquetas::EtiquetasSessao>(db, *this, [this] { return lista_.data; });
  etiquetas_->instala();
  // every code read (reader, typed label, Ctrl+Shift+E) goes to the label reading
  leituraSessao_ = std::make_shared<LeituraEtiquetaSessao>(db, *this, lista_);
  // The reading units are held by shared_ptr members of the session, so the lambdas capturing this
  // call into objects that live as long as the session.
  leituraEtiqueta = [this](const QString& codigo) { leituraSessao_->DataPacketLeitorPacket(codigo); };
  // pallet_ takes a reference to leituraSessao_, so it must be built after it. Only then can the
  // reading's pallet hooks be pointed at pallet_.
  pallet_ = std::make_shared<PalletSessao>(db, *this, lista_, *leituraSessao_);
  leituraSessao_->leituraPallet = [this](const leitura::EtiquetaClassificada& e) { pallet_->leituraPallet(e); };
  leituraSessao_->leituraPalletAgrupado = [this](const leitura::EtiquetaClassificada& e) {
    return pallet_->alimentarPalletAgrupadoPorLote(e);
  };
  pesagemPalletTendal = [this](const QString& etiqueta, double peso) { pallet_->PesaPalletTendal(etiqueta, peso); };
  pesagemPalletAgrupado = [this](const QString& etiqueta, double peso) {
    pallet_->PesaPalletAgrupadoPorLote(etiqueta, peso);
  };
  estornarEtiquetas = [this](TEtiqueta& e) { return estornaEtiqueta(e); };
  // A single 3000 ms shot that clears "Peso Confirmado!". On timeout, Timer1Timer runs before
  // avisa so the window redraws the changed state.
  Timer1.setSingleShot(true);
  Timer1.setInterval(3000);
  connect(&Timer1, &QTimer::timeout, this, [this] {
    Timer1Timer();
    avisa();
  });
  // The destructor clears this callback, so portas_ never calls back into a destroyed session.
  if (portas_) portas_->aoConexaoBalanca = [this](bool conectada) { conexaoBalanca(conectada); };
}

PesagemDesossaDetalhe::~PesagemDesossaDetalhe() {
  if (portas_) portas_->aoConexaoBalanca = nullptr;
}

void PesagemDesossaDetalhe::criaControles() {
  // Every control of the screen with its design caption or text.
  static const struct {
    const char* nome;
    const char* texto;
  } kControles[] = {
      {"SpeedButton10", QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "F1-&Abrir")},
      {"SpeedButton9", QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "F2-P&roduto")},
      {"SpeedButton8", QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "F3-&Espécie")},
      {"SpeedButton7", QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "F4-&Tipif.")},
      {"B_Confirma", QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "F5 - &Confirma")},
      {"SpeedButton6", QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "F6-&Qual.")},
      {"SpeedButton5", QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "F7-Pe&so")},
      {"SpeedButton4", QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "F8-&Gancheira")},
      {"SpeedButton2", QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "F9-&Tara")},
      {"btnEstornarEtiquetas", QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "Alt+F10-Et&iq.")},
      {"SpeedButton11", QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "F10-&Ultima")},
      {"SpeedButton13", QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "F11-&Lote")},
      {"b_parar", QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "Alt+F12-Parar")},
      {"pnlParar", ""},
      {"CheckBox2", QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "F12 - Manual ")},
      {"CheckBox1", QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "&Pesagem Automática")},
      {"ChkPesagemManual", QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "Pesagem Manual")},
      {"B_ConfLeitor", QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "&Leitor")},
      {"b_Impressora", QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "&Impressora")},
      {"btnRetornarMateriaPrima", QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "&Retornar Matéria-Prima")},
      {"B_CarregarGRF", QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "&Carregar GRF")},
      {"B_Sair", QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "&Sair")},
      {"btnOp", QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "O.P.")},
      {"pnlProgresso", ""},
      {"SpeedButton1", ""},
      {"SpeedButton12", ""},
      {"cmbOrdemProducao", ""},
      {"txtOrdemProducao", ""},
      {"lblTerminal", QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "Terminal")},
      {"txtTerminal", ""},
      {"cmbBalanca", ""},
      {"lblBalanca", QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "Balança")},
      {"Edit3", ""},
      {"Label13", ""},
      {"Edit4", ""},
      {"Label16", ""},
      {"pnlDadosEspecie", ""},
      {"DBLookupComboBox1", ""},
      {"DBLookupComboBox2", ""},
      {"DBLookupComboBox3", ""},
      {"Panel_Enderecamento", ""},
      {"DBLookupComboBox4", ""},
      {"Edit1", ""},
      {"Edit2", "0.000"},
      {"Label8", "0"},
      {"Label19", "-0.000"},
      {"Label22", "0.000"},
      {"Panel9", ""},
      {"Panel_Etiqueta", ""},
      {"Edit6", ""},
      {"pnlQtdManual", ""},
      {"nEdtQtdManual", ""},
      {"b_Liga", ""},
      {"lblAguardandoPesagem", QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "Aguardando Pesagem ...")},
      {"Label28", QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "Peso Confirmado!")},
      {"pnlMensagem", ""},
      {"lblMensagem", ""},
      {"pnlTotalOP", QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "O.P.")},
      {"pnlTotalProduto", QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "Produto")},
      {"pnlTotalDIA", QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "Dia")},
      {"DBGrid1", ""},
      {"cxRadioGroup1", ""},
      {"lblFormaEntrada", QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "Forma de Entrada")},
      {"Panel3", ""},
      {"pnlTaraGancheira", ""},
      {"cbGancheira", QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "Gancheira")},
      {"SpinGancheira", ""},
      {"edtTaraGancheira", ""},
      {"lblTaraGancho", QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "Tara Gancheira")},
      {"NumEdit1", ""},
      {"lblTaraCarretilha", QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "Tara Carretilha")},
      {"chkBalancim", QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "Balancim")},
      {"edtTaraBalancim", ""},
      {"pnlRecipienteIndustrial", ""},
      {"cmbRecipienteIndustrial", ""},
      {"edtVaras", ""},
      {"lblTaraCarrinho", "0.000 KG"},
      {"lblTaraVara", "0.000 KG"},
      {"lblTaraTotalRecipiente", "0.000 KG"},
  };
  // the captions in the station's language (the empty and the numbers stay as they are)
  for (const auto& k : kControles) controles_[QString::fromLatin1(k.nome)].texto = tr(k.texto);
  // The F1 button starts out green.
  c(QStringLiteral("SpeedButton10")).cor = Cor::Verde;
  // Design state: what the set-up does not change itself.
  c(QStringLiteral("btnOp")).visivel = false;
  // the bar of a pallet's boxes: shown while a pallet is fed
  c(QStringLiteral("pnlProgresso")).visivel = false;
  // The progress bar's minimum is 1, matching a pallet's first box.
  c(QStringLiteral("pnlProgresso")).minimo = 1;
  c(QStringLiteral("lblAguardandoPesagem")).visivel = false;
  c(QStringLiteral("Label28")).visivel = false;
  c(QStringLiteral("ChkPesagemManual")).visivel = false;
  c(QStringLiteral("pnlQtdManual")).visivel = false;
  // valor and texto are both set so the quantity field's number and text agree from the start.
  c(QStringLiteral("nEdtQtdManual")).valor = 1;
  c(QStringLiteral("nEdtQtdManual")).texto = QStringLiteral("1");
  c(QStringLiteral("Edit6")).habilitado = false;
  c(QStringLiteral("Edit6")).cor = Cor::FaceBotao;
  c(QStringLiteral("edtTaraBalancim")).visivel = false;
  c(QStringLiteral("edtTaraBalancim")).somenteLeitura = true;
  c(QStringLiteral("edtTaraGancheira")).visivel = false;
  c(QStringLiteral("lblTaraGancho")).visivel = false;
  // The hook spinner starts fixed at 1 and disabled; nothing here widens its range.
  c(QStringLiteral("SpinGancheira")).valor = 1;
  c(QStringLiteral("SpinGancheira")).minimo = 1;
  c(QStringLiteral("SpinGancheira")).maximo = 1;
  c(QStringLiteral("SpinGancheira")).habilitado = false;
  c(QStringLiteral("pnlTaraGancheira")).visivel = false;  // the recipient panel is the one shown at creation
  c(QStringLiteral("Edit1")).somenteLeitura = true;
  c(QStringLiteral("Edit2")).somenteLeitura = true;
  c(QStringLiteral("b_Liga")).habilitado = false;
  c(QStringLiteral("pnlParar")).visivel = false;
  c(QStringLiteral("b_parar")).visivel = false;
  c(QStringLiteral("btnRetornarMateriaPrima")).visivel = false;
  c(QStringLiteral("cxRadioGroup1")).valor = 0;
}

// An unknown name throws std::out_of_range instead of inserting an empty control, so a misspelled
// name fails at once.
Controle& PesagemDesossaDetalhe::c(const QString& nome) {
  auto it = controles_.find(nome);
  if (it == controles_.end()) throw std::out_of_range("unknown control " + nome.toStdString());
  return it->second;
}

// Same lookup rule for const callers.
const Controle& PesagemDesossaDetalhe::c(const QString& nome) const {
  auto it = controles_.find(nome);
  if (it == controles_.end()) throw std::out_of_range("unknown control " + nome.toStdString());
  return it->second;
}

// The reading state is synced before listeners hear of a change, so they see current tares and
// modes; mudou may be unset.
void PesagemDesossaDetalhe::avisa() {
  sincronizaEstado();
  if (mudou) mudou();
}

// pedidoFoco grows even when the name is unchanged, so the window can tell a repeated request for
// the same control. A hidden or disabled control is ignored.
void PesagemDesossaDetalhe::focaSePuder(const QString& nome) {
  if (!podeFocar(nome)) return;
  foco = nome;
  ++pedidoFoco;
}

bool PesagemDesossaDetalhe::podeFocar(const QString& nome) const {
  const Controle& x = c(nome);
  return x.visivel && x.habilitado;
}

// Gives an empty QVariant when the order query is closed or past its last row.
QVariant PesagemDesossaDetalhe::ordemSelecionada(const QString& campo) const {
  if (!Q_OrdemProducao.active() || Q_OrdemProducao.eof()) return {};
  return Q_OrdemProducao.fieldValue(campo);
}

// Both the permission and the setting must equal 1. A closed or empty employee query answers
// false.
bool PesagemDesossaDetalhe::pesagemManualPermitida() const {
  return Q_Funcionario.active() && !Q_Funcionario.eof() &&
         numero(Q_Funcionario.fieldValue(QStringLiteral("PERMITE_PESAGEM_DESOSSA_MANUAL"))) == 1 &&
         numero(Q_Funcionario.fieldValue(QStringLiteral("PESAGEM_DESOSSA_MANUAL"))) == 1;
}

// v_erro is set before the message is shown.
void PesagemDesossaDetalhe::erro(const QString& texto, int tamanhoFonte) {
  v_erro = true;
  MostraMensagemPadrao(texto, tamanhoFonte, true);
}

void PesagemDesossaDetalhe::mostraMensagemBarra(const QString& texto) {
  c(QStringLiteral("lblMensagem")).texto = texto;
}

double PesagemDesossaDetalhe::numeroDoDisplay(const QString& nome) const { return numeroTexto(c(nome).texto); }

void PesagemDesossaDetalhe::FormCreate() {
  vUltimoCodigoBarraConfirmado.clear();
  PastaTemp = PastaTemporaria();
  c(QStringLiteral("Label8")).texto = QStringLiteral("0");
  id_tabela_pcp_tendal = 0;
}

// ================================================================ product and lot

void PesagemDesossaDetalhe::digita(const QString& nome, const QString& t) {
  // Only Edit2, nEdtQtdManual and edtVaras keep valor in step with the typed text; other controls
  // store text only.
  Controle& x = c(nome);
  x.texto = t;
  if (nome == QLatin1String("Edit2") || nome == QLatin1String("nEdtQtdManual") || nome == QLatin1String("edtVaras"))
    x.valor = numeroTexto(t);
}

// The two tare boxes go through their setters, which keep the tare state consistent. Any other
// control gets the number and its text, so 2.5 shows as "2.5".
void PesagemDesossaDetalhe::defineValor(const QString& nome, double valor) {
  if (nome == QLatin1String("NumEdit1"))
    defineTaraCarretilha(valor);
  else if (nome == QLatin1String("edtTaraGancheira"))
    defineTaraGancheira(valor);
  else {
    Controle& x = c(nome);
    x.valor = valor;
    x.texto = QString::number(valor);
  }
}

// Entering Edit3 closes the F1 indicator and refreshes the window.
void PesagemDesossaDetalhe::entrou(const QString& nome) {
  if (nome == QLatin1String("Edit3")) {
    fechaIndicadorF1();
    avisa();
  }
}

// avisa runs after every exit, even for a name with no handler.
void PesagemDesossaDetalhe::saiu(const QString& nome) {
  if (nome == QLatin1String("Edit3"))
    Edit3Exit();
  else if (nome == QLatin1String("Edit4"))
    Edit4Exit();
  else if (nome == QLatin1String("NumEdit1"))
    NumEdit1Exit();
  else if (nome == QLatin1String("edtTaraGancheira"))
    edtTaraGancheiraExit();
  else if (nome == QLatin1String("edtVaras"))
    setTaraRecipiente();
  else if (nome == QLatin1String("Edit2"))
    Edit2Exit();
  else if (nome == QLatin1String("nEdtQtdManual"))
    nEdtQtdManualExit();
  else if (nome == QLatin1String("Edit6"))
    leituraSessao_->Edit6Exit();
  avisa();
}

// ================================================================ the reading state

void PesagemDesossaDetalhe::sincronizaEstado() {
  // Copies the tares, modes and flags the device reading consults into its state; avisa calls this
  // before every notification.
  devices::EstadoPesagem& e = leitura.estado();
  e.taraCarretilha = taraCarretilha();
  e.taraGancheira = taraGancheira();
  e.taraRecipiente = taras_.totalRecipiente();
  e.taraBalancim = taraBalancim();
  // The tare shown, the tare the reading subtracts and the tares a weighing
  // records are one and the same: the sum of the tare boxes as they hold
  // now, whatever routine last wrote the display.
  const double tara = taraTotal();
  // Label19 shows the total tare with a leading minus.
  c(QStringLiteral("Label19")).texto = QStringLiteral("-") + fmt3(tara);
  e.valorTaraDisplay = tara;
  e.modo = modo_;
  e.versaoControleEstoque = versaoControleEstoque;
  e.barraMensagemVisivel = c(QStringLiteral("pnlMensagem")).visivel;
  e.vFormaMovimentacao = vFormaMovimentacao;
  // A hidden CheckBox1 does not enable automatic weighing, even if checked.
  e.pesagemAutomatica = c(QStringLiteral("CheckBox1")).visivel && c(QStringLiteral("CheckBox1")).marcado;
  e.pesagemManual = c(QStringLiteral("ChkPesagemManual")).marcado;
  e.f12Manual = c(QStringLiteral("CheckBox2")).marcado;
  e.tipoLeitor = parametroPeriferico.TipoLeitor;
  e.PesoMinimoBalanca = PesoMinimo;
}

// The list is cleared before confirming, so true means this confirmation itself recorded at least
// one row.
bool PesagemDesossaDetalhe::TelaDispositivosSessao::confirmaAutomatica() {
  s_.ultimasGravadas.clear();
  s_.B_ConfirmaClick(OrigemConfirmacao::Automatica);
  return !s_.ultimasGravadas.empty();
}

bool PesagemDesossaDetalhe::TelaDispositivosSessao::permitePesagemAutomatica() {
  return campoFuncionario(s_.Q_Funcionario, "PERMITIR_PESAGEM_DESOSSA_AUT") == 1;
}

// 0 is returned when the item is missing, which callers cannot tell apart from a balance at index
// 0.
int PesagemDesossaDetalhe::TelaDispositivosSessao::indiceBalanca(const QVariant& item) {
  if (!s_.qryBalanca.locate(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"), item)) return 0;
  return static_cast<int>(numero(s_.qryBalanca.fieldValue(QStringLiteral("INDICE"))));
}

// 0 when the grid has no current row.
double PesagemDesossaDetalhe::pesoLinhaAtualGrade() {
  if (!Q_Principal.active() || Q_Principal.eof()) return 0;
  return numero(Q_Principal.fieldValue(QStringLiteral("PESO")));
}

// ================================================================ timer, closing

void PesagemDesossaDetalhe::Timer1Timer() {
  if (!vEtiquetaLoteInformada.isEmpty() && c(QStringLiteral("Label28")).visivel)
    c(QStringLiteral("Edit6")).texto = vEtiquetaLoteInformada;
  c(QStringLiteral("Label28")).visivel = false;
  Timer1.stop();
}

// Weighing stops and pending reads are cancelled before the scale port closes.
void PesagemDesossaDetalhe::FormCloseQuery() {
  estado().Pesando = false;
  dispositivos_.cancelaLeituras();
  if (portas_) portas_->fechaBalanca();
}

void PesagemDesossaDetalhe::FormClose() {
  // The reader port is closed only when the reader type is "S" in any case.
  if (parametroPeriferico.TipoLeitor.toUpper() == QLatin1String("S") && portas_) portas_->fechaLeitor();
}

// The timer and reads stop first, then the framer is detached before the ports are released.
void PesagemDesossaDetalhe::FormDestroy() {
  Timer1.stop();
  dispositivos_.cancelaLeituras();
  if (portas_) {
    portas_->desanexaFramer();
    portas_->liberaTudo();
  }
}

// A new recipient recomputes the recipient tare before the window is told of the change.
void PesagemDesossaDetalhe::escolheLookup(const QString& nome, const QVariant& chave) {
  c(nome).chave = chave;
  if (nome == QLatin1String("cmbRecipienteIndustrial")) setTaraRecipiente();
  avisa();
}

}  // namespace kavro
