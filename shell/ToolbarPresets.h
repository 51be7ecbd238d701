#pragma once
// The toolbar presets of the main window, held as data: which toolbar buttons each preset
// (the hidden commands Button1 … Button14 that children invoke) enables.

#include "components/Workbench.h"

namespace shell {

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
