/*
 * Writes characters and colours into the cells of a ScreenBuffer. Painter's calls add the origin
 * to their coordinates and drop what falls outside clip or the screen; Text and Caption reach the
 * cells through Put, one character at a time. Painting a caption, finding its access key and
 * building its shown text share one reading of the markers, so the three agree. The cursor and
 * shadow functions take screen cells directly and know no clip.
 */
#include "toolkit/paint.h"

#include <algorithm>

namespace tk {
namespace {

// The one reading of a caption's "&" markers: `visit(ch, isKey)` gets each
// character as shown, in order, until it returns false. "&x" shows x, the
// first such x is the access key, "&&" shows one "&", and a lone marker at
// the end shows nothing.
template <typename Visit>
void ForEachShownChar(std::string_view caption, Visit visit) {
    bool keySeen = false;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        char ch = caption[i];
        bool isKey = false;
        if (ch == '&') {
            if (i + 1 >= caption.size()) return;
            ch = caption[++i];
            // In "&&A&B&C" the first pair shows a plain "&", B becomes the key, and C is shown
            // without being one because keySeen is already set.
            isKey = ch != '&' && !keySeen;
            keySeen = keySeen || isKey;
        }
        if (!visit(ch, isKey)) return;
    }
}

}  // namespace

Painter Painter::At(int col, int row) const {
    Painter moved = *this;
    moved.originCol += col;
    moved.originRow += row;
    return moved;
}

Painter Painter::Clipped(const Rect& area) const {
    Painter clipped = *this;
    // Intersecting with the present clip means a nested area can shrink what may be written but
    // never widen it.
    clipped.clip =
        clip.Intersect(Rect{originCol + area.col, originRow + area.row, area.width, area.height});
    return clipped;
}

void Painter::Put(int col, int row, std::uint8_t ch, int fore, int back, CellRole role) const {
    int c = originCol + col;
    int r = originRow + row;
    // Both tests count: clip may reach past the screen's edge, and ScreenBuffer::At checks no
    // bounds.
    if (!clip.Contains(c, r) || !screen.Inside(c, r)) return;
    screen.At(c, r) = Cell{ch, MakeAttr(fore, back), role};
}

void Painter::Fill(int col, int row, int width, int height, std::uint8_t ch, int fore, int back,
                   CellRole role) const {
    // Cut once here, the area needs no test per cell: 5 cells from column 78 of 80 become 2, and a
    // negative width becomes 0.
    Rect area = clip.Intersect(Rect{originCol + col, originRow + row, width, height})
                    .Intersect(Rect{0, 0, screen.Columns(), screen.Rows()});
    Cell cell{ch, MakeAttr(fore, back), role};
    for (int r = area.row; r < area.row + area.height; ++r)
        for (int c = area.col; c < area.col + area.width; ++c) screen.At(c, r) = cell;
}

void Painter::Text(int col, int row, std::string_view text, int fore, int back, int width) const {
    int count = static_cast<int>(text.size());
    if (width >= 0) count = std::min(count, width);
    for (int i = 0; i < count; ++i)
        Put(col + i, row, static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]), fore, back);
}

int Painter::Caption(int col, int row, std::string_view caption, int fore, int back, bool enabled,
                     int width) const {
    int textFore = enabled ? fore : attrs.Get(kAttrDisabledFore);
    int keyFore = enabled ? attrs.Get(kAttrAccessKeyFore) : textFore;
    int used = 0;
    ForEachShownChar(caption, [&](char ch, bool isKey) {
        // Shown characters are counted, so "&File" with width 4 is painted whole; cells the clip
        // hides count too.
        if (width >= 0 && used >= width) return false;
        bool key = isKey && enabled;
        Put(col + used, row, static_cast<std::uint8_t>(ch), key ? keyFore : textFore, back,
            key ? CellRole::kAccessKey : CellRole::kPlain);
        ++used;
        return true;
    });
    return used;
}

char AccessKey(std::string_view caption) {
    char key = 0;
    ForEachShownChar(caption, [&](char ch, bool isKey) {
        if (!isKey) return true;
        // Only a to z change; other code page 437 bytes are returned as they are.
        key = ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
        return false;
    });
    return key;
}

std::string ShownCaption(std::string_view caption) {
    std::string shown;
    shown.reserve(caption.size());
    ForEachShownChar(caption, [&](char ch, bool) {
        shown.push_back(ch);
        return true;
    });
    return shown;
}

void PlaceHiddenCursor(ScreenBuffer& screen, int col, int row) {
    if (!screen.Inside(col, row)) return;
    screen.cursorVisible = false;
    screen.cursorCol = col;
    screen.cursorRow = row;
}

void PaintShadow(ScreenBuffer& screen, const Rect& window, const Rect& spared) {
    constexpr std::uint8_t kShadowAttr = MakeAttr(kGrey, kBlack);
    auto darken = [&](int col, int row) {
        if (screen.Inside(col, row) && !spared.Contains(col, row))
            screen.At(col, row).attr = kShadowAttr;
    };
    // For a window at column 10, row 5, 20 wide and 4 high, right is 30 and bottom is 9: columns
    // 30 and 31 darken in rows 6 to 9, then columns 12 to 29 in row 9.
    int right = window.col + window.width;
    int bottom = window.row + window.height;
    for (int row = window.row + 1; row <= bottom; ++row) {
        darken(right, row);
        darken(right + 1, row);
    }
    for (int col = window.col + 2; col < right; ++col) darken(col, bottom);
}

Rect ShadowedArea(const Rect& window) {
    return Rect{window.col, window.row, window.width + 2, window.height + 1};
}

}  // namespace tk
