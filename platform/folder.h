#pragma once

// A folder held open as itself: opened once, never through a link, and
// everything in it done relative to that handle, so nothing that takes its
// name meanwhile (a link planted in its place, another folder renamed there)
// sees a file made or removed. What the editor keeps its copies in.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/error.h"
#include "platform/file.h"

namespace platform {

// One name in a folder and what it is, a link reported as itself.
struct FolderEntry {
    std::string name;
    FileKind kind = FileKind::kOther;
};

// Why a folder was not taken, besides a system failure.
enum class FolderRefusal {
    kNone,
    kLink,        // the name is a link (a reparse point on Windows)
    kNotAFolder,  // a file, a device, ...
    kOtherOwner,  // owned by another user than the one running us, or the superuser
};

class Folder;

struct OpenedFolder;

// Opens `parent`/`name` as a folder, never following a link there (the
// parent itself may be reached through one). With `make`, a missing folder
// is made first (as mkdir makes one, less the user's mask) and `made` says
// so. A link, anything but a folder, and (on POSIX systems) a folder owned
// by another user than the one running us or the superuser are refused.
OpenedFolder OpenFolder(const std::filesystem::path& parent, const std::string& name, bool make);

class Folder {
  public:
    Folder() = default;
    ~Folder();
    Folder(Folder&& other) noexcept
        : handle_(std::exchange(other.handle_, kNoHandle)), path_(std::move(other.path_)) {}
    Folder& operator=(Folder&& other) noexcept {
        std::swap(handle_, other.handle_);
        std::swap(path_, other.path_);
        return *this;
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    bool IsOpen() const { return handle_ != kNoHandle; }
    const std::filesystem::path& Path() const { return path_; }
    // Names here are one name whatever the case of their letters (Windows).
    static bool IgnoresCase();

    // Every entry but "." and "..", in byte order.
    Result<std::vector<FolderEntry>> List() const;
    // Creates a new file here for writing under a name nobody can guess
    // (`stem` and a random suffix, stored in `name`), never over anything,
    // with at most the permission bits of `mode` (less the user's mask).
    Result<File> CreateTemporary(const std::string& stem, std::uint32_t mode, std::string& name);
    // Gives the file `from` the name `to` as well, only if nothing has that
    // name yet (kExists otherwise), then takes the name `from` away.
    Error NameNew(const std::string& from, const std::string& to);
    // Removes `name`, only if it is a regular file (never a link or a folder).
    Error RemoveFile(const std::string& name);
    // Bytes a program of this user may still put on the folder's disk.
    Result<std::int64_t> FreeBytes() const;
    // Pushes the folder's names to the disk, so a new name lasts. Best effort.
    void Flush() const;
    // Removes the folder itself, when it is empty (as the one just made).
    Error RemoveIfEmpty();

  private:
    static constexpr std::intptr_t kNoHandle = -1;
    Folder(std::intptr_t handle, std::filesystem::path path)
        : handle_(handle), path_(std::move(path)) {}
    friend OpenedFolder OpenFolder(const std::filesystem::path&, const std::string&, bool);

    std::intptr_t handle_ = kNoHandle;  // a descriptor, or a HANDLE on Windows
    std::filesystem::path path_;
};

struct OpenedFolder {
    Folder folder;  // open unless refused or failed
    FolderRefusal refusal = FolderRefusal::kNone;
    Error error;              // a system failure, when neither open nor refused
    bool made = false;        // the folder was made by this call
    bool makeFailed = false;  // it was missing, and making it failed (`error` says why)
};

}  // namespace platform
