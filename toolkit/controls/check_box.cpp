#include <memory>
#include <string>

#include "toolkit/controls/kinds.h"
#include "toolkit/error.h"
#include "toolkit/form.h"

namespace tk {
namespace {

class CheckBox final : public Control {
  public:
    using Control::Control;

    int Value() const override { return value_; }
    void SetValue(int value) override {
        if (value != 0 && value != 1)
            throw RuntimeError("Value " + std::to_string(value) + " is neither 0 nor 1 (" +
                               FullName() + ")");
        if (value_ == value) return;
        value_ = value;
        Repaint();
        RaiseClick();
    }

    // "[X] Caption"; the focused box shows its caption reversed.
    void Paint(const Painter& painter, bool focused) const override {
        int fore = ForeColor();
        int back = BackColor();
        int markFore = Enabled() ? fore : painter.attrs.Get(kAttrDisabledFore);
        painter.Fill(0, 0, Width(), Height(), ' ', fore, back);
        painter.Put(0, 0, '[', markFore, back);
        painter.Put(1, 0, value_ != 0 ? 'X' : ' ', markFore, back);
        painter.Put(2, 0, ']', markFore, back);
        if (Width() <= 4) return;
        int textFore = focused ? back : fore;
        int textBack = focused ? fore : back;
        int used =
            painter.Caption(4, 0, Caption().Bytes(), textFore, textBack, Enabled(), Width() - 4);
        if (focused && used > 0) {
            painter.Put(3, 0, ' ', textFore, textBack);
            if (4 + used < Width()) painter.Put(4 + used, 0, ' ', textFore, textBack);
        }
    }

    bool HandleKey(const KeyEvent& key) override {
        if (key.ch != ' ') return false;
        Toggle();
        return true;
    }

    // Ticked when the mouse is released over the box, as a button is clicked;
    // a release elsewhere leaves it as it was.
    void HandleMouse(const MouseEvent& mouse, int col, int row) override {
        if (mouse.action == MouseEvent::kPress) held_ = true;
        if (mouse.action != MouseEvent::kRelease || !held_) return;
        held_ = false;
        if (col >= 0 && row >= 0 && col < Width() && row < Height()) Toggle();
    }

    void MouseDropped() override { held_ = false; }

    bool FocusCursor(int& col, int& row) const override {
        col = Width() > 4 ? 4 : 1;  // the caption, or the mark of a box without one
        row = 0;
        return false;
    }

    void Accessed() override {
        Control::Accessed();
        if (Parent().IsLoaded()) Toggle();
    }

  private:
    void Toggle() { SetValue(value_ != 0 ? 0 : 1); }

    int value_ = 0;
    bool held_ = false;  // a mouse press on the box waits for its release
};

}  // namespace

std::unique_ptr<Control> MakeCheckBox(Form& form, const ControlDescription& description) {
    return std::make_unique<CheckBox>(form, description);
}

}  // namespace tk
