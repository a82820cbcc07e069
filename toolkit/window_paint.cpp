/*
 * Draws one window into the screen buffer in layers, bottom first: background, border and caption,
 * menu bar, controls, shadow. A later layer overwrites an earlier one, so the order of the steps
 * in PaintWindow matters. Clip rectangles are in screen cells, while each painter also carries an
 * origin, so what is drawn through it uses coordinates relative to the window or control.
 * PlaceCursor is a separate step that uses the same clip as the controls.
 */
#include "toolkit/window_paint.h"

#include <algorithm>
#include <string>

#include "toolkit/menu.h"

namespace tk {
namespace {

Rect WindowRect(const Form& form) {
    return Rect{form.Left(), form.Top(), form.Width(), form.Height()};
}

int Inset(const Form& form) {
    return form.Description().frameKind != 0 ? 1 : 0;
}

// Takes the border off both sides and one more row for a menu bar. A framed 40 by 12 window with a
// menu bar leaves 40 - 2 = 38 columns and 12 - 2 - 1 = 9 rows.
Rect ClientRect(const Form& form) {
    int inset = Inset(form);
    return Rect{form.ClientCol(), form.ClientRow(), form.Width() - 2 * inset,
                form.Height() - 2 * inset - (form.HasMenuBar() ? 1 : 0)};
}

// Kind 0 does not get here, because PaintWindow draws a border only when the inset is not 0. Kinds
// 1 and 2 are single, 3 and 4 double, anything above mixed.
const BoxChars& FrameChars(int frameKind) {
    if (frameKind <= 2) return kSingleBox;
    if (frameKind <= 4) return kDoubleBox;
    return kMixedBox;
}

// An inactive window keeps its shape but steps back: grey lines on its own colour.
int InactiveBorderFore(int back) {
    // Grey lines would vanish on a grey window, so those turn black.
    return back == kGrey ? kBlack : kGrey;
}

// Walks depth first from the given container, so a frame comes before its contents and siblings
// keep their order in Controls(). Menus are left out because the menu bar paints them.
void AppendHeldBy(const Form& form, const Control* container, std::vector<Control*>& out) {
    for (const auto& control : form.Controls()) {
        if (control->IsMenu() || control->Container() != container) continue;
        out.push_back(control.get());
        if (control->Kind() == ControlKind::kFrame) AppendHeldBy(form, control.get(), out);
    }
}

void PaintCaption(const Form& form, const Painter& painter, int fore, int back) {
    // The title loses two more cells to the spaces around it: at width 20 the room is 18, the text
    // is cut to 16 bytes, and the padded title still fits between the corners.
    int room = form.Width() - 2;
    if (form.Caption().empty() || room <= 2) return;
    std::string title = form.Caption().Bytes().substr(0, static_cast<std::size_t>(room - 2));
    title = " " + title + " ";
    int col = CentredStart(form.Width(), static_cast<int>(title.size()));
    painter.Text(col, 0, title, fore, back);
}

}  // namespace

void PaintBox(const Painter& painter, int width, int height, const BoxChars& box, int fore,
              int back) {
    // A smaller box would get negative edge lengths below.
    if (width < 2 || height < 2) return;
    int right = width - 1;
    int bottom = height - 1;
    painter.Put(0, 0, box.topLeft, fore, back);
    painter.Put(right, 0, box.topRight, fore, back);
    painter.Put(0, bottom, box.bottomLeft, fore, back);
    painter.Put(right, bottom, box.bottomRight, fore, back);
    painter.Fill(1, 0, width - 2, 1, box.top, fore, back);
    painter.Fill(1, bottom, width - 2, 1, box.bottom, fore, back);
    painter.Fill(0, 1, 1, height - 2, box.side, fore, back);
    painter.Fill(right, 1, 1, height - 2, box.side, fore, back);
}

std::vector<Control*> PaintOrder(const Form& form) {
    std::vector<Control*> order;
    order.reserve(form.Controls().size());
    AppendHeldBy(form, nullptr, order);
    return order;
}

Rect ContainerClip(const Control& control) {
    const Control* frame = control.Container();
    if (frame == nullptr) return ClientRect(control.Parent());
    // The frame's own border is excluded, and the recursion narrows the result by every frame
    // further out until the client area ends it. A 10 by 5 frame at column 20, row 4 allows 8 by 3
    // cells from column 21, row 5.
    Rect inside{frame->ScreenCol() + 1, frame->ScreenRow() + 1, frame->Width() - 2,
                frame->Height() - 2};
    return inside.Intersect(ContainerClip(*frame));
}

void PaintWindow(const Form& form, ScreenBuffer& screen, const ScreenAttributes& attrs,
                 bool active) {
    Rect window = WindowRect(form);
    Painter whole{screen, attrs, window, window.col, window.row};
    whole.Fill(0, 0, window.width, window.height, ' ', form.ForeColor(), form.BackColor());

    int inset = Inset(form);
    if (inset != 0) {
        int back = active ? attrs.Get(kAttrBorderBack) : form.BackColor();
        int fore = active ? attrs.Get(kAttrBorderFore) : InactiveBorderFore(form.BackColor());
        PaintBox(whole, window.width, window.height, FrameChars(form.Description().frameKind), fore,
                 back);
        if (active)
            PaintCaption(form, whole, attrs.Get(kAttrTitleFore), attrs.Get(kAttrTitleBack));
        else
            PaintCaption(form, whole, fore, back);
    }
    if (const MenuBar* bar = form.Menus()) {
        int width = window.width - 2 * inset;
        bar->Paint(whole.At(inset, inset).Clipped(Rect{0, 0, width, 1}), width);
    }
    for (Control* control : PaintOrder(form)) {
        if (!control->Shown()) continue;
        Painter painter{screen, attrs, ContainerClip(*control), control->ScreenCol(),
                        control->ScreenRow()};
        control->Paint(painter, active && form.ActiveControl() == control);
    }
    if (attrs.Get(kAttrShadow) != 0) PaintShadow(screen, window);
}

void PlaceCursor(const Form& form, ScreenBuffer& screen) {
    const Control* focused = form.ActiveControl();
    if (focused == nullptr || !focused->Shown()) return;
    int col = 0;
    int row = 0;
    bool shown = focused->FocusCursor(col, row);
    col += focused->ScreenCol();
    row += focused->ScreenRow();
    // A cell scrolled or clipped out of view leaves the buffer's cursor fields as they were.
    if (!ContainerClip(*focused).Contains(col, row) || !screen.Inside(col, row)) return;
    screen.cursorVisible = shown;
    screen.cursorCol = col;
    screen.cursorRow = row;
}

}  // namespace tk
