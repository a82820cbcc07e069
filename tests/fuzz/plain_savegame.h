#pragma once

// A saved game read the plain way, straight from its bytes in memory: what
// the editor must list and show for them. Bytes past the end read as zero.
// The fuzz target and the model-based test hold the real code against it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/savegame/savegame.h"

namespace vexlan::plain {

struct SaveGame {
    std::string_view bytes;

    std::uint8_t Byte(std::int64_t offset) const {
        return offset >= 0 && offset < static_cast<std::int64_t>(bytes.size())
                   ? static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(offset)])
                   : 0;
    }
    std::int16_t Word(std::int64_t offset) const {
        return static_cast<std::int16_t>(Byte(offset) | (Byte(offset + 1) << 8));
    }
    // `count` bytes from `offset`, blanks at the end removed.
    std::string Name(std::int64_t offset, std::int64_t count) const {
        std::string text;
        for (std::int64_t i = 0; i < count; ++i) text += static_cast<char>(Byte(offset + i));
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
    bool HoldsGame() const { return Word(0) != 0; }
    std::vector<std::string> Leaders() const {
        std::vector<std::string> names;
        for (int i = 0; i < 6; ++i) {
            const std::int64_t entry = 57764 + 15 * i;
            if (Byte(entry) == 0 && Byte(entry + 1) == 0) break;
            names.push_back(Name(entry, 15));
        }
        return names;
    }
    std::vector<Colony> Colonies(int leader) const {
        std::vector<Colony> found;
        for (int k = 0; k < 108; ++k) {
            const std::int64_t r = 184 * k;
            if (Word(r + 88) == 100) break;
            if (Word(r + 54) == leader) found.push_back({Name(r, 9), r});
        }
        return found;
    }
    ColonyValues Values(std::int64_t r) const {
        return {Word(r + 30), Word(r + 52), Word(r + 32), Word(r + 38),
                Word(r + 40), Word(r + 58), Word(r + 62), Word(r + 94)};
    }
};

}  // namespace vexlan::plain
