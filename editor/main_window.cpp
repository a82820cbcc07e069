#include "editor/main_window.h"

#include "editor/main_window_handlers.h"

namespace vexlan {
namespace {

using tk::ControlKind;
using tk::ControlSpec;
using tk::Event;

ControlSpec Label(int index, const char* caption, int top, int left, int width) {
    ControlSpec spec;
    spec.kind = ControlKind::kLabel;
    spec.name = "Label1";
    spec.index = index;
    spec.caption = caption;
    spec.top = top;
    spec.left = left;
    spec.width = width;
    spec.height = 1;
    spec.backColor = 7;
    spec.foreColor = 0;
    return spec;
}

ControlSpec List(int index, int top, int left, int width) {
    ControlSpec spec;
    spec.kind = ControlKind::kListBox;
    spec.name = "List1";
    spec.index = index;
    spec.top = top;
    spec.left = left;
    spec.width = width;
    spec.height = 6;
    spec.backColor = 7;
    spec.foreColor = 0;
    return spec;
}

// A number box: one line with a border, holding a blank at design.
ControlSpec Box(int index, int top, int left) {
    ControlSpec spec;
    spec.kind = ControlKind::kTextBox;
    spec.name = "Text1";
    spec.index = index;
    spec.top = top;
    spec.left = left;
    spec.width = 7;
    spec.height = 1;
    spec.backColor = 7;
    spec.foreColor = 0;
    spec.border = true;
    spec.text = " ";
    return spec;
}

ControlSpec WriteButton() {
    ControlSpec spec;
    spec.kind = ControlKind::kCommandButton;
    spec.name = "Command1";
    spec.caption = "&Write Changes";
    spec.top = 16;
    spec.left = 1;
    spec.width = 59;
    spec.height = 3;
    spec.backColor = 7;
    return spec;
}

std::vector<ControlSpec> Controls() {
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

std::vector<tk::MenuSpec> Menus() {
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

std::vector<tk::Binding> Bindings(MainWindowState& state) {
    return {
        {"frmMain", Event::kLoad,
         [&state](tk::Form& form, tk::EventArgs&) { MainWindowLoaded(state, form); }},
        {"mnuFileSub1", Event::kClick,
         [&state](tk::Form& form, tk::EventArgs& args) {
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
        {"mnuAboutSub1", Event::kClick,
         [](tk::Form& form, tk::EventArgs& args) { AboutMenuChosen(form, args.index); }},
    };
}

}  // namespace

tk::FormSpec DescribeMainWindow(MainWindowState& state) {
    tk::FormSpec spec;
    spec.name = "frmMain";
    spec.caption = kMainWindowTitle;
    spec.left = 10;
    spec.top = 2;
    spec.width = 63;
    spec.height = 22;
    spec.frameKind = 5;
    spec.backColor = 7;
    spec.foreColor = 7;
    spec.mousePointer = tk::kPointerDefault;
    spec.controls = Controls();
    spec.menus = Menus();
    spec.bindings = Bindings(state);
    return spec;
}

}  // namespace vexlan
