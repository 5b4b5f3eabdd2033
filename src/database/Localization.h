#pragma once
// The user-interface language: 1 Portuguese (default), 2 Spanish, 3 English.
#include <QString>
#include <QStringList>

namespace kavro {

class LangDispatcher {
 public:
  static const QStringList& languageNames();
  int activeLanguage() const { return active_; }
  void setActiveLanguage(int language);

 private:
  int active_ = 1;
};

// The language the module's texts follow now.
int idiomaAtivo();
void setIdiomaAtivo(int language);

// Picks the text of the active language.
QString texto(const QString& portugues, const QString& espanhol, const QString& ingles);

// The "LANGUAGE" value of a parameter list ("NAME=value" lines): 1 when it
// is missing, empty, not a whole number or not one of the three languages.
int idiomaDosParametros(const QStringList& params);

}  // namespace kavro
