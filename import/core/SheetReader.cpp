/*
 * Reads a spreadsheet row by row, from either a comma-separated text file or an .xlsx workbook,
 * behind the SheetReader interface. SheetReader::open picks the reader by the file's suffix and
 * calls its start(), which must succeed before next() is called. next() fills one row at a time
 * and returns false at the end or when reading fails. The text reader decodes the file in chunks
 * and parses records across chunk borders. The workbook reader reads its shared strings up front,
 * then streams the first worksheet out of the archive through ZipEntry, and done() and total()
 * give byte progress.
 */
#include "SheetReader.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <unzip.h>

#include <algorithm>

namespace importing {

namespace {

// Bytes read per step by the text reader and by detectEncoding: 1 << 16 = 65536.
constexpr qint64 kChunk = 1 << 16;

// ---- text ----

class CsvReader final : public SheetReader {
public:
    // Only Encoding::Utf8 selects the UTF-8 decoder; every other value decodes as GB18030.
    CsvReader(const QString &file, Encoding encoding)
        : m_file(file), m_decoder(encoding == Encoding::Utf8 ? QStringDecoder(QStringDecoder::Utf8)
                                                             : QStringDecoder("GB18030"))
    {
    }

    // The decoder is checked before the file is opened, since a GB18030 decoder is invalid where
    // the platform has no such codec.
    platform::Outcome start()
    {
        if (!m_decoder.isValid())
            return platform::Outcome::failure(QStringLiteral("本机不能读取GB18030编码的文本。"));
        if (!m_file.open(QIODevice::ReadOnly))
            return platform::Outcome::failure(m_file.errorString());
        return {};
    }

    bool next(SheetRow &row) override
    {
        for (;;) {
            // Reading stops only when all decoded text is parsed and no chunk is left; once
            // m_atEnd is set, more() is not called again here.
            if (m_pos >= m_text.size() && (m_atEnd || !more())) {
                m_atEnd = true;
                if (m_pos >= m_text.size())
                    return false;
            }
            row.clear();
            qsizetype pos = m_pos;
            // Parses on a copy of the position, so a record cut off at a chunk border is not
            // consumed: m_pos stays put, more() appends the next chunk to the unparsed tail, and
            // the record is parsed again from its start.
            if (record(pos, row, m_atEnd)) {
                m_pos = pos;
                // Rows count records, not lines, so a quoted field holding a line break still
                // makes one row.
                setRowNumber(rowNumber() + 1);
                // A spreadsheet's empty line is a row without cells.
                if (row.size() == 1 && row.first().text.isEmpty())
                    row.clear();
                return true;
            }
            // The record runs on past what was decoded so far.
            if (!more())
                m_atEnd = true;
        }
    }

    // Bytes read from the file, which runs ahead of parsing by at most one chunk.
    qint64 done() const override { return m_file.pos(); }
    qint64 total() const override { return m_file.size(); }

private:
    // Decodes the next chunk onto what is left to parse; false at the end of the file.
    bool more()
    {
        if (m_file.atEnd())
            return false;
        const QByteArray bytes = m_file.read(kChunk);
        if (bytes.isEmpty())
            return false;
        const QString decoded = m_decoder.decode(bytes);
        // Keeps only the unparsed tail from m_pos before appending, so m_text never grows past
        // that tail plus one chunk. The decoder keeps its state between calls, so a character
        // split across two chunks still decodes whole.
        m_text = m_text.mid(m_pos) + decoded;
        m_pos = 0;
        return true;
    }

    // Parses one record from POS into ROW; false when the text ends first (unless AT_END, where
    // the end of the text ends the record).
    bool record(qsizetype &pos, SheetRow &row, bool atEnd = false) const
    {
        QString field;
        bool quoted = false;
        const qsizetype n = m_text.size();
        while (pos < n) {
            const QChar c = m_text[pos];
            if (quoted) {
                if (c == QLatin1Char('"')) {
                    if (pos + 1 >= n && !atEnd)
                        return false; // a doubled quote may follow in the next chunk
                    if (pos + 1 < n && m_text[pos + 1] == QLatin1Char('"')) {
                        field += c;
                        pos += 2;
                        continue;
                    }
                    // A lone quote ends quoting, and what follows up to the comma is appended as
                    // plain text, so "ab"c gives abc.
                    quoted = false;
                } else {
                    field += c;
                }
                ++pos;
                continue;
            }
            if (c == QLatin1Char('"') && field.isEmpty()) {
                quoted = true;
            } else if (c == QLatin1Char(',')) {
                row.push_back({field});
                field.clear();
            } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                // CR LF counts as one line end, as does a lone CR or a lone LF.
                if (c == QLatin1Char('\r')) {
                    if (pos + 1 >= n && !atEnd)
                        return false; // its line feed may be in the next chunk
                    if (pos + 1 < n && m_text[pos + 1] == QLatin1Char('\n'))
                        ++pos;
                }
                ++pos;
                row.push_back({field});
                return true;
            } else {
                field += c;
            }
            ++pos;
        }
        // Text that ends inside a record returns false so the caller can fetch more. At the end of
        // the file, a last line without a line break still yields its row.
        if (!atEnd)
            return false;
        row.push_back({field});
        return true;
    }

    QFile m_file;
    QStringDecoder m_decoder;
    // Decoded text not yet dropped; m_pos is where the next record starts in it.
    QString m_text;
    qsizetype m_pos = 0;
    // Set once the file has no more chunks to decode.
    bool m_atEnd = false;
};

// ---- workbook ----

// Column index (from 0) of a cell reference such as "AB12"; -1 when there is none.
int columnOf(QStringView ref)
{
    // Capital letters are read as a base-26 number with A = 1: "AB12" gives 1*26 + 2 = 28, so
    // index 27. The first other character ends the scan, so "12" gives -1, as does lowercase
    // "ab12".
    int column = 0;
    int letters = 0;
    for (QChar c : ref) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            break;
        column = column * 26 + (c.unicode() - 'A' + 1);
        ++letters;
    }
    return letters ? column - 1 : -1;
}

// The text of the element the reader stands on, its <t> parts joined (phonetic runs left out).
QString stringItem(QXmlStreamReader &xml)
{
    QString text;
    // The name of the element it was called on. With depth counting nested elements, only that
    // element's own end tag stops the scan, and the reader is left on it.
    const QStringView end = xml.name();
    int depth = 0;
    bool phonetic = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            // Text in <t> inside <rPh> is skipped until </rPh> ends the run.
            if (xml.name() == QLatin1String("rPh"))
                phonetic = true;
            else if (xml.name() == QLatin1String("t") && !phonetic)
                text += xml.readElementText(), --depth;
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == 0 && xml.name() == end)
                break;
            if (xml.name() == QLatin1String("rPh"))
                phonetic = false;
            --depth;
        }
    }
    return text;
}

// One entry of an open archive as a sequential device, decompressed as it is read.
class ZipEntry final : public QIODevice {
public:
    // Every entry shares the archive handle, and the handle has one current file. The parts are
    // therefore read one after another, and the worksheet is opened last in start().
    explicit ZipEntry(unzFile zip) : m_zip(zip) {}
    ~ZipEntry() override { closeEntry(); }

    // Opens the entry NAME of the archive; false when it has none.
    bool openEntry(const QString &name)
    {
        closeEntry();
        // The final 1 asks minizip for a case-sensitive name match.
        if (unzLocateFile(m_zip, name.toUtf8().constData(), 1) != UNZ_OK)
            return false;
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK
            || unzOpenCurrentFile(m_zip) != UNZ_OK)
            return false;
        m_entryOpen = true;
        // Size from the archive's directory, used as the progress total.
        m_size = qint64(info.uncompressed_size);
        m_read = 0;
        return open(QIODevice::ReadOnly);
    }
    void closeEntry()
    {
        if (m_entryOpen)
            unzCloseCurrentFile(m_zip);
        m_entryOpen = false;
        QIODevice::close();
    }
    bool isSequential() const override { return true; }
    qint64 entrySize() const { return m_size; }
    qint64 decompressed() const { return m_read; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // At most 1 MiB per call, since unzReadCurrentFile takes an unsigned count; a negative
        // result is a decompression error.
        const int read = unzReadCurrentFile(m_zip, data, unsigned(std::min<qint64>(maxSize, 1 << 20)));
        if (read < 0) {
            setErrorString(QStringLiteral("工作簿已损坏，无法解压。"));
            return -1;
        }
        m_read += read;
        return read;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    unzFile m_zip;
    bool m_entryOpen = false;
    qint64 m_size = 0;
    qint64 m_read = 0;
};

class WorkbookReader final : public SheetReader {
public:
    // m_zip is null when the file cannot be opened as an archive, and start() reports that.
    explicit WorkbookReader(const QString &file) : m_zip(unzOpen64(QFile::encodeName(file).constData())) {}
    ~WorkbookReader() override
    {
        m_sheet.reset();
        if (m_zip)
            unzClose(m_zip);
    }

    platform::Outcome start()
    {
        if (!m_zip)
            return platform::Outcome::failure(QStringLiteral("文件不是有效的Excel工作簿（.xlsx）。"));
        m_sheet = std::make_unique<ZipEntry>(m_zip);
        // The sheet path and the shared strings are read before the worksheet entry is opened,
        // because each of them moves the archive's current file.
        const QString sheet = firstSheet();
        if (!readSharedStrings())
            return platform::Outcome::failure(QStringLiteral("工作簿的共享字符串无法读取。"));
        if (!m_sheet->openEntry(sheet))
            return platform::Outcome::failure(QStringLiteral("工作簿中没有工作表。"));
        m_xml.setDevice(m_sheet.get());
        return {};
    }

    bool next(SheetRow &row) override
    {
        row.clear();
        while (!m_xml.atEnd()) {
            // Elements other than <row> are passed over, so sheet data before the first row is
            // skipped.
            if (m_xml.readNext() == QXmlStreamReader::StartElement && m_xml.name() == QLatin1String("row")) {
                bool numbered = false;
                const int number = m_xml.attributes().value(QLatin1String("r")).toInt(&numbered);
                // The row's own r number keeps later rows right when empty rows are left out of
                // the XML. Without it, the count goes on from the last row: r="3" and then an
                // unnumbered row gives 4.
                setRowNumber(numbered ? number : rowNumber() + 1);
                readRow(row);
                // On an XML error no row is returned; the reader's message goes to fail() and
                // next() returns false.
                if (m_xml.hasError())
                    break;
                return true;
            }
        }
        if (m_xml.hasError())
            fail(QStringLiteral("工作表无法读取：") + m_xml.errorString());
        return false;
    }

    // Progress in decompressed bytes of the worksheet entry, against its uncompressed size.
    qint64 done() const override { return m_sheet->decompressed(); }
    qint64 total() const override { return m_sheet->entrySize(); }

private:
    // The archive path of the workbook's first worksheet.
    QString firstSheet()
    {
        QString id;
        readPart(QStringLiteral("xl/workbook.xml"), [&](QXmlStreamReader &xml) {
            // Takes the id of the first <sheet>, matched by local name whatever its prefix, then
            // the Target of the relationship with that Id.
            if (id.isEmpty() && xml.name() == QLatin1String("sheet"))
                for (const QXmlStreamAttribute &a : xml.attributes())
                    if (a.name() == QLatin1String("id"))
                        id = a.value().toString();
        });
        QString target;
        readPart(QStringLiteral("xl/_rels/workbook.xml.rels"), [&](QXmlStreamReader &xml) {
            if (!id.isEmpty() && xml.name() == QLatin1String("Relationship")
                && xml.attributes().value(QLatin1String("Id")) == id)
                target = xml.attributes().value(QLatin1String("Target")).toString();
        });
        // sheet1.xml is used when either part, the id or the relationship is missing.
        if (target.isEmpty())
            return QStringLiteral("xl/worksheets/sheet1.xml");
        // A relative Target such as worksheets/sheet2.xml becomes xl/worksheets/sheet2.xml; an
        // absolute one just loses its leading slash.
        return target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
    }

    // Calls START on every element that starts in the archive's part NAME; false when absent.
    template <class Start>
    bool readPart(const QString &name, Start start)
    {
        ZipEntry part(m_zip);
        if (!part.openEntry(name))
            return false;
        QXmlStreamReader xml(&part);
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement)
                start(xml);
        return !xml.hasError();
    }

    bool readSharedStrings()
    {
        ZipEntry part(m_zip);
        if (!part.openEntry(QStringLiteral("xl/sharedStrings.xml")))
            return true; // a workbook of inline strings has none
        QXmlStreamReader xml(&part);
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
                m_shared << stringItem(xml);
        return !xml.hasError();
    }

    void readRow(SheetRow &row)
    {
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::EndElement && m_xml.name() == QLatin1String("row"))
                return;
            if (token != QXmlStreamReader::StartElement || m_xml.name() != QLatin1String("c"))
                continue;
            const QXmlStreamAttributes attributes = m_xml.attributes();
            // Cells can be left out of the XML. The column from the r reference places each cell
            // and fills gaps with empty cells, so cells A1 and C1 give three cells with B empty. A
            // cell without r goes after the last one.
            int column = columnOf(attributes.value(QLatin1String("r")));
            if (column < 0)
                column = int(row.size());
            const QStringView type = attributes.value(QLatin1String("t"));
            // readCell reads up to </c>, so the loop goes on with the next cell.
            SheetCell cell = readCell(type);
            if (column >= row.size())
                row.resize(column + 1);
            row[column] = std::move(cell);
        }
    }

    // The cell the reader stands on, of TYPE (the "t" attribute).
    SheetCell readCell(QStringView type)
    {
        SheetCell cell;
        if (type == QLatin1String("inlineStr")) {
            while (!m_xml.atEnd()) {
                const QXmlStreamReader::TokenType token = m_xml.readNext();
                if (token == QXmlStreamReader::StartElement && m_xml.name() == QLatin1String("is"))
                    cell.text = stringItem(m_xml);
                else if (token == QXmlStreamReader::EndElement && m_xml.name() == QLatin1String("c"))
                    break;
            }
            return cell;
        }
        QString value;
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement && m_xml.name() == QLatin1String("v"))
                value = m_xml.readElementText();
            else if (token == QXmlStreamReader::StartElement && m_xml.name() == QLatin1String("is"))
                value = stringItem(m_xml);
            else if (token == QXmlStreamReader::EndElement && m_xml.name() == QLatin1String("c"))
                break;
        }
        if (type == QLatin1String("s")) {
            // An index outside the shared strings gives empty text.
            cell.text = m_shared.value(value.toInt());
        } else if (type == QLatin1String("b")) {
            cell.text = value == QLatin1String("1") ? QStringLiteral("True") : QStringLiteral("False");
        } else if (type.isEmpty() || type == QLatin1String("n")) {
            bool ok = false;
            // A cell without a value gives isNumber false and empty text.
            cell.number = value.toDouble(&ok);
            cell.isNumber = ok;
            // The shortest text that reads back as the same number ("1001", "12.5").
            cell.text = ok ? QString::number(cell.number, 'g', 15) : value;
        } else {
            cell.text = value; // "str" (a formula's text) and "e" (an error) as they read
        }
        return cell;
    }

    unzFile m_zip;
    std::unique_ptr<ZipEntry> m_sheet;
    QXmlStreamReader m_xml;
    QStringList m_shared;
};

} // namespace

bool isWorkbook(const QString &file)
{
    // Only the suffix is checked, not the content; "data.XLSX" counts as a workbook.
    return QFileInfo(file).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0;
}

Encoding detectEncoding(const QString &file)
{
    // A file that cannot be opened, or one that is pure ASCII, is taken as UTF-8.
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return Encoding::Utf8;
    QStringDecoder utf8(QStringDecoder::Utf8);
    while (!f.atEnd()) {
        const QByteArray bytes = f.read(kChunk);
        if (bytes.isEmpty())
            break;
        const QString decoded = utf8.decode(bytes);
        // The first invalid UTF-8 sequence decides GB18030. Because the decoder keeps its state
        // between chunks, a character split at a chunk border is not an error.
        if (utf8.hasError())
            return Encoding::Gb18030;
    }
    return Encoding::Utf8;
}

QString encodingName(Encoding encoding)
{
    return encoding == Encoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("GB18030");
}

platform::Fetched<std::shared_ptr<SheetReader>> SheetReader::open(const QString &file, Encoding encoding)
{
    // The encoding is used only for text files. A reader whose start() fails is dropped, and its
    // outcome is returned instead.
    if (isWorkbook(file)) {
        auto reader = std::make_shared<WorkbookReader>(file);
        if (platform::Outcome started = reader->start(); !started)
            return started;
        return std::shared_ptr<SheetReader>(reader);
    }
    auto reader = std::make_shared<CsvReader>(file, encoding);
    if (platform::Outcome started = reader->start(); !started)
        return started;
    return std::shared_ptr<SheetReader>(reader);
}

} // namespace importing
