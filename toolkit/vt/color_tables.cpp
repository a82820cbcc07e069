#include "toolkit/vt/color_tables.h"

#include "toolkit/screen.h"

// Every table is made by the compiler: nothing of it is computed at start.
namespace tk::terminal {
namespace {

// The VGA text-mode palette.
constexpr std::uint32_t kPcRgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// PC colour order (blue is 1) to ANSI order (red is 1).
constexpr int kAnsiColor[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int Channel(std::uint32_t rgb, int shift) {
    return static_cast<int>((rgb >> shift) & 0xFF);
}

constexpr int Distance(std::uint32_t a, std::uint32_t b) {
    int total = 0;
    for (int shift : {16, 8, 0}) {
        int d = Channel(a, shift) - Channel(b, shift);
        total += d * d;
    }
    return total;
}

// The RGB value of entry 16-255 of the 256-colour palette.
constexpr std::uint32_t Palette256(int index) {
    if (index >= 232) {
        auto grey = static_cast<std::uint32_t>(8 + 10 * (index - 232));
        return grey << 16 | grey << 8 | grey;
    }
    constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
    int n = index - 16;
    auto level = [&](int i) { return static_cast<std::uint32_t>(kLevels[i]); };
    return level(n / 36) << 16 | level(n / 6 % 6) << 8 | level(n % 6);
}

constexpr std::array<int, 16> kNearest256 = [] {
    std::array<int, 16> table{};
    for (std::size_t pc = 0; pc < 16; ++pc) {
        int best = 16;
        for (int index = 17; index < 256; ++index)
            if (Distance(Palette256(index), kPcRgb[pc]) < Distance(Palette256(best), kPcRgb[pc]))
                best = index;
        table[pc] = best;
    }
    return table;
}();

// One colour's parameters, written out by the compiler.
class Parameter {
  public:
    constexpr void Append(std::string_view part) {
        for (char c : part) text_[size_++] = c;
    }
    constexpr void Append(int number) {
        char digits[3] = {};
        int length = 0;
        do {
            digits[length++] = static_cast<char>('0' + number % 10);
            number /= 10;
        } while (number > 0);
        while (length > 0) text_[size_++] = digits[--length];
    }
    constexpr std::string_view View() const { return {text_.data(), size_}; }

  private:
    std::array<char, 16> text_{};  // "38;2;255;255;255" at the longest
    std::size_t size_ = 0;
};

struct Parameters {
    std::array<Parameter, 16> fore;
    std::array<Parameter, 16> back;
};

// The terminal's own palette: 30-37 and 90-97 for the foreground, 40-47 and 100-107 behind.
constexpr Parameter Sixteen(int pc, bool foreground) {
    Parameter p;
    int base = foreground ? (pc < 8 ? 30 : 90) : (pc < 8 ? 40 : 100);
    p.Append(base + kAnsiColor[pc & 7]);
    return p;
}

constexpr Parameter Indexed(int entry, bool foreground) {
    Parameter p;
    p.Append(foreground ? "38;5;" : "48;5;");
    p.Append(entry);
    return p;
}

constexpr Parameter Indexed256(int pc, bool foreground) {
    return Indexed(kNearest256[static_cast<std::size_t>(pc)], foreground);
}

constexpr Parameter TrueColor(int pc, bool foreground) {
    std::uint32_t rgb = kPcRgb[pc];
    int entry = kNearest256[static_cast<std::size_t>(pc)];
    // Black and white are entries of the cube: the same colour, fewer bytes.
    if (Palette256(entry) == rgb) return Indexed(entry, foreground);
    Parameter p;
    p.Append(foreground ? "38;2;" : "48;2;");
    p.Append(Channel(rgb, 16));
    p.Append(";");
    p.Append(Channel(rgb, 8));
    p.Append(";");
    p.Append(Channel(rgb, 0));
    return p;
}

constexpr Parameters Make(Parameter (*of)(int, bool)) {
    Parameters table;
    for (int pc = 0; pc < 16; ++pc) {
        table.fore[static_cast<std::size_t>(pc)] = of(pc, true);
        table.back[static_cast<std::size_t>(pc)] = of(pc, false);
    }
    return table;
}

constexpr ColorTable Views(const Parameters& parameters) {
    ColorTable table;
    for (std::size_t pc = 0; pc < 16; ++pc) {
        table.fore[pc] = parameters.fore[pc].View();
        table.back[pc] = parameters.back[pc].View();
    }
    return table;
}

constexpr Parameters kSixteenParameters = Make(Sixteen);
constexpr Parameters kIndexed256Parameters = Make(Indexed256);
constexpr Parameters kTrueColorParameters = Make(TrueColor);
constexpr ColorTable kSixteenTable = Views(kSixteenParameters);
constexpr ColorTable kIndexed256Table = Views(kIndexed256Parameters);
constexpr ColorTable kTrueColorTable = Views(kTrueColorParameters);

// How light a colour looks: black, the dark colours, grey, white and the bright ones, bright white.
int Lightness(int color) {
    if (color == kBlack) return 0;
    if (color < kWhite) return 1;
    if (color == kGrey) return 2;
    return color == kBrightWhite ? 4 : 3;
}

}  // namespace

int Nearest256(int pcColor) {
    return kNearest256[static_cast<std::size_t>(pcColor & 0x0F)];
}

std::uint32_t PcRgb(int pcColor) {
    return kPcRgb[pcColor & 0x0F];
}

int ReadableFore(int fore, int back, Palette palette) {
    auto shown = [](int color, bool bright) { return bright ? color : color & 7; };
    int shownBack = shown(back, palette.brightBack);
    if (shown(fore, palette.brightFore) != shownBack) return fore;
    int best = -1;
    int colors = palette.brightFore ? 16 : 8;
    for (int color = 0; color < colors; ++color) {
        if (color == shownBack) continue;
        if (best < 0 ||
            Distance(kPcRgb[color], kPcRgb[fore]) < Distance(kPcRgb[best], kPcRgb[fore]))
            best = color;
    }
    return best;
}

const ColorTable& ColorTableFor(ColorMode mode) {
    switch (mode) {
        case ColorMode::kIndexed256:
            return kIndexed256Table;
        case ColorMode::kTrueColor:
            return kTrueColorTable;
        default:
            return kSixteenTable;
    }
}

// A background lighter than its text (windows, menus, buttons) in reverse
// video, so dark ones (the highlight, a selected item, the title) stand out
// from them, and so do bright letters on a light background (access keys);
// grey text (disabled items, shadows) underlined; bright text bold.
int MonochromeLook(int attr, bool relief) {
    if (attr < 0) return 0;  // the terminal's own colours
    int fore = attr & 0x0F;
    int back = attr >> 4;
    // In reverse video on a light background, as the window around it.
    if (relief) return Lightness(back) >= Lightness(kWhite) ? kLookReverse : 0;
    // Text as light as a light background is blank there: it takes the background's look.
    bool lightBack = Lightness(back) >= Lightness(kWhite);
    bool reverse = Lightness(back) > Lightness(fore) || (lightBack && back == fore);
    int look = reverse ? kLookReverse : 0;
    if (fore == kGrey)
        look |= kLookUnderline;
    else if (fore > kGrey)
        look |= kLookBold;
    return look;
}

}  // namespace tk::terminal
