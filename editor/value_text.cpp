/*
 * Parses the text of number boxes and formats numbers for display; parsing stops at the first
 * character that doesn't fit, so text without a number gives 0.
 */
#include "editor/value_text.h"

#include <algorithm>
#include <limits>

namespace vexlan {
namespace {

// Beyond any 16-bit value, yet far from overflowing a long.
constexpr long kSaturation = 1'000'000'000L;

}  // namespace

long LeadingNumber(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    bool negative = pos < text.size() && text[pos] == '-';
    if (negative) ++pos;
    long value = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
        value = std::min(kSaturation, value * 10 + (text[pos] - '0'));
    return negative ? -value : value;
}

std::int16_t BoxValue(std::string_view text) {
    // Clamped while still a long: narrowing 40000 first would wrap it to -25536 instead of giving
    // 32767.
    long value = std::clamp<long>(LeadingNumber(text), std::numeric_limits<std::int16_t>::min(),
                                  std::numeric_limits<std::int16_t>::max());
    return static_cast<std::int16_t>(value);
}

std::string ValueText(int value) {
    return std::to_string(value);
}

std::string GroupedText(std::int64_t value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    // Working from the right keeps the remaining positions valid: 1234567 becomes 1234,567, then
    // 1,234,567. Stopping at 3 keeps 123456 from gaining a leading comma.
    for (std::size_t end = digits.size(); end > 3; end -= 3) digits.insert(end - 3, ",");
    return value < 0 ? "-" + digits : digits;
}

}  // namespace vexlan
