#pragma once
// The station's label printer port, kept in ".\PORT.INI" of its work folder
// between runs: the weighing session's printer choice as an INI entry, the
// graphics upload's port as one "[PORTA] name" line (which rewrites the
// file from scratch).
#include <QString>
#include <QStringList>
#include <optional>

namespace kavro::etiquetas {

// PORT.INI in the station's work folder (the process's folder on the
// plant's Windows stations).
QString arquivoPortIni(const QString& workDir);

// State of the weighing session's printer choice ("Impressora").
class EscolhaImpressora {
 public:
  // Selects PRN, then what the file keeps in [F_PesagemQuarteioImpressora] PORT.
  explicit EscolhaImpressora(QString arquivoIni);
  QString porta;
  // Written back when the choice closes.
  void grava() const;
  // The names offered: the station's ports, then every CUPS queue as
  // "cups:QUEUE", then a network printer to be completed.
  static QStringList portasOferecidas(const QStringList& filas);

 private:
  QString arquivo_;
};

// The graphics upload's port: nothing when the file does not exist;
// otherwise its first line from the 8th character, trimmed.
std::optional<QString> lePortaImpressao(const QString& arquivoIni);
// Replaces the file by the single line "[PORTA] " + porta (no line end).
void gravaPortaImpressao(const QString& arquivoIni, const QString& porta);
QStringList portasImpressaoGrf();

}  // namespace kavro::etiquetas
