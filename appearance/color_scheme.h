#pragma once

// What the screen attributes mean to the Control Panel: the nine screen
// elements it offers, and reading and writing the scheme as VXLN2.INI.

#include <array>

#include "appearance/control_panel.h"
#include "toolkit/application.h"
#include "toolkit/form.h"

namespace vexlan {

constexpr int kElementCount = 9;

// An element's background where it has none: AccessKey, Command Button and
// Disabled Items have a foreground only.
constexpr int kNoBackAttr = -1;

// A screen element of lstColorElement: its name and the attributes of its
// foreground and background.
struct ColorElement {
    const char* name;
    int foreAttr;
    int backAttr;
};

// lstColorElement's items, in list order.
constexpr std::array<ColorElement, kElementCount> kColorElements = {{
    {"AccessKey", tk::kAttrAccessKeyFore, kNoBackAttr},
    {"Active Border", tk::kAttrBorderFore, tk::kAttrBorderBack},
    {"Command Button", tk::kAttrButtonFore, kNoBackAttr},
    {"Desktop", tk::kAttrDesktopFore, tk::kAttrDesktopBack},
    {"Disabled Items", tk::kAttrDisabledFore, kNoBackAttr},
    {"Menus", tk::kAttrMenuFore, tk::kAttrMenuBack},
    {"Menu Selected Items", tk::kAttrMenuSelectedFore, tk::kAttrMenuSelectedBack},
    {"Scrollbars", tk::kAttrScrollFore, tk::kAttrScrollBack},
    {"Title Bar", tk::kAttrTitleFore, tk::kAttrTitleBack},
}};

constexpr bool ElementHasBack(int position) {
    return kColorElements.at(static_cast<std::size_t>(position)).backAttr != kNoBackAttr;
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
