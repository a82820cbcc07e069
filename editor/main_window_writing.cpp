#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/busy_pointer.h"
#include "editor/main_window_handlers.h"
#include "editor/restore_window.h"
#include "editor/savegame/backups.h"
#include "editor/value_text.h"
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

// The copy into VXLNBAK before the first write to the open saved game in
// this run; why it could not be made, or empty.
std::string BackUpBeforeFirstWrite(MainWindowState& state) {
    if (!state.backups || state.backedUp.contains(state.openSlot)) return "";
    const BackupResult backup = BackUp(*state.game, state.openSlot, state.directory);
    if (backup.failure.empty()) {
        state.backedUp.insert(state.openSlot);
        state.copyNames[state.openSlot] =
            std::string(kBackupFolder) + "/" + backup.copy.filename().string();
    }
    return backup.failure;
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
    state.fileWhenListed.clear();
}

}  // namespace

std::string WriteFailureText(const WriteResult& result, const char* since) {
    const std::string cannot = "Cannot write " + result.error.file + ": " + result.error.reason;
    switch (result.outcome) {
        case WriteOutcome::kWritten:
            return "";
        case WriteOutcome::kChangedSinceShown:
            return result.error.file + " was changed by another program since " + since +
                   ". Nothing was written; the colony is shown again as the file holds it now.";
        case WriteOutcome::kNothingWritten:
            return cannot + ". Nothing was written.";
        case WriteOutcome::kPartlyWritten:
            return cannot + ". The colony was not written completely.";
        case WriteOutcome::kMovedDuringWrite:
            return result.error.file + " " + result.error.reason;
        case WriteOutcome::kNotBackedUp:
            return "No copy of " + result.error.file + " could be made before writing (" +
                   result.error.reason + "). Nothing was written.";
    }
    return cannot + ".";
}

void ShowRestoredGame(MainWindowState& state, tk::Form& form) {
    const int slot = state.openSlot;
    const int leader = form("List1", 0).ListIndex();
    const int colony = form("List1", 1).ListIndex();
    // The run's writes went with the file's old contents: none is undone now.
    state.writes[slot].clear();
    OpenSlotChosen(state, form, slot);
    tk::Control& leaders = form("List1", 0);
    if (leader > 0 && leader < leaders.ListCount()) leaders.SetListIndex(leader);
    tk::Control& colonies = form("List1", 1);
    if (colony > 0 && colony < colonies.ListCount()) colonies.SetListIndex(colony);
}

void UndoLastWrite(MainWindowState& state, tk::Form& form) {
    if (!state.game) {
        form.Application().Beep();
        return;
    }
    tk::App& app = form.Application();
    const std::string& file = state.game->FileName();
    std::vector<WrittenColony>& writes = state.writes[state.openSlot];
    if (writes.empty()) {
        OfferCopies(state, form);
        return;
    }
    const WrittenColony last = writes.back();
    if (app.MsgBox(
            "Undo the last write to " + file + " (colony " + tk::Utf8FromCp437(last.name) + ")?",
            tk::kMsgYesNo, kMainWindowTitle) != tk::kMsgYes)
        return;
    ShownColony written{last.recordOffset, last.after};
    WriteResult result;
    {
        BusyPointer busy(form);
        result = state.game->RestoreWords(written, last.before);
    }
    // Undone, or overtaken by another program's values: either way it is no longer to be undone.
    if (result.outcome == WriteOutcome::kWritten ||
        result.outcome == WriteOutcome::kChangedSinceShown)
        writes.pop_back();
    ShowWrittenColony(state, form, last);
    if (result.outcome == WriteOutcome::kWritten) {
        state.statusMessage = last.name + " put back in " + tk::Cp437FromUtf8(file) + ".";
        if (!writes.empty()) state.statusMessage += " Alt+Backspace undoes the write before.";
    }
    if (const std::string failure = WriteFailureText(result, "that write"); !failure.empty())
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
                                               [&state] { return BackUpBeforeFirstWrite(state); });
    }
    if (result.outcome == WriteOutcome::kWritten) {
        const std::string& name = colonies.List(position).Bytes();
        state.writes[state.openSlot].push_back(
            {offset, name, form("List1", 0).ListIndex(), before.span, state.shownColony->span});
        state.statusMessage = WrittenMessage(state, name, shown, before.Values(), values);
        state.shownEntries = shown;
    }
    // The other program's values replace the edits, so nothing newer is lost.
    if (result.outcome == WriteOutcome::kChangedSinceShown) ColonySelected(state, form);
    if (const std::string failure = WriteFailureText(result, "the colony was shown");
        !failure.empty())
        form.Application().MsgBox(failure, tk::kMsgOkOnly, kMainWindowTitle);
    colonies.SetFocus();
}

}  // namespace vexlan
