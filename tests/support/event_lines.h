/*
 * Turns input events into text through one formatter per kind, which tests can also call directly
 * to write the expected line, so both sides share one format.
 */
#pragma once

// An input event as a short readable line, so a mismatch shows what came
// instead; the expected lines are built the same way.

#include <string>
#include <vector>

#include "toolkit/input.h"

namespace vexlan::support {

// The numbers stay decimal: KeyLine(65, 97, 0) gives "key 65 ch 97 shift 0".
inline std::string KeyLine(int keyCode, int ch = 0, int shift = tk::kShiftNone) {
    return "key " + std::to_string(keyCode) + " ch " + std::to_string(ch) + " shift " +
           std::to_string(shift);
}

inline std::string MouseLine(tk::MouseEvent::Action action, int col, int row, int button = 0,
                             int shift = tk::kShiftNone) {
    // Indexed by the enumerator's value, so the order here must follow tk::MouseEvent::Action.
    static const char* const kActions[] = {"press",    "release",    "drag",
                                           "wheel-up", "wheel-down", "repeat"};
    return std::string("mouse ") + kActions[action] + " button " + std::to_string(button) + " at " +
           std::to_string(col) + "," + std::to_string(row) + " shift " + std::to_string(shift);
}

inline std::string Describe(const tk::InputEvent& event) {
    switch (event.type) {
        case tk::InputEvent::kKey:
            return KeyLine(event.key.keyCode, event.key.ch, event.key.shift);
        case tk::InputEvent::kMouse:
            return MouseLine(event.mouse.action, event.mouse.col, event.mouse.row,
                             event.mouse.button, event.mouse.shift);
        // From here on only the kind is told, so two resize events give equal lines whatever else
        // they hold.
        case tk::InputEvent::kResize:
            return "resize";
        case tk::InputEvent::kRedraw:
            return "redraw";
        case tk::InputEvent::kClosed:
            return "closed";
        case tk::InputEvent::kTimer:
            return "timer";
    }
    // Reached only when the type matches no case above.
    return "?";
}

// Keeps order and repeats, one line per event; no events give an empty list.
inline std::vector<std::string> Describe(const std::vector<tk::InputEvent>& events) {
    std::vector<std::string> lines;
    for (const tk::InputEvent& event : events) lines.push_back(Describe(event));
    return lines;
}

}  // namespace vexlan::support
