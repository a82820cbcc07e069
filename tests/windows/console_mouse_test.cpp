/*
 * Feeds sequences of console mouse records through a MouseTranslator and compares the events it
 * returns as lines of text. A record tells which buttons are down, not which one changed, so
 * presses and releases come from comparing it with the state before. That makes the order of the
 * records matter, and each sequence starts with a fresh translator.
 */
#include "toolkit/windows/console_mouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/windows/console_keys.h"

namespace tk::windows {
namespace {

std::string Line(const InputEvent& event) {
    // Indexed by the action's value, so the order has to stay that of MouseEvent's actions; a new
    // action needs its word here, or the lookup runs past the end.
    static const char* const kActions[] = {"press",    "release",    "drag",
                                           "wheel up", "wheel down", "repeat"};
    const MouseEvent& m = event.mouse;
    return std::string(kActions[m.action]) + " " + std::to_string(m.button) + " at " +
           std::to_string(m.col) + "," + std::to_string(m.row) + " shift " +
           std::to_string(m.shift);
}

// The lines of every record in turn, through one translator.
std::vector<std::string> Translated(const std::vector<ConsoleMouse>& records) {
    MouseTranslator translator;
    std::vector<std::string> lines;
    for (const ConsoleMouse& record : records)
        for (const InputEvent& event : translator.Translate(record)) lines.push_back(Line(event));
    return lines;
}

constexpr unsigned kNone = 0;

TEST(ConsoleMouse, ButtonsChangingAreClicksAndDoubleClicksAsWineSendsThem) {
    struct Case {
        const char* name;
        std::vector<ConsoleMouse> records;
        std::vector<std::string> expected;
    };
    // Buttons are numbered 0 left, 1 middle, 2 right. Going from left and right down to right
    // alone clears only the left bit, so the release names button 0 and nothing is said of 2. In
    // the unseen release case the state does not change at all: the double-click flag alone makes
    // the second press. Shift 3 is Shift and Ctrl together.
    const Case cases[] = {
        {"a click",
         {{5, 3, kLeftButton, 0, 0}, {5, 3, kNone, 0, 0}},
         {"press 0 at 5,3 shift 0", "release 0 at 5,3 shift 0"}},
        {"a double click: the second press flagged",
         {{5, 3, kLeftButton, 0, 0},
          {5, 3, kNone, 0, 0},
          {5, 3, kLeftButton, 0, kDoubleClick},
          {5, 3, kNone, 0, 0}},
         {"press 0 at 5,3 shift 0", "release 0 at 5,3 shift 0", "press 0 at 5,3 shift 0",
          "release 0 at 5,3 shift 0"}},
        {"a double click whose first release went unseen",
         {{5, 3, kLeftButton, 0, 0}, {5, 3, kLeftButton, 0, kDoubleClick}},
         {"press 0 at 5,3 shift 0", "press 0 at 5,3 shift 0"}},
        {"the middle and right buttons",
         {{1, 1, kMiddleButton, 0, 0},
          {1, 1, kNone, 0, 0},
          {2, 2, kRightButton, 0, 0},
          {2, 2, kNone, 0, 0}},
         {"press 1 at 1,1 shift 0", "release 1 at 1,1 shift 0", "press 2 at 2,2 shift 0",
          "release 2 at 2,2 shift 0"}},
        {"a second button while the first is down, then the first let go",
         {{4, 4, kLeftButton, 0, 0},
          {4, 4, kLeftButton | kRightButton, 0, 0},
          {4, 4, kRightButton, 0, 0}},
         {"press 0 at 4,4 shift 0", "press 2 at 4,4 shift 0", "release 0 at 4,4 shift 0"}},
        {"Shift and Ctrl held",
         {{7, 8, kLeftButton, kShiftPressed | kRightCtrlPressed, 0}},
         {"press 0 at 7,8 shift 3"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Translated(c.records), c.expected) << c.name;
}

TEST(ConsoleMouse, MovingWithAButtonDownDragsIt) {
    // Five records give four lines, because the second move to 6,3 stays in its cell. The last
    // record has no button in it; the release gets its 0 from the state before.
    EXPECT_EQ(Translated({{5, 3, kLeftButton, 0, 0},
                          {6, 3, kLeftButton, 0, kMouseMoved},
                          {6, 3, kLeftButton, 0, kMouseMoved},
                          {9, 4, kLeftButton, 0, kMouseMoved},
                          {9, 4, kNone, 0, 0}}),
              (std::vector<std::string>{"press 0 at 5,3 shift 0", "drag 0 at 6,3 shift 0",
                                        "drag 0 at 9,4 shift 0", "release 0 at 9,4 shift 0"}))
        << "a move within the cell is no drag";
    EXPECT_TRUE(Translated({{1, 1, kNone, 0, kMouseMoved}, {2, 2, kNone, 0, kMouseMoved}}).empty())
        << "moving with no button down is nothing";
}

// 0x0078 in the high word is 120, a turn up; 0xFF88 read as a signed 16-bit number is -120, a turn
// down.
TEST(ConsoleMouse, TheWheelTurnsUpOrDown) {
    // The turn is a signed count in the high word: 120 a notch away from the user.
    EXPECT_EQ(
        Translated({{3, 3, 0x00780000U, 0, kMouseWheeled}, {3, 3, 0xFF880000U, 0, kMouseWheeled}}),
        (std::vector<std::string>{"wheel up 0 at 3,3 shift 0", "wheel down 0 at 3,3 shift 0"}));
    EXPECT_TRUE(Translated({{3, 3, 0x00780000U, 0, kMouseHWheeled}}).empty())
        << "tilting is nothing";
}

TEST(ConsoleMouse, ResetForgetsTheButtonsHeld) {
    MouseTranslator translator;
    translator.Translate({5, 5, kLeftButton, 0, 0});
    // Without this the next record, with no button down, would come out as the left button's
    // release.
    translator.Reset();
    EXPECT_TRUE(translator.Translate({5, 5, kNone, 0, 0}).empty())
        << "a release after the screen came back is no release of a press seen";
}

}  // namespace
}  // namespace tk::windows
