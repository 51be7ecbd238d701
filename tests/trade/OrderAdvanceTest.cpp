// The orders' save with their advance, through the orders' own rules: the order and its advance
// are stored together or not at all, and a new advance never takes an id that allocation lines
// left without their payment still hold. (The advance's life over saves, audits and deletes is
// shown by the order scenarios.)

#include "TestSupport.h"

#include "../support/QueryRows.h"
#include "documents/core/DocumentLifecycle.h"
#include "purchasing/OrderWindows.h"

namespace {

// Order 1 of 甲厂 with one line and a prepayment of 500.
documents::ColumnValues purchaseOrder()
{
    return {{QStringLiteral("purchaseorderid"), 1},       {QStringLiteral("no"), QStringLiteral("00000001")},
            {QStringLiteral("sequenceno"), QStringLiteral("00000001")}, {QStringLiteral("data"), QStringLiteral("2024-04-01")},
            {QStringLiteral("supplier"), QStringLiteral("甲厂")}, {QStringLiteral("paymenttypeid"), QStringLiteral("01")},
            {QStringLiteral("prepaymentamount"), 500}};
}

documents::LineRows oneLine()
{
    // purchaseorderid, goodsid, colorno, name, modal, unit, boxqty, x_1 … x_8, quantity, unitprice, amount
    return {{1, QStringLiteral("G1"), QStringLiteral("R01"), QStringLiteral("衬衫"), QStringLiteral("M"), QStringLiteral("件"),
             QVariant(), 5, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), 5, 10, 50}};
}

} // namespace

class OrderAdvanceTest : public AccountSetTest {
protected:
    QString rows(const QString &query) { return testsupport::queryRows(module->connection(), query); }
};

TEST_F(OrderAdvanceTest, AnOrderWhoseAdvanceIsRefusedIsNotStored)
{
    refuse("refuse_payments", "paymentdetail", {}, "refused");
    documents::DocumentLifecycle orders(*module, purchasing::purchaseOrderSettings().rules);
    const documents::CommandOutcome saved = orders.save(purchaseOrder(), oneLine(), true);
    EXPECT_FALSE(saved.ok());
    EXPECT_NE(saved.refusal(), store::RefusalKind::Rule); // the database's failure, not a rule
    EXPECT_EQ(rows("select (select count(*) from 采购订单列表),(select count(*) from 采购订单单据),"
                   "(select count(*) from paymentinvoice)"),
              "0,0,0");
}

TEST_F(OrderAdvanceTest, TheAdvanceTakesAnIdNoAllocationHolds)
{
    sql("insert into paymentdetail(paymentid,no) values(3,'00000003')");
    sql("insert into paymentinvoice(paymentinvoiceid,paymentid) values('6',6)");
    documents::DocumentLifecycle orders(*module, purchasing::purchaseOrderSettings().rules);
    ASSERT_TRUE(orders.save(purchaseOrder(), oneLine(), true).ok());
    EXPECT_EQ(rows("select paymentid,no,purchaseorderid,paymentamount from paymentdetail where paymentid>3"),
              "7,00000007,00000001,500");
    EXPECT_EQ(rows("select paymentinvoiceid,paymentid from paymentinvoice order by paymentid"), "6,6;7,7");
}
