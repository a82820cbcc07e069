/*
 * Feeds made-up environments and terminfo entries to DetectTraits and checks the traits that come
 * out; two tests pass those traits on to TerminalSequences and check the escape strings it builds.
 * From turns a map of variables into the lookup function DetectTraits reads, so a test sets
 * variables without touching the process environment, and Colors makes an entry from a bare colour
 * count. The checks are mainly tables whose rows share no state, so a row can be added or moved
 * freely. The text attached to a check names the row that failed.
 */
#include "toolkit/vt/traits.h"

#include <gtest/gtest.h>

#include <map>

#include "toolkit/vt/sequences.h"

namespace tk::terminal {
namespace {

using namespace std::chrono_literals;
using Variables = std::map<std::string, std::string>;

// An entry that names only a colour count; -1 is none at all.
std::optional<TerminfoEntry> Colors(int count) {
    // No entry is not the same as an entry with 0 colours: without one the name in TERM has to
    // decide, so tmux-256color with -1 still gets 256 colours, while wyse50 with 0 is monochrome
    // because its entry says so.
    if (count < 0) return std::nullopt;
    // The two flags are bce and ECH, both off; the members left out, for ICH and DCH, keep their
    // defaults.
    return TerminfoEntry{count, false, false};
}

Environment From(const Variables& variables) {
    // The map is captured by value, so the returned function owns the strings its pointers lead
    // into. Such a pointer is good only as long as that function object lives.
    return [variables](const char* name) -> const char* {
        auto found = variables.find(name);
        // As with getenv, a missing variable gives null and one set to nothing gives an empty
        // string. The rows with an empty NO_COLOR or an empty TERM need that difference to reach
        // the code under test.
        return found == variables.end() ? nullptr : found->second.c_str();
    };
}

TEST(Traits, TermRulesOutUnsetAndDumb) {
    EXPECT_TRUE(UnusableTerminal(From({})).has_value());
    // A TERM that is set but empty is ruled out just like a missing one. A value in the result
    // means the terminal cannot be used.
    EXPECT_TRUE(UnusableTerminal(From({{"TERM", ""}})).has_value());
    EXPECT_TRUE(UnusableTerminal(From({{"TERM", "dumb"}})).has_value());
    EXPECT_FALSE(UnusableTerminal(From({{"TERM", "xterm-256color"}})).has_value());
    EXPECT_FALSE(UnusableTerminal(From({{"TERM", "linux"}})).has_value());
}

TEST(Traits, ColoursAndGlyphsFollowTermAndLocale) {
    struct Case {
        Variables env;
        int terminfoColors;
        // A count of 0 beats COLORTERM: vt100 with truecolor stays monochrome. VEXLAN_COLORS beats
        // the count in turn, so the same vt100 gets true colour from it. A word it does not know
        // is passed over: "lots" with a count of 8 gives sixteen colours.
        ColorMode colors;
        // LC_ALL goes before LANG, so a German UTF-8 LANG under LC_ALL=C gives false, and LC_CTYPE
        // goes before LANG, so en_GB.UTF-8 over C gives true. Both spellings, "UTF-8" and "utf8",
        // count.
        bool utf8;
        // No row sets this: the call below does not say that it is on the console, so bold and
        // blink are expected off even for TERM=linux.
        bool boldAndBlink = false;  // the console's bright colours
    };
    const Case cases[] = {
        {{{"TERM", "xterm-256color"}, {"LANG", "en_US.UTF-8"}}, 256, ColorMode::kIndexed256, true},
        {{{"TERM", "tmux-256color"}, {"LC_ALL", "C.utf8"}}, -1, ColorMode::kIndexed256, true},
        {{{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}},
         256,
         ColorMode::kTrueColor,
         false},
        {{{"TERM", "xterm"}, {"COLORTERM", "24bit"}}, 8, ColorMode::kTrueColor, false},
        {{{"TERM", "xterm-direct"}, {"COLORTERM", "rxvt-xpm"}}, -1, ColorMode::kSixteen, false},
        {{{"TERM", "screen"}, {"LANG", "de_DE.UTF-8"}, {"LC_ALL", "C"}},
         8,
         ColorMode::kSixteen,
         false},
        // TERM=linux on a pseudo-terminal (tmux, ssh) is not the console.
        {{{"TERM", "linux"}, {"LC_CTYPE", "en_GB.UTF-8"}, {"LANG", "C"}},
         8,
         ColorMode::kSixteen,
         true},
        {{{"TERM", "linux"}, {"COLORTERM", "truecolor"}}, 8, ColorMode::kTrueColor, false},
        {{{"TERM", "xterm"}, {"LANG", "fr_FR.ISO-8859-1"}}, 8, ColorMode::kSixteen, false},
        // xterm as it ships calls itself "xterm" (8 colours in terminfo) and shows 256.
        {{{"TERM", "xterm"}, {"XTERM_VERSION", "XTerm(379)"}}, 8, ColorMode::kIndexed256, false},
        {{{"TERM", "screen"}, {"XTERM_VERSION", "XTerm(379)"}, {"STY", "1.pts-0"}},
         8,
         ColorMode::kSixteen,
         false},
        // No colour: by terminfo, or by a name known to have none.
        {{{"TERM", "vt220"}}, -1, ColorMode::kMonochrome, false},
        {{{"TERM", "xterm-mono"}}, -1, ColorMode::kMonochrome, false},
        {{{"TERM", "wyse50"}}, 0, ColorMode::kMonochrome, false},
        {{{"TERM", "vt100"}, {"COLORTERM", "truecolor"}}, 0, ColorMode::kMonochrome, false},
        // The variable overrides everything.
        {{{"TERM", "linux"}, {"VEXLAN_COLORS", "256"}}, 8, ColorMode::kIndexed256, false},
        {{{"TERM", "xterm-256color"}, {"VEXLAN_COLORS", "16"}}, 256, ColorMode::kSixteen, false},
        {{{"TERM", "vt100"}, {"VEXLAN_COLORS", "truecolor"}}, 0, ColorMode::kTrueColor, false},
        {{{"TERM", "xterm"}, {"VEXLAN_COLORS", "mono"}}, 8, ColorMode::kMonochrome, false},
        {{{"TERM", "xterm"}, {"VEXLAN_COLORS", "lots"}}, 8, ColorMode::kSixteen, false},
        // NO_COLOR, set and not empty, asks for none; the program's own variable still decides.
        {{{"TERM", "xterm-256color"}, {"NO_COLOR", "1"}}, 256, ColorMode::kMonochrome, false},
        {{{"TERM", "xterm-256color"}, {"NO_COLOR", ""}}, 256, ColorMode::kIndexed256, false},
        {{{"TERM", "xterm"}, {"NO_COLOR", "yes"}, {"VEXLAN_COLORS", "256"}},
         8,
         ColorMode::kIndexed256,
         false},
    };
    for (const Case& c : cases) {
        // The second argument names the variable for the Esc delay, none here; the third names the
        // one that overrides the colours. VEXLAN_COLORS has an effect only because it is named in
        // the call.
        TerminalTraits traits =
            DetectTraits(From(c.env), nullptr, "VEXLAN_COLORS", Colors(c.terminfoColors));
        // at() throws when TERM is missing, so every row of this table has to carry one.
        std::string context = c.env.at("TERM") + " " + std::to_string(c.terminfoColors);
        EXPECT_EQ(traits.colors, c.colors) << context;
        EXPECT_EQ(traits.utf8, c.utf8) << context;
        EXPECT_EQ(traits.boldForBright, c.boldAndBlink) << context;
        EXPECT_EQ(traits.blinkForBrightBackground, c.boldAndBlink) << context;
    }
}

TEST(Traits, TheConsoleIsWhatTheKernelSaysNotWhatTermSays) {
    struct Case {
        Variables env;
        // This stands for the kernel's answer and is handed to DetectTraits as its last argument.
        // The first two rows have the same environment and differ only in this flag, which alone
        // turns bold and blink on.
        bool virtualConsole;
        ColorMode colors;
        // Being the console is not enough: with VEXLAN_COLORS=mono there are no bright colours to
        // make, so the last row expects false.
        bool boldAndBlink;
        // Expected false in every row, for TERM=linux on a pseudo-terminal as well as for a
        // console that calls itself xterm-256color.
        bool metaSendsEscape;
    };
    constexpr bool kBoldAndBlink = true;
    const Case cases[] = {
        {{{"TERM", "linux"}}, true, ColorMode::kSixteen, kBoldAndBlink, false},
        {{{"TERM", "linux"}}, false, ColorMode::kSixteen, false, false},
        {{{"TERM", "linux"}, {"TMUX", "/tmp/tmux-0/default,1,0"}},
         false,
         ColorMode::kSixteen,
         false,
         false},
        // A console with a TERM set wrong is still the console.
        {{{"TERM", "xterm-256color"}}, true, ColorMode::kSixteen, kBoldAndBlink, false},
        {{{"TERM", "linux"}, {"VEXLAN_COLORS", "mono"}},
         true,
         ColorMode::kMonochrome,
         false,
         false},
    };
    for (const Case& c : cases) {
        // The count is 8 for every row, so differences in the results come from the variables and
        // the console flag.
        TerminalTraits traits =
            DetectTraits(From(c.env), nullptr, "VEXLAN_COLORS", Colors(8), c.virtualConsole);
        std::string context = c.env.at("TERM") + (c.virtualConsole ? " console" : " pty");
        EXPECT_EQ(traits.colors, c.colors) << context;
        EXPECT_EQ(traits.boldForBright, c.boldAndBlink) << context;
        EXPECT_EQ(traits.blinkForBrightBackground, c.boldAndBlink) << context;
        EXPECT_EQ(traits.virtualConsole, c.virtualConsole) << context;
        EXPECT_EQ(traits.metaSendsEscape, c.metaSendsEscape) << context;
    }
}

// ECH where the entry has it with bce; REP only where it was tried: xterm,
// kitty and VTE (told by the variables they set), tmux 3.3 and later for
// one-byte glyphs, never in GNU screen nor on a guess from TERM.
TEST(Traits, RunsAreSentShortOnlyWhereTheTerminalIsKnownToTakeThem) {
    // The members are, in order, the colour count, bce and ECH. The three entries differ in the
    // flags so that ECH can be tried with bce, without it, and not at all.
    constexpr TerminfoEntry kEchAndBce{256, true, true};
    constexpr TerminfoEntry kEchOnly{0, false, true};
    constexpr TerminfoEntry kNeither{256, false, false};
    struct Case {
        Variables env;
        std::optional<TerminfoEntry> terminfo;
        bool virtualConsole;
        // ECH without bce is not enough, as the vt220 row shows. This is settled by the entry
        // alone, so GNU screen and the console may have it true while repeat is kNone.
        bool eraseChars;
        // Versions are compared, not just looked for: VTE 7006 gets kAll and 6003 kNone, tmux
        // "3.3a" passes with its letter and 3.2 does not. A multiplexer hides the terminal
        // outside, so an inherited XTERM_VERSION counts for nothing where TMUX or STY is set.
        RepeatGlyphs repeat;
    };
    const Case cases[] = {
        {{{"TERM", "xterm"}, {"XTERM_VERSION", "XTerm(379)"}},
         kEchAndBce,
         false,
         true,
         RepeatGlyphs::kAll},
        {{{"TERM", "xterm-256color"}}, kEchAndBce, false, true, RepeatGlyphs::kNone},
        {{{"TERM", "xterm-kitty"}, {"KITTY_WINDOW_ID", "1"}},
         kEchOnly,
         false,
         false,
         RepeatGlyphs::kAll},
        {{{"TERM", "xterm-kitty"}}, kEchOnly, false, false, RepeatGlyphs::kNone},
        {{{"TERM", "xterm-256color"}, {"VTE_VERSION", "7006"}},
         kEchAndBce,
         false,
         true,
         RepeatGlyphs::kAll},
        {{{"TERM", "xterm-256color"}, {"VTE_VERSION", "6003"}},
         kEchAndBce,
         false,
         true,
         RepeatGlyphs::kNone},
        {{{"TERM", "xterm-256color"}, {"VTE_VERSION", "7006"}, {"STY", "1.pts-0"}},
         kEchAndBce,
         false,
         true,
         RepeatGlyphs::kNone},
        {{{"TERM", "vt220"}}, kEchOnly, false, false, RepeatGlyphs::kNone},
        {{{"TERM", "xterm-256color"}}, std::nullopt, false, false, RepeatGlyphs::kNone},
        {{{"TERM", "tmux-256color"},
          {"TMUX", "/tmp/tmux-0/default,1,0"},
          {"TERM_PROGRAM", "tmux"},
          {"TERM_PROGRAM_VERSION", "3.3a"},
          {"XTERM_VERSION", "XTerm(379)"}},
         kNeither,
         false,
         false,
         RepeatGlyphs::kSingleByte},
        {{{"TERM", "tmux-256color"},
          {"TMUX", "/tmp/tmux-0/default,1,0"},
          {"TERM_PROGRAM", "tmux"},
          {"TERM_PROGRAM_VERSION", "3.2"}},
         kNeither,
         false,
         false,
         RepeatGlyphs::kNone},
        {{{"TERM", "screen"}, {"TMUX", "/tmp/tmux-0/default,1,0"}, {"XTERM_VERSION", "XTerm(379)"}},
         kNeither,
         false,
         false,
         RepeatGlyphs::kNone},
        {{{"TERM", "screen"}, {"STY", "1.pts-0"}, {"XTERM_VERSION", "XTerm(379)"}},
         kNeither,
         false,
         false,
         RepeatGlyphs::kNone},
        {{{"TERM", "linux"}}, TerminfoEntry{8, true, true}, true, true, RepeatGlyphs::kNone},
    };
    for (const Case& c : cases) {
        TerminalTraits traits =
            DetectTraits(From(c.env), nullptr, nullptr, c.terminfo, c.virtualConsole);
        std::string context = c.env.at("TERM") + (c.env.contains("TMUX") ? " in tmux" : "");
        EXPECT_EQ(traits.eraseChars, c.eraseChars) << context;
        EXPECT_EQ(traits.repeat, c.repeat) << context;
    }
}

// Rows are shifted with ICH and DCH only where the entry has both; no entry, no shift.
TEST(Traits, RowsAreShiftedWhereTheEntryHasBothWays) {
    struct Case {
        const char* term;
        std::optional<TerminfoEntry> terminfo;
        bool virtualConsole;
        // The last two members of the entry decide, one for each direction: rxvt has only the
        // first of them and expects false. Being on the console changes nothing here.
        bool shiftRows;
    };
    // The two rows before the end of no shifting at all differ in kind: vt100 has an entry that
    // offers nothing, the last row has no entry.
    const Case cases[] = {
        {"xterm-256color", TerminfoEntry{256, true, true, true, true}, false, true},
        {"screen", TerminfoEntry{8, false, false, true, true}, false, true},
        {"linux", TerminfoEntry{8, true, true, true, true}, true, true},
        {"rxvt", TerminfoEntry{8, true, false, true, false}, false, false},
        {"vt100", TerminfoEntry{}, false, false},
        {"xterm-256color", std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        TerminalTraits traits =
            DetectTraits(From({{"TERM", c.term}}), nullptr, nullptr, c.terminfo, c.virtualConsole);
        EXPECT_EQ(traits.shiftRows, c.shiftRows)
            << c.term << (c.terminfo ? "" : " without an entry");
    }
}

// Access keys underlined where the PC's colours are not what shows: the
// terminal's own sixteen, and anything inside GNU screen; not where the VGA
// colours are sent, not on the console (its palette is the PC's), and not in
// monochrome, which has rules of its own.
TEST(Traits, AccessKeysUnderlinedWhereTheirColourMayNotShow) {
    struct Case {
        Variables env;
        int terminfoColors;
        bool virtualConsole;
        // Monochrome is settled before GNU screen is: xterm with NO_COLOR and STY expects false.
        // With colours, STY is enough for true, even when VEXLAN_COLORS asks for 256.
        bool underlined;
    };
    const Case cases[] = {
        {{{"TERM", "xterm"}}, 8, false, true},
        {{{"TERM", "screen"}, {"STY", "1.pts-0"}}, 8, false, true},
        {{{"TERM", "screen-256color"}, {"STY", "1.pts-0"}}, 256, false, true},
        {{{"TERM", "xterm-256color"}, {"VEXLAN_COLORS", "256"}, {"STY", "1.pts-0"}},
         256,
         false,
         true},
        {{{"TERM", "tmux"}, {"TMUX", "/tmp/x,1,0"}}, 8, false, true},
        {{{"TERM", "tmux-256color"}, {"TMUX", "/tmp/x,1,0"}}, 256, false, false},
        {{{"TERM", "xterm-256color"}}, 256, false, false},
        {{{"TERM", "xterm"}, {"COLORTERM", "truecolor"}}, 8, false, false},
        {{{"TERM", "linux"}}, 8, true, false},
        {{{"TERM", "linux"}}, 8, false, true},
        {{{"TERM", "vt220"}}, -1, false, false},
        {{{"TERM", "xterm"}, {"NO_COLOR", "1"}, {"STY", "1.pts-0"}}, 8, false, false},
    };
    for (const Case& c : cases) {
        TerminalTraits traits = DetectTraits(From(c.env), nullptr, "VEXLAN_COLORS",
                                             Colors(c.terminfoColors), c.virtualConsole);
        EXPECT_EQ(traits.underlineAccessKeys, c.underlined)
            << c.env.at("TERM") << (c.env.contains("STY") ? " in screen" : "")
            << (c.virtualConsole ? " on the console" : "");
    }
}

TEST(Traits, EscDelayIsShortLongerOverSshAndOverridable) {
    Variables local{{"TERM", "xterm"}};
    Variables remote{{"TERM", "xterm"}, {"SSH_TTY", "/dev/pts/3"}};
    // The defaults are held only to a range, at least 10 and under 100 ms locally and more over
    // SSH, so they can be tuned without touching the test. The table below compares with the value
    // found here, not with a literal.
    auto local_delay = DetectTraits(From(local)).escDelay;
    auto remote_delay = DetectTraits(From(remote)).escDelay;
    EXPECT_GE(local_delay, 10ms);
    EXPECT_LT(local_delay, 100ms);
    EXPECT_GT(remote_delay, local_delay);

    struct Case {
        const char* value;
        std::chrono::milliseconds expected;
    };
    // The first element names Case so that the type of the list can be deduced; the others are
    // then converted to it. 0 is a valid delay, while letters, a negative number, an empty value
    // and one far too large fall back to the default.
    for (auto [value, expected] : {Case{"5", 5ms},
                                   {"0", 0ms},
                                   {"300", 300ms},
                                   {"abc", local_delay},
                                   {"-5", local_delay},
                                   {"999999", local_delay},
                                   {"", local_delay}}) {
        // A fresh copy for each row, so nothing but the delay variable differs from the local
        // environment.
        Variables env = local;
        env["SOME_ESC_DELAY"] = value;
        EXPECT_EQ(DetectTraits(From(env), "SOME_ESC_DELAY").escDelay, expected) << value;
        EXPECT_EQ(DetectTraits(From(env)).escDelay, local_delay) << "read only when named";
    }
}

TEST(Traits, PointerShapeOnlyWhereKnownToWork) {
    struct Case {
        Variables env;
        std::string busy;
        // Empty does not by itself mean unsupported: kitty has "wait" for busy and an empty name
        // for normal. Where no shape is known to work, the busy name is empty too.
        std::string normal;
    };
    const Case cases[] = {
        // xterm takes no empty name for its own pointer.
        {{{"TERM", "xterm"}, {"XTERM_VERSION", "XTerm(379)"}}, "watch", "xterm"},
        {{{"TERM", "xterm-kitty"}}, "wait", ""},
        {{{"TERM", "foot"}}, "wait", "default"},
        {{{"TERM", "xterm-256color"}}, "", ""},
        {{{"TERM", "tmux-256color"}, {"XTERM_VERSION", "XTerm(379)"}, {"TMUX", "/tmp/x,1,0"}},
         "",
         ""},
        {{{"TERM", "linux"}}, "", ""},
    };
    for (const Case& c : cases) {
        // No terminfo entry is passed, so the pointer names have to come from the variables alone.
        // Inside tmux the XTERM_VERSION of the terminal outside must not bring xterm's names in.
        TerminalTraits traits = DetectTraits(From(c.env));
        EXPECT_EQ(traits.busyPointer, c.busy) << c.env.at("TERM");
        EXPECT_EQ(traits.normalPointer, c.normal) << c.env.at("TERM");
    }
}

TEST(Traits, RestoreUndoesTheSetupInOrder) {
    TerminalTraits traits = DetectTraits(From({{"TERM", "xterm"}}));
    Sequences sequences = TerminalSequences(traits);
    // These are the alternate screen, the mouse modes and bracketed paste. Printing mode + 1
    // leaves out the Esc, so a failure message does not switch the mode on in the developer's
    // terminal.
    for (const char* mode :
         {"\x1b[?1049h", "\x1b[?1000h", "\x1b[?1002h", "\x1b[?1006h", "\x1b[?2004h"})
        EXPECT_NE(sequences.setup.find(mode), std::string::npos) << mode + 1;
    EXPECT_EQ(sequences.setup.find("\x1b[?1003h"), std::string::npos) << "no plain motion";

    const std::string& restore = sequences.restore;
    std::size_t mouse = restore.find("\x1b[?1000l");
    std::size_t paste = restore.find("\x1b[?2004l");
    // The colours have to be reset before the clearing as well: a terminal that erases with the
    // current background would otherwise leave the screen tinted.
    std::size_t sgr = restore.find("\x1b[0m");
    std::size_t cursor = restore.find("\x1b[?25h");
    std::size_t screen = restore.find("\x1b[?1049l");
    // find gives npos, the largest size_t, for a missing sequence, which would pass as the later
    // side of a comparison. With this one known to be there, the chain mouse, paste, sgr, cursor,
    // screen fails if any link is missing.
    ASSERT_NE(screen, std::string::npos);
    EXPECT_LT(mouse, paste);
    EXPECT_LT(paste, sgr);
    EXPECT_LT(sgr, cursor);
    // The alternate screen is left last, so the steps before it act on the screen that was drawn
    // on.
    EXPECT_LT(cursor, screen);
    EXPECT_LT(restore.find("\x1b[?1002l"), paste);
    EXPECT_LT(restore.find("\x1b[?1006l"), paste);
    // Cleared before it is left, for a terminal without an alternate screen.
    EXPECT_LT(sgr, restore.find("\x1b[2J"));
    EXPECT_LT(restore.find("\x1b[2J"), screen);
    EXPECT_NE(sequences.setup.find("\x1b[2J"), std::string::npos);

    // Meta and Alt as an Esc prefix, the user's settings saved first (once, by
    // the save sent before the setup) and put back.
    EXPECT_NE(sequences.save.find("\x1b[?1036s"), std::string::npos);
    EXPECT_NE(sequences.save.find("\x1b[?1039s"), std::string::npos);
    // A save inside the setup would, if the setup were sent a second time, store the values set
    // here over the user's own.
    EXPECT_EQ(sequences.setup.find("\x1b[?1036s"), std::string::npos);
    EXPECT_NE(sequences.setup.find("\x1b[?1036h"), std::string::npos);
    EXPECT_NE(sequences.setup.find("\x1b[?1039h"), std::string::npos);
    EXPECT_NE(restore.find("\x1b[?1036r"), std::string::npos);
    EXPECT_NE(restore.find("\x1b[?1039r"), std::string::npos);
    EXPECT_EQ(restore.find("\x1b[?1036l"), std::string::npos) << "put back, not switched off";

    EXPECT_NE(sequences.setup.find("\x1b[?2026$p"), std::string::npos)
        << "asked whether it has synchronized output";

    // TERM=linux is enough here, without the kernel's word, to keep these sequences out. The
    // searches look for the bare mode number, so they catch it being set, saved, restored or asked
    // for.
    Sequences console = TerminalSequences(DetectTraits(From({{"TERM", "linux"}})));
    EXPECT_EQ(console.setup.find("1036"), std::string::npos) << "the console has no such mode";
    EXPECT_EQ(console.setup.find("2026"), std::string::npos)
        << "the console would show the question";
    EXPECT_EQ(console.restore.find("1036"), std::string::npos);
}

TEST(Traits, WindowTitleOnlyWhereTheTerminalTakesOne) {
    struct Case {
        Variables env;
        // The count can take the title away: xterm gets one with 8 colours and none with 2.
        int terminfoColors;
        bool title;
    };
    const Case cases[] = {
        {{{"TERM", "xterm"}}, 8, true},
        {{{"TERM", "xterm-256color"}}, 256, true},
        {{{"TERM", "xterm-kitty"}}, 256, true},
        {{{"TERM", "rxvt-unicode-256color"}}, 256, true},
        {{{"TERM", "tmux-256color"}, {"TMUX", "/tmp/x,1,0"}}, 256, true},
        {{{"TERM", "screen"}, {"STY", "1.pts-0"}}, 8, true},
        {{{"TERM", "st-256color"}}, 256, true},
        // VTE names itself by a variable only.
        {{{"TERM", "ansi"}, {"VTE_VERSION", "7006"}}, 8, true},
        {{{"TERM", "linux"}}, 8, false},
        {{{"TERM", "linux"}, {"TMUX", "/tmp/x,1,0"}}, 8, false},
        {{{"TERM", "vt100"}}, -1, false},
        {{{"TERM", "vt220"}, {"XTERM_VERSION", "XTerm(379)"}}, 2, false},
        {{{"TERM", "xterm-mono"}}, 2, false},
        {{{"TERM", "xterm"}}, 2, false},  // terminfo says it shows no colour
        {{{"TERM", "ansi"}}, 8, false},   // nothing says it takes one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env.at("TERM") + " with " + std::to_string(c.env.size() - 1) + " more");
        TerminalTraits traits =
            DetectTraits(From(c.env), nullptr, nullptr, Colors(c.terminfoColors));
        EXPECT_EQ(traits.windowTitle, c.title);
        Sequences sequences = TerminalSequences(traits);
        // Joined so that one search proves a sequence is in none of the three strings.
        std::string all = sequences.save + sequences.setup + sequences.restore;
        // 22;0t pushes the title on the terminal's own stack and 23;0t pops it. A terminal that
        // takes no title must be sent neither, and the checks after this block would fail for it.
        if (!c.title) {
            EXPECT_EQ(all.find("\x1b[22;0t"), std::string::npos);
            EXPECT_EQ(all.find("\x1b[23;0t"), std::string::npos);
            continue;
        }
        // Saved before anything else is set up; put back first, ahead of the
        // modes, so nothing of ours is left named in the title. Ours is
        // emptied before the pop, for GNU screen, which has no title stack.
        EXPECT_NE(sequences.save.find("\x1b[22;0t"), std::string::npos);
        // A push in the setup could be repeated, and the single pop in the restore would then
        // bring back a title of ours.
        EXPECT_EQ(sequences.setup.find("\x1b[22;0t"), std::string::npos);
        EXPECT_TRUE(sequences.restore.starts_with("\x1b]2;\x1b\\\x1b[23;0t")) << sequences.restore;
    }
    // The kernel says it is the console, whatever TERM says.
    EXPECT_FALSE(
        DetectTraits(From({{"TERM", "xterm-256color"}}), nullptr, nullptr, Colors(256), true)
            .windowTitle);
}

TEST(Traits, TheTitleSequenceCarriesOnlyPrintableBytes) {
    EXPECT_EQ(WindowTitleSequence("Vexlan Editor - SAVE3.GAM"),
              "\x1b]2;Vexlan Editor - SAVE3.GAM\x1b\\");
    // A name cannot end the sequence early or send one of its own.
    EXPECT_EQ(WindowTitleSequence(std::string("S\x1b\\\a\x07\x9c\x7f\xc3\xa9\0E", 11)),
              "\x1b]2;S?\\???????E\x1b\\");
}

}  // namespace
}  // namespace tk::terminal
