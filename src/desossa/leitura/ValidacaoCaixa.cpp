/*
 * Turns the facts of a read label into refusals: each function checks one condition and returns a
 * Recusa (text, dialog form, font size, outcome) or nothing when the read may go on.
 * validaEtiquetaCaixa runs its numbered checks in a fixed order and returns the first that fails.
 * The pre-checks and the stock, product, hook-rail and order checks are separate calls for the
 * session to make in its own order. The refusal texts are built by shared helpers, so the same
 * refusal reads the same wherever it is raised. No state is kept between calls.
 */
#include "desossa/leitura/ValidacaoCaixa.h"

#include <QCoreApplication>
#include <algorithm>

namespace kavro::leitura {

namespace {
// the context of these texts in the translation files
struct Tr {
  // Gives Tr a tr() whose translation context is the class name passed to the macro, so every text
  // below is looked up under that one context.
  Q_DECLARE_TR_FUNCTIONS(kavro::LeituraEtiqueta)
};
}  // namespace

namespace {

// Fills every field but focoProduto, which stays false; the callers that need the product focused
// set it on the returned value.
Recusa recusa(const QString& texto, FormaMensagem forma, int fonte, Desfecho desfecho, bool marca = false) {
  Recusa r;
  r.texto = texto;
  r.forma = forma;
  r.fonte = fonte;
  r.desfecho = desfecho;
  r.marcaGancheira = marca;
  return r;
}

// Plain decimal text of an id, used as a %n argument in the messages.
QString n(qint64 v) { return QString::number(v); }
// Day and month with two digits and a four-digit year, in that order, separated by slashes.
QString data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// A lot counts as expired only when blocking is switched on (exactly 1), both dates are known and
// valid, and the expiry is strictly before today. A lot expiring today still passes.
bool vencido(const LoteLido& l, const QDate& hoje, int bloqueia) {
  return bloqueia == 1 && l.dataValidade && l.dataValidade->isValid() && hoje.isValid() && *l.dataValidade < hoje;
}

// Product codes typed or read may carry leading zeros: equal numbers are
// one product.
bool mesmoProduto(const QString& a, const QString& b) {
  // When both trimmed codes parse as integers they compare as numbers: "0042" and "42" both give
  // 42 and match. Otherwise the trimmed texts must be equal, so case counts ("a1" differs from
  // "A1").
  bool oka = false, okb = false;
  const qlonglong na = a.trimmed().toLongLong(&oka), nb = b.trimmed().toLongLong(&okb);
  if (oka && okb) return na == nb;
  return a.trimmed() == b.trimmed();
}

}  // namespace

// Shared by check 3 of validaEtiquetaCaixa and by recusaPreChecagemLote.
QString textoDevolucaoAberta() {
  return Tr::tr(
      "Operação não permitida! Esta etiqueta é de origem \"Devolução\" e a mesma encontra-se em aberto! "
      "É necessário concluir a Devolução para efetuar a saida desta etiqueta!");
}

// Shared by check 4 of validaEtiquetaCaixa and by recusaPreChecagemLote. The id shown is the lot's
// trace origin, not the order's.
QString textoRastreioDivergente(qint64 idRastreioOrigem) {
  return Tr::tr("Operação não permitida! Rastreio da Ordem de Produção esta divergente do rastreio da "
                "etiqueta Lida ( %1 ) !")
      .arg(n(idRastreioOrigem));
}

// The pallet variant says the expired product is inside the pallet being read. The date shown is
// the lot's expiry.
QString textoValidadeVencida(const QDate& validade, bool lendoPallet) {
  return (lendoPallet ? Tr::tr("Operação não permitida! Produto com data validade vencida (%1) dentro deste Pallet! "
                               "Verifique!")
                      : Tr::tr("Operação não permitida! Produto com data validade vencida (%1)! Verifique!"))
      .arg(data(validade));
}

// With a history row, the text names the sector and the reason that blocked the lot. Without one,
// it shows a generic production-block text.
QString textoBloqueio(const std::optional<HistoricoBloqueio>& h, bool lendoPallet) {
  if (!h)
    // the block without history row says "inside this pallet" only when
    // a pallet is being read
    return lendoPallet ? Tr::tr("Operação não permitida! Esse produto foi bloqueado pelo processo de "
                                "Bloqueio Produção dentro deste Pallet! Verifique!")
                       : Tr::tr("Operação não permitida! Esse produto foi bloqueado pelo processo de "
                                "Bloqueio Produção! Verifique!");
  // Each pair is written as code-description, first the sector and then the reason.
  const QString quem = Tr::tr("%1-%2! Pelo motivo: %3-%4")
                           .arg(h->codigoSetor, h->descricaoSetor, h->codigoMotivo, h->descricaoMotivo);
  return (lendoPallet ? Tr::tr("Operação não permitida! Existem etiquetas bloqueadas pelo Setor: %1 dentro deste "
                               "Pallet! Verifique!")
                      : Tr::tr("Operação não permitida! Esse produto foi bloqueado pelo Setor: %1! Verifique!"))
      .arg(quem);
}

// Refuses only when there is a lot, both SIF codes are non-blank, and the trimmed codes differ.
// The outcome keeps the reader entry as it is and only sounds the error.
std::optional<Recusa> recusaSif(const LoteLido* l, const OrdemSelecionada& ordem, qint64 entradaIdOrdemProducao,
                                qint64 entradaIdTabelaPcp) {
  if (!l || ordem.sif.trimmed().isEmpty() || l->codigoSif.trimmed().isEmpty() ||
      ordem.sif.trimmed() == l->codigoSif.trimmed())
    return std::nullopt;
  return recusa(Tr::tr("Não é permitido gravar o SIF %1!\nO lote de Matéria-Prima %2, da Ordem de Produção %3 "
                       "pertence ao SIF %4!")
                    .arg(l->codigoSif.trimmed(), n(entradaIdOrdemProducao), n(entradaIdTabelaPcp), ordem.sif.trimmed()),
                FormaMensagem::MultiLinha, 25, Desfecho::SomErroUsb);
}

// The order of the checks decides which message the operator sees. The length check (2) comes
// before the missing-lot check (7), so a code of the wrong size is reported as invalid even when
// no lot exists. Checks 3 to 6 do nothing without a lot: recusaSif returns nothing when l is null,
// so such a read reaches check 7. semConfirmacao skips checks 1, 4 and 11.
std::optional<Recusa> validaEtiquetaCaixa(const FatosCaixa& f) {
  using F = FormaMensagem;
  using D = Desfecho;
  // 1
  if (!f.lendoGancheira && !f.semConfirmacao && f.gancheiraDaCaixa)
    return recusa(Tr::tr("Operação não permitida.\n A Etiqueta lida pertence à Gancheira %1 !").arg(n(*f.gancheiraDaCaixa)),
                  F::Painel, 24, D::Falha);
  // 2
  if (f.corte.numeroCaixa.size() != f.corte.tamanhoEsperado)
    return recusa(Tr::tr("Código de Barras Inválido!"), F::Painel, 24, D::Falha, true);
  // Points into f.lote, so it stays valid only while f lives.
  const LoteLido* l = f.lote ? &*f.lote : nullptr;
  // 3
  if (l && l->especieMovimento.trimmed() == QLatin1String("DEV") && l->liberado == 0)
    return recusa(textoDevolucaoAberta(), F::MultiLinha, 20, D::ReinicioLeitor);
  // 4
  if (l && !f.semConfirmacao && f.ordem.listaAberta && f.ordem.idRecepcaoItemRastreado != 0 &&
      f.ordem.idRecepcaoItemRastreado != l->idRastreioOrigem)
    return recusa(textoRastreioDivergente(l->idRastreioOrigem), F::MultiLinha, 20, D::ReinicioLeitor);
  // 5
  if (l && f.quebraFrioDesossa == 1 && f.modo == ModoEntrada::Leitor && l->temQuarteio &&
      f.versaoControleEstoque == 1)
    return recusa(Tr::tr("Essa etiqueta de quarteio só pode ser lida na opção Leitor/Balança!"), F::Painel, 18,
                  D::Falha, true);
  // 6
  if (auto r = recusaSif(l, f.ordem, f.entradaIdOrdemProducao, f.entradaIdTabelaPcp)) return r;
  // 7
  if (!l) return recusa(Tr::tr("Etiqueta Inexistente!"), F::Painel, 24, D::Falha, true);
  // 8
  if (f.jaPesada) return recusa(Tr::tr("Etiqueta já lida na Desossa!"), F::Painel, 24, D::Falha, true);
  // 9
  if (vencido(*l, f.hoje, f.bloqueiaMateriaPrimaVencida))
    return recusa(textoValidadeVencida(*l->dataValidade, f.lendoPallet), F::MultiLinha, 20, D::Falha);
  // 10
  if (l->bloqueado == 1)
    return recusa(textoBloqueio(f.historicoBloqueio, f.lendoPallet), F::MultiLinha, 20, D::Falha);
  // Reads without confirmation stop here, before the reception comparison.
  if (f.semConfirmacao) return std::nullopt;
  // 11
  if (f.ordem.idRecepcaoProduto != 0 && f.ordem.idRecepcaoProduto != l->idRecepcaoProduto)
    return recusa(l->idRecepcaoProduto != 0
                      ? Tr::tr("Esta etiqueta possui entrada de Recepção Física (%1) e a matéria-prima Informada está "
                               "com à ( %2) ")
                            .arg(n(l->idRecepcaoProduto), n(f.ordem.idRecepcaoProduto))
                      : Tr::tr("Esta etiqueta não possui entrada de Recepção Física e a matéria-prima está "
                               "com a Recepção ( %1) ")
                            .arg(n(f.ordem.idRecepcaoProduto)),
                  F::Painel, 12, D::Falha, true);
  return std::nullopt;
}

// True when the entry operation is "R", the movement form is "S", or both items exist. Each code
// is trimmed before it is compared.
bool aceitacaoCurta(const QString& operacaoEntrada, const QString& formaMovimentacao, bool temItemTabelaPcp,
                    bool temItemRecepcaoProduto) {
  return operacaoEntrada.trimmed() == QLatin1String("R") || formaMovimentacao.trimmed() == QLatin1String("S") ||
         (temItemTabelaPcp && temItemRecepcaoProduto);
}

// Every comparison with NaN is false, so the negated test refuses NaN as well as zero and negative
// weights.
std::optional<Recusa> recusaPesoLote(double peso) {
  // NaN is no weight either
  if (!(peso > 0))
    return recusa(Tr::tr("Atenção, peso do produto não pode ser menor ou igual a zero! Verifique!"),
                  FormaMensagem::MultiLinha, 20, Desfecho::SoErro);
  return std::nullopt;
}

// The missing raw-material registration is checked first and puts the focus on the product. The
// two leftover checks below apply only after it passes.
std::optional<Recusa> recusaVersao2(const FatosVersao2& f) {
  if (!f.produtoMateriaPrimaOPAtiva) {
    Recusa r = recusa(Tr::tr("Este Produto não está cadastrado como Matéria-Prima em nenhuma das OP Ativas! "
                                     "Verifique!"),
                      FormaMensagem::MultiLinha, 20, Desfecho::Falha, true);
    r.focoProduto = true;
    return r;
  }
  // Code and description are joined with no separator, exactly as the message shows them.
  const QString materia = f.produto + f.descricao;
  // The order needs production leftover, but the lot is not flagged leftover (the flag is anything
  // other than 1).
  if (f.opExigeSobra && f.sobraProducao != 1)
    return recusa(Tr::tr("Operação não permitida! Na OP %1 foi indicado que a Materia-Prima %2 precisa ser do tipo "
                         "sobra de produção!")
                      .arg(n(f.entradaIdTabelaPcp), materia),
                  FormaMensagem::MultiLinha, 20, Desfecho::Falha, true);
  // The reverse case: the lot is leftover, but the order asks for normal production.
  if (!f.opExigeSobra && f.sobraProducao == 1)
    return recusa(Tr::tr("Operação não permitida! A etiqueta lida é de sobra de produção e na OP %1 foi indicado que "
                         "a Materia-Prima %2 deve ser de produção normal!")
                      .arg(n(f.entradaIdTabelaPcp), materia),
                  FormaMensagem::MultiLinha, 20, Desfecho::Falha, true);
  return std::nullopt;
}

// A configured maximum below 1 is raised to 1. With a setting of 0, a label with 1 piece passes
// and a label with 2 is refused.
std::optional<Recusa> recusaPecasMaxima(double quantidade, double pecasMaximaGancheira) {
  if (quantidade > std::max(1.0, pecasMaximaGancheira))
    return recusa(Tr::tr("Operação não Permitida! A Quantidade de Peças da Etiqueta é maior que a Quantidade "
                                 "Máxima Configurada nos Parâmetros da Produção."),
                  FormaMensagem::MultiLinha, 20, Desfecho::Falha, true);
  return std::nullopt;
}

// A product of only spaces counts as empty. The Informacao box ignores the font size, hence the 0.
std::optional<Recusa> recusaProdutoVazio(const QString& produto) {
  if (!produto.trimmed().isEmpty()) return std::nullopt;
  Recusa r = recusa(Tr::tr("É necessário informar o produto!"), FormaMensagem::Informacao, 0, Desfecho::SoErro);
  r.focoProduto = true;
  return r;
}

// Compares only when the check is required and both dates are present and valid. Otherwise the
// read passes. The message shows the register's slaughter date.
std::optional<Recusa> recusaDataAbate(const std::optional<QDate>& dataEntrada, const std::optional<QDate>& dataRegistro,
                                      bool exigeDataAbateDestino) {
  if (!exigeDataAbateDestino || !dataEntrada || !dataRegistro || !dataEntrada->isValid() || !dataRegistro->isValid() ||
      *dataEntrada == *dataRegistro)
    return std::nullopt;
  return recusa(Tr::tr("Data de Abate lido(%1) diferente da Matéria-Prima Informada na OP!").arg(data(*dataRegistro)),
                FormaMensagem::Painel, 15, Desfecho::Falha, true);
}

// Refuses only the pair of movement form "S" with production movement "M", each trimmed first.
std::optional<Recusa> recusaMovimentacao(const LoteLido& lote) {
  if (lote.formaMovimentacao.trimmed() == QLatin1String("S") && lote.movimentacaoProducao.trimmed() == QLatin1String("M"))
    return recusa(Tr::tr("Operação não permitida! Produto não configurado para utilizar movimentação da "
                                 "produção com Etiqueta!"),
                  FormaMensagem::MultiLinha, 20, Desfecho::ReinicioLeitor);
  return std::nullopt;
}

// Runs the movement check, the open return and the trace mismatch in that order. Unlike checks 3
// and 4 of validaEtiquetaCaixa, the trace test here is not skipped for reads without confirmation.
std::optional<Recusa> recusaPreChecagemLote(const LoteLido& lote, const OrdemSelecionada& ordem) {
  if (auto r = recusaMovimentacao(lote)) return r;
  if (lote.especieMovimento.trimmed() == QLatin1String("DEV") && lote.liberado == 0)
    return recusa(textoDevolucaoAberta(), FormaMensagem::MultiLinha, 20, Desfecho::ReinicioLeitor);
  if (ordem.listaAberta && ordem.idRecepcaoItemRastreado != 0 && ordem.idRecepcaoItemRastreado != lote.idRastreioOrigem)
    return recusa(textoRastreioDivergente(lote.idRastreioOrigem), FormaMensagem::MultiLinha, 20,
                  Desfecho::ReinicioLeitor);
  return std::nullopt;
}

// A lot that was not found is refused unless a reader mode runs with automatic quartering. In
// Manual mode a missing lot is always refused here.
std::optional<Recusa> recusaPreChecagemSemLote(bool loteEncontrado, ModoEntrada modo, bool quarteioAutomatico) {
  if (loteEncontrado || (modoLeitor(modo) && quarteioAutomatico)) return std::nullopt;
  return recusa(Tr::tr("Etiqueta não localizada no estoque!"), FormaMensagem::MultiLinha, 20,
                Desfecho::ReinicioLeitor);
}

// Refuses only in a reader mode without automatic quartering. It uses a larger font and resets
// only the label, whereas recusaPreChecagemSemLote resets the whole reader entry.
std::optional<Recusa> recusaSemLoteNoEstoque(bool loteEncontrado, ModoEntrada modo, bool quarteioAutomatico) {
  if (loteEncontrado || !modoLeitor(modo) || quarteioAutomatico) return std::nullopt;
  return recusa(Tr::tr("Etiqueta não localizada no estoque!"), FormaMensagem::MultiLinha, 27,
                Desfecho::ReinicioEtiqueta);
}

// Only the value 1 disables the read; any other value lets it through.
std::optional<Recusa> recusaLeituraDesativada(int ignoraLeituraEtiqueta, qint64 idTabelaPcpOrdem) {
  if (ignoraLeituraEtiqueta != 1) return std::nullopt;
  return recusa(Tr::tr("Leitura de Etiqueta desativada na Ordem de Produção (%1) para esta Matéria-Prima!")
                    .arg(n(idTabelaPcpOrdem)),
                FormaMensagem::Painel, 14, Desfecho::SoErro);
}

// Without a lot nothing is checked. With one, the order is expired, then blocked, then held in the
// return store.
std::optional<Recusa> recusaEstoque(const FatosEstoque& f) {
  if (!f.lote) return std::nullopt;
  const LoteLido& l = *f.lote;
  if (vencido(l, f.hoje, f.bloqueiaMateriaPrimaVencida))
    return recusa(textoValidadeVencida(*l.dataValidade, f.lendoPallet), FormaMensagem::MultiLinha, 20, Desfecho::Falha);
  if (l.bloqueado == 1)
    return recusa(textoBloqueio(f.historicoBloqueio, f.lendoPallet), FormaMensagem::MultiLinha, 20, Desfecho::Falha);
  // The return store applies only when both store codes are non-zero and equal and the return flag
  // is exactly 1, so an unset store (0) never matches.
  if (l.codigoAlmoxarifado != 0 && f.almoxarifadoDevolucao != 0 && l.codigoAlmoxarifado == f.almoxarifadoDevolucao &&
      f.devolucao == 1)
    return recusa(Tr::tr("Operação não Permitida! Etiqueta se Encontra no Almoxarifado Devolução: \"%1\".\n É "
                         "Necessário Finalizar o Controle de Qualidade para Transferir esta Etiqueta para o "
                         "Almoxarifado de Produção!")
                      .arg(f.nomeAlmoxarifadoDevolucao),
                  FormaMensagem::MultiLinha, 18, Desfecho::Falha);
  return std::nullopt;
}

// Any non-zero reclassification setting accepts a label of another product. Otherwise codes
// compare as in mesmoProduto.
std::optional<Recusa> recusaProdutoDiferente(const LoteLido& lote, const QString& produtoSelecionado, int reclassifica) {
  if (reclassifica != 0 || mesmoProduto(lote.codigoProduto, produtoSelecionado)) return std::nullopt;
  return recusa(Tr::tr("Etiqueta não pertence ao produto selecionado! Etiqueta do produto %1 - %2")
                    .arg(lote.codigoProduto.trimmed(), lote.descricaoProduto),
                FormaMensagem::MultiLinha, 18, Desfecho::ReinicioEtiqueta);
}

// Always a refusal; the caller decides when a label is invalid.
Recusa recusaEtiquetaInvalida() {
  return recusa(Tr::tr("Etiqueta Inválida!"), FormaMensagem::MultiLinha, 16, Desfecho::ReinicioEtiqueta);
}

// Not found takes precedence over dismantled. A dismantle date that is missing or invalid counts
// as not dismantled.
std::optional<Recusa> recusaGancheira(bool encontrada, const std::optional<QDate>& dataDesmontagem,
                                      const QString& usuarioDesmontagem) {
  if (!encontrada)
    return recusa(Tr::tr("A Etiqueta de Gancheira não Encontrada no Sistema! "), FormaMensagem::MultiLinha, 20,
                  Desfecho::Falha);
  if (dataDesmontagem && dataDesmontagem->isValid())
    return recusa(Tr::tr("Etiqueta da Gancheira já foi desmontada em %1 pelo usuário %2! ")
                      .arg(data(*dataDesmontagem), usuarioDesmontagem.trimmed()),
                  FormaMensagem::MultiLinha, 18, Desfecho::Falha);
  return std::nullopt;
}

// Always a refusal, naming the company that has no active order.
Recusa recusaSemOPTendal(qint64 codigoEmpresa) {
  return recusa(Tr::tr("Não é possível iniciar/estornar a pesagem! \nNão existe Ordem de Produção Tendal ativa  "
                       "para a empresa %1 !")
                    .arg(n(codigoEmpresa)),
                FormaMensagem::MultiLinha, 27, Desfecho::SoErro);
}

// The descriptions are listed one per line, each ending with a comma except the last.
Recusa recusaVariasOPsMateriaPrima(const QStringList& descricoes) {
  return recusa(Tr::tr("Operação não Permitida! Existem mais de uma OP Ativa para a Matéria-Prima %1")
                    .arg(descricoes.join(QStringLiteral(",\n"))),
                FormaMensagem::MultiLinha, 20, Desfecho::ReinicioLeitor);
}

// Always a refusal. The lot and sequence are inserted as given, without trimming.
Recusa recusaLoteAbateSemOP(const QString& numeroLote, const QString& sequencia, qint64 idTabelaPcpOrdem) {
  return recusa(Tr::tr("O Lote (%1) Sequência ( %2 ) deste Produto não está cadastrado na Matéria-Prima da OP %3! "
                       "Verifique!")
                    .arg(numeroLote, sequencia, n(idTabelaPcpOrdem)),
                FormaMensagem::MultiLinha, 20, Desfecho::ReinicioLeitor);
}

// An allowed code that contains a space or a comma is quoted, so the comma-joined list stays
// readable. For example, AB and "C D" give AB,"C D". An empty list is replaced by a text saying
// that no origin is allowed.
QString textoProcedenciaNaoPermitida(const QString& sigla, const QStringList& permitidas) {
  QStringList itens;
  for (const QString& p : permitidas)
    itens << (p.contains(u' ') || p.contains(u',') ? u'"' + p + u'"' : p);
  return Tr::tr("Não é possível fazer a Entrada dessa MP, a procedência da mesma é \"%1\" e não está permitida para "
                "esta Ordem de Produção! Procedências permitidas: (%2)!")
      .arg(sigla.trimmed(),
           itens.isEmpty() ? Tr::tr("Nenhuma Procêdencia permitida para essa Ordem de Produção! Por favor, verifique.")
                           : itens.join(u','));
}

}  // namespace kavro::leitura
