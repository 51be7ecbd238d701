#pragma once
// LabelPrinter: barcode labels of goods pieces, one label to a page of the chosen label size (the
// single-label rolls of label printers), through the one print path (PrintPath.h). A label shows
// the goods name, colour and size, the barcode as Code 128 drawn bar by bar with its quiet zones,
// the code in plain text and the retail price.

#include "PrintPath.h"

#include "platform/PrintOutput.h"
#include "store/BarcodeLabels.h"

#include <QString>
#include <QStringList>
#include <QVector>

class QPainter;
class QRectF;
class QWidget;

namespace components {

struct LabelSize {
    QString name;
    qreal widthMm = 0;
    qreal heightMm = 0;
};

// The label sizes offered, the first the default.
const QVector<LabelSize> &labelSizes();

class LabelPrinter final {
public:
    LabelPrinter(platform::PrintOutput &output, LabelSize size);

    // Each label is printed its count times. Previews and prints answer as the print path does.
    bool preview(const QVector<store::BarcodeLabel> &labels, QWidget *parent);
    bool print(const QVector<store::BarcodeLabel> &labels);
    bool writePdf(const QVector<store::BarcodeLabel> &labels, const QString &file);

    // The texts of a label, top to bottom: name, colour and size, code, price.
    static QStringList texts(const store::BarcodeLabel &label);

private:
    PrintJob job(const QVector<store::BarcodeLabel> &labels) const;
    bool paint(QPrinter &printer, const QVector<store::BarcodeLabel> &labels) const;
    void paintLabel(QPainter &painter, const QRectF &area, const store::BarcodeLabel &label) const;

    platform::PrintOutput &m_output;
    LabelSize m_size;
};

} // namespace components
