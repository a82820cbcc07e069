#include "about/about_box.h"

#include "toolkit/app.h"
#include "toolkit/form.h"

namespace vexlan {
namespace {

tk::ControlSpec Line(int index, const char* caption, int foreColor, int top, int left, int width) {
    tk::ControlSpec spec;
    spec.kind = tk::ControlKind::kLabel;
    spec.name = "Label1";
    spec.index = index;
    spec.caption = caption;
    spec.foreColor = foreColor;
    spec.backColor = 7;
    spec.top = top;
    spec.left = left;
    spec.width = width;
    spec.height = 1;
    return spec;
}

tk::ControlSpec OkButton() {
    tk::ControlSpec spec;
    spec.kind = tk::ControlKind::kCommandButton;
    spec.name = "Command1";
    spec.caption = "&Ok";
    spec.backColor = 7;
    spec.top = 12;
    spec.left = 13;
    spec.width = 12;
    spec.height = 3;
    return spec;
}

// Every load centres the box on the current text mode.
void Centre(tk::Form& form, tk::EventArgs&) {
    const tk::App& app = form.Application();
    form.Move((app.ScreenWidth() - form.Width()) / 2, (app.ScreenHeight() - form.Height()) / 2);
}

}  // namespace

tk::FormSpec DescribeAboutBox() {
    tk::FormSpec spec;
    spec.name = "frmAbout";
    spec.caption = "About";
    spec.left = 15;
    spec.top = 3;
    spec.width = 41;
    spec.height = 17;
    spec.frameKind = 5;
    spec.backColor = 7;
    spec.foreColor = 0;
    spec.mousePointer = tk::kPointerDefault;
    spec.controls = {
        Line(0, "Vexlan Editor", tk::kLightBlue, 1, 8, 23),
        Line(1, "Version 1.02", tk::kBrightWhite, 3, 12, 14),
        Line(2, "(C) 2026 The Vexlan Editor authors", tk::kYellow, 5, 2, 35),
        OkButton(),
    };
    spec.bindings = {
        {"frmAbout", tk::Event::kLoad, Centre},
        {"Command1", tk::Event::kClick, [](tk::Form& form, tk::EventArgs&) { form.Unload(); }},
    };
    return spec;
}

}  // namespace vexlan
