#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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

// The UTF-8 form of one character, made by the compiler where it can.
struct Utf8Bytes {
    std::array<char, 4> bytes{};
    std::uint8_t size = 0;
    constexpr std::string_view View() const { return {bytes.data(), size}; }
};
constexpr Utf8Bytes EncodeUtf8(char32_t ch) {
    Utf8Bytes out;
    auto put = [&out](char32_t byte) { out.bytes[out.size++] = static_cast<char>(byte); };
    if (ch < 0x80) {
        put(ch);
    } else if (ch < 0x800) {
        put(0xC0 | (ch >> 6));
        put(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        put(0xE0 | (ch >> 12));
        put(0x80 | ((ch >> 6) & 0x3F));
        put(0x80 | (ch & 0x3F));
    } else {
        put(0xF0 | (ch >> 18));
        put(0x80 | ((ch >> 12) & 0x3F));
        put(0x80 | ((ch >> 6) & 0x3F));
        put(0x80 | (ch & 0x3F));
    }
    return out;
}

// Appends the UTF-8 form of one character.
void AppendUtf8(std::string& out, char32_t ch);

}  // namespace tk
