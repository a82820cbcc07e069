#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/forms.h"
#include "editor/editor_fixture.h"

namespace vexlan::test {
namespace {

// Runs in the directory for as long as it lives: the program works in the current one.
class WorkingDirectory {
  public:
    explicit WorkingDirectory(const std::filesystem::path& dir)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~WorkingDirectory() { std::filesystem::current_path(previous_); }

  private:
    std::filesystem::path previous_;
};

TEST(Startup, AllWindowsRegisteredLoadTheControlPanelHiddenAtStart) {
    TempDir dir;
    SampleGame().WriteTo(dir / "SAVE2.GAM");
    WorkingDirectory inside(dir.Path());
    tk::HeadlessBackend backend;
    AppState state;
    tk::App app(backend);
    RegisterWindows(app, state);
    tk::Form& main = app.Load("frmMain");
    app.Show("frmMain");
    app.DoEvents();  // the first frame, as the loop would present it
    tk::Form* colors = app.Find("frmColors");
    ASSERT_NE(colors, nullptr);
    EXPECT_FALSE(colors->Visible());
    EXPECT_TRUE(main.Visible());
    EXPECT_EQ(app.ActiveForm(), &main);
    EXPECT_TRUE(main("mnuFileSub1", 2).Enabled());
    EXPECT_FALSE(main("mnuFileSub1", 1).Enabled());

    // The first "&Colors" shows the window loaded at start; Esc leaves it.
    bool shown = false;
    support::QueueMenuChoice(backend, main, "mnuAboutSub1", 0);
    backend.Then([&] { shown = app.Find("frmColors") == colors && colors->Visible(); });
    backend.Key(tk::kKeyEscape);
    support::Pump(app, backend);
    EXPECT_TRUE(shown);
    EXPECT_EQ(app.ActiveForm(), &main);
}

}  // namespace
}  // namespace vexlan::test
