#include <gtest/gtest.h>

#include "tests/toolkit/core_fixture.h"

namespace tk::testing {
namespace {

// lstItems is 16 x 6: a frame around 4 rows of items, the scroll bar on its right edge.
class CoreList : public CoreTest {
  public:
    void SetUp() override {
        WindowDescription description = TestWindow();
        description.bindings.push_back(
            {"lstItems", Event::kClick, [this](Form& f, EventArgs&) {
                 events.push_back("click " + std::to_string(f("lstItems").ListIndex()));
             }});
        form = &ShowDescribed(description);
        list = &(*form)("lstItems");
    }
    void Fill(int count) {
        for (int i = 0; i < count; ++i) list->AddItem("item " + std::to_string(i));
    }
    Form* form = nullptr;
    Control* list = nullptr;
};

TEST_F(CoreList, ASelectionFromCodeRunsTheClickHandlerBeforeReturning) {
    Fill(3);
    list->SetListIndex(1);
    EXPECT_EQ(events, (std::vector<std::string>{"click 1"}));
    list->SetListIndex(1);  // the same index runs nothing
    list->SetListIndex(-1);
    EXPECT_EQ(events, (std::vector<std::string>{"click 1", "click -1"}));
    EXPECT_EQ(list->Text(), "");
    EXPECT_THROW(list->SetListIndex(3), RuntimeError);
    EXPECT_THROW(list->SetListIndex(-2), RuntimeError);
    EXPECT_EQ(list->ListIndex(), -1);
}

TEST_F(CoreList, ATypedLetterSelectsTheNextItemStartingWithIt) {
    for (const char* name : {"Alara", "brisa", "Corvan", "Belium", "Dray"}) list->AddItem(name);
    list->SetFocus();
    events.clear();
    Type("b");
    EXPECT_EQ(list->ListIndex(), 1);  // upper and lower case alike
    Type("B");
    EXPECT_EQ(list->ListIndex(), 3);  // the next one after the selection
    Type("b");
    EXPECT_EQ(list->ListIndex(), 1);  // wrapping
    Type("z");                        // no item: nothing changes, and no access key acts
    EXPECT_EQ(list->ListIndex(), 1);
    EXPECT_TRUE(list->HasFocus());
    EXPECT_EQ(events, (std::vector<std::string>{"click 1", "click 3", "click 1"}));
}

TEST_F(CoreList, NestedSelectionsRunInsideEachOther) {
    // A click handler that selects in another list, whose handler selects in a third.
    WindowDescription description;
    description.name = "frmChain";
    description.width = 60;
    description.height = 10;
    for (int i = 0; i < 3; ++i) {
        description.controls.push_back(ControlRow(K::kListBox, "List1", i, "", 0, 20 * i, 18, 6));
    }
    std::vector<std::string> log;
    description.bindings.push_back({"List1", Event::kClick, [&log](Form& f, EventArgs& args) {
                                        log.push_back("enter " + std::to_string(args.index));
                                        if (args.index < 2)
                                            f("List1", args.index + 1).SetListIndex(0);
                                        log.push_back("leave " + std::to_string(args.index));
                                    }});
    Form& chain = ShowDescribed(description);
    for (int i = 0; i < 3; ++i) chain("List1", i).AddItem("x");
    chain("List1", 0).SetListIndex(0);
    EXPECT_EQ(log, (std::vector<std::string>{"enter 0", "enter 1", "enter 2", "leave 2", "leave 1",
                                             "leave 0"}));
}

TEST_F(CoreList, AddingAndRemovingKeepTheSelectedItem) {
    Fill(3);
    list->SetListIndex(1);
    list->AddItem("first", 0);
    EXPECT_EQ(list->ListIndex(), 2);
    EXPECT_EQ(list->Text(), "item 1");
    list->RemoveItem(0);
    EXPECT_EQ(list->Text(), "item 1");
    list->RemoveItem(1);
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_THROW(list->RemoveItem(5), RuntimeError);
    EXPECT_THROW(list->AddItem("x", 9), RuntimeError);
    list->SetListIndex(0);
    list->Clear();
    EXPECT_EQ(list->ListCount(), 0);
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_EQ(events.size(), 2u);  // removing and clearing run no click
}

TEST_F(CoreList, KeysMoveTheSelectionAndKeepItInView) {
    Fill(10);
    list->SetFocus();
    struct Step {
        int key;
        int index;
        int top;
    };
    const Step steps[] = {
        {kKeyDown, 0, 0},   {kKeyDown, 1, 0},     {kKeyEnd, 9, 6},      {kKeyDown, 9, 6},
        {kKeyPageUp, 6, 6}, {kKeyPageUp, 3, 3},   {kKeyUp, 2, 2},       {kKeyHome, 0, 0},
        {kKeyUp, 0, 0},     {kKeyPageDown, 3, 0}, {kKeyPageDown, 6, 3},
    };
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(list->ListIndex(), s.index) << "key " << s.key;
        EXPECT_EQ(list->TopIndex(), s.top) << "key " << s.key;
    }
    // Each change ran the click handler once; keys that changed nothing ran none.
    EXPECT_EQ(events.size(), 9u);
}

TEST_F(CoreList, TheMouseSelectsAnItemAndFocusesTheList) {
    Fill(3);
    ClickOn(*list, 2, 1 + 2);  // third row inside the frame
    EXPECT_EQ(list->ListIndex(), 2);
    EXPECT_TRUE(list->HasFocus());
    ClickOn(*list, 2, 0);  // the frame line holds no item
    EXPECT_EQ(list->ListIndex(), 2);
    ClickOn(*list, 2, 4);  // an empty row
    EXPECT_EQ(list->ListIndex(), 2);
    EXPECT_EQ(events, (std::vector<std::string>{"click 2"}));
}

TEST_F(CoreList, TheScrollBarShowsWhenItemsOutnumberTheRowsAndScrolls) {
    Fill(4);
    int barCol = list->ScreenCol() + list->Width() - 1;
    int top = list->ScreenRow();
    EXPECT_EQ(Text(barCol, top + 1, 1), "│");
    list->AddItem("item 4");
    EXPECT_EQ(Text(barCol, top + 1, 1), "↑");
    EXPECT_EQ(Text(barCol, top + 4, 1), "↓");
    const Cell& arrow = Screen().At(barCol, top + 1);
    EXPECT_EQ(arrow.Back(), app.GetAttr(kAttrScrollBack));
    EXPECT_EQ(arrow.Fore(), app.GetAttr(kAttrScrollFore));
    Click(barCol, top + 4);
    EXPECT_EQ(list->TopIndex(), 1);
    EXPECT_EQ(Text(list->ScreenCol() + 1, top + 1, 6), "item 1");
    Click(barCol, top + 4);
    EXPECT_EQ(list->TopIndex(), 1);  // the last item is in view already
    Click(barCol, top + 1);
    EXPECT_EQ(list->TopIndex(), 0);
    backend.Send(InputEvent::Mouse(MouseEvent::kWheelDown, list->ScreenCol() + 2, top + 2));
    Pump();
    EXPECT_EQ(list->TopIndex(), 1);
    EXPECT_EQ(list->ListIndex(), -1);  // scrolling selects nothing
}

// Dragging the thumb scrolls the view and never changes the selection.
TEST_F(CoreList, DraggingTheThumbScrollsWithoutSelecting) {
    Fill(20);
    list->SetListIndex(0);
    events.clear();
    int barCol = list->ScreenCol() + list->Width() - 1;
    int trackTop = list->ScreenRow() + 2;  // below the frame and the up arrow
    backend.Send(InputEvent::Mouse(MouseEvent::kPress, barCol, trackTop));
    backend.Send(InputEvent::Mouse(MouseEvent::kDrag, barCol, trackTop + 1));  // the track's end
    backend.Send(InputEvent::Mouse(MouseEvent::kDrag, barCol - 3, trackTop + 1));  // off the bar
    backend.Send(InputEvent::Mouse(MouseEvent::kRelease, barCol - 3, trackTop + 1));
    Pump();
    EXPECT_EQ(list->TopIndex(), 20 - 4);
    EXPECT_EQ(list->ListIndex(), 0);
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace tk::testing
