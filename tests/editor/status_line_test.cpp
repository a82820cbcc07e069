// The status line on the last row: what a write stored and where its copy
// went, what an undo put back, edits not written yet, and the open saved
// game where the terminal shows no title; nothing at all otherwise.

#include <string>
#include <vector>

#include "editor/editor_fixture.h"
#include "support/message_boxes.h"

namespace vexlan::test {
namespace {

constexpr int kLastRow = 24;

class StatusLine : public EditorTest {
  protected:
    void SetUp() override { SampleGame().WriteTo(dir / "SAVE3.GAM"); }

    // Starts, keeping the desktop's last row as it is before anything happened.
    void StartOn(int slot) {
        Start();
        wallpaper = backend.Row(kLastRow);
        OpenSlot(slot);
    }
    std::string LastRow() const { return backend.Row(kLastRow); }
    // The line's text: the row without its leading blank and trailing blanks.
    std::string Said() const {
        std::string row = LastRow();
        if (row == wallpaper) return "";
        row.erase(row.find_last_not_of(' ') + 1);
        return row.substr(1);
    }
    std::vector<support::ShownMessage> Write() {
        return support::Messages(*app, backend, [&] { Click("Command1"); }, {});
    }

    std::string wallpaper;
};

TEST_F(StatusLine, AWriteSaysWhereItsCopyWentAndEditsSayTheyAreNotWritten) {
    StartOn(3);
    EXPECT_EQ(LastRow(), wallpaper) << "nothing to say yet";
    Ctl("Text1", 3).SetText(tk::Cp437Text("46"));
    app->DoEvents();
    EXPECT_EQ(Said(), "Changes not written (Alt+W writes).");
    EXPECT_EQ(backend.CellAt(5, kLastRow).attr,
              tk::MakeAttr(app->GetAttr(tk::kAttrMenuFore), app->GetAttr(tk::kAttrMenuBack)));
    Ctl("Text1", 3).SetText(tk::Cp437Text("45"));  // as the file holds it again
    app->DoEvents();
    EXPECT_EQ(LastRow(), wallpaper);

    Ctl("Text1", 3).SetText(tk::Cp437Text("46"));
    ASSERT_TRUE(Write().empty());
    EXPECT_EQ(Said(), "Alpha written to SAVE3.GAM. Copy: VXLNBAK/SAVE3.001. Alt+Backspace undoes.");
    // A later write names the same copy: the saved game as the run found it.
    Ctl("Text1", 4).SetText(tk::Cp437Text("61"));
    app->DoEvents();
    EXPECT_EQ(Said(), "Changes not written (Alt+W writes).");
    ASSERT_TRUE(Write().empty());
    EXPECT_EQ(Said(), "Alpha written to SAVE3.GAM. Copy: VXLNBAK/SAVE3.001. Alt+Backspace undoes.");

    support::Messages(*app, backend, [&] { backend.Key(tk::kKeyBackspace, tk::kAlt); }, {});
    EXPECT_EQ(Said(), "Alpha put back in SAVE3.GAM. Alt+Backspace undoes the write before.");
    // Another colony, and the desktop's row is back.
    Ctl("List1", 1).SetListIndex(1);
    app->DoEvents();
    EXPECT_EQ(LastRow(), wallpaper);
}

TEST_F(StatusLine, WithoutCopiesOrWhenRefusedTheLineSaysSo) {
    state.backups = false;
    StartOn(3);
    Ctl("Text1", 3).SetText(tk::Cp437Text("46"));
    ASSERT_TRUE(Write().empty());
    EXPECT_EQ(Said(), "Alpha written to SAVE3.GAM. Alt+Backspace undoes.");

    // The colony changed under the window: refused, and the edit still waits.
    std::string theirs = Save(3);
    support::PutWord(theirs, 3 * kPlanetRecordSize + PlanetRecord::colonists, 1);
    support::OverwriteInPlace(dir / "SAVE3.GAM", 0, theirs);
    Ctl("Text1", 4).SetText(tk::Cp437Text("7"));
    ASSERT_EQ(Write().size(), 1u);
    EXPECT_EQ(LastRow(), wallpaper) << "shown again as the file holds it: nothing written";

    state.backups = true;
    support::WriteFile(dir / "VXLNBAK", "not a folder");
    Ctl("Text1", 4).SetText(tk::Cp437Text("8"));
    ASSERT_EQ(Write().size(), 1u);
    EXPECT_EQ(Said(), "Changes not written (Alt+W writes).");
}

// Every value a write stores other than the window shows is named, in the
// window's order; a line too long for the row ends in the cut mark.
TEST_F(StatusLine, AWriteNamesEveryValueTheRulesChanged) {
    // Type 20 (shown Terran), Fertile with Ultra Rich.
    SampleGame().Planet(3, {"Alpha", 0, {300, 12, 20, 2, 5, 45, 60, 3}}).WriteTo(dir / "SAVE3.GAM");
    state.backups = false;
    StartOn(3);
    Ctl("Text1", 3).SetText(tk::Cp437Text(""));
    Ctl("Text1", 4).SetText(tk::Cp437Text("99999"));
    ASSERT_TRUE(Write().empty());
    EXPECT_EQ(state.statusMessage,
              "Alpha written to SAVE3.GAM. Alt+Backspace undoes. Type 20 written as 13 (Terran). "
              "Environment written as Friendly (a special planet is not Fertile or Gaia). "
              "Colonists empty, written as 0. Factories 99999 written as 32767.");
    EXPECT_EQ(LastRow(), " " + state.statusMessage.substr(0, 78) + "\u00bb");
    EXPECT_EQ(WordAt(Save(3), 3 * kPlanetRecordSize + PlanetRecord::environment), 1);
    EXPECT_EQ(WordAt(Save(3), 3 * kPlanetRecordSize + PlanetRecord::factories), 32767);

    // Written again as it now shows, nothing more is changed by the rules but
    // the environment the list still shows.
    ASSERT_TRUE(Write().empty());
    EXPECT_EQ(state.statusMessage,
              "Alpha written to SAVE3.GAM. Alt+Backspace undoes. Environment written as "
              "Friendly (a special planet is not Fertile or Gaia). Colonists empty, written as "
              "0. Factories 99999 written as 32767.");
}

TEST_F(StatusLine, WhereNoTitleShowsTheLineNamesTheOpenGame) {
    backend.SetShowsTitle(false);
    StartOn(3);
    EXPECT_EQ(Said(), "SAVE3.GAM - Ardan - Alpha");
    Ctl("List1", 0).SetListIndex(1);  // Bel owns nothing
    app->DoEvents();
    EXPECT_EQ(Said(), "SAVE3.GAM - Bel");
}

}  // namespace
}  // namespace vexlan::test
