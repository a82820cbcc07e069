#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/screen.h"
#include "toolkit/window_description.h"

namespace tk {

class Form;

// A live control of a loaded window. Text is code page 437 bytes (captions
// from a ControlDescription are converted from UTF-8 when the window loads); the
// screen shows every byte as its glyph, never as a terminal control.
// Setters repaint; out-of-range values throw RuntimeError.
class Control {
  public:
    Control(Form& parent, const ControlDescription& description);

    Form& Parent() const { return *parent_; }
    ControlKind Kind() const { return kind_; }
    const std::string& Name() const { return name_; }
    int Index() const { return index_; }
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
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);

    // Position and size in the container's client area.
    int Top() const { return top_; }
    int Left() const { return left_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    Control* Container() const { return container_; }

    // Text box: its text; setting it puts the caret at the start with nothing selected.
    // List box and combo box: the selected item's text.
    const std::string& Text() const;
    void SetText(std::string text);
    int SelStart() const { return selStart_; }
    void SetSelStart(int start);
    int SelLength() const { return selLength_; }
    void SetSelLength(int length);

    // Check box: 0 or 1. A new value runs the click handler before returning.
    int Value() const { return value_; }
    void SetValue(int value);

    // Menu item.
    bool Checked() const { return checked_; }
    void SetChecked(bool on);

    // List box and combo box. Setting a different selected index runs the click
    // handler before returning; the same index runs nothing; -1 clears the
    // selection; an index not below the count throws.
    int ListCount() const { return static_cast<int>(items_.size()); }
    const std::string& List(int position) const;
    void AddItem(std::string item, int position = -1);
    void RemoveItem(int position);
    void Clear();
    int ListIndex() const { return listIndex_; }
    void SetListIndex(int position);
    int TopIndex() const { return topIndex_; }
    void SetTopIndex(int position);

    // Picture box: persistent drawing of a grid of its size.
    void Cls();  // clears to the back colour, print position to the top left
    void Print(
        std::string_view text);  // from the print position, in the fore colour, then next line

    void SetFocus();
    bool HasFocus() const;
    // Enabled, visible, in a visible container, and of a kind that takes the focus.
    bool CanTakeFocus() const;
    // Screen column and row of this control's top-left cell.
    int ScreenCol() const;
    int ScreenRow() const;

    // State the behaviours of the control kinds work on.
    struct PictureCell {
        unsigned char ch = ' ';
        int fore = 0;
        int back = 0;
        bool printed = false;
    };

  private:
    friend class Form;
    friend struct ControlAccess;

    void Repaint() const;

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
    std::string caption_;
    int top_, left_, width_, height_;
    Control* container_ = nullptr;

    std::string text_;
    int selStart_ = 0;
    int selLength_ = 0;
    int scrollOffset_ = 0;       // text box: first text column shown
    bool caretAtStart_ = false;  // text box: a selection made leftwards keeps the caret first
    int value_ = 0;
    bool checked_ = false;
    std::vector<std::string> items_;
    int listIndex_ = -1;
    int topIndex_ = 0;
    std::vector<PictureCell> picture_;
    int printRow_ = 0;
    int printCol_ = 0;
    bool pressed_ = false;  // a button held down with the mouse
    bool dropped_ = false;  // a combo box with its list open
};

// Internal access for the toolkit's own behaviours and painters.
struct ControlAccess {
    static std::string& Text(Control& c) { return c.text_; }
    static int& SelStart(Control& c) { return c.selStart_; }
    static int& SelLength(Control& c) { return c.selLength_; }
    static int& ScrollOffset(Control& c) { return c.scrollOffset_; }
    static int& ScrollOffset(const Control& c) { return const_cast<Control&>(c).scrollOffset_; }
    static std::vector<Control::PictureCell>& Picture(Control& c) { return c.picture_; }
    static const std::vector<Control::PictureCell>& Picture(const Control& c) { return c.picture_; }
    static std::vector<std::string>& Items(Control& c) { return c.items_; }
    static bool& Pressed(Control& c) { return c.pressed_; }
    static bool Pressed(const Control& c) { return c.pressed_; }
    static bool& Dropped(Control& c) { return c.dropped_; }
    static bool Dropped(const Control& c) { return c.dropped_; }
    static int& TopIndex(Control& c) { return c.topIndex_; }
    static bool& CaretAtStart(Control& c) { return c.caretAtStart_; }
    static bool CaretAtStart(const Control& c) { return c.caretAtStart_; }
};

}  // namespace tk
