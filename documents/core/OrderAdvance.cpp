/*
 * Keeps an order's advance settlement in step with the order, inside the order's own save or
 * delete. saved reads the order row and uses find to get the newest advance carrying the order's
 * number and remark. It then writes, rewrites or deletes that advance while it is free. removing
 * deletes only a free advance. An audited or posted advance, or an order with no stored row or
 * number, leaves nothing to do.
 */
#include "OrderAdvance.h"

#include "store/DataModule.h"
#include "store/SqlDialect.h"

#include <QSqlError>
#include <QSqlQuery>

namespace documents {

using store::dialect::quote;
using store::Fetched;
using store::Outcome;

OrderAdvance::OrderAdvance(AdvanceSource source) : m_source(std::move(source)) {}

// The second column is true only when both flags are zero or null. With no matching row the result
// keeps id 0 and free false, which callers read as no advance.
Fetched<OrderAdvance::Advance> OrderAdvance::find(store::AccountSetData &data, const QString &no) const
{
    const SettlementSide &side = m_source.side;
    QSqlQuery q(data.connection());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT %1, coalesce(auditflag, 0) = 0 AND coalesce(tallyflag, 0) = 0 FROM %2 "
                                  "WHERE %3 = ? AND memo = ? ORDER BY %1 DESC LIMIT 1")
                       .arg(quote(side.idColumn), quote(side.headerTable), quote(side.orderColumn))))
        return store::outcomeOf(q.lastError());
    q.addBindValue(no);
    q.addBindValue(m_source.memo);
    if (!q.exec())
        return store::outcomeOf(q.lastError());
    Advance advance;
    if (q.next()) {
        advance.id = q.value(0).toLongLong();
        advance.free = q.value(1).toBool();
    }
    return advance;
}

Outcome OrderAdvance::saved(store::AccountSetData &data, const QVariant &id) const
{
    QSqlQuery q(data.connection());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT no, %1, %2, department, employee, paymenttypeid, %3 FROM %4 WHERE %5 = ?")
                       .arg(quote(m_source.dateColumn), quote(m_source.partnerColumn), quote(m_source.amountColumn),
                            quote(m_source.orderTable), quote(m_source.idColumn))))
        return store::outcomeOf(q.lastError());
    q.addBindValue(id);
    if (!q.exec())
        return store::outcomeOf(q.lastError());
    // An order that is not stored leaves nothing to do.
    if (!q.next())
        return {};
    SettlementValues values;
    values.orderNo = q.value(0).toString();
    values.date = q.value(1);
    values.partner = q.value(2).toString();
    values.department = q.value(3).toString();
    values.employee = q.value(4).toString();
    values.settlementMethod = q.value(5).toString();
    const QVariant amount = q.value(6);
    values.amount = store::Money::fromVariant(amount);
    values.memo = m_source.memo;
    // A null amount means no advance is wanted, while 0 still keeps or writes an advance of 0.
    const bool wanted = !amount.isNull();
    // Finishes this query before find runs another on the same connection.
    q.finish();

    const Fetched<Advance> advance = find(data, values.orderNo);
    if (!advance)
        return advance.outcome();
    const Advance &found = advance.value();
    if (found.id != 0 && !found.free)
        return {}; // audited or posted: the settlement's now
    // A free advance follows the order: it is rewritten from the order, or deleted once the
    // prepayment has been emptied.
    if (found.id != 0)
        return wanted ? updateSettlement(data, m_source.side, found.id, values)
                      : removeSettlement(data, m_source.side, found.id);
    if (!wanted)
        return {};
    return writeSettlement(data, m_source.side, values).outcome();
}

Outcome OrderAdvance::removing(store::AccountSetData &data, const QVariant &id) const
{
    const Fetched<QVariant> no = data.scalar(
        QStringLiteral("SELECT no FROM %1 WHERE %2 = ?").arg(quote(m_source.orderTable), quote(m_source.idColumn)), {id});
    if (!no)
        return no.outcome();
    // A null number leaves nothing to look the advance up by, so nothing is removed.
    if (no.value().isNull())
        return {};
    const Fetched<Advance> advance = find(data, no.value().toString());
    if (!advance)
        return advance.outcome();
    if (advance.value().id == 0 || !advance.value().free)
        return {};
    return removeSettlement(data, m_source.side, advance.value().id);
}

} // namespace documents
