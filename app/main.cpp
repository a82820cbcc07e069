#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/save_listing.h"
#include "app/windows.h"
#include "platform/process.h"
#include "toolkit/glyphs.h"
#include "toolkit/terminal/terminal.h"
#include "toolkit/terminal/traits.h"
#include "vexlan/version.h"

namespace {

// Sets how long a lone Esc waits for the rest of a key's sequence, in milliseconds.
constexpr const char* kEscDelayVariable = "VEXLAN_ESC_DELAY";
// Chooses the colours sent to the terminal: 16, 256, truecolor or mono.
constexpr const char* kColorsVariable = "VEXLAN_COLORS";

// Ends the run with the terminal given back first, so the message stays readable.
int Fail(const char* what) {
    tk::terminal::Restore();
    (void)std::fprintf(stderr, "vexlan-editor: %s\n", what);
    return 1;
}

int RunEditor() {
    std::string whyNot;
    std::unique_ptr<tk::Backend> backend =
        tk::terminal::Open(whyNot, kEscDelayVariable, kColorsVariable);
    if (!backend) {
        (void)std::fprintf(stderr, "vexlan-editor: %s\n", whyNot.c_str());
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

// Prints the slots' contents; needs no terminal and writes no file.
int ListSaves(bool json) {
    std::vector<vexlan::ListedSlot> slots = vexlan::ListSlots(".");
    std::string text;
    if (json) {
        text = vexlan::ListingJson(slots);
    } else {
        // The same glyphs the screen would show in this locale.
        tk::terminal::Environment env = [](const char* name) { return std::getenv(name); };
        bool utf8 = tk::terminal::DetectTraits(env).writer.utf8;
        text = vexlan::ListingText(slots, utf8 ? tk::GlyphTable::Utf8() : tk::GlyphTable::Ascii());
    }
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        std::perror("vexlan-editor: standard output");
        return 1;
    }
    return vexlan::EverySlotRead(slots) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // A write past a file-size limit is reported like any failed write.
    platform::TreatFileSizeLimitAsError();
    std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    vexlan::CommandLine line = vexlan::ParseCommandLine(arguments);
    switch (line.command) {
        // What was asked for and could not be written is a failure.
        case vexlan::Command::kHelp:
            return std::fputs(vexlan::kUsageText, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
        case vexlan::Command::kVersion:
            return std::printf("vexlan-editor %s\n", vexlan::kVersion) >= 0 &&
                           std::fflush(stdout) == 0
                       ? 0
                       : 1;
        case vexlan::Command::kBadUsage:
            (void)std::fprintf(stderr, "vexlan-editor: %s\n%s", line.usageError.c_str(),
                               vexlan::kUsageText);
            return 2;
        case vexlan::Command::kEdit:
        case vexlan::Command::kList:
            break;
    }
    if (!line.directory.empty()) {
        if (std::optional<std::string> whyNot = vexlan::EnterDirectory(line.directory)) {
            (void)std::fprintf(stderr, "vexlan-editor: %s\n", whyNot->c_str());
            return 2;
        }
    }
    return line.command == vexlan::Command::kList ? ListSaves(line.json) : RunEditor();
}
