#include "platform/folder.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/windows/win32.h"
// After <windows.h>, whose types it uses.
#include <winioctl.h>

namespace platform {
namespace {

HANDLE Handle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);  // NOLINT(performance-no-int-to-ptr)
}

Error LastError() {
    return Error::FromSystem(static_cast<int>(GetLastError()));
}

FileKind KindOf(DWORD attributes) {
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return FileKind::kLink;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return FileKind::kDirectory;
    return FileKind::kRegular;
}

// The folder itself, not what a reparse point there leads to. Without
// FILE_SHARE_DELETE nobody renames or removes it while it is held, so its
// path keeps leading to it.
HANDLE OpenFolderHandle(const std::filesystem::path& path) {
    return CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

std::filesystem::path In(const std::filesystem::path& folder, const std::string& name) {
    return folder / WideFromUtf8(name);
}

}  // namespace

OpenedFolder OpenFolder(const std::filesystem::path& parent, const std::string& name, bool make) {
    OpenedFolder opened;
    const std::filesystem::path path = In(parent, name);
    HANDLE handle = OpenFolderHandle(path);
    if (handle == INVALID_HANDLE_VALUE && make &&
        (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND)) {
        if (CreateDirectoryW(path.c_str(), nullptr)) {
            opened.made = true;
        } else if (GetLastError() != ERROR_ALREADY_EXISTS) {
            opened.error = LastError();
            opened.makeFailed = true;
            return opened;
        }
        handle = OpenFolderHandle(path);
    }
    if (handle == INVALID_HANDLE_VALUE) {
        opened.error = LastError();
        return opened;
    }
    Folder folder(reinterpret_cast<std::intptr_t>(handle), path);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info)) {
        opened.error = LastError();
        return opened;
    }
    const FileKind kind = KindOf(info.dwFileAttributes);
    if (kind == FileKind::kLink) {
        opened.refusal = FolderRefusal::kLink;
    } else if (kind != FileKind::kDirectory) {
        opened.refusal = FolderRefusal::kNotAFolder;
    } else {
        opened.folder = std::move(folder);
    }
    return opened;
}

Folder::~Folder() {
    if (IsOpen()) CloseHandle(Handle(handle_));
}

bool Folder::IgnoresCase() {
    return true;
}

Result<std::vector<FolderEntry>> Folder::List() const {
    const std::filesystem::path pattern = path_ / L"*";
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    std::vector<FolderEntry> entries;
    if (search == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND) return entries;
        return LastError();
    }
    do {
        const std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..")
            entries.push_back({Utf8FromWide(name), KindOf(found.dwFileAttributes)});
    } while (FindNextFileW(search, &found));
    const DWORD failure = GetLastError();
    FindClose(search);
    if (failure != ERROR_NO_MORE_FILES) return Error::FromSystem(static_cast<int>(failure));
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

Result<File> Folder::CreateTemporary(const std::string& stem, std::uint32_t /*mode*/,
                                     std::string& name) {
    // Windows keeps no mode bits: a new file is its creator's, as the save is.
    Error error = Error::Of(ErrorKind::kExists);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::uint64_t random = 0;
        if (Error failure = FillRandom(&random, sizeof random); failure.Failed()) return failure;
        char suffix[17];
        (void)std::snprintf(suffix, sizeof suffix, "%016llx",
                            static_cast<unsigned long long>(random));
        name = stem + ".tmp" + suffix;
        // CREATE_NEW takes no existing name, a link's neither.
        HANDLE handle = CreateFileW(In(path_, name).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            // Sparse, so what is not written stays a hole, as in the save.
            // Best effort: a file system without holes takes the file whole.
            DWORD returned = 0;
            (void)DeviceIoControl(handle, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned,
                                  nullptr);
            return File(reinterpret_cast<std::intptr_t>(handle), true);
        }
        error = LastError();
        if (error.Kind() != ErrorKind::kExists) return error;
    }
    return error;
}

Error Folder::NameNew(const std::string& from, const std::string& to) {
    // Without MOVEFILE_REPLACE_EXISTING a taken name (in any case) is refused.
    if (!MoveFileExW(In(path_, from).c_str(), In(path_, to).c_str(), MOVEFILE_WRITE_THROUGH))
        return LastError();
    return {};
}

Error Folder::RemoveFile(const std::string& name) {
    const std::filesystem::path path = In(path_, name);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return LastError();
    if (KindOf(attributes) != FileKind::kRegular) return Error::Of(ErrorKind::kNotRegular);
    if (!DeleteFileW(path.c_str())) return LastError();
    return {};
}

Result<std::int64_t> Folder::FreeBytes() const {
    ULARGE_INTEGER available{};
    if (!GetDiskFreeSpaceExW(path_.c_str(), &available, nullptr, nullptr)) return LastError();
    return static_cast<std::int64_t>(available.QuadPart);
}

void Folder::Flush() const {
    // Nothing to do: NameNew writes through, and a folder has no flush here.
}

Error Folder::RemoveIfEmpty() {
    if (!IsOpen()) return {};
    // Held without FILE_SHARE_DELETE, it cannot go while open: let go first.
    CloseHandle(Handle(std::exchange(handle_, kNoHandle)));
    if (!RemoveDirectoryW(path_.c_str())) return LastError();
    return {};
}

}  // namespace platform
