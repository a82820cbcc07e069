/*
 * Describes the colour window as data: one table lays out the controls, another ties their events
 * to the handlers. The tables, and the handlers that look controls up, meet only through name
 * strings, so a renamed control must change in all of these places. Most events go straight to a
 * handler, but palette keys are sorted here first, since Esc, Enter, arrows and other keys each
 * end differently.
 */
#include "appearance/control_panel.h"

#include <string>
#include <utility>
#include <vector>

#include "appearance/control_panel_handlers.h"
#include "toolkit/input.h"

namespace vexlan {
namespace {

using tk::ControlDescription;
using tk::ControlKind;
using tk::Event;

// The handlers keep their own cell count and row length for the arrow keys; both must agree with
// the grid built here.
constexpr int kPaletteCells = 16;

// One row of the layout table for a control that is no array element.
ControlDescription Row(ControlKind kind, std::string name, std::string caption, int top, int left,
                       int width, int height) {
    return tk::ControlRow(kind, std::move(name), tk::kNoIndex, std::move(caption), top, left, width,
                          height);
}

// Cell i of a palette shows colour i; its marks are printed light on the dark cells.
void AddPalette(std::vector<ControlDescription>& controls, const std::string& name,
                const std::string& frame) {
    // Two rows of eight cells, each 2 by 2, placed from the frame's corner: cell 10 gets top 2 *
    // (10 / 8) = 2 and left 2 * (10 % 8) = 4. The grid takes 16 by 4 of the 18 by 6 frame.
    for (int i = 0; i < kPaletteCells; ++i) {
        ControlDescription cell = tk::InFrame(
            tk::ControlRow(ControlKind::kPictureBox, name, i, "", 2 * (i / 8), 2 * (i % 8), 2, 2),
            frame);
        bool dark = i == 0 || i == 1 || i == 6 || i == 8;
        cell.backColor = i;
        cell.foreColor = dark ? 15 : 0;
        // Mark later turns the tab stop on for the marked cell alone, so Tab does not have to step
        // through the whole palette.
        cell.tabStop = false;
        controls.push_back(std::move(cell));
    }
}

// The numbers of a row are top, left, width and height. The frames stack without a gap, fraFC on
// rows 1 to 6 and fraBC on 7 to 12, and the wallpaper row starts below them at 13, its list at
// column 26 + 11 = 37, where its label ends.
std::vector<ControlDescription> Controls() {
    using enum ControlKind;
    std::vector<ControlDescription> controls;
    controls.push_back(Row(kLabel, "lblColorElement", "Screen &Element:", 1, 2, 20, 1));
    controls.push_back(Row(kListBox, "lstColorElement", "", 2, 1, 23, 8));
    ControlDescription sample = Row(kLabel, "lblSample", "Sample", 10, 1, 23, 3);
    sample.alignment = tk::Align::kCenter;
    sample.border = true;
    controls.push_back(sample);
    controls.push_back(Row(kFrame, "fraFC", "&ForeColor", 1, 26, 18, 6));
    AddPalette(controls, "picFColor", "fraFC");
    controls.push_back(Row(kFrame, "fraBC", "&BackColor", 7, 26, 18, 6));
    AddPalette(controls, "picBColor", "fraBC");
    controls.push_back(Row(kCheckBox, "chkThreeD", "&Three Dimensional", 13, 1, 21, 1));
    controls.push_back(Row(kCheckBox, "chkShadow", "Window &Shadow", 14, 1, 17, 1));
    controls.push_back(Row(kLabel, "lblWallpaper", "&Wallpaper:", 13, 26, 11, 1));
    controls.push_back(Row(kComboBox, "cboWallpaper", "", 13, 37, 18, 1));
    ControlDescription ok = Row(kCommandButton, "cmdOK", "&OK", 1, 46, 11, 3);
    ok.isDefault = true;  // Enter; no button answers Esc
    controls.push_back(ok);
    controls.push_back(Row(kCommandButton, "cmdCancel", "&Cancel", 4, 46, 11, 3));
    controls.push_back(Row(kCommandButton, "cmdDefault", "&Default", 7, 46, 11, 3));
    return controls;
}

std::vector<tk::Binding> Bindings(ControlPanelState& state) {
    // The lambdas copy this pointer and run long after this function returns, so the caller's
    // state must live as long as the bindings.
    ControlPanelState* s = &state;
    using tk::EventArgs;
    using tk::Form;
    // A palette is bound once by name for its whole control array; a.index tells which cell was
    // clicked. The unload handler gets a.cancel by reference, because setting it is how it keeps
    // the window open.
    std::vector<tk::Binding> bindings = {
        {"frmColors", Event::kLoad, [s](Form& f, EventArgs&) { ControlPanelLoaded(*s, f); }},
        {"frmColors", Event::kUnload,
         [s](Form& f, EventArgs& a) { ControlPanelUnloading(*s, f, a.cancel); }},
        {"lstColorElement", Event::kClick, [s](Form& f, EventArgs&) { RefreshElement(*s, f); }},
        {"picFColor", Event::kClick,
         [s](Form& f, EventArgs& a) { ForeCellClicked(*s, f, a.index); }},
        {"picBColor", Event::kClick,
         [s](Form& f, EventArgs& a) { BackCellClicked(*s, f, a.index); }},
        {"chkThreeD", Event::kClick, [s](Form& f, EventArgs&) { ThreeDClicked(*s, f); }},
        {"chkShadow", Event::kClick, [s](Form& f, EventArgs&) { ShadowClicked(*s, f); }},
        {"cboWallpaper", Event::kClick, [s](Form& f, EventArgs&) { WallpaperChosen(*s, f); }},
        {"cmdDefault", Event::kClick, [s](Form& f, EventArgs&) { DefaultClicked(*s, f); }},
        {"cmdCancel", Event::kClick, [s](Form& f, EventArgs&) { CancelClicked(*s, f); }},
        {"cmdOK", Event::kClick, [s](Form& f, EventArgs&) { OkClicked(*s, f); }},
    };
    // `foreground` is captured by value: the loop variable is gone by the time a key or focus
    // event arrives.
    for (bool foreground : {true, false}) {
        std::string palette = foreground ? "picFColor" : "picBColor";
        bindings.push_back({palette, Event::kKeyDown, [s, foreground](Form& f, EventArgs& a) {
                                if (a.keyCode == tk::kKeyEscape) {
                                    CloseOnEscape(f, a);
                                } else {
                                    // This must come before the key is cleared, or the arrow would
                                    // be lost.
                                    PaletteKeyDown(*s, f, foreground, a.keyCode);
                                    // Other keys do nothing here, rather than reach an access
                                    // key; only Enter still presses the default button.
                                    if (a.keyCode != tk::kKeyEnter) a.keyCode = tk::kKeyNone;
                                }
                            }});
        // An arrow key moves the focus between cells of the same palette, raising both events; the
        // caption keeps its star only if the old cell's loss is handled before the new cell's
        // gain.
        bindings.push_back({palette, Event::kGotFocus, [foreground](Form& f, EventArgs&) {
                                PaletteFocusChanged(f, foreground, true);
                            }});
        bindings.push_back({palette, Event::kLostFocus, [foreground](Form& f, EventArgs&) {
                                PaletteFocusChanged(f, foreground, false);
                            }});
    }
    // No button is the cancel button, so Esc is bound on every control that takes the focus.
    for (const char* control : {"lstColorElement", "chkThreeD", "chkShadow", "cboWallpaper",
                                "cmdOK", "cmdCancel", "cmdDefault"})
        bindings.push_back({control, Event::kKeyDown, CloseOnEscape});
    return bindings;
}

}  // namespace

tk::WindowDescription DescribeControlPanel(ControlPanelState& state) {
    // The form's backColor also shows behind lblSample while an element without a background is
    // selected, as RefreshElement copies it there.
    return tk::WindowDescription{
        .name = "frmColors",
        .caption = "Control Panel",
        .left = 10,
        .top = 3,
        .width = 60,
        .height = 17,
        .frameKind = 5,
        .backColor = 7,
        .foreColor = 0,
        .mousePointer = tk::kPointerDefault,
        .controls = Controls(),
        .bindings = Bindings(state),
    };
}

}  // namespace vexlan
