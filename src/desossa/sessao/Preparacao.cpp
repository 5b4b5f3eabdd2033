// Set-up and modes: the screen shown for the first time (the order's
// parameters, the station's devices, the employee's permissions and the
// controls each of them shows), and the four weighing modes with what each
// turns on and off.
#include <QCoreApplication>
#include <QDir>
#include <QSettings>

#include "database/Errors.h"
#include "desossa/PesagemDesossaDetalhe.h"
#include "desossa/sessao/Auxiliares.h"
#include "forms/Dialogs.h"

namespace kavro {

namespace {
// the context of these texts in the translation files
struct Tr {
  // Gives tr() the PesagemDesossaDetalhe translation context for the texts below.
  Q_DECLARE_TR_FUNCTIONS(kavro::PesagemDesossaDetalhe)
};
}  // namespace

using namespace sessao;

// A missing file or key keeps the current portaImpressora, because it is passed as the default
// value.
void PesagemDesossaDetalhe::leIniImpressora() {
  const QString arquivo = QDir(db_.settings().workDir).filePath(QStringLiteral("PORTIMPRESSORA.INI"));
  QSettings ini(arquivo, QSettings::IniFormat);
  portaImpressora = ini.value(QStringLiteral("F_PesagemDesossaDetalhe/PORTIMPRESSORA"), portaImpressora).toString();
}

// Runs the numbered set-up steps in order, and later steps read what earlier ones loaded. The
// order query must be positioned before the mode routine runs, the peripheral parameters must be
// read before the reader and scale connect, and the employee must be known before the modes are
// enabled.
void PesagemDesossaDetalhe::FormShow() {
  mostrado_ = true;
  // 1
  taras_.esqueceTaraCarretilhaProduto();
  utiliza_rfid = false;
  c(QStringLiteral("btnOp")).visivel = false;
  ValidandoPallet = false;
  vLendoPallet = false;
  // 2
  Q_OrdemProducao.close();
  Q_OrdemProducao.setParam(QStringLiteral("ID_LINHA_PRODUCAO"), numero(linha(QStringLiteral("ID_LINHA_PRODUCAO"))));
  Q_OrdemProducao.setParam(QStringLiteral("DATA_DESOSSA"), lista_.data);
  Q_OrdemProducao.setParam(QStringLiteral("TERMINAL"), lista_.NomeTerminal);
  // 0 when the list's parameter query is closed or empty. The same value filters the orders and
  // shows the terminal label.
  const double controlaTerminal =
      lista_.Q_Parametros.active() && !lista_.Q_Parametros.eof()
          ? numero(lista_.Q_Parametros.fieldValue(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL")))
          : 0;
  Q_OrdemProducao.setParam(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL"), controlaTerminal);
  const bool etapas = numero(linha(QStringLiteral("POSSUI_ETAPAS_PRODUCAO"))) == 1;
  // A process filter applies only to lines with production stages and a current process row;
  // otherwise 0.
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
  // Version 0 becomes 1, and every other value, including 2, is kept. For example, 0 gives 1 and 3
  // stays 3.
  if (versaoControleEstoque != 2) versaoControleEstoque = versaoControleEstoque == 0 ? 1 : versaoControleEstoque;
  taras_.esqueceTaraBalancimProduto();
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
    // A null or blank setting counts as 0, and so does a failed lookup.
    utiliza_controle_producao = (v.isNull() || v.toString().trimmed().isEmpty()) ? QVariant(0) : v;
  } catch (const std::exception&) {
    utiliza_controle_producao = 0;
  }
  // 7
  qryBalanca.close();
  qryBalanca.setParam(QStringLiteral("NOME_ESTACAO"), NomeEstacao());
  qryBalanca.setParam(QStringLiteral("CODIGO_EMPRESA"), emp);
  qryBalanca.open();
  // Counting the station's scales here lets ExibeSeletorBalanca lock the selector when there is
  // exactly one.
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
  // The port manager's scale list is built once for the life of this object, even if the screen is
  // shown again.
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
    // Quarter labels print unless the setting is present and zero; a missing setting means
    // printing.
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
  // An empty code or "B" gives mode 0 and "M" gives mode 1, but both give 2 when the entry has a
  // slaughter date. "L" gives 2 and "A" gives 3, and any other code keeps the current mode. For
  // example, "M" with a slaughter date gives 2.
  if (padrao.isEmpty() || padrao == QLatin1String("B"))
    inicial = temAbate ? 2 : 0;
  else if (padrao == QLatin1String("M"))
    inicial = temAbate ? 2 : 1;
  else if (padrao == QLatin1String("L"))
    inicial = 2;
  else if (padrao == QLatin1String("A"))
    inicial = 3;
  if (temAbate && (inicial == 0 || inicial == 1)) inicial = 2;
  // defineModo does nothing for the current mode, which is why the tare panels are chosen
  // separately in the else branch.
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
  // Falls back to the scale mode 0 when manual weighing is not allowed for this session.
  if (!modoHabilitado[1] && modo_ == 1) defineModo(0);
  // 15
  {
    // The automatic-weighing box is shown and checked only for employees allowed it and only when
    // the scale does not use the Prix protocol.
    const bool aut = campoFuncionario(Q_Funcionario, "PERMITIR_PESAGEM_DESOSSA_AUT") == 1 &&
                     parametroPeriferico.protocoloBalancaPrix != 1;
    c(QStringLiteral("CheckBox1")).visivel = aut;
    c(QStringLiteral("CheckBox1")).marcado = aut;
  }
  // 16
  {
    Controle& spin = c(QStringLiteral("SpinGancheira"));
    // At least 1, even when the parameter is missing or below 1.
    spin.maximo = Q_Parametros.eof() ? 1 : std::max(1.0, numero(Q_Parametros.fieldValue(QStringLiteral("pecas_maxima_gancheira"))));
    id_endereco_almoxarifado = numero(linha(QStringLiteral("ID_ENDERECO_ALMOXARIFADO")));
    c(QStringLiteral("DBLookupComboBox4")).chave = linha(QStringLiteral("ID_ENDERECO_ALMOXARIFADO"));
    AtualizouOrdem = false;
    c(QStringLiteral("SpeedButton10")).habilitado = false;
  }
  // 17
  if (!c(QStringLiteral("pnlRecipienteIndustrial")).visivel) defineTaraCarretilha(3.3);
  defineTaraGancheira(0);
  taras_.guardaTarasProduto();
  // Loaded after the product tares are stored, so a fixed tare can override them.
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
    // The cursor starts on the lot when yield is used, otherwise on the product.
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
  // Runs the mode routine again, now that the grids, lookups and tare panels are loaded, even if
  // defineModo already ran it in step 12.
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
  // Outside version 2, reclassification alone unlocks the product field.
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
                             ? Tr::tr("Etiqueta Reprocesso")
                             : Tr::tr("Etiqueta Rastreabilidade");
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
  // Layout 0 when the order has no destination row.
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


void PesagemDesossaDetalhe::escolheModo(int modo) {
  // Rejects modes outside 0 to 3 and modes turned off by modoHabilitado, so the index is always
  // checked before use.
  if (modo < 0 || modo > 3 || !modoHabilitado[modo]) {
    avisa();
    return;
  }
  defineModo(modo);
  avisa();
}

// Does nothing for the current mode. Otherwise it syncs the radio group before the mode routine.
void PesagemDesossaDetalhe::defineModo(int modo) {
  if (modo == modo_) return;
  modo_ = modo;
  c(QStringLiteral("cxRadioGroup1")).valor = modo;
  rotinaModo();
}

// The selector shows only in the scale modes 0 and 3. It is disabled and button-coloured when
// there is exactly one scale; none or several keep it enabled.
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
  // The scale handler runs only when the selector is visible, so only in modes 0 and 3.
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
  // Each caller returns right after this message, so every later step is skipped and the previous
  // mode's panels stay as they were.
  auto portaFalta = [&](const QString& oque) {
    MessageRequest r;
    r.caption = Tr::tr("Erro");
    r.kind = MsgKind::Error;
    r.text = Tr::tr("Terminal: %1. É necessário configurar %2 em Parâmetros de Produção!!").arg(estacao, oque);
    dialogs().message(r);
  };
  if (m == 0 || m == 3) {
    // Serial scales ("S") need a port unless the terminal has no serial port. IP scales ("I") need
    // a non-blank address.
    if (p.balancaComunicacao.toUpper() == QLatin1String("S") && p.PortaComunicacao.isEmpty() &&
        p.TerminalSemPortaSerial == 0) {
      portaFalta(Tr::tr("a porta da Balança"));
      return;
    }
    if (p.balancaComunicacao.toUpper() == QLatin1String("I") && p.balancaIP.trimmed().isEmpty()) {
      portaFalta(Tr::tr("o IP da Balança"));
      return;
    }
  }
  // Reader modes need a reader port unless the reader type is "L".
  if ((m == 2 || m == 3) && p.PortaComunicacaoLeitor.isEmpty() && p.TipoLeitor.toUpper() != QLatin1String("L")) {
    portaFalta(Tr::tr("a porta do Leitor"));
    return;
  }
  // 4
  c(QStringLiteral("Panel_Etiqueta")).visivel = false;
  if (c(QStringLiteral("CheckBox2")).marcado) CheckBox2Click(false);
  verifica_forma_entrada = m != 1;
  // The quantity panel appears only in mode 1 and only when manual weighing is permitted.
  c(QStringLiteral("pnlQtdManual")).visivel = m == 1 && pesagemManualPermitida();
  {
    const bool tara = m == 0 || m == 3;
    c(QStringLiteral("Panel3")).visivel = tara;
    c(QStringLiteral("cbGancheira")).habilitado = tara;
    // Leaving the tare modes also unchecks the hook option.
    if (!tara && c(QStringLiteral("cbGancheira")).marcado) cbGancheiraClick(false);
  }
  // 5
  if (m == 0 || m == 1 || m == 3) {
    ExibeEnderecamento();
    // Modes 0 and 1 release the reader; mode 3 keeps it because it reads labels too.
    if (m != 3) {
      DescartaNulosLeitor();
      if (portas_ && portas_->leitorConectado()) portas_->fechaLeitor();
    }
    if (m == 0 || m == 3) {
      // With a scale file configured, only the b_Liga button is shown. Otherwise the first scale
      // is selected, its parameters are read again, and the scale is connected when the terminal
      // has a serial port.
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
    // For form "L", the order's product is filled in and processed as if the operator had left the
    // field, and the order button is shown.
    if (texto(ordemSelecionada(QStringLiteral("FORMA_MOVIMENTACAO"))) == QLatin1String("L")) {
      c(QStringLiteral("Edit3")).texto = texto(ordemSelecionada(QStringLiteral("CODIGO_PRODUTO")));
      Edit3Exit();
      c(QStringLiteral("btnOp")).visivel = true;
    }
    c(QStringLiteral("SpeedButton10")).habilitado = m == 0;
    // Mode 1 sets the caption from captionAbrir before the click; the other weighing modes use
    // captionEncerrar and make the weight read-only.
    if (m == 1) {
      c(QStringLiteral("Panel9")).visivel = false;
      c(QStringLiteral("SpeedButton10")).habilitado = true;
      c(QStringLiteral("SpeedButton10")).texto = captionAbrir();
      SpeedButton10Click();
      if (c(QStringLiteral("cbGancheira")).marcado) cbGancheiraClick(false);
    } else {
      c(QStringLiteral("Panel9")).visivel = true;
      c(QStringLiteral("SpeedButton10")).texto = captionEncerrar();
      SpeedButton10Click();
      c(QStringLiteral("Edit2")).somenteLeitura = true;
      c(QStringLiteral("B_Confirma")).habilitado =
          c(QStringLiteral("ChkPesagemManual")).marcado || parametroPeriferico.protocoloBalancaPrix == 1;
    }
    // Tare fields are editable only in the scale modes and only when no fixed tare is in force.
    const bool taras = (m == 0 || m == 3) && !taras_.fixa();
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
  // Only modes 0 and 1 show the addressing panel; modes 2 and 3 hide it.
  c(QStringLiteral("Panel_Enderecamento")).visivel = modo_ == 0 || modo_ == 1;
}

}  // namespace kavro
