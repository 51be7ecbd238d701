#include "SettlementRows.h"

#include "DocumentKind.h"

#include "store/DataModule.h"
#include "store/SqlDialect.h"

namespace documents {

using store::dialect::quote;
using store::Fetched;
using store::Outcome;

const SettlementSide &paymentSide()
{
    static const SettlementSide side{QStringLiteral("paymentdetail"), QStringLiteral("paymentinvoice"),
                                     QStringLiteral("paymentid"),     QStringLiteral("paymentinvoiceid"),
                                     QStringLiteral("supplier"),      QStringLiteral("purchaseorderid"),
                                     QStringLiteral("paymentamount")};
    return side;
}

const SettlementSide &receiptSide()
{
    static const SettlementSide side{QStringLiteral("receival"),   QStringLiteral("receivalinvoice"),
                                     QStringLiteral("receivalid"), QStringLiteral("receivalinvoiceid"),
                                     QStringLiteral("customer"),   QStringLiteral("salesorderid"),
                                     QStringLiteral("receivalamount")};
    return side;
}

namespace {

// The header columns a settlement document's values go to, in the order of headerBinds().
QStringList headerColumns(const SettlementSide &side)
{
    return {QStringLiteral("date"),        side.partnerColumn,     QStringLiteral("department"),
            QStringLiteral("employee"),    QStringLiteral("paymenttype"), side.orderColumn,
            side.amountColumn,             QStringLiteral("memo")};
}

QVariantList headerBinds(const SettlementValues &v)
{
    const auto text = [](const QString &value) { return store::dialect::toStored(store::ColumnType::Text, value); };
    return {v.date,         text(v.partner), text(v.department), text(v.employee), text(v.settlementMethod),
            text(v.orderNo), v.amount.toVariant(), text(v.memo)};
}

} // namespace

Fetched<qint64> writeSettlement(store::TDataModule18 &data, const SettlementSide &side, const SettlementValues &values)
{
    // Over the allocations too, so that a new document never meets lines left under its id.
    const QString id = quote(side.idColumn);
    const Fetched<QVariant> greatest =
        data.scalar(QStringLiteral("SELECT max(greatest) FROM (SELECT max(%1) AS greatest FROM %2 UNION ALL SELECT max(%1) FROM %3) AS ids")
                        .arg(id, quote(side.headerTable), quote(side.allocationTable)));
    if (!greatest)
        return greatest.outcome();
    const qint64 newId = greatest.value().toLongLong() + 1;

    QStringList columns{side.idColumn, QStringLiteral("no")};
    columns += headerColumns(side);
    QStringList quoted, marks;
    for (const QString &column : columns) {
        quoted << quote(column);
        marks << QStringLiteral("?");
    }
    // A free document: neither audited, posted nor reversed.
    for (const QString flag : {QStringLiteral("auditflag"), QStringLiteral("tallyflag"), QStringLiteral("usedflag")}) {
        quoted << quote(flag);
        marks << QStringLiteral("0");
    }
    // Made by the user whose save writes it; a later rewrite keeps the maker.
    quoted << quote(QStringLiteral("madeby"));
    marks << QStringLiteral("?");
    QVariantList binds = QVariantList{newId, DocumentKind::numberText(newId)} + headerBinds(values);
    binds << data.context.CurUser;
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

Outcome updateSettlement(store::TDataModule18 &data, const SettlementSide &side, qint64 id, const SettlementValues &values)
{
    QStringList sets;
    for (const QString &column : headerColumns(side))
        sets << QStringLiteral("%1 = ?").arg(quote(column));
    return data.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                         .arg(quote(side.headerTable), sets.join(QStringLiteral(", ")), quote(side.idColumn)),
                     headerBinds(values) << id);
}

Outcome removeSettlement(store::TDataModule18 &data, const SettlementSide &side, qint64 id)
{
    const QString where = QStringLiteral(" WHERE %1 = ?").arg(quote(side.idColumn));
    if (Outcome removed = data.exec(QStringLiteral("DELETE FROM %1").arg(quote(side.allocationTable)) + where, {id}); !removed)
        return removed;
    return data.exec(QStringLiteral("DELETE FROM %1").arg(quote(side.headerTable)) + where, {id});
}

} // namespace documents
