/*
 * Draws a titled box around other controls and hands the focus on rather than taking it. Paint
 * lays down the background, then the border, then the caption over the top border line, so the
 * order of these steps matters.
 */
#include <memory>

#include "toolkit/controls/kinds.h"
#include "toolkit/form.h"
#include "toolkit/window_paint.h"

namespace tk {
namespace {

class Frame final : public Control {
  public:
    using Control::Control;

    void Paint(const Painter& painter, bool) const override {
        int fore = ForeColor();
        int back = BackColor();
        painter.Fill(0, 0, Width(), Height(), ' ', fore, back);
        int lineFore = Enabled() ? fore : painter.attrs.Get(kAttrDisabledFore);
        PaintBox(painter, Width(), Height(), kSingleBox, lineFore, back);
        // Two corners and a blank on either side of the caption take four cells: a width of 10
        // leaves 6.
        int room = Width() - 4;
        if (Caption().empty() || room <= 0) return;
        painter.Put(1, 0, ' ', lineFore, back);
        int used = painter.Caption(2, 0, Caption().Bytes(), fore, back, Enabled(), room);
        painter.Put(2 + used, 0, ' ', lineFore, back);
    }

    bool TakesFocus() const override { return false; }

    // The frame's access key leads into it: to the first tab stop it holds.
    void Accessed() override { Parent().FocusTabStop(0, +1, this); }
};

}  // namespace

std::unique_ptr<Control> MakeFrame(Form& form, const ControlDescription& description) {
    return std::make_unique<Frame>(form, description);
}

}  // namespace tk
