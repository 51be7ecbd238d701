/*
 * Performs the stored-side steps for one document kind against its header table and optional line
 * table, both resolved once from the kind's dataset names at construction. Numbering pairs nextId,
 * which takes the greatest id over headers and lines, with either the id itself or the controlno
 * counter, and storeCounter later realigns that counter with the stored headers. writeHeader and
 * replaceLines store a document, and remove deletes lines before the header. reverse flags the
 * original used and copies its header and lines in INSERT … SELECT statements. No function here
 * opens or commits a unit of work; the caller groups the steps.
 */
#include "DocumentBook.h"

#include "CounterRow.h"

#include "store/Columns.h"
#include "store/DataModule.h"
#include "store/DatasetCatalogue.h"
#include "store/Schema.h"
#include "store/SqlDialect.h"

#include <QSqlError>
#include <QSqlQuery>

namespace documents {

// Builds the row by position. Names unknown to TABLE are skipped, a name given twice keeps its
// last value, and every slot, filled or not, then passes through toStored for its column's type.
QVector<QVariant> tableRow(const store::TableDef &table, const ColumnValues &values)
{
    QVector<QVariant> row(table.columns.size());
    for (const auto &[column, value] : values)
        if (const int position = table.position(column); position >= 0)
            row[position] = value;
    for (int i = 0; i < row.size(); ++i)
        row[i] = store::dialect::toStored(table.columns[i].type, row[i]);
    return row;
}

using store::dialect::quote;
using store::Fetched;
using store::Outcome;
using namespace store::columns;

namespace {

// An empty dataset name, or one the catalogue does not know, yields an empty table name. An empty
// line table turns every line step below into a no-op.
QString tableOf(const QString &dataset)
{
    const store::DatasetDefinition *def = dataset.isEmpty() ? nullptr : store::findDatasetDefinition(dataset);
    return def ? def->table : QString();
}

} // namespace

DocumentBook::DocumentBook(store::AccountSetData &data, DocumentKind kind)
    : m_data(data), m_kind(std::move(kind)), m_headerTable(tableOf(m_kind.headerDataset)),
      m_lineTable(tableOf(m_kind.lineDataset))
{
}

// Gives the filter only when the kind has a direction, and kindBinds gives the matching bind, so
// the two are always appended together. E.g. direction -1 with prefix " WHERE" gives " WHERE
// direction = ?" bound to -1.
QString DocumentBook::kindCondition(const QString &prefix) const
{
    return m_kind.direction != 0 ? prefix + QStringLiteral(" direction = ?") : QString();
}

QVariantList DocumentBook::kindBinds() const
{
    return m_kind.direction != 0 ? QVariantList{m_kind.direction} : QVariantList{};
}

Fetched<qint64> DocumentBook::nextId() const
{
    const QString id = quote(m_kind.idColumn);
    QString sql = QStringLiteral("SELECT max(%1) FROM %2").arg(id, quote(m_headerTable));
    // With a line table, the greatest id is taken over both tables through UNION ALL, so an id
    // used only by orphaned lines is still skipped.
    if (!m_lineTable.isEmpty())
        sql = QStringLiteral("SELECT max(greatest) FROM (SELECT max(%1) AS greatest FROM %2 UNION ALL SELECT max(%1) FROM %3) AS ids")
                  .arg(id, quote(m_headerTable), quote(m_lineTable));
    const Fetched<QVariant> greatest = m_data.scalar(sql);
    if (!greatest)
        return greatest.outcome();
    // max over empty tables is null and converts to 0, so an empty account set starts at id 1.
    // E.g. greatest header id 41 and greatest line id 45 give 46.
    return greatest.value().toLongLong() + 1;
}

Fetched<NewNumber> DocumentBook::newNumber() const
{
    const Fetched<qint64> id = nextId();
    if (!id)
        return id.outcome();
    NewNumber number;
    number.id = id.value();
    // GreatestKey derives the number text from the id, so id 46 gives number 000000046 and code
    // stays 0.
    if (m_kind.numbering == Numbering::GreatestKey) {
        number.no = DocumentKind::numberText(number.id);
        return number;
    }
    // The count is per direction, so the first document of a direction gets code 1 whatever the
    // counter already holds.
    const Fetched<QVariant> stored =
        m_data.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(quote(m_headerTable)) + kindCondition(QStringLiteral(" WHERE")),
                      kindBinds());
    if (!stored)
        return stored.outcome();
    if (stored.value().toInt() > 0) {
        const Fetched<int> counter = counters::read(m_data, m_kind.counter);
        if (!counter)
            return counter.outcome();
        // E.g. counter 17 gives code 18 and number 000000018.
        number.code = counter.value() + 1;
    } else {
        number.code = 1;
    }
    number.no = DocumentKind::numberText(number.code);
    return number;
}

Fetched<bool> DocumentBook::numberTaken(const NewNumber &number) const
{
    const QString id = quote(m_kind.idColumn);
    Fetched<QVariant> taken = m_data.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(quote(m_headerTable), id),
                                            {number.id});
    // The checks run in turn and stop at the first hit: the id among headers, then the id among
    // lines, then, for Counter numbering, the code among this kind's headers. A failed query skips
    // the later checks and its outcome is returned.
    if (taken && taken.value().toInt() == 0 && !m_lineTable.isEmpty())
        taken = m_data.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(quote(m_lineTable), id), {number.id});
    if (taken && taken.value().toInt() == 0 && m_kind.numbering == Numbering::Counter)
        taken = m_data.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE code = ?").arg(quote(m_headerTable))
                                  + kindCondition(QStringLiteral(" AND")),
                              QVariantList{number.code} + kindBinds());
    if (!taken)
        return taken.outcome();
    return taken.value().toInt() > 0;
}

Outcome DocumentBook::storeCounter(const QVariant &lastId) const
{
    if (m_kind.numbering != Numbering::Counter)
        return {};
    const QString id = quote(m_kind.idColumn), table = quote(m_headerTable);
    // kindCondition sits inside the subquery, so the greatest id, and hence the code taken, is
    // looked up among this direction's headers only.
    const Fetched<QVariant> last =
        m_data.scalar(QStringLiteral("SELECT code FROM %1 WHERE %2 = (SELECT max(%2) FROM %1%3)")
                          .arg(table, id, kindCondition(QStringLiteral(" WHERE"))),
                      kindBinds());
    if (!last)
        return last.outcome();
    ColumnValues values{{m_kind.counter, last.value().toInt()}};
    // lastid is written only when a valid value is passed; callers that pass nothing leave
    // controlno.lastid unchanged, because write sets only the named columns.
    if (lastId.isValid())
        values.push_back({kLastId, lastId});
    return counters::write(m_data, values);
}

// A missing header is not a failure: the state comes back with exists false, every flag false and
// an empty number. coalesce makes null flags read as not set.
Fetched<StoredState> DocumentBook::state(const QVariant &id) const
{
    const QString sql = QStringLiteral("SELECT coalesce(auditflag, 0), coalesce(tallyflag, 0), coalesce(usedflag, 0), no "
                                       "FROM %1 WHERE %2 = ?")
                            .arg(quote(m_headerTable), quote(m_kind.idColumn));
    QSqlQuery q(m_data.connection());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return store::outcomeOf(q.lastError());
    q.addBindValue(id);
    if (!q.exec())
        return store::outcomeOf(q.lastError());
    StoredState state;
    if (q.next()) {
        state.exists = true;
        state.audited = q.value(0).toInt() != 0;
        state.posted = q.value(1).toInt() != 0;
        state.reversed = q.value(2).toInt() != 0;
        state.no = q.value(3).toString();
    }
    return state;
}

Fetched<bool> DocumentBook::anyFlagSet(const QVariant &id, const QStringList &flags) const
{
    QStringList set;
    for (const QString &flag : flags)
        set << QStringLiteral("coalesce(%1, 0) <> 0").arg(quote(flag));
    // With no flags the answer is false without any query.
    if (set.isEmpty())
        return false;
    const Fetched<QVariant> count =
        m_data.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ? AND (%3)")
                          .arg(quote(m_headerTable), quote(m_kind.idColumn), set.join(QStringLiteral(" OR "))),
                      {id});
    if (!count)
        return count.outcome();
    return count.value().toInt() > 0;
}

Outcome DocumentBook::writeHeader(const ColumnValues &values, bool isNew) const
{
    const store::TableDef &def = store::accountSetTable(m_headerTable);
    QStringList names, marks, sets;
    QVariantList binds;
    QVariant id;
    for (const auto &[column, value] : values) {
        const int position = def.position(column);
        // Columns not in the header table's definition are skipped silently.
        if (position < 0)
            continue;
        const QVariant stored = store::dialect::toStored(def.columns[position].type, value);
        // Position 0 is the id. On insert it is written like any other column; on update it is
        // only kept for the WHERE bind, so an update never rewrites the id.
        if (position == 0) {
            id = stored;
            if (!isNew)
                continue;
        }
        names << quote(def.columns[position].name);
        marks << QStringLiteral("?");
        sets << QStringLiteral("%1 = ?").arg(quote(def.columns[position].name));
        binds << stored;
    }
    if (isNew)
        return m_data.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(quote(m_headerTable), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                           binds);
    // The id is appended last to match the trailing WHERE placeholder, after all the SET binds.
    return m_data.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                           .arg(quote(m_headerTable), sets.join(QStringLiteral(", ")), quote(m_kind.idColumn)),
                       binds << id);
}

Outcome DocumentBook::replaceLines(const QVariant &id, const LineRows &lines) const
{
    if (m_lineTable.isEmpty())
        return {};
    const store::TableDef &def = store::accountSetTable(m_lineTable);
    // The first column and the link column take the header's id (they are one column in most
    // line tables; an allocation line keeps the id as its own text key as well).
    const auto isLink = [this](const QString &name) { return name.compare(m_kind.idColumn, Qt::CaseInsensitive) == 0; };
    // The stored lines are deleted before the new ones are inserted, so saving a document again
    // replaces its lines rather than adding to them. A failing insert returns at once, with the
    // lines inserted earlier in this call already written.
    if (Outcome removed = m_data.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quote(m_lineTable), quote(m_kind.idColumn)),
                                      {id});
        !removed)
        return removed;
    QStringList names, marks;
    for (const store::ColumnDef &c : def.columns) {
        names << quote(c.name);
        marks << QStringLiteral("?");
    }
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(quote(m_lineTable), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    for (const QVector<QVariant> &line : lines) {
        QVariantList binds;
        // line.value(i) gives an invalid QVariant past the end of a short row. Position 0 and any
        // column named like the id column always take ID, whatever the row held there.
        for (int i = 0; i < def.columns.size(); ++i)
            binds << (i == 0 || isLink(def.columns[i].name) ? id : store::dialect::toStored(def.columns[i].type, line.value(i)));
        if (Outcome stored = m_data.exec(insert, binds); !stored)
            return stored;
    }
    return {};
}

Outcome DocumentBook::remove(const QVariant &id) const
{
    const QString where = QStringLiteral(" WHERE %1 = ?").arg(quote(m_kind.idColumn));
    // Lines go before the header; if deleting the lines fails, the header is not touched.
    if (!m_lineTable.isEmpty())
        if (Outcome lines = m_data.exec(QStringLiteral("DELETE FROM %1").arg(quote(m_lineTable)) + where, {id}); !lines)
            return lines;
    return m_data.exec(QStringLiteral("DELETE FROM %1").arg(quote(m_headerTable)) + where, {id});
}

Fetched<int> DocumentBook::update(const QVariant &id, const ColumnValues &values, const QString &onlyWhen) const
{
    const store::TableDef &def = store::accountSetTable(m_headerTable);
    QStringList sets;
    QVariantList binds;
    for (const auto &[column, value] : values) {
        sets << QStringLiteral("%1 = ?").arg(quote(column));
        // A column missing from the definition has position -1, and columns.value(-1) yields a
        // default-constructed ColumnDef whose type is then used for the conversion.
        binds << store::dialect::toStored(def.columns.value(def.position(column)).type, value);
    }
    QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                      .arg(quote(m_headerTable), sets.join(QStringLiteral(", ")), quote(m_kind.idColumn));
    // ONLYWHEN is added as raw SQL in parentheses after the id match. When it no longer holds, the
    // returned count is 0, which callers read as a header changed meanwhile.
    if (!onlyWhen.isEmpty())
        sql += QStringLiteral(" AND (%1)").arg(onlyWhen);
    return m_data.execCounting(sql, binds << id);
}

Fetched<NewNumber> DocumentBook::reverse(const QVariant &id) const
{
    // The original's state is read first only for its stored number, which goes into the copy's
    // remark.
    const Fetched<StoredState> reversed = state(id);
    if (!reversed)
        return reversed.outcome();
    Fetched<NewNumber> fetched = newNumber();
    if (!fetched)
        return fetched.outcome();
    NewNumber copy = fetched.value();
    if (m_kind.numbering == Numbering::Counter) {
        // Read afresh: the copy follows the counter, whichever document the list showed last.
        const Fetched<int> counter = counters::read(m_data, m_kind.counter);
        if (!counter)
            return counter.outcome();
        copy.code = counter.value() + 1;
        copy.no = DocumentKind::numberText(copy.code);
    }

    // The header: every column copied, but for the id, the number, the flags, the remark and the
    // negated totals.
    const store::TableDef &header = store::accountSetTable(m_headerTable);
    QStringList targets, sources;
    QVariantList binds;
    // Each header column gets one source expression, and the first matching rule wins. The id,
    // number columns, counter code and remark take placeholders; the three flags take a literal 0;
    // negatedHeader columns take their negation; the rest copy as they are.
    for (const store::ColumnDef &c : header.columns) {
        targets << quote(c.name);
        const auto is = [&c](const QString &name) { return c.name.compare(name, Qt::CaseInsensitive) == 0; };
        if (is(m_kind.idColumn)) {
            sources << QStringLiteral("?");
            binds << copy.id;
        } else if (m_kind.numberColumns.contains(c.name, Qt::CaseInsensitive)) {
            sources << QStringLiteral("?");
            binds << copy.no;
        } else if (is(kCode) && m_kind.numbering == Numbering::Counter) {
            sources << QStringLiteral("?");
            binds << copy.code;
        } else if (is(m_kind.remarkColumn)) {
            sources << QStringLiteral("?");
            binds << QStringLiteral("冲销") + m_kind.name + reversed.value().no;
        } else if (is(kAuditFlag) || is(kTallyFlag) || is(kUsedFlag)) {
            sources << QStringLiteral("0");
        } else if (m_kind.negatedHeader.contains(c.name, Qt::CaseInsensitive)) {
            sources << QStringLiteral("-%1").arg(quote(c.name));
        } else {
            sources << quote(c.name);
        }
    }
    const QString where = QStringLiteral(" WHERE %1 = ?").arg(quote(m_kind.idColumn));
    // The original is flagged used before the copy is made. The copy's flags are replaced by 0, so
    // the mark does not carry over into it.
    if (Outcome marked = m_data.exec(QStringLiteral("UPDATE %1 SET %2 = 1").arg(quote(m_headerTable), kUsedFlag) + where, {id});
        !marked)
        return marked;
    // The original id is appended after the column binds because the WHERE placeholder follows the
    // SELECT list's placeholders.
    if (Outcome copied = m_data.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1")
                                         .arg(quote(m_headerTable), targets.join(QStringLiteral(", ")),
                                              sources.join(QStringLiteral(", ")))
                                         + where,
                                     binds << id);
        !copied)
        return copied;

    // The lines, in their order, in one statement.
    if (!m_lineTable.isEmpty()) {
        const store::TableDef &lines = store::accountSetTable(m_lineTable);
        QStringList lineTargets, lineSources;
        QVariantList lineBinds;
        for (int i = 0; i < lines.columns.size(); ++i) {
            const QString &name = lines.columns[i].name;
            lineTargets << quote(name);
            // The first column and the link column name the copy.
            if (i == 0 || name.compare(m_kind.idColumn, Qt::CaseInsensitive) == 0) {
                lineSources << QStringLiteral("?");
                // copy.id is bound once for each placeholder it fills, so lineBinds grows with
                // every id-like column.
                lineBinds << copy.id;
            } else {
                lineSources << (m_kind.negatedLines.contains(name, Qt::CaseInsensitive) ? QStringLiteral("-%1").arg(quote(name))
                                                                                       : quote(name));
            }
        }
        // ORDER BY the dialect's row identity inserts the copied lines in the original's stored
        // order. The original id, bound last, serves the WHERE.
        if (Outcome copied = m_data.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1%4 ORDER BY %5")
                                             .arg(quote(m_lineTable), lineTargets.join(QStringLiteral(", ")),
                                                  lineSources.join(QStringLiteral(", ")), where,
                                                  store::dialect::rowIdentity()),
                                         lineBinds << id);
            !copied)
            return copied;
    }
    // The counter is set to the copy's code, so the next new document numbers after the copy.
    if (m_kind.numbering == Numbering::Counter)
        if (Outcome counted = counters::write(m_data, {{m_kind.counter, copy.code}}); !counted)
            return counted;
    return copy;
}

} // namespace documents
