// The drop-down list: a closed box of one row with an arrow, and its opened
// list drawn over everything as an overlay. The items, the selected index
// and its click are a ListControl's, as a list box's are.
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "toolkit/controls/kinds.h"
#include "toolkit/controls/list_control.h"
#include "toolkit/controls/look.h"
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/form.h"
#include "toolkit/window_paint.h"

namespace tk {
namespace {

constexpr std::uint8_t kArrowDown = 31;  // ▼
constexpr int kMaxListRows = 8;

int ListRows(const Control& combo) {
    return std::clamp(combo.ListCount(), 1, kMaxListRows);
}

// The opened list with its frame: below the box, or above it when the
// screen has no room below; always on the screen, even for a box that is not.
Rect ListRect(const Control& combo, int screenRows) {
    Rect rect;
    rect.width = std::max(combo.Width(), 4);
    rect.height = ListRows(combo) + 2;
    rect.col = std::clamp(combo.ScreenCol(), 0, std::max(0, kScreenColumns - rect.width));
    rect.row = combo.ScreenRow() + 1;
    if (rect.row + rect.height > screenRows && combo.ScreenRow() - rect.height >= 0)
        rect.row = combo.ScreenRow() - rect.height;
    rect.row = std::clamp(rect.row, 0, std::max(0, screenRows - rect.height));
    return rect;
}

class ComboBox final : public ListControl {
  public:
    using ListControl::ListControl;

    int VisibleRows() const override { return 1; }
    void Paint(const Painter& painter, bool focused) const override;
    bool HandleKey(const KeyEvent& key) override;
    void HandleMouse(const MouseEvent& mouse, int col, int row) override;
    // A typed letter picks the next item starting with it, so no letter is an access key here.
    bool TakesCharacters() const override { return true; }
    // The cursor stands on the text, after the opening bracket.
    bool FocusCursor(int& col, int& row) const override {
        col = 1;
        row = 0;
        return false;
    }

    // Set by the open list: while it is open the box opens no second one.
    void SetDropped(bool on) { dropped_ = on; }

  private:
    void OpenList();

    bool dropped_ = false;
};

class ComboListOverlay : public Overlay {
  public:
    explicit ComboListOverlay(ComboBox& combo)
        : host_(combo.Parent().Host()),
          combo_(combo),
          highlight_(combo.ListCount() > 0 ? std::max(combo.ListIndex(), 0) : -1) {
        combo.SetDropped(true);
        top_ = std::clamp(combo.TopIndex(), 0, std::max(0, combo.ListCount() - ListRows(combo)));
        ShowHighlight(combo);
    }

    // The box shows closed at once, even while the app keeps this overlay
    // alive until the running dispatch returns.
    void Closed() override {
        combo_.SetDropped(false);
        host_.Invalidate();
    }

    void Paint(ScreenBuffer& screen, const ScreenAttributes& attrs) const override {
        Rect rect = ListRect(combo_, screen.Rows());
        Painter painter{screen, attrs, Rect{0, 0, screen.Columns(), screen.Rows()}, rect.col,
                        rect.row};
        int fore = combo_.ForeColor(), back = combo_.BackColor();
        int inner = rect.width - 2, rows = rect.height - 2;
        painter.Fill(0, 0, rect.width, rect.height, ' ', fore, back);
        PaintBox(painter, rect.width, rect.height, kSingleBox, fore, back);
        for (int row = 0; row < rows; ++row) {
            int position = top_ + row;
            if (position >= combo_.ListCount()) break;
            bool lit = position == highlight_;
            int itemFore = lit ? back : fore, itemBack = lit ? fore : back;
            painter.Fill(1, row + 1, inner, 1, ' ', itemFore, itemBack);
            painter.Text(1, row + 1, combo_.List(position).Bytes(), itemFore, itemBack, inner);
        }
        // The cursor stands on the highlighted item, hidden, for screen readers.
        if (highlight_ >= top_ && highlight_ < top_ + rows)
            PlaceHiddenCursor(screen, rect.col + 1, rect.row + 1 + highlight_ - top_);
        else
            PlaceHiddenCursor(screen, rect.col + 1, rect.row + 1);
        if (Scrolls(combo_)) Bar(combo_).Paint(painter.At(rect.width - 1, 1));
        // Opened upwards, the list's shadow would fall on its own box.
        Rect box{combo_.ScreenCol(), combo_.ScreenRow(), combo_.Width(), 1};
        if (attrs.Get(kAttrShadow) != 0) PaintShadow(screen, rect, box);
    }

    bool HandleKey(const KeyEvent& key) override {
        bool alt = (key.shift & kAlt) != 0;
        int count = combo_.ListCount();
        int page = ListRows(combo_);
        switch (key.keyCode) {
            case kKeyEscape:
                Close();
                return true;
            case kKeyTab:
                Close();
                return false;  // the window moves the focus on
            case kKeyEnter:
            case kKeyF4:
                Choose();
                return true;
            case kKeyUp:
            case kKeyDown:
                if (alt) {
                    Choose();
                    return true;
                }
                MoveTo(combo_, highlight_ + (key.keyCode == kKeyDown ? 1 : -1));
                return true;
            case kKeyPageUp:
                MoveTo(combo_, highlight_ - page);
                return true;
            case kKeyPageDown:
                MoveTo(combo_, highlight_ + page);
                return true;
            case kKeyHome:
                MoveTo(combo_, 0);
                return true;
            case kKeyEnd:
                MoveTo(combo_, count - 1);
                return true;
            default:
                break;
        }
        // A letter moves to the next item that starts with it.
        if (key.ch > 32 && key.ch < 256 && !alt && count > 0) {
            int found = combo_.NextStartingWith(highlight_, key.ch);
            if (found >= 0) MoveTo(combo_, found);
        }
        return true;
    }

    bool HandleMouse(const MouseEvent& mouse) override {
        Rect rect = ListRect(combo_, host_.ScreenHeight());
        int rows = rect.height - 2;
        if (mouse.action == MouseEvent::kWheelUp || mouse.action == MouseEvent::kWheelDown) {
            int step = mouse.action == MouseEvent::kWheelDown ? kWheelRows : -kWheelRows;
            ScrollTo(combo_, top_ + step);
            return true;
        }
        int row = mouse.row - rect.row - 1;
        bool onBar =
            Scrolls(combo_) && mouse.col == rect.col + rect.width - 1 && row >= 0 && row < rows;
        if (hold_.Takes(mouse, onBar)) {
            ScrollTo(combo_, hold_.Follow(Bar(combo_), mouse, onBar, row, top_));
            return true;
        }
        Rect box{combo_.ScreenCol(), combo_.ScreenRow(), combo_.Width(), 1};
        if (box.Contains(mouse.col, mouse.row)) {
            if (mouse.action == MouseEvent::kPress) Close();  // the box toggles its list
            return true;
        }
        if (!rect.Contains(mouse.col, mouse.row)) {
            if (mouse.action != MouseEvent::kPress) return true;
            // Closed, the list lets the press go on to what lies under the pointer.
            Close();
            return false;
        }
        if (row < 0 || row >= rows || mouse.col == rect.col + rect.width - 1) return true;
        int position = top_ + row;
        if (position >= combo_.ListCount()) return true;
        highlight_ = position;
        host_.Invalidate();
        if (mouse.action == MouseEvent::kRelease) Choose();
        return true;
    }

  private:
    void Close() { host_.CloseOverlay(this); }

    // Closes the list first, then selects: the click handler sees it closed.
    void Choose() {
        int chosen = highlight_;
        Close();  // this overlay may be gone from here on
        if (chosen >= 0 && chosen < combo_.ListCount()) combo_.SetListIndex(chosen);
    }

    static bool Scrolls(const Control& combo) { return combo.ListCount() > kMaxListRows; }

    ScrollBar Bar(const Control& combo) const {
        return ScrollBar(ListRows(combo), top_, MaxTop(combo));
    }
    static int MaxTop(const Control& combo) {
        return std::max(0, combo.ListCount() - ListRows(combo));
    }

    void ScrollTo(const Control& combo, int top) {
        top_ = std::clamp(top, 0, MaxTop(combo));
        host_.Invalidate();
    }

    void MoveTo(const Control& combo, int position) {
        if (combo.ListCount() == 0) return;
        highlight_ = std::clamp(position, 0, combo.ListCount() - 1);
        ShowHighlight(combo);
        host_.Invalidate();
    }

    void ShowHighlight(const Control& combo) {
        int rows = ListRows(combo);
        if (highlight_ < 0) return;
        if (highlight_ < top_) top_ = highlight_;
        if (highlight_ >= top_ + rows) top_ = highlight_ - rows + 1;
    }

    ControlHost& host_;
    ComboBox& combo_;
    int highlight_;
    int top_ = 0;
    ScrollHold hold_;
};

void ComboBox::OpenList() {
    if (dropped_ || !Enabled()) return;
    Parent().Host().OpenOverlay(std::make_unique<ComboListOverlay>(*this));
}

void ComboBox::Paint(const Painter& painter, bool focused) const {
    const ScreenAttributes& attrs = painter.attrs;
    int fore = Enabled() ? ForeColor() : attrs.Get(kAttrDisabledFore);
    int back = BackColor();
    // The focused box shows its text highlighted, as a chosen item.
    if (focused) std::swap(fore, back);
    // Between its brackets (marked like a text box, so the closed list reads
    // as a field, not a label): the text, then the arrow.
    int textWidth = std::max(0, Width() - 3);
    painter.Fill(1, 0, textWidth, 1, ' ', fore, back);
    if (ListIndex() >= 0) painter.Text(1, 0, List(ListIndex()).Bytes(), fore, back, textWidth);
    painter.Put(1 + textWidth, 0, kArrowDown, attrs.Get(kAttrScrollFore),
                attrs.Get(kAttrScrollBack));
    PaintFieldEdges(*this, painter);
}

bool ComboBox::HandleKey(const KeyEvent& key) {
    bool alt = (key.shift & kAlt) != 0;
    if (key.keyCode == kKeyF4 || (alt && key.keyCode == kKeyDown)) {
        OpenList();
        return true;
    }
    int count = ListCount();
    int at = ListIndex();
    int target;
    switch (key.keyCode) {
        case kKeyUp:
            target = at - 1;
            break;
        case kKeyDown:
            target = at + 1;
            break;
        case kKeyHome:
            target = 0;
            break;
        case kKeyEnd:
            target = count - 1;
            break;
        default:
            // A letter selects the next item that starts with it, applied at once as Up/Down do.
            if (key.ch <= 32 || key.ch > 255 || alt || (key.shift & kCtrl) != 0) return false;
            target = count > 0 ? NextStartingWith(at, key.ch) : -1;
            if (target >= 0 && target != at) SetListIndex(target);
            return true;
    }
    // Each step is a new selection and runs the click handler.
    if (count > 0) {
        target = std::clamp(target, 0, count - 1);
        if (target != at) SetListIndex(target);
    }
    return true;
}

void ComboBox::HandleMouse(const MouseEvent& mouse, int, int) {
    if (mouse.action == MouseEvent::kPress && mouse.button == 0) OpenList();
}

}  // namespace

std::unique_ptr<Control> MakeComboBox(Form& form, const ControlDescription& description) {
    return std::make_unique<ComboBox>(form, description);
}

}  // namespace tk
