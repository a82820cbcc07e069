#pragma once

#include <optional>

#include "toolkit/clock.h"
#include "toolkit/input.h"

namespace tk {

class Control;
class Form;

// What the mouse holds between a press and its release: the control that
// took the press (it gets the drags and the release), or the window dragged
// by its title line; and the held left button, repeated while it stays down.
class MouseTracker {
  public:
    // Every mouse event, before it goes anywhere: follows the left button.
    void Follow(const MouseEvent& mouse, Clock::time_point now);
    // When the held button repeats next; none while no button is held.
    std::optional<Clock::time_point> Deadline() const;
    // The repeat of the held button due at `now`, if one is. `overlayOpen`:
    // an open menu or list, which takes repeats as a capturing control does.
    std::optional<MouseEvent> RepeatDue(Clock::time_point now, bool overlayOpen);

    // The press went to this control, or took this window by its title line.
    void Capture(Control& control) { capture_ = &control; }
    void StartDrag(Form& form, int col, int row);
    // Drags and releases go to what took the press. Returns whether the
    // event was one of them (it then goes nowhere else).
    bool TakeCaptured(const MouseEvent& mouse, int screenRows);
    // Forgets the press of this window's controls and title (any window's for nullptr).
    void Drop(const Form* form);

  private:
    void DragWindow(const MouseEvent& mouse, int screenRows);

    Control* capture_ = nullptr;
    Form* dragged_ = nullptr;
    int dragCol_ = 0;  // where the drag last stood
    int dragRow_ = 0;
    bool buttonHeld_ = false;
    MouseEvent heldMouse_;  // where the pointer last stood while held
    Clock::time_point nextRepeat_{};
};

// Whether the event is a turn of the wheel.
bool IsWheel(const MouseEvent& mouse);
// The event sent to the control, at its own cell (col, row from its top-left).
void SendMouse(Control& control, const MouseEvent& mouse);

}  // namespace tk
