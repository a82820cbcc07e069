/*
 * Maps between a list's first item in view and the rows of its scroll bar, in both directions.
 * Paint and PartAt share ThumbRow, so a press meets the thumb where it is drawn. ScrollHold
 * remembers the part pressed and turns the events after it into new top items, which may be out of
 * range and are for the list to clamp.
 */
#include "toolkit/controls/scroll_bar.h"

#include <algorithm>

#include "toolkit/attributes.h"

namespace tk {
namespace {

constexpr std::uint8_t kArrowUp = 24;    // ↑
constexpr std::uint8_t kArrowDown = 25;  // ↓
constexpr std::uint8_t kTrack = 177;     // ▒, apart from the default desktop even in ASCII
constexpr std::uint8_t kThumb = 254;     // ■

}  // namespace

int ScrollBar::ThumbRow() const {
    int track = TrackRows();
    if (track <= 0) return -1;
    if (maxTop_ <= 0) return 1;
    // Adding half the divisor rounds to the nearest row. With 10 rows, 8 of them track, maxTop 20
    // and top 10 give (70 + 10) / 20 = 4, so row 5.
    return 1 + std::clamp((top_ * (track - 1) + maxTop_ / 2) / maxTop_, 0, track - 1);
}

ScrollBar::Part ScrollBar::PartAt(int row) const {
    if (row < 0 || row >= rows_) return Part::kNone;
    // A bar of one row is its down arrow alone.
    if (row == rows_ - 1) return Part::kDownArrow;
    if (row == 0) return Part::kUpArrow;
    int thumb = ThumbRow();
    if (row < thumb) return Part::kPageUp;
    if (row > thumb) return Part::kPageDown;
    return Part::kThumb;
}

int ScrollBar::Step(Part part) const {
    switch (part) {
        case Part::kUpArrow:
            return top_ - 1;
        case Part::kDownArrow:
            return top_ + 1;
        case Part::kPageUp:
            return top_ - rows_;
        case Part::kPageDown:
            return top_ + rows_;
        case Part::kThumb:
        case Part::kNone:
            break;
    }
    return top_;
}

int ScrollBar::DraggedTo(int row) const {
    int track = TrackRows();
    // One track row leaves no distance to drag, and the division below would be by zero.
    if (track <= 1) return top_;
    int at = std::clamp(row - 1, 0, track - 1);
    // The rounded inverse of ThumbRow: row 5 on a 10-row bar with maxTop 20 gives (80 + 3) / 7 =
    // 11, which ThumbRow puts back on row 5.
    return (at * maxTop_ + (track - 1) / 2) / (track - 1);
}

void ScrollBar::Paint(const Painter& painter) const {
    int back = painter.attrs.Get(kAttrScrollBack);
    int fore = painter.attrs.Get(kAttrScrollFore);
    if (rows_ < 2) {
        painter.Put(0, 0, kArrowDown, fore, back);
        return;
    }
    painter.Put(0, 0, kArrowUp, fore, back);
    painter.Put(0, rows_ - 1, kArrowDown, fore, back);
    int thumb = ThumbRow();
    for (int row = 1; row < rows_ - 1; ++row)
        painter.Put(0, row, row == thumb ? kThumb : kTrack, fore, back);
}

int ScrollHold::Follow(const ScrollBar& bar, const MouseEvent& mouse, bool onBar, int row,
                       int top) {
    using Part = ScrollBar::Part;
    switch (mouse.action) {
        case MouseEvent::kPress:
            part_ = onBar ? bar.PartAt(row) : Part::kNone;
            return bar.Step(part_);
        case MouseEvent::kRepeat:
            // Paging stops once the thumb has reached the pointer.
            if (part_ == Part::kThumb || !onBar || bar.PartAt(row) != part_) return top;
            return bar.Step(part_);
        case MouseEvent::kDrag:
            // The column is not checked, so a thumb drag goes on while the pointer strays
            // sideways.
            return part_ == Part::kThumb ? bar.DraggedTo(row) : top;
        case MouseEvent::kRelease:
            Drop();
            return top;
        case MouseEvent::kWheelUp:
        case MouseEvent::kWheelDown:
            break;
    }
    return top;
}

}  // namespace tk
