#include "appearance/control_panel_handlers.h"

#include "appearance/color_scheme.h"
#include "appearance/wallpaper.h"
#include "toolkit/application.h"
#include "toolkit/input.h"

namespace vexlan {
namespace {

constexpr int kPaletteCells = 16;
constexpr int kPaletteRow = 8;

tk::Control& Palette(tk::Form& form, bool foreground, int cell) {
    return form(foreground ? "picFColor" : "picBColor", cell);
}

// The corner marks of the cell holding the element's colour; the only tab stop of its palette.
void Mark(tk::Control& cell) {
    cell.Cls();
    cell.Print(tk::Cp437Text("\xDA\xBF"));
    cell.Print(tk::Cp437Text("\xC0\xD9"));
    cell.SetTabStop(true);
}

void Unmark(tk::Control& cell) {
    cell.SetTabStop(false);
    cell.Cls();
}

void SetCheckBoxesFromAttributes(tk::Form& form) {
    tk::App const& app = form.Application();
    form("chkThreeD").SetValue(-app.GetAttr(tk::kAttrThreeD));
    form("chkShadow").SetValue(-app.GetAttr(tk::kAttrShadow));
}

int NextCell(int cell, int keyCode) {
    switch (keyCode) {
        case tk::kKeyRight:
            return cell == kPaletteCells - 1 ? 0 : cell + 1;
        case tk::kKeyLeft:
            return cell == 0 ? kPaletteCells - 1 : cell - 1;
        // Up and down both switch to the other row, same column.
        case tk::kKeyDown:
            return cell >= kPaletteRow ? cell - kPaletteRow : cell + kPaletteRow;
        case tk::kKeyUp:
            return cell < kPaletteRow ? cell + kPaletteRow : cell - kPaletteRow;
        default:
            return cell;
    }
}

// Neither the load nor Cancel's restore: the user changed the control.
bool ChosenByUser(const ControlPanelState& state) {
    return !state.Loading && !state.RestoringLoadedScheme;
}

bool IsArrow(int keyCode) {
    return keyCode >= tk::kKeyLeft && keyCode <= tk::kKeyDown;
}

// The selected element and the attribute a palette sets for it, or false when
// there is none (nothing selected, or a background the element does not have).
bool PaletteAttribute(tk::Form& form, bool foreground, int& attribute) {
    int element = form("lstColorElement").ListIndex();
    if (element < 0 || element >= kElementCount) return false;
    if (!foreground && !ElementHasBack(element)) return false;
    const ColorElement& chosen = kColorElements[static_cast<std::size_t>(element)];
    attribute = foreground ? chosen.foreAttr : chosen.backAttr;
    return true;
}

// Gives the element colour `cell` from a palette: attribute, sample and mark.
void SetPaletteColour(ControlPanelState& state, tk::Form& form, bool foreground, int cell,
                      bool focus) {
    int attribute = 0;
    if (!PaletteAttribute(form, foreground, attribute)) return;
    std::int16_t& marked = foreground ? state.ForeCell : state.BackCell;
    Unmark(Palette(form, foreground, marked));
    form.Application().SetAttr(attribute, cell);
    tk::Control& sample = form("lblSample");
    if (foreground) {
        sample.SetForeColor(cell);
    } else {
        sample.SetBackColor(cell);
    }
    marked = static_cast<std::int16_t>(cell);
    tk::Control& markedCell = Palette(form, foreground, cell);
    Mark(markedCell);
    if (focus && markedCell.CanTakeFocus()) markedCell.SetFocus();
    state.SettingsChanged = true;
}

}  // namespace

void ControlPanelLoaded(ControlPanelState& state, tk::Form& form) {
    tk::App& app = form.Application();
    form.MoveToCentre();
    state.Loading = true;
    tk::Control& wallpaper = form("cboWallpaper");
    for (const char* name : kWallpaperNames) wallpaper.AddItem(tk::Cp437Text::FromUtf8(name));
    ReadSettingsFile(form, state);
    state.LoadedAttr = app.Attributes().Values();
    state.LoadedWallpaper = static_cast<std::int16_t>(wallpaper.ListIndex());
    SetCheckBoxesFromAttributes(form);
    tk::Control& elements = form("lstColorElement");
    for (const ColorElement& element : kColorElements)
        elements.AddItem(tk::Cp437Text::FromUtf8(element.name));
    elements.SetListIndex(0);
    form.MoveToCentre();
    state.SettingsChanged = false;
    state.Loading = false;
}

void ControlPanelUnloading(ControlPanelState& state, tk::Form& form, int& cancel) {
    if (!state.SettingsChanged) return;
    int answer =
        form.Application().MsgBox(kSaveQuestionText, tk::kMsgYesNoCancel, kControlPanelTitle);
    if (answer == tk::kMsgYes) {
        // The window closes whether or not the write succeeds.
        WriteSettingsFile(form, state);
    } else if (answer == tk::kMsgNo) {
        CancelClicked(state, form);
    } else {
        cancel = 1;
    }
}

void RefreshElement(ControlPanelState& state, tk::Form& form) {
    int element = form("lstColorElement").ListIndex();
    if (element < 0 || element >= kElementCount) return;
    tk::App const& app = form.Application();
    const ColorElement& shown = kColorElements[static_cast<std::size_t>(element)];
    tk::Control& sample = form("lblSample");
    int back = 0;
    if (ElementHasBack(element)) {
        form("fraBC").SetVisible(true);
        back = app.GetAttr(shown.backAttr);
        sample.SetBackColor(back);
    } else {
        form("fraBC").SetVisible(false);
        sample.SetBackColor(form.BackColor());
    }
    int colour = app.GetAttr(shown.foreAttr);
    sample.SetForeColor(colour);

    Unmark(Palette(form, true, state.ForeCell));
    Unmark(Palette(form, false, state.BackCell));
    state.ForeCell = static_cast<std::int16_t>(colour);
    Mark(Palette(form, true, colour));
    // A foreground-only element marks cell 0 of the hidden palette.
    state.BackCell = static_cast<std::int16_t>(back);
    Mark(Palette(form, false, back));
}

void ForeCellClicked(ControlPanelState& state, tk::Form& form, int index) {
    SetPaletteColour(state, form, true, index, false);
}

void BackCellClicked(ControlPanelState& state, tk::Form& form, int index) {
    SetPaletteColour(state, form, false, index, false);
}

void PaletteKeyDown(ControlPanelState& state, tk::Form& form, bool foreground, int keyCode) {
    if (!IsArrow(keyCode)) return;
    // The move starts from the marked cell, whichever cell raised the key.
    int from = foreground ? state.ForeCell : state.BackCell;
    SetPaletteColour(state, form, foreground, NextCell(from, keyCode), true);
}

void PaletteFocusChanged(tk::Form& form, bool foreground, bool gotFocus) {
    const char* caption = foreground ? (gotFocus ? "* &ForeColor" : "&ForeColor")
                                     : (gotFocus ? "* &BackColor" : "&BackColor");
    form(foreground ? "fraFC" : "fraBC").SetCaption(tk::Cp437Text::FromUtf8(caption));
}

void ThreeDClicked(ControlPanelState& state, tk::Form& form) {
    state.SettingsChanged = true;
    form.Application().SetAttr(tk::kAttrThreeD, -form("chkThreeD").Value());
}

void ShadowClicked(ControlPanelState& state, tk::Form& form) {
    state.SettingsChanged = true;
    form.Application().SetAttr(tk::kAttrShadow, -form("chkShadow").Value());
}

void WallpaperChosen(ControlPanelState& state, tk::Form& form) {
    tk::Control& wallpaper = form("cboWallpaper");
    int w = wallpaper.ListIndex();
    ApplyWallpaper(form.Application(), w);
    // Drawing hid every window; give the list the focus back once it is on
    // screen, if the user chose it there.
    bool drawn = w >= kFillWallpaperCount && w < kWallpaperCount;
    if (drawn && ChosenByUser(state) && wallpaper.CanTakeFocus()) wallpaper.SetFocus();
    state.SettingsChanged = true;
}

void DefaultClicked(ControlPanelState& state, tk::Form& form) {
    state.SettingsChanged = true;
    SetAllAttributes(form.Application(), state.FoundAttr);
    SetCheckBoxesFromAttributes(form);
    form("cboWallpaper").SetListIndex(0);
    RefreshElement(state, form);
}

void CancelClicked(ControlPanelState& state, tk::Form& form) {
    state.RestoringLoadedScheme = true;
    form.Hide();
    SetAllAttributes(form.Application(), state.LoadedAttr);
    form("cboWallpaper").SetListIndex(state.LoadedWallpaper);
    state.SettingsChanged = false;
    state.RestoringLoadedScheme = false;
    form.Unload();
}

void OkClicked(ControlPanelState& state, tk::Form& form) {
    // After a failed write SettingsChanged is still set, so closing asks the
    // save question: the user may try again, go back or stay.
    WriteSettingsFile(form, state);
    form.Unload();
}

void CloseOnEscape(tk::Form& form, const tk::EventArgs& args) {
    if (args.keyCode == tk::kKeyEscape) form.Unload();
}

}  // namespace vexlan
