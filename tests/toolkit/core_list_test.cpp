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
        for (int i = 0; i < count; ++i) list->AddItem(tk::Cp437Text("item " + std::to_string(i)));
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
    for (const char* name : {"Alara", "brisa", "Corvan", "Belium", "Dray"})
        list->AddItem(tk::Cp437Text(name));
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
    for (int i = 0; i < 3; ++i) chain("List1", i).AddItem(tk::Cp437Text("x"));
    chain("List1", 0).SetListIndex(0);
    EXPECT_EQ(log, (std::vector<std::string>{"enter 0", "enter 1", "enter 2", "leave 2", "leave 1",
                                             "leave 0"}));
}

TEST_F(CoreList, AddingAndRemovingKeepTheSelectedItem) {
    Fill(3);
    list->SetListIndex(1);
    list->AddItem(tk::Cp437Text("first"), 0);
    EXPECT_EQ(list->ListIndex(), 2);
    EXPECT_EQ(list->Text(), "item 1");
    list->RemoveItem(0);
    EXPECT_EQ(list->Text(), "item 1");
    list->RemoveItem(1);
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_THROW(list->RemoveItem(5), RuntimeError);
    EXPECT_THROW(list->AddItem(tk::Cp437Text("x"), 9), RuntimeError);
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
    // A page is the four rows shown.
    const Step steps[] = {
        {kKeyDown, 0, 0},   {kKeyDown, 1, 0},     {kKeyEnd, 9, 6},      {kKeyDown, 9, 6},
        {kKeyPageUp, 5, 5}, {kKeyPageUp, 1, 1},   {kKeyUp, 0, 0},       {kKeyHome, 0, 0},
        {kKeyUp, 0, 0},     {kKeyPageDown, 4, 1}, {kKeyPageDown, 8, 5},
    };
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(list->ListIndex(), s.index) << "key " << s.key;
        EXPECT_EQ(list->TopIndex(), s.top) << "key " << s.key;
    }
    // Each change ran the click handler once; keys that changed nothing ran none.
    EXPECT_EQ(events.size(), 8u);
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
    list->AddItem(tk::Cp437Text("item 4"));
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

// The wheel moves three rows, fewer at either end; a click on the track
// pages by the rows shown, as PgUp and PgDn do; neither selects.
TEST_F(CoreList, TheWheelAndTheTrackScrollByFixedSteps) {
    Fill(10);  // 4 rows shown: the first item in view goes from 0 to 6
    int col = list->ScreenCol() + 2;
    int barCol = list->ScreenCol() + list->Width() - 1;
    int barTop = list->ScreenRow() + 1;  // the up arrow; the down arrow is 3 rows below
    struct Step {
        const char* what;
        InputEvent event;
        int top;
    };
    const Step steps[] = {
        {"wheel down", InputEvent::Mouse(MouseEvent::kWheelDown, col, barTop), 3},
        {"wheel down", InputEvent::Mouse(MouseEvent::kWheelDown, col, barTop), 6},
        {"wheel down at the end", InputEvent::Mouse(MouseEvent::kWheelDown, col, barTop), 6},
        {"wheel up", InputEvent::Mouse(MouseEvent::kWheelUp, col, barTop), 3},
        {"track above the thumb", InputEvent::Mouse(MouseEvent::kPress, barCol, barTop + 1), 0},
        {"track below the thumb", InputEvent::Mouse(MouseEvent::kPress, barCol, barTop + 2), 4},
        {"wheel over the bar", InputEvent::Mouse(MouseEvent::kWheelUp, barCol, barTop), 1},
    };
    for (const Step& s : steps) {
        backend.Send(s.event);
        if (s.event.mouse.action == MouseEvent::kPress)
            backend.Send(
                InputEvent::Mouse(MouseEvent::kRelease, s.event.mouse.col, s.event.mouse.row));
        Pump();
        EXPECT_EQ(list->TopIndex(), s.top) << s.what;
    }
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_TRUE(events.empty());
}

// A held scroll arrow scrolls once at the press, again after 400 ms, then
// every 50 ms until the release; the track repeats until the thumb reaches
// the pointer. Between presses the loop has no deadline: it waits idle.
TEST_F(CoreList, AHeldScrollArrowRepeatsUntilTheRelease) {
    using std::chrono::milliseconds;
    Fill(40);
    int barCol = list->ScreenCol() + list->Width() - 1;
    int down = list->ScreenRow() + 4;  // the down arrow
    std::vector<int> tops;
    auto note = [&] { tops.push_back(list->TopIndex()); };
    EXPECT_FALSE(app.Deadline().has_value());
    backend.Send(InputEvent::Mouse(MouseEvent::kPress, barCol, down)).Then(note);
    backend.Wait(milliseconds(399)).Then(note);
    backend.Wait(milliseconds(1)).Then(note);
    backend.Wait(milliseconds(100)).Then(note);
    // Moved off the arrow it pauses; back on it, it goes on.
    backend.Send(InputEvent::Mouse(MouseEvent::kDrag, barCol - 4, down));
    backend.Wait(milliseconds(100)).Then(note);
    backend.Send(InputEvent::Mouse(MouseEvent::kDrag, barCol, down));
    backend.Wait(milliseconds(50)).Then(note);
    backend.Send(InputEvent::Mouse(MouseEvent::kRelease, barCol, down));
    backend.Wait(milliseconds(1000)).Then(note);
    Pump();
    EXPECT_EQ(tops, (std::vector<int>{1, 1, 2, 4, 4, 5, 5}));
    EXPECT_FALSE(app.Deadline().has_value());

    // Held on the track below the thumb, it pages until the thumb is under the pointer.
    list->SetListIndex(-1);
    int trackBottom = down - 1;
    backend.Send(InputEvent::Mouse(MouseEvent::kPress, barCol, trackBottom));
    backend.Wait(milliseconds(2000));
    backend.Send(InputEvent::Mouse(MouseEvent::kRelease, barCol, trackBottom));
    Pump();
    // Pages of 4 from 5: the thumb moves onto the pointer's row from 18 on.
    EXPECT_EQ(list->TopIndex(), 21);
    EXPECT_EQ(list->ListIndex(), -1);
}

}  // namespace
}  // namespace tk::testing
