#include "ToolbarPresets.h"

namespace shell {

using components::ToolbarPreset;

const PresetRow &presetRow(ToolbarPreset preset)
{
    constexpr ToolState K = ToolState::Keep, N = ToolState::On, F = ToolState::Off, R = ToolState::Right,
                        S = ToolState::Rights;
    // Print, Edit, SaveCancel, ReverseAudit, CancelAudit, Post, Unpost, Tools, Summaries
    static const PresetRow rows[] = {
        {ToolbarPreset::Button1, {F, F, F, F, F, F, F, F, F}},
        {ToolbarPreset::Button2, {N, N, F, N, R, N, N, N, S}},
        {ToolbarPreset::Button3, {N, N, F, F, F, F, F, N, S}},
        {ToolbarPreset::Button4, {N, F, N, F, F, F, F, N, S}},
        {ToolbarPreset::Button5, {N, F, F, F, F, F, F, F, F}},
        {ToolbarPreset::Button9, {F, N, F, F, F, F, F, F, F}},
        {ToolbarPreset::Button10, {N, N, N, N, R, N, N, N, S}},
        {ToolbarPreset::Button11, {N, F, F, F, F, F, F, N, S}},
        {ToolbarPreset::Button12, {K, F, N, K, K, K, K, K, K}},
        {ToolbarPreset::Button13, {K, N, F, K, K, K, K, K, K}},
        {ToolbarPreset::Button14, {N, N, F, N, R, F, F, N, S}},
        // Button8 (modify only) is handled by the main window: modify on, add and delete off.
        {ToolbarPreset::Button8, {K, K, F, K, K, K, K, K, K}},
    };
    for (const PresetRow &r : rows)
        if (r.preset == preset)
            return r;
    return rows[0];
}

} // namespace shell
