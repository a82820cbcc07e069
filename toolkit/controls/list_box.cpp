#include <algorithm>
#include <memory>
#include <string>

#include "toolkit/controls/kinds.h"
#include "toolkit/controls/list_control.h"
#include "toolkit/form.h"
#include "toolkit/window_paint.h"

namespace tk {
namespace {

constexpr std::uint8_t kArrowUp = 24;
constexpr std::uint8_t kArrowDown = 25;
constexpr std::uint8_t kTrack = 176;
constexpr std::uint8_t kThumb = 254;
constexpr int kWheelStep = 3;

class ListBox final : public ListControl {
  public:
    using ListControl::ListControl;

    int VisibleRows() const override { return std::max(1, Height() - 2 * Inset()); }

    void Paint(const Painter& painter, bool focused) const override {
        int fore = Enabled() ? ForeColor() : painter.attrs.Get(kAttrDisabledFore);
        int back = BackColor();
        painter.Fill(0, 0, Width(), Height(), ' ', fore, back);
        if (Framed())
            PaintBox(painter, Width(), Height(), focused ? kDoubleBox : kSingleBox, fore, back);
        int inset = Inset();
        int rows = VisibleRows();
        int textWidth = Width() - 2 * inset - (HasScrollBar() && !Framed() ? 1 : 0);
        // The selection shows on a bar: black and bright when the list has the focus,
        // grey when it has not.
        int barBack = focused ? ForeColor() : (back == kGrey ? kBlack : kGrey);
        int barFore = focused ? (ForeColor() == kBrightWhite ? back : kBrightWhite)
                              : (back == kGrey ? kWhite : kBrightWhite);
        if (focused && barBack == back) barBack = back == kBlack ? kWhite : kBlack;
        for (int r = 0; r < rows; ++r) {
            int item = TopIndex() + r;
            if (item >= ListCount()) break;
            // A disabled list shows no bar: grey text on it would not be read.
            bool selected = item == ListIndex() && Enabled();
            int itemFore = selected ? barFore : fore;
            int itemBack = selected ? barBack : back;
            if (selected) painter.Fill(inset, inset + r, textWidth, 1, ' ', itemFore, itemBack);
            painter.Text(inset, inset + r, List(item), itemFore, itemBack, textWidth);
        }
        if (HasScrollBar()) PaintScrollBar(painter);
    }

    bool HandleKey(const KeyEvent& key) override {
        if ((key.shift & (kAlt | kCtrl)) != 0) return false;
        int page = std::max(1, VisibleRows() - 1);
        int at = ListIndex();
        switch (key.keyCode) {
            case kKeyUp:
                Select(at - 1);
                return true;
            case kKeyDown:
                Select(at + 1);
                return true;
            case kKeyHome:
                Select(0);
                return true;
            case kKeyEnd:
                Select(ListCount() - 1);
                return true;
            case kKeyPageUp:
                Select(at - page);
                return true;
            case kKeyPageDown:
                Select(at < 0 ? page : at + page);
                return true;
            default:
                break;
        }
        // A typed character moves to the next item that starts with it.
        if (key.ch > 32 && key.ch <= 255) {
            int found = NextStartingWith(at, key.ch);
            if (found >= 0) Select(found);
            return true;
        }
        return false;
    }

    bool TakesCharacters() const override { return true; }

    void HandleMouse(const MouseEvent& mouse, int col, int row) override {
        if (mouse.action == MouseEvent::kWheelUp) return ScrollTo(TopIndex() - kWheelStep);
        if (mouse.action == MouseEvent::kWheelDown) return ScrollTo(TopIndex() + kWheelStep);
        // A press on the scroll bar holds it: what follows scrolls, never selects.
        if (mouse.action == MouseEvent::kRelease) {
            onScrollBar_ = false;
            return;
        }
        int inset = Inset();
        int rows = VisibleRows();
        int line = row - inset;
        if (mouse.action == MouseEvent::kPress && HasScrollBar() && col == ScrollCol()) {
            onScrollBar_ = true;
            if (line < 0 || line >= rows) return;
            if (line == 0) return ScrollTo(TopIndex() - 1);
            if (line == rows - 1) return ScrollTo(TopIndex() + 1);
            int thumb = 1 + ThumbRow(rows - 2);
            if (line < thumb) return ScrollTo(TopIndex() - rows);
            if (line > thumb) return ScrollTo(TopIndex() + rows);
            return;
        }
        if (mouse.action == MouseEvent::kDrag && onScrollBar_) {
            // The thumb follows the pointer along the track between the arrows.
            int track = rows - 2;
            if (track > 1) {
                int at = std::clamp(line - 1, 0, track - 1);
                ScrollTo((at * MaxTop() + (track - 1) / 2) / (track - 1));
            }
            return;
        }
        onScrollBar_ = false;
        // Dragging past the top or bottom edge scrolls the selection along.
        if (mouse.action == MouseEvent::kDrag) line = std::clamp(line, -1, rows);
        if (line < 0 || line >= rows || col < inset || col >= Width() - inset) {
            if (mouse.action == MouseEvent::kDrag && ListCount() > 0) Select(TopIndex() + line);
            return;
        }
        int item = TopIndex() + line;
        if (item < ListCount()) SetListIndex(item);
    }

    void MouseDropped() override { onScrollBar_ = false; }

  protected:
    void Selected(int position) override { ScrollIntoView(position); }

  private:
    bool Framed() const { return Height() >= 3 && Width() >= 3; }
    int Inset() const { return Framed() ? 1 : 0; }
    bool HasScrollBar() const { return ListCount() > VisibleRows(); }
    int ScrollCol() const { return Width() - 1; }

    // The thumb's row among the track rows (between the two arrows).
    int ThumbRow(int trackRows) const {
        if (trackRows <= 0) return -1;
        int range = MaxTop();
        if (range == 0) return 0;
        return std::clamp((TopIndex() * (trackRows - 1) + range / 2) / range, 0, trackRows - 1);
    }

    void PaintScrollBar(const Painter& painter) const {
        int rows = VisibleRows();
        int top = Inset();
        int col = ScrollCol();
        int back = painter.attrs.Get(kAttrScrollBack);
        int fore = painter.attrs.Get(kAttrScrollFore);
        if (rows < 2) {
            painter.Put(col, top, kArrowDown, fore, back);
            return;
        }
        painter.Put(col, top, kArrowUp, fore, back);
        painter.Put(col, top + rows - 1, kArrowDown, fore, back);
        int trackRows = rows - 2;
        int thumb = ThumbRow(trackRows);
        for (int r = 0; r < trackRows; ++r)
            painter.Put(col, top + 1 + r, r == thumb ? kThumb : kTrack, fore, back);
    }

    void Select(int position) {
        if (ListCount() == 0) return;
        position = std::clamp(position, 0, ListCount() - 1);
        ScrollIntoView(position);
        SetListIndex(position);
    }

    bool onScrollBar_ = false;  // a press on the scroll bar holds it until the release
};

}  // namespace

std::unique_ptr<Control> MakeListBox(Form& form, const ControlDescription& description) {
    return std::make_unique<ListBox>(form, description);
}

}  // namespace tk
