/*
 * Keeps a grid of printed characters and paints from it, so output survives a repaint. Print
 * writes one row at the current position and moves down, Cls empties the grid and returns to the
 * top left, and Paint copies the grid out.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "toolkit/controls/kinds.h"
#include "toolkit/form.h"

namespace tk {
namespace {

class PictureBox final : public Control {
  public:
    // The grid is sized once from the base's dimensions, and Print and Paint index it by row times
    // width plus column: row 2, column 3 at width 20 is cell 43. Width and height must therefore
    // not grow afterwards.
    PictureBox(Form& form, const ControlDescription& description)
        : Control(form, description), cells_(static_cast<std::size_t>(Width() * Height())) {}

    void Cls() override {
        // Default cells count as unprinted, so they show the control's present background.
        std::fill(cells_.begin(), cells_.end(), Cell{});
        printRow_ = 0;
        printCol_ = 0;
        Repaint();
    }

    void Print(const Cp437Text& text) override {
        // What falls outside the drawing area is dropped, as on paper.
        for (unsigned char ch : text) {
            if (printRow_ < Height() && printCol_ < Width()) {
                auto& cell =
                    cells_[static_cast<std::size_t>(printRow_) * static_cast<std::size_t>(Width()) +
                           static_cast<std::size_t>(printCol_)];
                cell = Cell{ch, ForeColor(), BackColor(), true};
            }
            // Advances past the edge too, so the rest of a long text is dropped instead of
            // wrapping.
            ++printCol_;
        }
        printCol_ = 0;
        // Even an empty text uses up a row; past the last row nothing more shows until Cls.
        ++printRow_;
        Repaint();
    }

    void Paint(const Painter& painter, bool) const override {
        int width = Width();
        for (int row = 0; row < Height(); ++row) {
            for (int col = 0; col < width; ++col) {
                const Cell& cell =
                    cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(col)];
                if (cell.printed)
                    painter.Put(col, row, cell.ch, cell.fore, cell.back);
                else
                    painter.Put(col, row, ' ', ForeColor(), BackColor());
            }
        }
    }

    void HandleMouse(const MouseEvent& mouse, int, int) override {
        if (mouse.action == MouseEvent::kPress) RaiseClick();
    }

  private:
    // What was printed in a cell, in the colours of the time.
    struct Cell {
        unsigned char ch = ' ';
        int fore = 0;
        int back = 0;
        bool printed = false;
    };

    std::vector<Cell> cells_;
    int printRow_ = 0;
    int printCol_ = 0;
};

}  // namespace

std::unique_ptr<Control> MakePictureBox(Form& form, const ControlDescription& description) {
    return std::make_unique<PictureBox>(form, description);
}

}  // namespace tk
