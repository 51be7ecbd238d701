/*
 * Lists the toolbar's commands in toolbar order, each with its button hint and whether the child's
 * close query runs first; Unfreeze and Import are left out because neither has a button.
 */
#include "CommandRouting.h"

namespace components {

const QVector<CommandInfo> &toolbarCommands()
{
    // Built once, on the first call, and shared by every caller after that. Only the first five
    // entries, Add through Cancel, skip the close query; every entry from Reverse on asks it
    // first.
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

} // namespace components
