#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "support/temp_dir.h"
#include "toolkit/terminal/terminfo_file.h"

// After our own headers: it defines capability names as macros.
#include <curses.h>
#include <term.h>

namespace tk::terminal {
namespace {

// What the curses library makes of a terminal type's entry; nothing when it
// finds none.
std::optional<TerminfoEntry> AsCursesReadsIt(const std::string& term) {
    int error = 0;
    if (setupterm(term.c_str(), -1, &error) != OK) return std::nullopt;
    TerminfoEntry entry;
    int colors = tigetnum(const_cast<char*>("colors"));
    entry.colors = colors > 0 ? colors : 0;
    entry.backColorErase = tigetflag(const_cast<char*>("bce")) > 0;
    // Null when absent or cancelled ("ech" is a string capability's name).
    entry.eraseChars = tigetstr(const_cast<char*>("ech")) != nullptr;
    entry.insertChars = tigetstr(const_cast<char*>("ich")) != nullptr;
    entry.deleteChars = tigetstr(const_cast<char*>("dch")) != nullptr;
    del_curterm(cur_term);
    cur_term = nullptr;
    return entry;
}

Environment NoVariables() {
    return [](const char*) -> const char* { return nullptr; };
}

// Every entry of the system's database reads as the curses library reads it.
TEST(Terminfo, EveryInstalledEntryReadsAsCursesReadsIt) {
    std::set<std::string> names;
    for (const char* dir : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(dir, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            if (it->is_regular_file()) names.insert(it->path().filename().string());
    }
    ASSERT_TRUE(names.contains("xterm-256color")) << "no terminfo database here";
    for (const std::string& name : names) {
        std::optional<TerminfoEntry> curses = AsCursesReadsIt(name);
        if (!curses) continue;
        EXPECT_EQ(ReadTerminfo(name, NoVariables()), curses) << name;
    }
    EXPECT_EQ(ReadTerminfo("xterm-256color", NoVariables()),
              (TerminfoEntry{256, true, true, true, true}));
    EXPECT_EQ(ReadTerminfo("vt220", NoVariables()), (TerminfoEntry{0, false, true, true, true}));
    EXPECT_EQ(ReadTerminfo("screen", NoVariables()), (TerminfoEntry{8, false, false, true, true}));
    EXPECT_EQ(ReadTerminfo("vt100", NoVariables()), (TerminfoEntry{}));
}

// A compiled entry made by hand: the header, names, booleans, numbers of 16
// or 32 bits, string offsets and the string table; `shifts` gives it ich and dch.
std::string Entry(bool wide, int colors, bool bce, bool ech, std::string names = "test|a test",
                  bool shifts = false) {
    auto put16 = [](std::string& out, int value) {
        out.push_back(static_cast<char>(value & 0xFF));
        out.push_back(static_cast<char>((value >> 8) & 0xFF));
    };
    names.push_back('\0');
    std::string bools(29, '\0');
    bools[28] = bce ? 1 : 0;
    std::string table = "\x1b[%p1%dX";
    table.push_back('\0');
    std::string out;
    put16(out, wide ? 01036 : 0432);
    put16(out, static_cast<int>(names.size()));
    put16(out, static_cast<int>(bools.size()));
    put16(out, 14);
    const int strings = shifts ? 109 : 38;
    put16(out, strings);
    put16(out, static_cast<int>(table.size()));
    out += names + bools;
    if (out.size() % 2 != 0) out.push_back('\0');
    for (int i = 0; i < 14; ++i) {
        int value = i == 13 ? colors : -1;
        put16(out, value);
        if (wide) put16(out, value < 0 ? 0xFFFF : value >> 16);
    }
    for (int i = 0; i < strings; ++i)
        put16(out, (i == 37 && ech) || ((i == 105 || i == 108) && shifts) ? 0 : -1);
    return out + table;
}

TEST(Terminfo, BothNumberSizesAndBrokenEntries) {
    EXPECT_EQ(ParseTerminfo(Entry(false, 256, true, true)), (TerminfoEntry{256, true, true}));
    EXPECT_EQ(ParseTerminfo(Entry(true, 0x1000000, false, true)),
              (TerminfoEntry{0x1000000, false, true}));
    EXPECT_EQ(ParseTerminfo(Entry(false, -1, false, false)), (TerminfoEntry{0, false, false}));
    // Names of an odd length put a pad byte before the numbers.
    EXPECT_EQ(ParseTerminfo(Entry(false, 88, true, false, "odd|names")),
              (TerminfoEntry{88, true, false}));
    EXPECT_EQ(ParseTerminfo(Entry(true, 8, false, false, "shifts", true)),
              (TerminfoEntry{8, false, false, true, true}));

    std::string entry = Entry(false, 256, true, true);
    for (std::size_t size : {0u, 1u, 11u, 12u, 40u})
        EXPECT_FALSE(ParseTerminfo(entry.substr(0, size)).has_value()) << size;
    EXPECT_FALSE(ParseTerminfo(entry.substr(0, entry.size() - 1)).has_value());
    std::string badMagic = entry;
    badMagic[0] = 'x';
    EXPECT_FALSE(ParseTerminfo(badMagic).has_value());
    std::string negativeCount = entry;
    negativeCount[3] = static_cast<char>(0x80);
    EXPECT_FALSE(ParseTerminfo(negativeCount).has_value());
}

// The places are searched in ncurses' order, the first entry found counts,
// and a name cannot lead out of them.
TEST(Terminfo, LookedForWhereCursesLooks) {
    vexlan::support::TempDir scratch;
    auto place = [&](const std::string& dir, const std::string& leaf, const std::string& name,
                     int colors) {
        std::filesystem::path at = scratch.Path() / dir / leaf;
        std::filesystem::create_directories(at);
        std::ofstream(at / name, std::ios::binary) << Entry(false, colors, false, false);
    };
    place("own", "x", "xterm-256color", 11);
    place("home/.terminfo", "x", "xterm-256color", 22);
    place("home/.terminfo", "h", "shadowed", 33);
    place("listed", "s", "shadowed", 44);
    place("listed", "v", "vexlan-test", 55);
    std::string own = (scratch.Path() / "own").string();
    std::string home = (scratch.Path() / "home").string();
    std::string listed = (scratch.Path() / "listed").string() + "::";
    auto env = [&](bool withOwn) -> Environment {
        std::map<std::string, std::string> variables{{"HOME", home}, {"TERMINFO_DIRS", listed}};
        if (withOwn) variables["TERMINFO"] = own;
        return [variables](const char* name) -> const char* {
            auto found = variables.find(name);
            return found == variables.end() ? nullptr : found->second.c_str();
        };
    };
    EXPECT_EQ(ReadTerminfo("xterm-256color", env(true))->colors, 11);
    EXPECT_EQ(ReadTerminfo("xterm-256color", env(false))->colors, 22);
    EXPECT_EQ(ReadTerminfo("shadowed", env(false))->colors, 44) << "under its first letter only";
    EXPECT_EQ(ReadTerminfo("vexlan-test", env(false))->colors, 55);
    // The empty part of TERMINFO_DIRS is the system's database.
    EXPECT_EQ(ReadTerminfo("vt100", env(false))->colors, 0);
    EXPECT_EQ(ReadTerminfo("xterm", env(false))->colors, 8);
    for (const char* name : {"", "no-such-terminal-type", "../x/xterm", "x/xterm", ".hidden"})
        EXPECT_FALSE(ReadTerminfo(name, env(true)).has_value()) << name;
    // A FIFO under the name stops nothing: it is no entry.
    std::filesystem::create_directories(scratch.Path() / "own" / "f");
    ASSERT_EQ(mkfifo((scratch.Path() / "own" / "f" / "fifo-term").c_str(), 0600), 0);
    EXPECT_FALSE(ReadTerminfo("fifo-term", env(true)).has_value());
}

// An entry stands at the start of its file: what follows the largest entry
// there can be is not read, and the entry reads as curses reads it.
TEST(Terminfo, FilesLongerThanAnyEntryAreReadFromTheirStart) {
    vexlan::support::TempDir scratch;
    std::filesystem::create_directories(scratch.Path() / "l");
    const std::string dir = scratch.Path().string();
    const Environment env = [&dir](const char* name) -> const char* {
        return std::string_view(name) == "TERMINFO" ? dir.c_str() : nullptr;
    };
    ASSERT_EQ(setenv("TERMINFO", dir.c_str(), 1), 0);
    const std::string entry = Entry(false, 88, false, true);
    for (std::size_t size : {32768u, 32769u, 100000u}) {
        const std::string name = "long-" + std::to_string(size);
        std::string padded = entry;
        padded.resize(size, '\0');
        std::ofstream(scratch.Path() / "l" / name, std::ios::binary) << padded;
        EXPECT_EQ(ReadTerminfo(name, env), (TerminfoEntry{88, false, true})) << size;
        EXPECT_EQ(ReadTerminfo(name, env), AsCursesReadsIt(name)) << size;
    }
    // Sections reaching past that size are a broken entry.
    std::string tooLong = entry;
    tooLong[10] = static_cast<char>(0xFF);  // a string table of 32,767 bytes
    tooLong[11] = 0x7F;
    tooLong.resize(40000, '\0');
    std::ofstream(scratch.Path() / "l" / "long-table", std::ios::binary) << tooLong;
    EXPECT_FALSE(ReadTerminfo("long-table", env).has_value());
    EXPECT_FALSE(AsCursesReadsIt("long-table").has_value());
    unsetenv("TERMINFO");
}

}  // namespace
}  // namespace tk::terminal
