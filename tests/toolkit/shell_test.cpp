// The command interpreter call with stand-in interpreters the tests write.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "toolkit/app.h"
#include "toolkit/form.h"
#include "toolkit/headless/headless.h"

namespace tk {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

class ShellTest : public ::testing::Test {
  protected:
    ShellTest() : app(backend) {
        WindowDescription description;
        description.name = "frmMain";
        description.caption = "Vexlan Editor";
        description.width = 30;
        description.height = 6;
        app.LoadDescribed(description).Show();
    }

    // An interpreter that writes its argument count into `out`.
    std::string WriteInterpreter(const std::string& name, const fs::path& out) {
        fs::path script = dir / name;
        std::ofstream(script) << "#!/bin/sh\necho $# > '" << out.string() << "'\n";
        chmod(script.c_str(), 0755);
        return script.string();
    }

    HeadlessBackend backend;
    App app;
    vexlan::support::TempDir dir;
};

TEST_F(ShellTest, RunsComspecWithoutArgumentsAndTakesTheTerminalBack) {
    fs::path out = dir / "ran";
    ScopedEnv comspec("COMSPEC", WriteInterpreter("command", out));
    ScopedEnv shell("SHELL", WriteInterpreter("other", dir / "other_ran"));
    int presents = backend.Presents();
    app.Shell();
    EXPECT_EQ(vexlan::support::ReadFile(out), "0\n");
    EXPECT_FALSE(fs::exists(dir / "other_ran"));
    EXPECT_EQ(backend.Suspends(), 1);
    EXPECT_EQ(backend.Resumes(), 1);
    EXPECT_FALSE(app.HasOverlay());
    EXPECT_TRUE(app.IsLoaded("frmMain"));
    // The frame after the interpreter is drawn anew.
    app.DoEvents();
    EXPECT_GT(backend.Presents(), presents);
    EXPECT_NE(backend.Dump().find("Vexlan Editor"), std::string::npos);
}

TEST_F(ShellTest, FallsBackToShellWhenComspecIsUnsetOrEmpty) {
    for (std::optional<std::string> comspecValue :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        fs::path out = dir / "shell_ran";
        fs::remove(out);
        ScopedEnv comspec("COMSPEC", comspecValue);
        ScopedEnv shell("SHELL", WriteInterpreter("shell", out));
        app.Shell();
        EXPECT_EQ(vexlan::support::ReadFile(out), "0\n");
    }
}

// COMSPEC names a program; nothing in it is run through a command line.
TEST_F(ShellTest, AnInterpreterThatCannotStartIsReportedInAMessageBox) {
    fs::path injected = dir / "injected";
    ScopedEnv comspec("COMSPEC", "/nonexistent/command; touch " + injected.string());
    std::string shown, title;
    backend.Then([&] {
        shown = backend.Dump();
        if (Form* box = app.Find("MsgBox#1")) title = box->Caption();
        backend.Key(kKeyEnter);
    });
    app.Shell();
    EXPECT_FALSE(fs::exists(injected));
    EXPECT_NE(shown.find("Cannot run"), std::string::npos);
    EXPECT_NE(shown.find("/nonexistent/command"), std::string::npos);
    EXPECT_NE(shown.find("No such file or directory"), std::string::npos);
    EXPECT_EQ(title, "Vexlan Editor");  // the active window's caption
    // A program that is not there never takes the screen away.
    EXPECT_EQ(backend.Suspends(), 0);
    EXPECT_EQ(backend.Resumes(), 0);
    EXPECT_FALSE(app.IsLoaded("MsgBox#1"));
}

}  // namespace
}  // namespace tk
