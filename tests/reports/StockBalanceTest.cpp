// The stock query's build of book stock: the rule's edge cases, and the result on a generated
// ledger compared with a straightforward line-by-line computation of the same rule.

#include "BackupEdits.h"
#include "TestSupport.h"

#include "../support/DocumentRows.h"
#include "accountsets/AccountSets.h"
#include "documents/core/DocumentLifecycle.h"
#include "purchasing/core/PurchaseReceiptRules.h"
#include "reports/core/StockBalance.h"
#include "store/Schema.h"
#include "store/SqlDialect.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <map>
#include <optional>
#include <random>

using reports::StockBalance;
using reports::StockBuild;
using reports::StockCriteria;

namespace {

// Tests StockBalance::build against an account set database, comparing each build with a
// recomputation of the same rule. The fixture inserts headers into stock and lines into
// stockdetail directly. build runs a fresh StockBalance on the module's connection, and result
// reads stockdetailtemp3 back as comma-joined text in rowid order. reference derives the expected
// rows in C++ from the same two tables, and expectEveryBuildAsComputed checks many criteria
// against it. keptRows and filledRows compare the six kept tables, as ledger changes leave them,
// with a fresh fill. The later tests drop or reshape those tables, reopen or restore the account
// set, and check that they come back filled.
const QStringList kQuantities = {"x_1", "x_2", "x_3", "x_4", "x_5", "x_6", "x_7", "x_8", "quantity"};
// The tables the database keeps from the ledger.
const char *const kKeptTables[] = {"stockbook",       "stockbooktotal",       "stockbookheaders",
                                   "stockbookmonths", "stockbookmonthstotal", "stockbookmonthheaders"};

// One row of the stock table as add(Header) writes it. The no column gets the stockid as text.
// auditflag is a QVariant so a test can store 0, 1 or NULL, and reference multiplies every
// quantity by direction (1 or -1).
struct Header {
    int stockid;
    QString type;
    QString date; // null: none
    QString warehouse;
    QVariant auditflag;
    int direction;
};

// One stockdetail row. modal and unit default to "M" and 件, which is why the expected strings
// carry them. The default-constructed brand and kind show as null in the expected rows.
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
    // name is the fourth aggregate member, so the remaining members keep their defaults and x_2 …
    // x_8 stay null.
    Line l{stockid, QString::fromUtf8(goodsid), QString::fromUtf8(colorno), QString::fromUtf8(name)};
    // Only x_1 and quantity are set: line(1, "A", "01", 5) reads back as
    // "A,01,衬衫,M,件,5,null,null,null,null,null,null,null,5,null,null".
    l.quantities[0] = q;
    l.quantities[8] = q;
    return l;
}

// A null value prints as the word null, so a null column and an empty string ("" between two
// commas) compare as different.
QString text(const QVariant &v) { return v.isNull() ? QStringLiteral("null") : v.toString(); }

} // namespace

// The fixture uses module, server, sql, scalar, folder and messages from AccountSetTest. Its
// helpers query the same connection the build writes to, so they see that connection's work table.
class StockBalanceTest : public AccountSetTest {
protected:
    // ASSERT_TRUE inside a void helper returns from the helper only, not from the calling test. A
    // failed insert is still reported as a failure.
    void add(const Header &h)
    {
        ASSERT_TRUE(module->exec(QStringLiteral("INSERT INTO stock (stockid, type, no, date, warehouse, auditflag, "
                                                "direction) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                 {h.stockid, h.type, QString::number(h.stockid), h.date.isNull() ? QVariant() : QVariant(h.date),
                                  h.warehouse, h.auditflag,
                                  h.direction}));
    }

    void add(const Line &l)
    {
        // The bind order must match the column list: six names, then the nine quantities, then
        // brand and kind, 17 placeholders in all.
        QVariantList binds{l.stockid, l.goodsid, l.colorno, l.name, l.modal, l.unit};
        for (const QVariant &q : l.quantities)
            binds << q;
        binds << l.brand << l.kind;
        ASSERT_TRUE(module->exec(QStringLiteral("INSERT INTO stockdetail (stockid, goodsid, colorno, name, modal, unit, "
                                                "x_1, x_2, x_3, x_4, x_5, x_6, x_7, x_8, quantity, brand, kind) "
                                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                 binds));
    }

    // A new StockBalance is built for each call. Default criteria give no warehouse, kind or date
    // restriction.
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
        // The exec result is not checked: a failing query leaves the list empty, which then
        // differs from any expected rows.
        q.exec(QStringLiteral("SELECT goodsid, colorno, name, modal, unit, x_1, x_2, x_3, x_4, x_5, x_6, x_7, x_8, "
                              "quantity, brand, kind FROM stockdetailtemp3 ORDER BY rowid"));
        QStringList rows;
        while (q.next()) {
            QStringList values;
            // 16 columns: five names, nine quantities, brand and kind.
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
        // Filled in stockid order, so a ledger inserted out of order is still read in key order.
        QVector<QPair<int, int>> selected; // stockid, direction
        QSqlQuery h(module->connection());
        h.exec(QStringLiteral("SELECT stockid, warehouse, type, date, auditflag, direction FROM stock ORDER BY stockid"));
        while (h.next()) {
            // The first ten characters make "2024-03-05 14:30:00" compare as its day. Zero-padded
            // ISO dates order correctly as text. A null date gives an empty string, which lies
            // below any from date and so drops out whenever dates apply.
            const QString day = h.value(3).toString().left(10);
            // Dates restrict only when both ends are given. One end alone selects as if no dates
            // were given.
            const bool datesApply = !c.from.isEmpty() && !c.to.isEmpty();
            // toInt() of a NULL auditflag is 0, so both 0 and NULL count as unaudited. Warehouse
            // and kind must match the whole text with the same letter case.
            if (h.value(4).toInt() == 0 || (!c.warehouse.isEmpty() && h.value(1).toString() != c.warehouse)
                || (!c.kind.isEmpty() && h.value(2).toString() != c.kind)
                || (datesApply && (day < c.from || day > c.to)))
                continue;
            selected.push_back({h.value(0).toInt(), h.value(5).toInt()});
        }
        *selectedHeaders = int(selected.size());

        // Each sum is optional so that a column null on every merged line stays null instead of
        // turning into 0.
        struct Row {
            QStringList names; // goodsid, colorno, name, modal, unit
            QVector<std::optional<qint64>> sums = QVector<std::optional<qint64>>(9);
            QStringList tail;  // brand, kind
        };
        QVector<Row> rows;
        // Maps the merge key to an index into rows. Since rows is appended in the order keys are
        // first met, the output order is the ledger order of first lines.
        std::map<QString, int> index; // lower-case goods and colour -> row
        for (const auto &[stockid, direction] : selected) {
            QSqlQuery l(module->connection());
            l.prepare(QStringLiteral("SELECT goodsid, colorno, name, modal, unit, x_1, x_2, x_3, x_4, x_5, x_6, x_7, "
                                     "x_8, quantity, brand, kind FROM stockdetail WHERE stockid = ? ORDER BY rowid"));
            l.addBindValue(stockid);
            l.exec();
            while (l.next()) {
                // With a single header the key is the current row count, which is always new, so
                // every line becomes its own row even when codes repeat. With more headers the key
                // is goods + U+0001 + colour in lower case. "A1"/"0a" and "a1"/"0A" meet as one
                // row, while the separator keeps "A"+"101" apart from "A1"+"01".
                const QString key = selected.size() == 1
                                        ? QString::number(rows.size())
                                        : (l.value(0).toString() + QChar(1) + l.value(1).toString()).toLower();
                auto found = index.find(key);
                // Only the first line met for a key supplies the five names and brand/kind. Later
                // lines with other spellings or names only add quantities.
                if (found == index.end()) {
                    Row r;
                    for (int i = 0; i < 5; ++i)
                        r.names << text(l.value(i));
                    r.tail << text(l.value(14)) << text(l.value(15));
                    found = index.emplace(key, int(rows.size())).first;
                    rows.push_back(r);
                }
                Row &r = rows[found->second];
                // A null quantity leaves the sum untouched; otherwise the sum starts from 0. For
                // example, a receipt of 5 (direction 1) and an issue of 2 (direction -1) give 3.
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

    // The table name is spliced into the query text, so this is only for fixed names.
    int count(const char *table) { return scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt(); }

    // A ledger of 40 headers stored out of key order, dated over six months (a few without a
    // date), in warehouses whose names differ only in letter case, with goods and colour codes
    // that do too; some headers unaudited (0 or null), one warehouse holding a single header.
    void generateLedger(std::mt19937 &random)
    {
        // Each pick draws one number from the shared generator. The seed therefore fixes the whole
        // ledger, provided the draws happen in the same order.
        const auto pick = [&random](const QStringList &from) { return from[int(random() % from.size())]; };
        // "W1" and "w1" differ only in case. Since criteria match exactly, they are two
        // warehouses.
        const QStringList warehouses = {"W1", "W2", "w1"};
        const QStringList kinds = {"采购", "销售", "盘盈", "初始库存"};
        // The empty entry gives names that are empty text rather than null.
        const QStringList names = {"衬衫", "外套", "长裤", ""};
        const QStringList brands = {"红牌", "蓝牌", ""};
        QVector<int> ids;
        for (int id = 1; id <= 40; ++id)
            ids << id;
        // Headers are inserted in shuffled order, so rowid order differs from stockid order, and
        // the build must follow key order.
        std::shuffle(ids.begin(), ids.end(), random);
        for (int id : ids) {
            // About one header in twelve gets no date. The others fall in 2024-01 … 2024-06 on
            // days 1 to 28, zero-padded to two digits.
            const QString day = random() % 12 == 0 ? QString()
                                                   : QStringLiteral("2024-%1-%2")
                                                         .arg(1 + int(random() % 6), 2, 10, QLatin1Char('0'))
                                                         .arg(1 + int(random() % 28), 2, 10, QLatin1Char('0'));
            // One in five is 0. Of the rest, one in nine is NULL and the others are 1.
            QVariant audited = random() % 5 == 0 ? QVariant(0) : random() % 9 == 0 ? QVariant() : QVariant(1);
            // Header 17 is always audited and is the only one in warehouse 单, which gives the
            // single-header case. Later tests change, delete and unaudit stockid 17 by number.
            if (id == 17)
                audited = 1;
            // About a third of the dated headers get a time of day, which the day comparison must
            // cut off.
            add(Header{id, pick(kinds), random() % 3 == 0 && !day.isNull() ? day + " 09:15:00" : day,
                       id == 17 ? QStringLiteral("单") : pick(warehouses), audited, random() % 3 == 0 ? -1 : 1});
            // Asks for one to six lines. Collisions can leave fewer.
            addLines(random, id, int(random() % 6) + 1, names, brands);
        }
    }

    // Up to COUNT lines of header ID, each goods item and colour once (ignoring letter case).
    void addLines(std::mt19937 &random, int id, int count, const QStringList &names = {"衬衫"},
                  const QStringList &brands = {"红牌"})
    {
        const auto pick = [&random](const QStringList &from) { return from[int(random() % from.size())]; };
        // The goods and colour lists contain codes that differ only in case, so lines of different
        // headers merge under the case-insensitive key.
        const QStringList goods = {"A1", "a1", "B2", "C3", "D4"};
        const QStringList colours = {"01", "02", "0A", "0a"};
        QStringList used;
        for (int n = 0; n < count; ++n) {
            const QString g = pick(goods), c = pick(colours);
            // A pair already used in this call (case folded) is skipped. So is one stored for this
            // header with the same exact codes, which matters when header 41 gets more lines
            // later. A skip means fewer than COUNT lines.
            if (used.contains((g + c).toLower())
                || scalar(QStringLiteral("SELECT count(*) FROM stockdetail WHERE stockid = %1 AND goodsid = '%2' "
                                         "AND colorno = '%3'")
                              .arg(id)
                              .arg(g, c))
                       != QStringLiteral("0"))
                continue;
            used << (g + c).toLower();
            Line l{id, g, c, pick(names)};
            l.modal = pick(names);
            l.brand = pick(brands);
            l.kind = pick({"自己销", "代销"});
            qint64 total = 0;
            // Each of x_1 … x_8 is set with chance 3/4 to a value from 0 to 19, and quantity is
            // the sum of those set. Here quantity is never null, though single sizes often are.
            for (int i = 0; i < 8; ++i)
                if (random() % 4 != 0) {
                    l.quantities[i] = int(random() % 20);
                    total += l.quantities[i].toInt();
                }
            l.quantities[8] = total;
            add(l);
        }
    }

    // Every selection below builds as the line-by-line computation gives it: those of no kind
    // and no dates or of a range of days from the kept balances, the rest from the lines.
    void expectEveryBuildAsComputed()
    {
        // Fields in order are warehouse, kind, from, to. "W3" matches no header. A reversed range
        // such as 2024-03-28 … 2024-03-01 selects none. A from date alone selects as if undated.
        const StockCriteria cases[] = {
            {},
            {"W1", {}, {}, {}},
            {"w1", {}, {}, {}},
            {"单", {}, {}, {}},
            {"W3", {}, {}, {}},
            {{}, "采购", {}, {}},
            {"W2", "销售", {}, {}},
            {{}, {}, "2024-03-05", "2024-03-20"},
            {{}, {}, "2024-03-05", {}},
            {"W1", {}, "2024-03-10", "2024-03-28"},
            {{}, {}, "2024-01-01", "2024-03-25"}, // most of the ledger: the balances less the rest
            {{}, {}, "2024-03-03", "2024-12-31"},
            {"W1", {}, "2024-03-02", "2024-03-27"},
            {"w1", {}, "2000-01-01", "2024-03-14"},
            {{}, {}, "2024-03-28", "2024-03-01"},
            // Ranges over several months: whole kept months outside them, the lines of their end
            // months outside them read from the lines.
            {{}, {}, "2000-01-01", "2024-05-10"},
            {{}, {}, "2024-01-01", "2024-06-30"},
            {{}, {}, "2024-01-20", "2024-05-31"},
            {{}, {}, "2024-02-05", "2024-05-25"},
            {"W1", {}, "2024-02-01", "2024-06-10"},
            {"W2", {}, "2000-01-01", "2024-04-15"},
            {"w1", {}, "2024-01-03", "2024-05-27"},
            {"单", {}, "2024-01-01", "2024-12-31"},
            {{}, {}, "2024-04-01", "2024-04-30"},
        };
        for (const StockCriteria &c : cases) {
            // The trace names the criteria, so a failure shows which case broke.
            SCOPED_TRACE((c.warehouse + "|" + c.kind + "|" + c.from + "|" + c.to).toStdString());
            int headers = 0;
            const QStringList expected = reference(c, &headers);
            const StockBuild built = build(c);
            ASSERT_TRUE(built.ok()) << built.error().toStdString();
            // Checks the selected header count, the row count and every row in order.
            EXPECT_EQ(built->headers, headers);
            EXPECT_EQ(built->rows, expected.size());
            EXPECT_EQ(result(), expected);
        }
    }

    // The kept book stock and header counts as text, rows with lines only, codes in lower case
    // (and the book stock's as its first line spells them, with that line's columns).
    QString keptRows()
    {
        const QString book = QStringLiteral("lower(goodsid), lower(colorno), x_1, x_2, x_3, x_4, x_5, x_6, x_7, x_8, "
                                            "quantity, n_x_1, n_x_8, n_quantity, lines, firstid, goodsid, colorno, "
                                            "firstline, name, modal, unit, brand, kind");
        const QString months = QStringLiteral("lower(goodsid), lower(colorno), x_1, x_2, x_3, x_4, x_5, x_6, x_7, x_8, "
                                              "quantity, n_x_1, n_x_8, n_quantity, lines");
        // Each part keeps only rows with lines > 0 (or headers > 0), so rows whose count has
        // fallen to zero are left out of the comparison. rowsOf sorts each part, and the six parts
        // are joined with "|" in a fixed order.
        return rowsOf(QStringLiteral("SELECT warehouse, %1 FROM stockbook WHERE lines > 0").arg(book)) + QStringLiteral("|")
               + rowsOf(QStringLiteral("SELECT %1 FROM stockbooktotal WHERE lines > 0").arg(book)) + QStringLiteral("|")
               + rowsOf(QStringLiteral("SELECT warehouse, headers FROM stockbookheaders WHERE headers > 0")) + QStringLiteral("|")
               + rowsOf(QStringLiteral("SELECT month, warehouse, %1 FROM stockbookmonths WHERE lines > 0").arg(months))
               + QStringLiteral("|") + rowsOf(QStringLiteral("SELECT month, %1 FROM stockbookmonthstotal WHERE lines > 0").arg(months))
               + QStringLiteral("|")
               + rowsOf(QStringLiteral("SELECT month, warehouse, headers FROM stockbookmonthheaders WHERE headers > 0"));
    }

    // The kept rows as they stand, and as a fill from the ledger makes them (read in that order:
    // the fill replaces them).
    void expectKeptAsFilled()
    {
        const QString kept = keptRows();
        EXPECT_EQ(kept, filledRows());
    }

    // The kept tables as a fill from the ledger makes them.
    QString filledRows()
    {
        // Each kept table is emptied, then refilled by the dialect's fill statement for its
        // definition. The tables are left in the filled state, so later checks read the filled
        // rows.
        const store::dialect::Engine engine = store::dialect::engineOf(module->connection());
        for (const char *table : kKeptTables) {
            sql(QStringLiteral("DELETE FROM %1").arg(table));
            sql(store::dialect::fillKeptSums(engine, store::accountSetTable(QString::fromLatin1(table))));
        }
        return keptRows();
    }

    // EXPECT_TRUE rather than ASSERT_TRUE lets a failed query still return its (empty) text.
    QString rowsOf(const QString &query)
    {
        QSqlQuery q(module->connection());
        EXPECT_TRUE(q.exec(query)) << q.lastError().text().toStdString();
        QStringList rows;
        while (q.next()) {
            QStringList values;
            // Takes every column of the query, so one helper serves selects of any width.
            for (int i = 0; i < q.record().count(); ++i)
                values << text(q.value(i));
            rows << values.join(QLatin1Char(','));
        }
        // Rows are sorted before joining with ";", so the storage order of the tables does not
        // affect the comparison.
        rows.sort();
        return rows.join(QLatin1Char(';'));
    }
};

// Header 1 receives 5 and header 2 issues 2 of the same item in warehouse W. With the issue
// audited the result is 5 − 2 = 3 from two headers. With it at 0 or NULL only the receipt counts:
// 5 from one header.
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
        // The same stockids are reused in each case, so both tables are emptied first.
        sql(QStringLiteral("DELETE FROM stock"));
        sql(QStringLiteral("DELETE FROM stockdetail"));
        add(Header{1, "采购", "2024-03-01", "W", 1, 1});
        add(Header{2, "销售", "2024-03-02", "W", c.outAudited, -1});
        add(line(1, "A", "01", 5));
        add(line(2, "A", "01", 2));
        const StockBuild built = build({"W", {}, {}, {}});
        ASSERT_TRUE(built.ok()) << built.error().toStdString();
        // toInt() of NULL is 0, so the NULL case expects one header like the 0 case.
        EXPECT_EQ(built->headers, c.outAudited.toInt() ? 2 : 1);
        EXPECT_EQ(result(), QStringList{QString::fromUtf8(c.expected)});
    }
}

// Kind 销售 selects only header 2. Its two lines stay separate rows and are negated by direction −1:
// A gives −2, and B gives x_1 −4, x_2 −3, quantity −7.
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
    // This line is stored before the B line, so it comes first in rowid order and in the result.
    add(line(2, "A", "01", 2));
    add(second);
    const StockBuild built = build({{}, "销售", {}, {}});
    ASSERT_TRUE(built.ok());
    EXPECT_EQ(built->headers, 1);
    EXPECT_EQ(built->rows, 2);
    EXPECT_EQ(result(), (QStringList{"A,01,衬衫,M,件,-2,null,null,null,null,null,null,null,-2,null,null",
                                     "B,02,裤子,M,件,-4,-3,null,null,null,null,null,null,-7,红牌,代销"}));
}

// The first build leaves one row. Rows for stockid 9 are then put in temp1 and temp2. A build for
// warehouse X selects nothing and must still empty the result and both of those tables.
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
    // A second connection to account set T01, standing for another workstation.
    ASSERT_TRUE(other.connectTo(QStringLiteral("T01")));
    ASSERT_EQ(build({"W1", {}, {}, {}})->rows, 1);
    StockBalance otherBalance(other.connection());
    ASSERT_EQ(otherBalance.build({"W2", {}, {}, {}})->rows, 1);
    // This connection still reads its own W1 row after the other connection built W2.
    EXPECT_EQ(result(), QStringList{"A,01,衬衫,M,件,5,null,null,null,null,null,null,null,5,null,null"});
    // Clearing on the other connection empties only its view: this one still counts one row, and
    // the other counts none.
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
    // The plain connection is closed explicitly before the test ends.
    platform::DatabaseServer::closeConnection(plain);
}

TEST_F(StockBalanceTest, CriteriaMatchWholeTextExactly)
{
    add(Header{1, "采购", "2024-03-01", "W1", 1, 1});
    // A kind that begins with another kind, a warehouse with a quote in its name, and a date with
    // a time: each checks exact whole-text matching.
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
        // The selected headers give one row, either A/01 alone or A/01 summed (5 − 1), so the row
        // count is 1 whenever any header is selected.
        EXPECT_EQ(count("stockdetailtemp3"), c.headers > 0 ? 1 : 0);
    }
}

TEST_F(StockBalanceTest, FirstLineInLedgerOrderSuppliesTheNames)
{
    // Header 2 is stored before header 1; the ledger's order is its key order.
    add(Header{2, "采购", "2024-03-02", "W", 1, 1});
    // Header 1 is stored after header 2, yet it comes first in key order, so its line supplies the
    // names.
    add(Header{1, "采购", "2024-03-01", "W", 1, 1});
    Line later = line(2, "A", "01", 4, "后来的名称");
    later.brand = "新牌";
    later.kind = "代销";
    later.modal = "M2";
    add(later);
    add(line(2, "B", "01", 1, "乙"));
    // Goods "a" and "A" merge under the case-insensitive key. The row keeps header 1's spelling,
    // name, brand and kind, and sums 6 + 4 = 10.
    Line first = line(1, "a", "01", 6, "最初的名称");
    first.brand = "旧牌";
    first.kind = "自己销";
    add(first);

    const StockBuild built = build();
    ASSERT_TRUE(built.ok());
    EXPECT_EQ(built->headers, 2);
    EXPECT_EQ(result(), (QStringList{"a,01,最初的名称,M,件,10,null,null,null,null,null,null,null,10,旧牌,自己销",
                                     "B,01,乙,M,件,1,null,null,null,null,null,null,null,1,null,null"}));
    // Both rows leave the work table's stockbalanceid and boxqty columns null.
    EXPECT_EQ(scalar("SELECT count(*) FROM stockdetailtemp3 WHERE stockbalanceid IS NULL AND boxqty IS NULL"), "2");
}

TEST_F(StockBalanceTest, GeneratedLedgerMatchesLineByLineComputation)
{
    // A fixed seed makes the generated ledger the same on every run.
    std::mt19937 random(20240301);
    generateLedger(random);
    expectEveryBuildAsComputed();
}

TEST_F(StockBalanceTest, TheStockOfNowIsReadFromTheKeptBalances)
{
    add(Header{1, "采购", "2024-03-01", "W", 1, 1});
    add(Header{2, "采购", "2024-03-20", "W", 1, 1});
    add(Header{3, "采购", "2024-03-05", "W", 1, 1});
    add(Header{4, "采购", "2024-04-02", "W", 1, 1});
    add(Header{5, "采购", "2024-03-02", "W", 1, 1});
    add(line(1, "A", "01", 5));
    add(line(2, "A", "01", 1));
    add(line(3, "A", "01", 2));
    add(line(4, "A", "01", 10));
    add(line(5, "A", "01", 3));
    // The kept tables are altered so that a result read from them differs from the line sum of 21
    // (5 + 1 + 2 + 10 + 3).
    sql(QStringLiteral("UPDATE stockbook SET quantity = quantity + 100"));
    sql(QStringLiteral("UPDATE stockbooktotal SET quantity = quantity + 100"));
    sql(QStringLiteral("UPDATE stockbookmonths SET quantity = quantity - 50 WHERE month = '2024-04'"));
    sql(QStringLiteral("UPDATE stockbookmonthstotal SET quantity = quantity - 50 WHERE month = '2024-04'"));
    struct Case {
        StockCriteria criteria;
        const char *quantity;
    };
    // Undated, the result is 21 + 100 = 121 from the kept balance. For 2024-01-01 … 03-10 the kept
    // April is 10 − 50 = −40, so 121 − (−40) = 161, less header 2's line of 1 dated 03-20, gives
    // 160. A kind sums the lines to 21. A single day sums only header 1's line of 5.
    const Case cases[] = {
        {{}, "121"},
        {{"W", {}, {}, {}}, "121"},
        // The balance less the kept month after the day's month (-40) and the later line of its own.
        {{"W", {}, "2024-01-01", "2024-03-10"}, "160"},
        {{{}, {}, "2024-01-01", "2024-03-10"}, "160"},
        {{"W", "采购", {}, {}}, "21"},                   // a kind: added up from the lines
        {{"W", {}, "2024-03-01", "2024-03-01"}, "5"},    // more outside the range than in it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.criteria.warehouse + "|" + c.criteria.kind + "|" + c.criteria.from).toStdString());
        ASSERT_TRUE(build(c.criteria).ok());
        EXPECT_EQ(scalar(QStringLiteral("SELECT quantity FROM stockdetailtemp3")), QString::fromLatin1(c.quantity));
    }
}

TEST_F(StockBalanceTest, TheKeptBalancesFollowEveryChangeOfTheLedger)
{
    std::mt19937 random(20240302);
    generateLedger(random);
    // auditflag <> 0 is not true for NULL, so the first audited header is the smallest stockid
    // with a non-zero flag.
    const QString first = scalar(QStringLiteral("SELECT min(stockid) FROM stock WHERE auditflag <> 0"));
    QStringList earliest; // the first audited headers: the first lines of many kept rows
    {
        QSqlQuery q(module->connection());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT stockid FROM stock WHERE auditflag <> 0 ORDER BY stockid")));
        while (q.next() && earliest.size() < 8)
            earliest << q.value(0).toString();
    }
    const QString some = earliest.join(QLatin1Char(','));
    const QString rows = QStringLiteral("x_1, x_2, x_3, x_4, x_5, x_6, x_7, x_8, quantity");
    struct Change {
        const char *what;
        QStringList statements;
    };
    // The changes are applied one after another, each on top of the ledger the previous ones left.
    const Change changes[] = {
        {"cancel the audits of the first audited headers", {QStringLiteral("UPDATE stock SET auditflag = 0 WHERE stockid IN (%1)").arg(some)}},
        {"audit them again", {QStringLiteral("UPDATE stock SET auditflag = 1 WHERE stockid IN (%1)").arg(some)}},
        {"a reversal copy, audited", {QStringLiteral("INSERT INTO stock (stockid, type, no, date, warehouse, auditflag, direction) "
                                                     "SELECT 41, type, '41', '2024-03-27', warehouse, 1, direction FROM stock "
                                                     "WHERE stockid = %1").arg(first),
                                      QStringLiteral("INSERT INTO stockdetail (stockid, goodsid, colorno, name, %1) SELECT 41, "
                                                     "goodsid, colorno, name, -x_1, -x_2, -x_3, -x_4, -x_5, -x_6, -x_7, -x_8, "
                                                     "-quantity FROM stockdetail WHERE stockid = %2").arg(rows, first)}},
        {"a header moved to another warehouse", {QStringLiteral("UPDATE stock SET warehouse = 'w1' WHERE stockid = %1").arg(first)}},
        {"headers moved to another month, one to no date",
         {QStringLiteral("UPDATE stock SET date = '2024-06-30 18:00:00' WHERE stockid = %1").arg(earliest.value(1)),
          QStringLiteral("UPDATE stock SET date = NULL WHERE stockid = %1").arg(earliest.value(2))}},
        {"a line changed and another's colour", {QStringLiteral("UPDATE stockdetail SET x_1 = NULL, x_8 = 3, quantity = quantity + 3 "
                                                                "WHERE stockid = 17"),
                                                 QStringLiteral("UPDATE stockdetail SET colorno = colorno || 'x' WHERE stockid = %1").arg(first)}},
        {"a direction turned and an unaudited header audited",
         {QStringLiteral("UPDATE stock SET direction = -direction WHERE stockid = 17"),
          QStringLiteral("UPDATE stock SET auditflag = 1 WHERE auditflag IS NULL")}},
        {"an audited document deleted, lines first", {QStringLiteral("DELETE FROM stockdetail WHERE stockid = 17"),
                                                      QStringLiteral("DELETE FROM stock WHERE stockid = 17")}},
        {"another deleted, header first", {QStringLiteral("DELETE FROM stock WHERE stockid = %1").arg(first),
                                           QStringLiteral("DELETE FROM stockdetail WHERE stockid = %1").arg(first)}},
        {"lines added to an audited header", {}},
        {"the first line of the first audited header deleted",
         {QStringLiteral("DELETE FROM stockdetail WHERE rowid = (SELECT min(d.rowid) FROM stockdetail d JOIN stock h "
                         "ON h.stockid = d.stockid WHERE h.auditflag <> 0 AND h.stockid = (SELECT min(stockid) FROM stock "
                         "WHERE auditflag <> 0))")}},
        {"the audit of the first audited header cancelled", {QStringLiteral("UPDATE stock SET auditflag = 0 WHERE stockid = "
                                                                           "(SELECT min(stockid) FROM stock WHERE auditflag <> 0)")}},
        {"the names, brand and kind of audited lines changed, and the spelling of their codes",
         {QStringLiteral("UPDATE stockdetail SET name = coalesce(name, '') || '改', modal = NULL, unit = '条', brand = '新牌', "
                         "kind = NULL WHERE stockid IN (%1)").arg(some),
          QStringLiteral("UPDATE stockdetail SET goodsid = lower(goodsid), colorno = upper(colorno) WHERE stockid IN (%1)").arg(some)}},
        {"a name changed back on one line", {QStringLiteral("UPDATE stockdetail SET name = '衬衫' WHERE rowid = "
                                                            "(SELECT min(rowid) FROM stockdetail WHERE name LIKE '%改')")}},
    };
    // After each change both checks run: every build against reference, and the kept tables
    // against a fresh fill. A stale kept row shows up in the second check even when no build reads
    // it.
    for (const Change &c : changes) {
        SCOPED_TRACE(c.what);
        for (const QString &statement : c.statements)
            sql(statement);
        // The change with no statements adds lines to header 41 instead.
        if (c.statements.isEmpty())
            addLines(random, 41, 6);
        expectEveryBuildAsComputed();
        const QString kept = keptRows();
        EXPECT_EQ(kept, filledRows());
    }
}

TEST_F(StockBalanceTest, ACancelledAuditAndAReversalCountBetweenTwoBuilds)
{
    documents::DocumentLifecycle receipts(*module, purchasing::purchaseReceiptRules());
    // The ASSERTs inside the lambda return from the lambda only. Each receipt is saved, then
    // audited into warehouse 一号仓.
    const auto receipt = [&](int id, const char *date, const char *colour, int quantity) {
        documents::ColumnValues header{{QStringLiteral("purchaseid"), id},
                                       {QStringLiteral("no"), documents::DocumentKind::numberText(id)},
                                       {QStringLiteral("code"), id},
                                       {QStringLiteral("direction"), 1},
                                       {QStringLiteral("type"), QStringLiteral("采购")},
                                       {QStringLiteral("date"), QString::fromLatin1(date)},
                                       {QStringLiteral("employee"), QStringLiteral("张三")}};
        ASSERT_TRUE(receipts.save(header, {testsupport::purchaseLine(QString::fromLatin1(colour), quantity)}, true).ok());
        ASSERT_TRUE(receipts.audit(id, {{QStringLiteral("audit"), QStringLiteral("甲")},
                                        {QStringLiteral("warehouse"), QStringLiteral("一号仓")}})
                        .ok());
    };
    // R01 receives 5 + 4 = 9, R02 receives 3 + 1 = 4, and R03 receives 2.
    receipt(1, "2024-01-05", "R01", 5);
    receipt(2, "2024-02-06", "R02", 3);
    receipt(3, "2024-03-07", "R01", 4);
    receipt(4, "2024-02-20", "R03", 2);
    receipt(5, "2024-01-15", "R02", 1);
    // The stock of now, and two ranges of days read from the kept months and the lines of their
    // end months (more of the ledger lies inside them than outside).
    const StockCriteria now{QStringLiteral("一号仓"), {}, {}, {}}, dated{{}, {}, QStringLiteral("2024-01-01"), QStringLiteral("2024-02-28")},
        later{QStringLiteral("一号仓"), {}, QStringLiteral("2024-01-10"), QStringLiteral("2024-03-31")};
    // headers is reset by each reference call. The last build, for now, is left in the work table
    // for the colour check.
    const auto expectAsComputed = [&](const char *quantities) {
        int headers = 0;
        for (const StockCriteria &c : {StockCriteria{}, now, dated, later}) {
            const QStringList expected = reference(c, &headers);
            const StockBuild built = build(c);
            ASSERT_TRUE(built.ok()) << built.error().toStdString();
            EXPECT_EQ(built->headers, headers);
            EXPECT_EQ(result(), expected);
        }
        ASSERT_TRUE(build(now).ok());
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT colorno, quantity FROM stockdetailtemp3")), QString::fromLatin1(quantities));
    };
    expectAsComputed("R01,9;R02,4;R03,2");
    // Cancelling receipt 1's audit takes its 5 away: R01 becomes 4.
    ASSERT_TRUE(receipts.cancelAudit(1).ok());
    expectAsComputed("R01,4;R02,4;R03,2");
    // Reversing receipt 3 and auditing the reversal takes its 4 away: R01 becomes 0.
    const documents::CommandOutcome reversed = receipts.reverse(3);
    ASSERT_TRUE(reversed.ok()) << reversed.error().toStdString();
    ASSERT_TRUE(receipts.audit(reversed->id, {{QStringLiteral("audit"), QStringLiteral("甲")},
                                              {QStringLiteral("warehouse"), QStringLiteral("一号仓")}})
                    .ok());
    expectAsComputed("R01,0;R02,4;R03,2");
    expectKeptAsFilled();
}

TEST_F(StockBalanceTest, AnAccountSetMadeBeforeTheKeptBalancesGetsThemFilledWhenOpened)
{
    std::mt19937 random(20240303);
    generateLedger(random);
    const QString kept = keptRows();
    // Drops the statements that keep each table's sums, then the table itself, and marks the
    // schema as version 4.
    const store::dialect::Engine engine = store::dialect::engineOf(module->connection());
    for (const char *table : kKeptTables) {
        for (const QString &statement : store::dialect::dropKeptSums(engine, store::accountSetTable(QString::fromLatin1(table))))
            sql(statement);
        sql(QStringLiteral("DROP TABLE %1").arg(table));
    }
    sql(QStringLiteral("UPDATE schemaversion SET version = 4"));
    // The ledger changes before the account set is opened by this program again.
    sql(QStringLiteral("UPDATE stock SET auditflag = 0 WHERE stockid = 17"));
    module->disconnect();
    ASSERT_TRUE(module->connectTo(QStringLiteral("T01")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT max(version) FROM schemaversion")), QString::number(store::kSchemaVersion));
    // The refilled tables differ from the text taken before, because header 17 no longer counts.
    EXPECT_NE(keptRows(), kept);
    expectKeptAsFilled();
    // Auditing header 17 again brings the kept tables back to their first text, so the refilled
    // tables follow changes from now on.
    sql(QStringLiteral("UPDATE stock SET auditflag = 1 WHERE stockid = 17"));
    EXPECT_EQ(keptRows(), kept);
    expectEveryBuildAsComputed();
}

// The statements that make the balances on DB as the version before the kept first lines had
// them: without those columns, kept by the triggers of that version.
QStringList beforeTheKeptFirstLines(store::dialect::Engine engine)
{
    // For stockbook and stockbooktotal: drop what keeps their sums and forget the ledger's
    // first-line setting. Then drop each column with since > 6, remove those columns from the
    // definition, and keep the sums again with the reduced definition.
    QStringList statements;
    for (const char *name : {"stockbook", "stockbooktotal"}) {
        store::TableDef older = store::accountSetTable(QString::fromLatin1(name));
        statements << store::dialect::dropKeptSums(engine, older);
        older.ledger.first.clear();
        for (const store::ColumnDef &column : older.columns)
            if (column.since > 6)
                statements << QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(older.name, column.name);
        // The columns must leave the definition as well as the table, or keepSums would refer to
        // dropped columns.
        older.columns.erase(std::remove_if(older.columns.begin(), older.columns.end(),
                                           [](const store::ColumnDef &c) { return c.since > 6; }),
                            older.columns.end());
        statements << store::dialect::keepSums(engine, older);
    }
    return statements;
}

TEST_F(StockBalanceTest, AnAccountSetMadeBeforeTheKeptFirstLinesGetsThemWhenOpened)
{
    std::mt19937 random(20240305);
    generateLedger(random);
    for (const QString &statement : beforeTheKeptFirstLines(store::dialect::engineOf(module->connection())))
        sql(statement);
    // Version 6 makes the next opening upgrade the account set to kSchemaVersion.
    sql(QStringLiteral("UPDATE schemaversion SET version = 6"));
    module->disconnect();
    ASSERT_TRUE(module->connectTo(QStringLiteral("T01")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT max(version) FROM schemaversion")), QString::number(store::kSchemaVersion));
    const QString upgraded = keptRows();
    EXPECT_EQ(upgraded, filledRows());
    expectEveryBuildAsComputed();
    // The triggers of this version keep them from now on: the first lines deleted and renamed.
    sql(QStringLiteral("UPDATE stockdetail SET name = 'X' || coalesce(name, ''), goodsid = lower(goodsid)"));
    sql(QStringLiteral("DELETE FROM stockdetail WHERE stockid IN (SELECT min(stockid) FROM stock WHERE auditflag <> 0)"));
    const QString kept = keptRows();
    EXPECT_NE(kept, upgraded);
    EXPECT_EQ(kept, filledRows());
    expectEveryBuildAsComputed();
}

TEST_F(StockBalanceTest, ARestoreOfABackupMadeBeforeTheKeptMonthsFillsThem)
{
    std::mt19937 random(20240304);
    generateLedger(random);
    // Lines taken out leave gaps in the row identities, which a copy of the lines closes.
    sql(QStringLiteral("DELETE FROM stockdetail WHERE rowid IN (SELECT min(rowid) FROM stockdetail GROUP BY stockid)"));
    module->disconnect();
    // The module is disconnected first, and the backup is taken through AccountSets.
    accountsets::AccountSets sets(*server, {});
    const QString file = folder.filePath(QStringLiteral("before-months.bak"));
    ASSERT_TRUE(sets.backup(QStringLiteral("T01"), file).ok());
    // The backup as an account set of the version before the kept months (and the kept first
    // lines) wrote it.
    QStringList older{QStringLiteral("UPDATE schemaversion SET version = 5")};
    older << beforeTheKeptFirstLines(store::dialect::Engine::Embedded);
    for (const char *table : {"stockbookmonths", "stockbookmonthstotal", "stockbookmonthheaders"}) {
        older << store::dialect::dropKeptSums(store::dialect::Engine::Embedded, store::accountSetTable(QString::fromLatin1(table)));
        older << QStringLiteral("DROP TABLE %1").arg(table);
    }
    testsupport::changeBackupFile(file, older);
    // The restore must bring the older backup up to the current schema and fill the kept tables,
    // which the two checks after reconnecting verify.
    const platform::Outcome restored = sets.restore(QStringLiteral("T01"), file);
    ASSERT_TRUE(restored.ok()) << restored.error().toStdString();
    ASSERT_TRUE(module->connectTo(QStringLiteral("T01")));
    expectKeptAsFilled();
    expectEveryBuildAsComputed();
}
