#include "app/forms.h"

#include "about/about_box.h"

namespace vexlan {

// Registered by name: a window is described only when it is first loaded.
void RegisterWindows(tk::App& app, AppState& state) {
    app.Register("frmMain", [&state] { return DescribeMainWindow(state.mainWindow); });
    app.Register("frmColors", [&state] { return DescribeControlPanel(state.controlPanel); });
    app.Register("frmAbout", [] { return DescribeAboutBox(); });
    app.Register(kFolderWindowName,
                 [&state] { return DescribeFolderWindow(state.mainWindow.folder); });
}

}  // namespace vexlan
