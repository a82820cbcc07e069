/*
 * Makes the pipe first, then sets close-on-exec and, if asked, non-blocking on each end; if any
 * step fails, both ends are closed.
 */
#include "platform/posix/pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

bool AddFlag(int fd, int get, int set, int flag) {
    // Setting replaces all the flags, so the present ones are read and kept.
    const int flags = ::fcntl(fd, get);
    return flags >= 0 && ::fcntl(fd, set, flags | flag) == 0;
}

}  // namespace

int MakePipe(int ends[2], bool nonBlocking) {
    if (::pipe(ends) != 0) return -1;
    for (int i = 0; i < 2; ++i) {
        if (AddFlag(ends[i], F_GETFD, F_SETFD, FD_CLOEXEC) &&
            (!nonBlocking || AddFlag(ends[i], F_GETFL, F_SETFL, O_NONBLOCK)))
            continue;
        const int failure = errno;
        ::close(ends[0]);
        ::close(ends[1]);
        errno = failure;
        return -1;
    }
    return 0;
}

}  // namespace platform
