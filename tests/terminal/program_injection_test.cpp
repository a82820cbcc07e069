// Whole-program run of vexlan-editor on a pseudo-terminal with a saved game
// whose leader and planet names are made of terminal controls: every byte
// must reach the screen as its code page 437 glyph, none of them raw.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "editor/save_builder.h"
#include "support/temp_dir.h"
#include "terminal/describe.h"
#include "terminal/pty.h"
#include "toolkit/cp437.h"
#include "toolkit/glyphs.h"

namespace tk::terminal {
namespace {

using testing::Emulator;
using testing::Printable;
using testing::PtyProcess;
using namespace std::chrono_literals;
using std::string_literals::operator""s;

// Leader names (15 bytes at most) and planet names (9 at most) that would act
// on a terminal if sent as they are. None ends in a blank, which the editor trims.
const std::vector<std::string> kLeaderNames = {
    "\x1b]0;Hijacked\a",                    // set window title, BEL form
    "\x1b]2;Hi\x1b\\\x1b[31m",              // set window title, ST form, then red
    "\x1b[2J\x1b#8\x1b[?25h",               // erase, fill with E, show the cursor
    "\x9d"s + "0;C1\x9c\x9b" + "2J\a\x7f",  // 8-bit OSC, ST and CSI, BEL, DEL
    // The rest of the C1 controls; 14 bytes, as many as the list shows.
    "\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8a\x8b\x8c\x8d",
    "\x8e\x8f\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9a\x9b",
};
const std::vector<std::string> kPlanetNames = {
    "\x1b]0;Pwn\a",            // set window title
    "\x1b]2;P\x1b\\\x9e\x9f",  // set window title, then the last two C1 controls
    "\r\n\t\b\x0e\x0f\x00Z"s,  // line moves, shift out and in, a zero byte
    "\x1b[6n\033c\x05",        // cursor report, reset, enquiry: answers would come back as keys
};

void WriteHostileGame(const std::filesystem::path& file) {
    vexlan::support::SaveFileBuilder save = vexlan::test::BlankGame();
    for (std::size_t i = 0; i < kLeaderNames.size(); ++i)
        save.Leader(static_cast<int>(i), kLeaderNames[i]);
    // Leader 0, selected when the slot opens, owns every hostile planet.
    for (std::size_t i = 0; i < kPlanetNames.size(); ++i)
        save.Planet(static_cast<int>(2 + i), {kPlanetNames[i], 0, {}});
    save.WriteTo(file);
}

// The length of the well-formed UTF-8 character at the start of `bytes` and
// its code point; 0 when it is not one.
std::pair<std::size_t, char32_t> DecodeUtf8(std::string_view bytes) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    std::size_t length = byte(0) >= 0xf0 ? 4 : byte(0) >= 0xe0 ? 3 : byte(0) >= 0xc0 ? 2 : 0;
    if (length == 0 || byte(0) > 0xf4 || bytes.size() < length) return {0, 0};
    char32_t code = byte(0) & (0x7f >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80) return {0, 0};
        code = (code << 6) | (byte(i) & 0x3f);
    }
    constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kShortest[length] || code > 0x10ffff || (code >= 0xd800 && code < 0xe000))
        return {0, 0};
    return {length, code};
}

bool IsOneOf(std::string_view number, std::initializer_list<std::string_view> allowed) {
    for (std::string_view one : allowed)
        if (number == one) return true;
    return false;
}

// The length of the escape sequence at the start of `bytes` when it is one the
// terminal layer itself sends (cursor moves, erase, colours, runs repeated or
// erased, its own modes and questions, the pointer shape, the window title); 0
// otherwise.
std::size_t OwnSequenceLength(std::string_view bytes) {
    // The question whether the terminal has synchronized output, and its marks.
    for (std::string_view own : {"\x1b[?2026$p", "\x1b[?2026h", "\x1b[?2026l"})
        if (bytes.starts_with(own)) return own.size();
    if (bytes.starts_with("\x1b[")) {
        std::size_t end = 2;
        bool isPrivate = bytes.size() > end && bytes[end] == '?';
        if (isPrivate) ++end;
        std::size_t digits = end;
        while (end < bytes.size() &&
               (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == ';'))
            ++end;
        if (end >= bytes.size()) return 0;
        std::string_view parameters = bytes.substr(digits, end - digits);
        char final = bytes[end];
        bool own = isPrivate
                       ? ((final == 'h' || final == 'l') &&
                          IsOneOf(parameters, {"25", "1000", "1002", "1006", "1049", "2004"})) ||
                             // Meta sends Esc: saved, set and put back.
                             (std::string_view("shr").find(final) != std::string_view::npos &&
                              IsOneOf(parameters, {"1036", "1039"}))
                       : std::string_view("HCDmbX").find(final) != std::string_view::npos ||
                             (final == 'J' && parameters == "2") ||
                             // The user's window title saved and put back.
                             (final == 't' && IsOneOf(parameters, {"22;0", "23;0"}));
        return own ? end + 1 : 0;
    }
    // Its title emptied on the way out, ahead of the user's put back.
    constexpr std::string_view kNoTitle = "\x1b]2;\x1b\\";
    if (bytes.starts_with(kNoTitle)) return kNoTitle.size();
    // The program's own window title, printable throughout.
    constexpr std::string_view kTitle = "\x1b]2;Vexlan Editor";
    if (bytes.starts_with(kTitle)) {
        std::size_t end = kTitle.size();
        while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] < 0x7f) ++end;
        return bytes.substr(end).starts_with("\x1b\\") ? end + 2 : 0;
    }
    constexpr std::string_view kPointer = "\x1b]22;";
    if (bytes.starts_with(kPointer)) {
        std::size_t end = kPointer.size();
        while (end < bytes.size() && bytes[end] >= 'a' && bytes[end] <= 'z') ++end;
        return bytes.substr(end).starts_with("\a") ? end + 1 : 0;
    }
    return 0;
}

// The first thing in a program's output that the terminal layer never sends of
// its own, described; empty when there is none. No beep is asked for in these
// runs, so a BEL counts too.
std::string FirstForeignControl(std::string_view out, bool utf8) {
    for (std::size_t i = 0; i < out.size();) {
        auto byte = static_cast<unsigned char>(out[i]);
        std::size_t length = 1;
        std::string_view what;
        if (byte == 0x1b) {
            length = OwnSequenceLength(out.substr(i));
            if (length == 0) what = "an escape the terminal layer does not send";
        } else if (byte >= 0x80 && !utf8) {
            what = "an 8-bit byte in an ASCII locale";
        } else if (byte >= 0x80) {
            char32_t code;
            std::tie(length, code) = DecodeUtf8(out.substr(i));
            if (length == 0) what = "a byte outside well-formed UTF-8";
            if (code >= 0x80 && code < 0xa0) what = "a C1 control in UTF-8";
        } else if ((byte < 0x20 && byte != '\r' && byte != '\n') || byte == 0x7f) {
            what = "a control byte";
        }
        if (!what.empty())
            return std::string(what) + " at " + std::to_string(i) + ": " +
                   Printable(out.substr(i, 16));
        i += length;
    }
    return {};
}

// The glyphs a name shows as, one per byte.
std::u32string Glyphs(std::string_view name, bool utf8) {
    std::u32string glyphs;
    for (char c : name) {
        auto byte = static_cast<std::uint8_t>(c);
        glyphs.push_back(utf8 ? Cp437ToUnicode(byte)
                              : static_cast<unsigned char>(GlyphTable::Ascii()[byte][0]));
    }
    return glyphs;
}

bool Shows(const Emulator& screen, std::string_view name, bool utf8) {
    std::u32string expected = Glyphs(name, utf8);
    for (int row = 0; row < screen.Rows(); ++row)
        for (int col = 0; col + static_cast<int>(expected.size()) <= screen.Columns(); ++col) {
            bool same = true;
            for (std::size_t i = 0; i < expected.size() && same; ++i)
                same = screen.At(col + static_cast<int>(i), row).glyph == expected[i];
            if (same) return true;
        }
    return false;
}

std::vector<std::string> AllNames() {
    std::vector<std::string> names = kLeaderNames;
    names.insert(names.end(), kPlanetNames.begin(), kPlanetNames.end());
    return names;
}

TEST(ProgramInjection, TheChecksCatchEachNameSentRaw) {
    for (const std::string& name : AllNames()) {
        SCOPED_TRACE(Printable(name));
        EXPECT_NE(FirstForeignControl(name, true), "");
        EXPECT_NE(FirstForeignControl(name, false), "");
        if (name.find("\x1b]") != std::string::npos) {
            Emulator screen(25, 80);
            screen.Feed(name);
            EXPECT_GT(screen.TitleChanges(), 0) << "the emulator sees the title being set";
        }
    }
    // A C1 control written as UTF-8 is still a control to many terminals.
    EXPECT_NE(FirstForeignControl("\xc2\x9b"s + "2J", true), "");
    EXPECT_EQ(FirstForeignControl("\x1b[?1049h\x1b[0;37;40m\xe2\x96\x91\x1b[2;5H\r\n", true), "");
}

TEST(ProgramInjection, ControlBytesInNamesShowAsGlyphsAndNeverReachTheTerminal) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        bool utf8;
    };
    const Case cases[] = {
        // XTERM_VERSION: the pointer shape, an OSC of the layer's own, is sent too.
        {"UTF-8 xterm", {{"LANG", "C.UTF-8"}, {"XTERM_VERSION", "XTerm(379)"}}, true},
        {"ASCII locale", {{"LANG", "C"}}, false},
    };
    if (!std::filesystem::exists(testing::EditorBinary())) GTEST_SKIP() << "no editor built";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vexlan::support::TempDir scratch;
        WriteHostileGame(scratch / "SAVE1.GAM");
        PtyProcess::Options options;
        options.workingDirectory = scratch.Path().string();
        for (const auto& [variable, value] : c.env) options.env[variable] = value;
        PtyProcess child(options, std::vector<std::string>{testing::EditorBinary()});
        ASSERT_TRUE(child.WaitForText("Vexlan Editor")) << child.Screen().Text();
        ASSERT_TRUE(child.WaitForQuiet());

        auto showsAll = [&](std::initializer_list<std::string_view> names) {
            return child.WaitUntil([&] {
                for (std::string_view name : names)
                    if (!Shows(child.Screen(), name, c.utf8)) return false;
                return true;
            });
        };
        child.Send("\033f");
        ASSERT_TRUE(child.WaitForText("Save 1"));
        child.Send("1");
        EXPECT_TRUE(showsAll({kLeaderNames[0], kLeaderNames[1], kLeaderNames[2], kLeaderNames[3],
                              kPlanetNames[0], kPlanetNames[1], kPlanetNames[2], kPlanetNames[3]}))
            << child.Screen().Text();
        // The last leaders show once the leader list scrolls down to them.
        child.Send("\033l\x1b[B\x1b[B\x1b[B\x1b[B\x1b[B");
        EXPECT_TRUE(showsAll({kLeaderNames[4], kLeaderNames[5]})) << child.Screen().Text();

        child.Send("\033f");
        ASSERT_TRUE(child.WaitForText("Exit"));
        child.Send("x");
        ASSERT_TRUE(child.WaitForExit());
        EXPECT_TRUE(WIFEXITED(child.ExitStatus()) && WEXITSTATUS(child.ExitStatus()) == 0);

        const std::string& out = child.Output();
        EXPECT_EQ(FirstForeignControl(out, c.utf8), "");
        for (const std::string& name : AllNames())
            EXPECT_EQ(out.find(name), std::string::npos) << Printable(name) << " was sent raw";
        // Only the program's own titles: at the start, for the open saved game,
        // and emptied at the end (the emulator keeps no stack to pop the user's from).
        EXPECT_EQ(child.Screen().TitleChanges(), 3) << "title set to " << child.Screen().Title();
        EXPECT_EQ(child.Screen().Title(), "");
        EXPECT_EQ(child.Screen().Bells(), 0);
        if (c.env.count("XTERM_VERSION") != 0) {
            EXPECT_NE(out.find("\x1b]22;"), std::string::npos) << "an OSC of its own passed";
        }
    }
}

}  // namespace
}  // namespace tk::terminal
