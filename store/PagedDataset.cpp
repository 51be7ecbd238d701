#include "PagedDataset.h"

#include "Money.h"

#include <QSqlQuery>

#include <algorithm>

namespace store {

namespace {
const QString kRowId = QStringLiteral("tb_rowid");
} // namespace

bool PagedDataset::load(const QVariant &keepId)
{
    if (!loadColumns() || !m_statement.isEmpty()) {
        report(QStringLiteral("%1: only a table with its definition is read in pages").arg(m_name));
        return false;
    }
    m_addedAt = -1;
    m_added = {};
    m_pinned = {};
    dropPages();
    applyShownTypes();
    m_stored = 0;
    if (!(m_master && (!m_master->isOpen() || m_master->isEmpty())) && !countStored())
        return false; // a detail of an empty master shows nothing
    int current = m_stored > 0 ? 0 : -1;
    if (keepId.isValid() && m_stored > 0)
        if (const int kept = firstStored(dialect::rowIdentity() + QStringLiteral(" = ?"), {keepId}); kept >= 0)
            current = kept;
    m_current = -1;
    showRead(current);
    return true;
}

void PagedDataset::dropRows()
{
    dropPages();
    m_stored = 0;
    m_addedAt = -1;
    m_added = m_pinned = {};
}

const Dataset::Row *PagedDataset::rowAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    if (row == m_addedAt)
        return &m_added;
    if (row == m_current)
        return &m_pinned;
    return storedRow(storedPosition(row));
}

// One row at a time is added to a paged list; the one added before goes back to its place in the
// order, and the new row goes before the same row as asked (or last).
int PagedDataset::placeNewRow(int position, const Row &row)
{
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
    m_pinned = {};
    return position;
}

void PagedDataset::dropNewRow()
{
    m_addedAt = -1;
    m_added = {};
}

bool PagedDataset::discardCurrent()
{
    if (!deleteCurrent())
        return false;
    // The rows after it move up, as the database now lists them.
    if (m_current == m_addedAt) {
        m_addedAt = -1;
        m_added = {};
    } else if (m_addedAt > m_current) {
        --m_addedAt;
    }
    dropPages();
    countStored();
    return true;
}


QStringList PagedDataset::storedConditions(QVariantList &binds, Reading reading) const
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
bool PagedDataset::countStored()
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

void PagedDataset::dropPages()
{
    m_pages.clear();
    m_storedSums.clear();
    m_locatedAt = -1;
}

Dataset::Row PagedDataset::readRow(const QSqlQuery &query) const
{
    Row row;
    row.id = query.value(0);
    row.values.resize(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i)
        row.values[i] = dialect::fromStored(m_types[i], query.value(i + 1));
    return row;
}

bool PagedDataset::orderNeverNull() const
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

bool PagedDataset::orderNullableFirst() const
{
    return !orderNeverNull() && m_definition && !sortsBoolean() && orderColumns().size() == 2;
}

QVector<dialect::Condition> PagedDataset::orderRanges(const QString &comparison, const QVariantList &key) const
{
    if (comparison.isEmpty())
        return {{}};
    if (orderNeverNull())
        return {{orderComparison(comparison), key}};
    // Nulls are the least values (first in a rising list, last in a falling one); rows of equal
    // values follow the row identity as the values do.
    QString inValues = comparison; // falling, "before" in the list is "greater" in the values
    if (falling())
        inValues[0] = inValues[0] == QLatin1Char('<') ? QLatin1Char('>') : QLatin1Char('<');
    const bool less = inValues.startsWith(QLatin1Char('<'));
    const QString column = orderColumns().front();
    if (key.value(0).isNull()) {
        const dialect::Condition nulls{QStringLiteral("%1 IS NULL AND %2 %3 ?").arg(column, dialect::rowIdentity(), inValues), {key.value(1)}};
        if (less)
            return {nulls};
        return {nulls, {QStringLiteral("%1 IS NOT NULL").arg(column), {}}};
    }
    const dialect::Condition values{orderComparison(comparison), key}; // a null compares as neither
    if (less)
        return {values, {QStringLiteral("%1 IS NULL").arg(column), {}}};
    return {values};
}

QString PagedDataset::orderComparison(const QString &comparison) const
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

dialect::Condition PagedDataset::readStatement(const Read &read, const dialect::Condition &range) const
{
    QVariantList binds;
    QStringList where = storedConditions(binds);
    if (!range.sql.isEmpty()) {
        where << QStringLiteral("(%1)").arg(range.sql);
        binds << range.binds;
    }
    binds << read.limit;
    if (read.skip > 0)
        binds << read.skip;
    return {QStringLiteral("SELECT %1 AS %2, %3, %4 FROM %5 WHERE %6 ORDER BY %7 LIMIT ?%8")
                .arg(dialect::rowIdentity(), kRowId, storedColumns(), orderColumns().join(QStringLiteral(", ")),
                     dialect::quote(m_table), where.join(QStringLiteral(" AND ")), orderTerms(read.backwards),
                     read.skip > 0 ? QStringLiteral(" OFFSET ?") : QString()),
            binds};
}

PagedDataset::Page PagedDataset::readRows(const Read &read) const
{
    Page rows;
    if (read.limit <= 0)
        return rows;
    rows.rows.reserve(read.limit);
    QVector<QVariantList> rowKeys;
    const int keyStart = 1 + int(m_columns.size());
    const int keyCount = int(orderColumns().size());
    // The ranges one after another, each read from its index, until the rows asked for are read.
    for (const dialect::Condition &range : orderRanges(read.comparison, read.key)) {
        if (rows.rows.size() >= read.limit)
            break;
        Read rest = read;
        rest.limit = read.limit - int(rows.rows.size());
        const dialect::Condition statement = readStatement(rest, range);
        QSqlQuery q(database());
        if (!exec(q, statement.sql, statement.binds))
            return {};
        while (q.next()) {
            rows.rows.push_back(readRow(q));
            QVariantList rowKey;
            for (int i = 0; i < keyCount; ++i)
                rowKey << q.value(keyStart + i);
            rowKeys.push_back(rowKey);
        }
    }
    if (read.backwards) {
        std::reverse(rows.rows.begin(), rows.rows.end());
        std::reverse(rowKeys.begin(), rowKeys.end());
    }
    if (!rowKeys.isEmpty()) {
        rows.firstKey = rowKeys.front();
        rows.lastKey = rowKeys.back();
    }
    return rows;
}

// A page next to a kept one continues from that page's boundary row, so that reading the rows
// one after another never steps over the rows before them again; the page of a row just located
// is read on both sides of it. Otherwise it is counted from the nearer end: going to the last row
// never steps over every row before it.
QVector<PagedDataset::Read> PagedDataset::pageReads(int page) const
{
    const int start = page * kPageRows;
    const int count = std::min(kPageRows, m_stored - start);
    if (count <= 0)
        return {};
    if (readsOnFromKeys()) {
        const auto before = m_pages.find(page - 1), after = m_pages.find(page + 1);
        if (before != m_pages.end() && !before->second.lastKey.isEmpty())
            return {{QStringLiteral(">"), before->second.lastKey, false, count, 0}};
        if (after != m_pages.end() && !after->second.firstKey.isEmpty())
            return {{QStringLiteral("<"), after->second.firstKey, true, count, 0}};
        if (m_locatedAt >= start && m_locatedAt < start + count)
            return {{QStringLiteral("<"), m_locatedKey, true, m_locatedAt - start, 0},
                    {QStringLiteral(">="), m_locatedKey, false, start + count - m_locatedAt, 0}};
    }
    const bool backwards = m_stored - start - count < start;
    return {{{}, {}, backwards, count, backwards ? m_stored - start - count : start}};
}

PagedDataset::Page PagedDataset::readPage(int page) const
{
    const QVector<Read> reads = pageReads(page);
    if (reads.isEmpty())
        return {};
    Page read = readRows(reads.front());
    if (reads.size() > 1) { // the rows before the located one, then it and those after it
        Page rest = readRows(reads.back());
        if (read.rows.isEmpty())
            read.firstKey = rest.firstKey;
        read.rows += rest.rows;
        if (!rest.lastKey.isEmpty())
            read.lastKey = rest.lastKey;
    }
    return read;
}

dialect::Condition PagedDataset::pageStatement(int page) const
{
    const QVector<Read> reads = pageReads(page);
    return reads.isEmpty() ? dialect::Condition{} : readStatement(reads.back(), orderRanges(reads.back().comparison, reads.back().key).front());
}

const Dataset::Row *PagedDataset::storedRow(int stored) const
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

void PagedDataset::pin()
{
    m_pinned = {};
    if (m_current < 0 || m_current == m_addedAt)
        return;
    if (const Row *row = storedRow(storedPosition(m_current))) {
        m_pinned = *row;
    } else {
        m_pinned.values.resize(m_columns.size());
    }
}

// Rows before a row are those whose order values come first: the ordered columns compared one
// after another, a null before any value rising and after every value falling, as the engine
// orders them (one row-value comparison when no ordered column can be null).
int PagedDataset::firstStored(const QString &condition, const QVariantList &conditionBinds) const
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
    if (readsOnFromKeys()) { // its page can be read from it
        m_locatedAt = position;
        m_locatedKey.clear();
        for (int i = 0; i < order.size(); ++i)
            m_locatedKey << first.value(i);
    }
    return position;
}

// The first stored row meeting CONDITION in the database, unless the row added here (tested
// in memory by MATCHES) is shown before it.
int PagedDataset::rowMatching(const std::function<bool(const Row &)> &matches, const QString &condition,
                              const QVariantList &binds) const
{
    const int stored = m_stored > 0 ? firstStored(condition, binds) : -1;
    const int found = stored < 0 ? -1 : shownPosition(stored);
    if (m_addedAt >= 0 && (found < 0 || m_addedAt < found) && matches(*rowAt(m_addedAt)))
        return m_addedAt;
    return found;
}

// The stored rows meeting the flags are read in the list's order, each with the column
// and the flags only. Two rows are read along whatever their flags: the stored row shown right
// after the row added here, which places that row, and the row being edited, which is judged by
// what it shows.
Fetched<QVariantList> PagedDataset::listedValues(const QString &column, const QStringList &setFlags, const QStringList &clearFlags) const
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
    const auto take = [&](const Row &row) {
        if (flagged(row, set, clear))
            values << row.values[c];
    };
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
void PagedDataset::readStoredSums(const QVector<int> &positions) const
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
bool PagedDataset::readTotals(const QVector<int> &positions, int *count) const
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

QVector<Dataset::ColumnSum> PagedDataset::columnSums(const QVector<int> &positions) const
{
    QVector<int> valid;
    for (int c : positions)
        if (c >= 0 && c < m_columns.size())
            valid << c;
    readStoredSums(valid);
    QVector<ColumnSum> result;
    for (int position : positions) {
        ColumnSum sum;
        if (position < 0 || position >= m_columns.size()) {
            result << sum;
            continue;
        }
        sum = m_storedSums.value(position);
        // What is shown but not stored as shown: the row added here, the row being edited.
        if (m_addedAt >= 0)
            addToSum(sum, m_added, position, 1);
        if (m_state == State::Edit && m_current != m_addedAt) {
            addToSum(sum, m_pinned, position, 1);
            addToSum(sum, m_original, position, -1);
        }
        result << sum;
    }
    return result;
}

// The current row was stored: the kept copies and sums follow it.
void PagedDataset::storedCurrent()
{
    m_storedSums.clear();
    m_locatedAt = -1; // its order values may have changed
    if (m_current == m_addedAt) {
        dropPages(); // read again without it
        return;
    }
    const int stored = storedPosition(m_current);
    if (const auto it = m_pages.find(stored / kPageRows); it != m_pages.end()) {
        QVector<Row> &rows = it->second.rows;
        if (const int offset = stored % kPageRows; offset < rows.size())
            rows[offset] = m_pinned;
    }
}

} // namespace store
