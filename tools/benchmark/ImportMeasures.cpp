/*
 * Times importing goods rows into a new account set for each requested size. It seeds the types
 * and colours the rows name, writes a workbook and a CSV text of that many rows, then runs three
 * imports over one connection. importOnce times the check and then the write of one file, each
 * with its own Importer, and prints the elapsed and processor seconds, the resident memory that
 * phase added and the peak. The imports must run in this order, since the second and third meet
 * the rows the first wrote. The files and the account set are removed after each size.
 */
#include "ImportMeasures.h"

#include "Measure.h"
#include "Stops.h"

#include "import/core/Importer.h"
#include "platform/DatabaseServer.h"
#include "platform/ScriptedMessages.h"
#include "store/DataModule.h"
#include "store/DatasetNames.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <xlsxwriter.h>

#include <cstdio>

namespace benchmark {

namespace {

// The eight column titles, in the order goodsRow fills its fields; writeWorkbook writes exactly
// eight columns.
const char *const kTitles[] = {"货品编码", "货品名称", "货品类型", "性质", "单位", "采购价格", "零售价格", "颜色"};

// Row I of the generated goods; PRICE shifts every price (the changed file).
QStringList goodsRow(qint64 i, int price)
{
    // Example: i = 1 with price 0 gives "G0000001", the odd-row type, purchase price "41.5",
    // retail "100" and colours "01 02". The CSV passes price 1, so the same row reads 42.5 and
    // 101. Every third row uses the other colour separator.
    return {QStringLiteral("G%1").arg(i, 7, 10, QLatin1Char('0')), QStringLiteral("货品%1").arg(i),
            i % 2 ? QStringLiteral("衬衫") : QStringLiteral("长裤"), QStringLiteral("自己销"), QStringLiteral("件"),
            QString::number(40 + i % 50 + price) + QStringLiteral(".5"), QString::number(99 + i % 50 + price),
            i % 3 ? QStringLiteral("01 02") : QStringLiteral("02、03")};
}

// A workbook of ROWS goods, written row by row as the export writes one.
void writeWorkbook(const QString &file, qint64 rows)
{
    // Constant-memory mode flushes each row once a later row is begun, so rows must go in
    // increasing order, as the loop writes them, and memory stays flat at any size.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(QFile::encodeName(file).constData(), &options);
    if (!book)
        stop(QStringLiteral("cannot write ") + file);
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    for (int c = 0; c < 8; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), kTitles[c], nullptr);
    for (qint64 i = 1; i <= rows; ++i) {
        const QStringList row = goodsRow(i, 0);
        for (int c = 0; c < row.size(); ++c) {
            // Columns 5 and 6 are the two prices, written as numeric cells rather than text.
            if (c == 5 || c == 6)
                worksheet_write_number(sheet, lxw_row_t(i), lxw_col_t(c), row[c].toDouble(), nullptr);
            else
                worksheet_write_string(sheet, lxw_row_t(i), lxw_col_t(c), row[c].toUtf8().constData(), nullptr);
        }
    }
    if (workbook_close(book) != LXW_NO_ERROR)
        stop(QStringLiteral("cannot write ") + file);
}

void writeCsv(const QString &file, qint64 rows, int price)
{
    // QSaveFile writes to a temporary file and replaces FILE only on commit, so a failure leaves
    // no half-written CSV.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        stop(QStringLiteral("cannot write ") + file);
    QStringList titles;
    for (const char *t : kTitles)
        titles << QString::fromUtf8(t);
    // Comma-separated with CRLF line ends and no quoting; no field goodsRow makes holds a comma.
    out.write(titles.join(QLatin1Char(',')).toUtf8() + "\r\n");
    for (qint64 i = 1; i <= rows; ++i)
        out.write(goodsRow(i, price).join(QLatin1Char(',')).toUtf8() + "\r\n");
    if (!out.commit())
        stop(QStringLiteral("cannot write ") + file);
}

void print(qint64 rows, const char *what, const Timing &timing, double added, const QString &result)
{
    std::printf("%10lld %-32s %8.3f (%7.3f) %9.1f %8.1f  %s\n", rows, what, timing.elapsed, timing.processor, added,
                peakMegabytes(), result.toUtf8().constData());
    std::fflush(stdout);
}

// Imports FILE as the command does (the preview's check, then the write) and prints both.
void importOnce(store::AccountSetData &data, const QString &file, qint64 rows, const char *checkName, const char *writeName)
{
    importing::Importer importer(data, *importing::findImportTarget(store::datasets::kGoodsOfType));
    // A workbook is read as UTF-8 without detection; only a text file has its encoding detected.
    const importing::Encoding encoding = importing::isWorkbook(file) ? importing::Encoding::Utf8 : importing::detectEncoding(file);
    // Starts as an empty plan so it holds a value until the timed lambda replaces it.
    store::Fetched<importing::ImportPlan> plan = importing::ImportPlan{};
    double before = residentMegabytes();
    const Timing check = median(1, [&] { plan = importer.check(file, encoding); });
    if (!plan || !plan->ok())
        stop(QStringLiteral("the check failed: ") + (plan ? plan->problems.value(0).text : plan.error()));
    print(rows, checkName, check, residentMegabytes() - before, importing::Importer::summary(plan.value()));
    // Dropping the checked plan before the new baseline keeps its memory out of the write's added
    // megabytes.
    plan = importing::ImportPlan{}; // the preview closes before the write
    before = residentMegabytes();
    const Timing write = median(1, [&] { plan = importer.write(file, encoding); });
    if (!plan)
        stop(QStringLiteral("the import failed: ") + plan.error());
    print(rows, writeName, write, residentMegabytes() - before, importing::Importer::summary(plan.value()));
}

} // namespace

int measureImport(platform::DatabaseServer &server, const QString &folder, const QString &templateFile,
                  const QStringList &sizes)
{
    std::printf("%10s %-32s %18s %9s %8s  %s\n", "rows", "measure", "s (cpu)", "added MB", "peak MB", "result");
    int index = 0;
    for (const QString &size : sizes) {
        // A size that is not a number gives 0 rows, a workbook of titles only.
        const qint64 rows = size.toLongLong();
        const QString name = QStringLiteral("I%1").arg(++index);
        {
            QSqlDatabase db = openAccountSet(server, name, templateFile, true);
            // The size group, both goods types goodsRow names and the colours 01 to 03 its rows
            // list; the connection is closed before AccountSetData connects by name.
            run(db, QStringLiteral("INSERT INTO Sizegroup (No, SizeGroup) VALUES ('01', 'S-L')"));
            run(db, QStringLiteral("INSERT INTO GoodsType (GoodstypeID, GoodType, SizeGroup) VALUES ('T1', '衬衫', 'S-L'), "
                                   "('T2', '长裤', 'S-L')"));
            run(db, QStringLiteral("INSERT INTO colour (No, color, colorNO) VALUES ('1', '红', '01'), ('2', '蓝', '02'), "
                                   "('3', '黑', '03')"));
            platform::DatabaseServer::closeConnection(db);
        }
        const QString workbook = folder + QStringLiteral("/goods-%1.xlsx").arg(rows);
        const QString csv = folder + QStringLiteral("/goods-%1.csv").arg(rows);
        // Generation is timed apart and is not part of any import's figures.
        const double written = seconds([&] {
            writeWorkbook(workbook, rows);
            writeCsv(csv, rows, 1);
        });
        std::printf("%10lld generated: a workbook of %.1f MB and a CSV text of %.1f MB in %.1f s\n", rows,
                    double(QFileInfo(workbook).size()) / 1048576.0, double(QFileInfo(csv).size()) / 1048576.0, written);
        std::fflush(stdout);

        platform::ScriptedMessages messages;
        store::AccountSetData data(server, messages);
        if (!data.connectTo(name))
            stop(QStringLiteral("cannot connect to ") + name);
        data.context.userName = QStringLiteral("benchmark");
        // Same workbook twice, so the second pass finds every row already written; the CSV, with
        // price 1, then changes every price.
        importOnce(data, workbook, rows, "workbook, new: check", "workbook, new: import");
        importOnce(data, workbook, rows, "workbook, unchanged: check", "workbook, unchanged: import");
        importOnce(data, csv, rows, "csv, prices changed: check", "csv, prices changed: import");
        data.disconnect();
        QFile::remove(workbook);
        QFile::remove(csv);
        if (const platform::Outcome dropped = server.drop(name); !dropped)
            stop(QStringLiteral("cannot drop ") + name + QStringLiteral(": ") + dropped.error());
    }
    return 0;
}

} // namespace benchmark
