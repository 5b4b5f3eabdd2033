#include "desossa/PesagemDesossaDetalhe.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <cmath>
#include <stdexcept>

#include "database/Errors.h"
#include "desossa/PesagemDesossaDetalheSql.h"
#include "forms/Dialogs.h"
#include "forms/Mensagens.h"
#include "labels/MotorLayout.h"

namespace kavro {

namespace {

const QString kAbrir = QStringLiteral("F1-&Abrir");
const QString kEncerrar = QStringLiteral("F1-E&ncerrar");

QString fmt3(double v) {
  QString t = QString::number(v, 'f', 3);
  if (t == QLatin1String("-0.000")) t = QStringLiteral("0.000");
  return t;
}

// "0000.000": the integer part padded to four digits after the sign.
QString fmt4x3(double v) {
  QString t = fmt3(std::abs(v));
  const qsizetype ponto = t.indexOf(u'.');
  while (ponto >= 0 && t.indexOf(u'.') < 4) t.prepend(u'0');
  return (v < 0 && fmt3(v) != QLatin1String("0.000")) ? QStringLiteral("-") + t : t;
}

// The weighing screens write numbers with "." for decimals and never a
// thousands separator on the scale displays.
double numeroTexto(const QString& texto) {
  QString t = texto.trimmed();
  t.remove(u',');
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok ? v : 0;
}

// The value a one-decimal (or three-decimal) box keeps.
double arredondaCasas(double v, int casas) {
  const double f = std::pow(10.0, casas);
  return std::round(v * f) / f;
}

double numero(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

void caixa(const QString& texto, MsgKind tipo) {
  MessageRequest r;
  r.caption = tipo == MsgKind::Error ? QStringLiteral("Erro")
              : tipo == MsgKind::Warning ? QStringLiteral("Atenção")
                                         : QStringLiteral("Informação");
  r.text = texto;
  r.kind = tipo;
  r.buttons = BtnOk;
  r.defaultButton = BtnOk;
  dialogs().message(r);
}

// The panel layout of the weighing screens with the message as its caption
// and only "&Ok <F5>".
void painel(const QString& texto, int tamanho) {
  MessageRequest r;
  r.style = MessageStyle::Painel;
  r.panelCaption = texto;
  r.text = texto;
  r.fontSize = tamanho;
  r.buttons = BtnOk;
  r.defaultButton = BtnOk;
  dialogs().message(r);
}

bool pergunta(const QString& texto) {
  MessageRequest r;
  r.caption = QStringLiteral("Confirmação");
  r.text = texto;
  r.kind = MsgKind::Confirmation;
  r.buttons = BtnYes | BtnNo;
  r.defaultButton = BtnNo;
  return dialogs().message(r) == BtnYes;
}

// The catalogue itself, for the product field and search when nothing
// restricts the products of the session.
QStringList produtoPorCodigo() {
  return {
      "SELECT forma_movimentacao, sequencial_produto, descricao, codigo_produto, tara_carretilha, tara_gancheira,",
      "       apuracao_quantidade_expedida, tara_balancim, tipo_classificacao",
      "  FROM kavro_ven.produto",
      " WHERE codigo_produto = CAST(:CODIGO_PRODUTO AS varchar)",
  };
}

QStringList pesquisaProdutos() {
  return {
      "SELECT codigo_produto AS \"Código\", descricao AS \"Descrição\"",
      "  FROM kavro_ven.produto",
  };
}

}  // namespace

devices::ParametrosBalanca paraLeitura(const TParametrizacaoPeriferico& p) {
  devices::ParametrosBalanca b;
  b.parametrizado = p.Parametrizado;
  b.balanca = p.Balanca;
  b.balancaEstacao = p.Balanca;
  b.tipoRotinaBalanca = p.TipoRotinaBalanca.isEmpty() ? QStringLiteral("G") : p.TipoRotinaBalanca;
  b.tempoEspera = p.TempoEspera;
  b.caracterEstab = p.CaracterEstab;
  b.caracterEstabColuna = p.CaracterEstab;
  b.caracterOsc = p.CaracterOsc;
  b.tamanhoBuffer = p.TamanhoBuffer;
  b.tamanhoString = p.TamanhoString;
  b.numeroDecimais = p.NumeroDecimais;
  b.caracterInicio = p.CaracterInicio;
  b.caracterFim = p.CaracterFim;
  b.posicoesInicioPeso = p.PosicoesInicioPeso;
  b.posicoesInicioEstab = p.PosicoesInicioEstab;
  b.quantidadeVerificacaoPeso = p.QuantidadeVerificacaoPeso;
  b.variacaoVerificacaoPeso = p.VariacaoVerificacaoPeso;
  b.utilizaEstabilizacaoBalanca = p.UtilizaEstabilizacaoBalanca;
  b.comandoLeituraPrix = p.ComandoLeituraPrix;
  b.protocoloBalancaPrix = p.protocoloBalancaPrix;
  b.formaEnvioPeso = p.FormaEnvioPeso;
  b.posicaoInicioIndicadorPesagem = p.PosicaoInicioIndicadorPesagem;
  b.tamanhoIndicadorPesagem = p.TamanhoIndicadorPesagem;
  b.balancaComunicacao = p.balancaComunicacao;
  return b;
}

// ================================================================ set-up

PesagemDesossaDetalhe::PesagemDesossaDetalhe(TDatabase& db, PesagemDesossaLista& lista, PortasSessao* portas,
                                             ControleParada* parada, QObject* parent)
    : QObject(parent),
      Q_OrdemProducao(db), qryBalanca(db), Q_Parametros(db), Q_ParametrosVendas(db), Q_ParametroNumeroEtiqueta(db),
      Q_Enderecamento(db), Q_Funcionario(db), Q_Especie(db), Q_Tipificacao(db), Q_Qualidade(db), Q_Principal(db),
      Q_Total(db), Q_RecipienteIndustrial(db), Q_VerificaDestino(db), Q_EtiquetasMaterial(db), Q_Grf(db),
      Q_ParametoCodigoBarras(db), Q_LoteEntrada(db), Q_RegistroAbate(db), leitura(*this), db_(db), lista_(lista), portas_(portas),
      parada_(parada ? parada : &semParada_) {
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
  criaControles();
  etiquetas_ = std::make_shared<etiquetas::EtiquetasSessao>(db, *this, [this] { return lista_.data; });
  etiquetas_->instala();
  Timer1.setSingleShot(true);
  Timer1.setInterval(3000);
  connect(&Timer1, &QTimer::timeout, this, [this] {
    Timer1Timer();
    avisa();
  });
  esperaLeitura_.setSingleShot(true);
  connect(&esperaLeitura_, &QTimer::timeout, this, [this] {
    if (leituraDuranteDialogo()) return;
    sincronizaEstado();
    programaLeitura(leitura.executaPendente());
    avisa();
  });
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
      {"SpeedButton10", "F1-&Abrir"},
      {"SpeedButton9", "F2-P&roduto"},
      {"SpeedButton8", "F3-&Espécie"},
      {"SpeedButton7", "F4-&Tipif."},
      {"B_Confirma", "F5 - &Confirma"},
      {"SpeedButton6", "F6-&Qual."},
      {"SpeedButton5", "F7-Pe&so"},
      {"SpeedButton4", "F8-&Gancheira"},
      {"SpeedButton2", "F9-&Tara"},
      {"btnEstornarEtiquetas", "Alt+F10-Et&iq."},
      {"SpeedButton11", "F10-&Ultima"},
      {"SpeedButton13", "F11-&Lote"},
      {"b_parar", "Alt+F12-Parar"},
      {"pnlParar", ""},
      {"CheckBox2", "F12 - Manual "},
      {"CheckBox1", "&Pesagem Automática"},
      {"ChkPesagemManual", "Pesagem Manual"},
      {"B_ConfLeitor", "&Leitor"},
      {"b_Impressora", "&Impressora"},
      {"btnRetornarMateriaPrima", "&Retornar Matéria-Prima"},
      {"B_CarregarGRF", "&Carregar GRF"},
      {"B_Sair", "&Sair"},
      {"btnOp", "O.P."},
      {"SpeedButton1", ""},
      {"SpeedButton12", ""},
      {"cmbOrdemProducao", ""},
      {"txtOrdemProducao", ""},
      {"lblTerminal", "Terminal"},
      {"txtTerminal", ""},
      {"cmbBalanca", ""},
      {"lblBalanca", "Balança"},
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
      {"lblAguardandoPesagem", "Aguardando Pesagem ..."},
      {"Label28", "Peso Confirmado!"},
      {"pnlMensagem", ""},
      {"lblMensagem", ""},
      {"pnlTotalOP", "O.P."},
      {"pnlTotalProduto", "Produto"},
      {"pnlTotalDIA", "Dia"},
      {"DBGrid1", ""},
      {"cxRadioGroup1", ""},
      {"lblFormaEntrada", "Forma de Entrada"},
      {"Panel3", ""},
      {"pnlTaraGancheira", ""},
      {"cbGancheira", "Gancheira"},
      {"SpinGancheira", ""},
      {"edtTaraGancheira", ""},
      {"lblTaraGancho", "Tara Gancheira"},
      {"NumEdit1", ""},
      {"lblTaraCarretilha", "Tara Carretilha"},
      {"chkBalancim", "Balancim"},
      {"edtTaraBalancim", ""},
      {"pnlRecipienteIndustrial", ""},
      {"cmbRecipienteIndustrial", ""},
      {"edtVaras", ""},
      {"lblTaraCarrinho", "0.000 KG"},
      {"lblTaraVara", "0.000 KG"},
      {"lblTaraTotalRecipiente", "0.000 KG"},
  };
  for (const auto& k : kControles) controles_[QString::fromLatin1(k.nome)].texto = QString::fromUtf8(k.texto);
  c(QStringLiteral("SpeedButton10")).cor = Cor::Verde;
  // Design state: what the set-up does not change itself.
  c(QStringLiteral("btnOp")).visivel = false;
  c(QStringLiteral("lblAguardandoPesagem")).visivel = false;
  c(QStringLiteral("Label28")).visivel = false;
  c(QStringLiteral("ChkPesagemManual")).visivel = false;
  c(QStringLiteral("pnlQtdManual")).visivel = false;
  c(QStringLiteral("nEdtQtdManual")).valor = 1;
  c(QStringLiteral("nEdtQtdManual")).texto = QStringLiteral("1");
  c(QStringLiteral("Edit6")).habilitado = false;
  c(QStringLiteral("Edit6")).cor = Cor::FaceBotao;
  c(QStringLiteral("edtTaraBalancim")).visivel = false;
  c(QStringLiteral("edtTaraBalancim")).somenteLeitura = true;
  c(QStringLiteral("edtTaraGancheira")).visivel = false;
  c(QStringLiteral("lblTaraGancho")).visivel = false;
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

Controle& PesagemDesossaDetalhe::c(const QString& nome) {
  auto it = controles_.find(nome);
  if (it == controles_.end()) throw std::out_of_range("unknown control " + nome.toStdString());
  return it->second;
}

const Controle& PesagemDesossaDetalhe::c(const QString& nome) const {
  auto it = controles_.find(nome);
  if (it == controles_.end()) throw std::out_of_range("unknown control " + nome.toStdString());
  return it->second;
}

void PesagemDesossaDetalhe::avisa() {
  sincronizaEstado();
  if (mudou) mudou();
}

void PesagemDesossaDetalhe::focaSePuder(const QString& nome) {
  if (!podeFocar(nome)) return;
  foco = nome;
  ++pedidoFoco;
}

bool PesagemDesossaDetalhe::podeFocar(const QString& nome) const {
  const Controle& x = c(nome);
  return x.visivel && x.habilitado;
}

QVariant PesagemDesossaDetalhe::ordemSelecionada(const QString& campo) const {
  if (!Q_OrdemProducao.active() || Q_OrdemProducao.eof()) return {};
  return Q_OrdemProducao.fieldValue(campo);
}

bool PesagemDesossaDetalhe::pesagemManualPermitida() const {
  return Q_Funcionario.active() && !Q_Funcionario.eof() &&
         numero(Q_Funcionario.fieldValue(QStringLiteral("PERMITE_PESAGEM_DESOSSA_MANUAL"))) == 1 &&
         numero(Q_Funcionario.fieldValue(QStringLiteral("PESAGEM_DESOSSA_MANUAL"))) == 1;
}

namespace {
double campoFuncionario(const TQuery& q, const char* coluna) {
  if (!q.active() || q.eof()) return 0;
  return numero(q.fieldValue(QLatin1String(coluna)));
}
}  // namespace

void PesagemDesossaDetalhe::erro(const QString& texto, int tamanhoFonte) {
  v_erro = true;
  MostraMensagemPadrao(texto, tamanhoFonte, true);
}

void PesagemDesossaDetalhe::mostraMensagemBarra(const QString& texto) {
  c(QStringLiteral("lblMensagem")).texto = texto;
}

double PesagemDesossaDetalhe::taraTotal() const {
  return taraCarretilha() + taraGancheira() + vTaraTotalRecipiente + taraBalancim();
}

void PesagemDesossaDetalhe::defineTaraCarretilha(double v) {
  c(QStringLiteral("NumEdit1")).valor = arredondaCasas(v, 1);
  c(QStringLiteral("NumEdit1")).texto = QString::number(arredondaCasas(v, 1), 'f', 1);
}

void PesagemDesossaDetalhe::defineTaraGancheira(double v) {
  c(QStringLiteral("edtTaraGancheira")).valor = arredondaCasas(v, 1);
  c(QStringLiteral("edtTaraGancheira")).texto = QString::number(arredondaCasas(v, 1), 'f', 1);
}

namespace {
void defineTaraBalancim(Controle& x, double v) {
  x.valor = arredondaCasas(v, 3);
  x.texto = fmt3(x.valor);
}
}  // namespace

double PesagemDesossaDetalhe::numeroDoDisplay(const QString& nome) const { return numeroTexto(c(nome).texto); }

void PesagemDesossaDetalhe::sincronizaEstado() {
  devices::EstadoPesagem& e = leitura.estado();
  e.taraCarretilha = taraCarretilha();
  e.taraGancheira = taraGancheira();
  e.taraRecipiente = vTaraTotalRecipiente;
  e.taraBalancim = taraBalancim();
  // The tare shown, the tare the reading subtracts and the tares a weighing
  // records are one and the same: the sum of the tare boxes as they hold
  // now, whatever routine last wrote the display.
  const double tara = taraTotal();
  c(QStringLiteral("Label19")).texto = QStringLiteral("-") + fmt3(tara);
  e.valorTaraDisplay = tara;
  e.modo = modo_;
  e.versaoControleEstoque = versaoControleEstoque;
  e.barraMensagemVisivel = c(QStringLiteral("pnlMensagem")).visivel;
  e.vFormaMovimentacao = vFormaMovimentacao;
  e.pesagemAutomatica = c(QStringLiteral("CheckBox1")).visivel && c(QStringLiteral("CheckBox1")).marcado;
  e.pesagemManual = c(QStringLiteral("ChkPesagemManual")).marcado;
  e.f12Manual = c(QStringLiteral("CheckBox2")).marcado;
  e.tipoLeitor = parametroPeriferico.TipoLeitor;
  e.PesoMinimoBalanca = PesoMinimo;
}

void PesagemDesossaDetalhe::FormCreate() {
  vUltimoCodigoBarraConfirmado.clear();
  PastaTemp = PastaTemporaria();
  c(QStringLiteral("Label8")).texto = QStringLiteral("0");
  id_tabela_pcp_tendal = 0;
}

void PesagemDesossaDetalhe::leIniImpressora() {
  const QString arquivo = QDir(db_.settings().workDir).filePath(QStringLiteral("PORTIMPRESSORA.INI"));
  QSettings ini(arquivo, QSettings::IniFormat);
  portaImpressora = ini.value(QStringLiteral("F_PesagemDesossaDetalhe/PORTIMPRESSORA"), portaImpressora).toString();
}

void PesagemDesossaDetalhe::FormShow() {
  mostrado_ = true;
  // 1
  vTaraCarretilha = 0;
  utiliza_rfid = false;
  c(QStringLiteral("btnOp")).visivel = false;
  ValidandoPallet = false;
  vLendoPallet = false;
  // 2
  Q_OrdemProducao.close();
  Q_OrdemProducao.setParam(QStringLiteral("ID_LINHA_PRODUCAO"), numero(linha(QStringLiteral("ID_LINHA_PRODUCAO"))));
  Q_OrdemProducao.setParam(QStringLiteral("DATA_DESOSSA"), lista_.data);
  Q_OrdemProducao.setParam(QStringLiteral("TERMINAL"), lista_.NomeTerminal);
  const double controlaTerminal =
      lista_.Q_Parametros.active() && !lista_.Q_Parametros.eof()
          ? numero(lista_.Q_Parametros.fieldValue(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL")))
          : 0;
  Q_OrdemProducao.setParam(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL"), controlaTerminal);
  const bool etapas = numero(linha(QStringLiteral("POSSUI_ETAPAS_PRODUCAO"))) == 1;
  const double processo = etapas && lista_.Q_Processo.active() && !lista_.Q_Processo.eof()
                              ? numero(lista_.Q_Processo.fieldValue(QStringLiteral("ID_PROCESSO")))
                              : 0;
  Q_OrdemProducao.setParam(QStringLiteral("ID_PROCESSO"), processo);
  Q_OrdemProducao.open();
  // The mode routine below reads the selected order: it is the entry's from
  // the start, not whichever order happens to come first.
  Q_OrdemProducao.locate(QStringLiteral("ID_ORDEM_PRODUCAO"), entrada(QStringLiteral("ID_ORDEM_PRODUCAO")));
  // 3
  c(QStringLiteral("lblTerminal")).visivel = controlaTerminal != 0;
  c(QStringLiteral("txtTerminal")).visivel = controlaTerminal != 0;
  c(QStringLiteral("txtTerminal")).texto = lista_.AliasTerminal;
  // 4
  c(QStringLiteral("Label28")).visivel = false;
  Timer1.stop();
  c(QStringLiteral("Panel_Etiqueta")).visivel = false;
  codigoProdutoOld = 0;
  // 5
  versaoControleEstoque = static_cast<int>(numero(ValorConfiguracao(QStringLiteral("VERSAO_CONTROLE_ESTOQUE"), db_)));
  if (versaoControleEstoque != 2) versaoControleEstoque = versaoControleEstoque == 0 ? 1 : versaoControleEstoque;
  vTaraBalancim = 0;
  v_apuracao_quantidade_expedida = 0;
  v_tipo_classificacao = QStringLiteral("CSO");
  utiliza_rendimento = static_cast<int>(numero(ValorConfiguracao(QStringLiteral("utiliza_rendimento"), db_)));
  // 6
  const double emp = empresa();
  try {
    exigeMateriaPrimaOP = static_cast<int>(numero(BuscaValor(QStringLiteral("KAVRO_PCP.PARAMETROS"),
                                                             QStringLiteral("EXIGE_PRODUTO_MATERIA_PRIMA_OP"),
                                                             QStringLiteral("CODIGO_EMPRESA"), emp, {}, {}, db_)));
  } catch (const std::exception&) {
    exigeMateriaPrimaOP = 0;
  }
  try {
    const QVariant v = BuscaValor(QStringLiteral("KAVRO_PCP.PARAMETROS"), QStringLiteral("UTILIZA_CONTROLE_PRODUCAO"),
                                  QStringLiteral("CODIGO_EMPRESA"), emp, {}, {}, db_);
    utiliza_controle_producao = (v.isNull() || v.toString().trimmed().isEmpty()) ? QVariant(0) : v;
  } catch (const std::exception&) {
    utiliza_controle_producao = 0;
  }
  // 7
  qryBalanca.close();
  qryBalanca.setParam(QStringLiteral("NOME_ESTACAO"), NomeEstacao());
  qryBalanca.setParam(QStringLiteral("CODIGO_EMPRESA"), emp);
  qryBalanca.open();
  quantidadeBalancas_ = qryBalanca.recordCount();
  c(QStringLiteral("cmbBalanca")).chave =
      qryBalanca.eof() ? QVariant() : qryBalanca.fieldValue(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"));
  // The port list does not exist yet: only the selector's look here; the
  // mode routine connects the scale.
  ExibeSeletorBalanca();
  // 8
  parametroPeriferico = BuscaParametrizacaoPeriferico(db_, emp, NomeEstacao(), numero(c(QStringLiteral("cmbBalanca")).chave));
  if (portas_) portas_->defineDelimitadoresFramer(parametroPeriferico.CaracterInicio, parametroPeriferico.CaracterFim);
  leitura.selecionaBalanca(paraLeitura(parametroPeriferico));
  // 9
  if (parametroPeriferico.TerminalSemPortaSerial == 0) AbrirLeitorSerial();
  if (portas_ && !listaBalancasCriada_) {
    listaBalancasCriada_ = true;
    portas_->criaListaDeBalancas(emp, NomeEstacao());
  }
  // 10
  Q_Parametros.close();
  Q_Parametros.setParam(QStringLiteral("codigo_empresa"), emp);
  Q_Parametros.open();
  Q_ParametrosVendas.close();
  Q_ParametrosVendas.setParam(QStringLiteral("codigo_empresa"), emp);
  Q_ParametrosVendas.open();
  Q_ParametroNumeroEtiqueta.close();
  Q_ParametroNumeroEtiqueta.setParam(QStringLiteral("codigo_empresa"), emp);
  Q_ParametroNumeroEtiqueta.open();
  {
    const QVariant v = ValorConfiguracao(QStringLiteral("imprimir_etq_quarteio"), db_);
    ProcessoEtiqueta = v.isNull() || numero(v) != 0;
  }
  // 11
  Q_Enderecamento.close();
  Q_Enderecamento.setParam(QStringLiteral("CODIGO_ALMOXARIFADO"), linha(QStringLiteral("CODIGO_ALMOXARIFADO_PRODUCAO")));
  Q_Enderecamento.open();
  Usuario_conectado = UsuarioBanco(db_);
  Q_Funcionario.close();
  Q_Funcionario.setParam(QStringLiteral("USUARIO"), Usuario_conectado.trimmed());
  Q_Funcionario.open();
  // 12
  const QString padrao = texto(linha(QStringLiteral("FORMA_ENTRADA_PADRAO"))).trimmed().toUpper();
  const bool temAbate = !entrada(QStringLiteral("DATA_ABATE")).isNull() &&
                        !entrada(QStringLiteral("DATA_ABATE")).toString().trimmed().isEmpty();
  int inicial = modo_;
  if (padrao.isEmpty() || padrao == QLatin1String("B"))
    inicial = temAbate ? 2 : 0;
  else if (padrao == QLatin1String("M"))
    inicial = temAbate ? 2 : 1;
  else if (padrao == QLatin1String("L"))
    inicial = 2;
  else if (padrao == QLatin1String("A"))
    inicial = 3;
  if (temAbate && (inicial == 0 || inicial == 1)) inicial = 2;
  if (inicial != modo_) {
    defineModo(inicial);
  } else {
    // A session that starts in the design mode gets its tare panel chosen
    // now, as every other mode does through the mode routine, so the tare
    // defaults below treat it alike.
    habilitaPaineisTara(c(QStringLiteral("Edit3")).texto.trimmed());
  }
  // 13: the printer form keeps its first entry (printing comes with labels)
  // 14
  modoHabilitado[1] = pesagemManualPermitida();
  if (!modoHabilitado[1] && modo_ == 1) defineModo(0);
  // 15
  {
    const bool aut = campoFuncionario(Q_Funcionario, "PERMITIR_PESAGEM_DESOSSA_AUT") == 1 &&
                     parametroPeriferico.protocoloBalancaPrix != 1;
    c(QStringLiteral("CheckBox1")).visivel = aut;
    c(QStringLiteral("CheckBox1")).marcado = aut;
  }
  // 16
  {
    Controle& spin = c(QStringLiteral("SpinGancheira"));
    spin.maximo = Q_Parametros.eof() ? 1 : std::max(1.0, numero(Q_Parametros.fieldValue(QStringLiteral("pecas_maxima_gancheira"))));
    id_endereco_almoxarifado = numero(linha(QStringLiteral("ID_ENDERECO_ALMOXARIFADO")));
    c(QStringLiteral("DBLookupComboBox4")).chave = linha(QStringLiteral("ID_ENDERECO_ALMOXARIFADO"));
    AtualizouOrdem = false;
    c(QStringLiteral("SpeedButton10")).habilitado = false;
  }
  // 17
  if (!c(QStringLiteral("pnlRecipienteIndustrial")).visivel) defineTaraCarretilha(3.3);
  defineTaraGancheira(0);
  tara_carretilha_produto = taraCarretilha();
  tara_gancheira_produto = taraGancheira();
  CarregaTaraFixa();
  c(QStringLiteral("Label8")).texto = QStringLiteral("0.0");
  atualizaDisplaysTaraVazia();
  // 18
  c(QStringLiteral("B_Confirma")).habilitado = false;
  arquivo_balanca = texto(ValorConfiguracao(QStringLiteral("arquivo_balanca_desossa"), db_));
  // 19
  AtualizaNumeroCarcaca();
  c(QStringLiteral("Edit1")).texto = QString::number(numero_carcaca, 'f', 0);
  // 20
  SpeedButton4Click(false);
  Q_Especie.close();
  Q_Especie.setParam(QStringLiteral("CODIGO_EMPRESA"), emp);
  Q_Especie.setParam(QStringLiteral("USUARIO"), Usuario_conectado);
  Q_Especie.setParam(QStringLiteral("FAMILIA"), entrada(QStringLiteral("ID_FAMILIA")));
  Q_Especie.setParam(QStringLiteral("ORIGEM"), entrada(QStringLiteral("ORIGEM")));
  Q_Especie.open();
  c(QStringLiteral("DBLookupComboBox1")).chave = Q_Especie.eof() ? QVariant() : Q_Especie.fieldValue(QStringLiteral("ID_ESPECIE_GADO"));
  Q_Tipificacao.close();
  Q_Tipificacao.open();
  c(QStringLiteral("DBLookupComboBox2")).chave =
      Q_Tipificacao.eof() ? QVariant() : Q_Tipificacao.fieldValue(QStringLiteral("ID_TIPIFICACAO_GADO"));
  Q_Qualidade.close();
  Q_Qualidade.open();
  c(QStringLiteral("DBLookupComboBox3")).chave =
      Q_Qualidade.eof() ? QVariant() : Q_Qualidade.fieldValue(QStringLiteral("ID_QUALIDADE_CARCACA"));
  // 21: the sound players are the dialog service's (a missing file beeps)
  // 22
  Q_Principal.close();
  Q_Principal.setParam(QStringLiteral("ID_ORDEM_PRODUCAO"), numero(entrada(QStringLiteral("ID_ORDEM_PRODUCAO"))));
  Q_Principal.setParam(QStringLiteral("ID_LOCAL_PRODUCAO"), lista_.LocalProducao);
  Q_Principal.open();
  c(QStringLiteral("SpeedButton11")).habilitado = Q_Principal.recordCount() > 0;
  // 23
  for (const char* n : {"DBLookupComboBox1", "DBLookupComboBox2", "DBLookupComboBox3"}) {
    c(QLatin1String(n)).habilitado = true;
    c(QLatin1String(n)).somenteLeitura = false;
  }
  // 24
  {
    const bool rendimento = utiliza_rendimento == 1;
    c(QStringLiteral("Edit4")).habilitado = rendimento;
    c(QStringLiteral("SpeedButton12")).habilitado = rendimento;
    c(QStringLiteral("SpeedButton13")).habilitado = rendimento;
    focaSePuder(rendimento ? QStringLiteral("Edit4") : QStringLiteral("Edit3"));
  }
  // 25
  if (numero(entrada(QStringLiteral("NUMERO_LOTE"))) != 0) {
    c(QStringLiteral("Edit4")).texto = texto(entrada(QStringLiteral("NUMERO_LOTE")));
    c(QStringLiteral("Label16")).texto = texto(entrada(QStringLiteral("DESCRICAO_LOTE")));
    id_parametro_lote = numero(entrada(QStringLiteral("ID_PARAMETRO_LOTE")));
  }
  // 26
  leIniImpressora();
  // 27
  habilitadoUE = verifica_habilitado_ue();
  AtualizaGrids();
  SpeedButton4Click(false);
  rotinaModo();
  // 28
  if (versaoControleEstoque == 2) {
    c(QStringLiteral("cxRadioGroup1")).visivel = false;
    c(QStringLiteral("lblFormaEntrada")).visivel = false;
    c(QStringLiteral("Edit4")).somenteLeitura = true;
    c(QStringLiteral("Edit4")).cor = Cor::FaceBotao;
    c(QStringLiteral("SpeedButton12")).habilitado = false;
    if (texto(entrada(QStringLiteral("OPERACAO"))) != QLatin1String("R") &&
        texto(entrada(QStringLiteral("FORMA_MOVIMENTACAO"))) != QLatin1String("S") &&
        numero(lista_.Q_Parametros.active() && !lista_.Q_Parametros.eof()
                   ? lista_.Q_Parametros.fieldValue(QStringLiteral("RECLAS_PRODUTOS_ENTR_DESOSSA"))
                   : QVariant()) != 1) {
      c(QStringLiteral("Edit3")).somenteLeitura = true;
      c(QStringLiteral("Edit3")).cor = Cor::FaceBotao;
      c(QStringLiteral("SpeedButton1")).habilitado = false;
    } else {
      c(QStringLiteral("Edit3")).somenteLeitura = false;
      c(QStringLiteral("Edit3")).cor = Cor::Janela;
      c(QStringLiteral("SpeedButton1")).habilitado = true;
      if (c(QStringLiteral("CheckBox1")).visivel) {
        c(QStringLiteral("CheckBox1")).habilitado = true;
        c(QStringLiteral("CheckBox1")).marcado = false;
      }
    }
  }
  // 29
  const bool reclassifica = lista_.Q_Parametros.active() && !lista_.Q_Parametros.eof() &&
                            numero(lista_.Q_Parametros.fieldValue(QStringLiteral("RECLAS_PRODUTOS_ENTR_DESOSSA"))) == 1;
  if (versaoControleEstoque != 2 && reclassifica) {
    c(QStringLiteral("Edit3")).somenteLeitura = false;
    c(QStringLiteral("Edit3")).cor = Cor::Janela;
    c(QStringLiteral("SpeedButton1")).habilitado = true;
    if (c(QStringLiteral("CheckBox1")).visivel) {
      c(QStringLiteral("CheckBox1")).habilitado = true;
      c(QStringLiteral("CheckBox1")).marcado = false;
    }
  }
  // 30
  c(QStringLiteral("pnlMensagem")).visivel = false;
  tituloColunaEtiqueta = texto(entrada(QStringLiteral("OPERACAO"))) == QLatin1String("R")
                             ? QStringLiteral("Etiqueta Reprocesso")
                             : QStringLiteral("Etiqueta Rastreabilidade");
  // 31
  if (Q_OrdemProducao.locate(QStringLiteral("ID_ORDEM_PRODUCAO"), entrada(QStringLiteral("ID_ORDEM_PRODUCAO")))) {
    c(QStringLiteral("txtOrdemProducao")).texto = texto(Q_OrdemProducao.fieldValue(QStringLiteral("ID_TABELA_PCP")));
    c(QStringLiteral("cmbOrdemProducao")).chave = Q_OrdemProducao.fieldValue(QStringLiteral("ID_ORDEM_PRODUCAO"));
  }
  // 32
  nomeTerminal = NomeEstacao();
  AtualizaGrids();
  // 33
  {
    const bool retorno = numero(linha(QStringLiteral("UTILIZA_RETORNO_MATERIA_PRIMA"))) == 1;
    c(QStringLiteral("btnRetornarMateriaPrima")).visivel = retorno;
    c(QStringLiteral("btnRetornarMateriaPrima")).habilitado = retorno;
    const bool paradas = lista_.Q_Parametros.active() && !lista_.Q_Parametros.eof() &&
                         numero(lista_.Q_Parametros.fieldValue(QStringLiteral("UTILIZA_CONTROLE_PARADAS"))) == 1;
    c(QStringLiteral("pnlParar")).visivel = paradas;
    c(QStringLiteral("b_parar")).visivel = paradas;
    c(QStringLiteral("pnlDadosEspecie")).visivel = texto(entrada(QStringLiteral("ORIGEM"))) != QLatin1String("I");
  }
  // 34
  habilitaPaineisTara(c(QStringLiteral("Edit3")).texto.trimmed());
  SugereRecipiente();
  setTaraRecipiente();
  // 35
  Q_VerificaDestino.close();
  Q_VerificaDestino.setParam(QStringLiteral("id_ordem_producao"), numero(entrada(QStringLiteral("ID_ORDEM_PRODUCAO"))));
  Q_VerificaDestino.open();
  FpLayout = Q_VerificaDestino.eof() ? 0 : numero(Q_VerificaDestino.fieldValue(QStringLiteral("LAYOUT")));
  // 36
  LimpaClausulaIn(33, db_);
  InsereClausulaIn(33, FpLayout, db_);
  Q_EtiquetasMaterial.close();
  Q_EtiquetasMaterial.setParam(QStringLiteral("id_ordem_producao"), numero(entrada(QStringLiteral("ID_ORDEM_PRODUCAO"))));
  Q_EtiquetasMaterial.open();
  for (int i = 0; i < Q_EtiquetasMaterial.recordCount(); ++i) {
    Q_EtiquetasMaterial.setRecNo(i);
    InsereClausulaIn(33, numero(Q_EtiquetasMaterial.fieldValue(QStringLiteral("ID_LAYOUT_EXP"))), db_);
  }
  InsereClausulaIn(33, numero(linha(QStringLiteral("ID_LAYOUT_ETQ_ENTRADA_DESOSSA"))), db_);
  Q_Grf.close();
  Q_Grf.open();
  // 37
  cbGancheiraClick(c(QStringLiteral("cbGancheira")).marcado);
  avisa();
}

// ================================================================ modes

void PesagemDesossaDetalhe::escolheModo(int modo) {
  if (modo < 0 || modo > 3 || !modoHabilitado[modo]) {
    avisa();
    return;
  }
  defineModo(modo);
  avisa();
}

void PesagemDesossaDetalhe::defineModo(int modo) {
  if (modo == modo_) return;
  modo_ = modo;
  c(QStringLiteral("cxRadioGroup1")).valor = modo;
  rotinaModo();
}

void PesagemDesossaDetalhe::ExibeSeletorBalanca() {
  Controle& sel = c(QStringLiteral("cmbBalanca"));
  const bool visivel = modo_ == 0 || modo_ == 3;
  sel.visivel = visivel;
  c(QStringLiteral("lblBalanca")).visivel = visivel;
  sel.habilitado = quantidadeBalancas_ != 1;
  sel.cor = quantidadeBalancas_ == 1 ? Cor::FaceBotao : Cor::Janela;
}

void PesagemDesossaDetalhe::rotinaModo() {
  const int m = modo_;
  const QString estacao = NomeEstacao();
  // 1
  ExibeSeletorBalanca();
  if (c(QStringLiteral("cmbBalanca")).visivel) cmbBalancaClick();
  // 2
  if (campoFuncionario(Q_Funcionario, "PERMITE_PESAGEM_DESOSSA_MANUAL") == 1) {
    const double leitor = campoFuncionario(Q_Funcionario, "PESAGEM_DESOSSA_LEITOR");
    Controle& manual = c(QStringLiteral("ChkPesagemManual"));
    if (m == 1 || m == 3) {
      if (leitor == 1 && m == 3 && versaoControleEstoque == 1) manual.visivel = true;
      if (leitor == 0 && m == 3) {
        manual.visivel = false;
        manual.marcado = false;
      }
    } else {
      manual.visivel = false;
      manual.marcado = false;
    }
  }
  // 3
  const TParametrizacaoPeriferico& p = parametroPeriferico;
  auto portaFalta = [&](const QString& oque) {
    MessageRequest r;
    r.caption = QStringLiteral("Erro");
    r.kind = MsgKind::Error;
    r.text = QStringLiteral("Terminal: ") + estacao + QStringLiteral(". É necessário configurar ") + oque +
             QStringLiteral(" em Parâmetros de Produção!!");
    dialogs().message(r);
  };
  if (m == 0 || m == 3) {
    if (p.balancaComunicacao.toUpper() == QLatin1String("S") && p.PortaComunicacao.isEmpty() &&
        p.TerminalSemPortaSerial == 0) {
      portaFalta(QStringLiteral("a porta da Balança"));
      return;
    }
    if (p.balancaComunicacao.toUpper() == QLatin1String("I") && p.balancaIP.trimmed().isEmpty()) {
      portaFalta(QStringLiteral("o IP da Balança"));
      return;
    }
  }
  if ((m == 2 || m == 3) && p.PortaComunicacaoLeitor.isEmpty() && p.TipoLeitor.toUpper() != QLatin1String("L")) {
    portaFalta(QStringLiteral("a porta do Leitor"));
    return;
  }
  // 4
  c(QStringLiteral("Panel_Etiqueta")).visivel = false;
  if (c(QStringLiteral("CheckBox2")).marcado) CheckBox2Click(false);
  verifica_forma_entrada = m != 1;
  c(QStringLiteral("pnlQtdManual")).visivel = m == 1 && pesagemManualPermitida();
  {
    const bool tara = m == 0 || m == 3;
    c(QStringLiteral("Panel3")).visivel = tara;
    c(QStringLiteral("cbGancheira")).habilitado = tara;
    if (!tara && c(QStringLiteral("cbGancheira")).marcado) cbGancheiraClick(false);
  }
  // 5
  if (m == 0 || m == 1 || m == 3) {
    ExibeEnderecamento();
    if (m != 3) {
      DescartaNulosLeitor();
      if (portas_ && portas_->leitorConectado()) portas_->fechaLeitor();
    }
    if (m == 0 || m == 3) {
      if (!arquivo_balanca.isEmpty()) {
        c(QStringLiteral("b_Liga")).visivel = true;
      } else {
        c(QStringLiteral("b_Liga")).visivel = false;
        qryBalanca.first();
        const QVariant item = qryBalanca.eof() ? QVariant() : qryBalanca.fieldValue(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"));
        if (!qryBalanca.eof()) c(QStringLiteral("cmbBalanca")).chave = item;
        if (portas_) portas_->desanexaFramer();
        parametroPeriferico = BuscaParametrizacaoPeriferico(db_, empresa(), estacao, numero(item));
        if (parametroPeriferico.TerminalSemPortaSerial == 0) {
          leitura.selecionaBalanca(paraLeitura(parametroPeriferico));
          ConectaBalanca();
        }
      }
      estado().Pesando = false;
    }
    if (m == 3)
      c(QStringLiteral("Panel_Etiqueta")).visivel = true;
    else
      c(QStringLiteral("btnOp")).visivel = false;
    if (texto(ordemSelecionada(QStringLiteral("FORMA_MOVIMENTACAO"))) == QLatin1String("L")) {
      c(QStringLiteral("Edit3")).texto = texto(ordemSelecionada(QStringLiteral("CODIGO_PRODUTO")));
      Edit3Exit();
      c(QStringLiteral("btnOp")).visivel = true;
    }
    c(QStringLiteral("SpeedButton10")).habilitado = m == 0;
    if (m == 1) {
      c(QStringLiteral("Panel9")).visivel = false;
      c(QStringLiteral("SpeedButton10")).habilitado = true;
      c(QStringLiteral("SpeedButton10")).texto = kAbrir;
      SpeedButton10Click();
      if (c(QStringLiteral("cbGancheira")).marcado) cbGancheiraClick(false);
    } else {
      c(QStringLiteral("Panel9")).visivel = true;
      c(QStringLiteral("SpeedButton10")).texto = kEncerrar;
      SpeedButton10Click();
      c(QStringLiteral("Edit2")).somenteLeitura = true;
      c(QStringLiteral("B_Confirma")).habilitado =
          c(QStringLiteral("ChkPesagemManual")).marcado || parametroPeriferico.protocoloBalancaPrix == 1;
    }
    const bool taras = (m == 0 || m == 3) && !tara_fixa;
    c(QStringLiteral("lblTaraCarretilha")).habilitado = taras;
    c(QStringLiteral("NumEdit1")).habilitado = taras;
    c(QStringLiteral("edtTaraGancheira")).habilitado = taras;
  }
  // 6: "Leitor" weighs nothing on the scale; leaving it gives automatic
  // weighing back (it stayed disabled once "Leitor" was visited)
  c(QStringLiteral("CheckBox1")).habilitado = m != 2;
  if (m == 2) {
    ExibeEnderecamento();
    c(QStringLiteral("Panel_Etiqueta")).visivel = true;
    c(QStringLiteral("SpeedButton10")).habilitado = false;
    estado().Pesando = false;
    c(QStringLiteral("Edit2")).somenteLeitura = true;
    c(QStringLiteral("Panel9")).visivel = false;
    ligaIndicador(false);
    c(QStringLiteral("b_Liga")).habilitado = false;
    AbrirLeitorSerial();
    LimpaBufferLeitor();
  }
  // 7
  if ((m == 2 || m == 3) && parametroPeriferico.TipoLeitor.toUpper() == QLatin1String("L")) {
    CheckBox2Click(true);
    c(QStringLiteral("CheckBox2")).visivel = false;
    c(QStringLiteral("Panel_Etiqueta")).visivel = true;
  }
  // 8
  if (m == 1 || c(QStringLiteral("ChkPesagemManual")).marcado || parametroPeriferico.protocoloBalancaPrix == 1)
    c(QStringLiteral("B_Confirma")).habilitado = true;
  estado().Nova_Pesagem = true;
  // 9
  habilitaPaineisTara(c(QStringLiteral("Edit3")).texto.trimmed());
  SugereRecipiente();
  setTaraRecipiente();
}

void PesagemDesossaDetalhe::ExibeEnderecamento() {
  c(QStringLiteral("Panel_Enderecamento")).visivel = modo_ == 0 || modo_ == 1;
}

void PesagemDesossaDetalhe::AbrirLeitorSerial() {
  if (parametroPeriferico.TipoLeitor.toUpper() == QLatin1String("S") && portas_) portas_->abreLeitor(parametroPeriferico);
}

void PesagemDesossaDetalhe::DescartaNulosLeitor() {
  if (parametroPeriferico.TipoLeitor.toUpper() != QLatin1String("S") || !portas_) return;
  try {
    if (portas_->leitorConectado()) portas_->descartaNulosLeitor(true);
  } catch (...) {
  }
}

void PesagemDesossaDetalhe::LimpaBufferLeitor() {
  if (parametroPeriferico.TipoLeitor.toUpper() != QLatin1String("S") || !portas_) return;
  try {
    if (portas_->leitorConectado()) {
      portas_->limpaBufferLeitor();
      portas_->descartaNulosLeitor(false);
    }
  } catch (...) {
  }
}

// ================================================================ scale selector

void PesagemDesossaDetalhe::escolheBalanca(const QVariant& idItem) {
  c(QStringLiteral("cmbBalanca")).chave = idItem;
  cmbBalancaClick();
  avisa();
}

void PesagemDesossaDetalhe::cmbBalancaClick() {
  if (portas_) portas_->desanexaFramer();
  leitura.descartaPendentes();
  parametroPeriferico =
      BuscaParametrizacaoPeriferico(db_, empresa(), NomeEstacao(), numero(c(QStringLiteral("cmbBalanca")).chave));
  if (parametroPeriferico.TerminalSemPortaSerial != 0) return;
  leitura.selecionaBalanca(paraLeitura(parametroPeriferico));
  ConectaBalanca();
  Controle& aut = c(QStringLiteral("CheckBox1"));
  if (parametroPeriferico.protocoloBalancaPrix == 1) {
    c(QStringLiteral("lblAguardandoPesagem")).visivel = true;
    aut.marcado = false;
    aut.visivel = false;
  } else if (campoFuncionario(Q_Funcionario, "PERMITIR_PESAGEM_DESOSSA_AUT") == 1) {
    aut.visivel = true;
    aut.marcado = true;
    c(QStringLiteral("lblAguardandoPesagem")).visivel = false;
  }
}

void PesagemDesossaDetalhe::ConectaBalanca() {
  if (portas_) {
    int indice = 0;
    QVariant item = c(QStringLiteral("cmbBalanca")).chave;
    if (!item.isNull() && qryBalanca.locate(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"), item))
      indice = static_cast<int>(numero(qryBalanca.fieldValue(QStringLiteral("INDICE"))));
    portas_->conectaBalanca(parametroPeriferico, indice, item);
  }
  ExibeSeletorBalanca();
}

// ================================================================ weighing indicator (F1)

void PesagemDesossaDetalhe::ligaIndicador(bool ligado) {
  Controle& liga = c(QStringLiteral("b_Liga"));
  if (liga.marcado == ligado) return;
  liga.marcado = ligado;
  const bool so = c(QStringLiteral("ChkPesagemManual")).marcado || parametroPeriferico.protocoloBalancaPrix == 1;
  if (ligado) {
    focaSePuder(QStringLiteral("Edit2"));
    c(QStringLiteral("B_Confirma")).habilitado = so;
    if (!arquivo_balanca.isEmpty() && QFile::exists(arquivo_balanca)) QFile::remove(arquivo_balanca);
  } else {
    const double total = taraTotal();
    Controle& peso = c(QStringLiteral("Edit2"));
    peso.texto = QStringLiteral("-") + fmt3(total);
    peso.valor = -total;
    c(QStringLiteral("Label22")).texto = fmt3(-total);
    c(QStringLiteral("Label22")).cor = Cor::Vermelho;
    c(QStringLiteral("Label8")).texto = QStringLiteral("0.000");
    c(QStringLiteral("B_Confirma")).habilitado = so;
    estado().Nova_Pesagem = false;
  }
}

void PesagemDesossaDetalhe::F1PeloOperador() {
  SpeedButton10Click();
  // A weighing the operator closed stays closed: the request-reply scale's
  // pending reopen (after a refusal) and its awaited answer are dropped.
  if (c(QStringLiteral("SpeedButton10")).texto == kAbrir) {
    esperaRequisicao_.stop();
    aguardandoResposta_ = false;
  }
}

void PesagemDesossaDetalhe::SpeedButton10Click() {
  // 1
  if (modo_ != 1 && numero(utiliza_controle_producao) != 1 &&
      texto(entrada(QStringLiteral("SITUACAO"))) == QLatin1String("A")) {
    caixa(QStringLiteral("Não é possível abrir Pesagem! Lote de Matéria-Prima já encerrado! "), MsgKind::Warning);
    for (auto& [nome, x] : controles_) x.habilitado = false;
    for (bool& h : modoHabilitado) h = false;
    c(QStringLiteral("B_Sair")).habilitado = true;
    return;
  }
  Controle& f1 = c(QStringLiteral("SpeedButton10"));
  if (f1.texto == kAbrir && (modo_ == 0 || modo_ == 3)) {
    // 2
    ligaIndicador(true);
    f1.texto = kEncerrar;
    f1.cor = Cor::Vermelho;
    estado().Pesando = true;
    return;
  }
  // 3
  ligaIndicador(false);
  f1.texto = kAbrir;
  f1.cor = Cor::Verde;
  estado().Pesando = false;
  if (modo_ == 0 || modo_ == 3 || (modo_ == 1 && pesagemManualPermitida())) {
    c(QStringLiteral("cbGancheira")).habilitado = true;
    c(QStringLiteral("SpinGancheira")).habilitado = c(QStringLiteral("cbGancheira")).marcado;
  }
  if (modo_ == 1 || c(QStringLiteral("ChkPesagemManual")).marcado) {
    c(QStringLiteral("Edit2")).somenteLeitura = false;
    c(QStringLiteral("B_Confirma")).habilitado = true;
    f1.habilitado = false;
    focaSePuder(QStringLiteral("Edit2"));
    if (c(QStringLiteral("cbGancheira")).marcado) cbGancheiraClick(false);
  }
}

void PesagemDesossaDetalhe::fechaIndicadorF1() {
  ligaIndicador(false);
  Controle& f1 = c(QStringLiteral("SpeedButton10"));
  f1.texto = kAbrir;
  f1.cor = Cor::Verde;
  // With the indicator off no scale message may reach the weight.
  estado().Pesando = false;
}

void PesagemDesossaDetalhe::F2() {
  fechaIndicadorF1();
  focaSePuder(QStringLiteral("Edit3"));
}
void PesagemDesossaDetalhe::F3() {
  fechaIndicadorF1();
  focaSePuder(QStringLiteral("DBLookupComboBox1"));
}
void PesagemDesossaDetalhe::F4() {
  fechaIndicadorF1();
  focaSePuder(QStringLiteral("DBLookupComboBox2"));
}
void PesagemDesossaDetalhe::F6() {
  fechaIndicadorF1();
  focaSePuder(QStringLiteral("DBLookupComboBox3"));
}
void PesagemDesossaDetalhe::F7() { focaSePuder(QStringLiteral("Edit2")); }
void PesagemDesossaDetalhe::F11() {
  fechaIndicadorF1();
  focaSePuder(QStringLiteral("Edit4"));
}

// ================================================================ keys

bool PesagemDesossaDetalhe::teclaPressionada(int key, Qt::KeyboardModifiers mods, const QString& focado) {
  if (texto(entrada(QStringLiteral("SITUACAO"))) == QLatin1String("A")) return false;
  const bool ctrl = mods.testFlag(Qt::ControlModifier);
  const bool alt = mods.testFlag(Qt::AltModifier);
  const bool shift = mods.testFlag(Qt::ShiftModifier);
  auto pode = [this](const char* botao) {
    const Controle& b = c(QLatin1String(botao));
    return b.visivel && b.habilitado;
  };
  bool agiu = true;
  if (ctrl && key == Qt::Key_F2) {
    if (podeFocar(QStringLiteral("Edit4")) && !c(QStringLiteral("Edit4")).somenteLeitura)
      focaSePuder(QStringLiteral("Edit4"));
    else if (pode("SpeedButton9"))
      F2();
  } else if (ctrl && key == Qt::Key_F3) {
    if (podeFocar(QStringLiteral("Edit3")) && !c(QStringLiteral("Edit3")).somenteLeitura)
      focaSePuder(QStringLiteral("Edit3"));
    else if (pode("SpeedButton8"))
      F3();
  } else if (ctrl && shift && (key == Qt::Key_E || (key == Qt::Key_5 && mods.testFlag(Qt::KeypadModifier)) ||
                               key == Qt::Key_Clear)) {
    if (modo_ == 2 || modo_ == 3) {
      const std::optional<QString> lido = dialogs().inputBox(QStringLiteral("Entrada da Desossa - Código de Barras"),
                                                             QStringLiteral("Código de Barras:"), QString());
      if (lido && !lido->trimmed().isEmpty()) chegadaLeitor(*lido);
    }
  } else if (key == Qt::Key_F1) {
    if (pode("SpeedButton10")) F1PeloOperador();
  } else if (key == Qt::Key_F2) {
    if (pode("SpeedButton9")) F2();
  } else if (key == Qt::Key_F3) {
    if (pode("SpeedButton8")) F3();
    if (focado == QLatin1String("Edit4") && pode("SpeedButton12")) SpeedButton12Click();
    if (focado == QLatin1String("Edit3") && pode("SpeedButton1")) SpeedButton1Click();
  } else if (key == Qt::Key_F4) {
    if (pode("SpeedButton7")) F4();
  } else if (key == Qt::Key_F5) {
    if (pode("B_Confirma")) B_ConfirmaClick(OrigemConfirmacao::Tecla);
  } else if (key == Qt::Key_F6) {
    if (pode("SpeedButton6")) F6();
  } else if (key == Qt::Key_F7) {
    if (pode("SpeedButton5")) F7();
  } else if (key == Qt::Key_F8) {
    if (pode("SpeedButton4")) SpeedButton4Click(true);
  } else if (key == Qt::Key_F9) {
    if (pode("SpeedButton2")) SpeedButton2Click();
  } else if (key == Qt::Key_F10 && alt) {
    if (pode("btnEstornarEtiquetas")) btnEstornarEtiquetasClick();
  } else if (key == Qt::Key_F10) {
    if (pode("SpeedButton11")) SpeedButton11Click();
  } else if (key == Qt::Key_F11) {
    if (pode("SpeedButton13")) F11();
  } else if (key == Qt::Key_F12 && alt) {
    if (pode("b_parar") && c(QStringLiteral("pnlParar")).visivel) b_pararClick();
  } else if (key == Qt::Key_F12) {
    if (c(QStringLiteral("CheckBox2")).visivel && c(QStringLiteral("CheckBox2")).habilitado)
      CheckBox2Click(!c(QStringLiteral("CheckBox2")).marcado);
  } else {
    agiu = false;
  }
  if (agiu) avisa();
  return agiu;
}

void PesagemDesossaDetalhe::CheckBox2Click(bool marcado) {
  Controle& f12 = c(QStringLiteral("CheckBox2"));
  f12.marcado = marcado;
  Controle& etq = c(QStringLiteral("Edit6"));
  if (marcado) {
    etq.habilitado = true;
    etq.cor = Cor::Janela;
    focaSePuder(QStringLiteral("Edit6"));
  } else {
    etq.texto.clear();
    etq.habilitado = false;
    etq.cor = Cor::FaceBotao;
  }
}

void PesagemDesossaDetalhe::CheckBox1Click(bool marcado) {
  c(QStringLiteral("CheckBox1")).marcado = marcado;
  avisa();
}

// ================================================================ commands of later features

void PesagemDesossaDetalhe::btnEstornarEtiquetasClick() {
  fechaIndicadorF1();
  if (mostraEstornoEtiquetas) mostraEstornoEtiquetas();
}

void PesagemDesossaDetalhe::b_pararClick() {
  if (c(QStringLiteral("SpeedButton10")).texto == kEncerrar) SpeedButton10Click();
  parada_->setIdTabelaPCP(numero(ordemSelecionada(QStringLiteral("ID_TABELA_PCP"))));
  parada_->ativaParadaProducao();
}

void PesagemDesossaDetalhe::B_ConfLeitorClick() {
  if (parametroPeriferico.TipoLeitor.toUpper() != QLatin1String("S") || !portas_) return;
  portas_->configuraLeitor(parametroPeriferico);
  avisa();
}

void PesagemDesossaDetalhe::b_ImpressoraClick() {
  if (mostraImpressora) mostraImpressora();
}

void PesagemDesossaDetalhe::btnRetornarMateriaPrimaClick() {
  if (portas_) {
    portas_->fechaLeitor();
    portas_->fechaBalanca();
  }
  if (mostraRetornoMateriaPrima) mostraRetornoMateriaPrima();
  if (parametroPeriferico.TerminalSemPortaSerial == 0) AbrirLeitorSerial();
  if (modo_ == 0 || modo_ == 3) cmbBalancaClick();
  avisa();
}

void PesagemDesossaDetalhe::B_CarregarGRFClick() {
  LimpaClausulaIn(99, db_);
  InsereClausulaIn(99, FpLayout, db_);
  for (int i = 0; i < Q_EtiquetasMaterial.recordCount(); ++i) {
    Q_EtiquetasMaterial.setRecNo(i);
    InsereClausulaIn(99, numero(Q_EtiquetasMaterial.fieldValue(QStringLiteral("ID_LAYOUT_EXP"))), db_);
  }
  InsereClausulaIn(99, numero(linha(QStringLiteral("ID_LAYOUT_ETQ_ENTRADA_DESOSSA"))), db_);
  if (mostraCarregarGrf) mostraCarregarGrf();
}

void PesagemDesossaDetalhe::B_SairClick() {
  if (fechar) fechar();
}

// ================================================================ product and lot

void PesagemDesossaDetalhe::digita(const QString& nome, const QString& t) {
  Controle& x = c(nome);
  x.texto = t;
  if (nome == QLatin1String("Edit2") || nome == QLatin1String("nEdtQtdManual") || nome == QLatin1String("edtVaras"))
    x.valor = numeroTexto(t);
}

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

void PesagemDesossaDetalhe::entrou(const QString& nome) {
  if (nome == QLatin1String("Edit3")) {
    fechaIndicadorF1();
    avisa();
  }
}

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
  avisa();
}

sql::detalhe::OpcoesBuscaProduto PesagemDesossaDetalhe::opcoesBusca() const {
  sql::detalhe::OpcoesBuscaProduto o;
  o.versaoControleEstoque = versaoControleEstoque;
  o.reclassifica = lista_.Q_Parametros.active() && !lista_.Q_Parametros.eof()
                       ? static_cast<int>(numero(lista_.Q_Parametros.fieldValue(QStringLiteral("RECLAS_PRODUTOS_ENTR_DESOSSA"))))
                       : 0;
  o.utilizaRendimento = utiliza_rendimento;
  o.temFamilia = numero(entrada(QStringLiteral("ID_FAMILIA"))) != 0;
  o.exigeMateriaPrimaOP = exigeMateriaPrimaOP;
  o.permiteSubstituicao = static_cast<int>(numero(linha(QStringLiteral("PERMITIR_SUBST_MP_ENT_PROD"))));
  return o;
}

db::Params PesagemDesossaDetalhe::parametrosBusca() const {
  db::Params p;
  p.set(QStringLiteral("ID_TABELA_PCP"), numero(ordemSelecionada(QStringLiteral("ID_TABELA_PCP"))));
  p.set(QStringLiteral("SEQUENCIAL_PRODUTO"), numero(ordemSelecionada(QStringLiteral("SEQUENCIAL_PRODUTO"))));
  p.set(QStringLiteral("ID_FAMILIA"), numero(entrada(QStringLiteral("ID_FAMILIA"))));
  return p;
}

void PesagemDesossaDetalhe::limpaProdutoComErro(const QString& t) {
  erro(t);
  c(QStringLiteral("Edit6")).texto.clear();
  CodBarra.clear();
  c(QStringLiteral("Edit6")).habilitado = true;
  LimpaDados();
  if (c(QStringLiteral("Edit3")).somenteLeitura) c(QStringLiteral("Edit3")).texto.clear();
  v_erro = true;
  ValidandoPallet = false;
  estado().Nova_Pesagem = true;
}

void PesagemDesossaDetalhe::Edit3Exit() {
  const QString codigo = c(QStringLiteral("Edit3")).texto.trimmed();
  // 1
  if (codigo.isEmpty() || codigo == QLatin1String("0")) {
    tara_carretilha_produto = taraCarretilha();
    tara_gancheira_produto = taraGancheira();
    AtualizaGrids();
    return;
  }
  // 2
  vTaraBalancim = 0;
  v_erro = false;
  if (numeroTexto(codigo) != codigoProdutoOld && !texto(entrada(QStringLiteral("NUMERO_LOTE"))).trimmed().isEmpty()) {
    codigoProdutoOld = numeroTexto(codigo);
    c(QStringLiteral("Edit4")).texto = texto(entrada(QStringLiteral("NUMERO_LOTE")));
    c(QStringLiteral("Label16")).texto = texto(entrada(QStringLiteral("DESCRICAO_LOTE")));
  }
  // 3
  habilitaPaineisTara(codigo);
  SugereRecipiente();
  setTaraRecipiente();
  // 4
  if (versaoControleEstoque == 2) {
    for (int i = 0; i < Q_OrdemProducao.recordCount(); ++i) {
      Q_OrdemProducao.setRecNo(i);
      if (texto(Q_OrdemProducao.fieldValue(QStringLiteral("CODIGO_PRODUTO"))).trimmed() == codigo &&
          numero(Q_OrdemProducao.fieldValue(QStringLiteral("ID_TABELA_PCP"))) ==
              numero(entrada(QStringLiteral("ID_TABELA_PCP")))) {
        c(QStringLiteral("cmbOrdemProducao")).chave = Q_OrdemProducao.fieldValue(QStringLiteral("ID_ORDEM_PRODUCAO"));
        lista_.Q_PesagemDesossa.locate(QStringLiteral("ID_ORDEM_PRODUCAO"),
                                       Q_OrdemProducao.fieldValue(QStringLiteral("ID_ORDEM_PRODUCAO")));
        break;
      }
    }
    // the order shown in the combo stays the current row
    if (!Q_OrdemProducao.locate(QStringLiteral("ID_ORDEM_PRODUCAO"), c(QStringLiteral("cmbOrdemProducao")).chave))
      Q_OrdemProducao.first();
  }
  QStringList linhas = sql::detalhe::buscaProduto(opcoesBusca(), false);
  db::Params params = parametrosBusca();
  if (linhas.isEmpty()) {
    // No restriction: any product of the catalogue.
    linhas = produtoPorCodigo();
    params = db::Params();
    params.set(QStringLiteral("CODIGO_PRODUTO"), codigo);
  }
  const db::Result r = db_.exec(linhas.join(u'\n'), params);
  int achou = -1;
  const int col = r.columnIndex(QStringLiteral("codigo_produto"));
  for (int i = 0; i < r.rowCount() && col >= 0; ++i)
    if (r.value(i, col).toString().trimmed() == codigo) {
      achou = i;
      break;
    }
  if (r.rowCount() > 0 && achou < 0) {
    // 5
    limpaProdutoComErro(QStringLiteral("O Produto ") + codigo + QStringLiteral(" não está cadastrado como Matéria-Prima na OP ") +
                        texto(entrada(QStringLiteral("ID_TABELA_PCP"))) + QStringLiteral("! Verifique!"));
    return;
  }
  if (achou >= 0) {
    produtoEncontrado(r, achou);
  } else {
    // 7
    c(QStringLiteral("SpeedButton10")).habilitado = false;
    if (versaoControleEstoque == 2) {
      if (!erroUSB) {
        limpaProdutoComErro(QStringLiteral("Este Produto não está cadastrado como Matéria-Prima na OP ") +
                            texto(entrada(QStringLiteral("ID_TABELA_PCP"))) + QStringLiteral("! Verifique!"));
        return;
      }
      c(QStringLiteral("Label13")).texto = QStringLiteral("-");
    } else {
      erro(QStringLiteral("Este Produto não pertence à Família ") + texto(entrada(QStringLiteral("DESC_FAMILIA"))) +
           QStringLiteral(" ou não é o produto selecionado na Ordem de Produção!"));
      focaSePuder(QStringLiteral("Edit3"));
      v_erro = true;
      return;
    }
  }
  // 8
  c(QStringLiteral("btnOp")).visivel = vFormaMovimentacao == QLatin1String("L");
  if (c(QStringLiteral("Edit6")).habilitado) focaSePuder(QStringLiteral("Edit6"));
  tara_carretilha_produto = taraCarretilha();
  tara_gancheira_produto = taraGancheira();
  AtualizaGrids();
}

void PesagemDesossaDetalhe::produtoEncontrado(const db::Result& r, int i) {
  auto campo = [&](const char* coluna) -> QVariant {
    const int k = r.columnIndex(QLatin1String(coluna));
    return k < 0 || r.isNull(i, k) ? QVariant() : r.value(i, k);
  };
  const QString codigo = c(QStringLiteral("Edit3")).texto.trimmed();
  c(QStringLiteral("Label13")).texto = texto(campo("descricao"));
  vFormaMovimentacao = texto(campo("forma_movimentacao"));
  vTipoClassificacao = texto(campo("tipo_classificacao"));
  v_apuracao_quantidade_expedida = numero(campo("apuracao_quantidade_expedida"));
  {
    db::Params p;
    p.set(QStringLiteral("CODIGO_PRODUTO"), codigo);
    const db::Result b = db_.exec(sql::detalhe::pesoBruto().join(u'\n'), p);
    PesoMedioProduto = b.rowCount() > 0 && !b.isNull(0, 0) ? b.value(0, 0).toDouble() : 0;
  }
  const double limite = Q_Parametros.eof() ? 0 : numero(Q_Parametros.fieldValue(QStringLiteral("limite_peso_minimo")));
  PesoMinimo = limite * PesoMedioProduto / 100.0;
  if (!c(QStringLiteral("pnlRecipienteIndustrial")).visivel) {
    // product tares
    const double carretilha = numero(campo("tara_carretilha"));
    if (carretilha > 0)
      defineTaraCarretilha(carretilha);
    else if (tara_fixa)
      defineTaraCarretilha(ParametroProducao(QStringLiteral("TARA_CARRETILHA")));
    vTaraCarretilha = taraCarretilha();
    vTaraBalancim = numero(campo("tara_balancim"));
    chkBalancimClick(c(QStringLiteral("chkBalancim")).marcado);
    if (c(QStringLiteral("edtTaraGancheira")).visivel) {
      const double gancheira = numero(campo("tara_gancheira"));
      if (gancheira > 0)
        defineTaraGancheira(gancheira);
      else if (tara_fixa)
        defineTaraGancheira(ParametroProducao(QStringLiteral("TARA_GANCHEIRA")));
    }
  }
  atualizaLiquido(true, false, true);
  if (id_parametro_lote > 0 && (modo_ == 0 || modo_ == 1)) c(QStringLiteral("SpeedButton10")).habilitado = true;
  if ((modo_ == 0 || modo_ == 1) && c(QStringLiteral("SpeedButton10")).texto == kAbrir) SpeedButton10Click();
  if (versaoControleEstoque == 2) definirFormaEntradaOP();
}

void PesagemDesossaDetalhe::definirFormaEntradaOP() {
  db::Params p;
  p.set(QStringLiteral("ID_TABELA_PCP"), numero(entrada(QStringLiteral("ID_TABELA_PCP"))));
  p.set(QStringLiteral("CODIGO_PRODUTO"), c(QStringLiteral("Edit3")).texto.trimmed());
  const db::Result r = db_.exec(sql::detalhe::formaEntradaOP().join(u'\n'), p);
  auto campo = [&](const char* coluna) -> double {
    const int k = r.columnIndex(QLatin1String(coluna));
    return r.rowCount() == 0 || k < 0 || r.isNull(0, k) ? 0 : r.value(0, k).toDouble();
  };
  const double ignoraPesagem = campo("ignora_pesagem_conferencia");
  const double ignoraLeitura = campo("ignora_leitura_etiqueta");
  Controle& aut = c(QStringLiteral("CheckBox1"));
  const bool podeMarcar = aut.visivel && parametroPeriferico.protocoloBalancaPrix != 1;
  if (ignoraLeitura != 1 && vFormaMovimentacao != QLatin1String("S")) {
    c(QStringLiteral("B_ConfLeitor")).visivel = true;
    if (ignoraPesagem != 1) {
      defineModo(3);
      c(QStringLiteral("pnlMensagem")).visivel = true;
      mostraMensagemBarra(QStringLiteral("Aguardando Pesagem"));
      if (aut.visivel) aut.habilitado = true;
    } else {
      defineModo(2);
      mostraMensagemBarra(QString());
      if (podeMarcar) {
        aut.marcado = true;
        aut.habilitado = false;
      }
    }
  } else {
    c(QStringLiteral("B_ConfLeitor")).visivel = false;
    defineModo(0);
    mostraMensagemBarra(QString());
    if (podeMarcar) {
      aut.habilitado = true;
      aut.marcado = true;
    }
  }
}

void PesagemDesossaDetalhe::Edit4Exit() {
  const QString numeroLote = c(QStringLiteral("Edit4")).texto.trimmed();
  if (numeroLote.isEmpty() || versaoControleEstoque != 1) return;
  if (utiliza_rendimento == 1) {
    db::Params p;
    p.set(QStringLiteral("codigo_empresa"), empresa());
    p.set(QStringLiteral("numero_lote"), numeroTexto(numeroLote));
    p.set(QStringLiteral("id_familia"), numero(entrada(QStringLiteral("ID_FAMILIA"))));
    const db::Result r = db_.exec(sql::detalhe::loteFamilia().join(u'\n'), p);
    if (r.rowCount() > 0) {
      id_parametro_lote = r.value(0, r.columnIndex(QStringLiteral("id_parametro_lote"))).toDouble();
      c(QStringLiteral("Label16")).texto = r.value(0, r.columnIndex(QStringLiteral("descricao"))).toString();
      if (modo_ == 0 || modo_ == 1) c(QStringLiteral("SpeedButton10")).habilitado = true;
    } else {
      id_parametro_lote = 0;
      c(QStringLiteral("Label16")).texto.clear();
      c(QStringLiteral("SpeedButton10")).habilitado = false;
      caixa(QStringLiteral("Este Lote não pertence à Família ") + texto(entrada(QStringLiteral("DESC_FAMILIA"))) +
                QStringLiteral("!"),
            MsgKind::Error);
    }
    return;
  }
  db::Params p;
  p.set(QStringLiteral("NUMERO_LOTE"), numeroLote);
  p.set(QStringLiteral("codigo_empresa"), empresa());
  const db::Result r = db_.exec(sql::detalhe::lotePorNumero().join(u'\n'), p);
  id_parametro_lote = r.rowCount() > 0 ? r.value(0, r.columnIndex(QStringLiteral("id_parametro_lote"))).toDouble() : 0;
  c(QStringLiteral("Label16")).texto =
      r.rowCount() > 0 ? r.value(0, r.columnIndex(QStringLiteral("descricao"))).toString() : QString();
}

void PesagemDesossaDetalhe::SpeedButton12Click() {
  if (!pesquisa) return;
  PedidoPesquisa pedido;
  pedido.titulo = QStringLiteral("Lotes");
  pedido.sql = sql::detalhe::pesquisaLote(utiliza_rendimento == 1);
  pedido.params.set(QStringLiteral("codigo_empresa"), empresa());
  pedido.params.set(QStringLiteral("USUARIO"), Usuario_conectado.trimmed());
  pedido.params.set(QStringLiteral("ID_ESPECIE"), numero(c(QStringLiteral("DBLookupComboBox1")).chave));
  pedido.params.set(QStringLiteral("ID_FAMILIA"), numero(entrada(QStringLiteral("ID_FAMILIA"))));
  pedido.campoRetorno = 1;
  const std::optional<QVariant> escolhido = pesquisa(pedido);
  if (!escolhido || escolhido->isNull()) return;
  c(QStringLiteral("Edit4")).texto = escolhido->toString();
  Edit4Exit();
  avisa();
}

void PesagemDesossaDetalhe::SpeedButton1Click() {
  if (!pesquisa) return;
  PedidoPesquisa pedido;
  pedido.titulo = QStringLiteral("Produtos");
  pedido.sql = sql::detalhe::buscaProduto(opcoesBusca(), true);
  if (pedido.sql.isEmpty()) {
    pedido.sql = pesquisaProdutos();
  } else {
    pedido.params = parametrosBusca();
  }
  pedido.campoRetorno = 1;
  const std::optional<QVariant> escolhido = pesquisa(pedido);
  if (!escolhido || escolhido->isNull()) return;
  const QString codigo = escolhido->toString().trimmed();
  c(QStringLiteral("Edit3")).texto = codigo;
  if (numeroTexto(codigo) != 0) {
    db::Params p;
    p.set(QStringLiteral("CODIGO_PRODUTO"), codigo);
    const db::Result r = db_.exec(sql::detalhe::descricaoProduto().join(u'\n'), p);
    if (r.rowCount() > 0) c(QStringLiteral("Label13")).texto = r.value(0, 0).toString();
    Edit3Exit();
  }
  avisa();
}

// ================================================================ order

void PesagemDesossaDetalhe::escolheOrdem(const QVariant& idOrdem) {
  c(QStringLiteral("cmbOrdemProducao")).chave = idOrdem;
  Q_OrdemProducao.locate(QStringLiteral("ID_ORDEM_PRODUCAO"), idOrdem);
  if (lista_.Q_PesagemDesossa.locate(QStringLiteral("ID_ORDEM_PRODUCAO"), idOrdem)) AtualizaGrids();
  AtualizaNumeroCarcaca();
  c(QStringLiteral("Edit1")).texto = QString::number(numero_carcaca, 'f', 0);
  if (versaoControleEstoque == 2) {
    const bool reclassifica = lista_.Q_Parametros.active() && !lista_.Q_Parametros.eof() &&
                              numero(lista_.Q_Parametros.fieldValue(QStringLiteral("RECLAS_PRODUTOS_ENTR_DESOSSA"))) == 1;
    if (texto(entrada(QStringLiteral("OPERACAO"))) != QLatin1String("R") &&
        texto(entrada(QStringLiteral("FORMA_MOVIMENTACAO"))) != QLatin1String("S") && !reclassifica) {
      c(QStringLiteral("Edit3")).texto.clear();
      c(QStringLiteral("Edit3")).somenteLeitura = true;
      c(QStringLiteral("SpeedButton1")).habilitado = false;
      c(QStringLiteral("Panel_Etiqueta")).visivel = true;
    } else {
      c(QStringLiteral("Edit3")).somenteLeitura = false;
      c(QStringLiteral("SpeedButton1")).habilitado = true;
      if (c(QStringLiteral("CheckBox1")).visivel) c(QStringLiteral("CheckBox1")).marcado = false;
    }
  } else {
    c(QStringLiteral("Edit3")).texto.clear();
  }
  const QString forma = texto(entrada(QStringLiteral("FORMA_MOVIMENTACAO")));
  if (!forma.isEmpty()) vFormaMovimentacao = forma;
  avisa();
}

// ================================================================ totals and grid

double PesagemDesossaDetalhe::PesoMedioOrdem(const QVariant& idOrdem) {
  db::Params p;
  p.set(QStringLiteral("ID_ORDEM_PRODUCAO"), numero(idOrdem));
  const db::Result r = db_.exec(sql::detalhe::pesoMedioOrdem().join(u'\n'), p);
  if (r.rowCount() == 0 || r.isNull(0, 0)) return 1;
  const double v = r.value(0, 0).toDouble();
  return v != 0 ? v : 1;
}

void PesagemDesossaDetalhe::AtualizaGrids() {
  const QVariant idOrdem = entrada(QStringLiteral("ID_ORDEM_PRODUCAO"));
  const QString produtoOrdem = texto(entrada(QStringLiteral("CODIGO_PRODUTO")));
  const QString campo = c(QStringLiteral("Edit3")).texto.trimmed();
  Q_Total.close();
  Q_Total.setParam(QStringLiteral("ID_TABELA_PCP"), numero(entrada(QStringLiteral("ID_TABELA_PCP"))));
  Q_Total.setParam(QStringLiteral("CODIGO_PRODUTO"), campo.isEmpty() ? produtoOrdem : campo);
  Q_Total.setParam(QStringLiteral("CODIGO_PRODUTO_PRINCIPAL"), produtoOrdem);
  Q_Total.setParam(QStringLiteral("TIPO_LINHA"), texto(entrada(QStringLiteral("ORIGEM"))));
  Q_Total.setParam(QStringLiteral("DATA_PRODUCAO"), lista_.data);
  Q_Total.setParam(QStringLiteral("PESO_BRUTO"), PesoMedioOrdem(idOrdem));
  Q_Total.open();
  parada_->setIdTabelaPCP(numero(entrada(QStringLiteral("ID_TABELA_PCP"))));
  const QString origem = texto(entrada(QStringLiteral("ORIGEM")));
  c(QStringLiteral("pnlTotalOP")).visivel = true;
  c(QStringLiteral("pnlTotalProduto")).visivel = true;
  c(QStringLiteral("pnlTotalDIA")).visivel = true;
  unidadeProduto = QStringLiteral("KG");
  quantidadesProduto = true;
  if (origem == QLatin1String("I")) {
    c(QStringLiteral("pnlTotalOP")).visivel = false;
    c(QStringLiteral("pnlTotalDIA")).visivel = false;
    quantidadesProduto = false;
    unidadeProduto = Q_Total.eof() ? QString() : texto(Q_Total.fieldValue(QStringLiteral("UNIDADE_REGISTRADA_PRODUTO")));
  } else if (origem != QLatin1String("P")) {
    c(QStringLiteral("pnlTotalDIA")).visivel = false;
  }
  Q_Principal.close();
  Q_Principal.setParam(QStringLiteral("ID_ORDEM_PRODUCAO"), numero(idOrdem));
  Q_Principal.setParam(QStringLiteral("ID_LOCAL_PRODUCAO"), lista_.LocalProducao);
  Q_Principal.open();
  c(QStringLiteral("txtOrdemProducao")).texto = texto(entrada(QStringLiteral("ID_TABELA_PCP")));
}

void PesagemDesossaDetalhe::AtualizaNumeroCarcaca() {
  db::Params p;
  p.set(QStringLiteral("ID_ORDEM_PRODUCAO"), numero(entrada(QStringLiteral("ID_ORDEM_PRODUCAO"))));
  const db::Result r = db_.exec(sql::detalhe::numeroPesagem().join(u'\n'), p);
  numero_carcaca = r.rowCount() > 0 && !r.isNull(0, 0) ? r.value(0, 0).toDouble() + 1 : 1;
}

void PesagemDesossaDetalhe::LimpaDados() { limpaDados(true); }

void PesagemDesossaDetalhe::limpaDados(bool reabreGrade) {
  c(QStringLiteral("Label8")).texto = QStringLiteral("0.0");
  c(QStringLiteral("Label22")).texto = QStringLiteral("0.0");
  if ((modo_ == 2 || modo_ == 3) && texto(entrada(QStringLiteral("OPERACAO"))) != QLatin1String("R") &&
      vFormaMovimentacao != QLatin1String("S")) {
    estado().Nova_Pesagem = false;
    PermiteGravar = false;
    estado().Pesando = false;
  }
  if (reabreGrade) {
    Q_Principal.close();
    Q_Principal.open();
  }
  c(QStringLiteral("SpeedButton11")).habilitado = Q_Principal.recordCount() > 0;
  c(QStringLiteral("Edit1")).texto = QString::number(numero_carcaca, 'f', 0);
  if (versaoControleEstoque != 1) {
    c(QStringLiteral("Edit2")).texto = QStringLiteral("0.000");
    c(QStringLiteral("Edit2")).valor = 0;
    c(QStringLiteral("nEdtQtdManual")).valor = 1;
    c(QStringLiteral("nEdtQtdManual")).texto = QStringLiteral("1");
  }
  auto atual = [](TQuery& q, const char* coluna) { return q.active() && !q.eof() ? q.fieldValue(QLatin1String(coluna)) : QVariant(); };
  c(QStringLiteral("DBLookupComboBox1")).chave = atual(Q_Especie, "ID_ESPECIE_GADO");
  c(QStringLiteral("DBLookupComboBox3")).chave = atual(Q_Qualidade, "ID_QUALIDADE_CARCACA");
  c(QStringLiteral("DBLookupComboBox2")).chave = atual(Q_Tipificacao, "ID_TIPIFICACAO_GADO");
}

void PesagemDesossaDetalhe::TestaNumeracaoPecas() {
  AtualizaGrids();
  const double restantes = Q_Total.eof() ? 0 : numero(Q_Total.fieldValue(QStringLiteral("RESTANTES")));
  if (restantes != 0 && !AtualizouOrdem) {
    QVariant idOrdem = Q_Principal.eof() ? entrada(QStringLiteral("ID_ORDEM_PRODUCAO"))
                                         : Q_Principal.fieldValue(QStringLiteral("ID_ORDEM_PRODUCAO"));
    db::Params p;
    p.set(QStringLiteral("ID_ORDEM_PRODUCAO"), numero(idOrdem));
    db_.exec(sql::detalhe::atualizaOrdemProducao().join(u'\n'), p);
    AtualizouOrdem = true;
  }
  for (const char* n : {"DBLookupComboBox1", "DBLookupComboBox2", "DBLookupComboBox3"}) {
    c(QLatin1String(n)).habilitado = true;
    c(QLatin1String(n)).somenteLeitura = false;
  }
}

void PesagemDesossaDetalhe::TocarSom(int tipo) {
  try {
    dialogs().playSound(tipo == 0 ? Sound::Success : Sound::Error);
  } catch (...) {
  }
}

bool PesagemDesossaDetalhe::verifica_habilitado_ue() {
  db::Params p;
  p.set(QStringLiteral("codigo_empresa"), empresa());
  const db::Result r = db_.exec(sql::detalhe::habilitadoUe().join(u'\n'), p);
  return r.rowCount() > 0 && !r.isNull(0, 0) && r.value(0, 0).toDouble() == 1;
}

void PesagemDesossaDetalhe::LocalizaParametros(const QString& coluna, double campoChave) {
  Q_ParametoCodigoBarras.close();
  Q_ParametoCodigoBarras.setParam(QStringLiteral("campo_chave"), campoChave);
  Q_ParametoCodigoBarras.setParam(QStringLiteral("coluna_relacionada"), coluna.isEmpty() ? QVariant() : QVariant(coluna));
  Q_ParametoCodigoBarras.open();
}

double PesagemDesossaDetalhe::ParametroProducao(const QString& coluna) {
  try {
    db::Params p;
    p.set(QStringLiteral("CODIGO_EMPRESA"), empresa());
    const db::Result r = db_.exec(sql::detalhe::parametroProducao(coluna).join(u'\n'), p);
    return r.rowCount() > 0 && !r.isNull(0, 0) ? r.value(0, 0).toDouble() : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

// ================================================================ F10

void PesagemDesossaDetalhe::SpeedButton11Click() {
  c(QStringLiteral("SpeedButton10")).texto = kEncerrar;
  SpeedButton10Click();
  if (!pergunta(QStringLiteral("Deseja estornar a ultima pesagem?"))) return;
  db::Params p;
  p.set(QStringLiteral("ID_ORDEM_PRODUCAO"), numero(entrada(QStringLiteral("ID_ORDEM_PRODUCAO"))));
  p.set(QStringLiteral("ID_LOCAL_PRODUCAO"), lista_.LocalProducao);
  const db::Result ultimo = db_.exec(sql::detalhe::ultimoPeso().join(u'\n'), p);
  if (ultimo.rowCount() == 0) return;
  auto campo = [&](const db::Result& r, const char* coluna, int i = 0) -> QVariant {
    const int k = r.columnIndex(QLatin1String(coluna));
    return k < 0 || r.isNull(i, k) ? QVariant() : r.value(i, k);
  };
  QVariant gancheira;
  {
    db::Params g;
    g.set(QStringLiteral("NUMERO_CAIXA"), campo(ultimo, "numero_caixa"));
    const db::Result r = db_.exec(sql::detalhe::verificaEtqGancheira().join(u'\n'), g);
    if (r.rowCount() > 0) gancheira = campo(r, "id_gancheira");
  }
  if (!gancheira.isNull() && numero(gancheira) != 0) {
    if (pergunta(QStringLiteral("Esta etiqueta está na gancheira ") + texto(gancheira) +
                 QStringLiteral(". Serão estornadas todas as etiquetas desta gancheira.") + QStringLiteral("\n") +
                 QStringLiteral("Deseja continuar?"))) {
      db::Params g;
      g.set(QStringLiteral("ID_GANCHEIRA"), gancheira);
      const db::Result caixas = db_.exec(sql::detalhe::etiquetasGancheira().join(u'\n'), g);
      for (int i = 0; i < caixas.rowCount(); ++i) estornaCaixa(campo(caixas, "id_lote_entrada", i), ultimo);
    }
  } else {
    estornaCaixa(campo(ultimo, "id_lote_entrada"), ultimo);
  }
  AtualizaNumeroCarcaca();
  c(QStringLiteral("Edit1")).texto = QString::number(numero_carcaca, 'f', 0);
}

void PesagemDesossaDetalhe::estornaCaixa(const QVariant& idLoteEntrada, const db::Result& ultimo) {
  auto campo = [&](const db::Result& r, const char* coluna) -> QVariant {
    const int k = r.columnIndex(QLatin1String(coluna));
    return r.rowCount() == 0 || k < 0 || r.isNull(0, k) ? QVariant() : r.value(0, k);
  };
  EtiquetaEstorno e;
  if (!idLoteEntrada.isNull()) {
    db::Params p;
    p.set(QStringLiteral("ID_LOTE_ENTRADA"), idLoteEntrada);
    const db::Result lote = db_.exec(sql::detalhe::loteEntrada().join(u'\n'), p);
    e.idLoteEntrada = campo(lote, "id_lote_entrada");
    e.numeroCaixa = campo(lote, "numero_caixa");
  }
  e.etiquetaRastreabilidade = texto(campo(ultimo, "etiqueta_rastreabilidade"));
  e.idQuarteio = campo(ultimo, "id_quarteio");
  e.idPesagemDesossa = campo(ultimo, "id_pesagem_desossa");
  if (estornarEtiquetas) estornarEtiquetas(e);
}

// ================================================================ timer, closing

void PesagemDesossaDetalhe::Timer1Timer() {
  if (!vEtiquetaLoteInformada.isEmpty() && c(QStringLiteral("Label28")).visivel)
    c(QStringLiteral("Edit6")).texto = vEtiquetaLoteInformada;
  c(QStringLiteral("Label28")).visivel = false;
  Timer1.stop();
}

void PesagemDesossaDetalhe::FormCloseQuery() {
  estado().Pesando = false;
  esperaLeitura_.stop();
  leitura.descartaPendentes();
  if (portas_) portas_->fechaBalanca();
}

void PesagemDesossaDetalhe::FormClose() {
  if (parametroPeriferico.TipoLeitor.toUpper() == QLatin1String("S") && portas_) portas_->fechaLeitor();
}

void PesagemDesossaDetalhe::FormDestroy() {
  Timer1.stop();
  esperaLeitura_.stop();
  if (portas_) {
    portas_->desanexaFramer();
    portas_->liberaTudo();
  }
}

// ================================================================ tares

void PesagemDesossaDetalhe::atualizaDisplaysTaraVazia() {
  const QString t = QStringLiteral("-") + fmt3(taraTotal());
  c(QStringLiteral("Label19")).texto = t;
  c(QStringLiteral("Label22")).texto = t;
}

void PesagemDesossaDetalhe::atualizaLiquido(bool tara, bool formato4, bool campoPeso) {
  const double total = taraTotal();
  if (tara) c(QStringLiteral("Label19")).texto = QStringLiteral("-") + fmt3(total);
  const double liquido = numeroDoDisplay(QStringLiteral("Label8")) - total;
  c(QStringLiteral("Label22")).texto = formato4 ? fmt4x3(liquido) : fmt3(liquido);
  if (campoPeso) {
    const double v = numeroDoDisplay(QStringLiteral("Label22"));
    c(QStringLiteral("Edit2")).valor = v;
    c(QStringLiteral("Edit2")).texto = fmt3(v);
  }
}

void PesagemDesossaDetalhe::CarregaTaraFixa() {
  if (c(QStringLiteral("pnlRecipienteIndustrial")).visivel) {
    tara_carretilha_produto = 0;
    tara_gancheira_produto = 0;
    return;
  }
  tara_fixa = false;
  db::Params p;
  p.set(QStringLiteral("CODIGO_EMPRESA"), empresa());
  const db::Result r = db_.exec(sql::detalhe::taraFixa().join(u'\n'), p);
  bool habilita = true;
  if (r.rowCount() > 0) {
    const int kf = r.columnIndex(QStringLiteral("tara_fixa_desossa"));
    const bool fixa = kf >= 0 && !r.isNull(0, kf) && r.value(0, kf).toDouble() == 1;
    if (fixa) {
      const int kc = r.columnIndex(QStringLiteral("tara_carretilha"));
      const int kg = r.columnIndex(QStringLiteral("tara_gancheira"));
      defineTaraCarretilha(kc >= 0 && !r.isNull(0, kc) ? r.value(0, kc).toDouble() : 0);
      defineTaraGancheira(kg >= 0 && !r.isNull(0, kg) ? r.value(0, kg).toDouble() : 0);
    }
    tara_fixa = fixa;
    habilita = !fixa;
  }
  c(QStringLiteral("NumEdit1")).habilitado = habilita;
  c(QStringLiteral("edtTaraGancheira")).habilitado = habilita;
  tara_carretilha_produto = taraCarretilha();
  tara_gancheira_produto = taraGancheira();
}

void PesagemDesossaDetalhe::habilitaPaineisTara(const QString& codigoProduto) {
  db::Params p;
  p.set(QStringLiteral("codigo_produto"), codigoProduto);
  double usa = 0, vara = 0;
  if (!codigoProduto.isEmpty()) {
    const db::Result r = db_.exec(sql::detalhe::recipienteProduto().join(u'\n'), p);
    if (r.rowCount() > 0) {
      const int ku = r.columnIndex(QStringLiteral("utiliza_recipiente_industrial"));
      const int kv = r.columnIndex(QStringLiteral("tara_vara"));
      usa = ku >= 0 && !r.isNull(0, ku) ? r.value(0, ku).toDouble() : 0;
      vara = kv >= 0 && !r.isNull(0, kv) ? r.value(0, kv).toDouble() : 0;
    }
  }
  if (usa != 1 || modo_ == 2) {
    c(QStringLiteral("pnlRecipienteIndustrial")).visivel = false;
    c(QStringLiteral("pnlTaraGancheira")).visivel = true;
    vtaraVara = 0;
  } else {
    c(QStringLiteral("pnlTaraGancheira")).visivel = false;
    c(QStringLiteral("pnlRecipienteIndustrial")).visivel = true;
    Q_RecipienteIndustrial.close();
    Q_RecipienteIndustrial.open();
    vtaraVara = vara;
    setTaraRecipiente();
  }
}

void PesagemDesossaDetalhe::SugereRecipiente() {
  if (!c(QStringLiteral("pnlRecipienteIndustrial")).visivel) return;
  db::Params p;
  p.set(QStringLiteral("id_linha_producao"), numero(linha(QStringLiteral("ID_LINHA_PRODUCAO"))));
  p.set(QStringLiteral("codigo_produto"), c(QStringLiteral("Edit3")).texto.trimmed());
  const db::Result r = db_.exec(sql::detalhe::ultimoRecipienteDia().join(u'\n'), p);
  const int ki = r.columnIndex(QStringLiteral("id_recipiente_industrial"));
  if (r.rowCount() == 0 || ki < 0 || r.isNull(0, ki)) {
    c(QStringLiteral("cmbRecipienteIndustrial")).chave =
        Q_RecipienteIndustrial.active() && !Q_RecipienteIndustrial.eof() ? Q_RecipienteIndustrial.fieldValue(QStringLiteral("CODIGO"))
                                                                         : QVariant();
    return;
  }
  const int kq = r.columnIndex(QStringLiteral("qtde_vara"));
  Controle& varas = c(QStringLiteral("edtVaras"));
  varas.valor = kq >= 0 && !r.isNull(0, kq) ? r.value(0, kq).toDouble() : 0;
  varas.texto = QString::number(varas.valor, 'f', 0);
  if (Q_RecipienteIndustrial.locate(QStringLiteral("ID_RECIPIENTE_INDUSTRIAL"), r.value(0, ki)))
    c(QStringLiteral("cmbRecipienteIndustrial")).chave = Q_RecipienteIndustrial.fieldValue(QStringLiteral("CODIGO"));
}

void PesagemDesossaDetalhe::setTaraRecipiente() {
  double peso = 0;
  Controle& varas = c(QStringLiteral("edtVaras"));
  if (Q_RecipienteIndustrial.active() && c(QStringLiteral("pnlRecipienteIndustrial")).visivel) {
    const QVariant codigo = c(QStringLiteral("cmbRecipienteIndustrial")).chave;
    if (!codigo.isNull()) Q_RecipienteIndustrial.locate(QStringLiteral("CODIGO"), codigo);
    peso = Q_RecipienteIndustrial.eof() ? 0 : numero(Q_RecipienteIndustrial.fieldValue(QStringLiteral("PESO")));
    vTaraTotalVara = varas.valor * vtaraVara;
    vTaraTotalRecipiente = peso + vTaraTotalVara;
    defineTaraCarretilha(0);
    defineTaraGancheira(0);
  } else {
    varas.valor = 0;
    varas.texto = QStringLiteral("0");
    vTaraTotalVara = 0;
    vTaraTotalRecipiente = 0;
  }
  c(QStringLiteral("lblTaraCarrinho")).texto = fmt3(peso) + QStringLiteral(" KG");
  c(QStringLiteral("lblTaraVara")).texto = fmt3(vTaraTotalVara) + QStringLiteral(" KG");
  c(QStringLiteral("lblTaraTotalRecipiente")).texto = fmt3(peso + vTaraTotalVara) + QStringLiteral(" KG");
  c(QStringLiteral("Label19")).texto = QStringLiteral("-") + fmt3(peso + vTaraTotalVara);
}

void PesagemDesossaDetalhe::escolheLookup(const QString& nome, const QVariant& chave) {
  c(nome).chave = chave;
  if (nome == QLatin1String("cmbRecipienteIndustrial")) setTaraRecipiente();
  avisa();
}

void PesagemDesossaDetalhe::cbGancheiraClick(bool marcado) {
  Controle& gancheira = c(QStringLiteral("cbGancheira"));
  const bool anterior = gancheira.marcado;
  gancheira.marcado = marcado;
  if (!alterandoGancheira) {
    c(QStringLiteral("edtTaraGancheira")).visivel = marcado;
    c(QStringLiteral("lblTaraGancho")).visivel = marcado;
    defineTaraGancheira(marcado ? vTaraCarretilha : 0);
    alterandoGancheira = true;
    if (resumoLeituraAberto && resumoLeituraAberto()) {
      MostraMensagem(QStringLiteral("Está iniciado a leitura de Etiquetas da Rastreabilidade!\n"
                                    "Termine esse processo para poder alterar a gancheira!"),
                     25);
      cbGancheiraClick(anterior);
    } else {
      Controle& spin = c(QStringLiteral("SpinGancheira"));
      spin.habilitado = marcado;
      if (!marcado) spin.valor = 1;
    }
    alterandoGancheira = false;
  }
  atualizaDisplaysTaraVazia();
}

void PesagemDesossaDetalhe::SpeedButton4Click(bool doBotao) {
  fechaIndicadorF1();
  if (c(QStringLiteral("cbGancheira")).marcado) {
    cbGancheiraClick(false);
  } else {
    if (c(QStringLiteral("Panel3")).visivel && c(QStringLiteral("SpinGancheira")).habilitado)
      focaSePuder(QStringLiteral("SpinGancheira"));
    c(QStringLiteral("lblTaraGancho")).visivel = false;
    cbGancheiraClick(true);
    db::Params p;
    p.set(QStringLiteral("codigo_produto"), c(QStringLiteral("Edit3")).texto.trimmed());
    const db::Result r = db_.exec(sql::detalhe::taraGancheiraProduto().join(u'\n'), p);
    auto campo = [&](const char* coluna) -> double {
      const int k = r.columnIndex(QLatin1String(coluna));
      return r.rowCount() == 0 || k < 0 || r.isNull(0, k) ? 0 : r.value(0, k).toDouble();
    };
    if (campo("tara_gancheira") > 0) {
      defineTaraGancheira(campo("tara_gancheira"));
      caixa(QStringLiteral("A tara da Gancheira foi fixada nos parâmetros com o valor atual de acordo com o produto informado!"),
            MsgKind::Information);
    } else if (tara_fixa && doBotao) {
      defineTaraGancheira(ParametroProducao(QStringLiteral("TARA_GANCHEIRA")));
      caixa(QStringLiteral("A tara da Gancheira foi fixada nos parâmetros com o valor atual!"), MsgKind::Information);
    } else {
      defineTaraGancheira(0);
    }
    defineTaraBalancim(c(QStringLiteral("edtTaraBalancim")), campo("tara_balancim"));
  }
  // Only the displays are refreshed: the hook-rail tare just announced stays.
  atualizaDisplaysTaraVazia();
  edtTaraGancheiraExit();
}

void PesagemDesossaDetalhe::SpeedButton2Click() {
  fechaIndicadorF1();
  if (c(QStringLiteral("pnlRecipienteIndustrial")).visivel)
    focaSePuder(QStringLiteral("cmbRecipienteIndustrial"));
  else if (tara_fixa)
    caixa(QStringLiteral("A tara da Carretilha foi fixada nos parâmetros com o valor atual!"), MsgKind::Information);
  else
    focaSePuder(QStringLiteral("NumEdit1"));
}

void PesagemDesossaDetalhe::NumEdit1Exit() {
  if (taraCarretilha() < 0) {
    painel(QStringLiteral("Valor da tara carretilha não pode ser menor que zero!"), 20);
    focaSePuder(QStringLiteral("NumEdit1"));
    v_erro = true;
    return;
  }
  if (c(QStringLiteral("DBLookupComboBox1")).habilitado) focaSePuder(QStringLiteral("Edit3"));
  atualizaLiquido(true, false, false);
}

void PesagemDesossaDetalhe::edtTaraGancheiraExit() {
  if (taraGancheira() < 0) {
    painel(QStringLiteral("Valor da tara gancheira não pode ser menor que zero!"), 20);
    focaSePuder(QStringLiteral("edtTaraGancheira"));
    v_erro = true;
    return;
  }
  atualizaLiquido(!c(QStringLiteral("pnlRecipienteIndustrial")).visivel, true, true);
}

void PesagemDesossaDetalhe::chkBalancimClick(bool marcado) {
  Controle& chk = c(QStringLiteral("chkBalancim"));
  Controle& tara = c(QStringLiteral("edtTaraBalancim"));
  chk.marcado = marcado;
  if (marcado) {
    tara.visivel = true;
    if (c(QStringLiteral("Edit3")).texto.trimmed().isEmpty()) {
      MostraMensagem(QStringLiteral("É Necessário informar o produto!"), 18);
      chk.marcado = false;
    } else if (vTaraBalancim > 0) {
      defineTaraBalancim(tara, vTaraBalancim);
    } else {
      MostraMensagem(QStringLiteral("Produto não possui tara balancim cadastrada!"), 18);
      chk.marcado = false;
    }
  }
  if (!chk.marcado) {
    defineTaraBalancim(tara, 0);
    tara.visivel = false;
  }
  atualizaDisplaysTaraVazia();
}

void PesagemDesossaDetalhe::ChkPesagemManualClick(bool marcado) {
  Controle& chk = c(QStringLiteral("ChkPesagemManual"));
  chk.marcado = marcado;
  if (campoFuncionario(Q_Funcionario, "PESAGEM_DESOSSA_LEITOR") != 1) {
    avisa();
    return;
  }
  aplicaPesagemManual();
  avisa();
}

void PesagemDesossaDetalhe::aplicaPesagemManual() {
  const bool marcado = c(QStringLiteral("ChkPesagemManual")).marcado;
  if (marcado) {
    c(QStringLiteral("Edit2")).somenteLeitura = false;
    c(QStringLiteral("B_Confirma")).habilitado = true;
    ligaIndicador(false);
    c(QStringLiteral("Panel9")).visivel = false;
    estado().Pesando = false;
  } else {
    c(QStringLiteral("Edit2")).somenteLeitura = true;
    ligaIndicador(true);
    c(QStringLiteral("B_Confirma")).habilitado = false;
    c(QStringLiteral("Panel9")).visivel = true;
    estado().Pesando = true;
  }
}

void PesagemDesossaDetalhe::Edit2Exit() {
  if (c(QStringLiteral("ChkPesagemManual")).marcado && c(QStringLiteral("Edit2")).valor > 0) {
    estado().Peso_Gravar = c(QStringLiteral("Edit2")).valor;
    PermiteGravar = false;
    B_ConfirmaClick(OrigemConfirmacao::SaidaPeso);
    if (!PermiteGravar) {
      c(QStringLiteral("Edit2")).texto = c(QStringLiteral("Label19")).texto;
      c(QStringLiteral("Edit2")).valor = numeroDoDisplay(QStringLiteral("Label19"));
    }
    if (leitor_usb()) {
      c(QStringLiteral("Edit6")).habilitado = true;
      focaSePuder(QStringLiteral("Edit6"));
    }
  }
  if (campoFuncionario(Q_Funcionario, "PESAGEM_DESOSSA_LEITOR") == 1 && c(QStringLiteral("ChkPesagemManual")).marcado)
    aplicaPesagemManual();
}

void PesagemDesossaDetalhe::nEdtQtdManualExit() {
  if (modo_ == 1 && c(QStringLiteral("Edit2")).valor > 0 && c(QStringLiteral("nEdtQtdManual")).valor > 0) {
    estado().Peso_Gravar = c(QStringLiteral("Edit2")).valor;
    B_ConfirmaClick(OrigemConfirmacao::SaidaQuantidade);
  }
}

// ================================================================ scale and reader

void PesagemDesossaDetalhe::programaLeitura(std::optional<int> espera) {
  if (espera) esperaLeitura_.start(*espera);
}

bool PesagemDesossaDetalhe::leituraDuranteDialogo() {
  if (!dialogoAberto || !dialogoAberto()) return false;
  esperaLeitura_.stop();
  leitura.descartaPendentes();
  return true;
}

void PesagemDesossaDetalhe::chegadaBalanca(const QString& mensagem, devices::LeituraBalanca::Origem origem) {
  if (leituraDuranteDialogo()) return;
  sincronizaEstado();
  programaLeitura(leitura.chegada(mensagem, origem));
  avisa();
}

void PesagemDesossaDetalhe::chegadaLeitor(const QString& codigo) {
  CodBarra = codigo;
  if (leituraEtiqueta) leituraEtiqueta(codigo);
  avisa();
}

void PesagemDesossaDetalhe::conexaoBalanca(bool conectada) {
  static const QString desconectada = QStringLiteral("Balança desconectada. Aguardando reconexão...");
  static const QString reconectada = QStringLiteral("Balança reconectada.");
  const int aviso = ++avisosConexao_;
  if (!conectada) {
    // The displays showed what a scale that no longer talks last sent:
    // blank until it talks again, and nothing it sent before is read now.
    esperaLeitura_.stop();
    leitura.descartaPendentes();
    c(QStringLiteral("Label8")).texto.clear();
    c(QStringLiteral("Label22")).texto.clear();
    if (!barraAntesDaQueda_)
      barraAntesDaQueda_ = std::make_pair(c(QStringLiteral("pnlMensagem")).visivel, c(QStringLiteral("lblMensagem")).texto);
    c(QStringLiteral("pnlMensagem")).visivel = true;
    mostraMensagemBarra(desconectada);
    TocarSom(1);
  } else {
    c(QStringLiteral("pnlMensagem")).visivel = true;
    mostraMensagemBarra(reconectada);
    // the bar shows what it showed before after the screen's usual 3 s,
    // unless something else has written to it meanwhile
    QTimer::singleShot(3000, this, [this, aviso] {
      if (aviso != avisosConexao_ || !barraAntesDaQueda_) return;
      if (c(QStringLiteral("lblMensagem")).texto == reconectada) {
        c(QStringLiteral("pnlMensagem")).visivel = barraAntesDaQueda_->first;
        mostraMensagemBarra(barraAntesDaQueda_->second);
      }
      barraAntesDaQueda_.reset();
      avisa();
    });
  }
  avisa();
}

void PesagemDesossaDetalhe::mostraPeso(const devices::PesoLido& peso) {
  // the refused unit has left the scale (the same rule that arms the next one)
  if (peso.liquido <= 1 || peso.liquido <= estado().PesoMinimoBalanca) unidadeRecusada_ = false;
  c(QStringLiteral("Label8")).texto = devices::formataPesoBalanca(peso.bruto);
  Controle& liquido = c(QStringLiteral("Label22"));
  liquido.texto = devices::formataPesoBalanca(peso.liquido);
  liquido.cor = peso.cor == devices::CorPeso::Verde     ? Cor::Verde
                : peso.cor == devices::CorPeso::Amarelo ? Cor::Amarelo
                                                        : Cor::Vermelho;
  if (mudou) mudou();
}

void PesagemDesossaDetalhe::habilitaConfirma(bool habilitado) { c(QStringLiteral("B_Confirma")).habilitado = habilitado; }

void PesagemDesossaDetalhe::ofertaPeso(double pesoGravar) {
  c(QStringLiteral("Edit2")).valor = pesoGravar;
  c(QStringLiteral("Edit2")).texto = fmt3(pesoGravar);
}

void PesagemDesossaDetalhe::confirmaAutomatico() {
  // Refused once is enough: the same unit read again and again must not
  // bring the refusal back after every dismissal. F5 still confirms it.
  if (unidadeRecusada_ || !Pesando()) return;
  ultimasGravadas.clear();
  B_ConfirmaClick(OrigemConfirmacao::Automatica);
  if (ultimasGravadas.empty()) unidadeRecusada_ = true;
}

void PesagemDesossaDetalhe::marcaF12Manual(bool marcado) { CheckBox2Click(marcado); }

void PesagemDesossaDetalhe::confirmaRespostaBalanca() {
  if (!aguardandoResposta_) return;  // no request of ours is waiting for this
  aguardandoResposta_ = false;
  // The weight was cleared when the request went out: an empty scale or a
  // garbled answer leaves nothing, never the previous unit's weight.
  if (Peso_Gravar() <= 0) {
    TocarSom(1);
    caixa(QStringLiteral("A balança não respondeu com um peso válido. Pesagem não gravada."), MsgKind::Error);
    return;
  }
  B_ConfirmaClick(OrigemConfirmacao::RespostaBalanca);
}

void PesagemDesossaDetalhe::erroLeitura(const QString& mensagem) { caixa(mensagem, MsgKind::Error); }

double PesagemDesossaDetalhe::pesoLinhaAtualGrade() {
  if (!Q_Principal.active() || Q_Principal.eof()) return 0;
  return numero(Q_Principal.fieldValue(QStringLiteral("PESO")));
}

}  // namespace kavro
