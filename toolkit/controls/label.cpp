/*
 * Paints a block of text, framed if asked, and passes its access key on instead of taking the
 * focus. Paint fills the background, draws the frame when there is room, splits the caption into
 * lines and places each by the alignment. A mouse press raises a click.
 */
#include <algorithm>
#include <memory>

#include "toolkit/controls/kinds.h"
#include "toolkit/controls/look.h"
#include "toolkit/form.h"
#include "toolkit/window_paint.h"

namespace tk {
namespace {

class Label final : public Control {
  public:
    using Control::Control;

    void Paint(const Painter& painter, bool) const override {
        int fore = ForeColor();
        int back = BackColor();
        painter.Fill(0, 0, Width(), Height(), ' ', fore, back);
        int width = Width();
        int height = Height();
        // Below 3 by 3 a frame would leave no cell for text, so a smaller label goes without one.
        bool framed = Description().border && height >= 3 && width >= 3;
        if (framed) {
            PaintBox(painter, width, height, kSingleBox,
                     Enabled() ? fore : painter.attrs.Get(kAttrDisabledFore), back);
            width -= 2;
            height -= 2;
        }
        Painter text = framed ? painter.At(1, 1) : painter;
        const std::string& caption = Caption().Bytes();
        std::vector<std::string> lines;
        // The height is the inner one by now, so a framed label 3 rows high can count as one line
        // too. Its caption goes out whole, where wrapping would drop a word that does not fit:
        // "Save changes" in 8 cells would become "Save".
        bool oneLine = height == 1 && caption.find_first_of("\r\n") == std::string::npos;
        if (oneLine)
            lines.push_back(caption);
        else
            lines = WrapCaption(caption, width, height);
        for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
            const std::string& line = lines[static_cast<std::size_t>(row)];
            // Capped at the width so that a long right-aligned line starts at column 0, not left
            // of it; 4 cells in a width of 10 start at column 6.
            int shown = std::min(ShownWidth(line), width);
            int col = 0;
            if (Description().alignment == Align::kCenter) col = CentredStart(width, shown);
            if (Description().alignment == Align::kRight) col = width - shown;
            text.Caption(col, row, line, fore, back, Enabled(), width - col);
        }
    }

    bool TakesFocus() const override { return false; }

    // A label names the control after it: that one takes the focus.
    void Accessed() override {
        Form& form = Parent();
        const auto& controls = form.Controls();
        for (int i = 0; i < static_cast<int>(controls.size()); ++i)
            if (controls[static_cast<std::size_t>(i)].get() == this) form.FocusTabStop(i + 1);
    }

    void HandleMouse(const MouseEvent& mouse, int, int) override {
        if (mouse.action == MouseEvent::kPress) RaiseClick();
    }
};

}  // namespace

std::unique_ptr<Control> MakeLabel(Form& form, const ControlDescription& description) {
    return std::make_unique<Label>(form, description);
}

}  // namespace tk
