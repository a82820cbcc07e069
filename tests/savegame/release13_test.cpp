// Saved games of the game's 1.3 release beside the documented layout: which
// layout a file gets, and how the release's leaders and colonies are read.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/savegame/savegame.h"
#include "savegame/fixture.h"
#include "support/portable.h"
#include "support/release13_save_builder.h"
#include "support/save_file_builder.h"
#include "support/save_queries.h"

namespace vexlan {
namespace {

using support::Message;
using support::SlotLayout;
using namespace std::string_literals;
using support::Release13SaveBuilder;
using testing::TempDir;

// Byte offset of planet record k, counted from 0. Records start at the beginning of the file, so
// record 0 is at offset 0, and a colony's offset identifies its record.
std::int64_t Record(int k) {
    return kPlanetRecordSize * k;
}

// Keeps the order of the scan, so a comparison with a list also checks that colonies come in
// record order.
std::vector<std::int64_t> Offsets(const std::vector<Colony>& colonies) {
    std::vector<std::int64_t> offsets;
    for (const Colony& colony : colonies) offsets.push_back(colony.offset);
    return offsets;
}

// Always uses slot 2, so tests that ask SlotLayout about the same file must pass 2 as well. On
// failure the test is marked failed and null is returned, hence the ASSERT_NE after each call.
std::unique_ptr<SavedGame> Open(const TempDir& dir, const std::string& bytes) {
    testing::WriteFile(dir / "SAVE2.GAM", bytes);
    OpenResult opened = OpenSlot(2, dir.Path());
    EXPECT_NE(opened.game, nullptr) << Message(opened.error);
    return std::move(opened.game);
}

// Leader 0 owns records 3, 10 and 30; record 10 puts everything into research.
Release13SaveBuilder ResearchGame() {
    // 48 stars put records 0 to 47 in use, which covers all three colonies. The slider on record
    // 10 holds the value that stops a documented scan, so the two layouts list different colonies
    // from the same bytes: 3 alone, or 3, 10 and 30.
    Release13SaveBuilder save(3, 48);
    save.Leader(0, "Ardent").Leader(1, "Brisa").Leader(2, "Corvan");
    save.Planet(3, {"Vega", 0, {}}).Planet(10, {"Sol", 0, {}}).Planet(30, {"Rigel", 0, {}});
    save.Slider(10, kScanStopValue);
    return save;
}

// Each rejected case breaks a single condition and leaves the others in range, so a missing check
// shows up under its own name. The accepted ranges are 2 to 6 leaders, difficulty 0 to 4, 24 to
// 108 stars and galaxy size 0 to 3.
TEST(SaveLayout, OnlyTheReleaseSizeWithEveryHeaderWordInRangeIsTheRelease) {
    struct Case {
        const char* what;
        std::int64_t size;
        Release13Header header;
        SaveLayout expected;
        std::vector<int> listed;  // leader 0's records
    };
    // The documented scan ends at the slider of 100 on record 10.
    const std::vector<int> documented = {3};
    // Header values are in the order leaders, difficulty, stars, galaxy size. With the lowest
    // values only records 0 to 23 are in use, so record 30 drops out of the list although leader 0
    // owns it; with 48 stars it is listed.
    const Case cases[] = {
        {"the release's size, header in range",
         kRelease13FileSize,
         {3, 2, 48, 1},
         SaveLayout::kRelease13,
         {3, 10, 30}},
        {"lowest header values",
         kRelease13FileSize,
         {2, 0, 24, 0},
         SaveLayout::kRelease13,
         {3, 10}},
        {"highest header values but the stars",
         kRelease13FileSize,
         {6, 4, 48, 3},
         SaveLayout::kRelease13,
         {3, 10, 30}},
        {"one byte short",
         kRelease13FileSize - 1,
         {3, 2, 48, 1},
         SaveLayout::kDocumented,
         documented},
        {"one byte long",
         kRelease13FileSize + 1,
         {3, 2, 48, 1},
         SaveLayout::kDocumented,
         documented},
        {"one leader", kRelease13FileSize, {1, 2, 48, 1}, SaveLayout::kDocumented, documented},
        {"seven leaders", kRelease13FileSize, {7, 2, 48, 1}, SaveLayout::kDocumented, documented},
        {"difficulty -1", kRelease13FileSize, {3, -1, 48, 1}, SaveLayout::kDocumented, documented},
        {"difficulty 5", kRelease13FileSize, {3, 5, 48, 1}, SaveLayout::kDocumented, documented},
        {"23 stars", kRelease13FileSize, {3, 2, 23, 1}, SaveLayout::kDocumented, documented},
        {"109 stars", kRelease13FileSize, {3, 2, 109, 1}, SaveLayout::kDocumented, documented},
        {"galaxy size -1", kRelease13FileSize, {3, 2, 48, -1}, SaveLayout::kDocumented, documented},
        {"galaxy size 4", kRelease13FileSize, {3, 2, 48, 4}, SaveLayout::kDocumented, documented},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rule is tried on bare numbers first and then through a real file, so a failure tells
        // whether the rule or the reading of the header is at fault.
        EXPECT_EQ(HeaderAdmitsRelease13(c.size, c.header), c.expected == SaveLayout::kRelease13);

        TempDir dir;
        Release13SaveBuilder save = ResearchGame();
        // Replaces the header the builder was given in ResearchGame while the planets stay as they
        // are. Resizing by one byte changes nothing but the length, which alone decides those two
        // cases.
        save.Header(c.header).Resize(c.size);
        auto game = Open(dir, save.Bytes());
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->Layout(), c.expected);
        // Asked while the game is still open, and through a separate path that opens the file by
        // itself; both have to agree.
        EXPECT_EQ(SlotLayout(2, dir.Path()), c.expected);
        std::vector<std::int64_t> expectedOffsets;
        for (int k : c.listed) expectedOffsets.push_back(Record(k));
        EXPECT_EQ(Offsets(game->ScanColonies(0)), expectedOffsets);
    }
    // All 108 records in use (read in Release13Colonies below).
    EXPECT_TRUE(HeaderAdmitsRelease13(kRelease13FileSize, {6, 4, 108, 3}));
}

// A documented file of the release's size whose words at the release's header
// happen to be in range: its own leader table tells it apart, so its leaders
// come from 57,764 and the slider of 100 on record 10 ends the scan.
TEST(SaveLayout, ADocumentedLeaderTableKeepsTheDocumentedLayoutWhateverTheHeader) {
    using support::SaveFileBuilder;
    // When the release is expected, listed stays empty and is not compared, because the loop moves
    // on after checking the layout.
    struct Case {
        const char* what;
        std::function<void(SaveFileBuilder&)> leaders;
        SaveLayout expected;
        std::vector<std::string> listed;  // when documented
    };
    // The documented layout keeps a name's zero bytes.
    auto withZeros = [](std::string name) {
        // Fills the name up to the full entry, so the expected string holds the zero bytes too:
        // "Ardent" is 6 characters followed by zeros up to kLeaderNameSize.
        name.resize(static_cast<std::size_t>(kLeaderNameSize), '\0');
        return name;
    };
    auto zeroPadded = [&](SaveFileBuilder& save, int index, const std::string& name) {
        // Entries follow one another without a gap, so entry 2 starts two name sizes after the
        // table's offset.
        save.Text(kLeaderTableOffset + kLeaderNameSize * index, withZeros(name));
    };
    const Case cases[] = {
        {"four names padded with zeros",
         [&](SaveFileBuilder& save) {
             zeroPadded(save, 0, "Ardent");
             zeroPadded(save, 1, "Brisa");
             zeroPadded(save, 2, "Corvan");
             zeroPadded(save, 3, "Dray");
             save.EndLeaders(4);
         },
         SaveLayout::kDocumented,
         {withZeros("Ardent"), withZeros("Brisa"), withZeros("Corvan"), withZeros("Dray")}},
        {"four names padded with blanks",
         [](SaveFileBuilder& save) {
             save.Leader(0, "Ardent").Leader(1, "Brisa").Leader(2, "Corvan").Leader(3, "Dray");
             save.EndLeaders(4);
         },
         SaveLayout::kDocumented,
         {"Ardent", "Brisa", "Corvan", "Dray"}},
        {"six names, no end mark",
         [&](SaveFileBuilder& save) {
             save.Leader(0, "Ardent").Leader(1, "Brisa").Leader(2, "Corvan Hale Jr.");
             zeroPadded(save, 3, "Dray  ");  // blanks, then zeros
             save.Leader(4, "Elthe").Leader(5, "Fenwick");
         },
         SaveLayout::kDocumented,
         {"Ardent", "Brisa", "Corvan Hale Jr.", withZeros("Dray  "), "Elthe", "Fenwick"}},
        // Too little to tell a table from other data: the header decides.
        {"one name",
         [](SaveFileBuilder& save) { save.Leader(0, "Ardent").EndLeaders(1); },
         SaveLayout::kRelease13,
         {}},
        {"a control byte in a name",
         [](SaveFileBuilder& save) {
             // The escape ends at the s only because s is no hexadecimal digit. A letter from a to
             // f there would become part of the escape and change the byte.
             save.Leader(0, "Ardent").Leader(1, "Bri\x01sa").EndLeaders(2);
         },
         SaveLayout::kRelease13,
         {}},
        {"a letter after the padding",
         [&](SaveFileBuilder& save) {
             save.Leader(0, "Ardent");
             zeroPadded(save, 1, "Brisa");
             // Byte 9 of the second entry. "Brisa" takes bytes 0 to 4 and zeros follow, so the x
             // comes after four bytes of padding, which no padded name has.
             save.Text(kLeaderTableOffset + kLeaderNameSize + 9, "x");
             save.EndLeaders(2);
         },
         SaveLayout::kRelease13,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The pattern gives bytes from 1 to 253 and no zero: i = 0 gives 12, i = 1 gives 49, and i
        // = 7 gives 1 + 270 % 253 = 18. Zero bytes in the leader table therefore come from the
        // case itself, not from the filler.
        std::string bytes(static_cast<std::size_t>(kRelease13FileSize), '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(1 + (i * 37 + 11) % 253);
        SaveFileBuilder save(std::move(bytes));
        save.NoListedOwners();
        save.Planet(3, {"Vega", 0, {}}).Planet(30, {"Rigel", 0, {}});
        // Record 10 lies between the two colonies of leader 0, so a documented scan finds record 3
        // and stops before it reaches record 30.
        save.Word(Record(10) + PlanetRecord::scanStop, kScanStopValue);
        // Four consecutive words that the release would accept: 4 leaders, difficulty 2, 48 stars
        // and galaxy size 1. With the release's size as well, only the leader table can keep the
        // file documented.
        save.Word(kRelease13HeaderOffset, 4).Word(kRelease13HeaderOffset + 2, 2);
        save.Word(kRelease13HeaderOffset + 4, 48).Word(kRelease13HeaderOffset + 6, 1);
        // Runs after the filler is in place, since each case overwrites only part of the table and
        // relies on the filler for the rest.
        c.leaders(save);

        TempDir dir;
        auto game = Open(dir, save.Bytes());
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->Layout(), c.expected);
        EXPECT_EQ(SlotLayout(2, dir.Path()), c.expected);
        if (c.expected != SaveLayout::kDocumented) continue;
        EXPECT_EQ(game->ReadLeaderNames(), c.listed);
        EXPECT_EQ(Offsets(game->ScanColonies(0)), std::vector<std::int64_t>{Record(3)});
    }
}

// Text in the 22 bytes before the release's table makes the documented
// reading a table of two names ("...Ardent" and the start of the release's
// first entry); the release's own reading is a table too, so it stays the release.
TEST(SaveLayout, TextBeforeTheReleasesLeaderTableLeavesItTheRelease) {
    TempDir dir;
    Release13SaveBuilder save = ResearchGame();
    save.Header({3, 2, 48, 1});
    std::string bytes = save.Bytes();
    const std::string text = "abcdefghijklmnopqrstuv";
    // The 22 letters from a to v have to fill the gap between the two tables exactly: 57,764 + 22
    // = 57,786. A longer text would overwrite the first leader's name, and a shorter one would
    // leave a hole in the documented reading.
    ASSERT_EQ(kLeaderTableOffset + static_cast<std::int64_t>(text.size()),
              kRelease13LeaderTableOffset);
    bytes.replace(static_cast<std::size_t>(kLeaderTableOffset), text.size(), text);
    auto game = Open(dir, bytes);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->Layout(), SaveLayout::kRelease13);
    EXPECT_EQ(game->ReadLeaderNames(), (std::vector<std::string>{"Ardent", "Brisa", "Corvan"}));
}

TEST(SaveLayout, TheFilesOfTheDocumentedTestsStayDocumented) {
    TempDir dir;
    // Guards the other tests of this directory that build on this image: were it taken for the
    // release, their offsets for leaders would no longer apply.
    auto game = Open(dir, testing::FullSizeImage());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->Layout(), SaveLayout::kDocumented);
}

TEST(OpeningForReading, FindsTheLayoutOfEveryReadableFileAndLeavesNothingOpen) {
    TempDir dir;
    ResearchGame().WriteTo(dir / "save1.gam");
    Release13SaveBuilder zeroMarker = ResearchGame();
    // A zero first word makes the slot test say that there is no game, while size and header still
    // fit the release.
    zeroMarker.Word(0, 0);
    zeroMarker.WriteTo(dir / "SAVE3.GAM");
    std::filesystem::create_directory(dir / "SAVE4.GAM");
    if (!support::MakeFifo(dir / "SAVE5.GAM")) GTEST_SKIP() << "no FIFOs here";
    // An empty file has no header to read. Its size is not the release's, so it counts as
    // documented and not as unreadable.
    testing::WriteFile(dir / "SAVE6.GAM", "");
    // Taken once all files are made. The snapshot includes modification times, so even a write
    // that left the same bytes would be noticed.
    const auto before = testing::SnapshotDirectory(dir.Path());
    const int descriptors = testing::OpenDescriptorCount();

    EXPECT_EQ(SlotLayout(1, dir.Path()), SaveLayout::kRelease13);  // any letter case
    EXPECT_EQ(SlotLayout(2, dir.Path()), std::nullopt);            // no file
    // The layout is the file's; whether the slot holds a game is the slot test's.
    EXPECT_EQ(SlotLayout(3, dir.Path()), SaveLayout::kRelease13);
    EXPECT_FALSE(SlotHoldsGame(3, dir.Path()));
    EXPECT_EQ(SlotLayout(4, dir.Path()), std::nullopt);  // a directory
    EXPECT_EQ(SlotLayout(5, dir.Path()), std::nullopt);  // a FIFO: must not block
    EXPECT_EQ(SlotLayout(6, dir.Path()), SaveLayout::kDocumented);

    if (descriptors >= 0) {
        EXPECT_EQ(testing::OpenDescriptorCount(), descriptors);
    }
    EXPECT_EQ(testing::SnapshotDirectory(dir.Path()), before);
}

TEST(Release13Leaders, TheHeaderCountsThemAndNamesEndAtTheirFirstZeroByte) {
    struct Case {
        const char* what;
        int leaderCount;
        std::vector<std::string> expected;
    };
    // The sixth entry begins with one zero byte followed by X. That makes an empty name, but it is
    // not the pair of zeros that ends the list, so with six leaders it is returned as an empty
    // string.
    const Case cases[] = {
        {"four of six entries", 4, {"Ardent", "Dray", "Corvan Hale", "Elthe"}},
        {"all six", 6, {"Ardent", "Dray", "Corvan Hale", "Elthe", "Fenwick", ""}},
        {"two", 2, {"Ardent", "Dray"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // The count in the header varies while the same six entries are written each time, so the
        // entries beyond the count must be left out although they hold names.
        Release13SaveBuilder save(c.leaderCount, 60);
        save.Leader(0, "Ardent")
            .Leader(1, "Dray", "stan Vo")  // left-overs of a longer name
            .Leader(2, "Corvan Hale   ")   // blanks before the zero go too
            .Leader(3, "Elthe", "\x01\x02")
            .Leader(4, "Fenwick")
            .Leader(5, "", "X");  // a zero first, then a byte: an empty name
        auto game = Open(dir, save.Bytes());
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->ReadLeaderNames(), c.expected);
    }
}

TEST(Release13Leaders, TwoZeroBytesStillEndTheListEarly) {
    TempDir dir;
    Release13SaveBuilder save(5, 60);
    // Entry 2 is left unset, so it starts with two zero bytes. The header promises five leaders,
    // yet reading stops there and Dray and Elthe are not listed.
    save.Leader(0, "Ardent").Leader(1, "Brisa").Leader(3, "Dray").Leader(4, "Elthe");
    auto game = Open(dir, save.Bytes());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->ReadLeaderNames(), (std::vector<std::string>{"Ardent", "Brisa"}));
}

TEST(Release13Colonies, EveryPlanetInUseIsScannedAndNoRecordPastTheStars) {
    TempDir dir;
    // 40 stars put records 0 to 39 in use, which makes Deneb on record 39 the last one a scan may
    // reach.
    Release13SaveBuilder save(3, 40);
    save.Leader(0, "Ardent").Leader(1, "Brisa").Leader(2, "Corvan");
    save.Planet(0, {"Vega", 0, {}}, "bond")  // left-overs after the zero
        .Planet(5, {"Sol  ", 0, {}})         // blanks before the zero
        .Planet(7, {"Hadar", 1, {}})
        .Planet(12, {"Tau Ceti", 0, {}})
        .Planet(39, {"Deneb", 0, {}});
    // These sliders would end a documented scan. Here records 5 and 39 are listed themselves and
    // record 12 is still found after 5, so the value has no such effect in the release.
    save.Slider(5, kScanStopValue).Slider(7, kScanStopValue).Slider(39, kScanStopValue);
    auto game = Open(dir, save.Bytes());
    ASSERT_NE(game, nullptr);

    // Records 40 ... 107 are zero, so their owner reads 0: none is Ardent's.
    const std::vector<Colony> ardent = game->ScanColonies(0);
    EXPECT_EQ(Offsets(ardent), (std::vector<std::int64_t>{0, Record(5), Record(12), Record(39)}));
    ASSERT_EQ(ardent.size(), 4u);
    EXPECT_EQ(ardent[0].name, "Vega");
    EXPECT_EQ(ardent[1].name, "Sol");
    EXPECT_EQ(ardent[2].name, "Tau Ceti");
    // Record 7 carries the stop value too and belongs to another leader, so the scan is shown to
    // filter by owner and not to stop.
    EXPECT_EQ(Offsets(game->ScanColonies(1)), std::vector<std::int64_t>{Record(7)});
    EXPECT_TRUE(game->ScanColonies(2).empty());
}

TEST(Release13Colonies, AllHundredAndEightStarsReachTheLastRecord) {
    TempDir dir;
    // The highest star count allowed equals the number of records, so the scan has to include
    // record 107 and end there.
    Release13SaveBuilder save(2, kPlanetRecordCount);
    save.Leader(0, "Ardent").Leader(1, "Brisa");
    save.Planet(0, {"First", 1, {}}).Planet(107, {"Last", 1, {}}).Slider(50, kScanStopValue);
    auto game = Open(dir, save.Bytes());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(Offsets(game->ScanColonies(1)), (std::vector<std::int64_t>{0, Record(107)}));
}

TEST(Release13Colonies, ValuesAreReadFromTheSameRecordFields) {
    TempDir dir;
    Release13SaveBuilder save(2, 30);
    save.Leader(0, "Ardent").Leader(1, "Brisa");
    // All eight values differ, so two fields read in each other's place would fail the comparison.
    // The negative ones need signed words, and 300 does not fit into a single byte.
    const ColonyValues values{300, -12, 20, -1, 6, 150, 80, 4};
    // Record 29 is the last in use with 30 stars. The slider is set on the same record and must
    // not show up among the eight values.
    save.Planet(29, {"Vega", 1, values}).Slider(29, kScanStopValue);
    auto game = Open(dir, save.Bytes());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->ReadColonyValues(Record(29)), values);
}

}  // namespace
}  // namespace vexlan
