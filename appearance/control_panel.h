#pragma once

#include <cstdint>
#include <filesystem>

#include "toolkit/attributes.h"
#include "toolkit/window_description.h"

namespace vexlan {

// The Control Panel's module state: survives the window's unloading.
struct ControlPanelState {
    tk::AttributeValues FoundAttr{};   // as found at the last load, before the file
    tk::AttributeValues LoadedAttr{};  // right after the file was applied
    std::int16_t LoadedWallpaper = 0;
    bool SettingsChanged = false;
    // Set while the window loads, and while Cancel puts the loaded scheme
    // back: the wallpaper list then changes by code, not by the user.
    bool Loading = false;
    bool RestoringLoadedScheme = false;
    std::int16_t ForeCell = 0;  // the marked cell of each palette
    std::int16_t BackCell = 0;
    std::filesystem::path settingsDir = ".";  // where VXLN2.INI lives
};

// frmColors: its layout and bindings. The handlers work on `state`.
tk::WindowDescription DescribeControlPanel(ControlPanelState& state);

}  // namespace vexlan
