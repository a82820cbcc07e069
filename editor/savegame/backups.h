#pragma once

// Copies of saved games from before the editor first writes into them in a
// run: the folder VXLNBAK of the game directory holds SAVEn.001, SAVEn.002,
// ... for slot n, the newest ten of each slot. The names fit 8.3, so the
// folder serves the DOS side as well. Uses no toolkit code.

#include <filesystem>
#include <string>
#include <vector>

#include "editor/savegame/savegame.h"

namespace vexlan {

constexpr const char* kBackupFolder = "VXLNBAK";
constexpr int kBackupsKept = 10;
constexpr int kLastBackupNumber = 999;

// "SAVE3.007" for copy 7 of slot 3.
std::string BackupName(int slot, int number);

// The numbers of the slot's copies in `folder`, lowest first: every entry
// named exactly SAVEn.NNN, whatever kind it is. Empty when the folder cannot
// be read.
std::vector<int> BackupNumbers(const std::filesystem::path& folder, int slot);

struct BackupResult {
    std::filesystem::path copy;  // VXLNBAK/SAVEn.NNN in the game directory, when made
    std::string failure;         // why no copy was made; empty when one was
};

// Copies the open saved game of `slot`, whole, into `dir`/VXLNBAK (made if
// missing) under the slot's next number, one more than the highest there:
// created exclusively, so no file is ever overwritten, and flushed to the
// disk with its name. Then the slot's copies older than the newest ten are
// removed: regular files of exactly those names, nothing else. When no copy
// can be made, none is left behind.
BackupResult BackUp(const SavedGame& game, int slot, const std::filesystem::path& dir);

}  // namespace vexlan
