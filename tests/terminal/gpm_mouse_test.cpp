/*
 * Checks how gpm's mouse reports are turned into toolkit events. Each table row holds the raw
 * values of one report and goes through GpmMouseEvent. The result is compared as the text
 * testing::Describe gives, and rows for reports the toolkit ignores expect an empty optional.
 */
#include "toolkit/terminal/gpm_mouse.h"

#include <gpm.h>
#include <gtest/gtest.h>

#include "terminal/describe.h"

namespace tk::terminal {
namespace {

TEST(GpmMouse, EventsBecomeTheToolkitsMouseInCellsFromZero) {
    // Separate bits, so the row that sets all three passes 13 and expects the three toolkit flags
    // together.
    constexpr int kShiftState = 1;
    constexpr int kCtrlState = 4;
    constexpr int kAltState = 8;
    struct Case {
        int type;
        int buttons;
        int modifiers;
        int x;
        int y;
        int wheel;
        std::optional<InputEvent> expected;
    };
    // gpm counts cells from 1: 12,3 becomes 11,2 and 80,50 becomes 79,49, while column 0 names no
    // cell and gives nothing. A wheel reported as a button counts on its press alone; its release
    // gives nothing, or one notch would scroll twice.
    const Case cases[] = {
        {GPM_DOWN | GPM_SINGLE, GPM_B_LEFT, 0, 12, 3, 0,
         InputEvent::Mouse(MouseEvent::kPress, 11, 2, 0)},
        {GPM_UP | GPM_SINGLE, GPM_B_LEFT, 0, 12, 3, 0,
         InputEvent::Mouse(MouseEvent::kRelease, 11, 2, 0)},
        {GPM_DOWN, GPM_B_RIGHT, 0, 1, 1, 0, InputEvent::Mouse(MouseEvent::kPress, 0, 0, 2)},
        {GPM_DOWN, GPM_B_MIDDLE, 0, 80, 50, 0, InputEvent::Mouse(MouseEvent::kPress, 79, 49, 1)},
        {GPM_DRAG | GPM_MFLAG, GPM_B_LEFT, 0, 30, 2, 0,
         InputEvent::Mouse(MouseEvent::kDrag, 29, 1, 0)},
        {GPM_DOWN, GPM_B_LEFT, kShiftState | kCtrlState | kAltState, 5, 5, 0,
         InputEvent::Mouse(MouseEvent::kPress, 4, 4, 0, kShift | kCtrl | kAlt)},
        // The wheel: a move that turns it, or (some mouse types) a fourth or fifth button.
        {GPM_MOVE, 0, 0, 10, 10, 1, InputEvent::Mouse(MouseEvent::kWheelUp, 9, 9)},
        {GPM_MOVE, 0, 0, 10, 10, -1, InputEvent::Mouse(MouseEvent::kWheelDown, 9, 9)},
        {GPM_DOWN, GPM_B_UP | GPM_B_FOURTH, 0, 10, 10, 0,
         InputEvent::Mouse(MouseEvent::kWheelUp, 9, 9)},
        {GPM_DOWN, GPM_B_DOWN, 0, 10, 10, 0, InputEvent::Mouse(MouseEvent::kWheelDown, 9, 9)},
        {GPM_UP, GPM_B_DOWN, 0, 10, 10, 0, std::nullopt},
        // gpm draws the pointer of a plain move itself.
        {GPM_MOVE, 0, 0, 10, 10, 0, std::nullopt},
        {GPM_DOWN, GPM_B_LEFT, 0, 0, 4, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<InputEvent> got =
            GpmMouseEvent(c.type, c.buttons, c.modifiers, c.x, c.y, c.wheel);
        std::string context = std::to_string(c.type) + "/" + std::to_string(c.buttons) + " at " +
                              std::to_string(c.x) + "," + std::to_string(c.y);
        // ASSERT ends the test here on a mismatch, because the comparison below dereferences
        // c.expected whenever got holds an event.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << context;
        if (got) {
            EXPECT_EQ(testing::Describe(*got), testing::Describe(*c.expected)) << context;
        }
    }
}

}  // namespace
}  // namespace tk::terminal
