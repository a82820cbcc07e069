// --list's reading of the slots and its two forms: hostile names, empty,
// missing and unreadable slots, and nothing written.

#include "app/save_listing.h"

#include <gtest/gtest.h>
#ifdef __linux__
#include <sys/inotify.h>  // Linux alone tells every open and close of a file
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/failing_reads.h"
#include "support/file_bytes.h"
#include "support/release13_save_builder.h"
#include "support/save_file_builder.h"
#include "support/temp_dir.h"

namespace vexlan {
namespace {

using support::PlanetFixture;
using support::SaveFileBuilder;
using support::TempDir;
using tk::GlyphTable;

// The planet and leader tables, no leader and no planet owned by one, a non-zero slot marker.
SaveFileBuilder Game() {
    // Zero bytes up to the end of the sixth leader name, 57,854 in all. That is less than the
    // game's 59,036, so a save built from this lists as "short" unless a test changes its size.
    SaveFileBuilder save(
        std::string(static_cast<std::size_t>(kLeaderTableOffset + 6 * kLeaderNameSize), '\0'));
    save.NoListedOwners().Text(0, "Start");
    return save;
}

// Names that would be terminal commands if a byte of them reached it raw:
// ESC sequences, C1 controls (CSI 0x9B, OSC 0x9D), BEL, DEL, quotes for JSON.
const std::string kHostileLeader =
    "\x1b]0;x\x07\x9b"
    "2J\"\\\x7f";
// The length of 8 keeps the zero byte, at which the constructor would otherwise stop; the line
// feed is then added as the ninth byte.
const std::string kHostilePlanet = std::string("\x1b[31m\x9d\0\x85", 8) + "\n";

// Checks every byte of a listing. Line feeds pass, since they end the listing's own lines, so one
// coming raw from a name is not caught here; the tests look for its glyph instead. A failed ASSERT
// leaves this function but not the test that called it.
void ExpectNoRawControls(const std::string& out, bool asciiOnly) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto byte = static_cast<unsigned char>(out[i]);
        ASSERT_TRUE(byte >= 0x20 || byte == '\n') << "byte " << int(byte) << " at " << i;
        ASSERT_NE(byte, 0x7F) << "at " << i;
        if (asciiOnly) {
            ASSERT_LT(byte, 0x80) << "at " << i;
        }
        // A C1 control as UTF-8 is C2 80 ... C2 9F; lone bytes 80 ... 9F are no UTF-8 at all.
        if (byte == 0xC2 && i + 1 < out.size()) {
            // The second byte decides: C2 9B is the control U+009B and fails, C2 A2 is the cent
            // sign and passes.
            ASSERT_GE(static_cast<unsigned char>(out[i + 1]), 0xA0) << "C1 control at " << i;
        }
    }
}

// Puts the two hostile names through each form of the listing: text in both glyph sets, and JSON.
// Each is searched for raw controls; the UTF-8 text and the JSON are also compared with the glyphs
// expected, so that dropping the bytes would not pass either.
TEST(SaveListing, HostileNamesNeverReachTheOutputRaw) {
    TempDir dir;
    Game()
        .Leader(0, kHostileLeader)
        .Planet(4, PlanetFixture{kHostilePlanet, 0, {}})
        .WriteTo(dir / "SAVE1.GAM");
    std::vector<ListedSlot> slots = ListSlots(dir.Path());
    // Asserted, not expected, because the lines below index into these lists.
    ASSERT_EQ(slots[0].content, SlotContent::kGame);
    ASSERT_EQ(slots[0].leaders.size(), 1u);
    ASSERT_EQ(slots[0].leaders[0].colonies.size(), 1u);

    std::string utf8 = ListingText(slots, GlyphTable::Utf8());
    ExpectNoRawControls(utf8, false);
    // The names show as the screen shows them: ESC is the left arrow, 0x9B the cent sign.
    EXPECT_NE(utf8.find("\u2190]0;x\u2022\u00A22J\"\\\u2302"), std::string::npos) << utf8;
    // The planet's bytes one by one: ESC is the left arrow, 0x9D the yen sign, the zero byte a
    // space, 0x85 an a with grave, and the line feed U+25D9.
    EXPECT_NE(utf8.find("\u2190[31m\u00A5 \u00E0\u25D9"), std::string::npos) << utf8;
    ExpectNoRawControls(ListingText(slots, GlyphTable::Ascii()), true);

    std::string json = ListingJson(slots);
    ExpectNoRawControls(json, false);
    // Parsing undoes the JSON escapes, so the name's quote and backslash must come back exactly as
    // they went in.
    nlohmann::json parsed = nlohmann::json::parse(json);
    EXPECT_EQ(parsed[0]["leaders"][0]["name"], "\u2190]0;x\u2022\u00A22J\"\\\u2302");
    EXPECT_EQ(parsed[0]["leaders"][0]["colonies"][0]["name"], "\u2190[31m\u00A5 \u00E0\u25D9");
    EXPECT_EQ(parsed[0]["leaders"][0]["colonies"][0]["record"], 4);
}

// One directory holds a slot of each kind, and the same reading is checked three ways: as
// ListedSlot values, as text and as JSON. The files' state is noted before ListSlots and compared
// at the end.
TEST(SaveListing, EveryKindOfSlotIsListedAndNothingIsWritten) {
    TempDir dir;
    // The eight values of a planet are, in order, maximum population, pollution, planet type,
    // environment, special, colonists, factories and bases: Terra's 13, 2 and 6 show as Terran,
    // Fertile and Orion. Odd's codes 20, -1 and -5 are in no list and must show as bare numbers.
    Game()
        .Leader(0, "Ardan")
        .Leader(1, "Bel")
        .Planet(3, PlanetFixture{"Terra", 0, {300, 5, 13, 2, 6, 120, 40, 2}})
        .Planet(7, PlanetFixture{"Odd", 0, {1, 2, 20, -1, -5, 3, 4, 5}})
        .WriteTo(dir / "SAVE1.GAM");
    support::WriteFile(dir / "SAVE2.GAM", "");                    // empty
    support::WriteFile(dir / "save3.gam", std::string(4, '\0'));  // no game, another case
    std::filesystem::create_directory(dir / "SAVE4.GAM");         // not a regular file
    // Opening a FIFO to read normally waits for a writer, and none ever comes here, so a plain
    // open would hang the test.
    ASSERT_EQ(::mkfifo((dir / "SAVE6.GAM").c_str(), 0600), 0);    // must not block
    // SAVE5.GAM is missing. SAVE7.GAM is of the 1.3 release: a slider of 100
    // ends nothing, names end at a zero byte, records past the stars are no planets.
    support::Release13SaveBuilder(2, 30)
        .Leader(0, "Ardan", "old")
        .Leader(1, "Bel")
        .Planet(2, PlanetFixture{"Vega", 1, {10, 0, 3, 0, 1, 7, 8, 9}}, "xy")
        .Slider(2, 100)
        .Planet(29, PlanetFixture{"Last", 1, {20, 1, 4, 1, 2, 5, 6, 7}})
        .WriteTo(dir / "SAVE7.GAM");
    for (const char* name : {"SAVE1.GAM", "SAVE2.GAM", "save3.gam"})
        ASSERT_EQ(::chmod((dir / name).c_str(), 0444), 0);
    // Taken after the chmod calls and before the listing, so that a difference later can come from
    // the listing alone.
    struct stat before {};
    ASSERT_EQ(::stat((dir / "SAVE1.GAM").c_str(), &before), 0);
    const std::string bytes = support::ReadFile(dir / "SAVE1.GAM");

    std::vector<ListedSlot> slots = ListSlots(dir.Path());
    ASSERT_EQ(slots.size(), 7u);
    // Slot 2 has no bytes and slot 3 four zero bytes, and both count as empty. The directory in
    // slot 4 and the FIFO in slot 6 exist but cannot be read as files, which is not the same as
    // missing.
    const SlotContent expected[] = {SlotContent::kGame,    SlotContent::kEmpty,
                                    SlotContent::kEmpty,   SlotContent::kUnreadable,
                                    SlotContent::kMissing, SlotContent::kUnreadable,
                                    SlotContent::kGame};
    // Slots come in number order with none left out, so slot n is at index n - 1 even when its
    // file is missing.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(slots[std::size_t(i)].slot, i + 1);
        EXPECT_EQ(slots[std::size_t(i)].content, expected[i]) << "slot " << i + 1;
    }
    // A file found keeps the spelling it has on disk; a missing one gets the standard upper-case
    // name.
    EXPECT_EQ(slots[2].fileName, "save3.gam");
    EXPECT_EQ(slots[4].fileName, "SAVE5.GAM");
    EXPECT_FALSE(slots[3].reason.empty());
    EXPECT_FALSE(slots[5].reason.empty());
    // Slots 4 and 6 cause this. Missing slots alone would not, as the directory without saved
    // games shows further down.
    EXPECT_FALSE(EverySlotRead(slots));

    std::string text = ListingText(slots, GlyphTable::Utf8());
    // The documented game is short of the game's size; the release's is not.
    const std::string shortGame =
        std::string("Slot 1  SAVE1.GAM  saved game, documented layout\n") +
        "  short: 57,854 of 59,036 bytes\n";
    // The leader follows the heading directly, which proves that no line about the size stands
    // between them. In the short game above, the heading and the size line are likewise searched
    // as one piece.
    const std::string wholeGame =
        std::string("Slot 7  SAVE7.GAM  saved game, the game's 1.3 release layout\n") +
        "  Leader 0  Ardan\n";
    EXPECT_NE(text.find(shortGame), std::string::npos) << text;
    EXPECT_NE(text.find(wholeGame), std::string::npos) << text;
    for (const char* part : {"  Leader 0  Ardan\n", "  Leader 1  Bel\n", "    no colonies\n",
                             "Slot 2  SAVE2.GAM  empty", "Slot 3  save3.gam  empty",
                             "Slot 4  SAVE4.GAM  unreadable: ", "Slot 5  SAVE5.GAM  missing\n",
                             "Slot 6  SAVE6.GAM  unreadable: ",
                             "Slot 7  SAVE7.GAM  saved game, the game's 1.3 release layout\n"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    // Codes as numbers and the lists' texts, where the list has one. One set of
    // column widths serves every slot, and the codes stand right-aligned so
    // their texts start in one column: slot 1's -5 moves slot 7's "1 Poor" along.
    for (const char* row :
         {"    Terra    3 13 Terran   2 Fertile   6 Orion     300    5 120   40     2\n",
          "    Odd      7 20         -1          -5             1    2   3    4     5\n",
          "    Vega     2  3 Inferno  0 Hostile   1 Poor       10    0   7    8     9\n"})
        EXPECT_NE(text.find(row), std::string::npos) << row << text;

    nlohmann::json json = nlohmann::json::parse(ListingJson(slots));
    ASSERT_EQ(json.size(), 7u);
    const nlohmann::json& terra = json[0]["leaders"][0]["colonies"][0];
    // The whole object is compared, so a key added, renamed or dropped fails here, not just a
    // changed value.
    EXPECT_EQ(terra, nlohmann::json::parse(R"({"record":3,"name":"Terra","planetType":13,
        "planetTypeText":"Terran","environment":2,"environmentText":"Fertile","special":6,
        "specialText":"Orion","maxPopulation":300,"pollution":5,"colonists":120,
        "factories":40,"bases":2})"));
    // A code without a text keeps its key with null as the value. The colonies stand in record
    // order, so Odd, record 7, comes after Terra, record 3.
    EXPECT_TRUE(json[0]["leaders"][0]["colonies"][1]["planetTypeText"].is_null());
    EXPECT_EQ(json[0]["leaders"][1]["colonies"], nlohmann::json::array());
    // An empty slot has these three keys and no more: no size, layout or leaders.
    EXPECT_EQ(json[1], nlohmann::json::parse(R"({"slot":2,"file":"SAVE2.GAM","content":"empty"})"));
    EXPECT_EQ(json[3]["content"], "unreadable");
    EXPECT_EQ(json[3]["reason"], slots[3].reason);
    EXPECT_EQ(json[4],
              nlohmann::json::parse(R"({"slot":5,"file":"SAVE5.GAM","content":"missing"})"));
    EXPECT_EQ(json[0]["layout"], "documented");
    EXPECT_EQ(json[0]["size"], 57854);
    EXPECT_EQ(json[0]["complete"], false);
    EXPECT_EQ(json[6]["size"], 59036);
    EXPECT_EQ(json[6]["complete"], true);
    EXPECT_EQ(json[6]["layout"], "release-1.3");
    // The bytes "old" given with the name Ardan must not show, and the slider of 100 on record 2
    // must not keep record 29 from the list.
    EXPECT_EQ(json[6]["leaders"], nlohmann::json::parse(R"([
        {"index":0,"name":"Ardan","colonies":[]},
        {"index":1,"name":"Bel","colonies":[
          {"record":2,"name":"Vega","planetType":3,"planetTypeText":"Inferno","environment":0,
           "environmentText":"Hostile","special":1,"specialText":"Poor","maxPopulation":10,
           "pollution":0,"colonists":7,"factories":8,"bases":9},
          {"record":29,"name":"Last","planetType":4,"planetTypeText":"Dead","environment":1,
           "environmentText":"Friendly","special":2,"specialText":"Normal","maxPopulation":20,
           "pollution":1,"colonists":5,"factories":6,"bases":7}]}])"));

    struct stat after {};
    ASSERT_EQ(::stat((dir / "SAVE1.GAM").c_str(), &after), 0);
    EXPECT_EQ(support::ReadFile(dir / "SAVE1.GAM"), bytes);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    // Six entries are what the test made: SAVE1, SAVE2, save3, SAVE4, SAVE6 and SAVE7. A seventh
    // would be a file left behind by the listing.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              6);
}

// Columns on the terminal: one per UTF-8 character.
std::size_t Columns(const std::string& line) {
    // Counts the bytes that begin a character. Continuation bytes have the form 10xxxxxx and are
    // skipped: the left arrow, E2 86 90, counts once.
    return static_cast<std::size_t>(std::count_if(line.begin(), line.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

TEST(SaveListing, EveryLineFitsEightyColumnsWithLongCellsCutAndMarked) {
    TempDir dir;
    // The widest a 16-bit number gets: six characters with the sign. Used in every column, it
    // forces the table to its greatest width.
    const std::int16_t low = -32768;
    Game()
        .Leader(0, "Fifteen letters")
        .Planet(3, PlanetFixture{"Abcdefghi", 0, {low, low, low, low, low, low, low, low}})
        .Planet(4, PlanetFixture{std::string("\x1b\x9b\x01\xfe\xb0\xdb\xe0\xf7\xad", 9),
                                 0,
                                 {32767, 32767, 1, 1, 0, 32767, 32767, 32767}})
        .WriteTo(dir / "SAVE1.GAM");
    const std::vector<ListedSlot> slots = ListSlots(dir.Path());
    // The same rows must come out of both glyph sets, although a glyph may take several bytes in
    // UTF-8; cells therefore have to be cut by characters. The last row is searched from its "~"
    // on because the name before it differs between the sets.
    for (const GlyphTable& glyphs : {GlyphTable::Utf8(), GlyphTable::Ascii()}) {
        const std::string text = ListingText(slots, glyphs);
        std::size_t start = 0;
        // Takes the lines one by one, each without its line feed, and counts columns, not bytes.
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            EXPECT_LE(Columns(text.substr(start, end - start)), 80u) << text;
        // Every number whole; the names, the code texts and a heading give way, marked.
        for (const char* part :
             {"    Colony  Rec Type      Environm~ Special   MaxPop   Poll    Pop   Fact  Bases\n",
              "    Abcdef~   3 -32768    -32768    -32768    -32768 -32768 -32768 -32768 -32768\n",
              "~   4      1 R~      1 F~      0 U~  32767  32767  32767  32767  32767\n"})
            EXPECT_NE(text.find(part), std::string::npos) << part << text;
    }
}

TEST(SaveListing, ASaveNotOfTheGamesSizeIsFlaggedAndStillListed) {
    TempDir dir;
    // The cut at 30,000 bytes loses the leader table, so this save lists "no leaders" although
    // Ardan was written. It still counts as a game, because the start of the file is intact.
    std::string cut = Game().Leader(0, "Ardan").Bytes().substr(0, 30000);
    support::WriteFile(dir / "SAVE1.GAM", cut);
    std::string padded = Game().Leader(0, "Ardan").Bytes();
    // 964 bytes more than the game's 59,036. The extra zeros change the size line and "complete",
    // but the leader is still found.
    padded.resize(60000, '\0');
    support::WriteFile(dir / "SAVE2.GAM", padded);
    const std::vector<ListedSlot> slots = ListSlots(dir.Path());
    // A wrong size is reported in the listing but is no failed read.
    EXPECT_TRUE(EverySlotRead(slots));  // the exit status stays 0
    const std::string text = ListingText(slots, GlyphTable::Ascii());
    const std::string cutShort = std::string("Slot 1  SAVE1.GAM  saved game, documented layout\n") +
                                 "  short: 30,000 of 59,036 bytes\n" + "  no leaders\n";
    const std::string tooLong = std::string("Slot 2  SAVE2.GAM  saved game, documented layout\n") +
                                "  long: 60,000 of 59,036 bytes\n" + "  Leader 0  Ardan\n";
    EXPECT_NE(text.find(cutShort), std::string::npos) << text;
    EXPECT_NE(text.find(tooLong), std::string::npos) << text;
    const nlohmann::json json = nlohmann::json::parse(ListingJson(slots));
    EXPECT_EQ(json[0]["size"], 30000);
    EXPECT_EQ(json[0]["complete"], false);
    EXPECT_EQ(json[1]["size"], 60000);
    EXPECT_EQ(json[1]["complete"], true);
}

TEST(SaveListing, ADirectoryWithoutSavedGamesIsReadCompletely) {
    TempDir dir;
    std::vector<ListedSlot> slots = ListSlots(dir.Path());
    // A missing file is an answer, not a failure, so a directory with no saved game at all still
    // counts as read.
    EXPECT_TRUE(EverySlotRead(slots));
    for (const ListedSlot& slot : slots) EXPECT_EQ(slot.content, SlotContent::kMissing);
}

#ifdef __linux__
TEST(SaveListing, TheFilesAreNeverOpenedForWriting) {
    TempDir dir;
    Game().Leader(0, "Ardan").Planet(3, PlanetFixture{"Terra", 0, {}}).WriteTo(dir / "SAVE1.GAM");
    // Non-blocking, so that the read loop below ends with an error once the queue is empty, where
    // it would otherwise wait for more events.
    const int watch = ::inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    // Added after the save is written, or the builder's own closing of the file would be reported
    // as a write. A watch on the directory also covers the files in it.
    ASSERT_GE(::inotify_add_watch(watch, dir.Path().c_str(), IN_CLOSE_WRITE | IN_CLOSE_NOWRITE), 0);
    ASSERT_EQ(ListSlots(dir.Path())[0].content, SlotContent::kGame);
    // Aligned because the bytes are read through inotify_event pointers.
    alignas(inotify_event) char events[4096];
    bool closedAfterReading = false;
    for (ssize_t got; (got = ::read(watch, events, sizeof events)) > 0;) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            // An event about the watched directory itself carries no name and has a len of 0, so
            // the name is printed only when there is one.
            EXPECT_FALSE(event->mask & IN_CLOSE_WRITE) << (event->len > 0 ? event->name : "");
            closedAfterReading = closedAfterReading || (event->mask & IN_CLOSE_NOWRITE) != 0;
            // Events vary in length: a fixed header, then len bytes of name with its padding. With
            // a 16-byte header and a len of 16, the next event starts 32 bytes on.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    ::close(watch);
    // Without this, the test would also pass when no event arrived and the loop had checked
    // nothing.
    EXPECT_TRUE(closedAfterReading);
}
#endif

// Makes one read fail at a time, at the leader table, at a planet's owner and at one of its
// values. Each must turn the whole slot unreadable, for a value taken as zero would list a damaged
// save as a plausible one.
TEST(SaveListing, AFailedReadListsTheSlotAsUnreadableNotAsZeros) {
    TempDir dir;
    // Where record 3 begins in the file, which is Terra's; the offsets 54 and 94 below count from
    // here.
    const std::int64_t terra = 3 * kPlanetRecordSize;
    struct Case {
        const char* what;
        std::int64_t from, to;
    } cases[] = {
        {"the leader table", kLeaderTableOffset, kLeaderTableOffset + 1},
        {"an owner", terra + 54, terra + 55},
        {"a value", terra + 94, terra + 95},
    };
    Game()
        .Leader(0, "Ardan")
        .Planet(3, PlanetFixture{"Terra", 0, {300}})
        .WriteTo(dir / "SAVE1.GAM");
    for (const Case& c : cases) {
        // Lives for one pass of the loop, after the save has been written, so each case meets its
        // own failing range.
        support::FailingReads failing(c.from, c.to);
        std::vector<ListedSlot> slots = ListSlots(dir.Path());
        EXPECT_EQ(slots[0].content, SlotContent::kUnreadable) << c.what;
        EXPECT_EQ(slots[0].reason, std::strerror(EIO)) << c.what;
        // Nothing read before the failure is kept: in the last two cases the leader table itself
        // can be read, and still no leader is listed.
        EXPECT_TRUE(slots[0].leaders.empty()) << c.what;
        EXPECT_FALSE(EverySlotRead(slots)) << c.what;
    }
}

// Files named on the command line are read as slots are, whatever their
// names; a slot in two spellings says which one the editor reads.
TEST(SaveListing, NamedFilesAndTwoSpellingsOfASlot) {
    TempDir dir;
    Game()
        .Leader(0, "Ardan")
        .Planet(3, PlanetFixture{"Terra", 0, {300, 5, 13, 2, 6, 120, 40, 2}})
        .WriteTo(dir / "save1.gam");
    // The two files differ in the case of their names and in their leader, so the test needs a
    // file system that tells upper from lower case.
    Game().Leader(0, "Bel").WriteTo(dir / "SAVE1.GAM");
    std::filesystem::create_directory(dir / "VXLNBAK");
    // Copied from the lower-case file, the one with Terra, so finding Terra below shows that the
    // backup was read and not the slot.
    support::WriteFile(dir / "VXLNBAK" / "SAVE1.001", support::ReadFile(dir / "save1.gam"));

    const std::vector<ListedSlot> slots = ListSlots(dir.Path());
    EXPECT_EQ(slots[0].fileName, "SAVE1.GAM");
    // The spelling that is read comes first. The list is filled only when a slot has more than one
    // file, so slot 2 has none.
    EXPECT_EQ(slots[0].spellings, (std::vector<std::string>{"SAVE1.GAM", "save1.gam"}));
    EXPECT_TRUE(slots[1].spellings.empty());
    const std::string text = ListingText(slots, GlyphTable::Utf8());
    EXPECT_TRUE(
        text.starts_with("Slot 1  SAVE1.GAM  saved game, documented layout\n"
                         "  2 files for slot 1: SAVE1.GAM, save1.gam; SAVE1.GAM is read\n"
                         "  short: "))
        << text;
    const nlohmann::json json = nlohmann::json::parse(ListingJson(slots));
    EXPECT_EQ(json[0]["spellings"], nlohmann::json::parse(R"(["SAVE1.GAM","save1.gam"])"));
    // Without a second spelling the key is left out, not written as an empty list.
    EXPECT_FALSE(json[1].contains("spellings"));

    const std::filesystem::path copy = dir / "VXLNBAK" / "SAVE1.001";
    // SAVE9.GAM does not exist. A slot's file may be missing, but a file asked for by name must be
    // there, so it lists as unreadable and EverySlotRead turns false.
    const std::vector<ListedSlot> files = ListFiles({copy, dir / "SAVE9.GAM"});
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].content, SlotContent::kGame);
    ASSERT_EQ(files[0].leaders.size(), 1u);
    EXPECT_EQ(files[0].leaders[0].colonies[0].name, "Terra");
    EXPECT_EQ(files[1].content, SlotContent::kUnreadable);
    EXPECT_FALSE(EverySlotRead(files));
    const std::string listed = ListingText(files, GlyphTable::Utf8());
    // The line begins with "File" and the path as it was given, where a slot has its number and
    // bare file name.
    EXPECT_TRUE(listed.starts_with("File  " + copy.string() + "  saved game, documented layout\n"))
        << listed;
    EXPECT_NE(listed.find("\nFile  " + (dir / "SAVE9.GAM").string() + "  unreadable: "),
              std::string::npos)
        << listed;
    const nlohmann::json filesJson = nlohmann::json::parse(ListingJson(files));
    // A named file has no slot number, even if its name looks like a slot's.
    EXPECT_FALSE(filesJson[0].contains("slot"));
    EXPECT_EQ(filesJson[0]["file"], copy.string());
    EXPECT_EQ(filesJson[0]["leaders"][0]["colonies"][0]["name"], "Terra");
}

}  // namespace
}  // namespace vexlan
