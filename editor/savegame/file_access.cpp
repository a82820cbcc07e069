#include "editor/savegame/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vexlan::file_access {
namespace {

constexpr int kCommonFlags = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

ReadCall g_readCall = ::pread;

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
    // The superuser may open a file of mode 0444 for writing; its owner meant it read-only.
    if (wantWrite && !HasNoWriteBits(info.st_mode))
        fd = OpenRetrying(path.c_str(), O_RDWR | kCommonFlags);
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

bool HasNoWriteBits(mode_t mode) {
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

int ReadAt(int fd, std::int64_t offset, unsigned char* bytes, std::int64_t count) {
    std::memset(bytes, 0, static_cast<std::size_t>(count));
    std::int64_t done = 0;
    while (done < count) {
        ssize_t got = g_readCall(fd, bytes + done, static_cast<std::size_t>(count - done),
                                 static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int failure = errno;
            // Half a word from before the failure is no value either.
            std::memset(bytes, 0, static_cast<std::size_t>(count));
            return failure;
        }
        if (got == 0) return 0;  // the end of the file
        done += got;
    }
    return 0;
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

ReadCall ReplaceReadCall(ReadCall call) {
    ReadCall previous = g_readCall;
    g_readCall = call != nullptr ? call : ::pread;
    return previous;
}

}  // namespace vexlan::file_access
