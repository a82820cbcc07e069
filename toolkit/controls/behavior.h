#pragma once

#include "toolkit/control.h"
#include "toolkit/input.h"
#include "toolkit/paint.h"

namespace tk {

// What one kind of control does: how it looks and how it takes keys and mouse.
// Events the window's handlers see (click, got/lost focus, key down, key press)
// are raised by the toolkit around these.
class ControlBehavior {
  public:
    virtual ~ControlBehavior() = default;

    // `painter` has its origin at the control's top-left cell and clips to its container.
    virtual void Paint(const Control& control, const Painter& painter, bool focused) const = 0;
    virtual bool TakesFocus() const { return true; }
    // Keys typed while the control has the focus, after the key-down and
    // key-press handlers (a discarded character arrives with ch = 0).
    // Returns whether the control used the key.
    virtual bool HandleKey(Control& control, const KeyEvent& key) const {
        (void)control;
        (void)key;
        return false;
    }
    // A mouse event at (col, row) relative to the control's top-left cell.
    virtual void HandleMouse(Control& control, const MouseEvent& mouse, int col, int row) const {
        (void)control;
        (void)mouse;
        (void)col;
        (void)row;
    }
    // Whether Enter belongs to the control (then it does not press the default button).
    virtual bool UsesEnter(const Control& control) const {
        (void)control;
        return false;
    }
    // Whether plain letters belong to the control (then they are no access keys).
    virtual bool TakesCharacters(const Control& control) const {
        (void)control;
        return false;
    }
    // Its access key was pressed: focus moves to it, buttons press, check boxes toggle.
    virtual void Accessed(Control& control) const;
    // Where the terminal cursor stands while the control has the focus, or false.
    virtual bool Caret(const Control& control, int& col, int& row) const {
        (void)control;
        (void)col;
        (void)row;
        return false;
    }
};

const ControlBehavior& BehaviorOf(ControlKind kind);

// Each control kind's behaviour, one file each under controls/.
const ControlBehavior& LabelBehavior();
const ControlBehavior& ListBoxBehavior();
const ControlBehavior& TextBoxBehavior();
const ControlBehavior& CommandButtonBehavior();
const ControlBehavior& CheckBoxBehavior();
const ControlBehavior& FrameBehavior();
const ControlBehavior& PictureBoxBehavior();
const ControlBehavior& ComboBoxBehavior();
const ControlBehavior&
MenuBehavior();  // menus and menu items: drawn by the menu bar, never focused

}  // namespace tk
