#include "GridPrinter.h"

#include "DataGrid.h"

#include "store/Dataset.h"

#include <QAbstractTextDocumentLayout>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>

namespace components {

namespace {

// A Song-style face where one is installed: 宋体 on Windows, else a Debian Ming face. AR PL UMing
// comes before Noto Serif CJK because Qt's PDF output maps glyphs that Noto shares between an
// ideograph and a radical (金, 日, 女) to the radical, which breaks copying and searching PDF text.
QStringList songFamilies()
{
    return {QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN"),
            QStringLiteral("Noto Serif CJK SC")};
}

constexpr qreal kBodyPointSize = 9;
constexpr qreal kMarginMm = 2.0;
constexpr qreal kMeasureWidth = 1e6; // wide enough for any grid's unwrapped width

QString songCss()
{
    QStringList quoted;
    for (const QString &family : songFamilies())
        quoted << QStringLiteral("'%1'").arg(family);
    return quoted.join(QStringLiteral(", "));
}

QString fill(const QString &html, const QHash<QString, QString> &values)
{
    static const QRegularExpression placeholder(QStringLiteral("%\\[(\\w+)\\]"));
    QString filled;
    qsizetype last = 0;
    for (auto it = placeholder.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString name = match.captured(1);
        QString value = values.value(name);
        if (name == QLatin1String("today") && !values.contains(name))
            value = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        filled += html.mid(last, match.capturedStart() - last) + value.toHtmlEscaped();
        last = match.capturedEnd();
    }
    return filled + html.mid(last);
}

bool isNumeric(const DataGrid &grid, const QString &column)
{
    const store::Dataset *dataset = grid.dataset();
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
        QStringList lines = grid.title(column).split(QLatin1Char('\r'));
        for (QString &line : lines)
            line = line.toHtmlEscaped();
        html += QStringLiteral("<th align=\"center\">%1</th>").arg(lines.join(QStringLiteral("<br>")));
    }
    html += QStringLiteral("</tr></thead>\n");
    for (int row = 0; row < grid.rowCount(); ++row) {
        html += QStringLiteral("<tr>");
        for (const QString &column : columns)
            html += cell("td", grid.cellText(row, column).toHtmlEscaped(), isNumeric(grid, column));
        html += QStringLiteral("</tr>\n");
    }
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
    QString line = headerLine.toHtmlEscaped();
    line.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
    static const QRegularExpression bold(QStringLiteral("\\*\\*(.*?)\\*\\*"));
    line.replace(bold, QStringLiteral("<b>\\1</b>"));
    return html + QStringLiteral("<p>%1</p>\n").arg(line);
}

QString GridPrinter::signatureBlock()
{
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

bool GridPrinter::preview(const DataGrid &grid, const QHash<QString, QString> &values, QWidget *parent)
{
    const QString html = documentHtml(grid, values);
    return preview([&html](QPrinter &printer) { return render(html, printer); }, plainText(html), parent);
}

bool GridPrinter::print(const DataGrid &grid, const QHash<QString, QString> &values, QWidget *parent)
{
    const QString html = documentHtml(grid, values);
    return print([&html](QPrinter &printer) { return render(html, printer); }, plainText(html), parent);
}

bool GridPrinter::writePdf(const DataGrid &grid, const QHash<QString, QString> &values, const QString &file) const
{
    const QString html = documentHtml(grid, values);
    return writePdf([&html](QPrinter &printer) { return render(html, printer); }, plainText(html), file);
}

bool GridPrinter::preview(const Painting &paint, const QString &text, QWidget *parent)
{
    if (!m_output.pdfFolder.isEmpty())
        return writePdf(paint, text, nextPdfFile());
    QPrinter printer(QPrinter::HighResolution);
    applyPageSetup(printer);
    QPrintPreviewDialog dialog(&printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&paint](QPrinter *target) { paint(*target); });
    record(text, {});
    dialog.exec();
    return true;
}

bool GridPrinter::print(const Painting &paint, const QString &text, QWidget *parent)
{
    Q_UNUSED(parent)
    if (!m_output.pdfFolder.isEmpty())
        return writePdf(paint, text, nextPdfFile());
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    applyPageSetup(printer);
    if (!paint(printer))
        return false;
    record(text, {});
    return true;
}

bool GridPrinter::writePdf(const Painting &paint, const QString &text, const QString &file) const
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::A4));
    applyPageSetup(printer);
    if (!paint(printer))
        return false;
    record(text, QFileInfo(file).absoluteFilePath());
    return true;
}

QString GridPrinter::nextPdfFile() const
{
    const QDir folder(m_output.pdfFolder);
    for (int n = 1;; ++n) {
        const QString name = folder.filePath(QStringLiteral("print-%1.pdf").arg(n));
        if (!QFileInfo::exists(name))
            return name;
    }
}

void GridPrinter::applyPageSetup(QPrinter &printer)
{
    printer.setFullPage(false);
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
    doc.documentLayout()->setPaintDevice(&printer);
    doc.setDocumentMargin(0);
    QFont font;
    font.setFamilies(songFamilies());
    font.setPointSizeF(kBodyPointSize);
    doc.setDefaultFont(font);
    doc.setHtml(html);

    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const QList<QTextTable *> tables = fullWidthTables(doc);
    setWidth(tables, QTextLength());
    doc.setTextWidth(kMeasureWidth);
    const qreal width = std::max(page.width(), doc.idealWidth());
    setWidth(tables, QTextLength(QTextLength::PercentageLength, 100));

    const qreal scale = page.width() / width;
    const QSizeF docPage(width, page.height() / scale);
    doc.setPageSize(docPage);
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0)
            printer.newPage();
        painter.save();
        painter.scale(scale, scale);
        painter.translate(0, -i * docPage.height());
        doc.drawContents(&painter, QRectF(QPointF(0, i * docPage.height()), docPage));
        painter.restore();
    }
    return painter.end();
}

QString GridPrinter::plainText(const QString &html)
{
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}

void GridPrinter::record(const QString &text, const QString &file) const
{
    m_output.printed = true;
    m_output.lastText = text;
    m_output.lastFile = file;
}

} // namespace components
