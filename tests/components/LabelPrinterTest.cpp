// Barcode labels printed to PDF are read back as a scanner reads them: every page rasterised with
// poppler's pdftoppm and decoded with zbar's zbarimg (tools/setup-debian.sh installs both). A
// missing tool fails the test: the decoding must never pass by not running.

#include "components/Code128.h"
#include "components/LabelPrinter.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using components::LabelPrinter;
using components::LabelSize;

namespace {

// The standard output of TOOL run with ARGUMENTS; a failure of the test when it is missing or fails.
QString run(const QString &tool, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) {
        ADD_FAILURE() << tool.toStdString() << " is not installed";
        return {};
    }
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        ADD_FAILURE() << tool.toStdString() << " failed: " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

store::BarcodeLabel label(const QString &code, int count)
{
    store::BarcodeLabel l;
    l.goodsid = QStringLiteral("G001");
    l.barcode = code;
    l.name = QStringLiteral("女式长袖衬衫（新款）");
    l.colour = QStringLiteral("深蓝");
    l.size = QStringLiteral("XXL");
    l.retailPrice = store::Money::fromDouble(1234.5);
    l.count = count;
    return l;
}

} // namespace

TEST(LabelPrinterTest, EveryPrintedLabelDecodesToItsCodeOnEveryLabelSize)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Codes of digits only, letters of both cases, punctuation and a long one.
    const QVector<store::BarcodeLabel> labels{label(QStringLiteral("G0010103"), 2), label(QStringLiteral("6901234567892"), 1),
                                              label(QStringLiteral("abc-XYZ/09"), 1), label(QStringLiteral("SUP-2026-R01-XXL"), 1)};
    const QStringList expected{QStringLiteral("G0010103"), QStringLiteral("G0010103"), QStringLiteral("6901234567892"),
                               QStringLiteral("abc-XYZ/09"), QStringLiteral("SUP-2026-R01-XXL")};
    for (const LabelSize &size : components::labelSizes()) {
        SCOPED_TRACE(size.name.toStdString());
        platform::PrintOutput output;
        const QString pdf = folder.filePath(QStringLiteral("labels.pdf"));
        ASSERT_TRUE(LabelPrinter(output, size).writePdf(labels, pdf));
        EXPECT_EQ(output.lastFile, pdf);
        EXPECT_TRUE(output.lastText.contains(QStringLiteral("颜色：深蓝  尺码：XXL")));
        EXPECT_TRUE(output.lastText.contains(QStringLiteral("零售价：¥1,234.50")));

        // One page a label, of the label's size (in points).
        const QString info = run(QStringLiteral("pdfinfo"), {pdf});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(expected.size())))) << info.toStdString();
        const QRegularExpressionMatch page = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
        ASSERT_TRUE(page.hasMatch()) << info.toStdString();
        EXPECT_NEAR(page.captured(1).toDouble(), size.widthMm * 72 / 25.4, 1);
        EXPECT_NEAR(page.captured(2).toDouble(), size.heightMm * 72 / 25.4, 1);

        const QString prefix = folder.filePath(QStringLiteral("page"));
        for (const QFileInfo &old : QDir(folder.path()).entryInfoList({QStringLiteral("page*.png")}))
            QFile::remove(old.filePath());
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), pdf, prefix});
        const QFileInfoList pages = QDir(folder.path()).entryInfoList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
        ASSERT_EQ(pages.size(), expected.size());
        for (int i = 0; i < pages.size(); ++i) {
            const QString decoded = run(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), pages[i].filePath()});
            EXPECT_EQ(decoded.trimmed(), expected[i]) << "page " << i + 1;
        }
    }
}

TEST(LabelPrinterTest, Code128CarriesLatinTextOnly)
{
    const struct {
        const char *text;
        bool valid;
    } cases[] = {{"G0010103", true}, {"abc-XYZ/09", true}, {"", false}, {"条码01", false}};
    for (const auto &c : cases)
        EXPECT_EQ(components::Code128(QString::fromUtf8(c.text)).valid(), c.valid) << c.text;
}
