#include "toolkit/windows/console_mouse.h"

#include "toolkit/windows/console_keys.h"

namespace tk::windows {
namespace {

struct Button {
    unsigned bit;
    int button;  // the toolkit's: 0 left, 1 middle, 2 right
};

constexpr Button kButtons[] = {{kLeftButton, 0}, {kMiddleButton, 1}, {kRightButton, 2}};
constexpr unsigned kButtonBits = kLeftButton | kMiddleButton | kRightButton;
constexpr int kWheelShift = 16;

}  // namespace

std::vector<InputEvent> MouseTranslator::Translate(const ConsoleMouse& mouse) {
    std::vector<InputEvent> events;
    int shift = ShiftOf(mouse.state);
    auto add = [&](MouseEvent::Action action, int button) {
        events.push_back(InputEvent::Mouse(action, mouse.col, mouse.row, button, shift));
    };
    if ((mouse.flags & kMouseHWheeled) != 0) return events;
    if ((mouse.flags & kMouseWheeled) != 0) {
        // The turn is a signed count in the high word: away from the user is up.
        auto turn = static_cast<short>(mouse.buttons >> kWheelShift);
        if (turn != 0) add(turn > 0 ? MouseEvent::kWheelUp : MouseEvent::kWheelDown, 0);
        return events;
    }
    unsigned now = mouse.buttons & kButtonBits;
    // A double click whose first release went unseen is a press all the same.
    unsigned before = (mouse.flags & kDoubleClick) != 0 ? held_ & ~now : held_;
    for (const Button& b : kButtons)
        if ((before & b.bit) != 0 && (now & b.bit) == 0) add(MouseEvent::kRelease, b.button);
    for (const Button& b : kButtons)
        if ((before & b.bit) == 0 && (now & b.bit) != 0) add(MouseEvent::kPress, b.button);
    bool moved = mouse.col != col_ || mouse.row != row_;
    if ((mouse.flags & kMouseMoved) != 0 && moved && now == held_ && now != 0) {
        for (const Button& b : kButtons) {
            if ((now & b.bit) != 0) {
                add(MouseEvent::kDrag, b.button);
                break;
            }
        }
    }
    held_ = now;
    col_ = mouse.col;
    row_ = mouse.row;
    return events;
}

}  // namespace tk::windows
