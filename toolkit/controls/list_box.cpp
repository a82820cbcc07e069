#include "toolkit/controls/list_box.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "toolkit/app.h"
#include "toolkit/controls/behavior.h"
#include "toolkit/form.h"
#include "toolkit/window_paint.h"

namespace tk {
namespace {

constexpr std::uint8_t kArrowUp = 24;
constexpr std::uint8_t kArrowDown = 25;
constexpr std::uint8_t kTrack = 176;
constexpr std::uint8_t kThumb = 254;
constexpr int kWheelStep = 3;

bool Framed(const Control& list) {
    return list.Height() >= 3 && list.Width() >= 3;
}
int Inset(const Control& list) {
    return Framed(list) ? 1 : 0;
}
bool HasScrollBar(const Control& list) {
    return list.ListCount() > ListVisibleRows(list);
}
int ScrollCol(const Control& list) {
    return list.Width() - 1;
}
int MaxTop(const Control& list) {
    return std::max(0, list.ListCount() - ListVisibleRows(list));
}

void ScrollTo(Control& list, int top) {
    ControlAccess::TopIndex(list) = std::clamp(top, 0, MaxTop(list));
    list.Parent().Application().Invalidate();
}

// The thumb's row among the track rows (between the two arrows).
int ThumbRow(const Control& list, int trackRows) {
    if (trackRows <= 0) return -1;
    int range = MaxTop(list);
    if (range == 0) return 0;
    return std::clamp((list.TopIndex() * (trackRows - 1) + range / 2) / range, 0, trackRows - 1);
}

void PaintScrollBar(const Control& list, const Painter& painter) {
    int rows = ListVisibleRows(list);
    int top = Inset(list);
    int col = ScrollCol(list);
    int back = painter.attrs.Get(kAttrScrollBack);
    int fore = painter.attrs.Get(kAttrScrollFore);
    if (rows < 2) {
        painter.Put(col, top, kArrowDown, fore, back);
        return;
    }
    painter.Put(col, top, kArrowUp, fore, back);
    painter.Put(col, top + rows - 1, kArrowDown, fore, back);
    int trackRows = rows - 2;
    int thumb = ThumbRow(list, trackRows);
    for (int r = 0; r < trackRows; ++r)
        painter.Put(col, top + 1 + r, r == thumb ? kThumb : kTrack, fore, back);
}

void Select(Control& list, int position) {
    if (list.ListCount() == 0) return;
    position = std::clamp(position, 0, list.ListCount() - 1);
    ListScrollIntoView(list, position);
    list.SetListIndex(position);
}

class ListBox : public ControlBehavior {
  public:
    void Paint(const Control& list, const Painter& painter, bool focused) const override {
        int fore = list.Enabled() ? list.ForeColor() : painter.attrs.Get(kAttrDisabledFore);
        int back = list.BackColor();
        painter.Fill(0, 0, list.Width(), list.Height(), ' ', fore, back);
        if (Framed(list))
            PaintBox(painter, list.Width(), list.Height(), focused ? kDoubleBox : kSingleBox, fore,
                     back);
        int inset = Inset(list);
        int rows = ListVisibleRows(list);
        int textWidth = list.Width() - 2 * inset - (HasScrollBar(list) && !Framed(list) ? 1 : 0);
        // The selection shows on a bar: black and bright when the list has the focus,
        // grey when it has not.
        int barBack = focused ? list.ForeColor() : (back == kGrey ? kBlack : kGrey);
        int barFore = focused ? (list.ForeColor() == kBrightWhite ? back : kBrightWhite)
                              : (back == kGrey ? kWhite : kBrightWhite);
        if (focused && barBack == back) barBack = back == kBlack ? kWhite : kBlack;
        for (int r = 0; r < rows; ++r) {
            int item = list.TopIndex() + r;
            if (item >= list.ListCount()) break;
            // A disabled list shows no bar: grey text on it would not be read.
            bool selected = item == list.ListIndex() && list.Enabled();
            int itemFore = selected ? barFore : fore;
            int itemBack = selected ? barBack : back;
            if (selected) painter.Fill(inset, inset + r, textWidth, 1, ' ', itemFore, itemBack);
            painter.Text(inset, inset + r, list.List(item), itemFore, itemBack, textWidth);
        }
        if (HasScrollBar(list)) PaintScrollBar(list, painter);
    }

    bool HandleKey(Control& list, const KeyEvent& key) const override {
        if ((key.shift & (kAlt | kCtrl)) != 0) return false;
        int page = std::max(1, ListVisibleRows(list) - 1);
        int at = list.ListIndex();
        switch (key.keyCode) {
            case kKeyUp:
                Select(list, at - 1);
                return true;
            case kKeyDown:
                Select(list, at + 1);
                return true;
            case kKeyHome:
                Select(list, 0);
                return true;
            case kKeyEnd:
                Select(list, list.ListCount() - 1);
                return true;
            case kKeyPageUp:
                Select(list, at - page);
                return true;
            case kKeyPageDown:
                Select(list, at < 0 ? page : at + page);
                return true;
            default:
                break;
        }
        // A typed character moves to the next item that starts with it.
        if (key.ch > 32 && key.ch <= 255) {
            int found = ListNextStartingWith(list, at, key.ch);
            if (found >= 0) Select(list, found);
            return true;
        }
        return false;
    }

    bool TakesCharacters(const Control& list) const override {
        (void)list;
        return true;
    }

    void HandleMouse(Control& list, const MouseEvent& mouse, int col, int row) const override {
        if (mouse.action == MouseEvent::kWheelUp)
            return ScrollTo(list, list.TopIndex() - kWheelStep);
        if (mouse.action == MouseEvent::kWheelDown)
            return ScrollTo(list, list.TopIndex() + kWheelStep);
        // A press on the scroll bar holds it: what follows scrolls, never selects.
        bool& onScrollBar = ControlAccess::Pressed(list);
        if (mouse.action == MouseEvent::kRelease) {
            onScrollBar = false;
            return;
        }
        int inset = Inset(list);
        int rows = ListVisibleRows(list);
        int line = row - inset;
        if (mouse.action == MouseEvent::kPress && HasScrollBar(list) && col == ScrollCol(list)) {
            onScrollBar = true;
            if (line < 0 || line >= rows) return;
            if (line == 0) return ScrollTo(list, list.TopIndex() - 1);
            if (line == rows - 1) return ScrollTo(list, list.TopIndex() + 1);
            int thumb = 1 + ThumbRow(list, rows - 2);
            if (line < thumb) return ScrollTo(list, list.TopIndex() - rows);
            if (line > thumb) return ScrollTo(list, list.TopIndex() + rows);
            return;
        }
        if (mouse.action == MouseEvent::kDrag && onScrollBar) {
            // The thumb follows the pointer along the track between the arrows.
            int track = rows - 2;
            if (track > 1) {
                int at = std::clamp(line - 1, 0, track - 1);
                ScrollTo(list, (at * MaxTop(list) + (track - 1) / 2) / (track - 1));
            }
            return;
        }
        onScrollBar = false;
        // Dragging past the top or bottom edge scrolls the selection along.
        if (mouse.action == MouseEvent::kDrag) line = std::clamp(line, -1, rows);
        if (line < 0 || line >= rows || col < inset || col >= list.Width() - inset) {
            if (mouse.action == MouseEvent::kDrag && list.ListCount() > 0)
                Select(list, list.TopIndex() + line);
            return;
        }
        int item = list.TopIndex() + line;
        if (item < list.ListCount()) list.SetListIndex(item);
    }
};

}  // namespace

int ListVisibleRows(const Control& list) {
    return std::max(1, list.Height() - 2 * Inset(list));
}

void ListScrollIntoView(Control& list, int position) {
    int rows = ListVisibleRows(list);
    int top = list.TopIndex();
    if (position < top) top = position;
    if (position >= top + rows) top = position - rows + 1;
    ControlAccess::TopIndex(list) = std::clamp(top, 0, MaxTop(list));
}

int ListNextStartingWith(const Control& list, int from, int ch) {
    int count = list.ListCount();
    int wanted = std::toupper(ch);
    int start = std::clamp(from, -1, count - 1);
    for (int step = 1; step <= count; ++step) {
        int at = (start + step) % count;
        const std::string& item = list.List(at);
        if (!item.empty() && std::toupper(static_cast<unsigned char>(item[0])) == wanted) return at;
    }
    return -1;
}

const ControlBehavior& ListBoxBehavior() {
    static const ListBox behavior;
    return behavior;
}

}  // namespace tk
