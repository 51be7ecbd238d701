/*
 * Sends each print to a preview, the installed printer or a PDF file; when the output's PDF folder
 * is set, the first two routes write the next numbered PDF instead. Every route builds a
 * high-resolution QPrinter and lets the job set up the page and paint. On success, record stores
 * the job's text and file in the output.
 */
#include "PrintPath.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace components {

namespace {

// FILE is empty for the preview and printer routes and is an absolute path for a PDF.
void record(platform::PrintOutput &output, const PrintJob &job, const QString &file)
{
    output.printed = true;
    output.lastText = job.text;
    output.lastFile = file;
}

} // namespace

bool previewPrint(platform::PrintOutput &output, const PrintJob &job, QWidget *parent)
{
    if (!output.pdfFolder.isEmpty())
        return writePdf(output, job, nextPdfFile(output));
    QPrinter printer(QPrinter::HighResolution);
    job.setUpPage(printer);
    QPrintPreviewDialog dialog(&printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&job](QPrinter *target) { job.paint(*target); });
    // The print is recorded before the dialog opens, so a preview counts as printed even if the
    // user closes it without printing, and the call returns true either way.
    record(output, job, {});
    dialog.exec();
    return true;
}

bool printDirectly(platform::PrintOutput &output, const PrintJob &job)
{
    if (!output.pdfFolder.isEmpty())
        return writePdf(output, job, nextPdfFile(output));
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    job.setUpPage(printer);
    if (!job.paint(printer))
        return false;
    record(output, job, {});
    return true;
}

bool writePdf(platform::PrintOutput &output, const PrintJob &job, const QString &file)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    // A4 is set before setUpPage, so a job that names its own size overrides it.
    printer.setPageSize(QPageSize(QPageSize::A4));
    job.setUpPage(printer);
    if (!job.paint(printer))
        return false;
    record(output, job, QFileInfo(file).absoluteFilePath());
    return true;
}

QString nextPdfFile(const platform::PrintOutput &output)
{
    const QDir folder(output.pdfFolder);
    // Counts up from 1 and returns the first name not on disk: with print-1.pdf and print-3.pdf
    // present it returns print-2.pdf.
    for (int n = 1;; ++n) {
        const QString name = folder.filePath(QStringLiteral("print-%1.pdf").arg(n));
        if (!QFileInfo::exists(name))
            return name;
    }
}

QStringList songFamilies()
{
    return {QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN"),
            QStringLiteral("Noto Serif CJK SC")};
}

} // namespace components
