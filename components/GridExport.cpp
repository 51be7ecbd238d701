/*
 * Writes a DataGrid's shown columns, rows and footer through a Sink chosen by format. CsvSink
 * buffers UTF-8 lines into a QSaveFile. WorkbookSink streams an xlsx into a ".part" file and
 * renames it into place. exportGrid calls begin with the columns, then write once per unhidden
 * model row with Cells built by cellOf, then write once more for the footer when it has any text,
 * then finish; on any false or a cancel, fail calls abandon. exportWithDialog adds a file prompt,
 * a suffix rule and a progress dialog, taking the dialog texts from a string-list property stored
 * on a window.
 */
#include "GridExport.h"

#include "ChildWindow.h"
#include "DataGrid.h"
#include "platform/LongWork.h"

#include "platform/MessageService.h"
#include "store/Dataset.h"
#include "store/DatasetModel.h"
#include "store/Money.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QVariant>

#include <xlsxwriter.h>

#include <memory>

namespace components {

namespace {

using store::ColumnType;

// Dynamic property name holding an ExportDialog as one string list: the caption first, then the
// filters.
const char *const kDialogProperty = "exportDialog";

// One shown column of the grid.
struct Column {
    QString name;
    // The column's index in the dataset and the model; shownColumns drops a name the dataset does
    // not know, so every kept column has an index of 0 or more.
    int logical = -1;
    ColumnType type = ColumnType::Text;
    QString title; // one line
    int width = 0; // pixels
};

// One cell as written: its typed value and its text (what a text file holds).
struct Cell {
    ColumnType type = ColumnType::Text;
    bool empty = true;
    QString text;
    store::Money money;
    qint64 integer = 0;
    double number = 0;
    bool flag = false;
    QDate date;
};

QVector<Column> shownColumns(const DataGrid &grid)
{
    QVector<Column> columns;
    const store::Dataset *ds = grid.dataset();
    for (const QString &name : grid.shownColumns()) {
        Column c;
        c.name = name;
        c.logical = ds->columnIndex(name);
        if (c.logical < 0)
            continue;
        c.type = ds->columnType(c.logical);
        // "\r" becomes a space, and simplified() folds "\n" and runs of spaces too, so a two-line
        // title "Amount\r(net)" exports as "Amount (net)".
        c.title = grid.title(name).replace(QLatin1Char('\r'), QLatin1Char(' ')).simplified();
        c.width = grid.columnWidth(c.logical);
        columns.push_back(c);
    }
    return columns;
}

// A cell from the value the model holds (its edit value) and the text it shows.
Cell cellOf(ColumnType type, const QVariant &value, const QString &shown)
{
    // A null or invalid value gives an empty cell that still carries the shown text; typed cells
    // below replace that text with a plain form built from the value rather than the grid's
    // display.
    Cell cell;
    cell.type = type;
    cell.text = shown;
    if (value.isNull() || !value.isValid())
        return cell;
    switch (type) {
    case ColumnType::Text:
        // A text cell counts as empty only when the grid shows nothing for it.
        cell.empty = shown.isEmpty();
        break;
    case ColumnType::Integer:
        cell.integer = value.toLongLong();
        cell.text = QString::number(cell.integer);
        cell.empty = false;
        break;
    case ColumnType::Money:
        cell.money = store::Money::fromVariant(value);
        cell.text = cell.money.toPlainString();
        cell.empty = false;
        break;
    case ColumnType::Number:
        cell.number = value.toDouble();
        // Fifteen significant digits drop the noise in a double's last bits, so 0.1 + 0.2 prints
        // as 0.3.
        cell.text = QString::number(cell.number, 'g', 15);
        cell.empty = false;
        break;
    case ColumnType::Boolean:
        // The workbook writes the flag itself; a CSV keeps the text the grid shows for it.
        cell.flag = value.toBool();
        cell.empty = false;
        break;
    case ColumnType::DateTime:
        // Only the first ten characters, the date part, are kept: "2026-12-13 08:30:00" becomes
        // "2026-12-13" and parses as an ISO date.
        cell.text = value.toString().left(10);
        cell.date = QDate::fromString(cell.text, Qt::ISODate);
        if (!cell.date.isValid())
            cell.type = ColumnType::Text; // not a date after all: kept as its text
        cell.empty = cell.text.isEmpty();
        break;
    }
    return cell;
}

// The footer's cell of a column: a shown sum as the exact sum, a fixed text as text.
Cell footerCell(const DataGrid &grid, const Column &column)
{
    // In a numeric column, a footer that reads as a number is written from footerSum, not from its
    // text; "1,234.50" loses its commas only for that test. Any other footer, such as a label,
    // goes out as text.
    const QString text = grid.footerText(column.name);
    const bool numeric = column.type == ColumnType::Integer || column.type == ColumnType::Money
                         || column.type == ColumnType::Number;
    bool isNumber = false;
    QString(text).remove(QLatin1Char(',')).toDouble(&isNumber);
    if (text.isEmpty() || !numeric || !isNumber)
        return cellOf(ColumnType::Text, text, text);
    const store::Money sum = grid.footerSum(column.name);
    if (column.type == ColumnType::Integer)
        return cellOf(column.type, QVariant(qlonglong(sum.units() / store::Money::kScale)), {});
    return cellOf(column.type, sum.toVariant(), text);
}

// Where the rows go; one implementation per format.
class Sink {
public:
    virtual ~Sink() = default;
    // Calls go begin, then write per row, then finish; after any false, error says why, and fail
    // then calls abandon.
    virtual bool begin(const QVector<Column> &columns) = 0;
    virtual bool write(const QVector<Cell> &cells, bool footer) = 0;
    virtual bool finish() = 0; // the file is complete and in place
    virtual void abandon() = 0; // nothing of the new file stays
    QString error;
};

// RFC 4180: a field holding a separator, a quote or a line break is quoted, its quotes doubled.
QString csvField(const QString &text)
{
    // For example He said "hi", then becomes "He said ""hi"", then".
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

// A text a spreadsheet would run as a formula (or read as a signed number) gets a leading
// apostrophe, so that it opens as the text it is. Numbers, dates and money are written as numbers.
QString csvText(const Cell &cell)
{
    if (cell.empty)
        return {};
    // Only Text cells are guarded, so a negative number keeps its "-"; a date that did not parse
    // became Text and is guarded too. "=SUM(A1)" goes out as '=SUM(A1).
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (cell.type == ColumnType::Text && !cell.text.isEmpty() && formulaStarts.contains(cell.text.front()))
        return QLatin1Char('\'') + cell.text;
    return cell.text;
}

class CsvSink final : public Sink {
public:
    explicit CsvSink(const QString &file) : m_file(file) {}

    bool begin(const QVector<Column> &columns) override
    {
        if (!m_file.open(QIODevice::WriteOnly)) {
            error = m_file.errorString();
            return false;
        }
        // The mark and the title line are flushed at once, so a write error shows in begin before
        // any row is read.
        m_buffer = QByteArrayLiteral("\xEF\xBB\xBF"); // so that a spreadsheet reads UTF-8
        QStringList titles;
        for (const Column &c : columns)
            titles << c.title;
        line(titles);
        return flush();
    }

    bool write(const QVector<Cell> &cells, bool) override
    {
        QStringList fields;
        for (const Cell &cell : cells)
            fields << csvText(cell);
        line(fields);
        // Rows collect in the buffer and go to the file once it reaches 1 << 16 bytes, keeping
        // writes large without holding the whole file.
        return m_buffer.size() < (1 << 16) || flush();
    }

    bool finish() override
    {
        if (!flush())
            return false;
        // commit makes QSaveFile's temporary file take the target's place; until then an earlier
        // file of that name is untouched.
        if (!m_file.commit()) {
            error = m_file.errorString();
            return false;
        }
        return true;
    }

    // cancelWriting discards the temporary file, so the target stays as it was.
    void abandon() override { m_file.cancelWriting(); }

private:
    void line(const QStringList &fields)
    {
        QStringList quoted;
        for (const QString &f : fields)
            quoted << csvField(f);
        m_buffer += quoted.join(QLatin1Char(',')).toUtf8() + "\r\n";
    }

    bool flush()
    {
        if (m_file.write(m_buffer) != m_buffer.size()) {
            error = m_file.errorString();
            return false;
        }
        m_buffer.clear();
        return true;
    }

    QSaveFile m_file;
    QByteArray m_buffer;
};

// A workbook written row by row (the library's constant-memory mode). A sheet holds at most
// LXW_ROW_MAX rows; the rows after that go on to a next sheet under the same titles.
class WorkbookSink final : public Sink {
public:
    // The workbook is built under FILE plus ".part" and renamed over FILE only in finish.
    explicit WorkbookSink(const QString &file) : m_file(file), m_partial(file + QStringLiteral(".part")) {}
    ~WorkbookSink() override
    {
        // A sink destroyed with its workbook still open removes the partial file.
        if (m_book)
            abandon();
    }

    bool begin(const QVector<Column> &columns) override
    {
        m_columns = columns;
        // A leftover ".part" from an earlier run is removed first.
        QFile::remove(m_partial);
        lxw_workbook_options options{};
        // In constant-memory mode the library keeps only the current row, so cells must be written
        // in row order; write only ever moves m_row forward.
        options.constant_memory = LXW_TRUE;
        options.use_zip64 = LXW_TRUE; // a million rows may pass 4 GB inside the archive
        const QByteArray path = QFile::encodeName(m_partial);
        m_book = workbook_new_opt(path.constData(), &options);
        if (!m_book) {
            error = QStringLiteral("无法创建文件 %1").arg(m_partial);
            return false;
        }
        // Formats are created once per workbook and shared by every sheet.
        m_titleFormat = workbook_add_format(m_book);
        format_set_bold(m_titleFormat);
        format_set_align(m_titleFormat, LXW_ALIGN_CENTER);
        m_moneyFormat = workbook_add_format(m_book);
        format_set_num_format(m_moneyFormat, "#,##0.00");
        m_dateFormat = workbook_add_format(m_book);
        format_set_num_format(m_dateFormat, "yyyy-mm-dd");
        return newSheet();
    }

    bool write(const QVector<Cell> &cells, bool) override
    {
        // When m_row reaches LXW_ROW_MAX the sheet is full; newSheet adds one with the same titles
        // and widths and restarts below its title row.
        if (m_row >= LXW_ROW_MAX && !newSheet())
            return false;
        for (int c = 0; c < cells.size(); ++c)
            if (!cell(lxw_col_t(c), cells[c]))
                return false;
        ++m_row;
        return true;
    }

    bool finish() override
    {
        // workbook_close writes out the archive; m_book is cleared right after, so neither abandon
        // nor the destructor closes it again.
        const lxw_error closed = workbook_close(m_book);
        m_book = nullptr;
        if (closed != LXW_NO_ERROR) {
            error = QString::fromUtf8(lxw_strerror(closed));
            QFile::remove(m_partial);
            return false;
        }
        // The earlier FILE is removed only after the new workbook closed without error, and then
        // the partial file is renamed onto its name; if either step fails, the partial file is
        // removed.
        if (QFile::exists(m_file) && !QFile::remove(m_file)) {
            error = QStringLiteral("无法替换文件 %1").arg(m_file);
            QFile::remove(m_partial);
            return false;
        }
        if (!QFile::rename(m_partial, m_file)) {
            error = QStringLiteral("无法写入文件 %1").arg(m_file);
            QFile::remove(m_partial);
            return false;
        }
        return true;
    }

    void abandon() override
    {
        // Closing releases the library's workbook; the partial file it leaves is then removed.
        if (m_book)
            workbook_close(m_book);
        m_book = nullptr;
        QFile::remove(m_partial);
    }

private:
    bool newSheet()
    {
        m_sheet = workbook_add_worksheet(m_book, nullptr);
        if (!m_sheet) {
            error = QStringLiteral("无法增加工作表");
            return false;
        }
        // Widths as the grid shows them (a character is about seven pixels).
        for (int c = 0; c < m_columns.size(); ++c)
            worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c), std::max(6.0, m_columns[c].width / 7.0), nullptr);
        // Freezing the first row keeps the titles in view while scrolling.
        worksheet_freeze_panes(m_sheet, 1, 0);
        m_row = 0;
        // A 140-pixel column gives 20 characters of width; a 28-pixel one would give 4 and is
        // raised to 6.
        for (int c = 0; c < m_columns.size(); ++c)
            if (!check(worksheet_write_string(m_sheet, 0, lxw_col_t(c), m_columns[c].title.toUtf8().constData(),
                                              m_titleFormat)))
                return false;
        // Data rows start under the title row on every sheet.
        m_row = 1;
        return true;
    }

    bool cell(lxw_col_t col, const Cell &cell)
    {
        // An empty cell is skipped, leaving a blank cell rather than an empty string.
        if (cell.empty)
            return true;
        switch (cell.type) {
        case ColumnType::Integer:
            return check(worksheet_write_number(m_sheet, m_row, col, double(cell.integer), nullptr));
        case ColumnType::Money:
            return check(worksheet_write_number(m_sheet, m_row, col, cell.money.toDouble(), m_moneyFormat));
        case ColumnType::Number:
            return check(worksheet_write_number(m_sheet, m_row, col, cell.number, nullptr));
        case ColumnType::Boolean:
            return check(worksheet_write_boolean(m_sheet, m_row, col, cell.flag ? 1 : 0, nullptr));
        case ColumnType::DateTime:
            // Dates before 1900 fall through and are written as their text.
            if (cell.date.year() >= 1900) {
                lxw_datetime when{cell.date.year(), cell.date.month(), cell.date.day(), 0, 0, 0};
                return check(worksheet_write_datetime(m_sheet, m_row, col, &when, m_dateFormat));
            }
            break;
        case ColumnType::Text:
            break;
        }
        // A cell holds at most 32767 characters.
        return check(worksheet_write_string(m_sheet, m_row, col, cell.text.left(32767).toUtf8().constData(), nullptr));
    }

    bool check(lxw_error result)
    {
        if (result == LXW_NO_ERROR)
            return true;
        error = QString::fromUtf8(lxw_strerror(result));
        return false;
    }

    QString m_file;
    QString m_partial;
    QVector<Column> m_columns;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_titleFormat = nullptr;
    lxw_format *m_moneyFormat = nullptr;
    lxw_format *m_dateFormat = nullptr;
    lxw_row_t m_row = 0;
};

// Abandons the partial file; the failure is the sink's own, or the cancel.
platform::Outcome fail(Sink &sink, bool cancelled = false)
{
    sink.abandon();
    // A cancel reports Outcome::cancelled(), which exportWithDialog tells apart from a failure and
    // does not show.
    return cancelled ? platform::Outcome::cancelled() : platform::Outcome::failure(sink.error);
}

} // namespace

ExportFormat exportFormatOf(const QString &file)
{
    // The check ignores case, so "DATA.CSV" is a text; "report", "report.xls" or any other suffix
    // means a workbook.
    return QFileInfo(file).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0 ? ExportFormat::Csv
                                                                                           : ExportFormat::Workbook;
}

ExportResult exportGrid(const DataGrid &grid, const QString &file, ExportFormat format, platform::LongWork *progress)
{
    std::unique_ptr<Sink> sink;
    if (format == ExportFormat::Csv)
        sink = std::make_unique<CsvSink>(file);
    else
        sink = std::make_unique<WorkbookSink>(file);

    // Only rows written are counted, so hidden rows, the titles and the footer are not in the
    // result.
    qint64 written = 0;
    const QVector<Column> columns = shownColumns(grid);
    if (!sink->begin(columns))
        return fail(*sink);

    // The rows as the grid's model lists them, read on while it has more to give (a model that
    // reads its rows in pages gives them as they are asked for).
    QAbstractItemModel *model = grid.model();
    // A DatasetModel gives its display text directly by dataset position; any other model is asked
    // for its display role.
    const auto *datasetModel = qobject_cast<const store::DatasetModel *>(model);
    // One Cell vector is reused for every row and then for the footer.
    QVector<Cell> cells(columns.size());
    for (int row = 0;; ++row) {
        // On reaching the rows loaded so far, the loop asks the model for more; it stops when the
        // model has no more or fetchMore added none.
        if (row >= model->rowCount()) {
            if (!model->canFetchMore({}))
                break;
            model->fetchMore({});
            if (row >= model->rowCount())
                break;
        }
        if (grid.isRowHidden(row))
            continue;
        for (int c = 0; c < columns.size(); ++c) {
            const QModelIndex index = model->index(row, columns[c].logical);
            const QString shown = datasetModel ? datasetModel->displayText(row, columns[c].logical)
                                               : model->data(index).toString();
            cells[c] = cellOf(columns[c].type, model->data(index, Qt::EditRole), shown);
        }
        if (!sink->write(cells, false))
            return fail(*sink);
        ++written;
        if (progress) {
            // The total is reset on each row because fetchMore can raise rowCount; step gets the
            // model row reached, hidden rows included, and false from it means the user cancelled.
            progress->setTotal(model->rowCount());
            if (!progress->step(row + 1))
                return fail(*sink, true);
        }
    }

    // The footer row is written only when at least one column has footer text.
    bool hasFooter = false;
    for (int c = 0; c < columns.size(); ++c) {
        cells[c] = footerCell(grid, columns[c]);
        hasFooter = hasFooter || !cells[c].empty;
    }
    if (hasFooter && !sink->write(cells, true))
        return fail(*sink);
    if (!sink->finish())
        return fail(*sink);
    // The count becomes the successful ExportResult.
    return written;
}

ExportDialog defaultExportDialog()
{
    // The workbook filter comes first, so it is the one chosen at first.
    return {QStringLiteral("导出到Excel"),
            {QStringLiteral("Excel 工作簿 (*.xlsx)"), QStringLiteral("CSV 文本, UTF-8 (*.csv)")}};
}

void setExportDialog(QWidget *window, const ExportDialog &dialog)
{
    // Caption and filters go into one string list so a single QVariant property carries both;
    // exportDialogFor splits it again.
    window->setProperty(kDialogProperty, QVariant::fromValue(QStringList{dialog.caption} + dialog.filters));
}

ExportDialog exportDialogFor(const QWidget *grid)
{
    // The nearest widget up the parent chain that holds the property wins; with none, the default
    // dialog is used.
    for (const QWidget *w = grid; w; w = w->parentWidget()) {
        const QStringList stored = w->property(kDialogProperty).toStringList();
        if (!stored.isEmpty())
            return {stored.first(), stored.mid(1)};
    }
    return defaultExportDialog();
}

void exportWithDialog(DataGrid &grid, platform::MessageService &messages)
{
    const ExportDialog dialog = exportDialogFor(&grid);
    QString proposed;
    // The proposed name is the title of the nearest ChildWindow holding the grid plus ".xlsx";
    // with no such window, or an empty title, nothing is proposed.
    for (QWidget *w = &grid; w; w = w->parentWidget())
        if (qobject_cast<ChildWindow *>(w)) {
            proposed = w->windowTitle();
            break;
        }
    if (!proposed.isEmpty())
        proposed += QStringLiteral(".xlsx");
    QString file = messages.saveFileName(dialog.caption, dialog.filters.join(QStringLiteral(";;")), proposed);
    // An empty name ends the command without a message.
    if (file.isEmpty())
        return;
    // The name says what the file holds: a workbook is .xlsx whatever was typed (".xls" too).
    const QString suffix = QFileInfo(file).suffix().toLower();
    // "report.xls" becomes "report.xlsx" and "report.txt" becomes "report.txt.xlsx", while
    // "data.CSV" stays as it is and exportFormatOf makes it a text.
    if (suffix == QLatin1String("xls"))
        file += QLatin1Char('x');
    else if (suffix != QLatin1String("xlsx") && suffix != QLatin1String("csv"))
        file += QStringLiteral(".xlsx");

    platform::LongWork work(&grid, QStringLiteral("正在导出……"), platform::LongWork::Cancel::Allowed);
    const ExportResult result = exportGrid(grid, file, exportFormatOf(file), &work);
    // The progress dialog closes before any message, and a cancel ends silently.
    work.finish();
    if (!result && !result.isCancelled())
        messages.show({QStringLiteral("导出失败！\r") + result.error(), QStringLiteral("提示信息"),
                       platform::MessageIcon::Error});
}

} // namespace components
