#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/windows.h"
#include "editor/editor_fixture.h"
#include "vexlan/version.h"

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
    tk::Form* colors = app.Find("frmColors");
    ASSERT_NE(colors, nullptr);
    EXPECT_FALSE(colors->Visible());
    EXPECT_TRUE(main.Visible());
    EXPECT_EQ(app.ActiveForm(), &main);
    EXPECT_TRUE(main("mnuFileSub1", 2).Enabled());
    EXPECT_FALSE(main("mnuFileSub1", 1).Enabled());

    // The first "&Colors" shows the window loaded at start; Esc leaves it.
    bool shown = false;
    backend.Then([&] { shown = app.Find("frmColors") == colors && colors->Visible(); });
    backend.Key(tk::kKeyEscape);
    tk::EventArgs args;
    args.index = 0;
    main.Raise(&main("mnuAboutSub1", 0), tk::Event::kClick, args);
    EXPECT_TRUE(shown);
    EXPECT_EQ(app.ActiveForm(), &main);
}

struct Invocation {
    std::string arguments;
    int status;
    std::string says;
};

TEST(Startup, TheCommandLineTakesOnlyHelpAndVersion) {
    const std::string program = std::string(VEXLAN_BINARY_DIR) + "/vexlan-editor";
    if (!std::filesystem::exists(program)) GTEST_SKIP() << program << " is not built";
    const Invocation cases[] = {
        {"--help", 0, "Usage: vexlan-editor"},
        {"--version", 0, std::string("vexlan-editor ") + kVersion + "\n"},
        {"--colour", 2, "Usage: vexlan-editor"},
        {"SAVE1.GAM", 2, "Usage: vexlan-editor"},
        {"--help --version", 2, "Usage: vexlan-editor"},
    };
    for (const Invocation& c : cases) {
        std::string command = "'" + program + "' " + c.arguments + " 2>&1 </dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[256];
        while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
        int status = pclose(pipe);
        ASSERT_TRUE(WIFEXITED(status)) << c.arguments;
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.arguments;
        EXPECT_NE(output.find(c.says), std::string::npos) << c.arguments << ": " << output;
    }
}

}  // namespace
}  // namespace vexlan::test
