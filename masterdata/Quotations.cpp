/*
 * Holds the table of columns in other tables that store a master row's code or name as text, and
 * counts the rows that quote a value. buildQuotations assembles the table, and quotations() keeps
 * it in a function-local static built on first use. quotedColumns and quotingRows search that
 * table by case-insensitive table and column names. quotingRows runs one bound COUNT query per
 * quoting column, adds the counts and stops at the first failure.
 */
#include "Quotations.h"

#include "store/Columns.h"
#include "store/DataModule.h"
#include "store/SqlDialect.h"

namespace masterdata {

namespace {

using namespace store::columns;

// The columns COLUMN of TABLES, as "table.column".
QStringList in(std::initializer_list<const char *> tables, const QString &column)
{
    // Example: in({"purchase", "sales"}, "x") gives "purchase.x" and "sales.x". Lists are joined
    // with "+" so that one master entry can gather quoting columns with different names.
    QStringList places;
    for (const char *table : tables)
        places << QString::fromUtf8(table) + QLatin1Char('.') + column;
    return places;
}

// Master tables and the columns that quote them (report work tables are scratch and left out).
QVector<Quotation> buildQuotations()
{
    const auto master = [](const char *table) { return QString::fromUtf8(table); };
    // Each entry is {master table, quoted column, quoting "table.column" places}. A table can
    // quote one master through several columns, as stockmove does with its in and out warehouse.
    return {
        {master("GoodsType"), kGoodsTypeName, in({"货品", "GoodTypesize"}, kGoodsType)},
        {master("Sizegroup"), kSizeGroup, in({"GoodsType"}, kSizeGroup) + in({"sizegrooupsize"}, kMemberSizeGroup)},
        {master("货品"), kGoodsId,
         in({"货品颜色"}, kColourGoodsId)
             + in({"货品材料", "采购订单单据", "purchasedetail", "salesorderdetail", "salesdetail", "stockdetail",
                   "stockmovedetail", "boxupdetail", "stocktakingdetail", "barcode"},
                  kGoodsId)},
        {master("品牌"), kBrand,
         in({"货品", "系列"}, kBrand) + in({"部门"}, kBrandBand) + in({"purchasedetail", "salesdetail", "stockdetail"}, kBrand)
             + in({"stockmovedetail", "stocktakingdetail"}, kBrandBand)},
        {master("厂商类别"), kSupplierTypeName, in({"供应商"}, kSupplierType)},
        {master("客户类别"), kCustomerType, in({"客户"}, kCustomerType)},
        {master("仓库类别"), kWarehouseType, in({"仓库"}, kWarehouseType)},
        {master("部门类别"), kDepartmentTypeName, in({"部门"}, kDepartmentType)},
        {master("员工类别"), kEmployeeType, in({"员工"}, kEmployeeType)},
        {master("供应商"), kSupplierName,
         in({"货品"}, kSupplier) + in({"品牌"}, kBrandSupplier)
             + in({"部门", "采购订单列表", "purchase", "paymentdetail"}, kSupplier)},
        {master("客户"), kCustomer, in({"salesorder", "sales", "receival", "deduct"}, kCustomer)},
        {master("仓库"), kWarehouseName,
         in({"purchase", "sales", "stock"}, kWarehouse) + in({"stockmove"}, kWarehouseIn) + in({"stockmove"}, kWarehouseOut)
             + in({"stocktaking"}, kWarehouse)},
        {master("部门"), kDepartment,
         in({"仓库", "员工", "clientright", "采购订单列表", "purchase", "salesorder", "sales", "stock", "stockmove", "boxup",
             "stocktaking", "paymentdetail", "receival", "deduct"},
            kDepartment)},
        {master("员工"), kEmployee,
         in({"采购订单列表", "purchase", "salesorder", "sales", "stock", "stockmove", "boxup", "stocktaking",
             "paymentdetail", "receival", "deduct"},
            kEmployee)},
    };
}

// Table and column names are matched without regard to case, so "sizegroup" finds the "Sizegroup"
// entry.
bool same(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

const QVector<Quotation> &quotations()
{
    static const QVector<Quotation> table = buildQuotations();
    return table;
}

QStringList quotedColumns(const QString &table)
{
    QStringList columns;
    for (const Quotation &q : quotations())
        if (same(q.table, table))
            columns << q.column;
    return columns;
}

store::Fetched<int> quotingRows(store::AccountSetData &data, const QString &table, const QString &column, const QVariant &value)
{
    // An empty value counts as quoted nowhere, and no query is run. A variant whose text is empty
    // takes this path too.
    if (value.isNull() || value.toString().isEmpty())
        return 0;
    int rows = 0;
    for (const Quotation &q : quotations()) {
        if (!same(q.table, table) || !same(q.column, column))
            continue;
        for (const QString &quoting : q.quotedBy) {
            // The place is split at the first dot: "purchase.x" gives table "purchase" and column
            // "x".
            const QString quotingTable = quoting.section(QLatin1Char('.'), 0, 0);
            const QString quotingColumn = quoting.section(QLatin1Char('.'), 1);
            // Both names go through the dialect's quoting, and the value is bound rather than
            // written into the SQL text.
            const store::Fetched<QVariant> quoted =
                data.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                .arg(store::dialect::quote(quotingTable), store::dialect::quote(quotingColumn)),
                            {value});
            // A failed count ends the whole check with that failure, and the partial sum is
            // dropped.
            if (!quoted)
                return quoted.outcome();
            // Counts are added per column, so a stockmove row naming the same warehouse as both
            // its in and out warehouse counts twice.
            rows += quoted.value().toInt();
        }
    }
    return rows;
}

} // namespace masterdata
