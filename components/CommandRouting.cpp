#include "CommandRouting.h"

#include <QHash>

namespace components {

const QVector<CommandInfo> &routedCommands()
{
    static const QVector<CommandInfo> commands = {
        {Command::Add, QStringLiteral("增加"), false},
        {Command::Modify, QStringLiteral("修改"), false},
        {Command::Delete, QStringLiteral("删除"), false},
        {Command::Save, QStringLiteral("保存"), false},
        {Command::Cancel, QStringLiteral("取消"), false},
        {Command::Reverse, QStringLiteral("冲销"), true},
        {Command::Audit, QStringLiteral("审核"), true},
        {Command::CancelAudit, QStringLiteral("取消审核"), true},
        {Command::Post, QStringLiteral("记帐"), true},
        {Command::Unpost, QStringLiteral("反记帐"), true},
        {Command::Freeze, QStringLiteral("冻结字段"), true},
        {Command::BestFit, QStringLiteral("最合适列宽"), true},
        {Command::RestoreWidths, QStringLiteral("取消列宽"), true},
        {Command::Preview, QStringLiteral("打印预览"), true},
        {Command::Print, QStringLiteral("打印"), true},
        {Command::BatchAudit, QStringLiteral("批量审核"), true},
        {Command::BatchPost, QStringLiteral("批量记帐"), true},
    };
    return commands;
}

const CommandInfo *findCommand(const QString &hint)
{
    for (const CommandInfo &c : routedCommands())
        if (c.hint == hint)
            return &c;
    return nullptr;
}

namespace {

// Per window, the buttons of 增加 … 打印 in toolbar order ("-": not taken; "a/b": the freeze
// pair), then batch audit and batch post.
struct RouteRow {
    const char *window;
    const char *buttons;
};

const char *const kMasterData = "Button1 Button2 Button3 Button4 Button5 - - - - - - - - - - - -";

const RouteRow kRoutes[] = {
    {"GoodsWindow", kMasterData}, {"SuppliersWindow", kMasterData}, {"CustomersWindow", kMasterData}, {"WarehousesWindow", kMasterData},
    {"SizesWindow", kMasterData}, {"ReferenceListsWindow", kMasterData}, {"DepartmentsWindow", kMasterData}, {"BrandsWindow", kMasterData},
    {"EmployeesWindow", kMasterData}, {"UsersWindow", kMasterData}, {"DeductionWindow", kMasterData},
    {"PurchaseReceiptWindow", "Button1 Button2 Button3 Button4 Button5 Button30 Button21 Button23 Button38 Button39 Button24/Button25 Button26 Button27 Button34 Button35 Button22 -"},
    {"SalesDeliveryWindow", "Button1 Button2 Button3 Button4 Button5 Button28 Button21 Button23 Button38 Button39 Button24/Button25 Button26 Button27 Button34 Button35 - -"},
    {"StockInWindow", "Button1 Button2 Button3 Button4 Button5 Button28 Button21 Button23 Button24 Button26 Button29/Button30 Button31 Button32 Button34 Button35 Button22 Button25"},
    {"StockOutWindow", "Button1 Button2 Button3 Button4 Button5 Button28 Button21 Button23 Button24 Button26 Button29/Button30 Button31 Button32 Button34 Button35 Button22 Button25"},
    {"TransferWindow", "Button1 Button2 Button3 Button4 Button5 Button28 Button21 Button23 - - Button24/Button25 Button26 Button27 Button33 Button34 Button22 -"},
    {"StocktakingWindow", "Button1 Button2 Button3 Button4 Button5 Button28 Button31 Button33 - - Button26/Button27 Button29 Button30 Button38 Button39 Button32 -"},
    {"PurchaseReturnWindow", "Button1 Button2 Button3 Button4 Button5 Button21 Button22 Button23 Button30 Button31 Button24/Button25 Button26 Button27 Button35 Button36 Button28 Button32"},
    {"SalesReturnWindow", "Button1 Button2 Button3 Button4 Button5 Button28 Button21 Button23 Button39 Button40 Button24/Button25 Button26 Button27 Button34 Button35 Button22 -"},
    {"PaymentWindow", "Button1 Button2 Button3 Button4 Button5 Button21 Button11 Button13 Button14 Button16 Button17/Button18 Button19 Button20 Button24 Button25 Button12 Button15"},
    {"ReceiptWindow", "Button1 Button2 Button3 Button4 Button5 Button21 Button11 Button13 Button14 Button16 Button17/Button18 Button19 Button20 Button24 Button25 Button12 Button15"},
    {"StockQueryWindow", "- - - - - - - - - - - - - Button13 Button12 - -"},
    {"SalesReportWindow", "- - - - - - - - - - Button12/Button13 Button14 Button15 Button17 Button16 - -"},
    {"PurchaseReportWindow", "- - - - - - - - - - Button12/Button13 Button14 Button15 Button17 Button16 - -"},
    {"GrossProfitReportWindow", "- - - - - - - - - - Button12/Button13 Button14 Button15 Button17 Button16 - -"},
    {"PurchaseOrderWindow", "Button1 Button2 Button3 Button4 Button5 Button32 Button21 Button23 Button24 Button26 - - - Button34 Button35 Button22 Button25"},
    {"SalesOrderWindow", "Button1 Button2 Button3 Button4 Button5 Button33 Button21 Button23 Button24 Button26 - - - Button34 Button35 Button22 Button25"},
    {"PackingListWindow", "Button1 Button2 Button3 Button4 Button5 Button28 Button21 Button23 - - Button24/Button25 Button26 Button27 Button33 Button34 Button22 -"},
};

const QHash<QString, QStringList> &routes()
{
    static const QHash<QString, QStringList> table = [] {
        QHash<QString, QStringList> t;
        for (const RouteRow &r : kRoutes)
            t.insert(QString::fromLatin1(r.window), QString::fromLatin1(r.buttons).split(QLatin1Char(' ')));
        return t;
    }();
    return table;
}

} // namespace

QString routeFor(const QString &window, Command command, bool unfreeze)
{
    const QStringList row = routes().value(window);
    const int index = int(command);
    if (index >= row.size() || row[index] == QLatin1String("-"))
        return {};
    const QString cell = row[index];
    if (command == Command::Freeze)
        return cell.section(QLatin1Char('/'), unfreeze ? 1 : 0, unfreeze ? 1 : 0);
    return cell;
}

} // namespace components
