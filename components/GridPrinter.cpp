/*
 * Prints a DataGrid as HTML. documentHtml joins the template's before part, the grid as a bordered
 * table and the after part, and fills %[name] placeholders in the two template parts from a value
 * map. job turns that HTML into a PrintJob holding the shared page setup, a callable that renders
 * it onto the printer, and the plain text. preview, print and writePdf hand that job to the
 * PrintPath functions with the same PrintOutput, and the painting overloads pass a caller's own
 * painter with the same page setup. titleBlock and signatureBlock build HTML pieces that may hold
 * placeholders for fill.
 */
#include "GridPrinter.h"

#include "DataGrid.h"
#include "PrintPath.h"

#include "store/Dataset.h"

#include <QAbstractTextDocumentLayout>
#include <QDate>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>

namespace components {

namespace {

// Point size of the rendered document's default font.
constexpr qreal kBodyPointSize = 9;
constexpr qreal kMarginMm = 2.0;
constexpr qreal kMeasureWidth = 1e6; // wide enough for any grid's unwrapped width

// The song font families as a CSS font-family list, each name quoted, for the title paragraph.
QString songCss()
{
    QStringList quoted;
    for (const QString &family : songFamilies())
        quoted << QStringLiteral("'%1'").arg(family);
    return quoted.join(QStringLiteral(", "));
}

QString fill(const QString &html, const QHash<QString, QString> &values)
{
    // Names are word characters. Each value is HTML-escaped, so "A&B" goes in as "A&amp;B", while
    // the template around it stays HTML. A name missing from VALUES becomes empty, except "today",
    // which defaults to the current date as yyyy-MM-dd.
    static const QRegularExpression placeholder(QStringLiteral("%\\[(\\w+)\\]"));
    QString filled;
    qsizetype last = 0;
    for (auto it = placeholder.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString name = match.captured(1);
        QString value = values.value(name);
        if (name == QLatin1String("today") && !values.contains(name))
            value = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        // Text between matches is copied as it is; the rest after the last match is appended on
        // return.
        filled += html.mid(last, match.capturedStart() - last) + value.toHtmlEscaped();
        last = match.capturedEnd();
    }
    return filled + html.mid(last);
}

bool isNumeric(const DataGrid &grid, const QString &column)
{
    const store::Dataset *dataset = grid.dataset();
    // A grid without a dataset, or a column the dataset lacks, is treated as text and aligned
    // left.
    const int position = dataset ? dataset->columnIndex(column) : -1;
    if (position < 0)
        return false;
    const store::ColumnType type = dataset->columnType(position);
    return type == store::ColumnType::Money || type == store::ColumnType::Number || type == store::ColumnType::Integer;
}

QString cell(const char *tag, const QString &html, bool right)
{
    return QStringLiteral("<%1 align=\"%2\">%3</%1>")
        .arg(QLatin1String(tag), right ? QStringLiteral("right") : QStringLiteral("left"), html);
}

QString gridHtml(const DataGrid &grid)
{
    const QStringList columns = grid.shownColumns();
    QString html = QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                                  "style=\"border-collapse: collapse; border-color: black;\">\n<thead><tr>");
    for (const QString &column : columns) {
        // A title's lines, split at "\r", are escaped one by one and joined with <br>, so the
        // break itself is not escaped.
        QStringList lines = grid.title(column).split(QLatin1Char('\r'));
        for (QString &line : lines)
            line = line.toHtmlEscaped();
        html += QStringLiteral("<th align=\"center\">%1</th>").arg(lines.join(QStringLiteral("<br>")));
    }
    // The titles sit in a thead, which the layout repeats at the top of every page.
    html += QStringLiteral("</tr></thead>\n");
    for (int row = 0; row < grid.rowCount(); ++row) {
        html += QStringLiteral("<tr>");
        for (const QString &column : columns)
            html += cell("td", grid.cellText(row, column).toHtmlEscaped(), isNumeric(grid, column));
        html += QStringLiteral("</tr>\n");
    }
    // A footer row is added, in bold, only when some column has footer text.
    const bool hasFooter = std::any_of(columns.begin(), columns.end(),
                                       [&](const QString &column) { return !grid.footerText(column).isEmpty(); });
    if (hasFooter) {
        html += QStringLiteral("<tr>");
        for (const QString &column : columns)
            html += cell("td", QStringLiteral("<b>%1</b>").arg(grid.footerText(column).toHtmlEscaped()),
                         isNumeric(grid, column));
        html += QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</table>\n");
}

// The tables that fill the text width, which are laid out at their natural width to measure.
QList<QTextTable *> fullWidthTables(QTextDocument &doc)
{
    QList<QTextTable *> tables;
    // Only direct child frames of the root frame are looked at, so a table nested inside another
    // one is not resized.
    for (QTextFrame *frame : doc.rootFrame()->childFrames())
        if (auto *table = qobject_cast<QTextTable *>(frame))
            if (table->format().width().type() == QTextLength::PercentageLength)
                tables << table;
    return tables;
}

void setWidth(const QList<QTextTable *> &tables, const QTextLength &width)
{
    for (QTextTable *table : tables) {
        QTextTableFormat format = table->format();
        format.setWidth(width);
        table->setFormat(format);
    }
}

} // namespace

GridPrinter::GridPrinter(platform::PrintOutput &output)
    : m_output(output)
{
}

void GridPrinter::setTemplate(const QString &beforeHtml, const QString &afterHtml)
{
    m_before = beforeHtml;
    m_after = afterHtml;
}

QString GridPrinter::titleBlock(const QString &title, const QVector<QPair<QString, QString>> &labelsAndPlaceholders)
{
    QString html = QStringLiteral("<p align=\"center\" style=\"font-family: %1; font-size: 14pt; font-weight: bold;\">"
                                  "%2</p>\n")
                       .arg(songCss(), title.toHtmlEscaped());
    // With no items, only the centred title paragraph is returned.
    if (labelsAndPlaceholders.isEmpty())
        return html;
    QStringList items;
    for (const auto &[label, placeholder] : labelsAndPlaceholders)
        items << QStringLiteral("<b>%1：</b>%2").arg(label.toHtmlEscaped(), placeholder);
    return html + QStringLiteral("<p>%1</p>\n").arg(items.join(QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;")));
}

QString GridPrinter::titleBlock(const QString &title, const QString &headerLine)
{
    QString html = titleBlock(title);
    if (headerLine.isEmpty())
        return html;
    // The line is escaped first; then spaces become &nbsp; so runs of spaces keep their width;
    // then "**text**" becomes bold. The match is non-greedy, so "**a** x **b**" gives two bold
    // runs.
    QString line = headerLine.toHtmlEscaped();
    line.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
    static const QRegularExpression bold(QStringLiteral("\\*\\*(.*?)\\*\\*"));
    line.replace(bold, QStringLiteral("<b>\\1</b>"));
    return html + QStringLiteral("<p>%1</p>\n").arg(line);
}

QString GridPrinter::signatureBlock()
{
    // %1 becomes a blank of 24 spaces for the signature and %2 the gap; %[madeby], %[audit] and
    // %[today] are left for fill.
    const QString gap = QStringLiteral("&nbsp;").repeated(4);
    return QStringLiteral("<p align=\"right\" style=\"font-size: 9pt;\"><b>签字：</b>%1%2"
                          "<b>制表：</b>%[madeby]%2<b>审核：</b>%[audit]%2<b>打印日期：</b>%[today]%2[KSOFT]</p>\n")
        .arg(QStringLiteral("&nbsp;").repeated(24), gap);
}

QString GridPrinter::documentHtml(const DataGrid &grid, const QHash<QString, QString> &values) const
{
    return QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>\n") + fill(m_before, values) +
           gridHtml(grid) + fill(m_after, values) + QStringLiteral("</body></html>");
}

PrintJob GridPrinter::job(const DataGrid &grid, const QHash<QString, QString> &values) const
{
    // The HTML is captured by value in the render callable, so the job keeps it after this call
    // returns.
    const QString html = documentHtml(grid, values);
    QTextDocument doc;
    doc.setHtml(html);
    return {&GridPrinter::applyPageSetup, [html](QPrinter &printer) { return render(html, printer); }, doc.toPlainText()};
}

bool GridPrinter::preview(const DataGrid &grid, const QHash<QString, QString> &values, QWidget *parent)
{
    return previewPrint(m_output, job(grid, values), parent);
}

bool GridPrinter::print(const DataGrid &grid, const QHash<QString, QString> &values, QWidget *parent)
{
    Q_UNUSED(parent)
    return printDirectly(m_output, job(grid, values));
}

bool GridPrinter::writePdf(const DataGrid &grid, const QHash<QString, QString> &values, const QString &file) const
{
    return components::writePdf(m_output, job(grid, values), file);
}

bool GridPrinter::preview(const Painting &paint, const QString &text, QWidget *parent)
{
    return previewPrint(m_output, {&GridPrinter::applyPageSetup, paint, text}, parent);
}

bool GridPrinter::print(const Painting &paint, const QString &text, QWidget *parent)
{
    Q_UNUSED(parent)
    return printDirectly(m_output, {&GridPrinter::applyPageSetup, paint, text});
}

QString GridPrinter::nextPdfFile() const { return components::nextPdfFile(m_output); }

void GridPrinter::applyPageSetup(QPrinter &printer)
{
    printer.setFullPage(false);
    // Margins of 2 mm on each side; the page is not printed edge to edge.
    printer.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
}

// Lays the document out at the printer's resolution, scales it down to the page width when the
// grid's natural width is wider, and paints it page by page (the title row repeats on each).
bool GridPrinter::render(const QString &html, QPrinter &printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    QTextDocument doc;
    // Laying out with the printer as paint device measures fonts in printer pixels, the same units
    // as pageRect(DevicePixel).
    doc.documentLayout()->setPaintDevice(&printer);
    doc.setDocumentMargin(0);
    QFont font;
    font.setFamilies(songFamilies());
    font.setPointSizeF(kBodyPointSize);
    doc.setDefaultFont(font);
    doc.setHtml(html);

    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    // Full-width tables are set to their natural width, and the text width is made huge so nothing
    // wraps; idealWidth then gives the widest line. The tables then go back to 100% of the chosen
    // width.
    const QList<QTextTable *> tables = fullWidthTables(doc);
    setWidth(tables, QTextLength());
    doc.setTextWidth(kMeasureWidth);
    const qreal width = std::max(page.width(), doc.idealWidth());
    setWidth(tables, QTextLength(QTextLength::PercentageLength, 100));

    // A page 4000 pixels wide and a grid measuring 5000 give a scale of 0.8: the document is paged
    // 5000 wide and page.height/0.8 tall, so each page shrinks onto one printed page. A grid
    // narrower than the page gives a scale of 1.
    const qreal scale = page.width() / width;
    const QSizeF docPage(width, page.height() / scale);
    doc.setPageSize(docPage);
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0)
            printer.newPage();
        painter.save();
        painter.scale(scale, scale);
        // Each page is drawn by shifting the painter up past the pages before it and clipping to
        // that page's rectangle.
        painter.translate(0, -i * docPage.height());
        doc.drawContents(&painter, QRectF(QPointF(0, i * docPage.height()), docPage));
        painter.restore();
    }
    // The result is whether ending the painter succeeded.
    return painter.end();
}

} // namespace components
