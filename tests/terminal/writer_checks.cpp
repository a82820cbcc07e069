/*
 * Builds frames for the frame writer's tests and checks what a terminal emulator shows of them.
 * The main check walks the visible part of a frame, finds each cell's place on the terminal and
 * derives from the terminal's options the glyph, colours and attributes expected there. Colours
 * are compared by palette index or by RGB value, depending on the colour mode. Separate helpers
 * fill a frame with varied cells, shift part of one sideways, and search the raw output for a
 * control sequence.
 */
#include "terminal/writer_checks.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "toolkit/cp437.h"

namespace tk::terminal::testing {
namespace {

// The RGB value of a colour the emulator shows by a 256-colour index (16-255) or as RGB.
std::uint32_t ShownRgb(int index, std::uint32_t rgb) {
    if (index == -2) return rgb;
    if (index >= 232) {
        // The grey ramp runs from 8 at index 232 to 238 at 255. Each value fits in a byte, so the
        // multiplication copies it into all three channels without a carry: 8 becomes 0x080808.
        std::uint32_t grey = 8 + 10 * static_cast<std::uint32_t>(index - 232);
        return grey * 0x010101;
    }
    if (index < 16) return 0xFFFFFFFF;  // the terminal's own palette: no fixed RGB
    auto level = [](int i) { return i == 0 ? 0u : static_cast<std::uint32_t>(55 + 40 * i); };
    // Indexes 16 to 231 form a 6 x 6 x 6 cube, red changing slowest. Index 124 gives n = 108, so
    // red is level 3 (55 + 120 = 175) and green and blue are 0: 0xAF0000.
    int n = index - 16;
    return level(n / 36) << 16 | level(n / 6 % 6) << 8 | level(n % 6);
}

constexpr std::uint32_t kVga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                    0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                    0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Whether the emulator shows this PC colour as the colour mode sends it.
bool ShowsColor(ColorMode mode, int pc, int index, std::uint32_t rgb) {
    switch (mode) {
        case ColorMode::kIndexed256:
            // Indexes below 16 are refused because their colours depend on the terminal's palette.
            return index >= 16 && index == Nearest256(pc);
        case ColorMode::kTrueColor:
            // An indexed colour passes too if its RGB value is exactly the same. The 0xFFFFFFFF of
            // a palette colour equals no 24-bit entry, so it always fails.
            return ShownRgb(index, rgb) == kVga[pc];
        default:
            return index == AnsiIndex(pc);
    }
}

}  // namespace

int AnsiIndex(int pc) {
    // Red and blue swap bits while the bright bit stays: PC 9, bright blue, becomes 4 + 8 = 12.
    constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return kAnsi[pc & 7] + (pc & 8);
}

ScreenBuffer Sampler(int rows) {
    ScreenBuffer frame(rows);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < frame.Columns(); ++col) {
            // As 7 is odd, the attribute takes all 256 values over 256 successive n in a row.
            // Without the added row, a glyph would have the same attribute wherever it recurs. At
            // column 40 of row 0 the glyph is 40 and the attribute 280 % 256 = 24.
            int n = row * frame.Columns() + col;
            frame.At(col, row) = Cell{static_cast<std::uint8_t>(n % 256),
                                      static_cast<std::uint8_t>((n * 7 + row) % 256)};
        }
    return frame;
}

bool ShowsCell(const TerminalTraits& options, const Cell& cell, const Emulator::Shown& shown) {
    const GlyphTable& glyphs = options.utf8 ? GlyphTable::Utf8() : GlyphTable::Ascii();
    char32_t glyph = options.utf8 ? Cp437ToUnicode(cell.ch) : char32_t(glyphs[cell.ch][0]);
    if (shown.glyph != glyph) return false;
    bool blank = glyphs.Blank(cell.ch);
    if (options.colors == ColorMode::kMonochrome) {
        int look = MonochromeLook(cell.attr, cell.role == CellRole::kRelief);
        // In monochrome no colour may be set at all, so both must read -1.
        return shown.fore == -1 && shown.back == -1 &&
               shown.reverse == ((look & kLookReverse) != 0) &&
               shown.underline == ((look & kLookUnderline) != 0) &&
               (blank || shown.bold == ((look & kLookBold) != 0));
    }
    bool underlined = options.underlineAccessKeys && cell.role == CellRole::kAccessKey;
    if (shown.underline != underlined) return false;
    // ReadableFore gets the full colours, so the bright bits are masked off only afterwards.
    int fore = underlined ? ReadableFore(cell.Fore(), cell.Back(), options.palette) : cell.Fore();
    int back = cell.Back();
    if (options.boldForBright) fore &= 7;
    if (options.blinkForBrightBackground) back &= 7;
    // Boldness comes from the cell's own foreground, not from the adjusted one. With
    // boldForBright, foreground 12 is expected as colour 4 in bold.
    bool bold = options.boldForBright && (cell.Fore() & 8) != 0;
    bool blink = options.blinkForBrightBackground && (cell.Back() & 8) != 0;
    // Background and blink are compared for blanks too. Without the blink option, a blinking cell
    // is a mismatch.
    return ShowsColor(options.colors, back, shown.back, shown.backRgb) && shown.blink == blink &&
           (blank || (ShowsColor(options.colors, fore, shown.fore, shown.foreRgb) &&
                      (!options.boldForBright || shown.bold == bold)));
}

void ExpectShows(const Emulator& terminal, const ScreenBuffer& frame, const Placement& where,
                 const std::string& context, const TerminalTraits& options) {
    int mismatches = 0;
    Rect view = where.View();
    for (int row = view.row; row < view.row + view.height; ++row)
        for (int col = view.col; col < view.col + view.width; ++col) {
            const Cell& cell = frame.At(col, row);
            // The view's top left cell lies at the origin: with view.col 10 and originCol 2, frame
            // column 13 is read at terminal column 5.
            Emulator::Shown shown =
                terminal.At(where.originCol + col - view.col, where.originRow + row - view.row);
            // Only the first five mismatches are described, but counting goes on, so the final
            // check gives the total.
            if (!ShowsCell(options, cell, shown) && ++mismatches <= 5)
                ADD_FAILURE() << context << ": cell " << col << "," << row << " code "
                              << int(cell.ch) << " attr " << int(cell.attr) << " shows U+"
                              << std::hex << int(shown.glyph) << std::dec << " fore " << shown.fore
                              << " back " << shown.back << (shown.reverse ? " reverse" : "")
                              << (shown.bold ? " bold" : "") << (shown.blink ? " blink" : "")
                              << (shown.underline ? " underline" : "");
        }
    EXPECT_EQ(mismatches, 0) << context;
}

bool HasCsi(const std::string& bytes, char final) {
    for (std::size_t at = bytes.find("\x1b["); at != std::string::npos;
         at = bytes.find("\x1b[", at + 1)) {
        // A semicolon ends the digits, so "\x1b[3C" matches 'C' but "\x1b[1;5H" does not match
        // 'H'. The result is npos if the bytes stop inside the sequence.
        std::size_t end = bytes.find_first_not_of("0123456789", at + 2);
        if (end != std::string::npos && bytes[end] == final) return true;
    }
    return false;
}

void ShiftAtRandom(ScreenBuffer& frame, std::mt19937& random) {
    // The argument must be above zero, so the frame needs at least two columns and one row.
    auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    int from = below(frame.Columns() - 1);
    int by = 1 + below(9);
    bool right = below(2) == 0;
    int top = below(frame.Rows());
    int rows = std::min(1 + below(6), frame.Rows() - top);
    // One glyph and colour coming in for the whole stretch, as a desktop would.
    Cell incoming{static_cast<std::uint8_t>(random() % 256),
                  static_cast<std::uint8_t>(random() % 256)};
    int last = frame.Columns() - 1;
    for (int row = top; row < top + rows; ++row) {
        // Cells move in place, so the walk starts at the end they move towards, and each is read
        // before it is overwritten. Going right by 3 from column 10, column 13 takes the cell of
        // 10, and 10 to 12 are filled with the incoming cell.
        if (right) {
            for (int col = last; col >= from; --col)
                frame.At(col, row) = col - by >= from ? frame.At(col - by, row) : incoming;
        } else {
            for (int col = from; col <= last; ++col)
                frame.At(col, row) = col + by <= last ? frame.At(col + by, row) : incoming;
        }
    }
}

}  // namespace tk::terminal::testing
