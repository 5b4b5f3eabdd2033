// The product and the lot typed or searched: the products the session may
// weigh, the product's tares and entry form, and the lot checked against
// the product's family.

#include <QCoreApplication>

#include "desossa/PesagemDesossaDetalhe.h"
#include "desossa/PesagemDesossaDetalheSql.h"
#include "desossa/sessao/Auxiliares.h"
#include "forms/Dialogs.h"

namespace kavro {

namespace {
// the context of these texts in the translation files
struct Tr {
  Q_DECLARE_TR_FUNCTIONS(kavro::PesagemDesossaDetalhe)
};
}  // namespace

using namespace sessao;

namespace {

// The catalogue itself, for the product field and search when nothing
// restricts the products of the session.
QStringList produtoPorCodigo() {
  // Selects every column that produtoEncontrado reads, so a product found through the whole
  // catalogue fills the same fields as one found through a restricted search. The code parameter
  // is cast to varchar before it is compared with codigo_produto.
  return {
      "SELECT forma_movimentacao, sequencial_produto, descricao, codigo_produto, tara_carretilha, tara_gancheira,",
      "       apuracao_quantidade_expedida, tara_balancim, tipo_classificacao",
      "  FROM kavro_ven.produto",
      " WHERE codigo_produto = CAST(:CODIGO_PRODUTO AS varchar)",
  };
}

// Takes no parameters, so SpeedButton1Click sends none when it falls back to this search. The
// column aliases are the headers the search shows.
QStringList pesquisaProdutos() {
  return {
      "SELECT codigo_produto AS \"Código\", descricao AS \"Descrição\"",
      "  FROM kavro_ven.produto",
  };
}

}  // namespace

// Gathers the session state that sql::detalhe::buscaProduto uses to restrict the products. Both
// the field check and the search button use these options.
sql::detalhe::OpcoesBuscaProduto PesagemDesossaDetalhe::opcoesBusca() const {
  sql::detalhe::OpcoesBuscaProduto o;
  o.versaoControleEstoque = versaoControleEstoque;
  // RECLAS_PRODUTOS_ENTR_DESOSSA is read only when lista_.Q_Parametros is open and on a row;
  // otherwise reclassification counts as 0.
  o.reclassifica = lista_.Q_Parametros.active() && !lista_.Q_Parametros.eof()
                       ? static_cast<int>(numero(lista_.Q_Parametros.fieldValue(QStringLiteral("RECLAS_PRODUTOS_ENTR_DESOSSA"))))
                       : 0;
  o.utilizaRendimento = utiliza_rendimento;
  // A family is present only when ID_FAMILIA is a nonzero number.
  o.temFamilia = numero(entrada(QStringLiteral("ID_FAMILIA"))) != 0;
  o.exigeMateriaPrimaOP = exigeMateriaPrimaOP;
  o.permiteSubstituicao = static_cast<int>(numero(linha(QStringLiteral("PERMITIR_SUBST_MP_ENT_PROD"))));
  return o;
}

// These values only matter when buscaProduto returns SQL. Edit3Exit replaces them with just the
// code, and SpeedButton1Click drops them, when it returns an empty list.
db::Params PesagemDesossaDetalhe::parametrosBusca() const {
  db::Params p;
  p.set(QStringLiteral("ID_TABELA_PCP"), numero(ordemSelecionada(QStringLiteral("ID_TABELA_PCP"))));
  p.set(QStringLiteral("SEQUENCIAL_PRODUTO"), numero(ordemSelecionada(QStringLiteral("SEQUENCIAL_PRODUTO"))));
  p.set(QStringLiteral("ID_FAMILIA"), numero(entrada(QStringLiteral("ID_FAMILIA"))));
  return p;
}

// Shows the error and resets the barcode field so a new label can be read. The product code is
// cleared only when Edit3 is read-only, because the user could not retype it there. It sets
// v_erro, ends any pallet validation and sets Nova_Pesagem.
void PesagemDesossaDetalhe::limpaProdutoComErro(const QString& t) {
  erro(t);
  c(QStringLiteral("Edit6")).texto.clear();
  CodBarra.clear();
  c(QStringLiteral("Edit6")).habilitado = true;
  LimpaDados();
  if (c(QStringLiteral("Edit3")).somenteLeitura) c(QStringLiteral("Edit3")).texto.clear();
  v_erro = true;
  ValidandoPallet = false;
  estado().Nova_Pesagem = true;
}

void PesagemDesossaDetalhe::Edit3Exit() {
  const QString codigo = c(QStringLiteral("Edit3")).texto.trimmed();
  // 1
  if (codigo.isEmpty() || codigo == QLatin1String("0")) {
    // An empty code, or the code "0", runs no search. The tares now on screen are kept as the
    // product's, and the grids are refreshed.
    taras_.guardaTarasProduto();
    AtualizaGrids();
    return;
  }
  // 2
  taras_.esqueceTaraBalancimProduto();
  // v_erro starts clear; each failure branch below sets it again.
  v_erro = false;
  // The lot is copied from the entry only when the code changes numerically and the entry has a
  // lot number. So leaving the field again with the same product keeps a lot the user has typed.
  if (numeroTexto(codigo) != codigoProdutoOld && !texto(entrada(QStringLiteral("NUMERO_LOTE"))).trimmed().isEmpty()) {
    codigoProdutoOld = numeroTexto(codigo);
    c(QStringLiteral("Edit4")).texto = texto(entrada(QStringLiteral("NUMERO_LOTE")));
    c(QStringLiteral("Label16")).texto = texto(entrada(QStringLiteral("DESCRICAO_LOTE")));
  }
  // 3
  habilitaPaineisTara(codigo);
  SugereRecipiente();
  setTaraRecipiente();
  // 4
  if (versaoControleEstoque == 2) {
    // Picks the first order row with this product and the entry's ID_TABELA_PCP. It sets the combo
    // to that order and moves Q_PesagemDesossa to the same order.
    for (int i = 0; i < Q_OrdemProducao.recordCount(); ++i) {
      Q_OrdemProducao.setRecNo(i);
      if (texto(Q_OrdemProducao.fieldValue(QStringLiteral("CODIGO_PRODUTO"))).trimmed() == codigo &&
          numero(Q_OrdemProducao.fieldValue(QStringLiteral("ID_TABELA_PCP"))) ==
              numero(entrada(QStringLiteral("ID_TABELA_PCP")))) {
        c(QStringLiteral("cmbOrdemProducao")).chave = Q_OrdemProducao.fieldValue(QStringLiteral("ID_ORDEM_PRODUCAO"));
        lista_.Q_PesagemDesossa.locate(QStringLiteral("ID_ORDEM_PRODUCAO"),
                                       Q_OrdemProducao.fieldValue(QStringLiteral("ID_ORDEM_PRODUCAO")));
        break;
      }
    }
    // the order shown in the combo stays the current row
    if (!Q_OrdemProducao.locate(QStringLiteral("ID_ORDEM_PRODUCAO"), c(QStringLiteral("cmbOrdemProducao")).chave))
      Q_OrdemProducao.first();
  }
  // An empty list means the session does not restrict products. The catalogue query then runs with
  // the code as its only parameter.
  QStringList linhas = sqlBuscaProduto(false);
  db::Params params = parametrosBusca();
  if (linhas.isEmpty()) {
    // No restriction: any product of the catalogue.
    linhas = produtoPorCodigo();
    params = db::Params();
    params.set(QStringLiteral("CODIGO_PRODUTO"), codigo);
  }
  const db::Result r = db_.exec(linhas.join(u'\n'), params);
  // Looks for the row whose trimmed codigo_produto equals the typed code. If the result has no
  // such column, achou stays -1.
  int achou = -1;
  const int col = r.columnIndex(QStringLiteral("codigo_produto"));
  for (int i = 0; i < r.rowCount() && col >= 0; ++i)
    if (r.value(i, col).toString().trimmed() == codigo) {
      achou = i;
      break;
    }
  // Rows came back but none of them is this code, so the restricted list does not contain it.
  if (r.rowCount() > 0 && achou < 0) {
    // 5
    limpaProdutoComErro(Tr::tr("O Produto %1 não está cadastrado como Matéria-Prima na OP %2! Verifique!")
                            .arg(codigo, texto(entrada(QStringLiteral("ID_TABELA_PCP")))));
    return;
  }
  if (achou >= 0) {
    produtoEncontrado(r, achou);
  } else {
    // 7
    c(QStringLiteral("SpeedButton10")).habilitado = false;
    if (versaoControleEstoque == 2) {
      if (!erroUSB) {
        limpaProdutoComErro(Tr::tr("Este Produto não está cadastrado como Matéria-Prima na OP %1! Verifique!")
                                .arg(texto(entrada(QStringLiteral("ID_TABELA_PCP")))));
        return;
      }
      // When erroUSB is set, the flow continues to the final step with "-" as the description.
      // vFormaMovimentacao is set only by produtoEncontrado, so here it keeps its earlier value.
      c(QStringLiteral("Label13")).texto = QStringLiteral("-");
    } else {
      // This branch shows the error and refocuses Edit3 but leaves the fields as they are, unlike
      // limpaProdutoComErro.
      erro(Tr::tr("Este Produto não pertence à Família %1 ou não é o produto selecionado na Ordem de Produção!")
               .arg(texto(entrada(QStringLiteral("DESC_FAMILIA")))));
      focaSePuder(QStringLiteral("Edit3"));
      v_erro = true;
      return;
    }
  }
  // 8
  c(QStringLiteral("btnOp")).visivel = vFormaMovimentacao == QLatin1String("L");
  if (c(QStringLiteral("Edit6")).habilitado) focaSePuder(QStringLiteral("Edit6"));
  // Runs after produtoEncontrado has applied the product's tares, so those tares become the ones
  // remembered.
  taras_.guardaTarasProduto();
  AtualizaGrids();
}

// campo gives a null QVariant for a missing column or a NULL value. This lets the catalogue query
// and the restricted query share one reader even if their columns differ.
void PesagemDesossaDetalhe::produtoEncontrado(const db::Result& r, int i) {
  auto campo = [&](const char* coluna) -> QVariant {
    const int k = r.columnIndex(QLatin1String(coluna));
    return k < 0 || r.isNull(i, k) ? QVariant() : r.value(i, k);
  };
  const QString codigo = c(QStringLiteral("Edit3")).texto.trimmed();
  c(QStringLiteral("Label13")).texto = texto(campo("descricao"));
  vFormaMovimentacao = texto(campo("forma_movimentacao"));
  vTipoClassificacao = texto(campo("tipo_classificacao"));
  v_apuracao_quantidade_expedida = numero(campo("apuracao_quantidade_expedida"));
  {
    db::Params p;
    p.set(QStringLiteral("CODIGO_PRODUTO"), codigo);
    const db::Result b = db_.exec(sql::detalhe::pesoBruto().join(u'\n'), p);
    // The average weight is the first column of pesoBruto. It falls back to 0 when there is no row
    // or the value is NULL.
    PesoMedioProduto = b.rowCount() > 0 && !b.isNull(0, 0) ? b.value(0, 0).toDouble() : 0;
  }
  const double limite = Q_Parametros.eof() ? 0 : numero(Q_Parametros.fieldValue(QStringLiteral("limite_peso_minimo")));
  // limite_peso_minimo is a percentage of the average. For example, 80 with an average of 25 kg
  // gives a minimum of 20 kg. With no parameter row, the minimum is 0.
  PesoMinimo = limite * PesoMedioProduto / 100.0;
  // Product tares apply only without an industrial recipient. With a recipient, setTaraRecipiente
  // sets the trolley and hook-rail tares to zero.
  if (!c(QStringLiteral("pnlRecipienteIndustrial")).visivel)
    taras_.aplicaTarasProduto(numero(campo("tara_carretilha")), numero(campo("tara_balancim")),
                              numero(campo("tara_gancheira")));
  // Refreshes the tare display and the net weight with three decimals, and copies the net weight
  // into Edit2.
  atualizaLiquido(true, false, true);
  if (id_parametro_lote > 0 && (modo_ == 0 || modo_ == 1)) c(QStringLiteral("SpeedButton10")).habilitado = true;
  // When the lot button is in its "open" state in modes 0 and 1, it is pressed automatically.
  if ((modo_ == 0 || modo_ == 1) && c(QStringLiteral("SpeedButton10")).texto == captionAbrir()) SpeedButton10Click();
  if (versaoControleEstoque == 2) definirFormaEntradaOP();
}

// The two flags are read for this order and product; a missing row counts as 0, meaning nothing is
// ignored. If labels are read and the form is not "S", the mode is 3, or 2 when weighing is
// ignored. Otherwise the mode is 0.
void PesagemDesossaDetalhe::definirFormaEntradaOP() {
  db::Params p;
  p.set(QStringLiteral("ID_TABELA_PCP"), numero(entrada(QStringLiteral("ID_TABELA_PCP"))));
  p.set(QStringLiteral("CODIGO_PRODUTO"), c(QStringLiteral("Edit3")).texto.trimmed());
  const db::Result r = db_.exec(sql::detalhe::formaEntradaOP().join(u'\n'), p);
  auto campo = [&](const char* coluna) -> double {
    const int k = r.columnIndex(QLatin1String(coluna));
    return r.rowCount() == 0 || k < 0 || r.isNull(0, k) ? 0 : r.value(0, k).toDouble();
  };
  const double ignoraPesagem = campo("ignora_pesagem_conferencia");
  const double ignoraLeitura = campo("ignora_leitura_etiqueta");
  Controle& aut = c(QStringLiteral("CheckBox1"));
  // CheckBox1 is forced only when it is visible and the scale protocol is not 1.
  const bool podeMarcar = aut.visivel && parametroPeriferico.protocoloBalancaPrix != 1;
  if (ignoraLeitura != 1 && vFormaMovimentacao != QLatin1String("S")) {
    c(QStringLiteral("B_ConfLeitor")).visivel = true;
    if (ignoraPesagem != 1) {
      defineModo(3);
      c(QStringLiteral("pnlMensagem")).visivel = true;
      mostraMensagemBarra(Tr::tr("Aguardando Pesagem"));
      if (aut.visivel) aut.habilitado = true;
    } else {
      defineModo(2);
      mostraMensagemBarra(QString());
      if (podeMarcar) {
        // Mode 2 checks CheckBox1 and locks it; mode 0 below checks it and leaves it enabled.
        aut.marcado = true;
        aut.habilitado = false;
      }
    }
  } else {
    c(QStringLiteral("B_ConfLeitor")).visivel = false;
    defineModo(0);
    mostraMensagemBarra(QString());
    if (podeMarcar) {
      aut.habilitado = true;
      aut.marcado = true;
    }
  }
}

// Acts only in stock-control version 1 and with a lot typed. With yield in use, the lot must
// belong to the family, found by its numeric value, and a failure shows a box. Without yield, the
// lot is looked up by its text with no family check and no message.
void PesagemDesossaDetalhe::Edit4Exit() {
  const QString numeroLote = c(QStringLiteral("Edit4")).texto.trimmed();
  if (numeroLote.isEmpty() || versaoControleEstoque != 1) return;
  if (utiliza_rendimento == 1) {
    db::Params p;
    p.set(QStringLiteral("codigo_empresa"), empresa());
    p.set(QStringLiteral("numero_lote"), numeroTexto(numeroLote));
    p.set(QStringLiteral("id_familia"), numero(entrada(QStringLiteral("ID_FAMILIA"))));
    const db::Result r = db_.exec(sql::detalhe::loteFamilia().join(u'\n'), p);
    if (r.rowCount() > 0) {
      id_parametro_lote = r.value(0, r.columnIndex(QStringLiteral("id_parametro_lote"))).toDouble();
      c(QStringLiteral("Label16")).texto = r.value(0, r.columnIndex(QStringLiteral("descricao"))).toString();
      if (modo_ == 0 || modo_ == 1) c(QStringLiteral("SpeedButton10")).habilitado = true;
    } else {
      // If the lot is not in the family, the lot id and description are cleared and the lot button
      // is disabled.
      id_parametro_lote = 0;
      c(QStringLiteral("Label16")).texto.clear();
      c(QStringLiteral("SpeedButton10")).habilitado = false;
      caixa(Tr::tr("Este Lote não pertence à Família %1!").arg(texto(entrada(QStringLiteral("DESC_FAMILIA")))),
            MsgKind::Error);
    }
    return;
  }
  db::Params p;
  p.set(QStringLiteral("NUMERO_LOTE"), numeroLote);
  p.set(QStringLiteral("codigo_empresa"), empresa());
  const db::Result r = db_.exec(sql::detalhe::lotePorNumero().join(u'\n'), p);
  // A lot that is not found leaves id_parametro_lote at 0 and the description empty.
  id_parametro_lote = r.rowCount() > 0 ? r.value(0, r.columnIndex(QStringLiteral("id_parametro_lote"))).toDouble() : 0;
  c(QStringLiteral("Label16")).texto =
      r.rowCount() > 0 ? r.value(0, r.columnIndex(QStringLiteral("descricao"))).toString() : QString();
}

// Returns quietly when no search handler is set or nothing was chosen. The chosen lot goes through
// Edit4Exit exactly as a typed one would.
void PesagemDesossaDetalhe::SpeedButton12Click() {
  if (!pesquisa) return;
  PedidoPesquisa pedido;
  pedido.titulo = Tr::tr("Lotes");
  pedido.sql = sql::detalhe::pesquisaLote(utiliza_rendimento == 1);
  pedido.params.set(QStringLiteral("codigo_empresa"), empresa());
  pedido.params.set(QStringLiteral("USUARIO"), Usuario_conectado.trimmed());
  pedido.params.set(QStringLiteral("ID_ESPECIE"), numero(c(QStringLiteral("DBLookupComboBox1")).chave));
  pedido.params.set(QStringLiteral("ID_FAMILIA"), numero(entrada(QStringLiteral("ID_FAMILIA"))));
  pedido.campoRetorno = 1;
  const std::optional<QVariant> escolhido = pesquisa(pedido);
  if (!escolhido || escolhido->isNull()) return;
  c(QStringLiteral("Edit4")).texto = escolhido->toString();
  Edit4Exit();
  avisa();
}

// An empty list means no restriction; each caller then falls back to a catalogue query of its own.
QStringList PesagemDesossaDetalhe::sqlBuscaProduto(bool FiltroPesquisa) const {
  return sql::detalhe::buscaProduto(opcoesBusca(), FiltroPesquisa);
}

// Without a restriction, it searches the whole catalogue with no parameters. Otherwise it passes
// the same order and family as the field check.
void PesagemDesossaDetalhe::SpeedButton1Click() {
  if (!pesquisa) return;
  PedidoPesquisa pedido;
  pedido.titulo = Tr::tr("Produtos");
  pedido.sql = sqlBuscaProduto(true);
  if (pedido.sql.isEmpty()) {
    pedido.sql = pesquisaProdutos();
  } else {
    pedido.params = parametrosBusca();
  }
  pedido.campoRetorno = 1;
  const std::optional<QVariant> escolhido = pesquisa(pedido);
  if (!escolhido || escolhido->isNull()) return;
  const QString codigo = escolhido->toString().trimmed();
  c(QStringLiteral("Edit3")).texto = codigo;
  // The chosen code is always written to Edit3. The description lookup and Edit3Exit run only when
  // the code is not numerically zero, which matches how Edit3Exit skips "0".
  if (numeroTexto(codigo) != 0) {
    db::Params p;
    p.set(QStringLiteral("CODIGO_PRODUTO"), codigo);
    const db::Result r = db_.exec(sql::detalhe::descricaoProduto().join(u'\n'), p);
    if (r.rowCount() > 0) c(QStringLiteral("Label13")).texto = r.value(0, 0).toString();
    Edit3Exit();
  }
  avisa();
}

}  // namespace kavro
