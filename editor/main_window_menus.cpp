/*
 * Turns the index of a chosen menu item into its action; an index without a branch, such as a
 * separator's, does nothing.
 */
#include "editor/main_window_handlers.h"
#include "toolkit/application.h"

namespace vexlan {
namespace {

// File-menu items beside the seven slots, and the About-menu items.
constexpr int kShellItem = 9;
constexpr int kExitItem = 11;
constexpr int kColorsItem = 0;
constexpr int kAboutItem = 3;

}  // namespace

void FileMenuChosen(MainWindowState& state, tk::Form& form, int index) {
    if (index >= kFirstSlot && index <= kLastSlot) {
        OpenSlotChosen(state, form, index);
    } else if (index == kShellItem) {
        form.Application().Shell();
    } else if (index == kExitItem) {
        // The saved game is released before the application is told to end.
        state.game.reset();
        form.Application().End();
    }
}

void AboutMenuChosen(tk::Form& form, int index) {
    tk::App& app = form.Application();
    // The colours window is optional: without its registration the item does nothing, just as
    // MainWindowLoaded then skips loading it.
    if (index == kColorsItem && app.IsRegistered("frmColors"))
        app.Show("frmColors", tk::ShowMode::kModal);
    if (index == kAboutItem) app.Show("frmAbout", tk::ShowMode::kModal);
}

}  // namespace vexlan
