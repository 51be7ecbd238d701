#include "Dataset.h"

#include "Money.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace store {

namespace {
const QString kRowId = QStringLiteral("tb_rowid");

bool sameText(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
} // namespace

Dataset::Dataset(QString name, QObject *parent) : QObject(parent), m_name(std::move(name)) {}

void Dataset::setTable(const QString &table, const TableDef *definition)
{
    m_table = table;
    m_statement.clear();
    m_definition = definition;
}

void Dataset::setStatement(const QString &sql)
{
    m_statement = sql;
    m_table.clear();
    m_definition = nullptr;
}

void Dataset::setMaster(Dataset *master, const QString &masterColumn, const QString &detailColumn)
{
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    m_masterColumn = masterColumn;
    m_detailColumn = detailColumn;
    if (m_master)
        connect(m_master, &Dataset::currentChanged, this, &Dataset::onMasterMoved);
    if (isOpen())
        refresh();
}

void Dataset::setFilterValue(const QString &column, const QString &text)
{
    if (text.isEmpty())
        m_filterValues.remove(column.toLower());
    else
        m_filterValues.insert(column.toLower(), text);
}

QString Dataset::filterValue(const QString &column) const { return m_filterValues.value(column.toLower()); }

void Dataset::setDateRange(const QString &from, const QString &to)
{
    m_dateFrom = from;
    m_dateTo = to;
}

void Dataset::clearFilterValues()
{
    m_filterValues.clear();
    m_dateFrom.clear();
    m_dateTo.clear();
}

QSqlDatabase Dataset::database() const { return QSqlDatabase::database(m_connection, false); }

QString Dataset::selectStatement(QVariantList &binds) const
{
    if (!m_statement.isEmpty())
        return m_statement;
    using dialect::quote;
    QStringList where;
    if (m_master) {
        where << QStringLiteral("%1 = ?").arg(quote(m_detailColumn));
        binds << m_master->value(m_masterColumn);
    }
    for (const QString &field : m_filter.fields) {
        const QString text = filterValue(field);
        if (text.isEmpty())
            continue;
        // The filter bar matches whole text exactly, letter case included.
        where << dialect::exactTextEquals(quote(field));
        binds << text;
    }
    if (!m_filter.dateColumn.isEmpty() && !m_dateFrom.isEmpty() && !m_dateTo.isEmpty()) {
        const dialect::Condition dates = dialect::dateTextBetween(quote(m_filter.dateColumn), m_dateFrom, m_dateTo);
        where << dates.sql;
        binds << dates.binds;
    }
    // The second date alone is enough here: a row with its own date lists only while its
    // second date lies between that date and the to date.
    if (!m_filter.toDateColumn.isEmpty() && !m_dateTo.isEmpty()) {
        where << QStringLiteral("(coalesce(%2, '') = '' OR %1 BETWEEN %3 AND ?)")
                     .arg(dialect::dateText(quote(m_filter.toDateColumn)), quote(m_filter.dateColumn),
                          dialect::dateText(quote(m_filter.dateColumn)));
        binds << m_dateTo;
    }
    if (!m_filter.direction.isEmpty()) {
        where << QStringLiteral("direction = ?");
        binds << m_filter.direction.toInt();
    }
    if (m_filter.hideStopped)
        where << QStringLiteral("coalesce(stopflag, 0) = 0");
    for (const QString &flag : m_filter.setFlags)
        where << QStringLiteral("coalesce(%1, 0) <> 0").arg(quote(flag));
    for (const QString &flag : m_filter.clearFlags)
        where << QStringLiteral("coalesce(%1, 0) = 0").arg(quote(flag));

    QString sql = QStringLiteral("SELECT %1 AS %2, * FROM %3").arg(dialect::rowIdentity(), kRowId, quote(m_table));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    QStringList order;
    for (const QString &c : m_order.isEmpty() && m_definition ? m_definition->key : m_order)
        order << quote(c);
    order << dialect::rowIdentity();
    sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    return sql;
}

bool Dataset::loadColumns()
{
    m_columns.clear();
    m_types.clear();
    if (m_definition) {
        for (const ColumnDef &c : m_definition->columns) {
            m_columns << c.name;
            m_types << c.type;
        }
        return true;
    }
    return false; // taken from the statement's result
}

bool Dataset::load(const QVariant &keepId)
{
    QVariantList binds;
    const QString sql = selectStatement(binds);
    QVector<Row> rows;
    const bool fromDefinition = loadColumns();
    if (m_master && (!m_master->isOpen() || m_master->isEmpty())) {
        // A detail of an empty master shows nothing.
    } else {
        QSqlQuery q(database());
        q.setForwardOnly(true);
        if (!q.prepare(sql)) {
            report(dialect::errorText(q.lastError()));
            return false;
        }
        for (const QVariant &b : binds)
            q.addBindValue(b);
        if (!q.exec()) {
            report(dialect::errorText(q.lastError()));
            return false;
        }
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
            m_columns << record.fieldName(i);
            m_types << ColumnType::Text;
        }
    }
    m_rows = std::move(rows);
    m_heldChanges = false;
    m_loadedMasterValue = m_master ? m_master->value(m_masterColumn) : QVariant();
    if (!fromDefinition && !m_statement.isEmpty())
        inferStatementTypes();
    for (auto it = m_shownTypes.cbegin(); it != m_shownTypes.cend(); ++it)
        if (const int position = columnIndex(it.key()); position >= 0)
            m_types[position] = it.value();
    int current = m_rows.isEmpty() ? -1 : 0;
    if (keepId.isValid())
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].id == keepId) {
                current = i;
                break;
            }
    m_state = State::Browse;
    emit rowsReset();
    setCurrent(current, true);
    emit stateChanged();
    return true;
}

// A statement's result has no column definitions: a column whose values are all whole numbers
// reads as integers, one whose values are all numbers as numbers, so grids align and sum them.
void Dataset::inferStatementTypes()
{
    for (int c = 0; c < m_columns.size(); ++c) {
        bool whole = true, numeric = true, any = false;
        for (const Row &row : std::as_const(m_rows)) {
            const QVariant &v = row.values[c];
            if (v.isNull())
                continue;
            any = true;
            const int type = v.typeId();
            const bool isWhole = type == QMetaType::LongLong || type == QMetaType::Int;
            whole = whole && isWhole;
            numeric = numeric && (isWhole || type == QMetaType::Double);
        }
        if (any && whole)
            m_types[c] = ColumnType::Integer;
        else if (any && numeric)
            m_types[c] = ColumnType::Number;
    }
}

bool Dataset::open()
{
    if (isOpen())
        return true;
    m_lastError.clear();
    return load({});
}

void Dataset::close()
{
    if (!isOpen())
        return;
    m_rows.clear();
    m_current = -1;
    m_eof = m_bof = true;
    m_state = State::Inactive;
    emit rowsReset();
    emit currentChanged();
    emit stateChanged();
}

bool Dataset::refresh()
{
    if (isEditing())
        cancel();
    const QVariant keep = (m_current >= 0 && m_current < m_rows.size()) ? m_rows[m_current].id : QVariant();
    return load(keep);
}

void Dataset::onMasterMoved()
{
    if (!isOpen())
        return;
    // Held rows stay while their master row is the same one (it was only stored or edited).
    if (m_heldChanges && m_master->value(m_masterColumn) == m_loadedMasterValue)
        return;
    if (isEditing())
        cancel();
    load({});
}

void Dataset::setCurrent(int row, bool force)
{
    if (!force && row == m_current)
        return;
    m_current = row;
    emit currentChanged();
}

bool Dataset::setCurrentRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    if (isEditing() && row != m_current && !post())
        return false;
    m_eof = m_bof = false;
    setCurrent(row);
    return true;
}

void Dataset::first()
{
    if (m_rows.isEmpty()) {
        m_eof = m_bof = true;
        return;
    }
    setCurrentRow(0);
    m_bof = true;
}

void Dataset::last()
{
    if (m_rows.isEmpty()) {
        m_eof = m_bof = true;
        return;
    }
    setCurrentRow(int(m_rows.size()) - 1);
    m_eof = true;
}

void Dataset::next()
{
    if (m_current + 1 >= m_rows.size()) {
        m_eof = true;
        return;
    }
    setCurrentRow(m_current + 1);
}

void Dataset::prior()
{
    if (m_current <= 0) {
        m_bof = true;
        return;
    }
    setCurrentRow(m_current - 1);
}

bool Dataset::locate(const QString &column, const QVariant &value, bool caseInsensitive)
{
    const int c = columnIndex(column);
    if (c < 0)
        return false;
    for (int i = 0; i < m_rows.size(); ++i) {
        const QVariant &v = m_rows[i].values[c];
        const bool match = caseInsensitive ? sameText(v.toString(), value.toString())
                                           : (v.toString() == value.toString());
        if (match) {
            setCurrentRow(i);
            return true;
        }
    }
    return false;
}

QString Dataset::columnName(int position) const
{
    return position >= 0 && position < m_columns.size() ? m_columns[position] : QString();
}

int Dataset::columnIndex(const QString &column) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (sameText(m_columns[i], column))
            return i;
    return -1;
}

ColumnType Dataset::columnType(int position) const
{
    return position >= 0 && position < m_types.size() ? m_types[position] : ColumnType::Text;
}

const ColumnDef *Dataset::columnDef(int position) const
{
    if (!m_definition || position < 0 || position >= m_definition->columns.size())
        return nullptr;
    return &m_definition->columns[position];
}

QVariant Dataset::value(int position) const
{
    if (m_current < 0 || m_current >= m_rows.size() || position < 0 || position >= m_columns.size())
        return {};
    return m_rows[m_current].values[position];
}

QVariant Dataset::value(const QString &column) const { return value(columnIndex(column)); }

QString Dataset::text(const QString &column) const
{
    const int c = columnIndex(column);
    const QVariant v = value(c);
    if (columnType(c) == ColumnType::Boolean)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.isNull() ? QString() : v.toString();
}

QVariant Dataset::valueAt(int row, int position) const
{
    if (row < 0 || row >= m_rows.size() || position < 0 || position >= m_columns.size())
        return {};
    return m_rows[row].values[position];
}

bool Dataset::setValue(int position, const QVariant &value)
{
    if (position < 0 || position >= m_columns.size() || m_current < 0)
        return false;
    // A number that does not fit its column, or text that reads as none, is refused: never stored
    // wrapped or as 0.
    const std::optional<QVariant> typed = fittingValue(m_types[position], value);
    if (!typed)
        return false;
    if (!isEditing() && !edit())
        return false;
    // Kept as it will read back, so the window shows what will be stored.
    QVariant stored = dialect::fromStored(m_types[position], dialect::toStored(m_types[position], *typed));
    if (m_types[position] == ColumnType::Text && !m_definition)
        stored = value;
    m_rows[m_current].values[position] = stored;
    emit rowChanged(m_current);
    return true;
}

bool Dataset::setValue(const QString &column, const QVariant &value) { return setValue(columnIndex(column), value); }

void Dataset::startNewRow(int position)
{
    if (isEditing() && !post())
        return;
    Row row;
    row.values.resize(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_types[i] == ColumnType::Boolean)
            row.values[i] = false;
    m_rows.insert(position, row);
    m_state = State::Insert;
    m_current = position;
    m_eof = m_bof = false;
    // A new detail row belongs to the master's current row.
    if (m_master)
        m_rows[position].values[columnIndex(m_detailColumn)] = m_master->value(m_masterColumn);
    emit rowsReset();
    emit currentChanged();
    emit stateChanged();
}

void Dataset::append()
{
    if (!isOpen() || !m_statement.isEmpty())
        return;
    startNewRow(int(m_rows.size()));
}

void Dataset::insert()
{
    if (!isOpen() || !m_statement.isEmpty())
        return;
    startNewRow(m_current < 0 ? 0 : m_current);
}

bool Dataset::edit()
{
    if (isEditing())
        return true;
    if (!isOpen() || m_current < 0 || !m_statement.isEmpty())
        return false;
    m_original = m_rows[m_current];
    m_state = State::Edit;
    emit stateChanged();
    return true;
}

bool Dataset::refuseHeld(RefusalKind kind, const QString &text)
{
    m_lastError = text;
    if (postError && postError(*this, kind))
        return false;
    report(text);
    return false;
}

bool Dataset::postHeld()
{
    Row &row = m_rows[m_current];
    if (m_definition) {
        for (int i = 0; i < m_columns.size(); ++i)
            if (m_definition->columns[i].required && dialect::toStored(m_types[i], row.values[i]).isNull())
                return refuseHeld(RefusalKind::MissingValue,
                                  QStringLiteral("NOT NULL constraint failed: %1.%2").arg(m_table, m_columns[i]));
        QVector<QStringList> keys = m_definition->otherKeys;
        if (!m_definition->key.isEmpty())
            keys.prepend(m_definition->key);
        for (const QStringList &key : keys) {
            const auto sameKey = [&](const Row &other) {
                for (const QString &column : key) {
                    const int c = columnIndex(column);
                    if (!sameText(other.values[c].toString(), row.values[c].toString())
                        || other.values[c].isNull() != row.values[c].isNull())
                        return false;
                }
                return true;
            };
            for (int r = 0; r < m_rows.size(); ++r)
                if (r != m_current && sameKey(m_rows[r]))
                    return refuseHeld(RefusalKind::KeyViolation,
                                      QStringLiteral("UNIQUE constraint failed: %1 (%2)").arg(m_table, key.join(QStringLiteral(", "))));
        }
    }
    m_heldChanges = true;
    m_state = State::Browse;
    emit rowChanged(m_current);
    emit stateChanged();
    if (afterPost)
        afterPost(*this);
    return true;
}

bool Dataset::post()
{
    if (!isEditing())
        return true;
    if (beforePost && !beforePost(*this))
        return false;
    if (m_holdsRows)
        return postHeld();
    using dialect::quote;
    Row &row = m_rows[m_current];
    QSqlQuery q(database());
    QVariantList binds;
    QString sql;
    if (m_state == State::Insert) {
        QStringList names, marks;
        for (int i = 0; i < m_columns.size(); ++i) {
            const QVariant v = dialect::toStored(m_types[i], row.values[i]);
            if (v.isNull())
                continue;
            names << quote(m_columns[i]);
            marks << QStringLiteral("?");
            binds << v;
        }
        sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quote(m_table))
                              : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(quote(m_table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    } else {
        QStringList sets;
        for (int i = 0; i < m_columns.size(); ++i) {
            if (row.values[i] == m_original.values[i] && row.values[i].isNull() == m_original.values[i].isNull())
                continue;
            sets << QStringLiteral("%1 = ?").arg(quote(m_columns[i]));
            binds << dialect::toStored(m_types[i], row.values[i]);
        }
        if (sets.isEmpty()) {
            m_state = State::Browse;
            emit stateChanged();
            if (afterPost)
                afterPost(*this);
            return true;
        }
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                  .arg(quote(m_table), sets.join(QStringLiteral(", ")), dialect::rowIdentity());
        binds << row.id;
    }
    q.prepare(sql);
    for (const QVariant &b : binds)
        q.addBindValue(b);
    if (!q.exec()) {
        m_lastError = dialect::errorText(q.lastError());
        const RefusalKind kind = dialect::classify(q.lastError());
        if (postError && postError(*this, kind))
            return false;
        report(m_lastError);
        return false;
    }
    if (m_state == State::Insert)
        row.id = q.lastInsertId();
    m_state = State::Browse;
    emit rowChanged(m_current);
    emit stateChanged();
    emit currentChanged(); // details follow a master row that has just been stored
    if (afterPost)
        afterPost(*this);
    return true;
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    if (m_state == State::Insert) {
        m_rows.removeAt(m_current);
        if (m_current >= m_rows.size())
            m_current = int(m_rows.size()) - 1;
        m_state = State::Browse;
        emit rowsReset();
    } else {
        m_rows[m_current] = m_original;
        m_state = State::Browse;
        emit rowChanged(m_current);
    }
    emit stateChanged();
    emit currentChanged();
}

bool Dataset::acceptStored(const QString &keyColumn, const QVariant &key)
{
    if (m_current < 0 || m_table.isEmpty())
        return false;
    QSqlQuery q(database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1, * FROM %2 WHERE %3 = ?")
                  .arg(dialect::rowIdentity(), dialect::quote(m_table), dialect::quote(keyColumn)));
    q.addBindValue(key);
    if (!q.exec()) {
        report(dialect::errorText(q.lastError()));
        return false;
    }
    const bool found = q.next();
    Row &row = m_rows[m_current];
    if (found) {
        row.id = q.value(0);
        for (int i = 0; i < m_columns.size(); ++i)
            row.values[i] = m_definition ? dialect::fromStored(m_types[i], q.value(i + 1)) : q.value(i + 1);
    }
    m_state = State::Browse;
    emit rowChanged(m_current);
    emit stateChanged();
    emit currentChanged();
    return found;
}

bool Dataset::remove()
{
    if (!isOpen() || m_current < 0)
        return false;
    if (m_state == State::Insert) {
        cancel();
        return true;
    }
    if (m_state == State::Edit)
        cancel();
    if (m_holdsRows) {
        m_heldChanges = true;
    } else {
        QSqlQuery q(database());
        q.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(dialect::quote(m_table), dialect::rowIdentity()));
        q.addBindValue(m_rows[m_current].id);
        if (!q.exec()) {
            report(dialect::errorText(q.lastError()));
            return false;
        }
    }
    m_rows.removeAt(m_current);
    if (m_current >= m_rows.size())
        m_current = int(m_rows.size()) - 1;
    emit rowsReset();
    emit currentChanged();
    return true;
}

void Dataset::report(const QString &error)
{
    m_lastError = error;
    if (errorReport)
        errorReport(error);
}

DatasetLease::DatasetLease(Dataset &dataset)
    : m_dataset(&dataset), m_master(dataset.master()), m_masterColumn(dataset.masterColumn()),
      m_detailColumn(dataset.detailColumn()), m_filter(dataset.listFilter()), m_holdsRows(dataset.holdsRows()),
      m_beforePost(dataset.beforePost), m_afterPost(dataset.afterPost), m_postError(dataset.postError)
{
}

DatasetLease::~DatasetLease()
{
    Dataset &d = *m_dataset;
    d.cancel();
    d.close();
    d.setHoldsRows(m_holdsRows);
    d.setListFilter(m_filter);
    d.clearFilterValues();
    d.beforePost = m_beforePost;
    d.afterPost = m_afterPost;
    d.postError = m_postError;
    if (d.master() != m_master || d.masterColumn() != m_masterColumn || d.detailColumn() != m_detailColumn)
        d.setMaster(m_master, m_masterColumn, m_detailColumn);
}

} // namespace store
