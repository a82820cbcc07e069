#include <algorithm>

#include "toolkit/app.h"
#include "toolkit/controls/behavior.h"
#include "toolkit/controls/look.h"
#include "toolkit/form.h"
#include "toolkit/window_paint.h"

namespace tk {
namespace {

// Where the text line stands inside the box.
struct Field {
    int col;
    int row;
    int width;
};

Field FieldOf(const Control& box) {
    if (box.Description().border && box.Height() >= 3 && box.Width() >= 3)
        return Field{1, 1, box.Width() - 2};
    return Field{0, 0, box.Width()};
}

int TextLength(const Control& box) {
    return static_cast<int>(box.Text().size());
}

int CaretOf(const Control& box) {
    return box.SelStart() + (ControlAccess::CaretAtStart(box) ? 0 : box.SelLength());
}

// Scrolls sideways so the caret stays in view and the box shows as much text as it can.
void KeepCaretVisible(const Control& box) {
    int& scroll = ControlAccess::ScrollOffset(box);
    int width = FieldOf(box).width;
    int length = TextLength(box);
    int caret = CaretOf(box);
    if (width <= 0) {
        scroll = 0;
        return;
    }
    scroll = std::clamp(scroll, 0, length);
    if (caret < scroll) scroll = caret;
    if (caret >= scroll + width) scroll = caret - width + 1;
    if (length - scroll < width - 1) scroll = std::max(0, std::min(caret, length - width + 1));
}

// Puts the caret at `target`; with Shift the selection stretches from where it began.
void MoveCaret(Control& box, int target, bool extend) {
    int& start = ControlAccess::SelStart(box);
    int& length = ControlAccess::SelLength(box);
    bool& atStart = ControlAccess::CaretAtStart(box);
    target = std::clamp(target, 0, TextLength(box));
    if (extend) {
        int anchor = atStart ? start + length : start;
        start = std::min(anchor, target);
        length = std::abs(anchor - target);
        atStart = target < anchor;
    } else {
        start = target;
        length = 0;
        atStart = false;
    }
}

void Replace(Control& box, const std::string& with) {
    std::string& text = ControlAccess::Text(box);
    int& start = ControlAccess::SelStart(box);
    int& length = ControlAccess::SelLength(box);
    text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(length), with);
    start += static_cast<int>(with.size());
    length = 0;
    ControlAccess::CaretAtStart(box) = false;
}

bool Edit(Control& box, const KeyEvent& key) {
    int start = box.SelStart();
    int length = box.SelLength();
    bool shift = (key.shift & kShift) != 0;
    if (key.ch >= 32 && key.ch <= 255 && key.ch != 127) {
        Replace(box, std::string(1, static_cast<char>(key.ch)));
        return true;
    }
    if (key.ch == kKeyBackspace) {
        if (length == 0 && start > 0) MoveCaret(box, start - 1, true);
        Replace(box, "");
        return true;
    }
    switch (key.keyCode) {
        case kKeyDelete:
            if (length == 0 && start < TextLength(box)) MoveCaret(box, start + 1, true);
            Replace(box, "");
            return true;
        case kKeyLeft:
            MoveCaret(box, length > 0 && !shift ? start : CaretOf(box) - 1, shift);
            return true;
        case kKeyRight:
            MoveCaret(box, length > 0 && !shift ? start + length : CaretOf(box) + 1, shift);
            return true;
        case kKeyHome:
            MoveCaret(box, 0, shift);
            return true;
        case kKeyEnd:
            MoveCaret(box, TextLength(box), shift);
            return true;
        default:
            return false;
    }
}

class TextBox : public ControlBehavior {
  public:
    void Paint(const Control& box, const Painter& painter, bool focused) const override {
        int fore = box.Enabled() ? box.ForeColor() : painter.attrs.Get(kAttrDisabledFore);
        int back = box.BackColor();
        Field field = FieldOf(box);
        painter.Fill(0, 0, box.Width(), box.Height(), ' ', fore, back);
        if (field.row != 0) {
            PaintBox(painter, box.Width(), box.Height(), kSingleBox, fore, back);
        } else if (box.Description().border) {
            PaintFieldEdges(box, painter);
        }
        KeepCaretVisible(box);
        const std::string& text = box.Text();
        int scroll = ControlAccess::ScrollOffset(box);
        int selFrom = box.SelStart();
        int selTo = selFrom + box.SelLength();
        int selFore = back;
        int selBack = fore == back ? (back == kBlack ? kWhite : kBlack) : fore;
        for (int i = 0; i < field.width; ++i) {
            int at = scroll + i;
            if (at >= static_cast<int>(text.size())) break;
            bool selected = focused && at >= selFrom && at < selTo;
            painter.Put(field.col + i, field.row,
                        static_cast<std::uint8_t>(text[static_cast<std::size_t>(at)]),
                        selected ? selFore : fore, selected ? selBack : back);
        }
    }

    bool HandleKey(Control& box, const KeyEvent& key) const override {
        if ((key.shift & (kAlt | kCtrl)) != 0) return false;
        if (!Edit(box, key)) return false;
        box.Parent().Application().Invalidate();
        return true;
    }

    bool TakesCharacters(const Control&) const override { return true; }

    void HandleMouse(Control& box, const MouseEvent& mouse, int col, int) const override {
        if (mouse.action != MouseEvent::kPress && mouse.action != MouseEvent::kDrag) return;
        Field field = FieldOf(box);
        int at = ControlAccess::ScrollOffset(box) + col - field.col;
        MoveCaret(box, at, mouse.action == MouseEvent::kDrag);
        box.Parent().Application().Invalidate();
    }

    bool Caret(const Control& box, int& col, int& row) const override {
        Field field = FieldOf(box);
        KeepCaretVisible(box);
        col = field.col + CaretOf(box) - ControlAccess::ScrollOffset(box);
        row = field.row;
        return col >= field.col && col < field.col + std::max(1, field.width);
    }
};

}  // namespace

const ControlBehavior& TextBoxBehavior() {
    static const TextBox behavior;
    return behavior;
}

}  // namespace tk
