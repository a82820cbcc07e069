// Where keys and mouse events go: open overlays first, then the active window.
#include <algorithm>

#include "toolkit/application.h"
#include "toolkit/keyboard.h"
#include "toolkit/menu.h"
#include "toolkit/window_paint.h"

namespace tk {
namespace {

Form* WindowAt(const std::vector<Form*>& zOrder, int col, int row) {
    for (auto it = zOrder.rbegin(); it != zOrder.rend(); ++it) {
        Form* form = *it;
        Rect window{form->Left(), form->Top(), form->Width(), form->Height()};
        if (form->Visible() && window.Contains(col, row)) return form;
    }
    return nullptr;
}

Control* ControlAt(const Form& form, int col, int row) {
    std::vector<Control*> order = PaintOrder(form);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Control* control = *it;
        Rect area{control->ScreenCol(), control->ScreenRow(), control->Width(), control->Height()};
        if (control->Shown() && area.Contains(col, row) &&
            ContainerClip(*control).Contains(col, row))
            return control;
    }
    return nullptr;
}

void SendMouse(Control& control, const MouseEvent& mouse) {
    control.HandleMouse(mouse, mouse.col - control.ScreenCol(), mouse.row - control.ScreenRow());
}

bool IsWheel(const MouseEvent& mouse) {
    return mouse.action == MouseEvent::kWheelUp || mouse.action == MouseEvent::kWheelDown;
}

}  // namespace

// The title line follows the mouse as far as it stays whole on the screen,
// so a window can always be taken by its title again.
void App::DragWindow(const MouseEvent& mouse) {
    Form& form = *dragged_;
    if (mouse.action == MouseEvent::kRelease) dragged_ = nullptr;
    int left = std::clamp(form.Left() + mouse.col - dragCol_, 0,
                          std::max(0, ScreenWidth() - form.Width()));
    int top = std::clamp(form.Top() + mouse.row - dragRow_, 0, ScreenHeight() - 1);
    dragCol_ += left - form.Left();
    dragRow_ += top - form.Top();
    if (left != form.Left() || top != form.Top()) form.Move(left, top);
}

namespace {

// A held mouse button repeats as a key does: after a pause, then steadily.
constexpr auto kRepeatDelay = std::chrono::milliseconds(400);
constexpr auto kRepeatInterval = std::chrono::milliseconds(50);

}  // namespace

void App::FollowButton(const MouseEvent& mouse) {
    if (mouse.button != 0 || IsWheel(mouse) || mouse.action == MouseEvent::kRepeat) return;
    buttonHeld_ = mouse.action != MouseEvent::kRelease;
    if (mouse.action == MouseEvent::kPress) nextRepeat_ = backend_.Now() + kRepeatDelay;
    heldMouse_ = mouse;
}

std::optional<Clock::time_point> App::Deadline() const {
    if (!buttonHeld_) return std::nullopt;
    return nextRepeat_;
}

void App::RepeatHeldButton() {
    if (!buttonHeld_) return;
    Clock::time_point now = backend_.Now();
    if (now < nextRepeat_) return;
    // Nothing holds the press any more (its window went): no repeats to send.
    if (mouseCapture_ == nullptr && overlays_.empty()) {
        buttonHeld_ = false;
        return;
    }
    nextRepeat_ += kRepeatInterval;
    if (nextRepeat_ <= now) nextRepeat_ = now + kRepeatInterval;  // late: no burst to catch up
    MouseEvent repeat = heldMouse_;
    repeat.action = MouseEvent::kRepeat;
    DispatchMouse(repeat);
}

void App::DispatchKey(const KeyEvent& key) {
    if (!overlays_.empty() && overlays_.back()->HandleKey(key)) return;
    if (Form* form = ActiveForm()) RouteKey(*form, key);
}

void App::DispatchMouse(const MouseEvent& mouse) {
    if (!overlays_.empty() && overlays_.back()->HandleMouse(mouse)) return;
    if (CapturedMouse(mouse)) return;
    Form* form = WindowHit(mouse);
    if (form == nullptr || ChromeMouse(*form, mouse)) return;
    ControlMouse(*form, mouse);
}

// Drags and releases go to what took the press: a window's title line or a control.
bool App::CapturedMouse(const MouseEvent& mouse) {
    if (mouse.action == MouseEvent::kPress || IsWheel(mouse)) return false;
    if (dragged_ != nullptr) {
        if (mouse.action == MouseEvent::kRepeat) return true;
        DragWindow(mouse);
        return true;
    }
    Control* captured = mouseCapture_;
    if (captured == nullptr) return true;
    if (mouse.action == MouseEvent::kRelease) mouseCapture_ = nullptr;
    if (captured->Parent().IsLoaded()) SendMouse(*captured, mouse);
    return true;
}

// The window a press or a wheel turn is for, brought forward by a press; none
// while a modal window is up and the event is outside it.
Form* App::WindowHit(const MouseEvent& mouse) {
    bool press = mouse.action == MouseEvent::kPress;
    if (press && mouse.button != 0) return nullptr;
    DropMouse(nullptr);
    if (allHidden_) return nullptr;
    Form* form = WindowAt(zOrder_, mouse.col, mouse.row);
    if (form == nullptr) return nullptr;
    if (form != ActiveForm()) {
        // Only the modal window takes input; another window comes forward when clicked.
        if (!modalStack_.empty()) return nullptr;
        if (press) BringToFront(*form);
    }
    return form;
}

// The window's own parts: its menu bar, and its title line, which drags it.
bool App::ChromeMouse(Form& form, const MouseEvent& mouse) {
    if (MenuBar* bar = form.Menus(); bar != nullptr && mouse.row == form.ClientRow() - 1) {
        int col = mouse.col - form.ClientCol();
        int width = form.Width() - (form.Description().frameKind != 0 ? 2 : 0);
        if (col >= 0 && col < width) bar->HandleMouse(mouse, col);
        return true;
    }
    if (mouse.action == MouseEvent::kPress && form.Description().frameKind != 0 &&
        mouse.row == form.Top()) {
        dragged_ = &form;
        dragCol_ = mouse.col;
        dragRow_ = mouse.row;
        return true;
    }
    return false;
}

// A press focuses the control under it, which then takes the drags and the release.
void App::ControlMouse(Form& form, const MouseEvent& mouse) {
    Control* control = ControlAt(form, mouse.col, mouse.row);
    if (control == nullptr || !control->Reachable()) return;
    if (IsWheel(mouse)) {
        SendMouse(*control, mouse);
        return;
    }
    if (!control->HasFocus() && control->CanTakeFocus()) {
        form.Focus(control);
        if (!form.IsLoaded()) return;
        // A text box the click brought the focus to keeps what its got-focus handler selected.
        if (control->Kind() == ControlKind::kTextBox) return;
    }
    mouseCapture_ = control;
    SendMouse(*control, mouse);
}

}  // namespace tk
