/*
 * Checks how console key records become the toolkit's keys: TranslateKey against a shared table of
 * records, ShiftOf against the control-key flags alone and combined, and then the characters 32 to
 * 126 with and without Alt. Keys are compared through KeyText, so a record that gives no key has a
 * text to compare too.
 */
#include "toolkit/windows/console_keys.h"

#include <gtest/gtest.h>

#include "toolkit/typed_keys.h"
#include "windows/console_key_cases.h"
#include "windows/key_text.h"

namespace tk::windows {
namespace {

using testing::ConsoleKeyCases;
using testing::KeyText;

TEST(ConsoleKeys, EachRecordGivesItsKey) {
    for (const testing::ConsoleKeyCase& c : ConsoleKeyCases())
        EXPECT_EQ(KeyText(TranslateKey(c.record)), KeyText(c.expected)) << c.name;
}

TEST(ConsoleKeys, EitherAltAndEitherCtrlCount) {
    EXPECT_EQ(ShiftOf(kLeftAltPressed), kAlt);
    EXPECT_EQ(ShiftOf(kRightAltPressed), kAlt);
    EXPECT_EQ(ShiftOf(kLeftCtrlPressed), kCtrl);
    EXPECT_EQ(ShiftOf(kRightCtrlPressed), kCtrl);
    EXPECT_EQ(ShiftOf(kShiftPressed | kLeftCtrlPressed | kLeftAltPressed), kShift | kCtrl | kAlt);
    EXPECT_EQ(ShiftOf(kNumLockOn | kCapsLockOn | kScrollLockOn | kEnhancedKey), kShiftNone);
}

TEST(ConsoleKeys, EveryPrintableAsciiCharacterTypesAsFromATerminal) {
    // Whatever key of whatever layout typed it, the character decides, as on a terminal.
    for (char16_t ch = 32; ch < 127; ++ch) {
        KeyEvent expected = CharacterKey(ch);
        std::optional<KeyEvent> got = TranslateKey(ConsoleKey{true, 0x41, ch, 0});
        EXPECT_EQ(KeyText(got), KeyText(expected)) << static_cast<char>(ch);
        // Alt keeps the key code but clears the character: 'a' has to come back with ch 0 and kAlt
        // added to the plain key's shift.
        std::optional<KeyEvent> withAlt = TranslateKey(ConsoleKey{true, 0x41, ch, kLeftAltPressed});
        EXPECT_EQ(KeyText(withAlt), KeyText(KeyEvent{expected.keyCode, 0, expected.shift | kAlt}))
            << "Alt+" << static_cast<char>(ch);
    }
}

}  // namespace
}  // namespace tk::windows
