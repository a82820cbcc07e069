/*
 * Checks the life of windows: registering, loading, showing, stacking, dragging, modal loops,
 * unloading and ending the program. Input comes from a scripted backend: steps are queued first,
 * and Pump(), Run() or ShowModal() then works through them, so a blocking call needs its script
 * queued before it. Handlers append to the shared events list, whose contents and order tell which
 * of them ran. A Form reference is good only until its window is unloaded; after that the tests
 * ask the application by name.
 */
#include <gtest/gtest.h>

#include "tests/toolkit/core_fixture.h"

namespace tk::testing {
namespace {

// The button comes first and so has the focus when the window is shown, which lets tests press it
// with Enter alone. The caption equals the name, so the name can be looked for in the title line.
WindowDescription Small(const std::string& name, int left = 2, int top = 2) {
    WindowDescription description;
    description.name = name;
    description.caption = name;
    description.left = left;
    description.top = top;
    description.width = 20;
    description.height = 8;
    description.controls = {
        ControlRow(K::kCommandButton, "cmdClose", kNoIndex, "&Close", 1, 1, 10, 3),
        ControlRow(K::kTextBox, "txtNote", kNoIndex, "", 5, 1, 10)};
    return description;
}

class CoreWindow : public CoreTest {};

// Load() hands back the window already loaded under a name, so a second call gives the same object
// and does not run the load handler again. Loading and showing are separate steps: the handler has
// run while the window is still hidden.
TEST_F(CoreWindow, LoadRunsTheLoadHandlerAndLeavesTheWindowHidden) {
    app.Register("frmA", [this] {
        WindowDescription description = Small("frmA");
        Record(description, "frmA", Event::kLoad);
        return description;
    });
    Form const& form = app.Load("frmA");
    EXPECT_EQ(events, (std::vector<std::string>{"frmA load"}));
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(&app.Load("frmA"), &form);  // loaded once
    EXPECT_EQ(events.size(), 1u);
    EXPECT_THROW(app.Load("frmNone"), RuntimeError);
}

TEST_F(CoreWindow, AWindowLoadedAgainStartsFromItsDescription) {
    app.Register("frmA", [] { return Small("frmA"); });
    Form& first = app.Load("frmA");
    first("txtNote").SetText(tk::Cp437Text("changed"));
    first.Move(30, 10);
    first.Unload();
    EXPECT_FALSE(app.IsLoaded("frmA"));
    // The registered function is called again for this load, so neither the typed text nor the
    // moved position carries over. The reference first is not used past the unload.
    Form& second = app.Load("frmA");
    EXPECT_EQ(second("txtNote").Text(), "");
    EXPECT_EQ(second.Left(), 2);
}

TEST_F(CoreWindow, AWindowRegisteredByNameIsDescribedOnlyWhenLoaded) {
    int described = 0;
    app.Register("frmA", [&described] {
        ++described;
        return Small("frmA");
    });
    // The name in the description differs from the registered one on purpose. Register() cannot
    // notice, since it does not call the function; the mismatch comes out in Load(), which throws
    // and leaves nothing loaded.
    app.Register("frmB", [] { return Small("frmOther"); });
    EXPECT_TRUE(app.IsRegistered("frmA"));
    EXPECT_EQ(described, 0);
    app.Load("frmA");
    EXPECT_EQ(described, 1);
    EXPECT_THROW(app.Register("frmA", [] { return Small("frmA"); }), RuntimeError);
    // The exception is caught by hand because its message is checked too: it has to give the name
    // found in the description.
    try {
        app.Load("frmB");
        FAIL() << "a window described under another name was loaded";
    } catch (const RuntimeError& error) {
        EXPECT_NE(std::string(error.what()).find("frmOther"), std::string::npos);
    }
    EXPECT_FALSE(app.IsLoaded("frmOther"));
}

TEST_F(CoreWindow, AMissingControlIsAnErrorThatNamesIt) {
    Form& form = ShowDescribed(TestWindow());
    try {
        // The message names an array element as it is written in a call, name and index together.
        // Has() answers the same question without throwing.
        form("picCell", 7);
        FAIL() << "no error";
    } catch (const RuntimeError& error) {
        EXPECT_NE(std::string(error.what()).find("picCell(7)"), std::string::npos);
    }
    EXPECT_THROW(form("lstItems", 0), RuntimeError);  // not an array
    EXPECT_FALSE(form.Has("picCell", 3));
    EXPECT_TRUE(form.Has("picCell", 2));
}

// The handler decides through args.cancel: -1 keeps the window, 0 lets it go. It captures cancel
// by reference, so the second attempt sees the new value. Both ways of unloading, through the form
// and through the application, ask it, hence the count of 2.
TEST_F(CoreWindow, UnloadAsksTheHandlerWhichCanCancel) {
    int asked = 0;
    int cancel = -1;
    WindowDescription description = Small("frmA");
    description.bindings.push_back({"frmA", Event::kUnload, [&](Form&, EventArgs& args) {
                                        ++asked;
                                        args.cancel = cancel;
                                    }});
    Form& form = ShowDescribed(description);
    form.Unload();
    EXPECT_TRUE(app.IsLoaded("frmA"));
    cancel = 0;
    app.Unload("frmA");
    EXPECT_FALSE(app.IsLoaded("frmA"));
    EXPECT_EQ(asked, 2);
}

TEST_F(CoreWindow, AnUnloadDuringItsOwnUnloadDoesNothingMore) {
    int asked = 0;
    WindowDescription description = Small("frmA");
    // While the unload handler runs the window still counts as loaded, and a nested Unload()
    // returns without calling the handler again, which would otherwise recurse without end. The
    // outer call finishes the work once the handler returns.
    description.bindings.push_back({"frmA", Event::kUnload, [&](Form& form, EventArgs&) {
                                        ++asked;
                                        form.Unload();
                                        form.Hide();
                                        EXPECT_TRUE(form.IsLoaded());
                                    }});
    ShowDescribed(description).Unload();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(app.IsLoaded("frmA"));
}

TEST_F(CoreWindow, ShowModalReturnsWhenTheWindowIsHiddenOrUnloaded) {
    for (bool unload : {false, true}) {
        SCOPED_TRACE(unload ? "unload" : "hide");
        WindowDescription description = Small("frmModal");
        description.bindings.push_back(
            {"cmdClose", Event::kClick, [unload](Form& form, EventArgs&) {
                 if (unload)
                     form.Unload();
                 else
                     form.Hide();
             }});
        Form& modal = app.LoadDescribed(description);
        backend.Key(kKeyEnter);  // the button has the focus
        bool returned = false;
        // This step stands behind the Enter key in the script. If it had run by the time
        // ShowModal() returns, the modal loop would have gone on taking input after its window was
        // closed.
        backend.Then([&] { returned = true; });
        modal.ShowModal();
        EXPECT_FALSE(returned);  // returned before the rest of the script
        EXPECT_EQ(app.IsLoaded("frmModal"), !unload);
        // In the unload round the window is already gone and modal must not be touched. A hidden
        // one stays loaded and would still hold the name in the next round.
        if (!unload) modal.Unload();
        // Runs the step left in the script while returned, which it captures by reference, still
        // exists.
        Pump();
    }
}

// Both windows log the same text, so the proof is in the count: of a click on the window behind
// and Alt+C for the modal one, a single event arrives. Once the modal window is hidden, the same
// click on the window behind gives the second event.
TEST_F(CoreWindow, OnlyTheModalWindowTakesInput) {
    WindowDescription back = Small("frmBack", 40, 2);
    RecordAll(back, Event::kClick);
    Form& behind = ShowDescribed(back);
    WindowDescription front = Small("frmFront", 2, 2);
    RecordAll(front, Event::kClick);
    Form& modal = app.LoadDescribed(front);
    backend.Click(behind("cmdClose").ScreenCol() + 2, behind("cmdClose").ScreenRow() + 1);
    backend.Key('C', kAlt);
    backend.Then([&] { modal.Hide(); });
    modal.ShowModal();
    EXPECT_EQ(events, (std::vector<std::string>{"cmdClose click"}));
    EXPECT_EQ(app.ActiveForm(), &behind);
    ClickOn(behind("cmdClose"), 2, 1);
    EXPECT_EQ(events.size(), 2u);
}

// The innermost visible modal window is the active one wherever it stands in
// the z-order: a window shown over it takes no input.
TEST_F(CoreWindow, AModalWindowHoldsTheInputWhereverItStandsInTheZOrder) {
    WindowDescription back = Small("frmBack", 40, 2);
    WindowDescription over = Small("frmFront", 2, 2);
    RecordAll(over, Event::kClick);
    Form& behind = app.LoadDescribed(back);
    Form& front = app.LoadDescribed(over);
    // This runs inside the modal loop, after ShowModal() below has made behind modal. The last
    // entry of ZOrder() is the topmost window, so front lies on top here and yet is not the active
    // form.
    backend.Then([&] {
        front.Show();
        EXPECT_EQ(app.ZOrder().back(), &front);
        EXPECT_TRUE(app.IsModal(behind));
        EXPECT_FALSE(app.IsModal(front));
        EXPECT_EQ(app.ActiveForm(), &behind);
    });
    backend.Click(front("cmdClose").ScreenCol() + 2, front("cmdClose").ScreenRow() + 1);
    backend.Then([&] {
        EXPECT_TRUE(events.empty()) << "a window over the modal one took a click";
        EXPECT_EQ(app.ActiveForm(), &behind);
        behind.Hide();
    });
    behind.ShowModal();
    EXPECT_FALSE(app.IsModal(behind));
    EXPECT_EQ(app.ActiveForm(), &front);
    // Shown this way behind is not modal and holds nothing back, so one click both brings front
    // forward and presses its button.
    behind.Show();
    ClickOn(front("cmdClose"), 2, 1);
    EXPECT_EQ(app.ActiveForm(), &front);
    EXPECT_EQ(events, (std::vector<std::string>{"cmdClose click"}));
}

TEST_F(CoreWindow, ClickingAnInactiveWindowBringsItForward) {
    Form const& left = ShowDescribed(Small("frmLeft", 2, 2));
    Form const& right = ShowDescribed(Small("frmRight", 12, 4));
    EXPECT_EQ(app.ActiveForm(), &right);
    // frmLeft covers columns 2-21 and rows 2-9, frmRight columns 12-31 and rows 4-11. The click at
    // (3, 3) is outside the overlap.
    Click(left.Left() + 1, left.Top() + 1);  // a cell of frmLeft that frmRight leaves free
    EXPECT_EQ(app.ActiveForm(), &left);
    EXPECT_EQ(app.ZOrder().back(), &left);
}

// The window keeps the distance between its corner and the point where it was taken: pressed at
// column 15 with the left edge at 10, that is 5. The release counts as a last move, so the end
// position comes from it and not from the drag before: 22 - 5 = 17, row 9.
TEST_F(CoreWindow, AWindowFollowsItsTitleLineDraggedWithTheMouse) {
    Form const& form = ShowDescribed(Small("frmA", 10, 5));
    backend.Send(InputEvent::Mouse(MouseEvent::kPress, 15, 5));
    backend.Send(InputEvent::Mouse(MouseEvent::kDrag, 20, 8));
    backend.Send(InputEvent::Mouse(MouseEvent::kRelease, 22, 9));
    Pump();
    EXPECT_EQ(form.Left(), 17);
    EXPECT_EQ(form.Top(), 9);
    EXPECT_EQ(Text(17 + 4, 9 + 3, 5), "Close");  // the button moved along
    Click(20, 11);                               // a press below the title line moves nothing
    EXPECT_EQ(form.Left(), 17);
    EXPECT_EQ(form.Top(), 9);
}

// However far it is dragged, the whole title line stays on the screen, so the
// window can always be taken by it again.
TEST_F(CoreWindow, ADraggedWindowKeepsItsWholeTitleLineOnTheScreen) {
    // The expected limits follow from a width of 20 on a screen of 80 x 25: left stays within 0-60
    // and top within 0-24. At top 24 the title line is on the last row and the rest of the window
    // hangs below the screen.
    Form& form = ShowDescribed(Small("frmA", 30, 10));  // 20 x 8
    struct Case {
        const char* edge;
        int toCol, toRow;
        int left, top;
    };
    const Case cases[] = {
        {"right", 200, 10, 60, 10}, {"left", -200, 10, 0, 10},        {"top", 35, -50, 30, 0},
        {"bottom", 35, 90, 30, 24}, {"bottom right", 90, 30, 60, 24}, {"top left", -5, -5, 0, 0},
    };
    for (const Case& c : cases) {
        form.Move(30, 10);
        backend.Send(InputEvent::Mouse(MouseEvent::kPress, 35, 10));
        backend.Send(InputEvent::Mouse(MouseEvent::kDrag, c.toCol, c.toRow));
        backend.Send(InputEvent::Mouse(MouseEvent::kRelease, c.toCol, c.toRow));
        Pump();
        EXPECT_EQ(form.Left(), c.left) << c.edge;
        EXPECT_EQ(form.Top(), c.top) << c.edge;
        EXPECT_EQ(Text(form.Left(), form.Top(), 1), "╒") << c.edge;
        EXPECT_EQ(Text(form.Left() + 19, form.Top(), 1), "╕") << c.edge;
    }
    // Left in the top left corner, it is taken by its title line again.
    backend.Send(InputEvent::Mouse(MouseEvent::kPress, 5, 0));
    // No drag event comes between press and release; the release alone moves the window, to 35 - 5
    // = 30.
    backend.Send(InputEvent::Mouse(MouseEvent::kRelease, 35, 5));
    Pump();
    EXPECT_EQ(form.Left(), 30);
    EXPECT_EQ(form.Top(), 5);
}

TEST_F(CoreWindow, AHandlerMayUnloadItsWindowInTheMiddleOfAnEvent) {
    // Every way an event can reach a handler that closes the window: the
    // toolkit must not touch the window afterwards (the sanitizers watch).
    struct Case {
        const char* control;
        Event event;
        std::function<void(CoreWindow&, Form&)> act;
    };
    const Case cases[] = {
        {"cmdOK", Event::kClick, [](CoreWindow& t, Form& f) { t.ClickOn(f("cmdOK"), 2, 1); }},
        {"cmdOK", Event::kClick, [](CoreWindow& t, Form&) { t.Key(kKeyEnter); }},
        {"txtName", Event::kKeyPress, [](CoreWindow& t, Form&) { t.Type("x"); }},
        {"txtName", Event::kKeyDown, [](CoreWindow& t, Form&) { t.Key(kKeyLeft); }},
        {"txtName", Event::kLostFocus, [](CoreWindow& t, Form&) { t.Key(kKeyTab); }},
        {"chkFlag", Event::kClick, [](CoreWindow& t, Form&) { t.Key('F', kAlt); }},
        {"lstItems", Event::kClick, [](CoreWindow& t, Form& f) { t.ClickOn(f("lstItems"), 1, 2); }},
        {"lstItems", Event::kGotFocus,
         [](CoreWindow& t, Form& f) { t.ClickOn(f("lstItems"), 1, 2); }},
        {"picCell", Event::kClick, [](CoreWindow& t, Form& f) { t.ClickOn(f("picCell", 2)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " event " +
                     std::to_string(static_cast<int>(c.event)));
        WindowDescription description = TestWindow();
        description.bindings.push_back(
            {c.control, c.event, [](Form& form, EventArgs&) { form.Unload(); }});
        Form& form = ShowDescribed(description);
        // With two items, the click on row 2 of the list, below the frame and the first item,
        // lands on the second one and changes the selection, which is what runs the click handler.
        form("lstItems").AddItem(tk::Cp437Text("one"));
        form("lstItems").AddItem(tk::Cp437Text("two"));
        c.act(*this, form);
        // The handler has unloaded the window by now, so form is dangling and the check goes by
        // name.
        EXPECT_FALSE(app.IsLoaded("frmTest"));
        // Draws once more, so that anything still pointing at the unloaded window would be used
        // here.
        Screen();
    }
}

TEST_F(CoreWindow, TheLoopEndsWhenNoWindowIsLoadedOrTheInputCloses) {
    Form& form = ShowDescribed(Small("frmA"));
    Form const& hidden = app.LoadDescribed(Small("frmHidden"));
    (void)hidden;
    // After this step just the hidden window is left. The next step runs only if the loop goes on,
    // and a skipped expectation would not fail by itself; the check of ScriptDone() below is what
    // shows that it ran.
    backend.Then([&] { form.Unload(); });
    backend.Then(
        [&] { EXPECT_TRUE(app.IsLoaded("frmHidden")); });  // a hidden window keeps it going
    app.Run();
    EXPECT_TRUE(backend.ScriptDone());
    EXPECT_FALSE(app.IsLoaded("frmHidden"));  // the input closed: everything goes
    EXPECT_TRUE(app.ZOrder().empty());
}

// Work the first frame does not need runs once that frame is out, before
// any input; what it shows (a message box here) comes in the next frame.
TEST_F(CoreWindow, WorkAfterTheNextFrameRunsOnceBeforeAnyInput) {
    WindowDescription form = Small("frmA");
    Record(form, "cmdClose", Event::kClick);
    ShowDescribed(form);
    int presentsBefore = -1;
    app.AfterNextFrame([&] {
        presentsBefore = backend.Presents();
        events.push_back("after the frame");
        EXPECT_TRUE(backend.Row(2).find("frmA") != std::string::npos);
        // The box opens from inside the work itself and waits there for its answer. The script
        // goes on meanwhile: the next step sees the box drawn, the first Enter closes it, and the
        // second reaches the window.
        app.MsgBox("Shown next", kMsgOkOnly, "Note");
    });
    backend.Then([&] { EXPECT_NE(backend.Dump().find("Shown next"), std::string::npos); });
    backend.Key(kKeyEnter);  // answers the box
    backend.Key(kKeyEnter);  // presses Close
    app.Run();
    // The starting value -1 would mean that the work did not run; 1 means that exactly one frame
    // was out before it.
    EXPECT_EQ(presentsBefore, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"after the frame", "cmdClose click"}));

    // Outside the loop, showing a frame or dispatching an event runs it first.
    int ran = 0;
    ShowDescribed(Small("frmB"));
    app.AfterNextFrame([&] { ++ran; });
    // Showing the frame here runs the first piece of work, and the Dispatch() after it finds none
    // left. The second piece is run by the last Dispatch(), which makes 2 in total.
    app.DoEvents();
    app.Dispatch(InputEvent::Key(kKeyTab));
    app.AfterNextFrame([&] { ++ran; });
    app.Dispatch(InputEvent::Key(kKeyTab));
    EXPECT_EQ(ran, 2);
}

TEST_F(CoreWindow, EndLeavesEveryLoopAtOnceWithoutUnloadHandlers) {
    WindowDescription outer = Small("frmOuter");
    Record(outer, "frmOuter", Event::kUnload);
    // The click handler is still inside the inner ShowModal() when End() is called, so two loops
    // are running, one within the other. The line after ShowModal() is not reached.
    outer.bindings.push_back({"cmdClose", Event::kClick, [this](Form& form, EventArgs&) {
                                  form.Application().LoadDescribed(Small("frmInner")).ShowModal();
                                  events.push_back("after the modal");
                              }});
    ShowDescribed(outer);
    backend.Key(kKeyEnter);
    backend.Then([this] { app.End(); });
    backend.Then([this] { events.push_back("never"); });
    app.Run();
    EXPECT_TRUE(app.Ended());
    // An empty list proves three things at once: the unload handler did not run, the click handler
    // did not continue after the modal window, and the step queued behind End() was not taken.
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(app.IsLoaded("frmOuter"));
    EXPECT_FALSE(app.IsLoaded("frmInner"));
}

}  // namespace
}  // namespace tk::testing
