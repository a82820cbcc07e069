#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "toolkit/vt/frame_writer.h"
#include "toolkit/vt/terminfo.h"

namespace tk::terminal {

// What the environment tells about the terminal the program runs in.
struct TerminalTraits {
    WriterOptions writer;
    std::chrono::milliseconds escDelay{40};
    // OSC 22 pointer names for busy and normal; no busy name: the terminal is not sent any.
    std::string busyPointer;
    std::string normalPointer;
    // Ask the terminal to send Meta and Alt as an Esc prefix (xterm's modes 1036 and 1039).
    bool metaSendsEscape = true;
    // A Linux virtual console, as the kernel says: its font is read and looked after.
    bool virtualConsole = false;
    // The terminal shows a window title we may set (OSC 2) and keeps the
    // user's on a stack (CSI 22 t saves it, CSI 23 t puts it back).
    bool windowTitle = false;
};

// Why TERM rules the terminal out (unset, empty or "dumb"); nothing when it is usable.
std::optional<std::string> UnusableTerminal(const Environment& env);

// `escDelayVariable` names the program's variable that sets the Esc delay in
// milliseconds; without one the delay follows the connection alone.
// `colorsVariable` names its variable that chooses the colours (16, 256,
// truecolor or mono); `terminfo` is TERM's entry, when there is one.
// `virtualConsole` is what the terminal itself answered; TERM=linux alone
// (tmux, ssh) does not make the console.
TerminalTraits DetectTraits(const Environment& env, const char* escDelayVariable = nullptr,
                            const char* colorsVariable = nullptr,
                            const std::optional<TerminfoEntry>& terminfo = std::nullopt,
                            bool virtualConsole = false);

}  // namespace tk::terminal
