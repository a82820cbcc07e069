#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>

#include "editor/savegame/savegame.h"
#include "toolkit/window_description.h"

namespace vexlan {

// What the main window's handlers share for the whole run.
struct MainWindowState {
    std::unique_ptr<SavedGame> game;  // the open saved game, if any
    ColonyOffsets colonyOffsets;
    // The colony in the boxes and lists as it was read for showing: Write
    // Changes writes only while the file still holds what the user saw.
    std::optional<ShownColony> shownColony;
    std::filesystem::path directory = ".";  // where the saved games are
};

// Where frmMain shows a colony field: a number in the box Text1(index), a code
// in the list List1(index).
struct ValueControl {
    const ColonyField* field;
    int index;
    // The item a code list shows for a stored code above its texts.
    int shownAbove = -1;
};
// One for every colony field, in tab order.
std::span<const ValueControl> ValueControls();

// frmMain: its layout, menu tree and bindings. The handlers work on `state`.
tk::WindowDescription DescribeMainWindow(MainWindowState& state);

}  // namespace vexlan
