#pragma once

// Makes a file one the program may not write, and undoes it afterwards: the
// immutable flag as root (who writes past permissions), read-only otherwise.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace vexlan::testing {

class UnwritableFile {
  public:
    explicit UnwritableFile(std::filesystem::path file) : file_(std::move(file)) {
        if (::geteuid() == 0) {
            immutable_ = SetImmutable(true);
            ok_ = immutable_;
        } else {
            ok_ = ::chmod(file_.c_str(), 0444) == 0;
        }
    }
    ~UnwritableFile() {
        if (immutable_)
            SetImmutable(false);
        else
            ::chmod(file_.c_str(), 0644);
    }
    UnwritableFile(const UnwritableFile&) = delete;
    UnwritableFile& operator=(const UnwritableFile&) = delete;

    // False when this file system cannot make the file unwritable: skip the test.
    bool Ok() const { return ok_; }

  private:
    bool SetImmutable(bool on) const {
        int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

    std::filesystem::path file_;
    bool immutable_ = false;
    bool ok_ = false;
};

}  // namespace vexlan::testing
