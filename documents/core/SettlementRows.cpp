/*
 * Writes and maintains settlement documents (payments and receipts) and their allocation lines,
 * with either side described by a SettlementSide. writeSettlement inserts a free header and one
 * empty allocation line. updateSettlement rewrites the header; reallocate then spreads the
 * settlement's amount, plus the partner's money carried from other settlements, over its lines in
 * order. storedAllocation works out each line's share from the document's due amount and what
 * other settlements have already applied, and allocate caps it at what is still open.
 * cancelRefusal refuses to cancel a document's audit while allocation lines point at it. Every
 * statement runs on the caller's connection, in the caller's unit of work.
 */
#include "SettlementRows.h"

#include "DocumentKind.h"

#include "store/Columns.h"
#include "store/DataModule.h"
#include "store/SqlDialect.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVector>

namespace documents {

using store::dialect::quote;
using store::Fetched;
using store::Money;
using store::Outcome;
using store::dialect::moneyUnitsSum;
using namespace store::columns;

// Built once on first call and shared. The fields follow SettlementSide's declaration order, so
// receiptSide must list its values in the same order.
const SettlementSide &paymentSide()
{
    static const SettlementSide side{QStringLiteral("paymentdetail"), QStringLiteral("paymentinvoice"),
                                     kPaymentId, kPaymentInvoiceId, kSupplier, kPurchaseOrderId,
                                     kPaymentAmount, kPrepaymentAmount,
                                     QStringLiteral("purchase"), kPurchaseNumber, kPurchaseId,
                                     kPayableAmount, kPaidAmount, kSettledAmount, kPaymentAmount,
                                     QStringLiteral("采购收货单"), QStringLiteral("采购退货单"), QStringLiteral("付款")};
    return side;
}

// The receipt counterpart of paymentSide, field for field.
const SettlementSide &receiptSide()
{
    static const SettlementSide side{QStringLiteral("receival"), QStringLiteral("receivalinvoice"),
                                     kReceivalId, kReceivalInvoiceId, kCustomer, kSalesOrderId,
                                     kReceivalAmount, kPrereceivalAmount,
                                     QStringLiteral("sales"), kSalesNumber, kSalesId,
                                     kReceivableAmount, kReceivedAmount, kSettledAmount, kReceivalAmount,
                                     QStringLiteral("销售发货单"), QStringLiteral("销售退货单"), QStringLiteral("收款")};
    return side;
}

namespace {

// Sums come back as whole money units. A null value, as from a sum over no rows, converts to 0.
Money unitsOf(const QVariant &value) { return Money::fromUnits(value.toLongLong()); }


} // namespace

// Appends a clause excluding EXCLUDING from COLUMN and pushes its bind last, so the clause must go
// at the end of the statement, after all other placeholders. An invalid or null value adds nothing
// and leaves BINDS untouched.
QString leavingOut(const QString &column, const QVariant &excluding, QVariantList &binds)
{
    if (!excluding.isValid() || excluding.isNull())
        return {};
    binds << excluding;
    return QStringLiteral(" AND %1 <> ?").arg(column);
}

// Example: due 100 and settled 30 give open 70. With 50 available, 50 is applied; with 90
// available, only 70 is applied, and the rest stays for later lines.
Allocation allocate(Money due, Money settled, Money available)
{
    Allocation a;
    a.due = due;
    a.settled = settled;
    a.open = due - settled;
    a.applied = available > a.open ? a.open : available;
    return a;
}

// The document's due amount is its amountsum signed by direction. Settled sums the applied amounts
// of every allocation line with the same number and id, except those of the settlement PAYMENTID,
// so a settlement being reallocated does not count its own earlier shares.
Fetched<Allocation> storedAllocation(store::AccountSetData &data, const SettlementSide &side, const QString &no,
                                     const QVariant &documentId, const QVariant &paymentId, Money available)
{
    const Fetched<QVariant> due = data.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE no = ? AND %3 = ?")
                                                  .arg(moneyUnitsSum(QStringLiteral("direction * amountsum")),
                                                       quote(side.documentTable), quote(side.documentIdColumn)),
                                              {no, documentId});
    if (!due)
        return due.outcome();
    // Receipt and return numbers come from different counters: a document is its number and id.
    // Every other stored line counts, a reversal's negative one too.
    QVariantList binds{no, documentId};
    const QString others = leavingOut(quote(side.idColumn), paymentId, binds);
    const Fetched<QVariant> settled = data.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?%5")
                                                      .arg(moneyUnitsSum(quote(side.appliedColumn)), quote(side.allocationTable),
                                                           quote(side.documentNoColumn), quote(side.documentIdColumn), others),
                                                  binds);
    if (!settled)
        return settled.outcome();
    return allocate(unitsOf(due.value()), unitsOf(settled.value()), available);
}

// The money of PARTNER paid by its other settlements but not yet applied to documents: every
// header amount minus every applied line amount, both leaving out the settlement EXCLUDING.
// Example: other payments of 500 and 300 with 600 applied carry 200.
Fetched<Money> carriedMoney(store::AccountSetData &data, const SettlementSide &side, const QString &partner,
                            const QVariant &excluding)
{
    QVariantList paidBinds{partner};
    const QString paidOthers = leavingOut(quote(side.idColumn), excluding, paidBinds);
    QVariantList appliedBinds{partner};
    // The join qualifies the id column with the header alias, so the exclusion works on the joined
    // rows.
    const QString appliedOthers = leavingOut(QStringLiteral("h.") + quote(side.idColumn), excluding, appliedBinds);
    const Fetched<QVariant> paid = data.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?%4")
                                                   .arg(moneyUnitsSum(quote(side.amountColumn)), quote(side.headerTable),
                                                        quote(side.partnerColumn), paidOthers),
                                               paidBinds);
    if (!paid)
        return paid.outcome();
    const Fetched<QVariant> applied =
        data.scalar(QStringLiteral("SELECT %1 FROM %2 l JOIN %3 h ON h.%4 = l.%4 WHERE h.%5 = ?%6")
                        .arg(moneyUnitsSum(QStringLiteral("l.") + quote(side.appliedColumn)), quote(side.allocationTable),
                             quote(side.headerTable), quote(side.idColumn), quote(side.partnerColumn), appliedOthers),
                    appliedBinds);
    if (!applied)
        return applied.outcome();
    return unitsOf(paid.value()) - unitsOf(applied.value());
}

// Recomputes the carried amount and every allocation line of settlement ID. Lines without a
// document number are skipped, and a settlement with no such lines keeps its carried column as it
// was.
Outcome reallocate(store::AccountSetData &data, const SettlementSide &side, qint64 id)
{
    struct Line {
        QVariant key, no, documentId;
    };
    QVector<Line> lines;
    {
        QSqlQuery q(data.connection());
        q.setForwardOnly(true);
        // The order by allocation id decides which lines are served first when the money runs
        // short.
        if (!q.prepare(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? AND coalesce(%2, '') <> '' ORDER BY %1")
                           .arg(quote(side.allocationIdColumn), quote(side.documentNoColumn), quote(side.documentIdColumn),
                                quote(side.allocationTable), quote(side.idColumn))))
            return store::outcomeOf(q.lastError());
        q.addBindValue(id);
        if (!q.exec())
            return store::outcomeOf(q.lastError());
        while (q.next())
            lines.push_back({q.value(0), q.value(1), q.value(2)});
    }
    if (lines.isEmpty())
        return {};
    const QString where = QStringLiteral(" FROM %1 WHERE %2 = ?").arg(quote(side.headerTable), quote(side.idColumn));
    const Fetched<QVariant> partner = data.scalar(QStringLiteral("SELECT ") + quote(side.partnerColumn) + where, {id});
    if (!partner)
        return partner.outcome();
    const Fetched<QVariant> amount = data.scalar(QStringLiteral("SELECT ") + moneyUnitsSum(quote(side.amountColumn)) + where, {id});
    if (!amount)
        return amount.outcome();
    const Fetched<Money> carried = carriedMoney(data, side, partner.value().toString(), id);
    if (!carried)
        return carried.outcome();
    if (Outcome written = data.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                        .arg(quote(side.headerTable), quote(side.carriedColumn), quote(side.idColumn)),
                                    {carried.value().toVariant(), id});
        !written)
        return written;
    // The lines share the money, in their order.
    Money available = unitsOf(amount.value()) + carried.value();
    // Example: amount 100 and carried 20 give 120. A first line open 70 takes 70, leaving 50, so a
    // second line open 80 takes only 50 and a third takes 0.
    for (const Line &line : lines) {
        // Passing ID leaves this settlement's own lines out of the settled sum, since their shares
        // are being recomputed here.
        const Fetched<Allocation> a = storedAllocation(data, side, line.no.toString(), line.documentId, id, available);
        if (!a)
            return a.outcome();
        available -= a.value().applied;
        if (Outcome written = data.exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ?, %5 = ? WHERE %6 = ? AND %7 = ?")
                                            .arg(quote(side.allocationTable), quote(side.dueColumn), quote(side.settledColumn),
                                                 quote(side.openColumn), quote(side.appliedColumn), quote(side.idColumn),
                                                 quote(side.allocationIdColumn)),
                                        {a.value().due.toVariant(), a.value().settled.toVariant(), a.value().open.toVariant(),
                                         a.value().applied.toVariant(), id, line.key});
            !written)
            return written;
    }
    return {};
}

namespace {

// The header columns a settlement document's values go to, in the order of headerBinds().
QStringList headerColumns(const SettlementSide &side)
{
    return {kDate,        side.partnerColumn, kDepartment,       kEmployee,
            kPaymentType, side.orderColumn,   side.amountColumn, kMemo};
}

// Values come in headerColumns' order. Text fields pass through the dialect's stored form for
// text, while the date and amount go as they are.
QVariantList headerBinds(const SettlementValues &v)
{
    const auto text = [](const QString &value) { return store::dialect::toStored(store::ColumnType::Text, value); };
    return {v.date,         text(v.partner), text(v.department), text(v.employee), text(v.settlementMethod),
            text(v.orderNo), v.amount.toVariant(), text(v.memo)};
}

} // namespace

// Inserts a new free settlement for VALUES and returns its id, or the outcome of the first
// statement that failed.
Fetched<qint64> writeSettlement(store::AccountSetData &data, const SettlementSide &side, const SettlementValues &values)
{
    // Over the allocations too, so that a new document never meets lines left under its id.
    const QString id = quote(side.idColumn);
    const Fetched<QVariant> greatest =
        data.scalar(QStringLiteral("SELECT max(greatest) FROM (SELECT max(%1) AS greatest FROM %2 UNION ALL SELECT max(%1) FROM %3) AS ids")
                        .arg(id, quote(side.headerTable), quote(side.allocationTable)));
    if (!greatest)
        return greatest.outcome();
    // With both tables empty, max is null, reads as 0, and the first id is 1. The number is
    // derived from the same id.
    const qint64 newId = greatest.value().toLongLong() + 1;

    QStringList columns{side.idColumn, kNumber};
    columns += headerColumns(side);
    QStringList quoted, marks;
    for (const QString &column : columns) {
        quoted << quote(column);
        marks << QStringLiteral("?");
    }
    // A free document: neither audited, posted nor reversed.
    for (const QString &flag : {kAuditFlag, kTallyFlag, kUsedFlag}) {
        quoted << quote(flag);
        marks << QStringLiteral("0");
    }
    // Made by the user whose save writes it; a later rewrite keeps the maker.
    quoted << quote(kMadeBy);
    marks << QStringLiteral("?");
    // Binds follow the column list: id, number, the header values, then the maker. The three flags
    // take a literal 0 and need no bind.
    QVariantList binds = QVariantList{newId, DocumentKind::numberText(newId)} + headerBinds(values);
    binds << data.context.userName;
    if (Outcome written = data.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(quote(side.headerTable), quoted.join(QStringLiteral(", ")),
                                             marks.join(QStringLiteral(", "))),
                                    binds);
        !written)
        return written;
    // The one allocation line, still empty: which documents the amount settles is chosen later.
    if (Outcome written = data.exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                                        .arg(quote(side.allocationTable), quote(side.allocationIdColumn), id),
                                    {QString::number(newId), newId});
        !written)
        return written;
    return newId;
}

// Rewrites every header column from VALUES, leaving the number, flags and maker as they were. The
// id goes last to match the WHERE placeholder.
Outcome updateSettlement(store::AccountSetData &data, const SettlementSide &side, qint64 id, const SettlementValues &values)
{
    QStringList sets;
    for (const QString &column : headerColumns(side))
        sets << QStringLiteral("%1 = ?").arg(quote(column));
    if (Outcome written = data.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                        .arg(quote(side.headerTable), sets.join(QStringLiteral(", ")), quote(side.idColumn)),
                                    headerBinds(values) << id);
        !written)
        return written;
    // Its amount may have changed under documents it is allocated to.
    return reallocate(data, side, id);
}

// Deletes the allocation lines and then the header, both by the settlement id.
Outcome removeSettlement(store::AccountSetData &data, const SettlementSide &side, qint64 id)
{
    const QString where = QStringLiteral(" WHERE %1 = ?").arg(quote(side.idColumn));
    if (Outcome removed = data.exec(QStringLiteral("DELETE FROM %1").arg(quote(side.allocationTable)) + where, {id}); !removed)
        return removed;
    return data.exec(QStringLiteral("DELETE FROM %1").arg(quote(side.headerTable)) + where, {id});
}

// Refused while any allocation line points at document ID by its number and id. A document that is
// not found, or one with no lines, may be cancelled.
Outcome PaidDocument::cancelRefusal(store::AccountSetData &data, const QVariant &id) const
{
    QSqlQuery q(data.connection());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT d.no, coalesce(d.direction, 1), (SELECT count(*) FROM %1 l WHERE l.%2 = d.no AND l.%3 = ?) "
                                  "FROM %4 d WHERE d.%3 = ?")
                       .arg(quote(m_side.allocationTable), quote(m_side.documentNoColumn), quote(m_side.documentIdColumn),
                            quote(m_side.documentTable))))
        return store::outcomeOf(q.lastError());
    // The line keeps the document's id as text.
    q.addBindValue(id.toString());
    // The outer placeholder follows the subquery's in the statement text, so its bind comes
    // second.
    q.addBindValue(id);
    if (!q.exec())
        return store::outcomeOf(q.lastError());
    if (!q.next() || q.value(2).toLongLong() == 0)
        return {};
    // Direction defaults to 1 when null. Together with the number, it names the document in the
    // refusal, followed by the side's money name.
    return Outcome::refused(m_side.named(q.value(1).toInt(), q.value(0).toString()) + QStringLiteral("已有")
                            + m_side.moneyName + QStringLiteral("，不能取消审核！"));
}

} // namespace documents
