#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tk {

// One character read from the start of UTF-8 bytes.
struct Utf8Char {
    enum Status {
        kValid,
        kInvalid,     // `length` bytes form no character and are to be passed over
        kIncomplete,  // the bytes end inside a sequence that is sound so far
    };
    Status status = kInvalid;
    char32_t ch = 0;
    std::size_t length = 1;
};

// Decodes the character at the start of `bytes` (not empty), strictly: an
// overlong form, a surrogate or a value above U+10FFFF is invalid, so one
// character has one spelling and nothing hides behind another's bytes.
Utf8Char DecodeUtf8(std::string_view bytes);

// Appends the UTF-8 form of one character.
void AppendUtf8(std::string& out, char32_t ch);

}  // namespace tk
