/*
 * Backs the two GRF screens: choosing packages and sending their files to the printer. FormShow
 * loads the packages and the layouts listed under IN-list key 99, and pre-marks every package
 * those layouts use. Arquivos rebuilds IN-list key 1 from the marked packages and returns an
 * EnvioArquivosGrf with their files and the configured port. Enviar reads each marked file and
 * queues it on FilaImpressao. Each outcome comes back through the queued callback, which records a
 * delivery in arquivos_grf_impressao and hands the outcome to resultado. resultado updates the log
 * and the status and calls conclui once no outcome is pending. Sair clears key 99.
 */
#include "labels/ImpressaoEtiquetaInternaGRF.h"

#include <QCoreApplication>

#include "forms/Dialogs.h"
#include "labels/FilaImpressao.h"
#include "labels/Impressora.h"
#include "labels/PortaImpressao.h"
#include "labels/U_EtiquetaZPL.h"

namespace kavro::etiquetas {

namespace {
// the context of these texts in the translation files
struct Tr {
  Q_DECLARE_TR_FUNCTIONS(kavro::Etiquetas)
};
}  // namespace

namespace {

// A bare message: only text and kind are set, the rest is left to MessageRequest's defaults.
void caixa(const QString& texto, MsgKind tipo) {
  MessageRequest r;
  r.text = texto;
  r.kind = tipo;
  dialogs().message(r);
}

}  // namespace

void ImpressaoEtiquetaInternaGRF::FormShow() {
  pacotes.clear();
  layouts.clear();
  // The lists are cleared first, so showing the screen again does not repeat rows.
  const db::Result p = db_->exec(QStringLiteral(
      "SELECT id_pacote_grf, descricao FROM kavro_pcp.pacote_grf ORDER BY id_pacote_grf"));
  for (int r = 0; r < p.rowCount(); ++r) pacotes.push_back({p.value(r, 0).toDouble(), p.value(r, 1).toString(), false});
  const db::Result l = db_->exec(QStringLiteral(
      "SELECT l.id_layout_exp, l.descricao FROM kavro_ven.layout_exp l "
      "WHERE l.id_layout_exp IN (SELECT c.numero FROM kavro.clausula_in c WHERE c.chave = 99) "
      "ORDER BY l.id_layout_exp"));
  // Only layouts whose ids were put under key 99 before the screen opened are listed.
  for (int r = 0; r < l.rowCount(); ++r) layouts.push_back({l.value(r, 0).toDouble(), l.value(r, 1).toString()});
  const db::Result m = db_->exec(QStringLiteral(
      "SELECT DISTINCT g.id_pacote_grf FROM kavro_ven.layout_exp_grf g "
      "WHERE g.id_layout_exp IN (SELECT c.numero FROM kavro.clausula_in c WHERE c.chave = 99)"));
  // Ids are compared as doubles; DISTINCT keeps a package used by several layouts from being
  // visited more than once.
  for (int r = 0; r < m.rowCount(); ++r)
    for (Pacote& pc : pacotes)
      if (pc.id == m.value(r, 0).toDouble()) pc.marcado = true;
}

void ImpressaoEtiquetaInternaGRF::SelecionarTodos() {
  for (Pacote& p : pacotes) p.marcado = true;
}
void ImpressaoEtiquetaInternaGRF::DesmarcarTodos() {
  for (Pacote& p : pacotes) p.marcado = false;
}
void ImpressaoEtiquetaInternaGRF::InverterSelecao() {
  for (Pacote& p : pacotes) p.marcado = !p.marcado;
}

std::optional<EnvioArquivosGrf> ImpressaoEtiquetaInternaGRF::Arquivos() {
  // Key 1 is emptied first, so packages marked in an earlier call do not linger in the list.
  LimpaClausulaIn(1, *db_);
  const std::optional<QString> porta = lePortaImpressao(arquivoIni_);
  // Without a port, nothing is inserted into key 1 and no sender is built.
  if (!porta) {
    caixa(Tr::tr("A porta de impressão não foi selecionada!"), MsgKind::Error);
    return std::nullopt;
  }
  for (const Pacote& p : pacotes)
    if (p.marcado) InsereClausulaIn(1, p.id, *db_);
  const db::Result a = db_->exec(QStringLiteral(
      "SELECT a.id_arquivos_grf, a.nome_arquivo, p.descricao FROM kavro_pcp.arquivos_grf a "
      "JOIN kavro_pcp.pacote_grf p ON p.id_pacote_grf = a.id_pacote_grf "
      "WHERE a.id_pacote_grf IN (SELECT c.numero FROM kavro.clausula_in c WHERE c.chave = 1) "
      "ORDER BY a.id_pacote_grf, a.id_arquivos_grf"));
  // Empty both when no package is marked and when the marked packages have no files.
  if (a.empty()) {
    caixa(Tr::tr("É Necessário selecionar ao menos um pacote com arquivo!"), MsgKind::Warning);
    return std::nullopt;
  }
  EnvioArquivosGrf envio(*db_, *porta);
  for (int r = 0; r < a.rowCount(); ++r) {
    EnvioArquivosGrf::Arquivo f;
    f.id = a.value(r, 0).toDouble();
    f.nome = a.value(r, 1).toString();
    f.pacote = a.value(r, 2).toString();
    envio.arquivos.push_back(f);
  }
  return envio;
}

void ImpressaoEtiquetaInternaGRF::Sair() { LimpaClausulaIn(99, *db_); }

void EnvioArquivosGrf::falhou(Arquivo& a, const QString& linha) {
  log << linha;
  a.status = Tr::tr("Falhou");
  falhas_ = true;
}

void EnvioArquivosGrf::Enviar() {
  // A click while outcomes are still pending is ignored, so a round never overlaps another.
  if (enviando()) return;
  log.clear();
  bool algum = false;
  for (const Arquivo& a : arquivos) algum = algum || a.marcado;
  if (!algum) {
    caixa(Tr::tr("É Necessário selecionar ao menos um arquivo!"), MsgKind::Warning);
    return;
  }
  // falhas_ gathers failures over the whole round and decides which closing message conclui shows.
  falhas_ = false;
  for (size_t i = 0; i < arquivos.size(); ++i) {
    Arquivo& a = arquivos[i];
    if (!a.marcado) continue;
    // the spooler path would swallow any failure: a package must be known
    // to have reached the printer
    if (sPorta == QLatin1String("GENERIC")) {
      // With "GENERIC" every marked file fails at once with its own error box and log line, and
      // nothing is queued for it.
      const QString m = Tr::tr("Porta inválida! (%1)").arg(sPorta);
      caixa(m, MsgKind::Error);
      falhou(a, Tr::tr("FALHA: %1. Arquivo %2").arg(m, a.nome));
      continue;
    }
    QString texto;
    try {
      // A missing row leaves the text empty; that empty text is still queued.
      const db::Result conteudo = db_->exec(
          QStringLiteral("SELECT arquivo FROM kavro_pcp.arquivos_grf WHERE id_arquivos_grf = :id_arquivos_grf"),
          {{QStringLiteral("id_arquivos_grf"), a.id}});
      texto = conteudo.empty() ? QString() : conteudo.value(0, 0).toString();
    } catch (const Error& e) {
      falhou(a, Tr::tr("FALHA: %1. Arquivo %2").arg(e.message(), a.nome));
      continue;
    }
    // What the plant's record of uploads needs goes with the job: a file
    // that reached the printer is recorded even if the screen has closed.
    const std::weak_ptr<char> vivo = vida_.token;
    const Arquivo arquivo = a;
    const QString porta = sPorta;
    TDatabase* db = db_;
    const QString estacao = NomeEstacao();
    // Counted before queueing, so enviando() stays true until this file's outcome has passed
    // through resultado.
    ++pendentes_;
    // The sending lambda captures copies of the text and port, so it does not depend on the sender
    // while it runs on the worker.
    FilaImpressao::enfileira(
        sPorta, Tr::tr("arquivo %1").arg(a.nome),
        [texto, porta](Impressora& imp) { imp.enviaDados(texto, porta); },
        [this, vivo, i, arquivo, porta, db, estacao](const ResultadoImpressao& r) {
          // When the sender is gone, nobody will log a failure, so it is shown through
          // mostraFalhaImpressao instead.
          const bool aberto = !vivo.expired();
          std::exception_ptr semRegistro;
          if (!r.ok() && !aberto) mostraFalhaImpressao(r);
          if (r.ok()) {
            // Only a delivered file is recorded. A failed insert is kept aside so that resultado
            // still runs (and pendentes_ drops) before the exception is rethrown.
            try {
              db->exec(QStringLiteral(
                           "INSERT INTO kavro_pcp.arquivos_grf_impressao (id_arquivos_grf_impressao, id_arquivos_grf, "
                           "descricao_pacote, nome_arquivo, data_impressao, usuario_impressao, estacao_trabalho, "
                           "porta_impressao) VALUES (nextval('kavro_pcp.sq_arquivos_grf_impressao'), :id_arquivos_grf, "
                           ":descricao_pacote, :nome_arquivo, LOCALTIMESTAMP(0), TRIM(SESSION_USER), "
                           ":estacao_trabalho, :porta_impressao)"),
                       {{QStringLiteral("id_arquivos_grf"), arquivo.id},
                        {QStringLiteral("descricao_pacote"), arquivo.pacote},
                        {QStringLiteral("nome_arquivo"), arquivo.nome},
                        {QStringLiteral("estacao_trabalho"), estacao},
                        {QStringLiteral("porta_impressao"), porta}});
            } catch (...) {
              semRegistro = std::current_exception();
            }
          }
          // The captured index i points into arquivos, which is why the vector must keep its order
          // until the round ends.
          if (aberto) resultado(i, r.erro);
          // the file is on the printer; the record that failed is the
          // error dialog's to show
          if (semRegistro) std::rethrow_exception(semRegistro);
        });
  }
  // If every marked file failed before queueing (port refused or read failed), no outcome will
  // arrive, so the closing message is shown here.
  if (!enviando()) conclui();
}

void EnvioArquivosGrf::resultado(size_t indice, const QString& erro) {
  --pendentes_;
  if (indice < arquivos.size()) {
    Arquivo& a = arquivos[indice];
    // A delivered file is unmarked so that the next round retries only failures. The port-open and
    // connection messages are logged as "Acesso Negado"; any other error is logged with its own
    // text.
    if (erro.isEmpty()) {
      log << Tr::tr("SUCESSO: Arquivo %1 OK!").arg(a.nome);
      a.marcado = false;
      a.status = Tr::tr("Enviado com sucesso!");
    } else if (erro == MsgAbrirPorta(sPorta) || erro == MsgAbrirConexao(sPorta)) {
      falhou(a, Tr::tr("FALHA: Acesso Negado. Arquivo %1").arg(a.nome));
    } else {
      falhou(a, Tr::tr("FALHA: %1. Arquivo %2").arg(erro, a.nome));
    }
  }
  // The closing message comes before aoMudar, so the redraw sees the finished round.
  if (!enviando()) conclui();
  if (aoMudar) aoMudar();
}

void EnvioArquivosGrf::conclui() {
  // One failed file in the round is enough for the warning variant.
  if (falhas_)
    caixa(Tr::tr("Procedimento de Envio concluído com falhas, verifique e tente novamente!"), MsgKind::Warning);
  else
    caixa(Tr::tr("Procedimento de Envio concluído!"), MsgKind::Information);
}

}  // namespace kavro::etiquetas
