#include "database/Localization.h"

#include <atomic>

namespace kavro {

namespace {
std::atomic<int> g_language{1};
}

const QStringList& LangDispatcher::languageNames() {
  static const QStringList names{QStringLiteral("Portuguese"), QStringLiteral("Spanish"),
                                 QStringLiteral("English")};
  return names;
}

void LangDispatcher::setActiveLanguage(int language) {
  active_ = (language >= 1 && language <= 3) ? language : 1;
  setIdiomaAtivo(active_);
}

int idiomaAtivo() { return g_language.load(); }
void setIdiomaAtivo(int language) { g_language = (language >= 1 && language <= 3) ? language : 1; }

QString texto(const QString& pt, const QString& es, const QString& en) {
  switch (idiomaAtivo()) {
    case 2: return es;
    case 3: return en;
    default: return pt;
  }
}

int idiomaDosParametros(const QStringList& params) {
  for (const QString& line : params) {
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0 || line.left(eq).compare(QStringLiteral("LANGUAGE"), Qt::CaseInsensitive) != 0) continue;
    bool ok = false;
    const int value = line.mid(eq + 1).trimmed().toInt(&ok);
    return (ok && value >= 1 && value <= 3) ? value : 1;
  }
  return 1;
}

}  // namespace kavro
