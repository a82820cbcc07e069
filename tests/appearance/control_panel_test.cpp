// Loading frmColors, the element list, the palettes and the check boxes.

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <set>
#include <utility>

#include "appearance/wallpaper.h"
#include "control_panel_fixture.h"
#include "screen_text.h"

namespace vexlan {
namespace {

using support::ReadFile;
using support::WriteFile;
using testing::ControlPanelTest;
using testing::kStartScheme;
using testing::kStoredScheme;

// The nine elements in list order and the attributes each one sets, written
// out as numbers so that a change to the panel's own table shows here.
struct ElementRow {
    const char* name;
    // An index into tk::AttributeValues, not a colour: Desktop has 6 here, and attribute 6 holds 7
    // in kStartScheme and 11 in kStoredScheme.
    int fore;
    int back;  // -1: the element has a foreground only
};
// The position of a row is the element's ListIndex, so the order matters as much as the numbers.
// The rows cover fifteen of the eighteen attributes; 3 (shadow), 7 (desktop fill character) and 15
// (3D) belong to the check boxes and the wallpaper list instead.
constexpr ElementRow kElementRows[] = {
    {"AccessKey", 0, -1},
    {"Active Border", 2, 1},
    {"Command Button", 4, -1},
    {"Desktop", 6, 5},
    {"Disabled Items", 8, -1},
    {"Menus", 10, 9},
    {"Menu Selected Items", 12, 11},
    {"Scrollbars", 14, 13},
    {"Title Bar", 17, 16},
};

TEST_F(ControlPanelTest, LoadsCentredWithTheStartSchemeWhenThereIsNoFile) {
    // The tops are what a height of 17 rows gives when the rows left over are halved and rounded
    // down: (25 - 17) / 2 = 4, (43 - 17) / 2 = 13, (50 - 17) / 2 = 16.
    for (auto [rows, top] : {std::pair{25, 4}, std::pair{43, 13}, std::pair{50, 16}}) {
        SCOPED_TRACE(rows);
        Start(rows);
        tk::AttributeValues before = Attrs();
        tk::Form& panel = LoadHidden();
        EXPECT_FALSE(panel.Visible());
        EXPECT_EQ(panel.Left(), 10);
        EXPECT_EQ(panel.Top(), top);
        EXPECT_EQ(Attrs(), before);
        // FoundAttr is the scheme in force before the load and LoadedAttr the one after it. With
        // no file to read, the two are equal.
        EXPECT_EQ(state_.FoundAttr, before);
        EXPECT_EQ(state_.LoadedAttr, before);
        EXPECT_EQ(panel("cboWallpaper").ListIndex(), 0);
        EXPECT_EQ(panel("cboWallpaper").ListCount(), kWallpaperCount);
        EXPECT_EQ(panel("lstColorElement").ListIndex(), 0);
        EXPECT_EQ(panel("lstColorElement").ListCount(), int(std::size(kElementRows)));
        EXPECT_FALSE(state_.SettingsChanged);
        EXPECT_FALSE(state_.Loading);
        // Loading must not create the file. The next round depends on it too, since Start keeps
        // the same settings directory.
        EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
    }
}

TEST_F(ControlPanelTest, LoadAppliesTheStoredSchemeAndWallpaper) {
    StoreSettings(kStoredScheme, 3);  // Faces
    tk::AttributeValues before = Attrs();
    tk::Form& panel = LoadHidden();
    tk::AttributeValues expected = kStoredScheme;
    // The wallpaper decides the fill character: the file holds 177 for attribute 7, but selecting
    // wallpaper 3 puts that wallpaper's own character in its place.
    expected[tk::kAttrDesktopChar] = kWallpaperFillChars[3];
    EXPECT_EQ(Attrs(), expected);
    EXPECT_EQ(state_.FoundAttr, before);
    EXPECT_EQ(state_.LoadedAttr, expected);
    EXPECT_EQ(state_.LoadedWallpaper, 3);
    EXPECT_EQ(panel("cboWallpaper").ListIndex(), 3);
    // The attributes count -1 as on and 0 as off, the check boxes 1 and 0: the stored 0 in
    // attribute 15 clears 3D, the stored -1 in attribute 3 ticks the shadow.
    EXPECT_EQ(panel("chkThreeD").Value(), 0);
    EXPECT_EQ(panel("chkShadow").Value(), 1);
    // Filling the controls from the file runs through the same list and check boxes a user
    // changes, yet must not count as a change.
    EXPECT_FALSE(state_.SettingsChanged);
}

// Every broken file puts back the scheme in force before the load and selects "Default".
TEST_F(ControlPanelTest, AnyReadFailureRestoresTheSchemeInForceAndSelectsDefault) {
    std::string good = FormatSettingsText(kStoredScheme, 2);
    auto withLine = [&](int line, const std::string& text) {
        std::string bytes;
        std::size_t at = 0;
        for (int i = 1; i <= kSettingsValueCount; ++i) {
            // The 2 takes in the CR LF, so a copied line keeps its ending and the next search
            // starts on the following line.
            std::size_t end = good.find("\r\n", at) + 2;
            bytes += i == line ? text + "\r\n" : good.substr(at, end - at);
            at = end;
        }
        return bytes;
    };
    const std::pair<const char*, std::string> cases[] = {
        {"18 lines", good.substr(0, good.rfind(" 2 \r\n"))},
        // Line 18 (the title's foreground) could pass for a wallpaper number.
        {"18 lines, the last a wallpaper number",
         withLine(18, " 3 ").substr(0, withLine(18, " 3 ").rfind(" 2 \r\n"))},
        {"16 on line 5", withLine(5, " 16 ")},
        {"256 as the fill character", withLine(8, " 256 ")},
        {"a word", withLine(10, "blue")},
        {"wallpaper 8", withLine(19, " 8 ")},
        {"wallpaper -2", withLine(19, "-2 ")},
        {"a million digits", withLine(3, std::string(1'000'000, '9'))},
        {"an empty file", ""},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        Start();
        // A scheme that differs from the toolkit's own in two places, 12 for 15 and 1 for 0, tells
        // restoring what was in force apart from falling back to the start scheme.
        tk::AttributeValues inForce = kStartScheme;
        inForce[tk::kAttrAccessKeyFore] = 12;  // not the toolkit's start value
        inForce[tk::kAttrDesktopBack] = 1;
        // Must come before LoadHidden, which takes the scheme it finds as the one to put back.
        SetAttrs(inForce);
        WriteFile(SettingsFile(), bytes);
        tk::Form& panel = LoadHidden();
        EXPECT_EQ(Attrs(), inForce);
        EXPECT_EQ(panel("cboWallpaper").ListIndex(), 0);
        EXPECT_EQ(state_.LoadedAttr, inForce);
        EXPECT_FALSE(state_.SettingsChanged);
        // The unreadable file stays as it was, byte for byte; loading does not replace it with
        // good values.
        EXPECT_EQ(ReadFile(SettingsFile()), bytes);
    }
}

// -1 on the last line is the list's own "nothing selected": the scheme stays applied.
TEST_F(ControlPanelTest, AStoredWallpaperOfMinusOneSelectsNothingAndKeepsTheScheme) {
    Start();
    WriteFile(SettingsFile(), FormatSettingsText(kStoredScheme, -1));
    tk::Form& panel = LoadHidden();
    // With no wallpaper selected nothing overrides the fill character, so the stored 177 survives,
    // unlike in the load with wallpaper 3.
    EXPECT_EQ(Attrs(), kStoredScheme);
    EXPECT_EQ(panel("cboWallpaper").ListIndex(), -1);
    EXPECT_EQ(state_.LoadedWallpaper, -1);
}

// Choosing an element in the list and then a cell of each palette sets that
// element's attributes and no other; a foreground-only element's hidden
// background palette takes no click.
TEST_F(ControlPanelTest, EachElementsPaletteCellsSetItsOwnAttributes) {
    constexpr int kFore = 12, kBack = 3;  // in no attribute of the start scheme
    for (int position = 0; position < int(std::size(kElementRows)); ++position) {
        const ElementRow& row = kElementRows[position];
        SCOPED_TRACE(row.name);
        Start();
        LoadHidden();
        // The list starts at 0 and each Down moves one element, so three of them reach Desktop.
        for (int i = 0; i < position; ++i) Script().Key(tk::kKeyDown);  // the list has the focus
        // ClickOn works out the screen position now, while the script is being queued, so the
        // panel has to be loaded already. The click itself happens in ShowModal.
        ClickOn(Cell(true, kFore));
        ClickOn(Cell(false, kBack));
        // Capturing by reference is fine here, as ShowModal runs the step before this round of the
        // loop ends.
        Then([&] {
            EXPECT_EQ(Panel()("lstColorElement").ListIndex(), position);
            EXPECT_EQ(Panel()("lstColorElement").List(position), row.name);
            EXPECT_EQ(Panel()("fraBC").Visible(), row.back >= 0);
            // For Desktop this expects attribute 6 to become 12 and attribute 5 to become 3, with
            // the other sixteen as they started. For AccessKey the second click must leave no
            // trace.
            tk::AttributeValues expected = kStartScheme;
            expected[std::size_t(row.fore)] = kFore;
            if (row.back >= 0) expected[std::size_t(row.back)] = kBack;
            EXPECT_EQ(Attrs(), expected);
        });
        ShowModal();
        // Without this, a panel that closed early would leave the queued expectations unrun and
        // the test would still pass.
        EXPECT_TRUE(Script().ScriptDone());
    }
}

TEST_F(ControlPanelTest, EachElementShowsItsColoursInTheSampleAndTheMarks) {
    StoreSettings(kStoredScheme, 1);  // Shading 1 keeps the stored fill character
    tk::Form& panel = LoadHidden();
    for (int element = 0; element < int(std::size(kElementRows)); ++element) {
        const ElementRow& row = kElementRows[element];
        SCOPED_TRACE(row.name);
        panel("lstColorElement").SetListIndex(element);
        int fore = row.fore;
        bool hasBack = row.back >= 0;
        int back = hasBack ? kStoredScheme[std::size_t(row.back)] : 0;
        EXPECT_EQ(panel("fraBC").Visible(), hasBack);
        EXPECT_EQ(panel("lblSample").ForeColor(), kStoredScheme[std::size_t(fore)]);
        // A foreground-only element is shown on 7 in the sample, although its BackCell falls back
        // to 0.
        EXPECT_EQ(panel("lblSample").BackColor(), hasBack ? back : 7);
        EXPECT_EQ(state_.ForeCell, kStoredScheme[std::size_t(fore)]);
        EXPECT_EQ(state_.BackCell, back);
        for (int i = 0; i < 16; ++i) {
            // One tab stop per palette, at the mark: this is what lets Tab enter a palette at the
            // marked cell and leave it with the next press.
            EXPECT_EQ(Cell(true, i).TabStop(), i == state_.ForeCell) << i;
            EXPECT_EQ(Cell(false, i).TabStop(), i == state_.BackCell) << i;
        }
    }
    // Walking through the list only displays colours; it must neither write an attribute nor count
    // as a change.
    EXPECT_EQ(Attrs(), kStoredScheme);
    EXPECT_FALSE(state_.SettingsChanged);
}

// The marked cell shows "┌┐" over "└┘" in the cell's own fore colour; the others are plain.
void ExpectMarkedOnly(const tk::ScreenBuffer& screen, tk::Form& panel, bool foreground, int mark) {
    for (int i = 0; i < 16; ++i) {
        const tk::Control& cell = panel(foreground ? "picFColor" : "picBColor", i);
        int col = cell.ScreenCol(), row = cell.ScreenRow();
        // Glyphs takes the row before the column, At below takes the column before the row.
        std::string top = testing::Glyphs(screen, row + 1, col + 1, 2);
        std::string bottom = testing::Glyphs(screen, row + 2, col + 1, 2);
        if (i == mark) {
            EXPECT_EQ(top + bottom, "┌┐└┘") << i;
            // The mark has to stand out from the cell: 15 on the cells 0, 1, 6 and 8, and 0 on the
            // other twelve.
            bool dark = i == 0 || i == 1 || i == 6 || i == 8;
            EXPECT_EQ(screen.At(col, row).attr, tk::MakeAttr(dark ? 15 : 0, i)) << i;
        } else {
            EXPECT_EQ(top + bottom, "    ") << i;
            // A plain cell holds blanks, so its background is what can be seen; the cell's index
            // is also its colour.
            EXPECT_EQ(screen.At(col, row).Back(), i) << i;
        }
    }
}

TEST_F(ControlPanelTest, ArrowKeysMoveTheMarkWithTheirWraps) {
    struct Case {
        int from;
        int key;
        int to;
    };
    // The cells act as one ring of sixteen in rows of eight. Right and Left step by 1 across the
    // row ends, 7 to 8 and 15 to 0. Up and Down step by 8 and wrap: 11 + 8 = 19 comes round to 3,
    // and 3 - 8 = -5 to 11.
    const Case cases[] = {
        {15, tk::kKeyRight, 0}, {7, tk::kKeyRight, 8}, {0, tk::kKeyLeft, 15}, {8, tk::kKeyLeft, 7},
        {3, tk::kKeyDown, 11},  {11, tk::kKeyDown, 3}, {3, tk::kKeyUp, 11},   {11, tk::kKeyUp, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " key " << c.key);
        Start();
        LoadHidden();
        ClickOn(Cell(true, c.from));
        Script().Key(c.key);
        Then([&] {
            EXPECT_EQ(state_.ForeCell, c.to);
            EXPECT_EQ(App().GetAttr(tk::kAttrAccessKeyFore), c.to);
            EXPECT_EQ(Panel()("lblSample").ForeColor(), c.to);
            EXPECT_EQ(Panel().ActiveControl(), &Cell(true, c.to));
            EXPECT_EQ(Panel()("fraFC").Caption(), "* &ForeColor");
            for (int i = 0; i < 16; ++i) EXPECT_EQ(Cell(true, i).TabStop(), i == c.to) << i;
            ExpectMarkedOnly(App().Compose(), Panel(), true, c.to);
            // Holds even for Left from 0, which ends on 15, the very colour that was loaded: the
            // flag records that something was set, not that the result differs.
            EXPECT_TRUE(state_.SettingsChanged);
        });
        ShowModal();
        EXPECT_TRUE(Script().ScriptDone());
    }
}

TEST_F(ControlPanelTest, BackgroundPaletteMovesTheElementsBackground) {
    StoreSettings(kStoredScheme, 0);
    LoadHidden();
    Panel()("lstColorElement").SetListIndex(3);  // Desktop: background attribute 5 holds 3
    ClickOn(Cell(false, 3));
    // From 3, Up wraps to 11 and Left goes on to 10.
    Script().Key(tk::kKeyUp).Key(tk::kKeyLeft);
    Then([&] {
        EXPECT_EQ(state_.BackCell, 10);
        EXPECT_EQ(App().GetAttr(tk::kAttrDesktopBack), 10);
        EXPECT_EQ(App().GetAttr(tk::kAttrDesktopFore), kStoredScheme[6]);
        EXPECT_EQ(Panel()("lblSample").BackColor(), 10);
        EXPECT_EQ(Panel()("fraBC").Caption(), "* &BackColor");
        ExpectMarkedOnly(App().Compose(), Panel(), false, 10);
    });
    ShowModal();
    EXPECT_TRUE(Script().ScriptDone());
}

TEST_F(ControlPanelTest, OtherKeysInAPaletteChangeNothing) {
    LoadHidden();
    tk::AttributeValues before = Attrs();
    Script().Key(tk::kKeyTab);  // from the element list to the marked foreground cell
    for (int key : {int('A'), int(tk::kKeyHome), int(tk::kKeyPageDown), int(tk::kKeyF2),
                    int(tk::kKeyDelete), int(tk::kKeyInsert)})
        Script().Key(key);
    // Letters of the window's access keys do nothing here either.
    Script().Type("a1 odcts");
    Then([&] {
        // Of the letters typed, o and c would close the panel, and d, t and s would act on the
        // scheme, if they worked as access keys without Alt.
        EXPECT_TRUE(App().IsLoaded("frmColors"));
        EXPECT_FALSE(std::filesystem::exists(state_.settingsDir / "VXLN2.INI"));
        EXPECT_EQ(Panel().ActiveControl(), &Cell(true, 15));
        EXPECT_EQ(Attrs(), before);
        EXPECT_EQ(state_.ForeCell, 15);
        EXPECT_FALSE(state_.SettingsChanged);
        ExpectMarkedOnly(App().Compose(), Panel(), true, 15);
    });
    // The shift state is not looked at: shifted arrows move as plain ones.
    Script().Key(tk::kKeyRight, tk::kShift).Key(tk::kKeyRight, tk::kCtrl);
    Then([&] {
        // From 15 the first Right wraps to 0 and the second reaches 1.
        EXPECT_EQ(state_.ForeCell, 1);
        EXPECT_EQ(App().GetAttr(tk::kAttrAccessKeyFore), 1);
    });
    ShowModal();
    EXPECT_TRUE(Script().ScriptDone());
}

TEST_F(ControlPanelTest, TabEntersEachPaletteAtItsMarkAndTheStarFollowsTheFocus) {
    StoreSettings(kStoredScheme, 0);
    LoadHidden();
    Panel()("lstColorElement").SetListIndex(1);  // Active Border: 15 on 1
    // The Tab presses are counted from the element list, so the focus is put there first.
    Panel()("lstColorElement").SetFocus();
    Script().Key(tk::kKeyTab);
    Then([&] {
        EXPECT_EQ(Panel().ActiveControl(), &Cell(true, 15));
        EXPECT_EQ(Panel()("fraFC").Caption(), "* &ForeColor");
        EXPECT_EQ(Panel()("fraBC").Caption(), "&BackColor");
    });
    Script().Key(tk::kKeyTab);
    Then([&] {
        EXPECT_EQ(Panel().ActiveControl(), &Cell(false, 1));
        EXPECT_EQ(Panel()("fraFC").Caption(), "&ForeColor");
        EXPECT_EQ(Panel()("fraBC").Caption(), "* &BackColor");
    });
    Script().Key(tk::kKeyTab);
    Then([&] {
        // One Tab leaves the background palette, since its other fifteen cells are no tab stops.
        EXPECT_EQ(Panel().ActiveControl(), &Panel()("chkThreeD"));
        EXPECT_EQ(Panel()("fraBC").Caption(), "&BackColor");
    });
    ShowModal();
    EXPECT_TRUE(Script().ScriptDone());
}

TEST_F(ControlPanelTest, PaletteClicksSetTheSelectedElementsColours) {
    LoadHidden();
    Panel()("lstColorElement").SetListIndex(8);  // Title Bar: 17 on 16
    ClickOn(Cell(true, 12));
    ClickOn(Cell(false, 3));
    Then([&] {
        EXPECT_EQ(App().GetAttr(tk::kAttrTitleFore), 12);
        EXPECT_EQ(App().GetAttr(tk::kAttrTitleBack), 3);
        EXPECT_EQ(Panel()("lblSample").ForeColor(), 12);
        EXPECT_EQ(Panel()("lblSample").BackColor(), 3);
        EXPECT_EQ(state_.ForeCell, 12);
        EXPECT_EQ(state_.BackCell, 3);
        EXPECT_TRUE(state_.SettingsChanged);
        // Putting the two title colours back must give the loaded scheme again, which shows that
        // the clicks touched no other attribute.
        tk::AttributeValues others = Attrs();
        others[tk::kAttrTitleFore] = kStartScheme[tk::kAttrTitleFore];
        others[tk::kAttrTitleBack] = kStartScheme[tk::kAttrTitleBack];
        EXPECT_EQ(others, state_.LoadedAttr);
    });
    ShowModal();
    EXPECT_TRUE(Script().ScriptDone());
}

TEST_F(ControlPanelTest, CheckBoxesSwitchTheLookAndTheShadow) {
    LoadHidden();
    AltKey('T');
    Then([&] {
        EXPECT_EQ(App().GetAttr(tk::kAttrThreeD), 0);
        EXPECT_EQ(App().GetAttr(tk::kAttrShadow), -1);
        EXPECT_TRUE(state_.SettingsChanged);
    });
    // Shadow goes off and 3D comes on again, so each box is seen to switch without moving the
    // other.
    AltKey('S');
    AltKey('T');
    Then([&] {
        EXPECT_EQ(App().GetAttr(tk::kAttrThreeD), -1);
        EXPECT_EQ(App().GetAttr(tk::kAttrShadow), 0);
    });
    ShowModal();
    EXPECT_TRUE(Script().ScriptDone());
}

TEST_F(ControlPanelTest, APictureDrawnFromThePanelLeavesItOnScreenWithTheListFocused) {
    LoadHidden();
    // Queued as a step so that the picture is chosen while the panel is on screen, not while it is
    // still hidden.
    Then([&] { Panel()("cboWallpaper").SetListIndex(6); });  // Bricks
    Then([&] {
        // A picture wallpaper has fill character 0.
        EXPECT_EQ(App().GetAttr(tk::kAttrDesktopChar), 0);
        EXPECT_TRUE(Panel().Visible());
        EXPECT_FALSE(App().AllHidden());
        EXPECT_EQ(Panel().ActiveControl(), &Panel()("cboWallpaper"));
        // The panel starts at column 10, so these first eight glyphs of the top row show the
        // desktop.
        EXPECT_EQ(testing::Glyphs(App().Compose(), 1, 1, 8), "──┴───┬─");
        EXPECT_TRUE(state_.SettingsChanged);
    });
    ShowModal();
    EXPECT_TRUE(Script().ScriptDone());
}

TEST_F(ControlPanelTest, EachPaletteFillsItsFrameExactly) {
    tk::Form& panel = LoadHidden();
    // Active Border has both colours, so both frames are in use.
    panel("lstColorElement").SetListIndex(1);
    for (bool foreground : {true, false}) {
        const tk::Control& frame = panel(foreground ? "fraFC" : "fraBC");
        std::set<std::pair<int, int>> covered;
        for (int i = 0; i < 16; ++i) {
            const tk::Control& cell = Cell(foreground, i);
            for (int r = 0; r < cell.Height(); ++r)
                for (int c = 0; c < cell.Width(); ++c)
                    EXPECT_TRUE(
                        covered.insert({cell.ScreenCol() + c, cell.ScreenRow() + r}).second);
        }
        // The client area: inside the frame's one-cell border.
        std::set<std::pair<int, int>> client;
        for (int r = 1; r < frame.Height() - 1; ++r)
            for (int c = 1; c < frame.Width() - 1; ++c)
                client.insert({frame.ScreenCol() + c, frame.ScreenRow() + r});
        EXPECT_EQ(covered, client);
    }
}

// A plain letter on the closed wallpaper list picks the next wallpaper that
// starts with it and never presses OK, Cancel, Default or a check box of the
// panel, though their access keys are those letters; Alt+letter still does.
TEST_F(ControlPanelTest, LettersOnTheClosedWallpaperListPickWallpapersNotButtons) {
    LoadHidden();
    AltKey('W');  // the label's access key: the focus goes to the list
    struct Step {
        char letter;
        int wallpaper;
    };
    // Default, Shading 1, Shading 2, Faces, Dots, Logo, Bricks, Window.
    const Step steps[] = {{'o', 0}, {'c', 0}, {'t', 0}, {'s', 1}, {'S', 2},
                          {'d', 4}, {'d', 0}, {'o', 0}, {'f', 3}};
    // No name starts with o, c or t, so those leave the choice alone. From Default, s finds
    // Shading 1 and S, case ignored, Shading 2; d goes forward to Dots, and again d wraps round to
    // Default.
    for (const Step& step : steps) {
        Script().Type(std::string(1, step.letter));
        // The step is captured by copy because the lambda runs in ShowModal, after the loop
        // variable is gone.
        Then([&, step] {
            SCOPED_TRACE(std::string("letter ") + step.letter);
            // Stops this step if a letter closed the panel; Panel() would throw otherwise.
            ASSERT_TRUE(PanelLoaded());
            EXPECT_TRUE(Panel().Visible());
            EXPECT_FALSE(App().HasOverlay());
            EXPECT_EQ(Panel().ActiveControl(), &Panel()("cboWallpaper"));
            EXPECT_EQ(Panel()("cboWallpaper").ListIndex(), step.wallpaper);
            EXPECT_EQ(App().GetAttr(tk::kAttrDesktopChar),
                      kWallpaperFillChars[static_cast<std::size_t>(step.wallpaper)]);
            EXPECT_EQ(Panel()("chkThreeD").Value(), 1);
            EXPECT_EQ(Panel()("chkShadow").Value(), 1);
            EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
        });
    }
    AltKey('S');
    Then([&] { EXPECT_EQ(Panel()("chkShadow").Value(), 0); });
    Script().Key(tk::kKeyEscape);  // changed: the save question
    // Answers the question with No, so the panel closes and no file is written.
    Script().Type("n");
    ShowModal();
    EXPECT_TRUE(Script().ScriptDone());
    EXPECT_FALSE(PanelLoaded());
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
}

// With a picture stored, choosing "Default" in the list and then pressing
// Default shows the Default wallpaper's fill, as OK stores it (fill character
// 0, wallpaper 0) and as the next start shows it: never the earlier picture.
TEST_F(ControlPanelTest, DefaultAfterChoosingTheDefaultWallpaperKeepsItsFillOnScreen) {
    tk::AttributeValues withPicture = kStoredScheme;
    withPicture[tk::kAttrDesktopChar] = 0;
    StoreSettings(withPicture, 5);  // Logo
    LoadHidden();
    AltKey('C');
    ShowModal();  // the first opening, closed unchanged
    // The picture stays on the desktop after the panel has closed.
    EXPECT_EQ(testing::Glyphs(App().Compose(), 2, 20, 3), " ┌─");

    Then([&] { Panel()("cboWallpaper").SetListIndex(0); });
    AltKey('D');
    Then([&] {
        // Default brings back the loaded fill character, 0, but leaves the list at wallpaper 0.
        // The glyphs below show which of the two decides what is drawn.
        EXPECT_EQ(App().GetAttr(tk::kAttrDesktopChar), 0);
        EXPECT_EQ(Panel()("cboWallpaper").ListIndex(), 0);
        EXPECT_EQ(testing::Glyphs(App().Compose(), 2, 20, 3), "░░░");
    });
    AltKey('O');
    App().Show("frmColors", tk::ShowMode::kModal);
    EXPECT_FALSE(PanelLoaded());
    EXPECT_EQ(ReadFile(SettingsFile()), FormatSettingsText(withPicture, 0));
    std::string shownAfterOk = testing::Glyphs(App().Compose(), 2, 20, 3);

    // Start renews the application and the state but not the directory, so the file OK wrote is
    // still there.
    Start();  // the next start reads the file
    LoadHidden();
    EXPECT_EQ(testing::Glyphs(App().Compose(), 2, 20, 3), shownAfterOk);
    // Equality alone would also hold if both screens showed the old picture, so the fill itself is
    // checked as well.
    EXPECT_EQ(shownAfterOk, "░░░");
}

}  // namespace
}  // namespace vexlan
