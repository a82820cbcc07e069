// Saved games that are not what they seem, through the real main window: each
// gets a clear message or the plain behaviour of a short file, never a hang,
// a crash or a changed byte.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "editor/value_text.h"
#include "robustness/robust_fixture.h"

namespace vexlan::robust {
namespace {

// The cast comes before the shift because 6 << 30 is 6,442,450,944, more than a 32-bit int holds.
// The size also lies past 4 GiB, so one cut to 32 bits would show.
constexpr off_t kSixGigabytes = off_t{6} << 30;
constexpr int kFirstRecordByte = 0;

// One thing that can stand under a save's name without being a readable file.
struct Entry {
    const char* what;
    std::function<void(const fs::path&)> make;  // puts the entry at this path
    std::string reason;                         // why it cannot be opened
};

// Reasons from strerror are the system's own words; "not a regular file" is the program's, for
// things the system might well open. A FIFO opened for reading would wait for a writer, so a
// program that tried it would hang here rather than fail.
std::vector<Entry> EntriesThatAreNoFile() {
    return {
        {"a directory", [](const fs::path& p) { fs::create_directory(p); }, std::strerror(EISDIR)},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "not a regular file"},
        {"a link to a missing file",
         [](const fs::path& p) { fs::create_symlink(p.parent_path() / "gone.gam", p); },
         std::strerror(ENOENT)},
        {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/full", p); },
         "not a regular file"},
    };
}

// Each entry is met twice, since the two paths differ: at start-up it only leaves its menu item
// disabled, without a message, while choosing an item that was enabled earlier must explain
// itself.
TEST(HostileSaves, AnEntryThatIsNoFileHoldsNoGameAndIsReportedWhenChosen) {
    for (const Entry& entry : EntriesThatAreNoFile()) {
        SCOPED_TRACE(entry.what);
        {
            // At start-up: the slot test neither blocks nor opens it.
            TempDir dir;
            entry.make(dir / "SAVE1.GAM");
            SmallGame().WriteTo(dir / "SAVE2.GAM");
            // Taken before the program starts, so whatever start-up itself might write would count
            // as a change.
            const auto before = Snapshot(dir.Path());
            Program program(dir.Path());
            EXPECT_FALSE(program.Ctl("mnuFileSub1", 1).Enabled());
            EXPECT_TRUE(program.Ctl("mnuFileSub1", 2).Enabled());
            EXPECT_TRUE(program.StartMessages().empty());
            EXPECT_EQ(Snapshot(dir.Path()), before);
        }
        {
            // Put there after start-up, while another game is shown.
            TempDir dir;
            SmallGame().WriteTo(dir / "SAVE1.GAM");
            SmallGame().WriteTo(dir / "SAVE2.GAM");
            Program program(dir.Path());
            program.Choose("mnuFileSub1", 2);
            // Proves that the lists are filled, or finding them empty below would mean nothing.
            ASSERT_EQ(program.Ctl("List1", 1).ListCount(), 2);
            fs::remove(dir / "SAVE1.GAM");
            // The menu item for SAVE1.GAM was enabled by the real save at start-up, which is why
            // it can still be chosen now.
            entry.make(dir / "SAVE1.GAM");
            const auto before = Snapshot(dir.Path());

            const auto messages = program.Messages([&] { program.Choose("mnuFileSub1", 1); });
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].title, "Vexlan Editor");
            EXPECT_EQ(messages[0].text, "Cannot open SAVE1.GAM: " + entry.reason + ".");
            // The game shown before must go as well: were its lists and values left standing, they
            // would pass for those of SAVE1.GAM. The disabled button leaves nothing to write.
            EXPECT_EQ(program.Ctl("List1", 0).ListCount(), 0);
            EXPECT_EQ(program.Ctl("List1", 1).ListCount(), 0);
            EXPECT_EQ(program.Ctl("Text1", 3).Text(), "");
            EXPECT_FALSE(program.Ctl("Command1").Enabled());
            EXPECT_EQ(Snapshot(dir.Path()), before);
        }
    }
}

// Cuts one good save at chosen lengths. A first byte that is not zero is enough to count as a
// game, even in a file of one byte; an empty file or a lone zero byte is not.
TEST(HostileSaves, AShortFileListsWhatItHoldsAndStaysAsItWas) {
    const std::string game = SmallGame().Bytes();
    const std::string nul(13, '\0');
    struct Case {
        std::size_t size;
        char firstByte;
        bool holdsGame;
        std::vector<std::string> leaders;
        int colonies;  // of leader 0
    };
    // In the last case the cut leaves only "Ar" of leader 0's name. The list shows those 2
    // characters and 13 zeros, 15 in all, and no second leader, yet both colonies, whose records
    // lie earlier in the file.
    const Case cases[] = {
        {0, 0, false, {}, 0},
        {1, '\0', false, {}, 0},
        {1, 'S', true, {}, 0},
        {2, 'S', true, {}, 0},
        {57763, 'S', true, {}, 0},            // one byte short of the leader table
        {57766, 'S', true, {"Ar" + nul}, 2},  // the rest of the name reads as zeros
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size));
        TempDir dir;
        std::string bytes = game.substr(0, c.size);
        // An empty file has no first byte to set.
        if (c.size > 0) bytes[kFirstRecordByte] = c.firstByte;
        if (c.size > 1 && c.firstByte == '\0') bytes[1] = '\0';
        WriteFile(dir / "SAVE1.GAM", bytes);
        const auto before = Snapshot(dir.Path());

        Program program(dir.Path());
        // Asserted, because choosing a disabled item would make the checks below meaningless.
        ASSERT_EQ(program.Ctl("mnuFileSub1", 1).Enabled(), c.holdsGame);
        if (c.holdsGame) {
            const auto messages = program.Messages([&] { program.Choose("mnuFileSub1", 1); });
            // Listing no leader, the file is told short, with both sizes.
            if (c.leaders.empty()) {
                ASSERT_EQ(messages.size(), 1u);
                EXPECT_EQ(messages[0].text, "SAVE1.GAM lists no leader: the file holds " +
                                                GroupedText(c.size) +
                                                (c.size == 1 ? " byte" : " bytes") +
                                                ", a saved game 59,036. It may be cut "
                                                "short or damaged.");
            } else {
                EXPECT_TRUE(messages.empty());
            }
            tk::Control const& leaders = program.Ctl("List1", 0);
            ASSERT_EQ(leaders.ListCount(), static_cast<int>(c.leaders.size()));
            for (int i = 0; i < leaders.ListCount(); ++i)
                EXPECT_EQ(leaders.List(i), c.leaders[static_cast<std::size_t>(i)]);
            EXPECT_EQ(program.Ctl("List1", 1).ListCount(), c.colonies);
            // The button follows the colonies, not the leaders: with no colony there is nothing to
            // write back.
            EXPECT_EQ(program.Ctl("Command1").Enabled(), c.colonies > 0);
        }
        EXPECT_EQ(Snapshot(dir.Path()), before);
        // Read back as well, so the very bytes are compared and not only what the snapshot
        // records.
        EXPECT_EQ(ReadFile(dir / "SAVE1.GAM"), bytes);
    }
}

TEST(HostileSaves, ASparseSaveOfGigabytesIsEditedInPlace) {
    TempDir dir;
    const std::string game = SmallGame().Bytes();
    const fs::path save = dir / "SAVE1.GAM";
    WriteFile(save, game);
    // Growing a file by truncate adds a hole that reads as zeros and takes no disk blocks, so the
    // test needs no six gigabytes of space.
    ASSERT_EQ(::truncate(save.c_str(), kSixGigabytes), 0);
    const Stamp before = StampOf(save);

    Program program(dir.Path());
    program.Choose("mnuFileSub1", 1);
    ASSERT_EQ(program.Ctl("List1", 0).ListCount(), 3);
    ASSERT_EQ(program.Ctl("List1", 1).ListCount(), 2);
    program.Ctl("Text1", 3).SetText(tk::Cp437Text("77"));
    const auto messages = program.Messages([&] { program.Click("Command1"); });
    EXPECT_TRUE(messages.empty());

    const Stamp after = StampOf(save);
    EXPECT_EQ(after.size, kSixGigabytes);
    // Rewriting the whole file would fill the hole and raise the block count; an edit in place
    // leaves it alone.
    EXPECT_EQ(after.blocks, before.blocks);  // nothing was filled in
    // Its copy keeps the holes: as long, and no more on the disk than the save.
    const Stamp copy = StampOf(dir / "VXLNBAK" / "SAVE1.001");
    EXPECT_EQ(copy.size, kSixGigabytes);
    EXPECT_LE(copy.blocks, before.blocks);
    std::string expected = game;
    // The first colony listed is planet record 2. With records of 184 bytes (record 5 is at 920)
    // it begins at 368.
    const std::int64_t colonists = 2 * kPlanetRecordSize + PlanetRecord::colonists;
    expected[colonists] = 77;
    // A single edit changes two bytes: 77 goes to the colonists, and 77 - 1 = 76 to the byte two
    // further on.
    expected[colonists + 2] = 76;  // colonists - 1 beside it
    // Only the length of the original game is read, as reading the whole file would take six
    // gigabytes of memory.
    EXPECT_EQ(ReadFile(save, game.size()), expected);
}

// The file changes after the program has read it and before the button is clicked. The write must
// notice this, say so once and leave whatever now has the name untouched.
TEST(HostileSaves, ASaveThatShrinksOrVanishesWhileOpenIsNotWrittenBlindly) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> change;
    };
    // Planet record 5 covers bytes 920 to 1103, so a cut at 1000 leaves its beginning and loses
    // its end. The renamed file is a different one under the old name, so a check of the name
    // alone would miss the change.
    const Case cases[] = {
        {"emptied", [](const fs::path& p) { ASSERT_EQ(::truncate(p.c_str(), 0), 0); }},
        {"cut inside the colony's record",
         [](const fs::path& p) { ASSERT_EQ(::truncate(p.c_str(), 1000), 0); }},
        {"removed", [](const fs::path& p) { fs::remove(p); }},
        {"replaced by another file",
         [](const fs::path& p) {
             const fs::path other = p.parent_path() / "other";
             WriteFile(other, "the game wrote a new save");
             fs::rename(other, p);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path save = dir / "SAVE1.GAM";
        SmallGame().WriteTo(save);
        Program program(dir.Path());
        program.Choose("mnuFileSub1", 1);
        program.Ctl("List1", 1).SetListIndex(1);  // Rigel, planet record 5 at 920
        ASSERT_EQ(program.Ctl("Text1", 3).Text(), "40");

        c.change(save);
        // Taken after the change, so it is the editor's own doing that is measured, including any
        // file it might leave in the directory.
        const auto before = Snapshot(dir.Path());
        // The removed save has no bytes to read. That it is not made anew is left to the snapshot.
        const std::string bytesBefore = fs::exists(save) ? ReadFile(save) : "";
        program.Ctl("Text1", 3).SetText(tk::Cp437Text("41"));
        const auto messages = program.Messages([&] { program.Click("Command1"); });
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].title, "Vexlan Editor");
        // Only the beginning is compared, as the reason after it differs from case to case.
        EXPECT_EQ(messages[0].text.rfind("Cannot write SAVE1.GAM: ", 0), 0u) << messages[0].text;
        EXPECT_EQ(Snapshot(dir.Path()), before);
        if (fs::exists(save)) {
            EXPECT_EQ(ReadFile(save), bytesBefore);
        }
    }
}

TEST(HostileSaves, FileNamesOfControlBytesBesideTheSavesAreNeverTakenForThem) {
    TempDir dir;
    const std::string game = SmallGame().Bytes();
    // Each name comes close to a slot's name: a control byte before, after or inside it, or a
    // trailing space. The byte 0xcd is M (0x4d) with the high bit set, so a comparison in seven
    // bits would take it for M.
    for (const std::string name : {"SAVE1.GAM\x1b", "\x1b[2JSAVE1.GAM", "SAVE1.GA\xcd",
                                   "SAVE1.GAM\n", "save1.gam ", "SAVE\x07.GAM", "\x9b\x7f"})
        WriteFile(dir / name, game);
    // The counterpart: a name that differs only in case does belong to its slot.
    WriteFile(dir / "sAvE2.gAm", game);
    const auto before = Snapshot(dir.Path());

    Program program(dir.Path());
    EXPECT_FALSE(program.Ctl("mnuFileSub1", 1).Enabled());
    ASSERT_TRUE(program.Ctl("mnuFileSub1", 2).Enabled());
    const auto messages = program.Messages([&] { program.Choose("mnuFileSub1", 2); });
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(program.Ctl("List1", 0).ListCount(), 3);
    EXPECT_EQ(Snapshot(dir.Path()), before);
}

// Finds `bytes` as consecutive cell codes somewhere on the screen.
bool ScreenHolds(const tk::ScreenBuffer& screen, const std::string& bytes) {
    for (int row = 0; row < screen.Rows(); ++row) {
        // A match must lie within one row. Text longer than the row is wide is never tried, since
        // the bound fails at column 0.
        for (int col = 0; col + static_cast<int>(bytes.size()) <= screen.Columns(); ++col) {
            bool all = true;
            // Stops at the first cell that differs. The bytes are compared as unsigned, or 0x9b
            // would be negative where char is signed and never equal its cell's code of 155.
            for (std::size_t i = 0; i < bytes.size() && all; ++i)
                all = screen.At(col + static_cast<int>(i), row).ch ==
                      static_cast<unsigned char>(bytes[i]);
            if (all) return true;
        }
    }
    return false;
}

TEST(HostileSaves, NamesOfControlBytesAreListedAsTheyAreAndKept) {
    // The literal is split because a hex escape takes every hex digit after it: joined up, \x9b
    // and the 1 would be read as one number.
    const std::string leader =
        "\x1b[2J\a\x7f\x9b"
        "1;31m";                                      // erase, bell, DEL, CSI
    const std::string planet = "\x1b]0;X\a\x90\x9d";  // set title, DCS, OSC
    SaveFileBuilder image = SmallGame();
    // The planet's name goes to the start of record 2, the first colony listed, whose factories
    // are edited below.
    image.Leader(0, leader).Text(2 * kPlanetRecordSize, planet);
    TempDir dir;
    image.WriteTo(dir / "SAVE1.GAM");

    Program program(dir.Path());
    program.Choose("mnuFileSub1", 1);
    ASSERT_EQ(program.Ctl("List1", 0).List(0), leader);
    ASSERT_EQ(program.Ctl("List1", 1).List(0), planet);
    // Each byte is one cell holding that very code, which the screen shows as its glyph.
    const tk::ScreenBuffer& screen = program.App().Compose();
    EXPECT_TRUE(ScreenHolds(screen, leader));
    EXPECT_TRUE(ScreenHolds(screen, planet));

    program.Ctl("Text1", 4).SetText(tk::Cp437Text("81"));
    EXPECT_TRUE(program.Messages([&] { program.Click("Command1"); }).empty());
    // Just one byte may differ from the image, so the odd bytes in both names must come through
    // the write unchanged.
    std::string expected = image.Bytes();
    expected[2 * kPlanetRecordSize + PlanetRecord::factories] = 81;
    EXPECT_EQ(ReadFile(dir / "SAVE1.GAM"), expected);
}

}  // namespace
}  // namespace vexlan::robust
