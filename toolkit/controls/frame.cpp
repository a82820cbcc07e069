#include "toolkit/controls/behavior.h"
#include "toolkit/controls/look.h"
#include "toolkit/form.h"
#include "toolkit/window_paint.h"

namespace tk {
namespace {

class Frame : public ControlBehavior {
  public:
    void Paint(const Control& frame, const Painter& painter, bool) const override {
        int fore = frame.ForeColor();
        int back = frame.BackColor();
        painter.Fill(0, 0, frame.Width(), frame.Height(), ' ', fore, back);
        int lineFore = frame.Enabled() ? fore : painter.attrs.Get(kAttrDisabledFore);
        PaintBox(painter, frame.Width(), frame.Height(), kSingleBox, lineFore, back);
        int room = frame.Width() - 4;
        if (frame.Caption().empty() || room <= 0) return;
        painter.Put(1, 0, ' ', lineFore, back);
        int used = painter.Caption(2, 0, frame.Caption(), fore, back, frame.Enabled(), room);
        painter.Put(2 + used, 0, ' ', lineFore, back);
    }

    bool TakesFocus() const override { return false; }

    // The frame's access key leads into it: to the first tab stop it holds.
    void Accessed(Control& frame) const override { FocusFirstTabStop(frame.Parent(), 0, &frame); }
};

}  // namespace

const ControlBehavior& FrameBehavior() {
    static const Frame behavior;
    return behavior;
}

}  // namespace tk
