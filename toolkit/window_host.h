#pragma once

#include <memory>

#include "toolkit/overlay.h"

namespace tk {

class Form;

// What a window's controls, menus and drop-down lists ask of the running
// program: a repaint, the screen's size, their overlays opened and closed.
// Handlers ask the same of App, which implements it.
class ControlHost {
  public:
    // Asks for a repaint before the next input is read.
    virtual void Invalidate() = 0;
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    // Overlays over every window (open menus and drop-down lists).
    virtual void OpenOverlay(std::unique_ptr<Overlay> overlay) = 0;
    virtual void CloseOverlay(const Overlay* overlay) = 0;

  protected:
    ControlHost() = default;
    ~ControlHost() = default;
    ControlHost(const ControlHost&) = default;
    ControlHost& operator=(const ControlHost&) = default;
};

// What a window asks of the toolkit that loaded it: its place among the
// other windows, and, as no handler may, to run its modal loop, to let it go
// when it hides or unloads, and to show its pointer shape. App implements it
// privately, so only the windows it makes can reach those.
class WindowHost : public ControlHost {
  public:
    // Puts the window on top of the z-order.
    virtual void BringToFront(Form& form) = 0;
    // Whether the window is shown modally.
    virtual bool IsModal(const Form& form) const = 0;
    // The window that takes the input, or nullptr.
    virtual Form* ActiveForm() const = 0;
    // Runs the loop with the window modal until it is hidden or unloaded.
    virtual void RunModal(Form& form) = 0;
    // Its mouse press is forgotten and the open menus and lists close.
    virtual void WindowHidden(const Form& form) = 0;
    // It leaves the loaded windows (Unload's last step).
    virtual void WindowUnloaded(Form& form) = 0;
    // The mouse pointer takes the shape of the active window.
    virtual void ShowPointerShape(int shape) = 0;

  protected:
    WindowHost() = default;
    ~WindowHost() = default;
    WindowHost(const WindowHost&) = default;
    WindowHost& operator=(const WindowHost&) = default;
};

}  // namespace tk
