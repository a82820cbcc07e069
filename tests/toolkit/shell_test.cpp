// Which command interpreter the toolkit asks its backend to run, and what it
// does when that fails. The real start is proven on a terminal
// (tests/terminal/backend_test.cpp, program_test.cpp).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/headless/headless.h"

namespace tk {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    // The old value is copied into a string before the environment changes, because setenv and
    // unsetenv may invalidate the pointer getenv returned. An empty optional removes the variable,
    // while an empty string leaves it set to nothing.
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // A variable that did not exist before is removed again, not left behind as an empty one.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would put the old value back a second time, possibly over a later change.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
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

    // Declared before app, which is built on it, so it is constructed first and destroyed last.
    HeadlessBackend backend;
    App app;
};

TEST_F(ShellTest, TheInterpreterIsComspecElseShellElseBinSh) {
    struct Case {
        const char* name;
        std::optional<std::string> comspec;
        std::optional<std::string> shell;
        const char* run;
    };
    // An empty value counts like an unset one: with COMSPEC "" and SHELL "zsh" the run is "zsh",
    // and with SHELL empty too it falls through to /bin/sh.
    const Case cases[] = {
        {"comspec first", "/dos/command.com", "/bin/bash", "/dos/command.com"},
        {"comspec unset", std::nullopt, "/bin/bash", "/bin/bash"},
        {"comspec empty", "", "zsh", "zsh"},
        {"neither", std::nullopt, "", "/bin/sh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both guards end with the loop pass, so no row sees the values of the row before.
        ScopedEnv comspec("COMSPEC", c.comspec);
        ScopedEnv shell("SHELL", c.shell);
        std::size_t before = backend.InteractiveRuns().size();
        app.Shell();
        // The backend keeps the runs of earlier rows, so exactly one more proves that back()
        // belongs to this row.
        ASSERT_EQ(backend.InteractiveRuns().size(), before + 1);
        EXPECT_EQ(backend.InteractiveRuns().back(), c.run);
    }
}

TEST_F(ShellTest, TheScreenIsDrawnAnewAfterTheInterpreter) {
    ScopedEnv comspec("COMSPEC", "/dos/command.com");
    // Draws what is pending first, so that a higher count later comes from the call to Shell.
    app.DoEvents();
    int presents = backend.Presents();
    app.Shell();
    EXPECT_EQ(backend.InteractiveRuns().size(), 1u);
    EXPECT_FALSE(app.HasOverlay());
    EXPECT_TRUE(app.IsLoaded("frmMain"));
    app.DoEvents();
    EXPECT_GT(backend.Presents(), presents);
    EXPECT_NE(backend.Dump().find("Vexlan Editor"), std::string::npos);
}

TEST_F(ShellTest, AnInterpreterThatCannotStartIsReportedInAMessageBox) {
    ScopedEnv comspec("COMSPEC", "/nonexistent/command");
    backend.InteractiveResult(platform::Error::FromSystem(ENOENT));
    std::string shown, title;
    // Queued before Shell is called, since the box is already closed when that returns. The step
    // reads the screen and the caption while the box is up, then Enter dismisses it.
    backend.Then([&] {
        shown = backend.Dump();
        if (Form* box = app.Find("MsgBox#1")) title = box->Caption().Bytes();
        backend.Key(kKeyEnter);
    });
    app.Shell();
    EXPECT_NE(shown.find("Cannot run"), std::string::npos);
    EXPECT_NE(shown.find("/nonexistent/command"), std::string::npos);
    EXPECT_NE(shown.find("No such file or directory"), std::string::npos);
    EXPECT_EQ(title, "Vexlan Editor");  // the active window's caption
    EXPECT_FALSE(app.IsLoaded("MsgBox#1"));
}

}  // namespace
}  // namespace tk
