#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/glyphs.h"
#include "toolkit/screen.h"

namespace tk::terminal {

// A Linux virtual console's font as the kernel holds it: the glyph bitmaps
// and the Unicode map that says which glyph shows a character.
struct ConsoleFont {
    int glyphCount = 256;
    std::vector<std::string> glyphs;    // one bitmap per font position
    std::map<char32_t, int> positions;  // character -> font position

    // The bitmap that shows `ch`; nullptr when the font has none for it.
    const std::string* GlyphOf(char32_t ch) const;
};

// What the frames need on a console with this font, so that every glyph
// keeps its meaning and every colour what it tells.
class ConsoleLook {
  public:
    explicit ConsoleLook(const ConsoleFont& font);

    // The glyphs to send: the real ones where the font shows them, look-alikes
    // it does show elsewhere.
    const std::shared_ptr<const GlyphTable>& Glyphs() const { return glyphs_; }
    // The font draws the double lines as single ones: double-line cells are
    // told apart by a brighter colour instead.
    bool DoubleLinesByColour() const { return doubleLinesByColour_; }
    // A 512-glyph font takes the bit that made backgrounds bright: eight are left.
    bool EightBackgrounds() const { return eightBackgrounds_; }

    // Changes the cells the console cannot show as they are.
    void Adapt(ScreenBuffer& frame) const;
    Cell Adapt(Cell cell) const;

  private:
    std::shared_ptr<const GlyphTable> glyphs_;
    bool doubleLinesByColour_ = false;
    bool eightBackgrounds_ = false;
    std::array<bool, 256> shown_{};  // the codes the font shows as themselves
    bool fullBlock_ = false;  // among them the full block, which paints a cell in its foreground
};

}  // namespace tk::terminal
