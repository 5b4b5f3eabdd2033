// The order chosen, the grid of its latest weighings and its totals, the
// piece numbering and the production parameters the other units read.

#include "database/Errors.h"
#include "desossa/PesagemDesossaDetalhe.h"
#include "desossa/PesagemDesossaDetalheSql.h"
#include "desossa/sessao/Auxiliares.h"
#include "forms/Dialogs.h"
#include "forms/Mensagens.h"

namespace kavro {

using namespace sessao;

// Makes idOrdem the chosen order in the combo and in Q_OrdemProducao, but refreshes the grids only
// when the list's weighing query also finds that order. The next carcass number is always
// recomputed and shown. Under stock-control version 2, the product field Edit3 is locked when the
// operation is not "R", the movement form is not "S" and the parameters do not ask to reclassify
// entry products. Locked means cleared, read-only, its search button off and the label panel
// shown. If any of those three holds, Edit3 is unlocked instead. Other versions only clear Edit3.
void PesagemDesossaDetalhe::escolheOrdem(const QVariant& idOrdem) {
  c(QStringLiteral("cmbOrdemProducao")).chave = idOrdem;
  Q_OrdemProducao.locate(QStringLiteral("ID_ORDEM_PRODUCAO"), idOrdem);
  if (lista_.Q_PesagemDesossa.locate(QStringLiteral("ID_ORDEM_PRODUCAO"), idOrdem)) AtualizaGrids();
  AtualizaNumeroCarcaca();
  c(QStringLiteral("Edit1")).texto = QString::number(numero_carcaca, 'f', 0);
  if (versaoControleEstoque == 2) {
    // Counts as false when the list's parameter query is closed or has no row.
    const bool reclassifica = lista_.Q_Parametros.active() && !lista_.Q_Parametros.eof() &&
                              numero(lista_.Q_Parametros.fieldValue(QStringLiteral("RECLAS_PRODUTOS_ENTR_DESOSSA"))) == 1;
    if (texto(entrada(QStringLiteral("OPERACAO"))) != QLatin1String("R") &&
        texto(entrada(QStringLiteral("FORMA_MOVIMENTACAO"))) != QLatin1String("S") && !reclassifica) {
      c(QStringLiteral("Edit3")).texto.clear();
      c(QStringLiteral("Edit3")).somenteLeitura = true;
      c(QStringLiteral("SpeedButton1")).habilitado = false;
      c(QStringLiteral("Panel_Etiqueta")).visivel = true;
    } else {
      c(QStringLiteral("Edit3")).somenteLeitura = false;
      c(QStringLiteral("SpeedButton1")).habilitado = true;
      if (c(QStringLiteral("CheckBox1")).visivel) c(QStringLiteral("CheckBox1")).marcado = false;
    }
  } else {
    c(QStringLiteral("Edit3")).texto.clear();
  }
  const QString forma = texto(entrada(QStringLiteral("FORMA_MOVIMENTACAO")));
  // An empty movement form keeps the value vFormaMovimentacao already had.
  if (!forma.isEmpty()) vFormaMovimentacao = forma;
  avisa();
}


// Never returns 0, since the value feeds the PESO_BRUTO parameter of the totals query. It returns
// 1 when there is no row, the value is null or the value is zero. For example, a result of 0 gives
// 1 and a result of 0.85 stays 0.85.
double PesagemDesossaDetalhe::PesoMedioOrdem(const QVariant& idOrdem) {
  db::Params p;
  p.set(QStringLiteral("ID_ORDEM_PRODUCAO"), numero(idOrdem));
  const db::Result r = db_.exec(sql::detalhe::pesoMedioOrdem().join(u'\n'), p);
  if (r.rowCount() == 0 || r.isNull(0, 0)) return 1;
  const double v = r.value(0, 0).toDouble();
  return v != 0 ? v : 1;
}

// Reopens the totals and the main grid for the entry's order. The totals take the product typed in
// Edit3, or the order's own product when Edit3 is blank, and always take the order's product as
// the main one. The panels are first all shown with unit KG. Origin "I" then hides the order and
// day totals, turns quantities off and takes the unit from the totals' first row, which is empty
// when there are none. Any origin other than "I" or "P" hides only the day total. For example,
// origin "P" shows all three panels.
void PesagemDesossaDetalhe::AtualizaGrids() {
  const QVariant idOrdem = entrada(QStringLiteral("ID_ORDEM_PRODUCAO"));
  const QString produtoOrdem = texto(entrada(QStringLiteral("CODIGO_PRODUTO")));
  const QString campo = c(QStringLiteral("Edit3")).texto.trimmed();
  Q_Total.close();
  Q_Total.setParam(QStringLiteral("ID_TABELA_PCP"), numero(entrada(QStringLiteral("ID_TABELA_PCP"))));
  Q_Total.setParam(QStringLiteral("CODIGO_PRODUTO"), campo.isEmpty() ? produtoOrdem : campo);
  Q_Total.setParam(QStringLiteral("CODIGO_PRODUTO_PRINCIPAL"), produtoOrdem);
  Q_Total.setParam(QStringLiteral("TIPO_LINHA"), texto(entrada(QStringLiteral("ORIGEM"))));
  Q_Total.setParam(QStringLiteral("DATA_PRODUCAO"), lista_.data);
  // Runs the average-weight query again on every refresh.
  Q_Total.setParam(QStringLiteral("PESO_BRUTO"), PesoMedioOrdem(idOrdem));
  Q_Total.open();
  parada_->setIdTabelaPCP(numero(entrada(QStringLiteral("ID_TABELA_PCP"))));
  const QString origem = texto(entrada(QStringLiteral("ORIGEM")));
  c(QStringLiteral("pnlTotalOP")).visivel = true;
  c(QStringLiteral("pnlTotalProduto")).visivel = true;
  c(QStringLiteral("pnlTotalDIA")).visivel = true;
  unidadeProduto = QStringLiteral("KG");
  quantidadesProduto = true;
  if (origem == QLatin1String("I")) {
    c(QStringLiteral("pnlTotalOP")).visivel = false;
    c(QStringLiteral("pnlTotalDIA")).visivel = false;
    quantidadesProduto = false;
    unidadeProduto = Q_Total.eof() ? QString() : texto(Q_Total.fieldValue(QStringLiteral("UNIDADE_REGISTRADA_PRODUTO")));
  } else if (origem != QLatin1String("P")) {
    c(QStringLiteral("pnlTotalDIA")).visivel = false;
  }
  Q_Principal.close();
  Q_Principal.setParam(QStringLiteral("ID_ORDEM_PRODUCAO"), numero(idOrdem));
  Q_Principal.setParam(QStringLiteral("ID_LOCAL_PRODUCAO"), lista_.LocalProducao);
  Q_Principal.open();
  // Overwrites whatever escolheOrdem or FormShow put in the order label with the entry's PCP table
  // id.
  c(QStringLiteral("txtOrdemProducao")).texto = texto(entrada(QStringLiteral("ID_TABELA_PCP")));
}

// The next number is the highest one the query returns plus one, or 1 when the order has none yet.
// For example, 41 gives 42.
void PesagemDesossaDetalhe::AtualizaNumeroCarcaca() {
  db::Params p;
  p.set(QStringLiteral("ID_ORDEM_PRODUCAO"), numero(entrada(QStringLiteral("ID_ORDEM_PRODUCAO"))));
  const db::Result r = db_.exec(sql::detalhe::numeroPesagem().join(u'\n'), p);
  numero_carcaca = r.rowCount() > 0 && !r.isNull(0, 0) ? r.value(0, 0).toDouble() + 1 : 1;
}

void PesagemDesossaDetalhe::LimpaDados() { limpaDados(true); }

// With reabreGrade false, the main grid keeps its current rows. In the reader modes 2 and 3, when
// the operation is not "R" and the form is not "S", the new-weighing, save and weighing flags are
// all cleared. Outside stock-control version 1, the weight is reset to 0 and the manual quantity
// to 1.
void PesagemDesossaDetalhe::limpaDados(bool reabreGrade) {
  c(QStringLiteral("Label8")).texto = QStringLiteral("0.0");
  c(QStringLiteral("Label22")).texto = QStringLiteral("0.0");
  if ((modo_ == 2 || modo_ == 3) && texto(entrada(QStringLiteral("OPERACAO"))) != QLatin1String("R") &&
      vFormaMovimentacao != QLatin1String("S")) {
    estado().Nova_Pesagem = false;
    PermiteGravar = false;
    estado().Pesando = false;
  }
  if (reabreGrade) {
    Q_Principal.close();
    Q_Principal.open();
  }
  // Read after the optional reopen, so the count reflects the refreshed grid.
  c(QStringLiteral("SpeedButton11")).habilitado = Q_Principal.recordCount() > 0;
  c(QStringLiteral("Edit1")).texto = QString::number(numero_carcaca, 'f', 0);
  if (versaoControleEstoque != 1) {
    c(QStringLiteral("Edit2")).texto = QStringLiteral("0.000");
    c(QStringLiteral("Edit2")).valor = 0;
    c(QStringLiteral("nEdtQtdManual")).valor = 1;
    c(QStringLiteral("nEdtQtdManual")).texto = QStringLiteral("1");
  }
  // Each lookup combo takes its query's current row, or null when that query is closed or empty.
  auto atual = [](TQuery& q, const char* coluna) { return q.active() && !q.eof() ? q.fieldValue(QLatin1String(coluna)) : QVariant(); };
  c(QStringLiteral("DBLookupComboBox1")).chave = atual(Q_Especie, "ID_ESPECIE_GADO");
  c(QStringLiteral("DBLookupComboBox3")).chave = atual(Q_Qualidade, "ID_QUALIDADE_CARCACA");
  c(QStringLiteral("DBLookupComboBox2")).chave = atual(Q_Tipificacao, "ID_TIPIFICACAO_GADO");
}

// Refreshes the grids first so that RESTANTES comes from current totals. The order-update
// statement runs at most once per screen show, because AtualizouOrdem is reset only by FormShow.
// It runs only when pieces remain.
void PesagemDesossaDetalhe::TestaNumeracaoPecas() {
  AtualizaGrids();
  const double restantes = Q_Total.eof() ? 0 : numero(Q_Total.fieldValue(QStringLiteral("RESTANTES")));
  if (restantes != 0 && !AtualizouOrdem) {
    // Takes the grid's current order and falls back to the entry's order when the grid is empty.
    QVariant idOrdem = Q_Principal.eof() ? entrada(QStringLiteral("ID_ORDEM_PRODUCAO"))
                                         : Q_Principal.fieldValue(QStringLiteral("ID_ORDEM_PRODUCAO"));
    db::Params p;
    p.set(QStringLiteral("ID_ORDEM_PRODUCAO"), numero(idOrdem));
    db_.exec(sql::detalhe::atualizaOrdemProducao().join(u'\n'), p);
    AtualizouOrdem = true;
  }
  for (const char* n : {"DBLookupComboBox1", "DBLookupComboBox2", "DBLookupComboBox3"}) {
    c(QLatin1String(n)).habilitado = true;
    c(QLatin1String(n)).somenteLeitura = false;
  }
}

// Type 0 plays the success sound and any other value plays the error sound. Any exception from the
// player is swallowed so a sound failure never interrupts a weighing.
void PesagemDesossaDetalhe::TocarSom(int tipo) {
  try {
    dialogs().playSound(tipo == 0 ? Sound::Success : Sound::Error);
  } catch (...) {
  }
}

bool PesagemDesossaDetalhe::verifica_habilitado_ue() {
  db::Params p;
  p.set(QStringLiteral("codigo_empresa"), empresa());
  const db::Result r = db_.exec(sql::detalhe::habilitadoUe().join(u'\n'), p);
  // True only when the query returns exactly 1. No row or a null value gives false.
  return r.rowCount() > 0 && !r.isNull(0, 0) && r.value(0, 0).toDouble() == 1;
}

void PesagemDesossaDetalhe::LocalizaParametros(const QString& coluna, double campoChave) {
  Q_ParametoCodigoBarras.close();
  Q_ParametoCodigoBarras.setParam(QStringLiteral("campo_chave"), campoChave);
  // An empty column name is sent as a null parameter rather than an empty string.
  Q_ParametoCodigoBarras.setParam(QStringLiteral("coluna_relacionada"), coluna.isEmpty() ? QVariant() : QVariant(coluna));
  Q_ParametoCodigoBarras.open();
}

// Gives 0 for no row, a null value or any std::exception, so a 0 result cannot be told apart from
// a failed read.
double PesagemDesossaDetalhe::ParametroProducao(const QString& coluna) {
  try {
    db::Params p;
    p.set(QStringLiteral("CODIGO_EMPRESA"), empresa());
    const db::Result r = db_.exec(sql::detalhe::parametroProducao(coluna).join(u'\n'), p);
    return r.rowCount() > 0 && !r.isNull(0, 0) ? r.value(0, 0).toDouble() : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace kavro
