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

// The hold of a list on its scroll bar from a press to the release: a held
// arrow or track repeats as long as the pointer stays on that part.
class ScrollHold {
  public:
    bool Held() const { return part_ != ScrollBar::Part::kNone; }
    // A mouse event for a bar; `onBar` tells whether the pointer is on the
    // bar's column and `row` its row there. Returns the new first item in
    // view, or `top` when this event moves nothing.
    int Follow(const ScrollBar& bar, const MouseEvent& mouse, bool onBar, int row, int top);
    void Drop() { part_ = ScrollBar::Part::kNone; }

  private:
    ScrollBar::Part part_ = ScrollBar::Part::kNone;
};

}  // namespace tk
