// The import on the data layer alone: spreadsheet files read back cell by cell (a workbook with
// shared or inline strings, numbers, dates and booleans; a text in UTF-8 with or without its
// byte-order mark, or in GB18030, with quoted fields), and the importer's promise that a write
// is all or nothing — checked again against what is stored when it writes, and a cancel
// leaving nothing behind.

#include "TestSupport.h"

#include "../support/QueryRows.h"
#include "import/core/Importer.h"
#include "store/DatasetNames.h"

#include <QFile>
#include <QStringEncoder>

#include <xlsxwriter.h>

namespace {

using importing::Encoding;
using importing::SheetReader;
using importing::SheetRow;

// Every row of FILE as text: cells joined by "|", rows by ";", each row led by its number.
QString readBack(const QString &file, Encoding encoding)
{
    // On failure the error is reported and an empty text is returned, so the caller's comparison
    // also fails instead of reading from a missing reader.
    auto opened = SheetReader::open(file, encoding);
    EXPECT_TRUE(opened.ok()) << opened.error().toStdString();
    if (!opened)
        return {};
    QStringList rows;
    SheetRow row;
    // `next` fills `row` until the sheet ends or fails, and `rowNumber` is the sheet's own row
    // number, so a row with nothing stored shows as a gap in the numbers.
    while (opened.value()->next(row)) {
        QStringList cells;
        for (const importing::SheetCell &c : row)
            cells << (c.isNumber ? QStringLiteral("#") + c.text : c.text);
        rows << QString::number(opened.value()->rowNumber()) + QLatin1Char(':') + cells.join(QLatin1Char('|'));
    }
    // `next` returning false does not tell the end from an error, so `failure` is checked after
    // the loop.
    EXPECT_TRUE(opened.value()->failure().ok());
    return rows.join(QLatin1Char(';'));
}

// Raw bytes are written, so each case decides exactly whether there is a byte-order mark and which
// encoding is used.
void writeBytes(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(SheetReaderTest, ReadsTextsInTheirEncodings)
{
    QTemporaryDir dir;
    // The text has CRLF and LF endings, a quoted comma, a doubled quote, a line break inside
    // quotes, an empty line and an empty last field. The expected result shows the empty line as
    // row 3 with no cells and the trailing comma as an empty third cell.
    const QString text = QStringLiteral("编码,名称,备注\r\nG1,\"衬衫,长袖\",\"说\"\"好\"\"\n第二行\"\r\n\r\nG2,裤子,\n");
    const QString expected = QStringLiteral("1:编码|名称|备注;2:G1|衬衫,长袖|说\"好\"\n第二行;3:;4:G2|裤子|");
    const struct {
        const char *name;
        QByteArray bytes;
        Encoding encoding;
    } cases[] = {
        {"bom.csv", QByteArray("\xEF\xBB\xBF") + text.toUtf8(), Encoding::Utf8},
        {"plain.csv", text.toUtf8(), Encoding::Utf8},
        {"gb.csv", QStringEncoder("GB18030").encode(text), Encoding::Gb18030},
    };
    for (const auto &c : cases) {
        const QString file = dir.filePath(QString::fromUtf8(c.name));
        writeBytes(file, c.bytes);
        // Detection must give UTF-8 both with and without the mark, and GB18030 for the third
        // file.
        EXPECT_EQ(importing::detectEncoding(file), c.encoding) << c.name;
        EXPECT_EQ(readBack(file, c.encoding), expected) << c.name;
    }
}

TEST(SheetReaderTest, ReadsAWorkbookWithSharedOrInlineStrings)
{
    QTemporaryDir dir;
    // In libxlsxwriter's constant-memory mode strings are written inline instead of to a
    // shared-strings table, and both files must read the same.
    for (const bool constantMemory : {false, true}) { // shared strings, inline strings
        const QString file = dir.filePath(constantMemory ? QStringLiteral("inline.xlsx") : QStringLiteral("shared.xlsx"));
        lxw_workbook_options options{};
        options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
        lxw_workbook *book = workbook_new_opt(QFile::encodeName(file).constData(), &options);
        lxw_worksheet *sheet = workbook_add_worksheet(book, "货品");
        lxw_format *date = workbook_add_format(book);
        format_set_num_format(date, "yyyy-mm-dd");
        worksheet_write_string(sheet, 0, 0, "编码", nullptr);
        worksheet_write_string(sheet, 0, 2, "日期", nullptr);
        worksheet_write_number(sheet, 1, 0, 1001, nullptr);
        worksheet_write_number(sheet, 1, 1, 12.3456, nullptr);
        lxw_datetime when{2026, 1, 5, 0, 0, 0};
        worksheet_write_datetime(sheet, 1, 2, &when, date);
        // Row index 2 is never written, so the reader reports the boolean's row as 4. Cell (0,1)
        // is never written either and reads as an empty cell between 编码 and 日期.
        worksheet_write_boolean(sheet, 3, 1, 1, nullptr); // row 3 left out
        ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
        // The date comes back as its serial day number marked as a number, not as formatted text,
        // and the boolean comes back as "True".
        EXPECT_EQ(readBack(file, Encoding::Utf8), QStringLiteral("1:编码||日期;2:#1001|#12.3456|#46027;4:|True"))
            << file.toStdString();
    }
    const QString notAWorkbook = dir.filePath(QStringLiteral("text.xlsx"));
    // A text file named like a workbook must fail to open rather than be read as text.
    writeBytes(notAWorkbook, "编码\r\n");
    EXPECT_FALSE(SheetReader::open(notAWorkbook, Encoding::Utf8).ok());
}

class ImporterTest : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        sql(QStringLiteral("insert into 客户类别(customertype) values('批发')"));
    }
    QString rows(const QString &query) { return testsupport::queryRows(module->connection(), query); }
    const importing::ImportTarget &customers() { return *importing::findImportTarget(store::datasets::kCustomers); }
    // Every call writes the same path, replacing the previous contents.
    QString file(const QString &text)
    {
        const QString path = dir.filePath(QStringLiteral("customers.csv"));
        writeBytes(path, text.toUtf8());
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(ImporterTest, TellsEachRowAndNamesUnknownTitles)
{
    sql(QStringLiteral("insert into 客户(code,customer,customertype,tel) values('C1','张三','批发','1'),('C2','李四','批发','2')"));
    importing::Importer importer(*module, customers());
    // 生日 is no customer column: it is named in `unknownTitles`, and its "5月" does not make C1
    // differ.
    const auto plan = importer.check(file(QStringLiteral("客户编码,客户名称,电话,生日\nC1,张三,1,5月\nc2,李四,9,\nC3,王五,,\n")),
                                     Encoding::Utf8);
    ASSERT_TRUE(plan.ok()) << plan.error().toStdString();
    EXPECT_EQ(plan->unknownTitles, QStringList{QStringLiteral("生日")});
    QStringList actions;
    for (const importing::RowPlan &r : plan->rows)
        actions << QStringLiteral("%1 %2 %3").arg(r.row).arg(r.key, importing::actionText(r.action));
    // A code is known whatever its letter case; a new row needs its category.
    EXPECT_EQ(actions.join(QLatin1Char(',')), QStringLiteral("2 C1 不变,3 c2 修改,4 C3 新增"));
    // Only C3 is a problem: rows that already exist keep their stored category, but a new row left
    // blank has none.
    ASSERT_EQ(plan->problems.size(), 1);
    EXPECT_EQ(plan->problems[0].row, 4);
    EXPECT_EQ(plan->problems[0].text, QStringLiteral("客户类型不能为空"));
    // A check writes nothing, not even a log row.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from operationlog")), QStringLiteral("0"));
}

TEST_F(ImporterTest, AWriteChecksAgainWhatIsStoredAndWritesAllOrNothing)
{
    const QString path = file(QStringLiteral("客户编码,客户名称,客户类型\nC1,张三,批发\nC2,李四,零售\n"));
    sql(QStringLiteral("insert into 客户类别(customertype) values('零售')"));
    importing::Importer importer(*module, customers());
    // The plan has no problems at this point, because 零售 still exists.
    ASSERT_TRUE(importer.check(path, Encoding::Utf8)->ok());

    // Another workstation removes a category between the preview and the write: nothing is written.
    sql(QStringLiteral("delete from 客户类别 where customertype='零售'"));
    const auto refused = importer.write(path, Encoding::Utf8);
    // The write checks again against what is stored and refuses as a rule breach; C1, which was
    // still valid, is not written either.
    EXPECT_EQ(refused.refusal(), platform::RefusalKind::Rule);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from 客户")), QStringLiteral("0"));

    // A cancel part way through a long file leaves nothing either.
    QString many = QStringLiteral("客户编码,客户名称,客户类型\n");
    for (int i = 0; i < 500; ++i)
        many += QStringLiteral("K%1,客户%1,批发\n").arg(i);
    int calls = 0;
    // The progress callback answers false on its third call, which cancels the write; neither
    // customers nor a log row remain.
    const auto cancelled = importer.write(file(many), Encoding::Utf8, [&](qint64, qint64) { return ++calls < 3; });
    EXPECT_TRUE(cancelled.isCancelled());
    EXPECT_EQ(rows(QStringLiteral("select count(*) from 客户")), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from operationlog")), QStringLiteral("0"));

    // The same file without a callback writes all 500 rows and one log row naming the file and the
    // counts.
    const auto written = importer.write(file(many), Encoding::Utf8);
    ASSERT_TRUE(written.ok()) << written.error().toStdString();
    EXPECT_EQ(written->counts.added, 500);
    EXPECT_EQ(rows(QStringLiteral("select count(*), min(customertype) from 客户")), QStringLiteral("500,批发"));
    EXPECT_EQ(rows(QStringLiteral("select action, object, objectno, detail from operationlog")),
              QStringLiteral("导入,客户,customers.csv,导入完成：新增500条，修改0条，不变0条。"));
}

} // namespace
