/*
 * Builds the main window's description as plain data: controls, menus and event bindings, which
 * DescribeMainWindow puts together into one tk::WindowDescription. Controls of a kind share a name
 * and are told apart by an index, and the same indices turn up in the layout, in the table of
 * value controls and in the bindings, so the three must change together. Events pass through small
 * lambdas to handlers declared elsewhere. The lambdas that need the MainWindowState hold a
 * reference to it, so it has to outlive the description and the windows that use its bindings.
 */
#include "editor/main_window.h"

#include "editor/main_window_handlers.h"

namespace vexlan {
namespace {

using tk::ControlDescription;
using tk::ControlKind;
using tk::Event;

// Every label, list and box keeps the row's colours, black on grey (fore 0,
// back 7); the window itself is grey on grey (7, 7).
ControlDescription Label(int index, const char* caption, int top, int left, int width) {
    return tk::ControlRow(ControlKind::kLabel, "Label1", index, caption, top, left, width);
}

// Six rows fit both bands of lists: from top 1 they fill rows 1 to 6, above the captions on row 7,
// and from top 9 rows 9 to 14, above the boxes on row 15.
ControlDescription List(int index, int top, int left, int width) {
    return tk::ControlRow(ControlKind::kListBox, "List1", index, "", top, left, width, 6);
}

// A number box: one line with a border, holding a blank at design.
ControlDescription Box(int index, int top, int left) {
    ControlDescription box =
        tk::ControlRow(ControlKind::kTextBox, "Text1", index, "", top, left, 7);
    box.border = true;
    box.text = " ";
    return box;
}

// Stands alone under its name, hence no index. Columns 1 to 59 end level with the colony list (19
// + 41) and the rightmost boxes (53 + 7).
ControlDescription WriteButton() {
    return tk::ControlRow(ControlKind::kCommandButton, "Command1", tk::kNoIndex, "&Write Changes",
                          16, 1, 59, 3);
}

// An index is not a position here: labels skip 4 and boxes skip 2. Moving an entry changes the tab
// order only, but renumbering a list or box also needs kValueControls and the List1 click binding
// changed.
std::vector<ControlDescription> Controls() {
    // In tab order; each label stands just before the control it names.
    return {
        Label(0, "&Leader", 0, 1, 14),
        List(0, 1, 1, 17),
        Label(1, "&Colonies", 0, 19, 14),
        List(1, 1, 19, 41),
        Label(2, "&Planets' Maximum Population", 7, 1, 29),
        Box(0, 7, 30),
        Label(3, "Poll&ution", 7, 40, 12),
        Box(1, 7, 53),
        Label(5, "&Type", 8, 1, 9),
        List(2, 9, 1, 17),
        Label(6, "&Enviroment", 8, 20, 10),
        List(3, 9, 20, 17),
        Label(7, "&Special", 8, 38, 9),
        List(4, 9, 38, 22),
        Label(8, "C&olonists", 15, 1, 9),
        Box(3, 15, 13),
        Label(9, "Fac&tories", 15, 21, 9),
        Box(4, 15, 33),
        Label(10, "&Bases", 15, 41, 9),
        Box(5, 15, 53),
        WriteButton(),
    };
}

// Fourth value of the Type row below. Only the three rows shown in lists give one; the number rows
// leave it to the default of ValueControl.
constexpr int kPlanetTerran = 13;

// The boxes and lists above, by the field each shows.
constexpr ValueControl kValueControls[] = {
    {&FieldOf(&ColonyValues::maxPopulation), 0, "Maximum population"},
    {&FieldOf(&ColonyValues::pollution), 1, "Pollution"},
    {&FieldOf(&ColonyValues::planetType), 2, "Type", kPlanetTerran},
    {&FieldOf(&ColonyValues::environment), 3, "Environment", kEnvironmentFriendly},
    {&FieldOf(&ColonyValues::special), 4, "Special", kSpecialNormal},
    {&FieldOf(&ColonyValues::colonists), 3, "Colonists"},
    {&FieldOf(&ColonyValues::factories), 4, "Factories"},
    {&FieldOf(&ColonyValues::bases), 5, "Bases"},
};

// The entries of a menu share one name, so the index is all a handler has to tell them apart. The
// "-" entries use up numbers too, which is why Exit is 11 and the first menu's Shell entry is 9.
std::vector<tk::MenuDescription> Menus() {
    return {
        {"mnuFile",
         "&File",
         {
             {"mnuFileSub1", 1, "Save &1"},
             {"mnuFileSub1", 2, "Save &2"},
             {"mnuFileSub1", 3, "Save &3"},
             {"mnuFileSub1", 4, "Save &4"},
             {"mnuFileSub1", 5, "Save &5"},
             {"mnuFileSub1", 6, "Save &6"},
             {"mnuFileSub1", 7, "&Last"},
             {"mnuFileSub1", 8, "-"},
             {"mnuFileSub1", 9, "Shell to &Dos"},
             {"mnuFileSub1", 10, "-"},
             {"mnuFileSub1", 11, "E&xit"},
         }},
        {"mnuAbout",
         "&About",
         {
             {"mnuAboutSub1", 0, "&Colors"},
             {"mnuAboutSub1", 2, "-"},
             {"mnuAboutSub1", 3, "&About"},
         }},
    };
}

// WindowKeyDown is bound three times, for the lists, the boxes and the button, so its keys work
// whichever of them has the focus. A new kind of control that takes the focus would need its own
// binding.
std::vector<tk::Binding> Bindings(MainWindowState& state) {
    return {
        {kMainWindowName, Event::kLoad,
         [&state](tk::Form& form, tk::EventArgs&) { MainWindowLoaded(state, form); }},
        {"mnuFileSub1", Event::kClick,
         [&state](tk::Form& form, tk::EventArgs& args) {
             // Passes on the number given in Menus(): "Save 3" arrives as 3.
             FileMenuChosen(state, form, args.index);
         }},
        {"List1", Event::kClick,
         [&state](tk::Form& form, tk::EventArgs& args) {
             // The code lists need nothing: their selection is read when writing.
             if (args.index == 0) LeaderSelected(state, form);
             if (args.index == 1) ColonySelected(state, form);
         }},
        {"Text1", Event::kGotFocus,
         [](tk::Form& form, tk::EventArgs& args) { ValueBoxGotFocus(form, args.index); }},
        {"Text1", Event::kKeyPress,
         [](tk::Form& form, tk::EventArgs& args) { ValueBoxKeyPress(form, args); }},
        {"Text1", Event::kLostFocus,
         [](tk::Form& form, tk::EventArgs& args) { ValueBoxLostFocus(form, args.index); }},
        {"Command1", Event::kClick,
         [&state](tk::Form& form, tk::EventArgs&) { WriteChangesClicked(state, form); }},
        {"List1", Event::kKeyDown,
         [&state](tk::Form& form, tk::EventArgs& args) { WindowKeyDown(state, form, args); }},
        {"Text1", Event::kKeyDown,
         [&state](tk::Form& form, tk::EventArgs& args) { WindowKeyDown(state, form, args); }},
        {"Command1", Event::kKeyDown,
         [&state](tk::Form& form, tk::EventArgs& args) { WindowKeyDown(state, form, args); }},
        {"mnuAboutSub1", Event::kClick,
         [](tk::Form& form, tk::EventArgs& args) { AboutMenuChosen(form, args.index); }},
    };
}

}  // namespace

// The span views a constant table that lasts as long as the program, so callers may keep it.
std::span<const ValueControl> ValueControls() {
    return kValueControls;
}

// The index alone is ambiguous: 3 is Environment among the lists and Colonists among the boxes.
// Whether the field is coded picks the array.
tk::Control& ValueControlOf(tk::Form& form, const ValueControl& shown) {
    return form(shown.field->Coded() ? "List1" : "Text1", shown.index);
}

// The name must equal the one the load binding uses, or MainWindowLoaded is not tied to this
// window.
tk::WindowDescription DescribeMainWindow(MainWindowState& state) {
    return tk::WindowDescription{
        .name = kMainWindowName,
        .caption = kMainWindowTitle,
        .left = 10,
        .top = 2,
        .width = 63,
        .height = 22,
        .frameKind = 5,
        .backColor = 7,
        .foreColor = 7,
        .mousePointer = tk::kPointerDefault,
        .controls = Controls(),
        .menus = Menus(),
        .bindings = Bindings(state),
    };
}

}  // namespace vexlan
