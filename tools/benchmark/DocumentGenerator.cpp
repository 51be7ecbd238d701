#include "DocumentGenerator.h"

#include "store/Schema.h"
#include "store/SqlDialect.h"
#include "store/UnitOfWork.h"

#include <QDate>

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

namespace benchmark {

namespace {

struct Kind {
    const char *type;
    int direction;
};

// Ledger movements in roughly the mix of a distributor's year: mostly purchases and sales. The
// opening stock ("初始库存") comes first, in the first of every hundred documents.
constexpr Kind kOpening = {"初始库存", 1};
constexpr Kind kLedgerKinds[] = {
    {"采购", 1}, {"采购", 1}, {"销售", -1}, {"销售", -1}, {"销售", -1}, {"销售退货", 1},
    {"采购退货", -1}, {"转仓进仓", 1}, {"转仓出仓", -1}, {"盘盈", 1}, {"盘亏", -1},
};

const QStringList kSizeGroups[] = {
    {"S", "M", "L", "XL", "XXL"},
    {"28", "29", "30", "31", "32", "33", "34", "35"},
    {"90", "100", "110", "120"},
};

class Writer {
public:
    explicit Writer(QSqlDatabase db) : m_db(std::move(db)) {}

    // Runs SQL once per row of ROWS, prepared once.
    bool rows(const QString &sql, const QVector<QVariantList> &rows)
    {
        QSqlQuery q(m_db);
        if (!q.prepare(sql))
            return fail(q);
        for (const QVariantList &row : rows) {
            for (int i = 0; i < row.size(); ++i)
                q.bindValue(i, row[i]);
            if (!q.exec())
                return fail(q);
        }
        return true;
    }

    bool exec(const QString &sql, const QVariantList &binds = {})
    {
        QSqlQuery q(m_db);
        if (!q.prepare(sql))
            return fail(q);
        for (int i = 0; i < binds.size(); ++i)
            q.bindValue(i, binds[i]);
        return q.exec() || fail(q);
    }

    QString error;

private:
    bool fail(const QSqlQuery &q)
    {
        error = q.lastError().text();
        return false;
    }

    QSqlDatabase m_db;
};

// What differs between the three document tables.
struct Table {
    const char *headers;
    const char *lines;
    const char *id;
    const char *place;     // the header column that the narrow selection names with one value
    QString placeText;     // its values: this text followed by a number from 1
    int places;
    QString type;          // expressions over the source document number s
    QString direction;
    bool neverPurchased;   // leaves out the goods whose number ends in 9
};

// The ledger's kind and direction from a spread of the document number (docs: how many).
QString ledgerCase(bool direction)
{
    const auto value = [direction](const Kind &kind) {
        return direction ? QString::number(kind.direction) : QStringLiteral("'%1'").arg(QString::fromUtf8(kind.type));
    };
    QString sql = QStringLiteral("CASE WHEN s * 100 <= docs THEN ") + value(kOpening) + QStringLiteral(" ELSE CASE (s * 7) % ")
                  + QString::number(std::size(kLedgerKinds));
    for (int i = 0; i < int(std::size(kLedgerKinds)); ++i)
        sql += QStringLiteral(" WHEN %1 THEN %2").arg(i).arg(value(kLedgerKinds[i]));
    return sql + QStringLiteral(" END END");
}

// The day (from 2021-01-01) of document s of docs over days: in the order of entry.
const QString kDay = QStringLiteral("((s - 1) * days / docs)");

const QString kReturns = QStringLiteral("CASE WHEN s % 13 = 0 THEN -1 ELSE 1 END");

// Document s is a reversal copy of s - 1 when s is a multiple of 17; "s" below is the source.
QString headerStatement(const Table &t)
{
    return QStringLiteral(
               "INSERT INTO %1 (%2, type, no, date, department, employee, %3, auditflag, direction, madeby) "
               "WITH RECURSIVE k(docs, seed, places, days) AS (SELECT ?, ?, ?, ?), "
               "n(id) AS (SELECT 1 UNION ALL SELECT id + 1 FROM n, k WHERE id < k.docs), "
               "d AS (SELECT id, CASE WHEN id % 17 = 0 THEN id - 1 ELSE id END AS s, seed, places, docs, days FROM n, k) "
               "SELECT id, %4, substr('00000000' || id, -8, 8), "
               "  date('2021-01-01', '+' || max(0, min(days - 1, %6 + (s * 2654435761 + seed) % 7 - 3)) || ' days') "
               "    || CASE WHEN s % 5 = 2 THEN ' 10:30:00' ELSE '' END, "
               "  '部门' || (s % 5 + 1), '员工' || (s % 20 + 1), ? || ((s * 31) % places + 1), "
               "  CASE WHEN s % 10 = 3 THEN 0 ELSE 1 END, %5, 'admin' FROM d")
        .arg(QLatin1String(t.headers), QLatin1String(t.id), QLatin1String(t.place), t.type, t.direction, kDay);
}

// Line i belongs to document i / per + 1 and takes the (i % per)-th goods-and-colour pair after
// a pseudo-random start within the pairs in season on the document's day (a window of the
// pairs that moves from the first to the last over the days), so a document never repeats a
// pair; a reversal copy takes the pairs and quantities of its source, negated. Goods g has 5, 8
// or 4 sizes (its type, g % 3); each size gets a pseudo-random 0 … 5; the price has four decimals.
QString lineStatement(const Table &t)
{
    QStringList sizes, total, signedSizes;
    for (int k = 1, weight = 1; k <= 8; ++k, weight *= 6) {
        sizes << QStringLiteral("CASE WHEN %1 <= sizes THEN (r / %2) % 6 END AS x_%1").arg(k).arg(weight);
        total << QStringLiteral("coalesce(x_%1, 0)").arg(k);
        signedSizes << QStringLiteral("sign * x_%1").arg(k);
    }
    return QStringLiteral(
               "INSERT INTO %1 (%2, goodsid, colorno, name, modal, unit, x_1, x_2, x_3, x_4, x_5, x_6, x_7, x_8, "
               "  quantity, unitprice, amount, sizeindex, brand, kind) "
               "WITH RECURSIVE k(lines, per, pairs, colours, seed, skip, docs, days, season) AS "
               "  (SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?), "
               "n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n, k WHERE i + 1 < k.lines), "
               "l AS (SELECT i / per + 1 AS doc, i % per AS j, per, pairs, colours, seed, skip, docs, days, season FROM n, k), "
               "src AS (SELECT doc, CASE WHEN doc % 17 = 0 THEN doc - 1 ELSE doc END AS s, "
               "        CASE WHEN doc % 17 = 0 THEN -1 ELSE 1 END AS sign, j, per, pairs, colours, seed, skip, docs, "
               "        days, max(per, pairs * season / days) AS span FROM l), "
               "p AS (SELECT doc, sign, %6 * (pairs - span) / days + (s * 7919 + seed + j) % span AS q, "
               "      (((s - 1) * per + j) * 2654435761 + seed) % 2147483647 AS r, colours, skip FROM src), "
               "gc AS (SELECT doc, sign, CASE WHEN skip THEN q / colours + q / colours / 9 ELSE q / colours END AS g, "
               "       q % colours AS c, r FROM p), "
               "sized AS (SELECT doc, sign, g, c, r, %3, 20 + g % 80 + (r / 7 % 10000) / 10000.0 AS price "
               "          FROM (SELECT doc, sign, g, c, r, CASE g % 3 WHEN 0 THEN 5 WHEN 1 THEN 8 ELSE 4 END AS sizes "
               "                FROM gc)) "
               "SELECT doc, 'G' || (100000 + g), CASE WHEN c < 9 THEN '0' ELSE '' END || (c + 1), '货品' || g, "
               "  'M' || (g % 50), '件', %4, sign * (%5), price, round(sign * (%5) * price, 4), 8, "
               "  '品牌' || (g % 5 + 1), CASE WHEN g % 7 = 0 THEN '代销' ELSE '自己销' END FROM sized")
        .arg(QLatin1String(t.lines), QLatin1String(t.id), sizes.join(QStringLiteral(", ")),
             signedSizes.join(QStringLiteral(", ")), total.join(QStringLiteral(" + ")), kDay);
}

} // namespace

QString narrowCustomer() { return QStringLiteral("客户5"); }
QString narrowSupplier() { return QStringLiteral("厂商5"); }
QString narrowWarehouse() { return QStringLiteral("仓库3"); }
QString narrowKind() { return QStringLiteral("销售"); }
QString narrowFrom() { return QStringLiteral("2023-06-01"); }
QString narrowTo() { return QStringLiteral("2023-06-30"); }
QString firstDay() { return QStringLiteral("2021-01-01"); }
QString lastDay(const DocumentShape &shape)
{
    return QDate(2021, 1, 1).addDays(shape.days - 1).toString(QStringLiteral("yyyy-MM-dd"));
}

QString generateDocuments(QSqlDatabase db, const DocumentShape &shape)
{
    store::UnitOfWork work(db);
    Writer w(db);

    // Size groups, and one goods type per group carrying its sizes.
    QVector<QVariantList> groups, members, types, typeSizes;
    for (int g = 0; g < 3; ++g) {
        const QString name = QStringLiteral("尺码组%1").arg(g + 1);
        groups.push_back({QStringLiteral("%1").arg(g + 1, 2, 10, QLatin1Char('0')), name});
        types.push_back({QStringLiteral("类型%1").arg(g + 1), name});
        for (int m = 0; m < kSizeGroups[g].size(); ++m) {
            members.push_back({m + 1, name, kSizeGroups[g][m]});
            typeSizes.push_back({QStringLiteral("类型%1").arg(g + 1), kSizeGroups[g][m], m + 1});
        }
    }
    QVector<QVariantList> goods, goodsColours, colours, warehouses, brands;
    for (int b = 0; b < 5; ++b)
        brands.push_back({QStringLiteral("品牌%1").arg(b + 1)});
    for (int c = 0; c < shape.coloursPerGoods; ++c)
        colours.push_back({QStringLiteral("%1").arg(c + 1, 2, 10, QLatin1Char('0')), QStringLiteral("颜色%1").arg(c + 1)});
    for (int g = 0; g < shape.goods; ++g) {
        const QString id = QStringLiteral("G%1").arg(100000 + g);
        goods.push_back({id, QStringLiteral("货品%1").arg(g), QStringLiteral("类型%1").arg(g % 3 + 1),
                         QStringLiteral("M%1").arg(g % 50), QStringLiteral("品牌%1").arg(g % 5 + 1),
                         g % 7 == 0 ? QStringLiteral("代销") : QStringLiteral("自己销")});
        for (int c = 0; c < shape.coloursPerGoods; ++c)
            goodsColours.push_back({id, colours[c][0]});
    }
    for (int h = 0; h < shape.warehouses; ++h)
        warehouses.push_back({QStringLiteral("%1").arg(h + 1, 2, 10, QLatin1Char('0')), QStringLiteral("仓库%1").arg(h + 1)});

    bool ok = w.rows(QStringLiteral("INSERT INTO Sizegroup (No, SizeGroup) VALUES (?, ?)"), groups)
              && w.rows(QStringLiteral("INSERT INTO sizegrooupsize (no, Sizegroup, size) VALUES (?, ?, ?)"), members)
              && w.rows(QStringLiteral("INSERT INTO GoodsType (GoodType, SizeGroup, usedflag) VALUES (?, ?, 1)"), types)
              && w.rows(QStringLiteral("INSERT INTO GoodTypesize (goodstype, size, sizeid) VALUES (?, ?, ?)"), typeSizes)
              && w.rows(QStringLiteral("INSERT INTO 品牌 (brand) VALUES (?)"), brands)
              && w.rows(QStringLiteral("INSERT INTO colour (colorNO, color) VALUES (?, ?)"), colours)
              && w.rows(QStringLiteral("INSERT INTO 货品 (goodsid, name, goodstype, modal, brand, kind, unit) "
                                       "VALUES (?, ?, ?, ?, ?, ?, '件')"),
                        goods)
              && w.rows(QStringLiteral("INSERT INTO 货品颜色 (goodsID, colorNo) VALUES (?, ?)"), goodsColours)
              && w.rows(QStringLiteral("INSERT INTO 仓库 (code, warehousename) VALUES (?, ?)"), warehouses);
    if (!ok)
        return w.error;

    const Table tables[] = {
        {"stock", "stockdetail", "stockid", "warehouse", QStringLiteral("仓库"), shape.warehouses, ledgerCase(false),
         ledgerCase(true), false},
        {"purchase", "purchasedetail", "purchaseid", "supplier", QStringLiteral("厂商"), shape.suppliers,
         QStringLiteral("CASE WHEN s % 13 = 0 THEN '采购退货' WHEN s % 50 = 1 THEN '初始库存' ELSE '采购' END"), kReturns,
         true},
        {"sales", "salesdetail", "salesid", "customer", QStringLiteral("客户"), shape.customers,
         QStringLiteral("CASE WHEN s % 2 = 0 THEN '零售' ELSE '批发' END"), kReturns, false},
    };
    int purchasedGoods = 0; // the goods numbers g = n + n / 9 below shape.goods: none ends in 9
    while (purchasedGoods + purchasedGoods / 9 < shape.goods)
        ++purchasedGoods;
    const qint64 documents = (shape.lines + shape.linesPerDocument - 1) / shape.linesPerDocument;
    const qint64 seed = qint64(shape.seed % 1000003);
    // The kept balances are set aside while the ledger is written, and filled from it at the end.
    const store::dialect::Engine engine = store::dialect::engineOf(db);
    QVector<const store::TableDef *> kept;
    for (const store::TableDef &table : store::accountSetTables())
        if (table.ledger.isSet())
            kept << &table;
    for (const store::TableDef *table : kept)
        for (const QString &statement : store::dialect::dropKeptSums(engine, *table))
            if (!w.exec(statement))
                return w.error;
    for (const Table &t : tables) {
        if ((shape.purchasesOnly && QLatin1String(t.headers) != QLatin1String("purchase"))
            || (shape.ledgerOnly && QLatin1String(t.headers) != QLatin1String("stock")))
            continue;
        const qint64 pairs = qint64(t.neverPurchased ? purchasedGoods : shape.goods) * shape.coloursPerGoods;
        ok = w.exec(headerStatement(t), {documents, seed, t.places, shape.days, t.placeText})
             && w.exec(lineStatement(t), {shape.lines, shape.linesPerDocument, pairs, shape.coloursPerGoods, seed,
                                          t.neverPurchased ? 1 : 0, documents, shape.days, shape.seasonDays});
        if (!ok)
            return w.error;
    }
    for (const store::TableDef *table : kept) {
        if (!w.exec(QStringLiteral("DELETE FROM ") + store::dialect::quote(table->name))
            || !w.exec(store::dialect::fillKeptSums(engine, *table)))
            return w.error;
        for (const QString &statement : store::dialect::keepSums(engine, *table))
            if (!w.exec(statement))
                return w.error;
    }
    if (const store::Outcome committed = work.commit(); !committed)
        return committed.error();
    return {};
}

} // namespace benchmark
