/*
 * Checks a weighed box against the requirements of the destination market of the selected
 * production order: slaughter date, pH, maturation, declassification, allowed origins and
 * chronology. It works through the queries of the shared session: first the destination's demands,
 * then the box, then the carcass register, and then its own three queries. ValidaExigenciasDestino
 * checks the screen's current box, while ValidaExigenciasDestinoGravacao checks the box cut from a
 * given label against given carcass ids. Both end in valida, which stops at the first failing
 * check. That refusal shows a message, sets the session's error flag and returns false.
 * Identifying the carcass writes its ids back into the session.
 */
#include "desossa/ExigenciasDestino.h"

#include <QCoreApplication>
#include <QDateTime>

#include "desossa/ExigenciasDestinoSql.h"
#include "desossa/PesagemDesossaDetalhe.h"
#include "desossa/PesagemDesossaDetalheSql.h"
#include "forms/Mensagens.h"

namespace kavro {

namespace {
// the context of these texts in the translation files
struct Tr {
  // Gives tr() the context kavro::ExigenciasDestino, so these messages are translated alongside
  // the class's own.
  Q_DECLARE_TR_FUNCTIONS(kavro::ExigenciasDestino)
};
}  // namespace

namespace {

// A closed or exhausted query yields an invalid QVariant, which numero reads as 0 and texto as
// empty.
QVariant campo(const TQuery& q, const QString& coluna) {
  if (!q.active() || q.eof()) return {};
  return q.fieldValue(coluna);
}

bool temLinha(const TQuery& q) { return q.active() && !q.eof(); }

// A demand column that is null or absent therefore reads as 0, meaning "not required".
double numero(const QVariant& v) { return v.isNull() || !v.isValid() ? 0.0 : v.toDouble(); }

// Numbers the check writes itself: up to 15 significant digits, no
// trailing zeros, "." as decimal separator.
QString geral(double v) { return QString::number(v, 'g', 15); }

// A column as the plant has always seen it in these messages: dates with
// their time only when there is one, numbers without trailing zeros.
QString texto(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return {};
  // A midnight QDateTime prints as "dd/MM/yyyy" alone; a double 5.50 prints as "5.5" through
  // geral.
  switch (v.typeId()) {
    case QMetaType::QDateTime: {
      const QDateTime d = v.toDateTime();
      return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("dd/MM/yyyy"))
                                     : d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::QDate:
      return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::Double:
    case QMetaType::Float:
      return geral(v.toDouble());
    default:
      return v.toString();
  }
}

// The date of nothing: a box or register that is not there compares as
// this, never as equal to a real slaughter date.
const QDateTime kDataZero(QDate(1899, 12, 30), QTime(0, 0));

// A QDate becomes midnight of that day, so it compares equal to a QDateTime holding the same date
// at 00:00.
QDateTime dataOuZero(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return kDataZero;
  if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
  return v.toDateTime();
}

// Compares the date and clock fields only, not the instants, so values carrying different time
// specs still match when they read the same.
bool mesmoInstante(const QDateTime& a, const QDateTime& b) { return a.date() == b.date() && a.time() == b.time(); }

// The value of vFormaMovimentacao under which valida skips every check.
const QString kS = QStringLiteral("S");

}  // namespace

// The session's shared queries receive their SQL only when they have none, so a statement set by
// the session is kept; this class's own three queries always receive theirs.
ExigenciasDestino::ExigenciasDestino(TDatabase& db, PesagemDesossaDetalhe& sessao)
    : db_(db), s_(sessao), Q_ClassificacaoChile(db), Q_VerificaPH(db), Q_VerificaDesclassificacao(db) {
  if (s_.Q_LoteEntrada.SQL.isEmpty()) s_.Q_LoteEntrada.SQL = sql::destino::loteEntrada();
  if (s_.Q_RegistroAbate.SQL.isEmpty()) s_.Q_RegistroAbate.SQL = sql::destino::registroAbate();
  if (s_.Q_VerificaDestino.SQL.isEmpty()) s_.Q_VerificaDestino.SQL = sql::detalhe::verificaDestino();
  Q_ClassificacaoChile.SQL = sql::destino::classificacaoChile();
  Q_VerificaPH.SQL = sql::destino::verificaPH();
  Q_VerificaDesclassificacao.SQL = sql::destino::verificaDesclassificacao();
}

// "1" gives "A" and "2" gives "B"; any other value, such as "A", passes through unchanged.
QString ExigenciasDestino::letraLado(const QString& lado) {
  if (lado == QLatin1String("1")) return QStringLiteral("A");
  if (lado == QLatin1String("2")) return QStringLiteral("B");
  return lado;
}

// Rebinds to the selected order; with no order selected, numero binds 0.
void ExigenciasDestino::abreVerificaDestino() {
  s_.Q_VerificaDestino.close();
  s_.Q_VerificaDestino.setParam(QStringLiteral("id_ordem_producao"),
                                numero(s_.ordemSelecionada(QStringLiteral("ID_ORDEM_PRODUCAO"))));
  s_.Q_VerificaDestino.open();
}

QVariant ExigenciasDestino::destino(const char* coluna) const {
  return campo(s_.Q_VerificaDestino, QLatin1String(coluna));
}

// Every requirement flag is compared with 1, so a destination query with no row requires nothing.
double ExigenciasDestino::demanda(const char* coluna) const { return numero(destino(coluna)); }

// Always returns false, so each check can end with return recusa(...). The sound plays only when
// somAntes is set.
bool ExigenciasDestino::recusa(const QString& texto, int tamanhoFonte, bool somAntes) {
  if (somAntes) s_.TocarSom(1);
  MostraMensagem(texto, tamanhoFonte);
  s_.v_erro = true;
  // a wedge reader types into the label field: keep the operator typing
  if (s_.c(QStringLiteral("CheckBox2")).marcado && (s_.modo() == 2 || s_.modo() == 3) &&
      s_.parametroPeriferico.TipoLeitor == QLatin1String("L"))
    s_.erroUSB = true;
  return false;
}

// Opens the destination demands before the box, because valida reads both.
bool ExigenciasDestino::ValidaExigenciasDestino(const QString& lado) {
  const QString letra = letraLado(lado);
  abreVerificaDestino();
  // in "Leitor" the box query already holds the label's box; a hook rail
  // walks its boxes through it and needs it fresh
  if (!(s_.modo() == 2 && !s_.lendo_gancheira)) {
    TQuery& lote = s_.Q_LoteEntrada;
    db::Params& p = lote.params();
    // A name is bound only when absent, so a box number already bound, for example by a hook-rail
    // walk, is kept; otherwise it is null.
    if (!p.find(QStringLiteral("NUMERO_CAIXA"))) p.set(QStringLiteral("NUMERO_CAIXA"), QVariant());
    if (!p.find(QStringLiteral("codigo_empresa"))) p.set(QStringLiteral("codigo_empresa"), s_.empresa());
    lote.close();
    lote.open();
  }
  return valida(letra, false, 0, 0);
}

// A label starting with 'R' is itself the box number. Otherwise the label's length picks the
// layout, whose position and digit count give the slice.
QString ExigenciasDestino::numeroCaixaDaEtiqueta(const QString& etiqueta) {
  const QString codigo = etiqueta.trimmed();
  if (codigo.startsWith(u'R')) return codigo;
  // no label (a unit weighed without one): whatever the layouts say, no
  // part of it is a box number; three statements spared on every weighing
  if (codigo.isEmpty()) return {};
  const int tamanho = codigo.size();
  s_.LocalizaParametros(QStringLiteral("NUMERO_CAIXA"), tamanho);
  const int posicao = static_cast<int>(numero(campo(s_.Q_ParametoCodigoBarras, QStringLiteral("POSICAO"))));
  int digitos = static_cast<int>(numero(campo(s_.Q_ParametoCodigoBarras, QStringLiteral("QTD_DIGITOS"))));
  // This repositions the same layout query, so the box position and digits must be read before
  // this call.
  s_.LocalizaParametros(QStringLiteral("CODIGO_FABRICA"), tamanho);
  const int digitosFabrica = static_cast<int>(numero(campo(s_.Q_ParametoCodigoBarras, QStringLiteral("QTD_DIGITOS"))));
  db::Params p;
  p.set(QStringLiteral("codigo_empresa"), s_.empresa());
  const db::Result r = db_.exec(sql::detalhe::parametroNumeroEtiqueta().join(u'\n'), p);
  // When the company code is printed, the box slice grows by the factory code's digits: with
  // position 5, 6 digits and 3 factory digits, mid(4, 9) is taken.
  if (r.rowCount() > 0 && numero(r.value(0, QStringLiteral("IMPRIME_EMPRESA"))) == 1) digitos += digitosFabrica;
  // a length the station has no layout for gives no box
  if (posicao < 1 || digitos < 1) return {};
  return codigo.mid(posicao - 1, digitos);
}

// Unlike the screen check, this always rebinds the box number and company, overwriting whatever
// the box query held.
bool ExigenciasDestino::ValidaExigenciasDestinoGravacao(const QString& etiqueta, qint64 idRegistroAbate,
                                                        const QString& lado, qint64 idCarcacaPesagem) {
  const QString caixa = numeroCaixaDaEtiqueta(etiqueta);
  const QString letra = letraLado(lado);
  abreVerificaDestino();
  TQuery& lote = s_.Q_LoteEntrada;
  lote.close();
  lote.setParam(QStringLiteral("NUMERO_CAIXA"), caixa);
  lote.setParam(QStringLiteral("codigo_empresa"), s_.empresa());
  lote.open();
  return valida(letra, true, idRegistroAbate, idCarcacaPesagem);
}

bool ExigenciasDestino::valida(const QString& letra, bool gravacao, qint64 idRegistroAbate,
                               qint64 idCarcacaPesagem) {
  // A reversal ("R") or movement form "S" passes without any check.
  if (s_.entrada(QStringLiteral("OPERACAO")).toString() == QLatin1String("R") || s_.vFormaMovimentacao == kS)
    return true;

  const TQuery& lote = s_.Q_LoteEntrada;
  const bool temCaixa = temLinha(lote);
  const QString numeroCaixa = campo(lote, QStringLiteral("NUMERO_CAIXA")).toString();
  // a box made by a table or received, not quartered from a carcass, has
  // no carcass to answer for
  if ((numero(campo(lote, QStringLiteral("ID_ITEM_TABELA_PCP"))) != 0 ||
       numero(campo(lote, QStringLiteral("ID_ITEM_RECEPCAO_PRODUTO"))) != 0) &&
      !numeroCaixa.startsWith(u'R') && campo(lote, QStringLiteral("ID_QUARTEIO")).isNull())
    return true;

  // The carcass the row is about. The recording form checks the row it is
  // given even when no market asks for the carcass to be looked up: the
  // screen state may belong to another label by then (a pallet's boxes are
  // checked one after the other). The screen state itself changes only
  // where the carcass is identified.
  double registroAbate = gravacao ? static_cast<double>(idRegistroAbate) : s_.id_registro_abate;
  double carcacaPesagem = gravacao ? static_cast<double>(idCarcacaPesagem) : s_.id_carcaca_pesagem;

  // The carcass is looked up from the box only when a pH, maturation or chronology requirement
  // needs it and the id is missing. When recording, a missing carcass weighing also triggers the
  // lookup.
  if (demanda("PH") == 1 || demanda("TEMPO_MATURACAO") == 1 || demanda("EXIGENCIA_CRONOLOGIA") == 1) {
    if (registroAbate == 0 || (gravacao && carcacaPesagem == 0)) {
      db::Params p;
      // With no box row, null is bound, and the lookup can find nothing.
      p.set(QStringLiteral("numero_caixa"), temCaixa ? QVariant(numeroCaixa) : QVariant());
      const db::Result r = db_.exec(sql::destino::carcacaDaCaixa().join(u'\n'), p);
      if (r.rowCount() > 0) {
        registroAbate = numero(r.value(0, QStringLiteral("ID_REGISTRO_ABATE")));
        carcacaPesagem = numero(r.value(0, QStringLiteral("ID_CARCACA_PESAGEM")));
      }
    }
    // Written back even when the lookup found no row, so the session carries the ids this check
    // used.
    s_.id_registro_abate = registroAbate;
    s_.id_carcaca_pesagem = carcacaPesagem;
    if (registroAbate == 0)
      return recusa(Tr::tr("A etiqueta lida não foi gerada pela pesagem de Quarteio!\n"
                                   "Não é possível obter dados necessários para validação de exigências do destino "
                                   "informado nos Itens da Ordem de Venda desta O.P. !\n"
                                   "Esta etiqueta não pode ser lida nesta O.P.!"),
                    16, true);
  }

  // The register is chosen by carcass weighing, box lot and side letter; later checks read its
  // columns through campo, so a missing row reads as null.
  TQuery& registro = s_.Q_RegistroAbate;
  registro.close();
  registro.setParam(QStringLiteral("Id_Carcaca_Pesagem"), carcacaPesagem);
  registro.setParam(QStringLiteral("id_lote_entrada"),
                    temCaixa ? campo(lote, QStringLiteral("ID_LOTE_ENTRADA")) : QVariant());
  registro.setParam(QStringLiteral("banda"), letra);
  registro.open();
  const bool temRegistro = temLinha(registro);
  // 0 when no order is selected.
  const QVariant idOrdem = numero(s_.ordemSelecionada(QStringLiteral("ID_ORDEM_PRODUCAO")));

  {
    db::Params p;
    p.set(QStringLiteral("ID_LOTE_ABATE"), temRegistro ? numero(campo(registro, QStringLiteral("ID_LOTE_ABATE"))) : 0.0);
    p.set(QStringLiteral("ID_ORDEM_PRODUCAO"), idOrdem);
    // The first column of the first row names the markets the slaughter lot is declassified for;
    // with no carcass row, lot 0 is bound.
    const db::Result r = db_.exec(sql::destino::desclassificacaoLote().join(u'\n'), p);
    const QString mercados = r.rowCount() > 0 ? r.value(0, 0).toString() : QString();
    if (!mercados.isEmpty())
      return recusa(Tr::tr("Operação não permitida!\nEsta carcaça pertence a um lote desclassificado para o "
                           "Mercado de Destino %1!")
                        .arg(mercados),
                    18, false);
  }

  // The origin checks run only when a carcass register row exists.
  if (temRegistro) {
    db::Params p;
    p.set(QStringLiteral("id_ordem_producao"), idOrdem);
    p.set(QStringLiteral("id_destino_procedencia"), campo(registro, QStringLiteral("ID_DESTINO_PROCEDENCIA")));
    const db::Result origens = db_.exec(sql::destino::procedenciasPermitidas().join(u'\n'), p);
    // No permitted origins set up refuses only with the EU flag on; during a hook-rail read, the
    // rail is flagged as failed as well.
    if (origens.rowCount() == 0 && s_.habilitadoUE) {
      if (s_.lendo_gancheira) s_.erroEtqGancheira = true;
      return recusa(Tr::tr("Não está parametrizado as procedências do Mercado Destino Informado nos Itens desta "
                                   "Ordem de Produção.\nAcesse o cadastro de \"Destino Abate\" e informe as "
                                   "procedências permitidas!!!"),
                    18, false);
    }
    for (int i = 0; i < origens.rowCount(); ++i) {
      auto col = [&](const char* c) { return origens.value(i, QLatin1String(c)); };
      // Rows are checked in query order, and the first forbidden origin refuses.
      if (numero(col("PERMITIR")) == 0 && s_.habilitadoUE)
        return recusa(Tr::tr("O Mercado Destino \"%1\" - %2 da O.V. não permite carcaças habilitada para \"%3\" - %4")
                          .arg(texto(col("SIGLA_DESTINO")), texto(col("DESCRICAO_DESTINO")),
                               texto(col("SIGLA_PROCEDENCIA")), texto(col("DESCRICAO_PROCEDENCIA"))),
                      18, false);
      if (numero(col("EXIGE_CLASSIFICACAO_CHILE")) == 1) {
        // Side "A" reads the _A classification, and any other letter reads _B.
        const QString classificacao =
            texto(campo(registro, letra == QLatin1String("A") ? QStringLiteral("CLASSIFICACAO_CHILE_A")
                                                               : QStringLiteral("CLASSIFICACAO_CHILE_B")));
        Q_ClassificacaoChile.close();
        Q_ClassificacaoChile.setParam(QStringLiteral("ID_DESTINO_PROCEDENCIA"), col("ID_DESTINO_PROCEDENCIA"));
        Q_ClassificacaoChile.setParam(QStringLiteral("ID_DESTINO_ABATE"), col("ID_DESTINO_ABATE"));
        Q_ClassificacaoChile.setParam(QStringLiteral("CLASSIFICACAO"), classificacao);
        Q_ClassificacaoChile.open();
        // No row means the destination and origin pair do not accept this classification.
        if (!temLinha(Q_ClassificacaoChile))
          return recusa(Tr::tr("O Mercado Destino \"%1\" da O.V. não permite a Classificação Chile \"%2\"")
                            .arg(texto(col("DESCRICAO_DESTINO")), classificacao),
                        18, false);
      }
    }
  }

  if (demanda("DATA_ABATE") == 1) {
    const QVariant dataEntrada = s_.entrada(QStringLiteral("DATA_ABATE"));
    if (dataEntrada.isNull() || !dataEntrada.isValid())
      return recusa(Tr::tr("Operação não Pemitida! É necessário informar a Data de Abate para a Ordem de "
                                   "Produção na Aba \"Lote Matéria-Prima\"."),
                    20, true);
    const QDateTime entrada = dataOuZero(dataEntrada);
    // A carcass register id selects the register's date, otherwise the box's. A missing date
    // becomes kDataZero, which never matches a real order date, so the check refuses.
    const QDateTime carcaca = registroAbate > 0 ? dataOuZero(campo(registro, QStringLiteral("DATA_ABATE")))
                                                       : dataOuZero(campo(lote, QStringLiteral("DATA_ABATE")));
    if (!mesmoInstante(entrada, carcaca)) {
      const QString cauda = demanda("ORDEM_EXPORTACAO") == 1
                                ? Tr::tr("E o destino informado na Ordem de Venda exige que essas datas sejam "
                                         "iguais!")
                                : Tr::tr("E o destino M.I. exige que essas datas sejam iguais!");
      return recusa(Tr::tr("A data de abate da ordem de produção (%1) não é a mesma do abate da carcaça (%2). ")
                            .arg(entrada.toString(QStringLiteral("dd/MM/yyyy")),
                                 carcaca.toString(QStringLiteral("dd/MM/yyyy"))) +
                        QStringLiteral("\n") + cauda,
                    20, true);
    }
  }

  if (demanda("PH") == 1 || demanda("TEMPO_MATURACAO") == 1) {
    Q_VerificaPH.close();
    Q_VerificaPH.setParam(QStringLiteral("id_registro_abate"), registroAbate);
    Q_VerificaPH.open();
    if (!temLinha(Q_VerificaPH))
      return recusa(Tr::tr("PH não informado para esta Carcaça!\nData Abate: %1\nSequência: %2")
                        .arg(texto(campo(registro, QStringLiteral("DATA_ABATE"))),
                             texto(campo(registro, QStringLiteral("SEQUENCIA_ABATE")))),
                    22, true);
    // Rows of the carcass's pH history; the first row decides maturation, the EU range and the
    // classification.
    const db::Result& historico = Q_VerificaPH.result();
    const bool maturado = numero(historico.value(0, QStringLiteral("MATURACAO"))) == 1;

    if (demanda("PH") == 1) {
      if (s_.habilitadoUE) {
        const double minimo = demanda(maturado ? "MINIMO_PH_MATURADO" : "MINIMO_PH");
        const double maximo = demanda(maturado ? "MAXIMO_PH_MATURADO" : "MAXIMO_PH");
        // Every row must fall in the range, inclusive: with a range from 5.4 to 5.8, a reading of
        // 5.8 passes and 5.9 refuses.
        for (int i = 0; i < historico.rowCount(); ++i) {
          const QVariant ph = historico.value(i, QStringLiteral("VALOR_PH"));
          // a carcass whose pH was never read is not in any range
          const bool dentro = !ph.isNull() && ph.toDouble() >= minimo && ph.toDouble() <= maximo;
          if (!dentro)
            return recusa(Tr::tr("Esta carcaça não está classificada por PH!\nPH Carcaça = %1\nPH Mercado Destino = %2 "
                                 "a %3")
                              .arg(texto(ph), geral(minimo), geral(maximo)),
                          22, true);
        }
      } else {
        const QString resultado = texto(historico.value(0, QStringLiteral("RESULTADO_CLASSIFICACAO")));
        const double modelo = demanda("MODELO_RASTREABILIDADE");
        // Model 2 or above accepts only "EX"; model 1 refuses only "NE"; model 0 accepts any
        // result.
        if (modelo >= 2 && resultado != QLatin1String("EX"))
          return recusa(Tr::tr("Esta carcaça não está classificada como \"EX\" - Exportável na Digitação de "
                                       "PH. \nE o destino informado na Ordem de Venda exige que o PH seja "
                                       "verificado.!!"),
                        20, true);
        if (modelo == 1 && resultado == QLatin1String("NE"))
          return recusa(Tr::tr("Esta carcaça não está classificada como \"EX\" ou \"NR\" - Exportável ou Não "
                                       "Exportável na Digitação de PH. \nE o destino informado na Ordem de Venda "
                                       "exige que o PH seja verificado.!!"),
                        20, true);
      }
    }

    if (demanda("TEMPO_MATURACAO") == 1) {
      if (numero(historico.value(0, QStringLiteral("MATURACAO"))) == 0)
        return recusa(Tr::tr("A Carcaça pertence a uma Câmara que NÃO está marcada como Maturada na "
                                     "Digitação de PH!!"),
                      22, true);
      const QVariant horas = historico.value(0, QStringLiteral("HORAS"));
      // Hours equal to the required amount pass; only fewer refuse.
      if (numero(horas) < demanda("QTDE_TEMPO_MATURACAO"))
        return recusa(Tr::tr("A quantidade de tempo de maturação - %1 hora(s) -  é maior que o intervalo entre o "
                             "fechamento e a abertura da câmara (%2) - %3 hora(s) -. \nE o destino informado na "
                             "Ordem de Venda exige que seja maior ou igual.!!")
                          .arg(texto(destino("QTDE_TEMPO_MATURACAO")), texto(historico.value(0, QStringLiteral("CAMARA"))),
                               texto(horas)),
                      20, true);
    }
  }

  // The EU flag alone is enough to require this check, even without the destination's demand.
  if (demanda("CLASSIFICADO_ABATE") == 1 || s_.habilitadoUE) {
    Q_VerificaDesclassificacao.close();
    Q_VerificaDesclassificacao.setParam(QStringLiteral("ID_REGISTRO_ABATE"), registroAbate);
    Q_VerificaDesclassificacao.setParam(QStringLiteral("ID_ORDEM_PRODUCAO"), idOrdem);
    Q_VerificaDesclassificacao.setParam(QStringLiteral("banda"), letra);
    Q_VerificaDesclassificacao.open();
    const db::Result& motivos = Q_VerificaDesclassificacao.result();
    if (motivos.rowCount() > 0) {
      s_.v_mensagens_motivos.clear();
      for (int i = 0; i < motivos.rowCount(); ++i) {
        const QString motivo = texto(motivos.value(i, QStringLiteral("MOTIVO_DESCLASSIFICACAO")));
        if (s_.v_mensagens_motivos.size() < 2)
          s_.v_mensagens_motivos += motivo;
        else
          s_.v_mensagens_motivos += QStringLiteral(" , ") + motivo;
      }
      // The market named in the message comes from the last motive row.
      const QString mercado = texto(motivos.value(motivos.rowCount() - 1, QStringLiteral("SIGLA_MERCADO")));
      return recusa(Tr::tr("Operação não Permitida! Carcaça foi Desclassificada para o Mercado de Destino %1\nMotivo(s) "
                           ":%2")
                        .arg(mercado, s_.v_mensagens_motivos),
                    18, false);
    }
  }

  if (demanda("EXIGENCIA_CRONOLOGIA") == 1) {
    const double minimo = demanda("MES_MININO_CRONOLOGIA");
    const double maximo = demanda("MES_MAXIMO_CRONOLOGIA");
    // The destination's range must cover the carcass's: a destination of 0 to 30 months accepts a
    // carcass of 12 to 24, but refuses one of 24 to 36.
    if (!(minimo <= s_.minimoMesesCronologia && maximo >= s_.maximoMesesCronologia))
      return recusa(Tr::tr("Esta carcaça possui uma cronologia(%1 - %2) não válida para o Destino da Ordem de Venda "
                           "que prevê Cronologia de \"%3 à %4\". \nO destino informado na Ordem de Venda exige que a "
                           "Cronologia seja válida!!")
                        .arg(geral(s_.minimoMesesCronologia), geral(s_.maximoMesesCronologia),
                             texto(destino("MES_MININO_CRONOLOGIA")), texto(destino("MES_MAXIMO_CRONOLOGIA"))),
                    18, true);
  }

  // Every required check passed, or none was required.
  return true;
}

}  // namespace kavro
