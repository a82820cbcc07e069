#pragma once

// The handlers of frmMain, bound to its controls by DescribeMainWindow.

#include <filesystem>
#include <string>
#include <vector>

#include "editor/main_window.h"
#include "platform/process.h"
#include "toolkit/form.h"

namespace vexlan {

constexpr const char* kMainWindowName = "frmMain";
constexpr const char* kMainWindowTitle = "Vexlan Editor";

// Codes the environment rule singles out.
constexpr int kEnvironmentFriendly = 1;
constexpr int kSpecialNormal = 2;

// The box or list of the window that shows a colony field.
tk::Control& ValueControlOf(tk::Form& form, const ValueControl& shown);
// The item a code list shows for a stored code: above the range its
// replacement, below -1 no selection.
int ShownCode(int code, const ValueControl& shown);

// The status line (main_window_status.cpp): what the boxes and lists show
// now, one entry a value control; the status line's text now (code page 437).
std::vector<std::string> ShownEntries(tk::Form& form);
std::string StatusLineText(const MainWindowState& state, tk::Form& form, bool titleShown);
// The status line's text after Write Changes: what was written to the open
// saved game, where its copy went, how to take it back (code page 437).
std::string WrittenMessage(const MainWindowState& state, const std::string& colony);
// Every value a write stored other than the window showed, in the window's
// order: `shown` is ShownEntries before the write, `stored` the colony as it
// was read, `written` what went into the file. Empty when the rules changed
// nothing.
std::vector<std::string> RuleChanges(const std::vector<std::string>& shown,
                                     const ColonyValues& stored, const ColonyValues& written);
// The message box that names those values, one a line (UTF-8): the status
// line has no room for them beside the write's own summary.
std::string RuleChangesText(const std::string& colony, const std::string& file,
                            const std::vector<std::string>& changes);

// Reading: start-up, slots, leaders, colonies.
void MainWindowLoaded(MainWindowState& state, tk::Form& form);
void OpenSlotChosen(MainWindowState& state, tk::Form& form, int slot);
void LeaderSelected(MainWindowState& state, tk::Form& form);
void ColonySelected(MainWindowState& state, tk::Form& form);

// The number boxes: the key filter, select on focus, the cap on leaving.
void ValueBoxKeyPress(tk::Form& form, tk::EventArgs& args);
void ValueBoxGotFocus(tk::Form& form, int index);
void ValueBoxLostFocus(tk::Form& form, int index);

// Writing: Write Changes, with its copy into VXLNBAK before the first write
// to a saved game, and undoing this run's writes one after another.
void WriteChangesClicked(MainWindowState& state, tk::Form& form);
// Why `error` kept a write from the game's `folder`, in the system's words,
// and then `consequence` ("Nothing was written.").
std::string CannotWriteText(const FileError& error, const std::filesystem::path& folder,
                            platform::HostSystem system, const std::string& consequence);
// With nothing left to undo in the run, it offers the copies in VXLNBAK (frmRestore).
void UndoLastWrite(MainWindowState& state, tk::Form& form);
// What the user is told when a write did not happen as asked; empty when it
// did. `since` is what the file should still hold: "the colony was shown".
// `folder` is the game's, for the system's words on a refused write.
std::string WriteFailureText(const WriteResult& result, const char* since,
                             const std::filesystem::path& folder);
// The open saved game after a copy was restored over it: read again from its
// leaders on, the same leader and colony chosen where they are still there.
void ShowRestoredGame(MainWindowState& state, tk::Form& form);

// What F1 shows: the keys the system has, and where the copies go.
std::string KeysText(const MainWindowState& state, platform::HostSystem system);
// The window's own keys, in any of its controls: F1 the keys, Alt+Backspace undo.
void WindowKeyDown(MainWindowState& state, tk::Form& form, tk::EventArgs& args);

// The menus: slots, shell, exit, Colors, About.
void FileMenuChosen(MainWindowState& state, tk::Form& form, int index);
void AboutMenuChosen(tk::Form& form, int index);

}  // namespace vexlan
