#pragma once
// The rows of one table read into memory, edited here and sent to the
// server when the screen saves (cached updates): an insert, change or
// delete travels as one statement per row, inside the screen's transaction.
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

#include "database/DataSet.h"

namespace kavro {

class TDatabase;

class CachedDataSet : public RecordSource {
 public:
  // `table` and `keyFields` come from the program, never from an operator.
  CachedDataSet(TDatabase& db, QString table, QStringList keyFields);

  QStringList SQL;  // the statement that reads the rows; :params allowed
  void setParam(const QString& name, const QVariant& value);

  void open();
  void close();
  bool active() const override { return active_; }
  TDatabase& database() const { return *db_; }
  const QString& table() const { return table_; }

  int recordCount() const { return static_cast<int>(rows_.size()); }
  bool hasCurrentRecord() const override { return current_ >= 0 && current_ < recordCount(); }
  int recNo() const { return current_; }
  void first() { current_ = rows_.empty() ? -1 : 0; }
  void goTo(int row);
  QStringList fieldNames() const { return fields_; }

  DataSetState state() const override { return state_; }
  void insert();   // a new empty record becomes current
  void edit();
  void post();     // keeps the change among the pending updates
  void cancel();   // drops an insert, or the change of the current edit
  void deleteRecord();

  QVariant value(const QString& field) const;
  QVariant oldValue(const QString& field) const;
  void setValue(const QString& field, const QVariant& value);

  bool updatesPending() const;
  // Sends every pending change; on error nothing is marked applied.
  void applyUpdates();
  void commitUpdates();   // the sent changes become the rows as read
  void cancelUpdates();   // back to the rows as read

  // RecordSource
  int fieldCount() const override { return static_cast<int>(fields_.size()); }
  FieldChange field(int index) const override;

 private:
  enum class RowState { Unchanged, Inserted, Modified, Deleted };
  struct Row {
    std::vector<QVariant> original;
    std::vector<QVariant> current;
    RowState state = RowState::Unchanged;
  };
  int fieldIndex(const QString& name) const;
  void requireCurrent() const;

  TDatabase* db_;
  QString table_;
  QStringList keyFields_;
  std::vector<std::pair<QString, QVariant>> params_;
  QStringList fields_;
  std::vector<Row> rows_;
  std::vector<Row> deleted_;
  std::vector<QVariant> beforeEdit_;
  int current_ = -1;
  bool active_ = false;
  DataSetState state_ = DataSetState::Inactive;
};

}  // namespace kavro
