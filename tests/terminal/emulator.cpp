/*
 * Runs terminal output through libvterm and reads back the screen that results. While Feed parses,
 * libvterm calls OnProp and OnBell, which record modes, titles and bells in the members. At
 * converts one cell, and Row, Text and Find are built on it. Their loops are bounded by rows_ and
 * columns_, so these must change together with libvterm's own size, as in Resize.
 */
#include "terminal/emulator.h"

#include <vterm.h>

#include <utility>

#include "toolkit/cp437.h"

namespace tk::terminal::testing {
namespace {

int PaletteIndex(const VTermColor& color, bool foreground) {
    // The default test comes first because libvterm marks a default as a flag on top of an indexed
    // or RGB colour. Rgb ignores that flag, so its value counts only where this returns -2.
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&color) : VTERM_COLOR_IS_DEFAULT_BG(&color))
        return -1;
    if (VTERM_COLOR_IS_INDEXED(&color)) return color.indexed.idx;
    return -2;
}

std::uint32_t Rgb(const VTermColor& color) {
    if (!VTERM_COLOR_IS_RGB(&color)) return 0;
    return static_cast<std::uint32_t>(color.rgb.red) << 16 |
           static_cast<std::uint32_t>(color.rgb.green) << 8 | color.rgb.blue;
}

}  // namespace

Emulator::Emulator(int rows, int columns, bool alternateScreen) : rows_(rows), columns_(columns) {
    vt_ = vterm_new(rows, columns);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, alternateScreen ? 1 : 0);
    // libvterm keeps the pointer, so the table must outlive the constructor. Emulators can share
    // it because the lambdas capture nothing and `this` arrives as the user data.
    static VTermScreenCallbacks callbacks{};
    callbacks.settermprop = [](VTermProp prop, VTermValue* value, void* self) {
        return OnProp(prop, value, self);
    };
    callbacks.bell = [](void* self) { return OnBell(self); };
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    // Resetting after the callbacks are installed lets OnProp see the properties the reset sets.
    vterm_screen_reset(screen_, 1);
}

Emulator::~Emulator() {
    // This frees the screen as well, so screen_ needs no release of its own.
    vterm_free(vt_);
}

int Emulator::OnProp(int prop, const void* value, void* self) {
    auto* emulator = static_cast<Emulator*>(self);
    const auto* v = static_cast<const VTermValue*>(value);
    if (prop == VTERM_PROP_CURSORVISIBLE) emulator->cursorVisible_ = v->boolean;
    if (prop == VTERM_PROP_ALTSCREEN) emulator->altScreen_ = v->boolean;
    if (prop == VTERM_PROP_MOUSE) emulator->mouseMode_ = v->number;
    // Both properties share title_ and the counter, so an OSC 0, which sets both, counts as two
    // changes.
    if (prop == VTERM_PROP_TITLE || prop == VTERM_PROP_ICONNAME) {
        emulator->title_ = v->string ? v->string : "";
        ++emulator->titleChanges_;
    }
    return 1;
}

int Emulator::OnBell(void* self) {
    ++static_cast<Emulator*>(self)->bells_;
    return 1;
}

void Emulator::Feed(std::string_view bytes) {
    // The parser keeps its state between calls, so an escape sequence may be split across two
    // Feeds.
    vterm_input_write(vt_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
}

void Emulator::Resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(vt_, rows, columns);
}

Emulator::Shown Emulator::At(int col, int row) const {
    VTermScreenCell cell{};
    // VTermPos takes the row first, unlike At. Off the screen the cell stays zeroed and its glyph
    // reads as a space.
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
    Shown shown;
    shown.glyph = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
    shown.fore = PaletteIndex(cell.fg, true);
    shown.back = PaletteIndex(cell.bg, false);
    shown.foreRgb = Rgb(cell.fg);
    shown.backRgb = Rgb(cell.bg);
    shown.bold = cell.attrs.bold;
    shown.blink = cell.attrs.blink;
    shown.reverse = cell.attrs.reverse;
    shown.underline = cell.attrs.underline != 0;
    // libvterm reports the colours unswapped: fore 7 on back 0 in reverse becomes 0 on 7, with the
    // flag still set.
    if (shown.reverse) {
        std::swap(shown.fore, shown.back);
        std::swap(shown.foreRgb, shown.backRgb);
    }
    return shown;
}

std::string Emulator::Row(int row) const {
    std::string text;
    for (int col = 0; col < columns_; ++col) AppendUtf8(text, At(col, row).glyph);
    return text;
}

std::string Emulator::Text() const {
    std::string text;
    for (int row = 0; row < rows_; ++row) {
        if (row > 0) text += '\n';
        text += Row(row);
    }
    return text;
}

std::pair<int, int> Emulator::Find(std::string_view text) const {
    for (int row = 0; row < rows_; ++row)
        for (int col = 0; col + static_cast<int>(text.size()) <= columns_; ++col) {
            bool same = true;
            for (std::size_t i = 0; i < text.size() && same; ++i)
                same =
                    At(col + static_cast<int>(i), row).glyph == static_cast<unsigned char>(text[i]);
            if (same) return {col, row};
        }
    return {-1, -1};
}

int Emulator::CursorCol() const {
    VTermPos pos;
    // Asked of libvterm's state on each call, counted from zero.
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.col;
}

int Emulator::CursorRow() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.row;
}

}  // namespace tk::terminal::testing
