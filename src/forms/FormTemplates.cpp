/*
 * Holds the helpers the template screens share: a quoted identifier, reordering a statement by a
 * clicked column, the editing texts, and the DetailGridLogic editing protocol. Grava and
 * ExcluiRegistro both go through gravaNaTransacao, which sends the cached table's changes and runs
 * OnCommit, then commits. Only after that commit are the sent changes taken as the rows read. On
 * failure it rolls back, runs a recovery step (Altera after a save, Cancela after a delete), and
 * rethrows.
 */
#include "forms/FormTemplates.h"

#include <QCoreApplication>

#include "database/U_Datamodule_Library.h"
#include "forms/CachedDataSet.h"
#include "forms/Dialogs.h"

namespace kavro {

namespace {
// the context of these texts in the translation files
struct Tr {
  Q_DECLARE_TR_FUNCTIONS(kavro::Formularios)
};
}  // namespace

// For example, a"b becomes "a""b".
QString aspasDuplas(const QString& name) {
  QString inner = name;
  inner.replace(u'"', QStringLiteral("\"\""));
  return QStringLiteral("\"") + inner + QStringLiteral("\"");
}

void aplicaOrdemCliqueTitulo(QStringList& sql, const QString& campo) {
  qsizetype marker = -1;
  for (qsizetype i = sql.size() - 1; i >= 0; --i)
    if (sql[i].contains(kClausulaOrderBy)) { marker = i; break; }
  if (marker > 0) {
    sql.erase(sql.begin() + marker, sql.end());
  } else {
    sql << kClausulaWhere;
  }
  sql << kClausulaOrderBy << QStringLiteral("ORDER BY ") + aspasDuplas(campo);
}

QString IDS_0() {
  return Tr::tr("Deseja excluir registro?");
}

QString IDS_1() {
  return Tr::tr("Dados alterados. Deseja gravar o registro?");
}

// Both hooks start as no-ops, but a screen may replace or clear them, so the calls below still
// test them.
DetailGridLogic::DetailGridLogic() : OnCommit([](bool) {}), OnCancel([] {}) {}

void DetailGridLogic::lePermissoes(TDatabase& db) {
  const db::Result r = db.exec(QStringLiteral(
      "SELECT COALESCE(kavro.pkg_kavro__get_no_insert(), 0) AS no_insert,"
      " COALESCE(kavro.pkg_kavro__get_no_update(), 0) AS no_update,"
      " COALESCE(kavro.pkg_kavro__get_no_delete(), 0) AS no_delete"));
  // A right is refused only when the function returns exactly 1; COALESCE turns NULL into 0, which
  // allows it.
  NO_Insert = r.value(0, 0).toInt() == 1;
  NO_Update = r.value(0, 1).toInt() == 1;
  NO_Delete = r.value(0, 2).toInt() == 1;
}

void DetailGridLogic::Novo() {
  if (MainTable) MainTable->insert();
}

void DetailGridLogic::Altera() {
  if (MainTable && MainTable->hasCurrentRecord()) MainTable->edit();
}

void DetailGridLogic::Cancela() {
  if (!MainTable) return;
  // cancel drops the current insert or edit, and cancelUpdates then discards every other pending
  // change.
  MainTable->cancel();
  MainTable->cancelUpdates();
  if (OnCancel) OnCancel();
}

namespace {

// Sends a table's changes and runs the screen's hook in one transaction
// (started here when none is open); on error rolls back, lets the screen
// restore its state, and passes the error on.
void gravaNaTransacao(CachedDataSet& table, const std::function<void()>& envia,
                      const std::function<void()>& aoFalhar) {
  db::Connection& conn = table.database().connection();
  // The commit below ends whichever transaction is open at that point.
  if (!conn.inTransaction()) conn.startTransaction();
  try {
    envia();
    if (conn.inTransaction()) conn.commit();
  } catch (...) {
    if (conn.inTransaction()) conn.rollback();
    aoFalhar();
    throw;
  }
  // This runs only after a successful commit, so after a rollback the changes stay pending and can
  // be sent again.
  table.commitUpdates();
}

}  // namespace

void DetailGridLogic::Grava() {
  if (!MainTable) return;
  gravaNaTransacao(
      *MainTable,
      [this] {
        MainTable->post();
        MainTable->applyUpdates();
        if (OnCommit) OnCommit(false);
      },
      [this] { Altera(); });
}

int DetailGridLogic::ExcluiRegistro(CachedDataSet* table, bool pergunta, int retorno) {
  if (pergunta) {
    MessageRequest q;
    q.caption = Tr::tr("Confirmação");
    q.text = IDS_0();
    q.kind = MsgKind::Confirmation;
    q.buttons = BtnYes | BtnNo;
    q.defaultButton = BtnNo;
    retorno = dialogs().message(q);
  }
  // Without a question, the caller's retorno decides; anything but Yes returns it unchanged.
  if (retorno != BtnYes) return retorno;
  // MainTable is set first, so that Cancela after a failure works on this table.
  MainTable = table;
  gravaNaTransacao(
      *table,
      [&] {
        table->deleteRecord();
        table->applyUpdates();
        if (OnCommit) OnCommit(true);
      },
      [this] { Cancela(); });
  return retorno;
}

bool DetailGridLogic::podeFechar(const std::function<void()>& executaOnExit) {
  // The screen closes without asking when there is no table, when updates are refused, or when the
  // table is closed.
  if (!MainTable || NO_Update || !MainTable->active()) return true;
  const DataSetState st = MainTable->state();
  // The focused control's input is completed first, so a value still being typed counts as a
  // change.
  if ((st == DataSetState::Insert || st == DataSetState::Edit) && executaOnExit) executaOnExit();
  if (!MainTable->updatesPending() && !RegistroAlterado(MainTable)) return true;
  MessageRequest q;
  q.caption = Tr::tr("Confirmação");
  q.text = IDS_1();
  q.kind = MsgKind::Confirmation;
  q.buttons = BtnYes | BtnNo | BtnCancel;
  q.defaultButton = BtnYes;
  // Cancel keeps the screen open. Yes saves, and if the save throws, no true is returned. No, or
  // any other answer, discards the changes and closes.
  switch (dialogs().message(q)) {
    case BtnCancel: return false;
    case BtnYes: Grava(); return true;
    default: Cancela(); return true;
  }
}

}  // namespace kavro
