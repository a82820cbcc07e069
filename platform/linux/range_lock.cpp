// Linux's open file description locks: held by the open file, so two open
// files of one program wait for each other, and closing another descriptor
// of the file drops nothing.
#include "platform/posix/range_lock.h"

#include <unistd.h>

namespace platform {

int TryRangeLock(int fd, const struct flock& range) {
    struct flock asked = range;
    return ::fcntl(fd, F_OFD_SETLK, &asked);
}

int CloseLockable(int fd) {
    return ::close(fd);
}

}  // namespace platform
