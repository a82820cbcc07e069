/*
 * Builds the window that lists an open saved game's copies and puts a chosen one back over it.
 * Loading fills `state.listedCopies` and `state.stateWhenListed`, and the list box shows one row
 * per copy. Clicking Restore reads both again, so the load handler has to run first. The write
 * itself is left to RestoreCopy, whose outcome decides whether the main window is redrawn and
 * whether the user gets a status line or a message box.
 */
#include "editor/restore_window.h"

#include <cstddef>
#include <string>
#include <vector>

#include "editor/busy_pointer.h"
#include "editor/main_window_handlers.h"
#include "editor/savegame/backups.h"
#include "platform/directory.h"
#include "toolkit/application.h"
#include "toolkit/cp437.h"

namespace vexlan {
namespace {

// Shared by the heading and the list box; the window is 4 wider, 58 + 4 = 62.
constexpr int kListWidth = 58;

// A copy without a known time still gets a text, so the list row, the question and the status line
// can use the result unchecked.
std::string CopyDate(const SlotCopy& copy) {
    return copy.modified ? CopyTimeText(*copy.modified) : std::string("date unknown");
}

// "SAVE3.002  2027-01-05 14:03  Alpha, Castor": what restoring it changes.
std::string CopyLine(const SlotCopy& copy, const SavedGame& game) {
    std::string line = copy.name + "  " + CopyDate(copy) + "  ";
    // Each row reads its copy in full to compare colonies. A failed read only changes that row's
    // text, so the other copies are still listed.
    const CopyBytes read = ReadCopy(copy);
    if (!read.failure.empty()) return line + "cannot be read";
    const std::vector<std::string> differing = ColoniesDiffering(game, read.bytes);
    if (differing.empty()) return line + "colonies as now";
    for (std::size_t i = 0; i < differing.size(); ++i) line += (i == 0 ? "" : ", ") + differing[i];
    return line;
}

// Asks, reads the copy, writes it, then reports. Every return before the write leaves the window
// open, so another copy can be chosen.
void RestoreChosen(MainWindowState& state, tk::Form& form, tk::Form& mainWindow) {
    tk::App& app = form.Application();
    const int position = form("List1", 0).ListIndex();
    // The list position is negative when no row is selected, and `stateWhenListed` is unset when
    // the file could not be read during loading; either way there is nothing to restore.
    if (!state.game || !state.stateWhenListed || position < 0 ||
        position >= static_cast<int>(state.listedCopies.size()))
        return;
    // Taken by value, so the messages after the window is unloaded do not depend on the list.
    const SlotCopy copy = state.listedCopies[static_cast<std::size_t>(position)];
    const std::string file = state.game->FileName();
    const std::string when = CopyDate(copy);
    if (app.MsgBox("Restore " + copy.name + " (" + when + ") over " + file + "?", tk::kMsgYesNo,
                   kMainWindowTitle) != tk::kMsgYes)
        return;
    const CopyBytes read = ReadCopy(copy);
    if (!read.failure.empty()) {
        app.MsgBox("Cannot read " + read.failure + ". Nothing was written.", tk::kMsgOkOnly,
                   kMainWindowTitle);
        return;
    }
    FileHistory& history = state.files[state.game->Path()];
    RestoreResult restored;
    {
        // The inner block ends the busy pointer before the form it was given is unloaded.
        BusyPointer busy(form);
        restored = RestoreCopy(*state.game, state.openSlot, state.directory, history.kept,
                               state.backups, read.bytes, *state.stateWhenListed);
    }
    const WriteOutcome outcome = restored.write.outcome;
    form.Unload();
    // Whatever reached the file is shown as the file holds it now; the writes
    // before it belong to a state that is gone.
    if (outcome != WriteOutcome::kNothingWritten && outcome != WriteOutcome::kNotBackedUp) {
        history.writes.clear();
        ShowRestoredGame(state, mainWindow);
    }
    // Only this outcome ends in a status line. Any other gets the message box below, even one that
    // has just redrawn the main window because part of the write reached the file.
    if (outcome == WriteOutcome::kWritten) {
        std::string said = "Restored " + copy.name + " (" + when + ").";
        if (!restored.copy.empty())
            said += std::string(" Before: ") + kBackupFolder + "/" +
                    restored.copy.filename().string() + ".";
        state.statusMessage = tk::Cp437FromUtf8(said);
        return;
    }
    app.MsgBox(WriteFailureText(restored.write, "the copies were listed",
                                platform::AbsolutePath(state.directory)),
               tk::kMsgOkOnly, kMainWindowTitle);
}

// The copies as they are now, and the state of the file they would be restored over.
void RestoreWindowLoaded(MainWindowState& state, tk::Form& form) {
    form.MoveToCentre();
    state.listedCopies = CopiesOfSlot(state.openSlot, state.directory);
    // Cleared first, so a failed read cannot leave the state from an earlier listing for
    // RestoreChosen to use.
    state.stateWhenListed.reset();
    const platform::Result<FileState> now = state.game->State();
    if (now.Ok()) {
        state.stateWhenListed = *now;
    } else {
        // Nothing can be restored over a file that cannot be read whole.
        state.listedCopies.clear();
        form.Application().MsgBox("Cannot read " + state.game->FileName() + ": " +
                                      now.GetError().Reason() +
                                      ". No copy can be restored over it.",
                                  tk::kMsgOkOnly, kMainWindowTitle);
    }
    // Rows are added in the order of `listedCopies`, because RestoreChosen uses the row number as
    // an index into it: row 2 is `listedCopies[2]`.
    tk::Control& list = form("List1", 0);
    for (const SlotCopy& copy : state.listedCopies)
        list.AddItem(tk::Cp437Text(CopyLine(copy, *state.game)));
    if (list.ListCount() > 0) list.SetListIndex(0);
}

}  // namespace

// Needs an open game, since the heading reads its name at once. The handlers hold `state` and
// `mainWindow` by reference, so both must outlive the window.
tk::WindowDescription DescribeRestoreWindow(MainWindowState& state, tk::Form& mainWindow) {
    const std::string heading =
        "&Copies of " + state.game->FileName() + " in " + kBackupFolder + ", newest first:";
    tk::ControlDescription restore =
        tk::ControlRow(tk::ControlKind::kCommandButton, "Command1", 0, "&Restore", 12, 13, 14, 3);
    restore.isDefault = true;
    tk::ControlDescription cancel =
        tk::ControlRow(tk::ControlKind::kCommandButton, "Command1", 1, "Cancel", 12, 32, 14, 3);
    cancel.isCancel = true;
    return tk::WindowDescription{
        .name = kRestoreWindowName,
        .caption = "Restore an Earlier Copy",
        .left = 9,
        .top = 3,
        .width = kListWidth + 4,
        .height = 17,
        .frameKind = 5,
        .backColor = 7,
        .foreColor = 0,
        .mousePointer = tk::kPointerDefault,
        .controls =
            {
                tk::ControlRow(tk::ControlKind::kLabel, "Label1", 0, heading, 0, 1, kListWidth),
                tk::ControlRow(tk::ControlKind::kListBox, "List1", 0, "", 1, 1, kListWidth, 10),
                restore,
                cancel,
            },
        .bindings =
            {
                {kRestoreWindowName, tk::Event::kLoad,
                 [&state](tk::Form& form, tk::EventArgs&) { RestoreWindowLoaded(state, form); }},
                {"Command1", tk::Event::kClick,
                 [&state, &mainWindow](tk::Form& form, tk::EventArgs& args) {
                     // Both buttons are named Command1 and share this handler; index 0 is Restore
                     // and 1 is Cancel.
                     if (args.index == 0)
                         RestoreChosen(state, form, mainWindow);
                     else
                         form.Unload();
                 }},
            },
    };
}

}  // namespace vexlan
