// The lifecycle's commands check the stored state again inside their own unit of work, so two
// workstations on one account set never both audit, reverse or change a document, a save onto a
// document changed or deleted meanwhile stores nothing, and a new document never takes over
// lines stored under its id.

#include "TestSupport.h"

#include "../support/DocumentRows.h"
#include "../support/QueryRows.h"
#include "documents/core/DocumentLifecycle.h"
#include "purchasing/core/PurchaseReceiptRules.h"

using documents::CommandOutcome;
using documents::DocumentLifecycle;

namespace {

// Header values of a purchase receipt with the given id and counter code. All other columns are
// fixed, so two receipts made here differ only in id, code and the number text derived from the
// code. Tests pass it to save as it is, or with a madeby column appended.
documents::ColumnValues header(int id, int code)
{
    return {{QStringLiteral("purchaseid"), id},
            {QStringLiteral("no"), documents::DocumentKind::numberText(code)},
            {QStringLiteral("code"), code},
            {QStringLiteral("direction"), 1},
            {QStringLiteral("type"), QStringLiteral("采购")},
            {QStringLiteral("date"), QStringLiteral("2024-03-01")},
            {QStringLiteral("employee"), QStringLiteral("张三")},
            {QStringLiteral("warehouse"), QStringLiteral("一号仓")}};
}

// One purchase line of the given colour and quantity. The totals checked below show a unit price
// of 10: 5 pieces give an amount of 50, and 51 pieces give 510.
QVector<QVariant> line(const char *colour, int quantity)
{
    return testsupport::purchaseLine(QString::fromUtf8(colour), quantity);
}

} // namespace

// Two lifecycles with the same purchase-receipt rules, each on its own connection: here on the
// fixture's module, there on a second data object. A command on one meets the other's stored
// changes only through the database, not through shared memory.
class DocumentLifecycleTest : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        // The second data object is built on the same server and message sink as the fixture's
        // module. A failed connect stops the setup before either lifecycle is made.
        other = std::make_unique<store::AccountSetData>(*server, messages);
        ASSERT_TRUE(other->connectTo(QStringLiteral("T01")));
        here = std::make_unique<DocumentLifecycle>(*module, purchasing::purchaseReceiptRules());
        there = std::make_unique<DocumentLifecycle>(*other, purchasing::purchaseReceiptRules());
    }
    // Reads through here's connection, so a check sees what the other workstation stored only once
    // that was committed.
    QString rows(const QString &query) { return testsupport::queryRows(module->connection(), query); }
    // Saves as a new document and asserts success. A fatal failure here returns only from this
    // helper, and the test goes on after it.
    void saveReceipt(int id, int code, const documents::LineRows &lines)
    {
        const CommandOutcome saved = here->save(header(id, code), lines, true);
        ASSERT_TRUE(saved.ok()) << saved.error().toStdString();
    }

    std::unique_ptr<store::AccountSetData> other; // a second workstation on the same account set
    std::unique_ptr<DocumentLifecycle> here, there;
};

TEST_F(DocumentLifecycleTest, TwoWorkstationsAuditingOneReceiptCountItOnce)
{
    saveReceipt(1, 1, {line("R01", 5)});
    EXPECT_TRUE(here->audit(1, {{QStringLiteral("audit"), QStringLiteral("甲")}}).ok());
    // The second workstation's audit is refused as a rule breach, not as a database failure. The
    // audited state is checked again inside its own unit of work, not taken from what it last
    // read.
    const CommandOutcome second = there->audit(1, {{QStringLiteral("audit"), QStringLiteral("乙")}});
    EXPECT_EQ(second.refusal(), store::RefusalKind::Rule);
    EXPECT_EQ(second.error(), QStringLiteral("该单据已经审核！"));
    // "甲,1,5" means the first auditor's name is kept, one stock row exists and 5 pieces are
    // booked: the receipt is counted once.
    EXPECT_EQ(rows("select audit,(select count(*) from stock),(select sum(quantity) from stockdetail) from purchase"),
              QStringLiteral("甲,1,5"));

    // Batch audit on the other workstation leaves the audited one alone; a reversal happens once.
    EXPECT_TRUE(there->batchAudit({1}, {}).ok());
    // The batch reports success yet adds no stock row. Document 1 was audited already, so the
    // batch skips it instead of failing.
    EXPECT_EQ(rows("select count(*) from stock"), QStringLiteral("1"));
    EXPECT_TRUE(here->reverse(1).ok());
    EXPECT_EQ(there->reverse(1).error(), QStringLiteral("该单据已冲销！"));
    // The reversal is a new document, id 2, with the next number. Its totals are negated (-5
    // pieces, -50) and its remark names the reversed number. It is not audited.
    EXPECT_EQ(rows("select purchaseid,no,quantitysum,amountsum,demo,auditflag from purchase where purchaseid=2"),
              QStringLiteral("2,00000002,-5,-50,冲销采购收货单00000001,0"));
    // Each line is negated too: quantity and x_1 become -5, the unit price stays at 10, and the
    // amount becomes -50.
    EXPECT_EQ(rows("select colorno,x_1,quantity,unitprice,amount from purchasedetail where purchaseid=2"),
              QStringLiteral("R01,-5,-5,10,-50"));
}

TEST_F(DocumentLifecycleTest, ASaveChecksTheStoredDocumentAgainAndStoresNothingWhenRefused)
{
    const struct {
        const char *meanwhile;
        bool refused;
        // Only the start is compared, since the refusal text may carry more after it.
        const char *message; // the refusal's start
    } cases[] = {
        {"update purchase set auditflag=1 where purchaseid=1", true, "单据经审核或记帐，不能修改！"},
        {"delete from purchase where purchaseid=1", true, "采购收货单00000001已被删除"},
        {"select 1", false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.meanwhile);
        // Both tables are emptied for each case, so no case depends on the state an earlier one
        // left.
        sql(QStringLiteral("delete from purchase"));
        sql(QStringLiteral("delete from purchasedetail"));
        saveReceipt(1, 1, {line("R01", 5)});
        // Taken before the change on the other workstation. Here it is "1,R015": one header and
        // its single line of 5.
        const QString before = rows("select count(*),(select group_concat(colorno||quantity) from purchasedetail) from purchase");
        // The other workstation changes the document while it is being modified here.
        ASSERT_TRUE(other->exec(QString::fromUtf8(c.meanwhile)).ok());
        // A modify (false: not new) that would store 51 pieces on two lines, based on the header
        // as here last knew it.
        const CommandOutcome saved = here->save(header(1, 1), {line("R01", 50), line("B02", 1)}, false);
        EXPECT_EQ(saved.refusal(), c.refused ? store::RefusalKind::Rule : store::RefusalKind::None);
        // The case without a refusal has an empty message, and its text check is skipped.
        if (*c.message) {
            EXPECT_TRUE(saved.error().startsWith(QString::fromUtf8(c.message))) << saved.error().toStdString();
        }
        if (!c.refused) {
            // 50 + 1 pieces at 10 each give 51 and 510. The stored header totals match the new
            // lines.
            EXPECT_EQ(rows("select quantitysum,amountsum,(select group_concat(colorno||quantity) from purchasedetail) from purchase"),
                      QStringLiteral("51,510,R0150,B021")); // header and lines agree
        } else {
            // After the delete, the header is gone but the old R01 line of 5 remains: "0,R015".
            // The refused save neither rewrote nor removed lines. After the audit, everything is
            // as it was before.
            const QString stillThere = QString::fromUtf8(c.meanwhile).startsWith(QLatin1String("delete")) ? QStringLiteral("0,R015") : before;
            EXPECT_EQ(rows("select count(*),(select group_concat(colorno||quantity) from purchasedetail) from purchase"), stillThere);
        }
    }
}

// The maker is the user signed in where the document was first saved, whatever the header held;
// a modify on another workstation by another user keeps it.
TEST_F(DocumentLifecycleTest, TheMakerIsTheUserOfTheFirstSaveAndAModifyKeepsIt)
{
    // Each connection has its own signed-in user, so the stored maker shows which workstation
    // first saved the document.
    module->context.userName = QStringLiteral("甲");
    other->context.userName = QStringLiteral("乙");
    documents::ColumnValues typed = header(1, 1);
    typed.push_back({QStringLiteral("madeby"), QStringLiteral("伪")});
    ASSERT_TRUE(here->save(typed, {line("R01", 5)}, true).ok());
    // The typed 伪 is ignored, and the maker is here's user.
    EXPECT_EQ(rows("select madeby from purchase where purchaseid=1"), QStringLiteral("甲"));

    // The maker shown on the other workstation may be another user's name, empty or the true
    // maker. Each modify still updates the quantity to 6 and keeps 甲.
    for (const QVariant &shown : {QVariant(QStringLiteral("乙")), QVariant(), QVariant(QStringLiteral("甲"))}) {
        documents::ColumnValues modified = header(1, 1);
        modified.push_back({QStringLiteral("madeby"), shown});
        const CommandOutcome saved = there->save(modified, {line("R01", 6)}, false);
        ASSERT_TRUE(saved.ok()) << saved.error().toStdString();
        EXPECT_EQ(rows("select madeby,quantitysum from purchase where purchaseid=1"), QStringLiteral("甲,6"))
            << shown.toString().toStdString();
    }
    // A document first saved on the other workstation is its user's.
    ASSERT_TRUE(there->save(header(2, 2), {line("B02", 1)}, true).ok());
    EXPECT_EQ(rows("select madeby from purchase where purchaseid=2"), QStringLiteral("乙"));
}

TEST_F(DocumentLifecycleTest, ANewDocumentNeverTakesOverLinesOrTheIdOfAnother)
{
    // Lines left under id 1 without a header (an earlier version's crash) are never met again.
    sql(QStringLiteral("insert into purchasedetail(purchaseid,goodsid,colorno,quantity) values(1,'G9','Z99',100)"));
    // Orphan lines already use id 1, so the new id is 2. The number still starts at 00000001,
    // because ids and numbers are chosen separately.
    const store::Fetched<documents::NewNumber> first = here->prepareNew();
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first.value().id, 2);
    EXPECT_EQ(first.value().no, QStringLiteral("00000001"));

    // Both workstations add a receipt at once; the second to save gets the next id and number.
    const store::Fetched<documents::NewNumber> second = there->prepareNew();
    // Neither workstation has saved yet, so both are offered id 2.
    ASSERT_EQ(second.value().id, 2);
    ASSERT_TRUE(there->save(header(2, 1), {line("B02", 3)}, true).ok());
    // Here saves a second new receipt under the id there just used. The save picks a fresh id (3)
    // and the next number instead of overwriting or joining document 2.
    const CommandOutcome saved = here->save(header(2, 1), {line("R01", 5)}, true);
    ASSERT_TRUE(saved.ok()) << saved.error().toStdString();
    EXPECT_EQ(saved->id, QVariant(3));
    EXPECT_EQ(saved->no, QStringLiteral("00000002"));
    EXPECT_EQ(rows("select purchaseid,no,quantitysum,(select group_concat(colorno||quantity) from purchasedetail d "
                   "where d.purchaseid=p.purchaseid) from purchase p order by purchaseid"),
              QStringLiteral("2,00000001,3,B023;3,00000002,5,R015"));
    // The orphan line under id 1 keeps its 100 pieces: no save touched it.
    EXPECT_EQ(rows("select quantity from purchasedetail where purchaseid=1"), QStringLiteral("100"));
}

TEST_F(DocumentLifecycleTest, AStoppedBatchStoresNothingAndAFinishedOneStoresEveryDocument)
{
    saveReceipt(1, 1, {line("R01", 5)});
    saveReceipt(2, 2, {line("R01", 3)});
    saveReceipt(3, 3, {line("B02", 2)});
    // coalesce turns a missing flag into 0. Each document shows as auditflag/tallyflag in id
    // order.
    const QString flags = QStringLiteral("select group_concat(coalesce(auditflag,0) || '/' || coalesce(tallyflag,0)) "
                                         "from (select * from purchase order by purchaseid) p");
    const QString stock = QStringLiteral("select count(*), coalesce(sum(quantity),0) from stockdetail");

    // Stopped before the third document: the first two are not kept either.
    QVector<int> told;
    // Progress is reported before each document as (done so far, total). The calls (0,3), (1,3)
    // and (2,3) record 3, 13 and 23. Returning false at done = 2 stops the batch before the third
    // document.
    const CommandOutcome stopped = here->batchAudit({1, 2, 3}, {}, [&told](int done, int total) {
        told << done * 10 + total;
        return done < 2;
    });
    EXPECT_FALSE(stopped.ok());
    EXPECT_EQ(told, (QVector<int>{3, 13, 23}));
    // The whole batch is one unit of work: stopping it undoes the two audits already made.
    EXPECT_EQ(rows(flags), QStringLiteral("0/0,0/0,0/0"));
    EXPECT_EQ(rows(stock), QStringLiteral("0,0"));

    EXPECT_TRUE(here->batchAudit({1, 2, 3}, {}, [](int, int) { return true; }).ok());
    EXPECT_EQ(rows(flags), QStringLiteral("1/0,1/0,1/0"));
    // Three stock detail rows, of 5 + 3 + 2 = 10 pieces.
    EXPECT_EQ(rows(stock), QStringLiteral("3,10"));

    // Stopped at the second call (done = 1), the batch posts nothing, not even document 1.
    EXPECT_FALSE(here->batchPost({1, 2, 3}, [](int done, int) { return done < 1; }).ok());
    EXPECT_EQ(rows(flags), QStringLiteral("1/0,1/0,1/0"));
    EXPECT_TRUE(here->batchPost({1, 2, 3}, [](int, int) { return true; }).ok());
    EXPECT_EQ(rows(flags), QStringLiteral("1/1,1/1,1/1"));
}

TEST_F(DocumentLifecycleTest, EveryCommandThatChangesADocumentLogsItsEntry)
{
    module->context.userName = QStringLiteral("甲");
    const QString count = QStringLiteral("select count(*) from operationlog");
    const QString last = QStringLiteral("select username,action,object,objectno,detail from operationlog "
                                        "where logid = (select max(logid) from operationlog)");
    // The cases run in order on one account set, and each acts on the documents the earlier ones
    // left. Reordering them changes what each one finds.
    const struct {
        const char *command;
        std::function<CommandOutcome()> run;
        bool done;
        int entries;       // how many entries the command adds
        const char *entry; // the last entry afterwards
    } cases[] = {
        {"save new", [&] { return here->save(header(1, 1), {line("R01", 5)}, true); }, true, 1,
         "甲,保存,采购收货单,00000001,新增"},
        {"save", [&] { return here->save(header(1, 1), {line("R01", 6)}, false); }, true, 1,
         "甲,保存,采购收货单,00000001,修改"},
        {"audit", [&] { return here->audit(1, {}); }, true, 1, "甲,审核,采购收货单,00000001,"},
        {"audit refused", [&] { return here->audit(1, {}); }, false, 0, "甲,审核,采购收货单,00000001,"},
        {"cancel audit", [&] { return here->cancelAudit(1); }, true, 1, "甲,取消审核,采购收货单,00000001,"},
        {"audit again", [&] { return here->audit(1, {}); }, true, 1, "甲,审核,采购收货单,00000001,"},
        {"post", [&] { return here->post(1); }, true, 1, "甲,记帐,采购收货单,00000001,"},
        {"unpost", [&] { return here->unpost(1); }, true, 1, "甲,反记帐,采购收货单,00000001,"},
        {"reverse", [&] { return here->reverse(1); }, true, 1, "甲,冲销,采购收货单,00000001,红字单据00000002"},
        // The batch logs each document it changed: the copy, not the one audited already.
        {"batch audit", [&] { return here->batchAudit({1, 2}, {}); }, true, 1, "甲,批量审核,采购收货单,00000002,"},
        {"batch post", [&] { return here->batchPost({1, 2}); }, true, 2, "甲,批量记帐,采购收货单,00000002,"},
        {"save another", [&] { return here->save(header(3, 3), {line("B02", 1)}, true); }, true, 1,
         "甲,保存,采购收货单,00000003,新增"},
        {"delete", [&] { return here->remove(3); }, true, 1, "甲,删除,采购收货单,00000003,"},
    };
    // The last entry is the one with the highest logid. For the refused audit it is still the
    // previous audit's entry, since nothing was added.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        const int before = scalar(count).toInt();
        const CommandOutcome outcome = c.run();
        EXPECT_EQ(outcome.ok(), c.done) << outcome.error().toStdString();
        // The batch post adds 2 entries, because it changes both documents. The batch audit adds
        // 1, because document 1 is still audited after unpost and only the reversal document 2 is
        // audited.
        EXPECT_EQ(scalar(count).toInt() - before, c.entries);
        EXPECT_EQ(rows(last), QString::fromUtf8(c.entry));
    }
    // Every entry names a workstation and has a time 19 characters long.
    EXPECT_EQ(rows("select count(*) from operationlog where workstation = '' or workstation is null or length(time) <> 19"),
              QStringLiteral("0"));
}

TEST_F(DocumentLifecycleTest, ACommandThatRollsBackLeavesNoEntryAndOneWhoseEntryFailsStoresNothing)
{
    saveReceipt(1, 1, {line("R01", 5)});
    saveReceipt(2, 2, {line("R01", 3)});
    // The log is emptied so the state query starts from 0 entries.
    sql(QStringLiteral("delete from operationlog"));
    const QString state = QStringLiteral("select (select count(*) from operationlog), (select count(*) from purchase "
                                         "where auditflag = 1), (select count(*) from stock)");

    // A batch stopped after its first document keeps neither the audit nor its entry.
    EXPECT_FALSE(here->batchAudit({1, 2}, {}, [](int done, int) { return done < 1; }).ok());
    EXPECT_EQ(rows(state), QStringLiteral("0,0,0"));

    // The entry is part of the command: when it cannot be written, the audit is not stored either.
    refuse(QStringLiteral("nolog"), QStringLiteral("operationlog"), {}, QStringLiteral("日志已满"));
    const CommandOutcome audited = here->audit(1, {});
    EXPECT_FALSE(audited.ok());
    // A refused log write is a database failure, not a rule breach. Its message comes back in the
    // error.
    EXPECT_NE(audited.refusal(), store::RefusalKind::Rule); // the database's failure, not a rule
    EXPECT_TRUE(audited.error().contains(QStringLiteral("日志已满"))) << audited.error().toStdString();
    EXPECT_EQ(rows(state), QStringLiteral("0,0,0"));
    // A new save is also refused when its entry cannot be written, so no third receipt is stored.
    EXPECT_FALSE(here->save(header(3, 3), {line("B02", 1)}, true).ok());
    EXPECT_EQ(rows("select count(*) from purchase"), QStringLiteral("2"));
}
