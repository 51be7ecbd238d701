#pragma once
// Export of a grid to a file a spreadsheet opens: an .xlsx workbook or a .csv text (UTF-8 with a
// byte-order mark, fields quoted where they must be). The file holds the grid's shown columns
// in their shown order under their titles (the lines of a title joined by a space), its rows as
// the grid lists them, and the footer as a last row. Numbers stay numbers (money exact to four
// decimals, shown ",0.00" as in the grid), dates are dates. Rows are streamed: a workbook is
// written row by row, never held whole in memory.

#include "platform/Outcome.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace platform {
class LongWork;
class MessageService;
}

namespace components {

class DataGrid;

enum class ExportFormat { Workbook, Csv };

// The grid rows written (titles and footer not counted), or why the file was not written (a
// cancel is the failure Outcome::cancelled()).
using ExportResult = platform::Fetched<qint64>;

// The format a file name asks for: ".csv" a text, anything else a workbook.
ExportFormat exportFormatOf(const QString &file);

// Writes GRID into FILE. The file is written beside under another name and takes FILE's place
// only when complete, so a failure or a cancel leaves an earlier FILE as it was. PROGRESS, when
// given, is stepped once per row and may cancel.
ExportResult exportGrid(const DataGrid &grid, const QString &file, ExportFormat format,
                        platform::LongWork *progress = nullptr);

// The save dialog of the export: its title and the file types it offers (Qt filter texts; the
// first is chosen at first). By default "导出到Excel" with a workbook and a text.
struct ExportDialog {
    QString caption;
    QStringList filters;
};
ExportDialog defaultExportDialog();
// A window whose exports offer another dialog; the grids inside WINDOW use it.
void setExportDialog(QWidget *window, const ExportDialog &dialog);
ExportDialog exportDialogFor(const QWidget *grid);

// The whole command, as the grid's context menu and the main window's menu run it: asks for the
// file, writes it with a progress dialog (cancel allowed), tells a failure.
void exportWithDialog(DataGrid &grid, platform::MessageService &messages);

} // namespace components
