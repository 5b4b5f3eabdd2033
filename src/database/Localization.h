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

// Qt's own texts (standard buttons "&Sim"/"&Não", the edit menus) in the
// language: Qt's translations of the installed Qt for Portuguese and
// Spanish, none for English (Qt's own). Replaces what an earlier call
// installed; called when the language is set.
void instalaTraducaoQt(int language);
// Takes the translations out again (library exit).
void removeTraducaoQt();

// The language the module's texts follow now.
int idiomaAtivo();
void setIdiomaAtivo(int language);

// Picks the text of the active language.
QString texto(const QString& portugues, const QString& espanhol, const QString& ingles);

// The "LANGUAGE" value of a parameter list ("NAME=value" lines): 1 when it
// is missing, empty, not a whole number or not one of the three languages.
int idiomaDosParametros(const QStringList& params);

}  // namespace kavro
