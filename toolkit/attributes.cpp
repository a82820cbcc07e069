/*
 * Checked access to the table of attribute values: a bad index is refused first, then Set
 * normalises or checks the value by the kind of its slot.
 */
#include "toolkit/attributes.h"

#include <string>

#include "toolkit/error.h"

namespace tk {
namespace {

void CheckIndex(int index) {
    if (index < 0 || index >= kAttributeCount)
        throw RuntimeError("Screen attribute index " + std::to_string(index) + " is outside 0-17");
}

}  // namespace

int ScreenAttributes::Get(int index) const {
    CheckIndex(index);
    return values_[static_cast<std::size_t>(index)];
}

void ScreenAttributes::Set(int index, int value) {
    CheckIndex(index);
    if (IsFlag(index)) {
        // Any number is accepted here: 5 is stored as -1.
        value = value != 0 ? -1 : 0;
    } else if (index == kAttrDesktopChar) {
        if (value < 0 || value > 255)
            throw RuntimeError("Fill character " + std::to_string(value) + " is outside 0-255");
    } else if (value < 0 || value > 15) {
        throw RuntimeError("Colour " + std::to_string(value) + " is outside 0-15");
    }
    auto& slot = values_[static_cast<std::size_t>(index)];
    slot = static_cast<std::int16_t>(value);
    // Runs after the store, so Get already returns the new value; an unchanged value is announced
    // too.
    if (onChange) onChange(index);
}

}  // namespace tk
