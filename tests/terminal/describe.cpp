/*
 * Turns input events and raw terminal bytes into short strings for comparing and printing.
 * Describe builds its key and mouse lines through KeyLine and MouseLine, so an expected line made
 * by calling those has the same format as an event's own line. The functions share no mutable
 * state and can be called in any order.
 */
#include "terminal/describe.h"

#include <cstdio>

namespace tk::terminal::testing {

std::string KeyLine(int keyCode, int ch, int shift) {
    return "key " + std::to_string(keyCode) + " ch " + std::to_string(ch) + " shift " +
           std::to_string(shift);
}

std::string MouseLine(MouseEvent::Action action, int col, int row, int button, int shift) {
    // Indexed by the action's numeric value, so the order must follow MouseEvent::Action, and only
    // 0 to 5 have a name.
    static const char* const kActions[] = {"press",    "release",    "drag",
                                           "wheel-up", "wheel-down", "repeat"};
    return std::string("mouse ") + kActions[action] + " button " + std::to_string(button) + " at " +
           std::to_string(col) + "," + std::to_string(row) + " shift " + std::to_string(shift);
}

std::string Describe(const InputEvent& event) {
    switch (event.type) {
        case InputEvent::kKey:
            return KeyLine(event.key.keyCode, event.key.ch, event.key.shift);
        case InputEvent::kMouse:
            return MouseLine(event.mouse.action, event.mouse.col, event.mouse.row,
                             event.mouse.button, event.mouse.shift);
        case InputEvent::kResize:
            return "resize";
        case InputEvent::kRedraw:
            return "redraw";
        case InputEvent::kClosed:
            return "closed";
        case InputEvent::kTimer:
            return "timer";
    }
    return "?";
}

std::vector<std::string> Describe(const std::vector<InputEvent>& events) {
    std::vector<std::string> lines;
    for (const InputEvent& event : events) lines.push_back(Describe(event));
    return lines;
}

std::string Printable(std::string_view bytes) {
    std::string text;
    for (char c : bytes) {
        // Where char is signed, 0xE9 would otherwise be negative and print as \xffffffe9. ESC
        // becomes \x1b; a backslash passes unchanged.
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            text += c;
        } else {
            char hex[8];
            (void)std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            text += hex;
        }
    }
    return text;
}

std::size_t Count(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    // Moving on by one finds "aa" twice in "aaa". An empty part matches at each position and at
    // the end, so "abc" gives 4.
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + 1))
        ++count;
    return count;
}

}  // namespace tk::terminal::testing
