/*
 * Checks what the editor's main window shows before and after a saved game is opened. Tests that
 * need a saved game write SAVEn.GAM files into the fixture's directory before Start, pick a slot
 * with OpenSlot, then compare the controls with the data. Opening sets off a chain: leaders fill
 * List1 0, the selected leader fills List1 1 and state.colonyOffsets, and the selected colony
 * fills the Text1 boxes and the code lists List1 2 to 4. Later tests enter that chain partway by
 * calling SetListIndex, or feed it missing, odd or out-of-range data.
 */
#include <string>
#include <vector>

#include "editor/editor_fixture.h"

namespace vexlan::test {
namespace {

// Collects the entries in list order as raw bytes, so one comparison checks count, order and
// content. An empty list gives an empty vector.
std::vector<std::string> Items(const tk::Control& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.ListCount(); ++i) items.push_back(list.List(i).Bytes());
    return items;
}

using Opening = EditorTest;

TEST_F(Opening, WithoutSavedGamesEverySlotIsDisabledAndTheCodeListsAreFilled) {
    Start();
    for (int slot = 1; slot <= 7; ++slot)
        EXPECT_FALSE(Ctl("mnuFileSub1", slot).Enabled()) << "slot " << slot;
    // Entries 9 and 11 stay enabled in a directory without saves, unlike slots 1 to 7.
    EXPECT_TRUE(Ctl("mnuFileSub1", 9).Enabled());
    EXPECT_TRUE(Ctl("mnuFileSub1", 11).Enabled());
    EXPECT_FALSE(Ctl("Command1").Enabled());
    // The order matters as much as the names: a stored code is the position in its list, counted
    // from 0. Type 13 therefore selects "Terran" and type 5 "Tundra".
    EXPECT_EQ(Items(Ctl("List1", 2)),
              (std::vector<std::string>{"None", "Radiated", "Toxic", "Inferno", "Dead", "Tundra",
                                        "Barren", "Minimal", "Desert", "Steppe", "Arid", "Ocean",
                                        "Jungle", "Terran"}));
    EXPECT_EQ(Items(Ctl("List1", 3)),
              (std::vector<std::string>{"Hostile", "Friendly", "Fertile", "Gaia"}));
    EXPECT_EQ(Items(Ctl("List1", 4)),
              (std::vector<std::string>{"Ultra Poor", "Poor", "Normal", "Artifacts", "Rich",
                                        "Ultra Rich", "Orion"}));
    EXPECT_EQ(Ctl("List1", 0).ListCount(), 0);
    EXPECT_EQ(Ctl("List1", 1).ListCount(), 0);
    EXPECT_TRUE(Ctl("List1", 0).Visible());
    // Centred on 80 x 25 before it is first drawn.
    EXPECT_EQ(main->Left(), 8);
    EXPECT_EQ(main->Top(), 1);
    EXPECT_NE(backend.Dump().find("Vexlan Editor"), std::string::npos);
}

TEST_F(Opening, OnlyTheSlotsHoldingAGameStayEnabled) {
    SampleGame().WriteTo(dir / "SAVE3.GAM");
    SaveFileBuilder blank = BlankGame();
    // The file exists and is otherwise a blank game, so slot 5 can only be disabled because of
    // what the file contains.
    blank.Word(0, 0);
    blank.WriteTo(dir / "SAVE5.GAM");  // a zero marker: no saved game
    Start();
    for (int slot = 1; slot <= 7; ++slot)
        EXPECT_EQ(Ctl("mnuFileSub1", slot).Enabled(), slot == 3) << "slot " << slot;
}

TEST_F(Opening, ASlotShowsLeaderZeroItsColoniesAndTheFirstColony) {
    SampleGame().WriteTo(dir / "SAVE3.GAM");
    Start();
    OpenSlot(3);
    EXPECT_EQ(Items(Ctl("List1", 0)), (std::vector<std::string>{"Ardan", "Bel", "Corvus", "Dax"}));
    EXPECT_EQ(Ctl("List1", 0).ListIndex(), 0);
    EXPECT_EQ(Items(Ctl("List1", 1)), (std::vector<std::string>{"Alpha", "Castor", "Echo"}));
    // The offsets run parallel to the entries of List1 1: Alpha is in planet record 3, Castor in
    // 17 and Echo in 90, each multiplied by the record size. Records of other leaders in between,
    // such as Bravo in record 5, are left out.
    EXPECT_EQ(state.colonyOffsets, (ColonyOffsets{3 * kPlanetRecordSize, 17 * kPlanetRecordSize,
                                                  90 * kPlanetRecordSize}));
    EXPECT_EQ(Ctl("List1", 1).ListIndex(), 0);
    EXPECT_EQ(Ctl("Text1", 0).Text(), "300");
    EXPECT_EQ(Ctl("Text1", 1).Text(), "12");
    // Alpha's codes 13, 2 and 2 stand for Terran, Fertile and Normal.
    EXPECT_EQ(Ctl("List1", 2).ListIndex(), 13);
    EXPECT_EQ(Ctl("List1", 3).ListIndex(), 2);
    EXPECT_EQ(Ctl("List1", 4).ListIndex(), 2);
    EXPECT_EQ(Ctl("Text1", 3).Text(), "45");
    EXPECT_EQ(Ctl("Text1", 4).Text(), "60");
    EXPECT_EQ(Ctl("Text1", 5).Text(), "3");
    EXPECT_TRUE(Ctl("Command1").Enabled());
    EXPECT_EQ(main->MousePointer(), tk::kPointerDefault);
}

// Opening runs three pieces of saved-game work (the leaders, the leader's
// colonies, the first colony's values); each shows the busy pointer while it runs.
TEST_F(Opening, EachPieceOfSavedGameWorkShowsTheBusyPointer) {
    SampleGame().WriteTo(dir / "SAVE3.GAM");
    Start();
    // Drops the shapes recorded during Start, so that the next call returns only those caused by
    // opening the slot.
    backend.TakePointerShapes();
    OpenSlot(3);
    // One 4, 0 pair for each piece of work: the pointer goes back to the default before the next
    // piece turns it busy again.
    EXPECT_EQ(backend.TakePointerShapes(), (std::vector<int>{4, 0, 4, 0, 4, 0}));
    // Selecting a colony loads only its values, hence a single pair.
    Ctl("List1", 1).SetListIndex(1);
    EXPECT_EQ(backend.TakePointerShapes(), (std::vector<int>{4, 0}));
    // Space presses the focused button, and the write shows one busy pair as well.
    Ctl("Command1").SetFocus();
    Key(tk::kKeySpace);
    EXPECT_EQ(backend.TakePointerShapes(), (std::vector<int>{4, 0}));
}

TEST_F(Opening, AnotherLeaderRebuildsTheColonyList) {
    SampleGame().WriteTo(dir / "SAVE3.GAM");
    Start();
    OpenSlot(3);
    // Selects Corvus, whose colonies are in records 5 and 20. The first of them is selected at
    // once, so the values change from Alpha's 300 to Bravo's 120 without another step.
    Ctl("List1", 0).SetListIndex(2);
    EXPECT_EQ(Items(Ctl("List1", 1)), (std::vector<std::string>{"Bravo", "Delta"}));
    EXPECT_EQ(state.colonyOffsets, (ColonyOffsets{5 * kPlanetRecordSize, 20 * kPlanetRecordSize}));
    EXPECT_EQ(Ctl("List1", 1).ListIndex(), 0);
    EXPECT_EQ(Ctl("Text1", 0).Text(), "120");
    EXPECT_EQ(Ctl("List1", 2).ListIndex(), 5);

    // Another colony refreshes only the values.
    Ctl("List1", 1).SetListIndex(1);
    EXPECT_EQ(Ctl("Text1", 0).Text(), "50");
    EXPECT_EQ(Ctl("List1", 3).ListIndex(), 3);
    EXPECT_EQ(Ctl("List1", 1).ListCount(), 2);
}

TEST_F(Opening, ALeaderWithoutColoniesDisablesWritingAndKeepsTheValues) {
    SampleGame().WriteTo(dir / "SAVE3.GAM");
    Start();
    OpenSlot(3);
    // Bel owns no planet in the sample game.
    Ctl("List1", 0).SetListIndex(1);
    EXPECT_EQ(Ctl("List1", 1).ListCount(), 0);
    EXPECT_EQ(Ctl("List1", 1).ListIndex(), -1);
    EXPECT_FALSE(Ctl("Command1").Enabled());
    // Still Alpha's value: with no colony to select, nothing refreshes the boxes. Only the
    // disabled button shows that they belong to no listed colony.
    EXPECT_EQ(Ctl("Text1", 0).Text(), "300");
}

TEST_F(Opening, TheSameSlotAgainListsLeaderZeroAgain) {
    SampleGame().WriteTo(dir / "SAVE3.GAM");
    Start();
    OpenSlot(3);
    Ctl("List1", 0).SetListIndex(2);
    OpenSlot(3);
    // Four and not eight: opening again replaces the entries instead of adding to them.
    EXPECT_EQ(Ctl("List1", 0).ListCount(), 4);
    EXPECT_EQ(Ctl("List1", 0).ListIndex(), 0);
    EXPECT_EQ(Items(Ctl("List1", 1)), (std::vector<std::string>{"Alpha", "Castor", "Echo"}));
    EXPECT_EQ(Ctl("Text1", 0).Text(), "300");
}

TEST_F(Opening, AnEmptyLeaderTableClearsWhatTheLastGameShowed) {
    SampleGame().WriteTo(dir / "SAVE3.GAM");
    SaveFileBuilder noLeaders = BlankGame();
    // This planet belongs to leader 0, but the leader table is empty. Colonies are listed only
    // through a selected leader, so Zulu must not appear.
    noLeaders.Planet(3, {"Zulu", 0, {1, 2, 3, 1, 2, 4, 5, 6}});
    noLeaders.WriteTo(dir / "SAVE4.GAM");
    Start();
    OpenSlot(3);
    // Slot 3 was opened first so that there are lists, values and selections to clear.
    OpenSlot(4);
    EXPECT_EQ(Ctl("List1", 0).ListCount(), 0);
    EXPECT_EQ(Ctl("List1", 1).ListCount(), 0);
    EXPECT_TRUE(state.colonyOffsets.empty());
    for (int box : {0, 1, 3, 4, 5}) EXPECT_EQ(Ctl("Text1", box).Text(), "") << "Text1 " << box;
    for (int list : {2, 3, 4}) EXPECT_EQ(Ctl("List1", list).ListIndex(), -1) << "List1 " << list;
    EXPECT_FALSE(Ctl("Command1").Enabled());
}

TEST_F(Opening, NamesKeepTheirRawBytesButLoseTrailingBlanks) {
    SaveFileBuilder save = BlankGame();
    // The explicit length 4 keeps the zero byte inside the name, where a plain literal would end
    // at it. Only the blanks after the "n" may be dropped.
    save.Text(kLeaderTableOffset, std::string("K\x8e\0n", 4) + "           ");
    save.Planet(0, {"\x1b[2Jx", 0, {1, 1, 1, 1, 1, 1, 1, 1}});
    save.WriteTo(dir / "SAVE1.GAM");
    Start();
    OpenSlot(1);
    EXPECT_EQ(Ctl("List1", 0).List(0), std::string("K\x8e\0n", 4));
    EXPECT_EQ(Ctl("List1", 1).List(0), "\x1b[2Jx");
}

TEST_F(Opening, AGameOfTheRelease13ListsItsLeadersAndEveryColony) {
    Release13Game().WriteTo(dir / "SAVE2.GAM");
    // Both layouts lie in one directory, so a layout remembered from slot 2 would show up when
    // slot 3 is opened.
    SampleGame().WriteTo(dir / "SAVE3.GAM");
    Start();
    OpenSlot(2);
    EXPECT_EQ(Items(Ctl("List1", 0)), (std::vector<std::string>{"Ardan", "Bel", "Corvus"}));
    EXPECT_EQ(Items(Ctl("List1", 1)), (std::vector<std::string>{"Alpha", "Castor", "Echo"}));
    EXPECT_EQ(state.colonyOffsets, (ColonyOffsets{2 * kPlanetRecordSize, 8 * kPlanetRecordSize,
                                                  29 * kPlanetRecordSize}));
    EXPECT_EQ(Ctl("Text1", 0).Text(), "300");
    EXPECT_TRUE(Ctl("Command1").Enabled());
    Ctl("List1", 1).SetListIndex(2);
    EXPECT_EQ(Ctl("Text1", 0).Text(), "10");
    Ctl("List1", 0).SetListIndex(2);
    EXPECT_EQ(Items(Ctl("List1", 1)), (std::vector<std::string>{"Bravo"}));

    // The layout is the file's: the documented game next to it reads as before.
    OpenSlot(3);
    EXPECT_EQ(Items(Ctl("List1", 0)), (std::vector<std::string>{"Ardan", "Bel", "Corvus", "Dax"}));
    EXPECT_EQ(Items(Ctl("List1", 1)), (std::vector<std::string>{"Alpha", "Castor", "Echo"}));
    EXPECT_EQ(state.colonyOffsets, (ColonyOffsets{3 * kPlanetRecordSize, 17 * kPlanetRecordSize,
                                                  90 * kPlanetRecordSize}));
}

struct ShownCodes {
    // Elements 2, 3 and 4 are the type, environment and special codes.
    ColonyValues stored;
    // The expected ListIndex of List1 2, 3 and 4, where -1 means no selection.
    int type, environment, special;
};

TEST_F(Opening, CodesOutsideTheListsShowTheirReplacement) {
    // A code past the end is not clamped to the last entry but gets a fixed replacement:
    // environment 4 shows entry 1, not 3, and special 7 shows entry 2, not 6. Negative codes clear
    // the selection.
    const ShownCodes cases[] = {
        {{0, 0, 20, 7, 9, 0, 0, 0}, 13, 1, 2},          // above the range
        {{0, 0, 14, 4, 7, 0, 0, 0}, 13, 1, 2},          // the first codes past it
        {{0, 0, -1, -1, -1, 0, 0, 0}, -1, -1, -1},      // no selection
        {{0, 0, -5, -2, -32768, 0, 0, 0}, -1, -1, -1},  // below -1: no selection either
        {{0, 0, 13, 3, 6, 0, 0, 0}, 13, 3, 6},          // the last codes
    };
    SaveFileBuilder save = BlankGame();
    save.Leader(0, "Ardan");
    int record = 0;
    // Every case becomes a colony of leader 0 in its own record, so the index in the colony list
    // equals the index in cases.
    for (const ShownCodes& c : cases) save.Planet(record++, {"P", 0, c.stored});
    save.WriteTo(dir / "SAVE2.GAM");
    Start();
    OpenSlot(2);
    ASSERT_EQ(Ctl("List1", 1).ListCount(), static_cast<int>(std::size(cases)));
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        // Start each colony from a selection it must replace.
        for (int list : {2, 3, 4}) Ctl("List1", list).SetListIndex(0);
        // Passing through -1 makes each selection a real change, even for case 0, which may
        // already be selected.
        Ctl("List1", 1).SetListIndex(-1);
        Ctl("List1", 1).SetListIndex(i);
        EXPECT_EQ(Ctl("List1", 2).ListIndex(), cases[i].type) << "case " << i;
        EXPECT_EQ(Ctl("List1", 3).ListIndex(), cases[i].environment) << "case " << i;
        EXPECT_EQ(Ctl("List1", 4).ListIndex(), cases[i].special) << "case " << i;
    }
}

TEST_F(Opening, NumbersShowAsPlainDecimals) {
    SaveFileBuilder save = BlankGame();
    save.Leader(0, "Ardan");
    // Elements 0, 1, 5, 6 and 7 go to Text1 0, 1, 3, 4 and 5; the three zeros between them are the
    // codes. The values include both ends of the signed 16-bit range, so a number read as unsigned
    // would show -32768 as 32768.
    save.Planet(0, {"P", 0, {0, -32768, 0, 0, 0, 32767, 7, -5}});
    save.WriteTo(dir / "SAVE6.GAM");
    Start();
    OpenSlot(6);
    EXPECT_EQ(Ctl("Text1", 0).Text(), "0");
    EXPECT_EQ(Ctl("Text1", 1).Text(), "-32768");
    EXPECT_EQ(Ctl("Text1", 3).Text(), "32767");
    EXPECT_EQ(Ctl("Text1", 4).Text(), "7");
    EXPECT_EQ(Ctl("Text1", 5).Text(), "-5");
}

}  // namespace
}  // namespace vexlan::test
