#pragma once
// A read-only grid over a statement's result, for any screen that lists
// rows: headers are the column names, numbers are shown the Brazilian way
// ("1.234,5"), dates as dd/MM/yyyy, and columns can be hidden by name.
#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

#include "database/Connection.h"

namespace kavro::ui {

class ResultTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit ResultTableModel(QObject* parent = nullptr);

  void setResult(const db::Result& result);
  void clear() { setResult(db::Result()); }
  const db::Result& result() const { return result_; }

  // Hidden names (compared without case) stay hidden for every result set
  // afterwards, until shown again.
  void setColumnHidden(const QString& name, bool hidden = true);
  bool isColumnHidden(const QString& name) const;

  // Between this model's columns and the result's (-1 when there is none).
  int resultColumn(int modelColumn) const;
  int modelColumn(int resultColumn) const;
  int modelColumn(const QString& name) const;
  QString columnName(int modelColumn) const;

  // The value as decoded from the server (null for SQL NULL).
  QVariant value(int row, int modelColumn) const;
  // The text the grid shows for a value.
  static QString displayText(const QVariant& value);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  void mapColumns();

  db::Result result_;
  QStringList hidden_;
  QVector<int> columns_;  // model column -> result column
};

}  // namespace kavro::ui
