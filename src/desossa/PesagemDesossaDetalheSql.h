#pragma once
// The statements of the weighing session ("Detalhes Entrada Produção").
//
// Every value travels as a bound :parameter; the few texts the session puts
// together at run time (the permitted-products union, one column of the
// production parameters) are built here from the program's own fragments
// only.  Parameters arrive untyped, so each is cast where it is used: ids
// through kavro.numero_para_id (the primary-key indexes stay usable), typed
// codes through kavro.texto_para_numero (a code that is not a number finds
// nothing instead of failing the statement).
#include <QString>
#include <QStringList>

namespace kavro::sql::detalhe {

// Production orders of the line that the station may weigh now: tables of
// the day in state "Iniciada" whose history is active ('A' or 'E'), only
// reprocessing tables on hanging-rail lines, only the station's own orders
// when production is controlled per terminal.
QStringList ordemProducao();

// The station's scale items, default item first, each with the 0-based
// position of its port among the station's distinct ports (INDICE).
QStringList balancasEstacao();
// One row per distinct port of the station's scales, in INDICE order; the
// smallest item of the port stands for it.
QStringList portasBalancaEstacao();

QStringList parametrosProducao();
QStringList funcionario();
QStringList parametroNumeroEtiqueta();
QStringList parametrosVendas();
QStringList enderecamento();

QStringList especie();
QStringList tipificacao();
QStringList qualidade();

QStringList principal();
QStringList total();
QStringList pesoMedioOrdem();
QStringList numeroPesagem();
QStringList atualizaOrdemProducao();
QStringList pesoBruto();
QStringList descricaoProduto();
QStringList habilitadoUe();
QStringList parametroCodigoBarras();

// One numeric column of the company's production parameters. Only the
// fixed tare columns (TARA_CARRETILHA, TARA_GANCHEIRA, any case) are
// accepted; any other name throws std::invalid_argument.
QStringList parametroProducao(const QString& coluna);

QStringList loteFamilia();
QStringList lotePorNumero();
// The lot search: columns "Número Lote", "Descrição", "Empresa", "Origem",
// "Operação"; key column "Número Lote".
QStringList pesquisaLote(bool porFamilia);
inline const QString kChavePesquisaLote = QStringLiteral("Número Lote");

struct OpcoesBuscaProduto {
  int versaoControleEstoque = 1;
  int reclassifica = 0;         // RECLAS_PRODUTOS_ENTR_DESOSSA of the company
  int utilizaRendimento = 0;    // configuration utiliza_rendimento
  bool temFamilia = false;      // the production entry has a family
  int exigeMateriaPrimaOP = 0;  // EXIGE_PRODUTO_MATERIA_PRIMA_OP of the company
  int permiteSubstituicao = 0;  // PERMITIR_SUBST_MP_ENT_PROD of the line
};
// The products the session accepts for the selected order; an empty list
// means no restriction. Binds :ID_TABELA_PCP, :SEQUENCIAL_PRODUTO and
// :ID_FAMILIA (not every variant uses all three; bind them all).
QStringList buscaProduto(const OpcoesBuscaProduto& o, bool filtroPesquisa);
inline const QString kChavePesquisaProduto = QStringLiteral("Código");

QStringList formaEntradaOP();

QStringList ultimoPeso();
QStringList verificaEtqGancheira();
QStringList etiquetasGancheira();
QStringList loteEntrada();

QStringList verificaDestino();
QStringList etiquetasMaterial();
// Key of the IN-list that grf() reads.
inline constexpr int kChaveLayoutsGrf = 33;
QStringList grf();

QStringList taraFixa();
QStringList taraGancheiraProduto();
QStringList recipienteProduto();
QStringList recipienteIndustrial();
QStringList ultimoRecipienteDia();

}  // namespace kavro::sql::detalhe
