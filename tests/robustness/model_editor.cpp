/*
 * Keeps the whole expected state of the editor in memory, with every file as a string of bytes,
 * and changes it the way each user action should. Opening a slot selects its first leader, which
 * lists the colonies and selects the first of them, which fills the boxes and code lists from the
 * file's bytes. Typing, key and focus actions then change only that shown state, until PressWrite
 * turns it back into 16-bit words in the file. The words read for showing are kept, so that a
 * write can tell whether the file changed in between. The last part draws the starting files from
 * a random generator.
 */
#include "robustness/model_editor.h"

#include <algorithm>
#include <span>
#include <string>

#include "appearance/settings_file.h"
#include "editor/savegame/backups.h"
#include "fuzz/plain_savegame.h"
#include "support/byte_image.h"
#include "toolkit/cp437.h"
#include "toolkit/input.h"

namespace vexlan::model {
namespace {

using support::PutWord;
using support::WordAt;

// The largest signed 16-bit word. FocusTo applies it when a box is left, and only upwards: a
// number that is too low stays in the box until Clamp16 limits it in the write.
constexpr int kCap = 32767;

// The number a text starts with: blanks, an optional minus, digits.
long LeadingNumber(const std::string& text) {
    // Reading stops at the first character that does not fit, so "  -12x" gives -12, while "- 5"
    // and a blank text give 0.
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string::npos) return 0;
    bool negative = text[at] == '-';
    if (negative) ++at;
    long value = 0;
    // The value is held at 1,000,000,000 after each digit, far outside a 16-bit word, so a long
    // run of digits still compares as too large and is clamped by the callers.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = std::min(value * 10 + (text[at] - '0'), 1'000'000'000L);
    return negative ? -value : value;
}

std::int16_t Clamp16(long value) {
    return static_cast<std::int16_t>(std::clamp(value, -32768L, 32767L));
}

// The words Write Changes stores, of the record at `r`.
std::vector<std::int16_t> WrittenWords(const std::string& bytes, std::int64_t r) {
    std::vector<std::int16_t> words;
    // The order is that of kWrittenWords, so two results can be compared directly. PressWrite does
    // so to detect a foreign change, which means that only these words of the record count there.
    for (std::int64_t at : kWrittenWords) words.push_back(WordAt(bytes, r + at));
    return words;
}

// "59,036".
std::string Grouped(std::size_t value) {
    std::string digits = std::to_string(value);
    // Works from the right, so a comma already inserted does not shift the places still to come:
    // 1234567 becomes "1234,567", then "1,234,567".
    for (std::size_t end = digits.size(); end > 3; end -= 3) digits.insert(end - 3, ",");
    return digits;
}

// What a list shows for a stored code: above the range its replacement, below -1 nothing.
int Shown(int code, int count, int replacement) {
    // With 14 types and replacement 13, a stored 20 shows as 13, a stored 5 as itself and a stored
    // -3 as -1, the value for no selection.
    if (code >= count) return replacement;
    return std::max(code, -1);
}

// What a write stores for one field other than the window shows, as the
// box after it names it; empty where it stores what is shown.
std::string RuleText(int ctl, const std::string& name, const std::string& text, int shown,
                     int stored, int written) {
    if (IsBox(ctl)) {
        // Both searches may end at npos. A blank text leaves `digit` there, and the size test
        // below catches it before the text is indexed. A lone minus, left after deleting the
        // digits of a negative number, also counts as empty.
        const std::size_t start = text.find_first_not_of(' ');
        const std::size_t digit =
            start != std::string::npos && text[start] == '-' ? start + 1 : start;
        if (digit >= text.size() || text[digit] < '0' || text[digit] > '9')
            return name + " empty, written as 0.";
        // Compares numbers, not texts, so "007" written as 7 needs no message. A stored -32768
        // with a 9 typed at its end reads -327689, and the message says it was written as -32768.
        if (LeadingNumber(text) == written) return "";
        const std::size_t end = text.find_first_not_of("0123456789", digit);
        return name + " " + text.substr(start, end - start) + " written as " +
               std::to_string(written) + ".";
    }
    const auto codeName = [ctl](int code) -> std::string {
        const std::span<const char* const> names =
            ctl == kType          ? std::span<const char* const>(kPlanetTypeNames)
            : ctl == kEnvironment ? std::span<const char* const>(kEnvironmentNames)
                                  : std::span<const char* const>(kSpecialNames);
        // Codes outside the table, -1 among them, have no name; the last message then leaves out
        // the brackets.
        return code >= 0 && code < static_cast<int>(names.size())
                   ? names[static_cast<std::size_t>(code)]
                   : "";
    };
    // Of the three code lists, PressWrite changes only the environment after reading the
    // selection, so that rule is the one case that gets here. It is tested first, so the field
    // gets one message even if its stored code was out of range too.
    if (written != shown)
        return name + " written as " + codeName(written) +
               " (a special planet is not Fertile or Gaia).";
    // Only a stored code the list could not show is written as another.
    const int count = ctl == kType ? 14 : ctl == kEnvironment ? 4 : 7;
    // These counts and replacements must match the ones ColonySelected passes to Shown; otherwise
    // the message would be expected for the wrong codes.
    const int replacement = ctl == kType ? 13 : ctl == kEnvironment ? 1 : 2;
    // No message if the stored code was shown as it is, or if the user has picked another entry
    // since. A stored type 20 shown and written as 13 is named; after a pick of type 4 it is not.
    if (stored == shown || Shown(stored, count, replacement) != shown) return "";
    const std::string named = codeName(written);
    return name + " " + std::to_string(stored) + " written as " + std::to_string(written) +
           (named.empty() ? "" : " (" + named + ")") + ".";
}

}  // namespace

bool IsBox(int ctl) {
    return ctl == kMaxPopulation || ctl == kPollution || ctl == kColonists || ctl == kFactories ||
           ctl == kBases;
}

bool IsList(int ctl) {
    return ctl == kLeaders || ctl == kColonies || ctl == kType || ctl == kEnvironment ||
           ctl == kSpecial;
}

// Lists and boxes are numbered separately, so 0, 1, 3 and 4 each occur twice; the caller needs
// IsBox or IsList to know which array the index belongs to. Box index 2 is not among them, and the
// write button gives -1.
int ControlIndex(int ctl) {
    switch (ctl) {
        case kLeaders:
            return 0;
        case kColonies:
            return 1;
        case kType:
            return 2;
        case kEnvironment:
            return 3;
        case kSpecial:
            return 4;
        case kMaxPopulation:
            return 0;
        case kPollution:
            return 1;
        case kColonists:
            return 3;
        case kFactories:
            return 4;
        case kBases:
            return 5;
        default:
            return -1;
    }
}

Editor::Editor(std::map<std::string, std::string> startFiles) : files(std::move(startFiles)) {
    // Code 0 is a real list entry, so the zeros the array starts with would look like a selection.
    selection.fill(-1);
}

int Editor::ListCount(int ctl) const {
    switch (ctl) {
        case kLeaders:
            return static_cast<int>(leaders.size());
        case kColonies:
            return static_cast<int>(colonies.size());
        case kType:
            return static_cast<int>(kPlanetTypeNames.size());
        case kEnvironment:
            return static_cast<int>(kEnvironmentNames.size());
        case kSpecial:
            return static_cast<int>(kSpecialNames.size());
        default:
            // Boxes and the button count as empty lists, which makes ListKey do nothing for them.
            return 0;
    }
}

bool Editor::SlotHoldsGame(int slot) const {
    auto found = files.find(SlotFileName(slot));
    // A missing file counts as no game. OpenSlot uses files.at, which throws for one, so the
    // slot's file must exist before it is opened.
    return found != files.end() && plain::SaveGame{found->second}.HoldsGame();
}

void Editor::SetText(int ctl, std::string text) {
    // The caret goes to the start and the selection is dropped, so the next FocusTo into the box
    // selects the whole new text.
    boxes[ctl] = Box{std::move(text), 0, 0};
}

void Editor::SetWriteEnabled(bool on) {
    writeEnabled = on;
    // The focus never stays on a disabled button: it moves on, round to the first list.
    if (!on && focus == kWrite) focus = kLeaders;
}

void Editor::OpenSlot(int slot) {
    SetWriteEnabled(false);
    shownWords.clear();
    openSlot = slot;
    const std::string& bytes = files.at(SlotFileName(slot));
    leaders = plain::SaveGame{bytes}.Leaders();
    // Needed for the Select at the end: if leader 0 was already selected in the slot open before,
    // Select would see no change and keep the old colonies.
    leader = -1;
    if (leaders.empty()) {
        // The message built next stays until the user of the class empties it; no method here
        // does.
        ClearColonyView();
        // Told with the file's size: cut short or damaged.
        expectedMessage = SlotFileName(slot) + " lists no leader: the file holds " +
                          Grouped(bytes.size()) + (bytes.size() == 1 ? " byte" : " bytes") +
                          ", a saved game 59,036. It may be cut short or damaged.";
        return;
    }
    Select(kLeaders, 0);
}

void Editor::ClearColonyView() {
    colonies.clear();
    colony = -1;
    shownWords.clear();
    for (int ctl : {kMaxPopulation, kPollution, kColonists, kFactories, kBases}) SetText(ctl, "");
    for (int ctl : {kType, kEnvironment, kSpecial}) selection[ctl] = -1;
    SetWriteEnabled(false);
}

// Runs after `leader` has changed. For a leader without colonies the button goes off, but the
// boxes and code lists keep what they last showed.
void Editor::LeaderSelected() {
    colonies = plain::SaveGame{files.at(SlotFileName(openSlot))}.Colonies(leader);
    // Reset before the Select below, so that colony 0 counts as a change even if position 0 was
    // selected for the previous leader.
    colony = -1;
    shownWords.clear();
    SetWriteEnabled(!colonies.empty());
    if (!colonies.empty()) Select(kColonies, 0);
}

// Reads the file afresh each time, so bytes changed by OutsideWrite appear as soon as a colony is
// shown. `colony` must be a valid position by now. PressWrite calls it directly, because Select
// ignores a position that is already current.
void Editor::ColonySelected() {
    const plain::SaveGame game{files.at(SlotFileName(openSlot))};
    const std::int64_t r = colonies.at(static_cast<std::size_t>(colony)).offset;
    const ColonyValues v = game.Values(r);
    // Takes the raw words, before Shown replaces codes. A stored type 20 is remembered as 20, so
    // showing it as 13 does not look like a foreign change later.
    shownWords = WrittenWords(files.at(SlotFileName(openSlot)), r);
    SetText(kMaxPopulation, std::to_string(v.maxPopulation));
    SetText(kPollution, std::to_string(v.pollution));
    selection[kType] = Shown(v.planetType, 14, 13);
    selection[kEnvironment] = Shown(v.environment, 4, 1);
    selection[kSpecial] = Shown(v.special, 7, 2);
    SetText(kColonists, std::to_string(v.colonists));
    SetText(kFactories, std::to_string(v.factories));
    SetText(kBases, std::to_string(v.bases));
}

void Editor::Select(int ctl, int position) {
    int& current = ctl == kLeaders ? leader : ctl == kColonies ? colony : selection[ctl];
    // Clicking the entry that is already selected reloads nothing, so numbers typed but not yet
    // written stay in the boxes.
    if (current == position) return;
    current = position;
    if (ctl == kLeaders) LeaderSelected();
    if (ctl == kColonies) ColonySelected();
}

void Editor::ListKey(int ctl, int keyCode) {
    const int count = ListCount(ctl);
    if (count == 0) return;
    const int at = ctl == kLeaders ? leader : ctl == kColonies ? colony : selection[ctl];
    int target = at;
    if (keyCode == tk::kKeyUp) target = at - 1;
    if (keyCode == tk::kKeyDown) target = at + 1;
    if (keyCode == tk::kKeyHome) target = 0;
    if (keyCode == tk::kKeyEnd) target = count - 1;
    // Clamping stops the keys at both ends. From no selection, -1, both Up (-2) and Down (0) end
    // at the first entry.
    Select(ctl, std::clamp(target, 0, count - 1));
}

void Editor::FocusTo(int ctl) {
    // Focusing the same control again must leave caret and selection alone, and must not cap a
    // number still being typed.
    if (ctl == focus) return;
    const int previous = focus;
    focus = ctl;
    // Leaving a box caps its number; entering one selects from the caret on.
    if (IsBox(previous) && LeadingNumber(boxes[previous].text) > kCap)
        SetText(previous, std::to_string(kCap));
    if (IsBox(ctl)) {
        Box& box = boxes[ctl];
        // With the caret at 2 in "1234", coming back selects "34"; with the caret at 0 it selects
        // everything, so the first digit typed replaces the whole number.
        box.length = std::max(0, static_cast<int>(box.text.size()) - box.start);
    }
}

void Editor::Tab(bool backwards) {
    for (int step = 1; step <= kCtlCount; ++step) {
        // The remainder of a negative number is negative in C++, hence the second one: backwards
        // from control 0, -1 becomes 10, the write button. If that is disabled, the next step
        // gives 9, kBases.
        const int next = ((focus + (backwards ? -step : step)) % kCtlCount + kCtlCount) % kCtlCount;
        if (next != kWrite || writeEnabled) return FocusTo(next);
    }
}

void Editor::AccessKey(char letter) {
    switch (letter) {
        case 'L':
            return FocusTo(kLeaders);
        case 'C':
            return FocusTo(kColonies);
        case 'P':
            return FocusTo(kMaxPopulation);
        case 'U':
            return FocusTo(kPollution);
        case 'E':
            return FocusTo(kEnvironment);
        case 'S':
            return FocusTo(kSpecial);
        case 'O':
            return FocusTo(kColonists);
        case 'B':
            return FocusTo(kBases);
        case 'T':
            // "&Type" and "Fac&tories" share the key: the first label after the focus wins.
            return FocusTo(focus >= kType && focus < kFactories ? kFactories : kType);
        case 'W':
            if (!writeEnabled) return;
            // Moving the focus first caps the box being left, so "40000" is already "32767" when
            // PressWrite reads it, and no message about it is due.
            FocusTo(kWrite);
            return PressWrite();
        default:
            return;
    }
}

// The focus must be on a box. A minus is refused with a beep like a letter, so a negative number
// can only come from the file. A refused key leaves text and selection as they were.
void Editor::Type(unsigned char ch) {
    Box& box = boxes[focus];
    const bool digit = ch >= '0' && ch <= '9';
    if (!digit && ch != tk::kKeyBackspace) {
        ++beeps;
        return;
    }
    // A selection is removed by a digit and by Backspace alike, and Backspace then takes no
    // further character. In "1234" with "23" selected, typing 9 gives "194" with the caret after
    // the 9.
    if (box.length > 0) {
        box.text.erase(static_cast<std::size_t>(box.start), static_cast<std::size_t>(box.length));
        box.length = 0;
    } else if (!digit && box.start > 0) {
        box.text.erase(static_cast<std::size_t>(--box.start), 1);
    }
    if (digit) box.text.insert(static_cast<std::size_t>(box.start++), 1, static_cast<char>(ch));
}

void Editor::BoxKey(int keyCode) {
    Box& box = boxes[focus];
    const int size = static_cast<int>(box.text.size());
    switch (keyCode) {
        case tk::kKeyDelete:
            if (box.length > 0) {
                box.text.erase(static_cast<std::size_t>(box.start),
                               static_cast<std::size_t>(box.length));
            } else if (box.start < size) {
                box.text.erase(static_cast<std::size_t>(box.start), 1);
            }
            break;
        case tk::kKeyLeft:
            // With a selection, Left only drops it and the caret stays at its start; Right goes to
            // its end instead.
            if (box.length == 0) box.start = std::max(0, box.start - 1);
            break;
        case tk::kKeyRight:
            box.start = box.length > 0 ? box.start + box.length : std::min(size, box.start + 1);
            break;
        case tk::kKeyHome:
            box.start = 0;
            break;
        case tk::kKeyEnd:
            box.start = size;
            break;
        default:
            // Other keys return here, before the selection is dropped below.
            return;
    }
    box.length = 0;
}

void Editor::ClickBox(int ctl, int at) {
    if (focus != ctl) return FocusTo(ctl);  // the got-focus selection stays
    Box& box = boxes[ctl];
    // Only a second click places the caret, and one beyond the text puts it at the end.
    box.start = std::clamp(at, 0, static_cast<int>(box.text.size()));
    box.length = 0;
}

void Editor::PressWrite() {
    // Without a shown colony there is no record to write to.
    if (colony < 0) return;
    const std::string file = SlotFileName(openSlot);
    const std::int64_t r = colonies.at(static_cast<std::size_t>(colony)).offset;
    // Another program saved over what is shown: nothing is written, and the
    // colony is shown again as the file holds it.
    if (WrittenWords(files.at(file), r) != shownWords) {
        expectedMessage = file +
                          " was changed by another program since the colony was shown. Nothing "
                          "was written; the colony is shown again as the file holds it now.";
        // Replaces what the user typed with the file's values and takes a new shownWords, so
        // pressing again can succeed.
        ColonySelected();
        FocusTo(kColonies);
        return;
    }
    // A state of the file the editor did not leave there is copied first.
    const std::string& now = files.at(file);
    const auto leftThere = left.find(file);
    // The first write copies the file as found, and a second write straight after finds its own
    // result and copies nothing. If another program changes bytes outside the compared words, the
    // write goes ahead, but that new state is copied first. Whole contents are compared, so a
    // state already copied is not copied twice.
    if (!copied[file].contains(now) && (leftThere == left.end() || leftThere->second != now)) {
        const auto copyName = [this](int number) {
            const std::string digits = std::to_string(number);
            // Pads the number to three places: copy 7 of slot 2 is VXLNBAK/SAVE2.007.
            return "VXLNBAK/SAVE" + std::to_string(openSlot) + "." +
                   std::string(3 - digits.size(), '0') + digits;
        };
        const int number = ++copies[openSlot];
        files[copyName(number)] = now;
        copied[file].insert(now);
        // Numbers rise by one, so removing a single file is enough: copy kBackupsKept + 1 removes
        // copy 1.
        if (number > kBackupsKept) files.erase(copyName(number - kBackupsKept));
    }
    // Must be read before the words are put below, since RuleText compares the old codes with the
    // new ones. `now` and the later `bytes` are the same string in the map.
    const ColonyValues stored = plain::SaveGame{now}.Values(r);
    ColonyValues v;
    v.maxPopulation = Clamp16(LeadingNumber(boxes[kMaxPopulation].text));
    v.pollution = Clamp16(LeadingNumber(boxes[kPollution].text));
    v.planetType = static_cast<std::int16_t>(selection[kType]);
    v.environment = static_cast<std::int16_t>(selection[kEnvironment]);
    v.special = static_cast<std::int16_t>(selection[kSpecial]);
    v.colonists = Clamp16(LeadingNumber(boxes[kColonists].text));
    v.factories = Clamp16(LeadingNumber(boxes[kFactories].text));
    v.bases = Clamp16(LeadingNumber(boxes[kBases].text));
    // Environment 3 with special 0 is stored as 1. The selection itself stays at 3, and that
    // difference is what RuleText reports.
    if (v.special != 2 && v.environment > 1) v.environment = 1;

    // Every value stored other than shown is named in a box after the write.
    const struct {
        int ctl;
        const char* name;
        ColonyValue value;
    } fields[] = {
        {kMaxPopulation, "Maximum population", &ColonyValues::maxPopulation},
        {kPollution, "Pollution", &ColonyValues::pollution},
        {kType, "Type", &ColonyValues::planetType},
        {kEnvironment, "Environment", &ColonyValues::environment},
        {kSpecial, "Special", &ColonyValues::special},
        {kColonists, "Colonists", &ColonyValues::colonists},
        {kFactories, "Factories", &ColonyValues::factories},
        {kBases, "Bases", &ColonyValues::bases},
    };
    std::string changes;
    for (const auto& field : fields) {
        const std::string change =
            RuleText(field.ctl, field.name, boxes[field.ctl].text, selection[field.ctl],
                     stored.*field.value, v.*field.value);
        if (!change.empty()) changes += " " + change;
    }
    if (!changes.empty()) {
        // A message takes the name through UTF-8 (a NUL byte comes back a
        // blank), and the box's label doubles "&" so that it shows as itself.
        std::string colonyName;
        for (char ch : tk::Cp437FromUtf8(
                 tk::Utf8FromCp437(colonies.at(static_cast<std::size_t>(colony)).name)))
            colonyName += ch == '&' ? std::string("&&") : std::string(1, ch);
        // Each change brings its own leading blank, so two blanks follow the colon. The message is
        // compared word for word, so both count.
        expectedMessage = colonyName + " written to " + file + ", but not all as shown: " + changes;
    }

    std::string& bytes = files.at(file);
    PutWord(bytes, r + 52, v.pollution);
    // The maximum population is held in three words, and all of them take the new value.
    for (std::int64_t at : {26, 28, 30}) PutWord(bytes, r + at, v.maxPopulation);
    PutWord(bytes, r + 32, v.planetType);
    PutWord(bytes, r + 38, v.environment);
    PutWord(bytes, r + 40, v.special);
    PutWord(bytes, r + 58, v.colonists);
    // Holds one less than the colonists, 39 for 40. The lowest word stays as it is, because -32769
    // does not fit in 16 bits.
    PutWord(bytes, r + 60, v.colonists == -32768 ? -32768 : v.colonists - 1);
    PutWord(bytes, r + 62, v.factories);
    PutWord(bytes, r + 94, v.bases);
    // Without this the editor's own write would look like another program's at the next press. The
    // boxes are not refilled, so they still show what was typed.
    shownWords = WrittenWords(bytes, r);
    left[file] = bytes;
    FocusTo(kColonies);
}

void Editor::OutsideWrite(const std::string& file, std::int64_t offset, const std::string& bytes) {
    // Leaves shownWords and `left` alone, which is how PressWrite notices the change. The range
    // must lie within the file for its length to stay the same.
    files.at(file).replace(static_cast<std::size_t>(offset), bytes.size(), bytes);
}

namespace {

std::string RandomName(std::mt19937& random, std::size_t size) {
    static const std::string kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // The part after `used` stays blank, as padding; a draw of 0 gives a name of blanks only.
    std::string name(size, ' ');
    const std::size_t used = std::uniform_int_distribution<std::size_t>(0, size)(random);
    for (std::size_t i = 0; i < used; ++i) {
        const int kind = std::uniform_int_distribution<int>(0, 9)(random);
        name[i] = kind == 0   ? static_cast<char>(random() % 256)  // any byte at all
                  : kind == 1 ? ' '
                              : kLetters[random() % kLetters.size()];
    }
    return name;
}

int Around(std::mt19937& random, int low, int high) {
    // Both ends are included. Every draw moves the shared generator on, so adding or reordering
    // calls changes all that follows for the same seed.
    return std::uniform_int_distribution<int>(low, high)(random);
}

// A name field as the game's 1.3 release leaves it: a name, a zero byte,
// then what an older, longer name left behind.
std::string RandomRelease13Name(std::mt19937& random, std::size_t size) {
    std::string name = RandomName(random, size);
    // `size` must be at least 1. The zero may fall on the first byte, which leaves an empty name
    // with old text behind it.
    name[std::uniform_int_distribution<std::size_t>(0, size - 1)(random)] = '\0';
    return name;
}

// Mostly in range; now and then one word just outside it, so the file is
// read the documented way after all.
void PutRelease13Header(std::mt19937& random, std::string& bytes, int leaderCount, int stars) {
    int words[] = {leaderCount, Around(random, 0, 4), stars, Around(random, 0, 3)};
    if (Around(random, 0, 5) == 0) {
        // Each pair holds the values just below and just above the range of its word, such as 23
        // and 109 for stars drawn from 24 to 108. About one header in six gets one of them.
        static constexpr int kOutside[][2] = {{1, 7}, {-1, 5}, {23, 109}, {-1, 4}};
        const int which = Around(random, 0, 3);
        words[which] = kOutside[which][Around(random, 0, 1)];
    }
    for (int i = 0; i < 4; ++i) PutWord(bytes, 58066 + 2 * i, words[i]);
}

std::string RandomGame(std::mt19937& random) {
    std::string bytes(59036, '\0');
    // The filler runs from 1 to 255 and is never zero (byte 0 is 18, byte 1 is 149), so a zero
    // byte in the result was put there by a later step.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(1 + (i * 131 + 17) % 255);
    const bool release13 = Around(random, 0, 1) == 0;
    const int leaderCount = release13                   ? Around(random, 2, 6)
                            : Around(random, 0, 9) == 0 ? 0
                                                        : Around(random, 1, 6);
    const int stars = release13 ? Around(random, 24, 108) : 108;
    for (int i = 0; i < 6; ++i) {
        const std::int64_t entry = (release13 ? 57786 : 57764) + 15 * i;
        std::string name = release13 ? RandomRelease13Name(random, 15) : RandomName(random, 15);
        // Two zero bytes at the start of an entry end the table, so a random name must not begin
        // that way. This has to come before the next line, which sets that mark on purpose. With
        // six leaders no entry is marked, and entries after the mark keep their names.
        if (name[0] == '\0' && name[1] == '\0') name[0] = 'X';
        if (i == leaderCount) name[0] = name[1] = '\0';  // ends the table
        bytes.replace(static_cast<std::size_t>(entry), 15, name);
    }
    // One time in five this is a real record; otherwise it is 108, which the loop below does not
    // reach.
    const int stopAt = Around(random, 0, 4) == 0 ? Around(random, 0, 107) : 108;
    for (int k = 0; k < 108; ++k) {
        const std::int64_t r = std::int64_t{184} * k;
        if (k >= stars) {
            // No planet of the game: zero, so its owner reads as leader 0.
            bytes.replace(static_cast<std::size_t>(r), 184, 184, '\0');
            continue;
        }
        bytes.replace(static_cast<std::size_t>(r), 9,
                      release13 ? RandomRelease13Name(random, 9) : RandomName(random, 9));
        const int pick = Around(random, 0, 9);
        // Seven in ten records get 0 to 5, the positions of the six leader entries; the rest get 9
        // or a value that may lie outside them.
        PutWord(bytes, r + 54,
                pick < 7   ? Around(random, 0, 5)
                : pick < 9 ? 9
                           : Around(random, -3, 40));
        // In the release 100 is a research slider that many planets hold.
        const bool slider100 = release13 ? Around(random, 0, 5) == 0 : k == stopAt;
        // The other draws stop at 99, so 100 appears only where slider100 asks for it.
        PutWord(bytes, r + 88, slider100 ? 100 : Around(random, 0, 99));
        const int maxPopulation = Around(random, -50, 400);
        for (int at : {26, 28, 30}) PutWord(bytes, r + at, maxPopulation);
        // This range and the next two reach past both ends of their code lists, so that both the
        // replacement and the empty selection of Shown occur.
        PutWord(bytes, r + 32, Around(random, -3, 20));
        PutWord(bytes, r + 38, Around(random, -2, 7));
        PutWord(bytes, r + 40, Around(random, -2, 9));
        for (int at : {52, 58, 62, 94}) {
            // One word in twenty comes from the full 16-bit range, which also brings negative
            // numbers into the boxes.
            PutWord(bytes, r + at,
                    Around(random, 0, 19) == 0 ? Around(random, -32768, 32767)
                                               : Around(random, 0, 300));
        }
    }
    if (release13) PutRelease13Header(random, bytes, leaderCount, stars);
    // Comes last because the name of the first record may have put two zeros at the start of the
    // file.
    if (bytes[0] == '\0' && bytes[1] == '\0') bytes[0] = 'S';
    return bytes;
}

}  // namespace

std::map<std::string, std::string> RandomFiles(std::mt19937& random) {
    std::map<std::string, std::string> files;
    for (int slot = 1; slot <= 7; ++slot) {
        const int pick = Around(random, 0, 9);
        // Slot 1 always holds a game, so there is at least one to open. Of the others, seven in
        // ten hold a game, one in ten is a short file of zeros, and the rest are missing.
        if (pick < 7 || slot == 1) files[SlotFileName(slot)] = RandomGame(random);
        if (pick == 7 && slot != 1) files[SlotFileName(slot)] = std::string(40, '\0');
    }
    if (Around(random, 0, 1) == 0) {
        tk::AttributeValues scheme = tk::kInitialAttributes;
        for (int i = 0; i < tk::kAttributeCount; ++i) {
            // Left out here because it follows from the wallpaper, drawn below.
            if (i == tk::kAttrDesktopChar) continue;
            // Flags are stored as 0 or -1, the other attributes as 0 to 15.
            scheme[i] = static_cast<std::int16_t>(
                tk::ScreenAttributes::IsFlag(i) ? -Around(random, 0, 1) : Around(random, 0, 15));
        }
        const int wallpaper = Around(random, 0, 7);
        static constexpr int kFill[] = {176, 177, 178, 2, 254};
        // Wallpapers 0 to 4 bring their own fill character; 5 to 7 store 0.
        scheme[tk::kAttrDesktopChar] =
            static_cast<std::int16_t>(wallpaper < 5 ? kFill[wallpaper] : 0);
        files[kSettingsFileName] = FormatSettingsText(scheme, wallpaper);
    }
    // No user action of the model touches these notes, so a comparison of all files also shows a
    // stray write to them.
    files["NOTES.TXT"] = "Turn 212: keep the fleet at Vega.\r\n";
    return files;
}

}  // namespace vexlan::model
