#include <cstddef>
#include <cstdint>
#include <memory>

#include "editor/busy_pointer.h"
#include "editor/main_window_handlers.h"
#include "editor/value_text.h"
#include "toolkit/app.h"

namespace vexlan {

void WriteChangesClicked(MainWindowState& state, tk::Form& form) {
    tk::Control& colonies = form("List1", 1);
    int position = colonies.ListIndex();
    if (!state.game || position < 0 || position >= static_cast<int>(state.colonyOffsets.size()))
        return;
    std::unique_ptr<FileError> failed;
    {
        BusyPointer busy(form);
        std::int64_t offset = state.colonyOffsets[static_cast<std::size_t>(position)];
        ColonyValues values;
        values.pollution = BoxValue(form("Text1", 1).Text());
        values.maxPopulation = BoxValue(form("Text1", 0).Text());
        values.planetType = static_cast<std::int16_t>(form("List1", 2).ListIndex());
        values.environment = static_cast<std::int16_t>(form("List1", 3).ListIndex());
        values.special = static_cast<std::int16_t>(form("List1", 4).ListIndex());
        values.colonists = BoxValue(form("Text1", 3).Text());
        values.factories = BoxValue(form("Text1", 4).Text());
        values.bases = BoxValue(form("Text1", 5).Text());
        // Only a Normal special keeps a Fertile or Gaia environment.
        if (values.special != kSpecialNormal && values.environment > kEnvironmentFriendly)
            values.environment = kEnvironmentFriendly;
        failed = state.game->WriteColonyValues(offset, values);
    }
    if (failed) {
        form.Application().MsgBox("Cannot write " + failed->file + ": " + failed->reason +
                                      ". The colony was not written completely.",
                                  tk::kMsgOkOnly, kMainWindowTitle);
    }
    colonies.SetFocus();
}

}  // namespace vexlan
