// Leaving frmColors: OK, Cancel, Default, Esc, the save question and a failed write.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "appearance/color_scheme.h"
#include "appearance/wallpaper.h"
#include "control_panel_fixture.h"
#include "screen_text.h"
#include "support/portable.h"
#include "support/unwritable_file.h"

namespace vexlan {
namespace {

using support::ReadFile;
using testing::ControlPanelTest;
using testing::Glyphs;
using testing::kStartScheme;
using testing::kStoredScheme;

TEST_F(ControlPanelTest, OkWritesTheSchemeInForceAndTheNextLoadReadsItBack) {
    SetAttrs(kStartScheme);
    LoadHidden();
    // From here on the steps are only queued; ShowModal() plays them in order, which is why the
    // checks on the result come after it.
    AltKey('T');  // three-dimensional look off; the shadow stays on
    Then([&] { Panel()("cboWallpaper").SetListIndex(6); });  // Bricks
    Script().Key(tk::kKeyEnter);                             // cmdOK is the default button
    ShowModal();
    EXPECT_FALSE(PanelLoaded());
    EXPECT_FALSE(state_.SettingsChanged);
    // Spelled out instead of calling FormatSettingsText(), so the format itself is held: a place
    // for the sign, the number, a space, then CR LF. The last number, 6, is the wallpaper's list
    // index.
    EXPECT_EQ(ReadFile(SettingsFile()),
              " 15 \r\n 7 \r\n 0 \r\n-1 \r\n 0 \r\n 0 \r\n 7 \r\n 0 \r\n 8 \r\n 7 \r\n"
              " 0 \r\n 0 \r\n 7 \r\n 7 \r\n 0 \r\n 0 \r\n 0 \r\n 15 \r\n 6 \r\n");

    // Kept before Start() sets up afresh, so that the second load has to bring these values back
    // from the file.
    tk::AttributeValues written = Attrs();
    Start();
    LoadHidden();
    EXPECT_EQ(Attrs(), written);
    EXPECT_EQ(Panel()("cboWallpaper").ListIndex(), 6);
    EXPECT_EQ(Glyphs(App().Compose(), 1, 1, 8), "──┴───┬─");
}

TEST_F(ControlPanelTest, ClosingWithoutChangesAsksNothingAndLeavesScreenAndFileAsTheyWere) {
    for (bool withFile : {false, true}) {
        for (bool byEscape : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "file " << withFile << " escape " << byEscape);
            Start();
            if (withFile) StoreSettings(kStoredScheme, 5);  // the Logo
            LoadHidden();
            // Taken after loading, because loading already puts the stored scheme on the screen;
            // closing must leave exactly this.
            tk::ScreenBuffer before = App().Compose();
            tk::AttributeValues attrs = Attrs();
            Then([&] { EXPECT_TRUE(Panel().Visible()); });
            if (byEscape) {
                Script().Key(tk::kKeyEscape);
            } else {
                AltKey('C');
            }
            ShowModal();
            EXPECT_FALSE(PanelLoaded());
            // Nothing is queued to answer a message box, so the steps cover only a close without a
            // question.
            EXPECT_TRUE(Script().ScriptDone());
            EXPECT_EQ(Attrs(), attrs);
            EXPECT_TRUE(App().Compose() == before);
            // Without a settings file, closing must not create one either.
            EXPECT_EQ(std::filesystem::exists(SettingsFile()), withFile);
            if (withFile) {
                EXPECT_EQ(ReadFile(SettingsFile()), FormatSettingsText(kStoredScheme, 5));
            }
        }
    }
}

TEST_F(ControlPanelTest, CancelAfterSwitchingFromTheStoredLogoToBricksDrawsTheLogoAgain) {
    StoreSettings(kStoredScheme, 5);
    std::string stored = ReadFile(SettingsFile());
    LoadHidden();
    EXPECT_EQ(Glyphs(App().Compose(), 2, 20, 3), " ┌─");
    Then([&] {
        // Drawing while loading hidden left the focus alone.
        EXPECT_EQ(Panel().ActiveControl(), &Panel()("lstColorElement"));
        // The choice is drawn at once, without OK; the next step looks at the screen while the
        // window is still open.
        Panel()("cboWallpaper").SetListIndex(6);
    });
    Then([&] { EXPECT_EQ(Glyphs(App().Compose(), 2, 1, 8), "──┬───┴─"); });
    AltKey('C');
    ShowModal();
    EXPECT_FALSE(PanelLoaded());
    EXPECT_FALSE(state_.SettingsChanged);
    EXPECT_FALSE(state_.RestoringLoadedScheme);
    // The fill character is 0 for the Logo, so the glyphs have to prove its return: its corner is
    // back in row 2, and row 1, which Bricks would fill, is blank.
    EXPECT_EQ(App().GetAttr(tk::kAttrDesktopChar), 0);
    EXPECT_EQ(Glyphs(App().Compose(), 2, 20, 3), " ┌─");
    EXPECT_EQ(Glyphs(App().Compose(), 1, 1, 8), "        ");
    EXPECT_EQ(Attrs(), state_.LoadedAttr);
    EXPECT_EQ(ReadFile(SettingsFile()), stored);
}

TEST_F(ControlPanelTest, DefaultRestoresTheSchemeFoundAtLoadAndTheDefaultWallpaper) {
    StoreSettings(kStoredScheme, 2);  // Shading 2
    // Taken before loading, which replaces these values with the stored scheme. Default has to
    // return to them and not to the file's.
    tk::AttributeValues start = Attrs();
    LoadHidden();  // at start-up: found the toolkit's own values
    AltKey('D');
    Then([&] {
        EXPECT_EQ(Attrs(), start);
        EXPECT_EQ(Panel()("cboWallpaper").ListIndex(), 0);
        EXPECT_EQ(Panel()("chkThreeD").Value(), 1);
        EXPECT_EQ(state_.ForeCell, start[0]);
        // Default counts as a change like any other, so the Escape below leads to the save
        // question.
        EXPECT_TRUE(state_.SettingsChanged);
    });
    Script().Key(tk::kKeyEscape);  // changed: the save question
    Script().Type("n");            // No: back to the loaded scheme
    ShowModal();
    EXPECT_FALSE(PanelLoaded());
    tk::AttributeValues stored = kStoredScheme;
    // The file holds the wallpaper as an index; loading turns the 2 into its fill character, which
    // has to be added to the expected values.
    stored[tk::kAttrDesktopChar] = kWallpaperFillChars[2];
    EXPECT_EQ(Attrs(), stored);

    // A later opening loads anew and finds the stored scheme in force.
    AltKey('D');
    Then([&] {
        tk::AttributeValues expected = stored;
        expected[tk::kAttrDesktopChar] = kWallpaperFillChars[0];
        EXPECT_EQ(Attrs(), expected);
        // The scheme found is now the stored one, so Default keeps its colors and its flat look,
        // where the first opening went back to a checked chkThreeD. Only the wallpaper goes to
        // entry 0 both times.
        EXPECT_EQ(state_.FoundAttr, stored);
        EXPECT_EQ(Panel()("cboWallpaper").ListIndex(), 0);
        EXPECT_EQ(Panel()("chkThreeD").Value(), 0);
    });
    ShowModal();
    // Checks inside a queued step count only if it ran; this shows that none was left over.
    EXPECT_TRUE(Script().ScriptDone());
}

TEST_F(ControlPanelTest, EscapeWithChangesAsksAndYesSaves) {
    SetAttrs(kStartScheme);
    LoadHidden();
    // No element is picked first: the click applies to the one selected on loading, whose value is
    // the access key foreground checked below.
    ClickOn(Cell(true, 9));
    Script().Key(tk::kKeyEscape);
    Then([&] {
        ASSERT_NE(MessageBox(), nullptr);
        EXPECT_EQ(MessageBox()->Caption(), kControlPanelTitle);
        EXPECT_EQ(MessageText(), kSaveQuestionText);
    });
    Script().Type("y");
    ShowModal();
    EXPECT_FALSE(PanelLoaded());
    EXPECT_FALSE(state_.SettingsChanged);
    tk::AttributeValues saved = kStartScheme;
    saved[tk::kAttrAccessKeyFore] = 9;
    EXPECT_EQ(Attrs(), saved);
    // No file was stored before, so the wallpaper written is entry 0.
    EXPECT_EQ(ReadFile(SettingsFile()), FormatSettingsText(saved, 0));
}

// OK on a file that cannot be written, or that is a link (read through, never
// written through): the error, then the save question.
TEST_F(ControlPanelTest, AFailedWriteIsReportedAndTheSaveQuestionDecides) {
    enum class Answer { kNo, kCancel, kYes };
    for (bool link : {false, true}) {
        for (Answer answer : {Answer::kNo, Answer::kCancel, Answer::kYes}) {
            SCOPED_TRACE(::testing::Message()
                         << "link " << link << " answer " << static_cast<int>(answer));
            Start();
            std::filesystem::remove(SettingsFile());  // the previous case's
            support::TempDir outside;
            if (link) {
                // The target holds valid settings, so the load below can show that the link is
                // followed for reading.
                support::WriteFile(outside / "elsewhere.ini", FormatSettingsText(kStoredScheme, 1));
                // Wine makes no symbolic links: only the unwritable file there.
                if (!support::MakeSymlink(outside / "elsewhere.ini", SettingsFile())) continue;
            } else {
                StoreSettings(kStoredScheme, 1);
            }
            std::string stored = ReadFile(SettingsFile());
            // Filled only in the case without a link, and only after StoreSettings() has written
            // the file.
            std::optional<support::UnwritableFile> unwritable;
            if (!link) {
                unwritable.emplace(SettingsFile());
                // For some users or file systems the file stays writable; the write would then
                // succeed and the error could not be tested.
                if (!unwritable->Active())
                    GTEST_SKIP() << "cannot make a file unwritable on this file system";
            }
            LoadHidden();
            EXPECT_EQ(App().GetAttr(tk::kAttrAccessKeyFore), kStoredScheme[tk::kAttrAccessKeyFore]);
            // The scheme in force after loading, before the click changes it to 2; answering No
            // has to bring it back.
            tk::AttributeValues loaded = Attrs();
            ClickOn(Cell(true, 2));
            Script().Key(tk::kKeyEnter);
            auto expectError = [&] {
                ASSERT_NE(MessageBox(), nullptr);
                EXPECT_EQ(MessageBox()->Caption(), kControlPanelTitle);
                EXPECT_EQ(MessageText(), kWriteErrorText);
                // The error box has a single button, so Enter can only acknowledge it; the choice
                // comes with the save question after it.
                EXPECT_EQ((*MessageBox())("cmdAnswer", 0).Caption(), "OK");
                EXPECT_FALSE(MessageBox()->Has("cmdAnswer", 1));
            };
            Then(expectError);
            Script().Key(tk::kKeyEnter);
            Then([&] { EXPECT_EQ(MessageText(), kSaveQuestionText); });
            if (answer == Answer::kNo) Script().Type("n");
            if (answer == Answer::kYes) Script().Type("y");
            if (answer == Answer::kCancel) Script().Key(tk::kKeyEscape);
            if (answer == Answer::kYes) {
                Then(expectError);  // the second try fails too; then the window closes
                Script().Key(tk::kKeyEnter);
            }
            ShowModal();
            EXPECT_TRUE(Script().ScriptDone());
            // For a link this reads the target, so it also shows that nothing was written through
            // it; the next check shows that the link was not replaced by a plain file.
            EXPECT_EQ(ReadFile(SettingsFile()), stored);
            EXPECT_EQ(std::filesystem::is_symlink(SettingsFile()), link);
            switch (answer) {
                case Answer::kNo:
                    EXPECT_FALSE(PanelLoaded());
                    EXPECT_EQ(Attrs(), loaded);
                    EXPECT_FALSE(state_.SettingsChanged);
                    break;
                // Cancel answers the question only: the window stays open with color 2 in force
                // and still unsaved.
                case Answer::kCancel:
                    EXPECT_TRUE(PanelLoaded());
                    EXPECT_EQ(App().GetAttr(tk::kAttrAccessKeyFore), 2);
                    EXPECT_TRUE(state_.SettingsChanged);
                    break;
                // The window closes although the second write failed too. Color 2 stays in force,
                // and SettingsChanged stays true because the file never received it.
                case Answer::kYes:
                    EXPECT_FALSE(PanelLoaded());
                    EXPECT_EQ(App().GetAttr(tk::kAttrAccessKeyFore), 2);
                    EXPECT_TRUE(state_.SettingsChanged);
                    break;
            }
        }
    }
}

}  // namespace
}  // namespace vexlan
