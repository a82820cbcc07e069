#pragma once

// frmRestore: the open saved game's copies in VXLNBAK, newest first, each
// with its date and the colonies it holds otherwise than the file; Enter
// restores the chosen one over the saved game after asking.

#include "editor/main_window.h"
#include "toolkit/form.h"

namespace vexlan {

constexpr const char* kRestoreWindowName = "frmRestore";

// The window, which lists the copies into `state` as it loads (the file
// read as it is then); `mainWindow` is frmMain, shown again after a restore.
tk::WindowDescription DescribeRestoreWindow(MainWindowState& state, tk::Form& mainWindow);

}  // namespace vexlan
