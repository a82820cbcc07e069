#pragma once

// Makes a file or directory one this process may not write, and undoes it
// when destroyed: the immutable flag for the superuser (whom permissions do
// not stop), the mode's write bits for anyone else.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "platform/error.h"

#ifdef _WIN32
namespace vexlan::support {

// On Windows a file whose read-only attribute is set; a directory cannot be
// made unwritable so (Windows ignores the attribute there): Active is false.
class UnwritableFile {
  public:
    explicit UnwritableFile(std::filesystem::path path) : path_(std::move(path)) {
        namespace fs = std::filesystem;
        std::error_code error;
        if (!fs::is_regular_file(path_, error)) return;
        fs::permissions(path_,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove, error);
        readOnly_ = !error;
        // The attribute itself is the refusal on Windows (Wine run as root
        // would let the C library write all the same; the program does not).
        active_ = readOnly_ && (fs::status(path_, error).permissions() & fs::perms::owner_write) ==
                                   fs::perms::none;
        if (!active_) Undo();
    }
    ~UnwritableFile() { Undo(); }
    UnwritableFile(const UnwritableFile&) = delete;
    UnwritableFile& operator=(const UnwritableFile&) = delete;
    bool Active() const { return active_; }
    // The reason a write to it is refused with.
    std::string Reason() const { return "the file is read-only"; }

  private:
    void Undo() {
        namespace fs = std::filesystem;
        if (!readOnly_) return;
        std::error_code error;
        fs::permissions(path_, fs::perms::owner_write, fs::perm_options::add, error);
        if (error) ADD_FAILURE() << "cannot make " << path_ << " writable again";
        readOnly_ = false;
    }

    std::filesystem::path path_;
    bool readOnly_ = false;
    bool active_ = false;
};

}  // namespace vexlan::support
#else
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "support/immutable_flag.h"

namespace vexlan::support {

class UnwritableFile {
  public:
    explicit UnwritableFile(std::filesystem::path path) : path_(std::move(path)) {
        struct stat info {};
        if (::geteuid() == 0) {
            immutable_ = SetImmutableFlag(path_, true);
        } else if (::stat(path_.c_str(), &info) == 0) {
            mode_ = info.st_mode & 07777;
            chmodded_ = ::chmod(path_.c_str(), mode_ & ~0222) == 0;
        }
        // Only what really refuses a write counts.
        active_ = (immutable_ || chmodded_) && ::access(path_.c_str(), W_OK) != 0;
        if (!active_) Undo();
    }
    ~UnwritableFile() { Undo(); }
    UnwritableFile(const UnwritableFile&) = delete;
    UnwritableFile& operator=(const UnwritableFile&) = delete;

    // False, with nothing left changed, where this file system cannot make
    // the entry unwritable: the test should skip.
    bool Active() const { return active_; }
    // The reason a write to it is refused with: the system's for an
    // immutable file, the program's own for one without write bits.
    std::string Reason() const {
        return immutable_ ? platform::Error::FromSystem(EPERM).Reason() : "the file is read-only";
    }

  private:
    void Undo() {
        if (immutable_ && SetImmutableFlag(path_, false)) immutable_ = false;
        if (chmodded_ && ::chmod(path_.c_str(), mode_) == 0) chmodded_ = false;
        // Left as it is, the entry would outlive the test and trouble the next one.
        if (immutable_ || chmodded_) ADD_FAILURE() << "cannot make " << path_ << " writable again";
    }

    std::filesystem::path path_;
    mode_t mode_ = 0;
    bool immutable_ = false;
    bool chmodded_ = false;
    bool active_ = false;
};

}  // namespace vexlan::support
#endif
