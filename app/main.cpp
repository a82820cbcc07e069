#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "app/windows.h"
#include "toolkit/terminal/terminal.h"
#include "vexlan/version.h"

namespace {

constexpr const char* kUsage =
    "Usage: vexlan-editor [--help | --version]\n"
    "Edits the colonies of the saved games SAVE1.GAM ... SAVE7.GAM in the\n"
    "current directory. Colours are kept in VXLN2.INI there.\n";
// Sets how long a lone Esc waits for the rest of a key's sequence, in milliseconds.
constexpr const char* kEscDelayVariable = "VEXLAN_ESC_DELAY";

// Ends the run with the terminal given back first, so the message stays readable.
int Fail(const char* what) {
    tk::terminal::Restore();
    std::fprintf(stderr, "vexlan-editor: %s\n", what);
    return 1;
}

int RunEditor() {
    std::string whyNot;
    std::unique_ptr<tk::Backend> backend = tk::terminal::Open(whyNot, kEscDelayVariable);
    if (!backend) {
        std::fprintf(stderr, "vexlan-editor: %s\n", whyNot.c_str());
        return 1;
    }
    try {
        vexlan::AppState state;
        tk::App app(*backend);
        vexlan::RegisterWindows(app, state);
        app.Load("frmMain");
        app.Show("frmMain");
        app.Run();
    } catch (const tk::ProgramEnd&) {
        // Exit was chosen: every window is gone and the saved game closed.
    } catch (const std::exception& error) {  // the toolkit's RuntimeError among them
        return Fail(error.what());
    }
    tk::terminal::Restore();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        std::string_view arg = argv[1];
        if (argc == 2 && arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (argc == 2 && arg == "--version") {
            std::printf("vexlan-editor %s\n", vexlan::kVersion);
            return 0;
        }
        std::fputs(kUsage, stderr);
        return 2;
    }
    return RunEditor();
}
