#pragma once

#include "toolkit/input.h"
#include "toolkit/paint.h"

namespace tk {

class Form;
class Control;
class MenuOverlay;

// A window's menu bar: the first row inside its frame. The menus and their
// items are controls of the window (kinds kMenu and kMenuItem, made from the
// WindowDescription's menu tree, in tree order), so handlers enable, hide, check and
// recaption them like any control; choosing an item raises its kClick.
class MenuBar {
  public:
    explicit MenuBar(Form& form);

    // `painter` has its origin at the first cell of the bar row and is clipped to it.
    void Paint(const Painter& painter, int width) const;
    // F10, Alt+letter of a menu title: opens a menu (an overlay). Returns whether it took the key.
    bool HandleKey(const KeyEvent& key);
    // A mouse event on the bar row, col relative to the bar's first cell.
    bool HandleMouse(const MouseEvent& mouse, int col);
    // Opens menu `position` (0-based among the visible menus) as an overlay.
    void Open(int position);
    bool IsOpen() const { return overlay_ != nullptr; }

  private:
    friend class MenuOverlay;
    Form& form_;
    // The open menu, which knows which title is highlighted, until it closes.
    MenuOverlay* overlay_ = nullptr;
};

}  // namespace tk
