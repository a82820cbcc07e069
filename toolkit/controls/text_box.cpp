#include <algorithm>
#include <cstdint>
#include <memory>

#include "toolkit/controls/kinds.h"
#include "toolkit/controls/look.h"
#include "toolkit/cp437.h"
#include "toolkit/error.h"
#include "toolkit/form.h"
#include "toolkit/window_paint.h"

namespace tk {
namespace {

// "»": more text than the box shows ('>' where only ASCII is drawn).
constexpr std::uint8_t kCutMark = 0xAF;

// Where the text line stands inside the box.
struct Field {
    int col;
    int row;
    int width;
};

class TextBox final : public Control {
  public:
    // One byte of the converted text is one character and one cell, so the same offsets serve for
    // all three.
    TextBox(Form& form, const ControlDescription& description)
        : Control(form, description), text_(Cp437Text::FromUtf8(description.text)) {}

    const Cp437Text& Text() const override { return text_; }
    void SetText(Cp437Text text) override {
        text_ = std::move(text);
        selStart_ = 0;
        selLength_ = 0;
        caretAtStart_ = false;
        scrollOffset_ = 0;
        Changed();
    }
    int SelStart() const override { return selStart_; }
    void SetSelStart(int start) override {
        RefuseNegative("Selection start", start);
        // Setting the start also clears the selection, so a caller sets the start before the
        // length.
        selStart_ = std::min(start, TextLength());
        selLength_ = 0;
        caretAtStart_ = false;
        Changed();
    }
    int SelLength() const override { return selLength_; }
    void SetSelLength(int length) override {
        RefuseNegative("Selection length", length);
        // At most what follows the start: in 10 characters with the start at 7, a length of 5
        // becomes 3.
        selLength_ = std::min(length, TextLength() - selStart_);
        caretAtStart_ = false;
        Changed();
    }
    int ScrollOffset() const override { return scrollOffset_; }

    void Paint(const Painter& painter, bool focused) const override {
        int fore = Enabled() ? ForeColor() : painter.attrs.Get(kAttrDisabledFore);
        int back = BackColor();
        Field field = FieldOf();
        painter.Fill(0, 0, Width(), Height(), ' ', fore, back);
        if (field.row != 0) {
            PaintBox(painter, Width(), Height(), kSingleBox, fore, back);
        } else if (Description().border) {
            PaintFieldEdges(*this, painter);
        }
        int selFrom = selStart_;
        int selTo = selFrom + selLength_;
        int selFore = back;
        int selBack = fore == back ? (back == kBlack ? kWhite : kBlack) : fore;
        // Unfocused, a box shows its text from the start, and a text wider
        // than the box ends in the cut mark: "-3276" would read as a number.
        int first = focused ? scrollOffset_ : 0;
        bool cut = !focused && TextLength() > field.width;
        for (int i = 0; i < field.width; ++i) {
            int at = first + i;
            if (at >= TextLength()) break;
            bool selected = focused && at >= selFrom && at < selTo;
            auto ch = static_cast<std::uint8_t>(text_.Bytes()[static_cast<std::size_t>(at)]);
            if (cut && i == field.width - 1) ch = kCutMark;
            painter.Put(field.col + i, field.row, ch, selected ? selFore : fore,
                        selected ? selBack : back);
        }
    }

    bool HandleKey(const KeyEvent& key) override {
        if ((key.shift & (kAlt | kCtrl)) != 0) return false;
        if (!Edit(key)) return false;
        Changed();
        return true;
    }

    bool TakesCharacters() const override { return true; }

    void HandleMouse(const MouseEvent& mouse, int col, int) override {
        if (mouse.action != MouseEvent::kPress && mouse.action != MouseEvent::kDrag) return;
        // The target may lie outside the text or the view: MoveCaret clamps it to the text and
        // Changed scrolls to follow, so dragging past an edge scrolls.
        MoveCaret(scrollOffset_ + col - FieldOf().col, mouse.action == MouseEvent::kDrag);
        Changed();
    }

    bool FocusCursor(int& col, int& row) const override {
        Field field = FieldOf();
        col = field.col + CaretAt() - scrollOffset_;
        row = field.row;
        return col >= field.col && col < field.col + std::max(1, CaretRoom());
    }

  private:
    void RefuseNegative(const char* what, int value) const {
        if (value < 0)
            throw RuntimeError(std::string(what) + " " + std::to_string(value) + " is negative (" +
                               FullName() + ")");
    }

    // A bordered box of three rows or more has a frame, one of a single row
    // a bracket in its first and last cell: the text stands between them.
    Field FieldOf() const {
        if (!Description().border) return Field{0, 0, Width()};
        if (Height() >= 3 && Width() >= 3) return Field{1, 1, Width() - 2};
        // Brackets take both end cells; the width stops at zero for a box narrower than 2.
        return Field{1, 0, std::max(0, Width() - 2)};
    }

    // The cells the caret may stand on: the text's, and after the last
    // character the closing bracket, so a text as long as the field shows whole.
    int CaretRoom() const {
        Field field = FieldOf();
        // A bordered single row 12 wide has 10 text cells: 10 characters fit with no scrolling,
        // and the caret after them stands on the bracket in column 11.
        bool onBracket = Description().border && field.row == 0 && CaretAt() == TextLength();
        return field.width + (onBracket ? 1 : 0);
    }

    int TextLength() const { return static_cast<int>(text_.size()); }

    int CaretAt() const { return selStart_ + (caretAtStart_ ? 0 : selLength_); }

    // After every change: scrolls sideways so the caret stays in view and the
    // box shows as much text as it can, and repaints.
    void Changed() {
        int room = CaretRoom();
        int length = TextLength();
        int caret = CaretAt();
        int& scroll = scrollOffset_;
        if (FieldOf().width <= 0) {
            scroll = 0;
        } else {
            scroll = std::clamp(scroll, 0, length);
            if (caret < scroll) scroll = caret;
            // In a field 10 wide without a border, a caret at 20 moves the offset from 0 to 11 and
            // stands in the last cell.
            if (caret >= scroll + room) scroll = caret - room + 1;
            // Fills space freed on the right: if that text shrinks to 12 with the caret at its
            // end, offset 11 falls back to 3. The offset is capped at the caret so that the caret
            // is not left of the view.
            if (length - scroll < room - 1)
                scroll = std::max(0, std::min(caret, length - room + 1));
        }
        Repaint();
    }

    // Puts the caret at `target`; with Shift the selection stretches from where it began.
    void MoveCaret(int target, bool extend) {
        target = std::clamp(target, 0, TextLength());
        if (extend) {
            // The anchor is the end away from the caret. From anchor 5, a move to 2 selects 2 to 5
            // with the caret first; moving on to 7 finds 5 again and selects 5 to 7.
            int anchor = caretAtStart_ ? selStart_ + selLength_ : selStart_;
            selStart_ = std::min(anchor, target);
            selLength_ = std::abs(anchor - target);
            caretAtStart_ = target < anchor;
        } else {
            selStart_ = target;
            selLength_ = 0;
            caretAtStart_ = false;
        }
    }

    // Erased, then inserted: g++ 12 sees a false overlap in an inlined replace.
    void Replace(const std::string& with) {
        std::string bytes = text_.Bytes();
        auto at = bytes.begin() + selStart_;
        // The insertion uses the iterator that erase returns, as the old one is no longer valid.
        // Replacing 3 characters at 1 in "hello" with "X" gives "hXo" and start 2.
        bytes.insert(bytes.erase(at, at + selLength_), with.begin(), with.end());
        text_ = Cp437Text(std::move(bytes));
        selStart_ += static_cast<int>(with.size());
        selLength_ = 0;
        caretAtStart_ = false;
    }

    bool Edit(const KeyEvent& key) {
        int start = selStart_;
        int length = selLength_;
        bool shift = (key.shift & kShift) != 0;
        if (key.ch >= 32 && key.ch <= 255 && key.ch != 127) {
            Replace(std::string(1, static_cast<char>(key.ch)));
            return true;
        }
        if (key.ch == kKeyBackspace) {
            // With no selection, the character before the caret is selected first, so one erase
            // serves both cases. At the start of the text nothing goes, yet the key counts as
            // handled.
            if (length == 0 && start > 0) MoveCaret(start - 1, true);
            Replace("");
            return true;
        }
        switch (key.keyCode) {
            case kKeyDelete:
                if (length == 0 && start < TextLength()) MoveCaret(start + 1, true);
                Replace("");
                return true;
            case kKeyLeft:
                // Without Shift a selection collapses to its edge instead of moving on: with 2 to
                // 5 selected, Left goes to 2 and Right to 5.
                MoveCaret(length > 0 && !shift ? start : CaretAt() - 1, shift);
                return true;
            case kKeyRight:
                MoveCaret(length > 0 && !shift ? start + length : CaretAt() + 1, shift);
                return true;
            case kKeyHome:
                MoveCaret(0, shift);
                return true;
            case kKeyEnd:
                MoveCaret(TextLength(), shift);
                return true;
            default:
                return false;
        }
    }

    Cp437Text text_;
    // Start plus length must not pass the end of the text: Replace erases that range without
    // checking it.
    int selStart_ = 0;
    int selLength_ = 0;
    bool caretAtStart_ = false;  // a selection made leftwards keeps the caret first
    int scrollOffset_ = 0;       // the first text column shown
};

}  // namespace

std::unique_ptr<Control> MakeTextBox(Form& form, const ControlDescription& description) {
    return std::make_unique<TextBox>(form, description);
}

}  // namespace tk
