/*
 * Converts text between UTF-8 and code page 437 bytes. Both directions rest on Cp437ToUnicode: one
 * calls it for each byte, the other looks characters up in a reverse map that is built from it on
 * first use and then kept.
 */
#include "toolkit/cp437.h"

#include <array>
#include <unordered_map>

namespace tk {
namespace {

const std::unordered_map<char32_t, int>& ReverseTable() {
    static const std::unordered_map<char32_t, int> table = [] {
        std::unordered_map<char32_t, int> map;
        // Later codes never override earlier ones, so the blank maps to 32.
        map.emplace(U' ', 32);
        for (int code = 255; code >= 0; --code) {
            char32_t glyph = Cp437ToUnicode(static_cast<std::uint8_t>(code));
            if (glyph != U' ') map[glyph] = code;
        }
        map[U'\u00A0'] = 255;
        map[U'\u03B2'] = 225;  // beta is often typed for sharp s
        return map;
    }();
    return table;
}

}  // namespace

int UnicodeToCp437(char32_t ch) {
    const auto& table = ReverseTable();
    auto found = table.find(ch);
    return found == table.end() ? -1 : found->second;
}

std::string Utf8FromCp437(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    for (char byte : cp437) AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(byte)));
    return out;
}

std::string Cp437FromUtf8(std::string_view utf8) {
    std::string out;
    while (!utf8.empty()) {
        Utf8Char next = DecodeUtf8(utf8);
        // ASCII skips the map, so a newline stays byte 10; U+25D9, the picture of 10, also gives
        // 10, but through the map.
        int code = next.status != Utf8Char::kValid ? -1
                   : next.ch < 0x80                ? static_cast<int>(next.ch)
                                                   : UnicodeToCp437(next.ch);
        out.push_back(code < 0 ? '?' : static_cast<char>(code));
        // The length must be at least 1 for bad bytes too, or the loop would not end.
        utf8.remove_prefix(next.length);
    }
    return out;
}

}  // namespace tk
