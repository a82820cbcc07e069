#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "toolkit/vt/color_tables.h"
#include "toolkit/vt/terminfo.h"

namespace tk::terminal {

// Which glyphs REP (CSI n b) may repeat: a terminal that has it at all may
// know it for one-byte characters only.
enum class RepeatGlyphs { kNone, kSingleByte, kAll };

// Everything known of the terminal the program runs in, its capabilities and
// its quirks, decided once by DetectTraits: the writer, the pen rules, the
// decoder and the session each read what concerns them. A new quirk is one
// more member here, set in DetectTraits.
struct TerminalTraits {
    // What the frame writer sends. The locale's character set: UTF-8, else ASCII.
    bool utf8 = true;
    ColorMode colors = ColorMode::kSixteen;
    // Eight foreground colours; bold shows the bright ones (the Linux console).
    bool boldForBright = false;
    // Eight background colours; blink shows the bright ones (the Linux console).
    bool blinkForBrightBackground = false;
    // ECH (CSI n X) blanks cells in the background colour set (terminfo's ech and bce).
    bool eraseChars = false;
    RepeatGlyphs repeat = RepeatGlyphs::kNone;
    // Access keys underlined as well as coloured: where the colours sent are
    // not the PC's own and the key's may look like its caption's.
    bool underlineAccessKeys = false;
    // ICH and DCH (CSI n @, CSI n P) shift a row's cells from the cursor to the
    // right edge (terminfo's ich and dch).
    bool shiftRows = false;
    // The colours the terminal tells apart of those sent (its entry's count).
    Palette palette = {};

    // What the decoder waits for the rest of a sequence after an Esc.
    std::chrono::milliseconds escDelay{40};
    // OSC 22 pointer names for busy and normal; no busy name: the terminal is not sent any.
    std::string busyPointer{};
    std::string normalPointer{};
    // Ask the terminal to send Meta and Alt as an Esc prefix (xterm's modes 1036 and 1039).
    bool metaSendsEscape = true;
    // A Linux virtual console, as the kernel says: its font is read and looked after.
    bool virtualConsole = false;
    // The terminal shows a window title we may set (OSC 2) and keeps the
    // user's on a stack (CSI 22 t saves it, CSI 23 t puts it back).
    bool windowTitle = false;
    // Asked at start whether it has synchronized output (DECRQM for mode
    // 2026), for frames to show whole; not where the question would show.
    bool askSynchronizedOutput = false;
};

// Why TERM rules the terminal out (unset, empty or "dumb"); nothing when it is usable.
std::optional<std::string> UnusableTerminal(const Environment& env);

// `escDelayVariable` names the program's variable that sets the Esc delay in
// milliseconds; without one the delay follows the connection alone.
// `colorsVariable` names its variable that chooses the colours (16, 8, 256,
// truecolor or mono); `terminfo` is TERM's entry, when there is one.
// `virtualConsole` is what the terminal itself answered; TERM=linux alone
// (tmux, ssh) does not make the console.
TerminalTraits DetectTraits(const Environment& env, const char* escDelayVariable = nullptr,
                            const char* colorsVariable = nullptr,
                            const std::optional<TerminfoEntry>& terminfo = std::nullopt,
                            bool virtualConsole = false);

}  // namespace tk::terminal
