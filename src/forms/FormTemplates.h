#pragma once
// The rules the template screens share, without their windows.
#include <QStringList>
#include <functional>

namespace kavro {

class CachedDataSet;
class TDatabase;

// The statement markers screens complete at run time.
inline const QString kClausulaWhere = QStringLiteral("/* Clausula WHERE */");
inline const QString kClausulaOrderBy = QStringLiteral("/* Clausula ORDER BY */");
inline const QString kClausulaIn = QStringLiteral("/* ClausulaIN */");

// A double-quoted identifier, inner double quotes doubled.
QString aspasDuplas(const QString& name);

// Ordering a statement-backed grid by a clicked column title: the last
// ORDER BY marker and all after it are replaced (when that marker is not on
// the first line); otherwise a WHERE marker is appended first.
void aplicaOrdemCliqueTitulo(QStringList& sql, const QString& campo);

// Texts of the record-editing template.
QString IDS_0();  // "Deseja excluir registro?"
QString IDS_1();  // "Dados alterados. Deseja gravar o registro?"

// A report button's handler never runs twice at once: a click while it
// runs is dropped silently, and the guard is released however it ends.
class BotaoUnico {
 public:
  bool BotaoClicado = false;
  template <typename F>
  void executa(F&& handler) {
    if (BotaoClicado) return;
    BotaoClicado = true;
    struct Release {
      bool& flag;
      ~Release() { flag = false; }
    } release{BotaoClicado};
    handler();
  }
};

// The insert / change / save / delete protocol of the record-editing
// screens, on a cached table and inside a transaction.
class DetailGridLogic {
 public:
  DetailGridLogic();

  CachedDataSet* MainTable = nullptr;
  bool NO_Insert = false;
  bool NO_Update = false;
  bool NO_Delete = false;
  bool SaveObjectsNow = false;
  // Runs inside the write transaction after the changes were sent.
  std::function<void(bool deleting)> OnCommit;
  std::function<void()> OnCancel;

  // The session's rights on the current screen (1 = refused).
  void lePermissoes(TDatabase& db);

  void Novo();
  void Altera();
  void Grava();
  void Cancela();
  // Returns the answer that decided (Yes when deleted).
  int ExcluiRegistro(CachedDataSet* table, bool pergunta, int retorno);

  // Closing: true when the screen may close. `executaOnExit` completes
  // the focused control's input first.
  bool podeFechar(const std::function<void()>& executaOnExit);
};

}  // namespace kavro
