#include "toolkit/vt/frame_writer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

namespace tk::terminal {
namespace {

// Cursor moves down by line feeds only this far; further a CUP is shorter.
constexpr int kMaxLineFeeds = 3;
// What a move forward past a few cells costs: CSI n C.
constexpr std::size_t kCursorForward = 4;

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

FrameWriter::FrameWriter(TerminalTraits traits)
    : traits_(std::move(traits)),
      pens_(traits_),
      glyphs_(traits_.utf8 ? &GlyphTable::Utf8() : &GlyphTable::Ascii()) {}

void FrameWriter::SetGlyphs(std::shared_ptr<const GlyphTable> glyphs) {
    ownGlyphs_ = std::move(glyphs);
    glyphs_ =
        ownGlyphs_ ? ownGlyphs_.get() : (traits_.utf8 ? &GlyphTable::Utf8() : &GlyphTable::Ascii());
    Invalidate();
}

void FrameWriter::Invalidate() {
    shown_.reset();
    cursorCol_ = cursorRow_ = kUnknown;
    pendingWrap_ = false;
    penKnown_ = false;
    wholeLook_ = kUnknown;
    cursorVisible_ = kUnknown;
}

void FrameWriter::ClearScreen() {
    // Reset first, so the margins around the grid are the terminal's own blank.
    out_ += "\x1b[0m\x1b[H\x1b[2J";
    pen_ = Pen{};
    penKnown_ = true;
    wholeLook_ = kUnknown;
    cursorCol_ = cursorRow_ = 0;
    pendingWrap_ = false;
}

bool FrameWriter::Show(const ScreenBuffer& frame, const Placement& where, const Sink& send) {
    out_.clear();
    bool full = !shown_ || !shownAt_.ShowsSameAs(where) || shown_->Rows() != frame.Rows() ||
                shown_->Columns() != frame.Columns();
    if (full) {
        ClearScreen();
        // Room for the whole screen at once, rather than growing as it goes.
        out_.reserve(static_cast<std::size_t>(frame.Rows() * frame.Columns()) * 4);
    }
    const ScreenBuffer* shown = full || !shown_ ? nullptr : &*shown_;
    Rect view = where.View().Intersect(Rect{0, 0, frame.Columns(), frame.Rows()});
    for (int row = view.row; row < view.row + view.height; ++row)
        ShowRow(frame, shown, where, row, Span{view.col, view.col + view.width});
    // The cursor ends on the focused control, shown or not, so that screen
    // readers and braille displays follow the focus.
    bool placed = view.Contains(frame.cursorCol, frame.cursorRow);
    if (placed) MoveTo(frame, where, frame.cursorCol, frame.cursorRow);
    SetCursorVisible(placed && frame.cursorVisible);
    bool sent = SendOut(send);
    if (!sent) {
        Invalidate();
        return false;
    }
    shown_ = frame;
    shownAt_ = where;
    return true;
}

void FrameWriter::ShowRow(const ScreenBuffer& frame, const ScreenBuffer* shown,
                          const Placement& where, int row, Span cols) {
    const Cell* now = &frame.At(cols.begin, row);
    if (shown == nullptr) {
        MarkChanged(now, cols, ShownRow{});
        SendRow(frame, where, row, cols);
        return;
    }
    // Most rows of most frames are as they were: one comparison passes them.
    static_assert(std::has_unique_object_representations_v<Cell>, "cells compare as bytes");
    const Cell* was = &shown->At(cols.begin, row);
    if (std::memcmp(was, now, sizeof(Cell) * static_cast<std::size_t>(cols.end - cols.begin)) == 0)
        return;
    Changes changes = MarkChanged(now, cols, ShownRow{was, {}});
    // ICH and DCH move the cells up to the terminal's right edge: with the
    // margin beyond the view, they would push grid cells into it.
    bool reachesEdge = where.originCol + cols.end - where.viewCol == where.terminalColumns;
    if (traits_.shiftRows && reachesEdge && SendShifted(frame, was, where, row, cols, changes))
        return;
    SendRow(frame, where, row, cols);
}

void FrameWriter::Restore(const State& state) {
    cursorCol_ = state.cursorCol;
    cursorRow_ = state.cursorRow;
    pendingWrap_ = state.pendingWrap;
    pen_ = state.pen;
    penKnown_ = state.penKnown;
    wholeLook_ = state.wholeLook;
}

// A row whose cells moved sideways, as under a dragged window: ICH or DCH at
// its first change shifts what the terminal shows, and only the cells that
// then differ follow. Sent so where that is shorter than the changes alone;
// false where no shift comes close, and the row is still to be sent as marked.
bool FrameWriter::SendShifted(const ScreenBuffer& frame, const Cell* was, const Placement& where,
                              int row, Span cols, Changes changes) {
    const Cell* now = &frame.At(cols.begin, row);
    int width = cols.end - cols.begin;
    int first = changes.first - cols.begin;
    Shift shift = BestShift(was, now, first, width, changes.count);
    if (shift.by == 0) return false;
    int by = std::abs(shift.by);
    // The row after the shift. The blanks it brings in take whatever
    // background is set: they are sent, whatever they are to show.
    shifted_.assign(was, was + width);
    Span unknown;
    if (shift.by > 0) {
        std::copy(was + first, was + width - by, shifted_.begin() + first + by);
        unknown = Span{cols.begin + first, cols.begin + first + by};
    } else {
        std::copy(was + first + by, was + width, shifted_.begin() + first);
        unknown = Span{cols.end - by, cols.end};
    }
    // Both ways from the same state; the shorter is kept.
    std::size_t start = out_.size();
    State before = Saved();
    SendRow(frame, where, row, cols);
    plainRow_.assign(out_, start);
    State afterPlain = Saved();
    out_.resize(start);
    Restore(before);
    MoveTo(frame, where, cols.begin + first, row);
    out_ += Relative(by, shift.by > 0 ? '@' : 'P');
    MarkChanged(now, cols, ShownRow{shifted_.data(), unknown});
    SendRow(frame, where, row, cols);
    if (out_.size() - start >= plainRow_.size()) {
        out_.resize(start);
        out_ += plainRow_;
        Restore(afterPlain);
    }
    return true;
}

// A row that did not move fails within a few cells of its first change: only
// a shifted one matches the old cells a shift away there.
FrameWriter::Shift FrameWriter::BestShift(const Cell* was, const Cell* now, int first, int width,
                                          int unshifted) const {
    constexpr int kMaxShift = 8;
    constexpr int kProbe = 4;
    auto differs = [&](int wasAt, int nowAt) { return !LooksAlike(was[wasAt], now[nowAt]); };
    Shift best{0, unshifted};
    // A shift by n sends at least the n blanks it brings in.
    for (int by = 1; by <= kMaxShift && by < best.changed && first + by < width; ++by)
        for (int sign : {1, -1}) {
            // The columns that show old cells after the shift, and where each came from.
            int from = sign > 0 ? first + by : first;
            int to = sign > 0 ? width : width - by;
            int offset = -sign * by;
            bool likely = true;
            for (int at = from; likely && at < std::min(to, from + kProbe); ++at)
                likely = !differs(at + offset, at);
            if (!likely) continue;
            int changed = by;  // the blanks brought in
            for (int at = from; at < to && changed < best.changed; ++at)
                changed += differs(at + offset, at) ? 1 : 0;
            if (changed < best.changed) best = Shift{sign * by, changed};
        }
    return best;
}

// Marks the cells of a row's span that the terminal does not show alike.
FrameWriter::Changes FrameWriter::MarkChanged(const Cell* now, Span cols, ShownRow shown) {
    Changes changes{cols.end, 0};
    changed_.assign(static_cast<std::size_t>(cols.end), 0);
    for (int col = cols.begin; col < cols.end; ++col) {
        const Cell& cell = now[col - cols.begin];
        bool differs = true;
        if (shown.cells != nullptr && (col < shown.unknown.begin || col >= shown.unknown.end)) {
            const Cell& was = shown.cells[col - cols.begin];
            differs = !(was == cell) && !LooksAlike(was, cell);
        }
        changed_[static_cast<std::size_t>(col)] = differs ? 1 : 0;
        if (differs && changes.count++ == 0) changes.first = col;
    }
    return changes;
}

// Sends the cells of a row's span marked changed.
void FrameWriter::SendRow(const ScreenBuffer& frame, const Placement& where, int row, Span cols) {
    const Cell* now = &frame.At(cols.begin, row);
    auto changed = [this](int col) { return changed_[static_cast<std::size_t>(col)] != 0; };
    auto nextChanged = [&](int col) {
        while (col < cols.end && !changed(col)) ++col;
        return col;
    };
    for (int col = nextChanged(cols.begin); col < cols.end;) {
        const Cell& cell = now[col - cols.begin];
        // The cells from here that look alike, as far as the last changed one,
        // and what sending them one by one costs: each changed cell's glyph,
        // and an unchanged stretch between them a cursor move at most.
        std::size_t glyph = (*glyphs_)[cell.ch].size();
        Run run{cell, 1, glyph, {}};
        std::size_t stretch = 0;
        for (int at = col + 1; at < cols.end && LooksAlike(now[at - cols.begin], cell); ++at) {
            if (changed(at)) {
                run.plainBytes += std::min(stretch, kCursorForward) + glyph;
                run.length = at + 1 - col;
                stretch = 0;
            } else {
                stretch += glyph;
            }
        }
        int end = col + run.length;
        int after = nextChanged(end);
        if (after < cols.end) {
            run.next = LookOf(now[after - cols.begin]);
            run.hasNext = true;
        }
        MoveTo(frame, where, col, row);
        if (!SendShort(run, where)) {
            // One by one: the pen that shows the first cell shows them all.
            PutGlyph(cell, where);
            for (int at = col + 1; at < end; ++at) {
                if (!changed(at)) continue;
                MoveTo(frame, where, at, row);
                PutGlyph(cell, where);
            }
        }
        col = after;
    }
}

// Sends a run as its glyph repeated (REP) or, blanks, erased (ECH), where that
// is shorter than one by one; otherwise only sets the pen for its cells, and
// returns false.
bool FrameWriter::SendShort(const Run& run, const Placement& where) {
    Look look = LookOf(run.cell);
    std::string_view glyph = (*glyphs_)[run.cell.ch];
    const Look* next = run.hasNext ? &run.next : nullptr;
    Pen pen = PenShows(look) ? pen_ : pens_.Choose(KnownPen(), look, next);
    if (run.length == 1) {
        SetPen(pen, look);
        return false;
    }
    int repeats = Repeats(run, glyph, where);
    Pen erasePen;
    bool erases = ErasePen(look, run, erasePen);
    if (repeats == 0 && !erases) {
        SetPen(pen, look);
        return false;
    }
    std::size_t penBytes = pens_.ChangeSize(KnownPen(), pen);
    std::size_t oneByOne = penBytes + run.plainBytes;

    std::string repeat = Relative(repeats, 'b');
    std::size_t repeated =
        penBytes + glyph.size() * static_cast<std::size_t>(run.length - repeats) + repeat.size();

    if (erases) {
        std::string erase = Relative(run.length, 'X');
        // The cursor stays: the cells after it in the row take a move past the run.
        std::size_t erased = pens_.ChangeSize(KnownPen(), erasePen) + erase.size() +
                             (run.hasNext ? Relative(run.length, 'C').size() : 0);
        if (erased < oneByOne && (repeats == 0 || erased < repeated)) {
            SetPen(erasePen, look);
            out_ += erase;
            return true;
        }
    }
    SetPen(pen, look);
    if (repeats == 0 || repeated >= oneByOne) return false;
    PutGlyph(run.cell, where);
    out_ += repeat;
    Advance(repeats, where);
    for (int rest = run.length - 1 - repeats; rest > 0; --rest) PutGlyph(run.cell, where);
    return true;
}

// How often REP may repeat the run's glyph after the first: none where the
// terminal does not know it for this glyph.
int FrameWriter::Repeats(const Run& run, std::string_view glyph, const Placement& where) const {
    bool known = traits_.repeat == RepeatGlyphs::kAll ||
                 (traits_.repeat == RepeatGlyphs::kSingleByte && glyph.size() == 1);
    if (!known || run.length < 2) return 0;
    int repeats = run.length - 1;
    // libvterm (the terminals of Vim and Neovim) takes a REP that leaves the
    // cursor on the last column for one that filled it, and wraps the next
    // glyph: the run's last glyph goes by itself there.
    if (cursorCol_ + run.length == where.terminalColumns - 1) --repeats;
    return repeats;
}

// The pen for erasing a run of blanks with ECH; nothing when ECH cannot show
// them. Erasing takes the background colour alone: no reverse video, no
// monochrome look, not the console's blink for a bright background.
bool FrameWriter::ErasePen(Look look, const Run& run, Pen& pen) {
    if (!traits_.eraseChars || !look.blank || run.length < 2 ||
        traits_.colors == ColorMode::kMonochrome || pens_.For(look).blink || look.underlined)
        return false;
    if (PenShows(look) && !pen_.reverse) {
        pen = pen_;
        return true;
    }
    pen = pens_.Choose(KnownPen(), look, run.hasNext ? &run.next : nullptr, true);
    return true;
}

bool FrameWriter::ShowNotice(const std::vector<std::string>& lines, const Sink& send) {
    out_.clear();
    ClearScreen();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out_.append("\r\n");
        out_.append(lines[i]);
    }
    cursorCol_ = cursorRow_ = kUnknown;
    SetCursorVisible(false);
    shown_.reset();
    if (SendOut(send)) return true;
    Invalidate();
    return false;
}

bool FrameWriter::SendOut(const Sink& send) {
    constexpr std::string_view kBegin = "\x1b[?2026h";
    constexpr std::string_view kEnd = "\x1b[?2026l";
    if (synchronized_ && !out_.empty()) {
        out_.insert(0, kBegin);
        out_.append(kEnd);
    }
    // Sent from the buffer, which keeps its room for the next frame.
    bool sent = send(out_);
    out_.clear();
    return sent;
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
    out_.append((*glyphs_)[cell.ch]);
    Advance(1, where);
}

// The cursor after `cells` glyphs: at the last column it stays, waiting to wrap.
void FrameWriter::Advance(int cells, const Placement& where) {
    int last = where.terminalColumns - 1;
    pendingWrap_ = cursorCol_ + cells > last;
    cursorCol_ = std::min(cursorCol_ + cells, last);
}

// Writes unchanged cells from the cursor up to `toCol` when that is no longer
// than `budget` bytes and needs no colour change.
bool FrameWriter::RewriteGap(const ScreenBuffer& frame, const Placement& where, int row, int toCol,
                             std::size_t budget) {
    int fromCol = cursorCol_ - where.originCol + where.viewCol;
    if (fromCol < 0 || !penKnown_) return false;
    std::size_t bytes = 0;
    for (int col = fromCol; col < toCol; ++col) {
        const Cell& cell = frame.At(col, row);
        bytes += (*glyphs_)[cell.ch].size();
        if (!PenShows(LookOf(cell)) || bytes > budget) return false;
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

bool FrameWriter::LooksAlike(const Cell& shown, const Cell& cell) const {
    if (shown == cell) return true;
    if (shown.ch != cell.ch && !(glyphs_->Blank(shown.ch) && glyphs_->Blank(cell.ch))) return false;
    return pens_.Key(LookOf(shown)) == pens_.Key(LookOf(cell));
}

bool FrameWriter::PenShows(Look look) {
    if (!penKnown_) return false;
    if (!look.blank && pens_.Key(look) == wholeLook_) return true;
    bool shows = pens_.Shows(pen_, look);
    if (shows && !look.blank) wholeLook_ = pens_.Key(look);
    return shows;
}

void FrameWriter::SetPen(const Pen& pen, Look look) {
    if (!penKnown_ || !(pen_ == pen)) {
        wholeLook_ = kUnknown;
        pens_.AppendChange(out_, KnownPen(), pen);
        pen_ = pen;
        penKnown_ = true;
    }
    // A pen chosen for a cell that is no blank shows its look whole.
    if (!look.blank) wholeLook_ = pens_.Key(look);
}

void FrameWriter::SetCursorVisible(bool visible) {
    int wanted = visible ? 1 : 0;
    if (cursorVisible_ == wanted) return;
    out_ += visible ? "\x1b[?25h" : "\x1b[?25l";
    cursorVisible_ = wanted;
}

}  // namespace tk::terminal
