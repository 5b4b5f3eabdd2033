/*
 * Composes a label from its layout and data. The layout's fields (layout_exp_campo, grouped by
 * register order) become a select list over the layout's own data query, each expression aliased
 * X<register order>. The rows of that query become text lines, one per register and row.
 * MontaCampoLayout and MontaCampoLayoutTesteira pick each expression from the column kinds that
 * describe() reports for the data query, and linhasEtiqueta starts a new line where the alias
 * prefix changes. EtiquetasSessao serves the weighing session's two labels (abattoir destination
 * and production line): it checks each label's layout is set and active, then hands composing and
 * printing to a ThreadEtiqueta, which offers a reprint or calls aoFalhar when printing fails.
 */
#include "labels/MotorLayout.h"

#include <QCoreApplication>
#include <atomic>
#include <optional>

#include "database/NamedParameters.h"
#include "forms/Mensagens.h"
#include "forms/Dialogs.h"
#include "labels/FilaImpressao.h"
#include "labels/GeraEtiquetaProducao.h"
#include "labels/U_EtiquetaZPL.h"
#include "labels/Impressora.h"

namespace kavro::etiquetas {

namespace {
// the context of these texts in the translation files
struct Tr {
  Q_DECLARE_TR_FUNCTIONS(kavro::Etiquetas)
};
}  // namespace

namespace {

// Decimal comma and thousands point: the plant's labels were always
// printed that way, whatever the server's own settings.
const QString kNls = QStringLiteral("'NLS_NUMERIC_CHARACTERS='',.'''");

// Builds an SQL string literal with inner quotes doubled: O'Neil becomes 'O''Neil'.
QString literal(const QString& texto) {
  QString t = texto;
  t.replace(QLatin1Char('\''), QLatin1String("''"));
  return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// The column name as a quoted identifier; a double quote inside is doubled
// so a field's content can never end the identifier early.
QString identificador(const QString& coluna) {
  // Example: a"b becomes "a""b".
  QString t = coluna;
  t.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + t + QLatin1Char('"');
}

QString largura(const QVariant& tamanho) {
  // A null or non-integer size gives NULL, which makes the RPAD built from it NULL on the server.
  if (tamanho.isNull()) return QStringLiteral("NULL");
  bool ok = false;
  const qlonglong w = tamanho.toLongLong(&ok);
  return ok ? QString::number(w) : QStringLiteral("NULL");
}

// The data query's column a variable field names: the exact name, as the
// quoted identifier will find it; failing that, the same name in another
// case (the server will then refuse the identifier with its own words).
std::optional<db::ColumnKind> tipoDaColuna(const TiposColunas& colunas, const QString& nome) {
  // The exact name is tried first, so two columns that differ only in case resolve to the exact
  // one.
  for (const auto& c : colunas)
    if (c.name == nome) return c.kind;
  for (const auto& c : colunas)
    if (c.name.compare(nome, Qt::CaseInsensitive) == 0) return c.kind;
  return std::nullopt;
}

// A variable field naming no column of the data query throws, which abandons the whole label.
db::ColumnKind exigeColuna(const TiposColunas& colunas, const QString& nome) {
  const auto tipo = tipoDaColuna(colunas, nome);
  // spelled out: lupdate reads this function as a member of "db" and would
  // file a Tr::tr here under the wrong context
  if (!tipo)
    throw Error(
        QCoreApplication::translate("kavro::Etiquetas", "Campo '%1' não encontrado na consulta do layout.").arg(nome));
  return *tipo;
}

void acrescenta(QString& selecao, const QString& expressao, const CampoLayout& campo, const QString& sufixo = {}) {
  // The first expression opens the list with SELECT; each later one is joined with a comma.
  selecao += selecao.isEmpty() ? QStringLiteral("SELECT ") : QStringLiteral(", ");
  // The alias ties the field to its register: every field of register 2 is X2, and a Unicode one
  // X2UNICODE.
  selecao += expressao + QStringLiteral(" AS X") + QString::number(campo.ordemRegistro) + sufixo;
}

enum class Forma { Constante, Numero, DataHora, Texto, Nenhuma };

// Long text is accepted only by the testeira variant. Any unlisted kind gives Nenhuma, and the
// field is skipped.
Forma formaDoTipo(db::ColumnKind kind, bool aceitaMemo) {
  switch (kind) {
    case db::ColumnKind::Number: return Forma::Numero;
    case db::ColumnKind::DateTime: return Forma::DataHora;
    case db::ColumnKind::String: return Forma::Texto;
    case db::ColumnKind::LongText: return aceitaMemo ? Forma::Texto : Forma::Nenhuma;
    default: return Forma::Nenhuma;
  }
}

QString expressaoLivre(Forma forma, const CampoLayout& campo) {
  const QString col = identificador(campo.conteudo);
  switch (forma) {
    // A constant field prints its content text itself, as a literal.
    case Forma::Constante: return literal(campo.conteudo);
    case Forma::Numero:
      // Numbers go through kavro.to_char with the field's format and the NLS argument, giving the
      // decimal comma and thousands point.
      return QStringLiteral("kavro.to_char(%1, %2, %3)").arg(col, literal(campo.formato), kNls);
    case Forma::DataHora: return QStringLiteral("TO_CHAR(%1, %2)").arg(col, literal(campo.formato));
    case Forma::Texto: return col;
    case Forma::Nenhuma: break;
  }
  return {};
}

QString expressaoFixa(Forma forma, const CampoLayout& campo) {
  const QString w = largura(campo.tamanho);
  // Formatted numbers carry a sign position in front: trimmed before the
  // padding, or every number would start one blank to the right.
  if (forma == Forma::Numero)
    return QStringLiteral("RPAD(TRIM(%1), %2)").arg(expressaoLivre(forma, campo), w);
  // A fixed field is right-padded with blanks to tamanho; RPAD also cuts a longer value down to
  // that width.
  return QStringLiteral("RPAD(%1, %2)").arg(expressaoLivre(forma, campo), w);
}

QString valorTexto(const db::Result& r, int linha, int coluna) {
  // A SQL NULL becomes an empty string, so it adds nothing to the line.
  if (r.isNull(linha, coluna)) return {};
  return r.value(linha, coluna).toString();
}

// The label is the name up to the first underscore: "x12_a" gives "x12", and a name without one is
// kept whole.
QString rotuloColuna(const QString& nome) { return nome.section(QLatin1Char('_'), 0, 0); }

QVariant comoData(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return {};
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
  if (v.typeId() == QMetaType::QDate) return v;
  // Other types are converted; one that does not parse binds NULL rather than an invalid date.
  const QDate d = v.toDate();
  return d.isValid() ? QVariant(d) : QVariant();
}

QVariant comoTexto(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return {};
  return v.toString();
}

// Every value a label binds must be a parameter of the layout's query: a
// layout that does not ask for one is a configuration fault the plant has
// always been told about, not a value to drop silently.
void confereParametros(const QString& sqlLayout, const db::Params& parametros) {
  // Names are matched without case. Only surplus values are refused; a declared parameter with no
  // value is not checked here.
  const QStringList declarados = db::parseNamedParameters(sqlLayout).names;
  for (const auto& [nome, v] : parametros.values()) {
    if (!declarados.contains(nome, Qt::CaseInsensitive))
      throw Error(Tr::tr("Parâmetro '%1' não encontrado no SQL do layout.").arg(nome));
  }
}

}  // namespace

// The optional column is selected only on request, and deLinha reads it only when the result has
// it.
QString sqlCamposLayout(bool comEliminaEspaco) {
  return QStringLiteral(
             "SELECT r.ordem AS ordem_registro, l.id_layout_exp_campo, l.id_layout_exp_registro, l.ordem, l.tipo,"
             " l.formato, l.tamanho, l.conteudo, l.nome, r.fixo%1"
             "  FROM kavro_ven.layout_exp_campo l"
             "  JOIN kavro_ven.layout_exp_registro r ON r.id_layout_exp_registro = l.id_layout_exp_registro"
             " WHERE r.id_layout_exp = CAST(:id_layout_exp AS numeric)"
             " ORDER BY r.ordem, l.ordem")
      .arg(comEliminaEspaco ? QStringLiteral(", l.elimina_espaco_vazio") : QString());
}

CampoLayout CampoLayout::deLinha(const db::Result& campos, int linha) {
  CampoLayout c;
  c.ordemRegistro = campos.value(linha, QStringLiteral("ordem_registro")).toInt();
  c.tipo = campos.value(linha, QStringLiteral("tipo")).toString();
  c.formato = campos.value(linha, QStringLiteral("formato")).toString();
  c.tamanho = campos.value(linha, QStringLiteral("tamanho"));
  c.conteudo = campos.value(linha, QStringLiteral("conteudo")).toString();
  c.fixo = campos.value(linha, QStringLiteral("fixo")).toInt() == 1;
  // Queries built with sqlCamposLayout(false) have no such column, so the flag keeps its default.
  if (campos.columnIndex(QStringLiteral("elimina_espaco_vazio")) >= 0)
    c.eliminaEspacoVazio = campos.value(linha, QStringLiteral("elimina_espaco_vazio")).toInt() == 1;
  return c;
}

void MontaCampoLayout(QString& TempSQL, const CampoLayout& campo, const TiposColunas& colunas) {
  Forma forma = Forma::Constante;
  // Any type other than "V" stays a constant. A "V" field whose column has an unsupported kind is
  // skipped, and one without a column throws.
  if (campo.tipo == QLatin1String("V")) forma = formaDoTipo(exigeColuna(colunas, campo.conteudo), false);
  if (forma == Forma::Nenhuma) return;
  acrescenta(TempSQL, campo.fixo ? expressaoFixa(forma, campo) : expressaoLivre(forma, campo), campo);
}

void MontaCampoLayoutTesteira(QString& selecao, const CampoLayout& campo, const TiposColunas& colunas,
                              bool& unicode) {
  const bool campoUnicode = campo.tipo == QLatin1String("U");
  Forma forma = Forma::Constante;
  if (campo.tipo == QLatin1String("V") || campoUnicode)
    forma = formaDoTipo(exigeColuna(colunas, campo.conteudo), true);
  if (forma == Forma::Nenhuma) return;
  QString expressao;
  // Removing blank space takes precedence over the fixed width: the free expression is trimmed and
  // never padded.
  if (campo.eliminaEspacoVazio) {
    const QString livre = expressaoLivre(forma, campo);
    expressao = QStringLiteral("TRIM(%1)").arg(livre);
  } else {
    expressao = campo.fixo ? expressaoFixa(forma, campo) : expressaoLivre(forma, campo);
  }
  const bool sufixo = campoUnicode && forma != Forma::Constante;
  // Only set, never cleared: the caller starts the flag false and reads it after all fields.
  if (sufixo) unicode = true;
  acrescenta(selecao, expressao, campo, sufixo ? QStringLiteral("UNICODE") : QString());
}

// Trailing semicolons are stripped: "SELECT a FROM t;;" becomes "SELECT a FROM t". The newline
// before the closing parenthesis keeps a trailing -- comment in the layout query from swallowing
// it.
QString consultaEtiqueta(const QString& TempSQL, const QString& sqlLayout) {
  // A layout's query is often kept with its closing semicolon; inside the
  // wrapping subquery it would end the statement.
  QString interna = sqlLayout.trimmed();
  while (interna.endsWith(QLatin1Char(';'))) interna = interna.chopped(1).trimmed();
  // The server wants a name for a subquery in FROM.
  const QString envolta = QStringLiteral("(") + interna + QStringLiteral("\n) layout_dados");
  // With no field there is one NULL column, so each data row still yields one empty line.
  if (TempSQL.isEmpty()) return QStringLiteral("SELECT NULL LINHA FROM ") + envolta;
  return TempSQL + QStringLiteral("   FROM ") + envolta;
}

QString aparaLinha(const QString& linha) {
  // Every character with a code of 32 or less (blank, tab, CR, LF, other control characters) is
  // trimmed from both ends; the inside is left as it is.
  qsizetype inicio = 0, fim = linha.size();
  while (inicio < fim && linha.at(inicio).unicode() <= 32) ++inicio;
  while (fim > inicio && linha.at(fim - 1).unicode() <= 32) --fim;
  return linha.mid(inicio, fim - inicio);
}

QStringList linhasEtiqueta(const db::Result& resultado) {
  QStringList linhas;
  const int colunas = resultado.columnCount();
  QStringList rotulos;
  for (int c = 0; c < colunas; ++c) rotulos << rotuloColuna(resultado.columnName(c));
  for (int r = 0; r < resultado.rowCount(); ++r) {
    QString linha;
    for (int c = 0; c < colunas; ++c) {
      // Example: columns x1, x1, x2 holding "A", "B ", "C" give the lines "AB" and "C" for each
      // row.
      if (c > 0 && rotulos[c] != rotulos[c - 1]) {
        linhas << aparaLinha(linha);
        linha.clear();
      }
      linha += valorTexto(resultado, r, c);
    }
    // A result without columns yields no lines at all.
    if (colunas > 0) linhas << aparaLinha(linha);
  }
  return linhas;
}

QString textoUnicode(const db::Result& resultado) {
  QString texto;
  for (int r = 0; r < resultado.rowCount(); ++r) {
    for (int c = 0; c < resultado.columnCount(); ++c) {
      const QString v = valorTexto(resultado, r, c);
      // Columns whose label contains UNICODE hold hex text that is decoded; everything is joined
      // into one text, with no break between registers or rows.
      texto += rotuloColuna(resultado.columnName(c)).contains(QLatin1String("UNICODE"), Qt::CaseInsensitive)
                   ? HexParaTexto(v)
                   : v;
    }
  }
  return texto;
}

bool layoutAtivo(const QVariant& ativo) {
  if (ativo.isNull() || !ativo.isValid()) return false;
  // "S" in any case, or any non-zero number, means active: "1" is true, while "0.0", "N", blank
  // and null are false.
  const QString t = ativo.toString().trimmed().toUpper();
  if (t == QLatin1String("S")) return true;
  bool ok = false;
  const double n = t.toDouble(&ok);
  return ok && n != 0;
}

// The lines of one register/field label, composed over its data query with
// the select list `TempSQL` (the session's own for its labels); the list is
// empty again however this ends.
static QStringList compoeComLista(TDatabase& db, double idLayout, const QString& sqlLayout,
                                  const db::Params& parametros, QString& TempSQL) {
  // Cleared first, so a list left from an earlier label cannot leak into this one.
  TempSQL.clear();
  // The guard empties the list even when an exception leaves the function.
  struct Limpa {
    QString& lista;
    ~Limpa() { lista.clear(); }
  } limpa{TempSQL};
  confereParametros(sqlLayout, parametros);
  // The data query's column kinds decide each field's expression before the label query is built.
  const TiposColunas colunas = db.connection().describe(sqlLayout);
  const db::Result campos = db.exec(sqlCamposLayout(false), {{QStringLiteral("id_layout_exp"), idLayout}});
  for (int i = 0; i < campos.rowCount(); ++i) MontaCampoLayout(TempSQL, CampoLayout::deLinha(campos, i), colunas);
  // The parameters are bound to the wrapped query, whose inner part declares them.
  const db::Result etiqueta = db.exec(consultaEtiqueta(TempSQL, sqlLayout), parametros);
  return linhasEtiqueta(etiqueta);
}

QStringList imprimeLayout(TDatabase& db, double idLayout, const QString& sqlLayout, const db::Params& parametros,
                          const QString& porta) {
  QString lista;
  const QStringList linhas = compoeComLista(db, idLayout, sqlLayout, parametros, lista);
  FilaImpressao::executa(porta, FilaImpressao::trabalhoLinhas(porta, linhas));
  return linhas;
}

// ---------------------------------------------------------------- session

EtiquetasSessao::EtiquetasSessao(TDatabase& db, SessaoEtiquetas& sessao, std::function<QDate()> dataProducao)
    : db_(db), sessao_(sessao), dataProducao_(std::move(dataProducao)) {}

void EtiquetasSessao::instala() {
  // Both callbacks capture this, so the object must outlive the session's use of them.
  sessao_.instalaImpressaoEtiquetas([this] { ImprimeEtiquetaDestinoAbate(); },
                                    [this] { ImprimeEtiquetaLinhaProducao(); });
}

void EtiquetasSessao::marcaErro() { sessao_.etiquetaRecusada(); }

void EtiquetasSessao::ImprimeEtiquetaDestinoAbate() {
  // Without a saved weighing there is no label to print, and nothing is reported.
  if (!sessao_.ultimaPesagemGravada()) return;
  const QVariant layout = sessao_.campoDestino(QStringLiteral("LAYOUT"));
  // Each refusal shows its message at font size 15 and tells the session the label was refused
  // through marcaErro.
  if (layout.isNull()) {
    MostraMensagemPadrao(
        Tr::tr("É necessário configurar o Layout de Etiqueta no cadastro Destino do Abate!!!"), 15);
    marcaErro();
    return;
  }
  if (!layoutAtivo(sessao_.campoDestino(QStringLiteral("ATIVO")))) {
    MostraMensagemPadrao(
        Tr::tr("O Layout (%1) encontra-se inativo! Por favor, verifique! ").arg(layout.toString()),
        15);
    marcaErro();
    return;
  }
  db::Params p;
  // Values are normalised before binding: text stays text, and dates lose their time of day.
  p.set(QStringLiteral("LOTE"), comoTexto(sessao_.campoRegistroAbate(QStringLiteral("LOTE_ETIQUETA"))));
  p.set(QStringLiteral("DATA_PRODUCAO"), dataProducao_ ? comoData(dataProducao_()) : QVariant());
  p.set(QStringLiteral("DATA_ABATE"), comoData(sessao_.campoEntrada(QStringLiteral("DATA_ABATE"))));
  p.set(QStringLiteral("DIA"), comoTexto(sessao_.campoRegistroAbate(QStringLiteral("DIA"))));
  imprime(layout, p, Tr::tr("destino", "which of a weighing's labels"));
}

void EtiquetasSessao::ImprimeEtiquetaLinhaProducao() {
  if (!sessao_.ultimaPesagemGravada()) return;
  const QVariant layout = sessao_.campoLinha(QStringLiteral("ID_LAYOUT_ETQ_ENTRADA_DESOSSA"));
  if (layout.isNull()) {
    MostraMensagemPadrao(
        Tr::tr("É necessário configurar o Layout de Etiqueta no Cadastro de Linha de Produção!!!"), 15);
    marcaErro();
    return;
  }
  if (!layoutAtivo(sessao_.campoLinha(QStringLiteral("ETIQUETA_ATIVA")))) {
    MostraMensagemPadrao(Tr::tr("O Layout (%1) encontra-se inativo! Por favor, verifique! ")
                             .arg(sessao_.campoLinha(QStringLiteral("DESCRICAO_ETIQUETA")).toString()),
                         15);
    marcaErro();
    return;
  }
  const QVariant ordem = sessao_.campoEntrada(QStringLiteral("ID_ORDEM_PRODUCAO"));
  db::Params p;
  // The order id is bound as a double; a null id binds NULL.
  p.set(QStringLiteral("ID_ORDEM_PRODUCAO"), ordem.isNull() ? QVariant() : QVariant(ordem.toDouble()));
  imprime(layout, p, Tr::tr("linha", "which of a weighing's labels"));
}

void EtiquetasSessao::imprime(const QVariant& idLayout, const db::Params& parametros, const QString& qual) {
  const double id = idLayout.toDouble();
  const QString porta = sessao_.portaImpressoraEtiquetas();
  const QString etiqueta = descricaoEtiqueta(qual);
  // Dereferenced without a check: both callers return earlier when no weighing is saved.
  const qint64 idPesagem = sessao_.ultimaPesagemGravada()->idPesagemDesossa;
  // The weighing is committed and the screen must get ready for the next
  // unit: composing and printing are the label thread's, and what it could
  // not print comes back here naming the box.
  std::weak_ptr<char> viva = vida_;
  // inicia returns the ticket only after the thread exists, so the id is stored through this
  // shared slot and read later on the session's thread.
  auto idTrabalho = std::make_shared<std::atomic<quint64>>(0);
  auto trabalho = [this, viva, id, parametros, porta, etiqueta, idPesagem, idTrabalho](ContextoEtiqueta& ctx) {
    // Each pass composes and prints from scratch; the loop repeats only when the operator asks to
    // print again.
    for (;;) {
      QString erro;
      try {
        TDatabase& db = ctx.db();
        // The layout's query as the generic lookup reads it: no row, no text.
        const db::Result r = db.exec(
            QStringLiteral("SELECT sql FROM kavro_ven.layout_exp WHERE id_layout_exp = CAST(:id AS numeric)"),
            {{QStringLiteral("id"), id}});
        // A missing row or a null query gives an empty text.
        const QString sqlLayout = r.empty() || r.isNull(0, 0) ? QString() : r.value(0, 0).toString();
        // ID_PESAGEM_DESOSSA is added only when the query declares it, because confereParametros
        // refuses any value the layout does not declare.
        db::Params p = parametros;
        // composed after the weighing, on another connection: the layout is
        // told which weighing, when it asks
        if (idPesagem > 0 && db::parseNamedParameters(sqlLayout).names.contains(QStringLiteral("ID_PESAGEM_DESOSSA"),
                                                                                  Qt::CaseInsensitive))
          p.set(QStringLiteral("ID_PESAGEM_DESOSSA"), double(idPesagem));
        QString lista;
        const QStringList linhas = compoeComLista(db, id, sqlLayout, p, lista);
        FilaImpressao::executa(porta, FilaImpressao::trabalhoLinhas(porta, linhas));
        return;
      } catch (const Abort&) {
        return;
      } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what()).trimmed();
        // An exception with no text still gets the standard send-failure message.
        if (erro.isEmpty()) erro = MsgEnviarDados();
      }
      bool denovo = false;
      const bool mostrou = ctx.naInterface([&] {
        // on the session's thread, after the request was made
        const ResultadoImpressao res{idTrabalho->load(), porta, etiqueta, erro};
        // While the session object exists and aoFalhar is set, the failure goes there and no
        // reprint is offered; otherwise the operator is asked.
        if (auto v = viva.lock(); v && aoFalhar) aoFalhar(res);
        else denovo = perguntaFalhaEtiqueta(res);
      });
      // The job ends if the user interface is gone, if the operator says no, or if the thread is
      // told to finish.
      if (!mostrou || !denovo || ctx.terminar()) return;
    }
  };
  ultimoTrabalho = ThreadEtiqueta::inicia(db_, std::move(trabalho));
  idTrabalho->store(ultimoTrabalho);
}

QString EtiquetasSessao::descricaoEtiqueta(const QString& qual) const {
  const auto g = *sessao_.ultimaPesagemGravada();
  // The box number is preferred when set: "caixa 123 (destino)", otherwise "pesagem 7 (linha)".
  const QString quem = g.numeroCaixa.isEmpty() ? Tr::tr("pesagem %1").arg(QString::number(g.numero))
                                               : Tr::tr("caixa %1").arg(g.numeroCaixa);
  return quem + QStringLiteral(" (") + qual + u')';
}

// Two lines: which label failed and why, then the reassurance that the weighing is already saved.
QString textoFalhaEtiqueta(const ResultadoImpressao& r) {
  return Tr::tr("Etiqueta da %1 não impressa: %2").arg(r.etiqueta, r.erro) + QStringLiteral("\n") +
         Tr::tr("A pesagem está gravada.");
}

void mostraFalhaEtiqueta(const ResultadoImpressao& r) { MostraMensagemPadrao(textoFalhaEtiqueta(r), 15, true); }

bool perguntaFalhaEtiqueta(const ResultadoImpressao& r) {
  MessageRequest m;
  m.style = MessageStyle::Padrao;
  m.text = textoFalhaEtiqueta(r) + QStringLiteral("\n") + Tr::tr("Imprimir novamente?");
  m.fontSize = 15;
  m.errorSound = true;
  m.kind = MsgKind::Confirmation;
  m.buttons = BtnYes | BtnNo;
  // No is the default, so a stray Enter does not send the label again.
  m.defaultButton = BtnNo;
  return dialogs().message(m) == BtnYes;
}

}  // namespace kavro::etiquetas
