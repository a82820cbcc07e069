/*
 * Turns a frame into terminal bytes by comparing it with the frame last sent, while following
 * where the cursor and the pen stand. Show clears the screen when there is nothing fit to compare
 * with; then, for each changed cell, it moves, sets the look and writes the glyph, and it sends
 * all the bytes in one call. The tracked state has to match what was sent, so code that adds to
 * out_ updates it too, and a failed send discards it through Invalidate.
 */
#include "toolkit/terminal/frame_writer.h"

#include <algorithm>
#include <utility>

namespace tk::terminal {
namespace {

// Cursor moves down by line feeds only this far; further a CUP is shorter.
constexpr int kMaxLineFeeds = 3;

// Takes values from 0 up. Digits are found last first and pushed in reverse; the do loop lets 0
// give one digit.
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
    // No distance gives no bytes, so callers can append the result untested: CR plus a move to
    // column 0 is just CR.
    if (count <= 0) return move;
    move = "\x1b[";
    if (count > 1) AppendNumber(move, count);
    move.push_back(final);
    return move;
}

// CUP counts from 1 and reads a missing number as 1: column 0, row 0 gives ESC [H, and column 4,
// row 0 gives ESC [1;5H.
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
    : options_(options),
      pens_(options.colors, options.quirks),
      glyphs_(options.utf8 ? &GlyphTable::Utf8() : &GlyphTable::Ascii()) {}

void FrameWriter::SetGlyphs(std::shared_ptr<const GlyphTable> glyphs) {
    ownGlyphs_ = std::move(glyphs);
    glyphs_ = ownGlyphs_ ? ownGlyphs_.get()
                         : (options_.utf8 ? &GlyphTable::Utf8() : &GlyphTable::Ascii());
    // The comparison looks at cell codes, not glyphs, so without this unchanged cells would keep
    // the old table's shapes.
    Invalidate();
}

void FrameWriter::Invalidate() {
    shown_.reset();
    cursorCol_ = cursorRow_ = kUnknown;
    pendingWrap_ = false;
    pen_.reset();
    cursorVisible_ = kUnknown;
}

void FrameWriter::ClearScreen() {
    // Reset first, so the margins around the grid are the terminal's own blank.
    out_ += "\x1b[0m\x1b[H\x1b[2J";
    pen_ = Pen{};
    // True because of the ESC [H sent above; ESC [2J by itself does not move the cursor.
    cursorCol_ = cursorRow_ = 0;
    pendingWrap_ = false;
}

bool FrameWriter::Show(const ScreenBuffer& frame, const Placement& where, const Sink& send) {
    out_.clear();
    bool full = !shown_ || !shownAt_.ShowsSameAs(where) || shown_->Rows() != frame.Rows() ||
                shown_->Columns() != frame.Columns();
    if (full) ClearScreen();
    // At checks no bounds, so the view is cut to the frame before any cell is read.
    Rect view = where.View().Intersect(Rect{0, 0, frame.Columns(), frame.Rows()});
    for (int row = view.row; row < view.row + view.height; ++row) {
        int end = view.col + view.width;
        auto changed = [&](int col) {
            // full comes first because shown_ may be empty, or of another size, when it is set.
            return full || !LooksAlike(shown_->At(col, row), frame.At(col, row));
        };
        int next = view.col;
        while (next < end && !changed(next)) ++next;
        while (next < end) {
            int col = next;
            // Runs ahead to the next changed cell in the row, so that its look can be given to
            // SetLook along with this one's.
            for (++next; next < end && !changed(next);) ++next;
            const Cell& cell = frame.At(col, row);
            MoveTo(frame, where, col, row);
            std::optional<Look> after;
            if (next < end) after = LookOf(frame.At(next, row));
            SetLook(LookOf(cell), after);
            PutGlyph(cell, where);
        }
    }
    // The cursor ends on the focused control, shown or not, so that screen
    // readers and braille displays follow the focus.
    bool placed = view.Contains(frame.cursorCol, frame.cursorRow);
    if (placed) MoveTo(frame, where, frame.cursorCol, frame.cursorRow);
    SetCursorVisible(placed && frame.cursorVisible);
    if (!send(std::exchange(out_, {}))) {
        // Part of the bytes may have reached the terminal, so neither the old frame nor the new
        // one can be taken as shown.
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
    // Where the text leaves the cursor is not worked out.
    cursorCol_ = cursorRow_ = kUnknown;
    SetCursorVisible(false);
    // A notice is no frame to compare with, so the next Show starts from a cleared screen.
    shown_.reset();
    if (send(std::exchange(out_, {}))) return true;
    Invalidate();
    return false;
}

// The sink here always succeeds, so the frame counts as shown once the bytes are returned; a
// caller that does not deliver them has to call Invalidate.
std::string FrameWriter::Render(const ScreenBuffer& frame, const Placement& where) {
    std::string bytes;
    Show(frame, where, [&bytes](std::string_view sent) {
        bytes = sent;
        return true;
    });
    return bytes;
}

void FrameWriter::PutGlyph(const Cell& cell, const Placement& where) {
    out_.append((*glyphs_)[cell.ch]);
    // After a glyph in the last column the cursor stays on it until the next glyph wraps, so the
    // column is kept and the wrap noted.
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
    // The reverse of MoveTo's column mapping: with originCol 10 and viewCol 5, terminal column 12
    // is frame column 7.
    int fromCol = cursorCol_ - where.originCol + where.viewCol;
    if (fromCol < 0 || !pen_) return false;
    std::size_t bytes = 0;
    // The whole gap is checked before a byte is written, so a refusal leaves out_ and the cursor
    // as they were for MoveTo's other choices.
    for (int col = fromCol; col < toCol; ++col) {
        const Cell& cell = frame.At(col, row);
        bytes += (*glyphs_)[cell.ch].size();
        if (!pens_.Shows(*pen_, LookOf(cell)) || bytes > budget) return false;
    }
    for (int col = fromCol; col < toCol; ++col) PutGlyph(frame.At(col, row), where);
    return true;
}

void FrameWriter::MoveTo(const ScreenBuffer& frame, const Placement& where, int col, int row) {
    int toCol = where.originCol + col - where.viewCol;
    int toRow = where.originRow + row - where.viewRow;
    bool known = cursorRow_ >= 0 && cursorCol_ >= 0;
    // A pending wrap needs a move even to the same cell, or the next glyph would land on the
    // following line.
    if (known && !pendingWrap_ && toRow == cursorRow_ && toCol == cursorCol_) return;

    std::string best = Absolute(toCol, toRow);
    if (known && toRow == cursorRow_ && !pendingWrap_) {
        if (toCol > cursorCol_) {
            std::string forward = Relative(toCol - cursorCol_, 'C');
            // From column 10 to 13, ESC [3C takes four bytes, so three one-byte glyphs that the
            // current pen shows are rewritten instead. On equal length rewriting wins too.
            std::size_t budget = std::min(forward.size(), best.size());
            if (RewriteGap(frame, where, row, col, budget)) return;
            KeepShorter(best, std::move(forward));
        } else {
            KeepShorter(best, Relative(cursorCol_ - toCol, 'D'));
            // From column 70 to 1 this takes four bytes, CR and ESC [C, where ESC [69D takes five.
            KeepShorter(best, "\r" + Relative(toCol, 'C'));
        }
    } else if (known && toRow > cursorRow_ && toRow - cursorRow_ <= kMaxLineFeeds) {
        std::string down(static_cast<std::size_t>(toRow - cursorRow_), '\n');
        KeepShorter(best, "\r" + down + Relative(toCol, 'C'));
        // Without CR the line feeds have to keep the column, and the move across counts from
        // cursorCol_, which does not hold while a wrap is pending.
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

bool FrameWriter::LooksAlike(const Cell& shown, const Cell& cell) const {
    Look was = LookOf(shown);
    Look look = LookOf(cell);
    // Different codes still match when both looks are blank, but the pen keys have to agree in
    // either case.
    return (shown.ch == cell.ch || (was.blank && look.blank)) && pens_.Key(was) == pens_.Key(look);
}

void FrameWriter::SetLook(Look look, const std::optional<Look>& next) {
    // An empty pen_ means the terminal's colours are unknown, so a pen is then chosen and sent
    // whatever the look.
    if (pen_ && pens_.Shows(*pen_, look)) return;
    Pen chosen = pens_.Choose(pen_, look, next);
    out_ += pens_.Change(pen_, chosen);
    pen_ = chosen;
}

void FrameWriter::SetCursorVisible(bool visible) {
    int wanted = visible ? 1 : 0;
    // kUnknown equals neither 0 nor 1, so the first call after Invalidate always sends the
    // sequence.
    if (cursorVisible_ == wanted) return;
    out_ += visible ? "\x1b[?25h" : "\x1b[?25l";
    cursorVisible_ = wanted;
}

}  // namespace tk::terminal
