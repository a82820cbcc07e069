#pragma once

#include "appearance/control_panel.h"
#include "editor/main_window.h"
#include "toolkit/application.h"

namespace vexlan {

// The module state of every window, alive for the whole run.
struct AppState {
    MainWindowState mainWindow;
    ControlPanelState controlPanel;
};

// Registers frmMain, frmColors and frmAbout; their handlers work on `state`,
// which must outlive `app`'s windows.
void RegisterWindows(tk::App& app, AppState& state);

}  // namespace vexlan
