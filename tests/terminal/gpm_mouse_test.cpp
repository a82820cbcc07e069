/*
 * Runs a table of raw gpm reports through GpmMouseEvent and compares each result with the toolkit
 * event expected, then checks that KeepingStopAndResizeActions puts the program's SIGTSTP and
 * SIGWINCH handlers back after a callback has replaced them. The first test is data in, data out.
 * The second changes signal handling for the whole process, so it saves the actions it finds and
 * reinstates them at its end; two counters written by the handlers tell which one a resize
 * reached.
 */
#include "toolkit/terminal/gpm_mouse.h"

#include <gpm.h>
#include <gtest/gtest.h>
#include <signal.h>

#include "terminal/describe.h"

namespace tk::terminal {
namespace {

TEST(GpmMouse, EventsBecomeTheToolkitsMouseInCellsFromZero) {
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
        // Empty where the report must give no event, such as the release of a wheel button or
        // column 0, which lies left of gpm's first cell (cells count from 1, so 12,3 becomes
        // 11,2).
        std::optional<InputEvent> expected;
    };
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
        // Both sides must agree on having an event before either is dereferenced, so *c.expected
        // is valid whenever got holds one.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << context;
        if (got) {
            EXPECT_EQ(testing::Describe(*got), testing::Describe(*c.expected)) << context;
        }
    }
}

// The type a signal handler may portably write and the interrupted code read.
volatile sig_atomic_t g_programResizes = 0;
volatile sig_atomic_t g_hookResizes = 0;

void ProgramHandler(int) {
    g_programResizes = g_programResizes + 1;
}

void LibraryHook(int) {
    g_hookResizes = g_hookResizes + 1;
}

struct sigaction Action(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    return action;
}

// libgpm's open puts its own hooks over the program's stop and resize
// handlers; they are the program's again after it, and a resize that came
// meanwhile reaches the program's handler, not the hook.
TEST(GpmMouse, OpeningAndClosingLeaveTheProgramsStopAndResizeHandlers) {
    const int signals[] = {SIGTSTP, SIGWINCH};
    const struct sigaction program = Action(ProgramHandler);
    struct sigaction before[2];
    for (int i = 0; i < 2; ++i) ASSERT_EQ(sigaction(signals[i], &program, &before[i]), 0);
    g_programResizes = 0;
    g_hookResizes = 0;

    const int result = KeepingStopAndResizeActions([&] {
        const struct sigaction hook = Action(LibraryHook);
        for (int sig : signals) sigaction(sig, &hook, nullptr);
        (void)raise(SIGWINCH);
        return 7;
    });

    EXPECT_EQ(result, 7);
    for (int sig : signals) {
        struct sigaction now {};
        ASSERT_EQ(sigaction(sig, nullptr, &now), 0);
        EXPECT_EQ(now.sa_handler, &ProgramHandler) << "signal " << sig;
    }
    EXPECT_EQ(g_hookResizes, 0);
    EXPECT_EQ(g_programResizes, 1);
    sigset_t mask;
    // With a null set this only reads the mask. A signal left blocked would never reach the
    // restored handlers.
    sigprocmask(SIG_BLOCK, nullptr, &mask);
    EXPECT_FALSE(sigismember(&mask, SIGWINCH));
    EXPECT_FALSE(sigismember(&mask, SIGTSTP));
    for (int i = 0; i < 2; ++i) sigaction(signals[i], &before[i], nullptr);
}

}  // namespace
}  // namespace tk::terminal
