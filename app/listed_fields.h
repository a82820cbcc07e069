#pragma once

// What --list shows of a colony's fields, shared by the text and JSON forms.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "editor/savegame/colony_fields.h"
#include "toolkit/glyphs.h"

namespace vexlan::listing {

// The coded fields, then the numbers, each in the order the record holds them.
inline constexpr auto kListedFields = [] {
    std::array<const ColonyField*, std::size(kColonyFields)> fields{};
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = &kColonyFields[i];
    std::sort(fields.begin(), fields.end(), [](const ColonyField* a, const ColonyField* b) {
        if (a->Coded() != b->Coded()) return a->Coded();
        return a->offset < b->offset;
    });
    return fields;
}();

// The list's text for a stored code, or null for a code the list has no item for.
inline const char* CodeText(std::int16_t code, const ColonyField& field) {
    return code >= 0 && static_cast<std::size_t>(code) < field.codes.size()
               ? field.codes[static_cast<std::size_t>(code)]
               : nullptr;
}

// Name bytes as the screen shows them, one glyph each.
inline std::string Shown(std::string_view bytes, const tk::GlyphTable& glyphs) {
    std::string text;
    for (char byte : bytes) text += glyphs[static_cast<std::uint8_t>(byte)];
    return text;
}

}  // namespace vexlan::listing
