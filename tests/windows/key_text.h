#pragma once

#include <optional>
#include <string>

#include "toolkit/input.h"

namespace tk::windows::testing {

// A key as a short line, so a mismatch shows what came instead.
inline std::string KeyText(const std::optional<KeyEvent>& key) {
    if (!key) return "nothing";
    return "key " + std::to_string(key->keyCode) + " ch " + std::to_string(key->ch) + " shift " +
           std::to_string(key->shift);
}

}  // namespace tk::windows::testing
