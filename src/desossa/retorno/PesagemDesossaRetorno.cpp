/*
 * Records returned weights against a production order chosen in a list form, and prints a label
 * for each box recorded. A label that is read or typed is first normalised and then looked up in
 * lote_entrada and pesagem_desossa. Scale strings become gross and net weights, and a confirmed
 * weighing inserts a new lote_entrada row and an entrada_desossa_retorno row in one transaction
 * before the print is requested. Flags such as pesagemAberta, Pesando, Nova_Pesagem,
 * confirmaHabilitado and Estorno carry the state between calls, and every action ends in notifica
 * so the screen can refresh. Q_DadosEtiqueta holds the label being weighed and Q_PesagemRetorno
 * holds the order's grid. PesagemDesossaRetornoEstorno finds one return by box number and deletes
 * both rows it created.
 */
#include "desossa/retorno/PesagemDesossaRetorno.h"

#include <QCoreApplication>
#include <QLocale>

#include "desossa/PesagemDesossaLista.h"
#include "forms/Dialogs.h"
#include "forms/Mensagens.h"

namespace kavro {

namespace {
// the context of these texts in the translation files
struct Tr {
  // Gives tr() the context kavro::PesagemDesossaRetorno, so these texts are looked up under that
  // class in the translation files.
  Q_DECLARE_TR_FUNCTIONS(kavro::PesagemDesossaRetorno)
};
}  // namespace

namespace {

// Returns the newest lote_entrada row for the box number within the order.
// id_item_recepcao_produto falls back to the return row that created this lot. id_idioma_pcp is
// the smallest language on the order's PCP table and is used when the lot has none. PD.peso comes
// back as PESO_DESOSSA, the ceiling that confirma checks total returns against.
const QString kSqlDadosEtiqueta = QStringLiteral(
    "SELECT LE.id_lote_entrada, LE.sequencial_produto, LE.data_validade, LE.data_producao, LE.tipo_embalagem,"
    "       LE.origem, COALESCE(LE.id_item_recepcao_produto, R.id_item_recepcao_produto) AS id_item_recepcao_produto,"
    "       LE.id_idioma, P.descricao, P.codigo_produto, M.id_layout_exp, L.descricao AS descricao_linha,"
    "       T.data_programacao, PD.peso AS peso_desossa, O.id_tabela_pcp AS id_tabela_pcp_producao,"
    "       (SELECT min(I.id_idioma) FROM kavro_pcp.item_tabela_pcp I WHERE I.id_tabela_pcp = O.id_tabela_pcp)"
    "         AS id_idioma_pcp,"
    "       LE.codigo_sif, LE.data_impressa, P.imprimir_etiqueta_producao"
    "  FROM kavro_pcp.lote_entrada LE"
    "  JOIN kavro_pec.pesagem_desossa PD ON PD.id_lote_entrada = LE.id_lote_entrada"
    "  JOIN kavro_pcp.ordem_producao O ON O.id_ordem_producao = PD.id_ordem_producao"
    "  JOIN kavro_pcp.tabela_pcp T ON T.id_tabela_pcp = O.id_tabela_pcp"
    "  LEFT JOIN kavro_pcp.linha_producao L ON L.id_linha_producao = T.id_linha_producao"
    "  JOIN kavro_ven.produto P ON P.sequencial_produto = LE.sequencial_produto"
    "  LEFT JOIN kavro_mat.material M ON M.codigo_material = P.codigo_material"
    "  LEFT JOIN kavro_pec.entrada_desossa_retorno R ON R.id_lote_entrada_retorno = LE.id_lote_entrada"
    " WHERE LE.numero_caixa = :NUMERO_CAIXA"
    "   AND PD.id_ordem_producao = kavro.numero_para_id(CAST(:ID_ORDEM_PRODUCAO AS numeric))"
    " ORDER BY LE.id_lote_entrada DESC");

// Lists the order's returns, newest first, with the fields a second-via label needs. Row 0 is
// where atualizaGrade points linhaGrade and what the reversal's F2 takes as the latest weighing.
const QString kSqlPesagemRetorno = QStringLiteral(
    "SELECT R.id_entrada_desossa_retorno, R.id_ordem_producao, R.id_lote_entrada_lido, R.peso_retorno,"
    "       R.qtde_pecas_retorno, R.id_lote_entrada_retorno, R.id_item_recepcao_produto,"
    "       LE.numero_caixa, LE.peso, LE.data_producao, LE.data_validade, LE.quantidade, LE.segunda_via, LE.id_idioma,"
    "       LE.id_lote_entrada, P.descricao, P.codigo_produto, M.id_layout_exp, P.imprimir_etiqueta_producao,"
    "       (SELECT min(I.id_idioma) FROM kavro_pcp.item_tabela_pcp I WHERE I.id_tabela_pcp = O.id_tabela_pcp)"
    "         AS id_idioma_pcp"
    "  FROM kavro_pec.entrada_desossa_retorno R"
    "  JOIN kavro_pcp.lote_entrada LE ON LE.id_lote_entrada = R.id_lote_entrada_retorno"
    "  JOIN kavro_pcp.ordem_producao O ON O.id_ordem_producao = R.id_ordem_producao"
    "  JOIN kavro_ven.produto P ON P.sequencial_produto = LE.sequencial_produto"
    "  LEFT JOIN kavro_mat.material M ON M.codigo_material = P.codigo_material"
    " WHERE R.id_ordem_producao = kavro.numero_para_id(CAST(:ID_ORDEM_PRODUCAO AS numeric))"
    " ORDER BY R.id_entrada_desossa_retorno DESC");

// Decimal places are the characters after the mask's dot, so "#0.000" gives 3 and "##,###,##0"
// gives 0. A comma in the mask switches to the English locale, which adds group separators. For
// example, 1234.5 with "##,###,##0.000" gives "1,234.500", while 1234.5 with "0.00" gives
// "1234.50".
QString fmt(double v, const char* mascara) {
  // "#0.000", "0.00", "###,###,##0.00": decimals with "."
  const QString m = QString::fromLatin1(mascara);
  const int casas = m.contains(u'.') ? int(m.size() - m.indexOf(u'.') - 1) : 0;
  if (m.contains(u',')) return QLocale(QLocale::English).toString(v, 'f', casas);
  return QString::number(v, 'f', casas);
}

// Null and invalid values count as 0, so a missing id or weight compares as zero instead of
// failing. nulo turns both cases into the same empty QVariant before the value is passed on as a
// parameter.
double num(const QVariant& v) { return v.isNull() || !v.isValid() ? 0.0 : v.toDouble(); }
QVariant nulo(const QVariant& v) { return v.isNull() || !v.isValid() ? QVariant() : v; }

// Standard message used by the weighing checks; each caller picks the font size.
void padrao(const QString& texto, int fonte) { MostraMensagemPadrao(texto, fonte, true); }

}  // namespace

// Both queries share db and get their SQL once here. They are only opened later, after the order
// and box parameters are set.
PesagemDesossaRetorno::PesagemDesossaRetorno(TDatabase& db, PesagemDesossaLista& lista, EntradaRetorno entrada)
    : Q_DadosEtiqueta(db), Q_PesagemRetorno(db), db_(db), lista_(lista), entrada_(std::move(entrada)) {
  Q_DadosEtiqueta.SQL = QStringList{kSqlDadosEtiqueta};
  Q_PesagemRetorno.SQL = QStringList{kSqlPesagemRetorno};
}

PesagemDesossaRetorno::~PesagemDesossaRetorno() = default;

// mudou is an optional callback, so the class also works with no screen attached.
void PesagemDesossaRetorno::notifica() {
  if (mudou) mudou();
}

// The order id comes from the list form's current row, and every query here filters by it. Moving
// that row therefore changes which order is weighed and shown.
QVariant PesagemDesossaRetorno::ordemDaLista() const { return lista_.ordem(QStringLiteral("ID_ORDEM_PRODUCAO")); }

// Reopens the grid for the current order. It resets the selection to row 0, or to -1 when the grid
// is empty, which segundaVia reads as nothing to print.
void PesagemDesossaRetorno::atualizaGrade() {
  Q_PesagemRetorno.close();
  Q_PesagemRetorno.setParam(QStringLiteral("ID_ORDEM_PRODUCAO"), num(ordemDaLista()));
  Q_PesagemRetorno.open();
  linhaGrade = Q_PesagemRetorno.recordCount() > 0 ? 0 : -1;
}

// A -------------------------------------------------------------------------

void PesagemDesossaRetorno::FormShow() {
  // The tare is copied once from the entry data; confirma rejects it later if it is negative.
  tara = entrada_.tara;
  atualizaGrade();
  balanca_.configura(entrada_.balanca);
  Estorno = false;
  confirmaHabilitado = false;
  automaticaHabilitada = false;
  taraHabilitada = false;
  // Reader type "L" starts in manual typing, and "S" switches the serial reader on when a callback
  // for it exists.
  manual = entrada_.periferico.TipoLeitor.toUpper() == QLatin1String("L");
  if (entrada_.periferico.TipoLeitor.toUpper() == QLatin1String("S") && leitorSerial) leitorSerial(true);
  nomeTerminal = NomeEstacao();
  pesagemAberta = false;
  mensagem.clear();
  automatica = false;
  // Automatic confirmation is offered only when prix() is false.
  automaticaHabilitada = !prix();
  notifica();
}

// B -------------------------------------------------------------------------

void PesagemDesossaRetorno::abreFechaPesagem() {
  automaticaHabilitada = !prix();
  taraHabilitada = true;
  edtEtiqueta.clear();
  edtProduto.clear();
  descricaoProduto.clear();
  // Each call flips the weighing open or closed and always clears the label, the product and both
  // weights first.
  pesagemAberta = !pesagemAberta;
  Pesando = false;
  pesoBruto = pesoLiquido = 0;
  if (pesagemAberta) {
    Nova_Pesagem = true;
    // Opening pre-fills the product of the list's current order and looks it up; an empty code
    // skips the lookup.
    edtProduto = lista_.ordem(QStringLiteral("CODIGO_PRODUTO")).toString();
    if (!edtProduto.isEmpty()) saiProduto();
  } else {
    Nova_Pesagem = false;
  }
  aplicaManual();
}

// C -------------------------------------------------------------------------

void PesagemDesossaRetorno::saiProduto() {
  // Searches the product among the weighings of the list's PCP table. On a hit it moves the list
  // to that weighing's order, and only then refreshes the grid, so the grid follows the located
  // order.
  if (edtProduto.trimmed().isEmpty()) return;
  const db::Result r = db_.exec(
      QStringLiteral("SELECT P.descricao, O.id_ordem_producao FROM kavro_pec.pesagem_desossa PD"
                     "  JOIN kavro_ven.produto P ON P.sequencial_produto = PD.sequencial_produto"
                     "  JOIN kavro_pcp.ordem_producao O ON O.id_ordem_producao = PD.id_ordem_producao"
                     " WHERE O.id_tabela_pcp = kavro.numero_para_id(CAST(:ID_TABELA_PCP AS numeric))"
                     "   AND P.codigo_produto = :CODIGO_PRODUTO LIMIT 1"),
      {{QStringLiteral("ID_TABELA_PCP"), num(lista_.ordem(QStringLiteral("ID_TABELA_PCP")))},
       {QStringLiteral("CODIGO_PRODUTO"), edtProduto.trimmed()}});
  // When the product is not found, the list position and grid stay as they were, and only the
  // description is cleared.
  if (r.empty()) {
    descricaoProduto.clear();
    MessageRequest m;
    m.caption = Tr::tr("Atenção");
    m.text = Tr::tr("Produto não Localizado!");
    m.kind = MsgKind::Warning;
    dialogs().message(m);
    notifica();
    return;
  }
  descricaoProduto = r.value(0, 0).toString();
  lista_.Q_PesagemDesossa.locate(QStringLiteral("ID_ORDEM_PRODUCAO"), r.value(0, 1));
  atualizaGrade();
  notifica();
}

// D -------------------------------------------------------------------------

void PesagemDesossaRetorno::alternaManual() {
  // Toggling manual mode also clears the label and resyncs the serial reader through aplicaManual.
  manual = !manual;
  aplicaManual();
}

void PesagemDesossaRetorno::aplicaManual() {
  edtEtiqueta.clear();
  // The serial reader runs only while not in manual mode, and only for reader type "S".
  if (leitorSerial && entrada_.periferico.TipoLeitor.toUpper() == QLatin1String("S")) leitorSerial(!manual);
  mensagem.clear();
  notifica();
}

// A scanner packet is treated as typed text followed by leaving the field; blank packets are
// ignored.
void PesagemDesossaRetorno::leituraLeitor(const QString& pacote) {
  const QString t = pacote.trimmed();
  if (t.isEmpty()) return;
  edtEtiqueta = t;
  saiEtiqueta();
}

// Finds the barcode parameter whose campo_chave equals the label length. It returns qtd_digitos of
// that parameter's first NUMERO_CAIXA item by position, or nullopt when there is no such row or
// the value is null.
std::optional<int> PesagemDesossaRetorno::digitosNumeroCaixa(int tamanho) {
  const db::Result r = db_.exec(
      QStringLiteral("SELECT I.qtd_digitos FROM kavro_pcp.parametro_codigo_barras P"
                     "  JOIN kavro_pcp.item_parametro_codigo_barras I"
                     "    ON I.id_parametro_codigo_barras = P.id_parametro_codigo_barras"
                     " WHERE P.campo_chave = :campo_chave AND upper(I.coluna_relacionada) = 'NUMERO_CAIXA'"
                     " ORDER BY I.posicao LIMIT 1"),
      {{QStringLiteral("campo_chave"), tamanho}});
  if (r.empty() || r.isNull(0, 0)) return std::nullopt;
  return r.value(0, 0).toInt();
}

// Pads short typed labels to 16 characters. A label that starts with R or A keeps that letter and
// gets zeros after it, so "R123" becomes "R" plus 12 zeros plus "123". Any other label gets "R"
// and zeros in front, so "123" becomes "R" plus 12 zeros plus "123". "PA", non-manual input, 16 or
// more characters, and a length equal to the configured digit count are all returned unchanged.
QString PesagemDesossaRetorno::normaliza(const QString& texto, bool manual, const std::optional<int>& digitos) {
  if (texto == QLatin1String("PA") || !manual || texto.size() >= 16) return texto;
  if (digitos && *digitos == texto.size()) return texto;
  if (texto.startsWith(u'R') || texto.startsWith(u'A'))
    return texto.left(1) + QString(16 - texto.size(), u'0') + texto.mid(1);
  return QStringLiteral("R") + QString(15 - texto.size(), u'0') + texto;
}

void PesagemDesossaRetorno::saiEtiqueta() {
  const QString t = edtEtiqueta.trimmed();
  if (t.isEmpty()) return;
  // The same guard as in normaliza is repeated here so the digit-count query runs only when
  // padding can apply.
  edtEtiqueta = (t != QLatin1String("PA") && manual && t.size() < 16)
                    ? normaliza(t, manual, digitosNumeroCaixa(int(t.size())))
                    : t;
  CodBarra = edtEtiqueta;
  // A rejected label resets the weighing. An accepted one sets Pesando, which lets chegadaBalanca
  // start using scale readings.
  if (!ValidaEtiquetaLida()) {
    ReiniciaPesagem();
  } else {
    Pesando = true;
  }
  notifica();
}

// Pesando is cleared first, so scale readings that arrive during validation are dropped.
bool PesagemDesossaRetorno::ValidaEtiquetaLida() {
  Pesando = false;
  Q_DadosEtiqueta.close();
  Q_DadosEtiqueta.setParam(QStringLiteral("NUMERO_CAIXA"), edtEtiqueta);
  Q_DadosEtiqueta.setParam(QStringLiteral("ID_ORDEM_PRODUCAO"), num(ordemDaLista()));
  Q_DadosEtiqueta.open();
  if (Q_DadosEtiqueta.eof()) {
    MessageRequest m;
    m.style = MessageStyle::Padrao;
    m.text = Tr::tr("Etiqueta inválida, ou não Efetuada a Entrada na Desossa!");
    m.fontSize = 16;
    m.errorSound = true;
    dialogs().message(m);
  }
  // With no row found, plano is 0, so an unknown label shows both the invalid-label message and
  // the order message.
  const double plano = Q_DadosEtiqueta.eof() ? 0 : num(Q_DadosEtiqueta.fieldValue(QStringLiteral("ID_TABELA_PCP_PRODUCAO")));
  if (plano == 0) {
    padrao(Tr::tr("Não foi encontrada a Ordem de Produção para a Etiqueta Lida!"), 24);
    erro = erro_codigo_barras = true;
    return false;
  }
  // The order counts as active when its PCP table has an open hours-history row whose situacao is
  // 'A' or 'E'.
  const db::Result ativo = db_.exec(
      QStringLiteral("SELECT 1 FROM kavro_pcp.historico_horas_tabela_pcp WHERE id_tabela_pcp = :id"
                     " AND situacao IN ('A', 'E') AND data_fim IS NULL LIMIT 1"),
      {{QStringLiteral("id"), qint64(plano)}});
  if (ativo.empty()) {
    // The refusal message names the order, its line and its programming date taken from the label
    // row.
    const QVariant data = Q_DadosEtiqueta.fieldValue(QStringLiteral("DATA_PROGRAMACAO"));
    padrao(Tr::tr("Atenção! \nA Ordem de Produção %1 Linha: %2 Data: %3\n , não esta ativa no Controle de Produção!")
               .arg(QString::number(qint64(plano)),
                    Q_DadosEtiqueta.fieldValue(QStringLiteral("DESCRICAO_LINHA")).toString(),
                    data.toDate().toString(QStringLiteral("dd/MM/yyyy"))),
           24);
    erro = erro_codigo_barras = true;
    return false;
  }
  return true;
}

// E -------------------------------------------------------------------------

void PesagemDesossaRetorno::chegadaBalanca(const QString& msg) {
  // Readings are ignored until a label has been accepted. Parsing errors are shown here and not
  // passed on, and the screen is refreshed either way.
  if (!Pesando) return;
  try {
    LeituraGenerica(msg);
  } catch (const std::exception& e) {
    MessageRequest m;
    m.caption = Tr::tr("Erro");
    m.kind = MsgKind::Error;
    m.text = Tr::tr("Erro na Rotina de Pesagem Genérica. Erro:") + QString::fromUtf8(e.what());
    dialogs().message(m);
  }
  notifica();
}

// Nova_Pesagem arms a weighing. Once it is false, a stable positive weight only sets
// confirmaHabilitado to prix() until the scale reads zero or less. For example, with a tare of
// 1.5, a stable gross of 21.5 gives a net of 20.0 and enables confirm, and automatic mode records
// it at once. The next 21.5 does nothing until the scale has gone back to zero.
void PesagemDesossaRetorno::LeituraGenerica(const QString& msg) {
  balanca_.processarString(msg);
  if (!balanca_.StringProcessada) return;
  const double bruto = balanca_.Peso;
  pesoBruto = bruto;
  pesoLiquido = bruto - tara;
  if (balanca_.PesoEstavel) {
    if (!Nova_Pesagem && bruto <= 0) Nova_Pesagem = true;
    if (bruto <= 0) return;
    if (!Nova_Pesagem) {
      confirmaHabilitado = prix();
      return;
    }
    confirmaHabilitado = true;
    if (automatica) confirma(false);
  } else {
    confirmaHabilitado = prix();
    if (bruto <= 0) Nova_Pesagem = true;
  }
}

// F -------------------------------------------------------------------------

void PesagemDesossaRetorno::confirma(bool peloUsuario) {
  // With prix and a user press, this only asks the scale for a reading: it sends the configured
  // command byte when there is one and returns. Recording happens only in a later call with
  // peloUsuario false.
  if (prix() && peloUsuario) {
    if (!pesagemAberta) {
      padrao(Tr::tr("É Necessário abrir a pesagem! "), 27);
      return;
    }
    Pesando = true;
    if (enviaComandoBalanca && entrada_.balanca.comandoLeituraPrix > 0)
      enviaComandoBalanca(QByteArray(1, char(entrada_.balanca.comandoLeituraPrix)));
    aguardandoPesagem = false;
    notifica();
    return;
  }
  // The enable state is captured before the checks. It decides both whether a record is written
  // and whether the fields are cleared; when confirm is not enabled, the checks still show their
  // messages but nothing is written.
  const bool habilitado = confirmaHabilitado;
  erro = false;
  auto recusa = [&](const QString& t) {
    padrao(t, 24);
    erro = true;
  };
  // The checks run in order and only the first failure is shown. A closed or empty label query
  // counts as a missing barcode, which is the state ReiniciaPesagem leaves.
  if (tara < 0)
    recusa(Tr::tr("Valor Tara (%1) não pode ser menor que zero!").arg(QLocale(QLocale::English).toString(tara, 'f', 2)));
  else if (edtEtiqueta.trimmed().isEmpty() || !Q_DadosEtiqueta.active() || Q_DadosEtiqueta.eof()) {
    recusa(Tr::tr("É necessário informar o Código de Barras!"));
    erro_codigo_barras = true;
  } else if (edtProduto.trimmed().isEmpty())
    recusa(Tr::tr("É necessário informar o Código do Produto!"));
  else if (pesoLiquido <= 0)
    recusa(Tr::tr("Peso Zerado(0)!\nPeso Inválido!!"));
  // The returns already recorded for the lot read, plus this net weight, must not exceed that
  // lot's weighing. For example, a weighing of 10.000 with 7.000 already returned and a net of
  // 3.200 gives a total of 10200 g, which is above 10000, so it is refused. The message then shows
  // 10.000 and the total 10.200.
  if (!erro) {
    const double desossa = num(Q_DadosEtiqueta.fieldValue(QStringLiteral("PESO_DESOSSA")));
    const db::Result ja = db_.exec(
        QStringLiteral("SELECT COALESCE(sum(peso_retorno), 0) FROM kavro_pec.entrada_desossa_retorno"
                       " WHERE id_lote_entrada_lido = kavro.numero_para_id(CAST(:id AS numeric))"),
        {{QStringLiteral("id"), num(Q_DadosEtiqueta.fieldValue(QStringLiteral("ID_LOTE_ENTRADA")))}});
    // grams, so that 7.000 + 3.000 is not above 10.000 by a rounding
    const qint64 soma = qRound64(num(ja.value(0, 0)) * 1000) + qRound64(pesoLiquido * 1000);
    if (qRound64(desossa * 1000) < soma)
      recusa(Tr::tr("Atenção! O Peso da Etiqueta Lida: %1 é Menor que o Peso de Retorno: %2 ! ")
                 .arg(fmt(desossa, "#0.000"), fmt(soma / 1000.0, "#0.000")));
  }
  // A record is written only when confirm was enabled, no reversal is open, and every check
  // passed. Abort only sets erro; other exceptions are also shown.
  if (habilitado && !Estorno && !erro) {
    try {
      gravaRetorno();
    } catch (const Abort&) {
      erro = true;
    } catch (const std::exception& e) {
      padrao(QString::fromUtf8(e.what()), 12);
      erro = true;
    }
  }
  // After an enabled confirm, even a failed one, the weights and label are cleared. Nova_Pesagem
  // goes false, so the scale must return to zero before the next record.
  if (habilitado && !Estorno) {
    confirmaHabilitado = prix();
    Nova_Pesagem = false;
    if (!erro) dialogs().playSound(Sound::Success);
    pesoBruto = pesoLiquido = 0;
    edtEtiqueta.clear();
  }
  // ReiniciaPesagem clears mensagem, so the success text set by gravaRetorno is saved here. It is
  // put back only when an enabled confirm ended without error.
  const QString linhaMensagem = mensagem;
  ReiniciaPesagem();
  if (!erro && habilitado) mensagem = linhaMensagem;
  Pesando = false;
  notifica();
}

// A transaction is opened and committed here only when none is already running; inside a caller's
// transaction, committing is left to the caller. On any exception its own transaction is rolled
// back and the error is rethrown for confirma to handle.
void PesagemDesossaRetorno::gravaRetorno() {
  db::Connection& c = db_.connection();
  const bool propria = !c.inTransaction();
  if (propria) c.startTransaction();
  etiquetas::TEtiqueta e;
  QString caixa;
  try {
    const qint64 idLote = ProximoSequencial(QStringLiteral("kavro_pcp.sq_lote_entrada"), db_);
    // The new box number is generated for the production line of the list's current row.
    caixa = etiquetas::TGeraEtiquetaTesteira::GeraNumeroCaixa(db_, num(lista_.linha(QStringLiteral("ID_LINHA_PRODUCAO"))));
    const TQuery& d = Q_DadosEtiqueta;
    db::Params p;
    p.set(QStringLiteral("id_lote_entrada"), idLote);
    p.set(QStringLiteral("numero_caixa"), caixa);
    // These label-row columns are passed under their lower-case names, which match the INSERT
    // parameters below.
    for (const char* col : {"DATA_PRODUCAO", "SEQUENCIAL_PRODUTO", "TIPO_EMBALAGEM", "DATA_IMPRESSA", "CODIGO_SIF",
                            "ORIGEM", "DATA_VALIDADE", "ID_ITEM_RECEPCAO_PRODUTO"})
      p.set(QString::fromLatin1(col).toLower(), nulo(d.fieldValue(QString::fromLatin1(col))));
    p.set(QStringLiteral("id_tabela_pcp"), nulo(d.fieldValue(QStringLiteral("ID_TABELA_PCP_PRODUCAO"))));
    p.set(QStringLiteral("peso"), pesoLiquido);
    p.set(QStringLiteral("quantidade"), pecas);
    p.set(QStringLiteral("tipo_movimento"), nulo(lista_.linha(QStringLiteral("TP_MOV_ENTRADA_RETORNO_DES"))));
    p.set(QStringLiteral("especie_movimento"), nulo(lista_.linha(QStringLiteral("ESPECIE_RELACIONADA"))));
    p.set(QStringLiteral("tara_total"), tara);
    p.set(QStringLiteral("codigo_almoxarifado"), nulo(lista_.linha(QStringLiteral("CODIGO_ALMOXARIFADO_PRODUCAO"))));
    p.set(QStringLiteral("id_endereco_almoxarifado"), nulo(lista_.linha(QStringLiteral("ID_ENDERECO_ALMOXARIFADO"))));
    p.set(QStringLiteral("nome_terminal"), nomeTerminal);
    db_.exec(QStringLiteral(
                 "INSERT INTO kavro_pcp.lote_entrada (id_lote_entrada, numero_caixa, data_producao, sequencial_produto,"
                 " tipo_embalagem, data_impressa, codigo_sif, origem, data_validade, peso, quantidade, tipo_movimento,"
                 " especie_movimento, tara_total, reimpressao, producao, reprocessamento, tara_embalagem, tara_caixa,"
                 " quarteio, desossa, codigo_almoxarifado, id_endereco_almoxarifado, data_etiqueta, nome_terminal,"
                 " id_tabela_pcp, id_item_recepcao_produto, usuario_criacao)"
                 " VALUES (:id_lote_entrada, :numero_caixa, :data_producao, :sequencial_produto, :tipo_embalagem,"
                 " :data_impressa, :codigo_sif, :origem, date_trunc('day', CAST(:data_validade AS timestamp)), :peso,"
                 " :quantidade, :tipo_movimento, :especie_movimento, :tara_total, 0, 1, 0, 0, 0, 1, 1,"
                 " :codigo_almoxarifado, :id_endereco_almoxarifado, localtimestamp(0), :nome_terminal, :id_tabela_pcp,"
                 " :id_item_recepcao_produto, btrim(session_user))"),
             p);
    // Links the new lot (:novo) to the lot that was read (:lido), so the sum in confirma counts
    // this return from now on.
    db_.exec(QStringLiteral(
                 "INSERT INTO kavro_pec.entrada_desossa_retorno (id_entrada_desossa_retorno, id_ordem_producao,"
                 " id_lote_entrada_lido, peso_retorno, qtde_pecas_retorno, id_lote_entrada_retorno,"
                 " id_item_recepcao_produto) VALUES (nextval('kavro_pec.sq_entrada_desossa_retorno'),"
                 " kavro.numero_para_id(CAST(:ordem AS numeric)), kavro.numero_para_id(CAST(:lido AS numeric)), :peso,"
                 " :pecas, :novo, :item)"),
             {{QStringLiteral("ordem"), num(ordemDaLista())},
              {QStringLiteral("lido"), num(d.fieldValue(QStringLiteral("ID_LOTE_ENTRADA")))},
              {QStringLiteral("peso"), pesoLiquido},
              {QStringLiteral("pecas"), pecas},
              {QStringLiteral("novo"), idLote},
              {QStringLiteral("item"), nulo(d.fieldValue(QStringLiteral("ID_ITEM_RECEPCAO_PRODUTO")))}});
    e.imprimeTesteira = num(d.fieldValue(QStringLiteral("IMPRIMIR_ETIQUETA_PRODUCAO"))) == 1;
    e.seta2ViaImpressa = false;
    e.nomeTerminal = nomeTerminal;
    e.qtdEtiquetas = 1;
    e.usaSpoolImpressora = false;
    e.numeroCaixa = caixa;
    e.idLoteEntrada = double(idLote);
    e.portaImpressora = entrada_.portaImpressora.trimmed();
    e.idLayoutImpressao = num(d.fieldValue(QStringLiteral("ID_LAYOUT_EXP")));
    // The language is the lot's own, or the PCP table's smallest language when the lot has none.
    e.idIdioma = d.isNull(QStringLiteral("ID_IDIOMA")) ? nulo(d.fieldValue(QStringLiteral("ID_IDIOMA_PCP")))
                                                       : d.fieldValue(QStringLiteral("ID_IDIOMA"));
    e.idLinhaProducao = num(lista_.linha(QStringLiteral("ID_LINHA_PRODUCAO")));
    e.codigoEmpresa = nulo(lista_.linha(QStringLiteral("CODIGO_EMPRESA")));
    e.pesoLiquido = pesoLiquido;
    e.qtdPC = pecas;
    e.sequencialProduto = nulo(d.fieldValue(QStringLiteral("SEQUENCIAL_PRODUTO")));
    e.codigoProduto = d.fieldValue(QStringLiteral("CODIGO_PRODUTO")).toString();
    e.dataProducao = nulo(d.fieldValue(QStringLiteral("DATA_PRODUCAO")));
    e.dataValidade = nulo(d.fieldValue(QStringLiteral("DATA_VALIDADE")));
    if (propria) c.commit();
  } catch (...) {
    if (propria && c.inTransaction()) c.rollback();
    throw;
  }
  // The label thread has a connection of its own: it is started once the
  // return is committed, so that it sees the box it prints.
  etiqueta = e;
  imprime(etiqueta);
  mensagem = Tr::tr("Etiqueta : %1. Peso Liquido: %2, Gravada com Sucesso").arg(caixa, fmt(pesoLiquido, "0.00"));
}

// The request is copied and given the database name. The id of the created job is kept in
// ultimaEtiqueta.
void PesagemDesossaRetorno::imprime(const etiquetas::TEtiqueta& e) {
  etiquetas::TEtiqueta pedido = e;
  pedido.dataBaseName = db_.databaseName();
  ultimaEtiqueta = etiquetas::TGeraEtiquetaTesteira::CriarEtq(pedido)->id();
}

// H -------------------------------------------------------------------------

void PesagemDesossaRetorno::segundaVia() {
  // A grid row must be selected and still exist.
  if (linhaGrade < 0 || linhaGrade >= Q_PesagemRetorno.recordCount()) {
    padrao(Tr::tr("ATENÇÃO! Não existe(m) pesagem(s) para esta operação."), 24);
    return;
  }
  const int linha = linhaGrade;
  const bool estavaAberta = pesagemAberta;
  // The serial reader is suspended and an open weighing is closed during the dialog. The guard
  // below restores both on every return path: it reopens the weighing if it was open, resets, and
  // puts the selected row back.
  if (leitorSerial && entrada_.periferico.TipoLeitor.toUpper() == QLatin1String("S")) leitorSerial(false);
  if (pesagemAberta) abreFechaPesagem();
  struct Fim {
    PesagemDesossaRetorno& r;
    bool reabre;
    int linha;
    ~Fim() {
      try {
        if (r.leitorSerial && r.entrada_.periferico.TipoLeitor.toUpper() == QLatin1String("S")) r.leitorSerial(true);
        if (reabre && !r.pesagemAberta) r.abreFechaPesagem();
        r.ReiniciaPesagem();
        // ReiniciaPesagem calls atualizaGrade, which moves the selection to row 0, so the earlier
        // row is restored afterwards if it is still in range.
        if (linha < r.Q_PesagemRetorno.recordCount()) r.linhaGrade = linha;
        r.notifica();
      } catch (...) {
      }
    }
  } fim{*this, estavaAberta, linha};
  // The person is proved by the server (the release login opens a
  // connection with the typed password); the right is theirs, not the
  // station's.
  std::optional<QString> usuario;
  // The login callback is used when it is set; otherwise the release-login dialog runs, and a
  // failed connection leaves no user.
  if (login) {
    usuario = login();
  } else {
    const ReleaseLogin l = dialogs().loginLiberacao(db_);
    if (l.conected) usuario = l.username;
  }
  if (!usuario) return;
  const db::Result f = db_.exec(QStringLiteral("SELECT permite_impressao_2_via FROM kavro_rh.funcionario"
                                               " WHERE upper(btrim(username)) = upper(btrim(:usuario))"),
                                {{QStringLiteral("usuario"), *usuario}});
  // Only an employee whose permite_impressao_2_via is 1 may print; a missing employee row is
  // refused too.
  if (f.empty() || num(f.value(0, 0)) != 1) {
    padrao(Tr::tr("Usuário sem permissão para emitir segunda via de etiqueta! Verifique as permissões no "
                          "cadastro de funcionário!"),
           27);
    return;
  }
  Q_PesagemRetorno.setRecNo(linha);
  const TQuery& g = Q_PesagemRetorno;
  const double lote = num(g.fieldValue(QStringLiteral("ID_LOTE_ENTRADA")));
  // mostraSegundaVia returns the chosen reason id, or nullopt to cancel. Without that callback,
  // nothing is printed.
  const std::optional<double> motivo = mostraSegundaVia ? mostraSegundaVia(lote) : std::nullopt;
  if (!motivo) return;
  // The label is rebuilt from the selected grid row with seta2ViaImpressa set. Its weight and
  // pieces are the stored ones, not the current scale values.
  etiquetas::TEtiqueta e;
  e.seta2ViaImpressa = true;
  e.idMotivoSegundaVia = *motivo;
  e.idLoteEntrada = lote;
  e.codigoEmpresa = nulo(lista_.linha(QStringLiteral("CODIGO_EMPRESA")));
  e.idLinhaProducao = 0;
  e.numeroCaixa = g.fieldValue(QStringLiteral("NUMERO_CAIXA")).toString().trimmed();
  e.portaImpressora = entrada_.portaImpressora.trimmed();
  e.idLayoutImpressao = num(g.fieldValue(QStringLiteral("ID_LAYOUT_EXP")));
  e.idIdioma = g.isNull(QStringLiteral("ID_IDIOMA")) ? nulo(g.fieldValue(QStringLiteral("ID_IDIOMA_PCP")))
                                                     : g.fieldValue(QStringLiteral("ID_IDIOMA"));
  e.imprimeTesteira = num(g.fieldValue(QStringLiteral("IMPRIMIR_ETIQUETA_PRODUCAO"))) == 1;
  e.qtdEtiquetas = 1;
  e.usaSpoolImpressora = false;
  e.nomeTerminal = nomeTerminal;
  e.pesoLiquido = nulo(g.fieldValue(QStringLiteral("PESO")));
  e.qtdPC = nulo(g.fieldValue(QStringLiteral("QUANTIDADE")));
  e.codigoProduto = g.fieldValue(QStringLiteral("CODIGO_PRODUTO")).toString();
  e.dataProducao = nulo(g.fieldValue(QStringLiteral("DATA_PRODUCAO")));
  e.dataValidade = nulo(g.fieldValue(QStringLiteral("DATA_VALIDADE")));
  etiqueta = e;
  imprime(etiqueta);
}

// I -------------------------------------------------------------------------

void PesagemDesossaRetorno::estorno() {
  // Runs only when the order has at least one return.
  if (Q_PesagemRetorno.recordCount() == 0) {
    padrao(Tr::tr("ATENÇÃO! Não existe(m) pesagem(s) para esta operação."), 24);
    return;
  }
  const bool estavaAberta = pesagemAberta;
  if (leitorSerial && entrada_.periferico.TipoLeitor.toUpper() == QLatin1String("S")) leitorSerial(false);
  if (pesagemAberta) abreFechaPesagem();
  // Estorno stays true while mostraEstorno runs, so any confirma in that time writes nothing. The
  // guard clears it first, outside its try, so it is cleared even if the restore steps throw.
  Estorno = true;
  Pesando = false;
  struct Fim {
    PesagemDesossaRetorno& r;
    bool reabre;
    ~Fim() {
      r.Estorno = false;
      try {
        if (r.leitorSerial && r.entrada_.periferico.TipoLeitor.toUpper() == QLatin1String("S")) r.leitorSerial(true);
        if (reabre && !r.pesagemAberta) r.abreFechaPesagem();
        r.ReiniciaPesagem();
        r.notifica();
      } catch (...) {
      }
    }
  } fim{*this, estavaAberta};
  if (mostraEstorno) mostraEstorno();
}

// J -------------------------------------------------------------------------

void PesagemDesossaRetorno::ReiniciaPesagem() {
  // The label query is closed, so confirma refuses until a new label is read and validated.
  atualizaGrade();
  Q_DadosEtiqueta.close();
  erro = false;
  Pesando = false;
  Nova_Pesagem = false;
  pesoBruto = pesoLiquido = 0;
  // With prix, confirm stays enabled and aguardandoPesagem marks that a reading has to be
  // requested. Without prix, confirm waits for a stable scale weight.
  if (prix()) {
    confirmaHabilitado = true;
    aguardandoPesagem = true;
  } else {
    confirmaHabilitado = false;
    aguardandoPesagem = false;
  }
  mensagem.clear();
}

// ---------------------------------------------------------------- reversal

PesagemDesossaRetornoEstorno::PesagemDesossaRetornoEstorno(PesagemDesossaRetorno& retorno) : retorno_(retorno) {
  // The reader mode is offered unless the reader type is "L". The dialog starts in typing mode,
  // which loads the latest return.
  leitorOferecido = retorno_.entrada().periferico.TipoLeitor.toUpper() != QLatin1String("L");
  formaEntrada(false);
}

PesagemDesossaRetornoEstorno::~PesagemDesossaRetornoEstorno() = default;

void PesagemDesossaRetornoEstorno::limpaDetalhes() {
  produto.clear();
  dataProducao.clear();
  dataValidade.clear();
  pecas.clear();
  peso.clear();
}

// Reader mode applies only when it is offered. It blanks the field and waits for a scan; otherwise
// F2 runs.
void PesagemDesossaRetornoEstorno::formaEntrada(bool l) {
  leitor = l && leitorOferecido;
  if (leitor) {
    edtEtiqueta.clear();
    campoEditavel = false;
    limpaDetalhes();
    okHabilitado = false;
  } else {
    F2();
  }
}

// Takes the newest return of the grid and shows it, with the field kept read-only.
void PesagemDesossaRetornoEstorno::F2() {
  if (leitor) return;
  // ultimaPesagem stops saiEtiqueta from padding a box number that came from the database.
  ultimaPesagem = true;
  campoEditavel = false;
  TQuery& g = retorno_.Q_PesagemRetorno;
  g.first();
  edtEtiqueta = g.eof() ? QString() : g.fieldValue(QStringLiteral("NUMERO_CAIXA")).toString();
  // the box number as the return made it: nothing typed to normalise
  confere(false);
}

// Switches to typing any box number, which is padded when the field is left.
void PesagemDesossaRetornoEstorno::F3() {
  if (leitor) return;
  ultimaPesagem = false;
  campoEditavel = true;
  edtEtiqueta.clear();
  limpaDetalhes();
  okHabilitado = false;
}

// Scans are ignored unless reader mode is on.
void PesagemDesossaRetornoEstorno::leituraLeitor(const QString& pacote) {
  if (!leitor) return;
  edtEtiqueta = pacote.trimmed();
  saiEtiqueta();
}

// Finds returns of the list's current order with this box number, newest first. ok() deletes by
// column index, using column 0 for the return id and column 1 for the created lot.
bool PesagemDesossaRetornoEstorno::localiza(db::Result& r) {
  r = retorno_.db().exec(
      QStringLiteral("SELECT R.id_entrada_desossa_retorno, R.id_lote_entrada_retorno, LE.expedido, LE.cancelado,"
                     " P.codigo_produto, P.descricao, LE.data_producao, LE.data_validade, LE.quantidade, LE.peso"
                     "  FROM kavro_pec.entrada_desossa_retorno R"
                     "  JOIN kavro_pcp.lote_entrada LE ON LE.id_lote_entrada = R.id_lote_entrada_retorno"
                     "  JOIN kavro_ven.produto P ON P.sequencial_produto = LE.sequencial_produto"
                     " WHERE R.id_ordem_producao = kavro.numero_para_id(CAST(:ordem AS numeric))"
                     "   AND LE.numero_caixa = :caixa"
                     " ORDER BY R.id_entrada_desossa_retorno DESC"),
      {{QStringLiteral("ordem"), num(retorno_.lista().ordem(QStringLiteral("ID_ORDEM_PRODUCAO")))},
       {QStringLiteral("caixa"), edtEtiqueta}});
  return !r.empty();
}

// Only a box number typed in manual mode is padded; scanned and latest-return numbers are used as
// they are.
void PesagemDesossaRetornoEstorno::saiEtiqueta() { confere(!leitor && !ultimaPesagem); }

void PesagemDesossaRetornoEstorno::confere(bool digitada) {
  const QString t = edtEtiqueta.trimmed();
  // Details are cleared and OK disabled before the lookup, so a failed lookup leaves no stale data
  // on screen.
  limpaDetalhes();
  okHabilitado = false;
  if (t.isEmpty()) return;
  edtEtiqueta = digitada && t.size() < 16 && t != QLatin1String("PA")
                    ? PesagemDesossaRetorno::normaliza(t, true, retorno_.digitosNumeroCaixa(int(t.size())))
                    : t;
  db::Result r;
  if (!localiza(r)) {
    MostraMensagemPadrao(Tr::tr("Número de Etiqueta inexistente ou não foi lida na Conferência de Abate !"), 20);
    return;
  }
  okHabilitado = true;
  // Shows "code - description", cut to 250 characters.
  produto = (r.value(0, QStringLiteral("codigo_produto")).toString() + QStringLiteral(" - ") +
             r.value(0, QStringLiteral("descricao")).toString())
                .left(250);
  dataProducao = r.value(0, QStringLiteral("data_producao")).toDate().toString(QStringLiteral("dd/MM/yyyy"));
  dataValidade = r.value(0, QStringLiteral("data_validade")).toDate().toString(QStringLiteral("dd/MM/yyyy"));
  pecas = fmt(num(r.value(0, QStringLiteral("quantidade"))), "##,###,##0");
  peso = fmt(num(r.value(0, QStringLiteral("peso"))), "##,###,##0.000");
}

// The lookup is run again on the current text, so the lot's shipped and cancelled flags are
// checked as they stand now.
bool PesagemDesossaRetornoEstorno::ok() {
  if (edtEtiqueta.trimmed().isEmpty()) {
    MostraMensagemPadrao(Tr::tr("Operação não permitida! Etiqueta não informada!"), 20);
    return false;
  }
  db::Result r;
  if (!localiza(r)) {
    MostraMensagemPadrao(Tr::tr("Número de Etiqueta inexistente ou não foi lida na Conferência de Abate !"), 20);
    return false;
  }
  if (num(r.value(0, QStringLiteral("expedido"))) == 1) {
    MostraMensagemPadrao(Tr::tr("Operação não permitida! Esta Etiqueta já foi baixada no estoque!"), 20);
    return false;
  }
  if (num(r.value(0, QStringLiteral("cancelado"))) == 1) {
    MostraMensagemPadrao(Tr::tr("Operação não permitida! Esta Etiqueta foi Cancelada ou Utilizada na Entada "
                                        "Desossa!"),
                         20);
    return false;
  }
  TDatabase& db = retorno_.db();
  db::Connection& c = db.connection();
  const bool propria = !c.inTransaction();
  if (propria) c.startTransaction();
  try {
    // The company is set inside the same transaction, before the deletes.
    db.exec(QStringLiteral("CALL kavro.pkg_kavro__set_empresa(:codigo_empresa)"),
            {{QStringLiteral("codigo_empresa"), num(retorno_.lista().linha(QStringLiteral("CODIGO_EMPRESA")))}});
    // The return row, which points at the lot it created, is deleted before that lot.
    db.exec(QStringLiteral("DELETE FROM kavro_pec.entrada_desossa_retorno WHERE id_entrada_desossa_retorno = :id"),
            {{QStringLiteral("id"), r.value(0, 0)}});
    db.exec(QStringLiteral("DELETE FROM kavro_pcp.lote_entrada WHERE id_lote_entrada = :id"),
            {{QStringLiteral("id"), r.value(0, 1)}});
    if (propria) c.commit();
  } catch (...) {
    if (propria && c.inTransaction()) c.rollback();
    throw;
  }
  MostraMensagemPadrao(Tr::tr("Estorno realizado com sucesso!"), 20);
  // The weighing screen's grid is refreshed, so the removed return no longer appears there.
  retorno_.atualizaGrade();
  return true;
}

}  // namespace kavro
