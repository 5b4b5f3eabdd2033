// Label reversal at the weighing screen: F10 takes back the order's last
// weighing (every box of its hook rail when it hung on one), Alt+F10 opens
// the reversal dialog for a label read or typed. Both fill the reversal
// record from what the label was weighed as and hand it to
// estornarEtiquetas; a hook rail is reversed whole in one transaction.

#include <QCoreApplication>

#include "database/Errors.h"
#include "desossa/PesagemDesossaDetalhe.h"
#include "desossa/PesagemDesossaDetalheEstorno.h"
#include "desossa/PesagemDesossaDetalheSql.h"
#include "desossa/leitura/LeituraEtiquetaSql.h"
#include "desossa/sessao/Auxiliares.h"
#include "forms/Mensagens.h"

namespace kavro {

namespace {
// the context of these texts in the translation files
struct Tr {
  Q_DECLARE_TR_FUNCTIONS(kavro::PesagemDesossaDetalhe)
};
}  // namespace

using namespace sessao;

namespace {
QVariant campo(const db::Result& r, const char* coluna, int i = 0) {
  const int k = r.columnIndex(QLatin1String(coluna));
  return r.rowCount() <= i || k < 0 || r.isNull(i, k) ? QVariant() : r.value(i, k);
}
// The answer to the reversal's COMMIT was lost: once connected again the
// server tells whether it went through. True when it did.
bool estornadoAposQueda(TDatabase& db, qint64 idTransacao) {
  const bool reconectou = db.reconecta();
  const TDatabase::Desfecho d = reconectou ? db.desfechoTransacao(idTransacao) : TDatabase::Desfecho::Desconhecido;
  MessageRequest r;
  r.caption = d == TDatabase::Desfecho::Gravada ? Tr::tr("Informação") : Tr::tr(".:: Erro ::.");
  r.kind = d == TDatabase::Desfecho::Gravada ? MsgKind::Information : MsgKind::Error;
  r.text = d == TDatabase::Desfecho::Gravada
               ? Tr::tr("Conexão com o banco de dados perdida ao estornar.\nConexão restabelecida: o estorno FOI "
                                "realizado.")
           : d == TDatabase::Desfecho::NaoGravada
               ? Tr::tr("Conexão com o banco de dados perdida ao estornar.\nConexão restabelecida: o estorno NÃO "
                                "foi realizado. Estorne novamente.")
               : Tr::tr("Conexão com o banco de dados perdida ao estornar: não foi possível saber se o estorno "
                                "foi realizado. Confira a grade antes de estornar novamente.") + QStringLiteral("\n") +
                     db.erroReconexao();
  dialogs().message(r);
  return d == TDatabase::Desfecho::Gravada;
}
void desfaz(db::Connection& con) {
  try {
    if (con.inTransaction()) con.rollback();
  } catch (const std::exception&) {
  }
}
}  // namespace

void PesagemDesossaDetalhe::SpeedButton11Click() {
  c(QStringLiteral("SpeedButton10")).texto = captionEncerrar();
  SpeedButton10Click();
  if (!pergunta(Tr::tr("Deseja estornar a ultima pesagem?"))) return;
  db::Params p;
  p.set(QStringLiteral("ID_ORDEM_PRODUCAO"), numero(entrada(QStringLiteral("ID_ORDEM_PRODUCAO"))));
  p.set(QStringLiteral("ID_LOCAL_PRODUCAO"), lista_.LocalProducao);
  const db::Result ultimo = db_.exec(sql::detalhe::ultimoPeso().join(u'\n'), p);
  if (ultimo.rowCount() == 0) return;
  QVariant gancheira;
  {
    db::Params g;
    g.set(QStringLiteral("NUMERO_CAIXA"), campo(ultimo, "numero_caixa"));
    const db::Result r = db_.exec(sql::detalhe::verificaEtqGancheira().join(u'\n'), g);
    if (r.rowCount() > 0) gancheira = campo(r, "id_gancheira");
  }
  if (!gancheira.isNull() && numero(gancheira) != 0) {
    if (pergunta(Tr::tr("Esta etiqueta está na gancheira %1. Serão estornadas todas as etiquetas desta gancheira.")
                     .arg(texto(gancheira)) +
                 QStringLiteral("\n") + Tr::tr("Deseja continuar?"))) {
      LimparEtiqueta(Etiqueta);
      Etiqueta.tipoEstorno.Estono = EstornoTipo::ULTIMA_PESAGEM;
      estornaGancheira(numero(gancheira));
      LimparEtiqueta(Etiqueta);
    }
  } else {
    // the weighing itself, with its box when it read or made one
    const double idPesagem = numero(campo(ultimo, "id_pesagem_desossa"));
    std::optional<TEtiqueta> e = estorno::consultaEtiqueta(db_, QStringLiteral("P"), QString::number(idPesagem, 'f', 0),
                                                           numero(entrada(QStringLiteral("ID_ORDEM_PRODUCAO"))));
    LimparEtiqueta(Etiqueta);
    if (e) Etiqueta = *e;
    Etiqueta.idPesagemDesossa = idPesagem;
    Etiqueta.CodigoBarras = texto(campo(ultimo, "etiqueta_rastreabilidade"));
    Etiqueta.idQuarteio = numero(campo(ultimo, "id_quarteio"));
    Etiqueta.tipoEstorno.Estono = EstornoTipo::ULTIMA_PESAGEM;
    Etiqueta.ConfimadoEstorno = true;
    if (estornarEtiquetas) estornarEtiquetas(Etiqueta);
    LimparEtiqueta(Etiqueta);
  }
  AtualizaNumeroCarcaca();
  c(QStringLiteral("Edit1")).texto = QString::number(numero_carcaca, 'f', 0);
}

void PesagemDesossaDetalhe::btnEstornarEtiquetasClick() {
  fechaIndicadorF1();
  // the dialog reads with its own port while it is up
  if (portas_) portas_->fechaLeitor();
  LimparEtiqueta(Etiqueta);
  Etiqueta.tipoEstorno.Estono = EstornoTipo::ETIQUETA;
  struct Reabre {
    PesagemDesossaDetalhe& s;
    ~Reabre() {
      LimparEtiqueta(s.Etiqueta);
      try {
        if (s.parametroPeriferico.TerminalSemPortaSerial == 0) s.AbrirLeitorSerial();
      } catch (...) {
      }
      s.avisa();
    }
  } reabre{*this};
  if (mostraEstornoEtiquetas) mostraEstornoEtiquetas();
  if (estornarEtiquetas) estornarEtiquetas(Etiqueta);
}

std::unique_ptr<PesagemDesossaDetalheEstorno> PesagemDesossaDetalhe::criaEstornoEtiquetas(PortasSessao* leitor) {
  PesagemDesossaDetalheEstorno::Contexto k;
  k.codigoEmpresa = empresa();
  k.idOrdemProducao = numero(entrada(QStringLiteral("ID_ORDEM_PRODUCAO")));
  k.estacao = NomeEstacao();
  k.usuario = UsuarioBanco(db_);
  k.estornaGancheira = [this](double id) { return estornaGancheira(id); };
  return std::make_unique<PesagemDesossaDetalheEstorno>(db_, Etiqueta, std::move(k), leitor);
}

namespace {

// A reversal that failed: the server's words, that nothing was reversed,
// and, after a lost session, whether the station is connected again.
void contaFalhaEstorno(PesagemDesossaDetalhe& s, TDatabase& db, const std::exception& x) {
  s.TocarSom(1);
  MessageRequest r;
  r.caption = Tr::tr(".:: Erro ::.");
  r.kind = MsgKind::Error;
  r.text = QString::fromUtf8(x.what()) + QStringLiteral("\n") + Tr::tr("O estorno não foi realizado.");
  if (dynamic_cast<const db::ConnectionFailure*>(&x)) {
    r.text += db.reconecta() ? QStringLiteral("\n") + Tr::tr("Conexão restabelecida: estorne novamente.")
                             : QStringLiteral("\n") + db.erroReconexao();
  }
  dialogs().message(r);
}

}  // namespace

// The reversal: one transaction unless the caller has one open (a hook
// rail), rolled back on any error, which the error dialog shows with the
// server's words.
bool PesagemDesossaDetalhe::estornaEtiqueta(TEtiqueta& etiqueta) {
  const TEtiqueta e = etiqueta;
  LimparEtiqueta(etiqueta);
  if (!e.ConfimadoEstorno) return false;
  db::Connection& con = db_.connection();
  const bool propria = !con.inTransaction();
  try {
    if (propria) con.startTransaction();
    estorno::estornaEtiqueta(db_, e);
    if (propria) con.commit();
  } catch (const db::CommitOutcomeUnknown& x) {
    const bool feito = estornadoAposQueda(db_, x.transactionId());
    try {
      AtualizaGrids();
    } catch (const std::exception&) {
    }
    if (feito) aposEstorno(e.codigoProduto);
    return feito;
  } catch (const Abort&) {
    if (propria) desfaz(con);
    throw;
  } catch (const std::exception& x) {
    if (propria) desfaz(con);
    contaFalhaEstorno(*this, db_, x);
    if (propria) {
      try {
        AtualizaGrids();
      } catch (const std::exception&) {
      }
    }
    return false;
  }
  // a rail's boxes are told once, when the rail's transaction is committed
  if (propria) aposEstorno(e.codigoProduto);
  return true;
}

void PesagemDesossaDetalhe::aposEstorno(const QString& codigoProduto) {
  AtualizaGrids();
  mostraMensagemBarra(Tr::tr("Estorno realizado com sucesso!"));
  TocarSom(0);
  // a product quartered automatically is ready to be weighed again
  if (codigoProduto.trimmed().isEmpty()) return;
  db::Params p;
  p.set(QStringLiteral("codigo_produto"), codigoProduto);
  const db::Result q = db_.exec(sql::leitura::quarteioAutomaticoProduto().join(u'\n'), p);
  if (numero(campo(q, "quarteio_automatico")) == 1) {
    c(QStringLiteral("Edit3")).texto = codigoProduto;
    // the product's own refusals are told by it; the reversal stands
    try {
      Edit3Exit();
    } catch (const Abort&) {
    }
  }
}

bool PesagemDesossaDetalhe::estornaGancheira(double idGancheira) {
  db::Params g;
  g.set(QStringLiteral("ID_GANCHEIRA"), idGancheira);
  const db::Result caixas = db_.exec(sql::detalhe::etiquetasGancheira().join(u'\n'), g);
  const double ordem = numero(entrada(QStringLiteral("ID_ORDEM_PRODUCAO")));
  db::Connection& con = db_.connection();
  const bool propria = !con.inTransaction();
  QString produto;
  try {
    if (propria) con.startTransaction();
    for (int i = 0; i < caixas.rowCount(); ++i) {
      std::optional<TEtiqueta> e =
          estorno::consultaEtiqueta(db_, QStringLiteral("C"), texto(campo(caixas, "numero_caixa", i)).trimmed(), ordem);
      if (!e) {
        if (propria) desfaz(con);
        MostraMensagem(Tr::tr("Etiqueta de Gancheira não encontrada nessa Pesagem !"), 27);
        if (propria) AtualizaGrids();
        return false;
      }
      e->tipoEstorno = Etiqueta.tipoEstorno;
      e->ConfimadoEstorno = true;
      produto = e->codigoProduto;
      // the box's error was shown; nothing of the rail stays reversed
      if (!estornarEtiquetas || !estornarEtiquetas(*e)) {
        if (propria) {
          desfaz(con);
          AtualizaGrids();
        }
        return false;
      }
    }
    if (propria) con.commit();
  } catch (const db::CommitOutcomeUnknown& x) {
    const bool feito = estornadoAposQueda(db_, x.transactionId());
    try {
      AtualizaGrids();
    } catch (const std::exception&) {
    }
    if (feito) aposEstorno(produto);
    return feito;
  } catch (const Abort&) {
    if (propria) desfaz(con);
    throw;
  } catch (const std::exception& x) {
    if (propria) desfaz(con);
    contaFalhaEstorno(*this, db_, x);
    return false;
  }
  if (propria) aposEstorno(produto);
  return true;
}

}  // namespace kavro
