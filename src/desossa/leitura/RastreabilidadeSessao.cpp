// The slaughter traceability label at the session: a carcass quarter that
// comes straight from the slaughter floor is weighed with its carcass's
// identity. The code alone is judged by EtiquetaRastreabilidade.h; here the
// register and the order are read, the refusals shown, the weighing inputs
// filled, and a hook of several quarters collects its labels in the reading
// summary before the weighing opens.
#include "database/Errors.h"
#include "database/U_Datamodule_Library.h"
#include "desossa/PesagemDesossaDetalhe.h"
#include "desossa/ResumoLeituraEtiquetas.h"
#include "desossa/leitura/Campos.h"
#include "desossa/leitura/EtiquetaRastreabilidade.h"
#include "desossa/leitura/LeituraSessao.h"
#include "desossa/leitura/RastreabilidadeSql.h"
#include "desossa/sessao/Auxiliares.h"

namespace kavro {

using namespace leitura;
using sessao::numero;
using sessao::texto;

using leitura::campo;
using leitura::data;

void LeituraEtiquetaSessao::falhaSemMensagem() {
  if (digitando() && modoLeitor(modo()) && leitorTeclado()) s_.erroUSB = true;
  if (digitando()) {
    Controle& e6 = s_.c(QStringLiteral("Edit6"));
    e6.habilitado = true;
    e6.texto.clear();
    s_.CodBarra.clear();
    s_.focaSePuder(QStringLiteral("Edit6"));
  }
  s_.v_erro = true;
}

void LeituraEtiquetaSessao::ValidaEtiquetaRastreabilidade() {
  // 1. The side letter becomes its digit: the label printed either way is
  // one label for every check and comparison.
  s_.CodBarra = normalizaCodigoRastreabilidade(s_.CodBarra);
  s_.LeuEtiquetaRastreabilidade = true;
  const QString codigo = s_.CodBarra;
  // 2.
  if (auto r = recusaTamanhoRastreabilidade(codigo, modo())) {
    if (s_.c(QStringLiteral("pnlMensagem")).visivel) s_.c(QStringLiteral("pnlMensagem")).visivel = false;
    mostra(*r);
    return;
  }
  if (modoLeitor(modo())) s_.tipo_peca = codigo.mid(15, 1).toInt();
  // 3. the inspection number of the lot the dispatcher read
  const std::optional<LoteLido> lote = loteCorrente();
  if (auto r = recusaSif(lote ? &*lote : nullptr, ordem(),
                         static_cast<qint64>(numero(s_.entrada(QStringLiteral("ID_ORDEM_PRODUCAO")))),
                         static_cast<qint64>(numero(s_.entrada(QStringLiteral("ID_TABELA_PCP")))))) {
    mostra(*r);
    return;
  }
  // 4.
  switch (etapaRastreabilidade(modo(), s_.ProcessoEtiqueta)) {
    case EtapaRastreabilidade::Quarteio:
      quarteioRastreabilidade();
      return;
    case EtapaRastreabilidade::RecusaModo:
      mostra(recusaModoRastreabilidade());
      return;
    case EtapaRastreabilidade::Confere:
      break;
  }
  // 5.1 to 5.4: the code
  const ConferenciaRastreabilidade conf = confereCodigoRastreabilidade(codigo);
  if (conf.recusa) {
    mostra(*conf.recusa);
    return;
  }
  const EtiquetaRastreabilidade& etq = *conf.etiqueta;
  s_.id_registro_abate = static_cast<double>(etq.idRegistroAbate);
  s_.banda = etq.banda;
  s_.tipo_peca = etq.tipoPeca;
  // 5.5 weighed in this order already
  {
    db::Params p;
    p.set(QStringLiteral("ETIQUETA"), s_.c(QStringLiteral("Edit6")).texto.trimmed());
    p.set(QStringLiteral("ID_ORDEM_PRODUCAO"), s_.ordemSelecionada(QStringLiteral("ID_ORDEM_PRODUCAO")));
    if (db_.exec(sql::rastreabilidade::jaPesadaNaOrdem().join(u'\n'), p).rowCount() > 0) {
      mostra(recusaJaPesadaNaOrdem());
      return;
    }
  }
  // 5.6 read for this hook already
  if (s_.resumoLeitura() && s_.resumoLeitura()->contem(codigo)) {
    mostra(recusaJaLidaNaGancheira());
    return;
  }
  // 5.7 the register
  db::Params pr;
  pr.set(QStringLiteral("ID_REGISTRO_ABATE"), s_.id_registro_abate);
  const db::Result reg = db_.exec(sql::rastreabilidade::registroAbate().join(u'\n'), pr);
  if (reg.rowCount() == 0) {
    mostra(recusaRegistroNaoEncontrado(etq.idRegistroAbate));
    return;
  }
  // The register's piece flags (A1 to B3) are not a refusal by themselves:
  // a quarter is read again by the later stage orders of a line with
  // stages, and the quarter's stock box, consumed by its weighing, keeps it
  // from being weighed twice. A quarter weighed already (its flag set)
  // with no box left in stock is refused here, though: for a product of
  // automatic quartering the dispatcher lets a label without stock through,
  // since the recording boxes the piece, and the server would refuse that
  // second quartering of the side only once the scale had weighed it.
  db::Params pc;
  pc.set(QStringLiteral("codigo_empresa"), s_.empresa());
  pc.set(QStringLiteral("banda"), etq.banda);
  pc.set(QStringLiteral("id_registro_abate"), codigo.mid(1, 13));
  pc.set(QStringLiteral("tipo_peca"), etq.tipoPeca);
  pc.set(QStringLiteral("numero_caixa"), codigo);
  const db::Result caixa = db_.exec(sql::leitura::caixaRastreabilidade().join(u'\n'), pc);
  if (caixa.rowCount() == 0) {
    db::Params pl;
    pl.set(QStringLiteral("ID_REGISTRO_ABATE"), s_.id_registro_abate);
    pl.set(QStringLiteral("CAMPO"), campoPecaLida(etq.banda, etq.tipoPeca));
    if (db_.exec(sql::rastreabilidade::pecaJaLida().join(u'\n'), pl).rowCount() > 0) {
      mostra(recusaJaPesadaNaOrdem());
      return;
    }
  }
  // 5.8 a carcass received from a traced, external or other reception
  // needs no carcass weighing
  {
    const double idLote = s_.id_lote_entrada != 0 ? s_.id_lote_entrada : (lote ? static_cast<double>(lote->idLoteEntrada) : 0);
    db::Params p;
    p.set(QStringLiteral("p_id_lote_entrada"), idLote);
    const db::Result tr = db_.exec(sql::rastreabilidade::tipoRecepcao().join(u'\n'), p);
    const QString tipoRecepcao = tr.rowCount() > 0 ? texto(campo(tr, "tipo_recepcao")).trimmed() : QStringLiteral("X");
    s_.id_carcaca_pesagem = idCarcacaPesagemAceita(numero(campo(reg, "id_carcaca_pesagem")), tipoRecepcao);
  }
  s_.minimoMesesCronologia = numero(campo(reg, "idade_minima"));
  s_.maximoMesesCronologia = numero(campo(reg, "idade_maxima"));
  // 5.9
  if (s_.id_carcaca_pesagem == 0) {
    mostra(recusaSemPesagemCarcaca());
    return;
  }
  // 5.10
  {
    const std::optional<QDate> entrada = data(s_.entrada(QStringLiteral("DATA_ABATE")));
    const std::optional<QDate> registro = data(campo(reg, "data_abate"));
    if (entrada && registro && *entrada != *registro) {
      mostra(recusaDataAbateDiferente(textoData(*registro), textoData(*entrada)));
      return;
    }
  }
  // 5.11 the destination markets of the order (the check tells why)
  if (!s_.ValidaExigenciasDestino(etq.banda)) {
    falhaSemMensagem();
    return;
  }
  // 5.12
  if (auto r = recusaProdutoVazio(s_.c(QStringLiteral("Edit3")).texto.trimmed())) {
    mostra(*r);
    return;
  }
  // 5.13
  bool completa = true;
  const int pecas = static_cast<int>(s_.c(QStringLiteral("SpinGancheira")).valor);
  if (s_.c(QStringLiteral("cbGancheira")).marcado && pecas > 1) {
    ResumoLeituraEtiquetas& resumo = s_.abreResumoLeitura();
    resumo.mostra();
    resumo.qtd_registros = pecas;
    if (resumo.lidas() >= pecas) {
      resumo.AtualizaResumoEtiquetas();
      mostra(recusaGancheiraCompleta(resumo.lidas()));
      return;
    }
    EtiquetaLidaGancheira l;
    l.idRegistroAbate = s_.id_registro_abate;
    l.idEspecie = campo(reg, "id_especie");
    l.idTipificacao = campo(reg, "id_tipificacao");
    l.idQualidade = campo(reg, "id_qualidade");
    l.codbarEtiqueta = codigo;
    l.banda = etq.banda.toInt();
    l.tipoPeca = etq.tipoPeca;
    l.idEnderecoAlmoxarifado = numero(campo(reg, "id_endereco_almoxarifado"));
    l.idCarcacaPesagem = s_.id_carcaca_pesagem;
    l.sequencialProduto = numero(s_.ordemSelecionada(QStringLiteral("SEQUENCIAL_PRODUTO")));
    l.idOrdemProducao = numero(s_.ordemSelecionada(QStringLiteral("ID_ORDEM_PRODUCAO")));
    resumo.acrescenta(l);
    completa = resumo.lidas() >= pecas;
  } else if (s_.id_registro_abate != 0) {
    // The quarter's box is what its weighing consumes: stock-control
    // versions other than 1 took it when the lot was read, version 1 takes
    // it here, or the quarter would stay in stock to be weighed again. (A
    // hook's quarters each take their own box at the recording.)
    if (s_.id_lote_entrada == 0 && caixa.rowCount() > 0) s_.id_lote_entrada = numero(campo(caixa, "id_lote_entrada"));
    // the carcass says what it is
    static const char* const kLookups[][2] = {{"DBLookupComboBox1", "id_especie"},
                                              {"DBLookupComboBox2", "id_tipificacao"},
                                              {"DBLookupComboBox3", "id_qualidade"}};
    for (const auto& [nome, coluna] : kLookups) {
      Controle& x = s_.c(QString::fromLatin1(nome));
      x.chave = campo(reg, coluna);
      x.habilitado = false;
    }
  }
  s_.id_endereco_almoxarifado = numero(campo(reg, "id_endereco_almoxarifado"));
  // 5.14
  if (completa) ProximaEtapaLeitura();
}

void LeituraEtiquetaSessao::ProximaEtapaLeitura() {
  if (s_.versaoControleEstoque == 2) s_.c(QStringLiteral("pnlMensagem")).visivel = true;
  if (s_.resumoLeitura()) s_.resumoLeitura()->esconde();
  const bool manual = s_.c(QStringLiteral("ChkPesagemManual")).marcado;
  if (modo() == ModoEntrada::LeitorBalanca && !manual) {
    s_.Edit3Exit();
    if (s_.v_erro) return;
    Controle& f1 = s_.c(QStringLiteral("SpeedButton10"));
    f1.habilitado = true;
    // the weighing opens and waits for the scale
    f1.texto = PesagemDesossaDetalhe::captionAbrir();
    s_.SpeedButton10Click();
  } else if (modo() == ModoEntrada::LeitorBalanca) {
    s_.focaSePuder(QStringLiteral("Edit2"));
    s_.estado().Nova_Pesagem = true;
  } else if (s_.lendo_gancheira) {
    s_.c(QStringLiteral("B_Confirma")).habilitado = true;
    s_.B_ConfirmaClick(PesagemDesossaDetalhe::OrigemConfirmacao::Tecla);
  }
}

void LeituraEtiquetaSessao::quarteioRastreabilidade() {
  const QString codigo = s_.CodBarra;
  s_.id_registro_abate = codigo.mid(1, 13).toLongLong();
  s_.banda = codigo.mid(14, 1);
  db::Params p;
  p.set(QStringLiteral("ID_REGISTRO_ABATE"), s_.id_registro_abate);
  p.set(QStringLiteral("TIPO_PECA"), s_.tipo_peca);
  p.set(QStringLiteral("BANDA"), s_.banda);
  p.set(QStringLiteral("CODIGO"), codigo);
  const db::Result r = db_.exec(sql::rastreabilidade::caixasQuarteio().join(u'\n'), p);
  if (r.rowCount() == 0) {
    mostra(recusaSemQuarteio());
    return;
  }
  s_.CodBarra = texto(campo(r, "codbar")).trimmed();
  if (!s_.CodBarra.isEmpty()) ValidaEtiquetaCaixa();
}

}  // namespace kavro
