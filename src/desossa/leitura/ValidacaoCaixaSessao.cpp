// The box-label validation at the session: the facts of one box read and
// checked, the accepted box's values put in the weighing inputs, and the
// weighing confirmed ("Leitor") or opened for the scale ("Leitor e Balança").
#include "database/Errors.h"

#include <QCoreApplication>
#include "database/U_Datamodule_Library.h"
#include "desossa/PesagemDesossaDetalhe.h"
#include "desossa/PesagemDesossaLista.h"
#include "desossa/leitura/Campos.h"
#include "desossa/leitura/LeituraEtiquetaSql.h"
#include "desossa/leitura/LeituraSessao.h"
#include "desossa/sessao/Auxiliares.h"
#include "forms/Mensagens.h"

namespace kavro {

namespace {
// the context of these texts in the translation files
struct Tr {
  // Tr::tr looks these texts up under the kavro::LeituraEtiqueta context, not under a context of
  // this file's own.
  Q_DECLARE_TR_FUNCTIONS(kavro::LeituraEtiqueta)
};
}  // namespace

using namespace leitura;
using sessao::numero;
using sessao::texto;

using leitura::campo;
using leitura::data;

// Gathers every fact the pure validaEtiquetaCaixa needs before asking it anything, so that
// function alone decides the first refusal in its own order. Only after acceptance does it read
// Q_LoteEntrada and fill the session inputs. Each refusal returns early, which leaves
// palletADesmontar_ pending and the weighing unopened.
void LeituraEtiquetaSessao::ValidaEtiquetaCaixa() {
  // Cleared first, because some refusals below set it again and the scale branch reads it after
  // Edit3Exit.
  s_.v_erro = false;
  QString tipoRecepcao;  // the reception type of the lot (v_tipo_recepcao)
  const QString codigo = aparaCodigo(s_.CodBarra);
  // 1. the box number with the factory code when the company prints it
  db::Params pe;
  pe.set(QStringLiteral("codigo_empresa"), s_.empresa());
  const int imprimeEmpresa = static_cast<int>(
      numero(campo(db_.exec(sql::leitura::numeroEtiqueta().join(u'\n'), pe), "imprime_empresa")));
  // 2.
  s_.tipo_peca = modoLeitor(modo()) && codigo.startsWith(u'R') && codigo.size() >= 16 ? codigo.mid(15, 1).toInt() : 0;

  FatosCaixa f;
  f.modo = modo();
  f.lendoGancheira = s_.lendo_gancheira;
  f.lendoPallet = s_.vLendoPallet;
  f.semConfirmacao = semConfirmacao_;
  // The cut depends on the code's layout and on whether the company prints its code, and its
  // numeroCaixa is the key for the hook-rail, lot and quartering lookups below.
  f.corte = corteValidacao(codigo, layout(codigo), imprimeEmpresa);
  // While a hook-rail loop runs, the box's own rail is not looked up, so gancheiraDaCaixa stays
  // empty.
  if (!s_.lendo_gancheira) {
    db::Params p;
    p.set(QStringLiteral("NUMERO_CAIXA"), f.corte.numeroCaixa);
    const db::Result g = db_.exec(sql::leitura::gancheiraDaCaixa().join(u'\n'), p);
    if (g.rowCount() > 0) f.gancheiraDaCaixa = static_cast<qint64>(numero(campo(g, "id_gancheira")));
  }
  f.lote = leLote(f.corte.numeroCaixa);
  f.ordem = ordem();
  f.quebraFrioDesossa = static_cast<int>(numero(parametroSessao("UTILIZA_QUEBRA_FRIO_DESOSSA")));
  f.versaoControleEstoque = s_.versaoControleEstoque;
  f.entradaIdOrdemProducao = static_cast<qint64>(numero(s_.entrada(QStringLiteral("ID_ORDEM_PRODUCAO"))));
  f.entradaIdTabelaPcp = static_cast<qint64>(numero(s_.entrada(QStringLiteral("ID_TABELA_PCP"))));
  // The server's day, not the workstation's, is the one the validity is compared with.
  f.hoje = DataHoraServidor(db_).date();
  f.bloqueiaMateriaPrimaVencida = static_cast<int>(numero(s_.linha(QStringLiteral("BLOQUEIA_MATERIA_PRIMA_VENCIDA"))));
  // The weighing check and the block history are read only with a lot, and the history only when
  // bloqueado is 1, as FatosCaixa documents them.
  if (f.lote) {
    db::Params p;
    p.set(QStringLiteral("id_lote_entrada"), static_cast<double>(f.lote->idLoteEntrada));
    f.jaPesada = db_.exec(sql::leitura::jaPesada().join(u'\n'), p).rowCount() > 0;
    if (f.lote->bloqueado == 1) f.historicoBloqueio = historicoBloqueio(static_cast<double>(f.lote->idLoteEntrada));
  } else {
    // the product flags are kept even for a box that is not found
    s_.v_apuracao_quantidade_expedida = 0;
    s_.LeuProdutoCompostoBalanca = false;
  }
  // 3.
  if (auto r = validaEtiquetaCaixa(f)) {
    mostra(*r);
    return;
  }
  TQuery& q = s_.Q_LoteEntrada;
  auto v = [&](const char* c) { return q.fieldValue(QString::fromLatin1(c)); };
  s_.v_apuracao_quantidade_expedida = numero(v("apuracao_quantidade_expedida"));
  s_.v_tipo_classificacao = texto(v("tipo_classificacao"));
  s_.LeuProdutoCompostoBalanca = numero(v("produto_composto")) == 1;
  // Short acceptance takes the lot's values as they are and skips the quartering and
  // slaughter-register reads of the full path.
  const bool curta = aceitacaoCurta(texto(s_.entrada(QStringLiteral("OPERACAO"))).trimmed(), s_.vFormaMovimentacao,
                                    !v("id_item_tabela_pcp").isNull(), !v("id_item_recepcao_produto").isNull());
  bool aceita = false;
  if (curta) {
    // 4.
    s_.id_lote_entrada = numero(v("id_lote_entrada"));
    s_.id_endereco_almoxarifado = numero(v("id_endereco_almoxarifado"));
    produtoNoEdit3(texto(v("codigo_produto")).trimmed(), texto(v("desc_produto")));
    // In "Leitor e Balança" mode the weight comes from the scale, so Edit2 is filled from the lot
    // only in the other modes.
    if (modo() != ModoEntrada::LeitorBalanca) {
      s_.c(QStringLiteral("Edit2")).valor = numero(v("peso"));
      s_.c(QStringLiteral("Edit2")).texto = sessao::fmt3(numero(v("peso")));
    }
    const double quantidade = numero(v("quantidade"));
    // A pallet weighing leaves the hook-rail inputs alone. Otherwise 3 pieces set SpinGancheira to
    // 3 and turn the hook-rail option on, while 1 piece only sets the spin.
    if (!semConfirmacao_) {
      s_.defineValor(QStringLiteral("SpinGancheira"), quantidade);
      if (quantidade > 1) s_.cbGancheiraClick(true);
    }
    aceita = true;
  } else {
    // 5.1.
    db::Params p;
    p.set(QStringLiteral("numero_caixa"), f.corte.numeroCaixa);
    p.set(QStringLiteral("id_lote_entrada"), static_cast<double>(f.lote->idLoteEntrada));
    const db::Result quarteio = db_.exec(sql::leitura::quarteioCaixa().join(u'\n'), p);
    // A box whose number and lot have no quartering row is refused as an unknown label, and the
    // refusal marks the hook rail.
    if (quarteio.rowCount() == 0) {
      Recusa r;
      r.texto = Tr::tr("A Etiqueta lida não foi localizada no sistema!");
      r.forma = FormaMensagem::Painel;
      r.fonte = 24;
      r.marcaGancheira = true;
      mostra(r);
      return;
    }
    // 5.2.
    s_.id_lote_entrada = numero(v("id_lote_entrada"));
    s_.id_endereco_almoxarifado = numero(v("id_endereco_almoxarifado"));
    s_.id_carcaca_pesagem = numero(campo(quarteio, "id_carcaca_pesagem"));
    s_.banda = texto(campo(quarteio, "banda")).trimmed();
    const int sobraProducao = static_cast<int>(numero(campo(quarteio, "sobra_producao")));
    produtoNoEdit3(texto(v("codigo_produto")).trimmed());
    s_.c(QStringLiteral("Label13")).texto = texto(v("desc_produto"));
    // 5.3.
    if (auto r = recusaPesoLote(numero(v("peso")))) {
      MostraMensagem(r->texto, r->fonte);
      s_.v_erro = true;
      return;
    }
    if (modo() != ModoEntrada::LeitorBalanca) {
      s_.c(QStringLiteral("Edit2")).valor = numero(v("peso"));
      s_.c(QStringLiteral("Edit2")).texto = sessao::fmt3(numero(v("peso")));
    }
    // 5.4.
    if (s_.versaoControleEstoque == 2) {
      FatosVersao2 f2;
      f2.produtoMateriaPrimaOPAtiva = ProdutoMateriaPrimaOPAtiva();
      // OPExigeSobra is asked only for a raw material of an active order; otherwise it stays
      // false.
      f2.opExigeSobra = f2.produtoMateriaPrimaOPAtiva && OPExigeSobra();
      f2.sobraProducao = sobraProducao;
      f2.entradaIdTabelaPcp = f.entradaIdTabelaPcp;
      f2.produto = s_.c(QStringLiteral("Edit3")).texto.trimmed();
      f2.descricao = s_.c(QStringLiteral("Label13")).texto;
      if (auto r = recusaVersao2(f2)) {
        mostra(*r);
        return;
      }
      // The order's entry form is set only once the version-2 checks pass.
      s_.definirFormaEntradaOP();
    }
    // 5.5.
    const double quantidade = numero(v("quantidade"));
    if (auto r = recusaPecasMaxima(quantidade, numero(parametroSessao("PECAS_MAXIMA_GANCHEIRA")))) {
      mostra(*r);
      return;
    }
    if (!semConfirmacao_) {
      s_.defineValor(QStringLiteral("SpinGancheira"), quantidade);
      if (quantidade > 1) s_.cbGancheiraClick(true);
    }
    // 5.6.
    if (auto r = recusaProdutoVazio(s_.c(QStringLiteral("Edit3")).texto)) {
      sessao::caixa(r->texto, MsgKind::Information);
      s_.focaSePuder(QStringLiteral("Edit3"));
      s_.v_erro = true;
      return;
    }
    // 5.7.
    {
      db::Params r;
      r.set(QStringLiteral("p_id_lote_entrada"), s_.id_lote_entrada);
      tipoRecepcao = texto(campo(db_.exec(sql::leitura::tipoRecepcao().join(u'\n'), r), "tipo_recepcao")).trimmed();
      // A reception of type R has no carcass weighing. The id is set to 1 only so that step 5.8
      // runs; the register is then looked up by lot, and the id goes back to 0 at the end of that
      // step.
      if (tipoRecepcao == QLatin1String("R")) s_.id_carcaca_pesagem = 1;
    }
    // 5.8.
    if (s_.id_carcaca_pesagem != 0) {
      TQuery& reg = s_.Q_RegistroAbate;
      reg.close();
      reg.SQL = sql::leitura::registroAbate();
      reg.setParam(QStringLiteral("id_carcaca_pesagem"), s_.id_carcaca_pesagem);
      reg.setParam(QStringLiteral("id_lote_entrada"),
                   tipoRecepcao == QLatin1String("R") ? QVariant(s_.id_lote_entrada) : QVariant());
      // An empty band is passed as null, not as an empty string.
      reg.setParam(QStringLiteral("banda"), s_.banda.isEmpty() ? QVariant() : QVariant(s_.banda));
      reg.open();
      // With no register row, the lookups and the date check are skipped and the box is still
      // accepted.
      if (!reg.eof()) {
        // Each combo gets the register's value and is disabled, so species, typing and quality
        // follow the register.
        auto lookup = [&](const char* nome, const char* coluna) {
          s_.escolheLookup(QString::fromLatin1(nome), reg.fieldValue(QString::fromLatin1(coluna)));
          s_.c(QString::fromLatin1(nome)).habilitado = false;
        };
        lookup("DBLookupComboBox1", "ID_ESPECIE");
        lookup("DBLookupComboBox2", "ID_TIPIFICACAO");
        lookup("DBLookupComboBox3", "ID_QUALIDADE");
        s_.id_registro_abate = numero(reg.fieldValue(QStringLiteral("ID_REGISTRO_ABATE")));
        s_.minimoMesesCronologia = numero(reg.fieldValue(QStringLiteral("IDADE_MINIMA")));
        s_.maximoMesesCronologia = numero(reg.fieldValue(QStringLiteral("IDADE_MAXIMA")));
        const std::optional<QDate> entrada = data(s_.entrada(QStringLiteral("DATA_ABATE")));
        const std::optional<QDate> registro = data(reg.fieldValue(QStringLiteral("DATA_ABATE")));
        // The check runs only when both dates are known and differ. For example, 10/03 against
        // 11/03 is then refused only if ExigeDataAbateDestino demands it.
        if (entrada && registro && *entrada != *registro)
          if (auto r = recusaDataAbate(entrada, registro, ExigeDataAbateDestino())) {
            mostra(*r);
            return;
          }
      }
      if (tipoRecepcao == QLatin1String("R")) s_.id_carcaca_pesagem = 0;
    }
    aceita = true;
  }
  if (!aceita) return;
  // The box is accepted: a pallet it belongs to is taken down before the box
  // is weighed (never for a box that was refused).
  if (palletADesmontar_ != 0) {
    DesmontaPallet(palletADesmontar_);
    // Reset so that the pallet is taken down once, by this box only.
    palletADesmontar_ = 0;
  }
  // 6. Finish (a pallet weighing records the box itself).
  if (semConfirmacao_) return;
  if (modo() == ModoEntrada::LeitorBalanca) {
    // Edit3Exit validates the product in Edit3; an error it raises keeps the weighing from
    // opening.
    s_.Edit3Exit();
    if (s_.v_erro) return;
    Controle& f1 = s_.c(QStringLiteral("SpeedButton10"));
    // the captions as the session and the return screen show them
    const QString esperado = curta ? PesagemDesossaDetalhe::captionAbrir()
                                   : QCoreApplication::translate("kavro::PesagemDesossaRetorno", "F1-&Abrir Pesagem");
    // The short path expects the detail screen's caption and the full path the return screen's,
    // but either one enables F1. The weighing is opened only if none is running.
    if (f1.texto == esperado || f1.texto == PesagemDesossaDetalhe::captionAbrir()) {
      f1.habilitado = true;
      if (!s_.Pesando()) s_.SpeedButton10Click();
    }
  }
  // In scale mode or while reading a pallet, the message panel is shown instead; otherwise the box
  // is confirmed as if by the confirm key.
  if (modo() == ModoEntrada::LeitorBalanca || s_.vLendoPallet) {
    s_.c(QStringLiteral("pnlMensagem")).visivel = true;
  } else {
    s_.c(QStringLiteral("B_Confirma")).habilitado = true;
    s_.B_ConfirmaClick(PesagemDesossaDetalhe::OrigemConfirmacao::Tecla);
  }
}

// Runs the box validation as a pallet weighing does: only the label's own checks, no hook-rail
// inputs and no confirmation. The Fim guard clears semConfirmacao_ however the call leaves, so a
// later reader entry validates fully.
void LeituraEtiquetaSessao::validarEtiqueta() {
  struct Fim {
    bool& b;
    ~Fim() { b = false; }
  } fim{semConfirmacao_};
  semConfirmacao_ = true;
  ValidaEtiquetaCaixa();
}

}  // namespace kavro
