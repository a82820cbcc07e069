// Where keys and mouse events go: open overlays first, then the active window.

#include "toolkit/application.h"
#include "toolkit/keyboard.h"
#include "toolkit/menu.h"
#include "toolkit/window_paint.h"

namespace tk {
namespace {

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

}  // namespace

void App::RepeatHeldButton() {
    if (std::optional<MouseEvent> repeat = mouse_.RepeatDue(backend_.Now(), HasOverlay()))
        DispatchMouse(*repeat);
}

void App::DispatchKey(const KeyEvent& key) {
    const auto& overlays = windows_.Overlays();
    if (!overlays.empty() && overlays.back()->HandleKey(key)) return;
    if (Form* form = ActiveForm()) RouteKey(*form, key);
}

void App::DispatchMouse(const MouseEvent& mouse) {
    const auto& overlays = windows_.Overlays();
    if (!overlays.empty() && overlays.back()->HandleMouse(mouse)) return;
    // Drags and releases go to what took the press: a window's title line or a control.
    if (mouse_.TakeCaptured(mouse, ScreenHeight())) return;
    Form* form = WindowHit(mouse);
    if (form == nullptr || ChromeMouse(*form, mouse)) return;
    ControlMouse(*form, mouse);
}

// The window a press or a wheel turn is for, brought forward by a press; none
// while a modal window is up and the event is outside it.
Form* App::WindowHit(const MouseEvent& mouse) {
    bool press = mouse.action == MouseEvent::kPress;
    if (press && mouse.button != 0) return nullptr;
    mouse_.Drop(nullptr);
    if (AllHidden()) return nullptr;
    Form* form = windows_.WindowAt(mouse.col, mouse.row);
    if (form == nullptr) return nullptr;
    if (form != ActiveForm()) {
        // Only the modal window takes input; another window comes forward when clicked.
        if (windows_.AnyModal()) return nullptr;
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
        mouse_.StartDrag(form, mouse.col, mouse.row);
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
    mouse_.Capture(*control);
    SendMouse(*control, mouse);
}

}  // namespace tk
