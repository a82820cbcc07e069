#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/busy_pointer.h"
#include "editor/main_window_handlers.h"
#include "editor/restore_window.h"
#include "editor/savegame/backups.h"
#include "editor/value_text.h"
#include "platform/directory.h"
#include "platform/process.h"
#include "toolkit/application.h"
#include "toolkit/cp437.h"

namespace vexlan {
namespace {

// The values the boxes and lists show, as Write Changes stores them.
ColonyValues ValuesToWrite(tk::Form& form) {
    ColonyValues values;
    for (const ValueControl& shown : ValueControls()) {
        const tk::Control& control = ValueControlOf(form, shown);
        values.*shown.field->value = shown.field->Coded()
                                         ? static_cast<std::int16_t>(control.ListIndex())
                                         : BoxValue(control.Text().Bytes());
    }
    // Only a Normal special keeps a Fertile or Gaia environment.
    if (values.special != kSpecialNormal && values.environment > kEnvironmentFriendly)
        values.environment = kEnvironmentFriendly;
    return values;
}

constexpr const char* kWithoutACopy = "To write without a copy, start the editor with --no-backup.";

// Keeps the open saved game's state before a colony's words go into it:
// a copy into VXLNBAK unless it is what the editor's own last write left.
// Why it could not be kept, or empty.
std::string KeepBeforeWriting(MainWindowState& state) {
    FileHistory& history = state.files[state.game->Path()];
    const KeepResult kept = KeepCurrentState(*state.game, state.openSlot, state.directory,
                                             history.kept, KeepFor::kWords, state.backups);
    // Those writes went into another state of the file: never to be undone here.
    if (kept.otherState) history.writes.clear();
    return kept.failure;
}

// The file holds what this write left, whole or in part (not after a
// move: the name leads to another file then).
bool LeftByTheEditor(const WriteResult& result) {
    return result.outcome == WriteOutcome::kWritten ||
           result.outcome == WriteOutcome::kPartlyWritten;
}

// Why the last write cannot be undone in the file as it is now, if it cannot:
// undo puts words back only into exactly what the editor's last write left.
std::string UndoRefusal(const SavedGame& game, const FileHistory& history) {
    const platform::Result<FileState> now = game.State();
    const std::optional<FileState>& left = history.kept.left;
    if (now.Ok() && left == *now) return "";
    const std::string& file = game.FileName();
    std::string text;
    if (now.Failed()) {
        text = file + " cannot be read whole (" + now.GetError().Reason() +
               "), so whether it still holds what the last write left cannot be told.";
    } else if (!left || left->identity != now->identity) {
        text = file + " is no longer the file the last write went into: another program put " +
               "another file under its name. That write cannot be undone in it.";
    } else if (now->size < left->size) {
        text = file + " is shorter now than the last write left it: another program cut it " +
               "short. That write cannot be undone in it.";
    } else {
        text = file + " was changed by another program since the last write to it. That " +
               "write cannot be undone over the changes.";
    }
    text += " Nothing was written.";
    if (!history.kept.copy.empty()) {
        text += " " + std::string(kBackupFolder) + "/" + history.kept.copy.filename().string() +
                " holds the saved game as it was before the writes undo would take back.";
    } else {
        text += " No copy of it was made in this run (--no-backup).";
    }
    return text;
}

// Shows the colony of an undone write as the file holds it now, its leader
// selected again if another one is.
void ShowWrittenColony(MainWindowState& state, tk::Form& form, const WrittenColony& written) {
    tk::Control& leaders = form("List1", 0);
    if (leaders.ListIndex() != written.leader && written.leader < leaders.ListCount())
        leaders.SetListIndex(written.leader);
    const auto at =
        std::find(state.colonyOffsets.begin(), state.colonyOffsets.end(), written.recordOffset);
    if (at == state.colonyOffsets.end()) return;  // no longer that leader's
    tk::Control& colonies = form("List1", 1);
    const int position = static_cast<int>(at - state.colonyOffsets.begin());
    if (colonies.ListIndex() == position)
        ColonySelected(state, form);
    else
        colonies.SetListIndex(position);
}

// Nothing of this run is left to undo: an earlier copy may be restored.
void OfferCopies(MainWindowState& state, tk::Form& form) {
    tk::App& app = form.Application();
    const std::string& file = state.game->FileName();
    if (CopiesOfSlot(state.openSlot, state.directory).empty()) {
        app.MsgBox("Nothing to undo in " + file + ".", tk::kMsgOkOnly, kMainWindowTitle);
        return;
    }
    if (app.MsgBox("Nothing to undo in " + file + " in this run. Restore an earlier copy from " +
                       kBackupFolder + "?",
                   tk::kMsgYesNo, kMainWindowTitle) != tk::kMsgYes)
        return;
    app.LoadDescribed(DescribeRestoreWindow(state, form)).ShowModal();
    state.listedCopies.clear();
    state.stateWhenListed.reset();
}

}  // namespace

std::string WriteFailureText(const WriteResult& result, const char* since,
                             const std::filesystem::path& folder) {
    const platform::HostSystem system = platform::ThisSystem();
    switch (result.outcome) {
        case WriteOutcome::kWritten:
            return "";
        case WriteOutcome::kChangedSinceShown:
            return result.error.file + " was changed by another program since " + since +
                   ". Nothing was written; the colony is shown again as the file holds it now.";
        case WriteOutcome::kNothingWritten:
            return CannotWriteText(result.error, folder, system, "Nothing was written.");
        case WriteOutcome::kPartlyWritten:
            return CannotWriteText(result.error, folder, system,
                                   "The colony was not written completely.");
        case WriteOutcome::kMovedDuringWrite:
            return result.error.file + " " + result.error.reason;
        case WriteOutcome::kNotBackedUp:
            return "No copy of " + result.error.file + " could be made before writing (" +
                   result.error.reason + "). Nothing was written. " + kWithoutACopy;
    }
    return CannotWriteText(result.error, folder, system, "");
}

void ShowRestoredGame(MainWindowState& state, tk::Form& form) {
    const int leader = form("List1", 0).ListIndex();
    const int colony = form("List1", 1).ListIndex();
    OpenSlotChosen(state, form, state.openSlot);
    tk::Control& leaders = form("List1", 0);
    if (leader > 0 && leader < leaders.ListCount()) leaders.SetListIndex(leader);
    tk::Control& colonies = form("List1", 1);
    if (colony > 0 && colony < colonies.ListCount()) colonies.SetListIndex(colony);
}

std::string CannotWriteText(const FileError& error, const std::filesystem::path& folder,
                            platform::HostSystem system, const std::string& consequence) {
    const std::string after = consequence.empty() ? "" : " " + consequence;
    switch (error.kind) {
        case platform::ErrorKind::kInUse:
            return error.file +
                   " is in use by another program (the game?). Close it there and write "
                   "again." +
                   after;
        case platform::ErrorKind::kNoAccess:
            // A Unix system's reason says it all: permission, or an immutable file.
            if (system == platform::HostSystem::kWindows) {
                return "Windows does not let this program write in " +
                       platform::Utf8FromPath(folder) + " (" + error.reason +
                       "). Copy the game's folder to a folder of your own, such as C:\\Games, "
                       "and edit it there; or, where Controlled folder access protects this "
                       "folder, allow vexlan-editor.exe in Windows Security." +
                       after;
            }
            break;
        case platform::ErrorKind::kReadOnlyDisk:
            return "Cannot write " + error.file + ": " + error.reason +
                   " (the disk or the folder it is on takes no writes)." + after;
        default:
            break;
    }
    return "Cannot write " + error.file + ": " + error.reason + "." + after;
}

void UndoLastWrite(MainWindowState& state, tk::Form& form) {
    if (!state.game) {
        form.Application().Beep();
        return;
    }
    tk::App& app = form.Application();
    const std::string& file = state.game->FileName();
    FileHistory& history = state.files[state.game->Path()];
    std::vector<WrittenColony>& writes = history.writes;
    if (writes.empty()) {
        OfferCopies(state, form);
        return;
    }
    if (const std::string refusal = UndoRefusal(*state.game, history); !refusal.empty()) {
        app.MsgBox(refusal, tk::kMsgOkOnly, kMainWindowTitle);
        return;
    }
    const WrittenColony last = writes.back();
    if (app.MsgBox(
            "Undo the last write to " + file + " (colony " + tk::Utf8FromCp437(last.name) + ")?",
            tk::kMsgYesNo, kMainWindowTitle) != tk::kMsgYes)
        return;
    ShownColony written{last.recordOffset, last.after};
    WriteResult result;
    std::string refusal;
    {
        BusyPointer busy(form);
        // The game may have saved while the question was open.
        refusal = UndoRefusal(*state.game, history);
        if (refusal.empty()) result = state.game->RestoreWords(written, last.before);
    }
    if (!refusal.empty()) {
        app.MsgBox(refusal, tk::kMsgOkOnly, kMainWindowTitle);
        return;
    }
    if (LeftByTheEditor(result)) NoteWritten(*state.game, history.kept);
    // Undone, or overtaken by another program's values: either way it is no longer to be undone.
    if (result.outcome == WriteOutcome::kWritten ||
        result.outcome == WriteOutcome::kChangedSinceShown)
        writes.pop_back();
    ShowWrittenColony(state, form, last);
    if (result.outcome == WriteOutcome::kWritten) {
        state.statusMessage = last.name + " put back in " + tk::Cp437FromUtf8(file) + ".";
        if (!writes.empty()) state.statusMessage += " Alt+Backspace undoes the write before.";
    }
    if (const std::string failure =
            WriteFailureText(result, "that write", platform::AbsolutePath(state.directory));
        !failure.empty())
        app.MsgBox(failure, tk::kMsgOkOnly, kMainWindowTitle);
}

void WriteChangesClicked(MainWindowState& state, tk::Form& form) {
    tk::Control& colonies = form("List1", 1);
    int position = colonies.ListIndex();
    if (!state.game || position < 0 || position >= static_cast<int>(state.colonyOffsets.size()))
        return;
    // Only a colony read cleanly for showing is written.
    const std::int64_t offset = state.colonyOffsets[static_cast<std::size_t>(position)];
    if (!state.shownColony || state.shownColony->recordOffset != offset) return;
    const ShownColony before = *state.shownColony;
    const std::vector<std::string> shown = ShownEntries(form);
    const ColonyValues values = ValuesToWrite(form);
    WriteResult result;
    {
        BusyPointer busy(form);
        // The copy is made once the write is sure to be tried, so a write that
        // is refused leaves no copy behind either.
        result = state.game->WriteColonyValues(*state.shownColony, values,
                                               [&state] { return KeepBeforeWriting(state); });
    }
    FileHistory& history = state.files[state.game->Path()];
    if (LeftByTheEditor(result)) NoteWritten(*state.game, history.kept);
    if (result.outcome == WriteOutcome::kWritten) {
        const std::string& name = colonies.List(position).Bytes();
        history.writes.push_back(
            {offset, name, form("List1", 0).ListIndex(), before.span, state.shownColony->span});
        state.statusMessage = WrittenMessage(state, name);
        state.shownEntries = shown;
        // The line already says what was written; it stays in sight below the box.
        if (const std::vector<std::string> changes = RuleChanges(shown, before.Values(), values);
            !changes.empty())
            form.Application().MsgBox(
                RuleChangesText(tk::Utf8FromCp437(name), state.game->FileName(), changes),
                tk::kMsgOkOnly, kMainWindowTitle);
    }
    // The other program's values replace the edits, so nothing newer is lost.
    if (result.outcome == WriteOutcome::kChangedSinceShown) ColonySelected(state, form);
    if (const std::string failure = WriteFailureText(result, "the colony was shown",
                                                     platform::AbsolutePath(state.directory));
        !failure.empty())
        form.Application().MsgBox(failure, tk::kMsgOkOnly, kMainWindowTitle);
    colonies.SetFocus();
}

}  // namespace vexlan
