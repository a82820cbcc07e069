/*
 * Builds a small window as plain data and runs it in an App over a headless backend, so that a
 * test can press keys, click, and then read both the events and the drawn frame. Recorders go into
 * the description as bindings, so Record and RecordAll come before ShowDescribed, which hands the
 * description to the app. Each input helper queues its input in the backend and pumps it to the
 * end before it returns. Events gather in one list that grows until a test clears it.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/application.h"
#include "toolkit/cp437.h"
#include "toolkit/error.h"
#include "toolkit/headless/headless.h"

namespace tk::testing {

using K = ControlKind;

// A window with one control of every kind, in tab order:
//   lblName "&Name" -> txtName, lstItems (labelled "&Items"), chkFlag "&Flag",
//   fraColors "Co&lors" holding picCell(0..2), cmdOK "&OK" (default), cmdCancel "&Cancel" (cancel).
inline WindowDescription TestWindow() {
    WindowDescription description;
    description.name = "frmTest";
    description.caption = "Test";
    description.left = 5;
    description.top = 2;
    description.width = 50;
    description.height = 18;
    description.frameKind = 5;
    description.backColor = 7;
    description.foreColor = 0;
    description.controls = {
        ControlRow(K::kLabel, "lblName", kNoIndex, "&Name", 0, 1, 6),
        ControlRow(K::kTextBox, "txtName", kNoIndex, "", 0, 9, 10),
        ControlRow(K::kLabel, "lblItems", kNoIndex, "&Items", 1, 1, 10),
        ControlRow(K::kListBox, "lstItems", kNoIndex, "", 2, 1, 16, 6),
        ControlRow(K::kCheckBox, "chkFlag", kNoIndex, "&Flag", 9, 1, 10),
        ControlRow(K::kFrame, "fraColors", kNoIndex, "Co&lors", 1, 20, 10, 4),
        InFrame(ControlRow(K::kPictureBox, "picCell", 0, "", 0, 0, 2, 2), "fraColors"),
        InFrame(ControlRow(K::kPictureBox, "picCell", 1, "", 0, 2, 2, 2), "fraColors"),
        InFrame(ControlRow(K::kPictureBox, "picCell", 2, "", 0, 4, 2, 2), "fraColors"),
        ControlRow(K::kCommandButton, "cmdOK", kNoIndex, "&OK", 11, 1, 10, 3),
        ControlRow(K::kCommandButton, "cmdCancel", kNoIndex, "&Cancel", 11, 12, 10, 3),
    };
    // From here on rows are picked by position: 1 is txtName, 6 to 8 are the cells, 9 is cmdOK and
    // 10 is cmdCancel. A row added or moved above needs these numbers changed too, as well as
    // those in tests that index the list.
    auto& c = description.controls;
    c[1].border = true;
    c[1].text = "abc";
    for (int i = 0; i < 3; ++i) {
        c[6 + static_cast<std::size_t>(i)].backColor = i == 0 ? 1 : i == 1 ? 2 : 4;
        // Only the middle cell is a tab stop, so Tab enters the group once, at picCell(1).
        c[6 + static_cast<std::size_t>(i)].tabStop = i == 1;
    }
    c[9].isDefault = true;
    c[10].isCancel = true;
    return description;
}

// Records every event of the controls named in `names` as "name(index) event".
class CoreTest : public ::testing::Test {
  public:
    // Declared before app, which is constructed from it, and so also destroyed after it.
    HeadlessBackend backend{25};
    App app{backend};
    std::vector<std::string> events;

    static const char* EventName(Event event) {
        switch (event) {
            case Event::kLoad:
                return "load";
            case Event::kUnload:
                return "unload";
            case Event::kClick:
                return "click";
            case Event::kGotFocus:
                return "got";
            case Event::kLostFocus:
                return "lost";
            case Event::kKeyPress:
                return "press";
            case Event::kKeyDown:
                return "down";
        }
        return "?";
    }

    void Record(WindowDescription& description, const std::string& control, Event event) {
        // The handler keeps its own copies of the name and event but points back to this fixture,
        // whose list it fills.
        description.bindings.push_back(
            {control, event, [this, control, event](Form&, EventArgs& args) {
                 std::string entry = control;
                 // An element of a control array gets its index, as in "mnuFileItem(1) click";
                 // other controls give just "cmdOK click".
                 if (args.index != kNoIndex) entry += "(" + std::to_string(args.index) + ")";
                 events.push_back(entry + " " + EventName(event));
             }});
    }

    void RecordAll(WindowDescription& description, Event event) {
        for (const ControlDescription& c : description.controls) {
            bool seen = false;
            // The three picCell rows share one name and must get one binding, or a single click
            // would be recorded repeatedly. The event is compared too, so a second call for
            // another event still adds its own.
            for (const Binding& b : description.bindings)
                seen = seen || (b.control == c.name && b.event == event);
            if (!seen) Record(description, c.name, event);
        }
    }

    Form& ShowDescribed(WindowDescription description) {
        Form& form = app.LoadDescribed(std::move(description));
        form.Show();
        return form;
    }

    // Feeds the scripted input to the windows, one event at a time, as the loop
    // would, with its timers on the script's clock.
    void Pump() {
        while (!backend.ScriptDone()) app.Dispatch(backend.WaitEvent(app.Deadline()));
    }
    void Key(int keyCode, int shift = kShiftNone) {
        backend.Key(keyCode, shift);
        Pump();
    }
    void Type(std::string_view text) {
        backend.Type(text);
        Pump();
    }
    void Click(int col, int row) {
        backend.Click(col, row);
        Pump();
    }
    // The offsets count from the control's top left cell on the screen, which is the cell clicked
    // by default.
    void ClickOn(const Control& c, int col = 0, int row = 0) {
        Click(c.ScreenCol() + col, c.ScreenRow() + row);
    }
    // The frame as it stands now.
    const ScreenBuffer& Screen() {
        // The backend reads back what was last presented, so Text and Dump come through here first
        // to see current state.
        backend.Present(app.Compose());
        return backend.Screen();
    }
    std::string Text(int col, int row, int length) {
        Screen();
        return backend.Text(col, row, length);
    }
    std::string Dump() {
        Screen();
        return backend.Dump();
    }
};

}  // namespace tk::testing
