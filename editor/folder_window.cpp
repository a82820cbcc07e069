#include "editor/folder_window.h"

#include <algorithm>
#include <optional>
#include <string>

#include "editor/busy_pointer.h"
#include "editor/savegame/savegame.h"
#include "platform/directory.h"
#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/input.h"

namespace vexlan {
namespace {

using tk::ControlDescription;
using tk::ControlKind;

constexpr const char* kTitle = "Choose the Game's Folder";
// Beside a folder that holds a saved game.
constexpr const char* kGamesMark = " \xE2\x97\x84 saved games";  // ◄

bool HoldsGames(const std::filesystem::path& dir) {
    const auto held = SlotsHoldingGames(dir);
    return std::any_of(held.begin(), held.end(), [](bool holds) { return holds; });
}

// `games` is looked up unless told: a drive's root is not, since a drive
// without its disk may keep the system busy asking for one.
void AddEntry(FolderWindowState& state, tk::Control& list, const std::string& shown,
              std::filesystem::path where, std::optional<bool> games = std::nullopt) {
    const bool marked = games.has_value() ? *games : HoldsGames(where);
    list.AddItem(tk::Cp437Text::FromUtf8(marked ? shown + kGamesMark : shown));
    state.entries.push_back(std::move(where));
    state.holdsGames.push_back(marked);
}

// Lists the folders of `dir` in place of what the window showed: `..`
// first, then the drives, then the sub-folders. A folder that cannot be
// listed is told and the listing stays as it was.
void ListFolder(FolderWindowState& state, tk::Form& form, const std::filesystem::path& dir) {
    // Each sub-folder is looked into for saved games: a network share takes a while.
    std::optional<BusyPointer> busy(std::in_place, form);
    const std::filesystem::path folder = platform::AbsolutePath(dir);
    const platform::Result<std::vector<std::string>> names = platform::ListSubdirectories(folder);
    if (names.Failed()) {
        busy.reset();
        form.Application().MsgBox("Cannot list " + platform::Utf8FromPath(folder) + ": " +
                                      names.GetError().Reason() + ".",
                                  tk::kMsgOkOnly, kTitle);
        return;
    }
    state.current = folder;
    state.entries.clear();
    state.holdsGames.clear();
    form("txtPath").SetText(tk::Cp437Text::FromUtf8(platform::Utf8FromPath(folder)));
    tk::Control& list = form("lstFolders");
    list.Clear();
    const std::filesystem::path parent = folder.parent_path();
    if (!parent.empty() && parent != folder) AddEntry(state, list, "..", parent);
    for (const std::filesystem::path& root : platform::DriveRoots())
        AddEntry(state, list, platform::Utf8FromPath(root), root, false);
    for (const std::string& name : *names)
        AddEntry(state, list, name, folder / platform::PathFromUtf8(name));
    if (list.ListCount() > 0) list.SetListIndex(0);
}

void Choose(FolderWindowState& state, tk::Form& form, const std::filesystem::path& folder) {
    state.chosen = platform::AbsolutePath(folder);
    form.Unload();
}

// Enter on a folder of saved games chooses it; on any other opens it.
void EnterOn(FolderWindowState& state, tk::Form& form, const std::filesystem::path& folder,
             bool holdsGames) {
    if (holdsGames)
        Choose(state, form, folder);
    else
        ListFolder(state, form, folder);
}

void FolderKeyDown(FolderWindowState& state, tk::Form& form, tk::EventArgs& args) {
    if (args.keyCode != tk::kKeyEnter || args.shift != tk::kShiftNone) return;
    args.keyCode = tk::kKeyNone;
    const int at = form("lstFolders").ListIndex();
    if (at < 0 || at >= static_cast<int>(state.entries.size())) return;
    const auto position = static_cast<std::size_t>(at);
    EnterOn(state, form, state.entries[position], state.holdsGames[position]);
}

// A folder typed into the path box is taken as one picked from the list.
void PathKeyDown(FolderWindowState& state, tk::Form& form, tk::EventArgs& args) {
    if (args.keyCode != tk::kKeyEnter || args.shift != tk::kShiftNone) return;
    args.keyCode = tk::kKeyNone;
    const std::filesystem::path typed = platform::PathFromUtf8(form("txtPath").Text().Utf8());
    const std::filesystem::path folder = typed.is_absolute() ? typed : state.current / typed;
    EnterOn(state, form, folder, HoldsGames(folder));
}

// Choose takes the folder the list points at, saved games there or not.
void ChooseClicked(FolderWindowState& state, tk::Form& form) {
    const int at = form("lstFolders").ListIndex();
    if (at >= 0 && at < static_cast<int>(state.entries.size()))
        Choose(state, form, state.entries[static_cast<std::size_t>(at)]);
    else
        Choose(state, form, state.current);
}

void FolderWindowLoaded(FolderWindowState& state, tk::Form& form) {
    form.MoveToCentre();
    state.chosen.reset();
    ListFolder(state, form, state.current.empty() ? std::filesystem::path(".") : state.current);
}

ControlDescription Label(int index, const char* caption, int top, int width) {
    return tk::ControlRow(ControlKind::kLabel, "Label1", index, caption, top, 2, width);
}

ControlDescription Button(const char* name, const char* caption, int left) {
    return tk::ControlRow(ControlKind::kCommandButton, name, tk::kNoIndex, caption, 15, left, 14,
                          3);
}

std::vector<ControlDescription> Controls() {
    ControlDescription path =
        tk::ControlRow(ControlKind::kTextBox, "txtPath", tk::kNoIndex, "", 1, 2, 64);
    path.border = true;
    ControlDescription cancel = Button("cmdCancel", "Cancel", 38);
    cancel.isCancel = true;
    // In tab order: the list first, so it has the focus when the window opens.
    return {
        Label(1, "Sub-f&olders: Enter opens one, or chooses it if it holds games", 3, 64),
        tk::ControlRow(ControlKind::kListBox, "lstFolders", tk::kNoIndex, "", 4, 2, 64, 10),
        Label(0, "&Folder", 0, 20),
        path,
        Button("cmdChoose", "C&hoose", 16),
        cancel,
    };
}

}  // namespace

tk::WindowDescription DescribeFolderWindow(FolderWindowState& state) {
    FolderWindowState* s = &state;
    return tk::WindowDescription{
        .name = kFolderWindowName,
        .caption = kTitle,
        .left = 5,
        .top = 2,
        .width = 70,
        .height = 20,
        .frameKind = 5,
        .backColor = 7,
        .foreColor = 0,
        .mousePointer = tk::kPointerDefault,
        .controls = Controls(),
        .bindings =
            {
                {kFolderWindowName, tk::Event::kLoad,
                 [s](tk::Form& f, tk::EventArgs&) { FolderWindowLoaded(*s, f); }},
                {"lstFolders", tk::Event::kKeyDown,
                 [s](tk::Form& f, tk::EventArgs& a) { FolderKeyDown(*s, f, a); }},
                {"txtPath", tk::Event::kKeyDown,
                 [s](tk::Form& f, tk::EventArgs& a) { PathKeyDown(*s, f, a); }},
                {"cmdChoose", tk::Event::kClick,
                 [s](tk::Form& f, tk::EventArgs&) { ChooseClicked(*s, f); }},
                {"cmdCancel", tk::Event::kClick, [](tk::Form& f, tk::EventArgs&) { f.Unload(); }},
            },
    };
}

}  // namespace vexlan
