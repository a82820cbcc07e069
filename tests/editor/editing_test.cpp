/*
 * Edits one colony through the headless main window, clicks Command1 and compares the words in the
 * save file with what was entered. SetUp opens the sample game in slot 3 with Ardan's first colony
 * shown, and two tests write another game and start the editor again to reach it. Some edits are
 * typed as keys, so the boxes' key filter and cap on leaving take part; others use SetText or
 * SetListIndex, which put a value in place without any key. Results are read from disk, so a check
 * sees only what has really been written.
 */
#include <set>
#include <string>
#include <utility>

#include "editor/editor_fixture.h"
#include "support/message_boxes.h"

namespace vexlan::test {
namespace {

// A byte offset, not an index: planet record n begins at n * kPlanetRecordSize, and a PlanetRecord
// field is added to it to reach one word.
constexpr std::int64_t kAlpha = 3 * kPlanetRecordSize;  // Ardan's first colony

class Editing : public EditorTest {
  protected:
    // The save has to exist before Start, which decides the slots the File menu offers. The tests
    // count on OpenSlot leaving the first colony selected.
    void SetUp() override {
        SampleGame().WriteTo(dir / "SAVE3.GAM");
        Start();
        OpenSlot(3);
    }
    // Answers the box that names the values the rules changed, where one comes.
    void Write() {
        // The messages it returns are dropped, so a test passes whether or not a box came up; the
        // checks look at the file instead.
        support::Messages(*app, backend, [&] { Click("Command1"); });
    }
    // Reads the whole file afresh on each call. Words come back signed, so a stored -1 reads as -1
    // and not 65535.
    int Stored(std::int64_t field, std::int64_t record = kAlpha) {
        return WordAt(Save(3), record + field);
    }
};

TEST_F(Editing, OnlyDigitsAndBackspaceReachABox) {
    tk::Control& box = Ctl("Text1", 3);
    box.SetFocus();
    // Each character is typed on its own, so exactly one more beep can be tied to that key. The
    // box shows 45, the sample colony's colonists, throughout.
    for (char rejected : std::string("a-. Z")) {
        int beeps = backend.Beeps();
        Type(std::string(1, rejected));
        EXPECT_EQ(box.Text(), "45") << "key '" << rejected << "'";
        EXPECT_EQ(backend.Beeps(), beeps + 1) << "key '" << rejected << "'";
    }
    // Enter, Esc and Ctrl+letters give characters too (13, 27, 1-26): refused alike.
    const std::pair<int, int> controlKeys[] = {
        {tk::kKeyEnter, 0}, {tk::kKeyEscape, 0}, {'A', tk::kCtrl}};
    for (auto [keyCode, shift] : controlKeys) {
        int beeps = backend.Beeps();
        Key(keyCode, shift);
        EXPECT_EQ(box.Text(), "45") << "key " << keyCode;
        EXPECT_EQ(backend.Beeps(), beeps + 1) << "key " << keyCode;
        EXPECT_TRUE(box.HasFocus());
    }
    // Entering the box selected its text, so the caret is first put behind 45 with nothing
    // selected; otherwise the 0 would replace it. The keys then give 450, 4509 and, after the
    // backspace, 450 again, without a beep.
    int beeps = backend.Beeps();
    box.SetSelStart(2);
    box.SetSelLength(0);
    Type("09\b");
    EXPECT_EQ(box.Text(), "450");
    EXPECT_EQ(backend.Beeps(), beeps);
}

TEST_F(Editing, EnteringABoxSelectsItsTextSoADigitReplacesIt) {
    Ctl("List1", 1).SetFocus();
    // Focus arrives by the Tab key here, from the colony list, which is next before this box. The
    // selection of 3 characters covers all of "300".
    Key(tk::kKeyTab);  // into the maximum population
    tk::Control const& box = Ctl("Text1", 0);
    ASSERT_TRUE(box.HasFocus());
    EXPECT_EQ(box.SelStart(), 0);
    EXPECT_EQ(box.SelLength(), 3);
    Type("7");
    EXPECT_EQ(box.Text(), "7");
}

TEST_F(Editing, AValueAboveTheCapBecomes32767WhenTheBoxIsLeft) {
    tk::Control& box = Ctl("Text1", 4);
    box.SetFocus();
    Type("40000");
    EXPECT_EQ(box.Text(), "40000");
    // The cap, the largest signed 16-bit number, is applied on leaving: 40000 stays readable while
    // the box has the focus and turns into 32767 with this Tab.
    Key(tk::kKeyTab);
    EXPECT_EQ(box.Text(), "32767");
    Write();
    EXPECT_EQ(Stored(PlanetRecord::factories), 32767);

    // At the cap and below nothing changes.
    box.SetFocus();
    Type("32767");
    Key(tk::kKeyTab);
    EXPECT_EQ(box.Text(), "32767");
}

TEST_F(Editing, WritingCapsABoxThatWasNeverLeft) {
    Ctl("Text1", 1).SetFocus();
    // More digits than a 64-bit integer can hold, so the conversion must cap without overflowing.
    // The 32768 below is the smallest value over the cap, in a box that never had the focus.
    Ctl("Text1", 1).SetText(tk::Cp437Text("99999999999999999999999"));
    Ctl("Text1", 3).SetText(tk::Cp437Text("32768"));
    Write();
    EXPECT_EQ(Stored(PlanetRecord::pollution), 32767);
    EXPECT_EQ(Stored(PlanetRecord::colonists), 32767);
    // The second word follows from the capped number: 32767 - 1 = 32766. Taken from the uncapped
    // 32768 it would be 32767.
    EXPECT_EQ(Stored(PlanetRecord::colonistsMinusOne), 32766);
}

TEST_F(Editing, WriteChangesStoresTheWrittenWordsAndNothingElse) {
    // Taken before the edits, as the reference for each byte that must survive the write.
    std::string before = Save(3);
    Ctl("Text1", 0).SetText(tk::Cp437Text("301"));
    Ctl("Text1", 1).SetText(tk::Cp437Text("4"));
    Ctl("List1", 2).SetListIndex(9);
    Ctl("Text1", 3).SetText(tk::Cp437Text("46"));
    Ctl("Text1", 4).SetText(tk::Cp437Text("61"));
    Ctl("Text1", 5).SetText(tk::Cp437Text("2"));
    Write();
    std::string after = Save(3);
    ASSERT_EQ(after.size(), before.size());
    // Eleven words from fewer inputs: the maximum population goes to three places, and the
    // colonists also as one less, 46 and 45. Environment and special were not edited, so they
    // carry the values the colony already showed.
    const struct {
        std::int64_t field;
        int value;
    } written[] = {
        {PlanetRecord::pollution, 4},
        {PlanetRecord::maxPopulationCopy1, 301},
        {PlanetRecord::maxPopulationCopy2, 301},
        {PlanetRecord::maxPopulation, 301},
        {PlanetRecord::planetType, 9},
        {PlanetRecord::environment, 2},
        {PlanetRecord::special, 2},
        {PlanetRecord::colonists, 46},
        {PlanetRecord::colonistsMinusOne, 45},
        {PlanetRecord::factories, 61},
        {PlanetRecord::bases, 2},
    };
    std::set<std::size_t> touched;
    for (const auto& w : written) {
        EXPECT_EQ(WordAt(after, kAlpha + w.field), w.value) << "field +" << w.field;
        touched.insert(static_cast<std::size_t>(kAlpha + w.field));
        // A word takes two bytes, so the byte after the field's offset may change too.
        touched.insert(static_cast<std::size_t>(kAlpha + w.field + 1));
    }
    // The assertion stops at the first stray byte, where an expectation could report thousands.
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (!touched.count(i)) {
            ASSERT_EQ(after[i], before[i]) << "byte " << i;
        }
    }
    // Nothing is read back; the focus returns to the colonies.
    EXPECT_EQ(Ctl("Text1", 0).Text(), "301");
    EXPECT_EQ(main->ActiveControl(), &Ctl("List1", 1));
    EXPECT_EQ(Ctl("List1", 1).ListIndex(), 0);
    EXPECT_EQ(main->MousePointer(), tk::kPointerDefault);
}

TEST_F(Editing, AGameOfTheRelease13GetsTheSameWrittenWords) {
    Release13Game().WriteTo(dir / "SAVE2.GAM");
    Start();  // again, so that slot 2 is listed
    OpenSlot(2);
    Ctl("List1", 1).SetListIndex(1);  // Castor, whose slider is 100
    const std::string before = Save(2);
    Ctl("Text1", 3).SetText(tk::Cp437Text("33"));
    Write();
    const std::int64_t castor = 8 * kPlanetRecordSize;
    // The expected file is a copy of the old one with these words patched in, so one comparison
    // covers both the written words and the untouched bytes. Only the colonists were edited; the
    // other words come from the values shown.
    std::string expected = before;
    const std::pair<std::int64_t, int> words[] = {
        {PlanetRecord::pollution, 7},
        {PlanetRecord::maxPopulationCopy1, 80},
        {PlanetRecord::maxPopulationCopy2, 80},
        {PlanetRecord::maxPopulation, 80},
        {PlanetRecord::planetType, 8},
        {PlanetRecord::environment, 1},
        {PlanetRecord::special, 4},
        {PlanetRecord::colonists, 33},
        {PlanetRecord::colonistsMinusOne, 32},
        {PlanetRecord::factories, 15},
        {PlanetRecord::bases, 1},
    };
    for (const auto& [field, value] : words) support::PutWord(expected, castor + field, value);
    EXPECT_EQ(Save(2), expected);
}

TEST_F(Editing, AnEmptyBoxIsWrittenAsZeroAndColonistsMinusOneAsMinusOne) {
    tk::Control& box = Ctl("Text1", 3);
    box.SetFocus();
    // SetFocus selected the 45, so a single backspace empties the box.
    Type("\b");
    ASSERT_EQ(box.Text(), "");
    Ctl("Text1", 5).SetText(tk::Cp437Text(" "));  // the blank a box holds at design
    Write();
    EXPECT_EQ(Stored(PlanetRecord::colonists), 0);
    // The subtraction is not held at zero: 0 colonists give 0 - 1 = -1.
    EXPECT_EQ(Stored(PlanetRecord::colonistsMinusOne), -1);
    EXPECT_EQ(Stored(PlanetRecord::bases), 0);
}

TEST_F(Editing, TheEnvironmentRuleAppliesToTheFileOnly) {
    const struct {
        int special, environment, stored;
    } cases[] = {
        {4, 3, 1},  // Rich with Gaia: Friendly
        {0, 2, 1},  // Ultra Poor with Fertile: Friendly
        {2, 3, 3},  // Normal keeps Gaia
        {6, 1, 1},  // Friendly and below stay
        {5, 0, 0},
    };
    // The cases share one game. Both lists are set in each round, so no case depends on what the
    // one before left selected.
    for (const auto& c : cases) {
        Ctl("List1", 4).SetListIndex(c.special);
        Ctl("List1", 3).SetListIndex(c.environment);
        Write();
        EXPECT_EQ(Stored(PlanetRecord::environment), c.stored)
            << "special " << c.special << ", environment " << c.environment;
        EXPECT_EQ(Stored(PlanetRecord::special), c.special);
        // The list keeps the player's choice although the file differs: in the first case it still
        // shows 3 while 1 is stored.
        EXPECT_EQ(Ctl("List1", 3).ListIndex(), c.environment);
    }
}

TEST_F(Editing, UntouchedValuesAreWrittenBackAsShown) {
    SaveFileBuilder save = BlankGame();
    save.Leader(0, "Ardan");
    // The numbers are maximum population, pollution, planet type, environment, special, colonists,
    // factories and bases, as the checks below read them. The negative ones could not be typed,
    // yet they must survive; the codes 20, 7 and 9 come out as 13, 1 and 2.
    save.Planet(7, {"Odd", 0, {-300, -2, 20, 7, 9, -5, -32768, -1}});
    save.WriteTo(dir / "SAVE1.GAM");
    Start();  // again, so that slot 1 is listed
    OpenSlot(1);
    Write();
    const std::int64_t odd = 7 * kPlanetRecordSize;
    EXPECT_EQ(WordAt(Save(1), odd + PlanetRecord::maxPopulation), -300);
    EXPECT_EQ(WordAt(Save(1), odd + PlanetRecord::pollution), -2);
    EXPECT_EQ(WordAt(Save(1), odd + PlanetRecord::colonists), -5);
    EXPECT_EQ(WordAt(Save(1), odd + PlanetRecord::colonistsMinusOne), -6);
    // The lowest signed 16-bit value passes unchanged: the cap works at the upper end only.
    EXPECT_EQ(WordAt(Save(1), odd + PlanetRecord::factories), -32768);
    EXPECT_EQ(WordAt(Save(1), odd + PlanetRecord::bases), -1);
    // Codes shown through their replacements are written as shown.
    EXPECT_EQ(WordAt(Save(1), odd + PlanetRecord::planetType), 13);
    EXPECT_EQ(WordAt(Save(1), odd + PlanetRecord::environment), 1);
    EXPECT_EQ(WordAt(Save(1), odd + PlanetRecord::special), 2);
}

TEST_F(Editing, NoSelectedCodeIsWrittenAsMinusOne) {
    // An index of -1 means no selection. It goes into the file as it is, and the environment rule
    // leaves it alone as well.
    Ctl("List1", 2).SetListIndex(-1);
    Ctl("List1", 3).SetListIndex(-1);
    Ctl("List1", 4).SetListIndex(-1);
    Write();
    EXPECT_EQ(Stored(PlanetRecord::planetType), -1);
    EXPECT_EQ(Stored(PlanetRecord::environment), -1);
    EXPECT_EQ(Stored(PlanetRecord::special), -1);
}

TEST_F(Editing, WithoutASelectedColonyNothingIsWritten) {
    std::string before = Save(3);
    // The click on Command1 then has no record to write to, so the 999 must stay out of the file.
    Ctl("List1", 1).SetListIndex(-1);
    Ctl("Text1", 0).SetText(tk::Cp437Text("999"));
    Write();
    EXPECT_EQ(Save(3), before);
}

TEST_F(Editing, AnotherColonyDiscardsUnwrittenEdits) {
    Ctl("Text1", 0).SetText(tk::Cp437Text("999"));
    // Going to the second colony and back refills the boxes from the game. The 300 in the file
    // shows that leaving the colony did not write the 999 either.
    Ctl("List1", 1).SetListIndex(1);
    Ctl("List1", 1).SetListIndex(0);
    EXPECT_EQ(Ctl("Text1", 0).Text(), "300");
    EXPECT_EQ(Stored(PlanetRecord::maxPopulation), 300);
}

}  // namespace
}  // namespace vexlan::test
