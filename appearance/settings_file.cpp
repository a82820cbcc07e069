#include "appearance/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <limits>

#include "platform/posix/write_all.h"

namespace vexlan {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool ParseInt16(std::string_view text, int& value) {
    if (text.empty()) return false;
    int parsed = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    if (parsed < std::numeric_limits<std::int16_t>::min() ||
        parsed > std::numeric_limits<std::int16_t>::max())
        return false;
    value = parsed;
    return true;
}

// Closes the descriptor on every path out.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // The close result counts: on some file systems a failed write shows only here.
    bool Close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

// The whole of `bytes` at `offset`, through the program's one write loop.
bool WriteAllAt(int fd, std::string_view bytes, off_t offset) {
    return platform::WriteAllAt(fd, offset, bytes.data(), bytes.size()) == 0;
}

bool ReadAllAt(int fd, std::string& bytes, off_t offset) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done,
                              offset + static_cast<off_t>(done));
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// A new file beside the target, created exclusively so nothing else is overwritten.
FileDescriptor CreateTemporary(const std::filesystem::path& file, std::filesystem::path& temp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = file;
        temp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) return FileDescriptor(fd);
    }
    return FileDescriptor(-1);
}

void SyncDirectory(const std::filesystem::path& file) {
    std::filesystem::path dir = file.parent_path();
    if (dir.empty()) dir = ".";
    FileDescriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Best effort: the file's data is already on disk and the rename is atomic.
    if (fd.Valid()) (void)::fsync(fd.Get());
}

}  // namespace

std::string FormatSettingsValue(int value) {
    std::string line = value < 0 ? "-" : " ";
    long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
    line += std::to_string(magnitude);
    line += ' ';
    return line;
}

std::string FormatSettingsText(const tk::AttributeValues& attributes, int wallpaper) {
    std::string text;
    for (std::int16_t value : attributes) text += FormatSettingsValue(value) + "\r\n";
    text += FormatSettingsValue(wallpaper) + "\r\n";
    return text;
}

std::vector<int> ParseSettingsText(std::string_view text) {
    std::vector<int> values;
    while (static_cast<int>(values.size()) < kSettingsValueCount && !text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        int value = 0;
        if (!ParseInt16(Trimmed(line), value)) break;
        values.push_back(value);
    }
    return values;
}

std::vector<int> ReadSettingsValues(const std::filesystem::path& file) {
    // Non-blocking, so a FIFO or device by that name cannot hang the start-up.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.Valid()) return {};
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return {};

    std::string text(kSettingsReadLimit + 1, '\0');
    std::size_t size = 0;
    while (size < text.size()) {
        ssize_t got = ::read(fd.Get(), text.data() + size, text.size() - size);
        if (got < 0) {
            if (errno == EINTR) continue;
            return {};
        }
        if (got == 0) break;
        size += static_cast<std::size_t>(got);
    }
    text.resize(size);
    if (size > kSettingsReadLimit) {
        // Cut the line the limit ran into: a line that long is no number anyway.
        std::size_t lastEnd = text.rfind('\n', kSettingsReadLimit - 1);
        text.resize(lastEnd == std::string::npos ? 0 : lastEnd + 1);
    }
    return ParseSettingsText(text);
}

namespace {

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Rewrites the file itself, for a directory that takes no new files. The old
// bytes the new text covers are kept aside first; the new text goes over
// them, and only then is the file cut to the new length. If any step fails the
// old bytes and length are put back, so a failure never leaves less than the
// old file.
bool RewriteInPlace(const std::filesystem::path& file, const struct stat& existing,
                    std::string_view bytes) {
    FileDescriptor fd(
        ::open(file.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.Valid()) return false;
    // Whatever took the name since it was looked at is not the file we checked.
    struct stat opened {};
    if (::fstat(fd.Get(), &opened) != 0 || !S_ISREG(opened.st_mode) || !SameFile(opened, existing))
        return false;
    const off_t oldSize = opened.st_size;
    std::string covered(std::min(bytes.size(), static_cast<std::size_t>(oldSize)), '\0');
    if (!ReadAllAt(fd.Get(), covered, 0)) return false;

    const auto newSize = static_cast<off_t>(bytes.size());
    bool ok = WriteAllAt(fd.Get(), bytes, 0) &&
              (newSize >= oldSize || ::ftruncate(fd.Get(), newSize) == 0) && ::fsync(fd.Get()) == 0;
    if (!ok) {
        // Best effort; the save is reported as failed whatever this achieves.
        if (WriteAllAt(fd.Get(), covered, 0) && ::ftruncate(fd.Get(), oldSize) == 0)
            (void)::fsync(fd.Get());
    }
    return fd.Close() && ok;
}

// Gives the new file the old one's owner, group and mode before it takes the
// old one's place, so replacing it (as the superuser, say) locks nobody out.
bool TakeOverOwnerAndMode(int fd, const struct stat& existing) {
    struct stat created {};
    if (::fstat(fd, &created) != 0) return false;
    if ((created.st_uid != existing.st_uid || created.st_gid != existing.st_gid) &&
        ::fchown(fd, existing.st_uid, existing.st_gid) != 0)
        return false;
    return ::fchmod(fd, existing.st_mode & 07777) == 0;
}

}  // namespace

bool ReplaceSettingsFile(const std::filesystem::path& file, std::string_view bytes) {
    struct stat existing {};
    bool exists = ::lstat(file.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) return false;
    if (exists) {
        // A link is never written through: its target could be anything the
        // user may write (a game directory from someone else could point it
        // at a shell profile). Anything else that is no regular file is not
        // ours to replace either: renaming over it would destroy it.
        if (!S_ISREG(existing.st_mode)) return false;
        // A read-only file stays as it is, as the user set it; a file without
        // write bits counts as read-only even for the superuser.
        if ((existing.st_mode & 0222) == 0) return false;
        if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
            return false;
    }

    std::filesystem::path temp;
    FileDescriptor fd = CreateTemporary(file, temp);
    if (!fd.Valid()) {
        // A directory we may not add to still lets a writable file be rewritten in place.
        return exists && (errno == EACCES || errno == EPERM) &&
               RewriteInPlace(file, existing, bytes);
    }
    if (exists && !TakeOverOwnerAndMode(fd.Get(), existing)) {
        // The new file could not be made the old one's equal: keep the old
        // file, with its owner and mode, and write into it instead.
        (void)fd.Close();
        ::unlink(temp.c_str());
        return RewriteInPlace(file, existing, bytes);
    }

    bool ok = WriteAllAt(fd.Get(), bytes, 0) && ::fsync(fd.Get()) == 0;
    ok = fd.Close() && ok;
    ok = ok && ::rename(temp.c_str(), file.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncDirectory(file);
    return true;
}

}  // namespace vexlan
