#pragma once

// Questions tests ask of saved games that the editor itself never needs.

#include <filesystem>
#include <optional>
#include <string>

#include "editor/savegame/savegame.h"

namespace vexlan::support {

// "SAVE1.GAM: No such file or directory".
inline std::string Message(const FileError& error) {
    return error.file + ": " + error.reason;
}

// The layout of the slot's file as opening it decides; empty when the slot
// has no regular file that can be read. The file is opened for reading only
// and closed again.
inline std::optional<SaveLayout> SlotLayout(int slot, const std::filesystem::path& dir) {
    const OpenResult opened = OpenSlot(slot, dir, OpenFor::kReading);
    if (!opened.game) return std::nullopt;
    return opened.game->Layout();
}

}  // namespace vexlan::support
