#include "stops/ControleParadaProducao.h"

#include <QCoreApplication>

#include "database/Errors.h"
#include "database/U_Datamodule_Library.h"
#include "forms/Dialogs.h"
#include "stops/ControleParadaSql.h"
#include "stops/Processos.h"

namespace kavro {

namespace {
// the context of these texts in the translation files
struct Tr {
  Q_DECLARE_TR_FUNCTIONS(kavro::ControleParada)
};
}  // namespace

namespace {

namespace q = sql::parada;

// The caption follows the kind: "Erro" only for MsgKind::Error, and "Atenção" for every other
// kind.
void aviso(const QString& texto, MsgKind tipo = MsgKind::Warning) {
  MessageRequest r;
  r.caption = tipo == MsgKind::Error ? Tr::tr("Erro") : Tr::tr("Atenção");
  r.text = texto;
  r.kind = tipo;
  dialogs().message(r);
}

// The SQL builders return lines; they are joined with newlines into one statement.
QString texto(const QStringList& sql) { return sql.join(u'\n'); }

}  // namespace

// The steady timer starts at construction, so msDecorridos counts from when this clock was made.
RelogioServidor::RelogioServidor(TDatabase& db) : db_(db) { timer_.start(); }

QDateTime RelogioServidor::dataHoraServidor() { return DataHoraServidor(db_); }

ControleParadaProducao::ControleParadaProducao(TDatabase& db, RelogioParada* relogio)
    : db_(db), proprio_(db), relogio_(relogio ? relogio : &proprio_) {
  encerraAplicacao = [] { encerraAplicacaoDoUsuario(); };
}

ControleParadaProducao::~ControleParadaProducao() = default;

// ---------------------------------------------------------------- watching

void ControleParadaProducao::gerenciarParada(TPrograma programa, double linhaProducaoDefault) {
  nomeTerminal = NomeEstacao().trimmed();
  programaAtivo = programa;
  vIdLinhaProducaoAtiva = linhaProducaoDefault;
  const db::Result r = db_.exec(texto(q::tempoOcioso()), {{QStringLiteral("CODIGO_EMPRESA"), EmpresaAtual(db_)}});
  // No row or a NULL value counts as 0 minutes.
  const double minutos = r.empty() || r.value(0, 0).isNull() ? 0 : r.value(0, 0).toDouble();
  // Example: 2.5 minutes gives 150000 ms; zero or a negative value falls back to 30000 ms.
  intervaloMs_ = minutos > 0 ? int(minutos * 60000) : 30000;
  vigiando_ = true;
  // Quiet is counted from now, so no stop can open before a full interval has passed.
  ultimaAtividade_ = relogio_->msDecorridos();
  // Every stop left open gets its reason, the oldest first; each is the
  // new operator's now.
  for (const ParadaAberta& aberta : leParadasAbertas()) {
    ParadaAberta p = aberta;
    // The current database user replaces the operator both in the row (assumeParada) and in the
    // copy that is shown.
    p.operador = UsuarioBanco(db_);
    db_.exec(texto(q::assumeParada()), {{QStringLiteral("OPERADOR"), p.operador},
                                        {QStringLiteral("ID_CONTROLE_PARADA_PRODUCAO"), p.id}});
    // The choices are reset for each stop, so one stop's reason never closes the next one.
    vUltimaCategoriaParadaSelecionada = 0;
    vUltimoMotivoParadaSelecioado = 0;
    // cronometro counts from this stop's recorded start, not from now.
    dataInicial = p.dataHoraInicio;
    // When mostraTela is set, each call blocks until its screen closes, so the open stops appear
    // one after another.
    exibe(p);
  }
}

void ControleParadaProducao::atualizaLinhaProducao(double novaLinha) {
  vIdLinhaProducaoAtiva = novaLinha;
  ultimaAtividade_ = relogio_->msDecorridos();
}

void ControleParadaProducao::atividade() { ultimaAtividade_ = relogio_->msDecorridos(); }

void ControleParadaProducao::verificaOciosidade() {
  // No check while not watching or while a stop is already on the screen.
  if (!vigiando_ || telaAberta_) return;
  const qint64 agora = relogio_->msDecorridos();
  // Example: with an interval of 30000 and last activity at 10000, at 39999 the gap is 29999 and
  // nothing happens; at 40000 a stop opens.
  if (agora - ultimaAtividade_ < intervaloMs_) return;
  // the timer stops; it runs again from the next moment of quiet
  ultimaAtividade_ = agora;
  // The stop is dated to when the quiet began: server time minus the interval, not the moment the
  // quiet was noticed.
  dataInicial = relogio_->dataHoraServidor().addMSecs(-intervaloMs_);
  abreParada(false);
}

void ControleParadaProducao::ativaParadaProducao() {
  // A requested stop starts now and warns when there is no active order; an idle stop opens
  // silently.
  dataInicial = relogio_->dataHoraServidor();
  abreParada(true);
}

// ---------------------------------------------------------------- opening

std::vector<ParadaAberta> ControleParadaProducao::leParadasAbertas() {
  const db::Result r = db_.exec(texto(q::paradasAbertas()), {{QStringLiteral("ESTACAO_TRABALHO"), nomeTerminal}});
  std::vector<ParadaAberta> paradas;
  for (int i = 0; i < r.rowCount(); ++i) {
    ParadaAberta p;
    p.id = r.value(i, QStringLiteral("ID_CONTROLE_PARADA_PRODUCAO")).toDouble();
    p.idLinhaProducao = r.value(i, QStringLiteral("ID_LINHA_PRODUCAO")).toDouble();
    p.idTabelaPcp = r.value(i, QStringLiteral("ID_TABELA_PCP")).toDouble();
    p.estacaoTrabalho = r.value(i, QStringLiteral("ESTACAO_TRABALHO")).toString();
    p.descricaoEstacaoTrabalho = r.value(i, QStringLiteral("DESCRICAO_ESTACAO_TRABALHO")).toString();
    p.descricaoLinhaProducao = r.value(i, QStringLiteral("DESCRICAO_LINHA_PRODUCAO")).toString();
    p.operador = r.value(i, QStringLiteral("OPERADOR")).toString();
    p.dataHoraInicio = r.value(i, QStringLiteral("DATA_HORA_INICIO")).toDateTime();
    paradas.push_back(p);
  }
  return paradas;
}

void ControleParadaProducao::abreParada(bool avisaSemOrdem) {
  if (telaAberta_) return;  // the station is stopped already
  const db::Result ordem = db_.exec(texto(q::ordemAtiva()), {{QStringLiteral("NOME_TERMINAL"), nomeTerminal},
                                                            {QStringLiteral("ID_LINHA_PRODUCAO"), vIdLinhaProducaoAtiva},
                                                            {QStringLiteral("ID_TABELA_PCP"), vIdTabelaPCP}});
  // With no active order for this terminal, line and PCP table, no stop is recorded.
  if (ordem.empty()) {
    if (avisaSemOrdem) aviso(Tr::tr("ATENÇÃO! Não existe Ordem de Produção Ativa."));
    return;
  }
  double id = 0;
  try {
    // The id is taken from the sequence before the insert so that the new row can be found by it
    // afterwards. ORIGEM_PARADA is 0 for EntradaProducao and 1 for SaidaProducao.
    id = double(ProximoSequencial(QStringLiteral("kavro_pcp.sq_controle_parada_producao"), db_));
    db_.exec(texto(q::insereParada()),
             {{QStringLiteral("ID_CONTROLE_PARADA_PRODUCAO"), id},
              {QStringLiteral("ID_LINHA_PRODUCAO"), ordem.value(0, QStringLiteral("ID_LINHA_PRODUCAO"))},
              {QStringLiteral("ID_TABELA_PCP"), ordem.value(0, QStringLiteral("ID_TABELA_PCP"))},
              {QStringLiteral("ESTACAO_TRABALHO"), nomeTerminal},
              {QStringLiteral("DATA_HORA_INICIO"), dataInicial},
              {QStringLiteral("OPERADOR"), UsuarioBanco(db_)},
              {QStringLiteral("ORIGEM_PARADA"), programaAtivo == TPrograma::EntradaProducao ? 0 : 1}});
  } catch (const std::exception&) {
    // A failed sequence or insert shows a warning and no screen.
    aviso(Tr::tr("Erro na inserção da Parada!"));
    return;
  }
  // The stop is read back from the open stops to get its descriptions; if it is not found, nothing
  // is shown.
  for (const ParadaAberta& p : leParadasAbertas()) {
    if (p.id != id) continue;
    vUltimaCategoriaParadaSelecionada = 0;
    vUltimoMotivoParadaSelecioado = 0;
    exibe(p);
    return;
  }
}

// ---------------------------------------------------------------- the screen

void ControleParadaProducao::exibe(const ParadaAberta& parada) {
  // Kept so that fecha knows which row to close.
  parada_ = parada;
  categorias_.clear();
  const db::Result r = db_.exec(texto(q::categorias()));
  for (int i = 0; i < r.rowCount(); ++i)
    categorias_.push_back({r.value(i, 0).toDouble(), r.value(i, 1).toString()});
  // The first category is current by default; with no categories the index is -1 and there are no
  // reasons.
  categoriaAtual_ = categorias_.empty() ? -1 : 0;
  carregaMotivos();
  // Without mostraTela the stop stays recorded and open, and telaAberta_ is never set, so idle
  // checks keep running.
  if (!mostraTela) return;
  telaAberta_ = true;
  // Fim clears the flag and the activity mark even when mostraTela throws.
  struct Fim {
    ControleParadaProducao* c;
    ~Fim() {
      c->telaAberta_ = false;
      // quiet is counted again from the moment the screen went
      c->ultimaAtividade_ = c->relogio_->msDecorridos();
    }
  } fim{this};
  mostraTela();
}

void ControleParadaProducao::carregaMotivos() {
  motivos_.clear();
  if (categoriaAtual_ < 0) return;
  const db::Result r = db_.exec(texto(q::motivos()), {{QStringLiteral("ID_CATEGORIA_PARADA"),
                                                       categorias_[size_t(categoriaAtual_)].id}});
  for (int i = 0; i < r.rowCount(); ++i)
    motivos_.push_back({r.value(i, 0).toDouble(), r.value(i, 2).toString()});
}

void ControleParadaProducao::escolheCategoria(int index) {
  // Out-of-range indexes, including -1 from an empty selection, are ignored.
  if (index < 0 || index >= int(categorias_.size())) return;
  vUltimaCategoriaParadaSelecionada = categorias_[size_t(index)].id;
  // Clicking the current category again keeps the chosen reason.
  if (index != categoriaAtual_) {
    categoriaAtual_ = index;
    vUltimoMotivoParadaSelecioado = 0;  // a reason of another category
    carregaMotivos();
  }
}

void ControleParadaProducao::escolheMotivo(int index) {
  if (index < 0 || index >= int(motivos_.size())) return;
  vUltimoMotivoParadaSelecioado = motivos_[size_t(index)].id;
}

QString ControleParadaProducao::cronometro() {
  if (!dataInicial.isValid()) return QStringLiteral("00:00:00");
  // Negative spans (server clock behind dataInicial) show as zero. Example: 90061 s gives
  // 25:01:01.
  const qint64 s = qMax<qint64>(0, dataInicial.secsTo(relogio_->dataHoraServidor()));
  return QStringLiteral("%1:%2:%3")
      .arg(s / 3600, 2, 10, QChar(u'0'))
      .arg((s / 60) % 60, 2, 10, QChar(u'0'))
      .arg(s % 60, 2, 10, QChar(u'0'));
}

bool ControleParadaProducao::fecha() {
  // Both choices are required; an id of 0 counts as not chosen.
  if (vUltimaCategoriaParadaSelecionada == 0 || vUltimoMotivoParadaSelecioado == 0) {
    aviso(Tr::tr("ATENÇÃO! É obrigatório informar o motivo da parada!"));
    return false;
  }
  try {
    db_.exec(texto(q::fechaParada()), {{QStringLiteral("DATA_HORA_FINAL"), relogio_->dataHoraServidor()},
                                       {QStringLiteral("ID_CATEGORIA_PARADA_MOTIVO"), vUltimoMotivoParadaSelecioado},
                                       {QStringLiteral("ID_CONTROLE_PARADA_PRODUCAO"), parada_.id}});
  } catch (const std::exception&) {
    // the screen goes all the same: the stop stays open and comes back at
    // the next start
    aviso(Tr::tr("Erro ao gravar o motivo da parada!"), MsgKind::Error);
  }
  // True even when the write failed, so the screen can still close.
  return true;
}

void ControleParadaProducao::Logoff() {
  MessageRequest q;
  q.caption = Tr::tr("Confirmação");
  q.text = Tr::tr("Confirma o Logoff da Aplicação?");
  q.kind = MsgKind::Confirmation;
  q.buttons = BtnYes | BtnNo;
  q.defaultButton = BtnNo;
  // Any answer but Yes, including closing the box, keeps the application running.
  if (dialogs().message(q) != BtnYes) return;
  // No stop is closed here; the open stop is taken over at the next start.
  if (encerraAplicacao) encerraAplicacao();
}

}  // namespace kavro
