// The data grid: footer sums, titles, frozen columns, widths, current row and cell editing.

#include "ComponentFixture.h"

#include "components/BoundControl.h"
#include "components/DataGrid.h"

#include "platform/ScriptedMessages.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using components::DataGrid;
using components::GridColumn;
using store::Money;

namespace {

// Columns with titles and widths; the widths are checked later (90 + 120 for two frozen columns,
// 120 for name after a restore).
const QVector<GridColumn> kColumns = {
    {QStringLiteral("goodsid"), QStringLiteral("货品编码"), 90},
    {QStringLiteral("name"), QStringLiteral("货品名称"), 120},
    {QStringLiteral("quantity"), QStringLiteral("数量"), 60},
    {QStringLiteral("amount"), QStringLiteral("金额"), 90},
    {QStringLiteral("memo"), QStringLiteral("备注"), 200},
};

// The overlay view that shows the frozen columns.
QTableView *frozenOverlay(DataGrid &grid)
{
    // findChildren also searches grandchildren, so the first QTableView that is not the grid
    // itself counts as the overlay; the result is null when there is none.
    for (QTableView *view : grid.findChildren<QTableView *>())
        if (view != &grid)
            return view;
    return nullptr;
}

QStringList shownSections(const QTableView &view)
{
    QStringList names;
    const QHeaderView *header = view.horizontalHeader();
    // Walks the header in visual order, so dragged sections come out where the user put them, and
    // skips hidden sections.
    for (int visual = 0; visual < header->count(); ++visual)
        if (!header->isSectionHidden(header->logicalIndex(visual)))
            names << view.model()->headerData(header->logicalIndex(visual), Qt::Horizontal).toString();
    return names;
}

} // namespace

using DataGridTest = ComponentTest;

TEST_F(DataGridTest, FooterSumsAreExactAndShownAsTheColumnsAre)
{
    // Each case pairs the amounts with the footer text and the exact Money sum; 1.00 matches 10000
    // units, so one unit is a ten-thousandth.
    struct Case {
        QVector<double> amounts;
        const char *amountText;
        Money amountSum;
    };
    const Case cases[] = {
        {QVector<double>(10, 0.1), "1.00", Money::fromUnits(10000)},
        {QVector<double>(30, 0.1), "3.00", Money::fromUnits(30000)},
        {{1.005}, "1.01", Money::fromUnits(10050)}, // 1.005 is not exact as a double
        {{1234.5}, "1,234.50", Money::fromUnits(12345000)},
        {{1000000.25, -3.5}, "999,996.75", Money::fromUnits(9999967500)},
        {{}, "0.00", Money{}},
    };
    DataGrid grid(lines.get());
    grid.setColumns(kColumns);
    grid.setFooterSums({QStringLiteral("quantity"), QStringLiteral("amount")});
    grid.setFooterText(QStringLiteral("goodsid"), QStringLiteral("合计"));
    // The same grid stays on lines while setLines refills the table, so the footer has to follow
    // each refresh.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amountText);
        QVector<Line> rows;
        for (int i = 0; i < c.amounts.size(); ++i)
            rows.push_back({QStringLiteral("G%1").arg(i), QStringLiteral("货品"), i + 1, c.amounts[i]});
        setLines(rows);
        // Quantities run 1..n, so their sum is n(n + 1) / 2: 55 for ten rows, 465 for thirty, 0
        // for none.
        const int n = int(c.amounts.size());
        // The upper-case name still finds the amount column, because footer column names ignore
        // case.
        EXPECT_EQ(grid.footerText(QStringLiteral("AMOUNT")), QString::fromUtf8(c.amountText));
        EXPECT_EQ(grid.footerSum(QStringLiteral("amount")), c.amountSum);
        EXPECT_EQ(grid.footerText(QStringLiteral("quantity")), QString::number(n * (n + 1) / 2));
        EXPECT_EQ(grid.footerText(QStringLiteral("goodsid")), QStringLiteral("合计"));
        // name is neither summed nor given a text, so its footer is empty.
        EXPECT_EQ(grid.footerText(QStringLiteral("name")), QString());
    }
}

// Checks that the footer follows setValue, append and cancel without any refresh.
TEST_F(DataGridTest, FooterFollowsEditedAndNewRows)
{
    // Starting sum: 10.5 + 20 = 30.50; quantities 2 + 3 = 5.
    setLines({{QStringLiteral("G1"), QStringLiteral("衬衫"), 2, 10.5}, {QStringLiteral("G2"), QStringLiteral("长裤"), 3, 20}});
    DataGrid grid(lines.get());
    grid.setColumns(kColumns);
    grid.setFooterSums({QStringLiteral("quantity"), QStringLiteral("amount")});
    EXPECT_EQ(grid.footerText(QStringLiteral("amount")), QStringLiteral("30.50"));

    ASSERT_TRUE(lines->locate(QStringLiteral("goodsid"), QStringLiteral("G2")));
    lines->setValue(QStringLiteral("amount"), 1000);
    // G2 goes from 20 to 1000, so the sum is 10.5 + 1000 = 1,010.50.
    EXPECT_EQ(grid.footerText(QStringLiteral("amount")), QStringLiteral("1,010.50"));

    lines->append();
    lines->setValue(QStringLiteral("quantity"), 5);
    lines->setValue(QStringLiteral("amount"), 0.25);
    EXPECT_EQ(grid.footerText(QStringLiteral("quantity")), QStringLiteral("10"));
    // With the new row the quantity sum is 2 + 3 + 5 = 10 and the amount sum is 1,010.50 + 0.25 =
    // 1,010.75.
    EXPECT_EQ(grid.footerText(QStringLiteral("amount")), QStringLiteral("1,010.75"));

    // Cancel drops the appended row, so its 5 and 0.25 leave the sums; the change to G2 stays.
    lines->cancel();
    EXPECT_EQ(grid.footerText(QStringLiteral("quantity")), QStringLiteral("5"));
    EXPECT_EQ(grid.footerText(QStringLiteral("amount")), QStringLiteral("1,010.50"));
}

TEST_F(DataGridTest, ShowsOnlyTheListedColumnsUnderTheirTitles)
{
    DataGrid grid(lines.get());
    grid.resize(600, 300);
    grid.show();
    // Header height with plain one-line titles, measured before any column is set.
    const int oneLine = grid.horizontalHeader()->height();

    // x is not a column of the table and gets no section; quantity's title is two lines and
    // amount's is three.
    grid.setColumns({{QStringLiteral("name"), QStringLiteral("品名"), 0},
                     {QStringLiteral("x"), QStringLiteral("无此列"), 0},
                     {QStringLiteral("quantity"), QStringLiteral("S\r28"), 0},
                     {QStringLiteral("amount"), QStringLiteral("M\n29\r\nL"), 0}});
    EXPECT_EQ(grid.shownColumns(), (QStringList{QStringLiteral("name"), QStringLiteral("quantity"), QStringLiteral("amount")}));
    EXPECT_TRUE(grid.isColumnShown(QStringLiteral("QUANTITY")));
    EXPECT_FALSE(grid.isColumnShown(QStringLiteral("goodsid")));
    EXPECT_FALSE(grid.isColumnShown(QStringLiteral("x")));
    EXPECT_EQ(grid.title(QStringLiteral("name")), QStringLiteral("品名"));
    EXPECT_EQ(grid.title(QStringLiteral("quantity")), QStringLiteral("S\r28"));
    // \n and \r\n are both stored as \r, so M\n29\r\nL comes back as M\r29\rL.
    EXPECT_EQ(grid.title(QStringLiteral("amount")), QStringLiteral("M\r29\rL"));
    // memo is not listed, yet its title falls back to the table's label.
    EXPECT_EQ(grid.title(QStringLiteral("memo")), QStringLiteral("备注")); // the label where none is given
    const int threeLines = grid.horizontalHeader()->height();
    // The header grows to fit the tallest title: three lines for amount.
    EXPECT_GT(threeLines, 2 * oneLine);

    grid.setColumnShown(QStringLiteral("amount"), false);
    EXPECT_FALSE(grid.isColumnShown(QStringLiteral("amount")));
    EXPECT_LT(grid.horizontalHeader()->height(), threeLines);
    // Hiding amount leaves quantity's two-line title, so the height falls between one and three
    // lines.
    EXPECT_GT(grid.horizontalHeader()->height(), oneLine);

    grid.setTitle(QStringLiteral("quantity"), QStringLiteral("未定义"));
    // With no multi-line title shown, the header goes back to a single line.
    EXPECT_EQ(grid.horizontalHeader()->height(), oneLine);
    // setTitleLines sets a height in title lines, even when every title is one line.
    grid.setTitleLines(2);
    EXPECT_GT(grid.horizontalHeader()->height(), oneLine);
}

// Columns set while the dataset is closed are kept by name and applied each time it opens.
TEST_F(DataGridTest, ColumnSetUpWaitsForTheDatasetToOpen)
{
    lines->close();
    DataGrid grid(lines.get());
    // goodsid has an empty title and a width of 0; the check below expects the table's label for
    // it.
    grid.setColumns({{QStringLiteral("amount"), QStringLiteral("金\r额"), 70}, {QStringLiteral("goodsid"), {}, 0}});
    EXPECT_EQ(grid.shownColumns(), (QStringList{QStringLiteral("amount"), QStringLiteral("goodsid")}));
    EXPECT_TRUE(grid.isColumnShown(QStringLiteral("amount")));
    EXPECT_FALSE(grid.isColumnShown(QStringLiteral("name")));

    // The second pass opens the dataset again after a close, so the setup has to be reapplied and
    // not just applied once.
    for (int opening = 0; opening < 2; ++opening) { // a closed and reopened dataset too
        SCOPED_TRACE(opening);
        ASSERT_TRUE(lines->open());
        EXPECT_EQ(grid.shownColumns(), (QStringList{QStringLiteral("amount"), QStringLiteral("goodsid")}));
        EXPECT_FALSE(grid.isColumnShown(QStringLiteral("name")));
        // Widths are looked up by the dataset's column position, which is only known once it is
        // open.
        EXPECT_EQ(grid.columnWidth(lines->columnIndex(QStringLiteral("amount"))), 70);
        EXPECT_EQ(grid.title(QStringLiteral("amount")), QStringLiteral("金\r额"));
        EXPECT_EQ(grid.title(QStringLiteral("goodsid")), QStringLiteral("货品编码"));
        lines->close();
    }
}

// A window builds its grids before it first opens their datasets: the widths hold all the same.
TEST_F(DataGridTest, ColumnWidthsHoldWhenANeverOpenedDatasetOpens)
{
    // setTable gets no table definition here, unlike in the fixture, so this dataset learns its
    // columns only when it opens.
    store::WholeDataset fresh(QStringLiteral("fresh")); // no columns known until it opens
    fresh.setConnectionName(connection);
    fresh.setTable(QStringLiteral("line"));
    DataGrid grid(&fresh);
    grid.setColumns(kColumns);
    ASSERT_TRUE(fresh.open());
    for (const GridColumn &c : kColumns)
        EXPECT_EQ(grid.columnWidth(fresh.columnIndex(c.column)), c.width) << c.column.toStdString();
}

TEST_F(DataGridTest, FrozenColumnsStayInPlaceWhileTheRestScroll)
{
    setLines({{QStringLiteral("G1"), QStringLiteral("衬衫"), 2, 10.5}});
    DataGrid grid(lines.get());
    grid.setColumns(kColumns);
    // At 300 pixels wide, the 560 pixels of columns must scroll horizontally.
    grid.resize(300, 200);
    grid.show();
    QTableView *overlay = frozenOverlay(grid);
    ASSERT_NE(overlay, nullptr);

    grid.freezeColumns(2);
    EXPECT_EQ(grid.frozenCount(), 2);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(shownSections(*overlay), (QStringList{QStringLiteral("货品编码"), QStringLiteral("货品名称")}));
    // The overlay is as wide as the frozen columns: 90 + 120 = 210.
    EXPECT_EQ(overlay->width(), 90 + 120);

    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    // Guards the scroll checks below: without a scroll they would prove nothing.
    ASSERT_GT(grid.horizontalScrollBar()->value(), 0);
    EXPECT_LT(grid.columnViewportPosition(0), 0);  // the grid itself scrolled
    EXPECT_EQ(overlay->columnViewportPosition(0), 0); // the frozen columns did not

    grid.horizontalHeader()->resizeSection(1, 150); // widths follow the grid's
    // Widening section 1 to 150 widens the overlay to 90 + 150 = 240.
    EXPECT_EQ(overlay->width(), 90 + 150);

    grid.unfreeze();
    EXPECT_EQ(grid.frozenCount(), 0);
    EXPECT_FALSE(overlay->isVisible());
}

TEST_F(DataGridTest, BestFitWidensToTheContentsAndRestoreGoesBack)
{
    // A long name that does not fit the 120 set for the name column.
    setLines({{QStringLiteral("G1"), QStringLiteral("一件名字非常非常非常非常非常长的衬衫"), 2, 10.5}});
    DataGrid grid(lines.get());
    grid.setColumns(kColumns);
    const int name = lines->columnIndex(QStringLiteral("name"));
    grid.bestFitWidths();
    EXPECT_GT(grid.columnWidth(name), 120);
    // Best fit leaves the column at least as wide as the current row's name text in the grid's
    // font.
    EXPECT_GE(grid.columnWidth(name), grid.fontMetrics().horizontalAdvance(lines->text(QStringLiteral("name"))));
    grid.restoreWidths();
    // restoreWidths goes back to the width from setColumns.
    EXPECT_EQ(grid.columnWidth(name), 120);
}

// What the user did to the columns (a title dragged, an edge moved) comes back in a grid made
// again under the same key, until restore brings back the defined order and widths for good.
TEST_F(DataGridTest, RemembersMovedAndResizedColumnsUntilRestored)
{
    setLines({{QStringLiteral("G1"), QStringLiteral("衬衫"), 2, 10.5}});
    QTemporaryDir folder;
    platform::Settings settings(folder.filePath(QStringLiteral("settings.ini")));
    const QString key = QStringLiteral("SomeWindow.lines");
    const QStringList defined{QStringLiteral("goodsid"), QStringLiteral("name"), QStringLiteral("quantity"),
                              QStringLiteral("amount"), QStringLiteral("memo")};
    const QStringList moved{QStringLiteral("goodsid"), QStringLiteral("amount"), QStringLiteral("name"),
                            QStringLiteral("quantity"), QStringLiteral("memo")};
    const int name = lines->columnIndex(QStringLiteral("name"));
    // Makes a new grid on the same key, shows it, applies act, and returns the visible order and
    // name's width; the grid is destroyed on return, which is when its layout has to be saved for
    // the next one.
    const auto shownAgain = [&](const std::function<void(DataGrid &)> &act) {
        DataGrid grid(lines.get());
        grid.setColumns(kColumns);
        grid.rememberLayout(&settings, key);
        grid.show();
        act(grid);
        return std::pair{grid.shownColumns(), grid.columnWidth(name)};
    };

    // Shown as defined, the grid keeps nothing.
    EXPECT_EQ(shownAgain([](DataGrid &) {}), std::pair(defined, 120));
    // A layout that matches the definition leaves no entry under GridLayouts.
    EXPECT_TRUE(settings.value(QStringLiteral("GridLayouts"), key).isEmpty());

    // 金额 dragged before 货品名称, 货品名称 made wider; another window's grid is left alone.
    shownAgain([&](DataGrid &grid) {
        QHeaderView *header = grid.horizontalHeader();
        // moveSection works in visual indices, while logical indices are the dataset's column
        // positions; so amount's logical index is turned into its visual index and moved to visual
        // position 1, just after goodsid.
        header->moveSection(header->visualIndex(lines->columnIndex(QStringLiteral("amount"))), 1);
        header->resizeSection(name, 170);
    });
    // The next grid under the same key shows the moved order and the width of 170.
    EXPECT_EQ(shownAgain([](DataGrid &) {}), std::pair(moved, 170));
    {
        DataGrid other(lines.get());
        other.setColumns(kColumns);
        other.rememberLayout(&settings, QStringLiteral("OtherWindow.lines"));
        // A different key reads no stored layout, so this grid keeps the defined order.
        EXPECT_EQ(other.shownColumns(), defined);
    }

    // A column hidden while the grid closes keeps its remembered place and width.
    shownAgain([](DataGrid &grid) { grid.setColumnShown(QStringLiteral("name"), false); });
    // name was hidden when the previous grid closed; shown again here, it comes back at its
    // remembered place and width.
    EXPECT_EQ(shownAgain([](DataGrid &grid) { grid.setColumnShown(QStringLiteral("name"), true); }), std::pair(moved, 170));

    // Restore: the defined order and widths, now and in the grids made after it.
    EXPECT_EQ(shownAgain([](DataGrid &grid) { grid.restoreWidths(); }), std::pair(defined, 120));
    // Restore removes the stored entry, so later grids start from the definition too.
    EXPECT_TRUE(settings.value(QStringLiteral("GridLayouts"), key).isEmpty());
    EXPECT_EQ(shownAgain([](DataGrid &) {}), std::pair(defined, 120));
}

TEST_F(DataGridTest, BestFitFillsTheGridsWidthWhenTheContentsLeaveRoom)
{
    setLines({{QStringLiteral("G1"), QStringLiteral("衬衫"), 2, 10.5}});
    DataGrid grid(lines.get());
    grid.setColumns(kColumns);
    // At 900 wide the five columns (560) and their short contents leave room to spare.
    grid.resize(900, 300);
    grid.show();
    grid.bestFitWidths();
    int total = 0;
    for (const QString &column : grid.shownColumns())
        total += grid.columnWidth(lines->columnIndex(column));
    // Best fit spreads the spare room so the shown widths add up to exactly the viewport width.
    EXPECT_EQ(total, grid.viewport()->width());
    EXPECT_GE(grid.columnWidth(lines->columnIndex(QStringLiteral("name"))),
              grid.fontMetrics().horizontalAdvance(QStringLiteral("衬衫")));
}

TEST_F(DataGridTest, CurrentRowFollowsTheDatasetAndClicks)
{
    setLines({{QStringLiteral("G1"), QStringLiteral("衬衫"), 1, 1},
              {QStringLiteral("G2"), QStringLiteral("长裤"), 2, 2},
              {QStringLiteral("G3"), QStringLiteral("外套"), 3, 3}});
    DataGrid grid(lines.get());
    grid.setColumns(kColumns);
    grid.resize(600, 300);
    grid.show();
    // The grid starts on the dataset's current row, which is 0 after the refresh.
    EXPECT_EQ(grid.currentIndex().row(), 0);

    // Moving the dataset moves the grid's current index.
    lines->setCurrentRow(2);
    EXPECT_EQ(grid.currentIndex().row(), 2);
    EXPECT_EQ(grid.rowCount(), 3);

    const QModelIndex second = grid.model()->index(1, lines->columnIndex(QStringLiteral("name")));
    // visualRect is in viewport coordinates, so the click goes to the viewport at the centre of
    // row 1's name cell.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(second).center());
    EXPECT_EQ(lines->currentRow(), 1);
    EXPECT_EQ(lines->text(QStringLiteral("goodsid")), QStringLiteral("G2"));
    // The click also sets the current column by name.
    EXPECT_EQ(grid.currentColumn(), QStringLiteral("name"));
}

TEST_F(DataGridTest, TypedCellsGoIntoTheDatasetUnlessLocked)
{
    setLines({{QStringLiteral("G1"), QStringLiteral("衬衫"), 1, 1234.5}});
    DataGrid grid(lines.get());
    grid.setColumns(kColumns);
    grid.resize(600, 300);
    grid.show();
    EXPECT_EQ(grid.cellText(0, QStringLiteral("amount")), QStringLiteral("1,234.50"));
    // A new grid is read-only, so no editor opens.
    EXPECT_EQ(grid.openEditor(QStringLiteral("name")), nullptr); // read-only grid

    grid.setReadOnly(false);
    auto *amount = qobject_cast<QLineEdit *>(grid.openEditor(QStringLiteral("amount")));
    ASSERT_NE(amount, nullptr);
    // The editor shows the raw value 1234.5, not the grouped display text 1,234.50.
    EXPECT_EQ(amount->text(), QStringLiteral("1234.5"));
    grid.commitEdit(); // unchanged: the row is not put into editing
    // Committing text that was not changed leaves the dataset in Browse.
    EXPECT_EQ(lines->state(), store::Dataset::State::Browse);

    amount = qobject_cast<QLineEdit *>(grid.openEditor(QStringLiteral("amount")));
    ASSERT_NE(amount, nullptr);
    amount->setText(QStringLiteral("1,000.25"));
    grid.commitEdit();
    EXPECT_EQ(lines->state(), store::Dataset::State::Edit);
    EXPECT_EQ(grid.cellText(0, QStringLiteral("amount")), QStringLiteral("1,000.25"));
    // The typed group separator is accepted: 1,000.25 is stored as 10002500 units.
    EXPECT_EQ(Money::fromVariant(lines->value(QStringLiteral("amount"))), Money::fromUnits(10002500));

    grid.setColumnReadOnly(QStringLiteral("name"), true);
    EXPECT_EQ(grid.openEditor(QStringLiteral("name")), nullptr);
    grid.setColumnReadOnly(QStringLiteral("name"), false);
    // Clearing the column lock lets the name editor open again.
    EXPECT_NE(grid.openEditor(QStringLiteral("name")), nullptr);
}

// Typed text that a numeric column cannot take is told and never written: the editor stays open
// with it until it is corrected, and leaving edit mode (a cancel) drops it quietly.
TEST_F(DataGridTest, RefusedNumbersKeepTheCellInEdit)
{
    setLines({{QStringLiteral("G1"), QStringLiteral("衬衫"), 7, 10}});
    DataGrid grid(lines.get());
    grid.setColumns(kColumns);
    grid.resize(600, 300);
    grid.show();
    platform::ScriptedMessages messages;
    messages.setLenient(true);
    grid.setMessages(&messages);
    grid.setReadOnly(false);

    struct Case {
        const char *column;
        const char *typed;
        bool accepted;
    };
    // Refused: letters, a fraction or 99999999999 in quantity, and 1e20 or nan in amount;
    // accepted: a negative number and full-width digits.
    const Case cases[] = {
        {"quantity", "abc", false}, {"quantity", "1.5", false}, {"quantity", "99999999999", false},
        {"amount", "1e20", false},  {"amount", "nan", false},   {"quantity", "-3", true},
        {"quantity", "１２", true},  {"amount", "１２.５", true},
    };
    for (const Case &c : cases) {
        messages.clear();
        const QString column = QString::fromUtf8(c.column);
        // Each case opens its editor fresh on the current row.
        auto *edit = qobject_cast<QLineEdit *>(grid.openEditor(column));
        ASSERT_NE(edit, nullptr) << c.typed;
        const QVariant before = lines->value(column);
        edit->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(grid.commitEdit(), c.accepted) << c.typed;
        EXPECT_EQ(messages.shown().size(), c.accepted ? 0 : 1) << c.typed;
        if (c.accepted)
            continue;
        // A refused commit changes neither the dataset value nor the editor's text, and shows one
        // message with this caption.
        EXPECT_EQ(lines->value(column), before) << c.typed << ": nothing is written";
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.typed)) << "the editor keeps what was typed";
        EXPECT_EQ(messages.shown().value(0).caption, QStringLiteral("提示信息"));
        // Closes the refused editor so the next case can open its own.
        grid.discardEdit();
    }
    // The last accepted entries win: full-width 12 in quantity, and 12.5 in amount, which is
    // 125000 units.
    EXPECT_EQ(lines->value(QStringLiteral("quantity")).toLongLong(), 12);
    EXPECT_EQ(Money::fromVariant(lines->value(QStringLiteral("amount"))), Money::fromUnits(125000));

    // Cancelling: a refused text is dropped without a second message.
    auto *edit = qobject_cast<QLineEdit *>(grid.openEditor(QStringLiteral("quantity")));
    ASSERT_NE(edit, nullptr);
    edit->setText(QStringLiteral("abc"));
    messages.clear();
    // Switching to read-only ends editing; the refused abc is dropped with no message and the
    // quantity stays 12.
    grid.setReadOnly(true);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(lines->value(QStringLiteral("quantity")).toLongLong(), 12);
}

TEST_F(DataGridTest, PickColumnsOpenAnEditorWithAPickButton)
{
    setLines({{QStringLiteral("G1"), QStringLiteral("衬衫"), 1, 1}});
    DataGrid grid(lines.get());
    grid.setColumns(kColumns);
    grid.resize(600, 300);
    grid.show();
    grid.setReadOnly(false);
    // Locked against typing, yet the pick below still gives it an editor.
    grid.setColumnReadOnly(QStringLiteral("goodsid"), true); // picked, not typed
    int picks = 0;
    grid.setColumnPick(QStringLiteral("goodsid"), [&] {
        ++picks;
        lines->setValue(QStringLiteral("goodsid"), QStringLiteral("G9"));
    });

    QWidget *editor = grid.openEditor(QStringLiteral("goodsid"));
    ASSERT_NE(editor, nullptr);
    // The editor is a container bound to goodsid, holding a read-only line edit and a tool button
    // marked by the pickButton property.
    EXPECT_EQ(components::boundColumn(editor), QStringLiteral("goodsid"));
    auto *edit = editor->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isReadOnly());
    QToolButton *button = nullptr;
    for (QToolButton *b : editor->findChildren<QToolButton *>())
        if (b->property("pickButton").toBool())
            button = b;
    ASSERT_NE(button, nullptr);
    button->click();
    // Waits for the pick to run, in case it runs later from the event loop and not within click.
    EXPECT_TRUE(QTest::qWaitFor([&] { return picks == 1; }));
    EXPECT_EQ(grid.cellText(0, QStringLiteral("goodsid")), QStringLiteral("G9"));

    grid.setReadOnly(true);
    // Once the grid is read-only, even a pick column opens no editor.
    EXPECT_EQ(grid.openEditor(QStringLiteral("goodsid")), nullptr);
}

// In edit mode Return (and Tab) walk the cells that take entry, locked ones passed, on into the
// next row; an open editor is written first, and a refused one stays. Typing into a cell that takes
// nothing is said.
TEST_F(DataGridTest, ReturnWalksTheCellsThatTakeEntry)
{
    setLines({{QStringLiteral("G1"), QStringLiteral("衬衫"), 1, 1}, {QStringLiteral("G2"), QStringLiteral("长裤"), 2, 2}});
    DataGrid grid(lines.get());
    grid.setColumns(kColumns);
    grid.resize(700, 300);
    grid.show();
    // Key clicks need the grid's window to be active, so that QApplication::focusWidget is the
    // editor once one opens.
    grid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    platform::ScriptedMessages messages;
    messages.setLenient(true);
    grid.setMessages(&messages);
    grid.setReadOnly(false);
    // With name and amount locked, only goodsid, quantity and memo take entry.
    grid.setColumnReadOnly(QStringLiteral("name"), true);
    grid.setColumnReadOnly(QStringLiteral("amount"), true);
    const auto focusCell = [&](int row, const char *column) { // as Tab gives it
        grid.setCurrentIndex(grid.model()->index(row, lines->columnIndex(QString::fromUtf8(column))));
        grid.setFocus(Qt::TabFocusReason);
    };
    focusCell(0, "goodsid");
    ASSERT_TRUE(grid.hasFocus());

    const auto at = [&] { return std::make_pair(grid.currentIndex().row(), grid.currentColumn()); };
    using At = std::pair<int, QString>;
    // Return from goodsid passes the locked name and stops on quantity.
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(at(), At(0, QStringLiteral("quantity")));
    QTest::keyClick(&grid, Qt::Key_5); // opens the editor, which takes the key
    ASSERT_TRUE(grid.isEditing());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(grid.isEditing());
    // Return in the editor writes 5 first, then moves past the locked amount to memo.
    EXPECT_EQ(lines->value(QStringLiteral("quantity")).toInt(), 5);
    EXPECT_EQ(at(), At(0, QStringLiteral("memo")));
    QTest::keyClick(&grid, Qt::Key_Return);
    // From the last entry cell of row 0, Return goes on to row 1's first entry cell; Tab below
    // takes the same step.
    EXPECT_EQ(at(), At(1, QStringLiteral("goodsid")));
    QTest::keyClick(&grid, Qt::Key_Tab);
    EXPECT_EQ(at(), At(1, QStringLiteral("quantity")));

    QTest::keyClicks(&grid, QStringLiteral("x"));
    ASSERT_TRUE(grid.isEditing());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // x is refused for quantity, so the editor stays open on the same cell, with one message.
    EXPECT_TRUE(grid.isEditing()) << "a refused number stays in edit";
    EXPECT_EQ(at(), At(1, QStringLiteral("quantity")));
    EXPECT_EQ(messages.shown().size(), 1);
    grid.discardEdit();

    QTest::keyClick(&grid, Qt::Key_Return);
    // The first Return goes to memo, and the second has nowhere to go because row 1 is the last
    // row.
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(at(), At(1, QStringLiteral("memo"))) << "the last cell of the last row stays";

    messages.clear();
    focusCell(1, "name");
    // name is locked and has no lookup, so the typed z opens no editor and a message is shown.
    QTest::keyClicks(&grid, QStringLiteral("z"));
    EXPECT_FALSE(grid.isEditing());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().value(0).text, QStringLiteral("此格不能输入！"));
    // The typed z does not reach the cell, which keeps its text.
    EXPECT_EQ(grid.cellText(1, QStringLiteral("name")), QStringLiteral("长裤"));
}

// A locked column with a lookup takes typed text: its lookup fills the row, or refuses the text,
// which then stays in edit. F2 on the cell runs its pick.
TEST_F(DataGridTest, TypedTextOfALookupColumnGoesToItsLookup)
{
    setLines({{QStringLiteral("G1"), QStringLiteral("衬衫"), 1, 1}});
    DataGrid grid(lines.get());
    grid.setColumns(kColumns);
    grid.resize(700, 300);
    grid.show();
    grid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    grid.setReadOnly(false);
    // goodsid is locked but has both a pick and a lookup; name is locked with neither.
    grid.setColumnReadOnly(QStringLiteral("goodsid"), true);
    grid.setColumnReadOnly(QStringLiteral("name"), true);
    int picks = 0;
    grid.setColumnPick(QStringLiteral("goodsid"), [&] { ++picks; });
    QStringList looked;
    // The lookup gets the whole typed text, matches G2 ignoring case, and fills goodsid and name
    // itself; a false return means refused.
    grid.setColumnLookup(QStringLiteral("goodsid"), [&](const QString &typed) {
        looked << typed;
        if (typed.compare(QStringLiteral("G2"), Qt::CaseInsensitive) != 0)
            return false;
        lines->setValue(QStringLiteral("goodsid"), QStringLiteral("G2"));
        lines->setValue(QStringLiteral("name"), QStringLiteral("长裤"));
        return true;
    });
    grid.focusCell(QStringLiteral("goodsid"));

    // A locked column with a lookup still opens an editor for typing.
    QTest::keyClick(&grid, Qt::Key_Z); // opens the editor, which takes the keys after it
    ASSERT_TRUE(grid.isEditing());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(looked, QStringList{QStringLiteral("zz")});
    // The lookup refused zz, so the editor stays open with it and the cell keeps G1.
    EXPECT_TRUE(grid.isEditing());
    auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("zz"));
    EXPECT_EQ(grid.cellText(0, QStringLiteral("goodsid")), QStringLiteral("G1"));

    QTest::keyClicks(edit, QStringLiteral("g2")); // the refused text is selected: typing replaces it
    QTest::keyClick(edit, Qt::Key_Return);
    // The lookup got g2 and accepted it, so editing ends.
    EXPECT_FALSE(grid.isEditing());
    EXPECT_EQ(looked.last(), QStringLiteral("g2"));
    // The cell shows G2 as the lookup wrote it, not the typed g2.
    EXPECT_EQ(grid.cellText(0, QStringLiteral("goodsid")), QStringLiteral("G2")) << "as the lookup wrote it";
    EXPECT_EQ(grid.cellText(0, QStringLiteral("name")), QStringLiteral("长裤"));
    // After the lookup, focus moves past the locked name to quantity.
    EXPECT_EQ(grid.currentColumn(), QStringLiteral("quantity"));

    grid.focusCell(QStringLiteral("goodsid"));
    QTest::keyClick(&grid, Qt::Key_F2);
    EXPECT_EQ(picks, 1);
    QTest::keyClick(&grid, Qt::Key_Down, Qt::AltModifier);
    // F2 and Alt+Down both run the pick, once each.
    EXPECT_EQ(picks, 2);
    EXPECT_EQ(looked.size(), 2) << "a pick looks nothing up";
}

TEST_F(DataGridTest, ColumnBackgroundsArePaintedUnderTheRowColour)
{
    setLines({{QStringLiteral("G1"), QStringLiteral("衬衫"), 1, 1},
              {QStringLiteral("G2"), QStringLiteral("长裤"), 2, 2},
              {QStringLiteral("G3"), QStringLiteral("外套"), 3, 3}});
    DataGrid grid(lines.get());
    grid.setColumns(kColumns);
    grid.resize(600, 300);
    grid.show();
    // The column colour that the pixel checks look for.
    const QColor figures(0xE6, 0xFF, 0xFF);
    const QColor highlight(Qt::yellow);
    // The mixed-case name still finds amount, as column names ignore case.
    grid.setColumnColour(QStringLiteral("Amount"), figures); // names ignore case
    // An invalid colour for every row but 2 leaves those rows to the column colours.
    grid.setRowColour([&](int row) { return row == 2 ? highlight : QColor(); });

    // A corner of each cell, away from its text; row 0 is the current (selected) row.
    const QImage shot = grid.viewport()->grab().toImage();
    auto background = [&](int row, const char *column) {
        const QRect cell = grid.visualRect(grid.model()->index(row, lines->columnIndex(QString::fromLatin1(column))));
        // Samples a point 2 pixels inside the cell's top-left corner, clear of the text.
        return QColor(shot.pixel(cell.topLeft() + QPoint(2, 2)));
    };
    EXPECT_EQ(background(1, "amount"), figures);
    EXPECT_NE(background(1, "name"), figures);
    // The row colour covers row 2's amount cell too, so it is painted over the column colour.
    EXPECT_EQ(background(2, "amount"), highlight);
    EXPECT_EQ(background(2, "name"), highlight);
    // Row 0 is current and selected, so its selection colour shows instead of the column colour.
    EXPECT_NE(background(0, "amount"), figures);
}
