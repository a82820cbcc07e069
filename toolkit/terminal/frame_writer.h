#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "toolkit/screen.h"
#include "toolkit/terminal/glyphs.h"
#include "toolkit/terminal/layout.h"

namespace tk::terminal {

enum class ColorMode {
    kSixteen,       // SGR 30-37/90-97 and 40-47/100-107
    kLinuxConsole,  // eight colours; bold for a bright foreground, blink for a bright background
};

struct WriterOptions {
    bool utf8 = true;
    ColorMode colors = ColorMode::kSixteen;
};

// Turns frames into the bytes that show them, sending only what differs from
// what the terminal already shows: changed cells, the SGR where the attribute
// changes, the shortest cursor move, and the caret.
class FrameWriter {
  public:
    explicit FrameWriter(WriterOptions options = {});

    // The bytes that make the terminal show `frame` at `where` (which must fit).
    std::string Render(const ScreenBuffer& frame, const Placement& where);
    // The bytes of a cleared screen with the one-line notice at the top.
    std::string RenderNotice(std::string_view text);
    // Forgets what the terminal shows: the next frame is sent in full on a cleared screen.
    void Invalidate();

  private:
    void ClearScreen();
    void MoveTo(const ScreenBuffer& frame, const Placement& where, int col, int row);
    bool RewriteGap(const ScreenBuffer& frame, const Placement& where, int row, int toCol,
                    std::size_t budget);
    void PutGlyph(const Cell& cell, const Placement& where);
    void SetAttr(std::uint8_t attr);
    void SetCursorVisible(bool visible);

    WriterOptions options_;
    const GlyphTable& glyphs_;
    std::string out_;
    std::optional<ScreenBuffer> shown_;  // what the terminal shows, when known
    Placement shownAt_;
    // The terminal's state as far as it is known.
    static constexpr int kUnknown = -1;
    static constexpr int kReset = -2;  // SGR 0: the terminal's own colours
    int cursorCol_ = kUnknown;         // terminal cell
    int cursorRow_ = kUnknown;
    bool pendingWrap_ = false;  // the last column was just written: only CR or CUP are safe
    int attr_ = kUnknown;
    int cursorVisible_ = kUnknown;
};

}  // namespace tk::terminal
