// Tares: the trolley, hook-rail, balance-beam and recipient tares, fixed by
// the parameters or by the product, the panels each product shows, and the
// displays of the empty scale.
#include <QCoreApplication>

#include "desossa/sessao/Taras.h"

#include "database/U_Datamodule_Library.h"
#include "desossa/PesagemDesossaDetalheSql.h"
#include "desossa/sessao/Auxiliares.h"
#include "desossa/sessao/Controle.h"
#include "forms/Dialogs.h"
#include "forms/Mensagens.h"

namespace kavro {

namespace {
// the context of these texts in the translation files
struct Tr {
  Q_DECLARE_TR_FUNCTIONS(kavro::PesagemDesossaDetalhe)
};
}  // namespace

using namespace sessao;

// Holds only references, so the screen, database and recipient query must outlive this object.
Taras::Taras(TelaTaras& tela, TDatabase& db, TQuery& recipientes) : tela_(tela), db_(db), recipientes_(recipientes) {}

// Tares are read from each control's value rather than its text. defineTaraCarretilha and
// defineTaraGancheira keep the two in step.
double Taras::taraCarretilha() const { return c(QStringLiteral("NumEdit1")).valor; }
double Taras::taraGancheira() const { return c(QStringLiteral("edtTaraGancheira")).valor; }
double Taras::taraBalancim() const { return c(QStringLiteral("edtTaraBalancim")).valor; }

// Takes a snapshot of the trolley and hook-rail tares only; the balance-beam tare is not included.
void Taras::guardaTarasProduto() {
  carretilhaProduto_ = taraCarretilha();
  gancheiraProduto_ = taraGancheira();
}

// A positive product tare wins. Otherwise the fixed parameter is used when tares are fixed, and if
// neither applies the field stays unchanged. carretilha_ keeps the result, which cbGancheiraClick
// later uses as the hook-rail default.
void Taras::aplicaTarasProduto(double carretilha, double balancim, double gancheira) {
  if (carretilha > 0)
    defineTaraCarretilha(carretilha);
  else if (fixa_)
    defineTaraCarretilha(tela_.parametroProducao(QStringLiteral("TARA_CARRETILHA")));
  carretilha_ = taraCarretilha();
  balancim_ = balancim;
  // Reapplies the stored balance-beam tare with the checkbox's current state.
  chkBalancimClick(c(QStringLiteral("chkBalancim")).marcado);
  if (c(QStringLiteral("edtTaraGancheira")).visivel) {
    if (gancheira > 0)
      defineTaraGancheira(gancheira);
    else if (fixa_)
      defineTaraGancheira(tela_.parametroProducao(QStringLiteral("TARA_GANCHEIRA")));
  }
}

// For example, trolley 1.2 + hook-rail 0.8 + recipient 0 + beam 0.5 gives 2.5. The trolley and
// hook-rail tares are zero while a recipient is in use, and the recipient total is zero otherwise.
double Taras::taraTotal() const {
  return taraCarretilha() + taraGancheira() + totalRecipiente_ + taraBalancim();
}

void Taras::defineTaraCarretilha(double v) {
  // The value and the one-decimal text come from the same arredondaCasas result, so the two always
  // agree.
  c(QStringLiteral("NumEdit1")).valor = arredondaCasas(v, 1);
  c(QStringLiteral("NumEdit1")).texto = QString::number(arredondaCasas(v, 1), 'f', 1);
}

void Taras::defineTaraGancheira(double v) {
  c(QStringLiteral("edtTaraGancheira")).valor = arredondaCasas(v, 1);
  c(QStringLiteral("edtTaraGancheira")).texto = QString::number(arredondaCasas(v, 1), 'f', 1);
}

void Taras::atualizaDisplaysTaraVazia() {
  // With the scale empty, the tare label and the net-weight label both show the negated total
  // tare.
  const QString t = QStringLiteral("-") + fmt3(taraTotal());
  c(QStringLiteral("Label19")).texto = t;
  c(QStringLiteral("Label22")).texto = t;
}

void Taras::atualizaLiquido(bool tara, bool formato4, bool campoPeso) {
  const double total = taraTotal();
  if (tara) c(QStringLiteral("Label19")).texto = QStringLiteral("-") + fmt3(total);
  // The net weight is the gross reading in Label8 minus the total tare. For example, 25 with a
  // tare of 2.5 gives 22.5.
  const double liquido = numeroTexto(c(QStringLiteral("Label8")).texto) - total;
  c(QStringLiteral("Label22")).texto = formato4 ? fmt4x3(liquido) : fmt3(liquido);
  if (campoPeso) {
    // Label22 is parsed back, so Edit2 gets the value as it was displayed and formatted.
    const double v = numeroTexto(c(QStringLiteral("Label22")).texto);
    c(QStringLiteral("Edit2")).valor = v;
    c(QStringLiteral("Edit2")).texto = fmt3(v);
  }
}

void Taras::CarregaTaraFixa() {
  // While the recipient panel is shown, only the remembered product tares are zeroed, and fixa_ is
  // left unchanged.
  if (c(QStringLiteral("pnlRecipienteIndustrial")).visivel) {
    carretilhaProduto_ = 0;
    gancheiraProduto_ = 0;
    return;
  }
  fixa_ = false;
  db::Params p;
  p.set(QStringLiteral("CODIGO_EMPRESA"), tela_.empresa());
  const db::Result r = db_.exec(sql::detalhe::taraFixa().join(u'\n'), p);
  bool habilita = true;
  if (r.rowCount() > 0) {
    const int kf = r.columnIndex(QStringLiteral("tara_fixa_desossa"));
    // Tares are fixed only when tara_fixa_desossa is exactly 1. With no row, fixa_ stays false and
    // the fields stay editable.
    const bool fixa = kf >= 0 && !r.isNull(0, kf) && r.value(0, kf).toDouble() == 1;
    if (fixa) {
      const int kc = r.columnIndex(QStringLiteral("tara_carretilha"));
      const int kg = r.columnIndex(QStringLiteral("tara_gancheira"));
      defineTaraCarretilha(kc >= 0 && !r.isNull(0, kc) ? r.value(0, kc).toDouble() : 0);
      defineTaraGancheira(kg >= 0 && !r.isNull(0, kg) ? r.value(0, kg).toDouble() : 0);
    }
    fixa_ = fixa;
    habilita = !fixa;
  }
  c(QStringLiteral("NumEdit1")).habilitado = habilita;
  c(QStringLiteral("edtTaraGancheira")).habilitado = habilita;
  carretilhaProduto_ = taraCarretilha();
  gancheiraProduto_ = taraGancheira();
}

void Taras::habilitaPaineisTara(const QString& codigoProduto) {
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
  // The recipient panel is used only when the product's flag is 1 and the mode is not 2. In every
  // other case the hook-rail panel is shown and the rod tare is 0.
  if (usa != 1 || tela_.modo() == 2) {
    c(QStringLiteral("pnlRecipienteIndustrial")).visivel = false;
    c(QStringLiteral("pnlTaraGancheira")).visivel = true;
    taraVara_ = 0;
  } else {
    c(QStringLiteral("pnlTaraGancheira")).visivel = false;
    c(QStringLiteral("pnlRecipienteIndustrial")).visivel = true;
    // The recipient list is reopened so it is current before setTaraRecipiente reads it.
    recipientes_.close();
    recipientes_.open();
    taraVara_ = vara;
    setTaraRecipiente();
  }
}

void Taras::SugereRecipiente() {
  if (!c(QStringLiteral("pnlRecipienteIndustrial")).visivel) return;
  db::Params p;
  p.set(QStringLiteral("id_linha_producao"), numero(tela_.linha(QStringLiteral("ID_LINHA_PRODUCAO"))));
  p.set(QStringLiteral("codigo_produto"), c(QStringLiteral("Edit3")).texto.trimmed());
  const db::Result r = db_.exec(sql::detalhe::ultimoRecipienteDia().join(u'\n'), p);
  const int ki = r.columnIndex(QStringLiteral("id_recipiente_industrial"));
  // If there is no recipient from earlier in the day, the combo takes the recipient query's
  // current row, or no key when that query is closed or at its end.
  if (r.rowCount() == 0 || ki < 0 || r.isNull(0, ki)) {
    c(QStringLiteral("cmbRecipienteIndustrial")).chave =
        recipientes_.active() && !recipientes_.eof() ? recipientes_.fieldValue(QStringLiteral("CODIGO")) : QVariant();
    return;
  }
  const int kq = r.columnIndex(QStringLiteral("qtde_vara"));
  Controle& varas = c(QStringLiteral("edtVaras"));
  varas.valor = kq >= 0 && !r.isNull(0, kq) ? r.value(0, kq).toDouble() : 0;
  varas.texto = QString::number(varas.valor, 'f', 0);
  // The combo is set only if that recipient is still in the list; the rod count is set either way.
  if (recipientes_.locate(QStringLiteral("ID_RECIPIENTE_INDUSTRIAL"), r.value(0, ki)))
    c(QStringLiteral("cmbRecipienteIndustrial")).chave = recipientes_.fieldValue(QStringLiteral("CODIGO"));
}

// The recipient tare is its weight plus rods times the rod tare. For example, 12.0 + 3 × 0.4 gives
// 13.2. A recipient takes the place of the trolley and hook-rail tares, which are set to zero
// here.
void Taras::setTaraRecipiente() {
  double peso = 0;
  Controle& varas = c(QStringLiteral("edtVaras"));
  if (recipientes_.active() && c(QStringLiteral("pnlRecipienteIndustrial")).visivel) {
    const QVariant codigo = c(QStringLiteral("cmbRecipienteIndustrial")).chave;
    if (!codigo.isNull()) recipientes_.locate(QStringLiteral("CODIGO"), codigo);
    peso = recipientes_.eof() ? 0 : numero(recipientes_.fieldValue(QStringLiteral("PESO")));
    totalVara_ = varas.valor * taraVara_;
    totalRecipiente_ = peso + totalVara_;
    defineTaraCarretilha(0);
    defineTaraGancheira(0);
  } else {
    varas.valor = 0;
    varas.texto = QStringLiteral("0");
    totalVara_ = 0;
    totalRecipiente_ = 0;
  }
  c(QStringLiteral("lblTaraCarrinho")).texto = fmt3(peso) + QStringLiteral(" KG");
  c(QStringLiteral("lblTaraVara")).texto = fmt3(totalVara_) + QStringLiteral(" KG");
  c(QStringLiteral("lblTaraTotalRecipiente")).texto = fmt3(peso + totalVara_) + QStringLiteral(" KG");
  // Label19 shows the recipient tare alone, not taraTotal.
  c(QStringLiteral("Label19")).texto = QStringLiteral("-") + fmt3(peso + totalVara_);
}

void Taras::cbGancheiraClick(bool marcado) {
  Controle& gancheira = c(QStringLiteral("cbGancheira"));
  const bool anterior = gancheira.marcado;
  gancheira.marcado = marcado;
  // alterandoGancheira_ makes the recursive call that undoes the click only set the checkbox back
  // and refresh the displays.
  if (!alterandoGancheira_) {
    c(QStringLiteral("edtTaraGancheira")).visivel = marcado;
    c(QStringLiteral("lblTaraGancho")).visivel = marcado;
    // A checked hook-rail starts at the product's trolley tare that aplicaTarasProduto stored.
    defineTaraGancheira(marcado ? carretilha_ : 0);
    alterandoGancheira_ = true;
    if (tela_.resumoLeituraAberto()) {
      MostraMensagem(Tr::tr("Está iniciado a leitura de Etiquetas da Rastreabilidade!\n"
                                    "Termine esse processo para poder alterar a gancheira!"),
                     25);
      cbGancheiraClick(anterior);
    } else {
      Controle& spin = c(QStringLiteral("SpinGancheira"));
      spin.habilitado = marcado;
      // Unchecking sets the hook count back to 1.
      if (!marcado) spin.valor = 1;
    }
    alterandoGancheira_ = false;
  }
  atualizaDisplaysTaraVazia();
}

void Taras::SpeedButton4Click(bool doBotao) {
  tela_.fechaIndicadorF1();
  if (c(QStringLiteral("cbGancheira")).marcado) {
    cbGancheiraClick(false);
  } else {
    if (c(QStringLiteral("Panel3")).visivel && c(QStringLiteral("SpinGancheira")).habilitado)
      tela_.foca(QStringLiteral("SpinGancheira"));
    c(QStringLiteral("lblTaraGancho")).visivel = false;
    cbGancheiraClick(true);
    db::Params p;
    p.set(QStringLiteral("codigo_produto"), c(QStringLiteral("Edit3")).texto.trimmed());
    const db::Result r = db_.exec(sql::detalhe::taraGancheiraProduto().join(u'\n'), p);
    auto campo = [&](const char* coluna) -> double {
      const int k = r.columnIndex(QLatin1String(coluna));
      return r.rowCount() == 0 || k < 0 || r.isNull(0, k) ? 0 : r.value(0, k).toDouble();
    };
    // A product hook-rail tare wins. The fixed parameter applies only when called from the button.
    // Otherwise the tare is 0.
    if (campo("tara_gancheira") > 0) {
      defineTaraGancheira(campo("tara_gancheira"));
      caixa(Tr::tr("A tara da Gancheira foi fixada nos parâmetros com o valor atual de acordo com o produto informado!"),
            MsgKind::Information);
    } else if (fixa_ && doBotao) {
      defineTaraGancheira(tela_.parametroProducao(QStringLiteral("TARA_GANCHEIRA")));
      caixa(Tr::tr("A tara da Gancheira foi fixada nos parâmetros com o valor atual!"), MsgKind::Information);
    } else {
      defineTaraGancheira(0);
    }
    defineTaraBalancim(c(QStringLiteral("edtTaraBalancim")), campo("tara_balancim"));
  }
  // Only the displays are refreshed: the hook-rail tare just announced stays.
  atualizaDisplaysTaraVazia();
  // Checks the tare for a negative value and recalculates the net weight into Edit2.
  edtTaraGancheiraExit();
}

void Taras::SpeedButton2Click() {
  tela_.fechaIndicadorF1();
  if (c(QStringLiteral("pnlRecipienteIndustrial")).visivel)
    tela_.foca(QStringLiteral("cmbRecipienteIndustrial"));
  else if (fixa_)
    caixa(Tr::tr("A tara da Carretilha foi fixada nos parâmetros com o valor atual!"), MsgKind::Information);
  else
    tela_.foca(QStringLiteral("NumEdit1"));
}

// A negative tare is refused and focus returns to the field. Otherwise the tare display and net
// weight are refreshed, but Edit2 is left alone.
void Taras::NumEdit1Exit() {
  if (taraCarretilha() < 0) {
    painel(Tr::tr("Valor da tara carretilha não pode ser menor que zero!"), 20);
    tela_.foca(QStringLiteral("NumEdit1"));
    tela_.valorRecusado();
    return;
  }
  if (c(QStringLiteral("DBLookupComboBox1")).habilitado) tela_.foca(QStringLiteral("Edit3"));
  atualizaLiquido(true, false, false);
}

void Taras::edtTaraGancheiraExit() {
  if (taraGancheira() < 0) {
    painel(Tr::tr("Valor da tara gancheira não pode ser menor que zero!"), 20);
    tela_.foca(QStringLiteral("edtTaraGancheira"));
    tela_.valorRecusado();
    return;
  }
  // The tare label is written only without a recipient, because setTaraRecipiente sets Label19 in
  // that case.
  atualizaLiquido(!c(QStringLiteral("pnlRecipienteIndustrial")).visivel, true, true);
}

void Taras::chkBalancimClick(bool marcado) {
  Controle& chk = c(QStringLiteral("chkBalancim"));
  Controle& tara = c(QStringLiteral("edtTaraBalancim"));
  chk.marcado = marcado;
  // Checking requires a product code and a positive stored beam tare. If either is missing, a
  // message is shown and the box is unchecked again, which hides the field and sets the tare to 0.
  if (marcado) {
    tara.visivel = true;
    if (c(QStringLiteral("Edit3")).texto.trimmed().isEmpty()) {
      MostraMensagem(Tr::tr("É Necessário informar o produto!"), 18);
      chk.marcado = false;
    } else if (balancim_ > 0) {
      defineTaraBalancim(tara, balancim_);
    } else {
      MostraMensagem(Tr::tr("Produto não possui tara balancim cadastrada!"), 18);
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
