/*
 * Prints barcode labels one to a page, at the page size of the chosen label. job() returns a
 * PrintJob with three parts: a page set-up that makes the label size the whole page with no
 * margins, a painter that draws every label its count times, and the labels' texts joined
 * together. paint() works out the printable area once, then paintLabel() splits that area into
 * five rows, top to bottom, each taking a fixed share of its height: centred name text, colour and
 * size text, the Code 128 bars, the code, and the price. Row shares sum to 1.0, so the five rows
 * fill the area exactly.
 */
#include "LabelPrinter.h"

#include "Code128.h"

#include <QFont>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <cmath>

namespace components {

namespace {

// With a 300 dpi printer, 1.5 mm is about 17.7 dots cut from each edge of the label.
constexpr qreal kMarginMm = 1.5;

// The label's rows, as parts of its height inside the margins: name, colour and size, bars, code,
// price.
constexpr qreal kNameRow = 0.17;
constexpr qreal kPieceRow = 0.15;
constexpr qreal kBarsRow = 0.38;
constexpr qreal kCodeRow = 0.13;
constexpr qreal kPriceRow = 0.17;
// Example: a 30 mm high label at 300 dpi leaves 27 mm, about 319 dots; the name row is 0.17 of
// that, about 54 dots, giving a 43-pixel font.
constexpr qreal kTextHeight = 0.8; // of its row: the font's pixel size

} // namespace

const QVector<LabelSize> &labelSizes()
{
    static const QVector<LabelSize> sizes{
        {QStringLiteral("40×30毫米"), 40, 30},
        {QStringLiteral("50×30毫米"), 50, 30},
        {QStringLiteral("60×40毫米"), 60, 40},
    };
    return sizes;
}

LabelPrinter::LabelPrinter(platform::PrintOutput &output, LabelSize size) : m_output(output), m_size(std::move(size)) {}

QStringList LabelPrinter::texts(const store::BarcodeLabel &label)
{
    return {label.name, QStringLiteral("颜色：%1  尺码：%2").arg(label.colour, label.size), label.barcode,
            QStringLiteral("零售价：¥%1").arg(label.retailPrice.toDisplayString())};
}

bool LabelPrinter::preview(const QVector<store::BarcodeLabel> &labels, QWidget *parent)
{
    return previewPrint(m_output, job(labels), parent);
}

bool LabelPrinter::print(const QVector<store::BarcodeLabel> &labels) { return printDirectly(m_output, job(labels)); }

bool LabelPrinter::writePdf(const QVector<store::BarcodeLabel> &labels, const QString &file)
{
    return components::writePdf(m_output, job(labels), file);
}

PrintJob LabelPrinter::job(const QVector<store::BarcodeLabel> &labels) const
{
    QStringList text;
    // Each label's text appears once per copy, so a count of 0 adds nothing, matching the pages
    // paint() draws.
    for (const store::BarcodeLabel &label : labels)
        for (int copy = 0; copy < label.count; ++copy)
            text << texts(label).join(QLatin1Char('\n'));
    const QSizeF size(m_size.widthMm, m_size.heightMm);
    // The lambda that paints captures this, so the PrintJob must be run while this LabelPrinter
    // still exists.
    return {[size](QPrinter &printer) {
                printer.setFullPage(true);
                printer.setPageLayout(QPageLayout(QPageSize(size, QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF()));
            },
            [this, labels](QPrinter &printer) { return paint(printer, labels); }, text.join(QStringLiteral("\n\n"))};
}

bool LabelPrinter::paint(QPrinter &printer, const QVector<store::BarcodeLabel> &labels) const
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const qreal dotsPerMm = printer.resolution() / 25.4;
    // With full-page mode and zero margins from the page set-up, this rectangle covers the whole
    // label.
    const QRectF page = printer.pageLayout().fullRectPixels(printer.resolution());
    const qreal margin = kMarginMm * dotsPerMm;
    const QRectF area = page.adjusted(margin, margin, -margin, -margin);
    // newPage() is called only between labels, so the print never starts with a blank page.
    bool first = true;
    for (const store::BarcodeLabel &label : labels)
        for (int copy = 0; copy < label.count; ++copy) {
            if (!first)
                printer.newPage();
            first = false;
            paintLabel(painter, area, label);
        }
    return painter.end();
}

void LabelPrinter::paintLabel(QPainter &painter, const QRectF &area, const store::BarcodeLabel &label) const
{
    const QStringList lines = texts(label);
    qreal top = area.top();
    auto row = [&](qreal share) {
        const QRectF rect(area.left(), top, area.width(), area.height() * share);
        top += rect.height();
        return rect;
    };
    auto text = [&](const QRectF &rect, const QString &line, bool bold) {
        QFont font;
        font.setFamilies(songFamilies());
        // max(1, …) keeps the pixel size valid when a row is very thin.
        font.setPixelSize(std::max(1, int(rect.height() * kTextHeight)));
        font.setBold(bold);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // Text too wide for the label is cut with an ellipsis rather than overflowing the row.
        const QString shown = QFontMetricsF(font, painter.device()).elidedText(line, Qt::ElideRight, rect.width());
        painter.drawText(rect, Qt::AlignCenter, shown);
    };

    text(row(kNameRow), lines[0], true);
    text(row(kPieceRow), lines[1], false);
    const QRectF bars = row(kBarsRow);
    // Whole device dots to a module where the label is wide enough, so that every bar and space
    // prints at the same width; the symbol with its quiet zones is centred.
    const Code128 symbol(label.barcode);
    if (symbol.valid()) {
        const int modules = symbol.modules() + 2 * Code128::kQuietModules;
        // Example: bars 437 dots wide and, say, 110 modules give 3.97, floored to 3, so the symbol
        // takes 330 dots and is centred with 53.5 dots each side; below one dot per module the
        // fractional width is kept.
        qreal module = bars.width() / modules;
        if (module >= 1)
            module = std::floor(module);
        const qreal left = bars.left() + (bars.width() - module * modules) / 2 + Code128::kQuietModules * module;
        // The bars leave the top 5% of their row empty as a gap under the colour and size text.
        const qreal barTop = bars.top() + 0.05 * bars.height();
        const qreal barHeight = 0.95 * bars.height();
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        for (const Code128::Bar &bar : symbol.bars())
            painter.drawRect(QRectF(left + bar.start * module, barTop, bar.width * module, barHeight));
    }
    text(row(kCodeRow), lines[2], false);
    text(row(kPriceRow), lines[3], true);
}

} // namespace components
