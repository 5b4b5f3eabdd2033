#pragma once
// "Impressão Segunda Via ": before a box label is printed a second time
// the operator confirms which box it is and says why. This holds what the
// dialog shows and checks; it prints nothing (the caller prints through a
// background label request with the reason, which records the copy).
#include <QList>
#include <QString>
#include <QVariant>

namespace kavro {
class TDatabase;
}

namespace kavro::etiquetas {

class Impressao2Via {
 public:
  explicit Impressao2Via(TDatabase& db);

  // Set by the caller before the dialog is shown.
  QVariant idLoteEntrada;

  struct Detalhe {
    QString titulo;  // "Produto", "Lote", ...
    QString valor;
  };
  QList<Detalhe> detalhes;

  // "Motivo" as typed, and the reason's description next to it.
  QString edtMotivo;
  QString descricaoMotivo;

  // Showing: reads the box. False when the box does not exist, has left
  // stock or is allotted to an order (the operator was told; the dialog
  // closes, nothing is printed). True: the OK sound played.
  bool mostra();
  // The reason check (Enter, leaving the field, a search's choice): false
  // when a code was typed that does not exist (told; stay in the field).
  bool confereMotivo();
  // OK: true when the dialog may close with OK (a valid reason given).
  bool confirma();
  // The reason as the caller reads it.
  double motivo() const { return edtMotivo.trimmed().toDouble(); }

  // The reasons, for the search dialog ("Código", "Descrição").
  static QString sqlPesquisaMotivos();

 private:
  void avisa(const QString& texto);
  TDatabase& db_;
};

}  // namespace kavro::etiquetas
