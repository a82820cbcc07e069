#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/main_window_handlers.h"
#include "editor/savegame/backups.h"
#include "editor/value_text.h"
#include "toolkit/cp437.h"

namespace vexlan {
namespace {

constexpr const char* kChangesNotWritten = "Changes not written (Alt+W writes).";

// The box's text holds a number: blanks, an optional minus sign, a digit.
bool HoldsNumber(std::string_view text) {
    std::size_t at = text.find_first_not_of(' ');
    if (at != std::string_view::npos && text[at] == '-') ++at;
    return at < text.size() && text[at] >= '0' && text[at] <= '9';
}

// The number at the box's start as the user typed it: a text past the 16-bit
// range is named as typed, not as the far-off figure it is read as. Only for
// a text that HoldsNumber.
std::string_view TypedNumber(std::string_view text) {
    std::size_t start = text.find_first_not_of(' ');
    std::size_t end = start + (text[start] == '-' ? 1 : 0);
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    return text.substr(start, end - start);
}

// "13 (Terran)": a code with its list's text, where it has one.
std::string CodeWithText(int code, const ColonyField& field) {
    std::string text = std::to_string(code);
    if (code >= 0 && code < static_cast<int>(field.codes.size()))
        text += std::string(" (") + field.codes[static_cast<std::size_t>(code)] + ")";
    return text;
}

// What the write stored for one field other than the box or list showed.
std::string RuleChange(const ValueControl& control, const std::string& shown, int stored,
                       int written) {
    const std::string name = control.spokenName;
    if (!control.field->Coded()) {
        if (!HoldsNumber(shown)) return name + " empty, written as 0.";
        const long typed = LeadingNumber(shown);
        if (typed == written) return "";
        return name + " " + std::string(TypedNumber(shown)) + " written as " + ValueText(written) +
               ".";
    }
    const int shownCode = std::stoi(shown);
    if (written != shownCode) {
        // Only the environment rule stores another code than the list shows.
        return name + " written as " + control.field->codes[static_cast<std::size_t>(written)] +
               " (a special planet is not Fertile or Gaia).";
    }
    // A stored code the list could not show is written as the item it showed.
    if (stored != shownCode && ShownCode(stored, control) == shownCode)
        return name + " " + std::to_string(stored) + " written as " +
               CodeWithText(written, *control.field) + ".";
    return "";
}

// "SAVE3.GAM - Kasimir - Aurora": the open saved game, where no window title says it.
std::string OpenGameText(const MainWindowState& state, tk::Form& form) {
    std::string text = tk::Cp437FromUtf8(state.game->FileName());
    for (int list = 0; list <= 1; ++list) {
        const tk::Control& names = form("List1", list);
        if (names.ListIndex() >= 0) text += " - " + names.List(names.ListIndex()).Bytes();
    }
    return text;
}

}  // namespace

std::vector<std::string> ShownEntries(tk::Form& form) {
    std::vector<std::string> entries;
    for (const ValueControl& shown : ValueControls()) {
        const tk::Control& control = ValueControlOf(form, shown);
        entries.push_back(shown.field->Coded() ? std::to_string(control.ListIndex())
                                               : control.Text().Bytes());
    }
    return entries;
}

std::string StatusLineText(const MainWindowState& state, tk::Form& form, bool titleShown) {
    if (!state.shownEntries.empty() && state.shownEntries != ShownEntries(form))
        return kChangesNotWritten;
    if (!state.statusMessage.empty()) return state.statusMessage;
    if (!titleShown && state.game) return OpenGameText(state, form);
    return "";
}

std::string WrittenMessage(const MainWindowState& state, const std::string& colony) {
    std::string text = colony + " written to " + tk::Cp437FromUtf8(state.game->FileName()) + ".";
    // The newest copy of this run keeps the saved game as it was before the
    // writes that undo takes back.
    if (const auto history = state.files.find(state.game->Path());
        history != state.files.end() && !history->second.kept.copy.empty())
        text += " Copy: " +
                tk::Cp437FromUtf8(std::string(kBackupFolder) + "/" +
                                  history->second.kept.copy.filename().string()) +
                ".";
    return text + " Alt+Backspace undoes.";
}

std::vector<std::string> RuleChanges(const std::vector<std::string>& shown,
                                     const ColonyValues& stored, const ColonyValues& written) {
    std::vector<std::string> changes;
    const auto controls = ValueControls();
    for (std::size_t i = 0; i < controls.size() && i < shown.size(); ++i) {
        const ColonyValue value = controls[i].field->value;
        if (std::string change = RuleChange(controls[i], shown[i], stored.*value, written.*value);
            !change.empty())
            changes.push_back(std::move(change));
    }
    return changes;
}

std::string RuleChangesText(const std::string& colony, const std::string& file,
                            const std::vector<std::string>& changes) {
    std::string text = colony + " written to " + file + ", but not all as shown:\n";
    for (const std::string& change : changes) text += "\n" + change;
    return text;
}

}  // namespace vexlan
