#include "forms/ui/TitulosColunas.h"

#include <QCoreApplication>

namespace kavro::ui {

namespace {
// The column names the station's searches and grids show, so that lupdate
// offers them to the translator; a name not listed is shown as it is.
[[maybe_unused]] const char* const kTitulos[] = {
    QT_TRANSLATE_NOOP("kavro::Colunas", "Código"),
    QT_TRANSLATE_NOOP("kavro::Colunas", "Descrição"),
    QT_TRANSLATE_NOOP("kavro::Colunas", "Peso"),
    QT_TRANSLATE_NOOP("kavro::Colunas", "Data Produção"),
    QT_TRANSLATE_NOOP("kavro::Colunas", "Data"),
    QT_TRANSLATE_NOOP("kavro::Colunas", "Peso Retornado"),
    QT_TRANSLATE_NOOP("kavro::Colunas", "Origem"),
    QT_TRANSLATE_NOOP("kavro::Colunas", "Operação"),
    QT_TRANSLATE_NOOP("kavro::Colunas", "Número Lote"),
    QT_TRANSLATE_NOOP("kavro::Colunas", "Etiqueta"),
    QT_TRANSLATE_NOOP("kavro::Colunas", "Empresa"),
    QT_TRANSLATE_NOOP("kavro::Colunas", "EMPRESA"),
    QT_TRANSLATE_NOOP("kavro::Colunas", "NOME"),
    QT_TRANSLATE_NOOP("kavro::Colunas", "Serial"),
};
}  // namespace

QString tituloColuna(const QString& nomeColuna) {
  const QByteArray nome = nomeColuna.toUtf8();
  return QCoreApplication::translate("kavro::Colunas", nome.constData());
}

}  // namespace kavro::ui
