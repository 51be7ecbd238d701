// Export of a grid to a workbook and to a CSV text, read back cell by cell: shown columns in
// their shown order under one-line titles, typed cells, the footer as a last row; and a failed
// or cancelled export leaves an earlier file as it was.

#include "ComponentFixture.h"

#include "components/DataGrid.h"
#include "components/GridExport.h"
#include "platform/LongWork.h"

#include "SheetFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using components::DataGrid;
using components::ExportFormat;
using testsupport::SheetCell;

namespace {

// Each test starts from the three rows inserted below, shown through a grid, with files written
// into a temporary folder that is removed with the fixture.
class GridExportTest : public ComponentTest {
protected:
    void SetUp() override
    {
        // The inserts below use the base fixture's sql and lines, so the base fixture's SetUp runs
        // first.
        ComponentTest::SetUp();
        // A comma, quotes and a line break; a negative amount with four decimals; a date with a
        // time of day; a row of nulls (an empty check box shows as not set).
        sql(QStringLiteral("INSERT INTO line (goodsid, name, quantity, amount, paid, date, color) VALUES "
                           "('A01', '衬衫, 白', 3, 1234.5678, 1, '2026-11-03', '白'), "
                           "('B02', '裤子', -2, -12.3456, 0, '2026-11-04 09:30:00', '蓝'), "
                           "('C03', 'say \"hi\"' || char(10) || '二行', NULL, NULL, NULL, NULL, NULL)"));
        // The model is read again after the insert so the grid built on it sees the three rows. A
        // failed ASSERT in SetUp keeps the test body from running.
        ASSERT_TRUE(lines->refresh());
        // The grid is given a raw pointer to the base fixture's model, so that model must outlive
        // the grid.
        grid = std::make_unique<DataGrid>(lines.get());
        // Not the table's order; colour listed but hidden, memo and colorNo not listed.
        grid->setColumns({{QStringLiteral("name"), QStringLiteral("货品名称"), 120},
                          {QStringLiteral("goodsid"), QStringLiteral("货品\r编码"), 80},
                          {QStringLiteral("date"), QStringLiteral("日期"), 80},
                          {QStringLiteral("color"), QStringLiteral("颜色"), 60},
                          {QStringLiteral("amount"), QStringLiteral("金额"), 90},
                          {QStringLiteral("quantity"), QStringLiteral("数量"), 60},
                          {QStringLiteral("paid"), QStringLiteral("已付"), 40}});
        // Colour stays in the column list but is hidden, so exports leave it out and kTitles has
        // six entries, not seven.
        grid->setColumnShown(QStringLiteral("color"), false);
        grid->setFooterText(QStringLiteral("name"), QStringLiteral("合计"));
        // Footer sums skip nulls. Quantity is 3 + (-2) = 1 and amount is 1234.5678 + (-12.3456) =
        // 1222.2222, as the expected footer rows show.
        grid->setFooterSums({QStringLiteral("quantity"), QStringLiteral("amount")});
    }

    // Joins a file name onto the temporary folder, so nothing is written outside it.
    QString path(const QString &name) const { return QDir(folder.path()).filePath(name); }

    QTemporaryDir folder;
    std::unique_ptr<DataGrid> grid;
};

// A workbook cell as text: "text" quoted, numbers with their format, booleans TRUE/FALSE.
QString describe(const SheetCell &cell)
{
    // A number is shown as its stored text plus its cell format. A date reads as a number in the
    // yyyy-mm-dd format, for example "46329 yyyy-mm-dd".
    switch (cell.kind) {
    // An empty cell gives an empty string, so it matches the "" entries in the expected rows.
    case SheetCell::Kind::Empty: return {};
    case SheetCell::Kind::Text: return QLatin1Char('"') + cell.text + QLatin1Char('"');
    case SheetCell::Kind::Boolean: return cell.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case SheetCell::Kind::Number: return cell.text + QLatin1Char(' ') + cell.format;
    }
    // Reached only for a kind value outside the enumerators, since the switch has no default.
    return {};
}

// Holds the shown columns in shown order, without hidden colour. The title with "\r" becomes one
// line with a space in its place.
const QStringList kTitles = {QStringLiteral("货品名称"), QStringLiteral("货品 编码"), QStringLiteral("日期"),
                             QStringLiteral("金额"), QStringLiteral("数量"), QStringLiteral("已付")};

} // namespace

TEST_F(GridExportTest, WorkbookHoldsTypedCellsUnderTheShownTitles)
{
    const QString file = path(QStringLiteral("lines.xlsx"));
    // The value checked is 3, the count of data rows, even though the sheet also holds a title row
    // and a footer row.
    const components::ExportResult result = components::exportGrid(*grid, file, ExportFormat::Workbook);
    ASSERT_TRUE(result.ok()) << result.error().toStdString();
    EXPECT_EQ(result.value(), 3);

    // Dates keep only the day: the second row's 09:30 adds no fraction. Amounts keep all four
    // decimals under a two-decimal format. The null row shows its check box as FALSE and leaves
    // the other typed cells empty.
    const QVector<QStringList> expected = {
        {"\"货品名称\"", "\"货品 编码\"", "\"日期\"", "\"金额\"", "\"数量\"", "\"已付\""},
        {"\"衬衫, 白\"", "\"A01\"", "46329 yyyy-mm-dd", "1234.5678 #,##0.00", "3 General", "TRUE"},
        {"\"裤子\"", "\"B02\"", "46330 yyyy-mm-dd", "-12.3456 #,##0.00", "-2 General", "FALSE"},
        {"\"say \"hi\"\n二行\"", "\"C03\"", "", "", "", "FALSE"},
        {"\"合计\"", "", "", "1222.2222 #,##0.00", "1 General", ""},
    };
    const testsupport::Sheet sheet = testsupport::readWorkbook(file);
    ASSERT_EQ(sheet.size(), expected.size());
    for (int r = 0; r < sheet.size(); ++r) {
        QStringList got;
        // Only the six title columns are read. The check after this makes sure no seventh cell,
        // such as hidden colour, was written.
        for (int c = 0; c < kTitles.size(); ++c)
            got << describe(sheet[r].value(c));
        EXPECT_EQ(got, expected[r]) << "row " << r + 1;
        EXPECT_LE(sheet[r].size(), kTitles.size()) << "row " << r + 1;
    }
    // What a spreadsheet shows is what the grid shows.
    for (int c = 0; c < kTitles.size(); ++c) {
        // Column c of the sheet is the c-th shown column, so the order in kTitles must match
        // shownColumns.
        const QString column = grid->shownColumns().at(c);
        // Sheet row r + 1 holds grid row r, because sheet row 0 holds the titles.
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(sheet[r + 1].value(c).shown(), grid->cellText(r, column)) << column.toStdString();
        // The footer lands in sheet row 4, after the title row and the three data rows.
        EXPECT_EQ(sheet[4].value(c).shown(), grid->footerText(column)) << column.toStdString();
    }
}

TEST_F(GridExportTest, CsvIsUtf8WithMarkAndQuotedFields)
{
    const QString file = path(QStringLiteral("lines.csv"));
    const components::ExportResult result = components::exportGrid(*grid, file, ExportFormat::Csv);
    ASSERT_TRUE(result.ok()) << result.error().toStdString();

    // readCsv reports through this flag whether the file began with a UTF-8 byte-order mark.
    bool bom = false;
    const QVector<QStringList> records = testsupport::readCsv(file, &bom);
    EXPECT_TRUE(bom);
    // Unlike the workbook, the CSV writes a date as yyyy-MM-dd text without the time, booleans as
    // True/False, and amounts with their full four decimals.
    const QVector<QStringList> expected = {
        kTitles,
        {"衬衫, 白", "A01", "2026-11-03", "1234.5678", "3", "True"},
        {"裤子", "B02", "2026-11-04", "-12.3456", "-2", "False"},
        {"say \"hi\"\n二行", "C03", "", "", "", "False"},
        {"合计", "", "", "1222.2222", "1", ""},
    };
    EXPECT_EQ(records, expected);

    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // Checked on the raw bytes: records end in CRLF, inner quotes are doubled, the line break
    // inside a field stays a bare LF within its quotes, and plain fields such as C03 are not
    // quoted.
    EXPECT_TRUE(bytes.contains("\r\n\"say \"\"hi\"\"\n二行\",C03,,,,False\r\n")) << bytes.toStdString();
}

// A text cell a spreadsheet would run as a formula opens as its text: the CSV puts an apostrophe
// before it, the workbook holds it as a text cell as it is. Negative numbers stay numbers.
TEST_F(GridExportTest, TextThatASpreadsheetWouldRunIsWrittenAsText)
{
    struct Case {
        const char *name;
        const char *csv;
    };
    // Only a leading =, +, -, @, tab or carriage return gets the apostrophe. The same characters
    // in the middle, as in "a=b" or "衬衫-白", leave the text alone.
    const Case cases[] = {
        {"=HYPERLINK(\"http://x.example\",\"点此\")", "'=HYPERLINK(\"http://x.example\",\"点此\")"},
        {"+1+1", "'+1+1"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1:A9)", "'@SUM(A1:A9)"},
        {"\t=1+1", "'\t=1+1"},
        {"\r=1+1", "'\r=1+1"},
        {"a=b", "a=b"},
        {"衬衫-白", "衬衫-白"},
    };
    // The rows from SetUp are removed so the records follow the cases one for one.
    sql(QStringLiteral("DELETE FROM line"));
    // Each case gets goodsid G<i> and the negative numbers -1 and -2.5. These must not be prefixed
    // the way "-2+3" is.
    for (int i = 0; i < int(std::size(cases)); ++i)
        sql(QStringLiteral("INSERT INTO line (goodsid, name, quantity, amount, paid, date) VALUES (?, ?, -1, -2.5, 0, '2026-11-03')"),
            {QStringLiteral("G%1").arg(i), QString::fromUtf8(cases[i].name)});
    ASSERT_TRUE(lines->refresh());

    const QString csv = path(QStringLiteral("names.csv"));
    ASSERT_TRUE(components::exportGrid(*grid, csv, ExportFormat::Csv).ok());
    const QVector<QStringList> records = testsupport::readCsv(csv);
    const QString book = path(QStringLiteral("names.xlsx"));
    ASSERT_TRUE(components::exportGrid(*grid, book, ExportFormat::Workbook).ok());
    const testsupport::Sheet sheet = testsupport::readWorkbook(book);
    // Cases plus one title row and one footer row, for example 8 + 2 = 10.
    ASSERT_EQ(records.size(), int(std::size(cases)) + 2); // titles, rows, footer
    ASSERT_EQ(sheet.size(), records.size());
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(records[i + 1], (QStringList{QString::fromUtf8(cases[i].csv), QStringLiteral("G%1").arg(i),
                                              QStringLiteral("2026-11-03"), QStringLiteral("-2.5"), QStringLiteral("-1"),
                                              QStringLiteral("False")}));
        // The workbook keeps the name as an unprefixed text cell.
        EXPECT_EQ(describe(sheet[i + 1].value(0)), QLatin1Char('"') + QString::fromUtf8(cases[i].name) + QLatin1Char('"'));
        // The negative amount stays a number cell with the amount format.
        EXPECT_EQ(describe(sheet[i + 1].value(3)), QStringLiteral("-2.5 #,##0.00"));
    }
}

TEST_F(GridExportTest, FailedOrCancelledExportLeavesTheEarlierFile)
{
    struct Case {
        const char *name;
        ExportFormat format;
    };
    const Case cases[] = {{"old.xlsx", ExportFormat::Workbook}, {"old.csv", ExportFormat::Csv}};
    QStringList written;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one folder, so the second pass also sees old.xlsx from the first.
        const QString file = path(QString::fromLatin1(c.name));
        {
            // The file is closed at the end of this block, so "earlier" is on disk before the
            // export runs.
            QFile old(file);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("earlier");
        }
        platform::LongWork work(nullptr, QStringLiteral("正在导出……"), platform::LongWork::Cancel::Allowed);
        // Cancelled before the export starts, so exportGrid, given this work, must report a cancel
        // and not an error.
        work.cancel();
        const components::ExportResult result = components::exportGrid(*grid, file, c.format, &work);
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.isCancelled());
        QFile kept(file);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("earlier"));
        written << QString::fromLatin1(c.name);
        written.sort();
        // The folder must hold only the files this test wrote. This also catches a temporary file
        // left behind by a cancelled export.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name), written); // nothing partial stays

        // The missing subfolder is not created, so the export must fail with a message and leave
        // no file.
        const QString nowhere = path(QStringLiteral("missing/") + QString::fromLatin1(c.name));
        const components::ExportResult failed = components::exportGrid(*grid, nowhere, c.format);
        EXPECT_FALSE(failed.ok());
        EXPECT_FALSE(failed.error().isEmpty());
        EXPECT_FALSE(QFile::exists(nowhere));
    }
}

TEST(ExportFormat, FollowsTheFileName)
{
    // An upper-case CSV suffix still gives Csv, and a file merely named csv, with no suffix, gives
    // Workbook.
    EXPECT_EQ(components::exportFormatOf(QStringLiteral("/tmp/a.CSV")), ExportFormat::Csv);
    EXPECT_EQ(components::exportFormatOf(QStringLiteral("/tmp/a.xlsx")), ExportFormat::Workbook);
    EXPECT_EQ(components::exportFormatOf(QStringLiteral("/tmp/csv")), ExportFormat::Workbook);
}
