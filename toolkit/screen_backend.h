#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/backend.h"
#include "toolkit/clock.h"
#include "toolkit/placement.h"

namespace tk {

// What every backend on a screen the user sees does alike, whatever it
// draws with: the 80 x R grid placed on the terminal (or console window)
// and shown, or the too-small notice instead, with its rule that input is
// dropped while it shows; Ctrl+L; the whole repaint after a resize or after
// the screen was disturbed; the command interpreter run on the screen given
// back. A backend builds on it by drawing a frame and a notice, by giving
// its screen back and taking it again, and by reading its own input into
// Accept. (The sizes below are the terminal's, as Placement calls them.)
class ScreenBackend : public Backend {
  public:
    int Rows() const final { return gridRows_; }
    void Present(const ScreenBuffer& frame) final;
    platform::Error RunInteractive(const std::string& program) final;

  protected:
    ScreenBackend() = default;
    ~ScreenBackend() override = default;
    ScreenBackend(const ScreenBackend&) = delete;
    ScreenBackend& operator=(const ScreenBackend&) = delete;

    // Draws the frame where the placement puts it, its cursor included.
    virtual void ShowFrame(const ScreenBuffer& frame, const Placement& placement) = 0;
    // Draws the too-small notice, as its lines from the top, with no cursor.
    virtual void ShowNotice(const std::vector<std::string>& lines, const Placement& placement) = 0;
    // Forgets what the screen shows: the next frame or notice is drawn whole.
    virtual void ForgetShown() = 0;
    // Gives the screen back to the user for an interactive program; false
    // when it holds none to give.
    virtual bool GiveBack() = 0;
    // Writes one line on the screen given back, before the program starts.
    virtual void SayOnGivenScreen(std::string_view line) = 0;
    // Takes the screen again after the program, measures it and ends with Disturbed.
    virtual void TakeBack() = 0;
    // What the too-small notice asks the user to enlarge.
    virtual std::string_view ScreenName() const { return "terminal"; }

    // The terminal's size in cells; whether it changed.
    bool SetTerminalSize(int columns, int rows);
    int TerminalColumns() const { return terminalColumns_; }
    int TerminalRows() const { return terminalRows_; }
    // Chooses the grid's rows for the terminal's size (once, at start) and places the view.
    void ChooseGrid();
    // The view for the terminal's size and the last frame's active window.
    void Place();
    // Shows the last frame, or the notice when its active window does not fit.
    void Show();
    // Paints the whole screen again from the last frame.
    void Redraw();
    // The terminal changed size, measured already: placed anew, repainted,
    // and the toolkit told.
    void Resized();
    // Someone else had the screen (measured again already): the same, the
    // toolkit told it was disturbed.
    void Disturbed();

    // An event as the backend read it, with a key `repeats` times: a key
    // the screen keeps (Ctrl+L, any key while the notice shows) goes no
    // further; a mouse report in terminal cells goes on in grid cells, or
    // not at all outside the view.
    void Accept(const InputEvent& event, int repeats = 1);
    bool HasQueued() const { return !queue_.empty(); }
    // The next event for the toolkit, in the order accepted.
    std::optional<InputEvent> TakeQueued();

    // Whether the screen is given back to an interactive program now: nothing is drawn.
    bool GivenBack() const { return givenBack_; }

  private:
    int gridRows_ = 25;
    int terminalColumns_ = kScreenColumns;
    int terminalRows_ = 25;
    Placement placement_;
    ScreenBuffer last_;
    bool haveFrame_ = false;
    bool givenBack_ = false;
    std::deque<InputEvent> queue_;
};

// Milliseconds a wait for input may take until `deadline`: rounded up, so the
// wait never ends just before it and spins; at most a minute.
int MillisecondsUntil(Clock::time_point deadline);

}  // namespace tk
