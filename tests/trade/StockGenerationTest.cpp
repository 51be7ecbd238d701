// The ledger document written at the audit of each kind of goods-moving document: its header,
// number and lines for every row of the source table (a source without lines gives a header
// alone); finding it again, telling whether it is settled, taking it back; and a refused write
// that leaves nothing behind.

#include "TestSupport.h"

#include "../support/QueryRows.h"
#include "documents/core/StockGeneration.h"

#include <QSqlQuery>
#include <QSqlRecord>

using documents::StockGeneration;

namespace {

struct SourceCase {
    const char *name;      // the source document, as in the table of sources
    const char *headers;   // its header and line tables
    const char *lines;
    const char *idColumn;
    const char *remark;
    int sourceDirection;
    const char *sourceType;
    // What the ledger document becomes.
    int direction;
    const char *type;
    const char *counter;
    int code;
    const char *lineRows; // goodsid … kind of its lines, in order
};

// The purchase lines carry every column; the sales lines their net amount, no remark and no size
// count. The source's line order is kept (B02 was entered first).
const char *const kPurchaseLines = "B02,衬衫,M,件,1,,3,3,10,30,次,6,牌,正;R01,衬衫,M,件,,5,,5,10,50,首,6,牌,正";
const char *const kSalesLines = "B02,衬衫,M,件,1,,3,3,10,30,,,牌,正;R01,衬衫,M,件,,5,,5,10,40,,,牌,正";

const SourceCase kCases[] = {
    {"采购收货单", "purchase", "purchasedetail", "purchaseid", "demo", 1, "初始库存", 1, "初始库存", "stockno_1", 12,
     kPurchaseLines},
    {"采购退货单", "purchase", "purchasedetail", "purchaseid", "demo", -1, "采购退货", -1, "采购退货", "stockno_2", 4,
     kPurchaseLines},
    {"销售发货单", "sales", "salesdetail", "salesid", "memo", 1, "批发", -1, "销售", "stockno_2", 4, kSalesLines},
    {"销售退货单", "sales", "salesdetail", "salesid", "memo", -1, "零售", 1, "销售退货", "stockno_1", 12, kSalesLines},
};

QString u(const char *text) { return QString::fromUtf8(text); }

} // namespace

class StockGenerationTest : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        sql("insert into controlno(lastid,stockno_1,stockno_2) values(0,11,3)");
        sql("insert into stock(stockid,no,code,direction,type,auditflag) values(7,'000000011',11,1,'采购',1)");
    }

    // Source document 5 (number 00000005) of CASE with two lines, the blue one entered first; a
    // sales line has its discount: 5 pieces at 10.00 less 8 tenths make 40.00.
    void addSource(const SourceCase &c)
    {
        const bool sales = u(c.headers) == QLatin1String("sales");
        sql(QStringLiteral("insert into %1(%2,no,code,direction,type,date,warehouse,department,employee,madeby,audit,"
                           "quantitysum,amountsum,%3,auditflag) values(5,'00000005',5,%4,'%5','2024-03-01','一号仓',"
                           "'采购部','张三','李四','admin',8,%6,'备注',1)")
                .arg(u(c.headers), u(c.idColumn), u(c.remark), QString::number(c.sourceDirection), u(c.sourceType),
                     sales ? QStringLiteral("70") : QStringLiteral("80")));
        sql(QStringLiteral("insert into %1(%2,goodsid,colorno,name,modal,unit,boxqty,x_1,x_2,quantity,unitprice,amount,memo,"
                           "sizeindex,brand,kind) values(5,'G1','B02','衬衫','M','件',1,null,3,3,10,30,'次',6,'牌','正'),"
                           "(5,'G1','R01','衬衫','M','件',null,5,null,5,10,%3,'首',6,'牌','正')")
                .arg(u(c.lines), u(c.idColumn), sales ? QStringLiteral("40") : QStringLiteral("50")));
        if (sales)
            sql(QStringLiteral("update salesdetail set discountrate=8,discount=10,otherdiscount=1 where colorno='R01'"));
    }

    // The rows of a query, columns joined by "," and rows by ";".
    QString rows(const QString &query) { return testsupport::queryRows(module->connection(), query); }

    StockGeneration generation(const char *name)
    {
        const documents::StockSource *source = documents::findStockSource(u(name));
        EXPECT_NE(source, nullptr) << name;
        return StockGeneration(*source);
    }
};

TEST_F(StockGenerationTest, EverySourceWritesItsAuditedLedgerDocument)
{
    for (const SourceCase &c : kCases) {
        SCOPED_TRACE(c.name);
        sql(QStringLiteral("delete from purchase"));
        sql(QStringLiteral("delete from purchasedetail"));
        sql(QStringLiteral("delete from sales"));
        sql(QStringLiteral("delete from salesdetail"));
        sql(QStringLiteral("delete from stockdetail"));
        sql(QStringLiteral("delete from stock where stockid<>7"));
        sql(QStringLiteral("delete from stockorigin"));
        sql(QStringLiteral("update controlno set stockno_1=11,stockno_2=3"));
        addSource(c);

        const StockGeneration written = generation(c.name);
        const store::Outcome outcome = written.write(*module, 5);
        ASSERT_TRUE(outcome.ok()) << outcome.error().toStdString();
        EXPECT_EQ(written.written(*module, 5).value(), QVariantList{8});
        const QString amount = u(c.headers) == QLatin1String("sales") ? QStringLiteral("70") : QStringLiteral("80");
        EXPECT_EQ(rows(QStringLiteral("select stockid,no,code,direction,type,salesorderno,memo,date,warehouse,department,"
                                      "employee,madeby,audit,quantitysum,amountsum,auditflag,tallyflag,usedflag from stock "
                                      "where stockid=8")),
                  QStringList({QStringLiteral("8"), QStringLiteral("0000000") + QString::number(c.code),
                               QString::number(c.code), QString::number(c.direction), u(c.type),
                               u(c.name) + QStringLiteral("00000005"), QStringLiteral("备注,2024-03-01,一号仓,采购部,张三,李四,admin,8"),
                               amount, QStringLiteral("1,0,0")})
                      .join(QLatin1Char(',')));
        EXPECT_EQ(rows(QStringLiteral("select colorno,name,modal,unit,boxqty,x_1,x_2,quantity,unitprice,amount,memo,"
                                      "sizeindex,brand,kind from stockdetail where stockid=8 order by rowid")),
                  u(c.lineRows));
        EXPECT_EQ(rows(QStringLiteral("select %1 from controlno").arg(u(c.counter))), QString::number(c.code));
    }
}

TEST_F(StockGenerationTest, CancellingTakesBackExactlyTheDocumentsTheAuditWrote)
{
    addSource(kCases[0]);
    // An older hand-made warehouse-in document that names the receipt in its free-text column.
    sql("insert into stock(stockid,no,code,direction,type,salesorderno,auditflag) values"
        "(6,'00000006',6,1,'采购','采购收货单00000005',1)");
    sql("insert into stockdetail(stockid,goodsid,colorno,x_1,quantity) values(6,'G1','R01',100,100)");
    const StockGeneration receipt = generation("采购收货单");
    EXPECT_TRUE(receipt.written(*module, 5).value().isEmpty() || receipt.written(*module, 5).value() == QVariantList{6});
    ASSERT_TRUE(receipt.write(*module, 5).ok());
    // A reversal of it copies its source text later; a stock-out document with that text is of
    // another kind.
    sql("insert into stock(stockid,no,code,direction,type,salesorderno,auditflag) values"
        "(9,'000000013',13,1,'初始库存','采购收货单00000005',0),(10,'00000004',4,-1,'初始库存','采购收货单00000005',1)");
    EXPECT_EQ(receipt.written(*module, 5).value(), QVariantList{8});
    EXPECT_TRUE(generation("采购退货单").written(*module, 5).value().isEmpty()); // the return's link names the return

    EXPECT_TRUE(receipt.cancelRefusal(*module, 5).ok());
    sql("update stock set tallyflag=1 where stockid=8");
    EXPECT_EQ(receipt.cancelRefusal(*module, 5).error(), QStringLiteral("对应的库存单据已记帐或冲销，不能取消审核！"));
    sql("update stock set tallyflag=0,usedflag=1 where stockid=8");
    EXPECT_EQ(receipt.cancelRefusal(*module, 5).refusal(), store::RefusalKind::Rule);
    sql("update stock set usedflag=0 where stockid=8");

    // Taken back while a later document holds the counter: the counter stays, and the hand-made
    // document with the same text stays with its lines.
    sql("update controlno set stockno_1=13");
    ASSERT_TRUE(receipt.takeBack(*module, 5).ok());
    EXPECT_EQ(rows("select count(*),(select count(*) from stockdetail where stockid=8),(select stockno_1 from controlno) "
                   "from stock where stockid=8"),
              QStringLiteral("0,0,13"));
    EXPECT_EQ(rows("select stockid,(select sum(quantity) from stockdetail where stockid=6) from stock where stockid=6"),
              QStringLiteral("6,100"));
    // The newest one: its number is given out again.
    sql("update controlno set stockno_1=11");
    ASSERT_TRUE(receipt.write(*module, 5).ok());
    EXPECT_EQ(receipt.written(*module, 5).value(), QVariantList{11});
    ASSERT_TRUE(receipt.takeBack(*module, 5).ok());
    EXPECT_EQ(rows("select stockno_1 from controlno"), QStringLiteral("11"));
    EXPECT_EQ(rows("select stockid from stock order by stockid"), QStringLiteral("6;7;9;10"));
}

TEST_F(StockGenerationTest, ARefusedWriteInsideTheAuditLeavesNothingBehind)
{
    addSource(kCases[2]);
    const StockGeneration delivery = generation("销售发货单");
    EXPECT_FALSE(delivery.write(*module, 6).ok()); // no such delivery
    refuse("refuse_line", "stockdetail", "NEW.colorno = 'R01'", "refused");
    store::Outcome outcome;
    {
        store::UnitOfWork work(module->connection());
        outcome = delivery.write(*module, 5);
        EXPECT_FALSE(outcome.ok());
        if (outcome.ok())
            (void)work.commit(); // never reached: the audit rolls back
    }
    EXPECT_TRUE(outcome.error().startsWith(QLatin1String("refused"))) << outcome.error().toStdString();
    EXPECT_TRUE(messages.shownTexts().isEmpty()); // the caller reports, not the data layer
    EXPECT_EQ(rows("select count(*),(select count(*) from stockdetail),(select stockno_2 from controlno),"
                   "(select count(*) from stockorigin) from stock"),
              QStringLiteral("1,0,3,0"));
}

TEST_F(StockGenerationTest, ASourceWithoutLinesWritesItsHeaderAlone)
{
    sql("insert into purchase(purchaseid,no,code,direction,type,warehouse,quantitysum,amountsum,auditflag) "
        "values(5,'00000005',5,1,'采购','一号仓',0,0,1)");
    ASSERT_TRUE(generation("采购收货单").write(*module, 5).ok());
    EXPECT_EQ(rows("select no,quantitysum,(select count(*) from stockdetail),(select stockno_1 from controlno) from stock "
                   "where stockid=8"),
              QStringLiteral("000000012,0,0,12"));
}
