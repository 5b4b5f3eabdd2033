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

// The texts in the language, through Qt's translators: Qt's own texts
// (standard buttons "&Sim"/"&Não", the edit menus) from the installed Qt's
// translations for Portuguese and Spanish (none for English, Qt's own), and
// the station's texts, written in Portuguese, from the translations
// embedded under :/i18n for Spanish and English (none for Portuguese).
// Replaces what an earlier call installed; called when the language is set.
// A widget takes the language it was built in: screens are built after it.
void instalaTraducaoQt(int language);
// Takes the translations out again (library exit).
void removeTraducaoQt();

// The language the module's texts follow now.
int idiomaAtivo();
void setIdiomaAtivo(int language);

// The "LANGUAGE" value of a parameter list ("NAME=value" lines): 1 when it
// is missing, empty, not a whole number or not one of the three languages.
int idiomaDosParametros(const QStringList& params);

}  // namespace kavro
