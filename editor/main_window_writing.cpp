#include <cstddef>
#include <cstdint>
#include <string>

#include "editor/busy_pointer.h"
#include "editor/main_window_handlers.h"
#include "editor/value_text.h"
#include "toolkit/application.h"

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

// What the user is told when the colony was not written; empty when it was.
std::string WriteFailureText(const WriteResult& result) {
    const std::string cannot = "Cannot write " + result.error.file + ": " + result.error.reason;
    switch (result.outcome) {
        case WriteOutcome::kWritten:
            return "";
        case WriteOutcome::kChangedSinceShown:
            return result.error.file +
                   " was changed by another program since the colony was shown. Nothing was "
                   "written; the colony is shown again as the file holds it now.";
        case WriteOutcome::kNothingWritten:
            return cannot + ". Nothing was written.";
        case WriteOutcome::kPartlyWritten:
            return cannot + ". The colony was not written completely.";
        case WriteOutcome::kMovedDuringWrite:
            return result.error.file + " " + result.error.reason;
    }
    return cannot + ".";
}

}  // namespace

void WriteChangesClicked(MainWindowState& state, tk::Form& form) {
    tk::Control& colonies = form("List1", 1);
    int position = colonies.ListIndex();
    if (!state.game || position < 0 || position >= static_cast<int>(state.colonyOffsets.size()))
        return;
    // Only a colony read cleanly for showing is written.
    const std::int64_t offset = state.colonyOffsets[static_cast<std::size_t>(position)];
    if (!state.shownColony || state.shownColony->recordOffset != offset) return;
    WriteResult result;
    {
        BusyPointer busy(form);
        result = state.game->WriteColonyValues(*state.shownColony, ValuesToWrite(form));
    }
    // The other program's values replace the edits, so nothing newer is lost.
    if (result.outcome == WriteOutcome::kChangedSinceShown) ColonySelected(state, form);
    if (const std::string failure = WriteFailureText(result); !failure.empty())
        form.Application().MsgBox(failure, tk::kMsgOkOnly, kMainWindowTitle);
    colonies.SetFocus();
}

}  // namespace vexlan
