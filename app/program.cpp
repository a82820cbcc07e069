#include "app/program.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "app/forms.h"
#include "app/save_listing.h"
#include "app/screen.h"
#include "platform/directory.h"
#include "platform/file.h"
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

// Prints the slots' contents, or the named files'; needs no terminal and
// writes no file.
int ListSaves(const std::vector<vexlan::ListedSlot>& slots, bool json) {
    std::string text;
    if (json) {
        text = vexlan::ListingJson(slots);
    } else {
        text = vexlan::ListingText(
            slots, vexlan::ListsGlyphs() ? tk::GlyphTable::Utf8() : tk::GlyphTable::Ascii());
    }
    if (const platform::Error error = platform::WriteStandardOutput(text); error.Failed()) {
        Say("standard output: " + error.Reason());
        return 1;
    }
    return vexlan::EverySlotRead(slots) ? 0 : 1;
}

// The saved games' files --list was given: several names, or one that is no
// directory (--list SAVE3.GAM). None when it lists a directory's slots.
std::vector<std::filesystem::path> NamedFiles(const vexlan::CommandLine& line) {
    std::vector<std::filesystem::path> files;
    files.reserve(line.files.size());
    for (const std::string& file : line.files) files.push_back(platform::PathFromUtf8(file));
    if (!line.directory.empty()) {
        std::filesystem::path named = platform::PathFromUtf8(line.directory);
        const platform::Result<platform::FileStatus> status = platform::StatusOf(named);
        if (status.Ok() && status->kind != platform::FileKind::kDirectory)
            files.push_back(std::move(named));
    }
    return files;
}

// 1 when what was asked for could not be written, 0 when it was.
int ExitStatusOfWrite(const platform::Error& written) {
    return written.Failed() ? 1 : 0;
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
            return ExitStatusOfWrite(platform::WriteStandardOutput(vexlan::UsageText()));
        case vexlan::Command::kVersion:
            return ExitStatusOfWrite(platform::WriteStandardOutput(std::string("vexlan-editor ") +
                                                                   vexlan::kVersion + "\n"));
        case vexlan::Command::kBadUsage:
            (void)platform::WriteStandardError("vexlan-editor: " + line.usageError + "\n" +
                                               vexlan::UsageText());
            return 2;
        case vexlan::Command::kEdit:
        case vexlan::Command::kList:
            break;
    }
    if (line.command == vexlan::Command::kList) {
        try {
            const std::vector<std::filesystem::path> files = NamedFiles(line);
            if (!files.empty()) return ListSaves(vexlan::ListFiles(files), line.json);
        } catch (const std::exception& error) {
            Say(error.what());
            return 1;
        }
    }
    if (!line.directory.empty()) {
        if (std::optional<std::string> whyNot = vexlan::EnterDirectory(line.directory)) {
            Say(*whyNot);
            return 2;
        }
    }
    return line.command == vexlan::Command::kList ? ListSaves(vexlan::ListSlots("."), line.json)
                                                  : RunEditor(line.backups);
}
