#pragma once

// vexlan-editor --list: what each of the seven slots holds, read without a
// terminal and without writing, as an aligned table or as JSON.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/savegame/savegame.h"
#include "toolkit/glyphs.h"

namespace vexlan {

enum class SlotContent { kMissing, kEmpty, kUnreadable, kGame };

struct ListedColony {
    int record = 0;    // planet record number, 0 ... 107
    std::string name;  // raw bytes, as the colony list holds them
    ColonyValues values;
};

struct ListedLeader {
    int index = 0;
    std::string name;  // raw bytes, as the leader list holds them
    std::vector<ListedColony> colonies;
};

// The slot of a file listed by its name.
constexpr int kNoSlot = 0;

struct ListedSlot {
    int slot = kNoSlot;
    std::string fileName;  // the slot's file as found in the directory, or as named
    // Every name of the slot's file in the directory when there are several
    // (SAVE1.GAM and save1.gam); empty otherwise.
    std::vector<std::string> spellings;
    SlotContent content = SlotContent::kMissing;
    std::string reason;                           // why it could not be read (kUnreadable)
    SaveLayout layout = SaveLayout::kDocumented;  // kGame
    std::optional<std::int64_t> size;             // kGame: the file's, when it could be told
    std::vector<ListedLeader> leaders;
};

// Reads every slot of `dir` the way the editor does. Nothing is written,
// created or deleted.
std::vector<ListedSlot> ListSlots(const std::filesystem::path& dir);
// Reads each file as a slot is read, whatever its name (a copy in VXLNBAK).
std::vector<ListedSlot> ListFiles(const std::vector<std::filesystem::path>& files);

// Every slot file that is there could be read (missing and empty slots count).
bool EverySlotRead(const std::vector<ListedSlot>& slots);

// Names are shown through `glyphs`, the screen's own conversion.
std::string ListingText(const std::vector<ListedSlot>& slots, const tk::GlyphTable& glyphs);
// A JSON array, one object per slot (one per line); names as UTF-8 glyphs.
std::string ListingJson(const std::vector<ListedSlot>& slots);

}  // namespace vexlan
