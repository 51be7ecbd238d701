#include "SettlementBook.h"

#include "store/DataModule.h"
#include "store/SqlDialect.h"
#include "store/UnitOfWork.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace settlement {

using store::Fetched;
using store::Outcome;
using store::dialect::quote;

namespace {

// A money column summed exactly: in ten-thousandths, as whole numbers.
QString units(const QString &expression)
{
    return QStringLiteral("CAST(round(coalesce(%1, 0) * 10000) AS INTEGER)").arg(expression);
}

QString sumUnits(const QString &expression)
{
    return QStringLiteral("coalesce(sum(%1), 0)").arg(units(expression));
}

// The rows of SQL with BINDS, each as its columns (the data module reads single values only).
Fetched<QVector<QVariantList>> rows(store::TDataModule18 &data, const QString &sql, const QVariantList &binds)
{
    if (const QString blocked = store::UnitOfWork::blockedReason(data.connection()); !blocked.isEmpty())
        return Outcome::failure(blocked);
    QSqlQuery q(data.connection());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return Outcome::of(q.lastError());
    for (const QVariant &bind : binds)
        q.addBindValue(bind);
    if (!q.exec())
        return Outcome::of(q.lastError());
    QVector<QVariantList> result;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i);
        result << row;
    }
    return result;
}

Money unitsOf(const QVariant &value) { return Money::fromUnits(value.toLongLong()); }

// "id <> ?" leaving out EXCLUDING, or nothing when none is given.
QString leavingOut(const QString &column, const QVariant &excluding, QVariantList &binds)
{
    if (!excluding.isValid() || excluding.isNull())
        return {};
    binds << excluding;
    return QStringLiteral(" AND %1 <> ?").arg(column);
}

} // namespace

Allocation allocate(const AllocationInput &input)
{
    Allocation a;
    a.due = input.due;
    const bool sameDirection = input.direction < 0 ? input.firstStoredDue < Money() : input.firstStoredDue > Money();
    a.settled = input.anyStored && sameDirection ? input.storedApplied : Money();
    a.open = a.due - a.settled;
    a.applied = input.available > a.open ? a.open : input.available;
    return a;
}

SettlementBook::SettlementBook(store::TDataModule18 &data, const SettlementSide &side) : m_data(data), m_side(side) {}

Fetched<Allocation> SettlementBook::allocation(const QString &no, const QVariant &documentId, const QVariant &paymentId,
                                               Money available) const
{
    const SettlementSide &s = m_side;
    const Fetched<QVector<QVariantList>> document =
        rows(m_data,
             QStringLiteral("SELECT coalesce(direction, 1), %1 FROM %2 WHERE no = ? AND %3 = ?")
                 .arg(units(QStringLiteral("direction * amountsum")), quote(s.documentTable), quote(s.documentIdColumn)),
             {no, documentId});
    if (!document)
        return document.outcome();
    AllocationInput input;
    input.available = available;
    if (!document.value().isEmpty()) {
        input.direction = document.value().first().value(0).toInt() < 0 ? -1 : 1;
        input.due = unitsOf(document.value().first().value(1));
    }
    // Receipt and return numbers come from different counters: a document is its number and id.
    QVariantList binds{no, documentId};
    const QString others = leavingOut(quote(s.idColumn), paymentId, binds);
    const Fetched<QVector<QVariantList>> stored =
        rows(m_data,
             QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? AND %5 = ?%6 ORDER BY %7, %8")
                 .arg(units(quote(s.dueColumn)), units(quote(s.appliedColumn)), quote(s.lineTable),
                      quote(s.documentNoColumn), quote(s.documentIdColumn), others, quote(s.idColumn),
                      store::dialect::rowIdentity()),
             binds);
    if (!stored)
        return stored.outcome();
    for (const QVariantList &line : stored.value()) {
        if (!input.anyStored)
            input.firstStoredDue = unitsOf(line.value(0));
        input.anyStored = true;
        input.storedApplied += unitsOf(line.value(1));
    }
    return allocate(input);
}

Fetched<Money> SettlementBook::carried(const QString &partner, const QVariant &excluding) const
{
    const SettlementSide &s = m_side;
    QVariantList paidBinds{partner};
    const QString paidOthers = leavingOut(quote(s.idColumn), excluding, paidBinds);
    QVariantList appliedBinds{partner};
    const QString appliedOthers = leavingOut(QStringLiteral("h.") + quote(s.idColumn), excluding, appliedBinds);
    const Fetched<QVariant> paid = m_data.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?%4")
                                                     .arg(sumUnits(quote(s.amountColumn)), quote(s.headerTable),
                                                          quote(s.partnerColumn), paidOthers),
                                                 paidBinds);
    if (!paid)
        return paid.outcome();
    const Fetched<QVariant> applied =
        m_data.scalar(QStringLiteral("SELECT %1 FROM %2 l JOIN %3 h ON h.%4 = l.%4 WHERE h.%5 = ?%6")
                          .arg(sumUnits(QStringLiteral("l.") + quote(s.appliedColumn)), quote(s.lineTable),
                               quote(s.headerTable), quote(s.idColumn), quote(s.partnerColumn), appliedOthers),
                      appliedBinds);
    if (!applied)
        return applied.outcome();
    return unitsOf(paid.value()) - unitsOf(applied.value());
}

Outcome SettlementBook::storePartnerFigures(const QVariant &excluding) const
{
    const SettlementSide &s = m_side;
    // Every partner with stored payments, and every partner whose figures still show money
    // (its last payment may just have gone).
    QVariantList binds;
    const QString others = leavingOut(quote(s.idColumn), excluding, binds);
    const Fetched<QVector<QVariantList>> partners =
        rows(m_data,
             QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL%3 UNION SELECT %4 FROM %5 "
                            "WHERE coalesce(%6, 0) <> 0 OR coalesce(%7, 0) <> 0 OR coalesce(%8, 0) <> 0")
                 .arg(quote(s.partnerColumn), quote(s.headerTable), others, quote(s.partnerKey), quote(s.partnerTable),
                      quote(s.partnerAmount), quote(s.partnerCarried), quote(s.partnerApplied)),
             binds);
    if (!partners)
        return partners.outcome();
    for (const QVariantList &row : partners.value()) {
        const QString partner = row.value(0).toString();
        const Fetched<Money> carry = carried(partner, excluding);
        if (!carry)
            return carry.outcome();
        // The partner's last stored payment: its money and what its line applies.
        QVariantList lastBinds{partner};
        const QString lastOthers = leavingOut(QStringLiteral("h.") + quote(s.idColumn), excluding, lastBinds);
        const Fetched<QVector<QVariantList>> last =
            rows(m_data,
                 QStringLiteral("SELECT %1, (SELECT %2 FROM %3 l WHERE l.%4 = h.%4) FROM %5 h WHERE h.%6 = ?%7 "
                                "ORDER BY h.%4 DESC LIMIT 1")
                     .arg(units(QStringLiteral("h.") + quote(s.amountColumn)), sumUnits(QStringLiteral("l.") + quote(s.appliedColumn)),
                          quote(s.lineTable), quote(s.idColumn), quote(s.headerTable), quote(s.partnerColumn), lastOthers),
                 lastBinds);
        if (!last)
            return last.outcome();
        Money amount, applied;
        if (!last.value().isEmpty()) {
            amount = unitsOf(last.value().first().value(0));
            applied = unitsOf(last.value().first().value(1));
        }
        const Money broughtIn = carry.value() - amount + applied;
        if (Outcome written = m_data.exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ? WHERE %5 = ?")
                                              .arg(quote(s.partnerTable), quote(s.partnerAmount), quote(s.partnerCarried),
                                                   quote(s.partnerApplied), quote(s.partnerKey)),
                                          {amount.toVariant(), broughtIn.toVariant(), applied.toVariant(), partner});
            !written)
            return written;
    }
    return {};
}

Outcome SettlementBook::storeBalance(const QString &partner) const
{
    const SettlementSide &s = m_side;
    const Fetched<QVariant> documents =
        m_data.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                          .arg(sumUnits(QStringLiteral("direction * amountsum")), quote(s.documentTable), quote(s.partnerColumn)),
                      {partner});
    if (!documents)
        return documents.outcome();
    const Fetched<QVariant> paid = m_data.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                                     .arg(sumUnits(quote(s.amountColumn)), quote(s.headerTable),
                                                          quote(s.partnerColumn)),
                                                 {partner});
    if (!paid)
        return paid.outcome();
    const Money balance = unitsOf(documents.value()) - unitsOf(paid.value());
    return m_data.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                           .arg(quote(s.partnerTable), quote(s.partnerBalance), quote(s.partnerKey)),
                       {balance.toVariant(), partner});
}

Outcome SettlementBook::settle(const QVariant &paymentId) const
{
    const SettlementSide &s = m_side;
    const Fetched<QVector<QVariantList>> lines =
        rows(m_data,
             QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? AND coalesce(%1, '') <> ''")
                 .arg(quote(s.documentNoColumn), quote(s.documentIdColumn), quote(s.lineTable), quote(s.idColumn)),
             {paymentId});
    if (!lines)
        return lines.outcome();
    for (const QVariantList &line : lines.value()) {
        const QVariant no = line.value(0), documentId = line.value(1);
        // What the stored lines apply now, against what the document is worth now.
        const Fetched<QVariant> applied =
            m_data.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                              .arg(sumUnits(quote(s.appliedColumn)), quote(s.lineTable), quote(s.documentNoColumn),
                                   quote(s.documentIdColumn)),
                          {no, documentId});
        if (!applied)
            return applied.outcome();
        const Fetched<QVariant> due =
            m_data.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE no = ? AND %3 = ?")
                              .arg(units(QStringLiteral("direction * amountsum")), quote(s.documentTable), quote(s.documentIdColumn)),
                          {no, documentId});
        if (!due)
            return due.outcome();
        if (due.value().isNull() || due.value().toLongLong() == 0 || due.value().toLongLong() != applied.value().toLongLong())
            continue;
        if (Outcome marked = m_data.exec(QStringLiteral("UPDATE %1 SET tallyflag = 1 WHERE no = ? AND %2 = ?")
                                             .arg(quote(s.documentTable), quote(s.documentIdColumn)),
                                         {no, documentId});
            !marked)
            return marked;
    }
    return {};
}

Fetched<QString> SettlementBook::partnerOf(const QVariant &paymentId) const
{
    const Fetched<QVariant> partner =
        m_data.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                          .arg(quote(m_side.partnerColumn), quote(m_side.headerTable), quote(m_side.idColumn)),
                      {paymentId});
    if (!partner)
        return partner.outcome();
    return partner.value().toString();
}

Fetched<qint64> nextDeductionKey(store::TDataModule18 &data)
{
    // The key is text: "10" must come after "9", and a deleted or filtered row must not be reused.
    const Fetched<QVariant> greatest = data.scalar(QStringLiteral("SELECT max(CAST(deductid AS INTEGER)) FROM deduct"));
    if (!greatest)
        return greatest.outcome();
    return greatest.value().toLongLong() + 1;
}

} // namespace settlement
