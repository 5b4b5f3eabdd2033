/*
 * Turns one scanned or typed code into a step of the weighing session it is bound to.
 * DataPacketLeitorPacket keeps reads from overlapping, le normalizes and pre-checks the code, and
 * ProcessaEtiquetaLida classifies it and sends it to the hook-rail loop, the pallet handlers or
 * the box path, which ends in ValidaEtiquetaCaixa or ValidaEtiquetaRastreabilidade. Every step
 * shares the session's state (CodBarra, v_erro, erroUSB, its controls and queries) and this
 * object's own read state. leLote must run before loteCorrente, LocalizaMateriaPrimaOP and
 * ValidaProcedenciaEtiqueta, because they read Q_LoteEntrada and loteEncontrado_. Refusals go
 * through mostra, which shows the message, applies the outcome and sets v_erro.
 */
#include "desossa/leitura/LeituraSessao.h"

#include <QCoreApplication>

#include "database/Errors.h"
#include "database/U_Datamodule_Library.h"
#include "desossa/PesagemDesossaDetalhe.h"
#include "desossa/PesagemDesossaLista.h"
#include "desossa/ResumoLeituraEtiquetas.h"
#include "desossa/leitura/Campos.h"
#include "desossa/leitura/EtiquetaRastreabilidade.h"
#include "desossa/leitura/LeituraEtiquetaSql.h"
#include "desossa/sessao/Auxiliares.h"
#include "forms/Mensagens.h"

namespace kavro {

namespace {
// the context of these texts in the translation files
struct Tr {
  // Gives Tr::tr, so the messages below are looked up under the context kavro::LeituraEtiqueta.
  Q_DECLARE_TR_FUNCTIONS(kavro::LeituraEtiqueta)
};
}  // namespace

using namespace leitura;
using sessao::numero;
using sessao::texto;

namespace {

using leitura::campo;
using leitura::data;

// A refusal the dispatcher's own paths show in the multi-line form.
Recusa multiLinha(const QString& texto, int fonte, Desfecho desfecho = Desfecho::Falha) {
  Recusa r;
  r.texto = texto;
  r.fonte = fonte;
  r.desfecho = desfecho;
  return r;
}

}  // namespace

// Only references are kept, so the database, the session and the list must outlive this object.
LeituraEtiquetaSessao::LeituraEtiquetaSessao(TDatabase& db, PesagemDesossaDetalhe& sessao, PesagemDesossaLista& lista)
    : db_(db), s_(sessao), lista_(lista) {}

// ---------------------------------------------------------------- context

ModoEntrada LeituraEtiquetaSessao::modo() const { return static_cast<ModoEntrada>(s_.modo()); }

// The mark of CheckBox2 decides, here and in mostra, le and Edit6Exit, whether Edit6 is cleared
// and refocused after a read.
bool LeituraEtiquetaSessao::digitando() const { return s_.c(QStringLiteral("CheckBox2")).marcado; }

// TipoLeitor is trimmed and upper-cased before the comparison, so " l" also counts as "L".
bool LeituraEtiquetaSessao::leitorTeclado() const {
  return s_.parametroPeriferico.TipoLeitor.trimmed().toUpper() == QLatin1String("L");
}

// Returns an invalid QVariant when the list's Q_Parametros is closed or has no row; otherwise the
// column of its current row.
QVariant LeituraEtiquetaSessao::parametroLista(const char* coluna) const {
  if (!lista_.Q_Parametros.active() || lista_.Q_Parametros.eof()) return {};
  return lista_.Q_Parametros.fieldValue(QString::fromLatin1(coluna));
}

// The same lookup on the session's own Q_Parametros.
QVariant LeituraEtiquetaSessao::parametroSessao(const char* coluna) const {
  if (!s_.Q_Parametros.active() || s_.Q_Parametros.eof()) return {};
  return s_.Q_Parametros.fieldValue(QString::fromLatin1(coluna));
}

// When this is set, produtoNoEdit3 leaves a product already in Edit3 untouched.
bool LeituraEtiquetaSessao::reclassifica() const { return numero(parametroLista("RECLAS_PRODUTOS_ENTR_DESOSSA")) == 1; }

// The two reception ids are read even when the order list is closed; the SIF code is fetched only
// when a row is current, so it stays empty otherwise.
OrdemSelecionada LeituraEtiquetaSessao::ordem() {
  OrdemSelecionada o;
  o.listaAberta = s_.Q_OrdemProducao.active() && !s_.Q_OrdemProducao.eof();
  o.idRecepcaoItemRastreado = static_cast<qint64>(numero(s_.ordemSelecionada(QStringLiteral("ID_RECEPCAO_ITEM_RASTREADO"))));
  o.idRecepcaoProduto = static_cast<qint64>(numero(s_.ordemSelecionada(QStringLiteral("ID_RECEPCAO_PRODUTO"))));
  if (o.listaAberta) {
    db::Params p;
    p.set(QStringLiteral("id_ordem_producao"), s_.ordemSelecionada(QStringLiteral("ID_ORDEM_PRODUCAO")));
    p.set(QStringLiteral("id_tabela_pcp"), s_.entrada(QStringLiteral("ID_TABELA_PCP")));
    // The selected order and the entry's table are bound together; the code is trimmed before
    // callers compare it.
    o.sif = texto(campo(db_.exec(sql::leitura::sifOrdem().join(u'\n'), p), "codigo_sif")).trimmed();
  }
  return o;
}

// Column names are trimmed and upper-cased so that lookups elsewhere do not depend on how the
// layout table spells them; a null coluna_relacionada asks for every field of the code's key.
QList<CampoLayout> LeituraEtiquetaSessao::layout(const QString& codigo) {
  db::Params p;
  p.set(QStringLiteral("campo_chave"), chaveLayout(codigo));
  p.set(QStringLiteral("coluna_relacionada"), QVariant());
  // Each result row becomes one CampoLayout, in the order the query returns them.
  const db::Result r = db_.exec(sql::leitura::layoutCodigoBarras().join(u'\n'), p);
  QList<CampoLayout> l;
  for (int i = 0; i < r.rowCount(); ++i)
    l.push_back({texto(r.value(i, QStringLiteral("coluna_relacionada"))).trimmed().toUpper(),
                 static_cast<int>(numero(r.value(i, QStringLiteral("posicao")))),
                 static_cast<int>(numero(r.value(i, QStringLiteral("qtd_digitos"))))});
  return l;
}

// The query is left open on purpose: loteCorrente, preChecagens, caminhoCaixa,
// LocalizaMateriaPrimaOP and ValidaProcedenciaEtiqueta read its current row later, and
// loteEncontrado_ records whether this read found one.
std::optional<LoteLido> LeituraEtiquetaSessao::leLote(const QString& numeroCaixa) {
  TQuery& q = s_.Q_LoteEntrada;
  q.close();
  q.SQL = sql::leitura::loteEntrada();
  q.setParam(QStringLiteral("NUMERO_CAIXA"), numeroCaixa);
  q.setParam(QStringLiteral("codigo_empresa"), s_.empresa());
  q.open();
  loteEncontrado_ = !q.eof();
  return loteCorrente();
}

// Maps the current Q_LoteEntrada row; nullopt when the query is closed or empty.
std::optional<LoteLido> LeituraEtiquetaSessao::loteCorrente() {
  TQuery& q = s_.Q_LoteEntrada;
  if (!q.active() || q.eof()) return std::nullopt;
  auto v = [&](const char* c) { return q.fieldValue(QString::fromLatin1(c)); };
  LoteLido l;
  l.idLoteEntrada = static_cast<qint64>(numero(v("id_lote_entrada")));
  l.especieMovimento = texto(v("especie_movimento")).trimmed();
  // A null liberado reads as 1; a row holding 0 gives 0.
  l.liberado = v("liberado").isNull() ? 1 : static_cast<int>(numero(v("liberado")));
  l.idRastreioOrigem = static_cast<qint64>(numero(v("id_rastreio_origem")));
  // Only the nullness of id_quarteio matters: any value, even 0, means the box has a quartering.
  l.temQuarteio = !v("id_quarteio").isNull();
  l.codigoSif = texto(v("codigo_sif")).trimmed();
  l.dataValidade = data(v("data_validade"));
  l.bloqueado = static_cast<int>(numero(v("bloqueado")));
  l.idRecepcaoProduto = static_cast<qint64>(numero(v("id_recepcao_produto")));
  l.formaMovimentacao = texto(v("forma_movimentacao")).trimmed();
  l.movimentacaoProducao = texto(v("movimentacao_producao")).trimmed();
  l.codigoAlmoxarifado = static_cast<qint64>(numero(v("codigo_almoxarifado")));
  l.codigoProduto = texto(v("codigo_produto")).trimmed();
  l.descricaoProduto = texto(v("desc_produto"));
  return l;
}

// Nullopt when the lot has no block history; otherwise the four texts read through campo.
std::optional<HistoricoBloqueio> LeituraEtiquetaSessao::historicoBloqueio(double idLoteEntrada) {
  db::Params p;
  p.set(QStringLiteral("ID_LOTE_ENTRADA"), idLoteEntrada);
  const db::Result r = db_.exec(sql::leitura::historicoBloqueio().join(u'\n'), p);
  if (r.rowCount() == 0) return std::nullopt;
  return HistoricoBloqueio{texto(campo(r, "codigo_setor")), texto(campo(r, "descricao_setor_industria")),
                           texto(campo(r, "codigo_motivo_bloqueio")), texto(campo(r, "descricao_motivo_bloqueio"))};
}

// Three results: 0 when the product has no row or quarteio_automatico is not 1; 1 when it is
// automatic and an active hook-rail table exists; -1 when that table is missing, with the message
// already shown by LocalizaOPTendalAtiva, so callers just stop.
int LeituraEtiquetaSessao::quarteioAutomatico() {
  db::Params p;
  p.set(QStringLiteral("codigo_produto"), s_.ordemSelecionada(QStringLiteral("CODIGO_PRODUTO")));
  const db::Result r = db_.exec(sql::leitura::quarteioAutomaticoProduto().join(u'\n'), p);
  if (r.rowCount() == 0 || numero(campo(r, "quarteio_automatico")) != 1) return 0;
  // the quartered product is the one weighed, and the hook-rail table must run
  produtoNoEdit3(texto(campo(r, "codigo_produto")).trimmed());
  s_.Edit3Exit();
  return LocalizaOPTendalAtiva() ? 1 : -1;
}

// With reclassification on and Edit3 already filled, nothing changes; a null descricao leaves
// Label13 as it is.
void LeituraEtiquetaSessao::produtoNoEdit3(const QString& codigoProduto, const QString& descricao) {
  Controle& e3 = s_.c(QStringLiteral("Edit3"));
  if (reclassifica() && !e3.texto.trimmed().isEmpty()) return;
  e3.texto = codigoProduto;
  if (!descricao.isNull()) s_.c(QStringLiteral("Label13")).texto = descricao;
}

// Does nothing while a pallet is being validated or when the id is not in Q_OrdemProducao.
// Otherwise it moves that query's cursor, mirrors the table id and product into the controls and
// runs Edit3Exit, which may set v_erro; ValidaLoteAbateEtiqueta reads that flag afterwards.
void LeituraEtiquetaSessao::selecionaOrdem(const QVariant& idOrdemProducao) {
  if (s_.ValidandoPallet) return;
  if (!s_.Q_OrdemProducao.locate(QStringLiteral("ID_ORDEM_PRODUCAO"), idOrdemProducao)) return;
  s_.c(QStringLiteral("cmbOrdemProducao")).chave = idOrdemProducao;
  s_.c(QStringLiteral("txtOrdemProducao")).texto = texto(s_.ordemSelecionada(QStringLiteral("ID_TABELA_PCP")));
  produtoNoEdit3(texto(s_.ordemSelecionada(QStringLiteral("CODIGO_PRODUTO"))).trimmed());
  s_.Edit3Exit();
}

// ---------------------------------------------------------------- refusals

void LeituraEtiquetaSessao::mostra(const Recusa& r) {
  switch (r.forma) {
    case FormaMensagem::MultiLinha:
      // The error sound plays only for the multi-line form with a failure or a USB-error outcome.
      if (r.desfecho == Desfecho::Falha || r.desfecho == Desfecho::SomErroUsb) s_.TocarSom(1);
      MostraMensagem(r.texto, r.fonte);
      break;
    case FormaMensagem::Painel:
      MostraMensagemPadrao(r.texto, r.fonte, true);
      break;
    case FormaMensagem::Informacao:
      sessao::caixa(r.texto, MsgKind::Information);
      break;
  }
  // After the message, the outcome decides what the input controls become.
  switch (r.desfecho) {
    case Desfecho::Falha:
      // A failed read typed through a keyboard-type reader flags erroUSB, which Edit6Exit reads to
      // clear and re-enable Edit6.
      if (digitando() && modoLeitor(modo()) && leitorTeclado()) s_.erroUSB = true;
      // Inside the hook-rail loop a refusal marked for the rail sets erroEtqGancheira, which stops
      // the loop and rolls the whole rail back.
      if (s_.lendo_gancheira && r.marcaGancheira) s_.erroEtqGancheira = true;
      if (digitando()) {
        Controle& e6 = s_.c(QStringLiteral("Edit6"));
        e6.habilitado = true;
        e6.texto.clear();
        s_.CodBarra.clear();
        // The refusal picks the field: Edit3 when the product is at fault, otherwise Edit6 for a
        // new scan.
        s_.focaSePuder(r.focoProduto ? QStringLiteral("Edit3") : QStringLiteral("Edit6"));
      } else if (r.focoProduto) {
        s_.focaSePuder(QStringLiteral("Edit3"));
      }
      break;
    case Desfecho::ReinicioLeitor:
      reinicioLeitor();
      break;
    case Desfecho::ReinicioEtiqueta:
      reinicioEtiqueta();
      break;
    case Desfecho::SomErroUsb:
      s_.erroUSB = true;
      break;
    case Desfecho::SoErro:
      break;
  }
  // Each refusal, whatever its outcome, leaves v_erro set for the callers' checks.
  s_.v_erro = true;
}

// The full reset: scan buffer and session data are cleared, and Edit3 is cleared only when it is
// read-only, so a product the operator typed stays.
void LeituraEtiquetaSessao::reinicioLeitor() {
  Controle& e6 = s_.c(QStringLiteral("Edit6"));
  e6.texto.clear();
  e6.habilitado = true;
  s_.CodBarra.clear();
  s_.LimpaDados();
  if (s_.c(QStringLiteral("Edit3")).somenteLeitura) s_.c(QStringLiteral("Edit3")).texto.clear();
  s_.v_erro = true;
}

// The light reset: only the scan input is cleared and refocused, and the session data stays.
void LeituraEtiquetaSessao::reinicioEtiqueta() {
  Controle& e6 = s_.c(QStringLiteral("Edit6"));
  e6.habilitado = true;
  e6.texto.clear();
  s_.CodBarra.clear();
  s_.focaSePuder(QStringLiteral("Edit6"));
}

// ---------------------------------------------------------------- the entry

void LeituraEtiquetaSessao::DataPacketLeitorPacket(const QString& codigo) {
  // Reads never overlap. A code arriving while a modal message of the current read runs is queued,
  // unless it is empty, is the code being read or is already queued. Example: while reading A,
  // scans of A, B and B leave the queue as [B], and B is read once after A ends.
  const QString lido = aparaCodigo(codigo);
  if (lendo_) {
    // A modal message of the read in course let this code in: it is read
    // when that read ends, once. The label being read, scanned again while
    // its message shows, is the same read.
    if (!lido.isEmpty() && lido != emCurso_ && std::find(espera_.begin(), espera_.end(), lido) == espera_.end())
      espera_.push_back(lido);
    return;
  }
  lendo_ = true;
  // The guard clears lendo_ and emCurso_ even when an exception leaves le, so later scans are read
  // instead of queued forever.
  struct Fim {
    bool& lendo;
    QString& emCurso;
    ~Fim() {
      lendo = false;
      emCurso.clear();
    }
  } fim{lendo_, emCurso_};
  emCurso_ = lido;
  le(lido);
  // Codes queued while the queue drains join it; emCurso_ is set first so a re-scan of the queued
  // code is not queued again.
  while (!espera_.empty()) {
    emCurso_ = espera_.front();
    espera_.pop_front();
    le(emCurso_);
  }
}

void LeituraEtiquetaSessao::le(const QString& lido) {
  // A traceability label printed with its side as a letter is the label
  // with the digit: one code for the stock, the checks and the records.
  const QString codigo = classificaEtiqueta(lido).tipo == TipoEtiqueta::Rastreabilidade
                             ? normalizaCodigoRastreabilidade(lido)
                             : lido;
  try {
    // 1.
    s_.CodBarra = codigo;
    Controle& e6 = s_.c(QStringLiteral("Edit6"));
    if (e6.texto.trimmed() != codigo) e6.texto = codigo;
    // In "Leitor" every label is a unit of its own, also while the last
    // one's "Peso Confirmado!" still shows; with the scale, a unit is new
    // once that panel is gone.
    s_.estado().Nova_Pesagem = modo() == ModoEntrada::Leitor || !s_.c(QStringLiteral("Label28")).visivel;
    // An empty code skips the reading but still runs steps 6 and 7.
    if (!codigo.isEmpty()) {
      s_.DescartaNulosLeitor();
      const EtiquetaClassificada e = classificaEtiqueta(codigo);
      // what the code itself cannot be, refused before anything is read
      if (auto r = recusaAntesDaLeitura(e, modo())) {
        r->desfecho = Desfecho::ReinicioLeitor;
        mostra(*r);
        return;
      }
      // False means a refusal was shown or a check stopped the read, so the dispatcher does not
      // run.
      if (!preChecagens(e)) return;
      ProcessaEtiquetaLida();
      if (!digitando()) {
        if (modo() != ModoEntrada::Leitor) s_.focaSePuder(QStringLiteral("Edit2"));
      }
      // The reader's buffer is flushed after each read, accepted or not.
      s_.LimpaBufferLeitor();
      if (!digitando() && modo() == ModoEntrada::Leitor) {
        e6.habilitado = true;
        e6.texto.clear();
      }
      s_.CodBarra.clear();
    }
    // 6.
    if (digitando() && modo() == ModoEntrada::Leitor && s_.c(QStringLiteral("CheckBox2")).visivel) s_.CheckBox2Click(false);
    // 7.
    if (modo() == ModoEntrada::Balanca || modo() == ModoEntrada::LeitorBalanca) {
      // A label refused while a hook whose every label was read waits for
      // the scale (a stray scan) does not close that hook's weighing.
      const bool ganchoAguardando = s_.pesagemPorResumo() && s_.resumoLeitura()->completa() &&
                                    s_.c(QStringLiteral("SpeedButton10")).texto == PesagemDesossaDetalhe::captionEncerrar();
      // A hook whose labels are still being read is not weighed yet: the
      // scale waits for its last label.
      const bool ganchoIncompleto = s_.pesagemPorResumo() && !s_.resumoLeitura()->completa();
      // Example: a stray scan refused (v_erro set) while a complete hook waits with SpeedButton10
      // showing the closing caption keeps Pesando true; while the hook still lacks labels, Pesando
      // is false whatever v_erro is.
      s_.estado().Pesando = (!s_.v_erro || ganchoAguardando) && !ganchoIncompleto;
      s_.estado().v_validar_nova_pesagem = true;
    }
  } catch (const Abort&) {
    // a silent end: its message, if any, was shown
  }
}

// Edit6 stays disabled while a typed code is processed and is re-enabled below if the read failed
// on the USB path.
void LeituraEtiquetaSessao::Edit6Exit() {
  Controle& e6 = s_.c(QStringLiteral("Edit6"));
  const QString typed = e6.texto.trimmed();
  e6.habilitado = typed.isEmpty();
  const bool teclado = digitando() && modoLeitor(modo()) && leitorTeclado();
  // For a keyboard-type reader both flags are reset first, so erroUSB afterwards reflects only
  // this read.
  if (teclado) {
    s_.estado().leitor_usb = false;
    s_.erroUSB = false;
  }
  if (typed.isEmpty()) return;
  DataPacketLeitorPacket(typed);
  if (s_.erroUSB) {
    e6.texto.clear();
    s_.CodBarra.clear();
    e6.habilitado = true;
  }
  // When the read came from the USB reader or failed on it and CheckBox2 is unmarked,
  // CheckBox2Click(true) is called.
  if ((s_.leitor_usb() || s_.erroUSB) && !digitando()) s_.CheckBox2Click(true);
}

// Returns true to let the dispatcher run and false to stop; every refusal here is forced to the
// multi-line form, font 20 and the full reset.
bool LeituraEtiquetaSessao::preChecagens(const EtiquetaClassificada& e) {
  const PreChecagem tipo = preChecagem(e);
  if (tipo == PreChecagem::Nenhuma) return true;
  auto recusa = [this](Recusa r) {
    r.forma = FormaMensagem::MultiLinha;
    r.fonte = 20;
    r.desfecho = Desfecho::ReinicioLeitor;
    mostra(r);
    return false;
  };
  // For a non-traceability code these checks need Edit3 to take focus; otherwise they are skipped.
  if (tipo == PreChecagem::Outra && !s_.podeFocar(QStringLiteral("Edit3"))) return true;
  const std::optional<LoteLido> lote = leLote(e.codigo);
  // A lot moved with forma S and movimentacao M sets the product before any check, so later checks
  // compare against it.
  if (lote && lote->formaMovimentacao == QLatin1String("S") && lote->movimentacaoProducao == QLatin1String("M")) {
    produtoNoEdit3(lote->codigoProduto);
    s_.Edit3Exit();
  }
  if (tipo == PreChecagem::Outra) {
    if (lote) {
      if (auto r = recusaMovimentacao(*lote)) return recusa(*r);
      LocalizaMateriaPrimaOP();
      // LocalizaMateriaPrimaOP may select another order, so ordem() is built after it.
      if (auto r = recusaPreChecagemLote(*lote, ordem())) return recusa(*r);
      produtoNoEdit3(lote->codigoProduto);
      s_.focaSePuder(QStringLiteral("Edit3"));
      s_.Edit3Exit();
    }
    return true;
  }
  // a traceability label
  if (lote)
    if (auto r = recusaPreChecagemLote(*lote, ordem())) return recusa(*r);
  const int quarteio = quarteioAutomatico();
  // The hook-rail table is missing; its message has already been shown.
  if (quarteio < 0) return false;
  if (auto r = recusaPreChecagemSemLote(lote.has_value(), modo(), quarteio == 1)) return recusa(*r);
  // Example: with a lot, sequencial_produto comes from the lot's row; without one, from the
  // selected order.
  const double sequencial =
      lote ? numero(s_.Q_LoteEntrada.fieldValue(QStringLiteral("sequencial_produto")))
           : numero(s_.ordemSelecionada(QStringLiteral("SEQUENCIAL_PRODUTO")));
  // Example: in a 16-character traceability code, characters at indexes 1 to 13 are the slaughter
  // register, index 14 the side and index 15 the piece type, the same cuts caminhoCaixa binds.
  if (!ValidaLoteAbateEtiqueta(sequencial, e.codigo.mid(1, 13).toDouble())) return false;
  // ValidaProcedenciaEtiqueta returns true when it refused, so true here stops the read; it runs
  // only while Edit6 still holds text.
  if (!s_.c(QStringLiteral("Edit6")).texto.trimmed().isEmpty() && ValidaProcedenciaEtiqueta()) {
    s_.c(QStringLiteral("Edit6")).texto.clear();
    return false;
  }
  LocalizaMateriaPrimaOP();
  return true;
}

// ---------------------------------------------------------------- the dispatcher

void LeituraEtiquetaSessao::ProcessaEtiquetaLida() {
  // 1. A hook's summary the operator cancelled goes with the next label.
  if (s_.resumoLeitura() && s_.resumoLeitura()->resultado() == ResumoLeituraEtiquetas::Resultado::Cancelado)
    s_.liberaResumoLeitura();
  // A read already cleared by an earlier refusal stops here.
  if (s_.CodBarra.isEmpty()) return;
  // 3.
  if (auto r = recusaLeituraDesativada(static_cast<int>(numero(s_.ordemSelecionada(QStringLiteral("IGNORA_LEITURA_ETIQUETA")))),
                                       static_cast<qint64>(numero(s_.ordemSelecionada(QStringLiteral("ID_TABELA_PCP")))))) {
    // This refusal is shown directly, not through mostra, so no outcome is applied; only focus and
    // v_erro change.
    MostraMensagemPadrao(r->texto, r->fonte, true);
    if (s_.c(QStringLiteral("edtTaraGancheira")).habilitado) s_.focaSePuder(QStringLiteral("edtTaraGancheira"));
    s_.v_erro = true;
    return;
  }
  // 4.
  s_.v_erro = false;
  s_.lendo_pallet = false;
  // 5.
  if (s_.utiliza_rendimento != 1 && texto(s_.entrada(QStringLiteral("SITUACAO"))).trimmed() == QLatin1String("A")) {
    // A closed raw-material lot (SITUACAO A without yield control) locks the form: every control
    // but B_Sair is disabled and made read-only.
    sessao::caixa(Tr::tr("Não é possível abrir Pesagem! Lote de Matéria-Prima já encerrado! "), MsgKind::Warning);
    // Names are copied first so that changing controls does not disturb the walk over the control
    // list.
    QStringList nomes;
    for (const auto& par : s_.controles()) nomes << par.first;
    for (const QString& nome : nomes) {
      if (nome == QLatin1String("B_Sair")) continue;
      s_.c(nome).habilitado = false;
      s_.c(nome).somenteLeitura = true;
    }
    s_.v_erro = true;
    return;
  }
  // 6.
  s_.banda.clear();
  // Per-read state is reset before classification so that values from the previous label cannot
  // leak into this one.
  s_.id_lote_entrada = s_.id_endereco_almoxarifado = s_.id_carcaca_pesagem = s_.id_registro_abate = 0;
  s_.minimoMesesCronologia = s_.maximoMesesCronologia = 0;
  s_.vLendoPallet = false;
  // Cleared so that a pallet set by an earlier box is not dismantled for this one.
  palletADesmontar_ = 0;
  // 7.
  const EtiquetaClassificada e = classificaEtiqueta(s_.CodBarra);
  switch (e.tipo) {
    case TipoEtiqueta::Vazia:
      return;
    case TipoEtiqueta::Gancheira:
      lacoGancheira(e);
      break;
    case TipoEtiqueta::Pallet:
      s_.vLendoPallet = true;
      // Without an installed handler, pallet labels are refused and the operator is asked to scan
      // the boxes.
      if (leituraPallet)
        leituraPallet(e);
      else
        mostra(multiLinha(Tr::tr("A leitura de etiquetas de Pallet ainda não está disponível nesta estação! "
                                         "Leia as etiquetas das caixas do pallet."),
                          20, Desfecho::ReinicioEtiqueta));
      break;
    case TipoEtiqueta::PalletAgrupado:
      if (leituraPalletAgrupado)
        s_.vLendoPalletAgrupadoPorLote = leituraPalletAgrupado(e);
      else
        mostra(multiLinha(Tr::tr("A leitura de Produtos Agrupados por Lote ainda não está disponível nesta "
                                         "estação! Leia as etiquetas das caixas."),
                          20, Desfecho::ReinicioEtiqueta));
      break;
    case TipoEtiqueta::Rastreabilidade:
    case TipoEtiqueta::Caixa:
      caminhoCaixa(e);
      break;
  }
  // 8. the same box still on the scale is no new weighing
  if (!s_.v_erro && !s_.CodBarra.isEmpty() && s_.c(QStringLiteral("Label22")).cor == Cor::Verde && s_.vUltimoCodigoBarraConfirmado == s_.CodBarra)
    s_.estado().Nova_Pesagem = false;
}

// ---------------------------------------------------------------- hook rail

void LeituraEtiquetaSessao::lacoGancheira(const EtiquetaClassificada& e) {
  db::Params p;
  p.set(QStringLiteral("ID_GANCHEIRA"), e.idGancheira);
  const db::Result g = db_.exec(sql::leitura::gancheira().join(u'\n'), p);
  // The rail is refused when it does not exist or has already been dismantled; the date and user
  // feed the message.
  if (auto r = recusaGancheira(g.rowCount() > 0, g.rowCount() > 0 ? data(campo(g, "data_desmontagem")) : std::nullopt,
                               texto(campo(g, "usuario_desmontagem")))) {
    mostra(*r);
    return;
  }
  // The rail's boxes are listed before any transaction starts.
  const db::Result caixas = db_.exec(sql::leitura::caixasGancheira().join(u'\n'), p);
  db::Connection& con = db_.connection();
  // The loop owns the transaction only when none is open; inside a caller's transaction, commit
  // and rollback are left to that caller.
  const bool propria = !con.inTransaction();
  if (propria) con.startTransaction();
  s_.lendo_gancheira = true;
  s_.erroEtqGancheira = false;
  // The guard clears lendo_gancheira on every way out, including exceptions.
  struct Fim {
    PesagemDesossaDetalhe& s;
    ~Fim() { s.lendo_gancheira = false; }
  } fim{s_};
  try {
    for (int i = 0; i < caixas.rowCount(); ++i) {
      const QString caixa = texto(caixas.value(i, QStringLiteral("numero_caixa"))).trimmed();
      s_.CodBarra = caixa;
      s_.c(QStringLiteral("Edit6")).texto = caixa;
      // Cleared for each box, so an empty list after ValidaEtiquetaCaixa means this box was not
      // recorded.
      s_.ultimasGravadas.clear();
      s_.v_erro = false;
      s_.estado().Nova_Pesagem = true;  // each box of the rail is a unit
      ValidaEtiquetaCaixa();
      // a box accepted but not recorded (the confirmation refused it or
      // failed): the rail is weighed whole or not at all
      if (!s_.v_erro && s_.ultimasGravadas.empty()) s_.erroEtqGancheira = true;
      // The first failing box ends the loop; later boxes are not read.
      if (s_.erroEtqGancheira) break;
    }
    // One failure undoes the whole rail: records are rolled back, the grids refreshed and the
    // session data cleared.
    if (s_.erroEtqGancheira) {
      if (propria && con.inTransaction()) con.rollback();
      s_.ultimasGravadas.clear();
      s_.lendo_gancheira = false;
      s_.AtualizaGrids();
      s_.LimpaDados();
      s_.v_erro = true;
      return;
    }
    if (propria && con.inTransaction()) con.commit();
  } catch (const Abort&) {
    if (propria && con.inTransaction()) con.rollback();
    s_.ultimasGravadas.clear();
    s_.v_erro = true;
  } catch (const std::exception& x) {
    // A failing rollback is swallowed so the original error is the one shown.
    try {
      if (propria && con.inTransaction()) con.rollback();
    } catch (const std::exception&) {
    }
    s_.ultimasGravadas.clear();
    MessageRequest m;
    m.caption = Tr::tr("Erro");
    m.kind = MsgKind::Error;
    m.text = QString::fromUtf8(x.what()) + QStringLiteral("\n") + Tr::tr("Problemas ao confirmar processo. Processo cancelado!");
    dialogs().message(m);
    s_.v_erro = true;
    s_.AtualizaGrids();
  }
}

// ---------------------------------------------------------------- the box path

void LeituraEtiquetaSessao::caminhoCaixa(const EtiquetaClassificada& e) {
  // 4.1. the box number: the same cut as the validation's, so that a
  // company printing its factory code finds its boxes (the box numbers are
  // stored with it)
  db::Params pe;
  pe.set(QStringLiteral("codigo_empresa"), s_.empresa());
  // imprime_empresa decides whether the box number is cut with the company code.
  const int imprimeEmpresa = static_cast<int>(
      numero(campo(db_.exec(sql::leitura::numeroEtiqueta().join(u'\n'), pe), "imprime_empresa")));
  const CaixaCortada corte = corteValidacao(e.codigo, layout(e.codigo), imprimeEmpresa);
  std::optional<LoteLido> lote = leLote(corte.numeroCaixa);
  // 4.2.
  const int quarteio = quarteioAutomatico();
  // The hook-rail table is missing; its message was already shown.
  if (quarteio < 0) return;
  // 4.3.
  if (auto r = recusaSemLoteNoEstoque(lote.has_value(), modo(), quarteio == 1)) {
    mostra(*r);
    return;
  }
  // 4.4 to 4.6.
  if (lote) {
    // f.lote points at the local lot, so f is valid only inside this block.
    FatosEstoque f;
    f.lote = &*lote;
    // Today is taken from the server clock, not the station's, for the expiry check.
    f.hoje = DataHoraServidor(db_).date();
    f.bloqueiaMateriaPrimaVencida = static_cast<int>(numero(s_.linha(QStringLiteral("BLOQUEIA_MATERIA_PRIMA_VENCIDA"))));
    f.lendoPallet = s_.vLendoPallet;
    // The block history is queried only for blocked lots.
    if (lote->bloqueado == 1) f.historicoBloqueio = historicoBloqueio(static_cast<double>(lote->idLoteEntrada));
    // Returns-warehouse facts are filled only when Q_ParametrosVendas has a row; otherwise f keeps
    // its defaults.
    if (s_.Q_ParametrosVendas.active() && !s_.Q_ParametrosVendas.eof()) {
      f.almoxarifadoDevolucao = static_cast<qint64>(numero(s_.Q_ParametrosVendas.fieldValue(QStringLiteral("ALMOXARIFADO_DEVOLUCAO"))));
      f.nomeAlmoxarifadoDevolucao = texto(s_.Q_ParametrosVendas.fieldValue(QStringLiteral("DESCRICAO")));
      f.devolucao = static_cast<int>(numero(s_.Q_ParametrosVendas.fieldValue(QStringLiteral("DEVOLUCAO"))));
    }
    if (auto r = recusaEstoque(f)) {
      mostra(*r);
      return;
    }
    // 4.7. the box leaves its pallet, once it is accepted (ValidaEtiquetaCaixa)
    if (numero(s_.Q_LoteEntrada.fieldValue(QStringLiteral("desmontar_automatico"))) == 1)
      palletADesmontar_ = numero(s_.Q_LoteEntrada.fieldValue(QStringLiteral("id_pallet")));
  }
  // 4.8.
  if (s_.versaoControleEstoque == 1) {
    if (lote) {
      if (auto r = recusaProdutoDiferente(*lote, s_.c(QStringLiteral("Edit3")).texto.trimmed(), reclassifica() ? 1 : 0)) {
        mostra(*r);
        // Pesando is cleared so the scale does not weigh the refused box.
        s_.estado().Pesando = false;
        return;
      }
    }
    if (rotaVersao1(e) == RotaCaixa::Rastreabilidade) {
      ValidaEtiquetaRastreabilidade();
      return;
    }
    ValidaEtiquetaCaixa();
    return;
  }
  // 4.9.
  if (lote) {
    // In other versions the lot's product is set first; Edit3Exit may refuse it through v_erro.
    produtoNoEdit3(lote->codigoProduto);
    s_.Edit3Exit();
    s_.id_lote_entrada = static_cast<double>(lote->idLoteEntrada);
    if (s_.v_erro) return;
  }
  if (e.tipo == TipoEtiqueta::Rastreabilidade) {
    // Only a 16-character traceability code can be cut into register, side and piece type.
    if (e.codigo.size() != 16) {
      mostra(recusaEtiquetaInvalida());
      return;
    }
    const CodigoRastreabilidade rr = e.rastreio.value_or(CodigoRastreabilidade{});
    db::Params p;
    p.set(QStringLiteral("codigo_empresa"), s_.empresa());
    // Example: a parsed side of 2 binds "2"; without a positive parsed side, the character at
    // index 14 is bound as it stands.
    p.set(QStringLiteral("banda"), rr.banda > 0 ? QString::number(rr.banda) : e.codigo.mid(14, 1));
    // The register id is bound as text, so a cut that is not a number finds no row instead of
    // failing.
    p.set(QStringLiteral("id_registro_abate"), e.codigo.mid(1, 13));
    p.set(QStringLiteral("tipo_peca"), e.codigo.mid(15, 1));
    p.set(QStringLiteral("numero_caixa"), e.codigo);
    const db::Result r = db_.exec(sql::leitura::caixaRastreabilidade().join(u'\n'), p);
    if (r.rowCount() > 0) {
      produtoNoEdit3(texto(campo(r, "codigo_produto")).trimmed());
      s_.Edit3Exit();
      s_.c(QStringLiteral("Edit6")).texto = e.codigo;
      s_.id_lote_entrada = numero(campo(r, "id_lote_entrada"));
    } else {
      // No live box matches, so no lot is recorded for this label.
      s_.id_lote_entrada = 0;
    }
  }
  // An entry whose OPERACAO is R counts as reprocessing for the route choice.
  const bool reprocesso = texto(s_.entrada(QStringLiteral("OPERACAO"))).trimmed() == QLatin1String("R");
  if (rotaOutrasVersoes(e, modo(), reprocesso) == RotaCaixa::Rastreabilidade) {
    ValidaEtiquetaRastreabilidade();
  } else {
    ValidaEtiquetaCaixa();
  }
  // The product check after validation runs only for a found lot without automatic quartering and
  // only when validation passed.
  if (lote && quarteio == 0 && !s_.v_erro)
    if (auto r = recusaProdutoDiferente(*lote, s_.c(QStringLiteral("Edit3")).texto.trimmed(), reclassifica() ? 1 : 0)) {
      mostra(*r);
      s_.estado().Pesando = false;
    }
}

// ---------------------------------------------------------------- auxiliary checks

bool LeituraEtiquetaSessao::ExigeDataAbateDestino() {
  // When DATA_ABATE_MERCADO_DESTINO is not 1, the slaughter date is always required; otherwise a
  // current export order decides through its DATA_ABATE flag.
  if (numero(parametroSessao("DATA_ABATE_MERCADO_DESTINO")) != 1) return true;
  if (s_.Q_VerificaDestino.active() && !s_.Q_VerificaDestino.eof() &&
      numero(s_.Q_VerificaDestino.fieldValue(QStringLiteral("ORDEM_EXPORTACAO"))) != 0)
    return numero(s_.Q_VerificaDestino.fieldValue(QStringLiteral("DATA_ABATE"))) == 1;
  const db::Result r = db_.exec(sql::leitura::destinoInternoDataAbate().join(u'\n'));
  // The internal market decides next; when it has no row, the date is required.
  return r.rowCount() == 0 || numero(campo(r, "data_abate")) == 1;
}

// An invalid QDate when the register has no row or no date.
QDate LeituraEtiquetaSessao::DataAbateRegistro(double idRegistroAbate) {
  db::Params p;
  p.set(QStringLiteral("id_registro_abate"), idRegistroAbate);
  return data(campo(db_.exec(sql::leitura::dataAbateRegistro().join(u'\n'), p), "data_abate")).value_or(QDate());
}

bool LeituraEtiquetaSessao::ValidaLoteAbateEtiqueta(double sequencialProduto, double idRegistroAbate) {
  // Nothing is checked when the entry does not ask for the slaughter lot or the destination does
  // not require the date.
  if (numero(s_.entrada(QStringLiteral("LOTE_ABATE_ETIQUETA"))) == 0 || !ExigeDataAbateDestino()) return true;
  const QDate registro = DataAbateRegistro(idRegistroAbate);
  if (auto r = recusaDataAbate(data(s_.entrada(QStringLiteral("DATA_ABATE"))),
                               registro.isValid() ? std::optional<QDate>(registro) : std::nullopt, true)) {
    s_.TocarSom(1);
    mostra(*r);
    return false;
  }
  // The same parameters serve both queries: the lot query gets only the register, and the order
  // query gets the fields added after it.
  db::Params p;
  p.set(QStringLiteral("id_registro_abate"), idRegistroAbate);
  const db::Result lote = db_.exec(sql::leitura::loteAbateRegistro().join(u'\n'), p);
  p.set(QStringLiteral("sequencial_produto"), sequencialProduto);
  // The deboning day is bound at midnight.
  p.set(QStringLiteral("data_desossa"), QDateTime(lista_.data, QTime(0, 0)));
  p.set(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL"), numero(parametroLista("CONTROLA_PRODUCAO_TERMINAL")));
  p.set(QStringLiteral("TERMINAL"), NomeEstacao());
  const db::Result ordens = db_.exec(sql::leitura::ordemLoteAbate().join(u'\n'), p);
  // The first order returned is selected; the check passes unless that selection's Edit3Exit set
  // v_erro.
  if (ordens.rowCount() > 0) {
    selecionaOrdem(campo(ordens, "id_ordem_producao"));
    return !s_.v_erro;
  }
  // With no planned order, only stock version 2 refuses, and only when no USB error is already
  // pending.
  if (s_.versaoControleEstoque == 2 && !s_.erroUSB) {
    Recusa r = recusaLoteAbateSemOP(texto(campo(lote, "numero_lote")), texto(campo(lote, "sequencia")),
                                    static_cast<qint64>(numero(s_.ordemSelecionada(QStringLiteral("ID_TABELA_PCP")))));
    r.desfecho = Desfecho::ReinicioLeitor;
    mostra(r);
    return false;
  }
  return true;
}

// Returns true when it refused (message shown), and false when the line does not check the origin,
// no slaughter register is found or the origin is allowed.
bool LeituraEtiquetaSessao::ValidaProcedenciaEtiqueta() {
  db::Params p;
  p.set(QStringLiteral("ID_LINHA_PRODUCAO"), s_.linha(QStringLiteral("ID_LINHA_PRODUCAO")));
  if (numero(campo(db_.exec(sql::leitura::validacaoProcedenciaLinha().join(u'\n'), p), "ativar_validacao_procedencia")) != 1)
    return false;
  TQuery& reg = s_.Q_RegistroAbate;
  reg.close();
  reg.SQL = sql::leitura::registroAbate();
  reg.setParam(QStringLiteral("id_carcaca_pesagem"), s_.id_carcaca_pesagem);
  // The lot id is bound only when leLote found a row; otherwise it is null.
  reg.setParam(QStringLiteral("id_lote_entrada"), loteEncontrado_ ? s_.Q_LoteEntrada.fieldValue(QStringLiteral("id_lote_entrada"))
                                                                 : QVariant());
  // An empty side is bound as null rather than as an empty text.
  reg.setParam(QStringLiteral("banda"), s_.banda.isEmpty() ? QVariant() : QVariant(s_.banda));
  reg.open();
  if (reg.eof()) return false;
  const QVariant destino = reg.fieldValue(QStringLiteral("ID_DESTINO_PROCEDENCIA"));
  db::Params q;
  q.set(QStringLiteral("ID_DESTINO_ABATE"), destino);
  q.set(QStringLiteral("ID_ORDEM_PRODUCAO"), s_.ordemSelecionada(QStringLiteral("ID_ORDEM_PRODUCAO")));
  if (db_.exec(sql::leitura::procedenciaPermitida().join(u'\n'), q).rowCount() > 0) return false;
  // The rejected origin's sigla and the list of allowed ones are only read to build the message.
  const QString sigla = texto(campo(db_.exec(sql::leitura::siglaDestino().join(u'\n'), q), "sigla")).trimmed();
  const db::Result permitidas = db_.exec(sql::leitura::procedenciasOrdem().join(u'\n'), q);
  QStringList siglas;
  for (int i = 0; i < permitidas.rowCount(); ++i) siglas << texto(permitidas.value(i, QStringLiteral("sigla"))).trimmed();
  s_.TocarSom(1);
  sessao::caixa(textoProcedenciaNaoPermitida(sigla, siglas), MsgKind::Error);
  s_.focaSePuder(QStringLiteral("Panel1"));
  s_.c(QStringLiteral("Edit6")).habilitado = true;
  return true;
}

// Runs only when the list enables the lookup and leLote found a lot. Exactly one matching order is
// selected; several are refused with their descriptions unless a USB error is pending; none
// changes nothing.
void LeituraEtiquetaSessao::LocalizaMateriaPrimaOP() {
  if (numero(parametroLista("LOCALIZA_MATERIA_PRIMA_DESOSSA")) != 1 || !loteEncontrado_) return;
  db::Params p;
  p.set(QStringLiteral("ID_LINHA_PRODUCAO"), s_.linha(QStringLiteral("ID_LINHA_PRODUCAO")));
  p.set(QStringLiteral("DATA_DESOSSA"), QDateTime(lista_.data, QTime(0, 0)));
  p.set(QStringLiteral("SEQUENCIAL_PRODUTO"), s_.Q_LoteEntrada.fieldValue(QStringLiteral("sequencial_produto")));
  p.set(QStringLiteral("ID_PROCESSO"), s_.entrada(QStringLiteral("ID_PROCESSO")));
  p.set(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL"), numero(parametroLista("CONTROLA_PRODUCAO_TERMINAL")));
  p.set(QStringLiteral("TERMINAL"), NomeEstacao());
  const db::Result r = db_.exec(sql::leitura::materiaPrimaOP().join(u'\n'), p);
  if (r.rowCount() == 1) {
    selecionaOrdem(campo(r, "id_ordem_producao"));
    return;
  }
  if (r.rowCount() > 1 && !s_.erroUSB) {
    QStringList descricoes;
    for (int i = 0; i < r.rowCount(); ++i) descricoes << texto(r.value(i, QStringLiteral("descricao_op")));
    Recusa x = recusaVariasOPsMateriaPrima(descricoes);
    x.desfecho = Desfecho::ReinicioLeitor;
    mostra(x);
  }
}

// On success the active hook-rail table is stored in id_tabela_pcp_tendal; on failure it is set to
// 0 after the message.
bool LeituraEtiquetaSessao::LocalizaOPTendalAtiva() {
  db::Params p;
  p.set(QStringLiteral("codigo_empresa"), s_.empresa());
  const db::Result r = db_.exec(sql::leitura::opTendalAtiva().join(u'\n'), p);
  if (r.rowCount() > 0) {
    s_.id_tabela_pcp_tendal = numero(campo(r, "id_tabela_pcp"));
    return true;
  }
  s_.TocarSom(1);
  const Recusa x = recusaSemOPTendal(static_cast<qint64>(s_.empresa()));
  MostraMensagem(x.texto, x.fonte);
  s_.id_tabela_pcp_tendal = 0;
  return false;
}

// True only when the table's order for the product in Edit3 has sobra 1.
bool LeituraEtiquetaSessao::OPExigeSobra() {
  db::Params p;
  p.set(QStringLiteral("id_tabela_pcp"), s_.entrada(QStringLiteral("ID_TABELA_PCP")));
  p.set(QStringLiteral("codigo_produto"), s_.c(QStringLiteral("Edit3")).texto.trimmed());
  return numero(campo(db_.exec(sql::leitura::opExigeSobra().join(u'\n'), p), "sobra")) == 1;
}

// True when the query returns any row for the line, day, company and product in Edit3.
bool LeituraEtiquetaSessao::ProdutoMateriaPrimaOPAtiva() {
  db::Params p;
  p.set(QStringLiteral("ID_LINHA_PRODUCAO"), s_.linha(QStringLiteral("ID_LINHA_PRODUCAO")));
  p.set(QStringLiteral("DATA_DESOSSA"), QDateTime(lista_.data, QTime(0, 0)));
  p.set(QStringLiteral("CODIGO_PRODUTO"), s_.c(QStringLiteral("Edit3")).texto.trimmed());
  p.set(QStringLiteral("codigo_empresa"), s_.empresa());
  return db_.exec(sql::leitura::produtoMateriaPrimaOPAtiva().join(u'\n'), p).rowCount() > 0;
}

// Runs the dismantle statement for the pallet; its result is not read.
void LeituraEtiquetaSessao::DesmontaPallet(double idPallet) {
  db::Params p;
  p.set(QStringLiteral("ID_PALLET"), idPallet);
  db_.exec(sql::leitura::desmontaPallet().join(u'\n'), p);
}

}  // namespace kavro
