/*
 * Checks the main window from the outside: which controls exist, where labels stand, how focus
 * travels, and whether a colony can be edited with the keyboard alone or the mouse alone. The
 * field table kColonyFields is compared with ValueControls() to show that they match one to one.
 * The two editing tests go through the whole path from the File menu to the written file, then
 * read single words back from the save. Focus tests open a slot first, because Command1 is
 * disabled without a game.
 */
#include <iterator>
#include <set>
#include <string>
#include <utility>

#include "editor/editor_fixture.h"
#include "toolkit/error.h"

namespace vexlan::test {
namespace {

using Layout = EditorTest;

TEST_F(Layout, ControlsThatAreNotThereAreAnError) {
    Start();
    // These indexes are gaps in the control arrays or lie beyond their ends; Text1, for example,
    // has 1 and 3 but no 2. Has() must answer false for them and a direct lookup must throw.
    const std::pair<const char*, int> missing[] = {
        {"Text1", 2}, {"Label1", 4}, {"mnuFileSub1", 0}, {"mnuAboutSub1", 1}, {"mnuFileSub1", 12}};
    for (auto [name, index] : missing) {
        EXPECT_FALSE(main->Has(name, index)) << name << "(" << index << ")";
        EXPECT_THROW(Ctl(name, index), tk::RuntimeError) << name << "(" << index << ")";
    }
}

TEST_F(Layout, EveryColonyFieldHasABoxOrListOfItsOwn) {
    Start();
    // The leaders and the colonies have their lists already.
    std::set<std::pair<std::string, int>> taken = {{"List1", 0}, {"List1", 1}};
    for (const ColonyField& field : kColonyFields) {
        SCOPED_TRACE(std::string(field.name));
        int shownIn = 0;
        for (const ValueControl& shown : ValueControls()) {
            // Compares addresses, so a ValueControl has to point into kColonyFields itself; an
            // equal copy of the field would not count.
            if (shown.field != &field) continue;
            ++shownIn;
            const char* name = field.Coded() ? "List1" : "Text1";
            ASSERT_TRUE(main->Has(name, shown.index)) << name << "(" << shown.index << ")";
            // emplace() reports false for a pair already in the set, which catches two fields
            // sharing one control.
            EXPECT_TRUE(taken.emplace(name, shown.index).second)
                << name << "(" << shown.index << ") shows another value too";
            const tk::Control& control = Ctl(name, shown.index);
            if (!field.Coded()) {
                EXPECT_EQ(control.Kind(), tk::ControlKind::kTextBox);
                continue;
            }
            EXPECT_EQ(control.Kind(), tk::ControlKind::kListBox);
            EXPECT_EQ(control.ListCount(), static_cast<int>(field.codes.size()));
            // The index has to be an item of the list: with 4 codes, 0 to 3 pass.
            EXPECT_TRUE(shown.shownAbove >= 0 &&
                        shown.shownAbove < static_cast<int>(field.codes.size()));
        }
        EXPECT_EQ(shownIn, 1);
    }
    // Each field was found exactly once above, so equal sizes leave no room for an entry that
    // belongs to no field.
    EXPECT_EQ(ValueControls().size(), std::size(kColonyFields));
}

TEST_F(Layout, LabelsStandAtTheirCellsWithTheirCaptions) {
    Start();
    const struct {
        int top, left;
        const char* shown;
    } labels[] = {
        {0, 1, "Leader"},     {0, 19, "Colonies"},  {7, 1, "Planets' Maximum Population"},
        {7, 40, "Pollution"}, {8, 1, "Type"},       {8, 20, "Enviroment"},
        {8, 38, "Special"},   {15, 1, "Colonists"}, {15, 21, "Factories"},
        {15, 41, "Bases"},
    };
    for (const auto& label : labels) {
        // Label positions are relative to the client area. Pollution at left 40 and top 7 is
        // looked for at screen column 9 + 40 = 49 and row 3 + 7 = 10.
        int col = main->ClientCol() + label.left;
        int row = main->ClientRow() + label.top;
        EXPECT_EQ(backend.Text(col, row, static_cast<int>(std::string(label.shown).size())),
                  label.shown)
            << "row " << row << ":\n"
            << backend.Dump();
    }
    EXPECT_EQ(main->ClientCol(), 9);
    EXPECT_EQ(main->ClientRow(), 3);  // below the frame line and the menu bar
}

TEST_F(Layout, TabVisitsTheControlsInOrder) {
    SampleGame().WriteTo(dir / "SAVE3.GAM");
    Start();
    OpenSlot(3);
    // Starts with the stop after List1(0) and ends with List1(0) again, so the last Tab proves
    // that the order wraps around.
    const std::pair<const char*, int> order[] = {
        {"List1", 1}, {"Text1", 0}, {"Text1", 1}, {"List1", 2}, {"List1", 3},
        {"List1", 4}, {"Text1", 3}, {"Text1", 4}, {"Text1", 5}, {"Command1", tk::kNoIndex},
        {"List1", 0}};
    Ctl("List1", 0).SetFocus();
    for (auto [name, index] : order) {
        Key(tk::kKeyTab);
        EXPECT_EQ(main->ActiveControl(), &Ctl(name, index)) << name << "(" << index << ")";
    }
}

TEST_F(Layout, LabelAccessKeysFocusTheControlTheyName) {
    SampleGame().WriteTo(dir / "SAVE3.GAM");
    Start();
    OpenSlot(3);
    const struct {
        char key;
        const char* name;
        int index;
    } keys[] = {{'L', "List1", 0}, {'C', "List1", 1}, {'P', "Text1", 0}, {'U', "Text1", 1},
                {'E', "List1", 3}, {'S', "List1", 4}, {'O', "Text1", 3}, {'B', "Text1", 5}};
    // List1(2) and Text1(4) have no key in this table; they are reached by Tab in the test above.
    for (const auto& k : keys) {
        Key(k.key, tk::kAlt);
        EXPECT_EQ(main->ActiveControl(), &Ctl(k.name, k.index)) << "Alt+" << k.key;
    }
}

// A user who has only the keyboard: open slot 3, pick Corvus and Delta, set colonists, write.
TEST_F(Layout, TheKeyboardAloneEditsAColony) {
    SampleGame().WriteTo(dir / "SAVE3.GAM");
    Start();
    Key('F', tk::kAlt);
    Type("3");
    ASSERT_EQ(Ctl("List1", 0).ListCount(), 4);
    Key('L', tk::kAlt);
    // Opening the slot selected leader 0, so two steps down reach item 2, Corvus. His colony list
    // starts at item 0 again, and one step down there reaches Delta.
    Key(tk::kKeyDown);
    Key(tk::kKeyDown);
    ASSERT_EQ(Ctl("List1", 0).ListIndex(), 2);
    Key('C', tk::kAlt);
    Key(tk::kKeyDown);
    ASSERT_EQ(Ctl("List1", 1).ListIndex(), 1);
    Key('O', tk::kAlt);
    Type("77");
    Key('W', tk::kAlt);
    std::string save = Save(3);
    // Delta is planet record 20, hence the factor. A write of the colonists has to keep a second
    // word in step: 77 here goes with 76 there.
    EXPECT_EQ(WordAt(save, 20 * kPlanetRecordSize + PlanetRecord::colonists), 77);
    EXPECT_EQ(WordAt(save, 20 * kPlanetRecordSize + PlanetRecord::colonistsMinusOne), 76);
    // After a write the focus is back on the colony list, ready for the next colony.
    EXPECT_EQ(main->ActiveControl(), &Ctl("List1", 1));
}

// Where a text stands on the screen, searched cell by cell.
bool Find(const tk::HeadlessBackend& backend, const std::string& text, int& col, int& row) {
    // Scans row by row and returns the first match with col and row left on it. A text of 4
    // characters is tried up to column 76, the last where it fits in 80. When nothing matches, col
    // and row hold no usable position.
    for (row = 0; row < backend.Rows(); ++row)
        for (col = 0; col + static_cast<int>(text.size()) <= 80; ++col)
            if (backend.Text(col, row, static_cast<int>(text.size())) == text) return true;
    return false;
}

// A user who has only the mouse: open slot 3, pick Corvus and Delta, set the codes, write.
TEST_F(Layout, TheMouseAloneEditsAColony) {
    SampleGame().WriteTo(dir / "SAVE3.GAM");
    Start();
    int col = 0;
    int row = 0;
    ASSERT_TRUE(Find(backend, "File", col, row));
    backend.Click(col, row);
    Pump();
    ASSERT_TRUE(Find(backend, "Save 3", col, row)) << backend.Dump();
    backend.Click(col + 1, row);
    Pump();
    ASSERT_EQ(Ctl("List1", 0).ListCount(), 4);

    // Clicks an item and lets the editor react before the selection is checked. An ASSERT in here
    // leaves only the lambda, not the test.
    auto clickItem = [&](const char* name, int index, int item) {
        tk::Control const& list = Ctl(name, index);
        // Only an item scrolled into view can be clicked. With TopIndex() 0, item 2 is at shown
        // row 2, which is screen row ScreenRow() + 3 because the border takes the first.
        int shownRow = item - list.TopIndex();  // inside the list's border
        ASSERT_TRUE(shownRow >= 0 && shownRow < list.Height() - 2) << name << "(" << index << ")";
        backend.Click(list.ScreenCol() + 2, list.ScreenRow() + 1 + shownRow);
        Pump();
        EXPECT_EQ(list.ListIndex(), item) << name << "(" << index << ")\n" << backend.Dump();
    };
    // Leader first, then colony, then codes: choosing a leader rebuilds the colony list, and
    // choosing a colony overwrites the code selections.
    clickItem("List1", 0, 2);
    clickItem("List1", 1, 1);
    clickItem("List1", 4, 4);  // Rich
    clickItem("List1", 3, 2);  // Fertile
    tk::Control const& button = Ctl("Command1");
    backend.Click(button.ScreenCol() + 5, button.ScreenRow() + 1);
    Pump();
    std::string save = Save(3);
    EXPECT_EQ(WordAt(save, 20 * kPlanetRecordSize + PlanetRecord::special), 4);
    // Item 2 was clicked but 1 is stored: the file holds the field's code, which need not equal
    // the position in the list.
    EXPECT_EQ(WordAt(save, 20 * kPlanetRecordSize + PlanetRecord::environment), 1);
    // Untouched by the clicks, so the write has to leave it at Delta's 50.
    EXPECT_EQ(WordAt(save, 20 * kPlanetRecordSize + PlanetRecord::maxPopulation), 50);
}

}  // namespace
}  // namespace vexlan::test
