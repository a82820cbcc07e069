#pragma once

#include <filesystem>
#include <memory>
#include <optional>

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

// frmMain: its layout, menu tree and bindings. The handlers work on `state`.
tk::WindowDescription DescribeMainWindow(MainWindowState& state);

}  // namespace vexlan
