// vexlan-sample-saves DIR: writes a fixed set of sample saved games to try the
// editor with, and for tests to work on.

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "editor/savegame/savegame.h"
#include "platform/file.h"
#include "platform/process.h"
#include "tools/sample_games.h"
#include "tools/sample_layout.h"

namespace fs = std::filesystem;
using vexlan::samples::SampleSlot;

namespace {

// Turns the command line into one target directory and fills it with the slot files that
// BuildSampleSet makes in memory. main reads the options and hands the directory to
// WriteSampleSet, which looks for files already in the slots, stops or removes them depending on
// --force, and only then writes. That order matters because WriteNewFile refuses to replace a
// file. Helpers return an exit status or an error upward, so main's return value is the process
// status.
constexpr const char* kProgram = "vexlan-sample-saves";
constexpr const char* kUsage = "usage: vexlan-sample-saves [--force] DIR";

void PrintHelp() {
    std::cout << kUsage << "\n\n"
              << "Writes a fixed set of sample saved games SAVE1.GAM ... SAVE7.GAM into DIR\n"
              << "(created if needed), always the same bytes:\n\n";
    // Descriptions come from the set itself, so the listing matches what a run writes; the games
    // are built in full just for this.
    for (const SampleSlot& sample : vexlan::samples::BuildSampleSet()) {
        std::cout << "  " << vexlan::SlotFileName(sample.slot) << "  " << sample.description
                  << "\n";
    }
    std::cout << "\nGames are " << vexlan::samples::kSaveFileSize
              << " bytes long and laid out as the game's 1.3 release writes them:\n"
              << "the number of leaders and stars in the header words at "
              << vexlan::kRelease13HeaderOffset << ", leader names\n"
              << "at " << vexlan::kRelease13LeaderTableOffset
              << " ended by a zero byte (Dray's followed by left-overs of an older\n"
              << "name), planet records past the stars left zero. Leaders: Ardent, Brisa,\n"
              << "Corvan Hale, Dray, Elthe, Fenwick. Leaders 0 to 4 own planets named Alara,\n"
              << "Alon, ... Ixis, spread over the stars; the rest are unowned. Every fifth\n"
              << "planet puts everything into research (100 at +88).\n"
              << "Every other byte the editor neither reads nor writes holds a fixed non-zero\n"
              << "filler pattern, so a changed byte outside the editor's fields stands out.\n\n"
              << "It refuses to touch a directory that already holds any slot file (in any\n"
              << "letter case), so real saved games are never overwritten.\n\n"
              << "  --force  replace them: slot files are overwritten, and those of slots the\n"
              << "           set leaves without a file (or other spellings) are removed\n"
              << "  --help   show this text\n\n"
              << "Exit status: 0 written, 1 refused or failed, 2 bad usage.\n";
}

int BadUsage(const std::string& why) {
    std::cerr << kProgram << ": " << why << "\n" << kUsage << "\n";
    return 2;
}

// Folds A to Z alone, whatever the locale; other bytes pass unchanged, so "Save1.Gam" and
// "SAVE1.GAM" compare equal.
std::string Lowercase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Every entry of `dir` that the editor could take for one of the seven slots.
std::vector<fs::path> ExistingSlotFiles(const fs::path& dir, std::error_code& error) {
    std::vector<std::string> slotNames;
    for (int slot = vexlan::kFirstSlot; slot <= vexlan::kLastSlot; ++slot) {
        slotNames.push_back(Lowercase(vexlan::SlotFileName(slot)));
    }
    std::vector<fs::path> found;
    fs::directory_iterator entries(dir, error);
    // A failed open or step leaves `error` set and ends the loop, so the list may then be empty or
    // partial: callers must check `error` before trusting it.
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const std::string name = Lowercase(entries->path().filename().string());
        for (const std::string& slotName : slotNames) {
            if (name == slotName) found.push_back(entries->path());
        }
    }
    // Directory order is unspecified; sorting keeps the refusal message and the order of removal
    // the same from run to run.
    std::sort(found.begin(), found.end());
    return found;
}

// Creates `path` (never over an existing file) with exactly `content`.
platform::Error WriteNewFile(const fs::path& path, const std::vector<unsigned char>& content) {
    platform::Result<platform::File> file =
        platform::CreateNewFile(path, platform::NewFileAccess::kOwnerWrites);
    if (file.Failed()) return file.GetError();
    platform::Error error = file->WriteAt(0, content.data(), content.size()).error;
    if (error.Ok()) error = file->Flush();
    if (const platform::Error closed = file->Close(); error.Ok()) error = closed;
    return error;
}

int Fail(const fs::path& path, const std::string& reason) {
    std::cerr << kProgram << ": " << path.string() << ": " << reason << "\n";
    return 1;
}

int WriteSampleSet(const fs::path& dir, bool force) {
    std::error_code error;
    fs::create_directories(dir, error);
    if (!fs::is_directory(dir)) return Fail(dir, error ? error.message() : "not a directory");

    std::vector<fs::path> existing = ExistingSlotFiles(dir, error);
    if (error) return Fail(dir, error.message());
    if (!existing.empty() && !force) {
        std::cerr << kProgram << ": " << dir.string() << " already holds saved games:";
        for (const fs::path& path : existing) std::cerr << " " << path.filename().string();
        std::cerr << "\nNothing was written; use --force to replace them.\n";
        return 1;
    }
    for (const fs::path& path : existing) {
        if (fs::is_directory(fs::symlink_status(path))) return Fail(path, "is a directory");
        if (!fs::remove(path, error)) return Fail(path, error.message());
    }
    for (const SampleSlot& sample : vexlan::samples::BuildSampleSet()) {
        if (!sample.present) continue;
        const fs::path path = dir / vexlan::SlotFileName(sample.slot);
        if (const platform::Error error = WriteNewFile(path, sample.content); error.Failed()) {
            return Fail(path, error.Reason());
        }
        std::cout << "wrote " << path.string() << " (" << sample.content.size() << " bytes)\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Under a file-size limit a game that cannot be written whole is reported.
    platform::TreatFileSizeLimitAsError();
    bool force = false;
    bool optionsEnded = false;
    std::vector<std::string> directories;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Arguments are handled left to right: --help ends the run at once, unless an unknown
        // option came before it.
        if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            PrintHelp();
            return 0;
        }
        if (!optionsEnded && arg == "--force") {
            force = true;
        } else if (!optionsEnded && arg == "--") {
            // After "--" everything is a directory name, so "-- --force" names a directory called
            // "--force".
            optionsEnded = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            return BadUsage("unknown option " + arg);
        } else {
            directories.push_back(arg);
        }
    }
    if (directories.size() != 1) return BadUsage("give exactly one directory");
    if (directories[0].empty()) return BadUsage("the directory name is empty");
    return WriteSampleSet(directories[0], force);
}
