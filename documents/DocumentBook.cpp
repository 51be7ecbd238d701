/*
 * Stores, numbers, removes and reverses documents of one kind in its header and line tables, both
 * found through the data module's datasets. Kinds that share tables are told apart by a nonzero
 * direction, which the document count and the counter reset filter on. Document codes come from
 * one column of the counter row: nextCode and reverse count up from it, and storeCounter resets it
 * to the code of the kind's newest document. Changes that touch several rows run in one unit of
 * work and are committed only when every statement succeeds.
 */
#include "DocumentBook.h"

#include "CounterRow.h"

#include "store/DataModule.h"
#include "store/Money.h"
#include "store/Schema.h"
#include "store/SqlDialect.h"

#include <QSqlError>
#include <QSqlQuery>

namespace documents {

using store::dialect::quote;

namespace {

const QString kUsedFlag = QStringLiteral("usedflag");

// Turns the sign of a value by its column type: integers as 64-bit, money through Money and back
// to its stored form, anything else as a double.
QVariant negated(store::ColumnType type, const QVariant &value)
{
    if (value.isNull())
        return value; // an empty size stays empty
    switch (type) {
    case store::ColumnType::Integer:
        return -value.toLongLong();
    case store::ColumnType::Money:
        return store::dialect::toStored(type, (-store::Money::fromVariant(value)).toVariant());
    default:
        return -value.toDouble();
    }
}

} // namespace

DocumentBook::DocumentBook(store::TDataModule18 &data, DocumentKind kind) : m_data(data), m_kind(std::move(kind))
{
    m_headerTable = m_data.dataset(m_kind.headerDataset)->table();
    m_lineTable = m_data.dataset(m_kind.lineDataset)->table();
}

// Seven zeros go before the code whatever its length: code 12 gives 000000012.
QString DocumentBook::numberText(int code) { return QStringLiteral("0000000") + QString::number(code); }

QString DocumentBook::kindCondition() const
{
    // Kinds with direction 0 use the whole table; others only the rows with their direction, bound
    // through kindBinds in the same order.
    return m_kind.direction != 0 ? QStringLiteral(" WHERE direction = ?") : QString();
}

QVariantList DocumentBook::kindBinds() const
{
    return m_kind.direction != 0 ? QVariantList{m_kind.direction} : QVariantList{};
}

int DocumentBook::nextId() const { return m_data.nextId(m_kind.maxIdQuery); }

int DocumentBook::nextCode() const
{
    const int stored = m_data.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(quote(m_headerTable)) + kindCondition(),
                                     kindBinds())
                           .toInt();
    // With no documents of the kind stored, numbering restarts at 1 whatever the counter holds;
    // otherwise it is the counter plus one.
    return stored > 0 ? counters::read(m_data, m_kind.counter) + 1 : 1;
}

bool DocumentBook::storeCounter(const QVariant &lastId) const
{
    const QString id = quote(m_kind.idColumn), table = quote(m_headerTable);
    // The counter takes the code of the document with the highest id in the kind, so after
    // removing the newest document it falls back to the one before.
    const int last = m_data.scalar(QStringLiteral("SELECT code FROM %1 WHERE %2 = (SELECT max(%2) FROM %1%3)")
                                       .arg(table, id, kindCondition()),
                                   kindBinds())
                         .toInt();
    QVector<QPair<QString, QVariant>> values{{m_kind.counter, last}};
    // lastid is written only when an id is given; remove passes none.
    if (lastId.isValid())
        values.push_back({QStringLiteral("lastid"), lastId});
    return counters::write(m_data, values);
}

bool DocumentBook::anyFlagSet(const QVariant &id, const QStringList &flags) const
{
    QStringList set;
    // A flag counts as set when nonzero, a null flag as 0; an empty list matches nothing.
    for (const QString &flag : flags)
        set << QStringLiteral("coalesce(%1, 0) <> 0").arg(quote(flag));
    if (set.isEmpty())
        return false;
    return m_data.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ? AND (%3)")
                             .arg(quote(m_headerTable), quote(m_kind.idColumn), set.join(QStringLiteral(" OR "))),
                         {id})
               .toInt()
           > 0;
}

bool DocumentBook::remove(const QVariant &id) const
{
    store::UnitOfWork work(m_data.connection());
    const QString where = QStringLiteral(" WHERE %1 = ?").arg(quote(m_kind.idColumn));
    // Lines are deleted before their header, and the counter is recomputed from the remaining
    // documents before the commit.
    return m_data.exec(QStringLiteral("DELETE FROM %1").arg(quote(m_lineTable)) + where, {id})
           && m_data.exec(QStringLiteral("DELETE FROM %1").arg(quote(m_headerTable)) + where, {id}) && storeCounter()
           && work.commit();
}

bool DocumentBook::removeLines(const QVariant &id) const
{
    store::UnitOfWork work(m_data.connection());
    // Deletes only the lines, leaving the header and the counter as they are.
    return m_data.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quote(m_lineTable), quote(m_kind.idColumn)), {id})
           && work.commit();
}

bool DocumentBook::update(const QVariantList &ids, const QVector<QPair<QString, QVariant>> &values) const
{
    const store::TableDef &def = store::accountSetTable(m_headerTable);
    QStringList sets;
    QVariantList binds;
    for (const auto &[column, value] : values) {
        sets << QStringLiteral("%1 = ?").arg(quote(column));
        // Each value is converted to the stored form of its header column's type before binding.
        binds << store::dialect::toStored(def.columns.value(def.position(column)).type, value);
    }
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                            .arg(quote(m_headerTable), sets.join(QStringLiteral(", ")), quote(m_kind.idColumn));
    store::UnitOfWork work(m_data.connection());
    // The same statement runs for each id; the first failure returns false without a commit.
    for (const QVariant &id : ids)
        if (!m_data.exec(sql, binds + QVariantList{id}))
            return false;
    return work.commit();
}

// Copies the rows of TABLE whose first column is FROMID, in their stored order, with the values
// of SET put in and the NEGATED columns' signs turned.
bool DocumentBook::copyRows(const store::TableDef &table, const QVariant &fromId,
                            const QVector<QPair<QString, QVariant>> &set, const QStringList &negatedColumns) const
{
    QStringList names, marks;
    for (const store::ColumnDef &c : table.columns) {
        names << quote(c.name);
        marks << QStringLiteral("?");
    }
    QVector<QVariantList> rows;
    {
        // The rows are read in full and the query closed in this scope before the inserts, so the
        // copies are never read back by it.
        QSqlQuery q(m_data.connection());
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4")
                      .arg(names.join(QStringLiteral(", ")), quote(table.name), quote(table.columns.front().name),
                           store::dialect::rowIdentity()));
        q.addBindValue(fromId);
        if (!q.exec()) {
            m_data.reportError(q.lastError().text());
            return false;
        }
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < table.columns.size(); ++i)
                row << q.value(i);
            rows << row;
        }
    }
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(quote(table.name), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    for (QVariantList &row : rows) {
        // Negation comes before SET, so a column named in both takes the SET value; columns the
        // table lacks are skipped.
        for (const QString &column : negatedColumns)
            if (const int i = table.position(column); i >= 0)
                row[i] = negated(table.columns[i].type, row[i]);
        for (const auto &[column, value] : set)
            if (const int i = table.position(column); i >= 0)
                row[i] = store::dialect::toStored(table.columns[i].type, value);
        if (!m_data.exec(insert, row))
            return false;
    }
    return true;
}

QString DocumentBook::reverse(const QVariant &id) const
{
    const store::TableDef &header = store::accountSetTable(m_headerTable);
    const store::TableDef &lines = store::accountSetTable(m_lineTable);
    store::UnitOfWork work(m_data.connection());
    const QString reversedNo = m_data.scalar(QStringLiteral("SELECT no FROM %1 WHERE %2 = ?")
                                                 .arg(quote(m_headerTable), quote(m_kind.idColumn)),
                                             {id})
                                   .toString();
    // The reversing document takes a new id and the counter plus one as its code and number.
    const int newId = nextId();
    const int code = counters::read(m_data, m_kind.counter) + 1;
    const QString number = numberText(code);
    const QVector<QPair<QString, QVariant>> copyHeader{
        {m_kind.idColumn, newId},
        {QStringLiteral("no"), number},
        {QStringLiteral("code"), code},
        {m_kind.remarkColumn, QStringLiteral("冲销") + m_kind.name + reversedNo},
        {QStringLiteral("auditflag"), false},
        {QStringLiteral("tallyflag"), false},
        {kUsedFlag, false},
    };
    // Marks the original as used, copies its header with the new keys, remark and cleared flags
    // and its lines under the new id with the kind's signed columns turned, then stores the new
    // code; any failure returns an empty number before the commit.
    const bool stored = m_data.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                        .arg(quote(m_headerTable), kUsedFlag, quote(m_kind.idColumn)),
                                    {1, id})
                        && copyRows(header, id, copyHeader, m_kind.negatedHeader)
                        && copyRows(lines, id, {{lines.columns.front().name, newId}}, m_kind.negatedLines)
                        && counters::write(m_data, {{m_kind.counter, code}});
    if (!stored)
        return {};
    // A failed commit is reported and also yields an empty number.
    if (!work.commit()) {
        m_data.reportError(m_data.connection().lastError().text());
        return {};
    }
    return number;
}

} // namespace documents
