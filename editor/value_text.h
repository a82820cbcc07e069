#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vexlan {

// The largest value a number box keeps once it is left.
constexpr int kValueCap = 32767;

// The number a box's text starts with (blanks, an optional minus sign, then
// digits), saturated far beyond the 16-bit range so no text can overflow it;
// 0 when the text starts with no number.
long LeadingNumber(std::string_view text);

// The 16-bit value a box stands for: its leading number held to -32768 ... 32767.
std::int16_t BoxValue(std::string_view text);

// Plain decimal text: "-5", "0", "300".
std::string ValueText(int value);

// A size in bytes as a message shows it, its thousands apart: "59,036".
std::string GroupedText(std::int64_t value);

}  // namespace vexlan
