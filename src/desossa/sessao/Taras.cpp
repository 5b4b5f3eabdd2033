// Tares: the trolley, hook-rail, balance-beam and recipient tares, fixed by
// the parameters or by the product, the panels each product shows, and the
// displays of the empty scale.

#include "desossa/PesagemDesossaDetalhe.h"
#include "desossa/PesagemDesossaDetalheSql.h"
#include "desossa/sessao/Auxiliares.h"
#include "forms/Dialogs.h"
#include "forms/Mensagens.h"

namespace kavro {

using namespace sessao;

double PesagemDesossaDetalhe::taraTotal() const {
  return taraCarretilha() + taraGancheira() + vTaraTotalRecipiente + taraBalancim();
}

void PesagemDesossaDetalhe::defineTaraCarretilha(double v) {
  c(QStringLiteral("NumEdit1")).valor = arredondaCasas(v, 1);
  c(QStringLiteral("NumEdit1")).texto = QString::number(arredondaCasas(v, 1), 'f', 1);
}

void PesagemDesossaDetalhe::defineTaraGancheira(double v) {
  c(QStringLiteral("edtTaraGancheira")).valor = arredondaCasas(v, 1);
  c(QStringLiteral("edtTaraGancheira")).texto = QString::number(arredondaCasas(v, 1), 'f', 1);
}


void PesagemDesossaDetalhe::atualizaDisplaysTaraVazia() {
  const QString t = QStringLiteral("-") + fmt3(taraTotal());
  c(QStringLiteral("Label19")).texto = t;
  c(QStringLiteral("Label22")).texto = t;
}

void PesagemDesossaDetalhe::atualizaLiquido(bool tara, bool formato4, bool campoPeso) {
  const double total = taraTotal();
  if (tara) c(QStringLiteral("Label19")).texto = QStringLiteral("-") + fmt3(total);
  const double liquido = numeroDoDisplay(QStringLiteral("Label8")) - total;
  c(QStringLiteral("Label22")).texto = formato4 ? fmt4x3(liquido) : fmt3(liquido);
  if (campoPeso) {
    const double v = numeroDoDisplay(QStringLiteral("Label22"));
    c(QStringLiteral("Edit2")).valor = v;
    c(QStringLiteral("Edit2")).texto = fmt3(v);
  }
}

void PesagemDesossaDetalhe::CarregaTaraFixa() {
  if (c(QStringLiteral("pnlRecipienteIndustrial")).visivel) {
    tara_carretilha_produto = 0;
    tara_gancheira_produto = 0;
    return;
  }
  tara_fixa = false;
  db::Params p;
  p.set(QStringLiteral("CODIGO_EMPRESA"), empresa());
  const db::Result r = db_.exec(sql::detalhe::taraFixa().join(u'\n'), p);
  bool habilita = true;
  if (r.rowCount() > 0) {
    const int kf = r.columnIndex(QStringLiteral("tara_fixa_desossa"));
    const bool fixa = kf >= 0 && !r.isNull(0, kf) && r.value(0, kf).toDouble() == 1;
    if (fixa) {
      const int kc = r.columnIndex(QStringLiteral("tara_carretilha"));
      const int kg = r.columnIndex(QStringLiteral("tara_gancheira"));
      defineTaraCarretilha(kc >= 0 && !r.isNull(0, kc) ? r.value(0, kc).toDouble() : 0);
      defineTaraGancheira(kg >= 0 && !r.isNull(0, kg) ? r.value(0, kg).toDouble() : 0);
    }
    tara_fixa = fixa;
    habilita = !fixa;
  }
  c(QStringLiteral("NumEdit1")).habilitado = habilita;
  c(QStringLiteral("edtTaraGancheira")).habilitado = habilita;
  tara_carretilha_produto = taraCarretilha();
  tara_gancheira_produto = taraGancheira();
}

void PesagemDesossaDetalhe::habilitaPaineisTara(const QString& codigoProduto) {
  db::Params p;
  p.set(QStringLiteral("codigo_produto"), codigoProduto);
  double usa = 0, vara = 0;
  if (!codigoProduto.isEmpty()) {
    const db::Result r = db_.exec(sql::detalhe::recipienteProduto().join(u'\n'), p);
    if (r.rowCount() > 0) {
      const int ku = r.columnIndex(QStringLiteral("utiliza_recipiente_industrial"));
      const int kv = r.columnIndex(QStringLiteral("tara_vara"));
      usa = ku >= 0 && !r.isNull(0, ku) ? r.value(0, ku).toDouble() : 0;
      vara = kv >= 0 && !r.isNull(0, kv) ? r.value(0, kv).toDouble() : 0;
    }
  }
  if (usa != 1 || modo_ == 2) {
    c(QStringLiteral("pnlRecipienteIndustrial")).visivel = false;
    c(QStringLiteral("pnlTaraGancheira")).visivel = true;
    vtaraVara = 0;
  } else {
    c(QStringLiteral("pnlTaraGancheira")).visivel = false;
    c(QStringLiteral("pnlRecipienteIndustrial")).visivel = true;
    Q_RecipienteIndustrial.close();
    Q_RecipienteIndustrial.open();
    vtaraVara = vara;
    setTaraRecipiente();
  }
}

void PesagemDesossaDetalhe::SugereRecipiente() {
  if (!c(QStringLiteral("pnlRecipienteIndustrial")).visivel) return;
  db::Params p;
  p.set(QStringLiteral("id_linha_producao"), numero(linha(QStringLiteral("ID_LINHA_PRODUCAO"))));
  p.set(QStringLiteral("codigo_produto"), c(QStringLiteral("Edit3")).texto.trimmed());
  const db::Result r = db_.exec(sql::detalhe::ultimoRecipienteDia().join(u'\n'), p);
  const int ki = r.columnIndex(QStringLiteral("id_recipiente_industrial"));
  if (r.rowCount() == 0 || ki < 0 || r.isNull(0, ki)) {
    c(QStringLiteral("cmbRecipienteIndustrial")).chave =
        Q_RecipienteIndustrial.active() && !Q_RecipienteIndustrial.eof() ? Q_RecipienteIndustrial.fieldValue(QStringLiteral("CODIGO"))
                                                                         : QVariant();
    return;
  }
  const int kq = r.columnIndex(QStringLiteral("qtde_vara"));
  Controle& varas = c(QStringLiteral("edtVaras"));
  varas.valor = kq >= 0 && !r.isNull(0, kq) ? r.value(0, kq).toDouble() : 0;
  varas.texto = QString::number(varas.valor, 'f', 0);
  if (Q_RecipienteIndustrial.locate(QStringLiteral("ID_RECIPIENTE_INDUSTRIAL"), r.value(0, ki)))
    c(QStringLiteral("cmbRecipienteIndustrial")).chave = Q_RecipienteIndustrial.fieldValue(QStringLiteral("CODIGO"));
}

void PesagemDesossaDetalhe::setTaraRecipiente() {
  double peso = 0;
  Controle& varas = c(QStringLiteral("edtVaras"));
  if (Q_RecipienteIndustrial.active() && c(QStringLiteral("pnlRecipienteIndustrial")).visivel) {
    const QVariant codigo = c(QStringLiteral("cmbRecipienteIndustrial")).chave;
    if (!codigo.isNull()) Q_RecipienteIndustrial.locate(QStringLiteral("CODIGO"), codigo);
    peso = Q_RecipienteIndustrial.eof() ? 0 : numero(Q_RecipienteIndustrial.fieldValue(QStringLiteral("PESO")));
    vTaraTotalVara = varas.valor * vtaraVara;
    vTaraTotalRecipiente = peso + vTaraTotalVara;
    defineTaraCarretilha(0);
    defineTaraGancheira(0);
  } else {
    varas.valor = 0;
    varas.texto = QStringLiteral("0");
    vTaraTotalVara = 0;
    vTaraTotalRecipiente = 0;
  }
  c(QStringLiteral("lblTaraCarrinho")).texto = fmt3(peso) + QStringLiteral(" KG");
  c(QStringLiteral("lblTaraVara")).texto = fmt3(vTaraTotalVara) + QStringLiteral(" KG");
  c(QStringLiteral("lblTaraTotalRecipiente")).texto = fmt3(peso + vTaraTotalVara) + QStringLiteral(" KG");
  c(QStringLiteral("Label19")).texto = QStringLiteral("-") + fmt3(peso + vTaraTotalVara);
}

void PesagemDesossaDetalhe::cbGancheiraClick(bool marcado) {
  Controle& gancheira = c(QStringLiteral("cbGancheira"));
  const bool anterior = gancheira.marcado;
  gancheira.marcado = marcado;
  if (!alterandoGancheira) {
    c(QStringLiteral("edtTaraGancheira")).visivel = marcado;
    c(QStringLiteral("lblTaraGancho")).visivel = marcado;
    defineTaraGancheira(marcado ? vTaraCarretilha : 0);
    alterandoGancheira = true;
    if (resumoLeituraAberto && resumoLeituraAberto()) {
      MostraMensagem(QStringLiteral("Está iniciado a leitura de Etiquetas da Rastreabilidade!\n"
                                    "Termine esse processo para poder alterar a gancheira!"),
                     25);
      cbGancheiraClick(anterior);
    } else {
      Controle& spin = c(QStringLiteral("SpinGancheira"));
      spin.habilitado = marcado;
      if (!marcado) spin.valor = 1;
    }
    alterandoGancheira = false;
  }
  atualizaDisplaysTaraVazia();
}

void PesagemDesossaDetalhe::SpeedButton4Click(bool doBotao) {
  fechaIndicadorF1();
  if (c(QStringLiteral("cbGancheira")).marcado) {
    cbGancheiraClick(false);
  } else {
    if (c(QStringLiteral("Panel3")).visivel && c(QStringLiteral("SpinGancheira")).habilitado)
      focaSePuder(QStringLiteral("SpinGancheira"));
    c(QStringLiteral("lblTaraGancho")).visivel = false;
    cbGancheiraClick(true);
    db::Params p;
    p.set(QStringLiteral("codigo_produto"), c(QStringLiteral("Edit3")).texto.trimmed());
    const db::Result r = db_.exec(sql::detalhe::taraGancheiraProduto().join(u'\n'), p);
    auto campo = [&](const char* coluna) -> double {
      const int k = r.columnIndex(QLatin1String(coluna));
      return r.rowCount() == 0 || k < 0 || r.isNull(0, k) ? 0 : r.value(0, k).toDouble();
    };
    if (campo("tara_gancheira") > 0) {
      defineTaraGancheira(campo("tara_gancheira"));
      caixa(QStringLiteral("A tara da Gancheira foi fixada nos parâmetros com o valor atual de acordo com o produto informado!"),
            MsgKind::Information);
    } else if (tara_fixa && doBotao) {
      defineTaraGancheira(ParametroProducao(QStringLiteral("TARA_GANCHEIRA")));
      caixa(QStringLiteral("A tara da Gancheira foi fixada nos parâmetros com o valor atual!"), MsgKind::Information);
    } else {
      defineTaraGancheira(0);
    }
    defineTaraBalancim(c(QStringLiteral("edtTaraBalancim")), campo("tara_balancim"));
  }
  // Only the displays are refreshed: the hook-rail tare just announced stays.
  atualizaDisplaysTaraVazia();
  edtTaraGancheiraExit();
}

void PesagemDesossaDetalhe::SpeedButton2Click() {
  fechaIndicadorF1();
  if (c(QStringLiteral("pnlRecipienteIndustrial")).visivel)
    focaSePuder(QStringLiteral("cmbRecipienteIndustrial"));
  else if (tara_fixa)
    caixa(QStringLiteral("A tara da Carretilha foi fixada nos parâmetros com o valor atual!"), MsgKind::Information);
  else
    focaSePuder(QStringLiteral("NumEdit1"));
}

void PesagemDesossaDetalhe::NumEdit1Exit() {
  if (taraCarretilha() < 0) {
    painel(QStringLiteral("Valor da tara carretilha não pode ser menor que zero!"), 20);
    focaSePuder(QStringLiteral("NumEdit1"));
    v_erro = true;
    return;
  }
  if (c(QStringLiteral("DBLookupComboBox1")).habilitado) focaSePuder(QStringLiteral("Edit3"));
  atualizaLiquido(true, false, false);
}

void PesagemDesossaDetalhe::edtTaraGancheiraExit() {
  if (taraGancheira() < 0) {
    painel(QStringLiteral("Valor da tara gancheira não pode ser menor que zero!"), 20);
    focaSePuder(QStringLiteral("edtTaraGancheira"));
    v_erro = true;
    return;
  }
  atualizaLiquido(!c(QStringLiteral("pnlRecipienteIndustrial")).visivel, true, true);
}

void PesagemDesossaDetalhe::chkBalancimClick(bool marcado) {
  Controle& chk = c(QStringLiteral("chkBalancim"));
  Controle& tara = c(QStringLiteral("edtTaraBalancim"));
  chk.marcado = marcado;
  if (marcado) {
    tara.visivel = true;
    if (c(QStringLiteral("Edit3")).texto.trimmed().isEmpty()) {
      MostraMensagem(QStringLiteral("É Necessário informar o produto!"), 18);
      chk.marcado = false;
    } else if (vTaraBalancim > 0) {
      defineTaraBalancim(tara, vTaraBalancim);
    } else {
      MostraMensagem(QStringLiteral("Produto não possui tara balancim cadastrada!"), 18);
      chk.marcado = false;
    }
  }
  if (!chk.marcado) {
    defineTaraBalancim(tara, 0);
    tara.visivel = false;
  }
  atualizaDisplaysTaraVazia();
}

}  // namespace kavro
