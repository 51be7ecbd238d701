/*
 * Implements what every kind of dataset shares: building the SELECT, its WHERE conditions and its
 * ORDER BY from the master link, filter bar values, date range, direction, stop flag, quick search
 * and boolean flags, and running the editing cycle of the current row. The subclasses decide how
 * rows are held and found (load, rowAt, rowMatching, placeNewRow, discardCurrent and the other
 * hooks); this code calls those hooks and then emits rowsReset, currentChanged, rowChanged and
 * stateChanged so that views follow each change. The set-up setters only store values, which take
 * effect at the next open or refresh; setMaster alone re-reads at once when the dataset is open.
 * Editing starts with edit, append or insert, continues through setValue and ends in post
 * (beforePost, then storeRow, by default writeCurrent) or cancel. m_original keeps the row as it
 * was, both for the UPDATE's changed columns and for cancel.
 */
#include "Dataset.h"

#include "Columns.h"
#include "Money.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>

namespace store {

namespace {
// The alias of the row identity, which selectStatement selects ahead of the stored columns.
const QString kRowId = QStringLiteral("tb_rowid");

// Case-insensitive equality, used for column names and for case-insensitive locates.
bool sameText(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Whether what a cell of TYPE shows can hold TEXT: numbers, money and dates show digits and a few
// signs, booleans "True" or "False". A search for a name leaves such columns out instead of
// making every row's shown text to look in it.
bool mayShow(ColumnType type, const QString &text)
{
    // True when every character of TEXT is one of SIGNS, ignoring case; an empty TEXT passes, so
    // an empty search rules out no column.
    const auto onlyOf = [&text](QStringView signs) {
        return std::all_of(text.cbegin(), text.cend(), [signs](QChar c) { return signs.contains(c, Qt::CaseInsensitive); });
    };
    switch (type) {
    case ColumnType::Boolean:
        // The text must lie within "True" or "False": "ru" passes and "yes" fails.
        return QStringLiteral("True").contains(text, Qt::CaseInsensitive) || QStringLiteral("False").contains(text, Qt::CaseInsensitive);
    case ColumnType::Money:
        // The comma is allowed because shown money carries grouping, so "1,234.50" passes and "$5"
        // does not.
        return onlyOf(u"0123456789,.-");
    case ColumnType::Integer:
    case ColumnType::DateTime:
        return onlyOf(u"0123456789-");
    case ColumnType::Number:
        // '+' and 'e' are allowed because shownText writes large or tiny numbers in exponent form,
        // such as "1e+20"; "E" passes too, since case is ignored.
        return onlyOf(u"0123456789.-+e");
    // Text and any other type are always searched.
    default:
        return true;
    }
}
} // namespace

// Each flag becomes a condition of its own, and the caller ANDs them together; coalesce makes a
// null count as not set. For example, SET {"a"} and CLEAR {"b"} give two conditions.
QStringList Dataset::flagConditions(const QStringList &set, const QStringList &clear)
{
    QStringList where;
    for (const QString &flag : set)
        where << QStringLiteral("coalesce(%1, 0) <> 0").arg(dialect::quote(flag));
    for (const QString &flag : clear)
        where << QStringLiteral("coalesce(%1, 0) = 0").arg(dialect::quote(flag));
    return where;
}

bool Dataset::flagged(const Row &row, const QVector<int> &set, const QVector<int> &clear)
{
    // A negative position (a flag column not found) counts as not set, so a row fails when that
    // flag is in SET and is unaffected when it is in CLEAR.
    const auto isSet = [&row](int flag) { return flag >= 0 && row.values[flag].toBool(); };
    return std::all_of(set.cbegin(), set.cend(), isSet) && std::none_of(clear.cbegin(), clear.cend(), isSet);
}

void Dataset::addToSum(ColumnSum &sum, const Row &row, int position, int sign)
{
    const Money value = Money::fromVariant(row.values[position]);
    // Only adding narrows WHOLE; taking a value away never restores it, so once a fraction has
    // been summed the flag stays false. A value is whole when its units are a multiple of kScale.
    if (sign > 0)
        sum.whole = sum.whole && value.units() % Money::kScale == 0;
    sum.total += sign > 0 ? value : -value;
}

Dataset::Dataset(QString name, QObject *parent) : QObject(parent), m_name(std::move(name)) {}

Dataset::~Dataset() = default;

void Dataset::setTable(const QString &table, const TableDef *definition)
{
    // A table and a statement exclude each other: setting one clears the other.
    m_table = table;
    m_statement.clear();
    m_definition = definition;
}

void Dataset::setStatement(const QString &sql)
{
    m_statement = sql;
    m_table.clear();
    // A statement dataset has no definition, so canSort is false and its columns come from the
    // result.
    m_definition = nullptr;
}

void Dataset::setMaster(Dataset *master, const QString &masterColumn, const QString &detailColumn)
{
    // Only this dataset's connections to the old master are dropped, so a detail never re-reads
    // for two masters.
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    m_masterColumn = masterColumn;
    m_detailColumn = detailColumn;
    if (m_master)
        connect(m_master, &Dataset::currentChanged, this, &Dataset::onMasterMoved);
    // When already open, the rows are read again at once under the new link; with a null master
    // they are read without a master condition.
    if (isOpen())
        refresh();
}

void Dataset::setFilterValue(const QString &column, const QString &text)
{
    // An empty text removes the entry, so conditions skips that field. Keys are lower-cased, so
    // filterValue finds them whatever case the caller uses.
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

// Requires a sort column, a table definition without a statement, and the column in that
// definition; any other name falls back to the list's own order.
bool Dataset::isSorted() const { return !m_sortColumn.isEmpty() && canSort() && m_definition->position(m_sortColumn) >= 0; }

bool Dataset::sortsBoolean() const
{
    return isSorted() && m_definition->columns[m_definition->position(m_sortColumn)].type == ColumnType::Boolean;
}

// The named connection is fetched without being opened (false).
QSqlDatabase Dataset::database() const { return QSqlDatabase::database(m_connection, false); }

QString Dataset::selectStatement(QVariantList &binds) const
{
    // A statement runs as given, with BINDS untouched: filters, master link, search and sorting
    // never apply to it.
    if (!m_statement.isEmpty())
        return m_statement;
    const QStringList where = conditions(binds);
    QString sql = QStringLiteral("SELECT %1 AS %2, %3 FROM %4").arg(dialect::rowIdentity(), kRowId, storedColumns(), dialect::quote(m_table));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // The result has the form SELECT identity AS tb_rowid, the stored columns FROM the table
    // [WHERE c1 AND c2 …] ORDER BY the terms.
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
    // The row identity always comes last, so rows of equal value keep one fixed order in both
    // directions.
    return order << dialect::rowIdentity();
}

// Falling is every term of rising turned round, so reading backwards turns them round again.
QString Dataset::orderTerms(bool backwards) const
{
    const dialect::Engine on = engine();
    // Descending is backwards XOR falling: a rising list read forwards is ascending, and a falling
    // list read backwards is ascending again.
    const bool descending = backwards != falling();
    QStringList terms;
    for (const QString &c : orderColumns())
        terms << (descending ? dialect::descending(on, c) : dialect::ascending(on, c));
    return terms.join(QStringLiteral(", "));
}

QStringList Dataset::conditions(QVariantList &binds, Reading reading) const
{
    using dialect::quote;
    // Each branch appends its binds right after its SQL, so the binds follow the '?' marks of the
    // joined conditions in order; the caller must bind them in that order.
    QStringList where;
    if (m_master) {
        where << QStringLiteral("%1 = ?").arg(quote(m_detailColumn));
        // The master's current value of masterColumn; with no current master row this is null, and
        // "= ?" with a null matches no row.
        binds << m_master->value(m_masterColumn);
    }
    for (const QString &field : m_filter.fields) {
        const QString text = filterValue(field);
        if (text.isEmpty())
            continue;
        // The filter bar matches whole text exactly, letter case included; the plain comparison
        // lets an index on the column narrow the rows first.
        where << QStringLiteral("(%1 = ? AND %2)").arg(quote(field), dialect::exactTextEquals(engine(), quote(field)));
        // Bound twice: once for the plain equality and once for the mark in the exact comparison.
        binds << text << text;
    }
    // Both ends are needed: a single date does not narrow by dateColumn (the to date can still act
    // through toDateColumn below).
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
        // Only the to date is bound; the lower end is each row's own dateColumn.
        binds << m_dateTo;
    }
    if (!m_filter.direction.isEmpty()) {
        // Counting and adding up one date range reads the range through the date index, and a
        // sorted list reads its pages through the sorted column's index; led by the direction's
        // index the engine would read every document of the direction (and sort them all).
        // Counting a quick search looks into every row: a pass over the table reads them without
        // going through the index first.
        const bool byDate = dated && reading == Reading::Totals;
        // For example, a Totals read with both dates, or an InOrder read of a sorted list, wraps
        // the direction column; an unsorted InOrder read keeps it plain.
        const bool bySorted = isSorted() && reading == Reading::InOrder;
        const bool searched = !m_searchText.isEmpty() && reading == Reading::Totals;
        where << (byDate || bySorted || searched ? dialect::notIndexed(engine(), columns::kDirection) : columns::kDirection)
                     + QStringLiteral(" = ?");
        // Bound as an integer: "1" gives 1, "-1" gives -1, and text that is not a number gives 0.
        binds << m_filter.direction.toInt();
    }
    if (m_filter.hideStopped)
        where << QStringLiteral("coalesce(stopflag, 0) = 0");
    // The quick search applies only to table datasets.
    if (!m_searchText.isEmpty() && m_statement.isEmpty()) {
        const dialect::Condition search = showing(m_searchColumns, m_searchText, TextMatch::Contains, nullptr);
        where << QStringLiteral("(%1)").arg(search.sql.isEmpty() ? QStringLiteral("1 = 0") : search.sql);
        binds << search.binds;
    }
    return where << flagConditions(m_filter.setFlags, m_filter.clearFlags);
}

bool Dataset::loadColumns()
{
    // Both lists are cleared first, so a statement's dataset starts empty and its subclass fills
    // them from the result.
    m_columns.clear();
    m_types.clear();
    if (m_definition) {
        // Names and types in definition order: the positions by which values are read and stored.
        for (const ColumnDef &c : m_definition->columns) {
            m_columns << c.name;
            m_types << c.type;
        }
        return true;
    }
    return false; // taken from the statement's result
}

void Dataset::applyShownTypes()
{
    // Must run after the columns are known; a name that is not among them is ignored.
    for (auto it = m_shownTypes.cbegin(); it != m_shownTypes.cend(); ++it)
        if (const int position = columnIndex(it.key()); position >= 0)
            m_types[position] = it.value();
}

void Dataset::showRead(int current)
{
    m_state = State::Browse;
    // rowsReset comes before the move, so views have the new rows before the current row is set;
    // FORCE emits currentChanged even when the index is unchanged, which makes details read again.
    emit rowsReset();
    setCurrent(current, true);
    emit stateChanged();
}

Outcome Dataset::execute(QSqlQuery &query, const QString &sql, const QVariantList &binds)
{
    // Forward-only is set before prepare; binds are added by position in list order. A failure is
    // returned, never reported here.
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
    // The failure goes through report, which keeps lastError and calls errorReport.
    if (!done)
        report(done.error());
    return done.ok();
}

// One position through the subclass's one-pass columnSums; the result's only entry.
Dataset::ColumnSum Dataset::columnSum(int position) const { return columnSums({position}).front(); }

bool Dataset::open()
{
    // An open dataset is not read again; a null keepId starts from the first row.
    if (isOpen())
        return true;
    m_lastError.clear();
    return load({});
}

void Dataset::close()
{
    if (!isOpen())
        return;
    dropRows();
    m_current = -1;
    // The flags are left as for an empty dataset.
    m_eof = m_bof = true;
    m_state = State::Inactive;
    emit rowsReset();
    emit currentChanged();
    emit stateChanged();
}

bool Dataset::refresh(bool keepCurrent)
{
    // The edit is cancelled first, so a row being added is dropped and the id taken is that of a
    // stored row.
    if (isEditing())
        cancel();
    const Row *current = keepCurrent ? rowAt(m_current) : nullptr;
    return load(current ? current->id : QVariant());
}

void Dataset::onMasterMoved()
{
    // A pending edit is cancelled, not posted, and the rows for the new master row are read from
    // the start.
    if (!isOpen() || keepsRowsAsMasterMoves())
        return;
    if (isEditing())
        cancel();
    load({});
}

void Dataset::setCurrent(int row, bool force)
{
    // The range is not checked; currentMoved runs before the signal, so the subclass has moved
    // before listeners read values.
    if (!force && row == m_current)
        return;
    m_current = row;
    currentMoved();
    emit currentChanged();
}

bool Dataset::setCurrentRow(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    // Leaving an edited row posts it first; a refused post keeps the current row. Staying on the
    // same row posts nothing.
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
    // Set after setCurrentRow, which clears both flags.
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
    // At the last row EOF is set and the current row stays; from -1 with rows present, this moves
    // to row 0.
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
    // A column that is unknown, or no matching row, gives false without moving.
    const int row = rowOf(column, value, caseInsensitive);
    return row >= 0 && setCurrentRow(row);
}

int Dataset::rowOf(const QString &column, const QVariant &value, bool caseInsensitive) const
{
    const int c = columnIndex(column);
    // An unknown column gives -1 without any query.
    if (c < 0)
        return -1;
    // Compared as text in memory and in SQL alike, so both tests agree.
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
        // The equality lets an index narrow the rows, and the text cast keeps the in-memory
        // meaning: "12" finds 12, while "012" passes the equality but fails the cast.
        condition = QStringLiteral("%1 = ? AND CAST(%1 AS TEXT) = ?").arg(quoted);
        binds << wanted << wanted;
        break;
    default:
        condition = QStringLiteral("CAST(%1 AS TEXT) = ?").arg(quoted);
        binds << wanted;
    }
    // Both tests are handed over; the subclass chooses memory or the database.
    return rowMatching(matches, condition, binds);
}

// The condition on the cells' shown text, matched as asked. An empty cell shows "", which only
// an empty text matches; a cell's own column (not wrapped) lets the engine read a search at the
// start of a key through its index. Text is bound, its LIKE wildcards escaped.
dialect::Condition Dataset::showing(const QStringList &columns, const QString &text, TextMatch match, QVector<int> *positions) const
{
    const auto condition = [&](const QString &cell) -> dialect::Condition {
        // Used for an empty search text and for Whole, so a null cell reads as "" and an empty
        // text matches it.
        const QString shownOrEmpty = QStringLiteral("coalesce(%1, '')").arg(cell);
        switch (match) {
        case TextMatch::Contains:
            return dialect::containsTextIgnoringCase(engine(), text.isEmpty() ? shownOrEmpty : cell, text);
        case TextMatch::StartsWith:
            return dialect::startsWithTextIgnoringCase(engine(), text.isEmpty() ? shownOrEmpty : cell, text);
        case TextMatch::Whole:
            break;
        }
        // Whole: the shown text, with nulls as "", must equal TEXT exactly; TEXT is bound once.
        return {dialect::exactTextEquals(engine(), shownOrEmpty), {text}};
    };
    QStringList shown;
    QVariantList binds;
    for (const QString &column : columns) {
        const int c = columnIndex(column);
        // A column that is unknown or cannot show the text is neither searched nor recorded; "abc"
        // skips money and number columns.
        if (c < 0 || !mayShow(m_types[c], text))
            continue;
        if (positions)
            *positions << c;
        const QString stored = dialect::quote(m_columns[c]);
        // Text is searched as stored for Contains and StartsWith; every other case goes through
        // the engine's shown form.
        const bool plainText = m_types[c] == ColumnType::Text && match != TextMatch::Whole; // shown as stored
        const dialect::Condition cell = condition(plainText ? stored : dialect::shownText(engine(), m_types[c], stored));
        shown << cell.sql;
        binds << cell.binds;
    }
    // The cells are ORed together; the result is empty when no column qualifies.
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
    // Returns false without a query when no column could show the text.
    if (positions.isEmpty())
        return false;
    const auto matches = [&](const Row &row) {
        // In memory the cell is turned into shownText, the grid's text, and tested as asked.
        return std::any_of(positions.cbegin(), positions.cend(), [&](int c) { return shows(shownText(m_types[c], row.values[c])); });
    };
    const int row = rowMatching(matches, shown.sql, shown.binds);
    return row >= 0 && setCurrentRow(row);
}

QString Dataset::shownText(ColumnType type, const QVariant &v)
{
    switch (type) {
    case ColumnType::Boolean:
        // A null boolean shows as "False".
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case ColumnType::Money:
        return v.isNull() ? QString() : Money::fromVariant(v).toDisplayString();
    case ColumnType::DateTime:
        // The first ten characters, so a value with a time part keeps its date part only.
        return v.toString().left(10);
    case ColumnType::Number:
        // At most 15 significant digits: 0.1 shows as "0.1" and 1e20 as "1e+20".
        return v.isNull() ? QString() : QString::number(v.toDouble(), 'g', 15);
    default:
        return v.isNull() ? QString() : v.toString();
    }
}

QString Dataset::columnName(int position) const
{
    // Out of range gives an empty name.
    return position >= 0 && position < m_columns.size() ? m_columns[position] : QString();
}

int Dataset::columnIndex(const QString &column) const
{
    // A linear scan; the first match ignoring case wins.
    for (int i = 0; i < m_columns.size(); ++i)
        if (sameText(m_columns[i], column))
            return i;
    return -1;
}

ColumnType Dataset::columnType(int position) const
{
    // Out of range reads as Text.
    return position >= 0 && position < m_types.size() ? m_types[position] : ColumnType::Text;
}

const ColumnDef *Dataset::columnDef(int position) const
{
    // Null for statement datasets and for positions outside the definition.
    if (!m_definition || position < 0 || position >= m_definition->columns.size())
        return nullptr;
    return &m_definition->columns[position];
}

// With no current row (-1), rowAt finds nothing and the value is null.
QVariant Dataset::value(int position) const { return valueAt(m_current, position); }

QVariant Dataset::value(const QString &column) const { return value(columnIndex(column)); }

QString Dataset::text(const QString &column) const
{
    // An unknown column gives c = -1, a null value and type Text, so the result is "".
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
    // A row shorter than the columns gives a null for the missing positions.
    return r && position < r->values.size() ? r->values[position] : QVariant();
}

bool Dataset::setValue(int position, const QVariant &value)
{
    if (position < 0 || position >= m_columns.size() || m_current < 0)
        return false;
    // A number that does not fit its column, or text that reads as none, is refused: never stored
    // wrapped or as 0.
    const std::optional<QVariant> typed = fittingValue(m_types[position], value);
    // The value is checked before edit, so a refused value never starts editing.
    if (!typed)
        return false;
    if (!isEditing() && !edit())
        return false;
    // Kept as it will read back, so the window shows what will be stored.
    QVariant stored = dialect::fromStored(m_types[position], dialect::toStored(m_types[position], *typed));
    // A statement's text column keeps the value exactly as given, not the typed one.
    if (m_types[position] == ColumnType::Text && !m_definition)
        stored = value;
    currentRowRef().values[position] = stored;
    emit rowChanged(m_current);
    return true;
}

bool Dataset::setValue(const QString &column, const QVariant &value) { return setValue(columnIndex(column), value); }

void Dataset::startNewRow(int position)
{
    // A pending edit is posted first; a refused post means no new row is started.
    if (isEditing() && !post())
        return;
    Row row;
    row.values.resize(m_columns.size());
    // Booleans start as false and every other column as null.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_types[i] == ColumnType::Boolean)
            row.values[i] = false;
    // A new detail row belongs to the master's current row.
    if (m_master)
        row.values[columnIndex(m_detailColumn)] = m_master->value(m_masterColumn);
    m_current = placeNewRow(position, row);
    m_state = State::Insert;
    m_eof = m_bof = false;
    emit rowsReset();
    emit currentChanged();
    emit stateChanged();
}

void Dataset::append()
{
    // Only table datasets take new rows.
    if (!isOpen() || !m_statement.isEmpty())
        return;
    startNewRow(rowCount());
}

void Dataset::insert()
{
    if (!isOpen() || !m_statement.isEmpty())
        return;
    // At the current row, or at row 0 when there is none.
    startNewRow(m_current < 0 ? 0 : m_current);
}

bool Dataset::edit()
{
    if (isEditing())
        return true;
    // Statement datasets and datasets with no current row cannot be edited.
    if (!isOpen() || m_current < 0 || !m_statement.isEmpty())
        return false;
    // The copy that cancel restores and that writeCurrent compares against.
    m_original = currentRowRef();
    m_state = State::Edit;
    emit stateChanged();
    return true;
}

bool Dataset::post()
{
    if (!isEditing())
        return true;
    // A false from beforePost leaves the row in editing with nothing reported.
    if (beforePost && !beforePost(*this))
        return false;
    return storeRow();
}

bool Dataset::writeCurrent()
{
    using dialect::quote;
    Row &row = currentRowRef();
    QSqlQuery q(database());
    QVariantList binds;
    QString sql;
    if (m_state == State::Insert) {
        QStringList names, marks;
        for (int i = 0; i < m_columns.size(); ++i) {
            const QVariant v = dialect::toStored(m_types[i], row.values[i]);
            // Null columns are left out so the table's defaults apply; with every column null,
            // DEFAULT VALUES is used.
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
            // The null test is checked as well, so a change between null and a value that compares
            // equal to it still counts.
            if (row.values[i] == m_original.values[i] && row.values[i].isNull() == m_original.values[i].isNull())
                continue;
            sets << QStringLiteral("%1 = ?").arg(quote(m_columns[i]));
            binds << dialect::toStored(m_types[i], row.values[i]);
        }
        // Nothing changed: editing ends without a statement, but afterPost still runs.
        if (sets.isEmpty()) {
            m_state = State::Browse;
            emit stateChanged();
            if (afterPost)
                afterPost(*this);
            return true;
        }
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                  .arg(quote(m_table), sets.join(QStringLiteral(", ")), dialect::rowIdentity());
        // The identity is bound last, after the SET binds, to match the WHERE mark.
        binds << row.id;
    }
    q.prepare(sql);
    for (const QVariant &b : binds)
        q.addBindValue(b);
    if (!q.exec()) {
        m_lastError = dialect::errorText(q.lastError());
        const RefusalKind kind = dialect::classify(q.lastError());
        // postError answers first; in every failing case the state is unchanged, so the row stays
        // in editing.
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
        // The added row is removed and the current index is pulled back into range.
        dropNewRow();
        keepCurrentAfterRemoval();
        m_state = State::Browse;
        emit rowsReset();
    } else {
        // An edited row gets its values before editing back.
        currentRowRef() = m_original;
        m_state = State::Browse;
        emit rowChanged(m_current);
    }
    emit stateChanged();
    emit currentChanged();
}

bool Dataset::acceptStored(const QString &keyColumn, const QVariant &key)
{
    // Needs a current row and a table.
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
        // Removing a row that is being added only cancels it; nothing reaches the database.
        cancel();
        return true;
    }
    // An edit is cancelled first, so the row discarded is the stored one.
    if (m_state == State::Edit)
        cancel();
    if (!discardCurrent())
        return false;
    keepCurrentAfterRemoval();
    emit rowsReset();
    emit currentChanged();
    return true;
}

bool Dataset::deleteCurrent()
{
    QSqlQuery q(database());
    // By row identity alone, whatever the row's other values.
    q.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(dialect::quote(m_table), dialect::rowIdentity()));
    q.addBindValue(currentRowRef().id);
    if (!q.exec()) {
        report(dialect::errorText(q.lastError()));
        return false;
    }
    return true;
}

// After a row went, the current row is the one that took its place, or the new last row.
void Dataset::keepCurrentAfterRemoval()
{
    // For example, with 5 rows and current row 4 removed, 4 rows remain and row 3 becomes current;
    // removing the only row leaves -1.
    if (m_current >= rowCount())
        m_current = rowCount() - 1;
    currentMoved();
}

void Dataset::report(const QString &error) const
{
    // Works in const methods because m_lastError is mutable; errorReport is optional.
    m_lastError = error;
    if (errorReport)
        errorReport(error);
}

} // namespace store
