/*
 * Reads and keeps one side's settlement figures in the store: a payment's allocation to a
 * document, a partner's carried money, each partner's figures from its last payment, the partner
 * balance, the settled marks on fully paid documents, and the checks that refuse a save. Money is
 * summed in SQL as whole ten-thousandth units and turned back into Money, so totals stay exact.
 * Queries go through rows or the data module's scalar and exec. Each method returns the first
 * failing outcome at once, leaving the later steps undone. Several methods take an id to leave
 * out, so the payment being saved or deleted is kept out of its own figures.
 */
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
using documents::leavingOut;
using store::dialect::quote;
using store::dialect::moneyUnitsSum;

namespace {

// A money column in ten-thousandths, as a whole number (64 bits on either engine).
QString units(const QString &expression)
{
    // The coalesce comes first, so a NULL money column counts as 0 units instead of making the
    // expression NULL.
    return store::dialect::moneyUnits(QStringLiteral("coalesce(%1, 0)").arg(expression));
}


// The rows of SQL with BINDS, each as its columns (the data module reads single values only).
Fetched<QVector<QVariantList>> rows(store::AccountSetData &data, const QString &sql, const QVariantList &binds)
{
    // If UnitOfWork does not let the connection run now, its outcome is returned and no query is
    // prepared.
    if (Outcome may = store::UnitOfWork::mayRun(data.connection()); !may)
        return may;
    QSqlQuery q(data.connection());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return store::outcomeOf(q.lastError());
    for (const QVariant &bind : binds)
        q.addBindValue(bind);
    if (!q.exec())
        return store::outcomeOf(q.lastError());
    QVector<QVariantList> result;
    while (q.next()) {
        QVariantList row;
        // Every selected column is kept in order, so callers read a row by position, such as
        // value(0) for the first column.
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i);
        result << row;
    }
    return result;
}

// This reads values selected through units or moneyUnitsSum, which are whole ten-thousandths; a
// NULL value gives 0 units.
Money unitsOf(const QVariant &value) { return Money::fromUnits(value.toLongLong()); }

} // namespace

SettlementBook::SettlementBook(store::AccountSetData &data, const SettlementSide &side) : m_data(data), m_side(side) {}

Fetched<Allocation> SettlementBook::allocation(const QString &no, const QVariant &documentId, const QVariant &paymentId,
                                               Money available) const
{
    return documents::storedAllocation(m_data, m_side.rows(), no, documentId, paymentId, available);
}

Fetched<Money> SettlementBook::carried(const QString &partner, const QVariant &excluding) const
{
    // EXCLUDING keeps that payment out of the carried money; saveRefusal relies on this when it
    // adds the payment's own amount separately.
    return documents::carriedMoney(m_data, m_side.rows(), partner, excluding);
}

Outcome SettlementBook::storePartnerFigures(const QVariant &excluding) const
{
    const SettlementSide &s = m_side;
    // Every partner with stored payments, and every partner whose figures still show money
    // (its last payment may just have gone).
    QVariantList binds;
    // leavingOut gives the SQL that leaves EXCLUDING out and adds what it needs to binds; those
    // binds belong to the first half of the UNION only.
    const QString others = leavingOut(quote(s.idColumn), excluding, binds);
    // UNION also removes duplicates, so a partner that is both paid and showing figures is updated
    // once.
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
        // The partner's last payment is the stored one with the greatest id, other than EXCLUDING.
        // The subquery sums the applied money of that payment's lines.
        const Fetched<QVector<QVariantList>> last =
            rows(m_data,
                 QStringLiteral("SELECT %1, (SELECT %2 FROM %3 l WHERE l.%4 = h.%4) FROM %5 h WHERE h.%6 = ?%7 "
                                "ORDER BY h.%4 DESC LIMIT 1")
                     .arg(units(QStringLiteral("h.") + quote(s.amountColumn)), moneyUnitsSum(QStringLiteral("l.") + quote(s.appliedColumn)),
                          quote(s.lineTable), quote(s.idColumn), quote(s.headerTable), quote(s.partnerColumn), lastOthers),
                 lastBinds);
        if (!last)
            return last.outcome();
        Money amount, applied;
        // A partner with no stored payment left keeps amount and applied at zero. Its figures are
        // then written as the carried money alone, which is how a deleted last payment's figures
        // get cleared.
        if (!last.value().isEmpty()) {
            amount = unitsOf(last.value().first().value(0));
            applied = unitsOf(last.value().first().value(1));
        }
        // broughtIn is the carried money with the last payment's net effect taken away. For
        // example, carried 500 and a last payment of 300 that applies 200 give 500 - 300 + 200 =
        // 400.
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

// The balance is the partner's documents, each signed by its direction, less all money in its
// stored payments. For example, deliveries of 1000, a return of 200 with direction -1, and 500
// paid give 1000 - 200 - 500 = 300.
Outcome SettlementBook::storeBalance(const QString &partner) const
{
    const SettlementSide &s = m_side;
    const Fetched<QVariant> documents =
        m_data.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                          .arg(moneyUnitsSum(QStringLiteral("direction * amountsum")), quote(s.documentTable), quote(s.partnerColumn)),
                      {partner});
    if (!documents)
        return documents.outcome();
    const Fetched<QVariant> paid = m_data.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                                     .arg(moneyUnitsSum(quote(s.amountColumn)), quote(s.headerTable),
                                                          quote(s.partnerColumn)),
                                                 {partner});
    if (!paid)
        return paid.outcome();
    const Money balance = unitsOf(documents.value()) - unitsOf(paid.value());
    return m_data.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                           .arg(quote(s.partnerTable), quote(s.partnerBalance), quote(s.partnerKey)),
                       {balance.toVariant(), partner});
}

Outcome SettlementBook::reviewMarks(const QVariant &paymentId, const QVariant &excluding, bool mark) const
{
    const SettlementSide &s = m_side;
    // Only lines naming a document are read, and each document is read once, however many of the
    // payment's lines point at it.
    const Fetched<QVector<QVariantList>> lines =
        rows(m_data,
             QStringLiteral("SELECT DISTINCT %1, %2 FROM %3 WHERE %4 = ? AND coalesce(%1, '') <> ''")
                 .arg(quote(s.documentNoColumn), quote(s.documentIdColumn), quote(s.lineTable), quote(s.idColumn)),
             {paymentId});
    if (!lines)
        return lines.outcome();
    const QString document = QStringLiteral(" FROM %1 WHERE no = ? AND %2 = ?").arg(quote(s.documentTable), quote(s.documentIdColumn));
    const QString markRow = QStringLiteral(" FROM settledmark WHERE documenttable = ? AND documentno = ? AND documentid = ?");
    for (const QVariantList &line : lines.value()) {
        const QString no = line.value(0).toString(), documentId = line.value(1).toString();
        // What the stored lines apply now, against what the document is worth now.
        QVariantList binds{no, documentId};
        const QString others = leavingOut(quote(s.idColumn), excluding, binds);
        // The applied money is summed over every stored line of every payment for this document,
        // apart from EXCLUDING, not only over this payment's lines.
        const Fetched<QVariant> applied =
            m_data.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?%5")
                              .arg(moneyUnitsSum(quote(s.appliedColumn)), quote(s.lineTable), quote(s.documentNoColumn),
                                   quote(s.documentIdColumn), others),
                          binds);
        if (!applied)
            return applied.outcome();
        const Fetched<QVector<QVariantList>> stored =
            rows(m_data, QStringLiteral("SELECT %1, coalesce(tallyflag, 0)").arg(units(QStringLiteral("direction * amountsum"))) + document,
                 {no, documentId});
        if (!stored)
            return stored.outcome();
        // A document that is no longer stored is passed over.
        if (stored.value().isEmpty())
            continue;
        const Money due = unitsOf(stored.value().first().value(0)), paid = unitsOf(applied.value());
        const bool marked = stored.value().first().value(1).toInt() != 0;
        const QVariantList markKey{s.documentTable, no, documentId};
        // A document counts as fully paid only when it is worth something and the sum applied
        // equals it exactly. With MARK false, fully paid documents are left alone and only stale
        // marks are removed.
        if (due != Money() && paid == due) {
            if (marked || !mark)
                continue; // settled already, or posted
            if (Outcome written = m_data.exec(QStringLiteral("UPDATE %1 SET tallyflag = 1 WHERE no = ? AND %2 = ?")
                                                  .arg(quote(s.documentTable), quote(s.documentIdColumn)),
                                              {no, documentId});
                !written)
                return written;
            // The settledmark row records which payment made the mark, so a mark set some other
            // way can be told apart below.
            if (Outcome linked = m_data.exec(QStringLiteral("INSERT INTO settledmark (documenttable, documentno, documentid, sourceid) "
                                                            "VALUES (?, ?, ?, ?)"),
                                             markKey + QVariantList{paymentId});
                !linked)
                return linked;
            continue;
        }
        // Covered no more (what is still open has the due's sign): a mark a settlement made goes.
        const bool open = due < Money() ? paid > due : paid < due;
        if (!marked || !open)
            continue;
        const Fetched<QVariant> linked = m_data.scalar(QStringLiteral("SELECT count(*)") + markRow, markKey);
        if (!linked)
            return linked.outcome();
        // A flag with no settledmark row was not set by a settlement, so it stays set.
        if (linked.value().toLongLong() == 0)
            continue; // posted, not settled
        if (Outcome taken = m_data.exec(QStringLiteral("DELETE") + markRow, markKey); !taken)
            return taken;
        if (Outcome opened = m_data.exec(QStringLiteral("UPDATE %1 SET tallyflag = 0 WHERE no = ? AND %2 = ?")
                                             .arg(quote(s.documentTable), quote(s.documentIdColumn)),
                                         {no, documentId});
            !opened)
            return opened;
    }
    return {};
}

Outcome SettlementBook::saveRefusal(const QVariant &id) const
{
    const SettlementSide &s = m_side;
    const Fetched<QVector<QVariantList>> lines =
        rows(m_data,
             QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? AND coalesce(%1, '') <> '' ORDER BY %6")
                 .arg(quote(s.documentNoColumn), quote(s.documentIdColumn), units(quote(s.appliedColumn)), quote(s.lineTable),
                      quote(s.idColumn), quote(s.lineKeyColumn)),
             {id});
    if (!lines)
        return lines.outcome();
    Money total;
    bool settles = false;
    // total adds every line, including those skipped below, so a reversal's negative line lowers
    // it.
    for (const QVariantList &line : lines.value()) {
        const QString no = line.value(0).toString();
        const QVariant documentId = line.value(1);
        const Money applied = unitsOf(line.value(2));
        total += applied;
        const Fetched<QVector<QVariantList>> document =
            rows(m_data,
                 QStringLiteral("SELECT coalesce(direction, 1), coalesce(auditflag, 0), coalesce(tallyflag, 0) FROM %1 "
                                "WHERE no = ? AND %2 = ?")
                     .arg(quote(s.documentTable), quote(s.documentIdColumn)),
                 {no, documentId});
        if (!document)
            return document.outcome();
        // A document that is missing or has a NULL direction counts as direction 1.
        const int direction = document.value().isEmpty() ? 1 : (document.value().first().value(0).toInt() < 0 ? -1 : 1);
        const Fetched<Allocation> now = allocation(no, documentId, id, Money());
        if (!now)
            return now.outcome();
        // The way money settles this document: the sign of what it is due (a reversal's is negative).
        const Money due = now.value().due, open = now.value().open;
        // When the due is zero, the document's direction decides the sign instead.
        const bool negative = due < Money() || (due == Money() && direction < 0);
        // A line that applies nothing, or gives money back (a reversal's), never overpays.
        if (negative ? applied >= Money() : applied <= Money())
            continue;
        settles = true;
        const QString named = s.rows().named(direction, no);
        // A settling line is refused when its document is missing, its auditflag is 0, or its
        // tallyflag is already set.
        if (document.value().isEmpty() || document.value().first().value(1).toInt() == 0
            || document.value().first().value(2).toInt() != 0)
            return Outcome::refused(named + QStringLiteral("已不能") + s.rows().moneyName + QStringLiteral("，请重新选择！"));
        // For example, due 1000 with 300 open refuses an applied 400. A reversal due -200 with -50
        // open refuses an applied -80.
        if (negative ? applied < open : applied > open)
            return Outcome::refused(named + QStringLiteral("的") + s.openTitle + QStringLiteral("只有") + open.toDisplayString()
                                    + QStringLiteral("，不能") + s.appliedTitle + applied.toDisplayString()
                                    + QStringLiteral("，请重新选择！"));
    }
    // A payment none of whose lines settles anything is never held to the total below.
    if (!settles)
        return {};
    const Fetched<QString> partner = partnerOf(id);
    if (!partner)
        return partner.outcome();
    const Fetched<Money> carry = carried(partner.value(), id);
    if (!carry)
        return carry.outcome();
    const Fetched<QVariant> amount =
        m_data.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(units(quote(s.amountColumn)), quote(s.headerTable), quote(s.idColumn)),
                      {id});
    if (!amount)
        return amount.outcome();
    // Its own amount plus the partner's carried money without it; for example, 500 + 200 = 700
    // refuses lines applying 800 in all.
    const Money available = unitsOf(amount.value()) + carry.value();
    if (total > available)
        return Outcome::refused(s.appliedTitle + total.toDisplayString() + QStringLiteral("超过了") + s.moneyTitle
                                + QStringLiteral("之和") + available.toDisplayString() + QStringLiteral("，请重新选择！"));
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
    // A payment that is not found gives an empty partner name, not an error.
    return partner.value().toString();
}

Fetched<qint64> nextDeductionKey(store::AccountSetData &data)
{
    // The key is text: "10" must come after "9", and a deleted or filtered row must not be reused.
    // BIGINT: PostgreSQL's INTEGER stops at 2,147,483,647.
    const Fetched<QVariant> greatest = data.scalar(QStringLiteral("SELECT max(CAST(deductid AS BIGINT)) FROM deduct"));
    if (!greatest)
        return greatest.outcome();
    // On an empty table max is NULL and toLongLong gives 0, so the first key is 1.
    return greatest.value().toLongLong() + 1;
}

} // namespace settlement
