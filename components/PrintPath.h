#pragma once
// The one road of every print: a print preview (zoom, page through, print from it), straight to
// the default printer, or a PDF file. When PrintOutput::pdfFolder is set (scenario runs) previews
// and prints become PDF files in that folder ("print-1.pdf", …); every print records its text.
// A print is its page setup, its painting and its text: the grid print and the barcode labels
// differ only in those.

#include "platform/PrintOutput.h"

#include <QString>
#include <QStringList>

#include <functional>

class QPrinter;
class QWidget;

namespace components {

struct PrintJob {
    std::function<void(QPrinter &)> setUpPage; // page size and margins
    std::function<bool(QPrinter &)> paint;     // every page; false when painting cannot start
    QString text;                              // what the print says (PrintOutput::lastText)
};

// False only when the PDF file (scenario runs) cannot be written.
bool previewPrint(platform::PrintOutput &output, const PrintJob &job, QWidget *parent);
// False, and nothing recorded, when no printer is installed (and no folder is set) or the print
// cannot be started; the caller tells the user.
bool printDirectly(platform::PrintOutput &output, const PrintJob &job);
// A PDF file (A4 unless the job's page setup names another size); false when it cannot be written.
bool writePdf(platform::PrintOutput &output, const PrintJob &job, const QString &file);
// The name of the next PDF file in output.pdfFolder.
QString nextPdfFile(const platform::PrintOutput &output);

// The faces prints use: 宋体 where installed (Windows), else a Debian Ming face. AR PL UMing comes
// before Noto Serif CJK because Qt's PDF output maps glyphs that Noto shares between an ideograph
// and a radical (金, 日, 女) to the radical, which breaks copying and searching PDF text.
QStringList songFamilies();

} // namespace components
