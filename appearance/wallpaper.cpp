/*
 * Puts the chosen wallpaper on the desktop, either as a fill character held in a screen attribute
 * or as a picture printed on the bare screen. ApplyWallpaper sorts a list index into one of the
 * two; DrawWallpaper hides the windows, clears the screen, runs one painter and shows the windows
 * again. The painters build each row as a code page 437 string, one byte per column, so string
 * lengths serve as widths. Start rows and row counts depend on the screen height and must be
 * changed together.
 */
#include "appearance/wallpaper.h"

#include <string>
#include <string_view>
#include <vector>

#include "vexlan/version.h"

namespace vexlan {
namespace {

// Code page 437 box-drawing and block characters.
constexpr char kHorizontal = '\xC4';
constexpr char kVertical = '\xB3';
constexpr char kTopLeft = '\xDA';
constexpr char kTopRight = '\xBF';
constexpr char kBottomLeft = '\xC0';
constexpr char kBottomRight = '\xD9';
constexpr char kTeeDown = '\xC2';
constexpr char kTeeUp = '\xC1';
constexpr char kBlock = '\xDB';

// The logo's panes use absolute columns worked out from this value, so moving it means moving them
// too.
constexpr int kPictureLeft = 20;

// `count` must not be negative: the cast would turn it into a huge size and the string constructor
// would throw.
std::string Repeat(char ch, int count) {
    return std::string(static_cast<std::size_t>(count), ch);
}

// Writes lines one row each from (top, left); rows below the screen are left out.
void PrintLines(tk::App& app, int top, int left, const std::vector<std::string>& lines) {
    int row = top;
    for (const std::string& line : lines) {
        if (row > app.ScreenHeight()) break;
        app.Locate(row++, left);
        app.Print(tk::Cp437Text(line), false);
    }
}

// --- Logo: a framed banner with a four-pane window and three lines of text.

constexpr int kBannerInner = 34;
constexpr std::array<std::string_view, 2> kLogoText = {"VEXLAN EDITOR", "Saved-game editor"};

// An odd remainder goes to the right: the 13 letters of "VEXLAN EDITOR" in 34 columns get 10
// blanks before and 11 after. The text may not be longer than `width`.
std::string Centered(std::string_view text, int width) {
    int left = (width - static_cast<int>(text.size())) / 2;
    std::string line = Repeat(' ', left) + std::string(text);
    return line + Repeat(' ', width - static_cast<int>(line.size()));
}

// `inner` has to be kBannerInner wide; with the two sides and two outer blanks that makes 38
// columns, the same as a margin line.
std::string BannerSide(const std::string& inner) {
    return std::string(" ") + kVertical + inner + kVertical + " ";
}

std::string BannerEdge(char left, char right) {
    return std::string(" ") + left + Repeat(kHorizontal, kBannerInner) + right + " ";
}

enum class Banner { kMargin, kTop, kSide, kBar, kMullion, kText1, kText2, kText3, kBottom };

std::string BannerLine(Banner kind) {
    // Both patterns fill the 34 inner columns: the bar as 7 + 20 + 7, the mullion line as four
    // gaps of 7 and three posts of 2. The bar's 20 columns span the three posts and the two
    // openings between them.
    const std::string gap = Repeat(' ', 7);
    const std::string post = Repeat(kBlock, 2);
    switch (kind) {
        case Banner::kMargin:
            return Repeat(' ', kBannerInner + 4);
        case Banner::kTop:
            return BannerEdge(kTopLeft, kTopRight);
        case Banner::kSide:
            return BannerSide(Repeat(' ', kBannerInner));
        case Banner::kBar:
            return BannerSide(gap + Repeat(kBlock, 20) + gap);
        case Banner::kMullion:
            return BannerSide(gap + post + gap + post + gap + post + gap);
        case Banner::kText1:
            return BannerSide(Centered(kLogoText[0], kBannerInner));
        case Banner::kText2:
            return BannerSide(Centered(kLogoText[1], kBannerInner));
        case Banner::kText3:
            return BannerSide(Centered(std::string("Version ") + kVersion, kBannerInner));
        case Banner::kBottom:
            return BannerEdge(kBottomLeft, kBottomRight);
    }
    return {};
}

struct BannerRun {
    Banner kind;
    int count;
};

// The run counts add up to 21 lines for the short banner and 41 for the tall one. From row 2 they
// end on rows 22 and 42, which fits 25 and 43 screen rows.
std::vector<std::string> BannerLines(int rows) {
    using enum Banner;
    static const std::vector<BannerRun> kShort = {
        {kTop, 1},  {kSide, 1},  {kBar, 1},   {kMullion, 5}, {kBar, 1},  {kMullion, 5}, {kBar, 1},
        {kSide, 1}, {kText1, 1}, {kText2, 1}, {kText3, 1},   {kSide, 1}, {kBottom, 1}};
    static const std::vector<BannerRun> kTall = {
        {kMargin, 1},  {kTop, 1},   {kSide, 3}, {kBar, 2},    {kMullion, 8}, {kBar, 2},
        {kMullion, 8}, {kBar, 2},   {kSide, 2}, {kText1, 1},  {kSide, 1},    {kText2, 1},
        {kSide, 1},    {kText3, 1}, {kSide, 5}, {kBottom, 1}, {kMargin, 1}};
    std::vector<std::string> lines;
    for (const BannerRun& run : rows <= 25 ? kShort : kTall)
        for (int i = 0; i < run.count; ++i) lines.push_back(BannerLine(run.kind));
    return lines;
}

void DrawLogo(tk::App& app) {
    int rows = app.ScreenHeight();
    app.SetColor(tk::kBlack, tk::kWhite);
    PrintLines(app, rows >= 50 ? 4 : 2, kPictureLeft, BannerLines(rows));

    // The panes fill the openings between the bars and mullions: P is the row
    // before the top panes, H a pane's height and H + G the row before the bottom panes.
    int p = 10, g = 12, h = 8;
    // These must match the mullion runs in BannerLines. With 25 rows the banner starts at row 2
    // and its mullions cover rows 5 to 9 and 11 to 15, which are p + 1 = 5 and h + g + 1 = 11,
    // each 5 high. A changed run count or start row needs new numbers here.
    if (rows == 25) {
        p = 4, g = 5, h = 5;
    } else if (rows == 43) {
        p = 8, g = 10, h = 8;
    }
    struct Pane {
        int color;
        int firstRow;
        int col;
    };
    // The banner's inner part starts at column 22, so after a gap of 7 and a post of 2 the first
    // opening is at 31; another 7 + 2 gives 40.
    const Pane panes[] = {{tk::kRed, p + 1, 31},
                          {tk::kGreen, p + 1, 40},
                          {tk::kBlue, h + g + 1, 31},
                          {tk::kYellow, h + g + 1, 40}};
    for (const Pane& pane : panes) {
        app.SetColor(pane.color, tk::kWhite);
        PrintLines(app, pane.firstRow, pane.col, std::vector<std::string>(h, Repeat(kBlock, 7)));
    }
}

// --- Bricks: black joints on red; the vertical joints shift by four columns per row.

std::string BrickRow(int firstTeeDown, int firstTeeUp) {
    // Columns count from 1, hence the - 1 on each index. BrickRow(7, 3) puts downward tees at 7,
    // 15, 23 and upward ones at 3, 11, 19.
    std::string row = Repeat(kHorizontal, tk::kScreenColumns);
    for (int col = firstTeeDown; col <= tk::kScreenColumns; col += 8) row[col - 1] = kTeeDown;
    for (int col = firstTeeUp; col <= tk::kScreenColumns; col += 8) row[col - 1] = kTeeUp;
    return row;
}

void DrawBricks(tk::App& app) {
    // The arguments are swapped so that a downward tee at column 7 meets an upward tee at column 7
    // in the next row, forming one joint.
    const std::string rowA = BrickRow(7, 3);
    const std::string rowB = BrickRow(3, 7);
    app.SetColor(tk::kBlack, tk::kRed);
    for (int row = 1; row <= app.ScreenHeight(); ++row) {
        app.Locate(row, 1);
        app.Print(tk::Cp437Text(row % 2 == 1 ? rowA : rowB), false);
    }
}

// --- Window: a yellow four-pane window with a trail of blocks behind it.

struct WindowLine {
    // Such lines are dropped on screens of up to 25 rows: 6 of the 26 go, and the remaining 20
    // fill rows 4 to 23.
    bool tallOnly;
    std::string text;
};

std::vector<std::string> WindowLines(int rows) {
    const std::string top = std::string(1, kTopLeft) + Repeat(kHorizontal, 7) + kTopRight +
                            kTopLeft + Repeat(kHorizontal, 7) + kTopRight;
    const std::string bottom = std::string(1, kBottomLeft) + Repeat(kHorizontal, 7) + kBottomRight +
                               kBottomLeft + Repeat(kHorizontal, 7) + kBottomRight;
    const std::string panes = std::string(1, kVertical) + Repeat(kBlock, 7) + kVertical +
                              kVertical + Repeat(kBlock, 7) + kVertical;
    // Blanks and blocks add up to 61 in each use below, so from column 20 the trail keeps its
    // right edge at column 80 while its left edge moves in.
    auto trail = [](int blanks, int blocks) {
        return Repeat(' ', blanks) + Repeat(kBlock, blocks);
    };
    const WindowLine table[] = {
        {false, top},
        {false, panes + Repeat(kBlock, 2)},
        {false, panes + Repeat(kBlock, 5)},
        {true, panes + Repeat(kBlock, 7)},
        {false, panes + Repeat(kBlock, 11)},
        {false, panes + Repeat(kBlock, 14)},
        {false, panes + Repeat(kBlock, 18)},
        {false, bottom + Repeat(kBlock, 21)},
        {false, top + Repeat(kBlock, 24)},
        {false, panes + Repeat(kBlock, 27)},
        {false, panes + Repeat(kBlock, 30)},
        {true, panes + Repeat(kBlock, 32)},
        {false, panes + Repeat(kBlock, 35)},
        {false, panes + Repeat(kBlock, 37)},
        {false, panes + Repeat(kBlock, 40)},
        {false, bottom + Repeat(kBlock, 42)},
        {false, trail(1, 60)},
        {false, trail(3, 58)},
        {false, trail(5, 56)},
        {false, trail(6, 55)},
        {false, trail(8, 53)},
        {false, trail(10, 51)},
        {true, trail(11, 50)},
        {true, trail(14, 47)},
        {true, trail(16, 45)},
        {true, trail(19, 42)},
    };
    std::vector<std::string> lines;
    for (const WindowLine& line : table)
        if (rows > 25 || !line.tallOnly) lines.push_back(line.text);
    return lines;
}

void DrawWindow(tk::App& app) {
    int rows = app.ScreenHeight();
    int top = rows == 25 ? 4 : rows == 43 ? 10 : 12;
    app.SetColor(tk::kYellow, tk::kBlack);
    PrintLines(app, top, kPictureLeft, WindowLines(rows));
}

}  // namespace

// Pictures are numbered from 1, so the first index after the fills becomes mode 1. An index
// outside the list, such as -1 for no selection, changes nothing.
void ApplyWallpaper(tk::App& app, int w) {
    if (w >= 0 && w < kFillWallpaperCount) {
        app.SetAttr(tk::kAttrDesktopChar, kWallpaperFillChars[static_cast<std::size_t>(w)]);
    } else if (w >= kFillWallpaperCount && w < kWallpaperCount) {
        DrawWallpaper(app, w - kFillWallpaperCount + 1);
    }
}

void DrawWallpaper(tk::App& app, int mode) {
    // Checked before anything is hidden, so an unknown mode leaves the windows and the desktop as
    // they are.
    if (mode < kPictureLogo || mode > kPictureWindow) return;
    app.HideAll();
    // Lets the hiding take effect first, so that repainting still pending does not land on the
    // picture.
    app.DoEvents();
    app.SetColor(tk::kWhite, tk::kBlack);
    app.Cls();
    if (mode == kPictureLogo) DrawLogo(app);
    if (mode == kPictureBricks) DrawBricks(app);
    if (mode == kPictureWindow) DrawWindow(app);
    // From now on the desktop is what the bare screen shows.
    app.SetAttr(tk::kAttrDesktopChar, 0);
    app.ShowAll();
    app.DoEvents();
}

}  // namespace vexlan
