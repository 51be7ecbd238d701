#pragma once
// Reading exported files back the way a spreadsheet would: the cells of an .xlsx worksheet (the
// archive opened with unzip, its XML parsed) with their kinds and number formats, and the
// fields of a CSV text (RFC 4180).

#include <QString>
#include <QStringList>
#include <QVector>

namespace testsupport {

struct SheetCell {
    enum class Kind { Empty, Text, Number, Boolean } kind = Kind::Empty;
    QString text;   // a text cell's text; a number's or boolean's stored value
    double number = 0;
    QString format; // the number format ("General" when none)

    // As a spreadsheet shows it: "#,##0.00" with thousands separators and two decimals,
    // "yyyy-mm-dd" as the day, booleans "True"/"False", other numbers in their shortest form.
    QString shown() const;
};

using Sheet = QVector<QVector<SheetCell>>; // rows of cells, from A1

// Worksheet SHEET (from 1) of an .xlsx file; fails the calling test when it cannot be read.
Sheet readWorkbook(const QString &file, int sheet = 1);
// The names of the worksheets of an .xlsx file, in order.
QStringList workbookSheets(const QString &file);

// The records of a CSV file. BOM tells whether it starts with the UTF-8 byte-order mark.
QVector<QStringList> readCsv(const QString &file, bool *bom = nullptr);

} // namespace testsupport
