#pragma once
// GridPrinter: prints a data grid between two rich-text blocks whose %[name] placeholders are
// filled from values, through the one print path (PrintPath.h): a print preview, straight to the
// default printer or to a PDF file; a picture (a report's chart) goes the same way.
// Every print goes through one layout: the page width is the paper's less 2.0 mm margins on every
// side, the document is scaled down to that width when the grid is wider, the grid's title row
// repeats on every page, and no page header or footer is printed.

#include "PrintPath.h"

#include "platform/PrintOutput.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <QVector>

#include <functional>

class QPrinter;
class QWidget;

namespace components {

class DataGrid;

class GridPrinter final {
public:
    explicit GridPrinter(platform::PrintOutput &output);

    void setTemplate(const QString &beforeHtml, const QString &afterHtml);
    QString beforeHtml() const { return m_before; }
    QString afterHtml() const { return m_after; }

    // The standard blocks of the document windows: a centred bold 14pt title (宋体) and, on a
    // document page, one line of bold labels each followed by "：" and a placeholder; after the
    // grid, right-aligned 9pt: bold "签字：" blank space, bold "制表：" %[madeby], bold "审核：" %[audit],
    // bold "打印日期：" %[today], then "[KSOFT]".
    static QString titleBlock(const QString &title,
                              const QVector<QPair<QString, QString>> &labelsAndPlaceholders = {});
    // The title and, when given, a header line of plain text with %[…] placeholders, printed
    // as written (its blanks kept); text between ** and ** is bold.
    static QString titleBlock(const QString &title, const QString &headerLine);
    static QString signatureBlock();

    // The whole print as HTML: template texts with placeholders replaced (%[today] is always the
    // current date yyyy-MM-dd unless given; a placeholder without a value prints as nothing), the
    // grid's shown columns with their titles, its rows as displayed, and its footer row when it
    // has sums or footer texts.
    QString documentHtml(const DataGrid &grid, const QHash<QString, QString> &values) const;

    // Print preview (zoom, page through, print from it). When output.pdfFolder is set (scenario
    // runs), writes the PDF file there instead of showing a window. False only when that file
    // cannot be written.
    bool preview(const DataGrid &grid, const QHash<QString, QString> &values, QWidget *parent);
    // Prints directly to the default printer; to a PDF file in output.pdfFolder when set.
    // Returns false, prints nothing and records nothing when no printer is installed (and no
    // folder is set) or the print cannot be started; the caller tells the user.
    bool print(const DataGrid &grid, const QHash<QString, QString> &values, QWidget *parent);
    // Writes an A4 PDF file (also the desktop's "output to PDF"); false when it cannot be written.
    bool writePdf(const DataGrid &grid, const QHash<QString, QString> &values, const QString &file) const;

    // A picture (a chart) through the same path and page set-up: PAINT draws it on the printer
    // (false when it cannot); TEXT is what the print holds as text (its titles and labels).
    using Painting = std::function<bool(QPrinter &)>;
    bool preview(const Painting &paint, const QString &text, QWidget *parent);
    bool print(const Painting &paint, const QString &text, QWidget *parent);

    // The name of the next PDF file in output.pdfFolder ("print-1.pdf", "print-2.pdf", …).
    QString nextPdfFile() const;

private:
    static void applyPageSetup(QPrinter &printer);
    static bool render(const QString &html, QPrinter &printer);
    PrintJob job(const DataGrid &grid, const QHash<QString, QString> &values) const;

    platform::PrintOutput &m_output;
    QString m_before;
    QString m_after;
};

} // namespace components
