/*
 * Fills an empty account set with a ledger in one transaction. Reference rows (size groups, goods
 * types, brands, colours, goods, warehouses, document headers) are first built in memory as lists
 * of values, then inserted table by table through Writer, which prepares each statement once and
 * binds values by position. The stock lines are written afterwards by one INSERT … SELECT whose
 * recursive queries derive every line from its index and the seed. Headers draw from a 64-bit
 * Mersenne Twister seeded with shape.seed, so the same shape gives the same ledger. The first
 * database error ends the work, and its text is returned before any commit.
 */
#include "LedgerGenerator.h"

#include "store/DataModule.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

#include <random>

namespace benchmark {

namespace {

// type is written to stock.type and direction (+1 in, -1 out) to stock.direction.
struct Kind {
    const char *type;
    int direction;
};

// Movements in roughly the mix of a distributor's year: mostly purchases and sales.
constexpr Kind kKinds[] = {
    {"采购", 1}, {"采购", 1}, {"销售", -1}, {"销售", -1}, {"销售", -1}, {"销售退货", 1},
    {"采购退货", -1}, {"转仓进仓", 1}, {"转仓出仓", -1}, {"盘盈", 1}, {"盘亏", -1}, {"初始库存", 1},
};

// Group index g holds 5, 8 and 4 sizes. Goods type g % 3 + 1 uses group g % 3, and the lines' CASE
// g % 3 (5, 8, else 4) depends on this order.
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
        // fail() always returns false, so the result is false exactly when exec fails.
        return q.exec() || fail(q);
    }

    // Text of the last failure; empty until a statement fails.
    QString error;

private:
    bool fail(const QSqlQuery &q)
    {
        error = q.lastError().text();
        return false;
    }

    QSqlDatabase m_db;
};

} // namespace

QString generateLedger(QSqlDatabase db, const LedgerShape &shape)
{
    // Every insert below runs inside this unit, which is committed only after all of them succeed.
    store::UnitOfWork work(db);
    Writer w(db);
    // Header draws happen in a fixed order per document (kind, date, warehouse, audit flag), so
    // changing that order changes the ledger for a given seed.
    std::mt19937_64 random(shape.seed);

    // Size groups, and one goods type per group carrying its sizes.
    QVector<QVariantList> groups, members, types, typeSizes;
    // Group numbers are padded to two digits: g = 0 gives "01".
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

    // Document headers: nine in ten audited, dates over two years.
    const qint64 documents = (shape.lines + shape.linesPerDocument - 1) / shape.linesPerDocument;
    QVector<QVariantList> headers;
    headers.reserve(documents);
    const QDate start(2023, 1, 1);
    for (qint64 id = 1; id <= documents; ++id) {
        // Repeated entries in kKinds weight the draw: sales come up 3 times in 12 and purchases 2
        // times in 12.
        const Kind &kind = kKinds[random() % std::size(kKinds)];
        // The number is the id padded to eight digits (42 gives "00000042"). The date falls within
        // 730 days of the start. The audit flag is 1 unless the draw is a multiple of 10.
        headers.push_back({id, QString::fromUtf8(kind.type), QStringLiteral("%1").arg(id, 8, 10, QLatin1Char('0')),
                           start.addDays(qint64(random() % 730)).toString(Qt::ISODate),
                           warehouses[int(random() % warehouses.size())][1], random() % 10 != 0 ? 1 : 0,
                           kind.direction, QStringLiteral("admin")});
    }

    // The && chain stops at the first failing table, leaving its error in w.error.
    const bool ok =
        w.rows(QStringLiteral("INSERT INTO Sizegroup (No, SizeGroup) VALUES (?, ?)"), groups)
        && w.rows(QStringLiteral("INSERT INTO sizegrooupsize (no, Sizegroup, size) VALUES (?, ?, ?)"), members)
        && w.rows(QStringLiteral("INSERT INTO GoodsType (GoodType, SizeGroup, usedflag) VALUES (?, ?, 1)"), types)
        && w.rows(QStringLiteral("INSERT INTO GoodTypesize (goodstype, size, sizeid) VALUES (?, ?, ?)"), typeSizes)
        && w.rows(QStringLiteral("INSERT INTO 品牌 (brand) VALUES (?)"), brands)
        && w.rows(QStringLiteral("INSERT INTO colour (colorNO, color) VALUES (?, ?)"), colours)
        && w.rows(QStringLiteral("INSERT INTO 货品 (goodsid, name, goodstype, modal, brand, kind, unit) "
                                 "VALUES (?, ?, ?, ?, ?, ?, '件')"),
                  goods)
        && w.rows(QStringLiteral("INSERT INTO 货品颜色 (goodsID, colorNo) VALUES (?, ?)"), goodsColours)
        && w.rows(QStringLiteral("INSERT INTO 仓库 (code, warehousename) VALUES (?, ?)"), warehouses)
        && w.rows(QStringLiteral("INSERT INTO stock (stockid, type, no, date, warehouse, auditflag, direction, madeby) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  headers);
    if (!ok)
        return w.error;

    // The lines, set-based: line i belongs to document i / per + 1 and takes the (i % per)-th
    // goods-and-colour pair after a pseudo-random start, so a document never repeats a pair.
    // Goods g has 5, 8 or 4 sizes (its type, g % 3); each size gets a pseudo-random 0 … 5.
    QStringList sizes, total;
    // Size k takes base-6 digit k of r, with weight 6^(k-1). For r = 43 this gives x_1 = 1, x_2 =
    // 1, x_3 = 1 and x_4 = 0. Sizes beyond the goods' count are NULL and count as 0 in the
    // quantity.
    for (int k = 1, weight = 1; k <= 8; ++k, weight *= 6) {
        sizes << QStringLiteral("CASE WHEN %1 <= sizes THEN (r / %2) % 6 END AS x_%1").arg(k).arg(weight);
        total << QStringLiteral("coalesce(x_%1, 0)").arg(k);
    }
    // Line i = 45 with 20 per document is in document 3 at offset 5. Consecutive offsets take
    // consecutive pairs modulo pairs. The colour number is padded like the colour codes: c = 0
    // gives "01".
    const QString lines = QStringLiteral(
        "INSERT INTO stockdetail (stockid, goodsid, colorno, name, modal, unit, x_1, x_2, x_3, x_4, x_5, x_6, x_7, "
        "x_8, quantity, unitprice, amount, sizeindex, brand, kind) "
        "WITH RECURSIVE k(lines, per, pairs, colours, seed) AS (SELECT ?, ?, ?, ?, ?), "
        "n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n, k WHERE i + 1 < k.lines), "
        "line AS (SELECT i / per + 1 AS doc, ((i / per + 1) * 7919 + seed + i % per) % pairs AS q, "
        "         (i * 2654435761 + seed) % 2147483647 AS r, colours FROM n, k), "
        "goods AS (SELECT doc, q / colours AS g, q % colours AS c, r FROM line), "
        "sized AS (SELECT doc, g, c, %1 "
        "          FROM (SELECT doc, g, c, r, CASE g % 3 WHEN 0 THEN 5 WHEN 1 THEN 8 ELSE 4 END AS sizes FROM goods)) "
        "SELECT doc, 'G' || (100000 + g), CASE WHEN c < 9 THEN '0' ELSE '' END || (c + 1), '货品' || g, "
        "  'M' || (g % 50), '件', x_1, x_2, x_3, x_4, x_5, x_6, x_7, x_8, %2, 10, 10 * (%2), 8, "
        "  '品牌' || (g % 5 + 1), CASE WHEN g % 7 = 0 THEN '代销' ELSE '自己销' END FROM sized")
        .arg(sizes.join(QStringLiteral(", ")), total.join(QStringLiteral(" + ")));
    // 2000 goods with 6 colours gives 12000 pairs; computed in 64 bits.
    const qint64 pairs = qint64(shape.goods) * shape.coloursPerGoods;
    // The binds follow k's columns in order: lines, per, pairs, colours, seed. The seed is reduced
    // modulo 1000003 before it enters the SQL arithmetic.
    if (!w.exec(lines, {shape.lines, shape.linesPerDocument, pairs, shape.coloursPerGoods,
                        qint64(shape.seed % 1000003)}))
        return w.error;
    if (const store::Outcome committed = work.commit(); !committed)
        return committed.error();
    // An empty string tells the caller that everything was written and committed.
    return {};
}

} // namespace benchmark
