/*
 * Drives pallet and grouped-label reads in the weighing session, using LeituraEtiquetaSessao's
 * private steps as its friend. leituraPallet first tries a hook-rail pallet: in mode 3
 * alimentarPalletTendal loads cdsPalletTendal and waits for the scale, and PesaPalletTendal then
 * shares the weight among the boxes. Otherwise caminhoSimples validates every box and records the
 * pallet through one server query, then dismantles it. A grouped label loads
 * cdsPalletAgrupadoPorLote, and each piece weighed goes through planejaGrupo in
 * PesaPalletAgrupadoPorLote. s_.v_erro carries each failure to the end steps. A transaction is
 * opened only when none is open, and only one opened here is committed or rolled back here.
 */
#include "desossa/leitura/PalletSessao.h"

#include <QCoreApplication>
#include <set>

#include "database/Errors.h"
#include "database/U_Datamodule_Library.h"
#include "desossa/PesagemDesossaDetalhe.h"
#include "desossa/PesagemDesossaLista.h"
#include "desossa/leitura/Campos.h"
#include "desossa/leitura/LeituraSessao.h"
#include "desossa/leitura/PalletRegras.h"
#include "desossa/leitura/PalletSql.h"
#include "desossa/sessao/Auxiliares.h"
#include "forms/Mensagens.h"

namespace kavro {

namespace {
// the context of these texts in the translation files
struct Tr {
  // Gives tr() the kavro::LeituraEtiqueta context.
  Q_DECLARE_TR_FUNCTIONS(kavro::LeituraEtiqueta)
};
}  // namespace

using namespace leitura;
using sessao::numero;
using sessao::texto;

namespace {

// An unknown column and an SQL null both give an invalid QVariant instead of failing.
QVariant coluna(const db::Result& r, int linha, const char* nome) {
  const int k = r.columnIndex(QLatin1String(nome));
  return k < 0 || r.isNull(linha, k) ? QVariant() : r.value(linha, k);
}

// The side passed to ValidaExigenciasDestino is the box number's character at index 14. "A" is
// sent as "1", "B" as "2", and any other character as it stands.
QString lado(const QString& caixa) {
  const QChar c = caixa.size() > 14 ? caixa.at(14) : QChar();
  return c == u'A' ? QStringLiteral("1") : c == u'B' ? QStringLiteral("2") : QString(c);
}

// The whole pallet or group is recorded or nothing of it: the operator is
// told which, after the refusal's own message.
QString nadaGravado() { return Tr::tr("Nenhuma pesagem foi gravada."); }

}  // namespace

PalletSessao::PalletSessao(TDatabase& db, PesagemDesossaDetalhe& sessao, PesagemDesossaLista& lista,
                           LeituraEtiquetaSessao& leitura)
    : db_(db), s_(sessao), lista_(lista), leitura_(leitura) {}

// The refusal's message and its Falha tail come from the reading's own mostra, so a pallet refusal
// ends the way a box refusal does.
void PalletSessao::recusa(const QString& t, int fonte) {
  Recusa r;
  r.texto = t;
  r.fonte = fonte;
  r.forma = FormaMensagem::MultiLinha;
  r.desfecho = Desfecho::Falha;
  leitura_.mostra(r);
}

// The window is redrawn at once through avisa.
void PalletSessao::progresso(int posicao, int maximo) {
  Controle& p = s_.c(QStringLiteral("pnlProgresso"));
  p.visivel = true;
  p.minimo = 1;
  p.maximo = maximo;
  p.valor = posicao;
  // the window renders the bar now; no events are pumped inside the read
  s_.avisa();
}

void PalletSessao::fimProgresso() {
  s_.c(QStringLiteral("pnlProgresso")).visivel = false;
  s_.avisa();
}

// Sets v_erro so that the caller's end steps take the failure path.
void PalletSessao::erroProcesso(const std::exception& x, const QString& titulo) {
  s_.TocarSom(1);
  MessageRequest m;
  m.caption = titulo;
  m.kind = MsgKind::Error;
  m.buttons = BtnOk;
  m.defaultButton = BtnOk;
  m.text = QString::fromUtf8(x.what()) + QStringLiteral("\n") + Tr::tr("Problemas ao confirmar processo. Processo cancelado!");
  dialogs().message(m);
  s_.v_erro = true;
}

// Loads row i as the current box in CodBarra, Edit6 and id_lote_entrada. Only box numbers
// beginning with "R" also load their lot into Q_LoteEntrada and pass both destination checks. It
// returns false when either check refuses.
bool PalletSessao::poeCaixaDoPallet(const db::Result& linhas, int i) {
  const QString caixa = texto(coluna(linhas, i, "numero_caixa")).trimmed();
  s_.CodBarra = caixa;
  s_.c(QStringLiteral("Edit6")).texto = caixa;
  s_.id_lote_entrada = numero(coluna(linhas, i, "id_lote_entrada"));
  if (!caixa.startsWith(u'R')) return true;
  leitura_.leLote(caixa);
  if (!s_.ValidaExigenciasDestino(lado(caixa))) return false;
  return s_.ValidaExigenciasDestinoGravacao(caixa, static_cast<qint64>(numero(coluna(linhas, i, "id_registro_abate"))),
                                            texto(coluna(linhas, i, "banda")),
                                            static_cast<qint64>(numero(coluna(linhas, i, "id_carcaca_pesagem"))));
}

// ---------------------------------------------------------------- "P"

// The end of a pallet's or a group's weighing: committed when no box
// failed, else rolled back whole, the screen cleared and, unless the failure
// was told already, the operator told that nothing was recorded.
void PalletSessao::encerraPesagem(db::Connection& con, bool propria, bool falhou, const QString& naoGravada) {
  // Only a transaction this weighing opened (propria) is committed, so an outer transaction stays
  // with whoever opened it.
  if (!s_.v_erro) {
    if (propria && con.inTransaction()) con.commit();
    s_.TocarSom(0);
    return;
  }
  try {
    // A failing rollback is swallowed so that the screen still clears below.
    if (propria && con.inTransaction()) con.rollback();
  } catch (const std::exception&) {
  }
  s_.ultimasGravadas.clear();
  s_.AtualizaGrids();
  s_.LimpaDados();
  // falhou means erroProcesso has already shown the failure, so no second message appears.
  if (!falhou) sessao::caixa(naoGravada + nadaGravado(), MsgKind::Error);
}

void PalletSessao::leituraPallet(const EtiquetaClassificada& e) {
  // Kept so that the family refusal can put the previously selected order back.
  const QVariant ordemAntes = s_.ordemSelecionada(QStringLiteral("ID_ORDEM_PRODUCAO"));
  // While this is true, alimentarPalletTendal does not select the first box's order.
  s_.ValidandoPallet = true;
  // True only for a "P" code in mode 3 whose boxes were all loaded. The read then ends and waits
  // for the scale.
  s_.vLendoPalletTendal = alimentarPalletTendal(e);
  if (s_.vLendoPalletTendal || s_.v_erro) {
    s_.ValidandoPallet = false;
    return;
  }
  s_.vLendoPallet = true;
  // Only mode 2, or a stock control version other than 1, reads the pallet here. Otherwise the
  // operator is asked for the reader entry form.
  if (s_.modo() == 2 || s_.versaoControleEstoque != 1) {
    caminhoSimples(e, ordemAntes);
  } else {
    Recusa r;
    r.texto = Tr::tr("É Necessário informar a Forma de Entrada Leitor para a leitura de Pallet! ");
    r.desfecho = Desfecho::ReinicioLeitor;
    s_.TocarSom(1);
    leitura_.mostra(r);
  }
  s_.ValidandoPallet = false;
}

void PalletSessao::caminhoSimples(const EtiquetaClassificada& e, const QVariant& ordemAntes) {
  // 1.
  db::Params pc;
  pc.set(QStringLiteral("ID_PALLET"), e.idPallet);
  pc.set(QStringLiteral("ID_FAMILIA"), numero(s_.entrada(QStringLiteral("ID_FAMILIA"))));
  // The pallet's rows with their product, box, lot and family columns.
  const db::Result linhas = db_.exec(sql::pallet::conteudoPallet().join(u'\n'), pc);
  // 2.
  if (linhas.rowCount() == 0) {
    s_.TocarSom(1);
    MostraMensagem(Tr::tr("Não foi encontrado o Pallet %1, verifique se o mesmo foi desmontado!").arg(e.idPallet),
                   16);
    leitura_.reinicioEtiqueta();
    s_.v_erro = true;
    return;
  }
  const int n = linhas.rowCount();
  const double idPallet = numero(coluna(linhas, 0, "id_pallet"));
  // 3. and 4.
  progresso(1, n);
  QString produtoAnterior;
  QStringList foraDaFamilia;
  // First pass, which records nothing. Edit3 gets the product and Edit3Exit runs only when the
  // product changes from the row before. Stray products are collected once each, and every box's
  // destination is checked. The loop stops at the first v_erro.
  for (int i = 0; i < n && !s_.v_erro; ++i) {
    const QString produto = texto(coluna(linhas, i, "codigo_produto")).trimmed();
    if (produto != produtoAnterior) {
      produtoAnterior = produto;
      s_.c(QStringLiteral("Edit3")).texto = produto;
      s_.Edit3Exit();
      if (s_.v_erro) break;
    }
    // Reached only with mode 2 or version other than 1, so this refuses when the mode is not 2 and
    // the version is 2. It runs after the first product's Edit3Exit.
    if (s_.modo() != 2 && s_.versaoControleEstoque == 2) {
      recusa(Tr::tr("É Necessário Informar Ignorar Pesagem na Matéria-Prima da O.P, para a leitura de Pallet! "), 20);
      break;
    }
    if (numero(coluna(linhas, i, "existe_produto_rendimento")) != 1 && !foraDaFamilia.contains(produto))
      foraDaFamilia << produto;
    if (!poeCaixaDoPallet(linhas, i)) {
      s_.v_erro = true;
      break;
    }
    progresso(i + 1, n);
  }
  // 5.
  if (!foraDaFamilia.isEmpty() && !s_.v_erro) {
    s_.TocarSom(1);
    MostraMensagem(Tr::tr("O(s) Produto(s) %1 não pertence à Família %2")
                       .arg(foraDaFamilia.join(QStringLiteral(", ")), texto(s_.entrada(QStringLiteral("DESC_FAMILIA")))),
                   27);
    leitura_.reinicioEtiqueta();
    if (!ordemAntes.isNull() && ordemAntes != s_.ordemSelecionada(QStringLiteral("ID_ORDEM_PRODUCAO")))
      s_.escolheOrdem(ordemAntes);
    s_.ValidandoPallet = false;
    s_.v_erro = true;
    fimProgresso();
    return;
  }
  // 6.
  s_.ValidandoPallet = false;
  progresso(1, n);
  db::Connection& con = db_.connection();
  // propria is true only when this read opened the transaction. A pallet read inside an outer
  // transaction leaves commit and rollback to that owner.
  const bool propria = !con.inTransaction();
  if (propria) con.startTransaction();
  s_.lendo_pallet = true;
  // The guard resets lendo_pallet on every exit, exceptions included.
  struct Fim {
    PesagemDesossaDetalhe& s;
    ~Fim() { s.lendo_pallet = false; }
  } fim{s_};
  // Undoes only what this read opened, then refreshes the grids and clears the inputs.
  auto desfaz = [&] {
    try {
      if (propria && con.inTransaction()) con.rollback();
    } catch (const std::exception&) {
    }
    s_.AtualizaGrids();
    s_.LimpaDados();
  };
  // v_erro may still be set from the first pass, for example by Edit3Exit.
  if (s_.v_erro) {
    desfaz();
    fimProgresso();
    return;
  }
  try {
    // 7. a box validated while a pallet is read is not confirmed: the
    // server records every box at 8.
    for (int i = 0; i < n; ++i) {
      if (!poeCaixaDoPallet(linhas, i)) {
        s_.v_erro = true;
        break;
      }
      leitura_.ValidaEtiquetaCaixa();
      if (s_.v_erro) break;
      s_.CodBarra.clear();
      s_.c(QStringLiteral("Edit6")).texto.clear();
      progresso(i + 1, n);
    }
    // 8.
    int gravadas = 0;
    if (!s_.v_erro) {
      db::Params p;
      p.set(QStringLiteral("p_id_pallet"), idPallet);
      p.set(QStringLiteral("p_id_tabela_pcp"), numero(s_.ordemSelecionada(QStringLiteral("ID_TABELA_PCP"))));
      p.set(QStringLiteral("p_id_tipificacao_gado"), s_.c(QStringLiteral("DBLookupComboBox2")).chave);
      p.set(QStringLiteral("p_id_especie_gado"), s_.c(QStringLiteral("DBLookupComboBox1")).chave);
      p.set(QStringLiteral("p_id_qualidade_carcaca"), s_.c(QStringLiteral("DBLookupComboBox3")).chave);
      p.set(QStringLiteral("p_id_endereco"), s_.c(QStringLiteral("DBLookupComboBox4")).chave);
      p.set(QStringLiteral("p_nome_terminal"), NomeEstacao());
      p.set(QStringLiteral("p_tara"), s_.taraCarretilha());
      // The server query records the whole pallet and returns the count of boxes recorded in the
      // first row's "gravadas".
      gravadas = static_cast<int>(numero(coluna(db_.exec(sql::pallet::incluirRegistrosPallet().join(u'\n'), p), 0, "gravadas")));
    }
    // 9.
    fimProgresso();
    // Dismantling runs only on success and inside the same transaction, so a later rollback undoes
    // it as well.
    if (!s_.v_erro) leitura_.DesmontaPallet(idPallet);
    // Edit6 stays disabled only with a reader of type "S" while Edit6 holds the focus.
    s_.c(QStringLiteral("Edit6")).habilitado =
        !(s_.parametroPeriferico.TipoLeitor.trimmed().toUpper() == QLatin1String("S") && s_.foco == QLatin1String("Edit6"));
    // 10.
    if (!s_.v_erro) {
      if (propria && con.inTransaction()) con.commit();
      s_.AtualizaGrids();
      s_.AtualizaNumeroCarcaca();
      s_.TocarSom(0);
      s_.mostraMensagemBarra(Tr::tr("Pallet %1: %2 caixa(s) gravada(s).").arg(e.idPallet, QString::number(gravadas)));
    } else {
      desfaz();
      sessao::caixa(Tr::tr("Pallet %1 não foi gravado. ").arg(e.idPallet) + nadaGravado(),
                    MsgKind::Error);
    }
  } catch (const Abort&) {
    desfaz();
    s_.v_erro = true;
  } catch (const std::exception& x) {
    desfaz();
    erroProcesso(x, Tr::tr("Erro"));
  }
  fimProgresso();
}

// ---------------------------------------------------------------- hook-rail pallet

bool PalletSessao::alimentarPalletTendal(const EtiquetaClassificada& e) {
  // On every return, pnlMensagem shows only in mode 3 without an error.
  struct Fim {
    PesagemDesossaDetalhe& s;
    ~Fim() { s.c(QStringLiteral("pnlMensagem")).visivel = s.modo() == 3 && !s.v_erro; }
  } fim{s_};
  // 1.
  const QString idPallet = e.codigo.trimmed().mid(1);
  db::Params pc;
  pc.set(QStringLiteral("ID_PALLET"), idPallet);
  pc.set(QStringLiteral("ID_FAMILIA"), numero(s_.entrada(QStringLiteral("ID_FAMILIA"))));
  const db::Result linhas = db_.exec(sql::pallet::conteudoPallet().join(u'\n'), pc);
  // This runs in any mode. The first row's product goes into Edit3, and when its lot is found, the
  // order of its slaughter register is selected before Edit3Exit. Edit3Exit runs only when the lot
  // is found.
  if (linhas.rowCount() > 0) {
    leitura_.produtoNoEdit3(texto(coluna(linhas, 0, "codigo_produto")).trimmed());
    const QString primeira = texto(coluna(linhas, 0, "numero_caixa")).trimmed();
    // 2.
    if (leitura_.leLote(primeira)) {
      db::Params p;
      // The slaughter register id is the 13 characters after the box number's first character.
      p.set(QStringLiteral("id_registro_abate"), primeira.mid(1, 13));
      p.set(QStringLiteral("sequencial_produto"), s_.Q_LoteEntrada.fieldValue(QStringLiteral("sequencial_produto")));
      p.set(QStringLiteral("data_desossa"), QDateTime(lista_.data, QTime(0, 0)));
      p.set(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL"), numero(leitura_.parametroLista("CONTROLA_PRODUCAO_TERMINAL")));
      p.set(QStringLiteral("TERMINAL"), NomeEstacao());
      const db::Result o = db_.exec(sql::pallet::ordemRegistroProduto().join(u'\n'), p);
      if (o.rowCount() > 0 && !s_.ValidandoPallet) leitura_.selecionaOrdem(coluna(o, 0, "id_ordem_producao"));
      s_.Edit3Exit();
    }
  }
  // 3.
  if (!e.codigo.startsWith(u'P') || s_.modo() != 3) return false;
  // Cleared before the checks, so a refused pallet leaves no rows for PesaPalletTendal.
  cdsPalletTendal.clear();
  if (linhas.rowCount() == 0) {
    recusa(Tr::tr("Pallet não Encontrado!"), 20);
    return false;
  }
  // 4.
  {
    db::Params p;
    p.set(QStringLiteral("id_pallet"), idPallet);
    // When the caixasTendal count differs from the pallet's rows, the pallet is not fed here. The
    // call returns false without a message.
    if (numero(coluna(db_.exec(sql::pallet::caixasTendal().join(u'\n'), p), 0, "qtde")) != linhas.rowCount())
      return false;
  }
  // 5.
  for (int i = 0; i < linhas.rowCount(); ++i) {
    const QString caixa = texto(coluna(linhas, i, "numero_caixa")).trimmed();
    s_.CodBarra = caixa;
    // For "R" boxes the lot is loaded and the register and carcass ids are zeroed before the
    // destination check. A refusal stops the feeding, disables confirmation and stops the
    // weighing.
    if (caixa.startsWith(u'R')) {
      leitura_.leLote(caixa);
      s_.id_registro_abate = 0;
      s_.id_carcaca_pesagem = 0;
      if (!s_.ValidaExigenciasDestino(lado(caixa))) {
        s_.erroUSB = true;
        s_.v_erro = true;
        s_.estado().Pesando = false;
        s_.c(QStringLiteral("B_Confirma")).habilitado = false;
        break;
      }
    }
    // Rows keep the pallet's order, which rateiaPallet follows: the last row takes the rounding
    // difference.
    LinhaPallet l;
    l.CODIGO_PRODUTO = texto(coluna(linhas, i, "codigo_produto")).trimmed();
    l.CODBAR_ETIQUETA = caixa;
    l.PESO_LOTE_ENTRADA = numero(coluna(linhas, i, "peso"));
    l.PESO_TOTAL = numero(coluna(linhas, i, "peso_total"));
    l.ID_ETIQUETA = numero(coluna(linhas, i, "id_lote_entrada"));
    l.ID_PALLET = numero(coluna(linhas, i, "id_pallet"));
    cdsPalletTendal.push_back(l);
    LiberaMemoria();
  }
  // 6.
  if (s_.v_erro) {
    cdsPalletTendal.clear();
    return false;
  }
  // The pallet now waits for the scale, and PesaPalletTendal records it.
  s_.estado().Pesando = true;
  return true;
}

void PalletSessao::PesaPalletTendal(const QString&, double peso) {
  // 1.
  s_.ultimasGravadas.clear();
  // Reset so that an earlier failure does not stop this weighing.
  s_.v_erro = false;
  db::Connection& con = db_.connection();
  const bool propria = !con.inTransaction();
  if (propria) con.startTransaction();
  s_.estado().Pesando = false;
  bool falhou = false;
  try {
    // 2. the shares add up exactly to the weight
    std::vector<qint64> etiquetas;
    // Example: 9.001 kg over labels of 3, 3 and 4 kg gives 9001 g over 3000, 3000 and 4000. The
    // shares are 2700 and 2700, and the last box gets 3601.
    for (const LinhaPallet& l : cdsPalletTendal) etiquetas.push_back(paraGramas(l.PESO_LOTE_ENTRADA));
    const std::vector<qint64> partes = rateiaPallet(paraGramas(peso), etiquetas);
    // Each box is validated by its own checks, then recorded with its share. The loop stops at the
    // first v_erro, and encerraPesagem then rolls back the boxes already recorded.
    for (size_t i = 0; i < cdsPalletTendal.size() && !s_.v_erro; ++i) {
      const LinhaPallet& l = cdsPalletTendal[i];
      s_.CodBarra = l.CODBAR_ETIQUETA;
      s_.c(QStringLiteral("Edit6")).texto = l.CODBAR_ETIQUETA;
      s_.id_lote_entrada = l.ID_ETIQUETA;
      leitura_.validarEtiqueta();
      if (s_.v_erro) break;
      if (!s_.gravaPesagemCaixa(s_.c(QStringLiteral("Edit3")).texto.trimmed(), partes[i])) s_.v_erro = true;
      s_.AtualizaNumeroCarcaca();
      LiberaMemoria();
    }
  } catch (const Abort&) {
    s_.v_erro = true;
  } catch (const std::exception& x) {
    // 3.
    try {
      // On any other exception the rollback happens here, and falhou keeps encerraPesagem from
      // showing a second message.
      if (propria && con.inTransaction()) con.rollback();
    } catch (const std::exception&) {
    }
    s_.vLendoPalletTendal = false;
    erroProcesso(x, Tr::tr(".:: Erro ::."));
    falhou = true;
  }
  // 4.
  s_.estado().Nova_Pesagem = false;
  encerraPesagem(con, propria, falhou, Tr::tr("A pesagem do Pallet não foi gravada. "));
  // Runs after success and failure alike, so the list is emptied and the session waits for the
  // next read.
  fimPesagemTendal();
}

void PalletSessao::fimPesagemTendal() {
  s_.vLendoPalletTendal = false;
  cdsPalletTendal.clear();
  // With manual weighing and a USB reader, Edit6 is enabled again and takes the focus.
  if (s_.c(QStringLiteral("ChkPesagemManual")).marcado && s_.leitor_usb()) {
    s_.c(QStringLiteral("Edit6")).habilitado = true;
    s_.focaSePuder(QStringLiteral("Edit6"));
  }
  s_.liberaResumoLeitura();
  s_.c(QStringLiteral("Edit6")).texto.clear();
  s_.CodBarra.clear();
  s_.LimpaDados();
  s_.TestaNumeracaoPecas();
  s_.estado().Pesando = true;
}

// ---------------------------------------------------------------- groups

bool PalletSessao::alimentarPalletAgrupadoPorLote(const EtiquetaClassificada& e) {
  // Only codes classified as grouped are fed here.
  if (!e.agrupado) return false;
  const CodigoAgrupado& g = *e.agrupado;
  // 1.
  db::Result linhas;
  // carregaGrupo fills cdsPalletAgrupadoPorLote even outside mode 3. The list is emptied below in
  // that case.
  carregaGrupo(g.tipo, static_cast<double>(g.idChave), g.codigoProduto, linhas);
  if (linhas.rowCount() > 0) {
    leitura_.produtoNoEdit3(texto(coluna(linhas, 0, "codigo_produto")).trimmed());
    // The group's key is used as the table id when the first box's order is looked up.
    if (leitura_.leLote(texto(coluna(linhas, 0, "numero_caixa")).trimmed())) {
      db::Params o;
      o.set(QStringLiteral("id_tabela_pcp"), static_cast<double>(g.idChave));
      o.set(QStringLiteral("sequencial_produto"), s_.Q_LoteEntrada.fieldValue(QStringLiteral("sequencial_produto")));
      o.set(QStringLiteral("data_desossa"), QDateTime(lista_.data, QTime(0, 0)));
      o.set(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL"), numero(leitura_.parametroLista("CONTROLA_PRODUCAO_TERMINAL")));
      o.set(QStringLiteral("TERMINAL"), NomeEstacao());
      const db::Result r = db_.exec(sql::pallet::ordemTabelaProduto().join(u'\n'), o);
      if (r.rowCount() > 0 && !s_.ValidandoPallet) leitura_.selecionaOrdem(coluna(r, 0, "id_ordem_producao"));
    }
    s_.Edit3Exit();
  }
  // 2.
  s_.defineTaraCarretilha(0);
  s_.defineTaraGancheira(0);
  if (s_.c(QStringLiteral("NumEdit1")).visivel || s_.c(QStringLiteral("edtTaraGancheira")).visivel) {
    const double tara = s_.taraTotal();
    s_.c(QStringLiteral("Label19")).texto = QStringLiteral("-") + sessao::fmt3(tara);
    s_.c(QStringLiteral("Label22")).texto = sessao::fmt3(s_.numeroDoDisplay(QStringLiteral("Label8")) - tara);
  }
  // 3.
  if (s_.modo() != 3) {
    cdsPalletAgrupadoPorLote.clear();
    return false;
  }
  // The type, key and product are kept so that a later piece of the same hook can reload the group
  // after fimPesagemAgrupado empties the list.
  vTipoEtqAgrupadaPorLote = g.tipo;
  chaveGrupo_ = static_cast<double>(g.idChave);
  produtoGrupo_ = g.codigoProduto;
  // A new group clears any failure of the previous group's pieces.
  pecaFalhou_ = false;
  if (linhas.rowCount() == 0) {
    recusa(Tr::tr("Pallet não Encontrado!"), 20);
    return false;
  }
  // The first row's peso_total at zero or less means nothing is left to weigh.
  if (numero(coluna(linhas, 0, "peso_total")) <= 0) {
    cdsPalletAgrupadoPorLote.clear();
    recusa(Tr::tr("Não Existe(m) mais Etiqueta(s) para ser(em) lida(s) nesta O.P. Por favor verifique!"), 20);
    return false;
  }
  // 4. (the rows were put in the list as they were read)
  s_.estado().Pesando = true;
  // the group waits for the scale: the confirmation may run
  s_.c(QStringLiteral("B_Confirma")).habilitado = true;
  return true;
}

// The group's query is filtered by type, key, product and the selected order's traced reception
// item. The list is rebuilt from its rows, and the call returns whether any row came back.
bool PalletSessao::carregaGrupo(const QString& tipo, double chave, const QString& produto, db::Result& linhas) {
  db::Params p;
  p.set(QStringLiteral("TIPO"), tipo);
  p.set(QStringLiteral("ID_CHAVE"), chave);
  p.set(QStringLiteral("CODIGO_PRODUTO"), produto);
  p.set(QStringLiteral("ID_RASTREIO_ORIGEM"), numero(s_.ordemSelecionada(QStringLiteral("ID_RECEPCAO_ITEM_RASTREADO"))));
  linhas = db_.exec(sql::pallet::grupo().join(u'\n'), p);
  cdsPalletAgrupadoPorLote.clear();
  for (int i = 0; i < linhas.rowCount(); ++i) {
    LinhaPallet l;
    l.CODIGO_PRODUTO = texto(coluna(linhas, i, "codigo_produto")).trimmed();
    l.CODBAR_ETIQUETA = texto(coluna(linhas, i, "numero_caixa")).trimmed();
    l.PESO_LOTE_ENTRADA = numero(coluna(linhas, i, "peso"));
    l.PESO_TOTAL = numero(coluna(linhas, i, "peso_total"));
    l.PESO_TOTAL_PALLET = numero(coluna(linhas, i, "peso_total_pallet"));
    l.ID_ETIQUETA = numero(coluna(linhas, i, "id_lote_entrada"));
    l.ID_PALLET = numero(coluna(linhas, i, "id_pallet"));
    cdsPalletAgrupadoPorLote.push_back(l);
  }
  return !cdsPalletAgrupadoPorLote.empty();
}

void PalletSessao::PesaPalletAgrupadoPorLote(const QString&, double peso) {
  // An empty list is reloaded from the kept key. No reload happens when no group was read (key 0)
  // or when an earlier piece failed.
  if (cdsPalletAgrupadoPorLote.empty()) {
    // another piece of the same hook: the group as the first piece left it
    if (chaveGrupo_ == 0 || pecaFalhou_) return;
    db::Result linhas;
    carregaGrupo(vTipoEtqAgrupadaPorLote, chaveGrupo_, produtoGrupo_, linhas);
  }
  s_.ultimasGravadas.clear();
  s_.v_erro = false;
  // The guard runs on every exit with v_erro set and marks the piece failed, which blocks further
  // pieces of this group.
  struct Falha {
    PalletSessao& p;
    ~Falha() {
      if (p.s_.v_erro) p.pecaFalhou_ = true;
    }
  } falha{*this};
  const qint64 gramas = paraGramas(peso);
  const bool cco = s_.vTipoClassificacao.trimmed() == QLatin1String("CCO");
  std::vector<CaixaGrupo> grupo;
  for (const LinhaPallet& l : cdsPalletAgrupadoPorLote)
    grupo.push_back({static_cast<qint64>(l.ID_ETIQUETA), l.CODBAR_ETIQUETA, paraGramas(l.PESO_LOTE_ENTRADA),
                     static_cast<qint64>(l.ID_PALLET), paraGramas(l.PESO_TOTAL_PALLET)});
  // Weights are compared in grams, so label and scale weights match to the thousandth.
  const PlanoGrupo plano = planejaGrupo(gramas, grupo, cco);
  // 1.
  if (plano.tipo == PlanoGrupo::Tipo::PesoInvalido) {
    MostraMensagemPadrao(Tr::tr("O Peso deve ser maior que zero!"), 20, true);
    s_.TocarSom(1);
    s_.v_erro = true;
    s_.estado().Pesando = false;
    s_.c(QStringLiteral("B_Confirma")).habilitado = false;
    s_.focaSePuder(QStringLiteral("Edit3"));
    fimPesagemAgrupado();
    return;
  }
  // 2.
  if (plano.tipo == PlanoGrupo::Tipo::AcimaDoGrupo) {
    s_.TocarSom(1);
    MostraMensagem(Tr::tr("O Peso da Etiqueta informada é menor do que o peso informadado na pesagem!"), 20);
    s_.v_erro = true;
    fimPesagemAgrupado();
    return;
  }
  // 3.
  db::Connection& con = db_.connection();
  const bool propria = !con.inTransaction();
  if (propria) con.startTransaction();
  // "RP" stays "RP", and any other group type is treated as "OP". The choice picks the sequence
  // and the SQL below.
  const QString tipo = vTipoEtqAgrupadaPorLote == QLatin1String("RP") ? QStringLiteral("RP") : QStringLiteral("OP");
  bool falhou = false;
  try {
    // Zeroed so that the check at step 6 skips validation when no box was chosen.
    s_.id_lote_entrada = 0;
    if (plano.tipo == PlanoGrupo::Tipo::CaixaInteira) {
      // 4. a box of exactly the weight goes unchanged
      const CaixaGrupo& c = grupo[plano.caixa];
      s_.CodBarra = c.numeroCaixa;
      s_.c(QStringLiteral("Edit6")).texto = c.numeroCaixa;
      s_.id_lote_entrada = static_cast<double>(c.idLoteEntrada);
    } else if (plano.tipo == PlanoGrupo::Tipo::Reagrupa) {
      QStringList ids;
      // The merged boxes' ids are passed as an array literal, for example "{12,15}".
      for (int k : plano.caixas) ids << QString::number(grupo[k].idLoteEntrada);
      const qint64 novo = ProximoSequencial(tipo == QLatin1String("RP") ? QStringLiteral("kavro_ven.sq_item_recepcao_produto")
                                                                        : QStringLiteral("kavro_pcp.sq_lote_entrada"),
                                            db_);
      db::Params p;
      p.set(QStringLiteral("ID_ORDEM_PRODUCAO"), numero(s_.entrada(QStringLiteral("ID_ORDEM_PRODUCAO"))));
      p.set(QStringLiteral("IDS"), QStringLiteral("{") + ids.join(u',') + QStringLiteral("}"));
      p.set(QStringLiteral("ID_NOVO"), static_cast<double>(novo));
      // reagrupa receives the order, the merged ids, the new id and the weighed kilograms.
      p.set(QStringLiteral("NOVO_PESO"), paraKg(gramas));
      db_.exec(sql::pallet::reagrupa(tipo).join(u'\n'), p);
      // the used-up pallets go after the rebuild, which takes the order row
      // before any box (dismantling takes the pallet's boxes)
      if (tipo == QLatin1String("OP"))
        for (qint64 idPallet : plano.palletsUsados) leitura_.DesmontaPallet(static_cast<double>(idPallet));
      db::Params q;
      q.set(QStringLiteral("id_novo"), static_cast<double>(novo));
      q.set(QStringLiteral("tipo"), tipo);
      const db::Result r = db_.exec(sql::pallet::novaCaixa().join(u'\n'), q);
      // No row for the new id fails the piece.
      if (r.rowCount() == 0) {
        MostraMensagemPadrao(Tr::tr("Falha na geração da nova pesagem!"), 20, true);
        s_.TocarSom(1);
        s_.estado().Pesando = false;
        s_.c(QStringLiteral("B_Confirma")).habilitado = false;
        s_.v_erro = true;
      } else {
        const QString caixa = texto(coluna(r, 0, "numero_caixa")).trimmed();
        s_.CodBarra = caixa;
        s_.c(QStringLiteral("Edit6")).texto = caixa;
        s_.id_lote_entrada = numero(coluna(r, 0, "id_lote_entrada"));
      }
    } else {
      // 5. "CCO": the box nearest to the weight, as the group is now
      db::Params p;
      p.set(QStringLiteral("TIPO"), tipo);
      p.set(QStringLiteral("ID_CHAVE"), chaveGrupo_);
      // The list is not empty here, because an empty group plans AcimaDoGrupo and returned at step
      // 2. plano.caixa is not used: the query picks the box for the weight.
      p.set(QStringLiteral("CODIGO_PRODUTO"),
            cdsPalletAgrupadoPorLote.empty() ? QString() : cdsPalletAgrupadoPorLote.front().CODIGO_PRODUTO);
      p.set(QStringLiteral("ID_RASTREIO_ORIGEM"), numero(s_.ordemSelecionada(QStringLiteral("ID_RECEPCAO_ITEM_RASTREADO"))));
      p.set(QStringLiteral("pesagem"), paraKg(gramas));
      const db::Result r = db_.exec(sql::pallet::grupo(true).join(u'\n'), p);
      if (r.rowCount() > 0) {
        s_.id_lote_entrada = numero(coluna(r, 0, "id_lote_entrada"));
        s_.CodBarra = texto(coluna(r, 0, "numero_caixa")).trimmed();
        s_.c(QStringLiteral("Edit6")).texto = s_.CodBarra;
      } else {
        recusa(Tr::tr("Pallet não Encontrado!"), 20);
      }
    }
    // 6.
    if (s_.id_lote_entrada > 0 && !s_.v_erro) {
      leitura_.validarEtiqueta();
      if (!s_.v_erro) {
        if (!s_.gravaPesagemCaixa(s_.c(QStringLiteral("Edit3")).texto.trimmed(), gramas)) s_.v_erro = true;
        s_.AtualizaNumeroCarcaca();
      }
    }
  } catch (const Abort&) {
    s_.v_erro = true;
  } catch (const std::exception& x) {
    try {
      if (propria && con.inTransaction()) con.rollback();
    } catch (const std::exception&) {
    }
    erroProcesso(x, Tr::tr(".:: Erro ::."));
    falhou = true;
  }
  // 7.
  s_.estado().Nova_Pesagem = false;
  // Confirmation is disabled after each piece until the next group is fed.
  s_.c(QStringLiteral("B_Confirma")).habilitado = false;
  encerraPesagem(con, propria, falhou, Tr::tr("A pesagem do agrupamento não foi gravada. "));
  fimPesagemAgrupado();
}

void PalletSessao::fimPesagemAgrupado() {
  s_.estado().Nova_Pesagem = false;
  s_.vLendoPalletAgrupadoPorLote = false;
  // The list is emptied, so the next piece reloads the group from the kept key.
  cdsPalletAgrupadoPorLote.clear();
  if (s_.c(QStringLiteral("ChkPesagemManual")).marcado && s_.leitor_usb()) {
    s_.c(QStringLiteral("Edit6")).habilitado = true;
    s_.focaSePuder(QStringLiteral("Edit6"));
  }
  s_.c(QStringLiteral("Edit6")).texto.clear();
  s_.CodBarra.clear();
  s_.vEtiquetaLoteInformada.clear();
  s_.AtualizaGrids();
  s_.LimpaDados();
}

// ---------------------------------------------------------------- search

void PalletSessao::btnOpClick() {
  // A product is required, because the search is filtered by it.
  const QString produto = s_.c(QStringLiteral("Edit3")).texto.trimmed();
  if (produto.isEmpty()) {
    sessao::caixa(Tr::tr("Atenção! É necessário informar o produto. "), MsgKind::Warning);
    return;
  }
  s_.focaSePuder(QStringLiteral("Edit6"));
  // Without a search callback, only the focus moves.
  if (!s_.pesquisa) return;
  PedidoPesquisa p;
  p.titulo = Tr::tr("Pesquisa de Etiquetas Agrupadas por Lote");
  p.sql = sql::pallet::pesquisaGrupos();
  p.params.set(QStringLiteral("CODIGO_PRODUTO"), produto);
  p.campoRetorno = 4;
  p.campoOrdem = QStringLiteral("OP/RP");
  const std::optional<QVariant> escolhida = s_.pesquisa(p);
  if (!escolhida || escolhida->toString().trimmed().isEmpty()) return;
  // The value chosen, return field 4, is read as if it had been typed into Edit6.
  s_.c(QStringLiteral("Edit6")).texto = escolhida->toString().trimmed();
  leitura_.Edit6Exit();
}

}  // namespace kavro
