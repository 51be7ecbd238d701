// The sales, purchase and gross-profit reports' builds: the rules' edge cases, the all-or-nothing
// build, and the results on generated documents compared with a straightforward line-by-line
// computation of the same rules.

#include "TestSupport.h"

#include "platform/StatementWatch.h"
#include "reports/core/LineSums.h"
#include "store/Money.h"

#include <QSqlError>
#include <QSqlQuery>

#include <map>
#include <optional>
#include <random>

using reports::BuildResult;
using reports::Criteria;
using reports::LineSums;
using reports::LineSumSettings;
using store::Money;

namespace {

struct Header {
    int id;
    QString type;
    QString date;
    QString partner; // customer or supplier
    QVariant auditflag;
    int direction;
    QString department = QStringLiteral("销售部");
    QString employee = QStringLiteral("张三");
};

struct Line {
    int id = 0;
    QString goodsid;
    QString colorno;
    QVector<QVariant> quantities = QVector<QVariant>(9); // x_1 … x_8, quantity
    QVariant amount;
    QString name = QStringLiteral("衬衫");
    QString modal = QStringLiteral("M");
    QString unit = QStringLiteral("件");
    QString brand;
    QString kind;
};

// A line of Q pieces in size 1 for AMOUNT (currency text, "" for none).
Line line(int id, const QString &goodsid, const QString &colorno, int q, const char *amount)
{
    Line l;
    l.id = id;
    l.goodsid = goodsid;
    l.colorno = colorno;
    l.quantities[0] = q;
    l.quantities[8] = q;
    if (*amount)
        l.amount = QString::fromUtf8(amount).toDouble();
    return l;
}

QString text(const QVariant &v) { return v.isNull() ? QStringLiteral("null") : v.toString(); }
QString money(std::optional<qint64> units)
{
    return units ? Money::fromUnits(*units).toPlainString() : QStringLiteral("null");
}

// The side of a report: which tables and columns hold its documents.
struct Side {
    QString headers, lines, id, partner, result;
    const LineSumSettings &settings;
};

const Side &sales()
{
    static const Side s{"sales", "salesdetail", "salesid", "customer", "stemp3", reports::salesReportSettings()};
    return s;
}
const Side &purchases()
{
    static const Side s{"purchase", "purchasedetail", "purchaseid", "supplier", "ptemp3",
                        reports::purchaseReportSettings()};
    return s;
}
const Side &grossProfit()
{
    static const Side s{"sales", "salesdetail", "salesid", "customer", "crossreport", reports::grossProfitSettings()};
    return s;
}

// Round half to even of N / D, both whole numbers, D != 0.
qint64 halfEven(qint64 n, qint64 d)
{
    const bool negative = (n < 0) != (d < 0);
    const qint64 a = n < 0 ? -n : n, b = d < 0 ? -d : d;
    qint64 q = a / b;
    const qint64 twice = 2 * (a % b);
    if (twice > b || (twice == b && q % 2 == 1))
        ++q;
    return negative ? -q : q;
}

} // namespace

class LineSumsTest : public AccountSetTest {
protected:
    void add(const Side &side, const Header &h)
    {
        ASSERT_TRUE(module->exec(QStringLiteral("INSERT INTO %1 (%2, type, no, date, %3, department, employee, "
                                                "auditflag, direction) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                     .arg(side.headers, side.id, side.partner),
                                 {h.id, h.type, QString::number(h.id), h.date, h.partner, h.department, h.employee,
                                  h.auditflag, h.direction}));
    }

    void add(const Side &side, const Line &l)
    {
        QVariantList binds{l.id, l.goodsid, l.colorno, l.name, l.modal, l.unit};
        for (const QVariant &q : l.quantities)
            binds << q;
        binds << l.amount << l.brand << l.kind;
        ASSERT_TRUE(module->exec(QStringLiteral("INSERT INTO %1 (%2, goodsid, colorno, name, modal, unit, x_1, x_2, "
                                                "x_3, x_4, x_5, x_6, x_7, x_8, quantity, amount, brand, kind) "
                                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                     .arg(side.lines, side.id),
                                 binds));
    }

    BuildResult build(const Side &side, const Criteria &criteria = {})
    {
        return LineSums(module->connection(), side.settings).build(criteria);
    }

    // The result rows in table order, joined with ",": names, the nine quantities, the money
    // columns in their shortest decimal form, brand and kind. Fails when a stored money value
    // is not exactly its four-decimal value.
    QStringList result(const Side &side)
    {
        const bool cost = side.settings.purchaseCost;
        const QString money = cost ? QStringLiteral("unitprice, pamount, amount, \"cross\"") : QStringLiteral("amount");
        QSqlQuery q(module->connection());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT goodsid, colorno, name, modal, unit, x_1, x_2, x_3, x_4, x_5, x_6, "
                                          "x_7, x_8, quantity, %1, %2, kind FROM %3 ORDER BY rowid")
                               .arg(money, side.settings.brand, side.result)));
        const int moneyColumns = cost ? 4 : 1;
        QStringList rows;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < 14; ++i)
                values << text(q.value(i));
            for (int i = 14; i < 14 + moneyColumns; ++i) {
                const QVariant v = q.value(i);
                if (v.isNull()) {
                    values << QStringLiteral("null");
                    continue;
                }
                EXPECT_EQ(v.toDouble(), Money::fromVariant(v).toDouble()) << "a drifted amount";
                values << Money::fromVariant(v).toPlainString();
            }
            values << text(q.value(14 + moneyColumns)) << text(q.value(15 + moneyColumns));
            rows << values.join(QLatin1Char(','));
        }
        return rows;
    }

    // The rules computed line by line, as the reports first did it: the selected headers in id
    // order with their lines in row order; the lines signed and summed per goods item and
    // colour (codes compared ignoring case), the first line met supplying the names; for the
    // gross profit, the average purchase price of each goods item read from every purchase line.
    QStringList reference(const Side &side, const Criteria &c, int *selectedHeaders)
    {
        QVector<QPair<int, int>> selected; // id, direction
        QSqlQuery h(module->connection());
        h.exec(QStringLiteral("SELECT %1, date, auditflag, direction, type, %2, department, employee FROM %3 "
                              "ORDER BY %1")
                   .arg(side.id, side.partner, side.headers));
        while (h.next()) {
            bool take = h.value(2).toInt() != 0;
            for (const auto &[column, value] : c.equal) {
                const int at = column == "type" ? 4 : column == side.partner ? 5 : column == "department" ? 6 : 7;
                take = take && (value.isEmpty() || h.value(at).toString() == value);
            }
            const QString day = h.value(1).toString().left(10);
            if (!c.from.isEmpty() && !c.to.isEmpty())
                take = take && day >= c.from && day <= c.to;
            if (take)
                selected.push_back({h.value(0).toInt(), h.value(3).toInt()});
        }
        *selectedHeaders = int(selected.size());

        struct Row {
            QStringList names; // goodsid, colorno, name, modal, unit
            QVector<std::optional<qint64>> sums = QVector<std::optional<qint64>>(10); // nine quantities, amount
            QStringList tail;  // brand, kind
        };
        QVector<Row> rows;
        std::map<QString, int> index; // lower-case goods and colour -> row
        for (const auto &[id, direction] : selected) {
            QSqlQuery l(module->connection());
            l.prepare(QStringLiteral("SELECT goodsid, colorno, name, modal, unit, x_1, x_2, x_3, x_4, x_5, x_6, x_7, "
                                     "x_8, quantity, amount, brand, kind FROM %1 WHERE %2 = ? ORDER BY rowid")
                          .arg(side.lines, side.id));
            l.addBindValue(id);
            l.exec();
            while (l.next()) {
                const QString key = (l.value(0).toString() + QChar(1) + l.value(1).toString()).toLower();
                auto found = index.find(key);
                if (found == index.end()) {
                    Row r;
                    for (int i = 0; i < 5; ++i)
                        r.names << text(l.value(i));
                    r.tail << text(l.value(15)) << text(l.value(16));
                    found = index.emplace(key, int(rows.size())).first;
                    rows.push_back(r);
                }
                Row &r = rows[found->second];
                for (int i = 0; i < 9; ++i)
                    if (!l.value(5 + i).isNull())
                        r.sums[i] = r.sums[i].value_or(0) + l.value(5 + i).toLongLong() * direction;
                if (!l.value(14).isNull())
                    r.sums[9] = r.sums[9].value_or(0) + Money::fromVariant(l.value(14)).units() * direction;
            }
        }
        QStringList out;
        for (const Row &r : rows) {
            QStringList values = r.names;
            for (int i = 0; i < 9; ++i)
                values << (r.sums[i] ? QString::number(*r.sums[i]) : QStringLiteral("null"));
            if (side.settings.purchaseCost) {
                const qint64 price = averagePrice(r.names[0]);
                const qint64 cost = r.sums[8].value_or(0) * price;
                values << money(price) << money(cost) << money(r.sums[9]) << money(r.sums[9].value_or(0) - cost);
            } else {
                values << money(r.sums[9]);
            }
            out << (values + r.tail).join(QLatin1Char(','));
        }
        return out;
    }

    // In ten-thousandths: the amounts over the quantities of every purchase line of GOODS.
    qint64 averagePrice(const QString &goods)
    {
        QSqlQuery p(module->connection());
        p.exec(QStringLiteral("SELECT goodsid, quantity, amount FROM purchasedetail"));
        qint64 quantity = 0, units = 0;
        while (p.next()) {
            if (p.value(0).toString().toLower() != goods.toLower())
                continue;
            quantity += p.value(1).toLongLong();
            units += Money::fromVariant(p.value(2)).units();
        }
        return quantity == 0 ? 0 : halfEven(units, quantity);
    }

    int count(const QString &table) { return scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt(); }
};

TEST_F(LineSumsTest, ReturnsNetAgainstDeliveriesAndOnlyTheAuditFlagDecides)
{
    add(sales(), Header{1, "零售", "2024-03-01", "甲", 1, 1});
    add(sales(), Header{2, "零售", "2024-03-02", "甲", 1, 1});
    add(sales(), Header{3, "零售", "2024-03-03", "甲", 1, -1}); // a return: positive lines
    add(sales(), Header{4, "零售", "2024-03-04", "甲", 0, 1});  // not audited
    add(sales(), Header{5, "零售", "2024-03-05", "甲", 1, 1});  // a reversal copy of 2
    add(sales(), line(1, "A", "01", 5, "50"));
    add(sales(), line(2, "A", "01", 3, "30"));
    add(sales(), line(3, "A", "01", 2, "20"));
    add(sales(), line(4, "A", "01", 9, "90"));
    add(sales(), line(5, "A", "01", -3, "-30"));
    const BuildResult built = build(sales(), {{}, "2024-03-01", "2024-03-04"});
    ASSERT_TRUE(built.ok()) << built.error().toStdString();
    EXPECT_EQ(built->headers, 3);
    EXPECT_EQ(result(sales()), QStringList{"A,01,衬衫,M,件,6,null,null,null,null,null,null,null,6,60,null,null"});
    // With the audited reversal copy the reversed delivery nets to nothing.
    ASSERT_TRUE(build(sales()).ok());
    EXPECT_EQ(result(sales()), QStringList{"A,01,衬衫,M,件,3,null,null,null,null,null,null,null,3,30,null,null"});
}

TEST_F(LineSumsTest, OneSelectedDocumentGivesItsLinesSignedAndPurchaseKindsMatchWholeText)
{
    add(purchases(), Header{1, "采购", "2024-03-01", "厂", 1, 1});
    add(purchases(), Header{2, "采购退货", "2024-03-02", "厂", 1, -1});
    add(purchases(), Header{3, "初始库存", "2024-01-01", "厂", 1, 1});
    add(purchases(), line(1, "A", "01", 5, "50.5"));
    add(purchases(), line(2, "B", "02", 4, "40.1234"));
    add(purchases(), line(2, "A", "01", 2, "20"));
    add(purchases(), line(3, "C", "01", 7, "70"));
    struct Case {
        const char *type;
        int headers;
        QStringList rows;
    };
    const Case cases[] = {
        {"采购退货", 1,
         {"B,02,衬衫,M,件,-4,null,null,null,null,null,null,null,-4,-40.1234,null,null",
          "A,01,衬衫,M,件,-2,null,null,null,null,null,null,null,-2,-20,null,null"}},
        {"采购", 1, {"A,01,衬衫,M,件,5,null,null,null,null,null,null,null,5,50.5,null,null"}}, // no opening stock
        {"", 3,
         {"A,01,衬衫,M,件,3,null,null,null,null,null,null,null,3,30.5,null,null",
          "B,02,衬衫,M,件,-4,null,null,null,null,null,null,null,-4,-40.1234,null,null",
          "C,01,衬衫,M,件,7,null,null,null,null,null,null,null,7,70,null,null"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        const BuildResult built = build(purchases(), {{{"type", QString::fromUtf8(c.type)}}, {}, {}});
        ASSERT_TRUE(built.ok()) << built.error().toStdString();
        EXPECT_EQ(built->headers, c.headers);
        EXPECT_EQ(built->rows, c.rows.size());
        EXPECT_EQ(result(purchases()), c.rows);
    }
}

TEST_F(LineSumsTest, GrossProfitCostsTheQuantityAtTheRoundedAveragePurchasePrice)
{
    // A: 10 for 200.00 and 10 for 300.00 (one a return, counted as stored) -> 25.
    add(purchases(), Header{1, "采购", "2024-01-01", "厂", 1, 1});
    add(purchases(), Header{2, "采购退货", "2024-01-02", "厂", 0, -1});
    add(purchases(), line(1, "A", "09", 10, "200"));
    add(purchases(), line(2, "a", "01", 10, "300"));
    // D: 100.90 over 16 is 6.30625, a tie that rounds to the even 6.3062; E: 6.306875 -> 6.3069.
    add(purchases(), line(1, "D", "01", 16, "100.90"));
    add(purchases(), line(1, "E", "01", 16, "100.91"));
    // F: quantities that add up to nothing give the price 0.
    add(purchases(), line(1, "F", "01", 4, "10"));
    add(purchases(), line(2, "F", "01", -4, "10"));

    add(sales(), Header{1, "零售", "2024-03-01", "甲", 1, 1});
    add(sales(), Header{2, "零售", "2024-03-02", "甲", 1, -1});
    add(sales(), line(1, "A", "01", 4, "200"));
    add(sales(), line(1, "A", "02", 2, "90"));
    add(sales(), line(2, "A", "01", 1, "50"));
    add(sales(), line(1, "D", "01", 3, "30"));
    add(sales(), line(1, "E", "01", 1, "10"));
    add(sales(), line(1, "F", "01", 1, "10"));
    add(sales(), line(1, "N", "01", 2, "15.5")); // never purchased
    const BuildResult built = build(grossProfit());
    ASSERT_TRUE(built.ok()) << built.error().toStdString();
    EXPECT_EQ(result(grossProfit()),
              (QStringList{"A,01,衬衫,M,件,3,null,null,null,null,null,null,null,3,25,75,150,75,null,null",
                           "A,02,衬衫,M,件,2,null,null,null,null,null,null,null,2,25,50,90,40,null,null",
                           "D,01,衬衫,M,件,3,null,null,null,null,null,null,null,3,6.3062,18.9186,30,11.0814,null,null",
                           "E,01,衬衫,M,件,1,null,null,null,null,null,null,null,1,6.3069,6.3069,10,3.6931,null,null",
                           "F,01,衬衫,M,件,1,null,null,null,null,null,null,null,1,0,0,10,10,null,null",
                           "N,01,衬衫,M,件,2,null,null,null,null,null,null,null,2,0,0,15.5,15.5,null,null"}));
    EXPECT_EQ(scalar("SELECT count(*) FROM crossreport WHERE salesid IS NULL AND boxqty IS NULL"), "6");
}

TEST_F(LineSumsTest, CodesWithQuotesAreValuesAndCriteriaMatchWholeTextExactly)
{
    add(sales(), Header{1, "批发", "2024-03-05 14:30:00", "O'K客户", 1, 1, "销'售部", "李'四"});
    add(sales(), Header{2, "零售", "2024-03-06", "其他", 1, 1});
    Line first = line(1, "O'K1", "0'1", 2, "12.3456");
    first.name = "奥'克";
    first.brand = "红'牌";
    // Texts with what a bulk copy must escape reach the result as they are.
    first.modal = "制表\t反斜杠\\换行\n \\N";
    add(sales(), first);
    add(sales(), line(2, "o'k1", "0'1", 1, "1"));
    struct Case {
        Criteria criteria;
        int headers;
    };
    const Case cases[] = {
        {{{{"customer", "O'K客户"}}, {}, {}}, 1},
        {{{{"customer", "o'k客户"}}, {}, {}}, 0}, // letter case counts
        {{{{"customer", "O'K"}}, {}, {}}, 0},     // the start of a name is not the name
        {{{{"department", "销'售部"}, {"employee", "李'四"}, {"type", "批发"}}, {}, {}}, 1},
        {{{{"type", "批"}}, {}, {}}, 0},
        {{{}, "2024-03-05", "2024-03-05"}, 1}, // a date with a time counts on its day
        {{{}, "2024-03-06", {}}, 2},           // one end given: no date restriction
        {{{}, "2024-03-01", "2024-03-04"}, 0},
        {{}, 2},
    };
    for (const Case &c : cases) {
        const BuildResult built = build(sales(), c.criteria);
        ASSERT_TRUE(built.ok()) << built.error().toStdString();
        EXPECT_EQ(built->headers, c.headers);
        EXPECT_EQ(count("stemp3"), c.headers > 0 ? 1 : 0);
    }
    // The codes group ignoring case; the first line supplies its spelling and names.
    EXPECT_EQ(result(sales()), QStringList{"O'K1,0'1,奥'克,制表\t反斜杠\\换行\n \\N,件,3,null,null,null,null,null,null,null,3,13.3456,红'牌,null"});
}

// A narrow selection (one partner or warehouse, one month) reads its headers through the index
// made for exact criteria, not through every header of the month.
TEST_F(LineSumsTest, ANarrowSelectionReadsItsHeadersThroughTheExactIndex)
{
    struct Case {
        const char *headers, *column, *index;
    };
    const Case cases[] = {
        {"sales", "customer", "index_sales_exact_customer_date"},
        {"purchase", "supplier", "index_purchase_exact_supplier_date"},
        {"stock", "warehouse", "index_stock_exact_warehouse_date"},
    };
    const store::dialect::Engine engine = store::dialect::engineOf(module->connection());
    const bool postgres = engine == store::dialect::Engine::Postgres;
    // The tables are nearly empty here: PostgreSQL would rather read every row of a tiny table
    // than any index, so it is told to read a table whole only when no index will do.
    if (postgres)
        sql("SET enable_seqscan = off");
    for (const Case &c : cases) {
        auto where = LineSums::selection(engine, Criteria{{{QString::fromLatin1(c.column), QStringLiteral("甲")}},
                                                          QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31")});
        QSqlQuery plan(module->connection());
        if (postgres) {
            // PostgreSQL prepares no EXPLAIN: the values are written into the statement.
            for (const QVariant &bind : std::as_const(where.binds))
                where.sql.replace(where.sql.indexOf(QLatin1Char('?')), 1,
                                  QLatin1Char('\'') + bind.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''));
            ASSERT_TRUE(plan.exec(QStringLiteral("EXPLAIN SELECT * FROM %1 h WHERE %2").arg(QLatin1String(c.headers), where.sql)))
                << plan.lastError().text().toStdString();
        } else {
            ASSERT_TRUE(plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM %1 h WHERE %2")
                                         .arg(QLatin1String(c.headers), where.sql)));
            for (const QVariant &bind : where.binds)
                plan.addBindValue(bind);
            ASSERT_TRUE(plan.exec());
        }
        QStringList steps;
        while (plan.next())
            steps << plan.value(postgres ? 0 : 3).toString(); // the plan's lines; SQLite's steps
        EXPECT_TRUE(steps.join(QLatin1Char('\n')).contains(QLatin1String(c.index))) << steps.join(QLatin1Char('\n')).toStdString();
    }
    if (postgres)
        sql("RESET enable_seqscan");
}

TEST_F(LineSumsTest, AFailedBuildLeavesTheEarlierResultWhole)
{
    add(sales(), Header{1, "零售", "2024-03-01", "甲", 1, 1});
    add(sales(), line(1, "A", "01", 5, "50"));
    ASSERT_EQ(build(sales())->rows, 1);
    sql("INSERT INTO stemp1 (salesid, goodsid) VALUES (9, 'old')");
    // The result table refuses every new row, after the work tables were emptied.
    refuse("refuse", "stemp3", {}, "refused");
    const BuildResult built = build(sales());
    EXPECT_FALSE(built.ok());
    EXPECT_TRUE(built.error().contains("refused")) << built.error().toStdString();
    EXPECT_EQ(count("stemp3"), 1);
    EXPECT_EQ(count("stemp1"), 1);
}

// Building again and again (a window's user changing the criteria all day) leaves the work
// tables no larger than one build does: the rows of earlier results do not keep their room.
TEST_F(LineSumsTest, RebuildingDoesNotGrowTheWorkTables)
{
    for (int id = 1; id <= 30; ++id) {
        add(sales(), Header{id, "零售", "2024-03-01", "甲", 1, 1});
        for (int n = 0; n < 10; ++n)
            add(sales(), line(id, QStringLiteral("G%1").arg(id * 10 + n), QStringLiteral("01"), n + 1, "12.5"));
    }
    const bool postgres = store::dialect::engineOf(module->connection()) == store::dialect::Engine::Postgres;
    // The storage of the result table (PostgreSQL) or of every work table (the embedded server's
    // temporary database, which hands freed pages to new rows).
    const auto stored = [&] {
        return scalar(postgres ? QStringLiteral("SELECT pg_total_relation_size('stemp3')")
                               : QStringLiteral("PRAGMA temp.page_count"))
            .toLongLong();
    };
    ASSERT_EQ(build(sales())->rows, 300);
    const qint64 once = stored();
    for (int again = 0; again < 5; ++again)
        ASSERT_EQ(build(sales())->rows, 300);
    EXPECT_LE(stored(), once);
    EXPECT_EQ(count("stemp3"), 300);
}

TEST_F(LineSumsTest, GeneratedDocumentsMatchLineByLineComputation)
{
    std::mt19937 random(20240302);
    const auto pick = [&random](const QStringList &from) { return from[int(random() % from.size())]; };
    const QStringList goods = {"A1", "a1", "O'K1", "B2", "C3", "NEVER"};
    const QStringList colours = {"01", "02", "0A", "0a", "0'1"};
    const QStringList names = {"衬衫", "外套", "长裤", ""};
    const QStringList brands = {"红牌", "蓝牌", ""};

    const auto fill = [&](const Side &side, const QStringList &types, const QStringList &partners) {
        QVector<int> ids;
        for (int id = 1; id <= 40; ++id)
            ids << id;
        std::shuffle(ids.begin(), ids.end(), random); // stored out of id order
        for (int id : ids) {
            const QString day = QStringLiteral("2024-03-%1").arg(1 + int(random() % 28), 2, 10, QLatin1Char('0'));
            QVariant audited = random() % 5 == 0 ? QVariant(0) : random() % 9 == 0 ? QVariant() : QVariant(1);
            if (id == 17)
                audited = 1;
            const bool reversal = random() % 8 == 0;
            add(side, Header{id, pick(types), random() % 3 == 0 ? day + " 09:15:00" : day,
                             id == 17 ? QStringLiteral("独家") : pick(partners), audited, random() % 3 == 0 ? -1 : 1,
                             pick({"一部", "二部"}), pick({"张三", "李四"})});
            QStringList used; // the key of a line ignores letter case
            for (int n = int(random() % 6); n >= 0; --n) {
                const QString g = pick(goods), c = pick(colours);
                if (used.contains((g + c).toLower()) || (side.lines == "purchasedetail" && g == "NEVER"))
                    continue;
                used << (g + c).toLower();
                Line l;
                l.id = id;
                l.goodsid = g;
                l.colorno = c;
                l.name = pick(names);
                l.modal = pick(names);
                l.brand = pick(brands);
                l.kind = pick({"自己销", "代销"});
                qint64 total = 0;
                for (int i = 0; i < 8; ++i)
                    if (random() % 4 != 0) {
                        const int q = int(random() % 20) * (reversal ? -1 : 1);
                        l.quantities[i] = q;
                        total += q;
                    }
                l.quantities[8] = total;
                if (random() % 10 != 0)
                    l.amount = Money::fromUnits(qint64(random() % 5000000) * (reversal ? -1 : 1)).toVariant();
                add(side, l);
            }
        }
    };
    fill(sales(), {"零售", "批发"}, {"O'K客户", "甲", "乙"});
    fill(purchases(), {"采购", "采购退货", "初始库存"}, {"O'K厂", "丙"});

    const Criteria cases[] = {
        {},
        {{{"customer", "O'K客户"}}, {}, {}},
        {{{"customer", "独家"}}, {}, {}}, // exactly one document
        {{{"type", "零售"}, {"department", "一部"}}, {}, {}},
        {{{"employee", "李四"}}, "2024-03-05", "2024-03-20"},
        {{{"customer", "甲"}}, "2024-03-10", {}},
        {{{"customer", "丁"}}, {}, {}},
    };
    for (const Side *side : {&sales(), &grossProfit(), &purchases()}) {
        for (Criteria c : cases) {
            for (auto &[column, value] : c.equal)
                if (column == "customer" && side->partner == "supplier") {
                    column = "supplier";
                    value.replace("客户", "厂").replace("甲", "丙");
                }
            SCOPED_TRACE((side->result + "|" + c.from + "|" + c.to).toStdString());
            int headers = 0;
            const QStringList expected = reference(*side, c, &headers);
            const BuildResult built = build(*side, c);
            ASSERT_TRUE(built.ok()) << built.error().toStdString();
            EXPECT_EQ(built->headers, headers);
            EXPECT_EQ(built->rows, expected.size());
            EXPECT_EQ(result(*side), expected);
        }
    }
}

// More documents than a narrow selection holds and a few of them: on PostgreSQL the first result
// is read by the program and copied back, the second written by the server itself; both give the
// rows computed line by line.
TEST_F(LineSumsTest, ManyDocumentsAndAFewOfThemMatchLineByLineComputation)
{
    const int documents = LineSums::narrowHeaders + 20;
    // Two lines per document in two goods items' colours; the codes of one goods item differ in case.
    ASSERT_TRUE(module->exec(QStringLiteral(
                                 "INSERT INTO sales (salesid, type, no, date, customer, department, employee, auditflag, "
                                 "direction) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                 "SELECT i, '零售', CAST(i AS TEXT), '2024-03-01', CASE WHEN i % 50 = 0 THEN '甲' ELSE '乙' "
                                 "END, '销售部', '张三', 1, CASE WHEN i % 3 = 0 THEN -1 ELSE 1 END FROM n"),
                             {documents}));
    ASSERT_TRUE(module->exec(QStringLiteral(
        "INSERT INTO salesdetail (salesid, goodsid, colorno, name, modal, unit, x_1, quantity, amount, brand, kind) "
        "SELECT s.salesid, CASE WHEN s.salesid % 2 = 0 THEN 'g' ELSE 'G' END || CAST(s.salesid % 7 AS TEXT), c.colorno, "
        "'衬衫' || CAST(s.salesid AS TEXT), 'M', '件', s.salesid, s.salesid, s.salesid * 1.25, '牌', '自己销' "
        "FROM sales s CROSS JOIN (SELECT '01' AS colorno UNION ALL SELECT '02') c")));
    const Criteria cases[] = {{}, {{{"customer", "甲"}}, {}, {}}};
    for (const Criteria &c : cases) {
        int headers = 0;
        const QStringList expected = reference(sales(), c, &headers);
        ASSERT_EQ(headers > LineSums::narrowHeaders, c.equal.isEmpty());
        const BuildResult built = build(sales(), c);
        ASSERT_TRUE(built.ok()) << built.error().toStdString();
        EXPECT_EQ(built->headers, headers);
        EXPECT_EQ(built->rows, expected.size());
        EXPECT_EQ(result(sales()), expected);
    }
}

TEST_F(LineSumsTest, AWatchedBuildGivesTheSameRowsAndAnInterruptedOneLeavesTheEarlierResult)
{
    // Enough lines for the engine to call the watch during the build.
    for (int id = 1; id <= 200; ++id) {
        add(sales(), Header{id, "零售", "2024-03-01", id % 2 ? "甲" : "乙", 1, 1});
        for (int n = 0; n < 5; ++n)
            add(sales(), line(id, QStringLiteral("G%1").arg((id * 7 + n) % 60), QStringLiteral("0%1").arg(n), n + 1,
                              "12.3456"));
    }
    const Criteria narrow{{{"customer", "甲"}}, {}, {}};
    ASSERT_TRUE(build(sales()).ok());
    const QStringList everything = result(sales());
    ASSERT_TRUE(build(sales(), narrow).ok());
    const QStringList earlier = result(sales());
    ASSERT_NE(earlier, everything);

    {
        platform::StatementWatch watch(module->connection(), [] { return false; }); // cancelled at once
        ASSERT_TRUE(watch.isActive());
        BuildResult built = store::Outcome::cancelled(); // until the build runs
        watch.run([&] { built = build(sales()); });
        EXPECT_FALSE(built.ok());
        EXPECT_TRUE(watch.interrupted());
    }
    EXPECT_EQ(result(sales()), earlier);
    for (const QString &table : sales().settings.scratch)
        EXPECT_EQ(count(table), 0) << table.toStdString();

    int calls = 0;
    {
        platform::StatementWatch watch(module->connection(), [&calls] { return ++calls > 0; });
        BuildResult built = store::Outcome::cancelled(); // until the build runs
        watch.run([&] { built = build(sales()); });
        EXPECT_TRUE(built.ok()) << built.error().toStdString();
        EXPECT_FALSE(watch.interrupted());
    }
    EXPECT_GT(calls, 0);
    EXPECT_EQ(result(sales()), everything);
}

TEST_F(LineSumsTest, AWatchTurnedFalseStopsAStatementAlreadyRunning)
{
    // A statement that would run for a long while on either engine; the watch lets it start and
    // then asks it to stop, so the interrupt reaches it while it runs (on PostgreSQL through the
    // client library's cancel request).
    const QString endless = QStringLiteral(
        "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 1000000000) SELECT count(*) FROM c");
    int calls = 0;
    platform::StatementWatch watch(module->connection(), [&calls] { return ++calls < 3; });
    ASSERT_TRUE(watch.isActive());
    bool ran = true;
    QString error;
    watch.run([&] {
        QSqlQuery q(module->connection());
        ran = q.exec(endless);
        error = q.lastError().text();
    });
    EXPECT_FALSE(ran);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(watch.interrupted());
    EXPECT_GE(calls, 3);
    // The connection serves the next statement.
    QSqlQuery after(module->connection());
    ASSERT_TRUE(after.exec(QStringLiteral("SELECT 1"))) << after.lastError().text().toStdString();
    ASSERT_TRUE(after.next());
    EXPECT_EQ(after.value(0).toInt(), 1);
}
