#pragma once

// Lets go of a range of a saved game taken with LockForWriting when the
// write's scope ends, however it ends. Uses no toolkit code.

#include <cstdint>

#include "platform/file.h"

namespace vexlan {

struct RangeUnlock {
    platform::File& file;
    std::int64_t offset;
    std::int64_t count;
    bool held;  // false where the file system keeps no locks
    ~RangeUnlock() {
        if (held) file.Unlock(offset, count);
    }
};

}  // namespace vexlan
