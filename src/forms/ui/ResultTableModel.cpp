/*
 * Presents a database result to item views as a flat table. It can hide columns by name, compared
 * without regard to case. columns_ maps each model column to a result column and is rebuilt after
 * every new result and every change to the hidden names, inside a model reset, so views never see
 * stale indexes. Hidden names outlive setResult, so one hidden once stays hidden for later
 * results. data returns Brazilian-formatted text for display, the raw value for editing and right
 * alignment for number columns; headers are humanised column titles and 1-based row numbers. Items
 * can be selected but not edited.
 */
#include "forms/ui/ResultTableModel.h"
#include "forms/ui/TitulosColunas.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

namespace kavro::ui {

namespace {

// Built once on first use and shared by every call.
const QLocale& brasil() {
  static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
  return locale;
}

}  // namespace

ResultTableModel::ResultTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void ResultTableModel::setResult(const db::Result& result) {
  beginResetModel();
  result_ = result;
  mapColumns();
  endResetModel();
}

void ResultTableModel::mapColumns() {
  // Result columns in their own order, skipping hidden names. Example: columns id, nome, peso with
  // "NOME" hidden give columns_ = [0, 2].
  columns_.clear();
  for (int c = 0; c < result_.columnCount(); ++c)
    if (!isColumnHidden(result_.columnName(c))) columns_ << c;
}

void ResultTableModel::setColumnHidden(const QString& name, bool hidden) {
  // Returns early when nothing changes, so no reset is made and no name is added twice.
  if (isColumnHidden(name) == hidden) return;
  beginResetModel();
  if (hidden) {
    hidden_ << name;
  } else {
    // Removes every spelling of the name, matching the case-insensitive test in isColumnHidden.
    hidden_.removeIf([&](const QString& h) { return h.compare(name, Qt::CaseInsensitive) == 0; });
  }
  mapColumns();
  endResetModel();
}

bool ResultTableModel::isColumnHidden(const QString& name) const { return hidden_.contains(name, Qt::CaseInsensitive); }

int ResultTableModel::resultColumn(int modelColumn) const {
  // -1 for a model column out of range.
  return modelColumn >= 0 && modelColumn < columns_.size() ? columns_[modelColumn] : -1;
}

// -1 when the result column is hidden or does not exist.
int ResultTableModel::modelColumn(int resultColumn) const { return static_cast<int>(columns_.indexOf(resultColumn)); }

int ResultTableModel::modelColumn(const QString& name) const {
  // The first visible column whose name matches, ignoring case.
  for (int m = 0; m < columns_.size(); ++m)
    if (result_.columnName(columns_[m]).compare(name, Qt::CaseInsensitive) == 0) return m;
  return -1;
}

QString ResultTableModel::columnName(int modelColumn) const {
  const int c = resultColumn(modelColumn);
  return c < 0 ? QString() : result_.columnName(c);
}

QVariant ResultTableModel::value(int row, int modelColumn) const {
  const int c = resultColumn(modelColumn);
  if (c < 0 || row < 0 || row >= result_.rowCount()) return {};
  return result_.value(row, c);
}

QString ResultTableModel::displayText(const QVariant& value) {
  // Null and invalid values both show as empty text.
  if (value.isNull() || !value.isValid()) return QString();
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
      // With grouping: 1234567 shows as "1.234.567".
      return brasil().toString(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
      // The shortest exact digits: 1234.5 shows as "1.234,5", with no padding to fixed decimals.
      return brasil().toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case QMetaType::QTime: return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool: return value.toBool() ? tr("Sim") : tr("Não");
    case QMetaType::QByteArray: return tr("(binário)");
    default:
      // only the first line of a long text fits a grid cell
      return value.toString().section(u'\n', 0, 0);
  }
}

// A flat table: a valid parent has no children.
int ResultTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : result_.rowCount(); }

int ResultTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant ResultTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int c = resultColumn(index.column());
  if (c < 0 || index.row() >= result_.rowCount()) return {};
  switch (role) {
    // Display gets the formatted text, edit the raw value.
    case Qt::DisplayRole: return displayText(result_.value(index.row(), c));
    case Qt::EditRole: return result_.value(index.row(), c);
    case Qt::TextAlignmentRole:
      // Alignment follows the column's kind, not the value in the cell.
      return db::columnKindOf(result_.columnType(c)) == db::ColumnKind::Number ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                                               : int(Qt::AlignLeft | Qt::AlignVCenter);
    default: return {};
  }
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Roles other than display fall back to the base class.
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  if (orientation == Qt::Horizontal) return tituloColuna(columnName(section));
  // Rows are numbered from 1.
  return section + 1;
}

Qt::ItemFlags ResultTableModel::flags(const QModelIndex& index) const {
  // No ItemIsEditable flag, so views open no cell editors.
  return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

}  // namespace kavro::ui
