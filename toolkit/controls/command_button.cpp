/*
 * Draws a push button and turns Enter, Space, its access key or a mouse release over it into a
 * click. Mouse events set one pressed flag, which Paint reads to swap the light and dark edges and
 * to nudge the caption. Three rows or more give a framed box, fewer a flat button between
 * brackets. Painting and the focus cursor take the caption column from the same helper, so they
 * agree.
 */
#include <algorithm>
#include <memory>

#include "toolkit/controls/kinds.h"
#include "toolkit/controls/look.h"
#include "toolkit/form.h"
#include "toolkit/window_paint.h"

namespace tk {
namespace {

constexpr std::uint8_t kFocusLeft = 16;   // a pointer to the caption from the left
constexpr std::uint8_t kFocusRight = 17;  // and from the right
constexpr std::uint8_t kUpperHalf = 223;

// A box whose top and left edges catch the light and whose bottom and right
// edges lie in shadow; swapped, it looks pushed in.
void PaintBevel(const Painter& p, int width, int height, const BoxChars& box, int light, int dark,
                int back, CellRole role) {
    // The top right corner goes with the light edges and the bottom left with the dark ones, so a
    // swap of the two colours inverts the whole frame.
    int right = width - 1;
    int bottom = height - 1;
    p.Put(0, 0, box.topLeft, light, back, role);
    p.Fill(1, 0, width - 2, 1, box.top, light, back, role);
    p.Put(right, 0, box.topRight, light, back, role);
    p.Fill(0, 1, 1, height - 2, box.side, light, back, role);
    p.Fill(right, 1, 1, height - 2, box.side, dark, back, role);
    p.Put(0, bottom, box.bottomLeft, dark, back, role);
    p.Fill(1, bottom, width - 2, 1, box.bottom, dark, back, role);
    p.Put(right, bottom, box.bottomRight, dark, back, role);
}

class CommandButton final : public Control {
  public:
    using Control::Control;

    void Paint(const Painter& painter, bool focused) const override {
        int width = Width();
        int height = Height();
        int back = BackColor();
        int fore = painter.attrs.Get(kAttrButtonFore);
        int lineFore = Enabled() ? fore : painter.attrs.Get(kAttrDisabledFore);
        bool threeD = painter.attrs.Get(kAttrThreeD) != 0;
        bool pressed = pressed_;
        painter.Fill(0, 0, width, height, ' ', fore, back);

        int inner = std::max(0, width - 2);
        int col = CaptionCol();
        if (height >= 3) {
            // A disabled button loses its highlight but keeps the black edge in 3-D; without 3-D
            // both edges share one colour, so swapping them shows nothing.
            int light = threeD && Enabled() ? kBrightWhite : lineFore;
            int dark = threeD ? kBlack : lineFore;
            if (pressed) std::swap(light, dark);
            PaintBevel(painter, width, height, focused ? kDoubleBox : kSingleBox, light, dark, back,
                       threeD ? CellRole::kRelief : CellRole::kPlain);
            painter.Caption(col, height / 2, Caption().Bytes(), fore, back, Enabled(), inner);
            return;
        }
        painter.Caption(col, 0, Caption().Bytes(), fore, back, Enabled(), inner);
        int light = threeD ? kBrightWhite : lineFore;
        int dark = threeD ? kBlack : lineFore;
        if (pressed) std::swap(light, dark);
        CellRole edge = threeD && !focused ? CellRole::kRelief : CellRole::kPlain;
        // With no frame to double, focus shows as pointers in place of the brackets, both in the
        // line colour, so they don't show the pressed swap.
        painter.Put(0, 0, focused ? kFocusLeft : '[', focused ? lineFore : light, back, edge);
        painter.Put(width - 1, 0, focused ? kFocusRight : ']', focused ? lineFore : dark, back,
                    edge);
        // The second row is not part of the button's face: it takes the container's back colour
        // over the first fill. Raised in 3-D, it holds a half-block shadow starting one cell in;
        // pressed or flat, it is blank.
        if (height == 2 && threeD && !pressed)
            painter.Fill(1, 1, width - 1, 1, kUpperHalf, kBlack, ContainerBack(*this));
        else if (height == 2)
            painter.Fill(0, 1, width, 1, ' ', fore, ContainerBack(*this));
    }

    bool HandleKey(const KeyEvent& key) override {
        bool plain = (key.shift & (kAlt | kCtrl)) == 0;
        // Space is matched by character, so one discarded by a key-press handler arrives as 0 and
        // does not click.
        if ((key.keyCode == kKeyEnter && plain) || key.ch == ' ') {
            RaiseClick();
            return true;
        }
        return false;
    }

    bool UsesEnter() const override { return true; }

    // Pressed while the mouse is held on it; clicked when released there.
    void HandleMouse(const MouseEvent& mouse, int col, int row) override {
        bool inside = col >= 0 && row >= 0 && col < Width() && row < Height();
        bool& pressed = pressed_;
        Repaint();
        switch (mouse.action) {
            case MouseEvent::kPress:
                pressed = true;
                break;
            case MouseEvent::kDrag:
                pressed = inside;
                break;
            case MouseEvent::kRelease:
                // Cleared before the click is raised, so the click handler finds the button
                // already up.
                pressed = false;
                if (inside) RaiseClick();
                break;
            default:
                break;
        }
    }

    void MouseDropped() override { pressed_ = false; }

    bool FocusCursor(int& col, int& row) const override {
        col = CaptionCol();
        row = Height() >= 3 ? Height() / 2 : 0;
        return false;
    }

    void Accessed() override {
        Control::Accessed();
        // Checked after the focus move, so a form that is no longer loaded by then gets no click.
        if (Parent().IsLoaded()) RaiseClick();
    }

  private:
    // The caption's first cell, centred; one cell right while pressed.
    int CaptionCol() const {
        int inner = std::max(0, Width() - 2);
        int shown = std::min(ShownWidth(Caption().Bytes()), inner);
        // The pressed shift needs a spare cell: at width 10 the inner width is 8, so a 5-cell
        // caption moves, while one of 8 or more stays put and keeps off the right edge.
        return 1 + CentredStart(inner, shown) + (pressed_ && shown < inner ? 1 : 0);
    }

    bool pressed_ = false;  // held down with the mouse
};

}  // namespace

std::unique_ptr<Control> MakeCommandButton(Form& form, const ControlDescription& description) {
    return std::make_unique<CommandButton>(form, description);
}

}  // namespace tk
