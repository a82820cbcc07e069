#pragma once

#include "toolkit/input.h"

namespace tk::terminal {

// The Linux console's keymap sends Tab and Shift+Tab, and each arrow with and
// without Shift, as the same bytes: the kernel's shift state (its bits, as
// TIOCLINUX 6 answers them) tells them apart.
namespace console_shift {

// Bits of the kernel's shift state: the Shift keys, AltGr, the Ctrl keys, Alt.
constexpr int kKernelShift = 1 << 0;
constexpr int kKernelAltGr = 1 << 1;
constexpr int kKernelCtrl = 1 << 2;
constexpr int kKernelAlt = 1 << 3;
constexpr int kKernelShiftLeft = 1 << 4;
constexpr int kKernelShiftRight = 1 << 5;

// Whether the key is one the keymap sends the same with Shift and without:
// Tab or an arrow, as the plain bytes decode.
bool AsksForShift(const KeyEvent& key);

// The key with Shift where the kernel says a Shift key is down (kernelState
// below 0: the state could not be read, the key stays).
KeyEvent WithShift(KeyEvent key, int kernelState);

}  // namespace console_shift
}  // namespace tk::terminal
