#pragma once
// The commands of the main window's toolbar, menus and context menus, which the active child
// window runs, and the toolbar states in which a window offers them. The main window asks the
// active child whether it can run a command (ChildWindow::canRun) to enable its buttons and
// entries, and runs it there (ChildWindow::run).

#include <QString>
#include <QVector>

#include <initializer_list>

namespace components {

// In toolbar order. Unfreeze has no button of its own: the freeze button toggles between the two.
// Import has none either: the "文件(&F)" menu's "从Excel导入..." runs it.
enum class Command {
    Add, Modify, Delete, Save, Cancel, Reverse, Audit, CancelAudit, Post, Unpost,
    Freeze, BestFit, RestoreWidths, Preview, Print, BatchAudit, BatchPost, Unfreeze, Import,
};

struct CommandInfo {
    Command command;
    QString hint;         // the toolbar button's hint
    bool closeQueryFirst; // "冲销" and every command after it ask the child's close query first
};

// Every command with a toolbar button, in toolbar order.
const QVector<CommandInfo> &toolbarCommands();

// A set of commands.
class CommandSet {
public:
    constexpr CommandSet() = default;
    constexpr CommandSet(std::initializer_list<Command> commands)
    {
        for (Command c : commands)
            m_bits |= bit(c);
    }

    constexpr bool contains(Command c) const { return (m_bits & bit(c)) != 0; }
    constexpr CommandSet operator|(CommandSet other) const { return fromBits(m_bits | other.m_bits); }
    constexpr CommandSet without(CommandSet other) const { return fromBits(m_bits & ~other.m_bits); }
    constexpr bool operator==(const CommandSet &) const = default;

private:
    static constexpr unsigned bit(Command c) { return 1u << unsigned(c); }
    static constexpr CommandSet fromBits(unsigned bits)
    {
        CommandSet s;
        s.m_bits = bits;
        return s;
    }
    unsigned m_bits = 0;
};

// What the toolbar offers while a window is in one of its states: the window's commands, and
// whether the main window's own look-ups (the colour table and the three summaries) are offered
// beside them. A window's states are a table of these per window shape.
struct ToolbarState {
    CommandSet commands;
    bool lookups = false;
    constexpr bool operator==(const ToolbarState &) const = default;
};

} // namespace components
