/*
 * Turns an audited purchase or sales document into a stock ledger document, as a header row in
 * stock and lines in stockdetail, and takes it back again. stockSources() holds the four source
 * kinds. StockGeneration is the audit effect for one of them. write() copies the header and lines,
 * sums the totals, advances the in or out counter and records the link in stockorigin. written()
 * finds the ledger documents through that link, or through a text match for documents that have no
 * link. cancelRefusal() and takeBack() both work on what written() finds.
 */
#include "StockGeneration.h"

#include "CounterRow.h"

#include "store/Columns.h"
#include "store/DataModule.h"
#include "store/Schema.h"
#include "store/SqlDialect.h"
#include "store/DatasetNames.h"

#include <QSqlError>
#include <QSqlQuery>

namespace documents {

using store::Fetched;
using store::Outcome;
using store::dialect::quote;
using namespace store::columns;

namespace {

const QString kLedger = QStringLiteral("stock");
const QString kLedgerLines = QStringLiteral("stockdetail");

// A positive direction uses the stock-in counter. Zero or a negative direction uses the stock-out
// counter.
QString ledgerCounter(int direction) { return direction > 0 ? kStockInCounter : kStockOutCounter; }

// The ledger's own kind, for its ids (greatest over headers and lines).
DocumentKind ledgerKind()
{
    DocumentKind kind;
    kind.name = QStringLiteral("进仓单");
    kind.headerDataset = store::datasets::kWarehouseIns;
    kind.lineDataset = store::datasets::kWarehouseInLines;
    kind.idColumn = kStockId;
    return kind;
}

struct SourceHeader {
    bool found = false;
    QString no;
    QString type;
};

// found stays false when the source row is missing. A source header without a type column selects
// the literal '', so the type comes back empty.
Fetched<SourceHeader> readSource(store::AccountSetData &data, const StockSource &source, const QVariant &id)
{
    QSqlQuery q(data.connection());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT no, %1 FROM %2 WHERE %3 = ?")
                       .arg(store::accountSetTable(source.headerTable).position(kType) >= 0
                                ? kType
                                : QStringLiteral("''"),
                            quote(source.headerTable), quote(source.idColumn))))
        return store::outcomeOf(q.lastError());
    q.addBindValue(id);
    if (!q.exec())
        return store::outcomeOf(q.lastError());
    if (!q.next())
        return SourceHeader{};
    return SourceHeader{true, q.value(0).toString(), q.value(1).toString()};
}

} // namespace

const QVector<StockSource> &stockSources()
{
    // Sales lines carry their net amount; their discount columns have no place in the ledger, and
    // their remark and size count stay behind.
    const QStringList salesLeftEmpty{kMemo, kSizeIndex};
    // The table is built once, on the first call. Each return kind copies its delivery kind and
    // keeps its tables, id column, remark column and, for sales, the columns left empty. It then
    // changes only the name, direction, type and counter.
    static const QVector<StockSource> sources = [&] {
        QVector<StockSource> s(4);
        s[0].name = QStringLiteral("采购收货单");
        s[0].headerTable = QStringLiteral("purchase");
        s[0].lineTable = QStringLiteral("purchasedetail");
        s[0].idColumn = kPurchaseId;
        s[0].remarkColumn = kPurchaseRemark;
        s[0].direction = 1;
        s[0].counter = kStockInCounter;

        s[1] = s[0];
        s[1].name = QStringLiteral("采购退货单");
        s[1].direction = -1;
        s[1].type = QStringLiteral("采购退货");
        s[1].counter = kStockOutCounter;

        s[2].name = QStringLiteral("销售发货单");
        s[2].headerTable = QStringLiteral("sales");
        s[2].lineTable = QStringLiteral("salesdetail");
        s[2].idColumn = kSalesId;
        s[2].remarkColumn = kMemo;
        s[2].direction = -1;
        s[2].type = QStringLiteral("销售");
        s[2].counter = kStockOutCounter;
        s[2].linesLeftEmpty = salesLeftEmpty;

        s[3] = s[2];
        s[3].name = QStringLiteral("销售退货单");
        s[3].direction = 1;
        s[3].type = QStringLiteral("销售退货");
        s[3].counter = kStockInCounter;
        return s;
    }();
    return sources;
}

// Names must match exactly. The pointer refers into the static table and stays valid for the life
// of the program.
const StockSource *findStockSource(const QString &name)
{
    for (const StockSource &source : stockSources())
        if (source.name == name)
            return &source;
    return nullptr;
}

std::shared_ptr<const AuditEffect> StockGeneration::forDocument(const QString &name)
{
    const StockSource *source = findStockSource(name);
    // A name that is not in the table gets no ledger effect (null).
    return source ? std::make_shared<StockGeneration>(*source) : nullptr;
}

StockGeneration::StockGeneration(StockSource source, QString settledMessage)
    : m_source(std::move(source)), m_settledMessage(std::move(settledMessage))
{
}

Outcome StockGeneration::write(store::AccountSetData &data, const QVariant &id) const
{
    const Fetched<SourceHeader> header = readSource(data, m_source, id);
    if (!header)
        return header.outcome();
    // A missing source document is a failure, not a rule's refusal.
    if (!header.value().found)
        return Outcome::failure(QStringLiteral("%1 %2 不存在。").arg(m_source.name, id.toString()));
    // The optional line condition is put in parentheses, so an OR inside it cannot widen the
    // filter on the source id.
    const QString lineWhere = QStringLiteral(" WHERE %1 = ?").arg(quote(m_source.idColumn))
                              + (m_source.lineCondition.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(m_source.lineCondition));

    const Fetched<qint64> stockId = DocumentBook(data, ledgerKind()).nextId();
    if (!stockId)
        return stockId.outcome();
    const Fetched<int> counter = counters::read(data, m_source.counter);
    if (!counter)
        return counter.outcome();
    // Example: a stored counter of 41 gives code 42 and the number text for 42. The counter is
    // written only after the header, lines and totals are stored, so an earlier failure leaves it
    // unchanged.
    const int code = counter.value() + 1;

    // The header: set values first, then the columns taken from the source's header.
    const store::TableDef &sourceHeader = store::accountSetTable(m_source.headerTable);
    QStringList targets, sources;
    QVariantList binds;
    // set() binds a value with "?". copy() selects a source-header column by name, and is skipped
    // when the source has no such column. Every set() placeholder sits before the WHERE "?", so
    // the source id must be bound last.
    const auto set = [&](const QString &column, const QVariant &value) {
        targets << quote(column);
        sources << QStringLiteral("?");
        binds << value;
    };
    const auto copy = [&](const QString &column, const QString &from) {
        if (sourceHeader.position(from) < 0)
            return;
        targets << quote(column);
        sources << quote(from);
    };
    set(kStockId, stockId.value());
    set(kNumber, DocumentKind::numberText(code));
    set(kCode, code);
    set(kSalesOrderNumber, m_source.name + header.value().no);
    set(kType, m_source.type.isEmpty() ? header.value().type : m_source.type);
    set(kDirection, m_source.direction);
    set(kAuditFlag, 1);
    set(kTallyFlag, 0);
    set(kUsedFlag, 0);
    copy(kMemo, m_source.remarkColumn);
    copy(kWarehouse, m_source.warehouseColumn);
    for (const QString &column : {kDate, kDepartment, kEmployee, kMadeBy, kAuditedBy})
        copy(column, column);
    binds << id;
    // Selecting by the source's id column copies the one source header into the new ledger header.
    if (Outcome written = data.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE %5 = ?")
                                        .arg(quote(kLedger), targets.join(QStringLiteral(", ")), sources.join(QStringLiteral(", ")),
                                             quote(m_source.headerTable), quote(m_source.idColumn)),
                                    binds);
        !written)
        return written;

    // The lines, in the source's order: by position, or every ledger column the source line has
    // by name, less those left empty.
    const store::TableDef &ledgerLines = store::accountSetTable(kLedgerLines);
    const store::TableDef &sourceLines = store::accountSetTable(m_source.lineTable);
    QStringList lineTargets, lineSources;
    // Index 0, the stockid column, is skipped because it is bound as the first "?". In positional
    // mode, ledger column i takes source column i, and ledger columns past the end of the source
    // line are left out. Negated columns get a leading minus, and the header's totals are then
    // summed from the lines that were stored.
    for (int i = 1; i < ledgerLines.columns.size(); ++i) {
        const QString &column = ledgerLines.columns[i].name;
        if (m_source.linesLeftEmpty.contains(column, Qt::CaseInsensitive))
            continue;
        QString from;
        if (m_source.linesByPosition)
            from = i < sourceLines.columns.size() ? sourceLines.columns[i].name : QString();
        else if (sourceLines.position(column) >= 0)
            from = column;
        if (from.isEmpty())
            continue;
        lineTargets << quote(column);
        lineSources << (m_source.negatedLines.contains(column, Qt::CaseInsensitive) ? QStringLiteral("-%1").arg(quote(from))
                                                                                    : quote(from));
    }
    // Binds the new stockid, then the source id for the line filter. Ordering by row identity
    // keeps the source line order.
    if (Outcome written = data.exec(QStringLiteral("INSERT INTO %1 (stockid, %2) SELECT ?, %3 FROM %4%5 ORDER BY %6")
                                        .arg(quote(kLedgerLines), lineTargets.join(QStringLiteral(", ")),
                                             lineSources.join(QStringLiteral(", ")), quote(m_source.lineTable), lineWhere,
                                             store::dialect::rowIdentity()),
                                    {stockId.value(), id});
        !written)
        return written;
    // The totals are those of the lines this document holds.
    if (Outcome totals = data.exec(QStringLiteral("UPDATE %1 SET quantitysum = (SELECT coalesce(sum(quantity), 0) FROM %2 WHERE stockid = ?), "
                                                  "amountsum = (SELECT round(coalesce(sum(amount), 0), 4) FROM %2 WHERE stockid = ?) "
                                                  "WHERE stockid = ?")
                                       .arg(quote(kLedger), quote(kLedgerLines)),
                                   {stockId.value(), stockId.value(), stockId.value()});
        !totals)
        return totals;

    // Storing code as the counter makes the next ledger document of this direction take code + 1.
    if (Outcome counted = counters::write(data, {{m_source.counter, code}}); !counted)
        return counted;
    // A link left by a ledger document that no longer exists gives way.
    if (Outcome stale = data.exec(QStringLiteral("DELETE FROM stockorigin WHERE stockid = ?"), {stockId.value()}); !stale)
        return stale;
    // This link is what written() looks up first.
    return data.exec(QStringLiteral("INSERT INTO stockorigin (stockid, source, sourceid) VALUES (?, ?, ?)"),
                     {stockId.value(), m_source.name, id});
}

// Linked ids come back in stockid order. A failed query, or one that finds any link, is returned
// as it stands.
Fetched<QVariantList> StockGeneration::written(store::AccountSetData &data, const QVariant &id) const
{
    const Fetched<QVariantList> linked =
        data.column(QStringLiteral("SELECT stockid FROM stockorigin WHERE source = ? AND sourceid = ? ORDER BY stockid"),
                    {m_source.name, id});
    if (!linked || !linked.value().isEmpty())
        return linked;
    QVariantList ids;

    // An audit stored before ledger documents were linked to their source: the oldest unlinked
    // ledger document with its source text, direction and type.
    const Fetched<SourceHeader> header = readSource(data, m_source, id);
    if (!header)
        return header.outcome();
    // A source document that no longer exists has no ledger documents.
    if (!header.value().found)
        return ids;
    // The match is on the text "name + number", the direction and the type. The oldest unlinked
    // match wins, so at most one id is found.
    const Fetched<QVariant> legacy = data.scalar(
        QStringLiteral("SELECT min(stockid) FROM stock s WHERE salesorderno = ? AND direction = ? AND type = ? "
                       "AND NOT EXISTS (SELECT 1 FROM stockorigin o WHERE o.stockid = s.stockid)"),
        {m_source.name + header.value().no, m_source.direction,
         m_source.type.isEmpty() ? header.value().type : m_source.type});
    if (!legacy)
        return legacy.outcome();
    // min() over no rows gives NULL, which means no legacy document.
    if (!legacy.value().isNull())
        ids << legacy.value();
    return ids;
}

// A null tally or used flag counts as 0. One flagged ledger document is enough to refuse with the
// message given at construction.
Outcome StockGeneration::cancelRefusal(store::AccountSetData &data, const QVariant &id) const
{
    const Fetched<QVariantList> ids = written(data, id);
    if (!ids)
        return ids.outcome();
    for (const QVariant &stockId : ids.value()) {
        const Fetched<QVariant> settled = data.scalar(
            QStringLiteral("SELECT count(*) FROM stock WHERE stockid = ? AND (coalesce(tallyflag, 0) <> 0 OR coalesce(usedflag, 0) <> 0)"),
            {stockId});
        if (!settled)
            return settled.outcome();
        if (settled.value().toInt() > 0)
            return Outcome::refused(m_settledMessage);
    }
    return {};
}

// The code and direction are read before the rows are deleted, because the counter rollback needs
// them afterwards.
Outcome StockGeneration::takeBack(store::AccountSetData &data, const QVariant &id) const
{
    const Fetched<QVariantList> ids = written(data, id);
    if (!ids)
        return ids.outcome();
    for (const QVariant &stockId : ids.value()) {
        QSqlQuery q(data.connection());
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT code, direction FROM stock WHERE stockid = ?"));
        q.addBindValue(stockId);
        if (!q.exec())
            return store::outcomeOf(q.lastError());
        const bool found = q.next();
        const int code = found ? q.value(0).toInt() : 0;
        const int direction = found ? q.value(1).toInt() : 0;
        // Releases the forward-only result before more statements run on the same connection.
        q.finish();
        for (const QString &table : {kLedgerLines, kLedger, QStringLiteral("stockorigin")})
            if (Outcome removed = data.exec(QStringLiteral("DELETE FROM %1 WHERE stockid = ?").arg(quote(table)), {stockId}); !removed)
                return removed;
        // A ledger row that was already gone, or that has no code or direction, is only deleted
        // and leaves the counter as it is.
        if (code <= 0 || direction == 0)
            continue;
        // The newest number is given out again; an older one leaves the counter where it is.
        const QString counter = ledgerCounter(direction);
        const Fetched<int> current = counters::read(data, counter);
        if (!current)
            return current.outcome();
        // Example: counter 42 and code 42 set the counter back to 41, so 42 is given out again.
        // Code 40 with counter 42 leaves the counter at 42.
        if (current.value() == code)
            if (Outcome counted = counters::write(data, {{counter, code - 1}}); !counted)
                return counted;
    }
    return {};
}

} // namespace documents
