#pragma once
// Every row of the tables a weighing and its reversal write (stock boxes,
// the stock ledger, the weighings, the quartering, the by-product rows), as
// sorted text: two snapshots are equal exactly when nothing in them
// changed. A column may be masked where a test knows it changes for a
// reason of its own (a pallet taken down clears its boxes' id_pallet, and
// a reversal does not put a box back on a dismantled pallet).
#include <QString>
#include <QStringList>

#include "database/Connection.h"

namespace kavro::test {

inline const QStringList& tabelasEstoquePadrao() {
  static const QStringList t{"kavro_pcp.lote_entrada", "kavro_ven.conta_corrente_produto", "kavro_pec.pesagem_desossa",
                             "kavro_pcp.quarteio", "kavro_pec.pesagem_desossa_capote"};
  return t;
}

// `mascaradas`: "table.column" left out of the rows of that table.
inline QString tabelasEstoque(db::Connection& su, const QStringList& tabelas = tabelasEstoquePadrao(),
                              const QStringList& mascaradas = {}) {
  QString t;
  for (const QString& tabela : tabelas) {
    QStringList colunas;
    for (const QString& m : mascaradas)
      if (m.section('.', 0, -2) == tabela) colunas << m.section('.', -1);
    // masked columns go by name from the row's json; none masked: the row as it is
    const QString linha = colunas.isEmpty() ? QStringLiteral("T::text")
                                            : QStringLiteral("(to_jsonb(T) - CAST(:mascaradas AS text[]))::text");
    db::Params p;
    if (!colunas.isEmpty()) p.set(QStringLiteral("mascaradas"), "{" + colunas.join(',') + "}");
    t += tabela + ":\n" +
         su.exec(QString("SELECT coalesce(string_agg(%1, E'\\n' ORDER BY %1), '') FROM %2 T").arg(linha, tabela), p)
             .value(0, 0)
             .toString() +
         "\n";
  }
  return t;
}

}  // namespace kavro::test
