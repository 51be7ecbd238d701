#include "WholeDataset.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace store {

bool WholeDataset::load(const QVariant &keepId)
{
    const bool fromDefinition = loadColumns(); // the quick search's condition names them
    QVariantList binds;
    const QString sql = selectStatement(binds);
    QVector<Row> rows;
    if (m_master && (!m_master->isOpen() || m_master->isEmpty())) {
        // A detail of an empty master shows nothing.
    } else {
        QSqlQuery q(database());
        if (!exec(q, sql, binds))
            return false;
        const QSqlRecord record = q.record();
        const int offset = m_statement.isEmpty() ? 1 : 0;
        if (!fromDefinition) {
            // Statement results keep their values as the engine gives them.
            for (int i = offset; i < record.count(); ++i) {
                m_columns << record.fieldName(i);
                m_types << ColumnType::Text;
            }
        }
        const int count = int(m_columns.size());
        while (q.next()) {
            Row row;
            row.id = offset ? q.value(0) : QVariant();
            row.values.resize(count);
            for (int i = 0; i < count; ++i)
                row.values[i] = fromDefinition ? dialect::fromStored(m_types[i], q.value(i + offset)) : q.value(i + offset);
            rows.push_back(std::move(row));
        }
    }
    if (!fromDefinition && m_columns.isEmpty() && !m_table.isEmpty()) {
        // A table without a definition: take its columns from the database.
        QSqlRecord record = database().record(m_table);
        for (int i = 0; i < record.count(); ++i) {
            if (record.fieldName(i) == dialect::rowIdentity())
                continue; // an engine's own row identity column
            m_columns << record.fieldName(i);
            m_types << ColumnType::Text;
        }
    }
    m_rows = std::move(rows);
    rowsRead();
    if (!fromDefinition && !m_statement.isEmpty())
        inferStatementTypes();
    applyShownTypes();
    int current = m_rows.isEmpty() ? -1 : 0;
    if (keepId.isValid())
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].id == keepId) {
                current = i;
                break;
            }
    showRead(current);
    return true;
}

// A statement's result has no column definitions: a column whose values are all whole numbers
// reads as integers, one whose values are all numbers as numbers, so grids align and sum them.
// PostgreSQL's sum of integers is a numeric, read as a floating-point value; a whole one counts
// as whole there, as the embedded engine stores a whole numeric as an integer.
void WholeDataset::inferStatementTypes()
{
    const bool exactNumerics = engine() == dialect::Engine::Postgres;
    for (int c = 0; c < m_columns.size(); ++c) {
        bool whole = true, numeric = true, any = false;
        for (const Row &row : std::as_const(m_rows)) {
            const QVariant &v = row.values[c];
            if (v.isNull())
                continue;
            any = true;
            const int type = v.typeId();
            const bool isWhole = type == QMetaType::LongLong || type == QMetaType::Int
                                 || (exactNumerics && type == QMetaType::Double && v.toDouble() == std::trunc(v.toDouble()));
            whole = whole && isWhole;
            numeric = numeric && (isWhole || type == QMetaType::Double);
        }
        if (any && whole)
            m_types[c] = ColumnType::Integer;
        else if (any && numeric)
            m_types[c] = ColumnType::Number;
    }
}

const Dataset::Row *WholeDataset::rowAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? &m_rows[row] : nullptr;
}

bool WholeDataset::discardCurrent()
{
    if (!deleteCurrent())
        return false;
    m_rows.removeAt(m_current);
    return true;
}

int WholeDataset::rowMatching(const std::function<bool(const Row &)> &matches, const QString &, const QVariantList &) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (matches(m_rows[i]))
            return i;
    return -1;
}

Fetched<QVariantList> WholeDataset::listedValues(const QString &column, const QStringList &setFlags,
                                                 const QStringList &clearFlags) const
{
    QVariantList values;
    const int c = columnIndex(column);
    if (c < 0)
        return values;
    QVector<int> set, clear;
    for (const QString &flag : setFlags)
        set << columnIndex(flag);
    for (const QString &flag : clearFlags)
        clear << columnIndex(flag);
    for (const Row &row : m_rows)
        if (flagged(row, set, clear))
            values << row.values[c];
    return values;
}

QVector<Dataset::ColumnSum> WholeDataset::columnSums(const QVector<int> &positions) const
{
    QVector<ColumnSum> result;
    for (int position : positions) {
        ColumnSum sum;
        if (position >= 0 && position < m_columns.size())
            for (const Row &row : m_rows)
                addToSum(sum, row, position, 1);
        result << sum;
    }
    return result;
}

} // namespace store
