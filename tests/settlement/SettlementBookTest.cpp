// The settlement book: the allocation rule (a table of cases), and over a real account set the
// payments' carried money, the supplier's figures and balance, settlement at audit, reversal,
// the order advances and the deduction numbering — every amount exact to the fourth decimal.

#include "TestSupport.h"

#include "../support/QueryRows.h"
#include "documents/core/DocumentLifecycle.h"
#include "documents/core/SettlementRows.h"
#include "purchasing/core/PurchaseReceiptRules.h"
#include "sales/core/SalesDeliveryRules.h"
#include "settlement/core/SettlementBook.h"
#include "settlement/core/SettlementEffects.h"

using settlement::Allocation;
using settlement::SettlementBook;
using settlement::SettlementSide;
using store::Money;

namespace {

Money m(const char *text) { return Money::fromVariant(QString::fromLatin1(text)); }

struct AllocationCase {
    const char *what;
    const char *due;
    const char *settled; // what the other stored lines apply together
    const char *available;
    // due, settled, open, applied
    const char *expected[4];
};

const AllocationCase kAllocationCases[] = {
    {"first payment of a receipt", "1000", "0", "600", {"1000", "0", "1000", "600"}},
    {"second payment: what is open", "1000", "600", "500", {"1000", "600", "400", "400"}},
    {"exactly what is open", "1000", "600", "400", {"1000", "600", "400", "400"}},
    {"a return paid with nothing", "-300", "0", "0", {"-300", "0", "-300", "-300"}},
    {"a credit taken already", "-1000", "-1000", "0", {"-1000", "-1000", "0", "0"}},
    {"a return's earlier lines count", "-300", "-100", "0", {"-300", "-100", "-200", "-200"}},
    {"four decimals kept", "333.3333", "111.1111", "1000", {"333.3333", "111.1111", "222.2222", "222.2222"}},
    {"less money than open", "333.3333", "0", "0.0001", {"333.3333", "0", "333.3333", "0.0001"}},
};

QString u(const char *text) { return QString::fromUtf8(text); }

} // namespace

TEST(AllocationRule, TableOfCases)
{
    for (const AllocationCase &c : kAllocationCases) {
        const Allocation a = settlement::allocate(m(c.due), m(c.settled), m(c.available));
        const Money got[4] = {a.due, a.settled, a.open, a.applied};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(got[i], m(c.expected[i])) << c.what << " figure " << i;
    }
}

// A supplier 甲 with an audited receipt of 1000 (id 1, number 00000001) and an audited return
// of 300 that shares its number (id 2), and the payment's lifecycle with its settlement rules.
class SettlementBookTest : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        sql(u("insert into 供应商(suppier) values('甲'),('乙')"));
        sql(u("insert into purchase(purchaseid,no,code,direction,supplier,amountsum,auditflag,tallyflag) values"
              "(1,'00000001',1,1,'甲',1000,1,0),(2,'00000001',1,-1,'甲',300,1,0)"));
        documents::DocumentRules rules;
        rules.kind = side().kind();
        rules.totals = {};
        rules.saveEffects = {std::make_shared<settlement::StoredAllocations>(side()),
                             std::make_shared<settlement::PartnerFigures>(side())};
        rules.auditEffects = {std::make_shared<settlement::BalanceAndSettlement>(side()),
                              std::make_shared<settlement::MarksTakenBack>(side())};
        lifecycle = std::make_unique<documents::DocumentLifecycle>(*module, rules);
        book = std::make_unique<SettlementBook>(*module, side());
    }

    static const SettlementSide &side() { return SettlementSide::payments(); }

    // Saves payment ID of SUPPLIER paying AMOUNT (new or modified), allocated to the document
    // NO/DOCUMENTID as the window allocates it; returns the applied amount.
    QString pay(int id, const char *supplier, const char *amount, const char *no = "00000001", int documentId = 1,
                bool isNew = true)
    {
        const Allocation a = allocation(id, supplier, amount, no, documentId, isNew);
        const documents::CommandOutcome saved = storePayment(*lifecycle, id, supplier, amount, no, documentId, a, isNew);
        EXPECT_TRUE(saved.ok()) << saved.error().toStdString();
        return a.applied.toPlainString();
    }

    // The allocation the window shows for payment ID when the document is chosen.
    Allocation allocation(int id, const char *supplier, const char *amount, const char *no = "00000001",
                          int documentId = 1, bool isNew = true)
    {
        const QVariant self = isNew ? QVariant() : QVariant(id);
        const store::Fetched<Money> carried = book->carried(u(supplier), self);
        EXPECT_TRUE(carried.ok());
        const store::Fetched<Allocation> a = book->allocation(u(no), documentId, self, m(amount) + carried.value());
        EXPECT_TRUE(a.ok());
        return a.value();
    }

    // Saves payment ID with the line A through LIFECYCLE (a workstation's).
    documents::CommandOutcome storePayment(documents::DocumentLifecycle &on, int id, const char *supplier, const char *amount,
                                    const char *no, int documentId, const Allocation &a, bool isNew = true)
    {
        const store::Fetched<Money> carried = book->carried(u(supplier), isNew ? QVariant() : QVariant(id));
        EXPECT_TRUE(carried.ok());
        const documents::ColumnValues header{{"paymentid", id},
                                             {"no", documents::DocumentKind::numberText(id)},
                                             {"date", "2024-03-01"},
                                             {"supplier", u(supplier)},
                                             {"employee", u("张三")},
                                             {"paymentamount", m(amount).toVariant()},
                                             {"prepaymentamount", carried.value().toVariant()}};
        const documents::LineRows lines{{QString::number(id), id, u(no), a.due.toVariant(), a.settled.toVariant(),
                                         a.open.toVariant(), a.applied.toVariant(), QVariant(), QString::number(documentId)}};
        return on.save(header, lines, isNew);
    }

    QString carried(const char *supplier)
    {
        const store::Fetched<Money> c = book->carried(u(supplier));
        EXPECT_TRUE(c.ok());
        return c.value().toPlainString();
    }
    // The supplier's figures: amount, brought in, applied, balance.
    QString figures(const char *supplier)
    {
        return rows(u("select paymentamount,prepaymentamount,lastpaymentamount,balance from 供应商 where suppier='%1'")
                        .arg(u(supplier)));
    }
    QString rows(const QString &query) { return testsupport::queryRows(module->connection(), query); }

    std::unique_ptr<documents::DocumentLifecycle> lifecycle;
    std::unique_ptr<SettlementBook> book;
};

TEST_F(SettlementBookTest, PaymentsAllocateCarryAndSettleAtAudit)
{
    EXPECT_EQ(pay(1, "甲", "600"), "600");
    EXPECT_EQ(carried("甲"), "0");
    EXPECT_EQ(figures("甲"), "600,0,600,");
    EXPECT_EQ(pay(2, "甲", "500"), "400");
    EXPECT_EQ(rows("select paidamount,rsamount,paymentamount from paymentinvoice where paymentid=2"), "600,400,400");
    EXPECT_EQ(carried("甲"), "100");
    EXPECT_EQ(figures("甲"), "500,0,400,");

    ASSERT_TRUE(lifecycle->audit(2, {{"audit", "admin"}}).ok());
    EXPECT_EQ(rows("select tallyflag from purchase where purchaseid=1"), "1");
    // 1000 of documents, less 300 returned, less 1100 paid.
    EXPECT_EQ(figures("甲"), "500,0,400,-400");
}

TEST_F(SettlementBookTest, ModifiedPaymentDoesNotCountItselfOrBringItsOwnMoneyTwice)
{
    pay(1, "甲", "600");
    pay(2, "甲", "500");
    // Paying 900 instead: its own stored 400 is not "already paid".
    EXPECT_EQ(pay(2, "甲", "900", "00000001", 1, false), "400");
    EXPECT_EQ(carried("甲"), "500");
    // Editing the earlier payment keeps what the later one carried forward.
    EXPECT_EQ(pay(1, "甲", "600", "00000001", 1, false), "600");
    EXPECT_EQ(carried("甲"), "500");
    EXPECT_EQ(figures("甲"), "900,0,400,");
}

TEST_F(SettlementBookTest, DeletingAndReversingKeepTheCarriedMoney)
{
    pay(1, "甲", "600");
    pay(2, "甲", "500");
    ASSERT_TRUE(lifecycle->remove(2).ok());
    EXPECT_EQ(carried("甲"), "0");
    EXPECT_EQ(figures("甲"), "600,0,600,");

    pay(2, "甲", "700"); // applies the 400 still open, carries 300
    ASSERT_TRUE(lifecycle->audit(2, {{"audit", "admin"}}).ok());
    const documents::CommandOutcome reversed = lifecycle->reverse(2);
    ASSERT_TRUE(reversed.ok()) << reversed.error().toStdString();
    EXPECT_EQ(rows("select paymentid,no,paymentamount,prepaymentamount,memo,auditflag from paymentdetail where paymentid=3"),
              u("3,00000003,-700,0,冲销付款单00000002,0"));
    EXPECT_EQ(rows("select paymentinvoiceid,paymentid,purchaseno,purchaseid,paymentamount from paymentinvoice where paymentid=3"),
              "3,3,00000001,1,-400");
    EXPECT_EQ(rows("select usedflag from paymentdetail where paymentid=2"), "1");
    // The reversal takes back what the payment carried.
    EXPECT_EQ(carried("甲"), "0");
    EXPECT_EQ(figures("甲"), "-700,300,-400,-600");
}

TEST_F(SettlementBookTest, SettlementLooksAtTheAllocationsStoredNow)
{
    pay(1, "甲", "600");
    pay(2, "甲", "400");
    ASSERT_TRUE(lifecycle->remove(1).ok());
    ASSERT_TRUE(lifecycle->audit(2, {{"audit", "admin"}}).ok());
    EXPECT_EQ(rows("select tallyflag from purchase where purchaseid=1"), "0");
}

TEST_F(SettlementBookTest, BatchAuditWritesNeitherBalanceNorSettlement)
{
    pay(1, "甲", "1000");
    ASSERT_TRUE(lifecycle->batchAudit({1}, {}).ok());
    EXPECT_EQ(rows("select auditflag,audit from paymentdetail where paymentid=1"), "1,");
    EXPECT_EQ(rows("select tallyflag from purchase where purchaseid=1"), "0");
    EXPECT_EQ(figures("甲"), "1000,0,1000,");
}

TEST_F(SettlementBookTest, DocumentsAreMatchedByNumberAndId)
{
    pay(1, "甲", "600");
    // The return shares the receipt's number: the receipt's payment is not "already paid" on it.
    EXPECT_EQ(pay(2, "甲", "0", "00000001", 2), "-300");
    EXPECT_EQ(rows("select apamount,paidamount,rsamount from paymentinvoice where paymentid=2"), "-300,0,-300");
    EXPECT_EQ(carried("甲"), "300");
}

TEST_F(SettlementBookTest, ChangingTheSupplierMovesTheCarriedMoney)
{
    pay(1, "甲", "600");
    pay(2, "甲", "500");
    // Payment 2 now belongs to 乙 with no allocation.
    ASSERT_TRUE(lifecycle->save({{"paymentid", 2}, {"no", "0000002"}, {"supplier", u("乙")}, {"paymentamount", 500}},
                                {{"2", 2}}, false).ok());
    EXPECT_EQ(carried("甲"), "0");
    EXPECT_EQ(carried("乙"), "500");
    EXPECT_EQ(figures("甲"), "600,0,600,");
    EXPECT_EQ(figures("乙"), "500,0,0,");
}

TEST_F(SettlementBookTest, OrderAdvanceIsAPaymentWithAnEmptyLine)
{
    pay(1, "甲", "600");
    // Written as the purchase order's save writes it: the one writer of settlement rows.
    const documents::SettlementValues advance{QStringLiteral("2024-03-02"), u("甲"), u("采购部"), u("张三"), "01",
                                              "0000005", m("250.1234"), u("采购订单预付款")};
    const store::Fetched<qint64> id = documents::writeSettlement(*module, documents::paymentSide(), advance);
    ASSERT_TRUE(id.ok()) << id.error().toStdString();
    EXPECT_EQ(id.value(), 2);
    EXPECT_EQ(rows("select no,supplier,purchaseorderid,paymentamount,memo,coalesce(auditflag,0) from paymentdetail where paymentid=2"),
              u("00000002,甲,0000005,250.1234,采购订单预付款,0"));
    EXPECT_EQ(rows("select paymentinvoiceid,paymentid,purchaseno,paymentamount from paymentinvoice where paymentid=2"), "2,2,,");
    EXPECT_EQ(carried("甲"), "250.1234");
    // The next payment brings the advance in.
    EXPECT_EQ(pay(3, "甲", "0"), "250.1234");
}

TEST_F(SettlementBookTest, ReceiptsAreTheSameBookOnTheSalesSide)
{
    sql(u("insert into 客户(customer) values('丙')"));
    sql(u("insert into sales(salesid,no,code,direction,customer,amountsum,auditflag,tallyflag) values(1,'00000001',1,1,'丙',800,1,0)"));
    const SettlementBook receipts(*module, SettlementSide::receipts());
    const store::Fetched<Allocation> a = receipts.allocation("00000001", 1, {}, m("500"));
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(a.value().applied, m("500"));
    EXPECT_EQ(a.value().open, m("800"));
    sql("insert into receival(receivalid,no,customer,receivalamount) values(1,'0000001','丙',500)");
    sql("insert into receivalinvoice(receivalinvoiceid,receivalid,salesno,salesid,aramount,receivalamount) values('1',1,'00000001','1',800,500)");
    ASSERT_TRUE(receipts.storePartnerFigures().ok());
    ASSERT_TRUE(receipts.storeBalance(u("丙")).ok());
    EXPECT_EQ(rows(u("select receivedamount,prereceivalamount,lastreceivedamount,balance from 客户 where customer='丙'")),
              "500,0,500,300");
}

TEST_F(SettlementBookTest, DeductionKeyIsTheGreatestStoredKeyAsANumber)
{
    const auto next = [&] {
        const store::Fetched<qint64> key = settlement::nextDeductionKey(*module);
        EXPECT_TRUE(key.ok());
        return key.value();
    };
    EXPECT_EQ(next(), 1);
    sql("insert into deduct(deductid,no) values('9','00000009'),('10','000000010'),('2','00000002')");
    EXPECT_EQ(next(), 11);
    sql("delete from deduct where deductid='10'");
    EXPECT_EQ(next(), 10);
    // Beyond 32 bits on either engine.
    sql("insert into deduct(deductid,no) values('3000000000','0000003000000000')");
    EXPECT_EQ(next(), 3000000001LL);
}

TEST_F(SettlementBookTest, EveryEarlierLineOfTheDocumentCountsWhateverItsSign)
{
    // A reversal copy of a receipt: direction 1, worth -1000. One payment took its credit.
    sql(u("insert into purchase(purchaseid,no,code,direction,supplier,amountsum,auditflag,tallyflag) values"
          "(3,'00000003',3,1,'甲',-1000,1,0)"));
    EXPECT_EQ(pay(1, "甲", "0", "00000003", 3), "-1000");
    EXPECT_EQ(carried("甲"), "1000");
    // The next payment finds the credit taken: nothing is open, nothing applied.
    const Allocation a = allocation(2, "甲", "0", "00000003", 3);
    EXPECT_EQ(a.settled, m("-1000"));
    EXPECT_EQ(a.open, m("0"));
    EXPECT_EQ(a.applied, m("0"));
}

TEST_F(SettlementBookTest, TwoWorkstationsNeverApplyMoreThanADocumentOwes)
{
    // Workstation B: its own connection to the same account set.
    platform::ScriptedMessages otherMessages;
    store::AccountSetData other(*server, otherMessages);
    ASSERT_TRUE(other.connectTo(QStringLiteral("T01")));
    documents::DocumentLifecycle workstationB(other, lifecycle->rules());

    // A chooses the receipt of 1000 for its payment of 1000 …
    const Allocation seenByA = allocation(2, "甲", "1000");
    ASSERT_EQ(seenByA.applied, m("1000"));
    // … while B saves its own payment of 1000 for it.
    ASSERT_TRUE(storePayment(workstationB, 1, "甲", "1000", "00000001", 1, allocation(1, "甲", "1000")).ok());
    documents::CommandOutcome saved = storePayment(*lifecycle, 2, "甲", "1000", "00000001", 1, seenByA);
    EXPECT_EQ(saved.refusal(), store::RefusalKind::Rule);
    EXPECT_EQ(saved.error(), u("采购收货单00000001的应付余额只有0.00，不能冲应付1,000.00，请重新选择！"));
    // B audits: the receipt is settled and offered no more.
    ASSERT_TRUE(workstationB.audit(1, {{"audit", "admin"}}).ok());
    saved = storePayment(*lifecycle, 2, "甲", "1000", "00000001", 1, seenByA);
    EXPECT_EQ(saved.refusal(), store::RefusalKind::Rule);
    EXPECT_EQ(saved.error(), u("采购收货单00000001已不能付款，请重新选择！"));
    // Nothing of A's payment was stored; one line applies 1000 to the receipt of 1000.
    EXPECT_EQ(rows("select count(*) from paymentdetail where paymentid=2"), "0");
    EXPECT_EQ(rows("select count(*),sum(paymentamount) from paymentinvoice where purchaseno='00000001' and purchaseid='1'"),
              "1,1000");
    EXPECT_EQ(figures("甲"), "1000,0,1000,-300");
}

TEST_F(SettlementBookTest, ASaveNeverAppliesMoreThanTheMoneyAvailable)
{
    // Allocated with 1000, then the amount lowered to 1 without the line following it.
    const Allocation withThousand = allocation(1, "甲", "1000");
    const documents::CommandOutcome saved = storePayment(*lifecycle, 1, "甲", "1", "00000001", 1, withThousand);
    EXPECT_EQ(saved.refusal(), store::RefusalKind::Rule);
    EXPECT_EQ(saved.error(), u("冲应付1,000.00超过了付款金额与预付金额之和1.00，请重新选择！"));
    EXPECT_EQ(rows("select count(*) from paymentdetail"), "0");
    // Worked out again for 1, it applies 1 and leaves 999 owed: the audit does not settle it.
    EXPECT_EQ(pay(1, "甲", "1"), "1");
    ASSERT_TRUE(lifecycle->audit(1, {{"audit", "admin"}}).ok());
    EXPECT_EQ(rows("select tallyflag from purchase where purchaseid=1"), "0");
    EXPECT_EQ(figures("甲"), "1,0,1,699");
}

TEST_F(SettlementBookTest, AnAdvanceChangedByItsOrderIsAllocatedAgain)
{
    const documents::SettlementValues advance{QStringLiteral("2024-03-02"), u("甲"), u("采购部"), u("张三"), "01",
                                              "0000005", m("500"), u("采购订单预付款")};
    const store::Fetched<qint64> id = documents::writeSettlement(*module, documents::paymentSide(), advance);
    ASSERT_TRUE(id.ok()) << id.error().toStdString();
    // The advance, still free, is allocated to the receipt in the payment window.
    EXPECT_EQ(pay(1, "甲", "500", "00000001", 1, false), "500");
    // The order now asks an advance of 100.
    documents::SettlementValues lowered = advance;
    lowered.amount = m("100");
    ASSERT_TRUE(documents::updateSettlement(*module, documents::paymentSide(), 1, lowered).ok());
    EXPECT_EQ(rows("select apamount,paidamount,rsamount,paymentamount from paymentinvoice where paymentid=1"),
              "1000,0,1000,100");
    EXPECT_EQ(rows("select paymentamount,prepaymentamount from paymentdetail where paymentid=1"), "100,0");
}

TEST_F(SettlementBookTest, LargeAmountsSettleExactly)
{
    sql(u("insert into 供应商(suppier) values('丁')"));
    sql(u("insert into purchase(purchaseid,no,code,direction,supplier,amountsum,auditflag,tallyflag) values"
          "(5,'00000005',5,1,'丁',99999999999.9999,1,0)"));
    EXPECT_EQ(pay(1, "丁", "99999999999.9999", "00000005", 5), "99999999999.9999");
    // A second payment of the largest amount is carried whole.
    ASSERT_TRUE(storePayment(*lifecycle, 2, "丁", "99999999999.9999", "", 0, Allocation{}).ok());
    EXPECT_EQ(carried("丁"), "99999999999.9999");
    ASSERT_TRUE(lifecycle->audit(1, {{"audit", "admin"}}).ok());
    EXPECT_EQ(rows("select tallyflag from purchase where purchaseid=5"), "1");
    // The last payment carries all it paid; the first applied the receipt's whole amount.
    EXPECT_EQ(figures("丁"), "99999999999.9999,0,0,-99999999999.9999");
    const Allocation next = allocation(3, "丁", "0.0001", "00000005", 5);
    EXPECT_EQ(next.settled, m("99999999999.9999"));
    EXPECT_EQ(next.open, m("0"));
}

// The settled mark agrees with the stored lines: a reversal's audit or a deleted payment opens
// again a document the settlement marked, never one that was posted.
TEST_F(SettlementBookTest, ASettledMarkGoesWithItsMoney)
{
    const auto settled = [&] { return rows("select tallyflag,(select count(*) from settledmark) from purchase where purchaseid=1"); };
    pay(1, "甲", "1000");
    ASSERT_TRUE(lifecycle->audit(1, {{"audit", "admin"}}).ok());
    EXPECT_EQ(settled(), "1,1");
    const documents::CommandOutcome reversed = lifecycle->reverse(1);
    ASSERT_TRUE(reversed.ok());
    EXPECT_EQ(settled(), "1,1"); // until the reversal is audited
    ASSERT_TRUE(lifecycle->audit(reversed->id, {{"audit", "admin"}}).ok());
    EXPECT_EQ(settled(), "0,0");

    // Paid again, settled, then its audit cancelled and the payment deleted.
    EXPECT_EQ(pay(3, "甲", "1000"), "1000");
    ASSERT_TRUE(lifecycle->audit(3, {{"audit", "admin"}}).ok());
    EXPECT_EQ(settled(), "1,1");
    ASSERT_TRUE(lifecycle->cancelAudit(3).ok());
    ASSERT_TRUE(lifecycle->remove(3).ok());
    EXPECT_EQ(settled(), "0,0");

    // A reversal audited in a batch takes the mark back too (the batch settles nothing itself).
    EXPECT_EQ(pay(4, "甲", "1000"), "1000");
    ASSERT_TRUE(lifecycle->audit(4, {{"audit", "admin"}}).ok());
    const documents::CommandOutcome again = lifecycle->reverse(4);
    ASSERT_TRUE(again.ok());
    ASSERT_TRUE(lifecycle->batchAudit({again->id}, {}).ok());
    EXPECT_EQ(settled(), "0,0");

    // A posted document is no settlement's: deleting a payment naming it leaves it posted.
    sql(u("insert into purchase(purchaseid,no,code,direction,supplier,amountsum,auditflag,tallyflag) values"
          "(6,'00000006',6,1,'甲',50,1,1)"));
    sql(u("insert into paymentdetail(paymentid,no,supplier,paymentamount) values(7,'00000007','甲',10)"));
    sql(u("insert into paymentinvoice(paymentinvoiceid,paymentid,purchaseno,purchaseid,apamount,paymentamount) "
          "values('7',7,'00000006','6',50,10)"));
    ASSERT_TRUE(lifecycle->remove(7).ok());
    EXPECT_EQ(rows("select tallyflag from purchase where purchaseid=6"), "1");
}

TEST_F(SettlementBookTest, AnAccountSetWithoutTheMarksGetsThemAtConnect)
{
    // An account set of an earlier version: no marks, and no stamp of the version that has them.
    sql("drop table settledmark");
    sql("drop table schemaversion");
    module->disconnect();
    ASSERT_TRUE(module->connectTo(QStringLiteral("T01")));
    EXPECT_EQ(rows("select count(*) from settledmark"), "0");
}

// A purchase (sales) document that a stored payment (receipt) line names keeps its audit, so that
// the money never points at a deleted document or at the next one given its id and number.
TEST_F(SettlementBookTest, APaidDocumentKeepsItsAudit)
{
    sql(u("insert into 客户(customer) values('丙')"));
    sql(u("insert into sales(salesid,no,code,direction,customer,amountsum,auditflag,tallyflag) values"
          "(1,'00000001',1,1,'丙',800,1,0),(2,'00000001',1,-1,'丙',100,1,0)"));
    struct Case {
        documents::DocumentRules rules;
        int id;
        const char *line; // the stored line naming it
        const char *refusal;
    };
    const Case cases[] = {
        {purchasing::purchaseRules(1), 1, "insert into paymentinvoice(paymentinvoiceid,paymentid,purchaseno,purchaseid,paymentamount) values('1',1,'00000001','1',600)",
         "采购收货单00000001已有付款，不能取消审核！"},
        {purchasing::purchaseRules(-1), 2, "insert into paymentinvoice(paymentinvoiceid,paymentid,purchaseno,purchaseid,paymentamount) values('2',2,'00000001','2',0)",
         "采购退货单00000001已有付款，不能取消审核！"},
        {sales::salesRules(1), 1, "insert into receivalinvoice(receivalinvoiceid,receivalid,salesno,salesid,receivalamount) values('1',1,'00000001','1',500)",
         "销售发货单00000001已有收款，不能取消审核！"},
        {sales::salesRules(-1), 2, "insert into receivalinvoice(receivalinvoiceid,receivalid,salesno,salesid,receivalamount) values('2',2,'00000001','2',-100)",
         "销售退货单00000001已有收款，不能取消审核！"},
    };
    for (const Case &c : cases) {
        documents::DocumentLifecycle documentLifecycle(*module, c.rules);
        const auto refusal = [&] {
            const store::Outcome r = documentLifecycle.refusal(documents::DocumentLifecycle::Command::CancelAudit, c.id);
            EXPECT_TRUE(r.ok() || r.refusal() == store::RefusalKind::Rule) << r.error().toStdString();
            return r.ok() ? QString() : r.error();
        };
        // Free of money (a line naming the other document of the same number does not count).
        EXPECT_EQ(refusal(), QString()) << c.refusal;
        sql(u(c.line));
        EXPECT_EQ(refusal(), u(c.refusal));
        const documents::CommandOutcome cancelled = documentLifecycle.cancelAudit(c.id);
        EXPECT_EQ(cancelled.refusal(), store::RefusalKind::Rule) << c.refusal;
    }
    EXPECT_EQ(rows("select auditflag from purchase order by purchaseid"), "1;1");
    EXPECT_EQ(rows("select auditflag from sales order by salesid"), "1;1");
}
