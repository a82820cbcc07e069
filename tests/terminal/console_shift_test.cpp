#include "toolkit/terminal/console_shift.h"

#include <gtest/gtest.h>

namespace tk::terminal {
namespace {

using namespace console_shift;

// Tab and the arrows, which the console's keymap sends alike with and without
// Shift, take Shift from the kernel's state; every other key keeps what its
// bytes said, and so does any key when the state cannot be read.
TEST(ConsoleShift, TabAndTheArrowsTakeShiftFromTheKernel) {
    struct Case {
        KeyEvent key;
        int kernelState;
        int shift;
    };
    const Case cases[] = {
        {{kKeyTab, 0, kShiftNone}, 0, kShiftNone},
        {{kKeyTab, 0, kShiftNone}, kKernelShift, kShift},
        {{kKeyTab, 0, kShiftNone}, kKernelShiftLeft, kShift},
        {{kKeyTab, 0, kShiftNone}, kKernelShiftRight | kKernelShift, kShift},
        {{kKeyTab, 0, kShiftNone}, -1, kShiftNone},
        {{kKeyLeft, 0, kShiftNone}, kKernelShift, kShift},
        {{kKeyRight, 0, kShiftNone}, kKernelShift, kShift},
        {{kKeyUp, 0, kShiftNone}, kKernelShift, kShift},
        {{kKeyDown, 0, kShiftNone}, kKernelShift, kShift},
        // Neither Ctrl, Alt nor AltGr is Shift.
        {{kKeyTab, 0, kShiftNone}, kKernelCtrl | kKernelAlt | kKernelAltGr, kShiftNone},
        {{kKeyDown, 0, kShiftNone}, kKernelAlt, kShiftNone},
        // What the bytes already told stays as it is.
        {{kKeyLeft, 0, kCtrl}, kKernelShift, kCtrl},
        {{kKeyTab, 0, kShift}, 0, kShift},
        // Other keys: a letter typed with Shift is already its capital.
        {{kKeyHome, 0, kShiftNone}, kKernelShift, kShiftNone},
        {{'A', 'A', kShiftNone}, kKernelShift, kShiftNone},
        {{kKeyEnter, 0, kShiftNone}, kKernelShift, kShiftNone},
        // A pasted Tab is text, whatever is held down meanwhile.
        {{kKeyTab, 0, kShiftNone, 1}, kKernelShift, kShiftNone},
    };
    for (const Case& c : cases) {
        KeyEvent shifted = WithShift(c.key, c.kernelState);
        EXPECT_EQ(shifted.shift, c.shift) << "key " << c.key.keyCode << " state " << c.kernelState;
        EXPECT_EQ(shifted.keyCode, c.key.keyCode);
        EXPECT_EQ(shifted.ch, c.key.ch);
    }
}

}  // namespace
}  // namespace tk::terminal
