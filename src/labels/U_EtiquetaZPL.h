#pragma once
// Template labels: finished printer code (ZPL) stored with a layout for
// each printer resolution, filled row by row from the layout's data query;
// and the writers that put a label text on a port by its name.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "database/U_Datamodule_Library.h"

namespace kavro::etiquetas {

// Type codes of a label query parameter, as the data layer numbers them.
enum TipoDadosParametro : int { tdString = 1, tdInteger = 3, tdFloat = 6, tdDateTime = 11 };

// One named parameter of a label query.
struct TParametrosEtiqueta {
  QString nome;       // as written in the SQL; matched without case
  QVariant valor;     // null allowed
  int tipoDados = tdString;
};
using PParametrosEtiqueta = TParametrosEtiqueta*;

// Owns its records.
class TParametrosEtiquetaList {
 public:
  int Add(PParametrosEtiqueta value);  // takes the record; returns its index
  int Add(const TParametrosEtiqueta& value) { return Add(new TParametrosEtiqueta(value)); }
  PParametrosEtiqueta Get(int index) const { return itens_.at(static_cast<size_t>(index)).get(); }
  // The first record whose name equals ParamName without case; nullptr when none.
  PParametrosEtiqueta GetParam(const QString& ParamName) const;
  int Count() const { return static_cast<int>(itens_.size()); }

 private:
  std::vector<std::unique_ptr<TParametrosEtiqueta>> itens_;
};

// Prints template layout `idLayout`: one label per row of its data query
// (`sqlFixa` when not empty), each sent to `porta` and stamped as a use of
// the layout. `resolucao` "1", "2", "3" (203, 300, 600 dpi), or empty for
// the station's setting. Throws kavro::Error with the operator's message;
// labels already sent stay printed. The list stays the caller's. Each label
// waits for the printer (EnviaDadosImpressora): the label requests' caller,
// which runs off the screen's thread and must know every label's outcome.
bool ImprimirEtiquetaZPL(const TParametrosEtiquetaList& lista, const QString& porta, const QString& sqlFixa,
                         const QString& resolucao, double idLayout, TDatabase& db = dataBase());

// The template of one row filled: "<<COLUMN>>" by the value as text,
// "<<UNICODE COLUMN>>" by the value decoded from hexadecimal UTF-16. A
// placeholder is filled only when it occurs in the column's own spelling;
// then every spelling of it is.
QString PreencheModeloEtiqueta(const QString& modelo, const QStringList& colunas, const QVariantList& valores);

// A value as the label shows it: numbers with a decimal point, dates
// "dd/mm/yyyy", null empty.
QString TextoValorEtiqueta(const QVariant& valor);

// One text to a port through the station's printer layer; nothing for a
// blank text. Throws with the port messages. It waits its turn on the
// port's worker (FilaImpressao::executa) and then for the printer: the
// template labels and label files are for the background label requests,
// never for the screen's thread.
void EnviaDadosImpressora(const QString& dados, const QString& porta);

// A label file of the label requests to a port, its lines joined without a
// separator and sent as one line, waiting as EnviaDadosImpressora does.
// Never throws: every problem is shown
// through `mensagem` (the standard dialog, size 20, error sound, when
// empty). Returns the error flag: false when the label was sent.
bool EnviaArquivoPorta(const QString& arquivo, const QString& porta,
                       const std::function<void(const QString&)>& mensagem = {});

// Text as the plant's Windows code page (1252) writes it; characters it
// cannot hold become '?'.
QByteArray TextoWindows1252(const QString& texto);

// The printer messages.
QString MsgAbrirConexao(const QString& porta);
QString MsgAbrirPorta(const QString& porta);
QString MsgEnviarDados();
QString MsgFecharConexao();

}  // namespace kavro::etiquetas
