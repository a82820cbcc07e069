#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "editor/folder_window.h"
#include "editor/savegame/backups.h"
#include "editor/savegame/restore_copy.h"
#include "editor/savegame/savegame.h"
#include "toolkit/window_description.h"

namespace vexlan {

// A Write Changes of this run, as undoing it needs it.
struct WrittenColony {
    std::int64_t recordOffset = 0;
    std::string name;  // as the colony list showed it
    int leader = -1;   // the leader list's position then
    WrittenSpan before{};
    WrittenSpan after{};  // what the write left
};

// This run's record of one saved game's file: what keeps its states, and
// the writes into the state the editor left there, which undo takes back.
struct FileHistory {
    KeptFile kept;
    std::vector<WrittenColony> writes;  // the latest last
};

// What the main window's handlers share for the whole run.
struct MainWindowState {
    std::unique_ptr<SavedGame> game;  // the open saved game, if any
    int openSlot = 0;                 // the slot of `game`
    ColonyOffsets colonyOffsets;
    // The colony in the boxes and lists as it was read for showing: Write
    // Changes writes only while the file still holds what the user saw.
    std::optional<ShownColony> shownColony;
    std::filesystem::path directory = ".";  // where the saved games are
    // A copy into VXLNBAK before writing into any state of a saved game the
    // editor did not leave there itself.
    bool backups = true;
    // By the saved game's path: its history belongs to that file, and holds
    // only while the name leads to the file the editor last wrote.
    std::map<std::filesystem::path, FileHistory> files;
    // The folder window, offered where no saved game was found.
    FolderWindowState folder;

    // What the status line says of the last write, undo or restore (code page
    // 437); cleared when another colony, leader or slot is chosen.
    std::string statusMessage;
    // What the boxes and lists showed once the colony was last read or
    // written, one entry a value control: edits since differ from it.
    std::vector<std::string> shownEntries;

    // frmRestore, while it is open: the open saved game's copies as listed,
    // and the file's state when they were (a restore writes only over that).
    std::vector<SlotCopy> listedCopies;
    std::optional<FileState> stateWhenListed;
};

// Where frmMain shows a colony field: a number in the box Text1(index), a code
// in the list List1(index).
struct ValueControl {
    const ColonyField* field;
    int index;
    const char* spokenName;  // as a message names the field: "Factories"
    // The item a code list shows for a stored code above its texts.
    int shownAbove = -1;
};
// One for every colony field, in tab order.
std::span<const ValueControl> ValueControls();

// frmMain: its layout, menu tree and bindings. The handlers work on `state`.
tk::WindowDescription DescribeMainWindow(MainWindowState& state);

}  // namespace vexlan
