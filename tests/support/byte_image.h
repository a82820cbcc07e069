#pragma once

// Little-endian 16-bit words and raw texts at absolute offsets of a file
// image held in a string. An offset past the end throws.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vexlan::support {

inline void PutWord(std::string& image, std::int64_t offset, int value) {
    const auto bits = static_cast<std::uint16_t>(value);
    image.at(static_cast<std::size_t>(offset)) = static_cast<char>(bits & 0xFF);
    image.at(static_cast<std::size_t>(offset) + 1) = static_cast<char>(bits >> 8);
}

inline void PutText(std::string& image, std::int64_t offset, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        image.at(static_cast<std::size_t>(offset) + i) = text[i];
}

inline std::int16_t WordAt(const std::string& image, std::int64_t offset) {
    const auto low = static_cast<unsigned char>(image.at(static_cast<std::size_t>(offset)));
    const auto high = static_cast<unsigned char>(image.at(static_cast<std::size_t>(offset) + 1));
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

}  // namespace vexlan::support
