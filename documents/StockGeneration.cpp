/*
 * Copies a stored source document into an audited stock ledger document with plain SQL on the data
 * module's connection. stockSources is the fixed table of source kinds. StockGeneration pairs one
 * of those kinds with a DocumentBook, built by ledgerKind, that holds the ledger tables, ids and
 * counter. write reads the source header, then in one unit of work inserts the ledger header and
 * lines by INSERT…SELECT from the source rows and advances the counter. find locates that document
 * again by source text, direction and type. remove deletes lines, then the header, and steps the
 * counter back when the number was the newest. Every failure returns before commit.
 */
#include "StockGeneration.h"

#include "CounterRow.h"

#include "store/DataModule.h"
#include "store/Schema.h"
#include "store/SqlDialect.h"

#include <QSqlError>
#include <QSqlQuery>

namespace documents {

using store::dialect::quote;

namespace {

// The ledger's own columns of one document kind, as the warehouse windows see them.
DocumentKind ledgerKind(const StockSource &source)
{
    DocumentKind kind;
    // A positive direction is the incoming document and anything else the outgoing one, so a
    // direction of 0 would take the outgoing name.
    kind.name = source.direction > 0 ? QStringLiteral("进仓单") : QStringLiteral("出仓单");
    kind.headerDataset = QStringLiteral("wwTable108");
    kind.lineDataset = QStringLiteral("wwTable109");
    kind.maxIdQuery = QStringLiteral("wwQuery8"); // select max(stockid) from stock
    kind.idColumn = QStringLiteral("stockid");
    kind.direction = source.direction;
    kind.counter = source.counter;
    return kind;
}

} // namespace

const QVector<StockSource> &stockSources()
{
    // Sales lines carry their net amount; their discount columns have no place in the ledger, and
    // their remark and size count stay behind.
    const QStringList salesLeftEmpty{QStringLiteral("memo"), QStringLiteral("sizeindex")};
    // Built once, on the first call; salesLeftEmpty is read only by that initialisation.
    static const QVector<StockSource> sources = {
        {QStringLiteral("采购收货单"), QStringLiteral("purchase"), QStringLiteral("purchasedetail"),
         QStringLiteral("purchaseid"), QStringLiteral("demo"), 1, QString(), QStringLiteral("stockno_1"), {}},
        {QStringLiteral("采购退货单"), QStringLiteral("purchase"), QStringLiteral("purchasedetail"),
         QStringLiteral("purchaseid"), QStringLiteral("demo"), -1, QStringLiteral("采购退货"),
         QStringLiteral("stockno_2"), {}},
        {QStringLiteral("销售发货单"), QStringLiteral("sales"), QStringLiteral("salesdetail"), QStringLiteral("salesid"),
         QStringLiteral("memo"), -1, QStringLiteral("销售"), QStringLiteral("stockno_2"), salesLeftEmpty},
        // The sales return asks for the warehouse only while it has no auditor.
        {QStringLiteral("销售退货单"), QStringLiteral("sales"), QStringLiteral("salesdetail"), QStringLiteral("salesid"),
         QStringLiteral("memo"), 1, QStringLiteral("销售退货"), QStringLiteral("stockno_1"), salesLeftEmpty,
         QStringLiteral("audit")},
    };
    return sources;
}

const StockSource *findStockSource(const QString &name)
{
    // Returns the first row with that name; the pointer refers into the static table and stays
    // valid.
    for (const StockSource &source : stockSources())
        if (source.name == name)
            return &source;
    return nullptr;
}

StockGeneration::StockGeneration(store::TDataModule18 &data, const StockSource &source)
    : m_data(data), m_source(source), m_ledger(data, ledgerKind(source))
{
}

StockGeneration::SourceHeader StockGeneration::readSource(const QVariant &sourceId) const
{
    QSqlQuery q(m_data.connection());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT no, type FROM %1 WHERE %2 = ?")
                  .arg(quote(m_source.headerTable), quote(m_source.idColumn)));
    q.addBindValue(sourceId);
    if (!q.exec()) {
        m_data.reportError(q.lastError().text());
        // found stays false both after a reported failure and when no source row has that id.
        return {};
    }
    if (!q.next())
        return {};
    return {true, q.value(0).toString(), q.value(1).toString()};
}

QString StockGeneration::ledgerType(const SourceHeader &header) const
{
    // For example, the purchase receipt's empty type keeps the source header's own type, while the
    // purchase return is always stored as "采购退货".
    return m_source.type.isEmpty() ? header.type : m_source.type;
}

QVariant StockGeneration::write(const QVariant &sourceId) const
{
    const SourceHeader header = readSource(sourceId);
    if (!header.found)
        return {};
    store::UnitOfWork work(m_data.connection());
    const int stockId = m_ledger.nextId();
    // With the counter at 41, code is 42 and the number is numberText(42); the counter itself is
    // written only after both inserts succeed.
    const int code = counters::read(m_data, m_source.counter) + 1;

    // The header: set values first, then the columns taken from the source's header.
    const QVector<QPair<QString, QVariant>> set{
        {QStringLiteral("stockid"), stockId},
        {QStringLiteral("no"), DocumentBook::numberText(code)},
        {QStringLiteral("code"), code},
        {QStringLiteral("salesorderno"), sourceText(header)},
        {QStringLiteral("type"), ledgerType(header)},
        {QStringLiteral("direction"), m_source.direction},
        {QStringLiteral("auditflag"), 1},
        {QStringLiteral("tallyflag"), 0},
        {QStringLiteral("usedflag"), 0},
    };
    // memo takes the source's remark column: "demo" for purchases, "memo" for sales.
    QVector<QPair<QString, QString>> copied{{QStringLiteral("memo"), m_source.remarkColumn}};
    for (const char *column : {"date", "quantitysum", "amountsum", "warehouse", "department", "employee", "madeby", "audit"})
        copied.push_back({QLatin1String(column), QLatin1String(column)});
    QStringList targets, sources;
    QVariantList binds;
    // The set values are bound as constants in the SELECT list, and their placeholders come before
    // the WHERE placeholder, so sourceId is appended last to match the final "?".
    for (const auto &[column, value] : set) {
        targets << quote(column);
        sources << QStringLiteral("?");
        binds << value;
    }
    for (const auto &[column, from] : copied) {
        targets << quote(column);
        sources << quote(from);
    }
    binds << sourceId;
    const QString where = QStringLiteral(" FROM %1 WHERE %2 = ?").arg(quote(m_source.headerTable), quote(m_source.idColumn));
    if (!m_data.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3")
                         .arg(quote(m_ledger.headerTable()), targets.join(QStringLiteral(", ")),
                              sources.join(QStringLiteral(", ")))
                         + where,
                     binds))
        return {};

    // The lines, in the source's order: every ledger line column the source line has by name
    // (for purchase lines the whole row, position by position), less those left empty.
    const store::TableDef &ledgerLines = store::accountSetTable(m_ledger.lineTable());
    const store::TableDef &sourceLines = store::accountSetTable(m_source.lineTable);
    QStringList lineColumns;
    // Starts at 1 because the first ledger line column gets the new stockId, selected as the
    // leading "?"; the others are matched by name, and the left-empty check ignores case.
    for (int i = 1; i < ledgerLines.columns.size(); ++i) {
        const QString &column = ledgerLines.columns[i].name;
        if (sourceLines.position(column) >= 0 && !m_source.linesLeftEmpty.contains(column, Qt::CaseInsensitive))
            lineColumns << quote(column);
    }
    const QString columns = lineColumns.join(QStringLiteral(", "));
    // %3 is replaced in both places, so the ledger columns and the selected source columns are the
    // same list in the same order; ordering by the row identity keeps the source's line order.
    if (!m_data.exec(QStringLiteral("INSERT INTO %1 (%2, %3) SELECT ?, %3 FROM %4 WHERE %5 = ? ORDER BY %6")
                         .arg(quote(m_ledger.lineTable()), quote(ledgerLines.columns.front().name), columns,
                              quote(m_source.lineTable), quote(m_source.idColumn), store::dialect::rowIdentity()),
                     {stockId, sourceId}))
        return {};

    // The counter is written before commit and commit runs only if that write succeeded, so the
    // number and the document are stored together.
    if (!counters::write(m_data, {{m_source.counter, code}}) || !work.commit())
        return {};
    return stockId;
}

QVariant StockGeneration::find(const QVariant &sourceId) const
{
    const SourceHeader header = readSource(sourceId);
    if (!header.found)
        return {};
    // min picks the lowest matching stockid, so a later reversal that copies the same source text
    // is passed over.
    const QVariant id = m_data.scalar(QStringLiteral("SELECT min(stockid) FROM %1 WHERE salesorderno = ? AND direction = ? "
                                                     "AND type = ?")
                                          .arg(quote(m_ledger.headerTable())),
                                      {sourceText(header), m_source.direction, ledgerType(header)});
    // A null result (no match) becomes an invalid QVariant for the caller.
    return id.isNull() ? QVariant() : id;
}

bool StockGeneration::isSettled(const QVariant &stockId) const
{
    // Settled means either flag is set.
    return m_ledger.anyFlagSet(stockId, {QStringLiteral("tallyflag"), QStringLiteral("usedflag")});
}

bool StockGeneration::remove(const QVariant &stockId) const
{
    store::UnitOfWork work(m_data.connection());
    const QString where = QStringLiteral(" WHERE stockid = ?");
    // The code is read before the header is deleted; a missing row yields 0, which skips the
    // counter step.
    const int code = m_data.scalar(QStringLiteral("SELECT code FROM %1").arg(quote(m_ledger.headerTable())) + where,
                                   {stockId})
                         .toInt();
    // Lines go first, then their header.
    if (!m_data.exec(QStringLiteral("DELETE FROM %1").arg(quote(m_ledger.lineTable())) + where, {stockId})
        || !m_data.exec(QStringLiteral("DELETE FROM %1").arg(quote(m_ledger.headerTable())) + where, {stockId}))
        return false;
    // The newest number is given out again; an older one leaves the counter where it is.
    if (code > 0 && counters::read(m_data, m_source.counter) == code
        && !counters::write(m_data, {{m_source.counter, code - 1}}))
        return false;
    return work.commit();
}

} // namespace documents
