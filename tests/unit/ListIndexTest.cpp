// Every list the windows read in pages reads its pages through an index in its own order (its
// key or catalogue order, its master's link, the column a title click sorts it by), on both
// engines: the first, a middle and the last page never sort the table. PostgreSQL is told to
// sort only where no index gives the order; SQLite's plan says when it sorts.

#include "TestSupport.h"

#include "store/DatasetNames.h"
#include "store/PagedDataset.h"
#include "store/Schema.h"

#include <QSqlError>
#include <QSqlQuery>

using store::Dataset;
using store::PagedDataset;
namespace names = store::datasets;

namespace {

// A list as a window reads it: its master's current row, a direction, a column it is sorted by,
// and how many rows it lists here (more than one page where the middle and last pages differ).
struct ListCase {
    const QString &dataset;
    QString master = {};
    QString direction = {};
    QString sortColumn = {};
    Qt::SortOrder order = Qt::AscendingOrder;
    int rows = 1;
};

constexpr int kPagesOfRows = 2 * PagedDataset::kPageRows + 1; // a first, a middle and a last page

// A stored value of TYPE for the Nth row added.
QVariant valueFor(store::ColumnType type, int n)
{
    switch (type) {
    case store::ColumnType::Text: return QStringLiteral("K%1").arg(n, 5, 10, QLatin1Char('0'));
    case store::ColumnType::DateTime: return QStringLiteral("2024-01-01");
    case store::ColumnType::Boolean: return 0;
    default: return n;
    }
}

// STATEMENT with its values written in, for an EXPLAIN (PostgreSQL prepares none).
QString withValues(const store::dialect::Condition &statement)
{
    QString sql = statement.sql;
    for (const QVariant &bind : statement.binds)
        sql.replace(sql.indexOf(QLatin1Char('?')), 1,
                    bind.isNull() ? QStringLiteral("NULL")
                                  : QLatin1Char('\'') + bind.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''));
    return sql;
}

} // namespace

class ListIndexTest : public AccountSetTest {
protected:
    // Adds rows to LIST until it lists at least ROWS: its key's and required columns filled, its
    // master's link and the direction as listed.
    void fill(Dataset &list, const ListCase &c)
    {
        const store::TableDef *table = store::findTable(store::accountSetTables(), list.table());
        ASSERT_NE(table, nullptr);
        for (int n = list.rowCount(); n < c.rows; ++n) {
            list.append();
            ++m_added; // lists of the same table share it
            for (const store::ColumnDef &column : table->columns) {
                if (column.required || table->key.contains(column.name, Qt::CaseInsensitive)) {
                    ASSERT_TRUE(list.setValue(column.name, valueFor(column.type, m_added)));
                }
            }
            if (list.master()) {
                ASSERT_TRUE(list.setValue(list.detailColumn(), list.master()->value(list.masterColumn())));
            }
            if (!c.direction.isEmpty()) {
                ASSERT_TRUE(list.setValue(QStringLiteral("direction"), c.direction.toInt()));
            }
            ASSERT_TRUE(list.post()) << list.name().toStdString() << ": " << list.lastError().toStdString();
        }
        ASSERT_TRUE(list.refresh(false));
        ASSERT_GE(list.rowCount(), c.rows) << list.name().toStdString();
    }

    // The steps of the engine's plan of STATEMENT.
    QString plan(const store::dialect::Condition &statement)
    {
        QSqlQuery q(module->connection());
        if (postgres()) {
            EXPECT_TRUE(q.exec(QStringLiteral("EXPLAIN ") + withValues(statement))) << q.lastError().text().toStdString();
        } else {
            EXPECT_TRUE(q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + statement.sql)) << q.lastError().text().toStdString();
            for (const QVariant &bind : statement.binds)
                q.addBindValue(bind);
            EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
        QStringList steps;
        while (q.next())
            steps << q.value(postgres() ? 0 : 3).toString();
        return steps.join(QLatin1Char('\n'));
    }

    bool postgres() const { return store::dialect::engineOf(module->connection()) == store::dialect::Engine::Postgres; }

    int m_added = 0;
};

TEST_F(ListIndexTest, EveryPageOfAListIsReadFromAnIndexInItsOrder)
{
    const ListCase cases[] = {
        // The goods window: the goods of a type, as stored and sorted by its columns; the types.
        {names::kGoodsOfType, names::kGoodsTypes, {}, {}, Qt::AscendingOrder, kPagesOfRows},
        {names::kGoodsOfType, names::kGoodsTypes, {}, QStringLiteral("goodsid"), Qt::AscendingOrder, kPagesOfRows},
        {names::kGoodsOfType, names::kGoodsTypes, {}, QStringLiteral("name"), Qt::DescendingOrder, kPagesOfRows},
        {names::kGoodsTypes},
        // Pick lists and the drop-downs that read them.
        {names::kGoodsPickList, {}, {}, {}, Qt::AscendingOrder, kPagesOfRows},
        {names::kSupplierPickList},
        {names::kCustomerPickList},
        {names::kWarehousePickList},
        {names::kDepartmentPickList},
        {names::kEmployeePickList},
        {names::kSettlementMethods},
        {names::kColours},
        {names::kSizeGroups},
        {names::kSizes},
        {names::kBrands},
        {names::kMaterials},
        {names::kRegions},
        {names::kUsers},
        {names::kMenuEntries},
        // The category windows: the members of a category, as stored and sorted by code and name.
        {names::kSuppliers, names::kSupplierTypes},
        {names::kSuppliers, names::kSupplierTypes, {}, QStringLiteral("suppier")},
        {names::kCustomers, names::kCustomerTypes, {}, QStringLiteral("code"), Qt::DescendingOrder},
        {names::kCustomers, names::kCustomerTypes, {}, QStringLiteral("customer")},
        {names::kWarehouses, names::kWarehouseTypes, {}, QStringLiteral("warehousename")},
        {names::kDepartments, names::kDepartmentTypes, {}, QStringLiteral("code")},
        {names::kEmployees, names::kEmployeeTypes, {}, QStringLiteral("employee")},
        // Document lists: of a direction, as stored and sorted by a column with an index of its
        // own; those without a direction; the operation log.
        {names::kPurchaseReceipts, {}, QStringLiteral("1"), {}, Qt::AscendingOrder, kPagesOfRows},
        {names::kPurchaseReceipts, {}, QStringLiteral("1"), QStringLiteral("supplier"), Qt::AscendingOrder, kPagesOfRows},
        {names::kPurchaseReceipts, {}, QStringLiteral("1"), QStringLiteral("date"), Qt::DescendingOrder, kPagesOfRows},
        {names::kPurchaseOrders},
        {names::kSalesOrders},
        {names::kReceipts},
        {names::kPayments},
        {names::kTransfers},
        {names::kPackingLists},
        {names::kStocktakings},
        {names::kDeductions},
        {names::kOperationLog},
        // Report results, in the order their rows were written.
        {names::kSalesReportResult, {}, {}, {}, Qt::AscendingOrder, kPagesOfRows},
        {names::kPurchaseReportResult},
        {names::kGrossProfitReportResult},
        {names::kStockQueryResult},
    };
    QSqlQuery settings(module->connection());
    if (postgres()) {
        ASSERT_TRUE(settings.exec(QStringLiteral("SET enable_sort = off")));
    }
    for (const ListCase &c : cases) {
        SCOPED_TRACE(c.dataset.toStdString() + " sorted by " + c.sortColumn.toStdString());
        if (!c.master.isEmpty()) { // its master on a row of its own
            Dataset *master = module->dataset(c.master);
            ASSERT_TRUE(master->open());
            if (master->isEmpty())
                fill(*master, {c.master});
        }
        Dataset *list = module->dataset(c.dataset);
        ASSERT_TRUE(list && list->isPaged());
        if (!c.direction.isEmpty()) {
            store::ListFilter filter;
            filter.direction = c.direction;
            list->setListFilter(filter);
        }
        list->setSorting({});
        ASSERT_TRUE(list->open());
        fill(*list, c);
        list->setSorting(c.sortColumn, c.order);
        ASSERT_TRUE(list->refresh(false)); // as a click on the title does
        const auto &pages = static_cast<const PagedDataset &>(*list);
        const int last = (list->rowCount() - 1) / PagedDataset::kPageRows;
        for (int page : {0, last / 2, last}) {
            const store::dialect::Condition statement = pages.pageStatement(page);
            ASSERT_FALSE(statement.sql.isEmpty());
            const QString steps = plan(statement);
            EXPECT_FALSE(steps.contains(postgres() ? QStringLiteral("Sort") : QStringLiteral("TEMP B-TREE")))
                << "page " << page << "\n" << statement.sql.toStdString() << "\n" << steps.toStdString();
        }
        list->close();
    }
}

// An account set an earlier version made gets the list indexes when it is connected, and on
// PostgreSQL loses the plain indexes they replace there.
TEST_F(ListIndexTest, AnEarlierAccountSetGetsTheListIndexesWhenConnected)
{
    const bool onPostgres = postgres();
    const QStringList made = onPostgres ? QStringList{QStringLiteral("index_货品_goodstype_rowid"),
                                                      QStringLiteral("index_货品_goodstype_name_rowid"),
                                                      QStringLiteral("index_purchase_supplier_rowid"),
                                                      QStringLiteral("index_operationlog_logid_rowid")}
                                        : QStringList{QStringLiteral("index_货品_goodstype_name"), QStringLiteral("index_客户_customertype")};
    const QStringList replaced = onPostgres ? QStringList{QStringLiteral("index_货品_goodstype"), QStringLiteral("index_purchase_supplier"),
                                                          QStringLiteral("index_purchase_date")}
                                            : QStringList{};
    const auto present = [&](const QString &index) {
        return scalar(onPostgres ? QStringLiteral("SELECT count(*) FROM pg_indexes WHERE indexname = '%1'").arg(index)
                                 : QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = '%1'").arg(index))
               == QStringLiteral("1");
    };
    for (const QString &index : made)
        sql(QStringLiteral("DROP INDEX %1").arg(store::dialect::quote(index)));
    for (const QString &index : replaced) // as the earlier version made it
        sql(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                .arg(store::dialect::quote(index), index.section(u'_', 1, 1), index.section(u'_', 2)));
    module->disconnect();
    ASSERT_TRUE(module->connectTo(QStringLiteral("T01"))) << messages.shownTexts().join(QLatin1Char('\n')).toStdString();
    for (const QString &index : made)
        EXPECT_TRUE(present(index)) << index.toStdString();
    for (const QString &index : replaced)
        EXPECT_FALSE(present(index)) << index.toStdString();
}
