// The status line on the last row: what a write stored and where its copy
// went, what an undo put back, edits not written yet, and the open saved
// game where the terminal shows no title; nothing at all otherwise.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "editor/editor_fixture.h"
#include "support/message_boxes.h"

namespace vexlan::test {
namespace {

constexpr int kLastRow = 24;

// What the player sees of a write: each message box's lines on the screen,
// with the status line under it, and the status line once the boxes are gone.
struct SeenWrite {
    std::vector<std::vector<std::string>> boxes;
    std::vector<std::string> linesUnderBoxes;
    std::string lineAfter;
};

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
    // Writes with Alt+W, as the player does, and reads the screen at each
    // message box that comes up before answering it with Enter.
    SeenWrite WriteAndSee() {
        SeenWrite seen;
        std::function<void()> watch = [&] {
            tk::Form* box = support::ActiveMessageBox(*app);
            if (box == nullptr) {
                if (!backend.ScriptDone()) backend.Then(watch);
                return;
            }
            const tk::Control& label = (*box)("lblText", 0);
            std::vector<std::string> lines;
            for (int row = 0; row < label.Height(); ++row) {
                std::string line =
                    backend.Text(box->ClientCol() + label.Left(),
                                 box->ClientRow() + label.Top() + row, label.Width());
                line.erase(line.find_last_not_of(' ') + 1);
                lines.push_back(line);
            }
            seen.boxes.push_back(lines);
            seen.linesUnderBoxes.push_back(Said());
            backend.Key(tk::kKeyEnter);
            backend.Then(watch);
        };
        backend.Then(watch);
        backend.Key('W', tk::kAlt);
        Pump();
        seen.lineAfter = Said();
        return seen;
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

// Every value a write stores other than the window shows is named whole in a
// box, one a line in the window's order, while the status line keeps the
// write's own summary; a write the rules leave alone shows no box.
TEST_F(StatusLine, AWriteShowsEveryValueTheRulesChangedInABox) {
    struct Case {
        const char* what;
        ColonyValues stored;
        std::vector<std::pair<int, const char*>> boxes;  // Text1(index) typed
        int special;                                     // chosen in List1(4); -1 kept
        std::vector<std::string> boxLines;               // empty: no box
        ColonyValues written;
    };
    const ColonyValues alpha{300, 12, 13, 2, 2, 45, 60, 3};   // Terran, Fertile, Normal
    const ColonyValues type20{300, 12, 20, 2, 5, 45, 60, 3};  // shown Terran; Ultra Rich
    const Case cases[] = {
        {"none", alpha, {{3, "46"}}, -1, {}, {300, 12, 13, 2, 2, 46, 60, 3}},
        {"one: the cap",
         alpha,
         {{4, "99999"}},
         -1,
         {"Alpha written to SAVE3.GAM, but not all as shown:", "",
          "Factories 99999 written as 32767."},
         {300, 12, 13, 2, 2, 45, 32767, 3}},
        {"one: the environment, cut where the box's lines end",
         alpha,
         {},
         4,
         {"Alpha written to SAVE3.GAM, but not all as shown:", "",
          "Environment written as Friendly (a special planet is not", "Fertile or Gaia)."},
         {300, 12, 13, 1, 4, 45, 60, 3}},
        {"several, in the window's order",
         type20,
         {{4, "99999"}, {3, ""}},
         -1,
         {"Alpha written to SAVE3.GAM, but not all as shown:", "",
          "Type 20 written as 13 (Terran).",
          "Environment written as Friendly (a special planet is not", "Fertile or Gaia).",
          "Colonists empty, written as 0.", "Factories 99999 written as 32767."},
         {300, 12, 13, 1, 5, 0, 32767, 3}},
    };
    const std::string summary =
        "Alpha written to SAVE3.GAM. Copy: VXLNBAK/SAVE3.001. Alt+Backspace undoes.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A run of its own over a folder without copies.
        app.reset();
        state = MainWindowState{};
        std::filesystem::remove_all(dir / "VXLNBAK");
        SampleGame().Planet(3, {"Alpha", 0, c.stored}).WriteTo(dir / "SAVE3.GAM");
        StartOn(3);
        for (const auto& [index, text] : c.boxes) Ctl("Text1", index).SetText(tk::Cp437Text(text));
        if (c.special >= 0) Ctl("List1", 4).SetListIndex(c.special);
        const SeenWrite seen = WriteAndSee();

        if (c.boxLines.empty()) {
            EXPECT_TRUE(seen.boxes.empty());
        } else {
            ASSERT_EQ(seen.boxes.size(), 1u);
            EXPECT_EQ(seen.boxes[0], c.boxLines);
            EXPECT_EQ(seen.linesUnderBoxes[0], summary) << "the write's summary stays in sight";
        }
        EXPECT_EQ(seen.lineAfter, summary);
        EXPECT_EQ(app->ActiveForm(), main);
        EXPECT_TRUE(Ctl("List1", 1).HasFocus());
        const std::string save = Save(3);
        const std::int64_t record = 3 * kPlanetRecordSize;
        EXPECT_EQ(WordAt(save, record + PlanetRecord::planetType), c.written.planetType);
        EXPECT_EQ(WordAt(save, record + PlanetRecord::environment), c.written.environment);
        EXPECT_EQ(WordAt(save, record + PlanetRecord::special), c.written.special);
        EXPECT_EQ(WordAt(save, record + PlanetRecord::colonists), c.written.colonists);
        EXPECT_EQ(WordAt(save, record + PlanetRecord::factories), c.written.factories);
    }
}

// Written again as it now shows, the rules still change what the window
// shows and was not read again, and the box says so again.
TEST_F(StatusLine, AWriteAgainShowsTheRulesItStillApplies) {
    StartOn(3);
    Ctl("List1", 4).SetListIndex(5);  // Ultra Rich, with Fertile shown
    ASSERT_EQ(WriteAndSee().boxes.size(), 1u);
    Ctl("Text1", 5).SetText(tk::Cp437Text("4"));
    const SeenWrite again = WriteAndSee();
    ASSERT_EQ(again.boxes.size(), 1u);
    EXPECT_EQ(again.boxes[0].back(), "Fertile or Gaia).");
    // Read again, the list shows what the file holds: nothing left to tell.
    Ctl("List1", 1).SetListIndex(1);
    Ctl("List1", 1).SetListIndex(0);
    app->DoEvents();
    Ctl("Text1", 5).SetText(tk::Cp437Text("5"));
    EXPECT_TRUE(WriteAndSee().boxes.empty());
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
