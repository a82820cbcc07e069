/*
 * Enters, makes and lists directories and finds the drive roots through the wide-character Win32
 * calls, handing listed names out as UTF-8. The functions share no state of their own, but
 * entering a directory changes it for the whole process. A failed call is reported by reading the
 * thread's last error, which has to happen before another system call replaces it.
 */
#include "platform/directory.h"

#include <algorithm>
#include <string_view>

#include "platform/windows/win32.h"

namespace platform {
namespace {

Error LastError() {
    return Error::FromSystem(static_cast<int>(GetLastError()));
}

}  // namespace

Error EnterDirectory(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return LastError();
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return Error::Of(ErrorKind::kNotDirectory);
    if (!SetCurrentDirectoryW(path.c_str())) return LastError();
    return {};
}

std::vector<std::filesystem::path> DriveRoots() {
    std::vector<std::filesystem::path> roots;
    const DWORD drives = GetLogicalDrives();
    for (int letter = 0; letter < 26; ++letter) {
        if ((drives & (DWORD{1} << letter)) == 0) continue;
        const wchar_t root[] = {static_cast<wchar_t>(L'A' + letter), L':', L'\\', L'\0'};
        roots.emplace_back(root);
    }
    return roots;
}

Error MakeDirectory(const std::filesystem::path& path) {
    if (!CreateDirectoryW(path.c_str(), nullptr)) return LastError();
    return {};
}

Result<std::vector<std::string>> ListNames(const std::filesystem::path& dir) {
    const std::filesystem::path pattern = dir / L"*";
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    std::vector<std::string> names;
    if (search == INVALID_HANDLE_VALUE) {
        // A drive's root holds no "." and "..": an empty one has nothing at all.
        if (GetLastError() == ERROR_FILE_NOT_FOUND) return names;
        return LastError();
    }
    do {
        const std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(Utf8FromWide(name));
    } while (FindNextFileW(search, &found));
    // Read before FindClose can replace it. The loop also ends on a real failure, and then the
    // partial list is dropped.
    const DWORD failure = GetLastError();
    FindClose(search);
    if (failure != ERROR_NO_MORE_FILES) return Error::FromSystem(static_cast<int>(failure));
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace platform
