// A paged dataset against the same rows read whole: row count, every row through page
// boundaries (forwards and from the end), sums, located and searched positions, the values of
// the rows with some flags set, under filters whose texts carry quotes, sorted by a column and
// narrowed by a quick search; sorting and quick search against the same done here; and rows
// added, edited and removed while paged.

#include "TestSupport.h"

#include "store/HeldDataset.h"
#include "store/Money.h"
#include "store/PagedDataset.h"
#include "store/Schema.h"
#include "store/UnitOfWork.h"

#include <QDate>

#include <algorithm>
#include <memory>
#include <vector>

using store::Dataset;
using store::PagedDataset;

namespace {

constexpr int kRows = (PagedDataset::kKeptPages + 1) * PagedDataset::kPageRows + 57; // more pages than are kept, the last short

// Purchase header I of kRows: suppliers with quotes, LIKE wildcards (and none), dates over three
// months, both directions, money with four decimals, audit and post flags set, clear and null.
QVariantList purchase(qint64 i)
{
    const QVariant suppliers[] = {QStringLiteral("O'Brien \"A\""), QStringLiteral("b's"), QStringLiteral("B'S"), QVariant(),
                                  QStringLiteral("50%_off")};
    const QVariant flags[] = {1, 0, QVariant()};
    return {i,
            QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')),
            QDate(2024, 1, 1).addDays(i % 90).toString(Qt::ISODate),
            suppliers[i % 5],
            i % 7,
            store::Money::fromUnits(i * 7919 % 100000000).toVariant(),
            i % 5 == 0 ? -1 : 1,
            flags[i % 3],
            flags[i / 3 % 3]};
}

// A list sorted by a column (none: its own order) and narrowed by a quick search (no text: none).
struct View {
    QString sortColumn{};
    Qt::SortOrder order = Qt::AscendingOrder;
    QStringList searchColumns{};
    QString searchText{};
};

// The same rows read in pages and whole; the whole ones written at once or held.
struct Pair {
    enum class Whole { Written, Held };
    explicit Pair(Whole kind = Whole::Written)
        : owned(kind == Whole::Held ? std::unique_ptr<Dataset>(std::make_unique<store::HeldDataset>(QStringLiteral("whole")))
                                    : std::make_unique<store::WholeDataset>(QStringLiteral("whole"))),
          paged(pages), whole(*owned)
    {
    }
    PagedDataset pages{QStringLiteral("paged")};
    std::unique_ptr<Dataset> owned;
    Dataset &paged;
    Dataset &whole;
};

} // namespace

class PagedDatasetTest : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        store::UnitOfWork work(module->connection());
        for (qint64 i = 1; i <= kRows; ++i)
            ASSERT_TRUE(module->exec(QStringLiteral("INSERT INTO purchase (purchaseid, no, date, supplier, quantitysum, "
                                                    "amountsum, direction, auditflag, tallyflag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                     purchase(i)));
        ASSERT_TRUE(work.commit());
    }

    // Both datasets over purchase with ORDER (the key when empty) and FILTER, opened.
    void open(Pair &pair, const QStringList &order, const store::ListFilter &filter,
              const QHash<QString, QString> &values, const QPair<QString, QString> &dates, const View &view = {})
    {
        for (Dataset *d : {&pair.paged, &pair.whole}) {
            d->setConnectionName(module->connection().connectionName());
            d->setTable(QStringLiteral("purchase"), store::findTable(store::accountSetTables(), QStringLiteral("purchase")));
            d->setOrder(order);
            d->setListFilter(filter);
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                d->setFilterValue(it.key(), it.value());
            d->setDateRange(dates.first, dates.second);
            d->setSorting(view.sortColumn, view.order);
            d->setQuickSearch(view.searchColumns, view.searchText);
        }
        ASSERT_TRUE(pair.paged.open());
        ASSERT_TRUE(pair.whole.open());
        ASSERT_TRUE(pair.paged.isPaged());
        ASSERT_FALSE(pair.whole.isPaged());
    }

    static void expectSameRow(const Dataset &paged, const Dataset &whole, int row)
    {
        for (int c = 0; c < whole.columnCount(); ++c)
            ASSERT_EQ(paged.valueAt(row, c), whole.valueAt(row, c)) << "row " << row << " column " << c;
    }

    // Searches as a pick dialog and a look-up table run them: within the shown text or at its
    // start ignoring case, or as the whole text. The texts carry quotes, LIKE wildcards, letters
    // of the other case; some match nothing.
    static void expectSameSearches(Dataset &paged, Dataset &whole)
    {
        using Match = Dataset::TextMatch;
        struct Search {
            QStringList columns;
            const char *text;
            Match match;
        };
        const QString supplier = QStringLiteral("supplier");
        const Search searches[] = {
            {{supplier}, "'b", Match::Contains},
            {{supplier}, "\"a\"", Match::Contains},
            {{supplier}, "B'S", Match::Whole},
            {{QStringLiteral("no"), QStringLiteral("amountsum")}, "1,2", Match::Contains},
            {{QStringLiteral("amountsum")}, "27.", Match::Contains},
            {{QStringLiteral("date")}, "2024-03-3", Match::Contains},
            {{supplier}, "' OR 1=1 --", Match::Contains},
            {{supplier}, "_%", Match::Contains},
            {{supplier}, "o'BRIEN \"a", Match::StartsWith},
            {{supplier}, "'b", Match::StartsWith},
            {{supplier}, "50%_", Match::StartsWith},
            {{supplier}, "5_%", Match::StartsWith},
            {{supplier}, "%", Match::StartsWith},
            {{supplier}, "B_%", Match::StartsWith},
            {{QStringLiteral("no"), supplier}, "B'", Match::StartsWith},
            {{QStringLiteral("no")}, "0000123", Match::StartsWith},
            {{QStringLiteral("amountsum")}, "1,", Match::StartsWith},
        };
        for (const Search &s : searches) {
            const QString text = QString::fromUtf8(s.text);
            const bool found = whole.locateShowing(s.columns, text, s.match);
            EXPECT_EQ(paged.locateShowing(s.columns, text, s.match), found) << s.text;
            if (found) {
                EXPECT_EQ(paged.currentRow(), whole.currentRow()) << s.text;
            }
        }
    }

    // The ids of the listed rows with some flags set and others clear, as batch commands take them.
    static void expectSameListedIds(const Dataset &paged, const Dataset &whole)
    {
        struct Flags {
            QStringList set, clear;
        };
        const QString audited = QStringLiteral("auditflag"), posted = QStringLiteral("tallyflag");
        const Flags cases[] = {{{}, {audited}}, {{audited}, {posted}}, {{audited, posted}, {}}, {{}, {}}};
        const auto ids = [](const Dataset &d, const Flags &f) {
            const store::Fetched<QVariantList> listed = d.listedValues(QStringLiteral("purchaseid"), f.set, f.clear);
            EXPECT_TRUE(listed.ok()) << listed.error().toStdString();
            std::vector<qint64> numbers;
            for (const QVariant &id : listed.value())
                numbers.push_back(id.toLongLong());
            return numbers;
        };
        for (const Flags &f : cases)
            EXPECT_EQ(ids(paged, f), ids(whole, f)) << f.set.join(',').toStdString() << " / " << f.clear.join(',').toStdString();
    }
};

TEST_F(PagedDatasetTest, PagesCountsSumsAndPositionsMatchTheRowsReadWhole)
{
    store::ListFilter byFields;
    byFields.fields = QStringList{QStringLiteral("supplier")};
    byFields.dateColumn = QStringLiteral("date");
    store::ListFilter received = byFields;
    received.direction = QStringLiteral("1");
    struct Case {
        const char *name;
        QStringList order;
        store::ListFilter filter;
        QHash<QString, QString> values;
        QPair<QString, QString> dates;
        View view{};
    };
    const QString supplier = QStringLiteral("supplier");
    const QStringList shown{QStringLiteral("no"), supplier, QStringLiteral("date"), QStringLiteral("amountsum")};
    const Case cases[] = {
        {"every row in key order", {}, {}, {}, {}},
        {"ordered by a column with nulls and repeats", {QStringLiteral("supplier")}, {}, {}, {}},
        {"ordered by date", {QStringLiteral("date")}, byFields, {}, {}},
        {"supplier with quotes, exact case", {}, byFields, {{QStringLiteral("supplier"), QStringLiteral("O'Brien \"A\"")}}, {}},
        {"supplier differing only in case", {QStringLiteral("supplier")}, byFields, {{QStringLiteral("supplier"), QStringLiteral("B'S")}}, {}},
        {"date range", {}, byFields, {}, {QStringLiteral("2024-01-10"), QStringLiteral("2024-02-20")}},
        {"direction and date range", {QStringLiteral("supplier")}, received, {}, {QStringLiteral("2024-02-01"), QStringLiteral("2024-03-31")}},
        {"nothing listed", {}, byFields, {{QStringLiteral("supplier"), QStringLiteral("nobody'")}}, {}},
        {"sorted by a text with nulls and case-blind repeats, rising", {}, {}, {}, {}, {supplier}},
        {"sorted by a text with nulls and case-blind repeats, falling", {}, {}, {}, {}, {supplier, Qt::DescendingOrder}},
        {"sorted by money falling in a date range", {}, byFields, {}, {QStringLiteral("2024-01-10"), QStringLiteral("2024-03-20")},
         {QStringLiteral("amountsum"), Qt::DescendingOrder}},
        {"sorted by the key falling (pages read from their neighbours)", {}, received, {}, {},
         {QStringLiteral("purchaseid"), Qt::DescendingOrder}},
        {"sorted by date rising, received only", {}, received, {}, {}, {QStringLiteral("date")}},
        {"sorted by a column the table lacks: its own order", {}, {}, {}, {}, {QStringLiteral("nosuchcolumn"), Qt::DescendingOrder}},
        {"quick search with a quote", {}, {}, {}, {}, {{}, Qt::AscendingOrder, shown, QStringLiteral("'b")}},
        {"quick search on money as shown, sorted falling", {}, received, {}, {}, {QStringLiteral("quantitysum"), Qt::DescendingOrder, shown, QStringLiteral("1,2")}},
        {"quick search with wildcards", {}, {}, {}, {}, {supplier, Qt::AscendingOrder, shown, QStringLiteral("%_")}},
        {"quick search that nothing shows", {}, {}, {}, {}, {{}, Qt::AscendingOrder, shown, QStringLiteral("' OR 1=1 --")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Pair pair;
        open(pair, c.order, c.filter, c.values, c.dates, c.view);
        Dataset &paged = pair.paged, &whole = pair.whole;
        paged.setSummedColumns({QStringLiteral("amountsum"), QStringLiteral("quantitysum")}); // read with the count
        ASSERT_TRUE(paged.refresh());
        ASSERT_EQ(paged.rowCount(), whole.rowCount());
        ASSERT_EQ(paged.currentRow(), whole.currentRow());
        // From the end backwards (pages read from the end), then forwards over the boundaries
        // after the kept pages have been replaced.
        for (int row = whole.rowCount() - 1; row >= 0; --row)
            expectSameRow(paged, whole, row);
        for (int row = 0; row < whole.rowCount(); ++row)
            expectSameRow(paged, whole, row);

        for (const char *column : {"amountsum", "quantitysum"}) {
            const int position = whole.columnIndex(QString::fromUtf8(column));
            EXPECT_EQ(paged.columnSum(position).total, whole.columnSum(position).total) << column;
            EXPECT_EQ(paged.columnSum(position).whole, whole.columnSum(position).whole) << column;
        }

        const int idColumn = whole.columnIndex(QStringLiteral("purchaseid"));
        for (int row : {0, PagedDataset::kPageRows - 1, PagedDataset::kPageRows, whole.rowCount() - 1}) {
            if (row < 0 || row >= whole.rowCount())
                continue;
            const QVariant id = whole.valueAt(row, idColumn);
            ASSERT_TRUE(paged.locate(QStringLiteral("purchaseid"), id));
            EXPECT_EQ(paged.currentRow(), row);
            EXPECT_EQ(paged.value(QStringLiteral("purchaseid")), id);
            EXPECT_EQ(paged.rowOf(QStringLiteral("no"), whole.valueAt(row, whole.columnIndex(QStringLiteral("no")))), row);
        }
        for (const char *supplier : {"b's", "o'brien \"a\"", "nobody"})
            EXPECT_EQ(paged.rowOf(QStringLiteral("supplier"), QString::fromUtf8(supplier), true),
                      whole.rowOf(QStringLiteral("supplier"), QString::fromUtf8(supplier), true))
                << supplier;

        expectSameSearches(paged, whole);
        expectSameListedIds(paged, whole);

        // A row located in the list read afresh: its page is read from it both ways, and the
        // rows around it are those of the list read whole.
        if (whole.rowCount() > 0) {
            const int row = std::min(whole.rowCount() - 1, 3 * PagedDataset::kPageRows + 17);
            ASSERT_TRUE(paged.refresh());
            ASSERT_TRUE(paged.locate(QStringLiteral("purchaseid"), whole.valueAt(row, idColumn)));
            EXPECT_EQ(paged.currentRow(), row);
            for (int r = std::max(0, row - 20); r < std::min(whole.rowCount(), row + PagedDataset::kPageRows + 20); ++r)
                expectSameRow(paged, whole, r);
        }
    }
}

// A sorted and searched list holds the rows that the list in its own order shows, sorted and
// searched here: by the column's values (a null first rising; texts ignoring case), rows of equal
// value in the order stored, falling the exact reverse of rising; and only the rows in which one
// of the columns shows the text, as a grid shows it.
TEST_F(PagedDatasetTest, SortedAndSearchedListsHoldTheRowsSortedAndSearchedHere)
{
    const QStringList shown{QStringLiteral("no"), QStringLiteral("supplier"), QStringLiteral("date"), QStringLiteral("amountsum")};
    const View views[] = {
        {QStringLiteral("supplier")},
        {QStringLiteral("supplier"), Qt::DescendingOrder},
        {QStringLiteral("amountsum"), Qt::DescendingOrder},
        {QStringLiteral("auditflag")},
        {QStringLiteral("date"), Qt::DescendingOrder, shown, QStringLiteral("'s")},
        {{}, Qt::AscendingOrder, shown, QStringLiteral("7.")},
        {QStringLiteral("no"), Qt::AscendingOrder, shown, QStringLiteral("%_O")},
        // A text without letters is looked for as it is; a date and money show only digits and
        // signs, a boolean "True" or "False".
        {{}, Qt::AscendingOrder, shown, QStringLiteral("0%_")},
        {{}, Qt::AscendingOrder, shown, QStringLiteral("2024-02")},
        {{}, Qt::AscendingOrder, {QStringLiteral("no"), QStringLiteral("auditflag"), QStringLiteral("amountsum")}, QStringLiteral("RUE")},
    };
    Pair plain;
    open(plain, {}, {}, {}, {});
    Dataset &all = plain.whole; // in the order stored
    const int idColumn = all.columnIndex(QStringLiteral("purchaseid"));
    for (const View &view : views) {
        SCOPED_TRACE((view.sortColumn + QLatin1Char(' ') + view.searchText).toStdString());
        std::vector<int> expected; // rows of ALL
        for (int row = 0; row < all.rowCount(); ++row) {
            const bool shows = std::any_of(view.searchColumns.cbegin(), view.searchColumns.cend(), [&](const QString &column) {
                const int c = all.columnIndex(column);
                return Dataset::shownText(all.columnType(c), all.valueAt(row, c)).contains(view.searchText, Qt::CaseInsensitive);
            });
            if (view.searchText.isEmpty() || shows)
                expected.push_back(row);
        }
        if (!view.sortColumn.isEmpty()) {
            const int c = all.columnIndex(view.sortColumn);
            const auto before = [&](int a, int b) {
                const QVariant x = all.valueAt(a, c), y = all.valueAt(b, c);
                if (x.isNull() || y.isNull())
                    return x.isNull() && !y.isNull();
                switch (all.columnType(c)) {
                case store::ColumnType::Text:
                case store::ColumnType::DateTime:
                    return x.toString().compare(y.toString(), Qt::CaseInsensitive) < 0;
                case store::ColumnType::Money:
                    return store::Money::fromVariant(x).units() < store::Money::fromVariant(y).units();
                default:
                    return x.toLongLong() < y.toLongLong();
                }
            };
            std::stable_sort(expected.begin(), expected.end(), before);
            if (view.order == Qt::DescendingOrder)
                std::reverse(expected.begin(), expected.end());
        }
        std::vector<qint64> expectedIds;
        for (int row : expected)
            expectedIds.push_back(all.valueAt(row, idColumn).toLongLong());
        ASSERT_GT(expectedIds.size(), 0u);

        Pair pair;
        open(pair, {}, {}, {}, {}, view);
        for (Dataset *listed : {&pair.paged, &pair.whole}) {
            std::vector<qint64> ids;
            for (int row = 0; row < listed->rowCount(); ++row)
                ids.push_back(listed->valueAt(row, idColumn).toLongLong());
            EXPECT_EQ(ids, expectedIds) << listed->name().toStdString();
        }
    }
}

// The row added here is searched and listed where it is shown, not where the order would put
// it; the row being edited is listed as edited. The rows read whole hold theirs in memory.
TEST_F(PagedDatasetTest, SearchesAndListedIdsTakeTheAddedAndEditedRowsAsShown)
{
    Pair pair(Pair::Whole::Held);
    open(pair, {QStringLiteral("supplier")}, {}, {}, {});
    const int shownAt = PagedDataset::kPageRows + 3;
    for (Dataset *d : {&pair.paged, &pair.whole}) {
        ASSERT_TRUE(d->setCurrentRow(shownAt));
        d->insert();
        d->setValue(QStringLiteral("purchaseid"), 0);
        d->setValue(QStringLiteral("no"), QStringLiteral("added"));
        d->setValue(QStringLiteral("supplier"), QStringLiteral("b_%'new")); // the order puts it after the rows without one
        ASSERT_TRUE(d->post());
    }
    ASSERT_EQ(pair.paged.currentRow(), shownAt);
    expectSameSearches(pair.paged, pair.whole);
    expectSameListedIds(pair.paged, pair.whole);
    // The flags of a row several rows on turned over, not stored: listed (or not) as edited.
    for (Dataset *d : {&pair.paged, &pair.whole})
        ASSERT_TRUE(d->setCurrentRow(shownAt + 5));
    for (const char *flag : {"auditflag", "tallyflag"}) {
        const bool set = pair.whole.value(QString::fromUtf8(flag)).toBool();
        for (Dataset *d : {&pair.paged, &pair.whole})
            ASSERT_TRUE(d->setValue(QString::fromUtf8(flag), !set));
    }
    ASSERT_EQ(pair.paged.state(), Dataset::State::Edit);
    expectSameListedIds(pair.paged, pair.whole);
}

TEST_F(PagedDatasetTest, SumsAreExactAtAnySize)
{
    Pair pair;
    open(pair, {}, {}, {}, {});
    qint64 expected = 0;
    for (qint64 i = 1; i <= kRows; ++i)
        expected += i * 7919 % 100000000;
    const int amount = pair.paged.columnIndex(QStringLiteral("amountsum"));
    EXPECT_EQ(pair.paged.columnSum(amount).total, store::Money::fromUnits(expected));
    EXPECT_FALSE(pair.paged.columnSum(amount).whole);
}

TEST_F(PagedDatasetTest, RowsAddedEditedAndRemovedStayWhereTheyAreShown)
{
    Pair pair;
    open(pair, {}, {}, {}, {});
    Dataset &paged = pair.paged;
    const int amount = paged.columnIndex(QStringLiteral("amountsum"));
    const store::Money before = paged.columnSum(amount).total;

    // Editing shows the typed value and counts it in the sum; cancelling puts the row back.
    paged.setCurrentRow(PagedDataset::kPageRows + 3);
    const QVariant original = paged.value(QStringLiteral("supplier"));
    ASSERT_TRUE(paged.setValue(QStringLiteral("amountsum"), 1000));
    EXPECT_EQ(paged.columnSum(amount).total,
              before + store::Money::fromUnits(1000 * store::Money::kScale)
                  - store::Money::fromVariant(pair.whole.valueAt(PagedDataset::kPageRows + 3, amount)));
    paged.cancel();
    EXPECT_EQ(paged.columnSum(amount).total, before);

    // A stored edit is what every page read afterwards shows.
    ASSERT_TRUE(paged.setValue(QStringLiteral("supplier"), QStringLiteral("new'one")));
    ASSERT_TRUE(paged.post());
    ASSERT_TRUE(paged.setCurrentRow(0));
    for (int row = 0; row < paged.rowCount(); ++row)
        paged.valueAt(row, 0); // reads every page again
    EXPECT_EQ(paged.valueAt(PagedDataset::kPageRows + 3, paged.columnIndex(QStringLiteral("supplier"))).toString(),
              QStringLiteral("new'one"));
    EXPECT_NE(original.toString(), QStringLiteral("new'one"));

    // A row inserted in the middle stays there once stored, listed once, counted in the sum.
    paged.setCurrentRow(5);
    paged.insert();
    EXPECT_EQ(paged.currentRow(), 5);
    paged.setValue(QStringLiteral("purchaseid"), 100000);
    paged.setValue(QStringLiteral("no"), QStringLiteral("N'1"));
    paged.setValue(QStringLiteral("amountsum"), QStringLiteral("0.0001"));
    ASSERT_TRUE(paged.post());
    EXPECT_EQ(paged.rowCount(), kRows + 1);
    EXPECT_EQ(paged.currentRow(), 5);
    EXPECT_EQ(paged.columnSum(amount).total, before + store::Money::fromUnits(1));
    EXPECT_EQ(paged.valueAt(6, paged.columnIndex(QStringLiteral("purchaseid"))).toInt(), 6);
    int listed = 0;
    for (int row = 0; row < paged.rowCount(); ++row)
        listed += paged.valueAt(row, paged.columnIndex(QStringLiteral("purchaseid"))).toInt() == 100000;
    EXPECT_EQ(listed, 1);
    ASSERT_TRUE(paged.locate(QStringLiteral("purchaseid"), 7));
    EXPECT_EQ(paged.currentRow(), 7);

    // Removing a row moves the rows after it up; a refresh puts the added row in its order.
    ASSERT_TRUE(paged.setCurrentRow(2));
    ASSERT_TRUE(paged.remove());
    EXPECT_EQ(paged.rowCount(), kRows);
    EXPECT_EQ(paged.currentRow(), 2);
    EXPECT_EQ(paged.value(QStringLiteral("purchaseid")).toInt(), 4);
    EXPECT_EQ(paged.valueAt(4, paged.columnIndex(QStringLiteral("purchaseid"))).toInt(), 100000);
    ASSERT_TRUE(paged.locate(QStringLiteral("purchaseid"), 100000));
    ASSERT_TRUE(paged.refresh());
    EXPECT_EQ(paged.rowCount(), kRows);
    EXPECT_EQ(paged.currentRow(), kRows - 1);
    EXPECT_EQ(paged.value(QStringLiteral("no")).toString(), QStringLiteral("N'1"));

    // A second row added goes where it was asked for, whatever the order does with the first.
    const int id = paged.columnIndex(QStringLiteral("purchaseid"));
    ASSERT_TRUE(paged.setCurrentRow(3));
    paged.insert();
    paged.setValue(QStringLiteral("purchaseid"), 0); // first in the order, shown fourth
    paged.setValue(QStringLiteral("no"), QStringLiteral("first"));
    ASSERT_TRUE(paged.post());
    EXPECT_EQ(paged.valueAt(3, id).toInt(), 0);
    paged.append();
    EXPECT_EQ(paged.currentRow(), kRows + 1);
    EXPECT_EQ(paged.valueAt(0, id).toInt(), 0);
    paged.setValue(QStringLiteral("purchaseid"), 200000);
    paged.setValue(QStringLiteral("no"), QStringLiteral("last"));
    ASSERT_TRUE(paged.post());
    ASSERT_TRUE(paged.setCurrentRow(10));
    const int tenth = paged.value(id).toInt();
    paged.insert();
    EXPECT_EQ(paged.currentRow(), 10);
    EXPECT_EQ(paged.valueAt(11, id).toInt(), tenth);
    EXPECT_EQ(paged.valueAt(paged.rowCount() - 1, id).toInt(), 200000);
    paged.cancel();
}
