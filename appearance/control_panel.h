#pragma once

#include <cstdint>

#include "toolkit/attributes.h"
#include "toolkit/spec.h"

namespace vexlan {

// The Control Panel's module state: survives the window's unloading.
struct ControlPanelState {
    tk::AttributeValues FoundAttr{};
    tk::AttributeValues LoadedAttr{};
    std::int16_t LoadedWallpaper = 0;
    bool SettingsChanged = false;
    bool Loading = false;
    std::int16_t ForeCell = 0;
    std::int16_t BackCell = 0;
};

// frmColors: its layout and bindings. The handlers work on `state`.
tk::FormSpec DescribeControlPanel(ControlPanelState& state);

}  // namespace vexlan
