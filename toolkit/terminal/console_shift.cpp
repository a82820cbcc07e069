/*
 * Adds Shift to a plain Tab or arrow key when the kernel's shift state has a Shift bit set.
 */
#include "toolkit/terminal/console_shift.h"

namespace tk::terminal::console_shift {

bool AsksForShift(const KeyEvent& key) {
    if (key.shift != kShiftNone || key.ch != 0 || key.paste != 0) return false;
    switch (key.keyCode) {
        case kKeyTab:
        case kKeyLeft:
        case kKeyUp:
        case kKeyRight:
        case kKeyDown:
            return true;
        default:
            return false;
    }
}

KeyEvent WithShift(KeyEvent key, int kernelState) {
    constexpr int kAnyShift = kKernelShift | kKernelShiftLeft | kKernelShiftRight;
    // The sign is tested first: -1 has every bit set and would otherwise read as Shift held.
    if (kernelState >= 0 && AsksForShift(key) && (kernelState & kAnyShift) != 0)
        key.shift |= kShift;
    return key;
}

}  // namespace tk::terminal::console_shift
