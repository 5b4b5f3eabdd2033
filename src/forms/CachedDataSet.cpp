/*
 * Loads a table, or the statement in SQL, into memory and keeps two value lists for each row:
 * original and current. Each row also carries a state: Unchanged, Modified or Inserted. insert,
 * edit, setValue, post and cancel work on the current row. deleteRecord moves stored rows to a
 * separate deleted list. applyUpdates turns all of this into DELETE, INSERT and UPDATE statements
 * without touching any state. After it, commitUpdates makes the current values the new originals,
 * while cancelUpdates brings back what was loaded.
 */
#include "forms/CachedDataSet.h"

#include <QCoreApplication>

#include "database/U_Datamodule_Library.h"

namespace kavro {

namespace {
// the context of these texts in the translation files
struct Tr {
  Q_DECLARE_TR_FUNCTIONS(kavro::Formularios)
};
}  // namespace

// The table name and each key field pass through identificadorSeguro here. The stored key list
// keeps the names exactly as given.
CachedDataSet::CachedDataSet(TDatabase& db, QString table, QStringList keyFields)
    : db_(&db), table_(identificadorSeguro(table, true)), keyFields_(std::move(keyFields)) {
  for (const QString& k : keyFields_) identificadorSeguro(k, false);
}

// Names match without regard to case. Setting the same name again replaces its value and keeps its
// first spelling and position.
void CachedDataSet::setParam(const QString& name, const QVariant& value) {
  for (auto& [n, v] : params_)
    if (n.compare(name, Qt::CaseInsensitive) == 0) { v = value; return; }
  params_.emplace_back(name, value);
}

void CachedDataSet::open() {
  db::Params p;
  for (const auto& [n, v] : params_) p.set(n, v);
  // With no SQL, every column of the table is read. Otherwise the SQL lines are joined by
  // newlines.
  const db::Result r = db_->exec(SQL.isEmpty() ? QStringLiteral("SELECT * FROM ") + table_ : SQL.join(u'\n'), p);
  fields_.clear();
  for (int c = 0; c < r.columnCount(); ++c) fields_ << r.columnName(c);
  // Reopening drops every pending edit, insert and delete.
  rows_.clear();
  deleted_.clear();
  for (int i = 0; i < r.rowCount(); ++i) {
    Row row;
    for (int c = 0; c < r.columnCount(); ++c) row.original.push_back(r.value(i, c));
    row.current = row.original;
    rows_.push_back(std::move(row));
  }
  active_ = true;
  state_ = DataSetState::Browse;
  first();
}

void CachedDataSet::close() {
  rows_.clear();
  deleted_.clear();
  active_ = false;
  state_ = DataSetState::Inactive;
  current_ = -1;
}

void CachedDataSet::goTo(int row) {
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) post();
  // Any open edit is posted first. An index outside the rows leaves the current row as it was:
  // with 3 rows, goTo(5) stays put.
  current_ = (row >= 0 && row < recordCount()) ? row : current_;
}

int CachedDataSet::fieldIndex(const QString& name) const {
  for (int i = 0; i < fields_.size(); ++i)
    if (fields_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  // An unknown field throws rather than returning -1, so value and setValue fail loudly.
  throw Error(Tr::tr("Campo %1 não encontrado.").arg(name));
}

void CachedDataSet::requireCurrent() const {
  if (!hasCurrentRecord()) throw Error(Tr::tr("Nenhum registro selecionado."));
}

void CachedDataSet::insert() {
  if (!active_) throw Error(Tr::tr("Tabela %1 fechada.").arg(table_));
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) post();
  Row row;
  // A new row holds one null per column. applyUpdates skips null columns, so the database defaults
  // fill them.
  row.original.assign(fields_.size(), QVariant());
  row.current = row.original;
  row.state = RowState::Inserted;
  rows_.push_back(std::move(row));
  current_ = recordCount() - 1;
  state_ = DataSetState::Insert;
}

void CachedDataSet::edit() {
  // A second edit call keeps the first snapshot in beforeEdit_, so cancel restores the values from
  // before any change.
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return;
  requireCurrent();
  beforeEdit_ = rows_[size_t(current_)].current;
  state_ = DataSetState::Edit;
}

void CachedDataSet::post() {
  if (state_ == DataSetState::Insert) {
    state_ = DataSetState::Browse;
  } else if (state_ == DataSetState::Edit) {
    Row& row = rows_[size_t(current_)];
    // Only an Unchanged row becomes Modified, so an Inserted row stays an insert. An edit that
    // ends with the original values leaves the row Unchanged.
    if (row.state == RowState::Unchanged && row.current != row.original) row.state = RowState::Modified;
    state_ = DataSetState::Browse;
  }
}

void CachedDataSet::cancel() {
  if (state_ == DataSetState::Insert) {
    rows_.erase(rows_.begin() + current_);
    // The current row is clamped. Cancelling an insert at index 3 of 4 rows removes it, and
    // current becomes min(3, 2) = 2.
    current_ = rows_.empty() ? -1 : qMin(current_, recordCount() - 1);
  } else if (state_ == DataSetState::Edit) {
    rows_[size_t(current_)].current = beforeEdit_;
  }
  if (active_) state_ = DataSetState::Browse;
}

void CachedDataSet::deleteRecord() {
  if (state_ == DataSetState::Insert) { cancel(); return; }
  post();
  requireCurrent();
  Row row = rows_[size_t(current_)];
  // An inserted row was never stored, so deleting it leaves nothing to delete on the database.
  if (row.state != RowState::Inserted) {
    row.state = RowState::Deleted;
    deleted_.push_back(std::move(row));
  }
  rows_.erase(rows_.begin() + current_);
  current_ = rows_.empty() ? -1 : qMin(current_, recordCount() - 1);
}

QVariant CachedDataSet::value(const QString& field) const {
  requireCurrent();
  return rows_[size_t(current_)].current[size_t(fieldIndex(field))];
}

QVariant CachedDataSet::oldValue(const QString& field) const {
  requireCurrent();
  return rows_[size_t(current_)].original[size_t(fieldIndex(field))];
}

void CachedDataSet::setValue(const QString& field, const QVariant& value) {
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
    throw Error(Tr::tr("A tabela %1 não está em edição.").arg(table_));
  rows_[size_t(current_)].current[size_t(fieldIndex(field))] = value;
}

bool CachedDataSet::updatesPending() const {
  if (!deleted_.empty()) return true;
  for (int i = 0; i < recordCount(); ++i) {
    // a record being inserted is not an update until it is posted
    if (i == current_ && state_ == DataSetState::Insert) continue;
    if (rows_[size_t(i)].state != RowState::Unchanged) return true;
  }
  return false;
}

void CachedDataSet::applyUpdates() {
  // Keys are bound from the original values as k_<field>, so a row whose key was edited still
  // finds its stored version.
  auto keyWhere = [&](const Row& row, db::Params& p) {
    QStringList parts;
    for (const QString& k : keyFields_) {
      const QString name = QStringLiteral("k_") + k;
      parts << QStringLiteral("%1 = :%2").arg(k, name);
      p.set(name, row.original[size_t(fieldIndex(k))]);
    }
    return parts.join(QStringLiteral(" AND "));
  };
  // Deletes run first, then inserts and updates in row order.
  for (const Row& row : deleted_) {
    db::Params p;
    db_->exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table_, keyWhere(row, p)), p);
  }
  for (const Row& row : rows_) {
    if (row.state == RowState::Inserted) {
      QStringList cols, vals;
      db::Params p;
      for (int i = 0; i < fields_.size(); ++i) {
        if (row.current[size_t(i)].isNull()) continue;  // the column's default applies
        cols << identificadorSeguro(fields_[i], false);
        vals << QStringLiteral(":v%1").arg(i);
        p.set(QStringLiteral("v%1").arg(i), row.current[size_t(i)]);
      }
      db_->exec(cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table_)
                               : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table_, cols.join(u','), vals.join(u',')),
                p);
    } else if (row.state == RowState::Modified) {
      QStringList sets;
      db::Params p;
      for (int i = 0; i < fields_.size(); ++i) {
        // Only columns whose value changed go into SET. A Modified row with no such column sends
        // no statement.
        if (row.current[size_t(i)] == row.original[size_t(i)]) continue;
        sets << QStringLiteral("%1 = :v%2").arg(identificadorSeguro(fields_[i], false)).arg(i);
        p.set(QStringLiteral("v%1").arg(i), row.current[size_t(i)]);
      }
      if (sets.isEmpty()) continue;
      const QString where = keyWhere(row, p);
      db_->exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table_, sets.join(QStringLiteral(", ")), where), p);
    }
  }
}

void CachedDataSet::commitUpdates() {
  // Marks everything as saved. It belongs after applyUpdates has succeeded, because deleted rows
  // and original values are lost here.
  deleted_.clear();
  for (Row& r : rows_) {
    r.original = r.current;
    r.state = RowState::Unchanged;
  }
}

void CachedDataSet::cancelUpdates() {
  // Any open insert or edit is cancelled before anything is restored.
  if (state_ == DataSetState::Insert || state_ == DataSetState::Edit) cancel();
  std::vector<Row> kept;
  for (Row& r : rows_) {
    // Inserted rows are dropped. Deleted rows come back at the end, not in their old places.
    if (r.state == RowState::Inserted) continue;
    r.current = r.original;
    r.state = RowState::Unchanged;
    kept.push_back(std::move(r));
  }
  for (Row& r : deleted_) {
    r.state = RowState::Unchanged;
    kept.push_back(std::move(r));
  }
  deleted_.clear();
  rows_ = std::move(kept);
  // Current is clamped into range, so -1 becomes 0 when rows remain.
  current_ = rows_.empty() ? -1 : qMin(qMax(current_, 0), recordCount() - 1);
}

FieldChange CachedDataSet::field(int index) const {
  FieldChange f;
  // With no current record, a default FieldChange is returned.
  if (!hasCurrentRecord()) return f;
  const Row& row = rows_[size_t(current_)];
  const QVariant& now = row.current[size_t(index)];
  const QVariant& before = row.original[size_t(index)];
  // A field counts as a blob when either its current or original value is a byte array.
  f.isBlob = now.typeId() == QMetaType::QByteArray || before.typeId() == QMetaType::QByteArray;
  f.blobModified = f.isBlob && now != before;
  f.isNull = now.isNull();
  f.newText = db::valueToText(now);
  f.oldText = db::valueToText(before);
  return f;
}

}  // namespace kavro
