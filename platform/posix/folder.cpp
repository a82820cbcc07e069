/*
 * Works on a folder through an open directory descriptor, so entries are reached relative to the
 * folder itself even if its path is renamed or replaced meanwhile. OpenFolder checks the kind and
 * owner before handing out a Folder, whose methods then pass names to the *at calls.
 * CreateTemporary and NameNew fit together: the first makes a file under a random name, the second
 * gives it a new name while refusing one that is taken. Entries that are links are examined as
 * themselves, not followed.
 */
#include "platform/folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

namespace platform {
namespace {

int Descriptor(std::intptr_t handle) {
    return static_cast<int>(handle);
}

Error LastError() {
    return Error::FromSystem(errno);
}

FileKind KindOf(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::kRegular;
    if (S_ISDIR(mode)) return FileKind::kDirectory;
    if (S_ISLNK(mode)) return FileKind::kLink;
    return FileKind::kOther;
}

// What `name` in `dir` is, a link as itself; empty when it is not there.
std::optional<struct stat> EntryStatus(int dir, const char* name) {
    struct stat info {};
    // Every failure comes back as empty, not just a missing name; errno is left set, and
    // RemoveFile reports it.
    if (::fstatat(dir, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    return info;
}

// Closes its descriptor on every way out of a function unless Release has taken it. It may hold -1
// after a failed open, so callers check Get first. Copies are forbidden because two owners would
// close the same number twice.
class OwnedDescriptor {
  public:
    explicit OwnedDescriptor(int fd) : fd_(fd) {}
    ~OwnedDescriptor() {
        if (fd_ >= 0) (void)::close(fd_);
    }
    OwnedDescriptor(const OwnedDescriptor&) = delete;
    OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;
    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

int OpenDirectoryAt(int parent, const char* name) {
    int fd;
    do {
        // With these flags a link or a plain file under the name fails to open; OpenFolder then
        // looks at the entry to tell which it was.
        fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

// Hands back a folder, a refusal or an error. Only the last component, `name`, is ever made; the
// parent must already exist.
OpenedFolder OpenFolder(const std::filesystem::path& parent, const std::string& name, bool make) {
    OpenedFolder opened;
    // The game directory itself may be reached through a link: the user chose it.
    OwnedDescriptor dir(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0) {
        opened.error = LastError();
        return opened;
    }
    int fd = OpenDirectoryAt(dir.Get(), name.c_str());
    if (fd < 0 && errno == ENOENT && make) {
        if (::mkdirat(dir.Get(), name.c_str(), 0777) == 0) {
            // EEXIST means somebody else made it since the first try: it is opened below like any
            // existing folder, and made stays false.
            opened.made = true;
        } else if (errno != EEXIST) {
            opened.error = LastError();
            opened.makeFailed = true;
            return opened;
        }
        fd = OpenDirectoryAt(dir.Get(), name.c_str());
    }
    if (fd < 0) {
        // EntryStatus may overwrite errno, so openat's reason is kept first.
        const int failure = errno;
        const std::optional<struct stat> entry = EntryStatus(dir.Get(), name.c_str());
        if (entry && S_ISLNK(entry->st_mode))
            opened.refusal = FolderRefusal::kLink;
        else if (entry && !S_ISDIR(entry->st_mode))
            opened.refusal = FolderRefusal::kNotAFolder;
        else
            opened.error = Error::FromSystem(failure);
        return opened;
    }
    // Owns fd from here, so the returns below close it. RemoveIfEmpty later takes the folder's
    // name from this path.
    Folder folder(fd, parent / name);
    struct stat info {};
    // Asks the descriptor rather than the name, so the owner checked is that of the folder
    // actually opened.
    if (::fstat(fd, &info) != 0) {
        opened.error = LastError();
        return opened;
    }
    // Another user's folder could hand our copies to them, or take them away.
    if (info.st_uid != ::geteuid() && info.st_uid != 0) {
        opened.refusal = FolderRefusal::kOtherOwner;
        return opened;
    }
    opened.folder = std::move(folder);
    return opened;
}

Folder::~Folder() {
    if (IsOpen()) (void)::close(Descriptor(handle_));
}

bool Folder::IgnoresCase() {
    return false;
}

Result<std::vector<FolderEntry>> Folder::List() const {
    // closedir also closes the descriptor beneath it, so the listing gets a copy and handle_ stays
    // open.
    const int copy = ::dup(Descriptor(handle_));
    if (copy < 0) return LastError();
    DIR* entries = ::fdopendir(copy);
    if (entries == nullptr) {
        const Error failure = LastError();
        (void)::close(copy);
        return failure;
    }
    // The copy shares the handle's place in the listing: from the start.
    ::rewinddir(entries);
    std::vector<FolderEntry> found;
    for (;;) {
        // readdir returns null both at the end and on failure, and only errno tells them apart.
        // EntryStatus may have set it in the previous round.
        errno = 0;
        const dirent* entry = ::readdir(entries);
        if (entry == nullptr) break;
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::optional<struct stat> info = EntryStatus(Descriptor(handle_), entry->d_name);
        // Gone since it was listed: nothing to count.
        if (info) found.push_back({std::string(name), KindOf(info->st_mode)});
    }
    // Kept before closedir can change it.
    const int failure = errno;
    (void)::closedir(entries);
    if (failure != 0) return Error::FromSystem(failure);
    // The system lists entries in no particular order; sorting by bytes makes the result
    // repeatable, with "B" before "a".
    std::sort(found.begin(), found.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return found;
}

// `name` receives each name as it is tried, so on success it holds the one created. Stem "save"
// and random value 255 give "save.tmp00000000000000ff".
Result<File> Folder::CreateTemporary(const std::string& stem, std::uint32_t mode,
                                     std::string& name) {
    Error error = Error::Of(ErrorKind::kExists);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::uint64_t random = 0;
        if (Error failure = FillRandom(&random, sizeof random); failure.Failed()) return failure;
        // Sixteen hex digits for 64 bits, and the closing null.
        char suffix[17];
        (void)std::snprintf(suffix, sizeof suffix, "%016llx",
                            static_cast<unsigned long long>(random));
        name = stem + ".tmp" + suffix;
        int fd;
        do {
            fd = ::openat(Descriptor(handle_), name.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          static_cast<mode_t>(mode & 0666U));
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0) return File(fd, true);
        error = LastError();
        // Only a name already taken is worth another random number; after 100 of those, kExists is
        // returned.
        if (error.Kind() != ErrorKind::kExists) return error;
    }
    return error;
}

// linkat fails when `to` exists, so checking and naming are one step, where a rename would replace
// the file there. For a moment both names lead to the file. Failing to remove the old one is not
// reported, since the new name is already in place.
Error Folder::NameNew(const std::string& from, const std::string& to) {
    const int dir = Descriptor(handle_);
    if (::linkat(dir, from.c_str(), dir, to.c_str(), 0) != 0) {
        // A file system without hard links (FAT, some shares): a rename,
        // once nothing has the name.
        if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EMLINK &&
            errno != ENOSYS)
            return LastError();
        if (EntryStatus(dir, to.c_str())) return Error::Of(ErrorKind::kExists);
        if (::renameat(dir, from.c_str(), dir, to.c_str()) != 0) return LastError();
        return {};
    }
    (void)::unlinkat(dir, from.c_str(), 0);
    return {};
}

Error Folder::RemoveFile(const std::string& name) {
    const std::optional<struct stat> info = EntryStatus(Descriptor(handle_), name.c_str());
    if (!info) return LastError();
    if (!S_ISREG(info->st_mode)) return Error::Of(ErrorKind::kNotRegular);
    // Should a folder take its place meanwhile, unlinkat refuses it; a link
    // would go itself, never what it leads to.
    if (::unlinkat(Descriptor(handle_), name.c_str(), 0) != 0) return LastError();
    return {};
}

Result<std::int64_t> Folder::FreeBytes() const {
    struct statvfs disk {};
    if (::fstatvfs(Descriptor(handle_), &disk) != 0) return LastError();
    // f_bavail leaves out blocks reserved for the superuser and counts in units of f_frsize: 1000
    // blocks of 4096 are 4096000 bytes.
    return static_cast<std::int64_t>(disk.f_bavail) * static_cast<std::int64_t>(disk.f_frsize);
}

void Folder::Flush() const {
    (void)::fsync(Descriptor(handle_));
}

// Does not look for entries itself: unlinkat with AT_REMOVEDIR refuses a folder that still has
// some. After any failure the handle stays open and the Folder usable.
Error Folder::RemoveIfEmpty() {
    if (!IsOpen()) return {};
    const int fd = Descriptor(handle_);
    struct stat self {};
    if (::fstat(fd, &self) != 0) return LastError();
    // Through the folder's own parent, wherever it is now, and only while
    // its name there still leads to this folder.
    OwnedDescriptor parent(OpenDirectoryAt(fd, ".."));
    if (parent.Get() < 0) return LastError();
    const std::string name = path_.filename().string();
    const std::optional<struct stat> named = EntryStatus(parent.Get(), name.c_str());
    // If the folder was renamed, or another now has its name, device and inode differ and nothing
    // is removed.
    if (!named || named->st_dev != self.st_dev || named->st_ino != self.st_ino)
        return Error::Of(ErrorKind::kChanged);
    if (::unlinkat(parent.Get(), name.c_str(), AT_REMOVEDIR) != 0) return LastError();
    (void)::close(Descriptor(std::exchange(handle_, kNoHandle)));
    return {};
}

}  // namespace platform
