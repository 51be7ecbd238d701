// The batch audit of the purchase receipt and the sales delivery in a real main window (the
// toolbar keeps the command hidden; the delivery's is reached only through its own button): one
// warehouse for every document it audits, and the ledger document of each, all stored together.

#include "components/PickDialog.h"
#include "components/WindowCatalogue.h"
#include "platform/ScriptedMessages.h"
#include "purchasing/PurchaseReceiptWindow.h"
#include "sales/SalesDeliveryWindow.h"
#include "shell/MainWindow.h"
#include "shell/Session.h"
#include "store/DataModule.h"

#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTimer>

#include <utility>

#include "../support/SignedInSession.h"

#include "../support/QueryRows.h"
#include "../support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using components::Command;

class TradeWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        session = testsupport::signedInSession(folder, messages);
        ASSERT_NE(session, nullptr);
        sql("insert into Sizegroup(No,SizeGroup) values('01','S-L')");
        sql("insert into sizegrooupsize(no,Sizegroup,size) values(1,'S-L','S'),(2,'S-L','L')");
        sql("insert into 仓库(code,warehousename) values('01','一号仓'),('02','二号仓')");
        sql("insert into controlno(lastid,stockno_1,stockno_2) values(0,11,3)");
        // Per trade: documents 1 and 3 free (3 with a warehouse of its own), 2 audited already.
        for (const auto &[table, type] : {std::pair{"purchase", "采购"}, std::pair{"sales", "批发"}}) {
            const QString id = QLatin1String(table) + QLatin1String("id");
            sql(QStringLiteral("insert into %1(%2,no,code,direction,type,date,warehouse,audit,quantitysum,auditflag,tallyflag,"
                               "usedflag) values(1,'00000001',1,1,'%3','2024-03-01',null,null,2,0,0,0),"
                               "(2,'00000002',2,1,'%3','2024-03-02','一号仓','admin',1,1,0,0),"
                               "(3,'00000003',3,1,'%3','2024-03-03','一号仓',null,3,0,0,0)")
                    .arg(QLatin1String(table), id, QString::fromUtf8(type)));
            sql(QStringLiteral("insert into %1detail(%2,goodsid,colorno,name,x_1,quantity,unitprice,amount) values"
                               "(1,'G1','R01','衬衫',2,2,10,20),(2,'G1','R01','衬衫',1,1,10,10),(3,'G1','B02','衬衫',3,3,10,30)")
                    .arg(QLatin1String(table), id));
        }
        components::WindowCatalogue catalogue;
        purchasing::addPurchaseReceiptWindow(catalogue);
        sales::addSalesDeliveryWindow(catalogue);
        main = std::make_unique<shell::MainWindow>(*session, catalogue);
        main->show();
    }

    void TearDown() override
    {
        EXPECT_EQ(messages.failures(), QStringList());
        EXPECT_TRUE(messages.pending().isEmpty());
    }

    void sql(const QString &statement)
    {
        const store::Outcome done = session->data().exec(statement);
        ASSERT_TRUE(done.ok()) << done.error().toStdString();
    }

    // The rows of a query, columns joined by "," and rows by ";".
    QString rows(const char *query) { return testsupport::queryRows(session->data().connection(), QString::fromUtf8(query)); }

    // Answers the next pick dialog with the row showing TEXT, or closes it without a pick ("").
    void answerPick(const QString &text)
    {
        QTimer::singleShot(0, [this, text] {
            auto *dialog = qobject_cast<components::PickDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no pick dialog";
                return;
            }
            ++picks;
            if (!text.isEmpty() && dialog->selectShowing(text))
                dialog->accept();
            else
                dialog->reject();
        });
    }

    QTemporaryDir folder;
    platform::ScriptedMessages messages;
    std::unique_ptr<shell::Session> session;
    std::unique_ptr<shell::MainWindow> main;
    int picks = 0;
};

TEST_F(TradeWindowTest, BatchAuditOfReceiptsWritesTheLedgerDocumentOfEach)
{
    main->openEntry(2, 0); // 采购收货单
    ASSERT_NE(main->activeChild(), nullptr);

    // Without a warehouse picked nothing is audited.
    messages.expectMessage(QStringLiteral("是否确定批量审核？"));
    answerPick({});
    main->route(Command::BatchAudit);
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(rows("select count(*) from stock"), QStringLiteral("0"));

    // The picked warehouse replaces any the documents had; `audit` stays as it was; each
    // document audited here writes its stock-in document, in list order, and no other does.
    messages.expectMessage(QStringLiteral("是否确定批量审核？"));
    messages.expectMessage(QStringLiteral("批量审核成功！"));
    answerPick(QStringLiteral("二号仓"));
    main->route(Command::BatchAudit);
    EXPECT_EQ(picks, 2);
    EXPECT_EQ(rows("select purchaseid,auditflag,warehouse,audit from purchase order by purchaseid"),
              QStringLiteral("1,1,二号仓,;2,1,一号仓,admin;3,1,二号仓,"));
    EXPECT_EQ(rows("select stockid,no,direction,type,warehouse,salesorderno,quantitysum,auditflag from stock order by stockid"),
              QStringLiteral("1,000000012,1,采购,二号仓,采购收货单00000001,2,1;2,000000013,1,采购,二号仓,采购收货单00000003,3,1"));
    EXPECT_EQ(rows("select stockid,colorno,quantity from stockdetail order by rowid"), QStringLiteral("1,R01,2;2,B02,3"));
    EXPECT_EQ(rows("select stockno_1,stockno_2 from controlno"), QStringLiteral("13,3"));
}

TEST_F(TradeWindowTest, BatchAuditOfDeliveriesIsStoredTogetherOrNotAtAll)
{
    main->openEntry(3, 0); // 销售发货单
    components::ChildWindow *delivery = main->activeChild();
    ASSERT_NE(delivery, nullptr);

    // A ledger line that the database refuses leaves every delivery free and writes no document.
    const store::dialect::Engine engine = store::dialect::engineOf(session->data().connection());
    for (const QString &statement : refuseNewRows(engine, "refuse_line", "stockdetail", "NEW.colorno = 'B02'", "refused"))
        sql(statement);
    messages.setLenient(true); // the database's refusal is reported
    messages.expectMessage(QStringLiteral("是否确定批量审核？"));
    answerPick(QStringLiteral("一号仓"));
    ASSERT_TRUE(delivery->run(Command::BatchAudit));
    ASSERT_EQ(messages.shownTexts().size(), 2);
    EXPECT_TRUE(messages.shownTexts().back().startsWith(QLatin1String("refused")));
    EXPECT_EQ(rows("select salesid,auditflag,coalesce(warehouse,'-') from sales order by salesid"),
              QStringLiteral("1,0,-;2,1,一号仓;3,0,一号仓"));
    EXPECT_EQ(rows("select count(*),(select stockno_2 from controlno) from stock"), QStringLiteral("0,3"));

    messages.setLenient(false);
    sql(dropRefusal(engine, "refuse_line", "stockdetail"));
    messages.expectMessage(QStringLiteral("是否确定批量审核？"));
    messages.expectMessage(QStringLiteral("批量审核成功！"));
    answerPick(QStringLiteral("一号仓"));
    ASSERT_TRUE(delivery->run(Command::BatchAudit));
    EXPECT_EQ(rows("select stockid,no,direction,type,salesorderno from stock order by stockid"),
              QStringLiteral("1,00000004,-1,销售,销售发货单00000001;2,00000005,-1,销售,销售发货单00000003"));
    EXPECT_EQ(rows("select sum(d.quantity*s.direction) from stockdetail d join stock s on s.stockid=d.stockid "
                   "where s.auditflag=1"),
              QStringLiteral("-5"));
}

} // namespace
