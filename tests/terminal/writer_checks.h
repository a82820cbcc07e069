#pragma once

#include <random>
#include <string>

#include "terminal/emulator.h"
#include "toolkit/placement.h"
#include "toolkit/screen.h"
#include "toolkit/vt/frame_writer.h"

// What the frame writer's tests share: frames to send, and the checks of what
// a terminal emulator shows of them.
namespace tk::terminal::testing {

// PC colour (blue is 1) as the ANSI palette index the terminal shows (red is 1).
int AnsiIndex(int pc);

// Every glyph and every attribute somewhere on the grid.
ScreenBuffer Sampler(int rows);

// Whether the emulator shows a cell as a terminal of these options should:
// the colours as the mode sends them, the quirks' bold and blink for the
// bright halves, or the monochrome look. A blank's foreground and boldness
// cannot be seen.
bool ShowsCell(const TerminalTraits& options, const Cell& cell, const Emulator::Shown& shown);

// Compares every grid cell of the view with what the emulator shows at the placement.
void ExpectShows(const Emulator& terminal, const ScreenBuffer& frame, const Placement& where,
                 const std::string& context, const TerminalTraits& options = {});

// Whether the bytes hold a CSI sequence with this final byte (and digits only before it).
bool HasCsi(const std::string& bytes, char final);

// Moves the cells of a few rows from a random column on sideways by up to
// nine cells, as a dragged window moves them, with new cells where they left.
void ShiftAtRandom(ScreenBuffer& frame, std::mt19937& random);

}  // namespace tk::terminal::testing
