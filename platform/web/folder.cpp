// The folder on a page: emscripten's in-memory file system, where
// game_folder.js sends back to the player's folder the changes made by
// path (mkdir, rename, unlink, rmdir, and a file's bytes when it is flushed
// or closed) but none made relative to a directory's descriptor. So here
// everything is done by path; a page runs nothing else that could change a
// name between a look and a change, and knows no links or other users.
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

// errno is overwritten by the next failing call, so this has to run straight after the call it
// reports, before any cleanup.
Error LastError() {
    return Error::FromSystem(errno);
}

FileKind KindOf(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::kRegular;
    if (S_ISDIR(mode)) return FileKind::kDirectory;
    if (S_ISLNK(mode)) return FileKind::kLink;
    return FileKind::kOther;
}

// Looks at the name itself with lstat, so a link shows up as a link and not as its target. An
// empty result leaves errno as lstat set it, and the callers read it from there.
std::optional<struct stat> EntryStatus(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
    return info;
}

}  // namespace

OpenedFolder OpenFolder(const std::filesystem::path& parent, const std::string& name, bool make) {
    OpenedFolder opened;
    const std::filesystem::path path = parent / name;
    std::optional<struct stat> entry = EntryStatus(path);
    // Only a missing name is made; any other failure of the look, such as a forbidden parent,
    // falls through to the error below. mkdir makes one level, so a missing parent makes it fail.
    if (!entry && errno == ENOENT && make) {
        if (::mkdir(path.c_str(), 0777) != 0) {
            opened.error = LastError();
            opened.makeFailed = true;
            return opened;
        }
        opened.made = true;
        entry = EntryStatus(path);
    }
    if (!entry) {
        opened.error = LastError();
        return opened;
    }
    if (S_ISLNK(entry->st_mode)) {
        opened.refusal = FolderRefusal::kLink;
        return opened;
    }
    if (!S_ISDIR(entry->st_mode)) {
        opened.refusal = FolderRefusal::kNotAFolder;
        return opened;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        opened.error = LastError();
        return opened;
    }
    opened.folder = Folder(fd, path);
    return opened;
}

Folder::~Folder() {
    if (IsOpen()) (void)::close(static_cast<int>(handle_));
}

bool Folder::IgnoresCase() {
    return false;
}

Result<std::vector<FolderEntry>> Folder::List() const {
    DIR* entries = ::opendir(path_.c_str());
    if (entries == nullptr) return LastError();
    std::vector<FolderEntry> found;
    for (;;) {
        // readdir returns null both at the end and on failure, and only errno tells them apart. It
        // is cleared every round because the look at the previous entry may have set it.
        errno = 0;
        const dirent* entry = ::readdir(entries);
        if (entry == nullptr) break;
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        // An entry that can no longer be looked at is left out rather than failing the whole list.
        if (const std::optional<struct stat> info = EntryStatus(path_ / entry->d_name))
            found.push_back({std::string(name), KindOf(info->st_mode)});
    }
    const int failure = errno;
    (void)::closedir(entries);
    if (failure != 0) return Error::FromSystem(failure);
    std::sort(found.begin(), found.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return found;
}

Result<File> Folder::CreateTemporary(const std::string& stem, std::uint32_t mode,
                                     std::string& name) {
    Error error = Error::Of(ErrorKind::kExists);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::uint64_t random = 0;
        if (Error failure = FillRandom(&random, sizeof random); failure.Failed()) return failure;
        // Sixteen hex digits and the final null: 255 becomes 00000000000000ff, so the stem "save"
        // gives save.tmp00000000000000ff.
        char suffix[17];
        (void)std::snprintf(suffix, sizeof suffix, "%016llx",
                            static_cast<unsigned long long>(random));
        name = stem + ".tmp" + suffix;
        // O_EXCL refuses a name already there, and that refusal alone leads to another try; after
        // 100 it is returned as kExists. The mask drops execute bits: 0755 asks for 0644.
        const int fd =
            ::open((path_ / name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                   static_cast<mode_t>(mode & 0666U));
        if (fd >= 0) return File(fd, true);
        error = LastError();
        if (error.Kind() != ErrorKind::kExists) return error;
    }
    return error;
}

Error Folder::NameNew(const std::string& from, const std::string& to) {
    // rename would silently replace an existing file, so a taken name has to be refused first.
    if (EntryStatus(path_ / to)) return Error::Of(ErrorKind::kExists);
    if (::rename((path_ / from).c_str(), (path_ / to).c_str()) != 0) return LastError();
    return {};
}

Error Folder::RemoveFile(const std::string& name) {
    const std::optional<struct stat> info = EntryStatus(path_ / name);
    if (!info) return LastError();
    if (!S_ISREG(info->st_mode)) return Error::Of(ErrorKind::kNotRegular);
    if (::unlink((path_ / name).c_str()) != 0) return LastError();
    return {};
}

Result<std::int64_t> Folder::FreeBytes() const {
    struct statvfs disk {};
    if (::statvfs(path_.c_str(), &disk) != 0) return LastError();
    // f_bavail counts blocks of f_frsize bytes: 1000 blocks of 4096 give 4096000.
    return static_cast<std::int64_t>(disk.f_bavail) * static_cast<std::int64_t>(disk.f_frsize);
}

void Folder::Flush() const {
    // Nothing to do: every change above waited for the player's folder.
}

// Gives up the descriptor first, so the folder counts as closed even when rmdir then refuses
// because entries remain. On a folder already closed it does nothing and reports success.
Error Folder::RemoveIfEmpty() {
    if (!IsOpen()) return {};
    (void)::close(static_cast<int>(std::exchange(handle_, kNoHandle)));
    if (::rmdir(path_.c_str()) != 0) return LastError();
    return {};
}

}  // namespace platform
