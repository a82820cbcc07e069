#include "toolkit/terminal/frame_writer.h"

#include <algorithm>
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

}  // namespace

FrameWriter::FrameWriter(WriterOptions options)
    : options_(options), glyphs_(options.utf8 ? GlyphTable::Utf8() : GlyphTable::Ascii()) {}

void FrameWriter::Invalidate() {
    shown_.reset();
    cursorCol_ = cursorRow_ = kUnknown;
    pendingWrap_ = false;
    attr_ = kUnknown;
    cursorVisible_ = kUnknown;
}

void FrameWriter::ClearScreen() {
    // Reset first, so the margins around the grid are the terminal's own blank.
    out_ += "\x1b[0m\x1b[H\x1b[2J";
    attr_ = kReset;
    cursorCol_ = cursorRow_ = 0;
    pendingWrap_ = false;
}

std::string FrameWriter::Render(const ScreenBuffer& frame, const Placement& where) {
    out_.clear();
    bool full = !shown_ || !(shownAt_ == where) || shown_->Rows() != frame.Rows() ||
                shown_->Columns() != frame.Columns();
    if (full) ClearScreen();
    for (int row = 0; row < frame.Rows(); ++row) {
        for (int col = 0; col < frame.Columns(); ++col) {
            const Cell& cell = frame.At(col, row);
            if (!full && shown_->At(col, row) == cell) continue;
            MoveTo(frame, where, col, row);
            SetAttr(cell.attr);
            PutGlyph(cell, where);
        }
    }
    bool caret = frame.cursorVisible && frame.Inside(frame.cursorCol, frame.cursorRow);
    if (caret) MoveTo(frame, where, frame.cursorCol, frame.cursorRow);
    SetCursorVisible(caret);
    shown_ = frame;
    shownAt_ = where;
    return std::exchange(out_, {});
}

std::string FrameWriter::RenderNotice(std::string_view text) {
    out_.clear();
    ClearScreen();
    out_.append(text);
    cursorCol_ = cursorRow_ = kUnknown;
    SetCursorVisible(false);
    shown_.reset();
    return std::exchange(out_, {});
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
    int fromCol = cursorCol_ - where.originCol;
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
    int toCol = where.originCol + col;
    int toRow = where.originRow + row;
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
    if (attr_ == kUnknown) add(0);
    if (options_.colors == ColorMode::kSixteen) {
        if (fore != oldFore) add(fore < 8 ? 30 + kAnsiColor[fore] : 90 + kAnsiColor[fore - 8]);
        if (back != oldBack) add(back < 8 ? 40 + kAnsiColor[back] : 100 + kAnsiColor[back - 8]);
    } else {
        // The console shows bold as the bright foreground and blink as the bright background.
        bool bold = fore & 8;
        bool blink = back & 8;
        if (bold != (known && (oldFore & 8))) add(bold ? 1 : 22);
        if (blink != (known && (oldBack & 8))) add(blink ? 5 : 25);
        if (!known || (fore & 7) != (oldFore & 7)) add(30 + kAnsiColor[fore & 7]);
        if (!known || (back & 7) != (oldBack & 7)) add(40 + kAnsiColor[back & 7]);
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
