/*
 * Lists the navigation bar as fixed tables: six groups, and entries giving group, position,
 * caption, child window class, whether the size check applies, and icon name. Both tables are
 * built once on first use and returned by reference, so pointers from findNavigationEntry stay
 * valid for the program's life. menuId turns an entry's place into the rights code that menu
 * rights use.
 */
#include "NavigationCatalogue.h"

namespace store {

QString NavigationEntry::menuId() const
{
    // Example: group 4, position 5 gives "405"; group 1, position 0 gives "100".
    return QString::number(group) + QString::number(position).rightJustified(2, QLatin1Char('0'));
}

const QVector<NavigationGroup> &navigationGroups()
{
    // Group numbers run 1 to 6, matching the group values used by the entries below.
    static const QVector<NavigationGroup> groups = {
        {1, QStringLiteral("基本资料")}, {2, QStringLiteral("采购资料")}, {3, QStringLiteral("销售管理")},
        {4, QStringLiteral("库存管理")}, {5, QStringLiteral("财务管理")}, {6, QStringLiteral("系统管理")},
    };
    return groups;
}

const QVector<NavigationEntry> &navigationEntries()
{
    // Thirty entries, listed group by group with positions from 0 and no gaps. The fifth value,
    // sizeCheck, is true for GoodsWindow, every entry of groups 2 to 4 and
    // GrossProfitReportWindow, and false elsewhere.
    static const QVector<NavigationEntry> entries = {
        {1, 0, QStringLiteral("货品资料"), QStringLiteral("GoodsWindow"), true, QStringLiteral("goods")},
        {1, 1, QStringLiteral("厂商资料"), QStringLiteral("SuppliersWindow"), false, QStringLiteral("suppliers")},
        {1, 2, QStringLiteral("客户资料"), QStringLiteral("CustomersWindow"), false, QStringLiteral("customers")},
        {1, 3, QStringLiteral("部门资料"), QStringLiteral("DepartmentsWindow"), false, QStringLiteral("departments")},
        {1, 4, QStringLiteral("员工资料"), QStringLiteral("EmployeesWindow"), false, QStringLiteral("employees")},
        {1, 5, QStringLiteral("仓库资料"), QStringLiteral("WarehousesWindow"), false, QStringLiteral("warehouses")},
        {1, 6, QStringLiteral("尺码资料"), QStringLiteral("SizesWindow"), false, QStringLiteral("sizes")},
        {1, 7, QStringLiteral("品牌资料"), QStringLiteral("BrandsWindow"), false, QStringLiteral("brands")},
        {1, 8, QStringLiteral("其他资料"), QStringLiteral("ReferenceListsWindow"), false, QStringLiteral("other-lists")},
        {2, 0, QStringLiteral("采购收货单"), QStringLiteral("PurchaseReceiptWindow"), true, QStringLiteral("purchase-receipt")},
        {2, 1, QStringLiteral("采购退货单"), QStringLiteral("PurchaseReturnWindow"), true, QStringLiteral("purchase-return")},
        {2, 2, QStringLiteral("采购汇总表"), QStringLiteral("PurchaseReportWindow"), true, QStringLiteral("purchase-summary")},
        {2, 3, QStringLiteral("采购订单"), QStringLiteral("PurchaseOrderWindow"), true, QStringLiteral("purchase-order")},
        {3, 0, QStringLiteral("销售发货单"), QStringLiteral("SalesDeliveryWindow"), true, QStringLiteral("sales-delivery")},
        {3, 1, QStringLiteral("销售退货单"), QStringLiteral("SalesReturnWindow"), true, QStringLiteral("sales-return")},
        {3, 2, QStringLiteral("销售汇总表"), QStringLiteral("SalesReportWindow"), true, QStringLiteral("sales-summary")},
        {3, 3, QStringLiteral("销售订单"), QStringLiteral("SalesOrderWindow"), true, QStringLiteral("sales-order")},
        {4, 0, QStringLiteral("进仓单"), QStringLiteral("StockInWindow"), true, QStringLiteral("stock-in")},
        {4, 1, QStringLiteral("出仓单"), QStringLiteral("StockOutWindow"), true, QStringLiteral("stock-out")},
        {4, 2, QStringLiteral("转仓单"), QStringLiteral("TransferWindow"), true, QStringLiteral("stock-transfer")},
        {4, 3, QStringLiteral("盘点单"), QStringLiteral("StocktakingWindow"), true, QStringLiteral("stocktaking")},
        {4, 4, QStringLiteral("库存汇总表"), QStringLiteral("StockQueryWindow"), true, QStringLiteral("stock-summary")},
        {4, 5, QStringLiteral("装箱单"), QStringLiteral("PackingListWindow"), true, QStringLiteral("packing-list")},
        {5, 0, QStringLiteral("付款单"), QStringLiteral("PaymentWindow"), false, QStringLiteral("payment")},
        {5, 1, QStringLiteral("收款单"), QStringLiteral("ReceiptWindow"), false, QStringLiteral("receipt")},
        {5, 2, QStringLiteral("利润表"), QStringLiteral("GrossProfitReportWindow"), true, QStringLiteral("gross-profit")},
        {5, 3, QStringLiteral("扣款单"), QStringLiteral("DeductionWindow"), false, QStringLiteral("deduction")},
        {6, 0, QStringLiteral("人员权限"), QStringLiteral("UsersWindow"), false, QStringLiteral("users-rights")},
        {6, 1, QStringLiteral("备份恢复"), QStringLiteral("BackupRestoreChooser"), false, QStringLiteral("backup-restore")},
        {6, 2, QStringLiteral("操作日志"), QStringLiteral("OperationLogWindow"), false, QStringLiteral("operation-log")},
    };
    return entries;
}

const NavigationEntry *findNavigationEntry(const QString &caption)
{
    // A linear search by exact caption; the captions are all distinct, so at most one matches. An
    // unknown caption gives nullptr.
    for (const NavigationEntry &e : navigationEntries())
        if (e.caption == caption)
            return &e;
    return nullptr;
}

} // namespace store
