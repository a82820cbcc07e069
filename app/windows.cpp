/*
 * Hands the application the callbacks that describe its windows.
 */
#include "app/windows.h"

#include "about/about_box.h"

namespace vexlan {

void RegisterWindows(tk::App& app, AppState& state) {
    // Captured by reference, so `state` must outlive the registered callbacks.
    app.Register([&state] { return DescribeMainWindow(state.mainWindow); });
    app.Register([&state] { return DescribeControlPanel(state.controlPanel); });
    app.Register([] { return DescribeAboutBox(); });
}

}  // namespace vexlan
