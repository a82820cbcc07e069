#pragma once

// The real frmMain on the headless backend, over saved games in a fresh
// directory.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "about/about_box.h"
#include "editor/main_window.h"
#include "editor/save_builder.h"
#include "support/temp_dir.h"
#include "support/user_input.h"
#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/headless/headless.h"

namespace vexlan::test {

using support::TempDir;

class EditorTest : public ::testing::Test {
  protected:
    // Loads and shows frmMain as the program does; frmColors is not registered.
    void Start() {
        state.directory = dir.Path();
        app = std::make_unique<tk::App>(backend);
        app->Register("frmMain", [this] { return DescribeMainWindow(state); });
        app->Register("frmAbout", [] { return DescribeAboutBox(); });
        app->Register(kFolderWindowName, [this] { return DescribeFolderWindow(state.folder); });
        app->Load("frmMain");
        app->Show("frmMain");
        main = app->Find("frmMain");
        ASSERT_NE(main, nullptr);
        app->DoEvents();  // the first frame, as the loop would present it
    }

    tk::Control& Ctl(const char* name, int index = tk::kNoIndex) { return (*main)(name, index); }

    // Chooses a menu item through the menu bar, as the user does with the keys.
    void Choose(const char* item, int index) {
        support::ChooseMenuItem(*app, backend, *main, item, index);
    }
    void OpenSlot(int slot) { Choose("mnuFileSub1", slot); }
    // Queues the keys of that choice only, for input that must follow it.
    void QueueChoice(const char* item, int index) {
        support::QueueMenuChoice(backend, *main, item, index);
    }
    // Clicks the middle of a control with the mouse.
    void Click(const char* name, int index = tk::kNoIndex) {
        support::ClickControl(*app, backend, Ctl(name, index));
    }

    // Feeds the scripted input to the windows, one event at a time.
    void Pump() { support::Pump(*app, backend); }
    void Type(const std::string& keys) {
        backend.Type(keys);
        Pump();
    }
    void Key(int keyCode, int shift = tk::kShiftNone) {
        backend.Key(keyCode, shift);
        Pump();
    }

    std::string Save(int slot) const { return ReadFile(dir / SlotFileName(slot)); }

    TempDir dir;
    tk::HeadlessBackend backend{25};
    MainWindowState state;  // outlives the windows that use it
    std::unique_ptr<tk::App> app;
    tk::Form* main = nullptr;
};

}  // namespace vexlan::test
