#include "toolkit/terminal/frame_writer.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tk::terminal {
namespace {

// PC colour order (blue is 1) to ANSI order (red is 1).
constexpr int kAnsiColor[8] = {0, 4, 2, 6, 1, 5, 3, 7};
// Cursor moves down by line feeds only this far; further a CUP is shorter.
constexpr int kMaxLineFeeds = 3;

void AppendNumber(std::string& out, int value) {
    char digits[12];
    int length = 0;
    do {
        digits[length++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (length > 0) out.push_back(digits[--length]);
}

// CSI n final, with n left out where it is 1.
std::string Relative(int count, char final) {
    std::string move;
    if (count <= 0) return move;
    move = "\x1b[";
    if (count > 1) AppendNumber(move, count);
    move.push_back(final);
    return move;
}

std::string Absolute(int col, int row) {
    std::string move = "\x1b[";
    if (row > 0 || col > 0) AppendNumber(move, row + 1);
    if (col > 0) {
        move.push_back(';');
        AppendNumber(move, col + 1);
    }
    move.push_back('H');
    return move;
}

void KeepShorter(std::string& best, std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
}

// The VGA text-mode palette.
constexpr std::uint32_t kPcRgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

int Channel(std::uint32_t rgb, int shift) {
    return static_cast<int>((rgb >> shift) & 0xFF);
}

int Distance(std::uint32_t a, std::uint32_t b) {
    int total = 0;
    for (int shift : {16, 8, 0}) {
        int d = Channel(a, shift) - Channel(b, shift);
        total += d * d;
    }
    return total;
}

// The RGB value of entry 16-255 of the 256-colour palette.
std::uint32_t Palette256(int index) {
    if (index >= 232) {
        auto grey = static_cast<std::uint32_t>(8 + 10 * (index - 232));
        return grey << 16 | grey << 8 | grey;
    }
    constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
    int n = index - 16;
    auto level = [&](int i) { return static_cast<std::uint32_t>(kLevels[i]); };
    return level(n / 36) << 16 | level(n / 6 % 6) << 8 | level(n % 6);
}

// What a monochrome terminal shows instead of an attribute: a background
// lighter than its text (windows, menus, buttons) in reverse video, so dark
// ones (the highlight, a selected item, the title) stand out from them, and so
// do bright letters on a light background (access keys); grey text (disabled
// items, shadows) underlined; bright text bold.
constexpr int kReverse = 1;
constexpr int kBold = 2;
constexpr int kUnderline = 4;

// How light a colour looks: black, the dark colours, grey, white and the bright ones, bright white.
int Lightness(int color) {
    if (color == kBlack) return 0;
    if (color < kWhite) return 1;
    if (color == kGrey) return 2;
    return color == kBrightWhite ? 4 : 3;
}

int MonochromeLook(int attr) {
    if (attr < 0) return 0;  // the terminal's own colours
    int fore = attr & 0x0F;
    int back = attr >> 4;
    // Text as light as a light background is blank there: it takes the background's look.
    bool lightBack = Lightness(back) >= Lightness(kWhite);
    bool reverse = Lightness(back) > Lightness(fore) || (lightBack && back == fore);
    int look = reverse ? kReverse : 0;
    if (fore == kGrey)
        look |= kUnderline;
    else if (fore > kGrey)
        look |= kBold;
    return look;
}

}  // namespace

int Nearest256(int pcColor) {
    static const std::array<int, 16> nearest = [] {
        std::array<int, 16> table{};
        for (int pc = 0; pc < 16; ++pc) {
            int best = 16;
            for (int index = 17; index < 256; ++index)
                if (Distance(Palette256(index), kPcRgb[pc]) <
                    Distance(Palette256(best), kPcRgb[pc]))
                    best = index;
            table[static_cast<std::size_t>(pc)] = best;
        }
        return table;
    }();
    return nearest[static_cast<std::size_t>(pcColor & 0x0F)];
}

std::uint32_t PcRgb(int pcColor) {
    return kPcRgb[pcColor & 0x0F];
}

FrameWriter::FrameWriter(WriterOptions options)
    : options_(options), glyphs_(options.utf8 ? GlyphTable::Utf8() : GlyphTable::Ascii()) {}

void FrameWriter::Invalidate() {
    shown_.reset();
    cursorCol_ = cursorRow_ = kUnknown;
    pendingWrap_ = false;
    attr_ = kUnknown;
    penFore_ = penBack_ = kUnknown;
    reverse_ = false;
    cursorVisible_ = kUnknown;
}

void FrameWriter::ClearScreen() {
    // Reset first, so the margins around the grid are the terminal's own blank.
    out_ += "\x1b[0m\x1b[H\x1b[2J";
    attr_ = kReset;
    cursorCol_ = cursorRow_ = 0;
    pendingWrap_ = false;
}

bool FrameWriter::Show(const ScreenBuffer& frame, const Placement& where, const Sink& send) {
    out_.clear();
    bool full = !shown_ || !(shownAt_ == where) || shown_->Rows() != frame.Rows() ||
                shown_->Columns() != frame.Columns();
    if (full) ClearScreen();
    Rect view = where.View().Intersect(Rect{0, 0, frame.Columns(), frame.Rows()});
    for (int row = view.row; row < view.row + view.height; ++row) {
        for (int col = view.col; col < view.col + view.width; ++col) {
            const Cell& cell = frame.At(col, row);
            if (!full && shown_->At(col, row) == cell) continue;
            MoveTo(frame, where, col, row);
            SetAttr(cell.attr);
            PutGlyph(cell, where);
        }
    }
    // The cursor ends on the focused control, shown or not, so that screen
    // readers and braille displays follow the focus.
    bool placed = view.Contains(frame.cursorCol, frame.cursorRow);
    if (placed) MoveTo(frame, where, frame.cursorCol, frame.cursorRow);
    SetCursorVisible(placed && frame.cursorVisible);
    if (!send(std::exchange(out_, {}))) {
        Invalidate();
        return false;
    }
    shown_ = frame;
    shownAt_ = where;
    return true;
}

bool FrameWriter::ShowNotice(std::string_view text, const Sink& send) {
    out_.clear();
    ClearScreen();
    out_.append(text);
    cursorCol_ = cursorRow_ = kUnknown;
    SetCursorVisible(false);
    shown_.reset();
    if (send(std::exchange(out_, {}))) return true;
    Invalidate();
    return false;
}

std::string FrameWriter::Render(const ScreenBuffer& frame, const Placement& where) {
    std::string bytes;
    Show(frame, where, [&bytes](std::string_view sent) {
        bytes = sent;
        return true;
    });
    return bytes;
}

void FrameWriter::PutGlyph(const Cell& cell, const Placement& where) {
    out_.append(glyphs_[cell.ch]);
    if (cursorCol_ == where.terminalColumns - 1) {
        pendingWrap_ = true;
    } else {
        ++cursorCol_;
    }
}

// Writes unchanged cells from the cursor up to `toCol` when that is no longer
// than `budget` bytes and needs no colour change.
bool FrameWriter::RewriteGap(const ScreenBuffer& frame, const Placement& where, int row, int toCol,
                             std::size_t budget) {
    int fromCol = cursorCol_ - where.originCol + where.viewCol;
    if (fromCol < 0 || attr_ < 0) return false;
    std::size_t bytes = 0;
    for (int col = fromCol; col < toCol; ++col) {
        const Cell& cell = frame.At(col, row);
        bytes += glyphs_[cell.ch].size();
        if (cell.attr != attr_ || bytes > budget) return false;
    }
    for (int col = fromCol; col < toCol; ++col) PutGlyph(frame.At(col, row), where);
    return true;
}

void FrameWriter::MoveTo(const ScreenBuffer& frame, const Placement& where, int col, int row) {
    int toCol = where.originCol + col - where.viewCol;
    int toRow = where.originRow + row - where.viewRow;
    bool known = cursorRow_ >= 0 && cursorCol_ >= 0;
    if (known && !pendingWrap_ && toRow == cursorRow_ && toCol == cursorCol_) return;

    std::string best = Absolute(toCol, toRow);
    if (known && toRow == cursorRow_ && !pendingWrap_) {
        if (toCol > cursorCol_) {
            std::string forward = Relative(toCol - cursorCol_, 'C');
            std::size_t budget = std::min(forward.size(), best.size());
            if (RewriteGap(frame, where, row, col, budget)) return;
            KeepShorter(best, std::move(forward));
        } else {
            KeepShorter(best, Relative(cursorCol_ - toCol, 'D'));
            KeepShorter(best, "\r" + Relative(toCol, 'C'));
        }
    } else if (known && toRow > cursorRow_ && toRow - cursorRow_ <= kMaxLineFeeds) {
        std::string down(static_cast<std::size_t>(toRow - cursorRow_), '\n');
        KeepShorter(best, "\r" + down + Relative(toCol, 'C'));
        if (!pendingWrap_) {
            std::string across = toCol >= cursorCol_ ? Relative(toCol - cursorCol_, 'C')
                                                     : Relative(cursorCol_ - toCol, 'D');
            KeepShorter(best, down + across);
        }
    }
    out_ += best;
    cursorCol_ = toCol;
    cursorRow_ = toRow;
    pendingWrap_ = false;
}

void FrameWriter::AddColor(std::string& params, int pcColor, bool foreground) const {
    if (!params.empty()) params.push_back(';');
    switch (options_.colors) {
        case ColorMode::kIndexed256:
            params += foreground ? "38;5;" : "48;5;";
            AppendNumber(params, Nearest256(pcColor));
            break;
        case ColorMode::kTrueColor: {
            std::uint32_t rgb = kPcRgb[pcColor];
            int entry = Nearest256(pcColor);
            if (Palette256(entry) == rgb) {
                // Black and white are entries of the cube: the same colour, fewer bytes.
                params += foreground ? "38;5;" : "48;5;";
                AppendNumber(params, entry);
                break;
            }
            params += foreground ? "38;2;" : "48;2;";
            AppendNumber(params, Channel(rgb, 16));
            params.push_back(';');
            AppendNumber(params, Channel(rgb, 8));
            params.push_back(';');
            AppendNumber(params, Channel(rgb, 0));
            break;
        }
        default: {
            int base = foreground ? (pcColor < 8 ? 30 : 90) : (pcColor < 8 ? 40 : 100);
            AppendNumber(params, base + kAnsiColor[pcColor & 7]);
            break;
        }
    }
}

void FrameWriter::SetAttr(std::uint8_t attr) {
    if (attr_ == attr) return;
    int fore = attr & 0x0F;
    int back = attr >> 4;
    bool known = attr_ >= 0;
    int oldFore = known ? (attr_ & 0x0F) : -1;
    int oldBack = known ? (attr_ >> 4) : -1;

    std::string params;
    auto add = [&params](int value) {
        if (!params.empty()) params.push_back(';');
        AppendNumber(params, value);
    };
    if (options_.colors == ColorMode::kMonochrome) {
        int look = MonochromeLook(attr);
        if (attr_ != kUnknown && look == MonochromeLook(attr_)) {
            attr_ = attr;
            return;
        }
        add(0);
        if (look & kReverse) add(7);
        if (look & kBold) add(1);
        if (look & kUnderline) add(4);
    } else if (options_.colors == ColorMode::kLinuxConsole) {
        // The console shows bold as the bright foreground and blink as the bright background.
        bool bold = fore & 8;
        bool blink = back & 8;
        if (attr_ == kUnknown) add(0);
        if (bold != (known && (oldFore & 8))) add(bold ? 1 : 22);
        if (blink != (known && (oldBack & 8))) add(blink ? 5 : 25);
        if (!known || (fore & 7) != (oldFore & 7)) add(30 + kAnsiColor[fore & 7]);
        if (!known || (back & 7) != (oldBack & 7)) add(40 + kAnsiColor[back & 7]);
    } else {
        if (attr_ == kUnknown) add(0);
        if (attr_ < 0) {
            penFore_ = penBack_ = kUnknown;
            reverse_ = false;
        }
        // The colours as they are, or swapped under reverse video, whichever
        // changes less: a highlight is often the normal colours the other way round.
        auto change = [&](bool reverse, int penFore, int penBack) {
            std::string more = params;
            if (reverse != reverse_) {
                if (!more.empty()) more.push_back(';');
                more += reverse ? "7" : "27";
            }
            if (penFore != penFore_) AddColor(more, penFore, true);
            if (penBack != penBack_) AddColor(more, penBack, false);
            return more;
        };
        std::string plain = change(false, fore, back);
        std::string swapped = change(true, back, fore);
        reverse_ = swapped.size() < plain.size();
        params = reverse_ ? swapped : plain;
        penFore_ = reverse_ ? back : fore;
        penBack_ = reverse_ ? fore : back;
    }
    out_ += "\x1b[";
    out_ += params;
    out_ += 'm';
    attr_ = attr;
}

void FrameWriter::SetCursorVisible(bool visible) {
    int wanted = visible ? 1 : 0;
    if (cursorVisible_ == wanted) return;
    out_ += visible ? "\x1b[?25h" : "\x1b[?25l";
    cursorVisible_ = wanted;
}

}  // namespace tk::terminal
