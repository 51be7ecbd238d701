#pragma once
// Reading the rows of a spreadsheet file one at a time: the first worksheet of an .xlsx workbook
// (the archive opened with minizip, its XML read with QXmlStreamReader: shared strings, inline
// strings, numbers and booleans) or a .csv text (RFC 4180) in UTF-8, with or without a
// byte-order mark, or GB18030. A worksheet and a text are read as streams, so a file of any
// length is read in the same memory (a workbook's shared strings aside).

#include "platform/Outcome.h"

#include <QString>
#include <QVector>

#include <memory>

namespace importing {

enum class Encoding { Utf8, Gb18030 };

// One cell: its text, and for a workbook's number cell the number itself (a workbook keeps a
// date as a number of days from 1899-12-30).
struct SheetCell {
    QString text;
    bool isNumber = false;
    double number = 0;
};
using SheetRow = QVector<SheetCell>;

// Whether FILE is read as a workbook (".xlsx") rather than as a text.
bool isWorkbook(const QString &file);
// The encoding of a text file: UTF-8 when it starts with the byte-order mark or reads as UTF-8
// throughout, else GB18030 (what spreadsheets in Chinese write).
Encoding detectEncoding(const QString &file);
// "UTF-8" or "GB18030", as the preview offers them.
QString encodingName(Encoding encoding);

class SheetReader {
public:
    virtual ~SheetReader() = default;
    // Opens FILE; ENCODING matters for a text only.
    static platform::Fetched<std::shared_ptr<SheetReader>> open(const QString &file, Encoding encoding);

    // The next row into ROW (an empty row is an empty vector); false at the end or on a failure,
    // which failure() then tells.
    virtual bool next(SheetRow &row) = 0;
    const platform::Outcome &failure() const { return m_failure; }
    // The number of the row last read as a spreadsheet shows it (the first row is 1).
    int rowNumber() const { return m_rowNumber; }
    // How far reading has come of how much there is (bytes of the text or of the worksheet).
    virtual qint64 done() const = 0;
    virtual qint64 total() const = 0;

protected:
    void fail(const QString &text) { m_failure = platform::Outcome::failure(text); }
    void setRowNumber(int number) { m_rowNumber = number; }

private:
    platform::Outcome m_failure;
    int m_rowNumber = 0;
};

} // namespace importing
