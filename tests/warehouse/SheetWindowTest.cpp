// The batch audit of transfers and stocktaking sheets in a real main window (the toolbar keeps
// the command hidden): no warehouse is asked for, and every sheet it audits writes its pair of
// ledger documents, stored together.

#include "components/WindowCatalogue.h"
#include "platform/ScriptedMessages.h"
#include "shell/MainWindow.h"
#include "shell/Session.h"
#include "store/DataModule.h"
#include "warehouse/WarehouseSheetWindows.h"

#include "../support/QueryRows.h"
#include "../support/SignedInSession.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using components::Command;

// Runs each test against a signed-in session in a temporary folder with seeded warehouse sheets
// and a shown main window whose catalogue holds the warehouse sheet windows.
class SheetWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        session = testsupport::signedInSession(folder, messages);
        // A null session stops SetUp here, so no later statement runs on it.
        ASSERT_NE(session, nullptr);
        sql("insert into Sizegroup(No,SizeGroup) values('01','S-L')");
        sql("insert into sizegrooupsize(no,Sizegroup,size) values(1,'S-L','S'),(2,'S-L','L')");
        sql("insert into controlno(lastid,stockno_1,stockno_2) values(0,11,3)");
        // Transfers 1 and 3 free, 2 audited already; sheet 1 free with a surplus and a deficit.
        sql("insert into stockmove(stockmoveid,no,date,warehouseinid,warehouseoutid,quantitysum,auditflag,tallyflag,usedflag) values"
            "(1,'00000001','2024-03-01','二号仓','一号仓',2,0,0,0),(2,'00000002','2024-03-02','二号仓','一号仓',1,1,0,0),"
            "(3,'00000003','2024-03-03','一号仓','二号仓',3,0,0,0)");
        // Transfer 2 is already audited, so its line must never appear in the stock ledger.
        sql("insert into stockmovedetail(stockmoveid,goodsid,colorno,x_1,quantity) values"
            "(1,'G1','R01',2,2),(2,'G1','R01',1,1),(3,'G1','B02',3,3)");
        sql("insert into stocktaking(stocktakingid,no,date,warehouse,quantitysum,auditflag,tallyflag,usedflag) values"
            "(1,'00000001','2024-03-04','一号仓',1,0,0,0)");
        sql("insert into stocktakingdetail(stocktakingid,goodsid,colorno,x_1,x_2,quantity) values"
            "(1,'G1','R01',3,null,3),(1,'G1','B02',null,-2,-2)");
        components::WindowCatalogue catalogue;
        warehouse::addWarehouseSheetWindows(catalogue);
        main = std::make_unique<shell::MainWindow>(*session, catalogue);
        main->show();
    }

    void TearDown() override
    {
        // Every scripted message must have been shown, and no check on any of them may have
        // failed.
        EXPECT_EQ(messages.failures(), QStringList());
        EXPECT_TRUE(messages.pending().isEmpty());
    }

    void sql(const char *statement)
    {
        const store::Outcome done = session->data().exec(QString::fromUtf8(statement));
        ASSERT_TRUE(done.ok()) << done.error().toStdString();
    }

    QString rows(const char *query) { return testsupport::queryRows(session->data().connection(), QString::fromUtf8(query)); }

    QTemporaryDir folder;
    platform::ScriptedMessages messages;
    std::unique_ptr<shell::Session> session;
    std::unique_ptr<shell::MainWindow> main;
};

TEST_F(SheetWindowTest, BatchAuditWritesThePairOfEveryTransferAndSheet)
{
    main->openEntry(4, 2); // 转仓单
    ASSERT_NE(main->activeChild(), nullptr);
    // The confirmation and the success notice that the batch audit has to show, in this order.
    messages.expectMessage(QStringLiteral("是否确定批量审核？"));
    messages.expectMessage(QStringLiteral("批量审核成功！"));
    main->route(Command::BatchAudit);
    // Transfers 1 and 3 become audited, and transfer 2 keeps its flag.
    EXPECT_EQ(rows("select stockmoveid,auditflag from stockmove order by stockmoveid"), QStringLiteral("1,1;2,1;3,1"));
    // Transfer 1 takes counter values 12 and 4, then transfer 3 takes 13 and 5. Each pair shows
    // goods going into one warehouse and out of the other.
    EXPECT_EQ(rows("select no,direction,type,warehouse,salesorderno,quantitysum from stock order by stockid"),
              QString::fromUtf8("000000012,1,转仓进仓,二号仓,转仓单00000001,2;00000004,-1,转仓出仓,一号仓,转仓单00000001,2;"
                                "000000013,1,转仓进仓,一号仓,转仓单00000003,3;00000005,-1,转仓出仓,二号仓,转仓单00000003,3"));

    main->openEntry(4, 3); // 盘点单
    ASSERT_NE(main->activeChild(), nullptr);
    messages.expectMessage(QStringLiteral("是否确定批量审核？"));
    messages.expectMessage(QStringLiteral("批量审核成功！"));
    main->route(Command::BatchAudit);
    EXPECT_EQ(rows("select no,type,warehouse,salesorderno,quantitysum from stock where salesorderno like '盘点单%' order by stockid"),
              QString::fromUtf8("000000014,盘盈,一号仓,盘点单00000001,3;00000006,盘亏,一号仓,盘点单00000001,2"));
    // The surplus advanced the first counter from 13 to 14, and the deficit advanced the second
    // from 5 to 6.
    EXPECT_EQ(rows("select stockno_1,stockno_2 from controlno"), QStringLiteral("14,6"));
}

} // namespace
