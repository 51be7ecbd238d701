// The table of quotations against the schema, and the colour code table.

#include "TestSupport.h"

#include "components/DataGrid.h"
#include "components/Workbench.h"
#include "masterdata/ColourCodeTable.h"
#include "masterdata/Quotations.h"
#include "platform/PrintOutput.h"
#include "platform/Settings.h"
#include "store/Schema.h"
#include "store/DatasetNames.h"

#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>

namespace {

// Each quotation must name a table and column that exist in the account-set schema and list at
// least one quoting column, and each quoting column must exist as well.
TEST(QuotationsTest, NameTablesAndColumnsOfTheSchema)
{
    // The lambda is true only when the table is found and position gives a non-negative index for
    // the column; a missing table short-circuits to false.
    const auto exists = [](const QString &table, const QString &column) {
        const store::TableDef *t = store::findTable(store::accountSetTables(), table);
        return t && t->position(column) >= 0;
    };
    for (const masterdata::Quotation &q : masterdata::quotations()) {
        EXPECT_TRUE(exists(q.table, q.column)) << q.table.toStdString() << "." << q.column.toStdString();
        EXPECT_FALSE(q.quotedBy.isEmpty()) << q.table.toStdString();
        // section(…, 0, 0) takes the text before the first dot and section(…, 1) takes everything
        // after it, so "table.column" splits into its two parts.
        for (const QString &quoting : q.quotedBy)
            EXPECT_TRUE(exists(quoting.section(QLatin1Char('.'), 0, 0), quoting.section(QLatin1Char('.'), 1)))
                << quoting.toStdString();
    }
}

class QuotingRowsTest : public AccountSetTest {};

TEST_F(QuotingRowsTest, CountsEveryQuotingColumn)
{
    sql(QStringLiteral("insert into 部门(code,department) values('D1','销售部')"));
    sql(QStringLiteral("insert into 仓库(code,warehousename,department) values('W1','一号仓','销售部')"));
    sql(QStringLiteral("insert into 员工(code,employee,department) values('E1','张三','销售部')"));
    // The expected 2 is the warehouse row and the employee row that both name 销售部; the department
    // row itself is not counted.
    EXPECT_EQ(masterdata::quotingRows(*module, QStringLiteral("部门"), QStringLiteral("department"), QStringLiteral("销售部")).value(), 2);
    EXPECT_EQ(masterdata::quotingRows(*module, QStringLiteral("部门"), QStringLiteral("department"), QStringLiteral("财务部")).value(), 0);
    // An empty value counts no quoting rows.
    EXPECT_EQ(masterdata::quotingRows(*module, QStringLiteral("部门"), QStringLiteral("department"), QString()).value(), 0);

    // A goods code its barcodes name stays, or the codes would name nothing.
    sql(QStringLiteral("insert into barcode(barcode,goodsid,colorno,sizeindex) values('6900001','G1','01',1),('6900002','G1','01',2)"));
    // The lower-case g1 still finds both barcode rows stored under G1, so the match ignores letter
    // case.
    EXPECT_EQ(masterdata::quotingRows(*module, QStringLiteral("货品"), QStringLiteral("goodsid"), QStringLiteral("g1")).value(), 2);
}

// Just enough of a main window for a window that only reads.
class Bench final : public components::Workbench {
public:
    // Bench holds references only, so data and messages must outlive it.
    explicit Bench(store::AccountSetData &data, platform::MessageService &messages) : m_data(data), m_messages(messages) {}
    store::AccountSetData &data() override { return m_data; }
    platform::MessageService &messages() override { return m_messages; }
    platform::PrintOutput &printOutput() override { return m_print; }
    platform::Settings &settings() override { return m_settings; }
    void attachNavigator(store::Dataset *) override {}
    QMenu *listContextMenu(int) override { return nullptr; }

private:
    store::AccountSetData &m_data;
    platform::MessageService &m_messages;
    platform::PrintOutput m_print;
    QTemporaryDir m_folder;
    // m_folder is declared before m_settings, so the temporary folder exists when the settings
    // file path is taken.
    platform::Settings m_settings{m_folder.filePath(QStringLiteral("settings.ini"))};
};

class ColourCodeTableTest : public AccountSetTest {};

TEST_F(ColourCodeTableTest, ListsEveryColourAndFindsWhatIsTyped)
{
    sql(QStringLiteral("insert into colour(No,color,colorNO) values('01','红色','R01'),('02','深蓝','B02'),('03','白色','W03')"));
    Bench bench(*module, messages);
    // The table works on this same dataset, so its current row shows where each search moved.
    store::Dataset *colours = module->dataset(store::datasets::kColours);
    {
        masterdata::ColourCodeTable table(bench);
        EXPECT_EQ(table.windowTitle(), QStringLiteral("颜色色号对照表"));
        auto *status = table.findChild<QStatusBar *>();
        ASSERT_NE(status, nullptr);
        // The record-count label counts the three colours inserted above.
        EXPECT_EQ(status->findChild<QLabel *>()->text(), QStringLiteral("记录数：3"));
        auto *grid = table.findChild<components::DataGrid *>();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->shownColumns(), (QStringList{QStringLiteral("colorNO"), QStringLiteral("color")}));

        // A part of a colour name is enough: "深" lands on 深蓝, whose code is B02.
        EXPECT_TRUE(table.search(QStringLiteral("深")));
        EXPECT_EQ(colours->text(QStringLiteral("colorNO")), QStringLiteral("B02"));
        // "w03" finds the colour coded W03 regardless of letter case.
        EXPECT_TRUE(table.search(QStringLiteral("w03")));
        EXPECT_EQ(colours->text(QStringLiteral("color")), QStringLiteral("白色"));
        // A search that finds nothing returns false and leaves the current row where it was.
        EXPECT_FALSE(table.search(QStringLiteral("绿")));
        EXPECT_EQ(colours->text(QStringLiteral("color")), QStringLiteral("白色"));
    }
    EXPECT_FALSE(colours->isOpen()); // it closes the list it opened

    colours->open(); // a list another window holds stays open, re-read
    sql(QStringLiteral("insert into colour(No,color,colorNO) values('04','黑色','K04')"));
    {
        masterdata::ColourCodeTable table(bench);
        // The table re-reads the already open list, so the colour inserted after open is counted:
        // 4 rows.
        EXPECT_EQ(colours->rowCount(), 4);
    }
    EXPECT_TRUE(colours->isOpen());
}

} // namespace
