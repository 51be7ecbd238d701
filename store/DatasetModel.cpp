/*
 * Adapts a Dataset to a Qt table model. Counts, values and headers are read straight from the
 * dataset, so the model keeps no copy of the rows. The dataset's rowsReset signal resets the whole
 * model, and rowChanged refreshes one row. Cell text comes from a column's own text function when
 * one is set, and otherwise from the column type; booleans show as check states instead of text.
 * Edits go through the dataset's current row.
 */
#include "DatasetModel.h"

#include "Dataset.h"
#include "Money.h"

namespace store {

DatasetModel::DatasetModel(Dataset *dataset, QObject *parent) : QAbstractTableModel(parent), m_dataset(dataset)
{
    // The row count may have changed completely, so views must rebuild rather than patch.
    connect(dataset, &Dataset::rowsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(dataset, &Dataset::rowChanged, this, [this](int row) {
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
}

void DatasetModel::setTitle(const QString &column, const QString &title)
{
    // Keys are lower-cased so that headerData finds the title whatever case the column name has.
    m_titles.insert(column.toLower(), title);
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent means child rows, and a flat table has none. The QPointer turns null once the
    // dataset is deleted, which also gives 0.
    return parent.isValid() || !m_dataset ? 0 : m_dataset->rowCount();
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_dataset ? 0 : m_dataset->columnCount();
}

QString DatasetModel::displayText(int row, int column) const
{
    if (!m_dataset)
        return {};
    const QVariant value = m_dataset->valueAt(row, column);
    // A column's own text function takes precedence over the type-based formatting.
    if (const auto text = m_texts.constFind(m_dataset->columnName(column).toLower()); text != m_texts.cend())
        return (*text)(value);
    return Dataset::shownText(m_dataset->columnType(column), value);
}

void DatasetModel::setColumnText(const QString &column, std::function<QString(const QVariant &)> text)
{
    if (text)
        m_texts.insert(column.toLower(), std::move(text));
    else
        m_texts.remove(column.toLower());
    // The guard prevents index(-1, …) from forming an invalid range on an empty dataset.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!m_dataset || !index.isValid())
        return {};
    const bool isBool = m_dataset->columnType(index.column()) == ColumnType::Boolean;
    switch (role) {
    case Qt::DisplayRole:
        // Boolean cells return no text, so only the check box appears.
        return isBool ? QVariant() : QVariant(displayText(index.row(), index.column()));
    case Qt::EditRole:
        return m_dataset->valueAt(index.row(), index.column());
    case Qt::CheckStateRole:
        if (isBool)
            return m_dataset->valueAt(index.row(), index.column()).toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole: {
        const ColumnType t = m_dataset->columnType(index.column());
        const bool shownAsText = m_texts.contains(m_dataset->columnName(index.column()).toLower());
        // A numeric column with a text function keeps the default alignment, because it shows
        // words.
        if (!shownAsText && (t == ColumnType::Money || t == ColumnType::Number || t == ColumnType::Integer))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    default:
        return {};
    }
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_dataset || !index.isValid() || m_readOnly)
        return false;
    // The dataset edits only its current row, so the row is moved first; if the move is refused,
    // the edit is dropped.
    if (index.row() != m_dataset->currentRow() && !m_dataset->setCurrentRow(index.row()))
        return false;
    QVariant v = value;
    if (role == Qt::CheckStateRole)
        v = value.toInt() == Qt::Checked;
    else if (role != Qt::EditRole)
        return false;
    return m_dataset->setValue(index.column(), v);
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !m_dataset)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Row headers count from 1, so section 0 shows 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    const QString name = m_dataset->columnName(section);
    if (const auto it = m_titles.constFind(name.toLower()); it != m_titles.constEnd())
        return *it;
    if (const ColumnDef *def = m_dataset->columnDef(section); def && !def->label.isEmpty())
        return def->label;
    return name;
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only datasets without a statement, which are table datasets, allow editing.
    if (!m_readOnly && m_dataset && m_dataset->statement().isEmpty()) {
        f |= Qt::ItemIsEditable;
        if (m_dataset->columnType(index.column()) == ColumnType::Boolean)
            f |= Qt::ItemIsUserCheckable;
    }
    return f;
}

} // namespace store
