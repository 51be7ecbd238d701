/*
 * Fills an account set with demonstration data inside one unit of work. Master data comes first,
 * written as plain INSERTs. Next the goods are read back, because document lines copy their
 * columns and prices from them. Then the plan's documents are numbered, saved and audited through
 * each kind's DocumentLifecycle and batch posted at the plan's month steps. Any failing step
 * returns its Outcome at once, before the commit. The signed-in user name is swapped for the demo
 * auditor and restored on every return.
 */
#include "DemoAccountSet.h"

#include "DemoBusiness.h"
#include "DemoDocuments.h"

#include "documents/core/SizeMatrix.h"

#include "store/Columns.h"
#include "store/DataModule.h"
#include "store/Schema.h"
#include "store/SqlDialect.h"
#include "store/UnitOfWork.h"

#include <QHash>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>
#include <utility>

namespace demo {

using documents::ColumnValues;
using documents::tableRow;
using store::Fetched;
using store::Outcome;
using store::dialect::quote;
using namespace store::columns;

namespace {

const QString kGoodsCreated = QStringLiteral("2026-07-25"); // the day the goods were entered

// tableRow gives the values in the definition's column order, so each name is taken from
// table.columns by the same index. Every value is bound to a placeholder, and table and column
// names are quoted by the dialect.
Outcome insert(store::AccountSetData &data, const QString &tableName, const ColumnValues &values)
{
    const store::TableDef &table = store::accountSetTable(tableName);
    QStringList names, marks;
    QVariantList binds;
    const QVector<QVariant> row = tableRow(table, values);
    for (int i = 0; i < row.size(); ++i) {
        names << quote(table.columns[i].name);
        marks << QStringLiteral("?");
        binds << row[i];
    }
    return data.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(quote(table.name), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                     binds);
}

// ---- master data ----

using MasterRows = QVector<QPair<QString, ColumnValues>>; // table and row, in the order written

QString flag(bool set) { return set ? QStringLiteral("1") : QStringLiteral("0"); }

// The reference lists, partners, organisation and colours.
void addReferenceRows(MasterRows &rows)
{
    // Each reference line is split on '|' and matched to the table's columns by position. Missing
    // trailing fields become empty strings through QStringList::value, and extra fields are
    // dropped.
    for (const TableRows &table : referenceRows())
        for (const QString &line : table.rows) {
            const QStringList values = line.split(QLatin1Char('|'));
            ColumnValues row;
            for (int i = 0; i < table.columns.size(); ++i)
                row.push_back({table.columns[i], values.value(i)});
            rows.push_back({table.table, row});
        }
    // Retail customers get retailflag 1 and no ardays; wholesale customers get retailflag 0 and 30
    // days.
    for (const Customer &c : customers())
        rows.push_back({QStringLiteral("客户"),
                        {{QStringLiteral("code"), c.code}, {QStringLiteral("customer"), c.name},
                         {QStringLiteral("customertype"), c.wholesale ? QStringLiteral("批发客户") : QStringLiteral("零售客户")},
                         {QStringLiteral("discount"), c.discountRate}, {QStringLiteral("district"), c.region},
                         {QStringLiteral("contact"), c.contact}, {QStringLiteral("address"), c.address},
                         {QStringLiteral("tel"), c.telephone}, {QStringLiteral("retailflag"), flag(!c.wholesale)},
                         {QStringLiteral("ardays"), c.wholesale ? QStringLiteral("30") : QString()}}});
    for (const Colour &c : colours())
        rows.push_back({QStringLiteral("colour"),
                        {{QStringLiteral("No"), c.no}, {QStringLiteral("color"), c.name}, {QStringLiteral("colorNO"), c.code},
                         {QStringLiteral("useflag"), flag(true)}}});
}

// The size list, the size groups with their members, and the goods types with their sizes.
void addSizeRows(MasterRows &rows)
{
    // Sizes are numbered as the size list numbers them; groups and types copy a size's number.
    QHash<QString, int> sizeNumber;
    // A size that appears in several groups gets one number, at its first appearance in group
    // order: groups {S, M} then {M, L} give S=1, M=2, L=3.
    for (const SizeGroup &group : sizeGroups())
        for (const QString &size : group.sizes)
            if (!sizeNumber.contains(size)) {
                const int number = int(sizeNumber.size()) + 1;
                sizeNumber.insert(size, number);
                rows.push_back({QStringLiteral("sizeID"),
                                {{QStringLiteral("No"), number}, {QStringLiteral("sizeID"), number}, {QStringLiteral("size"), size}}});
            }
    for (const SizeGroup &group : sizeGroups()) {
        rows.push_back({QStringLiteral("Sizegroup"), {{QStringLiteral("No"), group.no}, {QStringLiteral("SizeGroup"), group.name}}});
        // Member numbers restart at 1 in each group, while sizeid carries the size's list number.
        for (int i = 0; i < group.sizes.size(); ++i)
            rows.push_back({QStringLiteral("sizegrooupsize"),
                            {{QStringLiteral("no"), i + 1}, {QStringLiteral("Sizegroup"), group.name},
                             {QStringLiteral("size"), group.sizes[i]}, {QStringLiteral("sizeid"), sizeNumber.value(group.sizes[i])}}});
    }
    // A goods type holds a copy of its group's sizes and is marked used, as the goods window does.
    for (const GoodsType &type : goodsTypes()) {
        rows.push_back({QStringLiteral("GoodsType"),
                        {{QStringLiteral("GoodstypeID"), type.id}, {QStringLiteral("GoodType"), type.name},
                         {QStringLiteral("SizeGroup"), type.sizeGroup}, {QStringLiteral("usedflag"), flag(true)}}});
        // A type whose size group matches no group gets no size rows.
        for (const SizeGroup &group : sizeGroups())
            if (group.name == type.sizeGroup)
                for (const QString &size : group.sizes)
                    rows.push_back({QStringLiteral("GoodTypesize"),
                                    {{QStringLiteral("goodstype"), type.name}, {QStringLiteral("size"), size},
                                     {QStringLiteral("sizeid"), sizeNumber.value(size)}}});
    }
}

// The goods with their colours.
void addGoodsRows(MasterRows &rows)
{
    int colourLine = 0; // the line number the colour rows of every goods share
    for (const Goods &g : goods()) {
        QString supplier;
        // If several brands share the name, the last one's supplier wins; with no match the
        // supplier stays empty.
        for (const Brand &b : brands())
            if (b.name == g.brand)
                supplier = b.supplier;
        rows.push_back({QStringLiteral("货品"),
                        {{QStringLiteral("goodsid"), g.id}, {QStringLiteral("name"), g.name}, {QStringLiteral("goodstype"), g.type},
                         {QStringLiteral("modal"), g.model}, {QStringLiteral("brand"), g.brand}, {QStringLiteral("serial"), g.serial},
                         {QStringLiteral("age"), QStringLiteral("2026")}, {QStringLiteral("season"), g.season},
                         {QStringLiteral("kind"), g.kind}, {QStringLiteral("unit"), g.unit}, {QStringLiteral("supplier"), supplier},
                         {QStringLiteral("parchasedprice"), g.purchasePrice}, {QStringLiteral("retailprice"), g.retailPrice},
                         {QStringLiteral("creator"), names::kAuditor}, {QStringLiteral("purchasedate"), kGoodsCreated}}});
        for (const QString &code : g.colours) {
            QString name;
            // With no matching colour code the colour name stays empty.
            for (const Colour &c : colours())
                if (c.code == code)
                    name = c.name;
            // The counter runs on across goods: two goods with two colours each get no 1, 2, 3 and
            // 4.
            rows.push_back({QStringLiteral("货品颜色"),
                            {{QStringLiteral("goodsID"), g.id}, {QStringLiteral("colorNo"), code}, {QStringLiteral("color"), name},
                             {QStringLiteral("no"), QString::number(++colourLine)}}});
        }
    }
}

Outcome writeMasterData(store::AccountSetData &data)
{
    MasterRows rows;
    addReferenceRows(rows);
    addSizeRows(rows);
    addGoodsRows(rows);
    // Rows are written in collection order (reference lists, sizes, then goods), and the first
    // failed insert ends the loop with its outcome.
    for (const auto &[table, values] : rows)
        if (Outcome written = insert(data, table, values); !written)
            return written;
    return {};
}

// ---- documents ----

// What a line takes from its goods when they are picked.
struct GoodsRow {
    ColumnValues copied; // goodsid, name, model, unit, brand, kind
    // Keyed by the price column names read (parchasedprice, retailprice); a kind picks one through
    // its goodsPriceColumn.
    QHash<QString, QVariant> prices;
};

// Writes the plan's documents as the document window stores them: a new document numbered by
// its lifecycle, every header column (the fields a user fills, the rest empty), every line
// column (goods copied, the price the goods give, sizes, size count, computed quantity, discount
// and amount), saved; then audited by the demo's user, with the warehouse the audit's dialog
// would be answered with.
class DocumentWriter final {
public:
    // Lifecycles are pushed in demoKinds() order and later indexed by a kind's id, so that order
    // has to match the ids.
    explicit DocumentWriter(store::AccountSetData &data) : m_data(data), m_sizes(data)
    {
        for (const DemoKind &kind : demoKinds())
            m_lifecycles.push_back(std::make_shared<documents::DocumentLifecycle>(data, kind.rules));
    }

    Outcome readGoods();
    Outcome write(const QVector<PlanStep> &plan);

private:
    documents::CommandOutcome writeDocument(const DemoDocument &document, const QString &follows);
    QVector<QVariant> line(const DemoKind &kind, const DemoLine &line) const;
    // Batch post every audited, unposted document of every kind dated up to UNTIL.
    Outcome postUntil(const QDate &until);

    store::AccountSetData &m_data;
    documents::SizeMatrix m_sizes;
    QVector<std::shared_ptr<documents::DocumentLifecycle>> m_lifecycles; // by KindId
    QHash<QString, GoodsRow> m_goods;
};

Outcome DocumentWriter::readGoods()
{
    // Sizes are read here because line() records m_sizes.columnCount() as each line's size index.
    m_sizes.read();
    QSqlQuery q(m_data.connection());
    if (!q.exec(QStringLiteral("SELECT goodsid, name, modal, unit, brand, kind, parchasedprice, retailprice FROM %1")
                    .arg(quote(QStringLiteral("货品")))))
        return store::outcomeOf(q.lastError());
    while (q.next()) {
        GoodsRow row;
        // The first six selected columns go into copied under the record's field names and the
        // last two into prices; the row is keyed by goodsid, which is column 0.
        for (int i = 0; i < 6; ++i)
            row.copied.push_back({q.record().fieldName(i), q.value(i)});
        for (int i = 6; i < 8; ++i)
            row.prices.insert(q.record().fieldName(i), q.value(i));
        m_goods.insert(q.value(0).toString(), row);
    }
    return {};
}

QVector<QVariant> DocumentWriter::line(const DemoKind &kind, const DemoLine &demoLine) const
{
    // A goodsid that was never read gives an empty GoodsRow: no copied columns, and a price made
    // from an empty variant.
    const GoodsRow &goods = m_goods.value(demoLine.goodsid);
    ColumnValues values = goods.copied;
    const store::Money price = store::Money::fromVariant(goods.prices.value(kind.goodsPriceColumn));
    values.push_back({kColourNo, demoLine.colour});
    values.push_back({kUnitPrice, price.toVariant()});
    values.push_back({kSizeIndex, m_sizes.columnCount()});
    const QStringList sizeColumns = documents::sizeColumnNames();
    for (int i = 0; i < demoLine.sizes.size(); ++i)
        if (demoLine.sizes[i] != 0)
            values.push_back({sizeColumns[i], demoLine.sizes[i]});
    double rate = 0;
    // The rate is written and used in the figures only when the kind has a rate column and the
    // line gives a rate; otherwise it is 0.
    if (!kind.discountRateColumn.isEmpty() && !demoLine.discountRate.isEmpty()) {
        values.push_back({kind.discountRateColumn, demoLine.discountRate});
        rate = demoLine.discountRate.toDouble();
    }
    // The demonstration's figures all fit.
    const documents::LineFigures figures = documents::lineFigures(demoLine.sizes, price, rate).value();
    values.push_back({kQuantity, figures.quantity});
    values.push_back({kAmount, figures.amount.toVariant()});
    if (!kind.discountColumn.isEmpty())
        values.push_back({kind.discountColumn, figures.discount.toVariant()});
    // The line is laid out against the line table of this kind's lifecycle.
    return tableRow(store::accountSetTable(m_lifecycles[int(kind.id)]->book().lineTable()), values);
}

documents::CommandOutcome DocumentWriter::writeDocument(const DemoDocument &document, const QString &follows)
{
    const DemoKind &kind = demoKind(document.kind);
    documents::DocumentLifecycle &lifecycle = *m_lifecycles[int(document.kind)];
    const documents::DocumentKind &k = kind.rules.kind;
    // prepareNew supplies the id, number and code, and a failure returns before anything is saved.
    const Fetched<documents::NewNumber> number = lifecycle.prepareNew();
    if (!number)
        return number.outcome();

    ColumnValues header = document.fields;
    header.push_back({k.idColumn, number.value().id});
    // The same number goes into each column the kind lists as a number column.
    for (const QString &column : k.numberColumns)
        header.push_back({column, number.value().no});
    // A code is written only for counter-numbered kinds that have one.
    if (k.numbering == documents::Numbering::Counter && k.hasCode)
        header.push_back({kCode, number.value().code});
    if (k.direction != 0)
        header.push_back({kDirection, k.direction});
    // FOLLOWS is the number of an earlier document of the plan, stored as the sales order number.
    if (!follows.isEmpty())
        header.push_back({kSalesOrderNumber, follows});
    const store::TableDef &headerTable = store::accountSetTable(lifecycle.book().headerTable());
    const QVector<QVariant> headerRow = tableRow(headerTable, header);
    // The header is spread over every column of the header table, so save receives each column by
    // name, including those the document does not fill.
    ColumnValues allColumns;
    for (int i = 0; i < headerRow.size(); ++i)
        allColumns.push_back({headerTable.columns[i].name, headerRow[i]});

    documents::LineRows lines;
    for (const DemoLine &demoLine : document.lines)
        lines << line(kind, demoLine);

    const documents::CommandOutcome saved = lifecycle.save(allColumns, lines, true);
    if (!saved.ok())
        return saved;
    // An unaudited document is done once it is saved.
    if (!document.audited)
        return saved;
    ColumnValues auditValues{{kAuditedBy, names::kAuditor}};
    if (!document.auditWarehouse.isEmpty())
        auditValues.push_back({kWarehouse, document.auditWarehouse});
    // Only the audit's outcome is checked; on success the save's result, with its id and number,
    // is returned.
    if (Outcome audited = lifecycle.audit(saved->id, auditValues).outcome(); !audited)
        return audited;
    return saved;
}

Outcome DocumentWriter::postUntil(const QDate &until)
{
    for (const auto &lifecycle : std::as_const(m_lifecycles)) {
        const documents::DocumentKind &k = lifecycle->rules().kind;
        // Selects audited, unposted headers dated up to UNTIL, compared as ISO date text.
        QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE auditflag = 1 AND tallyflag = 0 AND date <= ?")
                          .arg(quote(k.idColumn), quote(lifecycle->book().headerTable()));
        QVariantList binds{until.toString(Qt::ISODate)};
        // A kind with a direction posts only the headers that carry that direction.
        if (k.direction != 0) {
            sql += QStringLiteral(" AND direction = ?");
            binds << k.direction;
        }
        // Ids are posted in id order, and a kind with no matching ids is skipped.
        const store::Fetched<QVariantList> ids = m_data.column(sql + QStringLiteral(" ORDER BY %1").arg(quote(k.idColumn)), binds);
        if (!ids)
            return ids.outcome();
        if (!ids.value().isEmpty())
            if (Outcome posted = lifecycle->batchPost(ids.value()).outcome(); !posted)
                return posted;
    }
    return {};
}

Outcome DocumentWriter::write(const QVector<PlanStep> &plan)
{
    // Entries for posting steps stay empty.
    QVector<QString> numbers(plan.size()); // of the documents written, by plan index
    for (int i = 0; i < plan.size(); ++i) {
        const PlanStep &step = plan[i];
        if (step.what == PlanStep::What::PostMonth) {
            if (Outcome posted = postUntil(step.date); !posted)
                return posted;
            continue;
        }
        // A negative follows means none. An index that points at a posting step or at a step not
        // yet written yields an empty number.
        const int follows = step.document.follows;
        const documents::CommandOutcome written = writeDocument(step.document, follows >= 0 ? numbers[follows] : QString());
        if (!written)
            return written.outcome();
        numbers[i] = written->no;
    }
    return {};
}

} // namespace

Outcome fillDemoAccountSet(store::AccountSetData &data)
{
    // The demo set's one user makes its documents, as it audits them.
    const QString signedIn = std::exchange(data.context.userName, names::kAuditor);
    const auto signedInAgain = qScopeGuard([&] { data.context.userName = signedIn; });
    // Everything below runs in this unit of work, and an early return leaves it uncommitted.
    store::UnitOfWork work(data.connection());
    if (Outcome written = writeMasterData(data); !written)
        return written;
    DocumentWriter writer(data);
    // The writer reads goods and sizes from the rows just inserted, within the same uncommitted
    // work.
    if (Outcome read = writer.readGoods(); !read)
        return read;
    if (Outcome written = writer.write(demoPlan()); !written)
        return written;
    return work.commit();
}

// Opens its own data module on DATABASE, fills it, reports a failure through the module, and
// disconnects in either case. It returns false when connecting or filling failed.
bool fillDemoAccountSet(platform::DatabaseServer &server, platform::MessageService &messages, const QString &database)
{
    store::AccountSetData data(server, messages);
    if (!data.connectTo(database))
        return false; // the data module has shown why
    const Outcome filled = fillDemoAccountSet(data);
    if (!filled)
        data.reportError(QStringLiteral("演示帐套的示例数据未能写入：") + filled.error());
    data.disconnect();
    return filled.ok();
}

} // namespace demo
