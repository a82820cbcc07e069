#pragma once

// frmFolder: finding the game's folder from inside the editor, for a player
// who started it somewhere else (a double-click starts it where it lies).

#include <filesystem>
#include <optional>
#include <vector>

#include "toolkit/window_description.h"

namespace vexlan {

constexpr const char* kFolderWindowName = "frmFolder";

// What frmFolder shares while it is open, and what it leaves behind.
struct FolderWindowState {
    std::filesystem::path current;  // the folder listed; the working directory when empty
    // The list's items, by position: where each leads, and whether saved games are there.
    std::vector<std::filesystem::path> entries;
    std::vector<bool> holdsGames;
    std::optional<std::filesystem::path> chosen;  // set when the window closes with a choice
};

// frmFolder: its layout and bindings. The handlers work on `state`.
tk::WindowDescription DescribeFolderWindow(FolderWindowState& state);

}  // namespace vexlan
