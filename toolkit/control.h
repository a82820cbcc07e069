#pragma once

#include <string>
#include <string_view>

#include "toolkit/cp437.h"
#include "toolkit/input.h"
#include "toolkit/paint.h"
#include "toolkit/screen.h"
#include "toolkit/window_description.h"

namespace tk {

class Form;

// A live control of a loaded window. This class holds what every kind has;
// each kind is a class of its own under controls/ that keeps its own state
// (a list's items, a text box's caret) and says how it looks and takes keys
// and mouse. A property of another kind (the list index of a text box)
// throws RuntimeError, as a control that does not exist does.
//
// Captions, texts and items are Cp437Text (a ControlDescription's UTF-8
// captions become one when the window loads); the screen shows every byte as
// its glyph, never as a terminal control. Setters repaint; out-of-range
// values throw RuntimeError.
class Control {
  public:
    Control(Form& parent, const ControlDescription& description);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Form& Parent() const { return *parent_; }
    ControlKind Kind() const { return kind_; }
    // A menu or a menu item: part of the menu bar, not of the client area.
    bool IsMenu() const { return kind_ == ControlKind::kMenu || kind_ == ControlKind::kMenuItem; }
    const std::string& Name() const { return name_; }
    int Index() const { return index_; }
    // "Text1(2)", as messages name it.
    std::string FullName() const;
    const ControlDescription& Description() const { return description_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool Visible() const { return visible_; }
    void SetVisible(bool on);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool on);
    int BackColor() const { return backColor_; }
    void SetBackColor(int color);
    int ForeColor() const { return foreColor_; }
    void SetForeColor(int color);
    const Cp437Text& Caption() const { return caption_; }
    void SetCaption(Cp437Text caption);

    // Position and size in the container's client area.
    int Top() const { return top_; }
    int Left() const { return left_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    Control* Container() const { return container_; }

    // Text box: its text; setting it puts the caret at the start with nothing selected.
    // List box and combo box: the selected item's text.
    virtual const Cp437Text& Text() const;
    virtual void SetText(Cp437Text text);
    // Text box: the selection, and the first text column the box shows.
    virtual int SelStart() const;
    virtual void SetSelStart(int start);
    virtual int SelLength() const;
    virtual void SetSelLength(int length);
    virtual int ScrollOffset() const;

    // Check box: 0 or 1. A new value runs the click handler before returning.
    virtual int Value() const;
    virtual void SetValue(int value);

    // Menu item.
    virtual bool Checked() const;
    virtual void SetChecked(bool on);

    // List box and combo box. Setting a different selected index runs the click
    // handler before returning; the same index runs nothing; -1 clears the
    // selection; an index not below the count throws.
    virtual int ListCount() const;
    virtual const Cp437Text& List(int position) const;
    virtual void AddItem(Cp437Text item, int position = -1);
    virtual void RemoveItem(int position);
    virtual void Clear();
    virtual int ListIndex() const;
    virtual void SetListIndex(int position);
    virtual int TopIndex() const;

    // Picture box: persistent drawing of a grid of its size.
    virtual void Cls();  // clears to the back colour, print position to the top left
    // From the print position, in the fore colour, then next line.
    virtual void Print(const Cp437Text& text);

    void SetFocus();
    bool HasFocus() const;
    // Visible, and so is every frame around it.
    bool Shown() const;
    // Visible and enabled, and so is every frame around it: the user can get at it.
    bool Reachable() const;
    // Reachable, and of a kind that takes the focus.
    bool CanTakeFocus() const;
    // Whether `frame` holds it, directly or through other frames.
    bool IsInside(const Control& frame) const;
    // Screen column and row of this control's top-left cell.
    int ScreenCol() const;
    int ScreenRow() const;

    // What the kind does. Events the window's handlers see (click, got/lost
    // focus, key down, key press) are raised by the toolkit around these.

    // `painter` has its origin at the control's top-left cell and clips to its container.
    virtual void Paint(const Painter& painter, bool focused) const = 0;
    virtual bool TakesFocus() const { return true; }
    // Keys typed while the control has the focus, after the key-down and
    // key-press handlers (a discarded character arrives with ch = 0).
    // Returns whether the control used the key.
    virtual bool HandleKey(const KeyEvent& key);
    // A mouse event at (col, row) relative to the control's top-left cell.
    virtual void HandleMouse(const MouseEvent& mouse, int col, int row);
    // The mouse press it was given went away before its release (the window hid).
    virtual void MouseDropped() {}
    // Whether Enter belongs to the control (then it does not press the default button).
    virtual bool UsesEnter() const { return false; }
    // Whether plain letters belong to the control (then they are no access keys).
    virtual bool TakesCharacters() const { return false; }
    // Its access key was pressed: focus moves to it, buttons press, check boxes toggle.
    virtual void Accessed();
    // Where the terminal cursor stands while the control has the focus, from
    // its top-left cell (the cell a screen reader or braille display follows:
    // a text box's caret, a list's selected item, a button's caption), and
    // whether it shows there: only a text box's caret does.
    virtual bool FocusCursor(int& col, int& row) const;

  protected:
    void Repaint() const;
    void RaiseClick();
    [[noreturn]] void NotOfThisKind(std::string_view property) const;

  private:
    friend class Form;  // links each control to its frame once all are made

    Form* parent_;
    ControlDescription description_;
    ControlKind kind_;
    std::string name_;
    int index_;
    bool enabled_;
    bool visible_;
    bool tabStop_;
    int backColor_;
    int foreColor_;
    Cp437Text caption_;
    int top_, left_, width_, height_;
    Control* container_ = nullptr;
};

// "Text1(2)" for element 2 of the array Text1, "Text1" for a control that is none.
std::string FullName(std::string_view name, int index);

}  // namespace tk
