/*
 * Looks up the key behind an escape sequence by its number or final byte. The decoder picks the
 * lookup by the sequence's prefix; for CSI it asks TildeKey first and CsiLetterKey when that finds
 * nothing. Modifiers from a table entry are then ORed with those XtermModifiers reads from a
 * parameter. An unlisted number or byte gives nullopt, and the decoder skips the sequence.
 */
#include "toolkit/vt/key_tables.h"

#include <span>

#include "toolkit/input.h"

namespace tk::terminal {
namespace {

struct NumberedKey {
    int number;
    int keyCode;
};

struct LetterKey {
    char final;
    SequenceKey key;
};

// Two numbers may name one key: 1 and 7 are both Home. Numbers in the gaps, such as 16 and 22,
// give no key.
constexpr NumberedKey kTildeKeys[] = {
    {1, kKeyHome},     {2, kKeyInsert}, {3, kKeyDelete}, {4, kKeyEnd},  {5, kKeyPageUp},
    {6, kKeyPageDown}, {7, kKeyHome},   {8, kKeyEnd},    {11, kKeyF1},  {12, kKeyF2},
    {13, kKeyF3},      {14, kKeyF4},    {15, kKeyF5},    {17, kKeyF6},  {18, kKeyF7},
    {19, kKeyF8},      {20, kKeyF9},    {21, kKeyF10},   {23, kKeyF11}, {24, kKeyF12},
};

// rxvt puts the modifiers into the final byte instead of a parameter.
constexpr LetterKey kTildeFinals[] = {
    {'~', {0, kShiftNone}},
    {'$', {0, kShift}},
    {'^', {0, kCtrl}},
    {'@', {0, kCtrl | kShift}},
};

constexpr LetterKey kCsiLetters[] = {
    {'A', {kKeyUp, 0}},        {'B', {kKeyDown, 0}},       {'C', {kKeyRight, 0}},
    {'D', {kKeyLeft, 0}},      {'H', {kKeyHome, 0}},       {'F', {kKeyEnd, 0}},
    {'P', {kKeyF1, 0}},        {'Q', {kKeyF2, 0}},         {'R', {kKeyF3, 0}},
    {'S', {kKeyF4, 0}},        {'Z', {kKeyTab, kShift}},   {'a', {kKeyUp, kShift}},
    {'b', {kKeyDown, kShift}}, {'c', {kKeyRight, kShift}}, {'d', {kKeyLeft, kShift}},
};

// Lowercase arrows carry Ctrl here but Shift in kCsiLetters, so the two tables can't be merged.
constexpr LetterKey kSs3Letters[] = {
    {'A', {kKeyUp, 0}},       {'B', {kKeyDown, 0}},      {'C', {kKeyRight, 0}},
    {'D', {kKeyLeft, 0}},     {'H', {kKeyHome, 0}},      {'F', {kKeyEnd, 0}},
    {'P', {kKeyF1, 0}},       {'Q', {kKeyF2, 0}},        {'R', {kKeyF3, 0}},
    {'S', {kKeyF4, 0}},       {'M', {kKeyEnter, 0}},     {'a', {kKeyUp, kCtrl}},
    {'b', {kKeyDown, kCtrl}}, {'c', {kKeyRight, kCtrl}}, {'d', {kKeyLeft, kCtrl}},
};

constexpr LetterKey kLinuxConsoleLetters[] = {
    {'A', {kKeyF1, 0}}, {'B', {kKeyF2, 0}}, {'C', {kKeyF3, 0}},
    {'D', {kKeyF4, 0}}, {'E', {kKeyF5, 0}},
};

std::optional<SequenceKey> FindLetter(std::span<const LetterKey> table, char final) {
    for (const LetterKey& entry : table)
        if (entry.final == final) return entry.key;
    return std::nullopt;
}

}  // namespace

std::optional<SequenceKey> TildeKey(int number, char final) {
    // Only the entry's modifiers are used: 3 with '^' is Ctrl+Delete, while a final such as 'A'
    // stops here and is left to CsiLetterKey.
    std::optional<SequenceKey> modifiers = FindLetter(kTildeFinals, final);
    if (!modifiers) return std::nullopt;
    for (const NumberedKey& entry : kTildeKeys)
        if (entry.number == number) return SequenceKey{entry.keyCode, modifiers->shift};
    return std::nullopt;
}

std::optional<SequenceKey> CsiLetterKey(char final) {
    return FindLetter(kCsiLetters, final);
}

std::optional<SequenceKey> Ss3Key(char final) {
    return FindLetter(kSs3Letters, final);
}

std::optional<SequenceKey> LinuxConsoleKey(char final) {
    return FindLetter(kLinuxConsoleLetters, final);
}

int XtermModifiers(int parameter) {
    // An empty parameter arrives as 0; without this check it would become -1, with every modifier
    // bit set.
    if (parameter < 2) return kShiftNone;
    // The parameter is the bits plus one: 6 gives 5, Shift and Ctrl.
    int bits = parameter - 1;
    int shift = kShiftNone;
    if (bits & 1) shift |= kShift;
    if (bits & (2 | 8)) shift |= kAlt;  // Meta counts as Alt
    if (bits & 4) shift |= kCtrl;
    return shift;
}

}  // namespace tk::terminal
