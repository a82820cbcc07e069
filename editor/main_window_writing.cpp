#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "editor/busy_pointer.h"
#include "editor/main_window_handlers.h"
#include "editor/value_text.h"
#include "toolkit/app.h"
#include "toolkit/input.h"

namespace vexlan {
namespace {

// File-menu items beside the seven slots, and the About-menu items.
constexpr int kShellItem = 9;
constexpr int kExitItem = 11;
constexpr int kColorsItem = 0;
constexpr int kAboutItem = 3;

}  // namespace

void ValueBoxKeyPress(tk::Form& form, tk::EventArgs& args) {
    bool digit = args.keyAscii >= '0' && args.keyAscii <= '9';
    if (digit || args.keyAscii == tk::kKeyBackspace) return;
    form.Application().Beep();
    args.keyAscii = 0;
}

void ValueBoxGotFocus(tk::Form& form, int index) {
    // With the caret at the start the whole value is selected, so the first
    // digit typed replaces it.
    tk::Control& box = form("Text1", index);
    int length = static_cast<int>(box.Text().size()) - box.SelStart();
    box.SetSelLength(length > 0 ? length : 0);
}

void ValueBoxLostFocus(tk::Form& form, int index) {
    tk::Control& box = form("Text1", index);
    if (LeadingNumber(box.Text()) > kValueCap) box.SetText(ValueText(kValueCap));
}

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

void FileMenuChosen(MainWindowState& state, tk::Form& form, int index) {
    if (index >= kFirstSlot && index <= kLastSlot) {
        OpenSlotChosen(state, form, index);
    } else if (index == kShellItem) {
        form.Application().Shell();
    } else if (index == kExitItem) {
        state.game.reset();
        form.Application().End();
    }
}

void AboutMenuChosen(tk::Form& form, int index) {
    tk::App& app = form.Application();
    if (index == kColorsItem && app.IsRegistered("frmColors"))
        app.Show("frmColors", tk::ShowMode::kModal);
    if (index == kAboutItem) app.Show("frmAbout", tk::ShowMode::kModal);
}

}  // namespace vexlan
