/*
 * Reads and writes the station's label printer port in PORT.INI in two different shapes.
 * EscolhaImpressora goes through QSettings in INI format under one group key and defaults to PRN.
 * lePortaImpressao and gravaPortaImpressao treat the file as one raw "[PORTA] name" line. Because
 * gravaPortaImpressao deletes the file before writing, it drops any INI entry the session's choice
 * had stored, and the INI reader will not find its key in a file holding only that line.
 */
#include "labels/PortaImpressao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>

#include "database/Errors.h"

namespace kavro::etiquetas {

namespace {
// the context of these texts in the translation files
struct Tr {
  Q_DECLARE_TR_FUNCTIONS(kavro::Etiquetas)
};
}  // namespace

namespace {
const QString kChave = QStringLiteral("F_PesagemQuarteioImpressora/PORT");
}

QString arquivoPortIni(const QString& workDir) { return QDir(workDir).filePath(QStringLiteral("PORT.INI")); }

EscolhaImpressora::EscolhaImpressora(QString arquivoIni) : porta(QStringLiteral("PRN")), arquivo_(std::move(arquivoIni)) {
  QSettings ini(arquivo_, QSettings::IniFormat);
  // When the file or the key is absent, the PRN set in the initialiser stays.
  porta = ini.value(kChave, porta).toString();
}

void EscolhaImpressora::grava() const {
  QSettings ini(arquivo_, QSettings::IniFormat);
  ini.setValue(kChave, porta);
  ini.sync();
}

QStringList EscolhaImpressora::portasOferecidas(const QStringList& filas) {
  QStringList out{QStringLiteral("PRN"),  QStringLiteral("TSPRN"), QStringLiteral("LPT1"), QStringLiteral("LPT2"),
                  QStringLiteral("LPT3"), QStringLiteral("COM1"),  QStringLiteral("COM2"), QStringLiteral("COM3")};
  for (const QString& f : filas) out << QStringLiteral("cups:") + f;
  out << QStringLiteral("tcp://");
  return out;
}

std::optional<QString> lePortaImpressao(const QString& arquivoIni) {
  QFile f(arquivoIni);
  if (!f.exists()) return std::nullopt;
  // An existing file that cannot be opened gives an empty name, which callers can tell apart from
  // the nullopt of a missing file.
  if (!f.open(QIODevice::ReadOnly)) return QString();
  QByteArray linha = f.readLine();
  while (linha.endsWith('\n') || linha.endsWith('\r')) linha.chop(1);
  // For "[PORTA] COM1", mid(7) leaves " COM1" and trimming gives "COM1".
  return QString::fromUtf8(linha).mid(7).trimmed();
}

void gravaPortaImpressao(const QString& arquivoIni, const QString& porta) {
  QFile::remove(arquivoIni);
  QFile f(arquivoIni);
  if (!f.open(QIODevice::WriteOnly) || f.write((QStringLiteral("[PORTA] ") + porta).toUtf8()) < 0)
    throw Error(Tr::tr("Não foi possível gravar %1").arg(arquivoIni));
}

// Unlike portasOferecidas, this fixed list includes GENERIC and the fourth LPT and COM ports, and
// has no CUPS or network entries.
QStringList portasImpressaoGrf() {
  return {QStringLiteral("PRN"),  QStringLiteral("TSPRN"), QStringLiteral("GENERIC"), QStringLiteral("LPT1"),
          QStringLiteral("LPT2"), QStringLiteral("LPT3"),  QStringLiteral("LPT4"),    QStringLiteral("COM1"),
          QStringLiteral("COM2"), QStringLiteral("COM3"),  QStringLiteral("COM4")};
}

}  // namespace kavro::etiquetas
