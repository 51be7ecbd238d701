/*
 * Reads .xlsx and CSV output back for tests. readWorkbook pulls three archive members through
 * unzip. The styles give each style index its number format, and the shared strings give text by
 * index. The worksheet XML then fills a grid of SheetCell values, which shown() renders as a
 * spreadsheet would. workbookSheets lists the sheet names from the workbook member, and readCsv
 * parses quoted fields by hand. A file or member that cannot be read is reported as a non-fatal
 * test failure.
 */
#include "SheetFiles.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace testsupport {

namespace {

// One member of the archive, through unzip (tools/setup-debian.sh installs it). A missing tool
// fails the test: the checks must never pass by not running.
QByteArray member(const QString &file, const QString &name)
{
    // Looked up on PATH at each call; an empty result means there is no tool to run.
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (unzip.isEmpty()) {
        ADD_FAILURE() << "unzip is not installed";
        return {};
    }
    QProcess process;
    // -p writes the member's bytes to standard output, which is returned as it is.
    process.start(unzip, {QStringLiteral("-p"), file, name});
    // Waits up to 120000 ms (two minutes); a timeout and a nonzero exit both count as unreadable.
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        ADD_FAILURE() << "unzip could not read " << name.toStdString() << " of " << file.toStdString();
        return {};
    }
    return process.readAllStandardOutput();
}

// Cell style index -> number format code.
QVector<QString> styleFormats(const QString &file)
{
    // Formats for built-in ids that a style may cite without a numFmt entry; any other unlisted id
    // falls back to General.
    static const QHash<int, QString> builtIn = {{0, QStringLiteral("General")}, {1, QStringLiteral("0")},
                                                {2, QStringLiteral("0.00")},    {3, QStringLiteral("#,##0")},
                                                {4, QStringLiteral("#,##0.00")}, {14, QStringLiteral("m/d/yy")}};
    QHash<int, QString> custom;
    QVector<QString> formats;
    // The position in formats matches the xf order inside cellXfs, which is what a cell's s
    // attribute indexes.
    QXmlStreamReader xml(member(file, QStringLiteral("xl/styles.xml")));
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // The same tag opens and closes the cellXfs section, so inCellXfs turns true at its start
        // element and false at its end; xf elements outside it are skipped.
        if (xml.isStartElement() && xml.name() == QLatin1String("numFmt"))
            custom.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                          xml.attributes().value(QLatin1String("formatCode")).toString());
        else if (xml.name() == QLatin1String("cellXfs"))
            inCellXfs = xml.isStartElement();
        else if (inCellXfs && xml.isStartElement() && xml.name() == QLatin1String("xf")) {
            const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
            // A custom numFmt wins over a built-in format with the same id.
            formats << custom.value(id, builtIn.value(id, QStringLiteral("General")));
        }
    }
    return formats;
}

// A cell text as a spreadsheet reads it: "_x000D_" and its kind stand for the character of that code.
QString unescaped(const QString &text)
{
    // Four hex digits between _x and _: for example, "a_x0041_b" reads "aAb".
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString plain;
    qsizetype last = 0;
    for (auto it = escape.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Copies the plain text since the last match, then appends the character whose code the
        // hex digits give.
        plain += text.mid(last, match.capturedStart() - last) + QChar(char16_t(match.captured(1).toUShort(nullptr, 16)));
        last = match.capturedEnd();
    }
    return plain + text.mid(last);
}

QStringList sharedStrings(const QString &file)
{
    QStringList strings;
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    QProcess list;
    // Lists the archive's member names first, because a workbook without shared strings lacks the
    // member, and member() would then fail the test.
    list.start(unzip, {QStringLiteral("-Z1"), file});
    list.waitForFinished();
    if (!QString::fromUtf8(list.readAllStandardOutput()).contains(QLatin1String("xl/sharedStrings.xml")))
        return strings;
    QXmlStreamReader xml(member(file, QStringLiteral("xl/sharedStrings.xml")));
    while (!xml.atEnd()) {
        xml.readNext();
        // Each si opens a new string; several t runs inside one si are joined into that string.
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            strings << QString();
        else if (xml.isStartElement() && xml.name() == QLatin1String("t") && !strings.isEmpty())
            strings.last() += unescaped(xml.readElementText());
    }
    return strings;
}

// "BC12" -> column 54 (from 0).
int columnOf(QStringView reference)
{
    int column = 0;
    for (QChar ch : reference) {
        // Stops at the first non-letter, so the row number is left out.
        if (!ch.isLetter())
            break;
        // Letters form a base-26 number with A as 1: "AA1" gives 1*26+1 = 27, less 1 gives column
        // 26.
        column = column * 26 + (ch.toUpper().unicode() - 'A' + 1);
    }
    return column - 1;
}

} // namespace

QString SheetCell::shown() const
{
    switch (kind) {
    case Kind::Empty:
        return {};
    case Kind::Text:
        return text;
    case Kind::Boolean:
        return number != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Number:
        break;
    }
    // Only these two formats are rendered specially; any other format, such as "0.00", falls
    // through to the shortest form.
    if (format == QLatin1String("#,##0.00"))
        return QLocale(QLocale::English, QLocale::UnitedStates).toString(number, 'f', 2);
    if (format == QLatin1String("yyyy-mm-dd"))
        return QDate(1899, 12, 30).addDays(qint64(number)).toString(Qt::ISODate);
    // Gives up to 15 significant digits with trailing zeros dropped, so 2.50 reads "2.5".
    return QString::number(number, 'g', 15);
}

Sheet readWorkbook(const QString &file, int sheet)
{
    // Styles and shared strings are read before the worksheet, because its cells refer to both by
    // index.
    const QVector<QString> formats = styleFormats(file);
    const QStringList strings = sharedStrings(file);
    Sheet rows;
    QXmlStreamReader xml(member(file, QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet)));
    SheetCell *cell = nullptr;
    QString type;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            // Row numbers start at 1 and may skip; blank rows are padded in so that row r sits at
            // index r - 1.
            const int r = xml.attributes().value(QLatin1String("r")).toInt();
            while (rows.size() < r)
                rows.push_back({});
        } else if (xml.name() == QLatin1String("c")) {
            const int column = columnOf(xml.attributes().value(QLatin1String("r")));
            // A cell goes into the last row added, which its enclosing row element has just made;
            // cells missing from the XML stay Empty.
            auto &row = rows.last();
            while (row.size() <= column)
                row.push_back({});
            cell = &row[column];
            // The cell's type and style last until the next c element, and the v or t children
            // that follow use them.
            type = xml.attributes().value(QLatin1String("t")).toString();
            const int style = xml.attributes().value(QLatin1String("s")).toInt();
            cell->format = formats.value(style, QStringLiteral("General"));
        } else if (cell && xml.name() == QLatin1String("t")) { // an inline string
            cell->kind = SheetCell::Kind::Text;
            // += joins all the runs of one inline string.
            cell->text += unescaped(xml.readElementText());
        } else if (cell && xml.name() == QLatin1String("v")) {
            const QString value = xml.readElementText();
            // A shared-string value is an index into the strings table; an index past its end
            // gives empty text.
            if (type == QLatin1String("s")) {
                cell->kind = SheetCell::Kind::Text;
                cell->text = strings.value(value.toInt());
            } else {
                // Any type other than s or b, including none, is read as a number, and the raw
                // text is kept as well.
                cell->kind = type == QLatin1String("b") ? SheetCell::Kind::Boolean : SheetCell::Kind::Number;
                cell->text = value;
                cell->number = value.toDouble();
            }
        }
    }
    // An error ends the loop through atEnd, so the rows read up to that point are still returned.
    if (xml.hasError())
        ADD_FAILURE() << "worksheet XML: " << xml.errorString().toStdString();
    return rows;
}

QStringList workbookSheets(const QString &file)
{
    QStringList names;
    QXmlStreamReader xml(member(file, QStringLiteral("xl/workbook.xml")));
    while (!xml.atEnd()) {
        xml.readNext();
        // Each sheet element gives one name, in the order the workbook lists them.
        if (xml.isStartElement() && xml.name() == QLatin1String("sheet"))
            names << xml.attributes().value(QLatin1String("name")).toString();
    }
    return names;
}

QVector<QStringList> readCsv(const QString &file, bool *bom)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot open " << file.toStdString();
        return {};
    }
    QByteArray bytes = f.readAll();
    // The UTF-8 byte-order mark is three bytes; it is removed before decoding so the first field
    // does not start with it.
    const bool marked = bytes.startsWith("\xEF\xBB\xBF");
    if (bom)
        *bom = marked;
    if (marked)
        bytes.remove(0, 3);
    const QString text = QString::fromUtf8(bytes);
    QVector<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote is one literal quote: "a""b" reads a"b.
            if (ch == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                field += ch;
                ++i;
            } else if (ch == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += ch;
            }
        } else if (ch == QLatin1Char('"')) {
            quoted = true;
        } else if (ch == QLatin1Char(',')) {
            record << field;
            field.clear();
        } else if (ch == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            record << field;
            records << record;
            record.clear();
            field.clear();
            ++i;
        } else {
            field += ch; // a bare line feed outside quotes is no record end in RFC 4180
        }
    }
    // A last record without a closing CR LF is still kept; an empty file gives no records.
    if (!field.isEmpty() || !record.isEmpty()) {
        record << field;
        records << record;
    }
    return records;
}

} // namespace testsupport
