#pragma once

#include "platform/clock.h"

namespace tk {

// The clock of input deadlines (a lone Esc's wait, a held mouse button's
// repeat): the platform's monotonic one, so a change of the wall clock moves
// no deadline.
using Clock = platform::Clock;

}  // namespace tk
