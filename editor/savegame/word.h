#pragma once

// Every number of a saved game is a 16-bit signed word, little-endian.

#include <cstdint>

namespace vexlan {

constexpr std::int16_t DecodeWord(const unsigned char* bytes) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
}

constexpr void EncodeWord(unsigned char* bytes, std::int16_t value) {
    const auto bits = static_cast<std::uint16_t>(value);
    bytes[0] = static_cast<unsigned char>(bits & 0xFF);
    bytes[1] = static_cast<unsigned char>(bits >> 8);
}

}  // namespace vexlan
