/*
 * Reads an import file into a plan of rows and problems and, when writing, stores what the plan
 * describes. Importer::check and Importer::write each run one Pass over the file. The first
 * non-blank row is matched to the target's fields, colour column and size columns. Each later
 * row's cells are read by column type and checked against references, duplicates in the file and
 * stored rows, then counted as added, changed or unchanged. Rows targets are written row by row
 * through prepared statements. Opening stock gathers lines by warehouse and date and saves one
 * warehouse-in document per group once the file has been read. write runs its pass inside one unit
 * of work and commits only when the plan has no problems and the log entry is written.
 */
#include "Importer.h"

#include "documents/core/SizeMatrix.h"
#include "masterdata/core/GoodsBook.h"
#include "store/Columns.h"
#include "store/DataModule.h"
#include "store/GoodsSizes.h"
#include "store/Money.h"
#include "store/OperationLog.h"
#include "store/SqlDialect.h"
#include "store/UnitOfWork.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

namespace importing {

namespace {

using store::ColumnType;
using store::Fetched;
using store::Outcome;
using store::dialect::quote;
using Needed = ImportField::Needed;
using namespace store::columns;

// Keys compare as the database compares them: without regard to case.
QString folded(const QString &text) { return text.trimmed().toCaseFolded(); }

// A cell as a column of TYPE takes it: its value (null for an empty cell) or why it does not fit.
struct Read {
    // Null for an empty cell, so that "needed" checks can tell an empty cell from a filled one.
    QVariant value;
    // Non-empty only when the cell's text does not fit the column; the value is then left unset.
    QString refusal;
};

std::optional<QDate> dateOf(const SheetCell &cell)
{
    // A workbook stores dates as serial day numbers. Example: serial 1 gives 1899-12-31, and
    // 45000.75 gives day 45000, dropping the time of day. Serials below 1 or above 2958465 are
    // refused.
    if (cell.isNumber) {
        // A workbook's date: days from 1899-12-30 (a time of day is a fraction of one).
        if (cell.number < 1 || cell.number > 2958465)
            return std::nullopt;
        return QDate(1899, 12, 30).addDays(qint64(std::floor(cell.number)));
    }
    // A text date is year, month and day separated by "-", "/", "." or 年 and 月, with an optional
    // closing 日, and optionally followed by a time that is ignored. The text passes through
    // store::plainDigits before matching.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})\\s*[-/.年]\\s*(\\d{1,2})\\s*[-/.月]\\s*(\\d{1,2})\\s*日?"
                                                           "(?:[ T]\\d{1,2}:\\d{2}(?::\\d{2})?)?$"));
    const QRegularExpressionMatch m = pattern.match(store::plainDigits(cell.text));
    if (!m.hasMatch())
        return std::nullopt;
    // Numbers that match the pattern but form no real day, such as month 13, make an invalid QDate
    // and are refused.
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

Read readCell(ColumnType type, const SheetCell &cell)
{
    // A cell holding only blanks counts as empty and reads as null, leaving the "needed" checks to
    // the caller.
    const QString text = cell.text.trimmed();
    if (text.isEmpty())
        return {};
    switch (type) {
    case ColumnType::Text:
        return {text, {}};
    case ColumnType::Integer:
    case ColumnType::Money:
    case ColumnType::Number: {
        // Numeric types are parsed by store::readTyped, whose error text becomes the problem shown
        // for the cell.
        const store::Fetched<QVariant> typed = store::readTyped(type, text);
        if (!typed)
            return {{}, typed.error()};
        return {typed.value(), {}};
    }
    case ColumnType::Boolean: {
        static const QStringList yes{QStringLiteral("true"), QStringLiteral("1"), QStringLiteral("是"),
                                     QStringLiteral("yes"), QStringLiteral("√")};
        static const QStringList no{QStringLiteral("false"), QStringLiteral("0"), QStringLiteral("否"),
                                    QStringLiteral("no")};
        // Matching ignores letter case, and "√" counts as yes; any other text is refused.
        if (yes.contains(text, Qt::CaseInsensitive))
            return {1, {}};
        if (no.contains(text, Qt::CaseInsensitive))
            return {0, {}};
        return {{}, QStringLiteral("“%1”不是“是”或“否”").arg(text)};
    }
    case ColumnType::DateTime:
        if (const std::optional<QDate> date = dateOf(cell))
            return {date->toString(Qt::ISODate), {}};
        return {{}, QStringLiteral("日期“%1”无法识别").arg(text)};
    }
    // Reached only for a type the switch does not list; the text is then taken as it stands.
    return {text, {}};
}

// A value as it compares with another of its column: stored and read values alike.
QString comparable(ColumnType type, const QVariant &value)
{
    // Money compares by its units, so "12.5" and "12.50" are equal. Number compares with 15
    // significant digits. An empty Boolean reads "0", so empty and false are equal. DateTime
    // compares only its first 10 characters, so a stored value with a time equals a date read from
    // the file. Text compares with case, so a change of letter case counts as a change.
    const bool empty = value.isNull() || !value.isValid();
    switch (type) {
    case ColumnType::Text:
        return empty ? QString() : value.toString();
    case ColumnType::Integer:
        return empty ? QString() : QString::number(value.toLongLong());
    case ColumnType::Money:
        return empty ? QString() : QString::number(store::Money::fromVariant(value).units());
    case ColumnType::Number:
        return empty ? QString() : QString::number(value.toDouble(), 'g', 15);
    case ColumnType::Boolean:
        return !empty && value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case ColumnType::DateTime:
        return empty ? QString() : value.toString().left(10);
    }
    return value.toString();
}

// The local time that stamps the modified-date column of written rows.
QString now() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// A prepared statement on the account set's connection, run again and again with new values.
class Statement {
public:
    // Forward-only, because each result is read once from the front. If prepare fails, that is
    // remembered, and every run returns the connection's last error.
    Statement(const QSqlDatabase &db, const QString &sql) : m_query(db)
    {
        m_query.setForwardOnly(true);
        m_prepared = m_query.prepare(sql);
    }
    Outcome run(const QVariantList &binds)
    {
        if (!m_prepared)
            return store::outcomeOf(m_query.lastError());
        // Values are bound by position, so BINDS must follow the order of the "?" marks in the
        // SQL.
        for (int i = 0; i < binds.size(); ++i)
            m_query.bindValue(i, binds[i]);
        if (!m_query.exec())
            return store::outcomeOf(m_query.lastError());
        return {};
    }
    QSqlQuery &query() { return m_query; }

private:
    QSqlQuery m_query;
    bool m_prepared = false;
};

// What a line of opening stock takes from its goods.
struct StockGoods {
    QString goodsid;
    // Filled in the order of stockGoods' SELECT; saveStock writes them back in that same order.
    QVariantList copied; // name, modal, unit, brand, kind
    QVariant price;
    // The position of a size in this list is the slot its quantity takes in a line.
    QStringList sizes;   // of its goods type, in order
    QSet<QString> colours;
};

// One line of opening stock as read.
struct StockLine {
    int row = 0;
    const StockGoods *goods = nullptr;
    QString colour;
    QVariant price;
    // Eight quantity slots, indexed by the position of the size in the goods' size list.
    QVector<int> sizes;
};

// One reading of the file: the check, or the check and the writing of each row.
class Pass final {
public:
    // When WRITING is false the pass only checks, recording each row in the plan. When true it
    // also writes, and records only counts and document numbers.
    Pass(store::AccountSetData &data, const ImportTarget &target, const std::optional<documents::DocumentRules> &stockRules,
         bool writing, const ImportProgress &progress)
        : m_data(data), m_target(target), m_stockRules(stockRules), m_writing(writing), m_progress(progress)
    {
    }

    Fetched<ImportPlan> run(const QString &file, Encoding encoding);

private:
    Outcome titles(const SheetRow &row, int number);
    Outcome prepare();
    Fetched<bool> row(const SheetRow &cells, int number);
    Outcome rowOfTable(int number, const QVector<Read> &values, const SheetRow &cells);
    Outcome rowOfStock(int number, const QVector<Read> &values, const SheetRow &cells);
    Outcome saveStock();

    void problem(int row, const QString &column, const QString &text) { m_plan.problems.push_back({row, column, text}); }
    const QString &title(int field) const { return m_titles[field]; }
    int fieldIndex(const QString &column) const
    {
        for (int f = 0; f < m_target.fields.size(); ++f)
            if (m_target.fields[f].column == column)
                return f;
        return -1;
    }
    // Whether VALUE is stored in the column REFERENCE names.
    Fetched<bool> exists(const Reference &reference, const QString &value);
    Fetched<const StockGoods *> stockGoods(const QString &goodsid);
    QString cellText(const SheetRow &cells, int column) const
    {
        return column >= 0 && column < cells.size() ? cells[column].text.trimmed() : QString();
    }

    store::AccountSetData &m_data;
    const ImportTarget &m_target;
    const std::optional<documents::DocumentRules> &m_stockRules;
    const bool m_writing;
    const ImportProgress &m_progress;

    ImportPlan m_plan;
    int m_titleRow = 0;
    // Indexed by field; it is filled to the size of the field list before any title is matched.
    QVector<int> m_fieldColumn;     // the file's column of each field, -1 when absent
    QVector<ColumnType> m_types;    // of each field
    QStringList m_titles;           // of each field, as problems name it
    int m_colourColumn = -1;
    QVector<QPair<int, QString>> m_sizeColumns; // opening stock: file column and size name
    // Folded key to the first file row that had it: the code for Rows, and warehouse / goods /
    // colour / date for opening stock.
    QHash<QString, int> m_seenKeys;  // folded key: first row
    QHash<QString, int> m_seenNames;
    // Each referenced column is read in full once per pass; see exists.
    QHash<QString, QSet<QString>> m_references; // "table.column": folded values
    QHash<QString, QPair<QString, QString>> m_colours; // folded code: code and name
    QHash<QString, StockGoods> m_stockGoods;
    // Lines of opening stock, grouped by (warehouse, date); each group becomes one document.
    QMap<QPair<QString, QString>, QVector<StockLine>> m_stockLines; // warehouse and date: lines
    // Zero until the first colour is added; after that, the next colour line number to hand out.
    qint64 m_nextColourLine = 0;

    // prepare creates these only for Rows targets. m_update stays null when there is nothing to
    // set, and the write statements are only created by a writing pass.
    std::unique_ptr<Statement> m_stored, m_nameOwner, m_insert, m_update, m_goodsColours, m_insertColour;
    // This order is the column order of m_stored's SELECT and of the INSERT and UPDATE binds, so
    // the three must stay in step.
    QVector<int> m_present; // fields the file has, in field order
};

Fetched<ImportPlan> Pass::run(const QString &file, Encoding encoding)
{
    Fetched<std::shared_ptr<SheetReader>> opened = SheetReader::open(file, encoding);
    if (!opened)
        return opened.outcome();
    SheetReader &reader = *opened.value();
    SheetRow cells;
    int rows = 0;
    // Problems take reader.rowNumber, so they name the file's own row numbers, with skipped blank
    // rows still counted.
    while (reader.next(cells)) {
        const int number = reader.rowNumber();
        const bool blank = std::all_of(cells.cbegin(), cells.cend(), [](const SheetCell &c) { return c.text.trimmed().isEmpty(); });
        if (blank)
            continue;
        // The first non-blank row is the title row, whatever its position in the file.
        if (m_titleRow == 0) {
            if (Outcome read = titles(cells, number); !read)
                return read;
            // Any title problem ends the reading, since the cells cannot be mapped to fields
            // without the titles.
            if (!m_plan.ok())
                break; // without its columns no row can be read
            continue;
        }
        const Fetched<bool> done = row(cells, number);
        if (!done)
            return done.outcome();
        // Progress is reported after every 64th data row (rows 64, 128, ...); a false from the
        // callback cancels the pass.
        if ((++rows & 63) == 0 && m_progress && !m_progress(reader.done(), reader.total()))
            return Outcome::cancelled();
    }
    // A failure while reading the file ends the pass with that outcome, even after rows have been
    // read.
    if (!reader.failure())
        return reader.failure();
    // A file with only blank rows gets a problem at row 0, so its plan is never ok.
    if (m_titleRow == 0)
        problem(0, {}, QStringLiteral("文件中没有数据"));
    // Opening-stock documents are saved only after the whole file has been read without problems,
    // because the lines of one document can come from anywhere in the file.
    if (m_plan.ok() && m_target.kind == ImportKind::OpeningStock && m_writing)
        if (Outcome saved = saveStock(); !saved)
            return saved;
    return m_plan;
}

Outcome Pass::titles(const SheetRow &row, int number)
{
    m_titleRow = number;
    const QVector<ImportField> &fields = m_target.fields;
    // Every field starts absent (-1) until a title matches it.
    m_fieldColumn.fill(-1, fields.size());
    for (const ImportField &field : fields) {
        const store::ColumnDef *column = fieldColumn(m_target, field);
        // A field whose column no table defines is read as text.
        m_types << (column ? column->type : ColumnType::Text);
        m_titles << fieldTitles(m_target, field).first();
    }
    QSet<QString> sizes;
    if (m_target.kind == ImportKind::OpeningStock) {
        // Size names are recognised as titles only for opening stock; they are read from the
        // sizeID table and folded.
        const Fetched<QVariantList> names = m_data.column(QStringLiteral("SELECT size FROM %1").arg(quote(QStringLiteral("sizeID"))));
        if (!names)
            return names.outcome();
        for (const QVariant &n : names.value())
            sizes.insert(folded(n.toString()));
    }
    QSet<QString> seen;
    for (int c = 0; c < row.size(); ++c) {
        // simplified collapses runs of inner whitespace before the title is compared.
        const QString text = row[c].text.simplified();
        if (text.isEmpty())
            continue;
        // A repeat of a title, ignoring case, is reported and ignored; the first column with that
        // title is kept.
        if (seen.contains(folded(text))) {
            problem(number, text, QStringLiteral("“%1”列出现了不止一次").arg(text));
            continue;
        }
        seen.insert(folded(text));
        int matched = -1;
        // The first field whose titles contain the text wins, ignoring case.
        for (int f = 0; f < fields.size() && matched < 0; ++f)
            if (fieldTitles(m_target, fields[f]).contains(text, Qt::CaseInsensitive))
                matched = f;
        if (matched >= 0)
            m_fieldColumn[matched] = c;
        else if (m_target.colours && text == kColourTitle)
            m_colourColumn = c;
        else if (sizes.contains(folded(text)))
            m_sizeColumns.push_back({c, text});
        else
            m_plan.unknownTitles << text;
    }
    // Every field needed on every row must have its column. A field needed only for new rows may
    // be missing here and is checked row by row.
    for (int f = 0; f < fields.size(); ++f) {
        if (m_fieldColumn[f] >= 0)
            m_present << f;
        else if (fields[f].needed == Needed::Always)
            problem(number, m_titles[f], QStringLiteral("文件中没有“%1”列").arg(m_titles[f]));
    }
    if (m_target.kind == ImportKind::OpeningStock && m_sizeColumns.isEmpty())
        problem(number, {}, QStringLiteral("文件中没有尺码列（以尺码名称为标题）"));
    // The statements are prepared only when the titles are fine; otherwise the plan is not ok and
    // run stops reading.
    return m_plan.ok() ? prepare() : Outcome();
}

// The statements every row runs.
Outcome Pass::prepare()
{
    // Opening stock prepares no per-row statements: stockGoods looks up its goods, and saving goes
    // through the document lifecycle.
    if (m_target.kind != ImportKind::Rows)
        return {};
    const QSqlDatabase db = m_data.connection();
    const QString table = quote(m_target.table);
    QStringList columns;
    for (int f : std::as_const(m_present))
        columns << quote(m_target.fields[f].column);
    // Selects the present columns in m_present order, so column i of a result belongs to field
    // m_present[i].
    m_stored = std::make_unique<Statement>(
        db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(columns.join(QStringLiteral(", ")), table, quote(m_target.code)));
    // Finds the code of the row that holds a given name, so rowOfTable can detect a name already
    // used by another row.
    if (!m_target.name.isEmpty())
        m_nameOwner = std::make_unique<Statement>(
            db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(quote(m_target.code), table, quote(m_target.name)));
    if (m_target.colours) {
        m_goodsColours = std::make_unique<Statement>(db, QStringLiteral("SELECT colorNo FROM %1 WHERE goodsID = ?").arg(quote(QStringLiteral("货品颜色"))));
        // Codes and names are read by two separate queries and paired by position into m_colours,
        // keyed by the folded code.
        const Fetched<QVariantList> codes = m_data.column(QStringLiteral("SELECT colorNO FROM colour"));
        const Fetched<QVariantList> names = m_data.column(QStringLiteral("SELECT color FROM colour"));
        if (!codes || !names)
            return !codes ? codes.outcome() : names.outcome();
        for (int i = 0; i < codes->size() && i < names->size(); ++i)
            m_colours.insert(folded(codes.value()[i].toString()), {codes.value()[i].toString(), names.value()[i].toString()});
    }
    // A check pass only reads, so the write statements are not needed.
    if (!m_writing)
        return {};

    // What the program fills beside the file's columns: who made or changed the row, and when.
    const store::TableDef &def = store::accountSetTable(m_target.table);
    // Example: if the file has code and name and the table has both extra columns, the insert
    // lists code, name, created-by and modified-date with four marks.
    QStringList insertColumns = columns, marks;
    for (const QString &extra : {kCreatedBy, kModifiedDate})
        if (def.position(extra) >= 0)
            insertColumns << quote(extra);
    for (int i = 0; i < insertColumns.size(); ++i)
        marks << QStringLiteral("?");
    m_insert = std::make_unique<Statement>(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                   .arg(table, insertColumns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    QStringList sets;
    // The code is never set, because it identifies the row in the WHERE clause.
    for (int f : std::as_const(m_present))
        if (m_target.fields[f].column != m_target.code)
            sets << quote(m_target.fields[f].column) + QStringLiteral(" = ?");
    for (const QString &extra : {kEditedBy, kModifiedDate})
        if (def.position(extra) >= 0)
            sets << quote(extra) + QStringLiteral(" = ?");
    if (!sets.isEmpty())
        m_update = std::make_unique<Statement>(
            db, QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, sets.join(QStringLiteral(", ")), quote(m_target.code)));
    if (m_target.colours)
        m_insertColour = std::make_unique<Statement>(
            db, QStringLiteral("INSERT INTO %1 (goodsID, colorNo, color, no) VALUES (?, ?, ?, ?)").arg(quote(QStringLiteral("货品颜色"))));
    return {};
}

Fetched<bool> Pass::exists(const Reference &reference, const QString &value)
{
    // Each "table.column" is read once per pass and its folded values are cached, so the match
    // ignores letter case and surrounding blanks. A second row naming the same table costs no
    // query.
    const QString key = reference.table + QLatin1Char('.') + reference.column;
    auto found = m_references.find(key);
    if (found == m_references.end()) {
        const Fetched<QVariantList> values =
            m_data.column(QStringLiteral("SELECT %1 FROM %2").arg(quote(reference.column), quote(reference.table)));
        if (!values)
            return values.outcome();
        QSet<QString> set;
        for (const QVariant &v : values.value())
            set.insert(folded(v.toString()));
        found = m_references.insert(key, set);
    }
    return found->contains(folded(value));
}

Fetched<bool> Pass::row(const SheetRow &cells, int number)
{
    const QVector<ImportField> &fields = m_target.fields;
    // An absent field keeps a default Read: a null value and no refusal.
    QVector<Read> values(fields.size());
    const int problemsBefore = int(m_plan.problems.size());
    for (int f : std::as_const(m_present)) {
        const int column = m_fieldColumn[f];
        // A row shorter than the column's position reads that field as empty.
        const Read read = column < cells.size() ? readCell(m_types[f], cells[column]) : Read{};
        values[f] = read;
        // A refused cell skips its other checks, since it has no value to check.
        if (!read.refusal.isEmpty()) {
            problem(number, title(f), read.refusal);
            continue;
        }
        // For an empty cell only fields needed on every row are checked here. Fields needed for
        // new rows wait until rowOfTable knows whether the row is new.
        if (read.value.isNull()) {
            if (fields[f].needed == Needed::Always)
                problem(number, title(f), QStringLiteral("%1不能为空").arg(title(f)));
            continue;
        }
        // Only a filled, readable cell is looked up in its referenced table.
        if (!fields[f].reference.isEmpty()) {
            const Fetched<bool> known = exists(fields[f].reference, read.value.toString());
            if (!known)
                return known.outcome();
            if (!known.value())
                problem(number, title(f), QStringLiteral("%1“%2”不存在").arg(fields[f].reference.what, read.value.toString()));
        }
    }
    const Outcome done = m_target.kind == ImportKind::Rows ? rowOfTable(number, values, cells) : rowOfStock(number, values, cells);
    if (!done)
        return done;
    // True when this row added no problems.
    return int(m_plan.problems.size()) == problemsBefore;
}

Outcome Pass::rowOfTable(int number, const QVector<Read> &values, const SheetRow &cells)
{
    const QVector<ImportField> &fields = m_target.fields;
    const int problemsBefore = int(m_plan.problems.size());
    const int codeField = fieldIndex(m_target.code);
    const int nameField = m_target.name.isEmpty() ? -1 : fieldIndex(m_target.name);
    // codeField is always found, because every Rows target lists its code column among its fields.
    const QString code = values[codeField].value.toString();
    if (code.isEmpty())
        return {}; // already told: the code is needed on every row

    // Duplicates within the file.
    const auto once = [&](QHash<QString, int> &seen, int field, const QString &value) {
        if (value.isEmpty())
            return;
        const auto first = seen.constFind(folded(value));
        if (first != seen.cend())
            problem(number, title(field), QStringLiteral("%1“%2”与第%3行重复").arg(title(field), value).arg(first.value()));
        else
            seen.insert(folded(value), number);
    };
    once(m_seenKeys, codeField, code);
    // The name is checked for repeats only when the file has the name column.
    if (nameField >= 0 && m_fieldColumn[nameField] >= 0)
        once(m_seenNames, nameField, values[nameField].value.toString());

    // The stored row of the code, and the row that holds the name.
    if (Outcome read = m_stored->run({code}); !read)
        return read;
    QSqlQuery &stored = m_stored->query();
    // The row is new when no stored row has this code.
    const bool isNew = !stored.next();
    bool changed = false;
    // Compares each present field, except the code and refused cells, with its stored value
    // through comparable. Index i lines up because m_stored selected the present columns in order.
    for (int i = 0; !isNew && i < m_present.size(); ++i) {
        const int f = m_present[i];
        // The code found its row (letter case aside) and is never rewritten.
        if (f != codeField && values[f].refusal.isEmpty()
            && comparable(m_types[f], values[f].value) != comparable(m_types[f], stored.value(i)))
            changed = true;
    }
    // finish releases the result so that the statement can run again for the next row.
    stored.finish();
    // A name held by a row with another code (ignoring case) is a problem, so an import cannot
    // move a name from one row to another.
    if (m_nameOwner && nameField >= 0 && m_fieldColumn[nameField] >= 0 && !values[nameField].value.isNull()) {
        const QString name = values[nameField].value.toString();
        if (Outcome read = m_nameOwner->run({name}); !read)
            return read;
        QSqlQuery &owner = m_nameOwner->query();
        if (owner.next() && folded(owner.value(0).toString()) != folded(code))
            problem(number, title(nameField),
                    QStringLiteral("%1“%2”已属于编码为“%3”的记录").arg(title(nameField), name, owner.value(0).toString()));
        owner.finish();
    }
    // Empty or absent fields needed for new rows are problems only on new rows. A known row keeps
    // its stored values for absent columns, because the UPDATE does not set them.
    if (isNew)
        for (int f = 0; f < fields.size(); ++f)
            if (fields[f].needed == Needed::ForNew && values[f].value.isNull() && values[f].refusal.isEmpty())
                problem(number, title(f), QStringLiteral("%1不能为空").arg(title(f)));

    // The goods' colours: those it lacks are added.
    QVector<QPair<QString, QString>> newColours;
    // Only the goods target has a colour column. The colours a known goods already has are read
    // first.
    if (m_colourColumn >= 0) {
        QSet<QString> had;
        if (!isNew) {
            if (Outcome read = m_goodsColours->run({code}); !read)
                return read;
            while (m_goodsColours->query().next())
                had.insert(folded(m_goodsColours->query().value(0).toString()));
            m_goodsColours->query().finish();
        }
        static const QRegularExpression separators(QStringLiteral("[,，、;；/\\s]+"));
        // The cell is split on commas, semicolons, slashes, "、" and blanks; for example "01、02 03"
        // gives three codes.
        for (const QString &typed : cellText(cells, m_colourColumn).split(separators, Qt::SkipEmptyParts)) {
            const auto colour = m_colours.constFind(folded(typed));
            if (colour == m_colours.cend())
                problem(number, kColourTitle, QStringLiteral("颜色“%1”不存在").arg(typed));
            else if (!had.contains(folded(typed))) {
                had.insert(folded(typed));
                newColours << colour.value();
            }
        }
        // A new colour on a known goods makes the row a change even when every other column is
        // unchanged.
        changed = changed || !newColours.isEmpty();
    }

    const RowAction action = isNew ? RowAction::Add : changed ? RowAction::Change : RowAction::Same;
    (isNew ? m_plan.counts.added : changed ? m_plan.counts.changed : m_plan.counts.unchanged)++;
    // The rows list is filled only when checking; a write reports counts and document numbers
    // instead.
    if (!m_writing)
        m_plan.rows.push_back({number, code, action});
    // Nothing more is written once any problem exists anywhere in the plan. Rows already written
    // stay in the unit of work, which write then refuses to commit.
    if (!m_writing || !m_plan.ok() || int(m_plan.problems.size()) != problemsBefore || action == RowAction::Same)
        return {};

    // Written as the user would have typed it into the window.
    QVariantList binds;
    // The bind order matches prepare: the present fields (the code only for new rows), then the
    // stamps, then the code for the WHERE clause.
    for (int f : std::as_const(m_present))
        if (isNew || fields[f].column != m_target.code)
            binds << store::dialect::toStored(m_types[f], values[f].value);
    const store::TableDef &def = store::accountSetTable(m_target.table);
    if (isNew) {
        if (def.position(kCreatedBy) >= 0)
            binds << m_data.context.userName;
        if (def.position(kModifiedDate) >= 0)
            binds << now();
        if (Outcome inserted = m_insert->run(binds); !inserted)
            return inserted;
        // A new goods type copies the sizes of its size group, keyed by the type's name.
        if (m_target.typeSizes)
            if (Outcome sizes = masterdata::copyTypeSizes(m_data, values[nameField].value, values[fieldIndex(kSizeGroup)].value);
                !sizes)
                return sizes;
    } else if (m_update && (binds.size() > 0 || def.position(kEditedBy) >= 0)) {
        if (def.position(kEditedBy) >= 0)
            binds << m_data.context.userName;
        if (def.position(kModifiedDate) >= 0)
            binds << now();
        binds << code;
        if (Outcome updated = m_update->run(binds); !updated)
            return updated;
    }
    for (const auto &[colourCode, colourName] : std::as_const(newColours)) {
        // Example: if nextColourLineNumber gives 40, three added colours get "40", "41" and "42",
        // and later rows go on from 43 without asking again.
        if (m_nextColourLine == 0) {
            const Fetched<qint64> next = masterdata::nextColourLineNumber(m_data);
            if (!next)
                return next.outcome();
            m_nextColourLine = next.value();
        }
        if (Outcome added = m_insertColour->run({code, colourCode, colourName, QString::number(m_nextColourLine++)}); !added)
            return added;
    }
    return {};
}

Fetched<const StockGoods *> Pass::stockGoods(const QString &goodsid)
{
    // Goods are cached by folded id, so each goods costs one set of queries per pass.
    const QString key = folded(goodsid);
    if (const auto found = m_stockGoods.constFind(key); found != m_stockGoods.cend())
        return &found.value();
    QSqlQuery q(m_data.connection());
    q.prepare(QStringLiteral("SELECT goodsid, name, modal, unit, brand, kind, parchasedprice FROM %1 WHERE goodsid = ?")
                  .arg(quote(QStringLiteral("货品"))));
    q.addBindValue(goodsid);
    if (!q.exec())
        return store::outcomeOf(q.lastError());
    StockGoods goods;
    // Unknown goods are cached too, with an empty goodsid. Their problem comes from the goods
    // field's reference check, and rowOfStock skips the colour and size checks for them.
    if (q.next()) {
        goods.goodsid = q.value(0).toString();
        for (int i = 1; i <= 5; ++i)
            goods.copied << q.value(i);
        goods.price = q.value(6);
    }
    const Fetched<QStringList> sizes = store::goodsSizes(m_data, goodsid);
    if (!sizes)
        return sizes.outcome();
    // The goods' size names, in the order store::goodsSizes returns them.
    goods.sizes = sizes.value();
    const Fetched<QVariantList> colours =
        m_data.column(QStringLiteral("SELECT colorNo FROM %1 WHERE goodsID = ?").arg(quote(QStringLiteral("货品颜色"))), {goodsid});
    if (!colours)
        return colours.outcome();
    for (const QVariant &c : colours.value())
        goods.colours.insert(folded(c.toString()));
    // Returns a pointer to the entry stored in m_stockGoods.
    return &m_stockGoods.insert(key, goods).value();
}

Outcome Pass::rowOfStock(int number, const QVector<Read> &values, const SheetRow &cells)
{
    // Fields in the target's order: warehouse, goods, colour, unit price, date.
    const QString warehouse = values[0].value.toString();
    // The indexes follow the order of the stock target's fields.
    const QString goodsid = values[1].value.toString();
    const QString colour = values[2].value.toString();
    // A line without a date is dated today, so it joins the document for today's date.
    const QString date = values[4].value.isNull() ? QDate::currentDate().toString(Qt::ISODate) : values[4].value.toString();
    // An empty warehouse, goods or colour has already been reported as an empty field that is
    // always needed.
    if (warehouse.isEmpty() || goodsid.isEmpty() || colour.isEmpty())
        return {};
    // The key shows in problems and in the row list. The date is added for the duplicate check, so
    // the same warehouse, goods and colour on two dates are not duplicates.
    const QString key = QStringList{warehouse, goodsid, colour}.join(QStringLiteral(" / "));
    const QString dateKey = key + QLatin1Char('/') + date;
    if (const auto first = m_seenKeys.constFind(folded(dateKey)); first != m_seenKeys.cend())
        problem(number, {}, QStringLiteral("仓库、货品和颜色“%1”与第%2行重复").arg(key).arg(first.value()));
    else
        m_seenKeys.insert(folded(dateKey), number);

    const Fetched<const StockGoods *> found = stockGoods(goodsid);
    if (!found)
        return found.outcome();
    const StockGoods &goods = *found.value();
    // A missing unit price takes the goods' purchase price.
    StockLine line{number, &goods, colour, values[3].value.isNull() ? goods.price : values[3].value, QVector<int>(8)};
    if (!goods.goodsid.isEmpty()) {
        if (!goods.colours.contains(folded(colour)))
            problem(number, title(2), QStringLiteral("颜色“%1”不是货品“%2”的颜色").arg(colour, goodsid));
        bool any = false;
        for (const auto &[column, size] : std::as_const(m_sizeColumns)) {
            const QString text = cellText(cells, column);
            if (text.isEmpty())
                continue;
            // Quantities are read as integers; a blank size cell was skipped just above.
            const Read quantity = readCell(ColumnType::Integer, cells[column]);
            if (!quantity.refusal.isEmpty()) {
                problem(number, size, quantity.refusal);
                continue;
            }
            int position = -1;
            // The size title is matched to the goods' own sizes, ignoring case; its position there
            // is the slot it fills.
            for (int i = 0; i < goods.sizes.size() && position < 0; ++i)
                if (folded(goods.sizes[i]) == folded(size))
                    position = i;
            if (position < 0) {
                problem(number, size, QStringLiteral("尺码“%1”不是货品“%2”的尺码").arg(size, goodsid));
                continue;
            }
            line.sizes[position] = quantity.value.toInt();
            // A quantity of zero does not count, so a line whose sizes are all blank or zero gets
            // "没有数量".
            any = any || line.sizes[position] != 0;
        }
        if (!any)
            problem(number, {}, QStringLiteral("没有数量"));
    }
    // Every line counts as added, since each one becomes a new document line.
    ++m_plan.counts.added;
    if (!m_writing)
        m_plan.rows.push_back({number, key, RowAction::Add});
    else
        m_stockLines[{warehouse, date}].push_back(line);
    return {};
}

// One new warehouse-in document of kind "初始库存" per warehouse and date, saved as the window
// saves one.
Outcome Pass::saveStock()
{
    // Saves the documents through the warehouse-in document's own lifecycle and rules.
    documents::DocumentLifecycle lifecycle(m_data, *m_stockRules);
    const documents::DocumentKind &kind = lifecycle.rules().kind;
    documents::SizeMatrix matrix(m_data);
    matrix.read();
    const store::TableDef &headerTable = store::accountSetTable(lifecycle.book().headerTable());
    const store::TableDef &lineTable = store::accountSetTable(lifecycle.book().lineTable());
    for (auto document = m_stockLines.cbegin(); document != m_stockLines.cend(); ++document) {
        // Each document takes its id, number and code from the lifecycle before it is saved.
        const Fetched<documents::NewNumber> number = lifecycle.prepareNew();
        if (!number)
            return number.outcome();
        documents::ColumnValues header{{kind.idColumn, number->id},
                                       {kType, kOpeningStock},
                                       {kDate, document.key().second},
                                       {kWarehouse, document.key().first}};
        // The number goes into every number column of the kind.
        for (const QString &column : kind.numberColumns)
            header.push_back({column, number->no});
        if (kind.numbering == documents::Numbering::Counter && kind.hasCode)
            header.push_back({kCode, number->code});
        if (kind.direction != 0)
            header.push_back({kDirection, kind.direction});
        // tableRow lays the header values out in the table's column order. They are turned back
        // into name and value pairs, so the save receives every header column.
        const QVector<QVariant> headerRow = documents::tableRow(headerTable, header);
        documents::ColumnValues allColumns;
        for (int i = 0; i < headerRow.size(); ++i)
            allColumns.push_back({headerTable.columns[i].name, headerRow[i]});

        documents::LineRows lines;
        for (const StockLine &line : document.value()) {
            const store::Money price = store::Money::fromVariant(line.price);
            // Quantity and amount are worked out from the eight quantities and the price. A
            // failure is refused naming the file row of that line, and that ends the whole write.
            const store::Fetched<documents::LineFigures> figured = documents::lineFigures(line.sizes, price, 0);
            if (!figured)
                return Outcome::refused(QStringLiteral("第%1行：%2").arg(line.row).arg(figured.error()));
            const documents::LineFigures &figures = figured.value();
            documents::ColumnValues values{{kGoodsId, line.goods->goodsid},
                                           {kColourNo, line.colour},
                                           {kUnitPrice, price.toVariant()},
                                           {kSizeIndex, matrix.columnCount()},
                                           {kQuantity, figures.quantity},
                                           {kAmount, figures.amount.toVariant()}};
            // The names follow the order of StockGoods::copied: name, model, unit, brand, kind.
            const QString copied[] = {kGoodsName, kModel, kUnit, kBrand, kSalesKind};
            for (int i = 0; i < 5; ++i)
                values.push_back({copied[i], line.goods->copied.value(i)});
            // Only sizes with a nonzero quantity are written.
            for (int i = 0; i < 8; ++i)
                if (line.sizes[i] != 0)
                    values.push_back({documents::sizeColumnNames()[i], line.sizes[i]});
            lines << documents::tableRow(lineTable, values);
        }
        const documents::CommandOutcome saved = lifecycle.save(allColumns, lines, true);
        if (!saved)
            return saved.outcome();
        // The saved numbers go to the plan, for the message to the user and for the log entry.
        m_plan.documents << saved->no;
    }
    return {};
}

} // namespace

QString actionText(RowAction action)
{
    switch (action) {
    case RowAction::Add:
        return QStringLiteral("新增");
    case RowAction::Change:
        return QStringLiteral("修改");
    case RowAction::Same:
        return QStringLiteral("不变");
    }
    return {};
}

Importer::Importer(store::AccountSetData &data, const ImportTarget &target, std::optional<documents::DocumentRules> stockRules)
    : m_data(data), m_target(target), m_stockRules(std::move(stockRules))
{
}

Fetched<ImportPlan> Importer::check(const QString &file, Encoding encoding, const ImportProgress &progress) const
{
    // The check runs in a read-only unit of work, because a check pass never writes.
    store::UnitOfWork reading(m_data.connection(), store::UnitOfWork::Access::Reads);
    return Pass(m_data, m_target, m_stockRules, false, progress).run(file, encoding);
}

Fetched<ImportPlan> Importer::write(const QString &file, Encoding encoding, const ImportProgress &progress)
{
    // Refused before the file is even opened, because the stock documents cannot be saved without
    // these rules.
    if (m_target.kind == ImportKind::OpeningStock && !m_stockRules)
        return Outcome::failure(QStringLiteral("没有进仓单的规则，不能导入期初库存。"));
    // Every row written and the log entry share this one unit of work; returning before commit
    // leaves nothing committed.
    store::UnitOfWork work(m_data.connection());
    Fetched<ImportPlan> plan = Pass(m_data, m_target, m_stockRules, true, progress).run(file, encoding);
    if (!plan)
        return plan;
    // Any problem refuses the whole import, even when no row had been written yet.
    if (!plan->ok())
        return Outcome::refused(QStringLiteral("文件中有错误，没有导入任何数据。"));
    // The log detail is the summary, followed by the document numbers when there are any.
    QString detail = summary(plan.value());
    if (!plan->documents.isEmpty())
        detail += QStringLiteral("单据：") + plan->documents.join(QStringLiteral("、"));
    if (Outcome logged = store::writeLogEntry(m_data, {store::logaction::kImport, m_target.object,
                                                       QFileInfo(file).fileName(), detail});
        !logged)
        return logged;
    if (Outcome committed = work.commit(); !committed)
        return committed;
    return plan;
}

QString Importer::summary(const ImportPlan &plan)
{
    // Uses the same counts the preview showed, but as a completed import.
    QString text = QStringLiteral("导入完成：新增%1条，修改%2条，不变%3条。")
                       .arg(plan.counts.added)
                       .arg(plan.counts.changed)
                       .arg(plan.counts.unchanged);
    return text;
}

} // namespace importing
