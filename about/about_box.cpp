/*
 * Describes the About window as data: three coloured labels, an Ok button and the handlers bound
 * to the window and that button. Nothing is shown here. When the window is loaded its load handler
 * centres it, and a click on Ok unloads it.
 */
#include "about/about_box.h"

#include <string>

#include "toolkit/application.h"
#include "toolkit/form.h"
#include "vexlan/version.h"

namespace vexlan {
namespace {

// A text line of the box: a one-row label in its own colour on the box's grey.
tk::ControlDescription Line(int index, const std::string& caption, int foreColor, int top, int left,
                            int width) {
    // The three labels share the name Label1 and are told apart by index; the button passes
    // kNoIndex instead.
    tk::ControlDescription line =
        tk::ControlRow(tk::ControlKind::kLabel, "Label1", index, caption, top, left, width);
    line.foreColor = foreColor;
    return line;
}

// Every load centres the box on the current text mode.
void Centre(tk::Form& form, tk::EventArgs&) {
    form.MoveToCentre();
}

}  // namespace

tk::WindowDescription DescribeAboutBox() {
    return tk::WindowDescription{
        .name = "frmAbout",
        .caption = "About",
        .left = 15,
        .top = 3,
        .width = 41,
        .height = 17,
        .frameKind = 5,
        .backColor = 7,
        .foreColor = 0,
        .mousePointer = tk::kPointerDefault,
        .controls =
            {
                Line(0, "Vexlan Editor", tk::kLightBlue, 1, 8, 23),
                Line(1, std::string("Version ") + kVersion, tk::kBrightWhite, 3, 12, 14),
                Line(2, "(C) 2026 The Vexlan Editor authors", tk::kYellow, 5, 2, 35),
                tk::ControlRow(tk::ControlKind::kCommandButton, "Command1", tk::kNoIndex, "&Ok", 12,
                               13, 12, 3),
            },
        .bindings =
            {
                {"frmAbout", tk::Event::kLoad, Centre},
                {"Command1", tk::Event::kClick,
                 [](tk::Form& form, tk::EventArgs&) { form.Unload(); }},
            },
    };
}

}  // namespace vexlan
