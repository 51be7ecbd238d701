#include "Quotations.h"

#include "store/DataModule.h"
#include "store/SqlDialect.h"

namespace masterdata {

namespace {

struct QuotationRow {
    const char *table;
    const char *column;
    const char *quotedBy; // "table.column" separated by blanks
};

// Master tables and the columns that quote them (report work tables are scratch and left out).
constexpr QuotationRow kQuotations[] = {
    {"GoodsType", "GoodType", "货品.goodstype GoodTypesize.goodstype"},
    {"Sizegroup", "SizeGroup", "GoodsType.SizeGroup sizegrooupsize.Sizegroup"},
    {"货品", "goodsid",
     "货品颜色.goodsID 货品材料.goodsid 采购订单单据.goodsid purchasedetail.goodsid salesorderdetail.goodsid "
     "salesdetail.goodsid stockdetail.goodsid stockmovedetail.goodsid boxupdetail.goodsid stocktakingdetail.goodsid "
     "barcode.goodsid"},
    {"品牌", "brand",
     "货品.brand 系列.brand 部门.band purchasedetail.brand salesdetail.brand stockdetail.brand "
     "stockmovedetail.band stocktakingdetail.band"},
    {"厂商类别", "factoryType", "供应商.factorytype"},
    {"客户类别", "customertype", "客户.customertype"},
    {"仓库类别", "warehousetype", "仓库.warehousetype"},
    {"部门类别", "depatmenttype", "部门.departmenttype"},
    {"员工类别", "employeeType", "员工.employeeType"},
    {"供应商", "suppier",
     "货品.supplier 品牌.Supplier 部门.supplier 采购订单列表.supplier purchase.supplier paymentdetail.supplier"},
    {"客户", "customer", "salesorder.customer sales.customer receival.customer deduct.customer"},
    {"仓库", "warehousename",
     "purchase.warehouse sales.warehouse stock.warehouse stockmove.warehouseinid stockmove.warehouseoutid "
     "stocktaking.warehouse"},
    {"部门", "department",
     "仓库.department 员工.department clientright.department 采购订单列表.department purchase.department "
     "salesorder.department sales.department stock.department stockmove.department boxup.department "
     "stocktaking.department paymentdetail.department receival.department deduct.department"},
    {"员工", "employee",
     "采购订单列表.employee purchase.employee salesorder.employee sales.employee stock.employee "
     "stockmove.employee boxup.employee stocktaking.employee paymentdetail.employee receival.employee "
     "deduct.employee"},
};

bool same(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

const QVector<Quotation> &quotations()
{
    static const QVector<Quotation> table = [] {
        QVector<Quotation> t;
        for (const QuotationRow &row : kQuotations)
            t.push_back({QString::fromUtf8(row.table), QString::fromUtf8(row.column),
                         QString::fromUtf8(row.quotedBy).split(QLatin1Char(' '), Qt::SkipEmptyParts)});
        return t;
    }();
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
    if (value.isNull() || value.toString().isEmpty())
        return 0;
    int rows = 0;
    for (const Quotation &q : quotations()) {
        if (!same(q.table, table) || !same(q.column, column))
            continue;
        for (const QString &quoting : q.quotedBy) {
            const QString quotingTable = quoting.section(QLatin1Char('.'), 0, 0);
            const QString quotingColumn = quoting.section(QLatin1Char('.'), 1);
            const store::Fetched<QVariant> quoted =
                data.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                .arg(store::dialect::quote(quotingTable), store::dialect::quote(quotingColumn)),
                            {value});
            if (!quoted)
                return quoted.outcome();
            rows += quoted.value().toInt();
        }
    }
    return rows;
}

} // namespace masterdata
