// The document window (as the warehouse-in window) in a real main window: the batch commands,
// which the toolbar keeps hidden, the list commands while the document page shows, freezing
// by the selected column's position in its table, and the line grid's keys while a cell editor
// has the focus.

#include "components/DataGrid.h"
#include "components/DateBox.h"
#include "components/WindowCatalogue.h"
#include "platform/ScriptedMessages.h"
#include "shell/MainWindow.h"
#include "shell/Session.h"
#include "store/DataModule.h"
#include "warehouse/StockDocumentWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "../support/SignedInSession.h"

#include "../support/QueryRows.h"

#include <gtest/gtest.h>

namespace {

using components::Command;

class DocumentWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        session = testsupport::signedInSession(folder, messages);
        ASSERT_NE(session, nullptr);
        sql("insert into Sizegroup(No,SizeGroup) values('01','S-L')");
        sql("insert into sizegrooupsize(no,Sizegroup,size) values(1,'S-L','S'),(2,'S-L','L')");
        sql("insert into stock(stockid,no,code,direction,type,audit,auditflag,tallyflag) values"
            "(1,'00000001',1,1,'采购',null,0,0),(2,'00000002',2,1,'采购','admin',1,0),"
            "(3,'00000003',3,1,'盘盈',null,0,0),(4,'00000001',1,-1,'销售',null,0,0)");
        sql("insert into stockdetail(stockid,goodsid,colorno,name,x_1,quantity) values(1,'G1','R01','衬衫',1,1)");
        // More warehouses than a page of rows, WH120 stopped.
        sql("insert into 仓库(code,warehousename,stopflag) with recursive s(n) as (select 100 union all "
            "select n + 1 from s where n < 349) select 'C' || n, 'WH' || n, case when n = 120 then 1 else 0 end from s");
        components::WindowCatalogue catalogue;
        warehouse::addWarehouseInWindow(catalogue);
        main = std::make_unique<shell::MainWindow>(*session, catalogue);
        main->show();
        main->openEntry(4, 0); // 进仓单
        ASSERT_NE(window(), nullptr);
    }

    void TearDown() override
    {
        EXPECT_EQ(messages.failures(), QStringList());
        EXPECT_TRUE(messages.pending().isEmpty());
    }

    void sql(const char *statement) { ASSERT_TRUE(session->data().exec(QString::fromUtf8(statement))); }

    // The rows of a query, columns joined by "," and rows by ";".
    std::string rows(const char *query)
    {
        return testsupport::queryRows(session->data().connection(), QString::fromUtf8(query)).toStdString();
    }

    QWidget *window() const { return main->activeChild(); }
    components::DataGrid *grid(const char *name) const
    {
        return window()->findChild<components::DataGrid *>(QString::fromLatin1(name));
    }
    QWidget *filterControl(const char *property, const QString &value) const
    {
        for (QWidget *w : window()->findChildren<QWidget *>())
            if (w->property(property).toString() == value)
                return w;
        return nullptr;
    }
    void showPage(int page) { window()->findChild<QTabWidget *>()->setCurrentIndex(page); }
    void select(components::DataGrid *grid, const char *column)
    {
        grid->setCurrentIndex(grid->model()->index(0, grid->dataset()->columnIndex(QString::fromLatin1(column))));
    }

    QTemporaryDir folder;
    platform::ScriptedMessages messages;
    std::unique_ptr<shell::Session> session;
    std::unique_ptr<shell::MainWindow> main;
};

TEST_F(DocumentWindowTest, BatchCommandsTouchOnlyTheListedDocumentsThatNeedThem)
{
    // Only the "采购" documents of direction 1 are listed.
    static_cast<QComboBox *>(filterControl("filter", QStringLiteral("type")))->setEditText(QStringLiteral("采购"));
    static_cast<QPushButton *>(filterControl("filterApply", QStringLiteral("true")))->click();
    ASSERT_EQ(grid("listGrid")->rowCount(), 2);

    messages.expectMessage(QStringLiteral("是否确定批量审核？"), platform::MessageAnswer::Cancel);
    main->route(Command::BatchAudit);
    EXPECT_EQ(rows("select stockid,auditflag,audit from stock order by stockid"), "1,0,;2,1,admin;3,0,;4,0,");

    // Batch audit leaves `audit` as it was: empty on a document never audited before.
    messages.expectMessage(QStringLiteral("是否确定批量审核？"));
    messages.expectMessage(QStringLiteral("批量审核成功！"));
    main->route(Command::BatchAudit);
    EXPECT_EQ(rows("select stockid,auditflag,audit from stock order by stockid"), "1,1,;2,1,admin;3,0,;4,0,");

    // Batch post: every listed document that is audited and not yet posted.
    sql("update stock set tallyflag=0");
    static_cast<QPushButton *>(filterControl("filterClear", QStringLiteral("true")))->click();
    ASSERT_EQ(grid("listGrid")->rowCount(), 3);
    messages.expectMessage(QStringLiteral("是否确定批量记帐？"));
    messages.expectMessage(QStringLiteral("批量记帐成功！"));
    main->route(Command::BatchPost);
    EXPECT_EQ(rows("select stockid,tallyflag from stock order by stockid"), "1,1;2,1;3,0;4,0");
}

TEST_F(DocumentWindowTest, TheWarehouseDropDownOffersTheListedWarehousesAndCompletesFromThem)
{
    auto *box = static_cast<QComboBox *>(filterControl("filter", QStringLiteral("warehouse")));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(std::to_string(box->count()), rows("select count(*) from 仓库 where coalesce(stopflag,0)=0"));
    EXPECT_EQ(box->itemText(0), QStringLiteral("WH100"));
    EXPECT_EQ(box->itemText(box->count() - 1), QStringLiteral("WH349"));
    EXPECT_EQ(box->currentText(), QString());

    // Typed text is completed with the first listed warehouse starting with it, ignoring case
    // (WH120 is stopped, so not listed); text that starts no name stays as typed.
    const struct {
        const char *typed, *shown;
    } cases[] = {{"wh12", "wh121"}, {"WH3", "WH300"}, {"wh99", "wh99"}, {"x%", "x%"}};
    main->activateWindow(); // text is completed only where the keys go, as a person types
    box->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(box->lineEdit()->hasFocus());
    for (const auto &c : cases) {
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), QString::fromLatin1(c.typed));
        EXPECT_EQ(box->currentText().toStdString(), c.shown) << c.typed;
    }
}

// Return in a criterion's box runs the query as "查询" does: a typed text, an entry taken from
// the drop-down, the date range.
TEST_F(DocumentWindowTest, ReturnInAFilterBoxRunsTheQuery)
{
    sql("update stock set date='2024-05-0' || stockid");
    components::DataGrid *list = grid("listGrid");
    ASSERT_EQ(list->rowCount(), 3);
    main->activateWindow();
    auto *type = static_cast<QComboBox *>(filterControl("filter", QStringLiteral("type")));
    const int entries = type->count();
    type->setFocus();
    QApplication::processEvents();
    type->lineEdit()->insert(QStringLiteral("盘盈")); // as an input method gives it
    EXPECT_EQ(list->rowCount(), 3); // typing alone runs nothing
    QTest::keyClick(type->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(list->rowCount(), 1);
    EXPECT_EQ(type->count(), entries) << "Return added an entry to the drop-down";

    type->lineEdit()->clear();
    auto *to = static_cast<components::DateBox *>(filterControl("filterTo", QStringLiteral("true")));
    static_cast<components::DateBox *>(filterControl("filterFrom", QStringLiteral("true")))->setDateText(QStringLiteral("2024-05-01"));
    to->setDateText(QStringLiteral("2024-05-02"));
    to->setFocus();
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    EXPECT_EQ(list->rowCount(), 2);
}

// A click on a column's title sorts the list by it, rising, rows of equal value in the order
// stored; a second click sorts it falling, the exact reverse. Each shows the list from its top.
TEST_F(DocumentWindowTest, AClickOnAColumnTitleSortsTheListRisingThenFalling)
{
    components::DataGrid *list = grid("listGrid");
    store::Dataset *rows = list->dataset();
    const auto ids = [&] {
        std::string listed;
        for (int r = 0; r < list->rowCount(); ++r)
            listed += (r ? "," : "") + rows->valueAt(r, rows->columnIndex(QStringLiteral("stockid"))).toString().toStdString();
        return listed;
    };
    ASSERT_EQ(ids(), "1,2,3");
    list->setCurrentIndex(list->model()->index(1, rows->columnIndex(QStringLiteral("no"))));
    const auto clickTitle = [&](const char *column) {
        QHeaderView *header = list->horizontalHeader();
        const int logical = rows->columnIndex(QString::fromLatin1(column));
        ASSERT_FALSE(header->isSectionHidden(logical));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2, header->height() / 2));
    };
    clickTitle("type"); // 盘盈 sorts before 采购
    EXPECT_EQ(ids(), "3,1,2");
    EXPECT_EQ(rows->currentRow(), 0); // the sorted list from its top
    EXPECT_EQ(list->horizontalHeader()->sortIndicatorSection(), rows->columnIndex(QStringLiteral("type")));
    clickTitle("type");
    EXPECT_EQ(ids(), "2,1,3");
    EXPECT_EQ(list->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    clickTitle("date");
    EXPECT_EQ(list->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_EQ(ids(), "1,2,3");
}

TEST_F(DocumentWindowTest, ListCommandsDoNothingWhileTheDocumentPageShows)
{
    showPage(1);
    for (Command c : {Command::Audit, Command::CancelAudit, Command::Post, Command::Unpost, Command::Reverse,
                      Command::BatchAudit, Command::BatchPost})
        main->route(c);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(rows("select auditflag,tallyflag,coalesce(usedflag,0) from stock where stockid=1"), "0,0,0");
}

TEST_F(DocumentWindowTest, FreezeKeepsAsManyColumnsAsTheSelectedColumnsTablePosition)
{
    components::DataGrid *list = grid("listGrid");
    EXPECT_EQ(list->frozenCount(), 1); // the number column, from the start
    select(list, "date");              // position 3 of stock
    main->route(Command::Freeze);
    EXPECT_EQ(list->frozenCount(), 3);
    main->route(Command::Freeze); // the toolbar button now unfreezes
    EXPECT_EQ(list->frozenCount(), 0);

    showPage(1);
    components::DataGrid *lines = grid("lineGrid");
    ASSERT_EQ(lines->rowCount(), 1);
    select(lines, "name"); // position 3 of stockdetail: goods code, name and model stay in place
    main->route(Command::Freeze);
    EXPECT_EQ(lines->frozenCount(), 3);
    EXPECT_EQ(lines->shownColumns().mid(0, 3),
              (QStringList{QStringLiteral("goodsid"), QStringLiteral("name"), QStringLiteral("modal")}));
    main->route(Command::Freeze);
    EXPECT_EQ(lines->frozenCount(), 0);
}

// Ctrl+A and Ctrl+D add and delete a line whichever cell editor has the focus: the goods cell's
// (a text box with a pick button) or a typed cell's, whose text box would take Ctrl+A as "select all".
TEST_F(DocumentWindowTest, TheLineGridsKeysWorkWhateverCellEditorHasTheFocus)
{
    main->route(Command::Modify);
    components::DataGrid *lines = grid("lineGrid");
    ASSERT_EQ(lines->rowCount(), 1);
    const auto pressInEditor = [&](int row, const char *column, Qt::Key key) {
        lines->setCurrentIndex(lines->model()->index(row, lines->dataset()->columnIndex(QString::fromLatin1(column))));
        QWidget *editor = lines->openEditor(QString::fromLatin1(column));
        ASSERT_NE(editor, nullptr);
        auto *box = qobject_cast<QLineEdit *>(editor) ? qobject_cast<QLineEdit *>(editor) : editor->findChild<QLineEdit *>();
        ASSERT_NE(box, nullptr);
        box->setFocus();
        QTest::keyClick(box, key, Qt::ControlModifier);
    };
    for (const char *column : {"goodsid", "memo"}) {
        SCOPED_TRACE(column);
        pressInEditor(0, column, Qt::Key_A);
        EXPECT_EQ(lines->rowCount(), 2);
        EXPECT_EQ(lines->dataset()->currentRow(), 1);
        pressInEditor(1, column, Qt::Key_D);
        EXPECT_EQ(lines->rowCount(), 1);
    }
    EXPECT_FALSE(lines->isEditing());
    main->route(Command::Cancel);
    EXPECT_EQ(rows("select count(*) from stockdetail"), "1");
}

} // namespace
