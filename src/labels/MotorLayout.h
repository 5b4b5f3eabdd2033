#pragma once
// The register/field label layouts of kavro_ven.layout_exp: a layout's data
// query is wrapped in a select list built from its fields, one expression
// per field, labelled by register, and every row of the result becomes the
// label's lines. The weighing session prints with `MontaCampoLayout`; the
// background label requests compose with `MontaCampoLayoutTesteira`, which
// knows Unicode fields and trimming.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

#include "database/Connection.h"
#include "database/U_Datamodule_Library.h"

namespace kavro {
class PesagemDesossaDetalhe;
}

namespace kavro::etiquetas {

// The field list of a layout, ordered by register and field order. The
// request variant also reads elimina_espaco_vazio.
QString sqlCamposLayout(bool comEliminaEspaco);

// One row of the field list as the composers read it.
struct CampoLayout {
  int ordemRegistro = 0;
  QString tipo;
  QString formato;
  QVariant tamanho;  // null when the field has no width
  QString conteudo;
  bool fixo = false;
  bool eliminaEspacoVazio = false;
  static CampoLayout deLinha(const db::Result& campos, int linha);
};

// Column kinds of the layout's data query, by exact column name.
using TiposColunas = std::vector<db::ColumnInfo>;

// Appends the field's expression to the session's select list `TempSQL`
// ("SELECT " before the first one, ", " before the others).
void MontaCampoLayout(QString& TempSQL, const CampoLayout& campo, const TiposColunas& colunas);

// The request composer: appends to `selecao` and raises `unicode` when the
// field is a Unicode column.
void MontaCampoLayoutTesteira(QString& selecao, const CampoLayout& campo, const TiposColunas& colunas, bool& unicode);

// The label query around the layout's data query.
QString consultaEtiqueta(const QString& TempSQL, const QString& sqlLayout);

// The lines of every row: consecutive columns of one label (the column
// name up to its first "_") make one line, each trimmed at both ends.
QStringList linhasEtiqueta(const db::Result& resultado);
// A Unicode label: every value of every row in one text, the columns whose
// label carries "UNICODE" decoded from hexadecimal UTF-16 first.
QString textoUnicode(const db::Result& resultado);

// Blanks and control characters off both ends.
QString aparaLinha(const QString& linha);

// The whole print of one register/field layout to an open port: fields
// composed over the data query (described for its column types), the label
// query run with `parametros`, its lines written. Every parameter must be
// declared by the layout's data query. Returns the lines written.
QStringList imprimeLayout(TDatabase& db, double idLayout, const QString& sqlLayout, const db::Params& parametros,
                          const QString& porta);

// The session's two labels, hooked to the session's imprimeEtiquetaDestino
// and imprimeEtiquetaLinha by instala().
class EtiquetasSessao {
 public:
  // `dataProducao`: the production date chosen on the list.
  EtiquetasSessao(TDatabase& db, PesagemDesossaDetalhe& sessao, std::function<QDate()> dataProducao = {});

  void instala();
  void ImprimeEtiquetaDestinoAbate();
  void ImprimeEtiquetaLinhaProducao();

  // The session's select list; empty between labels.
  QString TempSQL;
  // The lines the last label wrote.
  QStringList ultimasLinhas;

 private:
  void imprime(const QVariant& idLayout, const db::Params& parametros);
  void marcaErro();

  TDatabase& db_;
  PesagemDesossaDetalhe& sessao_;
  std::function<QDate()> dataProducao_;
};

// The layout's active flag as the plant stores it ('S', or a non-zero
// number); null (no layout row) reads as inactive.
bool layoutAtivo(const QVariant& ativo);

}  // namespace kavro::etiquetas
