#include "toolkit/controls/behavior.h"
#include "toolkit/form.h"

namespace tk {
namespace {

void Toggle(Control& box) {
    box.SetValue(box.Value() != 0 ? 0 : 1);
}

class CheckBox : public ControlBehavior {
  public:
    // "[X] Caption"; the focused box shows its caption reversed.
    void Paint(const Control& box, const Painter& painter, bool focused) const override {
        int fore = box.ForeColor();
        int back = box.BackColor();
        int markFore = box.Enabled() ? fore : painter.attrs.Get(kAttrDisabledFore);
        painter.Fill(0, 0, box.Width(), box.Height(), ' ', fore, back);
        painter.Put(0, 0, '[', markFore, back);
        painter.Put(1, 0, box.Value() != 0 ? 'X' : ' ', markFore, back);
        painter.Put(2, 0, ']', markFore, back);
        if (box.Width() <= 4) return;
        int textFore = focused ? back : fore;
        int textBack = focused ? fore : back;
        int used = painter.Caption(4, 0, box.Caption(), textFore, textBack, box.Enabled(),
                                   box.Width() - 4);
        if (focused && used > 0) {
            painter.Put(3, 0, ' ', textFore, textBack);
            if (4 + used < box.Width()) painter.Put(4 + used, 0, ' ', textFore, textBack);
        }
    }

    bool HandleKey(Control& box, const KeyEvent& key) const override {
        if (key.ch != ' ') return false;
        Toggle(box);
        return true;
    }

    void HandleMouse(Control& box, const MouseEvent& mouse, int, int) const override {
        if (mouse.action == MouseEvent::kPress) Toggle(box);
    }

    void Accessed(Control& box) const override {
        if (box.CanTakeFocus()) box.Parent().Focus(&box);
        if (box.Parent().IsLoaded()) Toggle(box);
    }
};

}  // namespace

const ControlBehavior& CheckBoxBehavior() {
    static const CheckBox behavior;
    return behavior;
}

}  // namespace tk
