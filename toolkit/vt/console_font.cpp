#include "toolkit/vt/console_font.h"

#include <utility>

#include "toolkit/cp437.h"

namespace tk::terminal {
namespace {

constexpr int kPlainFontGlyphs = 256;
constexpr std::uint8_t kFullBlock = 219;

// Each code with a double stroke and the single-line piece of the same shape.
constexpr std::pair<std::uint8_t, std::uint8_t> kDoubleLines[] = {
    {181, 180}, {182, 180}, {183, 191}, {184, 191}, {185, 180}, {186, 179}, {187, 191}, {188, 217},
    {189, 217}, {190, 217}, {198, 195}, {199, 195}, {200, 192}, {201, 218}, {202, 193}, {203, 194},
    {204, 195}, {205, 196}, {206, 197}, {207, 193}, {208, 193}, {209, 194}, {210, 194}, {211, 192},
    {212, 192}, {213, 218}, {214, 218}, {215, 197}, {216, 197},
};
// The double-line pieces the window and list frames are drawn with.
constexpr std::uint8_t kFrameDoubles[] = {205, 186, 201, 187, 200, 188, 213, 184, 212, 190};

// Glyphs that tell something only while they look unlike their partner (the
// drop-down button's triangle is not the scroll bar's arrow), with look-alikes
// to try where the font shows them the same or not at all.
struct Fallback {
    std::uint8_t code;
    std::uint8_t partner;  // 0: none
    char32_t alternatives[2];
};
constexpr Fallback kFallbacks[] = {
    {31, 25, {U'\u25BE', U'v'}},    // ▼ and ↓
    {30, 24, {U'\u25B4', U'^'}},    // ▲ and ↑
    {16, 26, {U'\u25B8', U'>'}},    // ► and →
    {17, 27, {U'\u25C2', U'<'}},    // ◄ and ←
    {254, 219, {U'\u25AA', U'*'}},  // ■ and █
    {249, 0, {U'\u00B7', U'.'}},    // ∙
    {169, 0, {U'\u00AC', U'-'}},    // ⌐
};

// What a cell's colours look like swapped, for the glyphs that have such a twin:
// a shade the other way round, a half block the other half.
constexpr std::pair<std::uint8_t, std::uint8_t> kSwappedShapes[] = {
    {176, 178}, {177, 177}, {178, 176}, {220, 223}, {223, 220}, {221, 222}, {222, 221},
};

bool IsBlank(std::uint8_t code) {
    return code == ' ' || code == 0 || code == 255;
}

bool IsDoubleLine(std::uint8_t code) {
    for (auto [doubled, single] : kDoubleLines)
        if (doubled == code) return true;
    return false;
}

bool IsLight(int color) {
    return color == kWhite || color > kGrey;
}

// The colour a double line is drawn in where the font has single lines only:
// a brighter one (bright white for black), so the focused list and the active
// window stand out. A colour already bright stays, so an inactive window's
// grey frame stays grey and unlike the active one.
int Emphasised(int fore, int back) {
    if (fore > kWhite) return fore;
    int brighter = fore == kBlack ? kBrightWhite : fore | 8;
    if (brighter != back) return brighter;
    return IsLight(back) ? kBlack : kBrightWhite;
}

// Of the eight backgrounds left, the one that stands for a bright one: its dark
// twin, but light grey for grey, since black is what highlights and titles use.
int DarkBackground(int back) {
    return back == kGrey ? kWhite : back - 8;
}

}  // namespace

const std::string* ConsoleFont::GlyphOf(char32_t ch) const {
    auto found = positions.find(ch);
    if (found == positions.end() || found->second < 0 ||
        static_cast<std::size_t>(found->second) >= glyphs.size())
        return nullptr;
    return &glyphs[static_cast<std::size_t>(found->second)];
}

ConsoleLook::ConsoleLook(const ConsoleFont& font) {
    const GlyphTable& utf8 = GlyphTable::Utf8();
    const GlyphTable& ascii = GlyphTable::Ascii();
    std::array<char32_t, 256> shownAs{};
    auto glyphOfCode = [&](std::uint8_t code) {
        char32_t shown = shownAs[code] != 0 ? shownAs[code] : Cp437ToUnicode(code);
        return font.GlyphOf(shown);
    };

    // Codes the font cannot show at all become their plain look-alikes.
    for (int code = 1; code < 256; ++code) {
        auto byte = static_cast<std::uint8_t>(code);
        if (IsBlank(byte) || font.GlyphOf(Cp437ToUnicode(byte)) != nullptr) continue;
        auto plain = static_cast<unsigned char>(ascii[byte][0]);
        if (font.GlyphOf(plain) != nullptr) shownAs[byte] = plain;
    }

    for (std::uint8_t code : kFrameDoubles) {
        const std::string* doubled = font.GlyphOf(Cp437ToUnicode(code));
        std::uint8_t single = 0;
        for (auto [d, s] : kDoubleLines)
            if (d == code) single = s;
        const std::string* plain = font.GlyphOf(Cp437ToUnicode(single));
        if (doubled == nullptr || (plain != nullptr && *doubled == *plain))
            doubleLinesByColour_ = true;
    }
    if (doubleLinesByColour_) {
        // The single pieces show the shape; the colour tells the double ones.
        for (auto [doubled, single] : kDoubleLines)
            if (font.GlyphOf(Cp437ToUnicode(doubled)) == nullptr &&
                font.GlyphOf(Cp437ToUnicode(single)) != nullptr)
                shownAs[doubled] = Cp437ToUnicode(single);
    }

    for (const Fallback& fallback : kFallbacks) {
        const std::string* partner =
            fallback.partner != 0 ? glyphOfCode(fallback.partner) : nullptr;
        auto usable = [&](char32_t ch) {
            const std::string* glyph = font.GlyphOf(ch);
            return glyph != nullptr && (partner == nullptr || *glyph != *partner);
        };
        if (usable(Cp437ToUnicode(fallback.code))) continue;
        for (char32_t alternative : fallback.alternatives) {
            if (usable(alternative)) {
                shownAs[fallback.code] = alternative;
                break;
            }
        }
    }

    bool replaced = false;
    for (char32_t ch : shownAs) replaced |= ch != 0;
    glyphs_ = replaced ? GlyphTable::Replacing(utf8, shownAs)
                       : std::shared_ptr<const GlyphTable>(&utf8, [](const GlyphTable*) {});
    for (int code = 0; code < 256; ++code)
        shown_[static_cast<std::size_t>(code)] =
            font.GlyphOf(Cp437ToUnicode(static_cast<std::uint8_t>(code))) != nullptr;
    eightBackgrounds_ = font.glyphCount > kPlainFontGlyphs;
    fullBlock_ = shown_[kFullBlock];
}

Cell ConsoleLook::Adapt(Cell cell) const {
    int fore = cell.Fore();
    int back = cell.Back();
    if (doubleLinesByColour_ && IsDoubleLine(cell.ch)) fore = Emphasised(fore, back);
    if (eightBackgrounds_ && back > kWhite) {
        std::uint8_t turned = cell.ch;
        for (auto [shape, other] : kSwappedShapes)
            if (shape == cell.ch) turned = other;
        if (IsBlank(cell.ch) && fullBlock_) {
            // A full block in the background's colour shows it exactly.
            cell.ch = kFullBlock;
            fore = back;
            back = kBlack;
        } else if (!IsBlank(cell.ch) && fore <= kWhite && shown_[turned]) {
            // The bright colour moves to the glyph; a shade or half block turns round with it.
            cell.ch = turned;
            std::swap(fore, back);
        } else {
            back = DarkBackground(back);
        }
        if (fore == back) fore ^= 8;
    }
    cell.attr = MakeAttr(fore, back);
    return cell;
}

void ConsoleLook::Adapt(ScreenBuffer& frame) const {
    if (!doubleLinesByColour_ && !eightBackgrounds_) return;
    for (int row = 0; row < frame.Rows(); ++row)
        for (int col = 0; col < frame.Columns(); ++col)
            frame.At(col, row) = Adapt(frame.At(col, row));
}

}  // namespace tk::terminal
