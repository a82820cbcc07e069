/*
 * Renders raw terminal output readable and counts substrings in it, using stateless helpers.
 */
#include "terminal/describe.h"

#include <cstdio>

namespace tk::terminal::testing {

std::string Printable(std::string_view bytes) {
    std::string text;
    for (char c : bytes) {
        // A signed char from 0x80 up would otherwise widen to a negative int and print as
        // ffffff9b, not 9b.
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
    // Resuming one past each match finds "aa" twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + 1))
        ++count;
    return count;
}

}  // namespace tk::terminal::testing
