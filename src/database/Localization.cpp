/*
 * Installs and removes the Qt translators for the chosen interface language, and keeps the
 * language number that the module's texts follow. setActiveLanguage clamps the number, stores it
 * in g_language and only then installs translators. instalaTraducaoQt always starts by removing
 * what an earlier call installed. g_traducoes owns each translator that is installed, because
 * QCoreApplication keeps only a pointer to it.
 */
#include "database/Localization.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <atomic>
#include <memory>
#include <vector>

namespace kavro {

namespace {
// Read and written atomically, unlike g_traducoes; it holds 1 (Portuguese) until set.
std::atomic<int> g_language{1};
// The translations in use (Qt's and ours); only the user-interface thread
// touches them.
std::vector<std::unique_ptr<QTranslator>> g_traducoes;

// Our own texts are written in Portuguese: for Spanish and English every
// embedded kavro_*_<suffix>.qm (the screens' and the core's) is installed.
void instalaTraducoesKavro(const QString& sufixo) {
  const QDir pasta(QStringLiteral(":/i18n"));
  const QStringList arquivos = pasta.entryList({QStringLiteral("kavro_*_%1.qm").arg(sufixo)}, QDir::Files, QDir::Name);
  if (arquivos.isEmpty())
    qWarning().noquote() << QStringLiteral("kavro: no embedded translations for %1: the station's texts stay in Portuguese").arg(sufixo);
  for (const QString& arquivo : arquivos) {
    auto traducao = std::make_unique<QTranslator>();
    // A file that fails to load is skipped and never installed, so the remaining files still
    // apply.
    if (!traducao->load(pasta.filePath(arquivo))) {
      qWarning().noquote() << QStringLiteral("kavro: translation %1 not loaded").arg(arquivo);
      continue;
    }
    QCoreApplication::installTranslator(traducao.get());
    g_traducoes.push_back(std::move(traducao));
  }
}
}  // namespace

void removeTraducaoQt() {
  // With no application instance there is nothing to remove the translators from, but the list is
  // still cleared, which destroys them.
  for (auto& traducao : g_traducoes)
    if (QCoreApplication::instance()) QCoreApplication::removeTranslator(traducao.get());
  g_traducoes.clear();
}

void instalaTraducaoQt(int language) {
  removeTraducaoQt();
  // This check comes after the removal: with no application object the old translators are gone
  // and no new one is installed.
  if (!QCoreApplication::instance()) return;
  QLocale locale;
  // Any number other than 2 or 3 takes the Portuguese path, where only Qt's own texts need a
  // translator.
  switch (language) {
    case 2:
      locale = QLocale(QLocale::Spanish, QLocale::Spain);
      instalaTraducoesKavro(QStringLiteral("es"));
      break;
    case 3:
      instalaTraducoesKavro(QStringLiteral("en"));
      return;  // Qt's own texts are English
    default: locale = QLocale(QLocale::Portuguese, QLocale::Brazil); break;
  }
  const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  auto traducao = std::make_unique<QTranslator>();
  // qtbase_pt_BR.qm, else qtbase_pt.qm (and the same for Spanish)
  if (!traducao->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), pasta)) {
    qWarning().noquote() << QStringLiteral("kavro: Qt translations qtbase_%1 not found in %2: Qt's own buttons stay in English")
                                .arg(locale.name(), pasta);
    return;
  }
  QCoreApplication::installTranslator(traducao.get());
  g_traducoes.push_back(std::move(traducao));
}

const QStringList& LangDispatcher::languageNames() {
  static const QStringList names{QStringLiteral("Portuguese"), QStringLiteral("Spanish"),
                                 QStringLiteral("English")};
  return names;
}

void LangDispatcher::setActiveLanguage(int language) {
  // Out-of-range values become 1 before either the global or the translators see them.
  active_ = (language >= 1 && language <= 3) ? language : 1;
  setIdiomaAtivo(active_);
  instalaTraducaoQt(active_);
}

int idiomaAtivo() { return g_language.load(); }
void setIdiomaAtivo(int language) { g_language = (language >= 1 && language <= 3) ? language : 1; }

int idiomaDosParametros(const QStringList& params) {
  for (const QString& line : params) {
    const qsizetype eq = line.indexOf(u'=');
    // The key must match exactly apart from case: "language=2" matches but "LANGUAGE =2" does not.
    // Spaces after the equals sign are trimmed.
    if (eq < 0 || line.left(eq).compare(QStringLiteral("LANGUAGE"), Qt::CaseInsensitive) != 0) continue;
    bool ok = false;
    const int value = line.mid(eq + 1).trimmed().toInt(&ok);
    // The first LANGUAGE line decides: "LANGUAGE=x" gives 1 without looking at later lines.
    return (ok && value >= 1 && value <= 3) ? value : 1;
  }
  return 1;
}

}  // namespace kavro
