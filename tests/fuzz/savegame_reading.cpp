// Fuzz body for the saved-game reading path. Every answer of the real code is
// compared with a plain reading of the same bytes held in memory, and the file
// must come out of it untouched.
//
// Input: byte 0 chooses the form of the rest.
//   bit 7 clear  the rest is the file, byte for byte.
//   bit 7 set    a recipe: bytes 1-2 the file length (little-endian); then
//                patches to the end: offset (2 bytes, modulo the length),
//                count (1 byte), that many bytes.
//   bit 6        the recipe's file starts as a non-zero pattern, not zeros.
//   bit 5        the file is then stretched, sparse, past 4 GiB.
//   bit 4        the file is named save1.gam rather than SAVE1.GAM.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "editor/savegame/savegame.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/plain_savegame.h"
#include "fuzz/scratch.h"
#include "support/save_queries.h"

namespace vexlan::fuzz {
namespace {

using support::Message;
using support::SlotLayout;

constexpr std::uint8_t kRecipe = 0x80;
constexpr std::uint8_t kPatternBase = 0x40;
constexpr std::uint8_t kSparseHuge = 0x20;
constexpr std::uint8_t kLowerCaseName = 0x10;
constexpr off_t kHugeExtra = (off_t{1} << 32) + 4099;
// Past the leader table: the reading code never looks further.
constexpr std::size_t kComparedPrefix = 70000;

using Bytes = std::vector<std::uint8_t>;

Bytes BuildImage(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return {};
    if (!(data[0] & kRecipe)) return Bytes(data + 1, data + size);
    if (size < 3) return {};
    const std::size_t length = data[1] | (data[2] << 8);
    Bytes image(length, 0);
    if (data[0] & kPatternBase) {
        for (std::size_t i = 0; i < length; ++i) image[i] = static_cast<std::uint8_t>(1 + i % 251);
    }
    std::size_t at = 3;
    while (length > 0 && at + 3 <= size) {
        std::size_t offset = (data[at] | (data[at + 1] << 8)) % length;
        std::size_t count = data[at + 2];
        at += 3;
        for (std::size_t i = 0; i < count && at < size; ++i, ++at) {
            if (offset + i < length) image[offset + i] = data[at];
        }
    }
    return image;
}

std::string Describe(const std::vector<std::string>& names) {
    std::ostringstream out;
    out << names.size() << " names:";
    for (const auto& name : names) out << " [" << name << "]";
    return out.str();
}

std::string CheckOpenGame(SavedGame& game, const plain::SaveGame& reference) {
    const std::vector<std::string> leaders = game.ReadLeaderNames();
    if (leaders != reference.Leaders()) {
        return "leaders: got " + Describe(leaders) + ", expected " + Describe(reference.Leaders());
    }
    // Every leader index the lists could ever ask for, listed or not.
    for (int leader = 0; leader < kLeaderCount; ++leader) {
        const std::vector<Colony> colonies = game.ScanColonies(leader);
        const std::vector<Colony> expected = reference.Colonies(leader);
        const bool same = std::equal(colonies.begin(), colonies.end(), expected.begin(),
                                     expected.end(), [](const Colony& a, const Colony& b) {
                                         return a.name == b.name && a.offset == b.offset;
                                     });
        if (!same) {
            return "colonies of leader " + std::to_string(leader) + ": got " +
                   std::to_string(colonies.size()) + ", expected " +
                   std::to_string(expected.size());
        }
        for (const Colony& colony : colonies) {
            if (!(game.ReadColonyValues(colony.offset) == reference.Values(colony.offset))) {
                return "values of the record at " + std::to_string(colony.offset);
            }
        }
    }
    return {};
}

}  // namespace

std::string CheckSaveGameReading(const std::uint8_t* data, std::size_t size) {
    ClearScratchDir();
    const Bytes image = BuildImage(data, size);
    const std::uint8_t mode = size > 0 ? data[0] : 0;
    const std::string name = (mode & kLowerCaseName) ? "save1.gam" : "SAVE1.GAM";
    const auto path = ScratchDir() / name;
    if (!WriteWholeFile(path, image.data(), image.size())) return {};  // not the code's fault
    if (mode & kSparseHuge) {
        if (::truncate(path.c_str(), static_cast<off_t>(image.size()) + kHugeExtra) != 0) return {};
    }
    const FileStamp before = StampOf(path);
    const std::vector<std::string> namesBefore = ScratchNames();
    const int descriptors = OpenDescriptorCount();
    const auto fileSize = static_cast<std::int64_t>(image.size()) +
                          ((mode & kSparseHuge) ? static_cast<std::int64_t>(kHugeExtra) : 0);
    const plain::SaveGame reference{
        std::string_view(reinterpret_cast<const char*>(image.data()), image.size()), fileSize};

    if (SlotHoldsGame(1, ScratchDir()) != (reference.Word(0) != 0)) return "slot test disagrees";
    if (SlotHoldsGame(2, ScratchDir())) return "an absent slot holds a game";
    if (OpenDescriptorCount() != descriptors) return "the slot test left a file open";

    std::string failure;
    {
        OpenResult opened = OpenSlot(1, ScratchDir());
        if (!opened.game) return "cannot open: " + Message(opened.error);
        if (opened.game->FileName() != name) return "wrong file name " + opened.game->FileName();
        if (opened.game->ReadOnly()) return "opened read-only";
        const SaveLayout expected =
            reference.Release13() ? SaveLayout::kRelease13 : SaveLayout::kDocumented;
        if (opened.game->Layout() != expected) return "wrong layout";
        if (SlotLayout(1, ScratchDir()) != expected) return "the slot's layout disagrees";
        failure = CheckOpenGame(*opened.game, reference);
    }
    if (!failure.empty()) return failure;
    if (OpenDescriptorCount() != descriptors) return "closing the game left a file open";

    // Reading never writes: same names, same size and time, same bytes.
    if (ScratchNames() != namesBefore) return "the directory changed";
    if (!(StampOf(path) == before)) return "the file's size, time or blocks changed";
    const auto after = ReadFilePrefix(path, std::min(image.size(), kComparedPrefix));
    if (!after || *after != Bytes(image.begin(),
                                  image.begin() + static_cast<std::ptrdiff_t>(after->size()))) {
        return "the file's bytes changed";
    }
    return {};
}

}  // namespace vexlan::fuzz
