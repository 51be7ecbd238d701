// Named datasets of the data module: refused rows and their messages, master-detail,
// list and pick-list filters, editing and the id queries.

#include "TestSupport.h"

#include "store/DatasetCatalogue.h"
#include "store/DatasetNames.h"
#include "store/DatasetSet.h"
#include "store/Money.h"
#include "store/PagedDataset.h"
#include "store/UnitOfWork.h"

#include <cmath>
#include <functional>

using store::Dataset;

using DatasetTest = AccountSetTest;

// Tests the datasets the data module hands out by name, inside an account set that the
// AccountSetTest fixture provides along with sql and scalar helpers and a recorder of shown
// messages. Most tests follow one pattern: open a master before its detail so the detail has a
// current master row, then append or edit, set values, post, and cancel when post is refused. They
// cover refused rows and their messages, master-detail following, the post hooks, held document
// lines that reach the table only through a document save, the catalogued dataset kinds, list and
// pick-list filters, typed editing, id queries, nested units of work and values refused for their
// column.
TEST_F(DatasetTest, RefusedRowsShowTheDatasetsMessageAndStayInEditing)
{
    // Each seeded row is what one case below collides with: the G1/01 line of stock 1, an existing
    // supplier type and region, and sales 1.
    sql(QStringLiteral("INSERT INTO stock (stockid, no, direction) VALUES (1, '00000001', 1)"));
    sql(QStringLiteral("INSERT INTO stockdetail (stockid, goodsid, colorno) VALUES (1, 'G1', '01')"));
    sql(QStringLiteral("INSERT INTO 厂商类别 (factoryType) VALUES ('面料')"));
    sql(QStringLiteral("INSERT INTO 地区 (district) VALUES ('华南')"));
    sql(QStringLiteral("INSERT INTO sales (salesid, no, direction) VALUES (1, '00000001', -1)"));

    struct Case {
        // master is a pointer so cases without a master can pass nullptr; dataset refers to one of
        // the store::datasets names.
        const QString *master; // opened first so the detail has a current master row
        const QString &dataset;
        QVector<QPair<QString, QVariant>> values;
        const char *message;
    };
    // The first case types g1 in lower case and is still refused as a duplicate of the seeded
    // G1/01 line, so the goods code is compared without regard to case; the next two lack a colour
    // or a goods code.
    const Case cases[] = {
        {&store::datasets::kWarehouseIns, store::datasets::kWarehouseInLines, {{"goodsid", "g1"}, {"colorno", "01"}}, "同一货品色号不能重复，请重新输入！"},
        {&store::datasets::kWarehouseIns, store::datasets::kWarehouseInLines, {{"goodsid", "G2"}}, "货品编码和货品颜色不能为空！"},
        {&store::datasets::kWarehouseIns, store::datasets::kWarehouseInLines, {{"goodsid", ""}, {"colorno", "01"}}, "货品编码和货品颜色不能为空！"},
        {nullptr, store::datasets::kSupplierTypes, {{"factoryType", "面料"}}, "关键字重复，请重新输入！"},
        {nullptr, store::datasets::kSupplierTypes, {{"factoryType", ""}}, "厂商类型不能为空！"},
        {nullptr, store::datasets::kGoodsTypes, {{"GoodstypeID", "01"}}, "货品类型不能为空！"},
        {nullptr, store::datasets::kRegions, {{"district", "华南"}}, "关键字重复,请重新输入"},
        {nullptr, store::datasets::kSalesReturns, {{"salesid", 1}, {"no", "x"}}, "关键字不能重复，请重新输入！"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dataset.toStdString());
        // Cleared for each case so the single expected message belongs to this case alone.
        messages.clear();
        if (c.master) {
            ASSERT_TRUE(module->dataset(*c.master)->open());
        }
        Dataset *d = module->dataset(c.dataset);
        ASSERT_TRUE(d->open());
        const int rowsBefore = d->rowCount();
        d->append();
        for (const auto &[column, value] : c.values)
            d->setValue(column, value);
        // A refused post shows exactly one message under the 提示信息 caption and leaves the row in
        // Insert state; cancel then drops it, so the row count returns to its value before append.
        EXPECT_FALSE(d->post());
        EXPECT_EQ(messages.shownTexts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(messages.shown().front().caption, QStringLiteral("提示信息"));
        EXPECT_EQ(d->state(), Dataset::State::Insert);
        d->cancel();
        EXPECT_EQ(d->rowCount(), rowsBefore);
        d->close();
    }
}

TEST_F(DatasetTest, OtherErrorsReachTheDefaultReportWithTheDatabaseText)
{
    sql(QStringLiteral("INSERT INTO 地区 (district) VALUES ('华南')"));
    sql(QStringLiteral("INSERT INTO 地区 (district) VALUES ('华北')"));
    Dataset *goodsTypes = module->dataset(store::datasets::kRegions);
    ASSERT_TRUE(goodsTypes->open());
    // The regions answer key violations only; a missing value goes to the default report —
    // here a duplicate made by editing shows the dataset's own message instead.
    ASSERT_TRUE(goodsTypes->locate(QStringLiteral("district"), QStringLiteral("华北")));
    goodsTypes->setValue(QStringLiteral("district"), QStringLiteral("华南"));
    EXPECT_FALSE(goodsTypes->post());
    EXPECT_EQ(messages.shownTexts(), QStringList{QStringLiteral("关键字重复,请重新输入")});
    // cancel puts back the value the row held before the edit.
    goodsTypes->cancel();
    EXPECT_EQ(goodsTypes->text(QStringLiteral("district")), QStringLiteral("华北"));

    messages.clear();
    Dataset *stockLines = module->dataset(store::datasets::kStockDocumentLines); // no answers of its own
    // The documents are re-read after stock 5 is inserted so that row is among them before the
    // lines open under it.
    ASSERT_TRUE(module->dataset(store::datasets::kStockDocuments)->open());
    sql(QStringLiteral("INSERT INTO stock (stockid) VALUES (5)"));
    module->dataset(store::datasets::kStockDocuments)->refresh();
    ASSERT_TRUE(stockLines->open());
    stockLines->append();
    stockLines->setValue(QStringLiteral("goodsid"), QStringLiteral("G1"));
    // A line with only a goods code leaves a required column empty, and this dataset has no
    // message for that, so the default caption and the database's text are shown.
    EXPECT_FALSE(stockLines->post());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().front().caption, QStringLiteral("错误"));
    // The database's own words for a missing value.
    const bool postgres = store::dialect::engineOf(module->connection()) == store::dialect::Engine::Postgres;
    EXPECT_TRUE(messages.shown().front().text.contains(postgres ? QStringLiteral("violates not-null constraint")
                                                                : QStringLiteral("NOT NULL constraint failed")))
        << messages.shown().front().text.toStdString();
    EXPECT_TRUE(stockLines->isEditing());
}

TEST_F(DatasetTest, DetailReadsOnlyItsMastersRowsAndFollowsIt)
{
    sql(QStringLiteral("INSERT INTO stock (stockid, no, direction) VALUES (1, 'A', 1), (2, 'B', 1)"));
    sql(QStringLiteral("INSERT INTO stockdetail (stockid, goodsid, colorno, x_1) VALUES (1, 'G1', '01', 3), "
                       "(1, 'G2', '01', 4), (2, 'G3', '02', 5)"));
    // The ledger's stock documents and their lines as the reports read them: a detail that stores what is posted.
    Dataset *headers = module->dataset(store::datasets::kStockDocuments);
    Dataset *lines = module->dataset(store::datasets::kStockDocumentLines);
    ASSERT_TRUE(headers->open());
    ASSERT_TRUE(lines->open());
    // The lines follow the master's first row, stock 1 with two lines; next moves to stock 2 and
    // its single G3 line, here read with the column name in mixed case.
    EXPECT_EQ(lines->rowCount(), 2);
    headers->next();
    EXPECT_EQ(lines->rowCount(), 1);
    EXPECT_EQ(lines->text(QStringLiteral("goodsID")), QStringLiteral("G3"));

    // A new line belongs to the master's current row; its position 7 is x_1.
    lines->append();
    lines->setValue(QStringLiteral("goodsid"), QStringLiteral("G4"));
    lines->setValue(QStringLiteral("COLORNO"), QStringLiteral("03"));
    // Set by position: column 7 is x_1, so the stored row takes stockid 2 from the current master
    // and x_1 9, giving 2:9.
    lines->setValue(7, 9);
    ASSERT_TRUE(lines->post());
    EXPECT_EQ(scalar(QStringLiteral("SELECT stockid || ':' || x_1 FROM stockdetail WHERE goodsid = 'G4'")),
              QStringLiteral("2:9"));
    headers->first();
    // Back on stock 1 the count is still 2, so the new line stayed under stock 2.
    EXPECT_EQ(lines->rowCount(), 2);
}

TEST_F(DatasetTest, BeforeAndAfterPostMomentsReachTheWindow)
{
    sql(QStringLiteral("INSERT INTO stock (stockid, direction) VALUES (1, 1)"));
    ASSERT_TRUE(module->dataset(store::datasets::kStockDocuments)->open());
    Dataset *lines = module->dataset(store::datasets::kStockDocumentLines);
    ASSERT_TRUE(lines->open());
    int after = 0;
    // beforePost runs before the row is written and returns true to let the post go on; here it
    // stores quantity = x_1 + x_2, 2 + 5 = 7, which the table then holds, and afterPost runs once
    // for the one successful post.
    lines->beforePost = [](Dataset &d) {
        d.setValue(QStringLiteral("quantity"), d.value(QStringLiteral("x_1")).toInt() + d.value(QStringLiteral("x_2")).toInt());
        return true;
    };
    lines->afterPost = [&after](Dataset &) { ++after; };
    lines->append();
    lines->setValue(QStringLiteral("goodsid"), QStringLiteral("G1"));
    lines->setValue(QStringLiteral("colorno"), QStringLiteral("01"));
    lines->setValue(QStringLiteral("x_1"), 2);
    lines->setValue(QStringLiteral("x_2"), 5);
    ASSERT_TRUE(lines->post());
    EXPECT_EQ(after, 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT quantity FROM stockdetail")), QStringLiteral("7"));
}

// The lines of every document are held from the moment the data module makes them, and read
// whole: whatever is done to them — opened before anything else on the document already current, a
// line changed, added or removed — reaches the table only through the document's save.
TEST_F(DatasetTest, DocumentLinesHoldEveryChangeHoweverTheyAreOpened)
{
    for (const store::DatasetDefinition &def : store::datasetDefinitions()) {
        // Only these four line datasets are required to be Held, but every Held entry must hold
        // rows, open and not read in pages.
        const bool documentLines = def.name == store::datasets::kPurchaseReceiptLines || def.name == store::datasets::kWarehouseInLines
                                   || def.name == store::datasets::kStocktakingLines || def.name == store::datasets::kPaymentAllocations;
        if (documentLines) {
            EXPECT_EQ(def.kind, store::DatasetKind::Held) << def.name.toStdString();
        }
        if (def.kind == store::DatasetKind::Held) {
            Dataset *held = module->dataset(def.name);
            EXPECT_TRUE(held->holdsRows()) << def.name.toStdString();
            ASSERT_TRUE(held->open()) << def.name.toStdString();
            EXPECT_FALSE(held->isPaged()) << def.name.toStdString();
            held->close();
        }
    }

    // One receipt of two lines, current as its list opens, its lines opened right after.
    sql(QStringLiteral("INSERT INTO purchase (purchaseid, no, direction, quantitysum) VALUES (1, '00000001', 1, 8)"));
    sql(QStringLiteral("INSERT INTO purchasedetail (purchaseid, goodsid, colorno, x_1, quantity) VALUES "
                       "(1, 'G1', '01', 5, 5), (1, 'G1', '02', 3, 3)"));
    Dataset *receipts = module->dataset(store::datasets::kPurchaseReceipts);
    Dataset *lines = module->dataset(store::datasets::kPurchaseReceiptLines);
    ASSERT_TRUE(receipts->open());
    ASSERT_TRUE(lines->open());
    ASSERT_EQ(lines->rowCount(), 2);
    const QString stored = QStringLiteral("SELECT group_concat(colorno || ':' || x_1, ';') FROM "
                                          "(SELECT colorno, x_1 FROM purchasedetail ORDER BY colorno) l");
    const QString before = scalar(stored);
    ASSERT_EQ(before, QStringLiteral("01:5;02:3"));

    // The first line goes to 50, the second is removed and a G2/03 line of 9 is added: two rows in
    // memory, held changes pending, and the table still as before.
    ASSERT_TRUE(lines->edit());
    ASSERT_TRUE(lines->setValue(QStringLiteral("x_1"), 50));
    ASSERT_TRUE(lines->post());
    lines->next(); // the line is left
    EXPECT_TRUE(lines->remove());
    lines->append();
    lines->setValue(QStringLiteral("goodsid"), QStringLiteral("G2"));
    lines->setValue(QStringLiteral("colorno"), QStringLiteral("03"));
    lines->setValue(QStringLiteral("x_1"), 9);
    ASSERT_TRUE(lines->post());
    EXPECT_TRUE(lines->hasHeldChanges());
    EXPECT_EQ(lines->rowCount(), 2);
    EXPECT_EQ(scalar(stored), before);

    // Read again, what was never stored is gone.
    ASSERT_TRUE(lines->refresh());
    EXPECT_EQ(lines->rowCount(), 2);
    EXPECT_EQ(lines->value(QStringLiteral("x_1")).toInt(), 5);
    EXPECT_EQ(scalar(stored), before);
}

// Each dataset is made as the kind its catalogue entry names, and keeps it: a table's list read
// in pages (over a table the schema defines), a document's lines held, a statement read whole.
TEST_F(DatasetTest, EveryDatasetIsMadeAsItsCataloguedKind)
{
    for (const store::DatasetDefinition &def : store::datasetDefinitions()) {
        SCOPED_TRACE(def.name.toStdString());
        // makeDataset gives a fresh dataset the caller owns through the unique_ptr; its kind must
        // match the catalogue, only Whole entries carry a statement, and each Paged entry's table
        // must be one the account-set schema defines and must open.
        const std::unique_ptr<Dataset> made = module->makeDataset(def.name);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->isPaged(), def.kind == store::DatasetKind::Paged);
        EXPECT_EQ(made->holdsRows(), def.kind == store::DatasetKind::Held);
        EXPECT_EQ(def.statement.isEmpty(), def.kind != store::DatasetKind::Whole);
        if (def.kind == store::DatasetKind::Paged) {
            EXPECT_NE(store::findTable(store::accountSetTables(), def.table), nullptr);
            ASSERT_TRUE(made->open());
            EXPECT_TRUE(made->isPaged());
        }
    }
}

// A window's held lines write nothing before its save, whatever happens around them: their
// receipt list re-read on its row, sorted, searched or read through its pages and back, the
// lines themselves re-read, closed and opened again.
TEST_F(DatasetTest, HeldLinesWriteNothingWhateverTheirListDoes)
{
    {
        store::UnitOfWork work(module->connection());
        // One unit of work around all inserts commits them together; 2 × kPageRows + 5 receipts
        // fill two pages and part of a third, numbered to eight digits with leading zeros, so 7
        // becomes 00000007.
        for (int i = 1; i <= 2 * store::PagedDataset::kPageRows + 5; ++i) // more receipts than a page holds
            ASSERT_TRUE(module->exec(QStringLiteral("INSERT INTO purchase (purchaseid, no, direction) VALUES (?, ?, 1)"),
                                     {i, QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'))}));
        ASSERT_TRUE(work.commit());
    }
    sql(QStringLiteral("INSERT INTO purchasedetail (purchaseid, goodsid, colorno, x_1, quantity) VALUES "
                       "(1, 'G1', '01', 5, 5), (1, 'G1', '02', 3, 3)"));
    // Line count, sum of x_1 and count of colour 03 lines in the table; 2/8/0 means two lines, 5 +
    // 3, and no 03 line.
    const auto storedLines = [this] {
        return scalar(QStringLiteral("SELECT count(*) FROM purchasedetail")) + QLatin1Char('/')
               + scalar(QStringLiteral("SELECT sum(x_1) FROM purchasedetail")) + QLatin1Char('/')
               + scalar(QStringLiteral("SELECT count(*) FROM purchasedetail WHERE colorno = '03'"));
    };
    const QString before = storedLines();
    ASSERT_EQ(before, QStringLiteral("2/8/0"));

    // The receipts and their lines as a window makes them for itself.
    store::DatasetSet window(*module);
    // The DatasetSet makes its own receipts and lines for the window, distinct from the module's,
    // with the lines' master set to these receipts.
    Dataset *receipts = window.dataset(store::datasets::kPurchaseReceipts);
    Dataset *lines = window.dataset(store::datasets::kPurchaseReceiptLines);
    ASSERT_TRUE(receipts->isPaged());
    ASSERT_TRUE(lines->holdsRows());
    ASSERT_FALSE(lines->isPaged());
    ASSERT_EQ(lines->master(), receipts);
    ASSERT_NE(receipts, module->dataset(store::datasets::kPurchaseReceipts)); // nobody else's
    ASSERT_TRUE(receipts->open());
    ASSERT_TRUE(lines->open());

    // A line changed, one removed, one added: held.
    const auto change = [&] {
        ASSERT_TRUE(receipts->locate(QStringLiteral("purchaseid"), 1));
        ASSERT_TRUE(lines->refresh(false));
        ASSERT_EQ(lines->rowCount(), 2);
        ASSERT_TRUE(lines->setValue(QStringLiteral("x_1"), 50));
        ASSERT_TRUE(lines->post());
        lines->next();
        ASSERT_TRUE(lines->remove());
        lines->append();
        lines->setValue(QStringLiteral("goodsid"), QStringLiteral("G2"));
        lines->setValue(QStringLiteral("colorno"), QStringLiteral("03"));
        lines->setValue(QStringLiteral("x_1"), 9);
        ASSERT_TRUE(lines->post());
        ASSERT_TRUE(lines->hasHeldChanges());
    };
    struct Step {
        const char *what;
        std::function<void()> run;
    };
    const Step steps[] = {
        {"the list re-read on its row", [&] { receipts->refresh(); }},
        {"the list sorted falling", [&] {
             receipts->setSorting(QStringLiteral("no"), Qt::DescendingOrder);
             receipts->refresh();
         }},
        {"the list searched", [&] {
             receipts->setQuickSearch({QStringLiteral("no")}, QStringLiteral("1"));
             receipts->refresh();
         }},
        {"the list read through its pages and back", [&] {
             receipts->last();
             receipts->first();
             receipts->locate(QStringLiteral("purchaseid"), 1);
         }},
        {"the lines re-read", [&] { lines->refresh(); }},
        {"the lines closed and opened", [&] {
             lines->close();
             lines->open();
         }},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        change();
        EXPECT_EQ(storedLines(), before);
        // The table must be unchanged both after the changes and after the step; sorting and
        // search are then cleared and the list re-read so the next step starts from the plain
        // list.
        step.run();
        EXPECT_EQ(storedLines(), before);
        receipts->setSorting({});
        receipts->setQuickSearch({}, {});
        receipts->refresh();
    }
    // What stayed held when the list was only re-read on its row is still there, unstored.
    change();
    // Re-reading the list on the same row keeps the lines' held changes: still two rows in memory
    // and none of them in the table.
    receipts->refresh();
    EXPECT_TRUE(lines->hasHeldChanges());
    EXPECT_EQ(lines->rowCount(), 2);
    EXPECT_EQ(storedLines(), before);
}

TEST_F(DatasetTest, ListFiltersMatchWholeTextDatesOnlyWithBothEndsAndTheirDirection)
{
    sql(QStringLiteral("INSERT INTO stock (stockid, no, date, department, direction) VALUES "
                       "(1, 'A', '2026-01-05', '一部', 1), (2, 'B', '2026-02-05 10:30:00', '一部门', 1), "
                       "(3, 'C', '2026-03-05', '一部', -1), (4, 'D', '2026-03-06', '二部', 1)"));
    // The conditions of the warehouse-in list: department, the date range and direction 1.
    store::ListFilter filter;
    // The list shows direction 1 rows, filtered by department and by the date column; C, of
    // direction -1, is never listed.
    filter.fields = {QStringLiteral("department")};
    filter.dateColumn = QStringLiteral("date");
    filter.direction = QStringLiteral("1");
    Dataset *in = module->dataset(store::datasets::kWarehouseIns);
    in->setListFilter(filter);
    const auto shown = [in] {
        in->refresh();
        QStringList nos;
        for (int r = 0; r < in->rowCount(); ++r)
            nos << in->valueAt(r, in->columnIndex(QStringLiteral("no"))).toString();
        return nos.join(QLatin1Char(','));
    };
    ASSERT_TRUE(in->open());
    EXPECT_EQ(shown(), QStringLiteral("A,B,D")); // direction 1 only

    // Department text must match whole, so 一部 shows A but not B's 一部门; a date range applies only
    // with both ends, includes both end days and ignores B's time of day; 二部's only row D lies
    // outside the last range, so nothing shows.
    const struct {
        const char *department, *from, *to, *expected;
    } cases[] = {
        {"一部", "", "", "A"},                    // exact text, not a prefix
        {"", "2026-02-01", "", "A,B,D"},           // one date alone imposes nothing
        {"", "", "2026-02-01", "A,B,D"},
        {"", "2026-02-01", "2026-03-06", "B,D"},   // both ends inclusive, time ignored
        {"二部", "2026-01-01", "2026-02-28", ""},
    };
    for (const auto &c : cases) {
        // Cleared first so no department or date from the previous case carries over.
        in->clearFilterValues();
        in->setFilterValue(QStringLiteral("department"), QString::fromUtf8(c.department));
        in->setDateRange(QString::fromUtf8(c.from), QString::fromUtf8(c.to));
        EXPECT_EQ(shown(), QString::fromUtf8(c.expected)) << c.department << c.from << c.to;
    }
    Dataset *out = module->dataset(store::datasets::kWarehouseOuts);
    // The same filter with direction -1 leaves only C in the warehouse-out list.
    filter.direction = QStringLiteral("-1");
    out->setListFilter(filter);
    ASSERT_TRUE(out->open());
    EXPECT_EQ(out->rowCount(), 1);
}

TEST_F(DatasetTest, PickListsHideStoppedRows)
{
    // Stop flag 1 hides 李四, while 0 and NULL both count as not stopped, giving two rows.
    sql(QStringLiteral("INSERT INTO 员工 (code, employee, stopflag) VALUES ('1', '张三', 0), ('2', '李四', 1), ('3', '王五', NULL)"));
    Dataset *pick = module->dataset(store::datasets::kEmployeePickList);
    ASSERT_TRUE(pick->open());
    EXPECT_EQ(pick->rowCount(), 2);
    EXPECT_FALSE(pick->locate(QStringLiteral("employee"), QStringLiteral("李四")));
    // The maintenance list of the same table shows every row of its category.
    sql(QStringLiteral("UPDATE 员工 SET employeeType = '店员'"));
    sql(QStringLiteral("INSERT INTO 员工类别 (employeeType) VALUES ('店员')"));
    // The employee types open first, then the maintenance list shows all three employees of type
    // 店员, the stopped one included.
    ASSERT_TRUE(module->dataset(store::datasets::kEmployeeTypes)->open());
    ASSERT_TRUE(module->dataset(store::datasets::kEmployees)->open());
    EXPECT_EQ(module->dataset(store::datasets::kEmployees)->rowCount(), 3);
}

TEST_F(DatasetTest, EditingStoresTypedValuesAndDeleteRemovesTheRow)
{
    Dataset *users = module->dataset(store::datasets::kUsers);
    ASSERT_TRUE(users->open());
    ASSERT_TRUE(users->edit());
    // Quotes inside text are stored unchanged, and the text False is stored in the flag column as
    // 0.
    users->setValue(QStringLiteral("password"), QStringLiteral("it's \"quoted\""));
    users->setValue(QStringLiteral("unauditflag"), QStringLiteral("False"));
    ASSERT_TRUE(users->post());
    EXPECT_EQ(scalar(QStringLiteral("SELECT password || '|' || unauditflag FROM clientright")),
              QStringLiteral("it's \"quoted\"|0"));
    users->append();
    users->setValue(QStringLiteral("clientid"), 2);
    users->setValue(QStringLiteral("no"), QStringLiteral("2"));
    users->setValue(QStringLiteral("clientname"), QStringLiteral("clerk"));
    ASSERT_TRUE(users->post());
    users->append();
    users->setValue(QStringLiteral("clientid"), 3);
    users->setValue(QStringLiteral("no"), QStringLiteral("2")); // user codes are unique too
    EXPECT_FALSE(users->post());
    users->cancel();
    // With true as the last argument, CLERK finds the row stored as clerk; removing it leaves one
    // user.
    ASSERT_TRUE(users->locate(QStringLiteral("clientname"), QStringLiteral("CLERK"), true));
    ASSERT_TRUE(users->remove());
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM clientright")), QStringLiteral("1"));
}

TEST_F(DatasetTest, IdQueriesGiveTheNextIdAndStatementsKeepTheirResultNames)
{
    // nextId gives one more than the greatest purchase id, or 1 on an empty table: 41 gives 42.
    EXPECT_EQ(module->nextId(store::datasets::kGreatestPurchaseId).value(), 1);
    sql(QStringLiteral("INSERT INTO purchase (purchaseid) VALUES (41)"));
    EXPECT_EQ(module->nextId(store::datasets::kGreatestPurchaseId).value(), 42);

    sql(QStringLiteral("INSERT INTO stockdetailtemp3 (goodsid, name, x_1, quantity) VALUES ('G1', 'a', 2, 2), "
                       "('G1', 'a', 3, 3), ('G2', 'b', 9, 9)"));
    // The three temp rows come back as two, one per goods item: the first row read has a total of
    // 9 and the next an x_1 of 2 + 3 = 5, and result columns keep their names, with x_1 at
    // position 6.
    Dataset *summary = module->dataset(store::datasets::kStockSummary);
    ASSERT_TRUE(summary->open());
    ASSERT_EQ(summary->rowCount(), 2);
    EXPECT_EQ(summary->columnName(6), QStringLiteral("x_1"));
    EXPECT_EQ(summary->value(QStringLiteral("total stock")).toInt(), 9);
    // Grids align and sum the numeric columns of a statement's result.
    EXPECT_EQ(summary->columnType(summary->columnIndex(QStringLiteral("total stock"))), store::ColumnType::Integer);
    EXPECT_EQ(summary->columnType(summary->columnIndex(QStringLiteral("goodsid"))), store::ColumnType::Text);
    summary->next();
    EXPECT_EQ(summary->value(QStringLiteral("x_1")).toInt(), 5);
}

TEST_F(DatasetTest, UnitsOfWorkNestAndRollBackTogether)
{
    {
        store::UnitOfWork outer(module->connection());
        sql(QStringLiteral("INSERT INTO 地区 (district) VALUES ('一')"));
        {
            store::UnitOfWork inner(module->connection());
            sql(QStringLiteral("INSERT INTO 地区 (district) VALUES ('二')"));
            // Committing the inner unit does not store its row while the outer unit is still open.
            ASSERT_TRUE(inner.commit());
        }
        // outer goes out of scope uncommitted: both rows go
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM 地区")), QStringLiteral("0"));
    {
        store::UnitOfWork outer(module->connection());
        sql(QStringLiteral("INSERT INTO 地区 (district) VALUES ('一')"));
        {
            store::UnitOfWork inner(module->connection());
            sql(QStringLiteral("INSERT INTO 地区 (district) VALUES ('二')"));
        } // inner rolled back alone
        ASSERT_TRUE(outer.commit());
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(district) FROM 地区")), QStringLiteral("一"));
}

// Whatever path a value takes into a row, a number that does not fit its column is refused and the
// row keeps what it held; text is read as a person typed it.
TEST_F(DatasetTest, ValuesThatDoNotFitTheirColumnAreRefused)
{
    sql(QStringLiteral("INSERT INTO stock (stockid, direction) VALUES (1, 1)"));
    ASSERT_TRUE(module->dataset(store::datasets::kWarehouseIns)->open());
    Dataset *lines = module->dataset(store::datasets::kWarehouseInLines);
    ASSERT_TRUE(lines->open());
    lines->append();
    // Full-width digits are read as ordinary ones: ５ becomes 5 and １２.５ becomes 12.5.
    ASSERT_TRUE(lines->setValue(QStringLiteral("x_1"), QStringLiteral("５")));
    ASSERT_TRUE(lines->setValue(QStringLiteral("unitprice"), QStringLiteral("１２.５")));
    // Refused are text in a whole-number column, a fraction there, a number too large for it, 1e20
    // as text or as a double, and NaN.
    const struct {
        const char *column;
        QVariant value;
    } refused[] = {
        {"x_1", QStringLiteral("abc")},   {"x_1", QStringLiteral("1.5")},       {"x_1", QStringLiteral("99999999999")},
        {"unitprice", QStringLiteral("1e20")}, {"unitprice", 1e20},           {"unitprice", std::nan("")},
    };
    for (const auto &r : refused)
        EXPECT_FALSE(lines->setValue(QString::fromUtf8(r.column), r.value)) << r.column << " " << r.value.toString().toStdString();
    // The refusals leave the earlier values: x_1 is 5, and unitprice is 12.5, which Money holds as
    // 125000 units (12.5 × 10000).
    EXPECT_EQ(lines->value(QStringLiteral("x_1")).toLongLong(), 5);
    EXPECT_EQ(store::Money::fromVariant(lines->value(QStringLiteral("unitprice"))), store::Money::fromUnits(125000));
}
