/*
 * Reads a station's peripheral parameters from the database and writes back an item's serial port.
 * One SELECT joins the station row (P), its scale item (PBI) and the item's scale model (B), and
 * COALESCE picks which level wins for each column. The first row fills a
 * TParametrizacaoPeriferico. Parity and flow-control texts become enums, and the port names also
 * get an upper-cased copy. The file also has a temporary-folder helper and small text helpers.
 */
#include "devices/Rotinas.h"

#include <QDir>
#include <cmath>

#include "database/U_Datamodule_Library.h"

namespace kavro {

namespace {

// Item columns that win over the station's when the item has a value.
const char* const kItemSobreEstacao[] = {
    "ARMAZENA_BUFFER", "BITS_DADOS", "BITS_PARADA", "BITS_SEGUNDOS", "CARACTER_ESTAB", "CARACTER_ZERADA",
    "CASAS_DECIMAIS_ARREDONDA_PESO", "CONTROLE_FLUXO", "FIM_STRING", "INICIO_STRING", "INTERVALO_PESO",
    "MASCARA_STRING_PESO", "NUMERO_DECIMAIS", "PARIDADE", "PORTA", "POSICOES_ESTAB", "POSICOES_PESO",
    "QUANTIDADE_VERIFICACAO_PESO", "SLEEP", "TAMANHO_STRING", "UTILIZA_ESTABILIZACAO_BALANCA",
    "VARIACAO_VERIFICACAO_PESO"};

// Station columns read as they are.
const char* const kEstacao[] = {
    "UTILIZA_ESTABILIZACAO_BALANCAO", "PORTA_LEITOR", "TIPO_LEITOR", "STRING_INICIO_LEITOR", "STRING_FIM_LEITOR",
    "BITS_SEGUNDOS_LEITOR", "BITS_DADOS_LEITOR", "BITS_PARADA_LEITOR", "PARIDADE_LEITOR", "CONTROLE_FLUXO_LEITOR",
    "ENVIAR_FEEDBACK_LEITOR_SERIAL", "ATIVA_LEITOR_2", "PORTA_LEITOR_2", "TIPO_LEITOR_2", "STRING_INICIO_LEITOR_2",
    "STRING_FIM_LEITOR_2", "BITS_SEGUNDOS_LEITOR_2", "BITS_DADOS_LEITOR_2", "BITS_PARADA_LEITOR_2",
    "PARIDADE_LEITOR_2", "CONTROLE_FLUXO_LEITOR_2", "ENV_FEEDBACK_LEITOR_SERIAL_2", "UTILIZA_LEITOR_PH",
    "PORTA_LEITOR_PH", "TIPO_LEITOR_PH", "STRING_INICIO_LEITOR_PH", "STRING_FIM_LEITOR_PH",
    "BITS_SEGUNDOS_LEITOR_PH", "BITS_DADOS_LEITOR_PH", "BITS_PARADA_LEITOR_PH", "PARIDADE_LEITOR_PH",
    "CONTROLE_FLUXO_LEITOR_PH", "TAMANHO_MEDICAO_PH", "POSICAO_INICIO_MEDICAO_PH", "NUMERO_DECIMAIS_MEDICAO_PH",
    "USA_SPOOL_IMPRESSAO_ETIQUETA", "TERMINAL_SEM_PORTA_SERIAL", "UTILIZA_RFID", "EQUIP_CLAS_CONFIRMACAO_AUTO",
    "EQUIP_CLAS_CARC_INI_STR", "EQUIP_CLAS_CARC_FIM_STR", "EQUIP_CLAS_PORTA_COMUNICACAO",
    "EQUIP_CLAS_BITS_SEGUNDOS", "EQUIP_CLAS_BITS_DADOS", "EQUIP_CLAS_BITS_PARADA", "EQUIP_CLAS_PARIDADE",
    "EQUIP_CLAS_CONTROLE_FLUXO", "EQUIP_CLAS_INICIO_TOUCINHO", "EQUIP_CLAS_TAMANHO_TOUCINHO",
    "EQUIP_CLAS_INICIO_LOMBO", "EQUIP_CLAS_TAMANHO_LOMBO", "EQUIP_CLAS_INICIO_PCM", "EQUIP_CLAS_TAMANHO_PCM",
    "PORTA_IMPRESSORA_1", "PORTA_IMPRESSORA_2", "TROCAR_PROD_BALANCA_ZERADA", "TERMINAL_DIF"};

// Item columns read as they are.
const char* const kItem[] = {"COMANDO_LEITURA_BALANCA", "PROTOCOLO_CAPTURA_PESO", "COMUNICACAO", "IP", "IP_PORTA",
                             "TAMANHO_BUFFER", "DETECTAR_PORTA_SERIAL"};

// Item columns that win over the model's.
const char* const kItemSobreModelo[] = {"FORMA_ENVIO_PESO", "POSICAO_INICIO_SEQ_PESAGEM", "TAMANHO_SEQ_PESAGEM"};

// Builds the parameter SELECT one line per entry. With comItem the query is tied to one item id;
// without it, the query takes the station's default item. The column lists above decide, column by
// column, whether the item, the station or the model supplies the value.
QStringList sqlParametros(bool comItem) {
  QStringList s;
  s << QStringLiteral("SELECT P.ID_PARAMETRO_BALANCA,");
  s << QStringLiteral("       PBI.ID_PARAMETRO_BALANCA_ITEM,");
  // The model's name is used when the item points to a model; otherwise the station's own BALANCA
  // text is used.
  s << QStringLiteral("       COALESCE(B.NOME_MODELO_BALANCA, P.BALANCA) AS BALANCA,");
  // The model decides the routine; a model without one leaves it to the item.
  s << QStringLiteral("       COALESCE(B.ROTINA, PBI.ROTINA) AS ROTINA,");
  // For each of these columns a null item value falls back to the station's, so an item only
  // overrides what it actually fills in.
  for (const char* c : kItemSobreEstacao)
    s << QStringLiteral("       COALESCE(PBI.%1, P.%1) AS %1,").arg(QLatin1String(c));
  for (const char* c : kItemSobreModelo)
    s << QStringLiteral("       COALESCE(PBI.%1, B.%1) AS %1,").arg(QLatin1String(c));
  for (const char* c : kItem) s << QStringLiteral("       PBI.%1,").arg(QLatin1String(c));
  for (const char* c : kEstacao) s << QStringLiteral("       P.%1,").arg(QLatin1String(c));
  // Every column line ends in a comma. The last one appended comes from kEstacao, which is not
  // empty, so chopping one character from it leaves a valid list before FROM.
  s.last().chop(1);
  s << QStringLiteral("  FROM kavro_pcp.parametro_balanca P");
  // LEFT JOINs keep the station row even when it has no items or the item has no model; the PBI
  // and B columns are then null.
  s << QStringLiteral("  LEFT JOIN kavro_pcp.parametro_balanca_item PBI ON PBI.ID_PARAMETRO_BALANCA = P.ID_PARAMETRO_BALANCA");
  s << QStringLiteral("  LEFT JOIN kavro_pcp.balanca B ON B.ID_BALANCA = PBI.ID_BALANCA");
  s << QStringLiteral(" WHERE P.ESTACAO = :NOME_ESTACAO");
  s << QStringLiteral("   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
  // Without an item id the query takes the item flagged PADRAO = 1. A station with no item at all
  // still matches, because a null PADRAO counts as 1 here.
  if (comItem)
    s << QStringLiteral("   AND PBI.ID_PARAMETRO_BALANCA_ITEM = :ITEM_BALANCA");
  else
    s << QStringLiteral("   AND COALESCE(PBI.PADRAO, 1) = 1");
  return s;
}

// Reads a column as text; a null value gives an empty string.
QString texto(const TQuery& q, const char* c) { return q.fieldValue(QLatin1String(c)).toString(); }
// Reads a column as an int: null gives 0, anything else is rounded to the nearest integer, so
// 9600.0 gives 9600 and 2.5 gives 3.
int inteiro(const TQuery& q, const char* c) {
  const QVariant v = q.fieldValue(QLatin1String(c));
  return v.isNull() ? 0 : static_cast<int>(std::lround(v.toDouble()));
}
// Reads a column as a double so fractional values survive, such as 1.5 stop bits; null gives 0.0.
double real(const TQuery& q, const char* c) {
  const QVariant v = q.fieldValue(QLatin1String(c));
  return v.isNull() ? 0.0 : v.toDouble();
}
// The first character, or an empty string when the text is empty; used for the single stability
// and zero marker characters.
QString primeiro(const QString& s) { return s.left(1); }

}  // namespace

// Matching ignores case, so "par" and "Par" both give ppPar. Any text not listed, including an
// empty one, gives ppEspaco.
TParidadePeriferico paridadeDoTexto(const QString& texto) {
  const QString t = texto.toUpper();
  if (t == QStringLiteral("NENHUM")) return ppNenhum;
  if (t == QStringLiteral("PAR")) return ppPar;
  if (t == QStringLiteral("ÍMPAR")) return ppImpar;
  if (t == QStringLiteral("MARCA")) return ppMarca;
  return ppEspaco;
}

// Matching ignores case; any other text, including an empty one, gives cfNenhum.
TControleFluxo controleFluxoDoTexto(const QString& texto) {
  const QString t = texto.toUpper();
  if (t == QStringLiteral("HARDWARE")) return cfHardware;
  if (t == QStringLiteral("SOFTWARE")) return cfSoftware;
  return cfNenhum;
}

// Same lookup on the application's dataBase() connection.
TParametrizacaoPeriferico BuscaParametrizacaoPeriferico(double codigoEmpresa, const QString& nomeEstacao,
                                                         double itemBalanca) {
  return BuscaParametrizacaoPeriferico(dataBase(), codigoEmpresa, nomeEstacao, itemBalanca);
}

// itemBalanca 0 means no specific item: the station's default item is used. Only the first row of
// the result is read.
TParametrizacaoPeriferico BuscaParametrizacaoPeriferico(TDatabase& db, double codigoEmpresa,
                                                         const QString& nomeEstacao, double itemBalanca) {
  TParametrizacaoPeriferico r;
  TQuery q(db);
  const bool comItem = itemBalanca != 0;
  q.SQL = sqlParametros(comItem);
  q.setParam(QStringLiteral("NOME_ESTACAO"), nomeEstacao);
  q.setParam(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
  if (comItem) q.setParam(QStringLiteral("ITEM_BALANCA"), itemBalanca);
  q.open();
  // With no matching row the result stays default-constructed and Parametrizado stays false, which
  // is how a caller can tell an unconfigured station.
  if (q.eof()) return r;

  r.Parametrizado = true;
  r.ArmazenaBuffer = inteiro(q, "ARMAZENA_BUFFER") == 1;
  r.Balanca = texto(q, "BALANCA").toUpper();
  // When neither the model nor the item names a routine, "G" is used, the generic routine
  // LeituraBalanca parses with TBalanca.
  r.TipoRotinaBalanca = q.isNull(QStringLiteral("ROTINA")) ? QStringLiteral("G") : texto(q, "ROTINA").toUpper();
  r.PortaDispositivo = texto(q, "PORTA");
  // PortaDispositivo keeps the text as stored, while PortaComunicacao is an upper-cased copy for
  // comparisons.
  r.PortaComunicacao = r.PortaDispositivo.toUpper();
  r.TempoEspera = inteiro(q, "SLEEP");
  r.CaracterEstab = primeiro(texto(q, "CARACTER_ESTAB"));
  r.CaracterOsc = primeiro(texto(q, "CARACTER_ZERADA"));
  r.MascaraStringPeso = texto(q, "MASCARA_STRING_PESO");
  // inteiro's result is narrowed to qint16 here; values outside that range do not fit.
  r.UtilizaEstabilizacaoBalanca = static_cast<qint16>(inteiro(q, "UTILIZA_ESTABILIZACAO_BALANCA"));
  r.UtilizaEstabilizacaoBalancao = inteiro(q, "UTILIZA_ESTABILIZACAO_BALANCAO");
  r.TamanhoBuffer = inteiro(q, "TAMANHO_BUFFER");
  r.TamanhoString = static_cast<qint16>(inteiro(q, "TAMANHO_STRING"));
  r.NumeroDecimais = static_cast<qint16>(inteiro(q, "NUMERO_DECIMAIS"));
  // The start and end characters are stored as character codes; LeituraBalanca turns them back
  // into characters to find a frame's delimiters.
  r.CaracterInicio = inteiro(q, "INICIO_STRING");
  r.CaracterFim = inteiro(q, "FIM_STRING");
  r.PosicoesInicioPeso = static_cast<qint16>(inteiro(q, "POSICOES_PESO"));
  r.PosicoesInicioEstab = static_cast<qint16>(inteiro(q, "POSICOES_ESTAB"));
  r.QuantidadeVerificacaoPeso = static_cast<qint16>(inteiro(q, "QUANTIDADE_VERIFICACAO_PESO"));
  r.VariacaoVerificacaoPeso = inteiro(q, "VARIACAO_VERIFICACAO_PESO");
  r.BitsSegundos = inteiro(q, "BITS_SEGUNDOS");
  r.BitsDados = inteiro(q, "BITS_DADOS");
  r.BitsParada = real(q, "BITS_PARADA");
  r.Paridade = paridadeDoTexto(texto(q, "PARIDADE"));
  r.ControleFluxo = controleFluxoDoTexto(texto(q, "CONTROLE_FLUXO"));
  r.IntervaloPeso = inteiro(q, "INTERVALO_PESO");

  // From here on the reader, second reader, pH reader, classification equipment and printer
  // columns come from the station row only, whatever item is chosen.
  r.PortaDispositivoLeitor = texto(q, "PORTA_LEITOR");
  r.PortaComunicacaoLeitor = r.PortaDispositivoLeitor.toUpper();
  r.TipoLeitor = texto(q, "TIPO_LEITOR");
  r.StringInicioLeitor = texto(q, "STRING_INICIO_LEITOR");
  r.StringFimLeitor = texto(q, "STRING_FIM_LEITOR");
  r.BitsSegundosLeitor = inteiro(q, "BITS_SEGUNDOS_LEITOR");
  r.BitsDadosLeitor = inteiro(q, "BITS_DADOS_LEITOR");
  r.BitsParadaLeitor = real(q, "BITS_PARADA_LEITOR");
  r.ParidadeLeitor = paridadeDoTexto(texto(q, "PARIDADE_LEITOR"));
  r.ControleFluxoLeitor = controleFluxoDoTexto(texto(q, "CONTROLE_FLUXO_LEITOR"));
  r.EnviarFeedBackLeitorSerial = inteiro(q, "ENVIAR_FEEDBACK_LEITOR_SERIAL");

  // These three come from the item, or from the model when the item leaves them null.
  r.FormaEnvioPeso = inteiro(q, "FORMA_ENVIO_PESO");
  r.PosicaoInicioIndicadorPesagem = inteiro(q, "POSICAO_INICIO_SEQ_PESAGEM");
  r.TamanhoIndicadorPesagem = inteiro(q, "TAMANHO_SEQ_PESAGEM");

  r.AtivaLeitor2 = inteiro(q, "ATIVA_LEITOR_2");
  r.PortaDispositivoLeitor2 = texto(q, "PORTA_LEITOR_2");
  r.PortaComunicacaoLeitor2 = r.PortaDispositivoLeitor2.toUpper();
  r.TipoLeitor2 = texto(q, "TIPO_LEITOR_2");
  r.StringInicioLeitor2 = texto(q, "STRING_INICIO_LEITOR_2");
  r.StringFimLeitor2 = texto(q, "STRING_FIM_LEITOR_2");
  r.BitsSegundosLeitor2 = inteiro(q, "BITS_SEGUNDOS_LEITOR_2");
  r.BitsDadosLeitor2 = inteiro(q, "BITS_DADOS_LEITOR_2");
  r.BitsParadaLeitor2 = real(q, "BITS_PARADA_LEITOR_2");
  r.ParidadeLeitor2 = paridadeDoTexto(texto(q, "PARIDADE_LEITOR_2"));
  r.ControleFluxoLeitor2 = controleFluxoDoTexto(texto(q, "CONTROLE_FLUXO_LEITOR_2"));
  r.EnviarFeedBackLeitorSerial2 = inteiro(q, "ENV_FEEDBACK_LEITOR_SERIAL_2");

  r.PortaDispositivoLeitorPH = texto(q, "PORTA_LEITOR_PH");
  r.PortaComunicacaoLeitorPH = r.PortaDispositivoLeitorPH.toUpper();
  r.TipoLeitorPH = texto(q, "TIPO_LEITOR_PH");
  r.BitsSegundosLeitorPH = inteiro(q, "BITS_SEGUNDOS_LEITOR_PH");
  r.BitsDadosLeitorPH = inteiro(q, "BITS_DADOS_LEITOR_PH");
  r.BitsParadaLeitorPH = real(q, "BITS_PARADA_LEITOR_PH");
  r.ParidadeLeitorPH = paridadeDoTexto(texto(q, "PARIDADE_LEITOR_PH"));
  r.ControleFluxoLeitorPH = controleFluxoDoTexto(texto(q, "CONTROLE_FLUXO_LEITOR_PH"));
  r.TerminalPossuiLeitorPH = inteiro(q, "UTILIZA_LEITOR_PH");
  r.StringInicioLeitorPH = texto(q, "STRING_INICIO_LEITOR_PH");
  r.StringFimLeitorPH = texto(q, "STRING_FIM_LEITOR_PH");
  r.TamanhoMedicaoPH = inteiro(q, "TAMANHO_MEDICAO_PH");
  r.PosicaoInicioMedicaoPH = inteiro(q, "POSICAO_INICIO_MEDICAO_PH");
  r.NumeroDecimaisMedicaoPH = inteiro(q, "NUMERO_DECIMAIS_MEDICAO_PH");

  r.UsaSpoolImpressaoEtiqueta = inteiro(q, "USA_SPOOL_IMPRESSAO_ETIQUETA") == 1;
  r.TerminalSemPortaSerial = inteiro(q, "TERMINAL_SEM_PORTA_SERIAL");
  r.utilizaRFID = inteiro(q, "UTILIZA_RFID");

  r.EquipClasConfirmacaoAuto = inteiro(q, "EQUIP_CLAS_CONFIRMACAO_AUTO") == 1;
  r.EquipClasCarcIniStr = texto(q, "EQUIP_CLAS_CARC_INI_STR");
  r.EquipClasCarcFimStr = texto(q, "EQUIP_CLAS_CARC_FIM_STR");
  r.EquipClasPortaDispositivo = texto(q, "EQUIP_CLAS_PORTA_COMUNICACAO");
  r.EquipClasPortaComunicacao = r.EquipClasPortaDispositivo.toUpper();
  r.EquipClasBitsSegundos = inteiro(q, "EQUIP_CLAS_BITS_SEGUNDOS");
  r.EquipClasBitsDados = inteiro(q, "EQUIP_CLAS_BITS_DADOS");
  r.EquipClasBitsParada = real(q, "EQUIP_CLAS_BITS_PARADA");
  r.EquipClasParidade = paridadeDoTexto(texto(q, "EQUIP_CLAS_PARIDADE"));
  r.EquipClasControleFluxo = controleFluxoDoTexto(texto(q, "EQUIP_CLAS_CONTROLE_FLUXO"));
  r.PosicaoInicialToucinho = static_cast<qint16>(inteiro(q, "EQUIP_CLAS_INICIO_TOUCINHO"));
  r.TamanhoToucinho = static_cast<qint16>(inteiro(q, "EQUIP_CLAS_TAMANHO_TOUCINHO"));
  r.PosicaoInicialLombo = static_cast<qint16>(inteiro(q, "EQUIP_CLAS_INICIO_LOMBO"));
  r.TamanhoLombo = static_cast<qint16>(inteiro(q, "EQUIP_CLAS_TAMANHO_LOMBO"));
  r.PosicaoCarneMagra = static_cast<qint16>(inteiro(q, "EQUIP_CLAS_INICIO_PCM"));
  r.TamanhoCarneMagra = static_cast<qint16>(inteiro(q, "EQUIP_CLAS_TAMANHO_PCM"));

  // The columns from here that kItem lists are the item's own, with no fallback to the station or
  // the model.
  r.ComandoLeituraPrix = static_cast<qint16>(inteiro(q, "COMANDO_LEITURA_BALANCA"));
  r.protocoloBalancaPrix = static_cast<qint16>(inteiro(q, "PROTOCOLO_CAPTURA_PESO"));
  r.trocarProdBalancaZerada = static_cast<qint16>(inteiro(q, "TROCAR_PROD_BALANCA_ZERADA"));
  // protocoloCapturaPeso and protocoloBalancaPrix are both filled from PROTOCOLO_CAPTURA_PESO.
  r.protocoloCapturaPeso = static_cast<qint16>(inteiro(q, "PROTOCOLO_CAPTURA_PESO"));
  r.portaImpressora1 = texto(q, "PORTA_IMPRESSORA_1");
  r.portaImpressora2 = texto(q, "PORTA_IMPRESSORA_2");
  r.balancaComunicacao = texto(q, "COMUNICACAO");
  r.balancaIP = texto(q, "IP");
  // IP_PORTA is narrowed to quint16, the range of a TCP port.
  r.balancaIpPorta = static_cast<quint16>(inteiro(q, "IP_PORTA"));
  r.terminalDIF = static_cast<qint16>(inteiro(q, "TERMINAL_DIF"));
  r.detectar_porta_serial = static_cast<qint16>(inteiro(q, "DETECTAR_PORTA_SERIAL"));
  // The ids are kept as QVariant, so a station without items leaves the item id null rather than
  // 0.
  r.id_parametro_balanca_item = q.fieldValue(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"));
  r.id_parametro_balanca = q.fieldValue(QStringLiteral("ID_PARAMETRO_BALANCA"));
  return r;
}

// Same update on the application's dataBase() connection.
void SetarPortaSerialBalanca(const TParametrizacaoPeriferico& parametros, const QString& porta) {
  SetarPortaSerialBalanca(dataBase(), parametros, porta);
}

// A blank or whitespace-only port changes nothing. Otherwise the stored procedure records the port
// for the parameters' item id.
void SetarPortaSerialBalanca(TDatabase& db, const TParametrizacaoPeriferico& parametros, const QString& porta) {
  if (porta.trimmed().isEmpty()) return;
  TQuery q(db);
  q.SQL << QStringLiteral(
      "CALL kavro_pcp.pkg_parametro_balanca_item__setar_porta_serial_balanca(:p_id_parametro_balanca_item, :p_porta)");
  q.setParam(QStringLiteral("p_id_parametro_balanca_item"), parametros.id_parametro_balanca_item);
  q.setParam(QStringLiteral("p_porta"), porta);
  q.execSQL();
}

// The folder sits under the system temporary path, or under /tmp/KAVRO/ when that path is empty or
// missing. It is created if needed and returned with a trailing slash, so callers can append a
// file name.
QString PastaTemporaria() {
  QString pasta;
  const QString sistema = QDir::tempPath();
  if (!sistema.isEmpty() && QDir(sistema).exists())
    pasta = QDir(sistema).filePath(QStringLiteral("DORVEX")) + QLatin1Char('/');
  else
    pasta = QStringLiteral("/tmp/KAVRO/");
  QDir().mkpath(pasta);
  return pasta;
}

// Returns a copy with every occurrence of a replaced by b; the input is left untouched.
QString SubstituiCaracter(const QString& texto, QChar a, QChar b) {
  QString r = texto;
  r.replace(a, b);
  return r;
}

// Keeps only the ASCII digits, so "1.234,5" gives "12345" and a text with no digits gives an empty
// string.
QString SomenteNumeros(const QString& texto) {
  QString r;
  for (QChar c : texto)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) r += c;
  return r;
}

// Port names are compared ignoring case, so "com3" and "COM3" count as the same port.
bool mesmaPorta(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace kavro
