#include "toolkit/vt/traits.h"

#include <string_view>

namespace tk::terminal {
namespace {

constexpr std::chrono::milliseconds kLocalEscDelay{40};
// Over SSH the rest of a sequence may come in a later packet.
constexpr std::chrono::milliseconds kRemoteEscDelay{150};
constexpr long kMaxEscDelayMs = 5000;

std::string_view Get(const Environment& env, const char* name) {
    const char* value = env(name);
    return value ? std::string_view(value) : std::string_view();
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
    if (part.size() > text.size()) return false;
    for (std::size_t i = 0; i + part.size() <= text.size(); ++i) {
        bool same = true;
        for (std::size_t j = 0; j < part.size() && same; ++j) {
            char a = text[i + j];
            if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
            same = a == part[j];
        }
        if (same) return true;
    }
    return false;
}

// The locale's character set, as LC_ALL, LC_CTYPE and LANG decide it in that order.
bool Utf8Locale(const Environment& env) {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        std::string_view value = Get(env, name);
        if (!value.empty()) return ContainsNoCase(value, "utf-8") || ContainsNoCase(value, "utf8");
    }
    return false;
}

std::chrono::milliseconds EscDelay(const Environment& env, const char* variable) {
    std::string_view value = variable != nullptr ? Get(env, variable) : std::string_view();
    if (!value.empty() && value.size() <= 5 &&
        value.find_first_not_of("0123456789") == std::string_view::npos) {
        long ms = std::stol(std::string(value));
        if (ms <= kMaxEscDelayMs) return std::chrono::milliseconds(ms);
    }
    return Get(env, "SSH_TTY").empty() ? kLocalEscDelay : kRemoteEscDelay;
}

void DetectPointer(const Environment& env, TerminalTraits& traits) {
    // A multiplexer does not pass the sequence on, whatever terminal it runs in.
    if (!Get(env, "TMUX").empty() || !Get(env, "STY").empty()) return;
    std::string_view term = Get(env, "TERM");
    std::string_view program = Get(env, "TERM_PROGRAM");
    if (term.starts_with("xterm-kitty") || program == "kitty" ||
        !Get(env, "KITTY_WINDOW_ID").empty()) {
        traits.busyPointer = "wait";
        traits.normalPointer = "";  // back to the terminal's own
    } else if (term.starts_with("foot") || program == "foot") {
        traits.busyPointer = "wait";
        traits.normalPointer = "default";
    } else if (!Get(env, "XTERM_VERSION").empty() || program == "xterm") {
        // xterm ignores an empty name: its own pointer, the I-beam, is asked for by name.
        traits.busyPointer = "watch";
        traits.normalPointer = "xterm";
    }
}

bool LinuxConsole(std::string_view term) {
    return term == "linux" || term.starts_with("linux-");
}

// Terminal types that show no colour whatever terminfo says of them.
bool KnownMonochrome(std::string_view term) {
    for (std::string_view mono : {"vt52", "vt100", "vt102", "vt220", "vt320", "vt420", "vt510"})
        if (term == mono ||
            (term.starts_with(mono) && term[mono.size()] == '-' && !ContainsNoCase(term, "color")))
            return true;
    return term.ends_with("-mono") || term.ends_with("-m");
}

// A type that shows no colour, by its name or by what terminfo says of it.
bool MonochromeType(std::string_view term, int terminfoColors) {
    return KnownMonochrome(term) || (terminfoColors >= 0 && terminfoColors < 8);
}

// xterm and the terminals that follow it take a window title and keep a
// stack of them; tmux and screen take it for their pane or window and pass it
// on. The console and the old and monochrome types would show the bytes.
bool TakesWindowTitle(const Environment& env, std::string_view term, int terminfoColors) {
    if (LinuxConsole(term) || MonochromeType(term, terminfoColors)) return false;
    for (std::string_view kin : {"xterm", "rxvt", "screen", "tmux", "alacritty", "foot", "st-",
                                 "konsole", "gnome", "vte", "putty", "mlterm", "wezterm"})
        if (term.starts_with(kin)) return true;
    for (const char* marker : {"XTERM_VERSION", "VTE_VERSION", "KITTY_WINDOW_ID", "TMUX", "STY"})
        if (!Get(env, marker).empty()) return true;
    return term == "st";
}

ColorMode DetectColors(const Environment& env, const char* colorsVariable, int terminfoColors,
                       bool virtualConsole, TerminalTraits& traits) {
    std::string_view chosen = colorsVariable != nullptr ? Get(env, colorsVariable) : "";
    if (chosen == "16" || chosen == "8") return ColorMode::kSixteen;
    if (chosen == "256") return ColorMode::kIndexed256;
    if (chosen == "truecolor" || chosen == "24bit") return ColorMode::kTrueColor;
    if (chosen == "mono") return ColorMode::kMonochrome;
    // The NO_COLOR convention: set and not empty, no colours; the program's own
    // variable still decides.
    if (!Get(env, "NO_COLOR").empty()) return ColorMode::kMonochrome;

    if (virtualConsole) {
        // Eight colours, and the bright halves through bold and blink.
        traits.boldForBright = true;
        traits.blinkForBrightBackground = true;
        return ColorMode::kSixteen;
    }
    std::string_view term = Get(env, "TERM");
    if (MonochromeType(term, terminfoColors)) return ColorMode::kMonochrome;
    std::string_view colorTerm = Get(env, "COLORTERM");
    if (colorTerm == "truecolor" || colorTerm == "24bit") return ColorMode::kTrueColor;
    if (term.ends_with("-256color") || terminfoColors >= 256) return ColorMode::kIndexed256;
    // xterm itself names its type "xterm" but shows 256 colours; a multiplexer in it may not.
    if (!Get(env, "XTERM_VERSION").empty() && Get(env, "TMUX").empty() && Get(env, "STY").empty())
        return ColorMode::kIndexed256;
    return ColorMode::kSixteen;
}

// Eight colours where the entry names eight and a multiplexer or a console
// stands behind it (GNU screen, tmux towards such a terminal, TERM=linux on a
// pseudo-terminal), or where the variable asks for them: the bright ones may
// show as the dark. A terminal emulator named "xterm" shows sixteen whatever
// its entry says; the console shows them through its quirks; the variable's
// "16" says the terminal does.
Palette DetectPalette(const Environment& env, const char* colorsVariable, int terminfoColors,
                      const TerminalTraits& traits) {
    std::string_view chosen = colorsVariable != nullptr ? Get(env, colorsVariable) : "";
    if (chosen == "8") return Palette{false, false};
    if (traits.colors != ColorMode::kSixteen || traits.virtualConsole || chosen == "16")
        return Palette{};
    std::string_view term = Get(env, "TERM");
    bool multiplexed = !Get(env, "STY").empty() || !Get(env, "TMUX").empty() ||
                       term.starts_with("screen") || term.starts_with("tmux");
    bool entrysEight = terminfoColors > 0 && terminfoColors < 16;
    if (entrysEight && (multiplexed || LinuxConsole(term))) return Palette{false, false};
    return Palette{};
}

// Whether a version such as "3.3a" is at least major.minor.
bool VersionAtLeast(std::string_view version, int major, int minor) {
    int parts[2] = {0, 0};
    std::size_t at = 0;
    for (int& part : parts) {
        std::size_t digits = version.find_first_not_of("0123456789", at);
        if (digits == at) return false;
        if (digits == std::string_view::npos) digits = version.size();
        part = std::stoi(std::string(version.substr(at, std::min<std::size_t>(digits - at, 4))));
        if (digits >= version.size() || version[digits] != '.') break;
        at = digits + 1;
    }
    return parts[0] > major || (parts[0] == major && parts[1] >= minor);
}

// The terminals REP (CSI n b) was tried in, each known by a variable it sets
// itself: xterm (XTERM_VERSION), kitty 0.26 (KITTY_WINDOW_ID) and VTE 0.70
// (VTE_VERSION) repeat every glyph; tmux 3.3 only one-byte glyphs (it drops
// the repeat after a UTF-8 character); GNU screen 4.9 none. Nothing else is
// taken on trust, whatever TERM says.
RepeatGlyphs DetectRepeat(const Environment& env) {
    // A multiplexer reads the output itself, whichever terminal it runs in.
    if (!Get(env, "STY").empty()) return RepeatGlyphs::kNone;
    bool tmux = Get(env, "TERM_PROGRAM") == "tmux";
    if (tmux || !Get(env, "TMUX").empty())
        return tmux && VersionAtLeast(Get(env, "TERM_PROGRAM_VERSION"), 3, 3)
                   ? RepeatGlyphs::kSingleByte
                   : RepeatGlyphs::kNone;
    std::string_view vte = Get(env, "VTE_VERSION");
    bool vteTried = vte.size() == 4 &&
                    vte.find_first_not_of("0123456789") == std::string_view::npos && vte >= "7000";
    if (!Get(env, "XTERM_VERSION").empty() || !Get(env, "KITTY_WINDOW_ID").empty() || vteTried)
        return RepeatGlyphs::kAll;
    return RepeatGlyphs::kNone;
}

}  // namespace

std::optional<std::string> UnusableTerminal(const Environment& env) {
    std::string_view term = Get(env, "TERM");
    if (term.empty()) return "TERM is not set, so the terminal's kind is unknown";
    if (term == "dumb") return "the terminal type \"dumb\" cannot show a character-window screen";
    return std::nullopt;
}

TerminalTraits DetectTraits(const Environment& env, const char* escDelayVariable,
                            const char* colorsVariable,
                            const std::optional<TerminfoEntry>& terminfo, bool virtualConsole) {
    int terminfoColors = terminfo ? terminfo->colors : -1;
    TerminalTraits traits;
    std::string_view term = Get(env, "TERM");
    traits.virtualConsole = virtualConsole;
    traits.colors = DetectColors(env, colorsVariable, terminfoColors, virtualConsole, traits);
    // The console takes no such mode; everyone else ignores what they do not know.
    traits.metaSendsEscape = !virtualConsole && !LinuxConsole(term);
    traits.utf8 = Utf8Locale(env);
    // Erasing shows the background colour only where the entry says so.
    traits.eraseChars = terminfo && terminfo->eraseChars && terminfo->backColorErase;
    // A row's cells shifted sideways in the terminal where the entry has both ways.
    traits.shiftRows = terminfo && terminfo->insertChars && terminfo->deleteChars;
    traits.repeat = virtualConsole ? RepeatGlyphs::kNone : DetectRepeat(env);
    // Access keys underlined where the PC's colours are not what is shown: the
    // terminal's own sixteen (whose white and bright white may look alike), and
    // inside GNU screen, which turns any colours into its outer terminal's. The
    // console's palette is the PC's own; monochrome has its own rules.
    bool ownPalette = traits.colors == ColorMode::kSixteen && !virtualConsole;
    bool screen = !Get(env, "STY").empty() && traits.colors != ColorMode::kMonochrome;
    traits.palette = DetectPalette(env, colorsVariable, terminfoColors, traits);
    traits.underlineAccessKeys = ownPalette || screen || traits.palette != Palette{};
    traits.escDelay = EscDelay(env, escDelayVariable);
    DetectPointer(env, traits);
    traits.windowTitle = !virtualConsole && TakesWindowTitle(env, term, terminfoColors);
    // The console prints the question's last letter.
    traits.askSynchronizedOutput = !virtualConsole && !LinuxConsole(term);
    return traits;
}

}  // namespace tk::terminal
