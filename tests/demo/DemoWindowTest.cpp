// The first run: start-up fills the demo account set "001" it creates and no other, and the
// document windows show its documents with their lines. With TB_SHOTS set to a folder, the
// receipt window is saved there as a picture (the README's). Grids of every kind over the demo
// documents export to a workbook and a CSV text that read back as the grids show them; a report
// build that is cancelled leaves the earlier result.

#include "app/Windows.h"
#include "components/ChildWindow.h"
#include "components/DataGrid.h"
#include "components/DateBox.h"
#include "components/GridExport.h"
#include "platform/LongWork.h"
#include "platform/DatabaseServer.h"
#include "platform/ScriptedMessages.h"
#include "shell/MainWindow.h"
#include "shell/Session.h"
#include "store/DataModule.h"

#include "../support/QueryRows.h"
#include "../support/SheetFiles.h"
#include "store/Dataset.h"
#include "store/Money.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DemoWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Settings settings(folder.filePath(QStringLiteral("settings.ini")));
        settings.setDataFolder(folder.filePath(QStringLiteral("data")));
        session = std::make_unique<shell::Session>(settings, messages, shell::SessionOptions{QStringLiteral(TB_BIN_DIR), 0, {}});
    }

    void TearDown() override
    {
        EXPECT_EQ(messages.failures(), QStringList());
        EXPECT_TRUE(messages.pending().isEmpty());
    }

    QString count(const QString &database, const char *table)
    {
        EXPECT_TRUE(session->data().connectTo(database));
        return testsupport::queryRows(session->data().connection(),
                                      QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromUtf8(table)));
    }

    // The rows of QUERY on the registry database `system` (which the data module, made for
    // account sets, does not open).
    QString registry(const QString &query)
    {
        QSqlDatabase db = session->server().open(QStringLiteral("system")).value();
        EXPECT_TRUE(db.isOpen());
        const QString rows = testsupport::queryRows(db, query);
        platform::DatabaseServer::closeConnection(db);
        return rows;
    }

    // As the account-set choice and the sign-in leave it.
    void signIn(const QString &database)
    {
        store::SessionContext &context = session->data().context;
        const QStringList account = registry(QStringLiteral("SELECT accountname, substr(coalesce(begindate, ''), 1, 10) "
                                                            "FROM account WHERE accountno = '%1'")
                                                  .arg(database))
                                        .split(QLatin1Char(','));
        ASSERT_EQ(account.size(), 2);
        context.accountSetCode = database;
        context.accountSetName = account[0];
        context.beginDate = account[1];
        ASSERT_TRUE(session->data().connectTo(database));
        context.userName = QStringLiteral("admin");
        context.userId = 1;
        context.mayCancelAudit = true;
    }

    // Exports GRID to both formats and compares what a spreadsheet reads with what the grid
    // shows, cell by cell: titles (lines joined by a space), rows, footer. Numeric columns hold
    // numbers, money exact to four decimals.
    void exportAndCompare(const QString &what, const components::DataGrid &grid)
    {
        SCOPED_TRACE(what.toStdString());
        const QStringList columns = grid.shownColumns();
        const store::Dataset *ds = grid.dataset();
        QStringList titles;
        for (const QString &c : columns)
            titles << grid.title(c).replace(QLatin1Char('\r'), QLatin1Char(' ')).simplified(); // empty lines dropped
        bool footer = false;
        for (const QString &c : columns)
            footer = footer || !grid.footerText(c).isEmpty();
        const int rows = grid.rowCount();
        ASSERT_GT(rows, 0);

        const QString book = folder.filePath(what + QStringLiteral(".xlsx"));
        const components::ExportResult written = components::exportGrid(grid, book, components::ExportFormat::Workbook);
        ASSERT_TRUE(written.ok()) << written.error().toStdString();
        const testsupport::Sheet sheet = testsupport::readWorkbook(book);
        ASSERT_EQ(sheet.size(), 1 + rows + (footer ? 1 : 0));
        for (int c = 0; c < columns.size(); ++c) {
            const QString &column = columns[c];
            EXPECT_EQ(sheet[0].value(c).text, titles[c]);
            const int logical = ds->columnIndex(column);
            const store::ColumnType type = ds->columnType(logical);
            const bool numeric = type == store::ColumnType::Integer || type == store::ColumnType::Money
                                 || type == store::ColumnType::Number;
            for (int r = 0; r < rows; ++r) {
                const testsupport::SheetCell &cell = sheet[r + 1].value(c);
                ASSERT_EQ(cell.shown(), grid.cellText(r, column)) << column.toStdString() << " row " << r;
                if (numeric) {
                    EXPECT_NE(cell.kind, testsupport::SheetCell::Kind::Text) << column.toStdString();
                }
                if (type == store::ColumnType::Money && cell.kind == testsupport::SheetCell::Kind::Number) {
                    EXPECT_EQ(store::Money::fromDouble(cell.number).units(),
                              store::Money::fromVariant(ds->valueAt(r, logical)).units());
                }
            }
            if (footer) {
                EXPECT_EQ(sheet[rows + 1].value(c).shown(), grid.footerText(column)) << column.toStdString();
            }
        }

        const QString text = folder.filePath(what + QStringLiteral(".csv"));
        ASSERT_TRUE(components::exportGrid(grid, text, components::ExportFormat::Csv).ok());
        bool bom = false;
        const QVector<QStringList> records = testsupport::readCsv(text, &bom);
        EXPECT_TRUE(bom);
        ASSERT_EQ(records.size(), 1 + rows + (footer ? 1 : 0));
        EXPECT_EQ(records[0], titles);
        const QLocale grouped(QLocale::English, QLocale::UnitedStates);
        for (int c = 0; c < columns.size(); ++c) {
            const bool money = ds->columnType(ds->columnIndex(columns[c])) == store::ColumnType::Money;
            for (int r = 1; r < records.size(); ++r) {
                const QString field = records[r].value(c);
                const QString shown = money && !field.isEmpty() ? grouped.toString(field.toDouble(), 'f', 2) : field;
                const QString expected = r <= rows ? grid.cellText(r - 1, columns[c]) : grid.footerText(columns[c]);
                ASSERT_EQ(shown, expected) << columns[c].toStdString() << " record " << r;
            }
        }
    }

    QTemporaryDir folder;
    platform::ScriptedMessages messages;
    std::unique_ptr<shell::Session> session;
};

// Sets a report window's date range (which makes its result out of date).
void selectDates(QWidget *report, const QString &from, const QString &to)
{
    const QList<components::DateBox *> dates = report->findChildren<components::DateBox *>();
    ASSERT_EQ(dates.size(), 2);
    dates[0]->setDateText(from);
    dates[1]->setDateText(to);
}

QPushButton *buttonOf(QWidget *window, const QString &caption)
{
    for (QPushButton *b : window->findChildren<QPushButton *>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

TEST_F(DemoWindowTest, FirstRunFillsTheDemoAccountSetAndNoOther)
{
    shell::prepareAccountSets(*session);
    ASSERT_TRUE(session->accountSets().create(QStringLiteral("002"), QStringLiteral("新帐套")).ok());
    shell::prepareAccountSets(*session); // not a first run any more: nothing is made or filled again

    const char *tables[] = {"货品", "purchase", "sales", "stock"};
    for (const char *table : tables) {
        EXPECT_NE(count(QStringLiteral("001"), table), QStringLiteral("0")) << table;
        EXPECT_EQ(count(QStringLiteral("002"), table), QStringLiteral("0")) << table;
    }
    EXPECT_EQ(registry(QStringLiteral("SELECT accountno, accountname FROM account ORDER BY accountno")),
              QStringLiteral("001,演示帐套;002,新帐套"));
}

TEST_F(DemoWindowTest, DocumentWindowsShowTheDemoDocumentsWithTheirLines)
{
    shell::prepareAccountSets(*session);
    signIn(QStringLiteral("001"));
    shell::MainWindow main(*session, app::mainProgramWindows());
    main.resize(1280, 760);
    main.show();

    struct Entry {
        int group, position;
        const char *name;
        int row; // the document shown
    };
    const Entry entries[] = {{3, 0, "销售发货单", 3}, {2, 0, "采购收货单", 6}, {4, 0, "进仓单", 4}, {4, 1, "出仓单", 4}};
    for (const Entry &entry : entries) {
        main.openEntry(entry.group, entry.position);
        components::ChildWindow *window = main.activeChild();
        ASSERT_NE(window, nullptr) << entry.name;
        auto *pages = window->findChild<QTabWidget *>();
        ASSERT_NE(pages, nullptr);
        auto *list = qobject_cast<components::DataGrid *>(pages->widget(0)->findChild<components::DataGrid *>());
        ASSERT_NE(list, nullptr);
        ASSERT_GT(list->model()->rowCount(), entry.row) << entry.name;
        list->setCurrentIndex(list->model()->index(entry.row, 0));
        pages->setCurrentIndex(1);
        QApplication::processEvents();
        auto *lines = pages->widget(1)->findChild<components::DataGrid *>();
        ASSERT_NE(lines, nullptr);
        EXPECT_GE(lines->model()->rowCount(), 1) << entry.name; // the lines of the document shown

        if (const QString shots = qEnvironmentVariable("TB_SHOTS"); !shots.isEmpty()) {
            QDir().mkpath(shots);
            EXPECT_TRUE(main.grab().save(QDir(shots).filePath(QString::fromUtf8(entry.name) + QStringLiteral(".png"))));
        }
    }
}

TEST_F(DemoWindowTest, GridsOfEveryKindExportAsTheyShow)
{
    shell::prepareAccountSets(*session);
    signIn(QStringLiteral("001"));
    shell::MainWindow main(*session, app::mainProgramWindows());
    main.resize(1280, 760);
    main.show();

    // A document list and the line grid, with its size columns, of a sales delivery.
    main.openEntry(3, 0);
    components::ChildWindow *delivery = main.activeChild();
    ASSERT_NE(delivery, nullptr);
    auto *pages = delivery->findChild<QTabWidget *>();
    ASSERT_NE(pages, nullptr);
    auto *list = pages->widget(0)->findChild<components::DataGrid *>();
    ASSERT_NE(list, nullptr);
    exportAndCompare(QStringLiteral("list"), *list);
    list->setCurrentIndex(list->model()->index(3, 0));
    pages->setCurrentIndex(1);
    QApplication::processEvents();
    auto *lines = pages->widget(1)->findChild<components::DataGrid *>();
    ASSERT_NE(lines, nullptr);
    exportAndCompare(QStringLiteral("lines"), *lines);

    // The sales report's result, built for everything.
    main.openEntry(3, 2);
    components::ChildWindow *report = main.activeChild();
    ASSERT_NE(report, nullptr);
    QPushButton *execute = buttonOf(report, QStringLiteral("执行查询"));
    ASSERT_NE(execute, nullptr);
    selectDates(report, QStringLiteral("2026-08-01"), QStringLiteral("2026-11-30"));
    execute->click();
    auto *result = qobject_cast<components::DataGrid *>(report->workingGrid());
    ASSERT_NE(result, nullptr);
    exportAndCompare(QStringLiteral("report"), *result);
}

TEST_F(DemoWindowTest, ACancelledReportBuildLeavesTheEarlierResult)
{
    shell::prepareAccountSets(*session);
    signIn(QStringLiteral("001"));
    shell::MainWindow main(*session, app::mainProgramWindows());
    main.show();
    main.openEntry(3, 2);
    components::ChildWindow *report = main.activeChild();
    ASSERT_NE(report, nullptr);
    QPushButton *execute = buttonOf(report, QStringLiteral("执行查询"));
    ASSERT_NE(execute, nullptr);
    const auto resultRows = [this] {
        return testsupport::queryRows(session->data().connection(), QStringLiteral("SELECT * FROM stemp3 ORDER BY rowid"));
    };
    auto *result = qobject_cast<components::DataGrid *>(report->workingGrid());
    ASSERT_NE(result, nullptr);

    selectDates(report, QStringLiteral("2026-08-01"), QStringLiteral("2026-11-30"));
    execute->click();
    const QString built = resultRows();
    const int shown = result->rowCount();
    ASSERT_GT(shown, 0);

    // Another selection, cancelled as soon as the build lets the window paint: the earlier result
    // stays in the work table and the grid.
    selectDates(report, QStringLiteral("2026-09-01"), QStringLiteral("2026-09-30"));
    QTimer::singleShot(0, report, [report] {
        if (auto *work = report->findChild<platform::LongWork *>())
            work->cancel();
    });
    execute->click();
    EXPECT_EQ(resultRows(), built);
    EXPECT_EQ(result->rowCount(), shown);
    // Built without a cancel, that selection gives another result: the cancel did stop a build.
    execute->click();
    EXPECT_NE(resultRows(), built);
    EXPECT_TRUE(messages.shown().isEmpty()); // a cancel is no failure to tell
}

} // namespace

