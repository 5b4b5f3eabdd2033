#pragma once
// The reversal record of the weighing screen (TEtiqueta): the weighing a
// label was weighed as, filled by the reversal dialog or by the last
// weighing's reversal (F10), and the reversal of that weighing on the
// server. The screen decides when and shows what happened; this unit only
// reads the label's weighing and undoes it in the caller's transaction.
#include <QDate>
#include <QString>
#include <optional>

namespace kavro {

class TDatabase;
namespace db {
class Result;
}

// What asked for the reversal.
enum class EstornoTipo { ETIQUETA, ULTIMA_PESAGEM };
struct TTipoEstorno {
  EstornoTipo Estono = EstornoTipo::ETIQUETA;
};

struct TEtiqueta {
  TTipoEstorno tipoEstorno;
  QString CodigoBarras;  // the weighing's traceability label
  int flagProdutoComposto = 0;
  double idLoteEntrada = 0;
  QString especieMovimento, numeroCaixa, tipoMovimento;
  double peso = 0, idParametroLote = 0, quantidade = 0, idLinhaProducao = 0, codigoAlmoxarifado = 0,
         sequencialProduto = 0;
  int flagDesossa = 0;
  double idQuarteio = 0;
  double idPesagemDesossa = 0;
  QString codigoProduto, descricaoProduto, numeroLote;
  QDate dataProducao;
  double pesoBruto = 0, taraTotal = 0;
  // true only when the operator confirmed the reversal
  bool ConfimadoEstorno = false;
};

// Every field empty: texts empty, numbers 0, the flag false.
void LimparEtiqueta(TEtiqueta& etiqueta);

namespace estorno {

// The record from row `linha` of sql::estorno::etiqueta(); the flag and
// the kind are left as they are.
void preencheEtiqueta(TEtiqueta& etiqueta, const db::Result& r, int linha = 0);

// What a label was weighed as in the order: `tipo` "R" a traceability
// label, "C" a box number, "P" a weighing id. Nothing when the order has no
// such weighing.
std::optional<TEtiqueta> consultaEtiqueta(TDatabase& db, const QString& tipo, const QString& etiqueta,
                                          double idOrdemProducao);

// Undoes the record's weighing in the connection's open transaction (the
// caller starts, commits and rolls back) when it is confirmed; how many
// weighings it undid. A database error is thrown with the server's words.
int estornaEtiqueta(TDatabase& db, const TEtiqueta& etiqueta);

}  // namespace estorno
}  // namespace kavro
