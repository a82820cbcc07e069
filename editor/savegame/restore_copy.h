#pragma once

// Restoring an earlier copy of a saved game from VXLNBAK over the saved game
// itself: which copies a slot has, how each differs from the file now, and
// the restore, made with the safety of a write. Uses no toolkit code.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/savegame/backups.h"
#include "editor/savegame/savegame.h"

namespace vexlan {

// One copy of a slot in VXLNBAK.
struct SlotCopy {
    std::string name;                      // "SAVE3.002"
    std::filesystem::path path;            // in the game directory's VXLNBAK
    std::optional<std::int64_t> modified;  // when it was made: seconds since 1970, UTC
};

// The slot's copies in `dir`/VXLNBAK, newest (highest number) first: the
// regular files named exactly SAVEn.NNN. Empty when there are none or the
// folder cannot be read.
std::vector<SlotCopy> CopiesOfSlot(int slot, const std::filesystem::path& dir);

// "2027-01-05 14:03", in local time.
std::string CopyTimeText(std::int64_t modified);

// A copy's bytes, read whole; `failure` says why not.
struct CopyBytes {
    std::string bytes;
    std::string failure;
};
CopyBytes ReadCopy(const SlotCopy& copy);

// The names of the open game's colonies, every leader's in turn, whose
// written words the copy holds otherwise (or does not hold at all).
std::vector<std::string> ColoniesDiffering(const SavedGame& game, const std::string& copyBytes);

struct RestoreResult {
    WriteResult write;
    std::filesystem::path copy;  // the copy of the file as it was, when one was made now
};

// Restores `bytes` (a copy's) over the open saved game of `slot`, which must
// still be in the state `expected` (as it was when the copies were listed),
// through SavedGame::ReplaceContents. Once every check has passed, its
// current state is kept as for any whole file put back (KeepCurrentState:
// a copy into `dir`/VXLNBAK unless one of this run holds it, none without
// `makeCopies`); once the bytes have landed, `kept` notes what the editor left.
RestoreResult RestoreCopy(SavedGame& game, int slot, const std::filesystem::path& dir,
                          KeptFile& kept, bool makeCopies, const std::string& bytes,
                          const FileState& expected);

}  // namespace vexlan
