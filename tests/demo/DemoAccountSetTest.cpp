// The demo account set: built into a fresh account set it holds the business it promises, its
// documents are consistent with each other and with the book stock (ledger documents linked to
// every audited receipt and delivery, lines and totals as the windows compute them, counters on
// the last documents, no stock below zero), and two builds are identical row for row.

#include "TestSupport.h"

#include "../support/QueryRows.h"
#include "demo/DemoAccountSet.h"
#include "reports/core/StockBalance.h"
#include "store/Schema.h"
#include "store/SqlDialect.h"

namespace {

// Turns the UTF-8 query texts and warehouse names below into QString, so the non-ASCII table names
// and literal values reach the database as they are written here.
QString u(const char *text) { return QString::fromUtf8(text); }

// A count and the least it must be: the demo shows each of these.
struct Shown {
    // Label streamed after a failed check, so the failure names which count fell short.
    const char *what;
    // A query that yields one number, read through scalar() and converted with toInt().
    const char *count;
    // Inclusive lower bound, checked with EXPECT_GE: with 30 here a count of 30 passes and 29
    // fails, and a richer demo still passes.
    int atLeast;
};

// Each entry becomes one EXPECT_GE in HoldsABusinessToShow, so adding a row here adds a check with
// no other change. The receipt rows split by flags: tallyflag = 1 for posted, auditflag = 1 with
// tallyflag = 0 for audited but unposted, auditflag = 0 for still free.
const Shown kShown[] = {
    {"goods", "SELECT count(*) FROM 货品", 30},
    {"goods colours", "SELECT count(*) FROM 货品颜色", 60},
    {"size groups", "SELECT count(*) FROM Sizegroup", 4},
    {"goods types with their sizes", "SELECT count(DISTINCT goodstype) FROM GoodTypesize", 10},
    {"suppliers", "SELECT count(*) FROM 供应商", 4},
    {"customers", "SELECT count(*) FROM 客户", 6},
    {"warehouses", "SELECT count(*) FROM 仓库", 3},
    {"departments", "SELECT count(*) FROM 部门", 6},
    {"employees", "SELECT count(*) FROM 员工", 10},
    {"settlement methods", "SELECT count(*) FROM payment", 5},
    {"regions", "SELECT count(*) FROM 地区", 5},
    {"brands", "SELECT count(*) FROM 品牌", 4},
    {"series", "SELECT count(*) FROM 系列", 8},
    {"posted receipts", "SELECT count(*) FROM purchase WHERE tallyflag = 1", 10},
    {"audited receipts of the open month", "SELECT count(*) FROM purchase WHERE auditflag = 1 AND tallyflag = 0", 2},
    {"receipts left to audit", "SELECT count(*) FROM purchase WHERE auditflag = 0", 1},
    {"wholesale deliveries", "SELECT count(*) FROM sales WHERE type = '批发' AND auditflag = 1", 20},
    {"retail deliveries", "SELECT count(*) FROM sales WHERE type = '零售' AND auditflag = 1", 40},
    {"deliveries left to audit", "SELECT count(*) FROM sales WHERE auditflag = 0", 1},
    {"hand-made warehouse-in documents", "SELECT count(*) FROM stock WHERE direction = 1 AND stockid NOT IN (SELECT stockid FROM stockorigin)", 10},
    {"hand-made warehouse-out documents", "SELECT count(*) FROM stock WHERE direction = -1 AND stockid NOT IN (SELECT stockid FROM stockorigin)", 10},
    {"posted ledger documents", "SELECT count(*) FROM stock WHERE tallyflag = 1", 50},
};

// Counts that must be 0 in a consistent account set.
struct Invariant {
    // Label streamed after a failed check, naming the broken rule.
    const char *what;
    // A query counting offending rows; its single result is compared as text with "0", so it must
    // return exactly one row holding one number.
    const char *count;
};

// A and B hold the same value, or are both empty (SQLite's "A IS B", written for both engines).
#define SAME(a, b) "coalesce(" a " = " b ", " a " IS NULL AND " b " IS NULL)"

// Each query counts rows that break one rule, so 0 means the rule holds. SAME expands by literal
// concatenation, so every entry stays one string. Traced: SAME("d.x_1", "l.x_1") gives
// coalesce(d.x_1 = l.x_1, d.x_1 IS NULL AND l.x_1 IS NULL); 3 and 3 is true, 3 and NULL makes the
// equality NULL and falls to the second test, false, and NULL and NULL is true. "counter row
// missing" uses 1 - count(*), so zero rows gives 1 and two rows gives -1, both failing.
const Invariant kInvariants[] = {
    {"audited receipt without exactly one ledger document",
     "SELECT count(*) FROM purchase p WHERE auditflag = 1 AND (SELECT count(*) FROM stockorigin o "
     "WHERE o.source = '采购收货单' AND o.sourceid = p.purchaseid) <> 1"},
    {"audited delivery without exactly one ledger document",
     "SELECT count(*) FROM sales s WHERE auditflag = 1 AND (SELECT count(*) FROM stockorigin o "
     "WHERE o.source = '销售发货单' AND o.sourceid = s.salesid) <> 1"},
    {"free document with a ledger document",
     "SELECT count(*) FROM stockorigin o LEFT JOIN purchase p ON o.source = '采购收货单' AND p.purchaseid = o.sourceid "
     "LEFT JOIN sales s ON o.source = '销售发货单' AND s.salesid = o.sourceid "
     "WHERE coalesce(p.auditflag, s.auditflag, 0) <> 1"},
    {"ledger line without the same line in its source, or line counts that differ",
     "SELECT count(*) FROM stockorigin o JOIN stockdetail l ON l.stockid = o.stockid WHERE NOT EXISTS (SELECT 1 FROM "
     "(SELECT purchaseid AS id, '采购收货单' AS source, goodsid, colorno, x_1, x_2, x_3, x_4, x_5, x_6, x_7, x_8, quantity FROM purchasedetail UNION ALL "
     "SELECT salesid, '销售发货单', goodsid, colorno, x_1, x_2, x_3, x_4, x_5, x_6, x_7, x_8, quantity FROM salesdetail) d WHERE d.id = o.sourceid AND d.source = o.source "
     "AND d.goodsid = l.goodsid AND d.colorno = l.colorno AND " SAME("d.x_1", "l.x_1") " AND " SAME("d.x_2", "l.x_2") " AND "
     SAME("d.x_3", "l.x_3") " AND " SAME("d.x_4", "l.x_4") " AND " SAME("d.x_5", "l.x_5") " AND " SAME("d.x_6", "l.x_6") " AND "
     SAME("d.x_7", "l.x_7") " AND " SAME("d.x_8", "l.x_8") " AND d.quantity = l.quantity) "
     "OR (SELECT count(*) FROM stockdetail WHERE stockid = o.stockid) <> CASE o.source "
     "WHEN '采购收货单' THEN (SELECT count(*) FROM purchasedetail WHERE purchaseid = o.sourceid) "
     "ELSE (SELECT count(*) FROM salesdetail WHERE salesid = o.sourceid) END"},
    {"ledger document not audited or in the wrong direction",
     "SELECT count(*) FROM stock s JOIN stockorigin o ON o.stockid = s.stockid "
     "WHERE s.auditflag <> 1 OR s.direction <> CASE o.source WHEN '采购收货单' THEN 1 ELSE -1 END"},
    {"line whose quantity is not the sum of its sizes",
     "SELECT count(*) FROM (SELECT * FROM purchasedetail UNION ALL SELECT * FROM stockdetail) d WHERE quantity <> "
     "coalesce(x_1, 0) + coalesce(x_2, 0) + coalesce(x_3, 0) + coalesce(x_4, 0) + coalesce(x_5, 0) + coalesce(x_6, 0) + "
     "coalesce(x_7, 0) + coalesce(x_8, 0) OR quantity <= 0"},
    {"delivery line whose quantity is not the sum of its sizes",
     "SELECT count(*) FROM salesdetail WHERE quantity <> coalesce(x_1, 0) + coalesce(x_2, 0) + coalesce(x_3, 0) + "
     "coalesce(x_4, 0) + coalesce(x_5, 0) + coalesce(x_6, 0) + coalesce(x_7, 0) + coalesce(x_8, 0) OR quantity <= 0"},
    {"line of a size its goods type does not have",
     "SELECT count(*) FROM (SELECT goodsid, x_1, x_2, x_3, x_4, x_5, x_6, x_7, x_8 FROM purchasedetail UNION ALL "
     "SELECT goodsid, x_1, x_2, x_3, x_4, x_5, x_6, x_7, x_8 FROM salesdetail UNION ALL "
     "SELECT goodsid, x_1, x_2, x_3, x_4, x_5, x_6, x_7, x_8 FROM stockdetail) d JOIN 货品 g ON g.goodsid = d.goodsid "
     "WHERE (SELECT count(*) FROM GoodTypesize t WHERE t.goodstype = g.goodstype) < CASE "
     "WHEN d.x_8 IS NOT NULL THEN 8 WHEN d.x_7 IS NOT NULL THEN 7 WHEN d.x_6 IS NOT NULL THEN 6 WHEN d.x_5 IS NOT NULL THEN 5 "
     "WHEN d.x_4 IS NOT NULL THEN 4 WHEN d.x_3 IS NOT NULL THEN 3 WHEN d.x_2 IS NOT NULL THEN 2 ELSE 1 END"},
    {"line in a colour its goods do not have",
     "SELECT count(*) FROM (SELECT goodsid, colorno FROM purchasedetail UNION ALL SELECT goodsid, colorno FROM salesdetail "
     "UNION ALL SELECT goodsid, colorno FROM stockdetail) d WHERE NOT EXISTS "
     "(SELECT 1 FROM 货品颜色 c WHERE c.goodsID = d.goodsid AND c.colorNo = d.colorno)"},
    {"purchase or warehouse line not at the goods' purchase price, or amount not price times quantity",
     "SELECT count(*) FROM (SELECT * FROM purchasedetail UNION ALL SELECT * FROM stockdetail WHERE stockid NOT IN "
     "(SELECT stockid FROM stockorigin WHERE source = '销售发货单')) d "
     "JOIN 货品 g ON g.goodsid = d.goodsid WHERE d.unitprice <> g.parchasedprice OR abs(d.amount - d.unitprice * d.quantity) > 0.00005"},
    {"delivery line not at the retail price less its discount",
     "SELECT count(*) FROM salesdetail d JOIN 货品 g ON g.goodsid = d.goodsid WHERE d.unitprice <> g.retailprice "
     "OR abs(d.discount - d.unitprice * d.quantity * (10 - coalesce(nullif(d.discountrate, 0), 10)) / 10.0) > 0.00005 "
     "OR abs(d.amount + d.discount - d.unitprice * d.quantity) > 0.00005"},
    {"wholesale line without the customer's discount",
     "SELECT count(*) FROM salesdetail d JOIN sales s ON s.salesid = d.salesid JOIN 客户 c ON c.customer = s.customer "
     "WHERE s.type = '批发' AND NOT " SAME("d.discountrate", "c.discount")},
    {"header totals that are not the sum of the lines",
     "SELECT count(*) FROM (SELECT quantitysum AS q, amountsum AS a, (SELECT sum(quantity) FROM purchasedetail d "
     "WHERE d.purchaseid = h.purchaseid) AS lq, (SELECT sum(amount) FROM purchasedetail d WHERE d.purchaseid = h.purchaseid) AS la "
     "FROM purchase h UNION ALL SELECT quantitysum, amountsum, (SELECT sum(quantity) FROM salesdetail d WHERE d.salesid = h.salesid), "
     "(SELECT sum(amount) FROM salesdetail d WHERE d.salesid = h.salesid) FROM sales h UNION ALL SELECT quantitysum, amountsum, "
     "(SELECT sum(quantity) FROM stockdetail d WHERE d.stockid = h.stockid), (SELECT sum(amount) FROM stockdetail d "
     "WHERE d.stockid = h.stockid) FROM stock h) t WHERE NOT " SAME("q", "lq") " OR abs(a - la) > 0.00005"},
    {"counter not on the last document of its kind",
     "SELECT count(*) FROM controlno, (SELECT (SELECT max(code) FROM purchase WHERE direction = 1) AS p, "
     "(SELECT max(code) FROM sales WHERE direction = 1) AS s, (SELECT max(code) FROM stock WHERE direction = 1) AS i, "
     "(SELECT max(code) FROM stock WHERE direction = -1) AS o) m WHERE NOT " SAME("purchaseno_1", "m.p") " OR NOT "
     SAME("salesno_1", "m.s") " OR NOT " SAME("stockno_1", "m.i") " OR NOT " SAME("stockno_2", "m.o")},
    {"counter row missing", "SELECT 1 - count(*) FROM controlno"},
    {"number given twice or not its code",
     "SELECT count(*) FROM (SELECT k, direction, no FROM (SELECT 'p' AS k, direction, no, code FROM purchase UNION ALL "
     "SELECT 's', direction, no, code FROM sales UNION ALL SELECT 'k', direction, no, code FROM stock) n "
     "GROUP BY k, direction, no HAVING count(*) > 1 OR max(CASE WHEN no <> '0000000' || code THEN 1 ELSE 0 END) = 1) t"},
    {"number not in date order",
     "SELECT count(*) FROM (SELECT 'p' AS k, direction, code, date FROM purchase UNION ALL SELECT 's', direction, code, date FROM sales "
     "UNION ALL SELECT 'k', direction, code, date FROM stock) a JOIN (SELECT 'p' AS k, direction, code, date FROM purchase "
     "UNION ALL SELECT 's', direction, code, date FROM sales UNION ALL SELECT 'k', direction, code, date FROM stock) b "
     "ON a.k = b.k AND a.direction = b.direction AND a.code < b.code AND a.date > b.date"},
    {"posted document not audited",
     "SELECT count(*) FROM (SELECT auditflag, tallyflag FROM purchase UNION ALL SELECT auditflag, tallyflag FROM sales "
     "UNION ALL SELECT auditflag, tallyflag FROM stock) t WHERE tallyflag = 1 AND auditflag <> 1"},
    {"closed month with an unposted audited document, or open month with a posted one",
     "SELECT count(*) FROM (SELECT date, auditflag, tallyflag FROM purchase UNION ALL SELECT date, auditflag, tallyflag FROM sales "
     "UNION ALL SELECT date, auditflag, tallyflag FROM stock) t "
     "WHERE auditflag = 1 AND tallyflag <> CASE WHEN date < '2026-11-01' THEN 1 ELSE 0 END"},
    {"audited document without its auditor or warehouse",
     "SELECT count(*) FROM (SELECT audit, warehouse, auditflag FROM purchase UNION ALL SELECT audit, warehouse, auditflag FROM sales "
     "UNION ALL SELECT audit, warehouse, auditflag FROM stock) t "
     "WHERE auditflag = 1 AND (coalesce(audit, '') <> 'admin' OR warehouse IS NULL)"},
    {"document without its maker",
     "SELECT count(*) FROM (SELECT madeby FROM purchase UNION ALL SELECT madeby FROM sales UNION ALL SELECT madeby FROM stock) t "
     "WHERE coalesce(madeby, '') <> 'admin'"},
    {"free receipt or delivery holding a warehouse",
     "SELECT count(*) FROM (SELECT warehouse, auditflag FROM purchase UNION ALL SELECT warehouse, auditflag FROM sales) t "
     "WHERE auditflag = 0 AND warehouse IS NOT NULL"},
    {"transfer-in not naming its transfer-out",
     "SELECT count(*) FROM stock i WHERE i.direction = 1 AND i.type = '转仓进仓' AND NOT EXISTS (SELECT 1 FROM stock o "
     "WHERE o.direction = -1 AND o.type = '转仓出仓' AND o.no = i.salesorderno AND o.date = i.date)"},
};
#undef SAME

// Book stock of WAREHOUSE per goods and colour as its sources give it: audited receipts in,
// audited deliveries out, audited hand-made warehouse documents by their direction.
const char *const kStockFromSources =
    "SELECT goodsid, colorno, sum(x_1), sum(x_2), sum(x_3), sum(x_4), sum(x_5), sum(x_6), sum(x_7), sum(x_8), sum(quantity) FROM ("
    "SELECT d.goodsid, d.colorno, h.direction * coalesce(d.x_1, 0) AS x_1, h.direction * coalesce(d.x_2, 0) AS x_2, "
    "h.direction * coalesce(d.x_3, 0) AS x_3, h.direction * coalesce(d.x_4, 0) AS x_4, h.direction * coalesce(d.x_5, 0) AS x_5, "
    "h.direction * coalesce(d.x_6, 0) AS x_6, h.direction * coalesce(d.x_7, 0) AS x_7, h.direction * coalesce(d.x_8, 0) AS x_8, "
    "h.direction * d.quantity AS quantity FROM purchase h JOIN purchasedetail d ON d.purchaseid = h.purchaseid "
    "WHERE h.auditflag = 1 AND h.warehouse = '%1' UNION ALL "
    "SELECT d.goodsid, d.colorno, -h.direction * coalesce(d.x_1, 0), -h.direction * coalesce(d.x_2, 0), "
    "-h.direction * coalesce(d.x_3, 0), -h.direction * coalesce(d.x_4, 0), -h.direction * coalesce(d.x_5, 0), "
    "-h.direction * coalesce(d.x_6, 0), -h.direction * coalesce(d.x_7, 0), -h.direction * coalesce(d.x_8, 0), "
    "-h.direction * d.quantity FROM sales h JOIN salesdetail d ON d.salesid = h.salesid "
    "WHERE h.auditflag = 1 AND h.warehouse = '%1' UNION ALL "
    "SELECT d.goodsid, d.colorno, h.direction * coalesce(d.x_1, 0), h.direction * coalesce(d.x_2, 0), "
    "h.direction * coalesce(d.x_3, 0), h.direction * coalesce(d.x_4, 0), h.direction * coalesce(d.x_5, 0), "
    "h.direction * coalesce(d.x_6, 0), h.direction * coalesce(d.x_7, 0), h.direction * coalesce(d.x_8, 0), "
    "h.direction * d.quantity FROM stock h JOIN stockdetail d ON d.stockid = h.stockid "
    "WHERE h.auditflag = 1 AND h.warehouse = '%1' AND h.stockid NOT IN (SELECT stockid FROM stockorigin)"
    ") t GROUP BY goodsid, colorno ORDER BY goodsid, colorno";

// Reads the balance StockBalance::build leaves in stockdetailtemp3, with empty sizes as 0 and the
// same column order and ORDER BY as kStockFromSources, so both dumps line up row by row when
// compared as text.
const char *const kBookStock =
    "SELECT goodsid, colorno, coalesce(x_1, 0), coalesce(x_2, 0), coalesce(x_3, 0), coalesce(x_4, 0), coalesce(x_5, 0), "
    "coalesce(x_6, 0), coalesce(x_7, 0), coalesce(x_8, 0), coalesce(quantity, 0) FROM stockdetailtemp3 ORDER BY goodsid, colorno";

// Counts balance rows with any size or total below zero; like kBookStock it reads
// stockdetailtemp3, so it means something only after a build for the warehouse being checked.
const char *const kNegative =
    "SELECT count(*) FROM stockdetailtemp3 WHERE x_1 < 0 OR x_2 < 0 OR x_3 < 0 OR x_4 < 0 OR x_5 < 0 OR x_6 < 0 OR x_7 < 0 "
    "OR x_8 < 0 OR quantity < 0";

} // namespace

// Every test starts from the fresh account set the base fixture creates, filled with the demo data
// before the test body runs.
class DemoAccountSetTest : public AccountSetTest {
protected:
    void SetUp() override
    {
        // The base fixture runs first, since module and the account set it connects to must exist
        // before anything can be filled.
        AccountSetTest::SetUp();
        const store::Outcome filled = demo::fillDemoAccountSet(*module);
        // Stops the test when filling fails, so no check runs against a half-built account set;
        // the error text says which step failed.
        ASSERT_TRUE(filled.ok()) << filled.error().toStdString();
    }

    // Dumps a query's whole result as one string on this fixture's connection, so two results
    // compare with a single EXPECT_EQ.
    QString rows(const QString &query) { return testsupport::queryRows(module->connection(), query); }
};

TEST_F(DemoAccountSetTest, HoldsABusinessToShow)
{
    // Each count is checked separately, so one short count does not hide the others.
    for (const Shown &shown : kShown)
        EXPECT_GE(scalar(u(shown.count)).toInt(), shown.atLeast) << shown.what;
}

TEST_F(DemoAccountSetTest, DocumentsLedgerAndCountersAgree)
{
    // Every invariant runs even after one fails, and each failure carries its own label.
    for (const Invariant &invariant : kInvariants)
        EXPECT_EQ(scalar(u(invariant.count)), QStringLiteral("0")) << invariant.what;
}

TEST_F(DemoAccountSetTest, BookStockFollowsTheSourcesAndNeverFallsBelowZero)
{
    // The three warehouses are checked one at a time; each gets its own build and comparison.
    const QStringList warehouses{u("总仓"), u("南京东路店仓"), u("徐家汇店仓")};
    for (const QString &warehouse : warehouses) {
        // Only the warehouse is set; every other criterion keeps its default.
        reports::StockCriteria criteria;
        criteria.warehouse = warehouse;
        // The build fills stockdetailtemp3; the two queries after it read that table, so they must
        // stay after the build inside the same iteration.
        const reports::StockBuild built = reports::StockBalance(module->connection()).build(criteria);
        // Ends the test when the build fails, so the comparisons never read a table this build did
        // not fill.
        ASSERT_TRUE(built.ok) << built.error.toStdString();
        // Guards the comparison below: if the build and the sources both gave no rows, the two
        // dumps would match and the test would pass without checking anything.
        EXPECT_GT(built.rows, 10) << warehouse.toStdString();
        // The sources query adds audited receipts with their direction, subtracts audited
        // deliveries by negating theirs, and adds hand-made warehouse documents by direction;
        // ledger documents listed in stockorigin are left out because they mirror the receipts and
        // deliveries already counted. Traced: a receipt of 5 and a delivery of 2, both direction
        // 1, give 5 + (-1 × 2) = 3. arg() puts the warehouse name into each %1.
        EXPECT_EQ(rows(u(kBookStock)), rows(u(kStockFromSources).arg(warehouse))) << warehouse.toStdString();
        // Checks the balance of this warehouse alone, since the table is read right after this
        // warehouse's build.
        EXPECT_EQ(scalar(u(kNegative)), QStringLiteral("0")) << warehouse.toStdString();
    }
}

TEST_F(DemoAccountSetTest, TwoBuildsAreIdentical)
{
    // A second account set is made from the same template backup as the fixture's, so any
    // difference can only come from the demo build.
    ASSERT_TRUE(server->create(QStringLiteral("T02"), templateBackup(), platform::DatabaseKind::AccountSet).ok);
    // It shares the fixture's server and messages, but has its own connection for the comparisons.
    store::AccountSetData second(*server, messages);
    ASSERT_TRUE(second.connectTo(QStringLiteral("T02")));
    // Built exactly as SetUp builds the first, so both account sets come from the same steps.
    const store::Outcome filled = demo::fillDemoAccountSet(second);
    ASSERT_TRUE(filled.ok()) << filled.error().toStdString();
    int compared = 0;
    // Walks every table in the schema definition, so a table added to the schema is compared with
    // no change here.
    for (const store::TableDef &table : store::accountSetTables()) {
        QStringList columns;
        // The column list is taken from the definition rather than SELECT *, so a single column
        // can be left out.
        for (const store::ColumnDef &column : table.columns)
            // The operation log records when each build ran; everything else in it is the same.
            if (!(table.name == QStringLiteral("operationlog") && column.name == QStringLiteral("time")))
                columns << store::dialect::quote(column.name);
        // Sorting by every selected column makes row order independent of insertion order and
        // engine; arg() replaces both %1 with the column list.
        const QString query = QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(columns.join(QStringLiteral(", ")),
                                                                                   store::dialect::quote(table.name));
        const QString here = rows(query);
        // Streams the table name on failure, so a mismatch points at the table that differs.
        EXPECT_EQ(here, testsupport::queryRows(second.connection(), query)) << table.name.toStdString();
        // Counts only tables that returned rows; two empty tables match without proving anything.
        compared += here.isEmpty() ? 0 : 1;
    }
    EXPECT_GT(compared, 25); // the tables that hold rows were compared, not empty ones only
}
