#pragma once

// Copies of saved games, made before the editor writes into a state of one
// it did not leave there itself: the folder VXLNBAK of the game directory
// holds SAVEn.001, SAVEn.002, ... for slot n, the newest ten of each slot.
// The names fit 8.3, so the folder serves the DOS side as well. Uses no
// toolkit code.
//
// Whatever writes into a saved game (a colony's words, an undo, a whole
// earlier copy put back) first calls KeepCurrentState with the file's
// KeptFile, writes only when it reports no failure, and calls NoteWritten
// once its write has landed (on the saved game opened again, when the write
// replaced the file). A whole file put back also ends the undo of the
// writes before it: they belong to a state that is gone.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/savegame/savegame.h"

namespace vexlan {

constexpr const char* kBackupFolder = "VXLNBAK";
constexpr int kBackupsKept = 10;
constexpr int kLastBackupNumber = 999;

// "SAVE3.007" for copy 7 of slot 3.
std::string BackupName(int slot, int number);

// The numbers of the slot's copies in `folder` (the game directory's
// VXLNBAK), lowest first: the regular files named SAVEn.NNN, in any case
// where the system ignores case. Empty when the folder cannot be read, or is
// a link or another user's.
std::vector<int> BackupNumbers(const std::filesystem::path& folder, int slot);

struct BackupResult {
    std::filesystem::path copy;  // VXLNBAK/SAVEn.NNN in the game directory, when made
    std::string failure;         // why no copy was made; empty when one was
};

// Copies the open saved game of `slot`, whole, into `dir`/VXLNBAK under the
// slot's next number, one more than the highest copy there. The folder is
// made if missing and refused when it is a link, no folder, or another
// user's. The copy is written under a temporary name with the save's
// permission bits (never wider), holes kept, flushed, and only then given
// its SAVEn.NNN name, never over anything; it is refused first when the
// disk has no room for it. Then the slot's copies older than the newest ten
// are removed (regular files of exactly those names, nothing else). When no
// copy can be made, nothing is left behind, the folder too if it was made.
BackupResult BackUp(const SavedGame& game, int slot, const std::filesystem::path& dir);

// What this run knows of one saved game's file (by its name in the game
// directory): a state a copy of it holds, and what the editor's last write
// into it left there.
struct KeptFile {
    std::vector<FileState> copied;  // as the copies of this run hold it
    std::filesystem::path copy;     // the newest of them
    std::optional<FileState> left;  // as the editor's last write into it left it
};

// What is about to be written into the file.
enum class KeepFor {
    // A colony's words, or an undo: a state the editor's own last write
    // left is kept already, since this run's undo leads back to the one
    // before it.
    kWords,
    // The whole file (an earlier copy put back): only a copy keeps it.
    kWholeFile,
};

struct KeepResult {
    // Why the current state could not be kept: nothing may be written then.
    std::string failure;
    std::filesystem::path copy;  // the copy made now, if one was
    // The file is not what the editor's last write left (another file has
    // the name, or another program changed it): this run's earlier writes
    // into it cannot be undone in it, and `kept.left` is gone.
    bool otherState = false;
};

// Makes sure the open saved game's current state is kept before anything is
// written into it: unless the file is exactly what `kept` says is kept, it
// is copied into VXLNBAK first (only while `makeCopies`: --no-backup makes
// none and fails nothing). `kept` is brought up to date.
KeepResult KeepCurrentState(const SavedGame& game, int slot, const std::filesystem::path& dir,
                            KeptFile& kept, KeepFor purpose, bool makeCopies);

// After the editor's own write into the file: its state now is what the
// editor left. A state that cannot be read is no state the editor knows.
void NoteWritten(const SavedGame& game, KeptFile& kept);

}  // namespace vexlan
