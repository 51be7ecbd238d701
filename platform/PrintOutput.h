#pragma once
// Where prints go. On the desktop a print goes to the printer; the scenario runner sends prints
// to PDF files in a folder instead and reads back the text of the last one.

#include <QString>

namespace platform {

struct PrintOutput {
    QString pdfFolder;  // when set, prints and previews are written as PDF files here
    QString lastText;   // the text of the last print or preview
    QString lastFile;   // the PDF file it was written to, if any
    bool printed = false;
};

} // namespace platform
