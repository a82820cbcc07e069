// The desktop and the whole-screen drawing calls: fill character, picture
// desktop, printing without scrolling, and windows coming back over it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/application.h"
#include "toolkit/error.h"
#include "toolkit/form.h"
#include "toolkit/headless/headless.h"

namespace tk {
namespace {

// frmFront covers columns 30-49, rows 5-12.
WindowDescription FrontWindow() {
    WindowDescription description;
    description.name = "frmFront";
    description.caption = "Front";
    description.left = 30;
    description.top = 5;
    description.width = 20;
    description.height = 8;
    description.controls = {ControlRow(ControlKind::kTextBox, "txtField", kNoIndex, "", 1, 1, 10)};
    return description;
}

class ScreenDrawingTest : public ::testing::Test {
  protected:
    explicit ScreenDrawingTest(int rows = 25) : backend(rows), app(backend) {}

    const Cell& At(int col, int row) { return app.Compose().At(col, row); }
    // Draws "AB" at row 3, column 5 (1-based) in yellow on blue on a red screen.
    void DrawPicture(std::string_view text = "AB") {
        app.HideAll();
        app.SetColor(kBlack, kRed);
        app.Cls();
        app.SetColor(kYellow, kBlue);
        app.Locate(3, 5);
        app.Print(tk::Cp437Text(std::string(text)));
    }

    HeadlessBackend backend;
    App app;
};

TEST_F(ScreenDrawingTest, TheDesktopIsTheFillCharacterInTheDesktopColours) {
    app.SetAttr(kAttrDesktopChar, 177);
    app.SetAttr(kAttrDesktopFore, kYellow);
    app.SetAttr(kAttrDesktopBack, kBlue);
    const ScreenBuffer& screen = app.Compose();
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col)
            ASSERT_EQ(screen.At(col, row), (Cell{177, MakeAttr(kYellow, kBlue)}))
                << col << "," << row;
}

TEST_F(ScreenDrawingTest, AllHiddenShowsTheBareScreenAndNoWindow) {
    app.LoadDescribed(FrontWindow()).Show();
    Cell window = At(35, 8);
    DrawPicture();
    EXPECT_TRUE(app.AllHidden());
    EXPECT_EQ(At(4, 2), (Cell{'A', MakeAttr(kYellow, kBlue)}));
    EXPECT_EQ(At(5, 2), (Cell{'B', MakeAttr(kYellow, kBlue)}));
    EXPECT_EQ(At(35, 8), (Cell{' ', MakeAttr(kBlack, kRed)}));
    app.ShowAll();
    EXPECT_EQ(At(35, 8), window);
    // Without attribute 7 at 0 the picture was only drawn, not kept.
    EXPECT_EQ(At(4, 2).ch, 176);
}

TEST_F(ScreenDrawingTest, AttributeSevenAtZeroKeepsThePictureAsTheDesktop) {
    app.LoadDescribed(FrontWindow()).Show();
    Cell window = At(35, 8);
    DrawPicture();
    app.SetAttr(kAttrDesktopChar, 0);
    app.ShowAll();
    EXPECT_EQ(At(4, 2), (Cell{'A', MakeAttr(kYellow, kBlue)}));
    EXPECT_EQ(At(0, 24), (Cell{' ', MakeAttr(kBlack, kRed)}));
    EXPECT_EQ(At(35, 8), window);

    // A second picture replaces the first although attribute 7 is 0 already.
    DrawPicture("CD");
    app.SetAttr(kAttrDesktopChar, 0);
    app.ShowAll();
    EXPECT_EQ(At(4, 2).ch, 'C');

    // Drawing after the snapshot changes the bare screen, not the desktop.
    app.HideAll();
    app.Locate(1, 1);
    app.Print(tk::Cp437Text("Z"));
    app.ShowAll();
    EXPECT_EQ(At(0, 0), (Cell{' ', MakeAttr(kBlack, kRed)}));

    app.SetAttr(kAttrDesktopChar, 177);
    EXPECT_EQ(At(4, 2).ch, 177);
}

// Fill character 0 keeps what the desktop shows at that moment: a fill
// character on it stays, and a picture drawn before it is not brought back.
TEST_F(ScreenDrawingTest, AttributeSevenAtZeroKeepsWhatTheDesktopShowsNow) {
    app.LoadDescribed(FrontWindow()).Show();
    DrawPicture();
    app.SetAttr(kAttrDesktopChar, 0);
    app.ShowAll();
    app.SetAttr(kAttrDesktopChar, 2);
    app.SetAttr(kAttrDesktopFore, kYellow);
    EXPECT_EQ(At(4, 2), (Cell{2, MakeAttr(kYellow, kBlack)}));
    app.SetAttr(kAttrDesktopChar, 0);
    for (auto [col, row] : {std::pair{4, 2}, {0, 0}, {79, 24}})
        EXPECT_EQ(At(col, row), (Cell{2, MakeAttr(kYellow, kBlack)})) << col << "," << row;
    // Kept as it was shown: later desktop colours do not change it, nor a second 0.
    app.SetAttr(kAttrDesktopFore, kGreen);
    app.SetAttr(kAttrDesktopChar, 0);
    EXPECT_EQ(At(4, 2), (Cell{2, MakeAttr(kYellow, kBlack)}));
}

TEST_F(ScreenDrawingTest, TheBareScreenStartsAsTheDesktop) {
    app.SetAttr(kAttrDesktopChar, 2);
    app.LoadDescribed(FrontWindow()).Show();
    app.HideAll();
    EXPECT_EQ(At(35, 8).ch, 2);
    EXPECT_EQ(At(0, 0).ch, 2);
}

TEST_F(ScreenDrawingTest, PrintingNeverScrolls) {
    app.HideAll();
    app.Cls();
    app.Locate(1, 1);
    app.Print(tk::Cp437Text("top"));
    // A line ending in column 80 of the last row: nothing moves up.
    app.Locate(25, 71);
    app.Print(tk::Cp437Text("0123456789"));
    EXPECT_EQ(At(79, 24).ch, '9');
    EXPECT_EQ(At(0, 0).ch, 't');
    EXPECT_EQ(At(0, 23).ch, ' ');
    // The line end stayed on the last row, at column 1.
    app.Print(tk::Cp437Text("x"), false);
    EXPECT_EQ(At(0, 24).ch, 'x');
    EXPECT_EQ(At(0, 0).ch, 't');
}

TEST_F(ScreenDrawingTest, PrintMovesRightAndALineEndToTheNextRow) {
    app.HideAll();
    app.Cls();
    app.Locate(2, 3);
    app.Print(tk::Cp437Text("ab"), false);
    app.Print(tk::Cp437Text("cd"));
    app.Print(tk::Cp437Text("ef"));
    EXPECT_EQ(At(2, 1).ch, 'a');
    EXPECT_EQ(At(5, 1).ch, 'd');
    EXPECT_EQ(At(0, 2).ch, 'e');
}

TEST_F(ScreenDrawingTest, ClsBlanksInTheCurrentColoursAndHomesTheCursor) {
    app.HideAll();
    app.SetColor(kWhite, kGreen);
    app.Locate(10, 10);
    app.Cls();
    app.Print(tk::Cp437Text("x"));
    EXPECT_EQ(At(0, 0), (Cell{'x', MakeAttr(kWhite, kGreen)}));
    EXPECT_EQ(At(79, 24), (Cell{' ', MakeAttr(kWhite, kGreen)}));
}

TEST_F(ScreenDrawingTest, OutOfRangeDrawingIsARunTimeError) {
    app.HideAll();
    app.Cls();
    for (auto [row, col] : std::vector<std::pair<int, int>>{{0, 1}, {26, 1}, {1, 0}, {1, 81}}) {
        SCOPED_TRACE(std::to_string(row) + "," + std::to_string(col));
        EXPECT_THROW(app.Locate(row, col), RuntimeError);
    }
    EXPECT_THROW(app.SetColor(16, 0), RuntimeError);
    EXPECT_THROW(app.SetColor(0, -1), RuntimeError);
    // A text that would pass column 80 writes nothing at all.
    app.Locate(1, 79);
    EXPECT_THROW(app.Print(tk::Cp437Text("abc")), RuntimeError);
    EXPECT_EQ(At(78, 0).ch, ' ');
    app.Locate(1, 80);
    EXPECT_NO_THROW(app.Print(tk::Cp437Text("z"), false));
    EXPECT_THROW(app.Print(tk::Cp437Text("y")), RuntimeError);
}

// Drawing from inside a modal window, as a wallpaper is drawn from the
// Control Panel: the window comes back and can take the focus.
TEST_F(ScreenDrawingTest, AModalWindowComesBackAfterTheDrawing) {
    app.Register("frmFront", FrontWindow);
    backend.Then([this] {
        int presents = backend.Presents();
        app.HideAll();
        app.DoEvents();
        EXPECT_EQ(backend.Presents(), presents);  // no blink of a screen without windows
        const ScreenBuffer& bare = app.Compose();
        for (int col = 30; col < 35; ++col)  // the desktop where the window stood
            EXPECT_EQ(bare.At(col, 5).ch, 176) << col;
        app.SetColor(kWhite, kBlack);
        app.Cls();
        app.Locate(1, 1);
        app.Print(tk::Cp437Text("Picture"));
        app.SetAttr(kAttrDesktopChar, 0);
        app.ShowAll();
        app.DoEvents();
        EXPECT_EQ(backend.Text(0, 0, 7), "Picture");
        Form* front = app.Find("frmFront");
        ASSERT_NE(front, nullptr);
        EXPECT_TRUE(front->Visible());
        EXPECT_NE(backend.Text(30, 5, 20).find("Front"), std::string::npos);
        (*front)("txtField").SetFocus();
        EXPECT_EQ(front->ActiveControl(), &(*front)("txtField"));
        front->Unload();
    });
    app.Show("frmFront", ShowMode::kModal);
    EXPECT_FALSE(app.IsLoaded("frmFront"));
}

class TallScreenDrawingTest : public ScreenDrawingTest {
  protected:
    TallScreenDrawingTest() : ScreenDrawingTest(50) {}
};

TEST_F(TallScreenDrawingTest, TheBareScreenHasEveryRow) {
    app.HideAll();
    app.SetColor(kWhite, kBlue);
    app.Cls();
    app.Locate(50, 80);
    app.Print(tk::Cp437Text("!"));
    app.SetAttr(kAttrDesktopChar, 0);
    app.ShowAll();
    EXPECT_EQ(At(79, 49), (Cell{'!', MakeAttr(kWhite, kBlue)}));
    EXPECT_EQ(At(0, 49).Back(), kBlue);
}

// The status line: the last row, menu colours, over the desktop and under
// the windows, cut with a mark instead of wrapped; no text, no line.
TEST_F(ScreenDrawingTest, TheStatusLineStandsOnTheLastRowUnderTheWindowsCutWithAMark) {
    app.SetAttr(kAttrMenuBack, kCyan);
    app.SetAttr(kAttrMenuFore, kRed);
    const ScreenBuffer desktop = app.Compose();
    const std::uint8_t menu = MakeAttr(kRed, kCyan);
    struct Case {
        std::string text;
        std::string lastRow;  // the cells' characters, as code page 437
    };
    const std::string exact(79, 'x');
    const Case cases[] = {
        {"Saved.", " Saved." + std::string(73, ' ')},
        {exact, " " + exact},
        {exact + "y", " " + std::string(78, 'x') + "\xAF"},
        {exact + "yz more", " " + std::string(78, 'x') + "\xAF"},
    };
    for (const Case& c : cases) {
        app.SetStatusLine([&c] { return c.text; });
        const ScreenBuffer& screen = app.Compose();
        std::string row;
        for (int col = 0; col < kScreenColumns; ++col) {
            row += static_cast<char>(screen.At(col, 24).ch);
            ASSERT_EQ(screen.At(col, 24).attr, menu) << c.text;
        }
        EXPECT_EQ(row, c.lastRow);
        for (int col = 0; col < kScreenColumns; ++col)
            ASSERT_EQ(screen.At(col, 23), desktop.At(col, 23)) << "nothing wraps";
    }

    WindowDescription low = FrontWindow();
    low.top = 20;  // down to row 27: over the status line's row
    app.LoadDescribed(low).Show();
    const ScreenBuffer& covered = app.Compose();
    EXPECT_NE(covered.At(30, 24).attr, menu);
    EXPECT_NE(covered.At(49, 24).ch, 'x');
    EXPECT_EQ(covered.At(29, 24).attr, menu);

    app.SetStatusLine([] { return std::string(); });
    const ScreenBuffer& none = app.Compose();
    for (int col = 0; col < 30; ++col) EXPECT_EQ(none.At(col, 24), desktop.At(col, 24));
}

}  // namespace
}  // namespace tk
