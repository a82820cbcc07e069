// Where keys and mouse events go: open overlays first, then the active window.
#include <algorithm>

#include "toolkit/app.h"
#include "toolkit/controls/behavior.h"
#include "toolkit/keyboard.h"
#include "toolkit/menu.h"
#include "toolkit/window_paint.h"

namespace tk {
namespace {

// Searches from the back of the list, where the window painted last and so on top stands. Null
// means the bare desktop.
Form* WindowAt(const std::vector<Form*>& zOrder, int col, int row) {
    for (auto it = zOrder.rbegin(); it != zOrder.rend(); ++it) {
        Form* form = *it;
        Rect window{form->Left(), form->Top(), form->Width(), form->Height()};
        if (form->Visible() && window.Contains(col, row)) return form;
    }
    return nullptr;
}

// Goes against the paint order, so the control on top wins. The clip test leaves out the part of a
// control that sticks out of its container.
Control* ControlAt(const Form& form, int col, int row) {
    std::vector<Control*> order = PaintOrder(form);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Control* control = *it;
        Rect area{control->ScreenCol(), control->ScreenRow(), control->Width(), control->Height()};
        if (ShownOnScreen(*control) && area.Contains(col, row) &&
            ContainerClip(*control).Contains(col, row))
            return control;
    }
    return nullptr;
}

// A disabled container, however far up, makes the controls inside it unusable too.
bool Usable(const Control& control) {
    for (const Control* c = &control; c != nullptr; c = c->Container())
        if (!c->Enabled()) return false;
    return true;
}

// Adds the position within the control: column 12 on a control starting at column 10 is passed as
// 2.
void SendMouse(Control& control, const MouseEvent& mouse) {
    BehaviorOf(control.Kind())
        .HandleMouse(control, mouse, mouse.col - control.ScreenCol(),
                     mouse.row - control.ScreenRow());
}

}  // namespace

// The title line follows the mouse; the window never leaves the screen entirely.
void App::DragWindow(const MouseEvent& mouse) {
    Form& form = *dragged_;
    // A release ends the drag but still moves the window one last time, through the reference
    // taken above.
    if (mouse.action == MouseEvent::kRelease) dragged_ = nullptr;
    // At least four columns stay on screen: a window 30 wide can go left to -26. The top row stays
    // on screen as well.
    int left = std::clamp(form.Left() + mouse.col - dragCol_, 4 - form.Width(), ScreenWidth() - 4);
    int top = std::clamp(form.Top() + mouse.row - dragRow_, 0, ScreenHeight() - 1);
    // The grab point follows the window, not the mouse. Once the window is stopped at an edge, it
    // moves again only when the mouse is back over the spot it grabbed. This has to come before
    // Move, while form still has its old position.
    dragCol_ += left - form.Left();
    dragRow_ += top - form.Top();
    if (left != form.Left() || top != form.Top()) form.Move(left, top);
}

void App::DispatchKey(const KeyEvent& key) {
    if (!overlays_.empty() && overlays_.back()->HandleKey(key)) return;
    if (Form* form = ActiveForm()) RouteKey(*form, key);
}

void App::DispatchMouse(const MouseEvent& mouse) {
    if (!overlays_.empty() && overlays_.back()->HandleMouse(mouse)) return;
    bool press = mouse.action == MouseEvent::kPress;
    bool wheel = mouse.action == MouseEvent::kWheelUp || mouse.action == MouseEvent::kWheelDown;

    // Drags, releases and repeats belong to whatever took the press, wherever the mouse is now.
    if (!press && !wheel) {
        if (dragged_ != nullptr) {
            DragWindow(mouse);
            return;
        }
        Control* captured = mouseCapture_;
        if (captured == nullptr) return;
        if (mouse.action == MouseEvent::kRelease) mouseCapture_ = nullptr;
        // The window may have been unloaded since the press.
        if (captured->Parent().IsLoaded()) SendMouse(*captured, mouse);
        return;
    }
    if (press && mouse.button != 0) return;
    DropMouse(nullptr);
    if (allHidden_) return;

    Form* form = WindowAt(zOrder_, mouse.col, mouse.row);
    if (form == nullptr) return;
    if (form != ActiveForm()) {
        // Only the modal window takes input; another window comes forward when clicked.
        if (!modalStack_.empty()) return;
        if (press) BringToFront(*form);
    }
    if (MenuBar* bar = form->Menus(); bar != nullptr && mouse.row == form->ClientRow() - 1) {
        int col = mouse.col - form->ClientCol();
        // A frame takes one column on each side. Clicks on the bar's row beyond this width are
        // swallowed.
        int width = form->Width() - (form->Description().frameKind != 0 ? 2 : 0);
        if (col >= 0 && col < width) bar->HandleMouse(mouse, col);
        return;
    }
    if (press && form->Description().frameKind != 0 && mouse.row == form->Top()) {
        dragged_ = form;
        dragCol_ = mouse.col;
        dragRow_ = mouse.row;
        return;
    }
    Control* control = ControlAt(*form, mouse.col, mouse.row);
    if (control == nullptr || !Usable(*control)) return;
    if (wheel) {
        SendMouse(*control, mouse);
        return;
    }
    if (!control->HasFocus() && control->CanTakeFocus()) {
        form->Focus(control);
        // Handlers run by the focus change may have unloaded the window, so the control is not
        // touched again.
        if (!form->IsLoaded()) return;
        // A text box the click brought the focus to keeps what its got-focus handler selected.
        if (control->Kind() == ControlKind::kTextBox) return;
    }
    // Set before the press is sent, so whatever its handler does to the capture stands.
    mouseCapture_ = control;
    SendMouse(*control, mouse);
}

}  // namespace tk
