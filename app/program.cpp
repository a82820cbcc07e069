#include "app/program.h"

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/save_listing.h"
#include "app/screen.h"
#include "app/windows.h"
#include "platform/output.h"
#include "platform/process.h"
#include "toolkit/glyphs.h"
#include "vexlan/version.h"

namespace {

// A message for the user, on standard error.
void Say(const std::string& what) {
    (void)platform::WriteStandardError("vexlan-editor: " + what + "\n");
}

// Ends the run with the screen given back first, so the message stays readable.
int Fail(const char* what) {
    vexlan::RestoreScreen();
    Say(what);
    return 1;
}

int RunEditor(bool backups) {
    std::string whyNot;
    std::unique_ptr<tk::Backend> backend = vexlan::OpenScreen(whyNot);
    if (!backend) {
        Say(whyNot);
        return 1;
    }
    try {
        vexlan::AppState state;
        state.mainWindow.backups = backups;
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
    vexlan::RestoreScreen();
    return 0;
}

// Prints the slots' contents; needs no terminal and writes no file.
int ListSaves(bool json) {
    std::vector<vexlan::ListedSlot> slots = vexlan::ListSlots(".");
    std::string text;
    if (json) {
        text = vexlan::ListingJson(slots);
    } else {
        text = vexlan::ListingText(
            slots, vexlan::ListsGlyphs() ? tk::GlyphTable::Utf8() : tk::GlyphTable::Ascii());
    }
    if (const platform::Error error = platform::WriteStandardOutput(text)) {
        Say("standard output: " + error.Reason());
        return 1;
    }
    return vexlan::EverySlotRead(slots) ? 0 : 1;
}

}  // namespace

int vexlan::RunProgram(int argc, char** argv) {
    // A write past a file-size limit is reported like any failed write.
    platform::TreatFileSizeLimitAsError();
    const std::vector<std::string> given = platform::ProgramArguments(argc, argv);
    const std::vector<std::string_view> arguments(given.begin(), given.end());
    vexlan::CommandLine line = vexlan::ParseCommandLine(arguments);
    switch (line.command) {
        // What was asked for and could not be written is a failure.
        case vexlan::Command::kHelp:
            return platform::WriteStandardOutput(vexlan::UsageText()) ? 1 : 0;
        case vexlan::Command::kVersion:
            return platform::WriteStandardOutput(std::string("vexlan-editor ") + vexlan::kVersion +
                                                 "\n")
                       ? 1
                       : 0;
        case vexlan::Command::kBadUsage:
            (void)platform::WriteStandardError("vexlan-editor: " + line.usageError + "\n" +
                                               vexlan::UsageText());
            return 2;
        case vexlan::Command::kEdit:
        case vexlan::Command::kList:
            break;
    }
    if (!line.directory.empty()) {
        if (std::optional<std::string> whyNot = vexlan::EnterDirectory(line.directory)) {
            Say(*whyNot);
            return 2;
        }
    }
    return line.command == vexlan::Command::kList ? ListSaves(line.json) : RunEditor(line.backups);
}
