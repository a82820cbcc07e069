#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/glyphs.h"
#include "toolkit/placement.h"
#include "toolkit/screen.h"
#include "toolkit/vt/color_tables.h"
#include "toolkit/vt/pen.h"
#include "toolkit/vt/traits.h"

namespace tk::terminal {

// Turns frames into the bytes that show them, sending only what differs from
// what the terminal already shows: changed cells, the SGR where the attribute
// changes, the shortest cursor move, and the caret.
class FrameWriter {
  public:
    explicit FrameWriter(TerminalTraits traits = {});

    // Sends the bytes that make the terminal show the view of `frame` at
    // `where` (which must fit) through `send`. The frame counts as shown only
    // once `send` says every byte went out; otherwise what the terminal shows
    // is unknown and the next frame goes in full.
    using Sink = std::function<bool(std::string_view)>;
    bool Show(const ScreenBuffer& frame, const Placement& where, const Sink& send);
    // The same for a cleared screen with the notice's lines from the top.
    bool ShowNotice(const std::vector<std::string>& lines, const Sink& send);
    // The bytes Show would send, the frame taken as shown (tests, measuring).
    std::string Render(const ScreenBuffer& frame, const Placement& where);
    // Forgets what the terminal shows: the next frame is sent in full on a cleared screen.
    void Invalidate();
    // Sends these glyphs from now on (a console font's); nullptr goes back to the
    // locale's own. The next frame is sent in full.
    void SetGlyphs(std::shared_ptr<const GlyphTable> glyphs);
    // Each frame between the marks of synchronized output (BSU and ESU, mode
    // 2026), where the terminal said it has it: a slow link never shows half
    // a frame.
    void SetSynchronized(bool synchronized) { synchronized_ = synchronized; }

  private:
    // Sends what was put in out_, between the marks where they are sent.
    bool SendOut(const Sink& send);
    void ClearScreen();
    void MoveTo(const ScreenBuffer& frame, const Placement& where, int col, int row);
    bool RewriteGap(const ScreenBuffer& frame, const Placement& where, int row, int toCol,
                    std::size_t budget);
    void PutGlyph(const Cell& cell, const Placement& where);
    Look LookOf(const Cell& cell) const {
        return Look{cell.attr, glyphs_->Blank(cell.ch),
                    cell.role == CellRole::kAccessKey && traits_.underlineAccessKeys,
                    cell.role == CellRole::kRelief};
    }
    // Whether the terminal shows `shown` as it would show `cell`.
    bool LooksAlike(const Cell& shown, const Cell& cell) const;
    // Cells alike from the cursor on: the first, how many, what sending them
    // one by one costs, and the cell written after them in the row, if any.
    struct Run {
        Cell cell;
        int length = 1;
        std::size_t plainBytes = 0;
        Look next;
        bool hasNext = false;
    };
    struct Span {
        int begin = 0;
        int end = 0;
    };
    // What the terminal shows of a row's span before it is sent: its cells from
    // the span's first column on (none: every cell is sent), and the columns
    // whose cells are not known.
    struct ShownRow {
        const Cell* cells = nullptr;
        Span unknown;
    };
    // A row of `frame` where the terminal shows `shown` (nothing: it shows nothing known).
    void ShowRow(const ScreenBuffer& frame, const ScreenBuffer* shown, const Placement& where,
                 int row, Span cols);
    // The first changed cell of a row (its end when none) and how many changed.
    struct Changes {
        int first = 0;
        int count = 0;
    };
    Changes MarkChanged(const Cell* now, Span cols, ShownRow shown);
    void SendRow(const ScreenBuffer& frame, const Placement& where, int row, Span cols);
    bool SendShifted(const ScreenBuffer& frame, const Cell* was, const Placement& where, int row,
                     Span cols, Changes changes);
    // The shift (cells to the right, or to the left when negative) at `first`
    // that leaves the fewest cells to send, and how many; 0 when none leaves
    // fewer than the `unshifted` changes alone.
    struct Shift {
        int by = 0;
        int changed = 0;
    };
    Shift BestShift(const Cell* was, const Cell* now, int first, int width, int unshifted) const;
    // The writer's own record of the terminal, to send a row two ways and keep one.
    struct State {
        int cursorCol;
        int cursorRow;
        bool pendingWrap;
        Pen pen;
        bool penKnown;
        int wholeLook;
    };
    State Saved() const {
        return State{cursorCol_, cursorRow_, pendingWrap_, pen_, penKnown_, wholeLook_};
    }
    void Restore(const State& state);
    bool SendShort(const Run& run, const Placement& where);
    int Repeats(const Run& run, std::string_view glyph, const Placement& where) const;
    bool ErasePen(Look look, const Run& run, Pen& pen);
    const Pen* KnownPen() const { return penKnown_ ? &pen_ : nullptr; }
    void Advance(int cells, const Placement& where);
    // Sets the pen for a cell of this look.
    void SetPen(const Pen& pen, Look look);
    bool PenShows(Look look);
    void SetCursorVisible(bool visible);

    TerminalTraits traits_;
    PenRules pens_;
    std::shared_ptr<const GlyphTable> ownGlyphs_;
    const GlyphTable* glyphs_;
    std::string out_;
    bool synchronized_ = false;
    std::optional<ScreenBuffer> shown_;  // what the terminal shows, when known
    std::vector<char> changed_;          // the cells of the row being sent that changed
    std::vector<Cell> shifted_;          // a row as the terminal shows it after a shift
    std::string plainRow_;               // a row's bytes sent without the shift
    Placement shownAt_;
    // The terminal's state as far as it is known.
    static constexpr int kUnknown = -1;
    int cursorCol_ = kUnknown;  // terminal cell
    int cursorRow_ = kUnknown;
    bool pendingWrap_ = false;  // the last column was just written: only CR or CUP are safe
    Pen pen_;                   // the SGR state, when known
    bool penKnown_ = false;
    int wholeLook_ = kUnknown;  // the Key of a look the pen is known to show whole
    int cursorVisible_ = kUnknown;
};

}  // namespace tk::terminal
