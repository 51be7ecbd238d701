#include "StockBalance.h"

#include "store/DataModule.h"
#include "store/SqlDialect.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

namespace reports {

namespace {

// ---- Engine-specific spellings (SQLite) --------------------------------------------------
// The only SQL of this file that another engine spells differently; a PostgreSQL build changes
// these two (the row identity comes from store::dialect).

// Whole-text equality with a bound value, letter case included: text columns are declared
// case-insensitive, so the comparison names the binary collation.
QString exactTextEquals(const QString &column) { return column + QStringLiteral(" = ? COLLATE BINARY"); }

// A date-time column as "yyyy-mm-dd" text: stored dates may carry a time after the date.
QString dateText(const QString &column) { return QStringLiteral("substr(%1, 1, 10)").arg(column); }

// ---- end of engine-specific spellings ----------------------------------------------------

const QStringList &quantityColumns()
{
    static const QStringList columns = {
        QStringLiteral("x_1"), QStringLiteral("x_2"), QStringLiteral("x_3"), QStringLiteral("x_4"),
        QStringLiteral("x_5"), QStringLiteral("x_6"), QStringLiteral("x_7"), QStringLiteral("x_8"),
        QStringLiteral("quantity"),
    };
    return columns;
}

// The condition on the ledger headers (alias h) that the criteria select, with its values.
QString selection(const StockCriteria &criteria, QVariantList &binds)
{
    QStringList where{QStringLiteral("h.auditflag <> 0")};
    if (!criteria.warehouse.isEmpty()) {
        where << exactTextEquals(QStringLiteral("h.warehouse"));
        binds << criteria.warehouse;
    }
    if (!criteria.kind.isEmpty()) {
        where << exactTextEquals(QStringLiteral("h.type"));
        binds << criteria.kind;
    }
    if (!criteria.from.isEmpty() && !criteria.to.isEmpty()) {
        where << dateText(QStringLiteral("h.date")) + QStringLiteral(" BETWEEN ? AND ?");
        binds << criteria.from << criteria.to;
    }
    return where.join(QStringLiteral(" AND "));
}

// One statement builds the whole result. The inner GROUP BY signs and adds the selected lines
// per goods item and colour and finds the first header (in key order, the ledger's table
// order) holding that pair; since a header holds each goods item and colour once (the key of
// stockdetail), that header's line is the first line met, and the join back to it through the
// key supplies name, model, unit, brand and kind. The rows are written in the order the ledger
// first meets them, which is the order the result is shown in.
//
// The row-by-row method this replaces copied every line into temp1 and every distinct pair into
// temp2 before summing; nothing reads those two tables but that method, so they are only
// emptied here. A selection of exactly one header needs no case of its own: each of its pairs
// forms a group of one line, which is that line signed, as a plain copy would give it.
QString buildStatement(const StockCriteria &criteria, QVariantList &binds)
{
    QStringList sums;
    QStringList picked;
    for (const QString &c : quantityColumns()) {
        sums << QStringLiteral("sum(d.%1 * h.direction) AS %1").arg(c);
        picked << QStringLiteral("s.") + c;
    }
    const QString rowId = store::dialect::rowIdentity();
    return QStringLiteral(
               "INSERT INTO stockdetailtemp3 (goodsid, colorno, name, modal, unit, %1, brand, kind) "
               "SELECT f.goodsid, f.colorno, f.name, f.modal, f.unit, %2, f.brand, f.kind "
               "FROM (SELECT d.goodsid AS goodsid, d.colorno AS colorno, min(h.stockid) AS firstid, %3 "
               "      FROM stock h JOIN stockdetail d ON d.stockid = h.stockid "
               "      WHERE %4 "
               "      GROUP BY d.goodsid, d.colorno) s "
               "JOIN stockdetail f ON f.stockid = s.firstid AND f.goodsid = s.goodsid AND f.colorno = s.colorno "
               "ORDER BY s.firstid, f.%5")
        .arg(quantityColumns().join(QStringLiteral(", ")), picked.join(QStringLiteral(", ")),
             sums.join(QStringLiteral(", ")), selection(criteria, binds), rowId);
}

bool run(QSqlQuery &q, const QString &sql, const QVariantList &binds, QString *error)
{
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant &b : binds)
            q.addBindValue(b);
        ok = q.exec();
    }
    if (!ok && error)
        *error = q.lastError().text();
    return ok;
}

bool emptyWorkTables(QSqlDatabase db, QString *error)
{
    for (const char *table : {"temp1", "temp2", "stockdetailtemp3"}) {
        QSqlQuery q(db);
        if (!run(q, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)), {}, error))
            return false;
    }
    return true;
}

} // namespace

StockBalance::StockBalance(QSqlDatabase db) : m_db(std::move(db)) {}

bool StockBalance::clear(QString *error)
{
    store::UnitOfWork work(m_db);
    if (!emptyWorkTables(m_db, error))
        return false;
    const store::Outcome committed = work.commit();
    if (!committed && error)
        *error = committed.error();
    return committed.ok();
}

StockBuild StockBalance::build(const StockCriteria &criteria)
{
    StockBuild result;
    store::UnitOfWork work(m_db);
    if (!emptyWorkTables(m_db, &result.error))
        return result;

    QVariantList binds;
    const QString where = selection(criteria, binds);
    QSqlQuery count(m_db);
    count.setForwardOnly(true);
    if (!run(count, QStringLiteral("SELECT count(*) FROM stock h WHERE ") + where, binds, &result.error))
        return result;
    result.headers = count.next() ? count.value(0).toInt() : 0;
    count.finish();

    if (result.headers > 0) {
        QVariantList insertBinds;
        QSqlQuery insert(m_db);
        if (!run(insert, buildStatement(criteria, insertBinds), insertBinds, &result.error))
            return result;
        result.rows = insert.numRowsAffected();
    }
    if (const store::Outcome committed = work.commit(); !committed) {
        result.error = committed.error();
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace reports
