#pragma once
// What a child window may ask of the main window that hosts it: the data module and message
// service, the toolbar presets that show the child's mode, and the record navigator.

#include "CommandRouting.h"

#include <QString>

class QMenu;

namespace store {
class Dataset;
class AccountSetData;
} // namespace store

namespace platform {
class MessageService;
struct PrintOutput;
} // namespace platform

namespace components {

// The toolbar states a child can switch to (the hidden preset commands of the main window).
enum class ToolbarPreset {
    Button1,  // idle: everything off
    Button2,  // document list
    Button3,  // document page
    Button4,  // document editing
    Button5,
    Button8,  // modify only
    Button9,  // master data
    Button10,
    Button11,
    Button12, // master-data editing: save and cancel
    Button13, // master-data browsing: add, modify, delete
    Button14,
};

class Workbench {
public:
    virtual ~Workbench() = default;

    virtual store::AccountSetData &data() = 0;
    virtual platform::MessageService &messages() = 0;
    virtual platform::PrintOutput &printOutput() = 0;

    virtual void applyPreset(ToolbarPreset preset) = 0;
    // Switches one routed command on or off after a preset (a window that never takes it).
    virtual void setCommandEnabled(Command command, bool enabled) = 0;
    // Hands a dataset to the record navigator; nullptr detaches it (while a row is edited).
    virtual void attachNavigator(store::Dataset *dataset) = 0;
    // The main window's context menus for document lists: 1 for the purchase and sales
    // windows (with post and unpost), 2 for the others; each entry presses the toolbar button.
    virtual QMenu *listContextMenu(int which) = 0;
};

} // namespace components
