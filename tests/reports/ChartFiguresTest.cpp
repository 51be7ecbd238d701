// The figures of a report's charts: the largest goods items and the months, read by grouping
// statements over the result, are the sums the result grid shows, on a fixture with more goods
// items than the chart shows, equal sums (at the cut too), returns, a document not audited and
// one outside the dates.

#include "TestSupport.h"

#include "reports/core/ChartFigures.h"
#include "store/Dataset.h"
#include "store/DatasetNames.h"
#include "store/Money.h"

#include <algorithm>
#include <map>

using reports::ChartFigure;
using reports::ChartMeasure;
using reports::Criteria;
using store::Money;

namespace {

constexpr int kGoods = 24;

const ChartMeasure kAmount{QStringLiteral("金额"), QStringLiteral("amount"), true};
const ChartMeasure kQuantity{QStringLiteral("数量"), QStringLiteral("quantity"), false};

QString code(int i) { return QStringLiteral("G%1").arg(i, 2, 10, QLatin1Char('0')); }

// Goods item I's net amount: equal for 2 and 3, 4 and 5, …, 22 and 23, so that the 20th and
// 21st largest (G04, G05) are equal and the goods code decides.
Money net(int i) { return Money::fromUnits(100 * (i / 2) * Money::kScale); }

// One line of the fixture, in currency units.
struct Sale {
    int header;
    QString month;
    int direction;
    QString colour;
    int quantity;
    Money amount;
};

// The lines of the audited documents of the first quarter, per goods item: sold in January
// (colour 01), partly returned in February (01), sold in March (02); nets to net(i) and i + 2.
QVector<Sale> quarterSales(int i)
{
    const Money piece = Money::fromUnits(100001); // 10.0001
    return {{1, QStringLiteral("2024-01"), 1, QStringLiteral("01"), i + 3, net(i) + piece},
            {2, QStringLiteral("2024-02"), -1, QStringLiteral("01"), 2, piece + piece},
            {3, QStringLiteral("2024-03"), 1, QStringLiteral("02"), 1, piece}};
}

Money valueOf(const Sale &s, const ChartMeasure &measure)
{
    const Money v = measure.money ? s.amount : Money::fromUnits(qint64(s.quantity) * Money::kScale);
    return s.direction < 0 ? -v : v;
}

} // namespace

class ChartFiguresTest : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        const auto header = [this](int id, const char *date, int audited, int direction) {
            ASSERT_TRUE(module->exec(QStringLiteral("INSERT INTO sales (salesid, type, no, date, department, customer, "
                                                    "employee, auditflag, direction) VALUES (?, '零售', ?, ?, '销售部', "
                                                    "'甲', '张三', ?, ?)"),
                                     {id, QString::number(id), QString::fromLatin1(date), audited, direction}));
        };
        header(1, "2024-01-10", 1, 1);
        header(2, "2024-02-10 09:30:00", 1, -1);
        header(3, "2024-03-05", 1, 1);
        header(4, "2024-03-06", 0, 1); // not audited
        header(5, "2024-04-02", 1, 1); // after the dates chosen
        for (int i = 1; i <= kGoods; ++i)
            for (const Sale &s : quarterSales(i))
                line(s.header, code(i), s.colour, s.quantity, s.amount);
        line(4, code(1), QStringLiteral("01"), 999, Money::fromUnits(999990000));
        line(5, code(1), QStringLiteral("01"), 7, Money::fromUnits(50000000));
        Criteria quarter;
        quarter.from = QStringLiteral("2024-01-01");
        quarter.to = QStringLiteral("2024-03-31");
        criteria = quarter;
        const reports::BuildResult built = reports::LineSums(module->connection(), reports::salesReportSettings()).build(criteria);
        ASSERT_TRUE(built.ok()) << built.error().toStdString();
        grid = module->makeDataset(store::datasets::kSalesReportResult);
        store::ListFilter filter;
        filter.fields = {QStringLiteral("goodsid"), QStringLiteral("colorno")};
        grid->setListFilter(filter);
    }

    void line(int header, const QString &goods, const QString &colour, int quantity, Money amount)
    {
        ASSERT_TRUE(module->exec(QStringLiteral("INSERT INTO salesdetail (salesid, goodsid, colorno, name, unit, x_1, "
                                                "quantity, amount) VALUES (?, ?, ?, ?, '件', ?, ?, ?)"),
                                 {header, goods, colour, QStringLiteral("衬衫") + goods, quantity, quantity,
                                  amount.toVariant()}));
    }

    // The grid listing the result with COLOUR ("" for every colour) and GOODS ("" for all).
    void show(const QString &colour, const QString &goods = {})
    {
        grid->setFilterValue(QStringLiteral("colorno"), colour);
        grid->setFilterValue(QStringLiteral("goodsid"), goods);
        ASSERT_TRUE(grid->isOpen() ? grid->refresh() : grid->open());
    }

    Money footer(const ChartMeasure &measure)
    {
        return grid->columnSum(grid->columnIndex(measure.column)).total;
    }

    store::dialect::Condition listed() const
    {
        return reports::listedRows(store::dialect::engineOf(module->connection()), *grid);
    }

    Criteria criteria;
    std::unique_ptr<store::Dataset> grid;
};

TEST_F(ChartFiguresTest, TopGoodsAreTheGridSumsOfTheLargestItemsInGoodsCodeOrderOnTies)
{
    for (const ChartMeasure &measure : {kAmount, kQuantity})
        for (const QString &colour : {QString(), QStringLiteral("01")}) {
            SCOPED_TRACE((measure.column + QLatin1Char('/') + colour).toStdString());
            // What the lines add up to per goods item, largest first, then by code.
            std::vector<std::pair<Money, QString>> expected;
            for (int i = 1; i <= kGoods; ++i) {
                Money sum;
                for (const Sale &s : quarterSales(i))
                    if (colour.isEmpty() || s.colour == colour)
                        sum += valueOf(s, measure);
                expected.push_back({sum, code(i)});
            }
            std::sort(expected.begin(), expected.end(), [](const auto &a, const auto &b) {
                return a.first != b.first ? a.first > b.first : a.second < b.second;
            });
            expected.resize(20);

            show(colour);
            const reports::ChartFigures top = reports::topGoods(module->connection(), QStringLiteral("stemp3"), measure,
                                                                listed());
            ASSERT_TRUE(top.ok()) << top.error().toStdString();
            ASSERT_EQ(top->size(), 20);
            for (int n = 0; n < 20; ++n) {
                const ChartFigure &f = top.value()[n];
                EXPECT_EQ(f.key, expected[n].second) << "place " << n + 1;
                EXPECT_EQ(f.value.units(), expected[n].first.units()) << f.key.toStdString();
                EXPECT_EQ(f.name, QStringLiteral("衬衫") + f.key);
                // The grid narrowed to that goods item adds up to the same.
                show(colour, f.key);
                EXPECT_EQ(footer(measure).units(), f.value.units()) << f.key.toStdString();
            }
            if (measure.money) {
                EXPECT_EQ(top.value()[19].key, QStringLiteral("G04")); // G05 has as much and is left out
            }
        }
}

TEST_F(ChartFiguresTest, MonthsAddUpTheSelectedLinesToTheGridFooter)
{
    for (const ChartMeasure &measure : {kAmount, kQuantity})
        for (const QString &colour : {QString(), QStringLiteral("01")}) {
            SCOPED_TRACE((measure.column + QLatin1Char('/') + colour).toStdString());
            std::map<QString, Money> expected;
            for (int i = 1; i <= kGoods; ++i)
                for (const Sale &s : quarterSales(i))
                    if (colour.isEmpty() || s.colour == colour)
                        expected[s.month] += valueOf(s, measure);

            show(colour);
            const reports::ChartFigures months = reports::byMonth(module->connection(), reports::salesReportSettings(),
                                                                  criteria, measure, listed());
            ASSERT_TRUE(months.ok()) << months.error().toStdString();
            QStringList found, wanted;
            Money total;
            for (const ChartFigure &f : months.value()) {
                found << f.key + QLatin1Char('=') + f.value.toPlainString();
                total += f.value;
            }
            for (const auto &[month, sum] : expected)
                wanted << month + QLatin1Char('=') + sum.toPlainString();
            EXPECT_EQ(found, wanted);
            EXPECT_EQ(total.units(), footer(measure).units());
        }
}

TEST(ChartFigureText, MoneyAsTheGridShowsItQuantitiesWithSeparators)
{
    EXPECT_EQ(reports::figureText(Money::fromUnits(123456789012), true), QStringLiteral("12,345,678.90"));
    EXPECT_EQ(reports::figureText(Money::fromUnits(-12345000), true), QStringLiteral("-1,234.50"));
    EXPECT_EQ(reports::figureText(Money::fromUnits(1234567 * Money::kScale), false), QStringLiteral("1,234,567"));
    EXPECT_EQ(reports::figureText(Money::fromUnits(-5 * Money::kScale), false), QStringLiteral("-5"));
}
