#pragma once
// The destination-market requirements check of the weighing session: the
// carcass a piece comes from must meet what every market of the selected
// order demands (allowed origin and Chile class, slaughter date, pH range,
// maturation time, no disqualifying anomaly, age). A refusal plays the
// error sound where the plant asked for it, shows the panel message, sets
// the session's error flags and answers false; the caller stops.
//
// The check keeps nothing of its own between calls. It leaves the session's
// Q_VerificaDestino, Q_LoteEntrada and Q_RegistroAbate open as it used them
// (the confirmation and the labels read them next), and the session's
// id_registro_abate, id_carcaca_pesagem and v_mensagens_motivos. Database
// errors are not caught here.
#include <QString>

#include "database/U_Datamodule_Library.h"

namespace kavro {

class PesagemDesossaDetalhe;

class ExigenciasDestino {
 public:
  // Gives the session's Q_LoteEntrada and Q_RegistroAbate their statements
  // when they have none yet.
  ExigenciasDestino(TDatabase& db, PesagemDesossaDetalhe& sessao);

  // The carcass of the label just read (the session's state). `lado`: "1"
  // or "A" left, "2" or "B" right, anything else as it is.
  bool ValidaExigenciasDestino(const QString& lado);
  // The row the confirmation is about to record: the label text (the box
  // number is cut out of it by the station's barcode layout, a traceability
  // label "R..." is its own box number) and the row's identifiers.
  bool ValidaExigenciasDestinoGravacao(const QString& etiqueta, qint64 idRegistroAbate, const QString& lado,
                                       qint64 idCarcacaPesagem);

  // "1" → "A", "2" → "B", anything else unchanged.
  static QString letraLado(const QString& lado);

 private:
  // The row's identifiers count only for the recording form.
  bool valida(const QString& letra, bool gravacao, qint64 idRegistroAbate, qint64 idCarcacaPesagem);
  // Refusal: optional error sound, the panel message, v_erro and erroUSB.
  bool recusa(const QString& texto, int tamanhoFonte, bool somAntes);
  QString numeroCaixaDaEtiqueta(const QString& etiqueta);
  void abreVerificaDestino();
  QVariant destino(const char* coluna) const;
  double demanda(const char* coluna) const;

  TDatabase& db_;
  PesagemDesossaDetalhe& s_;
  TQuery Q_ClassificacaoChile, Q_VerificaPH, Q_VerificaDesclassificacao;
};

}  // namespace kavro
