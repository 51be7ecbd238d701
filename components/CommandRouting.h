#pragma once
// The routing of the main window's commands, held as data: which hidden button of which child
// window each toolbar command presses. The main window routes by it; a child window builds its
// hidden buttons from it, so the two can never disagree.

#include <QString>
#include <QVector>

namespace components {

// Toolbar commands that are routed to the active child, in toolbar order.
enum class Command {
    Add, Modify, Delete, Save, Cancel, Reverse, Audit, CancelAudit, Post, Unpost,
    Freeze, BestFit, RestoreWidths, Preview, Print, BatchAudit, BatchPost,
};

struct CommandInfo {
    Command command;
    QString hint;       // the toolbar button's hint
    bool closeQueryFirst; // "冲销" and every command after it ask the child's close query first
};

const QVector<CommandInfo> &routedCommands();
const CommandInfo *findCommand(const QString &hint);

// The child's button for a command; for Freeze, UNFREEZE picks the second button.
// Empty when the child does not take the command.
QString routeFor(const QString &window, Command command, bool unfreeze = false);

} // namespace components
