#include "toolkit/mouse_tracker.h"

#include <algorithm>
#include <chrono>

#include "toolkit/control.h"
#include "toolkit/form.h"

namespace tk {
namespace {

// A held mouse button repeats as a key does: after a pause, then steadily.
constexpr auto kRepeatDelay = std::chrono::milliseconds(400);
constexpr auto kRepeatInterval = std::chrono::milliseconds(50);

}  // namespace

bool IsWheel(const MouseEvent& mouse) {
    return mouse.action == MouseEvent::kWheelUp || mouse.action == MouseEvent::kWheelDown;
}

void SendMouse(Control& control, const MouseEvent& mouse) {
    control.HandleMouse(mouse, mouse.col - control.ScreenCol(), mouse.row - control.ScreenRow());
}

void MouseTracker::Follow(const MouseEvent& mouse, Clock::time_point now) {
    if (mouse.button != 0 || IsWheel(mouse) || mouse.action == MouseEvent::kRepeat) return;
    buttonHeld_ = mouse.action != MouseEvent::kRelease;
    if (mouse.action == MouseEvent::kPress) nextRepeat_ = now + kRepeatDelay;
    heldMouse_ = mouse;
}

std::optional<Clock::time_point> MouseTracker::Deadline() const {
    if (!buttonHeld_) return std::nullopt;
    return nextRepeat_;
}

std::optional<MouseEvent> MouseTracker::RepeatDue(Clock::time_point now, bool overlayOpen) {
    if (!buttonHeld_ || now < nextRepeat_) return std::nullopt;
    // Nothing holds the press any more (its window went): no repeats to send.
    if (capture_ == nullptr && !overlayOpen) {
        buttonHeld_ = false;
        return std::nullopt;
    }
    nextRepeat_ += kRepeatInterval;
    if (nextRepeat_ <= now) nextRepeat_ = now + kRepeatInterval;  // late: no burst to catch up
    MouseEvent repeat = heldMouse_;
    repeat.action = MouseEvent::kRepeat;
    return repeat;
}

void MouseTracker::StartDrag(Form& form, int col, int row) {
    dragged_ = &form;
    dragCol_ = col;
    dragRow_ = row;
}

bool MouseTracker::TakeCaptured(const MouseEvent& mouse, int screenRows) {
    if (mouse.action == MouseEvent::kPress || IsWheel(mouse)) return false;
    if (dragged_ != nullptr) {
        if (mouse.action != MouseEvent::kRepeat) DragWindow(mouse, screenRows);
        return true;
    }
    Control* captured = capture_;
    if (captured == nullptr) return true;
    if (mouse.action == MouseEvent::kRelease) capture_ = nullptr;
    if (captured->Parent().IsLoaded()) SendMouse(*captured, mouse);
    return true;
}

// The title line follows the mouse as far as it stays whole on the screen,
// so a window can always be taken by its title again.
void MouseTracker::DragWindow(const MouseEvent& mouse, int screenRows) {
    Form& form = *dragged_;
    if (mouse.action == MouseEvent::kRelease) dragged_ = nullptr;
    int left = std::clamp(form.Left() + mouse.col - dragCol_, 0,
                          std::max(0, kScreenColumns - form.Width()));
    int top = std::clamp(form.Top() + mouse.row - dragRow_, 0, screenRows - 1);
    dragCol_ += left - form.Left();
    dragRow_ += top - form.Top();
    if (left != form.Left() || top != form.Top()) form.Move(left, top);
}

void MouseTracker::Drop(const Form* form) {
    if (capture_ != nullptr && (form == nullptr || &capture_->Parent() == form)) {
        capture_->MouseDropped();
        capture_ = nullptr;
    }
    if (dragged_ != nullptr && (form == nullptr || dragged_ == form)) dragged_ = nullptr;
}

}  // namespace tk
