#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/error.h"
#include "toolkit/clock.h"
#include "toolkit/input.h"
#include "toolkit/screen.h"

namespace tk {

// What the toolkit needs of a screen, keyboard and mouse: a real terminal
// (toolkit/terminal), the Windows console (toolkit/windows) or a scripted
// one for tests (toolkit/headless). The toolkit reaches the screen, the
// keyboard and the mouse only through here: it touches no signal and
// writes nothing to the terminal itself. Of platform/ it uses the clock
// (clock.h) and the command interpreter: App::Shell asks which it is
// (shell.cpp), and ScreenBackend finds and runs it for every real screen.
//
// Keys a backend keeps for itself, never passed on as events, because they
// are about the terminal rather than about any window:
// - Ctrl+Z stops the program as in any terminal program; once continued, the
//   toolkit gets a kRedraw. (The Windows console has no job control: there
//   Ctrl+Z is a key like the others.)
// - Ctrl+L paints the whole terminal again from the last frame.
// - While the terminal is too small for the active window, only a notice is
//   on screen: keys and clicks are dropped, since nobody sees the windows
//   they would act on.
// ScreenBackend (screen_backend.h) keeps Ctrl+L and the notice's rule for
// every backend on a real screen. The headless backend keeps none: a test
// gets exactly what it scripts.
class Backend {
  public:
    virtual ~Backend() = default;

    // Rows of the grid: 25, 43 or 50, fixed for the run.
    virtual int Rows() const = 0;
    // Shows this frame (its cursor included).
    virtual void Present(const ScreenBuffer& frame) = 0;
    // Blocks until the next input event, or until `deadline` when one is
    // given: then kTimer (the toolkit's timers, such as a held mouse button's
    // repeat). Without one it waits without end, costing no time.
    virtual InputEvent WaitEvent(std::optional<Clock::time_point> deadline = std::nullopt) = 0;
    // Whether input is already waiting, so that WaitEvent would not block:
    // the loop then handles it before presenting, and keys that came
    // together (a held key over a slow link, a paste) cost one frame.
    virtual bool InputPending() { return false; }
    // The time deadlines are on; a test's backend keeps its own.
    virtual Clock::time_point Now() const { return Clock::now(); }
    virtual void Beep() = 0;
    // Runs an interactive program (the command interpreter) on the terminal,
    // given back for it, waits for it to end and takes the terminal again
    // with the last frame shown anew. `program` is a path, or a name looked
    // up along PATH; it is started directly, with no arguments. Returns why
    // it could not start, if it could not. A program that is not there is
    // found out before the screen is given away.
    virtual platform::Error RunInteractive(const std::string& program) = 0;
    // The mouse pointer shape of the active window: 0 default, 4 busy.
    virtual void SetPointerShape(int shape) { (void)shape; }
    // The title of the terminal's window or the console, where it has one;
    // printable ASCII only (PrintableTitle). Whatever the user had there
    // comes back when the terminal is given back.
    virtual void SetTitle(const std::string& title) { (void)title; }
    // Whether the user sees that title somewhere: a terminal with no window
    // title (the Linux console, a vt220) does not.
    virtual bool ShowsTitle() const { return false; }
};

// A title as a backend may show it: every byte that is not printable ASCII
// becomes '?', so a file's name cannot end the title and send a control.
inline std::string PrintableTitle(std::string_view bytes) {
    std::string title(bytes);
    for (char& c : title) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7e) c = '?';
    }
    return title;
}

}  // namespace tk
