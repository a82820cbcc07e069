#pragma once

// A saved game read the plain way, straight from its bytes in memory: what
// the editor must list and show for them. Bytes past the end read as zero.
// The fuzz target and the model-based test hold the real code against it.
//
// Two layouts: a file of exactly 59,036 bytes whose four header words at
// 58,066 are in range is the game's 1.3 release (leaders at 57,786, as many
// as the header counts; the stars' records only, no end at a slider of 100;
// names end at their first zero byte), unless its bytes at 57,764 read as a
// documented leader table (two to six ASCII names, each padded with zeros
// and blanks) while those at 57,786 do not read as the release's (as many
// ASCII names as the header counts, each ended by a zero byte). Any other
// file is the documented layout (leaders at 57,764; up to 108 records,
// ending at 100 at +88).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/savegame/savegame.h"

namespace vexlan::plain {

struct SaveGame {
    std::string_view bytes;
    std::int64_t fileSize = -1;  // of the file the bytes start; -1: just the bytes

    std::uint8_t Byte(std::int64_t offset) const {
        return offset >= 0 && offset < static_cast<std::int64_t>(bytes.size())
                   ? static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(offset)])
                   : 0;
    }
    std::int16_t Word(std::int64_t offset) const {
        return static_cast<std::int16_t>(Byte(offset) | (Byte(offset + 1) << 8));
    }
    bool Release13() const {
        const std::int64_t size =
            fileSize >= 0 ? fileSize : static_cast<std::int64_t>(bytes.size());
        auto in = [this](std::int64_t offset, int low, int high) {
            return Word(offset) >= low && Word(offset) <= high;
        };
        return size == 59036 && in(58066, 2, 6) && in(58068, 0, 4) && in(58070, 24, 108) &&
               in(58072, 0, 3) && !(DocumentedLeaderTable() && !Release13LeaderTable());
    }
    bool Release13LeaderTable() const {
        for (int i = 0; i < Word(58066); ++i) {
            const std::int64_t entry = 57786 + 15 * i;
            if (Byte(entry) == 0 && Byte(entry + 1) == 0) return false;
            int length = 0;
            while (length < 15 && Byte(entry + length) != 0) {
                if (Byte(entry + length) < ' ' || Byte(entry + length) > '~') return false;
                ++length;
            }
            if (length == 15) return false;
        }
        return true;
    }
    bool DocumentedLeaderTable() const {
        int names = 0;
        for (; names < 6; ++names) {
            const std::int64_t entry = 57764 + 15 * names;
            if (Byte(entry) == 0 && Byte(entry + 1) == 0) break;
            bool padding = false;
            for (int i = 0; i < 15; ++i) {
                const std::uint8_t byte = Byte(entry + i);
                if (byte == 0) {
                    padding = true;
                } else if (byte < ' ' || byte > '~' || (padding && byte != ' ')) {
                    return false;
                }
            }
        }
        return names >= 2;
    }
    // `count` bytes from `offset` (in the release only those before the first
    // zero byte), blanks at the end removed.
    std::string Name(std::int64_t offset, std::int64_t count) const {
        std::string text;
        for (std::int64_t i = 0; i < count; ++i) {
            if (Release13() && Byte(offset + i) == 0) break;
            text += static_cast<char>(Byte(offset + i));
        }
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
    bool HoldsGame() const { return Word(0) != 0; }
    std::vector<std::string> Leaders() const {
        const bool release = Release13();
        const int entries = release ? Word(58066) : 6;
        std::vector<std::string> names;
        for (int i = 0; i < entries; ++i) {
            const std::int64_t entry = (release ? 57786 : 57764) + 15 * i;
            if (Byte(entry) == 0 && Byte(entry + 1) == 0) break;
            names.push_back(Name(entry, 15));
        }
        return names;
    }
    std::vector<Colony> Colonies(int leader) const {
        const bool release = Release13();
        const int records = release ? Word(58070) : 108;
        std::vector<Colony> found;
        for (int k = 0; k < records; ++k) {
            const std::int64_t r = std::int64_t{184} * k;
            if (!release && Word(r + 88) == 100) break;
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
