#include "forms/PesquisaGlobal.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include "database/Errors.h"
#include "database/U_Datamodule_Library.h"

namespace kavro {

namespace {
// the context of these texts in the translation files
struct Tr {
  Q_DECLARE_TR_FUNCTIONS(kavro::Formularios)
};
}  // namespace

namespace {

// Type OIDs of the built-in types a search handles by type (pg_type.dat).
enum : unsigned int {
  INT8OID = 20, INT2OID = 21, INT4OID = 23, TEXTOID = 25, FLOAT4OID = 700, FLOAT8OID = 701,
  BPCHAROID = 1042, VARCHAROID = 1043, DATEOID = 1082, TIMEOID = 1083, TIMESTAMPOID = 1114,
  TIMESTAMPTZOID = 1184, NUMERICOID = 1700,
};

bool ehTexto(unsigned int oid) { return oid == TEXTOID || oid == VARCHAROID || oid == BPCHAROID; }

bool ehNumero(unsigned int oid) {
  switch (oid) {
    case INT2OID: case INT4OID: case INT8OID: case NUMERICOID: case FLOAT4OID: case FLOAT8OID: return true;
    default: return false;
  }
}

qsizetype ultimaMarca(const QStringList& linhas, const QString& marca) {
  for (qsizetype i = linhas.size() - 1; i >= 0; --i)
    if (linhas[i].trimmed() == marca) return i;
  return -1;
}

}  // namespace

namespace pesquisa {

const QStringList& textosOperadores() {
  static const QStringList textos{QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
                                  QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
                                  QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
  return textos;
}

QString identificador(const QString& nome) {
  QString q = nome;
  q.replace(u'"', QStringLiteral("\"\""));
  return u'"' + q + u'"';
}

QStringList linhasIniciais(const QString& statement, const QString& campoOrdem) {
  // The server insists on a name for a derived table; nothing refers to it.
  QStringList linhas{QStringLiteral("SELECT * FROM ("), statement, QStringLiteral(") pesquisa"), kMarcadorWhere,
                     kMarcadorOrderBy};
  const QString campo = campoOrdem.trimmed();
  if (!campo.isEmpty()) linhas << QStringLiteral("ORDER BY ") + identificador(campo);
  return linhas;
}

QString numeroDigitado(const QString& palavra) {
  // "1.234" or "1.234,56": dots group thousands. "12,5": a decimal comma.
  static const QRegularExpression agrupado(QStringLiteral(R"(^[+-]?\d{1,3}(\.\d{3})+(,\d*)?$)"));
  static const QRegularExpression decimalVirgula(QStringLiteral(R"(^[+-]?(\d+,\d*|,\d+)$)"));
  const QString w = palavra.trimmed();
  if (!agrupado.match(w).hasMatch() && !decimalVirgula.match(w).hasMatch()) return w;
  QString s = w;
  s.remove(u'.');
  s.replace(u',', u'.');
  return s;
}

QString tipoComparacao(unsigned int oid) {
  switch (oid) {
    case INT2OID: case INT4OID: case INT8OID: case NUMERICOID:
      // numeric rather than the column's own integer type, so "< 2,5" works
      return QStringLiteral("numeric");
    case FLOAT4OID: case FLOAT8OID: return QStringLiteral("double precision");
    case DATEOID: return QStringLiteral("date");
    case TIMEOID: return QStringLiteral("time");
    case TIMESTAMPOID: return QStringLiteral("timestamp");
    case TIMESTAMPTZOID: return QStringLiteral("timestamptz");
    default: return QString();
  }
}

Condicao montaCondicao(const QString& coluna, unsigned int oid, OperadorPesquisa operador, CaixaPesquisa caixa,
                       const QString& palavra) {
  const QString palavraLimpa = palavra.trimmed();
  const QString coluna_ = identificador(coluna);
  const QString parametro = u':' + kParametroPalavra;
  const bool padrao = operador == OperadorPesquisa::Iniciado || operador == OperadorPesquisa::Finalizado ||
                      operador == OperadorPesquisa::Contendo;
  const QString tipo = tipoComparacao(oid);

  Condicao c;
  QString expressao;
  QString valorExpressao;
  if (!padrao && !tipo.isEmpty()) {
    // Numbers and dates compare by value; a word the server cannot read as
    // one fails the statement, which is what the operator should see.
    expressao = coluna_;
    valorExpressao = QStringLiteral("CAST(%1 AS %2)").arg(parametro, tipo);
    c.valor = ehNumero(oid) ? numeroDigitado(palavraLimpa) : palavraLimpa;
  } else {
    const QString base = ehTexto(oid) ? coluna_ : coluna_ + QStringLiteral("::text");
    switch (caixa) {
      case CaixaPesquisa::Maiusculas:
        // The server folds the word too: both sides follow the same case
        // rules whatever the database's locale makes of accented letters.
        expressao = QStringLiteral("Upper(%1)").arg(base);
        valorExpressao = QStringLiteral("Upper(%1)").arg(parametro);
        c.valor = palavraLimpa.toUpper();
        break;
      case CaixaPesquisa::Minusculas:
        expressao = QStringLiteral("Lower(%1)").arg(base);
        valorExpressao = QStringLiteral("Lower(%1)").arg(parametro);
        c.valor = palavraLimpa.toLower();
        break;
      case CaixaPesquisa::Identico:
        expressao = base;
        valorExpressao = parametro;
        c.valor = palavraLimpa;
        break;
    }
    // The typed word is matched as typed: a backslash, "%" or "_" in it is
    // that character, not part of the pattern's syntax.
    if (padrao) {
      c.valor.replace(u'\\', QStringLiteral("\\\\"));
      c.valor.replace(u'%', QStringLiteral("\\%"));
      c.valor.replace(u'_', QStringLiteral("\\_"));
    }
    if (operador == OperadorPesquisa::Iniciado) c.valor = c.valor + u'%';
    else if (operador == OperadorPesquisa::Finalizado) c.valor = u'%' + c.valor;
    else if (operador == OperadorPesquisa::Contendo) c.valor = u'%' + c.valor + u'%';
  }
  const QString predicado = padrao ? QStringLiteral("LIKE") : textosOperadores().at(static_cast<int>(operador));
  c.linha = QStringLiteral("WHERE %1 %2 %3").arg(expressao, predicado, valorExpressao);
  if (padrao) c.linha += QStringLiteral(" ESCAPE '\\'");
  return c;
}

void trocaCondicao(QStringList& linhas, const QString& linhaWhere) {
  const qsizetype where = ultimaMarca(linhas, kMarcadorWhere);
  const qsizetype orderBy = ultimaMarca(linhas, kMarcadorOrderBy);
  if (where < 0 || orderBy < where)
    throw Error(Tr::tr("A instrução da pesquisa perdeu a marca da cláusula WHERE."));
  linhas.erase(linhas.begin() + where, linhas.begin() + orderBy);
  QStringList novas{kMarcadorWhere};
  if (!linhaWhere.isEmpty()) novas << linhaWhere;
  for (qsizetype i = 0; i < novas.size(); ++i) linhas.insert(where + i, novas[i]);
}

void trocaOrdem(QStringList& linhas, const QString& coluna) {
  const qsizetype orderBy = ultimaMarca(linhas, kMarcadorOrderBy);
  if (orderBy < 0) throw Error(Tr::tr("A instrução da pesquisa perdeu a marca da cláusula ORDER BY."));
  linhas.erase(linhas.begin() + orderBy, linhas.end());
  linhas << kMarcadorOrderBy << QStringLiteral("ORDER BY ") + identificador(coluna);
}

}  // namespace pesquisa

PesquisaGlobal::PesquisaGlobal() = default;
PesquisaGlobal::~PesquisaGlobal() = default;

bool PesquisaGlobal::aberta() const { return query_ && query_->active(); }

QVariant PesquisaGlobal::palavraVinculada() const {
  const QVariant* v = params_.find(pesquisa::kParametroPalavra);
  return v ? *v : QVariant();
}

void PesquisaGlobal::fecha() {
  // A query of its own per opening: "Data_Base" may be a different
  // connection every time the dialog is used.
  query_.reset();
}

void PesquisaGlobal::executa(const QStringList& linhas, const db::Params& params) {
  if (!query_) throw Error(Tr::tr("A pesquisa não está aberta."));
  query_->SQL = linhas;
  query_->params() = params;
  query_->open();
  linhas_ = linhas;
  params_ = params;
  resultado_ = query_->result();
}

void PesquisaGlobal::abre(const QString& statement, const QString& campoOrdem, const db::Params& params) {
  fecha();
  linhas_.clear();
  base_ = db::Params();
  params_ = db::Params();
  resultado_ = db::Result();
  // The word is bound under its own name: a caller's value of that name
  // would be silently replaced by the first search.
  for (const auto& [nome, valor] : params.values())
    if (nome.compare(pesquisa::kParametroPalavra, Qt::CaseInsensitive) == 0)
      throw Error(Tr::tr("O parâmetro :%1 é reservado à palavra da pesquisa.").arg(nome));
  query_ = std::make_unique<TQuery>(dataBase());
  executa(pesquisa::linhasIniciais(statement, campoOrdem), params);
  base_ = params;
}

int PesquisaGlobal::localiza(int coluna, OperadorPesquisa operador, CaixaPesquisa caixa, const QString& palavra) {
  if (coluna < 0 || coluna >= resultado_.columnCount())
    throw Error(Tr::tr("Escolha a coluna da pesquisa."));
  const pesquisa::Condicao c =
      pesquisa::montaCondicao(resultado_.columnName(coluna), resultado_.columnType(coluna), operador, caixa, palavra);
  QStringList linhas = linhas_;
  pesquisa::trocaCondicao(linhas, c.linha);
  db::Params params = base_;
  params.set(pesquisa::kParametroPalavra, c.valor);
  executa(linhas, params);
  return resultado_.rowCount();
}

void PesquisaGlobal::ordena(const QString& coluna) {
  QStringList linhas = linhas_;
  pesquisa::trocaOrdem(linhas, coluna);
  executa(linhas, params_);
}

}  // namespace kavro
