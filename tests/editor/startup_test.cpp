#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/forms.h"
#include "appearance/settings_file.h"
#include "editor/editor_fixture.h"
#include "platform/directory.h"
#include "platform/process.h"
#include "support/file_bytes.h"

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

// A folder chosen in the folder window is worked in as one given at start:
// its VXLN2.INI is applied, and without one the built-in scheme, not the
// one of the folder left.
TEST(Startup, AChosenFolderBringsItsOwnColours) {
    if (platform::ThisSystem() == platform::HostSystem::kPage)
        GTEST_SKIP() << "a page chooses its folders itself";
    struct Case {
        const char* folder;
        int desktopBack;  // what the chosen folder's VXLN2.INI says, or -1 for none
    };
    for (const Case c : {Case{"game", tk::kGreen}, Case{"plain", -1}}) {
        SCOPED_TRACE(c.folder);
        TempDir dir;
        tk::AttributeValues scheme = tk::kInitialAttributes;
        scheme[tk::kAttrDesktopBack] = tk::kRed;
        support::WriteFile(dir / "VXLN2.INI", FormatSettingsText(scheme, 0));
        std::filesystem::create_directory(dir / c.folder);
        SampleGame().WriteTo(dir / c.folder / "SAVE1.GAM");
        if (c.desktopBack >= 0) {
            scheme[tk::kAttrDesktopBack] = static_cast<std::int16_t>(c.desktopBack);
            support::WriteFile(dir / c.folder / "VXLN2.INI", FormatSettingsText(scheme, 0));
        }
        WorkingDirectory inside(dir.Path());
        tk::HeadlessBackend backend;
        AppState state;
        tk::App app(backend);
        RegisterWindows(app, state);
        int backAtStart = -1;
        backend.Then([&] { backAtStart = app.GetAttr(tk::kAttrDesktopBack); });
        // Choose Folder on the notice, then the folder by its letter.
        backend.Key(tk::kKeyRight).Key(tk::kKeyEnter);
        backend.Type(std::string(1, c.folder[0])).Key(tk::kKeyEnter);
        tk::Form& main = app.Load("frmMain");
        app.Show("frmMain");
        app.DoEvents();
        EXPECT_EQ(backAtStart, tk::kRed);
        EXPECT_EQ(platform::AbsolutePath("."), platform::AbsolutePath(dir / c.folder));
        EXPECT_TRUE(main("mnuFileSub1", 1).Enabled());
        EXPECT_EQ(
            app.GetAttr(tk::kAttrDesktopBack),
            c.desktopBack >= 0 ? c.desktopBack : tk::kInitialAttributes[tk::kAttrDesktopBack]);
        ASSERT_NE(app.Find("frmColors"), nullptr);
        EXPECT_FALSE(app.Find("frmColors")->Visible());
    }
}

}  // namespace
}  // namespace vexlan::test
