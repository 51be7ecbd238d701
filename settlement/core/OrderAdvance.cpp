/*
 * Writes an order's advance as a new payment (receipt) of SIDE: it takes a fresh number from the
 * document book, writes the header with the side's advance memo, adds one empty allocation line,
 * then rewrites the partners' figures so the advance counts at once. Each step stops at its first
 * failed outcome and returns it before the commit. The returned id is the one the numbering handed
 * out.
 */
#include "OrderAdvance.h"

#include "SettlementBook.h"

#include "documents/core/DocumentBook.h"

#include "store/DataModule.h"
#include "store/SqlDialect.h"
#include "store/UnitOfWork.h"

namespace settlement {

store::Fetched<qint64> writeOrderAdvance(store::TDataModule18 &data, const SettlementSide &side, const OrderAdvance &advance)
{
    using store::dialect::quote;
    // Numbering, header, line and partner figures all run inside this one unit of work, and only
    // the commit below ends it.
    store::UnitOfWork work(data.connection());
    const documents::DocumentBook book(data, side.kind());
    const store::Fetched<documents::NewNumber> number = book.newNumber();
    if (!number)
        return number.outcome();
    const qint64 id = number.value().id;
    const documents::ColumnValues header{
        {side.idColumn, id},
        {QStringLiteral("no"), number.value().no},
        {QStringLiteral("date"), advance.date},
        {side.partnerColumn, advance.partner},
        {QStringLiteral("department"), advance.department},
        {QStringLiteral("employee"), advance.employee},
        {QStringLiteral("paymenttype"), advance.paymentType},
        {side.orderColumn, advance.orderNo},
        {side.amountColumn, advance.amount.toVariant()},
        {QStringLiteral("memo"), side.advanceMemo},
    };
    if (store::Outcome written = book.writeHeader(header, true); !written)
        return written;
    // One empty allocation line, keyed by the id as text.
    if (store::Outcome written = data.exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                                               .arg(quote(side.lineTable), quote(side.lineKeyColumn), quote(side.idColumn)),
                                           {QString::number(id), id});
        !written)
        return written;
    // This runs after the header is written, so the new payment is already among the stored
    // payments whose last entry and carried money the figures are built from.
    if (store::Outcome figures = SettlementBook(data, side).storePartnerFigures(); !figures)
        return figures;
    if (store::Outcome committed = work.commit(); !committed)
        return committed;
    return id;
}

} // namespace settlement
