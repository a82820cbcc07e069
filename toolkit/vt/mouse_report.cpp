/*
 * Turns a button code and a zero-based cell into a mouse event, or nullopt for a report it does
 * not take. The decoder's SGR and X10 reports both end here. Wheel is tested before motion, and
 * motion before press or release, since the low two bits mean something different in each.
 */
#include "toolkit/vt/mouse_report.h"

namespace tk::terminal {
namespace {

constexpr int kButtonMask = 3;
constexpr int kShiftBit = 4;
constexpr int kAltBit = 8;
constexpr int kCtrlBit = 16;
constexpr int kMotionBit = 32;
constexpr int kWheelBit = 64;
constexpr int kExtraButtonBit = 128;
constexpr int kNoButton = 3;

}  // namespace

std::optional<InputEvent> MouseReport(int buttonBits, int col, int row, bool released, bool x10) {
    // An SGR coordinate of 0 arrives as -1 and is dropped here.
    if (col < 0 || row < 0 || buttonBits < 0 || (buttonBits & kExtraButtonBit)) return std::nullopt;
    int shift = kShiftNone;
    if (buttonBits & kShiftBit) shift |= kShift;
    if (buttonBits & kAltBit) shift |= kAlt;
    if (buttonBits & kCtrlBit) shift |= kCtrl;
    int button = buttonBits & kButtonMask;

    if (buttonBits & kWheelBit) {
        // 65 is 64 + 1, a wheel-down; low bits 2 and 3 give no event.
        if (released || button > 1) return std::nullopt;
        auto action = button == 0 ? MouseEvent::kWheelUp : MouseEvent::kWheelDown;
        return InputEvent::Mouse(action, col, row, 0, shift);
    }
    if (buttonBits & kMotionBit) {
        // 34 is 32 + 2, a drag with button 2; motion without a button is dropped.
        if (button == kNoButton) return std::nullopt;
        return InputEvent::Mouse(MouseEvent::kDrag, col, row, button, shift);
    }
    if (button == kNoButton) {
        // X10 reports a release without saying which button.
        if (!x10) return std::nullopt;
        return InputEvent::Mouse(MouseEvent::kRelease, col, row, 0, shift);
    }
    auto action = released ? MouseEvent::kRelease : MouseEvent::kPress;
    return InputEvent::Mouse(action, col, row, button, shift);
}

}  // namespace tk::terminal
