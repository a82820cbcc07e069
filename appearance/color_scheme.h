#pragma once

// What the screen attributes mean to the Control Panel: the nine screen
// elements it offers, and reading and writing the scheme as VXLN2.INI.

#include <array>

#include "appearance/control_panel.h"
#include "toolkit/application.h"
#include "toolkit/form.h"

namespace vexlan {

constexpr int kElementCount = 9;

// lstColorElement's items, in list order.
constexpr std::array<const char*, kElementCount> kElementNames = {
    "AccessKey", "Active Border",       "Command Button", "Desktop",  "Disabled Items",
    "Menus",     "Menu Selected Items", "Scrollbars",     "Title Bar"};

// Each element's foreground attribute; its background, where it has one, is the one before.
constexpr std::array<int, kElementCount> ElementForeAttr = {0, 2, 4, 6, 8, 10, 12, 14, 17};

// AccessKey, Command Button and Disabled Items have a foreground only: the
// attribute before theirs is none (-1) or another element's (shadow, fill character).
constexpr bool ElementHasBack(int position) {
    return position != 0 && position != 2 && position != 4;
}

constexpr const char* kControlPanelTitle = "Control Panel";
constexpr const char* kWriteErrorText =
    "Error writing to VXLN2.INI file. Cannot save current settings.";
constexpr const char* kSaveQuestionText = "Save current settings in VXLN2.INI file?";

// Sets all 18 screen attributes from a snapshot.
void SetAllAttributes(tk::App& app, const tk::AttributeValues& values);

// Applies VXLN2.INI from state.settingsDir, value by value, and selects its
// wallpaper in cboWallpaper (which must be filled). Any failure puts FoundAttr
// back and selects "Default", silently.
void ReadSettingsFile(tk::Form& form, ControlPanelState& state);

// Stores the attributes in force and cboWallpaper's selection in VXLN2.INI.
// Success clears SettingsChanged; a failed write is reported and leaves it set.
void WriteSettingsFile(tk::Form& form, ControlPanelState& state);

}  // namespace vexlan
