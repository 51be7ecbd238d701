#pragma once
// The main window's command routing and toolbar presets, held as data: which hidden button of
// which child each toolbar command presses, and which toolbar buttons each preset enables.

#include "components/Workbench.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace shell {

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

// Toolbar buttons that presets switch, by group.
enum class ToolGroup { Print, Edit, SaveCancel, ReverseAudit, CancelAudit, Post, Unpost, Tools, Summaries };

enum class ToolState {
    Keep,   // left as it is
    On,
    Off,
    Right,  // on while the user may cancel audits
    Rights, // each summary button on while its navigation entry is enabled
};

struct PresetRow {
    components::ToolbarPreset preset;
    ToolState states[9]; // by ToolGroup
};

const PresetRow &presetRow(components::ToolbarPreset preset);

} // namespace shell
