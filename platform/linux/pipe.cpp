/*
 * Makes a pipe whose ends are close-on-exec from the start.
 */
#include "platform/posix/pipe.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {

int MakePipe(int ends[2], bool nonBlocking) {
    return ::pipe2(ends, O_CLOEXEC | (nonBlocking ? O_NONBLOCK : 0));
}

}  // namespace platform
