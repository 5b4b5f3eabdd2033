/*
 * Backs the second-copy dialog for a box label. mostra reads the box by idLoteEntrada and fills
 * detalhes with formatted rows. It refuses a box that is missing, already shipped (expedido not 0)
 * or tied to an order item. confereMotivo looks up a typed reason code in motivo_segunda_via, and
 * confirma also demands a reason that is neither blank nor "0". Every refusal goes through avisa:
 * a warning with only OK and the error sound. The caller sets idLoteEntrada before mostra and
 * reads motivo() once confirma returns true.
 */
#include "labels/Impressao2Via.h"

#include <QCoreApplication>
#include <QLocale>

#include "database/U_Datamodule_Library.h"
#include "forms/Dialogs.h"

namespace kavro::etiquetas {

namespace {
// the context of these texts in the translation files
struct Tr {
  Q_DECLARE_TR_FUNCTIONS(kavro::Etiquetas)
};
}  // namespace

namespace {

// "##,###,##0" and "##,###,##0.000": thousands with ",", decimals with ".".
QString formata(const QVariant& v, int casas) {
  // A null or invalid value shows as a blank cell, not as "0".
  if (v.isNull() || !v.isValid()) return QString();
  // The English locale gives "," for thousands and "." for decimals, so 1234.5 with casas 3
  // becomes "1,234.500".
  QLocale l(QLocale::English);
  return l.toString(v.toDouble(), 'f', casas);
}

QString texto(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return QString();
  // Timestamps and dates both show as day/month/year; the time of day is dropped.
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
  if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
  return v.toString();
}

}  // namespace

Impressao2Via::Impressao2Via(TDatabase& db) : db_(db) {}

void Impressao2Via::avisa(const QString& t) {
  MessageRequest m;
  m.caption = Tr::tr("Atenção");
  m.text = t;
  m.kind = MsgKind::Warning;
  m.buttons = BtnOk;
  m.defaultButton = BtnOk;
  m.errorSound = true;
  dialogs().message(m);
}

bool Impressao2Via::mostra() {
  detalhes.clear();
  // The id is bound as a double and turned into an id by numero_para_id on the server; a null
  // idLoteEntrada binds NULL, which matches no row.
  const db::Result r = db_.exec(
      QStringLiteral(
          "SELECT P.codigo_produto, P.descricao, PL.numero_lote, LE.quantidade, LE.peso, LE.tara_total,"
          " LE.usuario_criacao, LE.data_producao, LE.numero_caixa"
          "  FROM kavro_pcp.lote_entrada LE"
          "  JOIN kavro_ven.produto P ON P.sequencial_produto = LE.sequencial_produto"
          "  JOIN kavro_mat.material M ON M.codigo_material = P.codigo_material"
          "  LEFT JOIN kavro_pcp.parametro_lote PL ON PL.id_parametro_lote = LE.id_parametro_lote"
          "  LEFT JOIN kavro_pcp.item_tabela_pcp IT ON IT.id_item_tabela_pcp = LE.id_item_tabela_pcp"
          "  LEFT JOIN LATERAL (SELECT PD.id_pesagem_desossa FROM kavro_pec.pesagem_desossa PD"
          "                      WHERE PD.id_lote_entrada = LE.id_lote_entrada LIMIT 1) PD ON true"
          " WHERE LE.id_lote_entrada = kavro.numero_para_id(CAST(:ID_LOTE_ENTRADA AS numeric))"
          "   AND LE.expedido = 0 AND LE.id_item_pedido_lote IS NULL"),
      {{QStringLiteral("ID_LOTE_ENTRADA"), idLoteEntrada.isNull() ? QVariant() : QVariant(idLoteEntrada.toDouble())}});
  // One empty result covers all three refusals (no such box, shipped, allotted to an order), so
  // the operator gets the same warning for each.
  if (r.empty()) {
    avisa(Tr::tr("Número de Etiqueta inexistente ou já expedida!\nCaso a etiqueta for expedida, utilize a "
                         "reimpressão."));
    return false;
  }
  const QVariant peso = r.value(0, QStringLiteral("peso")), tara = r.value(0, QStringLiteral("tara_total"));
  const QString codigo = r.value(0, QStringLiteral("codigo_produto")).toString();
  bool ok = false;
  const qlonglong n = codigo.toLongLong(&ok);
  // A numeric product code is zero-padded to five digits ("42" or "042" → "00042"); a non-numeric
  // code is shown as stored. Gross weight is net plus tare with nulls counting as 0: peso 10.5 and
  // tara 0.25 give "10.750". A null tare shows "0.000" rather than blank.
  detalhes = {
      {QStringLiteral("Produto"), (ok ? QString::number(n).rightJustified(5, u'0') : codigo) + QStringLiteral(" - ") +
                                      r.value(0, QStringLiteral("descricao")).toString()},
      {QStringLiteral("Lote"), texto(r.value(0, QStringLiteral("numero_lote")))},
      {QStringLiteral("Quantidade"), formata(r.value(0, QStringLiteral("quantidade")), 0)},
      {QStringLiteral("Peso Bruto"), formata(peso.toDouble() + tara.toDouble(), 3)},
      {QStringLiteral("Tara"), formata(tara.isNull() ? QVariant(0.0) : tara, 3)},
      {QStringLiteral("Peso Líquido"), formata(peso, 3)},
      {QStringLiteral("Usuário"), texto(r.value(0, QStringLiteral("usuario_criacao")))},
      {QStringLiteral("Data de Produção"), texto(r.value(0, QStringLiteral("data_producao")))},
      {QStringLiteral("Número de Série"), texto(r.value(0, QStringLiteral("numero_caixa")))},
  };
  dialogs().playSound(Sound::Success);
  return true;
}

bool Impressao2Via::confereMotivo() {
  const QString t = edtMotivo.trimmed();
  // Blank or "0" means no reason: the field is cleared and accepted here, and confirma is the one
  // that refuses it.
  if (t.isEmpty() || t == QLatin1String("0")) {
    edtMotivo.clear();
    descricaoMotivo.clear();
    return true;
  }
  bool numero = false;
  const double id = t.toDouble(&numero);
  QVariant d;
  // Text that is not a number skips the lookup, so d stays invalid and gets the same not-found
  // warning as an unknown code.
  if (numero)
    d = BuscaValor(QStringLiteral("kavro_pcp.motivo_segunda_via"), QStringLiteral("descricao"),
                   QStringLiteral("id_motivo_segunda_via"), id, {}, {}, db_);
  if (d.isNull() || !d.isValid()) {
    descricaoMotivo.clear();
    avisa(Tr::tr("Motivo Impressão 2ª Via não Localizado!"));
    return false;
  }
  descricaoMotivo = d.toString();
  return true;
}

bool Impressao2Via::confirma() {
  if (!confereMotivo()) return false;
  // Checked again because confereMotivo returns true for a blank or "0" field, which must not
  // close the dialog with OK.
  if (edtMotivo.trimmed().isEmpty() || edtMotivo.trimmed() == QLatin1String("0")) {
    avisa(Tr::tr("É obrigatório informar o motivo da 2ª Via da Etiqueta!"));
    return false;
  }
  return true;
}

QString Impressao2Via::sqlPesquisaMotivos() {
  // The aliases are the column headings the search dialog shows.
  return QStringLiteral("SELECT id_motivo_segunda_via AS \"Código\", descricao AS \"Descrição\""
                        " FROM kavro_pcp.motivo_segunda_via");
}

}  // namespace kavro::etiquetas
