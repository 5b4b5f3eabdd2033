#pragma once
// The search dialog's statement: the caller's query wrapped so that one
// word-search condition and one ordering can be swapped in and out between
// marker lines, the operator's word always travelling as a bound value.
#include <QString>
#include <QStringList>
#include <memory>

#include "database/Connection.h"

namespace kavro {

class TQuery;

// How the search dialog is used: only to pick a row, or with the word search.
enum pgStyle { pgSingle, pgWordSearch };

// The operator list, in the order the dialog shows it.
enum class OperadorPesquisa { Iniciado, Finalizado, Contendo, Igual, Menor, MenorIgual, Maior, MaiorIgual, Diferente };

// The case options: compare upper-cased, lower-cased, or exactly as typed.
enum class CaixaPesquisa { Maiusculas, Minusculas, Identico };

namespace pesquisa {

inline const QString kMarcadorWhere = QStringLiteral("/* Clausula WHERE */");
inline const QString kMarcadorOrderBy = QStringLiteral("/* Clausula ORDER BY */");
// The one parameter a search condition binds.
inline const QString kParametroPalavra = QStringLiteral("palavra");

// "Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"
const QStringList& textosOperadores();

// A column name as a quoted identifier ("a""b" for a"b).
QString identificador(const QString& nome);

// The lines of a freshly opened search: the caller's statement as a derived
// table, the WHERE marker, the ORDER BY marker and, when an ordering field
// is given, its ORDER BY line.
QStringList linhasIniciais(const QString& statement, const QString& campoOrdem);

// The word as the server reads a number: the operators type numbers as the
// grid shows them ("1.234,5"); a plain "2.5" is left alone.
QString numeroDigitado(const QString& palavra);

// The server type a comparison converts the word to, for a column of this
// type: numbers and dates compare as such; empty when the column compares
// as text.
QString tipoComparacao(unsigned int typeOid);

struct Condicao {
  QString linha;  // "WHERE <column expression> <predicate>"
  QString valor;  // what :palavra is bound to
};

// The condition for a word typed against a column of the result.
Condicao montaCondicao(const QString& coluna, unsigned int typeOid, OperadorPesquisa operador, CaixaPesquisa caixa,
                       const QString& palavra);

// Replaces whatever lies between the last WHERE marker and the last ORDER BY
// marker with the marker and this line (an empty line: no condition).
void trocaCondicao(QStringList& linhas, const QString& linhaWhere);

// Replaces the last ORDER BY marker and everything after it with the marker
// and an ordering by this column.
void trocaOrdem(QStringList& linhas, const QString& coluna);

}  // namespace pesquisa

// The statement behind the search dialog, run on "Data_Base". Each failure
// leaves the lines, the bound word and the last result as they were, so the
// operator keeps seeing what was there.
class PesquisaGlobal {
 public:
  PesquisaGlobal();
  ~PesquisaGlobal();
  PesquisaGlobal(const PesquisaGlobal&) = delete;
  PesquisaGlobal& operator=(const PesquisaGlobal&) = delete;

  // Starts from scratch: no condition, the given ordering only. `params` are
  // the statement's own bound values; they travel with every search and
  // ordering afterwards, next to the word. Throws when the statement fails
  // to open or binds the word's own name.
  void abre(const QString& statement, const QString& campoOrdem, const db::Params& params = db::Params());
  // Replaces the condition with a search on a column of the current result
  // and returns how many rows the result has now.
  int localiza(int coluna, OperadorPesquisa operador, CaixaPesquisa caixa, const QString& palavra);
  // Orders by a column of the current result (by its name); the condition stays.
  void ordena(const QString& coluna);
  void fecha();

  bool aberta() const;
  const db::Result& resultado() const { return resultado_; }
  const QStringList& linhas() const { return linhas_; }
  QString sql() const { return linhas_.join(u'\n'); }
  // The word bound to the current condition (null when there is none).
  QVariant palavraVinculada() const;

 private:
  void executa(const QStringList& linhas, const db::Params& params);

  std::unique_ptr<TQuery> query_;
  QStringList linhas_;
  db::Params base_;    // the caller's bound values
  db::Params params_;  // what the current statement binds: base_ and the word
  db::Result resultado_;
};

}  // namespace kavro
