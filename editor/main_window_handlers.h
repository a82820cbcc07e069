#pragma once

// The handlers of frmMain, bound to its controls by DescribeMainWindow.

#include <filesystem>
#include <string>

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
void UndoLastWrite(MainWindowState& state, tk::Form& form);

// What F1 shows: the keys the system has, and where the copies go.
std::string KeysText(const MainWindowState& state, platform::HostSystem system);
// The window's own keys, in any of its controls: F1 the keys, Alt+Backspace undo.
void WindowKeyDown(MainWindowState& state, tk::Form& form, tk::EventArgs& args);

// The menus: slots, shell, exit, Colors, About.
void FileMenuChosen(MainWindowState& state, tk::Form& form, int index);
void AboutMenuChosen(tk::Form& form, int index);

}  // namespace vexlan
