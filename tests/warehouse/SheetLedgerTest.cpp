// The ledger documents that the audits of stocktaking sheets and transfers write: book stock per
// goods, colour, size and warehouse after audit, batch audit, cancel audit and reversal; the
// refusal to cancel while a ledger document is settled; and the numbering of the sheets by their
// key, the packing list's included, which writes no stock at all.

#include "TestSupport.h"

#include "../support/QueryRows.h"
#include "documents/core/DocumentLifecycle.h"
#include "warehouse/WarehouseSheetWindows.h"

using documents::CommandOutcome;
using documents::DocumentLifecycle;

namespace {

QString u(const char *text) { return QString::fromUtf8(text); }

// Book stock: audited ledger lines times their direction, per warehouse, goods and colour, with
// the first two sizes and the quantity.
const char *const kBookStock =
    "select s.warehouse,d.goodsid,d.colorno,sum(coalesce(d.x_1,0)*s.direction),sum(coalesce(d.x_2,0)*s.direction),"
    "sum(d.quantity*s.direction) from stockdetail d join stock s on s.stockid=d.stockid where s.auditflag=1 "
    "group by s.warehouse,d.goodsid,d.colorno "
    "having sum(coalesce(d.x_1,0)*s.direction)<>0 or sum(coalesce(d.x_2,0)*s.direction)<>0 "
    "order by s.warehouse,d.goodsid,d.colorno";

} // namespace

class SheetLedgerTest : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        sql("insert into controlno(lastid,stockno_1,stockno_2) values(0,4,9)");
    }

    QString rows(const QString &query) { return testsupport::queryRows(module->connection(), query); }

    // Stocktaking sheet ID of warehouse 一号仓 with lines of (colour, x_1, x_2), all of goods G1.
    void addSheet(int id, const QVector<std::tuple<const char *, int, int>> &lines)
    {
        sql(QStringLiteral("insert into stocktaking(stocktakingid,no,date,warehouse,employee,memo,auditflag,tallyflag,usedflag) "
                           "values(%1,'0000000%1','2024-03-01','一号仓','张三','年中',0,0,0)")
                .arg(id));
        for (const auto &[colour, x1, x2] : lines)
            sql(QStringLiteral("insert into stocktakingdetail(stocktakingid,goodsid,colorno,name,x_1,x_2,quantity,unitprice,amount,band,kind) "
                               "values(%1,'G1','%2','衬衫',%3,%4,%5,10,%6,'牌A','正品')")
                    .arg(id)
                    .arg(u(colour))
                    .arg(x1)
                    .arg(x2)
                    .arg(x1 + x2)
                    .arg((x1 + x2) * 10));
        sql(QStringLiteral("update stocktaking set quantitysum=(select sum(quantity) from stocktakingdetail where stocktakingid=%1) "
                           "where stocktakingid=%1")
                .arg(id));
    }

    // Transfer ID of 4 red pieces at 20.00 from 一号仓 to 二号仓.
    void addTransfer(int id)
    {
        sql(QStringLiteral("insert into stockmove(stockmoveid,no,date,warehouseinid,warehouseoutid,employee,quantitysum,amountsum,"
                           "auditflag,tallyflag,usedflag) values(%1,'0000000%1','2024-03-02','二号仓','一号仓','张三',4,80,0,0,0)")
                .arg(id));
        sql(QStringLiteral("insert into stockmovedetail(stockmoveid,goodsid,colorno,name,x_1,quantity,unitprice,amount,band) "
                           "values(%1,'G1','R01','衬衫',4,4,20,80,'牌A')")
                .arg(id));
    }

    CommandOutcome audit(DocumentLifecycle &sheets, int id) { return sheets.audit(id, {{QStringLiteral("audit"), QStringLiteral("admin")}}); }
};

TEST_F(SheetLedgerTest, StocktakingBooksEverySizeDifferenceInItsWarehouse)
{
    // A surplus, a deficit, sizes mixed up (+1 and -1), a deficit of mixed sizes, a line of nothing.
    addSheet(1, {{"R01", 3, 0}, {"K01", 0, -2}, {"B02", 1, -1}, {"W02", 4, -5}, {"Y03", 0, 0}});
    DocumentLifecycle sheets(*module, warehouse::stocktakingSettings().rules);
    const CommandOutcome audited = audit(sheets, 1);
    ASSERT_TRUE(audited.ok()) << audited.error().toStdString();
    EXPECT_EQ(audited->message, u("盘点单00000001审核成功！"));

    EXPECT_EQ(rows(u(kBookStock)), u("一号仓,G1,B02,1,-1,0;一号仓,G1,K01,0,-2,-2;一号仓,G1,R01,3,0,3;一号仓,G1,W02,4,-5,-1"));
    // The surplus holds the lines as typed, the deficit its lines turned positive; the brand is
    // carried over from the sheet's `band`.
    EXPECT_EQ(rows(u("select no,code,type,direction,warehouse,salesorderno,memo,quantitysum,amountsum,auditflag from stock order by stockid")),
              u("00000005,5,盘盈,1,一号仓,盘点单00000001,年中,3,30,1;000000010,10,盘亏,-1,一号仓,盘点单00000001,年中,3,30,1"));
    EXPECT_EQ(rows(u("select d.colorno,d.x_1,d.x_2,d.quantity,d.amount,d.brand from stockdetail d order by d.stockid,d.rowid")),
              u("R01,3,0,3,30,牌A;B02,1,-1,0,0,牌A;K01,0,2,2,20,牌A;W02,-4,5,1,10,牌A"));
    EXPECT_EQ(rows(u("select stockno_1,stockno_2 from controlno")), u("5,10"));

    // Cancelling takes both back, and the counters with them.
    const CommandOutcome cancelled = sheets.cancelAudit(1);
    ASSERT_TRUE(cancelled.ok()) << cancelled.error().toStdString();
    EXPECT_EQ(rows(u("select count(*),(select count(*) from stockdetail),(select count(*) from stockorigin) from stock")), u("0,0,0"));
    EXPECT_EQ(rows(u("select stockno_1,stockno_2 from controlno")), u("4,9"));
    // The auditor's name stays on the sheet.
    EXPECT_EQ(rows(u("select auditflag,usedflag,audit from stocktaking")), u("0,0,admin"));

    // Audited again, the correction counts once.
    ASSERT_TRUE(audit(sheets, 1).ok());
    EXPECT_EQ(rows(u(kBookStock)), u("一号仓,G1,B02,1,-1,0;一号仓,G1,K01,0,-2,-2;一号仓,G1,R01,3,0,3;一号仓,G1,W02,4,-5,-1"));
}

TEST_F(SheetLedgerTest, ReversalsAndTheirAuditsCancelTheCorrectionAndTheMove)
{
    struct Case {
        const char *name;
        documents::DocumentSettings settings;
        std::function<void()> add;
        const char *copy;      // the reversal copy's header …
        const char *copyLines; // … and its lines' totals
    };
    const Case cases[] = {
        {"盘点单", warehouse::stocktakingSettings(), [this] { addSheet(1, {{"R01", 3, 0}, {"K01", 1, -2}}); },
         "select stocktakingid,no,memo,quantitysum,auditflag,usedflag from stocktaking where stocktakingid=2",
         "select sum(quantity),sum(amount) from stocktakingdetail where stocktakingid=2"},
        {"转仓单", warehouse::transferSettings(), [this] { addTransfer(1); },
         "select stockmoveid,no,memo,quantitysum,auditflag,usedflag from stockmove where stockmoveid=2",
         "select sum(quantity),sum(amount) from stockmovedetail where stockmoveid=2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *table : {"stock", "stockdetail", "stockorigin", "stocktaking", "stocktakingdetail", "stockmove", "stockmovedetail"})
            sql(QStringLiteral("delete from %1").arg(u(table)));
        c.add();
        DocumentLifecycle sheets(*module, c.settings.rules);
        ASSERT_TRUE(audit(sheets, 1).ok());
        EXPECT_NE(rows(u(kBookStock)), QString());
        const CommandOutcome reversed = sheets.reverse(1);
        ASSERT_TRUE(reversed.ok()) << reversed.error().toStdString();
        EXPECT_EQ(reversed->no, u("00000002"));
        const QString quantity = u(c.name) == u("盘点单") ? u("-2") : u("-4");
        EXPECT_EQ(rows(u(c.copy)), u("2,00000002,冲销") + u(c.name) + u("00000001,") + quantity + u(",0,0"));
        // Every line negated, the amount too.
        EXPECT_EQ(rows(u(c.copyLines)), u(c.name) == u("盘点单") ? u("-2,-20") : u("-4,-80"));
        ASSERT_TRUE(audit(sheets, 2).ok());
        EXPECT_EQ(rows(u(kBookStock)), QString());
    }
}

TEST_F(SheetLedgerTest, TransferMovesItsGoodsFromOneWarehouseIntoTheOther)
{
    addTransfer(1);
    DocumentLifecycle transfers(*module, warehouse::transferSettings().rules);
    ASSERT_TRUE(audit(transfers, 1).ok());
    EXPECT_EQ(rows(u(kBookStock)), u("一号仓,G1,R01,-4,0,-4;二号仓,G1,R01,4,0,4"));
    EXPECT_EQ(rows(u("select no,type,direction,warehouse,salesorderno,quantitysum,amountsum from stock order by stockid")),
              u("00000005,转仓进仓,1,二号仓,转仓单00000001,4,80;000000010,转仓出仓,-1,一号仓,转仓单00000001,4,80"));
    EXPECT_EQ(rows(u("select distinct brand from stockdetail")), u("牌A"));

    // A hand-made warehouse-out document that names the transfer in its free text stays when the
    // audit is cancelled: only the linked pair goes.
    sql("insert into stock(stockid,no,code,direction,type,warehouse,salesorderno,auditflag) values"
        "(50,'00000050',50,-1,'转仓出仓','二号仓','转仓单00000001',1)");
    sql("insert into stockdetail(stockid,goodsid,colorno,x_1,quantity) values(50,'G1','R01',1,1)");
    ASSERT_TRUE(transfers.cancelAudit(1).ok());
    EXPECT_EQ(rows(u("select stockid from stock")), u("50"));
    EXPECT_EQ(rows(u(kBookStock)), u("二号仓,G1,R01,-1,0,-1"));
}

TEST_F(SheetLedgerTest, CancelAuditIsRefusedWhileEitherLedgerDocumentIsSettled)
{
    struct Case {
        const char *settled; // which ledger document, and how
        bool transfer;
    };
    const Case cases[] = {
        {"update stock set tallyflag=1 where type='盘盈'", false},
        {"update stock set usedflag=1 where type='盘亏'", false},
        {"update stock set usedflag=1 where type='转仓进仓'", true},
        {"update stock set tallyflag=1 where type='转仓出仓'", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.settled);
        for (const char *table : {"stock", "stockdetail", "stockorigin", "stocktaking", "stocktakingdetail", "stockmove", "stockmovedetail"})
            sql(QStringLiteral("delete from %1").arg(u(table)));
        c.transfer ? addTransfer(1) : addSheet(1, {{"R01", 3, 0}, {"K01", 0, -2}});
        DocumentLifecycle sheets(*module, c.transfer ? warehouse::transferSettings().rules : warehouse::stocktakingSettings().rules);
        ASSERT_TRUE(audit(sheets, 1).ok());
        sql(u(c.settled));
        const CommandOutcome refused = sheets.cancelAudit(1);
        EXPECT_EQ(refused.refusal(), store::RefusalKind::Rule);
        EXPECT_EQ(refused.error(), u("对应的库存单据已记帐或冲销，不能取消审核！"));
        EXPECT_EQ(rows(u("select count(*) from stock")), u("2"));
        EXPECT_EQ(rows(QStringLiteral("select auditflag from %1").arg(c.transfer ? u("stockmove") : u("stocktaking"))), u("1"));
    }
}

TEST_F(SheetLedgerTest, BatchAuditWritesThePairOfEverySheetItAudits)
{
    addTransfer(1);
    addTransfer(2);
    sql("update stockmove set auditflag=1 where stockmoveid=2"); // audited already: left alone
    addSheet(1, {{"R01", 0, 2}});
    DocumentLifecycle transfers(*module, warehouse::transferSettings().rules);
    DocumentLifecycle sheets(*module, warehouse::stocktakingSettings().rules);
    ASSERT_TRUE(transfers.batchAudit({1, 2}, {}).ok());
    ASSERT_TRUE(sheets.batchAudit({1}, {}).ok());
    EXPECT_EQ(rows(u(kBookStock)), u("一号仓,G1,R01,-4,2,-2;二号仓,G1,R01,4,0,4"));
    EXPECT_EQ(rows(u("select salesorderno,type from stock order by stockid")),
              u("转仓单00000001,转仓进仓;转仓单00000001,转仓出仓;盘点单00000001,盘盈;盘点单00000001,盘亏"));
}

// A sheet of surpluses only (or of shortages only) books both halves all the same: the other half
// is a ledger document without lines and of quantity 0, and its counter advances too. Cancelling
// the audit takes both back.
TEST_F(SheetLedgerTest, StocktakingOfOneSideOnlyStillWritesBothHalves)
{
    const struct {
        const char *name;
        QVector<std::tuple<const char *, int, int>> lines;
        const char *ledger; // no, type, direction, quantitysum, number of lines
    } cases[] = {
        {"surpluses only", {{"R01", 3, 0}, {"K01", 0, 2}},
         "00000005,盘盈,1,5,2;000000010,盘亏,-1,0,0"},
        {"shortages only", {{"R01", -3, 0}, {"Y03", 0, 0}},
         "00000005,盘盈,1,0,0;000000010,盘亏,-1,3,1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *table : {"stock", "stockdetail", "stockorigin", "stocktaking", "stocktakingdetail"})
            sql(QStringLiteral("delete from %1").arg(u(table)));
        addSheet(1, c.lines);
        DocumentLifecycle sheets(*module, warehouse::stocktakingSettings().rules);
        const CommandOutcome audited = audit(sheets, 1);
        ASSERT_TRUE(audited.ok()) << audited.error().toStdString();
        EXPECT_EQ(rows(u("select s.no,s.type,s.direction,s.quantitysum,(select count(*) from stockdetail d where d.stockid=s.stockid) "
                         "from stock s order by s.stockid")),
                  u(c.ledger));
        EXPECT_EQ(rows(u("select count(*) from stockorigin where source='盘点单' and sourceid=1")), u("2"));
        EXPECT_EQ(rows(u("select stockno_1,stockno_2 from controlno")), u("5,10"));

        ASSERT_TRUE(sheets.cancelAudit(1).ok());
        EXPECT_EQ(rows(u("select count(*) from stock")), u("0"));
        EXPECT_EQ(rows(u("select stockno_1,stockno_2 from controlno")), u("4,9"));
    }
}

TEST_F(SheetLedgerTest, SheetsAreNumberedByTheGreatestKeyAndNeverTouchTheCounterRow)
{
    sql("insert into boxup(boxupid,no,date,department,employee,quantitysum,auditflag,tallyflag,usedflag) values"
        "(3,'00000003','2024-03-01','销售部','张三',10,1,0,0),(7,'00000007','2024-03-02','生产部','李四',5,0,0,0)");
    sql("insert into boxupdetail(boxupid,goodsid,colorno,boxqty,x_1,x_2,quantity) values(3,'G1','R01',3,4,6,10)");
    DocumentLifecycle packing(*module, warehouse::packingListSettings().rules);
    const auto fresh = packing.prepareNew();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh.value().id, 8);
    EXPECT_EQ(fresh.value().no, u("00000008"));

    // The copy takes the next key and its number from it; its boxes keep their sign.
    const CommandOutcome reversed = packing.reverse(3);
    ASSERT_TRUE(reversed.ok()) << reversed.error().toStdString();
    EXPECT_EQ(reversed->message, u("装箱单00000003冲销成功！"));
    EXPECT_EQ(rows(u("select boxupid,no,memo,quantitysum,auditflag,usedflag from boxup where boxupid=8")),
              u("8,00000008,冲销装箱单00000003,-10,0,0"));
    EXPECT_EQ(rows(u("select boxqty,x_1,x_2,quantity from boxupdetail where boxupid=8")), u("3,-4,-6,-10"));
    ASSERT_TRUE(packing.audit(8, {}).ok());
    EXPECT_EQ(rows(u("select audit from boxup where boxupid=8")), u(""));
    EXPECT_EQ(rows(u("select count(*) from stock")), u("0"));
    EXPECT_EQ(rows(u("select stockno_1,stockno_2,lastid from controlno")), u("4,9,0"));

    for (const documents::DocumentSettings &settings : {warehouse::transferSettings(), warehouse::stocktakingSettings()}) {
        DocumentLifecycle sheets(*module, settings.rules);
        EXPECT_EQ(sheets.prepareNew().value().no, u("00000001")) << settings.kind().name.toStdString();
    }
}
