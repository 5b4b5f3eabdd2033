#pragma once
// What the session's labels need from the weighing session, and the two
// things they tell it back. The label engine sees a weighing session only
// through this: the values a destination or line label is composed from,
// the box it belongs to and the printer port chosen at the station.
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace kavro::etiquetas {

class SessaoEtiquetas {
 public:
  virtual ~SessaoEtiquetas() = default;

  // The weighing a label is for: its number and the box it made (empty
  // when it made none).
  struct PesagemEtiquetada {
    int numero = 0;
    QString numeroCaixa;
    // the weighing's row: a layout whose query declares :ID_PESAGEM_DESOSSA
    // gets it (labels are composed later, on a connection of their own)
    qint64 idPesagemDesossa = 0;
  };
  // The last weighing the last confirmation recorded; nothing when it
  // recorded nothing (no label is printed then).
  virtual std::optional<PesagemEtiquetada> ultimaPesagemGravada() const = 0;

  // A column of the order's slaughter destination (LAYOUT, ATIVO) and of
  // the carcass's slaughter register (LOTE_ETIQUETA, DIA); null when the
  // session holds no row.
  virtual QVariant campoDestino(const QString& campo) const = 0;
  virtual QVariant campoRegistroAbate(const QString& campo) const = 0;
  // A column of the production entry and of the production line.
  virtual QVariant campoEntrada(const QString& campo) const = 0;
  virtual QVariant campoLinha(const QString& campo) const = 0;
  // The label printer port chosen at the station.
  virtual QString portaImpressoraEtiquetas() const = 0;

  // A label could not be composed (its layout is missing or inactive): the
  // weighing is in error, and a keyboard-wedge reader waits for the next
  // label.
  virtual void etiquetaRecusada() = 0;
  // From now on the session prints its destination and line labels by
  // calling these.
  virtual void instalaImpressaoEtiquetas(std::function<void()> destino, std::function<void()> linha) = 0;
};

}  // namespace kavro::etiquetas
