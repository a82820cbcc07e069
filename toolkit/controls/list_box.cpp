/*
 * Shows a scrolling list of items with one selected, driven by keys, mouse and scroll bar. The
 * items, the index and the first row in view live in the ListControl base; the code here works out
 * the geometry, paints from that state and turns input into calls to SetListIndex or ScrollTo.
 * Mouse events are tried first as wheel turns, then by the scroll bar's hold, and only then on the
 * items.
 */
#include <algorithm>
#include <memory>
#include <string>

#include "toolkit/controls/kinds.h"
#include "toolkit/controls/list_control.h"
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/form.h"
#include "toolkit/window_paint.h"

namespace tk {
namespace {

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
        // A framed list draws its bar over the right frame line, so only an unframed one gives up
        // a text column: width 10 leaves 8 framed, and 9 unframed with a bar.
        int textWidth = Width() - 2 * inset - (HasScrollBar() && !Framed() ? 1 : 0);
        // The selection shows on a bar: black and bright when the list has the focus,
        // grey when it has not.
        int barBack = focused ? ForeColor() : (back == kGrey ? kBlack : kGrey);
        int barFore = focused ? (ForeColor() == kBrightWhite ? back : kBrightWhite)
                              : (back == kGrey ? kWhite : kBrightWhite);
        // With equal text and background colours the bar would vanish into the list, so it falls
        // back to black, or to white on black.
        if (focused && barBack == back) barBack = back == kBlack ? kWhite : kBlack;
        for (int r = 0; r < rows; ++r) {
            int item = TopIndex() + r;
            if (item >= ListCount()) break;
            // A disabled list shows no bar: grey text on it would not be read.
            bool selected = item == ListIndex() && Enabled();
            int itemFore = selected ? barFore : fore;
            int itemBack = selected ? barBack : back;
            if (selected) painter.Fill(inset, inset + r, textWidth, 1, ' ', itemFore, itemBack);
            painter.Text(inset, inset + r, List(item).Bytes(), itemFore, itemBack, textWidth);
        }
        if (HasScrollBar()) Bar().Paint(painter.At(ScrollCol(), inset));
    }

    bool HandleKey(const KeyEvent& key) override {
        if ((key.shift & (kAlt | kCtrl)) != 0) return false;
        // A page is the rows shown, as a click on the scroll bar's track scrolls.
        int page = VisibleRows();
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
                // With nothing selected this lands on the last row of the first page: item 4 when
                // 5 rows show.
                Select(at < 0 ? page - 1 : at + page);
                return true;
            default:
                break;
        }
        // A typed character moves to the next item that starts with it.
        if (key.ch > 32 && key.ch <= 255) {
            int found = NextStartingWith(at, key.ch);
            if (found >= 0) Select(found);
            // The key counts as handled even when no item matches.
            return true;
        }
        return false;
    }

    bool TakesCharacters() const override { return true; }

    void HandleMouse(const MouseEvent& mouse, int col, int row) override {
        if (mouse.action == MouseEvent::kWheelUp) return ScrollTo(TopIndex() - kWheelRows);
        if (mouse.action == MouseEvent::kWheelDown) return ScrollTo(TopIndex() + kWheelRows);
        int inset = Inset();
        int rows = VisibleRows();
        int line = row - inset;
        bool onBar = HasScrollBar() && col == ScrollCol();
        // This comes before the release check because the hold has to see the release to let go;
        // returning earlier would leave it in place until the next press.
        if (hold_.Takes(mouse, onBar))
            return ScrollTo(hold_.Follow(Bar(), mouse, onBar, line, TopIndex()));
        if (mouse.action == MouseEvent::kRelease) return;
        // Dragging (or holding) past the top or bottom edge scrolls the selection along.
        bool dragged = mouse.action == MouseEvent::kDrag || mouse.action == MouseEvent::kRepeat;
        // However far out the pointer is, each event goes one row past the view: with 5 rows and
        // top item 10, above gives item 9 and below gives item 15.
        if (dragged) line = std::clamp(line, -1, rows);
        if (line < 0 || line >= rows || col < inset || col >= Width() - inset) {
            if (dragged && ListCount() > 0) Select(TopIndex() + line);
            return;
        }
        int item = TopIndex() + line;
        // Blank rows below the last item select nothing.
        if (item < ListCount()) SetListIndex(item);
    }

    // On the selected item, or the first row shown when it is out of view.
    bool FocusCursor(int& col, int& row) const override {
        int line = ListIndex() - TopIndex();
        col = Inset();
        row = Inset() + (line >= 0 && line < VisibleRows() ? line : 0);
        return false;
    }

    void MouseDropped() override { hold_.Drop(); }

  protected:
    // Runs for selections made by code as well, since SetListIndex calls it; the view has moved
    // before the repaint and the click.
    void Selected(int position) override { ScrollIntoView(position); }

  private:
    bool Framed() const { return Height() >= 3 && Width() >= 3; }
    int Inset() const { return Framed() ? 1 : 0; }
    bool HasScrollBar() const { return ListCount() > VisibleRows(); }
    int ScrollCol() const { return Width() - 1; }

    ScrollBar Bar() const { return ScrollBar(VisibleRows(), TopIndex(), MaxTop()); }

    void Select(int position) {
        // An empty list has no valid range to clamp to. Otherwise callers may overshoot: Up with
        // nothing selected asks for -2 and gets item 0.
        if (ListCount() == 0) return;
        position = std::clamp(position, 0, ListCount() - 1);
        ScrollIntoView(position);
        SetListIndex(position);
    }

    ScrollHold hold_;
};

}  // namespace

std::unique_ptr<Control> MakeListBox(Form& form, const ControlDescription& description) {
    return std::make_unique<ListBox>(form, description);
}

}  // namespace tk
