/*
 * Runs the list of production orders that a station may weigh, on top of six queries: lines,
 * default line, production parameters, process steps, scale parameters and the order list.
 * FormShow picks the company's default line, reads the per-location setting and sets today's date,
 * and the date change starts the first search. B_LocalizaClick is the one search: it checks the
 * date and the production location, binds every parameter, opens the list, selects its first row
 * and reads the station's scale settings. The commands act on the selected row and several of them
 * search again. After state changes, avisa() tells the view to read `visao`, and a refusal throws
 * Abort.
 */
#include "desossa/PesagemDesossaLista.h"

#include <QCoreApplication>
#include <cmath>

#include "desossa/PesagemDesossaSql.h"
#include "forms/Dialogs.h"

namespace kavro {

namespace {
// the context of these texts in the translation files
struct Tr {
  Q_DECLARE_TR_FUNCTIONS(kavro::PesagemDesossaLista)
};
}  // namespace

namespace {

// Errors get the "Erro" caption; every other kind gets "Atenção".
void mensagem(const QString& text, MsgKind kind) {
  MessageRequest r;
  r.caption = kind == MsgKind::Error ? Tr::tr("Erro") : Tr::tr("Atenção");
  r.text = text;
  r.kind = kind;
  dialogs().message(r);
}

// Shared by the search and by the detail command, so both refuse a missing location with the same
// two-line text.
QString semLocalProducao() {
  return Tr::tr("Nenhum \"Local de Produção\" cadastrado para o usuário %1.").arg(UsuarioBanco()) + QStringLiteral("\n") +
         Tr::tr(" Informe o Local de Produção nos Parâmetros para continuar !");
}

}  // namespace

// A null `parada` falls back to the member semParada_, so parada_ is never null and later calls
// need no check.
PesagemDesossaLista::PesagemDesossaLista(TDatabase& db, ControleParada* parada)
    : Q_Linha(db), Q_LinhaPadrao(db), Q_Parametros(db), Q_Processo(db), Q_Parametro_Balanca(db),
      Q_PesagemDesossa(db), db_(db), parada_(parada ? parada : &semParada_) {
  Q_Linha.SQL = sql::linha();
  Q_LinhaPadrao.SQL = sql::linhaPadrao();
  Q_Parametros.SQL = sql::parametros();
  Q_Processo.SQL = sql::processo();
  Q_Parametro_Balanca.SQL = sql::parametroBalanca();
  Q_PesagemDesossa.SQL = sql::pesagemDesossa();
}

void PesagemDesossaLista::avisa() {
  if (mudou) mudou();
}

// With no line selected this gives a null QVariant, so toInt() is 0 and toString() is empty, and
// the comparisons made by the callers simply fail.
QVariant PesagemDesossaLista::linha(const QString& campo) const {
  return temLinha() ? Q_Linha.fieldValue(campo) : QVariant();
}

QVariant PesagemDesossaLista::ordem(const QString& campo) const {
  return temOrdem() ? Q_PesagemDesossa.fieldValue(campo) : QVariant();
}

// Example: 1234567.5 rounds to 1234568; the loop inserts at 4, then at 1, which gives "1.234.568".
// -1234.4 gives "-1.234".
QString PesagemDesossaLista::formataQuantidade(double valor) {
  // whole numbers with "." between thousands, halves rounded away from zero
  const qint64 n = static_cast<qint64>(std::llround(valor));
  QString digits = QString::number(std::llabs(n));
  for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, u'.');
  return n < 0 ? QStringLiteral("-") + digits : digits;
}

// ---------------------------------------------------------------- start-up

void PesagemDesossaLista::FormShow() {
  // Each step may stop the start-up; the screen opens all the same.
  NomeTerminal = NomeEstacao().toUpper();
  Q_Linha.setParam(QStringLiteral("VERSAO_CONTROLE_ESTOQUE"), ValorConfiguracao(QStringLiteral("VERSAO_CONTROLE_ESTOQUE"), db_).toDouble());
  Q_Linha.open();
  Q_LinhaPadrao.setParam(QStringLiteral("codigo_empresa"), EmpresaAtual(db_));
  Q_LinhaPadrao.open();
  linhaNaCaixa = -1;
  // A null value here means the company has no default line.
  const QVariant padrao = Q_LinhaPadrao.eof() ? QVariant() : Q_LinhaPadrao.fieldValue(QStringLiteral("id_linha_producao"));
  // locate() moves the current line record; if it fails, linhaNaCaixa stays -1 and no line is
  // selected.
  if (!padrao.isNull() && Q_Linha.locate(QStringLiteral("ID_LINHA_PRODUCAO"), padrao)) {
    linhaNaCaixa = Q_Linha.recNo();
    depoisDeMudarLinha();
  }
  // This also runs when no default line was found, so the filters are hidden for an empty line
  // (processo off, 2 filter rows).
  AjustaFiltrosLinha();
  UsandoLocalProducao = UsaProducaoPorLocal();
  // 0 when the per-location setting is off; -1 means it is on but the user has no location, and
  // the search then refuses with Abort.
  LocalProducao = UsandoLocalProducao ? LocalProducaoUsuario() : 0;
  avisa();
  // The date change runs the search, which opens Q_Parametros; a date equal to the current one
  // would skip it.
  escolheData(QDate::currentDate());
  v_utiliza_rendimento = ValorConfiguracao(QStringLiteral("utiliza_rendimento"), db_);
  // The situation columns follow the line's type at every opening of the
  // list (depoisDeAbrirLista), the first one included: deciding them here
  // as well would hide "Situação" until the operator searched again.
  if (v_utiliza_rendimento.toDouble() == 1) {
    visao.encerrarOrdem = false;
    visao.legenda = QStringLiteral("Programado");
  } else {
    visao.encerrarOrdem = true;
    visao.legenda = QStringLiteral("Pendente");
  }
  // Read after the search above; if that search stopped before opening Q_Parametros, stop control
  // stays off.
  visao.parar = Q_Parametros.active() && !Q_Parametros.eof() &&
                Q_Parametros.fieldValue(QStringLiteral("UTILIZA_CONTROLE_PARADAS")).toInt() == 1;
  // A missing default line gives 0 here.
  if (visao.parar) parada_->gerenciarParada(TPrograma::EntradaProducao, padrao.toDouble());
  avisa();
}

// ---------------------------------------------------------------- filters

void PesagemDesossaLista::depoisDeMudarLinha() {
  AjustaFiltrosLinha();
  // The stop controller follows the line only while stop control is on.
  if (visao.parar) parada_->atualizaLinhaProducao(linha(QStringLiteral("ID_LINHA_PRODUCAO")).toDouble());
}

// Rows outside the line list are ignored; any valid choice selects the line and searches again.
void PesagemDesossaLista::escolheLinha(int row) {
  if (!Q_Linha.active() || row < 0 || row >= Q_Linha.recordCount()) return;
  Q_Linha.setRecNo(row);
  linhaNaCaixa = row;
  depoisDeMudarLinha();
  avisa();
  B_LocalizaClick();
}

void PesagemDesossaLista::escolheProcesso(int row) {
  if (!Q_Processo.active() || row < 0 || row >= Q_Processo.recordCount()) return;
  Q_Processo.setRecNo(row);
  B_LocalizaClick();
}

// An unchanged date returns early, so setting the same date does not search again.
void PesagemDesossaLista::escolheData(const QDate& d) {
  if (d == data) return;
  data = d;
  avisa();
  B_LocalizaClick();
}

void PesagemDesossaLista::escolheSituacao(bool programada, bool ativa, bool desativada) {
  filtroProgramada = programada;
  filtroAtiva = ativa;
  filtroDesativada = desativada;
  B_LocalizaClick();
}

void PesagemDesossaLista::AjustaFiltrosLinha() {
  if (linha(QStringLiteral("POSSUI_ETAPAS_PRODUCAO")).toInt() != 1) {
    visao.processo = false;
    visao.linhasFiltro = 2;
  } else {
    visao.processo = true;
    visao.linhasFiltro = 3;
    Q_Processo.setParam(QStringLiteral("ID_LINHA_PRODUCAO"), linha(QStringLiteral("ID_LINHA_PRODUCAO")));
    Q_Processo.open();
  }
  visao.colUnidade = linha(QStringLiteral("GERA_MATERIA_PRIMA_PRODUTO")).toInt() == 1;
  // The situation filter applies only to industrial lines ("I").
  visao.situacao = linha(QStringLiteral("TIPO_PROCESSO")).toString() == QStringLiteral("I");
}

// An empty result, a value other than 1, or any exception all count as "not per location".
bool PesagemDesossaLista::UsaProducaoPorLocal() {
  try {
    const db::Result r = db_.exec(sql::producaoPorLocal(), {{QStringLiteral("codigo_empresa"), linha(QStringLiteral("CODIGO_EMPRESA"))}});
    return !r.empty() && r.value(0, 0).toInt() == 1;
  } catch (const std::exception&) {
    return false;
  }
}

// -1 stands for no row, a null value, or a failed query.
int PesagemDesossaLista::LocalProducaoUsuario() {
  try {
    const db::Result r = db_.exec(sql::localProducaoUsuario(), {{QStringLiteral("codigo_empresa"), linha(QStringLiteral("CODIGO_EMPRESA"))}});
    return r.empty() || r.isNull(0, 0) ? -1 : r.value(0, 0).toInt();
  } catch (const std::exception&) {
    return -1;
  }
}

// ---------------------------------------------------------------- the search

void PesagemDesossaLista::confereDataOuPara() {
  // The date is checked against the server's date, not the local clock.
  if (data.isValid() && data > DataHoraServidor(db_).date()) {
    // The list stays as it was searched, and so does its date: the session
    // reads the date from here and must never get one the list was not
    // searched for. Put back before the message, so that leaving the box
    // while the message is up finds nothing more to refuse: one message for
    // one wrong date.
    data = dataDaLista_;
    mensagem(Tr::tr("Data ordem não pode ser maior que a atual !"), MsgKind::Error);
    avisa();
    if (focoNaData) focoNaData();
    throw Abort();
  }
}

void PesagemDesossaLista::conferLocalOuPara() {
  if (UsandoLocalProducao && LocalProducao == -1) {
    mensagem(semLocalProducao(), MsgKind::Error);
    throw Abort();
  }
}

void PesagemDesossaLista::AdrockDateTimeEdit1Exit() { confereDataOuPara(); }

// The date is checked before anything changes, so a refused date leaves the old list in place. The
// list is closed and versaoLista is bumped with the commands switched off before the location
// check, so an Abort from that check leaves an empty list that cannot be acted on.
void PesagemDesossaLista::B_LocalizaClick() {
  confereDataOuPara();
  dataDaLista_ = data;
  Q_PesagemDesossa.close();
  ++versaoLista;
  visao.iniciar = false;
  visao.imprime = false;
  avisa();
  conferLocalOuPara();
  Q_Parametros.setParam(QStringLiteral("codigo_empresa"), linha(QStringLiteral("CODIGO_EMPRESA")));
  Q_Parametros.open();
  // With no parameter row this is null, so per-terminal control is off and a null value is bound
  // below.
  const QVariant controla = Q_Parametros.eof() ? QVariant() : Q_Parametros.fieldValue(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL"));
  visao.terminal = controla.toInt() != 0;

  auto& q = Q_PesagemDesossa;
  q.setParam(QStringLiteral("ID_LINHA_PRODUCAO"), linha(QStringLiteral("ID_LINHA_PRODUCAO")));
  // The date is bound at midnight, or null if it is invalid.
  q.setParam(QStringLiteral("DATA_DESOSSA"), data.isValid() ? QVariant(QDateTime(data, QTime(0, 0))) : QVariant());
  q.setParam(QStringLiteral("ID_LOCAL_PRODUCAO"), LocalProducao);
  q.setParam(QStringLiteral("TERMINAL"), NomeTerminal);
  q.setParam(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL"), controla.isNull() ? QVariant() : QVariant(controla.toDouble()));
  const bool comProcesso = visao.processo && Q_Processo.active() && !Q_Processo.eof();
  // 0 when the line has no steps or no step row.
  q.setParam(QStringLiteral("ID_PROCESSO"), comProcesso ? Q_Processo.fieldValue(QStringLiteral("ID_PROCESSO")).toDouble() : 0.0);
  // A box that is not ticked binds "X" instead of its situation name; with no situation filter,
  // all three are "X" and FILTRA_SITUACAO is 0.
  if (visao.situacao) {
    const QString nada = QStringLiteral("X");
    q.setParam(QStringLiteral("FILTRA_SITUACAO"), 1);
    q.setParam(QStringLiteral("PROGRAMADA"), filtroProgramada ? QStringLiteral("Programada") : nada);
    q.setParam(QStringLiteral("ATIVA"), filtroAtiva ? QStringLiteral("Ativa") : nada);
    q.setParam(QStringLiteral("DESATIVADA"), filtroDesativada ? QStringLiteral("Desativada") : nada);
  } else {
    q.setParam(QStringLiteral("FILTRA_SITUACAO"), 0);
    q.setParam(QStringLiteral("PROGRAMADA"), QStringLiteral("X"));
    q.setParam(QStringLiteral("ATIVA"), QStringLiteral("X"));
    q.setParam(QStringLiteral("DESATIVADA"), QStringLiteral("X"));
  }
  q.open();
  // The version is bumped a second time now that the list is open again, so the view reloads its
  // rows.
  ++versaoLista;
  depoisDeAbrirLista();
  // "Iniciar" is enabled only when rows came back; the first row is then selected.
  visao.iniciar = q.recordCount() > 0;
  escolheOrdem(0);

  parametro_balanca = false;
  Q_Parametro_Balanca.setParam(QStringLiteral("CODIGO_EMPRESA"), linha(QStringLiteral("CODIGO_EMPRESA")));
  Q_Parametro_Balanca.setParam(QStringLiteral("ESTACAO"), NomeTerminal);
  Q_Parametro_Balanca.open();
  AliasTerminal = Q_Parametro_Balanca.eof() ? QString() : Q_Parametro_Balanca.fieldValue(QStringLiteral("NOME_ALIAS")).toString();
  if (!Q_Parametro_Balanca.eof()) {
    parametro_balanca = true;
    const QVariant d = Q_Parametro_Balanca.fieldValue(QStringLiteral("NUMERO_DECIMAIS"));
    // Both a missing scale row and a null NUMERO_DECIMAIS fall back to 2 decimals.
    numero_decimais = d.isNull() ? 2 : d.toDouble();
  } else {
    numero_decimais = 2;
  }
  visao.colProgramada = linha(QStringLiteral("EXIBIR_QNTD_PROG_ENT_PROD")).toInt() == 1;
  avisa();
}

// Sets the columns from the line type: "D" shows slaughter date and plate; "I" groups rows, shows
// the OP situation and "finalizar", and hides the OP and table-situation columns.
void PesagemDesossaLista::depoisDeAbrirLista() {
  const QString tipo = linha(QStringLiteral("TIPO_PROCESSO")).toString();
  visao.colDataAbate = visao.colPlaca = tipo == QStringLiteral("D");
  const bool industrial = tipo == QStringLiteral("I");
  visao.agrupar = industrial;
  visao.colOP = visao.colDescricaoOP = !industrial;
  visao.colSituacaoTabela = !industrial;
  visao.colSituacaoOP = industrial;
  visao.finalizar = industrial;
}

void PesagemDesossaLista::escolheOrdem(int row) {
  if (!Q_PesagemDesossa.active()) return;
  Q_PesagemDesossa.setRecNo(row);
  // Printing is offered only for orders in situation "A".
  visao.imprime = ordem(QStringLiteral("SITUACAO")).toString() == QStringLiteral("A");
  avisa();
}

// Selection comes first, then "A" is always grey. With yield control, a "P" order is black when
// its table is "Programada" and green when it is "Iniciada". Without yield control, any "P" order
// is black. Everything else is default.
CorLinha PesagemDesossaLista::corDaLinha(int row, bool selecionada) const {
  if (selecionada) return CorLinha::Selecionada;
  const db::Result& r = Q_PesagemDesossa.result();
  if (row < 0 || row >= r.rowCount()) return CorLinha::Padrao;
  const QString situacao = r.value(row, QStringLiteral("SITUACAO")).toString();
  const QString tabela = r.value(row, QStringLiteral("SITUACAO_TABELA_PCP")).toString();
  const bool rendimento = v_utiliza_rendimento.toDouble() != 0;
  if (situacao == QStringLiteral("A")) return CorLinha::Cinza;
  if (rendimento && situacao == QStringLiteral("P") && tabela == QStringLiteral("Programada")) return CorLinha::Preta;
  if (rendimento && situacao == QStringLiteral("P") && tabela == QStringLiteral("Iniciada")) return CorLinha::Verde;
  if (!rendimento && situacao == QStringLiteral("P")) return CorLinha::Preta;
  return CorLinha::Padrao;
}

// ---------------------------------------------------------------- commands

void PesagemDesossaLista::b_detalheClick() {
  // The destructor searches again on every normal exit, early returns after a message included, so
  // the realised quantities are fresh. It skips the search during unwinding, and noexcept(false)
  // lets an Abort from the search leave the destructor.
  struct SearchAgain {
    PesagemDesossaLista* self;
    ~SearchAgain() noexcept(false) {
      // the realised quantities are current again, whatever happened
      if (std::uncaught_exceptions() == 0) self->B_LocalizaClick();
    }
  } again{this};
  if (ordem(QStringLiteral("SITUACAO_TABELA_PCP")).toString() != QStringLiteral("Iniciada")) {
    mensagem(Tr::tr("Operação não permitida! Esta Ordem de Produção não foi iniciada pelo Controle da Produção. "),
             MsgKind::Warning);
    return;
  }
  if (UsandoLocalProducao && LocalProducao == -1) {
    mensagem(semLocalProducao(), MsgKind::Error);
    return;
  }
  // The list is searched again once the session returns.
  if (mostraSessao) mostraSessao();
}

// A release login comes first. Example description: previous situation "P" gives "ENCERRAMENTO
// MANUAL - SITUACAO ANTERIOR: P ". The log row is written before the order is set to "A", and the
// list is not searched again here.
void PesagemDesossaLista::B_EncerraClick() {
  const QString situacao = ordem(QStringLiteral("SITUACAO")).toString();
  const QString descricao = QStringLiteral("ENCERRAMENTO MANUAL - SITUACAO ANTERIOR: ") + situacao + QStringLiteral(" ");
  const ReleaseLogin login = dialogs().loginLiberacao(db_);
  if (!login.conected) return;
  if (situacao == QStringLiteral("A")) {
    MessageRequest r;
    r.caption = Tr::tr("Mensagem");
    r.text = Tr::tr("Ordem Já Encerrada ou Finalizada Automaticamente!");
    dialogs().message(r);
    return;
  }
  const QVariant idOrdem = ordem(QStringLiteral("ID_ORDEM_PRODUCAO"));
  db_.exec(sql::gravaLogEncerramento(),
           {{QStringLiteral("ID_PESAGEM_DESOSSA_LOG"), ProximoSequencial(QStringLiteral("kavro_pec.sq_pesagem_desossa_log"), db_)},
            {QStringLiteral("DATA"), QDateTime::currentDateTime()},
            {QStringLiteral("USERNAME"), UsuarioBanco(db_)},
            {QStringLiteral("DESCRICAO"), descricao},
            {QStringLiteral("ID_ORDEM_PRODUCAO"), idOrdem}});
  db_.exec(sql::encerramento(), {{QStringLiteral("SITUACAO"), QStringLiteral("A")}, {QStringLiteral("ID_ORDEM_PRODUCAO"), idOrdem}});
}

// Compares the table's situation in the database with the one the list shows. An empty result
// reads as empty text, which matches no listed situation. On a mismatch it warns, searches again
// and returns false.
bool PesagemDesossaLista::ConfereSituacaoOP() {
  const QVariant tabela = ordem(QStringLiteral("ID_TABELA_PCP"));
  const db::Result r = db_.exec(sql::confereSituacao(), {{QStringLiteral("ID_TABELA_PCP"), tabela}});
  const QString agora = r.empty() ? QString() : r.value(0, 0).toString();
  if (agora == ordem(QStringLiteral("SITUACAO_TABELA_PCP")).toString()) return true;
  mensagem(Tr::tr("Atenção!A OP %1 pode ter sido alterada por outro programa e não está com a situação correta! "
                  "Para prosseguir é necessário atualizar a tela.")
               .arg(tabela.toString()),
           MsgKind::Warning);
  B_LocalizaClick();
  return false;
}

void PesagemDesossaLista::DesativaEntradaProducao() {
  db_.exec(sql::desativaEntrada(), {{QStringLiteral("p_id_tabela_pcp"), ordem(QStringLiteral("ID_TABELA_PCP"))},
                                    {QStringLiteral("p_motivo_parada"), QStringLiteral("Produção Finalizada")}});
  B_LocalizaClick();
}

// Order of steps: confirmation (default No), then the database check, then the "Iniciada" check on
// a value the check has just shown to be current.
void PesagemDesossaLista::B_EncerrarOPClick() {
  const QString tabela = ordem(QStringLiteral("ID_TABELA_PCP")).toString();
  MessageRequest q;
  q.caption = Tr::tr("Confirmação");
  q.text = Tr::tr("Deseja desativar a Entrada da Produção da O.P. %1 ? ").arg(tabela);
  q.kind = MsgKind::Confirmation;
  q.buttons = BtnYes | BtnNo;
  q.defaultButton = BtnNo;
  if (dialogs().message(q) != BtnYes) return;
  if (!ConfereSituacaoOP()) return;
  if (ordem(QStringLiteral("SITUACAO_TABELA_PCP")).toString() != QStringLiteral("Iniciada")) {
    mensagem(Tr::tr("Atenção! A O. P. %1 não esta iniciada. Por favor, verifique!").arg(tabela),
             MsgKind::Error);
    return;
  }
  DesativaEntradaProducao();
}

// Does nothing unless stop control is on; with no order selected the table id passed is 0.
void PesagemDesossaLista::btnPararClick() {
  if (!visao.parar) return;
  parada_->setIdTabelaPCP(ordem(QStringLiteral("ID_TABELA_PCP")).toDouble());
  parada_->ativaParadaProducao();
}

void PesagemDesossaLista::b_imprimeClick() {
  if (mostraRelatorio) mostraRelatorio();
}

}  // namespace kavro
