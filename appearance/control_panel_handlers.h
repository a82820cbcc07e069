#pragma once

// The handlers of frmColors, bound to its controls by DescribeControlPanel.

#include "appearance/control_panel.h"
#include "toolkit/form.h"

namespace vexlan {

void ControlPanelLoaded(ControlPanelState& state, tk::Form& form);
// Asks the save question when something changed; `cancel` keeps the window.
void ControlPanelUnloading(ControlPanelState& state, tk::Form& form, int& cancel);

// Shows the selected element's colours in the sample and marks them in the palettes.
void RefreshElement(ControlPanelState& state, tk::Form& form);
void ForeCellClicked(ControlPanelState& state, tk::Form& form, int index);
void BackCellClicked(ControlPanelState& state, tk::Form& form, int index);
// Arrow keys move the palette's mark; foreground is true for picFColor.
void PaletteKeyDown(ControlPanelState& state, tk::Form& form, bool foreground, int keyCode);
void PaletteFocusChanged(tk::Form& form, bool foreground, bool gotFocus);

void ThreeDClicked(ControlPanelState& state, tk::Form& form);
void ShadowClicked(ControlPanelState& state, tk::Form& form);
void WallpaperChosen(ControlPanelState& state, tk::Form& form);

void DefaultClicked(ControlPanelState& state, tk::Form& form);
void CancelClicked(ControlPanelState& state, tk::Form& form);
void OkClicked(ControlPanelState& state, tk::Form& form);

// Esc closes the window the way every close goes: through the unload handler.
void CloseOnEscape(tk::Form& form, const tk::EventArgs& args);

}  // namespace vexlan
