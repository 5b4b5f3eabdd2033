#pragma once
// The decisions of a box-label read: which refusal, if any, a label meets,
// from the facts the session has read. Nothing here reads the database or
// touches a control; the session gathers the facts, asks, and shows the
// refusal (RecusaLeitura.h) or goes on with the acceptance.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "desossa/leitura/CorteCaixa.h"
#include "desossa/leitura/RecusaLeitura.h"

namespace kavro::leitura {

// The entry-lot row a box number found (the entry-lot query).
struct LoteLido {
  qint64 idLoteEntrada = 0;
  QString especieMovimento;
  int liberado = 1;
  qint64 idRastreioOrigem = 0;  // null read as 0
  bool temQuarteio = false;     // id_quarteio not null
  QString codigoSif;
  std::optional<QDate> dataValidade;
  int bloqueado = 0;            // null read as 0
  qint64 idRecepcaoProduto = 0;  // null read as 0
  QString formaMovimentacao;     // of the product
  QString movimentacaoProducao;  // of the product
  qint64 codigoAlmoxarifado = 0;
  QString codigoProduto;
  QString descricaoProduto;
};

// A row of the lot's block history: who blocked it and why.
struct HistoricoBloqueio {
  QString codigoSetor, descricaoSetor, codigoMotivo, descricaoMotivo;
};

// What the selected raw-material order says about labels.
struct OrdemSelecionada {
  bool listaAberta = true;           // the order list is open (has a current row)
  qint64 idRecepcaoItemRastreado = 0;  // 0: no traceability demanded
  qint64 idRecepcaoProduto = 0;      // 0: no physical reception demanded
  QString sif;                       // its inspection number (SIF query), empty when none
};

// ---- the checks of the box-label validation (ValidaEtiquetaCaixa)

struct FatosCaixa {
  ModoEntrada modo = ModoEntrada::Leitor;
  bool lendoGancheira = false;     // a hook-rail loop is running
  bool lendoPallet = false;        // vLendoPallet
  // a pallet weighing validates a box it records itself: only the checks
  // of the box's own label (2, 3, 5 to 10: an expired or blocked box is
  // never weighed, on a pallet or in a group either)
  bool semConfirmacao = false;
  std::optional<qint64> gancheiraDaCaixa;  // the hook rail the box number hangs on
  CaixaCortada corte;              // the validation's cut (with the factory code)
  std::optional<LoteLido> lote;    // read with the cut number
  OrdemSelecionada ordem;
  int quebraFrioDesossa = 0;       // UTILIZA_QUEBRA_FRIO_DESOSSA
  int versaoControleEstoque = 1;
  qint64 entradaIdOrdemProducao = 0;  // the production entry's order and table
  qint64 entradaIdTabelaPcp = 0;
  bool jaPesada = false;           // a weighing consumed the lot (read only with a lot)
  QDate hoje;                      // the server's day
  int bloqueiaMateriaPrimaVencida = 0;  // of the line
  // read only when the lot is blocked; none: the block has no history row
  std::optional<HistoricoBloqueio> historicoBloqueio;
};

// The first check of the validation that refuses the label, in the
// validation's order: hook rail, length, returns, traceability, cold loss,
// inspection number, no lot, already weighed, validity, block, reception.
std::optional<Recusa> validaEtiquetaCaixa(const FatosCaixa& f);

// The lot's inspection number (SIF) is not the selected order's (both
// known): the box validation's check, also made on a traceability label.
std::optional<Recusa> recusaSif(const LoteLido* lote, const OrdemSelecionada& ordem, qint64 entradaIdOrdemProducao,
                                qint64 entradaIdTabelaPcp);

// The accepted label skips the quartering and slaughter reading: a
// reprocessing entry, a product moved without label ("S"), or a box that
// came from both a table item and a reception item.
bool aceitacaoCurta(const QString& operacaoEntrada, const QString& formaMovimentacao, bool temItemTabelaPcp,
                    bool temItemRecepcaoProduto);

// ---- the later refusals of the full acceptance, in their order

std::optional<Recusa> recusaPesoLote(double peso);

struct FatosVersao2 {
  bool produtoMateriaPrimaOPAtiva = true;
  bool opExigeSobra = false;
  int sobraProducao = 0;  // of the lot's parameters
  qint64 entradaIdTabelaPcp = 0;
  QString produto;    // Edit3
  QString descricao;  // Label13
};
// Stock-control version 2 only.
std::optional<Recusa> recusaVersao2(const FatosVersao2& f);

// The lot's pieces above the most a hook rail takes (the same limit as the
// pieces box: pecas_maxima_gancheira, at least 1).
std::optional<Recusa> recusaPecasMaxima(double quantidade, double pecasMaximaGancheira);

std::optional<Recusa> recusaProdutoVazio(const QString& produto);

// The register's slaughter date against the production entry's, when the
// destination demands it; dates compared by day.
std::optional<Recusa> recusaDataAbate(const std::optional<QDate>& dataEntrada,
                                      const std::optional<QDate>& dataRegistro, bool exigeDataAbateDestino);

// ---- the reader entry's checks before the dispatcher

// A lot's own refusals, in order: a product moved without label in
// production movement (the session first puts the lot's product in Edit3
// and validates it), a return still open, a traceability origin other
// than the order's.
std::optional<Recusa> recusaPreChecagemLote(const LoteLido& lote, const OrdemSelecionada& ordem);
// The movement-form check alone (codes that are not traceability labels).
std::optional<Recusa> recusaMovimentacao(const LoteLido& lote);

// A traceability code whose box number finds no lot: refused unless a
// reader mode reads for a product quartered automatically (in the other
// modes the traceability reading would refuse it anyway).
std::optional<Recusa> recusaPreChecagemSemLote(bool loteEncontrado, ModoEntrada modo, bool quarteioAutomatico);

// The dispatcher's box-label path without lot: refused at once in a reader
// mode, unless the order's product is quartered automatically (the other
// modes leave it to the later checks).
std::optional<Recusa> recusaSemLoteNoEstoque(bool loteEncontrado, ModoEntrada modo, bool quarteioAutomatico);

// ---- the dispatcher's own refusals

std::optional<Recusa> recusaLeituraDesativada(int ignoraLeituraEtiqueta, qint64 idTabelaPcpOrdem);

// The box-label path, after the lot: validity, block, returns warehouse.
struct FatosEstoque {
  const LoteLido* lote = nullptr;
  QDate hoje;
  int bloqueiaMateriaPrimaVencida = 0;
  bool lendoPallet = false;
  std::optional<HistoricoBloqueio> historicoBloqueio;
  qint64 almoxarifadoDevolucao = 0;  // of the company's sales parameters
  QString nomeAlmoxarifadoDevolucao;
  int devolucao = 0;                 // that warehouse is a returns warehouse
};
std::optional<Recusa> recusaEstoque(const FatosEstoque& f);

// Stock-control version 1: the label's product is not the one selected.
std::optional<Recusa> recusaProdutoDiferente(const LoteLido& lote, const QString& produtoSelecionado,
                                             int reclassifica);

// A traceability code of another length than 16 (versions other than 1).
Recusa recusaEtiquetaInvalida();

// The hook rail of a "G" label: none, or dismantled already.
std::optional<Recusa> recusaGancheira(bool encontrada, const std::optional<QDate>& dataDesmontagem,
                                      const QString& usuarioDesmontagem);

// ---- the auxiliary checks' refusals

// LocalizaOPTendalAtiva: the company has no active hook-rail table.
Recusa recusaSemOPTendal(qint64 codigoEmpresa);
// LocalizaMateriaPrimaOP: more than one started order takes the lot's
// product (their descriptions as the order list shows them).
Recusa recusaVariasOPsMateriaPrima(const QStringList& descricoes);
// ValidaLoteAbateEtiqueta, stock-control version 2: no order of the
// register's slaughter lot for the product.
Recusa recusaLoteAbateSemOP(const QString& numeroLote, const QString& sequencia, qint64 idTabelaPcpOrdem);
// ValidaProcedenciaEtiqueta: the carcass's origin is not one the order
// takes; `permitidas` are the order's origins (an item with blanks or
// commas goes in double quotes).
QString textoProcedenciaNaoPermitida(const QString& sigla, const QStringList& permitidas);

// ---- the texts shared by several checks

QString textoDevolucaoAberta();
QString textoRastreioDivergente(qint64 idRastreioOrigem);
QString textoValidadeVencida(const QDate& validade, bool lendoPallet);
QString textoBloqueio(const std::optional<HistoricoBloqueio>& h, bool lendoPallet);

}  // namespace kavro::leitura
