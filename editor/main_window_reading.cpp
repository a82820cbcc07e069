#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/busy_pointer.h"
#include "editor/main_window_handlers.h"
#include "editor/value_text.h"
#include "platform/directory.h"
#include "platform/process.h"
#include "toolkit/application.h"

namespace vexlan {
namespace {

void ClearValues(tk::Form& form) {
    for (const ValueControl& shown : ValueControls()) {
        if (shown.field->Coded())
            ValueControlOf(form, shown).SetListIndex(-1);
        else
            ValueControlOf(form, shown).SetText(tk::Cp437Text());
    }
}

// No values of another colony or saved game may stay on screen.
void ClearColonyView(MainWindowState& state, tk::Form& form) {
    form("List1", 1).Clear();
    state.colonyOffsets.clear();
    state.shownColony.reset();
    state.shownEntries.clear();
    ClearValues(form);
    form("Command1").SetEnabled(false);
}

// A failed read is no end of the file: the user learns what could not be shown.
void ReportReadFailure(tk::Form& form, const FileError& error, const char* consequence) {
    form.Application().MsgBox(
        "Cannot read " + error.file + ": " + error.reason + ". " + consequence, tk::kMsgOkOnly,
        kMainWindowTitle);
}

// A game that lists no leader is short or damaged; its size tells which.
void ReportNoLeaders(const SavedGame& game, tk::Form& form) {
    const std::optional<std::int64_t> size = game.FileSize();
    const std::string holds = size ? "the file holds " + GroupedText(*size) +
                                         (*size == 1 ? " byte" : " bytes") + ", a saved game "
                                   : "a saved game holds ";
    form.Application().MsgBox(game.FileName() + " lists no leader: " + holds +
                                  GroupedText(kSavedGameSize) + ". It may be cut short or damaged.",
                              tk::kMsgOkOnly, kMainWindowTitle);
}

void ShowValues(tk::Form& form, const ColonyValues& values) {
    for (const ValueControl& shown : ValueControls()) {
        const std::int16_t value = values.*shown.field->value;
        if (shown.field->Coded())
            ValueControlOf(form, shown).SetListIndex(ShownCode(value, shown));
        else
            ValueControlOf(form, shown).SetText(tk::Cp437Text(ValueText(value)));
    }
}

// The terminal's title names the open saved game, as its file is spelt on disk.
void ShowOpenGameInTitle(const MainWindowState& state, tk::App& app) {
    std::string title = kMainWindowTitle;
    if (state.game) title += " - " + state.game->FileName();
    app.SetTitle(title);
}

// Started elsewhere, the player learns which directory it was, over the
// window that would otherwise just stay grey, in the words of the system.
std::string NoGameText(const MainWindowState& state, platform::HostSystem system) {
    std::string text = "No saved game (SAVE1.GAM ... SAVE7.GAM) was found in " +
                       platform::Utf8FromPath(platform::AbsolutePath(state.directory)) + ". ";
    if (system == platform::HostSystem::kWindows)
        return text +
               "Choose Folder finds the game's folder; or drag that folder onto "
               "vexlan-editor.exe.";
    if (system == platform::HostSystem::kPage)
        return text + "Choose the folder that holds the game's saved games on the page.";
    return text +
           "Choose Folder finds the game's folder; or start the editor there, or name "
           "it: vexlan-editor DIR.";
}

// The File menu's empty slots greyed; true when any slot holds a game. A
// directory on a slow disk or a network share would otherwise keep the
// window from showing at all.
bool TestSlots(const MainWindowState& state, tk::Form& form) {
    bool anyGame = false;
    const std::array<bool, kLastSlot + 1> held = SlotsHoldingGames(state.directory);
    for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) {
        const bool holdsGame = held[static_cast<std::size_t>(slot)];
        form("mnuFileSub1", slot).SetEnabled(holdsGame);
        anyGame = anyGame || holdsGame;
    }
    return anyGame;
}

// Everything the run took from its directory starts over in the working
// directory, as at start: no saved game open, nothing to undo, no copy made
// yet, the colours of its VXLN2.INI (the first ones where it has none).
void StartOverInWorkingDirectory(MainWindowState& state, tk::Form& form) {
    tk::App& app = form.Application();
    state.directory = ".";
    state.game.reset();
    state.openSlot = 0;
    // Its files' histories name them from the folder left ("./SAVE1.GAM").
    state.files.clear();
    form("List1", 0).Clear();
    ClearColonyView(state, form);
    ShowOpenGameInTitle(state, app);
    if (app.IsLoaded("frmColors")) {
        app.Unload("frmColors");
        for (int index = 0; index < tk::kAttributeCount; ++index)
            app.SetAttr(index, tk::kInitialAttributes[static_cast<std::size_t>(index)]);
        app.Load("frmColors");
    }
}

// The notice over a directory without saved games, with the way to another
// one; true when a folder was chosen and entered, false for OK.
bool OfferAnotherFolder(MainWindowState& state, tk::Form& form) {
    tk::App& app = form.Application();
    // A page's folders are the page's to choose: the program sees only its copy.
    if (!app.IsRegistered(kFolderWindowName) ||
        platform::ThisSystem() == platform::HostSystem::kPage) {
        app.MsgBox(NoGameText(state, platform::ThisSystem()), tk::kMsgOkOnly, kMainWindowTitle);
        return false;
    }
    static constexpr std::string_view kAnswers[] = {"OK", "&Choose Folder"};
    for (;;) {
        if (app.MsgBox(NoGameText(state, platform::ThisSystem()), kAnswers, kMainWindowTitle) == 0)
            return false;
        state.folder.current = platform::AbsolutePath(state.directory);
        app.Show(kFolderWindowName, tk::ShowMode::kModal);
        if (!state.folder.chosen) continue;  // Esc: the notice again
        if (const platform::Error error = platform::EnterDirectory(*state.folder.chosen);
            error.Failed()) {
            app.MsgBox("Cannot work in " + platform::Utf8FromPath(*state.folder.chosen) + ": " +
                           error.Reason() + ".",
                       tk::kMsgOkOnly, kMainWindowTitle);
            continue;
        }
        StartOverInWorkingDirectory(state, form);
        return true;
    }
}

// The slot test, and where it finds nothing the offer of another folder,
// until a folder with saved games is chosen or the player says OK.
void TestSlotsOrOfferFolder(MainWindowState& state, tk::Form& form) {
    while (!TestSlots(state, form))
        if (!OfferAnotherFolder(state, form)) return;
}

}  // namespace

int ShownCode(int code, const ValueControl& shown) {
    if (code >= static_cast<int>(shown.field->codes.size())) return shown.shownAbove;
    return std::max(code, -1);
}

void MainWindowLoaded(MainWindowState& state, tk::Form& form) {
    tk::App& app = form.Application();
    ShowOpenGameInTitle(state, app);
    app.SetStatusLine([&state, &app] {
        tk::Form* shown = app.Find(kMainWindowName);
        return shown ? StatusLineText(state, *shown, app.ShowsTitle()) : std::string();
    });
    form.MoveToCentre();
    // The slots are tested once the window shows, before any key is read.
    app.AfterNextFrame([&state, &app] {
        if (tk::Form* shown = app.Find(kMainWindowName)) TestSlotsOrOfferFolder(state, *shown);
    });
    form("Command1").SetEnabled(false);
    // Loading the Control Panel applies the stored colour scheme before the
    // main window is first drawn.
    if (app.IsRegistered("frmColors")) app.Load("frmColors");
    for (const ValueControl& shown : ValueControls())
        for (const char* text : shown.field->codes)
            ValueControlOf(form, shown).AddItem(tk::Cp437Text::FromUtf8(text));
}

void OpenSlotChosen(MainWindowState& state, tk::Form& form, int slot) {
    form("Command1").SetEnabled(false);
    state.game.reset();
    state.openSlot = 0;
    state.shownColony.reset();
    state.shownEntries.clear();
    state.statusMessage.clear();
    OpenResult opened = OpenSlot(slot, state.directory);
    tk::Control& leaders = form("List1", 0);
    ReadError failed;
    {
        BusyPointer busy(form);
        leaders.Clear();
        if (opened.game) {
            state.game = std::move(opened.game);
            state.openSlot = slot;
            for (const std::string& name : state.game->ReadLeaderNames(&failed))
                leaders.AddItem(tk::Cp437Text(name));
        }
        if (leaders.ListCount() == 0) ClearColonyView(state, form);
    }
    ShowOpenGameInTitle(state, form.Application());
    if (!state.game) {
        form.Application().MsgBox(
            "Cannot open " + opened.error.file + ": " + opened.error.reason + ".", tk::kMsgOkOnly,
            kMainWindowTitle);
        return;
    }
    if (failed) ReportReadFailure(form, *failed, "Not every leader could be listed.");
    if (!failed && leaders.ListCount() == 0) ReportNoLeaders(*state.game, form);
    if (leaders.ListCount() > 0) leaders.SetListIndex(0);
}

void LeaderSelected(MainWindowState& state, tk::Form& form) {
    tk::Control& colonies = form("List1", 1);
    ReadError failed;
    {
        BusyPointer busy(form);
        colonies.Clear();
        state.colonyOffsets.clear();
        state.shownColony.reset();
        state.shownEntries.clear();
        state.statusMessage.clear();
        int leader = form("List1", 0).ListIndex();
        if (state.game && leader >= 0) {
            for (const Colony& colony : state.game->ScanColonies(leader, &failed)) {
                state.colonyOffsets.push_back(colony.offset);
                colonies.AddItem(tk::Cp437Text(colony.name));
            }
        }
        form("Command1").SetEnabled(colonies.ListCount() > 0);
    }
    if (failed) ReportReadFailure(form, *failed, "Not every colony could be listed.");
    if (colonies.ListCount() > 0) colonies.SetListIndex(0);
}

void ColonySelected(MainWindowState& state, tk::Form& form) {
    int position = form("List1", 1).ListIndex();
    if (!state.game || position < 0 || position >= static_cast<int>(state.colonyOffsets.size()))
        return;
    ReadError failed;
    state.statusMessage.clear();
    {
        BusyPointer busy(form);
        state.shownColony = state.game->ReadColony(
            state.colonyOffsets[static_cast<std::size_t>(position)], &failed);
        // Values that could not be read are shown as no numbers, and cannot be written back.
        if (state.shownColony)
            ShowValues(form, state.shownColony->Values());
        else
            ClearValues(form);
        state.shownEntries = state.shownColony ? ShownEntries(form) : std::vector<std::string>();
        form("Command1").SetEnabled(state.shownColony.has_value());
    }
    if (failed) ReportReadFailure(form, *failed, "The colony's values are not shown.");
}

}  // namespace vexlan
