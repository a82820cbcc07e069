#pragma once

// The clock every deadline of the program is on: monotonic, unaffected by
// the date being set.

#include <chrono>

namespace platform {

using Clock = std::chrono::steady_clock;

}  // namespace platform
