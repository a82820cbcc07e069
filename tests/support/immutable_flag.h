#pragma once

// The file system's immutable flag (what chattr +i sets): not even the
// superuser may write, rename or remove an entry that carries it.

#ifdef __linux__
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include <filesystem>

namespace vexlan::support {

#ifndef __linux__
// Windows has no such flag, and the other systems' (chflags) is not tried.
inline bool SetImmutableFlag(const std::filesystem::path& /*path*/, bool /*on*/) {
    return false;
}
#else

// Sets or clears the flag on a file or directory; false where this file
// system or user cannot. O_NONBLOCK keeps a FIFO from blocking the open.
inline bool SetImmutableFlag(const std::filesystem::path& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}
#endif

}  // namespace vexlan::support
