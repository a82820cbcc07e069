#include "toolkit/controls/behavior.h"
#include "toolkit/form.h"

namespace tk {
namespace {

class PictureBox : public ControlBehavior {
  public:
    void Paint(const Control& picture, const Painter& painter, bool) const override {
        const auto& cells = ControlAccess::Picture(picture);
        int width = picture.Width();
        for (int row = 0; row < picture.Height(); ++row) {
            for (int col = 0; col < width; ++col) {
                const auto& cell = cells[static_cast<std::size_t>(row * width + col)];
                if (cell.printed)
                    painter.Put(col, row, cell.ch, cell.fore, cell.back);
                else
                    painter.Put(col, row, ' ', picture.ForeColor(), picture.BackColor());
            }
        }
    }

    void HandleMouse(Control& picture, const MouseEvent& mouse, int, int) const override {
        if (mouse.action != MouseEvent::kPress) return;
        EventArgs args;
        picture.Parent().Raise(&picture, Event::kClick, args);
    }
};

}  // namespace

const ControlBehavior& PictureBoxBehavior() {
    static const PictureBox behavior;
    return behavior;
}

}  // namespace tk
