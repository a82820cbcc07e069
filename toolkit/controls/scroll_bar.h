#pragma once

#include "toolkit/input.h"
#include "toolkit/paint.h"

namespace tk {

// The rows a turn of the mouse wheel scrolls a list (fewer near either end).
constexpr int kWheelRows = 3;

// The vertical scroll bar of a list, one column of `rows` rows beside the
// items it shows: an arrow at either end and the track between them with the
// thumb on it. Every list draws and reads its bar through here, so lists
// scroll alike: an arrow moves a row, the track a page (the rows shown, as
// PgUp and PgDn do), the thumb follows the pointer.
class ScrollBar {
  public:
    enum class Part { kNone, kUpArrow, kDownArrow, kPageUp, kPageDown, kThumb };

    // `top` is the first item in view, `maxTop` the last it can be.
    ScrollBar(int rows, int top, int maxTop) : rows_(rows), top_(top), maxTop_(maxTop) {}

    // The part at `row` (0 the bar's first row).
    Part PartAt(int row) const;
    // The first item in view after a press on `part`; unclamped.
    int Step(Part part) const;
    // The first item in view with the thumb dragged to `row`.
    int DraggedTo(int row) const;
    // `painter`'s origin is the bar's first row.
    void Paint(const Painter& painter) const;

  private:
    int TrackRows() const { return rows_ - 2; }
    // The thumb's row among the bar's rows, or -1 when the bar has no track.
    int ThumbRow() const;

    int rows_;
    int top_;
    int maxTop_;
};

// The hold of a list on its scroll bar from a press on it to the release:
// what follows the press scrolls and never selects, and a held arrow or
// track repeats as long as the pointer stays on that part.
class ScrollHold {
  public:
    // Whether the event is the bar's: a press on it (`onBar`: the pointer is
    // on the bar's column), and what follows that press up to its release.
    bool Takes(const MouseEvent& mouse, bool onBar) {
        if (mouse.action == MouseEvent::kPress) holding_ = onBar;
        return holding_;
    }
    // An event the bar takes, `row` being the pointer's row on the bar.
    // Returns the new first item in view, or `top` when it moves nothing.
    int Follow(const ScrollBar& bar, const MouseEvent& mouse, bool onBar, int row, int top);
    // The press went away before its release.
    void Drop() {
        holding_ = false;
        part_ = ScrollBar::Part::kNone;
    }

  private:
    bool holding_ = false;
    ScrollBar::Part part_ = ScrollBar::Part::kNone;
};

}  // namespace tk
