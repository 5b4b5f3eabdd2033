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
#include <memory>
#include <vector>

#include "database/Connection.h"
#include "database/U_Datamodule_Library.h"
#include "labels/FilaImpressao.h"
#include "labels/SessaoEtiquetas.h"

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

// The whole print of one register/field layout to a port: fields composed
// over the data query (described for its column types), the label query run
// with `parametros`, then its lines written on the port's worker, waiting
// for the outcome (never from the screen's thread). Every parameter must be
// declared by the layout's data query; nothing is opened when the
// composition fails. Returns the lines written.
QStringList imprimeLayout(TDatabase& db, double idLayout, const QString& sqlLayout, const db::Params& parametros,
                          const QString& porta);

// The session's two labels, hooked to the session's destination and line
// label printing by instala(). The layouts are checked on the session's
// thread (from what the session holds); each label is then a background
// label request (GeraEtiquetaProducao.h): composed on the label thread's
// own connection and written to the session's printer port under the
// printer lock, in the order asked (destination first). The call returns
// at once. Only a confirmation that recorded something (ultimasGravadas)
// prints: a label always names the box it belongs to.
class EtiquetasSessao {
 public:
  // `dataProducao`: the production date chosen on the list.
  EtiquetasSessao(TDatabase& db, SessaoEtiquetas& sessao, std::function<QDate()> dataProducao = {});

  void instala();
  void ImprimeEtiquetaDestinoAbate();
  void ImprimeEtiquetaLinhaProducao();

  // A label that could not be composed or printed, told on the session's
  // thread once it gave up: `etiqueta` is "caixa <box> (destino|linha)" (or
  // "pesagem <number> (...)" when the weighing made no box). Unless the
  // session installs its own, the operator is asked (perguntaFalhaEtiqueta)
  // and may print it again; once this object is gone, failures are still
  // asked that way.
  std::function<void(const ResultadoImpressao&)> aoFalhar;

  // The session's select list; empty between labels (the labels compose
  // with their own).
  QString TempSQL;
  // The background request of the last label.
  quint64 ultimoTrabalho = 0;

 private:
  void imprime(const QVariant& idLayout, const db::Params& parametros, const QString& qual);
  QString descricaoEtiqueta(const QString& qual) const;
  void marcaErro();

  TDatabase& db_;
  SessaoEtiquetas& sessao_;
  std::function<QDate()> dataProducao_;
  // answers of labels still queued when the session closes must not reach it
  std::shared_ptr<char> vida_ = std::make_shared<char>();
};

// "Etiqueta da <etiqueta> não impressa: <printer message>" and a line
// saying the weighing is recorded.
QString textoFalhaEtiqueta(const ResultadoImpressao& r);
// Shows it in the standard message (size 15, error sound).
void mostraFalhaEtiqueta(const ResultadoImpressao& r);
// Shows it followed by "Imprimir novamente?" (Yes / No, No the default);
// true: print it again.
bool perguntaFalhaEtiqueta(const ResultadoImpressao& r);

// The layout's active flag as the plant stores it ('S', or a non-zero
// number); null (no layout row) reads as inactive.
bool layoutAtivo(const QVariant& ativo);

}  // namespace kavro::etiquetas
