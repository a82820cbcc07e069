#include "editor/savegame/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vexlan::file_access {
namespace {

constexpr int kCommonFlags = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

std::string NotRegularReason(mode_t mode) {
    if (S_ISDIR(mode)) return std::strerror(EISDIR);
    return "not a regular file";
}

int OpenRetrying(const char* path, int flags) {
    int fd;
    do {
        fd = ::open(path, flags);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Reading only: avoid touching the access time where the system lets us.
int OpenForReading(const char* path) {
#ifdef O_NOATIME
    int fd = OpenRetrying(path, O_RDONLY | kCommonFlags | O_NOATIME);
    if (fd >= 0 || errno != EPERM) return fd;
#endif
    return OpenRetrying(path, O_RDONLY | kCommonFlags);
}

}  // namespace

OpenedFile OpenRegularFile(const std::filesystem::path& path, bool wantWrite) {
    OpenedFile result;
    struct stat info {};
    // Checked before opening so that no FIFO or device is ever opened.
    if (::stat(path.c_str(), &info) != 0) {
        result.reason = std::strerror(errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.reason = NotRegularReason(info.st_mode);
        return result;
    }
    int fd = -1;
    if (wantWrite) fd = OpenRetrying(path.c_str(), O_RDWR | kCommonFlags);
    if (fd < 0) {
        fd = OpenForReading(path.c_str());
        result.readOnly = true;
    }
    if (fd < 0) {
        result.reason = std::strerror(errno);
        return result;
    }
    // The name may have been replaced between the check and the open.
    if (::fstat(fd, &info) != 0) {
        result.reason = std::strerror(errno);
        Close(fd);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.reason = NotRegularReason(info.st_mode);
        Close(fd);
        return result;
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    result.fd = fd;
    return result;
}

void ReadAt(int fd, std::int64_t offset, unsigned char* bytes, std::int64_t count) {
    std::memset(bytes, 0, static_cast<std::size_t>(count));
    std::int64_t done = 0;
    while (done < count) {
        ssize_t got = ::pread(fd, bytes + done, static_cast<std::size_t>(count - done),
                              static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return;
        done += got;
    }
}

int SyncData(int fd) {
    int rc;
    do {
        rc = ::fdatasync(fd);
    } while (rc != 0 && errno == EINTR);
    // EINVAL: this file system cannot sync; the data is with the system anyway.
    if (rc != 0 && errno != EINVAL) return errno;
    return 0;
}

void Close(int fd) {
    if (fd >= 0) ::close(fd);
}

}  // namespace vexlan::file_access
