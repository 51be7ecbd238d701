// The grid printer: template placeholders, the printed grid, PDF output, the folder of prints and
// printing without a printer.

#include "ComponentFixture.h"

#include "components/DataGrid.h"
#include "components/GridPrinter.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>

using components::DataGrid;
using components::GridColumn;
using components::GridPrinter;

namespace {

// Memo is hidden in SetUp. The "\r" in the goodsid title makes it print as two lines.
const QVector<GridColumn> kColumns = {
    {QStringLiteral("goodsid"), QStringLiteral("货品\r编码"), 90},
    {QStringLiteral("name"), QStringLiteral("货品名称"), 120},
    {QStringLiteral("quantity"), QStringLiteral("数量"), 60},
    {QStringLiteral("amount"), QStringLiteral("金额"), 90},
    {QStringLiteral("memo"), QStringLiteral("备注"), 200},
};

// A heading plus label/placeholder pairs, filled from kReceiptValues. It is built during static
// initialisation, before any test runs.
const QString kReceiptTitle = GridPrinter::titleBlock(
    QStringLiteral("进货单"), {{QStringLiteral("单据编号"), QStringLiteral("%[no]")},
                               {QStringLiteral("厂商名称"), QStringLiteral("%[warehouse]")}});

// madeby and audit feed the signature block: the expected last line reads 制表：张三 审核：李四.
const QHash<QString, QString> kReceiptValues = {
    {QStringLiteral("no"), QStringLiteral("JH0001")},
    {QStringLiteral("warehouse"), QStringLiteral("华美服饰")},
    {QStringLiteral("madeby"), QStringLiteral("张三")},
    {QStringLiteral("audit"), QStringLiteral("李四")},
};

// Rendering through QTextDocument compares the visible text, with markup dropped and entities
// decoded, so an escaped "<王&五>" reads back as typed.
QString plainText(const QString &html)
{
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}

// The grid's table in the printed document.
QTextTable *printedTable(QTextDocument &doc)
{
    for (QTextFrame *frame : doc.rootFrame()->childFrames())
        if (auto *table = qobject_cast<QTextTable *>(frame))
            return table;
    return nullptr;
}

// The text of a PDF file page by page, read with poppler's pdftotext (tools/setup-debian.sh installs
// it). A missing tool fails the calling test: the PDF checks must never pass by not running.
QStringList pdfPages(const QString &file, const QStringList &options = {})
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) {
        ADD_FAILURE() << "pdftotext is not installed (package poppler-utils)";
        return {};
    }
    QProcess process;
    // The "-" output argument sends the text to standard output, which is read below.
    process.start(tool, options + QStringList{file, QStringLiteral("-")});
    // The failure is recorded, but whatever output there is is still split and returned.
    if (!process.waitForFinished() || process.exitCode() != 0)
        ADD_FAILURE() << "pdftotext failed on " << file.toStdString();
    // pdftotext ends each page with a form feed, so "p1\fp2\f" splits into "p1", "p2" and a
    // trailing empty piece.
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    // Drops that trailing piece so the list size is the page count: one page gives 1, not 2.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace

class GridPrinterTest : public ComponentTest {
protected:
    void SetUp() override
    {
        ComponentTest::SetUp();
        // Every PDF in these tests goes into this folder, so a failure to create it stops the
        // test.
        ASSERT_TRUE(folder.isValid());
        grid = std::make_unique<DataGrid>(lines.get());
        grid->setColumns(kColumns);
        grid->setColumnShown(QStringLiteral("memo"), false);
        grid->setFooterSums({QStringLiteral("quantity"), QStringLiteral("amount")});
        grid->setFooterText(QStringLiteral("goodsid"), QStringLiteral("合计"));
        // setLines replaces the model's rows. Two rows give footer sums of 3 + 2 = 5 and 1234.5 +
        // 80 = 1314.5.
        setLines({{QStringLiteral("A001"), QStringLiteral("男式衬衫"), 3, 1234.5},
                  {QStringLiteral("A002"), QStringLiteral("女式长裙"), 2, 80}});
    }
    void TearDown() override
    {
        // The grid points at the base fixture's model, so it is destroyed before the base fixture
        // tears down.
        grid.reset();
        ComponentTest::TearDown();
    }

    QTemporaryDir folder;
    // Records what a print produced: whether anything printed, the last file written, its text,
    // and the folder that preview and print write into.
    platform::PrintOutput output;
    std::unique_ptr<DataGrid> grid;
};

TEST_F(GridPrinterTest, PlaceholdersAreFilledFromValues)
{
    // %[today] falls back to the current date in this format.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    struct Case {
        const char *before;
        QHash<QString, QString> values;
        QString firstLine;
    };
    // A placeholder with no value prints empty, and repeated placeholders are each filled. A value
    // with HTML characters is escaped and shown as typed. "%[ no]" and "%no" are not placeholders
    // and stay literal.
    const Case cases[] = {
        {"<p>单号：%[no]</p>", {{QStringLiteral("no"), QStringLiteral("JH0001")}}, QStringLiteral("单号：JH0001")},
        {"<p>[%[audit]]</p>", {}, QStringLiteral("[]")},
        {"<p>%[today]</p>", {}, today},
        {"<p>%[today]</p>", {{QStringLiteral("today"), QStringLiteral("2024-05-01")}}, QStringLiteral("2024-05-01")},
        {"<p>%[no]/%[date]/%[no]</p>",
         {{QStringLiteral("no"), QStringLiteral("X1")}, {QStringLiteral("date"), QStringLiteral("2024-01-31")}},
         QStringLiteral("X1/2024-01-31/X1")},
        {"<p>%[employee]</p>", {{QStringLiteral("employee"), QStringLiteral("<王&五>")}}, QStringLiteral("<王&五>")},
        {"<p>%[ no] %no</p>", {{QStringLiteral("no"), QStringLiteral("X1")}}, QStringLiteral("%[ no] %no")},
    };
    GridPrinter printer(output);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.before);
        // The second template argument is the footer, which is read back as the last line below.
        printer.setTemplate(QString::fromUtf8(c.before), QStringLiteral("<p>%[madeby]|%[today]</p>"));
        const QStringList text = plainText(printer.documentHtml(*grid, c.values)).split(QLatin1Char('\n'));
        EXPECT_EQ(text.first(), c.firstLine);
        // A case with no madeby value gets an empty name, and one with no today value gets the
        // current date.
        EXPECT_EQ(text.last(), c.values.value(QStringLiteral("madeby")) + QLatin1Char('|') +
                                   c.values.value(QStringLiteral("today"), today));
    }

    printer.setTemplate(kReceiptTitle, GridPrinter::signatureBlock());
    const QStringList text = plainText(printer.documentHtml(*grid, kReceiptValues)).split(QLatin1Char('\n'));
    EXPECT_EQ(text.first(), QStringLiteral("进货单"));
    EXPECT_EQ(text.at(1).simplified(), QStringLiteral("单据编号：JH0001 厂商名称：华美服饰"));
    EXPECT_EQ(text.last().simplified(), QStringLiteral("签字： 制表：张三 审核：李四 打印日期：%1 [KSOFT]").arg(today));
    // No placeholder may survive in the HTML, including ones the signature block uses.
    EXPECT_FALSE(printer.documentHtml(*grid, kReceiptValues).contains(QStringLiteral("%[")));
}

TEST_F(GridPrinterTest, DocumentShowsTheShownColumnsRowsAndFooter)
{
    GridPrinter printer(output);
    printer.setTemplate(kReceiptTitle, GridPrinter::signatureBlock());
    const QString html = printer.documentHtml(*grid, kReceiptValues);
    EXPECT_TRUE(html.contains(QStringLiteral("货品<br>编码"))) << "a two-line title prints as two lines";

    QTextDocument doc;
    doc.setHtml(html);
    QTextTable *table = printedTable(doc);
    ASSERT_NE(table, nullptr);
    // Amounts print with thousands separators and two decimals, for example 1234.5 as "1,234.50".
    // The footer label sits under goodsid and the name cell stays empty. U+2028 is how
    // selectedText gives the title's <br>.
    const QStringList expected[] = {
        {QStringLiteral("货品\u2028编码"), QStringLiteral("货品名称"), QStringLiteral("数量"), QStringLiteral("金额")},
        {QStringLiteral("A001"), QStringLiteral("男式衬衫"), QStringLiteral("3"), QStringLiteral("1,234.50")},
        {QStringLiteral("A002"), QStringLiteral("女式长裙"), QStringLiteral("2"), QStringLiteral("80.00")},
        {QStringLiteral("合计"), QString(), QStringLiteral("5"), QStringLiteral("1,314.50")},
    };
    ASSERT_EQ(table->rows(), 4);
    ASSERT_EQ(table->columns(), 4) << "the hidden memo column is not printed";
    EXPECT_EQ(table->format().headerRowCount(), 1) << "the title row repeats on every page";
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            // Selects from the cell's first to its last position, so selectedText is the whole
            // cell.
            QTextCursor cursor = table->cellAt(row, column).firstCursorPosition();
            cursor.setPosition(table->cellAt(row, column).lastPosition(), QTextCursor::KeepAnchor);
            EXPECT_EQ(cursor.selectedText(), expected[row][column]) << row << "," << column;
        }

    // Without sums or footer texts there is no footer row.
    grid->setFooterSums({});
    // With no sums and an empty footer text, only the title row and two data rows remain.
    grid->setFooterText(QStringLiteral("goodsid"), QString());
    doc.setHtml(printer.documentHtml(*grid, kReceiptValues));
    ASSERT_NE(printedTable(doc), nullptr);
    EXPECT_EQ(printedTable(doc)->rows(), 3);
}

TEST_F(GridPrinterTest, WritePdfPrintsTheFilledTemplateAndTheGridInChinese)
{
    GridPrinter printer(output);
    printer.setTemplate(kReceiptTitle, GridPrinter::signatureBlock());
    const QString file = folder.filePath(QStringLiteral("receipt.pdf"));
    ASSERT_TRUE(printer.writePdf(*grid, kReceiptValues, file));

    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file starts with the bytes "%PDF-".
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_TRUE(output.printed);
    EXPECT_EQ(output.lastFile, file);

    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QStringList wanted = {QStringLiteral("进货单"),   QStringLiteral("厂商名称：华美服饰"),
                                QStringLiteral("单据编号：JH0001"), QStringLiteral("男式衬衫"),
                                QStringLiteral("1,234.50"), QStringLiteral("合计"),
                                QStringLiteral("制表：张三"), QStringLiteral("打印日期：") + today};
    const QStringList pages = pdfPages(file);
    for (const QString &text : wanted) {
        // lastText is checked even where pdftotext is missing; in that case pdfPages has already
        // failed the test.
        EXPECT_TRUE(output.lastText.contains(text)) << text.toStdString();
        if (!pages.isEmpty()) {
            EXPECT_TRUE(pages.first().contains(text)) << text.toStdString() << " not in\n" << pages.first().toStdString();
        }
    }
    EXPECT_EQ(pages.size(), 1);

    // A missing folder is not created: writePdf returns false.
    EXPECT_FALSE(printer.writePdf(*grid, kReceiptValues, folder.filePath(QStringLiteral("missing/receipt.pdf"))));
}

TEST_F(GridPrinterTest, WideAndLongGridsFitThePageWidthAndRepeatTheirTitles)
{
    // Memo is shown so its long text tests whether the grid fits the page width.
    grid->setColumnShown(QStringLiteral("memo"), true);
    QVector<Line> rows;
    for (int i = 0; i < 300; ++i)
        rows.push_back({QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("货品"), 1, 10});
    setLines(rows);
    // 123 characters with no space, so pdftotext reports them as one word only if they print on
    // one line.
    const QString memo = QString(QStringLiteral("W")).repeated(120) + QStringLiteral("END");
    sql(QStringLiteral("UPDATE line SET memo = ? WHERE goodsid = 'G000'"), {memo});
    ASSERT_TRUE(lines->refresh());

    GridPrinter printer(output);
    const QString file = folder.filePath(QStringLiteral("wide.pdf"));
    ASSERT_TRUE(printer.writePdf(*grid, {}, file));

    const QStringList pages = pdfPages(file);
    // 300 rows cannot fit one page, so the title-row check runs on at least two pages.
    ASSERT_GE(pages.size(), 2);
    for (const QString &page : pages)
        EXPECT_TRUE(page.contains(QStringLiteral("货品名称"))) << "every page starts with the title row";
    EXPECT_TRUE(pages.last().contains(QStringLiteral("G299")));

    // Every word lies inside the page, and the 120-character memo stays on one line: the grid is
    // scaled down to the page width rather than wrapped.
    const QString boxes = pdfPages(file, {QStringLiteral("-bbox")}).join(QString());
    const QRegularExpressionMatch page =
        QRegularExpression(QStringLiteral("<page width=\"([\\d.]+)\"")).match(boxes);
    ASSERT_TRUE(page.hasMatch());
    const double pageWidth = page.captured(1).toDouble();
    int words = 0;
    bool memoSeen = false;
    // Captures each word's left edge, right edge and text.
    for (auto it = QRegularExpression(QStringLiteral("xMin=\"([\\d.-]+)\"[^>]*xMax=\"([\\d.-]+)\"[^>]*>([^<]*)<"))
                       .globalMatch(boxes);
         it.hasNext();) {
        const QRegularExpressionMatch word = it.next();
        ++words;
        memoSeen = memoSeen || word.captured(3) == memo;
        EXPECT_GE(word.captured(1).toDouble(), 0.0) << word.captured(3).toStdString();
        EXPECT_LE(word.captured(2).toDouble(), pageWidth) << word.captured(3).toStdString();
    }
    // Each of the 300 rows gives at least its id as a word, so 300 or fewer means rows are
    // missing.
    EXPECT_GT(words, 300);
    EXPECT_TRUE(memoSeen);
}

TEST_F(GridPrinterTest, PreviewAndPrintGoToNumberedFilesInThePrintFolder)
{
    // With a print folder set, preview and print write numbered PDFs there instead of showing a
    // dialog or using a printer.
    output.pdfFolder = folder.path();
    GridPrinter printer(output);
    printer.setTemplate(kReceiptTitle, GridPrinter::signatureBlock());

    EXPECT_TRUE(printer.preview(*grid, kReceiptValues, nullptr));
    EXPECT_EQ(output.lastFile, folder.filePath(QStringLiteral("print-1.pdf")));
    EXPECT_GT(QFile(output.lastFile).size(), 0);
    EXPECT_TRUE(output.printed);
    EXPECT_TRUE(output.lastText.contains(QStringLiteral("厂商名称：华美服饰")));

    setLines({{QStringLiteral("B001"), QStringLiteral("童装套装"), 1, 55}});
    EXPECT_TRUE(printer.print(*grid, kReceiptValues, nullptr));
    // The count goes on from the preview: the second output is print-2.pdf.
    EXPECT_EQ(output.lastFile, folder.filePath(QStringLiteral("print-2.pdf")));
    EXPECT_GT(QFile(output.lastFile).size(), 0);
    EXPECT_TRUE(output.lastText.contains(QStringLiteral("童装套装")));
    // The second file holds only the rows set just before it, not those of the first print.
    EXPECT_FALSE(output.lastText.contains(QStringLiteral("男式衬衫")));
}

TEST_F(GridPrinterTest, PreviewOnTheDesktopShowsThePagesInAPreviewWindow)
{
    GridPrinter printer(output);
    printer.setTemplate(kReceiptTitle, GridPrinter::signatureBlock());
    int pages = -1;
    // Runs once the preview's modal event loop is turning, so the dialog exists. It reads the page
    // count, then rejects the dialog so preview returns.
    QTimer::singleShot(0, [&pages] {
        auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto *view = dialog->findChild<QPrintPreviewWidget *>();
        ASSERT_NE(view, nullptr);
        pages = view->pageCount();
        dialog->reject();
    });
    // Without a print folder, the preview still returns true and records its text, but writes no
    // file.
    EXPECT_TRUE(printer.preview(*grid, kReceiptValues, nullptr));
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(output.printed);
    EXPECT_TRUE(output.lastFile.isEmpty());
    EXPECT_TRUE(output.lastText.contains(QStringLiteral("厂商名称：华美服饰")));
}

TEST_F(GridPrinterTest, PrintWithoutAPrinterPrintsNothingAndSaysSo)
{
    // Skipped on a machine that has a printer, since there print would send real pages.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is installed; this test would print on it";
    GridPrinter printer(output);
    // With no printer, print returns false and output records nothing.
    EXPECT_FALSE(printer.print(*grid, kReceiptValues, nullptr));
    EXPECT_FALSE(output.printed);
    EXPECT_TRUE(output.lastText.isEmpty());
}
