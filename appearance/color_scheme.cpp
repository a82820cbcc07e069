/*
 * Carries the colour scheme between the screen attributes, the wallpaper list and the settings
 * file. Reading takes the FoundAttr snapshot before the file is applied, because values are set
 * one at a time and a bad one is noticed only when reached; the snapshot then undoes a
 * half-applied file. Writing takes the attributes in force, so SettingsChanged is cleared only
 * once they are on disk.
 */
#include "appearance/color_scheme.h"

#include "appearance/settings_file.h"
#include "toolkit/application.h"
#include "toolkit/error.h"

namespace vexlan {
namespace {

// Applies the values in file order; false at the first one that is missing or refused.
bool ApplySettingsValues(tk::Form& form, const std::vector<int>& values) {
    tk::App& app = form.Application();
    tk::Control& wallpaper = form("cboWallpaper");
    try {
        for (int index = 0; index < tk::kAttributeCount; ++index) {
            if (index >= static_cast<int>(values.size())) return false;
            app.SetAttr(index, values[static_cast<std::size_t>(index)]);
        }
        // A file with 18 good lines gets through the loop but has no wallpaper, so it is refused
        // here, after its attributes were set; ReadSettingsFile puts them back.
        if (static_cast<int>(values.size()) < kSettingsValueCount) return false;
        int stored = values.back();
        // -1 is the list's "no selection": taken as it is, with no wallpaper action.
        if (stored < -1 || stored >= wallpaper.ListCount()) return false;
        wallpaper.SetListIndex(stored);
    } catch (const tk::RuntimeError&) {
        return false;
    }
    return true;
}

}  // namespace

void SetAllAttributes(tk::App& app, const tk::AttributeValues& values) {
    for (int index = 0; index < tk::kAttributeCount; ++index)
        app.SetAttr(index, values[static_cast<std::size_t>(index)]);
}

void ReadSettingsFile(tk::Form& form, ControlPanelState& state) {
    tk::App& app = form.Application();
    state.FoundAttr = app.Attributes().Values();
    std::vector<int> values = ReadSettingsValues(state.settingsDir / kSettingsFileName);
    if (ApplySettingsValues(form, values)) return;
    SetAllAttributes(app, state.FoundAttr);
    form("cboWallpaper").SetListIndex(0);
}

void WriteSettingsFile(tk::Form& form, ControlPanelState& state) {
    tk::App& app = form.Application();
    std::string text =
        FormatSettingsText(app.Attributes().Values(), form("cboWallpaper").ListIndex());
    if (ReplaceSettingsFile(state.settingsDir / kSettingsFileName, text)) {
        state.SettingsChanged = false;
    } else {
        app.MsgBox(kWriteErrorText, tk::kMsgOkOnly, kControlPanelTitle);
    }
}

}  // namespace vexlan
