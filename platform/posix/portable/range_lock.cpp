// POSIX's record locks belong to the process: the system keeps other
// programs out, but not a second open file of this one, and closing any
// descriptor of the file drops all of the process's locks on it. So the
// program keeps its own table of which open file holds which range: another
// open file of the same file finds a range held as another program would,
// and after a close the ranges its other open files hold are taken again.
// Between that close and the taking again another program may get in; only
// the files the platform itself opens are known here.
#include "platform/posix/range_lock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {
namespace {

struct HeldRange {
    dev_t device;
    ino_t inode;
    int fd;
    off_t start;
    off_t end;  // past the last byte; 0: to the end of the file, however long
};

std::mutex g_mutex;
std::vector<HeldRange> g_held;

bool Overlap(off_t start, off_t end, const HeldRange& held) {
    const bool beforeHeldEnds = held.end == 0 || start < held.end;
    const bool afterHeldStarts = end == 0 || held.start < end;
    return beforeHeldEnds && afterHeldStarts;
}

// Only ranges from the start of the file, as the platform asks for them.
off_t EndOf(const struct flock& range) {
    return range.l_len == 0 ? 0 : range.l_start + range.l_len;
}

}  // namespace

int TryRangeLock(int fd, const struct flock& range) {
    struct stat file {};
    if (::fstat(fd, &file) != 0) return -1;
    const off_t start = range.l_start;
    const off_t end = EndOf(range);
    const std::lock_guard<std::mutex> hold(g_mutex);
    if (range.l_type == F_UNLCK) {
        std::erase_if(g_held, [&](const HeldRange& held) {
            return held.fd == fd && held.start == start && held.end == end;
        });
    } else {
        for (const HeldRange& held : g_held)
            if (held.device == file.st_dev && held.inode == file.st_ino && held.fd != fd &&
                Overlap(start, end, held)) {
                errno = EAGAIN;
                return -1;
            }
    }
    struct flock asked = range;
    if (::fcntl(fd, F_SETLK, &asked) != 0) return -1;
    if (range.l_type != F_UNLCK) g_held.push_back({file.st_dev, file.st_ino, fd, start, end});
    return 0;
}

int CloseLockable(int fd) {
    struct stat file {};
    const bool known = ::fstat(fd, &file) == 0;
    const std::lock_guard<std::mutex> hold(g_mutex);
    const int closed = ::close(fd);
    std::erase_if(g_held, [fd](const HeldRange& held) { return held.fd == fd; });
    if (!known) return closed;
    for (const HeldRange& held : g_held) {
        if (held.device != file.st_dev || held.inode != file.st_ino) continue;
        struct flock again {};
        again.l_type = F_WRLCK;
        again.l_whence = SEEK_SET;
        again.l_start = held.start;
        again.l_len = held.end == 0 ? 0 : held.end - held.start;
        (void)::fcntl(held.fd, F_SETLK, &again);
    }
    return closed;
}

}  // namespace platform
