/*
 * Checks how a slot number turns into a save file name, how that file is found in a directory
 * whatever the case of its letters, and how its first 16-bit word decides whether the slot holds a
 * game. The tests fill a scratch directory, ask SlotPath, SlotHoldsGame or SlotsHoldingGames, and
 * compare the answer with a table or with one another. Several also compare directory snapshots
 * and open descriptor counts from before and after the call, since asking about a slot must
 * neither change files nor leave one open.
 */
#include <gtest/gtest.h>

#include "editor/savegame/savegame.h"
#include "savegame/fixture.h"
#include "support/portable.h"

namespace vexlan {
namespace {

using testing::TempDir;

TEST(SlotFileName, IsSaveDigitGam) {
    EXPECT_EQ(SlotFileName(1), "SAVE1.GAM");
    EXPECT_EQ(SlotFileName(7), "SAVE7.GAM");
}

struct SlotContentCase {
    const char* what;
    std::string content;
    bool holdsGame;
};

TEST(SlotHoldsGame, DependsOnlyOnTheFirstWord) {
    // The braces list single characters, so zero bytes are part of the content, where a string
    // literal would end at the first one. A file of one byte is judged by that byte alone: 00 is
    // no game, 01 is one.
    const SlotContentCase cases[] = {
        {"empty file", {}, false},
        {"one zero byte", {0x00}, false},
        {"one non-zero byte", {0x01}, true},
        {"two zero bytes and more", {0x00, 0x00, 0x41, 0x42, 0x43}, false},
        {"low byte set", {0x01, 0x00}, true},
        {"high byte set", {0x00, 0x01}, true},
        {"all ones, then zeros", {'\xFF', '\xFF', 0x00, 0x00}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        testing::WriteFile(dir / "SAVE2.GAM", c.content);
        const auto before = testing::SnapshotDirectory(dir.Path());
        const int descriptors = testing::OpenDescriptorCount();
        EXPECT_EQ(SlotHoldsGame(2, dir.Path()), c.holdsGame);
        EXPECT_EQ(testing::SnapshotDirectory(dir.Path()), before);
        // A negative count means descriptors cannot be counted here, so the comparison is left
        // out.
        if (descriptors >= 0) {
            EXPECT_EQ(testing::OpenDescriptorCount(), descriptors);
        }
    }
}

TEST(SlotHoldsGame, MissingFileIsNoGameAndNothingIsCreated) {
    TempDir dir;
    testing::WriteFile(dir / "SAVE1.GAM", {0x01, 0x00});
    const auto before = testing::SnapshotDirectory(dir.Path());
    for (int slot = 2; slot <= kLastSlot; ++slot) EXPECT_FALSE(SlotHoldsGame(slot, dir.Path()));
    // Shows that the directory was really searched, so the refusals above come from the missing
    // files.
    EXPECT_TRUE(SlotHoldsGame(1, dir.Path()));
    EXPECT_EQ(testing::SnapshotDirectory(dir.Path()), before);
}

TEST(SlotHoldsGame, DirectoryOrFifoIsNoGameAndNeverBlocks) {
    TempDir dir;
    // The name matches exactly, so only the kind of the entry can rule it out.
    std::filesystem::create_directory(dir / "SAVE1.GAM");
    if (!support::MakeFifo(dir / "SAVE2.GAM")) GTEST_SKIP() << "no FIFOs here";
    const auto before = testing::SnapshotDirectory(dir.Path());
    const int descriptors = testing::OpenDescriptorCount();
    EXPECT_FALSE(SlotHoldsGame(1, dir.Path()));
    EXPECT_FALSE(SlotHoldsGame(2, dir.Path()));  // would hang here if it opened the FIFO blocking
    if (descriptors >= 0) {
        EXPECT_EQ(testing::OpenDescriptorCount(), descriptors);
    }
    EXPECT_EQ(testing::SnapshotDirectory(dir.Path()), before);
}

struct LookupCase {
    const char* what;
    std::vector<std::string> files;
    std::string expected;  // file name SlotPath finds for slot 1, empty for none
};

TEST(SlotPath, PrefersTheExactNameThenTheFirstCaseInsensitiveMatch) {
    // Where case is folded, the variants below would all name one file and overwrite each other.
    if (!support::NamesKeepTheirCase(TempDir().Path())) GTEST_SKIP() << "names have no case here";
    // "First" means first in byte order, not in order of creation: capitals sort before small
    // letters, so Save1.gam comes before sAVE1.GAM (a before A does not matter, S before s
    // decides) although it is written last. The whole name has to match, which rules out
    // SAVE11.GAM and save1.gam.bak.
    const LookupCase cases[] = {
        {"exact name", {"SAVE1.GAM"}, "SAVE1.GAM"},
        {"lower case", {"save1.gam"}, "save1.gam"},
        {"mixed case", {"Save1.Gam"}, "Save1.Gam"},
        {"exact name among variants", {"save1.gam", "SAVE1.GAM", "Save1.GAM"}, "SAVE1.GAM"},
        {"first of several variants", {"save1.gam", "sAVE1.GAM", "Save1.gam"}, "Save1.gam"},
        {"other slot only", {"SAVE2.GAM", "save2.gam"}, ""},
        {"longer names", {"SAVE11.GAM", "save1.gam.bak", "xsave1.gam"}, ""},
        {"empty directory", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        for (const auto& name : c.files) testing::WriteFile(dir / name, {0x01, 0x00});
        const std::filesystem::path found = SlotPath(1, dir.Path());
        EXPECT_EQ(found.empty() ? "" : found.filename().string(), c.expected);
        if (!c.expected.empty()) {
            EXPECT_EQ(found.parent_path(), dir.Path());
        }
        // Each file here starts with 01 00, so the slot holds a game exactly when a file was
        // found.
        EXPECT_EQ(SlotHoldsGame(1, dir.Path()), !c.expected.empty());
    }
}

// All slots at once, with one listing: the same file as SlotPath finds. Only
// the file it should pick holds a game, so a wrong pick shows.
TEST(SlotsHoldingGames, ReadTheFileSlotPathFinds) {
    if (!support::NamesKeepTheirCase(TempDir().Path())) GTEST_SKIP() << "names have no case here";
    const LookupCase cases[] = {
        {"exact name among variants", {"save1.gam", "SAVE1.GAM", "Save1.GAM"}, "SAVE1.GAM"},
        {"first of several variants", {"save1.gam", "sAVE1.GAM", "Save1.gam"}, "Save1.gam"},
        {"lower case", {"save1.gam"}, "save1.gam"},
        {"other slot only", {"SAVE2.GAM", "save2.gam"}, ""},
        {"empty directory", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        for (const auto& name : c.files)
            testing::WriteFile(
                dir / name, name == c.expected ? std::string{0x01, 0x00} : std::string{0x00, 0x00});
        const auto before = testing::SnapshotDirectory(dir.Path());
        // Indexed by the slot number itself, hence one element more than kLastSlot.
        const std::array<bool, kLastSlot + 1> held = SlotsHoldingGames(dir.Path());
        EXPECT_EQ(held[1], !c.expected.empty());
        // The one-listing answer must agree with the single lookup for every slot, also for those
        // without a file.
        for (int slot = kFirstSlot; slot <= kLastSlot; ++slot)
            EXPECT_EQ(held[static_cast<std::size_t>(slot)], SlotHoldsGame(slot, dir.Path()))
                << "slot " << slot;
        EXPECT_EQ(testing::SnapshotDirectory(dir.Path()), before);
    }
    // A directory or a FIFO under a slot's name holds no game, and nothing blocks.
    TempDir dir;
    std::filesystem::create_directory(dir / "SAVE1.GAM");
    // A lower-case name in a later slot shows that the two unusable entries before it do not end
    // the search.
    testing::WriteFile(dir / "save3.gam", {0x01, 0x00});
    if (support::MakeFifo(dir / "SAVE2.GAM")) {
        const std::array<bool, kLastSlot + 1> held = SlotsHoldingGames(dir.Path());
        EXPECT_FALSE(held[1]);
        EXPECT_FALSE(held[2]);
        EXPECT_TRUE(held[3]);
    }
    // A missing directory gives the value-initialized array, false throughout, and no exception.
    EXPECT_EQ(SlotsHoldingGames(dir / "missing"), (std::array<bool, kLastSlot + 1>{}));
}

TEST(SlotPath, MissingDirectoryFindsNothing) {
    TempDir dir;
    EXPECT_TRUE(SlotPath(1, dir / "missing").empty());
    EXPECT_FALSE(SlotHoldsGame(1, dir / "missing"));
}

}  // namespace
}  // namespace vexlan
