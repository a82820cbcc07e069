// The headless backend types what a terminal sends: for every byte, character
// and key, its event is the one the terminal's decoder makes of the same keys.
#include "toolkit/typed_keys.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "terminal/describe.h"
#include "toolkit/cp437.h"
#include "toolkit/error.h"
#include "toolkit/headless/headless.h"
#include "toolkit/utf8.h"
#include "toolkit/vt/input_decoder.h"

namespace tk::terminal {
namespace {

using testing::Describe;
using namespace std::chrono_literals;

// Events the decoder still holds after Feed, such as a lone ESC that could begin a longer
// sequence, come out of Expire, called here with a time one second later. They go after the fed
// ones, so the order stays that of the bytes.
std::vector<std::string> FromTerminal(const std::string& bytes) {
    InputDecoder decoder;
    const Clock::time_point start{};
    std::vector<InputEvent> events = decoder.Feed(bytes, start);
    for (const InputEvent& late : decoder.Expire(start + 1s)) events.push_back(late);
    return Describe(events);
}

// Drains the backend's script up to kClosed, which ends the loop and is not listed. Each test uses
// a fresh backend, so nothing left from an earlier case gets into the list.
std::vector<std::string> FromScript(HeadlessBackend& backend) {
    std::vector<std::string> lines;
    for (InputEvent event = backend.WaitEvent(); event.type != InputEvent::kClosed;
         event = backend.WaitEvent())
        lines.push_back(Describe(event));
    return lines;
}

TEST(TypedKeys, EveryCharacterAndControlByteTypesAsFromATerminal) {
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        std::string sent;
        bool control = code < 32 || code == 127;
        if (control) {
            sent = std::string(1, static_cast<char>(code));
        } else {
            // What a UTF-8 terminal sends for the character that code shows.
            char32_t shown =
                code == 255 ? U'\u00A0' : Cp437ToUnicode(static_cast<std::uint8_t>(code));
            // The code must survive the way to Unicode and back, or the bytes fed to the decoder
            // would stand for another character than the one typed below.
            ASSERT_EQ(UnicodeToCp437(shown), code);
            AppendUtf8(sent, shown);
        }
        std::vector<std::string> expected = FromTerminal(sent);
        char32_t shown = control ? 0 : DecodeUtf8(sent).ch;
        char32_t letter = shown - 0x80;
        if (shown >= 0x80 && shown <= 0xFF && std::isalpha(static_cast<int>(letter))) {
            // A terminal that sets the eighth bit for Meta sends Alt+letter so:
            // from a terminal these are Alt keys, not the accented letters.
            int key = std::toupper(static_cast<int>(letter));
            int shift = std::isupper(static_cast<int>(letter)) ? kAlt | kShift : kAlt;
            EXPECT_EQ(expected, std::vector<std::string>{testing::KeyLine(key, 0, shift)});
            continue;
        }
        HeadlessBackend backend;
        if (expected.empty()) {
            EXPECT_THROW(backend.Type(std::string(1, static_cast<char>(code))), RuntimeError)
                << "a byte no key sends is a mistake in the script";
            continue;
        }
        backend.Type(std::string(1, static_cast<char>(code)));
        EXPECT_EQ(FromScript(backend), expected);
    }
}

TEST(TypedKeys, EveryKeyWithItsModifiersPressesAsFromATerminal) {
    struct Pressed {
        std::string bytes;
        int keyCode;
        int shift;
    };
    std::vector<Pressed> pressed;
    for (int ch = 32; ch < 127; ++ch) {
        KeyEvent key = CharacterKey(ch);
        std::string typed(1, static_cast<char>(ch));
        pressed.push_back({typed, key.keyCode, key.shift});
        // ESC before a character adds Alt to whatever modifiers the character has itself. ESC [
        // also begins a CSI sequence, so only the lack of further bytes marks it as Alt+[.
        pressed.push_back({"\x1b" + typed, key.keyCode, key.shift | kAlt});
    }
    for (int letter = 'A'; letter <= 'Z'; ++letter) {
        std::string control(1, static_cast<char>(letter - 'A' + 1));
        KeyEvent key = *ControlByteKey(static_cast<unsigned char>(control[0]));
        pressed.push_back({control, key.keyCode, key.shift});
    }
    pressed.push_back({"\x7f", kKeyBackspace, kShiftNone});
    pressed.push_back({"\x1b[A", kKeyUp, kShiftNone});
    // The second parameter is one more than the modifier bits, and Ctrl is 4, hence 5.
    pressed.push_back({"\x1b[1;5D", kKeyLeft, kCtrl});
    pressed.push_back({"\x1b[21~", kKeyF10, kShiftNone});
    pressed.push_back({"\x1b[Z", kKeyTab, kShift});
    for (const Pressed& p : pressed) {
        SCOPED_TRACE(Describe(InputEvent::Key(p.keyCode, 0, p.shift)));
        HeadlessBackend backend;
        // Only key code and modifiers are passed, so any character in the event has to come from
        // the backend.
        backend.Key(p.keyCode, p.shift);
        EXPECT_EQ(FromScript(backend), FromTerminal(p.bytes));
    }
}

}  // namespace
}  // namespace tk::terminal
