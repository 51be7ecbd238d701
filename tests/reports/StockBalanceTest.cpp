// The stock query's build of book stock: the rule's edge cases, and the result on a generated
// ledger compared with a straightforward line-by-line computation of the same rule.

#include "TestSupport.h"

#include "reports/core/StockBalance.h"

#include <QSqlQuery>

#include <map>
#include <optional>
#include <random>

using reports::StockBalance;
using reports::StockBuild;
using reports::StockCriteria;

namespace {

const QStringList kQuantities = {"x_1", "x_2", "x_3", "x_4", "x_5", "x_6", "x_7", "x_8", "quantity"};

struct Header {
    int stockid;
    QString type;
    QString date;
    QString warehouse;
    QVariant auditflag;
    int direction;
};

struct Line {
    int stockid;
    QString goodsid;
    QString colorno;
    QString name;
    QString modal = QStringLiteral("M");
    QString unit = QStringLiteral("件");
    QVector<QVariant> quantities = QVector<QVariant>(9); // x_1 … x_8, quantity; null when invalid
    QString brand = QString();
    QString kind = QString();
};

// A line with X_1 and QUANTITY = Q.
Line line(int stockid, const char *goodsid, const char *colorno, int q, const char *name = "衬衫")
{
    Line l{stockid, QString::fromUtf8(goodsid), QString::fromUtf8(colorno), QString::fromUtf8(name)};
    l.quantities[0] = q;
    l.quantities[8] = q;
    return l;
}

QString text(const QVariant &v) { return v.isNull() ? QStringLiteral("null") : v.toString(); }

} // namespace

class StockBalanceTest : public AccountSetTest {
protected:
    void add(const Header &h)
    {
        ASSERT_TRUE(module->exec(QStringLiteral("INSERT INTO stock (stockid, type, no, date, warehouse, auditflag, "
                                                "direction) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                 {h.stockid, h.type, QString::number(h.stockid), h.date, h.warehouse, h.auditflag,
                                  h.direction}));
    }

    void add(const Line &l)
    {
        QVariantList binds{l.stockid, l.goodsid, l.colorno, l.name, l.modal, l.unit};
        for (const QVariant &q : l.quantities)
            binds << q;
        binds << l.brand << l.kind;
        ASSERT_TRUE(module->exec(QStringLiteral("INSERT INTO stockdetail (stockid, goodsid, colorno, name, modal, unit, "
                                                "x_1, x_2, x_3, x_4, x_5, x_6, x_7, x_8, quantity, brand, kind) "
                                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                 binds));
    }

    StockBuild build(const StockCriteria &criteria = {})
    {
        StockBalance balance(module->connection());
        return balance.build(criteria);
    }

    // The result rows in table order: goodsid, colorno, name, modal, unit, the nine quantities,
    // brand, kind, joined with ",".
    QStringList result()
    {
        QSqlQuery q(module->connection());
        q.exec(QStringLiteral("SELECT goodsid, colorno, name, modal, unit, x_1, x_2, x_3, x_4, x_5, x_6, x_7, x_8, "
                              "quantity, brand, kind FROM stockdetailtemp3 ORDER BY rowid"));
        QStringList rows;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < 16; ++i)
                values << text(q.value(i));
            rows << values.join(QLatin1Char(','));
        }
        return rows;
    }

    // The rule computed line by line, as the stock query first did it: the selected headers in
    // key order with their lines in row order; one header gives its lines signed; more are
    // summed per goods item and colour (codes compared ignoring case), the first line met
    // supplying the names.
    QStringList reference(const StockCriteria &c, int *selectedHeaders)
    {
        QVector<QPair<int, int>> selected; // stockid, direction
        QSqlQuery h(module->connection());
        h.exec(QStringLiteral("SELECT stockid, warehouse, type, date, auditflag, direction FROM stock ORDER BY stockid"));
        while (h.next()) {
            const QString day = h.value(3).toString().left(10);
            const bool datesApply = !c.from.isEmpty() && !c.to.isEmpty();
            if (h.value(4).toInt() == 0 || (!c.warehouse.isEmpty() && h.value(1).toString() != c.warehouse)
                || (!c.kind.isEmpty() && h.value(2).toString() != c.kind)
                || (datesApply && (day < c.from || day > c.to)))
                continue;
            selected.push_back({h.value(0).toInt(), h.value(5).toInt()});
        }
        *selectedHeaders = int(selected.size());

        struct Row {
            QStringList names; // goodsid, colorno, name, modal, unit
            QVector<std::optional<qint64>> sums = QVector<std::optional<qint64>>(9);
            QStringList tail;  // brand, kind
        };
        QVector<Row> rows;
        std::map<QString, int> index; // lower-case goods and colour -> row
        for (const auto &[stockid, direction] : selected) {
            QSqlQuery l(module->connection());
            l.prepare(QStringLiteral("SELECT goodsid, colorno, name, modal, unit, x_1, x_2, x_3, x_4, x_5, x_6, x_7, "
                                     "x_8, quantity, brand, kind FROM stockdetail WHERE stockid = ? ORDER BY rowid"));
            l.addBindValue(stockid);
            l.exec();
            while (l.next()) {
                const QString key = selected.size() == 1
                                        ? QString::number(rows.size())
                                        : (l.value(0).toString() + QChar(1) + l.value(1).toString()).toLower();
                auto found = index.find(key);
                if (found == index.end()) {
                    Row r;
                    for (int i = 0; i < 5; ++i)
                        r.names << text(l.value(i));
                    r.tail << text(l.value(14)) << text(l.value(15));
                    found = index.emplace(key, int(rows.size())).first;
                    rows.push_back(r);
                }
                Row &r = rows[found->second];
                for (int i = 0; i < 9; ++i)
                    if (!l.value(5 + i).isNull())
                        r.sums[i] = r.sums[i].value_or(0) + l.value(5 + i).toLongLong() * direction;
            }
        }
        QStringList out;
        for (const Row &r : rows) {
            QStringList values = r.names;
            for (const auto &s : r.sums)
                values << (s ? QString::number(*s) : QStringLiteral("null"));
            out << (values + r.tail).join(QLatin1Char(','));
        }
        return out;
    }

    int count(const char *table) { return scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt(); }
};

TEST_F(StockBalanceTest, AuditedMovementsAddUpPerGoodsAndColour)
{
    struct Case {
        QVariant outAudited;
        const char *expected;
    };
    const Case cases[] = {
        {1, "A,01,衬衫,M,件,3,null,null,null,null,null,null,null,3,null,null"},
        {0, "A,01,衬衫,M,件,5,null,null,null,null,null,null,null,5,null,null"},
        {QVariant(), "A,01,衬衫,M,件,5,null,null,null,null,null,null,null,5,null,null"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(text(c.outAudited).toStdString());
        sql(QStringLiteral("DELETE FROM stock"));
        sql(QStringLiteral("DELETE FROM stockdetail"));
        add(Header{1, "采购", "2024-03-01", "W", 1, 1});
        add(Header{2, "销售", "2024-03-02", "W", c.outAudited, -1});
        add(line(1, "A", "01", 5));
        add(line(2, "A", "01", 2));
        const StockBuild built = build({"W", {}, {}, {}});
        ASSERT_TRUE(built.ok()) << built.error().toStdString();
        EXPECT_EQ(built->headers, c.outAudited.toInt() ? 2 : 1);
        EXPECT_EQ(result(), QStringList{QString::fromUtf8(c.expected)});
    }
}

TEST_F(StockBalanceTest, OneSelectedHeaderGivesItsLinesSigned)
{
    add(Header{1, "采购", "2024-03-01", "W", 1, 1});
    add(Header{2, "销售", "2024-03-02", "W", 1, -1});
    add(line(1, "A", "01", 5));
    Line second = line(2, "B", "02", 4, "裤子");
    second.quantities[1] = 3;
    second.quantities[8] = 7;
    second.brand = "红牌";
    second.kind = "代销";
    add(line(2, "A", "01", 2));
    add(second);
    const StockBuild built = build({{}, "销售", {}, {}});
    ASSERT_TRUE(built.ok());
    EXPECT_EQ(built->headers, 1);
    EXPECT_EQ(built->rows, 2);
    EXPECT_EQ(result(), (QStringList{"A,01,衬衫,M,件,-2,null,null,null,null,null,null,null,-2,null,null",
                                     "B,02,裤子,M,件,-4,-3,null,null,null,null,null,null,-7,红牌,代销"}));
}

TEST_F(StockBalanceTest, NoSelectedHeaderLeavesEveryWorkTableEmpty)
{
    add(Header{1, "采购", "2024-03-01", "W", 1, 1});
    add(line(1, "A", "01", 5));
    ASSERT_EQ(build()->rows, 1);
    sql(QStringLiteral("INSERT INTO temp1 (stockid, goodsid) VALUES (9, 'old')"));
    sql(QStringLiteral("INSERT INTO temp2 (stockid, goodsid) VALUES (9, 'old')"));

    const StockBuild built = build({"X", {}, {}, {}});
    ASSERT_TRUE(built.ok());
    EXPECT_EQ(built->headers, 0);
    EXPECT_EQ(count("stockdetailtemp3"), 0);
    EXPECT_EQ(count("temp1"), 0);
    EXPECT_EQ(count("temp2"), 0);
}

TEST_F(StockBalanceTest, TwoWorkstationsBuildApart)
{
    add(Header{1, "采购", "2024-03-01", "W1", 1, 1});
    add(Header{2, "采购", "2024-03-01", "W2", 1, 1});
    add(line(1, "A", "01", 5));
    add(line(2, "B", "02", 7));
    // A second workstation on the same account set builds another warehouse's stock after this
    // one has built its own, and empties its tables again: this one's result stays as built.
    store::AccountSetData other(*server, messages);
    ASSERT_TRUE(other.connectTo(QStringLiteral("T01")));
    ASSERT_EQ(build({"W1", {}, {}, {}})->rows, 1);
    StockBalance otherBalance(other.connection());
    ASSERT_EQ(otherBalance.build({"W2", {}, {}, {}})->rows, 1);
    EXPECT_EQ(result(), QStringList{"A,01,衬衫,M,件,5,null,null,null,null,null,null,null,5,null,null"});
    ASSERT_TRUE(otherBalance.clear());
    EXPECT_EQ(count("stockdetailtemp3"), 1);
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT count(*) FROM stockdetailtemp3")).value().toInt(), 0);
    // The stored work tables take no rows: a backup carries none of a report's scratch.
    const platform::Fetched<QSqlDatabase> opened = server->open(QStringLiteral("T01"));
    const QString error = opened.error();
    QSqlDatabase plain = opened.value();
    ASSERT_TRUE(plain.isOpen()) << error.toStdString();
    {
        QSqlQuery q(plain);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM stockdetailtemp3")) && q.next());
        EXPECT_EQ(q.value(0).toInt(), 0);
    }
    platform::DatabaseServer::closeConnection(plain);
}

TEST_F(StockBalanceTest, CriteriaMatchWholeTextExactly)
{
    add(Header{1, "采购", "2024-03-01", "W1", 1, 1});
    add(Header{2, "采购退货", "2024-03-05 14:30:00", "仓'库", 1, -1});
    add(line(1, "A", "01", 5));
    add(line(2, "A", "01", 1));
    struct Case {
        StockCriteria criteria;
        int headers;
    };
    const Case cases[] = {
        {{"W1", {}, {}, {}}, 1},
        {{"w1", {}, {}, {}}, 0},          // letter case counts
        {{"W", {}, {}, {}}, 0},           // the start of a name is not the name
        {{"W1 ", {}, {}, {}}, 0},         // nor is the name with a blank after it
        {{"仓'库", {}, {}, {}}, 1},        // a quote is just a character
        {{{}, "采购", {}, {}}, 1},
        {{{}, "采购退", {}, {}}, 0},
        {{{}, {}, "2024-03-05", "2024-03-05"}, 1}, // a date with a time counts on its day
        {{{}, {}, "2024-03-02", "2024-03-04"}, 0},
        {{{}, {}, "2024-03-01", "2024-03-31"}, 2},
        {{{}, {}, "2024-03-02", {}}, 2},  // one end given: no date restriction
        {{{}, {}, {}, "2024-02-01"}, 2},
        {{"W1", "采购退货", {}, {}}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.criteria.warehouse + "|" + c.criteria.kind + "|" + c.criteria.from + "|" + c.criteria.to)
                         .toStdString());
        const StockBuild built = build(c.criteria);
        ASSERT_TRUE(built.ok()) << built.error().toStdString();
        EXPECT_EQ(built->headers, c.headers);
        EXPECT_EQ(count("stockdetailtemp3"), c.headers > 0 ? 1 : 0);
    }
}

TEST_F(StockBalanceTest, FirstLineInLedgerOrderSuppliesTheNames)
{
    // Header 2 is stored before header 1; the ledger's order is its key order.
    add(Header{2, "采购", "2024-03-02", "W", 1, 1});
    add(Header{1, "采购", "2024-03-01", "W", 1, 1});
    Line later = line(2, "A", "01", 4, "后来的名称");
    later.brand = "新牌";
    later.kind = "代销";
    later.modal = "M2";
    add(later);
    add(line(2, "B", "01", 1, "乙"));
    Line first = line(1, "a", "01", 6, "最初的名称");
    first.brand = "旧牌";
    first.kind = "自己销";
    add(first);

    const StockBuild built = build();
    ASSERT_TRUE(built.ok());
    EXPECT_EQ(built->headers, 2);
    EXPECT_EQ(result(), (QStringList{"a,01,最初的名称,M,件,10,null,null,null,null,null,null,null,10,旧牌,自己销",
                                     "B,01,乙,M,件,1,null,null,null,null,null,null,null,1,null,null"}));
    EXPECT_EQ(scalar("SELECT count(*) FROM stockdetailtemp3 WHERE stockbalanceid IS NULL AND boxqty IS NULL"), "2");
}

TEST_F(StockBalanceTest, GeneratedLedgerMatchesLineByLineComputation)
{
    std::mt19937 random(20240301);
    const auto pick = [&random](const QStringList &from) { return from[int(random() % from.size())]; };
    const QStringList warehouses = {"W1", "W2", "w1"};
    const QStringList kinds = {"采购", "销售", "盘盈", "初始库存"};
    const QStringList goods = {"A1", "a1", "B2", "C3", "D4"};
    const QStringList colours = {"01", "02", "0A", "0a"};
    const QStringList names = {"衬衫", "外套", "长裤", ""};
    const QStringList brands = {"红牌", "蓝牌", ""};

    // Headers stored out of key order; one warehouse holds a single header.
    QVector<int> ids;
    for (int id = 1; id <= 40; ++id)
        ids << id;
    std::shuffle(ids.begin(), ids.end(), random);
    for (int id : ids) {
        const QString day = QStringLiteral("2024-03-%1").arg(1 + int(random() % 28), 2, 10, QLatin1Char('0'));
        QVariant audited = random() % 5 == 0 ? QVariant(0) : random() % 9 == 0 ? QVariant() : QVariant(1);
        if (id == 17)
            audited = 1;
        add(Header{id, pick(kinds), random() % 3 == 0 ? day + " 09:15:00" : day,
                   id == 17 ? QStringLiteral("单") : pick(warehouses), audited, random() % 3 == 0 ? -1 : 1});
        QStringList used; // the key of a ledger line ignores letter case
        for (int n = int(random() % 6); n >= 0; --n) {
            const QString g = pick(goods), c = pick(colours);
            if (used.contains((g + c).toLower()))
                continue;
            used << (g + c).toLower();
            Line l{id, g, c, pick(names)};
            l.modal = pick(names);
            l.brand = pick(brands);
            l.kind = pick({"自己销", "代销"});
            qint64 total = 0;
            for (int i = 0; i < 8; ++i)
                if (random() % 4 != 0) {
                    l.quantities[i] = int(random() % 20);
                    total += l.quantities[i].toInt();
                }
            l.quantities[8] = total;
            add(l);
        }
    }

    const StockCriteria cases[] = {
        {},
        {"W1", {}, {}, {}},
        {"w1", {}, {}, {}},
        {"单", {}, {}, {}},
        {{}, "采购", {}, {}},
        {"W2", "销售", {}, {}},
        {{}, {}, "2024-03-05", "2024-03-20"},
        {{}, {}, "2024-03-05", {}},
        {"W1", {}, "2024-03-10", "2024-03-28"},
        {"W3", {}, {}, {}},
    };
    for (const StockCriteria &c : cases) {
        SCOPED_TRACE((c.warehouse + "|" + c.kind + "|" + c.from + "|" + c.to).toStdString());
        int headers = 0;
        const QStringList expected = reference(c, &headers);
        const StockBuild built = build(c);
        ASSERT_TRUE(built.ok()) << built.error().toStdString();
        EXPECT_EQ(built->headers, headers);
        EXPECT_EQ(built->rows, expected.size());
        EXPECT_EQ(result(), expected);
    }
}
