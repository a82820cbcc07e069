/*
 * Builds the help text for F1 from the run's backup setting and the host system, and handles the
 * two keys that work in every control of the main window, passing undo on to UndoLastWrite.
 */
#include <string>

#include "editor/main_window_handlers.h"
#include "editor/savegame/backups.h"
#include "toolkit/application.h"
#include "toolkit/input.h"

namespace vexlan {
namespace {}  // namespace

std::string KeysText(const MainWindowState& state, platform::HostSystem system) {
    std::string text =
        "F10, Alt+F, Alt+A: the menus.\n"
        "Alt+letter: the control whose label shows that letter.\n"
        "Tab, Shift+Tab: the next or the previous control.\n"
        "F4, Alt+Down: open a drop-down list (Linux console: F4).\n"
        "Alt+W, Write Changes: the colony's values into the saved game.\n"
        "Alt+Backspace: undo the last write; with none left, restore a copy.\n"
        "File, Exit: leave the editor.\n";
    // Only a Unix terminal has job control to stop a program in.
    if (system == platform::HostSystem::kUnix)
        text += "Ctrl+Z: stop the editor for a while (fg brings it back).\n";
    text +=
        "Ctrl+L: draw the screen again.\n"
        "\n";
    // The text follows the run's own setting, so with --no-backup the user is not sent looking for
    // copies that this run does not make.
    if (state.backups) {
        text += std::string(
                    "Before writing into a saved game as the editor did not leave it (the "
                    "first write of a run, or after the game saved it) a copy of it goes "
                    "into ") +
                kBackupFolder +
                " in the game's directory: SAVE3.001, SAVE3.002 ... for SAVE3.GAM. To go back "
                "by hand, copy one over the saved game's own name.";
    } else {
        text += std::string("No copies go into ") + kBackupFolder + " in this run (--no-backup).";
    }
    return text;
}

// Modifiers are compared for equality: Shift+F1 or Ctrl+Alt+Backspace matches neither branch and
// leaves args as it came. Backspace without Alt also passes through, so it still deletes in the
// number boxes.
void WindowKeyDown(MainWindowState& state, tk::Form& form, tk::EventArgs& args) {
    const bool plain = args.shift == tk::kShiftNone;
    if (args.keyCode == tk::kKeyF1 && plain) {
        args.keyCode = tk::kKeyNone;
        form.Application().MsgBox(KeysText(state, platform::ThisSystem()), tk::kMsgOkOnly,
                                  kMainWindowTitle);
    } else if (args.keyCode == tk::kKeyBackspace && args.shift == tk::kAlt) {
        // Cleared before the call, since UndoLastWrite may open message boxes or frmRestore and
        // return only after they close.
        args.keyCode = tk::kKeyNone;
        UndoLastWrite(state, form);
    }
}

}  // namespace vexlan
