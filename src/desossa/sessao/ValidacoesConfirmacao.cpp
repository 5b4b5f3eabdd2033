// The checks the confirmation makes before it records a weighing: the
// product against the order's raw material and family, the slaughter date,
// the destination's requirements, and the weighing message's log row. The
// production day a weighing belongs to is reckoned here too.
#include <QCoreApplication>
#include <QDateTime>

#include "desossa/ConfirmacaoSql.h"
#include "desossa/ExigenciasDestino.h"
#include "desossa/ExigenciasDestinoSql.h"
#include "desossa/PesagemDesossaDetalhe.h"
#include "forms/Mensagens.h"

namespace kavro {

namespace {
// the context of these texts in the translation files
struct Tr {
  // Tr::tr looks these texts up under the PesagemDesossaDetalhe context, so they share that
  // class's entries in the translation files.
  Q_DECLARE_TR_FUNCTIONS(kavro::PesagemDesossaDetalhe)
};
}  // namespace

namespace {

// A null value reads as 0. Together with campo, this makes a missing row or column count as 0
// rather than fail.
double numero(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }
QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Gives a null QVariant when the row is past the end, the column is absent or the value is null.
// For example, campo(r, "existe") on an empty result is null, numero turns it into 0, and the
// check it feeds fails.
QVariant campo(const db::Result& r, const char* coluna, int linha = 0) {
  const int k = r.columnIndex(QLatin1String(coluna));
  return linha >= r.rowCount() || k < 0 || r.isNull(linha, k) ? QVariant() : r.value(linha, k);
}

// General number format: up to 15 significant digits, no trailing zeros.
QString geral(double v) { return QString::number(v, 'g', 15); }

}  // namespace

// The comparison is on "HH:mm" texts. With horaInicioDia "06:00", a server time of 05:30 gives
// "05:30" < "06:00", so the weighing belongs to the previous day. At 06:00 exactly the day is
// kept. A blank start hour always keeps the server's day.
QDateTime PesagemDesossaDetalhe::dataMovimento(const QDateTime& servidor, const QString& horaInicioDia) {
  const QString inicio = horaInicioDia.trimmed();
  if (!inicio.isEmpty() && servidor.toString(QStringLiteral("HH:mm")) < inicio) return servidor.addDays(-1);
  return servidor;
}

// Built on first use and then kept, so both destination checks below work on the same
// ExigenciasDestino.
ExigenciasDestino& PesagemDesossaDetalhe::exigencias() {
  if (!exigencias_) exigencias_ = std::make_shared<ExigenciasDestino>(db_, *this);
  return *exigencias_;
}

bool PesagemDesossaDetalhe::ValidaExigenciasDestino(const QString& lado) { return exigencias().ValidaExigenciasDestino(lado); }

bool PesagemDesossaDetalhe::ValidaExigenciasDestinoGravacao(const QString& etiqueta, qint64 idRegistroAbate,
                                                            const QString& lado, qint64 idCarcacaPesagem) {
  return exigencias().ValidaExigenciasDestinoGravacao(etiqueta, idRegistroAbate, lado, idCarcacaPesagem);
}

// Writes the weighing message's log row. With no current principal row the weighing id is recorded
// as 0, and the date is the station's current date.
void PesagemDesossaDetalhe::GravaLog() {
  db::Params p;
  const QVariant idPesagem = Q_Principal.active() && !Q_Principal.eof()
                                 ? Q_Principal.fieldValue(QStringLiteral("ID_PESAGEM_DESOSSA"))
                                 : QVariant();
  p.set(QStringLiteral("ID_PESAGEM_DESOSSA"), idPesagem.isNull() ? QVariant(0) : idPesagem);
  p.set(QStringLiteral("DATA"), QDate::currentDate());
  p.set(QStringLiteral("USERNAME"), Usuario_conectado);
  // Only the first 250 characters of the message are recorded.
  p.set(QStringLiteral("DESCRICAO"), Mensagem.left(250));
  p.set(QStringLiteral("ID_ORDEM_PRODUCAO"), numero(ordemSelecionada(QStringLiteral("ID_ORDEM_PRODUCAO"))));
  db_.exec(sql::confirmacao::gravaLog().join(u'\n'), p);
}

// A PCP table with no receptions allows any product. Otherwise the product passes only when the
// query finds it received in one of the table's receptions. The reception ids go in through
// IN-clause list 3, while q carries only the product code.
bool PesagemDesossaDetalhe::ValidaProdutoRecepcao(const QString& codigoProduto, double idOrdemProducao,
                                                  double idTabelaPcp) {
  db::Params p;
  p.set(QStringLiteral("ID_TABELA_PCP"), idTabelaPcp);
  const db::Result recepcoes = db_.exec(sql::confirmacao::recepcoesTabela().join(u'\n'), p);
  if (recepcoes.rowCount() == 0) return true;
  // List 3 is emptied before it is filled, so only this table's reception ids take part.
  LimpaClausulaIn(3, db_);
  QStringList ids;
  for (int i = 0; i < recepcoes.rowCount(); ++i) {
    const QVariant id = campo(recepcoes, "id_recepcao_produto", i);
    InsereClausulaIn(3, numero(id), db_);
    ids << texto(id);
  }
  db::Params q;
  q.set(QStringLiteral("CODIGO_PRODUTO"), codigoProduto);
  const db::Result recebido = db_.exec(sql::confirmacao::validaProdutoRecepcao().join(u'\n'), q);
  if (numero(campo(recebido, "existe")) != 0) return true;
  // geral prints ids without decimals: 1234.0 shows as "1234". The ids are joined as "[10, 11]".
  MostraMensagem(Tr::tr("Produto não permitido!\nO lote de matéria prima %1 da Ordem de Produção %2 está relacionado à "
                        "recepção [%3] e este produto não foi recepcionado!")
                     .arg(geral(idOrdemProducao), geral(idTabelaPcp), ids.join(QStringLiteral(", "))),
                 18);
  marcaErro();
  return false;
}

// A missing row or an "existe" of 0 gives false. Unlike the reception check, this one shows no
// message and marks no error.
bool PesagemDesossaDetalhe::ValidaProdutoFamilia(const QString& codigoProduto) {
  db::Params p;
  p.set(QStringLiteral("CODIGO_PRODUTO"), codigoProduto);
  p.set(QStringLiteral("ID_FAMILIA"), numero(entrada(QStringLiteral("ID_FAMILIA"))));
  return numero(campo(db_.exec(sql::confirmacao::validaProdutoFamilia().join(u'\n'), p), "existe")) != 0;
}

// Every early return passes the check. It fails only when the entry and the box both have a
// slaughter date, the box has no carcass, the destination asks for the date (flag 1) and the two
// dates differ.
bool PesagemDesossaDetalhe::ValidaDataAbate() {
  const QVariant dataEntrada = entrada(QStringLiteral("DATA_ABATE"));
  if (dataEntrada.isNull() || !Q_LoteEntrada.active() || Q_LoteEntrada.eof()) return true;
  const QVariant dataCaixa = Q_LoteEntrada.fieldValue(QStringLiteral("DATA_ABATE"));
  if (dataCaixa.isNull()) return true;
  db::Params p;
  p.set(QStringLiteral("NUMERO_CAIXA"), Q_LoteEntrada.fieldValue(QStringLiteral("NUMERO_CAIXA")));
  // A box with any carcass row is not compared.
  if (db_.exec(sql::destino::carcacaDaCaixa().join(u'\n'), p).rowCount() > 0) return true;
  if (Q_VerificaDestino.eof() || numero(Q_VerificaDestino.fieldValue(QStringLiteral("DATA_ABATE"))) != 1) return true;
  // The dates are compared as full date-times. The message shows the box's date only as
  // dd/MM/yyyy.
  if (dataCaixa.toDateTime() == dataEntrada.toDateTime()) return true;
  MostraMensagemPadrao(Tr::tr("Data de Abate lido(%1) diferente da Matéria-Prima Informada na OP!")
                           .arg(dataCaixa.toDateTime().toString(QStringLiteral("dd/MM/yyyy"))),
                       15, true);
  marcaErro();
  // With CheckBox2 marked, Edit6 is reopened empty, the held barcode is cleared and the focus goes
  // there, so the operator reads again.
  if (c(QStringLiteral("CheckBox2")).marcado) {
    c(QStringLiteral("Edit6")).habilitado = true;
    c(QStringLiteral("Edit6")).texto.clear();
    CodBarra.clear();
    focaSePuder(QStringLiteral("Edit6"));
  }
  return false;
}

}  // namespace kavro
