#pragma once

#include <chrono>

namespace tk {

// The clock of input deadlines (a lone Esc's wait, a held mouse button's
// repeat): monotonic, so a change of the wall clock moves no deadline.
using Clock = std::chrono::steady_clock;

}  // namespace tk
