/*
 * Keeps the last frame and the terminal's size, and from them decides what the screen shows: that
 * frame, the too-small notice, or nothing while a program has the screen. A new frame, a resize
 * and a disturbance all run through Place before Show, so the placement is settled before anything
 * is drawn. Input goes the other way: Accept filters and translates it into a queue, and
 * TakeQueued hands it out.
 */
#include "toolkit/screen_backend.h"

#include <algorithm>
#include <chrono>

#include "platform/interpreter.h"

namespace tk {
namespace {

// What the user reads on the screen given back to the command interpreter.
constexpr std::string_view kReturnLine = "Type exit to return.";

bool IsRedrawKey(const KeyEvent& key) {
    // An exact match: Ctrl+L with a further modifier goes on to the toolkit.
    return key.keyCode == 'L' && key.shift == kCtrl;
}

}  // namespace

void ScreenBackend::Present(const ScreenBuffer& frame) {
    last_ = frame;
    haveFrame_ = true;
    Place();
    Show();
}

platform::Error ScreenBackend::RunInteractive(const std::string& program) {
    platform::Result<std::string> file = platform::FindProgram(program);
    if (file.Failed()) return file.GetError();  // said on the screen still shown
    // Stays false when there was no screen to give; no TakeBack follows the program then.
    if (!givenBack_) givenBack_ = GiveBack();
    SayOnGivenScreen(kReturnLine);
    platform::Error error = platform::RunAndWait(*file);
    if (givenBack_) {
        // Cleared before TakeBack, which ends in Disturbed: its Show draws nothing while this is
        // set.
        givenBack_ = false;
        TakeBack();
    }
    return error;
}

bool ScreenBackend::SetTerminalSize(int columns, int rows) {
    bool changed = columns != terminalColumns_ || rows != terminalRows_;
    terminalColumns_ = columns;
    terminalRows_ = rows;
    return changed;
}

void ScreenBackend::ChooseGrid() {
    gridRows_ = ChooseGridRows(terminalRows_);
    // The kept frame must have the grid's rows too; its areas are empty until the next Present.
    last_ = ScreenBuffer(gridRows_);
    Place();
}

void ScreenBackend::Place() {
    placement_ = PlaceView(terminalColumns_, terminalRows_, gridRows_, last_.activeArea,
                           last_.wantedArea, placement_);
}

void ScreenBackend::Show() {
    if (givenBack_ || !haveFrame_) return;
    if (placement_.fits) {
        ShowFrame(last_, placement_);
    } else {
        ShowNotice(TooSmallNotice(placement_, ScreenName()), placement_);
    }
}

void ScreenBackend::Redraw() {
    ForgetShown();
    Show();
}

void ScreenBackend::Resized() {
    Place();
    Redraw();
    queue_.push_back(InputEvent::Of(InputEvent::kResize));
}

void ScreenBackend::Disturbed() {
    Place();
    Redraw();
    queue_.push_back(InputEvent::Of(InputEvent::kRedraw));
}

void ScreenBackend::Accept(const InputEvent& event, int repeats) {
    if (event.type == InputEvent::kKey) {
        // Only the notice is on screen: a key must not act on windows nobody sees.
        if (!placement_.fits) return;
        if (IsRedrawKey(event.key)) {
            Redraw();  // Ctrl+L: paint the whole screen again, as terminal programs do
            return;
        }
        for (int i = 0; i < repeats; ++i) queue_.push_back(event);
    } else if (event.type == InputEvent::kMouse) {
        if (std::optional<MouseEvent> onGrid = MouseOnGrid(event.mouse, placement_)) {
            InputEvent moved = event;
            moved.mouse = *onGrid;
            queue_.push_back(moved);
        }
    } else {
        queue_.push_back(event);
    }
}

std::optional<InputEvent> ScreenBackend::TakeQueued() {
    if (queue_.empty()) return std::nullopt;
    InputEvent event = queue_.front();
    queue_.pop_front();
    return event;
}

int MillisecondsUntil(Clock::time_point deadline) {
    auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return 0;
    // Rounding up turns 0.2 ms left into 1; cutting it to 0 would make the caller poll.
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    // The minimum is taken in long long, so a distant deadline cannot overflow the int.
    return static_cast<int>(std::min<long long>(ms, 60'000));
}

}  // namespace tk
