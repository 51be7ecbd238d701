#include "Dataset.h"

#include "Money.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>

namespace store {

namespace {
const QString kRowId = QStringLiteral("tb_rowid");

bool sameText(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// "Every boolean column of SET is set and none of CLEAR is", a null counting as not set.
QStringList flagConditions(const QStringList &set, const QStringList &clear)
{
    QStringList where;
    for (const QString &flag : set)
        where << QStringLiteral("coalesce(%1, 0) <> 0").arg(dialect::quote(flag));
    for (const QString &flag : clear)
        where << QStringLiteral("coalesce(%1, 0) = 0").arg(dialect::quote(flag));
    return where;
}
} // namespace

Dataset::Dataset(QString name, QObject *parent) : Dataset(std::move(name), Edits::Written, parent) {}

Dataset::Dataset(QString name, Edits edits, QObject *parent) : QObject(parent), m_name(std::move(name)), m_edits(edits) {}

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
    m_searchColumns.clear();
    m_searchText.clear();
}

void Dataset::setQuickSearch(const QStringList &columns, const QString &text)
{
    m_searchColumns = columns;
    m_searchText = text;
}

void Dataset::setSorting(const QString &column, Qt::SortOrder order)
{
    m_sortColumn = column;
    m_sortOrder = order;
}

bool Dataset::isSorted() const { return !m_sortColumn.isEmpty() && canSort() && m_definition->position(m_sortColumn) >= 0; }

bool Dataset::sortsBoolean() const
{
    return isSorted() && m_definition->columns[m_definition->position(m_sortColumn)].type == ColumnType::Boolean;
}

QSqlDatabase Dataset::database() const { return QSqlDatabase::database(m_connection, false); }

QString Dataset::selectStatement(QVariantList &binds) const
{
    if (!m_statement.isEmpty())
        return m_statement;
    const QStringList where = conditions(binds);
    QString sql = QStringLiteral("SELECT %1 AS %2, %3 FROM %4").arg(dialect::rowIdentity(), kRowId, storedColumns(), dialect::quote(m_table));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return sql + QStringLiteral(" ORDER BY ") + orderTerms(false);
}

dialect::Engine Dataset::engine() const { return dialect::engineOf(database()); }

QString Dataset::storedColumns() const
{
    // Named, not "*": a table may hold more than its definition (the row identity column of
    // some engines), and the values are read by position.
    if (!m_definition)
        return QStringLiteral("*");
    QStringList names;
    for (const ColumnDef &c : m_definition->columns)
        names << dialect::quote(c.name);
    return names.join(QStringLiteral(", "));
}

// A sorted list is ordered by its column alone, then by the row identity: the one order that a
// row-value comparison pages through in either direction. A boolean sorts as it is shown, a null
// as not set.
QStringList Dataset::orderColumns() const
{
    QStringList order;
    if (isSorted())
        order << (sortsBoolean() ? QStringLiteral("coalesce(%1, 0)") : QStringLiteral("%1")).arg(dialect::quote(m_sortColumn));
    else
        for (const QString &c : m_order.isEmpty() && m_definition ? m_definition->key : m_order)
            order << dialect::quote(c);
    return order << dialect::rowIdentity();
}

// Falling is every term of rising turned round, so reading backwards turns them round again.
QString Dataset::orderTerms(bool backwards) const
{
    const dialect::Engine on = engine();
    const bool descending = backwards != falling();
    QStringList terms;
    for (const QString &c : orderColumns())
        terms << (descending ? dialect::descending(on, c) : dialect::ascending(on, c));
    return terms.join(QStringLiteral(", "));
}

QStringList Dataset::conditions(QVariantList &binds, Reading reading) const
{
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
        // The filter bar matches whole text exactly, letter case included; the plain comparison
        // lets an index on the column narrow the rows first.
        where << QStringLiteral("(%1 = ? AND %2)").arg(quote(field), dialect::exactTextEquals(engine(), quote(field)));
        binds << text << text;
    }
    const bool dated = !m_filter.dateColumn.isEmpty() && !m_dateFrom.isEmpty() && !m_dateTo.isEmpty();
    if (dated) {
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
        // Counting and adding up one date range reads the range through the date index; led by
        // the direction's index the engine would read every document of the direction.
        const bool byDate = dated && reading == Reading::Totals;
        where << (byDate ? dialect::notIndexed(engine(), QStringLiteral("direction")) : QStringLiteral("direction")) + QStringLiteral(" = ?");
        binds << m_filter.direction.toInt();
    }
    if (m_filter.hideStopped)
        where << QStringLiteral("coalesce(stopflag, 0) = 0");
    if (!m_searchText.isEmpty() && m_statement.isEmpty()) {
        const dialect::Condition search = showing(m_searchColumns, m_searchText, TextMatch::Contains, nullptr);
        where << QStringLiteral("(%1)").arg(search.sql.isEmpty() ? QStringLiteral("1 = 0") : search.sql);
        binds << search.binds;
    }
    return where << flagConditions(m_filter.setFlags, m_filter.clearFlags);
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
    const bool fromDefinition = loadColumns(); // the quick search's condition names them
    QVariantList binds;
    const QString sql = selectStatement(binds);
    QVector<Row> rows;
    const bool noMasterRow = m_master && (!m_master->isOpen() || m_master->isEmpty());
    m_pagedOpen = m_paged && m_definition && m_statement.isEmpty() && !holdsRows();
    m_addedAt = -1;
    m_added = {};
    m_pinned = {};
    dropPages();
    if (m_pagedOpen) {
        for (auto it = m_shownTypes.cbegin(); it != m_shownTypes.cend(); ++it)
            if (const int position = columnIndex(it.key()); position >= 0)
                m_types[position] = it.value();
        m_rows.clear();
        m_stored = 0;
        if (!noMasterRow && !countStored())
            return false;
        m_heldChanges = false;
        m_loadedMasterValue = m_master ? m_master->value(m_masterColumn) : QVariant();
        int current = m_stored > 0 ? 0 : -1;
        if (keepId.isValid() && m_stored > 0)
            if (const int kept = firstStored(dialect::rowIdentity() + QStringLiteral(" = ?"), {keepId}); kept >= 0)
                current = kept;
        m_state = State::Browse;
        m_current = -1;
        emit rowsReset();
        setCurrent(current, true);
        emit stateChanged();
        return true;
    }
    if (noMasterRow) {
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

// ---- paged reading ----

Outcome Dataset::execute(QSqlQuery &query, const QString &sql, const QVariantList &binds)
{
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return outcomeOf(query.lastError());
    for (const QVariant &b : binds)
        query.addBindValue(b);
    if (!query.exec())
        return outcomeOf(query.lastError());
    return {};
}

bool Dataset::exec(QSqlQuery &query, const QString &sql, const QVariantList &binds) const
{
    const Outcome done = execute(query, sql, binds);
    if (!done)
        report(done.error());
    return done.ok();
}

QStringList Dataset::storedConditions(QVariantList &binds, Reading reading) const
{
    QStringList where = conditions(binds, reading);
    // The row added here is shown where it was added, not where the order would put it.
    if (m_addedAt >= 0 && m_added.id.isValid()) {
        where << dialect::rowIdentity() + QStringLiteral(" <> ?");
        binds << m_added.id;
    }
    if (where.isEmpty())
        where << QStringLiteral("1 = 1");
    return where;
}

// The footer's sums are read with the count, in the same pass over the listed rows.
bool Dataset::countStored()
{
    QVector<int> summed;
    for (const QString &column : std::as_const(m_summedColumns))
        if (const int c = columnIndex(column); c >= 0 && !summed.contains(c) && !m_storedSums.contains(c))
            summed << c;
    int count = 0;
    if (!readTotals(summed, &count))
        return false;
    m_stored = count;
    return true;
}

void Dataset::dropPages()
{
    m_pages.clear();
    m_storedSums.clear();
    m_locatedAt = -1;
}

Dataset::Row Dataset::readRow(const QSqlQuery &query) const
{
    Row row;
    row.id = query.value(0);
    row.values.resize(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i)
        row.values[i] = dialect::fromStored(m_types[i], query.value(i + 1));
    return row;
}

bool Dataset::orderNeverNull() const
{
    if (!m_definition)
        return false;
    if (sortsBoolean())
        return true;
    const QStringList sorted{m_sortColumn};
    for (const QString &c : isSorted() ? sorted : m_order.isEmpty() ? m_definition->key : m_order) {
        const int position = m_definition->position(c);
        if (position < 0 || !m_definition->columns[position].required)
            return false;
    }
    return true;
}

QString Dataset::orderComparison(const QString &comparison) const
{
    const QStringList order = orderColumns();
    QStringList marks;
    for (int i = 0; i < order.size(); ++i)
        marks << QStringLiteral("?");
    // Falling, "before" in the list is "greater" in the values.
    QString compared = comparison;
    if (falling())
        for (QChar &c : compared)
            c = c == QLatin1Char('<') ? QLatin1Char('>') : c == QLatin1Char('>') ? QLatin1Char('<') : c;
    return QStringLiteral("(%1) %2 (%3)").arg(order.join(QStringLiteral(", ")), compared, marks.join(QStringLiteral(", ")));
}

// Up to LIMIT listed rows in the list's order (BACKWARDS: read from the end, returned in order),
// SKIP rows stepped over first; with a COMPARISON, only rows whose order values compare so with KEY.
Dataset::Page Dataset::readRows(const QString &comparison, const QVariantList &key, bool backwards, int limit, int skip) const
{
    Page read;
    if (limit <= 0)
        return read;
    QVariantList binds;
    QStringList where = storedConditions(binds);
    if (!comparison.isEmpty()) {
        where << orderComparison(comparison);
        binds << key;
    }
    binds << limit;
    if (skip > 0)
        binds << skip;
    QSqlQuery q(database());
    if (!exec(q, QStringLiteral("SELECT %1 AS %2, %3, %4 FROM %5 WHERE %6 ORDER BY %7 LIMIT ?%8")
                     .arg(dialect::rowIdentity(), kRowId, storedColumns(), orderColumns().join(QStringLiteral(", ")),
                          dialect::quote(m_table), where.join(QStringLiteral(" AND ")), orderTerms(backwards),
                          skip > 0 ? QStringLiteral(" OFFSET ?") : QString()),
              binds))
        return read;
    read.rows.reserve(limit);
    QVector<QVariantList> rowKeys;
    const int keyStart = 1 + int(m_columns.size());
    const int keyCount = int(orderColumns().size());
    while (q.next()) {
        read.rows.push_back(readRow(q));
        QVariantList rowKey;
        for (int i = 0; i < keyCount; ++i)
            rowKey << q.value(keyStart + i);
        rowKeys.push_back(rowKey);
    }
    if (backwards) {
        std::reverse(read.rows.begin(), read.rows.end());
        std::reverse(rowKeys.begin(), rowKeys.end());
    }
    if (!rowKeys.isEmpty()) {
        read.firstKey = rowKeys.front();
        read.lastKey = rowKeys.back();
    }
    return read;
}

// A page next to a kept one continues from that page's boundary row, so that reading the rows
// one after another never steps over the rows before them again; the page of a row just located
// is read on both sides of it. Otherwise it is counted from the nearer end: going to the last row
// never steps over every row before it.
Dataset::Page Dataset::readPage(int page) const
{
    const int start = page * kPageRows;
    const int count = std::min(kPageRows, m_stored - start);
    if (count <= 0)
        return {};
    if (orderNeverNull()) {
        const auto before = m_pages.find(page - 1), after = m_pages.find(page + 1);
        if (before != m_pages.end() && !before->second.lastKey.isEmpty())
            return readRows(QStringLiteral(">"), before->second.lastKey, false, count, 0);
        if (after != m_pages.end() && !after->second.firstKey.isEmpty())
            return readRows(QStringLiteral("<"), after->second.firstKey, true, count, 0);
        if (m_locatedAt >= start && m_locatedAt < start + count) {
            Page read = readRows(QStringLiteral("<"), m_locatedKey, true, m_locatedAt - start, 0);
            Page rest = readRows(QStringLiteral(">="), m_locatedKey, false, start + count - m_locatedAt, 0);
            if (read.rows.isEmpty())
                read.firstKey = rest.firstKey;
            read.rows += rest.rows;
            if (!rest.lastKey.isEmpty())
                read.lastKey = rest.lastKey;
            return read;
        }
    }
    const bool backwards = m_stored - start - count < start;
    return readRows({}, {}, backwards, count, backwards ? m_stored - start - count : start);
}

const Dataset::Row *Dataset::storedRow(int stored) const
{
    if (stored < 0 || stored >= m_stored)
        return nullptr;
    const int page = stored / kPageRows;
    auto it = m_pages.find(page);
    if (it == m_pages.end()) {
        if (int(m_pages.size()) >= kKeptPages) {
            auto oldest = m_pages.begin();
            for (auto p = m_pages.begin(); p != m_pages.end(); ++p)
                if (p->second.used < oldest->second.used)
                    oldest = p;
            m_pages.erase(oldest);
        }
        it = m_pages.emplace(page, readPage(page)).first;
    }
    it->second.used = ++m_pageClock;
    const int offset = stored - page * kPageRows;
    return offset < it->second.rows.size() ? &it->second.rows[offset] : nullptr;
}

void Dataset::pin()
{
    m_pinned = {};
    if (m_current < 0 || m_current == m_addedAt)
        return;
    const int stored = m_addedAt >= 0 && m_current > m_addedAt ? m_current - 1 : m_current;
    if (const Row *row = storedRow(stored)) {
        m_pinned = *row;
    } else {
        m_pinned.values.resize(m_columns.size());
    }
}

// Rows before a row are those whose order values come first: the ordered columns compared one
// after another, a null before any value rising and after every value falling, as the engine
// orders them (one row-value comparison when no ordered column can be null).
int Dataset::firstStored(const QString &condition, const QVariantList &conditionBinds) const
{
    QVariantList binds;
    QStringList where = storedConditions(binds);
    where << QStringLiteral("(%1)").arg(condition);
    binds << conditionBinds;
    const QStringList order = orderColumns();
    QSqlQuery first(database());
    if (!exec(first, QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT 1")
                         .arg(order.join(QStringLiteral(", ")), dialect::quote(m_table), where.join(QStringLiteral(" AND ")), orderTerms(false)),
              binds))
        return -1;
    if (!first.next())
        return -1;
    QStringList before;
    QVariantList beforeBinds;
    QStringList equalSoFar;
    QVariantList equalBinds;
    const bool rowValues = orderNeverNull();
    if (rowValues) {
        before << orderComparison(QStringLiteral("<"));
        for (int i = 0; i < order.size(); ++i)
            beforeBinds << first.value(i);
    }
    const QString valueBefore = falling() ? QStringLiteral("%1 > ?") : QStringLiteral("(%1 IS NULL OR %1 < ?)");
    for (int i = 0; !rowValues && i < order.size(); ++i) {
        const QVariant v = first.value(i);
        if (!v.isNull()) {
            before << (equalSoFar + QStringList{valueBefore.arg(order[i])}).join(QStringLiteral(" AND "));
            beforeBinds << equalBinds << v;
            equalSoFar << QStringLiteral("%1 = ?").arg(order[i]);
            equalBinds << v;
        } else {
            if (falling()) { // every value comes before a null
                before << (equalSoFar + QStringList{QStringLiteral("%1 IS NOT NULL").arg(order[i])}).join(QStringLiteral(" AND "));
                beforeBinds << equalBinds;
            }
            equalSoFar << QStringLiteral("%1 IS NULL").arg(order[i]);
        }
    }
    QVariantList countBinds;
    QStringList counted = storedConditions(countBinds);
    counted << QStringLiteral("(%1)").arg(before.isEmpty() ? QStringLiteral("1 = 0") : before.join(QStringLiteral(" OR ")));
    countBinds << beforeBinds;
    QSqlQuery count(database());
    if (!exec(count, QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(dialect::quote(m_table), counted.join(QStringLiteral(" AND "))),
              countBinds)
        || !count.next())
        return -1;
    const int position = count.value(0).toInt();
    if (rowValues) { // its page can be read from it
        m_locatedAt = position;
        m_locatedKey = beforeBinds;
    }
    return position;
}

// The first row that MATCHES (read in memory) or, paged, meets CONDITION in the database.
int Dataset::rowMatching(const std::function<bool(const Row &)> &matches, const QString &condition,
                         const QVariantList &binds) const
{
    if (!m_pagedOpen) {
        for (int i = 0; i < m_rows.size(); ++i)
            if (matches(m_rows[i]))
                return i;
        return -1;
    }
    const int stored = m_stored > 0 ? firstStored(condition, binds) : -1;
    const int found = stored < 0 ? -1 : shownPosition(stored);
    if (m_addedAt >= 0 && (found < 0 || m_addedAt < found) && matches(*rowAt(m_addedAt)))
        return m_addedAt;
    return found;
}

// Paged, the stored rows meeting the flags are read in the list's order, each with the column
// and the flags only. Two rows are read along whatever their flags: the stored row shown right
// after the row added here, which places that row, and the row being edited, which is judged by
// what it shows.
Fetched<QVariantList> Dataset::listedValues(const QString &column, const QStringList &setFlags, const QStringList &clearFlags) const
{
    QVariantList values;
    const int c = columnIndex(column);
    if (c < 0)
        return values;
    QVector<int> set, clear, read{c};
    for (const QString &flag : setFlags)
        set << columnIndex(flag);
    for (const QString &flag : clearFlags)
        clear << columnIndex(flag);
    const auto isSet = [](const Row &row, int flag) { return flag >= 0 && row.values[flag].toBool(); };
    const auto take = [&](const Row &row) {
        if (std::all_of(set.cbegin(), set.cend(), [&](int f) { return isSet(row, f); })
            && std::none_of(clear.cbegin(), clear.cend(), [&](int f) { return isSet(row, f); }))
            values << row.values[c];
    };
    if (!m_pagedOpen) {
        for (const Row &row : m_rows)
            take(row);
        return values;
    }

    QVariantList binds;
    QStringList where = storedConditions(binds);
    const QString order = orderTerms(false);
    QVariant nextToAdded;
    if (m_addedAt >= 0 && m_addedAt < m_stored) {
        QSqlQuery next(database());
        if (Outcome found = execute(next, QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT 1 OFFSET ?")
                                              .arg(dialect::rowIdentity(), dialect::quote(m_table), where.join(QStringLiteral(" AND ")), order),
                                    binds + QVariantList{m_addedAt});
            !found)
            return found;
        if (next.next())
            nextToAdded = next.value(0);
    }
    const Row *edited = m_state == State::Edit && m_current != m_addedAt ? &m_pinned : nullptr;
    if (const QStringList flags = flagConditions(setFlags, clearFlags); !flags.isEmpty()) {
        QStringList either{flags.join(QStringLiteral(" AND "))};
        for (const QVariant &id : {nextToAdded, edited ? edited->id : QVariant()})
            if (id.isValid()) {
                either << dialect::rowIdentity() + QStringLiteral(" = ?");
                binds << id;
            }
        where << QStringLiteral("(%1)").arg(either.join(QStringLiteral(" OR ")));
    }
    QStringList selected;
    for (int f : set + clear)
        if (f >= 0 && !read.contains(f))
            read << f;
    for (int r : std::as_const(read))
        selected << dialect::quote(m_columns[r]);
    QSqlQuery q(database());
    if (Outcome listed = execute(q, QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 ORDER BY %5")
                                        .arg(dialect::rowIdentity(), selected.join(QStringLiteral(", ")), dialect::quote(m_table),
                                             where.join(QStringLiteral(" AND ")), order),
                                 binds);
        !listed)
        return listed;
    bool addedTaken = m_addedAt < 0;
    Row row;
    row.values.resize(m_columns.size());
    while (q.next()) {
        row.id = q.value(0);
        for (int i = 0; i < read.size(); ++i)
            row.values[read[i]] = dialect::fromStored(m_types[read[i]], q.value(i + 1));
        if (!addedTaken && row.id == nextToAdded) {
            take(m_added);
            addedTaken = true;
        }
        take(edited && row.id == edited->id ? *edited : row);
    }
    if (!addedTaken) // shown last
        take(m_added);
    return values;
}

// The sums asked for together are read in one pass over the listed rows.
void Dataset::readStoredSums(const QVector<int> &positions) const
{
    QVector<int> missing;
    for (int c : positions)
        if (!m_storedSums.contains(c) && !missing.contains(c))
            missing << c;
    if (missing.isEmpty() || (m_stored > 0 && readTotals(missing, nullptr)))
        return;
    for (int c : std::as_const(missing))
        m_storedSums.insert(c, ColumnSum());
}

// Reads, in one pass over the listed rows, the sums of the columns at POSITIONS into the kept
// sums and, when COUNT is given, the number of rows into it.
bool Dataset::readTotals(const QVector<int> &positions, int *count) const
{
    // Whole numbers are added as they are: converting each to ten-thousandths would cost most of
    // the pass over a long list of quantities.
    const auto whole = [this](int c) { return m_types[c] == ColumnType::Integer; };
    QStringList aggregates;
    if (count)
        aggregates << QStringLiteral("count(*)");
    for (int c : positions) {
        const QString column = dialect::quote(m_columns[c]);
        const QString units = dialect::moneyUnits(column);
        if (whole(c))
            aggregates << QStringLiteral("coalesce(sum(%1), 0)").arg(column) << QStringLiteral("0");
        else
            aggregates << QStringLiteral("coalesce(sum(%1), 0)").arg(units)
                       << QStringLiteral("count(CASE WHEN %1 % %2 <> 0 THEN 1 END)").arg(units).arg(Money::kScale);
    }
    if (aggregates.isEmpty())
        return true;
    QVariantList binds;
    const QStringList where = storedConditions(binds, Reading::Totals);
    QSqlQuery q(database());
    if (!exec(q, QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                     .arg(aggregates.join(QStringLiteral(", ")), dialect::quote(m_table), where.join(QStringLiteral(" AND "))),
              binds))
        return false;
    const bool read = q.next();
    int at = 0;
    if (count)
        *count = read ? q.value(at++).toInt() : 0;
    for (int c : positions) {
        ColumnSum sum;
        if (read) {
            const qint64 total = q.value(at).toLongLong();
            sum.total = Money::fromUnits(whole(c) ? total * Money::kScale : total);
            sum.whole = q.value(at + 1).toLongLong() == 0;
        }
        at += 2;
        m_storedSums.insert(c, sum);
    }
    return true;
}

Dataset::ColumnSum Dataset::columnSum(int position) const { return columnSums({position}).front(); }

QVector<Dataset::ColumnSum> Dataset::columnSums(const QVector<int> &positions) const
{
    QVector<int> valid;
    for (int c : positions)
        if (c >= 0 && c < m_columns.size())
            valid << c;
    if (m_pagedOpen)
        readStoredSums(valid);
    QVector<ColumnSum> result;
    for (int position : positions) {
        ColumnSum sum;
        if (position < 0 || position >= m_columns.size()) {
            result << sum;
            continue;
        }
        const auto add = [&sum, position](const Row &row, int sign) {
            const Money value = Money::fromVariant(row.values[position]);
            if (sign > 0)
                sum.whole = sum.whole && value.units() % Money::kScale == 0;
            sum.total += sign > 0 ? value : -value;
        };
        if (!m_pagedOpen) {
            for (const Row &row : m_rows)
                add(row, 1);
        } else {
            sum = m_storedSums.value(position);
            // What is shown but not stored as shown: the row added here, the row being edited.
            if (m_addedAt >= 0)
                add(m_added, 1);
            if (m_state == State::Edit && m_current != m_addedAt) {
                add(m_pinned, 1);
                add(m_original, -1);
            }
        }
        result << sum;
    }
    return result;
}

// A statement's result has no column definitions: a column whose values are all whole numbers
// reads as integers, one whose values are all numbers as numbers, so grids align and sum them.
// PostgreSQL's sum of integers is a numeric, read as a floating-point value; a whole one counts
// as whole there, as the embedded engine stores a whole numeric as an integer.
void Dataset::inferStatementTypes()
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
    dropPages();
    m_stored = 0;
    m_addedAt = -1;
    m_added = m_pinned = {};
    m_pagedOpen = false;
    m_current = -1;
    m_eof = m_bof = true;
    m_state = State::Inactive;
    emit rowsReset();
    emit currentChanged();
    emit stateChanged();
}

bool Dataset::refresh(bool keepCurrent)
{
    if (isEditing())
        cancel();
    const Row *current = keepCurrent ? rowAt(m_current) : nullptr;
    return load(current ? current->id : QVariant());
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
    if (m_pagedOpen)
        pin();
    emit currentChanged();
}

int Dataset::rowCount() const { return m_pagedOpen ? m_stored + (m_addedAt >= 0 ? 1 : 0) : int(m_rows.size()); }

const Dataset::Row *Dataset::rowAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    if (!m_pagedOpen)
        return &m_rows[row];
    if (row == m_addedAt)
        return &m_added;
    if (row == m_current)
        return &m_pinned;
    return storedRow(m_addedAt >= 0 && row > m_addedAt ? row - 1 : row);
}

Dataset::Row &Dataset::currentRowRef()
{
    if (!m_pagedOpen)
        return m_rows[m_current];
    return m_current == m_addedAt ? m_added : m_pinned;
}

bool Dataset::setCurrentRow(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    if (isEditing() && row != m_current && !post())
        return false;
    m_eof = m_bof = false;
    setCurrent(row);
    return true;
}

void Dataset::first()
{
    if (isEmpty()) {
        m_eof = m_bof = true;
        return;
    }
    setCurrentRow(0);
    m_bof = true;
}

void Dataset::last()
{
    if (isEmpty()) {
        m_eof = m_bof = true;
        return;
    }
    setCurrentRow(rowCount() - 1);
    m_eof = true;
}

void Dataset::next()
{
    if (m_current + 1 >= rowCount()) {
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
    const int row = rowOf(column, value, caseInsensitive);
    return row >= 0 && setCurrentRow(row);
}

int Dataset::rowOf(const QString &column, const QVariant &value, bool caseInsensitive) const
{
    const int c = columnIndex(column);
    if (c < 0)
        return -1;
    const QString wanted = value.toString();
    const auto matches = [&](const Row &row) {
        const QString text = row.values[c].toString();
        return caseInsensitive ? sameText(text, wanted) : text == wanted;
    };
    // As text, the way the values read here compare; the plain comparison first, so that an
    // index on the column finds the row.
    const QString quoted = dialect::quote(m_columns[c]);
    QString condition;
    QVariantList binds;
    switch (m_types[c]) {
    case ColumnType::Text:
        condition = caseInsensitive ? dialect::caseInsensitiveEquals(engine(), quoted)
                                    : QStringLiteral("%1 = ? AND %2").arg(quoted, dialect::exactTextEquals(engine(), quoted));
        binds << wanted;
        if (!caseInsensitive)
            binds << wanted;
        break;
    case ColumnType::Integer:
        condition = QStringLiteral("%1 = ? AND CAST(%1 AS TEXT) = ?").arg(quoted);
        binds << wanted << wanted;
        break;
    default:
        condition = QStringLiteral("CAST(%1 AS TEXT) = ?").arg(quoted);
        binds << wanted;
    }
    return rowMatching(matches, condition, binds);
}

// The condition on the cells' shown text, matched as asked. An empty cell shows "", which only
// an empty text matches; a cell's own column (not wrapped) lets the engine read a search at the
// start of a key through its index. Text is bound, its LIKE wildcards escaped.
dialect::Condition Dataset::showing(const QStringList &columns, const QString &text, TextMatch match, QVector<int> *positions) const
{
    const auto condition = [&](const QString &cell) -> dialect::Condition {
        const QString shownOrEmpty = QStringLiteral("coalesce(%1, '')").arg(cell);
        switch (match) {
        case TextMatch::Contains:
            return dialect::containsTextIgnoringCase(engine(), text.isEmpty() ? shownOrEmpty : cell, text);
        case TextMatch::StartsWith:
            return dialect::startsWithTextIgnoringCase(engine(), text.isEmpty() ? shownOrEmpty : cell, text);
        case TextMatch::Whole:
            break;
        }
        return {dialect::exactTextEquals(engine(), shownOrEmpty), {text}};
    };
    QStringList shown;
    QVariantList binds;
    for (const QString &column : columns) {
        const int c = columnIndex(column);
        if (c < 0)
            continue;
        if (positions)
            *positions << c;
        const QString stored = dialect::quote(m_columns[c]);
        const bool plainText = m_types[c] == ColumnType::Text && match != TextMatch::Whole; // shown as stored
        const dialect::Condition cell = condition(plainText ? stored : dialect::shownText(engine(), m_types[c], stored));
        shown << cell.sql;
        binds << cell.binds;
    }
    return {shown.join(QStringLiteral(" OR ")), binds};
}

bool Dataset::locateShowing(const QStringList &columns, const QString &text, TextMatch match)
{
    // The same test in memory, for rows not read from the database as they are shown.
    const auto shows = [&](const QString &cell) {
        switch (match) {
        case TextMatch::Contains:
            return cell.contains(text, Qt::CaseInsensitive);
        case TextMatch::StartsWith:
            return cell.startsWith(text, Qt::CaseInsensitive);
        case TextMatch::Whole:
            break;
        }
        return cell == text;
    };
    QVector<int> positions;
    const dialect::Condition shown = showing(columns, text, match, &positions);
    if (positions.isEmpty())
        return false;
    const auto matches = [&](const Row &row) {
        return std::any_of(positions.cbegin(), positions.cend(), [&](int c) { return shows(shownText(m_types[c], row.values[c])); });
    };
    const int row = rowMatching(matches, shown.sql, shown.binds);
    return row >= 0 && setCurrentRow(row);
}

QString Dataset::shownText(ColumnType type, const QVariant &v)
{
    switch (type) {
    case ColumnType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case ColumnType::Money:
        return v.isNull() ? QString() : Money::fromVariant(v).toDisplayString();
    case ColumnType::DateTime:
        return v.toString().left(10);
    case ColumnType::Number:
        return v.isNull() ? QString() : QString::number(v.toDouble(), 'g', 15);
    default:
        return v.isNull() ? QString() : v.toString();
    }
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

QVariant Dataset::value(int position) const { return valueAt(m_current, position); }

QVariant Dataset::value(const QString &column) const { return value(columnIndex(column)); }

QString Dataset::text(const QString &column) const
{
    const int c = columnIndex(column);
    const QVariant v = value(c);
    if (columnType(c) == ColumnType::Boolean)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (v.isNull())
        return {};
    // Money in plain digits with all its decimals, never "1e-04" or "1e+10", which no box takes back.
    if (columnType(c) == ColumnType::Money)
        return Money::fromVariant(v).toPlainString();
    return v.toString();
}

QVariant Dataset::valueAt(int row, int position) const
{
    if (position < 0 || position >= m_columns.size())
        return {};
    const Row *r = rowAt(row);
    return r && position < r->values.size() ? r->values[position] : QVariant();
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
    currentRowRef().values[position] = stored;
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
    // A new detail row belongs to the master's current row.
    if (m_master)
        row.values[columnIndex(m_detailColumn)] = m_master->value(m_masterColumn);
    if (m_pagedOpen) {
        // One row at a time is added to a paged list; the one added before goes back to its
        // place in the order, and the new row goes before the same row as asked (or last).
        if (m_addedAt >= 0) {
            const Row *before = rowAt(position);
            const QVariant beforeId = before ? before->id : QVariant();
            m_addedAt = -1;
            m_added = {};
            dropPages();
            countStored();
            position = m_stored;
            if (beforeId.isValid())
                if (const int stored = firstStored(dialect::rowIdentity() + QStringLiteral(" = ?"), {beforeId}); stored >= 0)
                    position = stored;
        }
        m_addedAt = position;
        m_added = row;
    } else {
        m_rows.insert(position, row);
    }
    m_state = State::Insert;
    m_current = position;
    m_pinned = {};
    m_eof = m_bof = false;
    emit rowsReset();
    emit currentChanged();
    emit stateChanged();
}

void Dataset::append()
{
    if (!isOpen() || !m_statement.isEmpty())
        return;
    startNewRow(rowCount());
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
    m_original = currentRowRef();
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
    if (holdsRows())
        return postHeld();
    using dialect::quote;
    Row &row = currentRowRef();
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
    storedCurrent();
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
        if (m_pagedOpen) {
            m_addedAt = -1;
            m_added = {};
        } else {
            m_rows.removeAt(m_current);
        }
        keepCurrentAfterRemoval();
        m_state = State::Browse;
        emit rowsReset();
    } else {
        currentRowRef() = m_original;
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
    q.prepare(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                  .arg(dialect::rowIdentity(), storedColumns(), dialect::quote(m_table), dialect::quote(keyColumn)));
    q.addBindValue(key);
    if (!q.exec()) {
        report(dialect::errorText(q.lastError()));
        return false;
    }
    const bool found = q.next();
    Row &row = currentRowRef();
    if (found) {
        row.id = q.value(0);
        for (int i = 0; i < m_columns.size(); ++i)
            row.values[i] = m_definition ? dialect::fromStored(m_types[i], q.value(i + 1)) : q.value(i + 1);
    }
    storedCurrent();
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
    if (holdsRows()) {
        m_heldChanges = true;
    } else {
        QSqlQuery q(database());
        q.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(dialect::quote(m_table), dialect::rowIdentity()));
        q.addBindValue(currentRowRef().id);
        if (!q.exec()) {
            report(dialect::errorText(q.lastError()));
            return false;
        }
    }
    if (m_pagedOpen) {
        // The rows after it move up, as the database now lists them.
        if (m_current == m_addedAt) {
            m_addedAt = -1;
            m_added = {};
        } else if (m_addedAt > m_current) {
            --m_addedAt;
        }
        dropPages();
        countStored();
    } else {
        m_rows.removeAt(m_current);
    }
    keepCurrentAfterRemoval();
    emit rowsReset();
    emit currentChanged();
    return true;
}

// After a row went, the current row is the one that took its place, or the new last row.
void Dataset::keepCurrentAfterRemoval()
{
    if (m_current >= rowCount())
        m_current = rowCount() - 1;
    if (m_pagedOpen)
        pin();
}

// The current row was stored: a paged list's kept copies and sums follow it.
void Dataset::storedCurrent()
{
    if (!m_pagedOpen)
        return;
    m_storedSums.clear();
    m_locatedAt = -1; // its order values may have changed
    if (m_current == m_addedAt) {
        dropPages(); // read again without it
        return;
    }
    const int stored = m_addedAt >= 0 && m_current > m_addedAt ? m_current - 1 : m_current;
    if (const auto it = m_pages.find(stored / kPageRows); it != m_pages.end()) {
        QVector<Row> &rows = it->second.rows;
        if (const int offset = stored % kPageRows; offset < rows.size())
            rows[offset] = m_pinned;
    }
}

void Dataset::report(const QString &error) const
{
    m_lastError = error;
    if (errorReport)
        errorReport(error);
}

DatasetLease::DatasetLease(Dataset &dataset)
    : m_dataset(&dataset), m_master(dataset.master()), m_masterColumn(dataset.masterColumn()),
      m_detailColumn(dataset.detailColumn()), m_filter(dataset.listFilter()), m_paged(dataset.pagedWanted()), m_summedColumns(dataset.summedColumns()),
      m_sortColumn(dataset.sortColumn()), m_sortOrder(dataset.sortOrder()),
      m_beforePost(dataset.beforePost), m_afterPost(dataset.afterPost), m_postError(dataset.postError)
{
}

DatasetLease::~DatasetLease()
{
    Dataset &d = *m_dataset;
    d.cancel();
    d.close();
    d.setPaged(m_paged);
    d.setListFilter(m_filter);
    d.setSummedColumns(m_summedColumns);
    d.clearFilterValues();
    d.setSorting(m_sortColumn, m_sortOrder);
    d.beforePost = m_beforePost;
    d.afterPost = m_afterPost;
    d.postError = m_postError;
    if (d.master() != m_master || d.masterColumn() != m_masterColumn || d.detailColumn() != m_detailColumn)
        d.setMaster(m_master, m_masterColumn, m_detailColumn);
}

} // namespace store
