#include <algorithm>

#include "toolkit/controls/behavior.h"
#include "toolkit/controls/look.h"
#include "toolkit/form.h"
#include "toolkit/window_paint.h"

namespace tk {
namespace {

class Label : public ControlBehavior {
  public:
    void Paint(const Control& label, const Painter& painter, bool) const override {
        int fore = label.ForeColor();
        int back = label.BackColor();
        painter.Fill(0, 0, label.Width(), label.Height(), ' ', fore, back);
        int width = label.Width();
        int height = label.Height();
        bool framed = label.Description().border && height >= 3 && width >= 3;
        if (framed) {
            PaintBox(painter, width, height, kSingleBox,
                     label.Enabled() ? fore : painter.attrs.Get(kAttrDisabledFore), back);
            width -= 2;
            height -= 2;
        }
        Painter text = framed ? painter.At(1, 1) : painter;
        const std::string& caption = label.Caption();
        std::vector<std::string> lines;
        bool oneLine = height == 1 && caption.find_first_of("\r\n") == std::string::npos;
        if (oneLine)
            lines.push_back(caption);
        else
            lines = WrapCaption(caption, width, height);
        for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
            const std::string& line = lines[static_cast<std::size_t>(row)];
            int shown = std::min(ShownWidth(line), width);
            int col = 0;
            if (label.Description().alignment == Align::kCenter) col = (width - shown) / 2;
            if (label.Description().alignment == Align::kRight) col = width - shown;
            text.Caption(col, row, line, fore, back, label.Enabled(), width - col);
        }
    }

    bool TakesFocus() const override { return false; }

    // A label names the control after it: that one takes the focus.
    void Accessed(Control& label) const override {
        Form& form = label.Parent();
        const auto& controls = form.Controls();
        for (int i = 0; i < static_cast<int>(controls.size()); ++i)
            if (controls[static_cast<std::size_t>(i)].get() == &label)
                FocusFirstTabStop(form, i + 1);
    }

    void HandleMouse(Control& label, const MouseEvent& mouse, int, int) const override {
        if (mouse.action != MouseEvent::kPress) return;
        EventArgs args;
        label.Parent().Raise(&label, Event::kClick, args);
    }
};

}  // namespace

const ControlBehavior& LabelBehavior() {
    static const Label behavior;
    return behavior;
}

}  // namespace tk
