/*
 * Collects what saved games hold into ListedSlot values and prints those as text or JSON.
 * ListSlots goes through the numbered slots of a directory and ListFiles through named files; both
 * use ReadInto, which settles the content and has ReadLeaders fetch leaders, colonies and values
 * from the open game. ListingText and ListingJson work from the finished values and read no saved
 * game themselves. The content decides which other members count: reason for kUnreadable; layout,
 * size and leaders for kGame.
 */
#include "app/save_listing.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "app/colony_table.h"
#include "app/command_line.h"
#include "app/listed_fields.h"
#include "editor/value_text.h"
#include "platform/directory.h"

namespace vexlan {
namespace {

using listing::CodeText;
using listing::kListedFields;
using listing::Shown;

// As the text names it, and as JSON does.
const char* LayoutText(SaveLayout layout) {
    return layout == SaveLayout::kRelease13 ? "the game's 1.3 release layout" : "documented layout";
}
const char* LayoutKey(SaveLayout layout) {
    return layout == SaveLayout::kRelease13 ? "release-1.3" : "documented";
}

const char* ContentName(SlotContent content) {
    switch (content) {
        case SlotContent::kMissing:
            return "missing";
        case SlotContent::kEmpty:
            return "empty";
        case SlotContent::kUnreadable:
            return "unreadable";
        case SlotContent::kGame:
            return "game";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new SlotContent is not handled.
    return "";
}

// Adds the quotes itself and escapes what JSON forbids inside them. Bytes from 0x20 up, other than
// the quote and backslash, pass unchanged, so UTF-8 text stays UTF-8.
void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        // A signed char would make bytes from 0x80 up negative, and the test against 0x20 would
        // then take them for control characters.
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[7];
            (void)std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

// The key goes out unescaped, so it must hold no quote, backslash or control character; only the
// value is escaped.
void AppendJsonName(std::string& out, std::string_view key, std::string_view value) {
    out += '"';
    out += key;
    out += "\":";
    AppendJsonString(out, value);
}

void AppendJsonNumber(std::string& out, std::string_view key, long long value) {
    out += '"';
    out += key;
    out += "\":" + std::to_string(value);
}

// A coded field carries its list's text beside the code: null when the list has none.
void AppendJsonField(std::string& out, const ColonyField& field, const ColonyValues& values) {
    // The field holds a pointer to a member of ColonyValues, so one function serves every listed
    // field.
    const std::int16_t value = values.*field.value;
    AppendJsonNumber(out, field.name, value);
    if (!field.Coded()) return;
    out += ",\"" + std::string(field.name) + "Text\":";
    // With five texts in the list, code 4 gives the last one, while 5 or -1 gives null; the number
    // written above still shows the stored code.
    if (const char* text = CodeText(value, field)) {
        AppendJsonString(out, text);
    } else {
        out += "null";
    }
}

void AppendJsonColony(std::string& out, const ListedColony& colony) {
    const tk::GlyphTable& glyphs = tk::GlyphTable::Utf8();
    out += '{';
    AppendJsonNumber(out, "record", colony.record);
    out += ',';
    AppendJsonName(out, "name", Shown(colony.name, glyphs));
    for (const ColonyField* field : kListedFields) {
        out += ',';
        AppendJsonField(out, *field, colony.values);
    }
    out += '}';
}

void AppendJsonSlot(std::string& out, const ListedSlot& slot) {
    const tk::GlyphTable& glyphs = tk::GlyphTable::Utf8();
    out += '{';
    // A file listed by name has no slot number, so the key is left out rather than written as 0.
    if (slot.slot != kNoSlot) {
        AppendJsonNumber(out, "slot", slot.slot);
        out += ',';
    }
    AppendJsonName(out, "file", slot.fileName);
    if (!slot.spellings.empty()) {
        out += ",\"spellings\":[";
        for (std::size_t i = 0; i < slot.spellings.size(); ++i) {
            if (i > 0) out += ',';
            AppendJsonString(out, slot.spellings[i]);
        }
        out += ']';
    }
    out += ',';
    AppendJsonName(out, "content", ContentName(slot.content));
    if (slot.content == SlotContent::kUnreadable) {
        out += ',';
        AppendJsonName(out, "reason", slot.reason);
    }
    if (slot.content == SlotContent::kGame) {
        out += ',';
        AppendJsonName(out, "layout", LayoutKey(slot.layout));
        // Without a known size, both size and complete are left out. A file longer than
        // kSavedGameSize still counts as complete; its size tells it apart.
        if (slot.size) {
            out += ',';
            AppendJsonNumber(out, "size", *slot.size);
            out +=
                std::string(",\"complete\":") + (*slot.size >= kSavedGameSize ? "true" : "false");
        }
        out += ",\"leaders\":[";
        for (std::size_t i = 0; i < slot.leaders.size(); ++i) {
            const ListedLeader& leader = slot.leaders[i];
            if (i > 0) out += ',';
            out += '{';
            AppendJsonNumber(out, "index", leader.index);
            out += ',';
            AppendJsonName(out, "name", Shown(leader.name, glyphs));
            out += ",\"colonies\":[";
            for (std::size_t c = 0; c < leader.colonies.size(); ++c) {
                if (c > 0) out += ',';
                AppendJsonColony(out, leader.colonies[c]);
            }
            out += "]}";
        }
        out += ']';
    }
    out += '}';
}

// The rest of a slot's first line: what its file holds.
std::string ContentLine(const ListedSlot& slot) {
    switch (slot.content) {
        case SlotContent::kMissing:
            return "missing\n";
        case SlotContent::kEmpty:
            return "empty (holds no saved game)\n";
        case SlotContent::kUnreadable:
            return "unreadable: " + slot.reason + "\n";
        case SlotContent::kGame:
            break;
    }
    return std::string("saved game, ") + LayoutText(slot.layout) + "\n";
}

// "  2 files for slot 1: SAVE1.GAM, save1.gam; SAVE1.GAM is read"
std::string SpellingsText(const ListedSlot& slot) {
    std::string text = "  " + std::to_string(slot.spellings.size()) + " files for slot " +
                       std::to_string(slot.slot) + ":";
    for (std::size_t i = 0; i < slot.spellings.size(); ++i)
        text += (i == 0 ? " " : ", ") + PrintableName(slot.spellings[i]);
    return text + "; " + PrintableName(slot.fileName) + " is read\n";
}

// The game's leaders with their colonies and values, read until the first
// read that fails, which is returned (the caller then drops what was read).
ReadError ReadLeaders(const SavedGame& game, std::vector<ListedLeader>& leaders) {
    ReadError error;
    const std::vector<std::string> names = game.ReadLeaderNames(&error);
    // One error serves all the reads. If the names could not be read, the loop does not start; if
    // a later read fails, both loops stop before their next turn.
    for (int index = 0; index < static_cast<int>(names.size()) && !error; ++index) {
        ListedLeader& leader =
            leaders.emplace_back(ListedLeader{index, names[static_cast<std::size_t>(index)], {}});
        const std::vector<Colony> colonies = game.ScanColonies(index, &error);
        for (std::size_t i = 0; i < colonies.size() && !error; ++i) {
            // A failed read still adds its colony below, because error is tested only at the next
            // turn; this is why the caller must drop the leaders. The integer division gives the
            // record number wherever in the record the offset points.
            const ColonyValues values = game.ReadColonyValues(colonies[i].offset, &error);
            leader.colonies.push_back({static_cast<int>(colonies[i].offset / kPlanetRecordSize),
                                       colonies[i].name, values});
        }
    }
    return error;
}

// What the opened file holds, into `listed`; `holdsGame` as SlotHoldsGame says.
void ReadInto(ListedSlot& listed, OpenResult opened, bool holdsGame) {
    // This test comes first because the branches below it use opened.game.
    if (!opened.game) {
        listed.content = SlotContent::kUnreadable;
        listed.reason = opened.error.reason;
    } else if (!holdsGame) {
        listed.content = SlotContent::kEmpty;
    } else {
        listed.content = SlotContent::kGame;
        listed.layout = opened.game->Layout();
        listed.size = opened.game->FileSize();
        // A read that fails lists the slot as unreadable: zeros are never shown as values.
        if (ReadError error = ReadLeaders(*opened.game, listed.leaders)) {
            // Replaces the kGame set above. Layout and size keep their values, but both listings
            // print them for kGame only.
            listed.content = SlotContent::kUnreadable;
            listed.reason = error->reason;
            listed.leaders.clear();
        }
    }
}

}  // namespace

std::vector<ListedSlot> ListSlots(const std::filesystem::path& dir) {
    std::vector<ListedSlot> slots;
    // Read once for all slots. If it fails, the slots are still read and only the spellings are
    // missing.
    const platform::Result<std::vector<std::string>> names = platform::ListNames(dir);
    for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) {
        ListedSlot listed;
        listed.slot = slot;
        const std::filesystem::path path = SlotPath(slot, dir);
        listed.fileName = path.empty() ? SlotFileName(slot) : path.filename().string();
        // With no path there is nothing to open: the slot keeps its default content, kMissing, and
        // shows the name SlotFileName gives.
        if (path.empty()) {
            slots.push_back(std::move(listed));
            continue;
        }
        // SAVE1.GAM beside save1.gam: the player learns which one is read.
        if (names.Ok()) {
            for (const std::string& name : *names)
                if (platform::SameNameIgnoringCase(name, SlotFileName(slot)))
                    listed.spellings.push_back(name);
            // A single match is just the slot's own file. SAVE1.GAM alone leaves the list empty;
            // SAVE1.GAM with save1.gam keeps both.
            if (listed.spellings.size() < 2) listed.spellings.clear();
        }
        ReadInto(listed, OpenSlot(slot, dir, OpenFor::kReading), SlotHoldsGame(slot, dir));
        slots.push_back(std::move(listed));
    }
    return slots;
}

std::vector<ListedSlot> ListFiles(const std::vector<std::filesystem::path>& files) {
    std::vector<ListedSlot> listed;
    for (const std::filesystem::path& file : files) {
        // The slot stays kNoSlot, by which both listings know a file given by name. The reference
        // holds only until the next emplace_back, which may move the items.
        ListedSlot& item = listed.emplace_back();
        item.fileName = file.string();
        ReadInto(item, OpenSavedGame(file, OpenFor::kReading), FileHoldsGame(file));
    }
    return listed;
}

bool EverySlotRead(const std::vector<ListedSlot>& slots) {
    // An empty list counts as read, since none_of is true when there is nothing to test.
    return std::none_of(slots.begin(), slots.end(), [](const ListedSlot& slot) {
        return slot.content == SlotContent::kUnreadable;
    });
}

std::string ListingText(const std::vector<ListedSlot>& slots, const tk::GlyphTable& glyphs) {
    // Built from all slots before any is printed, so the columns have the same widths under every
    // leader.
    const listing::ColonyTable table(slots);
    std::string out;
    for (const ListedSlot& slot : slots) {
        if (!out.empty()) out += "\n";
        out += slot.slot == kNoSlot
                   ? "File  " + PrintableName(slot.fileName) + "  "
                   : "Slot " + std::to_string(slot.slot) + "  " + slot.fileName + "  ";
        out += ContentLine(slot);
        if (!slot.spellings.empty()) out += SpellingsText(slot);
        // For other contents the lines above say everything there is.
        if (slot.content != SlotContent::kGame) continue;
        // Every saved game the game writes has the same size; another is cut short or damaged.
        if (slot.size && *slot.size != kSavedGameSize) {
            // A short file is still listed in full below; this line only warns the reader.
            out += std::string(*slot.size < kSavedGameSize ? "  short: " : "  long: ") +
                   GroupedText(*slot.size) + " of " + GroupedText(kSavedGameSize) + " bytes\n";
        }
        if (slot.leaders.empty()) out += "  no leaders\n";
        for (const ListedLeader& leader : slot.leaders) {
            out += "  Leader " + std::to_string(leader.index) + "  " + Shown(leader.name, glyphs) +
                   "\n";
            if (leader.colonies.empty()) {
                out += "    no colonies\n";
                continue;
            }
            out += table.Headings();
            for (const ListedColony& colony : leader.colonies) out += table.Row(colony, glyphs);
        }
    }
    return out;
}

std::string ListingJson(const std::vector<ListedSlot>& slots) {
    std::string out = "[\n";
    for (std::size_t i = 0; i < slots.size(); ++i) {
        AppendJsonSlot(out, slots[i]);
        // JSON allows no comma after the last item, so that one gets a bare line end. No slots at
        // all gives an empty array.
        out += i + 1 < slots.size() ? ",\n" : "\n";
    }
    out += "]\n";
    return out;
}

}  // namespace vexlan
